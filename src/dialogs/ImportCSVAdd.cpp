// The console's cues as control-send cues: built into the second production
// from the cue list read, then the ticked ones copied in before the chosen
// cue, with labels kept or generated. The cues are added as the editor adds
// cues, with records of their own, so that one undo takes the import away.
#include <algorithm>
#include <unordered_set>

#include "audio/VUMeters.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmImportCSV.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Hotkeys.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/LockTable.h"
#include "playback/RunEnables.h"
#include "playback/Threads.h"
#include "playback/TimeOfDay.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kLockSite = 710;
constexpr int kMaxLabelTries = 10000;
constexpr int kMsgTypeMSC = 6, kMSCFormatLighting = 1, kMSCCommandGo = 1;
const char* const kUndoText = "Import Cues";

std::string title() { return Lang("WIC", "Window"); }

std::string trimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<int> tickedCues() {
  std::vector<int> a;
  const int g = gWIC.grdAddCues;
  for (int r = 0; r < guiCountGadgetItems(g); ++r)
    if ((guiGetGadgetItemState(g, r) & GUI_ITEM_CHECKED) && r + 1 <= gn2ndLastCue) a.push_back(r + 1);
  return a;
}

// The first label from sFrom on that no cue of the production uses and that
// is none of aKept (upper-case labels still to come in).
std::string freeLabelAfter(const std::string& sFrom, const std::unordered_set<std::string>& aKept) {
  std::unordered_set<std::string> aInUse = aKept;
  for (int c = 1; c <= gnLastCue; ++c) aInUse.insert(upperCaseText(aCue[c].sCue));
  const std::string& sPrefix = grImportCSV.sCuePrefix;
  std::string s = generateNextCueLabel(sFrom, grProd.nCueLabelIncrement, sPrefix, 0);
  for (int n = 0; aInUse.count(upperCaseText(s)) && n < kMaxLabelTries; ++n)
    s = generateNextCueLabel(s, grProd.nCueLabelIncrement, sPrefix, 0);
  return s;
}

// The first ticked cue whose kept label a cue of the production or an
// earlier ticked cue already has, letter case aside ("" when none): console
// numbers 1a and 1A would come in as two cues of one label. A cue without a
// number takes a free label instead, so it clashes with nothing here.
std::string firstKeptLabelInUse(const std::vector<int>& aSel) {
  std::unordered_set<std::string> aInUse;
  for (int c = 1; c <= gnLastCue; ++c) aInUse.insert(upperCaseText(aCue[c].sCue));
  for (int i : aSel) {
    const std::string& sCue = a2ndCue[i].sCue;
    if (trimBlanks(sCue).empty()) continue;
    if (!aInUse.insert(upperCaseText(sCue)).second) return sCue;
  }
  return "";
}

// Why the first ticked cue's MSC GO cannot go out ("" when every one can):
// each character of the console's number is one 7-bit data byte, and the
// send refuses a message longer than the longest it sends. Such a cue
// would never reach the console, and the editor would refuse it.
std::string firstUnsendableGo(const std::vector<int>& aSel) {
  for (int i : aSel) {
    const int j = a2ndCue[i].nFirstSubIndex;
    if (j <= 0) continue;
    const tyCtrlSend& m = a2ndSub[j].aCtrlSend[0];
    const std::string sWhy = "Cue number " + m.sMSQNumber + " cannot be sent to the console: ";
    const auto notAscii = [](char c) { return static_cast<unsigned char>(c) > 0x7F; };
    if (std::any_of(m.sMSQNumber.begin(), m.sMSQNumber.end(), notAscii))
      return sWhy + "a Q Number must contain only ASCII characters (MSC sends 7-bit bytes)";
    const size_t n = buildMSC(0, 0, m.nMSParam2, m.sMSQNumber, m.sMSQList, m.sMSQPath, m.nMSMacro).size();
    if (n > kMSCMaxBytes)
      return sWhy + "the MSC message would be " + std::to_string(n) + " bytes, " + std::to_string(kMSCMaxBytes) +
             " at most";
  }
  return "";
}

// The upper-case labels the ticked cues keep (none when new ones are
// generated): a free label given on the way must not take one of them.
std::unordered_set<std::string> keptLabels(const std::vector<int>& aSel) {
  std::unordered_set<std::string> a;
  if (grImportCSV.bNewCueNos) return a;
  for (int i : aSel)
    if (!trimBlanks(a2ndCue[i].sCue).empty()) a.insert(upperCaseText(a2ndCue[i].sCue));
  return a;
}

// The MSC GO for the console's cue number, on the chosen MIDI device.
void setMSCGo(tySub& s, const std::string& sCueNo) {
  tyCtrlSend& m = s.aCtrlSend[0];
  m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  m.nMSMsgType = kMsgTypeMSC;
  m.sCMLogicalDev = grImportCSV.sLogicalDev;
  m.nMSChannel = grImportCSV.nMSChannel;
  m.nMSParam1 = kMSCFormatLighting;
  m.nMSParam2 = kMSCCommandGo;
  m.sMSQNumber = sCueNo;
  m.sMSQList.clear();
  m.sMSQPath.clear();
  buildDisplayInfoForCtrlSend(s, 0);
}

}  // namespace

void WIC_buildCuesFromETCImport() {
  const std::string sPrefix = trimSpaces(grImportCSV.sCuePrefix);
  const std::string sMark = splitMarkOf(grImportCSV.sDescrSplit);
  gr2ndProd = grProdDef;
  gn2ndLastCue = gn2ndLastSub = gn2ndLastAud = 0;
  for (int e = 0; e < gnETCCueCount; ++e) {
    const tyETCCue& r = gaETCCue[e];
    const int n = e + 1;
    const tyETCLabelParts t = splitETCLabel(r.sLabel, sMark);
    // Spaces left at an end where a page marker was taken off are trimmed:
    // the production file keeps no text's outer spaces, so the cue and its
    // sub-cue would read back otherwise than they came in. Those inside stay.
    const std::string sTrimmed = trimSpaces(t.sDescr);
    const std::string sDescr = sTrimmed.empty() ? "-" : sTrimmed;
    if (a2ndCue.size() <= n) a2ndCue.ensureSize(n + 51);
    if (a2ndSub.size() <= n) a2ndSub.ensureSize(n + 51);
    tyCue& c = a2ndCue[n];
    c = grCueDef;
    c.nNodeKey = ++gnLastNodeKey;
    c.bDefaultDescr = false;
    c.sCue = trimSpaces(sPrefix + r.sCueNo);
    c.sDescr = sDescr;
    c.sPageNo = t.sPage;
    c.sWhenReqd = t.sWhenReqd;
    c.bEnabled = c.bCueCurrentlyEnabled = r.bEnabled;  // the run takes it as it is read
    c.nFirstSubIndex = n;
    tySub& s = a2ndSub[n];
    s = grSubDef;
    s.nSubRef = ++gnLastSubRef;
    s.nNodeKey = ++gnLastNodeKey;
    s.nCueIndex = n;
    s.sCue = c.sCue;
    s.bDefaultSubDescr = false;
    s.nSubNo = 1;
    s.sSubType.assign(1, 'M');
    s.sSubDescr = sDescr;
    setMSCGo(s, trimSpaces(r.sCueNo));
    gn2ndLastCue = gn2ndLastSub = n;
    set2ndLabels(n);
    setDerivedSubFields(n, false);
    setDerivedCueFields2(n, true);
  }
  const int nEnd = gn2ndLastCue + 1;
  if (a2ndCue.size() <= nEnd) a2ndCue.ensureSize(nEnd + 20);
  a2ndCue[nEnd] = grCueDef;
  setCuePtrs2nd(1);
}

void WIC_cmdAddSelected_Click() {
  if (trimBlanks(grImportCSV.sLogicalDev).empty()) {
    jixMessageRequester(title(), LangWithParams("Errors", "MustBeSelected", Lang("WIC", "lblLogicalDev")), MB_ICONWARNING);
    return;
  }
  const LongLockHold longHold;  // thousands of cues may come in
  CueListLock lock(kLockSite);
  const std::vector<int> aSel = tickedCues();
  if (!grImportCSV.bNewCueNos)
    if (const std::string sClash = firstKeptLabelInUse(aSel); !sClash.empty()) {
      jixMessageRequester(title(), LangWithParams("WIC", "CueNumberAlreadyUsed", sClash), MB_ICONERROR);
      return;
    }
  if (const std::string sWhy = firstUnsendableGo(aSel); !sWhy.empty()) {
    jixMessageRequester(title(), sWhy, MB_ICONERROR);
    return;
  }
  if (aSel.empty()) return;
  const std::unordered_set<std::string> aKept = keptLabels(aSel);
  // As for any cue added in the editor, the sub-cue it shows must be valid first.
  if (nEditSubPtr > 0 && !valSub()) return;
  if (!checkMaxCue(gnLastCue + static_cast<int>(aSel.size()))) return;
  setMouseCursorBusy();
  const int T = std::clamp(guiGetGadgetState(gWIC.cboTargetCue) + 1, 1, gnLastCue + 1);
  struct tyAdded {
    int32_t nHandle;
    bool bCue;
    int nPtr;
  };
  std::vector<tyAdded> aUndo;
  int32_t nOwner = 0;
  int nAdded = 0;
  for (size_t k = 0; k < aSel.size(); ++k) {
    const int G = T + static_cast<int>(k);
    if (!addCue(G)) break;
    const int32_t h = preChangeCueL(1, kUndoText, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 6, aCue[G].nCueId);
    if (k == 0) nOwner = h;
    else aUndo.push_back({h, true, G});
    const int nId = aCue[G].nCueId, nKey = aCue[G].nNodeKey;
    tyCue& c = aCue[G];
    c = a2ndCue[aSel[k]];
    c.nCueId = nId;
    c.nNodeKey = nKey;
    // A console cue without a number (and no prefix typed) would come in
    // without a label, which no cue may have: it takes a free one.
    if (grImportCSV.bNewCueNos || trimBlanks(c.sCue).empty()) {
      c.sCue = grCueDef.sCue;
      c.sCue = freeLabelAfter(G > 1 ? aCue[G - 1].sCue : "", aKept);
    }
    c.nFirstSubIndex = -1;
    setDerivedCueFields(G, true);
    const int j = a2ndCue[aSel[k]].nFirstSubIndex;
    const int n = gnLastSub + 1;
    nEditSubPtr = -1;
    if (j > 0 && addSub(G, n)) {
      aUndo.push_back({preChangeSubL(1, kUndoText, -1, JIX_UNDO_ACTION_ADD_SUB, -1, 0, aSub[n].nSubId), false, n});
      const int nSubId = aSub[n].nSubId, nSubKey = aSub[n].nNodeKey;
      tySub& s = aSub[n];
      s = a2ndSub[j];
      s.nSubId = nSubId;
      s.nNodeKey = nSubKey;
      s.nSubRef = ++gnLastSubRef;
      s.bExists = true;
      s.sCue = c.sCue;
      s.nCueIndex = G;
      s.nPrevSubIndex = s.nNextSubIndex = -1;
      c.nFirstSubIndex = n;
      s.bHotkey = c.bHotkey;
      s.bExtAct = c.bExtAct;
      s.nFirstAudIndex = -1;
      s.sSubLabel = c.sCue;
      // The GO goes out on the device and id chosen now: they may have been
      // changed since the file was read.
      setMSCGo(s, s.aCtrlSend[0].sMSQNumber);
      setDerivedSubFields(n, true);
    }
    setInitCueStates(G, -1, 0, 1, 0);
    ++nAdded;
  }
  // The records' own undo items close before the group's first one.
  for (const tyAdded& u : aUndo) {
    if (u.bCue) postChangeCueL(u.nHandle, 0, u.nPtr);
    else postChangeSubL(u.nHandle, 0, u.nPtr);
  }
  gbCuesImported = true;
  const int nLastDevMapBefore = gnLastDevMap;
  validateDevMaps();
  followDroppedDevMaps(nLastDevMapBefore);
  setCuePtrs(0);
  propagateFileInfo();
  setTimeBasedCues(-1);
  WET_enableTBTButton(18, 1);
  WET_setEditorButtons();
  // The first cue imported is shown, as after any add: what the panels
  // showed has moved, and an edit must land on the cue the operator sees.
  showImportedCues(nAdded > 0 ? aCue[T].nNodeKey : -1);
  WMN_loadHotkeyPanel();
  populateGrid();
  clearVUDisplay();
  listAllDevMaps();
  WIC_loadTargetCueCombo();
  for (int r = 0; r < guiCountGadgetItems(gWIC.grdAddCues); ++r) guiSetGadgetItemState(gWIC.grdAddCues, r, 0);
  WIC_setButtons();
  gnCallOpenNextCues = 1;
  gbCallLoadDispPanels = true;
  if (nOwner > 0) postChangeCueL(nOwner, 0, T, -1, kUndoText);
  setMouseCursorNormal();
  const std::string sCount = nAdded == 1 ? Lang("WIM", "Imported1") : LangWithParams("WIM", "Imported>1", std::to_string(nAdded));
  jixMessageRequester(title(), sCount, MB_ICONINFORMATION);
  WIC_Form_Unload();
}
