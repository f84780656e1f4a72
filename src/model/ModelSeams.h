#pragma once
#include "common/Labels.h"
// Stand-ins for the procedures and state of other subsystems that the model
// services call and that are not built yet. Each is the least that keeps the
// call at its place: when the owning subsystem lands, its own definition
// replaces the entry here (delete the entry, keep the call).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Labels.h"

// ---- Toolkit: the mouse cursor and the splash window.
#include "ui/InterfaceUtils.h"

// ---- Editor window, tree and panels (editor subsystems).
extern bool gbEditorOpen;
extern int nEditCuePtr;
extern int nEditSubPtr;
extern int nEditAudPtr;
// Display-in-progress flags: while set, the undo recorders record nothing.
extern bool gbInDisplayCue;
extern bool gbInDisplaySub;
extern bool gbInDisplayProd;
extern bool gbInDisplayDevRows;
extern bool gbInEditUpdateDisplay;
extern bool gbInUndoOrRedo;
void WET_setEditorButtons();
// Production tree neighbours: the cue node's text, the side buttons, the
// editor's last-clicked node key and its pending expand/collapse notice.
std::string WET_buildCueNodeText(int pCuePtr);
void WET_setTBSButtons();
extern int gnWETLastClickedNodeKey;
extern bool gbWETExpandCollapsePending;
// Editor detail panels' neighbours: the event loop's validation state, the
// thread assertion, the editor's layout and lower pane, the display refresh
// and its last-shown state markers, and two panel requests.
extern int gnValidateGadgetNo;
extern int gnEventGadgetNo;
void assertThreadProc(int nThreadNo, const std::string& sProcName);
void WET_Form_Resized(int nFlag);
void WET_setLowerPane(int nContainer);
extern bool gbEditorDisplayRefreshReqd;
extern int gnWEDLastCueOrSubState;
extern int gnWEDLastAudState;
void samAddRequestDisplayThumbnails(int pSubPtr, int nDelayMs);
void WQP_highlightPlayListRow(int pSubPtr);
// Icon choice of video/image and live-input sub-cues (built with the icon
// sets in the toolkit, ui/IconSets.h).
bool checkForUseCameraIcon(int pSubPtr);
bool checkForUseLiveInputOffIcon(int pSubPtr);
void setFileSave(bool bFromThread);

// ---- Production file: time of the last change (read by the recovery writer
// on the control thread).
extern std::atomic<int64_t> gqLastChangeTime;

// ---- Remote app: status bits reported to connected remote apps.
extern std::atomic<int32_t> gnRAIStatus;

// ---- Run-time cue control and worker threads.
void checkMaxCue(int nCount);
void waitForCueStatusChecksToEnd(int nLimitMs);
void suspendAThreadAndWait(int nThreadId, int nPollMs, int nLimitMs);
void resumeAThread(int nThreadId);
void setCuePtrs(int nFlag);
void setNonLinearCueFlags();
void setGoOkIfExclPlaying(int pCuePtr);
void loadHotkeyArray();
void generatePlayOrder(int nSubPtr, bool bSetDescr);
// Requests to the control thread after the production header was restored.
extern std::atomic<bool> gbRepopulateGridReqd;
extern std::atomic<bool> gbReloadCuePanelsReqd;

// ---- Editor core: structural edits and refreshes.
void setEditCueSubAudPtrs(int nCuePtr);
void resyncCuePtrs(int nCuePtr);
void delSubForSubPtr(int nSubPtr);
void delAudForAudPtr(int nAudPtr);
void moveOneSub(int nSubPtr, int nTargetCuePtr, int nTargetSubNo);
void setChildInfoForCue(int nCuePtr);
void autoSetNodeExpanded(int nCuePtr);
void renumberSubNos(int nCuePtr, int nFlag);
void WEP_setRetryActivateBtn();
void WQF_applyAllLevelsReqd();
void WQP_refreshReqd();

// ---- Main window.
void loadGridRow(int nCuePtr);

// ---- Audio devices and file channels.
void clearVUDisplay();
void setFirstAndLastDev(int nAudPtr);
int mergeDuplicateAsioDevs();  // 1 when the ASIO devices are consistent
void setFileStateEtc(int nAudPtr);
void openMediaFile(int nAudPtr, int a, int b, int c, int d, int e);
void closeAud(int nAudPtr, int a, int b);
void setLoopSyncLoopSetting(int nAudPtr, bool bLoop);

// ---- Level envelope.
void recalcLvlPtLevels(int nAudPtr);
void doLvlPtRun(int nAudPtr, int nLvlPtIndex);

// ---- Options and colour schemes: the current scheme's colour items by index.
struct tyColorItem {
  int nBackColor = 0;
  int nTextColor = 0;
};
struct tyColorScheme {
  tyColorItem aColorItem[29];
};
extern tyColorScheme grColorScheme;

// ---- Audio driver flag (set from the current driver): the mixer is in use.
// (gbUseSMS, the outside audio server in use, is a start-up global.)
extern bool gbUseBASSMixer;

// ---- Video output windows.
void setVidPicWindowVisible(int nVidPicTarget, bool bVisible);
// The display time the image editor last used for a still image.
extern int gnLastPicEndAt;

// ---- Control sends and display texts.
void buildSendString(int pSubPtr, int nMsg, bool bPrimaryFile);
void buildNetworkSendString(int pSubPtr, int nMsg, bool bPrimaryFile);
void buildHTTPSendString(int pSubPtr, int nMsg, bool bPrimaryFile);
struct tySub;
void buildDisplayInfoForCtrlSend(tySub& rSub, int nMsg);
void buildDisplayInfoForSub(int pSubPtr);
std::string buildDMXValuesString(int pSubPtr, bool bPrimaryFile);

// ---- Sub-cue lengths and item positions.
int getSubLength(int pSubPtr, bool bPrimaryFile);
void calcCuePosition(int pAudPtr);
void setDerivedLevelPointInfo2(int pAudPtr);

// ---- Analysed files: live inputs on and off, and the file cue-point table.
void setInputOnOffCounts(int pAudPtr);
struct tyCuePoint {
  std::string sFileName;
  std::string sName;
  int64_t qSamplePos = -1;
  double fSeconds = -1.0;
};
extern std::vector<tyCuePoint> gaCuePoint;
int getCuePointIndex(const std::string& sFileName, const std::string& sCPName);

// ---- Cue-list tools and export: the bulk-edit window's planned enabled state
// of a cue (0 when not listed) and whether the export window checks a cue.
int WBE_getNewEnabledForCue(const std::string& sCueLabel);
bool WEX_isCueChecked(int pCuePtr);

// ---- Sub-cue editors: descriptions of live-input and enable/disable sub-cues,
// and the editor's description fields and tree node texts.
std::string buildLiveInputDescr(int pSubPtr);
std::string WQJ_buildEnableDisableDesc(int pSubPtr);
void setEditorSubDescrField(int pSubPtr);  // the txtSubDescr field of the sub-cue's panel
void setEditorCueDescrField(int pCuePtr);  // the cue panel's txtDescr field

// ---- MIDI timecode texts.
std::string decodeMTCTime(int nPacked);
std::string decodeMTCFrameRateL(int nCode);

// ---- Stop/fade/release: resolves a "previous cue" row to a cue index.
void setCuePtrForSFRPrevCueType(int pSubPtr, int nRow);
