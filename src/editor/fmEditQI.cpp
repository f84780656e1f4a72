// The live input panel's spine: built on first use, filled from the shown
// sub-cue's item (its channels opened first so that the preview can start at
// once), every event routed to the procedure that handles it, and fields
// validated when they lose the focus.
#include "editor/fmEditQI.h"

#include <cmath>
#include <string>

#include "audio/AudLevels.h"
#include "audio/LiveInputs.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQG.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kRows = JIX_WQI_ROWS;

// Fills the rows from the item: devices, on/off, levels and pans, each
// slider with its base marker at its value.
void showInputRow(const tyAud& a, int n) {
  guiSetGadgetState(gWQI.cboInputLogicalDev[n],
                    a.sInputLogicalDev[n].empty() ? -1 : indexForComboBoxText(gWQI.cboInputLogicalDev[n], a.sInputLogicalDev[n], -1));
  WQI_fcInputLogicalDev(n);
  WQI_fcInputOnOff(n);
  Sld_Let_max(gWQI.sldInputLevel[n], 10000);
  wqi::setSliderWithBase(gWQI.sldInputLevel[n], levelToSliderValue(a.fInputBVLevel[n], 1.0f));
  // A row without an input shows no level, as it reads once its input is
  // taken away.
  guiSetGadgetText(gWQI.txtInputDBLevel[n], a.sInputLogicalDev[n].empty() ? "" : levelToDBString(a.fInputBVLevel[n]));
}

void showOutputRow(const tyAud& a, int n) {
  guiSetGadgetState(gWQI.cboLogicalDev[n],
                    a.sLogicalDev[n].empty() ? -1 : indexForComboBoxText(gWQI.cboLogicalDev[n], a.sLogicalDev[n], -1));
  Sld_Let_max(gWQI.sldLevel[n], 10000);
  wqi::setSliderWithBase(gWQI.sldLevel[n], levelToSliderValue(a.fBVLevel[n], 1.0f));
  Sld_Let_max(gWQI.sldPan[n], 1000);
  wqi::setSliderWithBase(gWQI.sldPan[n], panToSliderValue(a.fPan[n]));
  // A row without a device shows no level or pan, as it reads once its
  // device is taken away; the enabling then empties a row it disables.
  const bool bDevice = !a.sLogicalDev[n].empty();
  guiSetGadgetText(gWQI.txtDBLevel[n], bDevice ? levelToDBString(a.fBVLevel[n]) : "");
  guiSetGadgetText(gWQI.txtPan[n], bDevice ? panToSliderValueString(a.fPan[n]) : "");
  WQI_fcLogicalDev(n);
}

int rowOf(const int (&a)[kRows], int nValue) {
  for (int n = 0; n < kRows; n++)
    if (a[n] == nValue) return n;
  return -1;
}

// ---- Validation.

int checkFadeIn(int) { return WQI_txtFadeInTime_Validate(JIX_WQI_PANEL, 0); }
int checkFadeOut(int) { return WQI_txtFadeOutTime_Validate(JIX_WQI_PANEL, 0); }

// The validator of a field of the panel's own (the sub header's are the
// switchboard's), by the field's first gadget and its row.
int (*checkFor(int nFirst))(int) {
  const tyWQIGadgets& w = gWQI;
  if (nFirst == w.txtDBLevel[0]) return WQI_txtDBLevel_Validate;
  if (nFirst == w.txtInputDBLevel[0]) return WQI_txtInputDBLevel_Validate;
  if (nFirst == w.txtPan[0]) return WQI_txtPan_Validate;
  if (nFirst == w.txtFadeInTime) return checkFadeIn;
  if (nFirst == w.txtFadeOutTime) return checkFadeOut;
  return nullptr;
}

void validateGadgetStep(int g) {
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  int (*fn)(int) = checkFor(r.nGadgetNoForEvHdlr);
  if (!fn || !r.bValidationReqd || r.nArrayIndex < 0 || r.nArrayIndex >= kRows) return;
  if (fn(r.nArrayIndex)) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    wqi::logText(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

// ---- Routing.

bool processSliderEvent(int nSlider, int e) {
  const bool bActed = e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_MOUSE_UP || e == JIX_SLD_EVENT_SCROLL;
  if (const int n = rowOf(gWQI.sldInputLevel, nSlider); n >= 0) {
    if (bActed) WQI_sldInputLevel_Common(n);
    return true;
  }
  if (const int n = rowOf(gWQI.sldLevel, nSlider); n >= 0) {
    if (bActed) WQI_sldLevel_Common(n);
    return true;
  }
  if (const int n = rowOf(gWQI.sldPan, nSlider); n >= 0) {
    if (bActed) WQI_fcSldPan(n);
    return true;
  }
  return false;
}

void processTransport(int nButtonType) {
  switch (nButtonType) {
    case 16389: WQI_btnEditFadeOut_Click(); break;
    case 16387: WQI_btnEditPause_Click(); break;
    case 16386: WQI_btnEditPlay_Click(); break;
    case 16390: WQI_btnEditStop_Click(); break;
    default: break;
  }
}

// A combo's change is the operator's only while it holds the focus: the
// panel's own fillings report changes too.
void processCombo(int nFirst, int n, int g) {
  const tyWQIGadgets& w = gWQI;
  if (!operatorChoice(g)) return;
  wqi::logText(g);
  if (nFirst == w.cboInGrp) WQI_cboInGrp_Click();
  else if (nFirst == w.cboInputLogicalDev[0]) WQI_cboInputLogicalDev_Click(n);
  else if (nFirst == w.cboLogicalDev[0]) WQI_cboLogicalDev_Click(n);
}

void processGadget(int g, int nFirst, int n, int t) {
  const tyWQIGadgets& w = gWQI;
  const bool bClick = t == GUI_TYPE_LEFT_CLICK;
  if (nFirst == w.btnCenter[0]) {
    if (!bClick) return;
    wqi::logName(g);
    WQI_btnCenter_Click(n);
  } else if (nFirst == w.btnFadeInTime || nFirst == w.btnFadeOutTime) {
    if (!bClick) return;
    wqi::logName(g);
    WQI_WEM_Button_Click(g);
  } else if (nFirst == w.cboInGrp || nFirst == w.cboInputLogicalDev[0] || nFirst == w.cboLogicalDev[0]) {
    if (t == GUI_TYPE_CHANGE) processCombo(nFirst, n, g);
  } else if (nFirst == w.optOff[0] || nFirst == w.optOn[0]) {
    if (bClick) WQI_optOnOff_Click(n, nFirst == w.optOff[0] ? 1 : 0);
  } else if (checkFor(nFirst)) {
    if (t == GUI_TYPE_CHANGE && guiGetActiveGadget(WET) == g) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateGadgetStep(g);
  }
}

}  // namespace

// ---- What the panel's files share.

namespace wqi {
bool editing() {
  return bQICreated && nEditAudPtr > 0 && nEditAudPtr < static_cast<int>(aAud.size()) && aAud[nEditAudPtr].bAudTypeI;
}
bool active(int nAudState) { return nAudState >= 7 && nAudState <= 18; }
bool running(int nAudState) { return nAudState >= 3 && nAudState <= 19; }
bool channelsOpen() { return editing() && aAud[nEditAudPtr].nFileState == 1; }
bool live() {
  if (!channelsOpen()) return false;
  const tyAud& a = aAud[nEditAudPtr];
  // A paused preview's crosspoints are muted, not closed: they take what is
  // set meanwhile, and the resume, which only unmutes them, is heard so.
  return a.nAudState == JIX_CUE_STATE_PLAYING || a.nAudState == JIX_CUE_STATE_PAUSED ||
         ((a.nAudState == JIX_CUE_STATE_READY || a.nAudState == JIX_CUE_STATE_COMPLETED) && a.nFadeInTime == 0);
}
bool inactive() { return channelsOpen() && !active(aAud[nEditAudPtr].nAudState); }
void logName(int g) { logKeyEvent("WQI_EventHandler", getGadgetName(g)); }
void logText(int g) { logKeyEvent("WQI_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }
void focusDummy() { guiSetActiveGadget(gWQI.txtDummy); }
void setSliderWithBase(int nSlider, int nValue) {
  Sld_SetValue(nSlider, nValue, 1);
  Sld_Let_BaseVal(nSlider, nValue);
}
}  // namespace wqi

void WQI_Form_Load() {
  createfmEditQI();
  editorPanelForNo(JIX_WQI_PANEL)->nContainer = gWQI.scaLiveInput;
  WQI_populateForm();
  WQI_drawForm();
}

void WQI_populateForm() {
  WQI_populateCboInGrps();
  WQI_populateCboInputLogicalDevs();
  WQI_populateCboLogicalDevs();
  if (gbInDisplaySub || !wqi::editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  for (int n = 0; n < kRows; n++) {
    guiSetGadgetState(gWQI.cboInputLogicalDev[n], indexForComboBoxText(gWQI.cboInputLogicalDev[n], a.sInputLogicalDev[n], -1));
    wqi::setSliderWithBase(gWQI.sldInputLevel[n], levelToSliderValue(a.fInputBVLevel[n], 1.0f));
    WQI_fcInputLogicalDev(n);
  }
  for (int n = 0; n < kRows; n++) {
    guiSetGadgetState(gWQI.cboLogicalDev[n], indexForComboBoxText(gWQI.cboLogicalDev[n], a.sLogicalDev[n], -1));
    wqi::setSliderWithBase(gWQI.sldLevel[n], levelToSliderValue(a.fBVLevel[n], 1.0f));
    wqi::setSliderWithBase(gWQI.sldPan[n], panToSliderValue(a.fPan[n]));
    WQI_fcLogicalDev(n);
    WQI_fcSldPan(n);
  }
}

void WQI_drawForm() {
  SUB_populateCboRelStartMode(gWQI.cboRelStartMode, "I");
  colorEditorComponent(JIX_WQI_PANEL);
}

void displaySubI(int pSubPtr) {
  assertThreadProc(JIX_THREAD_MAIN, "displaySubI");
  if (!editorPanelForNo(JIX_WQI_PANEL)->bLoaded) createfmEditSubIfReqd("I");
  const bool bWas = gbInDisplaySub;
  gbInDisplaySub = true;
  gbRefillDevCboI = true;
  propogateProdDevs("I");
  nEditAudPtr = aSub[pSubPtr].nFirstAudIndex;
  if (!wqi::editing()) {
    gbInDisplaySub = bWas;
    return;
  }
  tyAud& a = aAud[nEditAudPtr];
  if (a.nFileState != 1) {
    setIgnoreDevInds(nEditAudPtr, true);
    openInputChannels(nEditAudPtr);
    setSyncPChanListForAud(nEditAudPtr);
  }
  for (int n = 0; n < kRows; n++) showInputRow(a, n);
  guiSetGadgetState(gWQI.cboInGrp, 0);
  guiSetGadgetText(gWQI.txtFadeInTime, timeToStringBWZT(a.nFadeInTime));
  guiSetGadgetText(gWQI.txtFadeOutTime, timeToStringBWZT(a.nFadeOutTime));
  for (int n = 0; n < kRows; n++) {
    showOutputRow(a, n);
    if (a.sLogicalDev[n].empty()) continue;
    if (a.nFileState == 1 && wqi::active(a.nAudState)) {
      setLevelsAny(nEditAudPtr, n, a.fBVLevel[n], a.fPan[n], -1, 0);
      // The server plays the row's level and pan now: later gains (an input
      // level typed, say) build on them, not on a level an earlier
      // change left. An ignored row was sent nothing.
      if (!a.bIgnoreDev[n]) {
        a.fCurrLevel[n] = a.fCurrTotalLevel[n] = a.fBVLevel[n];
        a.fCurrPan[n] = a.fPan[n];
      }
    }
    WQI_fcSldPan(n);
  }
  gbInDisplaySub = bWas;
  editSetDisplayButtonsI();
  gbEditDisplayRefreshReqd = true;
}

void WQI_EventHandler() {
  if (!bQICreated || nEditSubPtr <= 0 || !aSub[nEditSubPtr].bSubTypeI) return;
  if (gnCurrentEventSlider > 0 && processSliderEvent(gnCurrentEventSlider, gnCurrentSliderEvent)) return;
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  // The element itself: the event's gadget number is its array's first.
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g < 4096 || g > gnLastGadgetNo || g == gWQI.txtDummy) return;
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  if (r.nStdButtonType >= 16385 && r.nStdButtonType <= 16395) {
    if (t == GUI_TYPE_LEFT_CLICK) processTransport(r.nStdButtonType);
    return;
  }
  processGadget(g, r.nGadgetNoForEvHdlr, r.nArrayIndex, t);
}

bool WQI_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return true;
  if (!checkFor(gaGadgetProps[nGadgetNo - 4096].nGadgetNoForEvHdlr)) return headerFieldValid(gWQI, nGadgetNo);
  validateGadgetStep(nGadgetNo);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

bool WQI_formValidation() { return gnValidateGadgetNo <= 0 || WQI_valGadget(gnValidateGadgetNo); }

void WQI_adjustForSplitterSize() { adjustSimpleSubPanel(gWQI.scaLiveInput, gWQI.cntSubDetailI); }

void createCueOrSubTypeI() {
  if (nEditAudPtr <= 0 || nEditAudPtr >= static_cast<int>(aAud.size())) return;
  const tyAud& a = aAud[nEditAudPtr];
  if (a.nCueIndex > 0 && aCue[a.nCueIndex].nFirstSubIndex == a.nSubIndex) {
    WET_setCueNodeText(a.nCueIndex);
    loadGridRow(a.nCueIndex);
  } else {
    WET_setSubNodeText(a.nSubIndex);
  }
  setDerivedAudFields(nEditAudPtr);
}

void registerPanelI() {
  registerSubPanel<JIX_WQI_PANEL, displaySubI>(
      {WQI_Form_Load, WQI_valGadget, WQI_formValidation, WQI_adjustForSplitterSize, nullptr});
}
