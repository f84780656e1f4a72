// Undo and redo from the editor: a number of change groups put back or
// forward in one action, then every display they touched brought up to date;
// and the import of audio files as cues, one undoable action.
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImportCSV.h"
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudOpen.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/MTC.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "editor/fmEditQL.h"
#include "editor/fmEditQP.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

bool gbInUndoOrRedo = false;

namespace {

bool anyCuePlaying() {
  for (int i = 1; i <= gnLastCue; i++)
    if (isActiveState(aCue[i].nCueState)) return true;
  return false;
}

constexpr int kUndoListMenu = 186;

// A cue's records: itself, its sub-cues and their items.
struct tyCueRecords {
  tyCue cue;
  std::vector<tySub> subs;
  std::vector<tyAud> auds;
  bool operator==(const tyCueRecords&) const = default;
};

tyCueRecords cueRecords(int c) {
  tyCueRecords r{aCue[c], {}, {}};
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    r.subs.push_back(aSub[j]);
    if (aSub[j].bSubTypeHasAuds)
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) r.auds.push_back(aAud[k]);
  }
  return r;
}

// True when a record changed. The numbering reports its own changes, which
// can reach any cue's level changes and stop/fade/release rows; the labels
// and the derivation write the cue's own records alone, and the grid row
// none.
bool refreshCueAfterReplay(int c) {
  if (c < 1 || c > gnLastCue) return false;
  const tyCueRecords before = cueRecords(c);
  const bool bRenumbered = renumberSubNos(c, 0);
  setLabels(c);
  setDerivedCueFields(c, false);
  loadGridRow(c);
  WET_setCueNodePicture(c);  // its kind, items or enabled state put back
  return bRenumbered || !(cueRecords(c) == before);
}

// The cues of those ids, by their indexes now.
std::vector<int> cuesOfIds(const std::vector<int>& aIds) {
  std::vector<int> a;
  if (aIds.empty()) return a;
  for (int i = 1; i <= gnLastCue; i++)
    if (std::find(aIds.begin(), aIds.end(), aCue[i].nCueId) != aIds.end()) a.push_back(i);
  return a;
}

}  // namespace

void WET_performUndoOrRedoChanges(int bUndo, int nCount) {
  setMouseCursorBusy();
  gbInUndoOrRedo = true;
  WET_hideUndoRedoList();
  const bool bKeepView = nEditAudPtr > 0 && nEditAudPtr <= gnLastAud && aAud[nEditAudPtr].bAudTypeF;
  if (bKeepView) WQF_saveOrSetDisplayInfo(0);
  int nAllTypes = 0, nAllFlags = 0, nNodeKey = 0;
  bool bRedisplayed = false, bWholeCuesOnly = true, bCueShownByTree = false, bDevNamesFollowed = false;
  // Device edits not yet applied stay in the working copies.
  const bool bDevEditsPending = gbDevChgsPending || gbOutputGainChgsPending || gbInputGainChgsPending;
  // A timecode mark put back or taken away is checked again, as when applied.
  const unsigned nTimecodeMarks = timecodeMarksOf(grProd);
  // Whole cues taken out or put back leave the other cues' derived fields
  // and labels as they were: only the cues put back and those whose own
  // records the replay or the refresh touched (by id, as later groups move
  // them) are derived again.
  const tyCueAddBase base = cueAddBase();
  std::vector<int> aOwnChangedIds;
  // Cues whose sub-cues or items had fields put back, by id for the same reason.
  std::vector<int> aFieldsPutBackIds;
  const auto noteOwnChanged = [&aOwnChangedIds](int c) {
    if (c >= 1 && c <= gnLastCue) aOwnChangedIds.push_back(aCue[c].nCueId);
  };
  // Each group replayed ends with the references repaired; nothing since
  // that changed a record keeps the repair current.
  bool bRepairCurrent = false;
  for (int i = 1; i <= nCount; i++) {
    tyUndoRedoResult r;
    const int nGroup = bUndo ? undoLastGroup(r) : redoLastGroup(r);
    if (nGroup < 0) break;
    bRepairCurrent = true;
    if ((r.nAllFlags & JIX_UNDO_FLAG_OPEN_FILE) && r.nAudPtr > 0 && aAud[r.nAudPtr].nFileState != 1) {
      openMediaFile(r.nAudPtr, 0, -1, 0, false, 0);
      bRepairCurrent = false;
    }
    if ((r.nAllFlags & JIX_UNDO_FLAG_PLAY_ORDER) && r.nSubPtr > 0) {
      bRepairCurrent = false;
      generatePlayOrder(r.nSubPtr, true);
      setLabels(aSub[r.nSubPtr].nCueIndex);
      noteOwnChanged(aSub[r.nSubPtr].nCueIndex);
    }
    aOwnChangedIds.insert(aOwnChangedIds.end(), r.aCueIdsPutIn.begin(), r.aCueIdsPutIn.end());
    aFieldsPutBackIds.insert(aFieldsPutBackIds.end(), r.aCueIdsOfFieldsPutBack.begin(),
                             r.aCueIdsOfFieldsPutBack.end());
    nAllTypes |= r.nAllTypes;
    nAllFlags |= r.nAllFlags;
    bWholeCuesOnly = bWholeCuesOnly && r.bWholeCuesOnly;
    bDevNamesFollowed = bDevNamesFollowed || r.bDevNamesFollowed;
    nNodeKey = gaUndoGroup[static_cast<size_t>(nGroup)].nNodeKey;
    if (i == nCount) {
      if ((r.nAllTypes & UNDO_TYPE_PROD) && gaEditorPanel[0].bVisible) {
        bRepairCurrent = false;
        displayProd();
        nNodeKey = grProd.nNodeKey;
        bRedisplayed = true;
      }
      if ((r.nAllTypes & (UNDO_TYPE_CUE | UNDO_TYPE_SUB | UNDO_TYPE_AUD)) && gaEditorPanel[1].bVisible) {
        const bool bVideoShown = nEditAudPtr > 0 && nEditAudPtr <= gnLastAud && aAud[nEditAudPtr].bAudTypeA;
        if (nEditCuePtr > 0 && nEditCuePtr <= gnLastCue) {
          nNodeKey = aCue[nEditCuePtr].nNodeKey;
          if ((r.nAllTypes & (UNDO_TYPE_SUB | UNDO_TYPE_AUD)) && aCue[nEditCuePtr].bNodeExpanded && nEditSubPtr > 0)
            nNodeKey = aSub[nEditSubPtr].nNodeKey;
          // A tree brought up to date below clicks this node, which shows
          // the cue again: showing it here as well would draw its panel twice.
          bCueShownByTree = (nAllFlags & JIX_UNDO_FLAG_TREE) && nNodeKey > 0 && !bVideoShown;
          if (!bCueShownByTree) {
            bRepairCurrent = false;
            displayCue(nEditCuePtr, nEditSubPtr);
          }
        } else {
          nNodeKey = grProd.nNodeKey;
        }
        if (bVideoShown) {
          bRepairCurrent = false;
          WQA_positionVideoForOption();
          WQA_applySoundToPlayingItems();
        }
        // A playlist's playing files, or the target a level change's test
        // plays at its required level, take the levels and pans put back.
        if (nEditSubPtr > 0 && nEditSubPtr <= gnLastSub) {
          if (aSub[nEditSubPtr].bSubTypeP) {
            bRepairCurrent = false;
            WQP_applySoundToPlayingItems();
          }
          if (aSub[nEditSubPtr].bSubTypeL) WQL_adjustPlayingLevelsIfReqd();
        }
        bRedisplayed = true;
      }
    }
    // A refresh that changed no record leaves the repair as current as the
    // replay left it: the cues moved whole, say, are numbered, labelled and
    // derived as they were.
    bool bRefreshed = refreshCueAfterReplay(r.nCuePtr1);
    if (r.nCuePtr2 != r.nCuePtr1) bRefreshed = refreshCueAfterReplay(r.nCuePtr2) || bRefreshed;
    if (bRefreshed) bRepairCurrent = false;
    noteOwnChanged(r.nCuePtr1);
    noteOwnChanged(r.nCuePtr2);
  }
  // The relink below resolves again every reference a run-time change (a
  // cue enabled meanwhile) could have moved.
  if (!bRepairCurrent || !(nAllFlags & JIX_UNDO_FLAG_CUE_PTRS)) resyncCuePtrs(-1);
  setTimeBasedCues(-1);
  // While a cue plays, Go follows the cues put back as it followed the
  // change itself: an exclusive cue holds it back, or frees it. (At rest the
  // editor's close finds the cue to go.)
  if ((nAllTypes & UNDO_TYPE_CUE) && anyCuePlaying()) setCueToGo(1, -1);
  // A list put back repeating or in a random order is not played as one
  // stream, nor one put back without: its preview plays as the show will.
  if (nAllTypes & (UNDO_TYPE_SUB | UNDO_TYPE_AUD)) setGaplessInfo();
  // The timecode chase reads its own list of cues and starts, which the
  // methods and starts put back must reach while the editor stays open.
  loadArrayCueForMTC();
  loadHotkeyArray();
  WMN_followStandbyCueLabel();  // a label put back names the cue standing by
  gbCallLoadDispPanels = true;
  if (nAllFlags & JIX_UNDO_FLAG_PHYS_DEVS) redoPhysicalDevs();
  // The device rows show the names put back, as the live maps now hold them.
  if (bDevNamesFollowed && gbEditorOpen && !bDevEditsPending) WEP_retakeDevCopies();
  if (nAllFlags & JIX_UNDO_FLAG_CUE_PTRS) {
    // The cue shown may have had its panel fill fields of its own.
    noteOwnChanged(nEditCuePtr);
    // A Redo links the records afresh from their labels and numbers; new
    // devices change what every cue derives.
    if (bUndo && bWholeCuesOnly && !(nAllFlags & JIX_UNDO_FLAG_PHYS_DEVS))
      setCuePtrsAfterWholeCues(base, cuesOfIds(aOwnChangedIds));
    else
      setCuePtrs(0);
  }
  // A level change put back, taken away or aimed elsewhere changes which
  // devices stored at silence its target must open before it plays.
  if (nAllTypes & (UNDO_TYPE_CUE | UNDO_TYPE_SUB)) refreshIgnoredDevsOfIdleItems();
  if (nAllFlags & JIX_UNDO_FLAG_TREE) {
    // The click shows the cue even when it was the one shown last.
    if (bCueShownByTree) bForceRedisplay = true;
    if (bWholeCuesOnly) updateCueListTree(nNodeKey);
    else redoCueListTree(nNodeKey);
    // A click refused or left undone still leaves the cue shown.
    if (bCueShownByTree && nCurrNodeKey != nNodeKey) {
      bForceRedisplay = false;
      if (nEditCuePtr > 0 && nEditCuePtr <= gnLastCue) displayCue(nEditCuePtr, nEditSubPtr);
    }
    bRedisplayed = true;
  } else if (nAllFlags & JIX_UNDO_FLAG_SUB_PANEL) {
    int nItem = 0, nScrollPos = 0;
    WQA_rowAndScrollToShow(nEditSubPtr, nItem, nScrollPos);
    displaySub(nEditSubPtr, nItem, nScrollPos);
    bRedisplayed = true;
  }
  // Their rows, tree nodes and main-window panels show the fields as they
  // now are (a file's descriptions, a memo's progress slider), once the cues
  // are relinked; what the cue derives from its sub-cues' fields (a
  // playlist's device rows) follows them.
  for (int c : cuesOfIds(aFieldsPutBackIds)) {
    setDerivedCueFields(c, false);
    loadGridRow(c);
    loadGridRowsActingOn(c);
    WET_setCueNodeText(c);
    for (int j = aCue[c].nFirstSubIndex; j > 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
      WQL_setStateAfterTargetPutBack(j);
      WET_setSubNodeText(j);
      refreshDispPanel(c, j, -1, 1);
    }
  }
  if (timecodeMarksOf(grProd) != nTimecodeMarks) gbMTCCheckReqd = true;
  if (nAllFlags & JIX_UNDO_FLAG_PROD_GLOBALS) {
    setProdGlobals(false);
    setTrimFactorsForRange();
    // As at the change itself: the law's redraw placed them as untrimmed.
    WEP_showDefaultLevels();
  }
  if (nAllFlags & JIX_UNDO_FLAG_MASTER_FADER) {
    // As the change itself: the level heard and the main fader follow the
    // production's level while that fader stands at its reset position;
    // once the operator has moved it, only the reset position moves.
    const bool bAtBase = !gbMainWindowOpened || masterFaderSliderValue() == masterFaderSliderBaseValue();
    if (bAtBase) setMainMasterFaderLevel(grProd.fMasterLevel);
    if (gbMainWindowOpened) {
      if (bAtBase) setMasterFaderSliderValue(levelToSliderValue(grProd.fMasterLevel, 1.0f), false);
      setMasterFaderSliderBaseValue(grProd.fMasterLevel < 0.0f ? JIX_SLD_NO_BASE
                                                              : levelToSliderValue(grProd.fMasterLevel, 1.0f));
    }
  }
  if (nAllFlags & JIX_UNDO_FLAG_PROD_TITLE) {
    if (gbMainWindowOpened) setCueDetailsInMain(bWholeCuesOnly);
    // The tree names the production by the title put back.
    const int nProdItem = editorWindowExists() ? getTreeItemNoForNodeKey(grProd.nNodeKey) : -1;
    if (nProdItem >= 0) guiSetGadgetItemText(gWET.tvwProdTree, nProdItem, grProd.sTitle);
  }
  if (!bRedisplayed && nNodeKey > 0) {
    nCurrNodeKey = -1;
    bForceRedisplay = true;
    WET_publicNodeClick(nNodeKey, 0, 0);
  }
  if (bKeepView) WQF_saveOrSetDisplayInfo(1);
  WET_setEditorButtons();
  // Frozen labels put back, or the cues there are, decide Renumber Cues.
  fcEditLabelsFrozen();
  sanityCheck();
  setMouseCursorNormal();
  gbInUndoOrRedo = false;
}

void WET_showUndoRedoList(int bUndo) {
  assertThreadProc(JIX_THREAD_MAIN, "WET_showUndoRedoList");
  buildUndoRedoList(bUndo != 0);
}

void WET_hideUndoRedoList() {
  assertThreadProc(JIX_THREAD_MAIN, "WET_hideUndoRedoList");
  if (guiIsMenu(kUndoListMenu)) guiHidePopupMenus();
}

void WET_mnuUndoRedo_Click(int n) { WET_performUndoOrRedoChanges(gsUndoRedoListMode == "UNDO" ? 1 : 0, n); }

// ---- Importing audio files.

int WET_importAudioFiles(int nImportType, const std::string& sTitle, int bListGiven, const std::string& sList,
                         int bPlaceHolder) {
  std::string sUndoTitle = trimBlanks(sTitle);
  if (sUndoTitle.empty()) sUndoTitle = Lang("WET", "ImportAudioFiles");
  std::vector<std::string> aFiles;
  if (bListGiven) {
    aFiles = splitAt(sList, '\n');
  } else {
    for (int i = 0; i < gnSelectedFileCount; i++) aFiles.push_back(gsSelectedFolder + gsSelectedFile[static_cast<size_t>(i)]);
  }
  if (aFiles.empty() && bPlaceHolder) aFiles.push_back(Lang("Common", "PlaceHolder"));
  if (nImportType == 0 && aFiles.size() > 1) return -1;
  // What is shown is checked once, before anything is added: each cue added
  // checks the one shown before it, which would tell the same fault once per
  // file and leave an undo entry that puts nothing back.
  if ((nImportType == 1 || nImportType == 2) && !WET_validateDisplayedItem()) return 0;
  const int nGroup = preChangeProdL(0, sUndoTitle, -5, JIX_UNDO_ACTION_IMPORT_FILES);
  gbImportingAudioFiles = true;
  int nNodeKey = 0;
  if (nImportType == 1) {
    setMouseCursorBusy();
    nEditCuePtr = nEditCuePtr >= 1 ? nEditCuePtr : 0;
    for (const std::string& sFile : aFiles) {
      addCueWithSubCue("F", 1, 1, sFile, 0, 0, "");
      setCuePtrs(0);
      if (nNodeKey == 0 && nEditCuePtr > 0) nNodeKey = aCue[nEditCuePtr].nNodeKey;
    }
  } else if (nImportType == 2) {
    setMouseCursorBusy();
    const int nCueItem = newCue();
    if (nCueItem >= 0) {
      const int c = nEditCuePtr;
      const int nSubNo = 1;
      const int nSubItem = newSub(c, nSubNo, "P");
      if (nSubItem >= 0) {
        const int j = nEditSubPtr;
        const std::string sDescr = LangWithParams("WQP", "dfltDescr", std::to_string(aFiles.size()));
        aSub[j].sSubDescr = sDescr;
        aCue[c].sDescr = sDescr;
        // Each entry's undo record with the entry it added: the one edited
        // at the end is only the last.
        std::vector<std::pair<int, int>> aItems;
        for (const std::string& sFile : aFiles) {
          const int nItem = addAudToSub(c, j, -1);
          aItems.emplace_back(nItem, nEditAudPtr);
          createAudTypeP(sFile);
        }
        setCuePtrs(0);
        setDerivedSubFields(j, true);
        generatePlayOrder(j, true);
        WQP_doPLTotals();
        for (const auto& [nItem, k] : aItems) postChangeAudL(nItem, 0, k, -1, "");
        postChangeSubL(nSubItem, 0, j, -1, "");
      }
      postChangeCueL(nCueItem, 0, c, -1, "");
      nNodeKey = aCue[c].nNodeKey;
    }
  }
  gbImportingAudioFiles = false;
  postChangeProdL(nGroup, 1, -5);
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  gnCallOpenNextCues = 1;
  redoCueListTree(nNodeKey);
  WET_setEditorButtons();
  setMouseCursorNormal();
  if (guiIsGadget(gWET.txtDummy)) guiSetActiveGadget(gWET.txtDummy);
  return nNodeKey;
}
