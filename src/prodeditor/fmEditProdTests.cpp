// The test tone of the current audio output row: short (about a second, by
// the editor window's timer 3) or continuous until cancelled, played on the
// output's channels through the audio layer in force.
#include <algorithm>
#include <string>

#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kGrpAudio = 1;
constexpr int kShortToneTimer = JIX_WET_TIMER_TEST_TONE, kShortToneMs = 1000;
constexpr int kDrvDirectSound = 1, kDrvAsio = 3, kDrvServer = 4;

int editedDriver() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver
                                                                     : 0;
}

// The "ASIO" outputs (the JACK layer here) play from the live map's mixer
// streams: with changes waiting the live device is not the edited one.
int playOnMixerStream(int nRow, int nDev) {
  if (getEnabled(gWEPDev.cmdApplyDevChgs)) {
    jixMessageRequester(Lang("Common", "ValErr"), Lang("Errors", "TestToneASIO"), MB_OK | MB_ICONERROR);
    return 0;
  }
  if (nDev >= static_cast<int>(gaDev.size())) return 0;
  if (gaDev[static_cast<size_t>(nDev)].nMixerStreamPtr < 0) {
    mapAudLogicalDevsToPhysicalDevs(gnCurrAudioDriver);
    setCueBassDevsAndMidiPortNos();
  }
  const int nMixer = gaDev[static_cast<size_t>(nDev)].nMixerStreamPtr;
  if (nMixer < 0) return 0;
  startAsioDevices();
  startVUDisplayIfReqd(true);
  return playStreamProcTestToneToMixerStream(nMixer, nRow, grProd.fTestToneLevel);
}

}  // namespace

void WEP_resetTestToneButtons() {
  const int bAvailable = gnCurrAudDevNo >= 0 && getDevMapDevPtrForDevChgsDevNo(kGrpAudio, gnCurrAudDevNo) >= 0 ? 1 : 0;
  setEnabled(gWEPDev.cmdTestToneShort, bAvailable);
  setVisible(gWEPDev.cmdTestToneCancel, 0);
  setVisible(gWEPDev.cmdTestToneContinuous, 1);
  setEnabled(gWEPDev.cmdTestToneContinuous, bAvailable);
}

void WEP_doTestToneConfirm(int bContinuous, const std::string& sDevice) {
  guiSetGadgetText(gWEPDev.lblTestToneConfirm, LangWithParams("WEP", "lblTestToneConfirm", sDevice));
  if (bContinuous) {
    setVisible(gWEPDev.cmdTestToneContinuous, 0);
    setVisible(gWEPDev.cmdTestToneCancel, 1);
    setEnabled(gWEPDev.cmdTestToneShort, 0);
  } else {
    setVisible(gWEPDev.cmdTestToneCancel, 0);
    setVisible(gWEPDev.cmdTestToneContinuous, 1);
    guiAddWindowTimer(WET, kShortToneTimer, kShortToneMs);
  }
}

void WEP_cancelTestTone() {
  guiRemoveWindowTimer(WET, kShortToneTimer);
  if (guiIsGadget(gWEPDev.lblTestToneConfirm)) guiSetGadgetText(gWEPDev.lblTestToneConfirm, "");
  stopTestTone();
  WEP_resetTestToneButtons();
}

void WEP_cmdTestToneCommon_Click(int bContinuous) {
  if (grTestTone.bPlaying) WEP_cancelTestTone();
  const int nRow = gnCurrAudDevNo;
  if (nRow < 0 || grProdForDevChgs.nDevMapPtr < 0) return;
  const int nDev = getDevMapDevPtrForDevChgsDevNo(kGrpAudio, nRow);
  if (nDev < 0 || nDev >= static_cast<int>(gaDevForDevChgs.size())) return;
  const tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nRow)];
  int nPlayed = 0;
  switch (editedDriver()) {
    case kDrvDirectSound:
      if (valOneProdDevice(nRow) && !gaDevForDevChgs[static_cast<size_t>(nDev)].sPhysicalDev.empty())
        nPlayed = playStreamProcTestTone(nRow, a.fDfltBVLevel);
      break;
    case kDrvAsio:
      if (valOneProdDevice(nRow)) nPlayed = playOnMixerStream(nRow, nDev);
      break;
    case kDrvServer:
      setEditLogicalDevsDerivedFields();
      if (valOneProdDevice(nRow)) {
        // An output ignored for this run has no interface to play on.
        if (a.nPhysDevPtr < 0 || a.nPhysDevPtr >= gnPhysicalDevCount) {
          const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(nDev)];
          jixMessageRequester("JIX 11",
                              a.sLogicalDev + ": " +
                                  LangWithParams("DevMap", "DevNotActive", Lang("DevGrp", "AudioOutput"),
                                                 dev.sPhysicalDev),
                              MB_OK | MB_ICONERROR);
          break;
        }
        if (!gaPhysicalDevs[static_cast<size_t>(a.nPhysDevPtr)].bInitialized) initDevice(a.nPhysDevPtr, true);
        startVUDisplayIfReqd(true);
        nPlayed = playTestTone(nRow, grProd.fTestToneLevel);
      }
      break;
    default: break;  // the shared-mode driver of another system is never offered here
  }
  if (nPlayed) WEP_doTestToneConfirm(bContinuous, gaDevForDevChgs[static_cast<size_t>(nDev)].sLogicalDev);
}

// After Retry Activating Devices the control rows of the page shown take
// again what the check found. One lighting refill redoes every row; it is
// given the row the user had current, so that a retry does not move the
// pane to another device.
void WEP_refreshCurrentTabPhysInfo() {
  if (gnCurrDevGrp == 4) {
    WEP_displayLightingDev(std::max(grWEPCtrl.nCurrLightingDevNo, 0));
  } else if (gnCurrDevGrp == 5) {
    for (int k = 0; k < static_cast<int>(grProdForDevChgs.aCtrlSendLogicalDevs.size()); k++) WEP_displayCtrlPhysInfo(k);
  } else if (gnCurrDevGrp == 7) {
    for (int k = 0; k < static_cast<int>(grProdForDevChgs.aCueCtrlLogicalDevs.size()); k++) WEP_displayCuePhysInfo(k);
  }
}
