// Hotkeys in a whole show on the WAV-file device and the virtual clock: the
// keys of the bank in force play their cues, a toggle key plays and then
// fades its cue, a note key plays while held and fades on release, a press
// from another thread waits for the main thread, a stale table is rebuilt,
// and an exclusive cue refuses hotkeys that would compete with it; each
// heard in the rendered file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "common/MenuItems.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/StartUpPhases.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::active;
using showtest::tyItemSpec;

constexpr int FIN = JIX_CUE_STATE_FADING_IN, PLAY = JIX_CUE_STATE_PLAYING,
              FOUT = JIX_CUE_STATE_FADING_OUT;
constexpr int kKeyA = 0, kKeyB = 1, kKeyC = 2;

// The value heard on channel 0 at a frame (0 past the end).
float heardAt(const tyWav& w, int64_t f) { return f < w.frames() ? w.at(f, 0) : 0.0f; }

// Whether every frame from..to-1 of channel 0 holds v.
bool holds(const tyWav& w, int64_t from, int64_t to, float v) {
  for (int64_t f = from; f < to; f++)
    if (heardAt(w, f) != v) return false;
  return true;
}

class HotkeyShow : public ShowFixture {
protected:
  void SetUp() override {
    initHotkeyArray();  // the key texts, as start-up fills them
    gaCurrHotkey = {};
    gnNoteHotkeyCuePtr = 0;
    addOutput("Front", "1-2");
  }

  int hotkeyCue(const std::string& sLabel, const std::string& sKey, int nMethod, float v, int nMs, int nBank = 0) {
    return showtest::addHotkeyToneCue(*this, sLabel, sKey, nMethod, nBank, v, nMs);
  }
  int64_t press(int nKey) { return showtest::pressHotkey(*this, nKey); }
  bool ends(int nCue, int nLimitMs) {
    return runUntil([&] { return !active(nCue); }, nLimitMs);
  }
  int timesEntered(int nCue, int nState) const { return showtest::timesEntered(*this, nCue, nState); }
};

TEST_F(HotkeyShow, KeysOfTheBankInForcePlayTheirCues) {
  const int qCommon = hotkeyCue("H1", "A", JIX_ACT_HK_TRIGGER, 0.25f, 400);
  const int qBank2 = hotkeyCue("H2", "A", JIX_ACT_HK_TRIGGER, 0.5f, 400, 2);
  load();
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, qCommon);

  const int64_t f0 = press(kKeyA);
  ASSERT_TRUE(ends(qCommon, 2000));
  setHotkeyBank(2);
  const int64_t f1 = press(kKeyA);
  ASSERT_TRUE(ends(qBank2, 2000));
  run(200);
  EXPECT_EQ(timesEntered(qCommon, PLAY), 1);
  EXPECT_EQ(timesEntered(qBank2, PLAY), 1);

  const tyWav w = heard();
  const int64_t nWindow = framesOf(300);  // well inside each 400 ms tone
  EXPECT_TRUE(holds(w, f0 + framesOf(60), f0 + nWindow, 0.25f)) << "the bank 0 cue was not heard";
  EXPECT_TRUE(holds(w, f1 + framesOf(60), f1 + nWindow, 0.5f)) << "bank 2's cue was not heard on its key";
}

TEST_F(HotkeyShow, AToggleKeyPlaysItsCueAndTheNextPressFadesIt) {
  const int q = hotkeyCue("T1", "B", JIX_ACT_HK_TOGGLE, 0.25f, 10000);
  load();
  const int64_t fOn = press(kKeyB);
  EXPECT_TRUE(hotkeyToggleOn(kKeyB));
  ASSERT_TRUE(runUntil([&] { return aCue[q].nCueState == PLAY; }, 1000));
  run(1000);
  // Showing the hotkey list again must not lose the toggle of the running cue.
  WMN_displayOrHideHotkeys();
  EXPECT_TRUE(hotkeyToggleOn(kKeyB));
  const int64_t fOff = press(kKeyB);
  EXPECT_FALSE(hotkeyToggleOn(kKeyB));
  ASSERT_TRUE(ends(q, 2000)) << "the second press did not fade the cue";
  EXPECT_EQ(timesEntered(q, FOUT), 1);
  run(500);

  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fOn + framesOf(60), fOff, 0.25f));
  EXPECT_TRUE(holds(w, fOff + framesOf(600), fOff + framesOf(1400), 0.0f)) << "still heard after the fade";
}

// A toggle cue renamed while it plays (as the editor renames it, its
// references following) is faded by its key's next press, not played again.
TEST_F(HotkeyShow, ARunningToggleCueRenamedIsFadedByItsNextPress) {
  const int q = hotkeyCue("T1", "B", JIX_ACT_HK_TOGGLE, 0.25f, 10000);
  load();
  ASSERT_GE(aCue[q].nCueId, 0) << "a loaded cue has its record id";
  press(kKeyB);
  ASSERT_TRUE(runUntil([&] { return aCue[q].nCueState == PLAY; }, 1000));
  aCue[q].sCue = "T1A";
  changeCueLabel("T1", "T1A", false, "", "");
  run(500);
  const int64_t fOff = press(kKeyB);
  EXPECT_FALSE(hotkeyToggleOn(kKeyB));
  ASSERT_TRUE(ends(q, 2000)) << "the press after the rename did not fade the cue";
  EXPECT_EQ(timesEntered(q, FOUT), 1);
  EXPECT_EQ(timesEntered(q, FIN) + timesEntered(q, PLAY), 1) << "played once only";
  run(500);
  EXPECT_TRUE(holds(heard(), fOff + framesOf(600), fOff + framesOf(1400), 0.0f)) << "still heard after the fade";
}

TEST_F(HotkeyShow, ANoteKeyPlaysWhileHeldAndFadesOnRelease) {
  const int q = hotkeyCue("N1", "C", JIX_ACT_HK_NOTE, 0.25f, 10000);
  load();
  const int64_t fDown = press(kKeyC);
  EXPECT_EQ(gnNoteHotkeyCuePtr, q);
  // The key's auto-repeat over two seconds does not start the cue again.
  for (int i = 0; i < 20; i++) {
    run(100);
    press(kKeyC);
  }
  EXPECT_EQ(timesEntered(q, FIN) + timesEntered(q, PLAY), 1);
  const int64_t fUp = frame();
  gnHeldShortcutFunction = JIX_WMNF_HK_A + kKeyC;
  WMN_processKeyboardReleased();
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
  EXPECT_EQ(gnHeldShortcutFunction, 0);
  ASSERT_TRUE(ends(q, 2000));
  run(500);

  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fDown + framesOf(60), fUp, 0.25f)) << "not heard all the time the key was held";
  EXPECT_TRUE(holds(w, fUp + framesOf(600), fUp + framesOf(1400), 0.0f)) << "still heard after the release";
}

TEST_F(HotkeyShow, ANoteReleasedAfterItsCueEndedFadesNothing) {
  const int q = hotkeyCue("N1", "C", JIX_ACT_HK_NOTE, 0.25f, 300);
  const int qOther = hotkeyCue("T1", "A", JIX_ACT_HK_TRIGGER, 0.5f, 3000);
  load();
  press(kKeyC);
  ASSERT_TRUE(ends(q, 2000));
  const int nFadesAtItsEnd = timesEntered(q, FOUT);  // the item's own fade-out
  press(kKeyA);
  ASSERT_TRUE(runUntil([&] { return aCue[qOther].nCueState == PLAY; }, 1000));
  WMN_processKeyboardReleased();
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
  run(300);
  EXPECT_EQ(timesEntered(q, FOUT), nFadesAtItsEnd);
  EXPECT_EQ(aCue[qOther].nCueState, PLAY) << "the release touched another cue";

  // Pressed again after its end, the note cue starts anew.
  press(kKeyC);
  EXPECT_EQ(gnNoteHotkeyCuePtr, q);
  EXPECT_TRUE(runUntil([&] { return timesEntered(q, PLAY) == 2; }, 1000));
}

TEST_F(HotkeyShow, APressFromAnotherThreadPlaysOnTheMainThreadsTurn) {
  const int q = hotkeyCue("H1", "A", JIX_ACT_HK_TRIGGER, 0.25f, 400);
  load();
  std::thread([] { WMN_processHotkey(kKeyA); }).join();
  EXPECT_FALSE(active(q)) << "played off the main thread";
  EXPECT_EQ(timesEntered(q, PLAY), 0);
  mainThreadTurn();
  EXPECT_TRUE(runUntil([&] { return aCue[q].nCueState == PLAY; }, 500));
}

// Two presses of a toggle key from another thread (a MIDI input) before the
// main thread's turn are two presses: the cue plays and is faded again, and
// the key ends off.
TEST_F(HotkeyShow, TwoTogglePressesFromAnotherThreadEndWithTheCueOff) {
  const int q = hotkeyCue("T1", "B", JIX_ACT_HK_TOGGLE, 0.25f, 10000);
  load();
  std::thread([] {
    WMN_processHotkey(kKeyB);
    WMN_processHotkey(kKeyB);
  }).join();
  mainThreadTurn();
  EXPECT_FALSE(hotkeyToggleOn(kKeyB)) << "the second press was lost";
  EXPECT_TRUE(ends(q, 2000)) << "the cue plays on after its key's second press";
}

// The table was built before the cue list changed: the key still plays the
// cue that names it.
TEST_F(HotkeyShow, AStaleEntryIsRebuiltBeforeThePress) {
  const int qOther = hotkeyCue("H1", "B", JIX_ACT_HK_TRIGGER, 0.5f, 400);
  const int q = hotkeyCue("H2", "A", JIX_ACT_HK_TRIGGER, 0.25f, 400);
  load();
  gaCurrHotkey[kKeyA].nCuePtr = qOther;  // as though H2 had moved down the list
  press(kKeyA);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, q);
  EXPECT_TRUE(runUntil([&] { return aCue[q].nCueState == PLAY; }, 500));
  EXPECT_EQ(timesEntered(qOther, PLAY), 0);
}

// An enable/disable sub-cue switches a hotkey cue off and on again during
// the show: while it is off its key plays nothing, as a cue disabled in the
// production gets no key; once it is on again the key plays it.
TEST_F(HotkeyShow, AKeyPlaysNothingWhileItsCueIsSwitchedOffInTheShow) {
  const int q = hotkeyCue("H1", "A", JIX_ACT_HK_TRIGGER, 0.25f, 300);
  const int qOff = addCue("Q2");
  aSub[addSub(qOff, "J")].aEDCueItem[0] = {"H1", "", 1};
  const int qOn = addCue("Q3");
  aSub[addSub(qOn, "J")].aEDCueItem[0] = {"H1", "", 0};
  load();
  ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, q);

  go();  // Q2 switches H1 off
  ASSERT_TRUE(runUntil([&] { return !aCue[q].bCueCurrentlyEnabled; }, 1000));
  const int64_t fOff = press(kKeyA);
  run(400);
  EXPECT_EQ(timesEntered(q, PLAY), 0) << "the key played a cue switched off";

  go();  // Q3 switches it on again
  ASSERT_TRUE(runUntil([&] { return aCue[q].bCueCurrentlyEnabled; }, 1000));
  const int64_t fOn = press(kKeyA);
  ASSERT_TRUE(runUntil([&] { return timesEntered(q, PLAY) == 1; }, 1000));
  ASSERT_TRUE(ends(q, 2000));

  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fOff, fOff + framesOf(400), 0.0f)) << "the switched-off cue was heard";
  EXPECT_TRUE(holds(w, fOn + framesOf(60), fOn + framesOf(180), 0.25f)) << "the cue switched on was not heard";
}

TEST_F(HotkeyShow, AnExclusiveCueRefusesCompetingHotkeysButNotItsOwn) {
  const int qExcl = hotkeyCue("X1", "A", JIX_ACT_HK_TOGGLE, 0.5f, 5000);
  aCue[qExcl].bExclusive = true;
  const int q = hotkeyCue("H2", "B", JIX_ACT_HK_TRIGGER, 0.25f, 400);
  load();
  press(kKeyA);
  ASSERT_TRUE(runUntil([&] { return aCue[qExcl].nCueState == PLAY; }, 1000));
  ASSERT_EQ(checkExclusiveCuePlaying(), qExcl);
  const int64_t fRefused = press(kKeyB);
  run(400);
  EXPECT_EQ(timesEntered(q, PLAY), 0) << "an audio hotkey played over the exclusive cue";
  // The exclusive cue's own key is not refused: its toggle fades it.
  press(kKeyA);
  EXPECT_TRUE(ends(qExcl, 2000));

  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fRefused + framesOf(60), fRefused + framesOf(400), 0.5f));
}

}  // namespace
