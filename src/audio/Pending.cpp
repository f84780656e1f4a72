// Least stand-ins for the physical devices not built yet (see Pending.h).
#include "audio/Pending.h"

#include "model/SharedConsts.h"

JixChunkedArray<tyPhysicalDev, 4, 64> gaPhysicalDevs("gaPhysicalDevs");
int gnPhysicalDevCount = 0;
JixChunkedArray<tyPhysDevSorted, 4, 64> gaPhysDevSorted("gaPhysDevSorted");
int gnPhysDevSortedCount = 0;
int gnDefaultAudioDriver = JIX_DRV_BASS_DS;

// Audio outputs and live inputs are matched by exact description among the
// driver's probed entries; no other type is found until its table exists.
int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver,
                      const std::string&, int, bool)
{
  if (nDevType != JIX_DEVTYPE_AUDIO_OUT && nDevType != JIX_DEVTYPE_LIVE_INPUT) return -1;
  for (int i = 0; i < gnPhysicalDevCount && i < gaPhysicalDevs.size(); ++i) {
    const tyPhysicalDev& p = gaPhysicalDevs[i];
    if (p.nAudioDriver == nAudioDriver && p.sDesc == sName) return i;
  }
  return -1;
}
