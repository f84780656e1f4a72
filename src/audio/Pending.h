#pragma once
// Stand-ins for the audio devices, outputs, meters and file channels (not
// built yet). Each is the least that keeps its call at its place; when the
// owning part lands, its own definition replaces the entry here (delete the
// entry, keep the call).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- Meters.
// The extensions of the audio plug-ins loaded at start, as a comma list.
extern std::string gsAudioPluginExts;

// ---- File channels at the start of the media layer and device changes.
// The deferred stream-free list: 52 empty entries.
void initStreamFreeList();
void clearFilePreviewChannel();
// The loop-sync list: 52 entries, none in use.
void initLoopSyncList();
// Frees the gapless sequences' streams and empties the list; the sub-cues'
// gapless information is cleared too unless bKeepSubInfo.
void freeGaplessStreams(bool bClearSubInfo);
// Frees every stream queued for freeing (1: at once).
void freeStreams(int nFlag);
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();
void removeAudChannelLoopSyncs(int nAudPtr);
void setBassLoopEnd(int nAudPtr);
void setBassPlayEnd(int nAudPtr);

// ---- File channels.
void setFileStateEtc(int nAudPtr);
void openMediaFile(int nAudPtr, int a, int b, int c, int d, int e);
void closeAud(int nAudPtr, int a, int b);
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);
void clearLoopSyncs();
void setGaplessInfo();
void freeUnusedFileMemory(int nForce);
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
struct tyGaplessSeq {
  int nFirstAudPtr = -1;
  int nSplitStream[16] = {};
};
extern std::vector<tyGaplessSeq> gaGaplessSeq;
// The gapless stream of the sequence, made when the sequence has none; 0 none.
uint32_t createGaplessStreamIfReqd(int nGaplessSeqPtr, int pAudPtr);
