// Putting a saved production file in place without ever tearing it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace fs = std::filesystem;

tySaveFileCalls gSaveFileCalls;

namespace {

// The folder of a path, "." for a bare name (for opening the folder).
std::string folderOf(const std::string& path) {
  std::string f = cfv::folderOf(path);
  return f.empty() ? std::string(".") : f;
}

// Writes all n bytes through the save's own write call; false with errno set.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = gSaveFileCalls.write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      if (k == 0) errno = ENOSPC;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// The copy of a file when no hard link can be made (file systems without
// them, as on most memory sticks), flushed to the disk.
bool copyFileSynced(const std::string& from, const std::string& to) {
  std::string text;
  {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
    const bool bad = std::ferror(in) != 0;
    std::fclose(in);
    if (bad) {
      errno = EIO;
      return false;
    }
  }
  const int fd = createFreshTempFile(to, 0666);
  return fd >= 0 && writeAndClose(fd, text);
}

// At least 3 lines: lineCount gives -2 for a file too long to count.
bool holdsThreeLines(const std::string& path) {
  const int n = lineCount(path);
  return n >= 3 || n == -2;
}

// The user's own documents folder, as the desktop names it (its
// user-dirs.dirs line too, where the variable is rarely set).
std::string documentsFolderName() { return getLastPathComponent(documentsFolder()); }

bool diskIsFull(int err) { return err == ENOSPC || err == EDQUOT; }

}  // namespace

bool writeAndClose(int fd, const std::string& text) {
  bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  const int err = errno;
  if (::close(fd) != 0 && ok) return false;
  if (!ok) errno = err;
  return ok;
}

int createFreshTempFile(const std::string& temp, int mode) {
  // Whatever has the name is a leftover of a save that was stopped, or was
  // put there by someone else: it is taken away, not written through.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return -1;
  return sysCreateNewFile(temp, mode);
}

void syncFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The whole name is kept before the ending, so that "Show.jix11" and
// "Show.jixq" beside it never share a temporary file or a backup.
std::string cueFileTempName(const std::string& target) { return target + ".$$$"; }

std::string cueFileBackupName(const std::string& target) { return target + ".bak"; }

void removeLeftoverSaveFiles(const std::string& path) {
  const std::string target = cueFileSaveTarget(path);
  for (const std::string& f : {cueFileTempName(target), cueFileBackupName(target) + ".new"}) {
    struct stat st {};
    if (::lstat(f.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(f.c_str());
  }
}

std::string cueFileSaveTarget(const std::string& path) {
  // A production reached through a symbolic link is saved into the file the
  // link names, so that the link stays and every name of it sees the save.
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to.string() : (fs::path(p).parent_path() / to).string();
  }
  return p;
}

bool fileIsReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // A file nobody may write is read-only for every user, the superuser too.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string readOnlyFileMessage(const std::string& path) {
  return "File \"" + path +
         "\" is Read-Only, so cannot be updated. Please use \"Save As...\" to save your cue file.";
}

std::string renameFailedMessage(const std::string& from, const std::string& to) {
  return "Trying to rename " + getFileNamePart(from) + " to " + getFileNamePart(to) +
         " has failed.\r\n\r\nThis may be due to a permissions failure in updating files in " +
         folderOf(to) +
         ".\r\n\r\nPlease use the menu item 'File / Save As...' to save your file to another "
         "folder, such as \"" +
         documentsFolderName() + "\".";
}

std::string saveFailedMessage(int result, int err, const std::string& path) {
  const std::string target = cueFileSaveTarget(path);
  const std::string folder = folderOf(target);
  if (diskIsFull(err) && result != JIX_SAVE_OK && result != JIX_SAVE_TOO_SHORT)
    return "File \"" + getFileNamePart(target) + "\" was not saved: the disk of folder \"" + folder +
           "\" is full. Please make room on it, or use \"Save As...\" to save your file elsewhere.";
  switch (result) {
    case JIX_SAVE_OK: return "";
    case JIX_SAVE_CREATE_FAILED:
      return "Cannot create a file in folder \"" + folderOf(cueFileTempName(target)) +
             "\". Try saving your cue file elsewhere." +
             (err ? "\r\n\r\n(" + std::string(std::strerror(err)) + ")" : std::string());
    case JIX_SAVE_WRITE_FAILED:
      return "File \"" + getFileNamePart(target) + "\" was not saved: writing \"" +
             getFileNamePart(cueFileTempName(target)) + "\" in folder \"" + folder + "\" failed (" +
             (err ? std::strerror(err) : "write error") + ").";
    case JIX_SAVE_TOO_SHORT:
      return "File \"" + getFileNamePart(target) + "\" was not saved: the file written holds fewer "
             "than 3 lines, so it has been left as \"" +
             getFileNamePart(cueFileTempName(target)) + "\" and \"" + getFileNamePart(target) +
             "\" is unchanged.";
    case JIX_SAVE_BACKUP_FAILED: return renameFailedMessage(target, cueFileBackupName(target));
    case JIX_SAVE_RENAME_FAILED: return renameFailedMessage(cueFileTempName(target), target);
    default: return "File \"" + getFileNamePart(target) + "\" was not saved.";
  }
}

namespace {

// Writes text into the created temporary file fd and puts it in place of
// target, keeping the old target as the backup.
int putInPlace(const std::string& target, int fd, const std::string& text, int& err) {
  const std::string temp = cueFileTempName(target);
  std::error_code ec;
  // Whatever this save made is removed when it fails, so that a full disk
  // is not left fuller and no torn file is ever taken for a save.
  auto failWith = [&](int result, std::initializer_list<std::string> made) {
    err = errno;
    for (const std::string& f : made) fs::remove(f, ec);
    return result;
  };
  // The new file takes the old one's permissions (a private 0600 stays private).
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  if (!writeAndClose(fd, text)) return failWith(JIX_SAVE_WRITE_FAILED, {temp});
  if (!holdsThreeLines(temp)) return JIX_SAVE_TOO_SHORT;

  if (fs::exists(target, ec) && holdsThreeLines(target)) {
    // The backup is made beside the target, which stays in place until the
    // new file replaces it in one rename. The new backup is made under a
    // name of its own and then renamed over the old one, so that a crash at
    // any moment leaves a backup.
    const std::string bak = cueFileBackupName(target);
    const std::string newBak = bak + ".new";
    fs::remove(newBak, ec);
    if (gSaveFileCalls.link(target.c_str(), newBak.c_str()) != 0 && !copyFileSynced(target, newBak))
      return failWith(JIX_SAVE_BACKUP_FAILED, {newBak, temp});
    if (std::rename(newBak.c_str(), bak.c_str()) != 0)
      return failWith(JIX_SAVE_BACKUP_FAILED, {newBak, temp});
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) return failWith(JIX_SAVE_RENAME_FAILED, {temp});
  syncFolderOf(target);
  return JIX_SAVE_OK;
}

}  // namespace

int saveThroughTempFile(const std::string& path, bool bByteOrderMark,
                        const std::function<void(tyXMLOut&)>& body, int* pnErrno) {
  int dummy = 0;
  int& err = pnErrno ? *pnErrno : dummy;
  err = 0;
  const std::string target = cueFileSaveTarget(path);
  const int fd = createFreshTempFile(cueFileTempName(target), 0666);
  if (fd < 0) {
    err = errno;
    return JIX_SAVE_CREATE_FAILED;
  }
  // The lines are gathered in memory, so that the disk sees whole writes
  // and a write that fails is known with its reason.
  std::string text;
  tyXMLOut out;
  out.pText = &text;
  if (bByteOrderMark) writeOutText(out, "\xEF\xBB\xBF");
  body(out);
  if (out.bFailed) {
    ::close(fd);
    std::error_code ec;
    fs::remove(cueFileTempName(target), ec);
    return JIX_SAVE_WRITE_FAILED;
  }
  return putInPlace(target, fd, text, err);
}

int saveTextThroughTempFile(const std::string& path, const std::string& text, int* pnErrno) {
  return saveThroughTempFile(path, false, [&](tyXMLOut& out) { writeOutText(out, text); }, pnErrno);
}

bool confirmOldFormat(const std::string& fileName, int formatCode, const std::string& title) {
  const std::string fmt = decodeCueFileFormat(formatCode);
  std::string text =
      LangWithParams("Requesters", "OldFormat1", getFileNamePart(fileName), fmt) +
      "\r\n\r\n" +
      LangWithParams("Requesters", "OldFormat2", fmt);
  return cueFileMessage(title, text, JIX_MB_YESNO) == JIX_ANS_YES;
}
