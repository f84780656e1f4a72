// The main window's file commands (new, open, save, save as), the help
// menu's information and indicator commands, and the reasons why saving is
// enabled, which the save prompts share.
#include "mainwin/fmMain.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"

#include <ifaddrs.h>
#include <cstdio>
#include <cstdlib>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <vector>

#include "audio/BassChanInfo.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "platform/audio/JixAudio.h"
#include "common/Codecs.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ProdTimerHist.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/mmedia2.h"
#include "windows/Menus.h"

namespace {

constexpr int kLockSiteOpenDialog = 821;

// While message boxes go to a log instead of the screen (an unattended run),
// nobody is there to answer a file dialog either: it is logged as a box and
// taken as cancelled, so the run does not wait for ever.
std::string openFileDialog(const std::string& sTitle, const std::string& sInitial, const std::string& sFilter) {
  if (const char* sLog = std::getenv("JIX_MESSAGEBOX_LOG"); sLog && *sLog) {
    if (std::FILE* f = std::fopen(sLog, "a")) {
      std::fprintf(f, "%s\t%s\n", sTitle.c_str(), sInitial.c_str());
      std::fclose(f);
    }
    return "";
  }
  return guiOpenFileRequester(sTitle, sInitial, sFilter, 0, false);
}

// The save dialog of the production file writer: the name proposed in, the
// chosen name and its filter (0 current format, 1 previous) out.
// Unattended, the requester logs the question and takes the answer queued
// for it, or is cancelled.
bool saveFileDialog(tySaveDialog& rDialog) {
  int nFilter = 0;
  const std::string sPath = guiSaveFileRequester(rDialog.sTitle, rDialog.sFileName, rDialog.sFilter, 0, &nFilter);
  if (sPath.empty()) return false;
  rDialog.sFileName = sPath;
  rDialog.nFilterIndex = nFilter;
  return true;
}

}  // namespace

std::function<std::string(const std::string&, const std::string&, const std::string&)> gfnOpenFileDialog =
    openFileDialog;

// The writer asks for a name through its seam; the system's dialog answers
// it unless a caller put its own there.
void installSaveFileDialog() {
  if (!gfnSaveFileDialog) gfnSaveFileDialog = saveFileDialog;
}

namespace {

bool gbSettingFileSave = false;

// The ten reasons in the order they are told, each with its text's key.
struct tyReason {
  const char* sKey;
  bool (*fnHolds)();
};
const tyReason kReasons[] = {
    {"SaveMsg1", [] { return gbRecoveredUnsaved; }},
    {"SaveMsg2", [] { return gbFilesRelocated; }},
    {"SaveMsg3", [] { return gbNeedsCurrFormatSave; }},
    {"SaveMsg5A", [] { return gbGraphDataChanged; }},  // the graph's slices raise no reason (SliceArrays)
    {"SaveMsg9", [] { return gbImageDataChanged; }},
    {"SaveMsg6", [] { return gbCuesImported; }},
    {"SaveMsg7", [] { return gbCtrlSurfaceSettingsChanged; }},
    {"SaveMsg8", [] { return gbCtrlSurfaceEQChanged; }},
    {"SaveMsg10", [] { return gbNewDevMapFile; }},
    {"SaveMsg4", [] { return changedSinceLastSave(); }},
};

// The description of the last undo group, "" when there is none.
std::string lastUndoGroupDescr() {
  const int nPtr = grUndo.nUndoGroupPtr;
  if (nPtr < 0 || nPtr >= static_cast<int>(gaUndoGroup.size())) return "";
  return gaUndoGroup[static_cast<size_t>(nPtr)].sDescr;
}

void addParagraph(std::string& sText, const std::string& sParagraph) {
  if (!sText.empty()) sText += "\n\n";
  sText += sParagraph;
}

// Before the production is left: the pinned monitors and the production
// timer's history are kept.
void keepBeforeLeavingProd() {
  setMonitorPin();
  saveProdTimerHistIfReqd();
}

std::string openDialogStartFolder() {
  if (!gsCueFile.empty() && !gsCueFolder.empty()) return gsCueFolder;
  return grGeneralOptions.sInitDir;  // "" lets the system choose
}

// The control thread is suspended while the open dialog is up; only a thread
// that was running is resumed.
bool suspendControlThread() {
  const bool bRunning =
      isThreadAlive(JIX_THREAD_CONTROL) && getThreadState(JIX_THREAD_CONTROL) == JIX_THREAD_STATE_ACTIVE;
  if (bRunning) {
    // The editor's File menu comes here holding the cue list, for which the
    // control thread may be waiting before it can rest.
    const CueListLetGo letGo(kLockSiteOpenDialog);
    suspendAThreadAndWait(JIX_THREAD_CONTROL, 100, 4000);
  }
  return bRunning;
}

void saveProduction(bool bSaveAs) {
  installSaveFileDialog();
  gbSaveAsReqd = bSaveAs;
  if (!valProd()) {
    gbSaveAsReqd = false;
    return;
  }
  if (gbEditorOpen && !valCue(0)) {
    gbSaveAsReqd = false;
    return;
  }
  // A copy saved under another name is another production: it gets its own
  // id, and with it its own device-map file.
  writeXMLCueFile(false, 0, bSaveAs);
  // A save refused before it started leaves no save-as request behind.
  gbSaveAsReqd = false;
  if (gbEditorOpen) WET_setWindowTitle();
}

// The IPv4 addresses of this computer's interfaces, the loopback left out.
std::vector<std::string> localIPv4Addresses() {
  std::vector<std::string> aAddr;
  ifaddrs* pList = nullptr;
  if (getifaddrs(&pList) != 0) return aAddr;
  for (ifaddrs* p = pList; p; p = p->ifa_next) {
    if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET) continue;
    char sBuf[INET_ADDRSTRLEN] = {};
    const auto* pIn = reinterpret_cast<const sockaddr_in*>(p->ifa_addr);
    if (ntohl(pIn->sin_addr.s_addr) >> 24 == 127) continue;
    if (inet_ntop(AF_INET, &pIn->sin_addr, sBuf, sizeof sBuf)) aAddr.emplace_back(sBuf);
  }
  freeifaddrs(pList);
  return aAddr;
}

std::string infoLine(const std::string& sGroup, const std::string& sKey, const std::string& sValue) {
  return "\n" + Lang(sGroup, sKey) + ": \t" + sValue;
}

// The sound system an output device plays through on this computer.
std::string outputSystemOf(const tyDev& d) {
  if (d.nBassASIODevice >= 0) {
    BASS_ASIO_DEVICEINFO ai{};
    if (BASS_ASIO_GetDeviceInfo(static_cast<DWORD>(d.nBassASIODevice), &ai) && ai.driver)
      return std::string(ai.driver) == "jack" ? "JACK" : std::string("WAV file ") + ai.driver;
  } else if (d.nBassDevice > 0) {
    BASS_DEVICEINFO di{};
    if (BASS_GetDeviceInfo(static_cast<DWORD>(d.nBassDevice), &di) && di.driver)
      return std::string(di.name ? di.name : "") == "WAV file" ? std::string("WAV file ") + di.driver : di.driver;
  }
  return "";
}

// The audio driver as this computer has it: the driver's own name speaks of
// the sound systems of another platform, so the outputs' sound systems (ALSA,
// JACK or the WAV-file device) are named; the audio server keeps its name.
std::string audioDriverText() {
  if (gnCurrAudioDriver == JIX_DRV_SMS_ASIO) return decodeAudioDriverL(gnCurrAudioDriver);
  std::vector<std::string> aSystems;
  const int map = grProd.nDevMapPtr;
  if (map >= 0 && map <= gnLastDevMap)
    for (int d = gaDevMap[map].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size()); d = gaDev[d].nNextDevIndex) {
      const tyDev& dev = gaDev[d];
      if (!dev.bExists || dev.nDevGrp != 1 || dev.sLogicalDev.empty()) continue;
      const std::string s = outputSystemOf(dev);
      if (!s.empty() && std::find(aSystems.begin(), aSystems.end(), s) == aSystems.end()) aSystems.push_back(s);
    }
  std::string sText;
  for (const std::string& s : aSystems) sText += (sText.empty() ? "" : ", ") + s;
  return sText.empty() ? "-" : sText;
}

}  // namespace

void setFileSave(bool bMenuOnly) {
  // A thread of the program carries its number; one that never took one is
  // known by the window layer, which runs on the main thread.
  const bool bOffMain = gnThreadNo != 0 ? gnThreadNo != JIX_THREAD_MAIN : guiStarted() && !guiIsMainThread();
  if (!bMenuOnly && bOffMain) {
    setMainThreadRequest(JIX_MTR_SET_FILE_SAVE);
    return;
  }
  if (gbSettingFileSave || !guiStarted()) return;  // without the window layer there is nothing to refresh
  gbSettingFileSave = true;
  WMN_buildPopupMenu_SaveFile();
  // After a save nothing is left unsaved: both titles lose their mark, the
  // editor open or not.
  if (!bMenuOnly) refreshUnsavedChanges();
  // The titles also mark cue settings copied but not yet written, which leave
  // the unsaved-changes state as it was: both are built again for them.
  if (!bMenuOnly && guiIsWindow(WMN)) WMN_setWindowTitle();
  if (!bMenuOnly && editorWindowExists()) WET_setWindowTitle();
  if (!bMenuOnly && gbEditorOpen) {
    WET_setEditorButtons();
    WET_setProdFolderMenuItems();
  }
  gbSettingFileSave = false;
}

int countReasonsForSave() {
  int nCount = 0;
  for (const tyReason& r : kReasons)
    if (r.fnHolds()) ++nCount;
  return nCount;
}

std::string listReasonsForSave(bool bNoHeader) {
  std::string sText;
  if (!bNoHeader) sText = Lang("Main", "SaveMsgHdr");
  for (const tyReason& r : kReasons) {
    if (!r.fnHolds()) continue;
    addParagraph(sText, Lang("Main", r.sKey));
    if (std::string(r.sKey) == "SaveMsg4") {
      const std::string sDescr = lastUndoGroupDescr();
      if (!sDescr.empty()) addParagraph(sText, Lang("Main", "SaveMsg4A") + " " + sDescr);
    }
  }
  return sText;
}

void displayReasonsForSave() {
  jixMessageRequester(Lang("Main", "SaveCueFile"), listReasonsForSave(false), MB_OK | MB_ICONINFORMATION);
}

// The show's memo stays on show until the production is really left: a
// cancelled save question or open dialog leaves the show as it was, its
// running memo included.
void WMN_processFileNew() {
  // While editing is locked the menu item and the button are off, but the
  // key still reaches here.
  if (gbEditorAndOptionsLocked) return;
  if (checkDataChanged(1)) return;
  WEN_closeMemoWindowsIfOpen();
  keepBeforeLeavingProd();
  samAddRequest("WMN_processFileNew", JIX_SAM_NEW_CUE_FILE);
}

void WMN_FileOpen_Click() {
  // No cue may advance while the user chooses.
  const bool bSuspended = suspendControlThread();
  const auto resumeControlThread = [bSuspended] {
    if (bSuspended) resumeAThread(JIX_THREAD_CONTROL);
  };
  if (checkDataChanged(1)) {
    resumeControlThread();
    return;
  }
  // A save answered Yes goes through the editor, whose close lets the
  // control thread go again.
  if (bSuspended) suspendControlThread();
  keepBeforeLeavingProd();
  const std::string sFilter = Lang("Requesters", "AllCueFiles") + " (*.jix11,*.jixq,*.jix)|*.jix11;*.jixq;*.jix";
  const std::string sFile =
      gfnOpenFileDialog ? gfnOpenFileDialog(Lang("Common", "OpenJIXCueFile"), openDialogStartFolder(), sFilter) : "";
  if (sFile.empty()) {
    resumeControlThread();
    return;
  }
  WEN_closeMemoWindowsIfOpen();
  gsCueFile = sFile;
  gsCueFolder = cfv::folderOf(sFile);
  // The load resumes the control thread when it is done.
  samAddRequest("WMN_FileOpen_Click", JIX_SAM_LOAD_JIX_CUE_FILE, 1);
}

void WMN_mnuSave_Click() {
  // Off while editing is locked; its key still reaches here, as New's does.
  if (!gbEditorAndOptionsLocked) saveProduction(false);
}

void WMN_mnuSaveAs_Click() {
  // Off with Save while editing is locked; its key still reaches here.
  if (!gbEditorAndOptionsLocked) saveProduction(true);
}

void WMN_mnuCurrInfo_Click() {
  std::string sText;
  sText += infoLine("Info", "CueFile", gsCueFile);
  sText += infoLine("Info", "ProdTitle", grProd.sTitle);
  sText += infoLine("Info", "DevMap", grProd.sDevMapName);
  sText += infoLine("Info", "AudioDriver", audioDriverText());
  // The production's setting, whichever it names, plays through FFmpeg here.
  sText += infoLine("Info", "VideoLibrary", decodeVideoLibraryL(grVideoDriver.nVideoPlaybackLibrary) + " (FFmpeg)");
  sText += infoLine("Info", "OperMode", Lang("OperMode", gnOperMode == 1 ? "Performance" : "Design"));
  if (gbNetworkStarted)
    for (const std::string& sAddr : localIPv4Addresses()) sText += infoLine("Network", "IPAddr", sAddr);
  unstickSplashWindow();
  jixMessageRequester(Lang("Info", "Hdg"), sText, MB_OK);
}

void WMN_mnuHelpClearDTMAInds_Click() {
  gnDTMAVideoCodecs = 0;
  for (int c = 1; c <= gnLastCue; ++c) {
    if (!aCue[c].bSubTypeA) continue;
    for (int s = aCue[c].nFirstSubIndex; s >= 1 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
      if (!aSub[s].bSubTypeA) continue;
      for (int a = aSub[s].nFirstAudIndex; a >= 1 && a <= gnLastAud; a = aAud[a].nNextAudIndex)
        clearCodecWarningShown(a);
    }
  }
  jixMessageRequester(Lang("Menu", "mnuHelpClearDTMAInds"), Lang("WMN", "IndClear"), MB_OK);
}
