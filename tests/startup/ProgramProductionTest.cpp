// The real program started on a production named on its command line: it
// opens the production with a device map (made, as none exists yet) and says
// so on its error output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "TempHome.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Writes a production of one cue with the audio output "Front" at path.
void writeProduction(const std::string& path) {
  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  grProd.sTitle = "Command Line Show";
  grProd.sProdId = "5EED";
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
  grProd.aAudioLogicalDevs[0].nDevType = 0;
  grProd.aAudioLogicalDevs[0].nNumChans = 2;
  gnLastCue = 1;
  aCue.ensureSize(3);
  aCue[1] = grCueDef;
  aCue[1].sCue = "Q1";
  ASSERT_EQ(saveThroughTempFile(path, true,
                                [](tyXMLOut& o) {
                                  writeXMLHeader(o);
                                  writeTag(o, "Production");
                                  unloadProd(o, false, "", false);
                                  unloadCtrlSetup(o);
                                  unloadGrid(o, false, false, false);
                                  writeUnTag(o, "Production");
                                }),
            JIX_SAVE_OK);
  gnLastCue = 0;
}

bool waitFor(const std::string& file, const std::string& needle, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (jixtest::readFile(file).find(needle) != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

int waitExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1000;
    }
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

TEST(ProgramProduction, OpensTheCommandLineProductionWithItsDeviceMap) {
  jixtest::TempHome home;
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Cmd.jix11";
  writeProduction(show);
  const std::string err = home.path() + "/stderr.log";
  const std::string boxes = home.path() + "/boxes.log";
  const std::string prefs = home.config() + "/Orvane/jix11.jixp";

  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("JIX_MESSAGEBOX_LOG", boxes.c_str(), 1);
    setenv("JIX_AUDIO_FILE", (home.path() + "/out.wav").c_str(), 1);
    if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
    execl(JIX_PROGRAM_PATH, JIX_PROGRAM_PATH, show.c_str(), (char*)nullptr);
    _exit(127);
  }
  ASSERT_TRUE(waitFor(prefs, "RunState = R", 30s)) << jixtest::readFile(err);
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30s), 0);

  const std::string said = jixtest::readFile(err);
  EXPECT_NE(said.find("jixplay: opened production " + show + " with device map '"), std::string::npos) << said;
  EXPECT_NE(jixtest::readFile(boxes).find("No Device Map File found for Cue File \"Cmd.jix11\""), std::string::npos)
      << jixtest::readFile(boxes);
  EXPECT_TRUE(fs::exists(home.config() + "/Orvane/DevMaps/Cmd_5EED.jixd"));
}
