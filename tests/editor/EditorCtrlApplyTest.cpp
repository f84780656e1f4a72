// Applying and rechecking control devices: every control device in use is
// checked at Apply (its pane's own box, nothing made live); a cue-control
// device applied is opened at once, so that a peer fires its cue in the
// show with no reload of the production; Retry Activating Devices shows the
// control rows again.
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "EditorShow.h"
#include "FreePorts.h"
#include "NetPeer.h"
#include "PtyPair.h"
#include "SocatClient.h"
#include "control/ControlDevices.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/fmMidiTest.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "playback/RunEnables.h"
#include "prodfile/CueFileLifecycle.h"
#include "devmap/DevMapHandler.h"
#include "platform/net/Serial.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

class EditorCtrlApply : public EditorShow {
protected:
  // The editor open on a device page of a production whose one cue is Q1.
  void openOnPage(int nPage) {
    ASSERT_NO_FATAL_FAILURE(openOnDevicePage(nPage));
    ASSERT_EQ(gnLastCue, 1);
    ASSERT_EQ(aCue[1].sCue, "Q1");
    q1 = 1;
    ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY) << "a cue played later is told from one played already";
  }
  void choose(int nCombo, const std::string& sText) {
    int nItem = -1;
    for (int i = 0; i < guiCountGadgetItems(nCombo) && nItem < 0; i++)
      if (guiGetGadgetItemText(nCombo, i) == sText) nItem = i;
    ASSERT_GE(nItem, 0) << sText << " offered";
    guiSetGadgetState(nCombo, nItem);
    settleAfter(40);
  }
  void press(int nButton) {
    guiInjectClick(nButton, 4, 4);
    settleAfter(60);
  }
  // Cue-control device 0 made a network server on nPort, and applied.
  void applyNetworkServerOn(int nPort) {
    choose(gWEPDev.cboCueDevType[0], "Network In");
    typeInto(gWEPDev.txtLocalPort[1], std::to_string(nPort));
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
    press(gWEPDev.cmdApplyDevChgs);
  }
  void closeEditor() {
    guiInjectCloseRequest(WET);
    settleAfter(400);
  }
  // Turns the show over in real time until the cue plays (the device's own
  // thread delivers what arrives), about five seconds at most unless told.
  bool playsSoon(int nCue, int nLimitMs = 5000) {
    for (int nTry = 0; nTry < nLimitMs / 5; nTry++) {
      if (aCue[nCue].nCueState >= JIX_CUE_STATE_PLAYING && aCue[nCue].nCueState <= JIX_CUE_STATE_COMPLETED) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      step();
      settle();
    }
    return false;
  }
  void appliedDeviceFires(const std::string& sType, int nType, const std::function<void()>& fnSet,
                          const std::function<bool()>& fnSend);
  void serverMovedToANewPort(const std::function<void()>& fnEdit);
  static std::string lastLine(std::string s) {
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const size_t n = s.rfind('\n');
    return n == std::string::npos ? s : s.substr(n + 1);
  }
  int q1 = 0;
};

// A device that breaks its pane's rule stops Apply with that pane's box;
// the live production keeps what it had and Apply stays offered.
TEST_F(EditorCtrlApply, AControlDeviceThatFailsItsCheckStopsApply) {
  jixtest::PtyPair a, b;
  ASSERT_FALSE(a.sSlave.empty());
  jixtest::useOnlySerialPorts(a.sSlave + ":" + b.sSlave);
  initRS232Control();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  const struct {
    const char* sCase;
    std::function<void()> fnSet;
    std::string sBox;
  } kCases[] = {
      {"a network server without its port", [&] { choose(d.cboCueDevType[0], "Network In"); },
       "Listen on Port No. must be entered"},
      {"two serial inputs",
       [&] {
         choose(d.cboCueDevType[0], "RS232 In");
         choose(d.cboRS232Port[1], a.sSlave);
         guiSetActiveGadget(d.lblCueDevNo[1]);
         settleAfter(40);
         choose(d.cboCueDevType[1], "RS232 In");
         choose(d.cboRS232Port[1], b.sSlave);
       },
       "You cannot select more than one Serial Port for input (Cue Control)"},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnSet();
    takeBoxes();
    ASSERT_EQ(getEnabled(d.cmdApplyDevChgs), 1);
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
    press(d.cmdApplyDevChgs);
    EXPECT_EQ(lastLine(takeBoxes()), "Validation Error\t" + r.sBox);
    EXPECT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, -1) << "nothing is live";
    EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 1) << "the edits still wait";
  }
  jixtest::forgetSerialPorts();
}

// A cue-control device of the type chosen, set up by fnSet and applied:
// it is opened at once, and what a real peer sends (fnSend) plays Q1.
void EditorCtrlApply::appliedDeviceFires(const std::string& sType, int nType, const std::function<void()>& fnSet,
                                         const std::function<bool()>& fnSend) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  choose(gWEPDev.cboCueDevType[0], sType);
  fnSet();
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(lastLine(takeBoxes()), "JIX 11\tNo Audio Device has 'Auto-Include' set. Do you want 'Front' to be auto-included for new cues?")
      << "the only box";
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, nType);
  closeEditor();
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  ASSERT_TRUE(fnSend());
  EXPECT_TRUE(playsSoon(q1)) << "Q1 is played by what the peer sent";
  closeSerialAndNetworkDevices();
}

TEST_F(EditorCtrlApply, ANetworkServerAppliedFiresItsCueWithNoReload) {
  const int nPort = jixtest::freePortPair(0);
  ASSERT_GT(nPort, 0);
  std::unique_ptr<jixtest::SocatClient> pPeer;
  appliedDeviceFires(
      "Network In", 11, [&] { typeInto(gWEPDev.txtLocalPort[1], std::to_string(nPort)); },
      [&] {
        pPeer = std::make_unique<jixtest::SocatClient>(nPort);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // socat connects
        return pPeer->send("jixGo(\"Q1\")\r");
      });
}

TEST_F(EditorCtrlApply, ASerialInputAppliedFiresItsCueWithNoReload) {
  jixtest::PtyPair pty;
  ASSERT_FALSE(pty.sSlave.empty());
  jixtest::useOnlySerialPorts(pty.sSlave);
  initRS232Control();
  appliedDeviceFires(
      "RS232 In", 10, [&] { choose(gWEPDev.cboRS232Port[1], pty.sSlave); },
      [&] {
        pty.send("jixGo(\"Q1\")\r");
        return true;
      });
  jixtest::forgetSerialPorts();
}

// A serial input applied with line settings of its own opens its port with
// them, and the peer's command is taken.
TEST_F(EditorCtrlApply, ASerialInputAppliedOpensItsPortWithItsLineSettings) {
  jixtest::PtyPair pty;
  ASSERT_FALSE(pty.sSlave.empty());
  jixtest::useOnlySerialPorts(pty.sSlave);
  initRS232Control();
  appliedDeviceFires(
      "RS232 In", 10,
      [&] {
        choose(gWEPDev.cboRS232Port[1], pty.sSlave);
        choose(gWEPDev.cboRS232BaudRate[1], "19200");
        choose(gWEPDev.cboRS232StopBits[1], "2");
      },
      [&] {
        // The line as the port set it, read at the other end of the pair.
        termios t{};
        if (tcgetattr(pty.nMaster, &t) != 0) return false;
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
        EXPECT_NE(t.c_cflag & CSTOPB, 0u) << "two stop bits";
        pty.send("jixGo(\"Q1\")\r");
        return true;
      });
  jixtest::forgetSerialPorts();
}

// Test RS232 Input monitors the port at the settings shown in the editor,
// not yet applied; closing the monitor puts the live serial set-up back: the
// port closed when no live device uses it, else open again at the applied
// speed for the show's cue control.
TEST_F(EditorCtrlApply, TestingASerialInputMonitorsAtTheEditedSettingsAndPutsTheLiveOnesBack) {
  jixtest::PtyPair pty;
  ASSERT_FALSE(pty.sSlave.empty());
  jixtest::useOnlySerialPorts(pty.sSlave);
  initRS232Control();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  const int p = getRS232ControlIndexForRS232PortAddress(pty.sSlave, false);
  ASSERT_GE(p, 0);
  auto lineSpeed = [&] {
    termios t{};
    return tcgetattr(pty.nMaster, &t) == 0 ? cfgetospeed(&t) : static_cast<speed_t>(-1);
  };
  auto portOpen = [&] { return serialIsPortOpen(gaRS232Control[static_cast<size_t>(p)].nSerialPortNo); };
  choose(d.cboCueDevType[0], "RS232 In");
  choose(d.cboRS232Port[1], pty.sSlave);
  takeBoxes();

  // Tested before any serial device is live: the port is closed again after.
  press(d.cmdTestRS232);
  ASSERT_TRUE(guiIsWindow(WMT));
  EXPECT_TRUE(portOpen());
  press(gWMT.cmdOK);
  ASSERT_FALSE(guiIsWindow(WMT));
  EXPECT_FALSE(portOpen()) << "no live device uses the port";
  EXPECT_FALSE(gaRS232Control[static_cast<size_t>(p)].bRS232In);

  guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
  press(d.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, 10);
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nBaudRate, 9600);
  ASSERT_TRUE(portOpen());

  choose(d.cboRS232BaudRate[1], "19200");
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nBaudRate, 9600) << "not applied";
  press(d.cmdTestRS232);
  ASSERT_TRUE(guiIsWindow(WMT));
  EXPECT_TRUE(portOpen());
  EXPECT_EQ(lineSpeed(), static_cast<speed_t>(B19200)) << "the speed shown";

  press(gWMT.cmdOK);
  ASSERT_FALSE(guiIsWindow(WMT));
  EXPECT_TRUE(portOpen()) << "the live cue control listens again";
  EXPECT_TRUE(gaRS232Control[static_cast<size_t>(p)].bRS232In);
  EXPECT_EQ(lineSpeed(), static_cast<speed_t>(B9600)) << "the applied speed";
  EXPECT_EQ(gaRS232Control[static_cast<size_t>(p)].nBaudRate, 9600);
  closeSerialAndNetworkDevices();
  jixtest::forgetSerialPorts();
}

// Retry Activating Devices: the control rows of the page shown take their
// lines again from the edited map; on the lighting page each row is shown
// again, the row the user had current staying current.
TEST_F(EditorCtrlApply, RetryShowsTheControlRowsOfThePageAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");  // no interface: not active
  guiSetActiveGadget(d.lblLightingDevNo[1]);
  settleAfter(40);
  ASSERT_EQ(grWEPCtrl.nCurrLightingDevNo, 1);
  ASSERT_EQ(getEnabled(d.cmdRetryActivate), 1) << "a device is not active";
  takeBoxes();
  press(d.cmdRetryActivate);
  EXPECT_NE(takeBoxes().find("Retry Activating Devices\t"), std::string::npos);
  EXPECT_EQ(grWEPCtrl.nCurrLightingDevNo, 1) << "the retry left the user's row current";
  EXPECT_EQ(guiGetGadgetText(d.cboLightingDevType[0]), "DMX Out") << "the rows shown again";

  guiSetGadgetState(d.pnlDevs, indexForComboBoxData(d.pnlDevs, JIX_DEVTAB_CTRL_SEND, -1));
  settleAfter(40);
  choose(d.cboCtrlDevType[0], "HTTP Request");
  const std::string sLine = guiGetGadgetText(d.txtCtrlPhysDevInfo[0]);
  guiSetGadgetText(d.txtCtrlPhysDevInfo[0], "stale");
  ASSERT_EQ(getEnabled(d.cmdRetryActivate), 1);
  press(d.cmdRetryActivate);
  takeBoxes();
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlPhysDevInfo[0]), sLine) << "the row's line is shown again";
}

// A row refreshed from the edited map shows what the map holds; the
// control groups have no such row.
TEST_F(EditorCtrlApply, ARowRefreshShowsTheEditedMap) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_AUDIO_OUTPUT));
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  ASSERT_GE(p, 0);
  gaDevForDevChgs[static_cast<size_t>(p)].sDevDBLevel = "-6.0";
  WEP_updateProdDev(1, 0);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-6.0");
  const std::string sLine = guiGetGadgetText(gWEPDev.txtCtrlPhysDevInfo[0]);
  WEP_updateProdDev(5, 0);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtCtrlPhysDevInfo[0]), sLine);
}

// Loading a production forgets the current device of every group, the
// control groups' included: their rows and map entries were the old one's.
TEST_F(EditorCtrlApply, LoadingAProductionForgetsEveryGroupsCurrentDevice) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  choose(gWEPDev.cboCtrlDevType[1], "HTTP Request");
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1);
  ASSERT_GE(grWEPCtrl.nCurrCtrlDevMapDevPtr, 0);
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  closeEditor();
  ASSERT_FALSE(gbEditorOpen);
  loadCueFile();
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, -1);
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevType, -1);
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevMapDevPtr, -1);
  EXPECT_EQ(grWEPCtrl.sCurrCtrlDevName, "");
  EXPECT_EQ(grWEPCtrl.nCurrLightingDevNo, -1);
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, -1);
  EXPECT_EQ(gnCurrAudDevNo, -1);
}

// A server applied on one port, then edited by fnEdit and given another port
// and applied, with a client connected to the old port: the old port is
// closed, the device has one entry, found with the new port, and the new
// port listens and plays the cue named by what a client sends there.
void EditorCtrlApply::serverMovedToANewPort(const std::function<void()>& fnEdit) {
  const int nOld = jixtest::freePortPair(0);
  ASSERT_GT(nOld, 0);
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  applyNetworkServerOn(nOld);
  jixtest::NetPeer first;
  ASSERT_EQ(first.ask("tcp " + std::to_string(nOld)), "ok") << "the server listens";

  fnEdit();
  const int nNew = jixtest::freePortPair(0);
  ASSERT_GT(nNew, 0);
  ASSERT_NE(nNew, nOld);
  typeInto(gWEPDev.txtLocalPort[1], std::to_string(nNew));
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(takeBoxes().find("Validation Error"), std::string::npos);
  closeEditor();
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  int nEntries = 0;
  for (int i = 0; i <= gnLastNetworkControl; i++)
    if (gaNetworkControl[i].nDevType == 11 && networkEntryInProduction(gaNetworkControl[i], false)) nEntries++;
  EXPECT_EQ(nEntries, 1) << "one entry for the one device";
  const int n = getNetworkControlPtrForDevNo(11, 0, false);
  ASSERT_GE(n, 0);
  EXPECT_EQ(gaNetworkControl[n].nLocalPort, nNew) << "the device is found with its new port";
  jixtest::NetPeer late;
  EXPECT_NE(late.ask("tcp " + std::to_string(nOld)), "ok") << "the old port is closed";
  jixtest::NetPeer client;
  ASSERT_EQ(client.ask("tcp " + std::to_string(nNew)), "ok") << "the new port listens";
  ASSERT_EQ(client.ask("send " + jixtest::NetPeer::hex("jixGo(\"Q1\")\r")), "ok");
  EXPECT_TRUE(playsSoon(q1));
  closeSerialAndNetworkDevices();
}

TEST_F(EditorCtrlApply, AServerGivenAnotherPortIsReopenedOnIt) {
  serverMovedToANewPort([] {});
}

// The row changed to another type and back to Network In in one edit before
// the new port is typed: the entry it had before is not kept beside the new
// one, on the old port.
TEST_F(EditorCtrlApply, AServerChangedToAnotherTypeAndBackIsOpenedOnlyOnItsNewPort) {
  serverMovedToANewPort([&] {
    choose(gWEPDev.cboCueDevType[0], "RS232 In");
    choose(gWEPDev.cboCueDevType[0], "Network In");
  });
}

// A network control-send device renamed and given another port in one
// Apply connects on its new port, and is found under its new name.
TEST_F(EditorCtrlApply, ANetworkDeviceRenamedAndMovedToAnotherPortConnectsThere) {
  jixtest::NetPeer a, b;
  const int portA = a.askPort("listen tcp"), portB = b.askPort("listen tcp");
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  choose(gWEPDev.cboCtrlDevType[0], "Network Out");
  typeInto(gWEPDev.txtRemoteHost[0], "127.0.0.1");
  typeInto(gWEPDev.txtRemotePort[0], std::to_string(portA));
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  std::string sBoxes = takeBoxes();
  ASSERT_EQ(a.ask("accept"), "ok") << sBoxes;
  typeInto(gWEPDev.txtCtrlLogicalDev[0], "Proj");
  typeInto(gWEPDev.txtRemotePort[0], std::to_string(portB));
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  sBoxes = takeBoxes();
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "Proj") << sBoxes;
  EXPECT_EQ(b.ask("accept"), "ok") << "connected on the new port";
  const int n = getNetworkControlPtrForDevNo(7, 0, false);
  ASSERT_GE(n, 0);
  EXPECT_EQ(gaNetworkControl[n].sLogicalDev, "Proj");
  closeSerialAndNetworkDevices();
}

// Network cue control switched off for this run stays off through a device
// type tried in the production's properties and undone; what a peer sends
// then plays nothing, until the path is switched on again. The type tried
// is not required once undone.
TEST_F(EditorCtrlApply, CueControlSwitchedOffForTheRunStaysOffThroughAnUndoneTypeChange) {
  const int nPort = jixtest::freePortPair(0);
  ASSERT_GT(nPort, 0);
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  applyNetworkServerOn(nPort);
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, 11);
  ASSERT_EQ(grSession.nNetworkInEnabled, 1);
  grSession.nNetworkInEnabled = 2;  // as the options window's session page leaves it

  choose(gWEPDev.cboCueDevType[0], "RS232 In");
  press(gWEPDev.cmdUndoDevChgs);
  ASSERT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].nDevType, 11) << "the edit is undone";
  EXPECT_EQ(grSession.nRS232InEnabled, 0) << "the serial input tried is not required any more";
  closeEditor();
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  EXPECT_EQ(grSession.nNetworkInEnabled, 2);
  jixtest::NetPeer client;
  ASSERT_EQ(client.ask("tcp " + std::to_string(nPort)), "ok") << "the server listens";
  ASSERT_EQ(client.ask("send " + jixtest::NetPeer::hex("jixGo(\"Q1\")\r")), "ok");
  EXPECT_FALSE(playsSoon(q1, 1000)) << "network cue control is still off";
  grSession.nNetworkInEnabled = 1;
  ASSERT_EQ(client.ask("send " + jixtest::NetPeer::hex("jixGo(\"Q1\")\r")), "ok");
  EXPECT_TRUE(playsSoon(q1)) << "and takes the same command once on";
  closeSerialAndNetworkDevices();
}

}  // namespace

// Cue-control device C1 ignored for this run (its serial port would not
// open at the load, and the operator chose "Ignore these devices"); the
// operator then chooses another port for it, with line settings of its own,
// and applies: the port opens with those settings and the peer's command
// plays Q1.
TEST_F(EditorCtrlApply, ASerialInputIgnoredAtTheLoadOpensThePortChosenForIt) {
  jixtest::PtyPair gone, pty;
  ASSERT_FALSE(gone.sSlave.empty());
  ASSERT_FALSE(pty.sSlave.empty());
  jixtest::useOnlySerialPorts(gone.sSlave + ":" + pty.sSlave);
  initRS232Control();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "RS232 In");
  choose(d.cboRS232Port[1], gone.sSlave);
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
  press(d.cmdApplyDevChgs);
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, 10) << takeBoxes();
  const std::string sName = grProd.aCueCtrlLogicalDevs[0].sLogicalDev;
  closeEditor();
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  // As the load's "Ignore these devices" leaves it.
  const int nIgnored = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CUE_CTRL, sName);
  ASSERT_GE(nIgnored, 0);
  gaDev[static_cast<size_t>(nIgnored)].bIgnoreDevThisRun = true;
  takeBoxes();

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  showDevicePage(JIX_DEVTAB_CUE_CTRL);
  guiSetActiveGadget(d.lblCueDevNo[0]);
  settleAfter(40);
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 0) << takeBoxes();
  takeBoxes();
  choose(d.cboRS232Port[1], pty.sSlave);
  choose(d.cboRS232BaudRate[1], "19200");
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(d.cmdApplyDevChgs);
  ASSERT_FALSE(gbDevChgsPending) << takeBoxes();
  const int nNow = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CUE_CTRL, sName);
  ASSERT_GE(nNow, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(nNow)].sPhysicalDev, pty.sSlave);
  EXPECT_FALSE(gaDev[static_cast<size_t>(nNow)].bIgnoreDevThisRun) << "the port chosen is not ignored";
  closeEditor();
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  termios t{};
  ASSERT_EQ(tcgetattr(pty.nMaster, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200)) << "the port opened with the device's speed";
  pty.send("jixGo(\"Q1\")\r");
  EXPECT_TRUE(playsSoon(q1)) << "Q1 is played by what the peer sent";
  closeSerialAndNetworkDevices();
  jixtest::forgetSerialPorts();
}
