// The video and image panel's transitions and fades: a still image's
// transition type and time, over one item or several selected, and the
// sub-cue's fade-in and fade-out times, with their refusals.
#include "EditorVideoFixture.h"

#include "audio/Playlists.h"
#include "model/UndoRedo.h"
#include "startup/Defaults.h"

using namespace videotest;

namespace {

class EditorVideoTrans : public EditorVideo {};

// None on an image whose time reads two seconds empties and greys the time
// and gives the item the default time; Cross Fade enables it again; a time
// equal to the stored one records nothing; "0" is stored as not set.
TEST_F(EditorVideoTrans, TheTransitionOfOneImage) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[1];
  tyAud& a = aAud[k];
  a.nTransType = 1;
  a.nTransTime = 2000;
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  ASSERT_EQ(guiGetGadgetText(gWQA.txtTransTime), timeToStringBWZ(2000, 0));
  chooseTransition(0);
  EXPECT_EQ(a.nTransType, 0);
  EXPECT_EQ(a.nTransTime, grAudDef.nTransTime);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtTransTime), "");
  EXPECT_FALSE(getEnabled(gWQA.txtTransTime));
  chooseTransition(1);
  EXPECT_EQ(a.nTransType, 1);
  EXPECT_TRUE(getEnabled(gWQA.txtTransTime));
  EXPECT_TRUE(typeAndLeave(gWQA.txtTransTime, "1.5"));
  EXPECT_EQ(a.nTransTime, 1500);
  const int nItems = grUndo.nUndoItemPtr;
  EXPECT_TRUE(typeAndLeave(gWQA.txtTransTime, "1.5"));
  EXPECT_EQ(grUndo.nUndoItemPtr, nItems) << "the same time is no change";
  EXPECT_TRUE(typeAndLeave(gWQA.txtTransTime, "0"));
  EXPECT_EQ(a.nTransTime, -2);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtTransTime), "");
}

// The sub-cue's total time, shown and as the cue list takes it, follows a
// transition taken away from one image: a cross fade of 1 s between two
// images of 3 s after a clip of 2 s gives 7 s, without it 8 s.
TEST_F(EditorVideoTrans, TheTotalFollowsTheTransitionOfOneImage) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  for (int k : {items_[1], items_[2]}) {
    aAud[k].bContinuous = false;
    aAud[k].nEndAt = 3000;
    aAud[k].nTransType = 0;
  }
  aAud[items_[1]].nTransType = 1;
  aAud[items_[1]].nTransTime = 1000;
  for (int k : items_) setDerivedAudFields(k);
  WQA_doSubTotals();
  const int nClip = aAud[items_[0]].nCueDuration;
  ASSERT_EQ(aSub[s_].nPLTotalTime, nClip + 5000);
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  chooseTransition(0);
  EXPECT_EQ(aSub[s_].nPLTotalTime, nClip + 6000);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtTotalTime), timeToStringBWZ(nClip + 6000, 0));
  EXPECT_EQ(aSub[s_].nSubDuration, nClip + 6000) << "the length the cue list shows";
}

// After an Undo the transition combo chosen at the entry it shows changes
// nothing, so the undone time can still be redone.
TEST_F(EditorVideoTrans, TheTransitionChosenAgainAfterAnUndoLeavesTheRedo) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[1];
  aAud[k].nTransType = 1;
  aAud[k].nTransTime = 2000;
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  ASSERT_TRUE(typeAndLeave(gWQA.txtTransTime, "1.5"));
  ASSERT_EQ(aAud[k].nTransTime, 1500);
  undo();
  ASSERT_EQ(aAud[k].nTransTime, 2000);
  ASSERT_TRUE(redoAvailable());
  chooseTransition(guiGetGadgetState(gWQA.cboTransType));
  EXPECT_EQ(aAud[k].nTransType, 1);
  ASSERT_TRUE(redoAvailable()) << "the same entry is no change";
  redo();
  EXPECT_EQ(aAud[k].nTransTime, 1500);
}

// Cross Fade over two selected images is stored in both, and the time can
// be typed at once, for both; None takes the time away again and greys it.
TEST_F(EditorVideoTrans, SeveralImagesTakeTheTransitionTogether) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  for (int k : {items_[1], items_[2]}) aAud[k].nTransType = 0;
  selectRows({1, 2});
  WQA_setCurrentItem(1, 0);
  ASSERT_EQ(rWQA.nSelectedItems, 2);
  ASSERT_FALSE(getEnabled(gWQA.txtTransTime));
  chooseTransition(1);
  EXPECT_EQ(aAud[items_[1]].nTransType, 1);
  EXPECT_EQ(aAud[items_[2]].nTransType, 1);
  EXPECT_TRUE(getEnabled(gWQA.txtTransTime)) << "the time of the transition just chosen";
  EXPECT_TRUE(typeAndLeave(gWQA.txtTransTime, "1.5"));
  EXPECT_EQ(aAud[items_[1]].nTransTime, 1500);
  EXPECT_EQ(aAud[items_[2]].nTransTime, 1500);
  chooseTransition(0);
  EXPECT_EQ(aAud[items_[1]].nTransType, 0);
  EXPECT_EQ(aAud[items_[2]].nTransType, 0);
  for (int k : {items_[1], items_[2]}) EXPECT_EQ(aAud[k].nTransTime, grAudDef.nTransTime);
  EXPECT_FALSE(getEnabled(gWQA.txtTransTime));
  EXPECT_EQ(guiGetGadgetText(gWQA.txtTransTime), "");
}

// "start" and "end" are refused in the three time fields and change
// nothing; a fade typed is stored with its run-time copy and given to every
// item; a cleared fade-out is not set.
TEST_F(EditorVideoTrans, FadeTimesAndRefusals) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  aAud[items_[1]].nTransType = 1;
  WQA_setCurrentItem(1, 0);
  tySub& s = aSub[s_];
  for (int g : {gWQA.txtTransTime, gWQA.txtFadeInTime, gWQA.txtFadeOutTime})
    for (const char* sText : {"start", "end"}) {
      SCOPED_TRACE(getGadgetName(g) + " " + sText);
      jixtest::BoxLog boxes;
      const int nIn = s.nPLFadeInTime, nOut = s.nPLFadeOutTime, nTrans = aAud[items_[1]].nTransTime;
      EXPECT_FALSE(typeAndLeave(g, sText));
      EXPECT_FALSE(boxes.take().empty());
      EXPECT_EQ(s.nPLFadeInTime, nIn);
      EXPECT_EQ(s.nPLFadeOutTime, nOut);
      EXPECT_EQ(aAud[items_[1]].nTransTime, nTrans);
    }
  EXPECT_TRUE(typeAndLeave(gWQA.txtFadeInTime, "0.8"));
  EXPECT_EQ(s.nPLFadeInTime, 800);
  EXPECT_EQ(s.nPLCurrFadeInTime, 800);
  EXPECT_EQ(aAud[s.nFirstPlayIndex].nCurrFadeInTime, 800) << "the first item fades the sub-cue in";
  aAud[s.nLastPlayIndex].nTransType = 0;
  EXPECT_TRUE(typeAndLeave(gWQA.txtFadeOutTime, "2"));
  EXPECT_EQ(s.nPLFadeOutTime, 2000);
  EXPECT_EQ(aAud[s.nLastPlayIndex].nFadeOutTime, 2000) << "the last item fades the sub-cue out";
  EXPECT_TRUE(typeAndLeave(gWQA.txtFadeOutTime, ""));
  EXPECT_EQ(s.nPLFadeOutTime, -2);
  EXPECT_EQ(aAud[s.nLastPlayIndex].nFadeOutTime, 0);
  EXPECT_EQ(s.nPLCurrFadeOutTime, -2);
  EXPECT_TRUE(typeAndLeave(gWQA.txtFadeInTime, "0"));
  EXPECT_EQ(s.nPLFadeInTime, -2);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtFadeInTime), "");
}

// A fade typed and undone is gone from what the items play at their next
// start, as after a cross fade taken back: a Go while the editor stays open
// fades the last image out, and the first in, by the items' own fade times.
TEST_F(EditorVideoTrans, AnUndoneFadeOrTransitionIsGoneFromTheItemsNextPlay) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tySub& s = aSub[s_];
  for (int k : items_) aAud[k].nTransType = 0;
  setPLFades(s_);
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  const int nFirst = s.nFirstPlayIndex, nLast = s.nLastPlayIndex;
  ASSERT_EQ(aAud[nLast].nCurrFadeOutTime, 0);
  struct tyCase {
    int nField;
    const char* sText;
    int* pReached;  // the item's fade the typed time reaches
    int nReached;
  };
  for (const tyCase& c : {tyCase{gWQA.txtFadeOutTime, "2", &aAud[nLast].nFadeOutTime, 2000},
                          tyCase{gWQA.txtFadeInTime, "0.8", &aAud[nFirst].nCurrFadeInTime, 800}}) {
    SCOPED_TRACE(getGadgetName(c.nField));
    ASSERT_TRUE(typeAndLeave(c.nField, c.sText));
    ASSERT_EQ(*c.pReached, c.nReached) << "the typed fade reached the item";
    undo();
    EXPECT_EQ(s.nPLFadeOutTime, -2);
    EXPECT_EQ(s.nPLFadeInTime, -2);
    EXPECT_EQ(s.nPLCurrFadeOutTime, -2) << "the sub-cue's fade-out in force";
    EXPECT_EQ(s.nPLCurrFadeInTime, -2) << "the sub-cue's fade-in in force";
    EXPECT_EQ(aAud[nLast].nFadeOutTime, 0) << "the last image does not fade out";
    EXPECT_EQ(aAud[nLast].nCurrFadeOutTime, 0);
    EXPECT_LE(aAud[nFirst].nCurrFadeInTime, 0) << "the first item does not fade in";
  }
  // A cross-fade time typed on the still and undone gives the photo after
  // it back the fade-in of the time put back.
  aAud[items_[1]].nTransType = 1;
  aAud[items_[1]].nTransTime = 1000;
  setPLFades(s_);
  WQA_setCurrentItem(1, 0);
  const int nFadeIn = aAud[items_[2]].nFadeInTime;
  ASSERT_TRUE(typeAndLeave(gWQA.txtTransTime, "0.5"));
  ASSERT_NE(aAud[items_[2]].nFadeInTime, nFadeIn);
  undo();
  EXPECT_EQ(aAud[items_[1]].nTransTime, 1000);
  EXPECT_EQ(aAud[items_[2]].nFadeInTime, nFadeIn) << "the photo fades in as the transition put back says";
  EXPECT_EQ(aAud[items_[2]].nCurrFadeInTime, nFadeIn);
}

}  // namespace
