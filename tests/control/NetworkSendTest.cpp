// Network send strings in the serial entry modes, the readable form of OSC
// commands and the item numbers typed for an X32.
#include <gtest/gtest.h>

#include "EmptyRecords.h"
#include "control/NetworkSend.h"
#include "model/CueCommon.h"
#include "startup/Lang.h"

namespace {

// Runs one control message through the string builder and checks both of its results: the display
// text it returns and the text it stores in sSendString. Every test works on the same record, slot
// 5 of aSub[2], which SetUp empties first, so a test sets only the fields it depends on.
class NetworkSend : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    jixtest::emptyRecords(4);
  }
  tyCtrlSend& message() { return aSub[2].aCtrlSend[5]; }
  // The record is reset before the arguments go in, so no row inherits text or flags from the row
  // before. The return value is the display text; the text to send is left in the record.
  std::string build(int nMode, const std::string& sEntered, bool bCR, bool bLF) {
    tyCtrlSend& m = message();
    m = tyCtrlSend{};
    m.bNetworkSend = true;
    m.nEntryMode = nMode;
    m.sEnteredString = sEntered;
    m.bAddCR = bCR;
    m.bAddLF = bLF;
    return buildNetworkSendString(2, 5, true);
  }
};

TEST_F(NetworkSend, EntryModesGiveTheTextAndItsDisplay) {
  struct Row {
    int nMode;
    const char* sEntered;
    bool bCR, bLF;
    std::string sSend;
    const char* sDisplay;
  };
  // Mode 0 drops trailing blanks, so "AB  " gives 41 42, then CR before LF. Mode 2 turns known
  // names such as <STX> into one character and leaves <XYZ> as typed. Mode 1 reads hex pairs: 00
  // shows in the display but adds no character to the send string. Mode 5 ignores the entered text
  // yet still adds the LF.
  const Row rows[] = {
      {0, "AB  ", true, true, "AB\r\n", "41 42 0D 0A"},
      {0, "", true, false, "\r", "0D"},
      {2, "<STX>X<RS>", false, false, "\x02X\x1e", "02 58 1E"},
      {2, "<nul>A", false, false, "A", " 41"},  // the NUL gives no character, only its blank
      {2, "<XYZ>", false, false, "<XYZ>", "3C 58 59 5A 3E"},
      // Characters beyond the first 256 go out as typed in both text modes,
      // not as the character of their code's low byte ("R" for the first);
      // the display shows the bytes the network is sent for them.
      {0, "\u0152\u20ac", false, false, "\u0152\u20ac", "8C 80"},
      {2, "\u0152<CR>\u20ac", false, false, "\u0152\r\u20ac", "8C 0D 80"},
      {1, "41 00 42", false, false, "AB", "41 00 42"},
      {1, "4x41", true, false, "\r", "4 0D"},
      {1, "e9", false, false, "\xc3\xa9", "E9"},  // code E9 held as that character
      {5, "AB", false, true, "\n", "0A"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(build(r.nMode, r.sEntered, r.bCR, r.bLF), r.sDisplay) << r.sEntered;
    EXPECT_EQ(message().sSendString, r.sSend) << r.sEntered;
  }
}

TEST_F(NetworkSend, OnlyNetworkMessagesAreBuilt) {
  tyCtrlSend& m = message();
  m.bNetworkSend = false;
  m.sEnteredString = "AB";
  // The old text shows that a message which is not a network one is left untouched, not cleared.
  m.sSendString = "old";
  EXPECT_EQ(buildNetworkSendString(2, 5, true), "");
  EXPECT_EQ(message().sSendString, "old");
  EXPECT_EQ(buildNetworkSendString(-1, 5, true), "");
}

TEST_F(NetworkSend, OSCCommandsReadAsAddressAndItem) {
  struct Row {
    int nType;
    const char* sItem;
    bool bPlaceHolder;
    int nMuteAction;
    const char* sReadable;
  };
  // Type 4 pads the channel to two digits, so "3" becomes /ch/03. The mute action is sent as it
  // stands for a channel but inverted for a mute group: action 0 means mute, which is mix/on 0 for
  // a channel and 1 for a group.
  const Row rows[] = {
      {1, "12", false, 0, "/-action/gocue ,i 12"},
      {1, "", true, 0, "/-action/gocue ,i ?"},
      {2, "intro", false, 0, "/-action/goscene ,i ?"},  // no such name, no number
      {3, "4", false, 0, "/-action/gosnippet ,i 4"},
      {4, "3", false, 1, "/ch/03/mix/on ,i 1"},
      {4, "12", false, 0, "/ch/12/mix/on ,i 0"},
      {4, "lead vox", false, 1, "/ch/?/mix/on ,i 1"},
      {5, "3", false, 0, "/config/mute/3 ,i 1"},
      {5, "3", false, 1, "/config/mute/3 ,i 0"},
      {6, "/lr/mix/fader ,f 0.5", false, 0, "/lr/mix/fader ,f 0.5"},
      {9, "1", false, 0, ""},
  };
  for (const Row& r : rows) {
    tyCtrlSend& m = message();
    m = tyCtrlSend{};
    m.bNetworkSend = m.bIsOSC = true;
    m.nNetworkControlIndex = 0;
    m.nOSCCmdType = r.nType;
    m.sOSCItemString = r.sItem;
    m.bOSCItemPlaceHolder = r.bPlaceHolder;
    m.nOSCMuteAction = r.nMuteAction;
    EXPECT_EQ(buildNetworkSendString(2, 5, true), r.sReadable) << r.nType << " " << r.sItem;
    EXPECT_EQ(message().sSendString, r.sReadable);
  }
}

TEST_F(NetworkSend, OSCDescriptions) {
  tyCtrlSend& m = message();
  m.bIsOSC = true;
  m.nOSCCmdType = 5;
  m.sOSCItemString = "3";
  m.nOSCMuteAction = 0;
  EXPECT_EQ(buildOSCDisplayInfo(aSub[2], 5), "Mute Mute Group 3");
  m.nOSCCmdType = 4;
  m.nOSCMuteAction = 1;
  // The placeholder wins over the item text, which still holds "3" here.
  m.bOSCItemPlaceHolder = true;
  EXPECT_EQ(buildOSCDisplayInfo(aSub[2], 5), "Unmute Channel ?");
  m.nOSCCmdType = 6;
  m.bOSCItemPlaceHolder = false;
  m.sOSCItemString = "/x";
  EXPECT_EQ(buildOSCDisplayInfo(aSub[2], 5), "OSC /x");
  m.bIsOSC = false;
  EXPECT_EQ(buildOSCDisplayInfo(aSub[2], 5), "");
}

// Types 4 and 5 count from zero, so "07" gives 6, while type 1 keeps the number as typed. A result
// of -1 stands for no number, but -3 shows that other negative values are passed through.
TEST_F(NetworkSend, ItemNumbersTypedAsNumbers) {
  EXPECT_EQ(getOSCItemNumber(0, 4, "07", false), 6);  // channels count from 1
  EXPECT_EQ(getOSCItemNumber(0, 5, " 2 ", false), 1);
  EXPECT_EQ(getOSCItemNumber(0, 1, "12", false), 12);
  EXPECT_EQ(getOSCItemNumber(0, 1, "-3", false), -3);
  EXPECT_EQ(getOSCItemNumber(0, 1, "12", true), -1);
  EXPECT_EQ(getOSCItemNumber(-1, 1, "12", false), -1);
  EXPECT_EQ(getOSCItemNumber(0, 1, "   ", false), -1);
  EXPECT_EQ(getOSCItemNumber(0, 2, "intro", false), -1);
}

}  // namespace
