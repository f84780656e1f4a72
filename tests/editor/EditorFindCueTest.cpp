// Finding a cue, offscreen on a running production: what is typed finds
// cues by label, description, file name (its file part or, when asked, its
// full path), page, MIDI cue number and hotkey label; the scope option
// leaves cues without audio or video out; the grid's columns follow whether
// pages and MIDI cue numbers are used (a picture and its values); Select
// hands the cue to the editor or makes it the cue to go.
#include <filesystem>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "common/MenuItems.h"
#include "mainwin/Shortcuts.h"
#include "prodeditor/fmFind.h"
#include "ui/PreWindows.h"

using namespace editortest;

namespace {

class EditorFindCue : public EditorShow {
 protected:
  // K1 plays Sounds/Kick01.wav; K2 "Kickline" plays Snare.wav, then a
  // second sub-cue of another description plays Hat.wav; D1 "Lights desk"
  // only sends a control message; H1 is a hotkey cue labelled Thunder.
  void SetUp() override {
    EditorShow::SetUp();
    std::filesystem::create_directories(folder_ + "Sounds");
    k1_ = addCue("K1");
    aCue[k1_].sDescr = "Opening";
    addAudioSub(k1_, {indexTone("Sounds/Kick01.wav", showtest::framesOf(100))});
    k2_ = addCue("K2");
    aCue[k2_].sDescr = "Kickline";
    addAudioSub(k2_, {indexTone("Snare.wav", showtest::framesOf(100))});
    const int j = addAudioSub(k2_, {indexTone("Hat.wav", showtest::framesOf(100))});
    aSub[j].sSubDescr = "Hat close";
    d1_ = addCue("D1");
    aCue[d1_].sDescr = "Lights desk";
    aSub[addSub(d1_, "N")].sSubDescr = "Lights desk";
    h1_ = addCue("H1");
    aCue[h1_].sDescr = "Storm";
    aCue[h1_].nActivationMethod = JIX_ACT_HK_TRIGGER;
    aCue[h1_].sHotkey = "A";
    aCue[h1_].sHotkeyLabel = "Thunder";
    addAudioSub(h1_, {indexTone("Rain.wav", showtest::framesOf(100))});
    for (int c : {k1_, k2_, h1_}) aSub[aCue[c].nFirstSubIndex].sSubDescr = aCue[c].sDescr;
  }
  void TearDown() override {
    WFI_Form_Unload();
    grWFI = tyWFIState();
    EditorShow::TearDown();
  }
  void openFromEditor() {
    WET_processFindCue();
    settle();
    ASSERT_TRUE(guiIsWindow(WFI)) << takeBoxes();
  }
  static void find(const std::string& sText) {
    guiSetGadgetText(gWFI.txtFind, sText);
    settle();
  }
  // Each result row: its cue, and its cells from the first column to the last.
  static std::vector<std::string> rows() {
    std::vector<std::string> a;
    const int g = gWFI.grdFindResults;
    for (int r = 0; r < guiCountGadgetItems(g); ++r) {
      std::string s;
      for (int c = 0; c < guiColumnCount(g); ++c) s += (c ? "|" : "") + guiGetGadgetItemText(g, r, c);
      a.push_back(s);
    }
    return a;
  }
  static void setOption(int nGadget, int nState) {
    guiSetGadgetState(nGadget, nState);
    settle();
  }
  int k1_ = 0, k2_ = 0, d1_ = 0, h1_ = 0;
};

using tyRows = std::vector<std::string>;

// Each key a line is found by, as typed (case and blanks around ignored).
TEST_F(EditorFindCue, WhatIsTypedFindsCuesByEachKey) {
  aCue[k2_].sPageNo = "12";
  aCue[k1_].sMidiCue = "7.5";
  openEditorOnCue(k1_);
  openFromEditor();
  EXPECT_EQ(guiGetGadgetText(gWFI.btnSelect), "Select Cue");
  EXPECT_FALSE(getEnabled(gWFI.btnSelect)) << "nothing typed, nothing found";
  const struct {
    const char* sTyped;
    bool bAllCues, bFullPaths;
    tyRows aRows;   // Cue|Page|MIDI Cue #|Description|File Name
  } cases[] = {
      {"k1", false, false, {"K1||7.5|Opening|Kick01.wav"}},
      {" KICK ", false, false, {"K1||7.5|Opening|Kick01.wav", "K2|12||Kickline|Snare.wav"}},
      {"hat", false, false, {"K2|12||Hat close|Hat.wav"}},
      {"12", false, false, {"K2|12||Kickline|Snare.wav", "K2|12||Hat close|Hat.wav"}},
      {"7.5", false, false, {"K1||7.5|Opening|Kick01.wav"}},
      {"thunder", false, false, {"H1|||Storm|Rain.wav"}},
      {"sounds", false, false, {}},
      {"sounds", false, true, {"K1||7.5|Opening|" + folder_ + "Sounds/Kick01.wav"}},
      {"desk", false, false, {}},
      {"desk", true, false, {"D1|||Lights desk|"}},
      {"   ", true, false, {}},
      {"nothing like it", true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sTyped);
    setOption(c.bAllCues ? gWFI.optAllCues : gWFI.optAudVidOnly, 1);
    setOption(gWFI.chkFullPathNames, c.bFullPaths ? 1 : 0);
    find(c.sTyped);
    EXPECT_EQ(rows(), c.aRows);
    const bool bFound = !c.aRows.empty();
    EXPECT_EQ(getEnabled(gWFI.btnSelect) != 0, bFound);
    if (bFound) { EXPECT_EQ(guiGetGadgetText(gWFI.btnSelect), "Select Cue " + c.aRows[0].substr(0, 2)); }
  }
}

// Case is ignored in every alphabet, not only from a to z: a German, French
// or Polish description, file name or hotkey label is found typed in either
// case.
TEST_F(EditorFindCue, CaseIsIgnoredInEveryAlphabet) {
  const int s1 = addCue("S1");
  aCue[s1].sDescr = "Überfall im Schloß";
  addAudioSub(s1, {indexTone("éclair.wav", showtest::framesOf(100))});
  aSub[aCue[s1].nFirstSubIndex].sSubDescr = aCue[s1].sDescr;
  aCue[h1_].sHotkeyLabel = "Łódź";
  openEditorOnCue(k1_);
  openFromEditor();
  const struct {
    const char* sTyped;
    tyRows aRows;   // Cue|Description|File Name
  } cases[] = {
      {"über", {"S1|Überfall im Schloß|éclair.wav"}},
      {"ÜBERFALL", {"S1|Überfall im Schloß|éclair.wav"}},
      {"ÉCLAIR", {"S1|Überfall im Schloß|éclair.wav"}},
      {"ŁÓDŹ", {"H1|Storm|Rain.wav"}},
      {"uber", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sTyped);
    find(c.sTyped);
    EXPECT_EQ(rows(), c.aRows);
  }
}

// Without pages or MIDI cue numbers only three columns; a page added shows
// its column at the next opening.
TEST_F(EditorFindCue, TheColumnsFollowWhetherPagesAndMidiCuesAreUsed) {
  openEditorOnCue(k1_);
  openFromEditor();
  EXPECT_EQ(guiGetWindowTitle(WFI), "Find Cue");
  EXPECT_EQ(guiColumnCount(gWFI.grdFindResults), 3);
  EXPECT_EQ(grWFI.nColPage, -1);
  EXPECT_EQ(grWFI.nColDescr, 1);
  EXPECT_EQ(grWFI.nColFileName, 2);
  EXPECT_TRUE(getEnabled(gWFI.optAudVidOnly));
  EXPECT_EQ(guiGetGadgetState(gWFI.optAudVidOnly), 1) << "audio and video cues only at first";
  // "All cues" starts right of the other option, which is as wide as its caption needs.
  EXPECT_GE(guiGadgetWidth(gWFI.optAudVidOnly), guiCaptionWidth(gWFI.optAudVidOnly));
  EXPECT_GE(guiGadgetX(gWFI.optAllCues), guiGadgetX(gWFI.optAudVidOnly) + guiGadgetWidth(gWFI.optAudVidOnly));
  find("k");
  EXPECT_EQ(rows(), (tyRows{"K1|Opening|Kick01.wav", "K2|Kickline|Snare.wav", "K2|Hat close|Hat.wav"}));
  EXPECT_EQ(guiGetGadgetState(gWFI.grdFindResults), 0);
  EXPECT_EQ(guiGetGadgetText(gWFI.btnSelect), "Select Cue K1");
  EXPECT_TRUE(guiSaveWindowPNG(WFI, jixtest::artefactDir() + "/find-cue.png"));
  const int nField = gWFI.txtFind;
  EXPECT_TRUE(createfmFind(WET));
  EXPECT_EQ(gWFI.txtFind, nField) << "open for the same window: not built again";
  guiInjectClick(gWFI.btnCancel, 4, 4);
  settle();
  EXPECT_FALSE(guiIsWindow(WFI));

  aCue[k2_].sPageNo = "3";
  openFromEditor();
  EXPECT_EQ(guiColumnCount(gWFI.grdFindResults), 4);
  EXPECT_EQ(grWFI.nColPage, 1);
  EXPECT_EQ(grWFI.nLastColNo, 3);
  EXPECT_NE(gWFI.txtFind, nField) << "built anew after it was closed";
  EXPECT_EQ(guiGetGadgetText(gWFI.txtFind), "") << "the typed text is not kept";
  find("k");
  EXPECT_EQ(rows(), (tyRows{"K1||Opening|Kick01.wav", "K2|3|Kickline|Snare.wav", "K2|3|Hat close|Hat.wav"}));
}

// A changed option builds the list again and selects its first row; a double
// click from the editor's find window shows that cue in the editor.
TEST_F(EditorFindCue, AChosenCueIsShownInTheEditor) {
  openEditorOnCue(k1_);
  openFromEditor();
  setOption(gWFI.optAllCues, 1);
  find("k");
  ASSERT_EQ(rows(), (tyRows{"K1|Opening|Kick01.wav", "K2|Kickline|Snare.wav", "K2|Hat close|Hat.wav", "D1|Lights desk|"}));
  guiSetGadgetState(gWFI.grdFindResults, 2);
  settle();
  EXPECT_EQ(guiGetGadgetText(gWFI.btnSelect), "Select Cue K2");
  setOption(gWFI.chkFullPathNames, 1);
  EXPECT_EQ(guiGetGadgetState(gWFI.grdFindResults), 0);
  EXPECT_EQ(guiGetGadgetText(gWFI.btnSelect), "Select Cue K1");
  guiSetGadgetState(gWFI.grdFindResults, 1);
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = WFI;
  ev.gadget = gWFI.grdFindResults;
  ev.type = GUI_TYPE_LEFT_DOUBLE_CLICK;
  guiPostEvent(ev);
  settleAfter(100);
  EXPECT_FALSE(guiIsWindow(WFI));
  EXPECT_EQ(nEditCuePtr, k2_) << "the editor shows the chosen cue";
  EXPECT_EQ(selectedNodeKey(), aCue[k2_].nNodeKey);

  openFromEditor();
  EXPECT_EQ(guiGetGadgetState(gWFI.optAllCues), 1) << "the options are kept for the run";
  EXPECT_EQ(guiGetGadgetState(gWFI.chkFullPathNames), 1);
}

// From the main window the chosen cue becomes the cue to go; Return selects.
TEST_F(EditorFindCue, FromTheMainWindowTheChosenCueBecomesTheCueToGo) {
  openShow();
  ASSERT_EQ(gnCueToGo, k1_);
  chooseMenu(WMN, WMN_mnuNavFind);
  ASSERT_TRUE(guiIsWindow(WFI)) << takeBoxes();
  find("kickline");
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_MENU;
  ev.window = WFI;
  ev.menu = 1;   // Return
  guiPostEvent(ev);
  settleAfter(100);
  EXPECT_FALSE(guiIsWindow(WFI));
  EXPECT_EQ(gnCueToGo, k2_);
}

// The show's memo window holds the main window's keys, so Find can be asked
// for again while its window is up: closing it once gives the main window
// back, not a main window that takes no click or key until a restart.
TEST_F(EditorFindCue, FindAskedForAgainWhileOpenGivesTheMainWindowBackAtTheClose) {
  openShow();
  chooseMenu(WMN, WMN_mnuNavFind);
  ASSERT_TRUE(guiIsWindow(WFI)) << takeBoxes();
  EXPECT_TRUE(guiWindowDisabled(WMN));
  WMN_processShortcut(JIX_WMNF_FindCue);
  settle();
  ASSERT_TRUE(guiIsWindow(WFI)) << takeBoxes();
  chooseMenu(WFI, 2);   // Escape
  EXPECT_FALSE(guiIsWindow(WFI));
  EXPECT_FALSE(guiWindowDisabled(WMN)) << "the main window takes input again";
  EXPECT_EQ(gnModalWindowStackPtr, -1);
}

}  // namespace
