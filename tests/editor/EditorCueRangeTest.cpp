// Copying, moving and deleting a range of cues through the editor's menu,
// offscreen on a running production: the preview shows the new list (a
// picture and its values), OK rebuilds the list in that order as one undo
// group, and that undo brings back the production as it was, references and
// all. Choices that cannot be carried out are refused with their texts and
// change nothing.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EditorShow.h"
#include "ShowHotkeys.h"
#include "common/DisplayTexts.h"
#include "control/MIDI.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmFileLocator.h"
#include "editor/fmEditQF.h"
#include "model/EditorPanels.h"
#include "platform/audio/JixAudio.h"
#include "playback/EarlierCues.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "common/TimeText.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

using namespace editortest;

namespace {

constexpr int COPY = JIX_WMC_COPY, MOVE = JIX_WMC_MOVE, DEL = JIX_WMC_DELETE;
constexpr int kTop = 0;   // "Top of Show" in the target box

class EditorCueRange : public EditorShow {
 protected:
  // Q1 to Q6: Q2 plays a tone and then goes to Q5, Q4 goes to Q1, Q6
  // starts after Q5; the others play a tone each.
  void SetUp() override {
    EditorShow::SetUp();
    cueOf("Q1", 3000);
    const int q2 = cueOf("Q2", 100, 10000);
    aSub[addSub(q2, "G")].sGoToCue = "Q5";
    cueOf("Q3", 100, 20000);
    const int q4 = addCue("Q4");
    aCue[q4].sDescr = "Back to the start";
    aSub[addSub(q4, "G")].sGoToCue = "Q1";
    cueOf("Q5", 100, 30000);
    const int q6 = cueOf("Q6", 100, 40000);
    aCue[q6].nActivationMethod = JIX_ACT_AUTO;
    aCue[q6].sAutoActCue = "Q5";
    openEditorOnCue(1);
  }
  void TearDown() override {
    WMC_Form_Unload();
    EditorShow::TearDown();
  }

  void open() {
    chooseMenu(WET, WET_mnuMultiCueCopyEtc);
    ASSERT_TRUE(guiIsWindow(WMC)) << takeBoxes();
  }
  void click(int nButton) {
    guiInjectClick(nButton, 4, 4);
    settleAfter(60);
  }
  // The combo's entry whose data is the value (-1: none chosen).
  static void choose(int nCombo, int nData) {
    int nItem = -1;
    for (int n = 0; n < guiCountGadgetItems(nCombo); ++n)
      if (guiGetGadgetItemData(nCombo, n) == nData) nItem = n;
    guiSetGadgetState(nCombo, nItem);
    settle();
  }
  void type(int nField, const std::string& sText) {
    guiSetActiveGadget(nField);
    settle();
    guiStringSelectAll(nField);
    if (sText.empty()) guiSetGadgetText(nField, "");
    else guiInjectText(nField, sText);
    settle();
  }
  // The choices of the window, then "View Changes".
  void view(int nAction, int f, int l, int t, const std::string& sLabel = "", const std::string& sInc = "") {
    choose(gWMC.cboActionReqd, nAction);
    choose(gWMC.cboFirstCue, f);
    choose(gWMC.cboLastCue, l);
    if (nAction != DEL) choose(gWMC.cboTargetCue, t);
    if (nAction == COPY) {
      type(gWMC.txtCueLabel, sLabel);
      type(gWMC.txtCueNumberIncrement, sInc);
    }
    click(gWMC.btnViewChanges);
  }
  static std::vector<std::string> previewLabels() {
    std::vector<std::string> a;
    for (int r = 0; r < guiCountGadgetItems(gWMC.grdPreview); ++r) a.push_back(guiGetGadgetItemText(gWMC.grdPreview, r, 0));
    return a;
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> a;
    for (int c = 1; c <= gnLastCue; ++c) a.push_back(aCue[c].sCue);
    return a;
  }
  static std::string labelAt(int c) { return c >= 1 && c <= gnLastCue ? aCue[c].sCue : "(none)"; }

  // What the production holds, record by record, with every reference and
  // what it resolves to.
  static std::vector<std::string> snapshot() {
    std::vector<std::string> a;
    for (int c = 1; c <= gnLastCue; ++c) {
      const tyCue& q = aCue[c];
      std::string s = q.sCue + "|" + q.sDescr + "|id " + std::to_string(q.nCueId) + "|key " + std::to_string(q.nNodeKey);
      if (q.nActivationMethod == JIX_ACT_AUTO) s += "|after " + q.sAutoActCue + "=" + labelAt(q.nAutoActCuePtr);
      for (int j = q.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
        const tySub& u = aSub[j];
        s += "\n  " + u.sSubType + " " + u.sSubLabel + " of " + u.sCue + " at " + std::to_string(u.nCueIndex) + " no " +
             std::to_string(u.nSubNo) + " id " + std::to_string(u.nSubId) + (u.bExists ? "" : " GONE") +
             (j > gnLastSub ? " BEYOND THE LAST SUB-CUE" : "");
        if (u.bSubTypeG) s += " goto " + u.sGoToCue + "=" + labelAt(getCuePtr(u.sGoToCue));
        for (int k = u.bSubTypeHasAuds ? u.nFirstAudIndex : -1; k > 0; k = aAud[k].nNextAudIndex) {
          const tyAud& i = aAud[k];
          s += "\n    " + i.sAudLabel + " " + i.sFileName + " of " + i.sCue + " at " + std::to_string(i.nCueIndex) + "/" +
               std::to_string(i.nSubIndex) + " id " + std::to_string(i.nAudId) + (i.bExists ? "" : " GONE") +
               (k > gnLastAud ? " BEYOND THE LAST ITEM" : "");
        }
      }
      a.push_back(s);
    }
    return a;
  }
  static int groups() { return grUndo.nUndoGroupPtr; }
};

TEST_F(EditorCueRange, TheWindowOpensOnTheCurrentListWithCopyChosen) {
  open();
  const tyWMCGadgets& g = gWMC;
  EXPECT_EQ(guiGetWindowTitle(WMC), "Copy, Move or Delete a Range of Cues");
  EXPECT_EQ(guiGetGadgetText(g.cboActionReqd), "Copy cues");
  for (int c : {g.cboFirstCue, g.cboLastCue, g.cboTargetCue}) EXPECT_EQ(guiGetGadgetState(c), -1);
  EXPECT_EQ(guiGetGadgetItemText(g.cboTargetCue, 0), "Top of Show");
  EXPECT_EQ(guiGetGadgetItemText(g.cboFirstCue, 3), "Q4  Back to the start");
  EXPECT_EQ(previewLabels(), labels());
  EXPECT_EQ(guiGetGadgetItemText(g.grdPreview, 1, 1), "Audio File +") << "the first sub-cue's type, + for more";
  EXPECT_EQ(guiGetGadgetText(g.lblPreview), "Current Cue List");
  EXPECT_EQ(guiGetGadgetText(g.lblFirstCue), "First cue to be copied");
  EXPECT_EQ(guiGetGadgetText(g.lblTargetCue), "Cue AFTER WHICH cues will be copied");
  EXPECT_FALSE(getEnabled(g.btnReset));
  EXPECT_TRUE(getVisible(g.txtCueLabel));
  struct tyPlace {
    int nGadget, x, y, w, h;
  };
  for (const tyPlace& p : {tyPlace{g.cboFirstCue, 13, 80, 220, 21}, tyPlace{g.txtCueNumberIncrement, 180, 235, 50, 22},
                           tyPlace{g.lblPreview, 261, 9, 136, 15}, tyPlace{g.grdPreview, 253, 26, 436, 340},
                           tyPlace{g.btnOK, 164, 378, 81, 23}, tyPlace{g.btnHelp, 358, 378, 81, 23}}) {
    SCOPED_TRACE(getGadgetName(p.nGadget));
    EXPECT_EQ(guiGadgetX(p.nGadget), p.x);
    EXPECT_EQ(guiGadgetY(p.nGadget), p.y);
    EXPECT_EQ(guiGadgetWidth(p.nGadget), p.w);
    EXPECT_EQ(guiGadgetHeight(p.nGadget), p.h);
  }
  const int nGrid = g.grdPreview;
  WMC_Form_Show(1);
  EXPECT_EQ(gWMC.grdPreview, nGrid) << "an open window is not built again";
  click(g.btnCancel);
  open();
  EXPECT_NE(gWMC.grdPreview, nGrid) << "a closed one is built anew";
  type(g.txtCueLabel, "x1");
  EXPECT_EQ(guiGetGadgetText(g.txtCueLabel), "X1") << "labels are upper case in this production";

  choose(g.cboActionReqd, MOVE);
  EXPECT_EQ(guiGetGadgetText(g.lblLastCue), "Last cue to be moved");
  EXPECT_EQ(guiGetGadgetText(g.lblTargetCue), "Cue AFTER WHICH cues will be moved");
  EXPECT_FALSE(getVisible(g.txtCueLabel));
  EXPECT_FALSE(getVisible(g.txtCueNumberIncrement));
  EXPECT_TRUE(getVisible(g.cboTargetCue));
  choose(g.cboActionReqd, DEL);
  EXPECT_EQ(guiGetGadgetText(g.lblFirstCue), "First cue to be deleted");
  EXPECT_FALSE(getVisible(g.cboTargetCue));
  EXPECT_FALSE(getVisible(g.lblTargetCue));

  // Choosing the range selects its rows; selecting rows chooses the range.
  choose(g.cboFirstCue, 2);
  choose(g.cboLastCue, 4);
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ((guiGetGadgetItemState(g.grdPreview, r) & GUI_ITEM_SELECTED) != 0, r >= 1 && r <= 3) << r;
  guiInjectClick(g.grdPreview, 20, 30);
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetState(g.cboFirstCue), 0);
  EXPECT_EQ(guiGetGadgetState(g.cboLastCue), 0);
}

// Each action through its preview, OK, one undo and its redo.
TEST_F(EditorCueRange, EachActionIsShownThenAppliedAsOneUndoGroupThatUndoesWhole) {
  struct tyCase {
    const char* sWhat;
    int nAction, f, l, t;
    const char *sLabel, *sInc;
    std::vector<std::string> aPreview;
  };
  const std::vector<tyCase> cases = {
      {"copy to the top", COPY, 3, 4, kTop, "10", "10", {"10", "20", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}},
      {"copy after the range", COPY, 2, 3, 6, "Q0", "", {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q0", "Q7"}},
      {"move down", MOVE, 2, 3, 5, "", "", {"Q1", "Q4", "Q5", "Q2", "Q3", "Q6"}},
      {"move up", MOVE, 5, 6, 1, "", "", {"Q1", "Q5", "Q6", "Q2", "Q3", "Q4"}},
      {"delete", DEL, 2, 4, 0, "", "", {"Q1", "Q5", "Q6"}},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    const std::vector<std::string> aBefore = snapshot();
    const int nGroups = groups();
    open();
    view(c.nAction, c.f, c.l, c.t, c.sLabel, c.sInc);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(previewLabels(), c.aPreview);
    EXPECT_EQ(guiGetGadgetText(gWMC.lblPreview), "Changed Cue List");
    EXPECT_TRUE(getEnabled(gWMC.btnReset));
    EXPECT_FALSE(getEnabled(gWMC.cboFirstCue)) << "the inputs are locked";
    EXPECT_EQ(snapshot(), aBefore) << "the preview changes nothing";
    if (c.nAction == COPY && c.t == kTop) {
      EXPECT_TRUE(guiSaveWindowPNG(WMC, jixtest::artefactDir() + "/cue-range-copy-preview.png"));
    }

    click(gWMC.btnOK);
    EXPECT_FALSE(guiIsWindow(WMC));
    EXPECT_EQ(labels(), c.aPreview);
    EXPECT_EQ(groups(), nGroups + 1) << "one undo group";
    EXPECT_EQ(nEditCuePtr, -1) << "the editor shows the production";
    EXPECT_EQ(selectedNodeKey(), grProd.nNodeKey);
    EXPECT_EQ(gaUndoGroup[static_cast<size_t>(groups())].sDescr,
              std::string("Prod: ") + (c.nAction == COPY ? "Copy cues" : c.nAction == MOVE ? "Move cues" : "Delete cues"));
    settleAfter(100);
    EXPECT_TRUE(gridShows(c.aPreview.front()) && gridShows(c.aPreview.back())) << "the main window's list follows";
    const std::vector<std::string> aAfter = snapshot();
    // Every cue keeps what it refers to by label: copies their sources', moved cues theirs.
    const int q2 = getCuePtr("Q2"), q6 = getCuePtr("Q6");
    if (q2 > 0) {
      EXPECT_EQ(aSub[aSub[aCue[q2].nFirstSubIndex].nNextSubIndex].sGoToCue, "Q5");
    }
    if (q6 > 0) {
      EXPECT_EQ(aCue[q6].sAutoActCue, "Q5");
      EXPECT_EQ(labelAt(aCue[q6].nAutoActCuePtr), "Q5");
    }
    for (int i = 1; i <= gnLastCue; ++i)
      for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
        EXPECT_EQ(aSub[j].nCueIndex, i);
        EXPECT_EQ(aSub[j].sCue, aCue[i].sCue);
        if (aSub[j].bSubTypeF) {
          const int k = aSub[j].nFirstAudIndex;
          ASSERT_GT(k, 0);
          EXPECT_EQ(aAud[k].nSubIndex, j);
          EXPECT_EQ(aAud[k].sAudLabel, aSub[j].sSubLabel);
          EXPECT_GT(aSub[j].nFirstPlayIndex, 0) << "the play order is made again";
        }
      }

    undo();
    EXPECT_EQ(snapshot(), aBefore) << "one undo brings the old list back whole";
    EXPECT_EQ(groups(), nGroups);
    redo();
    EXPECT_EQ(snapshot(), aAfter);
    undo();
    EXPECT_EQ(snapshot(), aBefore);
    takeBoxes();
  }
}

// A copy opens its own file: it shares no stream with the cue it copies
// (closing one would take the other's sound), and it plays from it.
TEST_F(EditorCueRange, ACopyPlaysFromItsOwnStream) {
  const int q3 = getCuePtr("Q3");
  const int k3 = aSub[aCue[q3].nFirstSubIndex].nFirstAudIndex;
  ASSERT_NE(aAud[k3].nSourceChannel, 0) << "the source's file is open";
  open();
  view(COPY, 3, 3, kTop, "Q0", "");
  click(gWMC.btnOK);
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q0", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}));
  settleAfter(200);
  const int kCopy = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex, kSource = aSub[aCue[4].nFirstSubIndex].nFirstAudIndex;
  EXPECT_NE(aAud[kCopy].nSourceChannel, aAud[kSource].nSourceChannel);
  for (int d = 0; d < 16; ++d) {
    if (aAud[kSource].nChannel[d] != 0) {
      EXPECT_NE(aAud[kCopy].nChannel[d], aAud[kSource].nChannel[d]) << d;
    }
  }
  closeEditor();
  settleAfter(200);
  go();
  EXPECT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 500)) << "the copy, now first, plays";
}

TEST_F(EditorCueRange, CopiesTakeTheTypedLabelThenTheNextFreeOnes) {
  struct tyCase {
    const char *sLabel, *sInc;
    std::vector<std::string> aCopies;
  };
  const std::vector<tyCase> cases = {
      {"10", "10", {"10", "20", "30"}},
      {"Q0", "1", {"Q0", "Q7", "Q8"}},   // Q1 to Q6 are taken
      {"1.5", "", {"1.5", "2", "3"}},
      {"Q5A", "2", {"Q5A", "Q7", "Q9"}},
      {"X", "5", {"X", "Y", "Z"}},
      {"q10", "", {"q10", "q11", "q12"}},   // no increment: 1
  };
  grProd.bLabelsUCase = false;
  open();
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sLabel);
    view(COPY, 1, 3, kTop, c.sLabel, c.sInc);
    takeBoxes();
    std::vector<std::string> a = previewLabels();
    a.resize(3);
    EXPECT_EQ(a, c.aCopies);
    click(gWMC.btnReset);
    EXPECT_EQ(previewLabels(), labels());
    EXPECT_EQ(guiGetGadgetText(gWMC.lblPreview), "Current Cue List");
  }
}

TEST_F(EditorCueRange, ChoicesThatCannotBeCarriedOutAreRefusedWithTheirTexts) {
  struct tyCase {
    const char* sWhat;
    int nAction, f, l, t;
    const char* sLabel;
    std::string sBox;
  };
  const std::string T = "Action Required\t";
  const std::vector<tyCase> cases = {
      {"no first cue", COPY, -1, 2, 1, "X1", T + "First cue to be copied must be selected"},
      {"no last cue", MOVE, 2, -1, 1, "", T + "Last cue to be moved must be selected"},
      {"last before first", DEL, 3, 2, 0, "", T + "Last cue to be deleted must not be less than First cue to be deleted"},
      {"no target", COPY, 2, 3, -1, "X1", T + "Cue AFTER WHICH cues will be copied must be selected"},
      {"target inside", MOVE, 2, 4, 3, "",
       T + "Cue AFTER WHICH cues will be moved must not be between First cue to be moved and Last cue to be moved"},
      {"target first of range", COPY, 2, 4, 2, "X1",
       T + "Cue AFTER WHICH cues will be copied must not be between First cue to be copied and Last cue to be copied"},
      {"no label", COPY, 2, 3, 1, "  ", T + "New cue number for the first copied cue must be entered"},
      {"label in use in another case", COPY, 2, 3, 1, "q1", T + "q1 is already in use"},
  };
  const std::vector<std::string> aBefore = snapshot();
  grProd.bLabelsUCase = false;
  open();
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    view(c.nAction, c.f, c.l, c.t, c.sLabel, "");
    EXPECT_EQ(takeBoxes(), c.sBox + "\n");
    EXPECT_EQ(guiGetGadgetText(gWMC.lblPreview), "Current Cue List");
    EXPECT_TRUE(getEnabled(gWMC.cboActionReqd)) << "the window is as it was";
  }
  const std::string sNotReady =
      T + "Please click 'View Changes' before 'OK', or click 'Cancel' to discard any changes\n";
  click(gWMC.btnOK);
  EXPECT_EQ(takeBoxes(), sNotReady) << "OK with nothing shown";
  EXPECT_TRUE(guiIsWindow(WMC));
  view(DEL, 2, 3, 0);
  click(gWMC.btnReset);
  click(gWMC.btnOK);
  EXPECT_EQ(takeBoxes(), sNotReady) << "OK after Reset";
  EXPECT_TRUE(guiIsWindow(WMC));
  click(gWMC.btnCancel);
  EXPECT_FALSE(guiIsWindow(WMC));
  EXPECT_EQ(snapshot(), aBefore);
}

TEST_F(EditorCueRange, AMoveAfterItsOwnLastCueChangesNothingYetOKRebuildsAsOneGroup) {
  const std::vector<std::string> aBefore = snapshot();
  const int nGroups = groups();
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 500));
  open();
  view(MOVE, 2, 3, 3);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(previewLabels(), labels());
  EXPECT_EQ(guiGetGadgetText(gWMC.lblPreview), "Current Cue List");
  EXPECT_TRUE(getEnabled(gWMC.cboFirstCue));
  click(gWMC.btnOK);
  EXPECT_FALSE(guiIsWindow(WMC));
  EXPECT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}));
  EXPECT_EQ(groups(), nGroups + 1);
  run(100);
  for (int c = 1; c <= gnLastCue; ++c) EXPECT_NE(aCue[c].nCueState, JIX_CUE_STATE_PLAYING) << "nothing plays on";
  EXPECT_NE(aCue[1].nCueId, 0);
  EXPECT_NE(snapshot(), aBefore) << "every record is a new one";
  undo();
  EXPECT_EQ(snapshot(), aBefore);
}

// Q6 starts after Q5 with no start time, which the editor's checks refuse
// (a production file may hold such a cue). The undo of a move leaves Q6 as
// the edited cue and shows the production from its refilled tree: Q6 is
// checked and the click refused. That refusal belongs to the editor that is
// then closed: the editor opened next takes its first click.
TEST_F(EditorCueRange, AClickRefusedBeforeTheEditorClosesRefusesNothingInTheNextOpening) {
  open();
  view(MOVE, 2, 3, 3);
  click(gWMC.btnOK);
  takeBoxes();
  undo();
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Auto-Activate Position must be selected"), std::string::npos) << "Q6 is refused: " << sBoxes;
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  EXPECT_TRUE(gaEditorPanel[0].bVisible) << "the production is shown";
  EXPECT_EQ(nEditCuePtr, -1);
  EXPECT_EQ(takeBoxes(), "");
}

// Start-up reads no saved place for this window: where it was last closed
// holds for the rest of the run and leaves nothing in the preferences.
TEST_F(EditorCueRange, ItsPlaceIsKeptForTheRunAndNotWrittenToThePreferences) {
  const OneMonitor monitor(1000, 800);
  open();
  guiResizeWindow(WMC, 30, 40, GUI_KEEP, GUI_KEEP);
  click(gWMC.btnCancel);
  ASSERT_FALSE(guiIsWindow(WMC));
  const std::string sPrefs = jixtest::readFile(prefsFilePath());
  EXPECT_EQ(sPrefs.find("MultiCueCopyEtc"), std::string::npos) << sPrefs;
  open();
  EXPECT_EQ(guiWindowX(WMC), 30);
  EXPECT_EQ(guiWindowY(WMC), 40);
}

// A click on the grid's current row changes the selection without moving the
// current row: the range still follows the rows the click leaves selected.
TEST_F(EditorCueRange, AClickOnTheCurrentRowChoosesTheRangeItLeavesSelected) {
  open();
  const tyWMCGadgets& g = gWMC;
  guiInjectClick(g.grdPreview, 20, 30);
  settleAfter(40);
  ASSERT_EQ(guiGetGadgetState(g.cboFirstCue), 0) << "the first click makes row 0 current";
  choose(g.cboFirstCue, 2);
  choose(g.cboLastCue, 4);
  guiInjectClick(g.grdPreview, 20, 30);
  settleAfter(40);
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ((guiGetGadgetItemState(g.grdPreview, r) & GUI_ITEM_SELECTED) != 0, r == 0) << r;
  EXPECT_EQ(guiGetGadgetState(g.cboFirstCue), 0);
  EXPECT_EQ(guiGetGadgetState(g.cboLastCue), 0);
}

TEST_F(EditorCueRange, WhileTheChangedListIsShownTheGridTakesNoSelection) {
  open();
  view(DEL, 2, 3, 0);
  ASSERT_EQ(guiGetGadgetText(gWMC.lblPreview), "Changed Cue List");
  guiInjectClick(gWMC.grdPreview, 20, 30);
  settleAfter(40);
  for (int r = 0; r < guiCountGadgetItems(gWMC.grdPreview); ++r)
    EXPECT_EQ(guiGetGadgetItemState(gWMC.grdPreview, r) & GUI_ITEM_SELECTED, 0) << r;
  EXPECT_NE(guiGetActiveGadget(WMC), gWMC.grdPreview);
}

TEST_F(EditorCueRange, AnIncrementBelowOneIsRefusedWhenLeftYetTheViewUsesOne) {
  open();
  type(gWMC.txtCueNumberIncrement, "0");
  guiSetActiveGadget(gWMC.txtCueLabel);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "Copy, Move or Delete a Range of Cues\tCue numbering increment must be greater than 0\n");
  // Nor can a number too large to hold be used: the view counts on in ones.
  for (const char* sIncrement : {"0", "99999999999"}) {
    SCOPED_TRACE(sIncrement);
    view(COPY, 1, 2, 6, "A", sIncrement);
    takeBoxes();
    const std::vector<std::string> a = previewLabels();
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[6], "A");
    EXPECT_EQ(a[7], "B");
    click(gWMC.btnReset);
  }
}

}  // namespace

// Cues that other cues refer to by label, each kind: Q2 plays a tone and
// then goes to Q5, Q4 changes the level of Q3's sound, Q6 starts at the end
// of Q5, Q7 stops Q1; Q1, Q3 and Q5 play a tone each.
class EditorCueRangeRefs : public EditorCueRange {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    cueOf("Q1", 3000);
    aSub[addSub(cueOf("Q2", 100, 10000), "G")].sGoToCue = "Q5";
    cueOf("Q3", 3000, 20000);
    const int q4 = addCue("Q4");
    aCue[q4].sDescr = "Quieter";
    addLevelChange(q4, "Q3", "-6", 500, 0);
    cueOf("Q5", 100, 30000);
    followerOf("Q6", "Q5", 0);
    const int q7 = addCue("Q7");
    aCue[q7].sDescr = "Stops the first";
    tySub& s = aSub[addSub(q7, "S")];
    s.nSFRCueType[0] = 12;  // a chosen cue
    s.nSFRAction[0] = 1;    // stop
    s.sSFRCue[0] = "Q1";
    openEditorOnCue(1);
  }
};

// A range that holds a cue another cue refers to is refused as the editor's
// delete of that cue is, before the changed list is shown: the reference
// would name no cue, so the cue would never start or aim at nothing, and the
// production could not be saved. References from cues of the range itself
// go with them.
TEST_F(EditorCueRangeRefs, ARangeHoldingACueReferredToFromOutsideItIsRefused) {
  struct tyCase {
    const char* sWhat;
    int f, l;
    const char *sCue, *sBy;
  };
  const std::vector<tyCase> cases = {
      {"an auto-start's cue, also a go-to's", 5, 5, "Q5", "Q6"},
      {"a level change's", 3, 3, "Q3", "Q4"},
      {"a stop row's, the range's own go-to aside", 1, 2, "Q1", "Q7"},
      {"a go-to's, with its auto-start follower", 5, 6, "Q5", "Q2"},
      {"the first cue referred to from outside, after one whose level change is inside", 3, 5, "Q5", "Q6"},
  };
  const std::vector<std::string> aBefore = snapshot();
  open();
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    view(DEL, c.f, c.l, 0);
    EXPECT_EQ(takeBoxes(), std::string("JIX Editor\tCannot delete cue ") + c.sCue + " as it is referred to by cue " +
                               c.sBy + "\n");
    EXPECT_EQ(guiGetGadgetText(gWMC.lblPreview), "Current Cue List");
    EXPECT_TRUE(getEnabled(gWMC.cboFirstCue)) << "the window is as it was";
  }
  click(gWMC.btnOK);
  EXPECT_EQ(takeBoxes(),
            "Action Required\tPlease click 'View Changes' before 'OK', or click 'Cancel' to discard any changes\n")
      << "nothing is ready to apply";
  click(gWMC.btnCancel);
  EXPECT_EQ(snapshot(), aBefore);
}

TEST_F(EditorCueRangeRefs, ARangeReferredToOnlyFromWithinIsDeletedAndTheProductionSaves) {
  struct tyCase {
    const char* sWhat;
    int f, l;
    std::vector<std::string> aLeft;
  };
  const std::vector<tyCase> cases = {
      {"a cue that refers to another but is referred to by none", 7, 7, {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}},
      {"every reference to the range from within it", 2, 6, {"Q1", "Q7"}},
  };
  open();
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    view(DEL, c.f, c.l, 0);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(previewLabels(), c.aLeft);
    EXPECT_EQ(guiGetGadgetText(gWMC.lblPreview), "Changed Cue List");
    click(gWMC.btnReset);
  }
  view(DEL, 2, 6, 0);
  click(gWMC.btnOK);
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q7"})) << takeBoxes();
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  EXPECT_EQ(takeBoxes(), "") << "the opening";
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q7"})) << "as saved";
  const tySub& s = aSub[aCue[2].nFirstSubIndex];
  EXPECT_EQ(s.sSFRCue[0], "Q1");
  EXPECT_EQ(s.nSFRCuePtr[0], 1) << "Q7 still stops Q1";
}

// A production file in which Q6 starts after a Q9 and Q2 goes to a Q9 that
// no cue is (as a file written when such a range could still be deleted may
// hold them) opens whole, the references as written; the consistency check
// names the auto-start on opening and refuses any save until Q6 is given a
// cue that is there. The go-to is saved as it is.
TEST_F(EditorCueRangeRefs, AProductionNamingAGoneCueOpensWholeAndSavesOnceTheReferenceIsChosenAgain) {
  const std::string sFile = gsCueFile;
  std::string sText = jixtest::readFile(sFile);
  for (const char* sTag : {"AutoActivateCue", "GoToCue"}) {
    const std::string sFrom = std::string("<") + sTag + ">Q5<";
    const size_t p = sText.find(sFrom);
    ASSERT_NE(p, std::string::npos) << sTag;
    sText.replace(p, sFrom.size(), std::string("<") + sTag + ">Q9<");
  }
  jixtest::writeFile(sFile, sText);
  openInEditor(sFile);
  const std::string sCheck = "JIX Sanity Check\tsAutoActCue not found for Cue Q6\n\\sAutoActCue=Q9\n";
  EXPECT_EQ(takeBoxes(), sCheck);
  ASSERT_EQ(gsCueFile, sFile);
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7"}));
  const int q6 = getCuePtr("Q6");
  EXPECT_EQ(aCue[q6].sAutoActCue, "Q9");
  EXPECT_EQ(aSub[aSub[aCue[2].nFirstSubIndex].nNextSubIndex].sGoToCue, "Q9");

  // Any change is refused its save,
  clickNode(aCue[1].nNodeKey);
  typeInto(gWEC.txtDescr, "Opening");
  clickNode(grProd.nNodeKey);
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), sCheck + "JIX 11\tFile Show.jix11 not saved due to the 'sanity check' failure. Please "
                                  "close (without saving) and restart JIX to reinstate your cues as at the last "
                                  "save state.\n")
      << "the save is refused";
  EXPECT_EQ(jixtest::readFile(sFile), sText);
  // until Q6 starts after a cue that is there.
  clickNode(aCue[q6].nNodeKey);
  pick(gWEC.cboAutoActivateCue, buildCueForCBO(getCuePtr("Q5")));
  clickNode(grProd.nNodeKey);
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "");
  const std::string sSaved = jixtest::readFile(sFile);
  EXPECT_NE(sSaved.find("<AutoActivateCue>Q5<"), std::string::npos) << "saved";
  EXPECT_NE(sSaved.find("<GoToCue>Q9<"), std::string::npos) << "the go-to kept as written";
}

// A control send that plays a MIDI file holds the file as its item: a copy
// of its cue has an item of its own, and the message names that item.
// Q1 to Q3, Q2 a hotkey cue on A with MIDI cue number 2; each plays a tone.
class EditorCueRangeKeys : public EditorCueRange {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    cueOf("Q1", 3000);
    const int q2 = showtest::addHotkeyToneCue(*this, "Q2", "A", JIX_ACT_HK_TRIGGER, 0, 0.25f, 3000);
    aCue[q2].sDescr = "Bell";
    aCue[q2].sMidiCue = "2";
    cueOf("Q3", 3000, 20000);
    openEditorOnCue(1);
  }
};

// A copy of a hotkey cue or of a cue with a MIDI cue number is a manual cue
// without them, as a pasted copy is: the key and the number go on firing
// the cue they were given to, wherever the copies stand.
TEST_F(EditorCueRangeKeys, CopiesLeaveTheKeyAndTheMidiCueNumberToTheirSource) {
  struct tyCase {
    const char* sWhat;
    int t;
    const char* sLabel;
  };
  const std::vector<tyCase> cases = {
      {"copy after the source", 3, "Q4"},
      {"copy before the source", kTop, "Q0"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    open();
    view(COPY, 2, 2, c.t, c.sLabel);
    click(gWMC.btnOK);
    ASSERT_EQ(gnLastCue, 4) << takeBoxes();
    const int q2 = getCuePtr("Q2"), nCopy = getCuePtr(c.sLabel);
    ASSERT_GT(nCopy, 0);
    EXPECT_EQ(aCue[nCopy].nActivationMethod, JIX_ACT_MAN);
    EXPECT_EQ(aCue[nCopy].sHotkey, "");
    EXPECT_EQ(aCue[nCopy].sMidiCue, "");
    EXPECT_EQ(aCue[q2].sHotkey, "A") << "the source keeps its key";
    EXPECT_EQ(aCue[q2].sMidiCue, "2");
    EXPECT_EQ(getCuePtrForMidiCue("2", true), q2) << "the MIDI cue number names the source";
    const int nKey = getHotkeyPtrForHotkey("A");
    ASSERT_GE(nKey, 0);
    EXPECT_EQ(gaCurrHotkey[static_cast<size_t>(nKey)].nCuePtr, q2) << "the key fires the source";
    undo();
    EXPECT_EQ(gnLastCue, 3);
    EXPECT_EQ(gaCurrHotkey[static_cast<size_t>(nKey)].nCuePtr, getCuePtr("Q2"));
    takeBoxes();
  }
  // In the show, the key plays the source and leaves the copy as it is.
  open();
  view(COPY, 2, 2, 3, "Q4");
  click(gWMC.btnOK);
  closeEditor();
  settleAfter(200);
  showtest::pressHotkey(*this, getHotkeyPtrForHotkey("A"));
  EXPECT_TRUE(reaches(getCuePtr("Q2"), JIX_CUE_STATE_PLAYING, 500));
  EXPECT_NE(aCue[getCuePtr("Q4")].nCueState, JIX_CUE_STATE_PLAYING);
}

class EditorCueRangeMidiFile : public EditorShow {};

TEST_F(EditorCueRangeMidiFile, ACopiedControlSendKeepsItsMidiFile) {
  cueOf("Q1", 100);
  addCue("Q2");
  openEditorOnCue(1);
  // The message and its file, as the control-send panel leaves them.
  const int q2 = getCuePtr("Q2");
  const int m = addSub(q2, "M");
  const std::string sMidi = folder_ + "Two.mid";
  const int nSource = addItem(m, {sMidi});
  aSub[m].aCtrlSend[0].nMSMsgType = 10;
  aSub[m].aCtrlSend[0].nMidiFileAudPtr = nSource;
  aSub[m].bExists = aAud[nSource].bExists = true;
  aSub[m].nSubId = ++gnNextSubId;
  aSub[m].nNodeKey = newNodeKey();
  aAud[nSource].nAudId = ++gnNextAudId;
  setCuePtrs(0);
  ASSERT_TRUE(aSub[m].bSubTypeHasAuds);

  ASSERT_NO_FATAL_FAILURE(copyCueRange(q2, q2, q2, "Q3"));
  ASSERT_EQ(gnLastCue, 3);
  for (const char* sLabel : {"Q2", "Q3"}) {
    SCOPED_TRACE(sLabel);
    const int s = aCue[getCuePtr(sLabel)].nFirstSubIndex;
    ASSERT_GT(s, 0);
    const int a = aSub[s].aCtrlSend[0].nMidiFileAudPtr;
    ASSERT_GT(a, 0);
    EXPECT_EQ(aSub[s].nFirstAudIndex, a);
    EXPECT_EQ(aAud[a].nSubIndex, s);
    EXPECT_EQ(aAud[a].sFileName, sMidi);
  }
  EXPECT_NE(aCue[getCuePtr("Q2")].nFirstSubIndex, aCue[getCuePtr("Q3")].nFirstSubIndex);
  undo();
  ASSERT_EQ(gnLastCue, 2);
  const int s = aCue[getCuePtr("Q2")].nFirstSubIndex;
  ASSERT_GT(s, 0);
  EXPECT_EQ(aSub[s].aCtrlSend[0].nMidiFileAudPtr, nSource);
  EXPECT_EQ(aSub[s].nFirstAudIndex, nSource);
  EXPECT_TRUE(aAud[nSource].bExists);
}

// Two control sends of one sub-cue, each with its own MIDI file, whose items
// lie apart in the item list (each added after another cue's item): rebuilt
// in a new order, each message still plays its own file.
TEST_F(EditorCueRangeMidiFile, MovedControlSendsEachKeepTheirOwnMidiFile) {
  cueOf("Q1", 100);
  aCue[addCue("Q2")].sDescr = "Two files";
  cueOf("Q3", 100);
  openEditorOnCue(1);
  const int q2 = getCuePtr("Q2"), q3 = getCuePtr("Q3");
  const int m = addSub(q2, "M");
  const int nFirst = addItem(m, {folder_ + "One.mid"});
  addAudioSub(q3, {indexTone("Q3b.wav", showtest::framesOf(50))});
  const int nSecond = addItem(m, {folder_ + "Two.mid"});
  addAudioSub(q3, {indexTone("Q3c.wav", showtest::framesOf(50))});
  ASSERT_LT(nFirst, nSecond);
  ASSERT_LT(nSecond, gnLastAud);
  int n = 0;
  for (int a : {nFirst, nSecond}) {
    aSub[m].aCtrlSend[static_cast<size_t>(n)].nMSMsgType = 10;
    aSub[m].aCtrlSend[static_cast<size_t>(n++)].nMidiFileAudPtr = a;
    aAud[a].bExists = true;
    aAud[a].nAudId = ++gnNextAudId;
  }
  aSub[m].bExists = true;
  aSub[m].nSubId = ++gnNextSubId;
  aSub[m].nNodeKey = newNodeKey();
  setCuePtrs(0);
  ASSERT_TRUE(aSub[m].bSubTypeHasAuds);

  ASSERT_NO_FATAL_FAILURE(copyCueRange(q2, q2, q3, "", JIX_WMC_MOVE));
  ASSERT_EQ(gnLastCue, 3);
  ASSERT_EQ(getCuePtr("Q2"), 3);
  const int s = aCue[3].nFirstSubIndex;
  ASSERT_GT(s, 0);
  expectEachMessagePlaysItsOwnFile(s, {"One.mid", "Two.mid"});
}

namespace fs = std::filesystem;

// The production opened with its media folder moved, the locator offered;
// before the files are located the cues are moved in the editor, which
// rebuilds the item list. Each item then takes its own file's new place.
class EditorCueRangeLocator : public EditorShow {
protected:
  void SetUp() override {
    EditorShow::SetUp();
    fnMedia_ = gfnMediaFileDialog;
    fs::create_directories(folder_ + "media");
    sA_ = indexTone("media/a.wav", showtest::framesOf(100));
    const std::string sB = indexTone("media/b.wav", showtest::framesOf(100), 500000);
    for (const auto& [sLabel, sFile] : {std::pair{"Q1", sA_}, std::pair{"Q2", sA_}, std::pair{"Q3", sB}}) {
      const int q = addCue(sLabel);
      aCue[q].sDescr = sLabel;
      addAudioSub(q, {sFile});
    }
    fs::rename(folder_ + "media", folder_ + "moved");
  }
  void TearDown() override {
    gfnMediaFileDialog = fnMedia_;
    WFL_closeIfOpen();
    EditorShow::TearDown();
  }
  // Locate on a.wav's row, answered with the file in the folder it moved to.
  void locateA() {
    int nRow = -1;
    for (int r = 0; r < guiCountGadgetItems(gWFL.tvwFileList); ++r)
      if (guiGetGadgetItemText(gWFL.tvwFileList, r) == sA_) nRow = r;
    ASSERT_GE(nRow, 0) << "a.wav is not listed";
    guiSetGadgetState(gWFL.tvwFileList, nRow);
    guiQueueRequesterAnswer(folder_ + "moved/a.wav");
    guiInjectClick(gWFL.btnLocate, 5, 5);
    settle();
    takeBoxes();
  }
  std::string fileOf(const std::string& sLabel) const {
    const int j = aCue[getCuePtr(sLabel)].nFirstSubIndex;
    return j > 0 && aSub[j].nFirstAudIndex > 0 ? aAud[aSub[j].nFirstAudIndex].sFileName : "(no item)";
  }
  decltype(gfnMediaFileDialog) fnMedia_;
  std::string sA_;
};

TEST_F(EditorCueRangeLocator, FilesLocatedAfterAMoveGoToTheItemsThatHoldThem) {
  openEditorOnCue(1);
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered";
  ASSERT_NO_FATAL_FAILURE(copyCueRange(3, 3, 0, "", JIX_WMC_MOVE));
  ASSERT_EQ(getCuePtr("Q3"), 1) << "the move was not made";
  ASSERT_NO_FATAL_FAILURE(locateA());
  EXPECT_FALSE(guiIsWindow(WFL)) << "b.wav lies beside a.wav: nothing is missing";
  for (const auto& [sLabel, sFile] : {std::pair{"Q1", "moved/a.wav"}, std::pair{"Q2", "moved/a.wav"}, std::pair{"Q3", "moved/b.wav"}})
    EXPECT_EQ(fileOf(sLabel), folder_ + sFile) << sLabel;
}

// The control thread's pass reads what the editor's panel, shown again for
// the file found, rebuilds (a playlist's rows, which a list that plays looks
// its next file up in): the panel is rebuilt under the cue list.
TEST_F(EditorCueRangeLocator, ThePanelShownAgainForAFileFoundIsRebuiltUnderTheCueList) {
  openEditorOnCue(1);
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered";
  tyEditorPanel* p = editorPanelForCode("QF");
  ASSERT_TRUE(p && p->procs.displaySub);
  const auto fnDisplay = p->procs.displaySub;
  static std::vector<bool> aLocked;
  static void (*fnWrapped)(int, int, int) = nullptr;
  aLocked.clear();
  fnWrapped = fnDisplay;
  p->procs.displaySub = [](int j, int n1, int n2) {
    aLocked.push_back(cueListLockedByMe());
    fnWrapped(j, n1, n2);
  };
  locateA();
  p->procs.displaySub = fnDisplay;
  EXPECT_EQ(fileOf("Q1"), folder_ + "moved/a.wav");
  EXPECT_EQ(aLocked, std::vector<bool>{true}) << "shown again once, under the cue list";
}

// Files found whose cues lie beyond the pre-open limit show their lengths in
// the cue list at once, as the production opened again shows them, not only
// the cues the pre-open reaches.
TEST_F(EditorCueRangeLocator, EveryCueOfAFileFoundShowsItsLengthBeyondThePreOpenLimit) {
  struct tyOnePreOpen {
    int nWas = grGeneralOptions.nMaxPreOpenFiles;
    tyOnePreOpen() { grGeneralOptions.nMaxPreOpenFiles = 1; }
    ~tyOnePreOpen() { grGeneralOptions.nMaxPreOpenFiles = nWas; }
  } limit;
  openEditorOnCue(1);
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered";
  const auto lengths = [this] {
    std::vector<std::string> a;
    for (const char* sLabel : {"Q1", "Q2", "Q3"}) a.push_back(cueListCell(getCuePtr(sLabel), JIX_GRDCUES_COL_DU));
    return a;
  };
  ASSERT_EQ(lengths(), (std::vector<std::string>{"", "", ""})) << "missing files have no length";
  ASSERT_NO_FATAL_FAILURE(locateA());
  ASSERT_FALSE(guiIsWindow(WFL)) << "b.wav lies beside a.wav: nothing is missing";
  settleAfter(300);
  const std::string sLength = timeToStringBWZ(100, 100);
  EXPECT_EQ(lengths(), (std::vector<std::string>{sLength, sLength, sLength}));
}

// The undo of a change made before the files were located puts the cues
// back as they were, but with their files where they were found: the
// missing paths do not come back with it.
TEST_F(EditorCueRangeLocator, AnUndoAfterLocatingKeepsTheFilesFound) {
  openEditorOnCue(1);
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered";
  ASSERT_NO_FATAL_FAILURE(copyCueRange(3, 3, 0, "", JIX_WMC_MOVE));
  ASSERT_EQ(getCuePtr("Q3"), 1) << "the move was not made";
  ASSERT_NO_FATAL_FAILURE(locateA());
  ASSERT_EQ(fileOf("Q1"), folder_ + "moved/a.wav");
  undo();
  settleAfter(200);
  takeBoxes();
  ASSERT_EQ(getCuePtr("Q1"), 1) << "the move was not undone";
  for (const auto& [sLabel, sFile] : {std::pair{"Q1", "moved/a.wav"}, std::pair{"Q2", "moved/a.wav"}, std::pair{"Q3", "moved/b.wav"}})
    EXPECT_EQ(fileOf(sLabel), folder_ + sFile) << sLabel;
}

// An item given another file in the editor while the locator is open keeps
// it: the located file goes only to the items still missing it.
TEST_F(EditorCueRangeLocator, AFileChosenInTheEditorMeanwhileIsKept) {
  openEditorOnCue(2);
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered";
  const std::string sOther = indexTone("other.wav", showtest::framesOf(100), 900000);
  gfnMediaFileDialog = [&](const std::string&, const std::string&, const std::string&, bool) { return sOther; };
  guiInjectClick(gWQF.cmdBrowse, 4, 4);
  settleAfter(100);
  takeBoxes();
  ASSERT_EQ(fileOf("Q2"), sOther) << "the editor did not take the file";
  ASSERT_NO_FATAL_FAILURE(locateA());
  EXPECT_EQ(fileOf("Q1"), folder_ + "moved/a.wav");
  EXPECT_EQ(fileOf("Q2"), sOther) << "the file chosen in the editor was replaced";
  EXPECT_EQ(fileOf("Q3"), folder_ + "moved/b.wav");
}

// A cue deleted with its range gives back its file's stream, as a cue
// deleted on its own does: left open, no record would hold it and nothing
// would ever free it. The undo brings the cue back, and it plays again.
TEST_F(EditorCueRange, ACueDeletedWithItsRangeGivesBackItsStream) {
  const int q3 = getCuePtr("Q3");
  const int k3 = aSub[aCue[q3].nFirstSubIndex].nFirstAudIndex;
  const DWORD h = static_cast<DWORD>(aAud[k3].nSourceChannel);
  ASSERT_NE(h, 0u) << "the file is open";
  open();
  view(DEL, 3, 3, 0);
  click(gWMC.btnOK);
  ASSERT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "Q4", "Q5", "Q6"}));
  settleAfter(200);
  BASS_CHANNELINFO ci{};
  EXPECT_FALSE(BASS_ChannelGetInfo(h, &ci)) << "the deleted cue's stream is freed";

  undo();
  ASSERT_EQ(getCuePtr("Q3"), q3);
  closeEditor();
  settleAfter(200);
  GoToCue(q3, 1, 0);
  settleAfter(200);
  go();
  EXPECT_TRUE(reaches(q3, JIX_CUE_STATE_PLAYING, 500)) << "the cue brought back opens and plays";
}

namespace {

// A file located under another name is the one the cue list and the
// editor show for the cues that use it: the editor's panel, filled with
// the missing path when the editor opened, showed it after the Locate.
TEST_F(EditorCueRangeLocator, AFileLocatedUnderAnotherNameIsShownWhereTheOldOneWas) {
  openEditorOnCue(1);
  ASSERT_TRUE(guiIsWindow(WFL)) << "the locator was not offered";
  fs::create_directories(folder_ + "renamed");
  fs::copy_file(folder_ + "moved/a.wav", folder_ + "renamed/x.wav");
  fs::copy_file(folder_ + "moved/b.wav", folder_ + "renamed/b.wav");
  int nRow = -1;
  for (int r = 0; r < guiCountGadgetItems(gWFL.tvwFileList); ++r)
    if (guiGetGadgetItemText(gWFL.tvwFileList, r) == sA_) nRow = r;
  ASSERT_GE(nRow, 0);
  guiSetGadgetState(gWFL.tvwFileList, nRow);
  guiQueueRequesterAnswer(folder_ + "renamed/x.wav");
  guiInjectClick(gWFL.btnLocate, 5, 5);
  settleAfter(200);
  takeBoxes();
  EXPECT_FALSE(guiIsWindow(WFL));
  EXPECT_EQ(fileOf("Q1"), folder_ + "renamed/x.wav");
  for (const char* s : {"Q1", "Q2"}) EXPECT_EQ(cueListCell(getCuePtr(s), JIX_GRDCUES_COL_FN), "x.wav") << s;
  EXPECT_EQ(cueListCell(getCuePtr("Q3"), JIX_GRDCUES_COL_FN), "b.wav");
  ASSERT_EQ(nEditCuePtr, getCuePtr("Q1"));
  const std::string sShown = guiGetGadgetText(gWQF.txtFileName);
  EXPECT_NE(sShown.find("x.wav"), std::string::npos) << "the editor shows " << sShown;
  EXPECT_EQ(sShown.find("a.wav"), std::string::npos) << "the editor shows " << sShown;
}

}  // namespace

namespace {

// A stop of the cues before one notes the first cue it stopped; a stop of
// everything the operator asks for goes back there. Applying a change of the
// list stops what plays but leaves the Go where the show stood: Q1 has been
// played, so the next Go is still Q2, not Q1 again.
TEST_F(EditorCueRange, ApplyingAMoveLeavesTheGoWhereTheShowStood) {
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 500));
  run(100);
  ASSERT_EQ(labelAt(gnCueToGo), "Q2");
  gnFirstStoppedCuePtr = 1;  // as an earlier stop of the cues before Q2 noted it
  open();
  view(MOVE, 3, 3, 4);
  click(gWMC.btnOK);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Q1", "Q2", "Q4", "Q3", "Q5", "Q6"}));
  run(200);
  EXPECT_EQ(labelAt(gnCueToGo), "Q2") << "the Go went back to a cue already played";
  gnFirstStoppedCuePtr = -1;
}

}  // namespace

// The whole list deleted and brought back by one undo; the whole list
// copied after its last cue (the window's rows at their largest), then a
// range moved after the new last cue.
TEST_F(EditorCueRange, TheWholeListDeletedComesBackByOneUndoAndCopiedWholeDoublesIt) {
  aCue[getCuePtr("Q6")].nAutoActPosn = 2;  // a complete auto-start, for the editor's checks at each opening
  const std::vector<std::string> aBefore = snapshot();
  open();
  view(DEL, 1, 6, 0);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(previewLabels(), std::vector<std::string>{});
  click(gWMC.btnOK);
  EXPECT_FALSE(guiIsWindow(WMC));
  EXPECT_EQ(gnLastCue, 0);
  undo();
  EXPECT_EQ(snapshot(), aBefore);

  open();
  view(COPY, 1, 6, 6, "A", "");
  EXPECT_EQ(takeBoxes(), "");
  const std::vector<std::string> aDoubled = {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "A", "B", "C", "D", "E", "F"};
  EXPECT_EQ(previewLabels(), aDoubled);
  click(gWMC.btnOK);
  EXPECT_EQ(labels(), aDoubled);

  open();
  view(MOVE, 1, 3, 12);
  EXPECT_EQ(takeBoxes(), "");
  const std::vector<std::string> aMoved = {"Q4", "Q5", "Q6", "A", "B", "C", "D", "E", "F", "Q1", "Q2", "Q3"};
  EXPECT_EQ(previewLabels(), aMoved);
  click(gWMC.btnOK);
  EXPECT_EQ(labels(), aMoved);
  undo();
  undo();
  EXPECT_EQ(snapshot(), aBefore);
}

// With labels in upper case, the label typed for the copies is raised as
// it is typed, so that it is checked against the labels in use as it will
// be stored.
TEST_F(EditorCueRange, WithUpperCaseLabelsTheTypedLabelIsRaisedAndCheckedSo) {
  grProd.bLabelsUCase = true;
  open();
  view(COPY, 1, 2, kTop, "q1", "");
  EXPECT_EQ(guiGetGadgetText(gWMC.txtCueLabel), "Q1");
  EXPECT_EQ(takeBoxes(), "Action Required\tQ1 is already in use\n");
  view(COPY, 1, 2, kTop, "x9", "");
  EXPECT_EQ(takeBoxes(), "");
  const std::vector<std::string> a = previewLabels();
  ASSERT_GE(a.size(), 2u);
  EXPECT_EQ(a[0], "X9");
  EXPECT_EQ(a[1], "X10");
}
