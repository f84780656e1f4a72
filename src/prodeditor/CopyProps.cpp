// The copy properties tool's logic. The source is read from a copy taken
// before anything changes; the groups are applied in list order, each
// checked against the target as the groups before it left it, and a group
// that does not fit the target is skipped and reported. The whole Copy is
// one undo step: the copy opens an undo item of the target that every
// setter's own change joins.
#include "prodeditor/fmCopyProps.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

tyWCPState grWCP;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kLockSiteCopy = 855;
const char* const kCodesF = "FAF,FSE,FFA,FLP,FAD,";
const char* const kCodesK = "KLD,KDM,KFI,";

// Where the window was last closed this run; never saved.
tyWindowPos gPosition;

// The codes of a code list, in order.
std::vector<std::string> codesOf(const std::string& sCodes) {
  std::vector<std::string> a = splitAt(sCodes, ',');
  if (!a.empty() && a.back().empty()) a.pop_back();
  return a;
}

const std::string& codesOfType(const std::string& sType) {
  static const std::string sNone;
  return sType == "F" ? grWCP.sPropCodesF : sType == "K" ? grWCP.sPropCodesK : sNone;
}
std::string* selectionOfType(const std::string& sType) {
  return sType == "F" ? &grWCP.sSelPropsF : sType == "K" ? &grWCP.sSelPropsK : nullptr;
}

bool ticked(int i) { return guiGetGadgetState(gWCP.chkProperty[i]) != 0; }
void tickAll(int bTicked) {
  for (int i = 0; i < grWCP.nPropCount; i++) guiSetGadgetState(gWCP.chkProperty[i], bTicked);
  WCP_setButtons();
}

// The codes of the ticked boxes, each followed by a comma, in list order.
std::string tickedCodes() {
  const std::vector<std::string> aCodes = codesOf(codesOfType(grWCP.sSourceSubType));
  std::string s;
  for (int i = 0; i < grWCP.nPropCount && i < static_cast<int>(aCodes.size()); i++)
    if (ticked(i)) s += aCodes[static_cast<size_t>(i)] + ",";
  return s;
}

// The sub-cue the window is filled for: the edited one, else the shown cue's first.
int targetSub() {
  if (validSub(nEditSubPtr)) return nEditSubPtr;
  if (validCue(nEditCuePtr)) return aCue[nEditCuePtr].nFirstSubIndex;
  return -1;
}

// Every other sub-cue of the target's type, in cue-list order; the default
// source is the nearest one before the target, else the first after it.
void fillSources(int nTarget) {
  const int g = gWCP.cboCFCue;
  guiClearGadgetItems(g);
  bool bPassed = false;
  for (int i = 1; i <= gnLastCue; i++)
    for (int j = aCue[i].nFirstSubIndex; validSub(j); j = aSub[j].nNextSubIndex) {
      if (j == nTarget) {
        bPassed = true;
        continue;
      }
      if (grWCP.sSourceSubType.empty() || aSub[j].sSubType != grWCP.sSourceSubType) continue;
      jixAddGadgetItem(g, buildLCCueForCBO(j), j);
      if (!bPassed || grWCP.nSourceSubPtr == -1) grWCP.nSourceSubPtr = j;
    }
  if (guiCountGadgetItems(g) > 0 && grWCP.nSourceSubPtr > 0) setComboBoxByData(g, grWCP.nSourceSubPtr, -1);
}

std::string labelText(int nLabel) { return trimBlanks(removeLineFeeds(guiGetGadgetText(nLabel))); }

void addReportLine(const std::string& sCode, bool bCopied, const std::string& sFrom, const std::string& sTo) {
  tyWCPState& w = grWCP;
  if (!w.sCopyReport.empty()) w.sCopyReport += "\r\n";
  const std::string sDesc = WCP_getPropDesc(sCode);
  if (bCopied) {
    w.nCopiedCount++;
    w.sCopyReport += "- " + LangWithParams("WCP", "Copied", sDesc);
  } else {
    w.nCannotCopyCount++;
    w.sCopyReport += "- " + LangWithParams("WCP", "CannotCopy", sDesc, sFrom, sTo);
  }
}

// ---- Audio file groups, checked against and written to the edited item.

// The latest time a point at t may take on the edited item, kept inside its file.
int latestInFile(int t) {
  const int L = aAud[nEditAudPtr].nFileDuration;
  const int m = getMaxTimeForPoint(nEditAudPtr, t);
  return m >= L ? L - 1 : m;
}

bool startAndEndFit(const tyAud& src) {
  const int S = src.nAbsStartAt, E = src.nAbsEndAt;
  const int M1 = latestInFile(S);
  if (M1 >= 0 && S > M1) return false;
  const int m2 = getMinTimeForPoint(nEditAudPtr, E), M2 = latestInFile(E);
  return !(m2 >= 0 && E < m2) && !(M2 >= 0 && E > M2);
}

bool fadesFit(const tyAud& src) {
  if (src.nFadeInTime >= 1 && src.nFadeInTime > getMaxFadeInTime(nEditAudPtr)) return false;
  return !(src.nFadeOutTime >= 1 && src.nFadeOutTime > getMaxFadeOutTime(nEditAudPtr));
}

bool loopFits(const tyAud& src) {
  const int L = aAud[nEditAudPtr].nFileDuration;
  return !(src.bContainsLoop && (src.nAbsLoopStart >= L || src.nAbsLoopEnd >= L));
}

void copyLoop(const tyAud& src) {
  WQF_setPropertyContainsLoop(src.bContainsLoop ? 1 : 0);
  if (!aAud[nEditAudPtr].bContainsLoop) return;
  WQF_setPropertyLoopStart(src.nLoopStart, 0, WCP);
  WQF_setPropertyLoopEnd(src.nLoopEnd, 0, WCP);
  WQF_setPropertyLoopXFadeTime(src.nLoopXFadeTime);
  WQF_setPropertyNumLoops(src.nNumLoops);
  WQF_setPropertyLoopLinked(src.bLoopLinked ? 1 : 0);
}

// An item under way keeps its devices, as the panel's device lists do while
// it plays: another device on a slot reopens the item and stops it. Levels
// and pans of the devices it has are taken at once.
bool devicesFit(const tyAud& src) {
  const tyAud& a = aAud[nEditAudPtr];
  const bool bUnderWay = a.nAudState > JIX_CUE_STATE_READY && a.nAudState < JIX_CUE_STATE_STANDBY;
  if (!bUnderWay) return true;
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++)
    if (src.sLogicalDev[d] != a.sLogicalDev[d]) return false;
  return true;
}

// Slot by slot: the target ends with the source's devices in the source's
// slots, with the source's levels and pans.
void copyDevices(const tyAud& src) {
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    if (src.sLogicalDev[d].empty() && aAud[nEditAudPtr].sLogicalDev[d].empty()) continue;
    WQF_setPropertyLogicalDev(d, src.sLogicalDev[d]);
    WQF_setPropertyDBLevel(d, src.sDBLevel[d]);
    WQF_setPropertyPan(d, src.fPan[d]);
  }
  WQF_setCurrentDevInfo(0, 1, 1, 0);
}

// One group onto the edited item; false when it does not fit and nothing was set.
bool copyGroupF(const std::string& sCode, const tyAud& src) {
  const tyWQFGadgets& q = gWQF;
  if (sCode == "FAF") {
    WQF_setPropertyFileName(src.sFileName, WCP);
  } else if (sCode == "FSE") {
    if (!startAndEndFit(src)) return false;
    WQF_setPropertyStartAt(src.nStartAt, labelText(q.lblStartAt), 0, WCP);
    WQF_setPropertyEndAt(src.nEndAt, labelText(q.lblEndAt), 0, WCP);
  } else if (sCode == "FFA") {
    if (!fadesFit(src)) return false;
    WQF_setPropertyFadeInTime(src.nFadeInTime, labelText(q.lblFadeInTime), WCP);
    WQF_setPropertyFadeOutTime(src.nFadeOutTime, labelText(q.lblFadeOutTime), WCP);
  } else if (sCode == "FLP") {
    if (!loopFits(src)) return false;
    copyLoop(src);
  } else if (sCode == "FAD") {
    if (!devicesFit(src)) return false;
    copyDevices(src);
  }
  return true;
}

// ---- Lighting groups, copied field by field into the edited sub-cue.

void copyGroupK(const std::string& sCode, const tySub& src, tySub& t) {
  if (sCode == "KLD") {
    t.sLTLogicalDev = src.sLTLogicalDev;
    t.nLTDevType = src.nLTDevType;
  } else if (sCode == "KDM") {
    t.aDMXSendItem = src.aDMXSendItem;
    t.nLTDMXItemCount = src.nLTDMXItemCount;
  } else if (sCode == "KFI") {
    t.nLTDefFadeAction = src.nLTDefFadeAction;
    t.nLTDefFadeUserTime = src.nLTDefFadeUserTime;
    t.nLTFadeOutOthersAction = src.nLTFadeOutOthersAction;
    t.nLTFadeOutOthersUserTime = src.nLTFadeOutOthersUserTime;
  }
}

}  // namespace

bool WCP_checkSubTypeSupported(const std::string& sSubType) { return sSubType == "F" || sSubType == "K"; }

void WCP_Form_Show(int bModal) {
  if (!guiIsWindow(WCP) && !createfmCopyProps()) return;
  if (gPosition.nLeft != -1) setFormPosition(WCP, gPosition, -1, false);
  WCP_populateForm();
  setWindowModal(WCP, bModal);
  setWindowVisible(WCP, 1);
  guiSetActiveWindow(WCP);
}

void WCP_populateForm() {
  tyWCPState& w = grWCP;
  w.sPropCodesF = kCodesF;
  w.sPropCodesK = kCodesK;
  w.nSourceSubPtr = -1;
  const int nTarget = targetSub();
  w.sSourceSubType.clear();
  if (validSub(nTarget)) {
    w.sSourceSubType = aSub[nTarget].sSubType;
    guiSetGadgetText(gWCP.txtThisCue, buildLCCueForCBO(nTarget));
    guiSetGadgetText(gWCP.txtCueType, Lang("CueType", w.sSourceSubType));
  }
  fillSources(nTarget);
  const std::string* pSel = selectionOfType(w.sSourceSubType);
  WCP_loadCheckBoxes(codesOfType(w.sSourceSubType), pSel ? *pSel : "");
  WCP_setButtons();
}

void WCP_loadCheckBoxes(const std::string& sCodes, const std::string& sSelected) {
  for (int b : gWCP.chkProperty) setVisible(b, 0);
  const std::vector<std::string> aCodes = codesOf(sCodes);
  grWCP.nPropCount = static_cast<int>(aCodes.size());
  const std::vector<std::string> aSelected = codesOf(sSelected);
  for (int i = 0; i < grWCP.nPropCount && i < JIX_WCP_PROP_BOXES; i++) {
    const std::string& sCode = aCodes[static_cast<size_t>(i)];
    const int b = gWCP.chkProperty[i];
    guiSetGadgetText(b, WCP_getPropDesc(sCode));
    setGadgetWidth(b, static_cast<int>(std::lround(100 * _ScaleDPI_X_)));
    setVisible(b, 1);
    bool bSelected = false;
    for (const std::string& s : aSelected) bSelected = bSelected || s == sCode;
    guiSetGadgetState(b, bSelected ? 1 : 0);
  }
}

std::string WCP_getPropDesc(const std::string& sCode) {
  if (sCode == "KLD") return Lang("WQK", "lblLogicalDev");
  if (sCode == "KDM") return Lang("WQK", "lblDMXItems");
  return Lang("WCP", sCode);
}

void WCP_setButtons() {
  const tyWCPState& w = grWCP;
  bool bTicked = false;
  for (int i = 0; i < w.nPropCount && i < JIX_WCP_PROP_BOXES; i++) bTicked = bTicked || ticked(i);
  const bool bEnabled = w.nSourceSubPtr != -1 && nEditSubPtr != -1 && w.nSourceSubPtr != nEditSubPtr && bTicked;
  setEnabled(gWCP.btnCopy, bEnabled ? 1 : 0);
}

void WCP_btnCopy_Click() {
  tyWCPState& w = grWCP;
  if (w.nSourceSubPtr == -1 || nEditSubPtr == -1 || w.nSourceSubPtr == nEditSubPtr) return;
  w.sCopyReport.clear();
  w.nCannotCopyCount = w.nCopiedCount = 0;
  const std::string sSelected = tickedCodes();
  if (std::string* p = selectionOfType(w.sSourceSubType)) *p = sSelected;
  if (!sSelected.empty()) {
    // The control thread's pass reads the levels, fades and lighting items
    // written here: they are changed under the cue list, as the editor's
    // own events change them. The report below waits for no one.
    CueListLock lock(kLockSiteCopy);
    const std::string& sType = aSub[nEditSubPtr].sSubType;
    if (sType == "F") WCP_copyPropsForF();
    else if (sType == "K") WCP_copyPropsForK();
    displaySub(nEditSubPtr, 0, 0);
  }
  if (w.nCannotCopyCount > 0) jixMessageRequester(w.sCopyTitle, w.sCopyReport, MB_ICONWARNING);
}

void WCP_copyPropsForF() {
  tyWCPState& w = grWCP;
  if (!validSub(w.nSourceSubPtr) || !validAud(nEditAudPtr)) return;
  const int k = aSub[w.nSourceSubPtr].nFirstAudIndex;
  if (!validAud(k)) return;
  const tyAud src = aAud[k];
  const std::string sFrom = getAudLabelProc(k, "WCP_copyPropsForF");
  const std::string sTo = getAudLabelProc(nEditAudPtr, "WCP_copyPropsForF");
  w.sCopyTitle = LangWithParams("WCP", "CopyTitle", sFrom, sTo);
  const int nHandle = preChangeAudL(0, w.sCopyTitle, nEditAudPtr);
  for (const std::string& sCode : codesOf(tickedCodes())) addReportLine(sCode, copyGroupF(sCode, src), sFrom, sTo);
  postChangeAudL2(nHandle, w.nCopiedCount, nEditAudPtr, -1, w.sCopyTitle);
}

void WCP_copyPropsForK() {
  tyWCPState& w = grWCP;
  if (!validSub(w.nSourceSubPtr) || !validSub(nEditSubPtr)) return;
  const tySub src = aSub[w.nSourceSubPtr];
  const std::string sFrom = getSubLabel(w.nSourceSubPtr), sTo = getSubLabel(nEditSubPtr);
  w.sCopyTitle = LangWithParams("WCP", "CopyTitle", sFrom, sTo);
  const int nCopy = preChangeSubL(0, w.sCopyTitle, nEditSubPtr);
  for (const std::string& sCode : codesOf(tickedCodes())) {
    const int nHandle = preChangeSubL(1, WCP_getPropDesc(sCode), nEditSubPtr, JIX_UNDO_ACTION_CHANGE);
    copyGroupK(sCode, src, aSub[nEditSubPtr]);
    // What follows from the fields copied, as after a load: a cue given a
    // DMX-out device where it had none sends its items, its length and
    // its row follow its fades and items.
    setDerivedSubFields(nEditSubPtr, true);
    postChangeSubL(nHandle, 0, nEditSubPtr);
    addReportLine(sCode, true, sFrom, sTo);
  }
  // A device copied is the one the cue sends to from now on.
  setDMXControlPtrForSub(nEditSubPtr);
  postChangeSubL(nCopy, w.nCopiedCount, nEditSubPtr, -1, w.sCopyTitle);
}

void WCP_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WCP) return;
  const tyWCPGadgets& g = gWCP;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WCP_Form_Unload();
    return;
  }
  if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuReturn && getEnabled(g.btnCopy)) {
      WCP_btnCopy_Click();
      WCP_Form_Unload();
    } else if (ev.menu == kMenuEscape && getEnabled(g.btnCancel)) {
      WCP_Form_Unload();
    }
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int n = ev.gadget, t = ev.type;
  if (n == g.cboCFCue) {
    if (t != GUI_TYPE_CHANGE) return;
    const int nItem = guiGetGadgetState(n);
    grWCP.nSourceSubPtr = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(n, nItem)) : -1;
    logKeyEvent("WCP", "cboCFCue = " + guiGetGadgetText(n));
    WCP_setButtons();
    return;
  }
  if (t != GUI_TYPE_LEFT_CLICK) return;
  if (n == g.btnCancel) {
    WCP_Form_Unload();
  } else if (n == g.btnCopy) {
    WCP_btnCopy_Click();
    // Nothing copied and something refused: the choice can be changed.
    if (!(grWCP.nCannotCopyCount > 0 && grWCP.nCopiedCount == 0)) WCP_Form_Unload();
  } else if (n == g.btnSelectAll || n == g.btnClearAll) {
    tickAll(n == g.btnSelectAll ? 1 : 0);
  } else if (n == g.btnHelp) {
    displayHelpTopic("copy_props.htm");
  } else {
    for (int b : g.chkProperty)
      if (n == b) WCP_setButtons();
  }
}

void WCP_Form_Unload() {
  if (!guiIsWindow(WCP)) return;
  getFormPosition(WCP, gPosition, false);
  unsetWindowModal(WCP);
  jixCloseWindow(WCP);
  gWCP = tyWCPGadgets();
}
