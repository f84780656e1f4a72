// The bulk edit window opened from the editor's menu, offscreen on a
// running production: a fade-in time changed over five items (a picture of
// the rows in their colours, and the values behind it), written as one undo
// group that one undo takes away; levels planned within the production's
// range, capped rows in their own colour; the total play length of the cues
// planned enabled; and the values it refuses, with what it says.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CueListHeldUntilMainWaits.h"
#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "startup/Defaults.h"
#include "startup/ProdLevel.h"
#include "platform/gui/GuiListSupport.h"
#include "platform/image/JixImage.h"
#include "prodeditor/fmBulkEdit.h"

using namespace editortest;

namespace {

constexpr int kGreen = 0x8EFF94, kYellow = 0xFFFF00, kOrange = 0xFF794B;  // 0xRRGGBB

class EditorBulkEdit : public EditorShow {
 protected:
  void TearDown() override {
    WBE_Form_Unload();
    EditorShow::TearDown();
  }
  // A cue of one audio-file sub-cue whose item fades in over nFadeIn ms.
  int fadingCue(const std::string& sLabel, int nFadeIn) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    showtest::tyItemSpec item{indexTone(sLabel + ".wav", showtest::framesOf(3000))};
    item.nFadeInTime = nFadeIn;
    addAudioSub(q, item);
    return q;
  }
  // A cue of one audio file of nMs ms at a steady 0.5.
  int steadyToneCue(const std::string& sLabel, int nMs) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    addAudioSub(q, {constTone(sLabel + ".wav", showtest::framesOf(nMs), 0.5f)});
    return q;
  }
  void openBulkEdit() {
    chooseMenu(WET, WET_mnuBulkEditCues);
    ASSERT_TRUE(guiIsWindow(WBE)) << takeBoxes();
  }
  static void post(int nGadget, int nType) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WBE;
    ev.gadget = nGadget;
    ev.type = nType;
    guiPostEvent(ev);
    settle();
  }
  static void chooseField(int nCode) {
    guiSetGadgetState(gWBE.cboField, indexForComboBoxData(gWBE.cboField, nCode, -1));
    post(gWBE.cboField, GUI_TYPE_CHANGE);
  }
  // Ticks the rows given and unticks the others, as clicks on their check boxes do.
  static void tickRows(const std::vector<int>& aRows) {
    const int g = gWBE.grdBulkEdit;
    for (int r = 0; r < guiCountGadgetItems(g); ++r) guiSetGadgetItemState(g, r, 0);
    for (int r : aRows) guiSetGadgetItemState(g, r, GUI_ITEM_CHECKED);
    post(g, GUI_TYPE_LEFT_CLICK);
  }
  // Typed as the operator types: the box gets the focus, then loses it.
  static void typeInto(int nBox, const std::string& sText) {
    guiSetActiveGadget(nBox);
    settle();
    guiStringSelectAll(nBox);
    guiInjectText(nBox, sText);
    settle();
    guiSetActiveGadget(gWBE.txtDummy);
    settle();
  }
  static void click(int nGadget) {
    guiInjectClick(nGadget, 4, 4);
    settle();
  }
  // The new level planned for the one row ticked, from the change and the
  // new level set as they stand ("-inf" has letters the boxes do not take
  // when typed); no box says anything.
  std::string plannedLevelOfRow(int r, const std::string& sChange, const std::string& sNew) {
    guiSetGadgetText(gWBE.txtNewValue, sChange);
    guiSetGadgetText(gWBE.txtNewValue2, sNew);
    tickRows({r});
    click(gWBE.btnViewChanges);
    EXPECT_EQ(takeBoxes(), "");
    return cell(r, grWBE.nNewValueCol);
  }
  // The levels of a list of nRows rows, the one row ticked, written with
  // the text typed into the change box or the New dB Level box.
  void writeLevelOfRow(int nRows, bool bNewLevel, const std::string& sText, int nRow) {
    openBulkEdit();
    chooseField(WBE_FLD_AUDIO_LEVELS);
    ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), nRows);
    typeInto(bNewLevel ? gWBE.txtNewValue2 : gWBE.txtNewValue, sText);
    tickRows({nRow});
    click(gWBE.btnApply);
    ASSERT_EQ(takeBoxes(), "");
  }
  static std::string cell(int r, int c) { return guiGetGadgetItemText(gWBE.grdBulkEdit, r, c); }
  static std::vector<std::string> column(int c) {
    std::vector<std::string> a;
    for (int r = 0; r < guiCountGadgetItems(gWBE.grdBulkEdit); ++r) a.push_back(cell(r, c));
    return a;
  }
  static int ticks() {
    int n = 0;
    for (int r = 0; r < guiCountGadgetItems(gWBE.grdBulkEdit); ++r)
      if (guiGetGadgetItemState(gWBE.grdBulkEdit, r) & GUI_ITEM_CHECKED) ++n;
    return n;
  }

  // The window's picture, kept as an artefact, and read back.
  static tyImagePixels picture(const std::string& sName) {
    const std::string path = jixtest::artefactDir() + "/" + sName;
    EXPECT_TRUE(guiSaveWindowPNG(WBE, path)) << path;
    tyImagePixels px;
    std::string sError;
    EXPECT_TRUE(imageLoadFile(path, px, sError)) << sError;
    return px;
  }
  // The key colour most pixels of the band have (0 when none of the three).
  static int keyColourIn(const tyImagePixels& px, int x0, int y0, int w, int h) {
    std::map<int, int> count;
    for (int y = std::max(y0, 0); y < y0 + h && y < px.height; ++y)
      for (int x = std::max(x0, 0); x < x0 + w && x < px.width; ++x) {
        const uint8_t* p = &px.data[(static_cast<size_t>(y) * px.width + x) * px.channels];
        const int c = p[0] << 16 | p[1] << 8 | p[2];
        if (c == kGreen || c == kYellow || c == kOrange) ++count[c];
      }
    int best = 0, nBest = 0;
    for (auto [c, n] : count)
      if (n > nBest) best = c, nBest = n;
    return best;
  }
  // The colour of each grid row as the picture shows it, from the middle
  // band of the row across the old and new value columns.
  static std::vector<int> rowColours(const tyImagePixels& px) {
    const int g = gWBE.grdBulkEdit;
    const int nRowH = guiListRowHeight(g), nTop = guiGadgetY(g) + guiListHeaderHeight(g);
    int x0 = guiGadgetX(g);
    for (int c = 0; c < grWBE.nOldValueCol; ++c) x0 += guiColumnWidth(g, c);
    std::vector<int> a;
    for (int r = 0; r < guiCountGadgetItems(g); ++r)
      a.push_back(keyColourIn(px, x0, nTop + r * nRowH + nRowH / 4, 2 * guiColumnWidth(g, grWBE.nOldValueCol), nRowH / 2));
    return a;
  }
  static int keyColour(const tyImagePixels& px, int i) {
    const int t = gWBE.txtColorKey[i], k = gWBE.cntColorKey;
    return keyColourIn(px, guiGadgetX(k) + guiGadgetX(t), guiGadgetY(k) + guiGadgetY(t), guiGadgetWidth(t),
                       guiGadgetHeight(t));
  }
  int fadeIn(int q) const { return aAud[itemOf(aCue[q].nFirstSubIndex)].nFadeInTime; }
  // The cue that plays, then (when bOtherShown) a cue after it that the
  // editor shows; Go plays the first.
  void openOn(int q, bool bOtherShown) {
    openEditorOnCue(bOtherShown ? cueOf("Q2", 3000) : q);
    nRows_ = bOtherShown ? 2 : 1;
  }
  // The level written as "-12" on row 0, the window closed, then undone.
  void writeAndUndo(int nMsBeforeUndo) {
    ASSERT_NO_FATAL_FAILURE(writeLevelOfRow(nRows_, true, "-12", 0));
    click(gWBE.btnCancel);
    f1_ = frame();
    run(nMsBeforeUndo);
    EXPECT_EQ(takeBoxes(), "");
    undo();
    f2_ = frame();
    run(400);
    EXPECT_EQ(takeBoxes(), "");
  }
  void fileWrittenAndUndone(bool bOtherShown) {
    const int q = addCue("Q1");
    aCue[q].sDescr = "Q1 tone";
    showtest::tyItemSpec item{constTone("Q1.wav", showtest::framesOf(3000), 0.5f)};
    item.nFadeInTime = 50;
    addAudioSub(q, item);
    openOn(q, bOtherShown);
    go();
    run(400);
    ASSERT_GE(aCue[q].nCueState, JIX_CUE_STATE_PLAYING);
    ASSERT_NO_FATAL_FAILURE(writeAndUndo(400));
    const audiotest::tyWav w = heard();
    for (int ms : {100, 200, 300}) {
      EXPECT_NEAR(w.at(f1_ + showtest::framesOf(ms), 0), kLowered, 0.002f) << ms << " ms";
      EXPECT_NEAR(w.at(f2_ + showtest::framesOf(ms), 0), 0.5f, 0.002f) << ms << " ms after the undo";
    }
  }
  void playlistWrittenAndUndone(bool bOtherShown) {
    const int q = addCue("Q1");
    aCue[q].sDescr = "Q1 list";
    addPlaylist(q, {constTone("PL1.wav", showtest::framesOf(1000), 0.5f),
                    constTone("PL2.wav", showtest::framesOf(1500), 0.5f)});
    openOn(q, bOtherShown);
    const int64_t f0 = go();
    run(300);
    ASSERT_NO_FATAL_FAILURE(writeAndUndo(1000));
    const audiotest::tyWav w = heard();
    EXPECT_NEAR(w.at(f0 + showtest::framesOf(200), 0), 0.5f, 0.002f) << "before the write";
    EXPECT_NEAR(w.at(f1_ + showtest::framesOf(200), 0), kLowered, 0.002f) << "the file playing";
    EXPECT_NEAR(w.at(f0 + showtest::framesOf(1200), 0), kLowered, 0.002f) << "the next file";
    EXPECT_NEAR(w.at(f2_ + showtest::framesOf(200), 0), 0.5f, 0.002f) << "after the undo";
  }
  const float kLowered = 0.5f * std::pow(10.0f, -12.0f / 20.0f);
  int nRows_ = 1;
  int64_t f1_ = 0, f2_ = 0;
};

TEST_F(EditorBulkEdit, FadeInTimeOverFiveItemsShowsOldAndNewInTheKeyAndOneUndoTakesTheChangeAway) {
  const std::vector<int> aOld = {0, 500, 2000, 1000, 0};
  std::vector<int> q;
  for (int i = 0; i < 5; ++i) q.push_back(fadingCue("Q" + std::to_string(i + 1), aOld[i]));
  aSub[addSub(addCue("Q6"), "G")].sGoToCue = "Q1";
  openEditorOnCue(q[0]);
  ASSERT_FALSE(undoAvailable());
  openBulkEdit();

  // Nothing is chosen yet: no rows, no new-value control, nothing to do.
  EXPECT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), 0);
  for (int n : {gWBE.txtNewValue, gWBE.txtNewValue2, gWBE.chkNewValue, gWBE.cboNewValue, gWBE.cboDevice,
                gWBE.btnViewChanges, gWBE.txtTotalPlayLength})
    EXPECT_FALSE(getVisible(n)) << getGadgetName(n);
  for (int n : {gWBE.cmdSelectAll, gWBE.cmdClearAll, gWBE.btnApply}) EXPECT_FALSE(getEnabled(n)) << getGadgetName(n);

  chooseField(WBE_FLD_FADE_IN_TIME);
  EXPECT_EQ(column(1), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5"})) << "the go-to cue has no item";
  EXPECT_EQ(cell(1, 2), "Q2 tone");
  std::vector<std::string> aOldText;
  for (int t : aOld) aOldText.push_back(timeToString(t));
  EXPECT_EQ(column(grWBE.nOldValueCol), aOldText);
  EXPECT_EQ(column(grWBE.nNewValueCol), aOldText) << "nothing ticked, nothing planned";
  EXPECT_TRUE(getVisible(gWBE.txtNewValue));
  EXPECT_FALSE(getEnabled(gWBE.btnApply));

  typeInto(gWBE.txtNewValue, "2");
  const std::string sTwo = guiGetGadgetText(gWBE.txtNewValue);
  EXPECT_EQ(sTwo, timeToString(2000)) << "the typed time is normalised";
  EXPECT_EQ(stringToTime(sTwo), 2000);
  tickRows({0, 1, 2, 4});
  EXPECT_EQ(column(grWBE.nNewValueCol), (std::vector<std::string>{sTwo, sTwo, sTwo, aOldText[3], sTwo}));
  EXPECT_TRUE(getEnabled(gWBE.btnApply));
  EXPECT_TRUE(getEnabled(gWBE.cmdSelectAll));
  EXPECT_TRUE(getEnabled(gWBE.cmdClearAll));

  const tyImagePixels px = picture("bulk-edit-fade-in.png");
  EXPECT_EQ(rowColours(px), (std::vector<int>{kYellow, kYellow, kGreen, kGreen, kYellow}))
      << "changing rows yellow; the unticked row and the one already at 2 s green";
  EXPECT_EQ(keyColour(px, 0), kGreen);
  EXPECT_EQ(keyColour(px, 1), kYellow);
  EXPECT_EQ(keyColour(px, 2), kOrange);

  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(grUndo.nUndoGroupPtr, 0) << "one undo group";
  EXPECT_EQ(gaUndoGroup[0].sDescr, "Prod: Bulk Edit Fade In Time");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fadeIn(q[i]), i == 3 ? 1000 : 2000) << "Q" << i + 1;
  EXPECT_EQ(column(grWBE.nOldValueCol), (std::vector<std::string>{sTwo, sTwo, sTwo, aOldText[3], sTwo}))
      << "the window lists the written values as the old ones";
  EXPECT_EQ(ticks(), 0);
  EXPECT_EQ(guiGetGadgetText(gWBE.txtNewValue), "");
  EXPECT_FALSE(getEnabled(gWBE.btnApply));

  click(gWBE.btnCancel);
  EXPECT_FALSE(guiIsWindow(WBE));
  undo();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fadeIn(q[i]), aOld[i]) << "Q" << i + 1;
  EXPECT_FALSE(undoAvailable()) << "the one undo took the whole bulk edit away";
  redo();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fadeIn(q[i]), i == 3 ? 1000 : 2000) << "Q" << i + 1;
}

// A fade time written by the bulk edit shapes the item's level points as the
// editor's fade field does: each audio file is then heard, and its points
// kept, as those of a file given that fade in the first place; each Undo
// takes its points back with its time.
TEST_F(EditorBulkEdit, AFadeTimeWrittenIsHeardAsAFileMadeWithThatFade) {
  const struct {
    int nField, nOld, nNew;
  } kCases[] = {{WBE_FLD_FADE_IN_TIME, 2000, 0},
                {WBE_FLD_FADE_IN_TIME, 2000, 1000},
                {WBE_FLD_FADE_IN_TIME, 0, 1500},
                {WBE_FLD_FADE_OUT_TIME, 1000, 0},
                {WBE_FLD_FADE_OUT_TIME, 500, 1500}};
  // Q1 to Q5 are edited, R1 to R5 made with the new fades; in that order
  // Q1, R1, Q2, R2 ... on Go.
  auto cueWithFade = [&](const std::string& sLabel, int nField, int nFade) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    showtest::tyItemSpec item{indexTone(sLabel + ".wav", showtest::framesOf(3000))};
    (nField == WBE_FLD_FADE_IN_TIME ? item.nFadeInTime : item.nFadeOutTime) = nFade;
    addAudioSub(q, item);
    return itemOf(aCue[q].nFirstSubIndex);
  };
  std::vector<int> kEdited, kMade;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string n = std::to_string(i + 1);
    kEdited.push_back(cueWithFade("Q" + n, kCases[i].nField, kCases[i].nOld));
    kMade.push_back(cueWithFade("R" + n, kCases[i].nField, kCases[i].nNew));
  }
  // A point as type, time and the items' relative levels and pans.
  using tyPoints = std::vector<std::vector<float>>;
  auto points = [](int k) {
    tyPoints a;
    for (int p = 0; p <= aAud[k].nMaxLevelPoint; ++p) {
      const tyLvlPt& pt = aAud[k].aPoint[static_cast<size_t>(p)];
      std::vector<float> v{static_cast<float>(pt.nLvlPtType), static_cast<float>(pt.nLvlPtTime)};
      for (int i = 0; i <= pt.nMaxLvlPtItem; ++i) {
        const tyLvlPtItem& it = pt.aItem[static_cast<size_t>(i)];
        v.insert(v.end(), {it.fLvlPtItemRelDBLevel, it.fLvlPtItemPan});
      }
      a.push_back(v);
    }
    return a;
  };
  openEditorOnCue(getCuePtr("Q1"));
  std::vector<tyPoints> aBefore;
  for (int k : kEdited) aBefore.push_back(points(k));
  openBulkEdit();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    chooseField(kCases[i].nField);
    const std::vector<std::string> a = column(1);
    const auto it = std::find(a.begin(), a.end(), "Q" + std::to_string(i + 1));
    ASSERT_NE(it, a.end());
    typeInto(gWBE.txtNewValue, timeToString(kCases[i].nNew));
    tickRows({static_cast<int>(it - a.begin())});
    click(gWBE.btnApply);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_EQ(kCases[i].nField == WBE_FLD_FADE_IN_TIME ? aAud[kEdited[i]].nFadeInTime : aAud[kEdited[i]].nFadeOutTime,
              kCases[i].nNew);
  }
  click(gWBE.btnCancel);
  for (size_t i = 0; i < std::size(kCases); ++i)
    EXPECT_EQ(points(kEdited[i]), points(kMade[i])) << "Q" << i + 1 << "'s level points";
  for (size_t n = 0; n < std::size(kCases); ++n) undo();
  for (size_t i = 0; i < std::size(kCases); ++i) EXPECT_EQ(points(kEdited[i]), aBefore[i]) << "Q" << i + 1 << " undone";
  for (size_t n = 0; n < std::size(kCases); ++n) redo();

  run(100);
  std::vector<int64_t> fEdited, fMade;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    fEdited.push_back(go());
    run(3300);
    fMade.push_back(go());
    run(3300);
  }
  const audiotest::tyWav w = heard();
  for (size_t i = 0; i < std::size(kCases); ++i)
    for (int ms : {10, 400, 800, 1200, 1800, 2200, 2600, 2900}) {
      const int64_t f = showtest::framesOf(ms);
      const float fGain = w.at(fEdited[i] + f, 0) / audiotest::indexValue(f);
      EXPECT_NEAR(fGain, w.at(fMade[i] + f, 0) / audiotest::indexValue(f), 0.01f)
          << "Q" << i + 1 << " at " << ms << " ms";
    }
  EXPECT_EQ(takeBoxes(), "");
}

// Levels are planned from the old level or the new one typed, held within
// 0 dB and -75 dB (-INF); a row held there is a capped change.
TEST_F(EditorBulkEdit, LevelsArePlannedWithinTheRangeAndCappedRowsShowTheirColour) {
  struct tyCase {
    const char* sOld;
    const char* sChange;
    const char* sNew;
    const char* sPlanned;
    bool bCapped;
    int nColour;
  };
  // Held at the maximum it was at already: capped, but no change to write.
  const std::vector<tyCase> cases = {
      {"0.0", "+12", "", "0.0", true, kGreen},  {"-6.0", "+12", "", "0.0", true, kOrange},     {"-10.0", "-80", "", "-INF", true, kOrange},
      {"-INF", "+6", "", "-69.0", false, kYellow}, {"", "-6", "", "-6.0", false, kYellow},
      {"-10.0", "", "-75", "-INF", false, kYellow}, {"-10.0", "", "-inf", "-INF", false, kYellow},
      {"-10.0", "", "-90", "-INF", true, kOrange}, {"-3.5", "+1.5", "", "-2.0", false, kYellow},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string sLabel = "L" + std::to_string(i + 1);
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    addAudioSub(q, {indexTone(sLabel + ".wav", showtest::framesOf(100))});
  }
  addOutput("Back", "3-4");
  const int b = addCue("B1");
  aCue[b].sDescr = "B1 tone";
  showtest::tyItemSpec back{indexTone("B1.wav", showtest::framesOf(100))};
  back.sOutput = "Back";
  addAudioSub(b, back);
  openEditorOnCue(1);
  for (size_t i = 0; i < cases.size(); ++i) aAud[itemOf(aCue[static_cast<int>(i) + 1].nFirstSubIndex)].sDBLevel[0] = cases[i].sOld;
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), static_cast<int>(cases.size()) + 1);
  EXPECT_EQ(cell(0, 4), "Front");
  EXPECT_EQ(cell(static_cast<int>(cases.size()), 4), "Back");
  EXPECT_EQ(guiGetGadgetState(gWBE.cboDevice), 0) << "all devices";
  for (size_t i = 0; i < cases.size(); ++i) {
    const tyCase& c = cases[i];
    const int r = static_cast<int>(i);
    SCOPED_TRACE(std::string(c.sOld) + " change " + c.sChange + " new " + c.sNew);
    EXPECT_EQ(cell(r, grWBE.nOldValueCol), c.sOld);
    EXPECT_EQ(plannedLevelOfRow(r, c.sChange, c.sNew), c.sPlanned);
    EXPECT_EQ(gaBulkEditRow[i].bCapped, c.bCapped);
    EXPECT_EQ(rowColours(picture("bulk-edit-level-" + std::to_string(r) + ".png"))[i], c.nColour);
  }
  // Typing one level box empties the other.
  typeInto(gWBE.txtNewValue2, "-20");
  typeInto(gWBE.txtNewValue, "+3");
  EXPECT_EQ(guiGetGadgetText(gWBE.txtNewValue2), "");
  typeInto(gWBE.txtNewValue2, "-20");
  EXPECT_EQ(guiGetGadgetText(gWBE.txtNewValue), "");
  // Unticking returns the row to its old level, in the no-change colour.
  tickRows({});
  EXPECT_EQ(cell(1, grWBE.nNewValueCol), "-6.0");
  EXPECT_EQ(rowColours(picture("bulk-edit-level-unticked.png"))[1], kGreen);
  // A device chosen lists its rows only, none ticked.
  tickRows({0, 1});
  guiSetGadgetState(gWBE.cboDevice, 2);
  post(gWBE.cboDevice, GUI_TYPE_CHANGE);
  EXPECT_EQ(column(1), (std::vector<std::string>{"B1"}));
  EXPECT_EQ(ticks(), 0);
  EXPECT_FALSE(getEnabled(gWBE.btnApply));
}

// In a production whose levels reach +12 dB a level held at the top reads
// as the production writes it, and a New dB Level up to the top is taken.
TEST_F(EditorBulkEdit, LevelsHeldAtATopOfTwelveDecibelsReadAsTheProductionWritesIt) {
  grProd.nMaxDBLevel = 12;
  const int q = fadingCue("Q1", 0);
  openEditorOnCue(q);
  ASSERT_EQ(gsMaxLevelDB, "+12.0");
  aAud[itemOf(aCue[q].nFirstSubIndex)].sDBLevel[0] = "6.0";
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  tickRows({0});
  typeInto(gWBE.txtNewValue, "+9");
  EXPECT_EQ(cell(0, grWBE.nNewValueCol), "+12.0");
  EXPECT_TRUE(gaBulkEditRow[0].bCapped);
  typeInto(gWBE.txtNewValue2, "+3");
  EXPECT_EQ(takeBoxes(), "") << "not above the top";
  EXPECT_EQ(cell(0, grWBE.nNewValueCol), "3.0");
  EXPECT_FALSE(gaBulkEditRow[0].bCapped);
}

// A level change that sets one level for all its devices, one device's row
// given another level: the devices then differ, so the change no longer
// holds one level, and a save and reopen keeps both levels; Undo puts back
// the one level and the mark.
TEST_F(EditorBulkEdit, OneDeviceOfASameLevelChangeWrittenKeepsItsLevelThroughASave) {
  addOutput("Rear", "3-4");
  const int t = fadingCue("T1", 0);
  tyAud& a = aAud[itemOf(aCue[t].nFirstSubIndex)];
  a.sLogicalDev[1] = "Rear";
  const int q = addCue("L1");
  aCue[q].sDescr = "Both down";
  const int j = addLevelChange(q, "T1", "-10", 1000, 1);
  aSub[j].bLCInclude[1] = true;
  aSub[j].sLCReqdDBLevel[1] = "-10";
  aSub[j].nLCTime[1] = 1000;
  aSub[j].bLCSameLevel = true;
  openEditorOnCue(t);
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), 4) << "the file's two rows first";
  ASSERT_EQ(cell(3, grWBE.nOldValueCol), "-10.0");
  const int jL = aCue[getCuePtr("L1")].nFirstSubIndex;
  ASSERT_NO_FATAL_FAILURE(typeInto(gWBE.txtNewValue2, "-12"));
  tickRows({2, 3});
  click(gWBE.btnApply);
  ASSERT_EQ(takeBoxes(), "");
  EXPECT_TRUE(aSub[jL].bLCSameLevel) << "both devices written alike keep one level";
  ASSERT_NO_FATAL_FAILURE(typeInto(gWBE.txtNewValue2, "-10"));
  tickRows({2, 3});
  click(gWBE.btnApply);
  ASSERT_EQ(aSub[jL].sLCReqdDBLevel[1], "-10.0");
  ASSERT_NO_FATAL_FAILURE(typeInto(gWBE.txtNewValue2, "-20"));
  tickRows({3});
  click(gWBE.btnApply);
  ASSERT_EQ(takeBoxes(), "");
  click(gWBE.btnCancel);
  EXPECT_EQ(aSub[jL].sLCReqdDBLevel[0], "-10.0");
  EXPECT_EQ(aSub[jL].sLCReqdDBLevel[1], "-20.0");
  EXPECT_FALSE(aSub[jL].bLCSameLevel);
  undo();
  settle();
  EXPECT_EQ(aSub[jL].sLCReqdDBLevel[1], "-10.0");
  EXPECT_TRUE(aSub[jL].bLCSameLevel) << "Undo puts back the one level";
  key('Y', GUI_MOD_CTRL);
  settle();
  ASSERT_EQ(aSub[jL].sLCReqdDBLevel[1], "-20.0");
  ASSERT_FALSE(aSub[jL].bLCSameLevel);
  jixtest::closeEditorWindow();
  std::string sError;
  ASSERT_TRUE(loadShow(&sError)) << sError;
  const tySub& s = aSub[aCue[getCuePtr("L1")].nFirstSubIndex];
  EXPECT_EQ(s.sLCReqdDBLevel[0], "-10.0") << "read back";
  EXPECT_EQ(s.sLCReqdDBLevel[1], "-20.0") << "read back";
  EXPECT_EQ(takeBoxes(), "");
}

// A level change's level stays at or under its row's trim, as its level
// field holds it: a level above is refused, naming the sub-cue, and nothing
// is written; one under is written and the editor takes it.
TEST_F(EditorBulkEdit, ALevelChangeLevelAboveItsTrimIsRefusedAsItsFieldRefusesIt) {
  const int t = addCue("T1");
  aCue[t].sDescr = "T1 tone";
  showtest::tyItemSpec item{indexTone("T1.wav", showtest::framesOf(3000))};
  item.sDBLevel = "-10";
  addAudioSub(t, item);
  aAud[itemOf(aCue[t].nFirstSubIndex)].sDBTrim[0] = "-6";
  const int q = addCue("L1");
  aCue[q].sDescr = "Down";
  const int j = addLevelChange(q, "T1", "-10", 1000, 1);
  aSub[j].sLCDBTrim[0] = "-6";
  openEditorOnCue(t);
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), 2) << "the file's row first";
  const int jL = aCue[getCuePtr("L1")].nFirstSubIndex;
  ASSERT_EQ(aSub[jL].sLCDBTrim[0], "-6");
  const int nGroups = grUndo.nUndoGroupPtr;
  ASSERT_NO_FATAL_FAILURE(typeInto(gWBE.txtNewValue2, "-3"));
  tickRows({1});
  click(gWBE.btnApply);
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.rfind("Bulk Edit\t", 0), 0u) << sBoxes;
  EXPECT_NE(sBoxes.find("dB (-3.0) cannot be greater than the Trim level (-6.0)"), std::string::npos) << sBoxes;
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "nothing written";
  EXPECT_EQ(aSub[jL].sLCReqdDBLevel[0], "-10.0");
  ASSERT_NO_FATAL_FAILURE(typeInto(gWBE.txtNewValue2, "-8"));
  tickRows({1});
  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aSub[jL].sLCReqdDBLevel[0], "-8.0");
  click(gWBE.btnCancel);
  select("L1");
  select("T1");
  EXPECT_EQ(takeBoxes(), "") << "the editor refused a level the bulk edit wrote";
}

// A relative level change holds a change, not a level: the change typed is
// added to it as the show plays it (empty and "-INF" are no change), a New dB
// Level becomes the change, and the result keeps its sign, with no hold at
// the production's range (what plays is held there).
TEST_F(EditorBulkEdit, ARelativeLevelChangeIsPlannedAsAChange) {
  grProd.nMaxDBLevel = 12;
  struct tyCase {
    const char* sOld;
    const char* sChange;
    const char* sNew;
    const char* sPlanned;
  };
  const std::vector<tyCase> cases = {
      {"+3.0", "+2", "", "+5.0"},   {"-6.0", "-3", "", "-9.0"},    {"", "-3", "", "-3.0"},
      {"-6.0", "-80", "", "-86.0"}, {"-6.0", "+6", "", "+0.0"},    {"+3.0", "", "-4", "-4.0"},
      {"+3.0", "", "-INF", "-75.0"}, {"-6.0", "+20", "", "+14.0"},
  };
  const int t = fadingCue("T1", 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    const int q = addCue("R" + std::to_string(i + 1));
    aCue[q].sDescr = "Relative " + std::to_string(i + 1);
    addLevelChange(q, "T1", cases[i].sOld, 1000, 1, true);
  }
  openEditorOnCue(t);
  ASSERT_EQ(gsMaxLevelDB, "+12.0");
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), static_cast<int>(cases.size()) + 1) << "the file's row first";
  for (size_t i = 0; i < cases.size(); ++i) {
    const tyCase& c = cases[i];
    const int r = static_cast<int>(i) + 1;
    SCOPED_TRACE(std::string(c.sOld) + " change " + c.sChange + " new " + c.sNew);
    EXPECT_EQ(plannedLevelOfRow(r, c.sChange, c.sNew), c.sPlanned);
    EXPECT_FALSE(gaBulkEditRow[static_cast<size_t>(r)].bCapped);
  }
  // Written, the change plays as its text reads and the editor takes it.
  guiSetGadgetText(gWBE.txtNewValue, "+2");
  guiSetGadgetText(gWBE.txtNewValue2, "");
  tickRows({1});
  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "");
  const tySub& s = aSub[aCue[t + 1].nFirstSubIndex];
  EXPECT_EQ(s.sLCReqdDBLevel[0], "+5.0");
  EXPECT_EQ(s.fLCReqdLevel[0], dbStringToLevel("+5.0"));
  EXPECT_TRUE(validateDbChangeField(s.sLCReqdDBLevel[0], "Level"));
}

// The total play length of the audio-file cues planned enabled: a manual cue
// of a sub-cue at 2 s with a 10 s file and one 1 s after its end with a 5 s
// file counts 18 s; an auto-start at the start of another cue counts nothing;
// a disabled cue counts once its row plans it enabled.
TEST_F(EditorBulkEdit, TotalPlayLengthFollowsTheCuesPlannedEnabled) {
  const int q1 = addCue("Q1");
  const int j1 = addAudioSub(q1, {indexTone("A.wav", showtest::framesOf(10000))});
  aSub[j1].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[j1].nRelStartTime = 2000;
  const int j2 = addAudioSub(q1, {indexTone("B.wav", showtest::framesOf(5000))});
  aSub[j2].nRelStartMode = JIX_RELSTART_AE_PREV_SUB;
  aSub[j2].nRelStartTime = 1000;
  const int q2 = addCue("Q2");
  addAudioSub(q2, {indexTone("C.wav", showtest::framesOf(3000))});
  aCue[q2].bEnabled = false;
  const int q3 = addCue("Q3");
  addAudioSub(q3, {indexTone("D.wav", showtest::framesOf(4000))});
  aCue[q3].nActivationMethod = JIX_ACT_AUTO;
  aCue[q3].sAutoActCue = "Q1";
  aCue[q3].nAutoActPosn = 1;
  for (int q : {q1, q2, q3}) aCue[q].sDescr = aCue[q].sCue + " tones";
  openEditorOnCue(q1);
  openBulkEdit();
  chooseField(WBE_FLD_CUE_ENABLED);
  EXPECT_EQ(column(1), (std::vector<std::string>{"Q1+", "Q2", "Q3"})) << "a cue of two sub-cues";
  EXPECT_EQ(column(grWBE.nOldValueCol), (std::vector<std::string>{"Enabled", "DISABLED", "Enabled"}));
  EXPECT_EQ(guiGetGadgetState(gWBE.chkNewValue), 1) << "Cue Enabled starts ticked";
  ASSERT_TRUE(getVisible(gWBE.txtTotalPlayLength));
  EXPECT_EQ(guiGetGadgetText(gWBE.txtTotalPlayLength), timeToString(18000, 0, true));
  tickRows({1});
  EXPECT_EQ(guiGetGadgetText(gWBE.txtTotalPlayLength), timeToString(21000, 0, true));
  guiSetGadgetState(gWBE.chkNewValue, 0);
  post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
  tickRows({0});
  EXPECT_EQ(guiGetGadgetText(gWBE.txtTotalPlayLength), timeToString(0, 0, true)) << "Q1 planned disabled";
  chooseField(WBE_FLD_EXCLUSIVE);
  EXPECT_FALSE(getVisible(gWBE.txtTotalPlayLength));
}

// A cue of two sub-cues is listed as "Q1+": a cue whose own label is "Q1+"
// keeps its own planned state, in the total play length and in the checks
// of the cues that refer to it.
TEST_F(EditorBulkEdit, ACueLabelledAsAnotherCuesRowKeepsItsOwnPlannedState) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("A.wav", showtest::framesOf(2000))});
  addAudioSub(q1, {indexTone("B.wav", showtest::framesOf(1000))});
  const int qPlus = addCue("Q1+");
  addAudioSub(qPlus, {indexTone("C.wav", showtest::framesOf(3000))});
  const int q2 = addCue("Q2");
  aSub[addSub(q2, "Q")].sCallCue = "Q1+";
  aCue[q2].bEnabled = false;
  for (int q : {q1, qPlus, q2}) aCue[q].sDescr = aCue[q].sCue + " tones";
  openEditorOnCue(q1);
  openBulkEdit();
  chooseField(WBE_FLD_CUE_ENABLED);
  ASSERT_EQ(column(1), (std::vector<std::string>{"Q1+", "Q1+", "Q2"}));
  EXPECT_EQ(guiGetGadgetText(gWBE.txtTotalPlayLength), timeToString(5000, 0, true));
  guiSetGadgetState(gWBE.chkNewValue, 0);
  post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
  tickRows({1});
  EXPECT_EQ(guiGetGadgetText(gWBE.txtTotalPlayLength), timeToString(2000, 0, true)) << "Q1+ planned disabled";
  tickRows({0});
  EXPECT_EQ(guiGetGadgetText(gWBE.txtTotalPlayLength), timeToString(3000, 0, true)) << "Q1 planned disabled";
  tickRows({1});
  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_FALSE(aCue[qPlus].bEnabled);
  EXPECT_TRUE(aCue[q1].bEnabled);
  WBE_Form_Unload();
  settle();

  // Q2 calls Q1+, now disabled: it cannot be enabled alone.
  openBulkEdit();
  chooseField(WBE_FLD_CUE_ENABLED);
  tickRows({2});
  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "JIX Editor\tCannot enable cue Q2 as it refers to cue Q1+ which is disabled\n");
  EXPECT_FALSE(aCue[q2].bEnabled);
}

// A row ticked or unticked with the Space key is planned at once, as a
// click on its check box plans it, and OK writes it.
TEST_F(EditorBulkEdit, ARowTickedWithTheSpaceKeyIsPlannedAndWritten) {
  constexpr int kVkSpace = 0x20;
  const int q1 = fadingCue("Q1", 0), q2 = fadingCue("Q2", 0);
  openEditorOnCue(q1);
  openBulkEdit();
  chooseField(WBE_FLD_EXCLUSIVE);
  guiSetGadgetState(gWBE.chkNewValue, 1);
  post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
  const int g = gWBE.grdBulkEdit;
  guiSetActiveGadget(g);
  guiSetGadgetState(g, 1);
  settle();
  const auto space = [g] {
    guiInjectKey(g, kVkSpace, true);
    guiInjectKey(g, kVkSpace, false);
    settle();
  };
  space();
  ASSERT_EQ(ticks(), 1) << "the key ticks the current row";
  EXPECT_NE(cell(1, grWBE.nNewValueCol), cell(1, grWBE.nOldValueCol)) << "and plans it";
  EXPECT_EQ(cell(0, grWBE.nNewValueCol), cell(0, grWBE.nOldValueCol));
  EXPECT_TRUE(getEnabled(gWBE.btnApply));
  space();
  EXPECT_EQ(ticks(), 0);
  EXPECT_EQ(cell(1, grWBE.nNewValueCol), cell(1, grWBE.nOldValueCol)) << "unticked, planned back";
  EXPECT_FALSE(getEnabled(gWBE.btnApply));
  space();
  click(gWBE.btnOK);
  EXPECT_FALSE(guiIsWindow(WBE)) << takeBoxes();
  EXPECT_FALSE(aCue[q1].bExclusive);
  EXPECT_TRUE(aCue[q2].bExclusive) << "the row ticked by key is written";
}

// A level written to a file's output is the level it is heard at.
TEST_F(EditorBulkEdit, ALevelWrittenIsTheLevelHeard) {
  const int q1 = steadyToneCue("Q1", 1000);
  openEditorOnCue(q1);
  ASSERT_NO_FATAL_FAILURE(writeLevelOfRow(1, true, "-6", 0));
  ASSERT_EQ(aAud[itemOf(aCue[q1].nFirstSubIndex)].sDBLevel[0], "-6.0");
  click(gWBE.btnCancel);
  run(100);
  const int64_t f0 = go();
  run(1300);
  const audiotest::tyWav w = heard();
  for (int ms : {100, 500, 900})
    EXPECT_NEAR(w.at(f0 + showtest::framesOf(ms), 0), 0.5f * std::pow(10.0f, -6.0f / 20.0f), 0.002f) << ms << " ms";
  EXPECT_EQ(takeBoxes(), "");
}

// A relative level change lowered far below the lowest level is heard as
// silence, not as no change at all.
TEST_F(EditorBulkEdit, ARelativeChangeLoweredFarIsHeardAsSilence) {
  const int q1 = steadyToneCue("Q1", 3000);
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "Q2 lowers Q1";
  addLevelChange(q2, "Q1", "-6.0", 100, 1, true);
  openEditorOnCue(q1);
  ASSERT_NO_FATAL_FAILURE(writeLevelOfRow(2, false, "-80", 1));
  EXPECT_EQ(aSub[aCue[q2].nFirstSubIndex].sLCReqdDBLevel[0], "-86.0");
  click(gWBE.btnCancel);
  run(100);
  const int64_t f1 = go();
  run(500);
  const int64_t f2 = go();
  run(800);
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(w.at(f1 + showtest::framesOf(300), 0), 0.5f, 0.002f) << "before the change";
  EXPECT_NEAR(w.at(f2 + showtest::framesOf(500), 0), 0.0f, 0.001f) << "after it";
  EXPECT_EQ(takeBoxes(), "");
}

// Two files of one cue that start together play as one; a start time given
// to the second here parts them, and the second is heard that much later.
TEST_F(EditorBulkEdit, AStartTimeWrittenPartsFilesThatStartedTogether) {
  const int q1 = addCue("Q1");
  aCue[q1].sDescr = "Q1 tones";
  const int j1 = addAudioSub(q1, {constTone("A.wav", showtest::framesOf(3000), 0.1f)});
  const int j2 = addAudioSub(q1, {constTone("B.wav", showtest::framesOf(3000), 0.2f)});
  for (int j : {j1, j2}) {
    aSub[j].nRelStartMode = JIX_RELSTART_AS_CUE;
    aSub[j].nRelStartTime = 0;
  }
  openEditorOnCue(q1);
  const int k1 = itemOf(j1), k2 = itemOf(j2);
  ASSERT_EQ(aAud[k2].nLinkedToAudPtr, k1) << "the two files start together";
  openBulkEdit();
  chooseField(WBE_FLD_REL_START);
  ASSERT_EQ(column(1), (std::vector<std::string>{aSub[j1].sSubLabel, aSub[j2].sSubLabel}));
  typeInto(gWBE.txtNewValue, "1");
  tickRows({1});
  click(gWBE.btnApply);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aSub[j2].nRelStartTime, 1000);
  EXPECT_EQ(aAud[k2].nLinkedToAudPtr, -1) << "no longer started with the first";
  click(gWBE.btnCancel);
  run(100);
  const int64_t f0 = go();
  run(4300);
  const audiotest::tyWav w = heard();
  for (const auto& [ms, fValue] : {std::pair{500, 0.1f}, {900, 0.1f}, {1200, 0.3f}, {2900, 0.3f}, {3500, 0.2f}})
    EXPECT_NEAR(w.at(f0 + showtest::framesOf(ms), 0), fValue, 0.005f) << ms << " ms after Go";
  EXPECT_EQ(takeBoxes(), "");
}

// A start time or fade time written here shows on the main window's panel
// of a cue that is not playing, as the same edit in the editor does:
// nothing else refreshes an idle cue's panel.
TEST_F(EditorBulkEdit, TimesWrittenShowOnTheIdleCuesPanels) {
  const int q1 = steadyToneCue("Q1", 3000);
  const int q2 = steadyToneCue("Q2", 3000);
  const int j2 = aCue[q2].nFirstSubIndex;
  const int k2 = itemOf(j2);
  openEditorOnCue(q1);
  auto panelText = [&] {
    for (size_t n = 0; n < gaDispPanel.size(); n++)
      if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == j2)
        return guiGetGadgetText(gaPnlVars[n].lblOtherInfo);
    return std::string("(no panel)");
  };
  settleAfter(200);
  ASSERT_NE(panelText(), "(no panel)");
  struct tyCase {
    int nField;
    const char* sTyped;
    std::function<std::string()> fnShown;  // the part of the panel's text the value gives
  };
  const tyCase kCases[] = {
      {WBE_FLD_REL_START, "2", [&] { return RelStartToString(aSub[j2].nRelStartTime, aSub[j2].nRelStartMode); }},
      {WBE_FLD_FADE_IN_TIME, "1.5", [&] { return timeToStringBWZ(aAud[k2].nFadeInTime, 0); }},
      {WBE_FLD_FADE_OUT_TIME, "0.75", [&] { return timeToStringBWZ(aAud[k2].nFadeOutTime, 0); }},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.nField);
    openBulkEdit();
    chooseField(c.nField);
    typeInto(gWBE.txtNewValue, c.sTyped);
    tickRows({1});
    click(gWBE.btnOK);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_FALSE(guiIsWindow(WBE));
    const std::string sShown = c.fnShown();
    ASSERT_FALSE(sShown.empty());
    for (int t = 0; t < 3000 && panelText().find(sShown) == std::string::npos; t += 100) settleAfter(100);
    EXPECT_NE(panelText().find(sShown), std::string::npos) << "panel: " << panelText() << ", not " << sShown;
  }
  EXPECT_LT(aCue[q2].nCueState, JIX_CUE_STATE_FADING_IN) << "the cue stayed idle";
}

// A stop/fade/release cue's row in the main window's cue list shows its
// length and what it fades by: its own fade time, else the fade-out of the
// files it fades out, and a playlist's fade-out. Each of these written here
// shows in that row, as the cue list shows them once it is filled again.
TEST_F(EditorBulkEdit, TimesWrittenShowInTheCueListRowsOfTheCuesFadingByThem) {
  const int q1 = fadingCue("Q1", 0);
  const int k1 = itemOf(aCue[q1].nFirstSubIndex);
  aAud[k1].nFadeOutTime = aAud[k1].nCurrFadeOutTime = 1000;
  const int q3 = addCue("Q3");
  aCue[q3].sDescr = "Q3 list";
  const int j3 = addPlaylist(q3, {indexTone("P1.wav", showtest::framesOf(4000))});
  aSub[j3].sSubDescr = "List";
  aSub[j3].nPLFadeOutTime = aSub[j3].nPLCurrFadeOutTime = 1000;
  // Q2 and Q4 fade out Q1 and Q3, by the fade times of those cues.
  auto fadeOutCue = [&](const std::string& sLabel, const std::string& sTarget) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " fades " + sTarget;
    const int j = addSub(q, "S");
    aSub[j].sSubDescr = "Fade " + sTarget;
    aSub[j].nSFRCueType[0] = 12;  // a named cue
    aSub[j].sSFRCue[0] = sTarget;
    aSub[j].nSFRAction[0] = 2;  // fade out
    aSub[j].nSFRTimeOverride = -2;
    return q;
  };
  const int q2 = fadeOutCue("Q2", "Q1");
  const int q4 = fadeOutCue("Q4", "Q3");
  openEditorOnCue(q1);
  settleAfter(200);
  auto rowShown = [&](int q) {
    return cueListCell(q, JIX_GRDCUES_COL_FN) + " | " + cueListCell(q, JIX_GRDCUES_COL_DU);
  };
  auto rowDue = [&](int q) { return getSubFileNameForGrid(aCue[q].nFirstSubIndex) + " | " + getLengthForGrid(q); };
  ASSERT_EQ(rowShown(q2), rowDue(q2));
  ASSERT_EQ(cueListCell(q2, JIX_GRDCUES_COL_DU), timeToStringBWZ(1000, 1000)) << "Q1's fade-out";
  ASSERT_EQ(rowShown(q4), rowDue(q4));
  struct tyCase {
    const char* sWhat;
    int nField;
    const char* sLabel;  // the row ticked
    const char* sTyped;  // nullptr: the check box ticked
    int nShowingCue;     // the cue whose row shows the value
  };
  const tyCase kCases[] = {
      {"a file's fade-out, the length of the cue fading it", WBE_FLD_FADE_OUT_TIME, "Q1", "2.5", q2},
      {"a playlist's fade-out, in the text of the cue fading it", WBE_FLD_SUB_FADE_OUT, "Q3", "1.5", q4},
      {"the cue's own fade time, its length and text", WBE_FLD_SFR_TIME, "Q2", "4", q2},
      {"go to the next cue, in its text", WBE_FLD_SFR_GO_NEXT, "Q2", nullptr, q2},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sWhat);
    const std::string sBefore = rowShown(c.nShowingCue);
    openBulkEdit();
    chooseField(c.nField);
    const std::vector<std::string> aLabels = column(1);
    const auto it = std::find(aLabels.begin(), aLabels.end(), c.sLabel);
    ASSERT_NE(it, aLabels.end()) << c.sLabel;
    if (c.sTyped) {
      typeInto(gWBE.txtNewValue, c.sTyped);
    } else {
      guiSetGadgetState(gWBE.chkNewValue, 1);
      post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
    }
    tickRows({static_cast<int>(it - aLabels.begin())});
    click(gWBE.btnOK);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_FALSE(guiIsWindow(WBE));
    const std::string sDue = rowDue(c.nShowingCue);
    ASSERT_NE(sDue, sBefore) << "the value written changes the row";
    for (int t = 0; t < 3000 && rowShown(c.nShowingCue) != sDue; t += 100) settleAfter(100);
    EXPECT_EQ(rowShown(c.nShowingCue), sDue);
  }
  EXPECT_EQ(cueListCell(q2, JIX_GRDCUES_COL_DU), timeToStringBWZ(4000, 4000));
}

// Cues switched off here while the main window stands at one of them: Go
// passes them, as it does a cue switched off in the cue panel.
TEST_F(EditorBulkEdit, GoPassesTheCuesSwitchedOff) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  openEditorOnCue(q2);
  ASSERT_EQ(gnCueToGo, q1);
  openBulkEdit();
  chooseField(WBE_FLD_CUE_ENABLED);
  tickRows({0});
  guiSetGadgetState(gWBE.chkNewValue, 0);
  post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_FALSE(aCue[q1].bCueCurrentlyEnabled);
  settleAfter(200);
  EXPECT_EQ(gnCueToGo, q2);
  WBE_Form_Unload();
  WMN_processGo(1, 0);
  settleAfter(100);
  EXPECT_LT(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING) << "the cue switched off does not play";
  EXPECT_GE(aCue[q2].nCueState, JIX_CUE_STATE_PLAYING);
}

// A cue switched off shows the disabled picture in the production tree, and
// its own picture again once an undo switches it back on, as after a click
// on the cue's own Enabled box.
TEST_F(EditorBulkEdit, TheTreeShowsACueSwitchedOffOrBackOnThroughUndoAndRedo) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  openEditorOnCue(q2);
  const int nOwn = treePictureOfCue(q2), nDisabled = gaProdTreeIcon[JIX_TREE_ICON_DISABLED];
  ASSERT_GT(nOwn, 0);
  ASSERT_NE(nOwn, nDisabled);
  openBulkEdit();
  chooseField(WBE_FLD_CUE_ENABLED);
  tickRows({1});
  guiSetGadgetState(gWBE.chkNewValue, 0);
  post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
  click(gWBE.btnOK);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_FALSE(guiIsWindow(WBE));
  ASSERT_FALSE(aCue[q2].bEnabled);
  EXPECT_EQ(treePictureOfCue(q2), nDisabled);
  undo();
  ASSERT_TRUE(aCue[q2].bEnabled);
  EXPECT_EQ(treePictureOfCue(q2), nOwn) << "the cue switched back on still shows the disabled picture";
  redo();
  ASSERT_FALSE(aCue[q2].bEnabled);
  EXPECT_EQ(treePictureOfCue(q2), nDisabled);
  EXPECT_EQ(takeBoxes(), "");
}

// A page written shows in the production tree's node of its cue, as the
// cue list shows the page, and an undo takes it out of both.
TEST_F(EditorBulkEdit, APageWrittenShowsInTheTreeAndAnUndoTakesItAway) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  openEditorOnCue(q2);
  auto nodeText = [](int c) {
    const int nItem = getTreeItemNoForNodeKey(aCue[c].nNodeKey);
    return nItem >= 0 ? guiGetGadgetItemText(gWET.tvwProdTree, nItem) : std::string("<none>");
  };
  const std::string sBefore = nodeText(q1);
  openBulkEdit();
  chooseField(WBE_FLD_PAGE);
  typeInto(gWBE.txtNewValue, "P7");
  tickRows({0});
  click(gWBE.btnOK);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(aCue[q1].sPageNo, "P7");
  ASSERT_NE(WET_buildCueNodeText(q1).find("P7"), std::string::npos) << "the tree names the page";
  EXPECT_EQ(nodeText(q1), WET_buildCueNodeText(q1));
  undo();
  ASSERT_EQ(aCue[q1].sPageNo, "");
  EXPECT_EQ(nodeText(q1), sBefore);
  redo();
  EXPECT_EQ(nodeText(q1), WET_buildCueNodeText(q1));
  EXPECT_EQ(takeBoxes(), "");
}

// Each field writes its own record: the cue's flags (a picture of a cue
// switched on then waits for the cue after it), page and hide option,
// a sub-cue's start time, a stop/fade/release sub-cue's options with the
// ones they exclude, a level change's curve and level.
TEST_F(EditorBulkEdit, EachFieldWritesItsRecordAndWhatGoesWithIt) {
  const int q1 = fadingCue("Q1", 0);
  const int j1 = aCue[q1].nFirstSubIndex;
  aSub[j1].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[j1].nRelStartTime = 1000;
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "Q2 stops";
  const int j2 = addSub(q2, "S");
  aSub[j2].sSubDescr = "Stops";
  aSub[j2].bSFRHoldAssocAutoStartCues = true;
  aSub[j2].bSFRGoNext = true;
  aSub[j2].nSFRGoNextDelay = grSubDef.nSFRGoNextDelay + 500;
  const int q3 = addCue("Q3");
  aCue[q3].sDescr = "Q3 fades";
  const int j3 = addLevelChange(q3, "Q1", "-20.0", 1000, 1);
  aSub[j3].sSubDescr = "Fade Q1";
  const int q4 = addCue("Q4");
  aCue[q4].sDescr = "Q4 list";
  const int j4 = addPlaylist(q4, {indexTone("P1.wav", showtest::framesOf(100))});
  aSub[j4].sSubDescr = "List";
  // A picture saved switched off, and a cue that starts at its end.
  const int q5 = pictureCue("Q5");
  aCue[q5].bEnabled = false;
  followerOf("Q6", "Q5", 0);
  openEditorOnCue(q1);
  openBulkEdit();
  // The row of the label ticked, the rest not.
  auto tick = [&](const std::string& sLabel) {
    const std::vector<std::string> a = column(1);
    const auto it = std::find(a.begin(), a.end(), sLabel);
    ASSERT_NE(it, a.end()) << sLabel;
    tickRows({static_cast<int>(it - a.begin())});
  };
  auto choose = [&](int64_t nData) {
    guiSetGadgetState(gWBE.cboNewValue, indexForComboBoxData(gWBE.cboNewValue, nData, -1));
    post(gWBE.cboNewValue, GUI_TYPE_CHANGE);
  };
  auto check = [&](bool bOn) {
    guiSetGadgetState(gWBE.chkNewValue, bOn ? 1 : 0);
    post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
  };
  struct tyCase {
    const char* sWhat;
    int nField;
    std::function<void()> fnEnter;
    const char* sLabel;
    std::function<bool()> fnWritten;
  };
  const std::vector<tyCase> cases = {
      {"exclusive", WBE_FLD_EXCLUSIVE, [&] { check(true); }, "Q1", [&] { return aCue[q1].bExclusive; }},
      {"page", WBE_FLD_PAGE, [&] { typeInto(gWBE.txtNewValue, " 12a "); }, "Q2",
       [&] { return aCue[q2].sPageNo == "12a"; }},
      {"hidden in list and panels", WBE_FLD_HIDE_CUE, [&] { choose(2); }, "Q3", [&] { return aCue[q3].nHideCueOpt == 2; }},
      {"no start time", WBE_FLD_REL_START, [] {}, "Q1", [&] { return aSub[j1].nRelStartTime == -2; }},
      {"complete clears do-not-start", WBE_FLD_SFR_COMPLETE, [&] { check(true); }, "Q2",
       [&] { return aSub[j2].bSFRCompleteAssocAutoStartCues && !aSub[j2].bSFRHoldAssocAutoStartCues; }},
      {"no go-next, its delay the default", WBE_FLD_SFR_GO_NEXT, [&] { check(false); }, "Q2",
       [&] { return !aSub[j2].bSFRGoNext && aSub[j2].nSFRGoNextDelay == grSubDef.nSFRGoNextDelay; }},
      {"curve", WBE_FLD_LC_TYPE, [&] { choose(3); }, "Q3", [&] { return aSub[j3].nLCType == 3; }},
      {"level of the level change", WBE_FLD_AUDIO_LEVELS, [&] { typeInto(gWBE.txtNewValue, "-4.5"); }, "Q3",
       [&] {
         return aSub[j3].sLCReqdDBLevel[0] == "-24.5" && aSub[j3].fLCReqdLevel[0] == dbStringToLevel("-24.5");
       }},
      // The level the production stores, not only the one that plays.
      {"level of an audio file", WBE_FLD_AUDIO_LEVELS, [&] { typeInto(gWBE.txtNewValue2, "-3"); }, "Q1",
       [&] {
         const tyAud& a = aAud[itemOf(j1)];
         return a.sDBLevel[0] == "-3.0" && a.fBVLevel[0] == dbStringToLevel("-3.0") && a.fBaseLevel[0] == a.fBVLevel[0] &&
                a.fSavedBVLevel[0] == a.fBVLevel[0];
       }},
      {"level of a playlist, its items following", WBE_FLD_AUDIO_LEVELS, [&] { typeInto(gWBE.txtNewValue2, "-12"); },
       "Q4",
       [&] {
         return aSub[j4].sPLMastDBLevel[0] == "-12.0" && aSub[j4].fPLMastBVLevel[0] == dbStringToLevel("-12.0") &&
                aAud[itemOf(j4)].fBVLevel[0] == dbStringToLevel("-12.0");
       }},
      {"disabled", WBE_FLD_CUE_ENABLED, [&] { check(false); }, "Q3",
       [&] { return !aCue[q3].bEnabled && !aCue[q3].bCueCurrentlyEnabled; }},
      // Its picture now waits for the cue after it, as an enabled cue's does.
      {"enabled", WBE_FLD_CUE_ENABLED, [&] { check(true); }, "Q5",
       [&] {
         return aCue[q5].bEnabled && aCue[q5].bCueCurrentlyEnabled && aAud[itemOf(aCue[q5].nFirstSubIndex)].bDelayHide;
       }},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    chooseField(c.nField);
    tick(c.sLabel);
    c.fnEnter();
    ASSERT_TRUE(getEnabled(gWBE.btnApply)) << "the row changes";
    click(gWBE.btnApply);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_TRUE(c.fnWritten());
    EXPECT_EQ(ticks(), 0) << "rebuilt, nothing ticked";
  }
  // A later bulk edit of do-not-start lists the cleared flag as it now is.
  chooseField(WBE_FLD_SFR_HOLD);
  EXPECT_EQ(column(grWBE.nOldValueCol), (std::vector<std::string>{""}));
}

// What the window refuses: a missing fade time, a dB change without its
// sign, a level above the production's maximum, and disabling a cue that an
// enabled cue of two sub-cues starts after. Each says why; nothing is written.
TEST_F(EditorBulkEdit, RefusedValuesSayWhyAndWriteNothing) {
  const int q1 = fadingCue("Q1", 500);
  const int q5 = fadingCue("Q5", 0);
  const int q6 = fadingCue("Q6", 0);
  addAudioSub(q6, {indexTone("Q6b.wav", showtest::framesOf(100))});
  aCue[q6].nActivationMethod = JIX_ACT_AUTO;
  aCue[q6].sAutoActCue = "Q5";
  aCue[q6].nAutoActPosn = 2;
  openEditorOnCue(q1);
  openBulkEdit();
  struct tyCase {
    const char* sWhat;
    int nField;
    int nBox;  // 0 none, 1 the first box, 2 the second
    const char* sTyped;
    std::vector<int> aTicked;
    int nButton;  // 0 none (the box's own check), else the button pressed
    std::string sBox;
  };
  const std::vector<tyCase> cases = {
      {"no fade time, Apply", WBE_FLD_FADE_IN_TIME, 0, "", {0}, gWBE.btnApply,
       "Bulk Edit\tNew value for this field must be entered (may be 0)"},
      {"no fade time, View Changes", WBE_FLD_FADE_IN_TIME, 0, "", {0}, gWBE.btnViewChanges,
       "Bulk Edit\tNew value for this field must be entered (may be 0)"},
      {"a dB change without its sign", WBE_FLD_AUDIO_LEVELS, 1, "3", {0}, 0,
       "must start with + (to increase the level) or - (to decrease the level)"},
      {"a level above the maximum", WBE_FLD_AUDIO_LEVELS, 2, "+3", {0}, 0,
       "is not valid for a dB level field"},
      {"disabling a cue an enabled cue of two sub-cues starts after", WBE_FLD_CUE_ENABLED, 0, "", {0, 1}, gWBE.btnOK,
       "Cannot disable cue Q5 as it is referred to by cue Q6 which is enabled"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    chooseField(c.nField);
    if (c.nField == WBE_FLD_CUE_ENABLED) {
      guiSetGadgetState(gWBE.chkNewValue, 0);
      post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
    }
    tickRows(c.aTicked);
    if (c.nBox) typeInto(c.nBox == 1 ? gWBE.txtNewValue : gWBE.txtNewValue2, c.sTyped);
    if (c.nButton) click(c.nButton);
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
    EXPECT_TRUE(guiIsWindow(WBE)) << "the window stays open";
    EXPECT_FALSE(undoAvailable()) << "nothing written";
    EXPECT_EQ(fadeIn(q1), 500);
    EXPECT_TRUE(aCue[q1].bEnabled);
    EXPECT_TRUE(aCue[q5].bEnabled);
    if (c.nBox) {
      EXPECT_EQ(cell(0, grWBE.nNewValueCol), cell(0, grWBE.nOldValueCol)) << "a refused value is not planned";
    }
  }
}

}  // namespace

namespace {

// The reference checks of a bulk enable or disable read the other rows'
// planned states: a cue and the cue that calls it go off together, and come
// back on together, but the caller alone is not switched on while its target
// stays off.
TEST_F(EditorBulkEdit, EnablingAndDisablingFollowTheOtherRowsPlannedStates) {
  const int q1 = fadingCue("Q1", 0);
  const int q2 = addCue("Q2");
  aSub[addSub(q2, "Q")].sCallCue = "Q1";
  openEditorOnCue(q1);
  struct tyCase {
    const char* sWhat;
    bool bOn;
    std::vector<int> aTicked;
    std::string sBox;
    bool bQ1, bQ2;  // the states after
  };
  const std::vector<tyCase> cases = {
      {"both off", false, {0, 1}, "", false, false},
      {"the caller alone on", true, {1},
       "JIX Editor\tCannot enable cue Q2 as it refers to cue Q1 which is disabled\n", false, false},
      {"both on", true, {0, 1}, "", true, true},
      {"the target alone off", false, {0},
       "JIX Editor\tCannot disable cue Q1 as it is referred to by cue Q2 which is enabled\n", true, true},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    openBulkEdit();
    chooseField(WBE_FLD_CUE_ENABLED);
    guiSetGadgetState(gWBE.chkNewValue, c.bOn ? 1 : 0);
    post(gWBE.chkNewValue, GUI_TYPE_LEFT_CLICK);
    tickRows(c.aTicked);
    click(gWBE.btnApply);
    EXPECT_EQ(takeBoxes(), c.sBox);
    EXPECT_EQ(aCue[q1].bEnabled, c.bQ1);
    EXPECT_EQ(aCue[q2].bEnabled, c.bQ2);
    WBE_Form_Unload();
    settle();
  }
}

// A fade-out over two audio-file cues of 3.000 s, one fading in over 1 s.
// The fades lie between the item's start and end positions, 0 and 2.999:
// 2 s more would overlap the fade-in, which the editor refuses, so the bulk
// edit refuses it before any row is written, with the editor's reason and
// the cue it is about; so too a time override on a stop that fades nothing.
// A fade-out that fits is written, and the editor then takes the cues as
// they are, their fades kept.
TEST_F(EditorBulkEdit, PlannedValuesAreCheckedAsTheEditorChecksThemBeforeAnyIsWritten) {
  const int q1 = fadingCue("Q1", 1000);
  const int q2 = fadingCue("Q2", 0);
  const int q3 = addCue("Q3");
  aCue[q3].sDescr = "Q3 stops";
  const int j3 = addSub(q3, "S");
  aSub[j3].sSubDescr = "Stop Q2";
  aSub[j3].nSFRCueType[0] = 12;  // a named cue
  aSub[j3].sSFRCue[0] = "Q2";
  aSub[j3].nSFRAction[0] = 1;  // stop: no fade
  openEditorOnCue(q1);
  openBulkEdit();
  const int k1 = itemOf(aCue[q1].nFirstSubIndex), k2 = itemOf(aCue[q2].nFirstSubIndex);
  ASSERT_EQ(aAud[k1].nCueDuration, 3000);
  ASSERT_EQ(aAud[k1].nAbsEndAt, 2999);
  const int nGroups = grUndo.nUndoGroupPtr;

  struct tyCase {
    const char* sWhat;
    int nField;
    const char* sTyped;
    std::vector<int> aTicked;
    std::string sBox;
  };
  const std::vector<tyCase> cases = {
      {"fades longer than the play length", WBE_FLD_FADE_OUT_TIME, "2", {0, 1},
       "Bulk Edit\tQ1: Fade In Time (1.000) + Fade Out Time (2.000) must not be greater than Play Length (2.999)"},
      {"a time override on a stop that fades nothing", WBE_FLD_SFR_TIME, "1", {0},
       "Bulk Edit\tQ3: Time Override for Fades must be blank as no"},
  };
  openBulkEdit();
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    chooseField(c.nField);
    typeInto(gWBE.txtNewValue, c.sTyped);
    tickRows(c.aTicked);
    ASSERT_TRUE(getEnabled(gWBE.btnOK));
    click(gWBE.btnOK);
    const std::string sBoxes = takeBoxes();
    EXPECT_EQ(sBoxes.rfind(c.sBox, 0), 0u) << sBoxes;
    EXPECT_EQ(std::count(sBoxes.begin(), sBoxes.end(), '\n'), 1) << "one box: " << sBoxes;
    EXPECT_TRUE(guiIsWindow(WBE)) << "the window stays open";
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "nothing written";
    EXPECT_LT(aAud[k1].nFadeOutTime, 0);
    EXPECT_LT(aAud[k2].nFadeOutTime, 0) << "not even the row the editor would take";
    EXPECT_LT(aSub[j3].nSFRTimeOverride, 0);
  }

  chooseField(WBE_FLD_FADE_OUT_TIME);
  typeInto(gWBE.txtNewValue, "1.5");
  tickRows({0, 1});
  click(gWBE.btnOK);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(guiIsWindow(WBE));
  EXPECT_EQ(aAud[k1].nFadeOutTime, 1500);
  EXPECT_EQ(aAud[k2].nFadeOutTime, 1500);
  select("Q2");
  select("Q1");
  select("Q2");
  EXPECT_EQ(takeBoxes(), "") << "the editor refused a value the bulk edit wrote";
  EXPECT_EQ(aAud[k1].nFadeInTime, 1000) << "the fades are kept";
  EXPECT_EQ(aAud[k1].nFadeOutTime, 1500);
}

}  // namespace

// The mouse resting on a cue's cell: a description the column cuts off shows
// whole as the cell's tip; the cue's label, shown whole, has none.
TEST_F(EditorBulkEdit, ACellCutOffByItsColumnShowsItsWholeTextAsItsTip) {
  const int q = fadingCue("Q1", 0);
  aCue[q].sDescr = "Thunder rolls in from the far side of the valley while the rain starts on the tin roof";
  fadingCue("Q2", 0);
  openEditorOnCue(q);
  struct TipsOn {
    bool bWas = gbShowToolTips;
    TipsOn() { gbShowToolTips = true; }  // the operator's option to show tips
    ~TipsOn() { gbShowToolTips = bWas; }
  } tipsOn;
  openBulkEdit();
  chooseField(WBE_FLD_FADE_IN_TIME);
  const int g = gWBE.grdBulkEdit;
  ASSERT_EQ(cell(0, 2), aCue[q].sDescr);
  ASSERT_EQ(cell(0, 1), "Q1");
  guiSetActiveWindow(WBE);
  settle();

  // The middle of row 0's cell in logical column c, in the list's coordinates.
  const auto centreOf = [g](int c, int& x, int& y) {
    x = 0;
    for (int k : guiColumnOrder(g)) {
      if (k == c) break;
      x += guiColumnWidth(g, k);
    }
    x += guiColumnWidth(g, c) / 2;
    y = guiListHeaderHeight(g) + guiListRowHeight(g) / 2;
  };
  // The tip shown once the mouse has rested at x, y; a tip hidden fades out,
  // so what shows is read once it is not sNot any more.
  const auto tipAfterRest = [g](int x, int y, const std::string& sNot) {
    guiInjectMouse(g, GUI_INJECT_MOVE, x, y, 0);
    guiInjectToolTipRest(g, x, y);
    std::string s = guiShownToolTip();
    for (int i = 0; i < 500 && s == sNot; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      settle();
      s = guiShownToolTip();
    }
    return s;
  };
  int x = 0, y = 0;
  centreOf(2, x, y);
  ASSERT_LT(guiColumnWidth(g, 2), 300) << "the description's column is narrower than its text";
  EXPECT_EQ(tipAfterRest(x, y, ""), aCue[q].sDescr);

  centreOf(1, x, y);
  EXPECT_EQ(tipAfterRest(x, y, aCue[q].sDescr), "") << "a label shown whole has no tip";
}

namespace {

// A level written to a file or a playlist that plays is heard at once (for
// a file past its fade-in's level point: the level points carry the level;
// for a list on the file it plays and on its next file), and Undo takes it
// back from the file still playing, whether the editor shows the cue or
// another one.
TEST_F(EditorBulkEdit, ALevelWrittenToAPlayingFileIsHeardAtOnce) { fileWrittenAndUndone(false); }
TEST_F(EditorBulkEdit, AnUndoneLevelIsTakenBackFromAPlayingFileTheEditorDoesNotShow) {
  fileWrittenAndUndone(true);
}
TEST_F(EditorBulkEdit, ALevelWrittenToAPlayingPlaylistIsHeardAtOnceAndOnItsNextFile) {
  playlistWrittenAndUndone(false);
}
TEST_F(EditorBulkEdit, AnUndoneLevelIsTakenBackFromAPlayingPlaylistTheEditorDoesNotShow) {
  playlistWrittenAndUndone(true);
}

// The control thread's pass reads what the write changes (the levels, the
// cues' links, the rows of the editor's playlist panel that a playing list
// looks its next file up in): while another thread holds the cue list, as
// a pass does, Apply waits for it and writes nothing meanwhile.
TEST_F(EditorBulkEdit, AWriteToAPlayingPlaylistWaitsWhileAnotherThreadHoldsTheCueList) {
  const int q = addCue("Q1");
  aCue[q].sDescr = "Q1 list";
  addPlaylist(q, {constTone("PL1.wav", showtest::framesOf(1000), 0.5f),
                  constTone("PL2.wav", showtest::framesOf(1500), 0.5f)});
  const int j = aCue[q].nFirstSubIndex;
  openEditorOnCue(q);
  go();
  run(300);
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), 1);
  typeInto(gWBE.txtNewValue2, "-12");
  tickRows({0});
  const float fBefore = aSub[j].fPLMastBVLevel[0];
  const float fNew = dbStringToLevel("-12");
  ASSERT_NE(fBefore, fNew);

  float fWhileHeld = 0.0f;
  jixtest::CueListHeldUntilMainWaits held([&] { fWhileHeld = aSub[j].fPLMastBVLevel[0]; });
  ASSERT_TRUE(held.held());
  // What the button runs, straight from here: settling first would run the
  // show's pass on this thread, which waits for the cue list itself.
  ASSERT_TRUE(getEnabled(gWBE.btnApply));
  WBE_btnApply_Click();
  held.done();
  settle();
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_TRUE(held.mainWaited()) << "Apply went on while another thread held the cue list";
  EXPECT_FLOAT_EQ(fWhileHeld, fBefore) << "written while another thread held the cue list";
  EXPECT_FLOAT_EQ(aSub[j].fPLMastBVLevel[0], fNew) << "written once the cue list was let go";
}

}  // namespace

namespace {

// A fade time that would carry its fade's level point past the item's own
// point is refused as the editor's fade field refuses it: the points would
// leave their order, and the item's list be reported broken at its next
// rebuild. A fade that stays short of the point is written, the list whole.
TEST_F(EditorBulkEdit, AFadeTimeCarryingItsPointPastAnotherIsRefused) {
  const int q1 = fadingCue("Q1", 500);
  const int k1 = itemOf(aCue[q1].nFirstSubIndex);
  openEditorOnCue(q1);
  ASSERT_EQ(aAud[k1].nAbsEndAt, 2999);
  const int n = addOneLevelPoint(k1, 1500, JIX_LVLPT_STD);
  addDBLevelPointItemsWithSameSettings(k1, n, -6.0f, 0.0f);
  setDerivedAudFields(k1);
  ASSERT_EQ(takeBoxes(), "");
  struct tyCase {
    int nField;
    const char* sTyped;
    std::string sBox;  // "" written
    int nFadeIn, nFadeOut;
  };
  const tyCase cases[] = {
      {WBE_FLD_FADE_IN_TIME, "2", "Bulk Edit\tQ1: Fade In Time (2.000) must be less than 1.500", 500, -2},
      {WBE_FLD_FADE_OUT_TIME, "2", "Bulk Edit\tQ1: Fade Out Time (2.000) must be less than 1.499", 500, -2},
      {WBE_FLD_FADE_IN_TIME, "1.4", "", 1400, -2},
      {WBE_FLD_FADE_OUT_TIME, "1.4", "", 1400, 1400},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sTyped);
    openBulkEdit();
    chooseField(c.nField);
    typeInto(gWBE.txtNewValue, c.sTyped);
    tickRows({0});
    click(gWBE.btnOK);
    const std::string sBoxes = takeBoxes();
    if (c.sBox.empty()) EXPECT_EQ(sBoxes, "");
    else EXPECT_EQ(sBoxes.rfind(c.sBox, 0), 0u) << sBoxes;
    EXPECT_EQ(guiIsWindow(WBE), !c.sBox.empty()) << "a refusal keeps the window open";
    if (guiIsWindow(WBE)) WBE_Form_Unload();
    EXPECT_EQ(aAud[k1].nFadeInTime, c.nFadeIn);
    EXPECT_EQ(aAud[k1].nFadeOutTime, c.nFadeOut);
    setDerivedAudFields(k1);
    EXPECT_EQ(sanityCheckLevelPoints(k1), 0) << "the point list stays in order";
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_GE(getLevelPointIndexForType(k1, JIX_LVLPT_STD, 1500), 0);
  }
}

}  // namespace

// An item's level box writes a gain with its "+": a ticked row planned at the
// level it holds, with nothing typed or with that level typed, is no change.
TEST_F(EditorBulkEdit, AGainHeldWithItsPlusIsNoChangeWhenPlannedAtItsLevel) {
  grProd.nMaxDBLevel = 12;
  const int t = fadingCue("T1", 0);
  openEditorOnCue(t);
  tyAud& a = aAud[itemOf(aCue[t].nFirstSubIndex)];
  a.fBVLevel[0] = dbStringToLevel("+3.5");
  a.sDBLevel[0] = levelToDBString(a.fBVLevel[0], false, true);
  ASSERT_EQ(a.sDBLevel[0], "+3.5") << "as the item's level box writes it";
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), 1);
  ASSERT_EQ(cell(0, grWBE.nOldValueCol), "+3.5");
  struct tyCase {
    const char* sChange;
    const char* sNew;
  };
  for (const tyCase& c : std::vector<tyCase>{{"", ""}, {"0", ""}, {"", "3.5"}, {"", "+3.5"}}) {
    SCOPED_TRACE(std::string("change ") + c.sChange + " new " + c.sNew);
    EXPECT_EQ(plannedLevelOfRow(0, c.sChange, c.sNew), "+3.5");
    EXPECT_FALSE(WBE_rowChanges(gaBulkEditRow[0]));
  }
  EXPECT_EQ(plannedLevelOfRow(0, "+1", ""), "4.5") << "a real change is still planned";
  guiSetGadgetText(gWBE.txtNewValue, "");
  guiSetGadgetText(gWBE.txtNewValue2, "");
  tickRows({0});
  click(gWBE.btnApply);
  takeBoxes();
  click(gWBE.btnCancel);
  EXPECT_EQ(aAud[itemOf(aCue[t].nFirstSubIndex)].sDBLevel[0], "+3.5");
}

// The level rows of a playlist are one per named device (a blank slot
// between two gives none) and a picture-and-video sub-cue's one is its video
// sound's device unless muted; a device chosen lists its rows alone, and a
// change written lands in the slot each row names.
TEST_F(EditorBulkEdit, PlaylistAndVideoLevelRowsFollowTheirDevicesAndTheDeviceChosen) {
  addOutput("Back", "3-4");
  const int q = addCue("P1");
  aCue[q].sDescr = "P1 list";
  const int p = addPlaylist(q, {constTone("PL1.wav", showtest::framesOf(1000), 0.5f)});
  aSub[p].sPLLogicalDev[2] = "Back";
  aSub[p].sPLMastDBLevel[2] = "-3.0";
  const int q2 = addCue("V1");
  aCue[q2].sDescr = "V1 video";
  const int a = addSub(q2, "A");
  aSub[a].sVideoLogicalAudioDev = "Back";
  aSub[a].sPLMastDBLevel[0] = "-7.0";
  const int q3 = addCue("V2");
  aCue[q3].sDescr = "V2 video";
  const int a2 = addSub(q3, "A");
  aSub[a2].sVideoLogicalAudioDev = "Front";
  aSub[a2].bMuteVideoAudio = true;
  openEditorOnCue(q);
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  const auto rows = [] {
    std::vector<std::string> a;
    for (int r = 0; r < guiCountGadgetItems(gWBE.grdBulkEdit); ++r)
      a.push_back(cell(r, 1) + "/" + cell(r, 4) + "/" + cell(r, grWBE.nOldValueCol));
    return a;
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"P1/Front/0.0", "P1/Back/-3.0", "V1/Back/-7.0"}));
  ASSERT_EQ(guiGetGadgetItemText(gWBE.cboDevice, 2), "Back");
  guiSetGadgetState(gWBE.cboDevice, 2);
  post(gWBE.cboDevice, GUI_TYPE_CHANGE);
  EXPECT_EQ(rows(), (std::vector<std::string>{"P1/Back/-3.0", "V1/Back/-7.0"}));
  tickRows({0, 1});
  typeInto(gWBE.txtNewValue, "+2");
  click(gWBE.btnApply);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aSub[p].sPLMastDBLevel[0], "0.0") << "a device not chosen keeps its level";
  EXPECT_EQ(aSub[p].sPLMastDBLevel[2], "-1.0");
  EXPECT_EQ(aSub[a].sPLMastDBLevel[0], "-5.0");
}

// In a language that writes fractions with a comma, the page is a text of
// any characters: typed after a time or a level was chosen (boxes that show
// the language's comma), "1,5" is written as typed, and a page with a point
// keeps its point.
TEST_F(EditorBulkEdit, APageTypedAfterATimeIsWrittenAsTypedInALanguageWithADecimalComma) {
  struct tyPointAgain {
    ~tyPointAgain() { gsDecimalMarker = "."; }
  } point;
  gsDecimalMarker = ",";
  const int q1 = fadingCue("Q1", 0), q2 = fadingCue("Q2", 0);
  openEditorOnCue(q1);
  for (const int nFirst : {0, WBE_FLD_REL_START, WBE_FLD_AUDIO_LEVELS}) {
    for (const std::string sPage : {"1,5", "2.5"}) {
      SCOPED_TRACE(std::to_string(nFirst) + " then " + sPage);
      openBulkEdit();
      chooseField(nFirst);
      chooseField(WBE_FLD_PAGE);
      typeInto(gWBE.txtNewValue, sPage);
      tickRows({1});
      click(gWBE.btnViewChanges);
      EXPECT_EQ(cell(1, grWBE.nNewValueCol), sPage);
      click(gWBE.btnOK);
      ASSERT_EQ(takeBoxes(), "");
      EXPECT_EQ(aCue[q2].sPageNo, sPage);
      settle();
    }
  }
}

// Old levels as a hand-edited file may hold them: in lower case, with a
// unit, above the top or below the bottom of the range. A level outside the
// range is planned from its bound, which is no capping.
TEST_F(EditorBulkEdit, HandWrittenOldLevelsArePlannedFromWithinTheRange) {
  struct tyCase {
    const char *sOld, *sChange, *sNew, *sPlanned;
    bool bCapped;
  };
  const std::vector<tyCase> cases = {
      {"-inf", "+6", "", "-69.0", false}, {"+20", "", "", "0.0", false}, {"-90", "", "", "-INF", false},
      {"-90", "+6", "", "-69.0", false}, {"-6dB", "-1", "", "-7.0", false}, {"-75.0", "+1", "", "-74.0", false},
      {"-10", "", "0", "0.0", false}, {"-10", "", "+0.04", "0.0", false}, {"-10", "", "-74.96", "-INF", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string sLabel = "L" + std::to_string(i + 1);
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    addAudioSub(q, {indexTone(sLabel + ".wav", showtest::framesOf(100))});
  }
  openEditorOnCue(1);
  for (size_t i = 0; i < cases.size(); ++i) aAud[itemOf(aCue[static_cast<int>(i) + 1].nFirstSubIndex)].sDBLevel[0] = cases[i].sOld;
  openBulkEdit();
  chooseField(WBE_FLD_AUDIO_LEVELS);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const tyCase& c = cases[i];
    SCOPED_TRACE(std::string(c.sOld) + " change " + c.sChange + " new " + c.sNew);
    EXPECT_EQ(plannedLevelOfRow(static_cast<int>(i), c.sChange, c.sNew), c.sPlanned);
    EXPECT_EQ(gaBulkEditRow[i].bCapped, c.bCapped);
  }
}
