// The options window's checks and its application: OK, Apply, Cancel, Help,
// the initial folder, the field checks, the General and audio driver page
// checks, and the copying of the working copies over the live records with
// the re-initialisation of what depends on them, the save of the
// preferences and the notice of what needs a restart.
#include "dialogs/fmOptions.h"

#include <string>

#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/ControlDevices.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/Shortcuts.h"
#include "playback/Housekeeping.h"
#include "playback/RunEnables.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/MenuBuilders.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

constexpr int kXVideo = 2, kDirectShow = 3, kGrabber = 4;

// The working keys over the live ones. Which key a window was last given
// stays the live table's: the working copy's is as old as the window's
// opening, and an earlier Apply has added other keys since, which must be
// taken off before the new ones are added.
void takeWorkingShortcuts(std::vector<tyShortcut>& aLive, const std::vector<tyShortcut>& aWorking) {
  for (size_t i = 0; i < aLive.size() && i < aWorking.size(); i++) {
    const int nAdded = aLive[i].nAddedShortcut;
    aLive[i] = aWorking[i];
    aLive[i].nAddedShortcut = nAdded;
  }
}

void validationError(const std::string& sText) {
  jixMessageRequester(Lang("Common", "ValErr"), sText, MB_OK | MB_ICONERROR);
}

int fieldNumber(int nGadget) { return std::atoi(trimBlanks(guiGetGadgetText(nGadget)).c_str()); }

// A number field of the driver and remote-app pages: a changed value is
// stored and marked.
void takeNumber(int nGadget, int& rField) {
  const int n = fieldNumber(nGadget);
  if (n == rField) return;
  rField = n;
  WOP_setChanged();
}

int checkPreOpenCount(int nGadget, int nLabel, int nMin, int nMax, int& rField) {
  const std::string sText = trimBlanks(guiGetGadgetText(nGadget));
  const int nValue = isValidInteger(sText) ? std::atoi(sText.c_str()) : -99999;
  if (nValue < nMin || nValue > nMax) {
    validationError(LangWithParams("Errors", "MustBeBetween", guiGetGadgetText(nLabel), std::to_string(nMin),
                                   std::to_string(nMax)));
    return 0;
  }
  rField = nValue;
  return 1;
}

bool videoDriverChanged(const tyVideoDriver& a, const tyVideoDriver& b) {
  if (a.nVideoPlaybackLibrary != b.nVideoPlaybackLibrary) return true;
  switch (a.nVideoPlaybackLibrary) {
    case kDirectShow: return a.nDShowVideoRenderer != b.nDShowVideoRenderer;
    case kXVideo: return a.nXVRenderer != b.nXVRenderer;
    case kGrabber:
      return a.nTVGVideoRenderer != b.nTVGVideoRenderer || a.bTVGUse2DDrawingForImages != b.bTVGUse2DDrawingForImages;
    default: return false;
  }
}

// The split the window's copy holds for the screen of this entry (the same
// display at the same size); the entry's own when the copy has none.
int splitChosenFor(const tySplitScreenInfo& e, const tyVideoDriver& rChosen) {
  for (int i = 0; i <= rChosen.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; i++) {
    const tySplitScreenInfo& c = rChosen.aSplitScreenInfo[static_cast<size_t>(i)];
    if (c.nDisplayNo == e.nDisplayNo && c.sRealScreenSize == e.sRealScreenSize) return c.nSplitScreenCount;
  }
  return e.nSplitScreenCount;
}

// The chosen video settings put in force; true when a split changed.
bool applyVideoDriver(const tyVideoDriver& rChosen) {
  const tyVideoDriver v = WOP_withScreensInForce(rChosen);
  bool bSplitChanged = false;
  for (int i = 0; i <= v.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; i++)
    if (v.aSplitScreenInfo[static_cast<size_t>(i)].nSplitScreenCount !=
        grVideoDriver.aSplitScreenInfo[static_cast<size_t>(i)].nSplitScreenCount)
      bSplitChanged = true;
  grVideoDriver = v;
  return bSplitChanged;
}

bool sameSession(const tySession& a, const tySession& b) {
  return a.nDMXInEnabled == b.nDMXInEnabled && a.nMidiInEnabled == b.nMidiInEnabled &&
         a.nRS232InEnabled == b.nRS232InEnabled && a.nNetworkInEnabled == b.nNetworkInEnabled &&
         a.nDMXOutEnabled == b.nDMXOutEnabled && a.nMidiOutEnabled == b.nMidiOutEnabled &&
         a.nRS232OutEnabled == b.nRS232OutEnabled && a.nNetworkOutEnabled == b.nNetworkOutEnabled;
}

void appendNotice(std::string& sNotice, const char* sKey) {
  if (!sNotice.empty()) sNotice += "\n\n";
  sNotice += Lang("WOP", sKey);
}

}  // namespace

// A screen connected or removed while the window is open changes the table
// of screens in force (its entries, their order and which are attached): the
// window's settings on that table, each entry with the split chosen for its
// screen.
tyVideoDriver WOP_withScreensInForce(const tyVideoDriver& rChosen) {
  tyVideoDriver v = rChosen;
  v.aSplitScreenInfo = grVideoDriver.aSplitScreenInfo;
  v.nMaxSplitScreenInfo = grVideoDriver.nMaxSplitScreenInfo;
  v.nSplitScreenMonitors = grVideoDriver.nSplitScreenMonitors;
  for (int i = 0; i <= v.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; i++) {
    tySplitScreenInfo& e = v.aSplitScreenInfo[static_cast<size_t>(i)];
    e.nSplitScreenCount = splitChosenFor(e, rChosen);
  }
  return v;
}

void WOP_setApplyButton() { setEnabled(gWOP.cmdApply, grWOP.bChanges ? 1 : 0); }

void WOP_setChanged() {
  grWOP.bChanges = true;
  setEnabled(gWOP.cmdApply, 1);
}

// OK and Apply check the field still being typed in first, as Cancel and
// closing do: a click that reaches the button without the field losing its
// focus would otherwise apply what the field took in while being typed (a
// refused port as port 0) before the field's check refused it.
void WOP_cmdOK_Click() {
  if (!WOP_pendingFieldsPass()) return;
  if (!WOP_validateGeneralTab() || !WOP_validateAudioDriverTab()) return;
  if (grWOP.bChanges) {
    grWOP.bChangesApplied = false;
    WOP_applyChanges();
    if (grWOP.bChangesApplied) WOP_Form_Unload();
  } else {
    WOP_Form_Unload();
  }
}

void WOP_cmdApply_Click() {
  if (!WOP_pendingFieldsPass()) return;
  if (WOP_validateAudioDriverTab()) WOP_applyChanges();
}

void WOP_cmdCancel_Click() {
  // The field still being typed in is checked first, as closing checks it
  // (a refused value keeps the window open): what its check takes in is
  // given up with the rest, and asks no question about saving.
  if (!WOP_pendingFieldsPass()) return;
  grWOP.bChanges = false;
  WOP_Form_Unload();
}

void WOP_cmdHelp_Click() { displayHelpTopic("jix_options.htm"); }

void WOP_cmdBrowse_Click() {
  // With no initial folder yet the requester opens at the root of the file
  // system, this system's counterpart of the first drive.
  const std::string sStart = mrGeneralOptions.sInitDir.empty() ? "/" : mrGeneralOptions.sInitDir;
  const std::string sFolder = guiPathRequester(Lang("WOP", "cmdBrowseDialog"), sStart);
  if (sFolder.empty()) return;
  mrGeneralOptions.sInitDir = sFolder;
  mrGeneralOptions.sMissingInitDir.clear();  // chosen by the user: it replaces a folder gone missing
  guiSetGadgetText(gWOP.txtInitDir, sFolder);
  if (sFolder != grGeneralOptions.sInitDir) WOP_setChanged();
}

// ---- Field checks and their marks.

void WOP_markForValidation(int nGadgetNo) {
  if (grWOP.bLoadingForm || nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return;
  gaGadgetProps[nGadgetNo - 4096].bValidationReqd = 1;
  gnValidateGadgetNo = nGadgetNo;
}

bool WOP_awaitingValidation(int nGadgetNo) {
  return nGadgetNo >= 4096 && nGadgetNo <= gnLastGadgetNo && gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

int WOP_valGadget(int nGadgetNo) {
  const tyWOPGadgets& g = gWOP;
  const std::string sProcName = buildGadgetProcName("WOP_valGadget", nGadgetNo);
  int (*fnCheck)() = nullptr;
  if (nGadgetNo == g.txtInitDir) fnCheck = WOP_txtInitDir_Validate;
  else if (nGadgetNo == g.txtLinkSyncPoint) fnCheck = WOP_txtLinkSyncPoint_Validate;
  else if (nGadgetNo == g.txtMaxPreOpenAudioFiles) fnCheck = WOP_txtMaxPreOpenAudioFiles_Validate;
  else if (nGadgetNo == g.txtMaxPreOpenImageFiles) fnCheck = WOP_txtMaxPreOpenImageFiles_Validate;
  else if (nGadgetNo == g.txtMaxPreOpenVideoFiles) fnCheck = WOP_txtMaxPreOpenVideoFiles_Validate;
  else if (nGadgetNo == g.txtMinPChansNonHK) fnCheck = [] {
    WOP_txtMinPChansNonHK_Change();
    return 1;
  };
  else if (nGadgetNo == g.txtPlaybackBufLength) fnCheck = WOP_txtPlaybackBufLength_Validate;
  else if (nGadgetNo == g.txtRAILocalPort) fnCheck = WOP_txtRAILocalPort_Validate;
  else if (nGadgetNo == g.txtUpdatePeriodLength) fnCheck = WOP_txtUpdatePeriodLength_Validate;
  if (!fnCheck || !WOP_awaitingValidation(nGadgetNo)) return 1;
  if (fnCheck()) {
    gaGadgetProps[nGadgetNo - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == nGadgetNo) gnValidateGadgetNo = 0;
    if (gnWOPFieldInError == nGadgetNo) gnWOPFieldInError = 0;
    logKeyEvent(sProcName, getGadgetName(nGadgetNo) + " = " + guiGetGadgetText(nGadgetNo));
    return 1;
  }
  if (gnWOPFieldInError == 0) gnWOPFieldInError = nGadgetNo;
  return 0;
}

int WOP_validateGeneralTab() {
  if (grWOP.bLoadingForm) return 1;
  const tyWOPGadgets& g = gWOP;
  const struct {
    int n;
    int (*fn)();
  } aFields[] = {{g.txtInitDir, WOP_txtInitDir_Validate},
                 {g.txtMaxPreOpenAudioFiles, WOP_txtMaxPreOpenAudioFiles_Validate},
                 {g.txtMaxPreOpenVideoFiles, WOP_txtMaxPreOpenVideoFiles_Validate},
                 {g.txtMaxPreOpenImageFiles, WOP_txtMaxPreOpenImageFiles_Validate}};
  for (const auto& f : aFields)
    if (WOP_awaitingValidation(f.n) && !f.fn()) return 0;
  return 1;
}

int WOP_txtInitDir_Validate() {
  const std::string sText = trimBlanks(guiGetGadgetText(gWOP.txtInitDir));
  if (!sText.empty() && !FolderExists(sText)) {
    validationError(LangWithParams("Errors", "FolderNotFound", sText));
    return 0;
  }
  mrGeneralOptions.sInitDir = sText;
  if (sText != grGeneralOptions.sInitDir) {
    mrGeneralOptions.sMissingInitDir.clear();
    WOP_setChanged();
  }
  return 1;
}

int WOP_txtMaxPreOpenAudioFiles_Validate() {
  return checkPreOpenCount(gWOP.txtMaxPreOpenAudioFiles, gWOP.lblMaxPreOpenAudioFiles, 5, 80,
                           mrGeneralOptions.nMaxPreOpenFiles);
}

int WOP_txtMaxPreOpenVideoFiles_Validate() {
  return checkPreOpenCount(gWOP.txtMaxPreOpenVideoFiles, gWOP.lblMaxPreOpenVideoFiles, 1, 30,
                           mrGeneralOptions.nMaxPreOpenVideos);
}

int WOP_txtMaxPreOpenImageFiles_Validate() {
  return checkPreOpenCount(gWOP.txtMaxPreOpenImageFiles, gWOP.lblMaxPreOpenImageFiles, 2, 20,
                           mrGeneralOptions.nMaxPreOpenImages);
}

void WOP_txtPlaybackBufLength_Change() { takeNumber(gWOP.txtPlaybackBufLength, mrDriverSettings.nPlaybackBufLength); }
void WOP_txtUpdatePeriodLength_Change() { takeNumber(gWOP.txtUpdatePeriodLength, mrDriverSettings.nUpdatePeriodLength); }
void WOP_txtLinkSyncPoint_Change() { takeNumber(gWOP.txtLinkSyncPoint, mrDriverSettings.nLinkSyncPoint); }
void WOP_txtRAILocalPort_Change() { takeNumber(gWOP.txtRAILocalPort, mrRAIOptions.nLocalPort); }
void WOP_txtMinPChansNonHK_Change() { takeNumber(gWOP.txtMinPChansNonHK, mrDriverSettings.nMinPChansNonHK); }

int WOP_txtPlaybackBufLength_Validate() {
  WOP_txtPlaybackBufLength_Change();
  return 1;
}

int WOP_txtUpdatePeriodLength_Validate() {
  WOP_txtUpdatePeriodLength_Change();
  return 1;
}

int WOP_txtLinkSyncPoint_Validate() {
  WOP_txtLinkSyncPoint_Change();
  setLinkSyncPoint(mrDriverSettings.nLinkSyncPoint);
  return 1;
}

// The remote-app port is refused when it is no port: taken as port 0, an
// empty or mistyped field would have the interface bind a port the system
// picks, where the app on the other side can never find it. The interface
// also opens its push channel on the next port up, so the last port is
// refused too.
int WOP_txtRAILocalPort_Validate() {
  const std::string sText = trimBlanks(guiGetGadgetText(gWOP.txtRAILocalPort));
  const long long nValue = !sText.empty() && isValidInteger(sText) ? std::strtoll(sText.c_str(), nullptr, 10) : 0;
  if (nValue < kRAIMinPort || nValue > kRAIMaxPort) {
    validationError(LangWithParams("Errors", "MustBeBetween", trimBlanks(guiGetGadgetText(gWOP.lblRAILocalPort)),
                                   std::to_string(kRAIMinPort), std::to_string(kRAIMaxPort)));
    return 0;
  }
  WOP_txtRAILocalPort_Change();
  return 1;
}

int WOP_validateAudioDriverTab() {
  tyDriverSettings d = mrDriverSettings;
  if (d.sUpdatePeriodOption == "Default") d.nUpdatePeriodLength = d.bUseBASSMixer ? 80 : 100;
  if (d.nUpdatePeriodLength < 5 || d.nUpdatePeriodLength > 100) {
    validationError(LangWithParams("Errors", "UpdatePeriod", std::to_string(d.nUpdatePeriodLength)));
    return 0;
  }
  if (d.sPlaybackBufOption == "Default") d.nPlaybackBufLength = d.bUseBASSMixer ? 300 : 5000;
  if (d.nPlaybackBufLength < d.nUpdatePeriodLength + 1 || d.nPlaybackBufLength > 5000) {
    validationError(LangWithParams("Errors", "PlaybackBuffer", std::to_string(d.nPlaybackBufLength),
                                   std::to_string(d.nUpdatePeriodLength + 1)));
    return 0;
  }
  return 1;
}

// ---- Applying.

void WOP_applyChanges() {
  const bool bLanguageChanged = grGeneralOptions.sLanguage != mrGeneralOptions.sLanguage;
  const bool bFontChanged = grGeneralOptions.sDfltFontName != mrGeneralOptions.sDfltFontName ||
                            grGeneralOptions.nDfltFontSize != mrGeneralOptions.nDfltFontSize;
  const bool bSwapChanged = grGeneralOptions.bSwapMonitors1and2 != mrGeneralOptions.bSwapMonitors1and2;
  // The surface's fader assignment is no option of this window: one
  // switched on the surface while the window was open stays in force.
  mrGeneralOptions.nFaderAssignments = grGeneralOptions.nFaderAssignments;
  grGeneralOptions = mrGeneralOptions;
  gsDefaultMediaFolder = grGeneralOptions.sInitDir;

  const bool bVideoChanged = videoDriverChanged(grVideoDriver, mrVideoDriver);
  const bool bSplitChanged = applyVideoDriver(mrVideoDriver);
  // The chosen renderer is what the next video kit set-up or control takes.
  setVideoRendererFlag(grVideoDriver.nVideoPlaybackLibrary);
  populateScreenArray();

  const tyRAIOptions& a = grRAIOptions;
  const tyRAIOptions& b = mrRAIOptions;
  const bool bRAIChanged = a.bRAIEnabled != b.bRAIEnabled || a.nNetworkProtocol != b.nNetworkProtocol ||
                           a.sLocalIPAddr != b.sLocalIPAddr || a.nLocalPort != b.nLocalPort;
  grRAIOptions = mrRAIOptions;
  // Switched off, the interface holds no port, as at a start with it off: it
  // would listen for apps it refuses, and a port another program holds would
  // ask about it just when the user turned the interface off.
  if (bRAIChanged) {
    RAI_Terminate();
    if (grRAIOptions.bRAIEnabled) RAI_Init();
  }
  grEditingOptions = mrEditingOptions;

  const bool bSessionChanged = !sameSession(grSession, grSessionOptions);
  const bool bSerialChanged = grSession.nRS232InEnabled != grSessionOptions.nRS232InEnabled ||
                              grSession.nRS232OutEnabled != grSessionOptions.nRS232OutEnabled;
  applySessionOptions();
  // Serial paths switched on take effect at once: the ports they use open
  // and the receive thread runs, as when the production's devices were opened.
  if (bSerialChanged && gbRS232Started) startRS232();
  gbEditorAndOptionsLocked = grWOP.bEditorAndOptionsLocked;

  const int nOldMode = gnOperMode == 1 ? 1 : 0;
  const int nOldMonitorSize = gaOperModeOptions[nOldMode].nMonitorSize;
  const bool bOldTimeout = gaOperModeOptions[nOldMode].bAllowDisplayTimeout;
  grWTC.bHidden = true;
  grWTI.bHidden = true;
  gnOperMode = grWOP.nOperMode;
  for (int m = 0; m < 2; m++) {
    gaOperModeOptions[m] = maOperModeOptions[m];
    gaGrdCuesLayout[m] = maGrdCuesLayout[m];
    WMN_getGridLayoutString(m);
    maOperModeOptions[m].sMainGridColLayout = gaOperModeOptions[m].sMainGridColLayout;
  }
  // Design mode plays every device; a show leaves out those stored at silence.
  if (gnOperMode != nOldMode) refreshIgnoredDevsOfIdleItems();
  gbDispPanelsNeedReload = true;
  const tyOperModeOptions& o = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  const bool bMonitorSizeChanged = o.nMonitorSize != nOldMonitorSize;
  const bool bTimeoutChanged = o.bAllowDisplayTimeout != bOldTimeout;
  if (o.nMTCDispLocn == 1) {
    if (!guiIsWindow(WTC)) WTC_Form_Load(0);
  } else if (guiIsWindow(WTC)) {
    setWindowVisible(WTC, 0);
  }
  if (o.nTimerDispLocn != 1 && guiIsWindow(WTI)) setWindowVisible(WTI, 0);

  const tyDriverSettings& d0 = grDriverSettings;
  const tyDriverSettings& d1 = mrDriverSettings;
  const bool bServerChanged = d0.bSMSOnThisMachine != d1.bSMSOnThisMachine || d0.sSMSHost != d1.sSMSHost ||
                              d0.bSMSForceSingleThreading != d1.bSMSForceSingleThreading;
  const bool bMixerChanged = d0.bUseBASSMixer != d1.bUseBASSMixer;
  grDriverSettings = mrDriverSettings;
  // A new mixer choice waits for the next start, as the notice says: the
  // outputs' mixers are made when the devices are opened, so turning the
  // flag over now would open the next cues into mixers that do not exist
  // (silent), or stop cues already in mixers as if they were not.
  const bool bMixersInUse = gbUseBASSMixer;
  setAudioDriverGlobalFlags();
  gbUseBASSMixer = bMixersInUse;
  mmSetPlaybackBufLength();
  mmSetUpdatePeriodLength();

  takeWorkingShortcuts(gaShortcutsMain, maShortcutsMain);
  takeWorkingShortcuts(gaShortcutsEditor, maShortcutsEditor);
  populateFavFileShortcuts();
  setMainWindowKeysOnEveryHolder();
  WET_setKeyboardShortcuts(11);
  // The menus show the keys beside their items: the main window's open
  // pop-up and menu bar, the tool bar's Save Settings pop-up (its all-cues
  // item), and the editor's menus.
  setMenuRFL();
  buildSaveSettingsMenu();
  savePreferencesForFavFiles();

  WMN_setStatusField(cueControlStatusText(), 2, 0, 0);
  if (bSessionChanged) WMN_setMidiEtcDisabledLabel();
  setGoButtonTip();
  setGoButton();
  setEditButtons();
  // Save's state rests on "'Save' button always enabled" and on the lock:
  // the main window's Save menu and the editor's Save button follow now.
  setFileSave(false);
  grWOP.bChanges = false;
  WOP_setApplyButton();
  grWOP.bChangesApplied = true;
  // The options are in force either way; the user learns that they will not
  // come back with the next start.
  if (!savePreferences())
    jixMessageRequester(Lang("WOP", "Window"), LangWithParams("Errors", "PrefsNotSaved", prefsFilePath()),
                        MB_OK | MB_ICONWARNING);

  if (bMonitorSizeChanged) applyMonitorSizeChange();
  if (bTimeoutChanged) applyThreadExecutionState();
  if (bSplitChanged) {
    setVidPicTargets();
    guiSetActiveWindow(WOP);
  }

  std::string sNotice;
  if (bServerChanged) appendNotice(sNotice, "chgSMSControl");
  else if (bMixerChanged) appendNotice(sNotice, "chgBASSMixer");
  else if (bVideoChanged) appendNotice(sNotice, "chgVideoDriver");
  if (bLanguageChanged) appendNotice(sNotice, "chgLangCode");
  if (bFontChanged) appendNotice(sNotice, "chgDfltFont");
  if (bSwapChanged) appendNotice(sNotice, "chgSwapMonitors");
  if (!sNotice.empty()) jixMessageRequester(Lang("WOP", "Window"), sNotice, MB_OK);
}
