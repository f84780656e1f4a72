// The missing-file locator's logic. A located file replaces the missing path
// in every item that used it; the other missing files are looked for in the
// chosen file's folder under their own names, so that pointing at one file
// of a moved media folder finds the whole folder at once.
#include "dialogs/fmFileLocator.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/PreOpen.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ChangeState.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "startup/StartUpPhases.h"
#include "platform/sys/Sys.h"
#include "ui/InterfaceUtils.h"
#include "common/MenuItems.h"
#include "ui/PreWindows.h"

tyWFLState grWFL;

namespace {

std::string extensionOf(const std::string& sPath) {
  const std::string sName = getFileNamePart(sPath);
  const size_t nDot = sName.find_last_of('.');
  return nDot == std::string::npos ? "" : sName.substr(nDot + 1);
}

bool inList(const std::string& sList, const std::string& sExt) {
  return !sExt.empty() && ("," + lowerCaseText(sList) + ",").find("," + lowerCaseText(sExt) + ",") != std::string::npos;
}

// Whether the chosen file can stand in for the missing one: a sound for a
// sound, a picture or film for a picture or film.
bool sameKindOfFile(const std::string& sMissing, const std::string& sChosen) {
  const std::string sOld = extensionOf(sMissing), sNew = extensionOf(sChosen);
  if (inList(gsAudioList, sOld)) return inList(gsAudioList, sNew);
  if (inList(gsVideoImageList, sOld)) return inList(gsVideoImageList, sNew);
  return lowerCaseText(sOld) == lowerCaseText(sNew);
}

// An item found at its new place. The items are found by the path they hold,
// not by the place the load listed them at: with the locator open the editor
// may have rebuilt the lists (a range moved) or given an item another file.
void relocate(tyAud& a, const std::string& sPath) {
  a.sFileName = sPath;
  a.sStoredFileName = encodeFileName(sPath);
  if (a.nAudState == JIX_CUE_STATE_ERROR) a.nAudState = JIX_CUE_STATE_NOT_LOADED;
  // The file is there now: its "not found" text no longer holds.
  if (a.bFileNotFoundSet) {
    a.bFileNotFoundSet = false;
    a.sErrorMsg.clear();
  }
  // The file's information is read again from the file found.
  a.nFileDataPtr = grAudDef.nFileDataPtr;
}

// Every item holding a missing path found takes its new one, and the
// entries of those paths are found. True when an item of the sub-cue the
// editor shows was among them.
bool relocateAll(const std::unordered_map<std::string, std::string>& aFound) {
  bool bShownSub = false;
  for (int k = 1; k <= gnLastAud; ++k)
    if (aAud[k].bExists)
      if (const auto it = aFound.find(aAud[k].sFileName); it != aFound.end()) {
        relocate(aAud[k], it->second);
        bShownSub = bShownSub || (nEditSubPtr > 0 && aAud[k].nSubIndex == nEditSubPtr);
      }
  // The undo's copies of the items take the new place too: an undo of a
  // change made before the file was found would bring the missing path back.
  for (auto* pCopies : {&gaUndoAudB4, &gaUndoAudAF})
    for (tyUndoCopy<tyAud>& c : *pCopies)
      if (const auto it = aFound.find(c.rRec.sFileName); it != aFound.end()) relocate(c.rRec, it->second);
  for (tyMissingFile& m : gaMissingFile)
    if (const auto it = aFound.find(m.sFileName); it != aFound.end()) {
      m.sNewFileName = it->second;
      m.bFound = true;
    }
  gbFilesRelocated = true;
  gqLastChangeTime = sysMilliseconds();
  return bShownSub;
}

// The editor's panel of a sub-cue whose file was found shows the file's new
// place, not the missing path it was filled with (a video's timeline
// keeps the row it shows).
void redisplayEditorSub() {
  if (!gbEditorOpen || nEditSubPtr < 1 || nEditSubPtr > gnLastSub) return;
  if (gsEditorSubType.empty() || gsEditorSubType != aSub[nEditSubPtr].sSubType.str()) return;
  fcEditSubType(gsEditorSubType);
}

std::string title() { return Lang("WFL", "Window"); }

// The items of the files found take the files' facts and descriptions as a
// load gives them, and their cues take their states afresh from their
// items, so that they leave ERROR (a cue in ERROR is never opened) and their
// rows are coloured as ready once opened; the status line's error of such a
// cue goes with it.
void resetCuesOfFoundFiles() {
  constexpr int kLockSite = 720;
  CueListLock lock(kLockSite);
  std::unordered_set<std::string> aNewPaths;
  for (const tyMissingFile& m : gaMissingFile)
    if (m.bFound) aNewPaths.insert(m.sNewFileName);
  analyseFilesFound(aNewPaths);
  std::unordered_set<int> aReset, aDescribed;
  for (int k = 1; k <= gnLastAud; ++k) {
    if (!aAud[k].bExists || !aNewPaths.count(aAud[k].sFileName)) continue;
    // A file found under another name describes its item by that name.
    const int j = aAud[k].nSubIndex;
    if (j >= 1 && j <= gnLastSub && aDescribed.insert(j).second) setAudDescrsForAorP(j, 1);
    const int c = aAud[k].nCueIndex;
    if (c < 1 || c > gnLastCue || !aReset.insert(c).second) continue;
    setInitCueStates(c, -1, 1, 1, 0);
    if (aCue[c].nCueState != JIX_CUE_STATE_ERROR && gsStatusText.starts_with(aCue[c].sCue + ": "))
      WMN_setStatusField("", 0, 0, 0);
  }
}

}  // namespace

void WFL_Form_Load() {
  if (!guiIsWindow(WFL)) createfmFileLocator();
  guiHideWindow(WFL, false, true);
}

void WFL_populateFileList(int nMode) {
  if (!guiIsWindow(WFL) && !createfmFileLocator()) return;
  grWFL.nMode = nMode;
  const tyWFLGadgets& g = gWFL;
  guiSetGadgetText(g.lblFileList, Lang("WFL", "lblFileList") + " " + getFileNamePart(gsCueFile));
  guiClearGadgetItems(g.tvwFileList);
  // A set: a production may miss tens of thousands of files.
  std::unordered_set<std::string> aListed;
  for (const tyMissingFile& m : gaMissingFile) {
    if (m.bFound || !aListed.insert(m.sFileName).second) continue;
    guiAddGadgetItem(g.tvwFileList, -1, m.sFileName);
  }
  if (!aListed.empty()) guiSetGadgetState(g.tvwFileList, 0);
  guiHideWindow(WFL, false, true);
}

void WFL_Form_Show(int) {
  WFL_Form_Load();
  // The splash stops waiting for further start-up work.
  gbSplashCloseAtOnce = true;
}

void WFL_btnLocate_Click() {
  const tyWFLGadgets& g = gWFL;
  const int nRow = guiGetGadgetState(g.tvwFileList);
  if (nRow < 0) return;
  const std::string sMissing = guiGetGadgetItemText(g.tvwFileList, nRow);
  std::string sFolder = cfv::folderOf(sMissing);
  // The initial folder of the options as saved, not only once the options
  // window has applied it in this run: a locator offered by the first load
  // of a run would otherwise have no folder to fall back on.
  if (!FolderExists(sFolder)) sFolder = trimBlanks(grGeneralOptions.sInitDir);
  const std::string sName = getFileNamePart(sMissing);
  const std::string sExt = extensionOf(sMissing);
  const std::string sFilter = LangWithParams("Requesters", "ExtFiles", upperCaseText(sExt)) + "|*." + lowerCaseText(sExt);
  const std::string sStart = sFolder.empty() ? sName : (sFolder.back() == '/' ? sFolder : sFolder + "/") + sName;
  const std::string sChosen =
      trimBlanks(guiOpenFileRequester(LangWithParams("WFL", "FindFile", "\"" + sName + "\""), sStart, sFilter, 0, false));
  if (sChosen.empty()) return;
  if (FileExists(sChosen) && !sameKindOfFile(sMissing, sChosen)) {
    jixMessageRequester(title(), LangWithParams("WFL", "WrongType", getFileNamePart(sChosen), sName), MB_ICONWARNING);
    return;
  }
  const std::string sChosenFolder = cfv::folderOf(sChosen);
  // The files are looked for first; the items are changed after, under the
  // cue-list lock, as the control thread reads them under it while cues play.
  std::unordered_map<std::string, std::string> aFound;
  for (const tyMissingFile& m : gaMissingFile) {
    if (m.sFileName == sMissing) {
      if (FileExists(sChosen)) aFound[m.sFileName] = sChosen;
    } else if (!m.bFound && !aFound.count(m.sFileName)) {
      const std::string sCandidate = (sChosenFolder.empty() || sChosenFolder.back() == '/' ? sChosenFolder : sChosenFolder + "/") +
                                     getFileNamePart(m.sFileName);
      if (FileExists(sCandidate)) aFound[m.sFileName] = sCandidate;
    }
  }
  if (!aFound.empty()) {
    constexpr int kLockSite = 721;
    CueListLock lock(kLockSite);
    // The panel shown again rebuilds its rows (a playlist's, which a list
    // that plays looks its next file up in) under the same lock.
    if (relocateAll(aFound)) redisplayEditorSub();
  }
  if (aFound.empty()) {
    std::string sShown = sChosenFolder;
    if (sShown.size() > 1 && sShown.back() == '/') sShown.pop_back();
    jixMessageRequester(title(), LangWithParams("WFL", "NoneFound", sShown), MB_ICONWARNING);
    return;
  }
  WFL_populateFileList(grWFL.nMode);
  if (std::all_of(gaMissingFile.begin(), gaMissingFile.end(), [](const tyMissingFile& m) { return m.bFound; })) {
    WFL_Form_Unload(0);
    if (gbFilesRelocated) WFL_displaySaveMsg();
  }
}

void WFL_btnClose_Click() {
  WFL_Form_Unload(0);
  if (gbFilesRelocated) WFL_displaySaveMsg();
}

void WFL_Form_Unload(int bFromClear) {
  // The cues of the files found are made ready whether or not the new paths
  // were saved meanwhile (the window is not modal: the editor may save with
  // it open, which clears the reason to save): left in error they would not
  // play until the production was opened again.
  const bool bAnyFound = std::any_of(gaMissingFile.begin(), gaMissingFile.end(), [](const tyMissingFile& m) { return m.bFound; });
  if (!bFromClear && bAnyFound && grWFL.nMode == 1) {
    resetCuesOfFoundFiles();
    openNextCues(1, -1, -2, 0, 1, -1, 0);
    loadDispPanels();
  }
  jixCloseWindow(WFL);
  gWFL = tyWFLGadgets();
  gbShowFileLocatorReqd = false;
  setFileSave(false);
  // Device changes the load asked for wait until the files are found.
  if (!bFromClear && gbDevChgsRequired) askForEditor(-1);
}

void WFL_displaySaveMsg() {
  unstickSplashWindow();
  jixMessageRequester(title(), Lang("WFL", "SaveChanges"), MB_OK);
}

void WFL_closeIfOpen() {
  if (guiIsWindow(WFL)) WFL_Form_Unload(1);
}

void WFL_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WFL) return;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WFL_Form_Unload(0);
    return;
  }
  if (ev.kind == GUI_EVENT_MENU && ev.menu == JIX_mnuKeyboardEscape) {
    WFL_btnClose_Click();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET || ev.type != GUI_TYPE_LEFT_CLICK) return;
  if (ev.gadget == gWFL.btnClose) WFL_btnClose_Click();
  else if (ev.gadget == gWFL.btnLocate) WFL_btnLocate_Click();
}
