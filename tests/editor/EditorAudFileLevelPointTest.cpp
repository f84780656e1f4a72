// Level points of an audio-file item edited on its waveform: added, removed
// and copied from the graph's menu where the operator right-clicked, shown in
// the device rows with their relative levels, typed individually, synced or
// linked, kept in the production and heard after it is loaded again.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "EditorAudFileShow.h"
#include "GuiEnv.h"
#include "audio/EditorLists.h"
#include "audio/VUDisplay.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

using namespace editortest;

namespace {

constexpr int kVkDelete = 0x2E;

// Tracks are chosen only while the outside audio server is the audio
// driver: the driver of this scope, the one before it put back after.
struct tyOnTheAudioServer {
  int nDriver = gnCurrAudioDriver;
  tyOnTheAudioServer() { gnCurrAudioDriver = JIX_DRV_SMS_ASIO; }
  ~tyOnTheAudioServer() { gnCurrAudioDriver = nDriver; }
  tyOnTheAudioServer(const tyOnTheAudioServer&) = delete;
  tyOnTheAudioServer& operator=(const tyOnTheAudioServer&) = delete;
};

class EditorAudFileLevelPoint : public EditorAudFileShow {
 protected:
  // The level, in dB, at which the recording's frame at file time nFileMs
  // was heard on channel 0, the item's start heard at frame fStart: each
  // frame holds its file frame's index, heard at the level of the moment.
  static double heardDB(const audiotest::tyWav& h, int64_t fStart, int nFileMs) {
    const int64_t nFileFrame = showtest::framesOf(nFileMs);
    const int64_t f = fStart + nFileFrame - showtest::framesOf(kStartAt);
    return 20.0 * std::log10(std::max(std::fabs(h.at(f, 0)), 1e-12f) / ((nFileFrame + 1) * kStep24));
  }
  // The recording on Front and on Rear, both at 0 dB; with sSpare, one
  // more output the production has, on channel 5.
  void openOnTwoDevices(int nFadeOutTime = -2, const char* sSpare = nullptr) {
    addOutput("Rear", "3-4");
    if (sSpare) addOutput(sSpare, "5");
    ASSERT_NO_FATAL_FAILURE(openOnRecording(nFadeOutTime));
    chooseDevice(1, "Rear");
    ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
    typeInto(gWQF.txtDBLevel[1], "0");
    WQF_setCurrentDevInfo(0, 1, 1, 0);
  }
  // As openOnTwoDevices, with row 2 on Front too, on row 0's tracks: two
  // rows share one device and its items of the level points.
  void openWithTwoRowsOnFront() {
    ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
    chooseDevice(2, "Front");
    ASSERT_EQ(aAud[k_].sLogicalDev[2], aAud[k_].sLogicalDev[0]);
    ASSERT_EQ(aAud[k_].sTracks[2], aAud[k_].sTracks[0]);
  }
  static int xOf(int nTime) { return rMG2.nGraphLeft + static_cast<int>(std::lround(nTime / rMG2.fMsPerPixel)); }
  static int timeAt(int x) { return static_cast<int>(std::nearbyint((x - rMG2.nGraphLeft) * rMG2.fMsPerPixel)); }
  // A right click on the waveform at x, y, then the graph menu's entry chosen.
  void menuAt(int x, int y, int nItem) {
    const int g = gWQF.cvsGraph;
    guiInjectMouse(g, GUI_INJECT_MOVE, x, y, 0);
    guiInjectMouse(g, GUI_INJECT_PRESS, x, y, GUI_BUTTON_RIGHT);
    guiInjectMouse(g, GUI_INJECT_RELEASE, x, y, GUI_BUTTON_RIGHT);
    settle();
    chooseMenu(WET, nItem);
  }
  // The same on the marker of a level point.
  void menuOnPoint(int p, int nItem) {
    for (const tyMarker& m : rMG2.aMarker)
      if (m.nLvlPtIndex == p && m.nMarkerType == JIX_MARKER_LP) {
        menuAt(static_cast<int>(m.fCentreX), static_cast<int>(m.fCentreY), nItem);
        return;
      }
    ADD_FAILURE() << "no marker for point " << p;
  }
  int midY() const { return rMG2.nGraphTop + rMG2.nGraphHeight / 2; }
  // The preview started at fPlay, its fade-out moved from tOld to tNew on
  // the way, played on to its end and then played again: the first run is
  // heard fading out as the second, from tNew.
  void expectFadeOutAsPlayedAgain(int64_t fPlay, int tNew, int tOld) {
    run(2600);
    ASSERT_NE(state(), JIX_CUE_STATE_PLAYING) << "played to its end";
    run(100);
    const int64_t fAgain = click(gWQF.btnEditPlay);
    run(2700);
    const audiotest::tyWav h = heard();
    const int64_t fStart = firstSounding(h, fPlay), fStart2 = firstSounding(h, fAgain);
    ASSERT_GE(fStart, 0) << "nothing heard";
    ASSERT_GE(fStart2, 0) << "nothing heard the second time";
    EXPECT_GT(heardDB(h, fStart, tNew - 150), -0.5) << "at the device's level before the fade-out";
    for (int nMs : {tNew + 300, (tNew + tOld) / 2, tOld + 100})
      EXPECT_NEAR(heardDB(h, fStart, nMs), heardDB(h, fStart2, nMs), 0.5) << nMs << " ms into the file";
    EXPECT_LT(heardDB(h, fStart2, (tNew + tOld) / 2), -3.0) << "played again, it is fading out there";
  }
  // Entry nItem of a combo chosen, as the operator does.
  void choose(int c, int nItem) {
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, nItem);
    settleAfter(40);
  }
  // The relative levels' selection chosen in its combo.
  void chooseLevelSel(int nSel) { choose(gWQF.cboLevelSel, indexForComboBoxData(gWQF.cboLevelSel, nSel, -1)); }
  // Row d's device chosen in its combo.
  void chooseDevice(int d, const std::string& sDev) {
    choose(gWQF.cboLogicalDevF[d], indexForComboBoxText(gWQF.cboLogicalDevF[d], sDev, -1));
  }
  // Back from a level point to the devices' own levels.
  void showTheDevicesLevels() { choose(gWQF.cboDevSel, 0); }
  const tyLvlPt& pointOf(int nType, int nTime = -1) const {
    const int p = getLevelPointIndexForType(k_, nType, nTime);
    EXPECT_GE(p, 0) << "no point of type " << nType;
    return aAud[k_].aPoint[static_cast<size_t>(std::max(p, 0))];
  }
  // Row d's item of a point.
  const tyLvlPtItem& itemOf(const tyLvlPt& pt, int d) const {
    const int p = static_cast<int>(&pt - aAud[k_].aPoint.data());
    const int i = getLevelPointItemIndex(k_, p, aAud[k_].sLogicalDev[d], aAud[k_].sTracks[d]);
    EXPECT_GE(i, 0) << "row " << d;
    return pt.aItem[static_cast<size_t>(std::max(i, 0))];
  }
  // A standard point added on the waveform at nMs and row d's relative
  // level typed at it; the point's time.
  int addPointWithLevel(int nMs, int d, const char* sRelDB) {
    const int t = timeAt(xOf(nMs));
    menuAt(xOf(nMs), midY(), WQF_mnu_AddStdLvlPt);
    typeInto(gWQF.txtRelDBLevel[d], sRelDB);
    EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), d).fLvlPtItemRelDBLevel, std::stof(sRelDB));
    return t;
  }
};

TEST_F(EditorAudFileLevelPoint, AStandardPointTakesThePreviousPointsItemsAndIsShown) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const tyWQFGadgets& w = gWQF;
  EXPECT_TRUE(getEnabled(w.chkLoop));
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  EXPECT_EQ(takeBoxes(), "");
  const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
  const tyLvlPt& start = pointOf(JIX_LVLPT_START);
  for (int d : {0, 1}) {
    EXPECT_EQ(itemOf(pt, d).fLvlPtItemRelDBLevel, itemOf(start, d).fLvlPtItemRelDBLevel) << "row " << d;
    EXPECT_EQ(itemOf(pt, d).fLvlPtItemPan, itemOf(start, d).fLvlPtItemPan) << "row " << d;
    EXPECT_TRUE(itemOf(pt, d).bLvlPtItemInclude);
  }
  EXPECT_TRUE(rWQF.bLevelPointCurrent) << "the new point is the one shown";
  EXPECT_EQ(rWQF.nCurrLevelPointTime, t);
  EXPECT_EQ(guiGetGadgetText(w.cboDevSel), pt.sLvlPtLevelDesc);
  EXPECT_FALSE(guiGadgetHidden(w.cntDevRelLevel[0]));
  EXPECT_TRUE(guiGadgetHidden(w.cntDevLevel[0]));
  EXPECT_EQ(guiGetGadgetText(w.txtRelDBLevel[0]), "+0.0");
  EXPECT_TRUE(getEnabled(w.chkDevInclude[0])) << "a standard point's devices may be left out";
  EXPECT_FALSE(getEnabled(w.chkLoop)) << "no loop with a standard point";

  // A second point at the same place is refused.
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  EXPECT_EQ(takeBoxes(), "Add Standard Level Point\tCannot add a Level Point at " + timeToStringT(t, 0) +
                             " as there is an existing Level Point at this position\n");
  undo();
  EXPECT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), 0) << "one undo takes the point away";
}

TEST_F(EditorAudFileLevelPoint, FadePointsSetAndClearTheirFades) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices(400));
  const tyWQFGadgets& w = gWQF;
  const int x = xOf(900), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddFadeInLvlPt);
  EXPECT_EQ(aAud[k_].nFadeInTime, t - kStartAt);
  EXPECT_EQ(guiGetGadgetText(w.txtFadeInTime), timeToStringBWZT(t - kStartAt, 0));
  EXPECT_EQ(rWQF.nCurrLevelPointType, JIX_LVLPT_FADE_IN);

  // The fade-out point removed: no fade out, the end heard at the device level.
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_FADE_OUT, -1);
  ASSERT_GE(p, 0);
  menuOnPoint(p, WQF_mnu_RemoveLvlPt);
  EXPECT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_FADE_OUT, -1), 0);
  EXPECT_LE(aAud[k_].nFadeOutTime, 0);
  EXPECT_EQ(guiGetGadgetText(w.txtFadeOutTime), "");
  const tyLvlPt& end = pointOf(JIX_LVLPT_END);
  for (int d : {0, 1}) EXPECT_EQ(itemOf(end, d).fLvlPtItemRelDBLevel, 0.0f) << "row " << d;
  EXPECT_EQ(rWQF.nCurrLevelPointType, JIX_LVLPT_END) << "the point that followed is shown";
}

TEST_F(EditorAudFileLevelPoint, SamePanAsNextChangesOnlyTheGraphDevicesItem) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x1 = xOf(1200), x2 = xOf(2000), t1 = timeAt(x1), t2 = timeAt(x2);
  menuAt(x1, midY(), WQF_mnu_AddStdLvlPt);
  menuAt(x2, midY(), WQF_mnu_AddStdLvlPt);
  // The second point's pans, each its own: Front to 250, Rear to 750.
  choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, JIX_LVLPT_PAN_INDIV, -1));
  ASSERT_EQ(aAud[k_].nLvlPtPanSel, JIX_LVLPT_PAN_INDIV);
  typeInto(gWQF.txtPan[0], "250");
  typeInto(gWQF.txtPan[1], "750");
  const int p2 = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t2);
  ASSERT_GE(p2, 0);
  EXPECT_FLOAT_EQ(itemOf(aAud[k_].aPoint[p2], 0).fLvlPtItemPan, panStringToPan("250"));
  WQF_setCurrentDevInfo(0, 1, 1, 0);
  const int p1 = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1);
  menuOnPoint(p1, WQF_mnu_SamePanAsNext);
  EXPECT_EQ(takeBoxes(), "");
  const tyLvlPt& pt1 = pointOf(JIX_LVLPT_STD, t1);
  EXPECT_FLOAT_EQ(itemOf(pt1, 0).fLvlPtItemPan, panStringToPan("250")) << "the graph device's item";
  EXPECT_EQ(itemOf(pt1, 1).fLvlPtItemPan, 0.0f) << "the other device's item stays";
  EXPECT_EQ(rWQF.nCurrLevelPointTime, t1) << "the point changed is shown";
  picture("editor-audio-file-level-points.png");
}

// The points of an item need not hold their items in one order: a device
// given to a row later goes to the end of the points there are, while a
// point added afterwards lists its items in row order.
TEST_F(EditorAudFileLevelPoint, SameLevelAsPreviousTakesTheGraphDevicesOwnItemWhateverTheOrder) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x1 = xOf(1200), x2 = xOf(2000), t1 = timeAt(x1), t2 = timeAt(x2);
  menuAt(x1, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  typeInto(gWQF.txtRelDBLevel[0], "-4");
  typeInto(gWQF.txtRelDBLevel[1], "-9");
  menuAt(x2, midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[0], "+0");
  typeInto(gWQF.txtRelDBLevel[1], "+0");
  EXPECT_EQ(takeBoxes(), "");
  const int p1 = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1);
  ASSERT_GE(p1, 0);
  tyLvlPt& first = aAud[k_].aPoint[static_cast<size_t>(p1)];
  ASSERT_EQ(first.nMaxLvlPtItem, 1);
  std::swap(first.aItem[0], first.aItem[1]);
  ASSERT_EQ(first.aItem[0].sLvlPtItemLogicalDev, "Rear");
  for (int d : {0, 1}) {
    WQF_setCurrentDevInfo(d, 1, 1, 0);
    const int p2 = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t2);
    menuOnPoint(p2, WQF_mnu_SameLvlAsPrev);
    EXPECT_EQ(takeBoxes(), "") << "row " << d;
  }
  const tyLvlPt& second = pointOf(JIX_LVLPT_STD, t2);
  EXPECT_FLOAT_EQ(itemOf(second, 0).fLvlPtItemRelDBLevel, -4.0f) << "Front takes Front's level";
  EXPECT_FLOAT_EQ(itemOf(second, 1).fLvlPtItemRelDBLevel, -9.0f) << "Rear takes Rear's level";
  EXPECT_EQ(itemOf(second, 0).sLvlPtItemLogicalDev, "Front");
}

// A device taken off its row leaves its items on the points made before
// (to find its levels again when it comes back), not on those made after:
// the points' items of the rows' devices are what the copy compares.
TEST_F(EditorAudFileLevelPoint, SameLevelAsPreviousAfterADeviceWasTakenOffItsRow) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x1 = xOf(1200), t1 = timeAt(x1);
  menuAt(x1, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  typeInto(gWQF.txtRelDBLevel[0], "-4");
  typeInto(gWQF.txtRelDBLevel[1], "-9");
  showTheDevicesLevels();
  chooseDevice(1, "");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "");
  WQF_setCurrentDevInfo(0, 1, 1, 0);  // the graph's row is Front's again
  const int x2 = xOf(2000), t2 = timeAt(x2);
  menuAt(x2, midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[0], "+0");
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(pointOf(JIX_LVLPT_STD, t1).nMaxLvlPtItem, 1) << "Rear's item stays on the earlier point";
  menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t2), WQF_mnu_SameLvlAsPrev);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t2), 0).fLvlPtItemRelDBLevel, -4.0f);
  // Rear put back finds its level on the earlier point, and both points
  // have an item for it again.
  showTheDevicesLevels();
  chooseDevice(1, "Rear");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t1), 1).fLvlPtItemRelDBLevel, -9.0f);
  EXPECT_EQ(pointOf(JIX_LVLPT_STD, t1).nMaxLvlPtItem, 1);
  EXPECT_EQ(pointOf(JIX_LVLPT_STD, t2).nMaxLvlPtItem, 1);
}

// The rows' device and track combos are locked while a level point is
// shown, and offered again once the devices' own levels are back.
TEST_F(EditorAudFileLevelPoint, BackToTheDevicesLevelsTheTrackCombosAreOfferedAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const tyOnTheAudioServer server;
  WQF_setCboTracksEnabled(-1);
  ASSERT_TRUE(getEnabled(gWQF.cboTracks[0]));
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_TRUE(rWQF.bLevelPointCurrent);
  EXPECT_FALSE(getEnabled(gWQF.cboTracks[0]));
  EXPECT_FALSE(getEnabled(gWQF.cboLogicalDevF[0]));
  showTheDevicesLevels();
  ASSERT_FALSE(rWQF.bLevelPointCurrent) << "the devices' own levels";
  for (int d : {0, 1}) {
    EXPECT_TRUE(getEnabled(gWQF.cboLogicalDevF[d])) << "row " << d;
    EXPECT_TRUE(getEnabled(gWQF.cboTracks[d])) << "row " << d;
  }
}

// While the preview plays, the rows' devices stay locked when the devices'
// own levels come back from a level point, as they are whenever the item is
// under way; they are offered again once it is stopped.
TEST_F(EditorAudFileLevelPoint, BackToTheDevicesLevelsWhileThePreviewPlaysTheDevicesStayLocked) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_TRUE(rWQF.bLevelPointCurrent);
  click(gWQF.btnEditPlay);
  run(200);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  showTheDevicesLevels();
  ASSERT_FALSE(rWQF.bLevelPointCurrent) << "the devices' own levels";
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  for (int d : {0, 1}) EXPECT_FALSE(getEnabled(gWQF.cboLogicalDevF[d])) << "row " << d << " while playing";
  click(gWQF.btnEditStop);
  for (int d : {0, 1}) EXPECT_TRUE(getEnabled(gWQF.cboLogicalDevF[d])) << "row " << d << " once stopped";
  EXPECT_EQ(takeBoxes(), "");
}

// The pan gadgets a level point's rows share with the devices' rows show each
// row's own pan again once the devices' levels are back, and are offered as
// the device allows, whatever the point's pan selection had them show.
TEST_F(EditorAudFileLevelPoint, BackToTheDevicesLevelsEachRowsOwnPanIsShownAndOffered) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  typeInto(gWQF.txtPan[1], "750");
  ASSERT_FLOAT_EQ(aAud[k_].fPan[1], panStringToPan("750"));
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_EQ(takeBoxes(), "");
  const struct {
    const char* sName;
    int nPanSel;
  } aCases[] = {{"the devices' pans", JIX_LVLPT_PAN_USE_AUD_DEV}, {"individual", JIX_LVLPT_PAN_INDIV}};
  for (const auto& c : aCases) {
    // The point chosen again in the selector, as the operator does.
    const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
    choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p, 0));
    choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, c.nPanSel, -1));
    ASSERT_EQ(aAud[k_].nLvlPtPanSel, c.nPanSel) << c.sName;
    ASSERT_TRUE(rWQF.bLevelPointCurrent) << c.sName;
    if (c.nPanSel == JIX_LVLPT_PAN_INDIV) typeInto(gWQF.txtPan[1], "250");
    showTheDevicesLevels();
    ASSERT_FALSE(rWQF.bLevelPointCurrent) << c.sName;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[1]), "750") << c.sName;
    EXPECT_EQ(Sld_GetValue(gWQF.sldPan[1]), 750) << c.sName;
    EXPECT_TRUE(getEnabled(gWQF.txtPan[1])) << c.sName;
    EXPECT_TRUE(Sld_GetEnabled(gWQF.sldPan[1])) << c.sName;
    EXPECT_TRUE(getEnabled(gWQF.btnCenter[1])) << c.sName;
    EXPECT_EQ(takeBoxes(), "") << c.sName;
  }
}

// The two selections head the columns they rule: the levels' over the three
// level texts, the pans' over the pan slider, centre button and pan text.
TEST_F(EditorAudFileLevelPoint, TheSelectionCombosAreCentredOverTheirColumns) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  const int nLabels = guiGadgetX(w.cntRelLevelLabels);
  auto centreOf = [&](int c) { return nLabels + guiGadgetX(c) + guiGadgetWidth(c) / 2; };
  const int nRel = guiGadgetX(w.cntDevRelLevel[0]);
  const int nLevelsLeft = nRel + guiGadgetX(w.txtDevDBLevel[0]);
  const int nLevelsRight = nRel + guiGadgetX(w.txtPlayDBLevel[0]) + guiGadgetWidth(w.txtPlayDBLevel[0]);
  EXPECT_NEAR(centreOf(w.cboLevelSel), (nLevelsLeft + nLevelsRight) / 2, 1);
  const int nPanLeft = Sld_GadgetX(w.sldPan[0]);
  const int nPanRight = guiGadgetX(w.txtPan[0]) + guiGadgetWidth(w.txtPan[0]);
  ASSERT_LT(guiGadgetWidth(w.cboPanSel), nPanRight - nPanLeft) << "the combo fits over the pan column";
  EXPECT_NEAR(centreOf(w.cboPanSel), (nPanLeft + nPanRight) / 2, 1);
}

// An Undo or Redo shows the panel afresh and then the level point that was
// shown: the device selection names that point again, and the next edit's
// undo is described by it.
TEST_F(EditorAudFileLevelPoint, AfterAnUndoTheLevelPointShownIsTheOneSelected) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  const std::string sPoint = pointOf(JIX_LVLPT_STD, t).sLvlPtLevelDesc;
  typeInto(gWQF.txtRelDBLevel[0], "-3");
  for (bool bUndo : {true, false}) {
    const char* sWhat = bUndo ? "undo" : "redo";
    if (bUndo) undo();
    else redo();
    ASSERT_TRUE(rWQF.bLevelPointCurrent) << sWhat;
    EXPECT_EQ(rWQF.nCurrLevelPointTime, t) << sWhat;
    EXPECT_FALSE(guiGadgetHidden(gWQF.cntDevRelLevel[0])) << sWhat;
    EXPECT_EQ(trimBlanks(guiGetGadgetText(gWQF.cboDevSel)), sPoint) << sWhat;
    EXPECT_EQ(rWQF.sCurrLevelPointText, sPoint + " ") << sWhat;
    EXPECT_FALSE(getEnabled(gWQF.cboLogicalDevF[0])) << sWhat << ": devices stay locked at a point";
  }
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -3.0f) << "redone";
}

// Shift+F12 and Shift+F11 step the devices' own levels while a level point
// is shown: its rows show each device's new level and what results from it.
TEST_F(EditorAudFileLevelPoint, LevelStepsWithALevelPointShownShowTheDevicesNewLevels) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  typeInto(gWQF.txtDBLevel[0], "-6");
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_TRUE(rWQF.bLevelPointCurrent);
  ASSERT_EQ(guiGetGadgetText(gWQF.txtDevDBLevel[0]), "-6.0");
  constexpr int kVkF11 = 0x7A, kVkF12 = 0x7B;
  for (int nKey : {kVkF12, kVkF11, kVkF11}) {
    key(nKey, GUI_MOD_SHIFT);
    for (int d : {0, 1}) {
      const float fDev = getTrimmedDBLevelExt(k_, d);
      EXPECT_EQ(guiGetGadgetText(gWQF.txtDevDBLevel[d]), relDBLevelToString(fDev)) << aAud[k_].sDBLevel[d];
      EXPECT_EQ(guiGetGadgetText(gWQF.txtPlayDBLevel[d]), "= " + relDBLevelToString(fDev)) << aAud[k_].sDBLevel[d];
    }
  }
  EXPECT_EQ(aAud[k_].sDBLevel[0], "-6.3");
  EXPECT_EQ(aAud[k_].sDBLevel[1], "-0.6") << "the row at the top moves down once the other has";
}

// A row's tracks chosen again on the audio server: the row's items of the
// level points follow it, with the levels they hold.
TEST_F(EditorAudFileLevelPoint, ARowsLevelPointItemsFollowItsTracks) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const tyOnTheAudioServer server;
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  typeInto(gWQF.txtRelDBLevel[0], "-5");
  const int nItems = pointOf(JIX_LVLPT_STD, t).nMaxLvlPtItem;
  showTheDevicesLevels();
  const int k = gWQF.cboTracks[0];
  const std::string sTracks = aAud[k_].sTracks[0];
  WQF_setCboTracksEnabled(0);
  ASSERT_TRUE(getEnabled(k));
  const int nOne = indexForComboBoxText(k, "1", -1);
  ASSERT_GE(nOne, 0);
  choose(k, nOne);
  ASSERT_EQ(aAud[k_].sTracks[0], tracksCode("1"));
  const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
  EXPECT_EQ(pt.nMaxLvlPtItem, nItems) << "no item left behind";
  EXPECT_FLOAT_EQ(itemOf(pt, 0).fLvlPtItemRelDBLevel, -5.0f);
  EXPECT_FLOAT_EQ(itemOf(pt, 1).fLvlPtItemRelDBLevel, 0.0f);
  EXPECT_EQ(getDevNoForLogicalDev(k_, itemOf(pt, 0).sLvlPtItemLogicalDev, itemOf(pt, 0).sLvlPtItemTracks), 0);
  undo();
  EXPECT_EQ(aAud[k_].sTracks[0], sTracks);
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -5.0f) << "undone with its items";
}

// A row given another device keeps its envelope: its items of the level
// points go with it, so every point still sets the row's level, now on the
// new device, and none is left for the device it left.
TEST_F(EditorAudFileLevelPoint, ARowsLevelPointItemsFollowItsNewDevice) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices(-2, "Side"));
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  typeInto(gWQF.txtRelDBLevel[1], "-5");
  const int nItems = pointOf(JIX_LVLPT_STD, t).nMaxLvlPtItem;
  const std::string sRearTracks = aAud[k_].sTracks[1];
  // Back to the devices' levels, where the device combos are offered.
  showTheDevicesLevels();
  ASSERT_TRUE(getEnabled(gWQF.cboLogicalDevF[1]));
  chooseDevice(1, "Side");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Side");
  for (int p = 0; p <= aAud[k_].nMaxLevelPoint; p++) {
    EXPECT_GE(getLevelPointItemIndex(k_, p, "Side", aAud[k_].sTracks[1]), 0) << "point " << p;
    EXPECT_LT(getLevelPointItemIndex(k_, p, "Rear", sRearTracks), 0) << "point " << p;
  }
  const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
  EXPECT_EQ(pt.nMaxLvlPtItem, nItems) << "no item left behind";
  EXPECT_FLOAT_EQ(itemOf(pt, 1).fLvlPtItemRelDBLevel, -5.0f);
  EXPECT_FLOAT_EQ(itemOf(pt, 0).fLvlPtItemRelDBLevel, 0.0f);
  undo();
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, -5.0f) << "undone with its items";
}

TEST_F(EditorAudFileLevelPoint, RelativeLevelsMoveIndividuallySyncedOrLinked) {
  struct Case {
    const char* sWhat;
    int nSel;
    const char* sFirst;  // typed in row 0 first
    const char* sTyped;  // then in row 1
    float fFront, fRear;
  } cases[] = {
      {"individual", JIX_LVLPT_LVL_INDIV, "-1", "-3", -1.0f, -3.0f},
      {"synced", JIX_LVLPT_LVL_SYNC, "-1", "-3", -3.0f, -3.0f},
      {"linked", JIX_LVLPT_LVL_LINK, "+0", "-2", -2.0f, -2.0f},
  };
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  for (const Case& k : cases) {
    chooseLevelSel(k.nSel);
    ASSERT_EQ(aAud[k_].nLvlPtLvlSel, k.nSel) << k.sWhat;
    typeInto(gWQF.txtRelDBLevel[0], k.sFirst);
    typeInto(gWQF.txtRelDBLevel[1], k.sTyped);
    EXPECT_EQ(takeBoxes(), "") << k.sWhat;
    const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
    EXPECT_FLOAT_EQ(itemOf(pt, 0).fLvlPtItemRelDBLevel, k.fFront) << k.sWhat;
    EXPECT_FLOAT_EQ(itemOf(pt, 1).fLvlPtItemRelDBLevel, k.fRear) << k.sWhat;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[0]), relDBLevelToString(k.fFront)) << k.sWhat;
  }
}

TEST_F(EditorAudFileLevelPoint, AnIncludeBoxLeavesARowsDeviceOutOfAStandardPoint) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  const int g = gWQF.chkDevInclude[1];
  ASSERT_EQ(getOwnState(g), 1);
  guiInjectClick(g, 4, 4);
  settleAfter(40);
  EXPECT_EQ(getOwnState(g), 0);
  EXPECT_FALSE(itemOf(pointOf(JIX_LVLPT_STD, t), 1).bLvlPtItemInclude);
  EXPECT_TRUE(itemOf(pointOf(JIX_LVLPT_STD, t), 0).bLvlPtItemInclude) << "the other row stays in";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[1]), "") << "nothing to show for a device left out";
  EXPECT_FALSE(getEnabled(gWQF.txtRelDBLevel[1]));
  EXPECT_EQ(rWQF.nCurrDevNo, 1) << "the row clicked is the graph's";
  undo();
  EXPECT_TRUE(itemOf(pointOf(JIX_LVLPT_STD, t), 1).bLvlPtItemInclude);
}

// The start point takes in every device: copying the next point's level
// from a device left out there keeps the device in at the start, as its
// fixed, ticked include box says, and the rows show its level.
TEST_F(EditorAudFileLevelPoint, TheStartPointTakingALeftOutItemsLevelKeepsItsDeviceIn) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t = addPointWithLevel(1500, 1, "-4");
  guiInjectClick(gWQF.chkDevInclude[1], 4, 4);
  settleAfter(40);
  ASSERT_FALSE(itemOf(pointOf(JIX_LVLPT_STD, t), 1).bLvlPtItemInclude);
  WQF_setCurrentDevInfo(1, 1, 1, 0);
  const std::pair<int, float> aCases[] = {
      {WQF_mnu_SameLvlAsNext, -4.0f}, {WQF_mnu_SamePanAsNext, 0.0f}, {WQF_mnu_SameAsNext, -4.0f}};
  for (const auto& [nItem, fLevel] : aCases) {
    menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_START, 0), nItem);
    EXPECT_EQ(takeBoxes(), "");
    const tyLvlPtItem& it = itemOf(pointOf(JIX_LVLPT_START), 1);
    EXPECT_TRUE(it.bLvlPtItemInclude) << "menu entry " << nItem;
    EXPECT_FLOAT_EQ(it.fLvlPtItemRelDBLevel, fLevel) << "menu entry " << nItem;
    ASSERT_EQ(rWQF.nCurrLevelPointType, JIX_LVLPT_START);
    EXPECT_EQ(getOwnState(gWQF.chkDevInclude[1]), 1);
    EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[1]), relDBLevelToString(fLevel)) << "menu entry " << nItem;
    undo();
  }
}

// A point that holds no item for a row's device (a hand-edited file) shows that row empty and closed, never the point shown before it.
TEST_F(EditorAudFileLevelPoint, ARowWhoseDeviceHasNoItemAtThePointShowsNothingOfAnotherPoint) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t1 = addPointWithLevel(1500, 1, "-4");
  const int t2 = timeAt(xOf(2500));
  menuAt(xOf(2500), midY(), WQF_mnu_AddStdLvlPt);
  const int p1 = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1), p2 = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t2);
  ASSERT_GE(p1, 0);
  ASSERT_GE(p2, 0);
  tyLvlPt& pt2 = aAud[k_].aPoint[static_cast<size_t>(p2)];
  const int i = getLevelPointItemIndex(k_, p2, "Rear", aAud[k_].sTracks[1]);
  ASSERT_GE(i, 0);
  pt2.aItem[static_cast<size_t>(i)].sLvlPtItemLogicalDev = "Side";
  choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p1, 0));
  ASSERT_EQ(rWQF.nCurrLevelPointTime, t1);
  ASSERT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[1]), "-4.0");
  choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p2, 0));
  ASSERT_EQ(rWQF.nCurrLevelPointTime, t2);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[1]), "");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDevDBLevel[1]), "");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtPlayDBLevel[1]), "");
  EXPECT_FALSE(getEnabled(gWQF.txtRelDBLevel[1])) << "nothing to store a level typed there in";
  EXPECT_EQ(getOwnState(gWQF.chkDevInclude[1]), 0);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[0]), "+0.0") << "the other row shows its item";
}

TEST_F(EditorAudFileLevelPoint, ARelativeLevelIsCheckedAndItsResultShown) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  typeInto(gWQF.txtDBLevel[0], "-6");
  const int x = xOf(1500);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  struct Case {
    const char* sTyped;
    std::string sBox;        // "" none
    const char* sRel;        // the field afterwards
    const char* sResult;     // the resulting level shown
  } cases[] = {
      {"0", "", "+0.0", "= -6.0"},
      {"+12", "", "+12.0", "=[+0.0]"},
      {"-80", "", "-80.0", "=[-INF]"},
      {"", "", "-75.0", "=[-INF]"},
      {"3", "Validation Error\tThe value in 'Relative Level' (3) must start with + (to increase the level) or - (to decrease the level)\n",
       "3", nullptr},
      {"-INF", "Validation Error\tThe value in 'Relative Level' (-INF) is not valid for a dB level change field\n", "-INF",
       nullptr},
  };
  for (const Case& k : cases) {
    if (*k.sTyped) {
      typeInto(gWQF.txtRelDBLevel[0], k.sTyped);
    } else {
      // Emptied: all of it selected and deleted.
      const int g = gWQF.txtRelDBLevel[0];
      guiSetActiveGadget(g);
      settle();
      guiStringSelectAll(g);
      guiInjectKey(g, kVkDelete, true, 0);
      guiInjectKey(g, kVkDelete, false, 0);
      settle();
      guiSetActiveGadget(gWET.txtDummy);
      settleAfter(40);
    }
    EXPECT_EQ(takeBoxes(), k.sBox) << k.sTyped;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[0]), k.sRel) << k.sTyped;
    if (k.sResult) {
      EXPECT_EQ(guiGetGadgetText(gWQF.txtPlayDBLevel[0]), k.sResult) << k.sTyped;
    } else {
      guiSetActiveGadget(gWQF.txtRelDBLevel[0]);
      settle();
      guiSetGadgetText(gWQF.txtRelDBLevel[0], "+0.0");
      settle();
      guiSetActiveGadget(gWET.txtDummy);
      settleAfter(40);
      EXPECT_EQ(takeBoxes(), "");
    }
  }
}

TEST_F(EditorAudFileLevelPoint, AStandardPointIsHeardAfterTheProductionIsLoadedAgain) {
  // The item starts part way into its file: the point is heard at its own
  // file time all the same.
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[0], "-6");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -6.0f);
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  const int p = getLevelPointIndexForType(k, JIX_LVLPT_STD, t);
  ASSERT_GE(p, 0) << "the point was saved";
  run(100);
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 4000));
  run(60);
  const audiotest::tyWav h = heard();
  const int64_t fStart = firstSounding(h, 0);
  ASSERT_GE(fStart, 0) << "nothing heard";
  // From the device's level at the start (each pass of the run slides a
  // little ahead) down to 6 dB below it at the point.
  const auto dBAt = [&](int nFileMs) { return heardDB(h, fStart, nFileMs); };
  EXPECT_GT(dBAt(kStartAt + 1), -0.5);
  EXPECT_LE(dBAt(kStartAt + 1), 0.0);
  EXPECT_NEAR(dBAt(t), -6.0, 0.1);
  EXPECT_LT(dBAt((kStartAt + t) / 2), -0.5) << "the level slides down towards the point";
  EXPECT_GT(dBAt((kStartAt + t) / 2), -5.5);
}

// The file keeps a point's relative level with one decimal: a level typed
// with more is held as its box shows it, so that what is heard and the
// resulting level shown stay the same once the production is loaded again.
TEST_F(EditorAudFileLevelPoint, ALevelTypedWithTwoDecimalsIsHeldAsShownAndLoadedAgainAsHeld) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  for (const char* sTyped : {"+1.26", "-2.35"}) {
    SCOPED_TRACE(sTyped);
    typeInto(gWQF.txtRelDBLevel[0], sTyped);
    ASSERT_EQ(takeBoxes(), "");
    const std::string sShown = guiGetGadgetText(gWQF.txtRelDBLevel[0]);
    ASSERT_NE(sShown, sTyped) << "shown with one decimal";
    EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, dbStringToDBLevelExt(sShown)) << sShown;
  }
  const float fHeld = itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel;
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  const int p = getLevelPointIndexForType(k, JIX_LVLPT_STD, t);
  ASSERT_GE(p, 0) << "the point was saved";
  const tyLvlPt& pt = aAud[k].aPoint[static_cast<size_t>(p)];
  const int i = getLevelPointItemIndex(k, p, aAud[k].sLogicalDev[0], aAud[k].sTracks[0]);
  ASSERT_GE(i, 0);
  EXPECT_EQ(pt.aItem[static_cast<size_t>(i)].fLvlPtItemRelDBLevel, fHeld) << "loaded again as it was held";
}

TEST_F(EditorAudFileLevelPoint, ADeviceChosenForAnItemThatFadesInIsHeardFadingInWithTheOthers) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  typeInto(gWQF.txtFadeInTime, "0.3");
  ASSERT_EQ(aAud[k_].nFadeInTime, 300);
  chooseDevice(1, "Rear");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  typeInto(gWQF.txtDBLevel[1], "0");
  ASSERT_EQ(takeBoxes(), "");
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_START), 1).fLvlPtItemRelDBLevel, JIX_MIN_DB_LEVEL)
      << "the new device starts silent, as the first one does";
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_FADE_IN), 1).fLvlPtItemRelDBLevel, 0.0f);
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  run(100);
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 4000));
  run(60);
  const audiotest::tyWav h = heard();
  ASSERT_GE(h.chans, 4);
  int64_t fStart = -1;
  for (int64_t f = 0; f < h.frames() && fStart < 0; f++)
    if (h.at(f, 0) != 0.0f || h.at(f, 2) != 0.0f) fStart = f;
  ASSERT_GE(fStart, 0) << "nothing heard";
  // Each frame holds its file frame's index, heard at the level of the
  // moment: both devices fade in together from silence.
  const auto dBAt = [&](int nFileMs, int nChannel) {
    const int64_t nFileFrame = showtest::framesOf(nFileMs);
    const int64_t f = fStart + nFileFrame - showtest::framesOf(kStartAt);
    return 20.0 * std::log10(std::max(std::fabs(h.at(f, nChannel)), 1e-12f) / ((nFileFrame + 1) * kStep24));
  };
  for (int nMs : {kStartAt + 20, kStartAt + 150, kStartAt + 600}) {
    SCOPED_TRACE(nMs);
    EXPECT_NEAR(dBAt(nMs, 2), dBAt(nMs, 0), 0.1) << "Rear as Front";
  }
  EXPECT_LT(dBAt(kStartAt + 20, 2), -10.0) << "Rear is not heard at once";
  EXPECT_GT(dBAt(kStartAt + 600, 2), -0.5) << "Rear is heard at its level once faded in";
}

// Reset All brings back the level points held at the last save, each with
// its items' relative levels, also once Clear has taken every point away.
TEST_F(EditorAudFileLevelPoint, ResetBringsBackTheLevelPointsHeldAtTheLastSave) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t1 = addPointWithLevel(1200, 0, "-6");
  const int t2 = addPointWithLevel(2000, 1, "-3");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  const int nHeld = aAud[k_].nMaxLevelPoint;
  click(gWQF.cmdClear);
  ASSERT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1), 0) << "Clear takes the points away";
  ASSERT_LT(aAud[k_].nMaxLevelPoint, nHeld);
  click(gWQF.cmdReset);
  EXPECT_EQ(aAud[k_].nMaxLevelPoint, nHeld);
  EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t1), 0).fLvlPtItemRelDBLevel, -6.0f);
  EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t2), 1).fLvlPtItemRelDBLevel, -3.0f);
  EXPECT_FALSE(getEnabled(gWQF.chkLoop)) << "no loop with the standard points back";
}

// A row given another device after the save: Reset brings the row's held
// level back on the device it now plays on.
TEST_F(EditorAudFileLevelPoint, ResetBringsARowsHeldPointLevelOntoItsNewDevice) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices(-2, "Side"));
  const int t1 = addPointWithLevel(1200, 1, "-6");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  guiSetGadgetState(gWQF.cboDevSel, 0);
  WQF_cboDevSel_Click();
  settle();
  chooseDevice(1, "Side");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Side");
  typeInto(gWQF.txtStartAt, "0.7");
  click(gWQF.cmdReset);
  EXPECT_EQ(aAud[k_].nStartAt, 500);
  const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t1);
  EXPECT_EQ(itemOf(pt, 1).sLvlPtItemLogicalDev, "Side");
  EXPECT_EQ(itemOf(pt, 1).fLvlPtItemRelDBLevel, -6.0f) << "the row's level at the point, held";
  EXPECT_TRUE(itemOf(pt, 1).bLvlPtItemInclude);
  EXPECT_EQ(itemOf(pt, 0).fLvlPtItemRelDBLevel, 0.0f);
  EXPECT_EQ(takeBoxes(), "");
}

// ---- The graph's menu.

class EditorAudFileGraphMenu : public EditorAudFileLevelPoint {
 protected:
  void TearDown() override {
    grEditorOptions = tyEditorOptions{};
    EditorAudFileLevelPoint::TearDown();
  }
  // A right press on the waveform: the entries then enabled, as item numbers.
  std::vector<int> offered(int x, int y) {
    const int g = gWQF.cvsGraph;
    guiInjectMouse(g, GUI_INJECT_MOVE, x, y, 0);
    guiInjectMouse(g, GUI_INJECT_PRESS, x, y, GUI_BUTTON_RIGHT);
    guiInjectMouse(g, GUI_INJECT_RELEASE, x, y, GUI_BUTTON_RIGHT);
    settle();
    guiHidePopupMenus();
    std::vector<int> a;
    for (int i = WQF_mnu_AddFadeInLvlPt; i <= WQF_mnu_SetPos; i++)
      if (guiHasMenuItem(WQF_mnu_GraphContextMenu, i) && !guiMenuItemDisabled(WQF_mnu_GraphContextMenu, i))
        a.push_back(i);
    return a;
  }
  std::vector<int> offeredOnPoint(int p) {
    for (const tyMarker& m : rMG2.aMarker)
      if (m.nLvlPtIndex == p && m.nMarkerType == JIX_MARKER_LP)
        return offered(static_cast<int>(m.fCentreX), static_cast<int>(m.fCentreY));
    ADD_FAILURE() << "no marker for point " << p;
    return {};
  }
};

constexpr int kCurves[] = {WQF_mnu_ShowLvlCurvesSel, WQF_mnu_ShowPanCurvesSel, WQF_mnu_ShowLvlCurvesOther,
                           WQF_mnu_ShowPanCurvesOther};
std::vector<int> with(std::vector<int> a, bool bCurves = true) {
  if (bCurves) a.insert(a.end(), std::begin(kCurves), std::end(kCurves));
  std::sort(a.begin(), a.end());
  return a;
}

TEST_F(EditorAudFileGraphMenu, TheRightPressDecidesWhatTheMenuOffers) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  ASSERT_EQ(rMG2.nGraphChannels, 2) << "a stereo device's graph";
  EXPECT_EQ(offered(xOf(1500), midY()),
            with({WQF_mnu_AddFadeInLvlPt, WQF_mnu_AddStdLvlPt, WQF_mnu_AddFadeOutLvlPt}))
      << "empty waveform: the three points can be added";
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, timeAt(xOf(1500)));
  ASSERT_GE(p, 0);
  EXPECT_EQ(offeredOnPoint(p),
            with({WQF_mnu_RemoveLvlPt, WQF_mnu_SameLvlAsPrev, WQF_mnu_SameLvlAsNext, WQF_mnu_SamePanAsPrev,
                  WQF_mnu_SamePanAsNext, WQF_mnu_SameAsPrev, WQF_mnu_SameAsNext, WQF_mnu_SetPos}))
      << "on a standard point";
  EXPECT_EQ(offered(xOf(2500), midY()), with({WQF_mnu_AddStdLvlPt, WQF_mnu_AddFadeOutLvlPt}))
      << "after the last standard point a fade-out can still be added, a fade-in no more";
  EXPECT_EQ(offered(xOf(1000), midY()), with({WQF_mnu_AddFadeInLvlPt, WQF_mnu_AddStdLvlPt}))
      << "a standard point lies between the press and the end";
  // Neither curve drawn for the device: nothing can be added.
  grEditorOptions.bEditShowLvlCurvesSel = grEditorOptions.bEditShowPanCurvesSel = false;
  EXPECT_EQ(offered(xOf(2500), midY()), with({}));
  EXPECT_FALSE(guiGetMenuItemState(WQF_mnu_GraphContextMenu, WQF_mnu_ShowLvlCurvesSel)) << "the check mark follows";
}

TEST_F(EditorAudFileGraphMenu, AStartThatFadesInOffersNoLevelToCopy) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  menuAt(xOf(900), midY(), WQF_mnu_AddFadeInLvlPt);
  ASSERT_GT(aAud[k_].nFadeInTime, 0);
  EXPECT_EQ(offeredOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_START, -1)),
            with({WQF_mnu_SamePanAsNext}));
}

TEST_F(EditorAudFileGraphMenu, ALoopingItemNeverOffersAStandardPoint) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));
  const std::vector<int> a = offered(xOf(1500), midY());
  EXPECT_EQ(std::count(a.begin(), a.end(), WQF_mnu_AddStdLvlPt), 0);
  EXPECT_EQ(std::count(a.begin(), a.end(), WQF_mnu_AddFadeInLvlPt), 1);
}

TEST_F(EditorAudFileGraphMenu, SetPositionMovesAPointWithinItsNeighbours) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  menuAt(xOf(1200), midY(), WQF_mnu_AddStdLvlPt);
  menuAt(xOf(2000), midY(), WQF_mnu_AddStdLvlPt);
  const int t1 = timeAt(xOf(1200)), t2 = timeAt(xOf(2000));
  takeBoxes();
  const std::string sUndo = grWET.sUndoBtnAction;
  // Its own time: nothing changes, nothing to undo.
  guiQueueRequesterAnswer(formatTimeT(t1));
  menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1), WQF_mnu_SetPos);
  EXPECT_EQ(grWET.sUndoBtnAction, sUndo);
  const std::string sAsk = "Set Position of this Level Point\tEnter required new position for " +
                           pointOf(JIX_LVLPT_STD, t1).sLvlPtLevelDesc + "\n";
  EXPECT_EQ(takeBoxes(), sAsk);
  // A millisecond past the next point: refused with the bounds, asked again.
  guiQueueRequesterAnswer(formatTimeT(t2 + 1));
  guiQueueRequesterAnswer(std::to_string(IDOK));  // the refusal read
  guiQueueRequesterAnswer("1.4");
  menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1), WQF_mnu_SetPos);
  EXPECT_EQ(takeBoxes(), sAsk + "Validation Error\tLevel Point Time (" + formatTimeT(t2 + 1) +
                             ") must be between " + formatTimeT(kStartAt + 1) + " and " + formatTimeT(t2 - 1) + "\n" +
                             sAsk);
  EXPECT_GE(getLevelPointIndexForType(k_, JIX_LVLPT_STD, 1400), 0) << "moved to 1.4 s";
  EXPECT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1), 0);
  undo();
  EXPECT_GE(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t1), 0) << "one undo puts it back";
}

// A point moved to a typed time while another point is shown: the selector
// and the rows show the same point, and a level typed there goes to it.
TEST_F(EditorAudFileGraphMenu, SetPositionOfAPointNotShownLeavesTheSelectorAndRowsAgreeing) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  menuAt(xOf(900), midY(), WQF_mnu_AddFadeInLvlPt);
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  int t = timeAt(xOf(1500));
  takeBoxes();
  for (const bool bStdShown : {false, true}) {
    const char* sCase = bStdShown ? "the fade-in moved, the standard point shown" : "the standard point moved, the fade-in shown";
    const int nShown = bStdShown ? getLevelPointIndexForType(k_, JIX_LVLPT_STD, t)
                                 : getLevelPointIndexForType(k_, JIX_LVLPT_FADE_IN, -1);
    choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, nShown, 0));
    ASSERT_TRUE(rWQF.bLevelPointCurrent) << sCase;
    const int nMoved = bStdShown ? getLevelPointIndexForType(k_, JIX_LVLPT_FADE_IN, -1)
                                 : getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
    guiQueueRequesterAnswer(formatTimeT(bStdShown ? kStartAt + 700 : 1800));
    menuOnPoint(nMoved, WQF_mnu_SetPos);
    takeBoxes();
    if (!bStdShown) t = 1800;
    const std::string sSelected = trimBlanks(guiGetGadgetText(gWQF.cboDevSel));
    typeInto(gWQF.txtRelDBLevel[0], "-4");
    int nTaken = -1;
    for (int p = 0; p <= aAud[k_].nMaxLevelPoint; p++)
      for (const tyLvlPtItem& it : aAud[k_].aPoint[static_cast<size_t>(p)].aItem)
        if (it.fLvlPtItemRelDBLevel == -4.0f) nTaken = p;
    ASSERT_GE(nTaken, 0) << sCase << ": the typed level went to no point";
    EXPECT_EQ(aAud[k_].aPoint[static_cast<size_t>(nTaken)].sLvlPtLevelDesc, sSelected)
        << sCase << ": the level went to another point than the one selected";
    undo();
  }
}

// A fade point moved to a typed time gives its fade the new length, shown in
// its field and heard at once in the editor's preview.
TEST_F(EditorAudFileGraphMenu, SetPositionOfAFadePointIsHeardAsTheNewFade) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  typeInto(gWQF.txtFadeInTime, "0.1");
  ASSERT_EQ(aAud[k_].nFadeInTime, 100);
  takeBoxes();
  guiQueueRequesterAnswer(formatTimeT(kStartAt + 800));
  menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_FADE_IN, -1), WQF_mnu_SetPos);
  takeBoxes();
  ASSERT_EQ(aAud[k_].nFadeInTime, 800);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFadeInTime), "0.800");
  run(100);
  click(gWQF.btnEditPlay);
  run(3000);
  const audiotest::tyWav h = heard();
  const int64_t fStart = firstSounding(h, 0);
  ASSERT_GE(fStart, 0) << "nothing heard";
  EXPECT_LT(heardDB(h, fStart, kStartAt + 300), -1.0) << "still fading in after the old fade's length";
  EXPECT_GT(heardDB(h, fStart, kStartAt + 1000), -0.5) << "at the device's level once the new fade is over";
}

// A fade's point moved to a typed time changes the fade its field shows:
// after a save, Reset All is offered at once and brings the saved fade back.
TEST_F(EditorAudFileGraphMenu, SetPositionOfAFadePointAfterASaveOffersReset) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  typeInto(gWQF.txtFadeInTime, "0.1");
  typeInto(gWQF.txtFadeOutTime, "0.2");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  ASSERT_FALSE(getEnabled(gWQF.cmdReset)) << "the panel shows what was saved";
  const struct {
    int nType;
    int t;
    int tField;
    const char* sShown;
  } aMoves[] = {{JIX_LVLPT_FADE_IN, kStartAt + 800, gWQF.txtFadeInTime, "0.800"},
                {JIX_LVLPT_FADE_OUT, aAud[k_].nAbsEndAt - 600, gWQF.txtFadeOutTime, "0.600"}};
  for (const auto& m : aMoves) {
    SCOPED_TRACE(m.sShown);
    guiQueueRequesterAnswer(formatTimeT(m.t));
    menuOnPoint(getLevelPointIndexForType(k_, m.nType, -1), WQF_mnu_SetPos);
    takeBoxes();
    ASSERT_EQ(guiGetGadgetText(m.tField), m.sShown);
    EXPECT_TRUE(getEnabled(gWQF.cmdReset)) << "a fade other than the saved one";
    click(gWQF.cmdReset);
    EXPECT_EQ(aAud[k_].nFadeInTime, 100);
    EXPECT_EQ(aAud[k_].nFadeOutTime, 200);
    EXPECT_FALSE(getEnabled(gWQF.cmdReset));
  }
}

// The fade-out's point moved to a typed time while the preview plays towards
// it: the preview fades from there, as when it is played again.
TEST_F(EditorAudFileGraphMenu, SetPositionOfTheFadeOutWhileThePreviewPlaysIsHeardFromThere) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(400));
  const tyAud& a = aAud[k_];
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_FADE_OUT, -1);
  ASSERT_GE(p, 0);
  const int tOld = a.aPoint[static_cast<size_t>(p)].nLvlPtTime, tNew = tOld - 1000;
  const int64_t fPlay = click(gWQF.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  takeBoxes();
  guiQueueRequesterAnswer(formatTimeT(tNew));
  menuOnPoint(p, WQF_mnu_SetPos);
  takeBoxes();
  ASSERT_EQ(a.nAbsEndAt - a.nFadeOutTime, tNew);
  ASSERT_LT(a.nRelFilePos + a.nAbsMin, tNew - 300) << "the preview has not reached it yet";
  expectFadeOutAsPlayedAgain(fPlay, tNew, tOld);
}

// A time typed with two points reads as minutes and seconds, as every time
// field reads it ("0.1.5" is 0:01.5): the point goes there, not to 0.1 s.
TEST_F(EditorAudFileGraphMenu, SetPositionReadsATimeTypedWithTwoPointsAsTheTimeFieldsDo) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  menuAt(xOf(1200), midY(), WQF_mnu_AddStdLvlPt);
  menuAt(xOf(2000), midY(), WQF_mnu_AddStdLvlPt);
  int t = timeAt(xOf(1200));
  ASSERT_LT(timeAt(xOf(2000)), 2100);
  takeBoxes();
  const struct {
    const char* sTyped;
    int nTime;
  } kCases[] = {{"0.1.5", 1500}, {"0.01.750", 1750}, {"0.1.25", 1250}};
  for (const auto& c : kCases) {
    const std::string sAsk = "Set Position of this Level Point\tEnter required new position for " +
                             pointOf(JIX_LVLPT_STD, t).sLvlPtLevelDesc + "\n";
    guiQueueRequesterAnswer(c.sTyped);
    menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), WQF_mnu_SetPos);
    EXPECT_EQ(takeBoxes(), sAsk) << c.sTyped << ": taken at once, nothing refused";
    ASSERT_GE(getLevelPointIndexForType(k_, JIX_LVLPT_STD, c.nTime), 0) << c.sTyped;
    EXPECT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), 0) << c.sTyped;
    t = c.nTime;
  }
}

TEST_F(EditorAudFileGraphMenu, TheCurveSwitchesTurnTheirCurvesOnAndOff) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  bool* const flags[] = {&grEditorOptions.bEditShowLvlCurvesSel, &grEditorOptions.bEditShowPanCurvesSel,
                         &grEditorOptions.bEditShowLvlCurvesOther, &grEditorOptions.bEditShowPanCurvesOther};
  for (size_t i = 0; i < std::size(kCurves); i++) {
    ASSERT_TRUE(*flags[i]);
    menuAt(xOf(1500), midY(), kCurves[i]);
    EXPECT_FALSE(*flags[i]) << kCurves[i];
    offered(xOf(1500), midY());
    EXPECT_FALSE(guiGetMenuItemState(WQF_mnu_GraphContextMenu, kCurves[i])) << kCurves[i];
    menuAt(xOf(1500), midY(), kCurves[i]);
    EXPECT_TRUE(*flags[i]) << kCurves[i];
  }
}


// ---- Dragging on the waveform, the wheel and the keys.

constexpr int kOptionFirstButton = 3515;  // the option requester's first button
constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

class EditorAudFileGraphDrag : public EditorAudFileLevelPoint {
 protected:
  // Point p's square on the graph row's level (0) or pan (1) curve.
  static const tyMarker* square(int p, int nCurve) {
    for (int i = 0; i <= rMG2.nMaxMarker; i++) {
      const tyMarker& m = rMG2.aMarker[static_cast<size_t>(i)];
      if (m.nMarkerType == JIX_MARKER_LP && m.nLvlPtIndex == p && m.nItemNo == nCurve) return &m;
    }
    ADD_FAILURE() << "no square for point " << p << " on curve " << nCurve;
    return nullptr;
  }
  // A left press at x, y, moves by each offset in turn and the release, the
  // modifier keys held throughout.
  void drag(int x, int y, std::initializer_list<std::pair<int, int>> moves, int nMods = 0) {
    const int g = gWQF.cvsGraph;
    guiInjectMouse(g, GUI_INJECT_MOVE, x, y, 0, nMods);
    guiInjectMouse(g, GUI_INJECT_PRESS, x, y, GUI_BUTTON_LEFT, nMods);
    settle();
    int dx = 0, dy = 0;
    for (const auto& [mx, my] : moves) {
      dx = mx, dy = my;
      guiInjectMouse(g, GUI_INJECT_MOVE, x + dx, y + dy, GUI_BUTTON_LEFT, nMods);
      settle();
    }
    guiInjectMouse(g, GUI_INJECT_RELEASE, x + dx, y + dy, GUI_BUTTON_LEFT, nMods);
    settleAfter(40);
  }
  void dragSquare(int p, int nCurve, int dy, int nMods = GUI_MOD_CTRL) {
    const tyMarker* m = square(p, nCurve);
    if (!m) return;
    drag(static_cast<int>(m->fCentreX), static_cast<int>(m->fCentreY), {{0, dy / 3}, {0, dy}}, nMods);
  }
  static void canvasKey(int nVKey, int nMods = 0) {
    guiInjectKey(gWQF.cvsGraph, nVKey, true, nMods);
    guiInjectKey(gWQF.cvsGraph, nVKey, false, nMods);
    settle();
  }
  int stdPoint(int t) const { return getLevelPointIndexForType(k_, JIX_LVLPT_STD, t); }
};

TEST_F(EditorAudFileGraphDrag, ACtrlDragOfAPointsLevelIsHeardInThePlayingPreview) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int t = timeAt(xOf(1500));
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  const int p = stdPoint(t);
  ASSERT_GE(p, 0);
  const int64_t fPlay = click(gWQF.btnEditPlay);
  run(200);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const tyMarker* m = square(p, 0);
  ASSERT_NE(m, nullptr);
  const int y0 = static_cast<int>(m->fCentreY), dy = 40;
  ASSERT_LT(y0 + dy, rMG2.nGraphBottom);
  const int64_t fDrag = frame();
  dragSquare(p, 0, dy);
  const float fLevel = itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel;
  EXPECT_FLOAT_EQ(fLevel, graphYToRelDBLevelExt(y0 + dy)) << "the level where the square was let go";
  EXPECT_LT(fLevel, -3.0f) << "dragged down, the level falls";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[0]), relDBLevelToString(fLevel)) << "the row shows the point";
  EXPECT_EQ(takeBoxes(), "");
  run(1200);
  click(gWQF.btnEditStop);

  const audiotest::tyWav h = heard();
  const int64_t fStart = firstSounding(h, fPlay);
  ASSERT_GE(fStart, 0) << "nothing heard";
  const auto dBAt = [&](int nFileMs) {
    const int64_t nFileFrame = showtest::framesOf(nFileMs);
    const int64_t f = fStart + nFileFrame - showtest::framesOf(kStartAt);
    return 20.0 * std::log10(h.at(f, 0) / ((nFileFrame + 1) * kStep24));
  };
  // The run takes the new level at once: on its way to the point the level
  // already slides towards it, and at the point it is the level dragged to.
  const int nDragMs = kStartAt + static_cast<int>((fDrag - fStart) * 1000 / kRate);
  ASSERT_LT(nDragMs + 200, t);
  EXPECT_LT(dBAt((nDragMs + t) / 2), fLevel / 3.0);
  EXPECT_NEAR(dBAt(t), fLevel, 0.1);
  undo();
  EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, 0.0f) << "the whole drag is one undo";
}

// A standard point dragged to a later time while the preview plays towards
// it is heard where it now is, as one moved to a typed time is: the sound
// slides towards its level over the longer way. The run went on to the old
// time.
TEST_F(EditorAudFileGraphDrag, APointDraggedInTimeWhileThePreviewPlaysIsHeardWhereItNowIs) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int t = addPointWithLevel(1500, 0, "-20");
  const int64_t fPlay = click(gWQF.btnEditPlay);
  run(200);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const tyMarker* m = square(stdPoint(t), 0);
  ASSERT_NE(m, nullptr);
  const int dx = xOf(2500) - xOf(1500);
  const int64_t fDrag = frame();
  drag(static_cast<int>(m->fCentreX), static_cast<int>(m->fCentreY), {{dx / 2, 0}, {dx, 0}});
  const int tNew = timeAt(xOf(1500) + dx);
  ASSERT_GE(stdPoint(tNew), 0) << "moved with the pointer";
  EXPECT_EQ(takeBoxes(), "");
  run(1900);
  click(gWQF.btnEditStop);
  const audiotest::tyWav h = heard();
  const int64_t fStart = firstSounding(h, fPlay);
  ASSERT_GE(fStart, 0) << "nothing heard";
  ASSERT_LT(kStartAt + static_cast<int>((fDrag - fStart) * 1000 / kRate) + 400, t);
  EXPECT_GT(heardDB(h, fStart, t), -12.0) << "where the point was: half way there";
  EXPECT_NEAR(heardDB(h, fStart, tNew), -20.0, 0.2) << "where it is";
}

TEST_F(EditorAudFileGraphDrag, ACtrlDragOfTheLevelOfAFadesBoundPointSaysWhyAndChangesNothing) {
  struct Case {
    int nType;
    const char* sKey;
  } cases[] = {
      {JIX_LVLPT_START, "CannotChgSTLvl"},
      {JIX_LVLPT_END, "CannotChgENLvl"},
  };
  ASSERT_NO_FATAL_FAILURE(openOnRecording(300));
  typeInto(gWQF.txtFadeInTime, "0.3");
  ASSERT_EQ(aAud[k_].nFadeInTime, 300);
  takeBoxes();
  for (const Case& k : cases) {
    const std::string sUndo = grWET.sUndoBtnAction;
    const int p = getLevelPointIndexForType(k_, k.nType, -1);
    ASSERT_GE(p, 0) << k.sKey;
    const float fBefore = itemOf(pointOf(k.nType), 0).fLvlPtItemRelDBLevel;
    dragSquare(p, 0, -30);
    EXPECT_EQ(takeBoxes(), pointOf(k.nType).sLvlPtLevelDesc + "\t" + Lang("Graph", k.sKey) + "\n") << k.sKey;
    EXPECT_EQ(itemOf(pointOf(k.nType), 0).fLvlPtItemRelDBLevel, fBefore) << k.sKey;
    EXPECT_EQ(grWET.sUndoBtnAction, sUndo) << k.sKey;
  }
}

TEST_F(EditorAudFileGraphDrag, ACtrlDragOfAPanSquareFirstOffersTheIndividualOrSyncedPans) {
  struct Case {
    const char* sWhat;
    int nButton;  // the answer: 1 No, 2 individual, 3 synced
    int nSel;
    bool bRearFollows;
  } cases[] = {
      {"no", 1, JIX_LVLPT_PAN_USE_AUD_DEV, false},
      {"individual", 2, JIX_LVLPT_PAN_INDIV, false},
      {"synced", 3, JIX_LVLPT_PAN_SYNC, true},
  };
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t = timeAt(xOf(1500));
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_EQ(aAud[k_].nLvlPtPanSel, JIX_LVLPT_PAN_USE_AUD_DEV);
  for (const Case& k : cases) {
    const int p = stdPoint(t);
    ASSERT_GE(p, 0);
    const tyMarker* m = square(p, 1);
    ASSERT_NE(m, nullptr) << k.sWhat;
    const int y = static_cast<int>(m->fCentreY) + 20;
    const int nButton = k.nButton;
    guiRunLater(50, [nButton] { guiInjectClick(kOptionFirstButton + nButton - 1, 5, 5); });
    dragSquare(p, 1, 20);
    EXPECT_EQ(aAud[k_].nLvlPtPanSel, k.nSel) << k.sWhat;
    const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
    const float fPan = k.nSel == JIX_LVLPT_PAN_USE_AUD_DEV ? 0.0f : graphYToPan(y);
    EXPECT_FLOAT_EQ(itemOf(pt, 0).fLvlPtItemPan, fPan) << k.sWhat;
    EXPECT_FLOAT_EQ(itemOf(pt, 1).fLvlPtItemPan, k.bRearFollows ? fPan : 0.0f) << k.sWhat;
    if (k.nSel != JIX_LVLPT_PAN_USE_AUD_DEV) {
      EXPECT_GT(fPan, 0.0f) << "dragged down, towards the right";
      undo();
      undo();
      EXPECT_EQ(aAud[k_].nLvlPtPanSel, JIX_LVLPT_PAN_USE_AUD_DEV) << k.sWhat;
      EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemPan, 0.0f) << k.sWhat;
    }
  }
}

TEST_F(EditorAudFileGraphDrag, ACtrlDragMovesTheLevelsOfAPointIndividuallySyncedOrLinked) {
  struct Case {
    const char* sWhat;
    int nSel;
    bool bRearFollows;
  } cases[] = {
      {"individual", JIX_LVLPT_LVL_INDIV, false},
      {"synced", JIX_LVLPT_LVL_SYNC, true},
      {"linked", JIX_LVLPT_LVL_LINK, true},
  };
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t = timeAt(xOf(1500));
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  for (const Case& k : cases) {
    chooseLevelSel(k.nSel);
    ASSERT_EQ(aAud[k_].nLvlPtLvlSel, k.nSel) << k.sWhat;
    const tyMarker* m = square(stdPoint(t), 0);
    ASSERT_NE(m, nullptr);
    const int y = static_cast<int>(m->fCentreY) + 30;
    dragSquare(stdPoint(t), 0, 30);
    const float fFront = itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel;
    EXPECT_FLOAT_EQ(fFront, graphYToRelDBLevelExt(y)) << k.sWhat;
    EXPECT_LT(fFront, 0.0f) << k.sWhat;
    EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, k.bRearFollows ? fFront : 0.0f)
        << k.sWhat;
    undo();
    EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, 0.0f) << k.sWhat;
    EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, 0.0f) << k.sWhat;
  }
}

TEST_F(EditorAudFileGraphDrag, AStandardPointDraggedInTimeStopsAtItsNeighboursUnderOneUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int t1 = timeAt(xOf(1200)), t2 = timeAt(xOf(2000));
  menuAt(xOf(1200), midY(), WQF_mnu_AddStdLvlPt);
  menuAt(xOf(2000), midY(), WQF_mnu_AddStdLvlPt);
  const tyMarker* m = square(stdPoint(t1), 0);
  ASSERT_NE(m, nullptr);
  const int x = static_cast<int>(m->fCentreX), y = static_cast<int>(m->fCentreY);
  drag(x, y, {{10, 0}, {25, 0}});
  const int nMoved = static_cast<int>(std::nearbyint(t1 + 25.0f * rMG2.fMsPerPixel));
  EXPECT_GE(stdPoint(nMoved), 0) << "moved by the pointer's distance";
  EXPECT_LT(stdPoint(t1), 0);
  EXPECT_EQ(rWQF.nCurrLevelPointTime, nMoved) << "the point moved is shown";
  EXPECT_EQ(trimBlanks(guiGetGadgetText(gWQF.cboDevSel)), pointOf(JIX_LVLPT_STD, nMoved).sLvlPtLevelDesc);
  undo();
  EXPECT_GE(stdPoint(t1), 0) << "the whole drag is one undo";
  // Past the next point it stops short of it; back before the start, just after it.
  const int nMax = getMaxTimeForPoint(k_, t1), nMin = getMinTimeForPoint(k_, t1);
  EXPECT_LT(nMax, t2);
  drag(x, y, {{rMG2.nVisibleWidth, 0}});
  EXPECT_GE(stdPoint(nMax), 0);
  undo();
  drag(x, y, {{-rMG2.nVisibleWidth, 0}});
  EXPECT_GE(stdPoint(nMin), 0);
  EXPECT_GT(nMin, kStartAt);
}

// A fade's point dragged in time sets the fade to the pointer's distance
// from the start (or to the end), shows it in its field, stops where its
// neighbours let it and is one undo.
TEST_F(EditorAudFileGraphDrag, AFadePointDraggedInTimeSetsItsFadeUnderOneUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices(400));
  menuAt(xOf(900), midY(), WQF_mnu_AddFadeInLvlPt);
  const tyAud& a = aAud[k_];
  const struct {
    const char* sName;
    int nType, dx;
    const int* pnFade;
    int nField;
  } kCases[] = {{"fade in", JIX_LVLPT_FADE_IN, 20, &a.nFadeInTime, gWQF.txtFadeInTime},
                {"fade out", JIX_LVLPT_FADE_OUT, -20, &a.nFadeOutTime, gWQF.txtFadeOutTime}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sName);
    const int p = getLevelPointIndexForType(k_, c.nType, -1);
    ASSERT_GE(p, 0);
    const int t0 = a.aPoint[static_cast<size_t>(p)].nLvlPtTime, nFadeBefore = *c.pnFade;
    const int nMin = getMinTimeForPoint(k_, t0), nMax = getMaxTimeForPoint(k_, t0);
    const tyMarker* m = square(p, 0);
    ASSERT_NE(m, nullptr);
    const int x = static_cast<int>(m->fCentreX), y = static_cast<int>(m->fCentreY);
    auto fadeFor = [&](int t) { return c.nType == JIX_LVLPT_FADE_IN ? t - a.nAbsStartAt : a.nAbsEndAt - t; };
    drag(x, y, {{c.dx / 2, 0}, {c.dx, 0}});
    const int t = static_cast<int>(std::nearbyint(t0 + c.dx * rMG2.fMsPerPixel));
    EXPECT_EQ(*c.pnFade, fadeFor(t));
    EXPECT_EQ(pointOf(c.nType).nLvlPtTime, t) << "the point follows";
    EXPECT_EQ(guiGetGadgetText(c.nField), timeToStringT(fadeFor(t), 0));
    EXPECT_EQ(rWQF.nCurrLevelPointType, c.nType);
    undo();
    EXPECT_EQ(*c.pnFade, nFadeBefore) << "the whole drag is one undo";
    EXPECT_EQ(guiGetGadgetText(c.nField), timeToStringBWZT(nFadeBefore, 0));
    // Dragged far either way, it stops within its neighbours.
    drag(x, y, {{rMG2.nVisibleWidth, 0}});
    EXPECT_EQ(*c.pnFade, fadeFor(nMax));
    undo();
    drag(x, y, {{-rMG2.nVisibleWidth, 0}});
    EXPECT_EQ(*c.pnFade, fadeFor(nMin));
    undo();
    EXPECT_EQ(*c.pnFade, nFadeBefore);
  }
}

// The fade-out's point dragged earlier while the preview plays towards it:
// the sound fades from where the point now is, as it does when the item is
// played again from its start, not from where the preview last had it.
TEST_F(EditorAudFileGraphDrag, AFadeOutDraggedWhileThePreviewPlaysIsHeardFromWhereItNowIs) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(400));
  const tyAud& a = aAud[k_];
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_FADE_OUT, -1);
  ASSERT_GE(p, 0);
  const int tOld = a.aPoint[static_cast<size_t>(p)].nLvlPtTime;
  const int64_t fPlay = click(gWQF.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const tyMarker* m = square(p, 0);
  ASSERT_NE(m, nullptr);
  const int dx = xOf(tOld - 1000) - xOf(tOld);
  drag(static_cast<int>(m->fCentreX), static_cast<int>(m->fCentreY), {{dx / 2, 0}, {dx, 0}});
  const int tNew = a.nAbsEndAt - a.nFadeOutTime;
  ASSERT_LT(tNew, tOld - 800) << "the fade-out now begins earlier";
  ASSERT_LT(a.nRelFilePos + a.nAbsMin, tNew - 300) << "the preview has not reached it yet";
  EXPECT_EQ(takeBoxes(), "");
  expectFadeOutAsPlayedAgain(fPlay, tNew, tOld);
}

TEST_F(EditorAudFileGraphDrag, TheWheelZoomsByTenANotchOrByOneWithShiftWithinTheTrackBar) {
  struct Step {
    int nNotches;
    int nMods;
    int nZoom;
  } steps[] = {
      {1, 0, 11}, {1, GUI_MOD_SHIFT, 12}, {-2, GUI_MOD_SHIFT, 10}, {20, 0, 100}, {1, 0, 100}, {-30, 0, 1},
  };
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const int z = gWQF.trbZoom;
  ASSERT_EQ(guiGetGadgetState(z), 1);
  const int nWhole = rMG2.nViewLength;
  for (const Step& k : steps) {
    guiInjectWheel(gWQF.cvsGraph, 100, midY(), k.nNotches, k.nMods);
    settleAfter(40);
    EXPECT_EQ(guiGetGadgetState(z), k.nZoom) << k.nNotches << " notches";
    if (k.nZoom > 1) EXPECT_LT(rMG2.nViewLength, nWhole) << "zoomed in at " << k.nZoom;
    else EXPECT_EQ(rMG2.nViewLength, nWhole) << "the whole file again";
  }
}

TEST_F(EditorAudFileGraphDrag, TheArrowKeysStepThroughThePointsAndTheRowsWithADevice) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t = timeAt(xOf(1500));
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  const int c = gWQF.cboDevSel;
  guiSetGadgetState(c, 0);
  WQF_cboDevSel_Click();
  ASSERT_EQ(guiCountGadgetItems(c), 4) << "the devices, Start, the standard point and End";
  struct Step {
    int nKey;
    int nEntry;  // of cboDevSel afterwards
    int nRow;    // the graph's row afterwards
  } steps[] = {
      {kVkLeft, 0, 0},  {kVkRight, 1, 0}, {kVkRight, 2, 0}, {kVkRight, 3, 0}, {kVkRight, 3, 0},
      {kVkLeft, 2, 0},  {kVkDown, 2, 1},  {kVkDown, 2, 1},  {kVkUp, 2, 0},    {kVkUp, 2, 0},
  };
  for (size_t i = 0; i < std::size(steps); i++) {
    canvasKey(steps[i].nKey);
    EXPECT_EQ(guiGetGadgetState(c), steps[i].nEntry) << "step " << i;
    EXPECT_EQ(rWQF.nCurrDevNo, steps[i].nRow) << "step " << i;
  }
  EXPECT_TRUE(rWQF.bLevelPointCurrent);
  EXPECT_EQ(rWQF.nCurrLevelPointTime, t) << "the rows show the standard point";
  EXPECT_EQ(rWQF.nCurrLevelPointType, JIX_LVLPT_STD);
}

// An include box is drawn, so what it shows is its picture: after each step
// the picture is the one the box's state draws, enabled or not.
TEST_F(EditorAudFileGraphDrag, AnIncludeBoxLooksEnabledExactlyWhenItIs) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  menuAt(xOf(1500), midY(), WQF_mnu_AddStdLvlPt);
  const auto expectBoxesDrawnAsTheyStand = [](const char* sStep, bool bEnabled1) {
    for (int d : {0, 1}) {
      const int g = gWQF.chkDevInclude[d];
      if (d == 1) {
        EXPECT_EQ(getEnabled(g) != 0, bEnabled1) << sStep;
      }
      const std::vector<int> aShown = jixtest::canvasPixels(g);
      redrawOwnGadget(g, JIX_GTYPE_OWN_CHECKBOX);
      const std::vector<int> aDrawn = jixtest::canvasPixels(g);
      ASSERT_EQ(aDrawn.size(), aShown.size());
      EXPECT_TRUE(std::equal(aDrawn.begin(), aDrawn.end(), aShown.begin()))
          << sStep << ": row " << d << "'s box looks " << (getEnabled(g) ? "disabled" : "enabled");
    }
  };
  expectBoxesDrawnAsTheyStand("a standard point", true);
  canvasKey(kVkLeft);
  ASSERT_EQ(rWQF.nCurrLevelPointType, JIX_LVLPT_START);
  expectBoxesDrawnAsTheyStand("the start point", false);
  canvasKey(kVkRight);
  ASSERT_EQ(rWQF.nCurrLevelPointType, JIX_LVLPT_STD);
  expectBoxesDrawnAsTheyStand("the standard point again", true);
  // The point, the rear row's level and then its device taken back: the rear
  // row is left without a device.
  for (int i = 0; i < 3; i++) undo();
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "");
  expectBoxesDrawnAsTheyStand("a row without a device", false);
}

TEST_F(EditorAudFileGraphDrag, ADragOnTheEmptyWaveformScrollsAZoomedViewAndAClickMovesThePosition) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  guiInjectWheel(gWQF.cvsGraph, 100, midY(), 5);
  settleAfter(40);
  ASSERT_EQ(guiGetGadgetState(gWQF.trbZoom), 51);
  tyMG& g = rMG2;
  const int nLeft = g.nGraphLeft, nPos = aAud[k_].nRelFilePos;
  const int nFarLeft = g.nVisibleWidth - g.nInnerWidth;
  ASSERT_LT(nFarLeft, nLeft - 30) << "room to scroll on";
  ASSERT_LE(nLeft, 0);
  const int x = g.nVisibleWidth / 2, y = midY();
  const int nSlider = Sld_GetValue(gWQF.sldPosition);
  drag(x, y, {{-10, 0}, {-30, 0}});
  EXPECT_EQ(g.nGraphLeft, nLeft - 30) << "the view follows the pointer";
  EXPECT_GT(Sld_GetValue(gWQF.sldPosition), nSlider) << "the position slider follows the view";
  EXPECT_EQ(aAud[k_].nRelFilePos, nPos) << "a drag is no click";
  drag(x, y, {{-4 * g.nInnerWidth, 0}});
  EXPECT_EQ(g.nGraphLeft, nFarLeft) << "never beyond the file's end";
  drag(x, y, {{4 * g.nInnerWidth, 0}});
  EXPECT_EQ(g.nGraphLeft, 0) << "never before its beginning";
  // A click at a time in the playable part puts the position there.
  const int xClick = xOf(1000);
  ASSERT_LT(xClick, g.nVisibleWidth);
  drag(xClick, y, {});
  EXPECT_EQ(aAud[k_].nRelFilePos + aAud[k_].nAbsMin, timeAt(xClick));
}


TEST_F(EditorAudFileGraphDrag, ALoopFlagDraggedMovesTheProgressSlidersLoopMarks) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));
  const tyAud& a = aAud[k_];
  ASSERT_EQ(a.nAbsLoopEnd, 2000);
  const int nSlider = gWQF.sldProgress;
  drag(xOf(1200), midY(), {});  // a click on the waveform: the position at 1.2 s
  const int nPos = a.nRelFilePos;
  ASSERT_EQ(nPos + a.nAbsMin, timeAt(xOf(1200)));
  const int x = rMG2.nGraphLeft + gnGraphLoopEndX - 2, y = rMG2.nLoopBandTop + 1;
  drag(x, y, {{-10, 0}, {-30, 0}});
  const int nLoopEnd = static_cast<int>(std::nearbyint(2000 - 30.0f * rMG2.fMsPerPixel));
  ASSERT_EQ(a.nAbsLoopEnd, nLoopEnd);
  const tySldVars& v = aSldVars[static_cast<size_t>(nSlider)];
  EXPECT_EQ(Sld_GetMax(nSlider), a.nCueDuration);
  ASSERT_EQ(v.nLineCount, 2);
  EXPECT_EQ(v.nLinePos[0], a.nAbsLoopStart - a.nAbsMin);
  EXPECT_EQ(v.nLinePos[1], nLoopEnd - a.nAbsMin) << "the loop end's mark follows the flag";
  EXPECT_EQ(a.nRelFilePos, nPos) << "the position stays where it was";
  EXPECT_EQ(Sld_GetValue(nSlider), nPos) << "and the progress slider shows it";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCueDuration), timeToStringBWZT(a.nCueDuration, a.nFileDuration));
}

// A loop flag dragged shows both loop fields as the item holds them: a loop
// end of "end" stays "end", as the panel shows it when the item is shown, and
// does not turn into the time the end has now.
TEST_F(EditorAudFileGraphDrag, ALoopStartDraggedLeavesALoopEndOfEndShownAsEnd) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));  // start 0.5, loop 1.0 to 2.0
  const tyAud& a = aAud[k_];
  typeInto(gWQF.txtLoopEnd, "end");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(a.nLoopEnd, -1);
  ASSERT_EQ(guiGetGadgetText(gWQF.txtLoopEnd), "end");
  drag(rMG2.nGraphLeft + gnGraphLoopStartX + 2, rMG2.nLoopBandTop + 1, {{20, 0}});
  ASSERT_GT(a.nLoopStart, 1000) << "the loop start was dragged";
  EXPECT_EQ(a.nLoopEnd, -1) << "the loop still runs to the end";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtLoopStart), timeToStringT(a.nLoopStart, a.nFileDuration));
  EXPECT_EQ(guiGetGadgetText(gWQF.txtLoopEnd), "end");
}

TEST_F(EditorAudFileGraphDrag, AutoScrollKeepsThePlayingPositionInAZoomedView) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  guiInjectWheel(gWQF.cvsGraph, 100, midY(), 7);
  settleAfter(40);
  ASSERT_EQ(guiGetGadgetState(gWQF.trbZoom), 71);
  const int nVisibleMs = static_cast<int>(rMG2.fMsPerPixel * rMG2.nVisibleWidth);
  ASSERT_LT(nVisibleMs, 1000);
  ASSERT_FALSE(grEditorOptions.bAutoScroll);
  guiInjectClick(gWQF.chkAutoScroll, 4, 4);
  settleAfter(40);
  EXPECT_TRUE(grEditorOptions.bAutoScroll);
  const int nLeft = rMG2.nGraphLeft, nFirstViewStart = rMG2.nViewStart;
  click(gWQF.btnEditPlay);
  run(1500);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  EXPECT_LT(rMG2.nGraphLeft, nLeft) << "the view moved on with the position";
  EXPECT_GE(rMG2.nViewStart, nFirstViewStart + nVisibleMs) << "past the first view";
  const int nPosX = rMG2.nGraphLeft + gnGraphPosX;
  EXPECT_GE(nPosX, 0) << "the position line in view";
  EXPECT_LT(nPosX, rMG2.nVisibleWidth);
  click(gWQF.btnEditStop);
}

// The point the rows show takes its neighbour's level and pan: the rows show
// the values it now has, not the ones it had.
TEST_F(EditorAudFileLevelPoint, SameAsPreviousOnThePointShownShowsItsNewLevelAndPan) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x1 = xOf(1200), x2 = xOf(2000), t2 = timeAt(x2);
  menuAt(x1, midY(), WQF_mnu_AddStdLvlPt);
  menuAt(x2, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, JIX_LVLPT_PAN_INDIV, -1));
  typeInto(gWQF.txtRelDBLevel[0], "-4");
  typeInto(gWQF.txtPan[0], "250");
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_TRUE(rWQF.bLevelPointCurrent);
  ASSERT_EQ(rWQF.nCurrLevelPointTime, t2) << "the second point is the one shown";
  WQF_setCurrentDevInfo(0, 1, 1, 0);
  menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t2), WQF_mnu_SameAsPrev);
  EXPECT_EQ(takeBoxes(), "");
  const tyLvlPtItem& it = itemOf(pointOf(JIX_LVLPT_STD, t2), 0);
  EXPECT_FLOAT_EQ(it.fLvlPtItemRelDBLevel, 0.0f);
  EXPECT_FLOAT_EQ(it.fLvlPtItemPan, 0.0f);
  EXPECT_EQ(rWQF.nCurrLevelPointTime, t2);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[0]), relDBLevelToString(it.fLvlPtItemRelDBLevel));
  EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[0]), panToSliderValueString(it.fLvlPtItemPan));
}

// The Loop box looks as it acts: greyed while a standard point keeps the
// item from looping, and drawn enabled again once the last one is removed.
TEST_F(EditorAudFileLevelPoint, TheLoopBoxIsDrawnGreyedWhileAStandardPointIsThere) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int g = gWQF.chkLoop;
  // The centre of the box's face, which is white when enabled.
  const auto face = [g] {
    const int nSide = static_cast<int>(std::lround(13 * _ScaleDPI_X_));
    const int y = static_cast<int>(std::lround((guiGadgetHeight(g) - 13 * _ScaleDPI_Y_) / 2));
    guiStartDrawingCanvas(g);
    const int c = guiPoint(nSide / 2, y + nSide / 2) & 0xFFFFFF;
    guiStopDrawing();
    return c;
  };
  ASSERT_TRUE(getEnabled(g));
  ASSERT_EQ(face(), 0xFFFFFF);
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  EXPECT_FALSE(getEnabled(g));
  EXPECT_EQ(face(), 0xF0F0F0) << "drawn as a disabled box";
  menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), WQF_mnu_RemoveLvlPt);
  EXPECT_TRUE(getEnabled(g));
  EXPECT_EQ(face(), 0xFFFFFF) << "drawn as an enabled box again";
}

// A pan typed at a standard point moves the row's slider and offers its
// centre button at once; centring a row then centres that row's item alone
// with individual pans, and every stereo item of the point with synced pans.
TEST_F(EditorAudFileLevelPoint, APanTypedAtAPointShowsOnItsRowAndCentringFollowsThePanSelection) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_EQ(takeBoxes(), "");
  const struct {
    const char* sName;
    int nPanSel;
    float fRow0;  // row 0's item after row 1 was centred
  } aCases[] = {{"individual", JIX_LVLPT_PAN_INDIV, panStringToPan("250")}, {"synced", JIX_LVLPT_PAN_SYNC, 0.0f}};
  for (const auto& c : aCases) {
    choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, JIX_LVLPT_PAN_INDIV, -1));
    typeInto(gWQF.txtPan[0], "250");
    typeInto(gWQF.txtPan[1], "750");
    EXPECT_EQ(Sld_GetValue(gWQF.sldPan[0]), 250) << c.sName;
    EXPECT_EQ(Sld_GetValue(gWQF.sldPan[1]), 750) << c.sName;
    EXPECT_TRUE(getEnabled(gWQF.btnCenter[1])) << c.sName;
    choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, c.nPanSel, -1));
    ASSERT_EQ(aAud[k_].nLvlPtPanSel, c.nPanSel) << c.sName;
    guiInjectClick(gWQF.btnCenter[1], 4, 4);
    settleAfter(40);
    const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
    EXPECT_EQ(itemOf(pt, 1).fLvlPtItemPan, 0.0f) << c.sName;
    EXPECT_FLOAT_EQ(itemOf(pt, 0).fLvlPtItemPan, c.fRow0) << c.sName;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[1]), "500") << c.sName;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[0]), panToSliderValueString(c.fRow0)) << c.sName;
    EXPECT_EQ(Sld_GetValue(gWQF.sldPan[0]), panToSliderValue(c.fRow0)) << c.sName;
    EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_START), 0).fLvlPtItemPan, 0.0f) << "the start point keeps its pan";
    EXPECT_EQ(takeBoxes(), "") << c.sName;
  }
}

// Ctrl+S pressed while a level typed in a device row still has the focus
// takes the typed level first: a relative level at a level point as the
// device's own level is, so the file holds what the panel shows.
TEST_F(EditorAudFileLevelPoint, ALevelTypedAndSavedBeforeItsFieldIsLeftIsSaved) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  const struct {
    const char* sWhat;
    bool bAtPoint;
    const char* sTyped;
    const char* sSaved;  // a tag and its content, as the file holds it
  } kCases[] = {
      {"the relative level at the point", true, "-3", "<LvlPtItemRelDBLevel>-3.0</LvlPtItemRelDBLevel>"},
      {"the device's own level", false, "-6", "<DBLevel0>-6.0</DBLevel0>"},
  };
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
  ASSERT_GE(p, 0);
  for (const auto& c : kCases) {
    if (c.bAtPoint) choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p, -1));
    else showTheDevicesLevels();
    const int f = c.bAtPoint ? gWQF.txtRelDBLevel[0] : gWQF.txtDBLevel[0];
    ASSERT_TRUE(getVisible(f) && getEnabled(f)) << c.sWhat;
    guiSetActiveGadget(f);
    settle();
    guiStringSelectAll(f);
    guiInjectText(f, c.sTyped);
    settle();
    guiInjectKey(f, 'S', true, GUI_MOD_CTRL);
    guiInjectKey(f, 'S', false, GUI_MOD_CTRL);
    settleAfter(200);
    ASSERT_EQ(guiGetActiveGadget(WET), f) << c.sWhat << ": saved from the field";
    EXPECT_EQ(takeBoxes(), "") << c.sWhat;
    EXPECT_NE(savedWithoutSaveInfo().find(c.sSaved), std::string::npos) << c.sWhat;
    EXPECT_FALSE(changedSinceLastSave()) << c.sWhat;
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
    EXPECT_FALSE(changedSinceLastSave()) << c.sWhat << ": leaving the field changes nothing more";
  }
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -3.0f);
}

// A pan typed at a level point moves the point's other stereo items with it
// when the pans are synced, as the slider does, under the one undo; with
// individual pans only the row's own item moves.
TEST_F(EditorAudFileLevelPoint, APanTypedWithSyncedPansMovesEveryStereoItemOfThePoint) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_EQ(takeBoxes(), "");
  const struct {
    const char* sName;
    int nPanSel;
    const char* sRow1;  // row 1's pan afterwards
  } aCases[] = {{"individual", JIX_LVLPT_PAN_INDIV, "500"}, {"synced", JIX_LVLPT_PAN_SYNC, "250"}};
  for (const auto& c : aCases) {
    choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, c.nPanSel, -1));
    ASSERT_EQ(aAud[k_].nLvlPtPanSel, c.nPanSel) << c.sName;
    const float fRow1 = itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemPan;
    ASSERT_EQ(fRow1, 0.0f) << c.sName;
    typeInto(gWQF.txtPan[0], "250");
    const tyLvlPt& pt = pointOf(JIX_LVLPT_STD, t);
    EXPECT_FLOAT_EQ(itemOf(pt, 0).fLvlPtItemPan, panStringToPan("250")) << c.sName;
    EXPECT_FLOAT_EQ(itemOf(pt, 1).fLvlPtItemPan, panStringToPan(c.sRow1)) << c.sName;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[1]), c.sRow1) << c.sName;
    EXPECT_EQ(Sld_GetValue(gWQF.sldPan[1]), std::stoi(c.sRow1)) << c.sName;
    EXPECT_EQ(takeBoxes(), "") << c.sName;
    undo();
    const tyLvlPt& back = pointOf(JIX_LVLPT_STD, t);
    EXPECT_EQ(itemOf(back, 0).fLvlPtItemPan, 0.0f) << c.sName << ": one undo";
    EXPECT_EQ(itemOf(back, 1).fLvlPtItemPan, 0.0f) << c.sName << ": one undo";
  }
}

// A row's pan typed while the preview plays an item whose level points
// change its level is heard at once and kept until the next point, as a
// move of the pan slider is: the points' run put the old pan back.
TEST_F(EditorAudFileLevelPoint, APanTypedWhileThePreviewPlaysBetweenLevelPointsIsKept) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t = timeAt(xOf(2000));
  menuAt(xOf(2000), midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[1], "-12");
  showTheDevicesLevels();
  ASSERT_TRUE(getEnabled(gWQF.txtPan[1]));
  const int64_t fPlay = click(gWQF.btnEditPlay);
  run(200);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const int64_t fType = frame();
  typeInto(gWQF.txtPan[1], "1000");
  ASSERT_EQ(aAud[k_].fPan[1], 1.0f);
  run(600);
  click(gWQF.btnEditStop);
  EXPECT_EQ(takeBoxes(), "");

  // Rear plays on outputs 3 and 4: full right leaves 3 silent.
  const audiotest::tyWav h = heard();
  const int64_t fStart = firstSounding(h, fPlay);
  ASSERT_GE(fStart, 0) << "nothing heard";
  int64_t fRight = -1;
  for (int64_t f = fType; f < fType + showtest::framesOf(200) && fRight < 0; f++)
    if (h.at(f, 2) == 0.0f && h.at(f, 3) > 0.0f) fRight = f;
  ASSERT_GE(fRight, 0) << "the typed pan is heard at once";
  const int64_t fEnd = fRight + showtest::framesOf(400);
  ASSERT_LT(fEnd - fStart + showtest::framesOf(kStartAt), showtest::framesOf(t)) << "still before the point";
  int64_t nLeft = 0;
  for (int64_t f = fRight; f < fEnd; f++)
    if (h.at(f, 2) != 0.0f) nLeft++;
  EXPECT_EQ(nLeft, 0) << "frames heard on the left after the pan went right";
  EXPECT_GT(h.at(fEnd, 3), 0.0f) << "still heard on the right";
}

// A point's relative level or pan changed while the preview plays before the
// point is taken by the run at once, as a drag of its square is: on its way
// to the point the sound already slides towards it, and at the point it is
// what was typed. The run kept the old values until it reached the point.
enum class tyPointEdit { kLevelTyped, kPanTyped, kPanSlider };

// The preview played from the start, fnAct done 200 ms into it, the preview
// stopped nMs later; what Rear's left output (3) was heard at, in dB
// against the file's own frames.
class EditorAudFilePointInPlay : public EditorAudFileLevelPoint {
 protected:
  template <class Act>
  void playAndAct(Act fnAct, int nMs = 1200) {
    const int64_t fPlay = click(gWQF.btnEditPlay);
    run(200);
    ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
    const int64_t fAct = frame();
    fnAct();
    run(nMs);
    click(gWQF.btnEditStop);
    EXPECT_EQ(takeBoxes(), "");
    h_ = heard();
    fStart_ = firstSounding(h_, fPlay);
    ASSERT_GE(fStart_, 0) << "nothing heard";
    nActMs_ = kStartAt + static_cast<int>((fAct - fStart_) * 1000 / kRate);
  }
  double rearLeftDBAt(int nFileMs) const {
    const int64_t nFileFrame = showtest::framesOf(nFileMs);
    const int64_t f = fStart_ + nFileFrame - showtest::framesOf(kStartAt);
    if (f < 0 || f >= h_.frames()) {
      ADD_FAILURE() << nFileMs << " ms into the file was not heard";
      return 0.0;
    }
    return 20.0 * std::log10(std::max(h_.at(f, 2), 1e-9f) / ((nFileFrame + 1) * kStep24));
  }
  audiotest::tyWav h_;
  int64_t fStart_ = -1;
  int nActMs_ = 0;
};

class EditorAudFilePointEditedInPlay : public EditorAudFilePointInPlay,
                                      public ::testing::WithParamInterface<tyPointEdit> {};

TEST_P(EditorAudFilePointEditedInPlay, IsHeardOnTheWayToThePoint) {
  const bool bPan = GetParam() != tyPointEdit::kLevelTyped;
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  if (bPan) choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, JIX_LVLPT_PAN_INDIV, -1));
  ASSERT_TRUE(rWQF.bLevelPointCurrent);
  // Row 1 is Rear, on outputs 3 and 4: its level down, or its pan full right
  // (typed, or its slider dragged there).
  ASSERT_NO_FATAL_FAILURE(playAndAct([&] {
    if (GetParam() == tyPointEdit::kPanSlider) {
      dragCentredKnobToRightEnd(gWQF.sldPan[1]);
    } else {
      typeInto(bPan ? gWQF.txtPan[1] : gWQF.txtRelDBLevel[1], bPan ? "1000" : "-20");
    }
    const tyLvlPtItem& it = itemOf(pointOf(JIX_LVLPT_STD, t), 1);
    EXPECT_EQ(bPan ? it.fLvlPtItemPan : it.fLvlPtItemRelDBLevel, bPan ? 1.0f : -20.0f);
  }));
  ASSERT_LT(nActMs_ + 400, t);
  EXPECT_LT(rearLeftDBAt((nActMs_ + t) / 2), -3.0) << "on the way to the point";
  if (bPan) EXPECT_LT(rearLeftDBAt(t), -30.0) << "at the point: all but full right";
  else EXPECT_NEAR(rearLeftDBAt(t), -20.0, 0.2) << "at the point";
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorAudFilePointEditedInPlay,
                         ::testing::Values(tyPointEdit::kLevelTyped, tyPointEdit::kPanTyped, tyPointEdit::kPanSlider),
                         [](const ::testing::TestParamInfo<tyPointEdit>& i) -> std::string {
                           switch (i.param) {
                             case tyPointEdit::kLevelTyped: return "RelativeLevelTyped";
                             case tyPointEdit::kPanTyped: return "PanTyped";
                             default: return "PanSlider";
                           }
                         });

// A level point removed, given the next point's level, a device left out of
// it, or its levels synced to its first item's, while the preview plays
// towards it no longer pulls the sound down to its old level on the way: the
// run takes the points as they now are. It slid on to the old level until it
// reached the point.
constexpr int kLeftOut = 0;  // the row's include box cleared
constexpr int kSynced = 1;   // the relative levels' selection made synced

class EditorAudFilePointGoneInPlay : public EditorAudFilePointInPlay, public ::testing::WithParamInterface<int> {};

TEST_P(EditorAudFilePointGoneInPlay, LeavesTheLevelAsTheOtherPointsHaveIt) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[1], "-20");
  ASSERT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, -20.0f);
  WQF_setCurrentDevInfo(1, 1, 1, 0);  // the commands act on the graph's row
  ASSERT_NO_FATAL_FAILURE(playAndAct([&] {
    if (GetParam() == kLeftOut) {
      guiInjectClick(gWQF.chkDevInclude[1], 4, 4);
      settleAfter(40);
      EXPECT_FALSE(itemOf(pointOf(JIX_LVLPT_STD, t), 1).bLvlPtItemInclude);
      return;
    }
    if (GetParam() == kSynced) {
      chooseLevelSel(JIX_LVLPT_LVL_SYNC);
      EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, 0.0f) << "as Front's item has it";
      return;
    }
    menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), GetParam());
    if (GetParam() == WQF_mnu_RemoveLvlPt) EXPECT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), 0);
    else EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, 0.0f);
  }));
  ASSERT_LT(nActMs_ + 400, t);
  EXPECT_GT(rearLeftDBAt((nActMs_ + t) / 2), -1.0) << "on the way to where the point was";
  EXPECT_GT(rearLeftDBAt(t), -1.0) << "where the point was";
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorAudFilePointGoneInPlay,
                         ::testing::Values(WQF_mnu_RemoveLvlPt, WQF_mnu_SameLvlAsNext, kLeftOut, kSynced),
                         [](const ::testing::TestParamInfo<int>& i) -> std::string {
                           return i.param == WQF_mnu_RemoveLvlPt     ? "Removed"
                                  : i.param == WQF_mnu_SameLvlAsNext ? "LevelSameAsNext"
                                  : i.param == kLeftOut              ? "DeviceLeftOut"
                                                                     : "LevelsSynced";
                         });

// A level point moved to a typed time while the preview plays towards it is
// heard where it now is: the sound slides towards its level over the longer
// way. The run went on to the old time.
TEST_F(EditorAudFilePointInPlay, APointMovedWhileThePreviewPlaysIsHeardWhereItNowIs) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[1], "-20");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(playAndAct([&] {
    guiQueueRequesterAnswer("2.5");
    menuOnPoint(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), WQF_mnu_SetPos);
    takeBoxes();
    EXPECT_GE(getLevelPointIndexForType(k_, JIX_LVLPT_STD, 2500), 0) << "moved to 2.5 s";
  }, 1900));
  ASSERT_LT(nActMs_ + 400, t);
  EXPECT_GT(rearLeftDBAt(t), -12.0) << "where the point was: half way there";
  EXPECT_NEAR(rearLeftDBAt(2500), -20.0, 0.2) << "where it is";
}

// A standard point added while the preview plays towards a later point is
// taken by the run at once: it holds the level of the point before it, so
// the sound stays there up to the new point and slides on from it. The run
// went on sliding from the start towards the later point, through the new
// one.
TEST_F(EditorAudFilePointInPlay, APointAddedWhileThePreviewPlaysIsHeardAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int tLater = addPointWithLevel(2200, 1, "-20");
  const int x = xOf(1300), t = timeAt(x);
  ASSERT_NO_FATAL_FAILURE(playAndAct([&] {
    menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
    EXPECT_GE(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), 0) << "added";
    EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, 0.0f) << "as the start has it";
  }, 1700));
  ASSERT_LT(nActMs_ + 400, t);
  EXPECT_GT(rearLeftDBAt((nActMs_ + t) / 2), -1.0) << "on the way to the new point";
  EXPECT_GT(rearLeftDBAt(t), -1.0) << "at the new point";
  EXPECT_LT(rearLeftDBAt((t + tLater) / 2), -3.0) << "on from the new point towards the later one";
  EXPECT_NEAR(rearLeftDBAt(tLater), -20.0, 0.2) << "at the later point";
}

// Clear All during the preview takes the item's level points out of what is
// heard too: the file plays on from its start at the devices' own levels.
TEST_F(EditorAudFilePointInPlay, ClearDuringThePreviewLeavesNoLevelPointHeard) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int t = addPointWithLevel(1500, 1, "-20");
  click(gWQF.btnEditPlay);
  run(300);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING);
  const int64_t fClear = click(gWQF.cmdClear);
  EXPECT_LT(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), 0) << "cleared";
  run(1800);
  ASSERT_EQ(state(), JIX_CUE_STATE_PLAYING) << "the preview goes on";
  click(gWQF.btnEditStop);
  EXPECT_EQ(takeBoxes(), "");
  const audiotest::tyWav h = heard();
  const int64_t fAgain = findFileFrame(h, fClear, fClear + showtest::framesOf(100), 0);
  ASSERT_GE(fAgain, 0) << "the file's beginning heard";
  // Rear's left output (3) against the file's own frames.
  for (int nFileMs : {750, 1500}) {
    const int64_t n = showtest::framesOf(nFileMs);
    ASSERT_LT(fAgain + n, h.frames());
    EXPECT_GT(20.0 * std::log10(std::max(h.at(fAgain + n, 2), 1e-9f) / ((n + 1) * kStep24)), -1.0)
        << nFileMs << " ms into the file";
  }
}

}  // namespace

TEST_F(EditorAudFileLevelPoint, ARowTakenBackIntoSyncedLevelsTakesTheLevelItsRowsShare) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices(-2, "Side"));
  chooseDevice(2, "Side");
  ASSERT_EQ(aAud[k_].sLogicalDev[2], "Side");
  const int t = addPointWithLevel(1500, 0, "-1");
  typeInto(gWQF.txtRelDBLevel[1], "-2");
  typeInto(gWQF.txtRelDBLevel[2], "-3");
  // The front device taken off its row: its items stay on the point.
  showTheDevicesLevels();
  chooseDevice(0, "");
  ASSERT_EQ(aAud[k_].sLogicalDev[0], "");
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
  choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p, -1));
  ASSERT_TRUE(rWQF.bLevelPointCurrent);
  chooseLevelSel(JIX_LVLPT_LVL_SYNC);
  ASSERT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemRelDBLevel, -2.0f);
  ASSERT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 2).fLvlPtItemRelDBLevel, -2.0f);
  const int g = gWQF.chkDevInclude[2];
  for (int nState : {0, 1}) {
    guiInjectClick(g, 4, 4);
    settleAfter(40);
    ASSERT_EQ(getOwnState(g), nState);
  }
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 2).fLvlPtItemRelDBLevel, -2.0f)
      << "the level the rows shown share, not the one the device taken off its row kept";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[2]), "-2.0");
}

// Two rows on one device and tracks share the device's items of a point:
// each row shows the item, and a level typed in either is shown in both.
TEST_F(EditorAudFileLevelPoint, TwoRowsOnOneDeviceBothShowItsItemOfAPoint) {
  ASSERT_NO_FATAL_FAILURE(openWithTwoRowsOnFront());
  const int t = addPointWithLevel(1500, 0, "-4");
  for (int d : {0, 2}) {
    EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[d]), "-4.0") << "row " << d;
    EXPECT_EQ(getOwnState(gWQF.chkDevInclude[d]), 1) << "row " << d;
  }
  typeInto(gWQF.txtRelDBLevel[2], "-7");
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -7.0f);
  for (int d : {0, 2}) {
    EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[d]), "-7.0") << "row " << d;
    // Each at its own row's level.
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPlayDBLevel[d]), "= " + relDBLevelToString(getTrimmedDBLevelExt(k_, d) - 7.0f))
        << "row " << d;
  }
  EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[1]), "+0.0") << "the other device keeps its own";
}

// A level point's pan set in one of two rows on one device and tracks shows
// in both, whether typed there or given by another row with synced pans.
TEST_F(EditorAudFileLevelPoint, TwoRowsOnOneDeviceBothShowThePanOfTheirItemAtAPoint) {
  ASSERT_NO_FATAL_FAILURE(openWithTwoRowsOnFront());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_EQ(takeBoxes(), "");
  const struct {
    const char* sName;
    int nPanSel;
    int nTypedRow;
    const char* sTyped;
  } aCases[] = {{"typed in the row", JIX_LVLPT_PAN_INDIV, 0, "250"},
                {"typed in the other row", JIX_LVLPT_PAN_INDIV, 2, "300"},
                {"synced from another device's row", JIX_LVLPT_PAN_SYNC, 1, "750"}};
  for (const auto& c : aCases) {
    choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, c.nPanSel, -1));
    ASSERT_EQ(aAud[k_].nLvlPtPanSel, c.nPanSel) << c.sName;
    typeInto(gWQF.txtPan[c.nTypedRow], c.sTyped);
    EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemPan, panStringToPan(c.sTyped)) << c.sName;
    for (int d : {0, 2}) {
      EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[d]), c.sTyped) << c.sName << ", row " << d;
      EXPECT_EQ(Sld_GetValue(gWQF.sldPan[d]), std::stoi(c.sTyped)) << c.sName << ", row " << d;
    }
    EXPECT_EQ(takeBoxes(), "") << c.sName;
  }
}

// A standard point added where two rows play on one device and tracks takes
// the one item they share from the point before, once: a second copy kept
// the level copied while the rows' edits went to the first, and the point
// shown again read back the copy.
TEST_F(EditorAudFileLevelPoint, AStandardPointTakesTheItemTwoRowsShareOnce) {
  ASSERT_NO_FATAL_FAILURE(openWithTwoRowsOnFront());
  chooseLevelSel(JIX_LVLPT_LVL_INDIV);
  const int t = addPointWithLevel(1500, 0, "-4");
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
  ASSERT_GE(p, 0);
  const tyLvlPt& pt = aAud[k_].aPoint[static_cast<size_t>(p)];
  int nFront = 0;
  for (int i = 0; i <= pt.nMaxLvlPtItem; i++)
    if (pt.aItem[static_cast<size_t>(i)].sLvlPtItemLogicalDev == aAud[k_].sLogicalDev[0] &&
        pt.aItem[static_cast<size_t>(i)].sLvlPtItemTracks == aAud[k_].sTracks[0])
      nFront++;
  EXPECT_EQ(nFront, 1) << "one item for the rows' device and tracks";
  typeInto(gWQF.txtRelDBLevel[2], "-7");
  showTheDevicesLevels();
  choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p, -1));
  for (int d : {0, 2}) EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[d]), "-7.0") << "row " << d;
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -7.0f);
  EXPECT_EQ(takeBoxes(), "");
  // A point that holds a second item for them (as a file may) still shows
  // the first, the one the rows edit.
  ASSERT_GE(addOneDBLevelPointItem(k_, p, aAud[k_].sLogicalDev[0], aAud[k_].sTracks[0], true, -20.0f, 0.5f), 0);
  showTheDevicesLevels();
  choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p, -1));
  for (int d : {0, 2}) {
    EXPECT_EQ(guiGetGadgetText(gWQF.txtRelDBLevel[d]), "-7.0") << "a second item; row " << d;
    EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[d]), "500") << "a second item; row " << d;
  }
}

// A row moved to a one-channel output takes its level points' items along
// without their pans, as its own pan is centred; Undo brings the pan back
// with the output it had.
TEST_F(EditorAudFileLevelPoint, ARowMovedToAMonoOutputHoldsNoPanAtItsLevelPoints) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices(-2, "Side"));
  ASSERT_EQ(getPanAvailableForLogicalDev("Side"), 0) << "one channel";
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  choose(gWQF.cboPanSel, indexForComboBoxData(gWQF.cboPanSel, JIX_LVLPT_PAN_INDIV, -1));
  typeInto(gWQF.txtPan[1], "750");
  const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
  ASSERT_GE(p, 0);
  showTheDevicesLevels();
  chooseDevice(1, "Side");
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Side");
  EXPECT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemPan, 0.0f);
  choose(gWQF.cboDevSel, indexForComboBoxData(gWQF.cboDevSel, p, -1));
  EXPECT_EQ(guiGetGadgetText(gWQF.txtPan[1]), "500");
  EXPECT_EQ(Sld_GetValue(gWQF.sldPan[1]), 500);
  EXPECT_EQ(takeBoxes(), "");
  showTheDevicesLevels();
  undo();
  ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
  EXPECT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 1).fLvlPtItemPan, panStringToPan("750")) << "undone with its pan";
}

namespace {

// Another file, shorter than the recording, browsed to while a level point
// is shown: the points are laid out anew (the end comes before the point),
// and the device selector's entries name the points they now lead to, the
// shown point still chosen, rather than each entry leading to another point;
// likewise after a place holder's file (as the copy tool gives it).
TEST_F(EditorAudFileLevelPoint, AnotherFileBrowsedToKeepsTheSelectorOnItsPoints) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoDevices());
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  ASSERT_EQ(takeBoxes(), "");
  const int c = gWQF.cboDevSel;
  ASSERT_EQ(guiGetGadgetText(c), pointOf(JIX_LVLPT_STD, t).sLvlPtLevelDesc);
  const auto expectSelectorOnThePoints = [&](const std::string& sWhat) {
    SCOPED_TRACE(sWhat);
    ASSERT_GT(guiCountGadgetItems(c), 1);
    for (int i = 1; i < guiCountGadgetItems(c); i++) {
      const int p = static_cast<int>(guiGetGadgetItemData(c, i));
      ASSERT_TRUE(p >= 0 && p <= aAud[k_].nMaxLevelPoint) << "entry " << i;
      EXPECT_EQ(guiGetGadgetItemText(c, i), aAud[k_].aPoint[static_cast<size_t>(p)].sLvlPtLevelDesc) << "entry " << i;
    }
    const int p = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
    EXPECT_EQ(guiGetGadgetItemData(c, guiGetGadgetState(c)), p < 0 ? -1 : p) << "the point shown stays chosen";
    EXPECT_EQ(rWQF.bLevelPointCurrent, p >= 0);
  };
  const int nBefore = getLevelPointIndexForType(k_, JIX_LVLPT_STD, t);
  const std::string sShort =
      pcmWav("short.wav", kRate, 24, kRate, [](int64_t f, int) { return (f + 1) * kStep24; });
  WQF_setPropertyFileName(sShort, WET);
  settle();
  ASSERT_EQ(aAud[k_].sFileName, sShort);
  ASSERT_NE(getLevelPointIndexForType(k_, JIX_LVLPT_STD, t), nBefore) << "the points were laid out anew";
  expectSelectorOnThePoints("a shorter file");
  EXPECT_EQ(rWQF.nCurrLevelPointTime, t);

  WQF_setPropertyFileName(Lang("Common", "PlaceHolder"), WET);
  settle();
  ASSERT_TRUE(aAud[k_].bAudPlaceHolder);
  expectSelectorOnThePoints("a place holder");
}

}  // namespace
