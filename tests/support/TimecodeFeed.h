#pragma once
// Received timecode as the MIDI input hands it on: a full frame re-bases the
// chase point, assembled quarter frames move the current time. Times are in
// milliseconds of 25 fps timecode.
#include <cstdint>

#include "control/MTC.h"

namespace showtest {

inline int mtcTime(int64_t nMs) {
  return buildMTCTime(static_cast<int>(nMs / 3600000), static_cast<int>(nMs / 60000 % 60),
                      static_cast<int>(nMs / 1000 % 60), static_cast<int>(nMs % 1000 / 40));
}
inline void mtcFullFrame(int64_t nMs) {
  grMTCReceive.bReceiving = true;
  grMTCReceive.nCurrTime = mtcTime(nMs);
  grMTCReceive.nPrevTime = mtcTime(nMs) - 1;
}
inline void mtcQuarterFrames(int64_t nMs) { grMTCReceive.nCurrTime = mtcTime(nMs); }
// Nothing received, as before the first full frame.
inline void mtcResetChase() {
  grMTCReceive.bReceiving = false;
  grMTCReceive.nCurrTime = grMTCReceive.nPrevTime = -1;
  grMTCReceive.bStopped = grMTCReceive.bStopAtOnce = grMTCReceive.bTimeReset = false;
  grMTCReceive.bStallStarted = false;
  grMTCReceive.nStallTime = -1;
  grMTCReceive.sLastFired.clear();
  grMTCReceive.nMTCDevCtrlPtr = -1;
  grMTCReceive.sMTCDevName.clear();
  gbMTCReceiveRunning = false;
}

}  // namespace showtest
