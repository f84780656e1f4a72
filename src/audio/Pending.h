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
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();

// ---- File channels.
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);
void clearLoopSyncs();
// ---- Loops and playlists as the status check and the end of a sub-cue use
// them: a held loop cross-fade goes on; a list's levels reach an item.

// ---- Items: what playing, pausing and stopping call of loops, playlists,
// live inputs, moves and gapless sequences (later parts).
