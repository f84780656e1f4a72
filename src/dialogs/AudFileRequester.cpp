// The open-file requesters of the editors and the preview panel of the
// audio requester. The requester follows the user's selection as it changes,
// so that the files come back in the order they were selected, whatever
// order the chooser lists them in.
#include "dialogs/AudFileRequester.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AudChannels.h"
#include "audio/AudLevels.h"
#include "audio/Preview.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "playback/WorkerThreads.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileValues.h"
#include "startup/Prefs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"

tyWRQGadgets gWRQ;
tyPreviewDlg grPreviewDlg;
std::string gsSelectedFolder;
std::vector<std::string> gsSelectedFile;
int gnSelectedFileCount = 0;
std::string gsLastAudioFile, gsLastAudioFolder, gsLastVideoFile, gsLastVideoFolder;
std::function<std::string(const std::string&, const std::string&, const std::string&, bool)> gfnMediaFileDialog;

std::atomic<bool> gbPreviewPlaying{false};
std::atomic<bool> gbPreviewEnded{false};
std::atomic<bool> gbPositionBarHeld{false};
bool gbLevelBarHeld = false;

namespace {

constexpr int kLockSiteFileRequester = 819;

// A request from the control thread to the requester's loop: the position
// bar's new place (or -1) and whether the panel's states are to be set again.
constexpr int kPanelRequestEvent = GUI_EVENT_CUSTOM_BASE + WRQ;
std::atomic<int> gnPositionBarWanted{-1};
std::atomic<bool> gbStatesWanted{false};
// The position bar's place as the main thread last set it, for the control thread.
std::atomic<int> gnPositionBarNow{0};
// A requester window is up (the control thread may post to it).
std::atomic<bool> gbRequesterUp{false};

std::string captionPrefix() { return Lang("Requesters", "Preview") + ": "; }

bool panelUp() { return guiIsMainThread() && gbRequesterUp && grPreviewDlg.bPreviewPanel && gWRQ.trbPosition; }

void setPositionBar(int nPos) {
  nPos = std::clamp(nPos, 0, 1000);
  gnPositionBarNow = nPos;
  if (panelUp() && guiGetGadgetState(gWRQ.trbPosition) != nPos) guiSetGadgetState(gWRQ.trbPosition, nPos);
}

void askLoop() {
  if (!gbRequesterUp) return;
  tyGuiEvent ev;
  ev.kind = kPanelRequestEvent;
  ev.window = WRQ;
  guiPostEvent(ev);
}

// ---- Moving the preview.

void positionLibraryPreview(int nPos) {
  const uint32_t h = grPreview.nPreviewStream;
  const int64_t qLength = grPreview.qPreviewLength;
  if (h == 0 || qLength <= 0) return;
  BASS_CHANNELINFO info{};
  const int64_t nFrameBytes = BASS_ChannelGetInfo(h, &info) && info.chans ? info.chans * 4 : 1;
  int64_t qPos = std::min<int64_t>(std::llround(static_cast<double>(qLength) * nPos / 1000.0), qLength);
  qPos -= qPos % nFrameBytes;
  const bool bInMixer = BASS_Mixer_ChannelGetMixer(h) != 0;
  const BOOL bDone = bInMixer ? BASS_Mixer_ChannelSetPosition(h, static_cast<QWORD>(qPos), BASS_POS_BYTE)
                              : BASS_ChannelSetPosition(h, static_cast<QWORD>(qPos), BASS_POS_BYTE);
  if (!bDone && BASS_ErrorGetCode() == BASS_ERROR_POSITION && gbPreviewPlaying) stopPreview();
}

void positionServerPreview(int nPos) {
  // The show's commands wait meanwhile: replies are read from shared slots.
  const CueListLock lock(kLockSiteFileRequester);
  const tyPreview& p = grPreview;
  if (p.sPreviewPChan.empty()) return;
  const std::string sProcName = "setPreviewPosAtTrackbarPos";
  // In floating point: the length in ms times the bar's 1000 steps passes
  // the integers' range for a file of some 36 minutes.
  const int nStartMs = static_cast<int>(std::lround(static_cast<double>(p.nPreviewTrackLength) * nPos / 1000.0));
  if (nPos != 0)
    sendSMSCommandProc("set chan " + p.sPreviewPChans + " track start time " + makeSMSTimeString(nStartMs), 1,
                       sProcName, 0);
  else
    sendSMSCommandProc("set chan " + p.sPreviewPChans + " track start clear", 1, sProcName, 0);
  // Straight after Play the last status poll may not know the track plays yet.
  if (gbPreviewPlaying || getSMSTrackStatus(p.sPreviewPChan) == "play") {
    sendSMSCommandProc("stop " + p.sPreviewPChans, 1, sProcName, 0);
    sendSMSCommandProc("play " + p.sPreviewPChans, 1, sProcName, 0);
  }
}

void positionPreview(int nPos) {
  if (gbUseBASS) positionLibraryPreview(nPos);
  else if (gbUseSMS) positionServerPreview(nPos);
}

// ---- The panel's controls.

void applyLevelBar() {
  float fLevel = static_cast<float>(guiGetGadgetState(gWRQ.trbLevel)) / 1000.0f;
  if (fLevel < 0.000179f) fLevel = 0.0f;
  if (fLevel > gfMaxBVLevel) fLevel = gfMaxBVLevel;
  // The level is the production's, saved with it: a level changed in a
  // requester that is then cancelled still leaves the production to be saved.
  if (fLevel != grProd.fPreviewLevel) noteChangeWithoutUndo();
  grProd.fPreviewLevel = fLevel;
  if (!gbPreviewPlaying) return;
  if (gbUseBASS && grPreview.nPreviewStream != 0)
    BASS_ChannelSetAttribute(grPreview.nPreviewStream, BASS_ATTRIB_VOL, fLevel);
  else if (gbUseSMS && !grPreview.sPreviewPXChans.empty())
    samAddRequest("WRQ", JIX_SAM_SPECIFIC_SMS_COMMAND, 1, 0.0f, 0,
                  "set chan " + grPreview.sPreviewPXChans + " gain " + makeSMSGainString(fLevel));
}

// The file shown changed: the caption names it with its length and format
// when it is an audio file that can be read, and Play is offered for it.
void showPreviewFile() {
  tyPreviewDlg& d = grPreviewDlg;
  stopPreview();
  setPreviewPosAtParamPos(0);
  std::string sCaption = captionPrefix();
  std::string sInfo;
  d.bFileInfoRead = false;
  const std::string sFile = trimBlanks(d.sPreviewFile);
  const std::string sName = getFileNamePart(sFile);
  const size_t nDot = sName.find_last_of('.');
  const std::string sExt = nDot == std::string::npos ? "" : lowerCaseText(sName.substr(nDot + 1));
  // Whole entries of the list only: "aif" is in the list, "if" is not.
  const std::string sList = "," + lowerCaseText(gsAudioList) + ",";
  if (!sExt.empty() && sList.find("," + sExt + ",") != std::string::npos && FileExists(sFile)) {
    std::string sShown = getFileNamePart(d.sPreviewFile);
    while (!sShown.empty() && sShown.back() == ' ') sShown.pop_back();
    sCaption += sShown;
    d.bFileInfoRead = getInfoAboutFile(sFile) != 0;
    if (d.bFileInfoRead) {
      sCaption += " (" + timeToString(grInfoAboutFile.nFileDuration) + ", " + grInfoAboutFile.sFileType + ")";
      sInfo = grInfoAboutFile.sFileTitle;
    }
  }
  guiSetGadgetText(gWRQ.lblCaption, sCaption);
  guiSetGadgetText(gWRQ.lblInfo, sInfo);
  setPreviewEnabledStates();
}

void onSelectionChange() {
  tyPreviewDlg& d = grPreviewDlg;
  const std::string sFolder = guiFileChooserFolder(gWRQ.fcFiles);
  const std::vector<std::string> aNames = guiFileChooserSelection(gWRQ.fcFiles);
  d.sPreviewFile = aNames.empty() ? "" : sFolder + aNames.front();
  updateSelectedFileArray(sFolder, aNames);
  if (d.bPreviewPanel) showPreviewFile();
}

void onDeviceChosen() {
  const int i = guiGetGadgetState(gWRQ.cboDevice);
  if (i < 0) return;
  const std::string sDev = guiGetGadgetItemText(gWRQ.cboDevice, i);
  if (sDev != grProd.sPreviewDevice) noteChangeWithoutUndo();
  grProd.sPreviewDevice = sDev;
}

// At Open the chooser's own result says what was chosen; the tracked
// selection only gives the order. When they differ (a path typed into the
// name field, perhaps of another folder) the result is taken as it stands.
void takeChooserResult() {
  std::vector<std::string> aPaths;
  for (const std::string& sPath : guiFileChooserResult(gWRQ.fcFiles))
    if (FileExists(sPath)) aPaths.push_back(sPath);
  if (aPaths.empty()) return;
  std::vector<std::string> aTracked;
  for (int i = 0; i < gnSelectedFileCount; ++i) aTracked.push_back(gsSelectedFolder + gsSelectedFile[static_cast<size_t>(i)]);
  if (std::is_permutation(aTracked.begin(), aTracked.end(), aPaths.begin(), aPaths.end())) return;
  gsSelectedFile.assign(std::max<size_t>(22, aPaths.size() + 12), "");
  gnSelectedFileCount = 0;
  gsSelectedFolder = addTrailingSlash(cfv::folderOf(aPaths.front()));
  for (const std::string& sPath : aPaths)
    if (addTrailingSlash(cfv::folderOf(sPath)) == gsSelectedFolder)
      gsSelectedFile[static_cast<size_t>(gnSelectedFileCount++)] = getFileNamePart(sPath);
}

// The user let the position bar go somewhere: a playing preview goes there.
// One that ended by itself keeps its channel until the next Play or Stop,
// and moved it would sound again while the panel shows it stopped; the
// next Play starts from the bar instead.
void previewToUsersBar() {
  if (gbPreviewPlaying) setPreviewPosAtTrackbarPos();
  else gbPositionBarHeld = false;
}

// One event of the requester's window; true when the requester ends.
bool handleRequesterEvent(const tyGuiEvent& ev, bool& bChosen) {
  const tyWRQGadgets& g = gWRQ;
  if (ev.kind == kPanelRequestEvent) {
    if (const int n = gnPositionBarWanted.exchange(-1); n >= 0) setPositionBar(n);
    if (gbStatesWanted.exchange(false)) setPreviewEnabledStates();
    return false;
  }
  if (ev.window != WRQ) return false;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) return true;
  if (ev.kind != GUI_EVENT_GADGET) return false;
  if (ev.gadget == g.fcFiles) {
    if (ev.type == GUI_TYPE_CHANGE) onSelectionChange();
    if (ev.type == GUI_TYPE_FILES_CHOSEN) {
      takeChooserResult();
      bChosen = true;
      return true;
    }
    return ev.type == GUI_TYPE_FILES_CANCELLED;
  }
  const tyPreviewDlg& d = grPreviewDlg;
  if (ev.gadget == g.btnPlay && ev.type == GUI_TYPE_LEFT_CLICK) {
    if (d.bPlayEnabled) playPreview(d.sPreviewFile);
  } else if (ev.gadget == g.btnStop && ev.type == GUI_TYPE_LEFT_CLICK) {
    if (d.bStopEnabled) {
      stopPreview();
      setPositionBar(0);
    }
  } else if (ev.gadget == g.cboDevice && ev.type == GUI_TYPE_CHANGE) {
    onDeviceChosen();
  } else if (ev.gadget == g.trbLevel) {
    if (ev.type == GUI_TYPE_LEFT_BUTTON_DOWN) gbLevelBarHeld = true;
    else if (ev.type == GUI_TYPE_LEFT_BUTTON_UP) gbLevelBarHeld = false;
    // Moved by the wheel or the keys as well as dragged: the bar shows a
    // level that is then heard and kept. The bar's own setting to the level
    // in force is no move.
    else if (ev.type == GUI_TYPE_CHANGE &&
             (gbLevelBarHeld || guiGetGadgetState(g.trbLevel) != previewLevelBarPos(grProd.fPreviewLevel)))
      applyLevelBar();
  } else if (ev.gadget == g.trbPosition) {
    if (ev.type == GUI_TYPE_LEFT_BUTTON_DOWN) gbPositionBarHeld = true;
    else if (ev.type == GUI_TYPE_LEFT_BUTTON_UP) previewToUsersBar();
    else if (ev.type == GUI_TYPE_CHANGE) {
      // Moved by the wheel or the keys (not held, and not where the program
      // put it): the preview goes there at once, as at the end of a drag.
      const int nAt = guiGetGadgetState(g.trbPosition);
      const bool bMovedByUser = !gbPositionBarHeld && nAt != gnPositionBarNow;
      gnPositionBarNow = nAt;
      if (bMovedByUser) previewToUsersBar();
    }
  }
  return false;
}

// The selection of an answer given without the window (the paths, one a line).
int takeAnsweredPaths(const std::string& sAnswer) {
  for (const std::string& sPath : splitAt(sAnswer, '\n')) {
    if (trimBlanks(sPath).empty()) continue;
    const std::string sFolder = addTrailingSlash(cfv::folderOf(sPath));
    if (gnSelectedFileCount == 0) gsSelectedFolder = sFolder;
    if (gnSelectedFileCount >= static_cast<int>(gsSelectedFile.size())) gsSelectedFile.resize(gnSelectedFileCount + 12);
    gsSelectedFile[static_cast<size_t>(gnSelectedFileCount++)] = getFileNamePart(sPath);
  }
  return gnSelectedFileCount;
}

bool boxLogSet() {
  const char* s = std::getenv("JIX_MESSAGEBOX_LOG");
  return s && *s;
}

// The requester itself: the window with the chooser, its own event loop.
int runRequester(const std::string& sFilter, const std::string& sFolder, const std::string& sTitle, bool bMultiSelect) {
  tyPreviewDlg& d = grPreviewDlg;
  gsSelectedFile.assign(22, "");
  gnSelectedFileCount = 0;
  gsSelectedFolder.clear();
  d.sPreviewFile.clear();
  d.bFileInfoRead = false;
  d.bMultiSelect = bMultiSelect;
  gbPreviewPlaying = false;
  if (gfnMediaFileDialog) return takeAnsweredPaths(gfnMediaFileDialog(sTitle, sFolder, sFilter, bMultiSelect));
  // Nobody is there to answer (the box log is set): the requester is logged
  // as a box and takes the answer queued for it, else is cancelled.
  if (boxLogSet()) return takeAnsweredPaths(guiOpenFileRequester(sTitle, sFolder, sFilter, 0, bMultiSelect));
  if (!guiStarted() || guiTerminationSignalled()) return 0;
  if (!createfmFileRequester(sTitle, sFolder, sFilter, bMultiSelect, d.bPreviewPanel)) return 0;
  gbRequesterUp = true;
  gnPositionBarNow = 0;
  if (d.bPreviewPanel) setPreviewEnabledStates();
  guiHideWindow(WRQ, false, true);
  bool bChosen = false;
  for (;;) {
    tyGuiEvent ev;
    guiWaitEvent(-1, ev);
    if (guiTerminationSignalled()) break;
    if (handleRequesterEvent(ev, bChosen)) break;
  }
  if (!bChosen) gnSelectedFileCount = 0;
  stopPreview();
  gbRequesterUp = false;
  gWRQ = tyWRQGadgets();
  guiCloseWindow(WRQ);
  return gnSelectedFileCount;
}

}  // namespace

float previewPlayLevel(float fLevel) { return fLevel == -1.0f ? 1.0f : fLevel; }

int previewLevelBarPos(float fLevel) {
  return std::clamp(static_cast<int>(std::lround(previewPlayLevel(fLevel) * 1000.0f)), 0, 1000);
}

std::string addTrailingSlash(const std::string& sPath) {
  if (sPath.empty() || sPath.back() == '/') return sPath;
  return sPath + "/";
}

void updateSelectedFileArray(const std::string& sFolder, const std::vector<std::string>& aNamesIn) {
  std::vector<std::string> aNames;
  for (const std::string& s : aNamesIn) aNames.push_back(getFileNamePart(s));
  if (sFolder != gsSelectedFolder) {
    gnSelectedFileCount = 0;
    gsSelectedFolder = sFolder;
  }
  // What is no longer selected leaves; the rest keep their order.
  std::vector<std::string> aKept;
  for (int i = 0; i < gnSelectedFileCount && i < static_cast<int>(gsSelectedFile.size()); ++i) {
    const std::string& s = gsSelectedFile[static_cast<size_t>(i)];
    if (!s.empty() && std::find(aNames.begin(), aNames.end(), s) != aNames.end()) aKept.push_back(s);
  }
  auto append = [&](const std::string& s) {
    if (std::find(aKept.begin(), aKept.end(), s) == aKept.end()) aKept.push_back(s);
  };
  // New names in the change's order, the one clicked last at the end.
  for (size_t i = 1; i < aNames.size(); ++i) append(aNames[i]);
  if (!aNames.empty()) append(aNames.front());
  gnSelectedFileCount = static_cast<int>(aKept.size());
  if (gsSelectedFile.size() < aKept.size()) gsSelectedFile.resize(aKept.size() + 12);
  for (size_t i = 0; i < gsSelectedFile.size(); ++i) gsSelectedFile[i] = i < aKept.size() ? aKept[i] : "";
}

void setPreviewEnabledStates() {
  tyPreviewDlg& d = grPreviewDlg;
  if (d.sPreviewFile.empty() || !d.bFileInfoRead) {
    d.bPlayEnabled = false, d.bStopEnabled = false, d.bDeviceEnabled = true, d.bLevelEnabled = true,
    d.bPositionEnabled = false;
  } else if (gbPreviewPlaying) {
    d.bPlayEnabled = false, d.bStopEnabled = true, d.bDeviceEnabled = false, d.bLevelEnabled = true,
    d.bPositionEnabled = true;
  } else {
    d.bPlayEnabled = true, d.bStopEnabled = false, d.bDeviceEnabled = true, d.bLevelEnabled = true,
    d.bPositionEnabled = true;
  }
  if (!panelUp()) return;
  // Play and Stop stay live as controls: their state is their picture.
  guiSetButtonImage(gWRQ.btnPlay, gaPreviewControlImage[d.bPlayEnabled ? PVW_PLAY : PVW_PLAY_DISABLED]);
  guiSetButtonImage(gWRQ.btnStop, gaPreviewControlImage[d.bStopEnabled ? PVW_STOP : PVW_STOP_DISABLED]);
  guiDisableGadget(gWRQ.cboDevice, !d.bDeviceEnabled);
  guiDisableGadget(gWRQ.trbLevel, !d.bLevelEnabled);
  guiDisableGadget(gWRQ.trbPosition, !d.bPositionEnabled);
}

void previewStarted() {
  gbPreviewPlaying = true;
  gbPreviewEnded = false;
  if (guiIsMainThread()) setPreviewEnabledStates();
  else gbStatesWanted = true, askLoop();
}

void previewEnded() {
  gbPreviewPlaying = false;
  updatePreviewProgressTrackbar(1);
  if (guiIsMainThread()) setPreviewEnabledStates();
  else gbStatesWanted = true, askLoop();
}

void updatePreviewProgressTrackbar(int bForce) {
  int nPos = -1;
  if (gbUseBASS && !gbPositionBarHeld && gbPreviewPlaying) {
    const uint32_t h = grPreview.nPreviewStream;
    const int64_t qLength = grPreview.qPreviewLength;
    if (h != 0 && qLength > 0) {
      // Both reads never wait for the engine (the control thread calls this).
      const QWORD qAt = gbUseBASSMixer ? BASS_Mixer_ChannelGetPosition(h, BASS_POS_BYTE)
                                       : BASS_ChannelGetPosition(h, BASS_POS_BYTE);
      nPos = static_cast<int>(std::lround(static_cast<double>(qAt) / static_cast<double>(qLength) * 1000.0));
    }
  } else if (gbUseSMS && !grPreview.sPreviewPChan.empty() && !gbPositionBarHeld && gbPreviewPlaying &&
             grPreview.nPreviewTrackLength > 0) {
    nPos = static_cast<int>(
        std::lround(getSMSTrackTimeInMS(grPreview.sPreviewPChan) * 1000.0 / grPreview.nPreviewTrackLength));
  }
  if (nPos < 0 && !bForce) return;
  nPos = std::clamp(nPos < 0 ? 0 : nPos, 0, 1000);
  if (nPos == gnPositionBarNow) return;
  if (guiIsMainThread()) {
    setPositionBar(nPos);
  } else {
    gnPositionBarWanted = nPos;
    askLoop();
  }
}

void setPreviewPosAtTrackbarPos() {
  const int nPos = panelUp() ? guiGetGadgetState(gWRQ.trbPosition) : gnPositionBarNow.load();
  positionPreview(nPos);
  gbPositionBarHeld = false;
}

void setPreviewPosAtParamPos(int nPos) {
  setPositionBar(nPos);
  positionPreview(nPos);
}

void endSyncPreview(HSYNC, DWORD, DWORD, void*) { gbPreviewEnded = true; }

int GetOpenWavFileName(const std::string& sFilter, const std::string& sInitialFolder, const std::string& sTitle,
                       bool bMultiSelect, const std::string& sPreviewDevice) {
  gnSelectedFileCount = 0;
  grPreview.nPreviewMixerStreamPtr = trimBlanks(sPreviewDevice).empty() ? 0 : getMixerStreamPtrForLogicalDev(sPreviewDevice);
  const int nCount = runRequester(sFilter, sInitialFolder, sTitle, bMultiSelect);
  // No preview outlives the requester.
  stopPreview();
  return nCount;
}

int audioFileRequester(const std::string& sTitle, int bMultiSelect, int) {
  // The show goes on while the user chooses (the editor's events hold the cue list).
  const CueListLetGo letGo(kLockSiteFileRequester);
  if (trimBlanks(gsLastAudioFile).empty() && !trimBlanks(gsDefaultMediaFolder).empty())
    gsLastAudioFolder = trimBlanks(gsDefaultMediaFolder);
  grPreviewDlg.bPreviewPanel = true;
  const bool bWasChanged = changedSinceLastSave();
  const int nCount = GetOpenWavFileName(gsAudioFilter, gsLastAudioFolder, sTitle, bMultiSelect != 0, grProd.sPreviewDevice);
  // A preview level or device chosen in the panel: the titles and Save show it.
  if (!bWasChanged && changedSinceLastSave()) {
    refreshUnsavedChanges();
    WET_setEditorButtons();
  }
  if (nCount > 0) {
    gsDefaultMediaFolder.clear();
    gsLastAudioFile = gsSelectedFolder + gsSelectedFile[static_cast<size_t>(nCount - 1)];
    gsLastAudioFolder = gsSelectedFolder;
  }
  return nCount;
}

int videoFileRequester(const std::string& sTitle, int bMultiSelect, int, int bVideoOnly) {
  const CueListLetGo letGo(kLockSiteFileRequester);
  // The video requester has no preview: its files are shown in the editor.
  grPreviewDlg.bPreviewPanel = false;
  const std::string& sFilter = bVideoOnly ? gsVideoFilter : gsVideoImageFilter;
  const bool bMultiple = !bVideoOnly && bMultiSelect != 0;
  const int nCount = runRequester(sFilter, gsLastVideoFolder, sTitle, bMultiple);
  stopPreview();
  if (nCount > 0) {
    gsLastVideoFile = gsSelectedFolder + gsSelectedFile[static_cast<size_t>(nCount - 1)];
    gsLastVideoFolder = gsSelectedFolder;
  }
  return nCount;
}
