// Serial cue-control lines: the commands they hold, and the handling of the
// received-line list (carried out once, aged when incomplete, emptied when
// every line is done). The commands' effect on a show is tested in
// tests/show.
#include "SerialTestSupport.h"

#include "GuiEnv.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"

namespace serialtest {
namespace {

using RS232In = SerialFixture;

// The lines in the device test monitor's list so far.
std::vector<std::string> listed() {
  std::vector<std::string> a;
  for (int i = 0; i < guiCountGadgetItems(gWMT.lstTestMidiInfo); i++)
    a.push_back(guiGetGadgetItemText(gWMT.lstTestMidiInfo, i));
  return a;
}

TEST_F(RS232In, LinesGiveTheirCommandParameterAndDescription) {
  struct Row {
    const char* sLine;
    const char* sCommand;
    const char* sParam;
    const char* sDesc;
  };
  const Row rows[] = {
      {"jixgotop\r", "GOTOP", "", "Go Top"},
      {"JIXGOTOP extra\r", "GOTOP", "", "Go Top"},
      {"jixgo(\"0\")\r", "GO", "0", "Go Button"},
      {"jixgo(\"12\")\r", "GO", "12", "Activate Cue 12"},
      {"JIXGO(\"Q1a\")\r", "GO", "Q1a", "Activate Cue Q1a"},  // the label keeps its case
      {"jixgo(\"A\"\r", "GO", "A", "Activate Cue A"},        // what follows the quote is not looked at
      {"jixgo(\"\")\r", "", "", ""},                           // a label needs a character
      {"jixgo(\"x\r", "", "", ""},                             // and its closing quote
      {"jixstopall\r", "STOPALL", "", "Stop All"},
      {"jixstop(\"A1\")\r", "STOP", "A1", "Stop Cue A1"},
      {"jixstop(\"\")\r", "", "", ""},
      {"jixpoll\r", "", "", ""},
      {"hello\r", "", "", ""},
  };
  for (const Row& r : rows) {
    std::string sParam = "?", sDesc = "?";
    EXPECT_EQ(getRS232Command(r.sLine, sParam, sDesc), r.sCommand) << r.sLine;
    EXPECT_EQ(sParam, r.sParam) << r.sLine;
    EXPECT_EQ(sDesc, r.sDesc) << r.sLine;
  }
}

TEST_F(RS232In, EachLineIsHandledOnceAndTheListEmptiesWhenAllAreDone) {
  // With the device test monitor open a line is listed, not carried out.
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  WMT_Form_Show(JIX_MONITOR_RS232, 0, -1);
  ASSERT_TRUE(gbTestMonitorOpen);
  handleRS232Input("jixgo(\"5\")\rjixgo(\"6\")\rjix", 0);
  ASSERT_EQ(gnRS232InCount, 3);
  doRS232In_Proc();
  EXPECT_TRUE(gaRS232In[0].bDone && gaRS232In[1].bDone);
  EXPECT_FALSE(gaRS232In[0].bComplete);
  EXPECT_FALSE(gaRS232In[2].bDone);  // still waiting for the rest of its line
  EXPECT_EQ(gnRS232InCount, 3);
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"jixgo(\"5\")", "  Activate Cue 5", "jixgo(\"6\")", "  Activate Cue 6"}));
  doRS232In_Proc();  // done lines are not listed again
  EXPECT_EQ(listed().size(), 4u);
  gqNow += 1001;  // the unfinished line has waited too long
  doRS232In_Proc();
  EXPECT_EQ(gnRS232InCount, 0);
  WMT_Form_Unload();
  EXPECT_FALSE(gbTestMonitorOpen);
}

TEST_F(RS232In, NothingIsTakenWhileALineIsBeingAdded) {
  handleRS232Input("jixgotop\r", 0);
  gbRS232InAdding = true;
  doRS232In_Proc();
  EXPECT_TRUE(gaRS232In[0].bComplete);
  EXPECT_EQ(gnRS232InCount, 1);
  gbRS232InAdding = false;
}

}  // namespace
}  // namespace serialtest
