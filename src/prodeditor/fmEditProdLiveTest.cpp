// The test tone's level and the live input test of the Devices tab: the
// level is a production setting stored at once under undo (never a pending
// device change); the live test routes the current live input to a chosen
// output on the audio server.
#include <string>

#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

namespace {

constexpr int kGrpLive = 6;

const tyDevMap* editedMap() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? &gaDevMapForDevChgs[static_cast<size_t>(m)] : nullptr;
}

}  // namespace

void WEP_showTestToneLevel() {
  const int s = gWEPDev.sldTestToneLevel;
  const int nValue = levelToSliderValue(grProd.fTestToneLevel, 1.0f);
  if (s > 0 && Sld_GetValue(s) != nValue) Sld_SetValue(s, nValue, 1);
}

void WEP_fcSldTestToneLevel() {
  // The tone plays at the level of its text, as the production file gives
  // it at the next opening.
  const float fLevel = levelAsShown(sliderValueToLevel(Sld_GetValue(gWEPDev.sldTestToneLevel), 1.0f));
  // Above 0 dB with its plus, as the live inputs' gains read.
  const std::string sDB = levelToDBString(fLevel, false, true);
  if (sDB == grProd.sTestDBLevel) return;
  const int nItem = preChangeProdS(grProd.sTestDBLevel, WEP_caption(gWEPDev.lblTestToneLevel));
  grProd.sTestDBLevel = grProdForDevChgs.sTestDBLevel = sDB;
  grProd.fTestToneLevel = grProdForDevChgs.fTestToneLevel = fLevel;
  postChangeProdS(nItem, sDB);
  setTestToneLevel();
}

void WEP_populateOutputDevForLiveTest() {
  const int g = gWEPDev.cboOutputDevForLiveTest;
  if (!guiIsGadget(g)) return;
  // Showing the list falls back to its first output; only the user's choice is stored.
  const HeldChangeEvents held({g});
  guiClearGadgetItems(g);
  for (int d = 0; d < WEP_audioOutputRows(); d++) {
    const std::string& s = grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)].sLogicalDev;
    if (!trimBlanks(s).empty()) jixAddGadgetItem(g, s, d);
  }
  const int n = indexForComboBoxText(g, grProdForDevChgs.sOutputDevForLiveTest, -1, false);
  guiSetGadgetState(g, n >= 0 ? n : guiCountGadgetItems(g) > 0 ? 0 : -1);
}

void WEP_cboOutputDevForLiveTest_Click() {
  const int g = gWEPDev.cboOutputDevForLiveTest;
  const int n = guiGetGadgetState(g);
  const int d = n >= 0 ? static_cast<int>(guiGetGadgetItemData(g, n)) : -1;
  // Not a device change: Apply carries only the device tables, so the choice
  // is stored in the production as well, and is a reason to save it.
  const std::string sDev =
      d >= 0 && d < WEP_audioOutputRows() ? grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)].sLogicalDev : "";
  if (sDev == grProd.sOutputDevForLiveTest) return;
  grProd.sOutputDevForLiveTest = grProdForDevChgs.sOutputDevForLiveTest = sDev;
  noteChangeWithoutUndo();
  setFileSave(false);
}

void WEP_setLiveTestButtons() {
  const auto& g = gWEPDev;
  if (!guiIsGadget(g.cmdLiveTestStart)) return;  // the panel not built yet
  const bool bItems = guiIsGadget(g.cboOutputDevForLiveTest) && guiCountGadgetItems(g.cboOutputDevForLiveTest) > 0;
  setEnabled(g.cboOutputDevForLiveTest, bItems && !gbLiveTestRunning && gbLiveTestAvailable ? 1 : 0);
  setEnabled(g.cmdLiveTestStart, gbLiveTestAvailable ? 1 : 0);
}

void WEP_resetLiveTestButtons() {
  if (!guiIsGadget(gWEPDev.cmdLiveTestStart)) return;
  setVisible(gWEPDev.cmdLiveTestCancel, 0);
  setVisible(gWEPDev.cmdLiveTestStart, 1);
  WEP_setLiveTestButtons();
}

void WEP_cancelLiveTest() {
  stopLiveTest();
  WEP_resetLiveTestButtons();
}

// Only the audio server can route an input to an output: with another
// driver the test is refused with the reason.
void WEP_cmdLiveTestStart_Click() {
  if (gbLiveTestRunning) WEP_cancelLiveTest();
  const int r = gnCurrLiveDevNo;
  const tyDevMap* m = editedMap();
  if (r < 0 || r >= WEP_liveInputRows() || !m || getDevMapDevPtrForDevChgsDevNo(kGrpLive, r) < 0) return;
  if (m->nAudioDriver != JIX_DRV_SMS_ASIO) {
    jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("DevMap", "RequiresSMS", m->sDevMapName),
                        MB_OK | MB_ICONERROR);
    return;
  }
  setEditLogicalDevsDerivedFields();
  const int p = getDevMapDevPtrForDevChgsDevNo(kGrpLive, r);
  const int nPhys = gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr;
  if (nPhys < 0 || nPhys >= gnPhysicalDevCount) return;
  if (!gaPhysicalDevs[static_cast<size_t>(nPhys)].bInitialized) initDevice(nPhys, true);
  const int g = gWEPDev.cboOutputDevForLiveTest;
  const int n = guiGetGadgetState(g);
  if (n < 0) return;
  startVUDisplayIfReqd(true);
  if (!doLiveTest(r, static_cast<int>(guiGetGadgetItemData(g, n)))) return;
  setVisible(gWEPDev.cmdLiveTestStart, 0);
  setVisible(gWEPDev.cmdLiveTestCancel, 1);
  setEnabled(g, 0);
}
