// Live-input items: opening them on the audio server, their on and off
// inputs, and the mute of their crosspoints when they stop.
#include "audio/LiveInputs.h"

#include <string>

#include "audio/AudOpen.h"
#include "audio/BassChanInfo.h"
#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/DMX.h"
#include "control/SMSControl.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowState.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "playback/WorkerThreads.h"

namespace {

// A slot counts as used only when it names a logical input device; slots may have gaps, so the
// loops below test each one rather than stop at the first empty one.
bool slotUsed(const tyAud& a, int d) { return !a.sInputLogicalDev[d].empty(); }

// The grid row of a cue whose first sub-cue is the live input shows the
// opened item's length and type.
void showOpenedInputInGrid(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  const int pCuePtr = a.nCueIndex;
  if (gbInitialising || gbImportingAudioFiles || !gridFilled()) return;
  if (a.nSubIndex < 1 || aCue[pCuePtr].nFirstSubIndex != a.nSubIndex) return;
  // Off the main thread, only a request carrying the cue index is queued, and no grid cell is
  // touched here.
  if (!onMainThread()) {
    samAddRequest(buildAudProcName("openInputChannels", pAudPtr), JIX_SAM_LOAD_GRID_ROW, pCuePtr);
    return;
  }
  colorLine(pCuePtr);
  const int nRow = aCue[pCuePtr].nGrdCuesRow;
  // A negative row means there is no row to write the two cells into.
  if (nRow >= 0) {
    WMN_setGrdCuesCellValue(nRow, JIX_GRDCUES_COL_DU, timeToStringBWZ(a.nCueDuration));
    WMN_setGrdCuesCellValue(nRow, JIX_GRDCUES_COL_FT, a.sFileType);
  }
  updateGrid(pCuePtr);
}

}  // namespace

int openInputChannels(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  int nResult = 0;
  if (gnCurrAudioDriver == JIX_DRV_SMS_ASIO) {
    setFirstAndLastDev(pAudPtr);
    // A new opening starts from the stored levels and pans: the server takes
    // the gains (and a fade-in) as the inputs open.
    takeStoredLevelsAndPans(a);
    // Any result other than -2 is reported as 1, so callers need to test only for -2.
    nResult = openInputsForSMS(pAudPtr) == -2 ? -2 : 1;
    if (nResult == 1) {
      a.sPlayer = "RU-D";
      setDerivedAudFields(pAudPtr);
    }
    // Set for -2 as well: after a failed opening only sPlayer and the derived fields are left
    // alone.
    a.nAudState = JIX_CUE_STATE_READY;
    a.nFileState = 1;
  } else {
    a.nAudState = JIX_CUE_STATE_ERROR;
    a.nFileState = 0;
    a.sErrorMsg = "Live Input not supported by audio driver " + decodeAudioDriverL(gnCurrAudioDriver);
  }
  const int pCuePtr = a.nCueIndex;
  // An item outside the valid cue range still returns its result, but no cue state, grid row or
  // save-settings entry is touched.
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return nResult;
  setCueState(pCuePtr);
  showOpenedInputInGrid(pAudPtr);
  if (inSaveSettings(pCuePtr)) {
    removeFromSaveSettings(pCuePtr);
    setSaveSettings();
  }
  return nResult;
}

// Recounts from zero on each call. With three used slots, one of them marked off, the result is 2
// on and 1 off.
void setInputOnOffCounts(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  a.nInputsOnCount = 0;
  a.nInputsOffCount = 0;
  if (!a.bAudTypeI) return;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (!slotUsed(a, d)) continue;
    if (a.bInputOff[d])
      a.nInputsOffCount++;
    else
      a.nInputsOnCount++;
  }
}

// Inputs are matched by logical device name, not by slot number, across the active live-input
// sub-cues of all active cues. The item passed in is itself switched off there if its own cue and
// sub-cue are active.
void processInputsOff(int pAudPtr) {
  const tyAud& p = aAud[pAudPtr];
  // Relies on setInputOnOffCounts having run since the off marks last changed; a stale 0 would
  // skip the whole pass.
  if (p.nInputsOffCount <= 0) return;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (!slotUsed(p, d) || !p.bInputOff[d]) continue;
    const std::string sDev = p.sInputLogicalDev[d];
    for (int i = 1; i <= gnLastCue; i++) {
      if (!aCue[i].bSubTypeI || !isActiveState(aCue[i].nCueState)) continue;
      for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
        if (!aSub[j].bSubTypeI || !isActiveState(aSub[j].nSubState)) continue;
        for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
          tyAud& a = aAud[k];
          // A negative fade-out time is treated as 0.
          const int nFadeTime = a.nCurrFadeOutTime >= 0 ? a.nCurrFadeOutTime : 0;
          bool bTurnedOff = false;
          for (int e = 0; e < JIX_MAX_DEV_PER_AUD; e++) {
            // An input already turned off is passed over, so a second request for the same device
            // does not send its levels again.
            if (a.sInputLogicalDev[e] != sDev || a.bInputTurnedOff[e]) continue;
            a.bInputTurnedOff[e] = true;
            setLevelsForSMSInputDev(k, e, nFadeTime);
            bTurnedOff = true;
          }
          // Checked after the whole slot pass, because one item may use the same device in several
          // slots.
          if (bTurnedOff) closeAudIfAllInputsOff(k);
        }
      }
    }
  }
}

// One used slot not yet turned off keeps the item open: with slots 0 and 2 used and only 0 turned
// off, the loop returns at 2. An item with no used slot is closed.
void closeAudIfAllInputsOff(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
    if (slotUsed(a, d) && !a.bInputTurnedOff[d]) return;
  closeAud(pAudPtr, false, true);
  if (a.nCueIndex >= 1 && a.nCueIndex <= gnLastCue) setCueState(a.nCueIndex);
}

// Sends one command for the whole crosspoint list and leaves the item's state and its turned-off
// marks unchanged. With a time of 0 or less the fadetime part is omitted.
void stopLiveInput(int pAudPtr, int nFadeTime) {
  const tyAud& a = aAud[pAudPtr];
  if (!a.bAudTypeI || a.sInputXChanList.empty()) return;
  std::string t = a.sInputXChanList + " gain 0";
  if (nFadeTime > 0) t += " fadetime " + makeSMSTimeString(nFadeTime);
  sendSMSCommandProc("set chan " + trimBlanks(t), 1, buildAudProcName("stopLiveInput", pAudPtr), 0);
}
