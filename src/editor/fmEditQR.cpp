// The run program panel: the sub-cue header, the program or file to run, its
// parameters and start folder (shown in their stored form, the production's
// folder as its placeholder) and the hide option, each stored under undo.
// The program is started later without a shell, its parameters split into
// arguments at blanks with double quotes grouping them.
#include "editor/fmEditQR.h"

#include <string>

#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQQ.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

bool shownR() {
  return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeR && editorPanelForNo(JIX_WQR_PANEL)->bLoaded;
}

void refreshRow() {
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

// A text field's value: trimmed, its placeholders expanded. A path's
// backslashes become this system's "/"; the parameters keep theirs.
int storeField(int nTxt, int nLbl, JixText tySub::*pField, bool bPath, bool bDescr, bool bRefresh) {
  tySub& s = aSub[nEditSubPtr];
  const std::string sNew = decodeFileName(trimBlanks(guiGetGadgetText(nTxt)), true, bPath, false);
  if (sNew != s.*pField) {
    const int h = preChangeSubS(s.*pField, fieldCaption(nLbl));
    s.*pField = sNew;
    if (bDescr) {
      setDefaultSubDescr(nEditSubPtr, true);
      setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
    }
    postChangeSubS(h, sNew);
    if (bRefresh) refreshRow();
  }
  const std::string sShown = bPath ? encodeFileName(sNew) : encodeProgramParams(sNew);
  if (guiGetGadgetText(nTxt) != sShown) guiSetGadgetText(nTxt, sShown);
  return 1;
}

bool isField(int g) { return g == gWQR.txtFileName || g == gWQR.txtParams || g == gWQR.txtStartFolder; }

int validateStep(int g) {
  if (g == gWQR.txtFileName) return WQR_txtFileName_Validate();
  if (g == gWQR.txtParams) return WQR_txtParams_Validate();
  if (g == gWQR.txtStartFolder) return WQR_txtStartFolder_Validate();
  return WQQ_headerValidate(gWQR, g);
}

bool valGadget(int g) { return validatePendingGadget(g, validateStep); }

}  // namespace

void WQR_Form_Load() {
  createfmEditQR();
  SUB_populateCboRelStartMode(gWQR.cboRelStartMode, "R");
  colorEditorComponent(JIX_WQR_PANEL);
  editorPanelForNo(JIX_WQR_PANEL)->nContainer = gWQR.scaSubPanel;
}

void displaySubR(int pSubPtr) {
  if (!editorPanelForNo(JIX_WQR_PANEL)->bLoaded) createfmEditSubIfReqd("R");
  nEditSubPtr = pSubPtr;
  const tySub& s = aSub[pSubPtr];
  WQQ_fillHeader(gWQR, pSubPtr);
  guiSetGadgetText(gWQR.txtFileName, encodeFileName(s.sRPFileName));
  guiSetGadgetText(gWQR.txtParams, encodeProgramParams(s.sRPParams));
  guiSetGadgetText(gWQR.txtStartFolder, encodeFileName(s.sRPStartFolder));
  setOwnState(gWQR.chkHideJIX, s.bRPHide ? 1 : 0);
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

int WQR_txtFileName_Validate() {
  if (!shownR()) return 1;
  return storeField(gWQR.txtFileName, gWQR.lblFileName, &tySub::sRPFileName, true, true, true);
}
int WQR_txtParams_Validate() {
  if (!shownR()) return 1;
  return storeField(gWQR.txtParams, gWQR.lblParams, &tySub::sRPParams, false, false, true);
}
int WQR_txtStartFolder_Validate() {
  if (!shownR()) return 1;
  return storeField(gWQR.txtStartFolder, gWQR.lblStartFolder, &tySub::sRPStartFolder, true, false, false);
}

void WQR_cmdBrowse_Click(int nIndex) {
  if (!shownR()) return;
  if (nIndex == 0) {
    const std::string sFile = guiOpenFileRequester(fieldCaption(gWQR.lblFileName), "",
                                                   Lang("Requesters", "AllFiles") + " (*.*)|*.*", 0, false);
    if (sFile.empty()) return;
    guiSetGadgetText(gWQR.txtFileName, encodeFileName(sFile));
    jixGadgetToolTip(gWQR.txtFileName, encodeFileName(sFile));
    WQR_txtFileName_Validate();
  } else {
    // Without an initial folder the requester starts at the file system's
    // root, this system's only one (there are no drive letters).
    const std::string sStart = grGeneralOptions.sInitDir.empty() ? "/" : grGeneralOptions.sInitDir;
    const std::string sFolder = guiPathRequester(fieldCaption(gWQR.lblStartFolder), sStart);
    if (sFolder.empty()) return;
    guiSetGadgetText(gWQR.txtStartFolder, encodeFileName(sFolder));
    jixGadgetToolTip(gWQR.txtStartFolder, encodeFileName(sFolder));
    WQR_txtStartFolder_Validate();
  }
}

void WQR_chkHideJIX_Click() {
  if (!shownR()) return;
  tySub& s = aSub[nEditSubPtr];
  const bool bNew = getOwnState(gWQR.chkHideJIX) != 0;
  if (bNew == s.bRPHide) return;
  const int h = preChangeSubL(s.bRPHide ? 1 : 0, getOwnText(gWQR.chkHideJIX));
  s.bRPHide = bNew;
  postChangeSubL(h, bNew ? 1 : 0);
  refreshRow();
}

void WQR_EventHandler() {
  if (!shownR() || gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g < 4096 || g > gnLastGadgetNo || g == gWQR.txtDummy) return;
  if (WQQ_headerEvent(gWQR, "WQR_EventHandler")) return;
  if (t == GUI_TYPE_LEFT_CLICK && (g == gWQR.cmdBrowse[0] || g == gWQR.cmdBrowse[1] || g == gWQR.chkHideJIX)) {
    logKeyEvent("WQR_EventHandler", getGadgetName(g));
    if (g == gWQR.chkHideJIX) WQR_chkHideJIX_Click();
    else WQR_cmdBrowse_Click(g == gWQR.cmdBrowse[0] ? 0 : 1);
  } else if (isField(g)) {
    // Only the operator's typing awaits validation, not the panel's filling.
    if (t == GUI_TYPE_CHANGE && guiGetActiveGadget(gnCurrentEventWindow) == g) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[g - 4096].bValidationReqd && valGadget(g))
      logKeyEvent("WQR_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
  }
}

void registerPanelR() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQR_PANEL);
  p.procs.formLoad = WQR_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubR(pSubPtr); };
  p.procs.valGadget = valGadget;
  p.procs.formValidation = [] { return gnValidateGadgetNo <= 0 || valGadget(gnValidateGadgetNo); };
  p.procs.adjustForSplitterSize = [] {
    if (editorPanelForNo(JIX_WQR_PANEL)->bLoaded) WQQ_adjustScrollArea(gWQR.scaRunProg, gWQR.cntSubDetailR);
  };
}
