// The whole program run in a child process of the test, so that the test can
// act on its windows the way a desktop session does: closing the main window
// with its close box runs the close-down.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include "TempHome.h"
#include "common/TextNum.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/StartUp.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace {

int gArgc = 1;
char gArg0[] = "jixplay";
char* gArgv[] = {gArg0, nullptr};

// Asks the main window to close once start-up has opened it.
void closeMainWindowWhenUp() {
  if (gbMainWindowOpened) guiInjectCloseRequest(WMN);
  else guiRunLater(20, closeMainWindowWhenUp);
}

// Runs the program in a child with the window layer already started, so the
// close request can be scheduled; returns its exit code, -1 when it failed.
int runProgram(const std::function<void()>& beforeStart, const std::function<void()>& afterStart = [] {}) {
  pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    alarm(60);  // a close-down that never ends fails the test, not the run
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program needs one audio device to start: the audio library's
    // WAV-file device stands for the sound card this machine may not have.
    const char* tmp = std::getenv("TMPDIR");
    setenv("JIX_AUDIO_FILE", (std::string(tmp && *tmp ? tmp : "/tmp") + "/jix-closebox-heard.wav").c_str(), 1);
    beforeStart();
    if (!guiStart(gArgc, gArgv)) _exit(97);
    afterStart();
    guiRunLater(20, closeMainWindowWhenUp);
    _exit(jixMain(gArgc, gArgv));
  }
  const int status = jixtest::waitChild(pid, "the program closed by its close box", 120);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CloseBox, ClosingTheMainWindowEndsWithRunStateC) {
  jixtest::TempHome home;
  const std::string boxes = home.path() + "/boxes.log";
  int code = runProgram([&] { setenv("JIX_MESSAGEBOX_LOG", boxes.c_str(), 1); });
  EXPECT_EQ(code, 0);
  const std::string prefs = jixtest::readFile(home.config() + "/Orvane/jix11.jixp");
  EXPECT_NE(prefs.find("RunState = C"), std::string::npos) << prefs;
  EXPECT_EQ(jixtest::readFile(boxes), "") << "no message on a clean run";
}

TEST(CloseBox, NumbersKeepTheirPointUnderAUserLocaleWithADecimalComma) {
  jixtest::TempHome home;
  const std::string name = jixtest::makeCommaLocale(home.path() + "/locales");
  if (name.empty()) GTEST_SKIP() << "localedef could not build a comma locale";
  const std::string result = home.path() + "/numbers.txt";
  int code = runProgram(
      [&] {
        setenv("LC_ALL", name.c_str(), 1);
      },
      [&] {
        // Once the program is up, note how it writes and reads a number.
        guiRunLater(0, [result] {
          jixtest::writeFile(result, fixedText(1.5, 1) + " " + fixedText(valText("2.25"), 2));
        });
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(jixtest::readFile(result), "1.5 2.25");
}

}  // namespace
