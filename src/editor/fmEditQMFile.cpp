// A MIDI-file message of the control-send panel: the file chosen into the
// message's file item (made by the first choice, reused after), the start
// and end within the file checked against each other, and the preview
// transport of the file item.
#include <string>

#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

std::string gsMidiFileFolder;

namespace {

constexpr int kMaxMidiPath = 127;  // the MIDI file player's limit

tyCtrlSend* shownMessage() {
  const int r = grWQM.nCtrlSendRow;
  if (nEditSubPtr <= 0 || r < 0 || r >= JIX_MAX_CTRL_SEND) return nullptr;
  return &aSub[nEditSubPtr].aCtrlSend[static_cast<size_t>(r)];
}

bool editingFile() { return nEditAudPtr > 0 && nEditAudPtr < static_cast<int>(aAud.size()); }

void parkFocus() {
  if (guiIsGadget(gWQM.txtDummy)) guiSetActiveGadget(gWQM.txtDummy);
}

void refreshMessage() {
  buildCtrlSendMessage(-1);
  buildDisplayInfoForCtrlSend(aSub[nEditSubPtr], grWQM.nCtrlSendRow);
  updateCtrlSendGrid(-1, 0);
}

// A start or end typed into its field; the value in ms (-2 blank, -1 end),
// or false when the text was refused (the validator has said why).
bool typedTime(int nField, int nLabel, bool bAllowEnd, int& nValue) {
  const int nRef = stringToTime(guiGetGadgetText(gWQM.txtFileDuration));
  const std::string sText = guiGetGadgetText(nField);
  if (!validateTimeField(sText, guiGetGadgetText(nLabel), false, bAllowEnd, nRef, false)) return false;
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  nValue = stringToTime(gsValidatedText);
  return true;
}

void refuse(const char* sKey, const std::string& s1, const std::string& s2) {
  jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", sKey, s1, s2), GUI_MB_OK | GUI_MB_ICONERROR);
}

// The cue's panel in the main window is given out again, so that it shows
// the file just chosen (before it the panel had no file) and its play length.
void showFileOnCuePanel() { gbCallLoadDispPanels = true; }

// The play length follows the new start or end.
void afterTimeChange(tyAud& a) {
  setDerivedAudFields(nEditAudPtr);
  guiSetGadgetText(gWQM.txtCueDuration, a.nCueDuration > 0 ? timeToStringBWZ(a.nCueDuration) : "");
  Sld_Let_max(gWQM.sldProgress, a.nCueDuration);
  showFileOnCuePanel();
}

// The ending every transport action shares.
void transportEnding() {
  editSetDisplayButtonsM();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

}  // namespace

void WQM_cmdBrowse_Click() {
  tyCtrlSend* m = shownMessage();
  if (!m) return;
  const int i = grWQM.nCtrlSendRow;
  if (gsMidiFileFolder.empty()) gsMidiFileFolder = grGeneralOptions.sInitDir;
  const std::string sPath =
      guiOpenFileRequester(Lang("Requesters", "OpenMidiFile"), gsMidiFileFolder, gsMidiFilter, 0, false);
  if (sPath.empty()) return;
  // The limit is in characters; a letter beyond ASCII takes more than one byte.
  if (charCount(sPath) > kMaxMidiPath) {
    jixMessageRequester(Lang("Common", "Error"),
                        LangWithParams("Errors", "FileNameTooLong", std::to_string(kMaxMidiPath),
                                       std::to_string(charCount(sPath)), "\"" + sPath + "\""),
                        GUI_MB_OK | GUI_MB_ICONERROR);
    return;
  }
  gsMidiFileFolder = sPath.substr(0, sPath.find_last_of('/') + 1);
  const int32_t h = preChangeSubL(1, guiGetGadgetText(gWQM.lblMidiFile), -5, JIX_UNDO_ACTION_CHANGE, i);
  int32_t hAdd = 0;
  if (m->nMidiFileAudPtr > 0) {
    nEditAudPtr = m->nMidiFileAudPtr;
  } else {
    nEditCuePtr = aSub[nEditSubPtr].nCueIndex;
    hAdd = addAudToSub(nEditCuePtr, nEditSubPtr, i);
    m->nMidiFileAudPtr = nEditAudPtr;
  }
  tyAud& a = aAud[nEditAudPtr];
  a.sFileName = sPath;
  a.sStoredFileName = encodeFileName(sPath);
  // The entry of the file information goes with the file: the open finds
  // or makes the new file's, and the replaced file's keeps its own facts.
  a.nFileDataPtr = grAudDef.nFileDataPtr;
  a.nFileFormat = getFileFormat(sPath);
  guiSetGadgetText(gWQM.txtMidiFile, getFileNamePart(sPath));
  openMediaFile(nEditAudPtr, 1, 0, 0, true, true);
  if (hAdd) postChangeAudL(hAdd, 0, -5, i);
  refreshMessage();
  displayCtrlSendItem(nEditSubPtr);
  WQM_setCtrlSendTestButtons();
  showFileOnCuePanel();
  postChangeSubL(h, 0, -5, i);
}

int WQM_txtStartAt_Validate() {
  if (grWQM.bValidating || !editingFile()) return 1;
  grWQM.bValidating = true;
  tyAud& a = aAud[nEditAudPtr];
  int t = 0;
  const bool bOk = typedTime(gWQM.txtStartAt, gWQM.lblStartAt, false, t);
  if (bOk && t >= 0 && a.nAbsEndAt >= 0 && t > a.nAbsEndAt) {
    refuse("MustBeLessThan", guiGetGadgetText(gWQM.lblStartAt) + "(" + timeToStringBWZ(t) + ")",
           guiGetGadgetText(gWQM.lblEndAt) + "(" + timeToStringBWZ(a.nAbsEndAt) + ")");
    grWQM.bValidating = false;
    return 0;
  }
  if (!bOk) {
    grWQM.bValidating = false;
    return 0;
  }
  const int32_t h = preChangeAudL(a.nStartAt, guiGetGadgetText(gWQM.lblStartAt), -5, JIX_UNDO_ACTION_CHANGE, -1);
  a.nStartAt = t;
  a.nAbsStartAt = t == -2 ? 0 : t;
  afterTimeChange(a);
  // A file waiting for its Go plays from the new start.
  if (a.nFileState == 1 && (a.nAudState < 7 || a.nAudState > 18)) reposAuds(nEditAudPtr, a.nAbsStartAt, 0, 0, -1);
  postChangeAudL(h, t, -5, -1);
  grWQM.bValidating = false;
  return 1;
}

int WQM_txtEndAt_Validate() {
  if (grWQM.bValidating || !editingFile()) return 1;
  grWQM.bValidating = true;
  tyAud& a = aAud[nEditAudPtr];
  int t = 0;
  const bool bOk = typedTime(gWQM.txtEndAt, gWQM.lblEndAt, true, t);
  if (bOk && t >= 0 && a.nAbsStartAt >= 0 && t < a.nAbsStartAt) {
    refuse("MustBeGreaterThan", guiGetGadgetText(gWQM.lblEndAt) + " (" + timeToStringBWZ(t) + ")",
           guiGetGadgetText(gWQM.lblStartAt) + " (" + timeToStringBWZ(a.nAbsStartAt) + ")");
    grWQM.bValidating = false;
    return 0;
  }
  if (!bOk) {
    grWQM.bValidating = false;
    return 0;
  }
  const int32_t h = preChangeAudL(a.nEndAt, guiGetGadgetText(gWQM.lblEndAt), -5, JIX_UNDO_ACTION_CHANGE, -1);
  a.nEndAt = t;
  a.nAbsEndAt = t == -2 && a.nFileDuration > 0 ? a.nFileDuration - 1 : t;
  afterTimeChange(a);
  postChangeAudL(h, t, -5, -1);
  grWQM.bValidating = false;
  return 1;
}

void WQM_btnEditPlay_Click() {
  const int k = midiFileItemOf(nEditSubPtr);
  if (k <= 0) return;
  gqTimeNow = sysMilliseconds();
  parkFocus();
  const int s = aAud[k].nAudState;
  if (s == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
  else if (s < 7 || s > 18) editPlaySub(-1, -1);
  else restartAud(k, 0);
  transportEnding();
}

void WQM_btnEditPause_Click() {
  const int k = midiFileItemOf(nEditSubPtr);
  if (k <= 0) return;
  gqTimeNow = sysMilliseconds();
  parkFocus();
  if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
  else pauseAud(k, 0);
  transportEnding();
}

void WQM_btnEditRewind_Click() {
  const int k = midiFileItemOf(nEditSubPtr);
  if (k <= 0) return;
  gqTimeNow = sysMilliseconds();
  parkFocus();
  tyAud& a = aAud[k];
  const int s = a.nAudState;
  if (s >= 7 && s <= 18 && s != JIX_CUE_STATE_PAUSED) {
    pauseAud(k, 0);
    a.nPlayedLoopTime = 0;
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
    a.qTimeAudStarted = a.qPlayStartTime = gqTimeNow;
    a.nTotalTimeOnPause = a.nPriorTimeOnPause = a.nTimeOnPauseWhenPaused = 0;
    resumeAud(k, 0);
  } else {
    a.nPlayedLoopTime = 0;
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
    if (s == JIX_CUE_STATE_PAUSED) {
      a.nAudState = JIX_CUE_STATE_READY;
      setCueState(nEditCuePtr, 0, 0, 0);
    }
  }
  transportEnding();
}

void WQM_btnEditStop_Click() {
  const int k = midiFileItemOf(nEditSubPtr);
  if (k <= 0) return;
  gqTimeNow = sysMilliseconds();
  parkFocus();
  stopAud(k, 1, 0, 1, 0);
  aAud[k].nPlayedLoopTime = 0;
  reposAuds(k, aAud[k].nAbsStartAt, 0, 0, -1);
  transportEnding();
}
