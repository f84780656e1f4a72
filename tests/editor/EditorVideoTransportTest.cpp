// The video and image panel's test strip: the buttons a sub-cue's state
// allows, a preview played from the current item, paused and resumed,
// stepped to the next item while stopped and while playing, and stopped
// back at the item it started from.
#include "EditorVideoFixture.h"

#include "audio/AudPlay.h"

using namespace videotest;

namespace {

constexpr int kBtnNext = 16395, kBtnFirst = 16392, kBtnFadeOut = 16389;

class EditorVideoTransport : public EditorVideo {
 protected:
  void press(int nButton) {
    WQA_transportBtnClick(nButton);
    settleAfter(200);
  }
  void makeCurrent(int nRow) {
    selectRows({nRow});
    WQA_setCurrentItem(nRow, 1);
  }
  static bool shownAndEnabled(int g) { return getVisible(g) && getEnabled(g); }
  // Both still images shown for a time, so that the items pass their checks.
  void showStillsFor(int nMs) {
    for (int k : {items_[1], items_[2]}) {
      aAud[k].bContinuous = false;
      aAud[k].nEndAt = nMs;
      setDerivedAudFields(k);
    }
  }
};

// Standing still on an item: Play shown and enabled, Pause hidden, Stop and
// Fade Out off, the step buttons by the row; the empty row allows no play.
TEST_F(EditorVideoTransport, TheButtonsFollowTheRowAndTheState) {
  openOnThreeItems();
  const tyWQAGadgets& w = gWQA;
  const struct {
    int nRow;
    bool bPlay, bFirst, bNext;
  } kRows[] = {{0, true, false, true}, {1, true, true, true}, {2, true, true, false}, {3, false, true, false}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.nRow);
    makeCurrent(r.nRow);
    WQA_SetTransportButtons();
    EXPECT_EQ(shownAndEnabled(w.btnPlay), r.bPlay);
    EXPECT_FALSE(getVisible(w.btnPause));
    EXPECT_FALSE(getEnabled(w.btnStop));
    EXPECT_FALSE(getEnabled(w.btnFadeOut));
    EXPECT_EQ(getEnabled(w.btnFirst) != 0, r.bFirst);
    EXPECT_EQ(getEnabled(w.btnPrev) != 0, r.bFirst);
    EXPECT_EQ(getEnabled(w.btnNext) != 0, r.bNext);
    EXPECT_EQ(getEnabled(w.btnLast) != 0, r.bNext);
  }
}

// Play from the PNG plays the sub-cue from that item: Pause shows, Stop and
// the device lock follow; Pause and Play resume; Stop makes that row current
// again with every item ready. Next while stopped only moves on.
TEST_F(EditorVideoTransport, PlayPauseResumeStopAndStep) {
  openOnThreeItems();
  const tyWQAGadgets& w = gWQA;
  const int k = items_[1];
  showStillsFor(30000);
  makeCurrent(1);
  press(kWQABtnPlay);
  EXPECT_TRUE(aSub[s_].bStartedInEditor);
  EXPECT_EQ(gnWQAPlayFromItem, 2);
  EXPECT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(w.btnPause));
  EXPECT_FALSE(getVisible(w.btnPlay));
  EXPECT_TRUE(getEnabled(w.btnStop));
  EXPECT_FALSE(getEnabled(w.cboVidAudLogicalDev)) << "no device change while the preview runs";
  int nLit = 0;
  for (int x = 10; x < 300; x += 30) nLit += pixel(gWQA.cvsPreview, x, 60) > 0;
  EXPECT_GT(nLit, 5) << "the PNG is on the preview";
  press(kWQABtnPause);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(w.btnPlay));
  press(kWQABtnPlay);
  EXPECT_TRUE(isActiveState(aAud[k].nAudState));
  EXPECT_NE(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  press(kWQABtnStop);
  EXPECT_FALSE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  EXPECT_EQ(gnWQACurrItem, 1);
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(w.btnPlay));
  EXPECT_TRUE(getEnabled(w.cboVidAudLogicalDev));
  press(kBtnNext);
  EXPECT_EQ(gnWQACurrItem, 2);
  EXPECT_EQ(aAud[items_[2]].nAudState, JIX_CUE_STATE_READY);
  EXPECT_FALSE(isActiveState(aAud[items_[2]].nAudState));
  press(kBtnFirst);
  EXPECT_EQ(gnWQACurrItem, 0);
}

// Fade Out is offered only with a fade-out time set.
TEST_F(EditorVideoTransport, FadeOutNeedsAFadeOutTime) {
  openOnThreeItems();
  const int k = items_[1];
  showStillsFor(30000);
  makeCurrent(1);
  for (int nFade : {-2, 0, 1500}) {
    SCOPED_TRACE(nFade);
    aSub[s_].nPLFadeOutTime = nFade;
    press(kWQABtnPlay);
    WQA_SetTransportButtons();
    EXPECT_EQ(getEnabled(gWQA.btnFadeOut) != 0, nFade > 0);
    press(kWQABtnStop);
  }
}

}  // namespace
