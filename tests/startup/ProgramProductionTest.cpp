// The real program started on a production named on its command line: it
// opens the production with a device map (made, as none exists yet) and says
// so on its error output.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "ChildTest.h"
#include "EmptyRecords.h"
#include "SanitizerSlowdown.h"
#include "TempHome.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/MutexMonitor.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "EndWithParent.h"
#include "FileCueRecords.h"
#include "TestProductions.h"
#include "WavChunks.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using jixtest::writeProduction;

namespace {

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

  const pid_t pid = jixtest::forkEndingWithParent();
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

namespace {

// The real program in a temporary home, its boxes logged and its error
// output caught; stopped by SIGTERM at the end of the test.
class StartUpRun : public ::testing::Test {
 protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;
  std::string err() const { return home.path() + "/stderr.log"; }
  std::string boxes() const { return home.path() + "/boxes.log"; }
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }

  void TearDown() override { jixtest::killChildren(started); }

  // boxesToLog false: the boxes are not logged but said on the error
  // output, as for a user at a terminal. sigtermFirst: SIGTERM is sent,
  // held, before the program loads, and waits for its first moment.
  pid_t start(const std::vector<std::string>& args, bool boxesToLog = true, bool sigtermFirst = false) {
    jixtest::tyChildStart s;
    s.args = args;
    s.sigtermBeforeStart = sigtermFirst;
    s.env = {{"QT_QPA_PLATFORM", "offscreen"},
             {"JIX_MESSAGEBOX_LOG", boxesToLog ? std::optional<std::string>(boxes()) : std::nullopt},
             {"JIX_AUDIO_FILE", home.path() + "/out.wav"}};
    s.errFile = err();
    const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    started.push_back(pid);
    return pid;
  }
  // Runs until the main window is up, then closes it by SIGTERM; each step
  // within a bound that only keeps the test from hanging.
  void runUntilUpAndClose(const std::vector<std::string>& args) {
    const auto limit = 30s * jixtest::kSanitizerSlowdown;
    const pid_t pid = start(args);
    // The production line comes before the main window: a run state written
    // by the test itself is not taken for the program's.
    ASSERT_TRUE(waitFor(err(), " production ", limit)) << jixtest::readFile(err());
    ASSERT_TRUE(waitFor(prefs(), "RunState = R", limit)) << jixtest::readFile(err());
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid, limit), 0);
  }
  void writePrefs(const std::string& text) {
    fs::create_directories(home.config() + "/Orvane");
    jixtest::writeFile(prefs(), text);
  }
};

}  // namespace

TEST_F(StartUpRun, AMissingCommandLineProductionIsReportedAndNothingIsOpened) {
  const std::string missing = home.path() + "/Shows/Gone.jix11";
  runUntilUpAndClose({missing});
  EXPECT_NE(jixtest::readFile(boxes()).find(missing), std::string::npos) << jixtest::readFile(boxes());
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: no production opened"), std::string::npos)
      << jixtest::readFile(err());
}

namespace {

// A listening local socket at path, closed when the test ends; the name
// stays until the home goes.
struct LocalSocket {
  int fd = -1;
  explicit LocalSocket(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (path.size() >= sizeof a.sun_path) return;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~LocalSocket() {
    if (fd >= 0) close(fd);
  }
};

// A file of the size given that reads as zeros and takes no room on the disk.
void makeSparseFile(const std::string& path, int64_t size) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

}  // namespace

// Whatever stands at the name and is not a regular file of a production's
// size is refused at once, saying what it is: nothing is read from a FIFO
// nobody writes or from a device that never ends, and the program starts
// and closes on a close request as ever.
TEST_F(StartUpRun, WhatIsNoRegularFileOfAProductionsSizeIsRefusedSayingWhatItIs) {
  const std::string shows = home.path() + "/Shows";
  fs::create_directories(shows);
  const std::string fifo = shows + "/Pipe.jix11", sock = home.path() + "/S.jix11";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const LocalSocket listening(sock);
  ASSERT_GE(listening.fd, 0) << sock;
  const std::string huge = shows + "/Huge.jix11", zeros = shows + "/Zeros.jix11";
  makeSparseFile(huge, int64_t{3} << 30);
  makeSparseFile(zeros, int64_t{200} << 20);  // one line of 200 MB
  const struct {
    std::string path, said;
  } cases[] = {
      {shows, shows + " is a folder, not a production file"},
      {fifo, fifo + " is a FIFO, not a production file"},
      {"/dev/zero", "/dev/zero is a character device, not a production file"},
      {sock, sock + " is a socket, not a production file"},
      {huge, huge + " is larger than any production (more than 1024 MB): it is not read"},
      {zeros, "File Zeros.jix11 is corrupt or has a format unrecognized by JIX 11"},
  };
  for (const auto& c : cases) {
    fs::remove(boxes());
    fs::remove(err());
    runUntilUpAndClose({c.path});
    const std::string said = jixtest::readFile(boxes());
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(jixtest::readFile(err()).find("jixplay: no production opened: " + c.said), std::string::npos)
        << jixtest::readFile(err());
  }
}

namespace {

// Writes at path a production of n cues, each with a file sub-cue whose
// audio item plays media.
void writeProductionOfFileCues(const std::string& path, int n, const std::string& media) {
  jixtest::makeProductionRecords("File Cues");
  aCue.ensureSize(n + 2);
  aSub.ensureSize(n + 2);
  aAud.ensureSize(n + 2);
  for (int i = 1; i <= n; ++i) {
    jixtest::setFileCueRecords(i, "Q" + std::to_string(i), media);
    aCue[i].sDescr = "Cue " + std::to_string(i);
    aAud[i].sLogicalDev[0] = "Front";
  }
  gnLastCue = gnLastSub = gnLastAud = n;
  EXPECT_EQ(jixtest::saveRecordsAsProduction(path), JIX_SAVE_OK);
  gnLastCue = gnLastSub = gnLastAud = 0;
}

}  // namespace

// The bounds leave room for any real production: one of 100,000 cues, each
// with a file sub-cue and its audio item, opens.
TEST_F(StartUpRun, AProductionOfAHundredThousandCuesOpens) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Big.jix11";
  const std::string track = home.path() + "/Shows/track.wav";
  ASSERT_TRUE(wavchunks::writeSparsePcmWav(track, 16, 48000, 2));
  writeProductionOfFileCues(show, 100000, track);
  runUntilUpAndClose({show});
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: opened production " + show), std::string::npos)
      << jixtest::readFile(err());
}

// A close request that is there while the production is read stops the
// read: the program closes down at once, cleanly, with no production open
// and the production's file as it was.
TEST_F(StartUpRun, ACloseRequestWhileAProductionIsReadStopsTheRead) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Big.jix11", track = home.path() + "/Shows/track.wav";
  ASSERT_TRUE(wavchunks::writeSparsePcmWav(track, 16, 48000, 2));
  writeProductionOfFileCues(show, 20000, track);
  const std::string saved = jixtest::readFile(show);
  const pid_t pid = start({show}, true, true);
  EXPECT_EQ(waitExit(pid, 60s), 0);
  const std::string said = jixtest::readFile(err());
  EXPECT_NE(said.find("jixplay: no production opened: The reading of Big.jix11 was stopped: the program is closing"),
            std::string::npos)
      << said;
  EXPECT_TRUE(jixtest::readFile(show) == saved);
}

// The files the program opens by itself, named by the production (its
// media, its device map) or kept in the user's folders (the preferences):
// a FIFO nobody writes at any of their names never holds the start up, and
// the production still opens.
TEST_F(StartUpRun, AFifoAtTheNameOfAFileTheProgramOpensByItselfNeverHoldsItUp) {
  fs::create_directories(home.path() + "/Shows");
  fs::create_directories(home.config() + "/Orvane/DevMaps");
  const std::string show = home.path() + "/Shows/Piped.jix11", media = home.path() + "/Shows/track.wav";
  ASSERT_EQ(mkfifo(media.c_str(), 0600), 0);
  writeProductionOfFileCues(show, 2, media);
  ASSERT_EQ(mkfifo((home.config() + "/Orvane/DevMaps/Piped_5EED.jixd").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(prefs().c_str(), 0600), 0);
  // The preferences are never written through the FIFO either: the
  // production's line on the error output tells that start-up is through.
  const pid_t pid = start({show});
  EXPECT_TRUE(waitFor(err(), "jixplay: opened production " + show, 30s)) << jixtest::readFile(err());
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30s), 0);
}

// A box of several lines, said on the error output of a program run from a
// terminal, ends each of its lines with LF: the device map's parse error
// keeps the file's name, line and message on lines of their own.
TEST_F(StartUpRun, ABoxSaidOnTheErrorOutputEndsEachOfItsLinesWithLF) {
  fs::create_directories(home.path() + "/Shows");
  fs::create_directories(home.config() + "/Orvane/DevMaps");
  const std::string show = home.path() + "/Shows/Cmd.jix11";
  writeProduction(show);
  jixtest::writeFile(home.config() + "/Orvane/DevMaps/Cmd_5EED.jixd", "<DevMaps>\n  <DevMap>\n  </Dev>\n");
  const pid_t pid = start({show}, false);
  EXPECT_TRUE(waitFor(err(), " production ", 30s)) << jixtest::readFile(err());
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30s), 0);
  const std::string said = jixtest::readFile(err());
  EXPECT_NE(said.find("jixplay: Error: Error in the XML file Cmd_5EED.jixd:\nMessage: "), std::string::npos) << said;
  EXPECT_NE(said.find("\nLine: 3   Character: "), std::string::npos) << said;
  EXPECT_EQ(said.find('\r'), std::string::npos) << said;
}

TEST_F(StartUpRun, AQuotedCommandLineNameWithABlankOpensThatProduction) {
  fs::create_directories(home.path() + "/My Shows");
  const std::string show = home.path() + "/My Shows/Cmd Line.jix11";
  writeProduction(show);
  runUntilUpAndClose({"\"" + show + "\""});
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: opened production " + show + " with"), std::string::npos)
      << jixtest::readFile(err());
}

TEST_F(StartUpRun, AfterAStartThatDiedInitialisingTheMostRecentFileIsNotOpened) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Recent.jix11";
  writeProduction(show);
  writePrefs("[Init]\r\nRunState = I\r\n[RecentFiles]\r\nFile1 = " + show + "\r\n");
  runUntilUpAndClose({});
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: no production opened"), std::string::npos)
      << jixtest::readFile(err());
  // A clean end: the next start opens it again.
  runUntilUpAndClose({});
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: opened production " + show), std::string::npos)
      << jixtest::readFile(err());
}

TEST_F(StartUpRun, ARunThatDidNotCloseDownIsReportedWhenItsDiagnosticFileExists) {
  const long long session = sysDateTimeSeconds() - 100;
  fs::create_directories(home.documents() + "/JIX Diagnostics");
  const std::string diag = home.documents() + "/JIX Diagnostics/jix11diag_2026-01-02_030405.jixz";
  jixtest::writeFile(diag, "JIX 11 Diagnostics\r\nSessionId = " + std::to_string(session) + "\r\n");
  writePrefs("[Init]\r\nRunState = R\r\nSessionId = " + std::to_string(session) + "\r\n");
  runUntilUpAndClose({});
  const std::string said = jixtest::readFile(boxes());
  EXPECT_NE(said.find("The previous run of JIX did not close down properly"), std::string::npos) << said;
  EXPECT_NE(said.find("\"jix11diag_2026-01-02_030405.jixz\""), std::string::npos) << said;
  EXPECT_NE(said.find("JIX Diagnostics"), std::string::npos) << said;
  // The clean end leaves nothing to report at the next start.
  jixtest::writeFile(boxes(), "");
  runUntilUpAndClose({});
  EXPECT_EQ(jixtest::readFile(boxes()).find("did not close down properly"), std::string::npos);
}

TEST_F(StartUpRun, ARunThatDidNotCloseDownWithoutADiagnosticFileSaysNothing) {
  writePrefs("[Init]\r\nRunState = R\r\nSessionId = " + std::to_string(sysDateTimeSeconds() - 100) + "\r\n");
  runUntilUpAndClose({});
  EXPECT_EQ(jixtest::readFile(boxes()).find("did not close down properly"), std::string::npos);
}

TEST_F(StartUpRun, TheControlThreadRunsFromStartUpToCloseDown) {
  // Its first pass writes the heartbeat line of the temporary trace file,
  // which close-down deletes.
  const std::string heartbeat = home.runtime() + "/Orvane/jix_temp.txt";
  const pid_t pid = start({});
  ASSERT_TRUE(waitFor(prefs(), "RunState = R", 30s)) << jixtest::readFile(err());
  EXPECT_TRUE(waitFor(heartbeat, "cue to go: ", 15s)) << "no control pass ran";
  // The mutex monitor watches the locks from the main window's load on; it
  // names its thread once it runs, which on a busy machine may come later.
  const auto monitorRuns = [&] {
    for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
      if (jixtest::readFile(t.path().string() + "/comm") == "mutex monitor\n") return true;
    return false;
  };
  bool bMonitor = monitorRuns();
  for (auto until = std::chrono::steady_clock::now() + 10s; !bMonitor && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(20ms);
    bMonitor = monitorRuns();
  }
  EXPECT_TRUE(bMonitor);
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30s), 0);
  EXPECT_FALSE(fs::exists(heartbeat));
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

TEST_F(StartUpRun, ARelativeCommandLineNameIsTakenFromTheStartingFolder) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Relative.jix11";
  writeProduction(show);
  const std::string here = fs::current_path().string();
  fs::current_path(home.path());
  const pid_t pid = start({"Shows/Relative.jix11"});
  fs::current_path(here);
  ASSERT_TRUE(waitFor(prefs(), "RunState = R", 30s)) << jixtest::readFile(err());
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30s), 0);
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: opened production " + show + " with"), std::string::npos)
      << jixtest::readFile(err()) << jixtest::readFile(boxes());
}

TEST_F(StartUpRun, AChangedProductionIsOfferedForSavingAtCloseAndYesSavesIt) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Changed.jix11";
  writeProduction(show);
  const std::string before = jixtest::readFile(show);
  // Opening it makes a new device map for it: a reason to save, asked about
  // when Save is enabled, here by the option that keeps it enabled.
  writePrefs("[Editor]\r\nSaveAlwaysOn = 1\r\n");
  runUntilUpAndClose({show});
  const std::string said = jixtest::readFile(boxes());
  EXPECT_NE(said.find("Do you want to save your changes?"), std::string::npos) << said;
  // The box log answers with the default button, Yes: the production was written again.
  const std::string after = jixtest::readFile(show);
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("Command Line Show"), std::string::npos);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

// The running program reads a production as the reader's defaults say: a
// video sub-cue whose file names no audio device (as older versions wrote
// it) plays on the default video-audio device, which the production then
// holds and a save writes.
TEST_F(StartUpRun, AVideoSubCueThatNamesNoAudioDevicePlaysOnTheDefaultOne) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Video.jix11";
  jixtest::writeFile(show,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Production>\r\n<Head><Title>Pictures</Title>"
                     "<Version>11.5.3</Version><Build>20240101</Build><PRLogicalDev0>Front</PRLogicalDev0>"
                     "<PRNumChans0>2</PRNumChans0></Head>\r\n<Cue><CueId>Q1</CueId><Description>Slides</Description>"
                     "<Sub><SubType>A</SubType><SubDescription>Slides</SubDescription>"
                     "<OutputScreen>2</OutputScreen><SubPlaceHolder>1</SubPlaceHolder></Sub></Cue>\r\n"
                     "</Production>\r\n");
  writePrefs("[Editor]\r\nSaveAlwaysOn = 1\r\n");
  runUntilUpAndClose({show});
  const std::string after = jixtest::readFile(show);
  EXPECT_NE(after.find("<VideoLogicalAudioDev>Default</VideoLogicalAudioDev>"), std::string::npos) << after;
  EXPECT_NE(after.find("<PRVidAudLogicalDev0>Default</PRVidAudLogicalDev0>"), std::string::npos) << after;
}

// A production whose version the program cannot take (9.0.0.1: it would
// ask which 9.x version saved it, and cannot take the answer) is refused
// with its reason; the question is asked through the input box, which an
// unattended run logs and cancels, and the program goes on without it.
TEST_F(StartUpRun, AProductionOfAVersionThatCannotBeTakenIsRefusedAndTheProgramGoesOn) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Nine.jix11";
  jixtest::writeFile(show, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Title>Nine</Title>"
                           "<Version>9.0.0.1</Version></Head>\r\n<Cue><CueId>Q1</CueId></Cue>\r\n"
                           "</Production>\r\n");
  runUntilUpAndClose({show});
  const std::string said = jixtest::readFile(boxes());
  EXPECT_NE(said.find("JIX 11\tPlease enter the JIX 9 version number that file 'Nine.jix11' was last saved with."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Format of version number (9.0.0.1) is incorrect.\r\n\r\nFile 'Nine.jix11' has not been "
                      "opened"),
            std::string::npos)
      << said;
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: no production opened"), std::string::npos)
      << jixtest::readFile(err());
}

// A production that gives no real 9.x version (9.0.0), opened at start with
// its version question cancelled, is read as 9.0.0 and must be saved in the
// current format: that is a change like any other, so its recovery file is
// written once the change has rested, while the file itself is untouched.
TEST_F(StartUpRun, AnOlderProductionOpenedAtStartGetsItsRecoveryFile) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Nine.jix11";
  const std::string text = "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Title>Ninth Night</Title>"
                           "<Version>9.0.0</Version></Head>\r\n<Cue><CueId>Q1</CueId></Cue>\r\n"
                           "</Production>\r\n";
  jixtest::writeFile(show, text);
  const auto limit = 30s * jixtest::kSanitizerSlowdown;
  const pid_t pid = start({show});
  const std::string recovery = home.state() + "/Orvane/jixrecovery.jixr";
  ASSERT_TRUE(waitFor(recovery, "</Production>", limit)) << jixtest::readFile(err());
  const std::string kept = jixtest::readFile(recovery);
  EXPECT_NE(kept.find("<_CueFile_>" + show + "</_CueFile_>"), std::string::npos) << kept;
  EXPECT_NE(kept.find("<Title>Ninth Night</Title>"), std::string::npos) << kept;
  EXPECT_EQ(jixtest::readFile(show), text);
  EXPECT_NE(jixtest::readFile(boxes()).find("Please enter the JIX 9 version number that file 'Nine.jix11'"),
            std::string::npos);
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, limit), 0);
}

// A file that is no production (empty, or bytes of anything else) is
// refused: the error output says what the box says.
TEST_F(StartUpRun, AFileThatIsNoProductionIsRefusedWithTheSameWordsOnTheErrorOutput) {
  fs::create_directories(home.path() + "/Shows");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"bytes of another kind", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe garbage", 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string show = home.path() + "/Shows/Broken.jix11";
    jixtest::writeFile(show, c.bytes);
    fs::remove(boxes());
    runUntilUpAndClose({show});
    const std::string refusal = "File Broken.jix11 is corrupt or has a format unrecognized by JIX 11";
    EXPECT_NE(jixtest::readFile(boxes()).find("JIX 11\t" + refusal + "\n"), std::string::npos) << jixtest::readFile(boxes());
    EXPECT_NE(jixtest::readFile(err()).find("jixplay: no production opened: " + refusal + "\n"), std::string::npos)
        << jixtest::readFile(err());
  }
}

// The side database beside a production is a cache: one that is no sound
// database of the program's is kept beside as ".corrupt", a new one is made,
// and the user is told once, when the production opens.
TEST_F(StartUpRun, AnUnusableSideDatabaseIsKeptAsideRebuiltAndReportedOnce) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Cached.jix11", cache = home.path() + "/Shows/Cached.jixdb";
  writeProduction(show);
  const std::string garbage = "SQLite format 3" + std::string(4000, '\x7f');
  jixtest::writeFile(cache, garbage);
  runUntilUpAndClose({show});
  const std::string said = jixtest::readFile(boxes());
  const std::string told = "The side database \"Cached.jixdb\" could not be used and has been kept as "
                           "\"Cached.jixdb.corrupt\"";
  EXPECT_NE(said.find(told), std::string::npos) << said;
  EXPECT_TRUE(jixtest::readFile(cache + ".corrupt") == garbage) << "kept beside, unchanged";
  EXPECT_EQ(jixtest::readFile(cache).rfind("SQLite format 3", 0), 0u) << "a database in its place";
  // The next open finds it sound and says nothing.
  fs::remove(boxes());
  runUntilUpAndClose({show});
  EXPECT_EQ(jixtest::readFile(boxes()).find("side database"), std::string::npos) << jixtest::readFile(boxes());
}

// A production's id is only a name: one that steps out of the device-map
// folder, or one far too long for a file name, still gives the production a
// device map of its own, made in that folder without a word of failure, and
// the next open finds it there; nothing is written outside the folder.
TEST_F(StartUpRun, AProductionsIdNamesItsDeviceMapOnlyInsideTheDevMapFolder) {
  const std::string maps = home.config() + "/Orvane/DevMaps";
  for (const std::string& id : {std::string("../../../../x/evil"), std::string(5000, 'I')}) {
    SCOPED_TRACE(id.substr(0, 20));
    fs::remove_all(maps);
    fs::remove(boxes());
    fs::create_directories(home.path() + "/Shows");
    const std::string show = home.path() + "/Shows/Ids.jix11";
    writeProduction(show);
    std::string text = jixtest::readFile(show);
    const size_t p = text.find("<ProdId>5EED</ProdId>");
    ASSERT_NE(p, std::string::npos) << text;
    text.replace(p + 8, 4, id);
    jixtest::writeFile(show, text);
    runUntilUpAndClose({show});
    EXPECT_NE(jixtest::readFile(err()).find("jixplay: opened production " + show + " with device map '"),
              std::string::npos)
        << jixtest::readFile(err());
    const std::string said = jixtest::readFile(boxes());
    EXPECT_NE(said.find("No Device Map File found"), std::string::npos) << said;
    EXPECT_EQ(said.find("could not be saved"), std::string::npos) << said;
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(maps)) made.push_back(e.path().filename().string());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("Ids_", 0), 0u) << made[0];
    EXPECT_FALSE(fs::exists(home.path() + "/x"));
    EXPECT_FALSE(fs::exists(home.config() + "/x"));
    fs::remove(boxes());
    runUntilUpAndClose({show});
    EXPECT_EQ(jixtest::readFile(boxes()).find("No Device Map File found"), std::string::npos)
        << "found again: " << jixtest::readFile(boxes());
  }
}

// What a save killed midway left beside the production goes at the next
// open, which opens the production as it was saved.
TEST_F(StartUpRun, WhatAKilledSaveLeftBesideTheProductionGoesAtTheNextOpen) {
  fs::create_directories(home.path() + "/Shows");
  const std::string show = home.path() + "/Shows/Left.jix11";
  writeProduction(show);
  const std::string saved = jixtest::readFile(show);
  jixtest::writeFile(show + ".$$$", saved.substr(0, saved.size() / 2));
  runUntilUpAndClose({show});
  EXPECT_NE(jixtest::readFile(err()).find("jixplay: opened production " + show + " with"), std::string::npos)
      << jixtest::readFile(err());
  EXPECT_FALSE(fs::exists(show + ".$$$"));
  EXPECT_EQ(jixtest::readFile(show), saved);
}

// Run in a process of its own by the test below, as a run that does not
// close down: two threads deadlock on the cue list and the DMX send mutex
// and the mutex monitor writes its file into the folder named. Exits 0 once
// the file is written, 1 when none came; the deadlocked threads are left.
TEST(MutexMonitorRun, DISABLED_TwoThreadsDeadlock) {
  gsMyDocumentsPath = std::string(std::getenv("JIX_TEST_DOCUMENTS")) + "/";
  gsSessionId = std::getenv("JIX_TEST_SESSION");
  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  jixtest::emptyRecords(4);
  startMutexMonitor();
  std::atomic<int> nHeld{0};
  const auto deadlock = [&](int nThread, bool bCueListFirst, int nFirstSite, int nSecondSite) {
    std::thread([=, &nHeld] {
      setThreadNo(nThread);
      const auto takeCueList = [](int nSite) { CueListLock lock(nSite); };
      const auto takeDMX = [](int nSite, const std::function<void()>& fnThen) {
        MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, nSite);
        fnThen();
      };
      const auto waitForOther = [&nHeld] {
        ++nHeld;
        while (nHeld < 2) std::this_thread::sleep_for(1ms);
      };
      if (bCueListFirst) {
        CueListLock lock(nFirstSite);
        waitForOther();
        takeDMX(nSecondSite, [] {});
      } else {
        takeDMX(nFirstSite, [&] {
          waitForOther();
          takeCueList(nSecondSite);
        });
      }
    }).detach();
  };
  deadlock(JIX_THREAD_CONTROL, true, 91, 92);
  deadlock(JIX_THREAD_NETWORK, false, 93, 94);
  for (int n = 0; n < 3000 && lastLockReportFile().empty(); ++n) std::this_thread::sleep_for(10ms);
  std::_Exit(lastLockReportFile().empty() ? 1 : 0);
}

TEST_F(StartUpRun, ADeadlockIsWrittenWithItsLockTableAndTheNextStartFindsTheFile) {
  const long long session = sysDateTimeSeconds() - 100;
  std::string output;
  ASSERT_EQ(jixtest::runTestInOwnProcess("MutexMonitorRun.DISABLED_TwoThreadsDeadlock",
                                         {"JIX_TEST_DOCUMENTS=\"" + home.documents() + "\"",
                                          "JIX_TEST_SESSION=" + std::to_string(session)},
                                         home.path() + "/deadlock.log", &output),
            0)
      << output;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(home.documents() + "/JIX Diagnostics")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string text = jixtest::readFile(files[0].string());
  EXPECT_NE(text.find("<---- DIAGNOSTIC MESSAGE ---->\r\nDeadlock Detected\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nThread: #JIX_THREAD_CONTROL, Mutex: #JIX_MUTEX_DMX_SEND\r\nSessionId = " +
                      std::to_string(session) + "\r\nDLReason = Deadlock Detected\r\n"),
            std::string::npos)
      << text;
  // Each holds what the other waits for.
  const std::regex control("\r\n#JIX_THREAD_CONTROL:  #JIX_MUTEX_CUE_LIST:L91@[0-9]+\\.[0-9]{3}"
                           "  #JIX_MUTEX_DMX_SEND:R92@[0-9]+\\.[0-9]{3}\r\n");
  const std::regex network("\r\n#JIX_THREAD_NETWORK:  #JIX_MUTEX_CUE_LIST:R94@[0-9]+\\.[0-9]{3}"
                           "  #JIX_MUTEX_DMX_SEND:L93@[0-9]+\\.[0-9]{3}\r\n");
  EXPECT_TRUE(std::regex_search(text, control)) << text;
  EXPECT_TRUE(std::regex_search(text, network)) << text;
  // The run never closed down: the next start tells the user of the file.
  writePrefs("[Init]\r\nRunState = R\r\nSessionId = " + std::to_string(session) + "\r\n");
  runUntilUpAndClose({});
  const std::string said = jixtest::readFile(boxes());
  EXPECT_NE(said.find("The previous run of JIX did not close down properly"), std::string::npos) << said;
  EXPECT_NE(said.find("\"" + files[0].filename().string() + "\""), std::string::npos) << said;
}
