#pragma once
// Run-time cue control, worker threads and status check: the procedures and
// globals other subsystems call. Main thread unless a procedure says otherwise.
#include <vector>

#include "playback/WorkerThreads.h"
#include "playback/GoControl.h"
#include "playback/CueLoad.h"
#include "playback/PlayOrder.h"
// The hotkey table and banks.
#include "playback/HotkeyTable.h"
// Pre-opening, stop/pause/resume everything, time-of-day cues, housekeeping.
#include "playback/Housekeeping.h"
#include "playback/PreOpen.h"
#include "playback/StopAll.h"
#include "playback/TimeOfDay.h"

// ---- Record links and cue references (CueLinks.cpp).
// The last sub-cue reference number handed out. It only grows: a number is
// never given to a second sub-cue.
extern int gnLastSubRef;

// Rebuilds the links of the production from its labels and numbers: auto-start,
// level-change and stop/fade/release targets, reference numbers, the chains and
// back links, the items' copies of their sub-cue's type and devices, the link
// sets, the labels and the flags that depend on them. bRelink 1 rebuilds the
// chains from the labels (after a read, a clear or a new production); 0 keeps
// the chains the editing operations maintain. Safe to call again at any time.
// Returns 0.
int setCuePtrs(int bRelink);
// setCuePtrs with 0, unless nothing it reads has changed since the last
// relinking of the production: no recorded edit, no derived field worked out
// again, no change of a cue's state or activation, no record added.
void setCuePtrsIfChanged();
// What the records were before a cue is put in, for setCuePtrsAfterCueAdded.
struct tyCueAddBase {
  // The cues' derived fields and labels as the last relinking left them, no
  // record they read changed since (a cue's state may have); the settings
  // they read are compared when the relink decides.
  bool bRelinked = false;
  int nLastCue = 0, nLastSub = 0, nLastAud = 0;
};
tyCueAddBase cueAddBase();
// setCuePtrs(0) after cue pCuePtr was put in, base taken just before; the
// caller changes no other cue's records in between. When base was relinked
// and the new cue's sub-cues and items are exactly the records appended
// since, the cues already there keep their derived fields and labels (the
// same a full relink would give them) and the new cue gets its own;
// otherwise the relink is full. The result is the full relink's in
// every field. Returns whether the shorter relink ran.
bool setCuePtrsAfterCueAdded(int pCuePtr, const tyCueAddBase& base);
// setCuePtrs(0) after a cue was taken out with all it holds (a delete), base
// taken just before; the caller changes no other cue's records in between.
// When base was relinked and the cue's records were only marked gone, the
// cues left keep their derived fields and labels (the same a full relink
// would give them); otherwise the relink is full. Returns whether the
// shorter relink ran.
bool setCuePtrsAfterCueRemoved(const tyCueAddBase& base);
// The same after whole cues were taken out, put back or moved with all they
// hold (an Undo of adds, pastes and deletes); aOwnChanged holds the indexes
// now of the cues put back and of any cue whose own records changed, which
// are derived and labelled again.
bool setCuePtrsAfterWholeCues(const tyCueAddBase& base, const std::vector<int>& aOwnChanged);
// Whether the last relinking was one of the shorter ones above (for the
// tests that compare it with a full one).
bool lastRelinkWasShort();
// Whether the cues' derived fields and labels are as the last relinking left
// them, nothing they read changed since; keepDerivationCurrent says so again
// after a step that raised the count of edits but changed no record, as the
// close of an undo group does when it copies the records the relink made.
bool derivationCurrent();
void keepDerivationCurrent();
// The same for the second production, opened only to import from it.
int setCuePtrs2nd(int bRelink);
// Resolves the "previous cue" auto-start of one cue: the nearest earlier cue
// that is currently enabled.
void setCuePtrForAutoStartPrevCueType(int pCuePtr);
// Resolves the "previous cue" target of row nRow (0 to 4) of a stop/fade/release
// sub-cue: the nearest earlier enabled cue that holds something to stop.
void setCuePtrForSFRPrevCueType(int pSubPtr, int nRow);
void setCuePtrForSFRPrevCueType2(int pSubPtr, int nRow);
// Resolves every "previous cue" reference of the production again (the
// auto-starts and the stop/fade/release rows), as a relink does: the cues
// enabled have changed.
void setCuePtrsForPrevCueRefs();

// ---- Item link sets and timecode links (ItemLinks.cpp). They only decide
// which items and sub-cues are linked; the link-set table is rebuilt after
// them (buildAudSetArray), and the audio library's links follow from it.
// A negative cue does nothing.

// Links the first item of the cue to the first item of the cue it starts
// with (at its start, no delay, same length and relative start), then
// recomputes the cue's timecode link.
void setLinksForCue(int pCuePtr);
// Links the first items of the cue's audio-file sub-cues that start
// together, when their lengths agree within 1% (at most 2500 ms).
void setLinksForAudsWithinSubsForCue(int pCuePtr);
// Ties the cue's first timecode sub-cue to its first audio-file or video
// sub-cue when both start alike.
void setMTCLinksForCue(int pCuePtr);
// Unlinks the items linked to the cue's masters and lowers bClearLinksReqd.
void clearLinksForCue(int pCuePtr);
