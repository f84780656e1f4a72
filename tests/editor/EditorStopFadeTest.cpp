// The stop/fade/release sub-cue's panel on a running production: its rows'
// selectors and cues listed by their run-time identifiers (a picture, with
// the values behind it), the fields each action uses enabled and the others
// cleared, all under undo, refused times giving their box, and a target
// chosen in the combos stopping the right cue in the show, heard in the output.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EditorShow.h"
#include "editor/fmEditQS.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditTree.h"
#include "common/TimeText.h"
#include "mainwin/CueGrid.h"
#include "mainwin/Shortcuts.h"
#include "model/UndoRedo.h"
#include "playback/HotkeyTable.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr float kTone = 0.5f;

class EditorStopFade : public EditorShow {
 protected:
  // Run-time identifiers start where the program's start-up puts them.
  void SetUp() override {
    EditorShow::SetUp();
    nCueIds_ = gnNextCueId;
    nSubIds_ = gnNextSubId;
    gnNextCueId = std::max(gnNextCueId, 200000);
    gnNextSubId = std::max(gnNextSubId, 300000);
  }
  void TearDown() override {
    EditorShow::TearDown();
    gnNextCueId = nCueIds_;
    gnNextSubId = nSubIds_;
  }
  // Q1 plays on Front, Q2 (two sub-cues) on Rear, Q3 holds the new
  // stop/fade/release sub-cue, shown in the editor.
  void openOnNewSub() {
    addOutput("Rear", "3-4");
    grProd.nDefSFRTimeOverride = 1500;
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "Front tone";
    addAudioSub(q1_, {constTone("front.wav", showtest::framesOf(8000), kTone)});
    q2_ = addCue("Q2");
    aCue[q2_].sDescr = "Rear tones";
    showtest::tyItemSpec rear{constTone("rear.wav", showtest::framesOf(8000), kTone)};
    rear.sOutput = "Rear";
    j2a_ = addAudioSub(q2_, rear);
    aSub[j2a_].sSubDescr = "Rear first";
    j2b_ = addAudioSub(q2_, rear);
    aSub[j2b_].sSubDescr = "Rear second";
    q3_ = addCue("Q3");
    aCue[q3_].sDescr = "Stops";
    j3_ = addSub(q3_, "S");
    aSub[j3_].sSubDescr = "Stops";
    aSub[j3_].bDefaultSubDescr = true;
    openEditorOnCue(q3_);
    ASSERT_EQ(nEditSubPtr, j3_);
    ASSERT_EQ(gsEditorSubType, "S");
  }
  // Q1 plays on Front; Q3, a toggle hotkey cue on K, holds a new
  // stop/fade/release sub-cue, shown in the editor, and a short chime on Rear.
  void openOnToggleCue() {
    addOutput("Rear", "3-4");
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "Front tone";
    addAudioSub(q1_, {constTone("front.wav", showtest::framesOf(8000), kTone)});
    q3_ = addCue("Q3");
    tyCue& c = aCue[q3_];
    c.sDescr = "Sleep";
    c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_HK_TOGGLE;
    c.sHotkey = "K";
    j3_ = addSub(q3_, "S");
    aSub[j3_].sSubDescr = "Sleep";
    showtest::tyItemSpec chime{constTone("chime.wav", showtest::framesOf(200), kTone)};
    chime.sOutput = "Rear";
    addAudioSub(q3_, chime);
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q3_));
    ASSERT_EQ(nEditSubPtr, j3_);
  }
  const tySub& sfr() const { return aSub[j3_]; }
  // Q3's text and length in the cue list, and as worked out from its record.
  std::string shownRow() const {
    return cueListCell(q3_, JIX_GRDCUES_COL_FN) + " | " + cueListCell(q3_, JIX_GRDCUES_COL_DU);
  }
  std::string dueRow() const { return getSubFileNameForGrid(j3_) + " | " + getLengthForGrid(q3_); }
  // A step that changes what Q3's row shows: the row shows it at once.
  void expectTheRowFollows(const char* sWhat, const std::function<void()>& fnSet) {
    SCOPED_TRACE(sWhat);
    const std::string sBefore = dueRow();
    fnSet();
    ASSERT_NE(dueRow(), sBefore) << "the row's text or length changes";
    settleAfter(100);
    EXPECT_EQ(shownRow(), dueRow());
  }
  // Q1 and Q2 started by Go, then Q3's stop: fStop is the frame of its Go,
  // and Q1 has stopped half a second later.
  void goToTheStop(int64_t& fStop) {
    go();
    run(400);  // past the guard against a double Go
    go();
    ASSERT_TRUE(reaches(q2_, JIX_CUE_STATE_PLAYING, 500));
    run(400);
    fStop = go();
    ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_COMPLETED, 500)) << aCue[q1_].nCueState;
    run(500);
  }
  void choose(int nCombo, int nItem) { chooseItem(nCombo, nItem); }
  void chooseData(int nCombo, int64_t nData) { choose(nCombo, indexForComboBoxData(nCombo, nData, -1)); }
  void click(int nGadget) {
    guiInjectClick(nGadget, 4, 4);
    settleAfter(40);
  }
  static std::vector<std::string> items(int g) {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(g); i++) a.push_back(guiGetGadgetItemText(g, i));
    return a;
  }
  int q1_ = 0, q2_ = 0, q3_ = 0, j2a_ = 0, j2b_ = 0, j3_ = 0;
  int nCueIds_ = 0, nSubIds_ = 0;
};

TEST_F(EditorStopFade, ANewSubCueListsItsSelectorsAndTheCuesByIdentifier) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  EXPECT_EQ(guiGetGadgetText(gWQS.lblSubCueType), " Sub-Cue Q3 <1> : Stop Cues / Fade-Out / Loop-Release");
  const std::vector<std::string> row0 = items(gWQS.cboSFRCue[0]);
  const std::vector<std::string> want0 = {"",
                                          "All earlier cues (any type)",
                                          "All earlier audio cues",
                                          "All earlier video/image cues",
                                          "All earlier live input cues",
                                          "All playing cues (any type)",
                                          "All playing audio cues",
                                          "All playing video/image cues",
                                          "All playing live input cues",
                                          "Previous cue",
                                          "Q2  Rear tones",
                                          "Q2 <1>  Rear first",
                                          "Q2 <2>  Rear second",
                                          "Q1  Front tone"};
  EXPECT_EQ(row0, want0) << "from the last cue down; Q3 holds no cue to act on";
  const std::vector<std::string> row1 = items(gWQS.cboSFRCue[1]);
  ASSERT_GE(row1.size(), 3u);
  EXPECT_EQ(row1[1], "All earlier cues EXCEPT cues listed above");
  EXPECT_EQ(row1[2], "All playing cues EXCEPT cues listed above");
  // Identifiers: cues above 200000, sub-cues above 300000, never a selector code.
  const int g = gWQS.cboSFRCue[0];
  EXPECT_EQ(guiGetGadgetItemData(g, 10), aCue[q2_].nCueId);
  EXPECT_GT(guiGetGadgetItemData(g, 10), 200000);
  EXPECT_EQ(guiGetGadgetItemData(g, 11), aSub[j2a_].nSubId);
  EXPECT_GT(guiGetGadgetItemData(g, 11), 300000);
  // Every selector enabled, every option of an action disabled.
  for (int n = 0; n < JIX_WQS_ROWS; n++) {
    EXPECT_TRUE(getEnabled(gWQS.cboSFRAction[n])) << n;
    EXPECT_TRUE(getEnabled(gWQS.cboSFRCue[n])) << n;
  }
  EXPECT_FALSE(getEnabled(gWQS.txtTimeOverride));
  EXPECT_FALSE(getEnabled(gWQS.chkCompleteAssocAutoStartCues));
  EXPECT_FALSE(getEnabled(gWQS.chkGoNext));
  EXPECT_EQ(items(gWQS.cboSFRAction[0])[2], "FADE OUT and then STOP");
  chooseData(gWQS.cboSFRAction[0], 2);
  chooseData(g, aSub[j2b_].nSubId);
  EXPECT_EQ(sfr().nSFRCueType[0], 12);
  EXPECT_EQ(sfr().sSFRCue[0], "Q2");
  EXPECT_EQ(sfr().nSFRSubNo[0], 2);
  EXPECT_EQ(sfr().nSFRSubPtr[0], j2b_);
  EXPECT_EQ(sfr().nSFRCuePtr[0], q2_) << "the cue holding it";
  EXPECT_EQ(sfr().sSubDescr, "Fade out Rear second") << "the default description follows row 0";
  picture("stop-fade-release-panel.png");
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorStopFade, EachActionEnablesWhatItUsesUnderUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  // A fade fills the blank override with the production's default ...
  chooseData(gWQS.cboSFRAction[0], 2);
  EXPECT_EQ(sfr().nSFRTimeOverride, 1500);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtTimeOverride), "1.500");
  EXPECT_TRUE(getEnabled(gWQS.txtTimeOverride));
  EXPECT_TRUE(getEnabled(gWQS.chkCompleteAssocAutoStartCues));
  // ... the associated-cue options exclude each other, undo restoring both ...
  click(gWQS.chkCompleteAssocAutoStartCues);
  EXPECT_TRUE(sfr().bSFRCompleteAssocAutoStartCues);
  EXPECT_NE(lastUndoDescr().find(": 'Complete' any associated auto-start cues"), std::string::npos)
      << "the undo names the option by its caption: " << lastUndoDescr();
  click(gWQS.chkHoldAssocAutoStartCues);
  EXPECT_TRUE(sfr().bSFRHoldAssocAutoStartCues);
  EXPECT_FALSE(sfr().bSFRCompleteAssocAutoStartCues);
  EXPECT_EQ(getOwnState(gWQS.chkCompleteAssocAutoStartCues), 0);
  undo();
  EXPECT_FALSE(sfr().bSFRHoldAssocAutoStartCues);
  EXPECT_TRUE(sfr().bSFRCompleteAssocAutoStartCues);
  // ... Go next with a delay, emptied when it is unticked ...
  click(gWQS.chkGoNext);
  EXPECT_TRUE(sfr().bSFRGoNext);
  EXPECT_NE(lastUndoDescr().find(": 'Go' Next Manual Cue"), std::string::npos) << lastUndoDescr();
  typeInto(gWQS.txtGoNextDelay, "2.5");
  EXPECT_EQ(sfr().nSFRGoNextDelay, 2500);
  click(gWQS.chkGoNext);
  EXPECT_EQ(sfr().nSFRGoNextDelay, 0);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtGoNextDelay), "");
  // ... and a stop, which uses no override, blanks it again.
  chooseData(gWQS.cboSFRAction[0], 1);
  EXPECT_EQ(sfr().nSFRTimeOverride, -2);
  EXPECT_FALSE(getEnabled(gWQS.txtTimeOverride));
  undo();
  EXPECT_EQ(sfr().nSFRAction[0], 2);
  EXPECT_EQ(sfr().nSFRTimeOverride, 1500);
  // Stop all needs no cue; emptying a pause's cue empties its action, not stop all's.
  chooseData(gWQS.cboSFRAction[1], 5);
  chooseData(gWQS.cboSFRCue[1], aCue[q1_].nCueId);
  EXPECT_EQ(sfr().sSFRCue[1], "Q1");
  EXPECT_EQ(sfr().nSFRCuePtr[1], q1_);
  choose(gWQS.cboSFRCue[1], 0);
  EXPECT_EQ(sfr().nSFRAction[1], 0);
  chooseData(gWQS.cboSFRAction[2], 11);
  EXPECT_FALSE(getEnabled(gWQS.cboSFRCue[2]));
  choose(gWQS.cboSFRCue[2], 0);
  EXPECT_EQ(sfr().nSFRAction[2], 11);
  EXPECT_EQ(takeBoxes(), "");
}

// The default descriptions of the sub-cue and its cue follow row 0's action
// and what it acts on, with no stray blank (the cue's field, which trims
// what it shows, took one for a typed description and stopped following);
// a row emptied again leaves the last description, so leaving the cue asks
// for none.
TEST_F(EditorStopFade, TheDefaultDescriptionFollowsRowZero) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  aCue[q3_].bDefaultDescr = true;
  struct tyStep {
    int nCombo;
    int64_t nData;
    std::string sDescr;
  };
  const tyStep aSteps[] = {
      {gWQS.cboSFRAction[0], 5, "Pause"},
      {gWQS.cboSFRCue[0], 6, "Pause all playing audio cues"},
      {gWQS.cboSFRCue[0], aSub[j2b_].nSubId, "Pause Rear second"},
      {gWQS.cboSFRCue[0], aCue[q1_].nCueId, "Pause Front tone"},
      {gWQS.cboSFRAction[0], 11, "Stop All"},
      {gWQS.cboSFRAction[0], 0, "Stop All"},
  };
  for (const tyStep& t : aSteps) {
    chooseData(t.nCombo, t.nData);
    EXPECT_EQ(sfr().sSubDescr, t.sDescr) << t.nData;
    EXPECT_EQ(aCue[q3_].sDescr, t.sDescr) << t.nData;
    EXPECT_EQ(guiGetGadgetText(gWQS.txtSubDescr), t.sDescr) << t.nData;
  }
  // Undo and Redo take the cue's description with the sub-cue's.
  // (The choices of one field in a row are one undo step.)
  const std::pair<bool, std::string> aReplays[] = {{true, "Pause Front tone"}, {true, "Pause"}, {false, "Pause Front tone"}};
  for (const auto& [bUndo, sDescr] : aReplays) {
    if (bUndo) undo();
    else redo();
    EXPECT_EQ(sfr().sSubDescr, sDescr) << (bUndo ? "undo" : "redo");
    EXPECT_EQ(aCue[q3_].sDescr, sDescr) << (bUndo ? "undo" : "redo");
  }
  clickNode(aCue[q1_].nNodeKey);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(nEditCuePtr, q1_) << "the cue was left";
}

// Each choice of what a row acts on is recorded for Undo, also where the
// label it names stays the same: a selector after the empty entry or after
// another selector, and one sub-cue of a cue after another or after the
// whole cue. (An action chosen in row 1 between the choices ends each step.)
TEST_F(EditorStopFade, EachTargetChosenIsUndoneAndRedone) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 5);
  struct tyTarget {
    int nType;
    std::string sCue;
    int nSubNo;
  };
  auto target = [this] { return tyTarget{sfr().nSFRCueType[0], sfr().sSFRCue[0], sfr().nSFRSubNo[0]}; };
  auto expectTarget = [this](const tyTarget& t, const std::string& sWhen) {
    EXPECT_EQ(sfr().nSFRCueType[0], t.nType) << sWhen;
    EXPECT_EQ(sfr().sSFRCue[0], t.sCue) << sWhen;
    EXPECT_EQ(sfr().nSFRSubNo[0], t.nSubNo) << sWhen;
    EXPECT_EQ(sfr().nSFRAction[0], 5) << sWhen;
  };
  const int64_t aChoices[] = {6, 2, aSub[j2a_].nSubId, aSub[j2b_].nSubId, aCue[q2_].nCueId};
  int nRow1Action = 11;
  for (int64_t nData : aChoices) {
    const tyTarget before = target();
    chooseData(gWQS.cboSFRCue[0], nData);
    const tyTarget after = target();
    const std::string sChoice = "choosing " + std::to_string(nData);
    EXPECT_NE(lastUndoDescr().find(": Cue or Sub-Cue to be Actioned"), std::string::npos) << sChoice;
    undo();
    expectTarget(before, "undoing " + sChoice);
    redo();
    expectTarget(after, "redoing " + sChoice);
    chooseData(gWQS.cboSFRAction[1], nRow1Action);
    nRow1Action = nRow1Action == 11 ? 12 : 11;
  }
  EXPECT_EQ(sfr().nSFRCueType[0], 12);
  EXPECT_EQ(sfr().sSFRCue[0], "Q2");
  EXPECT_EQ(sfr().nSFRSubNo[0], -1) << "the whole cue, chosen last";
  // Saved with a selector, another selector chosen then counts as a change
  // to save.
  chooseData(gWQS.cboSFRCue[0], 6);
  ASSERT_EQ(WET_applyChangesWrapper(), 1) << "the save";
  settle();
  ASSERT_EQ(takeBoxes(), "") << "the save";
  ASSERT_FALSE(changedSinceLastSave());
  chooseData(gWQS.cboSFRCue[0], 2);
  EXPECT_EQ(sfr().nSFRCueType[0], 2);
  EXPECT_TRUE(changedSinceLastSave()) << "closing asks to save the selector";
  EXPECT_EQ(takeBoxes(), "");
}

// "Previous cue" after a chosen cue: the chosen one goes, also when no
// earlier cue is enabled to take its place (the row acted on the cue its
// label still named); with one, the row names it.
TEST_F(EditorStopFade, PreviousCueReplacesTheChosenCue) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 1);
  const int g = gWQS.cboSFRCue[0];
  for (bool bEarlierEnabled : {false, true}) {
    aCue[q1_].bCueCurrentlyEnabled = aCue[q2_].bCueCurrentlyEnabled = bEarlierEnabled;
    chooseData(g, aCue[q1_].nCueId);
    ASSERT_EQ(sfr().sSFRCue[0], "Q1");
    chooseData(g, 11);
    EXPECT_EQ(sfr().nSFRCueType[0], 11);
    EXPECT_EQ(sfr().sSFRCue[0], bEarlierEnabled ? "Q2" : "") << bEarlierEnabled;
    EXPECT_EQ(sfr().nSFRCuePtr[0], bEarlierEnabled ? q2_ : -1) << bEarlierEnabled;
    EXPECT_EQ(sfr().nSFRSubNo[0], -1) << bEarlierEnabled;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// The times: each refused text its box, nothing stored, the focus back on it.
TEST_F(EditorStopFade, RefusedTimesAreNotStored) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 2);
  click(gWQS.chkGoNext);
  struct tyCase {
    int tyWQSGadgets::*pField;
    const char* sTyped;
    const char* sBoxHas;
  };
  const tyCase kCases[] = {
      {&tyWQSGadgets::txtTimeOverride, "1:2:3:4", "Time Override for Fades"},
      {&tyWQSGadgets::txtGoNextDelay, "9.9.9.9", "Time Delay before Issuing"},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sTyped);
    const tySub before = sfr();
    const int g = gWQS.*c.pField;
    typeInto(g, c.sTyped);
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find(c.sBoxHas), std::string::npos) << sBoxes;
    EXPECT_EQ(guiGetActiveGadget(WET), g);
    EXPECT_EQ(sfr().nSFRTimeOverride, before.nSFRTimeOverride);
    EXPECT_EQ(sfr().nSFRGoNextDelay, before.nSFRGoNextDelay);
    typeInto(g, "1");
    EXPECT_EQ(takeBoxes(), "");
  }
  EXPECT_EQ(sfr().nSFRTimeOverride, 1000);
  EXPECT_EQ(sfr().nSFRGoNextDelay, 1000);
}

// An override of 0 makes the fades instant: typed, it is kept as 0, not
// taken for a blank field that sets no override.
TEST_F(EditorStopFade, AZeroOverrideIsKept) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 2);
  typeInto(gWQS.txtTimeOverride, "0");
  EXPECT_EQ(sfr().nSFRTimeOverride, 0);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtTimeOverride), "0.000");
  clearField(gWQS.txtTimeOverride);
  EXPECT_EQ(sfr().nSFRTimeOverride, -2);
  EXPECT_EQ(takeBoxes(), "");
}

// The cue list's row of the cue shows the fade time, Go next and its delay
// set here, as its length and in its text, at once.
TEST_F(EditorStopFade, WhatIsSetHereShowsInTheCueListRowAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 2);
  settleAfter(100);
  ASSERT_EQ(shownRow(), dueRow()) << "the action chosen";
  const std::pair<const char*, std::function<void()>> aSteps[] = {
      {"fade time", [&] { typeInto(gWQS.txtTimeOverride, "4"); }},
      {"a shorter fade time", [&] { typeInto(gWQS.txtTimeOverride, "0.5"); }},
      {"Go next", [&] { click(gWQS.chkGoNext); }},
      {"its delay", [&] { typeInto(gWQS.txtGoNextDelay, "2"); }},
  };
  for (const auto& [sWhat, fnSet] : aSteps) ASSERT_NO_FATAL_FAILURE(expectTheRowFollows(sWhat, fnSet));
  EXPECT_EQ(cueListCell(q3_, JIX_GRDCUES_COL_DU), timeToStringBWZ(500, 500));
  EXPECT_EQ(takeBoxes(), "");
}

// Without a fade time of its own the cue fades out over the fade-out of
// the file it fades: its row in the cue list follows that fade-out set in
// the file's editor, and its Undo.
TEST_F(EditorStopFade, ItsLengthInTheCueListFollowsTheFadeOutOfTheFileItFades) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 2);
  chooseData(gWQS.cboSFRCue[0], aCue[q1_].nCueId);
  clearField(gWQS.txtTimeOverride);
  ASSERT_EQ(sfr().nSFRTimeOverride, -2);
  ASSERT_EQ(sfr().nSFRCuePtr[0], q1_);
  const auto length = [&] { return cueListCell(q3_, JIX_GRDCUES_COL_DU); };
  settleAfter(100);
  ASSERT_EQ(length(), "") << "Q1 does not fade out";
  select("Q1");
  typeInto(gWQF.txtFadeOutTime, "2");
  ASSERT_EQ(aAud[itemOf(aCue[q1_].nFirstSubIndex)].nFadeOutTime, 2000);
  EXPECT_EQ(length(), timeToStringBWZ(2000, 2000));
  chooseMenu(WET, JIX_WETF_Undo);
  ASSERT_LT(aAud[itemOf(aCue[q1_].nFirstSubIndex)].nFadeOutTime, 1);
  EXPECT_EQ(length(), "") << "undone";
  EXPECT_EQ(takeBoxes(), "");
}

// The text of a cue fading out a playlist names the playlist's fade-out:
// it follows the fade-out typed in the playlist's editor.
TEST_F(EditorStopFade, ItsTextInTheCueListFollowsTheFadeOutOfThePlaylistItFades) {
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "List";
  const int j1 = addPlaylist(q1_, {constTone("p1.wav", showtest::framesOf(4000), kTone)});
  aSub[j1].sSubDescr = "List";
  q3_ = addCue("Q3");
  aCue[q3_].sDescr = "Fade the list";
  j3_ = addSub(q3_, "S");
  aSub[j3_].sSubDescr = "Fade the list";
  aSub[j3_].nSFRCueType[0] = 12;  // a named cue
  aSub[j3_].sSFRCue[0] = "Q1";
  aSub[j3_].nSFRAction[0] = 2;  // fade out
  aSub[j3_].nSFRTimeOverride = -2;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1_));
  ASSERT_EQ(gsEditorSubType, "P");
  const auto text = [&] { return cueListCell(q3_, JIX_GRDCUES_COL_FN); };
  settleAfter(100);
  ASSERT_EQ(text(), getSubFileNameForGrid(j3_));
  typeInto(gWQP.txtPLFadeOutTime, "1.5");
  ASSERT_EQ(aSub[j1].nPLFadeOutTime, 1500);
  EXPECT_NE(text().find(timeToStringBWZ(1500, 0)), std::string::npos) << text();
  EXPECT_EQ(text(), getSubFileNameForGrid(j3_));
  EXPECT_EQ(takeBoxes(), "");
}

// A delay that no row's action uses any more is cleared in the field as in
// the record: the field never shows a delay that the sub-cue does not hold.
TEST_F(EditorStopFade, TheDelayFieldFollowsTheDelayTheActionsClear) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 1);
  click(gWQS.chkGoNext);
  typeInto(gWQS.txtGoNextDelay, "2.5");
  ASSERT_EQ(sfr().nSFRGoNextDelay, 2500);
  chooseData(gWQS.cboSFRAction[0], 3);  // release: no Go next
  EXPECT_FALSE(sfr().bSFRGoNext);
  EXPECT_EQ(sfr().nSFRGoNextDelay, 0);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtGoNextDelay), "");
  // Back to a stop, with Go next ticked again: no delay, as the field shows.
  chooseData(gWQS.cboSFRAction[0], 1);
  click(gWQS.chkGoNext);
  EXPECT_TRUE(sfr().bSFRGoNext);
  EXPECT_EQ(sfr().nSFRGoNextDelay, 0);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtGoNextDelay), "");
  EXPECT_EQ(takeBoxes(), "");
}

// The delay field is open only while Go next is ticked, whatever an action
// chosen since: a delay typed without it would be neither shown again nor
// saved, yet hold back the Go once the box is ticked.
TEST_F(EditorStopFade, TheDelayIsOpenOnlyWithGoNextTicked) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  struct tyStep {
    int nRow, nAction;
    bool bClickGoNext;
    bool bTicked, bDelayOpen;
  };
  const tyStep aSteps[] = {
      {0, 1, false, false, false},  // a stop uses Go next, not yet ticked
      {0, 1, true, true, true},     // ticked
      {1, 5, false, true, true},    // another row's action keeps it open
      {0, 1, true, false, false},   // unticked
      {1, 2, false, false, false},  // a fade in another row does not open it
  };
  for (const tyStep& t : aSteps) {
    const std::string sStep = std::to_string(t.nRow) + "/" + std::to_string(t.nAction) + (t.bClickGoNext ? " click" : "");
    if (t.bClickGoNext) click(gWQS.chkGoNext);
    else chooseData(gWQS.cboSFRAction[t.nRow], t.nAction);
    EXPECT_EQ(sfr().bSFRGoNext, t.bTicked) << sStep;
    EXPECT_TRUE(getEnabled(gWQS.chkGoNext)) << sStep;
    EXPECT_EQ(getEnabled(gWQS.txtGoNextDelay) != 0, t.bDelayOpen) << sStep;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// The stop all and pause all entries name the main window's keys as they
// are set now, also when they were set after the panel was first shown.
TEST_F(EditorStopFade, TheStopAllEntryNamesTheKeyInForce) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  const std::vector<tyShortcut> aKept = gaShortcutsMain;
  for (tyShortcut& sc : gaShortcutsMain) {
    if (sc.sFunction == "FnStopAll") sc.sShortcutStr = "F8";
    if (sc.sFunction == "FnPauseResumeAll") sc.sShortcutStr = "Ctrl+P";
  }
  WMN_setKeyboardShortcuts(WMN);  // as the options window applies them
  clickNode(aCue[q1_].nNodeKey);
  clickNode(aCue[q3_].nNodeKey);
  const std::vector<std::string> aActions = items(gWQS.cboSFRAction[0]);
  gaShortcutsMain = aKept;
  WMN_setKeyboardShortcuts(WMN);
  ASSERT_EQ(nEditSubPtr, j3_);
  ASSERT_EQ(aActions.size(), 13u);
  EXPECT_EQ(aActions[11], "STOP ALL (= F8)");
  EXPECT_EQ(aActions[12], "PAUSE/RESUME ALL (= Ctrl+P)");
  EXPECT_EQ(takeBoxes(), "");
}

// A toggle hotkey cue whose row is made to pause or fade out and hibernate
// keeps its key toggled once its chime has played, so that the next press
// brings the hibernated cue back: at once, with the editor still open; a
// row made to stop again makes it a cue whose key goes back as any
// toggle's does.
TEST_F(EditorStopFade, ARowMadeToHibernateKeepsTheToggleHotkeyOnAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnToggleCue());
  tyCue& c = aCue[q3_];
  chooseData(gWQS.cboSFRAction[0], 1);
  chooseData(gWQS.cboSFRCue[0], aCue[q1_].nCueId);
  ASSERT_FALSE(c.bHibernatesOthers);
  chooseData(gWQS.cboSFRAction[0], 7);  // pause and hibernate
  ASSERT_EQ(sfr().nSFRAction[0], 7);
  EXPECT_TRUE(c.bHibernatesOthers);

  const int h = getHotkeyPtrForCuePtr(q3_);
  ASSERT_GE(h, 0);
  ASSERT_NO_FATAL_FAILURE(hibernateWithHotkey(q1_, q3_, h));
  EXPECT_TRUE(hotkeyToggleOn(h)) << "the key stays on for the press that wakes Q1";

  chooseData(gWQS.cboSFRAction[0], 1);
  EXPECT_FALSE(c.bHibernatesOthers);
  EXPECT_EQ(takeBoxes(), "");
}

// Emptying the cue of a row that pauses or fades out and hibernates empties
// its action too; the toggle hotkey cue then no longer keeps its key on
// after its chime, at once, as when the row's action is chosen again.
TEST_F(EditorStopFade, EmptyingAHibernatingRowsCueLetsTheToggleHotkeyGoBackAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnToggleCue());
  tyCue& c = aCue[q3_];
  for (const int nAction : {7, 8}) {  // pause and hibernate, fade out and hibernate
    SCOPED_TRACE(nAction);
    chooseData(gWQS.cboSFRAction[0], nAction);
    chooseData(gWQS.cboSFRCue[0], aCue[q1_].nCueId);
    ASSERT_EQ(sfr().nSFRAction[0], nAction);
    ASSERT_TRUE(c.bHibernatesOthers);
    chooseData(gWQS.cboSFRCue[0], 0);
    ASSERT_EQ(sfr().nSFRAction[0], 0);
    EXPECT_FALSE(c.bHibernatesOthers);
  }

  const int h = getHotkeyPtrForCuePtr(q3_);
  ASSERT_GE(h, 0);
  WMN_processHotkey(h);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q3_, JIX_CUE_STATE_PLAYING, 500)) << "its own sound";
  ASSERT_TRUE(runUntil([&] { return aCue[q3_].nCueState != JIX_CUE_STATE_PLAYING; }, 1000));
  run(100);
  EXPECT_FALSE(hotkeyToggleOn(h)) << "the key goes back once its chime has played";
  EXPECT_EQ(takeBoxes(), "");
}

// Chosen in the combos, the stop acts on Q1 alone when the show runs.
TEST_F(EditorStopFade, TheChosenCueIsStoppedInTheShow) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 1);
  chooseData(gWQS.cboSFRCue[0], aCue[q1_].nCueId);
  ASSERT_EQ(sfr().nSFRCuePtr[0], q1_);
  int64_t fStop = 0;
  ASSERT_NO_FATAL_FAILURE(goToTheStop(fStop));
  EXPECT_EQ(aCue[q2_].nCueState, JIX_CUE_STATE_PLAYING) << "the other cue plays on";
  const audiotest::tyWav w = heard();
  EXPECT_EQ(w.at(fStop - devFrames(40), 0), kTone) << "Q1 before the stop";
  EXPECT_EQ(w.at(fStop + devFrames(200), 0), 0.0f) << "Q1 silent after it";
  EXPECT_EQ(w.at(fStop + devFrames(200), 2), 2 * kTone) << "Q2's two sub-cues go on on Rear";
  EXPECT_EQ(takeBoxes(), "");
}

// A sub-cue chosen in row 0 keeps its whole cue out of an EXCEPT row below it
// straight after the choice, as it does once the production is reloaded: Q2's
// first sub-cue plays on while its second and Q1 stop.
TEST_F(EditorStopFade, AChosenSubCuesCueIsExceptedAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 1);
  chooseData(gWQS.cboSFRCue[0], aSub[j2b_].nSubId);
  chooseData(gWQS.cboSFRAction[1], 1);
  chooseData(gWQS.cboSFRCue[1], 10);
  ASSERT_EQ(sfr().nSFRCueType[1], 10);
  int64_t fStop = 0;
  ASSERT_NO_FATAL_FAILURE(goToTheStop(fStop));
  EXPECT_EQ(aSub[j2a_].nSubState, JIX_CUE_STATE_PLAYING) << "the excepted cue's other sub-cue plays on";
  EXPECT_GE(aSub[j2b_].nSubState, JIX_CUE_STATE_COMPLETED) << "the chosen sub-cue stops";
  const audiotest::tyWav w = heard();
  EXPECT_EQ(w.at(fStop + devFrames(200), 0), 0.0f) << "Q1 silent after the stop";
  EXPECT_EQ(w.at(fStop + devFrames(200), 2), kTone) << "one of Q2's two sub-cues goes on on Rear";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// A row that acts on a sub-cue of a later cue (as a file may hold) shows it
// as the last entry of its combo, chosen; a stop all chosen over a row's cue
// empties and closes its combo, and Undo brings the cue back, shown and open.
TEST_F(EditorStopFade, ALaterSubCueChosenIsShownAndAStopAllOverACueIsUndone) {
  addOutput("Rear", "3-4");
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "Front tone";
  addAudioSub(q1_, {constTone("front.wav", showtest::framesOf(8000), kTone)});
  q3_ = addCue("Q3");
  j3_ = addSub(q3_, "S");
  aSub[j3_].sSubDescr = "Stops";
  const int q4 = addCue("Q4");
  aCue[q4].sDescr = "Later";
  addAudioSub(q4, {constTone("later1.wav", showtest::framesOf(8000), kTone)});
  const int j4b = addAudioSub(q4, {constTone("later2.wav", showtest::framesOf(8000), kTone)});
  aSub[j4b].sSubDescr = "Later second";
  tySub& s = aSub[j3_];
  s.nSFRAction[0] = 1;
  s.nSFRCueType[0] = 12;
  s.sSFRCue[0] = "Q4";
  s.nSFRSubNo[0] = aSub[j4b].nSubNo;
  s.nSFRCuePtr[0] = q4;
  s.nSFRSubPtr[0] = j4b;
  s.nSFRSubRef[0] = aSub[j4b].nSubRef;
  s.nSFRAction[1] = 2;
  s.nSFRCueType[1] = 12;
  s.sSFRCue[1] = "Q1";
  s.nSFRCuePtr[1] = q1_;
  s.nSFRTimeOverride = 700;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q3_));
  ASSERT_EQ(nEditSubPtr, j3_);

  const std::vector<std::string> row0 = items(gWQS.cboSFRCue[0]);
  ASSERT_FALSE(row0.empty());
  EXPECT_EQ(row0.back(), "Q4 <2>  Later second") << "added at the end";
  EXPECT_EQ(std::count(row0.begin(), row0.end(), "Q4 <2>  Later second"), 1);
  EXPECT_EQ(guiGetGadgetState(gWQS.cboSFRCue[0]), static_cast<int>(row0.size()) - 1);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtTimeOverride), "0.700");

  // Row 1's fade was the only user of the override: stop all clears both.
  chooseData(gWQS.cboSFRAction[1], 11);
  EXPECT_EQ(sfr().nSFRCueType[1], 0);
  EXPECT_EQ(sfr().sSFRCue[1], "");
  EXPECT_EQ(sfr().nSFRCuePtr[1], -1);
  EXPECT_EQ(guiGetGadgetState(gWQS.cboSFRCue[1]), 0);
  EXPECT_FALSE(getEnabled(gWQS.cboSFRCue[1]));
  EXPECT_EQ(sfr().nSFRTimeOverride, -2);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtTimeOverride), "");
  undo();
  EXPECT_EQ(sfr().nSFRAction[1], 2);
  EXPECT_EQ(sfr().nSFRCueType[1], 12);
  EXPECT_EQ(sfr().sSFRCue[1], "Q1");
  EXPECT_EQ(sfr().nSFRCuePtr[1], q1_);
  EXPECT_EQ(sfr().nSFRTimeOverride, 700);
  EXPECT_EQ(guiGetGadgetText(gWQS.txtTimeOverride), "0.700");
  EXPECT_EQ(guiGetGadgetText(gWQS.cboSFRCue[1]), "Q1  Front tone");
  EXPECT_TRUE(getEnabled(gWQS.cboSFRCue[1]));
  EXPECT_TRUE(getEnabled(gWQS.txtTimeOverride));
  EXPECT_EQ(items(gWQS.cboSFRAction[1])[static_cast<size_t>(guiGetGadgetState(gWQS.cboSFRAction[1]))],
            "FADE OUT and then STOP");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// The cue list names every row's chosen cue, and the fade time a row's action
// brings or takes away: a change made in any row shows in the row at once,
// also the fade time an emptied cue takes away with its action.
TEST_F(EditorStopFade, ALaterRowsChangeShowsInTheCueListRowAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  chooseData(gWQS.cboSFRAction[0], 1);
  chooseData(gWQS.cboSFRCue[0], aCue[q1_].nCueId);
  settleAfter(100);
  ASSERT_EQ(shownRow(), dueRow()) << "row 0 set";
  const std::pair<const char*, std::function<void()>> aSteps[] = {
      {"row 1 fades out", [&] { chooseData(gWQS.cboSFRAction[1], 2); }},
      {"row 1's cue", [&] { chooseData(gWQS.cboSFRCue[1], aCue[q2_].nCueId); }},
      {"row 1's cue emptied", [&] { choose(gWQS.cboSFRCue[1], 0); }},
      {"row 0 fades out", [&] { chooseData(gWQS.cboSFRAction[0], 2); }},
      {"row 0's cue emptied", [&] { choose(gWQS.cboSFRCue[0], 0); }},
  };
  for (const auto& [sWhat, fnSet] : aSteps) ASSERT_NO_FATAL_FAILURE(expectTheRowFollows(sWhat, fnSet));
  EXPECT_EQ(sfr().nSFRTimeOverride, -2) << "no row fades any more";
  EXPECT_EQ(takeBoxes(), "");
}

namespace {

// A row holding a selector its row does not offer (an outside or
// hand-edited file that closed its rows up moved an EXCEPT row to the top)
// shows the selector it acts on, added at the end, and can be emptied.
TEST_F(EditorStopFade, ARowsSelectorItsRowDoesNotOfferIsShown) {
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "Front tone";
  addAudioSub(q1_, {constTone("front.wav", showtest::framesOf(8000), kTone)});
  q3_ = addCue("Q3");
  aCue[q3_].sDescr = "Stops";
  j3_ = addSub(q3_, "S");
  aSub[j3_].sSubDescr = "Stops";
  aSub[j3_].nSFRAction[0] = 1;
  aSub[j3_].nSFRCueType[0] = 9;  // offered below row 0 only
  aSub[j3_].nSFRAction[1] = 5;
  aSub[j3_].nSFRCueType[1] = 6;  // offered in row 0 only
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q3_));
  ASSERT_EQ(nEditSubPtr, j3_);
  const struct {
    int n;
    const char* sShown;
  } kRowsShown[] = {{0, "All earlier cues EXCEPT cues listed above"}, {1, "All playing audio cues"}};
  for (const auto& r : kRowsShown) {
    SCOPED_TRACE(r.n);
    const int g = gWQS.cboSFRCue[r.n];
    EXPECT_EQ(guiGetGadgetText(g), r.sShown);
    EXPECT_EQ(guiGetGadgetState(g), guiCountGadgetItems(g) - 1) << "added at the end";
    const std::vector<std::string> a = items(g);
    EXPECT_EQ(std::count(a.begin(), a.end(), std::string(r.sShown)), 1);
  }
  EXPECT_EQ(sfr().nSFRCueType[0], 9) << "showing changes nothing";
  choose(gWQS.cboSFRCue[0], 0);
  EXPECT_EQ(sfr().nSFRCueType[0], 0) << "the empty entry empties the row";
  EXPECT_EQ(sfr().nSFRAction[0], 0);
  EXPECT_EQ(guiGetGadgetText(gWQS.cboSFRAction[0]), "");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
