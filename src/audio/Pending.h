#pragma once
// Stand-ins for the audio devices, outputs, meters and file channels (not
// built yet). Each is the least that keeps its call at its place; when the
// owning part lands, its own definition replaces the entry here (delete the
// entry, keep the call).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The physical-device records and tables are those that VUDisplay.h
// declares; their definitions below are stand-ins until they are built.
#include "audio/VUDisplay.h"

// ---- Driver, devices, outputs, gains and meters.
// Set from the current driver: the mixer is in use. (gbUseSMS, the outside
// audio server in use, is a start-up global.)
extern bool gbUseBASSMixer;
// The extensions of the audio plug-ins loaded at start, as a comma list.
extern std::string gsAudioPluginExts;
void clearProdLogicalDevs();
void mapAudLogicalDevsToPhysicalDevs(int nAudioDriver);
void setIgnoreDevInds(int a, int b);
void setLockMixerStreamInds(int n);
void setFirstAndLastDev(int nAudPtr);
void closeAllDevices();
void clearVUDisplay();
void resetPeaks(int nFlag);
void setMasterFader(float fLevel, int a, int b);
void setAllInputGains(int a, int b);

// ---- File channels.
void setFileStateEtc(int nAudPtr);
void openMediaFile(int nAudPtr, int a, int b, int c, int d, int e);
void closeAud(int nAudPtr, int a, int b);
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);
void clearLoopSyncs();
void setGaplessInfo();
void freeUnusedFileMemory(int nForce);
void buildAudSetArray();
// Live inputs on and off.
void setInputOnOffCounts(int pAudPtr);

// ---- Analysed files and the file cue-point table.
struct tyFileAnalysis;
// Analyses an audio file; false when it could not.
extern std::function<bool(const std::string& sPath, tyFileAnalysis& rInfo)> gfnGetInfoAboutFile;
bool getInfoAboutFile(const std::string& sPath, tyFileAnalysis& rInfo);
std::string getFileDetail(int pAudPtr);
struct tyCuePoint {
  std::string sFileName;
  std::string sName;
  int64_t qSamplePos = -1;
  double fSeconds = -1.0;
};
extern std::vector<tyCuePoint> gaCuePoint;
int getCuePointIndex(const std::string& sFileName, const std::string& sCPName);
