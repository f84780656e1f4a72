#pragma once
// Stopping, closing, pausing, resuming, fading out and releasing cues and
// sub-cues. They run on the caller's thread and take no lock: the caller holds
// the cue-list mutex. A stop, pause or fade changes the sub-cue and item states
// and then derives the cue's state again (setCueState).
#include <string>

// ---- Stopping and closing (CueStop.cpp). sSubTypes is "ALL" or a set of
// sub-cue type letters ("AEFGPMU" from the stop/fade/release sub-cue).

// Stops every sub-cue of the cue that sSubTypes selects; bCheckCueEnded asks
// for the follow-up work when the cue ends up completed; bUseCas queues the
// channel stops in the current grouped start.
void stopCue(int pCuePtr, const std::string& sSubTypes, bool bCheckCueEnded, bool bUseCas);
// Stops the whole cue and closes it as completed; nothing of it goes into
// standby on the way. Its video and MIDI-file sub-cues, stopped on the main
// thread only, are completed there in turn when the stop is asked for on
// another thread.
void stopCueToComplete(int pCuePtr);
// The main thread's part of stopCueToComplete for one sub-cue: the queued
// stop request carries JIX_STOP_SUB_TO_COMPLETE where its flag to check the
// cue's end would be.
constexpr int JIX_STOP_SUB_TO_COMPLETE = 2;
void stopSubToComplete(int pSubPtr);
// Stops one sub-cue, the sub-cues of items linked to its items and the
// timecode sub-cues that follow it. Video and MIDI-file sub-cues are stopped
// on the main thread only: from another thread the stop is queued.
void stopSub(int pSubPtr, const std::string& sSubTypes, bool bCheckCueEnded, bool bNoDisplayUpdate,
             bool bUseCas, bool bStopMTCSend);
// The stop of one sub-cue by its type (called by stopSub).
void stopOneSub(int pSubPtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bUseCas,
                bool bStopMTCSend);
// Stops all cues; bEndAndClose also ends and closes the sub-cues of every cue.
void stopAll(bool bEndAndClose, bool bNoGridUpdate, bool bIncludeHibernating);
// A memo sub-cue's text taken off the memo window or its output screen,
// when it is what shows there.
void takeMemoOffShow(int pSubPtr);
// Closes every sub-cue of the cue and derives its state.
void closeCue(int pCuePtr, bool bNotLoaded, bool bCompleted);
// Closes a sub-cue's items and sets its final state: NOT_LOADED with
// bNotLoaded, COMPLETED with bCompleted.
void closeSub(int pSubPtr, bool bNotLoaded, bool bCompleted, bool bStopMTCSend);
// Silences a kept item's channels, so that its next start begins from
// silence (on the audio server: from its fade-in's silence or its levels).
void resetKeptItemLevels(int k);

// ---- Pausing and resuming (CuePause.cpp). A negative index does nothing.

// Pauses (or hibernates) every sub-cue of the cue and marks the cue paused.
void pauseCue(int pCuePtr, bool bHibernate);
// Pauses (or hibernates) one sub-cue and the timecode sub-cues linked to it.
void pauseSub(int pSubPtr, bool bHibernate);
// Resumes every sub-cue of the cue.
void resumeCue(int pCuePtr);
// Resumes one sub-cue and the timecode sub-cues linked to it.
void resumeSub(int pSubPtr);
// Resumes the cue when it is paused, else pauses it (main thread).
void PauseOrResumeCue(int pCuePtr);
// Takes the whole-cue pause mark off a cue that a resume of its parts one by
// one (a panel, the editor) has left with nothing held, as resumeCue would.
void endCuePauseIfNothingHeld(int pCuePtr);

// ---- Fading out and releasing (CueFade.cpp). A fade-out never waits: it
// starts each playing item's fade and the status check carries it on.

// Fades out every sub-cue of the cue; bReopen pre-opens from the top afterwards.
void fadeOutCue(int pCuePtr, bool bReopen, bool bEndCountingDown, bool bHibernate);
// Fades out one sub-cue (lighting sub-cues black out). bLinked has no effect;
// nCallerSubPtr is the stop/fade/release sub-cue that asks, -1 otherwise.
void fadeOutSub(int pSubPtr, bool bReopenWhenCompleted, bool bEndCountingDown, bool bHibernate,
                bool bLinked, int nCallerSubPtr);
// The item-level work of a fade-out.
void fadeOutOneSub(int pSubPtr, bool bEndCountingDown, int nCallerSubPtr);
// Releases the loops of every sub-cue of the cue.
void releaseCueLoop(int pCuePtr);
