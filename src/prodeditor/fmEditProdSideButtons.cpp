// The buttons beside the rows of the audio output, video audio, live input,
// input group, lighting and control-send pages: move the current row up or
// down, insert an empty row before it, remove it. Rows are slots of fixed
// tables; a device's map binding follows it by its id, a network device's
// network control entry by its row. All on the working copies.
#include <string>

#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

bool gbRemovingDev = false;
bool gbMovingDev = false;

namespace {

constexpr int kGrpAudio = 1, kGrpVidAud = 2, kGrpLighting = 4, kGrpCtrlSend = 5, kGrpLive = 6, kGrpInGrp = 8;
constexpr int kMoveUp = 3, kMoveDown = 4, kInsert = 12, kRemove = 13;

// One group's table seen through its slots.
struct tyGroup {
  int nGrp = -1;
  const tyGadgetRow<4>* pButtons = nullptr;
  int* pCurrent = nullptr;
  int nSlots = 0;
};

tyGroup groupShown() {
  auto& g = gWEPDev;
  switch (gnCurrDevGrp) {
    case kGrpAudio: return {kGrpAudio, &g.imgAudButtonTBS, &gnCurrAudDevNo, WEP_audioOutputRows()};
    case kGrpVidAud: return {kGrpVidAud, &g.imgVidAudButtonTBS, &gnCurrVidAudDevNo, JIX_MAX_VIDAUD_LOGICAL_DEV};
    case kGrpLive: return {kGrpLive, &g.imgLiveButtonTBS, &gnCurrLiveDevNo, WEP_liveInputRows()};
    case kGrpInGrp: return {kGrpInGrp, &g.imgInGrpButtonTBS, &gnCurrInGrpNo, JIX_MAX_IN_GRP};
    case kGrpLighting:
      return {kGrpLighting, &g.imgLightingButtonTBS, &grWEPCtrl.nCurrLightingDevNo,
              static_cast<int>(grProdForDevChgs.aLightingLogicalDevs.size())};
    case kGrpCtrlSend:
      return {kGrpCtrlSend, &g.imgCtrlButtonTBS, &grWEPCtrl.nCurrCtrlDevNo,
              static_cast<int>(grProdForDevChgs.aCtrlSendLogicalDevs.size())};
    default: return {};
  }
}

// Calls fn with the group's table in the working copy and the default
// production record's.
template <class Fn>
void withTable(int nGrp, Fn fn) {
  tyProd& w = grProdForDevChgs;
  const tyProd& d = grProdDef;
  if (nGrp == kGrpAudio) fn(w.aAudioLogicalDevs, d.aAudioLogicalDevs);
  else if (nGrp == kGrpVidAud) fn(w.aVidAudLogicalDevs, d.aVidAudLogicalDevs);
  else if (nGrp == kGrpLive) fn(w.aLiveInputLogicalDevs, d.aLiveInputLogicalDevs);
  else if (nGrp == kGrpInGrp) fn(w.aInGrps, d.aInGrps);
  else if (nGrp == kGrpLighting) fn(w.aLightingLogicalDevs, d.aLightingLogicalDevs);
  else if (nGrp == kGrpCtrlSend) fn(w.aCtrlSendLogicalDevs, d.aCtrlSendLogicalDevs);
}

template <class E>
std::string& nameOf(E& e) {
  if constexpr (requires { e.sInGrpName; }) return e.sInGrpName;
  else return e.sLogicalDev;
}

std::string rowName(int nGrp, int nRow) {
  std::string s;
  withTable(nGrp, [&](auto& a, const auto&) { s = trimBlanks(nameOf(a[static_cast<size_t>(nRow)])); });
  return s;
}

// The name the cues know the row's device by (rows of a table without a
// name of the last Apply go by their own name).
std::string nameCuesKnow(int nGrp, int nRow) {
  std::string s;
  withTable(nGrp, [&](auto& a, const auto&) {
    const auto& e = a[static_cast<size_t>(nRow)];
    if constexpr (requires { e.sOrigLogicalDev; }) s = e.sOrigLogicalDev;
  });
  return WEP_nameCuesKnow(s, rowName(nGrp, nRow));
}

int lastNamed(const tyGroup& r) {
  for (int d = r.nSlots - 1; d >= 0; d--)
    if (!rowName(r.nGrp, d).empty()) return d;
  return -1;
}

// The first cue that uses the device, in cue order (sub-cues in their
// chain, their items in theirs): its label, empty when none. An item
// counts by its sub-cue's type, whatever its file is.
std::string cueUsing(int nGrp, const std::string& sName) {
  auto usesName = [&](const auto& aNames) {
    for (const std::string& n : aNames)
      if (n == sName) return true;
    return false;
  };
  for (int c = 1; c <= gnLastCue; c++) {
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (!s.bExists) continue;
      bool bUsed = false;
      if (nGrp == kGrpAudio && s.sSubType == "P") bUsed = usesName(s.sPLLogicalDev);
      else if (nGrp == kGrpVidAud && s.sSubType == "A") bUsed = s.sVideoLogicalAudioDev == sName;
      else if (nGrp == kGrpLighting && s.sSubType == "K") bUsed = s.sLTLogicalDev == sName;
      else if (nGrp == kGrpCtrlSend && s.sSubType == "M")
        for (const auto& m : s.aCtrlSend) bUsed = bUsed || m.sCMLogicalDev == sName;
      const bool bItems = (nGrp == kGrpAudio && (s.sSubType == "F" || s.sSubType == "I")) ||
                          (nGrp == kGrpLive && s.sSubType == "I");
      // A control send's MIDI file plays on the device its item names.
      const bool bMidiFiles = nGrp == kGrpCtrlSend && s.sSubType == "M";
      for (int k = bItems || bMidiFiles ? s.nFirstAudIndex : -1; k > 0 && !bUsed; k = aAud[k].nNextAudIndex) {
        const tyAud& a = aAud[k];
        if (bMidiFiles) bUsed = a.bExists && a.sLogicalDev[0] == sName;
        else bUsed = a.bExists && usesName(nGrp == kGrpLive ? a.sInputLogicalDev : a.sLogicalDev);
      }
      if (bUsed) return aCue[c].sCue;
    }
  }
  return "";
}

template <class E>
void setNewId(E& e, int nId) {
  if constexpr (requires { e.nInGrpId; }) e.nInGrpId = nId;
  else e.nDevId = nId;
}

void redisplay(int nGrp, int nRow) {
  if (nGrp == kGrpAudio) WEP_displayAudDev(nRow);
  else if (nGrp == kGrpVidAud) WEP_displayVidAudDev(nRow);
  else if (nGrp == kGrpLive) WEP_displayLiveDev(nRow);
  else if (nGrp == kGrpInGrp) WEP_displayInGrp(nRow);
  else if (nGrp == kGrpLighting) WEP_displayLightingDev(nRow);
  else if (nGrp == kGrpCtrlSend) WEP_displayCtrlDev(nRow);
}

// The field a new row's entry starts at.
int entryField(int nGrp, int nRow) {
  const size_t i = static_cast<size_t>(nRow);
  const auto& g = gWEPDev;
  if (nGrp == kGrpAudio) return g.txtAudLogicalDev[i];
  if (nGrp == kGrpVidAud) return g.txtVidAudLogicalDev[i];
  if (nGrp == kGrpLive) return g.txtLiveLogicalDev[i];
  if (nGrp == kGrpLighting) return g.cboLightingDevType[i];
  if (nGrp == kGrpCtrlSend) return g.cboCtrlDevType[i];
  return g.txtInGrpName[i];
}

int slotsOf(int nGrp) {
  if (nGrp == kGrpAudio) return WEP_audioOutputRows();
  if (nGrp == kGrpLive) return WEP_liveInputRows();
  if (nGrp == kGrpLighting) return static_cast<int>(grProdForDevChgs.aLightingLogicalDevs.size());
  if (nGrp == kGrpCtrlSend) return static_cast<int>(grProdForDevChgs.aCtrlSendLogicalDevs.size());
  return nGrp == kGrpVidAud || nGrp == kGrpInGrp ? 16 : 0;
}

// A control-send network device's network control entry is found by its
// row: the entries follow their devices when rows move. fnRow gives a row's
// new number, -1 for a row removed.
template <class Fn>
void networkEntriesFollow(int nGrp, Fn fnRow) {
  if (nGrp != kGrpCtrlSend) return;
  for (auto& e : gaNetworkControl)
    if (e.nDevType == 7 && e.nDevNo >= 0) e.nDevNo = fnRow(e.nDevNo);
}

}  // namespace

void WEP_setTBSButtons(int nRow) {
  if (gbDisplayingDevs) return;
  const tyGroup r = groupShown();
  if (!r.pButtons || !guiIsGadget((*r.pButtons)[0])) return;
  bool bOn[4] = {};
  std::string sName;
  if (nRow >= 0 && nRow < r.nSlots) {
    const int nLast = lastNamed(r);
    sName = rowName(r.nGrp, nRow);
    const bool bNamed = !sName.empty();
    if (!bNamed) sName = Lang("Common", "Device") + " " + std::to_string(nRow + 1);
    bOn[0] = nRow >= 1 && nRow <= nLast;
    bOn[1] = nRow < nLast;
    bOn[2] = bNamed && nLast < r.nSlots - 1;
    bOn[3] = bNamed && ((r.nGrp != kGrpAudio && r.nGrp != kGrpVidAud) || nLast >= 1);
  }
  static const char* const kTips[4] = {"btnMoveUpTT", "btnMoveDownTT", "btnInsTT", "btnDelTT"};
  for (int b = 0; b < 4; b++) {
    const int g = (*r.pButtons)[static_cast<size_t>(b)];
    setEnabled(g, bOn[b] ? 1 : 0);
    jixGadgetToolTip(g, bOn[b] ? LangWithParams("WEP", kTips[b], sName) : "");
  }
}

void WEP_swapDevices(int nGrp, int nRowA, int nRowB) {
  withTable(nGrp, [&](auto& a, const auto&) { std::swap(a[static_cast<size_t>(nRowA)], a[static_cast<size_t>(nRowB)]); });
  networkEntriesFollow(nGrp, [&](int n) { return n == nRowA ? nRowB : n == nRowB ? nRowA : n; });
  resetDevMapForDevChgsDevPtrs();
}

void WEP_insertDevice(int nGrp, int nRow) {
  const int nId = ++gnLastDevId;
  const int nLast = slotsOf(nGrp) - 1;
  withTable(nGrp, [&](auto& a, const auto& aDefault) {
    for (int k = nLast; k > nRow; k--) a[static_cast<size_t>(k)] = a[static_cast<size_t>(k - 1)];
    auto& e = a[static_cast<size_t>(nRow)];
    e = aDefault[static_cast<size_t>(nRow)];
    nameOf(e).clear();
    if constexpr (requires { e.nDevType; }) e.nDevType = -1;
    // A new row is free. The default record's first video audio entry is
    // the auto-included default device: its flag copied into the new row
    // would make a second auto-included device once the row is named, which
    // Apply refuses.
    if constexpr (requires { e.bAutoInclude; }) e.bAutoInclude = false;
    setNewId(e, nId);
  });
  networkEntriesFollow(nGrp, [&](int n) { return n >= nRow && n < nLast ? n + 1 : n == nLast ? -1 : n; });
  resetDevMapForDevChgsDevPtrs();
}

void WEP_removeDevice(int nGrp, int nRow) {
  const int nLast = slotsOf(nGrp) - 1;
  withTable(nGrp, [&](auto& a, const auto& aDefault) {
    auto autoIncluded = [&] {
      int n = 0;
      if constexpr (requires { a[0].bAutoInclude; })
        for (int k = 0; k <= nLast; k++) n += a[static_cast<size_t>(k)].bAutoInclude ? 1 : 0;
      return n;
    };
    const int nAutoBefore = autoIncluded();
    for (int k = nRow; k < nLast; k++) a[static_cast<size_t>(k)] = a[static_cast<size_t>(k + 1)];
    auto& e = a[static_cast<size_t>(nLast)];
    e = aDefault[0];
    nameOf(e).clear();
    // The freed row is free as a row never named is. The default record's
    // first video audio entry is a device: its type would keep the row from
    // being found free, and its id is the one a new production's first row
    // holds. Naming the row gives it an id of its own.
    if constexpr (requires { e.nDevType; }) {
      e.nDevType = -1;
      e.nDevId = 0;
    }
    if constexpr (requires { e.bAutoInclude; }) {
      if (nLast > 0) e.bAutoInclude = false;
      // At least one device stays auto-included for new cues.
      if (autoIncluded() == 0 && nAutoBefore > 0) a[0].bAutoInclude = true;
    }
  });
  networkEntriesFollow(nGrp, [&](int n) { return n == nRow ? -1 : n > nRow ? n - 1 : n; });
  resetDevMapForDevChgsDevPtrs();
}

namespace {

// A removed live input leaves every group it was a member of, unnamed ones
// too: a member naming no input would be saved with the group.
void dropGroupMembersNamed(const std::string& sName) {
  for (int n = 0; n < JIX_MAX_IN_GRP; n++) {
    bool bDropped = false;
    for (tyInGrpDev& m : grProdForDevChgs.aInGrps[static_cast<size_t>(n)].aInGrpDev)
      if (m.nDevType == JIX_DEVTYPE_LIVE_INPUT && m.sLogicalDev == sName) {
        m = tyInGrpDev{};
        bDropped = true;
      }
    if (bDropped) WEP_buildInGrpInfo(n);  // its last member
  }
}

}  // namespace

void WEP_imgButtonTBS_Click(int nButton) {
  const tyGroup r = groupShown();
  if (!r.pCurrent) return;
  int nRow = *r.pCurrent;
  if (nRow < 0 || nRow >= r.nSlots) return;
  // The clicked button may be disabled for the new row: the focus is put
  // aside first, so that it does not pass on to another row's field (which
  // would make that row current).
  if (guiIsGadget(gWEP.txtDummy)) guiSetActiveGadget(gWEP.txtDummy);
  if (nButton == kMoveUp && nRow >= 1) {
    gbMovingDev = true;
    WEP_swapDevices(r.nGrp, nRow, nRow - 1);
    nRow--;
  } else if (nButton == kMoveDown && nRow < r.nSlots - 1) {
    gbMovingDev = true;
    WEP_swapDevices(r.nGrp, nRow, nRow + 1);
    nRow++;
  } else if (nButton == kInsert) {
    gbMovingDev = true;
    WEP_insertDevice(r.nGrp, nRow);
  } else if (nButton == kRemove) {
    const std::string sName = rowName(r.nGrp, nRow);
    if (!sName.empty() && r.nGrp != kGrpInGrp)
      if (const std::string sCue = cueUsing(r.nGrp, nameCuesKnow(r.nGrp, nRow)); !sCue.empty()) {
        jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", "CannotRemoveDev", sName, sCue),
                            MB_OK | MB_ICONERROR);
        return;
      }
    gbRemovingDev = true;
    WEP_removeDevice(r.nGrp, nRow);
    if (r.nGrp == kGrpLive && !sName.empty()) dropGroupMembersNamed(sName);
    if (nRow > 0 && rowName(r.nGrp, nRow).empty()) nRow--;
  } else {
    return;
  }
  setEditLogicalDevsDerivedFields();
  redisplay(r.nGrp, nRow);
  // A new lighting or control-send row has no type yet, and its name box
  // stays disabled until it has one: the focus goes to the type list.
  if (nButton == kInsert) guiSetActiveGadget(entryField(r.nGrp, nRow));
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  gbRemovingDev = false;
  gbMovingDev = false;
}
