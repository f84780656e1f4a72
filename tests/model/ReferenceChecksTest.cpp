// Reference checks before structural edits, and the cue label change.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "playback/Threads.h"
#include "startup/Lang.h"

using namespace modeltest;

namespace {

class References : public ModelTest {
protected:
  static std::string warning(const std::string& sText) { return box("JIX Editor", sText); }
  static std::string prefix(const std::string& sKey, const std::string& sLabel) {
    return LangWithParams("Errors", sKey, sLabel);
  }
  // A referring sub-cue: its kind, and how it names its target.
  struct tyRefCase {
    const char* what;
    const char* sType;
    void (*set)(tySub&);
  };
  // A fresh production of Q5 and Q8, whose sub-cue of c's kind names Q5.
  void addQ5AndReferrerQ8(const tyRefCase& c, int& q5, int& q8) {
    resetProduction();
    q5 = addCue("Q5");
    q8 = addCue("Q8");
    c.set(aSub[addSub(q8, c.sType)]);
  }
};

}  // namespace

TEST_F(References, DeletingACueThatAGoToNamesIsRefused) {
  int q5 = addCue("Q5");
  addSub(q5, "N");
  int q7 = addCue("Q7");
  int g = addSub(q7, "G");
  aSub[g].sGoToCue = "Q5";
  EXPECT_FALSE(checkDelCueRI(q5, prefix("CannotDeleteCue3", "Q5"), 0, false));
  EXPECT_EQ(shownMessages(), warning("Cannot delete cue Q5 as it is referred to by cue Q7"));
  EXPECT_TRUE(checkDelCueRI(q7, prefix("CannotDeleteCue3", "Q7"), 0, false));
}

TEST_F(References, EveryReferenceKindBlocksADelete) {
  const tyRefCase cases[] = {
      {"call", "Q", [](tySub& s) { s.sCallCue = "Q5"; }},
      {"enable/disable last", "J", [](tySub& s) { s.aEDCueItem[4].sEDCueLast = "Q5"; }},
      {"level change", "L", [](tySub& s) { s.sLCCue = "Q5"; }},
      {"named stop row", "S",
       [](tySub& s) {
         s.nSFRCueType[3] = 12;
         s.sSFRCue[3] = "Q5";
       }},
      {"set position", "T", [](tySub& s) { s.sSetPosCue = "Q5"; }},
  };
  for (const tyRefCase& c : cases) {
    int q5 = 0, q8 = 0;
    addQ5AndReferrerQ8(c, q5, q8);
    EXPECT_FALSE(checkDelCueRI(q5, "Cannot delete cue Q5", 0, false)) << c.what;
  }
  // A stop row of another kind that happens to hold the label does not refer.
  resetProduction();
  int q5 = addCue("Q5");
  int s = addSub(addCue("Q8"), "S");
  aSub[s].nSFRCueType[0] = 1;
  aSub[s].sSFRCue[0] = "Q5";
  EXPECT_TRUE(checkDelCueRI(q5, "Cannot delete cue Q5", 0, false));
}

TEST_F(References, AnAutoStartCueFollowingTheCueBlocksItsDelete) {
  int q1 = addCue("Q1");
  int q2 = addCue("Q2", JIX_ACT_AUTO_PLUS_CONF);
  aCue[q2].sAutoActCue = "Q1";
  EXPECT_FALSE(checkDelCueRI(q1, "Cannot delete cue Q1", 0, false));
  EXPECT_EQ(shownMessages(), warning("Cannot delete cue Q1 as it is referred to by cue Q2"));
  resetProduction();
  q1 = addCue("Q1");
  q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActCueSelType = 1;  // follows the previous cue, whatever it is
  EXPECT_TRUE(checkDelCueRI(q1, "Cannot delete cue Q1", 0, false));
}

// A cue that starts once the production is loaded follows no cue: a label
// a hand-edited file left in it blocks neither that cue's delete, disable or
// range delete nor its own enable.
TEST_F(References, AnAutoStartAtLoadKeepingALabelFollowsNoCue) {
  int q1 = addCue("Q1");
  int q2 = addCue("Q2");
  int q3 = addCue("Q3", JIX_ACT_AUTO);
  aCue[q3].nAutoActPosn = 4;  // "load"
  aCue[q3].sAutoActCue = "Q1";
  EXPECT_TRUE(checkDelCueRI(q1, "Cannot delete cue Q1", 0, false));
  EXPECT_TRUE(checkDelCueRI(q1, "Cannot disable cue Q1", 1, false));
  EXPECT_TRUE(checkDelCueRangeRI(q1, q2));
  aCue[q1].bEnabled = aCue[q1].bCueCurrentlyEnabled = false;
  aCue[q3].bEnabled = aCue[q3].bCueCurrentlyEnabled = false;
  EXPECT_TRUE(checkDelCueRI(q3, "Cannot enable cue Q3", 2, false));
  EXPECT_EQ(shownMessages(), "");
  // At its end, the same label still counts.
  aCue[q3].nAutoActPosn = 2;
  EXPECT_FALSE(checkDelCueRI(q3, "Cannot enable cue Q3", 2, false));
  EXPECT_EQ(shownMessages(), warning("Cannot enable cue Q3 as it refers to cue Q1 which is disabled"));
}

TEST_F(References, DisablingIsRefusedOnlyByEnabledCues) {
  int q5 = addCue("Q5");
  int q6 = addCue("Q6");
  aSub[addSub(q6, "Q")].sCallCue = "Q5";
  aCue[q6].bEnabled = false;
  EXPECT_TRUE(checkDelCueRI(q5, "Cannot disable cue Q5", 1, false));
  aCue[q6].bEnabled = true;
  EXPECT_FALSE(checkDelCueRI(q5, "Cannot disable cue Q5", 1, false));
  EXPECT_EQ(shownMessages(),
            warning("Cannot disable cue Q5 as it is referred to by cue Q6 which is enabled"));
  // In a bulk edit the planned state counts; the bulk-edit window lists no cue.
  EXPECT_TRUE(checkDelCueRI(q5, "Cannot disable cue Q5", 1, true));
}

TEST_F(References, EnablingACueWhoseTargetIsDisabledIsRefused) {
  int q3 = addCue("Q3");
  int q9 = addCue("Q9");
  int l = addSub(q9, "L");
  aSub[l].sLCCue = "Q3";
  aSub[l].nLCCuePtr = q3;
  aCue[q3].bEnabled = false;
  EXPECT_FALSE(checkDelCueRI(q9, "Cannot enable cue Q9", 2, false));
  EXPECT_EQ(shownMessages(), warning("Cannot enable cue Q9 as it refers to cue Q3 which is disabled"));
  aCue[q3].bEnabled = true;
  EXPECT_TRUE(checkDelCueRI(q9, "Cannot enable cue Q9", 2, false));
  // A go-to target is found without regard to case.
  aSub[addSub(q9, "G")].sGoToCue = "q3";
  aCue[q3].bEnabled = false;
  aSub[l].nLCCuePtr = -1;
  EXPECT_FALSE(checkDelCueRI(q9, "Cannot enable cue Q9", 2, false));
}

TEST_F(References, ACueNamingItselfIsStillRefusedEnablingForAnotherDisabledTarget) {
  int q3 = addCue("Q3");
  int q9 = addCue("Q9");
  // The cue's first sub-cue stops the cue itself; its second goes to Q3.
  int s = addSub(q9, "S");
  aSub[s].nSFRCueType[0] = 12;
  aSub[s].sSFRCue[0] = "Q9";
  aSub[s].nSFRCuePtr[0] = q9;
  aSub[addSub(q9, "G")].sGoToCue = "Q3";
  aCue[q9].bEnabled = false;
  aCue[q3].bEnabled = false;
  EXPECT_FALSE(checkDelCueRI(q9, "Cannot enable cue Q9", 2, false));
  EXPECT_EQ(shownMessages(), warning("Cannot enable cue Q9 as it refers to cue Q3 which is disabled"));
  // Naming only itself, the cue may be enabled, and nothing more is shown.
  aCue[q3].bEnabled = true;
  const std::string sShown = shownMessages();
  EXPECT_TRUE(checkDelCueRI(q9, "Cannot enable cue Q9", 2, false));
  EXPECT_EQ(shownMessages(), sShown);
}

TEST_F(References, ACueReferringToItselfDoesNotBlockItsDelete) {
  int q4 = addCue("Q4");
  int s = addSub(q4, "S");
  aSub[s].nSFRCueType[0] = 12;
  aSub[s].sSFRCue[0] = "Q4";
  EXPECT_TRUE(checkDelCueRI(q4, "Cannot delete cue Q4", 0, false));
  EXPECT_EQ(shownMessages(), "");
}

TEST_F(References, DeletingASubCueThatALevelChangeNames) {
  int q3 = addCue("Q3");
  addSub(q3, "F");
  int f2 = addSub(q3, "F");
  int l = addSub(addCue("Q4"), "L");
  aSub[l].sLCCue = "Q3";
  aSub[l].nLCSubNo = 2;
  EXPECT_FALSE(checkDelSubRI(f2));
  EXPECT_EQ(shownMessages(), warning("Cannot delete sub-cue Q3<2> as it is referred to by cue Q4"));
  aSub[l].nLCSubNo = 1;
  EXPECT_TRUE(checkDelSubRI(f2));
  // A stop row inside the same cue counts as well.
  int s = addSub(q3, "S");
  aSub[s].nSFRCueType[1] = 12;
  aSub[s].sSFRCue[1] = "Q3";
  aSub[s].nSFRSubNo[1] = 2;
  EXPECT_FALSE(checkDelSubRI(f2));
}

TEST_F(References, ExportingACueWhoseCallTargetIsLeftOut) {
  int q4 = addCue("Q4");
  addCue("Q10");
  aSub[addSub(q4, "Q")].sCallCue = "Q10";
  EXPECT_FALSE(checkExportCueRI(q4));
  EXPECT_EQ(shownMessages(), warning("Cannot export cue Q4 as it refers to cue Q10, which is not "
                                     "included in the export"));
  int q5 = addCue("Q5");
  aSub[addSub(q5, "Q")].sCallCue = "nowhere";  // a target not found is skipped
  EXPECT_TRUE(checkExportCueRI(q5));
}

TEST_F(References, ALabelChangeReachesEveryReferenceKind) {
  int q5 = addCue("Q5");
  int f = addSub(q5, "F");
  int k = addAud(f);
  int q6 = addCue("Q6", JIX_ACT_AUTO);
  aCue[q6].sAutoActCue = "q5";
  int g = addSub(q6, "G");
  int j = addSub(q6, "J");
  int l = addSub(q6, "L");
  int c = addSub(q6, "Q");
  int s = addSub(q6, "S");
  int t = addSub(q6, "T");
  aSub[g].sGoToCue = "Q5";
  aSub[j].aEDCueItem[2].sEDCueFirst = "q5";
  aSub[j].aEDCueItem[2].sEDCueLast = "Q6";
  aSub[l].sLCCue = "Q5";
  aSub[c].sCallCue = "Q5";
  aSub[s].nSFRCueType[4] = 3;  // any kind
  aSub[s].sSFRCue[4] = "Q5";
  aSub[t].sSetPosCue = "Q5";
  aCue[q5].sCue = "Q5A";  // the caller changes the cue's own label
  changeCueLabel("q5", "Q5A", false, "", "");
  EXPECT_EQ(aCue[q6].sAutoActCue, "Q5A");
  EXPECT_EQ(aSub[f].sCue, "Q5A");
  EXPECT_EQ(aAud[k].sCue, "Q5A");
  EXPECT_EQ(aSub[g].sGoToCue, "Q5A");
  EXPECT_EQ(aSub[j].aEDCueItem[2].sEDCueFirst, "Q5A");
  EXPECT_EQ(aSub[j].aEDCueItem[2].sEDCueLast, "Q6");
  EXPECT_EQ(aSub[l].sLCCue, "Q5A");
  EXPECT_EQ(aSub[c].sCallCue, "Q5A");
  EXPECT_EQ(aSub[s].sSFRCue[4], "Q5A");
  EXPECT_EQ(aSub[t].sSetPosCue, "Q5A");
  EXPECT_EQ(aSub[g].sCue, "Q6");
  EXPECT_EQ(grUndo.nUndoItemPtr, 0);  // nothing recorded without undo

  changeCueLabel("  ", "X", false, "", "");
  EXPECT_EQ(aSub[f].sCue, "Q5A");
}

TEST_F(References, ALabelChangeWithUndoIsOneGroupThatUndoes) {
  int q5 = addCue("Q5");
  int f = addSub(q5, "F");
  int k = addAud(f);
  int q6 = addCue("Q6");
  int g = addSub(q6, "G");
  aSub[g].sGoToCue = "Q5";
  // The cue properties panel brackets the label change of the cue itself.
  int32_t h = preChangeCueS("Q5", "Cue", q5);
  aCue[q5].sCue = "Q50";
  changeCueLabel("Q5", "Q50", true, "Q5", "Cue");
  postChangeCueS(h, "Q50", q5);
  EXPECT_EQ(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(grUndo.nUndoItemPtr, 4);  // the cue, two sub-cues and the item
  EXPECT_EQ(gaUndoItem[3].nItemType, UNDO_TYPE_AUD);
  EXPECT_TRUE(gaUndoItem[2].nFlags & 0x10);  // the sub-cue items rebuild the tree

  tyUndoRedoResult r;
  ASSERT_EQ(undoLastGroup(r), 0);
  EXPECT_EQ(aCue[q5].sCue, "Q5");
  EXPECT_EQ(aSub[f].sCue, "Q5");
  EXPECT_EQ(aAud[k].sCue, "Q5");
  EXPECT_EQ(aSub[g].sGoToCue, "Q5");
  EXPECT_TRUE(r.nAllFlags & 0x0C);
  redoLastGroup(r);
  EXPECT_EQ(aSub[g].sGoToCue, "Q50");
  EXPECT_EQ(aAud[k].sCue, "Q50");
}

// A call, enable/disable or set-position target plays the cue it
// names in any letter case, so such a target written in other letters (a
// hand-edited file) still blocks the edits that would leave it naming no cue.
TEST_F(References, ATargetWrittenInOtherLettersStillBlocksTheEdit) {
  const tyRefCase cases[] = {
      {"call", "Q", [](tySub& s) { s.sCallCue = "q5"; }},
      {"enable/disable first", "J", [](tySub& s) { s.aEDCueItem[2].sEDCueFirst = "q5"; }},
      {"enable/disable last", "J", [](tySub& s) { s.aEDCueItem[0].sEDCueLast = "q5"; }},
      {"set position", "T", [](tySub& s) { s.sSetPosCue = "q5"; }},
  };
  for (const tyRefCase& c : cases) {
    int q5 = 0, q8 = 0;
    addQ5AndReferrerQ8(c, q5, q8);
    EXPECT_FALSE(checkDelCueRI(q5, "Cannot delete cue Q5", 0, false)) << c.what;
    EXPECT_FALSE(checkDelCueRI(q5, "Cannot disable cue Q5", 1, false)) << c.what;
    EXPECT_FALSE(checkDelCueRangeRI(q5, q5)) << c.what;
    // Taken with its referrer, the range may go.
    EXPECT_TRUE(checkDelCueRangeRI(q5, q8)) << c.what;
  }
  EXPECT_NE(shownMessages().find("Cannot delete cue Q5 as it is referred to by cue Q8"), std::string::npos);
}

// A cue that follows the previous cue, moved to the top of the list, still
// holds the label of the cue it followed before: that cue, disabled and now
// after it, does not keep it from being enabled. Where every cue before it
// is disabled it is refused, naming the cue it followed.
TEST_F(References, EnablingACueThatFollowsThePreviousCueLooksOnlyAtTheCuesBeforeIt) {
  int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].nAutoActCueSelType = 1;
  aCue[q2].sAutoActCue = "Q1";  // as it followed Q1 before the move
  aCue[q2].bEnabled = aCue[q2].bCueCurrentlyEnabled = false;
  int q1 = addCue("Q1");
  aCue[q1].bEnabled = aCue[q1].bCueCurrentlyEnabled = false;
  setCuePtrs(0);
  ASSERT_EQ(aCue[q2].nAutoActCuePtr, -1) << "no cue before it";
  EXPECT_TRUE(checkDelCueRI(q2, "Cannot enable cue Q2", 2, false));
  EXPECT_EQ(shownMessages(), "");

  // Q0 Q1 Q3, Q3 following the previous cue, Q1 and Q0 disabled in turn.
  resetProduction();
  int q0 = addCue("Q0");
  q1 = addCue("Q1");
  int q3 = addCue("Q3", JIX_ACT_AUTO);
  aCue[q3].nAutoActCueSelType = 1;
  aCue[q3].bEnabled = aCue[q3].bCueCurrentlyEnabled = false;
  setCuePtrs(0);
  ASSERT_EQ(aCue[q3].sAutoActCue, "Q1");
  aCue[q1].bEnabled = aCue[q1].bCueCurrentlyEnabled = false;
  setCuePtrs(0);
  EXPECT_TRUE(checkDelCueRI(q3, "Cannot enable cue Q3", 2, false)) << "it follows Q0";
  aCue[q0].bEnabled = aCue[q0].bCueCurrentlyEnabled = false;
  setCuePtrs(0);
  EXPECT_FALSE(checkDelCueRI(q3, "Cannot enable cue Q3", 2, false));
  EXPECT_EQ(shownMessages(), warning("Cannot enable cue Q3 as it refers to cue Q0 which is disabled"));
}
