// The audio driver pages (DirectSound, ASIO, the audio server), the video
// driver page with its split screens and output screens, and the remote-app
// interface page of the options window: loading from the working copies,
// the controls that follow an option, and the test and information buttons.
#include "dialogs/fmOptions.h"

#include <algorithm>
#include <string>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "audio/VUDisplay.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "ui/GridInfo.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/OptionsBuilderPages.h"

namespace {

constexpr int kRed = 0x0000FF, kBlack = 0x000000;

void setCheck(int nGadget, bool b) { guiSetGadgetState(nGadget, b ? 1 : 0); }

std::string lengthText(int n) { return n == 0 ? "" : std::to_string(n); }

void fcLength(int nField, const std::string& sOption) {
  setEnabled(nField, sOption == "User" ? 1 : 0);
  setTextBoxBackColor(nField);
}

}  // namespace

void WOP_showAudioDriver(int nNodeKey) {
  const tyWOPGadgets& g = gWOP;
  const tyDriverSettings& d = mrDriverSettings;
  if (nNodeKey == 8 || nNodeKey == 9) {
    setCheck(g.chkSoftwareMixer, d.bSWMixer);
    setCheck(g.chkNoFloatingPoint, d.bNoFloat);
    setCheck(g.chkForceSpeakers, d.bForce8Speakers);
    setCheck(g.chkSwap34with56, d.bSwap34with56);
    guiSetGadgetState(g.optBASSMixer[d.bUseBASSMixer ? 1 : 0], 1);
    guiSetGadgetState(g.optPlaybackbuf[d.sPlaybackBufOption == "User" ? 1 : 0], 1);
    guiSetGadgetText(g.txtPlaybackBufLength, lengthText(d.nPlaybackBufLength));
    guiSetGadgetState(g.optUpdatePeriod[d.sUpdatePeriodOption == "User" ? 1 : 0], 1);
    guiSetGadgetText(g.txtUpdatePeriodLength, lengthText(d.nUpdatePeriodLength));
    const int nRate = indexForComboBoxText(g.cboSampleRate, std::to_string(d.nSampleRate), -2);
    if (nRate >= 0) WOP_showItem(g.cboSampleRate, nRate);
    guiSetGadgetText(g.txtLinkSyncPoint, lengthText(d.nLinkSyncPoint));
    WOP_fcPlaybackBufOption();
    WOP_fcUpdatePeriodOption();
    WOP_setDefaultsInCaptions();
    setVisible(g.cntBASSDS, 1);
  } else if (nNodeKey == 11) {
    WOP_showItem(g.cboFileBufLen, indexForComboBoxData(g.cboFileBufLen, d.nFileBufLen, 0));
    // There is no driver control panel to open on this system.
    setEnabled(g.btnAsioControlPanel, 0);
    setVisible(g.cntBASSASIO, 1);
  } else if (nNodeKey == 12) {
    WOP_fcSMSOnThisMachine();
    setCheck(g.chkSMSForceSingleThreading, d.bSMSForceSingleThreading);
    guiSetGadgetText(g.txtMinPChansNonHK, std::to_string(d.nMinPChansNonHK));
    WOP_fcSMSOnThisMachine();
    setVisible(g.cntSMS, 1);
  }
}

void WOP_fcPlaybackBufOption() { fcLength(gWOP.txtPlaybackBufLength, mrDriverSettings.sPlaybackBufOption); }

void WOP_fcUpdatePeriodOption() { fcLength(gWOP.txtUpdatePeriodLength, mrDriverSettings.sUpdatePeriodOption); }

void WOP_fcSMSOnThisMachine() {
  const tyDriverSettings& d = mrDriverSettings;
  guiSetGadgetState(gWOP.ipSMSHost, static_cast<int>(makeIPAddressFromString(smsHostFor(d))));
  setEnabled(gWOP.ipSMSHost, d.bSMSOnThisMachine ? 0 : 1);
  guiSetGadgetText(gWOP.txtSMSPort, "20000");
  setEnabled(gWOP.txtSMSPort, 0);
}

void WOP_optPlaybackbuf_Click() {
  const std::string s = guiGetGadgetState(gWOP.optPlaybackbuf[0]) == 1 ? "Default" : "User";
  if (s == mrDriverSettings.sPlaybackBufOption) return;
  mrDriverSettings.sPlaybackBufOption = s;
  WOP_fcPlaybackBufOption();
  WOP_setChanged();
}

void WOP_optBASSMixer_Click() {
  const bool bMixer = guiGetGadgetState(gWOP.optBASSMixer[1]) == 1;
  if (bMixer == mrDriverSettings.bUseBASSMixer) return;
  mrDriverSettings.bUseBASSMixer = bMixer;
  WOP_setDefaultsInCaptions();
  WOP_setChanged();
}

void WOP_btnTestSMS_Click() {
  const tyWOPGadgets& g = gWOP;
  ++gnSMSBusyCount;
  guiSetGadgetText(g.lblTestSMSResult, "");
  setEnabled(g.btnTestSMS, 0);
  setMouseCursorBusy();
  allowWindowToUpdate(250);
  // The address the page shows and a connection with these settings uses,
  // not a host text the server-on-this-computer choice overrides.
  const bool bOK = openSMSCheckConnection(smsHostFor(mrDriverSettings), gnSMSDefaultPort, 0);
  setMouseCursorNormal();
  setEnabled(g.btnTestSMS, 1);
  guiSetGadgetText(g.lblTestSMSResult, Lang("WOP", bOK ? "TestSMSOK" : "TestSMSFailed"));
  guiSetGadgetColor(g.lblTestSMSResult, GUI_COLOR_FRONT, bOK ? kBlack : kRed);
  grWOP.bSMSTestResultShown = true;
  --gnSMSBusyCount;
}

// No ASIO drivers, so no control panel: the button stays disabled.
void WOP_btnAsioControlPanel_Click() {}

void WOP_btnRAIIPInfo_Click() { showMoreInfoForCompIPAddresses(); }

void WOP_cmdTestRAI_Click() {
  if (grRAI.nServer == 0 || grRAI.nNetworkControlPtr.load() < 0) return;
  WMT_Form_Show(JIX_MONITOR_NETWORK, 1, WOP);
}

// ---- Video driver page.

void WOP_showVideoDriver() {
  const tyWOPGadgets& g = gWOP;
  WOP_showItem(g.cboVideoLibrary, indexForComboBoxData(g.cboVideoLibrary, mrVideoDriver.nVideoPlaybackLibrary, 0));
  setCheck(g.chkTVGUse2DDrawingForImages, mrVideoDriver.bTVGUse2DDrawingForImages);
  WOP_fcVideoLibrary();
  WOP_populateSplitScreenInfo();
  WOP_populateGrdOutputScreens();
  setVisible(g.cntVideoDriver, 1);
}

void WOP_fcVideoLibrary() {
  const tyWOPGadgets& g = gWOP;
  const int nLibrary = mrVideoDriver.nVideoPlaybackLibrary;
  const bool bKnown = nLibrary >= 2 && nLibrary <= 4;
  if (bKnown) WOP_populateCboVideoRenderer();
  setVisible(g.lblVideoRenderer, bKnown ? 1 : 0);
  setVisible(g.cboVideoRenderer, bKnown ? 1 : 0);
  if (bKnown) setVisible(g.chkTVGUse2DDrawingForImages, nLibrary == 4 ? 1 : 0);
}

void WOP_populateCboVideoRenderer() {
  const int n = gWOP.cboVideoRenderer;
  guiClearGadgetItems(n);
  // Every library's video is decoded and drawn into the program's own
  // windows by FFmpeg here, whichever renderer its settings name: the
  // Windows renderers (VMR-7, VMR-9, EVR, Overlay) do not exist on this
  // system. The list offers the one there is, under the library's default
  // renderer value, so that a stored choice stays as it was written.
  int nDefault = -1;
  switch (mrVideoDriver.nVideoPlaybackLibrary) {
    case 2: nDefault = 10; break;
    case 3: nDefault = 9; break;
    case 4: nDefault = 0; break;
    default: return;
  }
  jixAddGadgetItem(n, LangWithParams("VR", "Default", "FFmpeg"), nDefault);
  WOP_showItem(n, 0);
}

// Each part must be at least 800 pixels wide and every part the same: so any
// display of 1600 pixels or more that halves exactly can be split in two
// (a 1920-wide one into two of 960), one of 2400 or more in three. A count
// the preferences hold beyond these (written by hand) splits the display all
// the same, so it is listed too while in force: the list shows the split the
// screens get, not "Do not split".
std::vector<std::pair<std::string, int>> WOP_splitChoices(const tySplitScreenInfo& r) {
  std::vector<std::pair<std::string, int>> a = {{Lang("WOP", "DoNotSplit"), 1}};
  const int w = r.nRealScreenWidth, h = r.nRealScreenHeight;
  const auto choice = [&](int nParts) {
    return std::pair{std::to_string(nParts) + " x [" + std::to_string(w / nParts) + "x" + std::to_string(h) + "]",
                     nParts};
  };
  for (int nParts : {2, 3})
    if (w / nParts > 799 && w % nParts == 0) a.push_back(choice(nParts));
  const int nInForce = r.nSplitScreenCount;
  if (nInForce >= 2 && std::none_of(a.begin(), a.end(), [&](const auto& c) { return c.second == nInForce; })) {
    const auto after = std::find_if(a.begin(), a.end(), [&](const auto& c) { return c.second > nInForce; });
    a.insert(after, choice(nInForce));
  }
  return a;
}

void WOP_populateSplitScreenInfo() {
  listSplitScreenArray("WOP_populateSplitScreenInfo");
  const tyVideoDriver& v = mrVideoDriver;
  if (v.nSplitScreenMonitors == 0) return;
  const tyWOPGadgets& g = gWOP;
  int nScreen = 0;
  // Rows in display order, so the screen numbers run as the displays do.
  for (int r = 0; r < JIX_WOP_SPLIT_ROWS; r++) {
    const int nEntry = g.aSplitEntry[r];
    if (!g.cboSplitScreenCount[r] || nEntry < 0 || nEntry > v.nMaxSplitScreenInfo) continue;
    const tySplitScreenInfo& e = v.aSplitScreenInfo[nEntry];
    guiSetGadgetText(g.txtRealScreenSize[r], std::to_string(e.nDisplayNo) + ": " + e.sRealScreenSize);
    const int nCombo = g.cboSplitScreenCount[r];
    guiClearGadgetItems(nCombo);
    for (const auto& [sText, nCount] : WOP_splitChoices(e)) jixAddGadgetItem(nCombo, sText, nCount);
    WOP_showItem(nCombo, indexForComboBoxData(nCombo, e.nSplitScreenCount, 0));
    jixGadgetToolTip(nCombo, LangWithParams("WOP", "cboSplitScreenCountTT",
                                            trimBlanks(guiGetGadgetText(g.lblRealScreenSize)) + " " + e.sRealScreenSize));
    std::string sScreens;
    for (int k = 1; k <= e.nSplitScreenCount; k++) {
      ++nScreen;
      if (nScreen >= 2 && nScreen <= 9) sScreens += (sScreens.empty() ? "" : ", ") + std::to_string(nScreen);
    }
    guiSetGadgetText(g.txtScreens[r], sScreens);
    setEnabled(nCombo, guiCountGadgetItems(nCombo) >= 2 ? 1 : 0);
  }
}

void WOP_populateGrdOutputScreens() {
  const int n = gWOP.grdOutputScreens;
  const tyVideoDriver& v = mrVideoDriver;
  guiClearGadgetItems(n);
  int nScreen = 0;
  for (int d = 1; d <= gnMonitors; d++)
    for (int i = 0; i <= v.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; i++) {
      const tySplitScreenInfo& e = v.aSplitScreenInfo[i];
      if (e.nCurrentMonitorIndex < 0 || e.nDisplayNo != d || e.nCurrentMonitorIndex > gnMonitors) continue;
      const tyMonitor& m = gaMonitors[e.nCurrentMonitorIndex];
      const int nCount = std::max(1, e.nSplitScreenCount);
      for (int k = 0; k < nCount; k++) {
        ++nScreen;
        const std::string sFirst = nScreen == 1 ? "(1)" : std::to_string(nScreen);
        const std::string sPlace = "X=" + std::to_string(m.nLeft + k * m.nWidth / nCount) +
                                   ", Y=" + std::to_string(m.nTop) + ", W=" + std::to_string(m.nWidth / nCount) +
                                   ", H=" + std::to_string(m.nHeight);
        guiAddGadgetItem(n, -1, sFirst + "\n" + sPlace);
      }
    }
  const int nRows = std::max(nScreen, 1);
  guiResizeGadget(n, GUI_KEEP, GUI_KEEP, GUI_KEEP, getGridHeaderHeight(n) + nRows * getGridRowHeight(n) + 6);
  autoFitGridCol(n, -2);
  setListColumnAlignment(n, 0, 1);
}

// A screen connected or removed while the window is open: the page shows
// the screens attached now, each display keeping the split chosen for it in
// the window; a display connected meanwhile gets its row.
void WOP_screensChanged() {
  if (!guiIsWindow(WOP)) return;
  mrVideoDriver = WOP_withScreensInForce(mrVideoDriver);
  tyWOPGadgets& g = gWOP;
  const int nDisplays = std::max(1, std::min(gnMonitors, JIX_WOP_SPLIT_ROWS));
  for (int r = 0; r < JIX_WOP_SPLIT_ROWS; r++) {
    const int nEntry = r < gnMonitors ? splitRowEntry(mrVideoDriver, r + 1) : -1;
    g.aSplitEntry[r] = nEntry;
    if (nEntry >= 0 && !g.cboSplitScreenCount[r]) {
      jixOpenGadgetList(g.scaSplitScreenInfo);
      buildSplitScreenRow(r, nEntry);
      jixCloseGadgetList();
    }
    if (!g.cboSplitScreenCount[r]) continue;
    for (int n : {g.txtRealScreenSize[r], g.cboSplitScreenCount[r], g.txtScreens[r]})
      setVisible(n, nEntry >= 0 ? 1 : 0);
  }
  fitSplitScreenGroup(nDisplays);
  WOP_populateSplitScreenInfo();
  WOP_populateGrdOutputScreens();
}

// ---- Remote app page.

void WOP_showRAIOptions() {
  const tyWOPGadgets& g = gWOP;
  const tyRAIOptions& r = mrRAIOptions;
  setCheck(g.chkRAIEnabled, r.bRAIEnabled);
  WOP_showItem(g.cboRAINetworkProtocol, indexForComboBoxData(g.cboRAINetworkProtocol, r.nNetworkProtocol, 0));
  WOP_showItem(g.cboRAINetworkRole, 0);
  setEnabled(g.cboRAINetworkRole, 0);
  if (guiCountGadgetItems(g.cboRAILocalIPAddr) > 0)
    WOP_showItem(g.cboRAILocalIPAddr, indexForComboBoxText(g.cboRAILocalIPAddr, trimBlanks(r.sLocalIPAddr), 0));
  guiSetGadgetText(g.txtRAILocalPort, std::to_string(r.nLocalPort));
  setVisible(g.cntRAI, 1);
}
