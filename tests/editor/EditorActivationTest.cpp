// Activations set in the editor reach the running show: a cue made to start
// on its own after the end of the cue before it, with a delay typed in, is
// stored at once under undo and, once the editor is closed, is heard that
// long after the first cue ends, without a Go of its own; a cue given a
// hotkey plays when its key is pressed; a time of day starts it when the
// wall clock gets there, and a timecode start when received timecode passes
// it.
#include <cmath>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "TimecodeFeed.h"
#include "control/MTC.h"
#include "playback/CuePlay.h"
#include "playback/WorkerThreads.h"
#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditTree.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/MainWindowLayout.h"
#include "playback/HotkeyTable.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"

using namespace editortest;

namespace {

class EditorActivation : public EditorShow {
protected:
  void TearDown() override {
    clearArrayCueForMTC();
    showtest::mtcResetChase();
    if (isThreadAlive(JIX_THREAD_MTC_CUES)) createOrResumeAThread(JIX_THREAD_MTC_CUES);
    for (int i = 0; i < 2000 && isThreadAlive(JIX_THREAD_MTC_CUES); i++) waitForAThreadToStop(JIX_THREAD_MTC_CUES, 1, false);
    EditorShow::TearDown();
  }
  // The operator picks the method in the activation combo.
  void chooseMethod(int nMethod) {
    const int nItem = indexForComboBoxData(gWEC.cboActivationMethod, nMethod, -1);
    ASSERT_GE(nItem, 0) << "method " << nMethod << " is offered";
    guiSetGadgetState(gWEC.cboActivationMethod, nItem);
    settleAfter(60);
    ASSERT_EQ(aCue[nEditCuePtr].nActivationMethod, nMethod) << "stored at once";
  }
  void closeEditor() {
    guiInjectCloseRequest(WET);
    settleAfter(400);
    ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  }
  // Q1, a manual cue, and Q2, a timecode cue that starts at nStartMs; Q2's index.
  int timecodeCueAfterManualOne(int nStartMs) {
    cueOf("Q1", 300);
    const int q = cueOf("Q2", 300, 100000);
    aCue[q].nActivationMethod = JIX_ACT_MTC;
    aCue[q].nMTCStartTime = showtest::mtcTime(nStartMs);
    return q;
  }
  // The profiles Weekend and Weekday; Q1, a manual cue, and Q2, a cue by
  // time of day with no times yet; Q2's index.
  int timeOfDayCueUnderWeekendAndWeekday() {
    grProd.sTimeProfile[0] = "Weekend";
    grProd.sTimeProfile[1] = "Weekday";
    grProd.sDefaultTimeProfile = "Weekend";
    cueOf("Q1", 300);
    const int q = cueOf("Q2", 300);
    aCue[q].nActivationMethod = aCue[q].nActivationMethodReqd = JIX_ACT_TIME;
    return q;
  }
  // The profile Show, in force by default; Q1, a manual cue, and Q2, a
  // manual cue of its own tone; Q2's index.
  int q2UnderTheShowProfile() {
    grProd.sTimeProfile[0] = "Show";
    grProd.sDefaultTimeProfile = "Show";
    gsCurrTimeProfile.clear();
    cueOf("Q1", 300);
    return cueOf("Q2", 300, 100000);
  }
  // Received timecode running from 9 s to 11 s, one show step at a time.
  void receiveTimecodeFrom9To11s() {
    showtest::mtcFullFrame(9000);
    for (int64_t t = 9000; t <= 11000; t += showtest::kStepMs) {
      showtest::mtcQuarterFrames(t);
      step();
      doMTCMainLoopWork();
    }
  }
  // Q2's tone heard from the frame it started at, nothing before it.
  void expectHeardFrom(int64_t fStart) {
    const audiotest::tyWav w = heard();
    EXPECT_EQ(showtest::firstWrongIndex(w, 0, fStart, 100000, showtest::framesOf(300)), -1) << "Q2 from its start";
    for (int64_t f = 0; f < fStart; f++) ASSERT_EQ(w.at(f, 0), 0.0f) << "nothing before it, frame " << f;
  }
};

TEST_F(EditorActivation, AnAutoStartChosenInTheEditorStartsTheCueAfterTheOneBefore) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  const int nGroups = grUndo.nUndoGroupPtr;

  // The operator picks Auto-Start in the method combo.
  const int nItem = indexForComboBoxData(gWEC.cboActivationMethod, JIX_ACT_AUTO, -1);
  ASSERT_GE(nItem, 0);
  guiSetGadgetState(gWEC.cboActivationMethod, nItem);
  settleAfter(60);
  EXPECT_EQ(aCue[q2].nActivationMethod, JIX_ACT_AUTO) << "stored at once";
  EXPECT_EQ(aCue[q2].sAutoActCue, "Q1") << "the cue before it controls it";
  EXPECT_EQ(aCue[q2].nAutoActPosn, 2) << "after its end";
  EXPECT_GT(grUndo.nUndoGroupPtr, nGroups) << "under undo";
  // And a delay of 0.2 s typed in.
  typeInto(gWEC.txtAutoActivateTime, "0.2");
  EXPECT_EQ(aCue[q2].nAutoActTime, 200);
  EXPECT_EQ(takeBoxes(), "");

  // Undo takes the delay away, Redo brings it back.
  undo();
  EXPECT_EQ(aCue[q2].nAutoActTime, 0);
  redo();
  EXPECT_EQ(aCue[q2].nAutoActTime, 200);

  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  run(grGeneralOptions.nDoubleClickTime + 20);

  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 2000));
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_COMPLETED, 2000)) << "Q2 started on its own";
  run(60);
  const audiotest::tyWav w = heard();
  // Q1 from the Go, then silence, then Q2 from 0.2 s after Q1's 300 ms.
  const int64_t fWanted = fGo + showtest::framesOf(500);
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo, 0, showtest::framesOf(300)), -1) << "Q1 from its Go";
  for (int64_t f = fGo + showtest::framesOf(300); f < fWanted; f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "silence in the delay, frame " << f - fGo;
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fWanted, 100000, showtest::framesOf(300)), -1) << "Q2 after its delay";
}

// A method chosen in the editor and undone: the cue is run as the method
// put back says, not as the one taken away (and a redo runs it by the one
// made again). With an auto-start, a time of day and a toggle hotkey each
// chosen and undone, Q2 is a manual cue again: neither Q1's end nor the
// clock reaching its time starts it, and the Go after Q1 plays it.
TEST_F(EditorActivation, AMethodChosenAndUndoneRunsTheCueByTheMethodPutBack) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  startWallClockAt(localMs(2024, 3, 15, 8, 58, 50));
  aCue[q2].sACTimeProfile[0] = "Show";
  aCue[q2].sACTimeStart[0] = "09:00:00";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  for (const int nMethod : {JIX_ACT_AUTO, JIX_ACT_TIME, JIX_ACT_HK_TOGGLE}) {
    SCOPED_TRACE(nMethod);
    ASSERT_NO_FATAL_FAILURE(chooseMethod(nMethod));
    const struct {
      bool bUndo;
      int nMethod;
    } kSteps[] = {{true, JIX_ACT_MAN}, {false, nMethod}, {true, JIX_ACT_MAN}};
    for (const auto& st : kSteps) {
      SCOPED_TRACE(st.bUndo ? "undo" : "redo");
      if (st.bUndo) undo();
      else redo();
      ASSERT_EQ(aCue[q2].nActivationMethod, st.nMethod) << "the method put back";
      EXPECT_EQ(aCue[q2].nActivationMethodReqd, st.nMethod) << "the method in force";
    }
  }
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  // Past Q1's end and past nine o'clock on the wall clock.
  run(72000);
  EXPECT_LT(aCue[q2].nCueState, JIX_CUE_STATE_FIRST_ACTIVE) << "Q2 started on its own";
  // A manual cue again: the next Go plays it.
  EXPECT_EQ(gnCueToGo, q2) << "the Go passes over Q2";
  go();
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_COMPLETED, 2000)) << "Q2 from the Go";
  run(60);
  const int64_t fStart = frameOfState(q2, JIX_CUE_STATE_PLAYING);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo, 0, showtest::framesOf(300)), -1) << "Q1 from its Go";
  for (int64_t f = fGo + showtest::framesOf(300); f < fStart; f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "nothing between Q1 and the second Go, frame " << f - fGo;
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fStart, 100000, showtest::framesOf(300)), -1) << "Q2 from its Go";
}

// A hotkey chosen in the editor, with its label typed in: once the editor is
// closed, a press of the key plays the cue, heard from the press.
TEST_F(EditorActivation, AHotkeyChosenInTheEditorPlaysTheCueWhenItsKeyIsPressed) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  const int nMethod = indexForComboBoxData(gWEC.cboActivationMethod, JIX_ACT_HK_TRIGGER, -1);
  ASSERT_GE(nMethod, 0);
  guiSetGadgetState(gWEC.cboActivationMethod, nMethod);
  settleAfter(60);
  ASSERT_EQ(aCue[q2].nActivationMethod, JIX_ACT_HK_TRIGGER);
  int nKey = -1;
  for (int i = 0; i < guiCountGadgetItems(gWEC.cboHotkey) && nKey < 0; i++)
    if (guiGetGadgetItemText(gWEC.cboHotkey, i) == "K") nKey = i;
  ASSERT_GE(nKey, 0) << "K is offered";
  guiSetGadgetState(gWEC.cboHotkey, nKey);
  settleAfter(60);
  EXPECT_EQ(aCue[q2].sHotkey, "K");
  typeInto(gWEC.txtHotkeyLabel, "Knock");
  EXPECT_EQ(aCue[q2].sHotkeyLabel, "Knock");

  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  int nPtr = -1;
  for (int i = 0; i < JIX_HOTKEY_KEYS; i++)
    if (gaCurrHotkey[static_cast<size_t>(i)].sHotkey == "K") nPtr = i;
  ASSERT_GE(nPtr, 0) << "the key is in force";
  EXPECT_EQ(gaCurrHotkey[static_cast<size_t>(nPtr)].nCuePtr, q2);
  run(100);
  const int64_t fPress = frame();
  WMN_processHotkey(nPtr);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_PLAYING, 200)) << takeBoxes();
  // A hotkey cue is ready again once it has played, for the next press.
  ASSERT_TRUE(runUntil([&] { return aCue[q2].nCueState != JIX_CUE_STATE_PLAYING; }, 2000));
  run(60);
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_READY);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fPress, 100000, showtest::framesOf(300)), -1) << "Q2 from the press";
  for (int64_t f = 0; f < fPress; f++) ASSERT_EQ(w.at(f, 0), 0.0f) << "nothing before it, frame " << f;
}

// Whether a cue may be started over an exclusive cue follows the method
// chosen in the editor at once: a hotkey cue may, a manual cue holding an
// audio file may not.
TEST_F(EditorActivation, TheMarkThatACueMayStartOverAnExclusiveCueFollowsTheMethodChosen) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  aCue[q2].nActivationMethod = aCue[q2].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[q2].sHotkey = "K";
  aCue[q2].sHotkeyLabel = "Knock";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_TRUE(aCue[q2].bGoOkIfExclPlaying) << "read as a hotkey cue";
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MAN));
  EXPECT_FALSE(aCue[q2].bGoOkIfExclPlaying) << "made a manual cue";
  undo();
  settleAfter(60);
  ASSERT_EQ(aCue[q2].nActivationMethod, JIX_ACT_HK_TRIGGER);
  EXPECT_TRUE(aCue[q2].bGoOkIfExclPlaying) << "the hotkey put back";
}

// A hotkey cue whose stop/fade/release row pauses and hibernates a cue,
// made a toggle in the editor, keeps its key on once its chime has played,
// so that the next press can wake the cue it sent to sleep.
TEST_F(EditorActivation, AHibernatingHotkeyCueMadeAToggleKeepsItsKeyOnOnceItHasPlayed) {
  const int q1 = cueOf("Q1", 8000);
  const int q2 = cueOf("Q2", 200, 100000);
  aCue[q2].nActivationMethod = aCue[q2].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[q2].sHotkey = "K";
  tySub& s = aSub[addSub(q2, "S")];
  s.nSFRAction[0] = 7;  // pause and hibernate
  s.nSFRCueType[0] = 12;
  s.sSFRCue[0] = "Q1";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TOGGLE));
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  EXPECT_EQ(takeBoxes(), "");

  const int h = getHotkeyPtrForCuePtr(q2);
  ASSERT_GE(h, 0);
  run(grGeneralOptions.nDoubleClickTime + 20);
  ASSERT_NO_FATAL_FAILURE(hibernateWithHotkey(q1, q2, h));
  EXPECT_TRUE(hotkeyToggleOn(h)) << "the key stays on for the press that wakes Q1";
}

// Another bank chosen for a hotkey cue takes its key away (the key is
// chosen again in the new bank): from then on the old key plays nothing,
// and the editor's key list no longer names the cue as that key's holder.
TEST_F(EditorActivation, AnotherBankChosenInTheEditorTakesTheCueOffItsOldKey) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  const int nKey = indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("K"), -1);
  ASSERT_GE(nKey, 0) << "K is offered";
  guiSetGadgetState(gWEC.cboHotkey, nKey);
  settleAfter(60);
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  const int nPtr = getHotkeyPtrForHotkey("K");
  ASSERT_EQ(gaCurrHotkey[static_cast<size_t>(nPtr)].nCuePtr, q2);

  guiSetGadgetState(gWEC.cboHotkeyBank, indexForComboBoxData(gWEC.cboHotkeyBank, 3, -1));
  settleAfter(60);
  ASSERT_EQ(aCue[q2].nHotkeyBank, 3);
  EXPECT_EQ(aCue[q2].sHotkey, "") << "the key is chosen again in the new bank";
  EXPECT_EQ(gaCurrHotkey[static_cast<size_t>(nPtr)].nCuePtr, -1) << "K still plays Q2";
  EXPECT_EQ(guiGetGadgetItemText(gWEC.cboHotkey, nKey), "K") << "the list names a holder of K";

  // The old key pressed (as the main window or the remote app passes it on).
  WMN_processHotkey(nPtr);
  mainThreadTurn();
  run(100);
  EXPECT_NE(aCue[q2].nCueState, JIX_CUE_STATE_PLAYING) << "the old key played the cue";
  EXPECT_EQ(takeBoxes(), "");
}

// What the main window's hotkey list shows: its rows, or nothing while it
// is hidden.
std::vector<std::string> hotkeyListShown() {
  std::vector<std::string> a;
  if (guiGadgetHidden(gWMN.treHotkeys)) return a;
  for (int i = 0; i < guiCountGadgetItems(gWMN.treHotkeys); i++) a.push_back(guiGetGadgetItemText(gWMN.treHotkeys, i));
  return a;
}

// A cue made a hotkey cue, given its key and its label in the editor, then
// each step undone and redone: the main window's hotkey list shows after
// each what it showed when the cue stood so, hidden again once no key is in
// force.
TEST_F(EditorActivation, UndoAndRedoOfAHotkeyShowTheKeysInForceInTheMainWindowsList) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  const bool bShowList = gaOperModeOptions[0].bShowHotkeyList;
  gaOperModeOptions[0].bShowHotkeyList = true;
  WMN_applyDisplayOptions(0, 0);
  ASSERT_TRUE(hotkeyListShown().empty()) << "no key in force yet";
  std::vector<std::vector<std::string>> aShown{hotkeyListShown()};
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  aShown.push_back(hotkeyListShown());
  const int nKey = indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("K"), -1);
  ASSERT_GE(nKey, 0) << "K is offered";
  guiSetGadgetState(gWEC.cboHotkey, nKey);
  settleAfter(60);
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  aShown.push_back(hotkeyListShown());
  typeInto(gWEC.txtHotkeyLabel, "Knock");
  ASSERT_EQ(aCue[q2].sHotkeyLabel, "Knock");
  aShown.push_back(hotkeyListShown());
  ASSERT_FALSE(aShown.back().empty()) << "the key is listed";
  EXPECT_EQ(aShown.back().back(), "K: Knock");
  ASSERT_NE(aShown[2], aShown[3]) << "the label shows in the list";

  const struct {
    bool bUndo;
    size_t nState;
  } kSteps[] = {{true, 2}, {true, 1}, {true, 0}, {false, 1}, {false, 2}, {false, 3}, {true, 2}};
  for (const auto& st : kSteps) {
    SCOPED_TRACE(std::string(st.bUndo ? "undo to " : "redo to ") + std::to_string(st.nState));
    if (st.bUndo) undo();
    else redo();
    EXPECT_EQ(hotkeyListShown(), aShown[st.nState]);
  }
  EXPECT_EQ(takeBoxes(), "");
  gaOperModeOptions[0].bShowHotkeyList = bShowList;
}

// A time of day typed in for the production's time profile: once the editor
// is closed the cue starts, without a Go, at the step in which the wall
// clock reaches that time.
TEST_F(EditorActivation, ATimeOfDayTypedInTheEditorStartsTheCueWhenTheClockGetsThere) {
  const int q2 = q2UnderTheShowProfile();
  // Seventy seconds before nine at the show's first frame: the time is set
  // more than the minute ahead in which the start is armed.
  startWallClockAt(localMs(2024, 3, 15, 8, 58, 50));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_TIME));
  EXPECT_EQ(guiGetGadgetText(gWEC.txtTimeProfile[0]), "Show");
  const int nGroups = grUndo.nUndoGroupPtr;
  typeInto(gWEC.txtTimeOfDay[0], "09:00:00");
  EXPECT_EQ(aCue[q2].sACTimeProfile[0], "Show");
  EXPECT_EQ(aCue[q2].sACTimeStart[0], "09:00:00");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "under undo";
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  ASSERT_LT(frame(), showtest::framesOf(9000)) << "the editor took less than ten seconds";

  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_PLAYING, 72000)) << takeBoxes();
  const int64_t fStart = frameOfState(q2, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(fStart, showtest::framesOf(70000)) << "at the frame the clock reaches nine";
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_COMPLETED, 1000));
  run(60);
  expectHeardFrom(fStart);
}

// A time typed a few seconds after it has gone by (the operator catching up
// with a cue that should just have started): the cue starts at once, not a
// minute later completed without having played.
TEST_F(EditorActivation, ATimeOfDayTypedJustAfterItHasGoneByStartsTheCueAtOnce) {
  const int q2 = q2UnderTheShowProfile();
  startWallClockAt(localMs(2024, 3, 15, 9, 0, 5));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_TIME));
  const int64_t fBefore = frame();
  typeInto(gWEC.txtTimeOfDay[0], "09:00:00");
  const int64_t fTyped = frame();
  EXPECT_EQ(aCue[q2].sACTimeStart[0], "09:00:00");
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  ASSERT_LT(frame(), showtest::framesOf(40000)) << "the editor took less than forty seconds";

  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  const int64_t fStart = frameOfState(q2, JIX_CUE_STATE_PLAYING);
  EXPECT_GE(fStart, fBefore);
  EXPECT_LE(fStart, fTyped + showtest::framesOf(200)) << "at once";
  run(60);
  expectHeardFrom(fStart);
}

// A cue whose times of day stand in another order than the production's
// profiles (imported from a production that lists them otherwise): each
// row shows its profile's time, and a time typed into a row changes that
// profile's time alone; the other profile's time stays, and Undo takes the
// change back.
TEST_F(EditorActivation, ATimeOfDayTypedInAProfilesRowKeepsTheOtherProfilesTimes) {
  const int q2 = timeOfDayCueUnderWeekendAndWeekday();
  tyCue& c = aCue[q2];
  c.sACTimeProfile[0] = "Weekday";
  c.sACTimeStart[0] = "19:00:00";
  c.sACTimeProfile[1] = "Weekend";
  c.sACTimeStart[1] = "14:00:00";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[0]), "14:00:00") << "Weekend's row";
  ASSERT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[1]), "19:00:00") << "Weekday's row";
  typeInto(gWEC.txtTimeOfDay[0], "15:00:00");
  const auto timeFor = [&](const std::string& sProfile) {
    for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++)
      if (aCue[q2].sACTimeProfile[static_cast<size_t>(r)] == sProfile) return aCue[q2].sACTimeStart[static_cast<size_t>(r)].str();
    return std::string("(none)");
  };
  EXPECT_EQ(timeFor("Weekend"), "15:00:00");
  EXPECT_EQ(timeFor("Weekday"), "19:00:00");
  select("Q1");
  select("Q2");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[0]), "15:00:00");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[1]), "19:00:00");
  undo();
  EXPECT_EQ(timeFor("Weekend"), "14:00:00");
  EXPECT_EQ(timeFor("Weekday"), "19:00:00");
  EXPECT_EQ(takeBoxes(), "");
}

// A cue imported with a time under a profile this production does not have:
// the time typed into a profile's row takes that entry over, and when it is
// the time the entry held, only the profile's name changes; that is still a
// change, under undo and left to be saved.
TEST_F(EditorActivation, TheSameTimeTypedOverAnotherProfilesEntryIsAChangeUnderUndo) {
  const int q2 = timeOfDayCueUnderWeekendAndWeekday();
  tyCue& c = aCue[q2];
  c.sACTimeProfile[0] = "Matinee";
  c.sACTimeStart[0] = "14:00:00";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[0]), "") << "Weekend's row: the cue has no time for it";
  setLatestUndoGroupIdAtSave();  // as a save leaves it
  ASSERT_FALSE(changedSinceLastSave());
  const int nGroups = grUndo.nUndoGroupPtr;
  typeInto(gWEC.txtTimeOfDay[0], "14:00:00");
  EXPECT_EQ(aCue[q2].sACTimeProfile[0], "Weekend");
  EXPECT_EQ(aCue[q2].sACTimeStart[0], "14:00:00");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "under undo";
  EXPECT_TRUE(changedSinceLastSave()) << "there to be saved";
  undo();
  EXPECT_EQ(aCue[q2].sACTimeProfile[0], "Matinee");
  EXPECT_EQ(aCue[q2].sACTimeStart[0], "14:00:00");
  EXPECT_EQ(takeBoxes(), "");
}

// A timecode start typed into the editor's four parts: once the editor is
// closed, received timecode starts the cue in the step that passes it.
TEST_F(EditorActivation, ATimecodeStartTypedInTheEditorStartsTheCueAsReceivedTimecodePassesIt) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MTC));
  const int nGroups = grUndo.nUndoGroupPtr;
  typeInto(gWEC.txtMTCStartPart[2], "10");
  typeInto(gWEC.txtMTCStartPart[3], "05");
  EXPECT_EQ(aCue[q2].nMTCStartTime, showtest::mtcTime(10200)) << "00:00:10:05";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "the start typed in its parts is one undo group";
  EXPECT_EQ(takeBoxes(), "");
  undo();
  EXPECT_EQ(aCue[q2].nMTCStartTime, 0) << "Undo brings back the start before";
  redo();
  EXPECT_EQ(aCue[q2].nMTCStartTime, showtest::mtcTime(10200));
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  ASSERT_EQ(nLastCueForMTC, 0) << "the cue is the timecode list's one";

  showtest::mtcFullFrame(9000);
  int64_t fPassed = -1;
  for (int64_t t = 9000; t <= 11000; t += showtest::kStepMs) {
    const int64_t f = frame();
    showtest::mtcQuarterFrames(t);
    step();
    doMTCMainLoopWork();
    if (fPassed < 0 && t >= 10200) fPassed = f;
  }
  const int64_t fStart = frameOfState(q2, JIX_CUE_STATE_PLAYING);
  ASSERT_GE(fStart, 0) << "the timecode started it";
  EXPECT_NEAR(static_cast<double>(fStart), static_cast<double>(fPassed), showtest::kStepFrames);
  ASSERT_TRUE(runUntil([&] { return aCue[q2].nCueState != JIX_CUE_STATE_PLAYING; }, 1000));
  run(60);
  expectHeardFrom(fStart);
}

// A timecode start typed and saved from the keyboard straight away, the
// caret still in the part typed: the saved production holds that start,
// and after the production is opened again received timecode starts the
// cue there. A part that is no timecode is refused and nothing is saved.
TEST_F(EditorActivation, ATimecodeStartSavedWhileItsPartIsStillBeingTypedIsTheStartSaved) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MTC));
  const auto typeAndSave = [this](const std::string& sSeconds) {
    const int g = gWEC.txtMTCStartPart[2];
    guiSetActiveGadget(g);
    settle();
    guiStringSelectAll(g);
    guiInjectText(g, sSeconds);
    settle();
    ASSERT_EQ(guiGetActiveGadget(WET), g) << "still typing";
    pressEditorButton(18);
  };
  ASSERT_NO_FATAL_FAILURE(typeAndSave("75"));
  EXPECT_NE(takeBoxes(), "") << "no start of 75 seconds";
  EXPECT_EQ(savedWithoutSaveInfo().find("MTCStartTimeForCue"), std::string::npos) << "nothing saved";
  ASSERT_NO_FATAL_FAILURE(typeAndSave("10"));
  EXPECT_EQ(aCue[q2].nMTCStartTime, showtest::mtcTime(10000));
  EXPECT_NE(savedWithoutSaveInfo().find("<MTCStartTimeForCue>00:00:10:00</MTCStartTimeForCue>"), std::string::npos);
  EXPECT_EQ(takeBoxes(), "");
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  std::string sError;
  ASSERT_TRUE(ShowRunner::openShow(sShowFile_, &sError)) << sError;
  ASSERT_EQ(nLastCueForMTC, 0) << "Q2 is the timecode list's one";
  receiveTimecodeFrom9To11s();
  EXPECT_LT(frameOfState(getCuePtr("Q1"), JIX_CUE_STATE_PLAYING), 0) << "the manual cue is not started";
  EXPECT_GE(frameOfState(getCuePtr("Q2"), JIX_CUE_STATE_PLAYING), 0) << "started at 10 s";
}

// The timecode starts the cue that is now the timecode cue, after the editor
// moved it to another place in the list or switched it off or on.
struct tyTimecodeEdit {
  const char* sName;
  bool bOffInFile;  // Q2 saved switched off
  int nSideButton;  // 0: Q2's Enabled box is clicked
  bool bQ2Plays;
};

class EditorTimecodeEdit : public EditorActivation, public ::testing::WithParamInterface<tyTimecodeEdit> {};

TEST_P(EditorTimecodeEdit, TheTimecodeStartsTheTimecodeCueAsTheEditorLeftIt) {
  const tyTimecodeEdit& c = GetParam();
  const int q = timecodeCueAfterManualOne(10000);
  aCue[q].bEnabled = aCue[q].bCueCurrentlyEnabled = !c.bOffInFile;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  if (c.nSideButton) {
    ASSERT_NO_FATAL_FAILURE(side(c.nSideButton));
  } else {
    guiInjectClick(gWEC.chkEnabled, 4, 4);
    settleAfter(40);
    ASSERT_EQ(aCue[q].bEnabled, c.bOffInFile);
  }
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  receiveTimecodeFrom9To11s();
  EXPECT_LT(frameOfState(getCuePtr("Q1"), JIX_CUE_STATE_PLAYING), 0) << "the manual cue is not started";
  EXPECT_EQ(frameOfState(getCuePtr("Q2"), JIX_CUE_STATE_PLAYING) >= 0, c.bQ2Plays);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditorTimecodeEdit,
                         ::testing::Values(tyTimecodeEdit{"MovedAboveTheManualCue", false, kMoveUp, true},
                                           tyTimecodeEdit{"SwitchedOff", false, 0, false},
                                           tyTimecodeEdit{"SwitchedOn", true, 0, true}),
                         [](const ::testing::TestParamInfo<tyTimecodeEdit>& i) { return std::string(i.param.sName); });

// The timecode starts the cue at the start an Undo or Redo in the editor
// left it, the start typed in its parts or the method put back, while the
// editor stays open beside the show (its close links the cues afresh).
struct tyTimecodeUndo {
  const char* sName;
  int nStartInFileMs;
  const char* sSecondsTyped;  // "" leaves the start alone and makes the cue a manual one
  int nRedos;                 // after the one Undo
  bool bQ2Plays;              // in the timecode passed, 9 to 11 s
};

std::ostream& operator<<(std::ostream& os, const tyTimecodeUndo& c) { return os << c.sName; }

class EditorTimecodeUndo : public EditorActivation, public ::testing::WithParamInterface<tyTimecodeUndo> {};

TEST_P(EditorTimecodeUndo, TheTimecodeStartsTheCueAsTheUndoOrRedoLeftIt) {
  const tyTimecodeUndo& c = GetParam();
  const int q = timecodeCueAfterManualOne(c.nStartInFileMs);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  if (*c.sSecondsTyped) {
    typeInto(gWEC.txtMTCStartPart[2], c.sSecondsTyped);
    ASSERT_NE(aCue[q].nMTCStartTime, showtest::mtcTime(c.nStartInFileMs)) << "the start typed";
  } else {
    ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MAN));
  }
  EXPECT_EQ(takeBoxes(), "");
  undo();
  ASSERT_EQ(aCue[q].nActivationMethod, JIX_ACT_MTC);
  ASSERT_EQ(aCue[q].nMTCStartTime, showtest::mtcTime(c.nStartInFileMs)) << "the Undo puts the start back";
  for (int i = 0; i < c.nRedos; i++) redo();
  receiveTimecodeFrom9To11s();
  EXPECT_EQ(frameOfState(q, JIX_CUE_STATE_PLAYING) >= 0, c.bQ2Plays);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditorTimecodeUndo,
    ::testing::Values(tyTimecodeUndo{"AStartMovedIntoTheTimecodeAndUndone", 20000, "10", 0, false},
                      tyTimecodeUndo{"AStartMovedOutOfTheTimecodeAndUndone", 10000, "20", 0, true},
                      tyTimecodeUndo{"AManualCueMadeAndUndone", 10000, "", 0, true},
                      tyTimecodeUndo{"AManualCueMadeUndoneAndRedone", 10000, "", 1, false}),
    [](const ::testing::TestParamInfo<tyTimecodeUndo>& i) { return std::string(i.param.sName); });


// A change of method keeps what the new method shares with the old and
// resets the rest: the key and label of a hotkey cue stay while it stays a
// hotkey cue and go with the last hotkey method, and every sub-cue's marks
// follow the cue's.
TEST_F(EditorActivation, AChangeOfMethodKeepsOrClearsTheKeyAndTheSubCuesFollow) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(300), 200000)});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  guiSetGadgetState(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("K"), -1));
  settleAfter(60);
  typeInto(gWEC.txtHotkeyLabel, "Knock");
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  const int nK = getHotkeyPtrForHotkey("K");
  struct tyCase {
    int nMethod;
    const char* sKey;
    const char* sLabel;
    bool bHotkey, bExt, bCallable;
  };
  const tyCase kCases[] = {
      {JIX_ACT_HK_TOGGLE, "K", "Knock", true, false, false}, {JIX_ACT_HK_NOTE, "K", "Knock", true, false, false},
      {JIX_ACT_EXT_TRIGGER, "", "", false, true, false},     {JIX_ACT_CALL_CUE, "", "", false, false, true},
      {JIX_ACT_MAN, "", "", false, false, false},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.nMethod);
    ASSERT_NO_FATAL_FAILURE(chooseMethod(c.nMethod));
    const tyCue& q = aCue[q2];
    EXPECT_EQ(q.nActivationMethodReqd, c.nMethod);
    EXPECT_EQ(q.sHotkey, c.sKey);
    EXPECT_EQ(q.sHotkeyLabel, c.sLabel);
    EXPECT_EQ(guiGetGadgetText(gWEC.txtHotkeyLabel), c.sLabel);
    EXPECT_EQ(gaCurrHotkey[static_cast<size_t>(nK)].nCuePtr, c.bHotkey ? q2 : -1) << "K plays Q2";
    EXPECT_EQ(q.bHotkey, c.bHotkey);
    EXPECT_EQ(q.bExtAct, c.bExt);
    EXPECT_EQ(q.bCallable, c.bCallable);
    int nSubs = 0;
    for (int j = q.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex, nSubs++) {
      EXPECT_EQ(aSub[j].bHotkey, c.bHotkey) << "sub-cue " << aSub[j].nSubNo;
      EXPECT_EQ(aSub[j].bExtAct, c.bExt) << "sub-cue " << aSub[j].nSubNo;
      EXPECT_EQ(aSub[j].bCallable, c.bCallable) << "sub-cue " << aSub[j].nSubNo;
    }
    EXPECT_EQ(nSubs, 2);
  }
  EXPECT_EQ(takeBoxes(), "");
}


// The time-of-day rows: a row without a profile name takes no time, and
// the beginning of "manual", in any case, is stored as "Manual".
TEST_F(EditorActivation, ATimeOfDayRowTakesManualFromItsFirstLettersAndARowWithoutAProfileNoTime) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sTimeProfile[1] = "Late";
  grProd.sDefaultTimeProfile = "Show";
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_TIME));
  for (int i = 0; i < 4; i++) EXPECT_EQ(getEnabled(gWEC.txtTimeOfDay[i]), i < 2 ? 1 : 0) << "row " << i;
  for (const char* sTyped : {"mA", "MANU", "m"}) {
    SCOPED_TRACE(sTyped);
    typeInto(gWEC.txtTimeOfDay[1], "21:00");
    typeInto(gWEC.txtTimeOfDay[1], sTyped);
    EXPECT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[1]), "Manual");
    int r = 0;
    while (r < JIX_MAX_TIME_PROFILE && aCue[q2].sACTimeProfile[static_cast<size_t>(r)] != "Late") r++;
    ASSERT_LT(r, JIX_MAX_TIME_PROFILE) << "Late's entry";
    EXPECT_EQ(aCue[q2].sACTimeStart[static_cast<size_t>(r)], "Manual");
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A time of day cleared in the editor takes the cue's time for that profile
// away: the cue is set aside under it at once, as it is once the production
// is saved and opened again (the file keeps no entry without a time); Undo
// puts the time back, and Late's time stays through it all.
TEST_F(EditorActivation, ATimeOfDayClearedInTheEditorSetsTheCueAsideAsTheSavedProductionDoes) {
  const int q2 = q2UnderTheShowProfile();
  grProd.sTimeProfile[1] = "Late";
  aCue[q2].nActivationMethod = aCue[q2].nActivationMethodReqd = JIX_ACT_TIME;
  aCue[q2].sACTimeProfile[0] = "Show";
  aCue[q2].sACTimeStart[0] = "09:00:00";
  aCue[q2].sACTimeProfile[1] = "Late";
  aCue[q2].sACTimeStart[1] = "21:00:00";
  startWallClockAt(localMs(2024, 3, 15, 8, 58, 50));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[0]), "09:00:00");
  ASSERT_LE(aCue[q2].nCueState, JIX_CUE_STATE_READY) << "waits for nine";
  clearField(gWEC.txtTimeOfDay[0]);
  EXPECT_EQ(guiGetGadgetText(gWEC.txtTimeOfDay[0]), "");
  for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++)
    EXPECT_NE(upperCaseText(aCue[q2].sACTimeProfile[static_cast<size_t>(r)]), "SHOW") << "entry " << r;
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_IGNORED) << "no time under the profile in force";
  undo();
  EXPECT_EQ(aCue[q2].sACTimeProfile[0], "Show");
  EXPECT_EQ(aCue[q2].sACTimeStart[0], "09:00:00");
  EXPECT_LE(aCue[q2].nCueState, JIX_CUE_STATE_READY) << "the undo puts the time and the wait back";
  redo();
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_IGNORED);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_IGNORED) << "as the editor left it";
  EXPECT_EQ(aCue[2].sACTimeProfile[0], "Late") << "the other profile's time kept";
  EXPECT_EQ(aCue[2].sACTimeStart[0], "21:00:00");
  EXPECT_EQ(takeBoxes(), "");
}

// A time of day typed for a cue that had none under the profile in force,
// then corrected at once: the cue starts at the corrected time, and the cue
// that follows its end starts at that end.
TEST_F(EditorActivation, ATimeOfDayCorrectedRightAfterItWasTypedIsTheTimeTheCueStartsAt) {
  const int q2 = q2UnderTheShowProfile();
  const int q3 = cueOf("Q3", 300, 200000);
  aCue[q3].nActivationMethod = aCue[q3].nActivationMethodReqd = JIX_ACT_AUTO;
  aCue[q3].sAutoActCue = "Q2";
  aCue[q3].nAutoActPosn = 2;  // at Q2's end
  startWallClockAt(localMs(2024, 3, 15, 8, 58, 50));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_TIME));
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_IGNORED) << "no time yet";
  typeInto(gWEC.txtTimeOfDay[0], "09:00:00");
  const int nFirst = aCue[q2].nTODStartDate;
  typeInto(gWEC.txtTimeOfDay[0], "09:00:30");
  EXPECT_EQ(aCue[q2].sACTimeStart[0], "09:00:30");
  EXPECT_EQ(aCue[q2].nTODStartDate - nFirst, 30) << "armed for the time typed last";
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  run(3000);
  EXPECT_EQ(frameOfState(q3, JIX_CUE_STATE_PLAYING), -1) << "Q3 waits for Q2's end";
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_PLAYING, 102000)) << takeBoxes();
  EXPECT_EQ(frameOfState(q2, JIX_CUE_STATE_PLAYING), showtest::framesOf(100000)) << "at half a minute past nine";
  ASSERT_TRUE(reaches(q3, JIX_CUE_STATE_PLAYING, 1000));
  EXPECT_EQ(frameOfState(q3, JIX_CUE_STATE_PLAYING), frameOfState(q2, JIX_CUE_STATE_COMPLETED))
      << "Q3 at Q2's end, and not before (Q2 taken out of setting aside is no end)";
  EXPECT_EQ(takeBoxes(), "");
}

// The key list of the common bank names the banks whose cues use a key;
// another bank's list names the cue of its own bank on the key, else the
// common bank's cue.
TEST_F(EditorActivation, TheKeyListNamesWhoUsesEachKeyInTheBankShown) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  struct tyHolder {
    const char* sCue;
    int nBank;
    const char* sKey;
  };
  for (const tyHolder& h : {tyHolder{"Q3", 5, "K"}, tyHolder{"Q4", 2, "K"}, tyHolder{"Q5", 0, "L"}}) {
    const int q = cueOf(h.sCue, 300);
    aCue[q].nActivationMethod = aCue[q].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
    aCue[q].nHotkeyBank = h.nBank;
    aCue[q].sHotkey = h.sKey;
  }
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  const auto entry = [](const char* sKey) {
    return guiGetGadgetItemText(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey(sKey), -1));
  };
  struct tyCase {
    int nBank;
    const char* sK;
    const char* sL;
  };
  for (const tyCase& c : {tyCase{0, "K (2,5)", "L - Q5"}, tyCase{2, "K - Q4", "L (*) Q5"}, tyCase{3, "K", "L (*) Q5"}}) {
    SCOPED_TRACE(c.nBank);
    guiSetGadgetState(gWEC.cboHotkeyBank, indexForComboBoxData(gWEC.cboHotkeyBank, c.nBank, -1));
    settleAfter(60);
    ASSERT_EQ(aCue[q2].nHotkeyBank, c.nBank);
    EXPECT_EQ(entry("K"), c.sK);
    EXPECT_EQ(entry("L"), c.sL);
    EXPECT_EQ(entry("M"), "M");
  }
  EXPECT_EQ(takeBoxes(), "");
}


// In the run modes that mix a linear list with cues fired by their MIDI/DMX
// cue numbers, a number typed in the editor makes the cue one of the
// latter at once, and clearing it makes it linear again: with every such
// cue kept loaded, the cue is pre-opened and, played with the editor still
// open, is ready to be fired again rather than completed.
TEST_F(EditorActivation, AMidiCueNumberTypedInTheEditorMakesTheCueNonLinearAtOnce) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  grProd.nRunMode = 4;  // linear, and every numbered cue kept loaded
  grProd.bEnableMidiCue = true;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_FALSE(aCue[q1].bNonLinearCue);
  ASSERT_FALSE(aCue[q1].bPreOpen);

  typeInto(gWEC.txtMidiCue, "12");
  ASSERT_EQ(aCue[q1].sMidiCue, "12");
  EXPECT_TRUE(aCue[q1].bNonLinearCue);
  EXPECT_TRUE(aCue[q1].bPreOpen);
  clearField(gWEC.txtMidiCue);
  ASSERT_EQ(aCue[q1].sMidiCue, "");
  EXPECT_FALSE(aCue[q1].bNonLinearCue);
  EXPECT_FALSE(aCue[q1].bPreOpen);
  typeInto(gWEC.txtMidiCue, "12");
  EXPECT_EQ(takeBoxes(), "");

  run(grGeneralOptions.nDoubleClickTime + 20);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 1000));
  ASSERT_TRUE(runUntil([&] { return aCue[q1].nCueState != JIX_CUE_STATE_PLAYING; }, 2000));
  run(60);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY) << "ready to be fired by its number again";
  EXPECT_FALSE(aCue[q2].bNonLinearCue);
  grProd.nRunMode = 0;
}

// The controlling-cue list of an auto-start cue: in the linear run mode the
// earlier cues, nearest first, unless the cue already follows a later one;
// in any other run mode every cue in order.
TEST_F(EditorActivation, TheControllingCueListFollowsTheRunMode) {
  for (const char* s : {"Q1", "Q2", "Q3", "Q4"}) cueOf(s, 300);
  const int q3 = getCuePtr("Q3");
  tyCue& c = aCue[q3];
  c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_AUTO;
  c.nAutoActPosn = 2;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  const auto listed = [] {
    std::string s;
    for (int i = 0; i < guiCountGadgetItems(gWEC.cboAutoActivateCue); i++)
      s += guiGetGadgetItemText(gWEC.cboAutoActivateCue, i).substr(0, 2) + "|";
    return s;
  };
  struct tyCase {
    int nRunMode;
    const char* sFollows;
    const char* sListed;
  };
  for (const tyCase& t : {tyCase{0, "Q1", "|Pr|Q2|Q1|"}, tyCase{0, "Q4", "|Pr|Q1|Q2|Q3|Q4|"},
                          tyCase{1, "Q1", "|Pr|Q1|Q2|Q3|Q4|"}}) {
    SCOPED_TRACE(std::string("run mode ") + std::to_string(t.nRunMode) + ", following " + t.sFollows);
    grProd.nRunMode = t.nRunMode;
    c.sAutoActCue = t.sFollows;
    c.nAutoActCuePtr = getCuePtr(t.sFollows);
    ASSERT_NO_FATAL_FAILURE(select("Q1"));
    ASSERT_NO_FATAL_FAILURE(select("Q3"));
    EXPECT_EQ(listed(), t.sListed);
    EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), buildCueForCBO(getCuePtr(t.sFollows)));
  }
  grProd.nRunMode = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// A cue made an auto-start cue follows the cue before it when it has one.
// The first cue has none: in a run mode that lists every cue, the entry
// after the blank one is the cue itself, which is not taken for it (no
// message that it cannot follow itself); it is left without a controlling
// cue for the operator to choose.
TEST_F(EditorActivation, AutoStartChosenForACueFollowsThePreviousCueAndTheFirstCueNone) {
  for (const char* s : {"Q1", "Q2", "Q3"}) cueOf(s, 300);
  struct tyCase {
    int nRunMode;
    const char* sCue;
    int nSelType;
    const char* sFollows;
  };
  const tyCase kCases[] = {{0, "Q1", 0, ""}, {1, "Q1", 0, ""}, {0, "Q2", 1, "Q1"}, {1, "Q3", 1, "Q2"}};
  bool bOpen = false;
  for (const tyCase& t : kCases) {
    SCOPED_TRACE(std::string("run mode ") + std::to_string(t.nRunMode) + ", " + t.sCue);
    grProd.nRunMode = t.nRunMode;
    const int q = getCuePtr(t.sCue);
    // The cue is shown afresh, as the run mode it was set in has it.
    if (!bOpen) {
      ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
      bOpen = true;
    } else {
      ASSERT_NO_FATAL_FAILURE(select(std::string(t.sCue) == "Q1" ? "Q2" : "Q1"));
    }
    ASSERT_NO_FATAL_FAILURE(select(t.sCue));
    ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
    const tyCue& c = aCue[q];
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(c.nAutoActCueSelType, t.nSelType);
    EXPECT_EQ(c.sAutoActCue, t.sFollows);
    EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), t.nSelType == 1 ? Lang("WEC", "PreviousCue") : "");
    ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MAN));
  }
  grProd.nRunMode = 0;
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// The editor opened straight on an auto-start cue once the show has played
// (a double click on its row, or the editor's key with the cue highlighted)
// shows the position and the controlling cue the cue holds, and lets the
// operator move on without a word.
TEST_F(EditorActivation, TheEditorOpenedOnAnAutoStartCueAfterAPlayShowsItsPositionAndCue) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  const int q3 = cueOf("Q3", 300, 200000);
  {
  tyCue& c = aCue[q2];
  c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_AUTO;
  c.sAutoActCue = "Q1";
  c.nAutoActPosn = 1;
  c.nAutoActTime = 100;
  }
  openShow();
  const tyCue& c = aCue[q2];
  playCueViaCas(q1, -1, 0);
  ASSERT_TRUE(reaches(q2, JIX_CUE_STATE_PLAYING, 2000)) << "Q2 starts 0.1 s after Q1";
  for (int q : {q1, q2}) ASSERT_TRUE(reaches(q, JIX_CUE_STATE_COMPLETED, 3000));

  callEditor(q2);
  settle();
  ASSERT_TRUE(gbEditorOpen);
  expectCueShown(q2);
  EXPECT_EQ(guiGetGadgetText(gWEC.cboActivationMethod), Lang("WEC", "acmAuto"));
  EXPECT_EQ(guiGetGadgetText(gWEC.txtAutoActivateTime), "0.10");
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivatePosn), Lang("WEC", "acpStart"));
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), buildCueForCBO(q1));
  EXPECT_EQ(c.nAutoActPosn, 1) << "the cue keeps its position";
  EXPECT_EQ(c.sAutoActCue, "Q1");
  picture("activation-after-play.png");

  takeBoxes();
  clickNode(aCue[q3].nNodeKey);
  EXPECT_EQ(nEditCuePtr, q3) << "the operator moves on";
  EXPECT_EQ(takeBoxes(), "");
}

// A cue that starts after its own file is loaded follows no cue: its
// controlling-cue list stays shut whenever the cue is shown, as it shuts
// when that position is chosen, and opens for a position that follows one.
TEST_F(EditorActivation, TheControllingCueListOfACueStartedOnceItsFileIsLoadedStaysShut) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  aCue[q2].nActivationMethod = aCue[q2].nActivationMethodReqd = JIX_ACT_AUTO;
  aCue[q2].nAutoActPosn = 4;
  aCue[q2].nAutoActTime = 0;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(guiGetGadgetText(gWEC.cboAutoActivatePosn), Lang("WEC", "acpLoad"));
  EXPECT_FALSE(getEnabled(gWEC.cboAutoActivateCue)) << "shown first";
  clickNode(aCue[q1].nNodeKey);
  clickNode(aCue[q2].nNodeKey);
  EXPECT_FALSE(getEnabled(gWEC.cboAutoActivateCue)) << "shown again";
  guiSetGadgetState(gWEC.cboAutoActivatePosn, indexForComboBoxData(gWEC.cboAutoActivatePosn, 2, -1));
  settleAfter(60);
  EXPECT_TRUE(getEnabled(gWEC.cboAutoActivateCue)) << "after the end of a cue";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// A cue made an auto-start cue when the position last chosen was "after cue
// file loaded" takes that position and follows no cue: the controlling-cue
// list stays shut and blank, and the cue is left without a word, as one set
// to that position by hand. Saved and opened again it is the same.
TEST_F(EditorActivation, AutoStartChosenAfterTheFileLoadedPositionFollowsNoCue) {
  for (const char* s : {"Q1", "Q2", "Q3"}) cueOf(s, 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q2")));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
  ASSERT_NO_FATAL_FAILURE(chooseItem(gWEC.cboAutoActivatePosn, indexForComboBoxData(gWEC.cboAutoActivatePosn, 4, -1)));
  // Undo gives back the previous cue with the position it followed.
  const tyCue& c2 = aCue[getCuePtr("Q2")];
  undo();
  EXPECT_EQ(c2.nAutoActPosn, 2);
  EXPECT_EQ(c2.nAutoActCueSelType, 1);
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), Lang("WEC", "PreviousCue"));
  redo();
  EXPECT_EQ(c2.nAutoActPosn, 4);
  EXPECT_EQ(c2.nAutoActCueSelType, 0);
  clickNode(aCue[getCuePtr("Q3")].nNodeKey);
  EXPECT_EQ(takeBoxes(), "") << "Q2 left";
  ASSERT_EQ(nEditCuePtr, getCuePtr("Q3"));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
  for (const char* sLabel : {"Q2", "Q3"}) {
    SCOPED_TRACE(sLabel);
    const tyCue& c = aCue[getCuePtr(sLabel)];
    EXPECT_EQ(c.nAutoActPosn, 4);
    EXPECT_EQ(c.nAutoActCueSelType, 0) << "not the previous cue";
    EXPECT_EQ(c.sAutoActCue, "");
  }
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivatePosn), Lang("WEC", "acpLoad"));
  EXPECT_FALSE(getEnabled(gWEC.cboAutoActivateCue));
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), "");
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  EXPECT_EQ(takeBoxes(), "") << "Q3 left";
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  for (const char* sLabel : {"Q2", "Q3"}) {
    SCOPED_TRACE(std::string("reopened, ") + sLabel);
    const tyCue& c = aCue[getCuePtr(sLabel)];
    EXPECT_EQ(c.nAutoActPosn, 4);
    EXPECT_EQ(c.nAutoActCueSelType, 0);
    EXPECT_EQ(c.sAutoActCue, "");
  }
}

// The blank entry of the controlling-cue list leaves the cue without a
// controlling cue, whatever it held: the previous cue or a cue by name. The
// cue then cannot be left until one is chosen, as any auto-start cue
// without one.
TEST_F(EditorActivation, TheBlankControllingCueEntryLeavesTheCueWithoutOne) {
  for (const char* s : {"Q1", "Q2", "Q3"}) cueOf(s, 300);
  const int q3 = getCuePtr("Q3");
  {
    tyCue& c = aCue[q3];
    c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_AUTO;
    c.nAutoActPosn = 2;
    c.nAutoActTime = 0;
    c.nAutoActCueSelType = 1;
  }
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q3));
  const tyCue& c = aCue[q3];
  ASSERT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), Lang("WEC", "PreviousCue"));
  // The blank choice is undone with the controlling cue it took away.
  ASSERT_NO_FATAL_FAILURE(chooseItem(gWEC.cboAutoActivateCue, 0));
  ASSERT_EQ(c.sAutoActCue, "");
  undo();
  EXPECT_EQ(c.nAutoActCueSelType, 1);
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), Lang("WEC", "PreviousCue"));
  struct tyCase {
    const char* sHeld;  // the entry chosen before the blank one
    int nSelType;
    const char* sFollows;
  };
  for (const tyCase& t : {tyCase{"", 1, "Q2"}, tyCase{"Q1", 0, "Q1"}}) {
    SCOPED_TRACE(std::string("holding ") + (*t.sHeld ? t.sHeld : "the previous cue"));
    if (*t.sHeld) {
      ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboAutoActivateCue, buildCueForCBO(getCuePtr(t.sHeld))));
    }
    EXPECT_EQ(c.nAutoActCueSelType, t.nSelType);
    EXPECT_EQ(c.sAutoActCue, t.sFollows);
    ASSERT_NO_FATAL_FAILURE(chooseItem(gWEC.cboAutoActivateCue, 0));
    EXPECT_EQ(c.nAutoActCueSelType, 0);
    EXPECT_EQ(c.sAutoActCue, "") << "nothing held behind the blank entry";
    EXPECT_EQ(c.nAutoActCuePtr, -1);
    EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), "");
    EXPECT_EQ(takeBoxes(), "");
    clickNode(aCue[getCuePtr("Q1")].nNodeKey);
    EXPECT_EQ(nEditCuePtr, q3) << "an auto-start cue needs its controlling cue";
    EXPECT_NE(takeBoxes().find(LangWithParams("Errors", "MustBeSelected", Lang("WEC", "AutoActivateCue"))),
              std::string::npos);
  }
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboAutoActivateCue, buildCueForCBO(getCuePtr("Q2"))));
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(select("Q3"));
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), buildCueForCBO(getCuePtr("Q2")));
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A cue taken off its hotkey keeps no bank behind the bank the editor shows
// for it: made a hotkey cue again, it is in the bank the editor shows, the
// common one, and its key plays it whichever bank is current.
TEST_F(EditorActivation, ACueMadeAHotkeyCueAgainIsInTheBankTheEditorShows) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  guiSetGadgetState(gWEC.cboHotkeyBank, indexForComboBoxData(gWEC.cboHotkeyBank, 3, -1));
  settleAfter(60);
  guiSetGadgetState(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("K"), -1));
  settleAfter(60);
  ASSERT_EQ(aCue[q2].nHotkeyBank, 3);
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MAN));
  // The undo of the method puts the bank back with the key.
  undo();
  EXPECT_EQ(aCue[q2].nActivationMethod, JIX_ACT_HK_TRIGGER);
  EXPECT_EQ(aCue[q2].nHotkeyBank, 3);
  EXPECT_EQ(aCue[q2].sHotkey, "K");
  redo();
  ASSERT_EQ(aCue[q2].nActivationMethod, JIX_ACT_MAN);
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  guiSetGadgetState(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("K"), -1));
  settleAfter(60);
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  const int nShown = static_cast<int>(getCurrentItemData(gWEC.cboHotkeyBank, -1));
  EXPECT_EQ(nShown, 0) << "the editor shows the common bank";
  EXPECT_EQ(aCue[q2].nHotkeyBank, nShown) << "the cue is in another bank than the one shown";
  EXPECT_EQ(gaHotkey[0][static_cast<size_t>(getHotkeyPtrForHotkey("K"))].nCuePtr, q2) << "K of the common bank plays Q2";
  EXPECT_EQ(takeBoxes(), "");
}

// A manual cue that a file kept in bank 3 (as files saved before a cue left
// its bank with its key hold it) is shown in the common bank, and made a
// hotkey cue it is in that bank.
TEST_F(EditorActivation, AManualCueAFileKeptInABankBecomesAHotkeyCueOfTheBankShown) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  aCue[q2].nHotkeyBank = 3;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(getCurrentItemData(gWEC.cboHotkeyBank, -1), 0) << "shown in the common bank";
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  guiSetGadgetState(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("K"), -1));
  settleAfter(60);
  ASSERT_EQ(aCue[q2].sHotkey, "K");
  EXPECT_EQ(getCurrentItemData(gWEC.cboHotkeyBank, -1), 0);
  EXPECT_EQ(aCue[q2].nHotkeyBank, 0);
  EXPECT_EQ(gaHotkey[0][static_cast<size_t>(getHotkeyPtrForHotkey("K"))].nCuePtr, q2) << "K of the common bank plays Q2";
  EXPECT_EQ(takeBoxes(), "");
}

namespace {

// The activation fields of a cue and what the panel shows of them.
struct tyActivationShown {
  int nMethod, nMethodReqd, nSelType, nAutoPtr, nPosn, nDelay, nBank, nMTC;
  std::string sAutoCue, sKey, sKeyLabel;
  bool bHotkey, bExt, bCallable;
  std::string sTimes;
  int nPosnShown, nBankShown, nKeyShown;
  std::string sMethodShown, sCueShown, sDelayShown, sLabelShown;
  std::string sSubMarks;
  std::string sKeyK;  // the banks in whose key table K names a cue, and the cue
  int nCueListOpen;   // whether the controlling-cue list can be opened (-1 hidden)

  bool operator==(const tyActivationShown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const tyActivationShown& a) {
  return os << "method " << a.nMethod << "/" << a.nMethodReqd << " (" << a.sMethodShown << ") sel " << a.nSelType
            << " cue '" << a.sAutoCue << "' #" << a.nAutoPtr << " shown '" << a.sCueShown << "' posn " << a.nPosn
            << " shown " << a.nPosnShown << " delay " << a.nDelay << " shown '" << a.sDelayShown << "' bank "
            << a.nBank << " shown " << a.nBankShown << " key '" << a.sKey << "' shown " << a.nKeyShown << " label '"
            << a.sKeyLabel << "' shown '" << a.sLabelShown << "' marks " << a.bHotkey << a.bExt << a.bCallable
            << " subs " << a.sSubMarks << " times " << a.sTimes << " mtc " << a.nMTC << " K in " << a.sKeyK
            << " cue list open " << a.nCueListOpen;
}

tyActivationShown activationShown(int q) {
  const tyCue& c = aCue[q];
  tyActivationShown a{c.nActivationMethod, c.nActivationMethodReqd, c.nAutoActCueSelType, c.nAutoActCuePtr,
                      c.nAutoActPosn, c.nAutoActTime, c.nHotkeyBank, c.nMTCStartTime, c.sAutoActCue.str(),
                      c.sHotkey.str(), c.sHotkeyLabel.str(), c.bHotkey, c.bExtAct, c.bCallable, "",
                      static_cast<int>(getCurrentItemData(gWEC.cboAutoActivatePosn, -1)),
                      static_cast<int>(getCurrentItemData(gWEC.cboHotkeyBank, -1)),
                      static_cast<int>(getCurrentItemData(gWEC.cboHotkey, -9)),
                      guiGetGadgetText(gWEC.cboActivationMethod), guiGetGadgetText(gWEC.cboAutoActivateCue),
                      guiGetGadgetText(gWEC.txtAutoActivateTime), guiGetGadgetText(gWEC.txtHotkeyLabel), "", "",
                      getEnabled(gWEC.cboAutoActivateCue)};
  // What a hidden group shows is no part of what the operator sees.
  if (!(c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF)) {
    a.nPosnShown = a.nCueListOpen = -1;
    a.sCueShown = a.sDelayShown = "(hidden)";
  }
  if (!c.bHotkey) {
    a.nBankShown = a.nKeyShown = -1;
    a.sLabelShown = "(hidden)";
  }
  for (size_t r = 0; r < c.sACTimeStart.size(); r++)
    a.sTimes += c.sACTimeProfile[r].str() + "=" + c.sACTimeStart[r].str() + ";";
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    a.sSubMarks += std::to_string(aSub[j].bHotkey) + std::to_string(aSub[j].bExtAct) + std::to_string(aSub[j].bCallable) + ";";
  const size_t k = static_cast<size_t>(getHotkeyPtrForHotkey("K"));
  for (size_t b = 0; b < JIX_HOTKEY_BANKS; b++)
    if (!gaHotkey[b][k].sCue.empty()) a.sKeyK += std::to_string(b) + ":" + gaHotkey[b][k].sCue + ";";
  return a;
}

// Every activation field changed in the editor, one after another, then
// each change undone and redone in turn: after each step the cue holds, the
// panel shows and the key table plays what it did when the cue stood so.
TEST_F(EditorActivation, EachActivationFieldUndoneAndRedoneComesBackWithWhatThePanelShows) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300);
  const int q3 = cueOf("Q3", 300, 100000);
  addAudioSub(q3, {indexTone("Q3b.wav", showtest::framesOf(300), 200000)});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q3));
  std::vector<tyActivationShown> aStates{activationShown(q3)};
  const auto pick = [this](int g, int nData) {
    const int n = indexForComboBoxData(g, nData, -1);
    ASSERT_GE(n, 0) << "entry " << nData << " offered";
    guiSetGadgetState(g, n);
    settleAfter(60);
  };
  const auto note = [&](const char* sWhat) {
    aStates.push_back(activationShown(q3));
    ASSERT_NE(aStates.back(), aStates[aStates.size() - 2]) << sWhat << " changed something";
  };
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
  note("auto start");
  typeInto(gWEC.txtAutoActivateTime, "1.5");
  note("delay");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboAutoActivatePosn, 1));
  note("position");
  {
    int n = -1;
    for (int i = 0; i < guiCountGadgetItems(gWEC.cboAutoActivateCue); i++)
      if (guiGetGadgetItemText(gWEC.cboAutoActivateCue, i) == buildCueForCBO(q1)) n = i;
    ASSERT_GE(n, 0) << "Q1 offered";
    guiSetGadgetState(gWEC.cboAutoActivateCue, n);
    settleAfter(60);
  }
  note("controlling cue");
  ASSERT_EQ(aCue[q3].sAutoActCue, "Q1");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboAutoActivatePosn, 4));
  note("after file loaded");
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  note("hotkey");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboHotkeyBank, 3));
  note("bank");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboHotkey, getHotkeyPtrForHotkey("K")));
  note("key");
  ASSERT_EQ(aStates.back().sKeyK, "3:Q3;") << "K of bank 3 plays Q3";
  typeInto(gWEC.txtHotkeyLabel, "Knock");
  note("key label");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboHotkey, -1));
  note("no key");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboHotkeyBank, 4));
  note("bank without a key");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboHotkey, getHotkeyPtrForHotkey("K")));
  note("key again");
  typeInto(gWEC.txtHotkeyLabel, "Knock twice");
  note("key label again");
  ASSERT_NO_FATAL_FAILURE(pick(gWEC.cboHotkeyBank, 5));
  note("second bank");
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_TIME));
  note("time based");
  typeInto(gWEC.txtTimeOfDay[0], "20:15");
  note("time of day");
  EXPECT_EQ(takeBoxes(), "");

  for (size_t i = aStates.size() - 1; i > 0; i--) {
    SCOPED_TRACE("undo to state " + std::to_string(i - 1));
    const int nPtr = grUndo.nUndoGroupPtr;
    undo();
    EXPECT_LT(grUndo.nUndoGroupPtr, nPtr) << "undone";
    EXPECT_EQ(activationShown(q3), aStates[i - 1]);
  }
  for (size_t i = 1; i < aStates.size(); i++) {
    SCOPED_TRACE("redo to state " + std::to_string(i));
    redo();
    EXPECT_EQ(activationShown(q3), aStates[i]);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A timecode start typed and saved while its field still has the focus is
// in the file saved, as a typed description is: what the panel shows is
// what the production holds.
TEST_F(EditorActivation, ATimecodeStartSavedBeforeItsFieldIsLeftIsInTheFile) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MTC));
  guiSetActiveGadget(gWEC.txtMTCStartPart[2]);
  settle();
  guiStringSelectAll(gWEC.txtMTCStartPart[2]);
  guiInjectText(gWEC.txtMTCStartPart[2], "10");
  settle();
  ASSERT_EQ(guiGetActiveGadget(WET), gWEC.txtMTCStartPart[2]) << "the field still has the focus";
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].nMTCStartTime, showtest::mtcTime(10000)) << "00:00:10:00";
  EXPECT_NE(savedWithoutSaveInfo().find("<MTCStartTimeForCue>00:00:10:00</MTCStartTimeForCue>"), std::string::npos);
  EXPECT_FALSE(changedSinceLastSave()) << "nothing left over to save";
}

}  // namespace

namespace {

// A production whose file holds a cue started at a cue point (a position the
// editor does not offer) leaves a cue made an auto-start cue in the editor
// with a position it does offer, the one last chosen or read among those:
// here after the end of the cue before it, which starts it after that cue
// ends, as the panel shows.
TEST_F(EditorActivation, ACueMadeAutoStartAfterAFileWithACuePointPositionTakesAPositionOffered) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  const int q3 = cueOf("Q3", 300, 200000);
  tyCue& c3 = aCue[q3];
  c3.nActivationMethod = c3.nActivationMethodReqd = JIX_ACT_AUTO;
  c3.nAutoActCueSelType = 1;
  c3.nAutoActPosn = 5;  // "acp" in the file
  c3.nAutoActTime = 0;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(aCue[q3].nAutoActPosn, 5) << "read as the file holds it";
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
  const tyCue& c2 = aCue[q2];
  EXPECT_EQ(c2.nAutoActPosn, 2);
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivatePosn), Lang("WEC", "acpEnd"));
  EXPECT_TRUE(getEnabled(gWEC.cboAutoActivateCue)) << "a position that follows a cue";
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivateCue), Lang("WEC", "PreviousCue"));
  EXPECT_EQ(c2.sAutoActCue, "Q1");
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  run(grGeneralOptions.nDoubleClickTime + 20);

  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 2000));
  EXPECT_TRUE(reaches(q2, JIX_CUE_STATE_COMPLETED, 2000)) << "Q2 started on its own, state " << c2.nCueState;
  run(60);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo + showtest::framesOf(300), 100000, showtest::framesOf(300)), -1)
      << "Q2 from Q1's end";
}

}  // namespace

namespace {

// Auto Start and Auto+Confirm differ only in the confirmation: a cue set to
// start 0.2 s after the start of Q1 keeps that timing when the operator
// switches it to Auto+Confirm and back, as the panel shows, and plays by
// it; one Undo puts back the cue as it was before both. A cue coming from
// another method still starts from a 0 delay after the previous cue.
TEST_F(EditorActivation, SwitchingBetweenAutoStartAndAutoConfirmKeepsTheCuesTiming) {
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300, 100000);
  const int q3 = cueOf("Q3", 300, 200000);
  {
    tyCue& c = aCue[q3];
    c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_AUTO;
    c.sAutoActCue = "Q1";
    c.nAutoActPosn = 1;
    c.nAutoActTime = 200;
  }
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q3));
  const tyActivationShown rTimed = activationShown(q3);
  ASSERT_EQ(rTimed.sDelayShown, "0.20");
  ASSERT_EQ(rTimed.sCueShown, buildCueForCBO(q1));
  const tyCue& c = aCue[q3];
  for (const int nMethod : {JIX_ACT_AUTO_PLUS_CONF, JIX_ACT_AUTO}) {
    SCOPED_TRACE("method " + std::to_string(nMethod));
    ASSERT_NO_FATAL_FAILURE(chooseMethod(nMethod));
    tyActivationShown rWanted = rTimed;
    rWanted.nMethod = rWanted.nMethodReqd = nMethod;
    rWanted.sMethodShown = guiGetGadgetText(gWEC.cboActivationMethod);
    EXPECT_EQ(activationShown(q3), rWanted);
  }
  EXPECT_EQ(takeBoxes(), "");
  // The two switches are one step of the method's undo.
  undo();
  EXPECT_EQ(activationShown(q3), rTimed) << "undone";
  redo();
  EXPECT_EQ(c.nActivationMethod, JIX_ACT_AUTO) << "redone";
  EXPECT_EQ(c.nAutoActTime, 200) << "redone";
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  run(grGeneralOptions.nDoubleClickTime + 20);

  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q3, JIX_CUE_STATE_COMPLETED, 2000)) << "Q3 started on its own";
  run(60);
  // Q1 alone for 0.2 s; once Q1 has ended, Q3 0.1 s into its sound.
  const audiotest::tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo, 0, showtest::framesOf(200)), -1) << "Q1 alone first";
  const int64_t nQ3AtQ1sEnd = showtest::framesOf(100);
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo + showtest::framesOf(300), 200000 + nQ3AtQ1sEnd,
                                      showtest::framesOf(200)),
            -1)
      << "Q3 0.1 s in when Q1 ends";

  // From Manual, Auto+Confirm starts afresh.
  callEditor(q3);
  settle();
  ASSERT_TRUE(gbEditorOpen);
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MAN));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO_PLUS_CONF));
  EXPECT_EQ(c.nAutoActTime, 0);
  EXPECT_EQ(c.nAutoActPosn, nLastAutoActPosn);
  EXPECT_EQ(c.nAutoActCueSelType, 1);
  EXPECT_EQ(c.sAutoActCue, "Q2");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtAutoActivateTime), timeToString(0, 0));
}

}  // namespace

// A manual cue that a file kept with a key (a key plays only a hotkey cue)
// leaves that key free: the key list shows it free, and another cue given
// it takes it and plays on it; a hotkey cue's key is still refused.
TEST_F(EditorActivation, AKeyAManualCueKeptFromAFileIsFreeForAHotkeyCue) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  const int q3 = cueOf("Q3", 300, 200000);
  aCue[q1].sHotkey = "K";
  aCue[q3].nActivationMethod = aCue[q3].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[q3].sHotkey = "M";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(aCue[q1].nActivationMethod, JIX_ACT_MAN);
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  takeBoxes();
  const int nK = getHotkeyPtrForHotkey("K");
  EXPECT_EQ(guiGetGadgetItemText(gWEC.cboHotkey, nK + 1), "K") << "the list shows K free";
  guiSetGadgetState(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, nK, -1));
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].sHotkey, "K");
  EXPECT_EQ(gaHotkey[0][static_cast<size_t>(nK)].nCuePtr, q2) << "K of the common bank plays Q2";

  guiSetGadgetState(gWEC.cboHotkey, indexForComboBoxData(gWEC.cboHotkey, getHotkeyPtrForHotkey("M"), -1));
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), Lang("Common", "ValErr") + "\t" + Lang("Common", "Hotkey") + " M " + Lang("WEC", "AlreadyUsed") +
                             " Q3\n");
  EXPECT_EQ(aCue[q2].sHotkey, "K") << "a hotkey cue's key is refused";
}

// The position list's blank entry is no position chosen: a cue made an
// auto-start cue after it takes the last position that was chosen, and its
// controlling-cue list stays open.
TEST_F(EditorActivation, TheBlankPositionIsNotTheLastPositionChosen) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
  const auto choosePosn = [this](int nPosn) {
    guiSetGadgetState(gWEC.cboAutoActivatePosn, indexForComboBoxData(gWEC.cboAutoActivatePosn, nPosn, -1));
    settleAfter(60);
  };
  choosePosn(3);
  ASSERT_EQ(aCue[q2].nAutoActPosn, 3);
  choosePosn(0);
  ASSERT_EQ(aCue[q2].nAutoActPosn, 0) << "the blank entry is stored as the cue's own (validation asks for one)";
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MAN));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_AUTO));
  const tyCue& c = aCue[q2];
  EXPECT_EQ(c.nAutoActPosn, 3) << "the last position chosen";
  EXPECT_EQ(guiGetGadgetText(gWEC.cboAutoActivatePosn), Lang("WEC", "acpB4end"));
  EXPECT_TRUE(getEnabled(gWEC.cboAutoActivateCue));
  EXPECT_EQ(c.nAutoActCueSelType, 1) << "it follows the previous cue";
  EXPECT_EQ(c.sAutoActCue, "Q1");
  EXPECT_EQ(takeBoxes(), "");
}

// A manual cue is shown with no key and no label, whatever a file kept for
// it: made a hotkey cue, it starts from what is shown, and another hotkey
// cue's key stays that cue's alone.
TEST_F(EditorActivation, AManualCueWithAKeyKeptFromAFileBecomesAHotkeyCueWithoutIt) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  aCue[q1].nActivationMethod = aCue[q1].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[q1].sHotkey = "K";
  aCue[q1].sHotkeyLabel = "one";
  aCue[q2].sHotkey = "K";
  aCue[q2].sHotkeyLabel = "old";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(aCue[q2].nActivationMethod, JIX_ACT_MAN);
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  const tyCue& c = aCue[q2];
  EXPECT_EQ(c.sHotkey, "");
  EXPECT_EQ(c.sHotkeyLabel, "");
  EXPECT_EQ(getCurrentItemData(gWEC.cboHotkey, -9), -1) << "the blank key entry";
  EXPECT_EQ(guiGetGadgetText(gWEC.txtHotkeyLabel), "");
  const size_t k = static_cast<size_t>(getHotkeyPtrForHotkey("K"));
  EXPECT_EQ(gaHotkey[0][k].nCuePtr, q1) << "K plays Q1 alone";
  undo();
  EXPECT_EQ(c.nActivationMethod, JIX_ACT_MAN);
  EXPECT_EQ(gaHotkey[0][k].nCuePtr, q1) << "after the undo too";
  EXPECT_EQ(takeBoxes(), "");
}

// A disabled hotkey cue still holds its key: the key list names it there,
// as the refusal of that key does.
TEST_F(EditorActivation, TheKeyListNamesADisabledCueOnItsKey) {
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  aCue[q1].nActivationMethod = aCue[q1].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[q1].sHotkey = "K";
  aCue[q1].sHotkeyLabel = "one";
  aCue[q1].bEnabled = false;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_HK_TRIGGER));
  takeBoxes();
  const int nK = getHotkeyPtrForHotkey("K");
  EXPECT_EQ(guiGetGadgetItemText(gWEC.cboHotkey, nK + 1), "K - Q1");
  guiSetGadgetState(gWEC.cboHotkey, nK + 1);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), Lang("Common", "ValErr") + "\t" + Lang("Common", "Hotkey") + " K " + Lang("WEC", "AlreadyUsed") +
                             " Q1\n");
  EXPECT_EQ(aCue[q2].sHotkey, "");
}

namespace {

// A timecode part typed alone is shown in its two digits with the others
// filled in; a refused minute keeps the start held; the Undo of the start
// typed in its parts (one undo group) shows the start put back in every part.
TEST_F(EditorActivation, TheTimecodePartsShowTheStartHeldAfterARefusalAndAnUndo) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_NO_FATAL_FAILURE(chooseMethod(JIX_ACT_MTC));
  typeInto(gWEC.txtMTCStartPart[2], "7");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtMTCStartPart[2]), "07");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtMTCStartPart[0]), "00");
  typeInto(gWEC.txtMTCStartPart[1], "75");
  EXPECT_NE(takeBoxes().find("(00:75:07:00) is not a valid MIDI Time Code"), std::string::npos);
  EXPECT_EQ(aCue[q2].nMTCStartTime, showtest::mtcTime(7000)) << "the refused minute changes nothing";
  typeInto(gWEC.txtMTCStartPart[1], "01");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].nMTCStartTime, showtest::mtcTime(67000));
  undo();
  EXPECT_EQ(aCue[q2].nMTCStartTime, 0);
  for (int p = 0; p < 4; p++) EXPECT_EQ(guiGetGadgetText(gWEC.txtMTCStartPart[p]), "00") << p;
  ASSERT_NO_FATAL_FAILURE(closeEditor());
}
}  // namespace

// A cue following Q1 put to start once its file is loaded (which follows no
// cue) and the change undone follows Q1 again, from the end it followed, and
// the Redo takes the cue away again; once another controlling cue is chosen
// after the Undo, nothing is left to redo over it.
TEST_F(EditorActivation, AnAutoStartMovedToTheLoadAndUndoneFollowsItsCueAgain) {
  const int q0 = cueOf("Q0", 300);
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  chooseMethod(JIX_ACT_AUTO);
  ASSERT_EQ(aCue[q2].sAutoActCue, "Q1");
  ASSERT_EQ(aCue[q2].nAutoActPosn, 2);
  const int nLoad = indexForComboBoxData(gWEC.cboAutoActivatePosn, 4, -1);
  ASSERT_GE(nLoad, 0) << "the load is offered";
  guiSetGadgetState(gWEC.cboAutoActivatePosn, nLoad);
  settleAfter(60);
  ASSERT_EQ(aCue[q2].nAutoActPosn, 4);
  EXPECT_EQ(aCue[q2].sAutoActCue, "") << "a cue started at its load follows no cue";
  undo();
  EXPECT_EQ(aCue[q2].nAutoActPosn, 2);
  EXPECT_EQ(aCue[q2].sAutoActCue, "Q1");
  redo();
  EXPECT_EQ(aCue[q2].nAutoActPosn, 4);
  EXPECT_EQ(aCue[q2].sAutoActCue, "");
  undo();
  EXPECT_EQ(aCue[q2].sAutoActCue, "Q1");
  int nQ0 = -1;
  for (int i = 0; i < guiCountGadgetItems(gWEC.cboAutoActivateCue) && nQ0 < 0; i++)
    if (guiGetGadgetItemText(gWEC.cboAutoActivateCue, i) == buildCueForCBO(q0)) nQ0 = i;
  ASSERT_GE(nQ0, 0) << "Q0 is offered";
  guiSetGadgetState(gWEC.cboAutoActivateCue, nQ0);
  settleAfter(60);
  ASSERT_EQ(aCue[q2].sAutoActCue, "Q0");
  redo();
  EXPECT_EQ(aCue[q2].nAutoActPosn, 2) << "the load is not redone over the cue chosen since";
  EXPECT_EQ(aCue[q2].sAutoActCue, "Q0");
  closeEditor();
  EXPECT_EQ(aCue[q2].sAutoActCue, "Q0");
  EXPECT_EQ(aCue[q2].nAutoActCuePtr, q0);
  EXPECT_EQ(takeBoxes(), "");
}
