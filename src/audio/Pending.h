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
// Frees the gapless sequences' streams and empties the list; the sub-cues'
// gapless information is cleared too unless bKeepSubInfo.
void freeGaplessStreams(bool bClearSubInfo);
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();

// ---- File channels.
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);
void clearLoopSyncs();
void setGaplessInfo();
// Live inputs on and off.
void setInputOnOffCounts(int pAudPtr);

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

// ---- Live inputs.
void openInputChannels(int pAudPtr);
// ---- Loops and playlists as the status check and the end of a sub-cue use
// them: a held loop cross-fade goes on; a list's levels reach an item.
void setPLLevels(int pAudPtr, int nFlag, int bFadingIn, int bFadingOut);
// ---- Loop release, link position sync, playlist fades and repositioning.
// ---- Gapless sequences and playlists, as stopping and loading cues use them.
// The gapless video sequence open now, -1 none.
extern int gnOpenGaplessVideoSeq;
// Frees the streams of gapless sequences that no item uses any longer.
void freeDeadGaplessStreams();
// Works out the fades of a playlist's items from the sub-cue's fade times.
void setPLFades(int pSubPtr);

// ---- Items: what playing, pausing and stopping call of loops, playlists,
// live inputs, moves and gapless sequences (later parts).
void stopLiveInput(int pAudPtr, int nSlideTime);
void processInputsOff(int pAudPtr);
void setPLLevels(int pAudPtr, int a, int b, int c);

// ---- Gapless sequences: the first-item pointers after a repositioning.
void resetGaplessFirstAudPtrsIfReqd();
