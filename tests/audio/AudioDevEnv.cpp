#include "AudioDevEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>


#include "AudioTestSupport.h"
#include "ChildTest.h"
#include "TempHome.h"
#include "JixAudio.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace audiodev {
namespace {

std::string gsDir, gsShared, gsAsio, gsBoxLog;
void (*const gpfnOwnExit)(int) = gpfnJixErrorExit;

[[noreturn]] void throwOnExit(int) { throw ProgramEnded(); }

class AudioDevEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    loadENUS();
    gpfnJixErrorExit = throwOnExit;
    // Removed when the program ends, also by a test that ends it early.
    gsDir = jixtest::makeTempDirUntilExit("jixaudiodev");
    ASSERT_FALSE(gsDir.empty());
    // A child of a test logs its boxes where that test reads them.
    const char* sChildLog = std::getenv("JIX_CHILD_BOX_LOG");
    gsBoxLog = sChildLog && *sChildLog ? sChildLog : gsDir + "/boxes.log";
    setenv("JIX_MESSAGEBOX_LOG", gsBoxLog.c_str(), 1);
    if (inNoSoundCardChild()) {
      unsetenv("JIX_AUDIO_FILE");
      JIX_Audio_SetVirtualClock(TRUE);
      return;
    }
    // The shared-mode list takes the test support's file; the multichannel
    // list, made next, one of its own, so that the two can play at once.
    const char* shared = std::getenv("JIX_AUDIO_FILE");
    ASSERT_NE(shared, nullptr);
    gsShared = shared;
    BASS_DEVICEINFO info{};
    ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
    gsAsio = gsDir + "/asio-heard.wav";
    setenv("JIX_AUDIO_FILE", gsAsio.c_str(), 1);
    BASS_ASIO_DEVICEINFO ai{};
    ASSERT_TRUE(BASS_ASIO_GetDeviceInfo(0, &ai));
    setenv("JIX_AUDIO_FILE", gsShared.c_str(), 1);
    JIX_Audio_SetVirtualClock(TRUE);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(gsDir, ec);
  }
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AudioDevEnvironment);

}  // namespace

void (*programsOwnExit())(int) { return gpfnOwnExit; }

std::string sharedModeFile() { return gsShared; }
std::string asioFile() { return gsAsio; }

std::string takeBoxes() {
  std::ifstream f(gsBoxLog);
  std::stringstream ss;
  ss << f.rdbuf();
  f.close();
  std::ofstream(gsBoxLog, std::ios::trunc);
  return ss.str();
}

std::string childBoxLog(const std::string& sTestName) { return gsDir + "/child-" + sTestName + "-boxes.log"; }

std::string childBoxes(const std::string& sTestName) {
  std::ifstream f(childBoxLog(sTestName));
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

int runChildTest(const std::string& sTestName, const std::vector<std::string>& env, std::string* pOutput) {
  // The child's temporary folders go inside this program's, which goes at
  // its end: a child that ends at once leaves none behind.
  std::vector<std::string> all = {"TMPDIR=\"" + gsDir + "\"", "JIX_CHILD_BOX_LOG=\"" + childBoxLog(sTestName) + "\""};
  all.insert(all.end(), env.begin(), env.end());
  return jixtest::runTestInOwnProcess(sTestName, all, gsDir + "/child-" + sTestName + ".txt", pOutput);
}

bool inNoSoundCardChild() {
  const char* c = std::getenv("JIX_TEST_NO_SOUND_CARD");
  return c && *c == '1';
}

}  // namespace audiodev
