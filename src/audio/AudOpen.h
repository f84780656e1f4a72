#pragma once
// Opening a media file for an item, its loop and end sync points, channel
// positions, and closing items and freeing their streams.
#include <cstdint>

#include "model/ChunkedArray.h"
#include "platform/audio/JixAudio.h"

struct tyAud;

// ---- Opening a media file for an item.
// Opens the item's media (audio-library streams, a MIDI file, a video or a
// picture) and puts it in READY, STANDBY or ERROR. 0 for a live input, an
// empty file name and the early returns of the stream set-up; 1 otherwise,
// also when the item ended in ERROR (its state and sErrorMsg tell). The
// second and fourth arguments are not read.
int openMediaFile(int pAudPtr, int nSpare1, int nVidPicTarget, int nSpare2, bool bQuietIfNoPlaybacks,
                  bool bResetBadTimes);
// The time check of an audio file: its start, end and loop times against the
// file's length (nFileDuration). Out of range: with bResetBadTimes the times
// go back to their defaults and the check passes; without, the item gets the
// error text and ERROR and the result is false.
bool checkAudTimesAgainstFileLength(int pAudPtr, bool bResetBadTimes);
// Start, end, loop and fade times and fade types back to the item defaults,
// the fade times in force with them, and no named cue point behind them.
void resetAudTimesToDefaults(tyAud& a);
// An opening starts from the item's stored levels and pans: those moved on a
// panel or by a level change while it played before hold no longer.
void takeStoredLevelsAndPans(tyAud& a);
// Opens the item again when it is closed (nFileState 0).
void reopenAudFileIfReqd(int pAudPtr);
// Closes the items of cues nFromCue..nToCue (negative: the last cue) that are
// marked to be rebuilt and are not active, so that their next open rebuilds.
void checkAudsToBeReopenedInMain(int nFromCue, int nToCue);
// Set where an item got bReopenReqd: the cue loading then calls
// checkAudsToBeReopenedInMain on the main thread.
extern bool gbCheckAudsToBeReopened;
// True when the item's file differs in size or modification time from its
// file-information entry; false without an entry.
bool checkFileChanged(int pAudPtr);
// The running number of MIDI-file aliases ("midi1", "midi2", ...); only grows.
extern int gnMidiAliasCount;

// ---- Loop and end sync points.
// The loop start as a byte position of the source stream (qLoopStartBytes).
void setBassLoopStart(int pAudPtr);
// Takes a loop sync record and sets the loop syncs on the first device.
void setBassLoopEnd(int pAudPtr);
// Sets the end-position and end-of-stream syncs of an audio file.
void setBassPlayEnd(int pAudPtr);
// Moves the cross-fade-start syncs of a playing cross-faded loop (record r)
// from where nOldXFadeTime put them to where the item's cross-fade time puts
// them, leaving its loop-end syncs and its record as they are. False when
// the move must wait: the pass playing is at or near either start.
bool moveCrossFadeStartSyncs(int pAudPtr, int r, int nOldXFadeTime);
// Whether the item's End At is its file's length: it then plays out to the
// file's last frame, as with no End At (the derived end is the millisecond
// before). A sample position (a cue point) is always an end of its own.
bool endAtIsFileEnd(const tyAud& a);
// The end-of-play sync procedure (library thread, no lock): pauses the item's
// channels once per play and marks it and its linked items as ended.
void PlayEndSyncProc(HSYNC hSync, DWORD hChannel, DWORD nData, void* pUser);
// bPlayEndSyncOccurred is written by the library's thread: read and write it
// through these from other threads.
bool audPlayEndSyncOccurred(int pAudPtr);
void setAudPlayEndSyncOccurred(int pAudPtr, bool bValue);
// When the mark was raised (the moment the engine reached the end), 0 while down.
int64_t audPlayEndSyncTime(int pAudPtr);

// One loop sync record: the item whose loop it carries and the pass
// bookkeeping of its loop procedures. Its index is the user value of every
// loop sync of the item.
struct tyLoopSyncInfo {
  int bInUse = 0;
  int nAudPtr = -1;
  int nDevNo = -1;
  int nChannel1 = 0;
  int nChannel2 = 0;
  int nXFadeTime = 0;
  int nPassNo = 0;
  int nNumLoops = 0;
  int bXFadeRunning = 0;
  int bSwapped = 0;
  // The item's loop end (relative ms) its syncs were set for, -1 none: a
  // loop end typed during a cross-fade is placed after that one's loop end,
  // which the pass it ends is counted to.
  int nRelLoopEnd = -1;
  // Set anew each time the record is filled for a new set of syncs.
  int nGeneration = 0;
  // Work of a loop procedure that found the cue list busy, for the next
  // holder of the lock: loop-end wraps not yet applied to the items, the
  // cross-fade start (or end) last seen, a release to queue, a timecode to
  // move with the jump back (1) or the cross-fade's loop end (2). It
  // outlives the record's release.
  int nPendingWraps = 0;
  int64_t qPendingWrapXFadeStart = -1;  // cross-fade start of the last pending wrap, -1 the item's own
  int nPendingXFade = -1;               // -1 nothing, 0 ended, 1 started at qPendingXFadeStart
  int64_t qPendingXFadeStart = 0;
  int bPendingRelease = 0;
  int bPendingMTC = 0;
  int bPendingXFadeTime = 0;  // a cross-fade time changed while the loop played, not yet placed
  int bPendingLoopPoints = 0;  // loop points changed during a cross-fade, placed after its loop end
};
// The loop sync records, 1 to gnLastLoopSyncInfo (entry 0 unused). Records
// never move, so the library's threads may read them while the table grows;
// once filled they are read and written through the loop procedures
// (audio/AudLoops.h), under a lock of their own.
extern JixChunkedArray<tyLoopSyncInfo> gaLoopSyncInfo;
extern int gnLastLoopSyncInfo;
// The first free loop sync record, the table grown when none is free.
int takeLoopSyncRecord();
// Empties the loop sync table (52 slots, none in use).
void initLoopSyncList();

// ---- Channel positions and repositioning.
// A channel's position in whole ms (rounded); its byte position is left in
// gqPlayingPosBytes. -1 (and gqPlayingPosBytes -1) when the channel has no
// position, as one not made yet.
int GetPlayingPos(int nChannel);
extern int64_t gqPlayingPosBytes;
// Positions the main (bAlt 0) or alternate channel of device nDev at nTime
// ms, or at qBytes when that is not negative.
void SetPlayingPos(int pAudPtr, int nDev, bool bAlt, int nTime, int64_t qBytes, bool bForce);
// The start position of one device while a file is being opened.
void setChannelPosition(int pAudPtr, int nDev, int nTime, int nBytes);
// Moves every device channel of the item to nPos (absolute ms) and keeps its
// loop armed or released to fit. qBytes and qSamples negative: not given;
// nVidTarget -1: the item's own output target. Returns 0.
int setAudChannelPositions(int pAudPtr, int nPos, bool bSeek, int64_t qBytes, int64_t qSamples, int nVidTarget);
// Puts the item and its linked items back to their start; returns 0.
int rewindAud(int pAudPtr);

// ---- Closing an item and freeing streams.
// Stops and frees the item's channels and returns it to a state from which
// it can be opened again; bResetIfEnded makes an ended item NOT_LOADED,
// bEndAud ends it as COMPLETED.
void closeAud(int pAudPtr, bool bResetIfEnded, bool bEndAud);
// Recomputes the devices an audio-file or playlist item leaves out (after the
// operational mode or a level change aimed at it changed) and, when they
// changed and the item is open but not playing, opens it again on its new
// devices. A playing item keeps its devices until it closes.
void refreshIgnoredDevsOfIdleItem(int pAudPtr);
// The same for every item.
void refreshIgnoredDevsOfIdleItems();
// Removes the item's loop and end syncs and frees its streams on every device.
void freeAudStreams(int pAudPtr);
// Frees what the item holds for one device slot.
void freeOneAudStream(int pAudPtr, int nDevNo);

// A stream waiting to be freed.
struct tyFreeStream {
  int bBusy = 0;          // being filled: freeStreams leaves it alone
  int nStream = 0;
  int nBassDevice = 0;    // 0 the no-sound device
  int nMixerPtr = 0;      // mixer the stream is a source of, -1 none
  int64_t qRequested = 0; // millisecond clock of the request
  int nFileMemPtr = 0;    // file-memory entry, -1 none
  int nAudPtr = 0;
  int nDevNo = 0;
  int bInMixer = 0;
  int bSplitSource = 0;
  int bFreed = 1;         // 1 free slot (freed or never used), 0 pending
};
// The free-stream list (0-based, 51 entries at start, grows by 10) and the
// number of pending entries in it.
extern JixChunkedArray<tyFreeStream> gaFreeStreams;
extern int gnFreeStreamsPending;
// Empties the free-stream list.
void initStreamFreeList();
// Frees a stream now, or queues it while everything is being stopped or
// while it still sounds on an output device outside a mixer.
void freeStreamRequest(int nStream, int nBassDevice, int nFileMemPtr, int pAudPtr, int nDevNo, bool bInMixer,
                       int nMixerPtr, bool bSplitSource);
// Frees the stream of one list entry (bFreed set when done).
void freeOneStreamNow(tyFreeStream& rFreeStream);
// Frees the pending streams requested at least 120 ms ago, or all of them.
void freeStreams(bool bForceAll);
// Releases memory-held files that no item needs any more.
void freeUnusedFileMemory(bool bForce);
