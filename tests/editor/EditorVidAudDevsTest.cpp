// The video audio rows: naming against the other video audio rows only, the
// one auto-included device Apply asks for, and the defaults' trim moving the
// level, kept apart from the audio outputs' defaults.
#include "EditorShow.h"
#include "audio/AudioDevMap.h"
#include "common/Levels.h"
#include "devmap/DevMapHandler.h"
#include "prodfile/CueFileHandler.h"
#include "mainwin/SliderControl.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "video/XVideoSetup.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace editortest;

namespace {

class EditorVidAudDevs : public EditorShow {
protected:
  void openOnVideoAudio() {
    openOnDevicePage(JIX_DEVTAB_VIDEO_AUDIO);
    ASSERT_EQ(gnCurrDevGrp, 2);
    ASSERT_EQ(gnCurrVidAudDevNo, 0) << "the page shows row 0";
  }
  void press(int nButton) {
    guiInjectClick(nButton, 4, 4);
    settleAfter(60);
  }
  static tyVidAudLogicalDev& row(int d) { return grProdForDevChgs.aVidAudLogicalDevs[static_cast<size_t>(d)]; }
};

TEST_F(EditorVidAudDevs, RowsAreNamedAgainstEachOtherAndShowTheMappedRenderer) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  const std::string sFirst = row(0).sLogicalDev;
  ASSERT_FALSE(sFirst.empty()) << "a production has its default video audio device";
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudLogicalDev[0]), sFirst);
  const int p = getDevMapDevPtrForDevChgsLogicalDev(2, sFirst, -1);
  ASSERT_GE(p, 0);
  // The mapped renderer in this system's words; the stored name comes back from them.
  const std::string sStored = gaDevForDevChgs[static_cast<size_t>(p)].sPhysicalDev;
  EXPECT_EQ(guiGetGadgetText(g.cboVidAudPhysicalDev[0]), vidAudDevShown(sStored));
  EXPECT_EQ(vidAudDevFromShown(guiGetGadgetText(g.cboVidAudPhysicalDev[0])), sStored);
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudDevMap), grProdForDevChgs.sDevMapName);
  EXPECT_EQ(getEnabled(g.cboVidAudPhysicalDev[1]), 0) << "an unnamed row binds nothing";
  EXPECT_EQ(guiGetGadgetItemText(g.pnlVidAudDevDetail, 0), sFirst + ": Default Settings");
  ASSERT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/prodprops-video-audio.png"));

  typeInto(g.txtVidAudLogicalDev[1], "Front");
  EXPECT_EQ(takeBoxes(), "") << "an audio output's name is free for video audio";
  EXPECT_EQ(row(1).sLogicalDev, "Front");
  EXPECT_EQ(row(1).nNumChans, 2);
  EXPECT_GE(getDevMapDevPtrForDevChgsLogicalDev(2, "Front", -1), 0) << "the edited map has a device for it";
  EXPECT_EQ(getEnabled(g.cboVidAudPhysicalDev[1]), 1);
  EXPECT_TRUE(gbDevChgsPending);
  EXPECT_EQ(grProd.aVidAudLogicalDevs[1].sLogicalDev, "") << "nothing live before Apply";

  typeInto(g.txtVidAudLogicalDev[2], sFirst);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name " + sFirst + " is already being used\n");
  EXPECT_EQ(row(2).sLogicalDev, "");
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtVidAudLogicalDev[2]) << "the focus back at the refused name";
}

// A video's sound device renamed and not yet applied is still the one its
// cue knows by the old name: its name cannot be cleared.
TEST_F(EditorVidAudDevs, ARenamedDeviceAVideoUsesKeepsItsName) {
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "A");
  const std::string sFirst = grProd.aVidAudLogicalDevs[0].sLogicalDev;
  ASSERT_FALSE(sFirst.empty());
  aSub[j].sVideoLogicalAudioDev = sFirst;
  aSub[j].sSubDescr = aCue[q2].sDescr = "Clip";
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  typeInto(g.txtVidAudLogicalDev[0], "Projector");
  ASSERT_EQ(row(0).sLogicalDev, "Projector");
  takeBoxes();
  clearField(g.txtVidAudLogicalDev[0]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name Projector cannot be cleared as it is used by cue Q2\n");
  EXPECT_EQ(row(0).sLogicalDev, "Projector");
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudLogicalDev[0]), "Projector") << "the name is put back";
}

// Undo Device Changes after a rename shows the live name in the row again,
// with its renderer, and nothing waits to be applied.
TEST_F(EditorVidAudDevs, UndoDeviceChangesPutsTheLiveNameBackInTheRow) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  const std::string sFirst = grProd.aVidAudLogicalDevs[0].sLogicalDev;
  ASSERT_FALSE(sFirst.empty());
  const std::string sRenderer = guiGetGadgetText(g.cboVidAudPhysicalDev[0]);
  typeInto(g.txtVidAudLogicalDev[0], "Projector");
  takeBoxes();
  ASSERT_EQ(row(0).sLogicalDev, "Projector");
  ASSERT_EQ(getEnabled(g.cmdUndoDevChgs), 1);
  press(g.cmdUndoDevChgs);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(row(0).sLogicalDev, sFirst);
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudLogicalDev[0]), sFirst) << "the row shows the live name";
  EXPECT_EQ(guiGetGadgetText(g.cboVidAudPhysicalDev[0]), sRenderer);
  EXPECT_FALSE(gbDevChgsPending);
  EXPECT_EQ(getEnabled(g.cmdApplyDevChgs), 0);
  EXPECT_EQ(getDevMapDevPtrForDevChgsLogicalDev(2, "Projector", -1), -1) << "the edited map has no device of the new name";
}

// Apply asks for exactly one auto-included video audio device.
TEST_F(EditorVidAudDevs, ApplyWantsExactlyOneAutoIncludedDevice) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  typeInto(gWEPDev.txtVidAudLogicalDev[1], "Side");
  const struct {
    const char* sCase;
    bool b0, b1;
    bool bApplied;
  } kCases[] = {{"two", true, true, false}, {"none", false, false, false}, {"one", false, true, true}};
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    row(0).bAutoInclude = r.b0;
    row(1).bAutoInclude = r.b1;
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no audio output auto-included
    press(gWEPDev.cmdApplyDevChgs);
    const std::string sBoxes = takeBoxes();
    const std::string sRefusal = "JIX 11\tOne (and only one) Video Audio Device must be marked as 'Auto Include'\n";
    EXPECT_EQ(sBoxes.find(sRefusal) != std::string::npos, !r.bApplied) << sBoxes;
    EXPECT_EQ(grProd.aVidAudLogicalDevs[1].sLogicalDev == "Side", r.bApplied);
  }
}

// The trim moves the level by its step; the audio outputs' level stays.
TEST_F(EditorVidAudDevs, TheTrimMovesTheLevelAndLeavesTheAudioOutputsDefaults) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  const std::string sAudLevel = guiGetGadgetText(g.txtProdDBLevel);
  typeInto(g.txtVidAudProdDBLevel, "-3");
  EXPECT_EQ(row(0).sDfltDBLevel, "-3.0");
  guiSetGadgetState(g.cboDfltVidAudTrim, indexForComboBoxText(g.cboDfltVidAudTrim, "-10", -1));
  settleAfter(40);
  EXPECT_EQ(row(0).sDfltDBTrim, "-10");
  EXPECT_EQ(row(0).sDfltDBLevel, "-13.0");
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudProdDBLevel), "-13.0");
  EXPECT_EQ(guiGetGadgetText(g.txtProdDBLevel), sAudLevel) << "the audio outputs' level box unchanged";
  typeInto(g.txtVidAudProdDBLevel, "loud");
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.rfind("Validation Error\tThe value in 'Level' (loud) is not valid for a dB level field.", 0), 0u)
      << sBoxes;
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtVidAudProdDBLevel);
  EXPECT_EQ(row(0).sDfltDBLevel, "-13.0") << "kept";
}

// A default level of "-INF" stays silent whatever trim is chosen for it.
TEST_F(EditorVidAudDevs, ASilentDefaultLevelStaysSilentUnderAnyTrim) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  typeInto(g.txtVidAudProdDBLevel, "-INF");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(row(0).sDfltDBLevel, "-INF");
  for (const char* sTrim : {"-10", "0dB", "-50"}) {
    SCOPED_TRACE(sTrim);
    guiSetGadgetState(g.cboDfltVidAudTrim, indexForComboBoxText(g.cboDfltVidAudTrim, sTrim, -1));
    settleAfter(40);
    EXPECT_EQ(row(0).sDfltDBTrim, sTrim);
    EXPECT_EQ(row(0).sDfltDBLevel, "-INF");
    EXPECT_EQ(row(0).fDfltBVLevel, 0.0f);
    EXPECT_EQ(guiGetGadgetText(g.txtVidAudProdDBLevel), "-INF");
  }
}

}  // namespace

// A video audio row's gain is set with its fader alone: its box only shows
// the gain, so a gain typed there cannot stand in the box while the device
// keeps another.
TEST_F(EditorVidAudDevs, TheGainBoxShowsTheFadersGainAndTakesNoTyping) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(2, row(0).sLogicalDev, -1);
  ASSERT_GE(p, 0);
  const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const std::string sGain = dev.sDevDBLevel;
  ASSERT_NE(sGain, "-6.0");
  ASSERT_EQ(guiGetGadgetText(g.txtVidAudOutputGainDB[0]), sGain);
  typeInto(g.txtVidAudOutputGainDB[0], "-6");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudOutputGainDB[0]), dev.sDevDBLevel) << "the box shows the device's gain";
  EXPECT_EQ(dev.sDevDBLevel, sGain);
  EXPECT_FALSE(gbDevChgsPending);

  Sld_SetValue(g.PR_VidAudOutputGain[0], levelToSliderValue(dbStringToLevel("-6"), 1.0f), 1);
  WEP_fcSldVidAudOutputGain(0);
  EXPECT_EQ(dev.sDevDBLevel, "-6.0");
  EXPECT_EQ(guiGetGadgetText(g.txtVidAudOutputGainDB[0]), "-6.0") << "the fader's gain is shown";
}

// A video's sound device whose renderer was missing at the load and ignored
// for this run: the renderer the operator chooses for it is not ignored.
TEST_F(EditorVidAudDevs, ARendererChosenForADeviceIgnoredAtTheLoadIsNotIgnored) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  const std::string sFirst = row(0).sLogicalDev;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(2, sFirst, -1);
  ASSERT_GE(p, 0);
  tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  const std::string sStored = dev.sPhysicalDev;
  dev.sPhysicalDev = "Touring rig renderer";
  dev.nPhysDevPtr = -1;
  dev.bIgnoreDevThisRun = true;
  WEP_loadAndDisplayDevsForProd();
  ASSERT_EQ(guiGetGadgetText(g.cboVidAudPhysicalDev[0]), "Touring rig renderer");
  pick(g.cboVidAudPhysicalDev[0], vidAudDevShown(sStored));
  EXPECT_EQ(dev.sPhysicalDev, sStored);
  EXPECT_FALSE(dev.bIgnoreDevThisRun) << "the renderer chosen is opened and played on";
}

// The gain a video audio row's fader is moved to is the gain its text
// shows, the one the production opened again plays.
TEST_F(EditorVidAudDevs, AGainSetOnTheFaderIsTheGainItsTextKeeps) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const int nFader = gWEPDev.PR_VidAudOutputGain[0];
  const int p = getDevMapDevPtrForDevChgsLogicalDev(2, row(0).sLogicalDev, -1);
  ASSERT_GE(p, 0);
  const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
  // Positions along the fader, until one gives a gain between two texts
  // (most do: the text keeps one decimal).
  for (int x = aSldVars[nFader].nCanvasWidth / 3; x < aSldVars[nFader].nCanvasWidth - 2; x += 7) {
    clickSliderAt(nFader, x);
    const float fExact = sliderValueToLevel(Sld_GetValue(nFader), 1.0f);
    if (fExact != dbStringToLevel(levelToDBString(fExact))) break;
  }
  ASSERT_NE(dev.sDevDBLevel, "0.0") << "the fader moved";
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtVidAudOutputGainDB[0]), dev.sDevDBLevel);
  EXPECT_EQ(dev.fDevOutputGain, dbStringToLevel(dev.sDevDBLevel)) << dev.sDevDBLevel;
}

// Once the renderers are listed afresh, a video audio device's kept number
// names the renderer it was bound to, as the names follow the list's order:
// one past the new list is refused by Apply, one on the default renderer or
// on a renderer still listed is applied bound to it.
TEST_F(EditorVidAudDevs, AfterTheRenderersAreListedAfreshApplyRefusesOnlyOneNoLongerListed) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const std::string sName = row(0).sLogicalDev;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(2, sName, -1);
  ASSERT_GE(p, 0);
  loadArrayVideoAudioDevsForXVideo();
  const int nListed = std::min(gnVideoAudioDevCount, static_cast<int>(gaVideoAudioDevs.size()));
  ASSERT_GE(nListed, 2) << "the default renderer and at least one output";
  struct Case {
    const char* sWhat;
    int nRenderer;  // kept number; its name is the one it had when listed
    const char* sGain;
    bool bApplied;
  };
  const Case cases[] = {{"no longer listed", nListed, "-4.0", false},
                        {"the default renderer", 0, "-2.0", true},
                        {"still listed", nListed - 1, "-3.0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    tyDev& dev = gaDevForDevChgs[static_cast<size_t>(p)];
    dev.sPhysicalDev = c.nRenderer < nListed ? gaVideoAudioDevs[static_cast<size_t>(c.nRenderer)].sVidAudName
                                             : LangWithParams("MMedia", "AudioOutput", std::to_string(c.nRenderer));
    dev.nPhysDevPtr = c.nRenderer;
    dev.sDevDBLevel = c.sGain;
    dev.fDevOutputGain = dbStringToLevel(dev.sDevDBLevel);
    gbDevChgsPending = true;
    WEP_setDevChgsBtns();
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no audio output auto-included
    EXPECT_EQ(WEP_applyDevChgs(), c.bApplied ? 1 : 0);
    const std::string sBoxes = takeBoxes();
    EXPECT_EQ(sBoxes.find("Video Audio device '" + sName + "' cannot be activated") == std::string::npos, c.bApplied) << sBoxes;
    const int nLive = getDevMapDevPtrForLogicalDev(2, sName);
    ASSERT_GE(nLive, 0);
    const tyDev& live = gaDev[static_cast<size_t>(nLive)];
    EXPECT_EQ(live.sDevDBLevel == c.sGain, c.bApplied) << live.sDevDBLevel;
    if (c.bApplied) {
      EXPECT_EQ(live.nPhysDevPtr, c.nRenderer);
    }
  }
}

// A row number clicked makes its row current: the defaults below are that
// row's, named in the tab; the focus goes on to a free row's name box.
TEST_F(EditorVidAudDevs, ARowNumberClickedMakesItsRowCurrent) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  guiSetActiveGadget(g.lblVidAudDevNo[3]);
  settleAfter(40);
  EXPECT_EQ(gnCurrVidAudDevNo, 3);
  EXPECT_EQ(guiGetActiveGadget(WET), g.txtVidAudLogicalDev[3]) << "a free row is named next";
  EXPECT_EQ(guiGetGadgetItemText(g.pnlVidAudDevDetail, 0), "V4: Default Settings");
  EXPECT_EQ(getEnabled(g.cboDfltVidAudTrim), 0) << "a free row has no defaults";
  guiSetActiveGadget(g.lblVidAudDevNo[0]);
  settleAfter(40);
  EXPECT_EQ(gnCurrVidAudDevNo, 0);
  EXPECT_EQ(guiGetActiveGadget(WET), gWEP.txtDummy);
  EXPECT_EQ(guiGetGadgetItemText(g.pnlVidAudDevDetail, 0), row(0).sLogicalDev + ": Default Settings");
  EXPECT_EQ(getEnabled(g.cboDfltVidAudTrim), 1);
  EXPECT_EQ(takeBoxes(), "");
}

// A default trim read under another spelling than the list's ("-10dB" for
// "-10") shows as its own entry, and showing it changes nothing; a trim the
// list lacks shows the first entry and is kept too. The level moves from
// the stored trim when another is chosen.
TEST_F(EditorVidAudDevs, AStoredTrimInAnotherSpellingShowsItsOwnEntry) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const auto& g = gWEPDev;
  const struct {
    const char* sTrim;
    const char* sShown;
    const char* sLevelAtMinus20;
  } kCases[] = {{"-10dB", "-10", "-23.0"}, {"-5", "0dB", "-28.0"}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sTrim);
    for (tyProd* p : {&grProd, &grProdForDevChgs}) {
      auto& a = p->aVidAudLogicalDevs[0];
      a.sDfltDBTrim = k.sTrim;
      a.fDfltTrimFactor = dbTrimStringToFactor(k.sTrim);
      a.sDfltDBLevel = "-13.0";
      a.fDfltBVLevel = dbStringToLevel("-13.0");
    }
    WEP_setDevChgsBtns();
    ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
    ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_VIDEO_AUDIO));
    guiInjectClick(g.lblVidAudDevNo[0], 4, 4);
    settleAfter(40);
    ASSERT_EQ(gnCurrVidAudDevNo, 0);
    EXPECT_EQ(guiGetGadgetText(g.cboDfltVidAudTrim), k.sShown);
    EXPECT_EQ(row(0).sDfltDBTrim, k.sTrim) << "showing stores nothing";
    EXPECT_EQ(row(0).sDfltDBLevel, "-13.0");
    EXPECT_EQ(getEnabled(g.cmdApplyDevChgs), 0);
    guiSetGadgetState(g.cboDfltVidAudTrim, indexForComboBoxText(g.cboDfltVidAudTrim, "-20", -1));
    settleAfter(40);
    EXPECT_EQ(row(0).sDfltDBTrim, "-20");
    EXPECT_EQ(row(0).sDfltDBLevel, k.sLevelAtMinus20);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A row named and cleared again is free once more: the free-row search of a
// device import stops at it, not at the row after it.
TEST_F(EditorVidAudDevs, ARowNamedAndClearedAgainIsFree) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  ASSERT_EQ(getProdDevNoForDevChgsFreeDev(2), 1);
  typeInto(gWEPDev.txtVidAudLogicalDev[1], "Spare");
  ASSERT_EQ(row(1).sLogicalDev, "Spare");
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(2), 2);
  clearField(gWEPDev.txtVidAudLogicalDev[1]);
  ASSERT_EQ(row(1).sLogicalDev, "");
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(2), 1);
  EXPECT_EQ(takeBoxes(), "");
}

// A row inserted before the auto-included device is a free row: named, it is
// not auto-included as well, and Apply takes it without a refusal.
TEST_F(EditorVidAudDevs, ARowInsertedBeforeTheAutoIncludedDeviceIsNotAutoIncluded) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const std::string sFirst = row(0).sLogicalDev;
  ASSERT_TRUE(row(0).bAutoInclude) << "the production's default video audio device";
  press(gWEPDev.imgVidAudButtonTBS[2]);  // insert before it
  ASSERT_EQ(row(1).sLogicalDev, sFirst);
  EXPECT_FALSE(row(0).bAutoInclude);
  EXPECT_EQ(getOwnState(gWEPDev.chkVidAudAutoInclude), 0) << "the new row's box is not ticked";
  typeInto(gWEPDev.txtVidAudLogicalDev[0], "Projector");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no audio output auto-included
  press(gWEPDev.cmdApplyDevChgs);
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.find("Video Audio Device must be marked"), std::string::npos) << sBoxes;
  EXPECT_EQ(grProd.aVidAudLogicalDevs[0].sLogicalDev, "Projector");
  EXPECT_FALSE(grProd.aVidAudLogicalDevs[0].bAutoInclude);
  EXPECT_EQ(grProd.aVidAudLogicalDevs[1].sLogicalDev, sFirst);
  EXPECT_TRUE(grProd.aVidAudLogicalDevs[1].bAutoInclude) << "the auto-include stays with its device";
}

// A row removed frees the last row: it is free as a row never named is, so
// that a device brought in later (as the import of devices does) finds it.
TEST_F(EditorVidAudDevs, TheRowARemoveFreesAtTheEndIsFree) {
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  for (int d = 1; d < JIX_MAX_VIDAUD_LOGICAL_DEV; d++)
    typeInto(gWEPDev.txtVidAudLogicalDev[static_cast<size_t>(d)], "Side " + std::to_string(d));
  ASSERT_EQ(row(JIX_MAX_VIDAUD_LOGICAL_DEV - 1).sLogicalDev, "Side 15");
  ASSERT_EQ(getProdDevNoForDevChgsFreeDev(2), -1) << "every row named";
  guiSetActiveGadget(gWEPDev.txtVidAudLogicalDev[3]);  // row 3 made current
  settleAfter(40);
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(20);
  ASSERT_EQ(gnCurrVidAudDevNo, 3);
  press(gWEPDev.imgVidAudButtonTBS[3]);  // remove Side 3
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(row(3).sLogicalDev, "Side 4");
  const tyVidAudLogicalDev& rLast = row(JIX_MAX_VIDAUD_LOGICAL_DEV - 1);
  EXPECT_EQ(rLast.sLogicalDev, "");
  EXPECT_FALSE(rLast.bAutoInclude);
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(2), JIX_MAX_VIDAUD_LOGICAL_DEV - 1);
  for (int d = 0; d < JIX_MAX_VIDAUD_LOGICAL_DEV - 1; d++)
    EXPECT_NE(row(d).nDevId, rLast.nDevId) << "row " << d << " and the freed row are two devices";
}

// A video audio device a video or image cue plays its sound on is kept from
// being removed, with the cue named.
TEST_F(EditorVidAudDevs, ADeviceAVideoCueUsesIsNotRemoved) {
  const int q2 = pictureCue("Q2");
  ASSERT_NO_FATAL_FAILURE(openOnVideoAudio());
  const std::string sFirst = row(0).sLogicalDev;
  ASSERT_EQ(aSub[aCue[q2].nFirstSubIndex].sVideoLogicalAudioDev, sFirst);
  typeInto(gWEPDev.txtVidAudLogicalDev[1], "Side");  // two devices: row 0 may be removed
  guiSetActiveGadget(gWEPDev.txtVidAudLogicalDev[0]);
  settleAfter(40);
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(20);
  ASSERT_EQ(gnCurrVidAudDevNo, 0);
  ASSERT_TRUE(getEnabled(gWEPDev.imgVidAudButtonTBS[3]));
  press(gWEPDev.imgVidAudButtonTBS[3]);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDevice name " + sFirst + " cannot be removed as it is used by cue Q2\n");
  EXPECT_EQ(row(0).sLogicalDev, sFirst);
  EXPECT_EQ(row(1).sLogicalDev, "Side");
}
