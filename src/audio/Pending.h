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
// ---- Analysed files and the file cue-point table.
struct tyFileAnalysis;
// Analyses an audio file; false when it could not.
extern std::function<bool(const std::string& sPath, tyFileAnalysis& rInfo)> gfnGetInfoAboutFile;
bool getInfoAboutFile(const std::string& sPath, tyFileAnalysis& rInfo);
std::string getFileDetail(int pAudPtr);
struct tyCuePoint {
  std::string sFileName;
  std::string sName;
  int64_t qSamplePos = -1;
  double fSeconds = -1.0;
};
extern std::vector<tyCuePoint> gaCuePoint;
int getCuePointIndex(const std::string& sFileName, const std::string& sCPName);

struct tyCuePoint {
  std::string sFileName;
  std::string sName;
  int64_t qSamplePos = -1;
  double fSeconds = -1.0;
};

// ---- Audio file channels: the delayed release of streams.
// Queues a stream, with its mixer stream (-1 none), for the release pass.
void freeStreamRequest(unsigned int nStream, int a, int b, int c, int d, int e, int nMixerStreamPtr, int f);

// ---- Gapless sequences: the first-item pointers after a repositioning.
void resetGaplessFirstAudPtrsIfReqd();

// ---- WAV chunks and marker files (the cue-point readers).
// Markers counted in the file's marker file, -1 when there is none to read.
int analyzeMrkFile(const std::string& sFileName, uint32_t nChannel);
void analyzeWavFile(const std::string& sFileName);

// ---- Gapless sequences.
struct tyGaplessSeq {
  int nFirstAudPtr = -1;
  int nSplitStream[16] = {};
};
// ---- Gapless sequences: the first-item pointers after a repositioning.
extern std::vector<tyGaplessSeq> gaGaplessSeq;
struct tyGaplessSeq {
  int nFirstAudPtr = -1;
  int nSplitStream[16] = {};
};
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
// ---- Loops and playlists as the status check and the end of a sub-cue use
// them: a held loop cross-fade goes on; a list's levels reach an item.
void continueXfade(int pAudPtr);
void setPLLevels(int pAudPtr, int nFlag, int bFadingIn, int bFadingOut);

// ---- Pausing and stopping items (stand-ins until play lands them).
int stopAudChannels(int pAudPtr, bool bNoSlide, bool bStopVideoOpt, bool bUseCas, int nVidPicTarget, int nVideoStopOpt);
void lockAllMixerStreams(const std::string& sCaller, bool bLock, bool bForce, int nSite);

// ---- Loop release, link position sync, playlist fades and repositioning.
void releaseAudLoop(int pAudPtr);
// The one-time sync that brings linked items into line.
void SyncProcLinkPos(HSYNC hSync, DWORD hChannel, DWORD nData, void* pUser);
// Moves the item and its linked items to nTime (ms). stand-in until open lands it.
void reposAuds(int pAudPtr, int nTime, int nFlag1, int nFlag2, int nFlag3);

// ---- Gapless sequences and playlists, as stopping and loading cues use them.
// The gapless video sequence open now, -1 none.
extern int gnOpenGaplessVideoSeq;
// Frees the streams of gapless sequences that no item uses any longer.
void freeDeadGaplessStreams();
// Works out the fades of a playlist's items from the sub-cue's fade times.
void setPLFades(int pSubPtr);

// ---- Items: what playing, pausing and stopping call of loops, playlists,
// live inputs, moves and gapless sequences (later parts).
void stopChannelSlides(int pAudPtr);
void reposAuds(int pAudPtr, int nNewPos, int a, int b, int c);
void stopLiveInput(int pAudPtr, int nSlideTime);
void processInputsOff(int pAudPtr);
void setPLLevels(int pAudPtr, int a, int b, int c);
struct tyGaplessSeq {
  int nFirstAudPtr = -1;
  int nGaplessStream = 0;
  int nCurrAudPtr = -1;
  int nSplitStream[16] = {};
};
