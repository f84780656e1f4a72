// The media-information library found at run time by name, and the known
// folders start-up asks for.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempHome.h"
#include "startup/StartUp.h"

namespace fs = std::filesystem;

namespace {

// The file the system's library search finds for the library name, "" when
// the library is not installed.
std::string systemLibraryFile(const std::string& name) {
  // A bare name without a slash makes dlopen search the system's library paths, so a copy beside
  // the program is not what this finds.
  void* h = dlopen(name.c_str(), RTLD_NOW);
  if (!h) return "";
  Dl_info info{};
  // The handle does not tell its file, but dladdr names the file that holds a given address, so
  // one exported function is looked up for that.
  void* sym = dlsym(h, "MediaInfo_New");
  // The path is copied into a string before dlclose, since dli_fname points to memory of the
  // loader that may go with the library.
  std::string file = sym && dladdr(sym, &info) && info.dli_fname ? info.dli_fname : "";
  dlclose(h);
  return file;
}

// The file an entry point was bound from.
std::string fileOf(void* entry) {
  Dl_info info{};
  return entry && dladdr(entry, &info) && info.dli_fname ? info.dli_fname : "";
}

// One second of 8 kHz, 8-bit mono silence.
void writeWav(const std::string& path) {
  // At one byte a sample, 8000 bytes at 8000 samples a second last 1000 ms, the duration the test
  // below expects.
  const uint32_t rate = 8000, bytes = 8000;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, so 8036 here.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: rate times 1 channel times 1 byte, so the same number as the rate.
  u32(rate);
  u16(1);
  u16(8);
  f.write("data", 4);
  u32(bytes);
  // 8-bit PCM samples are unsigned, so silence is the midpoint 0x80, not 0.
  f << std::string(bytes, char(0x80));
}

class MediaInfoLib : public ::testing::Test {
protected:
  jixtest::TempHome home;
  // Taken while the fixture is constructed, before a test body changes these globals.
  std::string savedName = gsMediaInfoLibName, savedAppPath = gsAppPath;
  void TearDown() override {
    // Runs after a failed ASSERT or a skip too, and before home is destroyed, so a library loaded
    // from that folder is closed first.
    closeMediaInfoLib();
    gsMediaInfoLibName = savedName;
    gsAppPath = savedAppPath;
  }
};

TEST_F(MediaInfoLib, MissingLibraryBindsNothing) {
  gsAppPath = home.path() + "/";
  gsMediaInfoLibName = "libjix-no-such-media-info.so";
  openMediaInfoLib();
  EXPECT_EQ(gnMediaInfoLib, nullptr);
  EXPECT_EQ(MediaInfo_New, nullptr);
  EXPECT_EQ(MediaInfo_Open, nullptr);
  EXPECT_EQ(MediaInfo_Inform, nullptr);
  EXPECT_EQ(MediaInfo_Get, nullptr);
  EXPECT_EQ(MediaInfo_Delete, nullptr);
  closeMediaInfoLib();  // nothing loaded: nothing to free
  EXPECT_EQ(gnMediaInfoLib, nullptr);
}

TEST_F(MediaInfoLib, SystemLibraryIsBoundAndReadsADuration) {
  const std::string system = systemLibraryFile(gsMediaInfoLibName);
  if (system.empty()) GTEST_SKIP() << gsMediaInfoLibName << " is not installed";
  gsAppPath = home.path() + "/";  // nothing beside the program
  openMediaInfoLib();
  ASSERT_NE(gnMediaInfoLib, nullptr);
  ASSERT_NE(MediaInfo_New, nullptr);
  ASSERT_NE(MediaInfo_Open, nullptr);
  EXPECT_NE(MediaInfo_Inform, nullptr);
  ASSERT_NE(MediaInfo_Get, nullptr);
  ASSERT_NE(MediaInfo_Delete, nullptr);
  // Library names are often symbolic links, so both paths are resolved before they are compared.
  EXPECT_EQ(fs::canonical(fileOf(reinterpret_cast<void*>(MediaInfo_New))), fs::canonical(system));

  const std::string wav = home.path() + "/one second.wav";
  writeWav(wav);
  void* h = MediaInfo_New();
  ASSERT_NE(h, nullptr);
  // Widens byte by byte, which is right only while the path is plain ASCII.
  const std::wstring wpath(wav.begin(), wav.end());
  EXPECT_EQ(MediaInfo_Open(h, wpath.c_str()), 1u);
  const wchar_t* duration = MediaInfo_Get(h, 0, 0, L"Duration", 1, 0);  // general stream, text
  ASSERT_NE(duration, nullptr);
  EXPECT_EQ(std::wstring(duration), L"1000");
  MediaInfo_Delete(h);
}

TEST_F(MediaInfoLib, CopyBesideTheProgramComesFirst) {
  const std::string system = systemLibraryFile(gsMediaInfoLibName);
  if (system.empty()) GTEST_SKIP() << gsMediaInfoLibName << " is not installed";
  gsAppPath = home.path() + "/";
  const std::string beside = gsAppPath + gsMediaInfoLibName;
  // copy_file follows links and writes a separate file, so the canonical paths of the two
  // libraries differ and the last check can tell them apart.
  fs::copy_file(system, beside);
  openMediaInfoLib();
  ASSERT_NE(gnMediaInfoLib, nullptr);
  EXPECT_EQ(fs::canonical(fileOf(reinterpret_cast<void*>(MediaInfo_Get))), fs::canonical(beside));
}

TEST(KnownFolders, ExistingFoldersEndInExactlyOneSeparator) {
  jixtest::TempHome home;
  const std::pair<int, std::string> cases[] = {
      {FOLDERID_RoamingAppData, home.config() + "/"},
      {FOLDERID_ProgramData, home.data() + "/"},
      {FOLDERID_Documents, home.documents() + "/"},
  };
  for (const auto& [id, want] : cases) EXPECT_EQ(SHGetKnownFolderPath(id, 0, 0), want) << id;
  // An id that stands for no folder gives an empty string, not a lone separator.
  EXPECT_EQ(SHGetKnownFolderPath(99, 0, 0), "");
  setenv("XDG_CONFIG_HOME", (home.config() + "//").c_str(), 1);
  EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, 0), home.config() + "/");
  // A home at the root of the file system (a service account's) is the
  // root folder, with one separator.
  setenv("XDG_CONFIG_HOME", "/", 1);
  EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, 0), "/");
  setenv("HOME", "/", 1);
  EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_Profile, 0, 0), "/");
}

}  // namespace
