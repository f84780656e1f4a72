// Display panels during a show on the WAV-file device and the virtual
// clock, offscreen: the playing cue's panel shows its progress moving on,
// its running state and its item's levels on the faders; the next cue has
// its panel below with its label; and moving a panel's level fader with the
// mouse changes what is heard.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <cmath>
#include "CuePanelFixture.h"
#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "audio/AudLevels.h"
#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"
#include "graph/LvlEnv.h"
#include "common/Levels.h"
#include "mainwin/SliderControl.h"
#include "playback/SamQueue.h"
#include "common/DisplayTexts.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/CommonText.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;

int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

class CuePanels : public paneltest::PanelShow {
protected:
  void SetUp() override {
    PanelShow::SetUp();
    addOutput("Front", "1-2");
  }
  static void picture(const std::string& sName) { EXPECT_TRUE(PanelShow::picture(sName)) << sName; }
  // A show of one cue whose sub-cue is made a video (a record of the kind
  // the video tests play; its picture is not needed for its panel).
  struct tyVideoCue {
    int nCue, nSub, nAud;
  };
  tyVideoCue openVideoCue() {
    const int q1 = addCue("Q1");
    addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
    openShow();
    run(100);
    const int s1 = aCue[q1].nFirstSubIndex;
    const int k1 = aSub[s1].nFirstAudIndex;
    tySub& s = aSub[s1];
    s.sSubType = "A";
    s.bSubTypeF = false;
    s.bSubTypeA = s.bSubTypeAorP = true;
    tyAud& a = aAud[k1];
    a.nFileFormat = 3;
    a.bAudTypeF = a.bAudTypeForP = false;
    a.bAudTypeA = a.bAudTypeAorF = a.bAudTypeAorP = true;
    return {q1, s1, k1};
  }
};

TEST_F(CuePanels, ThePlayingCuesPanelFollowsItAndTheNextCueHasItsPanel) {
  const int q1 = addCue("Q1");
  tyItemSpec item{indexTone("Q1.wav", framesOf(3000))};
  item.sDBLevel = "-6";
  addAudioSub(q1, item);
  aCue[q1].sDescr = "Overture";
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(1000), 1000000)});
  aCue[q2].sDescr = "Thunder";
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(400);

  ASSERT_GE(gnLastDispPanel, 1);
  const tyPnlVars& p0 = gaPnlVars[0];
  const tyPnlVars& p1 = gaPnlVars[1];
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  const int k1 = gaDispPanel[0].nAudPtr;
  ASSERT_GE(k1, 0);

  // t1: the progress slider holds the item's position over its length.
  const int sld = p0.sldProgress;
  const int v1 = Sld_GetValue(sld);
  EXPECT_EQ(Sld_GetMax(sld), aAud[k1].nCueDuration);
  EXPECT_GT(v1, 0);
  EXPECT_EQ(v1, aAud[k1].nCuePos);
  const int x1 = aSldVars[sld].nPointerX1;
  const int cvs = Sld_GetCanvas(sld);
  const int yMid = aSldVars[sld].nHalfHeight;
  const int nPointerColour = pixel(cvs, x1 + 1, yMid);
  picture("panel-t1.png");

  run(1000);
  // t2: further on, and the pointer drawn further right.
  const int v2 = Sld_GetValue(sld);
  const int x2 = aSldVars[sld].nPointerX1;
  EXPECT_GT(v2, v1 + 800);
  EXPECT_EQ(v2, aAud[k1].nCuePos);
  EXPECT_GT(x2, x1);
  EXPECT_EQ(pixel(cvs, x2 + 1, yMid), nPointerColour) << "the pointer is drawn where it now stands";
  EXPECT_NE(pixel(cvs, x1 + 1, yMid), nPointerColour) << "and no longer where it was";
  picture("panel-t2.png");

  // The running indicator shows the state on the playing colours.
  EXPECT_EQ(guiGetGadgetText(p0.lblRunningInd), decodeCueStateL(PLAY));
  EXPECT_EQ(guiGetGadgetColor(p0.lblRunningInd, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_RU));
  EXPECT_TRUE(Pnl_ActiveOrComplete(0));
  // The level fader stands at the item's -6 dB.
  EXPECT_FALSE(guiGadgetHidden(Sld_GetCanvas(p0.sldLevel[0])));
  EXPECT_EQ(Sld_GetValue(p0.sldLevel[0]), levelToSliderValue(aAud[k1].fCurrLevel[0], aAud[k1].fTrimFactor[0]));
  EXPECT_NEAR(20 * std::log10(sliderValueToLevel(Sld_GetValue(p0.sldLevel[0]), 1.0f)), -6.0, 0.1);
  EXPECT_EQ(guiGetGadgetText(p0.lblDevice[0]), "Front");
  // The next cue's panel, inactive, with its label and description.
  EXPECT_EQ(guiGetGadgetText(p1.lblSoundCue), "  Q2");
  EXPECT_EQ(guiGetGadgetText(p1.lblDescriptionA), " Thunder");
  EXPECT_FALSE(guiGadgetHidden(p1.cntCuePanel));
  EXPECT_FALSE(Pnl_ActiveOrComplete(1));
  EXPECT_EQ(guiGetGadgetText(p0.lblSoundCue), "  Q1");
}

// A panel's texts are in the cue fonts: the label and the descriptions in
// the 10-point one, the rest in the one of the default size; both are made
// again for the panels' height, and the texts take them.
TEST_F(CuePanels, ThePanelsTextsAreInTheCueFontsAndGrowWithThePanels) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(1000))});
  aCue[q1].sDescr = "Overture";
  openShow();
  run(300);
  // A panel beyond the first ones is built during the show, when more cues
  // are to be shown.
  const int nLater = gnMaxCuePanelCreated + 1;
  WMN_createCuePanel(nLater, 1);
  WMN_resizeOneCuePanel(nLater);
  const std::string s = "Overture at the 2nd bell, 0123";
  auto expectFonts = [&](const char* sWhen) {
    for (const int n : {0, nLater}) {
      const tyPnlVars& p = gaPnlVars[n];
      const struct {
        const char* sName;
        int nGadget, nFont;
      } kTexts[] = {{"lblSoundCue", p.lblSoundCue, 40},         {"lblDescriptionA", p.lblDescriptionA, 40},
                    {"lblDescriptionB", p.lblDescriptionB, 40}, {"lblRunningInd", p.lblRunningInd, 37},
                    {"lblOtherInfo", p.lblOtherInfo, 37},       {"lblDevice[0]", p.lblDevice[0], 37}};
      for (const auto& t : kTexts)
        EXPECT_EQ(GetTextWidthForGadget(s, t.nGadget), GetTextWidth(s, t.nFont))
            << "panel " << n << " " << t.sName << " " << sWhen;
    }
  };
  ASSERT_NE(GetTextWidth(s, 40), GetTextWidth(s, 1)) << "the 10-point font differs from the general one";
  expectFonts("as built");

  const int n40 = GetTextWidth(s, 40), n37 = GetTextWidth(s, 37);
  guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, GUI_KEEP, guiWindowHeight(WMN) * 3 / 2);
  pumpEvents();
  WMN_Form_Resize();
  run(1000);
  ASSERT_GT(GetTextWidth(s, 40), n40) << "the taller panels' fonts are larger";
  ASSERT_GT(GetTextWidth(s, 37), n37);
  ASSERT_NE(GetTextWidth(s, 37), GetTextWidth(s, 1));
  expectFonts("in taller panels");
}

TEST_F(CuePanels, MovingAPanelsLevelFaderChangesWhatIsHeard) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{constTone("Q1.wav", framesOf(3000), 0.5f)});
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(400);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const int k = gaDispPanel[0].nAudPtr;
  const int sld = gaPnlVars[0].sldLevel[0];
  const int nBefore = Sld_GetValue(sld);
  const float fLevelBefore = aAud[k].fCurrLevel[0];
  clickSliderAt(sld, aSldVars[sld].nCanvasWidth / 3);
  mainThreadTurn();
  const int nAfter = Sld_GetValue(sld);
  ASSERT_LT(nAfter, nBefore) << "the click lowered the fader";
  const float fLevel = sliderValueToLevel(nAfter, aAud[k].fTrimFactor[0]);
  EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], fLevel);
  const int64_t fMoved = frame();
  run(300);  // the channel glides to the new level within its short ramp
  const tyWav w = heard();
  const float fHeardBefore = w.at(fMoved - framesOf(200), 0);
  const float fHeardAfter = w.at(fMoved + framesOf(250), 0);
  ASSERT_GT(fHeardBefore, 0.1f);
  EXPECT_NEAR(fHeardAfter / fHeardBefore, fLevel / fLevelBefore, 0.01)
      << "heard " << fHeardBefore << " then " << fHeardAfter;
}

// The base marks show where the production has the item's level and pan.
// A fader the operator moved stays where it was put when its panel is filled
// again (as it is when other cues start), and its mark stays at the stored
// setting: for the pan as for the level, on an audio file and on a playlist.
TEST_F(CuePanels, AMovedFadersBaseMarkStaysAtTheStoredSettingWhenThePanelIsFilledAgain) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{constTone("Q1.wav", framesOf(5000), 0.5f), "Front", "-6"});
  const int q2 = addCue("Q2");
  addPlaylist(q2, {constTone("Q2a.wav", framesOf(3000), 0.5f), constTone("Q2b.wav", framesOf(3000), 0.5f)});
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(800);
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 300)) << decodeCueStateL(aCue[q2].nCueState);
  run(700);  // the panels are assigned again after the change
  for (const int q : {q1, q2}) {
    const std::string sWhat = aCue[q].sCue;
    int nPnl = -1;
    for (int n = 0; n <= gnLastDispPanel && nPnl < 0; n++)
      if (gaDispPanel[n].nCuePtr == q && validAud(gaDispPanel[n].nAudPtr)) nPnl = n;
    ASSERT_GE(nPnl, 0) << sWhat << " has a panel";
    const int k = gaDispPanel[nPnl].nAudPtr;
    const int sLevel = gaPnlVars[nPnl].sldLevel[0], sPan = gaPnlVars[nPnl].sldPan[0];
    ASSERT_TRUE(gaDispPanel[nPnl].bDevPanAvail[0]) << sWhat << ": a stereo output pans";
    const int nLevelMark = aSldVars[sLevel].nBaseValue, nPanMark = aSldVars[sPan].nBaseValue;
    ASSERT_EQ(nPanMark, panToSliderValue(0.0f)) << sWhat << ": the production's pan is the centre";

    clickSliderAt(sLevel, aSldVars[sLevel].nCanvasWidth / 4);
    clickSliderAt(sPan, aSldVars[sPan].nCanvasWidth * 5 / 8);
    const int nLevelMoved = Sld_GetValue(sLevel), nPanMoved = Sld_GetValue(sPan);
    ASSERT_NE(nLevelMoved, nLevelMark) << sWhat;
    ASSERT_GT(nPanMoved, nPanMark) << sWhat << ": the click moved the pan to the right";

    loadOneDispPanel(nPnl, aAud[k].nSubIndex, k, 0);
    mainThreadTurn();
    struct Row {
      const char* sFader;
      int nSlider, nMoved, nMark;
    };
    // The level fader shows the level in play, read back through the fader law.
    for (const Row& r : {Row{"level", sLevel, nLevelMoved, nLevelMark}, Row{"pan", sPan, nPanMoved, nPanMark}}) {
      EXPECT_NEAR(Sld_GetValue(r.nSlider), r.nMoved, 5) << sWhat << ": " << r.sFader << " fader";
      EXPECT_EQ(aSldVars[r.nSlider].nBaseValue, r.nMark) << sWhat << ": " << r.sFader << " mark";
    }
  }
}

}  // namespace

// A panel filled again for another cue has its progress slider usable as
// that cue's is, whatever the cue shown before left: a timed control send
// without a file has nothing to position, a timed memo or timecode can be
// moved on; and it stands where the cue shown is, not where the one before
// it stood.
TEST_F(CuePanels, TheProgressSliderIsUsableAsTheShownCueAsksWhateverCameBefore) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
  const int sSend = addSub(addCue("Q2"), "M");
  const int sLight = addSub(addCue("Q3"), "K");
  const int sMemo = addSub(addCue("Q4"), "E");
  aSub[sMemo].bMemoContinuous = false;
  aSub[sMemo].nMemoDisplayTime = 3000;
  aSub[sMemo].sMemoRTFText = "{\\rtf1 Curtain}";
  // A timecode sub-cue at load asks for its port: this one is made one after.
  const int sTimecode = addSub(addCue("Q5"), "N");
  openShow();
  run(100);
  aSub[sSend].nSubDuration = 2000;
  aSub[sLight].nSubDuration = 2000;
  tySub& rTimecode = aSub[sTimecode];
  rTimecode.sSubType = "U";
  rTimecode.bSubTypeN = false;
  rTimecode.bSubTypeU = true;
  rTimecode.nMTCDuration = 5000;
  rTimecode.nSubPosition = 1500;  // as a timecode paused 1.5 s in stands
  const int sld = gaPnlVars[0].sldProgress;
  const int k1 = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  aAud[k1].nCuePos = 2000;  // the audio file shown two seconds in
  struct Fill {
    const char* sWhat;
    int nSub, nAud, nEnabled, nValue;
  };
  // Each cue shown after the one above it on the same panel; the cues after
  // the audio file have not run.
  const Fill aFills[] = {{"the audio file", aCue[q1].nFirstSubIndex, k1, 1, 2000},
                         {"a control send after the audio file", sSend, -1, 0, 0},
                         {"the lighting cue", sLight, -1, 0, 0},
                         {"a memo after the lighting cue", sMemo, -1, 1, 0},
                         {"a control send after the memo", sSend, -1, 0, 0},
                         {"the audio file again", aCue[q1].nFirstSubIndex, k1, 1, 2000},
                         {"a memo after the audio file", sMemo, -1, 1, 0},
                         {"the audio file once more", aCue[q1].nFirstSubIndex, k1, 1, 2000},
                         {"a timecode after the audio file", sTimecode, -1, 1, 1500}};
  for (const Fill& f : aFills) {
    loadOneDispPanel(0, f.nSub, f.nAud, 0);
    EXPECT_FALSE(guiGadgetHidden(Sld_GetCanvas(sld))) << f.sWhat;
    EXPECT_EQ(Sld_GetEnabled(sld), f.nEnabled) << f.sWhat;
    EXPECT_EQ(Sld_GetValue(sld), f.nValue) << f.sWhat;
  }
  // The lighting and control-send cues paused part way: filled again, each
  // stands as far on as it is, not back at its start.
  aSub[sLight].nSubState = aSub[sSend].nSubState = JIX_CUE_STATE_PAUSED;
  aSub[sLight].nSubTimePlayed = 1200;
  aSub[sSend].nSubTimePlayed = 800;
  const Fill aPaused[] = {{"the paused lighting cue", sLight, -1, 0, 1200},
                          {"the audio file after it", aCue[q1].nFirstSubIndex, k1, 1, 2000},
                          {"the paused control send", sSend, -1, 0, 800}};
  for (const Fill& f : aPaused) {
    loadOneDispPanel(0, f.nSub, f.nAud, 0);
    EXPECT_EQ(Sld_GetValue(sld), f.nValue) << f.sWhat;
  }
}

// An item whose file is closed and whose length is not yet known: the panel
// shows no length for it, not the length and position of the cue before.
TEST_F(CuePanels, AClosedItemOfUnknownLengthShowsNoneOfTheCueBefore) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(1000))});
  openShow();
  run(100);
  const int sld = gaPnlVars[0].sldProgress;
  const int s1 = aCue[q1].nFirstSubIndex, s2 = aCue[q2].nFirstSubIndex;
  const int k1 = aSub[s1].nFirstAudIndex, k2 = aSub[s2].nFirstAudIndex;
  aAud[k1].nCuePos = 2000;
  loadOneDispPanel(0, s1, k1, 0);
  ASSERT_EQ(Sld_GetMax(sld), aAud[k1].nCueDuration);
  ASSERT_EQ(Sld_GetValue(sld), 2000);
  // As an item stands before its file has ever been opened.
  aAud[k2].nFileState = 0;
  aAud[k2].nCueDuration = 0;
  aAud[k2].nCuePos = 0;
  aAud[k2].nAudState = JIX_CUE_STATE_NOT_LOADED;
  loadOneDispPanel(0, s2, k2, 0);
  EXPECT_EQ(Sld_GetMax(sld), 0);
  EXPECT_EQ(Sld_GetValue(sld), 0);
}

// A sub-cue without a running time has no progress slider; one with a time
// shows it, and a level change's or a lighting cue's cannot be dragged.
TEST_F(CuePanels, TheProgressSliderShowsOnlyForASubCueThatRunsForATime) {
  const int sMemo = addSub(addCue("Q1"), "E");
  const int sLight = addSub(addCue("Q2"), "K");
  const int sChange = addSub(addCue("Q3"), "L");
  const int sStop = addSub(addCue("Q4"), "S");
  const int sGoTo = addSub(addCue("Q5"), "G");
  const int sNote = addSub(addCue("Q6"), "N");
  aSub[sMemo].sMemoRTFText = "{\\rtf1 Curtain}";
  openShow();
  const int sld = gaPnlVars[0].sldProgress;
  struct Fill {
    const char* sWhat;
    int nSub;
    std::function<void()> set;
    bool bShown;
    int nEnabled;
  };
  const Fill aFills[] = {
      {"a memo shown for 3 s", sMemo, [&] { aSub[sMemo].bMemoContinuous = false; aSub[sMemo].nMemoDisplayTime = 3000; }, true, 1},
      {"a memo shown without a time limit", sMemo, [&] { aSub[sMemo].bMemoContinuous = true; }, false, -1},
      {"a memo of display time 0", sMemo, [&] { aSub[sMemo].bMemoContinuous = false; aSub[sMemo].nMemoDisplayTime = 0; }, false, -1},
      {"a lighting cue of 2 s", sLight, [&] { aSub[sLight].nSubDuration = 2000; }, true, 0},
      {"a lighting cue without a time", sLight, [&] { aSub[sLight].nSubDuration = 0; }, false, -1},
      {"a level change over 2 s", sChange, [&] { aSub[sChange].nLCMaxTime = 2000; }, true, 0},
      {"a level change of time 0", sChange, [&] { aSub[sChange].nLCMaxTime = 0; }, false, -1},
      {"a stop sub-cue", sStop, [] {}, false, -1},
      {"a go-to sub-cue", sGoTo, [] {}, false, -1},
      {"a note", sNote, [] {}, false, -1},
  };
  for (const Fill& f : aFills) {
    f.set();
    loadOneDispPanel(0, f.nSub, -1, 0);
    EXPECT_EQ(!guiGadgetHidden(Sld_GetCanvas(sld)), f.bShown) << f.sWhat;
    if (f.bShown) {
      EXPECT_EQ(Sld_GetEnabled(sld), f.nEnabled) << f.sWhat;
    }
  }
}

// How a panel is built: its gadgets' panel and rows as the event routing
// reads them, its geometry, and the records growing for a later panel.
TEST_F(CuePanels, APanelsGadgetsBelongToItsNumberAndRowsAndArePlaced) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(500))});
  openShow();
  ASSERT_GE(gnMaxCuePanelCreated, 24);
  const tyPnlVars& p = gaPnlVars[12];
  // The event routing finds the panel and the device row from the registry.
  struct tyRow {
    int nGadget, nRow;
  };
  for (const tyRow& c : {tyRow{p.lblDevice[3], 3}, tyRow{p.lblDevice[0], 0}})
    EXPECT_EQ(gaGadgetProps[static_cast<size_t>(c.nGadget - 4096)].nArrayIndex, c.nRow);
  for (const int g : {p.cntCuePanel, p.btnPlay, p.lblDevice[3], Sld_GetCanvas(p.sldLevel[3]), Sld_GetCanvas(p.sldPan[3]),
                      Sld_GetCanvas(p.sldProgress)})
    EXPECT_EQ(gaGadgetProps[static_cast<size_t>(g - 4096)].nCuePanelNo, 12) << getGadgetName(g);
  EXPECT_EQ(getCuePanelName(12), "Panel_12");

  // Geometry in the panel's own units, scaled as the window scales.
  auto sy = [](int v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); };
  auto sx = [](int v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); };
  int h = sy(16);
  h = 2 * (h / 2) + 1;
  EXPECT_EQ(Sld_GadgetY(p.sldProgress), sy(20) + 1);
  EXPECT_EQ(Sld_GadgetHeight(p.sldProgress), h);
  EXPECT_EQ(guiGadgetY(p.cntTransportCtls), sy(20) + 1 + h);
  EXPECT_EQ(guiGadgetX(p.cntFaderAndPanCtls), sx(384));
  EXPECT_EQ(guiGadgetY(p.cntFaderAndPanCtls), 1);
  for (int r = 0; r <= gnPnlLastDevRow; r++) EXPECT_EQ(Sld_GadgetY(p.sldLevel[r]), r * sy(14)) << r;
  EXPECT_EQ(Sld_GetMax(p.sldProgress), 1000);
  EXPECT_EQ(Sld_GetMax(p.sldLevel[0]), 10000);
  EXPECT_EQ(Sld_GetValue(p.sldPan[0]), 500);

  // A panel beyond the records grows both to twenty more.
  const int nNew = static_cast<int>(gaPnlVars.size()) + 5;
  WMN_createCuePanel(nNew, 0);
  EXPECT_EQ(gnMaxCuePanelCreated, nNew);
  EXPECT_EQ(gaPnlVars.size(), static_cast<size_t>(nNew + 21));
  EXPECT_EQ(gaDispPanel.size(), gaPnlVars.size());
  EXPECT_EQ(Pnl_Exists(nNew), 1);
  EXPECT_EQ(getCuePanelName(nNew), "Panel_" + std::to_string(nNew));
  EXPECT_EQ(gaGadgetProps[static_cast<size_t>(gaPnlVars[nNew].btnPlay - 4096)].nCuePanelNo, nNew);

  EXPECT_EQ(buildPanelProcName("setPosTops", 3), "setPosTops{3}");
  EXPECT_EQ(buildPanelProcName("setPosTops", -1), "setPosTops");
  initCuePanels(2);
  EXPECT_EQ(gnPnlDevRows, 4);
  EXPECT_EQ(gnPnlDevSliders, 8);
}

// A video whose sound is muted shows its only fader at silence, and the
// panel's refresh keeps it there: before the video starts the item's level
// is the one it would start at were it not muted.
TEST_F(CuePanels, AMutedVideosFaderStaysAtSilenceWhenItsPanelIsRefreshed) {
  const auto [q1, s1, k1] = openVideoCue();
  // A ready video with muted sound.
  aSub[s1].bMuteVideoAudio = true;
  tyAud& a = aAud[k1];
  a.nAudState = JIX_CUE_STATE_READY;
  a.fBaseLevel[0] = a.fCurrLevel[0] = 0.5f;
  a.bLevelAdjusted[0] = false;
  const int sld = gaPnlVars[0].sldLevel[0];
  loadOneDispPanel(0, s1, k1, 0);
  const int nSilence = levelToSliderValue(0.0f, grSubDef.fPLTrimFactor[0]);
  ASSERT_NE(nSilence, levelToSliderValue(0.5f, grSubDef.fPLTrimFactor[0]));
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[0].lblDevice[0]), Lang("Common", "Mute"));
  EXPECT_EQ(Sld_GetValue(sld), nSilence) << "filled";
  EXPECT_EQ(Sld_GetEnabled(sld), 0) << "filled";
  updateDisplayPanel(0, q1, s1, k1, 1);
  EXPECT_EQ(Sld_GetValue(sld), nSilence) << "refreshed";
}

// A video's pan moved on its panel is offered for saving, as its level is:
// the cue joins the save-settings list.
TEST_F(CuePanels, AVideosPanMovedOnItsPanelIsOfferedForSaving) {
  const auto [q1, s1, k1] = openVideoCue();
  tyAud& a = aAud[k1];
  loadOneDispPanel(0, s1, k1, 0);
  clearSaveSettings();
  sldCuePan_Common(0, 0, panToSliderValue(0.5f));
  EXPECT_TRUE(a.bPanAdjusted[0]);
  EXPECT_TRUE(inSaveSettings(q1));
  clearSaveSettings();
}

// A video's level and pan saved from its panel are where the panel's marks
// stand afterwards, and where the panel shows it will start.
TEST_F(CuePanels, AVideosSavedLevelAndPanAreWhereItsPanelsMarksStand) {
  const auto [q1, s1, k1] = openVideoCue();
  tyAud& a = aAud[k1];
  loadOneDispPanel(0, s1, k1, 0);
  ASSERT_TRUE(gaDispPanel[0].bDevPanAvail[0]);
  const int sLevel = gaPnlVars[0].sldLevel[0], sPan = gaPnlVars[0].sldPan[0];
  const float fTrim = a.fTrimFactor[0];
  const int nLevelMoved = levelToSliderValue(0.25f, fTrim), nPanMoved = panToSliderValue(0.5f);
  ASSERT_NE(aSldVars[sLevel].nBaseValue, nLevelMoved);
  ASSERT_NE(aSldVars[sPan].nBaseValue, nPanMoved);
  sldCueVol_Common(0, 0, nLevelMoved);
  sldCuePan_Common(0, 0, nPanMoved);
  ASSERT_TRUE(inSaveSettings(q1));
  WMN_doSaveSettings(-1);
  loadOneDispPanel(0, s1, k1, 0);
  EXPECT_NEAR(aSldVars[sLevel].nBaseValue, nLevelMoved, 1);
  EXPECT_NEAR(aSldVars[sPan].nBaseValue, nPanMoved, 1);
  EXPECT_NEAR(Sld_GetValue(sLevel), nLevelMoved, 1);
  EXPECT_NEAR(Sld_GetValue(sPan), nPanMoved, 1);
}

// A pan moved on the panel of a playlist that has not started is the pan its
// file starts at, and the panel filled again (as when another cue starts)
// keeps the fader where it was put, as it keeps a moved level.
TEST_F(CuePanels, APanMovedBeforeAPlaylistStartsStaysWhenItsPanelIsFilledAgain) {
  const int q1 = addCue("Q1");
  addPlaylist(q1, {constTone("Q1a.wav", framesOf(3000), 0.5f), constTone("Q1b.wav", framesOf(3000), 0.5f)});
  openShow();
  run(300);
  int nPnl = -1;
  for (int n = 0; n <= gnLastDispPanel && nPnl < 0; n++)
    if (gaDispPanel[n].nCuePtr == q1 && validAud(gaDispPanel[n].nAudPtr)) nPnl = n;
  ASSERT_GE(nPnl, 0);
  const int k = gaDispPanel[nPnl].nAudPtr;
  ASSERT_LT(aAud[k].nAudState, JIX_CUE_STATE_FIRST_ACTIVE) << decodeCueStateL(aAud[k].nAudState);
  ASSERT_TRUE(gaDispPanel[nPnl].bDevPanAvail[0]);
  const int sPan = gaPnlVars[nPnl].sldPan[0];
  ASSERT_EQ(Sld_GetValue(sPan), panToSliderValue(0.0f));
  clickSliderAt(sPan, aSldVars[sPan].nCanvasWidth * 5 / 8);
  const int nMoved = Sld_GetValue(sPan);
  ASSERT_GT(nMoved, panToSliderValue(0.0f)) << "the click moved the pan to the right";
  loadOneDispPanel(nPnl, aAud[k].nSubIndex, k, 0);
  mainThreadTurn();
  EXPECT_NEAR(Sld_GetValue(sPan), nMoved, 5);
  EXPECT_EQ(aSldVars[sPan].nBaseValue, panToSliderValue(0.0f)) << "the mark stays at the stored pan";
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  EXPECT_NEAR(panToSliderValue(aAud[k].fCurrPan[0]), nMoved, 5) << "the file starts at the moved pan";
}

// Saving a cue's settings leaves its playlists alone, so a playlist's file
// trimmed on its panel or by the level keys is not offered for saving: the
// menu would list the cue, and its save would write the file without the trim.
// An audio file's trim beside it is offered.
TEST_F(CuePanels, APlaylistTrimmedWhilePlayingIsNotOfferedForSaving) {
  const int q1 = addCue("Q1");
  addPlaylist(q1, {constTone("Q1a.wav", framesOf(3000), 0.5f), constTone("Q1b.wav", framesOf(3000), 0.5f)});
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{constTone("Q2.wav", framesOf(3000), 0.5f)});
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  // The panel that shows a file of the cue, -1 none.
  const auto panelOf = [](int q) {
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (gaDispPanel[n].nCuePtr == q && validAud(gaDispPanel[n].nAudPtr)) return n;
    return -1;
  };
  const int nPnl = panelOf(q1);
  ASSERT_GE(nPnl, 0);
  const int k = gaDispPanel[nPnl].nAudPtr;
  ASSERT_TRUE(aAud[k].bAudTypeP);
  clearSaveSettings();
  sldCueVol_Common(nPnl, 0, levelToSliderValue(0.25f, aAud[k].fTrimFactor[0]));
  sldCuePan_Common(nPnl, 0, panToSliderValue(0.5f));
  EXPECT_FALSE(inSaveSettings(q1)) << "the panel's faders";
  adjustLevelOfPlayingCues(-1, false);
  EXPECT_FALSE(inSaveSettings(q1)) << "the level keys";

  run(500);  // the next Go a while after the first
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 300)) << decodeCueStateL(aCue[q2].nCueState);
  run(200);
  const int nPnl2 = panelOf(q2);
  ASSERT_GE(nPnl2, 0);
  sldCueVol_Common(nPnl2, 0, levelToSliderValue(0.25f, aAud[gaDispPanel[nPnl2].nAudPtr].fTrimFactor[0]));
  EXPECT_TRUE(inSaveSettings(q2)) << "an audio file's trim is offered";
  EXPECT_FALSE(inSaveSettings(q1));
  clearSaveSettings();
}

// A playlist's trim is the top of its files' faders, on the panel as in the
// editor: after a save and reopen the file's fader stands where the trim's
// fader law puts the level it plays at, and pushed to the top it plays at
// the trimmed level, no louder.
TEST_F(CuePanels, APlaylistFilesPanelFaderFollowsThePlaylistsTrimAfterAReopen) {
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, {constTone("Q1a.wav", framesOf(3000), 0.5f), constTone("Q1b.wav", framesOf(3000), 0.5f)});
  tySub& p = aSub[s];
  p.sPLDBTrim[0] = "-6";
  p.fPLTrimFactor[0] = dbTrimStringToFactor("-6");
  p.sPLMastDBLevel[0] = "-12.0";
  p.fPLMastBVLevel[0] = dbStringToLevel("-12.0");
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(400);
  int nPnl = -1;
  for (int n = 0; n <= gnLastDispPanel && nPnl < 0; n++)
    if (gaDispPanel[n].nCuePtr == q1 && validAud(gaDispPanel[n].nAudPtr)) nPnl = n;
  ASSERT_GE(nPnl, 0);
  const int k = gaDispPanel[nPnl].nAudPtr;
  ASSERT_TRUE(aAud[k].bAudTypeP);
  const int j = aAud[k].nSubIndex;
  ASSERT_EQ(aSub[j].sPLDBTrim[0], "-6") << "the trim was read back";
  const float fFactor = aSub[j].fPLTrimFactor[0];
  ASSERT_GT(fFactor, 1.0f);
  const int sld = gaPnlVars[nPnl].sldLevel[0];
  const float fBefore = aAud[k].fCurrLevel[0];
  EXPECT_EQ(Sld_GetValue(sld), levelToSliderValue(fBefore, fFactor)) << "the fader through the playlist's trim";
  EXPECT_EQ(aSldVars[sld].nBaseValue, levelToSliderValue(aAud[k].fBaseLevel[0], fFactor)) << "its mark";
  EXPECT_FLOAT_EQ(aSldVars[sld].fTrimFactor, fFactor);

  const int64_t nMoved = frame();
  sldCueVol_Common(nPnl, 0, 10000);
  mainThreadTurn();
  const float fTop = sliderValueToLevel(10000, fFactor);
  EXPECT_NEAR(levelToDBSingle(aAud[k].fCurrLevel[0]), -6.0f, 0.1f) << "the top of a -6 dB trim";
  run(300);
  const tyWav w = heard();
  const float fHeardBefore = w.at(nMoved - framesOf(200), 0);
  const float fHeardAfter = w.at(nMoved + framesOf(250), 0);
  ASSERT_GT(fHeardBefore, 0.01f);
  EXPECT_NEAR(fHeardAfter / fHeardBefore, fTop / fBefore, 0.02) << "heard " << fHeardBefore << " then " << fHeardAfter;
}

// A video list shows a panel per file, as a playlist does: a refresh asked
// for its second file fills the panel of that file, not the first's.
TEST_F(CuePanels, ARefreshForTheSecondFileOfAVideoListFillsThatFilesPanel) {
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, {constTone("V1.wav", framesOf(3000), 0.5f), constTone("V2.wav", framesOf(3000), 0.5f)});
  openShow();
  run(300);
  tySub& r = aSub[s];
  r.sSubType = "A";
  r.bSubTypeP = false;
  r.bSubTypeA = r.bSubTypeAorP = true;
  for (int k = r.nFirstAudIndex; validAud(k); k = aAud[k].nNextAudIndex) {
    tyAud& a = aAud[k];
    a.nFileFormat = 3;
    a.bAudTypeP = a.bAudTypeForP = false;
    a.bAudTypeA = a.bAudTypeAorF = a.bAudTypeAorP = true;
  }
  loadDispPanels();
  mainThreadTurn();
  const int k2 = aAud[r.nFirstPlayIndex].nNextPlayIndex;
  ASSERT_TRUE(validAud(k2));
  int n1 = -1, n2 = -1;
  for (int n = 0; n <= gnLastDispPanel; n++) {
    if (gaDispPanel[n].nAudPtr == r.nFirstPlayIndex) n1 = n;
    if (gaDispPanel[n].nAudPtr == k2) n2 = n;
  }
  ASSERT_GE(n1, 0);
  ASSERT_GE(n2, 0);
  ASSERT_EQ(gaDispPanel[n2].sSubType, "A");
  const int nOldMax = Sld_GetMax(gaPnlVars[n1].sldProgress);
  aAud[r.nFirstPlayIndex].nCueDuration = aAud[k2].nCueDuration = 1234;
  refreshDispPanel(q1, s, k2, 1);
  EXPECT_EQ(Sld_GetMax(gaPnlVars[n2].sldProgress), 1234) << "the second file's panel shows its length";
  EXPECT_EQ(Sld_GetMax(gaPnlVars[n1].sldProgress), nOldMax) << "the first file's panel is left";
}

namespace {

// A control send whose first message was the MIDI file and is now a program
// change keeps that file's item (for a change back) ahead of the file the
// second message plays: the panel shows and follows the file that plays.
class CuePanelsOfAControlSend : public CuePanels {};

TEST_F(CuePanelsOfAControlSend, APanelFollowsTheFileOfTheMessageThatIsTheMidiFileNow) {
  const int s = addSub(addCue("Q1"), "M");
  aSub[s].sSubDescr = "Song";
  const int kOld = addMidiFileMessage(s, midiNote("Old.mid", 1), "Synth");
  openShow();
  // As the editor leaves them: the first message made a program change,
  // the second the MIDI file with a file of its own chosen (its device
  // stands for one the production names: the map is not the point here).
  tyCtrlSend& m0 = aSub[s].aCtrlSend[0];
  aSub[s].aCtrlSend[1] = m0;
  m0.nMSMsgType = 1;
  m0.nMSChannel = 1;
  const int kNew = addItem(s, tyItemSpec{midiNote("New.mid", 6)});
  aAud[kNew].nFileFormat = JIX_FORMAT_MIDI;
  aAud[kNew].sFileExt = "mid";
  aAud[kNew].sLogicalDev[0] = "Synth";
  aAud[kNew].nCueDuration = 3000;
  aAud[kNew].bExists = true;
  aSub[s].aCtrlSend[1].nMidiFileAudPtr = kNew;
  for (int n : {0, 1}) aSub[s].aCtrlSend[static_cast<size_t>(n)].nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  ASSERT_EQ(aSub[s].nFirstAudIndex, kOld) << "the left-over item comes first";
  ASSERT_NE(aAud[kOld].nCueDuration, 3000);
  loadDispPanels();
  run(100);
  const tyPnlVars& p = gaPnlVars[0];
  ASSERT_EQ(gaDispPanel[0].nSubPtr, s);
  EXPECT_EQ(gaDispPanel[0].nAudPtr, kNew);
  EXPECT_EQ(guiGetGadgetText(p.lblDescriptionA), " Song: New.mid");
  EXPECT_EQ(Sld_GetMax(p.sldProgress), 3000) << "the length of the file that plays";
}

// Hotkey, externally activated and callable cues take panels only with
// "show hotkey cues in panels" on, and then only while they play or failed;
// a callable cue only while the cue itself plays.
TEST_F(CuePanels, HotkeyAndCallableCuesTakePanelsOnlyWhileTheyPlayAndTheOptionIsOn) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(1000))});
  const int hk = addCue("HK", JIX_ACT_HK_TRIGGER);
  addAudioSub(hk, tyItemSpec{indexTone("HK.wav", framesOf(1000))});
  const int ext = addCue("EXT", JIX_ACT_EXT_TRIGGER);
  addAudioSub(ext, tyItemSpec{indexTone("EXT.wav", framesOf(1000))});
  const int call = addCue("CALL", JIX_ACT_CALL_CUE);
  addAudioSub(call, tyItemSpec{indexTone("CALL.wav", framesOf(1000))});
  openShow();
  run(100);
  tyOperModeOptions& o = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  const bool bSaved = o.bShowHotkeyCuesInPanels;
  auto shown = [] {
    loadDispPanels();
    std::vector<std::string> a;
    for (int n = 0; n <= gnLastDispPanel; n++) a.push_back(aCue[gaDispPanel[n].nCuePtr].sCue);
    std::sort(a.begin(), a.end());  // the playing ones come first: only which cues is checked here
    return a;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(shown(), (V{"Q1"}));
  o.bShowHotkeyCuesInPanels = true;
  EXPECT_EQ(shown(), (V{"Q1"})) << "ready hotkey cues take no panel";
  tySub& sHk = aSub[aCue[hk].nFirstSubIndex];
  tySub& sExt = aSub[aCue[ext].nFirstSubIndex];
  tySub& sCall = aSub[aCue[call].nFirstSubIndex];
  const int nHk = sHk.nSubState, nExt = sExt.nSubState, nCall = sCall.nSubState, nCallCue = aCue[call].nCueState;
  sHk.nSubState = PLAY;
  sExt.nSubState = JIX_CUE_STATE_ERROR;
  sCall.nSubState = PLAY;
  EXPECT_EQ(shown(), (V{"EXT", "HK", "Q1"})) << "a callable cue not itself playing shows nothing";
  aCue[call].nCueState = PLAY;
  EXPECT_EQ(shown(), (V{"CALL", "EXT", "HK", "Q1"}));
  o.bShowHotkeyCuesInPanels = false;
  EXPECT_EQ(shown(), (V{"Q1"}));
  sHk.nSubState = nHk, sExt.nSubState = nExt, sCall.nSubState = nCall, aCue[call].nCueState = nCallCue;
  o.bShowHotkeyCuesInPanels = bSaved;
  loadDispPanels();
}

// The pan flags follow each device's channel count: two channels offer a
// pan, one channel or a name the production lacks none; a playlist's files
// take the sub-cue's flags.
TEST_F(CuePanels, PanFlagsFollowTheDevicesChannels) {
  addOutput("Mono", "3");
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(1000))});
  const int q2 = addCue("Q2");
  const int s2 = addPlaylist(q2, {indexTone("P1.wav", framesOf(1000)), indexTone("P2.wav", framesOf(1000))});
  openShow();
  run(100);
  tyAud& a = aAud[aSub[s1].nFirstAudIndex];
  a.sLogicalDev[1] = "Mono";
  a.sLogicalDev[2] = "Gone";
  a.nLastDev = 2;
  tySub& p = aSub[s2];
  p.sPLLogicalDev[1] = "Mono";
  p.sPLLogicalDev[2] = "Front";
  p.sPLLogicalDev[3] = "Gone";
  a.bDisplayPan.fill(true);
  for (int k = p.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) aAud[k].bDisplayPan.fill(false);
  setDisplayPanFlags();
  EXPECT_EQ((std::vector<bool>{a.bDisplayPan[0], a.bDisplayPan[1], a.bDisplayPan[2]}),
            (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(a.bDisplayPan[3]) << "a slot past the item's last device is left alone";
  for (int k = p.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    EXPECT_EQ((std::vector<bool>{aAud[k].bDisplayPan[0], aAud[k].bDisplayPan[1], aAud[k].bDisplayPan[2],
                                 aAud[k].bDisplayPan[3], aAud[k].bDisplayPan[4]}),
              (std::vector<bool>{true, false, true, false, false}));
  }
  EXPECT_EQ(p.bDisplayPan[2], true);
}

}  // namespace

namespace {

// Cues whose item plays a steady tone on Front and on Rear, both at 0 dB.
class CuePanelsOnTwoOutputs : public CuePanels {
 protected:
  int addFrontAndRearItem(int q) {
    addOutput("Rear", "3-4");
    const int k = itemOf(addAudioSub(q, tyItemSpec{constTone("Q1.wav", framesOf(3000), 0.5f)}));
    aAud[k].sLogicalDev[1] = "Rear";
    aAud[k].sDBLevel[1] = "0";
    aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = 1.0f;
    return k;
  }
};

// Calls fn on each level point's item for the device.
template <class Fn>
void forEachPointItemOfDev(tyAud& a, int nDev, Fn fn) {
  for (int p = 0; p <= a.nMaxLevelPoint; ++p) {
    tyLvlPt& rPoint = a.aPoint[static_cast<size_t>(p)];
    for (int i = 0; i <= rPoint.nMaxLvlPtItem; ++i) {
      tyLvlPtItem& it = rPoint.aItem[static_cast<size_t>(i)];
      if (it.nLvlPtItemDevNo == nDev) fn(it);
    }
  }
}

}  // namespace

// A pan moved on a cue's panel before its Go, on one of the two outputs of
// its item, is heard on that output when the cue plays; the other output
// keeps the pan of its level points. The points take the outputs' own pans
// (the production's centre); the item has its start and end points only, or
// one more of its own.
class PanelPanBeforeGo : public CuePanelsOnTwoOutputs, public ::testing::WithParamInterface<bool> {};

TEST_P(PanelPanBeforeGo, IsHeardOnItsOutputOnly) {
  const bool bLevelPoints = GetParam();
  const int q1 = addCue("Q1");
  const int k = addFrontAndRearItem(q1);
  openShow();
  run(100);
  if (bLevelPoints) {
    const int n = addOneLevelPoint(k, 2000, JIX_LVLPT_STD);
    addDBLevelPointItemsWithSameSettings(k, n, 0.0f, 0.0f);
    setDerivedLevelPointInfo2(k);
  }
  ASSERT_EQ(gaDispPanel[0].nAudPtr, k);
  sldCuePan_Common(0, 1, panToSliderValue(1.0f));
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(600);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  const int64_t i = f + framesOf(500);
  EXPECT_NEAR(w.at(i, 0), w.at(i, 1), 0.001) << "Front stays in the centre";
  EXPECT_GT(w.at(i, 0), 0.1f);
  EXPECT_NEAR(w.at(i, 2), 0.0f, 0.001) << "Rear is panned right";
  EXPECT_GT(w.at(i, 3), 0.3f) << "Rear is panned right";
}

INSTANTIATE_TEST_SUITE_P(CuePanels, PanelPanBeforeGo, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "WithAPointOfItsOwn" : "WithItsStartAndEndPointsOnly"); });

// A pan moved on a cue's panel before its Go, on one output of its item, is
// that output's alone: the other output, whose level points have pans of
// their own (hard left), plays at its points' pan from the first sample. The
// panned output's points (its start and end points take in every output)
// are panned as the panel is, hard right, so it plays right throughout.
TEST_F(CuePanelsOnTwoOutputs, APanelPanBeforeGoLeavesTheOtherOutputAtItsPointsPanFromTheFirstSample) {
  const int q1 = addCue("Q1");
  const int k = addFrontAndRearItem(q1);
  openShow();
  run(100);
  tyAud& a = aAud[k];
  const int n = addOneLevelPoint(k, 2000, JIX_LVLPT_STD);
  addDBLevelPointItemsWithSameSettings(k, n, 0.0f, 0.0f);
  a.nLvlPtPanSel = JIX_LVLPT_PAN_INDIV;
  forEachPointItemOfDev(a, 0, [](tyLvlPtItem& it) { it.fLvlPtItemPan = -1.0f; });
  forEachPointItemOfDev(a, 1, [](tyLvlPtItem& it) { it.fLvlPtItemPan = 1.0f; });
  setDerivedLevelPointInfo2(k);
  ASSERT_EQ(gaDispPanel[0].nAudPtr, k);
  sldCuePan_Common(0, 1, panToSliderValue(1.0f));
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(600);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  int64_t nFirst = -1;
  for (int64_t i = f; i < f + framesOf(600) && nFirst < 0; ++i)
    if (std::fabs(w.at(i, 0)) > 0.001f || std::fabs(w.at(i, 1)) > 0.001f) nFirst = i;
  ASSERT_GE(nFirst, 0) << "Front is heard";
  for (int64_t i : {nFirst, nFirst + 1, nFirst + framesOf(10), nFirst + framesOf(500)}) {
    EXPECT_GT(std::fabs(w.at(i, 0)), 0.1f) << "Front is panned left at frame " << i - nFirst;
    EXPECT_NEAR(w.at(i, 1), 0.0f, 0.001) << "Front is panned left at frame " << i - nFirst;
  }
  const int64_t i = f + framesOf(500);
  EXPECT_NEAR(w.at(i, 2), 0.0f, 0.001) << "Rear is panned right";
  EXPECT_GT(w.at(i, 3), 0.3f) << "Rear is panned right";
}

// An output whose level points are all left out keeps its own pan while the
// item's other output follows its points.
TEST_F(CuePanelsOnTwoOutputs, AnOutputWithoutLevelPointsOfItsOwnPlaysAtItsOwnPan) {
  const int q1 = addCue("Q1");
  const int k = addFrontAndRearItem(q1);
  aAud[k].fPan[1] = aAud[k].fSavedPan[1] = 1.0f;
  openShow();
  run(100);
  tyAud& a = aAud[k];
  ASSERT_FLOAT_EQ(a.fPan[1], 1.0f);
  const int n = addOneLevelPoint(k, 2000, JIX_LVLPT_STD);
  addDBLevelPointItemsWithSameSettings(k, n, 0.0f, 0.0f);
  forEachPointItemOfDev(a, 1, [](tyLvlPtItem& it) { it.bLvlPtItemInclude = false; });
  setDerivedLevelPointInfo2(k);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(600);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  for (int ms : {100, 500}) {
    const int64_t i = f + framesOf(ms);
    EXPECT_NEAR(w.at(i, 2), 0.0f, 0.001) << ms << " ms: Rear is panned right";
    EXPECT_GT(w.at(i, 3), 0.3f) << ms << " ms: Rear is panned right";
    EXPECT_NEAR(w.at(i, 0), w.at(i, 1), 0.001) << ms << " ms: Front stays in the centre";
  }
}

// A pan moved on the panel while the cue plays stays past the item's next
// level point, whose points take the output's own pan.
TEST_F(CuePanels, APanMovedWhilePlayingStaysPastTheNextLevelPoint) {
  const int q1 = addCue("Q1");
  const int k = itemOf(addAudioSub(q1, tyItemSpec{constTone("Q1.wav", framesOf(3000), 0.5f)}));
  openShow();
  run(100);
  const int n = addOneLevelPoint(k, 1000, JIX_LVLPT_STD);
  addDBLevelPointItemsWithSameSettings(k, n, 0.0f, 0.0f);
  setDerivedLevelPointInfo2(k);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(400);
  ASSERT_EQ(gaDispPanel[0].nAudPtr, k);
  sldCuePan_Common(0, 0, panToSliderValue(1.0f));
  run(1200);
  const tyWav w = heard();
  for (int ms : {700, 1400}) {
    const int64_t i = f + framesOf(ms);
    EXPECT_NEAR(w.at(i, 0), 0.0f, 0.001) << ms << " ms: panned right";
    EXPECT_GT(w.at(i, 1), 0.3f) << ms << " ms: panned right";
  }
}

// Q1's item on Front and Rear plays; Q2, a level change of Front alone, has
// run on it.
class CuePanelsAfterAFrontLevelChange : public CuePanelsOnTwoOutputs {
 protected:
  void playBoth() {
    q1_ = addCue("Q1");
    k_ = addFrontAndRearItem(q1_);
    q2_ = addCue("Q2");
    addLevelChange(q2_, "Q1", "-6", 0, JIX_FADE_LIN);
    openShow();
    gbCueFileIsXML = true;
    run(100);
    go();
    ASSERT_TRUE(reaches(q1_, PLAY, 300));
    sL_ = aCue[q2_].nFirstSubIndex;
    run(600);  // past the Go button's double-click time
    go();
    run(200);
    ASSERT_TRUE(aAud[k_].bLevelSetByLC);
    ASSERT_EQ(aAud[k_].nLevelSetByLCSubPtr, sL_);
    clearSaveSettings();
  }
  int q1_ = 0, q2_ = 0, k_ = 0, sL_ = 0;
};

// The change leaves Rear the item's own: a pan moved on Rear after the change
// ran is offered for the item's cue and saved as the item's pan, which the
// production opened again holds; the change keeps what it had for Rear.
TEST_F(CuePanelsAfterAFrontLevelChange, APanMovedOnTheOutputItLeavesOutIsSavedWithTheItemsOwnCue) {
  playBoth();
  const float fReqdPanBefore = aSub[sL_].fLCReqdPan[1];
  int nPnl = -1;
  for (int n = 0; n < static_cast<int>(gaDispPanel.size()); ++n)
    if (gaDispPanel[n].nAudPtr == k_) nPnl = n;
  ASSERT_GE(nPnl, 0) << "Q1's item has a panel";
  sldCuePan_Common(nPnl, 1, panToSliderValue(1.0f));
  EXPECT_TRUE(inSaveSettings(q1_)) << "Rear is the item's own";
  EXPECT_FALSE(inSaveSettings(q2_)) << "the change does not take Rear";
  WMN_doSaveSettings(-1);
  EXPECT_FLOAT_EQ(aAud[k_].fSavedPan[1], 1.0f);
  EXPECT_FLOAT_EQ(aSub[sL_].fLCReqdPan[1], fReqdPanBefore);

  ASSERT_TRUE(showtest::ShowFixture::openShow(sShowFile_));
  const int k2 = itemOf(aCue[1].nFirstSubIndex);
  EXPECT_FLOAT_EQ(aAud[k2].fPan[1], 1.0f) << "the item opens at the saved pan";
  EXPECT_FLOAT_EQ(aAud[k2].fPan[0], 0.0f);
  EXPECT_FLOAT_EQ(aSub[aCue[2].nFirstSubIndex].fLCReqdPan[1], fReqdPanBefore);
}

// The level keys trim both outputs: Front's trim is the change's to save,
// Rear's the item's own cue's.
TEST_F(CuePanelsAfterAFrontLevelChange, TheLevelKeysOfferEachOutputsTrimForTheCueItBelongsTo) {
  playBoth();
  adjustLevelOfPlayingCues(-1, false);
  ASSERT_TRUE(aAud[k_].bLevelAdjusted[0] && aAud[k_].bLevelAdjusted[1]);
  EXPECT_TRUE(inSaveSettings(q1_)) << "Rear is the item's own";
  EXPECT_TRUE(inSaveSettings(q2_)) << "Front is the change's";
}
