#pragma once
// Loops of audio-file items: the sync procedures that the audio library calls
// at a loop's points (jump back, cross-fade start, loop end), the cross-fade
// that a level change leaves half done, the release of a loop and the
// removal of an item's loop and end syncs.
//
// The cross-fade procedures run inside the audio engine's render and must
// never hold it up: they make their channel changes at once, at the exact
// frame, and take the cue-list lock only by a short bounded try. When the
// lock is busy, the bookkeeping that belongs under it (the swap of main and
// alternate channels, the pass times, the cross-fade flag, the release
// request) waits in the item's loop sync record, and the next holder of the
// lock applies it first (applyPendingLoopWork).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudOpen.h"
#include "platform/audio/JixAudio.h"

// ---- Loop sync procedures (audio-library threads; nUser is the record).
// Jump back to the loop start at the loop end of a loop without cross-fade.
void LoopSyncProcMixTime(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
// At the loop end less the cross-fade time: starts the alternate channels
// from the loop start and cross-fades to them.
void LoopSyncProcHearXFade(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
// At the loop end of a cross-faded loop: swaps main and alternate channels
// and sets the faded-out channels back at the loop start.
void LoopSyncProcHearLE(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);

// Control thread, when a level change ends during a loop cross-fade: the
// rest of the cross-fade towards the new target levels; nothing once the
// cross-fade is over (its loop end may have waited for the cue list).
// Returns 0.
int continueXfade(int pAudPtr);
// A move into a playing item's loop cross-fade, which restarts the fade
// from where it would stand, counts the pass the fade leads into as the
// cross-fade start does: false when that exceeds the item's number of loops
// (the caller lets the loop go instead); else the cross-fade runs from
// qFadeStart on, as far as the move is into it. A fade already running
// is not counted again. Cue-list lock held.
bool countRestartedCrossFade(int pAudPtr, int64_t qFadeStart);
// A move of a playing item out of its running loop cross-fade (back before
// it, or past the loop end) ends the fade: the pass it led into no longer
// counts and the item stands in no cross-fade; the caller silences the
// incoming channels. True when a cross-fade was running. Cue-list lock held.
bool endCrossFadeForMove(int pAudPtr);
// A rewound item hears its loop its number of times again: its loop sync
// record counts from the first pass.
void restartLoopPassCount(int pAudPtr);

// ---- Work left by a loop procedure that found the cue list busy.
// Applies it to the items. The caller holds the cue-list lock; cheap when
// nothing waits.
void applyPendingLoopWork();

// ---- Loop release and sync removal.
// A copy of the item's loop sync record, none when its loop has none.
std::optional<tyLoopSyncInfo> loopRecordOfAud(int pAudPtr);
// The time of the loop cross-fade under way: the one it began with, as its
// record holds it (a time typed during it is the next one's); the item's
// own when it has no record.
int loopXFadeTimeUnderWay(int pAudPtr);
// The ms left of the loop cross-fade under way at clock time qNow (below 0
// once its time is over).
int64_t loopXFadeTimeLeft(int pAudPtr, int64_t qNow);
// Releases the item's loop (and its linked items'): it plays on through the
// loop end, and a cross-fade under way is turned back. Returns 0.
int releaseAudLoop(int pAudPtr);
// The number of loops changed while the item plays, heard on this play: the
// count in force follows the item's.
void followLoopCount(int pAudPtr);
// The cross-fade time changed while the item plays, heard on this play: the
// cross-fades to come start where the new time puts them and last as long;
// one under way (or about to start) ends as it began, the change following
// it.
void followLoopXFadeTime(int pAudPtr);
// A loop point moved while the item plays: the loop syncs are set again on
// the new loop, and the pass being heard keeps its number, so that the loops
// already heard still count towards the number of loops.
void followLoopPoints(int pAudPtr);
// Takes the item's loop syncs off its channels and frees its loop sync
// records; bSwapped tells which channel now carries which sync. Returns 0.
int removeAudChannelLoopSyncs(int pAudPtr, bool bSwapped);
// Takes the item's end-position and end-of-stream syncs off its channels.
int removeAudChannelPlayEndSyncs(int pAudPtr);
// Removes one sync from one channel; 1 when it was removed there.
int removeAChannelSync(const std::string& sCaller, int nChannel, int hSync, bool bLastTry);
// Halts the volume and pan slides running on the item's channels. Returns 0.
int stopChannelSlides(int pAudPtr);

// The audio-server commands that end the server's own looping of the item.
std::vector<std::string> smsLoopReleaseCommands(int pAudPtr);

// ---- The loop sync records, as the sync setting fills and reuses them.
// Fills record r for a new set of loop syncs (a new generation, so that a
// procedure still running for the record's old item leaves it alone).
void setNewLoopSyncRecord(int r, const tyLoopSyncInfo& rRec);
// Whether record r is free for a new set of syncs.
bool loopSyncRecordFree(int r);
// Empties the loop sync table, as clearing a production does.
void clearLoopSyncs();
// An undo or redo that gives an open item its loop back, or takes it away:
// its loop syncs follow (removed, or set again).
void setLoopSyncLoopSetting(int pAudPtr, bool bLoop);
