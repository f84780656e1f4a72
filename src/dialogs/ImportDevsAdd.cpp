// Importing the ticked devices and device maps of the other production into
// the production editor's pending device changes (grProdForDevChgs and the
// edited maps). Nothing live changes here (a new map's input groups wait
// among the live groups, reached by no live map): Apply in the production
// properties makes the imported devices part of the production.
#include <string>

#include "common/ErrorRecord.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmImportDevs.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

enum class tyResult { None, Imported, Updated };

// A map's input groups have no pending copy: the edited maps share the live
// set's group chains. A map brought in whole therefore gets copies of its
// groups appended to the live groups, where no live map reaches them until
// Apply makes the map live; without them the map would be saved without its
// groups. Returns the head of the copied chain, -1 for none.
int copyImportGroupsToLive(const tyDevMap& rSrc, int nDevMapId) {
  const int nGrps = static_cast<int>(gaLiveGrpForImport.size());
  int nFirst = -1, nPrev = -1, nSteps = 0;
  for (int g = rSrc.nFirstLiveGrpIndex; g >= 0 && g < nGrps && nSteps++ < nGrps;
       g = gaLiveGrpForImport[static_cast<size_t>(g)].nNextGrpIndex) {
    const int n = gnLastLiveGrp + 1;
    if (n >= static_cast<int>(gaLiveGrp.size())) growLiveGrpArray(gaLiveGrp, n + 5, "gaLiveGrp()");
    tyDevGrp& r = gaLiveGrp[static_cast<size_t>(n)];
    r = gaLiveGrpForImport[static_cast<size_t>(g)];
    r.nDevMapId = nDevMapId;
    r.nPrevGrpIndex = nPrev;
    r.nNextGrpIndex = -1;
    if (nPrev >= 0) gaLiveGrp[static_cast<size_t>(nPrev)].nNextGrpIndex = n;
    else nFirst = n;
    nPrev = gnLastLiveGrp = n;
  }
  return nFirst;
}

// Copies the other production's record over a slot here: a slot found by
// name keeps its own id (when the guard allows the update) and the name its
// device had at the last Apply, which the cues know it by, so that a rename
// made before the next Apply still reaches them; a free slot takes the other
// production's record whole.
template <class Rec, class Id, class Guard>
tyResult copyRecord(Rec& rTarget, const Rec& rSource, bool bExists, Id id, Guard guard) {
  if (!bExists) {
    rTarget = rSource;
    return tyResult::Imported;
  }
  if (!guard(rTarget, rSource)) return tyResult::None;
  const int nKept = id(rTarget);
  std::string sApplied;
  if constexpr (requires { rTarget.sOrigLogicalDev; }) sApplied = rTarget.sOrigLogicalDev;
  rTarget = rSource;
  id(rTarget) = nKept;
  if constexpr (requires { rTarget.sOrigLogicalDev; }) rTarget.sOrigLogicalDev = sApplied;
  return tyResult::Updated;
}

const auto devId = [](auto& r) -> int& { return r.nDevId; };
const auto always = [](const auto&, const auto&) { return true; };
const auto sameType = [](const auto& a, const auto& b) { return a.nDevType == b.nDevType; };

tyResult importDev(int nGrp, int nSrc, int nTarget, bool bExists) {
  const auto i = [](int n) { return static_cast<size_t>(n); };
  tyProd& w = grProdForDevChgs;
  const tyProd& o = gr2ndProd;
  switch (nGrp) {
    case 1: return copyRecord(w.aAudioLogicalDevs[i(nTarget)], o.aAudioLogicalDevs[i(nSrc)], bExists, devId, always);
    case 2: return copyRecord(w.aVidAudLogicalDevs[i(nTarget)], o.aVidAudLogicalDevs[i(nSrc)], bExists, devId, always);
    case 6:
      return copyRecord(w.aLiveInputLogicalDevs[i(nTarget)], o.aLiveInputLogicalDevs[i(nSrc)], bExists, devId,
                        [](const auto& a, const auto& b) { return a.nNumInputChans == b.nNumInputChans; });
    case 8:
      return copyRecord(w.aInGrps[i(nTarget)], o.aInGrps[i(nSrc)], bExists,
                        [](auto& r) -> int& { return r.nInGrpId; }, always);
    case 5: return copyRecord(w.aCtrlSendLogicalDevs[i(nTarget)], o.aCtrlSendLogicalDevs[i(nSrc)], bExists, devId, sameType);
    case 7: {
      // A named cue-control slot without a device is taken over whole.
      tyCueCtrlLogicalDev& t = w.aCueCtrlLogicalDevs[i(nTarget)];
      if (bExists && t.nDevType == JIX_DEVTYPE_NONE) bExists = false;
      return copyRecord(t, o.aCueCtrlLogicalDevs[i(nSrc)], bExists, devId, sameType);
    }
    default: return tyResult::None;  // lighting and video capture devices are not copied
  }
}

void note(tyWIDRowInfo& r, tyResult res) {
  if (res == tyResult::Imported) r.bImported = true;
  else if (res == tyResult::Updated) r.bUpdated = true;
}

// Fills the device d of the edited maps from the import device s, keeping
// d's own place in its chain and the card it had as loaded or last applied
// (the import copy has none), so that Apply sees a card the import changed.
void fillMapDev(int d, const tyDev& s, const tyDevMap& rDest) {
  tyDev& t = gaDevForDevChgs[static_cast<size_t>(d)];
  const int nNext = t.nNextDevIndex, nPrev = t.nPrevDevIndex;
  std::string sOrigPhysicalDev = std::move(t.sOrigPhysicalDev);
  t = s;
  t.sOrigPhysicalDev = std::move(sOrigPhysicalDev);
  t.nDevMapId = rDest.nDevMapId;
  t.nDevId = getProdDevIdForDevChgsLogicalDev(s.nDevGrp, s.sLogicalDev);
  t.nNextDevIndex = nNext;
  t.nPrevDevIndex = nPrev;
}

bool mergedGroup(bool bControlMap, int nGrp) {
  if (bControlMap) return nGrp == 5 || nGrp == 7 || nGrp == 4;
  return nGrp == 1 || nGrp == 6 || nGrp == 8 || nGrp == 2;
}

}  // namespace

void WID_clearDevMapsForImport() { WIM_clearDevMapsForImport(); }

void WID_cmdImportDevs_Click() {
  for (int r = 1; r <= gnWIDMaxRow; ++r) gaWIDRowInfo[static_cast<size_t>(r)].bImported = gaWIDRowInfo[static_cast<size_t>(r)].bUpdated = false;
  WID_importDevs();
  WID_importDevMaps();
  std::string sLines;
  int nLines = 0;
  for (int r = 1; r <= gnWIDMaxRow; ++r) {
    const tyWIDRowInfo& i = gaWIDRowInfo[static_cast<size_t>(r)];
    if (!i.bImported && !i.bUpdated) continue;
    std::string s;
    if (i.nRowType == WID_ROW_DEV)
      s = LangWithParams("WID", i.bImported ? "ImportedDev" : "UpdatedDev", WID_devGrpText(i.nDevGrp), i.sLogicalDev);
    else
      s = LangWithParams("WID", i.bImported ? "ImportedDevMap" : "UpdatedDevMap", i.sDevMapName);
    sLines += (nLines++ ? "\r" : "") + s;
  }
  addMissingDevsToDevMapForDevChgs();
  listAllDevMapsForDevChgs();
  if (nLines == 0) return;
  jixMessageRequester(Lang("WID", "Completed"), sLines, MB_OK | MB_ICONINFORMATION);
  WID_Form_Unload();
  // The device rows are redrawn only while the properties are shown; they
  // are filled from the working copies whenever the properties show again.
  if (gbProdPropertiesLoaded && gaEditorPanel[0].bVisible) WEP_loadAndDisplayDevsForProd();
  WEP_setDevChgsBtns();
}

void WID_importDevs() {
  for (int r = 1; r <= gnWIDMaxRow; ++r) {
    tyWIDRowInfo& i = gaWIDRowInfo[static_cast<size_t>(r)];
    if (i.nRowType != WID_ROW_DEV || !WID_rowTicked(r) || i.sLogicalDev.empty()) continue;
    int nTarget = getProdDevNoForDevChgsLogicalDev(i.nDevGrp, i.sLogicalDev);
    const bool bExists = nTarget >= 0;
    if (!bExists) nTarget = getProdDevNoForDevChgsFreeDev(i.nDevGrp);
    if (nTarget < 0) continue;
    note(i, importDev(i.nDevGrp, i.nDevNo, nTarget, bExists));
  }
}

void WID_importDevMaps() {
  for (int r = 1; r <= gnWIDMaxRow; ++r) {
    tyWIDRowInfo& i = gaWIDRowInfo[static_cast<size_t>(r)];
    if (i.nRowType != WID_ROW_DEVMAP || !WID_rowTicked(r) || i.sDevMapName.empty()) continue;
    const int nFound = getDevMapForDevChgsPtr(i.sDevMapName);
    if (nFound >= 0) {
      WID_importDevMapDevs(nFound, i.nDevMapPtr);
      i.bUpdated = true;
      continue;
    }
    checkSubscript(i.nDevMapPtr, static_cast<int>(gaDevMapForImport.size()) - 1, "gaDevMapForImport()",
                   "WID_importDevMaps");
    const int n = ++gnLastDevMapForDevChgs;
    ++gnDevMapCountForDevChgs;
    growDevMapArray(gaDevMapForDevChgs, n, "gaDevMapForDevChgs()");
    tyDevMap& m = gaDevMapForDevChgs[static_cast<size_t>(n)];
    m = gaDevMapForImport[static_cast<size_t>(i.nDevMapPtr)];
    m.nDevMapId = nextDevMapId();
    // The copied device chain belongs to the import set; the groups are copied.
    m.nFirstDevIndex = m.nLastDevIndex = -1;
    m.nFirstLiveGrpIndex = copyImportGroupsToLive(gaDevMapForImport[static_cast<size_t>(i.nDevMapPtr)], m.nDevMapId);
    WID_importDevMapDevs(n, i.nDevMapPtr);
    i.bImported = true;
  }
  const int nDestC = getDevMapCForDevChgsPtr(), nSrcC = getDevMapCForImportPtr();
  if (nDestC >= 0 && nSrcC >= 0) WID_importDevMapDevs(nDestC, nSrcC);
}

void WID_importDevMapDevs(int nDestMapPtr, int nSrcMapPtr) {
  checkSubscript(nSrcMapPtr, static_cast<int>(gaDevMapForImport.size()) - 1, "gaDevMapForImport()",
                 "WID_importDevMapDevs");
  checkSubscript(nDestMapPtr, static_cast<int>(gaDevMapForDevChgs.size()) - 1, "gaDevMapForDevChgs()",
                 "WID_importDevMapDevs");
  const tyDevMap rSrc = gaDevMapForImport[static_cast<size_t>(nSrcMapPtr)];
  const int nDevs = static_cast<int>(gaDevForImport.size());
  int nSteps = 0;
  for (int d = rSrc.nFirstDevIndex; d >= 0 && d < nDevs && nSteps++ < nDevs; d = gaDevForImport[static_cast<size_t>(d)].nNextDevIndex) {
    const tyDev s = gaDevForImport[static_cast<size_t>(d)];
    if (!mergedGroup(rSrc.bDevMapC, s.nDevGrp)) continue;
    const int nFound = getDevMapDevPtrForDevChgsLogicalDev(s.nDevGrp, s.sLogicalDev, nDestMapPtr);
    int nTarget = -1;
    if (nFound >= 0) {
      const int nType = gaDevForDevChgs[static_cast<size_t>(nFound)].nDevType;
      if (nType != s.nDevType && nType != JIX_DEVTYPE_NONE) continue;
      nTarget = nFound;
    } else {
      nTarget = addDevToDevChgs(s.nDevGrp, s.nDevType, s.nDevId, s.sLogicalDev, s.nNrOfOutputChans, s.nNrOfInputChans,
                                nDestMapPtr);
    }
    if (nTarget >= 0) fillMapDev(nTarget, s, gaDevMapForDevChgs[static_cast<size_t>(nDestMapPtr)]);
  }
}
