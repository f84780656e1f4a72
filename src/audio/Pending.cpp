#include "audio/Pending.h"

std::string gsAudioPluginExts;

// No device change resets the playlist channel fields yet.
void resetPerDeviceChannelFields() {}

// The end is checked at the end of the pass: the loop end while the loop
// still runs, else the item's end.
#include "model/CueCommon.h"
void setRelCheckForEnd(int pAudPtr) {
  if (pAudPtr < 0 || pAudPtr > gnLastAud) return;
  tyAud& a = aAud[pAudPtr];
  a.nRelPassEnd = a.bContainsLoop && !a.bLoopReleased ? a.nRelLoopEnd : a.nRelEndAt;
}
bool gbLinkedMixers = false;
