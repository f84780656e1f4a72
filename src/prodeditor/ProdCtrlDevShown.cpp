// What the control-device panes share: the check of the device whose pane
// is shown before another becomes current or a test starts, the HTTP
// device's common request start, the MIDI Out device used for timecode
// cues, and the general page's "MIDI/DMX Cue" option that a cue-control
// device needing cue numbers forces on.
#include <string>

#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevGroups.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace ctrldev;

int WEP_valDisplayedDev() {
  const auto& s = grWEPCtrl;
  if (gnCurrDevTab == JIX_DEVTAB_CTRL_SEND) {
    switch (s.nCurrCtrlDevType) {
      case 5: return WEP_valMidiDev(0, s.nCurrCtrlDevNo, s.nCurrCtrlDevMapDevPtr);
      case 6: return WEP_validateRS232Tab();
      case 7: return WEP_valNetworkDev(0, s.nCurrCtrlDevNo, s.nCurrCtrlDevMapDevPtr);
      default: return 1;
    }
  }
  if (gnCurrDevTab == JIX_DEVTAB_CUE_CTRL) {
    switch (s.nCurrCueDevType) {
      case 9: return WEP_valMidiDev(1, s.nCurrCueDevNo, s.nCurrCueDevMapDevPtr);
      case 10: return WEP_validateRS232Tab();
      case 11: return WEP_valNetworkDev(1, s.nCurrCueDevNo, s.nCurrCueDevMapDevPtr);
      case 12: return WEP_valDMXDev(1, s.nCurrCueDevNo, s.nCurrCueDevMapDevPtr) && WEP_validateDMXTab();
      default: return 1;
    }
  }
  return 1;
}

void WEP_displayHTTPDetails() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  if (n < 0) return;
  guiSetGadgetText(gWEPDev.txtHTTPStart, grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(n)].sHTTPStart);
}

void WEP_txtHTTPStart_Change() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  if (n < 0) return;
  grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(n)].sHTTPStart = trimBlanks(guiGetGadgetText(gWEPDev.txtHTTPStart));
  WEP_displayCtrlPhysInfo(n);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

int WEP_txtHTTPStart_Validate() { return 1; }

void WEP_fcForMTC() {}

void WEP_chkForMTC_Click() {
  const int n = grWEPCtrl.nCurrCtrlDevNo;
  if (n < 0) return;
  auto& a = grProdForDevChgs.aCtrlSendLogicalDevs;
  const bool bOn = getOwnState(gWEPDev.chkForMTC) != 0;
  a[static_cast<size_t>(n)].bForMTC = bOn;
  if (bOn)
    for (size_t o = 0; o < a.size(); o++)
      if (static_cast<int>(o) != n) a[o].bForMTC = false;
  gbProdPropsChanged = true;
  gbMTCCheckReqd = true;
  WEP_fcForMTC();
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

// A MIDI In or DMX In cue-control device in the live control map, or a cue
// with a MIDI/DMX cue number, needs the field: the option is then on and
// cannot be cleared.
void WEP_setChkEnableMidiCue() {
  const int g = gWEP.chkEnableMidiCue;
  if (!guiIsGadget(g)) return;
  guiHideGadget(g, false);
  if (grProd.bAnyMidiCue) {
    grProd.bEnableMidiCue = true;
    setEnabled(g, 0);
  } else {
    setEnabled(g, 1);
    const int m = grProd.nDevMapCPtr;
    if (m >= 0 && m < static_cast<int>(gaDevMap.size()))
      for (int p = gaDevMap[static_cast<size_t>(m)].nFirstDevIndex; p >= 0 && p < static_cast<int>(gaDev.size());
           p = gaDev[static_cast<size_t>(p)].nNextDevIndex) {
        const tyDev& e = gaDev[static_cast<size_t>(p)];
        if (e.nDevGrp == kCueCtrl && (e.nDevType == 9 || e.nDevType == 12)) {
          grProd.bEnableMidiCue = true;
          setEnabled(g, 0);
          break;
        }
      }
  }
  setOwnState(g, grProd.bEnableMidiCue ? 1 : 0);
}
