// The playlist sub-cue's panel on a running production: its files shown as
// rows in item order with the empty row last and the first file
// highlighted, files dropped at a row going in there in drop order under one
// undo, a refused kind of file stopping the whole drop, and the side buttons
// moving and removing files with the item chain, numbers and total
// following the rows.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorPlaylistShow.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "dialogs/fmFileRename.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "mainwin/CueGrid.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "prodfile/CueFileHandler.h"
#include "ui/InterfaceUtils.h"
#include "windows/MainWindowBuilder.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

class EditorPlaylist : public PlaylistShow {
 protected:
  std::string dir() const { return std::filesystem::path(pcmWavPathOf("alpha.wav")).parent_path().string(); }
  std::string pcmWavPathOf(const std::string& sName) const {
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      if (getFileNamePart(aAud[k].sFileName) == sName) return aAud[k].sFileName;
    return "";
  }
  // The rows' files by name; "" for a row without a file.
  static std::vector<std::string> rowNames() {
    std::vector<std::string> a;
    for (const tyWQPFile& r : gaWQPFile) a.push_back(r.nAudPtr >= 0 ? getFileNamePart(aAud[r.nAudPtr].sFileName) : "");
    return a;
  }
  // What the rows' number and file columns show.
  static std::vector<std::string> rowTexts() {
    std::vector<std::string> a;
    for (const tyWQPFile& r : gaWQPFile) a.push_back(guiGetGadgetText(r.txtTrkNo) + "|" + guiGetGadgetText(r.txtFileNameP));
    return a;
  }
  // The sub-cue's item chain with each item's number.
  std::vector<std::string> chain() const {
    std::vector<std::string> a;
    int kPrev = -1;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
      EXPECT_EQ(aAud[k].nPrevAudIndex, kPrev);
      a.push_back(std::to_string(aAud[k].nAudNo) + ":" + getFileNamePart(aAud[k].sFileName));
      kPrev = k;
    }
    return a;
  }
  void drop(const std::vector<std::string>& files, int y) {
    guiInjectFileDrag(gWQP.scaFiles, files, 20, y, true);
    settleAfter(100);
  }
  void clickSide(int b) {
    guiInjectClick(gWQP.imgButtonTBS[b], 4, 4);
    settleAfter(40);
  }
  void focusRow(int i) {
    guiSetActiveGadget(gaWQPFile[i].txtFileNameP);
    settleAfter(40);
  }
  // The last file in play order.
  static int kPrevOf(const tySub& s) {
    int k = s.nFirstPlayIndex;
    while (aAud[k].nNextPlayIndex >= 0) k = aAud[k].nNextPlayIndex;
    return k;
  }
};

using V = std::vector<std::string>;

TEST_F(EditorPlaylist, ShowsItsFilesAsRowsWithTheFirstHighlighted) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  EXPECT_EQ(rowTexts(), (V{"1|alpha.wav", "2|beta.wav", "|"}));
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtLength), "3.000");
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[1].txtLength), "2.000");
  EXPECT_EQ(guiGetGadgetToolTip(gaWQPFile[1].txtFileNameP), aAud[gaWQPFile[1].nAudPtr].sFileName);
  EXPECT_EQ(gnWQPHighlightGadget, gaWQPFile[0].txtTrkNo);
  EXPECT_EQ(nEditAudPtr, gaWQPFile[0].nAudPtr);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPlayOrder), "Play order: 1-2 Starting at file 1");
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "5.000");
  // Move up has no row above; move down, insert and remove name the file.
  EXPECT_FALSE(getEnabled(gWQP.imgButtonTBS[0]));
  EXPECT_EQ(guiGetGadgetToolTip(gWQP.imgButtonTBS[0]), "");
  EXPECT_EQ(guiGetGadgetToolTip(gWQP.imgButtonTBS[1]), "Move file 1 (alpha.wav) down");
  EXPECT_EQ(guiGetGadgetToolTip(gWQP.imgButtonTBS[3]), "Remove file 1 (alpha.wav)");
  EXPECT_EQ(takeBoxes(), "");
  picture("playlist-panel.png");
}

// Moving the highlight: the old row's number goes back to grey, the new one
// is yellow; the fields below the list show the row's file, or the new-file
// defaults disabled on the empty row, and the sliders take the row's lengths.
TEST_F(EditorPlaylist, TheHighlightedRowFillsTheFieldsBelowTheList) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  constexpr int kYellow = 255 | (255 << 8) | (68 << 16), kGrey = 232 | (232 << 8) | (232 << 16);
  const int nSavedMode = gnPLTestMode;
  tyAud& b = aAud[k2_];
  b.fRelLevel = 50.4f;
  b.nTransType = 1;
  b.nTransTime = 2000;
  EXPECT_EQ(guiGetGadgetColor(gaWQPFile[0].txtTrkNo, GUI_COLOR_BACK), kYellow);
  for (int nMode : {0, 3}) {
    SCOPED_TRACE(nMode);
    guiSetGadgetState(gWQP.cboPLTestMode, nMode);
    WQP_fcPLTestMode();
    focusRow(1);
    EXPECT_EQ(gnWQPHighlightGadget, gaWQPFile[1].txtTrkNo);
    EXPECT_EQ(guiGetGadgetColor(gaWQPFile[0].txtTrkNo, GUI_COLOR_BACK), kGrey);
    EXPECT_EQ(guiGetGadgetColor(gaWQPFile[1].txtTrkNo, GUI_COLOR_BACK), kYellow);
    EXPECT_EQ(nEditAudPtr, k2_);
    EXPECT_EQ(guiGetGadgetText(gWQP.lblPLTestFile), "File 2:");
    EXPECT_EQ(guiGetGadgetState(gWQP.cboTransType), 1);
    EXPECT_TRUE(getEnabled(gWQP.cboTransType));
    EXPECT_EQ(guiGetGadgetText(gWQP.txtTransTime), "2.00");
    EXPECT_TRUE(getEnabled(gWQP.txtTransTime));
    EXPECT_EQ(Sld_GetValue(gWQP.sldRelLevel), 50);
    EXPECT_TRUE(Sld_GetEnabled(gWQP.sldRelLevel));
    EXPECT_FALSE(Sld_GetEnabled(gWQP.sldFileProg));
    EXPECT_EQ(Sld_GetMax(gWQP.sldFileProg), b.nCueDuration);
    EXPECT_EQ(Sld_GetMax(gWQP.sldTestProg), nMode == 3 ? b.nCueDuration : aSub[s_].nPLTestTime);
    focusRow(2);
    EXPECT_EQ(nEditAudPtr, -1);
    EXPECT_EQ(guiGetGadgetColor(gaWQPFile[1].txtTrkNo, GUI_COLOR_BACK), kGrey);
    EXPECT_EQ(guiGetGadgetColor(gaWQPFile[2].txtTrkNo, GUI_COLOR_BACK), kYellow);
    EXPECT_EQ(guiGetGadgetText(gWQP.lblPLTestFile), "File 3:");
    EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTitle), "");
    EXPECT_EQ(guiGetGadgetState(gWQP.cboTransType), 0);
    EXPECT_FALSE(getEnabled(gWQP.cboTransType));
    EXPECT_EQ(guiGetGadgetText(gWQP.txtTransTime), "");
    EXPECT_FALSE(getEnabled(gWQP.txtTransTime));
    EXPECT_EQ(Sld_GetValue(gWQP.sldRelLevel), 80) << "a new file's relative level";
    EXPECT_FALSE(Sld_GetEnabled(gWQP.sldRelLevel));
    EXPECT_EQ(Sld_GetMax(gWQP.sldFileProg), 0);
    if (nMode == 0) {
      EXPECT_EQ(Sld_GetMax(gWQP.sldTestProg), aSub[s_].nPLTestTime);
    }
    EXPECT_EQ(Sld_GetValue(gWQP.sldTestProg), 0);
    EXPECT_EQ(b.nTransType, 1) << "showing the empty row changes no file";
    EXPECT_NEAR(b.fRelLevel, 50.4f, 1e-4);
  }
  guiSetGadgetState(gWQP.cboPLTestMode, nSavedMode);
  WQP_fcPLTestMode();
}

// Rows are 21 pixels high: a drop on the second row puts the files before
// beta in drop order, a drop below the last file appends; one undo takes a
// drop back whole.
TEST_F(EditorPlaylist, DroppedFilesGoInAtTheRowInDropOrderUnderOneUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const std::string c = pcmWav("gamma.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  const std::string d = pcmWav("delta.wav", 48000, 24, 48000, [](int64_t, int) { return 0.1; });
  drop({c, d}, 21 + 3);
  EXPECT_EQ(rowNames(), (V{"alpha.wav", "gamma.wav", "delta.wav", "beta.wav", ""}));
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:gamma.wav", "3:delta.wav", "4:beta.wav"}));
  EXPECT_EQ(rowTexts()[3], "4|beta.wav");
  EXPECT_EQ(aSub[s_].nAudCount, 4);
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "7.000");
  EXPECT_EQ(guiGadgetY(gaWQPFile[3].cntFile), 3 * 21) << "the rows after the drop moved down";
  EXPECT_EQ(gnWQPHighlightGadget, gaWQPFile[1].txtTrkNo) << "the drop row is current";
  EXPECT_TRUE(guiGadgetHidden(gWQP.lnDropMarker));
  undo();
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav"}));
  EXPECT_EQ(rowNames(), (V{"alpha.wav", "beta.wav", ""}));
  drop({c}, 10 * 21);
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav", "3:gamma.wav"}));
  EXPECT_EQ(rowNames(), (V{"alpha.wav", "beta.wav", "gamma.wav", ""}));
}

// A preview stopped in the editor is no Go: the main window's Go pressed
// at once after it starts the cue, where the double-click guard took the
// stop for a Go and dropped it.
TEST_F(EditorPlaylist, AGoPressedRightAfterAPreviewStopsStartsTheCue) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  clickAndSettle(gWQP.btnPLPlay, 40);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  clickAndSettle(gWQP.btnPLStop, 40);
  ASSERT_LT(aSub[s_].nSubState, JIX_CUE_STATE_FADING_IN) << "the preview stopped";
  ASSERT_EQ(gnCueToGo, q_);
  clickToolBarButton(JIX_TBMB_GO);
  EXPECT_TRUE(runUntil([&] { return aCue[q_].nCueState == JIX_CUE_STATE_PLAYING; }, 500)) << takeBoxes();
}

TEST_F(EditorPlaylist, AFileOfAnotherKindRefusesTheWholeDrop) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const std::string c = pcmWav("gamma.wav", 44100, 16, 44100, [](int64_t, int) { return 0.1; });
  const std::string sNotes = rawFile("notes.txt", "cue notes");
  takeBoxes();
  jixtest::BoxLog boxes;
  drop({c, sNotes}, 3);
  EXPECT_EQ(boxes.text(), "Playlist Drag & Drop\tFile notes.txt is not a supported format\n");
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav"}));
  EXPECT_EQ(rowNames(), (V{"alpha.wav", "beta.wav", ""}));
}

// On a list scrolled part of a row, a file goes in at the row boundary
// nearest the pointer in the scrolled view, where the marker stands: rounded
// apart, the scroll and the point put it a row lower (the first case) or
// higher (the second).
TEST_F(EditorPlaylist, ADropOnAScrolledListGoesInAtTheBoundaryNearestThePointer) {
  const auto wav = [this](const std::string& sName) {
    return pcmWav(sName, 48000, 16, 4800, [](int64_t, int) { return 0.1; });
  };
  std::vector<std::string> aFiles;
  for (int i = 0; i < 30; i++) aFiles.push_back(wav("f" + std::to_string(i) + ".wav"));
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, aFiles);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(gsEditorSubType, "P");
  const int sca = gWQP.scaFiles, y0 = guiGadgetY(sca);
  const struct {
    int nScroll, y;
    const char* sFile;
  } kCases[] = {{11, 11, "gamma.wav"}, {9, 9, "delta.wav"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sFile);
    guiSetGadgetAttribute(sca, GUI_ATTR_SCROLL_Y, c.nScroll);
    ASSERT_EQ(guiGetGadgetAttribute(sca, GUI_ATTR_SCROLL_Y), c.nScroll) << "the fixture's list scrolls";
    WQP_DropCallback(sca, GUI_DROP_ENTER, 20, c.y);
    EXPECT_EQ(guiGadgetY(gWQP.lnDropMarker), y0 + 21 - c.nScroll) << "the marker at the first boundary";
    drop({wav(c.sFile)}, c.y);
    ASSERT_GE(rowNames().size(), 3u);
    EXPECT_EQ(rowNames()[0], "f0.wav");
    EXPECT_EQ(rowNames()[1], c.sFile);
  }
}

// At a screen scale whose row pitch rounds unevenly (1.5: rows at 0, 32,
// 63 ... while a row is 32 high) the drag's marker stands on the boundary's
// own row edge, and the list reaches to the last row's bottom.
TEST_F(EditorPlaylist, DropMarkerAndListEndFollowTheRowsAtAnUnevenScale) {
  const tyScaleKept saved;
  // A panel is built once per process: one built before at another scale stays.
  if (bQPCreated) GTEST_SKIP() << "the playlist panel was built earlier in this process";
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.5;
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_EQ(gaWQPFile.size(), 3u);
  ASSERT_EQ(guiGadgetY(gaWQPFile[1].cntFile), 32) << "the fixture's uneven rows";
  const int y0 = guiGadgetY(gWQP.scaFiles);
  for (int i = 1; i <= 2; i++) {
    const int nEdge = guiGadgetY(gaWQPFile[i].cntFile);
    WQP_DropCallback(gWQP.scaFiles, GUI_DROP_ENTER, 20, nEdge + 2);
    EXPECT_EQ(guiGadgetY(gWQP.lnDropMarker), y0 + nEdge) << i;
  }
  // The list scrolls down to the last row's bottom edge.
  const int g = gaWQPFile[2].cntFile;
  EXPECT_EQ(guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_HEIGHT), guiGadgetY(g) + guiGadgetHeight(g));
}

// Moving down the first file and back up, then removing one, each under its
// own undo; the buttons are not offered past the last file.
TEST_F(EditorPlaylist, SideButtonsMoveAndRemoveFilesUnderUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  clickSide(1);
  EXPECT_EQ(chain(), (V{"1:beta.wav", "2:alpha.wav"}));
  EXPECT_EQ(rowTexts(), (V{"1|beta.wav", "2|alpha.wav", "|"}));
  EXPECT_EQ(gnWQPHighlightGadget, gaWQPFile[1].txtTrkNo) << "the highlight goes with the file";
  EXPECT_EQ(guiGadgetY(gaWQPFile[1].cntFile), 21);
  EXPECT_FALSE(getEnabled(gWQP.imgButtonTBS[1])) << "the empty row is no target";
  EXPECT_TRUE(getEnabled(gWQP.imgButtonTBS[0]));
  undo();
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav"}));
  focusRow(1);
  EXPECT_EQ(nEditAudPtr, gaWQPFile[1].nAudPtr);
  clickSide(0);
  EXPECT_EQ(chain(), (V{"1:beta.wav", "2:alpha.wav"}));
  clickSide(3);
  EXPECT_EQ(chain(), (V{"1:alpha.wav"}));
  EXPECT_EQ(rowNames(), (V{"alpha.wav", ""}));
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "3.000");
  undo();
  EXPECT_EQ(chain(), (V{"1:beta.wav", "2:alpha.wav"}));
}

// A list whose description the operator typed is a place holder again once
// its last file is removed, as one made empty and then named is: the cue
// list says so, as it does for any list without files; undo brings the
// file back.
TEST_F(EditorPlaylist, RemovingTheLastFileUnderATypedDescriptionMakesAPlaceHolder) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  typeInto(gWQP.txtSubDescr, "Songs");
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  ASSERT_FALSE(aSub[s_].bDefaultSubDescr);
  const auto fileCell = [&] { return cueListCell(q_, JIX_GRDCUES_COL_FN); };
  focusRow(0);
  clickSide(3);
  ASSERT_EQ(chain(), (V{"1:beta.wav"}));
  EXPECT_FALSE(aSub[s_].bSubPlaceHolder) << "a file is left";
  focusRow(0);
  settleAfter(700);  // two clicks on the button in a row would make a double click
  clickSide(3);
  ASSERT_EQ(aSub[s_].nAudCount, 0);
  EXPECT_EQ(aSub[s_].sSubDescr, "Songs") << "the typed description stays";
  EXPECT_TRUE(aSub[s_].bSubPlaceHolder);
  EXPECT_EQ(fileCell(), "[Place Holder]");
  undo();
  settleAfter(100);
  ASSERT_GT(aSub[s_].nAudCount, 0);
  EXPECT_FALSE(aSub[s_].bSubPlaceHolder);
  EXPECT_NE(fileCell(), "[Place Holder]");
  EXPECT_EQ(takeBoxes(), "");
}

// The play-order label is left as it stands only while the playlist plays
// (fading in to fading out); a list still counting down to its start or
// waiting for a confirmation shows the order it is about to play.
TEST_F(EditorPlaylist, PlayOrderLabelIsHeldOnlyWhileTheListPlays) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const std::string sFresh = "Play order: 1-2 Starting at file 1";
  const struct {
    int nState;
    bool bHeld;
  } aCases[] = {
      {JIX_CUE_STATE_READY, false},
      {JIX_CUE_STATE_COUNTDOWN_TO_START, false},
      {JIX_CUE_STATE_SUB_COUNTDOWN_TO_START, false},
      {JIX_CUE_STATE_WAITING_FOR_CONFIRM, false},
      {JIX_CUE_STATE_FADING_IN, true},
      {JIX_CUE_STATE_PLAYING, true},
      {JIX_CUE_STATE_FADING_OUT, true},
      {JIX_CUE_STATE_PL_READY, false},
      {JIX_CUE_STATE_COMPLETED, false},
  };
  tySub& s = aSub[s_];
  const int nSaved = s.nSubState;
  for (const auto& c : aCases) {
    guiSetGadgetText(gWQP.lblPlayOrder, "stale");
    s.nSubState = c.nState;
    WQP_buildPlayOrderLBL();
    EXPECT_EQ(guiGetGadgetText(gWQP.lblPlayOrder), c.bHeld ? "stale" : sFresh) << "state " << c.nState;
  }
  s.nSubState = nSaved;
  WQP_buildPlayOrderLBL();
}

// The preview's play time under each test mode, with the transition after
// each file counted before the next one (files of 30, 12 and 25 s unless a
// case says otherwise; a cross fade counts the file's fade-out time, cut to
// the segment).
struct tyTestTimeCase {
  const char* sName;
  int nMode;
  std::vector<int> aLengths;
  int nTransType, nTransTime, nFadeOut;  // after the first file
  bool bRepeat;
  int nState;
  int nExpected;
};

TEST_F(EditorPlaylist, PreviewTimeFollowsTheModeAndTransitions) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const int nEndless = 2147483632;
  const tyTestTimeCase aCases[] = {
      {"whole list", 0, {30000, 12000, 25000}, 0, 0, 0, false, JIX_CUE_STATE_READY, 67000},
      {"first and last 10 s", 1, {30000, 12000, 25000}, 0, 0, 0, false, JIX_CUE_STATE_READY, 52000},
      {"first and last 5 s", 2, {30000, 12000, 25000}, 0, 0, 0, false, JIX_CUE_STATE_READY, 30000},
      {"cross fade", 0, {10000, 10000}, 1, 2000, 2000, false, JIX_CUE_STATE_READY, 18000},
      {"mix", 0, {10000, 10000}, 2, 3000, 0, false, JIX_CUE_STATE_READY, 17000},
      {"wait", 0, {10000, 10000}, 3, 2000, 0, false, JIX_CUE_STATE_READY, 22000},
      {"fade cut to the segment", 2, {30000, 30000}, 1, 8000, 8000, false, JIX_CUE_STATE_READY, 15000},
      {"lengths to 10 ms", 0, {10004, 10006}, 0, 0, 0, false, JIX_CUE_STATE_READY, 20010},
      {"length unknown", 1, {30000, nEndless}, 0, 0, 0, false, JIX_CUE_STATE_READY, nEndless},
      {"not loaded", 0, {30000, 12000}, 0, 0, 0, false, JIX_CUE_STATE_NOT_LOADED, 0},
      {"completed", 0, {30000, 12000}, 0, 0, 0, false, JIX_CUE_STATE_COMPLETED, 42000},
      {"highlighted only", 3, {30000, 12000}, 0, 0, 0, false, JIX_CUE_STATE_NOT_LOADED, 30000},
  };
  const int nSavedMode = gnPLTestMode, nSavedSegment = gnPLTestSegment;
  for (const tyTestTimeCase& c : aCases) {
    std::vector<int> aItems;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) aItems.push_back(k);
    tySub& s = aSub[s_];
    // The playlist's play order over its first files, each as long as the case says.
    s.nFirstPlayIndex = -1;
    int kPrev = -1;
    for (size_t i = 0; i < c.aLengths.size(); i++) {
      const int k = i < aItems.size() ? aItems[i] : addItem(s_, {pcmWavPathOf("alpha.wav")});
      if (i >= aItems.size()) aItems.push_back(k);
      tyAud& a = aAud[k];
      a.nCueDuration = c.aLengths[i];
      a.nTransType = i == 0 ? c.nTransType : 0;
      a.nTransTime = i == 0 ? c.nTransTime : 0;
      a.nFadeOutTime = i == 0 ? c.nFadeOut : 0;
      a.nNextPlayIndex = -1;
      if (kPrev < 0) s.nFirstPlayIndex = k;
      else aAud[kPrev].nNextPlayIndex = k;
      kPrev = k;
    }
    s.bVideoRepeat = c.bRepeat;
    s.nSubState = c.nState;
    nEditAudPtr = s.nFirstPlayIndex;
    gnPLTestMode = c.nMode;
    gnPLTestSegment = c.nMode == 1 ? 10000 : c.nMode == 2 ? 5000 : -1;
    calcPLTestTime(s_);
    EXPECT_EQ(s.nPLTestTime, c.nExpected) << c.sName;
  }
  // A repeating list counts the last file's transition once more.
  tySub& s = aSub[s_];
  gnPLTestMode = 0;
  gnPLTestSegment = -1;
  s.nSubState = JIX_CUE_STATE_READY;
  aAud[kPrevOf(s)].nTransType = 3;
  aAud[kPrevOf(s)].nTransTime = 4000;
  calcPLTestTime(s_);
  const int nOnce = s.nPLTestTime;
  s.bVideoRepeat = true;
  calcPLTestTime(s_);
  EXPECT_EQ(s.nPLTestTime, nOnce + 4000);
  gnPLTestMode = nSavedMode;
  gnPLTestSegment = nSavedSegment;
}

// Renaming the current row's file from the playlist panel: that item and its
// row take the new name, the other file stays, and the production is saved
// naming it, with nothing left to undo.
TEST_F(EditorPlaylist, TheCurrentRowsFileRenamedFromThePanelIsTheRowsAndSaved) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  // A cue the production can be saved with: its description shown again.
  aCue[q_].sDescr = "Songs";
  clickNode(grProd.nNodeKey);
  clickNode(aCue[q_].nNodeKey);
  ASSERT_EQ(nEditSubPtr, s_);
  const std::string sAlpha = aAud[k1_].sFileName, sBeta = aAud[k2_].sFileName;
  focusRow(1);
  ASSERT_EQ(gnWQPFileCurrent, 1);
  guiInjectClick(gWQP.cmdRename, 4, 4);
  settleAfter(40);
  ASSERT_TRUE(guiIsWindow(WFR)) << takeBoxes();
  EXPECT_EQ(guiGetGadgetText(gWFR.txtCurrFilename), "beta.wav");
  guiSetActiveGadget(gWFR.txtReqdFilename);
  guiStringSelectAll(gWFR.txtReqdFilename);
  guiInjectText(gWFR.txtReqdFilename, "finale.wav");
  guiInjectClick(gWFR.cmdRename, 4, 4);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(guiIsWindow(WFR));
  const std::string sNew = dir() + "/finale.wav";
  EXPECT_TRUE(std::filesystem::exists(sNew));
  EXPECT_FALSE(std::filesystem::exists(sBeta));
  EXPECT_EQ(aAud[k1_].sFileName, sAlpha);
  EXPECT_EQ(aAud[k2_].sFileName, sNew);
  EXPECT_EQ(aAud[k2_].sStoredFileName, encodeFileName(sNew));
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:finale.wav"}));
  EXPECT_EQ(nEditSubPtr, s_) << "the playlist is shown again";
  EXPECT_EQ(rowTexts(), (V{"1|alpha.wav", "2|finale.wav", "|"}));
  EXPECT_EQ(guiGetGadgetToolTip(gaWQPFile[1].txtFileNameP), sNew);
  EXPECT_EQ(grUndo.nUndoGroupPtr, -1);
  const std::string sSaved = savedWithoutSaveInfo();
  EXPECT_NE(sSaved.find("finale.wav"), std::string::npos);
  EXPECT_EQ(sSaved.find("beta.wav"), std::string::npos);
}

}  // namespace
