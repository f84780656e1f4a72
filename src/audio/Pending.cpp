// Least stand-ins for the audio devices of audio/VUDisplay.h not built yet:
// the probe finds nothing beyond what is in the table, nothing is opened,
// the driver asked for is the driver set up. Delete each entry when its
// definition lands.
#include "audio/Pending.h"

#include "model/SharedConsts.h"

JixChunkedArray<tyPhysicalDev, 4, 64> gaPhysicalDevs("gaPhysicalDevs");
int gnPhysicalDevCount = 0;
JixChunkedArray<tyPhysDevSorted, 4, 64> gaPhysDevSorted("gaPhysDevSorted");
int gnPhysDevSortedCount = 0;
int gnDefaultAudioDriver = JIX_DRV_BASS_DS;
bool gbMappingDevs = false;
bool gbModalDisplayed = false;

int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver, const std::string&, int, bool) {
  if (nDevType != JIX_DEVTYPE_AUDIO_OUT && nDevType != JIX_DEVTYPE_LIVE_INPUT) return -1;
  for (int i = 0; i < gnPhysicalDevCount && i < gaPhysicalDevs.size(); ++i) {
    const tyPhysicalDev& p = gaPhysicalDevs[i];
    if (p.nAudioDriver == nAudioDriver && p.sDesc == sName) return i;
  }
  return -1;
}
int initBassForAudioDriver(int nAudioDriver) { return nAudioDriver; }
int loadArrayPhysicalDevs(int, bool) { return 1; }
bool comparePhysDevDescs(const std::string& a, const std::string& b, int) { return a == b; }
int initDevice(int, bool) { return 0; }
int initVidAudDevice(int) { return 0; }
void reloadDevices(int) {}
void setLogicalDevsDerivedFields() {}
void setMasterFader(float, bool) {}
void setAllInputGains(bool) {}
