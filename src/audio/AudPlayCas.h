#pragma once
// How the item procedures fill the grouped-start request record: the group
// stays as the starting procedure put it there, the rest is the request's. A
// request the full ring refuses is carried out at once: a channel left
// paused would stay silent while its item shows it playing.
#include <cstdint>
#include <string>

#include "playback/CueLoad.h"

inline void queueCasRequest(int nAction, uint32_t nMixer, uint32_t nChannel, int nFadeTime, int pAudPtr,
                            const std::string& sCaller, int nVidPicTarget = 0) {
  grCasRequest.nCasAction = nAction;
  grCasRequest.nCasMixerStream = static_cast<int>(nMixer);
  grCasRequest.nCasChannel = static_cast<int>(nChannel);
  grCasRequest.nCasFadeTime = nFadeTime;
  grCasRequest.nCasAudPtr = pAudPtr;
  grCasRequest.nCasVidPicTarget = nVidPicTarget;
  grCasRequest.sCasCaller = sCaller;
  if (!casAddRequest()) casCarryOutAtOnce(grCasRequest);
}
