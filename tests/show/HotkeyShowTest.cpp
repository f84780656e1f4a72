// Hotkey banks in a whole show on the WAV-file device and the virtual clock:
// the trigger, toggle and note keys of a bank play and fade their cues, a
// bank made current takes its keys over bank 0's while bank 0's other keys
// stay, and leaving a bank fades its toggle and held note cues but lets its
// trigger cues and bank 0's cues play on; each heard in the rendered file.
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "common/DisplayTexts.h"
#include "common/MenuItems.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/HotkeyTable.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::holds;
using showtest::active;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING, FOUT = JIX_CUE_STATE_FADING_OUT;
constexpr int kKeyA = 0, kKeyB = 1, kKeyC = 2, kKeyD = 3;
// Tone values whose sums a float holds exactly: what is heard names the cues.
constexpr float kV1 = 0.5f, kV2 = 0.25f, kV3 = 0.125f, kV4 = 0.0625f;

class HotkeyBankShow : public ShowFixture {
protected:
  void SetUp() override {
    initHotkeyArray();
    gaCurrHotkey = {};
    forgetHotkeyToggles();
    gnNoteHotkeyCuePtr = 0;
    addOutput("Front", "1-2");
  }
  void TearDown() override {
    grProd.nCurrHotkeyBank = 0;
    ShowFixture::TearDown();
  }

  int hotkeyCue(const std::string& sLabel, const std::string& sKey, int nMethod, int nBank, float v,
                int nMs = 10000) {
    return showtest::addHotkeyToneCue(*this, sLabel, sKey, nMethod, nBank, v, nMs);
  }
  int64_t press(int nKey) { return showtest::pressHotkey(*this, nKey); }
  int64_t release(int nKey) {
    const int64_t f = frame();
    gnHeldShortcutFunction = JIX_WMNF_HK_A + nKey;
    WMN_processKeyboardReleased();
    mainThreadTurn();
    return f;
  }
  int64_t switchBank(int nBank) {
    const int64_t f = frame();
    setHotkeyBank(nBank);
    mainThreadTurn();
    return f;
  }
  bool plays(int nCue) {
    return runUntil([&] { return aCue[nCue].nCueState == PLAY; }, 1000);
  }
  bool ends(int nCue) {
    return runUntil([&] { return !active(nCue); }, 2000);
  }
  int timesEntered(int nCue, int nState) const { return showtest::timesEntered(*this, nCue, nState); }
};

TEST_F(HotkeyBankShow, TheToggleAndNoteKeysOfABankPlayAndFadeTheirCues) {
  const int qToggle = hotkeyCue("T3", "B", JIX_ACT_HK_TOGGLE, 3, kV1);
  const int qNote = hotkeyCue("N3", "C", JIX_ACT_HK_NOTE, 3, kV2);
  load();
  EXPECT_LT(gaCurrHotkey[kKeyB].nCuePtr, 1) << "bank 3's key is in force before its bank is";
  switchBank(3);
  ASSERT_EQ(gaCurrHotkey[kKeyB].nCuePtr, qToggle);
  ASSERT_EQ(gaCurrHotkey[kKeyC].nCuePtr, qNote);

  const int64_t fOn = press(kKeyB);
  EXPECT_TRUE(hotkeyToggleOn(kKeyB));
  ASSERT_TRUE(plays(qToggle));
  run(400);
  const int64_t fOff = press(kKeyB);
  EXPECT_FALSE(hotkeyToggleOn(kKeyB));
  ASSERT_TRUE(ends(qToggle)) << "the second press did not fade the cue";

  const int64_t fDown = press(kKeyC);
  EXPECT_EQ(gnNoteHotkeyCuePtr, qNote);
  ASSERT_TRUE(plays(qNote));
  run(400);
  const int64_t fUp = release(kKeyC);
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
  ASSERT_TRUE(ends(qNote)) << "the release did not fade the cue";
  run(600);
  EXPECT_EQ(timesEntered(qToggle, FOUT), 1);
  EXPECT_EQ(timesEntered(qNote, FOUT), 1);

  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fOn + framesOf(60), fOff, kV1)) << "the toggle cue was not heard until pressed again";
  EXPECT_TRUE(holds(w, fOff + framesOf(300), fDown, 0.0f)) << "the toggle cue was heard after its fade";
  EXPECT_TRUE(holds(w, fDown + framesOf(60), fUp, kV2)) << "the note cue was not heard while held";
  EXPECT_TRUE(holds(w, fUp + framesOf(300), fUp + framesOf(600), 0.0f)) << "the note cue was heard after release";
}

TEST_F(HotkeyBankShow, ACurrentBankTakesItsKeysOverBankZerosAndLeavesTheOthers) {
  const int qZeroA = hotkeyCue("A0", "A", JIX_ACT_HK_TRIGGER, 0, kV1, 400);
  const int qZeroB = hotkeyCue("B0", "B", JIX_ACT_HK_TRIGGER, 0, kV2, 400);
  const int qThreeA = hotkeyCue("A3", "A", JIX_ACT_HK_TRIGGER, 3, kV3, 400);
  load();
  switchBank(3);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, qThreeA);
  EXPECT_EQ(gaCurrHotkey[kKeyB].nCuePtr, qZeroB);

  const int64_t f3A = press(kKeyA);
  ASSERT_TRUE(ends(qThreeA));
  const int64_t f0B = press(kKeyB);
  ASSERT_TRUE(ends(qZeroB));
  // Bank 5 has no key A: bank 0's is in force again.
  switchBank(5);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, qZeroA);
  const int64_t f0A = press(kKeyA);
  ASSERT_TRUE(ends(qZeroA));
  run(200);
  EXPECT_EQ(timesEntered(qThreeA, PLAY), 1);
  EXPECT_EQ(timesEntered(qZeroB, PLAY), 1);
  EXPECT_EQ(timesEntered(qZeroA, PLAY), 1) << "bank 0's key A played while bank 3 was current";

  const tyWav w = heard();
  const int64_t nWindow = framesOf(250);  // before each tone's own fade-out
  EXPECT_TRUE(holds(w, f3A + framesOf(60), f3A + nWindow, kV3)) << "key A did not play bank 3's cue";
  EXPECT_TRUE(holds(w, f0B + framesOf(60), f0B + nWindow, kV2)) << "bank 0's key B was lost to bank 3";
  EXPECT_TRUE(holds(w, f0A + framesOf(60), f0A + nWindow, kV1)) << "key A did not fall back to bank 0's cue";
}

TEST_F(HotkeyBankShow, LeavingABankFadesItsToggleAndHeldNoteCuesOnly) {
  const int qTrigger = hotkeyCue("H3", "A", JIX_ACT_HK_TRIGGER, 3, kV1);
  const int qToggle = hotkeyCue("T3", "B", JIX_ACT_HK_TOGGLE, 3, kV2);
  const int qNote = hotkeyCue("N3", "C", JIX_ACT_HK_NOTE, 3, kV3);
  const int qZero = hotkeyCue("T0", "D", JIX_ACT_HK_TOGGLE, 0, kV4);
  load();
  switchBank(3);
  press(kKeyA);
  press(kKeyB);
  press(kKeyD);
  const int64_t fDown = press(kKeyC);
  for (int q : {qTrigger, qToggle, qNote, qZero}) ASSERT_TRUE(plays(q)) << aCue[q].sCue;
  run(200);

  // Making the current bank current again fades nothing.
  const int64_t fSame = switchBank(3);
  run(400);
  EXPECT_TRUE(hotkeyToggleOn(kKeyB));
  for (int q : {qTrigger, qToggle, qNote, qZero}) EXPECT_EQ(timesEntered(q, FOUT), 0) << aCue[q].sCue;

  const int64_t fLeave = switchBank(4);
  EXPECT_FALSE(hotkeyToggleOn(kKeyB)) << "bank 4 has no key B";
  ASSERT_TRUE(ends(qToggle)) << "the toggle cue of the bank left was not faded";
  ASSERT_TRUE(ends(qNote)) << "the held note cue of the bank left was not faded";
  // The key let go later finds its cue already faded.
  release(kKeyC);
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
  run(400);
  EXPECT_EQ(aCue[qTrigger].nCueState, PLAY) << "the trigger cue of the bank left was stopped";
  EXPECT_EQ(aCue[qZero].nCueState, PLAY) << "bank 0's toggle cue was faded";
  EXPECT_TRUE(hotkeyToggleOn(kKeyD));
  EXPECT_EQ(timesEntered(qToggle, FOUT), 1);
  EXPECT_EQ(timesEntered(qNote, FOUT), 1);

  // Bank 0's toggle stays in force: its next press fades its cue.
  const int64_t fOff = press(kKeyD);
  ASSERT_TRUE(ends(qZero));
  run(700);

  const tyWav w = heard();
  const float fAll = kV1 + kV2 + kV3 + kV4;
  EXPECT_TRUE(holds(w, fDown + framesOf(60), fLeave, fAll)) << "not all four cues were heard before the switch";
  EXPECT_GT(fLeave - fSame, framesOf(300));
  EXPECT_TRUE(holds(w, fLeave + framesOf(300), fOff, kV1 + kV4))
      << "after leaving bank 3 only its trigger cue and bank 0's cue should be heard";
  EXPECT_TRUE(holds(w, fOff + framesOf(300), fOff + framesOf(600), kV1)) << "bank 0's toggle did not fade its cue";
}

// Bank 0's toggle cue on key A plays on through bank 3, whose own cue takes
// key A; back on bank 0, the next press of A fades it, as it would have
// without the switch, instead of playing it again.
TEST_F(HotkeyBankShow, ABankZeroToggleCueKeptOnThroughAnotherBanksKeyIsFadedByItsNextPress) {
  const int qZero = hotkeyCue("T0", "A", JIX_ACT_HK_TOGGLE, 0, kV4);
  const int qThree = hotkeyCue("A3", "A", JIX_ACT_HK_TRIGGER, 3, kV1, 400);
  load();
  press(kKeyA);
  ASSERT_TRUE(plays(qZero));
  switchBank(3);
  ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, qThree);
  run(300);
  switchBank(0);
  ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, qZero);
  EXPECT_EQ(aCue[qZero].nCueState, PLAY) << "a bank 0 cue is not faded by a bank switch";

  const int64_t fOff = press(kKeyA);
  EXPECT_FALSE(hotkeyToggleOn(kKeyA));
  ASSERT_TRUE(ends(qZero)) << "the press played the running cue again instead of fading it";
  run(600);
  EXPECT_EQ(timesEntered(qZero, PLAY), 1);
  EXPECT_EQ(timesEntered(qZero, FOUT), 1);
  EXPECT_TRUE(holds(heard(), fOff + framesOf(300), fOff + framesOf(600), 0.0f))
      << "the toggle cue was heard after its fade";
}

// The three kinds of key while Go's cues play: a trigger, a toggle and a
// note key held with the key's repeat each play their cue over the show's
// cue, which plays on untouched; the cue to go stays where Go left it, and
// the next Go plays it.
TEST_F(HotkeyBankShow, TheKeysPlayOverTheShowAndLeaveItsCueToGo) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {constTone("q1.wav", framesOf(5000), kV4)});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {constTone("q2.wav", framesOf(500), kV1)});
  const int qTrigger = hotkeyCue("H", "A", JIX_ACT_HK_TRIGGER, 0, kV3, 600);
  const int qToggle = hotkeyCue("T", "B", JIX_ACT_HK_TOGGLE, 0, kV2);
  const int qNote = hotkeyCue("N", "C", JIX_ACT_HK_NOTE, 0, kV1);
  load();
  const int64_t fGo = go();
  ASSERT_TRUE(plays(q1));
  ASSERT_EQ(gnCueToGo, q2);
  const int64_t fA = press(kKeyA);
  const int64_t fB = press(kKeyB);
  run(200);
  const int64_t fC = press(kKeyC);
  for (int i = 0; i < 5; i++) {  // the key's repeat while it is held
    run(100);
    press(kKeyC);
  }
  EXPECT_EQ(timesEntered(qNote, PLAY), 1) << "the repeat restarted the held note cue";
  ASSERT_TRUE(ends(qTrigger));
  const int64_t fUp = release(kKeyC);
  ASSERT_TRUE(ends(qNote));
  const int64_t fOff = press(kKeyB);
  ASSERT_TRUE(ends(qToggle));
  for (int q : {qTrigger, qToggle, qNote}) EXPECT_EQ(timesEntered(q, PLAY), 1) << aCue[q].sCue;
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the show's cue plays on";
  EXPECT_EQ(gnCueToGo, q2) << "the keys moved the cue to go";
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_READY);
  run(200);
  const int64_t fGo2 = go();
  ASSERT_TRUE(plays(q2));
  run(100);

  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fGo + framesOf(60), fA, kV4));
  EXPECT_TRUE(holds(w, fB + framesOf(60), fC, kV4 + kV3 + kV2)) << "Q1 with the trigger and the toggle";
  EXPECT_TRUE(holds(w, fC + framesOf(60), fA + framesOf(500), kV4 + kV3 + kV2 + kV1)) << "and the held note";
  EXPECT_TRUE(holds(w, fUp + framesOf(300), fOff, kV4 + kV2)) << "after the release: Q1 and the toggle";
  EXPECT_TRUE(holds(w, fOff + framesOf(300), fGo2, kV4)) << "after the second toggle press: Q1 alone";
  EXPECT_TRUE(holds(w, fGo2 + framesOf(60), fGo2 + framesOf(100), kV4 + kV1)) << "Go plays Q2 over Q1";
}

// A key pressed again restarts its cue but leaves a follower that still plays
// alone: the follower's later sub-cue keeps the count it began at the first
// press.
TEST_F(HotkeyBankShow, AKeyPressedAgainLeavesItsPlayingFollowerToCountOn) {
  hotkeyCue("H1", "A", JIX_ACT_HK_TRIGGER, 0, kV1);
  const int qF = addCue("F1", JIX_ACT_AUTO);
  aCue[qF].sAutoActCue = "H1";
  aCue[qF].nAutoActPosn = 1;
  aCue[qF].nAutoActTime = 0;
  addAudioSub(qF, {constTone("f1.wav", framesOf(3000), kV2)});
  const int late = addAudioSub(qF, {constTone("f2.wav", framesOf(1000), kV3)});
  aSub[late].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[late].nRelStartTime = 1000;
  load();
  const int64_t f = press(kKeyA);
  run(600);
  press(kKeyA);
  run(1200);
  const tyWav w = heard();
  EXPECT_TRUE(holds(w, f + framesOf(1050), f + framesOf(1550), kV1 + kV2 + kV3))
      << "the later sub-cue starts a second after the first press";
}


// An exclusive hotkey cue that plays already is not started again by its
// key: the status line says why, and the cue plays on.
TEST_F(HotkeyBankShow, AnExclusiveKeyPressedAgainWhileItsCuePlaysIsRefusedWithAReason) {
  const int q = hotkeyCue("H1", "A", JIX_ACT_HK_TRIGGER, 0, kV1);
  aCue[q].bExclusive = true;
  load();
  const int64_t f = press(kKeyA);
  ASSERT_TRUE(plays(q));
  run(500);
  WMN_setStatusField("", 0, 0, 0);
  press(kKeyA);
  run(300);
  EXPECT_EQ(gsStatusText, LangWithParams("Errors", "ExclHKPlaying", "H1"));
  EXPECT_EQ(gnStatusKind, 5);
  EXPECT_EQ(aCue[q].nCueState, PLAY);
  EXPECT_EQ(timesEntered(q, PLAY), 1) << "the cue was started again";
  EXPECT_TRUE(holds(heard(), f + framesOf(100), f + framesOf(800), kV1));
}

}  // namespace
