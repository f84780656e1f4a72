// The volume of a path and its kind, worked out on a given mount table.
#include <gtest/gtest.h>

#include "Sys.h"

namespace {

const char* kTable =
    "/dev/vda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "/dev/sdb1 /media/op/SHOW\\040DISK vfat rw 0 0\n"
    "/dev/sr0 /media/op/CD iso9660 ro 0 0\n"
    "srv:/export /mnt/share nfs4 rw 0 0\n"
    "//srv/sounds /mnt/sounds cifs rw 0 0\n"
    "op@host:/m /mnt/ssh fuse.sshfs rw 0 0\n"
    "/dev/vda2 /mnt/data ext4 rw 0 0\n"
    "/dev/vdb1 /mnt/data xfs rw 0 0\n";

TEST(SysVolumes, APathLiesOnTheLongestMountFolderThatHoldsIt) {
  const std::vector<tySysMount> m = sysParseMounts(kTable);
  ASSERT_EQ(m.size(), 10u);
  EXPECT_EQ(m[3].sMountPoint, "/media/op/SHOW DISK");  // the escaped blank is undone
  struct { const char* path; const char* mount; } cases[] = {
      {"/srv/show/a.wav", "/"},
      {"/media/op/SHOW DISK/cues/a.wav", "/media/op/SHOW DISK"},
      {"/media/op/SHOW DISK", "/media/op/SHOW DISK"},
      {"/media/op/SHOW DISKS/a.wav", "/"},  // a longer name is another folder
      {"/mnt/share/x.mp3", "/mnt/share"},
      {"/mnt/sharexy/x.mp3", "/"},
      {"/mnt/data/a", "/mnt/data"},
      {"/run/user/1000/a", "/run"},
      {"/", "/"}};
  for (const auto& c : cases) {
    const int i = sysMountIndexOf(c.path, m);
    ASSERT_GE(i, 0) << c.path;
    EXPECT_EQ(m[i].sMountPoint, c.mount) << c.path;
  }
  EXPECT_EQ(m[sysMountIndexOf("/mnt/data/a", m)].sFsType, "xfs");  // the later mount covers the earlier
  EXPECT_EQ(sysMountIndexOf("relative/a", m), -1);
}

TEST(SysVolumes, TheKindComesFromTheFileSystemAndTheDevice) {
  const std::vector<tySysMount> m = sysParseMounts(kTable);
  auto removable = [](const std::string& dev) { return dev == "/dev/sdb1" || dev == "/dev/sr0"; };
  struct { const char* path; SysVolumeKind kind; } cases[] = {
      {"/srv/a", SysVolumeKind::Fixed},          {"/media/op/SHOW DISK/a", SysVolumeKind::Removable},
      {"/media/op/CD/a", SysVolumeKind::Optical}, {"/mnt/share/a", SysVolumeKind::Remote},
      {"/mnt/sounds/a", SysVolumeKind::Remote},   {"/mnt/ssh/a", SysVolumeKind::Remote},
      {"/run/a", SysVolumeKind::RamDisk},         {"/mnt/data/a", SysVolumeKind::Fixed}};
  for (const auto& c : cases)
    EXPECT_EQ(sysVolumeKindOf(m[sysMountIndexOf(c.path, m)], removable), c.kind) << c.path;
  // A stick whose device does not say it is removable is a fixed drive.
  EXPECT_EQ(sysVolumeKindOf(m[3], [](const std::string&) { return false; }), SysVolumeKind::Fixed);
}

TEST(SysVolumes, TheRealRootIsAVolumeAndAMissingFolderIsNone) {
  EXPECT_EQ(sysVolumeRoot("/"), "/");
  EXPECT_EQ(sysVolumeRoot("relative/a"), "");
  EXPECT_NE(sysVolumeKind("/"), SysVolumeKind::NoRoot);
  EXPECT_EQ(sysVolumeKind("/no/such/root/"), SysVolumeKind::NoRoot);
  // A file not yet made lies on the volume of the folder it would go in.
  EXPECT_EQ(sysVolumeRoot("/no/such/file"), sysVolumeRoot("/"));
}

}  // namespace
