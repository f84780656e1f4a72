// The audio-file panel's file line: the information line under the file
// name, the rename button of a place holder, what changes with the file's
// type, and the time fields shown from the item.
#include <string>
#include <utility>
#include <vector>

#include "audio/AudChannels.h"
#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/CueEditor.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "playback/CueLoad.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "windows/EditorBuilders.h"
#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kStateError = 22;
constexpr int kFontNormal = 1, kFontBold = 2;
constexpr int kRed = 0x0000FF;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }

std::string informationLine(const tyAud& a) {
  std::string s;
  auto add = [&](const std::string& sPart) {
    if (!s.empty()) s += "  ";
    s += sPart;
  };
  if (a.nFileDuration > 0) add(Lang("WQF", "Length") + ": " + timeToStringT(a.nFileDuration));
  if (!a.sFileType.empty()) add(Lang("WQF", "Type") + ": " + fileTypeShown(a.sFileType));
  if (!a.sFileTitle.empty() && a.sFileTitle != ignoreExtension(getFileNamePart(a.sFileName)))
    add(Lang("WQF", "Title") + ": " + a.sFileTitle);
  return s;
}

// A position's field: the cue point's time when the position came from one.
std::string positionText(int nTime, double dCPTime, int nFileDuration) {
  if (dCPTime >= 0.0) return timeDblToStringHT(dCPTime, nFileDuration);
  return timeToStringBWZT(nTime, nFileDuration);
}

// What the information line shows of an item: its error, its file's facts,
// or nothing (and then it keeps the look it had).
enum class tyInfoShown { kNothing, kError, kFacts };

tyInfoShown infoShown(const tyAud& a) {
  if (a.nAudState == kStateError && !a.sErrorMsg.empty()) return tyInfoShown::kError;
  if ((a.nAudState >= 2 && a.nAudState <= 21) || a.nFileState == 1) return tyInfoShown::kFacts;
  return tyInfoShown::kNothing;
}

void setInfoLook(int g, tyInfoShown k) {
  if (k == tyInfoShown::kNothing) return;
  const bool bError = k == tyInfoShown::kError;
  jixSetGadgetFont(g, bError ? kFontBold : kFontNormal);
  guiSetGadgetColor(g, GUI_COLOR_FRONT, bError ? kRed : gnGrayTextColor);
}

std::string infoText(const tyAud& a, tyInfoShown k) {
  if (k == tyInfoShown::kError) return a.sErrorMsg;
  if (k == tyInfoShown::kFacts) return informationLine(a);
  return std::string();
}

// The line was to be written with another text, left out as a text comes
// after it: whatever it is given next counts as written.
bool gbInfoLineOwed = false;

}  // namespace

void WQF_prepareFileTypeExt(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  const int g = gWQF.txtFileTypeExt;
  const tyInfoShown k = infoShown(a);
  setInfoLook(g, k);
  gbInfoLineOwed = infoText(a, k) != guiGetGadgetText(g);
}

int WQF_populateFileTypeExt(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  const int g = gWQF.txtFileTypeExt;
  const tyInfoShown k = infoShown(a);
  setInfoLook(g, k);
  const std::string sText = infoText(a, k);
  const bool bOwed = std::exchange(gbInfoLineOwed, false);
  if (sText == guiGetGadgetText(g)) {
    if (!bOwed) return 0;
    // A text written leaves the line's cursor at its start, so that it
    // shows from there, with nothing selected, as the line is left here.
    guiStringSetSelection(g, 0, 0);
    return 1;
  }
  guiSetGadgetText(g, sText);
  jixGadgetToolTip(g, sText);
  return 1;
}

void WQF_fcPlaceHolder() {
  if (editing()) setEnabled(gWQF.cmdRename, aAud[nEditAudPtr].bAudPlaceHolder ? 0 : 1);
}

void WQF_fcFileExt(int bInitial) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const std::string sExt = getExtensionPart(a.sFileName);
  if (!bInitial && lowerCaseText(sExt) == lowerCaseText(a.sFileExt)) return;
  a.sFileExt = sExt;
  // A place holder's name has no extension to tell by: it is an audio item.
  a.nFileFormat = a.bAudPlaceHolder ? JIX_FORMAT_AUDIO : getFileFormat(a.sFileName);
  if (gbImportingAudioFiles) return;
  Sld_SetEnabled(gWQF.sldProgress, 1);
  if (bInitial) {
    // The cue is being shown: each row's combo goes straight to the device
    // the device rows show, not through the empty entry and "none" first,
    // each of which is a change the combo reports.
    WQF_populateCboLogicalDevs(nEditAudPtr);
  } else {
    WQF_populateCboLogicalDevs();
    for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
      const int c = gWQF.cboLogicalDevF[n];
      guiSetGadgetState(c, a.sLogicalDev[n].empty() ? -1 : indexForComboBoxText(c, a.sLogicalDev[n], -1));
    }
  }
  WQF_setTimeFieldEnabledStates();
}

void WQF_showLoopPositions() {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  guiSetStringText(gWQF.txtLoopStart, positionText(a.nLoopStart, a.dLoopStartCPTime, a.nFileDuration));
  guiSetStringText(gWQF.txtLoopEnd, positionText(a.nLoopEnd, a.dLoopEndCPTime, a.nFileDuration));
}

void displayFileInfoF(int bResetView, int bKeepTypeText) {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int D = a.nFileDuration;
  if (!bKeepTypeText) WQF_populateFileTypeExt(nEditAudPtr);
  guiSetStringText(gWQF.txtCueDuration, timeToStringBWZT(a.nCueDuration, D));
  guiSetStringText(gWQF.txtStartAt, positionText(a.nStartAt, a.dStartAtCPTime, D));
  WQF_showLoopPositions();
  guiSetStringText(gWQF.txtEndAt, positionText(a.nEndAt, a.dEndAtCPTime, D));
  guiSetStringText(gWQF.txtCurrPos, timeToStringT(a.nRelFilePos + a.nAbsMin, D));
  rMG2.nLastTimeMark = a.nRelFilePos + a.nAbsMin;
  setOwnState(gWQF.chkLoop, a.bContainsLoop ? 1 : 0);
  WQF_fcLevelPointInfo();
  guiSetStringText(gWQF.txtFadeInTime, timeToStringBWZT(a.nFadeInTime, 0));
  guiSetStringText(gWQF.txtFadeOutTime, timeToStringBWZT(a.nFadeOutTime, 0));
  guiSetStringText(gWQF.txtLoopXFadeTime, timeToStringBWZT(a.nLoopXFadeTime, 0));
  guiSetStringText(gWQF.txtNumLoops, a.nNumLoops > 0 ? std::to_string(a.nNumLoops) : "");
  setOwnState(gWQF.chkLoopLinked, a.bLoopLinked ? 1 : 0);
  WQF_setTimeFieldEnabledStates();
  WQF_setClearState();
  Sld_Let_max(gWQF.sldProgress, shownItemLength(a));
  Sld_SetValue(gWQF.sldProgress, 0, 0);
  if (bResetView) {
    guiSetGadgetState(gWQF.trbZoom, 1);
    WQF_processZoom(1);
    if (gWQF.sldPosition > 0) Sld_SetValue(gWQF.sldPosition, 0, 0);
  }
  WQF_setProgressLoopMarks();
}

// ---- Choosing the file: typed or dropped into the field, browsed for, or
// given to a new cue or sub-cue.

namespace {

constexpr int kEditorWindow = 11;

// The description a file gives its sub-cue and cue: the title its tags hold,
// or its name without folder and extension.
std::string fileDescription(const tyAud& a) {
  if (!grEditingOptions.bIgnoreTitleTags && !a.sFileTitle.empty()) return a.sFileTitle;
  return ignoreExtension(getFileNamePart(a.sFileName));
}

bool isAudioExtension(const std::string& sExt) {
  if (sExt.empty()) return false;
  for (const std::string& s : splitAt(lowerCaseText(gsAudioList), ','))
    if (trimBlanks(s) == sExt) return true;
  return false;
}

std::string fileCaption() { return guiGetGadgetText(gWQF.lblFileName); }

void showSubDescr() {
  guiSetGadgetText(gWQF.txtSubDescr, aSub[nEditSubPtr].sSubDescr);
  setSubDescrToolTip(gWQF.txtSubDescr);
}

// The cue's description follows the file while the cue keeps its default
// one, which is its first sub-cue's: only the first item of that sub-cue
// describes the cue, and a description typed on that sub-cue stays the cue's.
void followCueDescr(const tyAud& a) {
  tyCue& c = aCue[nEditCuePtr];
  const tySub& s = aSub[nEditSubPtr];
  if (!c.bDefaultDescr || a.nPrevAudIndex > 0 || s.nPrevSubIndex > 0) return;
  const int nHandle = preChangeCueS(c.sDescr, fileCaption(), nEditCuePtr);
  c.sDescr = a.bAudTypeF && !s.bDefaultSubDescr ? std::string(s.sSubDescr) : fileDescription(a);
  if (guiGetGadgetText(gWEC.txtDescr) != c.sDescr) {
    guiSetGadgetText(gWEC.txtDescr, c.sDescr);
    WET_setCueNodeText(nEditCuePtr);
    c.sLastAutoCueDescr = c.sDescr;
  }
  postChangeCueS(nHandle, c.sDescr, nEditCuePtr);
}

// The sub-cue takes the file's description, unless the user typed one of
// their own: that stays whatever file it plays (its undo record stays open
// for the caller).
int takeSubDescr(const tyAud& a) {
  tySub& s = aSub[nEditSubPtr];
  const int nHandle = preChangeSubS(s.sSubDescr, fileCaption(), nEditSubPtr);
  if (s.bDefaultSubDescr) s.sSubDescr = fileDescription(a);
  if (WQF_populateFileTypeExt(nEditAudPtr)) WET_setSubNodeText(nEditSubPtr);
  setAudDescrsForAorP(nEditSubPtr, 1);
  setDefaultSubDescr(-5, true);
  showSubDescr();
  return nHandle;
}

bool hasNeighbourSub() { return aSub[nEditSubPtr].nPrevSubIndex > 0 || aSub[nEditSubPtr].nNextSubIndex > 0; }

void openChosenFile() {
  setIgnoreDevInds(nEditAudPtr, true);
  openMediaFile(nEditAudPtr, 1, -1, 0, false, true);
  // The new file's length lays the level points out anew (a point past its
  // end goes after the end point; a place holder's may drop some): the
  // device selector's entries lead to the points by place, so it is filled
  // again, the point shown found again by its type and time.
  WQF_populateCboDevSel();
  WQF_processDevSel();
}

}  // namespace

int WQF_txtFileName_Validate() {
  if (rWQF.bValidationInProgress) return 1;
  rWQF.bValidationInProgress = true;
  struct tyGuard {
    ~tyGuard() { rWQF.bValidationInProgress = false; }
  } guard;
  const std::string sText = trimBlanks(guiGetGadgetText(gWQF.txtFileName));
  if (sText.empty() || !editing()) return 1;
  const std::string sPath = decodeFileName(sText, true, true, false);
  if (!FileExists(sPath)) {
    jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", "FileNotFound", sPath), MB_OK | MB_ICONERROR);
    return 0;
  }
  if (!isAudioExtension(lowerCaseText(getExtensionPart(sText)))) {
    jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", "FileFormatNotSupported", sText),
                        MB_OK | MB_ICONERROR);
    return 0;
  }
  tyAud& a = aAud[nEditAudPtr];
  int nAudHandle = 0;
  if (sPath != a.sFileName) {
    nAudHandle = preChangeAudS(a.sFileName, fileCaption(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, -1, 32);
    a.sFileName = sPath;
    a.sStoredFileName = sText;
    a.nFileDataPtr = -1;
    // A place holder given a file is one no longer: it opens, plays and is
    // saved as that file.
    a.bAudPlaceHolder = false;
    WQF_fcPlaceHolder();
    WQF_fcFileExt(0);
    openChosenFile();
    const int nSubHandle = takeSubDescr(a);
    displayFileInfoF(1, 0);
    followCueDescr(a);
    postChangeSubS(nSubHandle, aSub[nEditSubPtr].sSubDescr, nEditSubPtr);
  }
  if (hasNeighbourSub()) WET_setCueNodeText(nEditCuePtr);
  WQF_initGraphInfo();
  prepareAndDisplayGraph();
  setFileSave(false);
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, nEditAudPtr, 0);
  postChangeAudS(nAudHandle, a.sFileName, nEditAudPtr);
  return 1;
}

void WQF_setPropertyFileName(const std::string& sFileName, int) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nAudHandle = preChangeAudS(a.sFileName, fileCaption(), nEditAudPtr, JIX_UNDO_ACTION_CHANGE, -1, 44);
  a.sFileName = sFileName;
  a.nFileDataPtr = -1;
  // The place holder's text names no file: an item given it (the file of a
  // sub-cue that has none yet, copied) becomes a place holder too, rather
  // than an item whose file cannot be found.
  a.bAudPlaceHolder = sFileName == Lang("Common", "PlaceHolder");
  a.sStoredFileName = a.bAudPlaceHolder ? sFileName : encodeFileName(sFileName);
  WQF_fcPlaceHolder();
  WQF_fcFileExt(0);
  guiSetGadgetText(gWQF.txtFileName, a.sStoredFileName);
  jixGadgetToolTip(gWQF.txtFileName, a.sFileName);
  openChosenFile();
  int nSubHandle = 0;
  if (a.bAudTypeF) nSubHandle = takeSubDescr(a);
  displayFileInfoF(1, 0);
  followCueDescr(a);
  if (a.bAudTypeF) postChangeSubS(nSubHandle, aSub[nEditSubPtr].sSubDescr, nEditSubPtr);
  loadGridRow(nEditCuePtr);
  if (a.bAudTypeF) {
    if (hasNeighbourSub()) WET_setCueNodeText(nEditCuePtr);
    editSetDisplayButtonsF();
  }
  shortDelay();
  WQF_initGraphInfo();
  prepareAndDisplayGraph();
  setFileSave(false);
  postChangeAudS(nAudHandle, a.sFileName, nEditAudPtr);
  rWQF.bOrigLevelsStale = true;
}

void WQF_cmdBrowse_Click() {
  if (audioFileRequester(Lang("Requesters", "AudioFile"), 0, kEditorWindow) == 0) return;
  WQF_setPropertyFileName(gsSelectedFolder + gsSelectedFile[0], kEditorWindow);
  guiSetActiveGadget(gWQF.txtDummy);
}

void WQF_txtFileName_DropFiles() {
  const std::vector<std::string> aFiles = splitAt(gsCurrentEventText, '\n');
  if (aFiles.empty() || aFiles[0].empty()) return;
  const std::string& sPath = aFiles[0];
  if (getFileFormat(sPath) != 1) {
    jixMessageRequester(Lang("CED", "ValErr"), LangWithParams("Errors", "FileFormatNotSupported", getFileNamePart(sPath)),
                        MB_OK | MB_ICONERROR);
    return;
  }
  guiSetGadgetText(gWQF.txtFileName, encodeFileName(sPath));
  jixGadgetToolTip(gWQF.txtFileName, sPath);
  WQF_txtFileName_Validate();
}

void createCueOrSubTypeF(const std::string& sFileName) {
  if (!editing() || nEditSubPtr <= 0 || nEditCuePtr <= 0) return;
  const int j = nEditSubPtr, c = nEditCuePtr;
  const int nSubHandle = preChangeSubS(aSub[j].sSubDescr, "change", j);
  tyAud& a = aAud[nEditAudPtr];
  const int nAudHandle = preChangeAudS(a.sFileName, Lang("WQF", "lblFileName"), nEditAudPtr);
  a.sFileName = sFileName;
  if (sFileName == Lang("Common", "PlaceHolder")) {
    a.bAudPlaceHolder = true;
    a.sStoredFileName = a.sFileTitle = sFileName;
  } else {
    a.bAudPlaceHolder = false;
    a.sStoredFileName = encodeFileName(sFileName);
    WQF_fcFileExt(1);
    openMediaFile(nEditAudPtr, 1, -1, 0, false, false);
    setSyncPChanListForAud(nEditAudPtr);
  }
  tySub& s = aSub[j];
  s.sSubDescr = a.bAudPlaceHolder ? sFileName : fileDescription(a);
  if (aCue[c].nFirstSubIndex == j) {
    if (aCue[c].bDefaultDescr) aCue[c].sDescr = s.sSubDescr;
    WET_setCueNodeText(c);
    loadGridRow(c);
  } else {
    WET_setSubNodeText(j);
  }
  if (!a.bAudPlaceHolder) gsDefaultMediaFolder = cfv::folderOf(sFileName);
  setDerivedAudFields(nEditAudPtr);
  postChangeAudS(nAudHandle, a.sFileName, nEditAudPtr);
  postChangeSubS(nSubHandle, s.sSubDescr, j);
}
