// Apply Device Changes makes the device working copies live in one undo
// group: the logical-device tables and the edited device maps, a renamed
// device followed into every sub-cue and item that named it (each under
// undo), and the cues that used a changed device closed. Undo Device
// Changes throws the copies away and takes them again from the live records.
#include <string>

#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/Pending.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kGrpAudio = 1, kGrpVidAud = 2;

std::string applyCaption() {
  const std::string s = guiIsGadget(gWEPDev.cmdApplyDevChgs) ? guiGetGadgetText(gWEPDev.cmdApplyDevChgs) : "";
  return s.empty() ? Lang("WEP", "cmdApplyDevChgs") : s;
}

template <class Table>
void copyTable(Table& rTo, const Table& rFrom) {
  rTo = rFrom;
}

void copyDeviceTables(tyProd& rTo, const tyProd& rFrom) {
  copyTable(rTo.aAudioLogicalDevs, rFrom.aAudioLogicalDevs);
  copyTable(rTo.aVidAudLogicalDevs, rFrom.aVidAudLogicalDevs);
  copyTable(rTo.aLiveInputLogicalDevs, rFrom.aLiveInputLogicalDevs);
  copyTable(rTo.aInGrps, rFrom.aInGrps);
  copyTable(rTo.aLightingLogicalDevs, rFrom.aLightingLogicalDevs);
  copyTable(rTo.aCtrlSendLogicalDevs, rFrom.aCtrlSendLogicalDevs);
  copyTable(rTo.aCueCtrlLogicalDevs, rFrom.aCueCtrlLogicalDevs);
}

// Every named output and video-audio device of the working copy must be
// bound in the edited map to a card that can be opened; the lines of those
// that cannot, empty when all can.
std::string devicesNotActive() {
  std::string sLines;
  auto check = [&](int nGrp, const std::string& sName, int& rPhysDevPtr, const char* sTypeKey) {
    if (trimBlanks(sName).empty()) return;
    const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1);
    bool bOK = p >= 0 && p < static_cast<int>(gaDevForDevChgs.size());
    if (bOK) {
      const tyDev& d = gaDevForDevChgs[static_cast<size_t>(p)];
      if (!d.bIgnoreDevThisRun) {
        bOK = !trimBlanks(d.sPhysicalDev).empty() && d.nPhysDevPtr >= 0;
        if (bOK) {
          rPhysDevPtr = d.nPhysDevPtr;
          if (nGrp == kGrpAudio && rPhysDevPtr < gnPhysicalDevCount) {
            if (!gaPhysicalDevs[static_cast<size_t>(rPhysDevPtr)].bInitialized) initDevice(rPhysDevPtr, true);
            bOK = gaPhysicalDevs[static_cast<size_t>(rPhysDevPtr)].bInitialized;
          }
        }
      }
    }
    if (!bOK) sLines += LangWithParams("DevMap", "DevNotActive", Lang("DevType", sTypeKey), sName) + "\n";
  };
  for (auto& a : grProdForDevChgs.aAudioLogicalDevs) check(kGrpAudio, a.sLogicalDev, a.nPhysDevPtr, "AudioOut");
  for (auto& v : grProdForDevChgs.aVidAudLogicalDevs) check(kGrpVidAud, v.sLogicalDev, v.nPhysDevPtr, "VideoAudio");
  while (!sLines.empty() && sLines.back() == '\n') sLines.pop_back();
  return sLines;
}

template <class Dev>
void markChanged(Dev& rCopy, const Dev& rLive) {
  const std::string a = trimBlanks(rCopy.sLogicalDev), b = trimBlanks(rLive.sLogicalDev);
  rCopy.bDevChanged = (!a.empty() || !b.empty()) && a != b;
}

// A device name field of a sub-cue or item: when it names a device of the
// group by its name at the last apply, it takes the device's new name.
// True when the device it names was changed.
template <class Devs, class Store>
bool followRename(const std::string& sName, const Devs& aDevs, Store store) {
  if (sName.empty()) return false;
  for (const auto& d : aDevs)
    if (!d.sLogicalDev.empty() && d.sLogicalDev == sName) return d.bDevChanged;
  for (const auto& d : aDevs)
    if (!d.sOrigLogicalDev.empty() && d.sOrigLogicalDev == sName) {
      store(d.sLogicalDev);
      return d.bDevChanged;
    }
  return false;
}

void storeSubS(int j, std::string& rField, const std::string& sNew, const char* sDescr, int nIndex) {
  const int nItem = preChangeSubS(rField, sDescr, j, JIX_UNDO_ACTION_CHANGE, nIndex);
  rField = sNew;
  postChangeSubS(nItem, sNew, j, nIndex);
}
void storeAudS(int k, std::string& rField, const std::string& sNew, const char* sDescr, int nIndex) {
  const int nItem = preChangeAudS(rField, sDescr, k, JIX_UNDO_ACTION_CHANGE, nIndex);
  rField = sNew;
  postChangeAudS(nItem, sNew, k, nIndex);
}

void renameInLevelPoints(tyAud& a, const std::string& sOld, const std::string& sNew) {
  for (int n = 0; n <= a.nMaxLevelPoint && n < static_cast<int>(a.aPoint.size()); n++) {
    tyLvlPt& pt = a.aPoint[static_cast<size_t>(n)];
    for (int i = 0; i <= pt.nMaxLvlPtItem && i < static_cast<int>(pt.aItem.size()); i++)
      if (pt.aItem[static_cast<size_t>(i)].sLvlPtItemLogicalDev == sOld) pt.aItem[static_cast<size_t>(i)].sLvlPtItemLogicalDev = sNew;
  }
}

bool followInSub(int j) {
  tySub& s = aSub[j];
  const tyProd& p = grProd;
  bool bChanged = false;
  if (s.sSubType == "A")
    bChanged |= followRename(s.sVideoLogicalAudioDev, p.aVidAudLogicalDevs, [&](const std::string& n) {
      storeSubS(j, s.sVideoLogicalAudioDev, n, "\\sVideoLogicalAudioDev", -1);
    });
  if (s.sSubType == "P")
    for (int d = 0; d < 16; d++)
      bChanged |= followRename(s.sPLLogicalDev[static_cast<size_t>(d)], p.aAudioLogicalDevs, [&](const std::string& n) {
        storeSubS(j, s.sPLLogicalDev[static_cast<size_t>(d)], n, "\\sPLLogicalDev", d);
      });
  if (s.sSubType == "K")
    bChanged |= followRename(s.sLTLogicalDev, p.aLightingLogicalDevs,
                             [&](const std::string& n) { storeSubS(j, s.sLTLogicalDev, n, "\\sLTLogicalDev", -1); });
  if (s.sSubType == "M")
    for (size_t m = 0; m < s.aCtrlSend.size(); m++)
      bChanged |= followRename(s.aCtrlSend[m].sCMLogicalDev, p.aCtrlSendLogicalDevs, [&](const std::string& n) {
        storeSubS(j, s.aCtrlSend[m].sCMLogicalDev, n, "\\sCSLogicalDev", static_cast<int>(m));
      });
  return bChanged;
}

bool followInItem(int k) {
  tyAud& a = aAud[k];
  const tyProd& p = grProd;
  bool bChanged = false;
  if (a.nFileFormat == 2) {
    bChanged |= followRename(a.sLogicalDev[0], p.aCtrlSendLogicalDevs,
                             [&](const std::string& n) { storeAudS(k, a.sLogicalDev[0], n, "\\sAudioLogicalDev", 0); });
  } else if (a.nFileFormat == 1 || a.nFileFormat == 5) {
    // The item's level points name the output too: they follow within the
    // same undo item, so that one Undo takes both back.
    for (int d = 0; d < 16; d++)
      bChanged |= followRename(a.sLogicalDev[static_cast<size_t>(d)], p.aAudioLogicalDevs, [&](const std::string& n) {
        std::string& rField = a.sLogicalDev[static_cast<size_t>(d)];
        const std::string sOld = rField;
        const int nItem = preChangeAudS(sOld, "\\sAudioLogicalDev", k, JIX_UNDO_ACTION_CHANGE, d);
        rField = n;
        renameInLevelPoints(a, sOld, n);
        postChangeAudS(nItem, n, k, d);
      });
  }
  if (a.nFileFormat == 5)
    for (int d = 0; d < 16; d++)
      bChanged |= followRename(a.sInputLogicalDev[static_cast<size_t>(d)], p.aLiveInputLogicalDevs,
                               [&](const std::string& n) {
                                 storeAudS(k, a.sInputLogicalDev[static_cast<size_t>(d)], n, "\\sInputLogicalDev", d);
                               });
  setFirstAndLastDev(k);
  return bChanged;
}

}  // namespace

void applyDevChanges() {
  tyProd& p = grProd;
  if (!trimBlanks(p.sPreviewDevice).empty()) {
    bool bKnown = false;
    for (const auto& a : p.aAudioLogicalDevs) bKnown = bKnown || a.sLogicalDev == p.sPreviewDevice;
    for (const auto& a : p.aAudioLogicalDevs)
      if (!bKnown && !a.sOrigLogicalDev.empty() && a.sOrigLogicalDev == p.sPreviewDevice) {
        p.sPreviewDevice = a.sLogicalDev;
        break;
      }
  }
  for (const auto& l : p.aLiveInputLogicalDevs) {
    if (l.sLogicalDev == l.sOrigLogicalDev || l.sOrigLogicalDev.empty()) continue;
    for (auto& g : p.aInGrps) {
      if (trimBlanks(g.sInGrpName).empty()) continue;
      for (auto& m : g.aInGrpDev)
        if (m.sLogicalDev == l.sOrigLogicalDev) m.sLogicalDev = l.sLogicalDev;
    }
  }
  setDefaults_PropogateProdDevs();
  bool bStopDue = false;
  for (int c = 1; c <= gnLastCue; c++) {
    bool bCueChanged = false;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      bCueChanged |= followInSub(j);
      const std::string& t = aSub[j].sSubType;
      if (t == "A" || t == "F" || t == "I" || t == "P")
        for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) bCueChanged |= followInItem(k);
    }
    if (!bCueChanged) continue;
    if (aCue[c].nCueState >= 1 && aCue[c].nCueState <= 6) closeCue(c, false, false);
    bStopDue = true;
  }
  if (bStopDue) stopEverything(-1, 1, 1);
  for (const char* sType : {"A", "F", "I", "P"}) propogateProdDevs(sType);
}

int WEP_applyDevChgs() {
  if (!WEP_validateAudTab()) return 0;
  setMouseCursorBusy();
  if (const std::string sLines = devicesNotActive(); !sLines.empty()) {
    setMouseCursorNormal();
    jixMessageRequester(applyCaption(), sLines, MB_OK | MB_ICONWARNING);
    return 0;
  }
  const int nGroup = preChangeProdL(1, applyCaption());
  if (!gbDevChgsPending && (gbOutputGainChgsPending || gbInputGainChgsPending)) {
    if (gbOutputGainChgsPending) grProd.aAudioLogicalDevs = grProdForDevChgs.aAudioLogicalDevs;
    if (gbInputGainChgsPending) grProd.aLiveInputLogicalDevs = grProdForDevChgs.aLiveInputLogicalDevs;
    applyDevMapsForDevChgs();
  } else {
    for (size_t d = 0; d < grProd.aAudioLogicalDevs.size(); d++) {
      auto& w = grProdForDevChgs.aAudioLogicalDevs[d];
      const auto& l = grProd.aAudioLogicalDevs[d];
      markChanged(w, l);
      if (!w.bDevChanged && w.nNumChans != l.nNumChans) w.bDevChanged = true;
    }
    for (size_t d = 0; d < grProd.aVidAudLogicalDevs.size(); d++)
      markChanged(grProdForDevChgs.aVidAudLogicalDevs[d], grProd.aVidAudLogicalDevs[d]);
    for (size_t d = 0; d < grProd.aLiveInputLogicalDevs.size(); d++)
      markChanged(grProdForDevChgs.aLiveInputLogicalDevs[d], grProd.aLiveInputLogicalDevs[d]);
    for (size_t g = 0; g < grProd.aInGrps.size(); g++) {
      auto& w = grProdForDevChgs.aInGrps[g];
      const std::string a = trimBlanks(w.sInGrpName), b = trimBlanks(grProd.aInGrps[g].sInGrpName);
      w.bDevChanged = (!a.empty() || !b.empty()) && a != b;
    }
    copyDeviceTables(grProd, grProdForDevChgs);
    applyDevMapsForDevChgs();
    applyDevChanges();
    auto holdNames = [](auto& aDevs) {
      for (auto& d : aDevs) d.sOrigLogicalDev = d.sLogicalDev;
    };
    holdNames(grProd.aAudioLogicalDevs);
    holdNames(grProd.aVidAudLogicalDevs);
    holdNames(grProd.aLiveInputLogicalDevs);
    for (auto& g : grProd.aInGrps) g.sOrigLogicalDev = g.sInGrpName;
    holdNames(grProd.aLightingLogicalDevs);
    holdNames(grProd.aCtrlSendLogicalDevs);
  }
  copyDeviceTables(grProdForDevChgs, grProd);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  gnCallOpenNextCues = 1;
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  postChangeProdL(nGroup, 0);
  gbShowAudioDevsTab = false;
  WEP_setDevMapButtons();
  setMasterFader(grProd.fMasterLevel, false);
  setMouseCursorNormal();
  guiSetActiveGadget(gWEP.txtDummy);
  return 1;
}

void WEP_cmdApplyDevChgs_Click() {
  if (!valProdDevices(0, 0)) return;
  WEP_applyDevChgs();
  WEP_displayAudDev(gnCurrAudDevNo < 0 ? 0 : gnCurrAudDevNo);
  copyDevStatesFromDevChgsToDev();
}

void WEP_cmdUndoDevChgs_Click() {
  gbInUndoOrRedo = true;
  copyDeviceTables(grProdForDevChgs, grProd);
  grProdForDevChgs.sDevMapName = grProd.sDevMapName;
  grProdForDevChgs.nDevMapPtr = grProd.nDevMapPtr;
  grProdForDevChgs.nDevMapCPtr = grProd.nDevMapCPtr;
  loadDevMapsForDevChgs(true);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  WEP_displayAudDev(0);
  WEP_displayCtrlDevGroups();
  WEP_setDevMapButtons();
  setMasterFader(grProd.fMasterLevel, false);
  guiSetActiveGadget(gWEP.txtDummy);
  gbInUndoOrRedo = false;
}
