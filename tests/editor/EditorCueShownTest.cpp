// A cue shown in the editor: a click on its node fills the cue properties
// and its sub-cue's panel, and what that fill sets in the panels' lists is
// no choice of the operator's, so no handler of a change runs for it once
// the click is over. The cue's records and the undo list stay as they were,
// the keyboard focus stays where the click left it, and the window looks the
// same whichever cue was shown before. A choice the operator makes in the
// same lists is still carried out.
#include "EditorShow.h"
#include "editor/fmEditCue.h"
#include "mainwin/Hotkeys.h"
#include "playback/HotkeyTable.h"
#include "ui/InterfaceUtils.h"
#include "windows/AudFilePanelBuilder.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace editortest;

namespace {

// What the cue properties' lists store in a cue.
struct tyListedFields {
  int nActivationMethod, nAutoActPosn, nAutoActTime, nAutoActCueSelType, nAutoActCuePtr, nHotkeyBank;
  int nHideCueOpt, nStandby;
  std::string sAutoActCue, sHotkey, sHotkeyLabel;
  bool bHotkey, bExtAct, bCallable;
  bool operator==(const tyListedFields&) const = default;
};

tyListedFields listedFields(int c) {
  const tyCue& q = aCue[c];
  return {q.nActivationMethod, q.nAutoActPosn, q.nAutoActTime, q.nAutoActCueSelType, q.nAutoActCuePtr,
          q.nHotkeyBank,       q.nHideCueOpt,  q.nStandby,     q.sAutoActCue,        q.sHotkey,
          q.sHotkeyLabel,      q.bHotkey,      q.bExtAct,      q.bCallable};
}

std::string fileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class EditorCueShown : public EditorShow {
protected:
  // A cue playing a file of its own, described by its label.
  int fileCue(const std::string& sLabel, const std::string& sFile) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    addAudioSub(q, {sFile});
    return q;
  }
  // Q1 plays a 16-bit 44.1 kHz file, Q2 is a memo, Q3 plays a 24-bit 48 kHz
  // file of another shape on hotkey K, Q4 goes to Q1 and, a manual cue,
  // still holds an auto-start position and delay of its own from an earlier
  // method. Each file's graph is one of its own.
  void openOnFourKinds() {
    q1 = fileCue("Q1", pcmWav("Q1.wav", 44100, 16, 44100 / 3, [](int64_t f, int) {
                   return 0.8 * std::sin(2 * M_PI * 3.0 * static_cast<double>(f) / 44100.0);
                 }));
    q2 = addCue("Q2");
    aSub[addSub(q2, "E")].sSubDescr = aCue[q2].sDescr = "Memo";
    q3 = fileCue("Q3", pcmWav("Q3.wav", 48000, 24, 48000 / 4, [](int64_t f, int c) {
                   return (c == 0 ? 0.9 : 0.3) * static_cast<double>(f) / 12000.0 * ((f / 600) % 2 == 0 ? 1 : -1);
                 }));
    aCue[q3].nActivationMethod = aCue[q3].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
    aCue[q3].sHotkey = "K";
    aCue[q3].sHotkeyLabel = "Knock";
    q4 = addCue("Q4");
    aSub[addSub(q4, "G")].sGoToCue = "Q1";
    aCue[q4].sDescr = "Back to Q1";
    aCue[q4].nAutoActPosn = 3;
    aCue[q4].nAutoActTime = 700;
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  }
  // A click on the node of cue c from the tree, with the tree focused.
  void showFromTree(int c) {
    guiSetActiveGadget(gWET.tvwProdTree);
    settle();
    ASSERT_NO_FATAL_FAILURE(clickNode(aCue[c].nNodeKey));
    ASSERT_EQ(nEditCuePtr, c) << takeBoxes();
  }
  std::string pictureOf(int c, const std::string& sAfter) {
    // Named for the test too: tests that run at once each keep their own.
    const std::string sName = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                              "-cue-" + aCue[c].sCue + "-after-" + sAfter + ".png";
    picture(sName);
    return fileBytes(jixtest::artefactDir() + "/" + sName);
  }
  // Cue c's picture once the window has settled on it after itself.
  std::string settledPicture(int c) {
    showFromTree(c);
    showFromTree(c == q1 ? q2 : q1);
    showFromTree(c);
    settleAfter(100);
    return pictureOf(c, "itself");
  }
  int q1 = 0, q2 = 0, q3 = 0, q4 = 0;
};

TEST_F(EditorCueShown, ShowingACueLeavesItsRecordsTheUndoListAndTheFocusAsTheClickLeftThem) {
  ASSERT_NO_FATAL_FAILURE(openOnFourKinds());
  const std::vector<int> aOrder = {q3, q4, q2, q1, q4, q3, q1};
  for (int c : aOrder) {
    const tyListedFields before = listedFields(c);
    const int nGroups = grUndo.nUndoGroupPtr;
    ASSERT_NO_FATAL_FAILURE(showFromTree(c));
    const std::string sCue = aCue[c].sCue;
    EXPECT_TRUE(listedFields(c) == before) << sCue << ": showing it changed what its lists store";
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << sCue << ": showing it is no edit";
    EXPECT_EQ(guiGetActiveGadget(WET), gWET.tvwProdTree) << sCue << ": the focus stays on the tree";
    EXPECT_EQ(getCurrentItemData(gWEC.cboActivationMethod, -1), aCue[c].nActivationMethod) << sCue;
    EXPECT_EQ(guiGetGadgetText(gWEC.txtHotkeyLabel), c == q3 ? "Knock" : "") << sCue;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A production whose labels are typed in capitals may hold one in small
// letters (typed before the setting was made). Showing that cue is no edit
// of its label: it stays as held, the label another cue's reference names,
// and the production has nothing new to save.
TEST_F(EditorCueShown, ShowingACueLeavesALabelInSmallLettersAsHeld) {
  grProd.bLabelsUCase = true;
  const int qLower = fileCue("q1", indexTone("q1.wav", showtest::framesOf(300)));
  const int qFollow = followerOf("Q2", "q1", 0);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(qFollow));
  ASSERT_TRUE(grProd.bLabelsUCase);
  const int nGroups = grUndo.nUndoGroupPtr;
  ASSERT_NO_FATAL_FAILURE(showFromTree(qLower));
  settle();
  ASSERT_NO_FATAL_FAILURE(showFromTree(qFollow));
  settle();
  EXPECT_EQ(aCue[qLower].sCue, "q1");
  EXPECT_EQ(aCue[qFollow].sAutoActCue, "q1");
  EXPECT_EQ(aCue[qFollow].nAutoActCuePtr, qLower);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "showing a cue is no edit";
  EXPECT_FALSE(changedSinceLastSave());
  // A label the operator types goes into capitals and takes the reference along.
  ASSERT_NO_FATAL_FAILURE(showFromTree(qLower));
  typeInto(gWEC.txtCue, "q7");
  EXPECT_EQ(aCue[qLower].sCue, "Q7");
  EXPECT_EQ(aCue[qFollow].sAutoActCue, "Q7");
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCueShown, TheWindowLooksTheSameWhicheverCueWasShownBefore) {
  ASSERT_NO_FATAL_FAILURE(openOnFourKinds());
  // Each cue shown after itself, once the window has settled on it, and after
  // each other kind: the audio-file graph, the memo and the hotkey fields drawn
  // alike to the pixel.
  for (int c : {q1, q2, q3, q4}) {
    std::string sSettled;
    ASSERT_NO_FATAL_FAILURE(sSettled = settledPicture(c));
    ASSERT_FALSE(sSettled.empty()) << aCue[c].sCue;
    for (int d : {q1, q2, q3, q4}) {
      if (d == c) continue;
      ASSERT_NO_FATAL_FAILURE(showFromTree(d));
      ASSERT_NO_FATAL_FAILURE(showFromTree(c));
      settleAfter(100);
      EXPECT_TRUE(pictureOf(c, aCue[d].sCue) == sSettled) << aCue[c].sCue << " shown after " << aCue[d].sCue;
    }
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A cue shown from the production's node brings the cue properties back
// from hidden and, for a file cue, the graph band across the window's
// foot, which shortens both panes: the sub-cue's panel is fitted once to
// the shorter pane, and looks as it does shown after itself.
TEST_F(EditorCueShown, ACueShownFromTheProductionLooksAsShownAfterItself) {
  ASSERT_NO_FATAL_FAILURE(openOnFourKinds());
  for (int c : {q1, q2, q3, q4}) {
    std::string sSettled;
    ASSERT_NO_FATAL_FAILURE(sSettled = settledPicture(c));
    ASSERT_FALSE(sSettled.empty()) << aCue[c].sCue;
    guiSetActiveGadget(gWET.tvwProdTree);
    settle();
    ASSERT_NO_FATAL_FAILURE(clickNode(grProd.nNodeKey));
    ASSERT_TRUE(gaEditorPanel[0].bVisible) << "the production's properties are not shown";
    ASSERT_NO_FATAL_FAILURE(showFromTree(c));
    settleAfter(100);
    EXPECT_TRUE(pictureOf(c, "production") == sSettled) << aCue[c].sCue << " shown after the production";
  }
  EXPECT_EQ(takeBoxes(), "");
}

// The window made taller while the production is shown: a file cue shown
// next has its panel fitted to the taller pane, the device rows taking the
// room, as it looks when shown after itself at that size.
TEST_F(EditorCueShown, AFileCueShownAfterTheWindowGrewWithTheProductionShownFillsItsPane) {
  ASSERT_NO_FATAL_FAILURE(openOnFourKinds());
  ASSERT_NO_FATAL_FAILURE(showFromTree(q1));
  settleAfter(60);
  const int nDevs = guiGadgetHeight(gWQF.scaDevs), nTestY = guiGadgetY(gWQF.cntTest);
  ASSERT_GT(nDevs, 0);
  ASSERT_NO_FATAL_FAILURE(clickNode(grProd.nNodeKey));
  ASSERT_TRUE(gaEditorPanel[0].bVisible) << "the production's properties are not shown";
  const int w = guiWindowWidth(WET), h = guiWindowHeight(WET), nMore = 90;
  guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, w, h + nMore);
  settleAfter(60);
  ASSERT_EQ(guiWindowHeight(WET), h + nMore);
  ASSERT_NO_FATAL_FAILURE(showFromTree(q1));
  settleAfter(100);
  EXPECT_EQ(guiGadgetHeight(gWQF.scaDevs), nDevs + nMore) << "the device rows take the new room";
  EXPECT_EQ(guiGadgetY(gWQF.cntTest), nTestY + nMore) << "the test row below them";
  const std::string sFromProduction = pictureOf(q1, "production-taller");
  ASSERT_NO_FATAL_FAILURE(showFromTree(q2));
  ASSERT_NO_FATAL_FAILURE(showFromTree(q1));
  settleAfter(100);
  EXPECT_TRUE(pictureOf(q1, "itself-taller") == sFromProduction) << "Q1 shown from the production";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCueShown, AKeyTheOperatorChoosesIsStoredAndTheFocusMovesToItsLabel) {
  ASSERT_NO_FATAL_FAILURE(openOnFourKinds());
  ASSERT_NO_FATAL_FAILURE(showFromTree(q3));
  const int nGroups = grUndo.nUndoGroupPtr;
  const int nItem = indexForComboBoxText(gWEC.cboHotkey, "L", -1);
  ASSERT_GE(nItem, 0) << "L is offered";
  guiSetActiveGadget(gWEC.cboHotkey);
  settle();
  guiSetGadgetState(gWEC.cboHotkey, nItem);
  settleAfter(60);
  EXPECT_EQ(aCue[q3].sHotkey, "L");
  EXPECT_GT(grUndo.nUndoGroupPtr, nGroups) << "under undo";
  EXPECT_EQ(guiGetActiveGadget(WET), gWEC.txtHotkeyLabel) << "the focus moves to the key's label";
  const int nL = getHotkeyPtrForHotkey("L"), nK = getHotkeyPtrForHotkey("K");
  ASSERT_GE(nL, 0);
  ASSERT_GE(nK, 0);
  EXPECT_EQ(gaHotkey[0][static_cast<size_t>(nL)].sCue, "Q3") << "the hotkey table follows";
  EXPECT_EQ(gaHotkey[0][static_cast<size_t>(nK)].sCue, "") << "and lets K go";
  EXPECT_EQ(guiGetGadgetItemText(gWEC.cboHotkey, nItem), "L - Q3") << "the key list shows the cue on its key";

  // A method the operator chooses is stored too, and shows its own fields.
  guiSetActiveGadget(gWEC.cboActivationMethod);
  settle();
  guiSetGadgetState(gWEC.cboActivationMethod, indexForComboBoxData(gWEC.cboActivationMethod, JIX_ACT_MAN, -1));
  settleAfter(60);
  EXPECT_EQ(aCue[q3].nActivationMethod, JIX_ACT_MAN);
  EXPECT_EQ(aCue[q3].sHotkey, "") << "a manual cue has no key";
  EXPECT_TRUE(guiGadgetHidden(gWEC.cboHotkey));
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
