// The import of the ticked cues. The selection is checked first (labels,
// starts and targets that the import would break, devices it needs); only
// then is anything copied. The cues are added as the editor adds cues, with
// records of their own, so that the import is undone as one group.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <set>
#include <type_traits>
#include <unordered_set>

#include "audio/FileFormat.h"
#include "audio/VUMeters.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmImport.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Hotkeys.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/LockTable.h"
#include "playback/PlayOrder.h"
#include "playback/RunEnables.h"
#include "playback/Threads.h"
#include "playback/TimeOfDay.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmEditProdDevs.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::vector<tyImportCueLabel> gaImportCueLabel;

namespace {

constexpr int kLockSite = 701;
constexpr int kMaxLabelTries = 10000;
const std::string kEntryGap = "\r\n\r\n";

std::string title() { return Lang("WIM", "Window"); }

// An undo item of a record the import added, closed when the import is done.
struct tyAdded {
  int32_t nHandle;
  char cKind;   // 'C' cue, 'S' sub-cue, 'A' item
  int nPtr;
};

std::vector<int> selectedCues() {
  std::vector<int> a;
  for (int r = 0; r < guiCountGadgetItems(gWIM.grdAddCues); ++r)
    if ((guiGetGadgetItemState(gWIM.grdAddCues, r) & GUI_ITEM_CHECKED) && r + 1 <= gn2ndLastCue) a.push_back(r + 1);
  return a;
}

std::string entryHead(const tyCue& c) { return kEntryGap + "  " + c.sCue + "  " + c.sDescr + "\r\n"; }

bool isAutoStart(int nMethod) { return nMethod == JIX_ACT_AUTO || nMethod == JIX_ACT_AUTO_PLUS_CONF; }

// The sub-cues of a cue of the other production, in chain order.
std::vector<int> subsOf2nd(int nCue) {
  std::vector<int> a;
  for (int j = a2ndCue[nCue].nFirstSubIndex; j > 0 && a.size() <= static_cast<size_t>(gn2ndLastSub); j = a2ndSub[j].nNextSubIndex)
    a.push_back(j);
  return a;
}

// The cue labels a sub-cue names.
std::vector<std::string> targetsOf(const tySub& s) {
  std::vector<std::string> a;
  const std::string& t = s.sSubType;
  if (t == "G") a.push_back(s.sGoToCue);
  else if (t == "L") a.push_back(s.sLCCue);
  else if (t == "Q") a.push_back(s.sCallCue);
  else if (t == "T") a.push_back(s.sSetPosCue);
  else if (t == "S") {
    for (int n = 0; n < 5; ++n)
      if (s.nSFRCueType[n] == 12) a.push_back(s.sSFRCue[n]);
  } else if (t == "J") {
    for (const tyEDCueItem& e : s.aEDCueItem) {
      a.push_back(e.sEDCueFirst);
      a.push_back(e.sEDCueLast);
    }
  }
  return a;
}

// Every label field of a sub-cue without items, through the translation.
void translateTargets(tySub& s) {
  s.sGoToCue = WIM_translateCueLabel(s.sGoToCue);
  s.sLCCue = WIM_translateCueLabel(s.sLCCue);
  s.sCallCue = WIM_translateCueLabel(s.sCallCue);
  s.sSetPosCue = WIM_translateCueLabel(s.sSetPosCue);
  for (std::string& l : s.sSFRCue) l = WIM_translateCueLabel(l);
  for (tyEDCueItem& e : s.aEDCueItem) {
    e.sEDCueFirst = WIM_translateCueLabel(e.sEDCueFirst);
    e.sEDCueLast = WIM_translateCueLabel(e.sEDCueLast);
  }
}

// Calls fn(name, group, device type) on each device name sub-cue s names:
// the video audio device, the lighting device, each message's device, the
// playlist's devices, the devices of its audio-file items (in aAuds) and
// the outputs and inputs of its live-input items.
template <class Sub, class Auds, class Fn>
void forEachDeviceName(Sub& s, Auds& aAuds, Fn fn) {
  const std::string& t = s.sSubType;
  if (t == "A") fn(s.sVideoLogicalAudioDev, 2, -1);
  else if (t == "K") fn(s.sLTLogicalDev, 4, s.nLTDevType);
  else if (t == "M") {
    for (auto& m : s.aCtrlSend) fn(m.sCMLogicalDev, 5, m.nCSDevType);
  } else if (t == "P") {
    for (auto& d : s.sPLLogicalDev) fn(d, 1, -1);
  } else if (t == "F") {
    for (int k = s.nFirstAudIndex; k > 0; k = aAuds[k].nNextAudIndex)
      if (aAuds[k].nFileFormat == 1)
        for (auto& d : aAuds[k].sLogicalDev) fn(d, 1, -1);
  } else if (t == "I") {
    for (int k = s.nFirstAudIndex; k > 0; k = aAuds[k].nNextAudIndex) {
      for (auto& d : aAuds[k].sLogicalDev) fn(d, 1, -1);
      for (auto& d : aAuds[k].sInputLogicalDev) fn(d, 6, -1);
    }
  }
}

// The other production's device sName (of group nGrp and, for lighting and
// control send, of device type nType) is entry e.
bool isImportDev(const tyImportDev& e, const std::string& sName, int nGrp, int nType) {
  return e.nDevGrp == nGrp && e.s2ndLogicalDev == sName && ((nGrp != 4 && nGrp != 5) || e.nDevType == nType);
}

// An imported cue names its devices as this production does: the names
// matched may differ in blanks around them.
void nameDevicesAsHere(int nSub) {
  forEachDeviceName(aSub[nSub], aAud, [](std::string& sName, int nGrp, int nType) {
    if (sName.empty()) return;
    for (const tyImportDev& e : gaImportDev)
      if (isImportDev(e, sName, nGrp, nType) && !e.s1stLogicalDev.empty()) {
        sName = e.s1stLogicalDev;
        return;
      }
  });
}

// The manual-start list and its text, for the selected cues.
std::vector<std::string> manualStarts(const std::vector<int>& aSel, std::string& sText) {
  std::set<std::string> aSelLabels;
  for (int i : aSel) aSelLabels.insert(a2ndCue[i].sCue);
  std::vector<std::string> aList;
  sText = Lang("WIM", "Manual1");
  for (int i : aSel) {
    const tyCue& c = a2ndCue[i];
    if (c.bHotkey) {
      for (int e = 1; e <= gnLastCue; ++e)
        if (aCue[e].bHotkey && aCue[e].sHotkey == c.sHotkey) {
          aList.push_back(c.sCue);
          sText += entryHead(c) + "    (" + LangWithParams("WIM", "HotkeyAlreadyUsed", c.sHotkey, aCue[e].sCue) + ")";
          break;
        }
    } else if (isAutoStart(c.nActivationMethod) && c.nAutoActCueSelType == 0 && !aSelLabels.count(c.sAutoActCue)) {
      aList.push_back(c.sCue);
      sText += entryHead(c) + "    (" + LangWithParams("WIM", "AutoNotIncluded", c.sAutoActCue) + ")";
    }
  }
  return aList;
}

// The refusal text for targets outside the selection, "" when there are none.
std::string targetsOutside(const std::vector<int>& aSel) {
  std::set<std::string> aSelLabels;
  for (int i : aSel) aSelLabels.insert(a2ndCue[i].sCue);
  std::string sText;
  for (int i : aSel)
    for (int j : subsOf2nd(i))
      for (const std::string& l : targetsOf(a2ndSub[j]))
        if (!trimBlanks(l).empty() && !aSelLabels.count(l))
          sText += entryHead(a2ndCue[i]) + "    (" + LangWithParams("WIM", "TargetNotIncluded", l) + ")";
  return sText.empty() ? "" : Lang("WIM", "Manual2") + sText;
}

// Marks the devices the selection uses; true when each has its match here.
bool markDevicesUsed(const std::vector<int>& aSel) {
  for (tyImportDev& e : gaImportDev) {
    e.b2ndUsedInCues = false;
    e.s2ndCues.clear();
  }
  for (int i : aSel)
    for (int j : subsOf2nd(i))
      forEachDeviceName(a2ndSub[j], a2ndAud, [i](const std::string& sName, int nGrp, int nType) {
        if (sName.empty()) return;
        for (tyImportDev& e : gaImportDev) {
          if (!isImportDev(e, sName, nGrp, nType)) continue;
          e.b2ndUsedInCues = true;
          e.s2ndCues += (e.s2ndCues.empty() ? "" : ", ") + a2ndCue[i].sCue;
        }
      });
  return std::all_of(gaImportDev.begin(), gaImportDev.end(),
                     [](const tyImportDev& e) { return !e.b2ndUsedInCues || !trimBlanks(e.s1stLogicalDev).empty(); });
}

// Whether this production has a lighting or control-send device named as
// entry e but of another type: the import cannot create a second of that name.
bool nameTakenByOtherType(const tyImportDev& e) {
  const std::string sName = trimBlanks(e.s2ndLogicalDev);
  auto taken = [&](const auto& aHere) {
    return std::any_of(aHere.begin(), aHere.end(), [&](const auto& d) { return trimBlanks(d.sLogicalDev) == sName; });
  };
  if (e.nDevGrp == 4) return taken(grProd.aLightingLogicalDevs);
  if (e.nDevGrp == 5) return taken(grProd.aCtrlSendLogicalDevs);
  return false;
}

// The refusal's list of the used devices still missing, each under the
// reason it could not be created.
std::string missingDevicesText() {
  const std::string s2nd = getFileNamePart(gs2ndCueFile), s1st = getFileNamePart(gsCueFile);
  std::string sNoRoom, sOtherType;
  for (const tyImportDev& e : gaImportDev) {
    if (!e.b2ndUsedInCues || !trimBlanks(e.s1stLogicalDev).empty()) continue;
    (nameTakenByOtherType(e) ? sOtherType : sNoRoom) += "    " + e.s2ndLogicalDev + "\r\n";
  }
  std::string sText;
  if (!sNoRoom.empty()) sText = LangWithParams("WIM", "Devices1", s2nd, s1st) + "\n\n" + sNoRoom;
  if (!sOtherType.empty())
    sText += (sText.empty() ? "" : "\n") + LangWithParams("WIM", "DevicesOtherType", s2nd, s1st) + "\n\n" + sOtherType;
  return sText;
}

std::string labelFree(const std::string& sFirst) {
  std::unordered_set<std::string> aInUse;
  for (int c = 1; c <= gnLastCue; ++c) aInUse.insert(upperCaseText(aCue[c].sCue));
  std::string s = sFirst;
  for (int n = 0; aInUse.count(upperCaseText(s)) && n < kMaxLabelTries; ++n)
    s = generateNextCueLabel(s, grProd.nCueLabelIncrement, "", 0);
  return s;
}

// The item label of item nAudNo of a sub-cue labelled sSubLabel.
std::string itemLabel(const std::string& sSubLabel, int nAudNo, int nAudCount) {
  if (nAudCount <= 1) return sSubLabel;
  if (!sSubLabel.empty() && sSubLabel.back() == '>')
    return sSubLabel.substr(0, sSubLabel.size() - 1) + "." + std::to_string(nAudNo) + ">";
  return sSubLabel + "<." + std::to_string(nAudNo) + ">";
}

// Copies the other production's sub-cue j (with its items) into cue F.
void copySub(int F, int j, int nSubCount, int& nPrevSub, std::vector<tyAdded>& aUndo) {
  const int n = gnLastSub + 1;
  // The sub-cue added last is not the editor's to validate: it is whole once copied.
  nEditSubPtr = -1;
  if (!addSub(F, n)) return;
  aUndo.push_back({preChangeSubL(1, "Import Cues", -1, JIX_UNDO_ACTION_ADD_SUB, -1, 0, aSub[n].nSubId), 'S', n});
  const int nId = aSub[n].nSubId, nKey = aSub[n].nNodeKey;
  tySub& s = aSub[n];
  s = a2ndSub[j];
  s.nSubId = nId;
  s.nNodeKey = nKey;
  s.nSubRef = ++gnLastSubRef;
  // The reference number of the sub-cue a level change acts on was the
  // other production's: the relink after the import finds the target's new
  // one from its sub-cue number.
  s.nLCSubRef = grSubDef.nLCSubRef;
  // Its target's places were the other production's too: read here, they
  // name whatever record stands there, whose devices would decide which of
  // the level change's devices take part. The relink finds the target.
  s.nLCCuePtr = grSubDef.nLCCuePtr;
  s.nLCSubPtr = grSubDef.nLCSubPtr;
  s.nLCAudPtr = grSubDef.nLCAudPtr;
  s.bExists = true;
  s.sCue = aCue[F].sCue;
  s.nCueIndex = F;
  s.nPrevSubIndex = nPrevSub;
  s.nNextSubIndex = -1;
  if (nPrevSub > 0) aSub[nPrevSub].nNextSubIndex = n;
  else aCue[F].nFirstSubIndex = n;
  s.bHotkey = aCue[F].bHotkey;
  s.bExtAct = aCue[F].bExtAct;
  s.bCallable = aCue[F].bCallable;
  s.nFirstAudIndex = -1;
  nameDevicesAsHere(n);  // and its items' as each is copied
  s.sSubLabel = nSubCount == 1 ? aCue[F].sCue : aCue[F].sCue + "<" + std::to_string(s.nSubNo) + ">";
  setDerivedSubFields(n, true);
  nPrevSub = n;
  if (!s.bSubTypeHasAuds) {
    translateTargets(s);
    return;
  }
  int nCount = 0;
  for (int k = a2ndSub[j].nFirstAudIndex; k > 0; k = a2ndAud[k].nNextAudIndex) ++nCount;
  int nPrevAud = -1;
  for (int k = a2ndSub[j].nFirstAudIndex; k > 0; k = a2ndAud[k].nNextAudIndex) {
    const int m = gnLastAud + 1;
    addAud(F, n, m);
    aUndo.push_back({preChangeAudL(1, "Import Cues", -1, JIX_UNDO_ACTION_ADD_AUD, -1, 0, aAud[m].nAudId), 'A', m});
    const int nAudId = aAud[m].nAudId;
    tyAud& a = aAud[m];
    a = a2ndAud[k];
    a.nAudId = nAudId;
    a.bExists = true;
    a.sCue = aCue[F].sCue;
    a.nCueIndex = F;
    a.nSubIndex = n;
    a.nFileDataPtr = grAudDef.nFileDataPtr;
    a.nPrevAudIndex = nPrevAud;
    a.nNextAudIndex = -1;
    if (nPrevAud > 0) aAud[nPrevAud].nNextAudIndex = m;
    else aSub[n].nFirstAudIndex = m;
    nPrevAud = m;
    // A control send's MIDI file is one of its sub-cue's items. The old
    // index is looked up in the other production's sub-cue: a message
    // already pointed at its new index could otherwise be taken for a later
    // item's old one.
    if (aSub[n].bSubTypeM)
      for (size_t i = 0; i < aSub[n].aCtrlSend.size(); ++i)
        if (a2ndSub[j].aCtrlSend[i].nMidiFileAudPtr == k) aSub[n].aCtrlSend[i].nMidiFileAudPtr = m;
    if (!a.sFileName.empty()) {
      a.sStoredFileName = encodeFileName(a.sFileName);
      a.sFileExt = getExtensionPart(a.sFileName);
      a.nFileFormat = getFileFormat(a.sFileName);
    }
    a.sAudLabel = itemLabel(aSub[n].sSubLabel, a.nAudNo, nCount);
    nameDevicesAsHere(n);
    setDerivedAudFields(m);
    if (a.nFileFormat == 4) saveLastPicInfo(m);
  }
  setDerivedSubFields(n, true);
  generatePlayOrder(n, true);
}

// A description the editor made names its target by label, as the other
// production labelled it: once the imported cues are linked it is made again
// from the label the target has here, as a renumbering does.
void describeTargetsByNewLabels(int F) {
  for (int j = aCue[F].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (!aSub[j].bSubTypeHasAuds) setDefaultSubDescr(j, false);
  setDefaultCueDescr(F, aCue[F].nFirstSubIndex);
}

// The rows of audio outputs the device pages show under the driver in force.
int outputRows() {
  return static_cast<int>(std::min<std::ptrdiff_t>(WEP_audioOutputRows(), std::ssize(grProd.aAudioLogicalDevs)));
}

int freeOutputRows() {
  const auto& aOut = grProd.aAudioLogicalDevs;
  return static_cast<int>(std::count_if(aOut.begin(), aOut.begin() + outputRows(),
                                        [](const tyAudioLogicalDev& d) { return trimBlanks(d.sLogicalDev).empty(); }));
}

// How many outputs of the other production this one lacks (each name once).
int outputsToAdd() {
  std::set<std::string> aNames;
  for (const auto& d2 : gr2ndProd.aAudioLogicalDevs) {
    const std::string sName = trimBlanks(d2.sLogicalDev);
    if (sName.empty()) continue;
    if (std::none_of(grProd.aAudioLogicalDevs.begin(), grProd.aAudioLogicalDevs.end(),
                     [&](const tyAudioLogicalDev& d) { return trimBlanks(d.sLogicalDev) == sName; }))
      aNames.insert(sName);
  }
  return static_cast<int>(aNames.size());
}

// An output that gives way leaves the working copy of every device map too:
// a map saved with a device for it would bind an output the production no
// longer has.
void dropFromWorkingMaps(const std::string& sName) {
  for (int m = 0; m <= gnLastDevMapForDevChgs && m < std::ssize(gaDevMapForDevChgs); ++m) {
    tyDevMap& map = gaDevMapForDevChgs[static_cast<size_t>(m)];
    int d = map.nFirstDevIndex;
    for (int nSteps = 0; d >= 0 && d < std::ssize(gaDevForDevChgs) && nSteps <= gnLastDevForDevChgs; ++nSteps) {
      tyDev& r = gaDevForDevChgs[static_cast<size_t>(d)];
      const int nPrev = r.nPrevDevIndex, nNext = r.nNextDevIndex;
      if (r.bExists && r.nDevGrp == JIX_DEVGRP_AUDIO_OUTPUT && trimBlanks(r.sLogicalDev) == sName) {
        if (nPrev >= 0) gaDevForDevChgs[static_cast<size_t>(nPrev)].nNextDevIndex = nNext;
        else map.nFirstDevIndex = nNext;
        if (nNext >= 0) gaDevForDevChgs[static_cast<size_t>(nNext)].nPrevDevIndex = nPrev;
        r = grDevDef;
        r.bExists = false;
      }
      d = nNext;
    }
  }
}

// Outputs no item or playlist uses make room for the ones the import needs:
// they are emptied and the named ones closed up from the first row.
void dropUnusedOutputs() {
  auto& aOut = grProd.aAudioLogicalDevs;
  for (auto& d : aOut) {
    const std::string sName = trimBlanks(d.sLogicalDev);
    if (sName.empty()) continue;
    bool bUsed = false;
    for (int j = 1; j <= gnLastSub && !bUsed; ++j) {
      const tySub& s = aSub[j];
      if (s.sSubType == "P")
        bUsed = std::any_of(s.sPLLogicalDev.begin(), s.sPLLogicalDev.end(), [&](const std::string& x) { return trimBlanks(x) == sName; });
      if (s.sSubType == "F" || s.sSubType == "I")
        for (int k = s.nFirstAudIndex; k > 0 && !bUsed; k = aAud[k].nNextAudIndex)
          bUsed = std::any_of(aAud[k].sLogicalDev.begin(), aAud[k].sLogicalDev.end(),
                              [&](const std::string& x) { return trimBlanks(x) == sName; });
    }
    if (!bUsed) {
      dropFromWorkingMaps(sName);
      d.sLogicalDev.clear();
    }
  }
  // Every row left without a name, an unused one among them, loses its device too.
  std::stable_partition(aOut.begin(), aOut.end(), [](const tyAudioLogicalDev& d) { return !trimBlanks(d.sLogicalDev).empty(); });
  for (auto& d : aOut)
    if (trimBlanks(d.sLogicalDev).empty()) {
      d.sLogicalDev.clear();
      d.nPhysDevPtr = d.nBassDevice = d.nBassASIODevice = -1;
    }
}

}  // namespace

std::string WIM_translateCueLabel(const std::string& sLabel) {
  for (const tyImportCueLabel& e : gaImportCueLabel)
    if (e.sOldCue == sLabel) return e.sNewCue;
  return sLabel;
}

namespace {

// The Devices tab's working copies taken again from the production, which
// the import changed directly.
void retakeDevCopies() {
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
}

}  // namespace

void WIM_cmdAddSelected_Click() {
  const LongLockHold longHold;  // thousands of cues may come in
  CueListLock lock(kLockSite);
  const bool bPreserve = guiGetGadgetState(gWIM.optPreserveCueNumbers) == 1;
  std::vector<std::string> aManual;
  for (int nPass = 1;; ++nPass) {
    const std::vector<int> aSel = selectedCues();
    if (bPreserve)
      for (int i : aSel)
        for (int c = 1; c <= gnLastCue; ++c)
          if (upperCaseText(aCue[c].sCue) == upperCaseText(a2ndCue[i].sCue)) {
            jixMessageRequester(title(), LangWithParams("WIM", "CueNumberAlreadyUsed", a2ndCue[i].sCue), MB_ICONERROR);
            return;
          }
    if (aSel.empty()) return;
    std::string sManual;
    aManual = manualStarts(aSel, sManual);
    if (!aManual.empty() && nPass == 1 &&
        jixMessageRequester(title(), sManual + "\n\n" + Lang("WIM", "Proceed?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    if (const std::string sOutside = targetsOutside(aSel); !sOutside.empty()) {
      jixMessageRequester(title(), sOutside, MB_ICONERROR);
      return;
    }
    if (markDevicesUsed(aSel)) break;
    if (nPass == 1) {
      WIM_createDevices();
      WIM_setupDevices();
      continue;
    }
    jixMessageRequester(title(), missingDevicesText() + "\n" + Lang("WIM", "Devices2"), MB_ICONWARNING);
    setMouseCursorNormal();
    WIM_Form_Unload();
    // The devices the first pass made (and the outputs it let go) stay.
    retakeDevCopies();
    return;
  }

  const std::vector<int> aSel = selectedCues();
  // As for any cue added in the editor, the sub-cue it shows must be valid first.
  if (nEditSubPtr > 0 && !valSub()) return;
  checkMaxCue(gnLastCue + static_cast<int>(aSel.size()));
  setMouseCursorBusy();
  const int nCombo = guiGetGadgetState(gWIM.cboTargetCue);
  const int E = std::clamp(nCombo + 1, 1, gnLastCue + 1);
  // A MIDI cue number a cue here holds stays with it: an imported cue holding
  // it too would take the number's messages when it stands first.
  std::unordered_set<std::string> aMidiInUse;
  for (int c = 1; c <= gnLastCue; ++c)
    if (const std::string s = trimBlanks(aCue[c].sMidiCue); !s.empty()) aMidiInUse.insert(s);
  // Labels first, so that a reference to a cue further down the selection follows it.
  gaImportCueLabel.clear();
  std::vector<tyAdded> aUndo;
  int32_t nOwner = 0;
  for (size_t n = 0; n < aSel.size(); ++n) {
    const int F = E + static_cast<int>(n);
    if (!addCue(F)) break;
    const int32_t h = preChangeCueL(1, "Import Cues", -1, JIX_UNDO_ACTION_ADD_CUE, -1, 6, aCue[F].nCueId);
    if (n == 0) nOwner = h;
    else aUndo.push_back({h, 'C', F});
    const int nId = aCue[F].nCueId, nKey = aCue[F].nNodeKey;
    tyCue& c = aCue[F];
    c = a2ndCue[aSel[n]];
    c.nCueId = nId;
    c.nNodeKey = nKey;
    if (aMidiInUse.count(trimBlanks(c.sMidiCue)) > 0) c.sMidiCue = grCueDef.sMidiCue;
    gaImportCueLabel.push_back({c.sCue, c.sCue});
    if (!bPreserve) {
      c.sCue = grCueDef.sCue;
      c.sCue = labelFree(generateNextCueLabel(F > 1 ? aCue[F - 1].sCue : "", grProd.nCueLabelIncrement, "", 0));
      c.nLinkedToCuePtr = grCueDef.nLinkedToCuePtr;
      c.nFirstLinkedCuePtr = grCueDef.nFirstLinkedCuePtr;
    }
    gaImportCueLabel.back().sNewCue = c.sCue;
    c.nFirstSubIndex = -1;
  }
  const int nAdded = static_cast<int>(gaImportCueLabel.size());
  for (int n = 0; n < nAdded; ++n) {
    const int F = E + n;
    tyCue& c = aCue[F];
    if (std::find(aManual.begin(), aManual.end(), gaImportCueLabel[n].sOldCue) != aManual.end()) {
      c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_MAN;
      c.nAutoActCueSelType = grCueDef.nAutoActCueSelType;
      c.sAutoActCue = grCueDef.sAutoActCue;
      c.nAutoActPosn = grCueDef.nAutoActPosn;
      c.bHotkey = c.bExtAct = c.bCallable = false;
      c.sHotkey = grCueDef.sHotkey;
      c.sHotkeyLabel = grCueDef.sHotkeyLabel;
    }
    c.sAutoActCue = WIM_translateCueLabel(c.sAutoActCue);
    setDerivedCueFields(F, true);
    const std::vector<int> aSubs = subsOf2nd(aSel[n]);
    int nPrevSub = -1;
    for (int j : aSubs) copySub(F, j, static_cast<int>(aSubs.size()), nPrevSub, aUndo);
  }
  // A level change's target and so its state and devices are known only
  // once the imported cues are linked; the records' undo copies take them.
  setCuePtrs(0);
  for (int n = 0; n < nAdded; ++n) describeTargetsByNewLabels(E + n);
  for (int n = 0; n < nAdded; ++n) setInitCueStates(E + n, -1, 0, 1, 0);
  // The records' own undo items close before the group's first one.
  for (const tyAdded& u : aUndo) {
    if (u.cKind == 'C') postChangeCueL(u.nHandle, 0, u.nPtr);
    else if (u.cKind == 'S') postChangeSubL(u.nHandle, 0, u.nPtr);
    else postChangeAudL(u.nHandle, 0, u.nPtr);
  }
  gbCuesImported = true;
  validateDevMaps();
  setCuePtrs(0);
  propagateFileInfo();
  setTimeBasedCues(-1);
  WET_enableTBTButton(18, 1);
  WET_setEditorButtons();
  // The first cue imported is shown, as after any add: what the panels
  // showed has moved, and an edit must land on the cue the operator sees.
  showImportedCues(nAdded > 0 ? aCue[E].nNodeKey : -1);
  WMN_loadHotkeyPanel();
  populateGrid();
  clearVUDisplay();
  checkDevMap(grProd.nDevMapPtr, grProd.nDevMapCPtr);
  WIM_loadTargetCueCombo();
  WIM_clearAll();
  gnCallOpenNextCues = 1;
  gbCallLoadDispPanels = true;
  if (nOwner > 0) postChangeCueL(nOwner, 0, E, -1, "Import Cues");
  setMouseCursorNormal();
  const std::string sCount = nAdded == 1 ? Lang("WIM", "Imported1") : LangWithParams("WIM", "Imported>1", std::to_string(nAdded));
  jixMessageRequester(title(), sCount + "\n\n" + Lang("WIM", "ProdFolderNote"), MB_ICONINFORMATION);
  WIM_Form_Unload();
  retakeDevCopies();
  resetSessionOptions(0);
}

namespace {

// A network send device's entry is made from the map alone: its name,
// protocol, role and remote device are the production's, and without them
// the production would not count the entry as its own nor open it.
void takeNetworkSettings(int nDev, const tyCtrlSendLogicalDev& l) {
  const tyDev& d = gaDevForDevChgs[static_cast<size_t>(nDev)];
  if (d.nDevType != JIX_DEVTYPE_NETWORK_OUT || d.nPhysDevPtr < 0 || d.nPhysDevPtr > gnLastNetworkControl) return;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(d.nPhysDevPtr)];
  e.sLogicalDev = l.sLogicalDev;
  e.nCtrlNetworkRemoteDev = l.nRemoteDev;
  e.nNetworkProtocol = l.nNetworkProtocol;
  e.nNetworkRole = l.nNetworkRole;
  e.nReloadNamesDelayMs = l.nDelayBeforeReloadNames;
  setDerivedNetworkFields(d.nPhysDevPtr);
  setUseNetworkControlPtrs();
}

}  // namespace

void WIM_createDevices() {
  loadDevMapsForDevChgs(false);
  auto& aOut = grProd.aAudioLogicalDevs;
  // An output set up ahead of the cues that will use it is the user's: the
  // outputs no cue uses give way only when the rows lack room.
  if (freeOutputRows() < outputsToAdd()) dropUnusedOutputs();
  // A device goes only into a slot the device pages show: audio outputs and
  // live inputs have as many as the driver in force allows.
  auto addMissing = [](auto& aHere, const auto& aThere, int nGrp, int nFixedType, auto outs, auto ins, int nSlots) {
    const auto end = aHere.begin() + std::min<std::ptrdiff_t>(nSlots, std::ssize(aHere));
    for (const auto& d2 : aThere) {
      const std::string sName = trimBlanks(d2.sLogicalDev);
      if (sName.empty()) continue;
      if (std::any_of(aHere.begin(), aHere.end(), [&](const auto& d) { return trimBlanks(d.sLogicalDev) == sName; })) continue;
      const auto it = std::find_if(aHere.begin(), end, [](const auto& d) { return trimBlanks(d.sLogicalDev).empty(); });
      if (it == end) continue;
      *it = d2;
      it->nDevId = ++gnLastDevId;
      const int nType = nFixedType >= 0 ? nFixedType : it->nDevType;
      const int nDev = addDevToDevChgs(nGrp, nType, it->nDevId, it->sLogicalDev, outs(*it), ins(*it), -1);
      if (nDev < 0) continue;
      setPhysDevForDevChgsIfReqd(nDev, static_cast<int>(it - aHere.begin()));
      if constexpr (std::is_same_v<std::decay_t<decltype(*it)>, tyCtrlSendLogicalDev>)
        takeNetworkSettings(nDev, *it);
    }
  };
  const auto none = [](const auto&) { return 0; };
  addMissing(aOut, gr2ndProd.aAudioLogicalDevs, 1, 0, [](const tyAudioLogicalDev& d) { return d.nNumChans; }, none,
             WEP_audioOutputRows());
  addMissing(grProd.aLiveInputLogicalDevs, gr2ndProd.aLiveInputLogicalDevs, 6, 13, none,
             [](const tyLiveInputLogicalDev& d) { return d.nNumInputChans; }, WEP_liveInputRows());
  addMissing(grProd.aLightingLogicalDevs, gr2ndProd.aLightingLogicalDevs, 4, -1, none, none, JIX_MAX_LIGHTING_LOGICAL_DEV);
  addMissing(grProd.aCtrlSendLogicalDevs, gr2ndProd.aCtrlSendLogicalDevs, 5, -1, none, none,
             JIX_MAX_CTRL_SEND_LOGICAL_DEV);
  applyDevMapsForDevChgs();
  mapCtrlLogicalDevsToPhysicalDevs();
  setDisplayPanFlags();
}
