#pragma once
// Stand-ins for the audio file channels (subsystem 8) and the meters that
// the audio devices and outputs call and that are not built yet. Each is the
// least that keeps its call at its place; when the owner lands, its own
// definition replaces the entry (delete the entry, keep the call).

// ---- Audio file channels.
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

// ---- Meters.
// Refreshes the meters' volume factor after a master-level change.
void setVolumeFactor();
extern bool gbVUDisplayRunning;
