// The video and image panel's check boxes: per still image "Continuous" and
// the logo, per sub-cue pause at end and repeat (each stored at once under
// undo), and the two editor settings without undo, file folders shown and
// the preview on the output screen. Main thread only.
#include <string>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/SliderControl.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/Housekeeping.h"
#include "playback/SamQueue.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kLibTVG = 4;

bool editing() { return nEditSubPtr >= 0 && nEditSubPtr <= gnLastSub; }
bool itemCurrent() { return nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud; }
std::string caption(int g) { return getOwnText(g); }

void refuse(const std::string& sKey) {
  jixMessageRequester(Lang("Common", "ValErr"), Lang("Errors", sKey), MB_OK | MB_ICONERROR);
}

// The row of item k shows its play length.
void showRowDuration(int k) {
  for (int r = 0; r <= gnWQALastItem; r++)
    if (gaWQAFile[r].nAudPtr == k)
      guiSetGadgetText(gaWQAFile[r].lblDuration, timeToString(aAud[k].nCueDuration, aAud[k].nCueDuration));
}

// An image shown until stopped has no play length to slide along.
void showProgressFor(const tyAud& a, bool bUntilStopped) {
  if (bUntilStopped) {
    Sld_SetVisible(gWQA.sldFileProg, 0);
    return;
  }
  Sld_Let_max(gWQA.sldFileProg, a.nCueDuration);
  Sld_SetVisible(gWQA.sldFileProg, 1);
}

// Continuous or logo switched on: the display time goes back to the default
// and the other of the two is cleared, with its box.
void clearDisplayTime(tyAud& a) {
  a.nEndAt = grAudDef.nEndAt;
  a.nAbsEndAt = getAudTimeForCode(nEditAudPtr, "EN");
  guiSetGadgetText(gWQA.txtDisplayTime, timeToStringBWZ(a.nEndAt, 0));
}

// Continuous or the logo set on the current image under one undo group; the
// one switched on clears the other, with its box, and the display time.
void setImageFlag(bool tyAud::*pField, int nBox, bool tyAud::*pOther, int nOtherBox, int nState) {
  tyAud& a = aAud[nEditAudPtr];
  const std::string sDescr = caption(nBox);
  const int nSubUndo = preChangeSubL(1, sDescr, nEditSubPtr);
  const int nUndo = preChangeAudL(a.*pField ? 1 : 0, sDescr, nEditAudPtr);
  a.*pField = nState == 1;
  if (a.*pField) {
    clearDisplayTime(a);
    a.*pOther = grAudDef.*pOther;
    setOwnState(nOtherBox, a.*pOther ? 1 : 0);
  }
  rWQA.nContinuousState = a.bContinuous ? 1 : 0;
  setDerivedAudFields(nEditAudPtr);
  showRowDuration(nEditAudPtr);
  showProgressFor(a, a.*pField);
  postChangeAudL(nUndo, a.*pField ? 1 : 0, nEditAudPtr);
  WQA_doSubTotals();
  postChangeSubL2(nSubUndo, 0, nEditSubPtr);
}

void continuousForOne(int nState) {
  if (nState == 1 && aAud[nEditAudPtr].nNextAudIndex >= 0) {
    refuse("OnlyLastContinuous");
    setOwnState(gWQA.chkContinuous, rWQA.nContinuousState);
    return;
  }
  setImageFlag(&tyAud::bContinuous, gWQA.chkContinuous, &tyAud::bLogo, gWQA.chkLogo, nState);
  gbLastPicContinuous = aAud[nEditAudPtr].bContinuous;
}

void continuousForSeveral(int nState) {
  if (nState == 1) {
    refuse("OnlyLastContinuous");
    setOwnState(gWQA.chkContinuous, rWQA.nContinuousState);
    return;
  }
  const std::string sDescr = caption(gWQA.chkContinuous);
  const int nSubUndo = preChangeSubL(1, sDescr, nEditSubPtr);
  for (int r = 0; r <= gnWQALastItem; r++) {
    const int k = gaWQAFile[r].nAudPtr;
    if (!gaWQAFile[r].bSelected || k < 0) continue;
    tyAud& a = aAud[k];
    if (a.bContinuous != (nState == 1)) {
      const int nUndo = preChangeAudL(a.bContinuous ? 1 : 0, sDescr, k);
      a.bContinuous = nState == 1;
      setDerivedAudFields(k);
      showRowDuration(k);
      postChangeAudL(nUndo, a.bContinuous ? 1 : 0, k);
    }
    gbLastPicContinuous = a.bContinuous;
  }
  WQA_doSubTotals();
  postChangeSubL2(nSubUndo, 0, nEditSubPtr);
  rWQA.nContinuousState = nState;
}

// Pause at end and repeat exclude each other: the one switched on clears the other.
void subOption(int nBox, bool tySub::*pField, bool tySub::*pOther, int nOtherBox) {
  if (!editing()) return;
  tySub& s = aSub[nEditSubPtr];
  const bool bState = getOwnState(nBox) == 1;
  if (bState == s.*pField) return;
  // Judged by both boxes: the one ticked clears the other, which stays
  // cleared when the first is unticked again, a change all the same.
  const auto undoValue = [&s, pField, pOther] { return (s.*pField ? 2 : 0) + (s.*pOther ? 1 : 0); };
  const int nUndo = preChangeSubL(undoValue(), caption(nBox), nEditSubPtr);
  s.*pField = bState;
  if (bState && s.*pOther) {
    s.*pOther = false;
    setOwnState(nOtherBox, 0);
  }
  setDerivedFieldsForSubAuds(nEditSubPtr, true);
  setDelayHideInds();  // a repeating list's last picture waits for its first
  WQA_doSubTotals();
  postChangeSubL2(nUndo, undoValue(), nEditSubPtr);
}

}  // namespace

int WQA_countSelectedItems() {
  int n = 0;
  for (int r = 0; r <= gnWQALastItem; r++)
    if (gaWQAFile[r].bSelected && gaWQAFile[r].nAudPtr >= 0) n++;
  return n;
}

void WQA_chkContinuous_Click() {
  if (!editing() || gbInDisplaySub) return;
  const int nCount = WQA_countSelectedItems();
  const int nState = getOwnState(gWQA.chkContinuous);
  if (nState == -1) return;
  if (nCount == 1 && itemCurrent()) continuousForOne(nState);
  else if (nCount > 1) continuousForSeveral(nState);
}

void WQA_chkLogo_Click() {
  if (!editing() || gbInDisplaySub || !itemCurrent()) return;
  const int nState = getOwnState(gWQA.chkLogo);
  if (nState == -1) return;
  tyAud& a = aAud[nEditAudPtr];
  if (nState == 1 && (a.nNextAudIndex >= 0 || a.nPrevAudIndex >= 0)) {
    refuse("LogoAlone");
    setOwnState(gWQA.chkLogo, 0);
    return;
  }
  setImageFlag(&tyAud::bLogo, gWQA.chkLogo, &tyAud::bContinuous, gWQA.chkContinuous, nState);
}

void WQA_chkPauseAtEnd_Click() {
  subOption(gWQA.chkPauseAtEnd, &tySub::bPauseAtEnd, &tySub::bVideoRepeat, gWQA.chkPLRepeat);
}

void WQA_chkPLRepeat_Click() {
  subOption(gWQA.chkPLRepeat, &tySub::bVideoRepeat, &tySub::bPauseAtEnd, gWQA.chkPauseAtEnd);
}

void WQA_chkShowFileFolders() {
  grEditorOptions.bShowFileFoldersInEditor = getOwnState(gWQA.chkShowFileFolders) == 1;
  if (!itemCurrent()) return;
  const std::string& s = aAud[nEditAudPtr].sStoredFileName;
  guiSetGadgetText(gWQA.txtFileName, grEditorOptions.bShowFileFoldersInEditor ? s : getFileNamePart(s));
}

void WQA_chkPreviewOnOutputScreen() {
  const int nWas = gnPreviewOutputScreen;
  gbPreviewOnOutputScreen = getOwnState(gWQA.chkPreviewOnOutputScreen) == 1;
  if (gbPreviewOnOutputScreen && editing()) {
    gnPreviewOutputScreen = aSub[nEditSubPtr].nOutputScreen;
    setVidPicTargets();
    guiSetActiveWindow(WET);
  } else {
    gnPreviewOutputScreen = 0;
  }
  WQA_drawPreviewImage2(0);
  if (gnPreviewOutputScreen == 0) WQA_clearPreviewOnOutputScreen(nWas);
  if (grVideoDriver.nVideoPlaybackLibrary == kLibTVG)
    for (int i = 0; i < static_cast<int>(gaTVG.size()); i++)
      if (gaTVG[static_cast<size_t>(i)].nVidPicTarget == 1) setTVGDisplayLocation(i);
}

void WQA_positionVideoForOption() {
  if (!itemCurrent()) return;
  const int nStart = aAud[nEditAudPtr].nAbsStartAt;
  setVideoPosition(nEditAudPtr, 1, nStart, 0, 0, 0);
  samAddRequest("WQA_positionVideoForOption", JIX_SAM_SHOW_VIDEO_FRAME, nEditAudPtr, 0.0f, nStart, "",
                sysMilliseconds());
}

void WQA_clearPreviewOnOutputScreen(int nScreen) {
  if (nScreen < 2 || nScreen > 9) return;
  // The current item's own canvas there too (a stream's, over the screen's).
  const int nOwn = validAud(nEditAudPtr) ? aAud[nEditAudPtr].nCanvasNo : 0;
  for (int nCanvas : {grVidPicTarget[static_cast<size_t>(nScreen)].nMainCanvasNo, nOwn}) {
    if (nCanvas <= 0 || !guiIsGadget(nCanvas) || !guiStartDrawingCanvas(nCanvas)) continue;
    guiBox(0, 0, guiGadgetWidth(nCanvas), guiGadgetHeight(nCanvas), 0);
    guiStopDrawing();
  }
}
