// Stand-ins for the other subsystems that a production load calls (see
// LifecycleSeams.h). Devices, audio, windows and the request queue are not
// built yet: each entry does nothing, or the least its caller needs.
#include "prodfile/LifecycleSeams.h"

#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/ProdTree.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

// ---- Deferred requests.
std::function<void(int, int, int)> gfnSamAddRequest;
int gnEditorCueReqd = 0;

int samAddRequest(const std::string&, int nRequest, int nParam1, float, int nParam3,
                  const std::string&, int64_t, int, int, bool, bool, int64_t) {
  if (gfnSamAddRequest) gfnSamAddRequest(nRequest, nParam1, nParam3);
  return 1;
}
void askForEditor(int nEditCue) { gnEditorCueReqd = nEditCue; }

// ---- Windows: none exist yet.
bool gbFadersWindowOpen = false;
void WCN_Form_Unload() { gbFadersWindowOpen = false; }
bool editorIsActiveWindow() { return false; }
void setDispPanelCuesToNone() {}
void WFL_populateFileList(int) {}
void WFL_Form_Show(int) {}
void WEN_closeMemoWindowsIfOpen() {}
void WEP_resetCurrentDataFields() {}
void fcEditLabelsFrozen() {}
bool gbSplashShowing = false;
void WSP_setDevMap(const std::string&) {}
void setMasterFaderSlider(int) {}
void setMonitorPin() {}

// ---- Recent files and unsaved changes: without the editor's save prompt
// nothing is pending, so nothing is cancelled.
void setUnsavedChanges(int) {}
std::function<int(int)> gfnCheckDataChanged;
int checkDataChanged(int nFlag) {
  if (gfnCheckDataChanged) return gfnCheckDataChanged(nFlag);
  // Until the editor's save prompt exists there is no unsaved edit to ask
  // about; the cache gathered for the production is still kept beside it
  // before the production is left.
  if (nFlag && grTempDatabase.bChanged) createProdDatabase();
  return 0;
}
void deleteFromRFL(const std::string& sFile) {
  int out = 1;
  for (int i = 1; i <= gnRecentFileCount; ++i)
    if (gaRecentFiles[i] != sFile) gaRecentFiles[out++] = gaRecentFiles[i];
  for (int i = out; i <= gnRecentFileCount; ++i) gaRecentFiles[i].clear();
  gnRecentFileCount = out - 1;
}
void clearSaveSettings() {}
void setSaveSettings() {}

// ---- Run-time cue control.
bool gbGoInProgress = false;
bool gbGoPending = false;
int gnGoButtonState = 0;
int gnRowToGo = -1;
int gnStandbyCuePtr = -1;
int gnPLTestSubPtr = -1;
int gnCtrlThreadCueMarkerA = 0;
int gnCtrlThreadCueMarkerB = -1;
int gnHighlightedGridCue = -1;
int gnNonLinearGoToCueA = -1;
int gnNonLinearGoToCueB = -1;
int gnResetTODDay = 0;
int gnAudioFileDialogItem = -2;
std::string gsAudioFileDialogFolder;
void setGaplessInfo() {}
void GoToCue(int nCuePtr, int, int) { gnCueToGo = nCuePtr; }
int getFirstEnabledCue() {
  for (int i = 1; i <= gnLastCue; ++i)
    if (aCue[i].bEnabled) return i;
  return gnLastCue + 1;
}
void setInitCueStates(int, int, int, int, int) {}
void setTimeBasedCues(int) {}
void setDelayHideInds() {}
void setCuePtrs2nd(int) {}
void setCueBassDevsAndMidiPortNos() {}
void freeUnusedFileMemory(int) {}
void clearLoopSyncs() {}

// ---- Audio.
bool gbCtrlHoldsMasterFader = false;
void closeAllDevices() {}
void resetPeaks(int) {}
void setMasterFader(float, int, int) {}
void setAllInputGains(int, int) {}
void setAllLiveEQ() {}
void mapAudLogicalDevsToPhysicalDevs(int) {}
void setIgnoreDevInds(int, int) {}
void setLockMixerStreamInds(int) {}

// ---- Logical devices and the import set.
void clearProdLogicalDevs() {}
void convertOldVidAudDevNames() {}

// ---- Control.
bool gbRS232StartedInLoad = false;
bool gbNetworkStarted = false;
void loadArrayCueForMTC() {}
bool checkIfMTCCuesIncluded() { return false; }
void openMTCCuesPortAndWaitIfReqd(int) {}
void setMidiEnabled(int) {}
void setRS232Enabled(int) {}
void checkRS232DevsForCtrlSends(int) {}
void checkNetworkDevsForCtrlSends() {}

// ---- Video and pictures.
void freeLogoImages() {}
void setMaxAndMinOutputScreen() {}
void setDisplayPanFlags() {}

// ---- Media analysis: no decoder is wired in yet, so nothing is analysed.
std::function<bool(const std::string&, tyFileAnalysis&)> gfnGetInfoAboutFile;
bool getInfoAboutFile(const std::string& sPath, tyFileAnalysis& rInfo) {
  return gfnGetInfoAboutFile && gfnGetInfoAboutFile(sPath, rInfo);
}
std::string getFileDetail(int) { return ""; }
std::string getPictureInfo(const std::string&, int) { return ""; }
void getVideoInfoForAud(int) {}
void setMaxInnerWidthForFile(int) {}
void setAudDescrsForAorP(int, int) {}
void setLinksForCue(int) {}
void setLinksForAudsWithinSubsForCue(int) {}
void buildAudSetArray() {}
