#pragma once
// The current device map as the audio devices and outputs walk it.
#include <cstdint>

#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

inline bool haveCurrentDevMap() {
  return grProd.nDevMapPtr >= 0 && grProd.nDevMapPtr < static_cast<int>(gaDevMap.size());
}
// The first device of the current map's chain (along nNextDevIndex), -1 none.
inline int currentDevMapFirstDev() { return haveCurrentDevMap() ? gaDevMap[grProd.nDevMapPtr].nFirstDevIndex : -1; }
inline bool isMapAudioOutput(const tyDev& d) { return d.bExists && d.nDevGrp == JIX_DEVGRP_AUDIO_OUTPUT; }

// Places a played stream or mixer of a shared-mode output on the output's
// first output where its speaker flags cannot, as they name only a pair or
// one side of it: a range of two starting on a pair's right side (2-3), or of
// more than two not starting at output 1 (29-32). True when placed or when
// the flags place it; false when the device refused it.
bool placeOnOutputs(uint32_t nHandle, const tyDev& dev);

// A video-audio device's name as the production properties show it: the
// stored name of the video kit's default renderer reads as the default audio
// output of this system, in the chosen language; other names as they are.
// vidAudDevFromShown gives the stored name back for a name so shown.
std::string vidAudDevShown(const std::string& sPhysDev);
std::string vidAudDevFromShown(const std::string& sShown);
