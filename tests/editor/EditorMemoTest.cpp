// The memo panel: the operator's typing is stored as RTF under undo and
// names the sub-cue, the tool bar's bold, colour and font reach the saved
// production, the display settings are stored with their checks and
// undo, and Preview shows the memo in the pop-up window or on its output
// screen until it is cancelled or the editor moves on.
#include <algorithm>
#include <string>

#include "EditorShow.h"
#include "PicturePixels.h"
#include "VideoShowFixture.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQE.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/ShowWindows.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "platform/gui/GuiRichEdit.h"
#include "platform/gui/GuiVideoSink.h"
#include "ui/RichEdit.h"
#include "video/Memos.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "playback/CueStop.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;  // the editor tool bar's Save
constexpr int kVkReturn = 0x0D;

class EditorMemo : public EditorShow {
protected:
  // Q1 a memo shown for nDisplayTime ms, played by the show for nRunMs and
  // paused, on the first cue panel.
  void pauseMemoOnPanel(int nDisplayTime, int nRunMs) {
    q1 = addCue("Q1");
    j = addSub(q1, "E");
    aSub[j].sMemoRTFText = "{\\rtf1 Line}";
    aSub[j].bMemoContinuous = false;
    aSub[j].nMemoDisplayTime = nDisplayTime;
    openShow();
    go();
    run(nRunMs);
    pauseCue(q1, false);
    run(100);
    ASSERT_EQ(aSub[j].nSubState, JIX_CUE_STATE_PAUSED);
    ASSERT_EQ(gaDispPanel[0].nSubPtr, j);
  }
  // Q1 a memo of the default description, Q2 an audio cue to move to.
  void openOnMemo() {
    q1 = addCue("Q1");
    j = addSub(q1, "E");
    aSub[j].sSubDescr = aCue[q1].sDescr = "Memo";
    q2 = cueOf("Q2", 400);
    openEditorOnCue(q1);
    aSub[j].bDefaultSubDescr = true;
    aCue[q1].bDefaultDescr = true;
  }
  // Q1 a memo of words naming no colour of their own, in that text colour
  // on a white page; Q2 an audio cue to move to.
  void openOnWordsInColour(int nTextColour) {
    q1 = addCue("Q1");
    j = addSub(q1, "E");
    aSub[j].sMemoRTFText = "{\\rtf1 WWWW MMMM WWWW MMMM\\par}";
    aSub[j].nMemoTextColor = nTextColour;
    aSub[j].nMemoPageColor = 0xFFFFFF;
    q2 = cueOf("Q2", 400);
    openEditorOnCue(q1);
  }
  // Q1 a memo of this text, black on a white page.
  void openOnText(const std::string& sRtf) {
    q1 = addCue("Q1");
    j = addSub(q1, "E");
    aSub[j].sMemoRTFText = sRtf;
    aSub[j].nMemoTextColor = 0x000000;
    aSub[j].nMemoPageColor = 0xFFFFFF;
    openEditorOnCue(q1);
  }
  RichEditObject* memo() const { return gWQE.rchMemoObject; }
  // Typed into the memo as the operator does; a line feed is the Return key.
  void typeMemo(const std::string& sText) {
    guiSetActiveGadget(gWQE.rchMemo);
    settle();
    size_t nStart = 0;
    while (nStart <= sText.size()) {
      const size_t nEnd = std::min(sText.find('\n', nStart), sText.size());
      if (nEnd > nStart) guiInjectText(gWQE.rchMemo, sText.substr(nStart, nEnd - nStart));
      if (nEnd < sText.size()) {
        guiInjectKey(gWQE.rchMemo, kVkReturn, true);
        guiInjectKey(gWQE.rchMemo, kVkReturn, false);
      }
      nStart = nEnd + 1;
    }
    settleAfter(40);
  }
  void clickTool(int nItem) {
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(guiToolBarButtonRect(gWQE.tbMemo, nItem, x, y, w, h)) << nItem;
    guiInjectClick(gWQE.tbMemo, x + w / 2, y + h / 2);
    settleAfter(40);
  }
  void clickCheck(int g) {
    guiInjectClick(g, 4, 4);
    settleAfter(40);
  }
  void pick(int nCombo, int nData) {
    guiSetActiveGadget(nCombo);
    settle();
    guiSetGadgetState(nCombo, indexForComboBoxData(nCombo, nData, -1));
    settleAfter(40);
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(20);
  }
  int q1 = 0, q2 = 0, j = 0;
};

TEST(MemoDefaultDescr, IsTheFirstLineOfTheTextCutAtFortyCharacters) {
  const struct {
    const char *sText, *sDescr;
  } aCase[] = {
      {"Stand by", "Stand by"},
      {"A memo line of forty-five characters, quite long", "A memo line of forty-five characters, qu..."},
      {"Thirty-nine characters then a blank     and more", "Thirty-nine characters then a blank..."},
      {"\n\nSecond line first\nthird", "Second line first"},
      {"Carriage\r\nreturn", "Carriage"},
      {"   ", ""},
      {"", ""},
      // A line of blanks is an empty line: the words below it name the memo,
      // without the blanks around them.
      {"\n   \nHello", "Hello"},
      {"  \r\n \r\n  Cue lights  \nmore", "Cue lights"},
      {"\n \n  \n", ""},
      // Characters, not bytes: an accented letter is one, and is never cut in two.
      {"Entr\u00e9e des com\u00e9diens, sc\u00e8ne un, acte 2", "Entr\u00e9e des com\u00e9diens, sc\u00e8ne un, acte 2"},
      {"Thirty-nine characters of plain text:  \u00e9t\u00e9 and more", "Thirty-nine characters of plain text:  \u00e9..."},
  };
  for (const auto& c : aCase) EXPECT_EQ(memoDefaultDescr(c.sText), c.sDescr) << c.sText;
}

TEST_F(EditorMemo, TypedTextIsStoredAsRtfUnderUndoAndNamesTheSubCue) {
  openOnMemo();
  ASSERT_NE(memo(), nullptr);
  const std::string sBefore = aSub[j].sMemoRTFText;
  const int nGroups = grUndo.nUndoGroupPtr;
  typeMemo("House lights to half\nthen wait");
  EXPECT_NE(aSub[j].sMemoRTFText.find("House lights to half"), std::string::npos) << aSub[j].sMemoRTFText;
  EXPECT_EQ(aSub[j].sMemoRTFText.rfind("{\\rtf", 0), 0u) << "kept as RTF";
  EXPECT_EQ(aSub[j].sSubDescr, "House lights to half");
  EXPECT_EQ(guiGetGadgetText(gWQE.txtSubDescr), "House lights to half");
  EXPECT_EQ(aCue[q1].sDescr, "House lights to half") << "the cue had the sub-cue's description";
  EXPECT_TRUE(gridShows("House lights to half"));
  EXPECT_EQ(guiGetStatusBarText(gWQE.sbMemo, 2), " Count: 6");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "one edit of the memo";
  EXPECT_FALSE(guiToolBarButtonDisabled(gWQE.tbMemo, 260)) << "the text box's own undo";
  picture("editor-memo-typed.png");

  undo();
  EXPECT_EQ(aSub[j].sMemoRTFText, sBefore);
  EXPECT_EQ(aSub[j].sSubDescr, "Memo");
  EXPECT_EQ(aCue[q1].sDescr, "Memo");
  EXPECT_EQ(memo()->lpVtbl->GetText(memo()), "") << "the box shows the memo as it was";
  redo();
  EXPECT_NE(memo()->lpVtbl->GetText(memo()).find("then wait"), std::string::npos);

  // A description the operator typed stays.
  aSub[j].bDefaultSubDescr = false;
  typeMemo(" now");
  EXPECT_EQ(aSub[j].sSubDescr, "House lights to half");
}

// Every field of the status bar under the text carries its caption before its value.
TEST_F(EditorMemo, StatusBarNamesEachValue) {
  openOnMemo();
  ASSERT_NE(memo(), nullptr);
  typeMemo("Two words");
  const RichEditObject* o = memo();
  const std::string sFont = o->lpVtbl->GetFontName(memo()) + "(" + std::to_string(o->lpVtbl->GetFontSize(memo())) + ")";
  const struct {
    int nField;
    std::string sText;
  } aCase[] = {
      {0, " Line: 1"}, {1, " Col: 10"}, {2, " Count: 2"}, {3, " Font: " + sFont}, {4, " Zoom: 100%"},
  };
  for (const auto& c : aCase) EXPECT_EQ(guiGetStatusBarText(gWQE.sbMemo, c.nField), c.sText) << c.nField;
}

// A paragraph typed past the width of the box wraps: the caret at its end is
// on the last line shown, and its column counts from that line's start.
TEST_F(EditorMemo, TheStatusBarCountsTheLinesAWrappedParagraphShows) {
  openOnMemo();
  ASSERT_NE(memo(), nullptr);
  std::string sText;
  for (int i = 0; i < 40; i++) sText += "house lights ";
  typeMemo(sText + "end");
  const std::string sLine = guiGetStatusBarText(gWQE.sbMemo, 0);
  EXPECT_NE(sLine, " Line: 1") << "the caret is on the paragraph's last line";
  const RichEditObject* o = memo();
  const int nLines = o->lpVtbl->GetLineCount(memo());
  ASSERT_GE(nLines, 3) << "the paragraph wraps";
  EXPECT_EQ(sLine, " Line: " + std::to_string(nLines));
  const std::string sCol = guiGetStatusBarText(gWQE.sbMemo, 1);
  ASSERT_EQ(sCol.rfind(" Col: ", 0), 0u) << sCol;
  EXPECT_LT(std::atoi(sCol.c_str() + 6), static_cast<int>(sText.size()) / 2) << sCol;
}

TEST_F(EditorMemo, BoldColourAndFontFromTheToolBarSurviveSaveAndReload) {
  openOnMemo();
  typeMemo("Places please");
  memo()->lpVtbl->SelectAll(memo());
  clickTool(262);  // Bold
  guiQueueRequesterAnswer("#FF0000");
  clickTool(254);  // Text Color
  EXPECT_EQ(aSub[j].nMemoTextColor, 0x0000FF) << "red as 0xBBGGRR";
  const std::string sFace = jixtest::testFontFamily();
  guiQueueRequesterAnswer(sFace + ",20,1,#0000FF");  // bold, blue
  clickTool(255);  // Font
  EXPECT_TRUE(guiGetToolBarButtonState(gWQE.tbMemo, 262)) << "Bold follows the chosen style";
  guiQueueRequesterAnswer("#C0C0FF");
  clickTool(252);  // page colour
  EXPECT_EQ(aSub[j].nMemoPageColor, 0xFFC0C0);
  guiQueueRequesterAnswer("");  // cancelled: nothing changes
  clickTool(253);
  EXPECT_EQ(aSub[j].nMemoTextBackColor, -1);
  takeBoxes();

  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const tySub& s = aSub[aCue[1].nFirstSubIndex];
  ASSERT_TRUE(s.bSubTypeE);
  EXPECT_EQ(s.nMemoPageColor, 0xFFC0C0);
  // The reloaded RTF read back into a text box: the formats are as chosen.
  RichEditObject* o = RichEdit_New(0, 0, 300, 100);
  ASSERT_NE(o, nullptr);
  o->lpVtbl->SetRTF(o, s.sMemoRTFText);
  ASSERT_EQ(o->sLoadError, "") << s.sMemoRTFText;
  EXPECT_EQ(o->lpVtbl->GetText(o), "Places please");
  o->lpVtbl->SetSelection(o, 0, 2, 0, 5);  // "lac": lines count from 0
  ASSERT_EQ(o->lpVtbl->GetSelText(o), "lac");
  EXPECT_EQ(o->lpVtbl->GetFontStyle(o) & 0x100, 0x100) << "bold";
  EXPECT_EQ(o->lpVtbl->GetFontName(o), sFace);
  EXPECT_EQ(o->lpVtbl->GetFontSize(o), 20);
  EXPECT_EQ(o->lpVtbl->GetTextColor(o), 0xFF0000) << "the font's blue";
  o->lpVtbl->Free(o);
}

// A colour chosen from the tool bar has no undo item, yet it is an edit to
// be saved: Save comes on, the title tells of unsaved changes, and the Save
// writes the colour. An Undo of a later edit back to the saved state leaves
// the colour still to be saved, and leaving the production asks about it.
TEST_F(EditorMemo, AColourChosenLeavesTheProductionToBeSavedWithoutAnUndoItem) {
  openOnMemo();
  typeMemo("Places please");
  pressEditorButton(kBtnSave);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_FALSE(grWET.bSaveBtnEnabled) << "nothing to save just after saving";
  const struct {
    int nTool;
    const char* sAnswer;
    int tySub::*pField;
    int nStored;  // 0xBBGGRR
    const char* sTag;
  } kColours[] = {
      {252, "#C0C0FF", &tySub::nMemoPageColor, 0xFFC0C0, "MemoPageColor"},
      {253, "#00FF00", &tySub::nMemoTextBackColor, 0x00FF00, "MemoTextBackColor"},
      {254, "#FF0000", &tySub::nMemoTextColor, 0x0000FF, "MemoTextColor"},
  };
  for (const auto& c : kColours) {
    const int nGroups = grUndo.nUndoGroupPtr;
    guiQueueRequesterAnswer(c.sAnswer);
    clickTool(c.nTool);
    ASSERT_EQ(aSub[j].*c.pField, c.nStored) << c.sTag;
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << c.sTag << ": no undo item";
    EXPECT_TRUE(grWET.bSaveBtnEnabled) << c.sTag;
    EXPECT_EQ(gnUnsavedChanges, 1) << c.sTag;
    takeBoxes();
    pressEditorButton(kBtnSave);
    EXPECT_EQ(takeBoxes(), "") << c.sTag;
    EXPECT_FALSE(grWET.bSaveBtnEnabled) << c.sTag << " saved";
    const std::string sTag = std::string("<") + c.sTag + ">" + std::to_string(c.nStored) + "</" + c.sTag + ">";
    EXPECT_NE(jixtest::readFile(sShowFile_).find(sTag), std::string::npos) << sTag;
  }

  guiQueueRequesterAnswer("#FFFFFF");
  clickTool(252);
  ASSERT_EQ(aSub[j].nMemoPageColor, 0xFFFFFF);
  typeMemo(" now");
  undo();
  ASSERT_EQ(memo()->lpVtbl->GetText(memo()), "Places please") << "the typing undone to the saved text";
  EXPECT_EQ(aSub[j].nMemoPageColor, 0xFFFFFF) << "the colour is no undo item";
  EXPECT_TRUE(grWET.bSaveBtnEnabled) << "the new colour is not saved yet";
  EXPECT_EQ(gnUnsavedChanges, 1);
  // Leaving the production asks the save question for the colour alone.
  const int nCues = gnLastCue;
  EXPECT_TRUE(leavingAsksToSave());
  EXPECT_EQ(gnLastCue, nCues) << "the production is kept";
  EXPECT_EQ(aSub[j].nMemoPageColor, 0xFFFFFF);
}

// An Undo or Redo of the memo's text leaves a colour chosen after the text
// was typed: the colour has no undo item, so nothing brings it back once an
// undo took it away.
TEST_F(EditorMemo, UndoAndRedoOfTheTextKeepTheColoursChosenSince) {
  openOnMemo();
  typeMemo("Places please");
  guiQueueRequesterAnswer("#FFFFFF");
  clickTool(252);
  guiQueueRequesterAnswer("#FF0000");
  clickTool(254);
  takeBoxes();
  ASSERT_EQ(aSub[j].nMemoPageColor, 0xFFFFFF);
  ASSERT_EQ(aSub[j].nMemoTextColor, 0x0000FF);
  undo();
  ASSERT_EQ(memo()->lpVtbl->GetText(memo()), "") << "the typing undone";
  EXPECT_EQ(aSub[j].nMemoPageColor, 0xFFFFFF) << "undone";
  EXPECT_EQ(aSub[j].nMemoTextColor, 0x0000FF) << "undone";
  redo();
  ASSERT_EQ(memo()->lpVtbl->GetText(memo()), "Places please") << "the typing redone";
  EXPECT_EQ(aSub[j].nMemoPageColor, 0xFFFFFF) << "redone";
  EXPECT_EQ(aSub[j].nMemoTextColor, 0x0000FF) << "redone";
}

// A colour chosen for selected text is stored with the text also when the
// focus has left the memo since the text was selected (the tool bar serves
// it all the same), and the Save writes it.
TEST_F(EditorMemo, AColourChosenForSelectedTextWithTheFocusElsewhereIsStored) {
  const struct {
    int nTool;
    const char* sAnswer;
    const char* sColourEntry;
  } kCases[] = {
      {253, "#00FF00", "\\red0\\green255\\blue0"},
      {254, "#FF0000", "\\red255\\green0\\blue0"},
  };
  openOnMemo();
  typeMemo("Places please");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nTool);
    memo()->lpVtbl->SetSelection(memo(), 0, 1, 0, 7);
    guiSetActiveGadget(gWQE.txtDisplayTime);
    settleAfter(40);
    ASSERT_NE(guiGetActiveGadget(WET), gWQE.rchMemo);
    guiQueueRequesterAnswer(c.sAnswer);
    clickTool(c.nTool);
    takeBoxes();
    const std::string sShown = memo()->lpVtbl->GetRTF(memo());
    ASSERT_NE(sShown.find(c.sColourEntry), std::string::npos) << "the text box has it: " << sShown;
    EXPECT_EQ(aSub[j].sMemoRTFText, sShown) << "the memo stores what the box shows";
  }
  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  const std::string sFile = jixtest::readFile(sShowFile_);
  for (const auto& c : kCases) EXPECT_NE(sFile.find(c.sColourEntry), std::string::npos) << c.sColourEntry;
}

TEST_F(EditorMemo, DisplaySettingsAreStoredUnderUndoWithTheirRules) {
  openOnMemo();
  tySub& s = aSub[j];
  ASSERT_TRUE(s.bMemoContinuous);
  const struct {
    const char* sTyped;
    int nTime;
    bool bContinuous;
    const char* sBox;  // "" none
  } aCase[] = {
      {"5", 5000, false, ""},
      {"0", 0, false, ""},
      {"", -2, false, ""},
      {"1:2:3:4", -2, false, "Display Time"},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sTyped);
    takeBoxes();
    if (*c.sTyped) {
      typeInto(gWQE.txtDisplayTime, c.sTyped);
    } else {  // the text selected and deleted
      guiSetActiveGadget(gWQE.txtDisplayTime);
      settle();
      guiStringSelectAll(gWQE.txtDisplayTime);
      guiInjectKey(gWQE.txtDisplayTime, 0x2E, true);
      guiInjectKey(gWQE.txtDisplayTime, 0x2E, false);
      settle();
      guiSetActiveGadget(gWET.txtDummy);
      settleAfter(40);
    }
    const std::string sBoxes = takeBoxes();
    if (*c.sBox) {
      EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
      EXPECT_EQ(std::count(sBoxes.begin(), sBoxes.end(), '\n'), 1) << "one box";
      EXPECT_EQ(guiGetActiveGadget(WET), gWQE.txtDisplayTime) << "the focus back on the field";
      guiSetGadgetText(gWQE.txtDisplayTime, "");
      settle();
      guiSetActiveGadget(gWET.txtDummy);
      settleAfter(40);
    } else {
      EXPECT_EQ(sBoxes, "");
    }
    EXPECT_EQ(s.nMemoDisplayTime, c.nTime);
    EXPECT_EQ(s.bMemoContinuous, c.bContinuous);
    EXPECT_EQ(getOwnState(gWQE.chkContinuous) != 0, c.bContinuous);
  }
  typeInto(gWQE.txtDisplayTime, "12");
  clickCheck(gWQE.chkContinuous);
  EXPECT_TRUE(s.bMemoContinuous);
  EXPECT_EQ(s.nMemoDisplayTime, -2);
  EXPECT_EQ(guiGetGadgetText(gWQE.txtDisplayTime), "") << "continuous clears the time";
  undo();
  EXPECT_FALSE(aSub[j].bMemoContinuous);
  EXPECT_EQ(aSub[j].nMemoDisplayTime, 12000);
  EXPECT_EQ(guiGetGadgetText(gWQE.txtDisplayTime), "12.00");

  // The aspect ratio lays out the text box on its design width.
  ASSERT_EQ(guiGadgetWidth(gWQE.rchMemo), 561);
  const struct {
    int nData, nHeight;
  } aRatio[] = {{4, 238}, {2, 420}, {3, 303}, {1, 315}};
  for (const auto& r : aRatio) {
    pick(gWQE.cboAspectRatio, r.nData);
    EXPECT_EQ(aSub[j].nMemoAspectRatio, r.nData);
    EXPECT_EQ(guiGadgetHeight(gWQE.rchMemo), r.nHeight) << r.nData;
    EXPECT_EQ(guiGadgetY(gWQE.sbMemo), guiGadgetY(gWQE.rchMemo) + r.nHeight) << "the status bar below the text";
    EXPECT_EQ(guiGadgetY(gWQE.sbMemo) + guiGadgetHeight(gWQE.sbMemo), guiGadgetHeight(gWQE.cntRichEdit));
    EXPECT_EQ(guiGadgetY(gWQE.cntMemoControls), guiGadgetY(gWQE.cntRichEdit) + guiGadgetHeight(gWQE.cntRichEdit) + 8);
  }
  pick(gWQE.cboAspectRatio, 4);
  undo();
  EXPECT_EQ(aSub[j].nMemoAspectRatio, 1);
  EXPECT_EQ(guiGadgetHeight(gWQE.rchMemo), 315);
  clickCheck(gWQE.chkResizeFont);
  EXPECT_FALSE(aSub[j].bMemoResizeFont);

  // A target display that is not offered shows the first entry and stays.
  aSub[j].nMemoScreen = 12;
  displaySub(j, 0, 0);
  settle();
  EXPECT_EQ(guiGetGadgetState(gWQE.cboMemoScreen), 0);
  EXPECT_EQ(aSub[j].nMemoScreen, 12);
}

// A memo shown neither for a time nor until stopped holds the editor on its
// cue, and the box names both fields by the words the panel shows them with.
TEST_F(EditorMemo, AMemoWithoutATimeOrContinuousIsRefusedNamingBothFields) {
  openOnMemo();
  aSub[j].bMemoContinuous = false;
  aSub[j].nMemoDisplayTime = -2;
  takeBoxes();
  clickNode(aCue[q2].nNodeKey);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDisplay Time must be entered, or Continuous must be selected\n");
  EXPECT_EQ(nEditCuePtr, q1);
}

TEST_F(EditorMemo, PreviewShowsTheMemoWhereTheShowWillUntilCancelledOrLeft) {
  gaScreens.assign(3, tyScreen{});
  gaScreens[1] = {1, 1, 0, 0, 1280, 720};
  gaScreens[2] = {2, 1, 1280, 0, 640, 360};
  gnScreenCount = 2;
  openOnMemo();
  typeMemo("Stand by");
  aSub[j].nMemoPageColor = 0xFFFFFF;

  // The pop-up window: the button greys out until the window closes.
  clickCheck(gWQE.cmdPreview);
  EXPECT_TRUE(guiIsWindow(WE2) && !guiWindowHidden(WE2));
  EXPECT_FALSE(getEnabled(gWQE.cmdPreview));
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Preview");
  WEN_Form_Unload(WE2);
  settle();
  EXPECT_TRUE(getEnabled(gWQE.cmdPreview));

  // Output screen 2: "Cancel Preview" takes it away again.
  pick(gWQE.cboMemoScreen, 2);
  ASSERT_EQ(aSub[j].nMemoScreen, 2);
  const auto onScreen2 = [this] { return memoScreenShowsSub(2, j) && getVisible(aVideo[0].rtfMemoGadget); };
  clickCheck(gWQE.cmdPreview);
  EXPECT_TRUE(onScreen2());
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Cancel Preview");
  const int nWindow = grVidPicTarget[2].nScreenWindowNo;
  ASSERT_GT(nWindow, 0);
  EXPECT_TRUE(guiSaveWindowPNG(nWindow, jixtest::artefactDir() + "/editor-memo-preview-screen2.png"));
  clickCheck(gWQE.cmdPreview);
  EXPECT_FALSE(onScreen2());
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Preview");

  // The target changed while the preview shows: Cancel still takes the memo
  // off the screen it is on, and opens nothing on the new target.
  clickCheck(gWQE.cmdPreview);
  ASSERT_TRUE(onScreen2());
  pick(gWQE.cboMemoScreen, 1);
  ASSERT_EQ(aSub[j].nMemoScreen, 1);
  clickCheck(gWQE.cmdPreview);
  EXPECT_FALSE(onScreen2());
  EXPECT_FALSE(guiIsWindow(WE2) && !guiWindowHidden(WE2));
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Preview");
  pick(gWQE.cboMemoScreen, 2);

  // A preview is hidden before the editor moves to another node.
  clickCheck(gWQE.cmdPreview);
  ASSERT_TRUE(onScreen2());
  clickNode(aCue[q2].nNodeKey);
  EXPECT_FALSE(onScreen2());
  EXPECT_EQ(rWQE.nPreviewScreen, 0);
}

// The cue panel's slider and rewind button move a running memo's time: never
// past its display time, and a paused memo rewound to its start is ready
// again with the next Go on its cue.
TEST_F(EditorMemo, ARunningMemoIsRepositionedWithinItsDisplayTime) {
  int aSubs[3] = {};
  for (int i = 0; i < 3; i++) {
    aSubs[i] = addSub(addCue("Q" + std::to_string(i + 1)), "E");
    tySub& s = aSub[aSubs[i]];
    s.sMemoRTFText = "{\\rtf1 Line}";
    s.bMemoContinuous = i == 2;
    s.nMemoDisplayTime = i == 2 ? -2 : 2000;
  }
  openShow();
  go();
  run(300);
  WQE_reposMemo(aSubs[0], 5000);
  EXPECT_EQ(aSub[aSubs[0]].nSubPosition, 2000) << "held at its display time";
  EXPECT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 100)) << "and so at its end";

  ASSERT_EQ(gnCueToGo, 2);
  run(400);  // past the guard against a double Go
  go();
  run(500);
  pauseCue(2, false);
  run(100);
  ASSERT_EQ(aSub[aSubs[1]].nSubState, JIX_CUE_STATE_PAUSED);
  WQE_reposMemo(aSubs[1], -300);
  EXPECT_EQ(aSub[aSubs[1]].nSubPosition, 0);
  EXPECT_EQ(aSub[aSubs[1]].nSubState, JIX_CUE_STATE_READY);
  mainThreadTurn();
  EXPECT_EQ(gnCueToGo, 2) << "the next Go plays the rewound memo";

  tySub& c = aSub[aSubs[2]];
  c.nSubPosition = 7;
  WQE_reposMemo(aSubs[2], 1000);
  EXPECT_EQ(c.nSubPosition, 7) << "a continuous memo keeps its time";
}

// A paused memo rewound by its cue panel's button is ready again, not marked
// as started, and its next Go shows it for its whole display time.
TEST_F(EditorMemo, APausedMemoRewoundOnItsPanelIsReadyAndPlaysItsWholeTimeAgain) {
  ASSERT_NO_FATAL_FAILURE(pauseMemoOnPanel(1500, 600));
  Pnl_btnRewind_Click(0);
  EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_READY);
  EXPECT_FALSE(aSub[j].bTimeSubStartedSet) << "a ready memo has not started";
  mainThreadTurn();
  EXPECT_EQ(gnCueToGo, q1);
  run(400);  // past the guard against a double Go
  go();
  run(1000);
  EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_PLAYING) << "shown again from its start";
  EXPECT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 1500));
}

// A paused memo moved on the cue panel's slider shows the time it was moved
// to while it stays paused, and after the resume runs only what is left.
TEST_F(EditorMemo, APausedMemoMovedOnItsPanelShowsAndKeepsTheNewTime) {
  ASSERT_NO_FATAL_FAILURE(pauseMemoOnPanel(3000, 400));
  const int sld = gaPnlVars[0].sldProgress;
  ASSERT_LT(Sld_GetValue(sld), 1000);
  Sld_SetValue(sld, 2500, 1);
  sldPnlProgress_Common(0, JIX_SLD_EVENT_MOUSE_UP);
  mainThreadTurn();
  run(300);
  EXPECT_NEAR(aSub[j].nSubTimePlayed, 2500, 40) << "the time played is where it was moved";
  EXPECT_NEAR(Sld_GetValue(sld), 2500, 40) << "the panel shows the memo where it was moved";
  EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_PAUSED);
  resumeCue(q1);
  run(250);
  EXPECT_NEAR(aSub[j].nSubTimePlayed, 2750, 120) << "it runs on from the new time";
  EXPECT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 600)) << "and ends when what was left has run";
}

}  // namespace

namespace {

// The pixels of the editor window's picture near the colour (BGR).
int editorPixelsNear(const std::string& sName, int bgr) {
  const std::string path = jixtest::artefactDir() + "/" + sName;
  EXPECT_TRUE(guiSaveWindowPNG(WET, path)) << path;
  return jixtest::picturePixelsNear(path, bgr);
}

}  // namespace

// Text naming no colour of its own is shown in the memo's text colour, as
// the show will show it, and the memo's stored text is not given that colour:
// it reads as it did after being shown, and after an edit holds the edit only.
TEST_F(EditorMemo, TextWithoutItsOwnColourShowsInTheMemosTextColourWithoutStoringIt) {
  constexpr int kOrange = 0x2080E0;
  openOnWordsInColour(kOrange);
  const std::string sStored = aSub[j].sMemoRTFText;
  EXPECT_GT(editorPixelsNear("editor-memo-text-colour.png", kOrange), 20) << "the text in the memo's colour";
  EXPECT_EQ(aSub[j].sMemoRTFText, sStored) << "shown, not changed";
  typeMemo("Go ");
  EXPECT_NE(aSub[j].sMemoRTFText.find("Go "), std::string::npos) << aSub[j].sMemoRTFText;
  EXPECT_EQ(aSub[j].sMemoRTFText.find("\\red224\\green128\\blue32"), std::string::npos)
      << "no colour written for it: " << aSub[j].sMemoRTFText;
  EXPECT_GT(editorPixelsNear("editor-memo-text-colour-typed.png", kOrange), 20);

  // A new text colour chosen is the one such text shows in from then on.
  constexpr int kGreen = 0x60C030;
  guiQueueRequesterAnswer("#30C060");
  clickTool(254);  // Text Color
  ASSERT_EQ(aSub[j].nMemoTextColor, kGreen);
  EXPECT_GT(editorPixelsNear("editor-memo-text-colour-chosen.png", kGreen), 20);
  EXPECT_EQ(editorPixelsNear("editor-memo-text-colour-chosen.png", kOrange), 0) << "none left in the old colour";
}

// Text naming no background of its own is shown on the memo's text
// background colour, as the show's windows show it, without that colour being
// written into the stored text; a background chosen for a few words is
// theirs, and the rest follows the memo's new colour.
TEST_F(EditorMemo, TextWithoutItsOwnBackgroundShowsOnTheMemosTextBackgroundAsTheShowDoes) {
  constexpr int kPink = 0xA040F0, kBlue = 0xE08020;
  q1 = addCue("Q1");
  j = addSub(q1, "E");
  aSub[j].sMemoRTFText = "{\\rtf1 WWWW MMMM WWWW MMMM\\par}";
  aSub[j].nMemoPageColor = 0xFFFFFF;
  aSub[j].nMemoTextBackColor = kPink;
  q2 = cueOf("Q2", 400);
  openEditorOnCue(q1);
  const std::string sStored = aSub[j].sMemoRTFText;
  EXPECT_GT(editorPixelsNear("editor-memo-text-back.png", kPink), 200) << "the text on the memo's background";
  EXPECT_EQ(aSub[j].sMemoRTFText, sStored) << "shown, not changed";
  EXPECT_EQ(memo()->lpVtbl->GetRTF(memo()).find("\\red240"), std::string::npos) << "nor written";

  memo()->lpVtbl->SetSelection(memo(), 0, 1, 0, 5);
  guiQueueRequesterAnswer("#2080E0");
  clickTool(253);  // Text Background Color
  takeBoxes();
  ASSERT_EQ(aSub[j].nMemoTextBackColor, kBlue);
  EXPECT_GT(editorPixelsNear("editor-memo-text-back-chosen.png", kBlue), 200);
  EXPECT_EQ(editorPixelsNear("editor-memo-text-back-chosen.png", kPink), 0) << "none left on the old colour";
  const std::string sRtf = aSub[j].sMemoRTFText;
  EXPECT_NE(sRtf.find("\\red32\\green128\\blue224"), std::string::npos) << "the chosen words keep it: " << sRtf;
  EXPECT_EQ(sRtf.find("\\highlight", sRtf.find("\\highlight") + 1), std::string::npos)
      << "the rest names none: " << sRtf;

  // The show's window shows the stored memo on the same colours.
  memo()->lpVtbl->SetSelection(memo(), 0, 1, 0, 1);
  WEN_Form_Show(WE1, j);
  settleAfter(40);
  const std::string path = jixtest::artefactDir() + "/editor-memo-text-back-show.png";
  ASSERT_TRUE(guiSaveWindowPNG(WE1, path)) << path;
  EXPECT_GT(jixtest::picturePixelsNear(path, kBlue), 200);
  EXPECT_EQ(jixtest::picturePixelsNear(path, kPink), 0);
  WEN_Form_Unload(WE1);
}

// The font dialog opens on the colour the selected text shows in: text
// without a colour of its own shows the memo's text colour, and the dialog
// left at that colour gives the text none of its own, so it still follows
// the memo's text colour chosen later.
TEST_F(EditorMemo, TheFontDialogLeavesTextWithoutItsOwnColourFollowingTheMemosColour) {
  constexpr int kOrange = 0x2080E0;
  openOnWordsInColour(kOrange);
  takeBoxes();
  memo()->lpVtbl->SelectAll(memo());
  const std::string sFace = jixtest::testFontFamily();
  guiQueueRequesterAnswer(sFace + ",14,0,#E08020");  // the size changed, the colour left as shown
  clickTool(255);  // Font
  const std::string sAsked = takeBoxes();
  EXPECT_NE(sAsked.find(",#E08020"), std::string::npos) << "opened on the memo's colour: " << sAsked;
  memo()->lpVtbl->SelectAll(memo());
  EXPECT_EQ(memo()->lpVtbl->GetFontSize(memo()), 14) << "the size chosen is applied";
  EXPECT_EQ(aSub[j].sMemoRTFText.find("\\red224\\green128\\blue32"), std::string::npos)
      << "no colour of its own written: " << aSub[j].sMemoRTFText;
  EXPECT_EQ(aSub[j].sMemoRTFText.find("\\red0\\green0\\blue0"), std::string::npos)
      << "nor black: " << aSub[j].sMemoRTFText;

  constexpr int kGreen = 0x60C030;
  guiQueueRequesterAnswer("#30C060");
  clickTool(254);  // Text Color
  ASSERT_EQ(aSub[j].nMemoTextColor, kGreen);
  memo()->lpVtbl->Deselect(memo());
  settleAfter(40);
  EXPECT_GT(editorPixelsNear("editor-memo-font-dialog-colour.png", kGreen), 20);
  EXPECT_EQ(editorPixelsNear("editor-memo-font-dialog-colour.png", kOrange), 0) << "none left in the old colour";
}

// The font dialog offers whole points only: text of 10.5 points opens it on
// 10, and OK with the size left there keeps the text's own size (here with
// Bold chosen); a size the operator picks is applied.
TEST_F(EditorMemo, TheFontDialogLeftAtItsSizeKeepsAHalfPointSize) {
  openOnText("{\\rtf1 \\fs21 Half point words\\par}");
  memo()->lpVtbl->SelectAll(memo());
  ASSERT_DOUBLE_EQ(guiRichGetFontSize(gWQE.rchMemo), 10.5);
  const std::string sFace = memo()->lpVtbl->GetFontName(memo());
  takeBoxes();
  guiQueueRequesterAnswer(sFace + ",10," + std::to_string(GUI_FONT_BOLD) + ",#000000");
  clickTool(255);  // Font
  const std::string sAsked = takeBoxes();
  EXPECT_NE(sAsked.find(",10,0,#000000"), std::string::npos) << "opened on whole points: " << sAsked;
  memo()->lpVtbl->SelectAll(memo());
  EXPECT_DOUBLE_EQ(guiRichGetFontSize(gWQE.rchMemo), 10.5) << aSub[j].sMemoRTFText;
  EXPECT_TRUE(memo()->lpVtbl->GetFontStyle(memo()) & 0x100) << "Bold, as chosen";

  guiQueueRequesterAnswer(sFace + ",12,0,#000000");
  clickTool(255);
  memo()->lpVtbl->SelectAll(memo());
  EXPECT_DOUBLE_EQ(guiRichGetFontSize(gWQE.rchMemo), 12.0) << "a size picked is applied";
}

// The status bar gives a half-point size as it is, not cut to whole points.
TEST_F(EditorMemo, TheStatusBarShowsAHalfPointSize) {
  openOnText("{\\rtf1 \\fs21 Half point words\\par}");
  memo()->lpVtbl->SelectAll(memo());
  ASSERT_DOUBLE_EQ(guiRichGetFontSize(gWQE.rchMemo), 10.5);
  WQE_setStatusbarText();
  const std::string sField = guiGetStatusBarText(gWQE.sbMemo, 3);
  EXPECT_EQ(sField, " Font: " + memo()->lpVtbl->GetFontName(memo()) + "(10.5)");
  memo()->lpVtbl->SetFontSize(memo(), 12);
  WQE_setStatusbarText();
  EXPECT_EQ(guiGetStatusBarText(gWQE.sbMemo, 3), " Font: " + memo()->lpVtbl->GetFontName(memo()) + "(12)");
}

// The dialog shows the face of the selection's first character: OK with the
// face left there (Italic chosen) keeps a second face in the selection.
TEST_F(EditorMemo, TheFontDialogLeftAtItsFaceKeepsEveryFaceOfTheSelection) {
  openOnText("{\\rtf1{\\fonttbl{\\f0 Alpha Face;}{\\f1 Beta Face;}}\\f0 One \\f1 Two\\par}");
  memo()->lpVtbl->SelectAll(memo());
  ASSERT_EQ(memo()->lpVtbl->GetFontName(memo()), "Alpha Face");
  const int nPoints = memo()->lpVtbl->GetFontSize(memo());
  guiQueueRequesterAnswer("Alpha Face," + std::to_string(nPoints) + "," + std::to_string(GUI_FONT_ITALIC) + ",#000000");
  clickTool(255);  // Font
  const std::string& sStored = aSub[j].sMemoRTFText;
  EXPECT_NE(sStored.find("\\i"), std::string::npos) << "Italic, as chosen: " << sStored;
  memo()->lpVtbl->SetSelection(memo(), 0, 5, 0, 8);
  ASSERT_EQ(memo()->lpVtbl->GetSelText(memo()), "Two");
  EXPECT_EQ(memo()->lpVtbl->GetFontName(memo()), "Beta Face") << sStored;
  memo()->lpVtbl->SetSelection(memo(), 0, 1, 0, 4);
  EXPECT_EQ(memo()->lpVtbl->GetFontName(memo()), "Alpha Face") << sStored;
}

// A size picked in the dialog opened on a bold red word followed by a plain
// blue one: both take the size, and the second stays plain and blue.
TEST_F(EditorMemo, TheFontDialogLeftAtItsStyleAndColourKeepsThoseOfTheWholeSelection) {
  openOnText("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}{\\b\\cf1 One} \\cf2 Two\\par}");
  RichEditObject* o = memo();
  o->lpVtbl->SetSelection(o, 0, 5, 0, 8);
  ASSERT_EQ(o->lpVtbl->GetSelText(o), "Two");
  const int nBlue = o->lpVtbl->GetTextColor(o);
  ASSERT_EQ(o->lpVtbl->GetFontStyle(o) & 0x100, 0);
  o->lpVtbl->SelectAll(o);
  ASSERT_NE(o->lpVtbl->GetFontStyle(o) & 0x100, 0) << "the first word is bold";
  const std::string sFace = o->lpVtbl->GetFontName(o);
  const int nPoints = o->lpVtbl->GetFontSize(o) + 4;
  guiQueueRequesterAnswer(sFace + "," + std::to_string(nPoints) + "," + std::to_string(GUI_FONT_BOLD) + ",#FF0000");
  clickTool(255);  // Font
  o->lpVtbl->SetSelection(o, 0, 5, 0, 8);
  EXPECT_EQ(o->lpVtbl->GetFontSize(o), nPoints) << "the size picked";
  EXPECT_EQ(o->lpVtbl->GetFontStyle(o) & 0x100, 0) << aSub[j].sMemoRTFText;
  EXPECT_EQ(o->lpVtbl->GetTextColor(o), nBlue) << aSub[j].sMemoRTFText;
  o->lpVtbl->SetSelection(o, 0, 1, 0, 4);
  EXPECT_EQ(o->lpVtbl->GetFontSize(o), nPoints);
  EXPECT_NE(o->lpVtbl->GetFontStyle(o) & 0x100, 0);
}

namespace {

// The operator's screen and output screen 2 beside it.
void useOutputScreenTwo() {
  gaScreens.assign(3, tyScreen{});
  gaScreens[1] = {1, 1, 0, 0, 1280, 720};
  gaScreens[2] = {2, 1, 1280, 0, 640, 360};
  gnScreenCount = 2;
}

class EditorMemoShow : public EditorMemo {
protected:
  // Two output screens; Q1 a memo the show plays on screen 2 until stopped,
  // Q2 a memo for screen 2 too.
  void SetUp() override {
    EditorMemo::SetUp();
    useOutputScreenTwo();
    q1 = addCue("Q1");
    m1 = addSub(q1, "E");
    q2 = addCue("Q2");
    m2 = addSub(q2, "E");
    for (int m : {m1, m2}) {
      aSub[m].nMemoScreen = 2;
      aSub[m].bMemoContinuous = true;
    }
    aSub[m1].sSubDescr = aCue[q1].sDescr = "Played by the show";
    aSub[m2].sSubDescr = aCue[q2].sDescr = "Previewed";
    aSub[m1].sMemoRTFText = "{\\rtf1 Played by the show\\par}";
    aSub[m2].sMemoRTFText = "{\\rtf1 Previewed\\par}";
  }
  bool screen2Shows(int m) const { return memoScreenShowsSub(2, m) && getVisible(aVideo[0].rtfMemoGadget); }
  std::string screen2Text() const { return guiRichText(aVideo[0].rtfMemoGadget); }
  int m1 = 0, m2 = 0;
};

}  // namespace

// A preview cancelled on an output screen takes away only itself: the memo
// the show plays there is shown again, and a preview of that very memo
// leaves it on the screen.
TEST_F(EditorMemoShow, ACancelledPreviewGivesTheScreenBackToTheMemoTheShowPlays) {
  openEditorOnCue(q2);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 500));
  settleAfter(40);
  ASSERT_TRUE(screen2Shows(m1));

  clickCheck(gWQE.cmdPreview);
  ASSERT_TRUE(screen2Shows(m2));
  EXPECT_NE(screen2Text().find("Previewed"), std::string::npos) << screen2Text();
  clickCheck(gWQE.cmdPreview);
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Preview");
  EXPECT_EQ(aSub[m1].nSubState, JIX_CUE_STATE_PLAYING) << "the show's memo plays on";
  EXPECT_TRUE(screen2Shows(m1)) << "the show's memo is on the screen again";
  EXPECT_NE(screen2Text().find("Played by the show"), std::string::npos) << screen2Text();
  EXPECT_FALSE(memoScreenShowsSub(2, m2)) << "the preview is no longer the screen's";

  // The preview of the memo the show plays, cancelled: it stays.
  clickNode(aCue[q1].nNodeKey);
  ASSERT_EQ(nEditSubPtr, m1);
  clickCheck(gWQE.cmdPreview);
  ASSERT_TRUE(screen2Shows(m1));
  clickCheck(gWQE.cmdPreview);
  EXPECT_EQ(aSub[m1].nSubState, JIX_CUE_STATE_PLAYING);
  EXPECT_TRUE(screen2Shows(m1)) << "the memo still playing is still shown";
}

// A paused memo rewound to its start on its panel is ready again: it is no
// longer shown, on an output screen or in the memo window, until its Go.
class EditorMemoRewind : public EditorMemoShow, public ::testing::WithParamInterface<int> {};

TEST_P(EditorMemoRewind, APausedMemoRewoundToItsStartIsTakenOffTheScreenUntilItsGo) {
  const int nScreen = GetParam();
  aSub[m1].nMemoScreen = nScreen;
  aSub[m1].bMemoContinuous = false;
  aSub[m1].nMemoDisplayTime = 3000;
  const auto shown = [&] { return nScreen == 2 ? screen2Shows(m1) : memoWindowShowsSub(m1); };
  openShow();
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 500));
  run(400);
  settle();
  ASSERT_TRUE(shown());
  pauseCue(q1, false);
  run(100);
  ASSERT_EQ(aSub[m1].nSubState, JIX_CUE_STATE_PAUSED);
  ASSERT_EQ(gaDispPanel[0].nSubPtr, m1);
  Sld_SetValue(gaPnlVars[0].sldProgress, 0, 1);
  sldPnlProgress_Common(0, JIX_SLD_EVENT_MOUSE_UP);
  mainThreadTurn();
  settle();
  ASSERT_EQ(aSub[m1].nSubState, JIX_CUE_STATE_READY);
  EXPECT_FALSE(shown()) << "a ready memo is not on show";
  EXPECT_EQ(gnCueToGo, q1);
  run(400);  // past the guard against a double Go
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 500));
  run(100);
  settle();
  EXPECT_TRUE(shown()) << "its Go shows it again";
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorMemoRewind, ::testing::Values(2, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == 1 ? std::string("InTheMemoWindow") : std::string("OnAnOutputScreen");
                         });

namespace {

// Q1 a 4 s video clip (the parameter true) or a still picture shown for 3 s
// that the show plays on screen 2; Q2 a memo for screen 2 too.
class EditorMemoOverAShowItem : public EditorMemo, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    EditorMemo::SetUp();
    useOutputScreenTwo();
    if (GetParam()) {
      const std::string sClip = folder_ + "clip.mp4";
      ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x2080C0:size=160x90:rate=25", "-t", "4",
                                        "-pix_fmt", "yuv420p", sClip}));
      q1 = addCue("Q1");
      const int jClip = addSub(q1, "A");
      aSub[jClip].nOutputScreen = 2;
      aSub[jClip].sSubDescr = aCue[q1].sDescr = "Clip";
      showtest::tyItemSpec it;
      it.sFile = sClip;
      k = addItem(jClip, it);
    } else {
      q1 = pictureCue("Q1");
      k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
    }
    q2 = addCue("Q2");
    m = addSub(q2, "E");
    aSub[m].nMemoScreen = 2;
    aSub[m].bMemoContinuous = true;
    aSub[m].sSubDescr = aCue[q2].sDescr = "Previewed";
    aSub[m].sMemoRTFText = "{\\rtf1 Previewed\\par}";
  }
  // The centre of the screen's canvas shows something other than black.
  bool canvasLit() const {
    tyVideoFrame f;
    if (!getVisible(aAud[k].nCanvasNo) || !guiCanvasShownFrame(aAud[k].nCanvasNo, f) || f.width <= 0) return false;
    const size_t p = (static_cast<size_t>(f.height / 2) * f.width + f.width / 2) * 4;
    return f.rgba[p] > 40 || f.rgba[p + 1] > 40 || f.rgba[p + 2] > 40;
  }
  // The canvas lit within that many seconds, the event loop turning.
  bool litWithin(double fSeconds) const {
    return showtest::waitFor([&] {
      settle();
      return canvasLit();
    }, fSeconds);
  }
  int k = 0, m = 0;
};

}  // namespace

// The editor's preview of a memo on a screen where the show plays a video
// or a picture is drawn over it: what the show plays goes on, and Cancel
// Preview shows it again.
TEST_P(EditorMemoOverAShowItem, ACancelledPreviewGivesTheScreenBackToIt) {
  openEditorOnCue(q2);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 1000)) << aCue[q1].nCueState;
  settleAfter(40);
  const tyVidPicTarget& rt = grVidPicTarget[2];
  ASSERT_EQ(rt.nPrimaryAudPtr, k);
  ASSERT_TRUE(litWithin(10)) << "the screen shows what the show plays";

  clickCheck(gWQE.cmdPreview);
  ASSERT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Cancel Preview");
  EXPECT_TRUE(getVisible(aVideo[0].rtfMemoGadget)) << "the preview is on the screen";
  EXPECT_NE(guiRichText(aVideo[0].rtfMemoGadget).find("Previewed"), std::string::npos);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING) << "it plays on under the preview";

  clickCheck(gWQE.cmdPreview);
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Preview");
  EXPECT_FALSE(getVisible(aVideo[0].rtfMemoGadget)) << "the preview is gone";
  EXPECT_FALSE(memoScreenShowsSub(2, m));
  settleAfter(100);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(rt.nPrimaryAudPtr, k) << "the screen is its again";
  EXPECT_TRUE(litWithin(10)) << "and shows it";
  EXPECT_EQ(takeBoxes(), "");
}

// A video or picture the show starts on the screen while the preview is
// there takes the screen: Cancel Preview takes the preview's text off it.
TEST_P(EditorMemoOverAShowItem, APreviewCancelledAfterTheShowTookItsScreenLeavesNoText) {
  openEditorOnCue(q2);
  clickCheck(gWQE.cmdPreview);
  ASSERT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Cancel Preview");
  ASSERT_TRUE(getVisible(aVideo[0].rtfMemoGadget));
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 1000)) << aCue[q1].nCueState;
  settleAfter(40);
  ASSERT_EQ(grVidPicTarget[2].nPrimaryAudPtr, k);
  clickCheck(gWQE.cmdPreview);
  EXPECT_EQ(guiGetGadgetText(gWQE.cmdPreview), "Preview");
  EXPECT_FALSE(getVisible(aVideo[0].rtfMemoGadget)) << "the preview's text is gone";
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_TRUE(litWithin(10)) << "the screen shows what the show plays";
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorMemoOverAShowItem, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "AVideo" : "APicture"; });

namespace {

// The cue list's length column follows the memo's display time as it is
// typed, made continuous and undone.
TEST_F(EditorMemo, TheCueListLengthFollowsTheDisplayTime) {
  openOnMemo();
  const auto length = [&] { return cueListCell(q1, JIX_GRDCUES_COL_DU); };
  ASSERT_EQ(length(), "") << "a continuous memo has no length";
  typeInto(gWQE.txtDisplayTime, "5");
  EXPECT_EQ(length(), timeToStringBWZ(5000, 5000));
  clickCheck(gWQE.chkContinuous);
  EXPECT_EQ(length(), "");
  undo();
  EXPECT_EQ(length(), timeToStringBWZ(5000, 5000));
}

}  // namespace

namespace {

// The main window's panel of a memo shown in the editor follows its display
// time at once: the progress slider runs to the new time, and goes when the
// memo becomes continuous, without waiting for the editor to leave the memo.
TEST_F(EditorMemo, ItsCuePanelFollowsTheDisplayTimeAtOnce) {
  q1 = addCue("Q1");
  j = addSub(q1, "E");
  aSub[j].sSubDescr = aCue[q1].sDescr = "Memo";
  aSub[j].sMemoRTFText = "{\\rtf1 Line}";
  aSub[j].bMemoContinuous = false;
  aSub[j].nMemoDisplayTime = 3000;
  q2 = cueOf("Q2", 400);
  openEditorOnCue(q1);
  ASSERT_EQ(gaDispPanel[0].nSubPtr, j);
  const int sld = gaPnlVars[0].sldProgress;
  ASSERT_TRUE(getVisible(Sld_GetCanvas(sld)));
  ASSERT_EQ(Sld_GetMax(sld), 3000);
  typeInto(gWQE.txtDisplayTime, "5");
  ASSERT_EQ(aSub[j].nMemoDisplayTime, 5000);
  settleAfter(40);
  EXPECT_EQ(Sld_GetMax(sld), 5000) << "the slider runs to the new time";
  clickCheck(gWQE.chkContinuous);
  ASSERT_TRUE(aSub[j].bMemoContinuous);
  settleAfter(40);
  EXPECT_FALSE(getVisible(Sld_GetCanvas(sld))) << "a continuous memo has no progress to show";
  // Undone, and the display time's change undone after it, the panel
  // follows each as it followed the change.
  undo();
  ASSERT_FALSE(aSub[j].bMemoContinuous);
  settleAfter(40);
  EXPECT_TRUE(getVisible(Sld_GetCanvas(sld))) << "its progress is shown again";
  EXPECT_EQ(Sld_GetMax(sld), 5000);
  undo();
  ASSERT_EQ(aSub[j].nMemoDisplayTime, 3000);
  settleAfter(40);
  EXPECT_EQ(Sld_GetMax(sld), 3000) << "the slider runs to the time put back";
}

}  // namespace

// Continuous ticked and unticked again, or a display time typed over
// Continuous and cleared again, is one step on the undo list that leaves the
// other setting changed: Undo brings back the time the tick cleared, or the
// Continuous the time cleared, and the edit before it stays.
TEST_F(EditorMemo, ASettingPutBackUnderOneStepStillUndoesTheOtherItCleared) {
  openOnMemo();
  tySub& s = aSub[j];
  ASSERT_TRUE(s.bMemoContinuous);
  typeInto(gWQE.txtDisplayTime, "12");
  ASSERT_EQ(s.nMemoDisplayTime, 12000);
  ASSERT_FALSE(s.bMemoContinuous);
  const int nGroups = grUndo.nUndoGroupPtr;
  clickCheck(gWQE.chkContinuous);
  clickCheck(gWQE.chkContinuous);
  ASSERT_FALSE(aSub[j].bMemoContinuous);
  ASSERT_EQ(aSub[j].nMemoDisplayTime, -2) << "the tick cleared the time";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  undo();
  EXPECT_EQ(aSub[j].nMemoDisplayTime, 12000);
  EXPECT_FALSE(aSub[j].bMemoContinuous) << "the typed time stays";
  EXPECT_EQ(guiGetGadgetText(gWQE.txtDisplayTime), "12.00");

  clickCheck(gWQE.chkContinuous);
  ASSERT_TRUE(aSub[j].bMemoContinuous);
  const int nGroupsOn = grUndo.nUndoGroupPtr;
  typeInto(gWQE.txtDisplayTime, "5");
  ASSERT_FALSE(aSub[j].bMemoContinuous);
  clearField(gWQE.txtDisplayTime);
  ASSERT_EQ(aSub[j].nMemoDisplayTime, -2);
  ASSERT_FALSE(aSub[j].bMemoContinuous) << "the time typed cleared Continuous";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroupsOn + 1);
  undo();
  EXPECT_TRUE(aSub[j].bMemoContinuous);
  EXPECT_EQ(getOwnState(gWQE.chkContinuous), 1);
  takeBoxes();
}
