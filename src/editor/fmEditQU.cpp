// The MIDI timecode panel: the sub-cue header, the start time typed in four
// parts and checked as one timecode, the frame rate, the pre-roll and the
// duration, each stored under undo; the frame rate and pre-roll stored last
// are what a new timecode sub-cue starts with.
#include "editor/fmEditQU.h"

#include <array>
#include <sstream>
#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/MTC.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQQ.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

bool shownU() {
  return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeU && editorPanelForNo(JIX_WQU_PANEL)->bLoaded;
}

std::array<std::string, 4> fieldsOf(const std::string& sTime) {
  std::array<std::string, 4> a;
  std::stringstream ss(sTime);
  for (auto& s : a) std::getline(ss, s, ':');
  return a;
}

void refreshRow() {
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

bool isStartPart(int g) {
  for (int p : gWQU.txtMTCStartPart)
    if (p == g) return true;
  return false;
}

int validateStep(int g) {
  if (isStartPart(g)) return WQU_txtMTCStartPart_Validate();
  if (g == gWQU.txtMTCPreRoll) return WQU_txtMTCPreRoll_Validate();
  if (g == gWQU.txtMTCDuration) return WQU_txtMTCDuration_Validate();
  return WQQ_headerValidate(gWQU, g);
}

bool valGadget(int g) {
  if (g < 4096 || g > gnLastGadgetNo || !gaGadgetProps[g - 4096].bValidationReqd) return true;
  if (!validateStep(g)) return false;
  gaGadgetProps[g - 4096].bValidationReqd = 0;
  // The four parts are checked as one: all of them are then valid.
  if (isStartPart(g))
    for (int p : gWQU.txtMTCStartPart) gaGadgetProps[p - 4096].bValidationReqd = 0;
  return true;
}

}  // namespace

void WQU_Form_Load() {
  createfmEditQU();
  SUB_populateCboRelStartMode(gWQU.cboRelStartMode, "U");
  const int g = gWQU.cboMTCFrameRate;
  guiClearGadgetItems(g);
  for (int n = 0; n <= 4; n++) jixAddGadgetItem(g, decodeMTCFrameRateL(n), n);
  colorEditorComponent(JIX_WQU_PANEL);
  editorPanelForNo(JIX_WQU_PANEL)->nContainer = gWQU.scaSubPanel;
}

void displaySubU(int pSubPtr) {
  if (!editorPanelForNo(JIX_WQU_PANEL)->bLoaded) createfmEditSubIfReqd("U");
  nEditSubPtr = pSubPtr;
  tySub& s = aSub[pSubPtr];
  WQQ_fillHeader(gWQU, pSubPtr);
  const std::array<std::string, 4> a = fieldsOf(decodeMTCTime(s.nMTCStartTime));
  for (int p = 0; p < 4; p++) guiSetGadgetText(gWQU.txtMTCStartPart[p], a[static_cast<size_t>(p)]);
  guiSetGadgetState(gWQU.cboMTCFrameRate, indexForComboBoxData(gWQU.cboMTCFrameRate, s.nMTCFrameRate, -1));
  guiSetGadgetText(gWQU.txtMTCPreRoll, s.nMTCPreRoll >= 0 ? timeToStringT(s.nMTCPreRoll) : "");
  guiSetGadgetText(gWQU.txtMTCDuration, s.nMTCDuration >= 0 ? timeToStringT(s.nMTCDuration) : "");
  s.nMTCOffset = 0;
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

int WQU_txtMTCStartPart_Validate() {
  if (!shownU()) return 1;
  tySub& s = aSub[nEditSubPtr];
  std::string sText;
  for (int p = 0; p < 4; p++) sText += (p ? ":" : "") + trimBlanks(guiGetGadgetText(gWQU.txtMTCStartPart[p]));
  const std::string sName = fieldCaption(gWQU.lblMTCStartTime);
  if (!validateMTCField(sText, sName)) return 0;
  const std::array<std::string, 4> a = fieldsOf(gsValidatedText);
  for (int p = 0; p < 4; p++)
    if (guiGetGadgetText(gWQU.txtMTCStartPart[p]) != a[static_cast<size_t>(p)])
      guiSetGadgetText(gWQU.txtMTCStartPart[p], a[static_cast<size_t>(p)]);
  const int nNew = encodeMTCTime(gsValidatedText);
  if (nNew == s.nMTCStartTime) return 1;
  const int h = preChangeSubL(s.nMTCStartTime, sName);
  s.nMTCStartTime = nNew;
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
  postChangeSubL(h, nNew);
  refreshRow();
  return 1;
}

void WQU_cboMTCFrameRate_Click() {
  if (!shownU() || gbInDisplaySub) return;
  tySub& s = aSub[nEditSubPtr];
  const int nNew = static_cast<int>(getCurrentItemData(gWQU.cboMTCFrameRate, 0));
  if (nNew == s.nMTCFrameRate) return;
  if (nNew == 0) {
    jixMessageRequester(Lang("Common", "ValErr"),
                        LangWithParams("Errors", "MustBeEntered", fieldCaption(gWQU.lblMTCFrameRate)), MB_ICONERROR);
    if (s.nMTCFrameRate > 0)
      guiSetGadgetState(gWQU.cboMTCFrameRate, indexForComboBoxData(gWQU.cboMTCFrameRate, s.nMTCFrameRate, -1));
    return;
  }
  const int h = preChangeSubL(s.nMTCFrameRate, fieldCaption(gWQU.lblMTCFrameRate));
  s.nMTCFrameRate = nNew;
  gnNewMTCFrameRate = nNew;
  postChangeSubL(h, nNew);
  refreshRow();
}

int WQU_txtMTCPreRoll_Validate() {
  if (!shownU()) return 1;
  tySub& s = aSub[nEditSubPtr];
  if (!WQQ_validateTimeInto(gWQU.txtMTCPreRoll, gWQU.lblMTCPreRoll, s.nMTCPreRoll, true)) return 0;
  gnNewMTCPreRoll = s.nMTCPreRoll;
  // The cue list's info names the pre-roll.
  refreshRow();
  return 1;
}

int WQU_txtMTCDuration_Validate() {
  if (!shownU()) return 1;
  tySub& s = aSub[nEditSubPtr];
  if (!WQQ_validateTimeInto(gWQU.txtMTCDuration, gWQU.lblMTCDuration, s.nMTCDuration, true)) return 0;
  s.nSubDuration = getSubLength(nEditSubPtr, false);
  // The cue list shows the length the duration gives.
  refreshRow();
  return 1;
}

void WQU_EventHandler() {
  if (!shownU() || gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g < 4096 || g > gnLastGadgetNo || g == gWQU.txtDummy) return;
  if (WQQ_headerEvent(gWQU, "WQU_EventHandler")) return;
  if (g == gWQU.cboMTCFrameRate) {
    if (t != GUI_TYPE_CHANGE) return;
    logKeyEvent("WQU_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
    WQU_cboMTCFrameRate_Click();
  } else if (isStartPart(g) || g == gWQU.txtMTCPreRoll || g == gWQU.txtMTCDuration) {
    // Only the operator's typing awaits validation, not the panel's filling.
    if (t == GUI_TYPE_CHANGE && guiGetActiveGadget(gnCurrentEventWindow) == g) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[g - 4096].bValidationReqd) {
      if (valGadget(g)) logKeyEvent("WQU_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
      else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = g;
    }
  }
}

void registerPanelU() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQU_PANEL);
  p.procs.formLoad = WQU_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubU(pSubPtr); };
  p.procs.valGadget = valGadget;
  p.procs.formValidation = [] { return gnValidateGadgetNo <= 0 || valGadget(gnValidateGadgetNo); };
  p.procs.adjustForSplitterSize = [] {
    if (editorPanelForNo(JIX_WQU_PANEL)->bLoaded) WQQ_adjustScrollArea(gWQU.scaMTCCue, gWQU.cntSubDetailU);
  };
}
