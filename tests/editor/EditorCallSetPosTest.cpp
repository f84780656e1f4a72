// The call cue and set position sub-cues' panels on a running production:
// the cues each offers, the choice and the typed position stored under undo
// with the default description following, the typed times as they are read
// or refused, and both acting in the show, heard in the output.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EditorShow.h"
#include "common/TimeText.h"
#include "editor/fmEditQQ.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

class EditorCallSetPos : public EditorShow {
 protected:
  // Q1 (callable, on Rear) and Q2 (on Front) play index tones; Q3 holds the
  // sub-cue of type t.
  void openOn(const std::string& t, const std::function<void(tySub&)>& prepare = {}) {
    addOutput("Rear", "3-4");
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "Q1 tone";
    showtest::tyItemSpec it{indexTone("Q1.wav", showtest::framesOf(6000))};
    it.sOutput = "Rear";
    addAudioSub(q1_, it);
    aCue[q1_].nActivationMethod = JIX_ACT_CALL_CUE;
    q2_ = cueOf("Q2", 6000, 1000000);
    q3_ = addCue("Q3");
    aCue[q3_].sDescr = "Acts";
    j3_ = addSub(q3_, t);
    aSub[j3_].sSubDescr = "Acts";
    aSub[j3_].bDefaultSubDescr = true;
    if (prepare) prepare(aSub[j3_]);
    openEditorOnCue(q3_);
    ASSERT_EQ(nEditSubPtr, j3_);
    ASSERT_EQ(gsEditorSubType, t);
  }
  const tySub& sub() const { return aSub[j3_]; }
  void choose(int nCombo, int nItem) { chooseItem(nCombo, nItem); }
  static std::vector<std::string> items(int g) {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(g); i++) a.push_back(guiGetGadgetItemText(g, i));
    return a;
  }
  int q1_ = 0, q2_ = 0, q3_ = 0, j3_ = 0;
};

TEST_F(EditorCallSetPos, ACallCueOffersTheCallableCuesAndIsHeardCallingOne) {
  ASSERT_NO_FATAL_FAILURE(openOn("Q"));
  EXPECT_EQ(items(gWQQ.cboCallCue), std::vector<std::string>{"Q1  Q1 tone"}) << "only the callable cue";
  EXPECT_EQ(guiGetGadgetState(gWQQ.cboCallCue), -1) << "none chosen yet";
  choose(gWQQ.cboCallCue, 0);
  EXPECT_EQ(sub().sCallCue, "Q1");
  EXPECT_EQ(sub().sSubDescr, "Call Q1 (Q1 tone)");
  picture("call-cue-panel.png");
  undo();
  EXPECT_EQ(sub().sCallCue, "");
  redo();
  EXPECT_EQ(sub().sCallCue, "Q1");
  // The show: Go plays Q2 (Q1 waits to be called), then Q3 calls Q1.
  go();
  ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_PLAYING, 500)) << aCue[q2_].nCueState;
  EXPECT_NE(aCue[q1_].nCueState, JIX_CUE_STATE_PLAYING);
  run(400);
  const int64_t fCall = go();
  ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_PLAYING, 500)) << aCue[q1_].nCueState;
  run(200);
  const audiotest::tyWav w = heard();
  int64_t fFirst = -1;
  for (int64_t f = 0; f < w.frames() && fFirst < 0; f++)
    if (w.at(f, 2) != 0.0f) fFirst = f;
  ASSERT_GE(fFirst, fCall) << "Q1 (on Rear) is heard from the call on, not before";
  EXPECT_LE(fFirst - fCall, devFrames(60));
  EXPECT_EQ(audiotest::indexOf(w.at(fFirst, 2)), 0) << "from its start";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCallSetPos, ACallCueWithoutItsCueIsNotLeft) {
  ASSERT_NO_FATAL_FAILURE(openOn("Q"));
  clickNode(aCue[q1_].nNodeKey);
  EXPECT_NE(takeBoxes().find("Call Cue must be entered"), std::string::npos);
  EXPECT_EQ(nEditSubPtr, j3_) << "the editor stays on the sub-cue";
}

// A stored target shows as the entry of the cue it plays: one in other
// letter case (a hand-edited file) as its cue, one the list does not hold
// (its cue gone) as the blank entry. Showing the sub-cue so keeps the
// target and records nothing.
struct tyShownCase {
  const char* sType;
  JixText tySub::*pTarget;
  const char* sStored;
  const char* sShown;
};

class EditorTargetShown : public EditorCallSetPos, public ::testing::WithParamInterface<tyShownCase> {};

TEST_P(EditorTargetShown, AStoredTargetShowsTheCueItPlays) {
  const tyShownCase k = GetParam();
  ASSERT_NO_FATAL_FAILURE(openOn(k.sType, [&k](tySub& s) { s.*k.pTarget = k.sStored; }));
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(sub().bSubTypeT ? gWQT.cboSetPosCue : gWQQ.cboCallCue), k.sShown);
  EXPECT_EQ(std::string(sub().*k.pTarget), k.sStored);
  EXPECT_EQ(lastUndoDescr(), "") << "nothing to undo";
}

INSTANTIATE_TEST_SUITE_P(Panels, EditorTargetShown,
                         ::testing::Values(tyShownCase{"T", &tySub::sSetPosCue, "Q9", ""},
                                           tyShownCase{"Q", &tySub::sCallCue, "Q9", ""},
                                           tyShownCase{"T", &tySub::sSetPosCue, "q1", "Q1  Q1 tone"},
                                           tyShownCase{"Q", &tySub::sCallCue, "q1", "Q1  Q1 tone"}));

// Typed positions: as they are read, or refused with their box.
TEST_F(EditorCallSetPos, SetPositionTimesAreReadOrRefused) {
  ASSERT_NO_FATAL_FAILURE(openOn("T"));
  EXPECT_EQ(items(gWQT.cboSetPosCue), (std::vector<std::string>{"", "Q1  Q1 tone", "Q2  Q2 tone"}));
  choose(gWQT.cboSetPosCue, 2);
  EXPECT_EQ(sub().sSetPosCue, "Q2");
  EXPECT_EQ(sub().sSubDescr, "Set position of Q2 (Q2 tone)");
  struct tyCase {
    const char* sTyped;
    int nStored;
    const char* sShown;
    const char* sBox;
  };
  const tyCase kCases[] = {
      {"2.5", 2500, "2.500", ""},
      {"1:05", 65000, "1:05.000", ""},
      // Letters typed go at once; digits, "." and ":" stay.
      {"1:0x7.5s", 67500, "1:07.500", ""},
      {"0", 0, "0.000", ""},
      {"1:2:3:4", 0, nullptr, "New Position"},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sTyped);
    typeInto(gWQT.txtSetPosTime, c.sTyped);
    const std::string sBoxes = takeBoxes();
    EXPECT_EQ(sub().nSetPosTime, c.nStored);
    if (c.sShown) {
      EXPECT_EQ(guiGetGadgetText(gWQT.txtSetPosTime), c.sShown);
      EXPECT_EQ(sBoxes, "");
    } else {
      EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
      EXPECT_EQ(guiGetActiveGadget(WET), gWQT.txtSetPosTime);
      typeInto(gWQT.txtSetPosTime, "0");
    }
  }
  undo();
  EXPECT_EQ(sub().nSetPosTime, -2) << "the typed positions, one field's edits, are undone together";
  EXPECT_EQ(takeBoxes(), "");
}

// The new position is checked against the end of the target's file when the
// editor leaves the sub-cue: at the end it passes, a millisecond past it is
// refused; a place holder, which has no file yet, and a file that is not
// there have no end to pass.
TEST_F(EditorCallSetPos, ANewPositionPastTheEndOfTheTargetsFileIsRefused) {
  int q4 = 0, q5 = 0;
  ASSERT_NO_FATAL_FAILURE(openOn("T", [&](tySub&) {
    q4 = addCue("Q4");
    aCue[q4].sDescr = "Later";
    addAudioSub(q4, {indexTone("Q4.wav", showtest::framesOf(1000))});
    tyAud& a = aAud[aSub[aCue[q4].nFirstSubIndex].nFirstAudIndex];
    a.bAudPlaceHolder = true;
    a.sFileName = Lang("Common", "PlaceHolder");
    q5 = addCue("Q5");
    aCue[q5].sDescr = "Elsewhere";
    const std::string sGone = indexTone("Q5.wav", showtest::framesOf(1000));
    addAudioSub(q5, {sGone});
    std::filesystem::remove(sGone);
  }));
  takeBoxes();
  ASSERT_TRUE(aAud[aSub[aCue[q4].nFirstSubIndex].nFirstAudIndex].bAudPlaceHolder) << "the fixture's place holder";
  ASSERT_EQ(aAud[aSub[aCue[q5].nFirstSubIndex].nFirstAudIndex].nAudState, JIX_CUE_STATE_ERROR) << "the missing file";
  const int nEnd = aAud[aSub[aCue[q2_].nFirstSubIndex].nFirstAudIndex].nAbsEndAt;
  ASSERT_GT(nEnd, 0);
  const struct {
    int q;
    int nPos;
    bool bRefused;
  } kCases[] = {{q2_, nEnd, false}, {q2_, nEnd + 1, true}, {q4, 2500, false}, {q5, 2500, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(aCue[c.q].sCue.str() + " at " + std::to_string(c.nPos));
    choose(gWQT.cboSetPosCue, indexForComboBoxText(gWQT.cboSetPosCue, buildCueForCBO(c.q), -1));
    ASSERT_EQ(sub().sSetPosCue, aCue[c.q].sCue);
    typeInto(gWQT.txtSetPosTime, timeToStringT(c.nPos));
    ASSERT_EQ(sub().nSetPosTime, c.nPos) << takeBoxes();
    clickNode(aCue[q1_].nNodeKey);
    const std::string sBoxes = takeBoxes();
    if (c.bRefused) {
      EXPECT_NE(sBoxes.find("is greater than the 'End At' position"), std::string::npos) << sBoxes;
      EXPECT_EQ(nEditSubPtr, j3_) << "the editor stays on the sub-cue";
    } else {
      EXPECT_EQ(sBoxes, "");
      EXPECT_EQ(nEditCuePtr, q1_) << "the editor leaves the sub-cue";
      clickNode(aCue[q3_].nNodeKey);
      ASSERT_EQ(nEditSubPtr, j3_) << takeBoxes();
    }
  }
}

TEST_F(EditorCallSetPos, ASetPositionIsHeardMovingItsTarget) {
  ASSERT_NO_FATAL_FAILURE(openOn("T"));
  choose(gWQT.cboSetPosCue, 2);
  typeInto(gWQT.txtSetPosTime, "2.5");
  ASSERT_EQ(sub().nSetPosTime, 2500);
  picture("set-position-panel.png");
  go();  // Q2 (Q1 is callable)
  ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_PLAYING, 500));
  run(400);
  const int64_t fSet = go();
  run(300);
  const audiotest::tyWav w = heard();
  // Before: Q2's file where it had got to; after: its file from 2.5 s on.
  EXPECT_LT(audiotest::indexOf(w.at(fSet - devFrames(20), 0), 1000000), showtest::framesOf(1000));
  const int64_t nAfter = audiotest::indexOf(w.at(fSet + devFrames(200), 0), 1000000);
  EXPECT_GE(nAfter, showtest::framesOf(2500));
  EXPECT_LE(nAfter, showtest::framesOf(2800));
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A cue described by its only sub-cue follows the called cue, through Undo
// and Redo as well.
TEST_F(EditorCallSetPos, TheCuesOwnDescriptionFollowsTheCalledCueThroughUndo) {
  ASSERT_NO_FATAL_FAILURE(openOn("Q"));
  aCue[q3_].bDefaultDescr = true;
  choose(gWQQ.cboCallCue, 0);
  EXPECT_EQ(aCue[q3_].sDescr, "Call Q1 (Q1 tone)");
  undo();
  EXPECT_EQ(aCue[q3_].sDescr, "Acts");
  EXPECT_EQ(sub().sSubDescr, "Acts");
  redo();
  EXPECT_EQ(aCue[q3_].sDescr, "Call Q1 (Q1 tone)");
  EXPECT_EQ(sub().sSubDescr, "Call Q1 (Q1 tone)");
}

// A video and image sub-cue is a target when it shows one file: a cue of one
// picture is offered and its shown time is the end a new position is held
// to; one of two pictures is not offered; and a target a file names that
// holds neither kind is refused with its own box.
TEST_F(EditorCallSetPos, AVideoTargetOfOneFileIsOfferedAndHoldsThePositionToItsEnd) {
  int q4 = 0, q5 = 0, q6 = 0;
  ASSERT_NO_FATAL_FAILURE(openOn("T", [&](tySub&) {
    q4 = pictureCue("Q4");
    q5 = pictureCue("Q5");
    const int j5 = aCue[q5].nFirstSubIndex;
    showtest::tyItemSpec spec;
    spec.sFile = aAud[aSub[j5].nFirstAudIndex].sFileName;
    spec.nEndAt = 3000;
    const int k = addItem(j5, spec);
    aAud[k].nFileFormat = 4;
    aAud[k].sFileExt = "png";
    q6 = addCue("Q6");
    aCue[q6].sDescr = "Note";
    addSub(q6, "N");
  }));
  takeBoxes();
  EXPECT_EQ(items(gWQT.cboSetPosCue), (std::vector<std::string>{"", "Q1  Q1 tone", "Q2  Q2 tone", "Q4  Q4 picture"}));
  choose(gWQT.cboSetPosCue, 3);
  ASSERT_EQ(sub().sSetPosCue, "Q4");
  const struct {
    const char* sTyped;
    bool bRefused;
  } kCases[] = {{"3", false}, {"3.001", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sTyped);
    typeInto(gWQT.txtSetPosTime, c.sTyped);
    clickNode(aCue[q1_].nNodeKey);
    const std::string sBoxes = takeBoxes();
    EXPECT_EQ(sBoxes.find("is greater than the 'End At' position (3.000) of sub-cue Q4") != std::string::npos,
              c.bRefused)
        << sBoxes;
    EXPECT_EQ(nEditCuePtr, c.bRefused ? q3_ : q1_);
    if (nEditCuePtr != q3_) clickNode(aCue[q3_].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j3_);
  }
  aSub[j3_].sSetPosCue = aCue[q6].sCue;  // as a hand-edited file may name it
  clickNode(aCue[q1_].nNodeKey);
  EXPECT_NE(takeBoxes().find("Invalid cue type for 'Set Position'"), std::string::npos);
  EXPECT_EQ(nEditSubPtr, j3_);
}
