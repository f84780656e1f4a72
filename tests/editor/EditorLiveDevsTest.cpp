// The live input rows and input groups: naming with the channel count taken
// from the row above, a group's members chosen once each and following a
// rename, a live input a group uses kept from being cleared, and the rows
// moved, inserted and removed by their side buttons.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "EditorShow.h"
#include "audio/TestTone.h"
#include "common/Levels.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "mainwin/ToolBar.h"
#include "model/UndoRedo.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Defaults.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/SaveState.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

class EditorLiveDevs : public EditorShow {
protected:
  void openOnPage(int nPage) { openOnDevicePage(nPage); }
  void showPage(int nPage) {
    guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, nPage, -1));
    settleAfter(40);
  }
  void choose(int nList, const std::string& sText) {
    guiSetGadgetState(nList, indexForComboBoxText(nList, sText, -1));
    settleAfter(40);
  }
  // The field emptied as the operator does, with Delete over the whole text.
  void clearField(int nGadget) {
    guiSetActiveGadget(nGadget);
    settle();
    guiStringSelectAll(nGadget);
    guiInjectKey(nGadget, 0x2E, true);
    guiInjectKey(nGadget, 0x2E, false);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  }
  static tyLiveInputLogicalDev& row(int d) { return grProdForDevChgs.aLiveInputLogicalDevs[static_cast<size_t>(d)]; }
  // The page opened and its first live input named and applied (an output
  // auto-included first, so that Apply asks nothing).
  void openWithFirstInputApplied(const char* sName) {
    ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
    grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;
    typeInto(gWEPDev.txtLiveLogicalDev[0], sName);
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
  }
  // The same, and cue Q2 taking its sound from that input.
  void openWithFirstInputUsedByQ2(const char* sName) {
    ASSERT_NO_FATAL_FAILURE(openWithFirstInputApplied(sName));
    ASSERT_EQ(grProd.aLiveInputLogicalDevs[0].sLogicalDev, sName) << takeBoxes();
    const int q2 = addCue("Q2");
    const int j = addSub(q2, "I");
    const int k = addItem(j, {});
    aAud[k].bExists = aAud[k].bAudTypeI = true;
    aAud[k].sInputLogicalDev[0] = sName;
    aSub[j].nCueIndex = aAud[k].nCueIndex = q2;
    takeBoxes();
  }
  // The frames over which the first output's continuous test tone was
  // heard for 300 ms, the tone cancelled after.
  std::pair<int64_t, int64_t> toneWindow() {
    guiInjectClick(gWEPDev.cmdTestToneContinuous, 4, 4);
    settleAfter(60);
    const int64_t fStart = frame();
    run(300);
    const int64_t fEnd = frame();
    guiInjectClick(gWEPDev.cmdTestToneCancel, 4, 4);
    settleAfter(60);
    run(200);
    return {fStart, fEnd};
  }
  // The peak on the first channel over a window (once every window is heard).
  static float peakIn(const audiotest::tyWav& w, std::pair<int64_t, int64_t> window) {
    float fPeak = 0.0f;
    for (int64_t f = window.first; f < window.second && f < w.frames(); f++) fPeak = std::max(fPeak, std::abs(w.at(f, 0)));
    return fPeak;
  }
};

TEST_F(EditorLiveDevs, ANamedRowTakesTheChannelsAboveAndADuplicateIsRefused) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  ASSERT_EQ(gnCurrDevGrp, 6);
  EXPECT_EQ(guiGetGadgetText(g.txtLiveDevMap), grProdForDevChgs.sDevMapName);
  EXPECT_EQ(guiGetGadgetText(g.txtLiveAudioDriver), "ALSA / PipeWire (PortAudio)");
  typeInto(g.txtLiveLogicalDev[0], "  Mic 1 ");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(row(0).sLogicalDev, "Mic 1") << "stored without the spaces";
  EXPECT_EQ(row(0).nNumInputChans, 1) << "row 0 has no row above";
  EXPECT_EQ(row(0).nDevType, 13);
  EXPECT_GE(getDevMapDevPtrForDevChgsLogicalDev(6, "Mic 1", -1), 0) << "the edited map has its device";
  EXPECT_EQ(guiGetGadgetText(g.cboNumInputChans[0]), "1 (mono)");
  EXPECT_TRUE(gbDevChgsPending);
  choose(g.cboNumInputChans[0], "2 (stereo)");
  EXPECT_EQ(row(0).nNumInputChans, 2);
  typeInto(g.txtLiveLogicalDev[1], "Mic 2");
  EXPECT_EQ(row(1).nNumInputChans, 2) << "the row above's channels";
  typeInto(g.txtLiveLogicalDev[3], "Mic 4");
  EXPECT_EQ(row(3).nNumInputChans, 1) << "under a free row";
  EXPECT_EQ(guiGetGadgetItemText(g.pnlLiveDevDetail, 0), "Mic 4: Default Settings");
  ASSERT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/prodprops-live-inputs.png"));

  typeInto(g.txtLiveLogicalDev[2], "Mic 1");
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Mic 1 is already being used\n");
  EXPECT_EQ(row(2).sLogicalDev, "");
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtLiveLogicalDev[2]);
  typeInto(g.txtLiveLogicalDev[2], "mic 1");
  EXPECT_EQ(takeBoxes(), "") << "another case is another name";

  const int nId = row(3).nDevId;
  clearField(g.txtLiveLogicalDev[3]);
  EXPECT_EQ(row(3).nNumInputChans, 0);
  EXPECT_EQ(row(3).nDevType, -1);
  EXPECT_EQ(row(3).nDevId, nId) << "the id is kept";
  EXPECT_EQ(grProd.aLiveInputLogicalDevs[0].sLogicalDev, "") << "nothing live before Apply";
}

// In a production whose levels reach +12 dB a gain set on a fader above
// 0 dB reads with its plus, below it without: a row's input gain, in its
// box and in the edited map, and the row's default level for new cues.
TEST_F(EditorLiveDevs, AFaderAboveNoughtDecibelsReadsWithItsPlus) {
  grProd.nMaxDBLevel = 12;
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  ASSERT_EQ(gsMaxLevelDB, "+12.0");
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  ASSERT_EQ(gnCurrLiveDevNo, 0);
  const int p = getDevMapDevPtrForDevChgsLogicalDev(6, "Mic 1", -1);
  ASSERT_GE(p, 0);
  const auto setFader = [](int nSlider, const char* sDB) {
    Sld_SetValue(nSlider, levelToSliderValue(dbStringToLevel(sDB), 1.0f), 1);
    WEP_devSliderEvent(nSlider, JIX_SLD_EVENT_MOUSE_UP);
  };
  for (const char* sDB : {"+6.0", "-6.0"}) {
    SCOPED_TRACE(sDB);
    setFader(g.PR_InputGain[0], sDB);
    EXPECT_EQ(guiGetGadgetText(g.txtInputGainDB[0]), sDB);
    EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sInputDBLevel, sDB);
    setFader(g.PR_DfltInputDevLevel, sDB);
    EXPECT_EQ(guiGetGadgetText(g.txtDfltInputDevDBLevel), sDB);
    EXPECT_EQ(row(0).sDfltInputDevDBLevel, sDB);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// The default input level for new cues and the row's input gain, each moved
// a step on its fader, hold the level their box shows, as the device map's
// text gives it at the next opening.
TEST_F(EditorLiveDevs, TheDefaultInputLevelHoldsTheLevelItsBoxShows) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  ASSERT_EQ(gnCurrLiveDevNo, 0);
  const int p = getDevMapDevPtrForDevChgsLogicalDev(6, "Mic 1", -1);
  ASSERT_GE(p, 0);
  const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  struct tyFader {
    const char* sName;
    int nSlider, nBox;
    std::function<float()> level;
    std::function<std::string()> text;
  };
  const tyFader kFaders[] = {
      {"default level", g.PR_DfltInputDevLevel, g.txtDfltInputDevDBLevel, [] { return row(0).fDfltInputDevLevel; },
       [] { return row(0).sDfltInputDevDBLevel; }},
      {"input gain", g.PR_InputGain[0], g.txtInputGainDB[0], [&] { return dev.fInputGain; },
       [&] { return dev.sInputDBLevel; }},
  };
  for (const tyFader& f : kFaders) {
    const int cvs = Sld_GetCanvas(f.nSlider);
    guiSetActiveGadget(cvs);
    settle();
    for (int nKey : {0x25, 0x27}) {
      SCOPED_TRACE(std::string(f.sName) + (nKey == 0x25 ? " down" : " up"));
      const int nBefore = Sld_GetValue(f.nSlider);
      guiInjectKey(cvs, nKey, true, GUI_MOD_SHIFT);
      guiInjectKey(cvs, nKey, false, GUI_MOD_SHIFT);
      settleAfter(40);
      ASSERT_NE(Sld_GetValue(f.nSlider), nBefore) << "the key moved the fader";
      const std::string sShown = guiGetGadgetText(f.nBox);
      EXPECT_EQ(f.level(), dbStringToLevel(sShown)) << sShown;
      EXPECT_EQ(dbStringToLevel(f.text()), f.level());
    }
  }
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorLiveDevs, AGroupTakesEachLiveInputOnceAndFollowsARename) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  typeInto(g.txtLiveLogicalDev[1], "Mic 2");
  showPage(JIX_DEVTAB_IN_GRP);
  ASSERT_EQ(gnCurrDevGrp, 8);
  EXPECT_EQ(getEnabled(g.cboInGrpLogicalDev[0]), 0) << "an unnamed group takes no members";
  typeInto(g.txtInGrpName[0], "Band");
  typeInto(g.txtInGrpName[1], "Band");
  EXPECT_EQ(takeBoxes(), "Validation Error\tGroup name Band is already being used\n");
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtInGrpName[1]);
  typeInto(g.txtInGrpName[1], "Choir");
  EXPECT_EQ(takeBoxes(), "");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  ASSERT_EQ(gnCurrInGrpNo, 0);
  EXPECT_EQ(getEnabled(g.cboInGrpLogicalDev[0]), 1);
  EXPECT_EQ(guiCountGadgetItems(g.cboInGrpLogicalDev[0]), 3) << "the empty item and both live inputs";
  choose(g.cboInGrpLogicalDev[0], "Mic 1");
  choose(g.cboInGrpLogicalDev[1], "Mic 1");
  EXPECT_EQ(takeBoxes(), "Validation Error\tLive Input Mic 1 already selected for this Input Group\n");
  EXPECT_EQ(guiGetGadgetState(g.cboInGrpLogicalDev[1]), 0) << "put back to the empty item";
  choose(g.cboInGrpLogicalDev[1], "Mic 2");
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Mic 1 + Mic 2");
  EXPECT_EQ(grProdForDevChgs.aInGrps[0].nLastMemberNo, 1);
  ASSERT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/prodprops-input-groups.png"));

  showPage(JIX_DEVTAB_LIVE_INPUT);
  clearField(g.txtLiveLogicalDev[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Mic 1 cannot be cleared as it is used by Input Group Band\n");
  EXPECT_EQ(row(0).sLogicalDev, "Mic 1");
  EXPECT_EQ(guiGetGadgetText(g.txtLiveLogicalDev[0]), "Mic 1") << "the old name put back";
  typeInto(g.txtLiveLogicalDev[1], "Vox");
  EXPECT_EQ(grProdForDevChgs.aInGrps[0].aInGrpDev[1].sLogicalDev, "Vox") << "the member follows";
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Mic 1 + Vox");
  EXPECT_EQ(takeBoxes(), "");
}

// A live input removed by its side button leaves the groups it was a member
// of at once, whether or not their page is shown again: what Apply takes
// and the production saves holds no member naming an input that is gone.
TEST_F(EditorLiveDevs, ARemovedInputLeavesItsGroupsWithoutTheirPageShown) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  typeInto(g.txtLiveLogicalDev[1], "Mic 2");
  showPage(JIX_DEVTAB_IN_GRP);
  typeInto(g.txtInGrpName[0], "Band");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  choose(g.cboInGrpLogicalDev[0], "Mic 1");
  choose(g.cboInGrpLogicalDev[1], "Mic 2");
  ASSERT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Mic 1 + Mic 2");
  showPage(JIX_DEVTAB_LIVE_INPUT);
  guiSetActiveGadget(g.txtLiveLogicalDev[1]);
  settleAfter(40);
  ASSERT_EQ(gnCurrLiveDevNo, 1);
  clickAndSettle(g.imgLiveButtonTBS[3], 60);
  ASSERT_EQ(row(1).sLogicalDev, "");
  const tyInGrp& band = grProdForDevChgs.aInGrps[0];
  EXPECT_EQ(band.aInGrpDev[0].sLogicalDev, "Mic 1");
  EXPECT_EQ(band.aInGrpDev[1].sLogicalDev, "") << "the removed input is no member";
  EXPECT_EQ(band.nLastMemberNo, 0);
  EXPECT_EQ(takeBoxes(), "");
}

// Names passed on between live inputs before one Apply (Vox becomes Lead,
// then Keys takes the name Vox): each member stays on its input.
// The first output made auto-included when Apply asks is applied also when
// only a live input's gain was changed, which alone applies just the
// inputs' table.
TEST_F(EditorLiveDevs, AnOutputMadeAutoIncludedAtAnInputGainApplyIsKept) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  const auto applyAnswering = [this](int nAnswer) {
    guiQueueRequesterAnswer(std::to_string(nAnswer));
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
    return takeBoxes();
  };
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  ASSERT_NE(applyAnswering(IDNO).find("auto-included"), std::string::npos) << "no output is auto-included";
  ASSERT_EQ(grProd.aLiveInputLogicalDevs[0].sLogicalDev, "Mic 1");
  ASSERT_FALSE(grProd.aAudioLogicalDevs[0].bAutoInclude);
  typeInto(g.txtInputGainDB[0], "-6");
  ASSERT_TRUE(gbInputGainChgsPending);
  ASSERT_FALSE(gbDevChgsPending) << "a gain alone";
  EXPECT_NE(applyAnswering(IDYES).find("auto-included"), std::string::npos);
  EXPECT_EQ(gaDev[static_cast<size_t>(getDevMapDevPtrLogicalDev(6, "Mic 1"))].sInputDBLevel, "-6.0") << "the gain applied";
  EXPECT_TRUE(grProd.aAudioLogicalDevs[0].bAutoInclude) << "the answer applied";
  EXPECT_TRUE(grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude);
  EXPECT_FALSE(gbDevChgsPending || gbInputGainChgsPending);
}

TEST_F(EditorLiveDevs, AGroupKeepsItsInputsWhenTheirNamesArePassedOn) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  typeInto(g.txtLiveLogicalDev[0], "Keys");
  typeInto(g.txtLiveLogicalDev[1], "Vox");
  showPage(JIX_DEVTAB_IN_GRP);
  typeInto(g.txtInGrpName[0], "Band");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  choose(g.cboInGrpLogicalDev[0], "Vox");
  choose(g.cboInGrpLogicalDev[1], "Keys");
  const auto applyChanges = [this] {
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
  };
  applyChanges();
  const auto& band = grProd.aInGrps[0].aInGrpDev;
  ASSERT_EQ(band[0].sLogicalDev, "Vox") << takeBoxes();
  ASSERT_EQ(band[1].sLogicalDev, "Keys");

  showPage(JIX_DEVTAB_LIVE_INPUT);
  typeInto(g.txtLiveLogicalDev[1], "Lead");
  typeInto(g.txtLiveLogicalDev[0], "Vox");
  EXPECT_EQ(takeBoxes(), "");
  applyChanges();
  ASSERT_EQ(grProd.aLiveInputLogicalDevs[0].sLogicalDev, "Vox") << takeBoxes();
  ASSERT_EQ(grProd.aLiveInputLogicalDevs[1].sLogicalDev, "Lead");
  EXPECT_EQ(band[0].sLogicalDev, "Lead") << "the member on the second input";
  EXPECT_EQ(band[1].sLogicalDev, "Vox") << "the member on the first input";
}

// A live input a cue takes its sound from, renamed and not yet applied, is
// still the input the cue knows by its old name: it cannot be cleared.
TEST_F(EditorLiveDevs, ARenamedInputACueUsesKeepsItsName) {
  ASSERT_NO_FATAL_FAILURE(openWithFirstInputUsedByQ2("Mic 1"));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Vox");
  ASSERT_EQ(row(0).sLogicalDev, "Vox");
  clearField(g.txtLiveLogicalDev[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Vox cannot be cleared as it is used by cue Q2\n");
  EXPECT_EQ(row(0).sLogicalDev, "Vox");
  EXPECT_EQ(guiGetGadgetText(g.txtLiveLogicalDev[0]), "Vox") << "the name is put back";
}

// A live input a cue takes its sound from is kept from being removed by its
// side button; a second one no cue uses goes, and an input group goes with
// no check at all.
TEST_F(EditorLiveDevs, ARemoveKeepsAnInputACueUsesAndTakesAGroupWithoutACheck) {
  ASSERT_NO_FATAL_FAILURE(openWithFirstInputUsedByQ2("Mic 1"));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[1], "Mic 2");
  guiSetActiveGadget(g.txtLiveLogicalDev[0]);
  settleAfter(40);
  ASSERT_EQ(gnCurrLiveDevNo, 0);
  clickAndSettle(g.imgLiveButtonTBS[3], 60);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Mic 1 cannot be removed as it is used by cue Q2\n");
  EXPECT_EQ(row(0).sLogicalDev, "Mic 1");
  EXPECT_EQ(row(1).sLogicalDev, "Mic 2");

  guiSetActiveGadget(g.txtLiveLogicalDev[1]);
  settleAfter(40);
  clickAndSettle(g.imgLiveButtonTBS[3], 60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(row(0).sLogicalDev, "Mic 1");
  EXPECT_EQ(row(1).sLogicalDev, "") << "the input no cue uses is gone";
  EXPECT_EQ(gnCurrLiveDevNo, 0) << "the last named row removed: the current row moves up";

  showPage(JIX_DEVTAB_IN_GRP);
  typeInto(g.txtInGrpName[0], "Band");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  clickAndSettle(g.imgInGrpButtonTBS[3], 60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProdForDevChgs.aInGrps[0].sInGrpName, "") << "a group is removed without a check";
}

}  // namespace

namespace {

// The test tone's level set on its fader between two tenths of a decibel is
// the level of its text, which the production file keeps.
TEST_F(EditorLiveDevs, TheToneLevelSetOnItsFaderIsTheLevelOfItsText) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_AUDIO_OUTPUT));
  const int nSlider = gWEPDev.sldTestToneLevel;
  for (const char* sNear : {"-12.0", "-20.0"}) {
    SCOPED_TRACE(sNear);
    Sld_SetValue(nSlider, levelToSliderValue(dbStringToLevel(sNear), 1.0f) + 3, 1);
    WEP_devSliderEvent(nSlider, JIX_SLD_EVENT_MOUSE_UP);
    ASSERT_NE(grProd.sTestDBLevel, "-6.0") << "the fader set a level";
    EXPECT_EQ(grProd.fTestToneLevel, dbStringToLevel(grProd.sTestDBLevel)) << grProd.sTestDBLevel;
    EXPECT_EQ(grProdForDevChgs.fTestToneLevel, grProd.fTestToneLevel);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// The test tone's level is a production setting stored at once under undo,
// never a device change waiting, and the tone is heard at the level an undo
// puts back; the live test needs the audio server and says so with another
// driver.
TEST_F(EditorLiveDevs, TheToneLevelIsUndoneAloneAndTheLiveTestWantsTheAudioServer) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_AUDIO_OUTPUT));
  const auto& g = gWEPDev;
  ASSERT_EQ(grProd.sTestDBLevel, "-6.0");
  EXPECT_EQ(Sld_GetValue(g.sldTestToneLevel), levelToSliderValue(grProd.fTestToneLevel, 1.0f)) << "the fader shows it";
  const auto before = toneWindow();
  Sld_SetValue(g.sldTestToneLevel, levelToSliderValue(dbStringToLevel("-12.0"), 1.0f), 1);
  WEP_devSliderEvent(g.sldTestToneLevel, JIX_SLD_EVENT_MOUSE_UP);
  EXPECT_EQ(grProd.sTestDBLevel, "-12.0");
  EXPECT_EQ(grProdForDevChgs.sTestDBLevel, "-12.0");
  EXPECT_FALSE(gbDevChgsPending) << "no device change";
  EXPECT_EQ(getEnabled(g.cmdApplyDevChgs), 0);
  ASSERT_GE(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].sDescr, "Prod: Test Tone Level");
  undo();
  EXPECT_EQ(grProd.sTestDBLevel, "-6.0");
  EXPECT_EQ(Sld_GetValue(g.sldTestToneLevel), levelToSliderValue(dbStringToLevel("-6.0"), 1.0f))
      << "the fader shows the level put back";
  // Above 0 dB (a production that goes to +12 dB) the level reads with its
  // plus, as the live inputs' gains do.
  setProdGlobalsForRange(12, false);
  for (const auto& [sSet, sRead] : {std::pair<const char*, const char*>{"6.0", "+6.0"}, {"0.0", "0.0"}, {"-3.0", "-3.0"}}) {
    Sld_SetValue(g.sldTestToneLevel, levelToSliderValue(dbStringToLevel(sSet), 1.0f), 1);
    WEP_devSliderEvent(g.sldTestToneLevel, JIX_SLD_EVENT_MOUSE_UP);
    EXPECT_EQ(grProd.sTestDBLevel, sRead);
    EXPECT_EQ(grProdForDevChgs.sTestDBLevel, sRead);
  }
  setProdGlobalsForRange(0, false);
  for (int n = 0; n < 3; n++) undo();
  ASSERT_EQ(grProd.sTestDBLevel, "-6.0");
  const auto after = toneWindow();
  const audiotest::tyWav w = heard();
  const float fBefore = peakIn(w, before);
  ASSERT_GT(fBefore, 0.01f) << "the tone is heard on the output";
  EXPECT_NEAR(peakIn(w, after), fBefore, fBefore * 0.05f) << "the tone plays at the level the undo put back";

  showPage(JIX_DEVTAB_LIVE_INPUT);
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  EXPECT_EQ(guiCountGadgetItems(g.cboOutputDevForLiveTest), 1);
  EXPECT_EQ(guiGetGadgetText(g.cboOutputDevForLiveTest), "Front") << "the named outputs to listen on";
  EXPECT_EQ(getEnabled(g.cmdLiveTestStart), 1);
  guiInjectClick(g.cmdLiveTestStart, 4, 4);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice map " + grProdForDevChgs.sDevMapName +
                             " needs RU-D audio driver to support Live Inputs\n");
  EXPECT_FALSE(gbLiveTestRunning);
  EXPECT_EQ(guiGadgetHidden(g.cmdLiveTestCancel), true) << "the test did not start";
}

// The output chosen for the live input test is remembered by the production
// and saved with it, whatever is undone and redone after; showing the list,
// which falls back to its first output for a name it does not hold, stores
// nothing.
TEST_F(EditorLiveDevs, TheLiveTestsOutputIsSavedWithTheProductionAndShowingItStoresNothing) {
  addOutput("Rear", "3-4");
  grProd.sOutputDevForLiveTest = "Gone";
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_AUDIO_OUTPUT));
  const auto& g = gWEPDev;
  // An edit recorded before the choice, undone and redone after it.
  Sld_SetValue(g.sldTestToneLevel, levelToSliderValue(dbStringToLevel("-12.0"), 1.0f), 1);
  WEP_devSliderEvent(g.sldTestToneLevel, JIX_SLD_EVENT_MOUSE_UP);
  ASSERT_EQ(grProd.sTestDBLevel, "-12.0");
  showPage(JIX_DEVTAB_LIVE_INPUT);
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  EXPECT_EQ(getEnabled(g.cboOutputDevForLiveTest), 1);
  ASSERT_EQ(guiCountGadgetItems(g.cboOutputDevForLiveTest), 2);
  EXPECT_EQ(guiGetGadgetText(g.cboOutputDevForLiveTest), "Front") << "the first output for a name not held";
  EXPECT_EQ(grProd.sOutputDevForLiveTest, "Gone") << "showing the list chose nothing";
  choose(g.cboOutputDevForLiveTest, "Rear");
  EXPECT_EQ(grProd.sOutputDevForLiveTest, "Rear");
  // The live input left unnamed again: a saved one would need the audio server.
  clearField(g.txtLiveLogicalDev[0]);
  EXPECT_FALSE(gbDevChgsPending);
  undo();
  ASSERT_EQ(grProd.sTestDBLevel, "-6.0");
  EXPECT_EQ(grProd.sOutputDevForLiveTest, "Rear") << "no undo step holds the choice";
  redo();
  ASSERT_EQ(grProd.sTestDBLevel, "-12.0");
  EXPECT_EQ(grProd.sOutputDevForLiveTest, "Rear");
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  EXPECT_EQ(grProd.sTestDBLevel, "-12.0");
  EXPECT_EQ(grProd.sOutputDevForLiveTest, "Rear") << "the choice read back from the file";
}

// Choosing the live test's output is the only change: Save comes on at once
// (the editor's and the main window's), so that closing asks to keep it.
TEST_F(EditorLiveDevs, ChoosingOnlyTheLiveTestsOutputOffersSave) {
  constexpr int kBtnSave = 18;  // the editor tool bar's Save
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  ASSERT_EQ(getEnabled(g.cboOutputDevForLiveTest), 1);
  clearField(g.txtLiveLogicalDev[0]);
  ASSERT_FALSE(gbDevChgsPending);
  setFileSave(false);
  ASSERT_EQ(checkSaveToBeEnabled(), 0) << "nothing to save before the choice";
  ASSERT_FALSE(getToolBarBtnEnabled(kBtnSave));
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  choose(g.cboOutputDevForLiveTest, "Rear");
  clearField(g.txtLiveLogicalDev[0]);
  ASSERT_EQ(grProd.sOutputDevForLiveTest, "Rear");
  EXPECT_EQ(checkSaveToBeEnabled(), 2);
  EXPECT_TRUE(getToolBarBtnEnabled(kBtnSave)) << "the editor's Save";
  EXPECT_TRUE(gbSaveEnabled.load()) << "the main window's Save";
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  EXPECT_EQ(grProd.sOutputDevForLiveTest, "Rear") << "the choice read back from the file";
}

// The live input and input group pages are built when first shown: what
// the production holds is on them then, in the panel's colours.
TEST_F(EditorLiveDevs, APageBuiltWhenFirstShownShowsTheProductionsInputsAndGroups) {
  cueOf("Q1", 300);
  openShow();
  tyLiveInputLogicalDev& mic = grProd.aLiveInputLogicalDevs[1];
  mic.sLogicalDev = "Mic";
  mic.nNumInputChans = 2;
  mic.nDevType = 13;
  grProd.aInGrps[0].sInGrpName = "Band";
  grProd.aInGrps[0].nInGrpId = 1;
  grProd.aInGrps[0].aInGrpDev[0] = {13, "Mic"};
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_EQ(gnCurrDevTab, JIX_DEVTAB_AUDIO_OUTPUT);
  takeBoxes();  // the new device map's notice
  const auto& g = gWEPDev;
  EXPECT_FALSE(WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT));
  EXPECT_FALSE(WEP_devPageBuilt(JIX_DEVTAB_IN_GRP));
  EXPECT_FALSE(guiIsGadget(g.txtLiveLogicalDev[0]));

  showPage(JIX_DEVTAB_LIVE_INPUT);
  ASSERT_TRUE(WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT));
  EXPECT_EQ(guiGetGadgetText(g.txtLiveLogicalDev[1]), "Mic");
  EXPECT_EQ(guiGetGadgetText(g.cboNumInputChans[1]), "2 (stereo)");
  EXPECT_EQ(guiCountGadgetItems(g.cboNumInputChans[0]), 2) << "an unnamed row's list is filled too";
  EXPECT_EQ(getEnabled(g.cboLivePhysicalDev[1]), 1) << "a named row can be bound";
  EXPECT_EQ(getEnabled(g.cboLivePhysicalDev[0]), 0);
  EXPECT_EQ(guiGetGadgetText(g.txtLiveDevMap), grProdForDevChgs.sDevMapName);
  EXPECT_EQ(guiGetGadgetText(g.cboOutputDevForLiveTest), "Front");
  EXPECT_EQ(guiGetGadgetColor(g.lblLiveDevName, GUI_COLOR_BACK), guiGetGadgetColor(g.lblAudDevName, GUI_COLOR_BACK));
  EXPECT_EQ(guiGetGadgetColor(g.lblLiveDevName, GUI_COLOR_FRONT), guiGetGadgetColor(g.lblAudDevName, GUI_COLOR_FRONT));
  EXPECT_EQ(guiGetGadgetColor(g.lblLiveDevMap, GUI_COLOR_BACK), JIX_DEVMAP_BACK_COLOR) << "the mapping side keeps its own";

  showPage(JIX_DEVTAB_IN_GRP);
  ASSERT_TRUE(WEP_devPageBuilt(JIX_DEVTAB_IN_GRP));
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpName[0]), "Band");
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Mic");
  EXPECT_EQ(guiGetGadgetText(g.cboInGrpLogicalDev[0]), "Mic");
  EXPECT_EQ(getEnabled(g.cboInGrpLogicalDev[0]), 1);
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// The keyboard walks the live rows both ways past their numbers, a named
// row's and a free row's alike, the number it lands on making its row
// current; a click on a free row's number still opens its name for typing,
// and one on a named row's number leaves the name as it is.
TEST_F(EditorLiveDevs, TabAndShiftTabWalkPastARowsNumberAndAClickStillOpensAFreeRowsName) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[1], "Mic");
  ASSERT_EQ(row(1).sLogicalDev, "Mic");
  // The gadgets Tab (or Shift+Tab) reaches in turn, from nFrom, or from
  // the focus where it is when nFrom is 0.
  auto walk = [](int nFrom, int nModifiers, int nKeys) {
    if (nFrom != 0) guiSetActiveGadget(nFrom);
    settle();
    std::vector<int> a;
    for (int k = 0; k < nKeys; k++) {
      const int n = guiGetActiveGadget(WET);
      guiInjectKey(n, 0x09, true, nModifiers);
      guiInjectKey(n, 0x09, false, nModifiers);
      settle();
      a.push_back(guiGetActiveGadget(WET));
    }
    return a;
  };
  for (int nRow : {2, 1}) {
    const size_t i = static_cast<size_t>(nRow);
    EXPECT_EQ(walk(g.txtLiveLogicalDev[i], GUI_MOD_SHIFT, 1), std::vector<int>{g.lblLiveDevNo[i]}) << "row " << nRow;
    EXPECT_EQ(gnCurrLiveDevNo, nRow);
    const int nOn = walk(0, GUI_MOD_SHIFT, 1)[0];
    EXPECT_NE(nOn, g.txtLiveLogicalDev[i]) << "row " << nRow << ": Shift+Tab goes on to the row above";
    EXPECT_NE(nOn, g.lblLiveDevNo[i]) << "row " << nRow;
  }
  ASSERT_EQ(walk(g.txtLiveLogicalDev[1], GUI_MOD_SHIFT, 1), std::vector<int>{g.lblLiveDevNo[1]});
  EXPECT_EQ(walk(0, 0, 2), (std::vector<int>{g.txtLiveLogicalDev[1], g.cboNumInputChans[1]}))
      << "Tab from a named row's number";

  // The focus a click on the number gives it (not by Tab).
  guiSetActiveGadget(g.lblLiveDevNo[2]);
  settleAfter(40);
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtLiveLogicalDev[2]) << "a free row's name is open for typing";
  EXPECT_EQ(gnCurrLiveDevNo, 2);
  guiSetActiveGadget(g.lblLiveDevNo[1]);
  settleAfter(40);
  EXPECT_EQ(guiGetActiveGadget(WET), gWEP.txtDummy) << "a named row's name is left as it is";
  EXPECT_EQ(gnCurrLiveDevNo, 1);
}

// The input groups' numbers let Shift+Tab pass too, a free group's number
// still opening its name when it takes the focus another way.
TEST_F(EditorLiveDevs, ShiftTabWalksBackPastAFreeGroupsNumber) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_IN_GRP));
  const auto& g = gWEPDev;
  auto back = [] {
    const int n = guiGetActiveGadget(WET);
    guiInjectKey(n, 0x09, true, GUI_MOD_SHIFT);
    guiInjectKey(n, 0x09, false, GUI_MOD_SHIFT);
    settle();
    return guiGetActiveGadget(WET);
  };
  guiSetActiveGadget(g.txtInGrpName[1]);
  settle();
  EXPECT_EQ(back(), g.lblInGrpNo[1]);
  EXPECT_EQ(gnCurrInGrpNo, 1);
  const int nOn = back();
  EXPECT_NE(nOn, g.txtInGrpName[1]) << "Shift+Tab goes on to the group above";
  EXPECT_NE(nOn, g.lblInGrpNo[1]);
  guiSetActiveGadget(g.lblInGrpNo[2]);
  settleAfter(40);
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtInGrpName[2]);
  EXPECT_EQ(gnCurrInGrpNo, 2);
}

namespace {

// A live input's channel count changed after Apply is a change waiting to
// be applied also when the input's device has no inputs here to range over
// (its range stays empty whatever the count): Apply takes it into the
// production, and the production is saved with it.
TEST_F(EditorLiveDevs, AChannelCountChangedAloneWaitsForApplyAndIsSaved) {
  ASSERT_NO_FATAL_FAILURE(openWithFirstInputApplied("Mic 1"));
  const auto& g = gWEPDev;
  ASSERT_EQ(grProd.aLiveInputLogicalDevs[0].nNumInputChans, 1) << takeBoxes();
  ASSERT_FALSE(gbDevChgsPending);
  const int p = getDevMapDevPtrForDevChgsLogicalDev(6, "Mic 1", -1);
  ASSERT_GE(p, 0);
  choose(g.cboNumInputChans[0], "2 (stereo)");
  ASSERT_EQ(row(0).nNumInputChans, 2);
  ASSERT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sInputs, "") << "no range tells the change";
  EXPECT_TRUE(gbDevChgsPending);
  EXPECT_EQ(getEnabled(g.cmdApplyDevChgs), 1);
  EXPECT_EQ(getEnabled(g.cmdUndoDevChgs), 1);
  guiInjectClick(g.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProd.aLiveInputLogicalDevs[0].nNumInputChans, 2) << "applied";
  EXPECT_FALSE(gbDevChgsPending);
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "") << "the save";
  const std::string sSaved = savedWithoutSaveInfo();
  EXPECT_NE(sSaved.find("<PRInputLogicalDev0>Mic 1</PRInputLogicalDev0>"), std::string::npos);
  EXPECT_NE(sSaved.find("<PRNumInputChans0>2</PRNumInputChans0>"), std::string::npos) << "saved with its two channels";
}

// The side buttons of the live input and input group rows: a free row
// between named ones can only move, a named live input moved past it swaps
// with it, an insert opens an empty row with its own id ready for a name,
// and a group goes with its members and no in-use check.
TEST_F(EditorLiveDevs, LiveInputsAndGroupsMoveInsertAndRemoveByTheSideButtons) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  auto states = [](const auto& aButtons) {
    std::string s;
    for (int b : aButtons) s += getEnabled(b) ? '1' : '0';
    return s;
  };
  auto names = [](int n) {
    std::string s;
    for (int d = 0; d < n; d++) s += "[" + row(d).sLogicalDev + "]";
    return s;
  };
  auto groups = [](int n) {
    std::string s;
    for (int d = 0; d < n; d++) s += "[" + grProdForDevChgs.aInGrps[static_cast<size_t>(d)].sInGrpName + "]";
    return s;
  };
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  typeInto(g.txtLiveLogicalDev[2], "Mic 3");
  guiSetActiveGadget(g.txtLiveLogicalDev[1]);
  settleAfter(40);
  ASSERT_EQ(gnCurrLiveDevNo, 1);
  EXPECT_EQ(states(g.imgLiveButtonTBS), "1100") << "a free row between named rows only moves";
  EXPECT_EQ(guiGetGadgetToolTip(g.imgLiveButtonTBS[0]), "Move Device 2 up");
  EXPECT_EQ(guiGetGadgetToolTip(g.imgLiveButtonTBS[2]), "");

  guiSetActiveGadget(g.txtLiveLogicalDev[0]);
  settleAfter(40);
  const int nMic1 = row(0).nDevId;
  clickAndSettle(g.imgLiveButtonTBS[1], 60);
  EXPECT_EQ(names(3), "[][Mic 1][Mic 3]") << "the free slot moves up";
  EXPECT_EQ(gnCurrLiveDevNo, 1);
  EXPECT_EQ(row(1).nDevId, nMic1);
  EXPECT_EQ(guiGetGadgetText(g.txtLiveLogicalDev[1]), "Mic 1");
  EXPECT_EQ(getEnabled(g.cboLivePhysicalDev[0]), 0) << "the free row's device list";
  EXPECT_EQ(getEnabled(g.cboLivePhysicalDev[1]), 1);

  clickAndSettle(g.imgLiveButtonTBS[2], 60);
  EXPECT_EQ(names(4), "[][][Mic 1][Mic 3]");
  EXPECT_EQ(gnCurrLiveDevNo, 1) << "the current row holds the new entry";
  EXPECT_EQ(row(1).nDevType, -1);
  EXPECT_GT(row(1).nDevId, 0);
  EXPECT_NE(row(1).nDevId, nMic1) << "its own id";
  EXPECT_EQ(row(1).sDfltInputDevDBLevel, grProdDef.aLiveInputLogicalDevs[1].sDfltInputDevDBLevel);
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtLiveLogicalDev[1]) << "ready for the new name";

  showPage(JIX_DEVTAB_IN_GRP);
  typeInto(g.txtInGrpName[0], "Band");
  typeInto(g.txtInGrpName[1], "Choir");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  choose(g.cboInGrpLogicalDev[0], "Mic 3");
  ASSERT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Mic 3");
  EXPECT_EQ(states(g.imgInGrpButtonTBS), "0111");
  EXPECT_EQ(guiGetGadgetToolTip(g.imgInGrpButtonTBS[2]), "Insert a device before Band");
  const int nBand = grProdForDevChgs.aInGrps[0].nInGrpId, nChoir = grProdForDevChgs.aInGrps[1].nInGrpId;
  clickAndSettle(g.imgInGrpButtonTBS[2], 60);
  EXPECT_EQ(groups(3), "[][Band][Choir]");
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "");
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[1]), "Mic 3") << "the group keeps its members";
  EXPECT_EQ(grProdForDevChgs.aInGrps[0].aInGrpDev[0].sLogicalDev, "");
  EXPECT_NE(grProdForDevChgs.aInGrps[0].nInGrpId, nBand);
  EXPECT_NE(grProdForDevChgs.aInGrps[0].nInGrpId, nChoir);
  EXPECT_EQ(gnCurrInGrpNo, 0);
  EXPECT_EQ(getEnabled(g.cboInGrpLogicalDev[0]), 0) << "an unnamed group takes no members";
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtInGrpName[0]);

  guiSetActiveGadget(g.txtInGrpName[1]);
  settleAfter(40);
  clickAndSettle(g.imgInGrpButtonTBS[3], 60);
  EXPECT_EQ(takeBoxes(), "") << "a group is removed without a check";
  EXPECT_EQ(groups(3), "[][Choir][]");
  EXPECT_EQ(gnCurrInGrpNo, 1) << "a row in the middle stays current, now the next group";
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[1]), "");
  clickAndSettle(g.imgInGrpButtonTBS[3], 60);
  EXPECT_EQ(groups(2), "[][]");
  EXPECT_EQ(gnCurrInGrpNo, 0) << "the last named group removed: the current row moves up";
  EXPECT_EQ(grProd.aInGrps[0].sInGrpName, "") << "nothing live before Apply";
}

// A live input named and applied, then its gain applied in the same step:
// the editor's Undo takes both back, in the live device map as in the
// production, and Redo brings the input with its gain again, on the page
// as well. Before, the Undo left the map holding the input the production
// no longer had.
TEST_F(EditorLiveDevs, AnInputGainAppliedInTheNamingStepIsUndoneAndRedoneWithIt) {
  ASSERT_NO_FATAL_FAILURE(openWithFirstInputApplied("Mic 1"));
  ASSERT_EQ(grProd.aLiveInputLogicalDevs[0].sLogicalDev, "Mic 1") << takeBoxes();
  const int nGroup = grUndo.nUndoGroupPtr;
  typeInto(gWEPDev.txtInputGainDB[0], "-6");
  ASSERT_TRUE(gbInputGainChgsPending);
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  ASSERT_EQ(grUndo.nUndoGroupPtr, nGroup) << "the gain's Apply joins the naming's step";
  ASSERT_GE(getDevMapDevPtrLogicalDev(6, "Mic 1"), 0);
  ASSERT_EQ(gaDev[static_cast<size_t>(getDevMapDevPtrLogicalDev(6, "Mic 1"))].sInputDBLevel, "-6.0") << takeBoxes();
  const struct {
    bool bUndo;
    const char* sName;
    const char* sDB;
  } kSteps[] = {{true, "", ""}, {false, "Mic 1", "-6.0"}, {true, "", ""}, {false, "Mic 1", "-6.0"}};
  for (const auto& t : kSteps) {
    SCOPED_TRACE(t.bUndo ? "undo" : "redo");
    if (t.bUndo) undo();
    else redo();
    EXPECT_EQ(grProd.aLiveInputLogicalDevs[0].sLogicalDev, t.sName);
    EXPECT_EQ(guiGetGadgetText(gWEPDev.txtLiveLogicalDev[0]), t.sName) << "the page";
    const int q = getDevMapDevPtrLogicalDev(6, "Mic 1");
    const int w = getDevMapDevPtrForDevChgsLogicalDev(6, "Mic 1", -1);
    if (*t.sName == '\0') {
      EXPECT_LT(q, 0) << "the live map holds no input the production lacks";
      EXPECT_LT(w, 0) << "nor does the working copy";
    } else {
      ASSERT_GE(q, 0);
      EXPECT_EQ(gaDev[static_cast<size_t>(q)].sInputDBLevel, t.sDB) << "the live map";
      ASSERT_GE(w, 0);
      EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(w)].sInputDBLevel, t.sDB) << "the working copy";
    }
    EXPECT_EQ(guiGetGadgetText(gWEPDev.txtInputGainDB[0]), t.sDB) << "the page";
    EXPECT_FALSE(gbInputGainChgsPending || gbDevChgsPending) << "nothing waits";
  }
  EXPECT_EQ(takeBoxes(), "");
}

// An input gain or default input level box emptied keeps the full level an
// empty level plays at, in its box and its record (the audio server is sent
// the text).
TEST_F(EditorLiveDevs, AnEmptiedGainOrDefaultLevelShowsTheLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  ASSERT_EQ(gnCurrLiveDevNo, 0);
  typeInto(g.txtInputGainDB[0], "-6");
  clearField(g.txtInputGainDB[0]);
  typeInto(g.txtDfltInputDevDBLevel, "-6");
  clearField(g.txtDfltInputDevDBLevel);
  EXPECT_EQ(takeBoxes(), "");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(6, "Mic 1", -1);
  ASSERT_GE(p, 0);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sInputDBLevel, "0.0");
  EXPECT_EQ(guiGetGadgetText(g.txtInputGainDB[0]), "0.0");
  EXPECT_EQ(row(0).sDfltInputDevDBLevel, "0.0");
  EXPECT_EQ(guiGetGadgetText(g.txtDfltInputDevDBLevel), "0.0");
}

}  // namespace

// A group's name cleared keeps its members for when it is named again; a
// live input renamed meanwhile is still the member then, on the page and in
// the saved production (not a member naming no input).
TEST_F(EditorLiveDevs, AGroupNamedAgainHoldsTheNewNameOfAnInputRenamedMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(openOnPage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  typeInto(g.txtLiveLogicalDev[0], "Mic 1");
  showPage(JIX_DEVTAB_IN_GRP);
  typeInto(g.txtInGrpName[0], "Band");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  choose(g.cboInGrpLogicalDev[0], "Mic 1");
  ASSERT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Mic 1");
  clearField(g.txtInGrpName[0]);
  ASSERT_EQ(grProdForDevChgs.aInGrps[0].sInGrpName, "") << takeBoxes();
  EXPECT_EQ(grProdForDevChgs.aInGrps[0].aInGrpDev[0].sLogicalDev, "Mic 1") << "the member kept";

  showPage(JIX_DEVTAB_LIVE_INPUT);
  typeInto(g.txtLiveLogicalDev[0], "Vox");
  ASSERT_EQ(row(0).sLogicalDev, "Vox") << takeBoxes();
  showPage(JIX_DEVTAB_IN_GRP);
  typeInto(g.txtInGrpName[0], "Band");
  guiSetActiveGadget(g.txtInGrpName[0]);
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(g.txtInGrpInfo[0]), "Vox");
  EXPECT_EQ(guiGetGadgetText(g.cboInGrpLogicalDev[0]), "Vox") << "the member chosen in its list";

  guiInjectClick(g.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "");
  pressEditorButton(18);
  EXPECT_EQ(takeBoxes(), "") << "the save";
  const std::string sSaved = savedWithoutSaveInfo();
  EXPECT_NE(sSaved.find("<PRInGrpDev>Vox</PRInGrpDev>"), std::string::npos);
  EXPECT_EQ(sSaved.find("<PRInGrpDev>Mic 1</PRInGrpDev>"), std::string::npos) << "no member naming no input";
}
