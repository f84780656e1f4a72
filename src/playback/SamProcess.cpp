// The main thread's processing of deferred requests: one pass over the ring,
// each due request run by its code with the cue-list mutex held.
#include "playback/sam.h"

#include <algorithm>

#include "audio/BassChanInfo.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "audio/TestTone.h"
#include "audio/VUMeters.h"
#include "control/ControlDevices.h"
#include "control/NetworkText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "dialogs/fmFileRename.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/HttpWorker.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "prodeditor/fmEditProd.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"
#include "windows/SubPanels.h"

std::function<void(const tySamRequest&)> gfnSamRequestRan;
int gnSamSetCuePanelsSeen = 0;

namespace {

// The editor row to make current for a request that names the row the
// control pass found: when it also names the item (nItemPlus1, the item's
// index + 1), the row showing that item now, as rows moved or removed since
// the pass would otherwise highlight another file; -1 when no row shows it.
int editorRowNow(int nRequest, int nRow, int nItemPlus1) {
  if (nItemPlus1 <= 0) return nRow;
  const int pAudPtr = nItemPlus1 - 1;
  if (nRequest == JIX_SAM_SET_CURR_PL_ROW) {
    const int n = WQP_getRowForAud(pAudPtr);
    return n >= 0 && n < static_cast<int>(gaWQPFile.size()) && gaWQPFile[static_cast<size_t>(n)].nAudPtr == pAudPtr
               ? n
               : -1;
  }
  const int n = WQA_getItemForAud(pAudPtr);
  return n >= 0 && n <= gnWQALastItem && n < static_cast<int>(gaWQAFile.size()) &&
                 gaWQAFile[static_cast<size_t>(n)].nAudPtr == pAudPtr
             ? n
             : -1;
}

// What one pass remembers across its requests.
struct tySamPass {
  bool bLoadCuePanels = false;     // the display panels load once after the pass
  bool bNextPanelsLoaded = false;  // the next cues' panels load once per pass
};

// The function that a closed modal window asked for.
void callModReturnFunction(int nFunction, int nParam3) {
  switch (nFunction) {
    // The favourites closed without a production opened leave the import
    // window as it stood: its ticks kept, and no production shown that was
    // not chosen since the window opened.
    case 1:
      if (nParam3 != 0) WIM_displayOtherProdInfo();
      break;
    case 2:
      if (nParam3 != 0) WID_displayOtherProdInfo();
      break;
    case 5: WET_importAudioFiles(nParam3 == 1 ? 1 : (nParam3 == 2 ? 2 : 0), "", 0, "", 0); break;
    case 6:
    case 7: WET_mnuCreateOrResyncProdFolder_ModReturn(nParam3); break;
    case 8: WFR_renameAudFileModReturn(nParam3); break;
    case 9: WEP_returnFromMultiDev(); break;
    default: break;
  }
}

// A Go that waits until its cue is ready or the Go button is enabled; a start
// time still ahead makes the cue count down to it. Returns true to defer.
bool goWhenOK(const tySamRequest& r) {
  const int pCuePtr = r.nParam1;
  if (!validCue(pCuePtr)) return false;
  if (aCue[pCuePtr].nCueState != JIX_CUE_STATE_READY && !getToolBarBtnEnabled(1)) return true;
  if (r.qParam6 > sysMilliseconds()) {
    setCueToCountDown(pCuePtr, r.qParam6);
  } else {
    playCueViaCas(pCuePtr, -1, 0);
    setCueToGo(1, -1);
  }
  return false;
}

// The item's play position in ms for a repositioning that keeps its place:
// from its (first) device's channel when it plays through the mixers as
// split streams, else from its source channel.
int currentPlayPos(const tyAud& a) {
  if (gbUseBASSMixer && a.bSplitStreams) return GetPlayingPos(a.nChannel[a.nFirstDev]);
  return GetPlayingPos(a.nSourceChannel);
}

// A move back after a stop's slide is for an item still stopped: one played
// again meanwhile was placed by its play, and moving it now would jump it
// back while it is heard.
bool playedAgainSinceStop(int pAudPtr) {
  return pAudPtr >= 1 && pAudPtr <= gnLastAud && isActiveState(aAud[pAudPtr].nAudState);
}

void reposAudsRequest(int pAudPtr, int nTime) {
  if (pAudPtr < 1 || pAudPtr > gnLastAud || playedAgainSinceStop(pAudPtr)) return;
  endStopSlides(pAudPtr);
  const tyAud& a = aAud[pAudPtr];
  if (nTime == -1 && a.nFirstDev >= 0 && a.nFirstDev < 16) nTime = currentPlayPos(a);
  reposAuds(pAudPtr, nTime, 1, 0, -1);
}

void gotoSpecial(int nWhere) {
  switch (nWhere) {
    case 1: WMN_TopCue(); break;
    case 2: WMN_PrevCue(); break;
    case 3: WMN_NextCue(); break;
    case 4: WMN_EndCue(); break;
    default: break;
  }
}

// A request that names the slider's position (DMX input gives one) puts the
// slider exactly there; the level's own position may be a rounding step off.
void setMasterFaderRequest(float fLevel, int bMoveSlider, int nSliderValue) {
  // A drag set the main level before it queued its request; a level that
  // moves the main window's fader (the remote app's, a DMX desk's) is that
  // fader's level.
  if (bMoveSlider == 0) {
    setMasterFader(fLevel, false);
    return;
  }
  setMasterFaderFromMain(fLevel);
  setMasterFaderSliderValue(nSliderValue > 0 ? nSliderValue : levelToSliderValue(fLevel, 1.0f), false);
  setSaveSettings();
}

// The moment a request's work starts from (a countdown, a fade, a cue's
// start time): when it was asked for, or when its not-before time came, as
// long as the main loop took it at its first chance, however long the loop
// and the control pass had rested before it. One its handler held back, or
// one that waited behind other work for longer than the loop ever takes to
// wake, starts from the moment it is taken: its sounds cannot start earlier,
// and their times must say when they did.
constexpr int64_t kCauseReachMs = 100;

// A request queued off the main thread for a cue (a remote command, the
// start of a cue whose countdown ended) names it by id as well as by index
// (nCueId above 0): an edit served before the request's turn moves cues, and
// the request acts on the cue it named, or on none when that cue was
// deleted meanwhile.
int cueOfQueuedRequest(int pCuePtr, int nCueId) {
  if (nCueId <= 0 || pCuePtr < 1) return pCuePtr;
  if (pCuePtr <= gnLastCue && aCue[pCuePtr].nCueId == nCueId) return pCuePtr;
  for (int i = 1; i <= gnLastCue; ++i)
    if (aCue[i].nCueId == nCueId) return i;
  return -1;
}

int64_t causeTimeOf(const tySamRequest& r) {
  const int64_t qNow = sysMilliseconds();
  const int64_t qCause = std::max(r.qTimeRequested, r.qNotBefore);
  if (r.bHeldBack || qNow - qCause > kCauseReachMs) return qNow;
  return std::min(qNow, qCause);
}

// Runs one request by its code. Returns true when the handler defers the
// request to a later pass instead of running it.
bool runSamRequest(const tySamRequest& r, tySamPass& rPass) {
  const int p1 = r.nParam1, p3 = r.nParam3, p5 = r.nParam5;
  const float p2 = r.fParam2;
  const std::string& p4 = r.sParam4;
  switch (r.nRequest) {
    case JIX_SAM_CLEAR_POSITIONING_MIDI:
      if (gnPositioningMidi > 0) gnPositioningMidi--;
      break;
    case JIX_SAM_CLOSE_EDITOR: WET_delayedCloseEditor(); break;
    case JIX_SAM_DISPLAY_FADERS: WCN_displayFadersWindowIfReqd(); break;
    case JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS: WMN_displayOrHideHotkeys(); break;
    case JIX_SAM_DRAW_GRAPH:
      calcViewStartAndEnd(JIX_GRAPH_EDITOR, nEditAudPtr, rMG2);
      loadSlicePeakAndMinArraysAndDrawGraph();
      break;
    // A parameterless code keeps no first parameter: the Go is the plain one.
    case JIX_SAM_GO: WMN_processGo(0, p1); break;
    case JIX_SAM_HIDE_MTC_WINDOW_IF_INACTIVE: WTC_hideWindowIfInactive(); break;
    case JIX_SAM_HIDE_WARNING_MSG:
      // A warning shown less than half a second waits in its slot until then.
      if (const int64_t qAt = WMN_hideWarningMsgWhenDue()) {
        gaSamRequest[gnSamRunningSlot].qNotBefore = qAt;
        return true;
      }
      break;
    case JIX_SAM_HIGHLIGHT_PLAYLIST_ROW: WQP_highlightPlayListRow(nEditSubPtr); break;
    case JIX_SAM_LOAD_CUE_PANELS: rPass.bLoadCuePanels = true; break;
    case JIX_SAM_NEW_CUE_FILE: processCueFileRequest(JIX_SAM_NEW_CUE_FILE, 0, 0); break;
    case JIX_SAM_OPEN_DMX_DEVS: openDMXDevs(); break;
    case JIX_SAM_OPEN_RS232_PORTS: openSerialControlDevices(); break;
    case JIX_SAM_PAUSE_RESUME_ALL:
      if (gbGlobalPause) resumeAll();
      else pauseAll();
      break;
    case JIX_SAM_POPULATE_GRID: populateGrid(); break;
    case JIX_SAM_REFRESH_GRDCUES: setMainThreadRequest(JIX_MTR_REFRESH_GRID); break;
    case JIX_SAM_SET_CUE_PANELS:
      // Seen and done: the resize and the panel loading do the work.
      gnSamSetCuePanelsSeen++;
      break;
    case JIX_SAM_SET_GO_BUTTON: setGoButton(); break;
    case JIX_SAM_SET_NAVIGATE_BUTTONS: setNavigateButtons(); break;
    case JIX_SAM_SET_WMN_AS_ACTIVE_WINDOW: activateMainWindow(); break;
    case JIX_SAM_SETUP_AVAILABLE_MONITORS: setupForAvailableMonitors(); break;
    case JIX_SAM_STOP_LC_SUB: editStopDueLCSubs(); break;
    case JIX_SAM_WMN_KEY_RELEASE: WMN_processKeyRelease(); break;
    case JIX_SAM_HTTP_RESULTS: runHTTPResults(); break;
    case JIX_SAM_X32_NAMES: takeX32NameLists(); break;

    case JIX_SAM_BUILD_DEV_CHANNEL_LIST: buildDevChannelList(p1 != 0); break;
    case JIX_SAM_CALL_MODRETURN_FUNCTION: callModReturnFunction(p1, p3); break;
    case JIX_SAM_CHANNEL_SLIDE: BASS_ChannelSlideAttribute(static_cast<DWORD>(p1), BASS_ATTRIB_VOL, p2, p3); break;
    case JIX_SAM_CLEAR_VIDEO_CANVAS_IF_NOT_IN_USE: clearVideoCanvasIfNotInUse(p1); break;
    case JIX_SAM_COMPLETE_AUD: completeAud(p1); break;
    case JIX_SAM_CREATE_TVG_CONTROL: createTVGControl(p1); break;
    case JIX_SAM_DISPLAY_PICTURE: displayPicture(p1, p3, p5); break;
    case JIX_SAM_DISPLAY_THUMBNAILS: displaySubAThumbnails2(p1); break;
    case JIX_SAM_EDITOR_NODE_CLICK:
      if (bNodeClickBusy) {
        bNodeClickSuperseded = true;
        return true;
      }
      if (editorWindowExists()) WET_publicNodeClick(p1, 0, 0);
      break;
    case JIX_SAM_GOTO_CUE:
      if (p1 < gnCueEnd) GoToCue(p1, 1, 0);
      break;
    case JIX_SAM_GOTO_CUELIST_FOR_SHORTCUT: WMN_gotoCueListForShortcut(p1); break;
    case JIX_SAM_GO_CONFIRM: confirmGo(p1); break;
    case JIX_SAM_GO_REMOTE:
      // -1 is the Go button.
      if (const int c = cueOfQueuedRequest(p1, p5); p1 == -1 || c > 0) processGoRemote(c);
      break;
    case JIX_SAM_GO_WHEN_OK: return goWhenOK(r);
    case JIX_SAM_GO_WITH_EXPECTED_CUE:
      if (const int c = cueOfQueuedRequest(p1, p5); c > 0) WMN_processGoWithExpectedCue(c);
      break;
    case JIX_SAM_HIDE_PICTURE:
      hidePicture(p1, p3, 1);
      gnCallOpenNextCues = 1;
      break;
    case JIX_SAM_HIDE_VIDEO_WINDOW_IF_NOT_IN_USE: hideVideoWindowIfNotInUse(p1); break;
    case JIX_SAM_HOTKEY: WMN_processHotkey(p1); break;
    case JIX_SAM_INIT_RAI:
      // A disabled interface holds no port: it would listen on every address
      // for nothing, and a port another program holds would ask at every start.
      if (grRAIOptions.bRAIEnabled) RAI_Init();
      break;
    case JIX_SAM_LOAD_GRID_ROW:
      if (p1 < gnCueEnd) loadGridRow(p1);
      break;
    case JIX_SAM_LOAD_NEXT_CUE_PANELS:
      if (rPass.bNextPanelsLoaded) return true;
      loadNextCuePanels(p1);
      rPass.bNextPanelsLoaded = true;
      break;
    case JIX_SAM_LOAD_JIX_CUE_FILE: processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, p1, p3); break;
    case JIX_SAM_MAKE_VID_PIC_VISIBLE: makeVidPicVisible(p1, p3, p5); break;
    case JIX_SAM_OPEN_FILES_FOR_CUE:
      if (p1 >= 0) openFilesForCueIfReqd(p1);
      break;
    case JIX_SAM_OPEN_MIDI_PORTS: openMidiControlDevices(p1); break;
    case JIX_SAM_OPEN_NEXT_CUES:
      if (p1 == 0 && p3 == 0) openNextCues(1, -1, -2, 0, 1, -1, 0);
      else openNextCues(p1, -1, -2, 0, 1, p3, 0);
      break;
    case JIX_SAM_PAUSE_RESUME_CUE: {
      const int c = cueOfQueuedRequest(p1, p5);
      if (c < 1) break;
      if (p3 == 1) pauseCue(c, false);
      else if (p3 == 2) resumeCue(c);
      else if (p3 == 3) PauseOrResumeCue(c);
      break;
    }
    case JIX_SAM_PLAY_AUD: playAud(p1, 0, p3, -1, p5, 1); break;
    case JIX_SAM_PLAY_CUE: {
      // A cue that plays already is not started again by its countdown; a
      // start handed over from another thread is dropped when the cue was
      // switched off meanwhile, as that thread would have refused it.
      const int c = cueOfQueuedRequest(p1, p5);
      const bool bAsAsked = p3 == JIX_SAM_PLAY_CUE_AS_ASKED;
      if (validCue(c) && (bAsAsked ? aCue[c].bCueCurrentlyEnabled
                                   : (aCue[c].nCueState < JIX_CUE_STATE_FIRST_ACTIVE ||
                                      aCue[c].nCueState > JIX_CUE_STATE_LAST_ACTIVE))) {
        playCueViaCas(c, -1, 0);
        // Started without a Go, it moves up among the playing cues.
        if (!cueHiddenFromPanels(aCue[c])) gbCallLoadDispPanels = true;
      }
      break;
    }
    case JIX_SAM_PLAY_MIDI_CUE: processMidiPlayCueCmd(p1, p4); break;
    case JIX_SAM_PLAY_SUB: playSub(p1, 0, 0, 0, -1, -1, -1, 0, -1); break;
    case JIX_SAM_PLAY_VIDEO: playVideo(p1, p3, 0, -1, 0); break;
    case JIX_SAM_PROCESS_WQA_SELECTED_ITEM: WQA_processItemSelected(WQA_rowOfClickedItem(p1), 1, 1); break;
    case JIX_SAM_RAI_REQUEST: answerRAIRequest(p1, p3, p5, p4, r.qParam6); break;
    case JIX_SAM_RELEASE_LOOP: releaseAudLoop(p1); break;
    case JIX_SAM_RESET_INITIAL_STATE_OF_CUE: resetInitialStateOfCue(p1, p3); break;
    case JIX_SAM_REWIND_AUD:
      if (playedAgainSinceStop(p1)) break;
      endStopSlides(p1);
      rewindAud(p1);
      if (gbEditorOpen && nEditAudPtr == p1) editUpdateDisplay(1);
      break;
    case JIX_SAM_SET_CURR_PL_ROW:
      if (const int nRow = editorRowNow(JIX_SAM_SET_CURR_PL_ROW, p1, p3); nRow >= 0) WQP_setCurrentRow(nRow);
      break;
    case JIX_SAM_SET_CURR_QA_ITEM:
      if (const int nRow = editorRowNow(JIX_SAM_SET_CURR_QA_ITEM, p1, p3); nRow >= 0)
        WQA_processItemSelected(nRow, 1, 1);
      break;
    case JIX_SAM_SET_HOTKEY_BANK: setHotkeyBank(p1); break;
    case JIX_SAM_SET_MOUSE_CURSOR: setPutOffMouseCursor(p1); break;
    case JIX_SAM_SET_TIME_BASED_CUES: setTimeBasedCues(-1); break;
    case JIX_SAM_SET_VID_PIC_WINDOW_VISIBLE: setVidPicWindowVisible(p1, p3 != 0); break;
    case JIX_SAM_SHOW_VIDEO_FRAME: showMyVideoFrame(p1, p3, 1); break;
    case JIX_SAM_START_NETWORK: startNetworkDevices(); break;
    case JIX_SAM_START_VU_DISPLAY: startVUDisplayIfReqd(p1 != 0); break;
    case JIX_SAM_STOP_AUD: stopAud(p1, p3, 0, 1, 0); break;
    case JIX_SAM_STOP_CUE:
      if (const int c = cueOfQueuedRequest(p1, p5); c > 0) stopCue(c, p4, p3 != 0, false);
      break;
    case JIX_SAM_STOP_DMX_FADES_FOR_SUB:
      if (dmxFadeTableHasEntries()) stopDMXFadesForSub(p1, p3);
      break;
    case JIX_SAM_STOP_QA: editQAStop(p1); break;
    case JIX_SAM_STOP_SUB:
      if (p3 == JIX_STOP_SUB_TO_COMPLETE)
        stopSubToComplete(p1);
      else
        stopSub(p1, p4, p3 != 0, p5 != 0, false, true);
      break;
    case JIX_SAM_UPDATE_GRID:
      if (p1 < gnCueEnd) updateGrid(p1);
      break;
    case JIX_SAM_UPDATE_SCREEN_FOR_CUE: updateScreenForCue(p1, p3); break;

    case JIX_SAM_DISPLAY_TIMER: WTI_displayTimer(p4); break;
    case JIX_SAM_EDITOR_BTN_CLICK: WET_tbEditor_ButtonClick(p1); break;
    case JIX_SAM_GOTO_SPECIAL: gotoSpecial(p1); break;
    case JIX_SAM_REPOS_AUDS: reposAudsRequest(p1, p3); break;
    case JIX_SAM_REPOS_CUE:
      if (const int c = cueOfQueuedRequest(p1, p5); c > 0) reposCue(c, p3);
      break;
    case JIX_SAM_REPOS_SPLITTER: WMN_processSplitterRepositioned(); break;
    case JIX_SAM_SET_CUE_POSITION: setCuePosition(p1); break;
    case JIX_SAM_SET_CUE_TO_GO: setCueToGo(p1, p3); break;
    case JIX_SAM_SET_EDIT_WINDOW_ACTIVE:
      if (gbEditorOpen && editorWindowExists()) activateEditorWindow();
      break;
    case JIX_SAM_SET_MASTER_FADER: setMasterFaderRequest(p2, p3, p1); break;
    case JIX_SAM_SET_GRID_ROW: setGridRow(p1); break;
    case JIX_SAM_SET_TEST_TONE_LEVEL: setTestToneLevel(); break;
    case JIX_SAM_SPECIFIC_SMS_COMMAND: sendSMSCommandProc(p4, 1, "samProcess", 0); break;
    case JIX_SAM_WMN_RESIZED: WMN_Form_Resize(); break;

    case JIX_SAM_SET_AUD_DEV_LEVEL: setLevelsAny(p1, p3, p2, -101.0f, -1, 0); break;
    case JIX_SAM_SET_AUD_DEV_PAN: setLevelsAny(p1, p3, -1.0f, p2, -1, 0); break;
    case JIX_SAM_SET_AUD_INPUT_DEV_LEVEL: setLevelsForSMSInputDev(p1, p3, 0); break;
    default: break;  // a code that matches nothing is marked done
  }
  return false;
}

}  // namespace

int samProcess() {
  if (gbClosingDown) {
    samInit();
    return 0;
  }
  if (gbStoppingEverything || gbInitialising) return 0;
  // The control thread, waiting for the pass before, has its turn first;
  // it wakes the main loop as it lets go.
  if (gbCtrlWaitingForSam) return 0;
  CueListTryLock lock(43);
  if (!lock.owns()) return 0;
  gbSamProcessing = true;
  applyPendingLoopWork();
  samMoveInboxRequests();
  const int64_t qPassTime = sysMilliseconds();
  int nDeferred = 0;
  gnSamFirstDeferred = -1;
  int nVisited = 0;
  tySamPass rPass;
  while (gnSamPendingCount - nDeferred >= 1) {
    gnSamRunningSlot = gnSamReadPtr;
    if (gaSamRequest[gnSamRunningSlot].nRequest != 0 && !gaSamRequest[gnSamRunningSlot].bDone) {
      // A copy: a handler that queues requests may grow the ring under it
      // (which moves gnSamRunningSlot with its request).
      const tySamRequest r = gaSamRequest[gnSamRunningSlot];
      bool bDeferred = r.qNotBefore != 0 && r.qNotBefore > qPassTime;
      if (!bDeferred) {
        gbSamStoppingEverything = r.bStoppingEverything;
        gqTimeNow.store(causeTimeOf(r));
        bDeferred = runSamRequest(r, rPass);
        gbSamStoppingEverything = false;
        if (bDeferred) gaSamRequest[gnSamRunningSlot].bHeldBack = true;
      }
      if (bDeferred) {
        nDeferred++;
        if (gnSamFirstDeferred < 0) gnSamFirstDeferred = gnSamRunningSlot;
      } else {
        if (r.nCuePtr >= 1 && r.nCuePtr <= gnLastCue) aCue[r.nCuePtr].qSamHoldTime = 0;
        // A handler that cancelled its own request has counted it already.
        tySamRequest& rSlot = gaSamRequest[gnSamRunningSlot];
        if (!rSlot.bDone) {
          rSlot.bDone = true;
          gnSamPendingCount--;
        }
        if (gfnSamRequestRan) gfnSamRequestRan(r);
      }
    }
    gnSamReadPtr = (gnSamRunningSlot >= gnSamMaxIndex) ? 0 : gnSamRunningSlot + 1;
    if (++nVisited >= gnSamMaxIndex + 1) {
      int n = 0;
      for (int i = 0; i <= gnSamMaxIndex; i++)
        if (gaSamRequest[i].nRequest != 0 && !gaSamRequest[i].bDone) n++;
      gnSamPendingCount = n;
      break;
    }
  }
  gnSamRunningSlot = -1;
  if (gnSamFirstDeferred >= 0) gnSamReadPtr = gnSamFirstDeferred;
  gnSamFirstDeferred = -1;
  if (rPass.bLoadCuePanels) loadDispPanels();
  gbSamProcessing = false;
  return 0;
}
