// The playlist panel's spine: built on first use, its rows made from the
// shown sub-cue's items in item order with one empty row, the current row
// highlighted, and the operator's clicks and drops routed to their handlers.
#include "editor/fmEditQP.h"

#include <string>

#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/Pending.h"
#include "editor/fmEditSub.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

tyWQPState rWQP;

namespace {

bool shownP() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeP && bQPCreated; }

void freeRows() {
  jixOpenGadgetList(gWQP.scaFiles);
  for (const tyWQPFile& r : gaWQPFile) condFreeGadget(r.cntFile);
  jixCloseGadgetList();
  gaWQPFile.clear();
  gnWQPFileCurrent = -1;
  gnWQPHighlightGadget = 0;
}

}  // namespace

void WQP_Form_Load() {
  createfmEditQP();
  guiEnableGadgetDrop(gWQP.scaFiles, WQP_DropCallback);
  guiClearGadgetItems(gWQP.cboPLTestMode);
  for (int m = 0; m < 4; m++)
    jixAddGadgetItem(gWQP.cboPLTestMode, Lang("WQP", ("PLTestMode" + std::to_string(m)).c_str()), m);
  colorEditorComponent(JIX_WQP_PANEL);
  editorPanelForNo(JIX_WQP_PANEL)->nContainer = gWQP.scaSubPanel;
}

void displaySubP(int pSubPtr) {
  assertThreadProc(JIX_THREAD_MAIN, "displaySubP");
  createfmEditSubIfReqd("P");
  nEditSubPtr = pSubPtr;
  const tySub& s = aSub[pSubPtr];
  getSubTypeFileLabel(gWQP.lblSubCueType, pSubPtr);
  if (guiGetGadgetText(gWQP.txtSubDescr) != s.sSubDescr) guiSetGadgetText(gWQP.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(gWQP.txtSubDescr);
  rWQP.bShowFileFolders = grEditorOptions.bShowFileFoldersInEditor;
  setOwnState(gWQP.chkShowFileFolders, rWQP.bShowFileFolders ? 1 : 0);
  setOwnState(gWQP.chkPLRepeat, s.bVideoRepeat ? 1 : 0);
  setOwnState(gWQP.chkPLRandom, s.bPLRandom ? 1 : 0);
  if (gnPLTestMode >= 0 && gnPLTestMode < guiCountGadgetItems(gWQP.cboPLTestMode))
    guiSetGadgetState(gWQP.cboPLTestMode, gnPLTestMode);
  WQP_clearDropInfo();
  freeRows();
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    createWQPFile();
    gaWQPFile[gnWQPFileCurrent].nAudPtr = k;
    gaWQPFile[gnWQPFileCurrent].nFileNameLen = static_cast<int>(aAud[k].sStoredFileName.size());
  }
  createWQPFile();
  WQP_displayPlayList(false);
  WQP_doPLTotals();
  const int nFirst = s.nFirstPlayIndex >= 0 ? s.nFirstPlayIndex : s.nFirstAudIndex;
  WQP_setCurrentRow(nFirst >= 0 ? WQP_getRowForAud(nFirst) : static_cast<int>(gaWQPFile.size()) - 1);
}

void WQP_clearDropInfo() {
  rWQP.nDropRow = -1;
  rWQP.nDropY = 0;
  if (bQPCreated) setVisible(gWQP.lnDropMarker, 0);
}

void WQP_EventHandler() {
  if (!shownP()) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g < 4096 || g > gnLastGadgetNo) return;
  if (gnCurrentEventKind == GUI_EVENT_GADGET_DROP) {
    if (g == gWQP.scaFiles) WQP_processDroppedFiles();
    return;
  }
  const tyGadgetProps& r = gaGadgetProps[g - 4096];
  // The panel's own showing of the mode is no choice: only a new index is.
  if (g == gWQP.cboPLTestMode && t == GUI_TYPE_CHANGE) {
    if (guiGetGadgetState(g) != gnPLTestMode) WQP_fcPLTestMode();
    return;
  }
  if (t == GUI_TYPE_LEFT_CLICK) {
    for (int b = 0; b < 4; b++)
      if (g == gWQP.imgButtonTBS[b]) {
        WQP_imgButtonTBS_Click(r.nStdButtonType);
        return;
      }
    if (g == gWQP.chkShowFileFolders) {
      WQP_chkShowFileFolders();
      return;
    }
  }
  // A text field of a row taking the focus makes its row current.
  if (t == GUI_TYPE_FOCUS && r.nGadgetNoForEvHdlr >= 3501 && r.nGadgetNoForEvHdlr <= 3507) {
    for (size_t i = 0; i < gaWQPFile.size(); i++) {
      const tyWQPFile& w = gaWQPFile[i];
      for (int f : {w.txtTrkNo, w.txtFileNameP, w.txtLength, w.txtStartAt, w.txtEndAt, w.txtPlayLength})
        if (f == g) WQP_setCurrentRow(static_cast<int>(i));
    }
  }
}

void registerPanelP() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQP_PANEL);
  p.procs.formLoad = WQP_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubP(pSubPtr); };
}
