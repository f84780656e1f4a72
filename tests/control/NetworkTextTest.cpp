// The network text commands: the parser's vocabulary, the cleaning and
// cutting of a received text, and what each command asks of the cue list.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "EmptyRecords.h"
#include "NetPeer.h"
#include "control/NetworkText.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"
#include "startup/Lang.h"

namespace {

// sLabel is compared only for rows whose command is recognised; sLabel2 and sDescr are compared
// for every row, so a refused command must leave both as the row gives them.
struct tyParseCase {
  const char* sCommand;
  int nAction;
  const char* sLabel;
  const char* sLabel2;
  const char* sDescr;
};

// Case is ignored, and a known word may have more text after it, as "jixpollxyz" shows. A refused
// command gets JIX_NETIN_NONE with an empty description, while text outside the vocabulary, such
// as "abc", gets "Unknown command". The label "0" is described as GO instead of as a cue.
TEST(NetworkTextParse, EachCommandOfTheVocabularyGivesItsActionLabelsAndDescription) {
  const tyParseCase aCase[] = {
      {"jixgotop", JIX_NETIN_GOTOTOP, "", "", "Go to Top"},
      {"JIXGOTOTOP", JIX_NETIN_GOTOTOP, "", "", "Go to Top"},
      {"jixgo(\"1A\")", JIX_NETIN_GO, "1A", "", "Activate Cue 1A"},
      {"JIXGO(\"Act 1\")", JIX_NETIN_GO, "Act 1", "", "Activate Cue Act 1"},
      {"jixgo(\"0\")", JIX_NETIN_GO, "0", "", "GO"},
      {"jixgo(\"0\")[exp\"12\"]", JIX_NETIN_GO, "0", "12", "GO"},
      {"jixgo(\"0\")[exp \"12\"]", JIX_NETIN_GO, "0", "12", "GO"},
      {"jixgo(\"\")", JIX_NETIN_NONE, "", "", ""},   // empty label
      {"jixgo(\"1", JIX_NETIN_NONE, "", "", ""},     // too short
      {"jixstopall", JIX_NETIN_STOPALL, "", "", "Stop All"},
      {"jixstop(\"x\")", JIX_NETIN_STOP, "x", "", "Stop Cue x"},
      {"jixstop(\"\")", JIX_NETIN_NONE, "", "", ""},
      {"jixgotonext", JIX_NETIN_GOTONEXT, "", "", "Go to Next"},
      {"jixgoback", JIX_NETIN_GOBACK, "", "", "Go Back"},
      {"jixfirenext", JIX_NETIN_FIRENEXT, "", "", "Fire Next"},
      {"jixpoll", JIX_NETIN_POLL, "", "", ""},
      {"jixpollxyz", JIX_NETIN_POLL, "", "", ""},
      {"jixclearlog", JIX_NETIN_NONE, "", "", ""},
      {"jixcheckfocus=0", JIX_NETIN_NONE, "", "", "Ignore Lost Focus"},
      {"jixcheckfocus=1", JIX_NETIN_NONE, "", "", "Check Lost Focus"},
      {"jixcheckfocus=2", JIX_NETIN_NONE, "", "", ""},
      {"/cue/go", JIX_NETIN_NONE, "", "", ""},
      {"abc", JIX_NETIN_NONE, "", "", "Unknown command"},
      {"", JIX_NETIN_NONE, "", "", "Unknown command"},
  };
  for (const tyParseCase& c : aCase) {
    const tyNetworkCommand cmd = parseNetworkCommand(c.sCommand);
    EXPECT_EQ(cmd.nAction, c.nAction) << c.sCommand;
    // For JIX_NETIN_NONE the label is compared with itself, so the parser is free to leave
    // anything there. Callers must look at nAction before they use sLabel.
    EXPECT_EQ(cmd.sLabel, cmd.nAction == JIX_NETIN_NONE ? cmd.sLabel : std::string(c.sLabel)) << c.sCommand;
    EXPECT_EQ(cmd.sLabel2, c.sLabel2) << c.sCommand;
    EXPECT_EQ(cmd.sDescr, c.sDescr) << c.sCommand;
  }
  // The parser itself accepts blanks around the equals sign. Without a value the result is -1,
  // which keeps "not given" apart from the real settings 0 and 1.
  EXPECT_EQ(parseNetworkCommand("jixcheckfocus = 0").nCheckFocus, 0);
  EXPECT_EQ(parseNetworkCommand("jixcheckfocus=1").nCheckFocus, 1);
  EXPECT_EQ(parseNetworkCommand("jixcheckfocus").nCheckFocus, -1);
}

// Only a carriage return followed by a line feed counts as one end. In "a\n\rb" the order is
// reversed, so there are two ends with an empty command between them. An end at the close of the
// text adds no empty command, and a piece without the product word, such as "abc", is kept whole.
TEST(NetworkTextParse, ATextIsCutAtItsLineEndsAndEachCommandLosesWhatPrecedesTheProductWord) {
  using V = std::vector<std::string>;
  const struct { std::string text; V commands; } cases[] = {
      {"abc\rjixgotop", V{"abc", "jixgotop"}},
      {"xyzJIXpoll", V{"JIXpoll"}},
      {"a\r\rb", V{"a", "", "b"}},
      {"jixgo\r", V{"jixgo"}},
      {"", V{}},
      // A line feed ends a command as a carriage return does; the two
      // together are one line end.
      {"abc\njixgotop\n", V{"abc", "jixgotop"}},
      {"a\r\nb\r\n", V{"a", "b"}},
      {"a\n\nb", V{"a", "", "b"}},
      {"a\r\n\r\nb", V{"a", "", "b"}},
      {"a\n\rb", V{"a", "", "b"}},
  };
  // PrintToString shows the control characters as escapes, so a failing row can be told from its
  // neighbours.
  for (const auto& c : cases) EXPECT_EQ(cutNetworkCommands(c.text), c.commands) << testing::PrintToString(c.text);
}

TEST(NetworkTextParse, ThePollReplyGivesTheTimeInTwoDigitFields) {
  EXPECT_EQ(buildNetworkPollReply(7, 5, 9), "jixpr 1 07:05:09");
  EXPECT_EQ(buildNetworkPollReply(23, 59, 0), "jixpr 1 23:59:00");
}

// A production of cues built by hand, one text cue-control entry, and the
// network sends caught where the stand-in reports them.
class NetworkTextInput : public ::testing::Test {
protected:
  // The commands work on global records, so each test starts from emptied cues, an emptied request
  // queue and one network entry. The entry is taken last because clearing gaNetworkControl would
  // invalidate its index.
  void SetUp() override {
    LoadLanguage("ENUS", 0);
    jixtest::emptyRecords(200);
    samInit();
    gaNetworkControl.clear();
    // Goes with the cleared list: -1 says that no entry is in use, and getBlankNetworkControlEntry
    // then hands out the index kept in nEntry_.
    gnLastNetworkControl = -1;
    nEntry_ = getBlankNetworkControlEntry();
    // Type 11 makes the entry a cue-control device, whose text is read as commands. Tests that
    // need a control-send device change it to 7.
    gaNetworkControl[static_cast<size_t>(nEntry_)].nDevType = 11;
    gnNetworkEventClient = 77;
    gbTestMonitorOpen = false;
    gbCheckFocus = true;
  }
  // These globals outlive the fixture. grProd is not among them, so a test that changes it puts it
  // back itself.
  void TearDown() override {
    gbTestMonitorOpen = false;
    gbCheckFocus = true;
    samInit();
    gaNetworkControl.clear();
    gnLastNetworkControl = -1;
  }
  // Appends a cue and returns its index, which is what a queued request carries in place of the
  // label. gnCueEnd must stay one past gnLastCue, and the first cue added gets index 1.
  int addCue(const std::string& sLabel, int nState = JIX_CUE_STATE_READY) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[i].sCue = sLabel;
    aCue[i].nCueState = nState;
    return i;
  }
  // The requests queued for the main thread, as "code p1 p3 s4".
  std::vector<std::string> requests() {
    // Reads the queue without emptying it, so a test that goes on to a second round calls samInit
    // first. The second parameter is left out of the text and therefore goes unchecked.
    std::vector<std::string> a;
    for (const tySamRequest& r : samPendingRequests())
      a.push_back(std::to_string(r.nRequest) + " " + std::to_string(r.nParam1) + " " + std::to_string(r.nParam3) +
                  (r.sParam4.empty() ? "" : " " + r.sParam4));
    return a;
  }
  // Must build the same text as requests(), including leaving out an empty fourth parameter. A
  // stop of cue 1 reads as the request code followed by "1 1 ALL".
  static std::string req(int nCode, int p1, int p3 = 0, const std::string& s4 = "") {
    return std::to_string(nCode) + " " + std::to_string(p1) + " " + std::to_string(p3) + (s4.empty() ? "" : " " + s4);
  }
  // Takes the whole receive path, where device type, message responses and the choice between OSC
  // and text have their say. Tests that call processNetworkInput_NonOSC start after those
  // decisions.
  void receive(const std::string& sBytes) {
    // Zeroed first, so that the end of a longer earlier message cannot follow a shorter one.
    gmNetworkReceiveBuffer.fill(0);
    std::memcpy(gmNetworkReceiveBuffer.data(), sBytes.data(), std::min(sBytes.size(), gmNetworkReceiveBuffer.size()));
    gnNetworkBytesReceived = static_cast<int>(std::min(sBytes.size(), gmNetworkReceiveBuffer.size()));
    processNetworkReceiveBuffer(nEntry_, 0);
  }
  int nEntry_ = -1;
};

// Blanks outside the quotes vanish and those just inside are trimmed, but the one within "Act 1"
// stays, or the label would not match its cue. The status line shows the cleaned text with its
// capitals kept. Q1 is there so that the expected indexes are not simply the first.
TEST_F(NetworkTextInput, GoInCapitalsWithBlanksAroundTheBracketActivatesTheQuotedCue) {
  addCue("Q1");
  const int n1A = addCue("1A");
  const int nAct = addCue("Act 1");
  processNetworkInput_NonOSC("  JIXGO ( \"1A\" )  ", nEntry_);
  EXPECT_EQ(gsStatusText, "Network In: JIXGO(\"1A\"): Activate Cue 1A");
  processNetworkInput_NonOSC("jixgo(\" Act 1 \")", nEntry_);
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GO_REMOTE, n1A), req(JIX_SAM_GO_REMOTE, nAct)}));
  // The received commands wait in a list of their own before they are carried out; a count of 0
  // shows that it was worked off within the call.
  EXPECT_EQ(gnNetworkInCount, 0);
}

// A plain go carries -1, meaning no particular cue. With an expectation a different request is
// queued, and it carries the index of the expected cue, here 2 for "12".
TEST_F(NetworkTextInput, GoZeroIsTheGoButtonAndWithAnExpectationAsksForAGoThatExpectsThatCue) {
  addCue("10");
  const int n12 = addCue("12");
  processNetworkInput_NonOSC("jixgo(\"0\")", nEntry_);
  processNetworkInput_NonOSC("jixgo(\"0\") [exp \"12\"]", nEntry_);
  EXPECT_EQ(requests(),
            (std::vector<std::string>{req(JIX_SAM_GO_REMOTE, -1), req(JIX_SAM_GO_WITH_EXPECTED_CUE, n12)}));
}

TEST_F(NetworkTextInput, LabelsThatNameNoCueOrADisabledCueAskForNothing) {
  const int n = addCue("5");
  aCue[n].bCueCurrentlyEnabled = false;
  // Five refusals in one block: a disabled cue, an unknown label, an empty label for go and for
  // stop, and an expected cue that does not exist. The last one shows that a go with a bad
  // expectation is dropped and does not fall back to a plain go.
  processNetworkInput_NonOSC("jixgo(\"5\")|jixgo(\"6\")|jixgo(\"\")|jixstop(\"\")|jixgo(\"0\")[exp\"9\"]", nEntry_);
  EXPECT_TRUE(requests().empty());
}

TEST_F(NetworkTextInput, StopAndNavigationCommandsQueueTheirRequests) {
  const int nX = addCue("x");
  // The stop asks for "X" while the cue is "x", so labels are matched without regard to case. The
  // special moves are told apart by the first parameter: 1 for top, 2 for back and 3 for next.
  processNetworkInput_NonOSC("jixstop(\"X\")|jixgotop|jixgoback|jixgotonext", nEntry_);
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_STOP_CUE, nX, 1, "ALL"), req(JIX_SAM_GOTO_SPECIAL, 1),
                                                  req(JIX_SAM_GOTO_SPECIAL, 2), req(JIX_SAM_GOTO_SPECIAL, 3)}));
  EXPECT_EQ(gsStatusText, "Network In: jixgotonext: Go to Next");
}

// A controller that sends the same move twice in one block moves the cue to
// go twice.
TEST_F(NetworkTextInput, EachOfTwoLikeMovesInOneBlockIsCarriedOut) {
  processNetworkInput_NonOSC("jixgotonext|jixgotonext|jixgoback|jixgoback", nEntry_);
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GOTO_SPECIAL, 3), req(JIX_SAM_GOTO_SPECIAL, 3),
                                                  req(JIX_SAM_GOTO_SPECIAL, 2), req(JIX_SAM_GOTO_SPECIAL, 2)}));
}

TEST_F(NetworkTextInput, ThreeLettersAndGoToTopAreTwoCommandsOfWhichTheFirstIsUnknown) {
  // The bar separates commands as a line end does. An unknown command does not stop the ones after
  // it, and the status line is left showing the last.
  processNetworkInput_NonOSC("abc|jixgotop", nEntry_);
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GOTO_SPECIAL, 1)}));
  EXPECT_EQ(gsStatusText, "Network In: jixgotop: Go to Top");
  processNetworkInput_NonOSC("abc", nEntry_);
  EXPECT_EQ(gsStatusText, "Network In: abc: Unknown command");
}

TEST_F(NetworkTextInput, LettersBeforeThePollAreDroppedAndThePollIsAnsweredToTheEventsClient) {
  jixtest::NetPeer client;
  const int nPort = client.askPort("listen tcp");
  ASSERT_GT(nPort, 0);
  // The connection is made before the peer is asked to accept it, which works because the
  // listening socket already queues it.
  const int nConnection = netOpenClient("127.0.0.1", nPort, NET_TCP, 2000);
  ASSERT_NE(nConnection, 0);
  ASSERT_EQ(client.ask("accept"), "ok");
  // The reply goes to the client of the current network event, not to a connection held by the
  // entry, so the event's client must be the real connection here.
  gnNetworkEventClient = nConnection;
  processNetworkInput_NonOSC("hello there jixpoll", nEntry_);
  const std::string sGot = client.ask("recv");
  // Closed before the next check, which can end the test early.
  netClose(nConnection);
  ASSERT_EQ(sGot.rfind("data ", 0), 0u) << sGot;
  std::string sReply;
  // The peer reports the bytes as hex digits after the five characters of "data ". Two digits make
  // one byte, so "data 6a69" gives "ji". The bound i + 1 keeps a lone last digit from being read
  // as a byte.
  for (size_t i = 5; i + 1 < sGot.size(); i += 2) sReply.push_back(static_cast<char>(std::stoi(sGot.substr(i, 2), nullptr, 16)));
  // The time comes from the clock, so only its form can be checked.
  EXPECT_TRUE(std::regex_match(sReply, std::regex("jixpr 1 [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << sReply;
}

// Cue 2, fading out, still counts as active and is the last such cue, so the search starts at 3.
// It passes over 3 (disabled), 4 (hotkey) and 5 (started by time) and lands on 6.
TEST_F(NetworkTextInput, FireNextGoesToTheCueAfterTheLastActiveOnePassingOverDisabledAndNonLinearCues) {
  addCue("1", JIX_CUE_STATE_PLAYING);
  addCue("2", JIX_CUE_STATE_FADING_OUT);
  const int n3 = addCue("3");
  aCue[n3].bCueCurrentlyEnabled = false;
  const int n4 = addCue("4");
  aCue[n4].bHotkey = true;
  const int n5 = addCue("5");
  aCue[n5].nActivationMethod = JIX_ACT_TIME;
  const int n6 = addCue("6");
  processNetworkInput_NonOSC("jixfirenext", nEntry_);
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GO_REMOTE, n6)}));
  samInit();
  // With cue 2 ready and cue 1 completed there is no active cue to search from, and the command
  // then asks for nothing instead of firing the first cue.
  aCue[2].nCueState = JIX_CUE_STATE_READY;
  aCue[1].nCueState = JIX_CUE_STATE_COMPLETED;
  processNetworkInput_NonOSC("jixfirenext", nEntry_);  // nothing active
  EXPECT_TRUE(requests().empty());
}

TEST_F(NetworkTextInput, WhileTheMonitorIsOpenCommandsAreListedNotCarriedOutButTheFocusSwitchStillActs) {
  gbTestMonitorOpen = true;
  const std::string sBefore = gsStatusText;
  // Both commands come in one block: the move must leave no request, while the focus switch after
  // it must still change gbCheckFocus. Neither may touch the status line.
  processNetworkInput_NonOSC("jixgotop|jixcheckfocus=0", nEntry_);
  EXPECT_TRUE(requests().empty());
  EXPECT_FALSE(gbCheckFocus);
  EXPECT_EQ(gsStatusText, sBefore);
  gbTestMonitorOpen = false;
  processNetworkInput_NonOSC("jixcheckfocus=1", nEntry_);
  EXPECT_TRUE(gbCheckFocus);
  EXPECT_EQ(gsStatusText, "Network In: jixcheckfocus=1: Check Lost Focus");
}

TEST_F(NetworkTextInput, ABlockOfMoreCommandsThanTheQueueHoldsCarriesOutEveryOne) {
  std::string sText;
  // Cue "c1" gets index 1 and "c150" index 150, so the first and last requests show that the block
  // was carried out from end to end and in order.
  for (int i = 1; i <= 150; i++) {
    addCue("c" + std::to_string(i));
    sText += "jixgo(\"c" + std::to_string(i) + "\")|";
  }
  processNetworkInput_NonOSC(sText, nEntry_);
  const std::vector<std::string> a = requests();
  ASSERT_EQ(a.size(), 150u);
  EXPECT_EQ(a.front(), req(JIX_SAM_GO_REMOTE, 1));
  EXPECT_EQ(a.back(), req(JIX_SAM_GO_REMOTE, 150));
  EXPECT_EQ(gnNetworkInCount, 0);
}

// However a sender ends its lines (carriage return, line feed, both), each
// line is one command, and a line end of two bytes gives no empty command.
TEST_F(NetworkTextInput, EveryLineIsACommandWhateverEndsIt) {
  // Q1 is added before Q8 but asked for after it, so the expected requests follow the order of the
  // lines and not that of the cues.
  const int q1 = addCue("Q1"), q8 = addCue("Q8");
  for (const char* sEnd : {"\r", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(sEnd)));
    samInit();
    receive(std::string("jixgo(\"Q8\")") + sEnd + "jixgo(\"Q1\")" + sEnd + "jixgotop" + sEnd);
    EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GO_REMOTE, q8), req(JIX_SAM_GO_REMOTE, q1),
                                                    req(JIX_SAM_GOTO_SPECIAL, 1)}));
    EXPECT_EQ(gsStatusText, "Network In: jixgotop: Go to Top");
  }
}

TEST_F(NetworkTextInput, ReceivedBytesAreReadUpToTheFirstZeroWithControlBytesRemoved) {
  // The zero byte is added as a string of its own because a literal converted to std::string ends
  // at its first zero. The byte count covers "jixstopall" too, yet it must not be read.
  receive(std::string("\x01\x02jix\x03gotop") + std::string(1, '\0') + "jixstopall");
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GOTO_SPECIAL, 1)}));
  samInit();
  receive("\xff\xfe\x80garbage\x90");  // not a command, not UTF-8: shown as unknown, nothing done
  EXPECT_TRUE(requests().empty());
  EXPECT_NE(gsStatusText.find("Unknown command"), std::string::npos);
}

TEST_F(NetworkTextInput, DataBeginningWithASlashIsNotReadAsTextAndARemoteAppEntryIgnoresText) {
  // Read as text, this would lose the slash along with whatever else precedes the product word and
  // become a go to top. The slash must therefore be looked at before the text is cut into
  // commands.
  receive("/jixgotop\n");
  EXPECT_TRUE(requests().empty());
  // The same text that is a command for a plain cue-control entry now has no effect.
  gaNetworkControl[static_cast<size_t>(nEntry_)].bRAIDev = true;
  receive("jixgotop");
  EXPECT_TRUE(requests().empty());
}

TEST_F(NetworkTextInput, ACueControlEntryIsNeverTakenForTheProjectorOfTheSameDeviceNumber) {
  const int n1A = addCue("1A");
  grProd.aCtrlSendLogicalDevs[0].nRemoteDev = 2;  // control-send device 0 is a projector
  // Device number 0 would also pick the projector in aCtrlSendLogicalDevs[0]. The number may be
  // used as an index there only for a control-send entry, or the go would be taken for projector
  // traffic.
  gaNetworkControl[static_cast<size_t>(nEntry_)].nDevNo = 0;
  processNetworkInput_NonOSC("JIXGO ( \"1A\" )", nEntry_);
  grProd = tyProd{};
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GO_REMOTE, n1A)}));
}

// A projector that asks for a login greets every connection with its
// challenge: the user is told once in the run, whatever the greetings.
TEST_F(NetworkTextInput, AProjectorAskingForALoginIsReportedOncePerRun) {
  jixtest::BoxLog boxes;
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Proj";
  grProd.aCtrlSendLogicalDevs[0].nRemoteDev = 2;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry_)];
  // As a control-send entry, nDevNo now does pick aCtrlSendLogicalDevs[0], whose name must appear
  // in the message box.
  e.nDevType = 7;
  e.nDevNo = 0;
  // The flag belongs to the whole run, so it is cleared before and after the test. Otherwise an
  // earlier warning would hide this one, or this one a later one.
  gbPJLinkWarned = false;
  receive("PJLINK 1 498e4a67\r");
  // A second greeting with another challenge must add no box, so the warning hangs on the flag and
  // not on the text. The "PJLINK 0" that follows asks for no login.
  receive("PJLINK 1 0c7a5b21\r");
  receive("PJLINK 0\r");
  grProd = tyProd{};
  EXPECT_EQ(boxes.text(), "Proj\tPJ-Link projector authentication is ON. Please set this to OFF to "
                          "control the projector from JIX.\n");
  EXPECT_TRUE(gbPJLinkWarned);
  gbPJLinkWarned = false;
}

// With network cue control switched off for the run nothing received is a
// command: neither a cue-control device's text nor, besides the message
// responses it meets, what a control-send device sends, as text or as OSC.
TEST_F(NetworkTextInput, WithNetworkCueControlSwitchedOffNothingReceivedIsACommand) {
  addCue("Q1");
  // Here 2 switches network cue control off and 1, set further down, switches it on.
  grSession.nNetworkInEnabled = 2;
  // The OSC row gives its length because the message holds zero bytes: 8 for the address, 4 for
  // the type tags and 4 for "Q1", 16 in all.
  struct Case {
    const char* sWhat;
    int nDevType;
    std::string sBytes;
  } const cases[] = {
      {"a cue-control device's text", 11, "jixgotop\r"},
      {"a control-send device's text", 7, "jixgo(\"Q1\")\r"},
      {"a control-send device's OSC", 7, std::string("/cue/go\0,s\0\0Q1\0\0", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    gaNetworkControl[static_cast<size_t>(nEntry_)].nDevType = c.nDevType;
    receive(c.sBytes);
    EXPECT_TRUE(requests().empty());
  }
  grSession.nNetworkInEnabled = 1;
  receive("jixgotop\r");  // cue control on again: the same text is a command
  EXPECT_EQ(requests(), (std::vector<std::string>{req(JIX_SAM_GOTO_SPECIAL, 1)}));
  grSession.nNetworkInEnabled = 0;
}

}  // namespace

// A device's words keep their blanks in its message responses, while the
// received text loses them in the cleaning for commands: a response still
// matches the text as the device sent it, and the text is no command.
TEST_F(NetworkTextInput, AResponseOfWordsWithBlanksMatchesTheTextAsTheDeviceSentIt) {
  addCue("Q1");
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry_)];
  e.nDevType = 7;
  e.nDevNo = 0;
  tyCtrlSendLogicalDev& l = grProd.aCtrlSendLogicalDevs[0];
  // This is the highest index in use, not a count, so 0 means one response.
  l.nMaxMsgResponse = 0;
  l.aMsgResponse[0].nMsgAction = 3;  // ready
  // Blanks at either end, the line end and the case do not matter in the comparison, but the
  // blanks between words are kept. In the last row the response does not match, so the received
  // text is tried as a command.
  struct Case {
    const char* sResponse;
    std::string sReceived;
    bool bMatches;
  } const cases[] = {
      {"Login OK", "Login OK\r\n", true},
      {"Please enter password:", "  please enter PASSWORD:\r", true},
      {"READY", "READY\r\n", true},
      {"System ready", "jixgotop\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sResponse);
    samInit();
    l.aMsgResponse[0].sReceiveMsg = c.sResponse;
    // A match sets this flag, so it is cleared for each row; otherwise the last row would pass or
    // fail on what an earlier one left.
    e.bReadyToSend = false;
    receive(c.sReceived);
    EXPECT_EQ(e.bReadyToSend, c.bMatches);
    // A matched response queues nothing, while the unmatched "jixgotop" queues its request, so the
    // queue is empty exactly when the row matches.
    EXPECT_EQ(requests().empty(), c.bMatches);
  }
  grProd = tyProd{};
}
