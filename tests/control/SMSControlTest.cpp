// The outside audio server against the stand-in server (a python3 program):
// priming, the command line and its reply, the reading of split and mixed
// input, the faults of a server that does not answer, refuses or goes, the
// user's choice when none is there, the trial connection of the options
// window, the ASIO group and outputs built from the device map, and the
// status poll with its getters and the number formats of server commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioServer.h"
#include "TempHome.h"
#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "audio/AudChannels.h"
#include "audio/AudLevels.h"
#include "audio/AudPlay.h"
#include "audio/Preview.h"
#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"

namespace {

using jixtest::AudioServer;
using jixtest::AudioServerSetup;
using Lines = std::vector<std::string>;

// A clock that moves on 250 ms at every reading while it runs fast, so that
// the server's 5000 ms time-out passes in a few real milliseconds. A wait
// that another thread must end (the network thread seeing the connection
// close) gets a clock moving on 1 ms a reading, so that the time-out lasts
// about as long as it does in real time.
// A test may have the clock move only at the main thread's readings, so that
// the time a wait of the main thread lasts does not depend on how often the
// other threads look at the clock meanwhile (a busy machine's scheduling).
constexpr int64_t kFastStep = 250;
std::atomic<int64_t> gqNow{1000000};
std::atomic<bool> gbFast{false}, gbFastForMainOnly{false};
std::atomic<int64_t> gqFastStep{kFastStep};
const std::thread::id gMainThread = std::this_thread::get_id();
int64_t testClock() {
  if (!gbFast || (gbFastForMainOnly && std::this_thread::get_id() != gMainThread)) return gqNow.load();
  return gqNow += gqFastStep.load();
}
std::atomic<int64_t> gqSinceBoot{600000};
int64_t bootClock() { return gqSinceBoot.load(); }

// The poll does not wait for its answers: when the network thread holds the
// socket, they are filed by it a moment later.
bool eventually(const std::function<bool()>& fnDone) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fnDone() && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return fnDone();
}

constexpr int kFirstLine = 3001;    // the option requester's message lines
constexpr int kFirstButton = 3515;  // and its buttons

// The answer to each option requester while it lives: the window system
// also runs while a command waits long for its reply, before any question is
// asked, and a question that comes late is still answered.
using Answer = jixtest::QuestionWatch;

// The connections the server took so far.
int connectsTo(const AudioServer& server) {
  const std::string s = server.log();
  int n = 0;
  for (size_t k = s.find("# connect"); k != std::string::npos; k = s.find("# connect", k + 1)) ++n;
  return n;
}

class SMS : public ::testing::Test {
protected:
  // The set-up of a connection makes the folder of the server's copies in
  // the program's folder of the user's: in this home.
  jixtest::TempHome home;
  void SetUp() override {
    loadENUS();
    jixtest::emptyRecords(8);
    gbFast = false;
    gbFastForMainOnly = false;
    sysSetMillisecondClock(testClock);
    setSMSBootClock(bootClock);
    gqSinceBoot = 600000;
    grSMS = tySMS{};
    grASIOGroup = tyASIOGroup{};
    grSMSInfo = tySMSInfo{};
    gaSMSOutput.clear();
    gnSMSOutputCount = 0;
    gaSMSPChan.clear();
    gnPhysicalDevCount = 0;
    gnPhysDevSortedCount = 0;
    gaDevForChecker.clear();
    gnLastDevForChecker = -1;
    gaDev.clear();
    gaDevMap.clear();
    gnLastDev = gnLastDevMap = -1;
    grProd.nDevMapPtr = -1;
    grDriverSettings.bSMSOnThisMachine = true;
    gbSMSServerReady = false;
    gnSMSBusyCount = 0;
  }
  void TearDown() override {
    if (bSwitchedToServer_) {
      gbUseBASS = bWasBASS_;
      gbUseSMS = bWasSMS_;
    }
    gbFastForMainOnly = false;
    gbFast = true;  // a close to a server that has gone waits out its time-outs
    closeSMSConnection();
    sysSetMillisecondClock(nullptr);
    setSMSBootClock(nullptr);
    gnSMSDefaultPort = 20000;
    gbLoadingCueFile = false;
    gbChgDevMapReqd = gbCloseCueFileReqd = false;
  }
  // The items' commands go to the server alone, not the local library; both
  // switches are put back at the test's end, also after a failed check.
  void playOnTheServerOnly() {
    if (!bSwitchedToServer_) {
      bWasBASS_ = gbUseBASS;
      bWasSMS_ = gbUseSMS;
      bSwitchedToServer_ = true;
    }
    gbUseBASS = false;
    gbUseSMS = true;
  }
  void connectTo(const AudioServer& s) {
    ASSERT_GT(s.port(), 0);
    gnSMSDefaultPort = s.port();
    setSMSDefaults();
    openSMSConnection();
  }
  // A server device of the physical list (in sorted order as added).
  void addServerDev(const std::string& sName, int nInputs, int nOutputs) {
    if (gaPhysicalDevs.size() <= static_cast<size_t>(gnPhysicalDevCount)) gaPhysicalDevs.resize(gnPhysicalDevCount + 1);
    tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(gnPhysicalDevCount)];
    d = tyPhysicalDev{};
    d.nAudioDriver = JIX_DRV_SMS_ASIO;
    d.sDesc = sName;
    d.nInputs = nInputs;
    d.nOutputs = nOutputs;
    d.nDefaultSampleRate = 48000;
    if (gaPhysDevSorted.size() <= static_cast<size_t>(gnPhysDevSortedCount)) gaPhysDevSorted.resize(gnPhysDevSortedCount + 1);
    gaPhysDevSorted[static_cast<size_t>(gnPhysDevSortedCount++)].nPhysDevPtr = gnPhysicalDevCount++;
  }
  // A device of the checker's map (and of the current map, in the same
  // order): an output on channels first..first+count-1 (0-based) of sPhys.
  int addDev(int nType, const std::string& sLogical, const std::string& sPhys, int nFirst, int nCount) {
    tyDev d;
    d.bExists = true;
    d.nDevType = nType;
    d.nDevGrp = nType == JIX_DEVTYPE_LIVE_INPUT ? 6 : 1;
    d.sLogicalDev = sLogical;
    d.sPhysicalDev = sPhys;
    if (nType == JIX_DEVTYPE_LIVE_INPUT) {
      d.nFirst0BasedInputChan = nFirst;
      d.nFirst1BasedInputChan = nFirst + 1;
      d.nNrOfInputChans = nCount;
    } else {
      d.nFirst0BasedOutputChan = nFirst;
      d.nFirst1BasedOutputChan = nFirst + 1;
      d.nNrOfOutputChans = nCount;
    }
    const int n = static_cast<int>(gaDevForChecker.size());
    gaDevForChecker.push_back(d);
    gnLastDevForChecker = n;
    if (gaDevMap.empty()) {
      gaDevMap.push_back(tyDevMap{});
      gaDevMap[0].nAudioDriver = JIX_DRV_SMS_ASIO;
      gnLastDevMap = 0;
      grProd.nDevMapPtr = 0;
    }
    d.nDevMapId = gaDevMap[0].nDevMapId;
    if (n > 0) {
      gaDev[static_cast<size_t>(n - 1)].nNextDevIndex = n;
      gaDevForChecker[static_cast<size_t>(n - 1)].nNextDevIndex = n;
    } else {
      gaDevMap[0].nFirstDevIndex = 0;
    }
    gaDev.push_back(d);
    gnLastDev = n;
    grDevMapForChecker = gaDevMap[0];
    return n;
  }
  // A device of a second map, after the first map's devices in the
  // production's device table: stored, but not in the map checked.
  int addOtherMapDev(const std::string& sLogical, const std::string& sPhys, int nFirst, int nCount) {
    if (gaDevMap.size() < 2) {
      gaDevMap.resize(2);
      gaDevMap[1].nAudioDriver = JIX_DRV_SMS_ASIO;
      gaDevMap[1].nDevMapId = gaDevMap[0].nDevMapId + 1;
      gnLastDevMap = 1;
    }
    tyDev d;
    d.bExists = true;
    d.nDevType = JIX_DEVTYPE_AUDIO_OUT;
    d.nDevGrp = 1;
    d.sLogicalDev = sLogical;
    d.sPhysicalDev = sPhys;
    d.nFirst0BasedOutputChan = nFirst;
    d.nFirst1BasedOutputChan = nFirst + 1;
    d.nNrOfOutputChans = nCount;
    d.nDevMapId = gaDevMap[1].nDevMapId;
    const int n = static_cast<int>(gaDev.size());
    if (gaDevMap[1].nFirstDevIndex < 0) gaDevMap[1].nFirstDevIndex = n;
    else gaDev.back().nNextDevIndex = gaDevForChecker.back().nNextDevIndex = n;
    gaDev.push_back(d);
    gaDevForChecker.push_back(d);
    gnLastDev = gnLastDevForChecker = n;
    return n;
  }
  // The commands from the one that begins with sFirst on.
  static Lines from(const Lines& all, const std::string& sFirst) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind(sFirst, 0) == 0) return Lines(all.begin() + static_cast<long>(i), all.end());
    return {};
  }

private:
  bool bSwitchedToServer_ = false, bWasBASS_ = false, bWasSMS_ = false;
};

TEST_F(SMS, PrimingIsGreetedReadsTheVersionAndStartsWithoutAGroup) {
  AudioServer server;
  ASSERT_GT(server.port(), 0);
  gnSMSDefaultPort = server.port();
  ASSERT_TRUE(primeAndInitSMS());
  EXPECT_TRUE(smsConnectionIsOpen());
  EXPECT_EQ(grSMSInfo.sVersion, "1.0.7");
  EXPECT_EQ(server.commands(), (Lines{"config set window minimized", "config get version", "config close interface",
                                      "config clear asiogroup \"JIX ASIOGROUP\""}));
  // Each line names the operation that sent it.
  EXPECT_NE(server.log().find("config get version; initSMS\n"), std::string::npos) << server.log();
  // 128 gain-table entries from silence to full scale.
  const std::vector<std::string> table = smsLineFields(grSMSInfo.sGainTable);
  ASSERT_EQ(table.size(), 128u);
  EXPECT_EQ(table.front(), "0");
  EXPECT_EQ(table.back(), "32767");
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LE(std::stoi(table[i - 1]), std::stoi(table[i])) << i;
}

// A server that takes the connection and never greets, while the program's
// clock stands still (as a test's may): the wait for the greeting ends on
// the real clock all the same, as a time-out, rather than for ever.
TEST_F(SMS, AWaitForTheServerEndsOnTheRealClockWhenTheProgramsClockStandsStill) {
  AudioServer server;
  server.fault("nogreet");
  const int64_t qBefore = gqNow;
  connectTo(server);
  EXPECT_EQ(gqNow.load(), qBefore) << "the program's clock stood still";
  EXPECT_EQ(grSMS.sReplyText, kSMSTimeoutText);
  EXPECT_EQ(grSMS.qReplyTime, -1);
  EXPECT_NE(grSMS.sReplyKeyword, "ok");
}

TEST_F(SMS, TheCommandLineCarriesTheSendersNameAndItsCount) {
  AudioServer server;
  connectTo(server);
  sendSMSCommandProc("set matrix off", 1, "resetSMS", 0);
  sendSMSCommandProc("set matrix off", 1, "resetSMS", 3);
  sendSMSCommandProc("set matrix off", 0, "resetSMS", 3);
  sendSMSCommandProc("", 1, "resetSMS", 0);  // nothing at all
  EXPECT_EQ(server.log(), "# connect\nset matrix off; resetSMS\nset matrix off; resetSMS[3]\nset matrix off\n");
  EXPECT_EQ(grSMS.sReplyKeyword, "ok");
  EXPECT_EQ(grSMS.sReplyText, "OK done;\r");
}

// With the audio-server log on, each exchange goes into the trace log: the
// command line as sent, then each reply line with the time the reply came;
// a command that got no reply has its line alone. With the log off, the
// exchanges leave the trace log as it was.
TEST_F(SMS, WithTheServerLogOnEachExchangeIsInTheTraceLog) {
  gsMyDocumentsPath = home.documents() + "/";
  std::filesystem::create_directories(gsMyDocumentsPath);
  gsStartStamp = "2027-01-02_100000";
  gqStartTime = gqNow - 2000;  // the program started 2 s ago
  gnTraceLines = 0;
  openTraceLog();
  ASSERT_TRUE(traceLogOpen());
  const int nHeaderLines = gnTraceLines;
  AudioServer server(AudioServerSetup{{{"Card One", 2, 8, 48000}}, 8, 8, 64});
  connectTo(server);
  gbDoSMSLog = false;
  sendSMSCommandProc("set matrix off", 1, "resetSMS", 0);
  EXPECT_EQ(gnTraceLines, nHeaderLines);
  gbDoSMSLog = true;
  sendSMSCommandProc("config get interfaces", 1, "listInterfaces", 0);
  server.fault("silent config");
  gbFast = true;
  sendSMSCommandProc("config get version", 1, "initSMS", 2);
  gbFast = false;
  gbDoSMSLog = false;
  closeTraceLogs();
  gsMyDocumentsPath.clear();

  const std::string text = jixtest::readFile(gsTraceFile);
  const std::string body = text.substr(text.find("BASS Version: "));
  const std::string t = "2.000 ~S" + gsThreadNo;
  const std::string sReplied = t + " C: config get interfaces; listInterfaces\r\n" + t + " R: interfaces 1\r\n" +
                               t + " R: interface 0 \"Card One\"\r\n" + t + " R: .\r\n";
  const std::string sExchanges = body.substr(body.find("\r\n") + 2);
  ASSERT_EQ(sExchanges.substr(0, sReplied.size()), sReplied);
  // Sent as the clock ran fast through the wait: its time is its own.
  const std::string sUnanswered = sExchanges.substr(sReplied.size());
  const std::string sLine = " ~S" + gsThreadNo + " C: config get version; initSMS[2]\r\n";
  ASSERT_GE(sUnanswered.size(), sLine.size());
  EXPECT_EQ(sUnanswered.substr(sUnanswered.size() - sLine.size()), sLine);
  EXPECT_EQ(sUnanswered.find("\r\n"), sUnanswered.size() - 2) << sUnanswered;
  EXPECT_EQ(gnTraceLines, nHeaderLines + 5);
}

// A command with a line break inside would reach the server as two: it is
// not sent, and is answered as one that went nowhere.
TEST_F(SMS, ACommandWithALineBreakIsNotSent) {
  AudioServer server;
  connectTo(server);
  for (const char* sCommand : {"set chan p0 gain 1\rconfig close interface", "set chan p0 gain 1\nset matrix off"}) {
    sendSMSCommandProc(sCommand, 1, "test", 0);
    EXPECT_EQ(grSMS.sReplyKeyword, "");
    EXPECT_EQ(grSMS.sReplyText, kSMSTimeoutText);
  }
  sendSMSCommandProc("set matrix off", 0, "test", 0);
  EXPECT_EQ(server.log(), "# connect\nset matrix off\n");
}

// How a reply ends, and what a command is left with when the server
// refuses it, never ends it, says nothing or drops the connection.
TEST_F(SMS, RepliesEndByTheirFormOrByTheTimeOut) {
  struct Case {
    std::string sFault, sCommand, sKeyword, sText;
    int nLines;
  };
  const std::string kTimeout = kSMSTimeoutText;
  const std::vector<Case> cases = {
      {"", "config get version", "version", "version 1.0.7;\r", 1},
      {"split", "config get version", "version", "version 1.0.7;\r", 1},  // "v", then the rest
      {"error config", "config get version", "error", "ERROR 0900 Refused by the test;\r", 1},
      {"bare config", "config get version", "ok", "OK;\r", 1},  // the ";" ends the line, not the word
      {"lone config", "config get version", ";", ";\r", 1},  // a line of only ";" ends the reply too
      {"inject config", "config get version", "version", "version 1.0.7;\r", 1},
      {"inject config", "config get interfaces", "interfaces", ".\r", 3},
      {"endless config", "config get version", "working", kTimeout, 2},
      {"silent config", "config get version", "", kTimeout, 0},
      {"drop config", "config get version", "", kTimeout, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sFault + " / " + c.sCommand);
    AudioServer server(AudioServerSetup{{{"Card One", 2, 8, 48000}}, 8, 8, 64});
    connectTo(server);
    ASSERT_EQ(grSMS.sReplyKeyword, "ok");
    if (!c.sFault.empty()) server.fault(c.sFault);
    const int64_t qBefore = sysMilliseconds();
    gbFast = c.sText == kTimeout;
    gqFastStep = c.sFault == "drop config" ? 1 : kFastStep;
    sendSMSCommandProc(c.sCommand, 1, "test", 0);
    gbFast = false;
    gqFastStep = kFastStep;
    EXPECT_EQ(grSMS.sReplyKeyword, c.sKeyword);
    EXPECT_EQ(grSMS.sReplyText, c.sText);
    EXPECT_EQ(grSMS.nReplyLineCount, c.nLines);
    // A server that has closed the connection is not waited for.
    if (c.sText == kTimeout && c.sFault == "drop config") {
      EXPECT_LT(sysMilliseconds() - qBefore, kSMSResponseTimeOutMs);
    } else if (c.sText == kTimeout) {
      EXPECT_GE(sysMilliseconds() - qBefore, kSMSResponseTimeOutMs);
    }
    if (c.sFault == "inject config") {
      // The answer nobody asked for is filed apart and leaves the reply whole.
      EXPECT_EQ(getSMSTrackTimeInMS("p1"), 2500);
      if (c.nLines == 3) {
        EXPECT_EQ(getSMSResponseField(2, 3), "Card One");
      }
    }
    if (c.sFault == "drop config") {
      // Nothing more comes; every further command ends at once with the
      // time-out text, and the connection stays recorded until it is closed.
      EXPECT_TRUE(smsConnectionIsOpen());
      EXPECT_TRUE(gbSMSConnectionLost);
      const int64_t qLater = sysMilliseconds();
      gbFast = true;
      sendSMSCommandProc("config get version", 1, "test", 0);
      gbFast = false;
      EXPECT_EQ(grSMS.sReplyText, kTimeout);
      EXPECT_LT(sysMilliseconds() - qLater, kSMSResponseTimeOutMs);
      closeSMSConnection();
      EXPECT_FALSE(gbSMSConnectionLost);
    }
  }
}

// A line may come in two reads, split anywhere: at a blank between its
// words, or inside a poll answer that came between a reply's lines. It is
// filed whole, as the one line it is, and the rest of a poll answer does
// not become the reply of the next command.
TEST_F(SMS, ALineThatComesInTwoPiecesIsFiledWhole) {
  const std::vector<Lines> cases = {
      {"splitat version "},
      {"inject config", "splitat TrackTime P1="},
      {"inject config", "splitat Track"},
  };
  for (const Lines& faults : cases) {
    SCOPED_TRACE(faults.back());
    AudioServer server(AudioServerSetup{{{"Card One", 2, 8, 48000}}, 8, 8, 64});
    connectTo(server);
    ASSERT_EQ(grSMS.sReplyKeyword, "ok");
    for (const std::string& f : faults) server.fault(f);
    sendSMSCommandProc("config get version", 1, "test", 0);
    EXPECT_EQ(grSMS.sReplyKeyword, "version");
    EXPECT_EQ(getSMSResponseField(1, 2), "1.0.7");
    ASSERT_EQ(server.catchUp(), "");
    server.clearFaults();
    if (faults.size() > 1) {
      EXPECT_TRUE(eventually([] { return getSMSTrackTimeInMS("p1") == 2500; }));
    }
    sendSMSCommandProc("config get outputs", 1, "test", 0);
    EXPECT_EQ(grSMS.sReplyKeyword, "outputs");
    EXPECT_EQ(grSMS.nReplyLineCount, 1);
  }
}

// A reply that comes after its command has timed out belongs to no later
// command: the next command reads its own answer, and so does the one after.
TEST_F(SMS, AReplyThatCameAfterItsTimeOutIsNotTheNextCommandsReply) {
  AudioServer server(AudioServerSetup{{{"Card One", 2, 8, 48000}}, 8, 8, 64});
  connectTo(server);
  ASSERT_EQ(grSMS.sReplyKeyword, "ok");
  server.fault("late config get version");
  gbFast = true;
  sendSMSCommandProc("config get version", 1, "test", 0);
  gbFast = false;
  ASSERT_EQ(grSMS.sReplyText, kSMSTimeoutText);
  // The late reply has been read once the answer sent after it is filed.
  ASSERT_TRUE(eventually([] { return getSMSTrackTimeInMS("p9") == 1000; }));
  server.clearFaults();
  sendSMSCommandProc("config get outputs", 1, "test", 0);
  EXPECT_EQ(grSMS.sReplyKeyword, "outputs");
  EXPECT_EQ(grSMS.nReplyLineCount, 1);
  sendSMSCommandProc("config get playbacks", 1, "test", 0);
  EXPECT_EQ(grSMS.sReplyKeyword, "playbacks");
  EXPECT_EQ(getSMSResponseField(1, 3), "64");
}

TEST_F(SMS, ReplyFieldsAreBlankSeparatedOrQuoted) {
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"version 1.0.7;", {"version", "1.0.7"}},
      {"  inputs = 8;  ", {"inputs", "=", "8"}},
      {"interface 0 \"Card One\" ready", {"interface", "0", "Card One", "ready"}},
      {"a b c;", {"a", "b", "c"}},
      {"", {}},
  };
  for (const auto& [sLine, fields] : cases) EXPECT_EQ(smsLineFields(sLine), fields) << sLine;
}

// The server's interfaces join the physical devices after those of another
// driver: each with the counts and rate the server gives it, twins told
// apart by number, and listed with the most outputs first.
TEST_F(SMS, TheServersInterfacesAreProbedAsPhysicalDevices) {
  AudioServer server(AudioServerSetup{{{"Card One", 2, 8, 48000}, {"Card One", 4, 2, 44100}, {"Desk", 0, 16, 96000}},
                                      8, 8, 64});
  connectTo(server);
  gaPhysicalDevs.assign(1, tyPhysicalDev{});
  gaPhysicalDevs[0].nAudioDriver = JIX_DRV_BASS_DS;
  gaPhysicalDevs[0].sDesc = "Speakers";
  gnPhysicalDevCount = 1;
  gaAudioDriverProbe[JIX_DRV_SMS_ASIO] = tyAudioDriverProbe{};
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_SMS_ASIO, true), 1);
  ASSERT_EQ(gnPhysicalDevCount, 4);
  struct Want {
    std::string sDesc;
    int nInputs, nOutputs, nRate;
  };
  const std::vector<Want> want = {{"Card One #1", 2, 8, 48000}, {"Card One #2", 4, 2, 44100}, {"Desk", 0, 16, 96000}};
  for (int m = 0; m < 3; ++m) {
    const tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(m + 1)];
    SCOPED_TRACE(want[m].sDesc);
    EXPECT_EQ(d.nAudioDriver, JIX_DRV_SMS_ASIO);
    EXPECT_TRUE(d.bASIODev);
    EXPECT_EQ(d.sDesc, want[m].sDesc);
    EXPECT_EQ(d.nInputs, want[m].nInputs);
    EXPECT_EQ(d.nOutputs, want[m].nOutputs);
    EXPECT_EQ(d.nDefaultSampleRate, want[m].nRate);
    EXPECT_EQ(d.nSMSInterface, m);
  }
  EXPECT_EQ(gaPhysicalDevs[0].sDesc, "Speakers");
  EXPECT_TRUE(gaAudioDriverProbe[JIX_DRV_SMS_ASIO].bPhysDevsLoaded);
  EXPECT_EQ(gaAudioDriverProbe[JIX_DRV_SMS_ASIO].nPhysDevCount, 3);
  ASSERT_EQ(gnPhysDevSortedCount, 3);
  std::vector<int> order;
  for (int i = 0; i < gnPhysDevSortedCount; ++i) order.push_back(gaPhysDevSorted[static_cast<size_t>(i)].nPhysDevPtr);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

// No server at all: after one failure (the computer has been up for long)
// the user is asked; the close-file choice is offered only while a
// production loads, and each choice sets its request.
TEST_F(SMS, NoServerGivesTheUserTheChoice) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  struct Case {
    bool bLoading;
    int nButton;  // 0-based
    bool bChgDevMap, bCloseFile;
  };
  for (const Case& c : {Case{false, 1, true, false}, Case{true, 2, false, true}}) {
    AudioServer server;
    const int nPort = server.port();
    server.stop();
    gnSMSDefaultPort = nPort;
    gbLoadingCueFile = c.bLoading;
    gbChgDevMapReqd = gbCloseCueFileReqd = false;
    Lines lines, buttons;
    const Answer answer([&] {
      for (int g = kFirstLine; guiIsGadget(g); ++g) lines.push_back(guiGetGadgetText(g));
      for (int g = kFirstButton; guiIsGadget(g); ++g) {
        std::string s = guiGetGadgetText(g);
        std::replace(s.begin(), s.end(), '\n', ' ');  // long captions wrap
        buttons.push_back(s);
      }
      guiInjectClick(kFirstButton + c.nButton, 5, 5);
    });
    EXPECT_FALSE(primeAndInitSMS());
    EXPECT_EQ(gbChgDevMapReqd, c.bChgDevMap);
    EXPECT_EQ(gbCloseCueFileReqd, c.bCloseFile);
    std::string sText;
    for (const std::string& l : lines) sText += l + "\n";
    EXPECT_NE(sText.find("JIX failed to connect to SoundMan-Server"), std::string::npos) << sText;
    EXPECT_NE(sText.find("Trying to connect to RU-D is on THIS machine"), std::string::npos) << sText;
    EXPECT_NE(sText.find("RU-D Host: 127.0.0.1   RU-D Port: " + std::to_string(nPort) + "\n"), std::string::npos)
        << "the port tried: " << sText;
    Lines expected = {"Try RU-D Connection Again", "Review/Change device map"};
    if (c.bLoading) expected.push_back("Close cue file");
    expected.push_back("Close JIX");
    EXPECT_EQ(buttons, expected);
    EXPECT_FALSE(guiIsWindow(WZZ));
  }
}

// While the main thread waits for the server, the window system runs: a
// timer of the window layer fires (it posts an event and ends the wait), and
// the event the program's queue got meanwhile is kept for after the wait,
// not handled within it. Without it the timer fires only once a question is
// up, or a backstop ends the wait after a few seconds: either fails.
class SMSWindowsAlive : public SMS {
protected:
  static constexpr int kMarkWindow = 77, kMarkMenu = 5;
  void SetUp() override {
    SMS::SetUp();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
  }
  // fnEnd on the first timer turn, after the event is posted.
  void fireDuringTheWait(std::function<void()> fnEnd) {
    guiRunLater(10, [this, fnEnd] {
      bAskedFirst_ = guiIsGadget(kFirstButton);
      tyGuiEvent ev;
      ev.kind = GUI_EVENT_MENU;
      ev.window = kMarkWindow;
      ev.menu = kMarkMenu;
      guiPostEvent(ev);
      bFired_ = true;
      fnEnd();
    });
  }
  static bool markKept() {
    bool bKept = false;
    tyGuiEvent ev;
    // Only what is queued already is taken: the window system does not run here.
    while (!bKept && guiPendingEvents() > 0 && guiWaitEvent(0, ev) != GUI_EVENT_NONE)
      bKept = ev.kind == GUI_EVENT_MENU && ev.window == kMarkWindow && ev.menu == kMarkMenu;
    return bKept;
  }
  // The backstop of a wait that the window layer's timer should end: fnEnd
  // after a few seconds unless the timer fired first, so that a wait the
  // windows do not run in fails instead of hanging.
  void endTheWaitLater(const std::function<void()>& fnEnd) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!bFired_ && std::chrono::steady_clock::now() < tEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!bFired_) fnEnd();
  }
  std::atomic<bool> bFired_{false}, bAskedFirst_{false};
};

TEST_F(SMSWindowsAlive, WhileAReplyIsAwaited) {
  AudioServer server;
  ASSERT_NO_FATAL_FAILURE(connectTo(server));
  server.fault("silent config");
  fireDuringTheWait([] { gbFast = true; });  // the time-out then passes at once
  std::thread backstop([this] { endTheWaitLater([] { gbFast = true; }); });
  sendSMSCommandProc("config get version", 1, "test", 0);
  backstop.join();
  EXPECT_TRUE(bFired_);
  EXPECT_EQ(grSMS.sReplyText, kSMSTimeoutText);
  EXPECT_TRUE(markKept()) << "the queued event waits for the program";
  server.clearFaults();
}

// Soon after the computer started, a server that does not greet is tried
// again for 20 s before the user is asked; the windows live meanwhile. The
// clock stands until the window system has run during the first try's wait
// (the timer then lets the server greet and the time-out pass), and moves
// only at the waiting thread's readings, so the 20 s cannot run out before
// the next try however busy the machine is.
TEST_F(SMSWindowsAlive, WhileTheServerIsTriedAgainAtStartUp) {
  gbFastForMainOnly = true;
  AudioServer server;
  server.fault("nogreet");
  gnSMSDefaultPort = server.port();
  gqSinceBoot = 30000;
  auto release = std::make_shared<std::atomic<bool>>(false);
  const auto greetAndHurry = [release, &server] {
    if (release->exchange(true)) return;
    server.clearFaults();  // the next try is greeted
    gbFast = true;
  };
  fireDuringTheWait(greetAndHurry);
  std::thread backstop([this, greetAndHurry] { endTheWaitLater(greetAndHurry); });
  // A question asked all the same (the retries ran out) is answered with
  // the device map's review, which ends the start-up's try, and fails the
  // test below.
  const Answer answer(1);
  EXPECT_TRUE(primeAndInitSMS());
  backstop.join();
  gbFast = false;
  EXPECT_TRUE(bFired_) << "the windows ran during the wait";
  EXPECT_FALSE(bAskedFirst_);
  EXPECT_EQ(answer.askedText(), "") << "no question while the server is tried again";
  EXPECT_GE(connectsTo(server), 2) << "the server was tried again";
  EXPECT_TRUE(markKept());
  closeSMSConnection();
}

// A server that accepts but never greets: soon after the computer started
// the program tries again for 20 s before it asks; later it asks at once.
// Trying again from the question reaches a server that greets.
TEST_F(SMS, AServerThatDoesNotGreetIsRetriedOnlyWhileTheComputerStarts) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  // The 20 s are the waiting thread's own: other threads' looks at the
  // clock on a busy machine would use them up during the first try.
  gbFastForMainOnly = true;
  for (int64_t qSinceBoot : {int64_t{180000}, int64_t{30000}}) {
    SCOPED_TRACE(qSinceBoot);
    AudioServer server;
    server.fault("nogreet");
    gnSMSDefaultPort = server.port();
    gqSinceBoot = qSinceBoot;
    int nConnectsAsked = -1;
    const int64_t qStart = gqNow;
    int64_t qAsked = 0;
    const Answer answer([&] {
      nConnectsAsked = connectsTo(server);
      qAsked = gqNow;
      server.clearFaults();
      gbFast = false;
      guiInjectClick(kFirstButton, 5, 5);  // try again
    });
    gbFast = true;
    EXPECT_TRUE(primeAndInitSMS());
    gbFast = false;
    if (qSinceBoot > 120000) {
      EXPECT_EQ(nConnectsAsked, 1);
    } else {
      EXPECT_GT(nConnectsAsked, 1);
      EXPECT_GE(qAsked - qStart, 20000);
    }
    EXPECT_EQ(grSMSInfo.sVersion, "1.0.7");
    closeSMSConnection();
  }
}

// A server that accepted but never greeted, given up on by the user, is not
// kept as the connection: the next probe of the server's interfaces tries it
// again, and once it greets it is set up as at start-up.
TEST_F(SMS, AServerGivenUpOnBeforeItGreetedIsTriedAgainByTheNextProbe) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  gbFastForMainOnly = true;
  AudioServer server(AudioServerSetup{{{"Card One", 2, 8, 48000}}, 8, 8, 64});
  server.fault("nogreet");
  gnSMSDefaultPort = server.port();
  {
    const Answer answer([] { guiInjectClick(kFirstButton + 1, 5, 5); });  // change the device map
    gbFast = true;
    EXPECT_FALSE(primeAndInitSMS());
    gbFast = false;
  }
  EXPECT_TRUE(gbChgDevMapReqd);
  EXPECT_FALSE(smsConnectionIsOpen());
  server.clearFaults();
  gaAudioDriverProbe[JIX_DRV_SMS_ASIO] = tyAudioDriverProbe{};
  EXPECT_EQ(loadArrayPhysicalDevs(JIX_DRV_SMS_ASIO, true), 1);
  EXPECT_EQ(connectsTo(server), 2);
  EXPECT_EQ(grSMSInfo.sVersion, "1.0.7");
}

TEST_F(SMS, TheTrialConnectionNeedsTheGreetingAndLeavesTheMainOneAlone) {
  AudioServer server;
  connectTo(server);
  const int nMain = grSMS.nConnection;
  EXPECT_TRUE(openSMSCheckConnection("127.0.0.1", server.port(), 0));
  EXPECT_EQ(grSMSCheck.nConnection, 0);
  EXPECT_GT(grSMSCheck.qReplyTime, 0);
  EXPECT_FALSE(openSMSCheckConnection("  ", server.port(), 0));
  EXPECT_FALSE(openSMSCheckConnection("127.0.0.1", 0, 0));
  server.fault("nogreet");
  const int64_t qBefore = gqNow;
  gbFast = true;
  EXPECT_FALSE(openSMSCheckConnection("127.0.0.1", server.port(), 0));
  gbFast = false;
  EXPECT_GE(gqNow - qBefore, kSMSResponseTimeOutMs);
  EXPECT_EQ(grSMSCheck.qReplyTime, -1);
  EXPECT_EQ(grSMS.nConnection, nMain);
  sendSMSCommandProc("config get version", 1, "test", 0);
  EXPECT_EQ(grSMS.sReplyKeyword, "version");
}

// The options window's trial runs while a poll that had already begun goes
// on: the network thread files its answers and the poll's replies land in
// the main connection's record meanwhile. The trial reads nothing of that
// record (the sanitizer build reports a race if it does).
TEST_F(SMS, ATrialConnectionDuringAPollLeavesThePollsAnswersAlone) {
  AudioServer server;
  connectTo(server);
  ASSERT_EQ(grSMS.sReplyKeyword, "ok");
  server.fault("inject config");  // a track-time answer in every reply
  std::atomic<bool> bStop{false};
  std::thread poller([&] {
    while (!bStop) sendSMSCommandProc("config get version", 1, "test", 0);
  });
  int nGreeted = 0;
  for (int i = 0; i < 20; ++i) nGreeted += openSMSCheckConnection("127.0.0.1", server.port(), 0) ? 1 : 0;
  bStop = true;
  poller.join();
  EXPECT_EQ(nGreeted, 20);
  EXPECT_EQ(grSMSCheck.nConnection, 0);
  EXPECT_EQ(grSMS.sReplyKeyword, "version");
  EXPECT_EQ(getSMSTrackTimeInMS("p1"), 2500);
}

// While the server's socket is being read (the reader holds the network
// mutex), closing the connection waits for the read to end: the socket is
// not closed under the reader, whose next read could otherwise land on
// whatever file is opened next under the same number.
TEST_F(SMS, TheConnectionIsClosedOnlyBetweenReads) {
  AudioServer server;
  connectTo(server);
  ASSERT_EQ(grSMS.sReplyKeyword, "ok");
  std::unique_lock<std::mutex> reading(gmSMSNetworkMutex);
  std::atomic<bool> bClosed{false};
  std::thread closer([&] {
    closeSMSConnection();
    bClosed = true;
  });
  // The test is the reader now: it files the replies the closer awaits.
  bool bClosedUnderTheReader = false;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::chrono::steady_clock::time_point tSent{};
  while (std::chrono::steady_clock::now() < tEnd && !bClosed) {
    handleSMSInput();
    if (!smsConnectionIsOpen()) {
      bClosedUnderTheReader = true;
      break;
    }
    const Lines sent = server.commands();
    if (tSent == std::chrono::steady_clock::time_point{} && !sent.empty() && sent.back() == "set matrix off")
      tSent = std::chrono::steady_clock::now();
    // Some time for the closer to get past its last reply.
    if (tSent != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - tSent > std::chrono::milliseconds(500))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_NE(tSent, std::chrono::steady_clock::time_point{}) << "the closer said nothing to the server";
  EXPECT_FALSE(bClosedUnderTheReader);
  EXPECT_FALSE(bClosed);
  reading.unlock();
  closer.join();
  EXPECT_FALSE(smsConnectionIsOpen());
  EXPECT_TRUE(eventually([&] { return server.log().find("# disconnect") != std::string::npos; }));
}

// Two server devices of 8 outputs: the second member's outputs start at 8;
// the group, the interface and every set-up command follow; the same
// members again change nothing.
TEST_F(SMS, TheASIOGroupIsBuiltFromTheDevicesTheMapUses) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 44100}, {"Unused", 2, 8, 48000}},
                                      8, 16, 32});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 8);
  addServerDev("Unused", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const int rear = addDev(JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card B", 0, 2);
  const int mono = addDev(JIX_DEVTYPE_AUDIO_OUT, "Mono", "Card B", 1, 1);
  const int mic = addDev(JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card B", 1, 1);
  connectTo(server);
  EXPECT_FALSE(createASIOGroup());
  EXPECT_TRUE(grASIOGroup.bGroupCreated);
  EXPECT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_TRUE(gbSMSServerReady);
  EXPECT_EQ(grSMSInfo.nPlaybacks, 32);
  const Lines sent = server.commands();
  const Lines expected = {
      "config set asiogroup \"JIX ASIOGROUP\" interface \"Card A\" interface \"Card B\"",
      "config set interface \"JIX ASIOGROUP\" inputs 4 outputs 16 samplerate 48000",
      "config get inputs",
      "config get outputs",
      "config get playbacks",
  };
  ASSERT_GE(sent.size(), expected.size());
  EXPECT_EQ(Lines(sent.begin(), sent.begin() + 5), expected);
  const Lines afterTable = from(sent, "config set gaintable xpoint ");
  ASSERT_GE(afterTable.size(), 2u);
  EXPECT_EQ(afterTable[1], "set matrix off");
  EXPECT_EQ(gaDevForChecker[front].sSMSOutputChans, "0-1");
  EXPECT_EQ(gaDevForChecker[rear].sSMSOutputChans, "8-9");
  EXPECT_EQ(gaDevForChecker[mono].sSMSOutputChans, "9");
  EXPECT_EQ(gaDevForChecker[mic].sSMSInputChans, "3");
  EXPECT_TRUE(gaPhysicalDevs[0].bInASIOGroup && gaPhysicalDevs[1].bInASIOGroup);
  EXPECT_FALSE(gaPhysicalDevs[2].bInASIOGroup);
  // Outputs 0, 1, 8, 9: output 9 is shared by Rear and Mono.
  ASSERT_EQ(gnSMSOutputCount, 4);
  EXPECT_EQ(gaSMSOutput[3].nOutputNo, 9);
  EXPECT_EQ(gaSMSOutput[3].nFirstDevPtr, rear);
  EXPECT_EQ(gaSMSOutput[3].nLastDevPtr, mono);

  const size_t nBefore = server.commands().size();
  EXPECT_TRUE(createASIOGroup());
  EXPECT_EQ(server.commands().size(), nBefore);

  // Closing sets the matrix off and takes the group down.
  closeSMSConnection();
  const Lines all = server.commands();
  EXPECT_EQ(Lines(all.begin() + static_cast<long>(nBefore), all.end()),
            (Lines{"set matrix off", "config close interface", "config clear asiogroup \"JIX ASIOGROUP\""}));
  EXPECT_FALSE(gbSMSServerReady);
}

// The production holds the devices of every map; the group is built from
// the map being checked alone, so an interface only another map names is
// neither opened nor counted into the outputs.
// A server that accepts the group and the interface with a bare "OK;" has
// accepted them: the program goes on with the server set up.
TEST_F(SMS, AServerThatSaysABareOKHasAcceptedTheGroupAndTheInterface) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 32});
  addServerDev("Card A", 2, 8);
  addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  connectTo(server);
  server.fault("bare config set");
  createASIOGroup();
  EXPECT_TRUE(grASIOGroup.bGroupCreated);
  EXPECT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_TRUE(gbSMSServerReady);
  // Accepted at the first try: the interface is not asked for twice.
  const Lines sent = server.commands();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& c) { return c.rfind("config set interface ", 0) == 0; }),
            1);
}

// A device check while the faders window holds the master: opening the
// interface again sets the outputs at the operator's master there, not at
// the main window's level.
TEST_F(SMS, ACheckWhileTheFadersWindowHoldsTheMasterKeepsItsLevel) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 32});
  addServerDev("Card A", 2, 8);
  addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  connectTo(server);
  const tyMasterFader masterBefore = grMasterFader;
  const float fProdMasterBefore = grProd.fMasterLevel;
  grProd.fMasterLevel = 1.0f;
  grMasterFader.bFadersMasterActive = true;
  grMasterFader.fFadersMasterLevel = 0.25f;
  grMasterFader.fLastMasterFaderLevel = 0.25f;
  createASIOGroup();
  const tyMasterFader masterAfter = grMasterFader;
  grMasterFader = masterBefore;
  grProd.fMasterLevel = fProdMasterBefore;
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_FLOAT_EQ(masterAfter.fFadersMasterLevel, 0.25f);
  EXPECT_FLOAT_EQ(masterAfter.fLastMasterFaderLevel, 0.25f);
  // The main window's own level is still the one it shows.
  EXPECT_FLOAT_EQ(masterAfter.fMasterFaderLevel, 1.0f);
}

TEST_F(SMS, TheASIOGroupLeavesOutTheInterfacesOfOtherMaps) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 48000}}, 4, 16, 8});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const int rear = addDev(JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card A", 2, 2);
  const int other = addOtherMapDev("Stage", "Card B", 0, 2);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  const Lines sent = from(server.commands(), "config set asiogroup");
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], "config set asiogroup \"JIX ASIOGROUP\" interface \"Card A\"");
  EXPECT_EQ(sent[1], "config set interface \"JIX ASIOGROUP\" inputs 2 outputs 8 samplerate 48000");
  EXPECT_EQ(grASIOGroup.nLastMember, 0);
  EXPECT_TRUE(gaPhysicalDevs[0].bInASIOGroup);
  EXPECT_FALSE(gaPhysicalDevs[1].bInASIOGroup);
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(front)].sSMSOutputChans, "0-1");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(rear)].sSMSOutputChans, "2-3");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(other)].sSMSOutputChans, "");
}

// Undoing device changes rebuilds the group for the map in force, not for
// whichever map the last check looked at.
TEST_F(SMS, TheGroupRestoredAfterDeviceChangesIsTheMapInForce) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 48000}}, 4, 16, 8});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  addOtherMapDev("Stage", "Card B", 0, 2);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  const size_t nBefore = server.commands().size();
  const int nDriverBefore = gnCurrAudioDriver;
  gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
  grDevMapForChecker = gaDevMap[1];  // the other map was checked last
  restoreASIOGroupForDevMap();
  gnCurrAudioDriver = nDriverBefore;
  const Lines all = server.commands();
  EXPECT_EQ(Lines(all.begin() + static_cast<long>(nBefore), all.end()), Lines{}) << "the group stands as it was";
  EXPECT_FALSE(gaPhysicalDevs[1].bInASIOGroup);
  EXPECT_EQ(gaDev[static_cast<size_t>(front)].sSMSOutputChans, "0-1");
}

// An undo of device changes puts the devices in force back while the
// checker still holds the devices it checked for the change: the devices
// redone take the group to the interface the devices put back name.
TEST_F(SMS, RedoneDevicesAfterAnUndoTakeTheGroupBackToTheirInterface) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 48000}}, 4, 16, 8});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card B", 2, 2);  // the change, as checked
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  ASSERT_TRUE(gaPhysicalDevs[1].bInASIOGroup);
  // The undo: the device in force is back on card A, channels 5-6.
  tyDev& f = gaDev[static_cast<size_t>(front)];
  f.sPhysicalDev = "Card A";
  f.nFirst0BasedOutputChan = 4;
  f.nFirst1BasedOutputChan = 5;
  const int nDriverBefore = gnCurrAudioDriver;
  const bool bUseSMSBefore = gbUseSMS;
  gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
  gbUseSMS = true;
  redoPhysicalDevs();
  gnCurrAudioDriver = nDriverBefore;
  gbUseSMS = bUseSMSBefore;
  EXPECT_EQ(grASIOGroup.sMemberList, " interface \"Card A\"");
  EXPECT_TRUE(gaPhysicalDevs[0].bInASIOGroup);
  EXPECT_FALSE(gaPhysicalDevs[1].bInASIOGroup);
  EXPECT_EQ(f.sSMSOutputChans, "4-5");
  EXPECT_EQ(f.nSMSFirstOutputChan, 4);
}

// Rebuilding the group for devices now on another interface stops what
// plays, but leaves the cue list where the operator put it: the next Go is
// still the cue chosen, not the first cue an earlier stop acted on, and
// the poll no longer asks after what was stopped.
TEST_F(SMS, AGroupRebuiltForAnotherInterfaceLeavesTheCueListWhereItStood) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 48000}}, 4, 16, 8});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  // The operator moved the list to cue 3 after a stop of earlier cues had
  // noted cue 1 as the first cue it stopped.
  gnHighlightedCue = 3;
  gnFirstStoppedCuePtr = 1;
  grSMS.sTrackStatusCommand = "get chan p1 track status";  // as a cue played
  const bool bOpenedBefore = gbMainWindowOpened;
  gbMainWindowOpened = true;
  gaDevForChecker[static_cast<size_t>(front)].sPhysicalDev = "Card B";
  createASIOGroup();
  gbMainWindowOpened = bOpenedBefore;
  EXPECT_EQ(grASIOGroup.sMemberList, " interface \"Card B\"");
  EXPECT_EQ(gnHighlightedCue, 3) << "the list stands where it stood";
  EXPECT_EQ(grSMS.sTrackStatusCommand, "") << "nothing stopped is polled";
  gnHighlightedCue = 0;
  gnFirstStoppedCuePtr = -1;
}

// Card A (8 outputs) is probed before card B (16): the sorted order puts B
// first, and the server joins the members in that order, so A's outputs
// start at 16. The output texts, the meters' outputs and the crosspoints
// must all count A's outputs from there.
TEST_F(SMS, AMemberProbedFirstButSortedLaterIsCountedWhereTheServerPutsIt) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 16, 48000}}, 4, 24, 8});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 16);
  sortPhysDevs(JIX_DRV_SMS_ASIO);
  ASSERT_EQ(gaPhysicalDevs[static_cast<size_t>(gaPhysDevSorted[0].nPhysDevPtr)].sDesc, "Card B");
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const int rear = addDev(JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card B", 0, 2);
  for (int d : {front, rear}) gaDev[static_cast<size_t>(d)].nFirst1BasedOutputChan = 1;
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_EQ(from(server.commands(), "config set asiogroup").front(),
            "config set asiogroup \"JIX ASIOGROUP\" interface \"Card B\" interface \"Card A\"");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(front)].sSMSOutputChans, "16-17");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(rear)].sSMSOutputChans, "0-1");
  // The meters: one entry per server output, in map order.
  std::vector<int> aMetered;
  for (int n = 0; n < gnSMSOutputCount; ++n) aMetered.push_back(gaSMSOutput[static_cast<size_t>(n)].nOutputNo);
  EXPECT_EQ(aMetered, (std::vector<int>{16, 17, 0, 1}));
  gaSMSPChan.assign(8, tySMSPChan{});
  gaSMSPChan[2].nOwner = 2;
  gaSMSPChan[2].nPrimary = 2;
  gaSMSPChan[2].nTrack = gaSMSPChan[2].nTracks = 1;
  EXPECT_EQ(buildPXChanList(2, "Front", ""), "px2.16 | px2.17");
  EXPECT_EQ(buildPXChanList(2, "Rear", ""), "px2.0 | px2.1");
}

// The editor's range lists change a device's 1-based first channel only;
// the server's channels (its gains, the test tone, the meters) follow it.
TEST_F(SMS, AChangedOutputOrInputRangeMovesTheServerChannels) {
  AudioServer server(AudioServerSetup{{{"Card A", 4, 8, 48000}}, 8, 16, 8});
  addServerDev("Card A", 4, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const int mic = addDev(JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card A", 0, 1);
  for (std::vector<tyDev>* a : {&gaDevForChecker, &gaDev}) {
    (*a)[static_cast<size_t>(front)].sOutputs = "3-4";
    (*a)[static_cast<size_t>(front)].nFirst1BasedOutputChan = 3;
    (*a)[static_cast<size_t>(mic)].sInputs = "2";
    (*a)[static_cast<size_t>(mic)].nFirst1BasedInputChan = 2;
  }
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(front)].sSMSOutputChans, "2-3");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(mic)].sSMSInputChans, "1");
  std::vector<int> aMetered;
  for (int n = 0; n < gnSMSOutputCount; ++n) aMetered.push_back(gaSMSOutput[static_cast<size_t>(n)].nOutputNo);
  EXPECT_EQ(aMetered, (std::vector<int>{2, 3}));
}

// A range moved on the same interface keeps the group as it stands; the
// meters move with the device, on the outputs it plays on now.
TEST_F(SMS, TheMetersFollowARangeMovedOnTheSameInterface) {
  AudioServer server(AudioServerSetup{{{"Card A", 4, 8, 48000}}, 8, 16, 8});
  addServerDev("Card A", 4, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  const auto metered = [] {
    std::vector<int> a;
    for (int n = 0; n < gnSMSOutputCount; ++n) a.push_back(gaSMSOutput[static_cast<size_t>(n)].nOutputNo);
    return a;
  };
  ASSERT_EQ(metered(), (std::vector<int>{0, 1}));
  for (std::vector<tyDev>* a : {&gaDevForChecker, &gaDev}) {
    (*a)[static_cast<size_t>(front)].sOutputs = "3-4";
    (*a)[static_cast<size_t>(front)].nFirst1BasedOutputChan = 3;
  }
  const size_t nSent = server.commands().size();
  EXPECT_TRUE(createASIOGroup()) << "the group stands";
  EXPECT_EQ(server.commands().size(), nSent) << "nothing is sent to the server";
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(front)].sSMSOutputChans, "2-3");
  EXPECT_EQ(metered(), (std::vector<int>{2, 3}));
  EXPECT_EQ(grSMS.sVUCommand, "get vu o 2-3");
}

// The next map's group is refused by the server, or names no interface it
// lists: no outputs are left to meter, and the poll no longer asks for the
// outputs of the group that closed.
TEST_F(SMS, NoMetersAreLeftOnTheOutputsOfAGroupThatClosedForAMapWithoutOne) {
  AudioServer server(AudioServerSetup{{{"Card A", 4, 8, 48000}}, 8, 16, 8});
  addServerDev("Card A", 4, 8);
  addServerDev("Elsewhere", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  for (const char* sNext : {"Elsewhere", "Card Gone"}) {
    SCOPED_TRACE(sNext);
    for (std::vector<tyDev>* a : {&gaDevForChecker, &gaDev}) (*a)[static_cast<size_t>(front)].sPhysicalDev = "Card A";
    connectTo(server);
    createASIOGroup();
    ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
    buildVUCommandString();
    ASSERT_EQ(gnSMSOutputCount, 2);
    ASSERT_EQ(grSMS.sVUCommand, "get vu o 0-1");
    for (std::vector<tyDev>* a : {&gaDevForChecker, &gaDev}) (*a)[static_cast<size_t>(front)].sPhysicalDev = sNext;
    EXPECT_FALSE(createASIOGroup());
    EXPECT_FALSE(grASIOGroup.bInterfaceOpen);
    EXPECT_EQ(gnSMSOutputCount, 0);
    EXPECT_EQ(grSMS.sVUCommand, "");
    closeSMSConnection();
  }
}

// The audio files' root folder, when one is set, is the set-up's last
// command; the server's answer to it changes nothing. A folder that would
// end the command early is not sent.
TEST_F(SMS, TheAudioFilesFolderEndsTheSetUpWhenOneIsSet) {
  addServerDev("Card A", 2, 8);
  addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const struct {
    const char* sFolder;
    bool bRefused;  // the server answers ERROR
    const char* sLast;  // the set-up's last command
  } kCases[] = {
      {"", false, "set matrix off"},
      {"/srv/show audio", false, "set chan p0 track path \"/srv/show audio\""},
      {"/srv/show audio", true, "set chan p0 track path \"/srv/show audio\""},
      {"/srv/a\"; config close interface", false, "set matrix off"},
      {"/srv/a\rconfig close interface", false, "set matrix off"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.sFolder) + (c.bRefused ? " refused" : ""));
    AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 16});
    if (c.bRefused) server.fault("error set chan p0 track path");
    grASIOGroup = tyASIOGroup{};
    grDriverSettings.sSMSRootFolder = c.sFolder;
    connectTo(server);
    createASIOGroup();
    grDriverSettings.sSMSRootFolder.clear();
    EXPECT_TRUE(grASIOGroup.bInterfaceOpen);
    const Lines sent = server.commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.sLast);
    EXPECT_EQ(from(sent, "set chan p0 track path").size(), std::string(c.sLast).starts_with("set chan p0") ? 1u : 0u);
    closeSMSConnection();
  }
}

// The server refuses a device, or the map names none: no group.
TEST_F(SMS, AGroupTheServerRefusesOrThatHasNoDeviceIsNotCreated) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 16});
  addServerDev("Card A", 2, 8);
  addServerDev("Elsewhere", 2, 8);
  connectTo(server);
  EXPECT_FALSE(createASIOGroup());
  EXPECT_FALSE(grASIOGroup.bGroupCreated);
  EXPECT_EQ(from(server.commands(), "config set asiogroup"), Lines{});
  addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Elsewhere", 0, 2);
  EXPECT_FALSE(createASIOGroup());
  EXPECT_FALSE(grASIOGroup.bGroupCreated);
  EXPECT_EQ(grASIOGroup.sReply, "ERROR 0500 Interface Elsewhere not available;");
  EXPECT_EQ(from(server.commands(), "config set interface"), Lines{});
  // The next map checked names no interface the server lists: no group
  // again, and no reply of its own, so the check neither shows the refusal
  // above nor offers to retry it.
  gaDevForChecker[0].sPhysicalDev = gaDev[0].sPhysicalDev = "Card Gone";
  const size_t nBefore = server.commands().size();
  EXPECT_FALSE(createASIOGroup());
  EXPECT_FALSE(grASIOGroup.bGroupCreated);
  EXPECT_EQ(server.commands().size(), nBefore);
  EXPECT_EQ(grASIOGroup.sReply, "");
}

// A device whose name would end the member list early (a double quote or a
// line break in it) is left out of the group: its name reaches the server
// in no command, and its outputs get no server channels.
TEST_F(SMS, ADeviceWhoseNameCannotBeSentIsNoMember) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 16});
  const std::vector<std::string> aBad{"Card \"B\" interface \"Card A", "Card C\rconfig close interface"};
  addServerDev("Card A", 2, 8);
  for (const std::string& sName : aBad) addServerDev(sName, 2, 8);
  addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const int rear = addDev(JIX_DEVTYPE_AUDIO_OUT, "Rear", aBad[0], 0, 2);
  const int side = addDev(JIX_DEVTYPE_AUDIO_OUT, "Side", aBad[1], 0, 2);
  connectTo(server);
  createASIOGroup();
  EXPECT_TRUE(grASIOGroup.bInterfaceOpen);
  const Lines sent = from(server.commands(), "config set asiogroup");
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2),
            (Lines{"config set asiogroup \"JIX ASIOGROUP\" interface \"Card A\"",
                   "config set interface \"JIX ASIOGROUP\" inputs 2 outputs 8 samplerate 48000"}));
  EXPECT_EQ(server.log().find("Card \"B"), std::string::npos) << server.log();
  EXPECT_EQ(server.log().find("Card C"), std::string::npos) << server.log();
  for (int d : {rear, side}) EXPECT_EQ(gaDevForChecker[static_cast<size_t>(d)].sSMSOutputChans, "") << d;
  EXPECT_FALSE(gaPhysicalDevs[1].bInASIOGroup || gaPhysicalDevs[2].bInASIOGroup);
}

// Card A goes from the server's list mid-session (its devices are then
// ignored for the run) and the group is built again from Card B alone,
// whose outputs now start at 0. Front and Mic, on card A, keep no server
// channels: the ones they had are Rear's now, and the master level sent
// to the server reaches them once, at Rear's gain, not again at Front's
// (silent, and sent after Rear's, it would silence Rear).
TEST_F(SMS, ADeviceWhoseInterfaceLeftTheGroupKeepsNoServerChannels) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}, {"Card B", 2, 8, 48000}}, 8, 16, 16});
  addServerDev("Card A", 2, 8);
  addServerDev("Card B", 2, 8);
  const int front = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
  const int rear = addDev(JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card B", 0, 2);
  const int mic = addDev(JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card A", 0, 1);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  ASSERT_EQ(gaDevForChecker[static_cast<size_t>(front)].sSMSOutputChans, "0-1");
  ASSERT_EQ(gaDevForChecker[static_cast<size_t>(rear)].sSMSOutputChans, "8-9");
  ASSERT_EQ(gaDevForChecker[static_cast<size_t>(mic)].sSMSInputChans, "0");

  gnPhysicalDevCount = gnPhysDevSortedCount = 0;
  addServerDev("Card B", 2, 8);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(rear)].sSMSOutputChans, "0-1");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(front)].sSMSOutputChans, "");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(mic)].sSMSInputChans, "");

  // The check hands its devices to the current map; Front is ignored and
  // silent in the faders window.
  const tyProd prodBefore = grProd;
  const bool bUseBassBefore = gbUseBASS, bUseSMSBefore = gbUseSMS;
  for (int d = 0; d <= gnLastDevForChecker; ++d) {
    tyDev& rLive = gaDev[static_cast<size_t>(d)];
    const int nNext = rLive.nNextDevIndex;  // the map's chain is the live map's own
    rLive = gaDevForChecker[static_cast<size_t>(d)];
    rLive.nNextDevIndex = nNext;
  }
  gaDev[static_cast<size_t>(front)].bIgnoreDevThisRun = true;
  gaDev[static_cast<size_t>(front)].nFaderState = 1;
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Rear";
  grProd.aAudioLogicalDevs[1].sLogicalDev = "Front";
  gbUseBASS = false;
  gbUseSMS = true;
  grMasterFader = tyMasterFader{};
  const size_t nBefore = server.commands().size();
  setAllOutputGains(false);
  const Lines all = server.commands();
  grProd = prodBefore;
  gbUseBASS = bUseBassBefore;
  gbUseSMS = bUseSMSBefore;
  EXPECT_EQ(Lines(all.begin() + static_cast<long>(nBefore), all.end()), Lines{"set chan o0-1 gaindb 0.0"});
}

// An interface limited to 4 outputs folds higher outputs two at a time.
TEST_F(SMS, OutputsBeyondTheInterfaceAreFoldedOntoTheSameSide) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 4, 16});
  addServerDev("Card A", 2, 8);
  const int high = addDev(JIX_DEVTYPE_AUDIO_OUT, "High", "Card A", 6, 2);
  const int mono = addDev(JIX_DEVTYPE_AUDIO_OUT, "Mono", "Card A", 4, 1);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_EQ(grASIOGroup.nGroupOutputs, 4);
  EXPECT_EQ(gaDevForChecker[high].sSMSOutputChans, "2-3");
  EXPECT_EQ(gaDevForChecker[mono].sSMSOutputChans, "2");
  EXPECT_EQ(adjust0BasedOutputChanIfReqd(7, -1), 3);
  EXPECT_EQ(adjust0BasedOutputChanIfReqd(7, JIX_DRV_BASS_DS), 7);
  // No current map: no map's driver, so nothing is folded, whatever driver runs.
  const int nDriverBefore = gnCurrAudioDriver;
  gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
  grProd.nDevMapPtr = -1;
  EXPECT_EQ(adjust0BasedOutputChanIfReqd(7, -1), 7);
  gnCurrAudioDriver = nDriverBefore;
}

// Two interfaces of different sizes in the group. An output past the last
// of the smaller one (a map made with a bigger card) folds back onto that
// interface, as it does with one interface, rather than sounding on the
// next interface's first outputs: its server channels, its crosspoints
// and its meters all say so. A device with more outputs (or inputs) than
// its interface fails the check, however many the group has.
// A map made for a larger card puts a stereo output on outputs 4-5 of a
// four-output card, which the device check lets through by placing it two
// lower. Items, meters, the device's channel text (its test tone and live
// inputs) and the overlap of slots all take it where the check placed it,
// left before right, and none of it reaches the next card.
TEST_F(SMS, AStereoOutputStartingOnAnOddOutputPastItsCardIsMovedDownWhole) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 4, 48000}, {"Card B", 4, 8, 48000}}, 6, 12, 8});
  addServerDev("Card A", 2, 4);
  addServerDev("Card B", 4, 8);
  const int odd = addDev(JIX_DEVTYPE_AUDIO_OUT, "Odd", "Card A", 3, 2);  // outputs 4-5 of four
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(odd)].sSMSOutputChans, "1-2");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(odd)].nSMSFirstOutputChan, 1);
  std::vector<int> aMeters;
  for (int k = 0; k < gnSMSOutputCount; ++k) aMeters.push_back(gaSMSOutput[static_cast<size_t>(k)].nOutputNo);
  EXPECT_EQ(aMeters, (std::vector<int>{1, 2}));
  tySMSPChan& pchan = gaSMSPChan[0];
  pchan.nOwner = 2;
  pchan.nPrimary = 0;
  pchan.nTrack = pchan.nTracks = 1;
  EXPECT_EQ(buildPXChanList(0, "Odd", "All"), "px0.1 px0.2 | ");
}

TEST_F(SMS, AnOutputPastASmallerInterfaceStaysOnThatInterface) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 4, 48000}, {"Card B", 4, 8, 48000}}, 6, 12, 8});
  addServerDev("Card A", 2, 4);
  addServerDev("Card B", 4, 8);
  const int high = addDev(JIX_DEVTYPE_AUDIO_OUT, "High", "Card A", 4, 2);  // outputs 5-6 of four
  const int mono = addDev(JIX_DEVTYPE_AUDIO_OUT, "Mono", "Card A", 5, 1);
  const int rear = addDev(JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card B", 0, 2);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  ASSERT_EQ(grASIOGroup.nGroupOutputs, 12);
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(high)].sSMSOutputChans, "2-3");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(mono)].sSMSOutputChans, "3");
  EXPECT_EQ(gaDevForChecker[static_cast<size_t>(rear)].sSMSOutputChans, "4-5");
  // One meter per output as the devices name them: Mono shares High's second.
  std::vector<int> aMeters;
  for (int k = 0; k < gnSMSOutputCount; ++k) aMeters.push_back(gaSMSOutput[static_cast<size_t>(k)].nOutputNo);
  EXPECT_EQ(aMeters, (std::vector<int>{2, 3, 4, 5}));
  // A playback of one track routed to each device.
  tySMSPChan& pchan = gaSMSPChan[0];
  pchan.nOwner = 2;
  pchan.nPrimary = 0;
  pchan.nTrack = pchan.nTracks = 1;
  EXPECT_EQ(buildPXChanList(0, "High", "All"), "px0.2 px0.3 | ");
  EXPECT_EQ(buildPXChanList(0, "Rear", "All"), "px0.4 px0.5 | ");

  // The check: six outputs on Card A, two inputs on its two.
  tyDev wide = gaDevForChecker[static_cast<size_t>(high)];
  wide.sLogicalDev = "Wide";
  wide.nFirst0BasedOutputChan = 0;
  wide.nFirst1BasedOutputChan = 1;
  wide.nNrOfOutputChans = 6;
  tyDev mic;
  mic.bExists = true;
  mic.nDevType = JIX_DEVTYPE_LIVE_INPUT;
  mic.nDevGrp = 6;
  mic.sLogicalDev = "Mic";
  mic.sPhysicalDev = "Card A";
  mic.nFirst0BasedInputChan = 2;
  mic.nFirst1BasedInputChan = 3;
  mic.nNrOfInputChans = 1;
  for (tyDev* pDev : {&wide, &mic}) {
    pDev->nNextDevIndex = -1;
    gaDevForChecker.back().nNextDevIndex = static_cast<int>(gaDevForChecker.size());
    gaDevForChecker.push_back(*pDev);
  }
  gnLastDevForChecker = static_cast<int>(gaDevForChecker.size()) - 1;
  grDevMapForChecker = gaDevMap[0];
  grDevMapCForChecker = tyDevMap{};
  grProdForChecker = tyProd{};
  for (tyPhysicalDev& d : gaPhysicalDevs) d.bInitialized = true;
  EXPECT_NE(checkDevMapCommon(false), 0);
  std::vector<std::string> aMsgs;
  for (int i = 0; i < grDevMapCheck.nCheckItemCount; ++i)
    aMsgs.push_back(grDevMapCheck.aCheckItem[static_cast<size_t>(i)].sLogicalDev + ": " +
                    grDevMapCheck.aCheckItem[static_cast<size_t>(i)].sMsg);
  EXPECT_EQ(aMsgs, (std::vector<std::string>{
                       "Wide: Insufficient outputs available on 'Card A'. Require at least 6 but only 4 available.",
                       "Mic: Insufficient Inputs available on Card A. Require at least 3 but only 2 available."}));
  for (int d : {high, mono, rear}) EXPECT_EQ(gaDevForChecker[static_cast<size_t>(d)].nDevState, 1) << d;
}

// In a performance mode an item's slots that sound on the same server
// outputs play once: judged where they sound, an output past the smaller
// interface meets that interface's own outputs, not the next interface's.
TEST_F(SMS, AnItemsSlotsOverlapWhereTheySoundOnTheirInterface) {
  AudioServer server(AudioServerSetup{{{"Card A", 2, 4, 48000}, {"Card B", 2, 8, 48000}}, 4, 12, 8});
  addServerDev("Card A", 2, 4);
  addServerDev("Card B", 2, 8);
  const std::vector<std::pair<const char*, const char*>> aDevs = {{"High", "Card A"}, {"Rear", "Card B"}, {"Low", "Card A"}};
  const int aFirsts[] = {4, 0, 2};  // High: outputs 5-6 of four, sounding on 3-4
  tyAud& a = aAud[1];
  a.bExists = a.bAudTypeF = true;
  for (size_t i = 0; i < aDevs.size(); ++i) {
    const int d = addDev(JIX_DEVTYPE_AUDIO_OUT, aDevs[i].first, aDevs[i].second, aFirsts[i], 2);
    gaDev[static_cast<size_t>(d)].nPhysDevPtr = aDevs[i].second == std::string("Card A") ? 0 : 1;
    grProd.aAudioLogicalDevs[i].sLogicalDev = aDevs[i].first;
    grProd.aAudioLogicalDevs[i].nDevType = JIX_DEVTYPE_AUDIO_OUT;
    grProd.aAudioLogicalDevs[i].nNumChans = 2;
    a.sLogicalDev[i] = aDevs[i].first;
    a.fSavedBVLevel[i] = 1.0f;
  }
  a.nFirstDev = 0;
  a.nLastDev = 2;
  gnLastAud = std::max(gnLastAud, 1);
  connectTo(server);
  createASIOGroup();
  ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
  const int nOperModeBefore = gnOperMode;
  const bool bUseSMSBefore = gbUseSMS;
  gnOperMode = 1;
  gbUseSMS = true;
  setIgnoreDevInds(1, false);
  gnOperMode = nOperModeBefore;
  gbUseSMS = bUseSMSBefore;
  EXPECT_FALSE(a.bIgnoreDev[0]);
  EXPECT_FALSE(a.bIgnoreDev[1]) << "Rear, on Card B's first outputs, is no copy of High";
  EXPECT_TRUE(a.bIgnoreDev[2]) << "Low sounds where High does";
}

// The device-map check measures the outputs a map asks for against what the
// server offers, not against the outputs the map in force happens to use:
// a map edited (or another production's map) while the group stands may
// take more of the interface than the map before it.
TEST_F(SMS, TheMapCheckCountsTheOutputsAMapUsesAgainstWhatTheServerOffers) {
  struct Case {
    const char* sName;
    int nServerOutputs;
    std::vector<int> aAddedFirsts;  // 0-based first outputs of stereo devices added to the checked map
    bool bFits;
    std::vector<int> aStates;  // of the checked map's devices, Front first
  } cases[] = {
      {"two more outputs of eight offered", 8, {2}, true, {1, 1}},
      {"three more outputs of eight offered", 8, {2, 4, 6}, true, {1, 1, 1, 1}},
      {"one pair past the four offered", 4, {2, 4}, false, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sName);
    closeSMSConnection();
    grASIOGroup = tyASIOGroup{};
    grSMSInfo = tySMSInfo{};
    gnPhysicalDevCount = gnPhysDevSortedCount = 0;
    gaDevForChecker.clear();
    gaDev.clear();
    gaDevMap.clear();
    gnLastDevForChecker = gnLastDev = gnLastDevMap = -1;
    AudioServer server(AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, c.nServerOutputs, 16});
    addServerDev("Card A", 2, 8);
    // The map in force uses one pair; the group is built for it.
    addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
    connectTo(server);
    createASIOGroup();
    ASSERT_TRUE(grASIOGroup.bInterfaceOpen);
    ASSERT_EQ(gnSMSOutputCount, 2);
    // The checked map holds more outputs on the same interface.
    for (size_t i = 0; i < c.aAddedFirsts.size(); ++i) {
      tyDev d = gaDevForChecker[0];
      d.sLogicalDev = "Out" + std::to_string(i);
      d.nFirst0BasedOutputChan = c.aAddedFirsts[i];
      d.nFirst1BasedOutputChan = c.aAddedFirsts[i] + 1;
      d.nNextDevIndex = -1;
      gaDevForChecker.back().nNextDevIndex = static_cast<int>(gaDevForChecker.size());
      gaDevForChecker.push_back(d);
      gnLastDevForChecker = static_cast<int>(gaDevForChecker.size()) - 1;
    }
    grDevMapForChecker = gaDevMap[0];
    EXPECT_TRUE(createASIOGroup()) << "the group stands: one interface as before";
    for (tyDev& d : gaDevForChecker) d.nDevState = 1;
    EXPECT_EQ(checkDevMapForCheckerSMSOutputsUsed(), c.bFits);
    std::vector<int> aStates;
    for (const tyDev& d : gaDevForChecker) aStates.push_back(d.nDevState);
    EXPECT_EQ(aStates, c.aStates);
  }
}

TEST_F(SMS, ResetAndLiveInputEQSendTheirCommands) {
  AudioServer server;
  connectTo(server);
  gbSMSServerReady = true;
  grSMSInfo.nOutputsInUse = 16;
  resetSMS();
  tyDev d;
  d.bExists = true;
  d.sSMSInputChans = " 2 ";
  d.bInputEQOn = true;
  d.bInputLowCutSelected = true;
  d.nInputLowCutFreq = 80;
  d.aInputEQBand[0] = {true, "-3.0", 1000, 2.0f};
  gaDev = {d, d, d};
  gaDev[1].aInputEQBand[0].bEQBandSelected = gaDev[1].bInputLowCutSelected = false;  // on, but nothing chosen
  gaDev[2].bInputEQOn = false;
  adjustLiveEQ(0, false);
  adjustLiveEQ(1, false);
  adjustLiveEQ(1, true);
  adjustLiveEQ(2, false);
  adjustLiveEQ(2, true);
  adjustLiveEQ(-1, true);
  EXPECT_EQ(server.commands(),
            (Lines{"set matrix off", "set chan out 0-15 gain 1",
                   "set chan i2 eq on bands 2 eq band 1 on shape hp12 freq 80 gaindb -100 eq band 2 on shape bp freq "
                   "1000 gaindb -3.0 bw 0.500",  // the log cuts at "; ", before "Q=2.0"
                   "set chan i2 eq off ", "set chan i2 eq off"}));
  EXPECT_NE(server.log().find(" bw 0.500; Q=2.0; adjustLiveEQ\n"), std::string::npos) << server.log();
  EXPECT_NE(server.log().find("set chan i2 eq off ; (b); adjustLiveEQ\n"), std::string::npos) << server.log();
}

// Channels started again on the server while keeping their place send the
// set and play of the item themselves; a first start sends nothing here (the
// play of the item has sent or collected its commands).
TEST_F(SMS, StartingChannelsSendsSetAndPlayOnlyWhenKeepingThePlace) {
  AudioServer server;
  connectTo(server);
  gbSMSServerReady = true;
  playOnTheServerOnly();
  struct tyCase {
    int bKeepPos;
    std::string sSync, sPlay;
    Lines expected;
    bool bPlaying;
  };
  const std::vector<tyCase> cases{
      {0, " p1 p2 ", " p1 ", {}, false},
      {1, " p1 p2 ", " p1 ", {"set p1 p2", "play p1"}, true},
      {1, "  ", " p3 ", {"play p3"}, true},
      {1, "p4", "", {"set p4"}, false},
  };
  for (const tyCase& k : cases) {
    tyAud& a = aAud[1];
    a = tyAud{};
    a.nFileFormat = 1;
    a.nFirstDev = a.nLastDev = 0;
    a.sSyncPChanList = k.sSync;
    a.sPChanList = k.sPlay;
    a.bPlayFromPos = a.bChannelsStopped = true;
    const size_t nBefore = server.commands().size();
    playAudChannels(1, 0, -1, k.bKeepPos);
    const Lines all = server.commands();
    EXPECT_EQ(Lines(all.begin() + static_cast<long>(nBefore), all.end()), k.expected) << k.bKeepPos << k.sSync;
    EXPECT_EQ(a.bSMSPlaying, k.bPlaying) << k.sPlay;
    EXPECT_FALSE(a.bPlayFromPos);
    EXPECT_FALSE(a.bChannelsStopped);
  }
}

// A standard fade-in started again on the server runs on the server's
// fader-law table; the exact gains go with the control thread's end of the
// fade-in, or the item stays at the table's nearest step.
TEST_F(SMS, AFadeInOnTheGainTableEndsOnTheExactGains) {
  AudioServer server;
  connectTo(server);
  gbSMSServerReady = true;
  playOnTheServerOnly();
  gnLastAud = std::max(gnLastAud, 1);
  tyAud& a = aAud[1];
  a = tyAud{};
  a.nFileFormat = 1;
  a.bAudTypeF = true;
  a.nFirstDev = a.nLastDev = 0;
  a.sPXChanLeft[0] = "x0.0";
  a.sPXChanRight[0] = "x0.1";
  a.fBVLevel[0] = 0.3f;
  a.nFadeInType = JIX_FADE_STD;
  a.nCurrFadeInTime = 2000;
  a.nAudState = JIX_CUE_STATE_FADING_IN;
  fadeInOneAud(1);
  const size_t nBefore = server.commands().size();
  ASSERT_GT(nBefore, 0u);
  EXPECT_NE(server.commands().back().find("gainmidi"), std::string::npos) << server.log();
  sendFollowUpGains(a);
  const Lines all = server.commands();
  ASSERT_EQ(all.size(), nBefore + 1) << server.log();
  EXPECT_EQ(all.back().rfind("set chan x0.0 x0.1 gain", 0), 0u) << all.back();
  EXPECT_NE(all.back().find("fadetime 0.5"), std::string::npos) << all.back();
}

// The poll asks for what plays and files the answers; the getters read one
// channel out of them, on the server's own clock.
TEST_F(SMS, ThePollReadsStatusTimesAndGainsOfWhatPlays) {
  AudioServer server;
  connectTo(server);
  grASIOGroup.bInterfaceOpen = true;
  for (int k : {1, 2, 3}) {
    aAud[k].bExists = true;
    aAud[k].bAudTypeForP = true;
    aAud[k].nAudState = JIX_CUE_STATE_PLAYING;
  }
  gnLastAud = 3;
  aAud[1].sPrimaryPChan = "p3";
  aAud[1].sPXChanList = "px3.0 px3.1";
  aAud[2].sPrimaryPChan = "p7";
  aAud[2].sPXChanList = "px7.2";
  aAud[2].sPrimaryPChan2 = "p30";
  aAud[3].sPrimaryPChan = "p9";
  aAud[3].nAudState = JIX_CUE_STATE_READY;  // not playing: not asked for
  buildGetSMSCurrInfoCommandStrings();
  EXPECT_EQ(grSMS.sTrackStatusCommand, "get chan p3 p7 p30 track status");
  EXPECT_EQ(grSMS.sTrackTimeCommand, "get chan p3 p7 p30 track time");
  EXPECT_EQ(grSMS.sGainCommand, "get chan px3.0 px3.1 px7.2 gaindb");

  sendSMSCommandProc("set chan px3.0 gain 0.5", 1, "test", 0);
  sendSMSCommandProc("play p3 p30", 1, "test", 0);
  server.advance(2500);
  EXPECT_FALSE(getSMSCurrInfo(false));
  ASSERT_TRUE(eventually([] { return !getSMSGainString("px7.2").empty(); }));
  EXPECT_EQ(getSMSTrackStatus("p3"), "play");
  EXPECT_EQ(getSMSTrackStatus("p7"), "stop");
  EXPECT_EQ(extractSMSChanItem(smsTrackStatusReply(), "p7"), "STOP");
  EXPECT_EQ(getSMSTrackTimeInMS("p3"), 2500);
  EXPECT_EQ(getSMSTrackTimeInMS("p30"), 2500);
  EXPECT_EQ(getSMSTrackTimeInMS("p7"), 0);
  EXPECT_EQ(getSMSTrackTimeInMS("p4"), 0);  // not in the answer
  EXPECT_NEAR(getSMSGain("px3.0"), 0.5f, 0.01f);
  EXPECT_EQ(getSMSGainString("px3.0"), "-6.0");
  EXPECT_FLOAT_EQ(getSMSGain("px9.9"), -1.0f);
  EXPECT_FLOAT_EQ(getSMSGain(" "), 0.0f);
  EXPECT_EQ(getSMSTrackStartTime("p3"), "0");

  // A released playback is no longer found in the old answers; playback 30 is.
  clearPChanResponses(3);
  EXPECT_EQ(getSMSTrackStatus("p3"), "");
  EXPECT_EQ(getSMSTrackTimeInMS("p30"), 2500);
  EXPECT_FLOAT_EQ(getSMSGain("px3.0"), -1.0f);
  EXPECT_NEAR(getSMSGain("px7.2"), 0.0f, 0.001f);

  // Busy or not set up: the poll sends nothing.
  const size_t nSent = server.commands().size();
  ++gnSMSBusyCount;
  EXPECT_TRUE(getSMSCurrInfo(true));
  --gnSMSBusyCount;
  grASIOGroup.bInterfaceOpen = false;
  EXPECT_TRUE(getSMSCurrInfo(true));
  EXPECT_EQ(server.commands().size(), nSent);
}

// The answers list the channels in the order they were asked for: a
// channel whose name begins another's (p3 and p30 or p13, px3.1 and px3.10
// or a placeholder px3.1000) is read from its own item, wherever it stands.
TEST_F(SMS, EachChannelIsReadFromItsOwnItemOfTheAnswer) {
  struct Case {
    const char* sStatus;
    const char* sTimes;
    const char* sGains;
  };
  const Case cases[] = {
      {"TrackStatus P30=play P13=play P3=stop;", "TrackTime P30=9.5 P13=7 P3=2.5;",
       "GaindB PX3.10=-20.0 PX3.1000=-160 PX13.1=-10.0 PX3.1=-6.0;"},
      {"TrackStatus P3=stop P30=play P13=play;", "TrackTime P3=2.5 P30=9.5 P13=7;",
       "GaindB PX3.1=-6.0 PX3.10=-20.0 PX3.1000=-160 PX13.1=-10.0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sStatus);
    grSMS.sTrackStatusReply = c.sStatus;
    grSMS.sTrackTimeReply = c.sTimes;
    grSMS.sGainReply = c.sGains;
    EXPECT_EQ(getSMSTrackStatus("p3"), "stop");
    EXPECT_EQ(getSMSTrackStatus("p30"), "play");
    EXPECT_EQ(extractSMSChanItem(smsTrackStatusReply(), "p3"), "stop");
    EXPECT_EQ(getSMSTrackTimeInMS("p3"), 2500);
    EXPECT_EQ(getSMSTrackTimeInMS("p13"), 7000);
    EXPECT_EQ(getSMSGainString("px3.1"), "-6.0");
    EXPECT_EQ(getSMSGainString("px3.10"), "-20.0");
    EXPECT_EQ(getSMSGainString("px13.1"), "-10.0");
    EXPECT_FLOAT_EQ(getSMSGain("px3.100"), -1.0f);  // not in the answer
  }
  clearAllResponses();
}

TEST_F(SMS, TheMeterCommandPagesTheServerOutputsInRuns) {
  AudioServer server;
  connectTo(server);
  grASIOGroup.bInterfaceOpen = true;
  // 40 outputs 0..39 with 20 missing: page -1 (the last) shows 32 meters,
  // entries 7 to 38.
  gaSMSOutput.clear();
  for (int o = 0; o < 41; ++o)
    if (o != 20) gaSMSOutput.push_back({o, -1, -1});
  gnSMSOutputCount = static_cast<int>(gaSMSOutput.size());
  gnSMSVUFirstOutput = -1;
  buildVUCommandString();
  EXPECT_EQ(grSMS.sVUCommand, "get vu o 8-19 21-40");
  EXPECT_EQ(grSMSVU.nFirstShown, 8);
  EXPECT_EQ(grSMSVU.nLastShown, 39);
  gnSMSVUFirstOutput = 0;
  buildVUCommandString();
  EXPECT_EQ(grSMS.sVUCommand, "get vu o 0-19 21-32");
  const int nVisMode = gnVisMode;
  gnVisMode = JIX_VIS_LEVELS;
  EXPECT_FALSE(getSMSCurrInfo(true));
  gnVisMode = nVisMode;
  ASSERT_TRUE(eventually([] { return !smsVUReply().empty(); }));
  EXPECT_EQ(smsVUReply().rfind("VU O0=-160.0 ", 0), 0u) << smsVUReply();
  EXPECT_NE(smsVUReply().back(), ';');
  gaSMSOutput.clear();
  gnSMSOutputCount = 0;
  buildVUCommandString();
  EXPECT_EQ(grSMS.sVUCommand, "");
  gnSMSVUFirstOutput = 0;
}

// What the tests of the device editor's test tone and live test change
// beyond the fixture's own records, put back as each ends.
struct EditorTestsState {
  const tyProd prod = grProd;
  const bool bUseBass = gbUseBASS, bUseSMS = gbUseSMS, bMixer = gbUseBASSMixer;
  const int nThread = gnThreadNo, nVisMode = gnVisMode;
  ~EditorTestsState() {
    grProd = prod;
    grProdForDevChgs = grProd;
    gbUseBASS = bUseBass;
    gbUseSMS = bUseSMS;
    gbUseBASSMixer = bMixer;
    gnThreadNo = nThread;
    gnVisMode = nVisMode;
    gbVURunning = false;
    grASIOGroup.bInterfaceOpen = false;
  }
};

class SMSEditorTests : public SMS {
protected:
  // Front (server outputs 1-2) and Mic (server inputs 3-4) of Card A in the
  // device editor's copies, the production's first output and live input;
  // the server the engine, connected.
  void editFrontAndMic(const AudioServer& server, int& rFront, int& rMic) {
    addServerDev("Card A", 4, 8);
    gaPhysicalDevs[0].bInitialized = true;
    rFront = addDev(JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 0, 2);
    rMic = addDev(JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card A", 2, 2);
    for (const int d : {rFront, rMic}) gaDev[static_cast<size_t>(d)].nPhysDevPtr = 0;
    gaDev[static_cast<size_t>(rFront)].nSMSFirstOutputChan = 1;
    gaDev[static_cast<size_t>(rFront)].sSMSOutputChans = "1-2";
    gaDev[static_cast<size_t>(rMic)].nSMSFirstInputChan = 3;
    grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
    grProd.aAudioLogicalDevs[0].sDfltDBLevel = "-3.0";
    grProd.aLiveInputLogicalDevs[0].sLogicalDev = "Mic";
    grProd.sTestDBLevel = "-6.0";
    grProdForDevChgs = grProd;
    loadDevMapsForDevChgs(false);
    gbUseBASS = gbUseBASSMixer = false;
    gbUseSMS = true;
    connectTo(server);
    gbSMSServerReady = true;
  }
};

// The device editor's test tone and live test on the server: each names the
// edited devices' server channels; a stop sends its commands once; a device
// whose physical device is not here (ignored for this run) gets nothing.
TEST_F(SMSEditorTests, TheTestToneAndTheLiveTestRouteTheEditedDevicesServerChannels) {
  const EditorTestsState kept;
  AudioServer server;
  int front = -1, mic = -1;
  editFrontAndMic(server, front, mic);
  size_t nSeen = server.commands().size();
  auto sentSince = [&] {
    const Lines all = server.commands();
    const Lines sent(all.begin() + static_cast<long>(nSeen), all.end());
    nSeen = all.size();
    return sent;
  };

  EXPECT_EQ(playTestTone(0, 0.5f), 1);
  EXPECT_EQ(sentSince(), (Lines{"set gen 1000 shape sine freq 440", "set chan i1000 mute off gain 1",
                                "set chan x1000.1-2 gaindb -6.0 fadetime 0.2"}));
  EXPECT_TRUE(grTestTone.bPlaying);
  stopTestTone();
  EXPECT_EQ(sentSince(), (Lines{"set chan i1000 mute on", "set chan x1000.1-2 gain 0"}));
  stopTestTone();
  EXPECT_EQ(sentSince(), Lines{});

  EXPECT_EQ(doLiveTest(0, 0), 1);
  EXPECT_EQ(sentSince(), Lines{"set chan x3.1 x3.2 x4.1 x4.2 gaindb -3.0 fadetime 0.2"});
  EXPECT_TRUE(gbLiveTestRunning);
  stopLiveTest();
  EXPECT_EQ(sentSince(), Lines{"set chan x3.1 x3.2 x4.1 x4.2 gain 0 fadetime 0.2"});
  EXPECT_NE(server.log().find("fadetime 0.2; doLiveTest(Mic, Front)\n"), std::string::npos) << server.log();
  EXPECT_NE(server.log().find("fadetime 0.2; stopLiveTest(Mic, Front)\n"), std::string::npos) << server.log();
  EXPECT_FALSE(gbLiveTestRunning);

  for (const int d : {front, mic}) {
    SCOPED_TRACE(d == front ? "the output not here" : "the input not here");
    gaDevForDevChgs[static_cast<size_t>(d)].nPhysDevPtr = -1;
    playTestTone(0, 0.5f);
    stopTestTone();
    EXPECT_EQ(doLiveTest(0, 0), 0);
    stopLiveTest();
    EXPECT_EQ(sentSince(), (d == front ? Lines{} : Lines{"set gen 1000 shape sine freq 440",
                                                           "set chan i1000 mute off gain 1",
                                                           "set chan x1000.1-2 gaindb -6.0 fadetime 0.2",
                                                           "set chan i1000 mute on", "set chan x1000.1-2 gain 0"}));
    gaDevForDevChgs[static_cast<size_t>(d)].nPhysDevPtr = 0;
  }
}

// The live-input test's meter in the device editor is read from the server
// with the main window's meters off too, and they rest again once it ends.
TEST_F(SMSEditorTests, TheLiveTestIsMeteredWithTheMainMetersOff) {
  const EditorTestsState kept;
  AudioServer server;
  int front = -1, mic = -1;
  editFrontAndMic(server, front, mic);
  gnThreadNo = JIX_THREAD_MAIN;  // the meters are started on the main thread
  grASIOGroup.bInterfaceOpen = true;
  for (const int nVisMode : {JIX_VIS_NONE, JIX_VIS_LEVELS}) {
    SCOPED_TRACE(nVisMode == JIX_VIS_NONE ? "meters off" : "meters on");
    gnVisMode = nVisMode;
    startVUDisplayIfReqd(false);
    ASSERT_EQ(gbVURunning.load(), nVisMode != JIX_VIS_NONE);
    ASSERT_EQ(doLiveTest(0, 0), 1);
    EXPECT_TRUE(gbVURunning);
    EXPECT_EQ(grSMS.sVUCommand, "get vu i 3");
    const auto polls = [&server] {
      const std::string sLog = server.log();
      int n = 0;
      for (size_t k = sLog.find("get vu i 3"); k != std::string::npos; k = sLog.find("get vu i 3", k + 1)) ++n;
      return n;
    };
    const int nPollsBefore = polls();
    EXPECT_FALSE(getSMSCurrInfo(true));
    EXPECT_TRUE(eventually([&] { return polls() > nPollsBefore; })) << server.log();
    stopLiveTest();
    EXPECT_EQ(gbVURunning.load(), nVisMode != JIX_VIS_NONE);
  }
}

TEST_F(SMS, NumberFormatsOfServerCommands) {
  for (const auto& [nMs, s] : std::vector<std::pair<int, std::string>>{
           {2500, "2.5"}, {2000, "2"}, {10010, "10.01"}, {0, "0"}, {100, "0.1"}, {-1500, "-1.5"}, {1, "0.001"}})
    EXPECT_EQ(makeSMSTimeString(nMs), s) << nMs;
  for (const auto& [f, s] : std::vector<std::pair<float, std::string>>{{0.5f, "0.5"}, {1.0f, "1"}, {0.0f, "0"},
                                                                       {0.12345f, "0.123"}})
    EXPECT_EQ(makeSMSGainString(f), s) << f;
  const Lines types = {"", "", "lin", "log", "lin", "log", "exp", ""};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(makeSMSFadeType(t), types[static_cast<size_t>(t)]) << t;
  EXPECT_EQ(makeSMSGainMIDIString(1.0f), "127");
  EXPECT_EQ(makeSMSGainMIDIString(0.0f), "0");
  EXPECT_EQ(makeSMSGainDBString(0.0f), "-160");
  EXPECT_EQ(makeSMSGainDBString(1.0f), "0.0");
}

}  // namespace

namespace {

// A file's tracks on free playbacks: one track command each with the item's
// positions, then the claimed playbacks' crosspoints silenced; a loop with a
// cross-fade takes a second set.
class SMSPlaybacks : public SMS {
protected:
  void SetUp() override {
    SMS::SetUp();
    gaSMSPChan.assign(6, tySMSPChan{});
    grASIOGroup.nGroupOutputs = 8;
    gnLastAud = 2;
    for (int k : {1, 2}) {
      tyAud& a = aAud[k];
      a.sAudLabel = k == 1 ? "Q1" : "Q2";
      a.nFileDuration = 30000;
      a.nAbsEndAt = 30000;
    }
  }
};

TEST_F(SMSPlaybacks, TracksAreLoadedWithTheItemsPositions) {
  AudioServer server;
  connectTo(server);
  const size_t nGreeted = server.commands().size();
  // Playback 0 is taken already: the mono item gets playback 1.
  gaSMSPChan[0].nOwner = 2;
  tyAud& mono = aAud[1];
  mono.nFileChannels = 1;
  mono.nAbsStartAt = 2500;
  mono.nAbsEndAt = 20000;
  EXPECT_EQ(assignFileTracksToPlaybacks(1, "/media/a b.wav", 1, 2), 1 - 65536);
  EXPECT_EQ(mono.nPChansReqd, 1);
  EXPECT_EQ(mono.nPChansAssigned, 1);
  EXPECT_EQ(gaSMSPChan[1].nItem, 1);
  EXPECT_EQ(gaSMSPChan[1].sSetList, "p1");
  // A stereo item looping with a cross-fade from 10 s: sets p2 p3 and p4 p5;
  // an end at the file's end is no stop.
  tyAud& loop = aAud[2];
  loop.nFileChannels = 2;
  loop.bContainsLoop = true;
  loop.nLoopXFadeTime = 500;
  loop.nAbsLoopStart = 10000;
  loop.nAbsLoopEnd = 30000;
  EXPECT_EQ(assignFileTracksToPlaybacks(2, "/media/s.wav", 2, 2), 2 + 4 * 65536);
  EXPECT_EQ(loop.nPChansReqd, 4);
  EXPECT_EQ(gaSMSPChan[2].sSetList, "p2 p3");
  EXPECT_EQ(gaSMSPChan[4].sSetList, "p4 p5");
  EXPECT_EQ(gaSMSPChan[5].nPrimary, 4);
  EXPECT_EQ(gaSMSPChan[5].nTrack, 2);
  // No playback left: nothing claimed and nothing sent.
  const size_t nBefore = server.commands().size();
  EXPECT_EQ(assignFileTracksToPlaybacks(-1, "/media/p.wav", 1, 1), -1);
  EXPECT_EQ(server.commands().size(), nBefore);
  const Lines sent = server.commands();
  EXPECT_EQ(Lines(sent.begin() + static_cast<long>(nGreeted), sent.end()),
            (Lines{"set chan p1 track file \"/media/a b.wav\" track 1 start time 2.5 stop time 20 gain 1",
                   "set chan px1.0-7 gain 0",
                   "set chan p2 track file \"/media/s.wav\" track 1 gain 1",
                   "set chan p3 track file \"/media/s.wav\" track 2 gain 1",
                   "set chan p4 track file \"/media/s.wav\" track 1 start time 10 gain 1",
                   "set chan p5 track file \"/media/s.wav\" track 2 start time 10 gain 1",
                   "set chan px2.0-7 px3.0-7 px4.0-7 px5.0-7 gain 0"}));
  EXPECT_NE(server.log().find("gain 0; assignFileTracksToPlaybacks"), std::string::npos) << server.log();
}

TEST_F(SMSPlaybacks, ARefusedTrackIsTheItemsError) {
  AudioServer server;
  connectTo(server);
  server.fault("error set chan p1 ");
  aAud[1].nFileChannels = 2;
  EXPECT_EQ(assignFileTracksToPlaybacks(1, "/media/s.wav", 2, 2), -2);
  EXPECT_EQ(aAud[1].sErrorMsg, "ERROR 0900 Refused by the test;\r");
  EXPECT_EQ(from(server.commands(), "set chan px"), Lines{});
  // The item keeps none of the playbacks it was given, so none stays taken:
  // opened again and again it does not use up the six, and the next file
  // gets the first one.
  for (int nTry = 0; nTry < 3; nTry++) {
    SCOPED_TRACE(nTry);
    EXPECT_EQ(assignFileTracksToPlaybacks(1, "/media/s.wav", 2, 2), -2);
    EXPECT_EQ(aAud[1].nPChansAssigned, 0);
    for (const tySMSPChan& p : gaSMSPChan) {
      EXPECT_EQ(p.nOwner, 0);
      EXPECT_EQ(p.nPrimary, -1);
    }
  }
  aAud[2].nFileChannels = 1;
  EXPECT_EQ(assignFileTracksToPlaybacks(2, "/media/m.wav", 1, 2) & 0xFFFF, 0);
  EXPECT_EQ(aAud[2].nPChansAssigned, 1);
}

// Freeing stops the set only while it plays and hides its old answers;
// clearing stops every claimed playback.
TEST_F(SMSPlaybacks, FreeingAndClearingReleaseThePlaybacks) {
  AudioServer server;
  connectTo(server);
  grASIOGroup.bInterfaceOpen = true;
  aAud[1].nFileChannels = 2;
  ASSERT_EQ(assignFileTracksToPlaybacks(1, "/media/s.wav", 2, 2) & 0xFFFF, 0);
  ASSERT_EQ(assignFileTracksToPlaybacks(-1, "/media/p.wav", 1, 1), 2);
  grPreview.sPreviewPChan = "p2";
  EXPECT_EQ(freeFilePlaybacks(-1), 0);
  sendSMSCommandProc("play p0 p1", 1, "test", 0);
  aAud[1].nAudState = JIX_CUE_STATE_PLAYING;
  aAud[1].bExists = aAud[1].bAudTypeForP = true;
  aAud[1].sPrimaryPChan = "p0";
  buildGetSMSCurrInfoCommandStrings();
  getSMSCurrInfo(false);
  ASSERT_TRUE(eventually([] { return getSMSTrackStatus("p0") == "play"; }));
  // The poll's questions are not waited for: the server logs the last of
  // them in its own time, which must be before the count is taken.
  const std::string sLastPoll = grSMS.sGainCommand.empty() ? grSMS.sTrackTimeCommand : grSMS.sGainCommand;
  ASSERT_FALSE(sLastPoll.empty());
  ASSERT_TRUE(server.waitForLog(sLastPoll));
  const size_t nBefore = server.commands().size();
  freeFilePlaybacks(0);
  freeFilePlaybacks(0);  // already free: nothing
  EXPECT_EQ(aAud[1].nPChansAssigned, 0);
  EXPECT_EQ(gaSMSPChan[1].nOwner, 0);
  EXPECT_EQ(gaSMSPChan[1].nPrimary, -1);
  EXPECT_EQ(getSMSTrackStatus("p0"), "");
  freePreviewPlaybacks();  // not playing: no stop
  EXPECT_EQ(grPreview.sPreviewPChan, "");
  EXPECT_EQ(gaSMSPChan[2].nOwner, 0);
  ASSERT_EQ(assignFileTracksToPlaybacks(-1, "/media/p.wav", 1, 1), 0);
  gaSMSPChan[4].nOwner = 2;
  clearPlaybacks();
  for (const tySMSPChan& p : gaSMSPChan) EXPECT_EQ(p.nOwner, 0);
  const Lines sent = server.commands();
  EXPECT_EQ(Lines(sent.begin() + static_cast<long>(nBefore), sent.end()),
            (Lines{"stop p0 p1", "set chan p0 track file \"/media/p.wav\" track 1 gain 1", "set chan px0.0-7 gain 0",
                   "stop p0", "stop p4"}));
}

}  // namespace

namespace {

// The crosspoints of a playback set to an output device's server outputs.
class SMSCrosspoints : public SMS {
protected:
  void SetUp() override {
    SMS::SetUp();
    addServerDev("Card A", 2, 8);
    gaPhysicalDevs[0].nASIOGroupFirstOutput = 0;
    grASIOGroup.nGroupOutputs = 8;
    gaSMSPChan.assign(12, tySMSPChan{});
  }
  // A set of nTracks playbacks from nFirst on.
  void claimSet(int nFirst, int nTracks) {
    for (int t = 1; t <= nTracks; ++t) {
      tySMSPChan& p = gaSMSPChan[static_cast<size_t>(nFirst + t - 1)];
      p.nOwner = 2;
      p.nPrimary = nFirst;
      p.nTrack = t;
      p.nTracks = nTracks;
      p.nItem = 1;
      p.sTrackCommand = " track file \"/media/s.wav\" track " + std::to_string(t) + " gain 1";
    }
    gaSMSPChan[static_cast<size_t>(nFirst)].sSetList = "p" + std::to_string(nFirst);
  }
  void outputDev(const std::string& sName, int nFirst1Based, int nCount, bool bNoSound = false) {
    const int d = addDev(JIX_DEVTYPE_AUDIO_OUT, sName, "Card A", nFirst1Based - 1, nCount);
    gaDev[static_cast<size_t>(d)].nFirst1BasedOutputChan = nFirst1Based;
    gaDev[static_cast<size_t>(d)].bNoSoundDev = bNoSound;
  }
};

TEST_F(SMSCrosspoints, ListsFollowTheTracksSettingAndTheDevicesOutputs) {
  outputDev("Stereo", 1, 2);
  outputDev("Mono", 3, 1);
  outputDev("High", 8, 2);  // server outputs 7 and 8
  outputDev("Silent", 1, 2, true);
  struct Case {
    int nTracks;
    std::string sDev, sSetting, sExpected;
  };
  const std::vector<Case> cases = {
      {1, "Stereo", "", "px3.0 | px3.1"},
      {2, "Stereo", "Dflt", "px3.0 | px4.1"},
      {4, "Stereo", "Dflt", "px3.0 px5.0 | px4.1 px6.1"},
      {2, "Stereo", "All", "px3.0 px3.1 px4.0 px4.1 | "},
      {2, "Stereo", "2", "px4.0 px4.1 | "},
      {1, "Stereo", "2", " | "},
      {2, "Mono", "Dflt", "px3.2 px4.2 | "},
      {1, "Silent", "Dflt", "px3.1000 | "},
      {1, "Nowhere", "Dflt", ""},
      {1, "Stereo", "Left", " | "},
  };
  for (const Case& c : cases) {
    gaSMSPChan.assign(12, tySMSPChan{});
    claimSet(3, c.nTracks);
    EXPECT_EQ(buildPXChanList(3, c.sDev, c.sSetting), c.sExpected) << c.nTracks << " " << c.sDev << " " << c.sSetting;
  }
  EXPECT_EQ(buildPXChanList(-1, "Stereo", ""), "");
  // An interface of 4 outputs: 7 and 8 fold down two at a time, to 3 and 2.
  grASIOGroup.nGroupOutputs = 4;
  EXPECT_EQ(buildPXChanList(3, "High", ""), "px3.3 | px3.2");
}

TEST_F(SMSCrosspoints, DuplicatesMoveToCopiesOfTheirPlaybackElseToPlaceholders) {
  AudioServer server;
  connectTo(server);
  claimSet(3, 1);
  aAud[1].sPChanList = "p3";
  EXPECT_EQ(splitDuplicatePXChans(1, "px3.0", 1, 0), "px3.0");
  // Playback 0 is free: the second use of px3.0 moves to a copy on p0.
  EXPECT_EQ(splitDuplicatePXChans(1, "px3.0 px3.1", 0, 0), "px0.0 px3.1");
  EXPECT_EQ(gaSMSPChan[0].nPrimary, 3);
  EXPECT_EQ(gaSMSPChan[3].sSetList, "p3 p0");
  EXPECT_EQ(aAud[1].sPChanList, "p3 p0");
  EXPECT_EQ(from(server.commands(), "set chan p0 "),
            (Lines{"set chan p0 track file \"/media/s.wav\" track 1 gain 1", "set chan px0.0-7 gain 0"}));
  // No playback free: the duplicate stays for the placeholders.
  for (tySMSPChan& p : gaSMSPChan)
    if (p.nOwner == 0) p.nOwner = 2;
  EXPECT_EQ(splitDuplicatePXChans(1, "px3.1", 0, 0), "px3.1");

  EXPECT_EQ(silenceDuplicatePXChans("px3.0 px13.1", 1), "px3.0 px13.1");
  EXPECT_EQ(silenceDuplicatePXChans("px3.1", 0), "px3.1");  // not the same as px13.1
  std::string sLater;
  for (int k = 0; k < 9; ++k) sLater = silenceDuplicatePXChans("px3.0", 0);
  EXPECT_EQ(sLater, "px3.1007");
  // A reset forgets what was handed out.
  EXPECT_EQ(silenceDuplicatePXChans("px3.0", 1), "px3.0");
  EXPECT_EQ(silenceDuplicatePXChans("px3.0", 0), "px3.1000");
}

TEST_F(SMSCrosspoints, LiveInputListsOfASubCueAndACue) {
  jixtest::emptyRecords(6);
  gnLastCue = 1;
  aCue[1].bSubTypeI = true;
  aCue[1].nFirstSubIndex = 1;
  aSub[1].bSubTypeI = true;
  aSub[1].nNextSubIndex = 2;
  aSub[1].nFirstAudIndex = 1;
  aAud[1].sSyncInputXChanList = "x1.0 x1.1";
  aAud[1].nNextAudIndex = 2;
  aAud[2].sSyncInputXChanList = "x2.0";
  aAud[2].nNextAudIndex = -1;
  aSub[2].nNextSubIndex = 3;  // not a live input
  aSub[2].nFirstAudIndex = 3;
  aAud[3].sSyncInputXChanList = "x9.9";
  aAud[3].nNextAudIndex = -1;
  aSub[3].bSubTypeI = true;
  aSub[3].nNextSubIndex = -1;
  aSub[3].nFirstAudIndex = 4;
  aAud[4].sSyncInputXChanList = "";
  aAud[4].nNextAudIndex = 5;
  aAud[5].sSyncInputXChanList = "x3.2";
  aAud[5].nNextAudIndex = -1;
  EXPECT_EQ(buildXChanListForSub(1), "x1.0 x1.1 x2.0");
  EXPECT_EQ(buildXChanListForSub(2), "");
  EXPECT_EQ(buildXChanListForCue(1), "x1.0 x1.1 x2.0 x3.2");
  aCue[1].bSubTypeI = false;
  EXPECT_EQ(buildXChanListForCue(1), "");
}

}  // namespace

namespace {

// Opening items and live inputs on the server, against a device map on its
// interface; the file facts are the test's.
class SMSOpen : public SMS {
protected:
  void SetUp() override {
    SMS::SetUp();
    nDriverBefore_ = gnCurrAudioDriver;
    gnCurrAudioDriver = JIX_DRV_SMS_ASIO;
    gbUseSMS = true;
    gfnGetInfoAboutFile = [](const std::string&) {
      grInfoAboutFile.nFileChannels = 1;
      grInfoAboutFile.bPCMFile = true;
      return 1;
    };
    clearMap();
  }
  void TearDown() override {
    gfnGetInfoAboutFile = nullptr;
    gbUseSMS = false;
    gnCurrAudioDriver = nDriverBefore_;
    clearSMSSyncPoints();
    SMS::TearDown();
  }
  void clearMap() {
    gaDevForChecker.clear();
    gaDev.clear();
    gaDevMap.clear();
    gnLastDev = gnLastDevMap = gnLastDevForChecker = -1;
    grProd.nDevMapPtr = -1;
    for (auto& d : grProd.aAudioLogicalDevs) d = tyAudioLogicalDev{};
    gnPhysicalDevCount = gnPhysDevSortedCount = 0;
    addServerDev("Card A", 8, 8);
    gaPhysicalDevs[0].nASIOGroupFirstOutput = 0;
    grASIOGroup.nGroupOutputs = 8;
    gaSMSPChan.assign(8, tySMSPChan{});
  }
  // An output of the production and of the map on server outputs from nFirst.
  void output(const std::string& sName, int nFirst, int nCount, size_t nProdSlot = 0) {
    grProd.aAudioLogicalDevs[nProdSlot].sLogicalDev = sName;
    grProd.aAudioLogicalDevs[nProdSlot].nDevType = JIX_DEVTYPE_AUDIO_OUT;
    grProd.aAudioLogicalDevs[nProdSlot].nNumChans = nCount;
    tyDev& d = gaDev[static_cast<size_t>(addDev(JIX_DEVTYPE_AUDIO_OUT, sName, "Card A", nFirst, nCount))];
    d.nFirst1BasedOutputChan = nFirst + 1;
    d.nSMSFirstOutputChan = nFirst;
    d.sSMSOutputChans = serverChans(nFirst, nCount);
  }
  // The live input "Mic" of the map on server inputs from 4.
  tyDev& mic(int nCount) {
    tyDev& d = gaDev[static_cast<size_t>(addDev(JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card A", 4, nCount))];
    d.nSMSFirstInputChan = 4;
    d.sSMSInputChans = serverChans(4, nCount);
    return d;
  }
  // Item 1 a live input of Mic at full level, on output slot 0.
  tyAud& liveInputItem() {
    tyAud& a = item();
    a.bAudTypeI = true;
    a.nFileFormat = 5;  // a live input
    a.sInputLogicalDev[0] = "Mic";
    a.nFirstInputDev = a.nLastInputDev = 0;
    a.fInputBVLevel[0] = 1.0f;
    return a;
  }
  // A device's server channels as the group gives them: "4", "0-1".
  static std::string serverChans(int nFirst, int nCount) {
    return std::to_string(nFirst) + (nCount > 1 ? "-" + std::to_string(nFirst + nCount - 1) : "");
  }
  // Item k (Qk) on output slot 0 at full level.
  tyAud& item(int k = 1, const char* sFile = "/media/mono.wav") {
    tyAud& a = aAud[k];
    a.sFileName = sFile;
    a.sAudLabel = "Q" + std::to_string(k);
    a.sLogicalDev[0] = "Front";
    a.nFirstDev = a.nLastDev = 0;
    a.fBVLevel[0] = 1.0f;
    return a;
  }
  int nDriverBefore_ = 0;
};

// A mono file on a stereo output: both crosspoints share one gain phrase,
// sent at once without a fade-in, kept for the start with one (the gain
// table's fade with its exact follow-up), never at opening for a playlist
// item, and not at all for a silent device.
TEST_F(SMSOpen, TheGainCommandIsSentAtOpeningOrKeptForTheStart) {
  struct Case {
    const char* sWhat;
    bool bPlaylist;
    float fLevel;
    int nFadeIn, nFadeType;
    std::string sGain, sFollowUp;
    bool bPending;
  };
  const std::vector<Case> cases = {
      {"no fade-in", false, 1.0f, -2, 2, "chan px0.0 px0.1 gaindb 0.0", "", false},
      {"linear fade-in", false, 1.0f, 2000, 2, "chan px0.0 px0.1 gaindb 0.0 fadetime 2 lin", "", true},
      {"standard fade-in", false, 1.0f, 2000, 1, "chan px0.0 px0.1 gainmidi 127 fadetime 2",
       " chan px0.0 px0.1 gaindb 0.0 fadetime 0.5", true},
      {"silent device", false, 0.0f, -2, 2, "", "", false},
      {"playlist item", true, 1.0f, -2, 2, "chan px0.0 px0.1 gaindb 0.0", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    jixtest::emptyRecords(4);
    clearMap();
    output("Front", 0, 2);
    AudioServer server;
    connectTo(server);
    tyAud& a = item();
    a.fBVLevel[0] = c.fLevel;
    a.nFadeInTime = c.nFadeIn;
    a.nFadeInType = c.nFadeType;
    if (c.bPlaylist) {
      a.bAudTypeP = true;
      a.nSubIndex = 1;
      a.fRelLevel = 100.0f;
      aSub[1].sPLLogicalDev[0] = "Front";
      aSub[1].fPLMastBVLevel[0] = c.fLevel;
    }
    ASSERT_EQ(openFileForSMS(1), 0) << server.log();
    EXPECT_EQ(a.sPrimaryPChan, "p0");
    EXPECT_EQ(a.sPXChanList, "px0.0 px0.1");
    EXPECT_EQ(a.sSetGainCmd, c.sGain);
    EXPECT_EQ(a.sFollowUpGainCmd, c.bPlaylist ? "" : c.sFollowUp);
    EXPECT_EQ(a.bGainPending, c.bPending);
    const Lines sent = from(server.commands(), "set chan px0.0 px0.1 ");
    EXPECT_EQ(sent, c.bPending || c.sGain.empty() ? Lines{} : Lines{"set " + c.sGain});
    if (c.bPlaylist) {
      EXPECT_TRUE(aSub[1].bPLDevStereo[0]);
    }
  }
}

// Two devices of one item on the same server outputs: the second device's
// crosspoints move to copies of the playbacks, so each device keeps its own
// gain; a looping item's second set (for its cross-fade) does not make the
// opening forget what the first device took.
TEST_F(SMSOpen, TwoDevicesOnTheSameOutputsKeepTheirOwnCrosspoints) {
  struct Case {
    bool bXFadeLoop;
    std::string sFront, sFill, sFront2, sFill2;
  };
  const std::vector<Case> cases = {
      {false, "px0.0 | px0.1", "px1.0 | px2.1", " | ", " | "},
      {true, "px0.0 | px0.1", "px2.0 | px3.1", "px1.0 | px1.1", "px4.0 | px5.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bXFadeLoop ? "cross-faded loop" : "no loop");
    jixtest::emptyRecords(4);
    clearMap();
    output("Front", 0, 2);
    output("Fill", 0, 2, 1);
    AudioServer server;
    connectTo(server);
    tyAud& a = item();
    a.sLogicalDev[1] = "Fill";
    a.nLastDev = 1;
    a.fBVLevel[1] = 0.5f;
    a.bContainsLoop = c.bXFadeLoop;
    a.nLoopXFadeTime = c.bXFadeLoop ? 500 : -2;
    ASSERT_EQ(openFileForSMS(1), 0) << server.log();
    EXPECT_EQ(a.sPXChanLeft[0] + " | " + a.sPXChanRight[0], c.sFront);
    EXPECT_EQ(a.sPXChanLeft[1] + " | " + a.sPXChanRight[1], c.sFill);
    EXPECT_EQ(a.sPXChanLeft2[0] + " | " + a.sPXChanRight2[0], c.sFront2);
    EXPECT_EQ(a.sPXChanLeft2[1] + " | " + a.sPXChanRight2[1], c.sFill2);
  }
}

// The server inputs of a live input and their crosspoints to the output
// device's server outputs, with the gain command that brings them up, and
// a later level and pan set on those same crosspoints (kept for the start,
// the item being silent).
TEST_F(SMSOpen, LiveInputCrosspointsFollowTheInputAndOutputChannels) {
  struct Case {
    int nInputChans, nOutputChans;
    bool bOff;
    std::string sInputs, sXChans, sGain;
    float fPan;
    std::string sLevel;  // setLevelsAny at level 0.5 with the pan
    int nProdChans = 0;  // the production output's channels, when not the map's
  };
  const std::vector<Case> cases = {
      {2, 2, false, "4 5", "x4.0 x5.1", "chan x4.0 x5.1 gaindb 0.0", 0.5f, "set chan x4.0 gaindb -12.0 chan x5.1 gaindb -6.0"},
      {1, 2, false, "4", "x4.0 x4.1", "chan x4.0 x4.1 gaindb 0.0", 0.5f, "set chan x4.0 gaindb -12.0 chan x4.1 gaindb -6.0"},
      {1, 2, false, "4", "x4.0 x4.1", "chan x4.0 x4.1 gaindb 0.0", 0.0f, "set chan x4.0 x4.1 gaindb -6.0"},
      {2, 1, false, "4 5", "x4.0 x5.0", "chan x4.0 x5.0 gaindb 0.0", 0.0f, "set chan x4.0 x5.0 gaindb -6.0"},
      {2, 2, true, "", "", "", 0.5f, ""},
      // A device of four outputs hears every input channel on each of them.
      {1, 4, false, "4", "x4.0 x4.1 x4.2 x4.3", "chan x4.0 x4.1 x4.2 x4.3 gaindb 0.0", 0.0f,
       "set chan x4.0 x4.1 x4.2 x4.3 gaindb -6.0"},
      {2, 4, false, "4 5", "x4.0 x4.1 x4.2 x4.3 x5.0 x5.1 x5.2 x5.3",
       "chan x4.0 x4.1 x4.2 x4.3 x5.0 x5.1 x5.2 x5.3 gaindb 0.0", 0.0f,
       "set chan x4.0 x4.1 x4.2 x4.3 x5.0 x5.1 x5.2 x5.3 gaindb -6.0"},
      // The gains go to the crosspoints opened, which follow the map's
      // outputs, whatever channels the production output has.
      {2, 2, false, "4 5", "x4.0 x5.1", "chan x4.0 x5.1 gaindb 0.0", 0.0f, "set chan x4.0 x5.1 gaindb -6.0", 1},
      {2, 1, false, "4 5", "x4.0 x5.0", "chan x4.0 x5.0 gaindb 0.0", 0.0f, "set chan x4.0 x5.0 gaindb -6.0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nInputChans) + " to " + std::to_string(c.nOutputChans) + (c.bOff ? " off" : "") +
                 (c.nProdChans > 0 ? " of a " + std::to_string(c.nProdChans) + "-channel output" : ""));
    jixtest::emptyRecords(4);
    clearMap();
    output("Front", 0, c.nOutputChans);
    if (c.nProdChans > 0) grProd.aAudioLogicalDevs[0].nNumChans = c.nProdChans;
    mic(c.nInputChans);
    tyAud& a = liveInputItem();
    a.bInputOff[0] = c.bOff;
    EXPECT_EQ(openInputsForSMS(1), 0);
    EXPECT_EQ(a.sInputChanList, c.sInputs);
    EXPECT_EQ(a.sInputXChanList, c.sXChans);
    EXPECT_EQ(a.sSetGainCmd, c.sGain);
    EXPECT_EQ(a.bGainPending, !c.bOff);
    EXPECT_TRUE(a.bServerPlayable);
    a.nAudState = JIX_CUE_STATE_READY;
    a.sSMSPLSetCmd.clear();
    gnLastAud = 1;
    setLevelsAny(1, 0, 0.5f, c.fPan, -1, 0);
    EXPECT_EQ(a.sSMSPLSetCmd, c.sLevel);
  }
}

// An input an input-off cue turned off while the item plays stays silent
// when the item's output level changes afterwards: the new level reaches
// the inputs still on, the one turned off keeps gain 0.
TEST_F(SMSOpen, ALevelChangeLeavesAnInputTurnedOffSilent) {
  jixtest::emptyRecords(4);
  clearMap();
  output("Front", 0, 2);
  mic(1);
  tyDev& in2 = gaDev[static_cast<size_t>(addDev(JIX_DEVTYPE_LIVE_INPUT, "Mic2", "Card A", 6, 1))];
  in2.nSMSFirstInputChan = 6;
  in2.sSMSInputChans = serverChans(6, 1);
  tyAud& a = liveInputItem();
  a.sInputLogicalDev[1] = "Mic2";
  a.fInputBVLevel[1] = 1.0f;
  a.nLastInputDev = 1;
  ASSERT_EQ(openInputsForSMS(1), 0);
  ASSERT_EQ(a.sInputXChanList, "x4.0 x4.1 x6.0 x6.1");
  a.nAudState = JIX_CUE_STATE_READY;
  a.sSMSPLSetCmd.clear();
  gnLastAud = 1;
  a.bInputTurnedOff[1] = true;  // as an input-off cue leaves it
  setLevelsAny(1, 0, 0.5f, 0.0f, -1, 0);
  EXPECT_EQ(std::string(a.sSMSPLSetCmd), "set chan x4.0 x4.1 gaindb -6.0 chan x6.0 x6.1 gain 0");
  // The input's own re-apply keeps it silent as well.
  a.sSMSPLSetCmd.clear();
  a.bSetSMSGainsReqd = false;
  setLevelsForSMSInputDev(1, 1, 0);
  EXPECT_EQ(std::string(a.sSMSPLSetCmd), "set chan x6.0 x6.1 gain 0");
}

// A live input or an output whose interface left the server's group keeps
// no server channels (its channel number is left at 0, another device's):
// it gets no crosspoints and no gain, and the others keep theirs.
TEST_F(SMSOpen, LiveInputDevicesOffTheGroupGetNoCrosspoints) {
  struct Case {
    const char* sWhat;
    bool bMicOnGroup, bFrontOnGroup;
    std::string sInputs, sXChans;
    std::string sFront, sFill;  // inputXChansForDev: left | right
  };
  const std::vector<Case> cases = {
      {"all on the group", true, true, "4", "x4.0 x4.1 x4.2 x4.3", "x4.0 | x4.1", "x4.2 | x4.3"},
      {"the output's interface gone", true, false, "4", "x4.2 x4.3", " | ", "x4.2 | x4.3"},
      {"the input's interface gone", false, true, "", "", " | ", " | "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    jixtest::emptyRecords(4);
    clearMap();
    output("Front", 0, 2);
    output("Fill", 2, 2, 1);
    const int front = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front");
    ASSERT_GE(front, 0);
    tyDev& in = mic(1);
    // As the group leaves a device whose interface is no member.
    if (!c.bMicOnGroup) {
      in.nSMSFirstInputChan = 0;
      in.sSMSInputChans.clear();
    }
    if (!c.bFrontOnGroup) {
      gaDev[static_cast<size_t>(front)].nSMSFirstOutputChan = 0;
      gaDev[static_cast<size_t>(front)].sSMSOutputChans.clear();
    }
    tyAud& a = liveInputItem();
    a.sLogicalDev[1] = "Fill";
    a.fBVLevel[1] = 1.0f;
    a.nLastDev = 1;
    EXPECT_EQ(openInputsForSMS(1), 0);
    EXPECT_EQ(a.sInputChanList, c.sInputs);
    EXPECT_EQ(a.sInputXChanList, c.sXChans);
    EXPECT_EQ(a.bGainPending, c.bMicOnGroup);
    const std::string sGain = a.sSetGainCmd;
    EXPECT_EQ(sGain.find("x0."), std::string::npos) << sGain;
    EXPECT_EQ(sGain.find("x4.0") != std::string::npos, c.bMicOnGroup && c.bFrontOnGroup) << sGain;
    EXPECT_EQ(sGain.find("x4.2") != std::string::npos, c.bMicOnGroup) << sGain;
    const tyInputXChans x0 = inputXChansForDev(1, 0, 0), x1 = inputXChansForDev(1, 0, 1);
    EXPECT_EQ(x0.sLeft + " | " + x0.sRight, c.sFront);
    EXPECT_EQ(x1.sLeft + " | " + x1.sRight, c.sFill);
  }
}

TEST_F(SMSOpen, SyncPointsKeepTheirSlotsAndGoWithTheirItem) {
  const char* kXFade = "LoopSyncProcSMSXFade";
  aAud[1].nAudState = aAud[2].nAudState = JIX_CUE_STATE_PLAYING;
  EXPECT_EQ(setSMSSyncPoint(1, 1, 28000, kXFade, 1), 0);
  EXPECT_EQ(setSMSSyncPoint(1, 1, 29000, kXFade, 1), 0) << "the same item, kind and action";
  EXPECT_EQ(setSMSSyncPoint(1, 1, 30000, "LoopSyncProcSMSLE", 1), 1);
  EXPECT_EQ(setSMSSyncPoint(kSMSPreviewSyncItem, 0, 5000, "endSyncPreview", -1), 2);
  EXPECT_EQ(gnSMSSyncPointCount, 3);
  aAud[1].nLoopSyncPoint = 0;
  aAud[1].nLoopEndSyncPoint = 1;
  EXPECT_EQ(removeSMSSyncPoint(2, 0), 0) << "another item's slot";
  EXPECT_EQ(removeSMSSyncPoint(1, 1), 1);
  EXPECT_EQ(aAud[1].nLoopEndSyncPoint, -1);
  EXPECT_EQ(aAud[1].nLoopSyncPoint, 0);
  EXPECT_EQ(setSMSSyncPoint(2, 0, 0, kXFade, 2), 1) << "a freed slot is taken first";
  EXPECT_EQ(removeSMSSyncPoint(kSMSPreviewSyncItem, 2), 1);
  EXPECT_EQ(gnSMSSyncPointCount, 2);
  // Ended items lose theirs on the next check; none left, none checked.
  aAud[1].nAudState = aAud[2].nAudState = JIX_CUE_STATE_COMPLETED;
  checkSMSSyncPoints();
  EXPECT_EQ(gnSMSSyncPointCount, 0);
  EXPECT_EQ(aAud[1].nLoopSyncPoint, -1);
}

// A link master starts its linked items with it; a cue started by Go,
// hotkey or time plays every item with one command, other cues and those
// with a cross-faded loop item by item.
TEST_F(SMSOpen, GroupedStartListsAndTheCuesFastPlay) {
  jixtest::emptyRecords(6);
  gnLastCue = 1;
  gnLastSub = 1;
  gnLastAud = 3;
  aCue[1].nFirstSubIndex = 1;
  aSub[1].bSubTypeF = aSub[1].bSubTypeHasAuds = true;
  aSub[1].nFirstAudIndex = 1;
  aSub[1].nNextSubIndex = -1;
  const std::vector<std::string> lists = {"", "p0 p1", "p2", "p4"};
  for (int k = 1; k <= 3; ++k) {
    aAud[k].sPChanList = lists[static_cast<size_t>(k)];
    aAud[k].sPXChanList = "px" + std::to_string(k) + ".0";
    aAud[k].nNextAudIndex = k < 3 ? k + 1 : -1;
    aAud[k].nFileState = 1;
  }
  aAud[1].nLinkedAudCount = 1;
  aAud[1].nFirstLinkedAudPtr = 2;
  aAud[2].nLinkedToAudPtr = 1;
  struct Case {
    int nMethod;
    bool bXFadeLoop;
    std::string sFast;
  };
  const std::vector<Case> cases = {
      {JIX_ACT_MAN, false, "p0 p1 p2 p4"},  {JIX_ACT_HK_TRIGGER, false, "p0 p1 p2 p4"},
      {JIX_ACT_TIME, false, "p0 p1 p2 p4"}, {JIX_ACT_MTC, false, ""},
      {JIX_ACT_EXT_TRIGGER, false, ""},     {JIX_ACT_MAN, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nMethod);
    aCue[1].nActivationMethodReqd = c.nMethod;
    aAud[3].bContainsLoop = c.bXFadeLoop;
    aAud[3].nLoopXFadeTime = c.bXFadeLoop ? 500 : 0;
    setSyncPChanListForCue(1);
    EXPECT_EQ(aCue[1].sFastCuePlayCmd, c.sFast);
  }
  aAud[3].bContainsLoop = false;
  aAud[3].nFileState = 0;  // closed: its old playbacks are not its own
  aCue[1].nActivationMethodReqd = JIX_ACT_MAN;
  setFastCuePlayCommandString(1);
  EXPECT_EQ(aCue[1].sFastCuePlayCmd, "p0 p1 p2");
  EXPECT_EQ(aAud[1].sSyncPChanList, "p0 p1 p2");
  EXPECT_EQ(aAud[1].sSyncPXChanList, "px1.0 px2.0");
  EXPECT_EQ(aAud[2].sSyncPChanList, "p2") << "a linked item's own lists";
  EXPECT_EQ(aAud[3].sSyncPChanList, "p4");
}

}  // namespace

namespace {

// A looping item on two devices takes both playback sets and leaves set 2
// silent; with the playbacks used up the next item opens nothing and sends
// nothing, and once the first item's two sets are freed it gets the first
// playbacks.
TEST_F(SMSOpen, ACrossFadingItemOnTwoDevicesTakesBothSetsAndGivesThemBack) {
  jixtest::emptyRecords(4);
  clearMap();
  gaSMSPChan.assign(5, tySMSPChan{});
  output("Front", 0, 2);
  output("Back", 2, 2, 1);
  AudioServer server;
  connectTo(server);
  gfnGetInfoAboutFile = [](const std::string&) {
    grInfoAboutFile.nFileChannels = 2;
    grInfoAboutFile.bPCMFile = true;
    return 1;
  };
  tyAud& a = item();
  a.sLogicalDev[1] = "Back";
  a.nLastDev = 1;
  a.fBVLevel[1] = 0.5f;
  a.bContainsLoop = true;
  a.nLoopXFadeTime = 500;
  a.nAbsLoopStart = 1000;
  a.nAbsLoopEnd = 5000;
  ASSERT_EQ(openFileForSMS(1), 0) << server.log();
  EXPECT_EQ(a.sPChanList, "p0 p1");
  EXPECT_EQ(a.sPChanList2, "p2 p3");
  EXPECT_EQ(a.sPXChanList, "px0.0 px1.1 px0.2 px1.3");
  EXPECT_EQ(a.sPXChanList2, "px2.0 px3.1 px2.2 px3.3");
  EXPECT_EQ(a.sSetGainCmd, "chan px0.0 px1.1 gaindb 0.0 chan px0.2 px1.3 gaindb -6.0");
  EXPECT_EQ(a.nPChansAssigned, 4);

  tyAud& b = item(2, "/media/second.wav");
  const size_t nBefore = server.commands().size();
  EXPECT_EQ(openFileForSMS(2), kSMSOpenNoPlaybacks);
  EXPECT_TRUE(b.bNoPChans);
  EXPECT_EQ(b.nPChansAssigned, 0);
  EXPECT_EQ(server.commands().size(), nBefore);

  freeFilePlaybacks(a.nFilePlaybackPtr);
  freeFilePlaybacks(a.nAltFilePlaybackPtr);
  for (const tySMSPChan& p : gaSMSPChan) EXPECT_EQ(p.nOwner, 0);
  ASSERT_EQ(openFileForSMS(2), 0) << server.log();
  EXPECT_FALSE(b.bNoPChans);
  EXPECT_EQ(b.sPChanList, "p0 p1");
  EXPECT_EQ(b.sPXChanList, "px0.0 px1.1");
}

// At a loop's cross-fade the set coming in is stopped first when it still
// plays (silent, after its rewind at the last loop end), so that it starts
// again from its loop start: the poll asks the status of both sets.
TEST_F(SMSOpen, TheCrossFadeStopsTheIncomingSetWhileItStillPlays) {
  jixtest::emptyRecords(4);
  clearMap();
  output("Front", 0, 2);
  AudioServer server;
  connectTo(server);
  grASIOGroup.bInterfaceOpen = true;
  gfnGetInfoAboutFile = [](const std::string&) {
    grInfoAboutFile.nFileChannels = 2;
    grInfoAboutFile.bPCMFile = true;
    return 1;
  };
  tyAud& a = item();
  a.bContainsLoop = true;
  a.nLoopXFadeTime = 500;
  a.nAbsLoopStart = 1000;
  a.nAbsLoopEnd = 5000;
  ASSERT_EQ(openFileForSMS(1), 0) << server.log();
  ASSERT_EQ(a.sPChanList2, "p2 p3");
  a.bExists = a.bAudTypeForP = true;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  gnLastAud = 1;
  for (const bool bSecondPlays : {true, false}) {
    SCOPED_TRACE(bSecondPlays ? "second set playing" : "second set stopped");
    sendSMSCommandProc("play p0 p1", 1, "test", 0);
    sendSMSCommandProc(bSecondPlays ? "play p2 p3" : "stop p2 p3", 1, "test", 0);
    buildGetSMSCurrInfoCommandStrings();
    getSMSCurrInfo(false);
    ASSERT_TRUE(eventually([] { return getSMSTrackStatus("p0") == "play"; }));
    const size_t nBefore = server.commands().size();
    LoopSyncProcSMSXFade(1, 0);
    const Lines sent = server.commands();
    const Lines fade(sent.begin() + static_cast<long>(nBefore), sent.end());
    const auto stop = std::find(fade.begin(), fade.end(), "stop p2 p3");
    const auto play = std::find(fade.begin(), fade.end(), "play p2 p3");
    ASSERT_NE(play, fade.end()) << server.log();
    EXPECT_EQ(stop != fade.end(), bSecondPlays) << server.log();
    if (bSecondPlays) {
      EXPECT_LT(stop - fade.begin(), play - fade.begin());
    }
    // The sets have swapped: put them back for the next case.
    LoopSyncProcSMSXFade(1, 0);
    ASSERT_EQ(a.sPChanList2, "p2 p3");
  }
}

}  // namespace
