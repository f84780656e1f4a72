#pragma once
#include <string>

// ---- Meters.
// The extensions of the audio plug-ins loaded at start, as a comma list.
extern std::string gsAudioPluginExts;

// ---- File channels at the start of the media layer and device changes.
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();


// The driver links its mixers, so that repositioning locks them all; no
// driver of this program links them yet.
extern bool gbLinkedMixers;
