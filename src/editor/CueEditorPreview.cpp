// The editor's preview of the edited sub-cue through the playback engine,
// and the starting level and pan a level change works from. The refresh
// that keeps the shown panel in step with what plays is CueEditorRefresh.cpp.
#include <string>

#include "audio/LiveInputs.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"

#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQI.h"
#include "editor/fmEditQL.h"
#include "editor/fmEditQM.h"
#include "editor/fmEditTree.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

bool gbInEditPlaySub = false;
std::string sLCTargetType;

namespace {

void readyItemsInPlayOrder(int j, bool bRewindAll) {
  bool bFirst = true;
  for (int k = aSub[j].nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    aAud[k].nAudState = bFirst ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY;
    bFirst = false;
    if (bRewindAll ? aAud[k].nFileFormat != 4 : aAud[k].nFileState == 1) rewindAud(k);
  }
}

void sendPendingServerCommands(int j) {
  if (!gbUseSMS) return;
  tySub& s = aSub[j];
  if (!s.sSMSSetCommand.empty()) {
    sendSMSCommandProc("set " + s.sSMSSetCommand, 1, "editPlaySub", 0);
    s.sSMSSetCommand.clear();
  }
  if (!s.sSMSPlayCommand.empty()) {
    sendSMSCommandProc("play " + s.sSMSPlayCommand, 1, "editPlaySub", 0);
    s.sSMSPlayCommand.clear();
  }
  buildGetSMSCurrInfoCommandStrings();
}

void previewAudioFile(int j) {
  const int k = nEditAudPtr;
  if (k <= 0) return;
  closeSub(j, false, false, true);
  freeStreams(true);
  clearSubGaplessInfo(j);
  tyAud& a = aAud[k];
  a.nRelLoopStart = getRelTime(a.nAbsLoopStart, a.nAbsStartAt);
  a.nRelLoopEnd = getRelTime(a.nAbsLoopEnd, a.nAbsStartAt);
  setIgnoreDevInds(k, true);
  openMediaFile(k, 0, -1, 0, false, false);
  if (a.nAudState == JIX_CUE_STATE_ERROR) {
    jixMessageRequester("JIX 11", a.sErrorMsg, MB_OK | MB_ICONERROR);
    return;
  }
  setSyncPChanListForAud(k);
  if (a.nFileState != 1) return;
  int nStart = wqfPositionSliderValue();
  const int nMax = wqfPositionSliderMax();
  if (nStart >= nMax || nStart < 0) nStart = 0;
  wqfSetPositionSlider(nStart);
  if (nStart == 0) {
    reposAuds(k, a.nAbsStartAt, 0, 0, -1);
    a.nStopReposAt = grAudDef.nStopReposAt;
  } else {
    // The slider counts from the earliest point the item reaches, which is
    // its loop start when the loop begins before Start At.
    int nPos = a.nAbsMin + nStart;
    if (a.nAbsLoopEnd > 0 && a.nLoopXFadeTime > 0 && nPos >= a.nAbsLoopEnd - a.nLoopXFadeTime && nPos <= a.nAbsLoopEnd)
      nPos = a.nAbsLoopStart + (a.nAbsLoopEnd - nPos);
    reposAuds(k, nPos, 0, 0, -1);
    a.nStopReposAt = nPos;
    a.bRepositionedWhileStopped = true;
  }
  for (int d = 0; d < 16; d++) {
    if (a.sLogicalDev[d].empty()) continue;
    setLevelsAny(k, d, idleStartLevel(a, d), a.fPan[d], -1, 0);
    const int nSlider = wqfLevelSlider(d);
    if (nSlider > 0) Sld_Let_BaseVal(nSlider, levelToSliderValue(a.fBVLevel[d], a.fTrimFactor[d]));
  }
  setResyncLinksReqd(k);
  playSub(j, 0, 0, 1, -1, -1, -1, 0, -1);
  sendPendingServerCommands(j);
  editSetDisplayButtonsF();
}

void previewLiveInput(int j) {
  const int k = nEditAudPtr;
  if (k <= 0) return;
  closeSub(j, false, false, true);
  setIgnoreDevInds(k, true);
  openInputChannels(k);
  tyAud& a = aAud[k];
  if (a.nAudState == JIX_CUE_STATE_ERROR) {
    jixMessageRequester("JIX 11", a.sErrorMsg, MB_OK | MB_ICONERROR);
    return;
  }
  if (a.nFileState != 1) return;
  for (int d = 0; d < 16; d++) {
    if (a.sLogicalDev[d].empty()) continue;
    setLevelsAny(k, d, idleStartLevel(a, d), a.fPan[d], -1, 0);
    // The live-input panel's slider, in the law its own sliders follow.
    const int nSlider = wqiLevelSlider(d);
    if (a.nFadeInTime > 0 && nSlider > 0) Sld_Let_BaseVal(nSlider, levelToSliderValue(a.fBVLevel[d], 1.0f));
  }
  playSub(j, 0, 0, 1, -1, -1, -1, 0, -1);
  if (gbUseSMS) {
    tySub& s = aSub[j];
    if (!s.sSMSSetCommand.empty()) {
      sendSMSCommandProc("set " + s.sSMSSetCommand, 1, "editPlaySub", 0);
      s.sSMSSetCommand.clear();
    }
    buildGetSMSCurrInfoCommandStrings();
    const std::string sList = buildXChanListForSub(j);
    if (!sList.empty()) sendSMSCommandProc("set chan " + sList + " mute off", 1, "editPlaySub", 0);
  }
  WCN_setLiveOnInds();
  editSetDisplayButtonsI();
}

}  // namespace

void editPlaySub(int nFirstArg, int nStartItem) {
  gbInEditPlaySub = true;
  if (!valCue(1)) {
    gbInEditPlaySub = false;
    return;
  }
  const int j = nEditSubPtr;
  const std::string t = gsEditorSubType;
  if (j > 0) {
    if (t == "A") {
      SetTopMostWindow(WET, 1);
      readyItemsInPlayOrder(j, true);
      setCueState(nEditCuePtr, 0, 0, 0);
      calcPLPosition(j);
      playSub(j, 0, 0, 1, -1, -1, nStartItem, 0, -1);
      SetTopMostWindow(WET, 0);
    } else if (t == "F") {
      previewAudioFile(j);
    } else if (t == "I") {
      previewLiveInput(j);
    } else if (t == "M") {
      playSub(j, 0, 0, 1, nFirstArg, -1, -1, 0, -1);
      wqmShowTestStatus();
      gqEditMessageTime = sysMilliseconds() + 6000;
      gbEditMessageShown = true;
      editSetDisplayButtonsM();
    } else if (t == "P") {
      readyItemsInPlayOrder(j, false);
      setCueState(nEditCuePtr, 0, 0, 0);
      calcPLPosition(j);
      playSub(j, 0, 0, 1, -1, -1, nStartItem, 0, -1);
      sendPendingServerCommands(j);
      editSetDisplayButtonsP();
    }
  }
  gbInEditPlaySub = false;
}

void getInitLevelAndPan() {
  // The kind found is this change's own: none when no target comes before it.
  sLCTargetType.clear();
  if (nEditSubPtr <= 0) return;
  tySub& L = aSub[nEditSubPtr];
  const std::string T = wqlTargetComboText();
  const int M = L.nSubNo;
  if (!gbInDisplaySub) L.bLCInclude.fill(false);
  int nEarlierCue = -1, nEarlierSub = -1;
  std::string sNote;
  bool bPlaylistNote = false;
  // Two changes without a target do not change the same thing.
  const bool bHasTarget = L.nLCSubPtr > 0;
  for (int c = 1; c <= nEditCuePtr && c <= gnLastCue; c++) {
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (c == nEditCuePtr && s.nSubNo >= M) continue;
      const bool bTarget = buildLCCueForCBO(j) == T;
      // The target itself is the starting point afresh: a change standing
      // before it in the list (moved there) runs before it plays and leaves
      // it at its own level, so the note names no such change.
      if (bTarget && (s.bSubTypeA || s.bSubTypeF || s.bSubTypeI || s.bSubTypeP)) {
        sNote.clear();
        nEarlierCue = nEarlierSub = -1;
      }
      if (s.bSubTypeA && bTarget) {
        if (!gbInDisplaySub) L.bLCInclude[0] = true;
        // The change acts on the sub-cue's level, which its items play
        // scaled by their relative levels, as a playlist's do.
        L.fLCInitBVLevel[0] = s.fPLMastBVLevel[0];
        L.fLCInitPan[0] = s.fPLPan[0];
        sLCTargetType = "A";
      } else if ((s.bSubTypeF || s.bSubTypeI) && bTarget) {
        const int nTargetAud = s.nFirstAudIndex;
        if (nTargetAud > 0)
          for (int d = 0; d < 16; d++) {
            const tyAud& a = aAud[nTargetAud];
            if (trimBlanks(a.sLogicalDev[d]).empty()) continue;
            if (!gbInDisplaySub) L.bLCInclude[d] = true;
            L.fLCInitBVLevel[d] = a.fBVLevel[d];
            L.fLCInitPan[d] = a.fPan[d];
          }
        sLCTargetType = s.bSubTypeF ? "F" : "I";
      } else if (s.bSubTypeP && bTarget) {
        for (int d = 0; d < 16; d++) {
          if (trimBlanks(s.sPLLogicalDev[d]).empty()) continue;
          if (!gbInDisplaySub) L.bLCInclude[d] = true;
          L.fLCInitBVLevel[d] = s.fPLMastBVLevel[d];
          L.fLCInitPan[d] = s.fPLPan[d];
        }
        sLCTargetType = "P";
        bPlaylistNote = true;
      } else if (s.bSubTypeL && bHasTarget && s.nLCCuePtr == L.nLCCuePtr && s.nLCSubPtr == L.nLCSubPtr) {
        for (int d = 0; d < 16; d++) {
          if (!s.bLCInclude[d]) continue;
          if (s.nLCAbsRel != 0) {
            // The change adds the dB its text reads, fraction and all, as
            // the show plays it, not its gain factor rounded to a tenth.
            float fLevel = dbSingleToLevel(levelToDBSingle(L.fLCInitBVLevel[d]) +
                                           static_cast<float>(dbTextValue(s.sLCReqdDBLevel[d])));
            if (fLevel > gfMaxLevel) fLevel = gfMaxLevel;
            if (fLevel < 0.0f) fLevel = 0.0f;
            L.fLCInitBVLevel[d] = fLevel;
          } else {
            L.fLCInitBVLevel[d] = s.fLCReqdLevel[d];
          }
          L.fLCInitPan[d] = s.fLCReqdPan[d];
        }
        sLCTargetType = "L";
        const bool bOnly = s.nPrevSubIndex < 0 && s.nNextSubIndex < 0;
        const std::string sLabel = bOnly ? s.sCue.str() : s.sCue + " <" + std::to_string(s.nSubNo) + ">";
        sNote = " " + LangWithParams("WQL", "CommentL", sLabel) + " ";
        nEarlierCue = c;
        nEarlierSub = j;
      }
    }
  }
  if (bPlaylistNote) sNote += (sNote.empty() ? "" : "\r\n") + std::string(" ") + Lang("WQL", "CommentP") + " ";
  wqlShowTargetNote(sNote, nEarlierCue, nEarlierSub);
  if (gbInDisplaySub) return;
  for (int d = 0; d < 16; d++) {
    if (!L.bLCInclude[d]) continue;
    const int nLevel = lcLevelSlider(d), nPan = lcPanSlider(d);
    if (L.nLCAbsRel == 0 && nLevel > 0) {
      // The trim the rows move and read the fader in (a video's is its sub-cue's).
      Sld_Let_BaseVal(nLevel, levelToSliderValue(L.fLCInitBVLevel[d], WQL_trimFactor(d)));
      Sld_SetValue(nLevel, Sld_GetBaseVal(nLevel), 0);
    }
    if (nPan > 0) {
      Sld_Let_BaseVal(nPan, panToSliderValue(L.fLCInitPan[d]));
      Sld_SetValue(nPan, Sld_GetBaseVal(nPan), 0);
    }
  }
}
