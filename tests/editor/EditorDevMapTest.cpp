// The edited device map in the device pages: each row lists this computer's
// devices of the map's driver and keeps the name another computer's card
// was mapped to; a blank row or no map shows nothing; the device pages
// switch and show their group's current row.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "AudioServer.h"
#include "EditorShow.h"
#include "QuestionWatch.h"
#include "control/SMSControl.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "dialogs/fmOptions.h"
#include "platform/audio/JixAudio.h"
#include "editor/fmEditTree.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "windows/MainWindowBuilder.h"

using namespace editortest;

namespace {

class EditorDevMap : public EditorShow {
protected:
  void goAfterTheServerIsLeft(bool bAppliedAndUndone, bool bPlaylist);
  void openOnDevices() {
    openOnDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
    ASSERT_EQ(gnCurrDevGrp, 1);
  }
  static tyDev& edited(int nGrp, const std::string& sName) {
    const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1);
    EXPECT_GE(p, 0) << sName << " is in the edited map";
    return gaDevForDevChgs[static_cast<size_t>(std::max(p, 0))];
  }
  static std::vector<std::pair<std::string, long long>> items(int g) {
    std::vector<std::pair<std::string, long long>> a;
    for (int i = 0; i < guiCountGadgetItems(g); i++) a.emplace_back(guiGetGadgetItemText(g, i), guiGetGadgetItemData(g, i));
    return a;
  }
  // The driver of that code chosen in the map's driver list, as the operator
  // does.
  void chooseDriver(int nDriver) {
    const int g = gWEPDev.cboAudioDriver;
    guiSetActiveGadget(g);
    settle();
    chooseItem(g, indexForComboBoxData(g, nDriver, -1));
  }
  // An audio server answering on this computer while the guard lasts; the
  // program then leaves it, as it does the server it used.
  class ServerHere {
  public:
    ServerHere() : bHereBefore_(grDriverSettings.bSMSOnThisMachine) {
      gnSMSDefaultPort = server_.port();
      grDriverSettings.bSMSOnThisMachine = true;
    }
    ~ServerHere() {
      showtest::leaveAudioServer();
      gnSMSDefaultPort = 20000;
      grDriverSettings.bSMSOnThisMachine = bHereBefore_;
    }
    ServerHere(const ServerHere&) = delete;
    ServerHere& operator=(const ServerHere&) = delete;
    jixtest::AudioServer& server() { return server_; }

  private:
    jixtest::AudioServer server_;
    bool bHereBefore_;
  };
  static void selectPage(int nPage) {
    guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, nPage, -1));
    WEP_pnlDevs_Click();
  }
  void TearDown() override {
    if (nCardsBefore_ >= 0) gnPhysicalDevCount = nCardsBefore_;
    EditorShow::TearDown();
  }
  // Live input row 0 named Mic, one channel, with its device in the edited map.
  static void nameMic() {
    tyLiveInputLogicalDev& mic = grProdForDevChgs.aLiveInputLogicalDevs[0];
    mic.sLogicalDev = "Mic";
    mic.nNumInputChans = 1;
    mic.nDevType = 13;
    mic.nDevId = ++gnLastDevId;
    if (getDevMapDevPtrForDevChgsLogicalDev(6, "Mic", -1) < 0) addDevToDevChgs(6, 13, mic.nDevId, "Mic", 0, 0, -1);
  }
  // A card of this computer, made up (the test computer's cards may have
  // none), until the test ends; its index.
  int addMadeUpCard(const std::string& sDesc) {
    if (nCardsBefore_ < 0) nCardsBefore_ = gnPhysicalDevCount;
    const int nCard = gnPhysicalDevCount++;
    if (static_cast<int>(gaPhysicalDevs.size()) <= nCard) gaPhysicalDevs.resize(static_cast<size_t>(nCard) + 1);
    gaPhysicalDevs[static_cast<size_t>(nCard)] = tyPhysicalDev{};
    gaPhysicalDevs[static_cast<size_t>(nCard)].sDesc = sDesc;
    return nCard;
  }
  int nCardsBefore_ = -1;
};

TEST_F(EditorDevMap, RowsListThisComputersDevicesAndKeepAnotherComputersName) {
  const bool bTips = gbShowToolTips;
  gbShowToolTips = true;  // the operator's option to show them
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int nDriver = gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)].nAudioDriver;
  std::vector<std::pair<std::string, long long>> aWant;
  for (int s = 0; s < gnPhysDevSortedCount; s++)
    if (gaPhysDevSorted[static_cast<size_t>(s)].nAudioDriver == nDriver)
      aWant.emplace_back(gaPhysDevSorted[static_cast<size_t>(s)].sDesc, s);
  ASSERT_FALSE(aWant.empty()) << "this computer has a device of the map's driver";
  const int nList = gWEPDev.cboAudPhysicalDev[0];
  EXPECT_EQ(items(nList), aWant) << "the driver's devices, each with its place in the sorted order";
  const std::string sCard = edited(1, "Front").sPhysicalDev;
  EXPECT_EQ(guiGetGadgetText(nList), sCard) << "Front's card selected";
  EXPECT_EQ(guiGetGadgetToolTip(nList), sCard);
  EXPECT_EQ(items(gWEPDev.cboAudPhysicalDev[1]), aWant) << "an unnamed row lists them too";
  EXPECT_EQ(guiGetGadgetState(gWEPDev.cboAudPhysicalDev[1]), -1) << "but selects none";

  // The map was made on the touring rig, whose card this computer lacks.
  edited(1, "Front").sPhysicalDev = "Touring rig card";
  edited(1, "Front").nPhysDevPtr = -1;
  edited(1, "Front").sOutputs = "5-6";
  edited(1, "Front").sDevDBLevel = "-4.5";
  WEP_loadAndDisplayDevsForProd();
  aWant.emplace_back("Touring rig card", -1);
  EXPECT_EQ(items(nList), aWant);
  EXPECT_EQ(guiGetGadgetText(nList), "Touring rig card");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-4.5");
  EXPECT_EQ(guiGetGadgetItemText(gWEPDev.cboOutputRange[0], 0), "5-6") << "the mapped outputs kept as the one choice";
  EXPECT_EQ(getOwnState(gWEPDev.chkAudActive[0]), 0) << "not active on this computer";
  gbShowToolTips = bTips;
}

// A live input whose map was made on another computer keeps its inputs
// when its row is refilled: this computer lacks the card, so the mapped
// inputs stay the one choice, and the refilling stores nothing.
TEST_F(EditorDevMap, ALiveInputMappedElsewhereKeepsItsInputsWhenShown) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  nameMic();
  // First bound here, to a card of this computer with two inputs.
  const int nCard = addMadeUpCard("Desk card");
  gaPhysicalDevs[static_cast<size_t>(nCard)].nInputs = 2;
  edited(6, "Mic").sPhysicalDev = gaPhysicalDevs[static_cast<size_t>(nCard)].sDesc;
  edited(6, "Mic").nPhysDevPtr = nCard;
  edited(6, "Mic").sInputs = "2";
  guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, JIX_DEVTAB_LIVE_INPUT, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrDevGrp, 6);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.cboInputRange[0]), "2");
  // Then the map is the touring rig's, whose card this computer lacks.
  edited(6, "Mic").sPhysicalDev = "Touring rig card";
  edited(6, "Mic").nPhysDevPtr = -1;
  WEP_loadAndDisplayDevsForProd();
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.cboLivePhysicalDev[0]), "Touring rig card");
  EXPECT_EQ(edited(6, "Mic").sInputs, "2");
  EXPECT_EQ(edited(6, "Mic").sPhysicalDev, "Touring rig card");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.cboInputRange[0]), "2") << "the mapped inputs kept as the one choice";
}

// A live input whose card was missing at the load and ignored for this run:
// the card the operator chooses for it is not ignored.
TEST_F(EditorDevMap, ACardChosenForALiveInputIgnoredAtTheLoadIsNotIgnored) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  nameMic();
  const int nCard = addMadeUpCard("Desk card");
  gaPhysicalDevs[static_cast<size_t>(nCard)].nInputs = 2;
  gaPhysicalDevs[static_cast<size_t>(nCard)].nAudioDriver =
      gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)].nAudioDriver;
  edited(6, "Mic").sPhysicalDev = "Touring rig card";
  edited(6, "Mic").nPhysDevPtr = -1;
  edited(6, "Mic").bIgnoreDevThisRun = true;
  guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, JIX_DEVTAB_LIVE_INPUT, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrDevGrp, 6);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.cboLivePhysicalDev[0]), "Touring rig card");
  pick(gWEPDev.cboLivePhysicalDev[0], "Desk card");
  EXPECT_EQ(edited(6, "Mic").sPhysicalDev, "Desk card");
  EXPECT_FALSE(edited(6, "Mic").bIgnoreDevThisRun) << "the card chosen is opened and checked";
}

// A refilled row shows, and its device takes, the first range the list
// offers when the device holds none; a range the bound card no longer
// offers is dropped, not kept unseen in the map; one it offers stays.
TEST_F(EditorDevMap, ARefilledRowTakesTheFirstRangeAndDropsOneNoLongerOffered) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  nameMic();
  // A card of this computer with four outputs and two inputs, each its own
  // channel.
  const int nCard = addMadeUpCard("Desk card");
  tyPhysicalDev& card = gaPhysicalDevs[static_cast<size_t>(nCard)];
  card.bASIODev = true;
  card.nOutputs = 4;
  card.nInputs = 2;
  for (const int nGrp : {1, 6}) {
    tyDev& dev = edited(nGrp, nGrp == 1 ? "Front" : "Mic");
    dev.sPhysicalDev = card.sDesc;
    dev.nPhysDevPtr = nCard;
  }
  guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, JIX_DEVTAB_LIVE_INPUT, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrDevGrp, 6);
  const struct {
    int nGrp;
    const char* sStored;
    const char* sShown;  // and then held by the device
    int nFirstChan;
  } cases[] = {
      {1, "", "1-2", 1}, {1, "3-4", "3-4", 3}, {1, "5-6", "", 0}, {1, "L-R", "", 0},
      {6, "", "1", 1},   {6, "2", "2", 2},     {6, "3", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.nGrp == 1 ? "output " : "input ") + "stored \"" + c.sStored + "\"");
    tyDev& dev = edited(c.nGrp, c.nGrp == 1 ? "Front" : "Mic");
    std::string& sRange = c.nGrp == 1 ? dev.sOutputs : dev.sInputs;
    int& nFirst = c.nGrp == 1 ? dev.nFirst1BasedOutputChan : dev.nFirst1BasedInputChan;
    sRange = c.sStored;
    nFirst = getFirst1BasedChanFromRange(sRange);
    WEP_updateProdDev(c.nGrp, 0);
    EXPECT_EQ(guiGetGadgetText(c.nGrp == 1 ? gWEPDev.cboOutputRange[0] : gWEPDev.cboInputRange[0]), c.sShown);
    EXPECT_EQ(sRange, c.sShown);
    EXPECT_EQ(nFirst, c.nFirstChan);
  }
}

// A row whose name was cleared shows nothing of the device the map still
// holds for the old name; with no edited map every row is cleared, and the
// pages still switch, showing row 0 of a group with no current row.
TEST_F(EditorDevMap, ABlankRowOrNoMapShowsNothingAndThePagesStillSwitch) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const auto& g = gWEPDev;
  ASSERT_EQ(guiGetGadgetText(g.txtOutputGainDB[0]), "0.0");
  ASSERT_EQ(getOwnState(g.chkAudActive[0]), 1) << "Front is active";

  grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev = "";
  WEP_displayDevMapForDevChgs();
  EXPECT_GE(getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1), 0) << "the map still holds Front";
  EXPECT_EQ(guiGetGadgetState(g.cboAudPhysicalDev[0]), -1);
  EXPECT_EQ(guiCountGadgetItems(g.cboOutputRange[0]), 0);
  EXPECT_EQ(guiGetGadgetText(g.txtOutputGainDB[0]), "");
  EXPECT_EQ(getOwnState(g.chkAudActive[0]), 0);
  EXPECT_FALSE(gbDisplayingDevMap);

  grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev = "Front";
  grProdForDevChgs.nDevMapPtr = -1;
  WEP_loadAndDisplayDevsForProd();
  for (int n : {g.cboAudPhysicalDev[0], g.cboAudPhysicalDev[1], g.cboVidAudPhysicalDev[0], g.cboLivePhysicalDev[0]})
    EXPECT_EQ(guiCountGadgetItems(n), 0) << getGadgetName(n) << " lists nothing without a map";
  EXPECT_EQ(guiGetGadgetText(g.txtAudLogicalDev[0]), "Front") << "the production's own side stays";
  EXPECT_EQ(guiGetGadgetText(g.txtOutputGainDB[0]), "");
  EXPECT_EQ(getOwnState(g.chkAudActive[0]), 0);

  const struct {
    int nPage, nGrp;
  } kPages[] = {{JIX_DEVTAB_VIDEO_AUDIO, 2}, {JIX_DEVTAB_LIVE_INPUT, 6}, {JIX_DEVTAB_IN_GRP, 8},
                {JIX_DEVTAB_CTRL_LIGHTING, 4}, {JIX_DEVTAB_CTRL_SEND, 5}, {JIX_DEVTAB_CUE_CTRL, 7},
                {JIX_DEVTAB_AUDIO_OUTPUT, 1}};
  gnCurrAudDevNo = -1;
  for (const auto& r : kPages) {
    selectPage(r.nPage);
    EXPECT_EQ(gnCurrDevGrp, r.nGrp) << "page " << r.nPage;
    EXPECT_EQ(gnCurrDevTab, r.nPage);
  }
  EXPECT_EQ(gnCurrAudDevNo, 0) << "the audio page with no current row shows row 0";
}

}  // namespace

namespace {

// The driver list offers what this computer has, never WASAPI, and shows
// the edited map's driver; a production loaded again forgets the rows.
TEST_F(EditorDevMap, TheDriverListShowsTheMapsDriverAndALoadForgetsTheRows) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int g = gWEPDev.cboAudioDriver;
  std::vector<std::pair<std::string, long long>> aWant;
  if (getDSDeviceCount() > 0) aWant.emplace_back("ALSA / PipeWire (PortAudio)", JIX_DRV_BASS_DS);
  if (getASIODeviceCount() > 0) {
    aWant.emplace_back("JACK", JIX_DRV_BASS_ASIO);
    aWant.emplace_back("Audio server (RU-D)", JIX_DRV_SMS_ASIO);
  }
  ASSERT_FALSE(aWant.empty());
  EXPECT_EQ(items(g), aWant);
  const int nDriver = gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)].nAudioDriver;
  EXPECT_EQ(guiGetGadgetItemData(g, guiGetGadgetState(g)), nDriver) << "the map's driver is shown";

  guiSetActiveGadget(gWEPDev.txtAudLogicalDev[1]);
  settleAfter(40);
  ASSERT_EQ(gnCurrAudDevNo, 1);
  std::string sError;
  ASSERT_TRUE(loadShow(&sError)) << sError;
  EXPECT_EQ(gnCurrAudDevNo, -1) << "another load forgets the current row";
}

// Driver Settings opens the options window on the settings page of the
// driver the list shows, with that page's node selected in its tree.
TEST_F(EditorDevMap, DriverSettingsOpensTheOptionsOnTheShownDriversPage) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int g = gWEPDev.cboAudioDriver;
  const int nItem = guiGetGadgetState(g);
  ASSERT_GE(nItem, 0);
  const int nDriver = static_cast<int>(guiGetGadgetItemData(g, nItem));
  jixtest::postGadgetClick(WET, gWEPDev.cmdDriverSettings[0]);
  settle();
  ASSERT_TRUE(guiIsWindow(WOP));
  const struct {
    int nDriver;
    int tyWOPGadgets::*pPage;
  } kPages[] = {{JIX_DRV_BASS_DS, &tyWOPGadgets::cntBASSDS},
                {JIX_DRV_BASS_ASIO, &tyWOPGadgets::cntBASSASIO},
                {JIX_DRV_SMS_ASIO, &tyWOPGadgets::cntSMS}};
  const auto* pWant = std::find_if(std::begin(kPages), std::end(kPages), [&](const auto& r) { return r.nDriver == nDriver; });
  ASSERT_NE(pWant, std::end(kPages)) << "driver " << nDriver;
  EXPECT_TRUE(getVisible(gWOP.*pWant->pPage)) << "the driver's page is shown";
  EXPECT_FALSE(getVisible(gWOP.cntRAI));
  EXPECT_EQ(guiGetGadgetState(gWOP.tvwPrefTree), grWOP.aNodeForKey[static_cast<size_t>(8 + nDriver)]);
  grWOP.bChanges = false;
  WOP_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WOP));
}

// The audio server chosen in the driver list while no server answers: the
// connection question comes once, and "Review/Change device map" leaves
// the choice to the operator without asking again.
TEST_F(EditorDevMap, TheServerChosenWhileNoneAnswersAsksOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int g = gWEPDev.cboAudioDriver;
  const int nItem = indexForComboBoxData(g, JIX_DRV_SMS_ASIO, -1);
  ASSERT_GE(nItem, 0) << "the server is offered";
  const int nDriver = gnCurrAudioDriver;
  jixtest::AudioServer server;
  gnSMSDefaultPort = server.port();
  server.stop();
  setSMSBootClock([] { return int64_t{600000}; });  // long after the computer started
  constexpr int kReviewMap = 1;  // the question's second button
  auto questions = std::make_unique<jixtest::QuestionWatch>(kReviewMap);
  guiSetActiveGadget(g);
  settle();
  chooseItem(g, nItem);
  const std::vector<std::string> aAsked = questions->asked();
  questions.reset();
  EXPECT_EQ(aAsked.size(), 1u);
  if (!aAsked.empty()) { EXPECT_NE(aAsked.front().find("failed to connect"), std::string::npos) << aAsked.front(); }
  // The driver the map had is chosen again, as the operator reviewing it would.
  gbChgDevMapReqd = false;
  chooseItem(g, indexForComboBoxData(g, nDriver, -1));
  EXPECT_EQ(gnCurrAudioDriver, nDriver);
  setSMSBootClock(nullptr);
  gnSMSDefaultPort = 20000;
}

// The audio server chosen in the driver list, then the map's own driver
// again, before anything is applied (or the server applied and the editor's
// Undo): every output is found on that driver again, and the next Go, of an
// audio file or of a playlist, is heard on its own output, not on another.
void EditorDevMap::goAfterTheServerIsLeft(bool bAppliedAndUndone, bool bPlaylist) {
  addOutput("Rear", "3-4");
  const int q0 = addCue("Q0");
  aCue[q0].sDescr = "Q0 tone";
  const std::string sTone = indexTone("Q0.wav", showtest::framesOf(300));
  if (bPlaylist) {
    aSub[addPlaylist(q0, {sTone})].sPLLogicalDev[0] = "Rear";
  } else {
    showtest::tyItemSpec spec{sTone};
    spec.sOutput = "Rear";
    addAudioSub(q0, spec);
  }
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_GE(indexForComboBoxData(gWEPDev.cboAudioDriver, JIX_DRV_SMS_ASIO, -1), 0) << "the server is offered";
  const int nDriver = gnCurrAudioDriver;
  auto pServer = std::make_unique<ServerHere>();
  chooseDriver(JIX_DRV_SMS_ASIO);
  EXPECT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << takeBoxes();
  if (bAppliedAndUndone) {
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
    takeBoxes();
    ASSERT_FALSE(gbDevChgsPending) << "applied";
    undo();
    settleAfter(60);
  } else {
    chooseDriver(nDriver);
  }
  ASSERT_EQ(gnCurrAudioDriver, nDriver);
  pServer.reset();
  takeBoxes();
  go();
  ASSERT_TRUE(reaches(q0, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  const audiotest::tyWav w = heard();
  // The device's file starts again when the outputs are opened again: Q0,
  // the cue played, is all it can hold.
  EXPECT_EQ(audiotest::channelsHeard(w), (std::vector<int>{2, 3})) << "Q0 on Rear alone";
}

TEST_F(EditorDevMap, TheMapsDriverChosenAgainAfterTheServerPlaysTheNextGoOnItsOutput) {
  goAfterTheServerIsLeft(false, false);
}

TEST_F(EditorDevMap, AnAudioFileAfterTheServerAppliedIsUndoneIsHeardOnItsOutput) {
  goAfterTheServerIsLeft(true, false);
}

TEST_F(EditorDevMap, APlaylistAfterTheServerAppliedIsUndoneIsHeardOnItsOutput) {
  goAfterTheServerIsLeft(true, true);
}

// The audio server chosen in the driver list, then put back, by Undo Device
// Changes or by Apply and the editor's Undo: the map in force is back on its
// own driver, and so are the rows' lists: they offer this computer's devices
// of that driver again, Front's card selected as one of them, not the
// server's devices with Front's card as a stranger.
TEST_F(EditorDevMap, TheServerChosenAndPutBackListsTheMapsDriversDevicesAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int nList = gWEPDev.cboAudPhysicalDev[0];
  const auto aBefore = items(nList);
  const std::string sCard = guiGetGadgetText(nList);
  ASSERT_FALSE(sCard.empty());
  ASSERT_GE(indexForComboBoxData(gWEPDev.cboAudioDriver, JIX_DRV_SMS_ASIO, -1), 0) << "the server is offered";
  const int nDriver = gnCurrAudioDriver;
  const ServerHere server;
  for (const bool bApplied : {false, true}) {
    SCOPED_TRACE(bApplied ? "applied, then the editor's Undo" : "Undo Device Changes");
    chooseDriver(JIX_DRV_SMS_ASIO);
    EXPECT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << takeBoxes();
    EXPECT_NE(items(nList), aBefore) << "the server's devices offered while it is chosen";
    if (bApplied) {
      guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
      guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
      settleAfter(60);
      takeBoxes();
      ASSERT_FALSE(gbDevChgsPending) << "applied";
      undo();
    } else {
      guiInjectClick(gWEPDev.cmdUndoDevChgs, 4, 4);
    }
    settleAfter(60);
    EXPECT_EQ(gnCurrAudioDriver, nDriver);
    EXPECT_EQ(items(nList), aBefore) << "the map's driver's devices offered again";
    EXPECT_EQ(guiGetGadgetText(nList), sCard);
    const int nShown = guiGetGadgetState(nList);
    ASSERT_GE(nShown, 0);
    EXPECT_GE(guiGetGadgetItemData(nList, nShown), 0) << "Front's card is one of this computer's";
  }
  takeBoxes();
}

}  // namespace

namespace {

class EditorNamedMaps : public EditorDevMap {
protected:
  void press(int nButton) {
    guiInjectClick(nButton, 4, 4);
    settleAfter(60);
  }
  static std::vector<std::string> mapNames() {
    std::vector<std::string> a;
    for (int m = 0; m <= gnLastDevMapForDevChgs; m++)
      if (!gaDevMapForDevChgs[static_cast<size_t>(m)].bDevMapC) a.push_back(gaDevMapForDevChgs[static_cast<size_t>(m)].sDevMapName);
    return a;
  }
  static std::vector<std::string> listed() {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(gWEPDev.cboDevMap); i++) a.push_back(guiGetGadgetItemText(gWEPDev.cboDevMap, i));
    return a;
  }
  // A second map, "Touring", saved from the first with Front's gain at -6.
  void saveTouring() {
    sFirst_ = grProdForDevChgs.sDevMapName;
    typeInto(gWEPDev.txtOutputGainDB[0], "-6");
    guiQueueRequesterAnswer("  Touring ");
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
    press(gWEPDev.cmdSaveAsDevMap);
  }
  // Front's gain in the live map at index m.
  static std::string gainOf(int m) {
    for (int d = gaDevMap[static_cast<size_t>(m)].nFirstDevIndex; d >= 0; d = gaDev[static_cast<size_t>(d)].nNextDevIndex)
      if (gaDev[static_cast<size_t>(d)].sLogicalDev == "Front") return gaDev[static_cast<size_t>(d)].sDevDBLevel;
    return "(no Front)";
  }
  std::string sFirst_;
};

// Saved as a new map, the edits go with it, the old map keeps what was last
// applied, and both are applied at once; in the device-map file after Save
// and again after the production is opened from disk.
TEST_F(EditorNamedMaps, SaveAsGivesTheEditsToTheNewMapWhichIsAppliedAndReopens) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 1);
  ASSERT_EQ(getEnabled(gWEPDev.cmdDeleteDevMap), 0) << "the only map cannot be deleted";
  saveTouring();
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.rfind("Save As Device Map\tEnter the new Device Map name", 0), 0u) << sBoxes;
  EXPECT_EQ(mapNames(), (std::vector<std::string>{sFirst_, "Touring"}));
  EXPECT_EQ(listed(), mapNames());
  EXPECT_EQ(guiGetGadgetText(gWEPDev.cboDevMap), "Touring");
  EXPECT_EQ(grProd.sDevMapName, "Touring") << "applied at once";
  EXPECT_FALSE(gbDevChgsPending || gbOutputGainChgsPending);
  const int t = getDevMapPtr("Touring"), f = getDevMapPtr(sFirst_);
  ASSERT_GE(t, 0);
  ASSERT_GE(f, 0);
  EXPECT_EQ(gainOf(t), "-6.0") << "the edit went to the new map";
  EXPECT_EQ(gainOf(f), "0.0") << "the old map keeps what was last applied";
  EXPECT_EQ(getEnabled(gWEPDev.cmdDeleteDevMap), 1);

  pressEditorButton(18);  // Save
  takeBoxes();
  const std::string sMapText = jixtest::readFile(grProd.sDevMapFile);
  EXPECT_NE(sMapText.find("DevMapName=\"Touring\""), std::string::npos) << sMapText;
  EXPECT_NE(sMapText.find("DevMapName=\"" + sFirst_ + "\""), std::string::npos) << sMapText;
  EXPECT_NE(sMapText.find("<SelectedDevMap>Touring</SelectedDevMap>"), std::string::npos) << sMapText;
  EXPECT_NE(sMapText.find(">-6.0<"), std::string::npos) << sMapText;

  const std::string sFile = gsCueFile;
  openInEditor(sFile);
  takeBoxes();
  EXPECT_EQ(grProd.sDevMapName, "Touring") << "opened on the map last chosen";
  EXPECT_EQ(mapNames(), (std::vector<std::string>{sFirst_, "Touring"}));
  EXPECT_EQ(gainOf(grProd.nDevMapPtr), "-6.0");
}

// A map renamed and then saved under a new name still goes back to what
// was last applied: the edits go to the new map alone.
TEST_F(EditorNamedMaps, SaveAsAfterARenameKeepsTheRenamedMapAsLastApplied) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  guiQueueRequesterAnswer("Home");
  press(gWEPDev.cmdRenameDevMap);
  takeBoxes();
  ASSERT_EQ(grProdForDevChgs.sDevMapName, "Home");
  saveTouring();
  takeBoxes();
  EXPECT_EQ(grProd.sDevMapName, "Touring") << "applied at once";
  const int t = getDevMapPtr("Touring"), h = getDevMapPtr("Home");
  ASSERT_GE(t, 0);
  ASSERT_GE(h, 0) << "the rename applied with the Save As";
  EXPECT_EQ(gainOf(t), "-6.0") << "the edit went to the new map";
  EXPECT_EQ(gainOf(h), "0.0") << "the renamed map keeps what was last applied";
}

// The editor's Undo of a Save As puts the production back on the map it
// had, with the gain last applied there, and the page shows that map with
// nothing waiting; Redo brings the new map back.
TEST_F(EditorNamedMaps, ASaveAsUndoneAndRedoneKeepsThePageWithTheProduction) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  saveTouring();
  takeBoxes();
  ASSERT_EQ(grProd.sDevMapName, "Touring");
  const struct {
    bool bUndo;
    std::string sMap;
    const char* sGain;
  } kSteps[] = {{true, sFirst_, "0.0"}, {false, "Touring", "-6.0"}, {true, sFirst_, "0.0"}};
  for (const auto& t : kSteps) {
    SCOPED_TRACE(t.bUndo ? "undo" : "redo");
    if (t.bUndo) undo();
    else redo();
    takeBoxes();
    EXPECT_EQ(grProd.sDevMapName, t.sMap);
    ASSERT_GE(grProd.nDevMapPtr, 0);
    EXPECT_EQ(getDevMapName(grProd.nDevMapPtr), t.sMap) << "the map in force is the production's";
    EXPECT_EQ(grProdForDevChgs.sDevMapName, t.sMap);
    EXPECT_EQ(guiGetGadgetText(gWEPDev.cboDevMap), t.sMap) << "the page shows the map in force";
    EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), t.sGain);
    EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "nothing waits";
  }
}

// An output gain applied (and saved) and then undone with the editor's Undo:
// the gain in force, the page and the device map saved next go back with the
// production; Redo brings the applied gain back.
TEST_F(EditorNamedMaps, AnAppliedGainUndoneAndRedoneFollowsTheUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  auto front = []() -> const tyDev* {
    for (int d = gaDevMap[static_cast<size_t>(grProd.nDevMapPtr)].nFirstDevIndex; d >= 0; d = gaDev[static_cast<size_t>(d)].nNextDevIndex)
      if (gaDev[static_cast<size_t>(d)].sLogicalDev == "Front") return &gaDev[static_cast<size_t>(d)];
    return nullptr;
  };
  auto gainInForce = [&front] {
    const tyDev* d = front();
    if (!d) return std::string("(no Front)");
    // The linear gain goes with the dB text: 1.0 at 0 dB, about 0.5 at -6.
    const bool bHalf = std::abs(d->fDevOutputGain - 0.501f) < 0.01f, bUnity = std::abs(d->fDevOutputGain - 1.0f) < 0.001f;
    if (!(d->sDevDBLevel == "-6.0" ? bHalf : d->sDevDBLevel == "0.0" && bUnity))
      return d->sDevDBLevel + " at " + std::to_string(d->fDevOutputGain);
    return d->sDevDBLevel;
  };
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(gainInForce(), "-6.0");
  auto saved = [this] {
    pressEditorButton(18);  // Save
    takeBoxes();
    return jixtest::readFile(grProd.sDevMapFile);
  };
  ASSERT_NE(saved().find(">-6.0<"), std::string::npos) << "the applied gain is saved";
  const struct {
    bool bUndo;
    const char* sGain;
  } kSteps[] = {{true, "0.0"}, {false, "-6.0"}, {true, "0.0"}};
  for (const auto& t : kSteps) {
    SCOPED_TRACE(t.bUndo ? "undo" : "redo");
    if (t.bUndo) undo();
    else redo();
    takeBoxes();
    EXPECT_EQ(gainInForce(), t.sGain) << "the gain in force";
    EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), t.sGain) << "the page";
    EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "nothing waits";
  }
  const std::string sMapText = saved();
  EXPECT_EQ(sMapText.find(">-6.0<"), std::string::npos) << "the undone gain is not saved\n" << sMapText;
}

// Front, a stereo output, moved to a card of one output, which offers it no
// outputs: Save As refuses it with the box Apply gives, before asking a
// name, and nothing is made live; back on its own card the new map is made
// and applied.
TEST_F(EditorNamedMaps, SaveAsOfAnOutputWithoutItsOutputsIsRefusedAsApplyIs) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int nList = gWEPDev.cboAudPhysicalDev[0];
  const std::string sCard = guiGetGadgetText(nList);
  const int nCard = addMadeUpCard("Mono Box");
  gaPhysicalDevs[static_cast<size_t>(nCard)].nAudioDriver = gaPhysicalDevs[0].nAudioDriver;
  gaPhysicalDevs[static_cast<size_t>(nCard)].nOutputs = 1;
  WEP_loadAndDisplayDevsForProd();
  settleAfter(40);
  chooseItem(nList, indexForComboBoxText(nList, "Mono Box", -1));
  ASSERT_EQ(edited(1, "Front").sPhysicalDev, "Mono Box");
  ASSERT_EQ(edited(1, "Front").sOutputs, "") << "no outputs offered";
  takeBoxes();
  const std::string sLive = grProd.sDevMapName;
  guiQueueRequesterAnswer("Touring");
  press(gWEPDev.cmdSaveAsDevMap);
  EXPECT_EQ(takeBoxes(), "JIX 11\tFront: Outputs must be selected\n");
  EXPECT_EQ(mapNames(), std::vector<std::string>{sLive}) << "no map made";
  EXPECT_EQ(grProd.sDevMapName, sLive);
  EXPECT_TRUE(gbDevChgsPending) << "the edits still wait";

  chooseItem(nList, indexForComboBoxText(nList, sCard, -1));
  ASSERT_FALSE(edited(1, "Front").sOutputs.empty());
  guiQueueRequesterAnswer("Touring");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
  press(gWEPDev.cmdSaveAsDevMap);
  takeBoxes();
  EXPECT_EQ(grProd.sDevMapName, "Touring") << "made and applied";
}

// Switching maps shows the other map's values and waits for Apply; Undo
// Device Changes goes back; renaming and deleting work on the copies, each
// refused name with one box.
TEST_F(EditorNamedMaps, SwitchRenameAndDeleteWorkOnTheCopiesUntilApplied) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  saveTouring();
  takeBoxes();
  const int nFirst = indexForComboBoxText(gWEPDev.cboDevMap, sFirst_, -1);
  ASSERT_GE(nFirst, 0);
  guiSetGadgetState(gWEPDev.cboDevMap, nFirst);
  WEP_cboDevMap_Click();
  EXPECT_EQ(grProdForDevChgs.sDevMapName, sFirst_);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "0.0") << "the first map's gain shown";
  EXPECT_TRUE(gbDevChgsPending) << "a switch waits for Apply";
  EXPECT_EQ(grProd.sDevMapName, "Touring");
  press(gWEPDev.cmdUndoDevChgs);
  EXPECT_EQ(grProdForDevChgs.sDevMapName, "Touring");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-6.0");
  EXPECT_FALSE(gbDevChgsPending);
  takeBoxes();

  const struct {
    const char* sCase;
    int nButton;
    std::string sAnswer, sBox, sCurrent;
  } kCases[] = {
      {"save as the current name", gWEPDev.cmdSaveAsDevMap, "Touring", "", "Touring"},
      {"save as a name in use", gWEPDev.cmdSaveAsDevMap, sFirst_,
       "Save As Device Map\tDevice map name " + sFirst_ + " is already being used\n", "Touring"},
      {"rename to another map's name in other case", gWEPDev.cmdRenameDevMap, upperCaseText(sFirst_),
       "Rename Device Map As\tDevice map name " + upperCaseText(sFirst_) + " is already being used\n", "Touring"},
      {"rename in other case alone", gWEPDev.cmdRenameDevMap, "TOURING", "", "TOURING"},
      {"rename", gWEPDev.cmdRenameDevMap, "Festival", "", "Festival"},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    guiQueueRequesterAnswer(r.sAnswer);
    press(r.nButton);
    std::string sBoxes = takeBoxes();
    sBoxes = sBoxes.substr(sBoxes.find('\n') + 1);  // the name asked for
    EXPECT_EQ(sBoxes, r.sBox);
    EXPECT_EQ(grProdForDevChgs.sDevMapName, r.sCurrent);
    EXPECT_EQ(guiGetGadgetText(gWEPDev.cboDevMap), r.sCurrent);
    EXPECT_EQ(mapNames().size(), 2u);
  }
  EXPECT_EQ(grProd.sDevMapName, "Touring") << "a rename waits for Apply";

  guiQueueRequesterAnswer(std::to_string(IDYES));
  press(gWEPDev.cmdDeleteDevMap);
  EXPECT_EQ(takeBoxes(), "Delete Device Map\tDelete device map Festival?\n");
  EXPECT_EQ(mapNames(), std::vector<std::string>{sFirst_});
  EXPECT_EQ(grProdForDevChgs.sDevMapName, sFirst_) << "deleting the last map makes the one before current";
  EXPECT_EQ(listed(), mapNames());
  EXPECT_EQ(getEnabled(gWEPDev.cmdDeleteDevMap), 0);
  EXPECT_TRUE(gbDevChgsPending);
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  EXPECT_EQ(getDevMapPtr("Touring"), -1) << "gone once applied";
  EXPECT_EQ(grProd.sDevMapName, sFirst_);
}

// Another map chosen in the editor plays its own output gains on the running
// outputs (a test tone is heard at the gain the page shows), not the gains
// of the map in force.
TEST_F(EditorNamedMaps, ChoosingAnotherMapPlaysItsOutputGains) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_TRUE(gbUseBASSMixer);
  saveTouring();
  takeBoxes();
  ASSERT_EQ(grProd.sDevMapName, "Touring");
  const auto mixerGain = [] {
    const tyDev& d = edited(JIX_DEVGRP_AUDIO_OUTPUT, "Front");
    float fVol = -1.0f;
    if (d.nMixerStreamPtr >= 0 && d.nMixerStreamPtr < static_cast<int>(gaMixerStreams.size()))
      BASS_ChannelGetAttribute(gaMixerStreams[static_cast<size_t>(d.nMixerStreamPtr)].nMixerHandle, BASS_ATTRIB_VOL, &fVol);
    return fVol;
  };
  const float fMaster = grMasterFader.fMasterFaderLevel;
  ASSERT_NEAR(mixerGain(), 0.501f * fMaster, 0.01f) << "Touring's -6 dB in force";
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, sFirst_, -1));
  WEP_cboDevMap_Click();
  settle();
  takeBoxes();
  ASSERT_EQ(grProdForDevChgs.sDevMapName, sFirst_);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "0.0");
  EXPECT_NEAR(mixerGain(), 1.0f * fMaster, 0.001f) << "the chosen map's 0 dB";
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, "Touring", -1));
  WEP_cboDevMap_Click();
  settle();
  takeBoxes();
  EXPECT_NEAR(mixerGain(), 0.501f * fMaster, 0.01f) << "and back on Touring's";
}

// The video audio and live input pages name the edited map: after Save
// As, a rename and a switch to another map alike.
TEST_F(EditorNamedMaps, TheOtherPagesNameTheEditedMapAfterEachChange) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  selectPage(JIX_DEVTAB_LIVE_INPUT);  // a page is built on its first showing
  selectPage(JIX_DEVTAB_AUDIO_OUTPUT);
  const auto names = [] {
    return std::vector<std::string>{guiGetGadgetText(gWEPDev.txtVidAudDevMap), guiGetGadgetText(gWEPDev.txtLiveDevMap)};
  };
  const std::string sStart = grProdForDevChgs.sDevMapName;
  ASSERT_FALSE(sStart.empty());
  EXPECT_EQ(names(), (std::vector<std::string>{sStart, sStart}));

  saveTouring();
  takeBoxes();
  EXPECT_EQ(names(), (std::vector<std::string>{"Touring", "Touring"})) << "saved as a new map";
  guiQueueRequesterAnswer("Festival");
  press(gWEPDev.cmdRenameDevMap);
  takeBoxes();
  EXPECT_EQ(names(), (std::vector<std::string>{"Festival", "Festival"})) << "renamed";
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, sStart, -1));
  WEP_cboDevMap_Click();
  ASSERT_EQ(grProdForDevChgs.sDevMapName, sStart);
  EXPECT_EQ(names(), (std::vector<std::string>{sStart, sStart})) << "another map chosen";
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, "Festival", -1));
  WEP_cboDevMap_Click();
  ASSERT_EQ(grProdForDevChgs.sDevMapName, "Festival");
  EXPECT_EQ(names(), (std::vector<std::string>{"Festival", "Festival"})) << "chosen again";
  takeBoxes();
}

// Asked at an apply, the first output made auto-included is ticked in its
// box when it is the current row, also by Save As, which shows no row again.
TEST_F(EditorNamedMaps, AnOutputMadeAutoIncludedAtSaveAsIsTickedInItsBox) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_EQ(gnCurrAudDevNo, 0);
  ASSERT_FALSE(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev.empty());
  ASSERT_EQ(getOwnState(gWEPDev.chkAutoInclude), 0) << "no output auto-included yet";
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  guiQueueRequesterAnswer("Touring");
  guiQueueRequesterAnswer(std::to_string(IDYES));  // make the first output auto-included
  press(gWEPDev.cmdSaveAsDevMap);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("auto-included"), std::string::npos) << sBoxes;
  EXPECT_TRUE(grProd.aAudioLogicalDevs[0].bAutoInclude) << "applied";
  EXPECT_EQ(getOwnState(gWEPDev.chkAutoInclude), 1);
  EXPECT_FALSE(gbDevChgsPending) << "nothing left pending";
}

// The master level set again on the devices after Apply or Undo Device
// Changes is the level heard: once the operator has moved the main
// window's master fader, that fader's level, not the production's.
TEST_F(EditorNamedMaps, DeviceChangesKeepTheLevelOfTheOperatorsMasterFader) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  clickSliderAt(gWMN.sldMasterFader, aSldVars[static_cast<size_t>(gWMN.sldMasterFader)].nCanvasWidth / 8);
  const int nOperator = masterFaderSliderValue();
  const float fOperator = grMasterFader.fMasterFaderLevel;
  ASSERT_NE(nOperator, masterFaderSliderBaseValue()) << "the operator's fader left its base";
  ASSERT_NE(fOperator, grProd.fMasterLevel);
  const struct {
    const char* sStep;
    std::function<void()> fnDo;
  } kSteps[] = {
      {"apply",
       [this] {
         typeInto(gWEPDev.txtOutputGainDB[0], "-6");
         guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
         press(gWEPDev.cmdApplyDevChgs);
       }},
      {"undo device changes",
       [this] {
         typeInto(gWEPDev.txtOutputGainDB[0], "-3");
         press(gWEPDev.cmdUndoDevChgs);
       }},
  };
  for (const auto& r : kSteps) {
    SCOPED_TRACE(r.sStep);
    r.fnDo();
    takeBoxes();
    EXPECT_FALSE(gbDevChgsPending || gbOutputGainChgsPending) << "done";
    EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fOperator) << "the level heard stays";
    EXPECT_EQ(masterFaderSliderValue(), nOperator) << "the operator's setting stays";
  }
}

// Retrying with every device active says so; Save As is offered after a
// device's physical side changed, not after one was renamed.
TEST_F(EditorNamedMaps, RetryReportsSuccessAndSaveAsFollowsTheMapsShape) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  EXPECT_EQ(getEnabled(gWEPDev.cmdRetryActivate), 0) << "nothing inactive";
  WEP_cmdRetryActivate_Click();
  EXPECT_EQ(takeBoxes(), "Retry Activating Devices\tRetry successful\n");
  typeInto(gWEPDev.txtOutputGainDB[0], "-3");
  EXPECT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 1);
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  WEP_setDevMapButtons();
  EXPECT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 0) << "a renamed device";
  takeBoxes();
}

// Save As is offered only while the edited map keeps the shape of the map
// in force: it goes off as an output is renamed and comes back when the old
// name is typed again, with no other step between.
TEST_F(EditorNamedMaps, SaveAsGoesOffAsAnOutputIsRenamedAndComesBackWithItsName) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 1);
  const std::string sName = guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]);
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  EXPECT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 0) << "a renamed output";
  typeInto(gWEPDev.txtAudLogicalDev[0], sName);
  EXPECT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 1) << "its name again";
  takeBoxes();
}

// The chain of a map with its first device moved to the end, as a
// device-map file that lists that map's devices in another order gives.
void moveFirstDeviceLast(tyDevMap& m, std::vector<tyDev>& aDevs) {
  std::vector<int> a;
  for (int d = m.nFirstDevIndex; d >= 0; d = aDevs[static_cast<size_t>(d)].nNextDevIndex) a.push_back(d);
  ASSERT_GE(a.size(), 2u);
  std::rotate(a.begin(), a.begin() + 1, a.end());
  for (size_t i = 0; i < a.size(); i++) {
    tyDev& r = aDevs[static_cast<size_t>(a[i])];
    r.nPrevDevIndex = i == 0 ? -1 : a[i - 1];
    r.nNextDevIndex = i + 1 == a.size() ? -1 : a[i + 1];
  }
  m.nFirstDevIndex = a.front();
  m.nLastDevIndex = a.back();
}

// Another map chosen in the list is saved under a new name by its own
// shape, whatever the order of the devices of the map in force: its edits
// go to the new map and it keeps what was last applied.
TEST_F(EditorNamedMaps, SaveAsOfAnotherMapChosenFollowsThatMapsOwnShape) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  saveTouring();
  takeBoxes();
  const int f = getDevMapPtr(sFirst_), fe = getDevMapForDevChgsPtr(sFirst_);
  ASSERT_GE(f, 0);
  ASSERT_GE(fe, 0);
  ASSERT_NO_FATAL_FAILURE(moveFirstDeviceLast(gaDevMap[static_cast<size_t>(f)], gaDev));
  ASSERT_NO_FATAL_FAILURE(moveFirstDeviceLast(gaDevMapForDevChgs[static_cast<size_t>(fe)], gaDevForDevChgs));
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, sFirst_, -1));
  WEP_cboDevMap_Click();
  ASSERT_EQ(grProdForDevChgs.sDevMapName, sFirst_);
  typeInto(gWEPDev.txtOutputGainDB[0], "-3");
  ASSERT_EQ(getEnabled(gWEPDev.cmdSaveAsDevMap), 1) << "the chosen map keeps its own shape";
  guiQueueRequesterAnswer("Festival");
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdSaveAsDevMap);
  takeBoxes();
  ASSERT_EQ(grProd.sDevMapName, "Festival");
  EXPECT_EQ(gainOf(getDevMapPtr("Festival")), "-3.0");
  EXPECT_EQ(gainOf(getDevMapPtr(sFirst_)), "0.0");
  EXPECT_EQ(gainOf(getDevMapPtr("Touring")), "-6.0");
}

// Deleting a map from the middle of the list makes the map that followed it
// current, its values shown, and the list and the other pages follow.
TEST_F(EditorNamedMaps, DeletingAMiddleMapMakesTheFollowingMapCurrent) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  selectPage(JIX_DEVTAB_LIVE_INPUT);  // a page is built on its first showing
  selectPage(JIX_DEVTAB_AUDIO_OUTPUT);
  settleAfter(60);  // the output page shown again before anything is typed
  saveTouring();  // Touring: Front at -6
  takeBoxes();
  typeInto(gWEPDev.txtOutputGainDB[0], "-9");
  guiQueueRequesterAnswer("Festival");
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdSaveAsDevMap);  // Festival: Front at -9
  takeBoxes();
  ASSERT_EQ(mapNames(), (std::vector<std::string>{sFirst_, "Touring", "Festival"}));
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, "Touring", -1));
  WEP_cboDevMap_Click();
  ASSERT_EQ(grProdForDevChgs.sDevMapName, "Touring");
  ASSERT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-6.0");

  guiQueueRequesterAnswer(std::to_string(IDYES));
  press(gWEPDev.cmdDeleteDevMap);
  EXPECT_EQ(takeBoxes(), "Delete Device Map\tDelete device map Touring?\n");
  EXPECT_EQ(mapNames(), (std::vector<std::string>{sFirst_, "Festival"}));
  EXPECT_EQ(listed(), mapNames());
  EXPECT_EQ(grProdForDevChgs.sDevMapName, "Festival");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.cboDevMap), "Festival");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtLiveDevMap), "Festival");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-9.0") << "the following map's values shown";
  EXPECT_EQ(getEnabled(gWEPDev.cmdDeleteDevMap), 1) << "two maps are left";
  takeBoxes();
}

// An output named past the 32 rows this computer's driver shows, while the
// audio server was chosen, is placed on this computer's cards with the rest
// once the map's own driver is chosen again: the device check before Apply
// passes it, though its row is no longer shown.
TEST_F(EditorDevMap, AnOutputNamedPastTheRowsShownIsPlacedWhenTheDriverGoesBack) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_EQ(WEP_audioOutputRows(), 32);
  ASSERT_GE(indexForComboBoxData(gWEPDev.cboAudioDriver, JIX_DRV_SMS_ASIO, -1), 0) << "the server is offered";
  const int nDriver = gnCurrAudioDriver;
  auto pServer = std::make_unique<ServerHere>();
  chooseDriver(JIX_DRV_SMS_ASIO);
  ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << takeBoxes();
  ASSERT_GT(WEP_audioOutputRows(), 40);
  WEP_showAudRows(41);
  typeInto(gWEPDev.txtAudLogicalDev[40], "Far");
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[40].sLogicalDev, "Far");
  {
    const tyDev& far = edited(1, "Far");
    ASSERT_GE(far.nPhysDevPtr, 0) << "placed on one of the server's devices";
    ASSERT_EQ(gaPhysicalDevs[static_cast<size_t>(far.nPhysDevPtr)].nAudioDriver, JIX_DRV_SMS_ASIO) << far.sPhysicalDev;
  }
  takeBoxes();
  chooseDriver(nDriver);
  ASSERT_EQ(gnCurrAudioDriver, nDriver) << takeBoxes();
  ASSERT_EQ(WEP_audioOutputRows(), 32) << "Far's row is no longer shown";
  pServer.reset();
  takeBoxes();
  EXPECT_EQ(valProdDevices(0, 0), 1) << takeBoxes();
  const tyDev& far = edited(1, "Far");
  ASSERT_GE(far.nPhysDevPtr, 0);
  ASSERT_LT(far.nPhysDevPtr, gnPhysicalDevCount);
  EXPECT_EQ(gaPhysicalDevs[static_cast<size_t>(far.nPhysDevPtr)].nAudioDriver, nDriver) << far.sPhysicalDev;
  EXPECT_EQ(gaPhysicalDevs[static_cast<size_t>(far.nPhysDevPtr)].sDesc, far.sPhysicalDev);
}

}  // namespace

namespace {

// A gain edited and not yet applied, then the audio server chosen in the
// driver list: the server's outputs of the row take the gain the page
// shows, as a test tone on them is to be heard at it.
TEST_F(EditorDevMap, TheServerChosenPlaysTheEditedOutputGain) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_GE(indexForComboBoxData(gWEPDev.cboAudioDriver, JIX_DRV_SMS_ASIO, -1), 0) << "the server is offered";
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  takeBoxes();
  ASSERT_EQ(edited(1, "Front").sDevDBLevel, "-6.0");
  ServerHere here;
  chooseDriver(JIX_DRV_SMS_ASIO);
  ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << takeBoxes();
  takeBoxes();
  const std::string sChans = edited(1, "Front").sSMSOutputChans;
  ASSERT_FALSE(sChans.empty()) << "Front is on the server's outputs";
  ASSERT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-6.0");
  EXPECT_EQ(here.server().catchUp(), "");
  const std::string sWant = "chan o" + sChans + " gaindb -6.0";
  const auto aCommands = here.server().commands();
  const bool bSent = std::any_of(aCommands.begin(), aCommands.end(), [&](const std::string& c) {
    return c.rfind("set ", 0) == 0 && c.find(sWant) != std::string::npos;
  });
  EXPECT_TRUE(bSent) << "no \"" << sWant << "\" among " << aCommands.size() << " commands";
}

}  // namespace

namespace {

// An output's gain applied (-6 dB), then the audio server chosen in the
// driver list and the map's own driver again: the mixer made for the next Go
// plays the output at its -6 dB, not at full level.
TEST_F(EditorDevMap, AnOutputsMixerMadeAgainAfterTheDriverWentAndCameBackPlaysItsGain) {
  const int q0 = cueOf("Q0", 3000);
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_TRUE(gbUseBASSMixer);
  ASSERT_GE(indexForComboBoxData(gWEPDev.cboAudioDriver, JIX_DRV_SMS_ASIO, -1), 0) << "the server is offered";
  const int nDriver = gnCurrAudioDriver;
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  takeBoxes();
  ASSERT_FALSE(gbDevChgsPending) << "applied";
  {
    const ServerHere here;
    chooseDriver(JIX_DRV_SMS_ASIO);
    ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << takeBoxes();
    chooseDriver(nDriver);
    ASSERT_EQ(gnCurrAudioDriver, nDriver) << takeBoxes();
  }
  takeBoxes();
  go();
  ASSERT_TRUE(reaches(q0, JIX_CUE_STATE_PLAYING, 2000)) << takeBoxes();
  const int p = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front");
  ASSERT_GE(p, 0);
  const tyDev& front = gaDev[static_cast<size_t>(p)];
  ASSERT_EQ(front.sDevDBLevel, "-6.0");
  ASSERT_GE(front.nMixerStreamPtr, 0) << "a mixer made for the Go";
  float fVol = -1.0f;
  ASSERT_TRUE(BASS_ChannelGetAttribute(gaMixerStreams[static_cast<size_t>(front.nMixerStreamPtr)].nMixerHandle,
                                       BASS_ATTRIB_VOL, &fVol));
  EXPECT_NEAR(fVol, 0.501f * grMasterFader.fMasterFaderLevel, 0.01f);
}

}  // namespace

namespace {

// With no edited map the list of maps is filled with nothing chosen: that
// fill is no choice of a map, so the rows are not shown again over and over,
// and each page the operator picks is shown at its own change event.
TEST_F(EditorDevMap, WithNoMapTheMapListsFillIsNoChoiceAndEveryPagePickedShows) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  grProdForDevChgs.nDevMapPtr = -1;
  grProdForDevChgs.sDevMapName.clear();
  WEP_loadAndDisplayDevsForProd();
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetState(gWEPDev.cboDevMap), -1);
  EXPECT_EQ(guiPendingEvents(), 0) << "the list's fill posts no change that is taken again and again";
  const int kPages[] = {JIX_DEVTAB_VIDEO_AUDIO,  JIX_DEVTAB_LIVE_INPUT, JIX_DEVTAB_IN_GRP,
                        JIX_DEVTAB_CTRL_LIGHTING, JIX_DEVTAB_CTRL_SEND,  JIX_DEVTAB_CUE_CTRL,
                        JIX_DEVTAB_AUDIO_OUTPUT, JIX_DEVTAB_LIVE_INPUT, JIX_DEVTAB_AUDIO_OUTPUT};
  for (int nPage : kPages) {
    guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, nPage, -1));
    settleAfter(40);
    EXPECT_EQ(gnCurrDevTab, nPage);
  }
  EXPECT_EQ(grProdForDevChgs.nDevMapPtr, -1) << "no map was chosen";
}

}  // namespace
