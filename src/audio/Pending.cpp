// Least stand-ins for the audio devices not built yet (see Pending.h).
#include "audio/Pending.h"

#include "model/SharedConsts.h"

std::vector<tyPhysicalDev> gaPhysicalDevs;
int gnPhysicalDevCount = 0;
std::vector<tyPhysDevSorted> gaPhysDevSorted;
int gnPhysDevSortedCount = 0;
int gnDefaultAudioDriver = JIX_DRV_BASS_DS;

int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver,
                      const std::string&, int, bool)
{
  if (nDevType != JIX_DEVTYPE_AUDIO_OUT && nDevType != JIX_DEVTYPE_LIVE_INPUT) return -1;
  for (int i = 0; i < gnPhysicalDevCount && i < static_cast<int>(gaPhysicalDevs.size()); ++i) {
    const tyPhysicalDev& p = gaPhysicalDevs[i];
    if (p.nAudioDriver == nAudioDriver && p.sDesc == sName) return i;
  }
  return -1;
}
