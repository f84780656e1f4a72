// The diagnostic file, the search for the one a crashed session left, and
// the temporary trace file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "TempHome.h"
#include "ThreadWaits.h"
#include "Watchdog.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/Diagnostic.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/MutexMonitor.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "video/XVideoSetup.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a home folder of its own and points the global path strings at it, then fills
// the global production and cue records with a small known show. The tests work through those
// globals, so one that changes a global SetUp does not set again must put it back itself.
class DiagnosticTest : public ::testing::Test {
 protected:
  jixtest::TempHome home;
  void SetUp() override {
    gsMyDocumentsPath = home.documents() + "/";
    gsAppDataPath = home.config() + "/Orvane/";
    // Built from gsAppDataPath, so it has to follow that assignment. The folder itself is not made
    // here; a test that needs it makes it.
    gsDevMapsPath = gsAppDataPath + "DevMaps/";
    gsTempFolderPath = home.path() + "/tmp/";
    fs::create_directories(gsAppDataPath);
    fs::create_directories(gsTempFolderPath);
    // This folder is named but, unlike the two above, not created here.
    gsRuntimeFolderPath = home.runtime() + "/Orvane/";
    // The name survives from one test to the next, so it is emptied to make the next
    // writeTempTrace settle it again under this test's home.
    gsTempTraceFile.clear();
    // The first test looks for the RunState line in the diagnostic file, to show that the
    // preferences are copied from disk.
    jixtest::writeFile(gsAppDataPath + "jix11.jixp", "[Init]\r\nRunState = R\r\n");
    setIndependantDefaults();
    setDefaultsForFile();
    grProd = grProdDef;
    grProd.sTitle = "Diagnosed Show";
    jixtest::emptyRecords(4);
    // Cue records count from 1: Q1 is the whole show, and the default record at index 2 lies past
    // the last cue.
    gnLastCue = 1;
    aCue[1] = grCueDef;
    aCue[1].sCue = "Q1";
    aCue[2] = grCueDef;
    // A session is known by a time in seconds, which lets a file's change time be compared with
    // the session's beginning.
    gsSessionId = std::to_string(sysDateTimeSeconds());
  }
  void TearDown() override { gnLastCue = 0; }

  // Splits at CR LF and drops whatever follows the last one: "a\r\nb" gives just "a". A lone LF
  // stays inside its line, so a line ended the wrong way would not match a whole-line search.
  static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
      out.push_back(text.substr(from, at - from));
    return out;
  }
  // Compares whole lines and gives the first match, or -1. Callers that go on to index from the
  // result check it first, as -1 would lead outside the vector.
  static int indexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return int(i);
    return -1;
  }
};

}  // namespace

TEST_F(DiagnosticTest, TheFileHoldsTheSectionsInOrderWithTheMessageSplitIntoLines) {
  // Logged before the file is written, so that the key events section has something to show.
  logKeyEvent("test", "Go pressed");
  const std::string path = createDiagnosticFile("first\nsecond\nthird", 0, 0, 0, 0, "");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(fs::path(path).parent_path().filename(), "JIX Diagnostics");
  // rfind with position 0 can match at the very start alone, so a result of 0 means "begins with".
  // The other tests use the same idiom.
  EXPECT_EQ(fs::path(path).filename().string().rfind("jix11diag_", 0), 0u);
  EXPECT_EQ(fs::path(path).extension(), ".jixz");
  const std::string text = jixtest::readFile(path);
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF" "JIX 11 Diagnostics ", 0), 0u);
  // The first LF must be the second half of the first CR LF. With no CR LF at all, npos + 1 wraps
  // to 0, which cannot match because the text begins with the byte order mark.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines end with CR LF";
  // Skips the three bytes of the byte order mark, which would otherwise be part of lines[0].
  const std::vector<std::string> lines = linesOf(text.substr(3));
  // "jix11diag_" is 10 characters long, so the rest of the stem is the stamp, which the title line
  // has to repeat.
  const std::string stamp = fs::path(path).stem().string().substr(10);
  EXPECT_EQ(lines[0], "JIX 11 Diagnostics " + stamp);
  const int msg = indexOf(lines, "<---- DIAGNOSTIC MESSAGE ---->");
  ASSERT_GT(msg, 0);
  EXPECT_EQ(lines[msg + 1], "first");
  EXPECT_EQ(lines[msg + 2], "second");
  EXPECT_EQ(lines[msg + 3], "third");
  std::vector<int> at;
  for (const char* s : {"<---- ENVIRONMENT ---->", "<---- FONT INFO ---->", "<---- CURRENT INFO ---->",
                        "<---- CUE FILE IMAGE ---->", "<---- DEVICE MAPS ---->", "<---- PREFERENCES ---->",
                        "<---- DRIVER SETTINGS ---->", "<---- KEY EVENTS ---->", "<---- END OF DIAGNOSTICS ---->"})
    at.push_back(indexOf(lines, s));
  // A missing section has index -1 and fails the first check; the second holds each heading to a
  // place after the one before it.
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_GT(at[i], msg) << i;
    if (i > 0) {
      EXPECT_GT(at[i], at[i - 1]) << i;
    }
  }
  // linesOf drops an unterminated tail, so this also requires the closing line to end with CR LF.
  EXPECT_EQ(at.back(), int(lines.size()) - 1);
  EXPECT_NE(indexOf(lines, "xVideo not initialized"), -1);
  EXPECT_NE(indexOf(lines, "grProd\\sTitle = Diagnosed Show"), -1);
  EXPECT_NE(indexOf(lines, "RunState = R"), -1) << "the preferences as on disk";
  EXPECT_EQ(text.find("SMS Version = "), std::string::npos) << "no audio server";
  EXPECT_EQ(text.find("SessionId = "), std::string::npos) << "no lock table asked for";
  EXPECT_NE(text.find("Go pressed"), std::string::npos) << "the recent events";
  EXPECT_NE(text.find("<Production>"), std::string::npos);
  EXPECT_NE(text.find("Diagnosed Show"), std::string::npos);
}

// The production's image is laid out as its file is, whichever thread
// writes the diagnostic file: the mutex monitor's has written no other.
TEST_F(DiagnosticTest, TheProductionImageIsIndentedAsTheFileOnAnyThread) {
  std::string path;
  // A new thread starts without any per-thread state the test's own thread may have gathered. The
  // join comes before path is read, as the thread writes it by reference.
  std::thread([&path] { path = createDiagnosticFile("", 0, 0, 0, 0, ""); }).join();
  const std::vector<std::string> lines = linesOf(jixtest::readFile(path));
  const int nOpen = indexOf(lines, "<Production>");
  ASSERT_NE(nOpen, -1);
  // One level down is three spaces, while the closing tag checked next stands at the margin.
  EXPECT_EQ(lines[size_t(nOpen) + 1], "   <Head>");
  EXPECT_NE(indexOf(lines, "</Production>"), -1);
}

TEST_F(DiagnosticTest, WithoutAMessageThereIsNoMessageSection) {
  const std::string text = jixtest::readFile(createDiagnosticFile("", 0, 0, 0, 0, ""));
  EXPECT_EQ(text.find("<---- DIAGNOSTIC MESSAGE ---->"), std::string::npos);
  EXPECT_NE(text.find("<---- ENVIRONMENT ---->"), std::string::npos);
}

// Once a video has started the kit, its version, its plug-ins' folder and
// the two plug-ins stand where the line saying it was not started stood.
TEST_F(DiagnosticTest, TheVideoKitsVersionAndPluginsAreListedOnceItWasStarted) {
  // SetUp does not reset these globals, so they are saved here. They are put back before the first
  // assertion, since a failed ASSERT leaves the test at once.
  const bool bWas = gbXVideoInitialised;
  const std::string sVersion = gsXVideoVersion, sFolder = gsXVideoPluginsFolder;
  const int nSplitter = gnXVideoCoreSplitterPlugin, nDecoder = gnXVideoCoreDecoderPlugin;
  gbXVideoInitialised = true;
  gsXVideoVersion = "B050300";
  gsXVideoPluginsFolder = home.path() + "/xVideoPlugins/";
  // One non-zero and one zero value show that the line gives the number as it stands, and that a
  // plug-in with 0 is still listed.
  gnXVideoCoreSplitterPlugin = 17;
  gnXVideoCoreDecoderPlugin = 0;
  const std::vector<std::string> lines = linesOf(jixtest::readFile(createDiagnosticFile("", 0, 0, 0, 0, "")));
  gbXVideoInitialised = bWas;
  gsXVideoVersion = sVersion, gsXVideoPluginsFolder = sFolder;
  gnXVideoCoreSplitterPlugin = nSplitter, gnXVideoCoreDecoderPlugin = nDecoder;
  const int nAt = indexOf(lines, "xVideo Version: B050300");
  ASSERT_NE(nAt, -1);
  EXPECT_EQ(lines[size_t(nAt) - 1].rfind("BASS Version: $", 0), 0u) << "after the audio library versions";
  EXPECT_EQ(lines[size_t(nAt) + 1], "xVideo Plugins Folder: " + home.path() + "/xVideoPlugins/");
  EXPECT_EQ(lines[size_t(nAt) + 2], "CoreSplitter.dll = 17");
  EXPECT_EQ(lines[size_t(nAt) + 3], "CoreDecoder.dll = 0") << "a plug-in not loaded";
  EXPECT_EQ(lines[size_t(nAt) + 4].rfind("gnMediaInfoLib=", 0), 0u);
  EXPECT_EQ(indexOf(lines, "xVideo not initialized"), -1);
}

// What the outside audio server reported is in the current info, after the
// operational mode.
TEST_F(DiagnosticTest, TheAudioServersVersionAndChannelCountsAreListedOnceItAnswered) {
  const tySMSInfo saved = grSMSInfo;
  grSMSInfo = tySMSInfo{};
  grSMSInfo.sVersion = "1.0.7";
  grSMSInfo.nInputs = 8;
  grSMSInfo.nOutputs = 16;
  grSMSInfo.nPlaybacks = 32;
  const std::vector<std::string> lines =
      linesOf(jixtest::readFile(createDiagnosticFile("", 0, 0, 0, 0, "")).substr(3));
  // Restored before the assertions, which may leave the test early.
  grSMSInfo = saved;
  // Searched by its beginning, so the test does not depend on the mode's value.
  const auto itMode = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("gnOperMode = ", 0) == 0; });
  ASSERT_NE(itMode, lines.end());
  ASSERT_NE(itMode + 1, lines.end());
  EXPECT_EQ(*(itMode + 1), "SMS Version = 1.0.7, Inputs = 8, Outputs = 16, Playbacks = 32");
}

// The timecode counter's report is in the environment, one line per line of
// it, once a timecode production has had the counter set up.
TEST_F(DiagnosticTest, TheTimecodeCountersReportIsListedOnceItWasCollected) {
  const tyQPC saved = grQPC;
  struct Case {
    const char* sWhat;
    std::function<void()> setUp;
    // Beginnings suffice because the measured times that follow differ from run to run. An empty
    // list means no such line may appear.
    std::vector<std::string> aWant;  // the lines' beginnings
  };
  const Case cases[] = {
      {"never set up", [] { grQPC = tyQPC{}; }, {}},
      {"no counter",
       [] {
         grQPC = tyQPC{};
         grQPC.bInitialised = true;
         grQPC.sInfo = "No High-res timer allowed by this machine";
       },
       {"QPC Info: No High-res timer allowed by this machine"}},
      {"this machine's counter",
       [] {
         // Emptied first, so that the text seen comes from this call and not from the case before,
         // which left its own sInfo.
         grQPC = tyQPC{};
         ASSERT_TRUE(initQPCIfReqd());
       },
       {"QPC Info: Timing resolution info: freq=1000000000",
        "QPC Info: Resolution (used time per piece) in this machine is: ",
        "QPC Info: Time used by API call QueryPerformanceCounter_() was ~ "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    c.setUp();
    const std::vector<std::string> lines =
        linesOf(jixtest::readFile(createDiagnosticFile("", 0, 0, 0, 0, "")).substr(3));
    int nNext = -1;
    for (size_t i = 0; i < lines.size() && nNext < 0; ++i)
      if (lines[i].rfind("gbFTD2XXAvailable=", 0) == 0) nNext = static_cast<int>(i);
    ASSERT_GT(nNext, 0);
    std::vector<std::string> aGot;
    for (const std::string& l : lines)
      if (l.rfind("QPC Info: ", 0) == 0) aGot.push_back(l);
    // Stops on a wrong count, which also keeps c.aWant[i] within range below.
    ASSERT_EQ(aGot.size(), c.aWant.size());
    for (size_t i = 0; i < aGot.size(); ++i) {
      EXPECT_EQ(aGot[i].rfind(c.aWant[i], 0), 0u) << aGot[i];
      // In order, just before the DMX library's line.
      EXPECT_EQ(lines[static_cast<size_t>(nNext) - aGot.size() + i], aGot[i]);
    }
  }
  grQPC = saved;
}

// The device-map check that repaired the maps asks for them as read: that is
// the file as the reader found it, also when the maps were saved again since
// (or the file has gone), not the file on disk now.
TEST_F(DiagnosticTest, TheOriginalDeviceMapsAreTheFileAsItWasRead) {
  // The name depends on the cue file and the production's id, so it is built by the program's own
  // function rather than spelled out.
  const std::string sMapFile = gsDevMapsPath + devMapFileNameForProd(gsCueFile, grProd.sProdId, ".jixd");
  fs::create_directories(gsDevMapsPath);
  jixtest::writeFile(sMapFile, "\xEF\xBB\xBF<DevMaps>\r\n  <Map>As read</Map>\r\n</DevMaps>\r\n");
  // Takes the file's lines into memory. Both cases below rely on this one read, and nothing reads
  // the file again after it is changed.
  holdDevMapFile(sMapFile);
  struct Case {
    const char* sWhat;
    std::function<void()> afterRead;
  };
  // The order matters: the first case overwrites the file and the second removes what the first
  // left.
  const Case cases[] = {
      {"saved again since",
       [&] { jixtest::writeFile(sMapFile, "<DevMaps>\r\n  <Map>Saved since</Map>\r\n</DevMaps>\r\n"); }},
      {"gone since", [&] { fs::remove(sMapFile); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    c.afterRead();
    const std::vector<std::string> lines =
        linesOf(jixtest::readFile(createDiagnosticFile("Repaired", 1, 0, 0, 0, "")).substr(3));
    const int nFrom = indexOf(lines, "<---- ORIGINAL DEVICE MAPS ---->");
    const int nTo = indexOf(lines, "<---- CURRENT DEVICE MAPS ---->");
    ASSERT_GT(nFrom, 0);
    ASSERT_GT(nTo, nFrom);
    // Takes what lies strictly between the two headings. The byte order mark is expected to be
    // gone and the indentation kept.
    const std::vector<std::string> aGot(lines.begin() + nFrom + 1, lines.begin() + nTo);
    EXPECT_EQ(aGot, (std::vector<std::string>{"<DevMaps>", "  <Map>As read</Map>", "</DevMaps>"}));
  }
  // The held lines are global and SetUp leaves them alone, so they are dropped for the tests that
  // follow.
  gaDevMapFileLine.clear();
  gnDevMapFileLineCount = 0;
}

TEST_F(DiagnosticTest, AFolderThatCannotBeMadeGivesNoFile) {
  // With a plain file as its parent, the folder cannot be made whatever rights the user running
  // the test has.
  jixtest::writeFile(home.path() + "/blocker", "a file where the folder should be");
  gsMyDocumentsPath = home.path() + "/blocker/";
  EXPECT_EQ(createDiagnosticFile("x", 0, 0, 0, 0, ""), "");
}

// A disk that fills while the file is written (the file's name leads to
// /dev/full, which takes no byte): no file is named, and none is left.
TEST_F(DiagnosticTest, AFileThatCouldNotBeWrittenWholeIsNeitherNamedNorLeft) {
  // The file's name carries a time stamp. With the clock standing still, both calls below arrive
  // at the same name, so the link can be planted where the second will write.
  sysSetWallClock([]() -> int64_t { return int64_t{1767225600} * 1000; });
  std::string sTried;
  const std::string sFirst = createDiagnosticFile("x", 0, 0, 0, 0, "", &sTried);
  ASSERT_EQ(sFirst, sTried);
  // A link cannot be created over an existing file, so the first one has to go.
  ASSERT_TRUE(fs::remove(sFirst));
  fs::create_symlink("/dev/full", sTried);
  const std::string sResult = createDiagnosticFile("x", 0, 0, 0, 0, "");
  sysSetWallClock(nullptr);
  EXPECT_EQ(sResult, "");
  // symlink_status looks at the link itself and not at what it leads to, so a leftover link counts
  // as something left.
  EXPECT_FALSE(fs::exists(fs::symlink_status(sTried))) << "nothing is left under the file's name";
}

TEST_F(DiagnosticTest, OnlyAFileWithTheLockTableOfThatSessionIsFound) {
  // Five seconds back puts the session's beginning before the files written below, so their age
  // does not rule them out.
  const long long session = std::stoll(gsSessionId) - 5;
  gsSessionId = std::to_string(session);
  const std::string plain = createDiagnosticFile("Hello", 0, 0, 0, 0, "");
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(findDiagnosticFileForSessionId(session), "") << "written without the lock table";
  // Keeps the extension, so the file remains a candidate in the folder, and frees the name in case
  // the next file gets the same stamp.
  fs::rename(plain, plain + ".old.jixz");
  // The second number asks for the lock table, which brings the session's id into the file; the
  // message appears again as DLReason.
  const std::string locked = createDiagnosticFile("Deadlock Detected", 0, 1, 2, 1, "");
  ASSERT_FALSE(locked.empty());
  const std::string text = jixtest::readFile(locked);
  EXPECT_NE(text.find("Thread: #JIX_THREAD_CONTROL, Mutex: "), std::string::npos) << text;
  EXPECT_NE(text.find("DLReason = Deadlock Detected\r\n"), std::string::npos);
  EXPECT_EQ(findDiagnosticFileForSessionId(session), locked);
  // This session would also have begun before the file was written, so it is the id that rules the
  // file out, not the time.
  EXPECT_EQ(findDiagnosticFileForSessionId(session + 1), "") << "another session";
  EXPECT_EQ(findDiagnosticFileForSessionId(0), "");
  // A file changed before the session began is not read at all.
  fs::last_write_time(locked, fs::file_time_type::clock::now() - std::chrono::hours(48));
  EXPECT_EQ(findDiagnosticFileForSessionId(session), "");
}

TEST_F(DiagnosticTest, TheTemporaryTraceFileStartsAfreshAndNeverPassesItsLimit) {
  for (int i = 1; i <= 2600; ++i) {
    writeTempTrace("cue to go: " + std::to_string(i));
    if (i == 2501) {
      const std::string text = jixtest::readFile(gsTempTraceFile);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2501);
    }
  }
  const std::string text = jixtest::readFile(gsTempTraceFile);
  EXPECT_EQ(fs::path(gsTempTraceFile).filename(), "jix_temp.txt");
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 2501);
  EXPECT_EQ(text.find("cue to go: 2501\n"), std::string::npos) << "the file was started afresh";
  EXPECT_NE(text.find("  cue to go: 2600\n"), std::string::npos);
}

// The heartbeat goes into the user's runtime folder, never to a name in the
// shared temporary folder, and never through a link. (After the test of the
// file's limit, which counts its lines from the run's first one.)
TEST_F(DiagnosticTest, TheTemporaryTraceFileIsInTheUsersRuntimeFolderAndNeverFollowsALink) {
  const std::string victim = home.path() + "/victim";
  jixtest::writeFile(victim, "untouched");
  fs::create_symlink(victim, gsTempFolderPath + "jix_temp.txt");  // planted by another user
  writeTempTrace("cue to go: 1");
  EXPECT_EQ(gsTempTraceFile, home.runtime() + "/Orvane/jix_temp.txt");
  EXPECT_NE(jixtest::readFile(gsTempTraceFile).find("  cue to go: 1\n"), std::string::npos);
  // Owner rights and nothing for group or others; the mask leaves the special mode bits out of the
  // comparison.
  EXPECT_EQ(fs::status(home.runtime() + "/Orvane").permissions() & fs::perms::all, fs::perms::owner_all);
  fs::remove(gsTempTraceFile);
  // The name is already settled in gsTempTraceFile, so the next line goes to this very path and
  // meets the link.
  fs::create_symlink(victim, gsTempTraceFile);
  writeTempTrace("cue to go: 2");
  EXPECT_EQ(jixtest::readFile(victim), "untouched");
  // Without a runtime folder of the user's the lines are dropped.
  gsTempTraceFile.clear();
  // The link in the temporary folder still leads to victim, so a fallback to that folder would
  // show up in the last check.
  gsRuntimeFolderPath.clear();
  writeTempTrace("cue to go: 3");
  EXPECT_EQ(gsTempTraceFile, "");
  EXPECT_EQ(jixtest::readFile(victim), "untouched");
}

namespace {

// Waits at most limit for pred; true when it held.
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The condition is tried before the time is looked at, so one that already holds succeeds even
  // with no time allowed. The pause lets the wait overrun the limit slightly.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
int lockState(int nThread, int nMutex) { return gaThreadLock[nThread][nMutex].nState.load(); }
// A folder that does not exist sets ec and yields an empty loop, so the count is 0 and nothing is
// thrown.
size_t diagnosticFiles() {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(diagnosticFolder(), ec)) n += e.path().extension() == ".jixz";
  return n;
}

}  // namespace

TEST_F(DiagnosticTest, TheLockTableCountsALockTakenAgainByItsHolder) {
  // Runs on a thread of its own because setThreadNo ties the calling thread to a row of the table,
  // and the test's main thread should not take that row.
  std::thread([] {
    setThreadNo(JIX_THREAD_DMX_SEND);
    {
      MutexLock outer(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 61);
      {
        MutexLock inner(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 62);
      }
      // Releasing the inner lock must not clear the entry: the mutex is still held, and the site
      // stays 61, where it was first taken, not 62.
      EXPECT_EQ(lockState(JIX_THREAD_DMX_SEND, JIX_MUTEX_DMX_SEND), JIX_LOCK_STATE_HOLDING);
      EXPECT_EQ(gaThreadLock[JIX_THREAD_DMX_SEND][JIX_MUTEX_DMX_SEND].nLockSite.load(), 61);
    }
    EXPECT_EQ(lockState(JIX_THREAD_DMX_SEND, JIX_MUTEX_DMX_SEND), JIX_LOCK_STATE_NONE);
  }).join();
}

// A wait past the time-out is reported once, with the table; a wait
// exempted while a box was up and a wait for a mutex held by a long job
// are never reported; the monitor's thread ends at close-down.
TEST_F(DiagnosticTest, TheMutexMonitorReportsAWaitPastTheTimeOutOnceAndNoExemptedWait) {
  // The waits below add up to at most 73.5 seconds, so 120 leaves room for a slow run.
  const jixtest::Watchdog watch("the mutex monitor and its test threads", std::chrono::seconds(120));
  startMutexMonitor();
  std::atomic<bool> bRelease{false};
  std::atomic<int> nHeld{0};
  // Called with the lock already taken, so nHeld reaching 2 proves that both mutexes are held
  // before any waiter starts.
  const auto holdUntilReleased = [&] {
    ++nHeld;
    while (!bRelease) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  std::thread cueListHolder([&] {
    setThreadNo(JIX_THREAD_FILE_LOADER);
    CueListLock lock(77);
    holdUntilReleased();
  });
  std::thread longJob([&] {
    setThreadNo(JIX_THREAD_COLLECT_FILES);
    // Declared before the lock, so the long hold is already marked when the mutex is taken and, as
    // locals are destroyed in reverse, stays marked until it is released.
    const LongLockHold longHold;
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 78);
    holdUntilReleased();
  });
  ASSERT_TRUE(waitUntil([&] { return nHeld == 2; }, std::chrono::seconds(10)));
  // Each lock lives just for its branch of the if, so a waiter lets go as soon as it gets the
  // mutex. The arguments are captured by value because the thread outlives this call.
  const auto waiter = [](int nThread, int nSite) {
    return std::thread([=] {
      setThreadNo(nThread);
      if (nThread == JIX_THREAD_DMX_SEND) MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, nSite);
      else CueListLock lock(nSite);
    });
  };
  std::thread exempted = waiter(JIX_THREAD_RS232_RECEIVE, 81);
  const auto waiting = [](int nThread, int nMutex) { return lockState(nThread, nMutex) == JIX_LOCK_STATE_WAITING; };
  const auto kLimit = std::chrono::seconds(10);
  // The wait must be seen in the table before the checks are suspended, since the exemption covers
  // waits already under way. The two waiters started after it are not exempted by it.
  ASSERT_TRUE(waitUntil([&] { return waiting(JIX_THREAD_RS232_RECEIVE, JIX_MUTEX_CUE_LIST); }, kLimit));
  suspendMutexLockTimeoutChecks();  // a box comes up
  std::thread late = waiter(JIX_THREAD_CONTROL, 82);
  std::thread onLongJob = waiter(JIX_THREAD_DMX_SEND, 83);
  ASSERT_TRUE(waitUntil(
      [&] {
        return waiting(JIX_THREAD_CONTROL, JIX_MUTEX_CUE_LIST) && waiting(JIX_THREAD_DMX_SEND, JIX_MUTEX_DMX_SEND);
      },
      kLimit));
  const auto qWaitStart = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitUntil([] { return !lastLockReportFile().empty(); }, std::chrono::seconds(40)));
  // The clock was started after the wait had begun, so the time measured can fall a little short
  // of the real wait; the 100 ms allow for that.
  EXPECT_GE(std::chrono::steady_clock::now() - qWaitStart, std::chrono::milliseconds(JIX_LOCK_TIME_OUT_MS - 100))
      << "reported before the time-out";
  const std::string file = lastLockReportFile();
  const std::string text = jixtest::readFile(file);
  EXPECT_NE(text.find("<---- DIAGNOSTIC MESSAGE ---->\r\nThread Lock TimeOut\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("<---- THREAD LOCK MATRIX ---->\r\nThread: #JIX_THREAD_CONTROL, Mutex: #JIX_MUTEX_CUE_LIST\r\n"
                      "SessionId = " + gsSessionId + "\r\nDLReason = Thread Lock TimeOut\r\nTimeNow = "),
            std::string::npos)
      << text;
  // The table shows every one of the five threads, exempted or not. R marks a waiting request and
  // L a held lock, each followed by its site: R82 is the late waiter, L77 the cue list's holder.
  for (const char* sLine : {"\r\n#JIX_THREAD_CONTROL:  #JIX_MUTEX_CUE_LIST:R82@",
                            "\r\n#JIX_THREAD_RS232_RECEIVE:  #JIX_MUTEX_CUE_LIST:R81@",
                            "\r\nJIX_THREAD_FILE_LOADER:  #JIX_MUTEX_CUE_LIST:L77@",
                            "\r\n#JIX_THREAD_DMX_SEND:  #JIX_MUTEX_DMX_SEND:R83@",
                            "\r\n#JIX_THREAD_COLLECT_FILES:  #JIX_MUTEX_DMX_SEND:L78@"})
    EXPECT_NE(text.find(sLine), std::string::npos) << sLine << "\n" << text;
  // Three more looks: the same wait is not reported again, and the exempted
  // waits (looked at after it) never are.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(diagnosticFiles(), 1u);
  EXPECT_EQ(lastLockReportFile(), file);
  // Has to come before the joins: the holders loop until it is set, and the waiters cannot end
  // until the holders let go.
  bRelease = true;
  for (std::thread* t : {&cueListHolder, &longJob, &exempted, &late, &onLongJob}) t->join();
  stopAllTimersAndThreads();  // as close-down does
  EXPECT_FALSE(mutexMonitorRunning());
  EXPECT_EQ(jixtest::threadWaits("mutex monitor"), -1) << "its thread still runs";
}
