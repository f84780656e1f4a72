#pragma once
// The status check that the control thread runs on every pass: countdowns,
// cue activation, item fades, loops, level points and ends; and the end of
// an item and of a sub-cue, whoever noticed it.
#include <atomic>
#include <cstdint>

struct tyAud;

// ---- Values of the status check.
// The millisecond clock value last read: by the control thread at the start
// of each pass, and by the status check before each countdown test.
extern std::atomic<int64_t> gqTimeNow;
// Raised when a picture transition started an item while the editor window
// was active; the control pass asks the main thread to reactivate it.
extern std::atomic<bool> gbReactivateEditorWindow;
// Whether the editor is the active window (set by the control pass unless a
// message box is up).
extern std::atomic<bool> gbEditorIsActiveWindow;
// When the production was loaded, and whether that time is set (the
// auto-start position "load").
extern std::atomic<int64_t> gqTimeProdLoaded;
extern std::atomic<bool> gbTimeProdLoadedSet;

// ---- The status check (control thread only, cue-list mutex held).
// Advances one cue, one of its sub-cues and at most one item (pAudPtr -1 for
// the sub-cue itself): activation, countdowns, fades, ends.
void statusCheck(int pCuePtr, int pSubPtr, int pAudPtr);

// How a cue stands towards the control pass, worked out from its records as
// the pass's visit would find them: taking no part (disabled, ignored, ended),
// quiet (a visit would change nothing: every record at rest, started only by
// a trigger of its own), quiet but resetting the status check's hold of cue
// states (a visit would call the status check, whose entry lowers the hold),
// or awake (a visit may do something). Control thread, cue-list mutex held.
enum class tyCueRest : uint8_t { TakesNoPart, Quiet, QuietResetsHold, Awake };
tyCueRest cueRestKind(int pCuePtr);

// When the control pass next has to visit an awake cue: now, but for a
// time-of-day cue that waits for its arming minute and is awake for nothing
// else, which needs no visit before that minute. Times in sysMilliseconds.
int64_t cueVisitDueAt(int pCuePtr, int64_t qNow);

// The earliest moment (sysMilliseconds) at which a countdown that the status
// check followed since the last reset runs out; INT64_MAX none. The control
// thread resets it before each pass and ends its sleep there, so that a
// countdown ends on its millisecond rather than at the next beat.
void resetCountdownsDue();
int64_t nextCountdownDueAt();

// A count that code raises whenever it changes a cue's records in a way that
// can wake a quiet cue (its state, its activation, its enabling, its
// request hold, the links); the control pass visits every cue again when it
// has moved since the pass before. Raising it also wakes a control pass that
// waits at rest.
extern std::atomic<uint32_t> gnCueRecordsEpoch;
void noteCueRecordsChanged();

// What one call of the status check works out at its entry and shares with
// its sections.
struct tyStatusCheckCall {
  int nCue = 0;
  int nSub = -1;
  int nAud = -1;
  int nRecordState = 0;        // the sub-cue's countdown, else the item's or sub-cue's state
  int nNextPlayAud = -1;       // next item in play order (wrapping for a repeating list)
  bool bStartedInEditor = false;
  bool bEditorOpen = false;    // copy of gbEditorOpen taken at entry
  bool bItemCall = false;      // the sub-cue has items and one was given
  bool bReturnNow = false;     // opening the cue's files went to the main thread
  bool bEditorActiveAtTransition = false;
};

// A fade-in on the server's gain table ends at the exact gains: the item's
// follow-up gains, when it holds any, go to the server.
void sendFollowUpGains(const tyAud& rAud);

// Sections of the status check, each for the records it names.
// An item of an audio-file or control-send (MIDI file) sub-cue: fade-in end,
// level points, loops, end of file, fade-out before the end.
void statusCheckAudFileItem(tyStatusCheckCall& rCall);
// An item of a live-input sub-cue: fade-in end and the input's end.
void statusCheckLiveInputItem(tyStatusCheckCall& rCall);
// Every item: the pause time while paused, and the fade-out to its end.
void statusCheckItemFadeOut(tyStatusCheckCall& rCall);
// A level-change sub-cue: the levels and pans due on each device of its
// target, and its end when every device has reached its time or the target
// has ended; an editor preview stops itself a while after its longest time.
void statusCheckLevelChangeSub(tyStatusCheckCall& rCall);
// A stop/fade/release sub-cue left releasing, stopping, fading in or fading
// out: its end once none of its targets is still at it.
void statusCheckStopFadeSub(tyStatusCheckCall& rCall);
// An item of a video/image sub-cue: the next item at each transition, the
// fade-in and its alpha, the end, the outgoing fade before the end.
void statusCheckVidPicItem(tyStatusCheckCall& rCall);
// An item of a playlist: the next item at each transition (after a wait,
// a mix or a cross-fade), the fade-in, the end, the fade before the end.
void statusCheckPlaylistItem(tyStatusCheckCall& rCall);
// The item after pAudPtr in its list's play order that the list plays (files
// in error are passed over; a repeating list goes on with its first), -1 none.
int nextPlayAudOf(int pSubPtr, int pAudPtr);
// The item before pAudPtr that the list plays, the same way round.
int prevPlayAudOf(int pSubPtr, int pAudPtr);
// Starts an item of a video/image sub-cue that is due as the next one of
// its list. Returns 0.
int statusCheckPlayAud(int pAudPtr, int bEditorOpen);
// Timecode, memo, call, lighting and control-send sub-cues: their running
// time, and their end when their time is up.
void statusCheckTimedSub(tyStatusCheckCall& rCall);
// The pause time of paused timecode and memo sub-cues, and the editor's
// display refresh while the editor shows the sub-cue.
void statusCheckSubPauseTimeAndEditor(tyStatusCheckCall& rCall);
// The status texts of the sub-cue the editor shows (a capture's, a test
// send's) emptied once their time is up.
void statusCheckEditorMessages(const tyStatusCheckCall& rCall);
// Once a pass, the same whatever state the shown sub-cue's cue is in: one
// that has played, or is disabled, is reached by no status check.
void statusCheckEditorMessagesOnPass();
// Once a pass: a transport button clicked on an editor panel has the
// display refreshed at once, whether or not the sub-cue it shows plays or
// is reached by any status check.
void statusCheckTransportClicked();

// ---- End of an item and of a sub-cue (any thread, cue-list mutex held).
// Ends an item: writes nNewState (-1 keeps it), clears its level-change
// marks and, for the last item in play order, arms the following sub-cue.
void endOfAud(int pAudPtr, int nNewState);
// Ends a sub-cue: writes nNewState (-1 keeps it), arms the following
// sub-cue, resets its run times and asks for a new cue to go.
void endOfSub(int pSubPtr, int nNewState);
