// Labels, procedure names and record lookups.
#include <gtest/gtest.h>

#include "TestProd.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/TimeText.h"

namespace {

// The cue, sub-cue and item records sit in global arrays that the tests share, so both productions
// are emptied before and after each test. This is what lets a test expect fixed indexes such as
// "{1}" and "{2}". `prod` fills the arrays of the main production, `second` those of the second
// one.
class LabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prod.clear();
    second.clear();
  }
  void TearDown() override {
    prod.clear();
    second.clear();
  }
  jixtest::TestProd prod = jixtest::TestProd::main();
  jixtest::TestProd second = jixtest::TestProd::second();
};

TEST_F(LabelsTest, LabelFormsOfSubCuesAndItems) {
  const int q5 = prod.addCue("Q5");
  const int s1 = prod.addSub(q5, "F");
  const int a1 = prod.addAud(s1);
  setLabels(q5);
  // With a single sub-cue holding a single item there is nothing to tell apart, so both labels are
  // just the cue's.
  EXPECT_EQ(aSub[s1].sSubLabel, "Q5");
  EXPECT_EQ(aAud[a1].sAudLabel, "Q5");
  EXPECT_EQ(aAud[a1].nAudNo, 1);

  const int s2 = prod.addSub(q5, "P");
  int items[3];
  for (int& k : items) k = prod.addAud(s2);
  // A count of zero makes setLabels number this sub-cue's items again; a sub-cue with a count
  // keeps the numbers it has.
  aSub[s1].nAudCount = 0;
  setLabels(q5);
  EXPECT_EQ(getSubLabel(s1), "Q5<1>");
  EXPECT_EQ(getSubLabel(s2), "Q5<2>");
  // The cue now has two sub-cues, so the sub-cue's number appears. Its only item gets no number of
  // its own, while the three items of the second sub-cue read <2.1> to <2.3>.
  EXPECT_EQ(getAudLabelProc(a1, "t"), "Q5<1>");
  EXPECT_EQ(aSub[s2].nAudCount, 3);
  EXPECT_EQ(getAudLabelProc(items[0], "t"), "Q5<2.1>");
  EXPECT_EQ(getAudLabelProc(items[1], "t"), "Q5<2.2>");
  EXPECT_EQ(getAudLabelProc(items[2], "t"), "Q5<2.3>");
  EXPECT_EQ(buildAudLinkLabel(items[2]), "Q5<2.3>");
  EXPECT_EQ(buildAudLinkLabel(-1), "");

  const int q6 = prod.addCue("Q6");
  const int s3 = prod.addSub(q6, "A");
  int pics[3];
  for (int& k : pics) k = prod.addAud(s3);
  setLabels(q6);
  // An item's label leaves out the sub-cue number when the cue has just one sub-cue, which gives
  // <.1>. The link label writes both numbers in full: <1.3>.
  EXPECT_EQ(getAudLabelProc(pics[0], "t"), "Q6<.1>");
  EXPECT_EQ(getAudLabelProc(pics[2], "t"), "Q6<.3>");
  EXPECT_EQ(buildAudLinkLabel(pics[2]), "Q6<1.3>");
  EXPECT_EQ(getAudPtrForAudNo(s3, 2), pics[1]);
  // The sub-cue has items 1 to 3, so asking for number 4 gives -1.
  EXPECT_EQ(getAudPtrForAudNo(s3, 4), -1);

  // A counted sub-cue keeps its numbers: a new item is not renumbered.
  aAud[pics[1]].nAudNo = 7;
  setLabels(q6);
  EXPECT_EQ(getAudLabelProc(pics[1], "t"), "Q6<.7>");

  // A sub-cue type without items gets no item numbering.
  const int s4 = prod.addSub(q6, "E");
  setLabels(q6);
  EXPECT_EQ(getSubLabel(s4), "Q6<2>");
  EXPECT_EQ(aSub[s4].nAudCount, 0);
  setLabels(-1);  // nothing for a negative index
}

TEST_F(LabelsTest, LabelsOfIndexesAndProcedureNames) {
  const int q1 = prod.addCue("Q1");
  const int blank = prod.addCue("");
  const int s = prod.addSub(q1, "N");
  setLabels(q1);
  EXPECT_EQ(getCueLabel(q1), "Q1");
  // Two cues were added, so gnLastCue is 2. Index 3, one past the last, is the end entry; 0,
  // negative indexes and 4 have no label and show as the index in braces, as does a cue whose
  // label is blank.
  EXPECT_EQ(getCueLabel(gnLastCue + 1), "[End]");
  EXPECT_EQ(getCueLabel(0), "{0}");
  EXPECT_EQ(getCueLabel(-4), "{-4}");
  EXPECT_EQ(getCueLabel(gnLastCue + 2), "{4}");
  EXPECT_EQ(getCueLabel(blank), "{2}");
  EXPECT_EQ(getSubLabel(-1), "{-1}");
  aSub[s].sSubLabel.clear();
  EXPECT_EQ(getSubLabel(s), "{1}");
  // The label emptied above is built again here, because the procedure names below take their
  // brackets from it.
  setLabels(q1);

  // A negative index stands for no record, and the procedure name then comes back without
  // brackets.
  EXPECT_EQ(buildCueProcName("setCueState", -1), "setCueState");
  EXPECT_EQ(buildCueProcName("setCueState", q1), "setCueState[Q1]");
  EXPECT_EQ(buildSubProcName("playSub", s), "playSub[Q1]");
  EXPECT_EQ(buildSubProcName("playSub", -2), "playSub");
  // This is the cue's second sub-cue and holds one item, so the item's label becomes Q1<2>,
  // without an item number.
  const int a = prod.addAud(prod.addSub(q1, "F"));
  aSub[s].nAudCount = 0;
  setLabels(q1);
  EXPECT_EQ(buildAudProcName("playAud", a), "playAud[Q1<2>]");
  EXPECT_EQ(buildAudProcName("playAud", -1), "playAud");

  const int q9 = second.addCue("Q9");
  const int s9 = second.addSub(q9, "F");
  second.addSub(q9, "F");
  set2ndLabels(q9);
  EXPECT_EQ(getSubLabel2(s9), "Q9<1>");
  // The false argument makes the name come from the second production's labels. The same index in
  // the main arrays would be another record.
  EXPECT_EQ(buildSubProcName("importSub", s9, false), "importSub[Q9<1>]");
  // The lookup ignores case and searches the second production alone: "Q1" exists only in the main
  // one and is not found.
  EXPECT_EQ(getCuePtr2("q9"), q9);
  EXPECT_EQ(getCuePtr2("Q1"), -1);
}

TEST_F(LabelsTest, LabelOfASlotPastTheArrayRaisesSubscriptError) {
  prod.addSub(prod.addCue("Q1"), "F");
  // Valid indexes run from 0 to size() - 1, so size() itself is the first one that must raise.
  const int nBeyond = aSub.size();
  try {
    getSubLabel(nBeyond);
    FAIL() << "no error raised";
  } catch (const JixProgramError& e) {
    EXPECT_EQ(e.code(), JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
    EXPECT_NE(gsGlobalError.find("aSub()"), std::string::npos) << gsGlobalError;
    EXPECT_NE(gsGlobalError.find("getSubLabel"), std::string::npos) << gsGlobalError;
  }
  try {
    getAudLabelProc(aAud.size() + 3, "fadeOutAud");
    FAIL() << "no error raised";
  } catch (const JixProgramError& e) {
    EXPECT_EQ(e.code(), JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
    // The error text carries the procedure name that the caller passed in, which shows who asked
    // for the bad index.
    EXPECT_NE(gsGlobalError.find("aAud(), pProcName=fadeOutAud"), std::string::npos) << gsGlobalError;
  }
  EXPECT_THROW(getSubLabel2(a2ndSub.size()), JixProgramError);
}

TEST_F(LabelsTest, Lookups) {
  const int q1 = prod.addCue("Q1");
  const int q2 = prod.addCue("Intro");
  EXPECT_EQ(getCuePtr("q1"), q1);
  EXPECT_EQ(getCuePtr("INTRO"), q2);
  EXPECT_EQ(getCuePtr(""), -1);
  EXPECT_EQ(getCuePtr("Q3"), -1);

  const int s1 = prod.addSub(q1, "F");
  const int s2 = prod.addSub(q1, "F");
  EXPECT_EQ(getSubPtrForSubRef(aSub[s2].nSubRef), s2);
  // The record keeps its nSubRef, but the lookup passes over records whose bExists is false.
  aSub[s2].bExists = false;
  EXPECT_EQ(getSubPtrForSubRef(aSub[s2].nSubRef), -1);
  EXPECT_EQ(getSubPtrForSubRef(aSub[s1].nSubRef), s1);
  EXPECT_EQ(getSubPtrForSubRef(-5), -1);
}

TEST_F(LabelsTest, ItemTimesForCodes) {
  const int a = prod.addAud(prod.addSub(prod.addCue("Q1"), "F"));
  tyAud& aud = aAud[a];
  aud.nFileDuration = 10000;
  aud.nStartAt = 500;
  aud.nEndAt = -2;
  aud.nLoopStart = 1000;
  aud.nLoopEnd = -2;
  EXPECT_EQ(getAudTimeForCode(a, "ST"), 500);
  EXPECT_EQ(getAudTimeForCode(a, "LS"), 1000);
  // An end or loop end of -2 is unset and falls back to the last position in the file: 10000 - 1 =
  // 9999.
  EXPECT_EQ(getAudTimeForCode(a, "LE"), 9999);
  EXPECT_EQ(getAudTimeForCode(a, "EN"), 9999);
  aud.nEndAt = -1;  // the end of the file, as a time field holds it
  EXPECT_EQ(getAudTimeForCode(a, "EN"), 9999);
  aud.nEndAt = -2;
  EXPECT_EQ(getAudTimeForCode(a, "XX"), 0);
  // A loop start of -2 means there is no loop, so both loop codes give 0. With -3 the loop begins
  // where the item does, at 500.
  aud.nLoopStart = -2;
  EXPECT_EQ(getAudTimeForCode(a, "LE"), 0);
  EXPECT_EQ(getAudTimeForCode(a, "LS"), 0);
  aud.nLoopStart = -3;
  EXPECT_EQ(getAudTimeForCode(a, "LS"), 500);
  aud.nLoopEnd = -1;
  aud.nEndAt = 8000;
  // A loop end of -1 follows the item's own end, here 8000.
  EXPECT_EQ(getAudTimeForCode(a, "LE"), 8000);
  aud.nFileFormat = 4;
  aud.nEndAt = -2;
  // For file format 4 an unset end ignores nFileDuration and gives a fixed, very large time.
  EXPECT_EQ(getAudTimeForCode(a, "EN"), 2147483631);
}

TEST_F(LabelsTest, ProductionIdIsSecondsSince2005InHex) {
  // The clock is read before and after the call, and the id has to lie between the two readings.
  // Comparing with a single reading would fail whenever the second changed during the test.
  const int64_t nBefore = localDateValueNow() - localDateValue(2005, 1, 1, 0, 0, 0);
  const std::string sId = calcProdId();
  const int64_t nAfter = localDateValueNow() - localDateValue(2005, 1, 1, 0, 0, 0);
  const int64_t n = std::stoll(sId, nullptr, 16);
  EXPECT_GE(n, nBefore);
  EXPECT_LE(n, nAfter);
  EXPECT_EQ(sId.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The number is written without leading zeros.
  EXPECT_NE(sId[0], '0');
}

}  // namespace
