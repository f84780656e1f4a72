// Stand-ins for other subsystems' procedures and state (see ModelSeams.h).
#include "model/ModelSeams.h"

#include <cstdio>
#include <string>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "startup/Lang.h"

bool gbEditorOpen = false;
int nEditCuePtr = -1;
int nEditSubPtr = -1;
int nEditAudPtr = -1;
bool gbInDisplayCue = false;
bool gbInDisplaySub = false;
bool gbInDisplayProd = false;
bool gbInDisplayDevRows = false;
bool gbInEditUpdateDisplay = false;
bool gbInUndoOrRedo = false;

// Seams for the editor's buttons and the save menu: no windows yet.
void WET_setEditorButtons() {}

// Seams for the production tree. The node text is the editor window's (label,
// page and a cue field, then the description); until it lands the label and
// the description stand for it.
std::string WET_buildCueNodeText(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  return c.sDescr.empty() ? c.sCue : c.sCue + "  " + c.sDescr;
}
void WET_setTBSButtons() {}
int gnWETLastClickedNodeKey = 0;
bool gbWETExpandCollapsePending = false;

// Seams for the detail panels. The event loop owns the validation state; the
// thread registry the assertion; the editor window its layout, its splitter
// and the refresh it turns the request into; the panels their requests.
int gnValidateGadgetNo = 0;
int gnEventGadgetNo = 0;
void assertThreadProc(int, const std::string&) {}
void WET_Form_Resized(int) {}
void WET_setLowerPane(int) {}
bool gbEditorDisplayRefreshReqd = false;
int gnWEDLastCueOrSubState = 0;
int gnWEDLastAudState = 0;
void samAddRequestDisplayThumbnails(int, int) {}
void WQP_highlightPlayListRow(int) {}

void setFileSave(bool) {}

std::atomic<int64_t> gqLastChangeTime{0};
std::atomic<int32_t> gnRAIStatus{0};

// ---- Run-time cue control -------------------------------------------------
// Seams for subsystem 10. The array growth and the two flag rules are the ones
// that subsystem states; thread control waits for nothing while no control
// thread runs.

void checkMaxCue(int nCount) {
  if (nCount + 5 >= aCue.size()) aCue.ensureSize(nCount + 25 + 1);
}
void waitForCueStatusChecksToEnd(int) {}
void suspendAThreadAndWait(int, int, int) {}
void resumeAThread(int) {}
// Seam: the links are left as they are until the relinking of subsystem 10
// exists.
void setCuePtrs(int) {}
void loadHotkeyArray() {}
// Seam: the play order of subsystem 10 is not built; the order stays the file
// order.
void generatePlayOrder(int, bool) {}
std::atomic<bool> gbRepopulateGridReqd{false};
std::atomic<bool> gbReloadCuePanelsReqd{false};

void setNonLinearCueFlags() {
  for (int i = 1; i <= gnLastCue; i++) {
    setCueNonLinear(aCue[i], grProd);
    // With the same pre-open rule as the cue derivation, so that the video
    // hotkey setting holds after a load as well.
    setCuePreOpen(aCue[i], grProd);
  }
}

void setGoOkIfExclPlaying(int pCuePtr) {
  tyCue& c = aCue[pCuePtr];
  c.bGoOkIfExclPlaying =
      c.bCueCurrentlyEnabled && (c.bHotkey || !(c.bSubTypeA || c.bSubTypeF || c.bSubTypeP));
}

// ---- Editor core -------------------------------------------------------------
// Seams for subsystem 20: the record side of its structural edits (links,
// existence, numbers and labels); stopping, closing and redisplaying come with
// the editor.

void setEditCueSubAudPtrs(int nCuePtr) {
  nEditCuePtr = nCuePtr;
  nEditSubPtr = (nCuePtr > 0 && nCuePtr <= gnLastCue) ? aCue[nCuePtr].nFirstSubIndex : -1;
  nEditAudPtr = nEditSubPtr > 0 ? aSub[nEditSubPtr].nFirstAudIndex : -1;
}
// The record side of the relinking: each sub-cue and item takes its place in
// its cue's chains (owner indexes, the cue's label, numbers), then the labels
// are set again.
void resyncCuePtrs(int nCuePtr) {
  int nFrom = nCuePtr < 0 ? 1 : nCuePtr;
  int nTo = nCuePtr < 0 ? gnLastCue : nCuePtr;
  for (int i = nFrom; i <= nTo; i++) {
    int nSubNo = 0;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      s.nCueIndex = i;
      s.sCue = aCue[i].sCue;
      s.nSubNo = ++nSubNo;
      s.nAudCount = 0;
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
        aAud[k].nCueIndex = i;
        aAud[k].nSubIndex = j;
        aAud[k].sCue = s.sCue;
        aAud[k].nSubNo = s.nSubNo;
      }
    }
    setLabels(i);
  }
}

void renumberSubNos(int nCuePtr, int) {
  if (nCuePtr < 0) return;
  int n = 0;
  for (int j = aCue[nCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    aSub[j].nSubNo = ++n;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nSubNo = n;
  }
}

namespace {
void unlinkSub(int nSubPtr) {
  tySub& s = aSub[nSubPtr];
  if (s.nPrevSubIndex > 0)
    aSub[s.nPrevSubIndex].nNextSubIndex = s.nNextSubIndex;
  else if (s.nCueIndex > 0)
    aCue[s.nCueIndex].nFirstSubIndex = s.nNextSubIndex;
  if (s.nNextSubIndex > 0) aSub[s.nNextSubIndex].nPrevSubIndex = s.nPrevSubIndex;
  s.nPrevSubIndex = -1;
  s.nNextSubIndex = -1;
}
}  // namespace

void delSubForSubPtr(int nSubPtr) {
  tySub& s = aSub[nSubPtr];
  int nCuePtr = s.nCueIndex;
  unlinkSub(nSubPtr);
  s.bExists = false;
  if (s.bSubTypeHasAuds)
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].bExists = false;
  renumberSubNos(nCuePtr, 0);
  setLabels(nCuePtr);
}

void delAudForAudPtr(int nAudPtr) {
  tyAud& a = aAud[nAudPtr];
  a.bExists = false;
  if (a.nPrevAudIndex > 0)
    aAud[a.nPrevAudIndex].nNextAudIndex = a.nNextAudIndex;
  else if (a.nSubIndex > 0)
    aSub[a.nSubIndex].nFirstAudIndex = a.nNextAudIndex;
  if (a.nNextAudIndex > 0) aAud[a.nNextAudIndex].nPrevAudIndex = a.nPrevAudIndex;
  a.nPrevAudIndex = -1;
  a.nNextAudIndex = -1;
}

void moveOneSub(int nSubPtr, int nTargetCuePtr, int nTargetSubNo) {
  int nSourceCuePtr = aSub[nSubPtr].nCueIndex;
  unlinkSub(nSubPtr);
  tySub& s = aSub[nSubPtr];
  // Insert before the sub-cue now holding the target number, else at the end.
  int nPrev = -1;
  int nAt = aCue[nTargetCuePtr].nFirstSubIndex;
  for (int n = 1; nAt > 0 && n < nTargetSubNo; n++) {
    nPrev = nAt;
    nAt = aSub[nAt].nNextSubIndex;
  }
  s.nPrevSubIndex = nPrev;
  s.nNextSubIndex = nAt;
  if (nPrev > 0)
    aSub[nPrev].nNextSubIndex = nSubPtr;
  else
    aCue[nTargetCuePtr].nFirstSubIndex = nSubPtr;
  if (nAt > 0) aSub[nAt].nPrevSubIndex = nSubPtr;
  s.nCueIndex = nTargetCuePtr;
  s.sCue = aCue[nTargetCuePtr].sCue;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    aAud[k].nCueIndex = nTargetCuePtr;
    aAud[k].sCue = s.sCue;
  }
  renumberSubNos(nSourceCuePtr, 0);
  renumberSubNos(nTargetCuePtr, 0);
  setLabels(nSourceCuePtr);
  setLabels(nTargetCuePtr);
}

void setChildInfoForCue(int) {}
void autoSetNodeExpanded(int) {}
void WEP_setRetryActivateBtn() {}
void WQF_applyAllLevelsReqd() {}
void WQP_refreshReqd() {}
void loadGridRow(int) {}

// ---- Audio devices, file channels, level envelope ---------------------------
// Seams for subsystems 7, 8 and 15: no media are opened while they are not
// built.
void clearVUDisplay() {}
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
int mergeDuplicateAsioDevs() { return 1; }
void setFileStateEtc(int) {}
void openMediaFile(int, int, int, int, int, int) {}
void closeAud(int, int, int) {}
void setLoopSyncLoopSetting(int, bool) {}
void recalcLvlPtLevels(int) {}
void doLvlPtRun(int, int) {}

// ---- Colour scheme, audio driver flags, level globals, video windows ---------
// Seams for subsystems 32, 7 and 14. The mixer flag holds the value of the
// default driver (the mixer in use).
tyColorScheme grColorScheme;
bool gbUseBASSMixer = true;
void setVidPicWindowVisible(int, bool) {}
int gnLastPicEndAt = 5000;

// ---- Device maps, control sends, display texts -------------------------------
// Seams for subsystems 13, 17 and 18: no send string or display text is
// built until those subsystems exist.
void buildSendString(int, int, bool) {}
void buildNetworkSendString(int, int, bool) {}
void buildHTTPSendString(int, int, bool) {}
void buildDisplayInfoForCtrlSend(tySub&, int) {}
void buildDisplayInfoForSub(int) {}
std::string buildDMXValuesString(int, bool) { return ""; }

// ---- Lengths, positions, level points ----------------------------------------
// Seams for subsystems 10 and 15.
int getSubLength(int, bool) { return 0; }
void calcCuePosition(int) {}
void setDerivedLevelPointInfo2(int) {}

// ---- Analysed files ------------------------------------------------------------
// Seams for subsystem 8: the counts and the look-up follow its rules; the
// cue-point table stays empty until its readers exist.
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

std::vector<tyCuePoint> gaCuePoint;

int getCuePointIndex(const std::string& sFileName, const std::string& sCPName) {
  for (size_t n = 0; n < gaCuePoint.size(); n++)
    if (gaCuePoint[n].sFileName == sFileName && gaCuePoint[n].sName == sCPName)
      return static_cast<int>(n);
  return -1;
}

// ---- Bulk edit and export windows ----------------------------------------------
// Seams for subsystems 30 and 33: neither window exists yet, so no cue is listed
// for a bulk edit and none is checked for export.
int WBE_getNewEnabledForCue(const std::string&) { return 0; }
bool WEX_isCueChecked(int) { return false; }

// ---- Sub-cue editors ---------------------------------------------------------
// Seams for subsystems 20, 21 and 25: the two texts follow the rules those
// subsystems give; the panel fields and tree nodes do not exist yet.

std::string buildLiveInputDescr(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (s.nAudCount != 1 || s.nFirstAudIndex < 0) return Lang("WQI", "dfltDescr");
  const tyAud& a = aAud[s.nFirstAudIndex];
  std::string sOff, sOn;
  for (int i = 0; i < JIX_MAX_DEV_PER_AUD; i++) {
    if (a.sInputLogicalDev[i].empty()) continue;
    std::string& sList = a.bInputOff[i] ? sOff : sOn;
    if (!sList.empty()) sList += "+";
    sList += a.sInputLogicalDev[i];
  }
  if (sOff.empty()) return sOn;
  std::string sText = sOff + " " + upperCaseText(Lang("Common", "Off"));
  if (!sOn.empty()) sText += "; " + sOn + " " + upperCaseText(Lang("Common", "On"));
  return sText;
}

std::string WQJ_buildEnableDisableDesc(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  std::string sText;
  int nPrevAction = -1;
  for (const tyEDCueItem& r : s.aEDCueItem) {
    int nFirst = getCuePtr(r.sEDCueFirst);
    if (nFirst < 0) continue;
    if (!sText.empty()) sText += ", ";
    if (r.nEDAction != nPrevAction)
      sText += Lang("Common", r.nEDAction == 0 ? "Enable" : "Disable") + " ";
    nPrevAction = r.nEDAction;
    sText += aCue[nFirst].sCue;
    int nLast = getCuePtr(r.sEDCueLast);
    if (nLast >= 0) sText += " - " + aCue[nLast].sCue;
  }
  return sText;
}

void setEditorSubDescrField(int) {}
void setEditorCueDescrField(int) {}

// ---- MIDI timecode texts ---------------------------------------------------------
// Seams for subsystem 16, by its rules: HH:MM:SS:FF, and the frame rate with
// "fps" (drop frame for 29.97).

std::string decodeMTCTime(int nPacked) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d:%02d", (nPacked >> 24) & 0x1F, (nPacked >> 16) & 0x3F,
                (nPacked >> 8) & 0x3F, nPacked & 0x1F);
  return s;
}

std::string decodeMTCFrameRateL(int nCode) {
  switch (nCode) {
    case 1: return "24 fps";
    case 2: return "25 fps";
    case 3: return "29.97 fps " + Lang("MIDI", "DropFrame");
    case 4: return "30 fps";
    default: return "";
  }
}

// ---- Stop/fade/release previous-cue rows -----------------------------------------
// Seam for subsystem 10: the row stays unresolved until the run control exists.
void setCuePtrForSFRPrevCueType(int, int) {}
