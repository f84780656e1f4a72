#pragma once

// ---- File channels at the start of the media layer and device changes.
// Puts back the per-device channel fields of playlist sub-cues and items.
void resetPerDeviceChannelFields();

// The driver links its mixers, so that repositioning locks them all; no
// driver of this program links them yet.
extern bool gbLinkedMixers;
