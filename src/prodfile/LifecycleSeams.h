#pragma once
// Procedures and state of other subsystems that a load, a new production and
// the stage after reading call, and that are not built yet. Each is the
// least that keeps its call at its place in the order; when the owning
// subsystem lands, its definition replaces the entry in LifecycleSeams.cpp
// (delete the entry, keep the call).
#include <cstdint>
#include <functional>
#include <string>

// ---- Deferred requests to the main thread.
int samAddRequest(const std::string& sCallerLabel, int nRequest, int nParam1 = 0,
                  float fParam2 = 0.0f, int nParam3 = 0, const std::string& sParam4 = "",
                  int64_t qNotBefore = 0, int nParam5 = 0, int nCuePtr = -1,
                  bool bMoveNotBefore = true, bool bExactMatch = false, int64_t qParam6 = 0);
// Until the queue exists, a caller (or a test) may take the requests here.
extern std::function<void(int nRequest, int nParam1, int nParam3)> gfnSamAddRequest;
// The main loop opens the editor on a cue at its next pass (-1 no particular cue).
void askForEditor(int nEditCue);
extern int gnEditorCueReqd;  // 0 none asked for

// ---- Windows: the faders window, the editor's activity, the display panels,
// the missing-file locator, the memo windows, the splash window.
extern bool gbFadersWindowOpen;
void WCN_Form_Unload();
bool editorIsActiveWindow();
void setDispPanelCuesToNone();
void WFL_populateFileList(int nFlag);
void WFL_Form_Show(int nFlag);
void WEN_closeMemoWindowsIfOpen();
void WEP_resetCurrentDataFields();
void fcEditLabelsFrozen();
extern bool gbSplashShowing;
void WSP_setDevMap(const std::string& sDevMapName);
void setMasterFaderSlider(int nSliderValue);
void setMonitorPin();

// ---- Recent files, unsaved changes and saved settings of the main window.
void setUnsavedChanges(int nState);
// 1 when the user cancelled the save prompt or the save failed. Without a
// stand-in it asks nothing and, with nFlag set, rebuilds the production's
// side database while the cache has changed.
extern std::function<int(int nFlag)> gfnCheckDataChanged;
int checkDataChanged(int nFlag);
void deleteFromRFL(const std::string& sFile);
void clearSaveSettings();
void setSaveSettings();

// ---- Run-time cue control: Go state, gapless sequences, start states.
extern bool gbGoInProgress;
extern bool gbGoPending;
extern int gnGoButtonState;
extern int gnRowToGo;
extern int gnStandbyCuePtr;
extern int gnPLTestSubPtr;
extern int gnCtrlThreadCueMarkerA;  // idle 0
extern int gnCtrlThreadCueMarkerB;  // idle -1
extern int gnHighlightedGridCue;
extern int gnNonLinearGoToCueA;
extern int gnNonLinearGoToCueB;
extern int gnResetTODDay;           // day of the month of the last daily reset
extern int gnAudioFileDialogItem;   // the audio-file editor's graph: item last prepared
extern std::string gsAudioFileDialogFolder;
void setGaplessInfo();
void GoToCue(int nCuePtr, int nFlag1, int nFlag2);
int getFirstEnabledCue();
void setInitCueStates(int nCuePtr, int a, int b, int c, int d);
void setTimeBasedCues(int nCuePtr);
void setDelayHideInds();
void setCuePtrs2nd(int nFlag);
void setCueBassDevsAndMidiPortNos();
void freeUnusedFileMemory(int nForce);
void clearLoopSyncs();

// ---- Audio and live inputs.
extern bool gbCtrlHoldsMasterFader;
void closeAllDevices();
void resetPeaks(int nFlag);
void setMasterFader(float fLevel, int a, int b);
void setAllInputGains(int a, int b);
void setAllLiveEQ();
void mapAudLogicalDevsToPhysicalDevs(int nAudioDriver);
void setIgnoreDevInds(int a, int b);
void setLockMixerStreamInds(int n);

// ---- Device maps and logical devices.
// (The device-map records, their loading and choice: devmap/DevMapHandler.h.)
void clearProdLogicalDevs();
void convertOldVidAudDevNames();

// ---- Control: MIDI timecode, serial, network, DMX.
extern bool gbRS232StartedInLoad;
extern bool gbNetworkStarted;
void loadArrayCueForMTC();
bool checkIfMTCCuesIncluded();
void openMTCCuesPortAndWaitIfReqd(int nFlag);
void setMidiEnabled(int n);
void setRS232Enabled(int n);
void checkRS232DevsForCtrlSends(int n);
void checkNetworkDevsForCtrlSends();

// ---- Video and pictures.
void freeLogoImages();
void setMaxAndMinOutputScreen();
void setDisplayPanFlags();


// ---- Media analysis.
struct tyFileAnalysis;
// Analyses an audio file; false when it could not.
extern std::function<bool(const std::string& sPath, tyFileAnalysis& rInfo)> gfnGetInfoAboutFile;
bool getInfoAboutFile(const std::string& sPath, tyFileAnalysis& rInfo);
std::string getFileDetail(int pAudPtr);
std::string getPictureInfo(const std::string& sPath, int pAudPtr);
void getVideoInfoForAud(int pAudPtr);
void setMaxInnerWidthForFile(int pFileDataPtr);
void setAudDescrsForAorP(int pSubPtr, int nFlag);
void setLinksForCue(int pCuePtr);
void setLinksForAudsWithinSubsForCue(int pCuePtr);
void buildAudSetArray();
