// The live input panel's levels and pans: each input's level and each output
// device's level and pan, set by slider or typed, stored in the item under
// undo and, while the item's channels are open, sent to the audio server. An
// idle item with a fade-in stays silent until its preview plays.
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/LiveInputs.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "mainwin/SliderControl.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQI_ROWS;
constexpr float kNoPanChange = -101.0f, kNoLevelChange = -1.0f;

bool validRow(int n) { return wqi::editing() && n >= 0 && n < kRows; }
bool serverDriver() { return gnCurrAudioDriver == JIX_DRV_SMS_ASIO; }
std::string caption(int nLabel) { return guiGetGadgetText(nLabel); }

// The run-time copies the playback engine applies to output row n. The
// total the engine last read back takes the level too, not 0: an idle item
// is never read back, so a 0 would stand until it plays, and a playing one
// is read back at the level just sent.
void takeRunLevel(tyAud& a, int n, float fLevel) { a.fBaseLevel[n] = a.fCurrLevel[n] = a.fCurrTotalLevel[n] = fLevel; }

// An output row's device that was ignored may be there again: the item's
// channels are reopened with it when it is.
void recheckIgnored(tyAud& a, int n) {
  if (wqi::active(a.nAudState) || !a.bIgnoreDev[n]) return;
  setIgnoreDevInds(nEditAudPtr, true);
  if (a.bIgnoreDev[n]) return;
  closeAud(nEditAudPtr, false, false);
  setIgnoreDevInds(nEditAudPtr, true);
  openInputChannels(nEditAudPtr);
}

void sendOutputLevel(int n, float fLevel) {
  samAddRequest("WQI_sldLevel_Common", JIX_SAM_SET_AUD_DEV_LEVEL, nEditAudPtr, fLevel, n);
}

// An idle item that fades in starts silent: its device row is set to 0.
void silenceForFadeIn(tyAud& a, int n) {
  if (!wqi::inactive() || a.nFadeInTime <= 0) return;
  if (a.fCurrLevel[n] == 0.0f && a.fCurrTotalLevel[n] == 0.0f) return;
  sendOutputLevel(n, 0.0f);
  a.fCurrLevel[n] = a.fCurrTotalLevel[n] = 0.0f;
}

// The pan of the text, stored and applied; the slider and Center follow.
void storePan(tyAud& a, int n, float fPan) {
  a.fPan[n] = a.fSavedPan[n] = a.fBasePan[n] = a.fCurrPan[n] = fPan;
  if (wqi::live() || wqi::inactive()) setLevelsAny(nEditAudPtr, n, kNoLevelChange, fPan, -1, 0);
  Sld_SetValue(gWQI.sldPan[n], panToSliderValue(fPan), 1);
  setEnabled(gWQI.btnCenter[n], wqi::outputRowPans(n) && fPan != 0.0f ? 1 : 0);
  showEditedLevelsOnPanels();
}

}  // namespace

int wqiLevelSlider(int nDevNo) {
  return bQICreated && nDevNo >= 0 && nDevNo < kRows ? gWQI.sldLevel[nDevNo] : 0;
}

void WQI_sldInputLevel_Common(int n) {
  if (!validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudS(a.sInputDBLevel[n], caption(gWQI.lblInputDb), -5, JIX_UNDO_ACTION_CHANGE, n);
  // The level its text shows, as the production file gives it at the next
  // opening.
  a.fInputBVLevel[n] = levelAsShown(sliderValueToLevel(Sld_GetValue(gWQI.sldInputLevel[n]), 1.0f));
  a.sInputDBLevel[n] = levelToDBString(a.fInputBVLevel[n]);
  recheckIgnored(a, n);
  if (wqi::live() && serverDriver())
    samAddRequest("WQI_sldInputLevel_Common", JIX_SAM_SET_AUD_INPUT_DEV_LEVEL, nEditAudPtr, a.fInputBVLevel[n], n);
  guiSetGadgetText(gWQI.txtInputDBLevel[n], levelToDBString(a.fInputBVLevel[n]));
  postChangeAudS2(h, a.sInputDBLevel[n], -5, n);
}

void WQI_sldLevel_Common(int n) {
  if (!validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudS(a.sDBLevel[n], caption(gWQI.lblDb), -5, JIX_UNDO_ACTION_CHANGE, n);
  a.fBVLevel[n] = a.fSavedBVLevel[n] = levelAsShown(sliderValueToLevel(Sld_GetValue(gWQI.sldLevel[n]), 1.0f));
  a.sDBLevel[n] = levelToDBString(a.fBVLevel[n]);
  takeRunLevel(a, n, a.fBVLevel[n]);
  recheckIgnored(a, n);
  if (wqi::live()) {
    sendOutputLevel(n, a.fCurrLevel[n]);
    // A slider already standing on the level's text stays where the hand
    // put it: set back to the rounded level's own place it would jump
    // under the pointer at every step of a drag.
    const int nSlider = Sld_GetValue(gWQI.sldLevel[n]);
    if (levelAsShown(sliderValueToLevel(nSlider, 1.0f)) != a.fCurrLevel[n])
      Sld_SetValue(gWQI.sldLevel[n], levelToSliderValue(a.fCurrLevel[n], 1.0f), 1);
  }
  guiSetGadgetText(gWQI.txtDBLevel[n], levelToDBString(a.fCurrLevel[n]));
  silenceForFadeIn(a, n);
  showEditedLevelsOnPanels();
  postChangeAudS2(h, a.sDBLevel[n], -5, n);
}

void WQI_fcSldPan(int n) {
  if (!validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudF(a.fPan[n], caption(gWQI.lblPan), -5, JIX_UNDO_ACTION_CHANGE, n);
  if (!gbInDisplaySub) {
    a.fPan[n] = a.fSavedPan[n] = sliderValueToPan(Sld_GetValue(gWQI.sldPan[n]));
    a.fBasePan[n] = a.fCurrPan[n] = a.fPan[n];
    if (wqi::channelsOpen() && serverDriver())
      samAddRequest("WQI_fcSldPan", JIX_SAM_SET_AUD_DEV_PAN, nEditAudPtr, a.fPan[n], n);
    showEditedLevelsOnPanels();
  }
  // Center and the pan's text follow the row's enabling: a row whose device
  // the production lacks shows no pan, and its pan is not set from here.
  setEnabled(gWQI.btnCenter[n], wqi::outputRowPans(n) && a.fPan[n] != 0.0f ? 1 : 0);
  guiSetGadgetText(gWQI.txtPan[n], wqi::outputRowEnabled(n) ? panToSliderValueString(a.fPan[n]) : "");
  postChangeAudF2(h, a.fPan[n], -5, n);
}

int WQI_txtInputDBLevel_Validate(int n) {
  if (!validRow(n)) return 1;
  const int g = gWQI.txtInputDBLevel[n];
  const std::string sText = guiGetGadgetText(g);
  if (!validateDbField(sText, caption(gWQI.lblInputLevel))) return 0;
  // A cleared field plays at the full level: it shows and keeps that text.
  const std::string sKept = keptRowDbText(sText);
  if (sKept != sText) guiSetGadgetText(g, sKept);
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudS(a.sInputDBLevel[n], caption(gWQI.lblInputDb), -5, JIX_UNDO_ACTION_CHANGE, n);
  a.sInputDBLevel[n] = sKept;
  a.fInputBVLevel[n] = dbStringToLevel(a.sInputDBLevel[n]);
  WQI_fcTxtInputDBLevel(n);
  postChangeAudS2(h, a.sInputDBLevel[n], -5, n);
  return 1;
}

void WQI_fcTxtInputDBLevel(int n) {
  if (!validRow(n)) return;
  const tyAud& a = aAud[nEditAudPtr];
  if (wqi::live()) setLevelsForSMSInputDev(nEditAudPtr, n, 0);
  Sld_SetValue(gWQI.sldInputLevel[n], levelToSliderValue(a.fInputBVLevel[n], 1.0f), 1);
  if (wqi::inactive()) setLevelsForSMSInputDev(nEditAudPtr, n, 0);
}

int WQI_txtDBLevel_Validate(int n) {
  if (!validRow(n)) return 1;
  const int g = gWQI.txtDBLevel[n];
  const std::string sText = guiGetGadgetText(g);
  if (!validateDbField(sText, caption(gWQI.lblLevel))) return 0;
  const std::string sKept = keptRowDbText(sText);
  if (sKept != sText) guiSetGadgetText(g, sKept);
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudS(a.sDBLevel[n], caption(gWQI.lblDb), -5, JIX_UNDO_ACTION_CHANGE, n);
  a.sDBLevel[n] = sKept;
  a.fBVLevel[n] = a.fSavedBVLevel[n] = dbStringToLevel(a.sDBLevel[n]);
  WQI_fcTxtDBLevel(n);
  postChangeAudS2(h, a.sDBLevel[n], -5, n);
  return 1;
}

void WQI_fcTxtDBLevel(int n) {
  if (!validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  takeRunLevel(a, n, a.fBVLevel[n]);
  if (wqi::live()) setLevelsAny(nEditAudPtr, n, a.fBVLevel[n], kNoPanChange, -1, 0);
  Sld_SetValue(gWQI.sldLevel[n], levelToSliderValue(a.fCurrLevel[n], 1.0f), 1);
  // An idle item's device is silent until its preview plays; its current
  // level stays the one it starts at (silence only when it fades in), as a
  // level set on the slider leaves it, and its display panel shows that.
  if (wqi::inactive()) {
    setLevelsAny(nEditAudPtr, n, 0.0f, kNoPanChange, -1, 0);
    a.fCurrLevel[n] = a.fCurrTotalLevel[n] = idleStartLevel(a, n);
  }
  showEditedLevelsOnPanels();
}

int WQI_txtPan_Validate(int n) {
  if (!validRow(n)) return 1;
  const std::string sText = guiGetGadgetText(gWQI.txtPan[n]);
  if (!validatePanTextField(sText, "Pan")) return 0;
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudF(a.fPan[n], caption(gWQI.lblPan), -5, JIX_UNDO_ACTION_CHANGE, n);
  a.fPan[n] = panStringToPan(sText);
  WQI_fcTxtPan(n);
  postChangeAudF2(h, a.fPan[n], -5, n);
  // The field reads as the position stored (a cleared field is the centre),
  // also when the pan itself did not change.
  const std::string sShown = panToSliderValueString(a.fPan[n]);
  if (guiGetGadgetText(gWQI.txtPan[n]) != sShown) guiSetGadgetText(gWQI.txtPan[n], sShown);
  return 1;
}

void WQI_fcTxtPan(int n) {
  if (!validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudF(a.fPan[n], caption(gWQI.lblPan), -5, JIX_UNDO_ACTION_CHANGE, n);
  storePan(a, n, panStringToPan(guiGetGadgetText(gWQI.txtPan[n])));
  postChangeAudF2(h, a.fPan[n], -5, n);
}

void WQI_btnCenter_Click(int n) {
  if (!validRow(n)) return;
  tyAud& a = aAud[nEditAudPtr];
  const int h = preChangeAudF(a.fPan[n], caption(gWQI.lblPan), -5, JIX_UNDO_ACTION_CHANGE, n);
  Sld_SetValue(gWQI.sldPan[n], 500, 1);
  a.fPan[n] = 0.0f;
  WQI_fcSldPan(n);
  postChangeAudF2(h, a.fPan[n], -5, n);
}

void WQI_showIdleLevelsOnPanels() {
  if (!wqi::editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  if (wqi::active(a.nAudState)) return;
  for (int n = 0; n < kRows; n++) {
    if (!a.sLogicalDev[n].empty()) takeIdleStart(a, n);
  }
  showEditedLevelsOnPanels();
}

void WQI_resetSliders() {
  if (!wqi::editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  if (a.nFirstDev < 0) return;
  bool bIgnored = false;
  for (int n = a.nFirstDev; n <= a.nLastDev && n < kRows; n++) bIgnored = bIgnored || (!a.sLogicalDev[n].empty() && a.bIgnoreDev[n]);
  if (bIgnored) setIgnoreDevInds(nEditAudPtr, true);
  for (int n = a.nFirstDev; n <= a.nLastDev && n < kRows; n++)
    if (!a.sLogicalDev[n].empty()) WQI_fcLogicalDev(n);
}
