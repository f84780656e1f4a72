#pragma once
// Stand-ins for the audio devices, outputs, meters and file channels (not
// built yet). Each is the least that keeps its call at its place; when the
// owning part lands, its own definition replaces the entry here (delete the
// entry, keep the call).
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
// Live inputs on and off.
void setInputOnOffCounts(int pAudPtr);

// ---- Audio file channels: the delayed release of streams.
// Queues a stream, with its mixer stream (-1 none), for the release pass.
void freeStreamRequest(unsigned int nStream, int a, int b, int c, int d, int e, int nMixerStreamPtr, int f);

// ---- WAV chunks and marker files (the cue-point readers).
// Markers counted in the file's marker file, -1 when there is none to read.
int analyzeMrkFile(const std::string& sFileName, uint32_t nChannel);
void analyzeWavFile(const std::string& sFileName);

// ---- Gapless sequences.
// The gapless stream of the sequence, made when the sequence has none; 0 none.
uint32_t createGaplessStreamIfReqd(int nGaplessSeqPtr, int pAudPtr);
// ---- Loop sync procedures (the library calls them at a loop's points).
void LoopSyncProcMixTime(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
void LoopSyncProcHearXFade(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
void LoopSyncProcHearLE(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);

// ---- Linked items.
// Entry n of the item's link set: 0 the item itself, then its linked items;
// 0 or below none.
int aAudSet(int pAudPtr, int n);
void setLinksOneAud(int pAudPtr);
void removeLinksOneAud(int pAudPtr);

// ---- Live inputs, editor time checks.
void openInputChannels(int pAudPtr);
void checkAudTimes(int pAudPtr);

// ---- Items: what playing, pausing and stopping call of loops, playlists,
// live inputs, moves and gapless sequences (later parts).
void stopChannelSlides(int pAudPtr);
void releaseAudLoop(int pAudPtr);
void reposAuds(int pAudPtr, int nNewPos, int a, int b, int c);
void stopLiveInput(int pAudPtr, int nSlideTime);
void processInputsOff(int pAudPtr);
void setPLFades(int pSubPtr);
void setPLLevels(int pAudPtr, int a, int b, int c);
struct tyGaplessSeq {
  int nFirstAudPtr = -1;
  int nGaplessStream = 0;
  int nCurrAudPtr = -1;
  int nSplitStream[16] = {};
};
extern std::vector<tyGaplessSeq> gaGaplessSeq;
