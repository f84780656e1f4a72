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
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();
// Loop release and sync removal.
int removeAudChannelLoopSyncs(int pAudPtr, bool bSwapped);
int removeAudChannelPlayEndSyncs(int pAudPtr);

// ---- File channels.
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);
void clearLoopSyncs();
void buildAudSetArray();
// Live inputs on and off.
void setInputOnOffCounts(int pAudPtr);

// ---- WAV chunks and marker files (the cue-point readers).
// Markers counted in the file's marker file, -1 when there is none to read.
int analyzeMrkFile(const std::string& sFileName, uint32_t nChannel);
void analyzeWavFile(const std::string& sFileName);

// ---- Linked items.
// Entry n of the item's link set: 0 the item itself, then its linked items;
// 0 or below none.
int aAudSet(int pAudPtr, int n);
void setLinksOneAud(int pAudPtr);
void removeLinksOneAud(int pAudPtr);

// ---- Live inputs, editor time checks.
void openInputChannels(int pAudPtr);
void checkAudTimes(int pAudPtr);
// ---- Loops and playlists as the status check and the end of a sub-cue use
// them: a held loop cross-fade goes on; a list's levels reach an item.
void continueXfade(int pAudPtr);
// ---- Loop release, link position sync, playlist fades and repositioning.
void releaseAudLoop(int pAudPtr);
// The one-time sync that brings linked items into line.
void SyncProcLinkPos(HSYNC hSync, DWORD hChannel, DWORD nData, void* pUser);
// Moves the item and its linked items to nTime (ms).
void reposAuds(int pAudPtr, int nTime, int nFlag1, int nFlag2, int nFlag3);

// ---- Loop sync procedures (the library calls them at a loop's points).
void LoopSyncProcMixTime(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
void LoopSyncProcHearXFade(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);
void LoopSyncProcHearLE(HSYNC hSync, DWORD nChannel, DWORD nData, void* pUser);

// ---- Items: what playing, pausing and stopping call of loops, playlists,
// live inputs, moves and gapless sequences (later parts).
void stopChannelSlides(int pAudPtr);
void reposAuds(int pAudPtr, int nNewPos, int a, int b, int c);
void stopLiveInput(int pAudPtr, int nSlideTime);
void processInputsOff(int pAudPtr);
