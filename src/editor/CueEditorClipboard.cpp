// Cut, copy, paste and delete of a whole cue or one sub-cue in the editor,
// through the editor's own clipboard, and the record deletions that undo and
// redo replay.
#include <array>
#include <string>
#include <vector>

#include "audio/AudOpen.h"
#include "audio/Gapless.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/Hotkeys.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/RecordIndex.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

std::vector<tyCue> aClipCue;
std::vector<tySub> aClipSub;
std::vector<tyAud> aClipAud;
int gnClipCueCount = 0, gnClipSubCount = 0, gnClipAudCount = 0;
bool gbClipLoaded = false;

namespace {

bool isHotkeyMethod(int m) { return (m & JIX_ACT_HOTKEY_BIT) != 0; }

// For each clipboard sub-cue, the number within it of the item each of its
// control-send messages plays as a MIDI file (0 none). Taken at the copy:
// the clipboard outlives the records it was copied from (another production
// may be open by the paste), so the paste finds the items by these numbers.
std::vector<std::array<int, JIX_MAX_CTRL_SEND>> gaClipMidiFileAudNo;

void noteMidiFileAudNos(const tySub& s) {
  std::array<int, JIX_MAX_CTRL_SEND> aNo{};
  if (s.bSubTypeM)
    for (int m = 0; m < JIX_MAX_CTRL_SEND; m++) {
      const int k = s.aCtrlSend[static_cast<size_t>(m)].nMidiFileAudPtr;
      if (k > 0 && k <= gnLastAud) aNo[static_cast<size_t>(m)] = aAud[k].nAudNo;
    }
  gaClipMidiFileAudNo.push_back(aNo);
}

// A level change and a stop/fade/release row hold their target sub-cue by
// its reference number once resolved. A pasted copy whose number no sub-cue
// of the named cue holds now (its target was cut with it, or went with the
// production it was copied in) drops it, so that the relink finds the target
// by the cue's label and the sub-cue's number, as the production file names it.
void dropRefsToNoSubCue(tySub& s, const SubOfLabelRef& subOf) {
  if (s.bSubTypeL && s.nLCSubRef != -1 && subOf.find(s.sLCCue, s.nLCSubRef) < 0) s.nLCSubRef = -1;
  if (s.bSubTypeS)
    for (int r = 0; r < JIX_MAX_SFR; r++) {
      const size_t ur = static_cast<size_t>(r);
      if (s.nSFRSubRef[ur] != -1 && subOf.find(s.sSFRCue[ur], s.nSFRSubRef[ur]) < 0) s.nSFRSubRef[ur] = -1;
    }
}

// The per-device channel handles of a copied item are the blank item's.
void clearItemChannels(tyAud& a) {
  a.nChannel = grAudDef.nChannel;
  a.nAltChannel = grAudDef.nAltChannel;
}

}  // namespace

void dropTakenCueKeys(tyCue& rCopy, bool bHotkeyTaken, bool bMidiTaken) {
  if (bHotkeyTaken) {
    rCopy.nActivationMethod = grCueDef.nActivationMethod;
    rCopy.sHotkey = grCueDef.sHotkey;
    rCopy.sHotkeyLabel = grCueDef.sHotkeyLabel;
  }
  rCopy.nActivationMethodReqd = rCopy.nActivationMethod;
  if (bMidiTaken) rCopy.sMidiCue = grCueDef.sMidiCue;
}

tyAud clipItem(const tyAud& a) {
  tyAud c = a;
  c.nAudState = JIX_CUE_STATE_NOT_LOADED;
  c.nFileState = 0;
  c.nSourceChannel = grAudDef.nSourceChannel;
  c.nAltSourceChannel = grAudDef.nAltSourceChannel;
  // A copy is a new item: it has no held settings to reset to until the
  // next save, or Reset All would bring back those of the item copied.
  c.nHoldAudPtr = grAudDef.nHoldAudPtr;
  clearItemChannels(c);
  // Nor does it share the players of an item open when copied: the copy
  // opens its own, and closing it would free the source's, which then
  // could not play.
  c.nMainVideoId = grAudDef.nMainVideoId;
  c.nPreviewVideoId = grAudDef.nPreviewVideoId;
  c.nPlayingVideoId = grAudDef.nPlayingVideoId;
  c.nMainTVGIndex = grAudDef.nMainTVGIndex;
  c.nPreviewTVGIndex = grAudDef.nPreviewTVGIndex;
  c.nPlayingTVGIndex = grAudDef.nPlayingTVGIndex;
  c.nTimeLineId = grAudDef.nTimeLineId;
  c.nImageCachePtr = grAudDef.nImageCachePtr;
  c.nFileMemPtr = grAudDef.nFileMemPtr;
  c.nFilePlaybackPtr = grAudDef.nFilePlaybackPtr;
  c.nAltFilePlaybackPtr = grAudDef.nAltFilePlaybackPtr;
  return c;
}

namespace {

void copySubItems(int j) {
  if (!aSub[j].bSubTypeHasAuds) return;
  for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aClipAud.push_back(clipItem(aAud[k]));
}

void setClipboardText(const std::string& s) {
  if (guiIsGadget(gWET.lblClipboardInfo)) guiSetGadgetText(gWET.lblClipboardInfo, s);
}

// Two hotkey banks meet when they are the same, or either is every bank
// (bank 0), as the editor's own key check has it.
bool hotkeyBanksMeet(const tyCue& a, const tyCue& b) {
  return a.nHotkeyBank == b.nHotkeyBank || a.nHotkeyBank == 0 || b.nHotkeyBank == 0;
}

// Two hotkey cues share a key, or a key label, only where their banks meet:
// on banks apart the editor lets them be, and a paste keeps them so.
bool hotkeysClash(const tyCue& a, const tyCue& b) {
  return (a.sHotkey == b.sHotkey || a.sHotkeyLabel == b.sHotkeyLabel) && hotkeyBanksMeet(a, b);
}

bool anyCue(bool (*pred)(const tyCue&, const tyCue&), const tyCue& rClip) {
  for (int i = 1; i <= gnLastCue; i++)
    if (pred(aCue[i], rClip)) return true;
  return false;
}

// A cue taken out whole leaves every other cue's node, grid row, derived
// fields and labels as they are, so only its own go (pBase: the records
// before, see setCuePtrsAfterCueRemoved); a sub-cue taken out changes its
// cue's node and row and the numbers of the sub-cues after it, and the tree
// and the grid are filled again.
void relinkAndRefresh(int nShowKey, const tyCueAddBase* pBase) {
  const bool bWholeCue = pBase != nullptr;
  if (bWholeCue) setCuePtrsAfterCueRemoved(*pBase);
  else setCuePtrs(0);
  // A level change taken away no longer raises its target's devices stored
  // at silence: they are let go.
  refreshIgnoredDevsOfIdleItems();
  if (bWholeCue) updateCueListTree(nShowKey);
  else redoCueListTree(nShowKey);
  if (!bWholeCue || !updateGridRows()) gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  WET_enableTBTButton(18, 1);
  WET_setEditorButtons();
}

int cutOrDeleteCue(const std::string& sAction, int bNoConfirm) {
  const int c = nSelNodeCuePtr;
  const std::string sLabel = aCue[c].sCue;
  const bool bCut = sAction == "cut";
  if (!checkDelCueRI(c, LangWithParams("Errors", bCut ? "CannotCutCue3" : "CannotDeleteCue3", sLabel), 0, false)) return 0;
  const int nKey = aCue[c].nNodeKey;
  std::string sName = sLabel;
  if (!aCue[c].sDescr.empty()) sName = sLabel.empty() ? aCue[c].sDescr : sLabel + " (" + aCue[c].sDescr + ")";
  const bool bHotkey = isHotkeyMethod(aCue[c].nActivationMethod);
  if (bNoConfirm != 1 &&
      jixMessageRequester(Lang("Common", "JIXEditor"), LangWithParams("Requesters", bCut ? "CutCue?" : "DeleteCue?", sName),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 0;
  const int nShowKey = c < gnLastCue ? aCue[c + 1].nNodeKey : c < 2 ? grProd.nNodeKey : aCue[c - 1].nNodeKey;
  if (bCut) copyCueOrSubToClipboard();
  tyCueAddBase base;
  delCue(nKey, bCut ? "Cut" : "Delete", &base);
  relinkAndRefresh(nShowKey, &base);
  if (bHotkey) WMN_loadHotkeyPanel();
  return 0;
}

// Only a cue that plays is stopped: a stop completes the cue, and a cue
// that has not played yet must stay ready for its Go.
void stopCueIfPlaying(int c) {
  if (c > 0 && aCue[c].nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && aCue[c].nCueState <= JIX_CUE_STATE_LAST_ACTIVE)
    stopCue(c, "ALL", false, false);
}

int cutOrDeleteSub(const std::string& sAction, int bNoConfirm) {
  const int c = nSelNodeCuePtr, j = nSelNodeSubPtr;
  if (!checkDelSubRI(j)) return 0;
  const bool bCut = sAction == "cut";
  const tySub& s = aSub[j];
  const int nKey = s.nNodeKey;
  std::string sName = aCue[c].sCue;
  if (!sName.empty()) sName += " ";
  sName += "<" + std::to_string(s.nSubNo) + ">";
  if (!s.sSubDescr.empty()) sName += " (" + s.sSubDescr + ")";
  if (bNoConfirm != 1 &&
      jixMessageRequester(Lang("Common", "JIXEditor"), LangWithParams("Requesters", bCut ? "CutSub?" : "DeleteSub?", sName),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 0;
  // A cue that plays is stopped before its copies are taken: an Undo puts
  // the sub-cue back as stopped as the rest of its cue.
  stopCueIfPlaying(c);
  const int nCueItem = preChangeCueL(1, "Delete Sub-Cue", c, JIX_UNDO_ACTION_CHANGE, -1, 2054);
  const int nSubItem = preChangeSubL(1, "Delete Sub-Cue", j, JIX_UNDO_ACTION_DELETE);
  int nShowKey;
  if (s.nNextSubIndex > 0) {
    const bool bOneLeft = s.nPrevSubIndex < 0 && aSub[s.nNextSubIndex].nNextSubIndex < 0;
    nShowKey = bOneLeft ? aCue[c].nNodeKey : aSub[s.nNextSubIndex].nNodeKey;
  } else {
    const bool bCueNode = s.nPrevSubIndex < 0 || aSub[s.nPrevSubIndex].nPrevSubIndex < 0;
    nShowKey = bCueNode ? aCue[c].nNodeKey : aSub[s.nPrevSubIndex].nNodeKey;
  }
  if (bCut) copyCueOrSubToClipboard();
  delSubForNodeKey(nKey);
  relinkAndRefresh(nShowKey, nullptr);
  postChangeSubL(nSubItem, 0, -1);
  postChangeCueL(nCueItem, 0, c);
  return 0;
}

}  // namespace

void copyCueOrSubToClipboard() {
  gnClipCueCount = gnClipSubCount = gnClipAudCount = 0;
  gbClipLoaded = false;
  aClipCue.clear();
  aClipSub.clear();
  aClipAud.clear();
  gaClipMidiFileAudNo.clear();
  std::string sText = "Clipboard empty";
  const int c = nSelNodeCuePtr, j = nSelNodeSubPtr;
  if (c >= 0 && j < 0) {
    aClipCue.push_back(aCue[c]);
    for (int n = aCue[c].nFirstSubIndex; n > 0; n = aSub[n].nNextSubIndex) {
      aClipSub.push_back(aSub[n]);
      noteMidiFileAudNos(aSub[n]);
      copySubItems(n);
    }
    gbClipLoaded = true;
    sText = LangWithParams("WET", "CueInClipboard", aCue[c].sCue + " (" + aCue[c].sDescr + ")");
  } else if (c >= 0 && j >= 0) {
    aClipSub.push_back(aSub[j]);
    noteMidiFileAudNos(aSub[j]);
    copySubItems(j);
    gbClipLoaded = true;
    sText = LangWithParams("WET", "SubInClipboard",
                           aCue[c].sCue + " <" + std::to_string(aSub[j].nSubNo) + "> (" + aSub[j].sSubDescr + ")");
  }
  gnClipCueCount = static_cast<int>(aClipCue.size());
  gnClipSubCount = static_cast<int>(aClipSub.size());
  gnClipAudCount = static_cast<int>(aClipAud.size());
  setClipboardText(sText);
  WET_setTBTButtons();
}

int delCueOrSubCheck(const std::string& sAction, int bNoConfirm) {
  if (nSelNodeCuePtr >= 0 && nSelNodeSubPtr < 0) return cutOrDeleteCue(sAction, bNoConfirm);
  if (nSelNodeCuePtr >= 0 && nSelNodeSubPtr >= 0) return cutOrDeleteSub(sAction, bNoConfirm);
  return 0;
}

void stopAndCloseCueTakenOut(int c) {
  // A cue still waiting for its Go is not stopped: a stop completes the
  // cue, and the copy an Undo puts back must stay ready for its Go.
  if (aCue[c].nCueState > JIX_CUE_STATE_READY) stopCue(c, "ALL", false, false);
  closeCue(c, false, false);
}

int delCue(int nNodeKey, const std::string& sAction, tyCueAddBase* pBase) {
  const int c = getCuePtrForNodeKey(nNodeKey);
  if (c < 0) return c;
  // Taken before the cue is stopped and closed, which changes its own
  // records and the states of cues, none of which a cue's derivation reads.
  if (pBase) *pBase = cueAddBase();
  stopAndCloseCueTakenOut(c);
  const int nItem = preChangeCueL(1, sAction + " Cue", c, JIX_UNDO_ACTION_DELETE, -1, 6);
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (aSub[j].bSubTypeHasAuds)
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].bExists = false;
    aSub[j].bExists = false;
  }
  const bool bLast = c == gnLastCue;
  aCue.moveRecord(c, gnLastCue);
  gnLastCue--;
  gnCueEnd = gnLastCue + 1;
  if (bLast) {
    nEditCuePtr = nEditSubPtr = nEditAudPtr = -1;
  } else {
    // The editor stands on the cue that follows now, arrived at as by a
    // click: a played one is held as played while shown.
    tyCue& n = aCue[nEditCuePtr];
    if (n.nCueState == JIX_CUE_STATE_COMPLETED && !n.bCompletedWhenEdited) {
      n.bCompletedWhenEdited = true;
      for (int j = n.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
        if (aSub[j].nSubState == JIX_CUE_STATE_COMPLETED) aSub[j].bCompletedWhenEdited = true;
    }
    nEditSubPtr = aCue[nEditCuePtr].nFirstSubIndex;
    nEditAudPtr = nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeHasAuds ? aSub[nEditSubPtr].nFirstAudIndex : -1;
  }
  resyncCuePtrs(-1);
  WMN_loadHotkeyPanel();
  postChangeCueL(nItem, 0, -1);
  return 0;
}

int delSubForNodeKey(int nNodeKey) { return delSubForSubPtr(getSubPtrForNodeKey(nNodeKey)); }

int delSubForSubPtr(int pSubPtr, bool bRepair, bool bRowsCurrent) {
  if (pSubPtr < 0) return 1;
  tySub& s = aSub[pSubPtr];
  const int c = s.nCueIndex;
  stopCueIfPlaying(c);
  if (s.nSubState != JIX_CUE_STATE_NOT_LOADED) closeSub(pSubPtr, false, false, true);
  const int nShow = s.nNextSubIndex > 0 ? s.nNextSubIndex : s.nPrevSubIndex;
  if (s.nPrevSubIndex < 0) {
    if (c > 0) aCue[c].nFirstSubIndex = s.nNextSubIndex;
  } else {
    aSub[s.nPrevSubIndex].nNextSubIndex = s.nNextSubIndex;
  }
  if (s.nNextSubIndex > 0) aSub[s.nNextSubIndex].nPrevSubIndex = s.nPrevSubIndex;
  if (s.bSubTypeHasAuds)
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].bExists = false;
  s.bExists = false;
  // With the rows current only a change of the cue's own numbers moves a
  // row's: a row aiming at the sub-cue gone keeps its number, as the walk
  // that finds no target leaves it.
  if (!bRowsCurrent) renumberSubNos(c, 0);
  else if (renumberCueSubNos(c, 0)) renumberRowsToTargets();
  nEditSubPtr = nShow > 0 ? nShow : -1;
  nEditAudPtr = nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeHasAuds ? aSub[nEditSubPtr].nFirstAudIndex : -1;
  if (c > 0) setLabels(c);
  if (bRepair) {
    resyncCuePtrs(-1);
    loadHotkeyArray();
  }
  return 1;
}

void delAudForAudPtr(int pAudPtr) {
  if (pAudPtr < 0) return;
  closeAud(pAudPtr, false, false);
  tyAud& a = aAud[pAudPtr];
  a.bExists = false;
  const int j = a.nSubIndex;
  if (a.nPrevAudIndex > 0) aAud[a.nPrevAudIndex].nNextAudIndex = a.nNextAudIndex;
  else if (j > 0) aSub[j].nFirstAudIndex = a.nNextAudIndex;
  if (a.nNextAudIndex > 0) aAud[a.nNextAudIndex].nPrevAudIndex = a.nPrevAudIndex;
  a.nPrevAudIndex = a.nNextAudIndex = -1;
  if (j <= 0) return;
  int n = 0;
  for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nAudNo = ++n;
  aSub[j].nAudCount = n;
  generatePlayOrder(j, true);
  if (j == nEditSubPtr && aSub[j].bSubTypeP) displaySubP(j);
}

void pasteFromClipboard(int bRedoTree) {
  gbCreatingCueOrSub = true;
  int c = nEditCuePtr;
  int nLastPasted = -1;
  int nFirstKey = 0;
  int nCueItem = 0;
  bool bReloadHotkeys = false;
  bool bStopped = false;
  const tyCueAddBase base = cueAddBase();
  if (gnClipCueCount > 0) {
    const int n = nEditCuePtr + 1 < 1 ? 1 : nEditCuePtr + 1;
    c = n;
    if (!addCue(n)) {
      gbCreatingCueOrSub = false;
      return;
    }
    nCueItem = preChangeCueL(1, "Paste Cue " + aCue[n].sCue, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 6, aCue[n].nCueId);
    const std::string sNewLabel = aCue[n].sCue;
    const int nNewId = aCue[n].nCueId, nNewKey = aCue[n].nNodeKey;
    nFirstKey = nNewKey;
    const tyCue& k = aClipCue[0];
    // Labels are told apart without regard to case, as every look-up of one does.
    const bool bLabelTaken = getCuePtr(k.sCue) > 0;
    const bool bMidiTaken = !trimBlanks(k.sMidiCue).empty() &&
                            anyCue([](const tyCue& a, const tyCue& b) {
                              return trimBlanks(a.sMidiCue) == trimBlanks(b.sMidiCue);
                            }, k);
    const bool bHotkeyTaken = isHotkeyMethod(k.nActivationMethod) &&
                              anyCue([](const tyCue& a, const tyCue& b) {
                                return isHotkeyMethod(a.nActivationMethod) && hotkeysClash(a, b);
                              }, k);
    tyCue& r = aCue[n];
    r = k;
    giveCopyFreshRunState(r);
    // The editor completes again as it leaves only a cue that was completed
    // when it came to it: the copy is a new cue, ready for its Go.
    r.bCompletedWhenEdited = false;
    if (bLabelTaken) r.sCue = sNewLabel;
    r.nCueId = nNewId;
    r.nNodeKey = nNewKey;
    dropTakenCueKeys(r, bHotkeyTaken, bMidiTaken);
    r.nFirstSubIndex = grCueDef.nFirstSubIndex;
    r.nLinkedToCuePtr = grCueDef.nLinkedToCuePtr;
    r.nLinkedCueCount = grCueDef.nLinkedCueCount;
    r.nFirstLinkedCuePtr = grCueDef.nFirstLinkedCuePtr;
    bReloadHotkeys = isHotkeyMethod(r.nActivationMethod);
  }
  const bool bOnlySubs = gnClipCueCount == 0;
  // The sub-cues there before the paste, by cue label and reference number.
  const SubOfLabelRef subOf;
  for (int i = 0; i < gnClipSubCount && !bStopped; i++) {
    const int n = gnLastSub + 1;
    // The sub-cue shown before the paste is validated by the first add; the
    // copies made since are not shown, and are pasted as they were copied
    // (a copy of an item whose file is missing would be refused until opened).
    if (nLastPasted > 0) nEditSubPtr = -1;
    if (c < 1 || !addSub(c, n)) {
      bStopped = true;
      break;
    }
    const int nSubItem = preChangeSubL(1, "Add SubCue", -1, JIX_UNDO_ACTION_ADD_SUB, -1, 0, aSub[n].nSubId);
    const int nId = aSub[n].nSubId, nKey = aSub[n].nNodeKey;
    if (nFirstKey == 0) nFirstKey = nKey;
    const tySub& k = aClipSub[static_cast<size_t>(i)];
    tySub& s = aSub[n];
    s = k;
    // Completed when the editor came to it is the source's state, not the copy's;
    // so is a preview or test under way: the copy is a new sub-cue, not started.
    s.bCompletedWhenEdited = false;
    s.bStartedInEditor = s.bLCEditorPreview = false;
    if (s.nSubState > JIX_CUE_STATE_READY && s.nSubState <= JIX_CUE_STATE_COMPLETED) s.nSubState = JIX_CUE_STATE_READY;
    s.nCueIndex = c;
    s.sCue = aCue[c].sCue;
    s.nSubId = nId;
    s.nNodeKey = nKey;
    s.sPlayOrder.clear();
    s.nSubRef = ++gnLastSubRef;
    s.nFirstAudIndex = grSubDef.nFirstAudIndex;
    s.nAudCount = grSubDef.nAudCount;
    s.bExists = true;
    dropRefsToNoSubCue(s, subOf);
    // The copy's link to its lighting device was made for the production it
    // was copied in: made again here, so that it sends to its device by name.
    setDMXControlPtrForSub(n);
    int nPrev;
    if (nLastPasted > 0) nPrev = nLastPasted;
    else if (bOnlySubs && nSelNodeSubPtr > 0) nPrev = nSelNodeSubPtr;
    else nPrev = getLastSubForCue(c);
    if (nPrev > 0) {
      s.nNextSubIndex = aSub[nPrev].nNextSubIndex;
      s.nPrevSubIndex = nPrev;
      aSub[nPrev].nNextSubIndex = n;
      if (s.nNextSubIndex > 0) aSub[s.nNextSubIndex].nPrevSubIndex = n;
    } else {
      s.nPrevSubIndex = s.nNextSubIndex = -1;
      aCue[c].nFirstSubIndex = n;
    }
    renumberSubNos(c, 0);
    if (s.bSubTypeHasAuds) {
      int nPrevAud = -1;
      int nPasted = 0;
      for (const tyAud& ka : aClipAud) {
        if (ka.sCue != k.sCue || ka.nSubNo != k.nSubNo) continue;
        const int m = gnLastAud + 1;
        addAud(c, n, m);
        const int nAudItem = preChangeAudL(1, "Add SubCue", -1, JIX_UNDO_ACTION_ADD_AUD, -1, 0, aAud[m].nAudId);
        const int nAudId = aAud[m].nAudId;
        tyAud& a = aAud[m];
        a = ka;
        a.nCueIndex = c;
        a.sCue = aCue[c].sCue;
        a.nSubIndex = n;
        a.nSubNo = aSub[n].nSubNo;
        a.nAudId = nAudId;
        a.bExists = true;
        a.nSourceChannel = grAudDef.nSourceChannel;
        a.nAltSourceChannel = grAudDef.nAltSourceChannel;
        clearItemChannels(a);
        a.nNextAudIndex = -1;
        a.nPrevAudIndex = nPrevAud;
        if (nPrevAud > 0) aAud[nPrevAud].nNextAudIndex = m;
        else aSub[n].nFirstAudIndex = m;
        nPrevAud = m;
        postChangeAudL(nAudItem, 0, m);
        nPasted++;
      }
      // The adds counted the list while it was still being linked up.
      s.nAudCount = nPasted;
      if (s.bSubTypeM && static_cast<size_t>(i) < gaClipMidiFileAudNo.size())
        for (int m = 0; m < JIX_MAX_CTRL_SEND; m++) {
          tyCtrlSend& rMsg = s.aCtrlSend[static_cast<size_t>(m)];
          const int nNo = gaClipMidiFileAudNo[static_cast<size_t>(i)][static_cast<size_t>(m)];
          if (rMsg.nMidiFileAudPtr > 0) rMsg.nMidiFileAudPtr = nNo > 0 ? getAudPtrForAudNo(n, nNo) : -1;
        }
      generatePlayOrder(n, true);
    }
    postChangeSubL(nSubItem, 0, n);
    nLastPasted = n;
  }
  // A cue pasted is put in as a cue added is, its sub-cues and items the
  // records appended since, and no other cue's records changed.
  if (gnClipCueCount > 0) setCuePtrsAfterCueAdded(c, base);
  else setCuePtrs(0);
  setTimeBasedCues(-1);
  // The copies came with their sources' places in the gapless sequences:
  // played before the editor closes they would join their sources' files.
  if (nLastPasted > 0) setGaplessInfo();
  nEditCuePtr = c;
  nEditSubPtr = nLastPasted;
  if (c >= 1) {
    setCueState(c, 0, 0, 0);
    setLabels(c);
    if (nEditSubPtr > 0) setDefaultSubDescr(-5, true);
    setDefaultCueDescr(-5, -5);
    aCue[c].sValidatedCue = aCue[c].sCue;
    aCue[c].sDescrShown = aCue[c].sDescr;
  }
  if (bRedoTree) {
    gbWQDevCboIgnoreChanges = true;
    // A pasted cue changes no other cue's node; sub-cues pasted into a cue
    // change its node and numbers, which the refill shows.
    if (gnClipCueCount > 0) updateCueListTree(nFirstKey);
    else redoCueListTree(nFirstKey);
    gbWQDevCboIgnoreChanges = false;
  }
  WET_setEditorButtons();
  if (bReloadHotkeys) WMN_loadHotkeyPanel();
  if (gnClipCueCount == 0 || !updateGridRows()) gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  gnCallOpenNextCues = 1;
  // Since the relink the paste has changed no field a derivation reads;
  // the group's close copies the records.
  const bool bDerived = derivationCurrent();
  postChangeCueL(nCueItem, 0, c, -1, c >= 1 ? "Add Cue " + aCue[c].sCue : "");
  if (bDerived) keepDerivationCurrent();
  sanityCheck();
  gbCreatingCueOrSub = false;
}
