// The favourite files window and the favourite-file selector: the working
// copy of the twenty slots, inserting, clearing and removing slots, and
// opening the selected production through the request queue.
#include "dialogs/fmFavFiles.h"

#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "mainwin/FileCommands.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/fmMain.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"

// Edits the favourites in a working copy and opens a chosen production by queuing a load request.
// Setting up the favourites window copies the live slots into grWFF; edits change that copy and
// set bChanged, and applying writes it back, refreshes the shortcuts and saves the preferences.
// The selector works on its own copy in grWFS and only opens files. Both windows share the grid
// and information helpers and openChosen, and both hand their closing result to unsetWindowModal.
tyWFFState grWFF;
tyWFSState grWFS;
bool gbFavFilesFromEditor = false;
std::string gsImportFolder;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kGeneralFont = 1, kBoldFont = 2;

using tySlots = std::array<std::string, kFavSlots>;

// A production was chosen to import from while this window or the selector
// was open: the result their closing hands to the import window, which shows
// the production read only then (taken once, at the closing).
bool gbOpenedForImport = false;
int takeOpenedForImport() {
  const bool b = gbOpenedForImport;
  gbOpenedForImport = false;
  return b ? 1 : 0;
}

tySlots liveSlots() {
  tySlots a;
  // The live list counts from 1 and the working copy from 0: slot 0 here is gaFavFiles[1], and
  // slot 19 is gaFavFiles[20]. WFF_applyChanges makes the same shift back.
  for (int n = 0; n < kFavSlots; ++n) a[static_cast<size_t>(n)] = gaFavFiles[static_cast<size_t>(n + 1)];
  return a;
}

std::string title() { return Lang("WFF", "Window"); }

void fillGrid(int nGrid, const tySlots& aSlots) {
  // The selected row is noted before the grid is cleared. A first fill, with no rows yet, selects
  // row 0; a grid with nothing selected stays that way.
  int nRow = guiCountGadgetItems(nGrid) > 0 ? guiGetGadgetState(nGrid) : 0;
  guiClearGadgetItems(nGrid);
  // Empty slots get a row too, so that a row number is always the slot number.
  for (int n = 0; n < kFavSlots; ++n)
    guiAddGadgetItem(nGrid, -1, std::to_string(n + 1) + "\n" + getFileNamePart(aSlots[static_cast<size_t>(n)]));
  autoFitGridCol(nGrid, 1);
  if (nRow >= 0 && nRow < kFavSlots) guiSetGadgetState(nGrid, nRow);
}

void showInfo(int nLabel, const tySlots& aSlots, int nSlot) {
  // A row outside the list gives an empty line, which is what no selection shows.
  const std::string sFile = nSlot >= 0 && nSlot < kFavSlots ? trimBlanks(aSlots[static_cast<size_t>(nSlot)]) : "";
  const bool bMissing = !sFile.empty() && !FileExists(sFile);
  guiSetGadgetText(nLabel, bMissing ? LangWithParams("Errors", "FileNotFound", sFile) : sFile);
  // The font is set on each call, so that a label made bold for a missing file goes back to normal
  // for the next one.
  const int nFont = bMissing ? kBoldFont : kGeneralFont;
  if (guiIsFont(nFont)) jixSetGadgetFont(nLabel, nFont);
}

// An empty result stands both for no selection and for a blank slot; callers test just for that.
std::string selectedName(int nGrid, const tySlots& aSlots) {
  const int nRow = guiGetGadgetState(nGrid);
  return nRow >= 0 && nRow < kFavSlots ? trimBlanks(aSlots[static_cast<size_t>(nRow)]) : "";
}

// The slot filled or emptied: the grid again with the same row, its
// information line and the buttons.
void afterEdit(int nRow) {
  grWFF.bChanged = true;
  WFF_setupFavFilesGrid();
  // fillGrid puts back the row selected before the edit. An insert that moved slots up filled the
  // row above it, so the row is set again here.
  guiSetGadgetState(gWFF.grdFavFiles, nRow);
  WFF_displayFavFileInfo(nRow);
}

// The new file goes in before the selected one. The slots below it move
// down only as far as the first free slot, so that no favourite drops off
// the end of the list while a slot is free; with no free slot below, the
// slots above move up into the nearest free one instead.
void insertAtSelection(const std::string& sPath) {
  int nRow = guiGetGadgetState(gWFF.grdFavFiles);
  // Only a production file is kept at the next start: another name is not
  // taken into the list at all.
  if (nRow >= 0 && nRow < kFavSlots && isProductionFileName(trimBlanks(sPath))) {
    tySlots& a = grWFF.aFavFile;
    const auto slot = [&a](int k) -> std::string& { return a[static_cast<size_t>(k)]; };
    const auto isFree = [&slot](int k) { return trimBlanks(slot(k)).empty(); };
    // A free selected slot is simply filled, and nothing moves.
    if (!isFree(nRow)) {
      int nBelow = nRow + 1, nAbove = nRow - 1;
      while (nBelow < kFavSlots && !isFree(nBelow)) ++nBelow;
      while (nAbove >= 0 && !isFree(nAbove)) --nAbove;
      if (nBelow < kFavSlots) {
        // Copying runs from the free slot upwards, so no entry is overwritten before it has moved.
        // With row 3 selected and slot 5 free, 4 goes to 5, 3 goes to 4, and slot 3 takes the new
        // file.
        for (int k = nBelow; k > nRow; --k) slot(k) = slot(k - 1);
      } else if (nAbove >= 0) {
        // The selected entry itself stays put. With row 4 selected and slot 1 the nearest free
        // one, 2 goes to 1, 3 goes to 2, and the new file lands in slot 3, just before the
        // selected one.
        for (int k = nAbove; k < nRow - 1; ++k) slot(k) = slot(k + 1);
        --nRow;
      } else {
        nRow = -1;  // every slot holds a file: none is given up for the new one
      }
    }
    // A full list leaves the copy untouched and bChanged as it was.
    if (nRow >= 0) {
      slot(nRow) = sPath;
      afterEdit(nRow);
    }
  }
  WFF_setButtonsEtc();
}

// Queues the load of the chosen production, as the current one (nMode 1) or
// as the one to import from.
void openChosen(const std::string& sPath, int nMode, int nFromEditor) {
  if (nMode == 1) {
    // The request carries the mode but not the path, so the file and folder globals are set before
    // it is queued.
    gsCueFile = sPath;
    gsCueFolder = cfv::folderOf(sPath);
    samAddRequest("WFF", JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0.0f, nFromEditor);
  } else {
    gs2ndCueFile = sPath;
    gsImportFolder = cfv::folderOf(sPath);
    samAddRequest("WFF", JIX_SAM_LOAD_JIX_CUE_FILE, 2, 0.0f, 0);
    gbOpenedForImport = true;
  }
}

}  // namespace

// ---- The favourite files window.

void WFF_Form_Load(int nParentWindow) {
  // Worked out before the create call, which would otherwise make a new window look like an
  // existing one. The saved position is applied just for a new window or a new parent, so an open
  // one is not moved.
  const bool bNew = !guiIsWindow(WFF) || gaWindowProps[WFF].nParentWindowNo != nParentWindow;
  if (!createfmFavFiles(nParentWindow)) return;
  if (bNew) setFormPosition(WFF, windowPrefs("FavFiles"), -1, false);
  guiHideWindow(WFF, false, true);
}

void WFF_setupFavFilesForm(int nParentWindow, int nMode) {
  grWFF.nMode = nMode;
  if (!guiIsWindow(WFF) || gaWindowProps[WFF].nParentWindowNo != nParentWindow) WFF_Form_Load(nParentWindow);
  // Takes a fresh copy of the live slots; edits not yet applied are dropped here without a
  // question.
  grWFF.aFavFile = liveSlots();
  grWFF.bChanged = false;
  WFF_setupFavFilesGrid();
  WFF_setButtonsEtc();
}

void WFF_Form_Show(int nParentWindow, int bModal, int nReturnFunction) {
  if (!guiIsWindow(WFF) || gaWindowProps[WFF].nParentWindowNo != nParentWindow) WFF_Form_Load(nParentWindow);
  setWindowModal(WFF, bModal, nReturnFunction);
  guiHideWindow(WFF, false, true);
  guiSetActiveWindow(WFF);
}

void WFF_setupFavFilesGrid() { fillGrid(gWFF.grdFavFiles, grWFF.aFavFile); }

void WFF_setButtonsEtc() {
  const tyWFFGadgets& g = gWFF;
  const tySlots& a = grWFF.aFavFile;
  int nFree = 0;
  // A slot holding nothing but blanks counts as free, as it does when inserting.
  for (const std::string& s : a) nFree += trimBlanks(s).empty() ? 1 : 0;
  const std::string sSelected = selectedName(g.grdFavFiles, a);
  // Open needs the file to exist, while Remove and Clear need just a name, so an entry whose file
  // has gone can still be taken out.
  setEnabled(g.btnOpen, !sSelected.empty() && FileExists(sSelected));
  setEnabled(g.btnRemoveEntry, !sSelected.empty());
  setEnabled(g.btnClearEntry, !sSelected.empty());
  setEnabled(g.btnAddCurrent, nFree > 0 && isProductionFileName(trimBlanks(gsCueFile)));
  setEnabled(g.btnAddFile, nFree > 0);
  setEnabled(g.cmdApply, grWFF.bChanged);
}

void WFF_displayFavFileInfo(int nSlot) { showInfo(gWFF.lblFileInfo, grWFF.aFavFile, nSlot); }

void WFF_btnAddCurrent_Click() { insertAtSelection(trimBlanks(gsCueFile).empty() ? "" : gsCueFile); }

void WFF_btnAddFile_Click() {
  // With no row selected there is no place to insert, so the user is not asked for a file.
  if (guiGetGadgetState(gWFF.grdFavFiles) < 0) {
    WFF_setButtonsEtc();
    return;
  }
  // The requester starts in the current production's folder, or in the initial folder of the
  // options when there is none.
  std::string sFolder = trimBlanks(gsCueFolder);
  if (sFolder.empty()) sFolder = trimBlanks(grGeneralOptions.sInitDir);
  insertAtSelection(trimBlanks(guiOpenFileRequester(title(), sFolder, grText.sAllCueFiles, 0, false)));
}

void WFF_btnClearEntry_Click() {
  const int nRow = guiGetGadgetState(gWFF.grdFavFiles);
  if (nRow >= 0 && nRow < kFavSlots) {
    // Clearing leaves a gap and the other favourites keep their numbers; removing, below, closes
    // the gap.
    grWFF.aFavFile[static_cast<size_t>(nRow)].clear();
    afterEdit(nRow);
  }
  WFF_setButtonsEtc();
}

void WFF_btnRemoveEntry_Click() {
  const int nRow = guiGetGadgetState(gWFF.grdFavFiles);
  if (nRow >= 0 && nRow < kFavSlots) {
    tySlots& a = grWFF.aFavFile;
    // Removing slot 5 moves 6 to 5, 7 to 6 and so on. The last slot is then emptied, as it would
    // otherwise repeat the one before it.
    for (int k = nRow; k < kFavSlots - 1; ++k) a[static_cast<size_t>(k)] = a[static_cast<size_t>(k + 1)];
    a[kFavSlots - 1].clear();
    afterEdit(nRow);
  }
  WFF_setButtonsEtc();
}

void WFF_applyChanges() {
  // The live slots are written before the shortcuts are rebuilt and the preferences saved.
  // Clearing bChanged at the end lets WFF_Form_Unload close without asking.
  for (int n = 0; n < kFavSlots; ++n) gaFavFiles[static_cast<size_t>(n + 1)] = grWFF.aFavFile[static_cast<size_t>(n)];
  populateFavFileShortcuts();
  setMainWindowKeysOnEveryHolder();
  savePreferencesForFavFiles();
  grWFF.bChanged = false;
}

void WFF_btnOpen_Click() {
  if (grWFF.nMode == 1) {
    // Unsaved changes of the production are asked about first; a cancel keeps
    // the window, and the show's memo on show.
    if (checkDataChanged(1) != 0) return;
    WEN_closeMemoWindowsIfOpen();
    setMonitorPin();
    saveProdTimerHistIfReqd();
  }
  // Opening also applies the edits, even when the selected file then proves missing and the window
  // stays open.
  WFF_applyChanges();
  WFF_setButtonsEtc();
  const std::string sPath = selectedName(gWFF.grdFavFiles, grWFF.aFavFile);
  if (sPath.empty() || !FileExists(sPath)) return;
  // The editor flag is read here because the unload below resets it; it counts just for mode 1.
  openChosen(sPath, grWFF.nMode, grWFF.nMode == 1 && gbFavFilesFromEditor ? 1 : 0);
  WFF_Form_Unload();
}

void WFF_Form_Unload() {
  getFormPosition(WFF, windowPrefs("FavFiles"), false);
  if (grWFF.bChanged) {
    unstickSplashWindow();
    const int nAnswer = jixMessageRequester(title(), Lang("WFF", "SaveChanges"), MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel leaves the window open with its edits and bChanged intact. No falls through, and the
    // working copy is given up.
    if (nAnswer == IDCANCEL) return;
    if (nAnswer == IDYES) WFF_applyChanges();
  }
  grWFF.bChanged = false;
  gbFavFilesFromEditor = false;
  jixCloseWindow(WFF);
  gWFF = tyWFFGadgets();
  // Passes on 1 when a production was chosen to import from, otherwise 0.
  unsetWindowModal(WFF, takeOpenedForImport());
}

void WFF_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WFF) return;
  const tyWFFGadgets& g = gWFF;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WFF_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuReturn && getEnabled(g.btnOpen)) WFF_btnOpen_Click();
    // Clearing bChanged first makes Escape drop the edits without a question, as Cancel does; the
    // window's own close asks about them.
    if (ev.menu == kMenuEscape) grWFF.bChanged = false, WFF_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    if (ev.gadget == g.grdFavFiles) {
      if (ev.type == GUI_TYPE_CHANGE || ev.type == GUI_TYPE_LEFT_CLICK) {
        WFF_displayFavFileInfo(guiGetGadgetState(g.grdFavFiles));
        WFF_setButtonsEtc();
      }
      return;
    }
    if (ev.type != GUI_TYPE_LEFT_CLICK) return;
    if (ev.gadget == g.btnAddCurrent) WFF_btnAddCurrent_Click();
    else if (ev.gadget == g.btnAddFile) WFF_btnAddFile_Click();
    else if (ev.gadget == g.btnClearEntry) WFF_btnClearEntry_Click();
    else if (ev.gadget == g.btnRemoveEntry) WFF_btnRemoveEntry_Click();
    else if (ev.gadget == g.btnOpen) WFF_btnOpen_Click();
    else if (ev.gadget == g.btnHelp) displayHelpTopic("fav_files.htm");
    else if (ev.gadget == g.cmdApply) WFF_applyChanges(), WFF_setButtonsEtc();
    else if (ev.gadget == g.cmdCancel) grWFF.bChanged = false, WFF_Form_Unload();
    else if (ev.gadget == g.cmdOK) WFF_applyChanges(), WFF_Form_Unload();
  }
}

// ---- The favourite-file selector.

void WFS_setupFavFileSelectorForm(int nParentWindow, int nMode) {
  grWFS.nMode = nMode;
  const bool bNew = !guiIsWindow(WFS) || gaWindowProps[WFS].nParentWindowNo != nParentWindow;
  if (!createfmFavFileSelector(nParentWindow)) return;
  if (bNew) setFormPosition(WFS, windowPrefs("FavFileSelector"), -1, false);
  grWFS.aFavFile = liveSlots();
  fillGrid(gWFS.grdFavFiles, grWFS.aFavFile);
  // fillGrid has already selected a row, so Open gets its state now, before any grid event
  // arrives.
  const std::string sSelected = selectedName(gWFS.grdFavFiles, grWFS.aFavFile);
  setEnabled(gWFS.cmdOpen, !sSelected.empty() && FileExists(sSelected));
}

void WFS_Form_Show(int nParentWindow, int bModal, int nReturnFunction) {
  // A window not yet set up is built with the mode used last.
  if (!guiIsWindow(WFS)) WFS_setupFavFileSelectorForm(nParentWindow, grWFS.nMode);
  setWindowModal(WFS, bModal, nReturnFunction);
  guiHideWindow(WFS, false, true);
  guiSetActiveWindow(WFS);
}

void WFS_cmdOpen_Click() {
  const std::string sPath = selectedName(gWFS.grdFavFiles, grWFS.aFavFile);
  // The file is looked for again, as it may have gone since the button was enabled.
  if (sPath.empty() || !FileExists(sPath)) return;
  // Called before the unload, which takes the import flag set in it.
  openChosen(sPath, grWFS.nMode, 0);
  WFS_Form_Unload();
}

void WFS_Form_Unload() {
  getFormPosition(WFS, windowPrefs("FavFileSelector"), false);
  jixCloseWindow(WFS);
  gWFS = tyWFSGadgets();
  unsetWindowModal(WFS, takeOpenedForImport());
}

void WFS_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WFS) return;
  const tyWFSGadgets& g = gWFS;
  // The selector edits nothing, so closing it never has to ask.
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW || (ev.kind == GUI_EVENT_MENU && ev.menu == kMenuEscape)) {
    WFS_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU && ev.menu == kMenuReturn) {
    if (getEnabled(g.cmdOpen)) WFS_cmdOpen_Click();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    if (ev.gadget == g.grdFavFiles && (ev.type == GUI_TYPE_CHANGE || ev.type == GUI_TYPE_LEFT_CLICK)) {
      const int nRow = guiGetGadgetState(g.grdFavFiles);
      showInfo(g.lblFileInfo, grWFS.aFavFile, nRow);
      const std::string sSelected = selectedName(g.grdFavFiles, grWFS.aFavFile);
      setEnabled(g.cmdOpen, !sSelected.empty() && FileExists(sSelected));
    } else if (ev.type == GUI_TYPE_LEFT_CLICK) {
      if (ev.gadget == g.cmdOpen) WFS_cmdOpen_Click();
      else if (ev.gadget == g.cmdCancel) WFS_Form_Unload();
    }
  }
}
