// Level points of an audio-file item edited on its waveform: added, removed
// and copied from the graph's menu where the operator right-clicked, shown in
// the device rows with their relative levels, typed individually, synced or
// linked, kept in the production and heard after it is loaded again.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "EditorAudFileShow.h"
#include "common/MenuItems.h"
#include "common/TimeText.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "startup/Prefs.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;  // the editor tool bar's Save
constexpr int kVkDelete = 0x2E;

class EditorAudFileLevelPoint : public EditorAudFileShow {
 protected:
  // The recording on Front and on Rear, both at 0 dB.
  void openOnTwoDevices(int nFadeOutTime = -2) {
    addOutput("Rear", "3-4");
    ASSERT_NO_FATAL_FAILURE(openOnRecording(nFadeOutTime));
    const int c = gWQF.cboLogicalDevF[1];
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxText(c, "Rear", -1));
    settleAfter(40);
    ASSERT_EQ(aAud[k_].sLogicalDev[1], "Rear");
    typeInto(gWQF.txtDBLevel[1], "0");
    WQF_setCurrentDevInfo(0, 1, 1, 0);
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
  const int c = gWQF.cboPanSel;
  guiSetActiveGadget(c);
  settle();
  guiSetGadgetState(c, indexForComboBoxData(c, JIX_LVLPT_PAN_INDIV, -1));
  settleAfter(40);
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
  const int c = gWQF.cboLevelSel;
  for (const Case& k : cases) {
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxData(c, k.nSel, -1));
    settleAfter(40);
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
  // Played from the file's beginning: the run of the points follows the
  // player's file position, which counts from there.
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, false, -2));
  const int x = xOf(1500), t = timeAt(x);
  menuAt(x, midY(), WQF_mnu_AddStdLvlPt);
  typeInto(gWQF.txtRelDBLevel[0], "-6");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_FLOAT_EQ(itemOf(pointOf(JIX_LVLPT_STD, t), 0).fLvlPtItemRelDBLevel, -6.0f);
  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  guiInjectCloseRequest(WET);
  settleAfter(400);
  std::string sError;
  ASSERT_TRUE(ShowRunner::openShow(sShowFile_, &sError)) << sError;
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  const int p = getLevelPointIndexForType(k, JIX_LVLPT_STD, t);
  ASSERT_GE(p, 0) << "the point was saved";
  run(100);
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 4000));
  run(60);
  const audiotest::tyWav h = heard();
  int64_t fStart = -1;
  for (int64_t f = 0; f < h.frames() && fStart < 0; f++)
    if (h.at(f, 0) != 0.0f) fStart = f;
  ASSERT_GE(fStart, 0) << "nothing heard";
  // From the device's level at the start (each pass of the run slides a
  // little ahead) down to 6 dB below it at the point.
  const auto dBAt = [&](int nFileMs) {
    const int64_t nFileFrame = showtest::framesOf(nFileMs);
    return 20.0 * std::log10(h.at(fStart + nFileFrame, 0) / ((nFileFrame + 1) * kStep24));
  };
  EXPECT_GT(dBAt(1), -0.5);
  EXPECT_LE(dBAt(1), 0.0);
  EXPECT_NEAR(dBAt(t), -6.0, 0.1);
  EXPECT_LT(dBAt(t / 2), -0.5) << "the level slides down towards the point";
  EXPECT_GT(dBAt(t / 2), -5.5);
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
  EXPECT_EQ(offered(xOf(2500), midY()), with({WQF_mnu_AddFadeInLvlPt, WQF_mnu_AddStdLvlPt, WQF_mnu_AddFadeOutLvlPt}))
      << "after the last standard point a fade-out can still be added";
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

}  // namespace
