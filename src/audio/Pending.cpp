// Stand-ins for audio devices and file channels (see Pending.h): no device or
// medium is opened while they are not built.
#include "audio/Pending.h"

#include "platform/audio/JixAudio.h"

#include "model/CueCommon.h"
#include "model/SharedConsts.h"

std::string gsAudioPluginExts;

void clearAnalysedTables() {}
void initStreamFreeList() {}
void clearFilePreviewChannel() {}
void initLoopSyncList() {}
void freeGaplessStreams(bool) {}
void freeStreams(int) {}
void resetPerDeviceChannelFields() {}
void removeAudChannelLoopSyncs(int) {}
void setBassLoopEnd(int) {}
void setBassPlayEnd(int) {}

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

// No release pass yet: the stream is freed at once.
void freeStreamRequest(unsigned int nStream, int, int, int, int, int, int, int) { BASS_StreamFree(nStream); }

void resetGaplessFirstAudPtrsIfReqd() {}
