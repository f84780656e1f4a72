// Apply Device Changes makes the device working copies live in one undo
// group: the logical-device tables and the edited device maps, a renamed
// device followed into every sub-cue and item that named it (each under
// undo), and the cues that used a changed device closed. Undo Device
// Changes throws the copies away and takes them again from the live records.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/Codecs.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/RunEnables.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "prodfile/ChangeState.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/XVideoSetup.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kGrpAudio = 1, kGrpVidAud = 2;

int vidAudRendererCount() { return std::min(gnVideoAudioDevCount, static_cast<int>(gaVideoAudioDevs.size())); }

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
        // An output's card is found by its name among the cards listed now:
        // once they were listed afresh, the number kept may be another's.
        if (nGrp == kGrpAudio) rebindDevChgsAudioOutputByName(p);
        bOK = !trimBlanks(d.sPhysicalDev).empty() && d.nPhysDevPtr >= 0;
        if (bOK) {
          rPhysDevPtr = d.nPhysDevPtr;
          if (nGrp == kGrpAudio) {
            bOK = rPhysDevPtr < gnPhysicalDevCount;
            if (bOK && !gaPhysicalDevs[static_cast<size_t>(rPhysDevPtr)].bInitialized) initDevice(rPhysDevPtr, true);
            bOK = bOK && gaPhysicalDevs[static_cast<size_t>(rPhysDevPtr)].bInitialized;
          } else if (nGrp == kGrpVidAud) {
            bOK = rPhysDevPtr < vidAudRendererCount();
            if (bOK && !gaVideoAudioDevs[static_cast<size_t>(rPhysDevPtr)].bInitialized) initVidAudDevice(rPhysDevPtr);
            bOK = bOK && gaVideoAudioDevs[static_cast<size_t>(rPhysDevPtr)].bInitialized;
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

// The live entries' physical fields from their devices, each device opened
// when it is not yet.
void deriveLivePhysicalFields() {
  for (auto& a : grProd.aAudioLogicalDevs) {
    if (a.nPhysDevPtr < 0 || a.nPhysDevPtr >= gnPhysicalDevCount) {
      a.nPhysOutputs = 0;
      a.bNodevice = false;
      continue;
    }
    tyPhysicalDev& p = gaPhysicalDevs[static_cast<size_t>(a.nPhysDevPtr)];
    if (!p.bInitialized) initDevice(a.nPhysDevPtr, true);
    a.nPhysOutputs = p.nOutputs;
  }
  for (auto& v : grProd.aVidAudLogicalDevs) {
    if (v.nPhysDevPtr < 0 || v.nPhysDevPtr >= vidAudRendererCount()) {
      if (!trimBlanks(v.sLogicalDev).empty()) v.nNumChans = 0;
      continue;
    }
    initVidAudDevice(v.nPhysDevPtr);
    v.nNumChans = gaVideoAudioDevs[static_cast<size_t>(v.nPhysDevPtr)].nOutputs;
  }
  for (auto& l : grProd.aLiveInputLogicalDevs) {
    const bool bPhys = l.nPhysDevPtr >= 0 && l.nPhysDevPtr < gnPhysicalDevCount;
    l.nPhysInputs = bPhys ? gaPhysicalDevs[static_cast<size_t>(l.nPhysDevPtr)].nInputs : 0;
    l.bNodevice = false;
    if (bPhys && !gaPhysicalDevs[static_cast<size_t>(l.nPhysDevPtr)].bInitialized) initDevice(l.nPhysDevPtr, true);
  }
}

// A physical device changed other than in its number ("USB Audio 2" for
// "USB Audio 1" is the same interface on another port).
std::string withoutDigits(std::string s) {
  std::erase_if(s, [](char c) { return c >= '0' && c <= '9'; });
  return s;
}

// The line that makes saving the edits as a new map worth offering: the
// driver changed, or a device's physical device; empty when neither.
std::string changeWorthANewMap(const tyDevMap& map) {
  if (map.nOrigAudioDriver > 0 && map.nOrigAudioDriver != map.nAudioDriver)
    return LangWithParams("DevMap", "ChgAudioDriver", decodeAudioDriverL(map.nOrigAudioDriver),
                          decodeAudioDriverL(map.nAudioDriver));
  auto walk = [](const tyDevMap& m) -> std::string {
    for (int d = m.nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDevForDevChgs.size());
         d = gaDevForDevChgs[static_cast<size_t>(d)].nNextDevIndex) {
      const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(d)];
      const std::string a = trimBlanks(dev.sPhysicalDev), b = trimBlanks(dev.sOrigPhysicalDev);
      if (dev.nDevGrp == 7 || a.empty() || b.empty() || a == b || withoutDigits(a) == withoutDigits(b)) continue;
      return LangWithParams("DevMap", "ChgPhysDev", decodeDevGrpL(dev.nDevGrp), dev.sLogicalDev, b, a);
    }
    return "";
  };
  if (std::string s = walk(map); !s.empty()) return s;
  const int c = grProdForDevChgs.nDevMapCPtr;
  return c >= 0 && c < static_cast<int>(gaDevMapForDevChgs.size()) ? walk(gaDevMapForDevChgs[static_cast<size_t>(c)]) : "";
}

template <class Dev>
void markChanged(Dev& rCopy, const Dev& rLive) {
  const std::string a = trimBlanks(rCopy.sLogicalDev), b = trimBlanks(rLive.sLogicalDev);
  rCopy.bDevChanged = (!a.empty() || !b.empty()) && a != b;
}

// The device of the group that a name of the last apply stands for, nullptr
// for none. Sub-cues, items and the preview device hold the names of the
// last apply, so the device that had the name then is the one meant, even
// when another device has taken the name since (the names passed on, Rear
// to Side and Front to Rear, in one apply). Only a device since cleared
// gives way to one that now has the name.
template <class Devs>
const typename Devs::value_type* deviceOfAppliedName(const std::string& sName, const Devs& aDevs) {
  if (sName.empty()) return nullptr;
  const typename Devs::value_type* pCleared = nullptr;
  for (const auto& d : aDevs)
    if (!d.sOrigLogicalDev.empty() && d.sOrigLogicalDev == sName) {
      if (!trimBlanks(d.sLogicalDev).empty()) return &d;
      if (!pCleared) pCleared = &d;
    }
  for (const auto& d : aDevs)
    if (!d.sLogicalDev.empty() && d.sLogicalDev == sName) return &d;
  return pCleared;
}

// A device name field of a sub-cue or item: when the device it names has
// another name now, it takes that name. True when that device was changed.
template <class Devs, class Store>
bool followRename(const std::string& sName, const Devs& aDevs, Store store) {
  const auto* d = deviceOfAppliedName(sName, aDevs);
  if (!d) return false;
  if (d->sLogicalDev != sName) store(d->sLogicalDev);
  return d->bDevChanged;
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

// The level-point entries of one device renamed. Each entry follows once:
// rFollowed marks those renamed already in this apply, so that an entry
// given a name another output had is not renamed again with that output.
void renameInLevelPoints(tyAud& a, const std::string& sOld, const std::string& sNew, std::vector<char>& rFollowed) {
  const int nPoints = std::min(a.nMaxLevelPoint + 1, static_cast<int>(a.aPoint.size()));
  rFollowed.resize(static_cast<size_t>(std::max(nPoints, 0)) * JIX_MAX_DEV_PER_AUD, 0);
  for (int n = 0; n < nPoints; n++) {
    tyLvlPt& pt = a.aPoint[static_cast<size_t>(n)];
    for (int i = 0; i <= pt.nMaxLvlPtItem && i < static_cast<int>(pt.aItem.size()) && i < JIX_MAX_DEV_PER_AUD; i++) {
      char& rDone = rFollowed[static_cast<size_t>(n * JIX_MAX_DEV_PER_AUD + i)];
      std::string& rDev = pt.aItem[static_cast<size_t>(i)].sLvlPtItemLogicalDev;
      if (rDone || rDev != sOld) continue;
      rDev = sNew;
      rDone = 1;
    }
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
  } else if (a.nFileFormat == 1 || a.nFileFormat == 5 || a.bAudTypeF || a.bAudTypeI) {
    // An audio-file cue plays its outputs whatever its file is (a video
    // file's sound, a file of an unknown kind), so its item follows too.
    // The item's level points name the output too: they follow within the
    // same undo item, so that one Undo takes both back.
    std::vector<char> aFollowed;
    for (int d = 0; d < 16; d++)
      bChanged |= followRename(a.sLogicalDev[static_cast<size_t>(d)], p.aAudioLogicalDevs, [&](const std::string& n) {
        std::string& rField = a.sLogicalDev[static_cast<size_t>(d)];
        const std::string sOld = rField;
        const int nItem = preChangeAudS(sOld, "\\sAudioLogicalDev", k, JIX_UNDO_ACTION_CHANGE, d);
        rField = n;
        renameInLevelPoints(a, sOld, n, aFollowed);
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

// A lighting cue takes the type of the device its name finds now, as at a
// load: one naming a device the production has just gained sends to it, and
// one that followed a rename sends to the renamed device's entry (the table
// was rebuilt before the cue took the new name).
void deriveLightingDevice(int j) {
  tySub& s = aSub[j];
  if (!s.bSubTypeK) return;
  const int d = getProdDevNoForLogicalDev(JIX_DEVGRP_LIGHTING, s.sLTLogicalDev);
  s.nLTDevType = d >= 0 ? grProd.aLightingLogicalDevs[static_cast<size_t>(d)].nDevType : -1;
  setDerivedSubFields(j, true);
  setDMXControlPtrForSub(j);
}

// Every control device in use passes its pane's check (each shows its own
// box): DMX Out lighting; MIDI Out and network control sends; DMX In, MIDI
// In and network cue control.
bool controlDevicesValid() {
  const tyProd& w = grProdForDevChgs;
  auto mapped = [](int nGrp, const std::string& sName) { return getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1); };
  for (int n = 0; n < static_cast<int>(w.aLightingLogicalDevs.size()); n++) {
    const tyLightingLogicalDev& l = w.aLightingLogicalDevs[static_cast<size_t>(n)];
    if (l.nDevType == 4 && !WEP_valDMXDev(0, n, mapped(4, l.sLogicalDev))) return false;
  }
  for (int n = 0; n < static_cast<int>(w.aCtrlSendLogicalDevs.size()); n++) {
    const tyCtrlSendLogicalDev& c = w.aCtrlSendLogicalDevs[static_cast<size_t>(n)];
    if (c.nDevType == 5 && !WEP_valMidiDev(0, n, mapped(5, c.sLogicalDev))) return false;
    if (c.nDevType == 7 && !WEP_valNetworkDev(0, n, mapped(5, c.sLogicalDev))) return false;
  }
  for (int n = 0; n < static_cast<int>(w.aCueCtrlLogicalDevs.size()); n++) {
    const tyCueCtrlLogicalDev& c = w.aCueCtrlLogicalDevs[static_cast<size_t>(n)];
    if (c.nDevType == 12 && !WEP_valDMXDev(1, n, mapped(7, c.sLogicalDev))) return false;
    if (c.nDevType == 9 && !WEP_valMidiDev(1, n, mapped(7, c.sLogicalDev))) return false;
    if (c.nDevType == 11 && !WEP_valNetworkDev(1, n, mapped(7, c.sLogicalDev))) return false;
  }
  return true;
}

}  // namespace

void applyDevChanges() {
  const UndoButtonsHeld held;  // an item recorded for each one that follows a rename
  tyProd& p = grProd;
  if (!trimBlanks(p.sPreviewDevice).empty())
    if (const auto* d = deviceOfAppliedName(p.sPreviewDevice, p.aAudioLogicalDevs)) p.sPreviewDevice = d->sLogicalDev;
  // The groups' members follow each rename as it is typed, so a member
  // that names a live input now stays; only one still holding a name of
  // the last apply follows, once (not again by an input that has taken the
  // name it was given).
  const auto liveInputNamed = [&p](const std::string& sName) {
    return std::any_of(p.aLiveInputLogicalDevs.begin(), p.aLiveInputLogicalDevs.end(),
                       [&sName](const auto& l) { return l.sLogicalDev == sName; });
  };
  for (auto& g : p.aInGrps) {
    if (trimBlanks(g.sInGrpName).empty()) continue;
    for (auto& m : g.aInGrpDev) {
      if (m.sLogicalDev.empty() || liveInputNamed(m.sLogicalDev)) continue;
      if (const auto* d = deviceOfAppliedName(m.sLogicalDev, p.aLiveInputLogicalDevs)) m.sLogicalDev = d->sLogicalDev;
    }
  }
  setDefaults_PropogateProdDevs();
  bool bStopDue = false;
  for (int c = 1; c <= gnLastCue; c++) {
    bool bCueChanged = false;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      bCueChanged |= followInSub(j);
      deriveLightingDevice(j);
      const std::string& t = aSub[j].sSubType;
      if (t == "A" || t == "F" || t == "I" || t == "P")
        for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) bCueChanged |= followInItem(k);
    }
    if (!bCueChanged) continue;
    if (aCue[c].nCueState >= 1 && aCue[c].nCueState <= 6) closeCue(c, false, false);
    bStopDue = true;
  }
  if (bStopDue) stopEverything(-1, 1, 1);
  // A device added or taken away shows in the panels' lists, as a rename does.
  markDevCombosForRefill();
}

int WEP_applyDevChgs() {
  listAllDevMapsForDevChgs();
  if (!WEP_validateAudTab() || !WEP_validateVidAudTab() || !WEP_validateRS232Tab() || !WEP_validateDMXTab()) return 0;
  if (!controlDevicesValid()) return 0;
  // An output the operator has just let the tab check auto-include is a
  // change of the outputs' table: the marks are taken again, so that a
  // gain-only apply does not leave it behind.
  WEP_setDevChgsBtns();
  setMouseCursorBusy();
  if (const int m = grProdForDevChgs.nDevMapPtr; m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size())) {
    const int nDriver = gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver;
    if (!loadArrayPhysicalDevs(nDriver, false) && nDriver != gnCurrAudioDriver)
      loadArrayPhysicalDevs(gnCurrAudioDriver, false);
  }
  if (const std::string sLines = devicesNotActive(); !sLines.empty()) {
    setMouseCursorNormal();
    jixMessageRequester(applyCaption(), sLines, MB_OK | MB_ICONWARNING);
    return 0;
  }
  // A For MTC mark checked against the live devices before this Apply was
  // judged on the marks being replaced: the timecode cues are checked again.
  if (timecodeMarksOf(grProdForDevChgs) != timecodeMarksOf(grProd)) gbMTCCheckReqd = true;
  const int nGroup = preChangeProdL(1, applyCaption());
  keepLiveDevMapsWithItem(nGroup, false);  // the gains and devices an Undo puts back
  if (!gbDevChgsPending && (gbOutputGainChgsPending || gbInputGainChgsPending)) {
    if (gbOutputGainChgsPending) grProd.aAudioLogicalDevs = grProdForDevChgs.aAudioLogicalDevs;
    if (gbInputGainChgsPending) grProd.aLiveInputLogicalDevs = grProdForDevChgs.aLiveInputLogicalDevs;
    applyDevMapsForDevChgs();
    clearVUDisplay();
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
    // The network entries take the applied devices' names: an entry still
    // under a renamed device's old name counts as a device gone, and is
    // neither opened nor found for the device any more.
    loadNetworkControl(0);
    deriveLivePhysicalFields();
    applyDevChanges();
    // The control inputs' enabled states taken again from the new maps.
    setMidiEnabled(0);
    setRS232Enabled(0);
    setDMXEnabled(0);
    redoPhysicalDevs();
    initBassForAudioDriver(gnCurrAudioDriver);
    mergeDuplicateAsioDevs();
    clearVUDisplay();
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
  // The map the device-map file records as selected is the one now live,
  // under the name it has after the edits.
  if (grProdForDevChgs.nDevMapPtr >= 0) gsSelectedDevMap = getDevMapName(grProd.nDevMapPtr);
  copyDeviceTables(grProdForDevChgs, grProd);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  gnCallOpenNextCues = 1;
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  // A MIDI or DMX cue-control device made live here needs the cues' MIDI
  // cue field: the option shows it now, not at the next filling.
  WEP_setChkEnableMidiCue();
  keepLiveDevMapsWithItem(nGroup, true);
  postChangeProdL(nGroup, 0);
  // The map now suits this computer: a review of it asked for at the open
  // is over, and the cues' media open again.
  gbChgDevMapReqd = false;
  gbDevChgsRequired = false;
  gbShowAudioDevsTab = false;
  WEP_setDevMapButtons();
  // The level heard set again on the devices now open: the operator's
  // setting of the main fader, when moved, stays.
  setMasterFader(grMasterFader.fLastMasterFaderLevel, false);
  setAllInputGains(false);
  setAllLiveEQ();
  setMouseCursorNormal();
  guiSetActiveGadget(gWEP.txtDummy);
  return 1;
}

void WEP_cmdApplyDevChgs_Click() {
  const int m = grProdForDevChgs.nDevMapPtr;
  const tyDevMap* pMap = m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? &gaDevMapForDevChgs[static_cast<size_t>(m)] : nullptr;
  if (pMap) {
    if (pMap->nAudioDriver != gnCurrAudioDriver) {
      closeDevices(gnCurrAudioDriver);
      setCurrAudioDriver(pMap->nAudioDriver);
    }
    loadArrayPhysicalDevs(pMap->nAudioDriver, false);
  }
  if (!valProdDevices(0, 0)) return;
  if (pMap && !pMap->bNewDevMap) {
    if (const std::string sLine = changeWorthANewMap(*pMap); !sLine.empty()) {
      const int nAnswer =
          OptionRequester(0, 0, applyCaption() + "|" + sLine + "||" + Lang("WEP", "SaveAsNewOrApply"),
                          Lang("WEP", "SaveAsNewDevMap") + "...|" + Lang("WEP", "ApplyToCurrDevMap") + "|" +
                              Lang("Btns", "Cancel"),
                          200, GUI_ICON_QUESTION, WET, "");
      if (nAnswer == 1) {
        WEP_cmdSaveAsDevMap_Click();
        return;
      }
      // Only the second button applies: Cancel, Escape, the close box and a
      // question that could not be shown all leave the edits waiting.
      if ((nAnswer & 0xFFFF) != 2) return;
    }
  }
  const bool bApplied = WEP_applyDevChgs() != 0;
  WEP_displayAudDev(gnCurrAudDevNo < 0 ? 0 : gnCurrAudDevNo);
  WEP_displayVidAudDev(gnCurrVidAudDevNo < 0 ? 0 : gnCurrVidAudDevNo);
  WEP_displayLiveDev(gnCurrLiveDevNo < 0 ? 0 : gnCurrLiveDevNo);
  WEP_displayInGrp(gnCurrInGrpNo < 0 ? 0 : gnCurrInGrpNo);
  // A refused apply leaves the devices in force as they were, states too:
  // the edits' states belong to bindings that did not take effect.
  if (bApplied) copyDevStatesFromDevChgsToDev();
  WEP_setRetryActivateBtn();
}

void WEP_cmdUndoDevChgs_Click() {
  gbInUndoOrRedo = true;
  WEP_retakeDevCopies();
  guiSetActiveGadget(gWEP.txtDummy);
  gbInUndoOrRedo = false;
}

std::string WEP_nameCuesKnow(const std::string& sOrigLogicalDev, const std::string& sLogicalDev) {
  return trimBlanks(sOrigLogicalDev).empty() ? sLogicalDev : sOrigLogicalDev;
}

void WEP_retakeDevCopies() {
  copyDeviceTables(grProdForDevChgs, grProd);
  grProdForDevChgs.sDevMapName = grProd.sDevMapName;
  grProdForDevChgs.nDevMapPtr = grProd.nDevMapPtr;
  grProdForDevChgs.nDevMapCPtr = grProd.nDevMapCPtr;
  loadDevMapsForDevChgs(true);
  const int m = grProdForDevChgs.nDevMapPtr;
  if (m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) &&
      gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver != gnCurrAudioDriver) {
    closeDevices(gnCurrAudioDriver);
    setCurrAudioDriver(gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver);
  }
  restoreASIOGroupForDevMap();
  loadMidiControl(1);
  loadNetworkControl(1);
  WEP_setDevChgsBtns();
  if (gbProdPropertiesLoaded) {
    WEP_setRetryActivateBtn();
    // The rows' lists were filled for the map and driver edited: they offer
    // the devices of the map in force again.
    WEP_loadDevsForProd();
    WEP_displayAudDev(0);
    WEP_displayVidAudDev(0);
    WEP_displayLiveDev(0);
    WEP_displayInGrp(0);
    WEP_displayCtrlDevGroups();
    WEP_setDevMapButtons();
  }
  setMasterFader(grMasterFader.fLastMasterFaderLevel, false);
  setAllInputGains(false);
  setAllLiveEQ();
  // The run's enables follow the production's own devices again: a kind
  // the edits given up had added is not required.
  resetSessionOptions(0);
}
