// The cue properties panel on a running production: what the operator types
// or picks is stored in the cue shown, a label or MIDI/DMX cue number that
// another cue holds is refused with its message, a disable that another cue
// depends on is refused, and the panel's marks follow the cue.
#include <QLineEdit>

#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "editor/fmEditCue.h"
#include "mainwin/ToolBar.h"
#include "platform/gui/internal/GuiInternal.h"

using namespace editortest;

namespace {

class EditorCueFields : public EditorShow {};

TEST_F(EditorCueFields, ALabelOrMidiCueAnotherCueHoldsIsRefusedAndTheTypedTextStays) {
  grProd.bLabelsUCase = false;
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  aCue[q1].sMidiCue = "5";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  // Another case of Q1's label.
  typeInto(gWEC.txtCue, "q1");
  EXPECT_EQ(takeBoxes(), "Validation Error\tA cue identified as q1 already exists\n");
  EXPECT_EQ(aCue[q2].sCue, "q1");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtCue), "q1");
  EXPECT_EQ(aCue[q1].sCue, "Q1");
  typeInto(gWEC.txtCue, "Q2");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].sCue, "Q2");
  typeInto(gWEC.txtMidiCue, "5");
  EXPECT_EQ(takeBoxes(), "Validation Error\tMIDI/DMX Cue 5 is already assigned to cue Q1\n");
  typeInto(gWEC.txtMidiCue, "6");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].sMidiCue, "6");
  // A cleared label is the cue validation's to report, not the panel's.
  clearField(gWEC.txtCue);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].sCue, "");
}

// The production's MIDI/DMX cue option is held on only while a cue holds a
// number: cleared or undone, the last one frees it at once, as it is when
// the production is opened again.
TEST_F(EditorCueFields, TheMidiCueOptionIsFreedWhenTheLastCueNumberGoes) {
  grProd.bEnableMidiCue = true;
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const auto optionFree = [&] {
    clickNode(grProd.nNodeKey);
    const int n = getEnabled(gWEP.chkEnableMidiCue);
    clickNode(aCue[q1].nNodeKey);
    return n;
  };
  ASSERT_EQ(optionFree(), 1);
  typeInto(gWEC.txtMidiCue, "6");
  ASSERT_EQ(aCue[q1].sMidiCue, "6");
  EXPECT_EQ(optionFree(), 0) << "a cue holds a number";
  clearField(gWEC.txtMidiCue);
  ASSERT_EQ(aCue[q1].sMidiCue, "");
  EXPECT_EQ(optionFree(), 1) << "the number cleared";
  typeInto(gWEC.txtMidiCue, "7");
  EXPECT_EQ(optionFree(), 0) << "a number typed again";
  undo();
  ASSERT_EQ(aCue[q1].sMidiCue, "");
  EXPECT_EQ(optionFree(), 1) << "the typing undone";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCueFields, TextsAreStoredTrimmedAndAClearedDescriptionFollowsTheSubCue) {
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  clearField(gWEC.txtDescr);
  EXPECT_EQ(aCue[q1].sDescr, "");
  EXPECT_TRUE(aCue[q1].bDefaultDescr);
  typeInto(gWEC.txtDescr, "Hello");
  EXPECT_EQ(aCue[q1].sDescr, "Hello");
  EXPECT_FALSE(aCue[q1].bDefaultDescr);
  typeInto(gWEC.txtPageNo, "  7 ");
  typeInto(gWEC.txtWhenReqd, " bell ");
  EXPECT_EQ(aCue[q1].sPageNo, "7");
  EXPECT_EQ(aCue[q1].sWhenReqd, "bell");
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCueFields, HideAndStandbyChoicesStoreTheirCodesAndTheMarkNamesTheHideOption) {
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  struct tyHide {
    const char* sEntry;
    int nOpt;
    bool bMarked;
    const char* sMark;
  };
  const tyHide aHides[] = {{"Hide Cue", 2, true, "! Hidden !"},
                           {"Hide Cue Panel", 1, true, "! Hide Cue Panel !"},
                           {"Display Cue", 0, false, nullptr}};
  for (const tyHide& h : aHides) {
    pick(gWEC.cboHideCueOpt, h.sEntry);
    EXPECT_EQ(aCue[q1].nHideCueOpt, h.nOpt) << h.sEntry;
    EXPECT_EQ(!guiGadgetHidden(gWEC.lblHidden), h.bMarked) << h.sEntry;
    if (h.sMark) {
      EXPECT_EQ(guiGetGadgetText(gWEC.lblHidden), h.sMark) << h.sEntry;
    }
  }
  const std::pair<const char*, int> aStandbys[] = {
      {"Set to 'Standby' when cue ends", 1}, {"Cancel 'Standby' cue when this cue starts", 2}, {"", 0}};
  for (const auto& [sEntry, nCode] : aStandbys) {
    pick(gWEC.cboStandby, sEntry);
    EXPECT_EQ(aCue[q1].nStandby, nCode) << sEntry;
  }
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCueFields, ADisableAnotherCueDependsOnIsRefusedAndNothingIsRecorded) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = followerOf("Q2", "Q1", 0);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const int nGroups = grUndo.nUndoGroupPtr;
  clickAndSettle(gWEC.chkEnabled, 40);
  EXPECT_EQ(takeBoxes(), "JIX Editor\tCannot disable cue Q1 as it is referred to by cue Q2 which is enabled\n");
  EXPECT_TRUE(aCue[q1].bEnabled);
  EXPECT_EQ(getOwnState(gWEC.chkEnabled), 1);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  // The follower itself may go and come back.
  select("Q2");
  clickAndSettle(gWEC.chkEnabled, 40);
  EXPECT_FALSE(aCue[q2].bEnabled);
  EXPECT_FALSE(guiGadgetHidden(gWEC.lblDisabled));
  clickAndSettle(gWEC.chkEnabled, 40);
  EXPECT_TRUE(aCue[q2].bEnabled);
  EXPECT_TRUE(guiGadgetHidden(gWEC.lblDisabled));
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCueFields, WarnBeforeEndShowsOnlyWhereTheProductionWarns) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  // A time in ms, none (-2), and the count down and up (-3, -4).
  const std::pair<int, bool> aWarnings[] = {{0, false}, {-1, false}, {-2, false}, {-3, true}, {-4, true}, {3000, true}};
  for (const auto& [nWarning, bShown] : aWarnings) {
    grProd.nVisualWarning = nWarning;
    select("Q1");
    select("Q2");
    EXPECT_EQ(!guiGadgetHidden(gWEC.chkWarningBeforeEnd), bShown) << nWarning;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// While an exclusive cue plays, the main window's Go is held back; the
// Exclusive box cleared and ticked again, each through Undo and Redo, lets
// Go follow the cue as the box now stands.
TEST_F(EditorCueFields, GoFollowsTheExclusiveBoxThroughUndoAndRedo) {
  const int q1 = cueOf("Q1", 5000);
  cueOf("Q2", 300, 100000);
  aCue[q1].bExclusive = true;
  openShow();
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 2000));
  run(50);
  ASSERT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO)) << "held back by the exclusive cue";
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q1].nNodeKey);
  takeBoxes();
  const auto goAfter = [&](const char* sStep, bool bExclusive) {
    settleAfter(60);
    EXPECT_EQ(aCue[q1].bExclusive, bExclusive) << sStep;
    EXPECT_EQ(getToolBarBtnEnabled(JIX_TBMB_GO), !bExclusive) << sStep;
  };
  clickAndSettle(gWEC.chkExclusive, 40);
  goAfter("cleared", false);
  undo();
  goAfter("clearing undone", true);
  redo();
  goAfter("clearing redone", false);
  // Another field typed first: the tick is an undo step of its own.
  typeInto(gWEC.txtPageNo, "4");
  clickAndSettle(gWEC.chkExclusive, 40);
  goAfter("ticked", true);
  undo();
  goAfter("tick undone", false);
  redo();
  goAfter("tick redone", true);
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

class EditorCuePanelTexts : public EditorShow {
 protected:
  static int panelOf(int q) {
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (gaDispPanel[n].nCuePtr == q) return n;
    return -1;
  }
};

// What the operator sets for a cue in the editor shows on the cue's display
// panel at once: an auto-start its activation text in place of "Ready",
// a "when required" text after the description.
TEST_F(EditorCuePanelTexts, AnActivationOrWhenRequiredTextSetInTheEditorShowsOnThePanel) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  const int n = panelOf(q2);
  ASSERT_GE(n, 0);
  const tyPnlVars& p = gaPnlVars[n];
  ASSERT_EQ(guiGetGadgetText(p.lblRunningInd), "Ready");
  ASSERT_EQ(guiGetGadgetText(p.lblDescriptionA), " Q2 tone");

  const int nItem = indexForComboBoxData(gWEC.cboActivationMethod, JIX_ACT_AUTO, -1);
  ASSERT_GE(nItem, 0);
  guiSetGadgetState(gWEC.cboActivationMethod, nItem);
  settleAfter(600);  // longer than a reassignment of the panels waits
  ASSERT_EQ(aCue[q2].nActivationMethod, JIX_ACT_AUTO);
  EXPECT_EQ(guiGetGadgetText(p.lblRunningInd), "0.00 ae Prev") << "at the end of the cue before, no delay";

  typeInto(gWEC.txtWhenReqd, "bell");
  settleAfter(600);
  EXPECT_EQ(guiGetGadgetText(p.lblDescriptionA), " Q2 tone  (bell)");
}

}  // namespace

namespace {

class EditorCueToGoTexts : public EditorShow {
 protected:
  static std::string goInfo() { return guiGetGadgetText(gWMN.lblGoInfo); }
  static std::string goCaption() { return getToolBarBtnCaption(JIX_TBMB_GO); }
};

// The main window's Go area names the cue that the next Go plays: while the
// editor stays open, what the operator types for that cue shows there at
// once, not only once the editor is closed, and each undo puts back its own.
TEST_F(EditorCueToGoTexts, TheGoAreaFollowsTheTextsOfTheCueToGoAsTheyAreTypedAndUndone) {
  grProd.bLabelsUCase = false;
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_EQ(gnCueToGo, q1);
  ASSERT_EQ(goInfo(), "Q1 - Q1 tone ");
  const struct {
    int nField;
    const char* sTyped;
    const char* sInfo;
  } kEdits[] = {{gWEC.txtDescr, "Thunder", "Q1 - Thunder "},
                {gWEC.txtPageNo, "12", "Q1 - 12  Thunder "},
                {gWEC.txtWhenReqd, "bell", "Q1 (bell) 12  Thunder "},
                {gWEC.txtCue, "Q9", "Q9 (bell) 12  Thunder "}};
  for (const auto& e : kEdits) {
    typeInto(e.nField, e.sTyped);
    settleAfter(100);
    EXPECT_EQ(goInfo(), e.sInfo) << e.sTyped;
  }
  EXPECT_EQ(goCaption().substr(0, 8), "Q9 - Go!") << goCaption();
  // Each edit undone, newest first: the Go area shows the texts before it.
  for (const char* sBefore : {"Q1 (bell) 12  Thunder ", "Q1 - 12  Thunder ", "Q1 - Thunder ", "Q1 - Q1 tone "}) {
    undo();
    settleAfter(100);
    EXPECT_EQ(goInfo(), sBefore);
  }
  EXPECT_EQ(goCaption().substr(0, 8), "Q1 - Go!") << goCaption();
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A MIDI/DMX cue number is a cue number sent and matched as written, its
// parts between points: in a language that writes fractions with a comma it
// still shows its point, as the cue list and the messages that fire it do,
// and a number typed with a point keeps it.
TEST_F(EditorCueFields, TheMidiCueShowsItsPointInALanguageWithADecimalComma) {
  struct tyPointAgain {
    ~tyPointAgain() { gsDecimalMarker = "."; }
  } point;
  gsDecimalMarker = ",";
  grProd.bEnableMidiCue = true;
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  aCue[q1].sMidiCue = "1.5";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const auto shown = [] {
    const auto* e = qobject_cast<QLineEdit*>(guiint::gadgetWidget(gWEC.txtMidiCue));
    return e ? e->text().toStdString() : std::string("(no field)");
  };
  EXPECT_EQ(shown(), "1.5");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  typeInto(gWEC.txtMidiCue, "2.5");
  EXPECT_EQ(aCue[q2].sMidiCue, "2.5");
  EXPECT_EQ(shown(), "2.5");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  EXPECT_EQ(shown(), "2.5") << "shown again";
  EXPECT_EQ(takeBoxes(), "");
}
