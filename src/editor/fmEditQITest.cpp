// The live input panel's fades and preview: the fade times checked and
// stored from the panel's fields or the fade dialog, and the preview's
// transport (play, pause, fade out, stop) with the rule that enables its
// buttons and, while the preview runs, keeps the devices from changing.
#include <chrono>
#include <string>
#include <thread>

#include "audio/AudLevels.h"
#include "audio/AudPlay.h"
#include "audio/LiveInputs.h"
#include "audio/VUDisplay.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "model/UndoRedo.h"
#include "playback/CueStop.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditModal.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kFadeDialog = 10;
constexpr int kStopSettleMs = 100;

// Checks a fade's text, from the panel's field or the fade dialog's, and
// unless bValidateOnly stores it in the item's time (-2 when blank).
int validateFade(int nWindowNo, int bValidateOnly, bool bIn) {
  if (!wqi::editing()) return 1;
  const bool bDialog = nWindowNo == kFadeDialog;
  const int nField = bDialog ? gWEM.txtFadeValue : (bIn ? gWQI.txtFadeInTime : gWQI.txtFadeOutTime);
  const int nLabel = bDialog ? gWEM.lblFadeField : (bIn ? gWQI.lblFadeInTime : gWQI.lblFadeOutTime);
  const std::string sCaption = guiGetGadgetText(nLabel);
  const std::string sText = guiGetGadgetText(nField);
  if (!validateTimeFieldT(sText, sCaption, false, false, 0, false)) return 0;
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  if (bValidateOnly) return 1;
  tyAud& a = aAud[nEditAudPtr];
  int& rTime = bIn ? a.nFadeInTime : a.nFadeOutTime;
  const int h = preChangeAudL(rTime, sCaption);
  rTime = stringToTime(gsValidatedText, false);
  (bIn ? a.nCurrFadeInTime : a.nCurrFadeOutTime) = rTime;
  // The idle opening's gains were made for the fade-in it had: opened again
  // and its levels set for the next start, a Go from the main window starts
  // from silence with a fade-in and at the levels without one.
  if (bIn && wqi::inactive()) {
    setIgnoreDevInds(nEditAudPtr, true);
    openInputChannels(nEditAudPtr);
    setSyncPChanListForAud(nEditAudPtr);
    resetKeptItemLevels(nEditAudPtr);
  }
  postChangeAudL(h, rTime);
  if (bDialog) guiSetGadgetText(bIn ? gWQI.txtFadeInTime : gWQI.txtFadeOutTime, timeToStringBWZT(rTime));
  editSetDisplayButtonsI();
  return 1;
}

int editedItem() { return wqi::editing() ? nEditAudPtr : -1; }

void afterTransport(bool bFocusDummy) {
  editSetDisplayButtonsI();
  gbEditDisplayRefreshReqd = true;
  if (bFocusDummy) wqi::focusDummy();
}

void setDeviceCombosEnabled(int bEnabled) {
  for (int n = 0; n < JIX_WQI_ROWS; n++) {
    setEnabled(gWQI.cboInputLogicalDev[n], bEnabled);
    setEnabled(gWQI.cboLogicalDev[n], bEnabled);
  }
  setEnabled(gWQI.cboInGrp, bEnabled);
}

void showButton(int nGadget, bool bOn) {
  setVisible(nGadget, bOn ? 1 : 0);
  setEnabled(nGadget, bOn ? 1 : 0);
}

}  // namespace

int WQI_txtFadeInTime_Validate(int nWindowNo, int bValidateOnly) { return validateFade(nWindowNo, bValidateOnly, true); }
int WQI_txtFadeOutTime_Validate(int nWindowNo, int bValidateOnly) {
  return validateFade(nWindowNo, bValidateOnly, false);
}

void WQI_WEM_Button_Click(int nGadget) {
  if (!wqi::editing()) return;
  const int nMode = nGadget == gWQI.btnFadeInTime ? JIX_WEM_FADE_IN_I : JIX_WEM_FADE_OUT_I;
  WEM_Form_Show(1, WET, JIX_WEM_FOR_LIVE_INPUT, nMode);
}

void WQI_btnEditPlay_Click() {
  const int k = editedItem();
  if (k < 0) return;
  gbTransportClicked = true;
  const int nState = aAud[k].nAudState;
  if (nState == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
  else if (!wqi::active(nState)) editPlaySub(-1, -1);
  else restartAud(k, 0);
  afterTransport(true);
}

void WQI_btnEditPause_Click() {
  const int k = editedItem();
  if (k < 0) return;
  gbTransportClicked = true;
  if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
  else pauseAud(k, 0);
  afterTransport(true);
}

void WQI_btnEditFadeOut_Click() {
  const int k = editedItem();
  if (k < 0) return;
  gbTransportClicked = true;
  fadeOutOneAud(k, -1);
  afterTransport(true);
}

void WQI_btnEditStop_Click() {
  const int k = editedItem();
  if (k < 0) return;
  gbTransportClicked = true;
  stopAud(k, 1, 0, 1, 0);
  wqi::focusDummy();
  // The server takes a moment to let go of the devices it played.
  std::this_thread::sleep_for(std::chrono::milliseconds(kStopSettleMs));
  WQI_resetSliders();
  afterTransport(false);
}

void editSetDisplayButtonsI() {
  if (!wqi::editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int nState = a.nAudState;
  const bool bFadeOut =
      a.nFadeOutTime > 0 && nState != JIX_CUE_STATE_PAUSED && nState != JIX_CUE_STATE_FADING_OUT;
  if (!wqi::running(nState)) {
    setVisible(gWQI.btnEditPlay, 1);
    // Open means a crosspoint on the server: an item without an input or an
    // output to carry it has nothing to play (its preview would end at once).
    setEnabled(gWQI.btnEditPlay, a.nFileState == 1 && !a.sInputXChanList.empty() ? 1 : 0);
    showButton(gWQI.btnEditPause, false);
    setEnabled(gWQI.btnEditFadeOut, 0);
    setEnabled(gWQI.btnEditStop, 0);
    setDeviceCombosEnabled(1);
    return;
  }
  const bool bPaused = nState == JIX_CUE_STATE_PAUSED;
  showButton(gWQI.btnEditPlay, bPaused);
  showButton(gWQI.btnEditPause, !bPaused);
  setEnabled(gWQI.btnEditFadeOut, bFadeOut ? 1 : 0);
  setEnabled(gWQI.btnEditStop, 1);
  setDeviceCombosEnabled(0);
}
