// The X32 exchange: the messages of the control sends, the name queries and
// their answers, the keep-alive and the user buttons as cue control.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EmptyRecords.h"
#include "FreePorts.h"
#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "SocatClient.h"
#include "X32Console.h"
#include "control/NetworkText.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/OSCSend.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "platform/net/Net.h"
#include "startup/Globals.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"

namespace {

using jixtest::X32Console;

int64_t gqFakeNow = 1000000;
int64_t fakeClock() { return gqFakeNow; }

TEST(X32Texts, CommandTypesAndButtonCommandsHaveTheirKeywordsAndDescriptions) {
  const char* aKeyword[] = {"gocue", "goscene", "gosnippet", "mutechannel", "mutemg", "free"};
  for (int i = 1; i <= 6; i++) {
    EXPECT_EQ(decodeOSCCmdType(i), aKeyword[i - 1]);
    EXPECT_EQ(encodeOSCCmdType(aKeyword[i - 1]), i);
  }
  EXPECT_EQ(decodeOSCCmdType(9), "9");
  EXPECT_EQ(encodeOSCCmdType("GoCue"), 0);  // compared exactly
  EXPECT_EQ(decodeOSCCmdTypeL(5), "Mute 'Mute Group'");
  EXPECT_EQ(getOSCCmdTypeItemName(5), "Mute Group");
  EXPECT_EQ(decodeOSCCmdTypeL(0), "");
  EXPECT_EQ(getOSCCmdTypeItemName(7), "");
  const char* aDescr[] = {"'Go' Button", "Stop Everything", "Pause/Resume All", "Go To Top", "Go Back", "Go To Next"};
  for (int i = 0; i < 6; i++) EXPECT_EQ(X32CmdDescrForCmdNo(i), aDescr[i]);
  EXPECT_EQ(X32CmdDescrForCmdNo(-1), "");
  EXPECT_EQ(X32CmdDescrForCmdNo(6), "6");
}

TEST(X32Texts, NameQueriesAddressEachListInItsDigits) {
  EXPECT_EQ(x32NameQueryAddress(1, 0), "/-show/showfile/cue/000/name");
  EXPECT_EQ(x32NameQueryAddress(2, 99), "/-show/showfile/scene/099/name");
  EXPECT_EQ(x32NameQueryAddress(3, 0), "/ch/01/config/name");
  EXPECT_EQ(x32NameQueryAddress(3, 31), "/ch/32/config/name");
  EXPECT_EQ(x32NameQueryAddress(4, 7), "/-show/showfile/snippet/007/name");
}

// One X32 entry connected to a console peer.
class X32Exchange : public ::testing::Test {
protected:
  void SetUp() override {
    // A network thread an earlier test in this program left running would
    // serve the name loads before a test has started its own.
    if (isThreadAlive(JIX_THREAD_NETWORK)) waitForAThreadToStop(JIX_THREAD_NETWORK, 5000, true);
    ASSERT_FALSE(isThreadAlive(JIX_THREAD_NETWORK));
    jixtest::emptyRecords(20);
    samInit();
    gaNetworkControl.clear();
    gnLastNetworkControl = -1;
    if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
    nEntry_ = getBlankNetworkControlEntry();
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry_)];
    e.bExists = true;
    e.sRemoteHost = "127.0.0.1";
    e.nRemotePort = 10023;
    e.nDevType = 7;
    gbNetworkStarted = true;
    putX32CueControl(tyX32CueControl{});
    sysSetMillisecondClock(fakeClock);
  }
  void TearDown() override {
    if (isThreadAlive(JIX_THREAD_NETWORK)) {
      waitForAThreadToStop(JIX_THREAD_NETWORK, 5000, true);
      EXPECT_FALSE(isThreadAlive(JIX_THREAD_NETWORK));
    }
    cancelX32NameLoads(nEntry_);
    sysSetMillisecondClock(nullptr);
    gbNetworkStarted = false;
    putX32CueControl(tyX32CueControl{});
    grProd = tyProd{};
    samInit();
    gaNetworkControl.clear();
    gnLastNetworkControl = -1;
    takeX32NameLists();  // lists still waiting find no entry and are dropped
    console_.reset();
  }
  // Runs the network thread's pass on this thread until the entry's name
  // loads have ended (60 s at most); true when they have.
  bool runNetworkPassesUntilLoaded() {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (x32NamesLoading(nEntry_) && std::chrono::steady_clock::now() < tEnd) {
      sendX32KeepAliveIfDue();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !x32NamesLoading(nEntry_);
  }
  // The main thread's turn: the deferred requests, the hand-over of the
  // finished name lists among them; true when it was asked for.
  bool runMainThreadRequests() {
    bool bAsked = false;
    for (const tySamRequest& r : samPendingRequests()) bAsked = bAsked || r.nRequest == JIX_SAM_X32_NAMES;
    const bool bWasInitialising = gbInitialising;
    gbInitialising = false;  // the start-up is over: the main loop serves requests
    samProcess();
    gbInitialising = bWasInitialising;
    return bAsked;
  }
  // Starts the console (name-address/name pairs, then "--silent" and the
  // addresses it leaves unanswered) and makes it the entry's connection.
  void startConsole(const std::vector<std::string>& aArg = {}) {
    console_ = std::make_unique<X32Console>(aArg);
    entry().nClientConnection = console_->connect();
    ASSERT_NE(entry().nClientConnection, 0);
  }
  std::vector<std::string> sent() { return console_->received(); }
  // A control-send message of an M sub-cue to the entry; returns the sub-cue.
  int controlSend(int nType, const std::string& sItem, int nMuteAction = 0, bool bReload = false) {
    const int j = 1;
    tyCtrlSend& m = aSub[j].aCtrlSend[0];
    m = tyCtrlSend{};
    m.bIsOSC = true;
    m.bNetworkSend = true;
    m.nNetworkControlIndex = nEntry_;
    m.nOSCCmdType = nType;
    m.sOSCItemString = sItem;
    m.nOSCMuteAction = nMuteAction;
    m.bOSCReloadNames = bReload;
    return j;
  }
  // The entry as a console's control-send device on a UDP connection of its
  // own (as the device set-up leaves it), not yet told to go on without it.
  void consoleDevice(const X32Console& console) {
    tyNetworkControl& e = entry();
    e.nRemotePort = console.port();
    e.nNetworkProtocol = 1;  // UDP
    e.nNetworkRole = 0;
    e.nCtrlNetworkRemoteDev = 3;
    e.nUseNetworkControlPtr = -1;
    gbNetworkContinueWithoutX32 = false;
  }
  // Opens the entry over a main window while the watch answers its
  // questions; the result, and whether the user went on without the console
  // (a choice then forgotten again). The connection is closed afterwards.
  int openOverMainWindow(std::unique_ptr<jixtest::QuestionWatch> questions, bool& bContinued) {
    if (!guiOpenWindow(WMN, 250, 150, 700, 500, "main", GUI_WINDOW_BORDERLESS, -1)) {
      ADD_FAILURE() << "no main window";
      return -1;
    }
    const int nResult = openNetworkPortIfReqd(nEntry_, false);
    questions.reset();
    guiCloseWindow(WMN);
    if (entry().nClientConnection != 0) netClose(entry().nClientConnection);
    entry().nClientConnection = 0;
    bContinued = gbNetworkContinueWithoutX32;
    gbNetworkContinueWithoutX32 = false;
    return nResult;
  }
  // The entry as the console's control-send device on a UDP connection,
  // and a cue-control entry of the console sharing that connection, whose
  // button 7 is Go To Top.
  void sendAndCueControlOnOneConnection(const X32Console& console) {
    consoleDevice(console);
    const int nCues = getBlankNetworkControlEntry();  // the table grown before its entries are held
    tyNetworkControl& send = entry();
    send.nClientConnection = netOpenClient("127.0.0.1", console.port(), NET_UDP, 2000);
    ASSERT_NE(send.nClientConnection, 0);
    send.bNetworkDevInitialized = send.bClientConnectionLive = send.bReadyToSend = true;
    send.bClientCounted = true;
    {
      tyNetworkControl& c = gaNetworkControl[static_cast<size_t>(nCues)];
      c = send;
      c.nDevType = 11;
      c.nDevNo = 0;
      c.nCtrlNetworkRemoteDev = 0;
      c.nCueNetworkRemoteDev = 2;
      c.sLogicalDev = "Desk buttons";
      c.bClientCounted = true;
    }
    setDerivedNetworkFields(-1);
    // As the table's loading shares one host and port (these entries are in no production).
    gaNetworkControl[static_cast<size_t>(nCues)].nUseNetworkControlPtr = nEntry_;
    gnNetworkClientCount = 2;
    grProd.aCueCtrlLogicalDevs[0].sLogicalDev = "Desk buttons";
    grProd.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_NETWORK_IN;
    grProd.aCueCtrlLogicalDevs[0].nRemoteDev = 2;
    grProd.aCueCtrlLogicalDevs[0].aX32Btn = {0, 0, 0, 7, 0, 0};
  }
  // Runs the network thread's pass on this thread until a request is
  // queued for the main thread (nSeconds at most).
  static void runNetworkPassesUntilARequest(int nSeconds) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    while (samPendingRequests().empty() && std::chrono::steady_clock::now() < tEnd) {
      networkThreadPass();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Closes the connection sendAndCueControlOnOneConnection opened.
  void closeSharedConnection() {
    netClose(entry().nClientConnection);
    gnNetworkClientCount = 0;
    gnNetworkReplyClientCount = 0;
  }
  tyNetworkControl& entry() { return gaNetworkControl[static_cast<size_t>(nEntry_)]; }
  int nEntry_ = -1;
  std::unique_ptr<X32Console> console_;
};

TEST_F(X32Exchange, ControlSendsGoToTheAddressesOfTheirTypeWithTheItemFoundByNameOrNumber) {
  startConsole();
  entry().sX32ChannelName = {"Kick", "Snare", "Vox"};
  entry().nX32LastChannel = 2;
  entry().sX32CueName.assign(8, "");
  entry().sX32CueName[7] = "Scene Change";
  entry().nX32LastCue = 7;
  getX32MuteGroups(nEntry_);
  struct tyCase {
    int nType;
    const char* sItem;
    int nMute;
    const char* sExpected;
  } aCase[] = {
      {4, "5", 0, "/ch/05/mix/on ,i 0"},         // a channel typed as a number, muted
      {4, "Vox", 1, "/ch/03/mix/on ,i 1"},       // by name, unmuted
      {5, "2", 1, "/config/mute/2 ,i 0"},        // a mute group unmuted
      {5, "6", 0, "/config/mute/6 ,i 1"},
      {1, "Scene Change", 0, "/-action/gocue ,i 7"},
      {1, "12", 0, "/-action/gocue ,i 12"},
      {2, "3", 0, "/-action/goscene ,i 3"},
      {3, "0", 0, "/-action/gosnippet ,i 0"},
  };
  for (const tyCase& c : aCase) {
    EXPECT_EQ(sendOSCCtrlMessage(controlSend(c.nType, c.sItem, c.nMute), 0), "127.0.0.1:10023");
    EXPECT_EQ(sent(), (std::vector<std::string>{c.sExpected})) << c.sItem;
  }
}

// A message that goes nowhere gives no device text (or says the connection
// is not open), so the control send reports it as not sent.
TEST_F(X32Exchange, AnItemThatIsNoNameNorNumberOrStillAPlaceHolderSendsNothing) {
  startConsole();
  EXPECT_EQ(sendOSCCtrlMessage(controlSend(4, "Guitar"), 0), "");
  const int j = controlSend(1, "3");
  aSub[j].aCtrlSend[0].bOSCItemPlaceHolder = true;
  EXPECT_EQ(sendOSCCtrlMessage(j, 0), "");
  const int k = controlSend(6, "");
  aSub[k].aCtrlSend[0].sEnteredString = "/x ,i";  // a free format that does not parse
  EXPECT_EQ(sendOSCCtrlMessage(k, 0), "");
  EXPECT_TRUE(sent().empty());
  const int nConnection = entry().nClientConnection;
  entry().nClientConnection = 0;
  EXPECT_EQ(sendOSCCtrlMessage(controlSend(1, "3"), 0), "<Connection not open>");
  entry().nClientConnection = nConnection;
  aSub[j].aCtrlSend[0].bIsOSC = false;
  EXPECT_EQ(sendOSCCtrlMessage(j, 0), "");
  entry().bDummy = true;
  entry().sNetworkDevDesc = "Dummy";
  EXPECT_EQ(sendOSCCtrlMessage(controlSend(1, "3"), 0), "Dummy");
  EXPECT_TRUE(sent().empty());
}

TEST_F(X32Exchange, TheConsoleAnsweringInfoHasItsNameListsLoadedAndAnUnansweredQueryKeepsTheOldName) {
  sysSetMillisecondClock(nullptr);  // the unanswered query waits out its real time
  startConsole({"/ch/01/config/name", "Kick", "/ch/04/config/name", "  Lead Vox ", "/-show/showfile/cue/005/name",
                "Intro", "/-show/showfile/scene/000/name", "Act 1", "--silent", "/ch/10/config/name"});
  entry().sX32ChannelName.assign(32, "");
  entry().sX32ChannelName[9] = "Old Ten";
  entry().sX32ChannelName[20] = "Gone";  // answered with an empty name
  EXPECT_EQ(getX32Data(nEntry_), 1);
  ASSERT_TRUE(runNetworkPassesUntilLoaded());
  EXPECT_TRUE(runMainThreadRequests());
  const tyNetworkControl& e = entry();
  ASSERT_EQ(e.sX32ChannelName.size(), 32u);
  EXPECT_EQ(e.sX32ChannelName[0], "Kick");
  EXPECT_EQ(e.sX32ChannelName[3], "Lead Vox");
  EXPECT_EQ(e.sX32ChannelName[9], "Old Ten");
  EXPECT_EQ(e.sX32ChannelName[20], "");
  EXPECT_EQ(e.nX32LastChannel, 9);
  ASSERT_EQ(e.sX32CueName.size(), 100u);
  EXPECT_EQ(e.sX32CueName[5], "Intro");
  EXPECT_EQ(e.nX32LastCue, 5);
  ASSERT_FALSE(e.sX32SceneName.empty());
  EXPECT_EQ(e.sX32SceneName[0], "Act 1");
  EXPECT_EQ(e.nX32LastScene, 0);
  EXPECT_EQ(e.nX32LastSnippet, -1);
  EXPECT_EQ(e.nX32LastMuteGroup, 5);
  ASSERT_EQ(e.sX32MuteGroupName.size(), 6u);
  EXPECT_EQ(e.sX32MuteGroupName[5], "6");
  // The queries in their order: info, cues, scenes, channels, snippets.
  const std::vector<std::string> aSent = sent();
  ASSERT_EQ(aSent.size(), 1u + 100 + 100 + 32 + 100);
  EXPECT_EQ(aSent[0], "/info");
  EXPECT_EQ(aSent[1], "/-show/showfile/cue/000/name");
  EXPECT_EQ(aSent[101], "/-show/showfile/scene/000/name");
  EXPECT_EQ(aSent[201], "/ch/01/config/name");
  EXPECT_EQ(aSent[232], "/ch/32/config/name");
  EXPECT_EQ(aSent[233], "/-show/showfile/snippet/000/name");
  EXPECT_EQ(aSent[332], "/-show/showfile/snippet/099/name");
}

// A console answering a name query after the wait for it has ended: the
// late answer, arriving ahead of the next query's, is not taken for that
// next name, so no name slips onto the channel after its own.
TEST_F(X32Exchange, ALateAnswerIsNotTakenForTheNextQuerysName) {
  sysSetMillisecondClock(nullptr);  // the late query waits out its real time
  startConsole({"/ch/02/config/name", "Snare", "/ch/03/config/name", "Vox", "--late", "/ch/02/config/name"});
  entry().sX32ChannelName.assign(32, "");
  entry().sX32ChannelName[1] = "Old Two";
  ASSERT_EQ(getX32Data(nEntry_), 1);
  ASSERT_TRUE(runNetworkPassesUntilLoaded());
  EXPECT_TRUE(runMainThreadRequests());
  const tyNetworkControl& e = entry();
  ASSERT_EQ(e.sX32ChannelName.size(), 32u);
  EXPECT_EQ(e.sX32ChannelName[1], "Old Two") << "unanswered in time: the old name stays";
  EXPECT_EQ(e.sX32ChannelName[2], "Vox") << "channel 3 has its own name";
  EXPECT_EQ(e.sX32ChannelName[3], "");
  EXPECT_EQ(e.nX32LastChannel, 2);
}

// A console connecting while the network thread already reads another
// device's replies: the console's answer to "/info" is the check's, not
// taken by the network thread as if it were a message of its own.
TEST_F(X32Exchange, TheInfoAnswerReachesTheCheckWhileTheNetworkThreadReadsAnotherDevice) {
  sysSetMillisecondClock(nullptr);  // the answer is waited for in real time
  X32Console other;
  const int nOther = getBlankNetworkControlEntry();
  {
    tyNetworkControl& o = gaNetworkControl[static_cast<size_t>(nOther)];
    o.bExists = true;
    o.nDevType = 7;
    o.nNetworkRole = 0;
    o.nClientConnection = other.connect();
    ASSERT_NE(o.nClientConnection, 0);
    o.bClientConnectionLive = true;
    o.bClientCounted = o.bReadCounted = true;
  }
  ++gnNetworkClientCount;
  ++gnNetworkReplyClientCount;
  startConsole();
  // As the open leaves it while the console is checked: live, not yet counted.
  entry().bClientConnectionLive = true;
  setThreadProc(JIX_THREAD_NETWORK, runNetworkThread);
  createOrResumeAThread(JIX_THREAD_NETWORK);
  int nAnswered = 0;
  for (int k = 0; k < 5; ++k) nAnswered += getX32Data(nEntry_);
  --gnNetworkClientCount;
  --gnNetworkReplyClientCount;
  entry().bClientConnectionLive = false;
  EXPECT_EQ(nAnswered, 5);
  netClose(gaNetworkControl[static_cast<size_t>(nOther)].nClientConnection);
  gaNetworkControl[static_cast<size_t>(nOther)].nClientConnection = 0;
}

// Another device sending to a server of this program without a pause
// while a console is checked: the console's "/info" answer is decoded as
// itself, and each of the device's messages is handled as it came, with
// no byte of it replaced by the console's answer while it is handled.
TEST_F(X32Exchange, TheInfoCheckAndAnotherDeviceSendingMeanwhileEachKeepTheirBytes) {
  sysSetMillisecondClock(nullptr);  // the answers are waited for in real time
  const int nPort = jixtest::freePort(NET_UDP);
  ASSERT_GT(nPort, 0);
  const int nOther = getBlankNetworkControlEntry();
  {
    tyNetworkControl& o = gaNetworkControl[static_cast<size_t>(nOther)];
    o.bExists = true;
    o.nDevType = 7;
    o.nNetworkRole = 1;
    o.nNetworkProtocol = 1;
    o.nLocalPort = nPort;
    o.nServerConnection = netCreateServer(nPort, NET_UDP, "");
    ASSERT_NE(o.nServerConnection, 0);
  }
  ++gnNetworkServerCount;
  // A handler that takes a while (as a cue started by the message does)
  // reads the received bytes at its start and again at its end.
  std::mutex m;
  std::vector<std::string> aHandled, aChanged;
  const auto bytes = [] {
    return std::string(reinterpret_cast<const char*>(gmNetworkReceiveBuffer.data()),
                       static_cast<size_t>(std::max(0, gnNetworkBytesReceived)));
  };
  // The device: a python3 sender of numbered datagrams until it is ended.
  jixtest::PipedClient sender({"python3", "-c",
                               "import socket,sys,time\n"
                               "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                               "n=0\n"
                               "while True:\n"
                               "  s.sendto(b'/flood/%d' % n,('127.0.0.1',int(sys.argv[1]))); n+=1; time.sleep(0.0002)\n",
                               std::to_string(nPort)});
  startConsole();
  entry().bClientConnectionLive = true;
  // Set only while the thread runs, and put back once it has ended.
  gfnNetworkReceived = [&](int, int) {
    const std::string sAtStart = bytes();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    const std::string sAtEnd = bytes();
    std::lock_guard<std::mutex> lock(m);
    aHandled.push_back(sAtStart);
    if (sAtEnd != sAtStart) aChanged.push_back(sAtStart + " -> " + sAtEnd);
  };
  setThreadProc(JIX_THREAD_NETWORK, runNetworkThread);
  createOrResumeAThread(JIX_THREAD_NETWORK);
  const auto handledCount = [&] {
    std::lock_guard<std::mutex> lock(m);
    return aHandled.size();
  };
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (handledCount() < 20 && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(handledCount(), 20u) << "the device's messages did not arrive";
  int nAnswered = 0;
  std::vector<std::string> aWrongAnswer;
  // The check's own exchange, without the name loads that follow it.
  const int nConsole = entry().nClientConnection;
  for (int k = 0; k < 30; ++k) {
    setOSCReplyAwaited(nConsole);
    const bool bAnswered = sendOSCMessage(nEntry_, "/info", "", 0.0f, 0) && getOSCResponse(nEntry_);
    setOSCReplyAwaited(0);
    if (!bAnswered) continue;
    ++nAnswered;
    const tyOSCFields f = getOSCFields(nEntry_);
    if (f.sOSCAddress != "/info" || f.nOSCCountS != 4 || f.sOSCString.size() < 4 || f.sOSCString[2] != "X32")
      aWrongAnswer.push_back(f.sOSCDisplayText);
  }
  waitForAThreadToStop(JIX_THREAD_NETWORK, 5000, true);
  gfnNetworkReceived = processNetworkReceiveBuffer;
  entry().bClientConnectionLive = false;
  --gnNetworkServerCount;
  netClose(gaNetworkControl[static_cast<size_t>(nOther)].nServerConnection);
  gaNetworkControl[static_cast<size_t>(nOther)].nServerConnection = 0;
  EXPECT_EQ(nAnswered, 30);
  EXPECT_TRUE(aWrongAnswer.empty()) << aWrongAnswer.size() << " answers read as another message, e.g. "
                                    << aWrongAnswer.front();
  EXPECT_TRUE(aChanged.empty()) << aChanged.size() << " messages changed while handled, e.g. " << aChanged.front();
  for (const std::string& s : aHandled) EXPECT_EQ(s.rfind("/flood/", 0), 0u) << s;
}

TEST_F(X32Exchange, AConsoleThatDoesNotAnswerInfoHasNothingLoaded) {
  sysSetMillisecondClock(nullptr);  // the unanswered query waits out its real time
  startConsole({"--silent", "/info"});
  EXPECT_EQ(getX32Data(nEntry_), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"/info"}));
  EXPECT_TRUE(entry().sX32CueName.empty());
  unsigned char* pBuffer = gpOSCBuffer;
  gpOSCBuffer = nullptr;  // no send buffer: nothing is asked, and that counts as answered
  EXPECT_EQ(getX32Data(nEntry_), 1);
  EXPECT_FALSE(x32NamesLoading(nEntry_));
  gpOSCBuffer = pBuffer;
  EXPECT_TRUE(sent().empty());
}

// A console that does not answer when its connection opens is asked about
// centred on the main window and with the warning icon, not in a corner of
// the screen; "Continue" goes on without the console.
TEST_F(X32Exchange, AConsoleThatDoesNotAnswerIsAskedAboutCentredOnTheMainWindow) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  sysSetMillisecondClock(nullptr);  // the unanswered query waits out its real time
  X32Console console({"--silent", "/info"});
  ASSERT_GT(console.port(), 0);
  consoleDevice(console);
  std::vector<jixtest::QuestionWatch::tyLook> aLooks;
  bool bContinued = false;
  EXPECT_EQ(openOverMainWindow(jixtest::QuestionWatch::noting(aLooks, WMN, 1), bContinued), 0);  // Continue
  ASSERT_EQ(aLooks.size(), 1u);
  EXPECT_TRUE(aLooks[0].bCentred) << "at " << aLooks[0].x << "," << aLooks[0].y;
  EXPECT_TRUE(aLooks[0].bIcon);
  EXPECT_TRUE(bContinued);
}

// "Try connection again" opens the connection again and asks the console
// once more, also for a device that was open before under the same settings
// and has lost its connection since (a reconnect on send that failed): the
// retry is not taken for a connection that needs no opening.
TEST_F(X32Exchange, TryingTheConnectionAgainAsksTheConsoleAgainEvenUnderSettingsOpenedBefore) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  sysSetMillisecondClock(nullptr);  // the unanswered queries wait out their real time
  X32Console console({"--silent", "/info"});
  ASSERT_GT(console.port(), 0);
  consoleDevice(console);
  tyNetworkControl& e = entry();
  // Opened once under these settings, not initialised now.
  e.nOpenProtocol = 1;
  e.nOpenRole = 0;
  e.sOpenRemoteHost = e.sRemoteHost;
  e.nOpenRemotePort = e.nRemotePort;
  e.bNetworkDevInitialized = false;
  int nAsked = 0;
  bool bContinued = false;
  // Try again at the first question, Continue at the next.
  const int nResult = openOverMainWindow(std::make_unique<jixtest::QuestionWatch>([&nAsked] {
                                           guiInjectClick(jixtest::QuestionWatch::kFirstButton + (nAsked++ == 0 ? 0 : 1), 5, 5);
                                         }),
                                         bContinued);
  EXPECT_EQ(nAsked, 2);
  EXPECT_EQ(nResult, 0);
  EXPECT_TRUE(bContinued);
}

TEST_F(X32Exchange, TheOpenReturnsAfterInfoAndTheNetworkThreadBringsTheNamesAfterwards) {
  sysSetMillisecondClock(nullptr);
  startConsole({"/ch/02/config/name", "Bass", "/-show/showfile/snippet/099/name", "Last Snippet"});
  // As on the first start of the devices: the network thread starts only
  // after the connections have opened.
  gbNetworkStarted = false;
  EXPECT_EQ(getX32Data(nEntry_), 1);
  // Back from the open with only "/info" asked; the lists are still to come.
  EXPECT_EQ(sent(), (std::vector<std::string>{"/info"}));
  EXPECT_TRUE(x32NamesLoading(nEntry_));
  EXPECT_TRUE(entry().sX32ChannelName.empty());
  EXPECT_EQ(entry().nX32LastMuteGroup, 5) << "the mute groups need no query";
  // Meanwhile a control send that names a channel finds no such name and
  // sends nothing; one that gives a number sends it.
  sendOSCCtrlMessage(controlSend(4, "Bass"), 0);
  sendOSCCtrlMessage(controlSend(4, "2", 1), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"/ch/02/mix/on ,i 1"}));

  setThreadProc(JIX_THREAD_NETWORK, runNetworkThread);
  createOrResumeAThread(JIX_THREAD_NETWORK);
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (x32NamesLoading(nEntry_) && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(x32NamesLoading(nEntry_));
  // The network thread wrote nothing into the entry: the main thread takes
  // the lists over when it serves its requests.
  EXPECT_TRUE(entry().sX32ChannelName.empty());
  EXPECT_TRUE(runMainThreadRequests());
  ASSERT_EQ(entry().sX32ChannelName.size(), 32u);
  EXPECT_EQ(entry().sX32ChannelName[1], "Bass");
  EXPECT_EQ(entry().nX32LastChannel, 1);
  ASSERT_EQ(entry().sX32SnippetName.size(), 100u);
  EXPECT_EQ(entry().nX32LastSnippet, 99);
  EXPECT_EQ(entry().sX32SnippetName[99], "Last Snippet");
  EXPECT_EQ(entry().nX32LastCue, -1);
  const std::vector<std::string> aSent = sent();
  ASSERT_EQ(aSent.size(), 100u + 100 + 32 + 100);
  EXPECT_EQ(aSent[0], "/-show/showfile/cue/000/name");
  EXPECT_EQ(aSent[331], "/-show/showfile/snippet/099/name");
  // Now the name is found.
  sendOSCCtrlMessage(controlSend(4, "Bass"), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"/ch/02/mix/on ,i 0"}));
}

TEST_F(X32Exchange, AReopenedConnectionDropsTheLoadOfTheOldOneAndListsForAClosedConnectionAreNotStored) {
  startConsole({"/ch/01/config/name", "Kick"});
  EXPECT_EQ(getX32Data(nEntry_), 1);
  EXPECT_TRUE(x32NamesLoading(nEntry_));
  // A reopen asks "/info" again: the first load goes, a fresh one comes.
  EXPECT_EQ(getX32Data(nEntry_), 1);
  ASSERT_TRUE(runNetworkPassesUntilLoaded());
  const std::vector<std::string> aSent = sent();
  ASSERT_EQ(aSent.size(), 2u + 332);
  EXPECT_EQ(aSent[0], "/info");
  EXPECT_EQ(aSent[1], "/info");
  // The connection closes before the main thread's turn: nothing is stored.
  const int nConnection = entry().nClientConnection;
  entry().nClientConnection = 0;
  EXPECT_TRUE(runMainThreadRequests());
  EXPECT_TRUE(entry().sX32ChannelName.empty());
  entry().nClientConnection = nConnection;
  // A load whose connection has gone ends on the next pass, having asked nothing.
  getX32ChannelNames(nEntry_);
  entry().nClientConnection = 0;
  sendX32KeepAliveIfDue();
  EXPECT_FALSE(x32NamesLoading(nEntry_));
  entry().nClientConnection = nConnection;
  EXPECT_TRUE(sent().empty());
}

TEST_F(X32Exchange, AGoSceneAskingForReloadReloadsTheChannelNamesOnTheNetworkPassAfter100Ms) {
  // Every query is answered, so no wait depends on the stopped clock.
  startConsole({"/ch/02/config/name", "Bass"});
  sendOSCCtrlMessage(controlSend(2, "4", 0, false), 0);
  gqFakeNow += 200;
  sendX32KeepAliveIfDue();
  EXPECT_EQ(sent(), (std::vector<std::string>{"/-action/goscene ,i 4"}));
  sendOSCCtrlMessage(controlSend(2, "4", 0, true), 0);
  gqFakeNow += 99;
  sendX32KeepAliveIfDue();
  EXPECT_EQ(sent(), (std::vector<std::string>{"/-action/goscene ,i 4"}));  // not yet
  gqFakeNow += 1;
  ASSERT_TRUE(runNetworkPassesUntilLoaded());
  const std::vector<std::string> aSent = sent();
  ASSERT_EQ(aSent.size(), 32u);
  EXPECT_EQ(aSent[0], "/ch/01/config/name");
  EXPECT_EQ(aSent[31], "/ch/32/config/name");
  EXPECT_TRUE(runMainThreadRequests());
  ASSERT_EQ(entry().sX32ChannelName.size(), 32u);
  EXPECT_EQ(entry().sX32ChannelName[1], "Bass");
  EXPECT_EQ(entry().nX32LastChannel, 1);
}

// The wait after a scene change is the one the console's control-send
// device sets, carried into its network entry when the devices are loaded.
TEST_F(X32Exchange, AGoSceneReloadsTheChannelNamesAfterTheDelayItsDeviceSets) {
  tyCtrlSendLogicalDev& l = grProd.aCtrlSendLogicalDevs[0];
  l.sLogicalDev = "Desk";
  l.nDevType = 7;
  l.nRemoteDev = 3;  // X32
  l.nNetworkProtocol = 1;
  l.nNetworkRole = 0;
  l.nDelayBeforeReloadNames = 400;
  loadNetworkControl(0);
  int nDesk = -1;
  for (int i = 0; i <= gnLastNetworkControl; i++)
    if (gaNetworkControl[static_cast<size_t>(i)].sLogicalDev == "Desk") nDesk = i;
  ASSERT_GE(nDesk, 0);
  nEntry_ = nDesk;
  entry().sRemoteHost = "127.0.0.1";
  startConsole({"/ch/02/config/name", "Bass"});
  sendOSCCtrlMessage(controlSend(2, "4", 0, true), 0);
  gqFakeNow += 399;
  sendX32KeepAliveIfDue();
  EXPECT_EQ(sent(), (std::vector<std::string>{"/-action/goscene ,i 4"}));  // not yet
  gqFakeNow += 1;
  ASSERT_TRUE(runNetworkPassesUntilLoaded());
  const std::vector<std::string> aSent = sent();
  ASSERT_EQ(aSent.size(), 32u);
  EXPECT_EQ(aSent[0], "/ch/01/config/name");
}

// A production whose first X32 cue-control device was taken out (its row set
// to another kind) in the production's properties, leaving the second: the
// entry of the one taken out keeps its connection until the production is
// closed, but the subscription, and with it the button presses, go to the
// console still in the production.
TEST_F(X32Exchange, AConsoleTakenOutOfCueControlLeavesTheSubscriptionToTheOneStillThere) {
  X32Console gone, kept;
  const std::pair<X32Console*, const char*> aDesk[] = {{&gone, "Desk A"}, {&kept, "Desk B"}};
  for (int d = 0; d < 2; d++) {
    const int n = d == 0 ? nEntry_ : getBlankNetworkControlEntry();
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(n)];
    e.bExists = true;
    e.nDevType = JIX_DEVTYPE_NETWORK_IN;
    e.nDevNo = d;
    e.sLogicalDev = aDesk[d].second;
    e.nCueNetworkRemoteDev = 2;
    e.nClientConnection = aDesk[d].first->connect();
    ASSERT_NE(e.nClientConnection, 0);
    e.bNetworkDevInitialized = true;
    tyCueCtrlLogicalDev& l = grProd.aCueCtrlLogicalDevs[static_cast<size_t>(d)];
    l.sLogicalDev = aDesk[d].second;
    l.nDevType = JIX_DEVTYPE_NETWORK_IN;
    l.nRemoteDev = 2;
    l.aX32Btn = {0, 0, 0, 7, 0, 0};
  }
  grProd.aCueCtrlLogicalDevs[0].nDevType = 10;  // now a serial input
  grProd.aCueCtrlLogicalDevs[0].nRemoteDev = 0;
  setX32CueControl();
  EXPECT_EQ(x32CueControl().nConnection, gaNetworkControl[1].nClientConnection);
  EXPECT_TRUE(sendX32KeepAliveIfDue());
  EXPECT_EQ(kept.received(), (std::vector<std::string>{"/xremote"}));
  EXPECT_EQ(gone.received(), std::vector<std::string>{});
}

TEST_F(X32Exchange, CueControlTakesTheFirstLiveConsoleAndKeepsItsSubscriptionEvery9000Ms) {
  entry().nCueNetworkRemoteDev = 2;  // no connection yet
  X32Console first, second;
  const int n2 = getBlankNetworkControlEntry();
  gaNetworkControl[static_cast<size_t>(n2)].bExists = true;
  const int n3 = getBlankNetworkControlEntry();
  gaNetworkControl[static_cast<size_t>(n3)].bExists = true;
  ASSERT_EQ(std::vector<int>({nEntry_, n2, n3}), std::vector<int>({0, 1, 2}));
  for (int n : {n2, n3}) {
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(n)];
    // The production's cue-control devices 1 and 2.
    e.nDevType = JIX_DEVTYPE_NETWORK_IN;
    e.nDevNo = n;
    e.sLogicalDev = "Desk " + std::to_string(n);
    grProd.aCueCtrlLogicalDevs[static_cast<size_t>(n)].sLogicalDev = e.sLogicalDev;
    grProd.aCueCtrlLogicalDevs[static_cast<size_t>(n)].nDevType = JIX_DEVTYPE_NETWORK_IN;
    e.nCueNetworkRemoteDev = 3;
    e.nClientConnection = (n == n2 ? first : second).connect();
    ASSERT_NE(e.nClientConnection, 0);
    e.bNetworkDevInitialized = true;
  }
  grProd.aCueCtrlLogicalDevs[0].nRemoteDev = 0;
  grProd.aCueCtrlLogicalDevs[1].nRemoteDev = 2;
  grProd.aCueCtrlLogicalDevs[1].aX32Btn = {5, 6, 7, 8, 9, 10};
  grProd.aCueCtrlLogicalDevs[2].nRemoteDev = 3;
  grProd.aCueCtrlLogicalDevs[2].aX32Btn = {1, 1, 1, 1, 1, 1};
  setX32CueControl();
  EXPECT_EQ(x32CueControl().nConnection, gaNetworkControl[static_cast<size_t>(n2)].nClientConnection);
  EXPECT_TRUE(x32CueControl().bActive);
  EXPECT_EQ(x32CueControl().nButton, (std::array<int, 6>{5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(sendX32KeepAliveIfDue());  // at once
  EXPECT_EQ(first.received(), (std::vector<std::string>{"/xremote"}));
  gqFakeNow += 8999;
  EXPECT_FALSE(sendX32KeepAliveIfDue());
  gqFakeNow += 1;
  EXPECT_TRUE(sendX32KeepAliveIfDue());
  EXPECT_EQ(first.received(), (std::vector<std::string>{"/xremote"}));
  EXPECT_EQ(second.received(), std::vector<std::string>{});
  for (int n : {n2, n3}) gaNetworkControl[static_cast<size_t>(n)].nClientConnection = 0;
  setX32CueControl();
  EXPECT_EQ(x32CueControl().nConnection, 0);
  gqFakeNow += 20000;
  EXPECT_FALSE(sendX32KeepAliveIfDue());
  EXPECT_EQ(first.received(), std::vector<std::string>{});
}

// A console used for sending and for cue control on one connection, which
// a send opens again (the console was lost for a moment): the subscription
// goes on on the new connection, and the console's button presses, sent to
// it, are carried out.
TEST_F(X32Exchange, TheSubscriptionFollowsTheConnectionASendOpensAgain) {
  X32Console console;  // hears every sender: the new connection too
  ASSERT_GT(console.port(), 0);
  ASSERT_NO_FATAL_FAILURE(sendAndCueControlOnOneConnection(console));
  tyNetworkControl& send = entry();
  setX32CueControl();
  const int nOld = send.nClientConnection;
  ASSERT_EQ(x32CueControl().nConnection, nOld);
  ASSERT_TRUE(sendX32KeepAliveIfDue());
  ASSERT_EQ(console.linesUntil([](const std::string& s) { return s == "/xremote"; }).back(), "/xremote");
  // The connection is lost under a send; the next send opens a new one.
  send.bClientConnectionLive = false;
  ASSERT_EQ(sendNetworkMessage(nEntry_, "/a", 0), "127.0.0.1:" + std::to_string(console.port()));
  ASSERT_NE(send.nClientConnection, nOld);
  ASSERT_EQ(console.linesUntil([](const std::string& s) { return s == "/a"; }).back(), "/a");
  gqFakeNow += JIX_X32_KEEPALIVE_MS;
  EXPECT_TRUE(sendX32KeepAliveIfDue());
  static const char kMark[8] = {'/', 'm', 'a', 'r', 'k', 0, 0, 0};
  ASSERT_EQ(netSend(send.nClientConnection, kMark, 8), 8);
  EXPECT_EQ(console.linesUntil([](const std::string& s) { return s == "/mark"; }),
            (std::vector<std::string>{"/xremote", "/mark"}));
  // Button 7 is Go To Top: its press, sent to the subscriber, is carried out.
  samInit();
  ASSERT_TRUE(console.press(7, 1));
  runNetworkPassesUntilARequest(10);
  ASSERT_EQ(samPendingRequests().size(), 1u);
  EXPECT_EQ(samPendingRequests()[0].nRequest, JIX_SAM_GOTO_SPECIAL);
  EXPECT_EQ(samPendingRequests()[0].nParam1, 1);
  closeSharedConnection();
}

// A console used for sending and for cue control on one connection, whose
// names are loading (a load that can last minutes while the console is slow
// to answer): a user button pressed meanwhile reaches the load's reading
// first, and is carried out, not read past as a stray answer.
TEST_F(X32Exchange, AButtonPressedWhileTheConsolesNamesLoadIsCarriedOut) {
  X32Console console({"--silent", "/ch/01/config/name"});
  ASSERT_GT(console.port(), 0);
  ASSERT_NO_FATAL_FAILURE(sendAndCueControlOnOneConnection(console));
  setX32CueControl();
  ASSERT_TRUE(sendX32KeepAliveIfDue());
  ASSERT_EQ(console.linesUntil([](const std::string& s) { return s == "/xremote"; }).back(), "/xremote");
  // The channel names load; the console leaves the first query unanswered
  // and the program's clock stands still, so the load waits on it.
  getX32ChannelNames(nEntry_);
  serveX32NameLoads();
  ASSERT_EQ(console.linesUntil([](const std::string& s) { return s == "/ch/01/config/name"; }).back(),
            "/ch/01/config/name");
  ASSERT_TRUE(x32NamesLoading(nEntry_));
  samInit();
  ASSERT_TRUE(console.press(7, 1));  // Go To Top
  runNetworkPassesUntilARequest(3);
  EXPECT_TRUE(x32NamesLoading(nEntry_)) << "the query still waits for its answer";
  ASSERT_EQ(samPendingRequests().size(), 1u);
  EXPECT_EQ(samPendingRequests()[0].nRequest, JIX_SAM_GOTO_SPECIAL);
  EXPECT_EQ(samPendingRequests()[0].nParam1, 1);
  EXPECT_EQ(gsStatusText, "Network IN  /-stat/userpar/07/value ,i 1: Go To Top");
  cancelX32NameLoads(nEntry_);
  closeSharedConnection();
}

// A console used for sending and for cue control on one connection, subscribed
// already when the send device's check asks it for "/info" (a send device
// added to a console whose buttons run the show): a button pressed just then
// reaches the check ahead of the answer, and is carried out, not taken for
// the answer and lost.
TEST_F(X32Exchange, AButtonPressedWhileTheConsoleIsAskedForInfoIsCarriedOut) {
  X32Console console;
  ASSERT_GT(console.port(), 0);
  ASSERT_NO_FATAL_FAILURE(sendAndCueControlOnOneConnection(console));
  setX32CueControl();
  ASSERT_TRUE(sendX32KeepAliveIfDue());
  ASSERT_EQ(console.linesUntil([](const std::string& s) { return s == "/xremote"; }).back(), "/xremote");
  samInit();
  ASSERT_TRUE(console.press(7, 1));  // Go To Top
  ASSERT_EQ(console.linesUntil([](const std::string& s) { return s.rfind("pressed", 0) == 0; }).back(),
            "pressed 7 1");
  EXPECT_EQ(getX32Data(nEntry_), 1);
  cancelX32NameLoads(nEntry_);  // the names are not this test's
  runNetworkPassesUntilARequest(3);
  ASSERT_EQ(samPendingRequests().size(), 1u);
  EXPECT_EQ(samPendingRequests()[0].nRequest, JIX_SAM_GOTO_SPECIAL);
  EXPECT_EQ(samPendingRequests()[0].nParam1, 1);
  EXPECT_EQ(gsStatusText, "Network IN  /-stat/userpar/07/value ,i 1: Go To Top");
  closeSharedConnection();
}

TEST_F(X32Exchange, AUserButtonPressCarriesOutItsCommandAndAReleaseOrAnUnassignedButtonDoesNothing) {
  tyX32CueControl rButtons;
  rButtons.nButton = {0, 0, 0, 7, 0, 12};
  putX32CueControl(rButtons);
  tyNetworkControl& e = entry();
  e.sOSCAddress = "/-stat/userpar/07/value";
  e.sOSCTypeTags = "i";
  e.nOSCCountI = 1;
  e.nOSCLong = {1};
  processNetworkInput_X32(nEntry_);
  ASSERT_EQ(samPendingRequests().size(), 1u);
  EXPECT_EQ(samPendingRequests()[0].nRequest, JIX_SAM_GOTO_SPECIAL);
  EXPECT_EQ(samPendingRequests()[0].nParam1, 1);
  EXPECT_EQ(gsStatusText, "Network IN  /-stat/userpar/07/value ,i 1: Go To Top");
  samInit();
  e.nOSCLong = {0};  // released
  processNetworkInput_X32(nEntry_);
  for (const char* s : {"/-stat/userpar/08/value", "/-stat/userpar/25/value", "/-stat/userpar/x7/value",
                        "/-stat/other/07/value"}) {
    e.sOSCAddress = s;
    e.nOSCLong = {1};
    processNetworkInput_X32(nEntry_);
  }
  EXPECT_TRUE(samPendingRequests().empty());
  e.sOSCAddress = "/-stat/userpar/12/value";
  processNetworkInput_X32(nEntry_);
  ASSERT_EQ(samPendingRequests().size(), 1u);
  EXPECT_EQ(samPendingRequests()[0].nParam1, 3);
  EXPECT_EQ(x32ButtonCommand("/-stat/userpar/12/value", 1), 5);
}

}  // namespace
