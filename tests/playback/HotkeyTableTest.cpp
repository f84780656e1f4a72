// The hotkey table by bank and key: key texts and look-ups, the hotkeys in
// force for the current bank over bank 0, which cues get a key, the bank
// switch (also when asked from another thread), and the toggle states with
// what clears them.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "EmptyRecords.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileLifecycle.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"

namespace {

constexpr int PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kKeyA = 0, kKeyB = 1, kKeyF10 = 45;

class HotkeyTable : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    setIndependantDefaults();
    gbInitialising = false;
    jixtest::emptyRecords(40);
    for (int i = 0; i < 40; i++) aCue[i] = grCueDef;
    gnCueEnd = 1;
    grProd = tyProd{};
    initHotkeyArray();
    gaCurrHotkey = {};
    forgetHotkeyToggles();  // the keys hidden by another bank, too
    gnNoteHotkeyCuePtr = 0;
    samInit();
    gnMainThreadRequest = 0;
  }
  void TearDown() override {
    samInit();
    gnMainThreadRequest = 0;
  }

  int addHotkeyCue(const std::string& label, const std::string& key, int bank, int method = JIX_ACT_HK_TRIGGER) {
    return jixtest::addHotkeyCue(label, key, bank, method, "HK " + label);
  }
  // A stop/fade/release sub-cue of cue nCue whose row 0 selects cue nTarget.
  void addSelectingSFRSub(int nCue, int nTarget) {
    const int j = ++gnLastSub;
    aSub[j].bSubTypeS = true;
    aSub[j].nCueIndex = nCue;
    aSub[j].nSFRCueType[0] = 12;
    aSub[j].nSFRCuePtr[0] = nTarget;
    aCue[nCue].nFirstSubIndex = j;
    aCue[nCue].bSubTypeS = true;
  }
};

TEST_F(HotkeyTable, KeyTextsAndLookUps) {
  const struct {
    int nIndex;
    const char* sText;
  } aCase[] = {{0, "A"}, {25, "Z"}, {26, "1"}, {34, "9"}, {35, "0"}, {36, "F1"}, {45, "F10"}, {47, "F12"}, {48, ""}, {-1, ""}};
  for (const auto& c : aCase) EXPECT_EQ(hotkeyIndexToText(c.nIndex), c.sText) << c.nIndex;
  loadHotkeyArray();
  EXPECT_EQ(getHotkeyPtrForHotkey(" f10 "), kKeyF10);
  EXPECT_EQ(getHotkeyPtrForHotkey("q"), 16);
  EXPECT_EQ(getHotkeyPtrForHotkey("0"), 35);
  EXPECT_EQ(getHotkeyPtrForHotkey("F13"), -1);
  EXPECT_EQ(getHotkeyPtrForHotkey("  "), -1);
}

TEST_F(HotkeyTable, CurrentBankWinsOverBankZero) {
  const int nCommon = addHotkeyCue("1", "A", 0);
  const int nBank3 = addHotkeyCue("2", "A", 3);
  const int nOther = addHotkeyCue("3", "B", 3, JIX_ACT_HK_TOGGLE);
  loadHotkeyArray();
  EXPECT_TRUE(gbHotkeysExist);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, nCommon);  // bank 0 is current
  EXPECT_EQ(gaCurrHotkey[kKeyB].nCuePtr, -1);

  setHotkeyBank(3);
  EXPECT_EQ(grProd.nCurrHotkeyBank, 3);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, nBank3);
  EXPECT_EQ(gaCurrHotkey[kKeyA].sHotkeyLabel, "HK 2");
  EXPECT_EQ(gaCurrHotkey[kKeyA].nHotkeyBank, 3);
  EXPECT_EQ(gaCurrHotkey[kKeyB].nCuePtr, nOther);
  EXPECT_EQ(gaCurrHotkey[kKeyB].nActivationMethod, JIX_ACT_HK_TOGGLE);
  EXPECT_EQ(getHotkeyPtrForCuePtr(nOther), kKeyB);

  setHotkeyBank(5);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, nCommon);
  EXPECT_EQ(gaCurrHotkey[kKeyB].nCuePtr, -1);
  EXPECT_EQ(getHotkeyPtrForCuePtr(nOther), -1);
  EXPECT_EQ(gaCurrHotkey[kKeyA].sHotkey, "A");  // key texts stay
}

TEST_F(HotkeyTable, OnlyUsableHotkeyCuesGetAKeyAndTheLaterCueWins) {
  const int nDisabled = addHotkeyCue("1", "C", 0);
  aCue[nDisabled].bCueCurrentlyEnabled = false;
  const int nIgnored = addHotkeyCue("2", "D", 0);
  aCue[nIgnored].nCueState = JIX_CUE_STATE_IGNORED;
  const int nManual = addHotkeyCue("3", "E", 0, JIX_ACT_MAN);
  addHotkeyCue("4", "G", 0);
  const int nLater = addHotkeyCue("5", "G", 0);
  addHotkeyCue("6", "g", 0);  // no key is named "g"
  loadHotkeyArray();
  EXPECT_EQ(getHotkeyPtrForCuePtr(nDisabled), -1);
  EXPECT_EQ(getHotkeyPtrForCuePtr(nIgnored), -1);
  EXPECT_EQ(getHotkeyPtrForCuePtr(nManual), -1);
  EXPECT_EQ(gaCurrHotkey[6].nCuePtr, nLater);
  EXPECT_EQ(getHotkeyPtrForCuePtr(6), -1);

  jixtest::emptyRecords(40);
  addHotkeyCue("7", "H", 0, JIX_ACT_MAN);
  loadHotkeyArray();
  EXPECT_FALSE(gbHotkeysExist);
  EXPECT_EQ(gaCurrHotkey[7].nCuePtr, -1);
}

TEST_F(HotkeyTable, BankSwitchFromAnotherThreadWaitsForTheMainThread) {
  addHotkeyCue("1", "A", 4);
  loadHotkeyArray();
  std::thread([] { setHotkeyBank(4); }).join();
  EXPECT_EQ(grProd.nCurrHotkeyBank, 0);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, -1);
  samProcess();
  EXPECT_EQ(grProd.nCurrHotkeyBank, 4);
  EXPECT_EQ(gaCurrHotkey[kKeyA].nCuePtr, 1);
}

TEST_F(HotkeyTable, BankSwitchEndsTheOldBanksHeldToggleAndNoteCues) {
  const int nToggle = addHotkeyCue("1", "A", 3, JIX_ACT_HK_TOGGLE);
  const int nNote = addHotkeyCue("2", "B", 3, JIX_ACT_HK_NOTE);
  const int nCommonToggle = addHotkeyCue("3", "C", 0, JIX_ACT_HK_TOGGLE);
  grProd.nCurrHotkeyBank = 3;
  loadHotkeyArray();
  aCue[nToggle].nCueState = aCue[nCommonToggle].nCueState = PLAY;
  gaCurrHotkey[kKeyA].bToggleState = gaCurrHotkey[2].bToggleState = true;
  gnNoteHotkeyCuePtr = nNote;  // its cue has ended meanwhile

  setHotkeyBank(3);  // the bank in force: nothing is left
  EXPECT_TRUE(gaCurrHotkey[kKeyA].bToggleState);
  EXPECT_EQ(gnNoteHotkeyCuePtr, nNote);

  setHotkeyBank(4);
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
  EXPECT_FALSE(hotkeyToggleOn(kKeyA));
  EXPECT_TRUE(hotkeyToggleOn(2)) << "a bank 0 toggle is not left by a bank switch";
}

// A bank 0 toggle cue left on plays on through a bank whose own cue takes
// its key: back on bank 0 its key is on again, and its next press fades it
// rather than playing it again. One that ended meanwhile comes back off.
TEST_F(HotkeyTable, ABankZeroToggleHiddenByAnotherBanksKeyIsOnAgainWhenItComesBack) {
  for (const bool bStillRuns : {true, false}) {
    SCOPED_TRACE(bStillRuns ? "still runs" : "ended meanwhile");
    SetUp();
    const int nToggle = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
    aCue[nToggle].bSubTypeF = true;  // an audio file: the second press fades
    const int nOther = addHotkeyCue("2", "A", 3);
    loadHotkeyArray();
    setHotkeyToggle(kKeyA, true);
    aCue[nToggle].nCueState = PLAY;

    setHotkeyBank(3);
    ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, nOther);
    EXPECT_FALSE(hotkeyToggleOn(kKeyA)) << "the other bank's cue on the key starts from off";
    EXPECT_EQ(aCue[nToggle].nCueState, PLAY) << "a bank 0 cue is not faded by a bank switch";
    loadHotkeyArray();  // an edit meanwhile rebuilds the table

    if (!bStillRuns) aCue[nToggle].nCueState = DONE;
    setHotkeyBank(0);
    ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, nToggle);
    EXPECT_EQ(hotkeyToggleOn(kKeyA), bStillRuns);
    // Once back, the memory is spent: the key's own state rules.
    setHotkeyToggle(kKeyA, false);
    setHotkeyBank(3);
    setHotkeyBank(0);
    EXPECT_FALSE(hotkeyToggleOn(kKeyA));
  }
}

// A toggle key whose second press plays its cue again stays on while hidden,
// unless a stop of the cues before another one clears it meanwhile, as it
// would have cleared the key in force.
TEST_F(HotkeyTable, AHiddenToggleKeyIsClearedByWhatClearsTheKeyInForce) {
  for (const bool bCleared : {false, true}) {
    SCOPED_TRACE(bCleared ? "cleared while hidden" : "left alone");
    SetUp();
    const int nToggle = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
    addSelectingSFRSub(nToggle, 3);  // a stop/fade/release: its second press plays it again
    addHotkeyCue("2", "A", 3);
    loadHotkeyArray();
    setHotkeyToggle(kKeyA, true);
    setHotkeyBank(3);
    if (bCleared) clearHotkeyToggleState(nToggle);
    setHotkeyBank(0);
    ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, nToggle);
    EXPECT_EQ(hotkeyToggleOn(kKeyA), !bCleared);
  }
}

TEST_F(HotkeyTable, ClearingAToggleStateAsksForTheListAgain) {
  const int nToggle = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
  const int nTrigger = addHotkeyCue("2", "B", 0);
  loadHotkeyArray();
  setHotkeyToggle(kKeyA, true);
  setHotkeyToggle(kKeyB, true);
  clearHotkeyToggleState(nTrigger);  // only toggle cues
  EXPECT_TRUE(hotkeyToggleOn(kKeyB));
  EXPECT_EQ(gnMainThreadRequest & JIX_MTR_DISPLAY_HOTKEYS, 0u);
  clearHotkeyToggleState(nToggle);
  EXPECT_FALSE(hotkeyToggleOn(kKeyA));
  EXPECT_NE(gnMainThreadRequest & JIX_MTR_DISPLAY_HOTKEYS, 0u);
  gnMainThreadRequest = 0;
  clearHotkeyToggleState(nToggle);  // already clear: no request
  EXPECT_EQ(gnMainThreadRequest & JIX_MTR_DISPLAY_HOTKEYS, 0u);
}

TEST_F(HotkeyTable, ToggleStateFollowsTheTargetOfItsStopSubCue) {
  const int nTarget = addHotkeyCue("1", "A", 0);
  const int nToggle = addHotkeyCue("2", "B", 0, JIX_ACT_HK_TOGGLE);
  addSelectingSFRSub(nToggle, nTarget);
  const int nPlain = addHotkeyCue("3", "C", 0, JIX_ACT_HK_TOGGLE);  // no stop sub-cue
  loadHotkeyArray();
  aCue[nToggle].nCueState = aCue[nPlain].nCueState = PLAY;
  setHotkeyToggle(kKeyB, true);
  setHotkeyToggle(2, true);

  aCue[nTarget].nCueState = PLAY;
  resetHotkeyToggleStatesIfReqd();
  EXPECT_TRUE(hotkeyToggleOn(kKeyB));
  EXPECT_TRUE(samPendingRequests().empty());

  aCue[nTarget].nCueState = DONE;
  resetHotkeyToggleStatesIfReqd();
  EXPECT_FALSE(hotkeyToggleOn(kKeyB));
  EXPECT_TRUE(hotkeyToggleOn(2));
  const auto pending = samPendingRequests();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].nRequest, JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
}

// A redisplay of the list must not make a running toggle cue's next press
// play it again; a cue that no longer runs, or another cue on the key,
// starts from off.
TEST_F(HotkeyTable, ReloadKeepsTheToggleOfARunningCueOnly) {
  const int nRunning = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
  const int nEnded = addHotkeyCue("2", "B", 0, JIX_ACT_HK_TOGGLE);
  aCue[nRunning].bSubTypeF = aCue[nEnded].bSubTypeF = true;  // audio files: the second press fades
  loadHotkeyArray();
  setHotkeyToggle(kKeyA, true);
  setHotkeyToggle(kKeyB, true);
  aCue[nRunning].nCueState = PLAY;
  loadCurrHotkeys();
  EXPECT_TRUE(hotkeyToggleOn(kKeyA));
  EXPECT_FALSE(hotkeyToggleOn(kKeyB));

  aCue[nRunning].sCue = "1a";  // the cue list changed under the key
  loadHotkeyArray();
  EXPECT_FALSE(hotkeyToggleOn(kKeyA));
}

// The cues of a production carry their record ids: a running toggle cue
// that is renamed, or moved to another place in the list, is still the cue
// its key turned on, and its next press fades it; another cue put on the
// key in its place starts from off.
TEST_F(HotkeyTable, ARunningToggleCueRenamedOrMovedKeepsItsToggle) {
  const int q = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
  aCue[q].nCueId = 200001;
  aCue[q].nCueState = PLAY;
  loadHotkeyArray();
  setHotkeyToggle(kKeyA, true);

  aCue[q].sCue = "1a";  // renamed in the editor
  loadHotkeyArray();
  EXPECT_TRUE(hotkeyToggleOn(kKeyA)) << "renamed";

  aCue[q + 1] = aCue[q];  // a cue added above it
  aCue[q] = grCueDef;
  gnLastCue = gnCueEnd = q + 1;
  loadHotkeyArray();
  ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, q + 1);
  EXPECT_TRUE(hotkeyToggleOn(kKeyA)) << "moved one place down";

  aCue[q + 1].nCueId = 200002;  // another cue on the key
  loadHotkeyArray();
  EXPECT_FALSE(hotkeyToggleOn(kKeyA)) << "another cue";
}

// A toggle cue whose second press plays it again (a pause and its resume, a
// message sent with each state) ends as soon as it has played: a reload
// keeps its key on for that press. One whose second press fades it starts
// from off once it no longer runs.
TEST_F(HotkeyTable, ReloadKeepsTheToggleOfACueThatPlaysOnBothPresses) {
  struct tyCase {
    const char* sName;
    bool tyCue::*pFlag;
    bool bKept;
  };
  const tyCase aCases[] = {
      {"stop/fade/release", &tyCue::bSubTypeS, true}, {"control send", &tyCue::bSubTypeM, true},
      {"memo", &tyCue::bSubTypeE, true},             {"level change", &tyCue::bSubTypeL, true},
      {"video or image", &tyCue::bSubTypeA, false},  {"audio file", &tyCue::bSubTypeF, false},
      {"live input", &tyCue::bSubTypeI, false},      {"lighting", &tyCue::bSubTypeK, false},
      {"playlist", &tyCue::bSubTypeP, false},
  };
  for (const tyCase& t : aCases) {
    SCOPED_TRACE(t.sName);
    SetUp();
    const int q = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
    aCue[q].nCueId = 200001;
    aCue[q].*t.pFlag = true;
    loadHotkeyArray();
    setHotkeyToggle(kKeyA, true);
    aCue[q].nCueState = DONE;
    loadCurrHotkeys();
    EXPECT_EQ(hotkeyToggleOn(kKeyA), t.bKept);
    // Another cue on the key starts from off whatever it holds.
    setHotkeyToggle(kKeyA, true);
    aCue[q].nCueId = 200002;
    loadHotkeyArray();
    EXPECT_FALSE(hotkeyToggleOn(kKeyA));
  }
}

// The production left takes its keys' states with it: a key on there is off
// in the production read or made next, even for a cue of the same label and
// place that plays on both presses.
TEST_F(HotkeyTable, AKeyOnInTheProductionLeftIsOffInTheNextOne) {
  // The same file read again gives its cues the same ids.
  const int q = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
  aCue[q].nCueId = 200001;
  addSelectingSFRSub(q, 2);
  loadHotkeyArray();
  setHotkeyToggle(kKeyA, true);
  aCue[q].nCueState = DONE;
  initProd();
  aCue[1] = grCueDef;
  aSub[1] = tySub{};
  const int qNext = addHotkeyCue("1", "A", 0, JIX_ACT_HK_TOGGLE);
  aCue[qNext].nCueId = 200001;
  addSelectingSFRSub(qNext, 2);
  loadHotkeyArray();
  EXPECT_FALSE(hotkeyToggleOn(kKeyA));
}

}  // namespace
