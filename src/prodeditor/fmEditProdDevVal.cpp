// The check of the production's audio outputs before they are used: each
// named output must be bound in the edited device map to a physical device
// that is here and has outputs; and, when asked, no device change may wait
// to be applied. Each refusal shows one message.
#include <string>

#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kGrpAudio = 1;

bool refuse(const std::string& sName, const std::string& sText) {
  jixMessageRequester("JIX 11", sName + ": " + sText, MB_OK | MB_ICONERROR);
  return false;
}

std::string columnCaption(int nLabel, const char* sKey) {
  const std::string s = WEP_caption(nLabel);
  return s.empty() ? Lang("WEP", sKey) : s;
}

// The "cannot be activated" text, with the current driver's physical
// devices listed when there are any.
std::string notActiveText(const std::string& sPhysDev) {
  const std::string sGroup = Lang("DevGrp", "AudioOutput");
  std::string s = LangWithParams("DevMap", "DevNotActive", sGroup, sPhysDev);
  if (gnPhysDevSortedCount <= 0) return s;
  s += "\n\n" + LangWithParams("DevMap", "DevsAvailable", sGroup);
  for (int i = 0; i < gnPhysDevSortedCount && i < static_cast<int>(gaPhysDevSorted.size()); i++)
    if (gaPhysDevSorted[static_cast<size_t>(i)].nAudioDriver == gnCurrAudioDriver)
      s += "\n" + gaPhysDevSorted[static_cast<size_t>(i)].sDesc;
  return s;
}

}  // namespace

int valOneProdDevice(int nDevNo) {
  if (nDevNo < 0 || nDevNo >= JIX_MAX_AUDIO_LOGICAL_DEV) return 1;
  tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nDevNo)];
  const std::string sName = a.sLogicalDev;
  if (trimBlanks(sName).empty()) return 1;
  const std::string sPhysCaption = columnCaption(gWEPDev.lblAudPhysical, "lblPhysical");
  const int d = getDevMapDevPtrForDevChgsDevNo(kGrpAudio, nDevNo);
  if (d < 0 || d >= static_cast<int>(gaDevForDevChgs.size()))
    return refuse(sName, LangWithParams("Errors", "MustBeSelected", sPhysCaption));
  const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(d)];
  if (dev.bIgnoreDevThisRun) {
    a.nPhysDevPtr = -1;
    return 1;
  }
  // The card is found by its name among the cards listed now: once they
  // were listed afresh, the number kept may be past the list or another's.
  a.nPhysDevPtr = rebindDevChgsAudioOutputByName(getDevMapDevPtrForDevChgsLogicalDev(kGrpAudio, sName, -1));
  if (a.nPhysDevPtr < 0) {
    if (!trimBlanks(dev.sPhysicalDev).empty()) return refuse(sName, notActiveText(dev.sPhysicalDev));
    return refuse(sName, LangWithParams("Errors", "MustBeSelected", sPhysCaption));
  }
  if (trimBlanks(dev.sOutputs).empty() && !a.bNodevice) {
    if (!dev.sOutputs.empty()) return refuse(sName, LangWithParams("DevMap", "OutsNotAvailable", dev.sOutputs));
    return refuse(sName,
                  LangWithParams("Errors", "MustBeSelected", columnCaption(gWEPDev.lblOutputRange, "lblOutputRange")));
  }
  return 1;
}

int valProdDevices(int bCheckUnapplied, int bShowDevicesTab) {
  for (int d = 0; d < JIX_MAX_AUDIO_LOGICAL_DEV; d++)
    if (!trimBlanks(grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)].sLogicalDev).empty() &&
        !valOneProdDevice(d))
      return 0;
  if (bCheckUnapplied && (gbDevChgsPending || gbOutputGainChgsPending || gbInputGainChgsPending)) {
    if (bShowDevicesTab) {
      const int nItem = indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1);
      if (nItem >= 0) guiSetGadgetState(gWEP.pnlProd, nItem);
    }
    jixMessageRequester("JIX 11", Lang("WEP", "UnappliedDevChgs"), MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}
