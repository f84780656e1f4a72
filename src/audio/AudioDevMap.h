#pragma once
// The current device map as the audio devices and outputs walk it.
#include "devmap/DevMapHandler.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

inline bool haveCurrentDevMap() {
  return grProd.nDevMapPtr >= 0 && grProd.nDevMapPtr < static_cast<int>(gaDevMap.size());
}
// The first device of the current map's chain (along nNextDevIndex), -1 none.
inline int currentDevMapFirstDev() { return haveCurrentDevMap() ? gaDevMap[grProd.nDevMapPtr].nFirstDevIndex : -1; }
inline bool isMapAudioOutput(const tyDev& d) { return d.bExists && d.nDevGrp == JIX_DEVGRP_AUDIO_OUTPUT; }

// A video-audio device's name as the production properties show it: the
// stored name of the video kit's default renderer reads as the default audio
// output of this system, in the chosen language; other names as they are.
// vidAudDevFromShown gives the stored name back for a name so shown.
std::string vidAudDevShown(const std::string& sPhysDev);
std::string vidAudDevFromShown(const std::string& sShown);
