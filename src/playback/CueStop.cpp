// Stopping and closing cues and sub-cues. No lock of its own: the caller
// holds the cue-list mutex. States are set on sub-cues and items; the cue's
// state is derived afterwards (setCueState).
#include <algorithm>

#include "playback/sam.h"
#include "playback/Threads.h"

#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/MenuItems.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/NetworkSend.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "playback/GoControl.h"
#include "playback/MidiFile.h"
#include "playback/RunEnables.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/Blender.h"
#include "video/DshowMedia.h"
#include "video/Memos.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/VideoState.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "startup/Lang.h"

namespace {

constexpr int kStateNotLoaded = 0;
constexpr int kStateBuffering = 1;
constexpr int kStateReady = 2;
constexpr int kStateReady2 = 19;
constexpr int kStateStandby = 20;
constexpr int kStateCompleted = 21;
constexpr int kStateIgnored = 23;
constexpr int kStateHibernating = 15;
constexpr int kActExtToggle = 65539;
constexpr int kRunModeLinear = 0;
constexpr int kRunModeNonLinearDemand = 1;
constexpr int kRunModeNonLinearAll = 2;
constexpr int kRunModeBothDemand = 3;
constexpr int kRunModeBothAll = 4;
constexpr int kStandbySet = 1;
constexpr int kStandbyToolBarBtn = 6;
constexpr int kMemoWindow = 8;
constexpr int kReopenDelayMs = 3000;
constexpr int kDMXFadesStopDelayMs = 100;

bool isFiredAgainCue(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }

// The closes, and the stops made to complete a cue, under way on this
// thread. A close ends a timecode sub-cue through its stop, but a close is
// no stop: it never puts the cue into standby (a cue never played would
// stand by, or a superseded standby cue take the standby back from the cue
// that superseded it, closing that one). A cue stopped to be completed at
// once is finished with: standing by, Standby Go would offer a completed
// cue, and the cue standing by would have lost the standby to it.
thread_local int gnClosingSubs = 0;

const tyOperModeOptions& operModeOptions() { return gaOperModeOptions[gnOperMode]; }

// The display panels show the cue unless it is hidden, or it is a hotkey,
// external or callable cue and such cues are not shown.
bool belongsInDispPanels(const tyCue& c) {
  return !cueHiddenFromPanels(c) && (!isFiredAgainCue(c) || operModeOptions().bShowHotkeyCuesInPanels);
}

bool onDemandRunMode(const tyCue& c) {
  return grProd.nRunMode == kRunModeNonLinearDemand || (grProd.nRunMode == kRunModeBothDemand && c.bNonLinearCue);
}

bool subTypeSelected(const std::string& sSubTypes, bool bAll, const std::string& sLetter) {
  return bAll || sSubTypes.find(sLetter) != std::string::npos;
}

bool subTypesSelectItems(const std::string& sSubTypes, bool bAll) {
  return bAll || sSubTypes.find_first_of("FAIMP") != std::string::npos;
}

// A stopped item stays open (rewound, ready for the next Go) when its cue can
// fire again, goes to standby, was started from the editor, or the run mode
// keeps every cue loaded and the cue was not unloaded (an unload while it
// played leaves the closing to its stop).
bool keepItemsOpen(const tySub& s, const tyCue& c) {
  if (isFiredAgainCue(c) && !s.bSubTypeA) return true;
  if (c.nStandby == kStandbySet || s.bStartedInEditor) return true;
  const bool bAllRunMode =
      grProd.nRunMode == kRunModeNonLinearAll || (grProd.nRunMode == kRunModeBothAll && c.bNonLinearCue);
  return bAllRunMode && !s.bSubTypeA && !c.bUnloaded && !c.bUnloadWhenStopped;
}

int nextItemInWalk(const tySub& s, int k) {
  if (aAud[k].bAudTypeAorP) {
    const int n = aAud[k].nNextPlayIndex;
    return n >= 0 ? n : s.nFirstPlayIndex;
  }
  return aAud[k].nNextAudIndex;
}

// Only one cue stands by: a later standby cue gives way to this one. Its
// close leaves it marked standby (a close completes only a standby cue that
// lies before the one standing by), so it is set back as a cue not yet
// played, opened again ahead of its Go, once this cue holds the standby.
void enterStandby(int pCuePtr) {
  int nOld = -1;
  if (gnStandbyCuePtr >= 1 && gnStandbyCuePtr > pCuePtr && gnStandbyCuePtr <= gnLastCue) {
    nOld = gnStandbyCuePtr;
    closeCue(nOld, false, false);
  }
  setStandbyCue(pCuePtr);
  if (nOld > 0) {
    if (aCue[nOld].nCueState == kStateStandby) {
      setInitCueStates(nOld, nOld, 0, 0, 0);
      gnCallOpenNextCues = 1;
    }
    setCueState(nOld);
    updateGrid(nOld);
  }
  const std::string sLabel = getCueLabel(pCuePtr);
  setToolBarBtnEnabled(kStandbyToolBarBtn, true, false);
  // The button's caption on two lines, the menu item's on one.
  const std::string sCaption = LangWithParams("Menu", "mnuStandbyCueGo", sLabel);
  std::string sItem = sCaption;
  std::replace(sItem.begin(), sItem.end(), '\n', ' ');
  setToolBarBtnCaption(kStandbyToolBarBtn, sCaption);
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuStandbyGo, 1);
  jixSetMenuItemText(WMN_mnuWindowMenu, WMN_mnuStandbyGo, sItem);
}

// A shut item: its channels stop, and it ends or waits to be opened again.
void shutItem(int k, const tyCue& c, bool bUseCas) {
  tyAud& a = aAud[k];
  stopAudChannels(k, 0, 1, bUseCas, a.nVidPicTarget, 1);
  if (onDemandRunMode(c)) {
    a.nAudState = kStateNotLoaded;
  } else if (a.bAudTypeA && isFiredAgainCue(c)) {
    a.nAudState = kStateNotLoaded;
    samAddRequest(buildAudProcName("stopOneSub", k), JIX_SAM_OPEN_NEXT_CUES, 0, 0.0f, 0, "",
                  sysMilliseconds() + kReopenDelayMs);
  } else {
    endOfAud(k, kStateCompleted);
  }
}

// The editor leaves the items of the sub-cue it shows, and of one it plays,
// to its preview.
bool leftToEditor(const tyAud& a) {
  if (!gbEditorOpen) return false;
  return a.nSubIndex == nEditSubPtr || (a.nSubIndex >= 0 && aSub[a.nSubIndex].bStartedInEditor);
}

// A kept video or picture goes back to its start frame on its target, also
// with the editor open when the editor neither shows nor plays its sub-cue
// (a standby cue's video, played from the main window while the editor
// shows another cue, would otherwise play on after its stop).
void rewindKeptVisualItem(int k) {
  tyAud& a = aAud[k];
  const bool bEditorsRow = gbEditorOpen && k == nEditAudPtr;
  if (bEditorsRow || leftToEditor(a)) {
    // A picture drawn by the program itself stays on its target, and the
    // target keeps recording it as shown: that record is what lets the
    // item's close take it down (the editor's preview sets the record
    // afresh before a fade-in).
    const bool bVideoLike = a.nFileFormat == 3 || (a.nVideoPlaybackLibrary == 4 && !gbTVGUse2DDrawingForImages);
    // The editor keeps its sub-cue's other items open, but a stop still
    // stops them: only the row it shows gets its start frame redrawn.
    if (bVideoLike && (bEditorsRow || isActiveState(a.nAudState))) stopAud(k, 1, 0, 1, 0);
    if (bVideoLike && bEditorsRow)
      samAddRequest(buildAudProcName("stopOneSub", k), JIX_SAM_SHOW_VIDEO_FRAME, k, 0.0f, a.nAbsStartAt);
  } else {
    const int nTarget = a.nVidPicTarget;
    closeAud(k, false, false);
    if (nTarget != 1 && nTarget != -1) openMediaFile(k, 0, nTarget, 0, 0, 0);
  }
}

}  // namespace

// Silences the channels of a kept item of a hotkey-like cue, so that its next
// trigger starts from silence (or its configured levels on the audio server).
void resetKeptItemLevels(int k) {
  tyAud& a = aAud[k];
  if (gbUseBASS) {
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; ++d) {
      if (a.nChannel[d] != 0) BASS_ChannelSetAttribute(a.nChannel[d], BASS_ATTRIB_VOL, 0.0f);
      if (a.nAltChannel[d] != 0) BASS_ChannelSetAttribute(a.nAltChannel[d], BASS_ATTRIB_VOL, 0.0f);
      a.bLevelAdjusted[d] = false;
      a.bPanAdjusted[d] = false;
    }
    return;
  }
  a.bSetSMSGainsReqd = false;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; ++d) {
    bool bSet = false;
    if (a.nFadeInTime > 0) {
      setLevelsAny(k, d, 0.0f, a.fPan[d], -1, 0);
      bSet = true;
    } else if (a.fCurrLevel[d] != a.fBVLevel[d] || a.fCurrPan[d] != a.fPan[d]) {
      setLevelsAny(k, d, a.fBVLevel[d], a.fPan[d], -1, 0);
      bSet = true;
    }
    if (bSet) {
      a.bLevelAdjusted[d] = false;
      a.bPanAdjusted[d] = false;
      a.bSetSMSGainsReqd = true;
    }
  }
}

void takeMemoOffShow(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (memoWindowShowsSub(pSubPtr)) WEN_Form_Unload(kMemoWindow);
  if (s.nMemoScreen >= 2) {
    if (memoScreenShowsSub(s.nMemoScreen, pSubPtr)) hideMemoOnSecondaryScreen(s.nMemoScreen);
    hideMonitorIfNotInUse(s.nMemoScreen);
  }
}

namespace {

void rewindKeptItemForTrigger(int k, bool bUseCas) {
  tyAud& a = aAud[k];
  stopAud(k, 1, bUseCas, 1, 0);
  resetKeptItemLevels(k);
  if (!a.bLiveInput) {
    setAudChannelPositions(k, a.nAbsStartAt, false, a.qStartAtBytePos, -2, -1);
    if (a.bSplitStreams && gbUseBASS && a.nFirstDev >= 0) BASS_Split_StreamReset(a.nChannel[a.nFirstDev]);
  }
  if (!gbUseBASSMixer) {
    if (gbUseSMS)
      stopAud(k, 1, 0, 1, 0);
    else if (a.nFirstDev >= 0 && BASS_ChannelIsActive(a.nChannel[a.nFirstDev]) == BASS_ACTIVE_PLAYING)
      stopAud(k, 1, bUseCas, 1, 0);
  }
  a.bLevelSetByLC = false;
  a.nLevelSetByLCSubPtr = -1;
  a.bPlayingLevelAdjusted = false;
}

void setKeptItemState(int k, const tySub& s, int pCuePtr) {
  tyAud& a = aAud[k];
  a.nLoopPassCount = 0;
  if (aCue[pCuePtr].nStandby == kStandbySet && !s.bStartedInEditor && !gbStoppingEverything &&
      gnClosingSubs == 0) {
    enterStandby(pCuePtr);
    a.nAudState = kStateStandby;
  } else if (s.bSubTypeP && s.bVideoRepeat && s.nAudCount <= 2) {
    a.nAudState = kStateReady2;
  } else {
    a.nAudState = kStateReady;
  }
}

void keepItem(int k, const tySub& s, int pCuePtr, bool bUseCas) {
  tyAud& a = aAud[k];
  if (a.nFileFormat == 3 || a.nFileFormat == 4) {
    if (a.nAudState != kStateReady && a.nAudState != kStateReady2) rewindKeptVisualItem(k);
  } else if (a.nAudState > kStateBuffering) {
    if (isFiredAgainCue(aCue[pCuePtr]))
      rewindKeptItemForTrigger(k, bUseCas);
    else
      stopAud(k, 1, bUseCas, 1, 0);
  }
  setKeptItemState(k, s, pCuePtr);
}

void refreshPanelsAfterStop(int pSubPtr, int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  if (!belongsInDispPanels(c)) return;
  if (isFiredAgainCue(c) || operModeOptions().bShowSubCues) {
    gbCallLoadDispPanels = true;
    return;
  }
  gnRefreshDispCuePtr = pCuePtr;
  gnRefreshDispSubPtr = pSubPtr;
  gnRefreshDispAudPtr = -1;
  gbCallRefreshDispPanels = true;
}

void stopSubWithItems(int pSubPtr, bool bNoDisplayUpdate, bool bUseCas) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) aAud[k].bStopInProgress = true;
  const bool bLocked = s.bLockMixerStreams;
  if (bLocked) lockAllMixerStreams(buildSubProcName("stopOneSub", pSubPtr), 1, 0, 0);

  const bool bKeepOpen = keepItemsOpen(s, aCue[pCuePtr]);
  bool bClosed = false;
  const int nStart = s.bSubTypeAorP ? s.nCurrPlayIndex : s.nFirstPlayIndex;
  const int nFirst = nStart >= 0 ? nStart : s.nFirstAudIndex;
  int nVisited = 0;
  for (int k = nFirst; k >= 0 && nVisited <= gnLastAud;) {
    ++nVisited;
    tyAud& a = aAud[k];
    if (a.nAudState <= kStateCompleted) {
      if (bKeepOpen) {
        keepItem(k, s, pCuePtr, bUseCas);
      } else {
        shutItem(k, aCue[pCuePtr], bUseCas);
        bClosed = true;
      }
      // Back at its start: no time played, and in its own positions (which
      // count from its earliest point) its start.
      a.nCuePos = 0;
      a.nRelFilePos = a.nRelStartAt;
    }
    k = nextItemInWalk(s, k);
    if (k == nFirst) break;
  }

  if (s.bSubTypeAorP) {
    s.nCurrPlayIndex = s.nFirstPlayIndex;
    s.nSubPlayCount = 0;
  }
  s.nSubState = kStateReady;
  setCueState(pCuePtr);
  const bool bCueCompleted = aCue[pCuePtr].nCueState == kStateCompleted;
  if (!bNoDisplayUpdate)
    samAddRequest(buildSubProcName("stopOneSub", pSubPtr), JIX_SAM_LOAD_GRID_ROW, pCuePtr);
  if (bClosed) {
    if (s.bStartedInEditor) {
      for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) rewindAud(k);
    } else {
      closeSub(pSubPtr, false, bCueCompleted, true);
    }
  }
  if (!bNoDisplayUpdate) refreshPanelsAfterStop(pSubPtr, pCuePtr);
  if (s.bSubTypeA) {
    hideMonitorIfNotInUse(s.nOutputScreen);
    samAddRequest(buildSubProcName("stopOneSub", pSubPtr),
                  gbWindowedVideo ? JIX_SAM_HIDE_VIDEO_WINDOW_IF_NOT_IN_USE : JIX_SAM_CLEAR_VIDEO_CANVAS_IF_NOT_IN_USE,
                  s.nOutputScreen);
  }
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) aAud[k].bStopInProgress = false;
  if (bLocked) lockAllMixerStreams(buildSubProcName("stopOneSub", pSubPtr), 0, 0, 0);
}

// A level change stopped partway counts as run through on every device.
void markLevelChangeRunThrough(tySub& s) {
  s.nLCMaxTimePlayed = 0;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
    s.nLCTimePlayed[d] = s.nLCTime[d] < 0 ? 0 : s.nLCTime[d];
    s.nLCMaxTimePlayed = std::max(s.nLCMaxTimePlayed, s.nLCTimePlayed[d]);
  }
}

// Returns true when the sub-cue was one of the item-less types the stop ends.
bool stopSubWithoutItems(int pSubPtr, const std::string& sSubTypes, bool bAll, bool bNoDisplayUpdate,
                         bool bStopMTCSend) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  // The first matching type in this order; J, Q and R are never stopped.
  static const char* const kOrder = "EGKLMNSTU";
  char cType = 0;
  for (const char* p = kOrder; *p; ++p) {
    const bool bIsType = s.sSubType.size() == 1 && s.sSubType[0] == *p;
    if (bIsType && subTypeSelected(sSubTypes, bAll, std::string(1, *p))) cType = *p;
    if (bIsType) break;
  }
  if (cType == 0) return false;

  // The end of a timecode sub-cue lets go of the sender: whether the sender
  // was sending this one is taken before, or its stop would never be asked
  // for and the timecode would go on being sent.
  const bool bSendingThis = grMTCSendControl.nSubPtr == pSubPtr;
  endOfSub(pSubPtr, aCue[pCuePtr].bNonLinearCue ? kStateReady : kStateCompleted);
  setCueState(pCuePtr);
  if (!bNoDisplayUpdate) updateGrid(pCuePtr);
  switch (cType) {
    case 'E':
      if (!s.bStartedInEditor) takeMemoOffShow(pSubPtr);
      break;
    case 'K':
      if (gbDMXAvailable && dmxFadeTableHasEntries()) {
        if (gbStoppingEverything)
          stopDMXFadesForSub(pSubPtr);
        else
          // A start of the sub-cue again before then keeps its new fades.
          samAddRequest(buildSubProcName("stopOneSub", pSubPtr), JIX_SAM_STOP_DMX_FADES_FOR_SUB, pSubPtr, 0.0f,
                        dmxPreparations(), "", sysMilliseconds() + kDMXFadesStopDelayMs);
      }
      break;
    case 'L':
      updateGrid(pCuePtr);
      markLevelChangeRunThrough(s);
      break;
    case 'U':
      if (bStopMTCSend && bSendingThis) setMTCSendRequest(JIX_MTC_REQ_STOP);
      break;
    default:
      break;
  }
  return true;
}

void stopLinkedSubs(int pSubPtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bUseCas) {
  const tySub& s = aSub[pSubPtr];
  if (!s.bSubTypeHasAuds) return;
  for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    const int nCount = aAud[k].nLinkedAudCount;
    if (nCount <= 0) continue;
    int nFound = 0;
    for (int m = std::max(1, aAud[k].nFirstLinkedAudPtr); m <= gnLastAud && nFound < nCount; ++m) {
      if (!aAud[m].bExists || aAud[m].nLinkedToAudPtr != k) continue;
      ++nFound;
      if (aAud[m].nSubIndex >= 0) stopOneSub(aAud[m].nSubIndex, sSubTypes, bNoDisplayUpdate, bUseCas, true);
    }
  }
}

// The timecode sub-cues that follow this sub-cue in its cue.
template <class Fn>
void forEachMTCFollower(int pSubPtr, Fn fn) {
  const tySub& s = aSub[pSubPtr];
  if (!s.bHasMTCLink) return;
  for (int j = s.nNextSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nMTCLinkedToAFSubPtr == pSubPtr) fn(j);
}

void followUpCueEnded(int pCuePtr, bool bViaRequestBit) {
  const tyCue& c = aCue[pCuePtr];
  gnCallOpenNextCues = 1;
  if (belongsInDispPanels(c)) gbCallLoadDispPanels = true;
  if (bViaRequestBit)
    setMainThreadRequest(JIX_MTR_SET_CUE_TO_GO);
  else
    setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
}

}  // namespace

void stopCue(int pCuePtr, const std::string& sSubTypes, bool bCheckCueEnded, bool bUseCas) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  logKeyEvent("stopCue", "Stop Cue " + getCueLabel(pCuePtr));
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
    stopSub(j, sSubTypes, false, false, bUseCas, true);
  tyCue& c = aCue[pCuePtr];
  if (c.nActivationMethod == kActExtToggle) c.bExtToggleOn = false;
  if (bCheckCueEnded && c.nCueState == kStateCompleted) followUpCueEnded(pCuePtr, false);
}

void stopCueToComplete(int pCuePtr) {
  ++gnClosingSubs;
  stopCue(pCuePtr, "ALL", false, false);
  --gnClosingSubs;
  closeCue(pCuePtr, false, true);
}

void stopSubToComplete(int pSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  ++gnClosingSubs;
  stopSub(pSubPtr, "ALL", false, false, false, true);
  --gnClosingSubs;
  closeSub(pSubPtr, false, true, true);
  const int pCuePtr = aSub[pSubPtr].nCueIndex;
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  setCueState(pCuePtr);
  updateGrid(pCuePtr);
}

void stopSub(int pSubPtr, const std::string& sSubTypes, bool bCheckCueEnded, bool bNoDisplayUpdate, bool bUseCas,
             bool bStopMTCSend) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (s.bSubTypeAorP) s.bStopOrFadeRequested = true;
  // Video and MIDI-file items are stopped on the main thread only.
  if ((s.bSubTypeM || s.bSubTypeA) && s.nFirstAudIndex >= 0 && gnThreadNo != JIX_THREAD_MAIN) {
    // Asked for as part of a completion, the stop completes the sub-cue
    // again once it has run: the cue was closed meanwhile, and a stop alone
    // would leave it ready, or standing by.
    const int nMode = gnClosingSubs > 0 ? JIX_STOP_SUB_TO_COMPLETE : bCheckCueEnded ? 1 : 0;
    samAddRequest(buildSubProcName("stopSub", pSubPtr), JIX_SAM_STOP_SUB, pSubPtr, 0.0f, nMode, sSubTypes, 0,
                  bNoDisplayUpdate ? 1 : 0);
    return;
  }
  // A play from the editor sends no timecode, so its stop leaves the
  // followers be; taken before the stop clears the mark.
  const bool bStartedInEditor = s.bStartedInEditor;
  stopOneSub(pSubPtr, sSubTypes, bNoDisplayUpdate, bUseCas, bStopMTCSend);
  stopLinkedSubs(pSubPtr, sSubTypes, bNoDisplayUpdate, bUseCas);
  if (!bStartedInEditor)
    forEachMTCFollower(pSubPtr, [&](int j) { stopOneSub(j, "U", bNoDisplayUpdate, bUseCas, bStopMTCSend); });

  const int pCuePtr = s.nCueIndex;
  if (bCheckCueEnded && pCuePtr >= 1) {
    if (aCue[pCuePtr].nCueState == kStateCompleted)
      followUpCueEnded(pCuePtr, true);
    else if (operModeOptions().bShowSubCues && belongsInDispPanels(aCue[pCuePtr]))
      gbCallLoadDispPanels = true;
  }
  s.bStartedInEditor = false;
  s.bEditorGaplessStream = false;  // the editor's stream ends with its preview
  if (pCuePtr >= 1) {
    const int nState = aCue[pCuePtr].nCueState;
    if (nState <= kStateReady || (nState >= kStateReady2 && nState != kStateCompleted))
      resetRelatedCueActivationMethodReqd(pCuePtr);
  }
}

void stopOneSub(int pSubPtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bUseCas, bool bStopMTCSend) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  const bool bWasBusy = s.bSubBusy;
  s.bSubBusy = true;
  const bool bAll = (sSubTypes == "ALL");
  const bool bStartedInEditor = s.bStartedInEditor;
  bool bEnded = false;

  if (s.bSubTypeHasAuds && s.nFirstAudIndex >= 0) {
    if (subTypesSelectItems(sSubTypes, bAll)) stopSubWithItems(pSubPtr, bNoDisplayUpdate, bUseCas);
  } else {
    bEnded = stopSubWithoutItems(pSubPtr, sSubTypes, bAll, bNoDisplayUpdate, bStopMTCSend);
  }

  s.bSubBusy = bWasBusy;
  if (bEnded && !bStartedInEditor && !gbStoppingEverything && gnClosingSubs == 0 &&
      aCue[pCuePtr].nStandby == kStandbySet) {
    enterStandby(pCuePtr);
    s.nSubState = kStateStandby;
    // The cue's state was derived while the sub-cue stood ended: derived
    // again, a cue of memos, lights or timecode stands by as one of files
    // does, rather than showing completed while Standby Go offers it.
    setCueState(pCuePtr);
    if (!bNoDisplayUpdate) updateGrid(pCuePtr);
  }
  s.bStartedInEditor = false;
  s.bEditorGaplessStream = false;  // the editor's stream ends with its preview
  if (s.bSubTypeI && !gbStoppingEverything) WCN_setLiveOnInds();
  if (gbUseSMS && !gbStoppingEverything) buildGetSMSCurrInfoCommandStrings();
}

void stopAll(bool bEndAndClose, bool bNoGridUpdate, bool bIncludeHibernating) {
  stopAllEarlierCues(gnLastCue + 1, "ALL", bNoGridUpdate, false, false, JIX_SFR_ALL, -99, false, false, false,
                     bIncludeHibernating);
  for (int c = 1; c <= gnLastCue; ++c) {
    tyCue& cue = aCue[c];
    if (bEndAndClose && !cue.bNonLinearCue && cue.bCueCurrentlyEnabled && cue.nCueState != kStateIgnored) {
      for (int j = cue.nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
        if (aSub[j].nSubState == kStateHibernating && !bIncludeHibernating) continue;
        endOfSub(j, grProd.nRunMode == kRunModeLinear ? kStateCompleted : kStateNotLoaded);
        closeSub(j, false, false, true);
      }
      setCueState(c);
      if (!bNoGridUpdate) updateGrid(c);
    }
    cue.bJumpSubRun = false;
  }
  hideMonitorsNotInUse();
}

void closeCue(int pCuePtr, bool bNotLoaded, bool bCompleted) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
    closeSub(j, bNotLoaded, bCompleted, true);
  tyCue& c = aCue[pCuePtr];
  // A standby cue superseded by a later one is finished with.
  if (c.nCueState == kStateStandby && pCuePtr < gnStandbyCuePtr) c.nCueState = kStateCompleted;
  c.bChangedInEditor = false;
  setCueState(pCuePtr);
}

void closeSub(int pSubPtr, bool bNotLoaded, bool bCompleted, bool bStopMTCSend) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (s.bSubTypeHasAuds)
    for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) closeAud(k, bNotLoaded, bCompleted);
  if (s.bSubTypeU) {
    ++gnClosingSubs;
    stopSub(pSubPtr, "U", false, true, false, bStopMTCSend);
    --gnClosingSubs;
  }
  const int pCuePtr = s.nCueIndex;
  if (s.nSubState == kStateStandby && pCuePtr >= 1 && pCuePtr < gnStandbyCuePtr)
    endOfSub(pSubPtr, aCue[pCuePtr].bNonLinearCue ? kStateNotLoaded : kStateCompleted);
  if (bNotLoaded) endOfSub(pSubPtr, kStateNotLoaded);
  if (bCompleted) endOfSub(pSubPtr, kStateCompleted);
  freeDeadGaplessStreams();
  hideMonitorsNotInUse();
  s.bStartedInEditor = false;
  s.bEditorGaplessStream = false;  // the editor's stream ends with its preview
}
