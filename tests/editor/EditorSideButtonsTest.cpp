// The buttons beside the device rows: which are usable for a row and what
// their tips say (and the test tone's tips and the detail tabs' captions), and each move, insert and remove on the working copies,
// with a device in use kept from being removed.
#include "EditorShow.h"
#include "audio/FileFormat.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

class EditorSideButtons : public EditorShow {
protected:
  void openOnDevices() {
    addOutput("Rear", "3-4");  // Q1 plays on Front
    openOnDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
    ASSERT_EQ(gnCurrDevGrp, 1);
  }
  void selectRow(int nRow) {
    guiSetActiveGadget(gWEPDev.txtAudLogicalDev[static_cast<size_t>(nRow)]);
    settleAfter(40);
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(20);
  }
  void press(int nSide) { clickAndSettle(gWEPDev.imgAudButtonTBS[static_cast<size_t>(nSide)], 60); }
  static std::string states() {
    std::string s;
    for (int b : gWEPDev.imgAudButtonTBS) s += getEnabled(b) ? '1' : '0';
    return s;
  }
  // The list's item of that text chosen.
  void choose(int nCombo, const std::string& sText) {
    for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
      if (guiGetGadgetItemText(nCombo, i) == sText) guiSetGadgetState(nCombo, i);
    settleAfter(40);
  }
  static std::string ctrlSendNames(int n) {
    std::string s;
    for (int d = 0; d < n; d++) s += "[" + grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(d)].sLogicalDev + "]";
    return s;
  }
  static std::string names(int n) {
    std::string s;
    for (int d = 0; d < n; d++) s += "[" + grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)].sLogicalDev + "]";
    return s;
  }
};

TEST_F(EditorSideButtons, TheButtonsFollowTheRowAndTheirTipsNameIt) {
  const bool bTips = gbShowToolTips;
  gbShowToolTips = true;  // the operator's option to show them
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const struct {
    int nRow;
    std::string sStates;  // up, down, insert, remove
  } kRows[] = {{0, "0111"}, {1, "1011"}, {2, "0000"}};
  for (const auto& r : kRows) {
    selectRow(r.nRow);
    EXPECT_EQ(states(), r.sStates) << "row " << r.nRow;
  }
  selectRow(0);
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.imgAudButtonTBS[1]), "Move Front down");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.imgAudButtonTBS[2]), "Insert a device before Front");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.imgAudButtonTBS[0]), "") << "a disabled button has no tip";
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cmdTestToneShort), "Send a short test tone to Front");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cmdTestToneContinuous), "Send a continuous test tone to Front");
  EXPECT_EQ(guiGetGadgetItemText(gWEPDev.pnlAudDevDetail, 1), "Front: Test Tone");
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cboAudPhysicalDev[0]), guiGetGadgetText(gWEPDev.cboAudPhysicalDev[0]));
  EXPECT_FALSE(guiGetGadgetText(gWEPDev.cboAudPhysicalDev[0]).empty());
  selectRow(2);
  EXPECT_EQ(guiGetGadgetToolTip(gWEPDev.cmdTestToneShort), "") << "an unnamed row has no tone";
  EXPECT_EQ(guiGetGadgetItemText(gWEPDev.pnlAudDevDetail, 0), "A3: Default Settings");
  selectRow(0);
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/prodprops-audio-side-buttons.png"));
  gbShowToolTips = bTips;
}

TEST_F(EditorSideButtons, MovesInsertsAndRemovesWorkOnTheCopiesAndAUsedDeviceStays) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  selectRow(1);
  press(0);  // Rear up
  EXPECT_EQ(names(3), "[Rear][Front][]");
  EXPECT_EQ(gnCurrAudDevNo, 0) << "the moved row stays current";
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Rear", -1);
  ASSERT_GE(p, 0);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sOutputs, "3-4") << "the binding follows the device";
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Rear");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "nothing live before Apply";
  EXPECT_TRUE(gbDevChgsPending);

  const int nFrontId = grProdForDevChgs.aAudioLogicalDevs[1].nDevId;
  selectRow(1);
  press(2);  // insert before Front
  EXPECT_EQ(names(3), "[Rear][][Front]");
  EXPECT_NE(grProdForDevChgs.aAudioLogicalDevs[1].nDevId, nFrontId) << "the new row has its own id";
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[2].nDevId, nFrontId);
  EXPECT_EQ(guiGetActiveGadget(WET), gWEPDev.txtAudLogicalDev[1]) << "ready for the new name";

  selectRow(2);
  press(3);  // Front is used by Q1
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Front cannot be removed as it is used by cue Q1\n");
  EXPECT_EQ(names(3), "[Rear][][Front]");

  for (auto& a : grProdForDevChgs.aAudioLogicalDevs) a.bAutoInclude = false;
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;
  selectRow(0);
  press(3);  // remove Rear, the only auto-included output
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(names(3), "[][Front][]");
  EXPECT_TRUE(grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude) << "row 0 takes the auto-include";

  guiInjectClick(gWEPDev.cmdUndoDevChgs, 4, 4);
  settleAfter(60);
  EXPECT_EQ(names(3), "[Front][Rear][]") << "Undo Device Changes brings the rows back";
}

// Two clicks on Move down at a quick user's pace (80 ms apart) are a double
// click, which moves the row once, as a double click on any standard
// button is one press; a press past the double-click time moves it again,
// and with a double-click time of 0 every click is a press.
TEST_F(EditorSideButtons, TwoQuickClicksOnAMoveButtonAreOnePressUnlessTheDoubleClickTimeIsZero) {
  const int nKept = grGeneralOptions.nDoubleClickTime;
  grGeneralOptions.nDoubleClickTime = 400;
  addOutput("Rear", "3-4");
  addOutput("Side", "5-6");
  openOnDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
  ASSERT_EQ(names(3), "[Front][Rear][Side]");
  const int nDown = gWEPDev.imgAudButtonTBS[1], nUp = gWEPDev.imgAudButtonTBS[0];
  const auto quickPair = [&](int nButton) {
    clickAndSettle(nButton, 80);
    guiInjectClick(nButton, 4, 4);
    settleAfter(60);
  };
  selectRow(0);
  quickPair(nDown);
  EXPECT_EQ(names(3), "[Rear][Front][Side]") << "the second click of a double click is not a press";
  press(1);
  EXPECT_EQ(names(3), "[Rear][Side][Front]") << "a press past the double-click time moves again";

  grGeneralOptions.nDoubleClickTime = 0;
  quickPair(nUp);
  EXPECT_EQ(names(3), "[Front][Rear][Side]") << "with no double-click time both clicks move";
  grGeneralOptions.nDoubleClickTime = nKept;
}

// Rows moved and applied: each device keeps its mapping in the live map and
// the cue on Front still names it and is loaded again.
TEST_F(EditorSideButtons, MovedRowsAppliedKeepEachDevicesMappingAndItsCues) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int f = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(f, 0);
  const std::string sFrontOutputs = gaDev[static_cast<size_t>(f)].sOutputs;
  ASSERT_NE(sFrontOutputs, "3-4");
  for (auto& a : grProdForDevChgs.aAudioLogicalDevs) a.bAutoInclude = false;
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  selectRow(1);
  press(0);  // Rear up
  ASSERT_EQ(names(2), "[Rear][Front]");
  clickAndSettle(gWEPDev.cmdApplyDevChgs, 60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Rear");
  EXPECT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Front");
  EXPECT_FALSE(gbDevChgsPending);
  for (const auto& [sName, sOutputs] : {std::pair<std::string, std::string>{"Front", sFrontOutputs}, {"Rear", "3-4"}}) {
    const int p = getDevMapDevPtrForLogicalDev(1, sName);
    ASSERT_GE(p, 0) << sName;
    EXPECT_EQ(gaDev[static_cast<size_t>(p)].sOutputs, sOutputs) << sName << " in the live map";
  }
  const int q1 = getCuePtr("Q1");
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Front");
  settleAfter(1000);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY) << static_cast<const std::string&>(aAud[k].sErrorMsg);
}

// The cues know a device by the name it had at the last Apply: a device
// renamed in the copies and not yet applied is still in use by them, and
// is kept from being removed or cleared under its new name.
TEST_F(EditorSideButtons, ADeviceRenamedBeforeApplyIsStillUsedByItsCues) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  ASSERT_EQ(names(2), "[Main][Rear]");
  takeBoxes();
  selectRow(0);
  press(3);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Main cannot be removed as it is used by cue Q1\n");
  EXPECT_EQ(names(2), "[Main][Rear]");
  clearField(gWEPDev.txtAudLogicalDev[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Main cannot be cleared as it is used by cue Q1\n");
  EXPECT_EQ(names(2), "[Main][Rear]");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Main") << "the name is put back";
  selectRow(1);
  press(3);  // Rear, renamed by nobody and used by no cue
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(names(2), "[Main][]");
}

// An output counts as used by an audio-file cue whatever file the cue plays:
// one playing a video file's sound on Rear keeps Rear from being removed or
// cleared.
TEST_F(EditorSideButtons, AnOutputAVideoFilesSoundPlaysOnIsNeitherRemovedNorCleared) {
  const int q2 = addCue("Q2");
  addAudioSub(q2, {rawFile("Clip.mp4", std::string(4096, '\0')), "Rear"});
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int k = aSub[aCue[getCuePtr("Q2")].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  ASSERT_EQ(aAud[k].nFileFormat, JIX_FORMAT_VIDEO) << "the cue's file is a video file";
  ASSERT_EQ(aAud[k].sLogicalDev[0], "Rear");
  takeBoxes();
  selectRow(1);
  press(3);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Rear cannot be removed as it is used by cue Q2\n");
  EXPECT_EQ(names(2), "[Front][Rear]");
  clearField(gWEPDev.txtAudLogicalDev[1]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Rear cannot be cleared as it is used by cue Q2\n");
  EXPECT_EQ(names(2), "[Front][Rear]");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[1]), "Rear") << "the name is put back";
  EXPECT_FALSE(gbDevChgsPending);
}

// The control-send and lighting pages have the same buttons: a device and
// its network control entry move with the row, a device a cue sends to
// stays, and a full page offers no insert.
TEST_F(EditorSideButtons, ControlSendAndLightingRowsMoveWithTheirDevices) {
  ASSERT_NO_FATAL_FAILURE(openOnDevicePage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  auto pressCtrl = [&](const tyGadgetRow<4>& aButtons, int nSide) {
    clickAndSettle(aButtons[static_cast<size_t>(nSide)], 60);
  };
  auto sendNames = [] { return ctrlSendNames(4); };
  auto sideStates = [](const tyGadgetRow<4>& aButtons) {
    std::string s;
    for (int b : aButtons) s += getEnabled(b) ? '1' : '0';
    return s;
  };
  choose(d.cboCtrlDevType[0], "MIDI Out");
  choose(d.cboCtrlDevType[1], "Network Out");
  ASSERT_EQ(sendNames(), "[MIDI][Network][][]");
  const int nEntry = getNetworkControlPtrForDevNo(7, 1, true);
  ASSERT_GE(nEntry, 0) << "the network device has its entry";
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1);
  EXPECT_EQ(sideStates(d.imgCtrlButtonTBS), "1011");

  pressCtrl(d.imgCtrlButtonTBS, 0);  // Network up
  EXPECT_EQ(sendNames(), "[Network][MIDI][][]");
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0) << "the moved row stays current";
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevType, 7) << "and its pane is the network one";
  EXPECT_EQ(getNetworkControlPtrForDevNo(7, 0, true), nEntry) << "its network entry follows it";
  EXPECT_EQ(getNetworkControlPtrForDevNo(7, 1, true), -1);
  EXPECT_GE(getDevMapDevPtrForDevChgsLogicalDev(5, "Network", -1), 0) << "and so does its map entry";
  EXPECT_EQ(takeBoxes(), "") << "the device shown is not checked while rows move";

  pressCtrl(d.imgCtrlButtonTBS, 2);  // insert before Network
  EXPECT_EQ(sendNames(), "[][Network][MIDI][]");
  EXPECT_EQ(getNetworkControlPtrForDevNo(7, 1, true), nEntry);
  EXPECT_EQ(guiGetActiveGadget(WET), d.cboCtrlDevType[0]) << "ready for the new device's type";

  const int q = getCuePtr("Q1");
  const int j = addSub(q, "M");  // Q1 now also sends to MIDI
  aSub[j].bExists = true;
  aSub[j].nCueIndex = q;
  aSub[j].aCtrlSend[0].sCMLogicalDev = "MIDI";
  guiSetActiveGadget(d.lblCtrlDevNo[2]);
  settleAfter(40);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 2);
  pressCtrl(d.imgCtrlButtonTBS, 3);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name MIDI cannot be removed as it is used by cue Q1\n");
  EXPECT_EQ(sendNames(), "[][Network][MIDI][]");
  aSub[j].aCtrlSend[0].sCMLogicalDev.clear();
  pressCtrl(d.imgCtrlButtonTBS, 3);
  EXPECT_EQ(sendNames(), "[][Network][][]");
  EXPECT_EQ(grWEPCtrl.nCurrCtrlDevNo, 1) << "the last named row removed, the row above is current";

  guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, JIX_DEVTAB_CTRL_LIGHTING, -1));
  settleAfter(40);
  for (int n = 0; n < 4; n++) choose(d.cboLightingDevType[n], "DMX Out");
  for (int n = 0; n < 4; n++) {
    guiSetActiveGadget(d.lblLightingDevNo[n]);
    settleAfter(40);
    EXPECT_EQ(sideStates(d.imgLightingButtonTBS)[2], '0') << "no free row to insert into, row " << n;
  }
  EXPECT_EQ(sideStates(d.imgLightingButtonTBS), "1001") << "the last row moves up only";
}

// A control-send device that only a MIDI file's item still names (its
// message has another device) is in use: neither removed nor given another
// type, with the same boxes as for a message that names it.
TEST_F(EditorSideButtons, AControlSendDeviceAMidiFilesItemNamesIsInUse) {
  ASSERT_NO_FATAL_FAILURE(openOnDevicePage(JIX_DEVTAB_CTRL_SEND));
  const auto& d = gWEPDev;
  auto sendNames = [] { return ctrlSendNames(3); };
  choose(d.cboCtrlDevType[0], "MIDI Out");
  choose(d.cboCtrlDevType[1], "MIDI Out");
  ASSERT_EQ(sendNames(), "[MIDI][MIDI.2][]");
  takeBoxes();
  const int q = getCuePtr("Q1");
  const int j = addSub(q, "M");
  aSub[j].bExists = true;
  aSub[j].nCueIndex = q;
  const int k = gnLastAud + 1;
  addAud(q, j, k);
  aSub[j].nFirstAudIndex = k;  // the sub-cue's only item
  aAud[k].nNextAudIndex = -1;
  aAud[k].bExists = true;
  aAud[k].nFileFormat = 2;  // a MIDI file
  aAud[k].sLogicalDev[0] = "MIDI";
  tyCtrlSend& m = aSub[j].aCtrlSend[0];
  m.nMSMsgType = 10;
  m.nMidiFileAudPtr = k;
  m.sCMLogicalDev = "MIDI.2";

  guiSetActiveGadget(d.lblCtrlDevNo[0]);
  settleAfter(40);
  ASSERT_EQ(grWEPCtrl.nCurrCtrlDevNo, 0);
  clickAndSettle(d.imgCtrlButtonTBS[3], 60);  // remove
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name MIDI cannot be removed as it is used by cue Q1\n");
  EXPECT_EQ(sendNames(), "[MIDI][MIDI.2][]") << "the device stays";
  guiSetActiveGadget(d.cboCtrlDevType[0]);
  choose(d.cboCtrlDevType[0], "RS232 Out");
  EXPECT_NE(takeBoxes(), "") << "another type refused";
  EXPECT_EQ(grProdForDevChgs.aCtrlSendLogicalDevs[0].nDevType, 5) << "the device keeps its type";

  aAud[k].sLogicalDev[0] = "MIDI.2";  // the item follows its message
  guiSetActiveGadget(d.lblCtrlDevNo[0]);
  settleAfter(40);
  clickAndSettle(d.imgCtrlButtonTBS[3], 60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(sendNames(), "[MIDI.2][][]") << "a device nothing uses is removed";
}

}  // namespace
