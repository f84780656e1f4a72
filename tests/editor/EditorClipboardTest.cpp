// The editor's side buttons on cues and sub-cues: copy and paste, cut and paste, delete,
// and moving a cue up, each as one undo group that Undo and Redo take away
// and bring back; a cue named by another is kept from being cut or deleted,
// and a renamed cue is followed by the cue naming it. The production passes
// its consistency check after each.
#include <cstdio>
#include <iterator>
#include <vector>

#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmImportCSV.h"
#include "model/CueListHandler.h"
#include "playback/CuePlay.h"
#include "playback/SamQueue.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

class EditorClipboard : public EditorShow {
protected:
  // Q1, Q2, and Q3 starting on its own as Q2 ends.
  void openOnThreeCues() {
    cueOf("Q1", 300);
    cueOf("Q2", 300, 100000);
    const int q3 = cueOf("Q3", 300, 200000);
    aCue[q3].nActivationMethod = JIX_ACT_AUTO;
    aCue[q3].nAutoActPosn = 2;  // after the end of
    aCue[q3].sAutoActCue = "Q2";
    aCue[q3].nAutoActTime = 0;
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }
  // The cues played one Go each to their end, then the editor opened.
  void playThenOpenEditor(const std::vector<int>& aCues) {
    openShow();
    for (const int q : aCues) {
      run(grGeneralOptions.nDoubleClickTime + 20);
      go();
      ASSERT_TRUE(reaches(q, JIX_CUE_STATE_COMPLETED, 2000));
    }
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }
  // The editor closed by its window's close, and the show ready for a Go.
  void closeTheEditor() {
    guiInjectCloseRequest(WET);
    settleAfter(400);
    ASSERT_FALSE(gbEditorOpen) << takeBoxes();
    run(grGeneralOptions.nDoubleClickTime + 20);
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> a;
    for (int i = 1; i <= gnLastCue; i++) a.push_back(aCue[i].sCue);
    return a;
  }
  static std::vector<std::string> treeCues() {
    std::vector<std::string> a;
    for (const std::string& s : treeTexts())
      if (s.rfind("Q", 0) == 0) a.push_back(s.substr(0, s.find(' ')));
    return a;
  }
  // Labels, tree and consistency agree with what is expected.
  void expectCues(const std::vector<std::string>& aWant) {
    EXPECT_EQ(labels(), aWant);
    EXPECT_EQ(treeCues(), aWant) << "the tree shows the cues in their order";
    EXPECT_TRUE(sanityCheck()) << "the consistency check passes";
  }
  // One more undo group; Undo brings back aBefore, Redo aAfter.
  void expectUndoRedo(int nGroups, const std::vector<std::string>& aBefore, const std::vector<std::string>& aAfter) {
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "one undo group";
    undo();
    expectCues(aBefore);
    redo();
    expectCues(aAfter);
  }
};

TEST_F(EditorClipboard, CopyPasteCutDeleteAndMoveAreEachUndoneAndRedone) {
  openOnThreeCues();
  const std::vector<std::string> a0 = {"Q1", "Q2", "Q3"};
  expectCues(a0);

  // Copy Q1, paste after Q3: a cue of its own with Q1's description.
  select("Q1");
  side(kCopy);
  select("Q3");
  int nGroups = grUndo.nUndoGroupPtr;
  side(kPaste);
  ASSERT_EQ(gnLastCue, 4) << takeBoxes();
  const std::string sPasted = aCue[4].sCue;
  EXPECT_EQ(aCue[4].sDescr, "Q1 tone");
  EXPECT_NE(aCue[4].nCueId, aCue[1].nCueId);
  EXPECT_NE(aSub[aCue[4].nFirstSubIndex].nSubId, aSub[aCue[1].nFirstSubIndex].nSubId);
  const std::vector<std::string> a1 = {"Q1", "Q2", "Q3", sPasted};
  expectCues(a1);
  expectUndoRedo(nGroups, a0, a1);

  // Move Q3 up: it comes before Q2 and still starts as Q2 ends.
  select("Q3");
  nGroups = grUndo.nUndoGroupPtr;
  side(kMoveUp);
  const std::vector<std::string> a2 = {"Q1", "Q3", "Q2", sPasted};
  expectCues(a2);
  EXPECT_EQ(aCue[2].sAutoActCue, "Q2");
  expectUndoRedo(nGroups, a1, a2);

  // Q2 is named by Q3's auto-start: neither cut nor deleted.
  select("Q2");
  takeBoxes();
  side(kDelete);
  EXPECT_NE(takeBoxes(), "") << "the refusal is said";
  expectCues(a2);

  // Cut Q1 and paste it after the pasted cue.
  select("Q1");
  nGroups = grUndo.nUndoGroupPtr;
  side(kCut);
  const std::vector<std::string> a3 = {"Q3", "Q2", sPasted};
  expectCues(a3);
  expectUndoRedo(nGroups, a2, a3);
  select(sPasted);
  nGroups = grUndo.nUndoGroupPtr;
  side(kPaste);
  ASSERT_EQ(gnLastCue, 4);
  const std::string sCutPasted = aCue[4].sCue;
  EXPECT_EQ(sCutPasted, "Q1") << "a cut cue pasted keeps its label";
  EXPECT_EQ(aCue[4].sDescr, "Q1 tone");
  const std::vector<std::string> a4 = {"Q3", "Q2", sPasted, sCutPasted};
  expectCues(a4);
  expectUndoRedo(nGroups, a3, a4);

  // Delete the pasted copy.
  select(sPasted);
  nGroups = grUndo.nUndoGroupPtr;
  side(kDelete);
  const std::vector<std::string> a5 = {"Q3", "Q2", sCutPasted};
  expectCues(a5);
  expectUndoRedo(nGroups, a4, a5);

  // Q2 renamed: Q3's auto-start follows it, and back with Undo.
  select("Q2");
  nGroups = grUndo.nUndoGroupPtr;
  typeInto(gWEC.txtCue, "Q2X");
  select("Q3");
  EXPECT_EQ(aCue[1].sAutoActCue, "Q2X");
  EXPECT_TRUE(sanityCheck());
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "the typing and its references are one undo group";
  undo();
  EXPECT_EQ(getCuePtr("Q2"), 2) << "one Undo takes the new label away";
  EXPECT_EQ(aCue[1].sAutoActCue, "Q2") << "and the reference with it";
  EXPECT_TRUE(sanityCheck());
  redo();
  EXPECT_EQ(aCue[2].sCue, "Q2X");
  EXPECT_EQ(aCue[1].sAutoActCue, "Q2X");
  picture("editor-after-clipboard.png");
}

// Labels are told apart without regard to case: a cue pasted while another
// bears its label in another case gets a label of its own, so that a cue
// named by that label is still one cue.
TEST_F(EditorClipboard, APastedCueTakesANewLabelWhenItsLabelIsUsedInAnotherCase) {
  grProd.bLabelsUCase = false;  // labels may be typed in lower case
  openOnThreeCues();
  select("Q1");
  side(kCopy);
  typeInto(gWEC.txtCue, "q1");
  select("Q3");
  ASSERT_EQ(aCue[1].sCue, "q1") << takeBoxes();
  side(kPaste);
  ASSERT_EQ(gnLastCue, 4) << takeBoxes();
  const std::string sPasted = aCue[4].sCue;
  EXPECT_NE(upperCaseText(sPasted), "Q1") << "the label in use is not taken again";
  EXPECT_EQ(getCuePtr(sPasted), 4) << "the pasted cue's label names it";
  EXPECT_EQ(getCuePtr("q1"), 1);
  EXPECT_TRUE(sanityCheck());
}

// A copied cue pasted while its source still holds its hotkey and its
// MIDI/DMX cue number takes neither: it is a manual cue without them, so
// that one key and one number still start one cue. Deleting every cue then
// leaves nothing edited and the production's node shown.
TEST_F(EditorClipboard, APastedCopyLeavesItsSourcesHotkeyAndCueNumberAndTheLastCueDeletedShowsTheProduction) {
  cueOf("Q1", 300);
  cueOf("Q2", 300, 100000);
  aCue[1].nActivationMethod = aCue[1].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[1].sHotkey = "A";
  aCue[1].sHotkeyLabel = "Door";
  aCue[1].sMidiCue = "5";
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();
  select("Q1");
  side(kCopy);
  select("Q2");
  side(kPaste);
  ASSERT_EQ(gnLastCue, 3) << takeBoxes();
  const tyCue& p = aCue[3];
  EXPECT_EQ(p.nActivationMethod, JIX_ACT_MAN);
  EXPECT_EQ(p.nActivationMethodReqd, JIX_ACT_MAN);
  EXPECT_EQ(p.sHotkey, grCueDef.sHotkey);
  EXPECT_EQ(p.sHotkeyLabel, grCueDef.sHotkeyLabel);
  EXPECT_EQ(p.sMidiCue, grCueDef.sMidiCue);
  EXPECT_EQ(aCue[1].sHotkey, "A") << "the source keeps its own";
  EXPECT_EQ(aCue[1].sMidiCue, "5");
  EXPECT_TRUE(sanityCheck());

  for (const std::string& s : std::vector<std::string>{"Q2", aCue[3].sCue, "Q1"}) {
    select(s);
    side(kDelete);
  }
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(gnLastCue, 0);
  EXPECT_EQ(nEditCuePtr, -1);
  EXPECT_EQ(nEditSubPtr, -1);
  EXPECT_EQ(nEditAudPtr, -1);
  EXPECT_EQ(nCurrNodeKey, grProd.nNodeKey) << "the production's node is shown";
  EXPECT_TRUE(sanityCheck());
}

// A hotkey cue cut and pasted back keeps its key where another cue holds the
// same key, or the same key label, on another bank, as the editor lets two
// such cues be; a key or key label held on the same bank, or on every bank,
// is taken, and the pasted cue is manual.
TEST_F(EditorClipboard, ACutHotkeyCuePastedKeepsItsKeyWhereOnlyAnotherBankHoldsIt) {
  // Pairs of cues: the first on the other bank, the second (the one cut) on
  // bank 2; both on the cut cue's key, or the first on a key of its own with
  // the cut cue's key label.
  const struct {
    const char *sHeld, *sCut, *sKey, *sHeldKey;
    int nOtherBank;
    bool bSameLabel, bKept;
  } kCases[] = {{"Q1", "Q2", "A", "A", 1, false, true},  {"Q3", "Q4", "B", "B", 0, false, false},
                {"Q5", "Q6", "C", "C", 2, false, false}, {"Q7", "Q8", "D", "D", 1, true, true},
                {"Q9", "QA", "E", "F", 1, true, true},   {"QB", "QC", "G", "H", 0, true, false},
                {"QD", "QE", "I", "J", 2, true, false}};
  const int nCues = 2 * static_cast<int>(std::size(kCases));
  int n = 0;
  for (const auto& c : kCases) {
    for (const char* sLabel : {c.sHeld, c.sCut}) {
      const bool bHeld = sLabel == c.sHeld;
      const int q = cueOf(sLabel, 300, 100000 * n++);
      aCue[q].nActivationMethod = aCue[q].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
      aCue[q].sHotkey = bHeld ? c.sHeldKey : c.sKey;
      aCue[q].sHotkeyLabel = std::string(bHeld && !c.bSameLabel ? c.sHeld : c.sCut) + " key";
      aCue[q].nHotkeyBank = bHeld ? c.nOtherBank : 2;
    }
  }
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("the other cue on bank ") + std::to_string(c.nOtherBank) +
                 (c.bSameLabel ? std::string(" with the same key label on key ") + c.sHeldKey : ""));
    select(c.sCut);
    side(kCut);
    ASSERT_EQ(gnLastCue, nCues - 1) << takeBoxes();
    select(aCue[gnLastCue].sCue);
    side(kPaste);
    ASSERT_EQ(gnLastCue, nCues) << takeBoxes();
    const tyCue& p = aCue[gnLastCue];
    EXPECT_EQ(p.sCue, c.sCut) << "a cut cue keeps its label";
    if (c.bKept) {
      EXPECT_EQ(p.nActivationMethod, JIX_ACT_HK_TRIGGER);
      EXPECT_EQ(p.nActivationMethodReqd, JIX_ACT_HK_TRIGGER);
      EXPECT_EQ(p.sHotkey, c.sKey);
      EXPECT_EQ(p.sHotkeyLabel, std::string(c.sCut) + " key");
      EXPECT_EQ(p.nHotkeyBank, 2);
    } else {
      EXPECT_EQ(p.nActivationMethod, JIX_ACT_MAN);
      EXPECT_EQ(p.sHotkey, grCueDef.sHotkey);
      EXPECT_EQ(p.sHotkeyLabel, grCueDef.sHotkeyLabel);
    }
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_TRUE(sanityCheck());
  }
}

// A cue whose sound file is missing is pasted whole: the copies are pasted
// as they were copied, whatever the item rules would say of an item not yet
// opened, and the pasted cue is left as its source is, without a box.
TEST_F(EditorClipboard, ACueWhoseFileIsMissingIsPastedWithAllItsSubCues) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  aSub[addSub(q2, "N")].sSubDescr = "Note";
  std::remove(aAud[aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex].sFileName.c_str());
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  select("Q2");
  ASSERT_EQ(aAud[aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex].nAudState, JIX_CUE_STATE_ERROR);
  takeBoxes();
  side(kCopy);
  select("Q1");
  side(kPaste);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 3);
  std::vector<std::string> aTypes;
  for (int j = aCue[2].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) aTypes.push_back(aSub[j].sSubType);
  EXPECT_EQ(aTypes, (std::vector<std::string>{"F", "N"})) << "both sub-cues pasted";
  EXPECT_TRUE(sanityCheck());
  select("Q1");
  EXPECT_EQ(takeBoxes(), "") << "the pasted cue is left as its source is";
}

// Sub-cues of one cue: a second audio-file sub-cue added, copied and pasted,
// moved up and deleted, each undone and redone; the tree shows sub-cue nodes
// while the cue has more than one.
TEST_F(EditorClipboard, SubCuesAreAddedCopiedPastedMovedAndDeletedWithUndo) {
  openOnThreeCues();
  const std::string sWav = indexTone("two.wav", showtest::framesOf(300), 300000);
  const auto fnDialog = gfnMediaFileDialog;
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sWav; };
  auto subFiles = [](int c) {
    std::vector<std::string> a;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      a.push_back(aSub[j].nFirstAudIndex > 0 ? getFileNamePart(aAud[aSub[j].nFirstAudIndex].sFileName) : "");
    return a;
  };
  select("Q1");
  const size_t nNodes = treeTexts().size();
  int nGroups = grUndo.nUndoGroupPtr;
  pressEditorButton(41);  // Add Audio File Sub-Cue
  gfnMediaFileDialog = fnDialog;
  const std::vector<std::string> s1 = {"Q1.wav"}, s2 = {"Q1.wav", "two.wav"};
  ASSERT_EQ(subFiles(1), s2) << takeBoxes();
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  EXPECT_EQ(treeTexts().size(), nNodes + 2) << "both sub-cues get nodes";
  EXPECT_TRUE(sanityCheck());
  const int j2 = aSub[aCue[1].nFirstSubIndex].nNextSubIndex;
  EXPECT_EQ(nEditSubPtr, j2) << "the new sub-cue is shown";

  // Copy the second, paste after it: three sub-cues; Undo, Redo.
  side(kCopy);
  nGroups = grUndo.nUndoGroupPtr;
  side(kPaste);
  const std::vector<std::string> s3 = {"Q1.wav", "two.wav", "two.wav"};
  EXPECT_EQ(subFiles(1), s3) << takeBoxes();
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  EXPECT_TRUE(sanityCheck());
  undo();
  EXPECT_EQ(subFiles(1), s2);
  EXPECT_TRUE(sanityCheck());
  undo();
  EXPECT_EQ(subFiles(1), s1) << "and the add before it";
  EXPECT_EQ(treeTexts().size(), nNodes) << "one sub-cue: no sub-cue nodes";
  redo();
  EXPECT_EQ(subFiles(1), s2);

  // Move the second sub-cue up, then back with Undo.
  auto secondSub = [] { return aSub[aCue[1].nFirstSubIndex].nNextSubIndex; };
  ASSERT_GT(secondSub(), 0);
  clickNode(aSub[secondSub()].nNodeKey);
  nGroups = grUndo.nUndoGroupPtr;
  side(kMoveUp);
  const std::vector<std::string> sUp = {"two.wav", "Q1.wav"};
  EXPECT_EQ(subFiles(1), sUp);
  EXPECT_TRUE(sanityCheck());
  undo();
  EXPECT_EQ(subFiles(1), s2);

  // Delete it: one sub-cue again; Undo brings it back.
  ASSERT_GT(secondSub(), 0);
  clickNode(aSub[secondSub()].nNodeKey);
  side(kDelete);
  EXPECT_EQ(subFiles(1), s1) << takeBoxes();
  EXPECT_TRUE(sanityCheck());
  undo();
  EXPECT_EQ(subFiles(1), s2);
  EXPECT_TRUE(sanityCheck());
}

// A level change and a stop row pasted where the sub-cue they were copied
// aiming at is gone aim at the sub-cue their cue's label and number name
// there, as the production file reads them: after the production was opened
// again (as into any other), and when they aim at their own cue's sound and
// the cue is cut and pasted.
struct tyPasteCase {
  const char* sName;
  bool bOwnCue;  // they aim at their own cue's first sub-cue, else at Q1's
};

class EditorClipboardPasteAims : public EditorClipboard, public ::testing::WithParamInterface<tyPasteCase> {};

TEST_P(EditorClipboardPasteAims, ALevelChangeAndAStopRowPastedAimAtTheSubCueTheyName) {
  const bool bOwn = GetParam().bOwnCue;
  cueOf("Q1", 300);
  const int q2 = bOwn ? cueOf("Q2", 300, 100000) : addCue("Q2");
  aCue[q2].sDescr = "Fades and stops a sound";
  const std::string sTarget = bOwn ? "Q2" : "Q1";
  addLevelChange(q2, sTarget, "-6", 500, 2);
  tySub& rStop = aSub[addSub(q2, "S")];
  rStop.nSFRCueType[0] = 12;  // a chosen cue
  rStop.nSFRAction[0] = 1;    // stop
  rStop.sSFRCue[0] = sTarget;
  rStop.nSFRSubNo[0] = 1;
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();
  select("Q2");
  if (bOwn) {
    side(kCut);
  } else {
    side(kCopy);
    openInEditor(gsCueFile);
    ASSERT_EQ(gnLastCue, 2) << takeBoxes();
  }
  takeBoxes();
  select("Q1");
  side(kPaste);
  ASSERT_EQ(gnLastCue, bOwn ? 2 : 3) << takeBoxes();
  auto expectAimed = [this, bOwn, sTarget](const char* sWhen) {
    SCOPED_TRACE(sWhen);
    const int nTargetCue = bOwn ? 2 : 1;
    const int nTarget = aCue[nTargetCue].nFirstSubIndex;
    const int nChange = bOwn ? aSub[nTarget].nNextSubIndex : aCue[2].nFirstSubIndex;
    ASSERT_GT(nChange, 0);
    const int nStopSub = aSub[nChange].nNextSubIndex;
    ASSERT_GT(nStopSub, 0);
    const tySub& l = aSub[nChange];
    const tySub& s = aSub[nStopSub];
    ASSERT_TRUE(l.bSubTypeL && s.bSubTypeS);
    EXPECT_EQ(l.sLCCue, sTarget);
    EXPECT_EQ(l.nLCCuePtr, nTargetCue);
    EXPECT_EQ(l.nLCSubPtr, nTarget);
    EXPECT_EQ(l.nLCSubRef, aSub[nTarget].nSubRef);
    EXPECT_EQ(s.nSFRCuePtr[0], nTargetCue);
    EXPECT_EQ(s.nSFRSubPtr[0], nTarget);
    EXPECT_EQ(s.nSFRSubRef[0], aSub[nTarget].nSubRef);
    EXPECT_TRUE(sanityCheck()) << "the consistency check passes, so the production saves";
    EXPECT_EQ(takeBoxes(), "");
  };
  expectAimed("after the paste");
  undo();
  redo();
  expectAimed("after Undo and Redo");
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorClipboardPasteAims,
                         ::testing::Values(tyPasteCase{"IntoTheProductionOpenedAgain", false},
                                           tyPasteCase{"CutAndPastedWithTheirOwnTarget", true}),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

// The label (or description) the display panel of sub-cue j shows, "" when
// no panel shows it.
std::string panelText(int j, bool bLabel) {
  for (int n = 0; n <= gnLastDispPanel && n < static_cast<int>(gaDispPanel.size()); n++)
    if (gaDispPanel[n].nSubPtr == j)
      return trimBlanks(guiGetGadgetText(bLabel ? gaPnlVars[n].lblSoundCue : gaPnlVars[n].lblDescriptionA));
  return "";
}

}  // namespace

// The cue list shows a renamed cue's new label wherever a row names it: in
// the start of the cue that follows it and in the description of a cue that
// goes to it, which its display panel shows as well; each display panel of
// the cue itself shows it too. Undo and Redo show each label again.
TEST_F(EditorClipboard, EveryRowAndPanelNamingARenamedCueShowsItsNewLabel) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(300), 150000)});
  const int q3 = followerOf("Q3", "Q2", 0);
  const int q4 = addCue("Q4");
  int g = addSub(q4, "G");
  aSub[g].sGoToCue = "Q2";
  aSub[g].bDefaultSubDescr = true;
  aCue[q4].bDefaultDescr = true;
  openShow();
  g = aCue[q4].nFirstSubIndex;
  const int j2 = aSub[aCue[q2].nFirstSubIndex].nNextSubIndex;  // Q2's second sub-cue
  ASSERT_GT(j2, 0);
  setDefaultSubDescr(g, false);  // the go-to's own text, now that its type is known
  setDefaultCueDescr(q4, g);
  loadGridRow(q4);
  reloadDispPanelForSub(g);
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();
  const std::string sStartBefore = getCueActivationMethodForDisplay(q3), sDescrBefore = aCue[q4].sDescr;
  ASSERT_NE(sDescrBefore.find("Q2"), std::string::npos) << sDescrBefore;
  ASSERT_TRUE(gridShows(sStartBefore) && gridShows(sDescrBefore));
  ASSERT_EQ(panelText(g, false), sDescrBefore);
  ASSERT_EQ(panelText(j2, true), "Q2 <2>");

  select("Q2");
  typeInto(gWEC.txtCue, "Q2X");
  select("Q1");
  settleAfter(1000);  // nothing later fills the list or the panels again
  ASSERT_EQ(aCue[q3].sAutoActCue, "Q2X");
  const std::string sStartAfter = getCueActivationMethodForDisplay(q3), sDescrAfter = aCue[q4].sDescr;
  ASSERT_NE(sStartAfter.find("Q2X"), std::string::npos) << sStartAfter;
  ASSERT_NE(sDescrAfter.find("Q2X"), std::string::npos) << sDescrAfter;
  EXPECT_TRUE(gridShows(sStartAfter)) << "the follower's start names the new label";
  EXPECT_FALSE(gridShows(sStartBefore));
  EXPECT_TRUE(gridShows(sDescrAfter)) << "the go-to cue's description names it";
  EXPECT_FALSE(gridShows(sDescrBefore));
  EXPECT_EQ(panelText(g, false), sDescrAfter) << "and so does the go-to cue's display panel";
  EXPECT_EQ(panelText(j2, true), "Q2X <2>") << "the panel of the renamed cue's second sub-cue";

  undo();
  ASSERT_EQ(aCue[q3].sAutoActCue, "Q2");
  EXPECT_TRUE(gridShows(sStartBefore)) << "Undo shows the old label again";
  EXPECT_TRUE(gridShows(sDescrBefore));
  settleAfter(1000);  // the panels are loaded again on the next pass
  EXPECT_EQ(panelText(g, false), sDescrBefore);
  EXPECT_EQ(panelText(j2, true), "Q2 <2>");
  redo();
  ASSERT_EQ(aCue[q3].sAutoActCue, "Q2X");
  EXPECT_TRUE(gridShows(sStartAfter)) << "and Redo the new one";
  EXPECT_TRUE(gridShows(sDescrAfter));
  settleAfter(1000);
  EXPECT_EQ(panelText(g, false), sDescrAfter);
  EXPECT_EQ(panelText(j2, true), "Q2X <2>");
}

// The editor holds a completed cue it comes to as ready, and completes it
// again as it leaves. A copy pasted from such a cue is a new cue: it is left
// ready, and the next Go plays it.
TEST_F(EditorClipboard, ACopyOfACuePlayedBeforeTheEditorCameIsLeftReadyForItsGo) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  cueOf("Q3", 300, 200000);
  ASSERT_NO_FATAL_FAILURE(playThenOpenEditor({q1, q2}));
  select("Q1");
  side(kCopy);
  select("Q2");
  side(kPaste);
  ASSERT_EQ(gnLastCue, 4) << takeBoxes();
  const int qCopy = 3;
  ASSERT_EQ(aCue[qCopy].sCue, "Q4") << "the copy follows Q2";
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(closeTheEditor());

  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_COMPLETED) << "Q1 is completed again";
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_COMPLETED) << "Q2 too";
  EXPECT_EQ(aCue[qCopy].nCueState, JIX_CUE_STATE_READY) << "the copy has not played";
  ASSERT_EQ(gnCueToGo, qCopy) << "the Go is at the copy";
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(qCopy, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  EXPECT_FALSE(showtest::active(getCuePtr("Q3"))) << "Q3 waits for its Go";
  run(60);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo, 0, showtest::framesOf(300)), -1) << "the copy plays Q1's file";
}

// So is a sub-cue pasted from such a cue into the cue to go: it is left
// ready with its file open, not completed, and plays with that cue's Go.
TEST_F(EditorClipboard, ASubCuePastedFromACuePlayedBeforeTheEditorCameIsLeftReadyInItsNewCue) {
  const int q1 = cueOf("Q1", 300);
  const int j2 = addAudioSub(q1, {indexTone("Q1b.wav", showtest::framesOf(300), 50000)});
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(playThenOpenEditor({q1}));
  clickNode(aSub[j2].nNodeKey);
  side(kCopy);
  select("Q2");
  side(kPaste);
  const int jPasted = aSub[aCue[q2].nFirstSubIndex].nNextSubIndex;
  ASSERT_GT(jPasted, 0) << takeBoxes();
  const int kPasted = aSub[jPasted].nFirstAudIndex;
  ASSERT_GT(kPasted, 0);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(closeTheEditor());

  EXPECT_EQ(aSub[jPasted].nSubState, JIX_CUE_STATE_READY) << "the pasted sub-cue has not played";
  EXPECT_EQ(aAud[kPasted].nAudState, JIX_CUE_STATE_READY) << "its file stays open";
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_COMPLETED) << "Q1 is completed again";
  ASSERT_EQ(gnCueToGo, q2);
  go();
  EXPECT_TRUE(runUntil([&] { return aAud[kPasted].nAudState == JIX_CUE_STATE_PLAYING; }, 200))
      << "the pasted sub-cue plays with Q2's Go";
  EXPECT_TRUE(reaches(q2, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
}

// A cue deleted while it plays stops; so does the same cue deleted again by
// Redo after Undo put it back and a Go played it again: nothing of it goes on
// sounding once it is gone from the list.
TEST_F(EditorClipboard, ACueDeletedAgainByRedoWhileItPlaysStopsSounding) {
  const int q1 = cueOf("Q1", 4000);
  cueOf("Q2", 300, 100000);
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  takeBoxes();
  select("Q1");
  side(kDelete);
  takeBoxes();
  ASSERT_EQ(gnLastCue, 1) << "Q1 deleted";
  undo();
  ASSERT_EQ(gnLastCue, 2) << "Q1 put back";
  ASSERT_EQ(aCue[q1].sCue, "Q1");
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  run(grGeneralOptions.nDoubleClickTime + 20);
  ASSERT_EQ(gnCueToGo, q1);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 500)) << takeBoxes();
  run(200);
  redo();
  ASSERT_EQ(gnLastCue, 1) << "Q1 deleted again";
  ASSERT_EQ(aCue[1].sCue, "Q2");
  EXPECT_FALSE(aAud[k].bExists);
  run(600);
  const int64_t fGone = frame();
  run(400);
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), fGone);
  for (int64_t f = fGone; f < w.frames(); f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "silent after the Redo, frame " << f - fGone;
  EXPECT_EQ(takeBoxes(), "");
}

namespace {

// The heard output from frame f on holds the two 300 ms index files of a
// list (bases 1000000 and 2000000) whole, one after the other, starting
// within two passes of f.
void expectBothFilesWhole(const audiotest::tyWav& w, int64_t f, int64_t nLen) {
  int64_t at = f;
  while (at < w.frames() && audiotest::indexOf(w.at(at, 0), 1000000) != 0) at++;
  ASSERT_LE(at - f, 2 * showtest::kStepFrames) << "the first file starts with the Go";
  for (int64_t i = 0; i < 2 * nLen; i++) {
    const int64_t nBase = i < nLen ? 1000000 : 2000000;
    ASSERT_EQ(audiotest::indexOf(w.at(at + i, 0), nBase), i % nLen) << "frame " << i << " of the list";
  }
}

class EditorClipboardList : public EditorClipboard {
protected:
  // Q1, a gapless list of two 300 ms files, copied and pasted as Q2 with the
  // editor open on it.
  void pasteACopyOfTheList() {
    const int q1 = addCue("Q1");
    aCue[q1].sDescr = "Q1 list";
    s1_ = addPlaylist(q1, {indexTone("L1.wav", nLen_, 1000000), indexTone("L2.wav", nLen_, 2000000)});
    aSub[s1_].sSubDescr = "Q1 list";
    openShow();
    ASSERT_TRUE(aSub[s1_].bGapless);
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
    select("Q1");
    side(kCopy);
    side(kPaste);
    ASSERT_EQ(gnLastCue, 2) << takeBoxes();
    sCopy_ = aCue[2].nFirstSubIndex;
    ASSERT_EQ(itemsOf(sCopy_).size(), 2u);
    EXPECT_EQ(aSub[sCopy_].nAudCount, 2);
    EXPECT_TRUE(aSub[sCopy_].bGapless) << "played as one stream, as its source is";
    settleAfter(300);
  }
  static std::vector<int> itemsOf(int j) {
    std::vector<int> v;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) v.push_back(k);
    return v;
  }
  const int64_t nLen_ = showtest::framesOf(300);
  int s1_ = 0, sCopy_ = 0;
};

// A gapless list copied and pasted, the editor still open: the copy plays
// its own two files, one after the other, each whole, and its cue ends; the
// list it was copied from is left ready, none of its files played.
TEST_F(EditorClipboardList, APastedGaplessListPlaysItsOwnFilesWhileTheEditorIsOpen) {
  ASSERT_NO_FATAL_FAILURE(pasteACopyOfTheList());
  const int qCopy = aSub[sCopy_].nCueIndex;
  const int64_t f = frame();
  {
    CueListLock lock(1);
    playCueViaCas(qCopy, -1, 0);
  }
  ASSERT_TRUE(reaches(qCopy, JIX_CUE_STATE_COMPLETED, 2000)) << "state " << aCue[qCopy].nCueState << takeBoxes();
  run(200);
  for (int k : itemsOf(s1_))
    EXPECT_TRUE(aAud[k].nAudState == JIX_CUE_STATE_READY || aAud[k].nAudState == JIX_CUE_STATE_PL_READY)
        << "Q1 item " << aAud[k].nAudNo << " state " << aAud[k].nAudState;
  for (int k : itemsOf(sCopy_)) EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_COMPLETED) << "copy item " << aAud[k].nAudNo;
  expectBothFilesWhole(heard(), f, nLen_);
}

// The copy previewed to its end in the editor, then a Go on the list it was
// copied from: that list plays its two files whole, one after the other.
TEST_F(EditorClipboardList, AGoOnTheSourceAfterAPreviewOfThePastedCopyPlaysItWhole) {
  ASSERT_NO_FATAL_FAILURE(pasteACopyOfTheList());
  ASSERT_EQ(nEditSubPtr, sCopy_);
  chooseItem(gWQP.cboPLTestMode, 0);
  ASSERT_TRUE(getEnabled(gWQP.btnPLPlay));
  clickAndSettle(gWQP.btnPLPlay, 60);
  ASSERT_TRUE(runUntil([&] { return aSub[sCopy_].nSubState == JIX_CUE_STATE_PLAYING; }, 500)) << "the preview plays";
  ASSERT_TRUE(runUntil([&] { return aSub[sCopy_].nSubState < JIX_CUE_STATE_FADING_IN; }, 2000)) << "the preview ends";
  settleAfter(300);
  const int64_t f = frame();
  {
    CueListLock lock(1);
    playCueViaCas(1, -1, 0);
  }
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 2000)) << "state " << aCue[1].nCueState << takeBoxes();
  run(200);
  expectBothFilesWhole(heard(), f, nLen_);
}

}  // namespace
