// The video and image panel's test strip: the editor's preview of the
// sub-cue played from the current timeline item, paused, faded out, stopped
// and stepped to the first, previous, next or last item; the buttons those
// allow; the current item's position slider; and the preview's clearing.
// The playing itself is the engine's. Main thread only.
#include <string>

#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/PlayOrder.h"
#include "playback/StatusCheck.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

bool gbWQAProgressHeld = false;

namespace {

// The item's media is open for play.
bool itemOpen(const tyAud& a) { return a.nFileState == 1; }

constexpr int kStill = 4;
constexpr int kLibTVG = 4;
constexpr int kBtnFadeOut = 16389, kBtnFirst = 16392, kBtnLast = 16393, kBtnPrev = 16394, kBtnNext = 16395;

bool activeState(int n) { return n >= 7 && n <= 18; }
bool playingState(int n) { return activeState(n) && n != JIX_CUE_STATE_PAUSED; }
bool editing() { return nEditSubPtr >= 0 && nEditSubPtr <= gnLastSub; }
bool itemCurrent() { return nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud; }
void stampActionTime() { gqTimeNow = sysMilliseconds(); }
bool isTVG() { return grVideoDriver.nVideoPlaybackLibrary == kLibTVG; }

// A still image the program draws itself while TVideoGrabber plays the videos.
bool selfDrawnImage(const tyAud& a) { return isTVG() && a.nFileFormat == kStill && gbTVGUse2DDrawingForImages; }

struct tyRows {
  int nFirstWithItem = -1, nLastWithItem = -1;
};

tyRows rowsWithItems() {
  tyRows r;
  for (int i = 0; i <= gnWQALastItem; i++) {
    if (gaWQAFile[i].nAudPtr <= 0) continue;
    if (r.nFirstWithItem < 0) r.nFirstWithItem = i;
    r.nLastWithItem = i;
  }
  return r;
}

// Every item of the sub-cue checked in item order; false at the first that fails.
bool itemsValid() {
  int n = 1;
  for (int k = aSub[nEditSubPtr].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex, n++)
    if (!valAud(k, n)) return false;
  return true;
}

// Where the preview plays: the sub-cue's output screen when the option puts
// it there, except a video under TVideoGrabber, which stays in the editor.
int previewTarget(bool bSelfDrawn) {
  const int nScreen = aSub[nEditSubPtr].nOutputScreen;
  if (!gbPreviewOnOutputScreen || nScreen <= 1) return 1;
  return !isTVG() || bSelfDrawn ? nScreen : 1;
}

void play(int nTarget, bool bSelfDrawn) {
  stampActionTime();
  if (!itemsValid()) return;
  tySub& s = aSub[nEditSubPtr];
  const int k = nEditAudPtr;
  // Another row made current while the preview plays or is paused: the old
  // item ends and the preview starts from the current one, which a resume
  // or a restart would leave standing while the old one plays on.
  if (activeState(s.nSubState) && !activeState(aAud[k].nAudState)) editQAStop(0);
  s.qTimeSubStarted = s.qTimeSubRunStarted = s.qTimeSubStartedForPos = 0;
  const bool bWasStartedInEditor = s.bStartedInEditor;
  s.bStartedInEditor = true;
  if (s.nSubState == JIX_CUE_STATE_PAUSED) {
    resumeAud(k, 0);
    return;
  }
  if (s.nSubState < 7 || s.nSubState == JIX_CUE_STATE_PL_READY) {
    if (!itemOpen(aAud[k])) openMediaFile(k, 0, nTarget, 0, false, false);
    if (!vidPicTargetShowsAud(nTarget, k) && aAud[k].nGaplessSeqPtr >= 0) {
      // Refused (another stream plays): the sub-cue was not started here.
      if (!openVideoGaplessStreamForEditor(nTarget)) {
        s.bStartedInEditor = bWasStartedInEditor;
        return;
      }
      s.bStartedInEditor = true;
    }
    if (aAud[k].nGaplessSeqPtr >= 0) {
      // The items play as one stream opened for the editor: its end closes it.
      s.bEditorGaplessStream = true;
      setXVideoMixingWindow(nEditSubPtr);
      gnWQAPlayFromItem = 1;
      s.nCurrPlayIndex = s.nFirstAudIndex;
      editPlaySub(-1, 1);
      return;
    }
    if (itemOpen(aAud[k])) {
      s.nCurrPlayIndex = k;
    } else if (isTVG() && !bSelfDrawn) {
      s.nCurrPlayIndex = k;
      openNextAudsForSubA(nEditSubPtr, nTarget);
    } else {
      openMediaFile(k, 0, nTarget, 0, false, false);
      s.nCurrPlayIndex = k;
    }
    gnWQAPlayFromItem = gnWQACurrItem + 1;
    if (isTVG() && !bSelfDrawn && gnPreviewOutputScreen > 0) WQA_clearPreviewOnOutputScreen(gnPreviewOutputScreen);
    editPlaySub(-1, gnWQAPlayFromItem);
    return;
  }
  gnWQAPlayFromItem = gnWQACurrItem + 1;
  s.nCurrPlayIndex = k;
  restartAud(k, 0);
}

// First, previous, next or last: a playing preview goes on from the new
// item at once, a stopped one only stands there ready. A paused one ends
// and stands ready too: its item would otherwise stay paused on the screen
// with Stop greyed out, as the buttons follow the new, ready item.
void step(int nButton, bool bWasPlaying, bool bWasPaused, int nTarget, const tyRows& rows) {
  if (bWasPlaying || bWasPaused) editQAStop(0);
  int nRow = gnWQACurrItem;
  if (nButton == kBtnFirst) nRow = rows.nFirstWithItem;
  else if (nButton == kBtnPrev) nRow = gnWQACurrItem - 1;
  else if (nButton == kBtnNext) nRow = gnWQACurrItem + 1;
  else if (nButton == kBtnLast) nRow = rows.nLastWithItem;
  const int nOld = nEditAudPtr;
  WQA_processItemSelected(nRow, 0, bWasPlaying ? 0 : 1);
  stampActionTime();
  if (!itemCurrent()) return;
  tyAud& a = aAud[nEditAudPtr];
  if (bWasPlaying) {
    if (nOld >= 0) stopAud(nOld, 0, 0, 0, 0);
    reposAuds(nEditAudPtr, a.nAbsStartAt, 1, 0, nTarget);
    a.qTimeAudStarted = a.qPlayStartTime = gqTimeNow;
    a.nTotalTimeOnPause = a.nPriorTimeOnPause = a.nTimeOnPauseWhenPaused = 0;
    a.nRelFilePos = 0;
    aSub[nEditSubPtr].bStartedInEditor = true;
    playAud(nEditAudPtr, 0, 0, -1, 1, 0);
  } else {
    reposAuds(nEditAudPtr, a.nAbsStartAt, 1, 0, nTarget);
    a.nAudState = JIX_CUE_STATE_READY;
  }
  for (int k = a.nNextPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    reposAuds(k, aAud[k].nAbsStartAt, 1, 0, nTarget);
    aAud[k].nAudState = JIX_CUE_STATE_PL_READY;
  }
  setCueState(nEditCuePtr);
  aSub[nEditSubPtr].nCurrPlayIndex = nEditAudPtr;
  calcPLUnplayedFilesTime(nEditSubPtr);
}

}  // namespace

void WQA_transportBtnClick(int nButton) {
  if (!editing()) return;
  const tyRows rows = rowsWithItems();
  bool bPlaying = false, bPaused = false, bSelfDrawn = false;
  if (itemCurrent()) {
    bPlaying = playingState(aAud[nEditAudPtr].nAudState);
    bPaused = aAud[nEditAudPtr].nAudState == JIX_CUE_STATE_PAUSED;
    bSelfDrawn = selfDrawnImage(aAud[nEditAudPtr]);
  }
  const tySub& s = aSub[nEditSubPtr];
  if (gbPreviewOnOutputScreen && s.nOutputScreen > 1) gnPreviewOutputScreen = s.nOutputScreen;
  const int nTarget = previewTarget(bSelfDrawn);
  logKeyEvent("WQA_transportBtnClick", getGadgetName(gnCurrentEventGadget) + " button click, nEditAudPtr=" +
                                           (itemCurrent() ? aAud[nEditAudPtr].sAudLabel : std::string("-1")));
  switch (nButton) {
    case kWQABtnPlay:
      if (itemCurrent()) play(nTarget, bSelfDrawn);
      break;
    case kWQABtnPause:
      stampActionTime();
      if (itemCurrent()) pauseAud(nEditAudPtr, 0);
      setCueState(nEditCuePtr);
      break;
    case kBtnFadeOut:
      stampActionTime();
      fadeOutSub(nEditSubPtr, false, false, false, false, -1);
      break;
    case kWQABtnStop: editQAStop(1); break;
    case kBtnFirst:
    case kBtnPrev:
    case kBtnNext:
    case kBtnLast: step(nButton, bPlaying, bPaused, nTarget, rows); break;
    default: break;
  }
  WQA_SetTransportButtons();
  WQA_setTBSButtons();
  WQA_setEnabledStates();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  guiSetActiveGadget(gWQA.txtDummy);
}

void WQA_SetTransportButtons() {
  if (!editing()) return;
  const tyWQAGadgets& w = gWQA;
  const tySub& s = aSub[nEditSubPtr];
  int nSelected = 0, nFirstSel = -1, nLastSel = -1, nLastWithItem = -1;
  for (int i = 0; i <= gnWQALastItem; i++) {
    if (gaWQAFile[i].bSelected) {
      nSelected++;
      if (nFirstSel < 0) nFirstSel = i;
      nLastSel = i;
    }
    if (gaWQAFile[i].nAudPtr > 0) nLastWithItem = i;
  }
  // The buttons play, pause and step from the current item: with several
  // rows selected the current one need not be the first (a Ctrl or Shift
  // click makes the clicked row current), and judged by the first selected
  // row a running preview would offer Play, no Pause and no Stop, and leave
  // its audio device open to change. So the current row, which is always
  // among the selected ones, stands for the selection.
  if (nSelected > 1 && gnWQACurrItem >= 0 && gnWQACurrItem <= gnWQALastItem && gaWQAFile[gnWQACurrItem].bSelected)
    nFirstSel = nLastSel = gnWQACurrItem;
  const bool bFadeOut =
      s.nPLFadeOutTime > 0 && s.nSubState != JIX_CUE_STATE_PAUSED && s.nSubState != JIX_CUE_STATE_FADING_OUT;
  setEnabled(w.btnFirst, nFirstSel > 0 ? 1 : 0);
  if (s.bEditorGaplessStream) {
    for (int g : {w.btnPrev, w.btnLast, w.btnNext}) setEnabled(g, 0);
  } else {
    setEnabled(w.btnPrev, nFirstSel > 0 ? 1 : 0);
    const bool bOn = nLastSel >= 0 && nLastSel < nLastWithItem;
    setEnabled(w.btnLast, bOn ? 1 : 0);
    setEnabled(w.btnNext, bOn ? 1 : 0);
  }
  const int k = nSelected > 0 ? gaWQAFile[nFirstSel].nAudPtr : -1;
  const auto showPlay = [&](bool bPlayShown, bool bEnabled) {
    setVisible(w.btnPlay, bPlayShown ? 1 : 0);
    setEnabled(w.btnPlay, bPlayShown && bEnabled ? 1 : 0);
    setVisible(w.btnPause, bPlayShown ? 0 : 1);
    setEnabled(w.btnPause, bPlayShown ? 0 : 1);
  };
  if (k < 0) {
    showPlay(true, false);
    setEnabled(w.btnFadeOut, 0);
    setEnabled(w.btnStop, 0);
    return;
  }
  const tyAud& a = aAud[k];
  if (a.nAudState < 3 || a.nAudState > 18) {
    showPlay(true, itemOpen(a) && !(a.nGaplessSeqPtr >= 0 && nFirstSel > 0));
    setEnabled(w.btnFadeOut, 0);
    setEnabled(w.btnStop, 0);
    setEnabled(w.cboVidAudLogicalDev, 1);
    return;
  }
  showPlay(a.nAudState == JIX_CUE_STATE_PAUSED, true);
  setEnabled(w.btnFadeOut, bFadeOut ? 1 : 0);
  setEnabled(w.btnStop, 1);
  setEnabled(w.cboVidAudLogicalDev, 0);
}

void WQA_sldProgress_Common(int nSliderEvent) {
  if (!itemCurrent()) return;
  // A drag moves nothing until the button is released; a wheel notch or an
  // arrow key has no release, so its move is taken at once (else the
  // preview would stay where it was while the pointer stands elsewhere).
  const bool bStep = nSliderEvent == JIX_SLD_EVENT_SCROLL && !Sld_GetMouseDown(gWQA.sldFileProg);
  if (nSliderEvent == JIX_SLD_EVENT_MOUSE_DOWN) {
    gbWQAProgressHeld = true;
  } else if (nSliderEvent == JIX_SLD_EVENT_MOUSE_UP || bStep) {
    stampActionTime();
    const tyAud& a = aAud[nEditAudPtr];
    const int nTarget = editing() ? previewTarget(selfDrawnImage(a)) : 1;
    reposAuds(nEditAudPtr, Sld_GetValue(gWQA.sldFileProg) + a.nAbsStartAt, 1, 0, nTarget);
    gbWQAProgressHeld = false;
  }
}

void WQA_clearCurrentInfo() {
  for (int g : {gWQA.cvsPreview}) {
    if (g <= 0 || !guiIsGadget(g) || !guiStartDrawingCanvas(g)) continue;
    guiBox(0, 0, guiGadgetWidth(g), guiGadgetHeight(g), 0);
    guiStopDrawing();
  }
  if (gWQA.imgPreview > 0 && guiIsImage(gWQA.imgPreview) && guiStartDrawingImage(gWQA.imgPreview)) {
    guiBox(0, 0, guiImageWidth(gWQA.imgPreview), guiImageHeight(gWQA.imgPreview), 0);
    guiStopDrawing();
  }
}
