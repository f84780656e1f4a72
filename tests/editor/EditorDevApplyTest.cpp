// An audio output renamed on the Devices tab: the rename stays in the
// working copies until Apply, which makes it live in one undo step with
// every audio-file item following; Undo Device Changes throws it away; the
// show plays the cue on the renamed output.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "EditorShow.h"
#include "QuestionWatch.h"
#include "audio/AudioDevMap.h"
#include "audio/FileFormat.h"
#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "control/CtrlSurface.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "dialogs/fmOptions.h"
#include "platform/audio/JixAudio.h"
#include "editor/fmEditTree.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/UndoRedo.h"
#include "playback/GoControl.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "ui/InterfaceUtils.h"
#include "video/XVideoSetup.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

constexpr int kFirstOptionLine = 3001;    // the option requester's message lines
constexpr int kFirstOptionButton = 3515;  // and its buttons

class EditorDevApply : public EditorShow {
protected:
  // afterOpen: what the production gets before the editor opens on it.
  void openOnDevices(const std::function<void()>& afterOpen = nullptr) {
    q1 = cueOf("Q1", 300);
    openShow();
    if (afterOpen) afterOpen();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(grProd.nNodeKey);
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
    settleAfter(40);
    ASSERT_EQ(gnCurrDevGrp, 1) << "the audio output page is shown";
    k1 = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
    ASSERT_GT(k1, 0);
    ASSERT_EQ(aAud[k1].sLogicalDev[0], "Front");
    takeBoxes();
  }
  void press(int nButton) {
    guiInjectClick(nButton, 4, 4);
    settleAfter(60);
  }
  // The option requester answered as the operator does, by its button
  // (1 the first), once it shows; its lines are kept in rLines.
  static std::shared_ptr<std::string> answerOffer(int nButton) {
    auto pLines = std::make_shared<std::string>();
    guiRunLater(20, [pLines, nButton] {
      for (int g = kFirstOptionLine; guiIsGadget(g); ++g) *pLines += guiGetGadgetText(g) + "\n";
      guiInjectClick(kFirstOptionButton + nButton - 1, 5, 5);
    });
    return pLines;
  }
  void closeEditor() {
    guiInjectCloseRequest(WET);
    settleAfter(400);
    ASSERT_FALSE(gbEditorOpen) << takeBoxes();
    run(grGeneralOptions.nDoubleClickTime + 20);
  }
  // The operator's Go on Q1, its left heard to the sample on the device's
  // channel nChannel (0 the first) and nothing on the channels before it.
  // The operator's Go on Q1, played to its end: what was heard (w) and the
  // Go's frame in it.
  void playQ1(audiotest::tyWav& w, int64_t& fGoInFile) {
    const int64_t fGo = go();
    ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
    run(60);
    // Apply may have opened the output again: its file starts at that moment.
    const int64_t fNow = frame();
    w = heard();
    fGoInFile = fGo - (fNow - w.frames());
    ASSERT_GE(fGoInFile, 0);
  }
  // The editor on the devices, no auto-include question to come at Apply,
  // and the faders window open: Front's strip (nFront).
  void openFadersWindowOverDevices(int& nFront) {
    ASSERT_NO_FATAL_FAILURE(openOnDevices());
    grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;
    WCN_Form_Show();
    ASSERT_TRUE(gbFadersWindowOpen);
    settleAfter(40);
    nFront = grWCN.nInputCount + 1;
    ASSERT_EQ(gaFaderCtrl[static_cast<size_t>(nFront)].sLogicalDev, "Front");
  }
  // The operator's Go on Q1, played to its end and heard as silence.
  void expectQ1Silent() {
    audiotest::tyWav w;
    int64_t fGoInFile = 0;
    ASSERT_NO_FATAL_FAILURE(playQ1(w, fGoInFile));
    EXPECT_TRUE(showtest::holds(w, fGoInFile, fGoInFile + showtest::framesOf(300), 0.0f)) << "Q1 silent";
  }
  // The faders window closed, its mute question answered Yes.
  static void closeFadersWindowOverItsMute() {
    guiQueueRequesterAnswer(std::to_string(IDYES));
    WCN_Form_Unload();
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  }
  void expectQ1HeardFromItsGo(int nChannel = 0) {
    audiotest::tyWav w;
    int64_t fGoInFile = 0;
    ASSERT_NO_FATAL_FAILURE(playQ1(w, fGoInFile));
    const int64_t nFrames = showtest::framesOf(300);
    EXPECT_EQ(showtest::firstWrongIndex(w, nChannel, fGoInFile, 0, nFrames), -1) << "Q1 heard from its Go";
    if (nChannel > 0) {
      EXPECT_TRUE(showtest::holds(w, fGoInFile, fGoInFile + nFrames, 0.0f)) << "nothing on the first";
    }
  }
  // Q1's production opened again with its map as the touring rig saved it,
  // whose card (rCard, this computer's) is missing, and ignored for the run.
  void openWithFrontsCardMissing(std::string& rCard) {
    q1 = cueOf("Q1", 300);
    openShow();
    const int nFront = getDevMapDevPtrForLogicalDev(1, "Front");
    ASSERT_GE(nFront, 0);
    rCard = gaDev[static_cast<size_t>(nFront)].sPhysicalDev;
    ASSERT_FALSE(rCard.empty());
    const std::string sDevMap = grProd.sDevMapFile, sFile = gsCueFile;
    std::string sMapText = jixtest::readFile(sDevMap);
    const size_t nAt = sMapText.find(">" + rCard + "<");
    ASSERT_NE(nAt, std::string::npos) << sMapText;
    sMapText.replace(nAt + 1, rCard.size(), "Touring rig card");
    jixtest::writeFile(sDevMap, sMapText);
    const auto pQuestion = answerOffer(1);  // "* Ignore these devices"
    openFromMainWindow(sFile);
    takeBoxes();
    EXPECT_NE(pQuestion->find("Touring rig card"), std::string::npos) << *pQuestion;
  }
  // On the device page nPage, the first row's device list (the editor
  // builds it: listOf names it then): the device its map names (sOwn)
  // picked, then the stand-in it plays on (sStandIn, as shown) picked back;
  // applied and saved. The device map file's text then.
  // bAgain: the stand-in the row shows chosen again from its list, which
  // posts the list's re-pick (no change of its entry); else the own device
  // chosen, then the stand-in.
  std::string chooseStandInForGood(int nPage, const std::function<int()>& listOf, const std::string& sOwn,
                                   const std::string& sStandIn, bool bAgain) {
    clickToolBarButton(JIX_TBMB_EDITOR);
    EXPECT_TRUE(gbEditorOpen);
    showDevicePage(nPage);
    takeBoxes();
    const int nList = listOf();
    EXPECT_EQ(guiGetGadgetText(nList), sStandIn) << "the row shows the device it plays on";
    if (bAgain) {
      chooseShownItemAgain(nList);
    } else {
      pick(nList, sOwn);
      pick(nList, sStandIn);
    }
    EXPECT_TRUE(gbDevChgsPending) << "the stand-in chosen for good is a change to apply";
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
    press(gWEPDev.cmdApplyDevChgs);
    EXPECT_FALSE(gbDevChgsPending) << takeBoxes();
    pressEditorButton(18);  // Save
    takeBoxes();
    return jixtest::readFile(grProd.sDevMapFile);
  }
  static std::string lastUndoText() {
    return grUndo.nUndoGroupPtr >= 0 ? gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].sDescr : "";
  }
  void cardChosenForAnOutputOnAStandIn(bool bAgain);
  void rendererChosenForAVideosSoundOnAStandIn(bool bAgain);
  int q1 = 0, k1 = 0;
};

TEST_F(EditorDevApply, ARenameAppliedIsOneUndoStepAndTheItemsFollow) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Front") << "the row shows the output";
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0);
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev, "Main");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "nothing live before Apply";
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);

  const int nGroups = grUndo.nUndoGroupPtr;
  const int nGroupId = grUndo.nCurrUndoGroupId;
  ASSERT_FALSE(grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude);
  guiQueueRequesterAnswer(std::to_string(IDYES));  // the operator has Main auto-included
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes(),
            "JIX 11\tNo Audio Device has 'Auto-Include' set. Do you want 'Main' to be auto-included for new cues?\n");
  EXPECT_TRUE(grProd.aAudioLogicalDevs[0].bAutoInclude);
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sOrigLogicalDev, "Main") << "renames are next followed from Main";
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Main") << "the item follows";
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "nothing waits any more";
  EXPECT_FALSE(gbDevChgsPending);
  EXPECT_GT(grUndo.nUndoGroupPtr, nGroups);
  EXPECT_EQ(lastUndoText(), "Prod: Apply Device Changes");
  EXPECT_NE(grUndo.nCurrUndoGroupId, nGroupId);
  EXPECT_TRUE(grWET.bUndoBtnEnabled);
  EXPECT_EQ(grWET.sUndoBtnAction, "Change Prod: Apply Device Changes") << "the Undo button names it";

  ASSERT_GE(aAud[k1].nMaxLevelPoint, 0);
  ASSERT_GE(aAud[k1].aPoint[0].nMaxLvlPtItem, 0);
  EXPECT_EQ(aAud[k1].aPoint[0].aItem[0].sLvlPtItemLogicalDev, "Main") << "its level points follow too";

  undo();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "one Undo takes the rename back";
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_EQ(aAud[k1].aPoint[0].aItem[0].sLvlPtItemLogicalDev, "Front");
  redo();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Main");
}

// Two Applies in a row are one undo step, as two edits of one field are;
// its Undo puts the old name back in the device map as well, so the rows
// show it and the show plays the cue on it; Redo renames the map again.
TEST_F(EditorDevApply, AnApplyUndoneLeavesTheOldNamePlayable) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  press(gWEPDev.cmdApplyDevChgs);
  const int nGroup = grUndo.nUndoGroupPtr;
  typeInto(gWEPDev.txtAudLogicalDev[0], "Stage");
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Stage") << takeBoxes();
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroup) << "the second Apply joins the first's step";

  undo();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_GE(getDevMapDevPtrForLogicalDev(1, "Front"), 0) << "the map holds the name put back";
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Front") << "the row shows it";
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "nothing waits to be applied";
  redo();
  EXPECT_GE(getDevMapDevPtrForLogicalDev(1, "Stage"), 0) << "the map follows the Redo";
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Stage");
  undo();

  ASSERT_NO_FATAL_FAILURE(closeEditor());
  EXPECT_TRUE(aAud[k1].sErrorMsg.empty()) << static_cast<const std::string&>(aAud[k1].sErrorMsg);
  expectQ1HeardFromItsGo();
}

// An audio-file cue playing a video file's sound on the renamed output
// follows the rename as one playing an audio file does.
TEST_F(EditorDevApply, AnAudioFileCuePlayingAVideosSoundFollowsARename) {
  addOutput("Rear", "3-4");
  addAudioSub(addCue("Q2"), {rawFile("Clip.mp4", std::string(4096, '\0')), "Rear"});
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int k2 = aSub[aCue[getCuePtr("Q2")].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k2, 0);
  ASSERT_EQ(aAud[k2].nFileFormat, JIX_FORMAT_VIDEO) << "the cue's file is a video file";
  typeInto(gWEPDev.txtAudLogicalDev[1], "Side");
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Side");
  EXPECT_EQ(aAud[k2].sLogicalDev[0], "Side") << "the video's sound follows its output";
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front") << "a device not renamed stays";
  undo();
  EXPECT_EQ(aAud[k2].sLogicalDev[0], "Rear") << "undone with the rename";
}

// Names passed on in one Apply (Rear becomes Side, then Front takes the
// name Rear): every cue stays on the output it played on, each followed
// from the name it had, and so does the preview device.
TEST_F(EditorDevApply, ANamePassedOnToAnotherOutputIsFollowedFromTheOldOne) {
  addOutput("Rear", "3-4");
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "Q2 tone";
  addAudioSub(q2, {indexTone("Q2.wav", showtest::framesOf(300)), "Rear"});
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const int k2 = aSub[aCue[getCuePtr("Q2")].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k2, 0);
  ASSERT_EQ(aAud[k2].sLogicalDev[0], "Rear");
  grProd.sPreviewDevice = "Rear";
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  typeInto(gWEPDev.txtAudLogicalDev[1], "Side");
  typeInto(gWEPDev.txtAudLogicalDev[0], "Rear");
  ASSERT_EQ(takeBoxes(), "") << "the name Rear is free once its output is Side";
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Rear");
  ASSERT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Side");
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Rear") << "Q1 stays on the first output, now called Rear";
  EXPECT_EQ(aAud[k2].sLogicalDev[0], "Side") << "Q2 stays on the second output, now called Side";
  EXPECT_EQ(grProd.sPreviewDevice, "Side") << "the preview stays on the second output";
  undo();
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_EQ(aAud[k2].sLogicalDev[0], "Rear");
}

// An item on both outputs when their names are passed on: its level
// points keep one entry for each output, each under the output's new name.
TEST_F(EditorDevApply, AnItemsLevelPointsKeepBothOutputsWhenTheirNamesArePassedOn) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  tyAud& a = aAud[k1];
  a.sLogicalDev[1] = "Rear";
  ASSERT_GE(a.nMaxLevelPoint, 0);
  for (int n = 0; n <= a.nMaxLevelPoint; n++) {
    tyLvlPt& pt = a.aPoint[n];
    ASSERT_EQ(pt.nMaxLvlPtItem, 0);
    pt.aItem[1] = pt.aItem[0];
    pt.aItem[1].sLvlPtItemLogicalDev = "Rear";
    pt.nMaxLvlPtItem = 1;
  }
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  typeInto(gWEPDev.txtAudLogicalDev[1], "Side");
  typeInto(gWEPDev.txtAudLogicalDev[0], "Rear");
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(a.sLogicalDev[0], "Rear");
  ASSERT_EQ(a.sLogicalDev[1], "Side");
  for (int n = 0; n <= a.nMaxLevelPoint; n++) {
    EXPECT_EQ(a.aPoint[n].aItem[0].sLvlPtItemLogicalDev, "Rear") << "point " << n << ", the first output's entry";
    EXPECT_EQ(a.aPoint[n].aItem[1].sLvlPtItemLogicalDev, "Side") << "point " << n << ", the second output's entry";
  }
}

// A production opened to review its device map loads no media until the
// map suits: a successful Apply ends the review, and the cues load again.
TEST_F(EditorDevApply, ASuccessfulApplyEndsTheReviewOfTheDeviceMap) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  gbChgDevMapReqd = true;  // as the open leaves it when the operator chose to review the map
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(aAud[k1].sLogicalDev[0], "Main") << takeBoxes();
  EXPECT_FALSE(gbChgDevMapReqd) << "the review is over";
  settleAfter(1000);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY) << "the cue's media opened again";
  EXPECT_EQ(aAud[k1].nAudState, JIX_CUE_STATE_READY);
}

// A rename closes the loaded cue that plays on the renamed output, and the
// control thread opens it again on its next passes; a gain alone closes
// nothing. Each Apply asks for the cues' pre-opening, the grid and panels.
TEST_F(EditorDevApply, ARenameClosesTheLoadedCueAndItOpensAgainAGainAloneKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  settleAfter(500);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY);
  struct tyCase {
    const char* sWhat;
    int nBox;
    const char* sText;
    bool bClosed;
  };
  const tyCase aCases[] = {{"a gain alone", gWEPDev.txtOutputGainDB[0], "-6", false},
                           {"a rename", gWEPDev.txtAudLogicalDev[0], "Main", true}};
  for (const auto& c : aCases) {
    typeInto(c.nBox, c.sText);
    takeBoxes();
    gnCallOpenNextCues = 0;
    gbCallPopulateGrid = false;
    gbCallLoadDispPanels = false;
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
    WEP_cmdApplyDevChgs_Click();
    takeBoxes();
    EXPECT_FALSE(gbDevChgsPending || gbOutputGainChgsPending) << c.sWhat << " applied";
    EXPECT_EQ(aCue[q1].nCueState == JIX_CUE_STATE_READY, !c.bClosed) << c.sWhat;
    EXPECT_EQ(gnCallOpenNextCues.load(), 1) << c.sWhat << ": the cues pre-opened from the first";
    EXPECT_TRUE(gbCallPopulateGrid.load()) << c.sWhat;
    EXPECT_TRUE(gbCallLoadDispPanels.load()) << c.sWhat;
    settleAfter(1000);
    EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY) << c.sWhat << ": the cue loaded again";
  }
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Main");
}

// Changes recorded while the buttons are held leave the Undo button as it
// was; it names the last of them once the hold ends.
TEST_F(EditorDevApply, TheUndoButtonCatchesUpWhenItsHoldEnds) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const std::string sBefore = grWET.sUndoBtnAction;
  {
    const UndoButtonsHeld held;
    const int nGroup = preChangeProdS(grProd.sTitle, "Title");
    grProd.sTitle = "Held";
    postChangeProdS(nGroup, grProd.sTitle);
    {
      const UndoButtonsHeld inner;
    }
    EXPECT_EQ(grWET.sUndoBtnAction, sBefore) << "not while a hold lives";
  }
  EXPECT_EQ(lastUndoText(), "Prod: Title");
  EXPECT_EQ(grWET.sUndoBtnAction, "Change Prod: Title");
  EXPECT_TRUE(grWET.bUndoBtnEnabled);
}

// Once applied, the renamed output is the one the show plays the cue on.
TEST_F(EditorDevApply, TheShowPlaysTheCueOnTheRenamedOutput) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(aAud[k1].sLogicalDev[0], "Main") << takeBoxes();
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  expectQ1HeardFromItsGo();
}

// Saved, the production and its device map hold the new name; opened
// again, the production plays on it.
TEST_F(EditorDevApply, ASavedRenameIsInTheDeviceMapFileAndOpensAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main") << takeBoxes();
  const std::string sDevMap = grProd.sDevMapFile;
  ASSERT_FALSE(sDevMap.empty());
  pressEditorButton(18);  // Save
  takeBoxes();
  const std::string sMapText = jixtest::readFile(sDevMap);
  EXPECT_NE(sMapText.find(">Main<"), std::string::npos) << sMapText;
  EXPECT_EQ(sMapText.find(">Front<"), std::string::npos) << "the old name is gone: " << sMapText;
  const std::string sProdText = jixtest::readFile(gsCueFile);
  EXPECT_NE(sProdText.find(">Main<"), std::string::npos);
  EXPECT_EQ(sProdText.find(">Front<"), std::string::npos) << "nor in the level points";

  // File, Open in the editor on the file just written; what memory holds of
  // the items is blanked first, so that what is there came from the file.
  const std::string sFile = gsCueFile;
  for (int i = 1; i <= gnLastAud; i++) aAud[i].sLogicalDev[0].clear();
  openInEditor(sFile);
  takeBoxes();
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sLogicalDev[0], "Main");
}

// The test tone of the second output is heard on its channels, 3 and 4,
// and nothing on the first output's, until it is cancelled.
TEST_F(EditorDevApply, AnOutputsTestToneIsHeardOnItsChannels) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  ASSERT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Rear");
  guiSetActiveGadget(gWEPDev.txtAudLogicalDev[1]);
  settleAfter(40);
  ASSERT_EQ(gnCurrAudDevNo, 1) << "the Rear row is current";
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(20);
  press(gWEPDev.cmdTestToneContinuous);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "Test tone sent to Rear");
  const int64_t fStart = frame();
  run(400);
  const int64_t fEnd = frame();
  press(gWEPDev.cmdTestToneCancel);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "") << "cancelled";
  run(100);
  const audiotest::tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  float fPeak[4] = {};
  for (int64_t f = fStart; f < fEnd && f < w.frames(); f++)
    for (int c = 0; c < 4; c++) fPeak[c] = std::max(fPeak[c], std::abs(w.at(f, c)));
  EXPECT_EQ(fPeak[0], 0.0f) << "nothing on Front";
  EXPECT_EQ(fPeak[1], 0.0f);
  EXPECT_GT(fPeak[2], 0.01f) << "the tone on Rear's channels";
  EXPECT_GT(fPeak[3], 0.01f);
}

// A tone ends when the operator leaves the production for a cue, or closes
// the editor, and the devices page shown again says no tone is playing.
TEST_F(EditorDevApply, LeavingTheProductionEndsTheToneAndItsConfirmation) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  press(gWEPDev.cmdTestToneContinuous);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "Test tone sent to Front") << takeBoxes();
  clickNode(aCue[q1].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q1);
  EXPECT_FALSE(grTestTone.bPlaying);
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrDevGrp, 1);
  EXPECT_FALSE(grTestTone.bPlaying);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "");
  EXPECT_TRUE(guiGadgetHidden(gWEPDev.cmdTestToneCancel));
  EXPECT_FALSE(guiGadgetHidden(gWEPDev.cmdTestToneContinuous));

  // So does closing the editor, for the editor opened again.
  press(gWEPDev.cmdTestToneContinuous);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "Test tone sent to Front") << takeBoxes();
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  EXPECT_FALSE(grTestTone.bPlaying);
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrDevGrp, 1);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "");
  EXPECT_TRUE(guiGadgetHidden(gWEPDev.cmdTestToneCancel));
}

// A short tone ends by itself also when the operator's last touch was on
// the editor outside the production's panel (its tree) while it played.
TEST_F(EditorDevApply, AShortToneEndsWhileTheTreeHasTheFocus) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  press(gWEPDev.cmdTestToneShort);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "Test tone sent to Front") << takeBoxes();
  ASSERT_TRUE(grTestTone.bPlaying);
  guiInjectClick(gWET.tvwProdTree, 30, 8);  // on the production's own node
  settle();
  ASSERT_EQ(gnLastEditorGadget, gWET.tvwProdTree);
  ASSERT_EQ(grProd.nNodeKey, guiGetGadgetItemData(gWET.tvwProdTree, guiGetGadgetState(gWET.tvwProdTree)))
      << "the production's node stays chosen";
  EXPECT_TRUE(stepUntilInRealTime(
      [this] {
        settle();
        return !grTestTone.bPlaying;
      },
      10000))
      << "the tone about a second long plays on";
  EXPECT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "");
  EXPECT_EQ(takeBoxes(), "");
}

// A continuous tone goes on while its own row is chosen again, Cancel still
// shown, and ends when the operator chooses another output's row: the new
// row's buttons show no tone playing, and none is heard after.
TEST_F(EditorDevApply, AContinuousToneEndsWhenAnotherOutputRowIsChosen) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const auto chooseRow = [this](int r) {
    guiSetActiveGadget(gWEPDev.txtAudLogicalDev[static_cast<size_t>(r)]);
    settleAfter(40);
  };
  chooseRow(1);
  ASSERT_EQ(gnCurrAudDevNo, 1) << "the Rear row is current";
  press(gWEPDev.cmdTestToneContinuous);
  ASSERT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "Test tone sent to Rear") << takeBoxes();
  run(200);
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(20);
  chooseRow(1);
  ASSERT_TRUE(grTestTone.bPlaying) << "still playing on its own row";
  EXPECT_FALSE(guiGadgetHidden(gWEPDev.cmdTestToneCancel)) << "and can be cancelled";
  EXPECT_TRUE(guiGadgetHidden(gWEPDev.cmdTestToneContinuous));
  chooseRow(0);
  ASSERT_EQ(gnCurrAudDevNo, 0) << "the Front row is current";
  EXPECT_FALSE(grTestTone.bPlaying);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.lblTestToneConfirm), "");
  EXPECT_TRUE(guiGadgetHidden(gWEPDev.cmdTestToneCancel));
  EXPECT_FALSE(guiGadgetHidden(gWEPDev.cmdTestToneContinuous));
  run(100);  // the stop reaches the output
  const int64_t fStart = frame();
  run(300);
  const int64_t fEnd = frame();
  const audiotest::tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  float fPeak = 0.0f;
  for (int64_t f = fStart; f < fEnd && f < w.frames(); f++)
    for (int c = 0; c < 4; c++) fPeak = std::max(fPeak, std::abs(w.at(f, c)));
  EXPECT_EQ(fPeak, 0.0f) << "nothing heard once the row was left";
}

// A mixer choice applied in the options waits for the next start, as the
// notice says: the show goes on through the mixers its outputs were opened
// with, and the next Go is heard.
TEST_F(EditorDevApply, AMixerChoiceAppliedInTheOptionsLeavesTheNextGoHeard) {
  q1 = cueOf("Q1", 300);
  openShow();
  ASSERT_TRUE(gbUseBASSMixer);
  takeBoxes();
  WOP_Form_Show(1, WMN, 9);
  settle();
  ASSERT_TRUE(guiIsWindow(WOP));
  guiSetGadgetState(gWOP.optBASSMixer[0], 1);
  settle();
  ASSERT_FALSE(mrDriverSettings.bUseBASSMixer);
  jixtest::postGadgetClick(WOP, gWOP.cmdOK);
  settleAfter(60);
  EXPECT_NE(takeBoxes().find(Lang("WOP", "chgBASSMixer")), std::string::npos);
  ASSERT_FALSE(guiIsWindow(WOP));
  EXPECT_FALSE(grDriverSettings.bUseBASSMixer) << "kept for the next start";
  expectQ1HeardFromItsGo();
}

// A gain typed for an output waits as a gain change alone; applied, the
// live device map takes it and nothing is renamed; a gain that is no
// level is refused with one box.
TEST_F(EditorDevApply, AnOutputGainIsAppliedAloneAndABadOneRefused) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  EXPECT_EQ(takeBoxes(), "");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  ASSERT_GE(p, 0);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sDevDBLevel, "-6.0");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtOutputGainDB[0]), "-6.0") << "shown normalised";
  EXPECT_TRUE(gbOutputGainChgsPending);
  EXPECT_FALSE(gbDevChgsPending) << "a gain alone";
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  const int q = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(q, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(q)].sDevDBLevel, "-6.0") << "live after Apply";
  EXPECT_FALSE(gbOutputGainChgsPending);
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");

  typeInto(gWEPDev.txtOutputGainDB[0], "loud");
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.rfind("Validation Error\tThe value in 'dB' (loud) is not valid for a dB level field.", 0), 0u)
      << sBoxes;
  EXPECT_EQ(sBoxes.find("\tThe value", 1), sBoxes.find("\tThe value")) << "one box: " << sBoxes;
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sDevDBLevel, "-6.0") << "the gain kept";
  EXPECT_EQ(guiGetActiveGadget(WET), gWEPDev.txtOutputGainDB[0]) << "the focus back at the gain";
}

// The defaults an output brings into new cues: the level follows a new
// trim within 0 and -75 dB; a centred pan leaves the centre button off.
TEST_F(EditorDevApply, AnOutputsDefaultsFollowTheTrimAndThePan) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  guiSetActiveGadget(gWEPDev.txtAudLogicalDev[0]);
  settleAfter(20);
  ASSERT_EQ(gnCurrAudDevNo, 0);
  tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[0];
  const struct {
    const char *sFromTrim, *sLevel, *sToTrim, *sWanted;
  } kTrims[] = {
      {"0dB", "-3.0", "-20", "-23.0"},
      {"-50", "-3.0", "0dB", "0.0"},
      {"0dB", "-60.0", "-20", "-75.0"},
  };
  for (const auto& r : kTrims) {
    SCOPED_TRACE(std::string(r.sFromTrim) + " to " + r.sToTrim);
    a.sDfltDBTrim = r.sFromTrim;
    a.sDfltDBLevel = r.sLevel;
    a.fDfltBVLevel = dbStringToLevel(r.sLevel);
    a.fDfltTrimFactor = dbTrimStringToFactor(r.sFromTrim);
    WEP_showAudDefaults();
    settleAfter(20);
    int nItem = -1;
    for (int i = 0; i < guiCountGadgetItems(gWEPDev.cboDfltDevTrim); i++)
      if (guiGetGadgetItemText(gWEPDev.cboDfltDevTrim, i) == r.sToTrim) nItem = i;
    ASSERT_GE(nItem, 0);
    guiSetGadgetState(gWEPDev.cboDfltDevTrim, nItem);
    settleAfter(40);
    EXPECT_EQ(a.sDfltDBTrim, r.sToTrim);
    EXPECT_EQ(a.sDfltDBLevel, r.sWanted);
    EXPECT_EQ(guiGetGadgetText(gWEPDev.txtProdDBLevel), r.sWanted);
  }
  EXPECT_TRUE(gbDevChgsPending) << "a default waits to be applied";
  typeInto(gWEPDev.txtDfltDevPan, "250");
  EXPECT_FLOAT_EQ(a.fDfltPan, sliderValueToPan(250));
  EXPECT_EQ(getEnabled(gWEPDev.btnDfltDevCenter), 1);
  typeInto(gWEPDev.txtDfltDevPan, "500");
  EXPECT_FLOAT_EQ(a.fDfltPan, 0.0f);
  EXPECT_EQ(getEnabled(gWEPDev.btnDfltDevCenter), 0) << "centred";
  guiInjectClick(gWEPDev.chkAutoInclude, 4, 4);
  settleAfter(40);
  EXPECT_TRUE(a.bAutoInclude);
  EXPECT_EQ(takeBoxes(), "");
}

// A fader works where its box does: an output's gain on a row the map
// holds, the default level on a named row, the default pan on a named
// stereo row.
TEST_F(EditorDevApply, AnOutputsFadersAreOpenOnlyWhereTheirBoxesAre) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const auto& g = gWEPDev;
  auto shown = [&](int nRow) {
    const size_t i = static_cast<size_t>(nRow);
    return std::vector<int>{Sld_GetEnabled(g.PR_OutputGain[i]), getEnabled(g.txtOutputGainDB[i]),
                            Sld_GetEnabled(g.PR_DfltDevLevel), getEnabled(g.txtProdDBLevel),
                            Sld_GetEnabled(g.PR_DfltDevPan), getEnabled(g.txtDfltDevPan)};
  };
  guiSetActiveGadget(g.lblAudDevNo[0]);
  settleAfter(40);
  ASSERT_EQ(gnCurrAudDevNo, 0);
  EXPECT_EQ(shown(0), (std::vector<int>{1, 1, 1, 1, 1, 1})) << "Front, stereo and in the map";

  guiSetActiveGadget(g.lblAudDevNo[1]);
  settleAfter(40);
  ASSERT_EQ(gnCurrAudDevNo, 1);
  EXPECT_EQ(shown(1), (std::vector<int>{0, 0, 0, 0, 0, 0})) << "a free row";
  const float fLevel = grProdForDevChgs.aAudioLogicalDevs[1].fDfltBVLevel;
  const int cvs = Sld_GetCanvas(g.PR_DfltDevLevel);
  for (int action : {GUI_INJECT_PRESS, GUI_INJECT_RELEASE})
    guiInjectMouse(cvs, action, guiGadgetWidth(cvs) - 2, aSldVars[g.PR_DfltDevLevel].nHalfHeight, GUI_BUTTON_LEFT);
  settleAfter(40);
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[1].fDfltBVLevel, fLevel) << "a free row's level is not moved";

  typeInto(g.txtAudLogicalDev[1], "Mono");
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[1].nNumChans, 2) << "the row above's channels";
  guiSetGadgetState(g.cboNumChans[1], 0);
  settleAfter(40);
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[1].nNumChans, 1);
  EXPECT_EQ(shown(1), (std::vector<int>{1, 1, 1, 1, 0, 0})) << "named, mono and in the map";
  EXPECT_EQ(shown(2)[0], 0) << "the free row below";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorDevApply, UndoDeviceChangesThrowsTheRenameAway) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  ASSERT_EQ(getEnabled(gWEPDev.cmdUndoDevChgs), 1);
  press(gWEPDev.cmdUndoDevChgs);
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Front") << "the row shows the live name again";
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0);
  EXPECT_EQ(getEnabled(gWEPDev.cmdUndoDevChgs), 0);
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_EQ(takeBoxes(), "");
}

// The editor's Undo of an applied rename puts the output's old name back in
// the device map as in the production and its cues, and the device page
// shows it; Redo brings the new name back everywhere. A later Apply then
// leaves every cue on a device of the production.
TEST_F(EditorDevApply, AnAppliedRenameUndoneAndRedoneKeepsTheMapAndThePageWithTheProduction) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  ASSERT_GE(getDevMapDevPtrLogicalDev(1, "Main"), 0);
  const struct {
    bool bUndo;
    const char* sName;
    const char* sGone;
  } kSteps[] = {{true, "Front", "Main"}, {false, "Main", "Front"}, {true, "Front", "Main"}};
  for (const auto& t : kSteps) {
    SCOPED_TRACE(t.bUndo ? "undo" : "redo");
    if (t.bUndo) undo();
    else redo();
    EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, t.sName);
    EXPECT_EQ(aAud[k1].sLogicalDev[0], t.sName);
    EXPECT_GE(getDevMapDevPtrLogicalDev(1, t.sName), 0) << "the map holds the production's output";
    EXPECT_LT(getDevMapDevPtrLogicalDev(1, t.sGone), 0);
    EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev, t.sName);
    EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), t.sName) << "the page shows the live name";
    EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0) << "nothing waits";
  }
  // An unrelated change applied now keeps the cue on its output.
  typeInto(gWEPDev.txtOutputGainDB[0], "-3");
  ASSERT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_GE(getDevMapDevPtrLogicalDev(1, "Front"), 0);
}

// A name another output has, or clearing a name a cue uses, is refused with
// one box; the copies keep the name they had.
TEST_F(EditorDevApply, ARepeatedOrStillUsedNameIsRefused) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[1], "Rear");
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[1].sLogicalDev, "Rear");
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[1].nNumChans, grProdForDevChgs.aAudioLogicalDevs[0].nNumChans)
      << "a new output takes the channels of the one above";
  takeBoxes();
  typeInto(gWEPDev.txtAudLogicalDev[1], "Front");
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Front is already being used\n");
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[1].sLogicalDev, "Rear");
  EXPECT_EQ(guiGetActiveGadget(WET), gWEPDev.txtAudLogicalDev[1]) << "the focus back at the name";
  typeInto(gWEPDev.txtAudLogicalDev[1], "Rear");
  takeBoxes();
  guiSetActiveGadget(gWEPDev.txtAudLogicalDev[0]);
  settle();
  guiStringSelectAll(gWEPDev.txtAudLogicalDev[0]);
  guiInjectKey(gWEPDev.txtAudLogicalDev[0], 0x2E, true);
  guiInjectKey(gWEPDev.txtAudLogicalDev[0], 0x2E, false);
  settle();
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Front cannot be cleared as it is used by cue Q1\n");
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]), "Front") << "the name is put back";
}

}  // namespace

// A changed driver or card offers to save the edits as a new map first:
// Cancel applies nothing, applying to the current map goes on; a card that
// only changed its number is no change worth the question.
TEST_F(EditorDevApply, AChangedDriverOffersANewMapBeforeApplying) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  tyDevMap& m = gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)];
  ASSERT_EQ(m.nAudioDriver, JIX_DRV_BASS_DS);
  m.nOrigAudioDriver = JIX_DRV_BASS_ASIO;  // the map was made for ASIO
  m.bNewDevMap = false;                    // and read from the file, not made this run
  const auto pOffer = answerOffer(3);  // Cancel
  press(gWEPDev.cmdApplyDevChgs);
  const std::string sBoxes = *pOffer;
  EXPECT_NE(sBoxes.find("The Audio Driver has been changed from 'JACK' to 'ALSA / PipeWire (PortAudio)'."),
            std::string::npos)
      << sBoxes;
  EXPECT_NE(sBoxes.find("Do you want to save these changes as a new device map"), std::string::npos) << sBoxes;
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "Cancel applies nothing";
  EXPECT_TRUE(gbDevChgsPending);

  answerOffer(2);  // apply to the current map
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  EXPECT_FALSE(gbDevChgsPending);

  typeInto(gWEPDev.txtAudLogicalDev[0], "Stage");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Stage", -1);
  ASSERT_GE(p, 0);
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const std::string sCard = dev.sPhysicalDev;
  // A card this computer lacks is stopped by the device check, before any
  // offer of a new map.
  dev.sOrigPhysicalDev = "USB Audio 1";
  dev.sPhysicalDev = "USB Audio 2";
  takeBoxes();
  press(gWEPDev.cmdApplyDevChgs);
  const std::string sRefused = takeBoxes();
  EXPECT_EQ(sRefused.rfind("JIX 11\tStage: Audio Output device 'USB Audio 2' cannot be activated", 0), 0u) << sRefused;
  EXPECT_TRUE(gbDevChgsPending) << "nothing applied";
  // The card this computer has, recorded under another number of the same
  // interface: no offer, the change is applied.
  dev.sOrigPhysicalDev = "2" + sCard;
  dev.sPhysicalDev = sCard;
  const auto pNone = answerOffer(3);  // Cancel, should an offer come
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_EQ(pNone->find("new device map"), std::string::npos) << "another number of the same interface offers no new map";
  EXPECT_FALSE(gbDevChgsPending) << takeBoxes();
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Stage");
  takeBoxes();
}

// A card changed for another one is worth the offer, which names the group,
// the device and both cards; Cancel leaves the edits waiting.
TEST_F(EditorDevApply, AnotherCardOffersANewMapNamingBothCards) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Stage");
  gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)].bNewDevMap = false;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Stage", -1);
  ASSERT_GE(p, 0);
  // Another card of this computer (the check before the offer stops a card
  // not listed).
  const MadeUpCard studio("Studio Card 1", gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr);
  gaDevForDevChgs[static_cast<size_t>(p)].sOrigPhysicalDev = "USB Audio 1";
  gaDevForDevChgs[static_cast<size_t>(p)].sPhysicalDev = "Studio Card 1";
  const auto pOffer = answerOffer(3);  // Cancel
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_NE(pOffer->find("The Audio Output Physical Device for Stage has been changed from 'USB Audio 1' to 'Studio Card 1'."),
            std::string::npos)
      << *pOffer;
  EXPECT_NE(pOffer->find("Do you want to save these changes as a new device map"), std::string::npos) << *pOffer;
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "Cancel applies nothing";
  EXPECT_TRUE(gbDevChgsPending);
  takeBoxes();
}

// The offer of a new map is a question: it stands centred on the editor
// with the question mark, not with some other picture of the program.
TEST_F(EditorDevApply, TheOfferOfANewMapIsAQuestionCentredOnTheEditor) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  tyDevMap& m = gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)];
  m.nOrigAudioDriver = JIX_DRV_BASS_ASIO;  // the map was made for ASIO
  m.bNewDevMap = false;
  std::vector<jixtest::QuestionWatch::tyLook> aLooks;
  auto questions = jixtest::QuestionWatch::noting(aLooks, WET, 2);  // Cancel
  press(gWEPDev.cmdApplyDevChgs);
  questions.reset();
  ASSERT_EQ(aLooks.size(), 1u);
  EXPECT_TRUE(aLooks[0].bCentred) << "at " << aLooks[0].x << "," << aLooks[0].y;
  EXPECT_TRUE(aLooks[0].bIcon);
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "Cancel applies nothing";
}

// The offer of a new map put aside with Escape or its close box is no
// answer to apply with: the edits stay waiting, as with Cancel.
TEST_F(EditorDevApply, TheOfferOfANewMapPutAsideAppliesNothing) {
  using jixtest::QuestionWatch;
  const struct {
    const char* sHow;
    const char* sName;  // the output's new name, a change of its own
    std::function<void()> fnAnswer;
  } aCases[] = {
      {"Escape", "Main", [] { guiInjectKey(QuestionWatch::kFirstButton, 0x1B, true); }},
      {"the close box", "Stage", [] { guiInjectCloseRequest(QuestionWatch::kWindow); }},
  };
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sHow);
    typeInto(gWEPDev.txtAudLogicalDev[0], c.sName);
    tyDevMap& m = gaDevMapForDevChgs[static_cast<size_t>(grProdForDevChgs.nDevMapPtr)];
    m.nOrigAudioDriver = JIX_DRV_BASS_ASIO;  // the map was made for ASIO
    m.bNewDevMap = false;
    QuestionWatch questions(c.fnAnswer);
    press(gWEPDev.cmdApplyDevChgs);
    settleAfter(60);
    ASSERT_EQ(questions.asked().size(), 1u) << takeBoxes();
    EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << takeBoxes();
    EXPECT_TRUE(gbDevChgsPending);
  }
}

namespace {

// Devices closed and opened again, as a change of them does, leave no cue in
// standby: the Standby Go button and menu item go off with it.
TEST_F(EditorDevApply, ClosingTheDevicesReleasesTheStandbyCue) {
  q1 = cueOf("Q1", 300);
  aCue[q1].nStandby = 1;
  const int q2 = cueOf("Q2", 300, 100000);
  openShow();
  GoToCue(q2, 1, 1);
  settleAfter(500);
  ASSERT_EQ(gnStandbyCue, q1) << "the cue-list position moved past a standby cue holds it in standby";
  ASSERT_TRUE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
  closeAllDevices();
  EXPECT_EQ(gnStandbyCue, -1);
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
}

}  // namespace

// Device changes not yet applied keep the operator on the Devices tab, and
// on the production's node; choosing the tab already shown asks nothing.
TEST_F(EditorDevApply, UnappliedChangesKeepTheDevicesTabAndTheProduction) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  takeBoxes();
  const std::string sBox = "JIX 11\tYou have unapplied device changes. Please Apply or Undo your device changes.\n";
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_GENERAL, -1));
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), sBox);
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_DEVICES);
  EXPECT_EQ(guiGetGadgetItemData(gWEP.pnlProd, guiGetGadgetState(gWEP.pnlProd)), JIX_WEP_TAB_DEVICES) << "the tab shown";
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
  clickNode(aCue[q1].nNodeKey);
  EXPECT_EQ(takeBoxes(), sBox);
  EXPECT_EQ(nEditCuePtr, -1) << "the production is still shown";
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev, "Main") << "the change is kept";
}

// Apply Device Changes refused for an output its card cannot play: each
// fault shows its one box and nothing is applied. A card not on this
// computer is named with the cards that are (the list left out when there
// are none); an output ignored for this run passes, bound to no card.
TEST_F(EditorDevApply, AnOutputItsCardCannotPlayIsRefusedWithItsOneMessage) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  ASSERT_EQ(takeBoxes(), "");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Main", -1);
  ASSERT_GE(p, 0);
  // Found again each time: the device check may reallocate the table.
  const auto dev = [p]() -> tyDev& { return gaDevForDevChgs[static_cast<size_t>(p)]; };
  ASSERT_EQ(dev().sPhysicalDev, "WAV file");
  const tyDev kBound = dev();
  const int nSorted = gnPhysDevSortedCount;
  const struct {
    const char* sCase;
    std::function<void()> fault;
    std::string sBox;
  } kCases[] = {
      {"a card of another computer", [&] { dev().sPhysicalDev = "Gone Card"; },
       "Main: Audio Output device 'Gone Card' cannot be activated\n\nAudio Output physical devices available are:\nWAV file"},
      {"no card chosen", [&] { dev().sPhysicalDev = ""; }, "Main: Physical Device must be selected"},
      {"outputs of blanks", [&] { dev().sOutputs = "  "; }, "Main: Outputs    not currently available"},
      {"no outputs chosen", [&] { dev().sOutputs = ""; }, "Main: Outputs must be selected"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sCase);
    dev() = kBound;
    c.fault();
    press(gWEPDev.cmdApplyDevChgs);
    EXPECT_EQ(takeBoxes(), "JIX 11\t" + c.sBox + "\n");
    EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front") << "nothing applied";
    EXPECT_TRUE(gbDevChgsPending) << "the changes still wait";
  }
  // With no card on this computer the box lists none.
  dev() = kBound;
  dev().sPhysicalDev = "Gone Card";
  gnPhysDevSortedCount = 0;
  EXPECT_EQ(valProdDevices(0, 0), 0);
  gnPhysDevSortedCount = nSorted;
  EXPECT_EQ(takeBoxes(), "JIX 11\tMain: Audio Output device 'Gone Card' cannot be activated\n") << "no list of no cards";
  dev().bIgnoreDevThisRun = true;
  EXPECT_EQ(valProdDevices(0, 0), 1) << takeBoxes();
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].nPhysDevPtr, -1) << "ignored for this run: bound to no card";
  EXPECT_EQ(takeBoxes(), "");
  dev() = kBound;
}

// A production without a name, left while device changes wait on the
// Devices tab: the one box asks to apply or undo them, and the keyboard is
// not sent into the name's field on the General page out of sight. Once
// they are undone, leaving asks for the name on the General page.
TEST_F(EditorDevApply, ANamelessProductionLeftWithDeviceChangesWaitingAsksForThemAlone) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  grProd.sTitle = "";
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  takeBoxes();
  clickNode(aCue[q1].nNodeKey);
  EXPECT_EQ(takeBoxes(), "JIX 11\tYou have unapplied device changes. Please Apply or Undo your device changes.\n");
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_DEVICES);
  EXPECT_NE(guiGetActiveGadget(WET), gWEP.txtTitle) << "the keyboard is not in a field out of sight";
  EXPECT_EQ(nEditCuePtr, -1) << "the production is still shown";
  press(gWEPDev.cmdUndoDevChgs);
  clickNode(aCue[q1].nNodeKey);
  EXPECT_EQ(takeBoxes(), "Validation Error\tName of Production must be entered\n");
  EXPECT_EQ(gnCurrProdTab, JIX_WEP_TAB_GENERAL);
  EXPECT_EQ(guiGetActiveGadget(WET), gWEP.txtTitle);
  EXPECT_EQ(nEditCuePtr, -1);
}

// The card of Front missing at the load and ignored for this run; the
// operator then chooses a card present for it and applies: the cue is
// heard on that card, no longer played to nowhere.
TEST_F(EditorDevApply, AnOutputIgnoredAtTheLoadPlaysOnTheCardChosenForIt) {
  std::string sCard;
  ASSERT_NO_FATAL_FAILURE(openWithFrontsCardMissing(sCard));
  const int nIgnored = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nIgnored, 0);
  ASSERT_TRUE(gaDev[static_cast<size_t>(nIgnored)].bIgnoreDevThisRun) << "ignored for this run";
  q1 = getCuePtr("Q1");
  ASSERT_GT(q1, 0);

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
  takeBoxes();
  pick(gWEPDev.cboAudPhysicalDev[0], sCard);
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
  const auto pApply = answerOffer(2);            // "Apply to the current device map"
  press(gWEPDev.cmdApplyDevChgs);
  EXPECT_NE(pApply->find("'Touring rig card' to '" + sCard + "'"), std::string::npos) << *pApply;
  ASSERT_FALSE(gbDevChgsPending) << takeBoxes();
  const int nNow = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nNow, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(nNow)].sPhysicalDev, sCard);
  EXPECT_FALSE(gaDev[static_cast<size_t>(nNow)].bIgnoreDevThisRun) << "the card chosen is not ignored";
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  expectQ1HeardFromItsGo();
}

// An output that plays on a stand-in (its card went missing and "Use Primary
// Device" was the answer) offers its own card in the row's list too; the
// card chosen there, the stand-in included, is the one the saved map names.
void EditorDevApply::cardChosenForAnOutputOnAStandIn(bool bAgain) {
  q1 = cueOf("Q1", 300);
  openShow();
  const int nFront = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nFront, 0);
  tyDev& front = gaDev[static_cast<size_t>(nFront)];
  const std::string sCard = front.sPhysicalDev;
  ASSERT_FALSE(sCard.empty());
  front.sPhysicalDev = "Touring rig card";  // its card is gone
  {
    jixtest::QuestionWatch usePrimary([] { guiInjectClick(jixtest::QuestionWatch::kFirstButton + 1, 5, 5); });
    mapAudLogicalDevsToPhysicalDevs(gaDevMap[static_cast<size_t>(grProd.nDevMapPtr)].nAudioDriver);
    ASSERT_EQ(usePrimary.asked().size(), 1u);
  }
  takeBoxes();
  ASSERT_EQ(front.sPhysicalDev, sCard) << "plays on the stand-in";
  const std::string sDevMap = writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false);
  ASSERT_NE(jixtest::readFile(sDevMap).find("<PhysDev>Touring rig card</PhysDev>"), std::string::npos)
      << "saved naming its own card";

  ASSERT_EQ(grProd.sDevMapFile, sDevMap);
  const std::string sMapText = chooseStandInForGood(
      JIX_DEVTAB_AUDIO_OUTPUT, [] { return gWEPDev.cboAudPhysicalDev[0]; }, "Touring rig card", sCard, bAgain);
  EXPECT_NE(sMapText.find("<PhysDev>" + sCard + "</PhysDev>"), std::string::npos) << sMapText;
  EXPECT_EQ(sMapText.find("Touring rig card"), std::string::npos) << sMapText;
}

TEST_F(EditorDevApply, ACardChosenForAnOutputOnAStandInIsTheOneSaved) { cardChosenForAnOutputOnAStandIn(false); }

// The stand-in the row shows chosen again, in one pick, is kept for good too.
TEST_F(EditorDevApply, TheStandInCardChosenAgainForAnOutputIsTheOneSaved) { cardChosenForAnOutputOnAStandIn(true); }

// The same for a video's sound output whose renderer went missing: it plays
// on the first renderer, and that renderer chosen for it is saved.
void EditorDevApply::rendererChosenForAVideosSoundOnAStandIn(bool bAgain) {
  q1 = cueOf("Q1", 300);
  openShow();
  const std::string sVideo = grProd.aVidAudLogicalDevs[0].sLogicalDev;
  const int nVideo = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_VIDEO_AUDIO, sVideo);
  ASSERT_GE(nVideo, 0);
  tyDev& video = gaDev[static_cast<size_t>(nVideo)];
  ASSERT_GE(gnVideoAudioDevCount, 1);
  const std::string sFirst = gaVideoAudioDevs[0].sVidAudName;
  video.sPhysicalDev = "HDMI Monitor";  // its renderer is gone
  {
    jixtest::QuestionWatch usePrimary([] { guiInjectClick(jixtest::QuestionWatch::kFirstButton + 1, 5, 5); });
    mapVidAudLogicalDevsToPhysicalDevs();
    ASSERT_EQ(usePrimary.asked().size(), 1u);
  }
  takeBoxes();
  ASSERT_EQ(video.sPhysicalDev, sFirst) << "plays on the first renderer";
  const std::string sDevMap = writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false);
  ASSERT_NE(jixtest::readFile(sDevMap).find("<PhysDev>HDMI Monitor</PhysDev>"), std::string::npos)
      << "saved naming its own renderer";

  ASSERT_EQ(grProd.sDevMapFile, sDevMap);
  const std::string sMapText = chooseStandInForGood(
      JIX_DEVTAB_VIDEO_AUDIO, [] { return gWEPDev.cboVidAudPhysicalDev[0]; }, "HDMI Monitor", vidAudDevShown(sFirst),
      bAgain);
  EXPECT_NE(sMapText.find("<PhysDev>" + sFirst + "</PhysDev>"), std::string::npos) << sMapText;
  EXPECT_EQ(sMapText.find("HDMI Monitor"), std::string::npos) << sMapText;
}

TEST_F(EditorDevApply, ARendererChosenForAVideosSoundOnAStandInIsTheOneSaved) {
  rendererChosenForAVideosSoundOnAStandIn(false);
}

TEST_F(EditorDevApply, TheStandInRendererChosenAgainForAVideosSoundIsTheOneSaved) {
  rendererChosenForAVideosSoundOnAStandIn(true);
}

// A row's default level for new cues, moved a step on its fader, holds the
// level its box shows: the device map keeps the text, and a level other than
// the text's would change at the next opening.
TEST_F(EditorDevApply, AnOutputsDefaultLevelHoldsTheLevelItsBoxShows) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  const auto& g = gWEPDev;
  guiSetActiveGadget(g.lblAudDevNo[0]);
  settleAfter(40);
  ASSERT_EQ(gnCurrAudDevNo, 0);
  const auto& a = grProdForDevChgs.aAudioLogicalDevs[0];
  const int cvs = Sld_GetCanvas(g.PR_DfltDevLevel);
  guiSetActiveGadget(cvs);
  settle();
  for (int nKey : {0x25, 0x27}) {
    SCOPED_TRACE(nKey == 0x25 ? "down" : "up");
    const int nBefore = Sld_GetValue(g.PR_DfltDevLevel);
    guiInjectKey(cvs, nKey, true, GUI_MOD_SHIFT);
    guiInjectKey(cvs, nKey, false, GUI_MOD_SHIFT);
    settleAfter(40);
    ASSERT_NE(Sld_GetValue(g.PR_DfltDevLevel), nBefore) << "the key moved the fader";
    const std::string sShown = guiGetGadgetText(g.txtProdDBLevel);
    EXPECT_EQ(a.fDfltBVLevel, dbStringToLevel(sShown)) << sShown;
    EXPECT_EQ(dbStringToLevel(a.sDfltDBLevel), a.fDfltBVLevel) << a.sDfltDBLevel;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// Outputs moved for a cue already loaded: its Go after Apply is heard on
// the outputs chosen.
TEST_F(EditorDevApply, ALoadedCueIsHeardOnTheOutputsChosenForItsDevice) {
  addOutput("Side", "3-4");  // a four-channel device
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  settleAfter(500);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_READY);
  pick(gWEPDev.cboOutputRange[0], "2-3");
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_FALSE(gbDevChgsPending) << takeBoxes();
  const int d = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(d, 0);
  ASSERT_EQ(gaDev[static_cast<size_t>(d)].sOutputs, "2-3");
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  expectQ1HeardFromItsGo(1);  // its left on output 2
}

// The card list's tip names the card in full where the list is too narrow
// for it: once another card is chosen, the tip names that card.
TEST_F(EditorDevApply, TheCardListsTipNamesTheCardChosen) {
  std::string sCard;
  ASSERT_NO_FATAL_FAILURE(openWithFrontsCardMissing(sCard));
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
  takeBoxes();
  const int nList = gWEPDev.cboAudPhysicalDev[0];
  ASSERT_EQ(guiGetGadgetText(nList), "Touring rig card");
  EXPECT_EQ(guiGetGadgetToolTip(nList), "Touring rig card");
  pick(nList, sCard);
  ASSERT_EQ(guiGetGadgetText(nList), sCard);
  EXPECT_EQ(guiGetGadgetToolTip(nList), sCard);
}

// A mute and a fader set in the faders window while the production's
// devices are being edited stay in force after Apply: the window still
// shows them, so the output must not come back at the level the editor's
// copy held from before.
TEST_F(EditorDevApply, TheFadersWindowsMuteAndLevelOutlastAnApplyOfAnotherGain) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices());
  WCN_Form_Show();
  ASSERT_TRUE(gbFadersWindowOpen);
  settleAfter(40);
  const int nFront = grWCN.nInputCount + 1;
  ASSERT_EQ(gaFaderCtrl[static_cast<size_t>(nFront)].sLogicalDev, "Front");
  WCN_processMuteButton(nFront);
  ASSERT_TRUE(gaFaderCtrl[static_cast<size_t>(nFront)].bMute);
  const int d = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(d, 0);
  ASSERT_EQ(gaDev[static_cast<size_t>(d)].nFaderState, 1);
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  const tyDev& r = gaDev[static_cast<size_t>(getDevMapDevPtrForLogicalDev(1, "Front"))];
  EXPECT_EQ(r.sDevDBLevel, "-6.0") << "the gain applied";
  EXPECT_TRUE(gaFaderCtrl[static_cast<size_t>(nFront)].bMute);
  EXPECT_EQ(r.nFaderState, 1) << "the window's mute still in force";
  EXPECT_TRUE(r.bFaderOrigSaved);
  // Q1 plays on Front, which stays silent while its strip shows the mute.
  ASSERT_NO_FATAL_FAILURE(expectQ1Silent());
  closeFadersWindowOverItsMute();
}

// The faders window's mute set after an Apply that renamed its output and
// changed its gain stays in force through the Apply's Undo and Redo: the
// device records they put back were taken before the mute, and its strip
// still shows it.
TEST_F(EditorDevApply, TheFadersWindowsMuteOutlastsAnUndoAndARedoOfARenameApplied) {
  int nFront = 0;
  ASSERT_NO_FATAL_FAILURE(openFadersWindowOverDevices(nFront));
  const std::string sGain = gaDev[static_cast<size_t>(getDevMapDevPtrForLogicalDev(1, "Front"))].sDevDBLevel;
  ASSERT_NE(sGain, "-6.0");
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  WCN_processMuteButton(nFront);
  ASSERT_TRUE(gaFaderCtrl[static_cast<size_t>(nFront)].bMute);
  // The devices under the output's name, applied, undone and redone.
  struct tyStep {
    const char* sName;
    const char* sGain;
  };
  const tyStep aStep[] = {{"Main", "-6.0"}, {"Front", nullptr}, {"Main", "-6.0"}};
  for (size_t i = 0; i < std::size(aStep); ++i) {
    if (i == 1) undo();
    if (i == 2) redo();
    settleAfter(40);
    const int d = getDevMapDevPtrForLogicalDev(1, aStep[i].sName);
    ASSERT_GE(d, 0) << aStep[i].sName;
    const tyDev& r = gaDev[static_cast<size_t>(d)];
    EXPECT_EQ(r.sDevDBLevel, aStep[i].sGain ? aStep[i].sGain : sGain) << aStep[i].sName;
    EXPECT_EQ(r.nFaderState, 1) << aStep[i].sName << ": the window's mute in force";
    EXPECT_TRUE(r.bFaderOrigSaved) << aStep[i].sName;
  }
  undo();
  settleAfter(40);
  ASSERT_EQ(aAud[k1].sLogicalDev[0], "Front");
  EXPECT_TRUE(gaFaderCtrl[static_cast<size_t>(nFront)].bMute);
  // Q1 plays on Front, which stays silent while its strip shows the mute.
  ASSERT_NO_FATAL_FAILURE(expectQ1Silent());
  closeFadersWindowOverItsMute();
}

// An output muted in the faders window and then renamed by an Apply is
// unmuted from its strip again, which shows the new name: the output is
// heard, and not left silent until the window opens again.
TEST_F(EditorDevApply, AnOutputMutedAndRenamedIsUnmutedFromItsStrip) {
  int nFront = 0;
  ASSERT_NO_FATAL_FAILURE(openFadersWindowOverDevices(nFront));
  WCN_processMuteButton(nFront);
  ASSERT_TRUE(gaFaderCtrl[static_cast<size_t>(nFront)].bMute);
  typeInto(gWEPDev.txtAudLogicalDev[0], "Main");
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(aAud[k1].sLogicalDev[0], "Main");
  EXPECT_EQ(gaFaderCtrl[static_cast<size_t>(nFront)].sCtrlLabel, "Main") << "the strip shows the new name";
  WCN_processMuteButton(nFront);
  EXPECT_FALSE(gaFaderCtrl[static_cast<size_t>(nFront)].bMute);
  const int d = getDevMapDevPtrForLogicalDev(1, "Main");
  ASSERT_GE(d, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(d)].nFaderState, 0) << "the device unmuted";
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  expectQ1HeardFromItsGo();
  WCN_Form_Unload();
}

// The equalisation switched on in the faders window for a live input while
// the devices are being edited is still on after Apply: only the window
// edits it, so the editor's copy from before must not switch it off.
TEST_F(EditorDevApply, TheFadersWindowsEqualisationOutlastsAnApplyOfAnOutputGain) {
  ASSERT_NO_FATAL_FAILURE(openOnDevices([] {
    // A live input, Mic1, with its device in the map.
    tyDevMap& map = gaDevMap[static_cast<size_t>(grProd.nDevMapPtr)];
    grProd.aLiveInputLogicalDevs[0].sLogicalDev = "Mic1";
    tyDev mic;
    mic.nDevGrp = JIX_DEVGRP_LIVE_INPUT;
    mic.bExists = true;
    mic.nDevMapId = map.nDevMapId;
    mic.sLogicalDev = "Mic1";
    mic.sInputs = "1";
    int nTail = lastDevOfMap(gaDev, map);
    appendDevToMap(gaDev, gnLastDev, map, nTail, mic, "gaDev()");
  }));
  WCN_Form_Show();
  ASSERT_TRUE(gbFadersWindowOpen);
  settleAfter(40);
  ASSERT_EQ(gaFaderCtrl[1].sLogicalDev, "Mic1");
  WCN_selectController(1, 127);
  WCN_selectEQGroup(1, 1);
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_LIVE_INPUT, "Mic1");
  ASSERT_GE(d, 0);
  ASSERT_TRUE(gaDev[static_cast<size_t>(d)].bInputLowCutSelected);
  typeInto(gWEPDev.txtOutputGainDB[0], "-6");
  guiQueueRequesterAnswer(std::to_string(IDNO));
  press(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  const tyDev& r = gaDev[static_cast<size_t>(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_LIVE_INPUT, "Mic1"))];
  EXPECT_EQ(gaDev[static_cast<size_t>(getDevMapDevPtrForLogicalDev(1, "Front"))].sDevDBLevel, "-6.0");
  EXPECT_TRUE(r.bInputLowCutSelected) << "the low cut still on";
  EXPECT_TRUE(r.bInputEQOn);
  EXPECT_TRUE(WCN_isControllerUsingEQ(1));
  WCN_Form_Unload();
}

// An output removed by one Apply and added again under its name by the
// next, while the faders window is open: its strip, still showing the name,
// acts on the output again (its fader sets the output's gain, its mute
// holds it silent and is taken off from it), also after an Undo and a Redo.
TEST_F(EditorDevApply, TheStripOfAnOutputRemovedAndAddedAgainActsOnIt) {
  addOutput("Rear", "3-4");
  int nFront = 0;
  ASSERT_NO_FATAL_FAILURE(openFadersWindowOverDevices(nFront));
  const int nRear = nFront + 1;
  ASSERT_EQ(gaFaderCtrl[static_cast<size_t>(nRear)].sLogicalDev, "Rear");
  guiSetActiveGadget(gWEPDev.txtAudLogicalDev[1]);
  settleAfter(40);
  WEP_imgButtonTBS_Click(13);  // remove
  settleAfter(40);
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "") << "Rear removed";
  ASSERT_LT(getDevMapDevPtrForLogicalDev(1, "Rear"), 0);
  typeInto(gWEPDev.txtAudLogicalDev[1], "Rear");
  press(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(takeBoxes(), "");
  const char* aStep[] = {"added again", "undone", "redone"};
  for (int nStep = 0; nStep < 3; nStep++) {
    if (nStep == 1) undo();
    if (nStep == 2) redo();
    settleAfter(40);
    const int d = getDevMapDevPtrForLogicalDev(1, "Rear");
    ASSERT_GE(d, 0) << aStep[nStep];
    const tyDev& r = gaDev[static_cast<size_t>(d)];
    EXPECT_EQ(WCN_stripDev(nRear), &r) << aStep[nStep] << ": the strip on Rear";
    // The fader near -10 dB sets Rear's gain.
    const int nValue = levelToSliderValue(0.316f, 1.0f) - nStep;
    WCN_setFader(JIX_CTRL_OUTPUT, 2, nValue, false);
    EXPECT_TRUE(r.bFaderOrigSaved) << aStep[nStep];
    EXPECT_FLOAT_EQ(r.fFaderOrigGain, sliderValueToLevel(nValue, 1.0f)) << aStep[nStep] << ": Rear's gain";
    if (nStep == 0) WCN_processMuteButton(nRear);
    EXPECT_EQ(r.nFaderState, 1) << aStep[nStep] << ": Rear muted from its strip";
  }
  WCN_processMuteButton(nRear);
  const int d = getDevMapDevPtrForLogicalDev(1, "Rear");
  ASSERT_GE(d, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(d)].nFaderState, 0) << "unmuted from its strip";
  WCN_Form_Unload();
}
