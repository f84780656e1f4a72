// The lighting, control-send and cue-control pages of the production
// panel: a type chosen for a row names the device, puts it in the edited
// control map and shows its pane; typed names are refused with one box when
// another device has them or a cue still uses them; each row's line shows
// the bound device; Undo Device Changes takes all of it back.
#include <chrono>
#include <algorithm>
#include <functional>
#include <thread>

#include "DMXSim.h"
#include "EditorShow.h"
#include "FreePorts.h"
#include "NetPeer.h"
#include "PtyPair.h"
#include "control/ControlDevices.h"
#include "control/DMX.h"
#include "control/fmDMXTest.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/fmMidiTest.h"
#include "platform/midi/Midi.h"
#include "platform/sys/Sys.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "playback/RunEnables.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Defaults.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

constexpr int kCurrentRow = 202 | (255 << 8) | (202 << 16);
constexpr int kPlainRow = 232 | (232 << 8) | (232 << 16);

class EditorCtrlDevs : public EditorShow {
protected:
  // The editor on the production node, its Devices tab on page nPage.
  void openOnPage(int nPage) {
    q1 = cueOf("Q1", 300);
    openShow();
    ASSERT_NO_FATAL_FAILURE(openEditorOnPage(nPage));
    takeBoxes();
  }
  // The editor opened from the main window on the production node, its
  // Devices tab on page nPage.
  void openEditorOnPage(int nPage) {
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(grProd.nNodeKey);
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
    settleAfter(40);
    showPage(nPage);
  }
  void showPage(int nPage) {
    const int nItem = indexForComboBoxData(gWEPDev.pnlDevs, nPage, -1);
    ASSERT_GE(nItem, 0);
    guiSetGadgetState(gWEPDev.pnlDevs, nItem);
    settleAfter(40);
    ASSERT_EQ(gnCurrDevTab, nPage);
  }
  // The operator picks the item whose text is sText.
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
  // While the test monitor is open the editor takes no input; the monitor's
  // Close gives it back.
  void editorWaitsForTheMonitor() {
    ASSERT_TRUE(guiIsWindow(WMT));
    EXPECT_TRUE(guiWindowDisabled(WET)) << "the editor waits for the monitor";
    EXPECT_FALSE(guiWindowDisabled(WMT));
    press(gWMT.cmdOK);
    EXPECT_FALSE(guiIsWindow(WMT)) << "Close closes the monitor";
    EXPECT_FALSE(gbTestMonitorOpen.load());
    EXPECT_FALSE(guiWindowDisabled(WET)) << "the editor takes input again";
  }
  // The operator clicks into a row's number field.
  void clickRow(int nNumberField) {
    if (guiGetActiveGadget(WET) == nNumberField) {
      guiSetActiveGadget(gWET.txtDummy);
      settle();
    }
    guiSetActiveGadget(nNumberField);
    settleAfter(40);
  }
  // The test monitor's lines once one holding sText is listed (or after
  // about two seconds): the port's own thread delivers what arrives, the
  // event loop and the control pass hand it on.
  std::string monitorOnceItShows(const std::string& sText) {
    std::string sListed;
    for (int nTry = 0; nTry < 400 && sListed.find(sText) == std::string::npos; nTry++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      step();
      settle();
      sListed.clear();
      for (int i = 0; i < guiCountGadgetItems(gWMT.lstTestMidiInfo); i++)
        sListed += guiGetGadgetItemText(gWMT.lstTestMidiInfo, i) + "\n";
    }
    return sListed;
  }
  // Q1 a timecode cue, a MIDI Out device marked for it and applied, and the
  // save's check passed (which takes the check off until a mark changes).
  // Q1 holds a timecode sub-cue; device 1 made a MIDI Out and ticked For MTC.
  void markATimecodeCuesDevice() {
    ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
    aCue[q1].bSubTypeU = true;  // as the load marks a cue holding a timecode sub-cue
    choose(gWEPDev.cboCtrlDevType[0], "MIDI Out");
    clickRow(gWEPDev.lblCtrlDevNo[0]);
    press(gWEPDev.chkForMTC);
  }
  void markATimecodeCuesDeviceAndSave() {
    ASSERT_NO_FATAL_FAILURE(markATimecodeCuesDevice());
    press(gWEPDev.cmdApplyDevChgs);
    ASSERT_TRUE(grProd.aCtrlSendLogicalDevs[0].bForMTC);
    ASSERT_EQ(valProd(), 1);
    ASSERT_FALSE(gbMTCCheckReqd);
  }
  static std::string chosen(int nCombo) {
    const int n = guiGetGadgetState(nCombo);
    return n >= 0 ? guiGetGadgetItemText(nCombo, n) : "";
  }
  // The edited control map's entry of the group and name, null none.
  static const tyDev* entry(int nGrp, const std::string& sName) {
    const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1);
    return p >= 0 ? &gaDevForDevChgs[static_cast<size_t>(p)] : nullptr;
  }
  static bool shown(int g) { return !guiGadgetHidden(g); }
  int q1 = 0;
};

TEST_F(EditorCtrlDevs, ATypeChosenNamesTheDeviceMapsItAndShowsItsPane) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  EXPECT_EQ(grWEPCtrl.nCurrLightingDevNo, 0) << "the page's first row is current";
  EXPECT_EQ(guiGetGadgetColor(d.lblLightingDevNo[0], GUI_COLOR_BACK), kCurrentRow);
  EXPECT_EQ(getEnabled(d.txtLightingLogicalDev[0]), 0) << "no type, no name";
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);

  choose(d.cboLightingDevType[1], "DMX Out");
  const tyLightingLogicalDev& lt = grProdForDevChgs.aLightingLogicalDevs[1];
  EXPECT_EQ(lt.sLogicalDev, "DMX");
  EXPECT_EQ(lt.nDevType, 4);
  EXPECT_GT(lt.nDevId, 0);
  EXPECT_EQ(guiGetGadgetText(d.txtLightingLogicalDev[1]), "DMX");
  EXPECT_EQ(getEnabled(d.txtLightingLogicalDev[1]), 1);
  const tyDev* e = entry(4, "DMX");
  ASSERT_NE(e, nullptr) << "the edited control map has the device";
  EXPECT_EQ(e->nDevType, 4);
  EXPECT_EQ(e->nDevId, lt.nDevId);
  EXPECT_EQ(grProd.aLightingLogicalDevs[1].sLogicalDev, "") << "nothing live before Apply";
  EXPECT_EQ(grWEPCtrl.nCurrLightingDevNo, 1);
  EXPECT_EQ(guiGetGadgetColor(d.lblLightingDevNo[1], GUI_COLOR_BACK), kCurrentRow);
  EXPECT_EQ(guiGetGadgetColor(d.lblLightingDevNo[0], GUI_COLOR_BACK), kPlainRow);
  EXPECT_EQ(guiGetGadgetText(d.lblLightingDevDetail), " DMX (DMX Out) Settings");
  EXPECT_TRUE(shown(d.cntDMXSettings[0]));
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 1);
  picture("prodprops_devices_lighting.png");

  showPage(JIX_DEVTAB_CTRL_SEND);
  const struct {
    int nRow;
    const char* sType;
    const char* sName;
  } kSends[] = {{0, "MIDI Out", "MIDI"}, {1, "MIDI Out", "MIDI.2"}, {2, "HTTP Request", "HTTP"}, {3, "RS232 Out", "RS232"},
                {4, "MIDI Out", "MIDI.3"}, {5, "Network Out", "Network"}};
  for (const auto& r : kSends) {
    SCOPED_TRACE(r.sName);
    choose(d.cboCtrlDevType[static_cast<size_t>(r.nRow)], r.sType);
    EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(r.nRow)].sLogicalDev, r.sName);
    EXPECT_EQ(guiGetGadgetText(d.txtCtrlLogicalDev[static_cast<size_t>(r.nRow)]), r.sName);
    EXPECT_NE(entry(5, r.sName), nullptr);
    EXPECT_EQ(guiGetGadgetText(d.lblCtrlDevDetail), std::string(" ") + r.sName + " (" + r.sType + ") Settings");
  }
  EXPECT_TRUE(shown(d.cntNetworkSettings[0]));
  EXPECT_FALSE(shown(d.cntMIDISettings[0]));
  // A network client needs its address before another device is chosen.
  typeInto(d.txtRemoteHost[0], "127.0.0.1");
  typeInto(d.txtRemotePort[0], "4000");
  clickRow(d.lblCtrlDevNo[2]);
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 2);
  EXPECT_TRUE(shown(d.cntHTTPSettings)) << "an HTTP device's pane";
  EXPECT_FALSE(shown(d.cntMIDISettings[0])) << "the MIDI pane hidden";
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlPhysDevInfo[2]), "HTTP Request");
  typeInto(d.txtHTTPStart, "  http://10.0.0.7/api?");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[2].sHTTPStart, "http://10.0.0.7/api?") << "stored trimmed";
  clickRow(d.lblCtrlDevNo[3]);
  EXPECT_TRUE(shown(d.cntRS232Settings[0]));
  EXPECT_FALSE(shown(d.cntHTTPSettings));
  picture("prodprops_devices_ctrlsend.png");

  // A cue-control device keeps its fixed name through type changes; the
  // rows the map has no entry for show no type.
  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "MIDI In");
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].nDevType, 9);
  ASSERT_NE(entry(7, "C1"), nullptr);
  EXPECT_EQ(entry(7, "C1")->nDevType, 9);
  EXPECT_EQ(guiGetGadgetText(d.lblCueDevDetail), " C1 (MIDI In) Settings");
  EXPECT_TRUE(shown(d.cntMIDISettings[1]));
  choose(d.cboCueDevType[0], "DMX In");
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].sLogicalDev, "C1");
  EXPECT_EQ(entry(7, "C1")->nDevType, 12);
  EXPECT_TRUE(shown(d.cntDMXSettings[1]));
  EXPECT_FALSE(shown(d.cntMIDISettings[1]));
  int nCueEntries = 0;
  for (const tyDev& r : gaDevForDevChgs) nCueEntries += r.bExists && r.nDevGrp == 7 ? 1 : 0;
  EXPECT_EQ(nCueEntries, 1) << "the type change kept one entry";
  WEP_displayCueDev(0);
  EXPECT_EQ(chosen(d.cboCueDevType[0]), "DMX In");
  EXPECT_EQ(chosen(d.cboCueDevType[1]), "") << "no entry, no type";
  picture("prodprops_devices_cuectrl.png");

  // Undo Device Changes: every group as the live production has it.
  press(d.cmdUndoDevChgs);
  EXPECT_EQ(grProdForDevChgs.aLightingLogicalDevs[1].sLogicalDev, "");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, "");
  EXPECT_EQ(entry(5, "MIDI"), nullptr);
  EXPECT_EQ(chosen(d.cboCueDevType[0]), "") << "the rows show the live devices again";
  EXPECT_EQ(chosen(d.cboLightingDevType[1]), "");
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlLogicalDev[1]), "");
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCtrlDevs, AppliedDevicesAreLiveAndChoosingTheSameTypeAgainChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "MIDI Out");
  typeInto(d.txtCtrlLogicalDev[0], "Desk");
  const int nId = grProdForDevChgs.aCtrlSendLogicalDevs[0].nDevId;
  grProdForDevChgs.aCtrlSendLogicalDevs[0].nDelay = 250;  // a setting of the device
  choose(d.cboCtrlDevType[0], "");
  choose(d.cboCtrlDevType[0], "MIDI Out");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nDelay, grProdDef.aCtrlSendLogicalDevs[0].nDelay)
      << "a type change resets the device";
  EXPECT_NE(grProdForDevChgs.aCtrlSendLogicalDevs[0].nDevId, nId) << "and gives it a new id";
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
  grProdForDevChgs.aCtrlSendLogicalDevs[0].nDelay = 250;
  WEP_cboCtrlDevType_Click(0);  // the list's event again with the same type
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nDelay, 250) << "the same type again resets nothing";
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");

  press(d.cmdApplyDevChgs);
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 5);
  EXPECT_GE(getDevMapDevPtrForLogicalDev(5, "MIDI"), 0) << "the live control map has it";
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
}

// Cue-control devices are named by their rows (C1 to C4): devices set up on
// the second and fourth rows alone are shown in those rows again when the
// applied devices are loaded into the panel, each row's pane its own.
TEST_F(EditorCtrlDevs, CueControlDevicesAreShownInTheRowsOfTheirNames) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  const int nPort = jixtest::freePortPair(0);
  ASSERT_GT(nPort, 0);
  clickRow(d.lblCueDevNo[3]);
  choose(d.cboCueDevType[3], "Network In");
  typeInto(d.txtLocalPort[1], std::to_string(nPort));
  clickRow(d.lblCueDevNo[1]);
  choose(d.cboCueDevType[1], "Network In");
  typeInto(d.txtLocalPort[1], std::to_string(nPort + 1));
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no output auto-included
  press(d.cmdApplyDevChgs);
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[1].nDevType, 11);
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[3].nDevType, 11);
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  ASSERT_NO_FATAL_FAILURE(openEditorOnPage(JIX_DEVTAB_CUE_CTRL));
  const char* const kShown[] = {"", "Network In", "", "Network In"};
  for (int n = 0; n < 4; n++) EXPECT_EQ(chosen(d.cboCueDevType[n]), kShown[n]) << "row " << n + 1;
  for (int n : {1, 3}) {
    clickRow(d.lblCueDevNo[n]);
    ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, n);
    EXPECT_TRUE(shown(d.cntNetworkSettings[1]));
    EXPECT_EQ(guiGetGadgetText(d.txtLocalPort[1]), std::to_string(n == 1 ? nPort + 1 : nPort)) << "row " << n + 1;
  }
  closeSerialAndNetworkDevices();
}

// A broken naming rule: one box with its text, the focus back at the name,
// the copies as before; a type change of a device a cue uses is refused.
TEST_F(EditorCtrlDevs, ATakenOrStillUsedNameIsRefusedWithOneBoxAndTheFocusAtTheName) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  choose(d.cboLightingDevType[1], "DMX Out");
  showPage(JIX_DEVTAB_CTRL_SEND);
  choose(d.cboCtrlDevType[0], "MIDI Out");
  choose(d.cboCtrlDevType[1], "MIDI Out");
  ASSERT_EQ(grProdForDevChgs.aLightingLogicalDevs[1].sLogicalDev, "DMX.2");
  // Cues that use DMX and MIDI (the live cue list is what is searched).
  const int k = addSub(q1, "K");
  aSub[k].sLTLogicalDev = "DMX";
  const int m = addSub(q1, "M");
  aSub[m].aCtrlSend[3].sCMLogicalDev = "MIDI";
  setLabels(q1);
  takeBoxes();

  const struct {
    const char* sCase;
    int nPage;
    int nField;
    const char* sTyped;
    const char* sBox;
    const char* sShownAfter;
    const char* sKept;
  } kCases[] = {
      {"a lighting name taken", JIX_DEVTAB_CTRL_LIGHTING, d.txtLightingLogicalDev[1], "DMX",
       "Device name DMX is already being used", "DMX", "DMX.2"},
      {"a lighting name a cue uses, cleared", JIX_DEVTAB_CTRL_LIGHTING, d.txtLightingLogicalDev[0], "",
       "Device name DMX cannot be cleared as it is used by cue Q1<2>", "DMX", "DMX"},
      {"a control-send name taken", JIX_DEVTAB_CTRL_SEND, d.txtCtrlLogicalDev[0], "MIDI.2",
       "Device name MIDI.2 is already being used", "MIDI.2", "MIDI"},
      {"a control-send name a cue uses, cleared", JIX_DEVTAB_CTRL_SEND, d.txtCtrlLogicalDev[0], "",
       "Device name MIDI cannot be cleared as it is used by cue Q1<3>", "MIDI", "MIDI"},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    showPage(r.nPage);
    takeBoxes();
    typeOrClear(r.nField, r.sTyped);
    EXPECT_EQ(takeBoxes(), std::string("Validation Error\t") + r.sBox + "\n");
    EXPECT_EQ(guiGetActiveGadget(WET), r.nField) << "the focus back at the name";
    EXPECT_EQ(guiGetGadgetText(r.nField), r.sShownAfter);
    const bool bLighting = r.nPage == JIX_DEVTAB_CTRL_LIGHTING;
    const int nRow = gaGadgetProps[r.nField - 4096].nArrayIndex;
    EXPECT_EQ(bLighting ? grProdForDevChgs.aLightingLogicalDevs[static_cast<size_t>(nRow)].sLogicalDev
                        : grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(nRow)].sLogicalDev,
              r.sKept);
    // Put right, the field is left without a box.
    typeInto(r.nField, r.sKept);
    EXPECT_EQ(takeBoxes(), "");
  }

  // Names are compared exactly, and blanks around the same name change nothing.
  showPage(JIX_DEVTAB_CTRL_SEND);
  typeInto(d.txtCtrlLogicalDev[1], "midi");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[1].sLogicalDev, "midi");
  ASSERT_NE(entry(5, "midi"), nullptr) << "the map entry follows the rename";
  EXPECT_EQ(entry(5, "MIDI.2"), nullptr);
  typeInto(d.txtCtrlLogicalDev[1], "  midi ");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[1].sLogicalDev, "midi");

  // A name no cue uses, cleared: the device has no type any more.
  clearField(d.txtCtrlLogicalDev[1]);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[1].nDevType, -1);
  EXPECT_EQ(chosen(d.cboCtrlDevType[1]), "");
  EXPECT_EQ(getEnabled(d.txtCtrlLogicalDev[1]), 0);
  EXPECT_EQ(entry(5, "midi"), nullptr) << "no entry is left under the old name";

  // The type of a device a cue uses stays.
  choose(d.cboCtrlDevType[0], "RS232 Out");
  EXPECT_EQ(takeBoxes(), "Validation Error\tCannot change device type for MIDI as MIDI is used by cue Q1<3>\n");
  EXPECT_EQ(chosen(d.cboCtrlDevType[0]), "MIDI Out");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nDevType, 5);
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
}

// A name typed and refused keeps its row current: the focus the refusal
// takes back from another row's field or type list does not make that row
// current behind the box.
TEST_F(EditorCtrlDevs, ARefusedNameKeepsItsRowCurrentWhereverTheFocusWent) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  choose(d.cboLightingDevType[1], "DMX Out");
  const struct {
    const char* sCase;
    int nGoneTo;
  } kCases[] = {
      {"to the first row's name", d.txtLightingLogicalDev[0]},
      {"to the first row's type list", d.cboLightingDevType[0]},
  };
  // The type list given the focus makes its row current.
  clickRow(d.lblLightingDevNo[1]);
  guiSetActiveGadget(d.cboLightingDevType[0]);
  settleAfter(40);
  ASSERT_EQ(grWEPCtrl.nCurrLightingDevNo, 0);
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    clickRow(d.lblLightingDevNo[1]);
    ASSERT_EQ(grWEPCtrl.nCurrLightingDevNo, 1);
    takeBoxes();
    const int nField = d.txtLightingLogicalDev[1];
    guiSetActiveGadget(nField);
    settle();
    guiStringSelectAll(nField);
    guiInjectText(nField, "DMX");  // the first row's name
    settle();
    guiSetActiveGadget(r.nGoneTo);
    settleAfter(40);
    EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name DMX is already being used\n");
    EXPECT_EQ(guiGetActiveGadget(WET), nField) << "the focus back at the name";
    EXPECT_EQ(grWEPCtrl.nCurrLightingDevNo, 1) << "the refused name's row stays current";
    EXPECT_EQ(guiGetGadgetColor(d.lblLightingDevNo[1], GUI_COLOR_BACK), kCurrentRow);
    EXPECT_EQ(guiGetGadgetColor(d.lblLightingDevNo[0], GUI_COLOR_BACK), kPlainRow);
    typeInto(nField, "DMX.2");
    EXPECT_EQ(takeBoxes(), "");
  }
}

// Each row's line describes the device its map entry binds.
TEST_F(EditorCtrlDevs, TheRowLineDescribesTheBoundDevice) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "RS232 Out");
  showPage(JIX_DEVTAB_CTRL_LIGHTING);
  choose(d.cboLightingDevType[0], "DMX Out");
  tyDev& rSerial = gaDevForDevChgs[static_cast<size_t>(getDevMapDevPtrForDevChgsLogicalDev(5, "RS232", -1))];
  tyDev& rDMX = gaDevForDevChgs[static_cast<size_t>(getDevMapDevPtrForDevChgsLogicalDev(4, "DMX", -1))];
  const struct {
    const char* sCase;
    std::function<void()> fnSet;
    int nGrp;
    std::string sLine;
  } kCases[] = {
      {"serial port with its speed",
       [&] {
         rSerial.sPhysicalDev = "\\\\.\\COM12";
         rSerial.bDummy = false;
         grProdForDevChgs.aCtrlSendLogicalDevs[0].nBaudRate = 19200;
       },
       5, "COM12, 19200"},
      {"serial dummy: no speed", [&] { rSerial.bDummy = true; }, 5, "COM12"},
      {"serial without a speed",
       [&] {
         rSerial.bDummy = false;
         grProdForDevChgs.aCtrlSendLogicalDevs[0].nBaudRate = 0;
       },
       5, "COM12"},
      {"DMX with a numeric serial",
       [&] {
         rDMX.sPhysicalDev = "DMX USB PRO";
         rDMX.bDummy = false;
         rDMX.nDMXNumSerial = 2108403;
         rDMX.sDMXSerial = "EN123456";
         rDMX.nPhysDevPtr = -1;
       },
       4, "DMX USB PRO (2108403)"},
      {"DMX with a serial text", [&] { rDMX.nDMXNumSerial = 0; }, 4, "DMX USB PRO (EN123456)"},
      {"DMX without a serial", [&] { rDMX.sDMXSerial = ""; }, 4, "DMX USB PRO"},
      {"DMX dummy", [&] { rDMX.bDummy = true; rDMX.nDMXNumSerial = 5; }, 4, "DMX USB PRO"},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnSet();
    if (r.nGrp == 5) WEP_displayCtrlPhysInfo(0);
    else WEP_displayLightingPhysInfo(0);
    EXPECT_EQ(guiGetGadgetText(r.nGrp == 5 ? d.txtCtrlPhysDevInfo[0] : d.txtLightingPhysDevInfo[0]), r.sLine);
  }
}


static std::vector<std::string> items(int nCombo) {
  std::vector<std::string> a;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++) a.push_back(guiGetGadgetItemText(nCombo, i));
  return a;
}

// The panes' choice lists, filled when a device of their type is first
// current; the DMX interfaces every time, with those the map names but
// this computer has not.
TEST_F(EditorCtrlDevs, EachPaneOffersItsChoicesAndTheMapsMissingInterfaces) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[1], "RS232 In");
  EXPECT_EQ(items(d.cboRS232Parity[1]),
            (std::vector<std::string>{"No Parity", "Even Parity", "Mark Parity", "Odd Parity", "Space Parity"}));
  EXPECT_EQ(guiGetGadgetItemData(d.cboRS232StopBits[1], 1), 15);
  EXPECT_EQ(guiCountGadgetItems(d.cboRS232BaudRate[1]), 13);
  EXPECT_EQ(guiGetGadgetItemText(d.cboRS232Handshaking[1], 1), "XON/XOFF handshaking");

  choose(d.cboCueDevType[2], "Network In");
  EXPECT_EQ(items(d.cboNetworkRole[1]),
            (std::vector<std::string>{"JIX is a Network Client", "JIX is a Network Server", "Dummy Network Connection"}));
  // Filled once: a second network device finds the list as it was left.
  guiClearGadgetItems(d.cboNetworkRole[1]);
  choose(d.cboCueDevType[3], "Network In");
  EXPECT_EQ(guiCountGadgetItems(d.cboNetworkRole[1]), 0);

  // DMX: an interface the map records but that is unplugged comes after
  // the present ones, by its recorded text, item data -1.
  choose(d.cboCueDevType[3], "DMX In");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(7, "C4", -1);
  ASSERT_GE(p, 0);
  gaDevForDevChgs[static_cast<size_t>(p)].sPhysicalDev = "DMX USB PRO";
  gaDevForDevChgs[static_cast<size_t>(p)].nDMXNumSerial = 0;
  gaDevForDevChgs[static_cast<size_t>(p)].sDMXSerial = "EN55";
  gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr = -1;
  takeBoxes();
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tPhysical Device must be selected\n") << "its interface is not here";
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 3);
  showPage(JIX_DEVTAB_CTRL_SEND);
  showPage(JIX_DEVTAB_CUE_CTRL);
  const std::vector<std::string> aDMX = items(d.cboDMXPhysDev[1]);
  ASSERT_EQ(aDMX.size(), gaDMXDevice.size() + 1);
  EXPECT_EQ(aDMX.back(), "DMX USB PRO (EN55)");
  EXPECT_EQ(guiGetGadgetItemData(d.cboDMXPhysDev[1], static_cast<int>(aDMX.size()) - 1), -1);
  EXPECT_EQ(chosen(d.cboDMXPhysDev[1]), "DMX USB PRO (EN55)") << "shown on the first entry not present";
  // No interface is here to take: the operator drops the device to move on.
  choose(d.cboCueDevType[3], "");
  ASSERT_EQ(takeBoxes(), "");

  // MIDI In last: a MIDI device not yet set up keeps the row current.
  choose(d.cboCueDevType[0], "MIDI In");
  EXPECT_EQ(guiCountGadgetItems(d.cboMidiChannel), 17);
  EXPECT_EQ(guiGetGadgetItemText(d.cboMidiDevId, 128), "127   7FH");
  EXPECT_EQ(guiGetGadgetItemText(d.cboGoMacro, 0), "0   00H");
  const std::vector<std::string> aFormats = items(d.cboMSCCommandFormat);
  ASSERT_EQ(aFormats.size(), 128u) << "an empty entry and formats 00H to 7EH";
  EXPECT_EQ(aFormats[2], "01H  Lighting (General)");
  EXPECT_EQ(aFormats[8], "07H") << "a format without a text";
  EXPECT_EQ(aFormats[127], "7EH");
  EXPECT_EQ(guiGetGadgetItemText(d.cboCtrlMethod, 2), "MIDI Show Control (MSC)");
  EXPECT_EQ(guiCountGadgetItems(d.cboMidiCommand[0]), 8);
  EXPECT_EQ(items(d.cboMidiCommand[18]),
            (std::vector<std::string>{"", "Note Off (8nH)", "Note On (9nH)", "Key Pressure (AnH)", "Control Change (BnH)"}))
      << "opening a favourite file takes no one-byte message";
  EXPECT_EQ(guiGetGadgetItemData(d.cboMidiVV[0], 1), -99);
  EXPECT_TRUE(grWEPCtrl.bMidiInListsLoaded);

  EXPECT_EQ(takeBoxes(), "");
}


// A MIDI In cue-control device in the live map needs the cues' MIDI/DMX
// cue field: the option is then shown on and cannot be cleared.
TEST_F(EditorCtrlDevs, AMidiInCueControlDeviceForcesTheMidiCueOption) {
  midiLoopbackUse({"Desk"});
  loadArrayMidiDevs();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  ASSERT_FALSE(grProd.bEnableMidiCue);
  EXPECT_EQ(getEnabled(gWEP.chkEnableMidiCue), 1);
  choose(gWEPDev.cboCueDevType[0], "MIDI In");
  // Apply checks the device: it needs its port, method and channel.
  choose(gWEPDev.cboMidiInPort, "Desk");
  choose(gWEPDev.cboCtrlMethod, "MIDI Note ON");
  choose(gWEPDev.cboMidiChannel, "1");
  takeBoxes();
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes().find("Validation Error"), std::string::npos);
  ASSERT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, 9);
  EXPECT_EQ(getOwnState(gWEP.chkEnableMidiCue), 1) << "at once, as Apply leaves the panel";
  EXPECT_EQ(getEnabled(gWEP.chkEnableMidiCue), 0);
  clickNode(aCue[q1].nNodeKey);
  clickNode(grProd.nNodeKey);
  EXPECT_TRUE(grProd.bEnableMidiCue);
  EXPECT_EQ(getOwnState(gWEP.chkEnableMidiCue), 1);
  EXPECT_EQ(getEnabled(gWEP.chkEnableMidiCue), 0);
}


static std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> a;
  size_t b = 0;
  for (size_t e; (e = s.find('\n', b)) != std::string::npos; b = e + 1) a.push_back(s.substr(b, e - b));
  if (b < s.size()) a.push_back(s.substr(b));
  return a;
}

// The MIDI In control method: what each shows and presets, and the text
// explaining how incoming messages are read.
TEST_F(EditorCtrlDevs, AMidiMethodPresetsItsCommandsAndExplainsThem) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "MIDI In");
  const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  auto assigned = [&] {
    std::vector<int> a;
    for (int n = 0; n < 20; n++)
      if (c.aMidiCommand[static_cast<size_t>(n)].nMidiCmd >= 0) a.push_back(n);
    return a;
  };

  choose(d.cboCtrlMethod, "Palladium");
  EXPECT_EQ(assigned(), (std::vector<int>{0, 1, 5, 6, 7, 8, 9}));
  EXPECT_EQ(c.aMidiCommand[9].nMidiCmd, 11);
  EXPECT_EQ(c.aMidiCommand[9].nMidiCC, 123);
  EXPECT_TRUE(shown(d.cntNonMSC));
  EXPECT_FALSE(shown(d.cntMSC));
  EXPECT_EQ(guiGetGadgetText(d.lblCommand[0]), "Play Cue 1-127");
  EXPECT_EQ(chosen(d.cboMidiCommand[9]), "Control Change (BnH)");
  EXPECT_TRUE(shown(d.cboMidiCC[9])) << "a fixed action names its controller";
  EXPECT_FALSE(shown(d.cboMidiCC[0])) << "the note carries the cue number";
  choose(d.cboMidiChannel, "3");
  EXPECT_EQ(c.nMidiChannel, 3);
  picture("prodprops_devices_cuectrl_midi.png");
  std::vector<std::string> aText = lines(guiGetGadgetText(d.edgMidiAssigns));
  ASSERT_GE(aText.size(), 3u);
  EXPECT_EQ(aText[0], "MIDI Channel: 3");
  EXPECT_EQ(aText[1], "'Go' Button            Note On 0") << "the Go button's line first";
  EXPECT_EQ(aText[2], "Play Cue 1-127         Note On 1-127");

  choose(d.cboCtrlMethod, "Custom");
  EXPECT_EQ(assigned().size(), 7u) << "Custom keeps the rows for editing";
  choose(d.cboMidiCommand[13], "Note On (9nH)");
  choose(d.cboMidiCC[13], "64");
  EXPECT_EQ(c.aMidiCommand[13].nMidiCC, 64);
  choose(d.cboCtrlMethod, "MIDI Note ON");
  EXPECT_EQ(assigned(), (std::vector<int>{0, 8})) << "another method throws the custom rows away";

  // Program change from 1: the data list reads 1 to 128.
  choose(d.cboCtrlMethod, "MIDI Program Change (1-128)");
  EXPECT_EQ(guiGetGadgetItemText(d.cboMidiCC[8], 1), "1");
  choose(d.cboMidiCC[8], "128");
  EXPECT_EQ(c.aMidiCommand[8].nMidiCC, 128);
  WEP_displaySpecialCueCmds();
  EXPECT_EQ(chosen(d.cboMidiCC[8]), "128");

  choose(d.cboCtrlMethod, "MIDI Show Control (MSC)");
  EXPECT_TRUE(assigned().empty()) << "show control has no command rows";
  EXPECT_EQ(c.nMscCommandFormat, 16);
  EXPECT_EQ(c.nGoMacro, 0);
  EXPECT_TRUE(shown(d.cntMSC));
  EXPECT_TRUE(shown(d.cboGoMacro));
  EXPECT_FALSE(shown(d.cntMidiSpecial));
  choose(d.cboMidiDevId, "10   0AH");
  EXPECT_EQ(c.nMidiDevId, 10);
  aText = lines(guiGetGadgetText(d.edgMidiAssigns));
  ASSERT_EQ(aText.size(), 19u);
  EXPECT_EQ(aText[4], " Dev.ID     0AH   JIX device ID");
  EXPECT_EQ(aText[6], " Format     10H   Sound (General)");
  EXPECT_EQ(aText[16], " Macro #    mmH   Macro 0(00H)=GO, else=MIDI Cue #");

  choose(d.cboCtrlMethod, "MIDI Machine Control (MMC)");
  EXPECT_TRUE(shown(d.cntMSC));
  EXPECT_FALSE(shown(d.cboMSCCommandFormat));
  EXPECT_FALSE(shown(d.cboGoMacro));
  EXPECT_EQ(c.nGoMacro, -1);
  EXPECT_EQ(lines(guiGetGadgetText(d.edgMidiAssigns)).size(), 9u);
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[0].nCtrlMethod, 0) << "nothing live before Apply";

  press(d.cmdUndoDevChgs);
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].nCtrlMethod, 0);
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].nDevType, -1);
  EXPECT_EQ(takeBoxes(), "");
}

// PC128 lists programs from 1, Custom as they are sent, from 0: the rows
// Custom keeps from PC128 answer the same program as before.
TEST_F(EditorCtrlDevs, ProgramRowsKeptByCustomAnswerTheSameProgram) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "MIDI In");
  const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  choose(d.cboCtrlMethod, "MIDI Program Change (1-128)");
  choose(d.cboMidiCommand[13], "Program Change (CnH)");
  choose(d.cboMidiCC[13], "1");
  ASSERT_EQ(c.aMidiCommand[8].nMidiCC, 128);
  choose(d.cboCtrlMethod, "Custom");
  EXPECT_EQ(c.aMidiCommand[8].nMidiCC, 127) << "program 128 as listed is sent as 127";
  EXPECT_EQ(chosen(d.cboMidiCC[8]), "127");
  EXPECT_EQ(c.aMidiCommand[13].nMidiCC, 0);
  EXPECT_EQ(chosen(d.cboMidiCC[13]), "0");
  const std::vector<std::string> aText = lines(guiGetGadgetText(d.edgMidiAssigns));
  ASSERT_FALSE(aText.empty());
  EXPECT_EQ(aText[0], "'Go' Button            Prg Chg 127") << "no channel chosen: the Go button's line first";
  choose(d.cboCtrlMethod, "MIDI Program Change (1-128)");
  choose(d.cboCtrlMethod, "Custom");
  EXPECT_EQ(c.aMidiCommand[8].nMidiCC, 127) << "the preset again, not shifted twice";
  EXPECT_EQ(takeBoxes(), "");
}

TEST(CtrlDevMidiAssign, EachSlotsMessageReadsAsTheOperatorSetIt) {
  const struct {
    int nCmdNo, nCmd, nCC, nVV;
    const char* sText;
  } kCases[] = {
      {8, 14, -1, -1, "Pitch Bend"},
      {8, 14, 3, -1, "Pitch Bend 3(LSB)"},
      {18, 9, 5, -1, "Note On 5, velocity 1-20"},
      {19, 11, 2, -1, "Ctrl Chg 2, velocity 0-12"},
      {0, 11, -1, -1, "Ctrl Chg"},
      {0, 11, 7, -1, "Ctrl Chg 7, value 1-127"},
      {0, 12, -1, -1, "Prg Chg 1-127"},
      {9, 11, 123, -99, "Ctrl Chg 123, value *"},
      {9, 11, 123, 0, "Ctrl Chg 123, value 0"},
      {8, -1, -1, -1, ""},
  };
  for (const auto& r : kCases)
    EXPECT_EQ(WEP_buildAssignForSpecial(r.nCmdNo, r.nCmd, r.nCC, r.nVV), r.sText) << r.nCmdNo << " " << r.nCmd;
}

// A fixed command on a program change that a port's Play Cue also takes
// costs that port a MIDI cue number; under PC128 the slot's program is the
// one listed (1 to 128), the cue number the program as it plays a cue.
TEST(CtrlDevMidiAssign, AProgramTakenByACommandNamesTheCueNumberItCosts) {
  const auto aDevices = gaMidiInDevice;
  const auto aControl = gaMidiControl;
  const tyWEPCtrlState rState = grWEPCtrl;
  const tyCueCtrlLogicalDev rDev = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  gaMidiInDevice.assign(1, tyMidiDevice{});
  gaMidiInDevice[0].bCueControl = true;
  for (const auto& [nMethod, sCue] : {std::pair<int, const char*>{6, "5"}, {5, "5"}}) {
    SCOPED_TRACE(nMethod);
    gaMidiControl.assign(1, tyMidiControl{});
    gaMidiControl[0].nCtrlMethod = nMethod;
    gaMidiControl[0].bProgramIsCue = nMethod == 5;
    gaMidiControl[0].aMidiCommand[0] = {12, -1, -1, 1};
    tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
    c.nCtrlMethod = nMethod;
    for (auto& m : c.aMidiCommand) m = tyMidiCommand{};
    c.aMidiCommand[0] = {12, -1, -1};
    c.aMidiCommand[9] = {12, 5, -1};  // Stop Everything on program 5
    grWEPCtrl.nCurrCueDevNo = 0;
    EXPECT_EQ(WEP_checkForMidiDuplicates(false), 1) << gsMidiDupMsg;
    EXPECT_NE(gsMidiDupMsg.find(std::string("MIDI Cue Number ") + sCue + " will not be available"), std::string::npos)
        << gsMidiDupMsg;
    EXPECT_EQ(WEP_checkForMidiDuplicates(true), 0) << "a warning alone";
  }
  gaMidiInDevice = aDevices;
  gaMidiControl = aControl;
  grWEPCtrl = rState;
  grProdForDevChgs.aCueCtrlLogicalDevs[0] = rDev;
}


// A MIDI In device on the loopback ports: the port another cue-control
// device holds is refused, each broken rule gives one box with the focus at
// the field at fault (the row stays current), and the live test lists what
// arrives on the port.
TEST_F(EditorCtrlDevs, AMidiInDeviceIsCheckedBeforeAnotherBecomesCurrentAndItsTestShowsTheBytes) {
  midiLoopbackUse({"Desk", "Keys"});
  loadArrayMidiDevs();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[1], "MIDI In");
  choose(d.cboMidiInPort, "Keys");
  choose(d.cboCtrlMethod, "MIDI Note ON");
  choose(d.cboMidiChannel, "1");
  clickRow(d.lblCueDevNo[0]);
  choose(d.cboCueDevType[0], "MIDI In");
  choose(d.cboMidiInPort, "Desk");
  ASSERT_EQ(takeBoxes(), "");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(7, "C1", -1);
  ASSERT_GE(p, 0);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sPhysicalDev, "Desk");
  EXPECT_EQ(guiGetGadgetText(d.txtCuePhysDevInfo[0]), "Desk");

  // C2 holds Keys: C1 cannot take it too.
  choose(d.cboMidiInPort, "Keys");
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice Keys is already assigned\n");
  EXPECT_EQ(chosen(d.cboMidiInPort), "Desk") << "the list back on the device's port";
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sPhysicalDev, "Desk");

  tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  // A map made on a computer without the port binds none.
  const int nDeskPort = gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr;
  const struct {
    const char* sCase;
    std::function<void()> fnBreak;
    std::string sBox;
    int nFocus;
  } kCases[] = {
      {"no port", [&] { gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr = -1; }, "MIDI In Port must be selected",
       d.cboMidiInPort},
      {"no method", [] {}, "Control Method must be selected", d.cboCtrlMethod},
      {"show control without a device id", [&] { choose(d.cboCtrlMethod, "MIDI Show Control (MSC)"); choose(d.cboMidiDevId, ""); },
       "The JIX Device Id must be selected for MSC messages", d.cboMidiDevId},
      {"notes without a channel", [&] { choose(d.cboCtrlMethod, "MIDI Note ON"); }, "MIDI Channel must be selected",
       d.cboMidiChannel},
      {"the Go button without its key", [&] { choose(d.cboMidiChannel, "2"); choose(d.cboMidiCC[8], ""); },
       "kk (key number) must be selected for 'Go' Button", gWEP.txtDummy},
      {"two commands on one message",
       [&] {
         choose(d.cboMidiCC[8], "0");
         choose(d.cboMidiCommand[4], "Note On (9nH)");
       },
       "DUPLICATED: Play Cue 1-127 and Stop Cue 1-127", gWEP.txtDummy},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnBreak();
    takeBoxes();
    clickRow(d.lblCueDevNo[1]);
    EXPECT_EQ(takeBoxes(), "Validation Error\t" + r.sBox + "\n");
    EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 0) << "the device stays current";
    EXPECT_EQ(guiGetActiveGadget(WET), r.nFocus) << "the focus at the field at fault";
    if (std::string(r.sCase) == "no port") gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr = nDeskPort;
  }
  EXPECT_NE(guiGetGadgetText(d.edgMidiAssigns).find("DUPLICATED: Play Cue 1-127 and Stop Cue 1-127"), std::string::npos)
      << "the assignment text names the overlap";
  takeBoxes();
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "") << "clicking the current row again checks nothing";
  choose(d.cboMidiCommand[4], "");
  EXPECT_EQ(c.aMidiCommand[4].nMidiCmd, -1);
  clickRow(d.lblCueDevNo[1]);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 1) << "put right, the other device is current";
  EXPECT_EQ(chosen(d.cboMidiInPort), "Keys") << "and its pane shows its own port";
  EXPECT_EQ(chosen(d.cboCtrlMethod), "MIDI Note ON");

  // The live test: the monitor lists what the controller sends on Keys.
  guiSetActiveGadget(d.cmdTestMidi);
  press(d.cmdTestMidi);
  ASSERT_TRUE(guiIsWindow(WMT));
  EXPECT_TRUE(gbTestMonitorOpen.load());
  midiLoopbackInject("Keys", {0x90, 0x05, 0x40});
  const std::string sLine = "Keys: NOTE ON 5  Velocity:64  Channel:1  Play Cue 5";
  const std::string sListed = monitorOnceItShows(sLine);
  EXPECT_NE(sListed.find(sLine), std::string::npos) << sListed;
  WMT_Form_Unload();
  closeMidiPorts();
  EXPECT_EQ(takeBoxes(), "");
}


// A network device's kind brings its defaults once; the fields follow the
// role and the dummy box; addresses typed reach the map entry and the
// network control entry, whose description the row shows.
TEST_F(EditorCtrlDevs, ANetworkDeviceTakesItsKindsDefaultsAndShowsItsAddress) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  choose(d.cboCtrlDevType[1], "MIDI Out");
  clickRow(d.lblCtrlDevNo[0]);
  tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[0];
  ASSERT_EQ(l.sLogicalDev, "Network");
  const auto entry0 = [] { return &gaDevForDevChgs[static_cast<size_t>(grWEPCtrl.nCurrCtrlDevMapDevPtr)]; };

  choose(d.cboCtrlRemoteDev, "Behringer X32 Digital Mixer");
  EXPECT_EQ(l.sLogicalDev, "X32") << "the kind proposes the name";
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlLogicalDev[0]), "X32");
  EXPECT_EQ(l.nNetworkProtocol, 1);
  EXPECT_EQ(l.nNetworkRole, 0);
  EXPECT_EQ(entry0()->nRemotePort, 10023);
  EXPECT_EQ(guiGetGadgetText(d.txtRemotePort[0]), "10023");
  EXPECT_EQ(getEnabled(d.cboNetworkProtocol[0]), 0);
  EXPECT_EQ(getEnabled(d.cboNetworkRole[0]), 0);
  EXPECT_EQ(getEnabled(d.txtRemotePort[0]), 0);
  EXPECT_TRUE(shown(d.cboDelayBeforeReloadNames));
  EXPECT_FALSE(shown(d.cntNetworkMsgResponses));

  choose(d.cboCtrlRemoteDev, "Any Device or Product");
  typeInto(d.txtRemoteHost[0], "10.0.0.300");
  EXPECT_NE(takeBoxes(), "") << "a dotted host that is no address is refused";
  EXPECT_EQ(guiGetActiveGadget(WET), d.txtRemoteHost[0]);
  typeInto(d.txtRemoteHost[0], " desk-pc ");
  EXPECT_EQ(takeBoxes(), "") << "a computer's name is taken as typed";
  EXPECT_EQ(entry0()->sRemoteHost, "desk-pc");
  typeInto(d.txtRemotePort[0], "4000");
  EXPECT_EQ(entry0()->nRemotePort, 4000);
  const int c = entry0()->nPhysDevPtr;
  ASSERT_GE(c, 0) << "the device has a network control entry";
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(c)].sRemoteHost, "desk-pc");
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(c)].nRemotePort, 4000);
  EXPECT_EQ(entry0()->sPhysicalDev, gaNetworkControl[static_cast<size_t>(c)].sNetworkDevDesc);
  EXPECT_NE(guiGetGadgetText(d.txtCtrlPhysDevInfo[0]).find("desk-pc:4000"), std::string::npos)
      << guiGetGadgetText(d.txtCtrlPhysDevInfo[0]);
  clearField(d.txtRemotePort[0]);
  EXPECT_EQ(entry0()->nRemotePort, -2) << "an emptied port is not set";
  WEP_displayCurrNetworkDevDesc();
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlPhysDevInfo[0]), "TCP server:port = desk-pc:?");
  typeInto(d.txtRemotePort[0], "4001");

  // Shown again, the kind's defaults are not applied again.
  clickRow(d.lblCtrlDevNo[1]);
  clickRow(d.lblCtrlDevNo[0]);
  EXPECT_EQ(entry0()->nRemotePort, 4001);
  EXPECT_EQ(guiGetGadgetText(d.txtRemotePort[0]), "4001");

  choose(d.cboNetworkRole[0], "Dummy Network Connection");
  EXPECT_FALSE(shown(d.txtRemoteHost[0]));
  EXPECT_FALSE(shown(d.txtLocalPort[0]));
  WEP_displayCurrNetworkDevDesc();
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlPhysDevInfo[0]), "TCP Dummy Network Connection");
  picture("prodprops_devices_network_out.png");

  // Cue control: another instance of this program is a TCP server on 59648.
  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "Network In");
  choose(d.cboCueRemoteDev, "JIX on another computer");
  const tyCueCtrlLogicalDev& cc = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  EXPECT_EQ(cc.nNetworkProtocol, 0);
  EXPECT_EQ(cc.nNetworkRole, 1);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(grWEPCtrl.nCurrCueDevMapDevPtr)].nLocalPort, 59648);
  EXPECT_EQ(guiGetGadgetText(d.txtLocalPort[1]), "59648");
  EXPECT_TRUE(shown(d.txtLocalPort[1]));
  EXPECT_FALSE(shown(d.txtRemoteHost[1]));
  EXPECT_EQ(getEnabled(d.cmdTestNetwork), 1);
  picture("prodprops_devices_network_in.png");
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, -1) << "nothing live before Apply";
}


// A dummy connection ticked on a client stays a dummy when the pane shows
// it again after a device of another role.
TEST_F(EditorCtrlDevs, ADummyClientShownAgainAfterAServerIsStillADummy) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  choose(d.cboCtrlDevType[1], "Network Out");
  clickRow(d.lblCtrlDevNo[0]);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0);
  const auto entry0 = [] { return &gaDevForDevChgs[static_cast<size_t>(grWEPCtrl.nCurrCtrlDevMapDevPtr)]; };
  typeInto(d.txtRemoteHost[0], "127.0.0.1");
  typeInto(d.txtRemotePort[0], "4000");
  guiInjectClick(d.chkNetworkDummy[0], 4, 4);
  settleAfter(40);
  ASSERT_TRUE(entry0()->bDummy);
  takeBoxes();
  clickRow(d.lblCtrlDevNo[1]);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1);
  choose(d.cboNetworkRole[0], "JIX is a Network Server");
  typeInto(d.txtLocalPort[0], "4100");
  clickRow(d.lblCtrlDevNo[0]);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0);
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[1].nNetworkRole, 1);
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nNetworkRole, 0);
  EXPECT_TRUE(entry0()->bDummy) << "still a dummy";
  EXPECT_EQ(getOwnState(d.chkNetworkDummy[0]), 1);
  // The dummy role given way to the client a kind brings takes its dummy
  // connection with it.
  guiInjectClick(d.chkNetworkDummy[0], 4, 4);
  settleAfter(40);
  choose(d.cboNetworkRole[0], "Dummy Network Connection");
  ASSERT_TRUE(entry0()->bDummy);
  choose(d.cboCtrlRemoteDev, "JIX on another computer");
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nNetworkRole, 0);
  EXPECT_FALSE(entry0()->bDummy);
  EXPECT_EQ(getOwnState(d.chkNetworkDummy[0]), 0);
  EXPECT_EQ(takeBoxes(), "");
}

// The response rows of a control-send network device, and the message
// list and X32 buttons of a cue-control one.
TEST_F(EditorCtrlDevs, NetworkResponsesAreStoredAsTypedAndTheCueMessagesAreListed) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[0];
  typeInto(d.txtNetworkReceiveMsg[0], "  Login: ");
  EXPECT_EQ(l.aMsgResponse[0].sReceiveMsg, "  Login: ") << "stored exactly as typed";
  EXPECT_EQ(l.aMsgResponse[0].sReceiveMsgComparable, "login:");
  typeInto(d.txtNetworkReceiveMsg[2], "Ready");
  EXPECT_EQ(l.nMaxMsgResponse, 2);
  choose(d.cboNetworkMsgAction[0], "Send a reply");
  EXPECT_EQ(getEnabled(d.txtNetworkReplyMsg[0]), 1);
  typeInto(d.txtNetworkReplyMsg[0], "secret");
  EXPECT_EQ(l.aMsgResponse[0].sReplyMsg, "secret");
  choose(d.cboNetworkMsgAction[0], "None");
  EXPECT_EQ(l.aMsgResponse[0].sReplyMsg, "") << "no reply without the reply action";
  EXPECT_EQ(guiGetGadgetText(d.txtNetworkReplyMsg[0]), "");
  EXPECT_EQ(getEnabled(d.txtNetworkReplyMsg[0]), 0);
  clearField(d.txtNetworkReceiveMsg[2]);
  EXPECT_EQ(l.nMaxMsgResponse, 0) << "the last row in use is row 0 again";

  choose(d.cboCtrlRemoteDev, "PJ-Net Controlled Projector (eg Sanyo, Sony, Eiki, Christie)");
  EXPECT_EQ(l.aMsgResponse[0].sReceiveMsg, "PASSWORD:");
  EXPECT_EQ(l.aMsgResponse[1].nMsgAction, 3);
  EXPECT_EQ(l.aMsgResponse[2].sReceiveMsg, "PJLINK 0");
  EXPECT_EQ(l.aMsgResponse[2].sReceiveMsgComparable, "pjlink 0") << "compared as a typed one is";
  EXPECT_EQ(l.nMaxMsgResponse, 2);
  EXPECT_EQ(getEnabled(d.txtNetworkReceiveMsg[0]), 0) << "the login rows are locked";
  EXPECT_EQ(getEnabled(d.txtNetworkReceiveMsg[3]), 1);
  EXPECT_EQ(getEnabled(d.chkNetworkReplyMsgAddCR), 0);
  EXPECT_TRUE(l.bReplyMsgAddCR);
  EXPECT_EQ(l.nRemoteDev, 2);

  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "Network In");
  // The format chooser shows each of its choices whole.
  ASSERT_EQ(guiCountGadgetItems(d.cboNetworkMsgFormat), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_GE(guiGadgetWidth(d.cboNetworkMsgFormat), guiComboItemWidth(d.cboNetworkMsgFormat, i))
        << guiGetGadgetItemText(d.cboNetworkMsgFormat, i);
  std::vector<std::string> aText = lines(guiGetGadgetText(d.edgNetworkAssigns));
  ASSERT_EQ(aText.size(), 14u);
  EXPECT_EQ(aText[0], "'Go' button:     jixGo(\"0\") NB 0 is zero");
  choose(d.cboNetworkMsgFormat, "Show OSC message formats");
  aText = lines(guiGetGadgetText(d.edgNetworkAssigns));
  ASSERT_EQ(aText.size(), 17u);
  EXPECT_EQ(aText[13], "Set Master Fader dB: /fader/setmaster ,f n.n");

  choose(d.cboCueRemoteDev, "Behringer X32 Digital Mixer");
  EXPECT_TRUE(shown(d.cntX32Special));
  EXPECT_FALSE(shown(d.cboNetworkMsgFormat));
  EXPECT_EQ(guiGetGadgetText(d.edgNetworkAssigns), "") << "no button assigned";
  ASSERT_EQ(guiCountGadgetItems(d.cboX32Command[0]), 24);
  EXPECT_EQ(guiGetGadgetItemText(d.cboX32Command[0], 0), "Button A-5");
  EXPECT_EQ(guiGetGadgetItemText(d.cboX32Command[0], 23), "Button C-12");
  choose(d.cboX32Command[0], "Button A-9");
  choose(d.cboX32Command[3], "Button B-5");
  const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  EXPECT_EQ(c.aX32Btn[0], 5);
  EXPECT_EQ(c.aX32Btn[3], 9);
  EXPECT_EQ(lines(guiGetGadgetText(d.edgNetworkAssigns)),
            (std::vector<std::string>{"'Go' Button: /-stat/userpar/05/value ,i 127",
                                      "Go To Top: /-stat/userpar/09/value ,i 127"}));
  choose(d.cboCueRemoteDev, "Behringer X32 Compact Mixer");
  EXPECT_EQ(guiGetGadgetItemText(d.cboX32Command[0], 0), "Button A-1");
  EXPECT_EQ(chosen(d.cboX32Command[0]), "Button A-5") << "the button keeps its slot";
  picture("prodprops_devices_network_x32.png");
  EXPECT_EQ(takeBoxes(), "");
}


// Two X32 cue-control devices of different models: each shown names the
// buttons of its own model, whichever was shown before it.
TEST_F(EditorCtrlDevs, EachX32CueControlDeviceShowsItsOwnModelsButtons) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "Network In");
  choose(d.cboCueRemoteDev, "Behringer X32 Digital Mixer");
  choose(d.cboX32Command[0], "Button A-9");
  typeInto(d.txtRemoteHost[1], "10.0.0.5");
  choose(d.cboCueDevType[1], "Network In");
  clickRow(d.lblCueDevNo[1]);
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 1);
  choose(d.cboCueRemoteDev, "Behringer X32 Compact Mixer");
  choose(d.cboX32Command[0], "Button B-2");
  typeInto(d.txtRemoteHost[1], "10.0.0.6");
  ASSERT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[1].aX32Btn[0], 10);
  clickRow(d.lblCueDevNo[0]);
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 0);
  EXPECT_EQ(guiGetGadgetItemText(d.cboX32Command[0], 0), "Button A-5");
  EXPECT_EQ(chosen(d.cboX32Command[0]), "Button A-9");
  clickRow(d.lblCueDevNo[1]);
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 1);
  EXPECT_EQ(guiGetGadgetItemText(d.cboX32Command[0], 0), "Button A-1");
  EXPECT_EQ(chosen(d.cboX32Command[0]), "Button B-2");
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].aX32Btn[0], 5);
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[1].aX32Btn[0], 10);
  EXPECT_EQ(takeBoxes(), "");
}

// A network device lacking what its role needs keeps its row current with
// one box and the focus at the field; a cue-control server's live test
// listens, and the monitor lists what a real client sends it.
TEST_F(EditorCtrlDevs, ANetworkDeviceIsCheckedAndItsTestListsWhatAClientSends) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  choose(d.cboCtrlDevType[1], "HTTP Request");
  clickRow(d.lblCtrlDevNo[0]);
  takeBoxes();
  const struct {
    const char* sCase;
    std::function<void()> fnSet;
    std::string sBox;
    int nFocus;
  } kCases[] = {
      {"client without a host", [] {}, "Server Name or IP Address must be entered", d.txtRemoteHost[0]},
      {"client without a port", [&] { typeInto(d.txtRemoteHost[0], "127.0.0.1"); }, "Port No. must be entered",
       d.txtRemotePort[0]},
      {"a response without its action",
       [&] {
         typeInto(d.txtRemotePort[0], "4000");
         typeInto(d.txtNetworkReceiveMsg[1], "Login:");
         choose(d.cboNetworkMsgAction[1], "");
       },
       "Action Required must be selected", d.cboNetworkMsgAction[1]},
      {"a dummy is checked for its responses too",
       [&] {
         guiInjectClick(d.chkNetworkDummy[0], 4, 4);
         settleAfter(40);
         clearField(d.txtRemoteHost[0]);
       },
       "Action Required must be selected", d.cboNetworkMsgAction[1]},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnSet();
    takeBoxes();
    clickRow(d.lblCtrlDevNo[1]);
    EXPECT_EQ(takeBoxes(), "Validation Error\t" + r.sBox + "\n");
    EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0);
    EXPECT_EQ(guiGetActiveGadget(WET), r.nFocus);
  }
  choose(d.cboNetworkMsgAction[1], "None");
  clickRow(d.lblCtrlDevNo[1]);
  EXPECT_EQ(takeBoxes(), "") << "a dummy needs no address";
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1);

  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "Network In");
  const int nPort = jixtest::freePortPair(0);
  ASSERT_GT(nPort, 0);
  typeInto(d.txtLocalPort[1], std::to_string(nPort));
  press(d.cmdTestNetwork);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_TRUE(guiIsWindow(WMT));
  jixtest::NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(nPort)), "ok") << "the device listens";
  ASSERT_EQ(peer.ask("send " + jixtest::NetPeer::hex("jixGo(\"1\")\r")), "ok");
  const std::string sListed = monitorOnceItShows("jixGo");
  EXPECT_NE(sListed.find("jixGo(\"1\")"), std::string::npos) << sListed;
  WMT_Form_Unload();
  closeNetwork();
}

// A cue-control device set to Network In, given another type and then set
// to Network In again is a new network device: its test listens on the port
// it now has, not on the one the device had before.
TEST_F(EditorCtrlDevs, TheNetworkTestOfADeviceRetypedInTheEditorListensOnItsNewPort) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  const int nPort = jixtest::freePortPair(0);
  ASSERT_GT(nPort, 0);
  choose(d.cboCueDevType[0], "Network In");
  typeInto(d.txtLocalPort[1], std::to_string(nPort));
  choose(d.cboCueDevType[0], "MIDI In");
  choose(d.cboCueDevType[0], "Network In");
  typeInto(d.txtLocalPort[1], std::to_string(nPort + 1));
  takeBoxes();
  press(d.cmdTestNetwork);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_TRUE(guiIsWindow(WMT));
  jixtest::NetPeer peer;
  EXPECT_NE(peer.ask("tcp " + std::to_string(nPort)), "ok") << "the old port is not listened on";
  ASSERT_EQ(peer.ask("tcp " + std::to_string(nPort + 1)), "ok") << "the device listens on its port";
  ASSERT_EQ(peer.ask("send " + jixtest::NetPeer::hex("jixGo(\"2\")\r")), "ok");
  const std::string sListed = monitorOnceItShows("jixGo");
  EXPECT_NE(sListed.find("jixGo(\"2\")"), std::string::npos) << sListed;
  // The monitor holds the cue control: the editor waits until it is closed.
  ASSERT_NO_FATAL_FAILURE(editorWaitsForTheMonitor());
}


// Serial devices on pseudo-terminal pairs: the default button follows the
// seven settings, a port shared by a send and the input must have one set of
// settings, only one serial input may be mapped, and the input test lists
// what arrives on the line.
TEST_F(EditorCtrlDevs, SerialDevicesShareAPortOnlyWithOneSetOfSettingsAndTheTestListsTheLine) {
  jixtest::PtyPair a, b;
  ASSERT_FALSE(a.sSlave.empty());
  jixtest::useOnlySerialPorts(a.sSlave + ":" + b.sSlave);
  initRS232Control();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "RS232 Out");
  choose(d.cboRS232Port[0], a.sSlave);
  tyCtrlSendLogicalDev& out = grProdForDevChgs.aCtrlSendLogicalDevs[0];
  EXPECT_EQ(getEnabled(d.cmdRS232Default[0]), 0) << "the settings are the defaults";
  EXPECT_EQ(guiGetGadgetText(d.cmdRS232Default[0]), "Set " + a.sSlave + " to Default Settings");
  choose(d.cboRS232StopBits[0], "1.5");
  EXPECT_FLOAT_EQ(out.fStopBits, 1.5f);
  EXPECT_EQ(getEnabled(d.cmdRS232Default[0]), 1);
  press(d.cmdRS232Default[0]);
  EXPECT_FLOAT_EQ(out.fStopBits, 1.0f);
  EXPECT_EQ(chosen(d.cboRS232StopBits[0]), "1");
  EXPECT_EQ(getEnabled(d.cmdRS232Default[0]), 0);
  choose(d.cboRS232BaudRate[0], "19200");
  EXPECT_EQ(out.nBaudRate, 19200);
  EXPECT_EQ(guiGetGadgetText(d.txtCtrlPhysDevInfo[0]), a.sSlave + ", 19200");
  picture("prodprops_devices_serial_out.png");

  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "RS232 In");
  choose(d.cboRS232Port[1], a.sSlave);
  EXPECT_EQ(lines(guiGetGadgetText(d.edgRS232Assigns)).size(), 8u);
  choose(d.cboCueDevType[1], "MIDI In");
  EXPECT_EQ(takeBoxes(),
            "Validation Error\tSerial Port " + a.sSlave +
                " is assigned to both Control Send and Cue Control but the following settings are different and must be "
                "identical:\r\nBaud Rate (19200 / 9600)\n");
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 0) << "the input stays current";
  choose(d.cboRS232Port[1], b.sSlave);
  clickRow(d.lblCueDevNo[1]);
  EXPECT_EQ(takeBoxes(), "") << "different ports may differ";
  choose(d.cboCueDevType[1], "RS232 In");
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tYou cannot select more than one Serial Port for input (Cue Control)\n");
  choose(d.cboCueDevType[1], "");
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 0);

  EXPECT_EQ(getEnabled(d.cmdTestRS232), 1);
  press(d.cmdTestRS232);
  ASSERT_TRUE(guiIsWindow(WMT));
  b.send("jixGo(\"7\")\r");
  const std::string sListed = monitorOnceItShows("jixGo");
  EXPECT_NE(sListed.find("jixGo(\"7\")"), std::string::npos) << sListed;
  ASSERT_NO_FATAL_FAILURE(editorWaitsForTheMonitor());
  closeRS232();
  jixtest::forgetSerialPorts();
}


// A serial device whose port this computer lacks (an adapter unplugged, a
// map brought from another computer) keeps the port its map names while it
// is only looked at: the panel's own showing of it is no choice of a port or
// of a setting.
TEST_F(EditorCtrlDevs, ASerialDeviceShownKeepsThePortItsMapNamesWhenThisComputerLacksIt) {
  jixtest::PtyPair a;
  ASSERT_FALSE(a.sSlave.empty());
  jixtest::useOnlySerialPorts(a.sSlave);
  initRS232Control();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "RS232 Out");
  choose(d.cboRS232Port[0], a.sSlave);
  choose(d.cboRS232BaudRate[0], "19200");
  choose(d.cboCtrlDevType[1], "RS232 Out");
  const std::string sLamp = grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev;
  const std::string sGone = grProdForDevChgs.aCtrlSendLogicalDevs[1].sLogicalDev;
  ASSERT_NE(sLamp, sGone);
  // The second device's entry as the map holds it here: a port not offered.
  const int p = getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_CTRL_SEND, sGone, -1);
  ASSERT_GE(p, 0);
  tyDev* e = &gaDevForDevChgs[static_cast<size_t>(p)];
  e->sPhysicalDev = "COM9";
  e->nPhysDevPtr = -1;
  clickRow(d.lblCtrlDevNo[0]);
  ASSERT_EQ(chosen(d.cboRS232Port[0]), a.sSlave);
  gbProdPropsChanged = false;
  clickRow(d.lblCtrlDevNo[1]);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1);
  EXPECT_EQ(chosen(d.cboRS232Port[0]), "") << "the port is not on offer";
  EXPECT_EQ(chosen(d.cboRS232BaudRate[0]), "9600") << "its own rate shown";
  EXPECT_EQ(e->sPhysicalDev, "COM9");
  EXPECT_EQ(e->nPhysDevPtr, -1);
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[1].nBaudRate, 9600);
  EXPECT_FALSE(gbProdPropsChanged) << "looking changes nothing";
  clickRow(d.lblCtrlDevNo[0]);
  EXPECT_EQ(entry(JIX_DEVGRP_CTRL_SEND, sLamp)->sPhysicalDev, a.sSlave);
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nBaudRate, 19200);
  EXPECT_EQ(e->sPhysicalDev, "COM9");
  EXPECT_EQ(takeBoxes(), "");
  jixtest::forgetSerialPorts();
}

// A MIDI device whose port is not connected (an interface unplugged) keeps
// the port its map names while it is only looked at, in either group.
TEST_F(EditorCtrlDevs, AMidiDeviceShownKeepsThePortItsMapNamesWhenItIsNotConnected) {
  midiLoopbackUse({"Desk", "Keys"});
  loadArrayMidiDevs();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  const struct {
    int nPage, nGrp, nPort;
    const char* sType;
    const int* pRowType;
    const int* pRowNo;
    int* pnCurr;
  } kCases[] = {
      {JIX_DEVTAB_CTRL_SEND, JIX_DEVGRP_CTRL_SEND, d.cboMidiOutPort, "MIDI Out", d.cboCtrlDevType.data(),
       d.lblCtrlDevNo.data(), &grWEPCtrl.nCurrCtrlDevNo},
      {JIX_DEVTAB_CUE_CTRL, JIX_DEVGRP_CUE_CTRL, d.cboMidiInPort, "MIDI In", d.cboCueDevType.data(),
       d.lblCueDevNo.data(), &grWEPCtrl.nCurrCueDevNo},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sType);
    showPage(c.nPage);
    const bool bIn = c.nGrp == JIX_DEVGRP_CUE_CTRL;
    for (int nRow : {0, 1}) {
      choose(c.pRowType[nRow], c.sType);
      choose(c.nPort, nRow == 0 ? "Desk" : "Keys");
      if (bIn) {
        choose(d.cboCtrlMethod, "MIDI Note ON");
        choose(d.cboMidiChannel, nRow == 0 ? "1" : "2");
      }
    }
    clickRow(c.pRowNo[0]);
    ASSERT_EQ(*c.pnCurr, 0) << takeBoxes();
    ASSERT_EQ(chosen(c.nPort), "Desk");
    // The second device's entry as the map holds it with its interface
    // unplugged.
    const std::string sName = bIn ? grProdForDevChgs.aCueCtrlLogicalDevs[1].sLogicalDev
                                  : grProdForDevChgs.aCtrlSendLogicalDevs[1].sLogicalDev;
    const int p = getDevMapDevPtrForDevChgsLogicalDev(c.nGrp, sName, -1);
    ASSERT_GE(p, 0);
    tyDev& r = gaDevForDevChgs[static_cast<size_t>(p)];
    r.sPhysicalDev = "Synth";
    r.nPhysDevPtr = -1;
    clickRow(c.pRowNo[1]);
    ASSERT_EQ(*c.pnCurr, 1) << takeBoxes();
    EXPECT_EQ(chosen(c.nPort), "") << "not connected, not on offer";
    EXPECT_EQ(r.sPhysicalDev, "Synth");
    EXPECT_EQ(r.nPhysDevPtr, -1);
    EXPECT_EQ(takeBoxes(), "");
  }
  closeMidiPorts();
}

// One MIDI Out device at most is used for timecode cues.
TEST_F(EditorCtrlDevs, ForMTCMovesToTheDeviceCheckedLast) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "MIDI Out");
  choose(d.cboCtrlDevType[1], "MIDI Out");
  const auto& a = grProdForDevChgs.aCtrlSendLogicalDevs;
  clickRow(d.lblCtrlDevNo[0]);
  press(d.chkForMTC);
  EXPECT_TRUE(a[0].bForMTC);
  clickRow(d.lblCtrlDevNo[1]);
  EXPECT_EQ(getOwnState(d.chkForMTC), 0) << "the pane shows the device's own flag";
  press(d.chkForMTC);
  EXPECT_TRUE(a[1].bForMTC);
  EXPECT_FALSE(a[0].bForMTC) << "taken from the device that had it";
  press(d.chkForMTC);
  EXPECT_FALSE(a[1].bForMTC);
  EXPECT_FALSE(a[0].bForMTC) << "unchecking leaves the others";
  EXPECT_FALSE(grProd.aCtrlSendLogicalDevs[1].bForMTC) << "nothing live before Apply";
  EXPECT_EQ(takeBoxes(), "");
}

// A timecode cue's device mark taken off, another node clicked before Apply
// (the check then still saw the live mark), then applied: the save is
// refused, as it is when Apply comes first.
TEST_F(EditorCtrlDevs, ATimecodeMarkTakenOffAndAppliedAfterANodeChangeStillStopsTheSave) {
  ASSERT_NO_FATAL_FAILURE(markATimecodeCuesDeviceAndSave());
  const auto& d = gWEPDev;
  clickRow(d.lblCtrlDevNo[0]);
  press(d.chkForMTC);
  ASSERT_FALSE(grProdForDevChgs.aCtrlSendLogicalDevs[0].bForMTC);
  // The move is refused for the changes waiting.
  clickNode(aCue[q1].nNodeKey);
  ASSERT_LT(nEditCuePtr, 0);
  EXPECT_NE(takeBoxes().find("You have unapplied device changes."), std::string::npos);
  ASSERT_EQ(getEnabled(d.cmdApplyDevChgs), 1) << "the change still waits";
  press(d.cmdApplyDevChgs);
  ASSERT_FALSE(grProd.aCtrlSendLogicalDevs[0].bForMTC);
  takeBoxes();
  EXPECT_EQ(valProd(), 0);
  EXPECT_EQ(takeBoxes(), "JIX 11\tCue Q1 is an MTC cue but in Production Properties there is no Control Send "
                         "MIDI Output Device currently marked as 'For MTC'\n");
}

// A timecode cue's device marked For MTC and another node clicked before
// Apply: the move is refused for the change waiting, not with a box saying
// that no device is marked; once applied the move goes through.
TEST_F(EditorCtrlDevs, ATimecodeMarkWaitingForApplyIsNotCalledMissingAtANodeChange) {
  ASSERT_NO_FATAL_FAILURE(markATimecodeCuesDevice());
  const auto& d = gWEPDev;
  ASSERT_TRUE(grProdForDevChgs.aCtrlSendLogicalDevs[0].bForMTC);
  ASSERT_FALSE(grProd.aCtrlSendLogicalDevs[0].bForMTC);
  takeBoxes();
  clickNode(aCue[q1].nNodeKey);
  ASSERT_LT(nEditCuePtr, 0);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("You have unapplied device changes."), std::string::npos) << sBoxes;
  EXPECT_EQ(sBoxes.find("is an MTC cue"), std::string::npos) << sBoxes;
  press(d.cmdApplyDevChgs);
  ASSERT_TRUE(grProd.aCtrlSendLogicalDevs[0].bForMTC);
  takeBoxes();
  clickNode(aCue[q1].nNodeKey);
  EXPECT_EQ(nEditCuePtr, q1);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(valProd(), 1);
}

// The Apply that marked a timecode cue's device undone: the save is refused
// again, though the mark had already passed the check.
TEST_F(EditorCtrlDevs, AnUndoneTimecodeMarkStopsTheSave) {
  ASSERT_NO_FATAL_FAILURE(markATimecodeCuesDeviceAndSave());
  undo();
  settleAfter(60);
  ASSERT_FALSE(grProd.aCtrlSendLogicalDevs[0].bForMTC) << "the mark's Apply undone";
  takeBoxes();
  EXPECT_EQ(valProd(), 0);
  EXPECT_NE(takeBoxes().find("Cue Q1 is an MTC cue"), std::string::npos);
}

// The DMX panes on simulated interfaces: a one-port DMX USB PRO, a two-port
// Mk2 and the Dummy the program always lists last.
class EditorCtrlDMX : public EditorCtrlDevs {
protected:
  void SetUp() override {
    EditorCtrlDevs::SetUp();
    dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO", "EN5"), dmxSimDevice("DMX USB PRO Mk2", "EN7")});
    for (int i = 0; i < 2; i++) dmxSimClearWritten(i);
  }
  void TearDown() override {
    WDT_Form_Unload();
    grSession.nDMXInEnabled = 0;
    EditorCtrlDevs::TearDown();
    dmxsim::releaseInterfaces();
  }
  // The operator picks the item that carries nData.
  void chooseData(int nCombo, int nData) {
    const int nItem = indexForComboBoxData(nCombo, nData, -1);
    ASSERT_GE(nItem, 0) << nData << " offered";
    guiSetGadgetState(nCombo, nItem);
    settleAfter(40);
  }
  // The cue-control page with a DMX In device on the first interface, applied.
  void openWithAppliedDMXIn() {
    ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
    const auto& d = gWEPDev;
    choose(d.cboCueDevType[0], "DMX In");
    chooseData(d.cboDMXPhysDev[1], kPro);
    press(d.cmdApplyDevChgs);
    takeBoxes();  // the fixture's outputs have no auto-include, which Apply asks about
    ASSERT_EQ(getEnabled(d.cmdApplyDevChgs), 0) << "nothing pending once applied";
  }
  void clickOption(int nOption) {
    guiInjectClick(nOption, 4, 4);
    settleAfter(40);
  }
  static std::vector<std::string> items(int nCombo) {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(nCombo); i++) a.push_back(guiGetGadgetItemText(nCombo, i));
    return a;
  }
  // Whether a frame of a port's levels (the message label names the port)
  // with all 512 channels at nLevel reaches the interface within 3 s.
  static bool frameAtLevelWritten(int nInterface, int nLabel, std::uint8_t nLevel) {
    for (int t = 0; t < 3000; t++) {
      for (const tyDmxSimMessage& m : dmxSimWritten(nInterface))
        if (m.nLabel == nLabel && m.data.size() >= 513 && std::count(m.data.begin() + 1, m.data.begin() + 513, nLevel) == 512)
          return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Levels left in the send buffer from index nFrom (1 is the first port's
  // channel 1), as the cues of an earlier set-up leave them: the buffers
  // never shrink.
  static void leaveLevels(size_t nFrom, std::uint8_t nLevel) {
    std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
    if (gaDMXSendData.size() < nFrom + 512) gaDMXSendData.resize(nFrom + 512);
    std::fill(gaDMXSendData.begin() + static_cast<std::ptrdiff_t>(nFrom),
              gaDMXSendData.begin() + static_cast<std::ptrdiff_t>(nFrom + 512), nLevel);
  }
  static constexpr int kPro = 0, kMk2 = 1;
};

// The DMX In pane: the interface and its ports, notation, trigger and
// command channels shown and stored in the working copies; a refused
// channel keeps the stored one; each broken rule of the device or of the
// DMX set-up gives one box with the focus at the field at fault.
TEST_F(EditorCtrlDMX, TheDMXInPaneStoresItsSettingsAndEachBrokenRuleGivesOneBox) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "DMX In");
  ASSERT_TRUE(shown(d.cntDMXSettings[1]));
  const int p = getDevMapDevPtrForDevChgsLogicalDev(7, "C1", -1);
  ASSERT_GE(p, 0);
  tyDev& e = gaDevForDevChgs[static_cast<size_t>(p)];
  tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  EXPECT_EQ(guiGetGadgetText(d.lblDMXCommand[0]), "'Go' Button");
  EXPECT_EQ(guiGetGadgetText(d.lblDMXCommand[6]), "Master Fader");
  EXPECT_EQ(guiGetGadgetText(d.lblDMXCommand[8]), "Upper Limit of Play Cue #");
  EXPECT_EQ(guiGetGadgetText(d.txtDMXChannel[6]), "") << "a channel not used shows nothing";
  EXPECT_EQ(guiGetGadgetState(d.optDMXInPref[0]), 1);
  EXPECT_EQ(guiGetGadgetState(d.optDMXTrgCtrl[0]), 1);
  EXPECT_EQ(guiCountGadgetItems(d.cboDMXTrgValue), 255);
  EXPECT_EQ(chosen(d.cboDMXTrgValue), "255");
  EXPECT_EQ(getEnabled(d.cboDMXTrgValue), 1);

  // Interface and port.
  chooseData(d.cboDMXPhysDev[1], kMk2);
  EXPECT_EQ(e.nPhysDevPtr, kMk2);
  EXPECT_EQ(e.sPhysicalDev, "DMX USB PRO Mk2");
  EXPECT_EQ(e.sDMXSerial, "EN7");
  EXPECT_TRUE(shown(d.cboDMXPort[1])) << "two ports: the port list is offered";
  EXPECT_EQ(items(d.cboDMXPort[1]), (std::vector<std::string>{"1", "2"}));
  chooseData(d.cboDMXPort[1], 2);
  EXPECT_EQ(e.nDMXPort, 2);
  chooseData(d.cboDMXPhysDev[1], kPro);
  EXPECT_EQ(e.sPhysicalDev, "DMX USB PRO");
  EXPECT_EQ(e.nDMXPort, 1) << "port 2 of a one-port interface becomes 1";
  EXPECT_FALSE(shown(d.cboDMXPort[1]));
  EXPECT_FALSE(shown(d.lblDMXPort[1]));
  EXPECT_EQ(getEnabled(d.cmdTestDMX), 1) << "a real interface can be tested";
  chooseData(d.cboDMXPhysDev[1], static_cast<int>(gaDMXDevice.size()) - 1);
  EXPECT_TRUE(e.bDummy);
  EXPECT_EQ(getEnabled(d.cmdTestDMX), 0) << "the Dummy cannot be tested";
  chooseData(d.cboDMXPhysDev[1], kPro);
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 1);

  // Notation and trigger: 200 has no percentage item; 78% (199) is nearest.
  c.nDMXTrgValue = 200;
  clickOption(d.optDMXInPref[1]);
  EXPECT_EQ(c.nDMXPref, 1);
  EXPECT_EQ(guiCountGadgetItems(d.cboDMXTrgValue), 100);
  EXPECT_EQ(c.nDMXTrgValue, 199);
  EXPECT_EQ(chosen(d.cboDMXTrgValue), "78%");
  choose(d.cboDMXTrgValue, "10%");
  EXPECT_EQ(c.nDMXTrgValue, dmxPercentToLevel(10));
  clickOption(d.optDMXTrgCtrl[1]);
  EXPECT_EQ(c.nDMXTrgCtrl, 1);
  EXPECT_EQ(getEnabled(d.cboDMXTrgValue), 0) << "the value belongs to the first rule only";
  clickOption(d.optDMXTrgCtrl[2]);
  EXPECT_EQ(c.nDMXTrgCtrl, 2);
  EXPECT_EQ(getEnabled(d.cboDMXTrgValue), 0);
  clickOption(d.optDMXTrgCtrl[0]);
  EXPECT_EQ(getEnabled(d.cboDMXTrgValue), 1);
  EXPECT_EQ(takeBoxes(), "");

  // Command channels.
  const struct {
    const char* sTyped;
    std::string sBox;
    int nStored;
  } kChannels[] = {
      {"40", "", 40},
      {"0", "'Master Fader' DMX Channel must be between 1 and 512", 40},
      {"513", "'Master Fader' DMX Channel must be between 1 and 512", 40},
      {"512", "", 512},
      {"", "", -2},
  };
  for (const auto& r : kChannels) {
    SCOPED_TRACE(r.sTyped);
    typeOrClear(d.txtDMXChannel[6], r.sTyped);
    EXPECT_EQ(takeBoxes(), r.sBox.empty() ? "" : "Validation Error\t" + r.sBox + "\n");
    EXPECT_EQ(c.aDMXCommand[6], r.nStored);
    if (!r.sBox.empty()) typeOrClear(d.txtDMXChannel[6], std::to_string(r.nStored));
    takeBoxes();
  }
  typeInto(d.txtDMXChannel[0], "12");
  EXPECT_EQ(c.aDMXCommand[0], 12);
  picture("prodprops_devices_cuectrl_dmx.png");
  WEP_displayDMXDetails();
  EXPECT_EQ(guiGetGadgetText(d.txtDMXChannel[0]), "12");
  EXPECT_EQ(guiGetGadgetState(d.optDMXInPref[1]), 1);

  // The checks when another device is to become current.
  // A send on DMX Out, as a map written elsewhere may hold.
  const int nOut = addDevToDevChgs(5, 4, 0, "Send", 0, 0, grProdForDevChgs.nDevMapCPtr);
  ASSERT_GE(nOut, 0);
  auto out = [nOut]() -> tyDev& { return gaDevForDevChgs[static_cast<size_t>(nOut)]; };
  const struct {
    const char* sCase;
    std::function<void()> fnBreak;
    std::string sBox;
    int nFocus;  // 0: a rule of the whole set-up, the focus stays
  } kCases[] = {
      {"no interface", [&] { gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr = -1; },
       "Physical Device must be selected", d.cboDMXPhysDev[1]},
      {"upper limit below the first play channel",
       [&] {
         gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr = kPro;
         c.aDMXCommand[7] = 100;
         c.aDMXCommand[8] = 50;
       },
       "Upper Limit of Play Cue # must be >= Play DMX Cue 0", d.txtDMXChannel[8]},
      {"first play channel alone", [&] { c.aDMXCommand[8] = -2; },
       "Upper Limit of Play Cue # must be entered if Play DMX Cue 0 is entered", d.txtDMXChannel[8]},
      {"upper limit alone",
       [&] {
         c.aDMXCommand[7] = -1;
         c.aDMXCommand[8] = 50;
       },
       "Play DMX Cue 0 must be entered if Upper Limit of Play Cue # is entered", d.txtDMXChannel[7]},
      {"one interface for input and control send",
       [&] {
         c.aDMXCommand[8] = -1;
         out().sPhysicalDev = "DMX USB PRO";
       },
       "DMX USB PRO: A DMX Port cannot be used for both Cue Control and Control Send", 0},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    r.fnBreak();
    takeBoxes();
    guiSetActiveGadget(gWET.txtDummy);
    clickRow(d.lblCueDevNo[1]);
    EXPECT_EQ(takeBoxes(), "Validation Error\t" + r.sBox + "\n");
    EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 0) << "the device stays current";
    if (r.nFocus) {
      EXPECT_EQ(guiGetActiveGadget(WET), r.nFocus) << "the focus at the field at fault";
    }
  }
  out().bDummy = true;
  clickRow(d.lblCueDevNo[1]);
  EXPECT_EQ(takeBoxes(), "") << "a dummy send shares no port";
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 1);
  choose(d.cboCueDevType[1], "DMX In");
  takeBoxes();
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tYou cannot select more than one DMX Port for Cue Control\n");
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 1);
}

// A channel not used reads as an empty field, and an empty field is no
// change of it: passing through the rows of an applied DMX In device, or a
// channel typed and cleared again, leaves Apply and Undo off.
// The value notation only changes how the trigger value is shown: a value
// in 0-255 shown in % takes the nearest percentage offered, also at the
// lowest levels, which round below 1 %.
TEST_F(EditorCtrlDMX, ATriggerValueShownInPercentKeepsItsNearestPercentage) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "DMX In");
  chooseData(d.cboDMXPhysDev[1], kPro);
  tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  const struct {
    int nValue;
    const char* sShown;
    int nStored;
  } kCases[] = {{1, "1%", 3}, {2, "1%", 3}, {200, "78%", 199}, {254, "100%", 255}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.nValue);
    clickOption(d.optDMXInPref[0]);
    choose(d.cboDMXTrgValue, std::to_string(k.nValue));
    ASSERT_EQ(c.nDMXTrgValue, k.nValue);
    clickOption(d.optDMXInPref[1]);
    EXPECT_EQ(chosen(d.cboDMXTrgValue), k.sShown);
    EXPECT_EQ(c.nDMXTrgValue, k.nStored);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A production read with "%" and a value no percentage carries (200, say)
// shows the nearest percentage and keeps the value it was read with.
TEST_F(EditorCtrlDMX, ShowingAPercentTriggerValueLeavesItAsRead) {
  ASSERT_NO_FATAL_FAILURE(openWithAppliedDMXIn());
  const auto& d = gWEPDev;
  for (tyProd* p : {&grProd, &grProdForDevChgs}) {
    p->aCueCtrlLogicalDevs[0].nDMXPref = 1;
    p->aCueCtrlLogicalDevs[0].nDMXTrgValue = 200;
  }
  gbProdPropsChanged = false;
  ASSERT_NO_FATAL_FAILURE(showPage(JIX_DEVTAB_AUDIO_OUTPUT));
  ASSERT_NO_FATAL_FAILURE(showPage(JIX_DEVTAB_CUE_CTRL));
  EXPECT_EQ(chosen(d.cboDMXTrgValue), "78%");
  EXPECT_EQ(grProdForDevChgs.aCueCtrlLogicalDevs[0].nDMXTrgValue, 200);
  EXPECT_FALSE(gbProdPropsChanged);
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorCtrlDMX, AnEmptyChannelLeftAgainIsNoDeviceChange) {
  ASSERT_NO_FATAL_FAILURE(openWithAppliedDMXIn());
  const auto& d = gWEPDev;
  const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  for (int n = 0; n < JIX_DMX_CMD_COUNT; n++) {
    SCOPED_TRACE(n);
    ASSERT_EQ(guiGetGadgetText(d.txtDMXChannel[static_cast<size_t>(n)]), "");
    guiSetActiveGadget(d.txtDMXChannel[static_cast<size_t>(n)]);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
    EXPECT_LT(c.aDMXCommand[static_cast<size_t>(n)], 0) << "still not used";
    EXPECT_FALSE(gbDevChgsPending);
    EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
  }
  typeInto(d.txtDMXChannel[6], "40");
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 1);
  clearField(d.txtDMXChannel[6]);
  EXPECT_LT(c.aDMXCommand[6], 0);
  EXPECT_FALSE(gbDevChgsPending) << "back to what is live";
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
  EXPECT_EQ(takeBoxes(), "");
}

// Two interfaces of one product are told apart by their serials: moving a
// lighting or DMX In device from one to the other is a device change that
// Apply takes into the live map.
TEST_F(EditorCtrlDMX, AnotherInterfaceOfTheSameNameIsADeviceChange) {
  dmxsim::releaseInterfaces();
  dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO", "EN5"), dmxSimDevice("DMX USB PRO", "EN9")});
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  const struct {
    int nPage, nGrp;
    int nTypeCombo;
    const char* sType;
    const char* sName;
    int nPane;
  } kDevices[] = {
      {JIX_DEVTAB_CTRL_LIGHTING, 4, d.cboLightingDevType[0], "DMX Out", "DMX", 0},
      {JIX_DEVTAB_CUE_CTRL, 7, d.cboCueDevType[0], "DMX In", "C1", 1},
  };
  for (const auto& r : kDevices) {
    SCOPED_TRACE(r.sType);
    showPage(r.nPage);
    choose(r.nTypeCombo, r.sType);
    chooseData(d.cboDMXPhysDev[static_cast<size_t>(r.nPane)], 0);
    press(d.cmdApplyDevChgs);
    takeBoxes();  // the fixture's outputs have no auto-include, which Apply asks about
    ASSERT_EQ(getEnabled(d.cmdApplyDevChgs), 0) << "nothing pending once applied";
    chooseData(d.cboDMXPhysDev[static_cast<size_t>(r.nPane)], 1);
    const tyDev* e = entry(r.nGrp, r.sName);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sDMXSerial, "EN9");
    EXPECT_TRUE(gbDevChgsPending);
    EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 1);
    press(d.cmdApplyDevChgs);
    takeBoxes();
    const int p = r.nGrp == 7 ? getDevMapDevPtrLogicalDev(r.nGrp, r.sName) : getDevMapDevPtrForLogicalDev(r.nGrp, r.sName);
    ASSERT_GE(p, 0);
    EXPECT_EQ(gaDev[static_cast<size_t>(p)].sDMXSerial, "EN9") << "the live map binds the second interface";
  }
}

// The cues know an applied device by its name at the last Apply: renamed
// in the copies, a device they use still cannot be cleared, change its
// type or be removed.
TEST_F(EditorCtrlDMX, ARenamedDeviceACueUsesIsStillInUse) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  chooseData(d.cboDMXPhysDev[0], kPro);
  showPage(JIX_DEVTAB_CTRL_SEND);
  choose(d.cboCtrlDevType[0], "MIDI Out");
  press(d.cmdApplyDevChgs);
  takeBoxes();  // the fixture's outputs have no auto-include, which Apply asks about
  ASSERT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
  const int k = addSub(q1, "K");
  aSub[k].sLTLogicalDev = "DMX";
  const int m = addSub(q1, "M");
  aSub[m].aCtrlSend[3].sCMLogicalDev = "MIDI";
  setLabels(q1);
  aSub[k].nCueIndex = aSub[m].nCueIndex = q1;  // the cue panels shown refill at Apply
  const struct {
    const char* sCase;
    int nPage, nName, nType, nButtons;
    const char* sRenamed;
    const char* sOtherType;
    const char* sUsedBy;
  } kDevices[] = {
      {"lighting", JIX_DEVTAB_CTRL_LIGHTING, d.txtLightingLogicalDev[0], d.cboLightingDevType[0],
       d.imgLightingButtonTBS[3], "Wash", "", "Q1<2>"},
      {"control send", JIX_DEVTAB_CTRL_SEND, d.txtCtrlLogicalDev[0], d.cboCtrlDevType[0], d.imgCtrlButtonTBS[3],
       "Desk", "RS232 Out", "Q1<3>"},
  };
  for (const auto& r : kDevices) {
    SCOPED_TRACE(r.sCase);
    showPage(r.nPage);
    typeInto(r.nName, r.sRenamed);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_EQ(guiGetGadgetText(r.nName), r.sRenamed);
    clearField(r.nName);
    EXPECT_EQ(takeBoxes(), std::string("Validation Error\tDevice name ") + r.sRenamed +
                               " cannot be cleared as it is used by cue " + r.sUsedBy + "\n");
    EXPECT_EQ(guiGetGadgetText(r.nName), r.sRenamed) << "the name is put back";
    choose(r.nType, r.sOtherType);
    EXPECT_EQ(takeBoxes(), std::string("Validation Error\tCannot change device type for ") + r.sRenamed + " as " +
                               r.sRenamed + " is used by cue " + r.sUsedBy + "\n");
    EXPECT_EQ(guiGetGadgetText(r.nName), r.sRenamed);
    press(r.nButtons);  // remove
    EXPECT_EQ(takeBoxes(), std::string("Validation Error\tDevice name ") + r.sRenamed +
                               " cannot be removed as it is used by cue Q1\n");
    EXPECT_EQ(guiGetGadgetText(r.nName), r.sRenamed);
  }
}

// A lighting device moved to port 2 of the Mk2 blacks that port out: zero
// frames go out on the port-2 label; the DMX In test opens the interface as
// edited and its window lists what a desk sends.
TEST_F(EditorCtrlDMX, APortChangeBlacksOutTheNewPortAndTheInputTestListsWhatArrives) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  chooseData(d.cboDMXPhysDev[0], kMk2);
  const tyDev* e = entry(4, "DMX");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->sPhysicalDev, "DMX USB PRO Mk2");
  ASSERT_TRUE(shown(d.cboDMXPort[0]));
  EXPECT_TRUE(dmxSimIsOpen(kMk2)) << "a lighting interface change reopens what is present";
  // The levels a device on port 2 left earlier in the run come back when
  // port 2 is in use again.
  leaveLevels(513, 200);
  dmxSimClearWritten(kMk2);
  chooseData(d.cboDMXPort[0], 2);
  EXPECT_EQ(e->nDMXPort, 2);
  EXPECT_TRUE(frameAtLevelWritten(kMk2, JIX_DMX_LABEL_SEND_PORT2, 0)) << "the newly chosen port 2 is blacked out";
  EXPECT_EQ(guiGetGadgetText(d.txtLightingPhysDevInfo[0]).find("DMX2") != std::string::npos, true)
      << guiGetGadgetText(d.txtLightingPhysDevInfo[0]);

  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "DMX In");
  ASSERT_TRUE(dmxSimIsOpen(kMk2));
  chooseData(d.cboDMXPhysDev[1], static_cast<int>(gaDMXDevice.size()) - 1);
  EXPECT_FALSE(dmxSimIsOpen(kMk2)) << "an input interface change closes every interface";
  EXPECT_FALSE(dmxSimIsOpen(kPro));
  chooseData(d.cboDMXPhysDev[1], kPro);
  typeInto(d.txtDMXChannel[0], "5");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(getEnabled(d.cmdTestDMX), 1);
  press(d.cmdTestDMX);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grSession.nDMXInEnabled.load(), 1) << "DMX input enabled for the test";
  ASSERT_TRUE(dmxSimIsOpen(kPro)) << "the input interface open as edited";
  ASSERT_GE(gnDMXInControlPtr, 0);
  ASSERT_TRUE(guiIsWindow(WDT) && gbDMXTestWindowOpen) << "the test window is shown";
  dmxSimSendInputFrame(kPro);  // the desk's first frame, all channels at 0
  DMX_pollInput();
  doDMXIn_Proc();
  dmxSimSetInput(kPro, 5, 255);
  std::string sListed;
  for (int t = 0; t < 400 && sListed.empty(); t++) {
    DMX_pollInput();
    doDMXIn_Proc();
    settle();
    for (int i = 0; i < guiCountGadgetItems(gWDT.lstTestDMXInfo); i++) sListed += guiGetGadgetItemText(gWDT.lstTestDMXInfo, i) + "\n";
    if (sListed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(sListed.find("'Go' Button"), std::string::npos) << sListed;
}

// A lighting device's port changed and the device changes then undone: the
// lights go to the applied port again, not to the one given up.
TEST_F(EditorCtrlDMX, UndoneDeviceChangesTakeTheLightsBackToTheAppliedPort) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  chooseData(d.cboDMXPhysDev[0], kMk2);
  press(d.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
  const int e = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "DMX");
  ASSERT_GE(e, 0);
  EXPECT_EQ(gaDMXControl[e].nDMXPort, 1);
  chooseData(d.cboDMXPort[0], 2);
  EXPECT_EQ(gaDMXControl[e].nDMXPort, 2) << "the table follows the edit";
  press(d.cmdUndoDevChgs);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0);
  ASSERT_GE(gaDMXControl[e].nDevMapDevPtr, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(gaDMXControl[e].nDevMapDevPtr)].nDMXPort, 1);
  EXPECT_EQ(gaDMXControl[e].nDMXPort, 1) << "undone: the lights go to port 1 again";
  EXPECT_EQ(gnFirstDMXOutPort, 1);
}

// While the send thread is passing (a fade still running elsewhere), a
// port newly chosen for a lighting device never sends the levels an
// earlier device left there: its first frame is the blackout.
TEST_F(EditorCtrlDMX, ANewlyChosenPortSendsNoFrameOfItsOldLevels) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  chooseData(d.cboDMXPhysDev[0], kMk2);
  ASSERT_TRUE(dmxSimIsOpen(kMk2));
  leaveLevels(513, 200);
  {
    // A minute-long fade on port 1's channel 1 keeps a send pass every few ms.
    std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
    tyDMXFadeItem& f = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 1))];
    f.nStartValue = 0;
    f.nTargetValue = 255;
    f.qStartTime = sysMilliseconds();
    f.nFadeTime = 60000;
    f.bDone = 0;
    f.nSubPtr = -1;
    setDMXMaxFadeItem();
    gbDMXSendRequired = true;
  }
  startOrResumeDMXSendThread();
  const auto port1Frames = [] {
    int n = 0;
    for (const tyDmxSimMessage& m : dmxSimWritten(kMk2)) n += m.nLabel == JIX_DMX_LABEL_SEND_PORT1 ? 1 : 0;
    return n;
  };
  for (int t = 0; t < 3000 && port1Frames() < 3; t++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(port1Frames(), 3) << "the send thread is passing";
  dmxSimClearWritten(kMk2);
  chooseData(d.cboDMXPort[0], 2);
  ASSERT_TRUE(frameAtLevelWritten(kMk2, JIX_DMX_LABEL_SEND_PORT2, 0));
  std::vector<int> aFirstLevels;
  for (const tyDmxSimMessage& m : dmxSimWritten(kMk2))
    if (m.nLabel == JIX_DMX_LABEL_SEND_PORT2 && m.data.size() >= 513) aFirstLevels.push_back(m.data[1]);
  ASSERT_FALSE(aFirstLevels.empty());
  EXPECT_EQ(aFirstLevels.front(), 0) << "the first frame on port 2 is the blackout";
  EXPECT_EQ(std::count(aFirstLevels.begin(), aFirstLevels.end(), 200), 0) << "no frame of the old levels";
}

// Another DMX In interface chosen closes every interface, the lighting
// one's too; when the choice is put back, nothing differs from the devices
// in use, and the lighting interface is open again once the changes are
// applied or undone, or with no change left, once the editor is closed.
TEST_F(EditorCtrlDMX, AnInputInterfaceChosenAndPutBackLeavesTheLightingInterfaceOpen) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_LIGHTING));
  const auto& d = gWEPDev;
  choose(d.cboLightingDevType[0], "DMX Out");
  chooseData(d.cboDMXPhysDev[0], kMk2);
  showPage(JIX_DEVTAB_CUE_CTRL);
  choose(d.cboCueDevType[0], "DMX In");
  chooseData(d.cboDMXPhysDev[1], kPro);
  ASSERT_EQ(takeBoxes(), "");
  press(d.cmdApplyDevChgs);
  takeBoxes();  // the question about auto-included audio devices
  ASSERT_TRUE(dmxSimIsOpen(kMk2)) << "the lighting interface in use";
  enum { kApply, kUndo, kCloseEditor };
  for (const int nEnd : {kApply, kUndo, kCloseEditor}) {
    SCOPED_TRACE(nEnd == kApply ? "applied" : nEnd == kUndo ? "undone" : "editor closed");
    chooseData(d.cboDMXPhysDev[1], static_cast<int>(gaDMXDevice.size()) - 1);  // the Dummy
    ASSERT_FALSE(dmxSimIsOpen(kMk2)) << "an input interface change closes every interface";
    chooseData(d.cboDMXPhysDev[1], kPro);
    if (nEnd == kCloseEditor) {
      EXPECT_EQ(getEnabled(d.cmdApplyDevChgs), 0) << "nothing differs from the devices in use";
      jixtest::closeEditorWindow();
    } else {
      typeInto(d.txtDMXChannel[0], nEnd == kApply ? "7" : "9");  // a change to apply or undo
      ASSERT_EQ(getEnabled(nEnd == kApply ? d.cmdApplyDevChgs : d.cmdUndoDevChgs), 1);
      press(nEnd == kApply ? d.cmdApplyDevChgs : d.cmdUndoDevChgs);
      takeBoxes();
    }
    EXPECT_TRUE(dmxSimIsOpen(kMk2)) << "the lighting interface is open again";
  }
}

}  // namespace

namespace {

// The cue-control message list sits under its format chooser while the
// chooser is shown, and takes its place when an X32 kind hides it.
TEST_F(EditorCtrlDevs, TheMessageListMovesWithItsFormatChooser) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "Network In");
  const int nList = d.edgNetworkAssigns, nFormat = d.cboNetworkMsgFormat;
  ASSERT_TRUE(shown(nFormat));
  EXPECT_GE(guiGadgetY(nList), guiGadgetY(nFormat) + guiGadgetHeight(nFormat)) << "the list under the chooser";
  EXPECT_LE(guiGadgetY(nList) + guiGadgetHeight(nList), guiGadgetHeight(d.cntNetworkAssigns)) << "within its frame";
  const int nChooserTop = guiGadgetY(nFormat);
  picture("prodprops_devices_network_in_ascii.png");

  choose(d.cboCueRemoteDev, "Behringer X32 Digital Mixer");
  ASSERT_FALSE(shown(nFormat));
  EXPECT_EQ(guiGadgetY(nList), nChooserTop) << "the list takes the chooser's place";
  EXPECT_LE(guiGadgetY(nList) + guiGadgetHeight(nList), guiGadgetHeight(d.cntNetworkAssigns));
  picture("prodprops_devices_network_in_x32.png");

  choose(d.cboCueRemoteDev, "Any Device or Product");
  ASSERT_TRUE(shown(nFormat));
  EXPECT_GE(guiGadgetY(nList), guiGadgetY(nFormat) + guiGadgetHeight(nFormat)) << "and moves down again";
}

// The control map as a map file written elsewhere may hold it: besides the
// production's MIDI device, a serial device under the name a new serial
// device is given. A type change to that name, or a rename to it, leaves
// the map one device of the name, the one already there, which the row then
// takes.
TEST_F(EditorCtrlDevs, ANameTheMapHoldsAlreadyGivesTheRowThatDeviceAndNoSecond) {
  q1 = cueOf("Q1", 300);
  openShow();
  tyCtrlSendLogicalDev& l = grProd.aCtrlSendLogicalDevs[0];
  l.sLogicalDev = "MIDI";
  l.nDevType = JIX_DEVTYPE_MIDI_OUT;
  l.nDevId = ++gnLastDevId;
  tyDevMap& map = gaDevMap[static_cast<size_t>(grProd.nDevMapCPtr)];
  auto addToMap = [&](const std::string& sName, int nType, int nId, const std::string& sPort) {
    tyDev d;
    d.nDevGrp = JIX_DEVGRP_CTRL_SEND;
    d.nDevType = nType;
    d.bExists = true;
    d.nDevMapId = map.nDevMapId;
    d.nDevId = nId;
    d.sLogicalDev = sName;
    d.sPhysicalDev = sPort;
    int nTail = lastDevOfMap(gaDev, map);
    appendDevToMap(gaDev, gnLastDev, map, nTail, d, "gaDev()");
  };
  addToMap("MIDI", JIX_DEVTYPE_MIDI_OUT, l.nDevId, "");
  addToMap("RS232", JIX_DEVTYPE_RS232_OUT, 0, "\\\\.\\COM7");
  ASSERT_NO_FATAL_FAILURE(openEditorOnPage(JIX_DEVTAB_CTRL_SEND));
  takeBoxes();
  const auto& d = gWEPDev;
  // The map's devices of the group and name, and the port of the first.
  auto held = [](const std::vector<tyDev>& aDevs, const tyDevMap& m, const std::string& sName, std::string& sPort) {
    int nCount = 0;
    for (int p = m.nFirstDevIndex; p >= 0; p = aDevs[static_cast<size_t>(p)].nNextDevIndex) {
      const tyDev& r = aDevs[static_cast<size_t>(p)];
      if (!r.bExists || r.nDevGrp != JIX_DEVGRP_CTRL_SEND || r.sLogicalDev != sName) continue;
      if (nCount++ == 0) sPort = r.sPhysicalDev;
    }
    return nCount;
  };
  const tyDevMap& edited = gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapCPtr)];
  std::string sPort;
  const struct {
    const char* sCase;
    bool bTypeChange;
    int nType;
  } kCases[] = {{"type change", true, JIX_DEVTYPE_RS232_OUT}, {"rename", false, JIX_DEVTYPE_MIDI_OUT}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sCase);
    ASSERT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
    ASSERT_EQ(held(gaDevForDevChgs, edited, "RS232", sPort), 1);
    if (k.bTypeChange)
      choose(d.cboCtrlDevType[0], "RS232 Out");
    else
      typeInto(d.txtCtrlLogicalDev[0], "RS232");
    ASSERT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, "RS232");
    EXPECT_EQ(held(gaDevForDevChgs, edited, "RS232", sPort), 1) << "one device of the name";
    EXPECT_EQ(sPort, "\\\\.\\COM7") << "the one the map held, with its port";
    EXPECT_EQ(held(gaDevForDevChgs, edited, "MIDI", sPort), 0) << "the old name is gone";
    const tyDev* e = entry(JIX_DEVGRP_CTRL_SEND, "RS232");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->nDevType, k.nType) << "of the row's type";
    EXPECT_EQ(e->nDevId, grProdForDevChgs.aCtrlSendLogicalDevs[0].nDevId) << "the row's device";
    EXPECT_EQ(takeBoxes(), "");
    press(d.cmdUndoDevChgs);
  }
}

}  // namespace

namespace {

// A host refused as it is left keeps its device shown, with one box, wherever
// the focus went: another row's number, its type list or its name. Put right,
// the same move makes that row current.
TEST_F(EditorCtrlDevs, ARefusedFieldKeepsItsDeviceShownWithOneBoxWhereverTheFocusGoes) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  choose(d.cboCtrlDevType[1], "MIDI Out");
  clickRow(d.lblCtrlDevNo[0]);
  typeInto(d.txtRemotePort[0], "4000");
  const int nHost = d.txtRemoteHost[0];
  const std::string sRefused =
      "The value in 'Server Name or IP Address' (10.0.0.300) is not a valid format for an IP Address";
  // Typed into the host, and the focus moved straight on to nTarget.
  const auto typeThenMove = [this, nHost](const char* sHost, int nTarget) {
    guiSetActiveGadget(nHost);
    settle();
    guiStringSelectAll(nHost);
    guiInjectText(nHost, sHost);
    settle();
    guiSetActiveGadget(nTarget);
    settleAfter(100);
  };
  for (int nTarget : {d.lblCtrlDevNo[1], d.cboCtrlDevType[1], d.txtCtrlLogicalDev[1]}) {
    SCOPED_TRACE(getGadgetName(nTarget));
    ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0);
    takeBoxes();
    typeThenMove("10.0.0.300", nTarget);
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find(sRefused), std::string::npos) << sBoxes;
    EXPECT_EQ(sBoxes.find(sRefused), sBoxes.rfind(sRefused)) << "one box:\n" << sBoxes;
    EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0) << "the device of the refused host stays shown";
    EXPECT_EQ(guiGetActiveGadget(WET), nHost);
    typeThenMove("desk-pc", nTarget);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1) << "put right, the move is made";
    clickRow(d.lblCtrlDevNo[0]);
  }
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A dummy connection has nothing to test: the test button follows the
// dummy box and the role as they change, not only when the pane is filled.
TEST_F(EditorCtrlDevs, TheNetworkTestIsOfferedOnlyWhileTheDeviceIsNoDummy) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "Network In");
  ASSERT_EQ(getEnabled(d.cmdTestNetwork), 1);
  const struct {
    const char* sStep;
    std::function<void()> act;
    int bEnabled;
  } kSteps[] = {
      {"dummy ticked", [&] { press(d.chkNetworkDummy[1]); }, 0},
      {"dummy unticked", [&] { press(d.chkNetworkDummy[1]); }, 1},
      {"dummy role", [&] { choose(d.cboNetworkRole[1], "Dummy Network Connection"); }, 0},
      {"server role", [&] { choose(d.cboNetworkRole[1], "JIX is a Network Server"); }, 1},
      {"client role", [&] { choose(d.cboNetworkRole[1], "JIX is a Network Client"); }, 1},
  };
  for (const auto& s : kSteps) {
    s.act();
    const tyDev& e = gaDevForDevChgs[static_cast<size_t>(grWEPCtrl.nCurrCueDevMapDevPtr)];
    EXPECT_EQ(e.bDummy, s.bEnabled == 0) << s.sStep;
    EXPECT_EQ(getEnabled(d.cmdTestNetwork), s.bEnabled) << s.sStep;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A MIDI In device tried under another control method and set back keeps
// what it had: the MSC device id while a note method is tried, the channel
// while MSC is; the lists that method puts out of use store nothing.
TEST_F(EditorCtrlDevs, AMidiMethodTriedAndSetBackKeepsTheDeviceIdAndTheChannel) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "MIDI In");
  const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  choose(d.cboCtrlMethod, "MIDI Show Control (MSC)");
  choose(d.cboMidiDevId, "16   10H");
  ASSERT_EQ(c.nMidiDevId, 16);
  choose(d.cboCtrlMethod, "MIDI Note ON");
  EXPECT_EQ(getEnabled(d.cboMidiDevId), 0);
  EXPECT_EQ(c.nMidiDevId, 16) << "kept while a note method is tried";
  choose(d.cboMidiChannel, "5");
  ASSERT_EQ(c.nMidiChannel, 5);
  choose(d.cboCtrlMethod, "MIDI Show Control (MSC)");
  EXPECT_EQ(getEnabled(d.cboMidiChannel), 0);
  EXPECT_EQ(c.nMidiChannel, 5) << "kept while MSC is tried";
  EXPECT_EQ(guiGetGadgetText(d.cboMidiDevId), "16   10H") << "the device id back";
  choose(d.cboCtrlMethod, "MIDI Note ON");
  EXPECT_EQ(guiGetGadgetText(d.cboMidiChannel), "5") << "the channel back";
  EXPECT_EQ(takeBoxes(), "");
}

// A mixer's reload delay that is not on the list (a file may hold any
// number) is only shown as the list's first entry: looking at the device
// leaves what it holds alone.
TEST_F(EditorCtrlDevs, AReloadDelayOffTheListIsKeptWhileTheDeviceIsShown) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[1], "MIDI Out");
  choose(d.cboCtrlDevType[0], "Network Out");
  choose(d.cboCtrlRemoteDev, "Behringer X32 Digital Mixer");
  press(d.chkNetworkDummy[0]);
  tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[0];
  l.nDelayBeforeReloadNames = 150;
  clickRow(d.lblCtrlDevNo[1]);
  gbProdPropsChanged = false;
  clickRow(d.lblCtrlDevNo[0]);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0) << takeBoxes();
  EXPECT_EQ(chosen(d.cboDelayBeforeReloadNames), "100");
  EXPECT_EQ(l.nDelayBeforeReloadNames, 150);
  EXPECT_FALSE(gbProdPropsChanged) << "looking changes nothing";
  choose(d.cboCtrlRemoteDev, "Behringer X32 Compact Mixer");
  EXPECT_EQ(l.nDelayBeforeReloadNames, 150) << "another mixer kind keeps the delay";
  EXPECT_EQ(takeBoxes(), "");
  press(d.cmdApplyDevChgs);
  takeBoxes();  // the audio devices' own question at an Apply
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDelayBeforeReloadNames, 150) << "applied as it stands";
  choose(d.cboDelayBeforeReloadNames, "300");
  EXPECT_EQ(l.nDelayBeforeReloadNames, 300) << "a delay chosen is stored";
  EXPECT_EQ(takeBoxes(), "");
}

// A note method's device with no channel chosen keeps "no channel" while it
// is only looked at.
TEST_F(EditorCtrlDevs, ANoteDeviceWithNoChannelKeepsItWhileShown) {
  midiLoopbackUse({"Desk", "Keys"});
  loadArrayMidiDevs();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  choose(d.cboCueDevType[0], "MIDI In");
  choose(d.cboMidiInPort, "Desk");
  choose(d.cboCtrlMethod, "MIDI Note ON");
  choose(d.cboMidiChannel, "3");
  choose(d.cboCueDevType[1], "MIDI In");
  choose(d.cboMidiInPort, "Keys");
  choose(d.cboCtrlMethod, "MIDI Note ON");
  choose(d.cboMidiChannel, "4");
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 1) << takeBoxes();
  // The first device as a file may hold it: no channel chosen.
  tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  ASSERT_EQ(c.nMidiChannel, 3);
  c.nMidiChannel = 0;
  gbProdPropsChanged = false;
  clickRow(d.lblCueDevNo[0]);
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 0) << takeBoxes();
  EXPECT_EQ(guiGetGadgetText(d.cboMidiChannel), "");
  EXPECT_EQ(c.nMidiChannel, 0);
  EXPECT_FALSE(gbProdPropsChanged) << "looking changes nothing";
  EXPECT_EQ(takeBoxes(), "");
  closeMidiPorts();
}

// Apply checks every MIDI In device's own command rows: a device not shown
// whose rows overlap (as a hand-edited file can hold them) stops the apply
// with the overlap it has, whichever device the pane shows.
TEST_F(EditorCtrlDevs, ApplyRefusesOverlappingCommandsOfADeviceNotShown) {
  midiLoopbackUse({"Desk", "Keys"});
  loadArrayMidiDevs();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  for (const auto& [nRow, sPort] : {std::pair<int, const char*>{1, "Keys"}, {0, "Desk"}}) {
    clickRow(d.lblCueDevNo[static_cast<size_t>(nRow)]);
    choose(d.cboCueDevType[static_cast<size_t>(nRow)], "MIDI In");
    choose(d.cboMidiInPort, sPort);
    choose(d.cboCtrlMethod, "MIDI Note ON");
    choose(d.cboMidiChannel, "1");
  }
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 0);
  ASSERT_EQ(takeBoxes(), "");
  // C2, not shown, answers Stop Cue on the notes that play its cues.
  grProdForDevChgs.aCueCtrlLogicalDevs[1].aMidiCommand[4] = {9, -1, -1};
  // (the audio tab's auto-include question comes first, answered as offered)
  press(d.cmdApplyDevChgs);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Validation Error\tDUPLICATED: Play Cue 1-127 and Stop Cue 1-127\n"), std::string::npos)
      << sBoxes;
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[1].nDevType, -1) << "nothing applied";
  EXPECT_EQ(grWEPCtrl.nCurrCueDevNo, 0) << "the pane stays on the device it shows";

  // Put right, the apply goes through.
  grProdForDevChgs.aCueCtrlLogicalDevs[1].aMidiCommand[4] = {-1, -1, -1};
  press(d.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes().find("Validation Error"), std::string::npos);
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[1].nDevType, 9);
  closeMidiPorts();
}

// The delay chosen for an X32 mixer is the one its connection waits after a
// scene change before reading the names again, from the Apply on.
TEST_F(EditorCtrlDevs, AReloadDelayChosenIsTheOneTheMixersConnectionWaits) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  choose(d.cboCtrlRemoteDev, "Behringer X32 Digital Mixer");
  press(d.chkNetworkDummy[0]);
  press(d.cmdApplyDevChgs);
  takeBoxes();  // the audio devices' own question at an Apply
  // The mixer's connection entry, as the device's map entry names it.
  auto waited = [] {
    const tyDev* e = entry(5, grProd.aCtrlSendLogicalDevs[0].sLogicalDev);
    const int c = e ? e->nPhysDevPtr : -1;
    return c >= 0 && c < static_cast<int>(gaNetworkControl.size())
               ? gaNetworkControl[static_cast<size_t>(c)].nReloadNamesDelayMs
               : -1;
  };
  ASSERT_EQ(waited(), grProd.aCtrlSendLogicalDevs[0].nDelayBeforeReloadNames);
  const std::string sOther = grProd.aCtrlSendLogicalDevs[0].nDelayBeforeReloadNames == 800 ? "300" : "800";
  choose(d.cboDelayBeforeReloadNames, sOther);
  press(d.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDelayBeforeReloadNames, std::stoi(sOther));
  EXPECT_EQ(waited(), std::stoi(sOther));
}

// A network device renamed (here by the name its kind proposes) keeps its
// connection: applied, it is opened as one that kept its name is.
TEST_F(EditorCtrlDevs, ANetworkDeviceRenamedByItsKindIsConnectedAtTheApply) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  choose(d.cboCtrlDevType[0], "Network Out");
  const std::string sFirstName = grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev;
  choose(d.cboCtrlRemoteDev, "Behringer X32 Digital Mixer");
  ASSERT_NE(grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev, sFirstName) << "the kind proposes its own name";
  typeInto(d.txtRemoteHost[0], "127.0.0.1");
  press(d.cmdApplyDevChgs);
  takeBoxes();  // the audio devices' own question at an Apply
  const tyDev* e = entry(5, grProd.aCtrlSendLogicalDevs[0].sLogicalDev);
  ASSERT_TRUE(e);
  ASSERT_GE(e->nPhysDevPtr, 0);
  ASSERT_LT(e->nPhysDevPtr, static_cast<int>(gaNetworkControl.size()));
  const tyNetworkControl& c = gaNetworkControl[static_cast<size_t>(e->nPhysDevPtr)];
  EXPECT_TRUE(networkEntryInProduction(c, false)) << "the entry is the renamed device's";
  EXPECT_TRUE(c.bNetworkDevInitialized) << "its connection is open";
  EXPECT_EQ(getNetworkControlPtrForDevNo(7, 0, false), e->nPhysDevPtr);
}

// A serial input on the dummy port has nothing to test, and still counts
// as a serial input; its default button follows its own settings, and a
// stop-bits value of 2 held by the production shows as such.
TEST_F(EditorCtrlDevs, ASerialInputOnTheDummyPortIsNotTestedAndCountsAsAnInput) {
  jixtest::PtyPair a;
  ASSERT_FALSE(a.sSlave.empty());
  jixtest::useOnlySerialPorts(a.sSlave);
  initRS232Control();
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_CUE_CTRL));
  const auto& d = gWEPDev;
  tyCueCtrlLogicalDev& in = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  choose(d.cboCueDevType[0], "RS232 In");
  const std::string sDummy = gaRS232Control[static_cast<size_t>(gnMaxRS232Control)].sRS232PortAddress;
  choose(d.cboRS232Port[1], sDummy);
  EXPECT_EQ(getEnabled(d.cmdTestRS232), 0) << "the dummy port has nothing to test";
  EXPECT_EQ(guiGetGadgetText(d.cmdRS232Default[1]), "Set " + sDummy + " to Default Settings");
  EXPECT_EQ(getEnabled(d.cmdRS232Default[1]), 0);
  choose(d.cboRS232Parity[1], "Even Parity");
  EXPECT_EQ(in.nParity, 2);
  EXPECT_EQ(getEnabled(d.cmdRS232Default[1]), 1);
  press(d.cmdRS232Default[1]);
  EXPECT_EQ(in.nParity, 0);
  EXPECT_EQ(getEnabled(d.cmdRS232Default[1]), 0);
  EXPECT_EQ(chosen(d.cboRS232Port[1]), sDummy) << "the defaults leave the port";
  choose(d.cboRS232Port[1], a.sSlave);
  EXPECT_EQ(getEnabled(d.cmdTestRS232), 1) << "a port of this computer";

  choose(d.cboCueDevType[1], "RS232 In");
  choose(d.cboRS232Port[1], sDummy);
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tYou cannot select more than one Serial Port for input (Cue Control)\n");
  choose(d.cboCueDevType[1], "");
  clickRow(d.lblCueDevNo[0]);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(grWEPCtrl.nCurrCueDevNo, 0);

  in.fStopBits = 2.0f;
  WEP_displayRS232Details();
  EXPECT_EQ(chosen(d.cboRS232StopBits[1]), "2");
  EXPECT_EQ(getEnabled(d.cmdRS232Default[1]), 1);
  closeRS232();
  jixtest::forgetSerialPorts();
}
