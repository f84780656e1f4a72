// The rename window's logic. The file on disk changes only at a successful
// Rename; the production follows later, in the window's deferred return, so a
// cancelled window (new path still the old one) changes nothing.
#include "dialogs/fmFileRename.h"

#include <cerrno>
#include <vector>

#include "audio/AudChannels.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tyWFRState grWFR;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kReturnFunction = 8;   // WFR_renameAudFileModReturn in the deferred-request table

tyWindowPos& savedPosition() { return windowPrefs("FileRename"); }

std::string folderWithSlash(const std::string& sPath) {
  const size_t n = sPath.find_last_of('/');
  return n == std::string::npos ? std::string() : sPath.substr(0, n + 1);
}

std::string title() { return Lang("WFR", "Window"); }

// The title tag an audio file carries (none is read from WAV or MIDI files).
std::string ownTitleTag(const std::string& sFile) {
  const std::string sExt = lowerCaseText(getExtensionPart(sFile));
  if (getFileFormat(sFile) != JIX_FORMAT_AUDIO || sExt == "wav" || sExt == "mid") return {};
  GetTagsFromFile(sFile);
  return trimBlanks(grFileTags.sFileTitle);
}

void focusRequiredName() {
  guiSetActiveGadget(gWFR.txtReqdFilename);
  WFR_txtReqdFilename_GotFocus();
}

}  // namespace

int WFR_renameAudFile(const std::string& sFileName, const std::string& sSubType) {
  grWFR.sCallerType = sSubType;
  const std::string sFile = trimBlanks(sFileName);
  if (sFile.empty()) return 0;
  if (!FileExists(sFile))
    return jixMessageRequester(title(), LangWithParams("Errors", "FileNotFound", sFile), MB_ICONERROR);
  grWFR.sCurrFile = sFile;
  WFR_Form_Show(1, kReturnFunction);
  return 0;
}

void WFR_Form_Show(int bModal, int nReturnFunction) {
  if (!guiIsWindow(WFR) && !createfmFileRename()) return;
  if (savedPosition().nLeft != -1) setFormPosition(WFR, savedPosition(), -1, false);
  setWindowModal(WFR, bModal, nReturnFunction);
  grWFR.sNewFile = grWFR.sCurrFile;
  guiSetGadgetText(gWFR.txtCurrFilename, getFileNamePart(grWFR.sCurrFile));
  guiSetGadgetText(gWFR.txtReqdFilename, getFileNamePart(grWFR.sNewFile));
  setWindowVisible(WFR, 1);
  guiSetActiveWindow(WFR);
  focusRequiredName();
}

void WFR_txtReqdFilename_GotFocus() {
  const int g = gWFR.txtReqdFilename;
  const std::string sText = guiGetGadgetText(g);
  const size_t nDot = sText.find('.');
  // The name before its first dot is what one usually changes; a name without
  // one, or starting with one, is taken whole.
  if (grWFR.bSelectAll || nDot == std::string::npos || nDot == 0) selectAllText(g);
  else guiStringSetSelection(g, 0, static_cast<int>(nDot));
  grWFR.bSelectAll = false;
}

void WFR_cmdRename_Click() {
  const std::string sCurr = trimBlanks(guiGetGadgetText(gWFR.txtCurrFilename));
  const std::string sReqd = trimBlanks(guiGetGadgetText(gWFR.txtReqdFilename));
  if (sCurr == sReqd) {
    WFR_Form_Unload();
    return;
  }
  if (lowerCaseText(getExtensionPart(sCurr)) != lowerCaseText(getExtensionPart(sReqd)) &&
      jixMessageRequester(title(), Lang("WFR", "ChangeExt"), MB_YESNO | MB_ICONWARNING) != IDYES) {
    grWFR.bSelectAll = true;
    focusRequiredName();
    return;
  }
  // The new name stays in the file's folder: a typed folder part is refused
  // with the system's own reason, as any other name it cannot take.
  const std::string sNewPath = folderWithSlash(grWFR.sCurrFile) + sReqd;
  const bool bNameOnly = !sReqd.empty() && sReqd.find('/') == std::string::npos && sReqd != "." && sReqd != "..";
  if (bNameOnly && FileExists(sNewPath)) {
    jixMessageRequester(title(), LangWithParams("WFR", "AlreadyExists", sCurr, sReqd), MB_ICONERROR);
    focusRequiredName();
    return;
  }
  int nError = EINVAL;
  if (bNameOnly) {
    for (int k = 1; k <= gnLastAud; ++k)
      if (aAud[k].nFileState == 1 && aAud[k].sFileName == grWFR.sCurrFile) closeAud(k, true, false);
    freeStreams(true);
    nError = sysMoveFile(grWFR.sCurrFile, sNewPath);
  }
  if (nError == 0) {
    grWFR.sNewFile = sNewPath;
    WFR_Form_Unload();
    return;
  }
  jixMessageRequester(title(),
                      LangWithParams("WFR", "Failed", std::to_string(nError)) + "\n" + sysErrorText(nError).substr(0, 256),
                      MB_ICONERROR);
  focusRequiredName();
}

void WFR_Form_Unload() {
  if (!guiIsWindow(WFR)) return;
  getFormPosition(WFR, savedPosition(), false);
  unsetWindowModal(WFR, 0);
  jixCloseWindow(WFR);
  gWFR = tyWFRGadgets();
}

int WFR_renameAudFileModReturn(int) {
  if (grWFR.sNewFile == grWFR.sCurrFile) return 0;
  // The file's users are those that name it as it is spelt: on this system a
  // name of another letter case is another file, which stays as it is.
  const std::string& sOld = grWFR.sCurrFile;
  const std::string& sNew = grWFR.sNewFile;
  // A file without a title of its own is titled by its name: that title
  // follows the name, as reading the file again would give it. A title tag
  // that reads as the old name is the file's own and stays.
  const std::string sOldTitle = ignoreExtension(getFileNamePart(sOld));
  const std::string sNewTitle = ownTitleTag(sNew).empty() ? ignoreExtension(getFileNamePart(sNew)) : sOldTitle;
  std::vector<bool> aMarked(static_cast<size_t>(gnLastCue) + 1, false);
  std::vector<int> aSubsToDescribe;
  for (int k = 1; k <= gnLastAud; ++k) {
    tyAud& a = aAud[k];
    if (a.sFileName != sOld) continue;
    a.sFileName = sNew;
    a.sFileExt = getExtensionPart(sNew);
    a.sStoredFileName = encodeFileName(sNew);
    if (a.sFileTitle == sOldTitle) a.sFileTitle = sNewTitle;
    if (a.nSubIndex >= 1 && a.nSubIndex <= gnLastSub) aSubsToDescribe.push_back(a.nSubIndex);
    if (a.nCueIndex >= 1 && a.nCueIndex <= gnLastCue) aMarked[a.nCueIndex] = true;
  }
  for (int i = 1; i <= gnLastFileData && i < static_cast<int>(aFileData.size()); ++i) {
    tyFileData& f = aFileData[i];
    if (f.sFullFileName != sOld) continue;
    f.sFullFileName = sNew;
    f.sStoredFileName = encodeFileName(sNew);
    if (f.sFileTitle == sOldTitle) f.sFileTitle = sNewTitle;
  }
  // The items' descriptions name the file by its title or short name.
  for (int j : aSubsToDescribe) setAudDescrsForAorP(j, 1);
  for (int c = 1; c <= gnLastCue; ++c)
    if (aMarked[c] && aCue[c].nCueState >= JIX_CUE_STATE_READY && aCue[c].nCueState <= JIX_CUE_STATE_STANDBY)
      closeCue(c, true, false);
  const bool bSaved = WET_applyChangesWrapper() != 0;
  initUndoItems();
  // A save that was not written (a read-only file, a name not given) leaves
  // the production to be saved: its file still names the file as it was.
  if (!bSaved) noteChangeWithoutUndo();
  // The listed cues' items name the old file: the list is emptied, and the
  // main window's save-settings menu with it.
  clearSaveSettings();
  if (gbMainWindowOpened) setSaveSettings();
  if (grWFR.sCallerType == "A") displaySub(nEditSubPtr, grWFR.nTimelineRow, grWFR.nTimelineScroll);
  else displaySub(nEditSubPtr, 0, 0);
  WET_setEditorButtons();
  // The cue list's rows of the file's cues name it by its new name.
  for (int c = 1; c <= gnLastCue; ++c)
    if (aMarked[c]) loadGridRow(c);
  gnCallOpenNextCues = 1;
  return 1;
}

void WFR_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WFR) return;
  const tyWFRGadgets& g = gWFR;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WFR_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuReturn && getEnabled(g.cmdRename)) WFR_cmdRename_Click();
    else if (ev.menu == kMenuEscape) WFR_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    if (ev.gadget == g.txtReqdFilename && ev.type == GUI_TYPE_FOCUS) WFR_txtReqdFilename_GotFocus();
    else if (ev.type != GUI_TYPE_LEFT_CLICK) return;
    else if (ev.gadget == g.cmdRename) WFR_cmdRename_Click();
    else if (ev.gadget == g.cmdCancel) WFR_Form_Unload();
  }
}
