// Stand-ins for audio devices and file channels (see Pending.h): no device or
// medium is opened while they are not built.
#include "audio/Pending.h"

#include "model/CueCommon.h"
#include "model/SharedConsts.h"

// The mixer flag holds the value of the default driver (the mixer in use).
bool gbUseBASSMixer = true;
std::string gsAudioPluginExts;
// The maps' ASIO devices count as consistent.
int mergeDuplicateAsioDevs() { return 1; }
void clearProdLogicalDevs() {}
void mapAudLogicalDevsToPhysicalDevs(int) {}
void setIgnoreDevInds(int, int) {}
void setLockMixerStreamInds(int) {}
// The lowest and highest slot whose logical device is named; -1 when none.
void setFirstAndLastDev(int nAudPtr) {
  tyAud& a = aAud[nAudPtr];
  a.nFirstDev = -1;
  a.nLastDev = -1;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (a.sLogicalDev[d].empty()) continue;
    if (a.nFirstDev < 0) a.nFirstDev = d;
    a.nLastDev = d;
  }
}
void closeAllDevices() {}
void clearVUDisplay() {}
void resetPeaks(int) {}
void setMasterFader(float, int, int) {}
void setAllInputGains(int, int) {}

void setFileStateEtc(int) {}
void openMediaFile(int, int, int, int, int, int) {}
void closeAud(int, int, int) {}
void setLoopSyncLoopSetting(int, bool) {}
void clearLoopSyncs() {}
void setGaplessInfo() {}
void freeUnusedFileMemory(int) {}
void buildAudSetArray() {}

// The counts follow the file channels' rule.
void setInputOnOffCounts(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  a.nInputsOnCount = 0;
  a.nInputsOffCount = 0;
  for (int i = 0; i < JIX_MAX_DEV_PER_AUD; i++) {
    if (a.sInputLogicalDev[i].empty()) continue;
    if (a.bInputOff[i])
      a.nInputsOffCount++;
    else
      a.nInputsOnCount++;
  }
}

// No decoder is wired in yet, so nothing is analysed unless a hook does it;
// the cue-point table stays empty until its readers exist.
std::function<bool(const std::string&, tyFileAnalysis&)> gfnGetInfoAboutFile;
bool getInfoAboutFile(const std::string& sPath, tyFileAnalysis& rInfo) {
  return gfnGetInfoAboutFile && gfnGetInfoAboutFile(sPath, rInfo);
}
std::string getFileDetail(int) { return ""; }

std::vector<tyCuePoint> gaCuePoint;

int getCuePointIndex(const std::string& sFileName, const std::string& sCPName) {
  for (size_t n = 0; n < gaCuePoint.size(); n++)
    if (gaCuePoint[n].sFileName == sFileName && gaCuePoint[n].sName == sCPName)
      return static_cast<int>(n);
  return -1;
}

// ---- Physical devices: the tables stay empty until the probe exists.
JixChunkedArray<tyPhysicalDev, 4, 64> gaPhysicalDevs("gaPhysicalDevs");
int gnPhysicalDevCount = 0;
JixChunkedArray<tyPhysDevSorted, 4, 64> gaPhysDevSorted("gaPhysDevSorted");
int gnPhysDevSortedCount = 0;
int gnDefaultAudioDriver = JIX_DRV_BASS_DS;

// Audio outputs and live inputs are matched by exact description among the
// driver's probed entries; no other type is found until its table exists.
int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver,
                      const std::string&, int, bool) {
  if (nDevType != JIX_DEVTYPE_AUDIO_OUT && nDevType != JIX_DEVTYPE_LIVE_INPUT) return -1;
  for (int i = 0; i < gnPhysicalDevCount && i < gaPhysicalDevs.size(); ++i) {
    const tyPhysicalDev& p = gaPhysicalDevs[i];
    if (p.nAudioDriver == nAudioDriver && p.sDesc == sName) return i;
  }
  return -1;
}
