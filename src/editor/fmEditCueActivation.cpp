// The activation part of the cue properties panel: the method list, the
// gadgets each method shows, what a change of method resets, and the
// auto-start, hotkey, time-of-day and timecode fields, each stored under undo
// with the run-time tables rebuilt.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/MTC.h"
#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/MainWindowLayout.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

int nLastAutoActPosn = 2;

namespace {

bool gbInLoadHotkeyCBO = false;
int gnMethodChangeCounter = 0;

constexpr int kAutoRefTime = 60000;

struct tyMethod {
  int nCode;
  const char* sKey;
};
constexpr tyMethod kMethods[] = {{JIX_ACT_MAN, "acmMan"},
                                 {JIX_ACT_AUTO, "acmAuto"},
                                 {JIX_ACT_CALL_CUE, "acmCallQ"},
                                 {JIX_ACT_HK_TRIGGER, "acmHot"},
                                 {JIX_ACT_HK_TOGGLE, "acmHKTG"},
                                 {JIX_ACT_HK_NOTE, "acmHKNT"},
                                 {JIX_ACT_TIME, "acmTime"},
                                 {JIX_ACT_MAN_PLUS_CONF, "acmM+C"},
                                 {JIX_ACT_AUTO_PLUS_CONF, "acmA+C"},
                                 {JIX_ACT_EXT_TRIGGER, "acmExt"},
                                 {JIX_ACT_EXT_TOGGLE, "acmEXTG"},
                                 {JIX_ACT_EXT_NOTE, "acmEXNT"},
                                 {JIX_ACT_MTC, "acmMTC"}};

tyCue& edited() { return aCue[nEditCuePtr]; }
bool noCue() { return nEditCuePtr < 1 || nEditCuePtr > gnLastCue; }
bool isAuto(int m) { return m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF; }
bool isHotkey(int m) { return (m & JIX_ACT_HOTKEY_BIT) != 0; }
bool isExternal(int m) { return (m & JIX_ACT_EXT_BIT) != 0; }
// Whether the cue starts once its file is loaded, a position that follows no
// cue; the last of the positions the position list offers (1 to 4).
constexpr int kAfterFileLoaded = 4;
bool followsNoCue(const tyCue& c) { return c.nAutoActPosn == kAfterFileLoaded; }
std::string labelText(int g) { return guiIsGadget(g) ? guiGetGadgetText(g) : ""; }

void showGroup(std::initializer_list<int> aGadgets, bool bShow) {
  for (int g : aGadgets) setVisible(g, bShow ? 1 : 0);
}

void setTextIfDiffers(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}

using tyEntries = std::vector<std::pair<std::string, int64_t>>;

// Fills a combo with the entries, texts and item data in order, unless it
// holds them already: a list shown again as it stands is not emptied and
// built again, with its selection passing through none.
void fillCombo(int g, const tyEntries& aEntries) {
  bool bHeld = guiCountGadgetItems(g) == static_cast<int>(aEntries.size());
  for (size_t i = 0; bHeld && i < aEntries.size(); i++) {
    const int nItem = static_cast<int>(i);
    bHeld = guiGetGadgetItemData(g, nItem) == aEntries[i].second && guiGetGadgetItemText(g, nItem) == aEntries[i].first;
  }
  if (bHeld) return;
  guiClearGadgetItems(g);
  for (const auto& [sText, nData] : aEntries) jixAddGadgetItem(g, sText, nData);
}

void refreshGridAndSubPanel() {
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr > 0 ? nEditSubPtr : edited().nFirstSubIndex, -1, 1);
}

// The cue whose candidates the controlling-cue combo holds (0: none). The list
// holds a line per cue, so it is filled only for a cue that shows it: an
// auto-start cue, or one whose method has just become auto-start.
int nAutoActCBOCuePtr = 0;

// The controlling-cue combo's candidates.
void fillAutoActivateCueCBO(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  const int g = gWEC.cboAutoActivateCue;
  nAutoActCBOCuePtr = pCuePtr;
  guiClearGadgetItems(g);
  jixAddGadgetItem(g, "", 0);
  if (pCuePtr > 1 || c.nAutoActCueSelType == 1) jixAddGadgetItem(g, Lang("WEC", "PreviousCue"), 1);
  std::string sSelection;
  std::vector<std::string> aTexts;
  auto add = [&](int i) {
    std::string sText = buildCueForCBO(i);
    if (trimBlanks(sText).empty()) return;
    if (isAuto(c.nActivationMethod) && aCue[i].sCue == c.sAutoActCue) sSelection = sText;
    aTexts.push_back(std::move(sText));
  };
  if (grProd.nRunMode != 0 || (isAuto(c.nActivationMethod) && c.nAutoActCuePtr > pCuePtr)) {
    for (int i = 1; i <= gnLastCue; i++) add(i);
  } else {
    for (int i = pCuePtr - 1; i >= 1; i--) add(i);
  }
  if (sSelection.empty() && c.nAutoActCuePtr > 0 && c.nAutoActCuePtr <= gnLastCue) {
    sSelection = buildCueForCBO(c.nAutoActCuePtr);
    if (!trimBlanks(sSelection).empty()) aTexts.push_back(sSelection);
  }
  guiAddGadgetItems(g, aTexts);
  if (c.nAutoActCueSelType == 1) guiSetGadgetState(g, indexForComboBoxData(g, 1, -1));
  else guiSetGadgetState(g, sSelection.empty() ? -1 : indexForComboBoxText(g, sSelection, -1));
}

// Fills the combo for an auto-start cue and empties it for any other.
void loadAutoActivateCueCBO(int pCuePtr) {
  if (isAuto(aCue[pCuePtr].nActivationMethod)) {
    fillAutoActivateCueCBO(pCuePtr);
  } else {
    nAutoActCBOCuePtr = 0;
    if (guiCountGadgetItems(gWEC.cboAutoActivateCue) > 0) guiClearGadgetItems(gWEC.cboAutoActivateCue);
  }
}

// Per bank and key, the label of the first cue of a hotkey method on it. The
// key list names each key's holder as the key check finds it: a cue
// disabled, or set aside for the run, still holds its key (the run-time
// table, which leaves such cues out, would show the key free).
using tyKeyHolders = std::array<std::array<std::string, JIX_HOTKEY_KEYS>, JIX_HOTKEY_BANKS>;
tyKeyHolders keyHolders() {
  tyKeyHolders a;
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!isHotkey(c.nActivationMethod) || c.nHotkeyBank < 0 || c.nHotkeyBank >= JIX_HOTKEY_BANKS) continue;
    const int k = c.sHotkey.empty() ? -1 : getHotkeyPtrForHotkey(c.sHotkey);
    if (k < 0 || k >= JIX_HOTKEY_KEYS) continue;
    std::string& s = a[static_cast<size_t>(c.nHotkeyBank)][static_cast<size_t>(k)];
    if (s.empty()) s = c.sCue;
  }
  return a;
}

// The key text of the key combo's selection, blank for none or its blank entry.
std::string selectedHotkey() {
  const int nKey = static_cast<int>(getCurrentItemData(gWEC.cboHotkey, -1));
  return nKey < 0 ? "" : hotkeyIndexToText(nKey);
}

void storeActivationMarks(int pCuePtr) {
  tyCue& c = aCue[pCuePtr];
  c.bHotkey = isHotkey(c.nActivationMethod);
  c.bExtAct = isExternal(c.nActivationMethod);
  c.bCallable = c.nActivationMethod == JIX_ACT_CALL_CUE;
  const std::string sCaption = trimBlanks(labelText(gWEC.lblActivationHdg));
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    if (s.bHotkey == c.bHotkey && s.bExtAct == c.bExtAct && s.bCallable == c.bCallable) continue;
    const int nItem = preChangeSubL(s.bHotkey | (s.bExtAct << 1) | (s.bCallable << 2), sCaption, j);
    s.bHotkey = c.bHotkey;
    s.bExtAct = c.bExtAct;
    s.bCallable = c.bCallable;
    postChangeSubL(nItem, s.bHotkey | (s.bExtAct << 1) | (s.bCallable << 2), j);
  }
}

// The controlling-cue entry a cue without a controlling cue is offered: the
// one after the blank entry, the previous cue; 0, the blank entry, when the
// list has no other or when that one is the cue itself (the first cue, in a
// run mode that lists every cue), which it cannot follow.
int followingEntry() {
  const int g = gWEC.cboAutoActivateCue;
  if (guiCountGadgetItems(g) < 2) return 0;
  const bool bSelf = guiGetGadgetItemData(g, 1) == 0 && guiGetGadgetItemText(g, 1) == buildCueForCBO(nEditCuePtr);
  return bSelf ? 0 : 1;
}

// A cue made an auto-start cue starts from a 0 delay after the previous cue,
// at the position last chosen; one taken off the auto-start methods drops its
// controlling cue. Between Auto Start and Auto+Confirm, which differ only in
// the confirmation, the cue keeps its delay, position and controlling cue.
void resetAutoStartFields(tyCue& c, int nOldMethod, bool bMethodChanged) {
  if (isAuto(c.nActivationMethod)) {
    if (!bMethodChanged || isAuto(nOldMethod)) return;
    c.nAutoActTime = 0;
    guiSetGadgetText(gWEC.txtAutoActivateTime, timeToString(0, 0));
    c.nAutoActPosn = nLastAutoActPosn;
    guiSetGadgetState(gWEC.cboAutoActivatePosn, indexForComboBoxData(gWEC.cboAutoActivatePosn, c.nAutoActPosn, -1));
    WEC_fcActivatePosn();
    c.nAutoActCueSelType = grCueDef.nAutoActCueSelType;
    c.sAutoActCue = grCueDef.sAutoActCue;
    c.nAutoActCuePtr = grCueDef.nAutoActCuePtr;
    if (followsNoCue(c)) return;  // its list stays shut and blank
    selectGadgetItem(gWEC.cboAutoActivateCue, followingEntry());
    WEC_cboAutoActivateCue_Click();
  } else {
    c.nAutoActTime = grCueDef.nAutoActTime;
    c.nAutoActCueSelType = grCueDef.nAutoActCueSelType;
    c.sAutoActCue = grCueDef.sAutoActCue;
    c.nAutoActCuePtr = grCueDef.nAutoActCuePtr;
    c.nAutoActPosn = nLastAutoActPosn;
  }
}

}  // namespace

void rememberAutoActPosn(int nPosn) {
  if (nPosn >= 1 && nPosn <= kAfterFileLoaded) nLastAutoActPosn = nPosn;
}

void WEC_loadActivationMethodCBO() {
  tyEntries aEntries;
  for (const tyMethod& m : kMethods) aEntries.emplace_back(Lang("WEC", m.sKey), m.nCode);
  fillCombo(gWEC.cboActivationMethod, aEntries);
}

void WEC_displayActivation(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  WEC_loadActivationMethodCBO();
  selectGadgetItem(gWEC.cboActivationMethod, indexForComboBoxData(gWEC.cboActivationMethod, c.nActivationMethod, -1));
  WEC_fcActivationMethod();
  const bool bHotkey = isHotkey(c.nActivationMethod);
  selectGadgetItem(gWEC.cboHotkeyBank, indexForComboBoxData(gWEC.cboHotkeyBank, bHotkey ? c.nHotkeyBank : 0, 0));
  WEC_loadHotkeyCBO(bHotkey ? c.sHotkey : "");
  setTextIfDiffers(gWEC.txtHotkeyLabel, bHotkey ? c.sHotkeyLabel : "");
  if (isAuto(c.nActivationMethod)) {
    guiSetGadgetState(gWEC.cboAutoActivatePosn, indexForComboBoxData(gWEC.cboAutoActivatePosn, c.nAutoActPosn, -1));
    setTextIfDiffers(gWEC.txtAutoActivateTime, timeToString(c.nAutoActTime, c.nAutoActTime));
  } else {
    guiSetGadgetState(gWEC.cboAutoActivatePosn, 0);
    setTextIfDiffers(gWEC.txtAutoActivateTime, "");
  }
  loadAutoActivateCueCBO(pCuePtr);
  for (int g : {gWEC.cboActivationMethod, gWEC.cboAutoActivatePosn, gWEC.txtAutoActivateTime, gWEC.cboAutoActivateCue})
    setEnabled(g, 1);
  // After the enabling: a position that follows no cue ("after cue file
  // loaded") keeps the controlling-cue list shut, as choosing it does.
  WEC_fcActivatePosn();
  WEC_fcHotkey();
}

void WEC_fcActivationMethod() {
  if (noCue()) return;
  tyCue& c = edited();
  const int m = c.nActivationMethod;
  const auto autoGroup = {gWEC.txtAutoActivateTime, gWEC.lblAutoStartPosition, gWEC.cboAutoActivatePosn};
  const auto hotkeyGroup = {gWEC.lblHotkeyBank, gWEC.cboHotkeyBank, gWEC.lblHotkey,
                            gWEC.cboHotkey,     gWEC.lblHotkeyLabel, gWEC.txtHotkeyLabel};
  const bool bKnown = m == JIX_ACT_MAN || m == JIX_ACT_MAN_PLUS_CONF || isExternal(m) || isHotkey(m) || isAuto(m) ||
                      m == JIX_ACT_TIME || m == JIX_ACT_MTC || m == JIX_ACT_CALL_CUE;
  if (bKnown) {
    showGroup(autoGroup, isAuto(m));
    setVisible(gWEC.cboAutoActivateCue, isAuto(m) ? 1 : 0);
    showGroup(hotkeyGroup, isHotkey(m));
    if (m == JIX_ACT_TIME) WEC_populateTBCList();
    setVisible(gWEC.cntTBC, m == JIX_ACT_TIME ? 1 : 0);
    if (m == JIX_ACT_MTC) {
      const std::vector<std::string> aParts = splitAt(decodeMTCTime(c.nMTCStartTime), ':');
      for (int i = 0; i < 4 && i < static_cast<int>(aParts.size()); i++)
        setTextIfDiffers(gWEC.txtMTCStartPart[i], aParts[static_cast<size_t>(i)]);
    }
    setVisible(gWEC.cntMTCStartTime, m == JIX_ACT_MTC ? 1 : 0);
  }
  if (isAuto(m) && !followsNoCue(c) && c.nAutoActCuePtr < 0 && followingEntry() == 1)
    guiSetGadgetState(gWEC.cboAutoActivateCue, 1);
  setTextBoxBackColor(gWEC.txtAutoActivateTime);
  WMN_updateToolBar();
}

void WEC_cboActivationMethod_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  const int nOld = c.nActivationMethod;
  const int nNew = static_cast<int>(getCurrentItemData(gWEC.cboActivationMethod, -1));
  const bool bChanged = nNew != nOld;
  int nItem = 0;
  if (bChanged) {
    nItem = preChangeCueL(gnMethodChangeCounter, labelText(gWEC.lblActivationHdg), -5, JIX_UNDO_ACTION_CHANGE, -1, 2048);
    c.nActivationMethod = c.nActivationMethodReqd = nNew;
  }
  if (isAuto(nNew) && nAutoActCBOCuePtr != nEditCuePtr) fillAutoActivateCueCBO(nEditCuePtr);
  resetAutoStartFields(c, nOld, bChanged);
  if (isHotkey(nNew)) {
    if (!c.bHotkey) {
      // A cue of no hotkey method is shown in the common bank with no key
      // and no label, whatever a file kept for it: it becomes a hotkey cue
      // of the bank shown, its key still to be chosen (a kept key could be
      // another cue's).
      c.nHotkeyBank = static_cast<int>(getCurrentItemData(gWEC.cboHotkeyBank, 0));
      c.sHotkey.clear();
      c.sHotkeyLabel.clear();
      WEC_loadHotkeyCBO("");
    }
    c.bHotkey = true;
    loadHotkeyArray();
  } else if (c.bHotkey) {
    c.bHotkey = false;
    c.sHotkey.clear();
    c.sHotkeyLabel.clear();
    // The bank goes with the key: a cue of no hotkey method is shown in the
    // common bank, and one made a hotkey cue again is in the bank shown.
    c.nHotkeyBank = grCueDef.nHotkeyBank;
    selectGadgetItem(gWEC.cboHotkeyBank, indexForComboBoxData(gWEC.cboHotkeyBank, c.nHotkeyBank, 0));
    loadHotkeyArray();
    WEC_loadHotkeyCBO("");
    setTextIfDiffers(gWEC.txtHotkeyLabel, "");
  }
  storeActivationMarks(nEditCuePtr);
  if (nNew == JIX_ACT_TIME) setTimeBasedCues(nEditCuePtr);
  if (nOld == JIX_ACT_MTC || nNew == JIX_ACT_MTC) loadArrayCueForMTC();
  setDerivedCueFields(nEditCuePtr, true);
  WET_setCueNodeText(nEditCuePtr);
  WEC_fcActivationMethod();
  if (bChanged) {
    setDelayHideInds();
    WEC_refreshGridAndPanel(nEditCuePtr, 1);
    WMN_displayOrHideHotkeys();
    gnMethodChangeCounter++;
    postChangeCueL(nItem, gnMethodChangeCounter);
  }
}

void WEC_cboAutoActivatePosn_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  // Only an auto-start cue shows its position; the blank shown for any other is no choice.
  if (!isAuto(c.nActivationMethod)) return;
  const int nNew = static_cast<int>(getCurrentItemData(gWEC.cboAutoActivatePosn, -1));
  if (nNew == c.nAutoActPosn) return;
  const int nItem = preChangeCueL(c.nAutoActPosn, Lang("WEC", "cboAutoActivatePosn", "Auto-Activate Position"));
  c.nAutoActPosn = nNew;
  WEC_fcActivatePosn();
  setDelayHideInds();
  WEC_refreshGridAndPanel(nEditCuePtr, 1);
  postChangeCueL(nItem, c.nAutoActPosn);
  // The blank entry is no position: the next cue made an auto-start cue
  // still takes the last one chosen.
  rememberAutoActPosn(c.nAutoActPosn);
}

void WEC_fcActivatePosn() {
  if (noCue()) return;
  tyCue& c = edited();
  const int p = c.nAutoActPosn;
  if (p >= 1 && p <= 3) {
    setEnabled(gWEC.cboAutoActivateCue, 1);
  } else if (p == 0 || p == 4) {
    // A cue started once its file is loaded does not follow the previous
    // cue either: kept, that would name the cue again at the next look-up,
    // and with the list shut the cue could never be left without one.
    if (followsNoCue(c)) c.nAutoActCueSelType = grCueDef.nAutoActCueSelType;
    c.sAutoActCue = grCueDef.sAutoActCue;
    c.nAutoActCuePtr = grCueDef.nAutoActCuePtr;
    setEnabled(gWEC.cboAutoActivateCue, 0);
    if (guiGetGadgetState(gWEC.cboAutoActivateCue) > 0) guiSetGadgetState(gWEC.cboAutoActivateCue, -1);
  } else {
    setEnabled(gWEC.cboAutoActivateCue, 0);
  }
}

void WEC_cboAutoActivateCue_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  if (!isAuto(c.nActivationMethod)) return;
  const std::string sOld = decodeAutoActivateCueType(c.nAutoActCueSelType) + c.sAutoActCue;
  const int nSelType = static_cast<int>(getCurrentItemData(gWEC.cboAutoActivateCue, -1));
  const std::string sText = guiGetGadgetText(gWEC.cboAutoActivateCue);
  // The combo shows what the cue holds already: the previous cue, no cue, or its cue.
  const int nHeldPtr = trimBlanks(c.sAutoActCue).empty() ? -1 : getCuePtr(c.sAutoActCue);
  const std::string sHeld = c.nAutoActCueSelType == 1 ? Lang("WEC", "PreviousCue")
                            : nHeldPtr > 0            ? buildCueForCBO(nHeldPtr)
                                                      : "";
  if (sText == sHeld && (nSelType == 1) == (c.nAutoActCueSelType == 1)) return;
  const int nItem = preChangeCueS(sOld, "Auto-Activate Controlling Cue");
  c.nAutoActCueSelType = nSelType;
  if (nSelType == 1) {
    setCuePtrForAutoStartPrevCueType(nEditCuePtr);
  } else if (nSelType == 0 && trimBlanks(sText).empty()) {
    // The blank entry is no controlling cue: the one held before must not
    // stay behind the blank (a previous cue would stay as a fixed label).
    c.sAutoActCue = grCueDef.sAutoActCue;
    c.nAutoActCuePtr = grCueDef.nAutoActCuePtr;
  } else {
    for (int i = 1; i <= gnLastCue; i++)
      if (buildCueForCBO(i) == sText) {
        c.sAutoActCue = aCue[i].sCue;
        c.nAutoActCuePtr = i;
        break;
      }
  }
  setDelayHideInds();
  WEC_refreshGridAndPanel(nEditCuePtr, 1);
  postChangeCueS(nItem, decodeAutoActivateCueType(c.nAutoActCueSelType) + c.sAutoActCue);
  if (c.nAutoActCueSelType == 0 && c.sAutoActCue == c.sCue)
    jixMessageRequester(Lang("Common", "ValErr"),
                        LangWithParams("Errors", "CannotSelectItself", c.sCue, Lang("WEC", "AutoActivateCue")),
                        MB_OK | MB_ICONERROR);
}

int WEC_txtAutoActivateTime_Validate() {
  static bool sbGuard = false;
  if (sbGuard) return 1;
  sbGuard = true;
  tyCue& c = edited();
  const std::string sText = guiGetGadgetText(gWEC.txtAutoActivateTime);
  // A delay of 0 is a delay (the field shows it when Auto Start is chosen):
  // it stays in the field, which only an empty text leaves blank.
  if (!validateTimeField(sText, "Auto-Activate Time", false, false, kAutoRefTime, true)) {
    sbGuard = false;
    return 0;
  }
  if (gsValidatedText != sText) guiSetGadgetText(gWEC.txtAutoActivateTime, gsValidatedText);
  const int nNew = stringToTime(gsValidatedText);
  if (nNew != c.nAutoActTime) {
    const int nItem = preChangeCueL(c.nAutoActTime, "Auto-Activate Time");
    c.nAutoActTime = nNew;
    setDelayHideInds();  // a follower without delay keeps the picture before it up
    WEC_refreshGridAndPanel(nEditCuePtr, 1);
    postChangeCueL(nItem, c.nAutoActTime);
  }
  markValidationOK(gWEC.txtAutoActivateTime);
  sbGuard = false;
  return 1;
}

void WEC_cboHotkeyBank_Click() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  if (!isHotkey(c.nActivationMethod)) return;  // the bank shown for any other cue is no choice
  const int nBank = static_cast<int>(getCurrentItemData(gWEC.cboHotkeyBank, 0));
  if (nBank == c.nHotkeyBank) return;
  const int nItem = preChangeCueL(c.nHotkeyBank, labelText(gWEC.lblHotkeyBank));
  c.nHotkeyBank = nBank;
  // The label goes with the key, in this one change: a label left without
  // its key would be blanked by the next showing of the cue, which Undo
  // could then never get past.
  c.sHotkey.clear();
  c.sHotkeyLabel.clear();
  setTextIfDiffers(gWEC.txtHotkeyLabel, "");
  // The cue is off its old key at once: that key no longer plays it, and
  // the lists no longer show it there.
  loadHotkeyArray();
  samAddRequest("WEC_cboHotkeyBank_Click", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
  WEC_loadHotkeyCBO("");
  postChangeCueL(nItem, c.nHotkeyBank);
}

void WEC_loadHotkeyCBO(const std::string& sHotkey) {
  if (gbInLoadHotkeyCBO || noCue()) return;
  gbInLoadHotkeyCBO = true;
  const int nBank = edited().nHotkeyBank;
  const int g = gWEC.cboHotkey;
  const tyKeyHolders aHolder = keyHolders();
  tyEntries aEntries = {{"", -1}};
  for (int k = 0; k < JIX_HOTKEY_KEYS; k++) {
    const std::string sKey = hotkeyIndexToText(k);
    std::string sText = sKey;
    const size_t u = static_cast<size_t>(k);
    if (const std::string& sCue = aHolder[static_cast<size_t>(nBank)][u]; !sCue.empty()) {
      sText = sKey + " - " + sCue;
    } else if (nBank != 0 && !aHolder[0][u].empty()) {
      sText = sKey + " (*) " + aHolder[0][u];
    } else if (nBank == 0) {
      std::string sBanks;
      for (int b = 1; b < JIX_HOTKEY_BANKS; b++)
        if (!aHolder[static_cast<size_t>(b)][u].empty()) sBanks += (sBanks.empty() ? "" : ",") + std::to_string(b);
      if (!sBanks.empty()) sText = sKey + " (" + sBanks + ")";
    }
    aEntries.emplace_back(std::move(sText), k);
  }
  fillCombo(g, aEntries);
  const std::string sTrim = trimBlanks(sHotkey);
  selectGadgetItem(g, sTrim.empty() ? 0 : getHotkeyPtrForHotkey(sTrim) + 1);
  gbInLoadHotkeyCBO = false;
}

void WEC_cboHotkey_Click() {
  if (gbInDisplayCue || gbInLoadHotkeyCBO || noCue()) return;
  if (!WEC_valHotkey()) return;
  WEC_fcHotkey();
  refreshGridAndSubPanel();
  if (!selectedHotkey().empty()) guiSetActiveGadget(gWEC.txtHotkeyLabel);
}

int WEC_valHotkey() {
  tyCue& c = edited();
  const int nBank = static_cast<int>(getCurrentItemData(gWEC.cboHotkeyBank, -1));
  const std::string sKey = selectedHotkey();
  if (sKey.empty()) {
    setTextIfDiffers(gWEC.txtHotkeyLabel, "");
  } else {
    // Only a cue of a hotkey method holds its key: a key a file kept for a
    // cue of another method plays nothing, and the key list shows it free.
    for (int i = 1; i <= gnLastCue; i++) {
      if (i == nEditCuePtr || aCue[i].sHotkey != sKey || !isHotkey(aCue[i].nActivationMethod)) continue;
      const int nOther = aCue[i].nHotkeyBank;
      if (nOther == nBank || nOther == 0 || nBank == 0) {
        jixMessageRequester(Lang("Common", "ValErr"),
                            Lang("Common", "Hotkey") + " " + sKey + " " + Lang("WEC", "AlreadyUsed") + " " + aCue[i].sCue,
                            MB_OK | MB_ICONERROR);
        activateEditorWindow();
        return 0;
      }
    }
  }
  if (trimBlanks(sKey) != c.sHotkey) {
    const int nItem = preChangeCueS(c.sHotkey, labelText(gWEC.lblHotkey), -5, JIX_UNDO_ACTION_CHANGE, -1, 2048);
    c.sHotkey = trimBlanks(sKey);
    if (c.sHotkey.empty()) c.sHotkeyLabel.clear();  // as with another bank: the label goes with its key
    loadHotkeyArray();
    samAddRequest("WEC_valHotkey", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
    samAddRequest("WEC_valHotkey", JIX_SAM_LOAD_GRID_ROW, nEditCuePtr);
    WEC_loadHotkeyCBO(c.sHotkey);
    postChangeCueS(nItem, c.sHotkey);
  }
  return 1;
}

void WEC_fcHotkey() {
  if (trimBlanks(guiGetGadgetText(gWEC.cboHotkey)).empty()) {
    setEnabled(gWEC.txtHotkeyLabel, 0);
    setTextIfDiffers(gWEC.txtHotkeyLabel, "");
  } else {
    setEnabled(gWEC.txtHotkeyLabel, 1);
  }
  setTextBoxBackColor(gWEC.txtHotkeyLabel);
}

void WEC_txtHotkeyLabel_Change() {
  if (gbInDisplayCue || noCue()) return;
  tyCue& c = edited();
  if (!isHotkey(c.nActivationMethod)) return;
  const std::string sNew = guiGetGadgetText(gWEC.txtHotkeyLabel);
  if (sNew == c.sHotkeyLabel) return;
  const int nItem = preChangeCueS(c.sHotkeyLabel, labelText(gWEC.lblHotkeyLabel), -5, JIX_UNDO_ACTION_CHANGE, -1, 2048);
  c.sHotkeyLabel = sNew;
  loadHotkeyArray();
  samAddRequest("WEC_txtHotkeyLabel_Change", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
  WEC_loadHotkeyCBO(c.sHotkey);
  WEC_refreshGridAndPanel(nEditCuePtr, 0);
  postChangeCueS(nItem, sNew);
}

int WEC_txtHotkeyLabel_Validate() {
  tyCue& c = edited();
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEC.txtHotkeyLabel));
  if (sNew == c.sHotkeyLabel) {
    markValidationOK(gWEC.txtHotkeyLabel);
    return 1;
  }
  const int nItem = preChangeCueS(c.sHotkeyLabel, labelText(gWEC.lblHotkeyLabel), -5, JIX_UNDO_ACTION_CHANGE, -1, 2048);
  c.sHotkeyLabel = sNew;
  loadHotkeyArray();
  samAddRequest("WEC_txtHotkeyLabel_Validate", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
  samAddRequest("WEC_txtHotkeyLabel_Validate", JIX_SAM_LOAD_GRID_ROW, nEditCuePtr);
  WEC_loadHotkeyCBO(c.sHotkey);
  postChangeCueS(nItem, sNew);
  markValidationOK(gWEC.txtHotkeyLabel);
  return 1;
}

void WEC_populateTBCList() {
  if (noCue()) return;
  const tyCue& c = edited();
  bool bAnyName = false;
  for (int i = 0; i < 4; i++) {
    const std::string sName = grProd.sTimeProfile[static_cast<size_t>(i)];
    std::string sTime;
    if (!trimBlanks(sName).empty()) {
      bAnyName = true;
      for (int r = 0; r < 4; r++)
        if (upperCaseText(c.sACTimeProfile[static_cast<size_t>(r)]) == upperCaseText(sName)) {
          sTime = c.sACTimeStart[static_cast<size_t>(r)];
          break;
        }
    }
    setTextIfDiffers(gWEC.txtTimeProfile[i], sName);
    setTextIfDiffers(gWEC.txtTimeOfDay[i], sTime);
    setEnabled(gWEC.txtTimeOfDay[i], trimBlanks(sName).empty() ? 0 : 1);
  }
  if (!bAnyName) jixMessageRequester("JIX 11", Lang("Errors", "NoTimeProfiles"), MB_OK | MB_ICONWARNING);
}

namespace {

// The cue's entry that holds the profile, -1 none.
int profileEntryOf(const tyCue& c, const std::string& sProfile) {
  const std::string sWanted = upperCaseText(trimBlanks(sProfile));
  if (sWanted.empty()) return -1;
  for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++)
    if (upperCaseText(trimBlanks(c.sACTimeProfile[static_cast<size_t>(r)])) == sWanted) return r;
  return -1;
}

// The cue's time-of-day entry for the profile of list row nRow: the entry
// that already holds the profile (the row shows its time), else the row's
// own entry unless it holds the time of another of the production's
// profiles (cues imported from a production whose profiles stand in
// another order), else one that holds none of them.
int timeOfDayEntryFor(const tyCue& c, const std::string& sProfile, int nRow) {
  const auto entry = [&c](int r) { return upperCaseText(trimBlanks(c.sACTimeProfile[static_cast<size_t>(r)])); };
  if (trimBlanks(sProfile).empty()) return nRow;
  if (const int r = profileEntryOf(c, sProfile); r >= 0) return r;
  const auto heldForAProfile = [&entry](int r) {
    if (entry(r).empty()) return false;
    for (const std::string& p : grProd.sTimeProfile)
      if (upperCaseText(trimBlanks(p)) == entry(r)) return true;
    return false;
  };
  if (!heldForAProfile(nRow)) return nRow;
  for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++)
    if (!heldForAProfile(r)) return r;
  return nRow;
}

}  // namespace

int WEC_txtTimeOfDay_Validate(int nIndex) {
  if (nIndex < 0 || nIndex > 3 || noCue()) return 1;
  tyCue& c = edited();
  std::string sTime = trimBlanks(guiGetGadgetText(gWEC.txtTimeOfDay[nIndex]));
  const std::string sName = trimBlanks(guiGetGadgetText(gWEC.txtTimeProfile[nIndex]));
  const std::string sLower = lowerCaseText(sTime);
  const std::string sManual = lowerCaseText(Lang("Common", "Manual"));
  if (!sTime.empty() && (std::string("manual").rfind(sLower, 0) == 0 || sManual.rfind(sLower, 0) == 0)) {
    sTime = "Manual";
  } else if (!validateTODField(sTime, fieldCaption(gWEC.lblTimeOfDay))) {
    return 0;
  }
  // A cleared time takes the profile's entry away as a whole: an entry kept
  // with its name and no time would count as a time long past (the cue
  // completed), where the saved production, which keeps no entry without a
  // time, sets the cue aside under that profile.
  const int r = sTime.empty() ? profileEntryOf(c, sName) : timeOfDayEntryFor(c, sName, nIndex);
  if (r < 0) {
    setTextIfDiffers(gWEC.txtTimeOfDay[nIndex], sTime);
    markValidationOK(gWEC.txtTimeOfDay[nIndex]);
    return 1;
  }
  const size_t u = static_cast<size_t>(r);
  const std::string sEntryName = sTime.empty() ? "" : sName;
  if (sTime == c.sACTimeStart[u] && sEntryName == c.sACTimeProfile[u]) {
    setTextIfDiffers(gWEC.txtTimeOfDay[nIndex], sTime);
    markValidationOK(gWEC.txtTimeOfDay[nIndex]);
    return 1;
  }
  // The undo record compares the entry's profile and time together: the
  // time an entry already held, typed in another profile's row, changes the
  // entry's profile alone.
  const auto entryText = [&c, u] { return c.sACTimeProfile[u].str() + "\t" + c.sACTimeStart[u].str(); };
  const int nItem = preChangeCueS(entryText(), fieldCaption(gWEC.lblTimeOfDay), -5, JIX_UNDO_ACTION_CHANGE, r);
  if (sTime != c.sACTimeStart[u]) c.bTimeOfDayDone = false;
  c.sACTimeProfile[u] = sEntryName;
  c.sACTimeStart[u] = sTime;
  setTextIfDiffers(gWEC.txtTimeOfDay[nIndex], sTime);
  setTimeBasedCues(nEditCuePtr);
  postChangeCueS(nItem, entryText(), -5, r);
  markValidationOK(gWEC.txtTimeOfDay[nIndex]);
  return 1;
}

int WEC_txtMTCStartPart_Validate() {
  if (noCue()) return 1;
  tyCue& c = edited();
  std::string sText;
  for (int i = 0; i < 4; i++) sText += (i ? ":" : "") + trimBlanks(guiGetGadgetText(gWEC.txtMTCStartPart[i]));
  const std::string sField = guiGetGadgetText(gWEC.cboActivationMethod);
  if (!validateMTCField(sText, sField)) return 0;
  if (gsValidatedText != sText) {
    const std::vector<std::string> aNew = splitAt(gsValidatedText, ':');
    for (int i = 0; i < 4 && i < static_cast<int>(aNew.size()); i++)
      setTextIfDiffers(gWEC.txtMTCStartPart[i], aNew[static_cast<size_t>(i)]);
    sText = gsValidatedText;
  }
  if (encodeMTCTime(sText) == c.nMTCStartTime) {
    for (int i = 0; i < 4; i++) markValidationOK(gWEC.txtMTCStartPart[i]);
    return 1;
  }
  const int nItem = preChangeCueL(c.nMTCStartTime, sField);
  c.nMTCStartTime = encodeMTCTime(sText);
  setDefaultCueDescr(nEditCuePtr, c.nFirstSubIndex);
  postChangeCueL(nItem, c.nMTCStartTime);
  loadArrayCueForMTC();
  refreshGridAndSubPanel();
  for (int i = 0; i < 4; i++) markValidationOK(gWEC.txtMTCStartPart[i]);
  return 1;
}
