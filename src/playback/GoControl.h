#pragma once
// Go entry points, the cue to go and the cue-list position, cue states, initial states and resets.
// Main thread unless a procedure says otherwise; the state procedures run
// with the cue-list lock held by their caller, on any thread.
#include <cstdint>
#include <string>

// ---- Go entry points (GoEntry.cpp).

// A Go started the cue to go and the next cue to go is not worked out yet.
extern bool gbGoInProgress;
// A main-window Go arrived while gbGoInProgress was raised (at most one kept).
extern bool gbGoPending;
// Millisecond time of the last accepted Go.
extern int64_t gqLastGoTime;
// The cue of the last grid click under the grid-click action "GoButtonOnly", -1 none.
extern int gnGridClickCue;
// Sets gnGridClickCue, noting the cue's id so that it follows the cue.
void setGridClickCue(int pCuePtr);
// gnGridClickCue, gnNonLinearCue, the standby cue and the held note
// hotkey's cue follow their cues to the places an edit of the editor gave
// them (-1, or 0 for the note, when the cue has gone). After every relink.
// The cue to go, kept by its place, is looked at again once the edit is
// done (findCueToGoAfterEdit) when another cue or none stands there.
void followGoCuesToCues();
// After an edit put another cue in the cue to go's place (main thread):
// the Go follows its cue when that moved up, keeps the place for cues put in
// before it, and is worked out afresh when the place holds a cue that has
// started or played; the grid rows of the place left and taken show it.
void findCueToGoAfterEdit();
// The cue left in STANDBY by the last repositioning, -1 none.
extern int gnStandbyCue;
// The same value under the name the media layer uses.
extern int& gnStandbyCuePtr;
// Sets gnStandbyCue to a cue, noting its id so that it follows the cue.
void setStandbyCue(int pCuePtr);
// Sets the held note hotkey's cue (gnNoteHotkeyCuePtr) the same way.
void setNoteHotkeyCue(int pCuePtr);
// No cue in STANDBY any more (the devices closed, the cues reset): the
// Standby Go button and menu item are off.
void releaseStandbyCue();
// The "NothingToDo" warning is in the status line.
extern bool gbNothingToDoShown;

// Go from the main window (Go button, toolbar, Go key: 1; deferred GO: 0).
// bOverrideExclusive: the operator's override of a playing exclusive cue.
void goClicked(bool bAlwaysApplyTimeout, bool bOverrideExclusive = false);
// Carries out the Go kept pending while the cue to go was worked out.
void carryOutPendingGo();
// Go from an outside controller; 1 when the Go button was enabled, else 0.
int goIfOK();
// Plays the standby cue.
void standbyGoClicked();
// Ctrl is held and the options let it override a playing exclusive cue.
bool ctrlOverridesExclusiveCue();
// The lowest enabled exclusive cue from COUNTDOWN_TO_START to FADING_OUT, else -1.
int checkExclusiveCuePlaying();
// Recomputes whether the cue may start while an exclusive cue is active.
void setGoOkIfExclPlaying(int pCuePtr);
// Recomputes bNonLinearCue and the independent (pre-open) flag of every cue.
void setNonLinearCueFlags();
// Shows or clears the "NothingToDo" warning for the cue to go.
void checkCueToGoForWarning();

// ---- Go confirmation (GoConfirm.cpp).

// Moves the cue, and those of its sub-cues and items that are in nFromState,
// to nToState; nothing unless the cue itself is in nFromState.
void setWholeCueState(int pCuePtr, int nFromState, int nToState);
// Starts every cue that waits for confirmation, in cue order; nSource 0 MIDI,
// 1 keyboard. 1 when a cue was started; else the status line says so and 0.
int confirmGo(int nSource);

// ---- Cue to go and cue-list position (CueToGo.cpp).

// 0 no cue shown, 1 Go enabled, 2 cue to go shown but Go disabled, 3 end of list.
extern int gnGoButtonState;
// Grid row of the cue to go, or gnGrdCuesEndRow at the end.
extern int gnCueToGoRowNo;
// The cue-list position (highlighted row), -1 none.
extern int gnHighlightedCue;
// The cue last moved to by goToCueNonLinear, -1 none.
extern int gnNonLinearCue;
// The cue goToCueNonLinear is working on, -1 otherwise.
extern int gnGoingToNonLinearCue;
// Raised by GoToCue on every move of the cue-list position: the next
// lighting sub-cue works out what the earlier lighting cues leave lit.
// Cue-list mutex held.
extern bool gbCueListMovedForDMX;
// Raised while setCueToGo runs.
extern bool gbInSetCueToGo;

// Works out the cue to go and the Go state; nOpenFromCue goes with OPEN_NEXT_CUES.
void setCueToGo(int bDeferGoButton, int nOpenFromCue);
// Repositions the cue list at pCuePtr (which may be gnCueEnd).
void GoToCue(int pCuePtr, int bMoveGoPointer, int bShowRepositioning);
// The repositioning for a non-linear cue.
void goToCueNonLinear(int pCuePtr, int bMoveGoPointer);
// GoToCue on the first enabled cue with exactly this label; the cue or -1.
int goToCueLabel(const std::string& sLabel, int bMoveGoPointer);
// The first enabled manual ("man" or "m+c") cue after pCuePtr, -1 none.
int getNextManualCue(int pCuePtr);
// The first currently enabled cue; 1 when there is none.
int getFirstEnabledCue();
// Moves the cue-list position without closing earlier cues.
void setCuePosition(int pCuePtr);
// Restores the method in force of pCuePtr and of the auto-start cues that follow it.
void resetRelatedCueActivationMethodReqd(int pCuePtr);
// Restores held auto-start cues whose trigger has not started; clears busy marks.
void resetAllActivationMethodReqdEtc();
// The method in force of a cue repositioned to nTargetCue (shared by the repositionings).
void applyActivationInForce(int pCuePtr, int nTargetCue);
// Records the production's load time and gives the cues that start after the
// load their own method again, which the positioning of the list at the load
// made manual; the cue to go is worked out again when any changed.
void noteProdLoaded();

// ---- Cue state derivation (CueState.cpp).

// The start counter: its value when a cue or sub-cue last became active.
extern int gnStartSeqNo;
// The cue last started that still plays (-1 none): the cue the level keys
// for the last playing cue change. Set as a cue starts; once that cue has
// stopped, the playing cue started after all others takes its place.
extern int gnLastPlayingCue;
int lastPlayingCue();
// While raised no derivation happens (between one playlist item and the next).
extern bool gbHoldCueStates;
// Told of every cue state change (cue, old state, new state); tests log with it.
using JixCueStateObserver = void (*)(int pCuePtr, int nOldState, int nNewState);
extern JixCueStateObserver gpfnCueStateObserver;

struct tySub;
// Whether item k of sub-cue s takes part in it: every item does, but a
// control send's file item only while a MIDI-file message plays it.
bool itemCounts(const tySub& s, int k);
// Derives the cue's state from its sub-cues, and each items sub-cue's from its items.
void setCueState(int pCuePtr, int bIncludeCountingDownSubs = 0, int bIgnoreEditorPreview = 0,
                 int bAlwaysReloadGridRow = 0);
// While one lives, a cue state change on its thread queues no refresh of the
// cue's grid row: a production's load fills the whole grid after it.
struct tyGridFillFollows {
  tyGridFillFollows();
  ~tyGridFillFollows();
  tyGridFillFollows(const tyGridFillFollows&) = delete;
  tyGridFillFollows& operator=(const tyGridFillFollows&) = delete;
};
// True while a tyGridFillFollows lives on this thread.
bool gridFillFollows();
// Diagnostics hook: no effect.
void listCueStates(int pCuePtr, int bCueOnly);

// ---- Initial states and state resets (InitStates.cpp).

// Gives one cue the states that follow from its media and its sub-cue types.
void setInitCueStates(int pCuePtr, int nFromCue, int bSkipIfActive, int bDeriveSubFields,
                      int bIgnoreEditorPreview);
// The per-cue step of a repositioning to nFromCue.
void resetInitialStateOfCue(int pCuePtr, int nFromCue);
// The run-time reset of one sub-cue: its played times and pauses, and with
// bFull a list's play position back at its start (with bPassCount its passes).
void resetSubRunTimes(int j, bool bFull, bool bPassCount);
// Completes the cues before pCuePtr and resets the cues from it (or pCuePtr alone).
void resetCueStates(int pCuePtr, int bOnlyThisCue);
// Re-derives the stop/fade/release sub-cues of the on-demand run modes.
void resetSubStatesForSFRsIfReqd();
// Moves a paused sub-cue's countdown and elapsed-time bases on by its pause.
void resetSubTimeToStart(int pSubPtr);
// The same for a paused cue and its sub-cues.
void resetCueTimeToStart(int pCuePtr);
