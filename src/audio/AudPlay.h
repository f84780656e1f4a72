#pragma once
// Playing an item, starting its channels together, and pausing, resuming and
// stopping it. Everything here runs with the cue-list lock held by the caller,
// on the main thread or the control thread.
#include <string>

// ---------------------------------------------------------------- playing an item

// The cue of the last audio-file or playlist item started (-1 none); level
// adjustments of "the last cue only" act on it.
extern int gnLastAudioCuePtr;

// Starts one item and the items linked to it: opens it if needed, re-arms its
// loop and end syncs, sets its levels and fade-in, and starts its channels at
// once or queues them in grouped-start group nCasGroupId (bUseCas).
void playAud(int pAudPtr, int bUseCas, int bSubFadeIn, int nCasGroupId, int bSendNow, int bFromCurrPos);

// ---------------------------------------------------------------- starting an item's channels

// The LinkSyncPoint preference in seconds; above 0 positions use link sync.
extern float gfLinkSyncPoint;
// The item whose channels were started last (-1 none): stop-everything and
// pause-all treat it first.
extern int gnLastStartedAudPtr;

// Makes an opened item's channels sound: unpauses them in their mixers, plays
// the stream, or queues the play in the grouped start; bKeepPos leaves the
// channels where they are.
void playAudChannels(int pAudPtr, int bUseCas, int nCasGroupId, int bKeepPos);

// ---------------------------------------------------------------- pausing, resuming, stopping

// Nesting count of lockAllMixerStreams, kept per thread: a thread's mixer
// lock is its own batch of changes, so counts of different threads are
// independent.
extern thread_local constinit int gnMixerLockCount;

// Pauses the item and its linked items (bHibernate: the sub-cue's current item
// hibernates instead). Returns 0.
int pauseAud(int pAudPtr, int bHibernate);
// Pauses the item's channels (or its MIDI file or video) without touching states.
void pauseAudChannels(int pAudPtr);
// Resumes the item and its linked items; bFromSilence sets every used device
// to silence first.
void resumeAud(int pAudPtr, int bFromSilence);
// Resumes the item's channels (or its MIDI file or video).
void resumeAudChannels(int pAudPtr);
// Stops the item and its linked items and ends them, or rewinds them for
// replay (bForReplay); bUseCas queues the mixer actions in the grouped start.
void stopAud(int pAudPtr, int bForReplay, int bUseCas, int nVideoStopOpt, int bForceCueState);
// Stops one item's channels, sliding playing channels to silence unless bNoSlide.
void stopAudChannels(int pAudPtr, int bNoSlide, int bStopVideoOpt, int bUseCas, int nVidPicTarget, int nVideoStopOpt);
// Without the mixers, stops outright the channels of the item and its linked
// items that still slide to silence for a stop: run when the slide is due to
// have ended, before they are set back for replay, so that no last block of
// the slide plays on from the new place.
void endStopSlides(int pAudPtr);
// Ends an active item as COMPLETED and closes it.
void completeAud(int pAudPtr);
// Rewinds the item and, when it is active and not paused, starts its channels again.
void restartAud(int pAudPtr, int bFlag);
// 1 while the item still sounds, else 0 (control thread).
int isAudPlaying(int pAudPtr);
// After undo or redo: marks the item closed when its stream no longer exists.
void setFileStateEtc(int pAudPtr);
// Holds (bLock) or releases every mixer so that the changes made meanwhile land
// in one mixing pass; nested by gnMixerLockCount, bForce ignores the count.
// sCaller and nSite only name the caller.
void lockAllMixerStreams(const std::string& sCaller, int bLock, int bForce, int nSite);
// The same from inside a sync callback (on the engine's thread, or on the
// thread that renders the virtual clock): the cue list, which the mixers
// otherwise take first, is never waited for there.
void lockAllMixerStreamsInCallback(int bLock);
// Asks the library for the state of every gapless stream and mixer; keeps nothing.
void listStreamStatuses();
