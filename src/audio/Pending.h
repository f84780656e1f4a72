#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/audio/JixAudio.h"

// ---- Meters.
// The extensions of the audio plug-ins loaded at start, as a comma list.
extern std::string gsAudioPluginExts;

// ---- File channels at the start of the media layer and device changes.
void clearFilePreviewChannel();
// Frees the gapless sequences' streams and empties the list; the sub-cues'
// gapless information is cleared too unless bKeepSubInfo.
void freeGaplessStreams(bool bClearSubInfo);
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();
// Loop release and sync removal.
int removeAudChannelLoopSyncs(int pAudPtr, bool bSwapped);
int removeAudChannelPlayEndSyncs(int pAudPtr);

// ---- File channels.
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);
void clearLoopSyncs();
void setGaplessInfo();
void buildAudSetArray();

// ---- WAV chunks and marker files (the cue-point readers).
// Markers counted in the file's marker file, -1 when there is none to read.
int analyzeMrkFile(const std::string& sFileName, uint32_t nChannel);
void analyzeWavFile(const std::string& sFileName);

// ---- Gapless sequences.
// ---- Gapless sequences: the first-item pointers after a repositioning.
struct tyGaplessSeq {
  int nFirstAudPtr = -1;
  int nGaplessStream = 0;
  int nCurrAudPtr = -1;
  int nSplitStream[16] = {};
};
extern std::vector<tyGaplessSeq> gaGaplessSeq;
// The gapless stream of the sequence, made when the sequence has none; 0 none.
uint32_t createGaplessStreamIfReqd(int nGaplessSeqPtr, int pAudPtr);

// ---- Linked items.
// Entry n of the item's link set: 0 the item itself, then its linked items;
// 0 or below none.
int aAudSet(int pAudPtr, int n);
void setLinksOneAud(int pAudPtr);
void removeLinksOneAud(int pAudPtr);

// ---- Editor time checks.
void checkAudTimes(int pAudPtr);
// ---- Loops and playlists as the status check and the end of a sub-cue use
// them: a held loop cross-fade goes on; a list's levels reach an item.
void continueXfade(int pAudPtr);
void setPLLevels(int pAudPtr, int nFlag, int bFadingIn, int bFadingOut);
// ---- Loop release, link position sync, playlist fades and repositioning.
void releaseAudLoop(int pAudPtr);
// The one-time sync that brings linked items into line.
void SyncProcLinkPos(HSYNC hSync, DWORD hChannel, DWORD nData, void* pUser);
// Moves the item and its linked items to nTime (ms).
void reposAuds(int pAudPtr, int nTime, int nFlag1, int nFlag2, int nFlag3);
// ---- Gapless sequences and playlists, as stopping and loading cues use them.
// The gapless video sequence open now, -1 none.
extern int gnOpenGaplessVideoSeq;
// Frees the streams of gapless sequences that no item uses any longer.
void freeDeadGaplessStreams();
// Works out the fades of a playlist's items from the sub-cue's fade times.
void setPLFades(int pSubPtr);

// ---- Loop sync procedures (the library calls them at a loop's points).
void LoopSyncProcMixTime(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
void LoopSyncProcHearXFade(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
void LoopSyncProcHearLE(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);

// ---- Items: what playing, pausing and stopping call of loops, playlists,
// live inputs, moves and gapless sequences (later parts).
void stopChannelSlides(int pAudPtr);
void reposAuds(int pAudPtr, int nNewPos, int a, int b, int c);
void setPLLevels(int pAudPtr, int a, int b, int c);

// ---- Gapless sequences: the first-item pointers after a repositioning.
void resetGaplessFirstAudPtrsIfReqd();
