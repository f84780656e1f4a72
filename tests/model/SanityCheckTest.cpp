// Consistency check before save: one fixture per kind of fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "editor/fmEditTree.h"
#include "model/CueListHandler.h"
#include "model/RecordIndex.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "platform/sys/Sys.h"

using namespace modeltest;

namespace {

// Q1: an audio file with one item. Q2: a note and a level change of Q1's audio
// file. Q3: starts at the end of Q1 and stops Q2; its second row stops all.
struct tySound {
  // Indexes into aCue (q), aSub (f, n, l, s) and aAud (k), with the digit giving the cue they
  // belong to. Sub-cues are numbered across the whole production, not per cue: f1 is 1, n2 is 2,
  // l2 is 3 and s3 is 4.
  int q1, f1, k1, q2, n2, l2, q3, s3;
};

// Needs an empty production. The expected reports below spell out indexes such as "i2=2" and
// "aAud(2)", so adding a record here, or changing the order in which they are added, changes those
// texts.
tySound buildSoundProduction() {
  tySound p{};
  p.q1 = addCue("Q1");
  p.f1 = addSub(p.q1, "F");
  p.k1 = addAud(p.f1);
  p.q2 = addCue("Q2");
  p.n2 = addSub(p.q2, "N");
  p.l2 = addSub(p.q2, "L");
  // A level change holds its target several times over: by label, cue index, sub-cue index,
  // sub-cue number, sub-cue reference and item index. They all have to agree, and the level change
  // cases below each upset one part of that agreement.
  tySub& l = aSub[p.l2];
  l.sLCCue = "Q1";
  l.nLCCuePtr = p.q1;
  l.nLCSubPtr = p.f1;
  l.nLCSubNo = 1;
  l.nLCSubRef = aSub[p.f1].nSubRef;
  l.nLCAudPtr = p.k1;
  p.q3 = addCue("Q3", JIX_ACT_AUTO);
  aCue[p.q3].sAutoActCue = "Q1";
  aCue[p.q3].nAutoActCuePtr = p.q1;
  aCue[p.q3].nAutoActPosn = 2;
  p.s3 = addSub(p.q3, "S");
  tySub& s = aSub[p.s3];
  // Kind 12 is the row that names a cue, so its label and index are compared. Row 1 is of another
  // kind, and its index of 99 has to go unnoticed for the production to pass.
  s.nSFRCueType[0] = 12;
  s.sSFRCue[0] = "Q2";
  s.nSFRCuePtr[0] = p.q2;
  s.nSFRCueType[1] = 1;   // "all"
  s.nSFRCuePtr[1] = 99;   // stale, and not checked
  // Called last, once the records and links are in place. The cases spoil their fields after this
  // and do not call it again, so the wrong values are still there when the check runs.
  deriveAll();
  return p;
}

class SanityCheck : public ModelTest {};

// Gives the exact text of the check's message box, with the detail on a second line and no
// trailing line break when there is none. In the details, "\\n" is a backslash followed by the
// letter n, not a line break: "\\nSubNo=3" is shown as a backslash and then nSubNo=3.
std::string report(const std::string& sMessage, const std::string& sDetail = "") {
  return box("JIX Sanity Check", sDetail.empty() ? sMessage : sMessage + "\n" + sDetail);
}

}  // namespace

// The baseline for the cases below: a report there comes from the spoilt field only because the
// untouched production gives none.
TEST_F(SanityCheck, ASoundProductionPasses) {
  buildSoundProduction();
  EXPECT_TRUE(sanityCheck());
  EXPECT_EQ(shownMessages(), "");
}

TEST_F(SanityCheck, EachKindOfFaultIsReportedAndTheSaveRefused) {
  struct Case {
    const char* what;
    // Gets the indexes read-only; the damage is done to the global aCue, aSub and aAud records
    // they point to.
    std::function<void(const tySound&)> spoil;
    // The whole box, title included, compared for equality. A second report, or a different one
    // coming first, therefore fails the case.
    std::string want;
  } cases[] = {
      {"sub-cue number", [](const tySound& p) { aSub[p.l2].nSubNo = 3; },
       report("Incorrect nSubNo for Sub Q2<2>", "\\nSubNo=3, nSubNo=2")},
      {"sub-cue not existing", [](const tySound& p) { aSub[p.n2].bExists = false; },
       report("bExists=False for Sub Q2<1>")},
      {"previous sub-cue", [](const tySound& p) { aSub[p.l2].nPrevSubIndex = 9; },
       report("Incorrect nPrevSubIndex for Sub Q2<2>",
              "\\nPrevSubIndex=9, nPrevSubIndex=2")},
      {"type flag of another letter", [](const tySound& p) { aSub[p.n2].bSubTypeF = true; },
       report("bSubType and sSubType incompatible for Sub Q2<1>")},
      {"unknown type",
       [](const tySound& p) {
         // Both the letter and the flag have to change. With the N flag left set, the check would
         // report the flag and type as incompatible, as it does for "NN" below, and never get to
         // the unknown type.
         aSub[p.n2].sSubType = "X";
         aSub[p.n2].bSubTypeN = false;
       },
       report("Unknown sSubType for Sub Q2<1>", "\\sSubType=X")},
      {"type of two letters, the first its flag's", [](const tySound& p) { aSub[p.n2].sSubType = "NN"; },
       report("bSubType and sSubType incompatible for Sub Q2<1>")},
      {"type of two letters without a flag",
       [](const tySound& p) {
         // L is a known type, but "LL" is not: the type is compared as a whole string, not by its
         // first letter.
         aSub[p.n2].sSubType = "LL";
         aSub[p.n2].bSubTypeN = false;
       },
       report("Unknown sSubType for Sub Q2<1>", "\\sSubType=LL")},
      {"empty type", [](const tySound& p) { aSub[p.n2].sSubType.clear(); },
       report("bSubType and sSubType incompatible for Sub Q2<1>")},
      {"sub-cue's cue label", [](const tySound& p) { aSub[p.n2].sCue = "Q9"; },
       report("Incorrect sCue for Sub Q2<1>", "\\sCue=Q9, sCue=Q2")},
      {"sub-cue's cue index", [](const tySound& p) { aSub[p.n2].nCueIndex = 1; },
       report("Incorrect nCueIndex for Sub Q2<1>", "\\nCueIndex=1, i=2")},
      {"memo with an item", [](const tySound& p) { aSub[p.n2].nFirstAudIndex = 5; },
       report("nFirstAudIndex invalid for this sSubType for Sub Q2<1>", "\\nFirstAudIndex=5")},
      {"memo with a play order", [](const tySound& p) { aSub[p.n2].nFirstPlayIndex = 0; },
       report("nFirstPlayIndex invalid for this sSubType for Sub Q2<1>", "\\nFirstPlayIndex=0")},
      {"item not existing", [](const tySound& p) { aAud[p.k1].bExists = false; },
       report("bExists=False for Aud Q1")},
      {"previous item", [](const tySound& p) { aAud[p.k1].nPrevAudIndex = 4; },
       report("Incorrect nPrevAudIndex for Aud Q1", "\\nPrevAudIndex=4, nPrevAudIndex=-1")},
      {"item's cue label", [](const tySound& p) { aAud[p.k1].sCue = "q1"; },
       report("Incorrect sCue for Aud Q1", "\\sCue=q1, sCue=Q1")},
      {"item's cue index", [](const tySound& p) { aAud[p.k1].nCueIndex = 2; },
       report("Incorrect nCueIndex for Aud Q1", "\\nCueIndex=2, i=1")},
      {"item's sub-cue index", [](const tySound& p) { aAud[p.k1].nSubIndex = 7; },
       report("Incorrect nSubIndex for Aud Q1", "\\nSubIndex=7, j=1")},
      {"item's sub-cue number", [](const tySound& p) { aAud[p.k1].nSubNo = 2; },
       report("Incorrect nSubNo for Aud Q1", "\\nSubNo=2, nSubNo=1")},
      {"audio file with two items",
       [](const tySound& p) { addAud(p.f1); },
       report("sSubType F has 2 files (Sub Q1)")},
      {"level change cue index", [](const tySound& p) { aSub[p.l2].nLCCuePtr = 3; },
       report("nLCCuePtr incorrect for Sub Q2<2>", "\\nLCCuePtr=3, i2=1")},
      {"level change cue missing", [](const tySound& p) { aSub[p.l2].sLCCue = "Q7"; },
       report("sLCCue not found for Sub Q2<2>", "\\sLCCue=Q7")},
      {"level change sub-cue index", [](const tySound& p) { aSub[p.l2].nLCSubPtr = 0; },
       report("nLCSubPtr out of range for Sub Q2<2>", "\\nLCSubPtr=0")},
      {"level change sub-cue number", [](const tySound& p) { aSub[p.l2].nLCSubNo = 2; },
       report("nLCSubNo incorrect for Sub Q2<2>", "aSub(1)\\nSubNo=1, \\nLCSubNo=2")},
      {"level change sub-cue reference", [](const tySound& p) { aSub[p.l2].nLCSubRef = 55; },
       report("nLCSubRef incorrect for Sub Q2<2>",
              "aSub(\\nLCSubPtr)\\nSubRef=1, \\nLCSubRef=55")},
      {"level change target in another cue",
       [](const tySound& p) {
         // The reference is moved along with the index, and the note is number 1 in its cue just
         // as the audio file is in Q1. The number and reference comparisons therefore still pass,
         // which leaves the cue label as the only mismatch: sub-cue 2 belongs to Q2, while the
         // level change names Q1.
         aSub[p.l2].nLCSubPtr = p.n2;
         aSub[p.l2].nLCSubRef = aSub[p.n2].nSubRef;
       },
       report("aSub(\\nLCSubPtr)\\sCue incorrect for Sub Q2<2>", "aSub(2)\\sCue=Q2, .sLCCue=Q1")},
      {"level change item index", [](const tySound& p) { aSub[p.l2].nLCAudPtr = 0; },
       report("nLCAudPtr out of range for Sub Q2<2>", "\\nLCAudPtr=0")},
      {"level change item's sub-cue",
       [](const tySound& p) {
         // The new item gets index 2 and belongs to the note, sub-cue 2, while the level change
         // still points to sub-cue 1.
         int k = addAud(p.n2);  // an item elsewhere
         // Unlinks the item from the note again. A note that owns an item is a fault in itself,
         // and as Q2<1> comes before Q2<2> it would be reported instead. The item keeps its own
         // nSubIndex of 2, which is what the report shows.
         aSub[p.n2].nFirstAudIndex = -1;
         aSub[p.n2].nFirstPlayIndex = -1;
         aSub[p.l2].nLCAudPtr = k;
       },
       report("\\nLCSubPtr incorrect for Sub Q2<2>", "aAud(2)\\nSubIndex=2, \\nLCSubPtr=1")},
      {"stop row cue index", [](const tySound& p) { aSub[p.s3].nSFRCuePtr[0] = 1; },
       report("Incorrect nSFRCuePtr(0) for Sub Q3", "\\nSFRCuePtr(0)=1, i2=2")},
      {"stop row cue missing", [](const tySound& p) { aSub[p.s3].sSFRCue[0] = "Q22"; },
       report("\\sSFRCue(0) not found for Sub Q3", "\\sSFRCue(0)=Q22")},
      {"auto-start cue index", [](const tySound& p) { aCue[p.q3].nAutoActCuePtr = 2; },
       report("nAutoActCuePtr incorrect for Cue Q3", "\\nAutoActCuePtr=2, i2=1")},
      {"auto-start cue missing", [](const tySound& p) { aCue[p.q3].sAutoActCue = "Q0"; },
       report("sAutoActCue not found for Cue Q3", "\\sAutoActCue=Q0")},
  };
  for (const Case& c : cases) {
    // Clears the shown messages as well as the records. They pile up from one check to the next,
    // so without this the comparison below would also see the reports of earlier cases.
    resetProduction();
    tySound p = buildSoundProduction();
    c.spoil(p);
    // EXPECT rather than ASSERT, so that one failing case does not keep the rest of the table from
    // running.
    EXPECT_FALSE(sanityCheck()) << c.what;
    EXPECT_EQ(shownMessages(), c.want) << c.what;
  }
}

// The other side of the fault table: values that would be reported elsewhere, in records whose
// kind or setting makes them meaningless.
TEST_F(SanityCheck, ReferencesThatAreNotCheckedPass) {
  struct Case {
    const char* what;
    std::function<void(const tySound&)> change;
  } cases[] = {
      {"empty level change cue",
       [](const tySound& p) {
         // A label of blanks counts as empty. The sub-cue index of -1 is then ignored, although an
         // index of 0 is reported as out of range when the label names a cue.
         aSub[p.l2].sLCCue = "  ";
         aSub[p.l2].nLCSubPtr = -1;
       }},
      {"auto-start after the previous cue",
       [](const tySound& p) {
         // With selection type 1 the cue follows whichever cue comes before it, so its label is
         // not looked up and may name nothing.
         aCue[p.q3].nAutoActCueSelType = 1;
         aCue[p.q3].sAutoActCue = "nowhere";
       }},
      {"auto-start on load",
       [](const tySound& p) {
         // Index 2 contradicts the label Q1, the same mismatch the fault table expects to be
         // reported, but a start on load follows no cue.
         aCue[p.q3].nAutoActPosn = 4;
         aCue[p.q3].nAutoActCuePtr = 2;
       }},
      {"manual cue with a stale auto-start cue",
       [](const tySound& p) {
         // The label and index count only for an automatic start; a manual cue may keep old ones.
         aCue[p.q3].nActivationMethod = JIX_ACT_MAN;
         aCue[p.q3].sAutoActCue = "nowhere";
       }},
      {"level change of a playlist: no item",
       [](const tySound& p) {
         // With the flag cleared, the level change needs no item of its own, and -1 is accepted.
         aSub[p.l2].bLCTargetIsF = false;
         aSub[p.l2].nLCAudPtr = -1;
       }},
  };
  for (const Case& c : cases) {
    resetProduction();
    tySound p = buildSoundProduction();
    c.change(p);
    EXPECT_TRUE(sanityCheck()) << c.what;
    EXPECT_EQ(shownMessages(), "") << c.what;
  }
}

TEST_F(SanityCheck, OnlyTheFirstFaultIsReported) {
  tySound p = buildSoundProduction();
  aSub[p.n2].sCue = "Q9";     // cue 2
  // A fault in its own right, since the sub-cue is number 1 of Q3. It goes unreported because the
  // check takes the cues in order and stops at the first fault, in Q2.
  aSub[p.s3].nSubNo = 4;      // cue 3
  EXPECT_FALSE(sanityCheck());
  EXPECT_EQ(shownMessages(), report("Incorrect sCue for Sub Q2<1>", "\\sCue=Q9, sCue=Q2"));
}

// The writer runs the check first: a broken production is not written, and the
// operator is told why after the check's own report.
TEST_F(SanityCheck, TheSaveIsRefusedAndNothingWritten) {
  tySound p = buildSoundProduction();
  aSub[p.l2].sLCCue = "Q7";
  const std::string sFile = sysTempDir() + "jix_model_refused.jix11";
  // A file left by an earlier run would make the check for its absence fail.
  sysDeleteFile(sFile);
  gsCueFile = sFile;
  const bool bSaved = writeXMLCueFile(false, 0, false);
  // Cleared before the expectations, with the result held in bSaved, so the global path does not
  // carry over into later tests.
  gsCueFile.clear();
  EXPECT_FALSE(bSaved);
  EXPECT_FALSE(sysFileExists(sFile));
  EXPECT_EQ(shownMessages(),
            report("sLCCue not found for Sub Q2<2>", "\\sLCCue=Q7") +
                box("JIX 11", "File jix_model_refused.jix11 not saved due to the 'sanity check' failure. "
                              "Please close (without saving) and restart JIX to reinstate your cues as at "
                              "the last save state."));
}

// The check after a relink answers from the labels the relink kept, unless a
// label was written in between (as the editor writes one in capitals when it
// leaves a cue): each production's report is the one the check makes on an
// index of the labels as they are, and the same again with no kept labels.
TEST_F(SanityCheck, ALabelWrittenAfterTheRelinkIsCheckedAsItIsNow) {
  // A cue relabelled, with the copies of its label in its own records.
  const auto relabel = [](int i, const std::string& sNew) {
    // The cue stays consistent within itself, so what breaks is only what other cues say about it.
    aCue[i].sCue = sNew;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      aSub[j].sCue = sNew;
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].sCue = sNew;
    }
  };
  // Two cues may end up with the same label. When Q2 is renamed Q1, references to Q1 still resolve
  // to cue 1, so the only fault is the stop row that names Q2.
  struct Case {
    const char* what;
    std::function<void(const tySound&)> change;
    // Empty where the production must still pass.
    std::string want;
  } cases[] = {
      {"nothing written", [](const tySound&) {}, ""},
      {"a level change's target relabelled",
       [&relabel](const tySound& p) { relabel(p.q1, "Q1x"); },
       report("sLCCue not found for Sub Q2<2>", "\\sLCCue=Q1")},
      {"a stop row's target in small letters in its own room",
       [&relabel](const tySound& p) { relabel(p.q2, "q2"); },
       report("\\sSFRCue(0) not found for Sub Q3", "\\sSFRCue(0)=Q2")},
      {"a stop row's target given an earlier cue's label",
       [&relabel](const tySound& p) { relabel(p.q2, "Q1"); },
       report("\\sSFRCue(0) not found for Sub Q3", "\\sSFRCue(0)=Q2")},
      {"an auto-start's target moved to a later cue",
       [&relabel](const tySound& p) {
         // Afterwards cue 1 is Q0 and cue 2 is Q1. The level change and the stop row are given the
         // new labels of their targets and stay right. The auto-start still says Q1, which is now
         // found at cue 2, while its index is still 1.
         relabel(p.q1, "Q0");
         relabel(p.q2, "Q1");
         aSub[p.l2].sLCCue = "Q0";
         aSub[p.s3].sSFRCue[0] = "Q1";
       },
       report("nAutoActCuePtr incorrect for Cue Q3", "\\nAutoActCuePtr=1, i2=2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetProduction();
    const tySound p = buildSoundProduction();
    productionLabelsKept() = KeptCueLabels();  // each case from a relink of its own production
    // Set only around the relink, so that the checks that follow run outside an Undo.
    gbInUndoOrRedo = true;  // the relink of an Undo, which keeps the labels
    setCuePtrs(0);
    gbInUndoOrRedo = false;
    // Without kept labels the first check below would be no different from the second, and the
    // test would prove nothing about them.
    EXPECT_TRUE(productionLabelsKept().holds(aCue, gnLastCue)) << "the relink keeps the labels it linked";
    ASSERT_TRUE(sanityCheck()) << "the production as linked";
    c.change(p);
    EXPECT_EQ(sanityCheck(), c.want.empty());
    EXPECT_EQ(shownMessages(), c.want);
    // Drops the kept labels, so the second check has to work from the labels in the records. Both
    // must give the same answer.
    productionLabelsKept() = KeptCueLabels();
    EXPECT_EQ(sanityCheck(), c.want.empty()) << "with no labels kept";
    // Messages add up, so the same report is expected twice, or nothing twice for a production
    // that passes.
    EXPECT_EQ(shownMessages(), c.want + c.want) << "with no labels kept";
  }
}

// Every type flag of a letter other than the sub-cue's own is a fault, the
// own one is not, for each of the sixteen types.
TEST_F(SanityCheck, ATypeFlagIsAFaultUnlessItIsTheTypesOwn) {
  const std::string sLetters = "AEFGIJKLMNPQRSTU";
  // The explicit bool& is needed: without it the lambda would return a copy, and the flag could
  // not be set through it.
  const auto flag = [](tySub& s, char c) -> bool& {
    switch (c) {
      case 'A': return s.bSubTypeA;
      case 'E': return s.bSubTypeE;
      case 'F': return s.bSubTypeF;
      case 'G': return s.bSubTypeG;
      case 'I': return s.bSubTypeI;
      case 'J': return s.bSubTypeJ;
      case 'K': return s.bSubTypeK;
      case 'L': return s.bSubTypeL;
      case 'M': return s.bSubTypeM;
      case 'N': return s.bSubTypeN;
      case 'P': return s.bSubTypeP;
      case 'Q': return s.bSubTypeQ;
      case 'R': return s.bSubTypeR;
      case 'S': return s.bSubTypeS;
      case 'T': return s.bSubTypeT;
      // Reached only by U, as the letters passed in all come from sLetters.
      default: return s.bSubTypeU;
    }
  };
  for (const char cType : sLetters) {
    for (const char cFlag : sLetters) {
      SCOPED_TRACE(std::string("type ") + cType + ", flag " + cFlag);
      resetProduction();
      const int j = addSub(addCue("Q1"), std::string(1, cType));
      deriveAll();
      ASSERT_TRUE(flag(aSub[j], cType)) << "the type's own flag is set";
      ASSERT_TRUE(sanityCheck());
      // When the two letters are equal this changes nothing, as the flag is already set. Of the
      // 256 pairs, 16 therefore pass and 240 are faults.
      flag(aSub[j], cFlag) = true;
      const bool bOwn = cFlag == cType;
      EXPECT_EQ(sanityCheck(), bOwn);
      // The name is plain Q1, without a number, as the cue has a single sub-cue; with two, as in
      // Q2 above, they are Q2<1> and Q2<2>.
      EXPECT_EQ(shownMessages(), bOwn ? "" : report("bSubType and sSubType incompatible for Sub Q1"));
    }
  }
}

// A copy of a cue's label that differs from it in any one letter, at any
// length of label, is a fault of the record holding the copy; the copies as
// they are pass.
TEST_F(SanityCheck, ALabelCopyDifferingInAnyLetterIsAFault) {
  for (const size_t nLength : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 40}) {
    // Q is followed by letters that depend on their position, so neighbours differ: length 4 gives
    // "Qbcd". After z the letters start again at a.
    std::string sLabel = "Q";
    while (sLabel.size() < nLength) sLabel += static_cast<char>('a' + sLabel.size() % 26);
    std::string sOther;
    for (size_t nAt = 0; nAt < nLength; nAt++) {
      for (const bool bItem : {false, true}) {
        SCOPED_TRACE("label " + sLabel + ", letter " + std::to_string(nAt) + (bItem ? ", item" : ", sub-cue"));
        resetProduction();
        const tySound p = buildSoundProduction();
        // The label and its copies change together, and so do the two references to Q1 on the next
        // line. The production must pass before a single letter is spoilt.
        aCue[p.q1].sCue = aSub[p.f1].sCue = aAud[p.k1].sCue = sLabel;
        aSub[p.l2].sLCCue = aCue[p.q3].sAutoActCue = sLabel;
        ASSERT_TRUE(sanityCheck());
        sOther = sLabel;
        // Flips the lowest bit, which always gives a different character and keeps the length: Q
        // becomes P, b becomes c.
        sOther[nAt] = static_cast<char>(sOther[nAt] ^ 1);
        (bItem ? aAud[p.k1].sCue : aSub[p.f1].sCue) = sOther;
        EXPECT_FALSE(sanityCheck());
        // The name is read from the record, so the expected text holds whether or not that name
        // follows the new cue label.
        const std::string sRecord = bItem ? "Aud " + aAud[p.k1].sAudLabel : "Sub " + aSub[p.f1].sSubLabel;
        EXPECT_EQ(shownMessages(),
                  report("Incorrect sCue for " + sRecord, "\\sCue=" + sOther + ", sCue=" + sLabel));
      }
    }
  }
}

// An item is the sub-cue's own only in the types that own items: audio and
// video files, live inputs, control sends and playlists.
TEST_F(SanityCheck, AnItemIsAFaultInATypeThatOwnsNone) {
  const std::string sOwners = "AFIMP";
  for (const char cType : std::string("AEFGIJKLMNPQRSTU")) {
    SCOPED_TRACE(std::string("type ") + cType);
    resetProduction();
    const int j = addSub(addCue("Q1"), std::string(1, cType));
    // Added before deriveAll and whatever the type, so the eleven types that own no items get one
    // too. The report then gives its index, k.
    const int k = addAud(j);
    deriveAll();
    const bool bOwns = sOwners.find(cType) != std::string::npos;
    EXPECT_EQ(sanityCheck(), bOwns);
    EXPECT_EQ(shownMessages(), bOwns ? "" : report("nFirstAudIndex invalid for this sSubType for Sub Q1",
                                                   "\\nFirstAudIndex=" + std::to_string(k)));
  }
}
