// The control-surface setup window, offscreen, on the MIDI layer's loopback
// back end: what it lists and draws for each model and configuration, how a
// choice of model picks ports and configuration, what OK, Cancel and the
// close box do with the working copy, and a surface moved to another port
// by OK that then works there once the ports are opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "control/fmCtrlSetup.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/midi/Midi.h"
#include "playback/RunEnables.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"

namespace {

using Msg = std::vector<std::uint8_t>;

Msg cc(int c, int v) { return {0xB0, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(v)}; }

// The loopback ports: each name is an input and an output, and what is sent
// on an output arrives on the input of its name, so a surface that is to
// work is given an output of another name than its input. The synthesiser
// is never offered as an output.
const std::vector<std::string> kPorts = {"Desk",     "BCR2000", "BCF2000", "Microsoft GS Wavetable Synth",
                                         "Desk Out", "BCR2000 Out"};

std::vector<Msg> sendsOn(const std::string& sPort) {
  std::vector<Msg> a;
  for (const MidiLoopbackSend& s : midiLoopbackSends())
    if (s.sPort == sPort) a.push_back(s.bytes);
  return a;
}

// The window's and the surface's events, as the main loop hands them on.
void pump() {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev)) {
    if (ev.window == WCM) WCM_EventHandler(ev);
    if (ev.window == WCN) WCN_EventHandler(ev);
  }
}

struct Item {
  std::string sText;
  int64_t nData;
  bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Item& i) { return os << '"' << i.sText << "\" (" << i.nData << ')'; }

std::vector<Item> items(int nCombo) {
  std::vector<Item> a;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    a.push_back({guiGetGadgetItemText(nCombo, i), guiGetGadgetItemData(nCombo, i)});
  return a;
}

std::string selected(int nCombo) {
  const int n = guiGetGadgetState(nCombo);
  return n < 0 ? "" : guiGetGadgetItemText(nCombo, n);
}

// A person's choice of the item with that text.
void choose(int nCombo, const std::string& sText) {
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    if (guiGetGadgetItemText(nCombo, i) == sText) {
      guiSetGadgetState(nCombo, i);
      pump();
      return;
    }
  ADD_FAILURE() << "no item " << sText;
}

std::vector<std::string> labelTexts() {
  std::vector<std::string> a;
  for (const tyWCMLabel& l : gaWCMLabel) a.push_back(l.sText);
  return a;
}

// The canvas pixel at (x, y) as 0x00BBGGRR.
int pixel(int x, int y) {
  if (!guiStartDrawingCanvas(gWCM.cvsCtrlDetail)) return -1;
  const int c = guiPoint(x, y) & 0xFFFFFF;
  guiStopDrawing();
  return c;
}

// The computer's MIDI ports become these loopback ports.
void usePorts(const std::vector<std::string>& aNames) {
  closeMidiPorts();
  midiLoopbackUse(aNames);
  loadArrayMidiDevs();
  midiLoopbackClearSends();
}

tyCtrlSetup setup(int nController, int nConfig, const std::string& sIn, const std::string& sOut, bool bGoEtc) {
  tyCtrlSetup s = grCtrlSetupDef;
  s.nController = nController;
  s.nCtrlConfig = nConfig;
  s.sCtrlMidiIn = sIn;
  s.sCtrlMidiOut = sOut;
  s.bCtrlIncludeGoEtc = bGoEtc;
  s.bCtrlActive = nController && nConfig && (!sIn.empty() || !sOut.empty());
  return s;
}

class CtrlSetupWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    pump();
    usePorts(kPorts);
    grCtrlSetup = grCtrlSetupDef;
    gbCtrlSurfaceSettingsChanged = false;
  }
  void TearDown() override {
    WCM_Form_Unload();
    pump();
    closeMidiPorts();
    grCtrlSetup = grCtrlSetupDef;
    gbCtrlSurfaceSettingsChanged = false;
    grProd = tyProd{};
    grSession.nMidiInEnabled = 0;
    WCN_initControllers();
  }
  static void open(const tyCtrlSetup& s) {
    grCtrlSetup = s;
    WCM_Form_Show();
    pump();
    ASSERT_TRUE(guiIsWindow(WCM));
  }
  // The close box, with the user's answer given to the message box if it
  // asks; the questions it asked are counted.
  void closeBox(int nAnswer) {
    jixtest::BoxLog boxes;
    guiQueueRequesterAnswer(std::to_string(nAnswer));
    guiInjectCloseRequest(WCM);
    pump();
    // An answer no box took is not left for a later box.
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
    std::istringstream asked(boxes.text());
    for (std::string sLine; std::getline(asked, sLine);) {
      EXPECT_EQ(sLine, "Controller MIDI Setup\tDo you want to apply your changes?");
      questions_++;
    }
  }
  jixtest::TempHome home_;
  int questions_ = 0;
};

// ---- What the window lists and draws.

TEST_F(CtrlSetupWindow, OpensWithTheControllersPortsAndPictureOfTheSettings) {
  const std::vector<Item> kControllers = {{"Behringer BCF2000", 1}, {"Behringer BCR2000", 2}};
  const std::vector<Item> kIn = {{"Desk", 0},     {"BCR2000", 1},     {"BCF2000", 2}, {"Microsoft GS Wavetable Synth", 3},
                                 {"Desk Out", 4}, {"BCR2000 Out", 5}, {"Dummy MIDI In Port", 6}};
  const std::vector<Item> kOut = {{"Desk", 0},     {"BCR2000", 1},     {"BCF2000", 2},
                                  {"Desk Out", 4}, {"BCR2000 Out", 5}, {"Dummy MIDI Out Port", 6}};
  const std::string kEQ = "EQ Controls", kSel = "EQ Select Live Inputs 1-8", kMute = "Mute/Unmute Live Inputs 1-8";
  const std::string kOutputs = "Outputs 1-7 | Master";
  struct Case {
    std::string sPng;
    tyCtrlSetup s;
    std::string sController, sConfig;
    std::vector<Item> aConfigs;
    std::vector<std::string> aLabels;  // label boxes, then side cells
    std::string sInfo;
  };
  const std::string kInfoBCF = "Set your BCF2000 to Preset 1, Encoder Group 1.\nJIX assumes the Behringer factory "
                               "defaults for this Preset, ie CC 1-94, channel 1.";
  const std::string kInfoBCR = "Set your BCR2000 to Preset 1, Encoder Group 1.\nJIX assumes the Behringer factory "
                               "defaults for this Preset, ie CC 1-110, channel 1.";
  const Case cases[] = {
      {"ctrl-setup-none.png", setup(0, 0, "", "", false), "", "", {}, {}, ""},
      {"ctrl-setup-bcf2000.png", setup(1, 1, "Desk", "BCF2000", true), "Behringer BCF2000",
       "BCF2000 Preset A [8 Inputs]", {{"BCF2000 Preset A [8 Inputs]", 1}},
       {kEQ, kSel, kMute, "Live Inputs 1-8\n      or\n" + kOutputs, "Inputs", "Outputs", "Stop All", "Go"}, kInfoBCF},
      {"ctrl-setup-bcf2000-no-go.png", setup(1, 1, "BCF2000", "BCF2000", false), "Behringer BCF2000",
       "BCF2000 Preset A [8 Inputs]", {{"BCF2000 Preset A [8 Inputs]", 1}},
       {kEQ, kSel, kMute, "Live Inputs 1-8\n      or\n" + kOutputs, "Inputs", "Outputs", "-", "-"}, kInfoBCF},
      {"ctrl-setup-bcr2000-a.png", setup(2, 2, "BCR2000", "BCR2000", true), "Behringer BCR2000",
       "BCR2000 Preset A [8 Inputs]", {{"BCR2000 Preset A [8 Inputs]", 2}, {"BCR2000 Preset B [16 Inputs]", 3}},
       {kEQ, kSel, kMute, kOutputs, "Live Inputs 1-8", "Prev Cue", "Next Cue", "Stop All", "Go"}, kInfoBCR},
      {"ctrl-setup-bcr2000-b-no-go.png", setup(2, 3, "BCR2000", "Desk", false), "Behringer BCR2000",
       "BCR2000 Preset B [16 Inputs]", {{"BCR2000 Preset A [8 Inputs]", 2}, {"BCR2000 Preset B [16 Inputs]", 3}},
       {kEQ, "EQ Select Live Inputs 9-16\nEQ Select Live Inputs 1-8", kOutputs, "Live Inputs 9-16", "Live Inputs 1-8"},
       kInfoBCR},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sPng);
    open(k.s);
    EXPECT_EQ(guiGetWindowTitle(WCM), "Controller MIDI Setup");
    EXPECT_EQ(gaWindowProps[WCM].bModal, 1);
    EXPECT_EQ(items(gWCM.cboController), kControllers);
    EXPECT_EQ(items(gWCM.cboMidiInPort), kIn);
    EXPECT_EQ(items(gWCM.cboMidiOutPort), kOut);
    EXPECT_EQ(items(gWCM.cboCtrlConfig), k.aConfigs);
    EXPECT_EQ(selected(gWCM.cboController), k.sController);
    EXPECT_EQ(selected(gWCM.cboCtrlConfig), k.sConfig);
    EXPECT_EQ(selected(gWCM.cboMidiInPort), k.s.sCtrlMidiIn);
    EXPECT_EQ(selected(gWCM.cboMidiOutPort), k.s.sCtrlMidiOut);
    EXPECT_EQ(guiGetGadgetState(gWCM.chkIncludeGoEtc), k.s.bCtrlIncludeGoEtc ? 1 : 0);
    EXPECT_EQ(guiGadgetWidth(gWCM.chkIncludeGoEtc), guiGadgetRequiredWidth(gWCM.chkIncludeGoEtc));
    EXPECT_EQ(guiGetGadgetText(gWCM.lblInfo), k.sInfo);
    EXPECT_EQ(labelTexts(), k.aLabels);
    // Black around the picture; the picture from 172, 12; each label box
    // from 12 pixels in, with its outline in red.
    EXPECT_EQ(pixel(2, 2), 0x000000);
    EXPECT_EQ(pixel(172 + 171, 12 + 150) != 0x000000, k.s.nController != 0);
    for (const tyWCMLabel& l : gaWCMLabel) {
      if (l.x != 12) continue;  // a side cell
      EXPECT_EQ(pixel(l.x, l.y + l.nHeight / 2), 0x0000FF) << l.sText;
      EXPECT_EQ(pixel(l.x + 1, l.y + 1), 0x0000FF) << l.sText;
      EXPECT_EQ(pixel(l.x + 2, l.y + 2), 0x000000) << l.sText;
    }
    EXPECT_TRUE(guiSaveWindowPNG(WCM, jixtest::artefactDir() + "/" + k.sPng));
    // Nothing was changed: the close box asks nothing and closes.
    closeBox(IDYES);
    EXPECT_EQ(questions_, 0);
    EXPECT_FALSE(guiIsWindow(WCM));
    EXPECT_EQ(gaWindowProps[WCM].bModal, 0);
    EXPECT_EQ(grCtrlSetup, k.s);
  }
}

TEST_F(CtrlSetupWindow, LabelBoxesStandAtTheRowsOfThePicture) {
  open(setup(2, 3, "BCR2000", "BCR2000", true));
  struct Box {
    int y, h, w;
  };
  // Row tops and heights from the picture's top (12), boxes from x 12 to 261
  // into the picture (229 for the top row).
  const std::vector<Box> want = {{17, 34, 229}, {49, 43, 261}, {117, 36, 261}, {169, 36, 261}, {222, 36, 261}};
  ASSERT_GE(gaWCMLabel.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(gaWCMLabel[i].sText);
    EXPECT_EQ(gaWCMLabel[i].x, 12);
    EXPECT_EQ(gaWCMLabel[i].y, 12 + want[i].y);
    EXPECT_EQ(gaWCMLabel[i].nHeight, want[i].h);
    EXPECT_EQ(gaWCMLabel[i].x + gaWCMLabel[i].nWidth, 172 + want[i].w);
  }
  // The four side cells: two rows of 22 at the side buttons (211 below the
  // picture's top), right of the picture up to 12 pixels before the edge.
  const int nCanvasWidth = guiGadgetWidth(gWCM.cvsCtrlDetail);
  for (size_t n = 0; n < 4; n++) {
    const tyWCMLabel& c = gaWCMLabel[want.size() + n];
    SCOPED_TRACE(c.sText);
    EXPECT_EQ(c.y, 12 + 211 + static_cast<int>(n / 2) * 22);
    EXPECT_EQ(c.nHeight, 22);
    EXPECT_EQ(gaWCMLabel[want.size()].x, 172 + 343 + 4);
    EXPECT_EQ(c.nWidth, (nCanvasWidth - 12 - (172 + 343 + 4)) / 2);
  }
  // The frame's red edge crosses the row between the cells.
  EXPECT_EQ(pixel(172 + 266, 12 + 211 + 30), 0x0000FF);
  EXPECT_EQ(pixel(nCanvasWidth - 13, 12 + 211 + 30), 0x0000FF);
  // The display box in its dark colour, at 272, 27 into the picture.
  EXPECT_EQ(pixel(172 + 272 + 1, 12 + 27 + 1), 33 | (29 << 8) | (30 << 16));
}

// ---- Choosing.

TEST_F(CtrlSetupWindow, ChoosingAModelTakesThePortsNamedForItAndFitsTheConfiguration) {
  open(setup(0, 0, "", "", false));
  const int nKeyEventsBefore = static_cast<int>(gqKeyEventCount);
  choose(gWCM.cboController, "Behringer BCR2000");
  EXPECT_EQ(grWCMCtrlSetup.nController, JIX_CTRL_BCR2000);
  EXPECT_EQ(selected(gWCM.cboMidiInPort), "BCR2000");
  EXPECT_EQ(selected(gWCM.cboMidiOutPort), "BCR2000");
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiIn, "BCR2000");
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiOut, "BCR2000");
  EXPECT_EQ(selected(gWCM.cboCtrlConfig), "BCR2000 Preset A [8 Inputs]");
  EXPECT_EQ(grWCMCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCR2000_PRESET_A);
  // The choice is in the key-event log; the window's own refills are not.
  const std::vector<tyKeyEvent> aLog = recentKeyEvents();
  ASSERT_EQ(gqKeyEventCount - nKeyEventsBefore, 1);
  EXPECT_NE(aLog.back().sText.find("WCM_EventHandler: cboController = Behringer BCR2000"), std::string::npos)
      << aLog.back().sText;

  choose(gWCM.cboCtrlConfig, "BCR2000 Preset B [16 Inputs]");
  EXPECT_EQ(grWCMCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCR2000_PRESET_B);
  EXPECT_EQ(labelTexts()[1], "EQ Select Live Inputs 9-16\nEQ Select Live Inputs 1-8");
  // Ports already chosen stay when the model changes; the configuration
  // follows the model.
  choose(gWCM.cboController, "Behringer BCF2000");
  EXPECT_EQ(grWCMCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCF2000_PRESET_A);
  EXPECT_EQ(items(gWCM.cboCtrlConfig), (std::vector<Item>{{"BCF2000 Preset A [8 Inputs]", 1}}));
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiIn, "BCR2000");
  EXPECT_EQ(selected(gWCM.cboMidiOutPort), "BCR2000");
  EXPECT_EQ(guiGetGadgetText(gWCM.lblInfo).substr(0, 24), "Set your BCF2000 to Pres");

  choose(gWCM.cboMidiInPort, "Dummy MIDI In Port");
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiIn, "Dummy MIDI In Port");
  guiSetGadgetState(gWCM.chkIncludeGoEtc, 1);
  pump();
  EXPECT_TRUE(grWCMCtrlSetup.bCtrlIncludeGoEtc);
  EXPECT_EQ(labelTexts().back(), "Go");
  // Nothing outside the working copy changed before OK.
  EXPECT_EQ(grCtrlSetup, grCtrlSetupDef);
  EXPECT_FALSE(gbCtrlSurfaceSettingsChanged);

  guiInjectClick(gWCM.btnOK, 5, 5);
  pump();
  EXPECT_FALSE(guiIsWindow(WCM));
  EXPECT_EQ(grCtrlSetup.nController, JIX_CTRL_BCF2000);
  EXPECT_EQ(grCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCF2000_PRESET_A);
  EXPECT_EQ(grCtrlSetup.sCtrlMidiIn, "Dummy MIDI In Port");
  EXPECT_EQ(grCtrlSetup.sCtrlMidiOut, "BCR2000");
  EXPECT_TRUE(grCtrlSetup.bCtrlIncludeGoEtc);
  EXPECT_TRUE(grCtrlSetup.bCtrlActive);
  EXPECT_TRUE(grCtrlSetup.bCtrlChanged);
  EXPECT_TRUE(gbCtrlSurfaceSettingsChanged);
  EXPECT_EQ(checkSaveToBeEnabled(), 2);
}

TEST_F(CtrlSetupWindow, NoPortNamedForTheModelLeavesThePortsUnchosen) {
  usePorts({"Desk", "BCR2000 Port 1"});
  open(setup(0, 0, "", "", false));
  choose(gWCM.cboController, "Behringer BCR2000");
  EXPECT_EQ(selected(gWCM.cboMidiInPort), "");
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiIn, "");
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiOut, "");
  EXPECT_EQ(grWCMCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCR2000_PRESET_A);
}

// ---- OK, Cancel and the close box.

TEST_F(CtrlSetupWindow, CancelAndTheCloseBoxFollowTheChangeQuestion) {
  const tyCtrlSetup start = setup(1, 1, "BCF2000", "BCF2000", false);
  struct Case {
    const char* sWhat;
    bool bChange;     // tick the check box only
    int nHow;         // 0 the Cancel button, else the close box answered so
    int nQuestions;
    bool bOpenAfter, bApplied;
  };
  const Case cases[] = {
      {"cancel button after a change", true, 0, 0, false, false},
      {"close box, no change", false, IDYES, 0, false, false},
      {"close box, change, answer cancel", true, IDCANCEL, 1, true, false},
      {"close box, change, answer no", true, IDNO, 1, false, false},
      {"close box, change, answer yes", true, IDYES, 1, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sWhat);
    questions_ = 0;
    open(start);
    if (k.bChange) {
      guiSetGadgetState(gWCM.chkIncludeGoEtc, 1);
      pump();
    }
    if (k.nHow == 0) {
      guiInjectClick(gWCM.btnCancel, 5, 5);
      pump();
    } else {
      closeBox(k.nHow);
    }
    EXPECT_EQ(questions_, k.nQuestions);
    EXPECT_EQ(guiIsWindow(WCM), k.bOpenAfter);
    EXPECT_EQ(grCtrlSetup.bCtrlIncludeGoEtc, k.bApplied);
    EXPECT_EQ(grCtrlSetup.bCtrlChanged, k.bApplied);
    if (k.bOpenAfter) {
      // Still modal, with the working copy as it was left.
      EXPECT_EQ(gaWindowProps[WCM].bModal, 1);
      EXPECT_TRUE(grWCMCtrlSetup.bCtrlIncludeGoEtc);
      WCM_btnCancel_Click();
    }
    grCtrlSetup = start;
  }
}

TEST_F(CtrlSetupWindow, TheCloseBoxQuestionIsAMessageBoxTitledWithTheWindow) {
  jixtest::BoxLog boxes;
  open(setup(2, 2, "BCR2000", "BCR2000", true));
  choose(gWCM.cboCtrlConfig, "BCR2000 Preset B [16 Inputs]");
  guiInjectCloseRequest(WCM);
  pump();
  EXPECT_EQ(boxes.text(), "Controller MIDI Setup\tDo you want to apply your changes?\n");
  // The box's first button, Yes, applies.
  EXPECT_FALSE(guiIsWindow(WCM));
  EXPECT_EQ(grCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCR2000_PRESET_B);
}

TEST_F(CtrlSetupWindow, TheWindowKeepsItsPlace) {
  setMonitorsFromDesktops({{0, 0, 1920, 1080}});
  open(setup(0, 0, "", "", false));
  guiResizeWindow(WCM, 37, 41, GUI_KEEP, GUI_KEEP);
  const int x = guiWindowX(WCM), y = guiWindowY(WCM);
  WCM_btnCancel_Click();
  EXPECT_EQ(windowPrefs("CtrlSetup").nLeft, x);
  EXPECT_EQ(windowPrefs("CtrlSetup").nTop, y);
  open(setup(0, 0, "", "", false));
  EXPECT_EQ(guiWindowX(WCM), x);
  EXPECT_EQ(guiWindowY(WCM), y);
  setMonitorsFromDesktops({});
}

// ---- Incomplete and missing ports.

TEST_F(CtrlSetupWindow, AnIncompleteSetupIsStoredButLeavesTheSurfaceOutOfUse) {
  struct Case {
    int nController;
    std::string sConfig, sIn, sOut;  // "" leaves it unchosen
    bool bActive;
  };
  const Case cases[] = {
      {2, "BCR2000 Preset A [8 Inputs]", "Desk", "Desk", true},
      {2, "BCR2000 Preset A [8 Inputs]", "Desk", "", true},
      {2, "BCR2000 Preset A [8 Inputs]", "", "Desk", true},
      {2, "BCR2000 Preset A [8 Inputs]", "", "", false},
      {0, "", "Desk", "Desk", false},
  };
  // No port is named for a model, so none is picked for one left unchosen.
  usePorts({"Desk", "Keys"});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sIn + "/" + k.sOut + "/" + std::to_string(k.nController));
    open(setup(0, 0, "Keys", "Keys", false));
    if (k.nController) choose(gWCM.cboController, k.nController == 2 ? "Behringer BCR2000" : "Behringer BCF2000");
    for (auto [nCombo, sName] : {std::pair{gWCM.cboMidiInPort, k.sIn}, std::pair{gWCM.cboMidiOutPort, k.sOut}}) {
      if (!sName.empty()) {
        choose(nCombo, sName);
      } else {
        guiSetGadgetState(nCombo, -1);
        pump();
      }
    }
    WCM_btnOK_Click();
    EXPECT_EQ(grCtrlSetup.nController, k.nController);
    EXPECT_EQ(grCtrlSetup.sCtrlMidiIn, k.sIn);
    EXPECT_EQ(grCtrlSetup.sCtrlMidiOut, k.sOut);
    EXPECT_EQ(grCtrlSetup.bCtrlActive, k.bActive);
  }
}

TEST_F(CtrlSetupWindow, APortThatIsGoneStaysInTheSettingsWithNothingShown) {
  open(setup(2, 2, "Gone In", "Gone Out", false));
  EXPECT_EQ(guiGetGadgetState(gWCM.cboMidiInPort), -1);
  EXPECT_EQ(guiGetGadgetState(gWCM.cboMidiOutPort), -1);
  EXPECT_EQ(grWCMCtrlSetup.sCtrlMidiIn, "Gone In");
  // A change elsewhere does not lose it, and OK keeps it.
  choose(gWCM.cboCtrlConfig, "BCR2000 Preset B [16 Inputs]");
  WCM_btnOK_Click();
  EXPECT_EQ(grCtrlSetup.sCtrlMidiIn, "Gone In");
  EXPECT_EQ(grCtrlSetup.sCtrlMidiOut, "Gone Out");
  EXPECT_TRUE(grCtrlSetup.bCtrlActive);
  // Opening the ports finds neither: the surface gets nothing.
  openMidiPorts();
  EXPECT_TRUE(midiLoopbackSends().empty());
  EXPECT_FALSE(sendControllerMsg(JIX_CTRL_OUTPUT, 1, 1, 100));
}

TEST_F(CtrlSetupWindow, AnAppliedChangeStaysAReasonForSavingWhenTheNextApplyChangesNothing) {
  open(setup(1, 1, "BCF2000", "BCF2000", false));
  choose(gWCM.cboMidiOutPort, "Desk");
  WCM_btnOK_Click();
  ASSERT_TRUE(grCtrlSetup.bCtrlChanged);
  open(grCtrlSetup);
  EXPECT_FALSE(WCM_checkChanged());
  WCM_btnOK_Click();
  EXPECT_TRUE(grCtrlSetup.bCtrlChanged);
  EXPECT_EQ(checkSaveToBeEnabled(), 2);
}

// ---- The surface on the port chosen.

class CtrlSetupSurface : public CtrlSetupWindow {
protected:
  void SetUp() override {
    CtrlSetupWindow::SetUp();
    grSession.nMidiInEnabled = 1;
    for (int i = 0; i < 3; i++) grProd.aLiveInputLogicalDevs[i].sLogicalDev = "In" + std::to_string(i + 1);
    for (int i = 0; i < 3; i++) grProd.aAudioLogicalDevs[i].sLogicalDev = "Out" + std::to_string(i + 1);
    WCN_initControllers();
  }
  static int slider(int nKind, int nNo) {
    for (int n = 1; n <= grWCN.nCtrlCount; n++)
      if (gaFaderCtrl[n].nCtrlType == nKind && gaFaderCtrl[n].nCtrlNo == nNo) return gaFaderCtrl[n].nSliderValue;
    return -1;
  }
  // Bytes from the device on a port; true once the fader reached the value
  // (a generous deadline: the input arrives on its own thread).
  static bool arrivesAndMoves(const std::string& sPort, const Msg& m, int nKind, int nNo, int nSlider) {
    midiLoopbackInject(sPort, m);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pump();
      if (slider(nKind, nNo) == nSlider) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(CtrlSetupSurface, AfterOKTheSurfaceWorksOnTheNewPortOnceThePortsOpen) {
  grCtrlSetup = setup(1, 1, "Desk", "Desk Out", true);
  openMidiPorts();
  ASSERT_TRUE(arrivesAndMoves("Desk", cc(81, 127), JIX_CTRL_OUTPUT, 1, 10000));
  midiLoopbackClearSends();

  open(grCtrlSetup);
  choose(gWCM.cboController, "Behringer BCR2000");
  choose(gWCM.cboMidiInPort, "BCR2000");
  choose(gWCM.cboMidiOutPort, "BCR2000 Out");
  EXPECT_EQ(grWCMCtrlSetup.nCtrlConfig, JIX_CTRLCONF_BCR2000_PRESET_A);
  guiInjectClick(gWCM.btnOK, 5, 5);
  pump();
  ASSERT_FALSE(guiIsWindow(WCM));
  EXPECT_TRUE(grCtrlSetup.bCtrlActive);
  // Until the ports open again the old port carries nothing of the surface.
  EXPECT_FALSE(sendControllerMsg(JIX_CTRL_OUTPUT, 1, 2, 90));
  EXPECT_TRUE(midiLoopbackSends().empty());

  openMidiPorts();
  // The new port's surface is reset: every control of the BCR2000.
  const std::vector<Msg> aReset = sendsOn("BCR2000 Out");
  ASSERT_EQ(aReset.size(), 110u);
  EXPECT_EQ(aReset.front(), cc(1, 64));
  EXPECT_TRUE(sendsOn("Desk Out").empty());
  midiLoopbackClearSends();
  // A BCR2000 encoder on the new port moves output 2; the old port, used
  // for nothing else, is closed.
  EXPECT_TRUE(arrivesAndMoves("BCR2000", cc(82, 127), JIX_CTRL_OUTPUT, 2, 10000));
  EXPECT_FALSE(gaMidiInDevice[0].hMidiIn);
  EXPECT_FALSE(gaMidiOutDevice[4].hMidiOut);
  // Feedback goes out on the new port.
  WCN_setFader(JIX_CTRL_OUTPUT, 3, 5000, true);
  EXPECT_EQ(sendsOn("BCR2000 Out"), (std::vector<Msg>{cc(83, 64)}));
  EXPECT_TRUE(sendsOn("Desk Out").empty());
}

TEST_F(CtrlSetupSurface, ASurfaceTakenOutOfUseSendsNothingMore) {
  // No port is named for the model, so none is picked for the in port cleared.
  usePorts({"Desk", "Desk Out"});
  grCtrlSetup = setup(1, 1, "Desk", "Desk Out", false);
  openMidiPorts();
  midiLoopbackClearSends();
  open(grCtrlSetup);
  guiSetGadgetState(gWCM.cboMidiInPort, -1);
  guiSetGadgetState(gWCM.cboMidiOutPort, -1);
  pump();
  WCM_btnOK_Click();
  EXPECT_FALSE(grCtrlSetup.bCtrlActive);
  EXPECT_EQ(grCtrlSetup.nController, JIX_CTRL_BCF2000);
  EXPECT_FALSE(sendControllerMsg(JIX_CTRL_OUTPUT, 1, 1, 100));
  WCN_setFader(JIX_CTRL_OUTPUT, 1, 5000, true);
  EXPECT_TRUE(midiLoopbackSends().empty());
}

// What the surface does once the ports open: whether a fader follows its
// move on the input and how many messages reset it on the output.
struct SurfaceDoes {
  bool bHeard;
  size_t nResetSends;
  bool operator==(const SurfaceDoes&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SurfaceDoes& d) {
  return os << "heard " << d.bHeard << ", " << d.nResetSends << " reset sends";
}

// The set-up written as a production file holds it, then read back through
// the reader's branches of the element.
void writeAndReadBack() {
  std::string text;
  tyXMLOut out;
  out.pText = &text;
  unloadCtrlSetup(out);
  grCtrlSetup = grCtrlSetupDef;
  tyCtrlSetup work = grCtrlSetupDef;
  const std::regex tag("<(/?\\w+)>([^<\\r\\n]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    if (name.starts_with("/") && name != "/CTRLSETUP") continue;  // a child's closing tag
    ASSERT_TRUE(applyCtrlSetupTag(work, name, (*it)[2], true)) << name;
  }
}

TEST_F(CtrlSetupSurface, ASurfaceOfOnePortWorksAlikeAppliedAndOpenedAgainFromItsFile) {
  usePorts({"Desk", "Desk Out"});
  auto surfaceDoes = [this](bool bTryInput) {
    midiLoopbackClearSends();
    openMidiPorts();
    SurfaceDoes d{false, sendsOn("Desk Out").size()};
    if (bTryInput) {
      WCN_setFader(JIX_CTRL_OUTPUT, 1, 0, false);
      d.bHeard = arrivesAndMoves("Desk", cc(81, 127), JIX_CTRL_OUTPUT, 1, 10000);
    }
    return d;
  };
  struct Case {
    std::string sIn, sOut;
    bool bHeard, bDriven;
  };
  const Case cases[] = {{"Desk", "", true, false}, {"", "Desk Out", false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sIn + "/" + k.sOut);
    grCtrlSetup = grCtrlSetupDef;
    open(grCtrlSetup);
    choose(gWCM.cboController, "Behringer BCF2000");
    if (!k.sIn.empty()) choose(gWCM.cboMidiInPort, k.sIn);
    if (!k.sOut.empty()) choose(gWCM.cboMidiOutPort, k.sOut);
    WCM_btnOK_Click();
    const SurfaceDoes applied = surfaceDoes(k.bHeard);
    EXPECT_EQ(applied.bHeard, k.bHeard);
    EXPECT_EQ(applied.nResetSends > 0, k.bDriven) << applied;
    writeAndReadBack();
    EXPECT_EQ(surfaceDoes(k.bHeard), applied);
  }
}

}  // namespace
