// The control-send editor: the text under the message grid for each kind of
// message, in the box of its kind; each broken rule of a message gives one
// box with its text and the focus on the field at fault; a message the grid
// added and the operator left as it was is put back to a free one.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "QuestionWatch.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "common/Labels.h"
#include "model/CueListHandler.h"
#include "audio/AudPlay.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "mainwin/SliderControl.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/OSC.h"
#include "control/RS232.h"
#include "devmap/DevMapHandler.h"
#include "platform/midi/Midi.h"
#include "platform/midi/SmfMci.h"
#include "platform/gui/GuiListSupport.h"
#include "platform/gui/internal/GuiInternal.h"
#include "playback/CueLoad.h"
#include "playback/PreOpen.h"
#include "playback/RunEnables.h"
#include "prodfile/CueFileLifecycle.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/WindowEventHandler.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"
#include "startup/Defaults.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

using tyFill = std::function<void(tyCtrlSend&)>;

// A MIDI message of a type with its channel (MSC: device id + 1) and two parameters.
tyFill midi(int nType, int nChannel, int nParam1 = -1, int nParam2 = -1) {
  return [=](tyCtrlSend& m) {
    m.nMSMsgType = nType;
    m.nMSChannel = nChannel;
    m.nMSParam1 = nParam1;
    m.nMSParam2 = nParam2;
  };
}
// An MSC command to device id 0 in command format 01H, with its Q fields.
tyFill msc(int nCommand, const std::string& sNumber = "", const std::string& sList = "",
           const std::string& sPath = "", int nMacro = -1) {
  return [=](tyCtrlSend& m) {
    midi(6, 1, 1, nCommand)(m);
    m.sMSQNumber = sNumber;
    m.sMSQList = sList;
    m.sMSQPath = sPath;
    m.nMSMacro = nMacro;
  };
}

struct tyDevice {
  const char* sName;
  int nDevType;
};
constexpr tyDevice kDevices[] = {{"Desk", 5}, {"Port", 6}, {"Net", 7}, {"Web", 8}};

class EditorCtrlSend : public EditorShow {
protected:
  // A cue of an audio-file sub-cue and a control-send sub-cue, and a cue to
  // leave for.
  void makeCues() {
    q1 = cueOf("Q1", 400);
    j = addSub(q1, "M");
    q2 = cueOf("Q2", 400, 100000);
  }
  // The editor opened on the first cue; then the production's control-send
  // devices of each kind, as the production properties add them (a load
  // would first ask for their physical devices in the device map).
  void openWithDevices(int nCue = 0) {
    openEditorOnCue(nCue ? nCue : q1);
    for (size_t i = 0; i < std::size(kDevices); i++) {
      grProd.aCtrlSendLogicalDevs[i].sLogicalDev = kDevices[i].sName;
      grProd.aCtrlSendLogicalDevs[i].nDevType = kDevices[i].nDevType;
    }
    grProd.aCtrlSendLogicalDevs[3].sHTTPStart = "http://127.0.0.1:8080/";
  }
  // Message nItem of the control-send sub-cue to the device, filled.
  tyCtrlSend& message(int nItem, int nDevice, const tyFill& fill, int pSubPtr = 0) {
    tyCtrlSend& m = aSub[pSubPtr ? pSubPtr : j].aCtrlSend[static_cast<size_t>(nItem)];
    m = grSubDef.aCtrlSend[static_cast<size_t>(nItem)];
    m.sCMLogicalDev = kDevices[nDevice].sName;
    m.nCSDevType = kDevices[nDevice].nDevType;
    m.bMidiSend = m.nCSDevType == 5;
    m.bRS232Send = m.nCSDevType == 6;
    m.bNetworkSend = m.nCSDevType == 7;
    m.bHTTPSend = m.nCSDevType == 8;
    if (fill) fill(m);
    buildDisplayInfoForCtrlSend(aSub[pSubPtr ? pSubPtr : j], nItem);  // as loading builds it
    return m;
  }
  void showSub() {
    clickNode(aSub[j].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j);
    ASSERT_EQ(gsEditorSubType, "M");
  }
  // The first message shown in the MIDI pane, as a MIDI device's message shows it.
  void showInMidiPane(const tyFill& fill) {
    makeCues();
    openWithDevices();
    message(0, 0, fill);
    showSub();
    setVisible(gWQM.cntMidi, 1);
    settle();
  }
  // Leaves the sub-cue for the other cue: the click on the tree that
  // validates it (the tree takes the focus, as under the mouse).
  std::string leave() {
    takeBoxes();
    guiSetActiveGadget(gWET.tvwProdTree);
    settle();
    clickNode(aCue[q2].nNodeKey);
    settleAfter(60);
    return takeBoxes();
  }
  // An entry chosen from the list of an editable MIDI combo: the combo has
  // the focus, its selection changes and the mouse button is let go.
  void chooseFromList(int nCombo, int nItem) {
    guiSetActiveGadget(nCombo);
    settle();
    guiSetGadgetState(nCombo, nItem);
    tyGuiEvent ev;
    ev.kind = GUI_RAW_LBUTTONUP;
    ev.window = WET;
    guiPostEvent(ev);
    settleAfter(40);
    guiSetActiveGadget(gWET.txtDummy);
    settle();
  }
  // The operator selects a grid row (by mouse or keys: one change event).
  void pick(int nRow) {
    guiSetGadgetState(gWQM.grdCtrlSends, nRow);
    settle();
  }
  // The summaries of the sixteen messages, as the grid shows them.
  std::vector<std::string> rows() {
    std::vector<std::string> a;
    for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) {
      EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, i, 1), aSub[j].aCtrlSend[static_cast<size_t>(i)].sDisplayInfo);
      a.push_back(aSub[j].aCtrlSend[static_cast<size_t>(i)].sDisplayInfo);
    }
    return a;
  }
  static bool sideEnabled(int nType) { return getEnabled(gWQM.imgButtonTBS[WQM_getTBSIndex(nType)]) != 0; }
  static std::string sideTip(int nType) { return guiGetGadgetToolTip(gWQM.imgButtonTBS[WQM_getTBSIndex(nType)]); }
  void clickSide(int nType) {
    ASSERT_TRUE(sideEnabled(nType)) << nType;
    waitToPressAgain(gWQM.imgButtonTBS[WQM_getTBSIndex(nType)]);
    guiInjectClick(gWQM.imgButtonTBS[WQM_getTBSIndex(nType)], 4, 4);
    settle();
  }
  int q1 = 0, q2 = 0, j = 0;
};

TEST_F(EditorCtrlSend, EachMidiMessageKindShowsItsBytesWithPlaceholdersForWhatIsUnset) {
  makeCues();
  struct tyCase {
    const char* sCase;
    tyFill fill;
    std::string sText;
  };
  const std::vector<tyCase> aCase = {
      {"program change, nothing set", midi(1, 0), "C<channel> <program_change_number>"},
      {"program change, channel 10, program 5", midi(1, 10, 5), "C9 05"},
      {"program change 1-128 shows the stored program", midi(2, 1, 0), "C0 00"},
      {"control change, nothing set", midi(3, 0), "B<channel> <control_number> <value>"},
      {"control change", midi(3, 2, 7, 100), "B1 07 64"},
      {"note on", midi(4, 16, 60, 127), "9F 3C 7F"},
      {"note off", midi(5, 16, 60, 127), "8F 3C 7F"},
      {"note on without velocity", midi(4, 1, 60), "90 3C <velocity>"},
      {"MSC, nothing set", midi(6, 0), "F0 7F <device_id> 02 <command_format> <command> F7"},
      {"MSC device id 7F", midi(6, 128, 1, 1), "F0 7F 7F 02 01 01 F7"},
      {"GO with Q number and list", msc(1, "1.5", "2"), "F0 7F 00 02 01 01 31 2E 35 00 32 F7"},
      {"GO with Q number and path", msc(1, "12", "", "3"), "F0 7F 00 02 01 01 31 32 00 00 33 F7"},
      {"GO with a Q path alone", msc(1, "", "", "3"), "F0 7F 00 02 01 01 00 00 33 F7"},
      {"GO with nothing but the command", msc(1), "F0 7F 00 02 01 01 F7"},
      {"Q number beyond ASCII", msc(5, "1\xC5\x81"), "F0 7F 00 02 01 05 31 41 F7"},
      {"SET 300 to 5", msc(6, "300", "5"), "F0 7F 00 02 01 06 2C 02 05 00 F7"},
      {"SET 16383, no value", msc(6, "16383"), "F0 7F 00 02 01 06 7F 7F <control value> F7"},
      {"SET 128 to 127", msc(6, "128", "127"), "F0 7F 00 02 01 06 00 01 7F 00 F7"},
      {"SET, nothing set", msc(6), "F0 7F 00 02 01 06 <control number> <control value> F7"},
      {"FIRE macro 10", msc(7, "", "", "", 10), "F0 7F 00 02 01 07 0A F7"},
      {"FIRE without macro", msc(7), "F0 7F 00 02 01 07 <macro number> F7"},
      {"Open Cue List 5", msc(27, "", "5"), "F0 7F 00 02 01 1B 35 F7"},
      {"Close Cue Path 2", msc(30, "9", "8", "2"), "F0 7F 00 02 01 1E 32 F7"},
      {"Stop Clock carries no data", msc(22, "1", "2", "3"), "F0 7F 00 02 01 16 F7"},
      {"free format as stored", [](tyCtrlSend& m) { m.nMSMsgType = 8, m.sEnteredString = "f0 7f  01 "; },
       "f0 7f  01 "},
      {"no type", midi(0, 1, 1, 1), ""},
      {"MMC", midi(7, 1, 1, 1), ""},
      {"OSC over MIDI", [](tyCtrlSend& m) { m.nMSMsgType = 9, m.sEnteredString = "/go"; }, ""},
      {"MIDI file", midi(10, 1), ""},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    message(3, 0, c.fill);
    const tyCtrlSendText t = ctrlSendMessageText(j, 3);
    EXPECT_EQ(t.sText, c.sText);
    EXPECT_EQ(t.nBox, tyCtrlSendBox::Midi);
  }
}

TEST_F(EditorCtrlSend, EachDeviceKindShowsItsTextInItsOwnBox) {
  makeCues();
  openWithDevices();
  message(0, 0, midi(4, 1, 60, 100));
  message(1, 1, [](tyCtrlSend& m) { m.sEnteredString = "GO"; });
  message(2, 2, [](tyCtrlSend& m) {
    m.sEnteredString = "AB";
    m.bAddCR = false;
  });
  message(3, 2, [](tyCtrlSend& m) {
    m.bIsOSC = true;
    m.nOSCCmdType = 1;
    m.sOSCItemString = "5";
  });
  message(4, 3, [](tyCtrlSend& m) { m.sEnteredString = "cue?id=4"; });
  gbShowToolTips = true;  // as the preferences set it for Design mode
  showSub();
  // Shown, the sub-cue starts on its first row's message.
  EXPECT_EQ(guiGetGadgetState(gWQM.grdCtrlSends), 0);
  EXPECT_EQ(guiGetGadgetText(gWQM.txtMidiMsg), "90 3C 64");
  struct tyShown {
    int nItem;
    int* pBox;
    int* pContainer;
    std::string sText;
  };
  const std::vector<tyShown> aShown = {
      {0, &gWQM.txtMidiMsg, &gWQM.cntMidiMsg, "90 3C 64"},
      {1, &gWQM.txtMidiMsg, &gWQM.cntMidiMsg, "47 4F 0D"},
      {2, &gWQM.txtMidiMsg, &gWQM.cntMidiMsg, "41 42"},
      // No console has told its cue names, so the item shows as "?".
      {3, &gWQM.txtOSCMsg, &gWQM.cntOSCMsg, "/-action/gocue ,i ?"},
      {4, &gWQM.txtHTTPMsg, &gWQM.cntHTTP2, "http://127.0.0.1:8080/cue?id=4"},
  };
  const std::vector<int*> aContainers = {&gWQM.cntMidiMsg, &gWQM.cntOSCMsg, &gWQM.cntHTTP2};
  for (const tyShown& s : aShown) {
    SCOPED_TRACE(s.nItem);
    buildCtrlSendMessage(s.nItem);
    EXPECT_EQ(trimBlanks(guiGetGadgetText(*s.pBox)), s.sText);
    for (int* c : aContainers) EXPECT_EQ(guiGadgetHidden(*c), c != s.pContainer);
  }
  EXPECT_EQ(guiGetGadgetToolTip(gWQM.txtHTTPMsg), "http://127.0.0.1:8080/cue?id=4") << "the tool tip repeats it";
  picture("editor-ctrl-send-http-message.png");
  // With no current row the three boxes are emptied and the HTTP box stays the one shown.
  guiSetGadgetState(gWQM.grdCtrlSends, -1);
  buildCtrlSendMessage(-1);
  for (int g : {gWQM.txtMidiMsg, gWQM.txtOSCMsg, gWQM.txtHTTPMsg}) EXPECT_EQ(guiGetGadgetText(g), "");
  EXPECT_EQ(guiGetGadgetToolTip(gWQM.txtHTTPMsg), "");
  EXPECT_FALSE(guiGadgetHidden(gWQM.cntHTTP2));
  gbShowToolTips = false;
}

TEST_F(EditorCtrlSend, EachBrokenMessageRuleGivesOneBoxAndKeepsTheSubCueWithTheFocusOnItsField) {
  makeCues();
  // An item of a cue never shown stands for the MIDI file's item.
  const int q3 = cueOf("Q3", 400, 200000);
  const std::string sMidiFile = home_.path() + "/gone.mid";
  int nMidiAud = -1;
  struct tyRule {
    const char* sRule;
    int nDevice;
    tyFill fill;
    std::string sText;
    int* pFocus;
  };
  const std::string s1 = " (Control Message #1)";
  const std::vector<tyRule> aRule = {
      {"program change without channel", 0, midi(1, 0, 5), "A Channel must be selected" + s1, &gWQM.cboMSChannel},
      {"program change without program", 0, midi(2, 3), "A Program # must be selected" + s1, &gWQM.cboMSParam1},
      {"control change without controller", 0, midi(3, 3, -1, 4), "A Control # must be selected" + s1,
       &gWQM.cboMSParam1},
      {"control change without value", 0, midi(3, 3, 4), "A Value must be selected" + s1, &gWQM.cboMSParam2},
      {"note on without channel", 0, midi(4, 0, 60, 1), "A Channel must be selected" + s1, &gWQM.cboMSChannel},
      {"program change on channel 17, which the list lacks", 0, midi(1, 17, 4), "A Channel must be selected" + s1,
       &gWQM.cboMSChannel},
      // Values above 127 (a hand-made file) are none the lists show, and none
      // a MIDI data byte holds.
      {"program 200", 0, midi(2, 3, 200), "A Program # must be selected" + s1, &gWQM.cboMSParam1},
      {"control change value 128", 0, midi(3, 3, 7, 128), "A Value must be selected" + s1, &gWQM.cboMSParam2},
      {"note on of note 300", 0, midi(4, 1, 300, 100), "A Note # must be selected" + s1, &gWQM.cboMSParam1},
      {"MSC to device id 200", 0, midi(6, 201, 1, 1), "A Device Id must be selected" + s1, &gWQM.cboMSChannel},
      {"MSC in format 200", 0, midi(6, 1, 200, 1), "A Command Format must be selected" + s1, &gWQM.cboMSParam1},
      {"FIRE of macro 200", 0, msc(7, "", "", "", 200), "A Macro Number must be selected" + s1, &gWQM.cboMSMacro},
      {"note off without note", 0, midi(5, 1, -1, 0), "A Note # must be selected" + s1, &gWQM.cboMSParam1},
      {"note on without velocity", 0, midi(4, 1, 60), "A Velocity must be selected" + s1, &gWQM.cboMSParam2},
      {"MSC without device id", 0, midi(6, 0, 1, 1), "A Device Id must be selected" + s1, &gWQM.cboMSChannel},
      {"MSC without format", 0, midi(6, 1, -1, 1), "A Command Format must be selected" + s1, &gWQM.cboMSParam1},
      {"MSC without command", 0, midi(6, 1, 1), "A Command must be selected" + s1, &gWQM.cboMSParam2},
      {"MSC command 100 (a controller value kept), which the list lacks", 0, midi(6, 1, 1, 100),
       "A Command must be selected" + s1, &gWQM.cboMSParam2},
      {"GO with a list and no number", 0, msc(1, "", "2"), "A Q Number must be entered if a Q List is supplied" + s1,
       &gWQM.txtQNumber},
      {"GO with a path and no list", 0, msc(1, "1", "", "3"), "A Q List must be entered if a Q Path is supplied" + s1,
       &gWQM.txtQList},
      {"SET without number", 0, msc(6, "", "1"), "A Control Number must be entered" + s1, &gWQM.txtQNumber},
      {"SET number 16384", 0, msc(6, "16384", "1"), "Control Number must be less than 16384" + s1, &gWQM.txtQNumber},
      {"SET without value", 0, msc(6, "16383"), "A Control Value must be entered", &gWQM.txtQList},
      {"SET value 20000", 0, msc(6, "1", "20000"), "Control Value must be less than 16384" + s1, &gWQM.txtQList},
      {"FIRE without macro", 0, msc(7), "A Macro Number must be selected" + s1, &gWQM.cboMSMacro},
      {"Open Cue List without list", 0, msc(27), "A Q List must be entered" + s1, &gWQM.txtQList},
      {"Close Cue Path without path", 0, msc(30, "", "1"), "A Q Path must be entered" + s1, &gWQM.txtQPath},
      {"free format of blanks", 0, [](tyCtrlSend& m) { m.nMSMsgType = 8, m.sEnteredString = "   "; },
       "A MIDI Message must be entered" + s1, &gWQM.txtMFEnteredString},
      {"free format of five digits", 0, [](tyCtrlSend& m) { m.nMSMsgType = 8, m.sEnteredString = "F07F1"; },
       "A MIDI Message must be an even number of Hex digits long" + s1, &gWQM.txtMFEnteredString},
      {"free format not hexadecimal", 0, [](tyCtrlSend& m) { m.nMSMsgType = 8, m.sEnteredString = "F0 GG"; },
       "A MIDI Message must be an even number of Hex digits long" + s1, &gWQM.txtMFEnteredString},
      {"MIDI file not chosen", 0, midi(10, 0), "MIDI File must be entered", &gWQM.txtMidiFile},
      {"MIDI file gone", 0, [&](tyCtrlSend& m) { m.nMSMsgType = 10, m.nMidiFileAudPtr = nMidiAud; },
       "File not found: " + sMidiFile, &gWQM.txtMidiFile},
      {"serial message of blanks", 1, [](tyCtrlSend& m) { m.sEnteredString = "  "; },
       "An RS232 Message must be entered" + s1, &gWQM.txtRSEnteredString},
      {"network message empty", 2, nullptr, "A Network Message must be entered" + s1, &gWQM.txtNWEnteredString},
      {"OSC without command", 2, [](tyCtrlSend& m) { m.bIsOSC = true; }, "OSC Command Type must be selected",
       &gWQM.cboOSCCmdType},
      {"free OSC command empty", 2,
       [](tyCtrlSend& m) {
         m.bIsOSC = true;
         m.nOSCCmdType = 6;
       },
       "OSC Message must be entered", &gWQM.txtOSCEnteredString},
      {"HTTP message empty", 3, [](tyCtrlSend& m) { m.sEnteredString = " "; }, "An HTTP Message must be entered" + s1,
       &gWQM.txtHTEnteredString},
  };
  openWithDevices();
  nMidiAud = itemOf(aCue[q3].nFirstSubIndex);
  aAud[nMidiAud].sFileName = sMidiFile;
  for (const tyRule& r : aRule) {
    SCOPED_TRACE(r.sRule);
    message(0, r.nDevice, r.fill);
    showSub();
    EXPECT_EQ(leave(), "Validation Error\t" + r.sText + "\n") << "exactly one box";
    EXPECT_EQ(nEditSubPtr, j) << "the editor stays on the sub-cue";
    // The field named for the focus after the pass. (Which pane and row
    // shows, and so whether the field can take the focus, is the panel's
    // display's.)
    gnFocusGadgetAfterValidation = 0;
    EXPECT_FALSE(valCtrlSendItem(0));
    EXPECT_EQ(gnFocusGadgetAfterValidation, *r.pFocus) << "the focus goes to the field at fault";
    EXPECT_EQ(takeBoxes(), "Validation Error\t" + r.sText + "\n");
    gnFocusGadgetAfterValidation = 0;
  }
  // Messages that break nothing: the sub-cue is left without a box. A later
  // message's fault names that message.
  const std::vector<tyFill> aGood = {msc(1), msc(6, "16383", "0"), midi(7, 0), midi(9, 0),
                                     [](tyCtrlSend& m) { m.nMSMsgType = 8, m.sEnteredString = "f0 7F01"; }};
  for (const tyFill& f : aGood) {
    message(0, 0, f);
    showSub();
    EXPECT_EQ(leave(), "");
    EXPECT_EQ(nEditCuePtr, q2);
  }
  message(2, 1, nullptr);
  showSub();
  EXPECT_EQ(leave(), "Validation Error\tAn RS232 Message must be entered (Control Message #3)\n");
}

TEST_F(EditorCtrlSend, AMessageTheGridAddedAndNobodyTouchedIsPutBackToAFreeOne) {
  makeCues();
  struct tyCase {
    const char* sCase;
    int nDevice;
    tyFill added;   // as the grid prefilled it
    tyFill change;  // what the operator did after
    bool bCleared;
  };
  const auto none = [](tyCtrlSend&) {};
  const std::vector<tyCase> aCase = {
      {"note on left with velocity 127", 0, midi(4, 1, -1, 127), none, true},
      {"note on given a note", 0, midi(4, 1, -1, 127), [](tyCtrlSend& m) { m.nMSParam1 = 60; }, false},
      {"note off left with velocity 0", 0, midi(5, 1, -1, 0), none, true},
      {"note off given velocity 1", 0, midi(5, 1, -1, 0), [](tyCtrlSend& m) { m.nMSParam2 = 1; }, false},
      {"another channel", 0, midi(1, 1), [](tyCtrlSend& m) { m.nMSChannel = 2; }, false},
      {"MSC given a command", 0, midi(6, 1), [](tyCtrlSend& m) { m.nMSParam2 = 1; }, false},
      {"free format typed", 0, midi(8, 0), [](tyCtrlSend& m) { m.sEnteredString = "F0"; }, false},
      {"free format of blanks", 0, midi(8, 0), [](tyCtrlSend& m) { m.sEnteredString = "  "; }, true},
      {"serial with LF added", 1, nullptr, [](tyCtrlSend& m) { m.bAddLF = true; }, false},
      {"serial untouched", 1, nullptr, none, true},
      {"OSC with only another command type", 2, [](tyCtrlSend& m) { m.bIsOSC = true; },
       [](tyCtrlSend& m) { m.nOSCCmdType = 2; }, true},
      {"OSC given an item", 2, [](tyCtrlSend& m) { m.bIsOSC = true; },
       [](tyCtrlSend& m) {
         m.nOSCCmdType = 1;
         m.sOSCItemString = "5";
       },
       false},
      {"network text typed", 2, nullptr, [](tyCtrlSend& m) { m.sEnteredString = "GO"; }, false},
      {"HTTP untouched", 3, nullptr, none, true},
      {"HTTP of blanks", 3, nullptr, [](tyCtrlSend& m) { m.sEnteredString = "  "; }, true},
      {"HTTP request typed", 3, nullptr, [](tyCtrlSend& m) { m.sEnteredString = "cue?id=2"; }, false},
      {"another device", 0, midi(1, 1), [](tyCtrlSend& m) { m.sCMLogicalDev = "Desk2"; }, false},
  };
  openWithDevices();
  showSub();
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    tyCtrlSend& m = message(1, c.nDevice, c.added);
    gaNewCtrlSendItem[1] = m;
    gaNewCtrlSendItemPending[1] = true;
    c.change(m);
    const tyCtrlSend rBefore = m;
    EXPECT_EQ(clearCtrlSendItemIfNotBuilt(1), c.bCleared);
    if (c.bCleared) {
      EXPECT_EQ(m, grSubDef.aCtrlSend[1]) << "a free message";
      EXPECT_TRUE(m.sDisplayInfo.empty());
    } else {
      EXPECT_EQ(m, rBefore) << "unchanged";
    }
    EXPECT_TRUE(gaNewCtrlSendItemPending[1]) << "the mark stays";
  }
  // Without the mark nothing is cleared.
  message(1, 1, nullptr);
  gaNewCtrlSendItemPending[1] = false;
  EXPECT_FALSE(clearCtrlSendItemIfNotBuilt(1));
  EXPECT_EQ(aSub[j].aCtrlSend[1].sCMLogicalDev, "Port");
}

TEST_F(EditorCtrlSend, ADefaultDescriptionNamesTheFirstMessagesKindAndTheCueFollowsWhileItWasTheSame) {
  makeCues();
  // A cue whose one sub-cue is a control send, its description the sub-cue's.
  const int q3 = addCue("Q3");
  const int j3 = addSub(q3, "M");
  openWithDevices(q3);
  ASSERT_EQ(aCue[q3].nFirstSubIndex, j3);
  ASSERT_EQ(nEditSubPtr, j3) << "a cue of one sub-cue shows it";
  struct tyCase {
    const char* sCase;
    std::function<void()> arrange;
    std::string sSub;   // the sub-cue's description after
    bool bCueFollows;   // the cue's description becomes it too
  };
  const std::vector<tyCase> aCase = {
      {"MIDI first", [&] { message(0, 0, midi(4, 1), j3); }, "MIDI Send", true},
      {"serial first, MIDI second",
       [&] {
         message(0, 1, nullptr, j3);
         message(1, 0, midi(4, 1), j3);
       },
       "RS232 Send", true},
      {"HTTP first", [&] { message(0, 3, nullptr, j3); }, "HTTP Send", true},
      {"no device first: unchanged", [&] { aSub[j3].aCtrlSend[0] = grSubDef.aCtrlSend[0]; }, "Before", true},
      {"OSC without summary",
       [&] { message(0, 2, [](tyCtrlSend& m) { m.bIsOSC = true; }, j3).sDisplayInfo.clear(); }, "Network Send",
       true},
      {"OSC with its summary",
       [&] { message(0, 2, [](tyCtrlSend& m) { m.bIsOSC = true; }, j3).sDisplayInfo = "OSC Go Cue 5"; },
       "OSC Go Cue 5", true},
      {"a description the operator typed stays",
       [&] {
         message(0, 0, midi(4, 1), j3);
         aSub[j3].bDefaultSubDescr = false;
       },
       "Before", true},
      {"the cue's own description stays",
       [&] {
         message(0, 0, midi(4, 1), j3);
         aCue[q3].sDescr = "Act 1";
       },
       "MIDI Send", false},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    aSub[j3].sSubDescr = "Before";
    aSub[j3].bDefaultSubDescr = true;
    aCue[q3].sDescr = "Before";
    guiSetGadgetText(gWQM.txtSubDescr, "Before");
    guiSetGadgetText(gWEC.txtDescr, "Before");
    for (tyCtrlSend& m : aSub[j3].aCtrlSend) m = grSubDef.aCtrlSend[0];
    c.arrange();
    const std::string sCueBefore = aCue[q3].sDescr;
    WQM_resetSubDescrIfReqd();
    EXPECT_EQ(aSub[j3].sSubDescr, c.sSub);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtSubDescr), c.sSub);
    EXPECT_EQ(aCue[q3].sDescr, c.bCueFollows ? c.sSub : sCueBefore);
    EXPECT_EQ(guiGetGadgetText(gWEC.txtDescr), c.bCueFollows ? c.sSub : "Before");
    if (c.bCueFollows && c.sSub != "Before") {
      EXPECT_TRUE(gridShows(c.sSub)) << "the cue's row of the main grid";
    }
  }
  // Undone, the cue's description is back.
  aSub[j3].sSubDescr = "Before";
  aSub[j3].bDefaultSubDescr = true;
  aCue[q3].sDescr = "Before";
  guiSetGadgetText(gWQM.txtSubDescr, "Before");
  message(0, 1, nullptr, j3);
  WQM_resetSubDescrIfReqd();
  ASSERT_EQ(aCue[q3].sDescr, "RS232 Send");
  undo();
  EXPECT_EQ(aCue[q3].sDescr, "Before");
}

// A sub-cue that is not its cue's first leaves the cue's description alone.
TEST_F(EditorCtrlSend, ALaterSubCuesDefaultDescriptionLeavesTheCueAlone) {
  makeCues();
  openWithDevices();
  showSub();
  ASSERT_NE(aSub[j].nPrevSubIndex, -1);
  aSub[j].sSubDescr = aCue[q1].sDescr;
  aSub[j].bDefaultSubDescr = true;
  const std::string sCue = aCue[q1].sDescr;
  message(0, 0, midi(4, 1));
  WQM_resetSubDescrIfReqd();
  EXPECT_EQ(aSub[j].sSubDescr, "MIDI Send");
  EXPECT_EQ(aCue[q1].sDescr, sCue);
  EXPECT_EQ(guiGetGadgetText(gWQM.txtSubDescr), "MIDI Send");
}

// The MIDI area follows the current row's message: its type lays out the
// container, captions and lists; an MSC command shows its data rows.
class EditorCtrlSendMidiArea : public EditorCtrlSend {
protected:
  void SetUp() override {
    EditorCtrlSend::SetUp();
    makeCues();
    openWithDevices();
    showSub();
    // The grid's rows, as the panel's display lays them, the fourth current.
    for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) guiAddGadgetItem(gWQM.grdCtrlSends, -1, std::to_string(i + 1));
    guiSetGadgetState(gWQM.grdCtrlSends, 3);
    setVisible(gWQM.cntMidi, 1);  // the MIDI pane, as a MIDI device's message shows it
  }
  tyCtrlSend& show(const tyFill& fill) {
    tyCtrlSend& m = message(3, 0, fill);
    WQM_fcCboMsMsgType();
    WQM_fcCboMsCommand();
    return m;
  }
  static std::string selected(int nCombo) {
    const int n = guiGetGadgetState(nCombo);
    return n < 0 ? "<none>" : guiGetGadgetItemText(nCombo, n);
  }
  static bool shown(int g) { return !guiGadgetHidden(g); }
};

TEST_F(EditorCtrlSendMidiArea, EachMessageTypeShowsItsContainerCaptionsAndLists) {
  struct tyCase {
    const char* sCase;
    tyFill fill;
    int* pContainer;  // nullptr: none of the four
    std::vector<std::string> aRows;  // channel, parameter 1, 2: "caption=selected item (count)", "" hidden
  };
  const std::vector<tyCase> aCase = {
      {"no type", midi(0, 1), nullptr, {}},
      {"program change 0-127", midi(1, 3, 0), &gWQM.cntMidiStructured,
       {"Channel=3 (17)", "Program #=0  (00H) (129)", ""}},
      {"program change 1-128", midi(2, 16, 127), &gWQM.cntMidiStructured,
       {"Channel=16 (17)", "Program #=128  (7FH) (129)", ""}},
      {"program change 1-128, program 0", midi(2, 1, 0), &gWQM.cntMidiStructured,
       {"Channel=1 (17)", "Program #=1  (00H) (129)", ""}},
      {"control change", midi(3, 2, 7, 100), &gWQM.cntMidiStructured,
       {"Channel=2 (17)", "Control #=7  (07H) (129)", "Value=100  (64H) (129)"}},
      {"note on, no velocity yet", midi(4, 1, 60), &gWQM.cntMidiStructured,
       {"Channel=1 (17)", "Note #=60  (3CH) (129)", "Velocity=127  (7FH) (129)"}},
      {"note off, no velocity yet", midi(5, 1), &gWQM.cntMidiStructured,
       {"Channel=1 (17)", "Note #=<none> (129)", "Velocity=0  (00H) (129)"}},
      {"MSC to device 7F", midi(6, 128, 1, 30), &gWQM.cntMidiStructured,
       {"Device Id=7FH  127 (129)", "Command Format=01H  Lighting (General) (129)",
        "Command=1EH  Close Cue Path (32)"}},
      {"MSC, format without a description", midi(6, 1, 7, 12), &gWQM.cntMidiStructured,
       {"Device Id=00H  0 (129)", "Command Format=07H   (129)", "Command=0CH  12 (32)"}},
      {"free format", midi(8, 0), &gWQM.cntMidiFreeFormat, {}},
      {"OSC over MIDI", midi(9, 0), &gWQM.cntOSCOverMidi, {}},
      {"MIDI file", midi(10, 0), &gWQM.cntMidiFile, {}},
  };
  const std::vector<int*> aContainers = {&gWQM.cntMidiStructured, &gWQM.cntMidiFreeFormat, &gWQM.cntOSCOverMidi,
                                         &gWQM.cntMidiFile};
  const int aRowGadgets[3][2] = {{gWQM.lblChannel, gWQM.cboMSChannel},
                                 {gWQM.lblParam1, gWQM.cboMSParam1},
                                 {gWQM.lblParam2, gWQM.cboMSParam2}};
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    show(c.fill);
    for (int* p : aContainers) EXPECT_EQ(shown(*p), p == c.pContainer);
    for (size_t r = 0; r < c.aRows.size(); r++) {
      const int nLabel = aRowGadgets[r][0], nCombo = aRowGadgets[r][1];
      const std::string sRow = shown(nLabel) && shown(nCombo)
                                   ? guiGetGadgetText(nLabel) + "=" + selected(nCombo) + " (" +
                                         std::to_string(guiCountGadgetItems(nCombo)) + ")"
                                   : "";
      EXPECT_EQ(sRow, c.aRows[r]) << "row " << r;
    }
  }
  // The note's velocity is stored as shown; the emphasis names the note's kind.
  EXPECT_EQ(show(midi(4, 1, 60)).nMSParam2, 127);
  EXPECT_TRUE(shown(gWQM.lblMSMsgTypeEmphasis));
  EXPECT_EQ(guiGetGadgetText(gWQM.lblMSMsgTypeEmphasis), "(Note ON)");
  EXPECT_EQ(show(midi(5, 1, 60)).nMSParam2, 0);
  EXPECT_EQ(guiGetGadgetText(gWQM.lblMSMsgTypeEmphasis), "(Note OFF)");
  show(midi(3, 1));
  EXPECT_FALSE(shown(gWQM.lblMSMsgTypeEmphasis));
  // The wide lists of MSC, the narrow ones of the others.
  show(midi(6, 1));
  EXPECT_GT(guiGadgetWidth(gWQM.cboMSParam2), 2 * guiGadgetWidth(gWQM.cboMSChannel));
  show(midi(4, 1));
  EXPECT_LT(guiGadgetWidth(gWQM.cboMSParam2), guiGadgetWidth(gWQM.cboMSParam1) + 1);
  // The entered texts, and the MIDI file's field empty without a file.
  show([](tyCtrlSend& m) { m.nMSMsgType = 8, m.sEnteredString = "F0 7F"; });
  EXPECT_EQ(guiGetGadgetText(gWQM.txtMFEnteredString), "F0 7F");
  EXPECT_FALSE(getEnabled(gWQM.cboMFEntryMode)) << "the entry mode is Hex, greyed";
  show([](tyCtrlSend& m) { m.nMSMsgType = 9, m.sEnteredString = "/go"; });
  EXPECT_EQ(guiGetGadgetText(gWQM.txtOMEnteredString), "/go");
  guiSetGadgetText(gWQM.txtMidiFile, "old.mid");
  show(midi(10, 0));
  EXPECT_EQ(guiGetGadgetText(gWQM.txtMidiFile), "");
}

TEST_F(EditorCtrlSendMidiArea, EachMscCommandShowsItsDataRowsInOrderFromTheFirstRow) {
  struct tyCase {
    const char* sCase;
    tyFill fill;
    std::vector<std::pair<int*, std::string>> aRows;  // shown fields top to bottom, with their captions
  };
  const std::vector<tyCase> aCase = {
      {"GO", msc(1), {{&gWQM.txtQNumber, "Q Number"}, {&gWQM.txtQList, "Q List"}, {&gWQM.txtQPath, "Q Path"}}},
      {"SET", msc(6), {{&gWQM.txtQNumber, "Control Number"}, {&gWQM.txtQList, "Control Value"}}},
      {"FIRE", msc(7), {{&gWQM.cboMSMacro, "Macro Number"}}},
      {"Open Cue List", msc(27), {{&gWQM.txtQList, "Q List"}}},
      {"Open Cue Path", msc(29), {{&gWQM.txtQPath, "Q Path"}}},
      {"All Off", msc(8), {}},
      {"no command", msc(-1), {}},
      {"not MSC", midi(4, 1, 1, 1), {}},
  };
  const std::vector<std::pair<int*, int*>> aAll = {{&gWQM.txtQNumber, &gWQM.lblQNumber},
                                                   {&gWQM.txtQList, &gWQM.lblQList},
                                                   {&gWQM.txtQPath, &gWQM.lblQPath},
                                                   {&gWQM.cboMSMacro, &gWQM.lblMSMacro}};
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    show(c.fill);
    for (const auto& [pField, pLabel] : aAll) {
      int* const pRowField = pField;
      const auto it = std::find_if(c.aRows.begin(), c.aRows.end(), [&](const auto& r) { return r.first == pRowField; });
      const bool bShown = it != c.aRows.end();
      EXPECT_EQ(shown(*pField), bShown);
      EXPECT_EQ(shown(*pLabel), bShown);
      if (!bShown) continue;
      const int nRow = static_cast<int>(it - c.aRows.begin());
      EXPECT_EQ(guiGadgetY(*pField), gWQM.nMSCRowsTop + nRow * gWQM.nMSCRowHeight) << "row " << nRow + 1;
      EXPECT_EQ(guiGadgetY(*pLabel), guiGadgetY(*pField) + gWQM.nMSCLabelYOffset);
      EXPECT_EQ(guiGetGadgetText(*pLabel), it->second);
    }
  }
  show(msc(7));
  EXPECT_EQ(guiCountGadgetItems(gWQM.cboMSMacro), 129);
  EXPECT_EQ(guiGetGadgetItemText(gWQM.cboMSMacro, 128), "127  (7FH)");
  show(msc(1));
  picture("editor-ctrl-send-msc-go.png");
}

TEST_F(EditorCtrlSend, ThePanelIsBuiltWithItsFixedListsOnce) {
  makeCues();
  openWithDevices();
  showSub();
  // The message types offered, each with its code; never MIDI Machine Control.
  const int t = gWQM.cboMSMsgType;
  std::vector<std::pair<int64_t, std::string>> aTypes;
  for (int i = 0; i < guiCountGadgetItems(t); i++) aTypes.emplace_back(guiGetGadgetItemData(t, i), guiGetGadgetItemText(t, i));
  const std::vector<std::pair<int64_t, std::string>> aExpected = {
      {0, ""},
      {1, "MIDI Program Change (0-127)"},
      {2, "MIDI Program Change (1-128)"},
      {3, "MIDI Control Change"},
      {4, "MIDI Note ON"},
      {5, "MIDI Note OFF"},
      {6, "MIDI Show Control (MSC)"},
      {8, "MIDI Free Format"},
      {9, "OSC Over MIDI SysEx"},
      {10, "MIDI File"}};
  EXPECT_EQ(aTypes, aExpected);
  const int p1 = gWQM.cboMSParam1;
  ASSERT_EQ(guiCountGadgetItems(p1), 129);
  EXPECT_EQ(guiGetGadgetItemText(p1, 0), "");
  EXPECT_EQ(guiGetGadgetItemText(p1, 1), "0  (00H)");
  EXPECT_EQ(guiGetGadgetItemText(p1, 11), "10  (0AH)");
  EXPECT_EQ(guiGetGadgetItemText(p1, 128), "127  (7FH)");
  for (int g : {gWQM.cboMFEntryMode, gWQM.cboRSEntryMode, gWQM.cboNWEntryMode}) {
    ASSERT_EQ(guiCountGadgetItems(g), 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(guiGetGadgetItemData(g, i), i);
    EXPECT_EQ(guiGetGadgetItemText(g, 0) + "|" + guiGetGadgetItemText(g, 1) + "|" + guiGetGadgetItemText(g, 2),
              "ASCII|Hex|ASCII+CTL");
  }
  const int c = gWQM.cboMidiCapturePort;
  ASSERT_EQ(guiCountGadgetItems(c), 1 + gnNumMidiInDevs);
  EXPECT_EQ(guiGetGadgetItemData(c, 0), -1) << "the empty entry stands for no port";
  for (int i = 0; i < gnNumMidiInDevs; i++) EXPECT_EQ(guiGetGadgetItemText(c, i + 1), gaMidiInDevice[static_cast<size_t>(i)].sName);
  // The macro takes the Q number's place.
  EXPECT_EQ(guiGadgetX(gWQM.lblMSMacro), guiGadgetX(gWQM.lblQNumber));
  EXPECT_EQ(guiGadgetY(gWQM.cboMSMacro), guiGadgetY(gWQM.txtQNumber));
}

TEST_F(EditorCtrlSend, ShowingASubCueFillsTheGridAndTakesTheLastUsedValuesFromItsLastMessage) {
  makeCues();
  openWithDevices();
  message(2, 0, midi(4, 5, 60, 100)).sDisplayInfo = "Desk Note ON 5 60 100";
  message(5, 1, [](tyCtrlSend& m) { m.sEnteredString = "GO"; }).sDisplayInfo = "Port GO";
  gaNewCtrlSendItemPending[4] = true;
  gbEditDisplayRefreshReqd = false;
  showSub();
  const int g = gWQM.grdCtrlSends;
  ASSERT_EQ(guiCountGadgetItems(g), JIX_MAX_CTRL_SEND);
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) {
    EXPECT_EQ(guiGetGadgetItemText(g, i, 0), std::to_string(i + 1));
    EXPECT_EQ(guiGetGadgetItemText(g, i, 1), aSub[j].aCtrlSend[static_cast<size_t>(i)].sDisplayInfo);
  }
  EXPECT_EQ(guiGetGadgetItemText(g, 5, 1), "Port GO");
  EXPECT_EQ(guiGetGadgetState(g), 0) << "the first row is current";
  EXPECT_EQ(grCtrlSendLastUsed.sLogicalDev, "Port") << "the higher row's device";
  EXPECT_EQ(grCtrlSendLastUsed.nMsgType, 4) << "the MIDI message's type";
  EXPECT_EQ(grCtrlSendLastUsed.nChannel, 5);
  EXPECT_FALSE(gaNewCtrlSendItemPending[4]) << "no row counts as just added";
  // Showing the sub-cue asks for a display refresh, which the next pass serves.
  gbEditDisplayRefreshReqd = false;
  displaySubM(j);
  EXPECT_TRUE(gbEditDisplayRefreshReqd);
  settleAfter(20);
  EXPECT_FALSE(gbEditDisplayRefreshReqd);
  picture("editor-ctrl-send-grid.png");
}

TEST_F(EditorCtrlSend, TypingIntoAMidiComboStoresNothingAndAShortPanelKeepsItsInnerHeight) {
  makeCues();
  openWithDevices();
  message(0, 0, midi(1, 3, 5));
  showSub();
  setVisible(gWQM.cntMidi, 1);  // the MIDI pane, as a MIDI device's message shows it
  settle();
  guiSetActiveGadget(gWQM.cboMSChannel);
  settle();
  guiStringSelectAll(gWQM.cboMSChannel);
  guiInjectText(gWQM.cboMSChannel, "7");
  settle();
  EXPECT_TRUE(gaGadgetProps[gWQM.cboMSChannel - 4096].bValidationReqd) << "marked as awaiting validation";
  EXPECT_EQ(gnValidateGadgetNo, gWQM.cboMSChannel);
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSChannel, 3) << "nothing stored while typing";
  guiSetActiveGadget(gWET.txtDummy);
  settle();
  EXPECT_EQ(gnValidateGadgetNo, 0) << "checked when the field is left";
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSChannel, 7) << "stored once checked";
  // Dragged very short, the scroll area keeps a usable inner height and scrolls.
  guiResizeGadget(gWQM.scaCtrlSend, GUI_KEEP, GUI_KEEP, GUI_KEEP, 60);
  WQM_adjustForSplitterSize();
  EXPECT_EQ(guiGetGadgetAttribute(gWQM.scaCtrlSend, GUI_ATTR_INNER_HEIGHT),
            static_cast<int>(std::nearbyint(448 * _ScaleDPI_Y_)));
  EXPECT_EQ(guiGadgetHeight(gWQM.cntSubDetailM),
            guiGetGadgetAttribute(gWQM.scaCtrlSend, GUI_ATTR_INNER_HEIGHT) - guiGadgetY(gWQM.cntSubDetailM));
}

TEST_F(EditorCtrlSend, AnEmptyRowSelectedTakesANewMessageFromTheLastUsedValues) {
  makeCues();
  struct tyCase {
    int nRow;
    const char* sLastQ;
    const char* sNewQ;  // the new message's Q number
    const char* sLastAfter;
  };
  // A Q number beyond any machine integer still counts up (2^63 is one a
  // float holds exactly, so it passes as a whole number).
  const tyCase aCase[] = {{1, "12", "13", "13"},
                          {2, "12.5", "", "12.5"},
                          {3, "", "", ""},
                          {6, "0099", "100", "100"},
                          {7, "9223372036854775808", "9223372036854775809", "9223372036854775809"}};
  openWithDevices();
  message(0, 0, msc(1, "12"));
  showSub();
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sLastQ);
    pick(0);
    grCtrlSendLastUsed = {};
    grCtrlSendLastUsed.sLogicalDev = "Desk";
    grCtrlSendLastUsed.nMsgType = 6;
    grCtrlSendLastUsed.nChannel = 2;
    grCtrlSendLastUsed.nParam1 = 1;
    grCtrlSendLastUsed.nParam2 = 1;
    grCtrlSendLastUsed.nParamsMsgType = 6;  // chosen on an MSC message
    grCtrlSendLastUsed.sQNumber = c.sLastQ;
    pick(c.nRow);
    const tyCtrlSend& m = aSub[j].aCtrlSend[static_cast<size_t>(c.nRow)];
    EXPECT_EQ(m.sCMLogicalDev, "Desk");
    EXPECT_EQ(m.nCSDevType, 5);
    EXPECT_TRUE(m.bMidiSend);
    EXPECT_EQ(m.nMSMsgType, 6);
    EXPECT_EQ(m.nMSChannel, 2);
    EXPECT_EQ(m.nMSParam2, 1);
    EXPECT_EQ(m.sMSQNumber, c.sNewQ);
    EXPECT_EQ(grCtrlSendLastUsed.sQNumber, c.sLastAfter);
    EXPECT_TRUE(gaNewCtrlSendItemPending[static_cast<size_t>(c.nRow)]) << "added, not yet confirmed";
    EXPECT_EQ(gaNewCtrlSendItem[static_cast<size_t>(c.nRow)], m);
    EXPECT_FALSE(m.sDisplayInfo.empty());
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, c.nRow, 1), m.sDisplayInfo);
    EXPECT_EQ(guiGetGadgetText(gWQM.cboLogicalDev), "Desk");
    EXPECT_FALSE(guiGadgetHidden(gWQM.cntMidi)) << "the MIDI pane shows";
    EXPECT_EQ(guiGetGadgetText(gWQM.txtQNumber), c.sNewQ);
  }
  picture("editor-ctrl-send-new-msc-message.png");
  // The selected row chosen again records nothing.
  pick(0);
  const int nItems = grUndo.nUndoItemPtr;
  WQM_grdCtrlSends_Change();
  EXPECT_EQ(grUndo.nUndoItemPtr, nItems);
  // A serial device's new message takes its entry mode and line ends.
  grCtrlSendLastUsed = {};
  grCtrlSendLastUsed.sLogicalDev = "Port";
  grCtrlSendLastUsed.nEntryMode = 1;
  grCtrlSendLastUsed.bAddCR = false;
  grCtrlSendLastUsed.bAddLF = true;
  pick(4);
  const tyCtrlSend& r = aSub[j].aCtrlSend[4];
  EXPECT_TRUE(r.bRS232Send);
  EXPECT_EQ(r.nEntryMode, 1);
  EXPECT_FALSE(r.bAddCR);
  EXPECT_TRUE(r.bAddLF);
  EXPECT_EQ(guiGetGadgetState(gWQM.cboRSEntryMode), 1);
  EXPECT_EQ(getOwnState(gWQM.chkRSAddLF), 1);
  EXPECT_FALSE(guiGadgetHidden(gWQM.cntRS232));
  picture("editor-ctrl-send-new-serial-message.png");
  // Left as it was added, the row is free again, with no box.
  takeBoxes();
  pick(0);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aSub[j].aCtrlSend[4], grSubDef.aCtrlSend[4]);
  EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 4, 1), "");
  // Changed but with no text, it is kept and must be filled: the grid stays on it.
  pick(4);
  aSub[j].aCtrlSend[4].bAddCR = true;
  pick(0);
  EXPECT_EQ(takeBoxes(), "Validation Error\tAn RS232 Message must be entered (Control Message #5)\n");
  settle();
  EXPECT_EQ(guiGetGadgetState(gWQM.grdCtrlSends), 4);
  EXPECT_EQ(grWQM.nCtrlSendRow, 4);
}

// An MSC message shown gives the next new message its type and device id
// only. Parameters never chosen, or chosen for another type of message (a
// controller and its value), are no command format and command: a stray
// click on an empty row must leave neither a message of command 00H (no
// command of the show control standard) that Go would send nor one the check
// refuses that holds the grid on its row. Once the operator has chosen them
// on an MSC message, the next row is prefilled with them and kept as it stands.
TEST_F(EditorCtrlSend, AStrayClickAfterAShownMscMessageLeavesNoMessageUntilACommandWasChosen) {
  makeCues();
  openWithDevices();
  message(0, 0, msc(1, "12"));
  struct tyCase {
    const char* sCase;
    int nParam1, nParam2, nParamsMsgType;
  };
  const tyCase aCase[] = {{"nothing chosen since the start", 0, 0, 0},
                          {"controller 7 and value 100 chosen", 7, 100, 3},
                          {"controller 7 and value 1 chosen", 7, 1, 3}};
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    grCtrlSendLastUsed = tyCtrlSendLastUsed{};  // as at program start
    grCtrlSendLastUsed.nParam1 = c.nParam1;
    grCtrlSendLastUsed.nParam2 = c.nParam2;
    grCtrlSendLastUsed.nParamsMsgType = c.nParamsMsgType;
    showSub();
    ASSERT_EQ(grCtrlSendLastUsed.nMsgType, 6) << "the shown message's type";
    takeBoxes();
    pick(1);
    const tyCtrlSend& m = aSub[j].aCtrlSend[1];
    EXPECT_EQ(m.nMSMsgType, 6);
    EXPECT_EQ(m.nMSParam1, -1) << "no command format chosen";
    EXPECT_EQ(m.nMSParam2, -1) << "no command chosen";
    pick(0);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(guiGetGadgetState(gWQM.grdCtrlSends), 0);
    EXPECT_EQ(m, grSubDef.aCtrlSend[1]) << "the row is free again";
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 1, 1), "");
    clickNode(aCue[q2].nNodeKey);  // shown again on the next pass
    settle();
    aSub[j].aCtrlSend[1] = grSubDef.aCtrlSend[1];  // each case meets an empty row
    buildDisplayInfoForCtrlSend(aSub[j], 1);
  }
  // The operator chooses command format 10H and GO on the first message.
  showSub();
  setVisible(gWQM.cntMidi, 1);
  settle();
  chooseFromList(gWQM.cboMSParam1, 0x10 + 1);
  chooseFromList(gWQM.cboMSParam2, 1 + 1);
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMSParam1, 0x10);
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMSParam2, 1);
  pick(1);
  const tyCtrlSend& m = aSub[j].aCtrlSend[1];
  EXPECT_EQ(m.nMSParam1, 0x10);
  EXPECT_EQ(m.nMSParam2, 1) << "GO";
  EXPECT_EQ(m.sMSQNumber, "") << "no Q number chosen or read";
  pick(0);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(m.nMSParam2, 1) << "a prefilled GO left as it stands is kept";
  EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 1, 1), m.sDisplayInfo);
  EXPECT_NE(m.sDisplayInfo.find("Fmt 10H  Cmd 01H"), std::string::npos) << m.sDisplayInfo;
}

TEST_F(EditorCtrlSend, TheSideButtonsFollowTheRowAndMoveInsertAndRemoveMessagesUnderUndo) {
  makeCues();
  openWithDevices();
  const auto serial = [](const char* sText) { return [=](tyCtrlSend& m) { m.sEnteredString = sText; }; };
  message(0, 1, serial("A"));
  message(1, 1, serial("B"));
  message(2, 1, serial("C"));
  gbShowToolTips = true;  // as the preferences set it for Design mode
  showSub();
  struct tyState {
    int nRow;
    bool bUp, bDown, bInsert, bRemove;
  };
  for (const tyState& c : {tyState{0, false, true, true, true}, tyState{1, true, true, true, true},
                           tyState{2, true, false, true, true}}) {
    SCOPED_TRACE(c.nRow);
    pick(c.nRow);
    EXPECT_EQ(sideEnabled(3), c.bUp);
    EXPECT_EQ(sideEnabled(4), c.bDown);
    EXPECT_EQ(sideEnabled(12), c.bInsert);
    EXPECT_EQ(sideEnabled(13), c.bRemove);
  }
  const std::string sB = aSub[j].aCtrlSend[1].sDisplayInfo;
  pick(1);
  EXPECT_EQ(sideTip(3), "Move up: " + sB);
  EXPECT_EQ(sideTip(4), "Move down: " + sB);
  EXPECT_EQ(sideTip(12), "Insert a control message before: " + sB);
  EXPECT_EQ(sideTip(13), "Remove: " + sB);
  const std::vector<std::string> aBefore = rows();
  // Moved up, B is first and stays selected.
  clickSide(3);
  std::vector<std::string> a = rows();
  EXPECT_EQ(a[0], aBefore[1]);
  EXPECT_EQ(a[1], aBefore[0]);
  EXPECT_EQ(guiGetGadgetState(gWQM.grdCtrlSends), 0);
  undo();
  pick(2);  // the grid follows the record again once a row is chosen
  EXPECT_EQ(rows(), aBefore) << "the move undone";
  // Removing row 2 of three selects row 1.
  clickSide(13);
  a = rows();
  EXPECT_EQ(a[2], "");
  EXPECT_EQ(guiGetGadgetState(gWQM.grdCtrlSends), 1);
  // Inserting at row 1 shifts B down and shows a new message in row 1.
  grCtrlSendLastUsed.sLogicalDev = "Port";
  clickSide(12);
  a = rows();
  EXPECT_EQ(a[0], aBefore[0]);
  EXPECT_EQ(a[2], aBefore[1]);
  EXPECT_EQ(guiGetGadgetState(gWQM.grdCtrlSends), 1);
  EXPECT_TRUE(aSub[j].aCtrlSend[1].bRS232Send) << "a new prefilled message";
  EXPECT_TRUE(aSub[j].aCtrlSend[1].sEnteredString.empty());
  EXPECT_TRUE(gaNewCtrlSendItemPending[1]);
  picture("editor-ctrl-send-inserted-message.png");
  // Removing down to one message: the last one cannot be removed.
  clickSide(13);
  EXPECT_EQ(rows()[1], aBefore[1]);
  pick(0);
  clickSide(13);
  EXPECT_EQ(rows()[0], aBefore[1]) << "row 0 now holds the former row 1";
  EXPECT_FALSE(sideEnabled(13));
  EXPECT_FALSE(sideEnabled(4));
  EXPECT_EQ(sideTip(13), "Remove: " + aBefore[0]) << "a disabled button keeps its last tip";
  // All sixteen rows used: no insertion.
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) message(i, 1, serial("X"));
  pick(5);
  EXPECT_FALSE(sideEnabled(12));
  EXPECT_TRUE(sideEnabled(13));
  gbShowToolTips = false;
}

TEST_F(EditorCtrlSend, EachTextFieldStoresWhatIsTypedUnderUndoAndTheRowFollows) {
  makeCues();
  struct tyCase {
    const char* sCase;
    int nDevice;
    tyFill fill;
    int* pField;
    const char* sTyped;
    std::string tyCtrlSend::*pValue;
    const char* sStored;
    const char* sCaption;  // the undo step's description
    bool bRowShowsText = true;  // an OSC-over-MIDI row names no text
  };
  const auto osc = [](tyCtrlSend& m) {
    m.bIsOSC = true;
    m.nOSCCmdType = 6;
  };
  const std::vector<tyCase> aCase = {
      {"serial, inner spaces kept", 1, nullptr, &gWQM.txtRSEnteredString, " GO 1 ", &tyCtrlSend::sEnteredString,
       " GO 1 ", "RS232 Message"},
      {"network", 2, nullptr, &gWQM.txtNWEnteredString, "PLAY", &tyCtrlSend::sEnteredString, "PLAY",
       "Network Message"},
      {"HTTP", 3, nullptr, &gWQM.txtHTEnteredString, "cue?id=7", &tyCtrlSend::sEnteredString, "cue?id=7",
       "HTTP Message"},
      {"half a hex byte kept as typed", 0, midi(8, 0), &gWQM.txtMFEnteredString, "F0 7", &tyCtrlSend::sEnteredString,
       "F0 7", "MIDI Message"},
      {"OSC free format", 2, osc, &gWQM.txtOSCEnteredString, "/go ,i 5", &tyCtrlSend::sEnteredString, "/go ,i 5",
       "OSC Message"},
      {"OSC over MIDI", 0, midi(9, 0), &gWQM.txtOMEnteredString, "/go 5", &tyCtrlSend::sEnteredString, "/go 5",
       "OSC Message", false},
      {"Q number trimmed", 0, msc(1), &gWQM.txtQNumber, " 7 ", &tyCtrlSend::sMSQNumber, "7", "Q Number"},
      {"Q list trimmed", 0, msc(1, "7"), &gWQM.txtQList, "2 ", &tyCtrlSend::sMSQList, "2", "Q List"},
      {"Q path", 0, msc(1, "7", "2"), &gWQM.txtQPath, "3", &tyCtrlSend::sMSQPath, "3", "Q Path"},
  };
  openWithDevices();
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    message(0, c.nDevice, c.fill);
    showSub();
    if (c.pField == &gWQM.txtOSCEnteredString) setVisible(gWQM.txtOSCEnteredString, 1);  // as its command type shows it
    settle();
    const std::string sRowBefore = aSub[j].aCtrlSend[0].sDisplayInfo;
    const std::string sValueBefore = aSub[j].aCtrlSend[0].*c.pValue;
    const int nItems = grUndo.nUndoItemPtr;
    typeInto(*c.pField, c.sTyped);
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    EXPECT_EQ(m.*c.pValue, c.sStored);
    EXPECT_EQ(takeBoxes(), "") << "the field's lost focus accepts it";
    if (c.bRowShowsText) {
      EXPECT_NE(m.sDisplayInfo, sRowBefore);
    }
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 0, 1), m.sDisplayInfo) << "the row follows";
    ASSERT_GT(grUndo.nUndoItemPtr, nItems);
    EXPECT_EQ(gaUndoItem[static_cast<size_t>(grUndo.nUndoItemPtr)].sDescr, "SubCue Q1<2>: " + std::string(c.sCaption) + " (1)");
    if (c.pField == &gWQM.txtOSCEnteredString) {
      EXPECT_EQ(m.sOSCItemString, c.sStored) << "what the sender sends";
    }
    if (c.pField == &gWQM.txtQNumber) {
      EXPECT_EQ(grCtrlSendLastUsed.sQNumber, "7");
    }
    undo();
    EXPECT_EQ(aSub[j].aCtrlSend[0].*c.pValue, sValueBefore) << "undone";
  }
  // A Q number typed counts up in the next new MSC message.
  message(0, 0, msc(1));
  showSub();
  typeInto(gWQM.txtQNumber, "7");
  pick(1);
  EXPECT_EQ(aSub[j].aCtrlSend[1].nMSMsgType, 6);
  EXPECT_EQ(aSub[j].aCtrlSend[1].sMSQNumber, "8");
  picture("editor-ctrl-send-q-number-counted.png");
}

TEST_F(EditorCtrlSend, AnOscTextThatDoesNotParseIsStoredAndRefusedWhenTheFieldIsLeft) {
  makeCues();
  openWithDevices();
  message(0, 2, [](tyCtrlSend& m) {
    m.bIsOSC = true;
    m.nOSCCmdType = 6;
    m.sEnteredString = "/go ,i 5";
  });
  showSub();
  // The free-format OSC text row, as the OSC command type shows it.
  for (int g : {gWQM.lblOSCEnteredString, gWQM.txtOSCEnteredString}) setVisible(g, 1);
  settle();
  // A free-format message a cue is sending meanwhile, composed in the
  // shared record: the typing check leaves it as it is.
  ASSERT_TRUE(unpackOSCEnteredString("/cue/7/go"));
  typeInto(gWQM.txtOSCEnteredString, "go 5");
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "go 5") << "stored as typed";
  EXPECT_EQ(takeBoxes(),
            "Validation Error\t'go 5' is not a valid OSC free format string. See the JIX Help for details.\n");
  EXPECT_TRUE(gaGadgetProps[gWQM.txtOSCEnteredString - 4096].bValidationReqd) << "still awaiting a valid text";
  picture("editor-ctrl-send-osc-refused.png");
  typeInto(gWQM.txtOSCEnteredString, "/go ,i 6");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(gaGadgetProps[gWQM.txtOSCEnteredString - 4096].bValidationReqd);
  EXPECT_EQ(aSub[j].aCtrlSend[0].sOSCItemString, "/go ,i 6");
  EXPECT_EQ(grOSCEnteredMsg.sEnteredString, "/cue/7/go") << "the message being sent";
  EXPECT_EQ(grOSCEnteredMsg.sOSCAddress, "/cue/7/go");
}

// A free-format OSC text is the first message's OSC item, as a cue number is
// for Go Cue: a default description follows its summary as it is typed.
TEST_F(EditorCtrlSend, AFreeFormatOscTextTypedIsFollowedByTheDefaultDescription) {
  makeCues();
  openWithDevices();
  struct tyCase {
    const char* sCase;
    bool bDefault;  // the description is still a default one
    int nRow;       // the message typed into
    const char* sTyped;
    const char* sDescr;  // the sub-cue's description after; nullptr: the first message's summary
  };
  const std::vector<tyCase> aCase = {
      {"the first message, a default description", true, 0, "/go ,i 5", nullptr},
      {"a description the operator typed stays", false, 0, "/go ,i 5", "Typed"},
      {"only the first message counts", true, 1, "/stop", "MIDI Send"},
  };
  const auto osc = [](tyCtrlSend& m) {
    m.bIsOSC = true;
    m.nOSCCmdType = 6;
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    for (tyCtrlSend& m : aSub[j].aCtrlSend) m = grSubDef.aCtrlSend[0];
    if (c.nRow == 0) {
      message(0, 2, osc);
    } else {
      message(0, 0, midi(4, 1, 60, 100));
      message(1, 2, osc);
    }
    showSub();
    pick(c.nRow);
    // The description as the message's kind gave it, or as typed.
    aSub[j].bDefaultSubDescr = true;
    WQM_resetSubDescrIfReqd();
    aSub[j].bDefaultSubDescr = c.bDefault;
    if (!c.bDefault) {
      aSub[j].sSubDescr = "Typed";
      guiSetGadgetText(gWQM.txtSubDescr, "Typed");
    }
    for (int g : {gWQM.lblOSCEnteredString, gWQM.txtOSCEnteredString}) setVisible(g, 1);
    settle();
    typeInto(gWQM.txtOSCEnteredString, c.sTyped);
    const tyCtrlSend& m = aSub[j].aCtrlSend[static_cast<size_t>(c.nRow)];
    ASSERT_EQ(m.sOSCItemString, c.sTyped);
    const std::string sDescr = c.sDescr ? c.sDescr : m.sDisplayInfo;
    if (!c.sDescr) {
      EXPECT_NE(sDescr.find(c.sTyped), std::string::npos) << "the summary names the text: " << sDescr;
    }
    EXPECT_EQ(aSub[j].sSubDescr, sDescr);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtSubDescr), sDescr);
  }
}

TEST_F(EditorCtrlSend, EachMidiValueChosenIsStoredUnderUndoAndRememberedForTheNextMessage) {
  makeCues();
  openWithDevices();
  message(0, 0, midi(4, 3, 60, 100));
  showSub();
  settle();
  struct tyCase {
    int* pCombo;
    int nPos;
    int tyCtrlSend::*pField;
    int nStored;
    int tyCtrlSendLastUsed::*pRemembered;  // nullptr: not remembered
  };
  const tyCase aCase[] = {
      {&gWQM.cboMSChannel, 16, &tyCtrlSend::nMSChannel, 16, &tyCtrlSendLastUsed::nChannel},
      {&gWQM.cboMSChannel, 0, &tyCtrlSend::nMSChannel, 0, &tyCtrlSendLastUsed::nChannel},
      {&gWQM.cboMSParam1, 0, &tyCtrlSend::nMSParam1, -1, &tyCtrlSendLastUsed::nParam1},
      {&gWQM.cboMSParam1, 1, &tyCtrlSend::nMSParam1, 0, &tyCtrlSendLastUsed::nParam1},
      {&gWQM.cboMSParam2, 101, &tyCtrlSend::nMSParam2, 100, &tyCtrlSendLastUsed::nParam2},
      {&gWQM.cboMSParam2, 128, &tyCtrlSend::nMSParam2, 127, &tyCtrlSendLastUsed::nParam2},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(std::to_string(*c.pCombo) + " at " + std::to_string(c.nPos));
    const int nBefore = aSub[j].aCtrlSend[0].*c.pField;
    chooseFromList(*c.pCombo, c.nPos);
    EXPECT_EQ(aSub[j].aCtrlSend[0].*c.pField, c.nStored);
    EXPECT_EQ(grCtrlSendLastUsed.*c.pRemembered, c.nStored);
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 0, 1), aSub[j].aCtrlSend[0].sDisplayInfo);
    if (nBefore != c.nStored) {
      undo();
      EXPECT_EQ(aSub[j].aCtrlSend[0].*c.pField, nBefore) << "undone";
      redo();
      EXPECT_EQ(aSub[j].aCtrlSend[0].*c.pField, c.nStored) << "redone";
      undo();  // the next case starts from the message as it was
    }
  }
}

TEST_F(EditorCtrlSend, AValueTypedIntoAMidiListMustNameOneOfItsItems) {
  makeCues();
  openWithDevices();
  message(0, 0, midi(2, 1, 9));  // program change 1 to 128
  showSub();
  setVisible(gWQM.cntMidi, 1);
  settle();
  typeInto(gWQM.cboMSParam1, "5");
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSParam1, 4) << "the item whose first word is 5";
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(gnValidateGadgetNo, 0);
  clearField(gWQM.cboMSParam1);
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSParam1, -1) << "a field cleared is the blank item";
  EXPECT_EQ(takeBoxes(), "");
  typeInto(gWQM.cboMSParam1, "5");
  typeInto(gWQM.cboMSParam1, "200");
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSParam1, 4) << "nothing stored";
  const std::string sBox = takeBoxes();
  EXPECT_NE(sBox.find("'Program #' (200) must be between 1"), std::string::npos) << sBox;
  EXPECT_NE(sBox.find("and 128"), std::string::npos) << sBox;
  EXPECT_TRUE(gaGadgetProps[gWQM.cboMSParam1 - 4096].bValidationReqd) << "still awaiting a valid value";
}

// The FIRE macro is stored as its list position less one under undo and is
// not remembered for the next message; a typed hexadecimal form finds its item.
TEST_F(EditorCtrlSend, AFireMacroChosenOrTypedIsStoredUnderUndoAndNotRemembered) {
  showInMidiPane(msc(7, "", "", "", 10));
  const tyCtrlSendLastUsed before = grCtrlSendLastUsed;
  struct tyCase {
    int nPos;
    int nStored;
  };
  for (const tyCase& c : {tyCase{0, -1}, tyCase{1, 0}, tyCase{128, 127}}) {
    SCOPED_TRACE(c.nPos);
    chooseFromList(gWQM.cboMSMacro, c.nPos);
    EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMacro, c.nStored);
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 0, 1), aSub[j].aCtrlSend[0].sDisplayInfo);
    undo();
    EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMacro, 10) << "undone";
  }
  EXPECT_EQ(grCtrlSendLastUsed.nParam1, before.nParam1);
  EXPECT_EQ(grCtrlSendLastUsed.nParam2, before.nParam2);
  EXPECT_EQ(grCtrlSendLastUsed.nChannel, before.nChannel);
  typeInto(gWQM.cboMSMacro, "1FH");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMacro, 31);
  EXPECT_EQ(guiGetGadgetText(gWQM.txtMidiMsg), "F0 7F 00 02 01 07 1F F7");
}

// For MSC the channel list holds the device ids: a position stores the id
// plus one, the blank none, and the message sends the id chosen.
TEST_F(EditorCtrlSend, AnMscDeviceIdChosenIsStoredAsItsPositionAndSent) {
  showInMidiPane(msc(7, "", "", "", 10));
  ASSERT_EQ(guiGetGadgetText(gWQM.lblChannel), "Device Id");
  struct tyCase {
    int nPos;
    const char* sSent;
  };
  for (const tyCase& c : {tyCase{0x7F + 1, "F0 7F 7F 02 01 07 0A F7"}, tyCase{0x10 + 1, "F0 7F 10 02 01 07 0A F7"},
                          tyCase{1, "F0 7F 00 02 01 07 0A F7"}}) {
    SCOPED_TRACE(c.nPos);
    chooseFromList(gWQM.cboMSChannel, c.nPos);
    EXPECT_EQ(aSub[j].aCtrlSend[0].nMSChannel, c.nPos);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtMidiMsg), c.sSent);
  }
}

// The macro list is built afresh whenever FIRE comes back: it shows the
// macro the message still holds and sends.
TEST_F(EditorCtrlSend, FireChosenAgainShowsTheMacroTheMessageHolds) {
  makeCues();
  openWithDevices();
  const auto chooseType = [&](int nType) {
    guiSetGadgetState(gWQM.cboMSMsgType, indexForComboBoxData(gWQM.cboMSMsgType, nType, -1));
    settle();
  };
  struct tyCase {
    const char* sCase;
    std::function<void()> away;  // FIRE left for something else
    std::function<void()> back;  // and chosen again
  };
  const std::vector<tyCase> aCase = {
      {"another command and back", [&] { chooseFromList(gWQM.cboMSParam2, 1 + 1); },
       [&] { chooseFromList(gWQM.cboMSParam2, 7 + 1); }},
      {"another message type and back", [&] { chooseType(1); }, [&] { chooseType(6); }},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    leave();
    message(0, 0, msc(7, "", "", "", 10));
    showSub();
    setVisible(gWQM.cntMidi, 1);
    settle();
    ASSERT_EQ(guiGetGadgetState(gWQM.cboMSMacro), 10 + 1) << "as shown";
    c.away();
    ASSERT_FALSE(aSub[j].aCtrlSend[0].nMSMsgType == 6 && aSub[j].aCtrlSend[0].nMSParam2 == 7) << "FIRE left";
    c.back();
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    ASSERT_EQ(m.nMSMsgType, 6);
    ASSERT_EQ(m.nMSParam2, 7);
    EXPECT_EQ(m.nMSMacro, 10) << "kept";
    EXPECT_EQ(guiGetGadgetText(gWQM.txtMidiMsg), "F0 7F 00 02 01 07 0A F7");
    EXPECT_EQ(guiGetGadgetState(gWQM.cboMSMacro), 10 + 1) << "the list shows the macro sent";
  }
}

// A Q field a new command shows holds the message's own text, not the text
// an earlier message left in it.
TEST_F(EditorCtrlSend, TheQFieldsANewCommandShowsHoldTheMessagesOwnTexts) {
  makeCues();
  openWithDevices();
  struct tyCase {
    const char* sCase;
    tyFill second;  // the message shown second, then given the command GO
    const char* sNumber;
    const char* sList;
    const char* sPath;
  };
  const std::vector<tyCase> aCase = {
      {"FIRE without texts", msc(7, "", "", "", 3), "", "", ""},
      {"SET with its control number and value", msc(6, "12", "5"), "12", "5", ""},
      {"no command yet", msc(-1), "", "", ""},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    leave();
    message(0, 0, msc(1, "7", "8", "9"));
    message(1, 0, c.second);
    showSub();
    setVisible(gWQM.cntMidi, 1);
    pick(0);
    ASSERT_EQ(guiGetGadgetText(gWQM.txtQNumber), "7") << "the first message's";
    pick(1);
    chooseFromList(gWQM.cboMSParam2, 1 + 1);  // GO
    const tyCtrlSend& m = aSub[j].aCtrlSend[1];
    ASSERT_EQ(m.nMSParam2, 1);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtQNumber), c.sNumber);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtQList), c.sList);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtQPath), c.sPath);
    EXPECT_EQ(m.sMSQNumber, c.sNumber) << "nothing stored from the fields";
    EXPECT_EQ(aSub[j].aCtrlSend[0].sMSQNumber, "7") << "the first message keeps its own";
  }
}

// The Q number, list and path are the cue numbers the message sends, their
// parts between points: in a language that writes fractions with a comma
// they still show as sent (and as their tips say), and a Q path typed with
// points keeps them.
TEST_F(EditorCtrlSend, TheQFieldsShowTheirPointsInALanguageWithADecimalComma) {
  struct tyPointAgain {
    ~tyPointAgain() { gsDecimalMarker = "."; }
  } point;
  gsDecimalMarker = ",";
  makeCues();
  openWithDevices();
  message(0, 0, msc(1, "235.3", "1.5", "2"));
  showSub();
  setVisible(gWQM.cntMidi, 1);
  pick(0);
  const auto shown = [](int g) {
    const auto* e = qobject_cast<QLineEdit*>(guiint::gadgetWidget(g));
    return e ? e->text().toStdString() : std::string("(no field)");
  };
  EXPECT_EQ(shown(gWQM.txtQNumber), "235.3");
  EXPECT_EQ(shown(gWQM.txtQList), "1.5");
  typeInto(gWQM.txtQPath, "4.5");
  EXPECT_EQ(aSub[j].aCtrlSend[0].sMSQPath, "4.5");
  EXPECT_EQ(shown(gWQM.txtQPath), "4.5");
  pick(1);
  pick(0);
  EXPECT_EQ(shown(gWQM.txtQPath), "4.5") << "shown again";
}

TEST_F(EditorCtrlSend, ChoosingAMessageTypeResetsAVelocityTakesTheRememberedChannelAndAllowsOneFile) {
  makeCues();
  openWithDevices();
  struct tyCase {
    const char* sCase;
    tyFill fill;
    int nNewType;
    int nParam2After;
    int nChannelAfter;
  };
  const std::vector<tyCase> aCase = {
      {"note on to program change", midi(4, 3, 60, 100), 1, -1, 3},
      {"note on to note off: the off pane sets no velocity to 0", midi(4, 3, 60, 100), 5, 0, 3},
      {"control change to note on", midi(3, 3, 7, 90), 4, 90, 3},
      {"note off to control change", midi(5, 3, 60, 40), 3, -1, 3},
      {"no channel takes the remembered one", midi(0, 0), 3, -1, 9},
      {"an MSC device id above 16 is no channel", midi(6, 51, 1, 1), 3, 1, 9},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    leave();
    message(0, 0, c.fill);
    showSub();
    settle();
    grCtrlSendLastUsed.nChannel = 9;
    const int nTypeBefore = aSub[j].aCtrlSend[0].nMSMsgType;
    guiSetGadgetState(gWQM.cboMSMsgType, indexForComboBoxData(gWQM.cboMSMsgType, c.nNewType, -1));
    settle();
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    EXPECT_EQ(m.nMSMsgType, c.nNewType);
    EXPECT_EQ(grCtrlSendLastUsed.nMsgType, c.nNewType);
    EXPECT_EQ(m.nMSParam2, c.nParam2After);
    EXPECT_EQ(m.nMSChannel, c.nChannelAfter);
    EXPECT_EQ(guiGetGadgetItemText(gWQM.grdCtrlSends, 0, 1), m.sDisplayInfo);
    undo();
    EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, nTypeBefore) << "undone";
  }
  // A second MIDI file in one sub-cue is refused and the type falls back to none.
  leave();
  message(0, 0, midi(1, 2, 4));
  message(1, 0, midi(10, 0));
  showSub();
  takeBoxes();
  guiSetGadgetState(gWQM.cboMSMsgType, indexForComboBoxData(gWQM.cboMSMsgType, 10, -1));
  settle();
  EXPECT_EQ(takeBoxes(), "Validation Error\tOnly one MIDI file may be included in a Control Send sub-cue\n");
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, 0);
  EXPECT_EQ(aSub[j].aCtrlSend[1].nMSMsgType, 10) << "the file stays";
  EXPECT_EQ(guiGetGadgetState(gWQM.cboMSMsgType), 0);
  picture("editor-ctrl-send-only-one-file.png");
}

TEST_F(EditorCtrlSend, ThePanelsOwnSelectionsOfAMidiMessageAreNoChoices) {
  makeCues();
  openWithDevices();
  message(0, 0, midi(4, 3, 60, 100));
  message(1, 0, midi(3, 5, 7, 90));  // the last MIDI message: what new ones start from
  const int nItems = grUndo.nUndoItemPtr;
  showSub();
  settle();
  EXPECT_EQ(grCtrlSendLastUsed.nMsgType, 3) << "not the type the panel selected for row 1";
  EXPECT_EQ(grCtrlSendLastUsed.nChannel, 5);
  EXPECT_EQ(grUndo.nUndoItemPtr, nItems) << "nothing recorded";
  EXPECT_EQ(gnValidateGadgetNo, 0) << "no list awaits validation";
  for (int g : {gWQM.cboMSChannel, gWQM.cboMSParam1, gWQM.cboMSParam2})
    EXPECT_FALSE(gaGadgetProps[g - 4096].bValidationReqd) << getGadgetName(g);
  EXPECT_EQ(guiGetGadgetItemData(gWQM.cboMSMsgType, guiGetGadgetState(gWQM.cboMSMsgType)), 4);
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSParam2, 100);
}

TEST_F(EditorCtrlSend, EntryModesAndLineEndsAreStoredUnderUndoRememberedAndHexCleansTheText) {
  makeCues();
  openWithDevices();
  grCtrlSendLastUsed = tyCtrlSendLastUsed{};
  message(0, 1, [](tyCtrlSend& m) { m.sEnteredString = "a1 B2;"; });
  message(1, 2, [](tyCtrlSend& m) { m.sEnteredString = "GO"; });  // the last message: its device is Net
  aSub[j].sSubDescr = "Sends";
  showSub();
  settle();
  const tyWQMGadgets& w = gWQM;
  const tyCtrlSend& m = aSub[j].aCtrlSend[0];

  chooseItem(w.cboRSEntryMode, 1);
  EXPECT_EQ(m.nEntryMode, 1);
  EXPECT_EQ(m.sEnteredString, "1 B2") << "what is not a digit of the set or a blank goes";
  EXPECT_EQ(guiGetGadgetText(w.txtRSEnteredString), "1 B2");
  EXPECT_EQ(grCtrlSendLastUsed.nEntryMode, 1);
  EXPECT_EQ(guiGetGadgetItemText(w.grdCtrlSends, 0, 1), m.sDisplayInfo);
  typeInto(w.txtRSEnteredString, "0a zg;");
  EXPECT_EQ(m.sEnteredString, "0A ") << "typed in upper case, nothing outside the set";
  chooseItem(w.cboRSEntryMode, 0);
  EXPECT_EQ(m.nEntryMode, 0);
  EXPECT_EQ(m.sEnteredString, "0A ") << "back to ASCII the text stays";
  typeInto(w.txtRSEnteredString, "go;");
  EXPECT_EQ(m.sEnteredString, "go;");
  undo();
  undo();
  EXPECT_EQ(m.nEntryMode, 1) << "the ASCII choice undone";

  struct tyCase {
    const char* sCase;
    int nRow;
    int nBox;
    bool tyCtrlSend::*pFlag;
    bool tyCtrlSendLastUsed::*pLast;
    const char* sCaption;
  };
  const char* sCR = "Add CR (0DH) to end of message?";
  const char* sLF = "Add LF (0AH) to end of message?";
  const std::vector<tyCase> aCase = {
      {"serial CR", 0, w.chkRSAddCR, &tyCtrlSend::bAddCR, &tyCtrlSendLastUsed::bAddCR, sCR},
      {"serial LF", 0, w.chkRSAddLF, &tyCtrlSend::bAddLF, &tyCtrlSendLastUsed::bAddLF, sLF},
      {"network CR", 1, w.chkNWAddCR, &tyCtrlSend::bAddCR, &tyCtrlSendLastUsed::bAddCR, sCR},
      {"network LF", 1, w.chkNWAddLF, &tyCtrlSend::bAddLF, &tyCtrlSendLastUsed::bAddLF, sLF},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    pick(c.nRow);
    const tyCtrlSend& k = aSub[j].aCtrlSend[static_cast<size_t>(c.nRow)];
    const bool bBefore = k.*c.pFlag;
    guiInjectClick(c.nBox, 4, 4);
    settle();
    EXPECT_EQ(k.*c.pFlag, !bBefore);
    EXPECT_EQ(grCtrlSendLastUsed.*c.pLast, !bBefore);
    const std::string sLogged = getGadgetName(c.nBox) + " = " + (bBefore ? "0" : "1");
    EXPECT_TRUE(std::any_of(gaKeyEvents.begin(), gaKeyEvents.end(),
                            [&](const tyKeyEvent& e) { return e.sText.ends_with("WQM_EventHandler: " + sLogged); }))
        << "the click is logged with the box's new state: " << sLogged;
    EXPECT_EQ(guiGetGadgetItemText(w.grdCtrlSends, c.nRow, 1), k.sDisplayInfo);
    ASSERT_GE(grUndo.nUndoGroupPtr, 0);
    EXPECT_TRUE(gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].sDescr.find(c.sCaption) != std::string::npos)
        << "the undo step is named by the box's caption: "
        << gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].sDescr;
    undo();
    EXPECT_EQ(k.*c.pFlag, bBefore) << "undone";
    // While the message type refills the lists a click stores nothing.
    gbInMsgTypeClick = true;
    guiInjectClick(c.nBox, 4, 4);
    settle();
    gbInMsgTypeClick = false;
    EXPECT_EQ(k.*c.pFlag, bBefore);
    guiInjectClick(c.nBox, 4, 4);  // the box back to the message's state
    settle();
    guiInjectClick(c.nBox, 4, 4);
    settle();
  }
  EXPECT_EQ(aSub[j].sSubDescr, "Sends") << "no default description for a line end";

  // The network message's ticks are what the next message starts from.
  pick(1);
  guiInjectClick(w.chkNWAddLF, 4, 4);
  settle();
  ASSERT_TRUE(aSub[j].aCtrlSend[1].bAddLF);
  pick(2);
  const tyCtrlSend& n = aSub[j].aCtrlSend[2];
  EXPECT_EQ(n.sCMLogicalDev, "Net");
  EXPECT_TRUE(n.bAddLF);
  EXPECT_EQ(getOwnState(w.chkNWAddLF), 1);
  EXPECT_EQ(n.nEntryMode, 0) << "the last mode chosen; an undo does not change what is remembered";
}

// Looking at a message in the editor leaves it as it is: its entry mode is
// not set by the other pane's list, and a Hex text that a file holds in
// lower case (sent as upper case) is not cleaned (that happens when Hex is
// chosen, not each time the message is shown).
TEST_F(EditorCtrlSend, AMessageShownKeepsItsEntryModeAndText) {
  makeCues();
  openWithDevices();
  for (const int nDevice : {1, 2}) {
    SCOPED_TRACE(nDevice == 1 ? "serial" : "network");
    message(0, nDevice, [](tyCtrlSend& m) {
      m.nEntryMode = 2;
      m.sEnteredString = "<STX>go";
    });
    const int nSteps = grUndo.nUndoGroupPtr;
    showSub();
    settle();
    EXPECT_EQ(grUndo.nUndoGroupPtr, nSteps) << "nothing to undo: " << lastUndoDescr();
    EXPECT_EQ(aSub[j].aCtrlSend[0].nEntryMode, 2);
    EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "<STX>go");
    EXPECT_EQ(leave(), "");
    message(0, nDevice, [](tyCtrlSend& m) {
      m.nEntryMode = 1;
      m.sEnteredString = "0d 0a";
    });
    showSub();
    settle();
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    EXPECT_EQ(m.nEntryMode, 1);
    EXPECT_EQ(m.sEnteredString, "0d 0a");
    EXPECT_EQ(guiGetGadgetText(nDevice == 1 ? gWQM.txtRSEnteredString : gWQM.txtNWEnteredString), "0d 0a");
    if (nDevice == 1) {
      const std::string sSent = buildSendString(j, 0, true);
      EXPECT_TRUE(sSent.starts_with("0D 0A")) << "the bytes sent: " << sSent;
    }
    EXPECT_EQ(leave(), "");
  }
}

TEST_F(EditorCtrlSend, ChoosingADeviceShowsItsPaneAndPreparesTheMessageFromTheRememberedValues) {
  makeCues();
  openWithDevices();
  grProd.aCtrlSendLogicalDevs[5].sLogicalDev = "Port 2";
  grProd.aCtrlSendLogicalDevs[5].nDevType = 6;
  grProd.aCtrlSendLogicalDevs[6].sLogicalDev = "Lights";
  grProd.aCtrlSendLogicalDevs[6].nDevType = 4;
  const tyWQMGadgets& w = gWQM;
  struct tyCase {
    const char* sCase;
    const char* sTo;
    int nPane;  // 0 MIDI, 1 serial, 2 network, 3 HTTP
    const char* sText;
  };
  const std::vector<tyCase> aCase = {
      {"serial to serial keeps the text", "Port 2", 1, "PLAY"},
      {"serial to MIDI empties it", "Desk", 0, ""},
      {"serial to network empties it", "Net", 2, ""},
      {"serial to HTTP empties it", "Web", 3, ""},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    leave();
    grCtrlSendLastUsed = tyCtrlSendLastUsed{};
    grCtrlSendLastUsed.nEntryMode = 2;
    grCtrlSendLastUsed.bAddLF = true;
    grCtrlSendLastUsed.nMsgType = 3;
    grCtrlSendLastUsed.nChannel = 4;
    message(0, 1, [](tyCtrlSend& m) { m.sEnteredString = "PLAY"; });
    showSub();
    settle();
    std::vector<std::string> aListed;
    for (int i = 0; i < guiCountGadgetItems(w.cboLogicalDev); i++) aListed.push_back(guiGetGadgetItemText(w.cboLogicalDev, i));
    EXPECT_EQ(aListed, (std::vector<std::string>{"Desk", "Port", "Net", "Web", "Port 2"})) << "no lighting device";
    chooseItem(w.cboLogicalDev, static_cast<int>(std::find(aListed.begin(), aListed.end(), c.sTo) - aListed.begin()));
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    EXPECT_EQ(m.sCMLogicalDev, c.sTo);
    EXPECT_EQ(grCtrlSendLastUsed.sLogicalDev, c.sTo);
    EXPECT_EQ(m.sEnteredString, c.sText);
    const int aPane[] = {w.cntMidi, w.cntRS232, w.cntNetwork, w.cntHTTP1};
    for (int p = 0; p < 4; p++) EXPECT_EQ(getVisible(aPane[p]), p == c.nPane ? 1 : 0) << p;
    EXPECT_EQ(m.bMidiSend, c.nPane == 0);
    EXPECT_EQ(m.bRS232Send, c.nPane == 1);
    EXPECT_EQ(m.bNetworkSend, c.nPane == 2);
    EXPECT_EQ(m.bHTTPSend, c.nPane == 3);
    if (c.nPane == 0) {
      EXPECT_EQ(m.nMSMsgType, 3) << "the remembered type";
      EXPECT_EQ(m.nMSChannel, 4) << "and channel";
      EXPECT_EQ(guiGetGadgetItemData(w.cboMSMsgType, guiGetGadgetState(w.cboMSMsgType)), 3);
    }
    if (c.nPane == 1 || c.nPane == 2) {
      EXPECT_EQ(m.nEntryMode, 2);
      EXPECT_TRUE(m.bAddLF);
      EXPECT_EQ(getOwnState(c.nPane == 1 ? w.chkRSAddLF : w.chkNWAddLF), 1);
      EXPECT_EQ(getVisible(w.cntOther), c.nPane == 2 ? 1 : getVisible(w.cntOther));
    }
    if (c.nPane == 3) { EXPECT_EQ(guiGetActiveGadget(WET), w.txtHTEnteredString); }
    EXPECT_EQ(guiGetGadgetItemText(w.grdCtrlSends, 0, 1), m.sDisplayInfo);
    guiSetActiveGadget(w.txtDummy);
    settle();
    undo();
    EXPECT_EQ(aSub[j].aCtrlSend[0].sCMLogicalDev, "Port") << "undone";
    EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "PLAY");
  }

  // A remembered MIDI file type is not taken while another message is one.
  leave();
  grCtrlSendLastUsed.nMsgType = 10;
  message(0, 1, nullptr);
  message(1, 0, midi(10, 0));
  showSub();
  settle();
  chooseItem(w.cboLogicalDev, 0);
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, 0);
  EXPECT_EQ(takeBoxes(), "");
}

// A message to an X32 whose console reported names for some channels and
// cues: the OSC fields list them and store each choice under undo.
class EditorCtrlSendOSC : public EditorCtrlSend {
protected:
  void TearDown() override {
    gaNetworkControl.clear();
    gnLastNetworkControl = -1;
    EditorCtrlSend::TearDown();
  }
  void openOnConsole(int nCmdType) {
    makeCues();
    openWithDevices();
    tyNetworkControl e = grNetworkControlDef;
    e.nCtrlNetworkRemoteDev = 3;
    e.bCtrlSendOSC = true;
    e.sX32ChannelName = {"Vox", " Gtr ", "", "", "Keys"};
    e.nX32LastChannel = 4;
    e.sX32CueName = {"Intro", "Verse"};
    e.nX32LastCue = 1;
    e.sX32SceneName = {"Act 1"};
    e.nX32LastScene = 0;
    e.sX32MuteGroupName = {"1", "2", "3", "4", "5", "6"};
    e.nX32LastMuteGroup = 5;
    gaNetworkControl = {e};
    gnLastNetworkControl = 0;
    message(0, 2, [=](tyCtrlSend& m) {
      m.bIsOSC = true;
      m.nCSPhysDevPtr = 0;
      m.nOSCCmdType = nCmdType;
    });
    showSub();
    settle();
  }
  static std::vector<std::pair<std::string, int64_t>> items(int c) {
    std::vector<std::pair<std::string, int64_t>> a;
    for (int i = 0; i < guiCountGadgetItems(c); i++) a.emplace_back(guiGetGadgetItemText(c, i), guiGetGadgetItemData(c, i));
    return a;
  }
  static int itemWithData(int c, int64_t d) { return indexForComboBoxData(c, d, -1); }
  const tyCtrlSend& shown() const { return aSub[j].aCtrlSend[0]; }
};

TEST_F(EditorCtrlSendOSC, EachCommandTypeListsTheConsolesNamesAndShowsItsFields) {
  ASSERT_NO_FATAL_FAILURE(openOnConsole(1));
  const tyWQMGadgets& w = gWQM;
  using tyItems = std::vector<std::pair<std::string, int64_t>>;
  const std::string sOther = "Other ------->";
  struct tyCase {
    const char* sCase;
    int nType;
    const char* sWord;
    tyItems aItems;
    bool bAction, bReload, bText;
  };
  const std::vector<tyCase> aCase = {
      {"Go Cue", 1, "Cue", {{"[Place Holder]", -1}, {"Intro", 0}, {"Verse", 1}, {sOther, -2}}, false, false, false},
      {"Go Scene", 2, "Scene", {{"[Place Holder]", -1}, {"Act 1", 0}, {sOther, -2}}, false, true, false},
      {"Go Snippet, none named", 3, "Snippet", {{"[Place Holder]", -1}, {sOther, -2}}, false, false, false},
      {"Mute Channel: only the named ones, trimmed", 4, "Channel",
       {{"[Place Holder]", -1}, {"Vox", 0}, {"Gtr", 1}, {"Keys", 4}, {sOther, -2}}, true, false, false},
      {"Mute 'Mute Group': the groups only", 5, "Mute Group",
       {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"6", 5}}, true, false, false},
      {"Free Format", 6, "", {}, false, false, true},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    chooseItem(w.cboOSCCmdType, c.nType);
    EXPECT_EQ(shown().nOSCCmdType, c.nType);
    EXPECT_EQ(grCtrlSendLastUsed.nOSCCmdType, c.nType);
    const bool bItems = !c.aItems.empty();
    EXPECT_EQ(getVisible(w.cboOSCItemSelect), bItems ? 1 : 0);
    if (bItems) {
      EXPECT_EQ(guiGetGadgetText(w.lblOSCItemSelect), c.sWord);
      EXPECT_EQ(items(w.cboOSCItemSelect), c.aItems);
    }
    EXPECT_EQ(getVisible(w.cboOSCParam1), c.bAction ? 1 : 0);
    if (c.bAction) {
      EXPECT_EQ(guiGetGadgetText(w.lblOSCParam1), "Action");
      EXPECT_EQ(items(w.cboOSCParam1), (tyItems{{"Mute", 0}, {"Unmute", 1}}));
    }
    EXPECT_EQ(getVisible(w.chkOSCReloadNames), c.bReload ? 1 : 0);
    EXPECT_EQ(getVisible(w.txtOSCEnteredString), c.bText ? 1 : 0);
    EXPECT_EQ(getVisible(w.txtOSCItemString), 0);
    if (c.bText) { EXPECT_EQ(guiGetActiveGadget(WET), w.txtOSCEnteredString) << "the OSC text takes the focus"; }
    guiSetActiveGadget(w.txtDummy);
    settle();
  }
  picture("editor-ctrl-send-osc-free-format.png");
  undo();
  EXPECT_EQ(shown().nOSCCmdType, 1) << "successive choices of the field are undone together";
}

TEST_F(EditorCtrlSendOSC, AnItemIsAPlaceHolderANameOrAnOtherTextAndTheTypesFieldsFollow) {
  ASSERT_NO_FATAL_FAILURE(openOnConsole(4));
  const tyWQMGadgets& w = gWQM;
  const int c = w.cboOSCItemSelect;
  chooseItem(c, itemWithData(c, -1));
  EXPECT_TRUE(shown().bOSCItemPlaceHolder);
  EXPECT_EQ(shown().sOSCItemString, "");
  chooseItem(c, itemWithData(c, 4));
  EXPECT_FALSE(shown().bOSCItemPlaceHolder) << "a name clears the place holder";
  EXPECT_EQ(shown().sOSCItemString, "Keys");
  EXPECT_EQ(guiGetGadgetItemText(w.grdCtrlSends, 0, 1), shown().sDisplayInfo);
  undo();
  EXPECT_TRUE(shown().bOSCItemPlaceHolder);

  // The other entry: its text box follows the list and takes the focus.
  chooseItem(c, itemWithData(c, -2));
  EXPECT_EQ(getVisible(w.txtOSCItemString), 1);
  EXPECT_EQ(guiGetActiveGadget(WET), w.txtOSCItemString);
  EXPECT_GE(guiGadgetX(w.txtOSCItemString), guiGadgetX(c) + guiGadgetWidth(c)) << "right of the list";
  typeInto(w.txtOSCItemString, "12");
  EXPECT_EQ(shown().sOSCItemString, "12");
  EXPECT_FALSE(shown().bOSCItemPlaceHolder);
  leave();
  showSub();
  settle();
  EXPECT_EQ(guiGetGadgetItemData(c, guiGetGadgetState(c)), -2) << "shown through the other entry";
  EXPECT_EQ(guiGetGadgetText(w.txtOSCItemString), "12");
  EXPECT_EQ(getVisible(w.txtOSCItemString), 1);

  // With no selection the mute action is Unmute.
  chooseItem(w.cboOSCParam1, 0);
  EXPECT_EQ(shown().nOSCMuteAction, 0);
  guiSetGadgetState(w.cboOSCParam1, -1);
  settle();
  EXPECT_EQ(shown().nOSCMuteAction, 1);

  // Another command type empties the item; the reload option keeps its value.
  aSub[j].aCtrlSend[0].bOSCReloadNames = true;
  chooseItem(w.cboOSCCmdType, 2);
  EXPECT_EQ(shown().sOSCItemString, "");
  EXPECT_TRUE(shown().bOSCReloadNames);
  EXPECT_EQ(getOwnState(w.chkOSCReloadNames), 1);
  guiInjectClick(w.chkOSCReloadNames, 4, 4);
  settle();
  EXPECT_FALSE(shown().bOSCReloadNames);
  EXPECT_NE(lastUndoDescr().find(": Reload Channel Names after 'Go Scene'"), std::string::npos)
      << "the undo names the option by its caption: " << lastUndoDescr();
  EXPECT_FALSE(grCtrlSendLastUsed.bOSCReloadNames);
  undo();
  EXPECT_TRUE(shown().bOSCReloadNames);
}

// The free-format text is kept when another command type is tried; chosen
// again, the text shown is the one the message sends and its summary names.
TEST_F(EditorCtrlSendOSC, FreeFormatChosenAgainSendsAndNamesTheTextItShows) {
  ASSERT_NO_FATAL_FAILURE(openOnConsole(6));
  const tyWQMGadgets& w = gWQM;
  typeInto(w.txtOSCEnteredString, "/go ,i 5");
  ASSERT_EQ(shown().sOSCItemString, "/go ,i 5");
  chooseItem(w.cboOSCCmdType, 1);
  ASSERT_EQ(shown().nOSCCmdType, 1);
  chooseItem(w.cboOSCCmdType, 6);
  ASSERT_EQ(shown().nOSCCmdType, 6);
  EXPECT_EQ(guiGetGadgetText(w.txtOSCEnteredString), "/go ,i 5");
  EXPECT_EQ(shown().sEnteredString, "/go ,i 5");
  EXPECT_EQ(shown().sOSCItemString, "/go ,i 5") << "what the summary and the file's item take";
  EXPECT_NE(shown().sDisplayInfo.find("/go ,i 5"), std::string::npos) << shown().sDisplayInfo;
  EXPECT_NE(guiGetGadgetText(w.txtOSCMsg).find("/go ,i 5"), std::string::npos) << guiGetGadgetText(w.txtOSCMsg);
}

// A place holder chosen under Go Cue is no place holder of a free-format
// message, which has no item list: the text typed is what the row names and
// what is sent, also after a save and reopen.
TEST_F(EditorCtrlSendOSC, AFreeFormatMessageMadeFromAPlaceHolderSendsItsText) {
  ASSERT_NO_FATAL_FAILURE(openOnConsole(1));
  const tyWQMGadgets& w = gWQM;
  chooseItem(w.cboOSCItemSelect, itemWithData(w.cboOSCItemSelect, -1));
  ASSERT_TRUE(shown().bOSCItemPlaceHolder);
  chooseItem(w.cboOSCCmdType, 6);
  typeInto(w.txtOSCEnteredString, "/go ,i 5");
  EXPECT_FALSE(shown().bOSCItemPlaceHolder);
  EXPECT_EQ(shown().sDisplayInfo, "Net OSC /go ,i 5");
  EXPECT_EQ(guiGetGadgetItemText(w.grdCtrlSends, 0, 1), "Net OSC /go ,i 5");
  undo();
  undo();
  EXPECT_EQ(shown().nOSCCmdType, 1);
  EXPECT_TRUE(shown().bOSCItemPlaceHolder) << "the undo puts the place holder back";
}

// The other entry is as long as the place holder's text in characters, in
// every language: an accented letter or a Japanese one counts once, however
// many bytes it takes; two dashes at least.
TEST_F(EditorCtrlSendOSC, TheOtherEntryIsAsLongAsThePlaceHolderInCharacters) {
  ASSERT_NO_FATAL_FAILURE(openOnConsole(1));
  struct tyEnglishAgain {
    ~tyEnglishAgain() { LoadLanguage("ENUS", 0); }
  } english;
  const struct {
    const char* sLang;
    std::string sOther;
  } aCase[] = {
      {"ENUS", "Other ------->"},
      {"FR", "Autre -------------->"},
      {"CA", "Altres ------------->"},
      {"ES", "Otro ---------------->"},
      {"JP", "\xE3\x81\x9D\xE3\x81\xAE\xE4\xBB\x96 -->"},
  };
  const int c = gWQM.cboOSCItemSelect;
  for (const auto& t : aCase) {
    SCOPED_TRACE(t.sLang);
    ASSERT_EQ(LoadLanguage(t.sLang, 0), 1);
    WQM_populateCboOSCItemSelect();
    const int n = itemWithData(c, -2);
    ASSERT_GE(n, 0);
    EXPECT_EQ(guiGetGadgetItemText(c, n), t.sOther);
  }
}

// A standard MIDI file of one note held for four beats at 120 bpm: 2 s.
// A MIDI file of one note held for nSeconds (1 to 42), at 120 beats a
// minute and 96 ticks a beat.
void writeMidiFile(const std::string& sPath, int nSeconds) {
  const int nTicks = nSeconds * 192;
  const std::string sHold = {static_cast<char>(0x80 | (nTicks >> 7)), static_cast<char>(nTicks & 0x7F)};
  const std::string sTrack = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) + std::string("\x00\x90\x3C\x64", 4) +
                             sHold + std::string("\x80\x3C\x00", 3) + std::string("\x00\xFF\x2F\x00", 4);
  std::string s = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
  s += std::string(1, '\0') + std::string(1, '\0') + std::string(1, '\0') + static_cast<char>(sTrack.size());
  jixtest::writeFile(sPath, s + sTrack);
}
void writeTwoSecondMidiFile(const std::string& sPath) { writeMidiFile(sPath, 2); }

// The MIDI devices on the MIDI layer's loopback ports (this machine has no
// sequencer device): bytes arrive on the input thread as a device's do.
class EditorCtrlSendOnPorts : public EditorCtrlSend {
protected:
  void TearDown() override {
    closeMidiPorts();
    gbMidiCaptureActive = false;
    gnMidiCapturePort = -1;
    gaMidiInDevice.clear();
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = gnNumMidiInDevs = 0;
    gsMidiFileFolder.clear();  // the next test's run starts from the preferences' folder again
    EditorCtrlSend::TearDown();
  }
  // The editor on the cues with the MIDI device "Desk" bound to a loopback
  // output in the device map, as the device editor binds it.
  // fnMoreCues adds cues of the test's own before the production loads;
  // aMoreDevices adds MIDI devices of the production (from the fifth slot
  // on), each bound to a loopback output of its own: {device, output}.
  void openWithDeskOnPort(const std::function<void()>& fnMoreCues = {},
                          const std::vector<std::pair<std::string, std::string>>& aMoreDevices = {}) {
    std::vector<std::pair<std::string, std::string>> aBound = {{"Desk", "File Out"}};
    aBound.insert(aBound.end(), aMoreDevices.begin(), aMoreDevices.end());
    std::vector<std::string> aPorts;
    for (const auto& b : aBound) aPorts.push_back(b.second);
    midiLoopbackUse(aPorts);
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    openWinmm();
    makeCues();
    if (fnMoreCues) fnMoreCues();
    openWithDevices();
    for (size_t i = 0; i < aMoreDevices.size(); i++) {
      tyCtrlSendLogicalDev& l = grProd.aCtrlSendLogicalDevs[4 + i];
      l.sLogicalDev = aMoreDevices[i].first;
      l.nDevType = 5;
    }
    createMissingCtrlSendDevsForDevMap(grProd.nDevMapCPtr);
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      for (const auto& b : aBound)
        if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].sLogicalDev == b.first) {
          gaDev[d].sPhysicalDev = b.second;
          gaDev[d].nPhysDevPtr = getMidiOutPortNo(b.second, false);
          gaDev[d].bDummy = false;
        }
  }
  // Message 0 made a MIDI file message and a two-second file in `dir` chosen
  // through its Browse button; the file's item.
  int chooseMidiFile(const jixtest::TempDir& dir) {
    setMidiEnabled(0);  // the production now has a MIDI output: sent
    message(0, 0, midi(10, 0));
    showSub();
    settle();
    return browseMidiFile(dir.path() + "/note.mid", 0);
  }
  // A two-second file written at sFile and chosen through Browse for the
  // message shown (row nRow); that message's file item.
  int browseMidiFile(const std::string& sFile, int nRow) {
    writeTwoSecondMidiFile(sFile);
    guiQueueRequesterAnswer(sFile);
    guiInjectClick(gWQM.cmdBrowse, 4, 4);
    settle();
    takeBoxes();
    return aSub[j].aCtrlSend[static_cast<size_t>(nRow)].nMidiFileAudPtr;
  }
};

// MIDI capture on the loopback ports.
class EditorCtrlSendCapture : public EditorCtrlSendOnPorts {
protected:
  // fnMoreCues adds sub-cues or cues of the test's own before the editor opens.
  void openOnFreeFormat(const std::function<void()>& fnMoreCues = {}) {
    midiLoopbackUse({"Desk", "Keys"});
    loadArrayMidiDevs();
    makeCues();
    if (fnMoreCues) fnMoreCues();
    openWithDevices();
    grSession.nMidiInEnabled = 1;
    message(0, 0, [](tyCtrlSend& m) { m.nMSMsgType = kFree; });
    showSub();
    settle();
  }
  void clickCapture() {
    guiInjectClick(gWQM.cmdMidiCapture, 4, 4);
    settle();
  }
  // Bytes sent on the port; back once the port has handed them on (to the
  // capture or to the show) and the panel has had its refresh. A message
  // still on its way would be taken by the next capture a test arms.
  void arrive(const std::string& sPort, const std::vector<std::uint8_t>& bytes) {
    midiLoopbackInject(sPort, bytes);
    ASSERT_TRUE(midiLoopbackWaitDelivered(5000)) << "the port handed the message on";
    settleAfter(40);
  }
  static std::string status() { return guiGetGadgetText(gWQM.lblMidiCaptureDone); }
  static std::string caption() { return guiGetGadgetText(gWQM.cmdMidiCapture); }
  static constexpr int kFree = 8, kKeys = 1;
};

TEST_F(EditorCtrlSendCapture, TheNextMessageOfTheChosenPortFillsTheFreeFormatFieldAsTyped) {
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat());
  const tyWQMGadgets& w = gWQM;
  ASSERT_GE(guiCountGadgetItems(w.cboMidiCapturePort), 3);
  EXPECT_EQ(guiGetGadgetItemText(w.cboMidiCapturePort, 0), "") << "a blank, then the inputs";
  EXPECT_EQ(guiGetGadgetItemText(w.cboMidiCapturePort, 2), "Keys");
  EXPECT_EQ(getEnabled(w.cmdMidiCapture), 0) << "no port chosen";
  clickCapture();
  EXPECT_EQ(caption(), "Capture Next MIDI Message") << "nothing without a port";

  chooseItem(w.cboMidiCapturePort, 2);
  EXPECT_EQ(gnMidiCapturePort, kKeys);
  EXPECT_TRUE(gaMidiInDevice[kKeys].bMidiCapture);
  EXPECT_FALSE(gaMidiInDevice[0].bMidiCapture);
  EXPECT_EQ(getEnabled(w.cmdMidiCapture), 1);

  struct tyCase {
    const char* sCase;
    std::vector<std::uint8_t> bytes;
    const char* sText;
  };
  const std::vector<tyCase> aCase = {
      {"a note on, active sensing before it ignored", {0xFE, 0x90, 0x3C, 0x64}, "90 3C 64"},
      {"a program change with its one data byte", {0xC2, 0x05}, "C2 05"},
      {"a system-exclusive message with all its bytes", {0xF0, 0x7F, 0x01, 0x06, 0x02, 0xF7}, "F0 7F 01 06 02 F7"},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    clickCapture();
    EXPECT_EQ(status(), "Ready ");
    EXPECT_EQ(caption(), "Cancel MIDI Capture");
    EXPECT_EQ(getEnabled(w.cboMidiCapturePort), 0);
    arrive("Desk", {0x91, 0x10, 0x10});  // another port: no capture
    EXPECT_TRUE(gbMidiCaptureActive);
    arrive("Keys", c.bytes);
    EXPECT_EQ(guiGetGadgetText(w.txtMFEnteredString), c.sText);
    EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, c.sText);
    EXPECT_EQ(guiGetGadgetText(w.txtMidiMsg), c.sText);
    EXPECT_EQ(guiGetGadgetItemText(w.grdCtrlSends, 0, 1), aSub[j].aCtrlSend[0].sDisplayInfo);
    EXPECT_EQ(status(), "Done ");
    EXPECT_EQ(caption(), "Capture Next MIDI Message");
    EXPECT_EQ(getEnabled(w.cboMidiCapturePort), 1);
  }
  picture("editor-ctrl-send-capture-done.png");
  // Stored as typed: successive changes of the field are undone together.
  undo();
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "");
  redo();
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "F0 7F 01 06 02 F7");
  // "Done" is cleared about four seconds later.
  settleAfter(3000);
  EXPECT_EQ(status(), "");

  // A second click cancels: nothing arriving later is taken.
  clickCapture();
  clickCapture();
  EXPECT_EQ(status(), "Canceled ");
  EXPECT_EQ(caption(), "Capture Next MIDI Message");
  EXPECT_FALSE(gaMidiInDevice[kKeys].bMidiCapture);
  arrive("Keys", {0x80, 0x3C, 0x00});
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "F0 7F 01 06 02 F7");
  settleAfter(4200);
  EXPECT_EQ(status(), "");

  // The blank leaves the port remembered, with no device flagged.
  chooseItem(w.cboMidiCapturePort, 0);
  EXPECT_EQ(gnMidiCapturePort, kKeys);
  EXPECT_FALSE(gaMidiInDevice[kKeys].bMidiCapture);
  EXPECT_EQ(getEnabled(w.cmdMidiCapture), 0);
}

// A capture on a cue that has already played: its "Done" is cleared about
// four seconds later all the same, though no preview of the cue runs.
TEST_F(EditorCtrlSendCapture, TheStatusOfACaptureOnACueThatHasPlayedIsClearedInTime) {
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat());
  chooseItem(gWQM.cboMidiCapturePort, 2);
  ASSERT_EQ(gnMidiCapturePort, kKeys);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  settle();
  ASSERT_EQ(nEditSubPtr, j) << "the editor still shows the sub-cue";
  clickCapture();
  arrive("Keys", {0xC2, 0x05});
  ASSERT_EQ(status(), "Done ");
  settleAfter(4200);
  EXPECT_EQ(status(), "");
}

// Showing a free-format message ends a capture that was armed: the panel is
// idle again, its port list open for another choice, and a message arriving
// afterwards is not taken.
TEST_F(EditorCtrlSendCapture, ShowingAFreeFormatMessageEndsAnArmedCaptureWithThePortListOpen) {
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat());
  const tyWQMGadgets& w = gWQM;
  // Both messages hold a text, so that the grid may leave the first.
  aSub[j].aCtrlSend[0].sEnteredString = "C0 01";
  message(1, 0, [](tyCtrlSend& m) {
    m.nMSMsgType = kFree;
    m.sEnteredString = "C0 02";
  });
  chooseItem(w.cboMidiCapturePort, 2);
  ASSERT_EQ(gnMidiCapturePort, kKeys);
  clickCapture();
  ASSERT_TRUE(gbMidiCaptureActive);
  ASSERT_EQ(getEnabled(w.cboMidiCapturePort), 0) << "armed: the port list is closed";
  pick(1);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(grWQM.nCtrlSendRow, 1);
  EXPECT_FALSE(gbMidiCaptureActive);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(caption(), "Capture Next MIDI Message");
  EXPECT_EQ(getEnabled(w.cboMidiCapturePort), 1) << "idle: another port may be chosen";
  EXPECT_EQ(getEnabled(w.cmdMidiCapture), 1) << "the remembered port can be armed again";
  arrive("Keys", {0x90, 0x3C, 0x64});
  EXPECT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "C0 02");
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "C0 01");
}

// A capture armed when the editor closes ends with it: the port's next
// message is the show's again, not taken for a field no longer shown.
TEST_F(EditorCtrlSendCapture, ClosingTheEditorEndsAnArmedCapture) {
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat());
  aSub[j].aCtrlSend[0].sEnteredString = "C0 01";  // a message the editor may leave
  chooseItem(gWQM.cboMidiCapturePort, 2);
  ASSERT_EQ(gnMidiCapturePort, kKeys);
  clickCapture();
  ASSERT_TRUE(gbMidiCaptureActive);
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  EXPECT_FALSE(gbMidiCaptureActive);
  EXPECT_FALSE(gaMidiInDevice[kKeys].bMidiCapture) << "the port's capture role is given up";
  arrive("Keys", {0x90, 0x3C, 0x64});
  EXPECT_EQ(WQM_handedOverCapture(), "") << "nothing captured";
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "C0 01");
}

// A capture armed for the free-format field ends wherever that field is no
// longer shown: the port's next message is the show's again, nothing is
// written into the message shown instead, and the panel shown again is idle.
TEST_F(EditorCtrlSendCapture, TakingTheFreeFormatFieldAwayEndsAnArmedCapture) {
  int q3 = 0, j2 = 0;  // a cue of another control-send sub-cue
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat([&] {
    q3 = addCue("Q3");
    j2 = addSub(q3, "M");
    aCue[q3].sDescr = aSub[j2].sSubDescr = "Q3 sends";
  }));
  message(0, 0, midi(ctrlsend::kNoteOn, 1, 60, 100), j2);
  const tyWQMGadgets& w = gWQM;
  auto chooseDevice = [&](const std::string& sName) {
    for (int i = 0; i < guiCountGadgetItems(w.cboLogicalDev); i++)
      if (guiGetGadgetItemText(w.cboLogicalDev, i) == sName) return chooseItem(w.cboLogicalDev, i);
    ADD_FAILURE() << sName << " not offered";
  };
  struct tyCase {
    const char* sCase;
    std::function<void()> fnAway;
    bool bBackOnTheMessage;  // the first message is shown again afterwards
  };
  const std::vector<tyCase> aCase = {
      {"a note-on message picked", [&] { pick(1); }, true},
      {"the message made a note-on",
       [&] {
         guiSetGadgetState(w.cboMSMsgType, indexForComboBoxData(w.cboMSMsgType, ctrlsend::kNoteOn, -1));
         settle();
         ASSERT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, ctrlsend::kNoteOn);
       },
       false},
      {"a serial device chosen",
       [&] {
         chooseDevice("Port");
         ASSERT_EQ(aSub[j].aCtrlSend[0].sCMLogicalDev, "Port");
       },
       false},
      {"another cue's control-send sub-cue shown",
       [&] {
         guiSetActiveGadget(gWET.tvwProdTree);
         settle();
         clickNode(aCue[q3].nNodeKey);
         settleAfter(60);
         ASSERT_EQ(nEditSubPtr, j2);
         ASSERT_EQ(gsEditorSubType, "M");
       },
       true},
      {"another cue's audio sub-cue shown",
       [&] {
         leave();
         ASSERT_EQ(gsEditorSubType, "F");
       },
       true},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    leave();
    message(0, 0, [](tyCtrlSend& m) {
      m.nMSMsgType = kFree;
      m.sEnteredString = "C0 01";
    });
    message(1, 0, midi(ctrlsend::kNoteOn, 1, 60, 100));
    showSub();
    settle();
    ASSERT_EQ(grWQM.nCtrlSendRow, 0);
    chooseItem(w.cboMidiCapturePort, 2);
    ASSERT_EQ(gnMidiCapturePort, kKeys);
    clickCapture();
    ASSERT_TRUE(gbMidiCaptureActive);
    const tyCtrlSend before0 = aSub[j].aCtrlSend[0];
    c.fnAway();
    takeBoxes();
    EXPECT_FALSE(gbMidiCaptureActive);
    EXPECT_FALSE(gaMidiInDevice[kKeys].bMidiCapture) << "the port's capture role is given up";
    const tyCtrlSend shown0 = aSub[j].aCtrlSend[0], shown1 = aSub[j].aCtrlSend[1];
    arrive("Keys", {0x90, 0x3C, 0x64});
    EXPECT_EQ(WQM_handedOverCapture(), "") << "nothing captured";
    EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, shown0.sEnteredString);
    EXPECT_EQ(aSub[j].aCtrlSend[1].sEnteredString, shown1.sEnteredString);
    EXPECT_EQ(aSub[j2].aCtrlSend[0].sEnteredString, "");
    EXPECT_EQ(aSub[j2].aCtrlSend[0].nMSMsgType, ctrlsend::kNoteOn);
    if (!c.bBackOnTheMessage) continue;
    EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, before0.sEnteredString);
    if (nEditSubPtr != j) {
      guiSetActiveGadget(gWET.tvwProdTree);
      settle();
      showSub();
    }
    ASSERT_EQ(takeBoxes(), "");
    if (grWQM.nCtrlSendRow != 0) pick(0);
    ASSERT_EQ(grWQM.nCtrlSendRow, 0);
    EXPECT_EQ(status(), "") << "not still Ready";
    EXPECT_EQ(caption(), "Capture Next MIDI Message");
    EXPECT_EQ(getEnabled(w.cboMidiCapturePort), 1);
    EXPECT_EQ(guiGetGadgetText(w.txtMFEnteredString), "C0 01");
  }
}

// A new production replaces the open editor, and ends a capture armed in it.
TEST_F(EditorCtrlSendCapture, ANewProductionEndsAnArmedCapture) {
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat());
  chooseItem(gWQM.cboMidiCapturePort, 2);
  ASSERT_EQ(gnMidiCapturePort, kKeys);
  clickCapture();
  ASSERT_TRUE(gbMidiCaptureActive);
  newCueFile();
  settle();
  takeBoxes();
  EXPECT_FALSE(gbEditorOpen);
  EXPECT_FALSE(gbMidiCaptureActive);
  EXPECT_FALSE(gaMidiInDevice[kKeys].bMidiCapture) << "the port's capture role is given up";
  arrive("Keys", {0x90, 0x3C, 0x64});
  EXPECT_EQ(WQM_handedOverCapture(), "") << "nothing captured";
}

// The window system's dialog for a MIDI file names its files in the chosen
// language, as every other file dialog of the program does.
TEST_F(EditorCtrlSendOnPorts, TheMidiFileDialogNamesItsFilesInTheChosenLanguage) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  struct tyEnglishAgain {
    ~tyEnglishAgain() {
      LoadLanguage("ENUS", 0);
      setFileTypeList();
    }
  } english;
  ASSERT_EQ(LoadLanguage("DE", 0), 1);
  setFileTypeList();
  message(0, 0, midi(10, 0));
  showSub();
  settle();
  // Not the box log: the dialog itself, looked at and closed as it shows.
  const char* pLog = std::getenv("JIX_MESSAGEBOX_LOG");
  const std::string sLog = pLog ? pLog : "";
  unsetenv("JIX_MESSAGEBOX_LOG");
  struct tyLogAgain {
    std::string s;
    ~tyLogAgain() {
      if (!s.empty()) setenv("JIX_MESSAGEBOX_LOG", s.c_str(), 1);
    }
  } logAgain{sLog};
  QStringList seen;
  int nPolls = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* pModal = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QFileDialog*>(pModal)) {
      seen = d->nameFilters();
      d->reject();
    } else if (pModal && ++nPolls > 500) {
      pModal->close();  // anything else that holds the click is closed after 10 s
    }
  });
  poll.start();
  guiInjectClick(gWQM.cmdBrowse, 4, 4);
  settle();
  poll.stop();
  EXPECT_EQ(seen.join(";;").toStdString(), "MIDI-Dateien (*.mid)");
  EXPECT_LE(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 0) << "nothing chosen";
}

TEST_F(EditorCtrlSendOnPorts, AChosenMidiFileGivesItsLengthsAndItsStartAndEndAreCheckedAgainstEachOther) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmfile");
  message(0, 0, midi(10, 0));
  showSub();
  settle();
  EXPECT_EQ(getVisible(w.cntTestMidiFile), 0) << "no file yet";

  // A path beyond the player's limit is refused; one at it is taken. The
  // limit counts characters: the accented letter is one, in two bytes.
  const size_t nRoom = 127 - dir.path().size() - 1;
  ASSERT_GE(nRoom, 6u) << "the temporary folder's path is too long for this test";
  const std::string sAtLimit = dir.path() + "/\u00e9" + std::string(nRoom - 5, 'm') + ".mid";
  const std::string sBeyond = dir.path() + "/" + std::string(nRoom - 3, 'm') + ".mid";
  ASSERT_EQ(sAtLimit.size(), 128u) << "127 characters";
  writeTwoSecondMidiFile(sAtLimit);
  writeTwoSecondMidiFile(sBeyond);
  takeBoxes();
  guiQueueRequesterAnswer(sBeyond);
  guiInjectClick(w.cmdBrowse, 4, 4);
  settle();
  EXPECT_EQ(takeBoxes(), "Open MIDI File\t" + grGeneralOptions.sInitDir + "\nError\tFilename too long for the MIDI 'open' function. The maximum length is "
                         "127 characters, but your filename length is 128 characters. Filename: \"" + sBeyond + "\"\n");
  EXPECT_LE(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 0) << "nothing stored";
  guiQueueRequesterAnswer(sAtLimit);
  guiInjectClick(w.cmdBrowse, 4, 4);
  settle();
  takeBoxes();
  const int k = aSub[j].aCtrlSend[0].nMidiFileAudPtr;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sFileName, sAtLimit);
  EXPECT_EQ(aAud[k].nFileDuration, 2000);
  EXPECT_EQ(gsMidiFileFolder, dir.path() + "/");
  EXPECT_EQ(guiGetGadgetText(w.txtMidiFile), getFileNamePart(sAtLimit));
  EXPECT_EQ(getVisible(w.cntTestMidiFile), 1) << "the preview area for a file that plays";
  EXPECT_EQ(getEnabled(w.cmdTestCtrlSend[0]), 1);
  EXPECT_EQ(getVisible(w.btnEditPlay), 1);
  EXPECT_EQ(getVisible(w.btnEditPause), 0);
  picture("editor-ctrl-send-midi-file.png");
  // A second choice reuses the item.
  guiQueueRequesterAnswer(sAtLimit);
  guiInjectClick(w.cmdBrowse, 4, 4);
  settle();
  takeBoxes();
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMidiFileAudPtr, k);

  struct tyCase {
    const char* sCase;
    int nField;
    const char* sText;
    const char* sBox;  // the start of the refusal, "" none
    int nStartAt, nEndAt, nAbsEndAt;
  };
  const std::vector<tyCase> aCase = {
      {"an end", w.txtEndAt, "1.5", "", -2, 1500, 1500},
      {"a start after the end", w.txtStartAt, "1.6", "Validation Error\tStart At(", -2, 1500, 1500},
      {"a start at the end", w.txtStartAt, "1.5", "", 1500, 1500, 1500},
      {"an end before the start", w.txtEndAt, "1.4", "Validation Error\tEnd At (", 1500, 1500, 1500},
      {"a blank start", w.txtStartAt, " ", "", -2, 1500, 1500},
      {"a blank end: the file's last millisecond", w.txtEndAt, " ", "", -2, -2, 1999},
      {"end: stored as such, in force the last millisecond", w.txtEndAt, "end", "", -2, -1, 1999},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    typeInto(c.nField, c.sText);
    const std::string sBoxes = takeBoxes();
    if (*c.sBox) {
      EXPECT_EQ(sBoxes.rfind(c.sBox, 0), 0u) << sBoxes;
      // Corrected, so that the field is left.
      typeInto(c.nField, c.nField == w.txtStartAt ? " " : "1.5");
      takeBoxes();
    } else {
      EXPECT_EQ(sBoxes, "");
    }
    EXPECT_EQ(aAud[k].nStartAt, c.nStartAt);
    EXPECT_EQ(aAud[k].nEndAt, c.nEndAt);
    EXPECT_EQ(aAud[k].nAbsEndAt, c.nAbsEndAt);
  }
}

// A MIDI-file message whose file is not chosen yet has no item to hold a
// start or an end: its Start At and End At are not offered (a time typed
// there went nowhere), and are once the file is chosen.
TEST_F(EditorCtrlSendOnPorts, StartAndEndAreOfferedOnlyOnceTheMidiFileIsChosen) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmnofile");
  message(0, 0, midi(10, 1, 60, 100));  // a note's fields kept for the change of type
  showSub();
  settle();
  ASSERT_EQ(getVisible(w.cntMidiFile), 1);
  EXPECT_EQ(getEnabled(w.txtStartAt), 0) << "no file yet";
  EXPECT_EQ(getEnabled(w.txtEndAt), 0) << "no file yet";
  EXPECT_EQ(getEnabled(w.cmdBrowse), 1);

  const int k = browseMidiFile(dir.path() + "/song.mid", 0);
  ASSERT_GT(k, 0);
  EXPECT_EQ(getEnabled(w.txtStartAt), 1);
  EXPECT_EQ(getEnabled(w.txtEndAt), 1);
  typeInto(w.txtStartAt, "0.5");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aAud[k].nStartAt, 500) << "a start typed once there is a file is kept";
  // The start and the choice of the file undone: no file, no times again.
  undo();
  undo();
  settle();
  ASSERT_LE(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 0) << "the file's choice undone";
  EXPECT_EQ(getEnabled(w.txtStartAt), 0) << "no file after the Undo";
  EXPECT_EQ(getEnabled(w.txtEndAt), 0);
  redo();
  redo();
  settle();
  ASSERT_GT(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 0) << "the file's choice redone";
  EXPECT_EQ(getEnabled(w.txtStartAt), 1);

  // Another message given the type shows no file, and no times to type.
  guiSetGadgetState(w.cboMSMsgType, indexForComboBoxData(w.cboMSMsgType, ctrlsend::kNoteOn, -1));
  settle();
  pick(1);
  ASSERT_EQ(takeBoxes(), "");
  guiSetGadgetState(w.cboMSMsgType, indexForComboBoxData(w.cboMSMsgType, ctrlsend::kFile, -1));
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[1].nMSMsgType, ctrlsend::kFile);
  ASSERT_EQ(getVisible(w.cntMidiFile), 1);
  EXPECT_EQ(getEnabled(w.txtStartAt), 0);
  EXPECT_EQ(getEnabled(w.txtEndAt), 0);
}

// The cue's panel in the main window follows the MIDI file: chosen, the
// panel shows it and runs to its length; an end typed shortens that.
TEST_F(EditorCtrlSendOnPorts, TheCuesPanelFollowsTheMidiFileChosenAndItsEnd) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmpanel");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  settleAfter(600);
  const auto panelOfSub = [this] {
    for (int i = 0; i < static_cast<int>(gaDispPanel.size()); i++)
      if (gaPnlVars[i].bExists && gaDispPanel[i].nSubPtr == j) return i;
    return -1;
  };
  int n = panelOfSub();
  ASSERT_GE(n, 0) << "the cue has a panel";
  EXPECT_EQ(gaDispPanel[n].nAudPtr, k) << "the panel shows the file";
  EXPECT_EQ(Sld_GetMax(gaPnlVars[n].sldProgress), aAud[k].nCueDuration);
  EXPECT_EQ(aSldVars[static_cast<size_t>(gaPnlVars[n].sldProgress)].sCaptionRight, "2.00");
  typeInto(gWQM.txtEndAt, "1.0");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k].nEndAt, 1000);
  settleAfter(600);
  n = panelOfSub();
  ASSERT_GE(n, 0);
  EXPECT_EQ(Sld_GetMax(gaPnlVars[n].sldProgress), aAud[k].nCueDuration) << "the new play length";
  EXPECT_LT(aAud[k].nCueDuration, 1100);
}

// A MIDI file chosen over another takes the file information of its own
// file: the saved production describes it, and the replaced file's entry
// keeps that file's facts for any other cue that plays it. The replaced
// file's entry here holds no file type, as one read from a production whose
// file information gave none.
TEST_F(EditorCtrlSendOnPorts, AMidiFileChosenOverAnotherTakesItsOwnFileInformation) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmagain");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  const std::string sFirst = aAud[k].sFileName, sSecond = dir.path() + "/other.mid";
  const int e = aAud[k].nFileDataPtr;
  ASSERT_GT(e, 0);
  ASSERT_EQ(aFileData[e].sFullFileName, sFirst);
  aFileData[e].sFileType = grFileDataDef.sFileType;
  writeMidiFile(sSecond, 1);
  guiQueueRequesterAnswer(sSecond);
  guiInjectClick(gWQM.cmdBrowse, 4, 4);
  settle();
  takeBoxes();
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMidiFileAudPtr, k);
  ASSERT_EQ(aAud[k].sFileName, sSecond);
  EXPECT_EQ(aAud[k].nFileDuration, 1000);
  const int f = aAud[k].nFileDataPtr;
  ASSERT_GT(f, 0);
  EXPECT_EQ(aFileData[f].sFullFileName, sSecond);
  EXPECT_EQ(aFileData[e].nFileDuration, 2000) << "the replaced file's entry keeps its length";
  EXPECT_EQ(aFileData[e].sFileTitle, "note");
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "");
  const std::string sSaved = jixtest::readFile(sShowFile_);
  EXPECT_EQ(savedFileTag(sSaved, sSecond, "FileDuration"), "1000");
  EXPECT_EQ(savedFileTag(sSaved, sSecond, "FileTitle"), "other");
}

// The editor's clipboard outlives the records it was copied from: a
// control-send sub-cue copied with its MIDI file and pasted once the
// production has been opened again, where other items have taken the
// places its items had, plays its own pasted copy of that file.
TEST_F(EditorCtrlSendOnPorts, AControlSendPastedAfterTheProductionWasOpenedAgainKeepsItsMidiFile) {
  // Q3, a playlist of two files: opened again, its second file's item takes
  // the place the MIDI file's item has now.
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort([this] {
    const int q3 = cueOf("Q3", 300, 200000);
    addPlaylist(q3, {indexTone("p1.wav", showtest::framesOf(300)), indexTone("p2.wav", showtest::framesOf(300))});
  }));
  jixtest::TempDir dir("jix-qmpaste");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  const std::string sFile = aAud[k].sFileName;
  clickNode(aSub[j].nNodeKey);
  side(kCopy);
  ASSERT_EQ(gnClipSubCount, 1);
  // Only the MIDI device stays: the map binds it (the others have no port).
  for (size_t i = 1; i < std::size(kDevices); i++) grProd.aCtrlSendLogicalDevs[i] = tyCtrlSendLogicalDev{};
  {
    const jixtest::QuestionWatch questions(1);  // a question closes the file: the test fails, not waits
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
    ASSERT_EQ(questions.askedText(), "") << "the production opens without a question";
  }
  takeBoxes();
  ASSERT_NE(aAud[k].sFileName, sFile) << "another item has the MIDI file's old place";
  const int q = getCuePtr("Q2");
  ASSERT_GT(q, 0);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  side(kPaste);
  int jPasted = -1;
  for (int n = aCue[q].nFirstSubIndex; n > 0; n = aSub[n].nNextSubIndex)
    if (aSub[n].bSubTypeM) jPasted = n;
  ASSERT_GT(jPasted, 0) << takeBoxes();
  const int kPasted = aSub[jPasted].aCtrlSend[0].nMidiFileAudPtr;
  ASSERT_GT(kPasted, 0) << "the message keeps a MIDI file";
  EXPECT_EQ(aAud[kPasted].nSubIndex, jPasted) << "its own pasted item";
  EXPECT_EQ(aAud[kPasted].sFileName, sFile);
  EXPECT_EQ(takeBoxes(), "");
}

// The MIDI file of a control-send sub-cue comes back with the sub-cue when
// its delete, or its cue's, is undone: the production saves as it was
// before the delete, and Redo deletes the file's item with it again.
TEST_F(EditorCtrlSendOnPorts, UndoingTheDeleteOfAControlSendOrOfItsCueBringsItsMidiFileBack) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmundel");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  const std::string sFile = aAud[k].sFileName;
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  const std::string sBefore = savedWithoutSaveInfo();
  ASSERT_NE(sBefore.find(encodeFileName(sFile)), std::string::npos) << "the file is saved with its message";

  struct tyCase {
    const char* sCase;
    bool bWholeCue;
  };
  for (const tyCase& c : {tyCase{"the control-send sub-cue", false}, tyCase{"the cue holding it", true}}) {
    SCOPED_TRACE(c.sCase);
    clickNode(c.bWholeCue ? aCue[q1].nNodeKey : aSub[j].nNodeKey);
    side(kDelete);
    takeBoxes();
    pressEditorButton(18);
    ASSERT_EQ(takeBoxes(), "") << "the save after the delete";
    EXPECT_EQ(savedWithoutSaveInfo().find(encodeFileName(sFile)), std::string::npos)
        << "deleted with its file";
    undo();
    EXPECT_TRUE(aAud[k].bExists) << "the file's item is back";
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Undo";
    EXPECT_EQ(savedWithoutSaveInfo(), sBefore) << "saved as before the delete";
    redo();
    EXPECT_FALSE(aAud[k].bExists) << "deleted again";
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    undo();
    ASSERT_TRUE(aAud[k].bExists);
  }
}

TEST_F(EditorCtrlSendOnPorts, TheMidiFilePreviewPlaysPausesRewindsAndStopsWithItsButtons) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmplay");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  auto shown = [](int g) { return getVisible(g) == 1 && getEnabled(g) == 1; };

  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(200);
  EXPECT_GE(aAud[k].nAudState, 7);
  EXPECT_LE(aAud[k].nAudState, 18);
  EXPECT_TRUE(shown(w.btnEditPause)) << "Pause takes Play's place";
  EXPECT_FALSE(shown(w.btnEditPlay));
  EXPECT_EQ(getEnabled(w.btnEditStop), 1);
  bool bNoteOn = false;
  for (const MidiLoopbackSend& m : midiLoopbackSends())
    if (m.sPort == "File Out" && m.bytes == std::vector<std::uint8_t>{0x90, 0x3C, 0x64}) bNoteOn = true;
  EXPECT_TRUE(bNoteOn) << "the file's note on the port";

  guiInjectClick(w.btnEditPause, 4, 4);
  settleAfter(40);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_FALSE(getVisible(w.btnEditPause));
  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(40);
  EXPECT_NE(aAud[k].nAudState, JIX_CUE_STATE_PAUSED) << "Play resumes a paused file";
  guiInjectClick(w.btnEditPause, 4, 4);
  settleAfter(40);
  guiInjectClick(w.btnEditRewind, 4, 4);
  settleAfter(40);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_READY) << "Rewind on a paused file makes it ready";
  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(100);
  guiInjectClick(w.btnEditStop, 4, 4);
  settleAfter(100);
  EXPECT_TRUE(aAud[k].nAudState < 3 || aAud[k].nAudState > 19) << aAud[k].nAudState;
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_EQ(getEnabled(w.btnEditStop), 0);
}

// Rewind while the file plays starts it again from its start and it goes on
// playing; Rewind on a paused file leaves it ready at its start, with nothing
// left to rewind.
TEST_F(EditorCtrlSendOnPorts, TheMidiFilePreviewRewindsToItsStartPlayingOrPaused) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmrewind");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  EXPECT_EQ(getEnabled(w.btnEditRewind), 0) << "at its start already";
  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k].nRelFilePos >= 600; }, 3000)) << aAud[k].nRelFilePos;
  guiInjectClick(w.btnEditRewind, 4, 4);
  settleAfter(40);
  EXPECT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  EXPECT_NE(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_LT(aAud[k].nRelFilePos, 600) << "from its start again";
  ASSERT_TRUE(runUntil([&] { return aAud[k].nRelFilePos >= 300; }, 3000)) << aAud[k].nRelFilePos;
  guiInjectClick(w.btnEditPause, 4, 4);
  settleAfter(40);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  guiInjectClick(w.btnEditRewind, 4, 4);
  settleAfter(60);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[k].nRelFilePos, 0);
  EXPECT_EQ(getEnabled(w.btnEditRewind), 0) << "nothing left to rewind";
  EXPECT_EQ(getEnabled(w.btnEditStop), 0);
  EXPECT_EQ(Sld_GetValue(w.sldProgress), 0);
  EXPECT_EQ(takeBoxes(), "");
}

// A file previewed to its end is back at its start with Play offered, and
// Play plays it again.
TEST_F(EditorCtrlSendOnPorts, AMidiFilePreviewedToItsEndOffersPlayAgainFromItsStart) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmagain");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  guiInjectClick(w.btnEditPlay, 4, 4);
  settle();
  ASSERT_TRUE(isActiveState(aAud[k].nAudState));
  for (int t = 0; t < 4000 && isActiveState(aAud[k].nAudState); t += showtest::kStepMs) {
    step();
    settle();
  }
  ASSERT_FALSE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  settleAfter(40);
  EXPECT_EQ(aAud[k].nRelFilePos, 0) << "back at its start";
  EXPECT_EQ(getEnabled(w.btnEditRewind), 0) << "nothing left to rewind";
  EXPECT_EQ(getEnabled(w.btnEditStop), 0);
  EXPECT_EQ(getVisible(w.btnEditPlay), 1);
  EXPECT_EQ(getEnabled(w.btnEditPlay), 1);
  EXPECT_EQ(getVisible(w.btnEditPause), 0);
  guiInjectClick(w.btnEditPlay, 4, 4);
  settle();
  EXPECT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  EXPECT_EQ(takeBoxes(), "");
}

// Previewed to its end, the two-second file ends after two seconds of the
// show's clock: its note is let go then and the item is no longer playing.
TEST_F(EditorCtrlSendOnPorts, TheMidiFilePreviewEndsAtItsEndOnTheShowsClock) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmend");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  const std::vector<std::uint8_t> aNoteOff{0x80, 0x3C, 0x00};
  const auto noteOffSent = [&] {
    for (const MidiLoopbackSend& m : midiLoopbackSends())
      if (m.sPort == "File Out" && m.bytes == aNoteOff) return true;
    return false;
  };
  guiInjectClick(gWQM.btnEditPlay, 4, 4);
  settle();
  const int64_t qStart = frame();
  ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  const auto msSinceStart = [&] { return static_cast<int>((frame() - qStart) * 1000 / deviceRate()); };
  int nNoteOffMs = -1, nEndedMs = -1;
  for (int t = 0; t < 4000 && nEndedMs < 0; t += showtest::kStepMs) {
    step();
    settle();
    if (nNoteOffMs < 0 && noteOffSent()) nNoteOffMs = msSinceStart();
    if (!isActiveState(aAud[k].nAudState)) nEndedMs = msSinceStart();
  }
  EXPECT_GE(nNoteOffMs, 2000);
  EXPECT_LE(nNoteOffMs, 2000 + showtest::kStepMs);
  EXPECT_GE(nEndedMs, 2000);
  EXPECT_LE(nEndedMs, 2000 + 2 * showtest::kStepMs);
}

// While the MIDI file plays, each pass moves the position slider with it and
// the state text names its state; a pause from outside the panel gives back
// Play, and a stop from outside leaves the buttons idle, with no click on them.
TEST_F(EditorCtrlSendOnPorts, TheMidiFilePreviewsSliderStateAndButtonsFollowIt) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmfollow");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  auto shown = [](int g) { return getVisible(g) == 1 && getEnabled(g) == 1; };
  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k].nRelFilePos >= 300; }, 2000)) << aAud[k].nRelFilePos;
  settle();
  EXPECT_EQ(Sld_GetValue(w.sldProgress), aAud[k].nRelFilePos);
  EXPECT_EQ(guiGetGadgetText(w.lblInfo), "Playing");

  pauseAud(k, 0);
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(w.lblInfo), "Paused");
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_FALSE(getVisible(w.btnEditPause));
  resumeAud(k, 0);
  settleAfter(40);
  EXPECT_TRUE(shown(w.btnEditPause));

  stopSub(j, "M", false, false, false, true);
  settleAfter(60);
  EXPECT_TRUE(shown(w.btnEditPlay));
  EXPECT_EQ(getEnabled(w.btnEditStop), 0);
  EXPECT_NE(guiGetGadgetText(w.lblInfo), "Playing");
}

}  // namespace

namespace {

// Another device chosen for a message that plays a MIDI file: the file
// plays on that device, its item naming it and opened on its port, not on
// the device the message had before. One Undo takes the message and its
// file back to the device they had; Redo takes both forward again.
TEST_F(EditorCtrlSendOnPorts, AnotherDeviceChosenForAMidiFileMessagePlaysTheFileThereUntilUndone) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort({}, {{"Keys", "Keys Out"}}));
  jixtest::TempDir dir("jix-qmdev");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  ASSERT_EQ(aAud[k].sLogicalDev[0], "Desk");
  const int nDeskPort = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Desk");
  ASSERT_GE(nDeskPort, 0);
  ASSERT_EQ(aAud[k].nMidiPhysDevPtr, nDeskPort) << "the file first plays on Desk's port";
  const tyWQMGadgets& w = gWQM;
  bool bOffered = false;
  for (int i = 0; i < guiCountGadgetItems(w.cboLogicalDev); i++)
    if (guiGetGadgetItemText(w.cboLogicalDev, i) == "Keys") {
      chooseItem(w.cboLogicalDev, i);
      bOffered = true;
    }
  ASSERT_TRUE(bOffered) << "Keys is offered";
  settle();
  EXPECT_EQ(takeBoxes(), "") << "the choice asks nothing";
  ASSERT_EQ(aSub[j].aCtrlSend[0].sCMLogicalDev, "Keys");
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Keys") << "the file's item names the device chosen";
  EXPECT_NE(aAud[k].nMidiPhysDevPtr, nDeskPort) << "and no longer plays on Desk's port";
  const int nKeysPort = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Keys");
  EXPECT_EQ(aAud[k].nMidiPhysDevPtr, nKeysPort);

  // The port the file's sequencer plays on, as the sequencer itself says.
  const auto playsOn = [&] {
    std::string sPort;
    mciSendStringW("status " + aAud[k].sMidiAlias + " port", &sPort, 32);
    return sPort;
  };
  ASSERT_EQ(playsOn(), std::to_string(nKeysPort));
  const std::string sFile = aAud[k].sFileName;
  undo();
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[0].sCMLogicalDev, "Desk") << "the message's device undone";
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMidiFileAudPtr, k);
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Desk") << "the file's item undone with it";
  EXPECT_EQ(aAud[k].sFileName, sFile);
  EXPECT_EQ(aAud[k].nMidiPhysDevPtr, nDeskPort);
  EXPECT_EQ(playsOn(), std::to_string(nDeskPort)) << "the file plays on Desk's port again";
  redo();
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[0].sCMLogicalDev, "Keys") << "the message's device redone";
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Keys") << "the file's item redone with it";
  EXPECT_EQ(aAud[k].sFileName, sFile);
  EXPECT_EQ(aAud[k].nMidiPhysDevPtr, nKeysPort);
  EXPECT_EQ(playsOn(), std::to_string(nKeysPort));
}

// A MIDI-file message given a serial device is a serial message: it holds
// no MIDI file, so another message may become one.
TEST_F(EditorCtrlSend, AMidiFileMessageMovedToASerialDeviceNoLongerCountsAsTheFile) {
  makeCues();
  openWithDevices();
  message(0, 0, midi(1, 2, 4));
  message(1, 0, midi(10, 0));
  showSub();
  settle();
  pick(1);
  chooseItem(gWQM.cboLogicalDev, 1);  // "Port", a serial device
  ASSERT_EQ(aSub[j].aCtrlSend[1].nCSDevType, 6);
  aSub[j].aCtrlSend[1].sEnteredString = "PLAY";  // as typed: the serial message is complete
  pick(0);
  ASSERT_EQ(grWQM.nCtrlSendRow, 0);
  takeBoxes();
  guiSetGadgetState(gWQM.cboMSMsgType, indexForComboBoxData(gWQM.cboMSMsgType, 10, -1));
  settle();
  EXPECT_EQ(takeBoxes(), "") << "no other message plays a MIDI file";
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, 10);
}

// A default description follows a new device of the first message, and an
// undone and redone device change brings back the description that went with
// each device, in the field, the sub-cue and, for a cue's only sub-cue, the
// cue.
TEST_F(EditorCtrlSend, ARedoneDeviceChangeBringsBackItsDefaultDescription) {
  makeCues();
  const int q3 = addCue("Q3");
  const int j3 = addSub(q3, "M");
  struct tyCase {
    const char* sCase;
    int nCue, pSub;
    bool bCueFollows;
  };
  openWithDevices();
  for (const tyCase& c : {tyCase{"a later sub-cue", q1, j, false}, tyCase{"a cue's only sub-cue", q3, j3, true}}) {
    SCOPED_TRACE(c.sCase);
    leave();
    message(0, 0, midi(4, 1), c.pSub);
    tySub& s = aSub[c.pSub];
    s.sSubDescr = "MIDI Send";
    s.bDefaultSubDescr = true;
    aCue[c.nCue].sDescr = c.bCueFollows ? "MIDI Send" : "Act 1";
    clickNode(c.bCueFollows ? aCue[c.nCue].nNodeKey : s.nNodeKey);  // a cue of one sub-cue shows it
    settle();
    ASSERT_EQ(nEditSubPtr, c.pSub);
    ASSERT_EQ(guiGetGadgetText(gWQM.txtSubDescr), "MIDI Send");
    auto expectFor = [&](const std::string& sDev, const std::string& sDescr, const char* sWhen) {
      EXPECT_EQ(s.aCtrlSend[0].sCMLogicalDev, sDev) << sWhen;
      EXPECT_EQ(s.sSubDescr, sDescr) << sWhen;
      EXPECT_EQ(guiGetGadgetText(gWQM.txtSubDescr), sDescr) << sWhen;
      EXPECT_EQ(aCue[c.nCue].sDescr, c.bCueFollows ? sDescr : "Act 1") << sWhen;
      EXPECT_TRUE(s.bDefaultSubDescr) << sWhen;
    };
    chooseItem(gWQM.cboLogicalDev, 1);  // "Port", a serial device
    expectFor("Port", "RS232 Send", "chosen");
    undo();
    expectFor("Desk", "MIDI Send", "undone");
    redo();
    expectFor("Port", "RS232 Send", "redone");
    s.aCtrlSend[0].sEnteredString = "GO";  // as typed: the serial message may be left
  }
}

// A message that stops being the MIDI file keeps its file item (for a change
// back), so the sub-cue's first item is then not the file that plays: the
// preview's buttons follow the item of the message that is the MIDI file now.
TEST_F(EditorCtrlSendOnPorts, ThePreviewFollowsTheFileOfTheMessageThatIsTheMidiFileNow) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmsecond");
  const int kOld = chooseMidiFile(dir);
  ASSERT_GT(kOld, 0);
  guiSetGadgetState(w.cboMSMsgType, indexForComboBoxData(w.cboMSMsgType, 4, -1));  // note on now
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, 4);
  tyCtrlSend& m0 = aSub[j].aCtrlSend[0];
  m0.nMSChannel = 1;  // as chosen: the note on is complete
  m0.nMSParam1 = 60;
  m0.nMSParam2 = 100;
  message(1, 0, midi(10, 0));
  pick(1);
  ASSERT_EQ(grWQM.nCtrlSendRow, 1);
  EXPECT_EQ(takeBoxes(), "");
  const int k = browseMidiFile(dir.path() + "/second.mid", 1);
  ASSERT_GT(k, 0);
  ASSERT_NE(k, kOld);
  ASSERT_EQ(aSub[j].nFirstAudIndex, kOld) << "the old message's item stays first";
  EXPECT_EQ(getVisible(w.cntTestMidiFile), 1);

  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(200);
  ASSERT_GE(aAud[k].nAudState, 7);
  ASSERT_LE(aAud[k].nAudState, 18);
  EXPECT_EQ(getVisible(w.btnEditPause), 1) << "Pause takes Play's place while the file plays";
  EXPECT_EQ(getVisible(w.btnEditPlay), 0);
  EXPECT_EQ(getEnabled(w.btnEditStop), 1);
  guiInjectClick(w.btnEditPause, 4, 4);
  settleAfter(40);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_EQ(getVisible(w.btnEditPlay), 1);
  guiInjectClick(w.btnEditStop, 4, 4);
  settleAfter(100);

  // Shown again from its first message, the sub-cue's transport still
  // works the file that plays.
  EXPECT_EQ(leave(), "");
  showSub();
  settle();
  guiInjectClick(w.btnEditPlay, 4, 4);
  settleAfter(200);
  ASSERT_GE(aAud[k].nAudState, 7);
  ASSERT_LE(aAud[k].nAudState, 18);
  guiInjectClick(w.btnEditPause, 4, 4);
  settleAfter(40);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED) << "Pause pauses the file that plays";
  EXPECT_EQ(getVisible(w.btnEditPlay), 1);
  guiInjectClick(w.btnEditStop, 4, 4);
  settleAfter(100);
  EXPECT_TRUE(aAud[k].nAudState < 3 || aAud[k].nAudState > 19) << "Stop stops it: " << aAud[k].nAudState;
}
}  // namespace

// The MIDI-file fields show the message's own file by its name, whichever
// way the type is chosen: again after another type, or for a message that
// has no file yet, which shows none of another message's file.
TEST_F(EditorCtrlSendOnPorts, TheMidiFileFieldsShowTheMessagesOwnFileWhenTheTypeIsChosen) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  const tyWQMGadgets& w = gWQM;
  jixtest::TempDir dir("jix-qmfile");
  message(0, 0, midi(10, 1, 60, 100));  // a note's fields kept for the change of type
  showSub();
  settle();
  browseMidiFile(dir.path() + "/song.mid", 0);
  const auto fields = [&w] {
    std::string s;
    for (int g : {w.txtMidiFile, w.txtFileDuration, w.txtCueDuration, w.txtStartAt, w.txtEndAt})
      s += "[" + guiGetGadgetText(g) + "]";
    return s;
  };
  const std::string sBrowsed = fields();
  ASSERT_EQ(sBrowsed.substr(0, 10), "[song.mid]");
  ASSERT_NE(guiGetGadgetText(w.txtFileDuration), "");
  const auto chooseType = [&w](int nType) {
    guiSetGadgetState(w.cboMSMsgType, indexForComboBoxData(w.cboMSMsgType, nType, -1));
    settle();
  };
  chooseType(ctrlsend::kNoteOn);
  chooseType(ctrlsend::kFile);
  ASSERT_GT(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 0);
  EXPECT_EQ(fields(), sBrowsed) << "the file by its name again, not its whole path";

  // The first message a note again, the second one is given the type.
  chooseType(ctrlsend::kNoteOn);
  pick(1);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(grWQM.nCtrlSendRow, 1);
  chooseType(ctrlsend::kFile);
  ASSERT_EQ(aSub[j].aCtrlSend[1].nMSMsgType, ctrlsend::kFile);
  EXPECT_EQ(getVisible(w.cntMidiFile), 1);
  EXPECT_EQ(fields(), "[][][][][]") << "no file of its own";
}

// A default description names the kind of the first message: a side button
// that puts another message first takes the description with it, in its
// undo step.
TEST_F(EditorCtrlSend, ADefaultDescriptionFollowsTheMessageASideButtonPutsFirst) {
  makeCues();
  openWithDevices();
  message(0, 1, [](tyCtrlSend& m) { m.sEnteredString = "A"; });
  message(1, 0, midi(1, 3, 5));
  message(2, 3, [](tyCtrlSend& m) { m.sEnteredString = "go"; });
  aSub[j].sSubDescr = "RS232 Send";
  aSub[j].bDefaultSubDescr = true;
  showSub();
  const auto expectDescr = [&](const std::string& s) {
    EXPECT_EQ(aSub[j].sSubDescr, s);
    EXPECT_EQ(guiGetGadgetText(gWQM.txtSubDescr), s);
    EXPECT_TRUE(treeShows(s)) << "the sub-cue's node";
  };
  pick(1);
  clickSide(3);  // the MIDI message moved up, first
  expectDescr("MIDI Send");
  undo();
  expectDescr("RS232 Send");
  redo();
  expectDescr("MIDI Send");
  pick(0);
  clickSide(4);  // moved down again: the serial message is first
  expectDescr("RS232 Send");
  pick(0);
  clickSide(13);  // the serial message removed: the MIDI message is first
  expectDescr("MIDI Send");
  clickSide(13);  // and removed too: the HTTP message is first
  expectDescr("HTTP Send");
}

// A message the grid added to an empty row, typed into and the typing
// undone, is again one nobody filled in: left as it is, it is freed with no
// box, as it was before the typing; redone and undone again the same.
TEST_F(EditorCtrlSend, AnAddedMessageWhoseTypingIsUndoneIsFreedWhenLeft) {
  makeCues();
  openWithDevices();
  message(0, 1, [](tyCtrlSend& m) { m.sEnteredString = "A"; });
  grCtrlSendLastUsed.sLogicalDev = "Port";
  showSub();
  pick(1);
  ASSERT_EQ(aSub[j].aCtrlSend[1].sCMLogicalDev, "Port") << "row 1 given a new serial message";
  typeInto(gWQM.txtRSEnteredString, "GO");
  ASSERT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "GO");
  undo();
  redo();
  EXPECT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "GO");
  undo();
  EXPECT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "");
  EXPECT_EQ(leave(), "") << "no box";
  EXPECT_EQ(nEditCuePtr, q2) << "the sub-cue was left";
  EXPECT_EQ(aSub[j].aCtrlSend[1], grSubDef.aCtrlSend[1]) << "a free message again";
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "A");
}

// A stray click on an empty row while the last device used is an HTTP
// device leaves no message behind and does not hold the grid there; a
// request once typed and then rubbed out is refused as before.
TEST_F(EditorCtrlSend, AnHttpMessageAddedByAStrayClickIsFreedWhenTheRowIsLeft) {
  makeCues();
  openWithDevices();
  message(0, 3, [](tyCtrlSend& m) { m.sEnteredString = "cue?id=1"; });
  showSub();
  const int g = gWQM.grdCtrlSends;
  // A left click on the middle of the row, where the grid shows it.
  const auto clickRow = [&](int nRow) {
    guiListShowRow(g, nRow);
    settle();
    const int nRowH = guiListRowHeight(g);
    ASSERT_GT(nRowH, 0);
    const int y = guiListHeaderHeight(g) + (nRow - guiListTopRow(g)) * nRowH + nRowH / 2;
    ASSERT_LT(y, guiGadgetHeight(g)) << "row " << nRow << " in view";
    guiInjectClick(g, 12, y);
    settleAfter(40);
  };
  clickRow(0);
  ASSERT_EQ(grWQM.nCtrlSendRow, 0);
  ASSERT_EQ(grCtrlSendLastUsed.sLogicalDev, "Web") << "the HTTP device is the last used";
  takeBoxes();
  clickRow(1);
  ASSERT_EQ(guiGetGadgetState(g), 1);
  ASSERT_EQ(aSub[j].aCtrlSend[1].nCSDevType, 8) << "row 1 given a new HTTP message";
  EXPECT_FALSE(guiGadgetHidden(gWQM.cntHTTP1));
  // Left untouched: the row is empty again, with no box, and the grid moves on.
  clickRow(0);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(guiGetGadgetState(g), 0);
  EXPECT_EQ(grWQM.nCtrlSendRow, 0);
  EXPECT_EQ(aSub[j].aCtrlSend[1], grSubDef.aCtrlSend[1]);
  EXPECT_EQ(guiGetGadgetItemText(g, 1, 1), "");
  EXPECT_EQ(guiGetGadgetText(gWQM.txtHTEnteredString), "cue?id=1") << "row 0's request shows";
  // A request typed keeps the message.
  clickRow(1);
  typeInto(gWQM.txtHTEnteredString, "cue?id=2");
  clickRow(0);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "cue?id=2");
  EXPECT_EQ(aSub[j].aCtrlSend[1].sCMLogicalDev, "Web");
  // Rubbed out on a message already kept, it must be filled: the grid stays on it.
  clickRow(1);
  clearField(gWQM.txtHTEnteredString);
  ASSERT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "");
  clickRow(0);
  EXPECT_EQ(takeBoxes(), "Validation Error\tAn HTTP Message must be entered (Control Message #2)\n");
  settle();
  EXPECT_EQ(guiGetGadgetState(g), 1);
  EXPECT_EQ(grWQM.nCtrlSendRow, 1);
  // A stray click left behind when the sub-cue is left is freed there too.
  typeInto(gWQM.txtHTEnteredString, "cue?id=3");
  clickRow(2);
  ASSERT_EQ(aSub[j].aCtrlSend[2].nCSDevType, 8) << "row 2 given a new HTTP message";
  EXPECT_EQ(leave(), "") << "no box";
  EXPECT_EQ(nEditCuePtr, q2) << "the sub-cue was left";
  EXPECT_EQ(aSub[j].aCtrlSend[2], grSubDef.aCtrlSend[2]);
  EXPECT_EQ(aSub[j].aCtrlSend[1].sEnteredString, "cue?id=3");
}

// A MIDI-file message moved to a serial device keeps its file item for a
// move back, but the sub-cue plays no file now: it has no length, in the
// cue list too, as it has once the production is saved and opened again.
TEST_F(EditorCtrlSendOnPorts, AControlSendWhoseFileMessageMovedToASerialDeviceHasNoLength) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmlength");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  ASSERT_EQ(getSubLength(j, true), 2000) << "the file's length";
  ASSERT_EQ(getSubLengthForGrid(j), "2.00");
  chooseItem(gWQM.cboLogicalDev, 1);  // "Port", a serial device
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[0].nCSDevType, 6);
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMidiFileAudPtr, k) << "the item is kept for a move back";
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(getSubLength(j, true), 0) << "a serial line has no length";
  EXPECT_EQ(getSubLengthForGrid(j), "");
  undo();
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[0].nCSDevType, 5);
  EXPECT_EQ(getSubLength(j, true), 2000) << "the file again";
  EXPECT_EQ(getSubLengthForGrid(j), "2.00");
}

namespace {

// A MIDI-file message removed with the side button takes its file item with
// it: left in the sub-cue the item stayed open and, never played, held the
// cue at Ready after its Go. Undo brings the message and its file back.
TEST_F(EditorCtrlSendOnPorts, ARemovedMidiFileMessageTakesItsFileAndTheCueCompletes) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmremove");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  message(1, 0, midi(4, 1, 60, 100));
  showSub();
  settle();
  pick(1);
  pick(0);
  takeBoxes();
  clickSide(13);
  takeBoxes();
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, 4) << "the note on is first now";
  EXPECT_FALSE(aAud[k].bExists) << "the file's item went with its message";
  EXPECT_EQ(aSub[j].nFirstAudIndex, -1);
  std::string sMode;
  mciSendStringW("status " + aAud[k].sMidiAlias + " mode", &sMode, 32);
  EXPECT_NE(sMode, "stopped") << "the file is no longer held open";
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  ASSERT_EQ(leave(), "");
  midiLoopbackClearSends();
  go();
  EXPECT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 3000)) << "state " << aCue[q1].nCueState;
  EXPECT_EQ(midiLoopbackSends().size(), 1u) << "the note on";

  clickNode(aSub[j].nNodeKey);
  undo();
  settle();
  ASSERT_EQ(aSub[j].aCtrlSend[0].nMSMsgType, 10) << "the message is back";
  EXPECT_EQ(aSub[j].aCtrlSend[0].nMidiFileAudPtr, k);
  EXPECT_TRUE(aAud[k].bExists) << "with its file";
  EXPECT_EQ(aSub[j].nFirstAudIndex, k);
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  redo();
  settle();
  EXPECT_FALSE(aAud[k].bExists) << "removed again";
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  undo();
  settle();
  ASSERT_TRUE(aAud[k].bExists);
  // The file brought back plays when its cue starts again.
  ASSERT_EQ(leave(), "");
  playCue(q1, 1, 0, 0);
  settleAfter(200);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING) << takeBoxes();
}

}  // namespace

namespace {

// A MIDI-file message changed to another kind keeps its file item, for a
// change back; the item, which nothing plays now, no longer holds the cue
// at Ready after its Go: the cue sends its note and completes. Pre-opening
// leaves the file closed, before the Go and after the cue completed: it
// holds no MIDI file open nor a place among the files opened ahead.
TEST_F(EditorCtrlSendOnPorts, AFileKeptForAChangeBackNeitherHoldsTheCueNorStaysOpen) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmkept");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  guiSetGadgetState(gWQM.cboMSMsgType, indexForComboBoxData(gWQM.cboMSMsgType, 4, -1));  // note on now
  settle();
  tyCtrlSend& m0 = aSub[j].aCtrlSend[0];
  ASSERT_EQ(m0.nMSMsgType, 4);
  m0.nMSChannel = 1;  // as chosen: the note on is complete
  m0.nMSParam1 = 60;
  m0.nMSParam2 = 100;
  buildDisplayInfoForCtrlSend(aSub[j], 0);
  ASSERT_EQ(leave(), "");
  ASSERT_EQ(m0.nMidiFileAudPtr, k) << "the file is kept for a change back";
  ASSERT_TRUE(aAud[k].bExists);
  openNextCues(1, -1, -2, 0, 1, -1, 0);
  settle();
  EXPECT_NE(aAud[k].nFileState, 1) << "opened ahead of the Go";
  midiLoopbackClearSends();
  go();
  EXPECT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 3000)) << "state " << aCue[q1].nCueState;
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0x90, 60, 100}));
  openNextCues(1, -1, -2, 0, 1, -1, 0);
  settle();
  EXPECT_NE(aAud[k].nFileState, 1) << "open after the cue completed";
}

// The bytes a serial message sends, not only its shown text, follow a typed
// text and a chosen entry mode through their undo and redo.
TEST_F(EditorCtrlSend, ASerialMessagesBytesFollowItsTextAndEntryModeThroughUndoAndRedo) {
  makeCues();
  openWithDevices();
  message(0, 1, [](tyCtrlSend& m) { m.sEnteredString = "41"; m.nEntryMode = 0; m.bAddCR = false; m.bAddLF = false; });
  buildSendString(j, 0, true);
  showSub();
  settle();
  auto bytes = [&] {
    const tyCtrlSend& m = aSub[j].aCtrlSend[0];
    return std::vector<unsigned char>(m.pSendBuffer.begin(), m.pSendBuffer.begin() + m.nSendBufferLen);
  };
  EXPECT_EQ(bytes(), (std::vector<unsigned char>{'4', '1'}));
  typeInto(gWQM.txtRSEnteredString, "42");
  EXPECT_EQ(bytes(), (std::vector<unsigned char>{'4', '2'})) << "typed";
  undo();
  settle();
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "41");
  EXPECT_EQ(bytes(), (std::vector<unsigned char>{'4', '1'})) << "undone text";
  chooseItem(gWQM.cboRSEntryMode, 1);  // Hex
  settle();
  EXPECT_EQ(aSub[j].aCtrlSend[0].nEntryMode, 1);
  EXPECT_EQ(bytes(), (std::vector<unsigned char>{0x41})) << "hex";
  undo();
  settle();
  EXPECT_EQ(aSub[j].aCtrlSend[0].nEntryMode, 0);
  EXPECT_EQ(bytes(), (std::vector<unsigned char>{'4', '1'})) << "undone mode";
  redo();
  settle();
  EXPECT_EQ(bytes(), (std::vector<unsigned char>{0x41})) << "redone mode";
}

// A MIDI file chosen and undone takes its file item with it; the file chosen
// again gets an item of its own, which the message holds and the preview
// plays, not the item the Undo took away.
TEST_F(EditorCtrlSendOnPorts, AMidiFileChosenAgainAfterAnUndoTakesAnItemOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmagain");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  undo();
  settle();
  takeBoxes();
  EXPECT_LE(aSub[j].aCtrlSend[0].nMidiFileAudPtr, 0) << "no file any more";
  EXPECT_FALSE(aAud[k].bExists);
  EXPECT_EQ(getVisible(gWQM.cntTestMidiFile), 0) << "nothing to preview";
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  const std::string sAgain = dir.path() + "/again.mid";
  const int k2 = browseMidiFile(sAgain, 0);
  ASSERT_GT(k2, 0);
  EXPECT_TRUE(aAud[k2].bExists);
  EXPECT_EQ(aAud[k2].sFileName, sAgain);
  EXPECT_EQ(midiFileItemOf(j), k2);
  EXPECT_EQ(aAud[k2].nFileDuration, 2000);
  EXPECT_EQ(getVisible(gWQM.cntTestMidiFile), 1) << "the file chosen again previews";
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
}

}  // namespace
namespace {

// A Start At typed for a MIDI file is where it plays from: at once, and
// after the production is saved and opened again, which keeps it (it was
// set back to the file's start there, and the next save lost it too).
TEST_F(EditorCtrlSendOnPorts, AStartTypedForAMidiFileIsKeptAndPlayedFromAfterAReopen) {
  ASSERT_NO_FATAL_FAILURE(openWithDeskOnPort());
  jixtest::TempDir dir("jix-qmstart");
  const int k = chooseMidiFile(dir);
  ASSERT_GT(k, 0);
  typeInto(gWQM.txtStartAt, "0.5");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aAud[k].nStartAt, 500);
  const auto position = [](int m) {
    std::string sPos;
    EXPECT_EQ(mciSendStringW("status " + aAud[m].sMidiAlias + " position", &sPos, 32), 0);
    return std::atoi(sPos.c_str());
  };
  EXPECT_EQ(position(k), 500) << "the file waits at its new start";
  const std::string sFile = aAud[k].sFileName;
  // Only the MIDI device stays: the map binds it (the others have no port).
  for (size_t i = 1; i < std::size(kDevices); i++) grProd.aCtrlSendLogicalDevs[i] = tyCtrlSendLogicalDev{};
  {
    const jixtest::QuestionWatch questions(1);  // a question closes the file: the test fails, not waits
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
    ASSERT_EQ(questions.askedText(), "") << "the production opens without a question";
  }
  takeBoxes();
  int m = -1;
  for (int n = 1; n < static_cast<int>(aAud.size()); n++)
    if (aAud[n].bExists && aAud[n].sFileName == sFile) m = n;
  ASSERT_GT(m, 0);
  ASSERT_EQ(aAud[m].nFileState, 1) << "opened with the production";
  EXPECT_EQ(aAud[m].nStartAt, 500) << "kept by the opening";
  EXPECT_EQ(aAud[m].nAbsStartAt, 500);
  EXPECT_EQ(position(m), 500) << "waiting at its start";
  const int q = aAud[m].nCueIndex;
  playCue(q, 1, 0, 0);
  settleAfter(200);
  ASSERT_EQ(aAud[m].nAudState, JIX_CUE_STATE_PLAYING) << takeBoxes();
  EXPECT_GE(position(m), 500) << "played from its start";
  EXPECT_LT(position(m), 1500);
  stopCue(q, "ALL", false, false);
  settleAfter(100);
}

}  // namespace

// The MIDI inputs listed again while the editor is open (a device plugged in
// before the others, found by a device-map choice or a missing-device retry):
// the port list names the inputs as they now stand, and the port remembered
// for capture is still the one chosen, not whatever now sits at its place.
TEST_F(EditorCtrlSendCapture, InputsListedAgainKeepTheChosenPortAndTheListNamesThemAsTheyStand) {
  ASSERT_NO_FATAL_FAILURE(openOnFreeFormat());
  const tyWQMGadgets& w = gWQM;
  chooseItem(w.cboMidiCapturePort, 2);
  ASSERT_EQ(gnMidiCapturePort, kKeys);
  clickCapture();
  ASSERT_TRUE(gbMidiCaptureActive);

  // Listed again while the capture waits.
  midiLoopbackUse({"Pad", "Desk", "Keys"});
  loadArrayMidiDevs();
  settle();
  ASSERT_GE(gnMidiCapturePort, 0);
  EXPECT_EQ(gaMidiInDevice[static_cast<size_t>(gnMidiCapturePort)].sName, "Keys");
  EXPECT_TRUE(gaMidiInDevice[static_cast<size_t>(gnMidiCapturePort)].bMidiCapture);
  ASSERT_EQ(guiCountGadgetItems(w.cboMidiCapturePort), 5) << "a blank, the three inputs and the stand-in";
  EXPECT_EQ(guiGetGadgetItemText(w.cboMidiCapturePort, 1), "Pad");
  EXPECT_EQ(guiGetGadgetItemText(w.cboMidiCapturePort, 3), "Keys");
  EXPECT_EQ(guiGetGadgetText(w.cboMidiCapturePort), "Keys") << "the port remembered is the one shown";
  EXPECT_TRUE(gbMidiCaptureActive);
  EXPECT_EQ(status(), "Ready ");
  EXPECT_EQ(caption(), "Cancel MIDI Capture");
  openMidiPorts();  // as the callers open again the ports the listing closed
  arrive("Desk", {0x91, 0x10, 0x10});
  EXPECT_TRUE(gbMidiCaptureActive) << "the port now in Keys' old place is not the one chosen";
  arrive("Keys", {0xC2, 0x05});
  EXPECT_EQ(aSub[j].aCtrlSend[0].sEnteredString, "C2 05");
  EXPECT_EQ(status(), "Done ");

  // A port chosen from the list as it now stands is that port.
  chooseItem(w.cboMidiCapturePort, 1);
  EXPECT_EQ(gaMidiInDevice[static_cast<size_t>(gnMidiCapturePort)].sName, "Pad");

  // The chosen port gone while a capture waits on it: the capture ends, and
  // no other port is captured in its name.
  clickCapture();
  ASSERT_TRUE(gbMidiCaptureActive);
  midiLoopbackUse({"Desk", "Keys"});
  loadArrayMidiDevs();
  settle();
  EXPECT_EQ(gnMidiCapturePort, -1);
  EXPECT_FALSE(gbMidiCaptureActive);
  EXPECT_EQ(guiGetGadgetText(w.cboMidiCapturePort), "");
  EXPECT_EQ(caption(), "Capture Next MIDI Message");
  EXPECT_EQ(getEnabled(w.cboMidiCapturePort), 1);
  EXPECT_EQ(getEnabled(w.cmdMidiCapture), 0) << "no port to capture from";
}
