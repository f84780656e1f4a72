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
// Marks the analysed cue-point table and the analysed-file table empty.
void clearAnalysedTables();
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

// ---- Audio file channels: the delayed release of streams.
// Queues a stream, with its mixer stream (-1 none), for the release pass.
void freeStreamRequest(unsigned int nStream, int a, int b, int c, int d, int e, int nMixerStreamPtr, int f);

// ---- Gapless sequences: the first-item pointers after a repositioning.
void resetGaplessFirstAudPtrsIfReqd();
