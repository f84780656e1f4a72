#pragma once
// Linked items: items that play in step (the audio files of sub-cues that
// start together, a cue's first file and the one of the cue that starts with
// it) form a link set, a master and the items linked to it, which pause,
// resume, move and stop together. Which items are linked is decided by the
// cue's link procedures (playback/Threads.h); this part keeps the link-set
// table, the audio library's channel links and the moves of items in their
// cue. Everything here runs with the cue-list lock held by the caller, but
// SyncProcLinkPos, which the audio library calls.
#include "platform/audio/JixAudio.h"

// ---- Link sets.
// Entry n of item pAudPtr's link set: 0 the item itself, 1 to its
// nLinkedAudCount the items linked to it in ascending order. An entry that
// lies outside the table built by buildAudSetArray is a program error.
int aAudSet(int pAudPtr, int n);
// Recounts every master's nLinkedAudCount and rebuilds the link-set table.
void buildAudSetArray();
// Drops the item's link when it no longer fits its master and, without
// mixers, makes its channel links (to the master, and its other devices to
// its first); clears bSetLinksReqd.
void setLinksOneAud(int pAudPtr);
// setLinksOneAud for the first item of every audio-file sub-cue that asks
// for it; the grid rows of the cues concerned are refreshed.
void setLinksForAudsWhereRequested();
// Links the cues from nFromCuePtr to the last cue again and rebuilds the table.
void resetLinks(int nFromCuePtr);
// Undoes a master's channel links and closes the items linked to it; its cue
// clears its links at its next state change.
void removeLinksOneAud(int pAudPtr);
// Brings a master and its linked items back into step at the master's
// position, playing on when the master was playing.
void resyncOneLinkedAud(int pAudPtr);
// resyncOneLinkedAud for every master marked bResyncLinksReqd (editor close).
void resyncLinkedAuds();
// The first item of an audio-file sub-cue whose loop is linked, -1 none.
int findFirstLoopLinkedAud();
// True while the item, or the master it is linked to, waits for its set's
// position sync: until the sync lines the set up, its channels stay silent
// and its level points and fade wait.
bool linkPosSyncPending(int pAudPtr);
// The one-time sync armed when a master's sub-cue starts (audio library
// thread, no lock, no wait): puts every device channel of the master and of
// its linked items at one position, and only then gives them their volumes.
// pUser is the master's index.
void SyncProcLinkPos(HSYNC hSync, DWORD hChannel, DWORD nData, void* pUser);

// ---- Moving items in their cue.
// Moves the item and its linked items to nPos (absolute ms) and brings their
// position fields, level points, states and displays into line. bSeek as for
// setAudChannelPositions; bMoveCueTime 1 moves the cue's time line by the
// same amount (its other items, the countdowns of the cue, of its sub-cues
// and of the cues that start with it, a timecode that follows the item);
// nVidTarget -1 the item's own output target. A move asked for while another
// runs is ignored. Returns 0.
int reposAuds(int pAudPtr, int nPos, int bSeek, int bMoveCueTime, int nVidTarget);
// Where the item's end is next checked: the loop's end while a loop holds
// it, else its nRelEndAt (after a rewind changed it).
void setRelCheckForEnd(int pAudPtr);
