// Stand-ins for the audio devices and outputs of audio/VUDisplay.h that are
// being built beside the device maps: no physical device is found, nothing
// is opened, and the driver asked for is the driver set up. Delete each entry
// when its definition lands.
#include "audio/VUDisplay.h"

JixChunkedArray<tyPhysicalDev, 4, 64> gaPhysicalDevs("gaPhysicalDevs");
int gnPhysicalDevCount = 0;
JixChunkedArray<tyPhysDevSorted, 4, 64> gaPhysDevSorted("gaPhysDevSorted");
int gnPhysDevSortedCount = 0;
int gnDefaultAudioDriver = 0;
bool gbMappingDevs = false;
bool gbModalDisplayed = false;

int initBassForAudioDriver(int nAudioDriver) { return nAudioDriver; }
int loadArrayPhysicalDevs(int, bool) { return 1; }
bool comparePhysDevDescs(const std::string& a, const std::string& b, int) { return a == b; }
int initDevice(int, bool) { return 0; }
int initVidAudDevice(int) { return 0; }
void reloadDevices(int) {}
int getPhysicalDevPtr(int, const std::string&, int, const std::string&, int, bool) { return -1; }
void setLogicalDevsDerivedFields() {}
void setMasterFader(float, bool) {}
void setAllInputGains(bool) {}
