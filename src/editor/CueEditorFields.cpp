// Small services the editor's panels share: combo lists, the one-line texts
// that name a cue or sub-cue in target combos, the description hint, the
// field-changed flag, device-combo refills, logical-device renames and the
// refresh of lighting sub-cues after the production's default fade time
// changed.
#include <set>
#include <string>

#include "common/MenuItems.h"
#include "control/DMX.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

void buildEditCBO(int nGadgetNo, const std::string& sKind) {
  const std::string sStd = Lang("FadeType", "std") + " (" + Lang("Common", "Recommended") + ")";
  if (sKind == "FadeIn" || sKind == "LevelChange" || sKind == "FadeOut") {
    guiClearGadgetItems(nGadgetNo);
    jixAddGadgetItem(nGadgetNo, sStd, 1);
    jixAddGadgetItem(nGadgetNo, Lang("FadeType", "lin"), 2);
    jixAddGadgetItem(nGadgetNo, Lang("FadeType", "log"), 3);
    if (sKind == "FadeOut") {
      jixAddGadgetItem(nGadgetNo, Lang("FadeType", "linSE"), 4);
      jixAddGadgetItem(nGadgetNo, Lang("FadeType", "logSE"), 5);
    }
  } else if (sKind == "HideCueOpt") {
    guiClearGadgetItems(nGadgetNo);
    jixAddGadgetItem(nGadgetNo, Lang("HideCueOpt", "NO"), 0);
    jixAddGadgetItem(nGadgetNo, Lang("HideCueOpt", "EC"), 2);
    jixAddGadgetItem(nGadgetNo, Lang("HideCueOpt", "CP"), 1);
  }
}

std::string buildCueForCBO(int pCuePtr) {
  if (pCuePtr < 0) return "";
  return aCue[pCuePtr].sCue + "  " + aCue[pCuePtr].sDescr;
}

std::string buildSubCueForCBO(int pSubPtr) {
  if (pSubPtr < 0) return "";
  const tySub& s = aSub[pSubPtr];
  return s.sCue + " <" + std::to_string(s.nSubNo) + ">  " + s.sSubDescr;
}

void setSubDescrToolTip(int nGadgetNo) {
  const std::string sHint = Lang("CED", "SubDescrTT");
  const std::string sText = guiGetGadgetText(nGadgetNo);
  jixGadgetToolTip(nGadgetNo, sText.empty() ? sHint : sText);
}

void fieldChange() {
  if (!gbInEditUpdateDisplay) gbFieldChanged = true;
}

// Renumber Cues needs cues, and labels that may be changed.
void fcEditLabelsFrozen() {
  jixEnableMenuItem(WET_mnuCuesMenu, WET_mnuRenumberCues, editorToolOffered(WET_mnuRenumberCues) ? 1 : 0);
}

void propogateProdDevs(const std::string& sType) {
  if (sType == "A" && gbRefillDevCboA) {
    WQA_populateCboVidAudLogicalDevs();
    gbRefillDevCboA = false;
  } else if (sType == "F" && gbRefillDevCboF) {
    WQF_populateCboLogicalDevs();
    gbRefillDevCboF = false;
  } else if (sType == "I" && gbRefillDevCboI) {
    // The input groups are the production's devices too: a group named
    // since the panel was built is offered.
    WQI_populateCboInGrps();
    WQI_populateCboInputLogicalDevs();
    WQI_populateCboLogicalDevs();
    gbRefillDevCboI = false;
  } else if (sType == "P" && gbRefillDevCboP) {
    WQP_populateCboPLLogicalDevs();
    gbRefillDevCboP = false;
  }
}

void markDevCombosForRefill() { gbRefillDevCboA = gbRefillDevCboF = gbRefillDevCboI = gbRefillDevCboP = true; }

int changeDevLogicalName(const std::string& sOldName, const std::string& sNewName) {
  if (sOldName.empty()) return 0;
  if (grProd.sPreviewDevice == sOldName) grProd.sPreviewDevice = sNewName;
  for (int j = 1; j <= gnLastSub; j++) {
    tySub& s = aSub[j];
    if (!s.bExists || s.sSubType != "P") continue;
    for (std::string& sDev : s.sPLLogicalDev)
      if (sDev == sOldName) sDev = sNewName;
  }
  for (int k = 1; k <= gnLastAud; k++) {
    tyAud& a = aAud[k];
    if (!a.bExists || !(a.bAudTypeA || a.bAudTypeF || a.bAudTypeI || a.bAudTypeP)) continue;
    for (std::string& sDev : a.sLogicalDev)
      if (sDev == sOldName) sDev = sNewName;
  }
  markDevCombosForRefill();
  return 0;
}

void propagateProdDefDMXFadeTime() {
  if (!gbProdDefDMXFadeTimeChanged) return;
  std::set<int> aChanged;
  for (int c = 1; c <= gnLastCue; c++) {
    if (!aCue[c].bSubTypeK) continue;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (aSub[j].sSubType == "K" && aSub[j].nLTDefFadeAction == 1) {
        buildDisplayInfoForSub(j);
        aChanged.insert(c);
      }
  }
  // Such a sub-cue runs for its longest fade, and ends by that length.
  refreshProdDefFadeLengths();
  bool bReassign = false;
  for (int c : aChanged) {
    loadGridRow(c);
    if (aCue[c].nCueState < JIX_CUE_STATE_COMPLETED) bReassign = true;
  }
  gbProdDefDMXFadeTimeChanged = false;
  if (bReassign) loadDispPanels();
}
