// The level change sub-cue's panel on a running production: its target and
// device rows as the operator sees them (a picture, with the values behind
// it), a new target chosen and undone, absolute and relative changes turned
// into each other, each refused field giving its box with the record left
// as it was, and the panel's test heard in the output: the target played,
// the change run over its time along its curve, and the test ending itself.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "EditorShow.h"
#include "VideoShowFixture.h"
#include "audio/AudLevels.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQL.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/PlayOrder.h"
#include "model/CueCommon.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr double kTone = 0.5;
double dB(double fGain) { return 20.0 * std::log10(fGain); }

class EditorLevelChange : public EditorShow {
 protected:
  // Q1 ("Tone") plays a recording of a steady tone at -6 dB on Front: nFrames
  // frames at nRate Hz in nBits-bit PCM.
  void addToneQ1(int nRate, int nBits, int64_t nFrames) {
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "Tone";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("tone.wav", nRate, nBits, nFrames, [](int64_t, int) { return kTone; });
    it.sDBLevel = "-6";
    j1_ = addAudioSub(q1_, it);
  }
  // Q1 plays a 24-bit 44.1 kHz recording of a steady tone at -6 dB on Front;
  // Q2 changes it to sLevel over nTime ms along curve nType.
  void openOnChange(const std::string& sLevel, int nTime, int nType, int nMs = 6000, bool bRelative = false,
                    const std::function<void()>& addMore = {}) {
    addToneQ1(44100, 24, static_cast<int64_t>(nMs) * 441 / 10);
    q2_ = addCue("Q2");
    j2_ = addLevelChange(q2_, "Q1", sLevel, nTime, nType, bRelative);
    aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
    if (addMore) addMore();
    openEditorOnCue(q2_);
    ASSERT_EQ(nEditSubPtr, j2_);
    ASSERT_EQ(gsEditorSubType, "L");
    k1_ = itemOf(j1_);
  }
  // The editor closed: Go Q1 and, once it plays and a double click's time
  // has gone by, Go Q2.
  void closeEditorAndGoBoth() {
    jixtest::closeEditorWindow();
    settle();
    ASSERT_FALSE(gbEditorOpen);
    go();
    ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_PLAYING, 500));
    run(grGeneralOptions.nDoubleClickTime + 200);
    go();
  }
  // Q1 plays a steady tone at -6 dB on Front and -20 dB on Rear; Q2 changes
  // its Front to -12 dB over a second.
  void addTwoDeviceChange() {
  addOutput("Rear", "3-4");
  addToneQ1(48000, 16, 48000);
  k1_ = itemOf(j1_);
  aAud[k1_].sLogicalDev[1] = "Rear";
  aAud[k1_].sDBLevel[1] = "-20";
  aAud[k1_].fBVLevel[1] = aAud[k1_].fSavedBVLevel[1] = dbStringToLevel("-20");
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-12", 1000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  }
  // Q2 made to change playlist Q1 to sLevel over nTime ms, linearly; the
  // editor opened on it and its Play pressed (k1_: the list's first file).
  void startListChange(const std::string& sLevel, int nTime, bool bRelative) {
    q2_ = addCue("Q2");
    j2_ = addLevelChange(q2_, "Q1", sLevel, nTime, JIX_FADE_LIN, bRelative);
    aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
    openEditorOnCue(q2_);
    ASSERT_EQ(nEditSubPtr, j2_);
    ASSERT_TRUE(change().bLCTargetIsP);
    run(100);
    click(gWQL.btnLCPlay);
    k1_ = change().nLCAudPtr;
    ASSERT_GT(k1_, 0);
  }
  // Q1 plays a playlist of one file, a steady tone of nSeconds, at -6 dB and
  // the file at 25 % of it (12 dB below); Q2 changes it to sLevel (dB,
  // relative when bRelative) over a second, linearly. The editor shows Q2
  // and its Play has started the playlist.
  void playPlaylistChange(const std::string& sLevel, int nSeconds, bool bRelative = false) {
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "List";
    j1_ = addPlaylist(q1_, {pcmWav("tone.wav", 48000, 16, 48000 * nSeconds, [](int64_t, int) { return kTone; })});
    aSub[j1_].sPLMastDBLevel[0] = "-6";
    aSub[j1_].fPLMastBVLevel[0] = dbStringToLevel("-6");
    aAud[itemOf(j1_)].fRelLevel = 25.0f;
    ASSERT_NO_FATAL_FAILURE(startListChange(sLevel, 1000, bRelative));
    ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  }
  // Q1 plays a playlist of a steady tone in two files, half a second and
  // eight seconds long; Q2 changes it to sLevel over nTime ms, linearly.
  // addBetween adds cues between the two. The editor shows Q2, its Play has
  // started the list (sTyped, when given, typed into the first row's level
  // while the first file plays), and the list's second file (k2_; the first
  // is k1_) now plays.
  void playIntoSecondFile(const std::string& sLevel, int nTime, bool bRelative = false,
                          const std::string& sTyped = "", const std::function<void()>& addBetween = {}) {
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "List";
    const auto tone = [](int64_t, int) { return kTone; };
    j1_ = addPlaylist(q1_,
                      {pcmWav("short.wav", 48000, 16, 48000 / 2, tone), pcmWav("long.wav", 48000, 16, 48000 * 8, tone)});
    if (addBetween) addBetween();
    ASSERT_NO_FATAL_FAILURE(startListChange(sLevel, nTime, bRelative));
    if (!sTyped.empty()) {
      typeInto(gWQL.txtLCDBLevel[0], sTyped);
      ASSERT_EQ(dbTextValue(change().sLCReqdDBLevel[0]), std::stod(sTyped));
      ASSERT_TRUE(isActiveState(aAud[k1_].nAudState)) << "typed while the first file plays";
    }
    k2_ = aAud[k1_].nNextPlayIndex;
    ASSERT_GT(k2_, 0);
    ASSERT_TRUE(runUntil([&] { return aAud[k2_].nAudState == JIX_CUE_STATE_PLAYING; }, 2000)) << aAud[k2_].nAudState;
  }
  // Q1 shows a two-second clip whose sound is a steady 440 Hz tone of RMS
  // kClipRms on both channels, its sub-cue set up by setVideo before its
  // item is added; Q2 is a level change without a target, shown.
  void openOnClipAndChange(const std::function<void(tySub&)>& setVideo) {
    const std::string sClip = home_.path() + "/clip.mp4";
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                                      "aevalsrc=0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t):s=48000", "-t", "2",
                                      "-pix_fmt", "yuv420p", sClip}));
    q1_ = addCue("Q1");
    j1_ = addSub(q1_, "A");
    aSub[j1_].nOutputScreen = 2;
    aSub[j1_].sSubDescr = aCue[q1_].sDescr = "Clip";
    setVideo(aSub[j1_]);
    showtest::tyItemSpec it;
    it.sFile = sClip;
    addItem(j1_, it);
    q2_ = addCue("Q2");
    j2_ = addSub(q2_, "L");
    aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Fade the clip";
    openEditorOnCue(q2_);
    ASSERT_EQ(gsEditorSubType, "L");
  }
  // Q1 shows a still (kStill) for half a second, then the clip, at the
  // video's own level sVideoDB (the fixture's when empty); Q2 targets it
  // and is shown.
  void openOnStillThenClip(int& kStill, const std::string& sVideoDB = "") {
    const std::string sStill = home_.path() + "/still.png";
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90", "-frames:v", "1", sStill}));
    ASSERT_NO_FATAL_FAILURE(openOnClipAndChange([&](tySub& v) {
      ASSERT_EQ(&v, &aSub[j1_]);
      if (!sVideoDB.empty()) {
        v.sPLMastDBLevel[0] = sVideoDB;
        v.fPLMastBVLevel[0] = dbStringToLevel(sVideoDB);
      }
      showtest::tyItemSpec it;
      it.sFile = sStill;
      kStill = addItem(j1_, it);
    }));
    aAud[kStill].bContinuous = false;
    aAud[kStill].nEndAt = 500;
    setDerivedAudFields(kStill);
    choose(gWQL.cboLCCue, 1);
    ASSERT_TRUE(change().bLCTargetIsA);
  }
  static constexpr double kClipRms = 0.17677669529663687;  // 0.25 / sqrt(2)
  // The clip's level in dB on channel ch of the rendered sound over frames
  // from..to-1, against the tone as made.
  static double clipDB(const audiotest::tyWav& w, int ch, int64_t from, int64_t to) {
    const double f = showtest::rms(w, ch, from, to);
    return f > 0 ? dB(f / kClipRms) : -200.0;
  }
  // One step of the show, rendered once the target's playing clip has
  // decoded its sound for it (the decoder keeps real time while the
  // virtual clock runs far faster), with the event loop turning.
  void stepWithClipSound() {
    for (int k = aSub[j1_].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
      if (aAud[k].nAudState == JIX_CUE_STATE_PLAYING)
        showtest::awaitVideoSound(static_cast<uint32_t>(aAud[k].nPlayingVideoId));
    step();
    settle();
  }
  bool playUntil(const std::function<bool()>& pred, int nLimitMs) {
    for (int t = 0; t < nLimitMs && !pred(); t += showtest::kStepMs) stepWithClipSound();
    return pred();
  }
  void playFor(int nMs) {
    for (int t = 0; t < nMs; t += showtest::kStepMs) stepWithClipSound();
  }
  // Plays the test of Q2 three times (Play, 600 ms of the clip, Stop) and
  // expects the clip, which follows the still, at fVideoDB (the video's
  // level, before its item's share) on each: its level set so, the still
  // silent, the clip heard from the frame at which it plays, at that level
  // on both channels.
  void expectTheClipOnEachPlayAt(double fVideoDB) {
    std::vector<int64_t> aClipFrom;
    double fWantDB = 0;
    for (int nPlay = 1; nPlay <= 3; nPlay++) {
      SCOPED_TRACE(nPlay);
      click(gWQL.btnLCPlay);
      const int kClip = aAud[aSub[j1_].nFirstPlayIndex].nNextPlayIndex;
      ASSERT_GT(kClip, 0);
      ASSERT_TRUE(playUntil([&] { return aAud[kClip].nAudState == JIX_CUE_STATE_PLAYING; }, 3000))
          << aAud[kClip].nAudState;
      aClipFrom.push_back(frame());
      playFor(600);
      fWantDB = fVideoDB + dB(aAud[kClip].fRelLevel / 100.0);
      EXPECT_NEAR(dB(aAud[kClip].fCurrLevel[0]), fWantDB, 0.01)
          << levelToDBString(aAud[kClip].fCurrLevel[0]) << " (the video's own level: "
          << levelToDBString(aSub[j1_].fPLMastBVLevel[0]) << ")";
      click(gWQL.btnLCStop);
      run(200);
    }
    settle();
    const audiotest::tyWav w = heard();
    for (size_t n = 0; n < aClipFrom.size(); n++)
      for (int ch = 0; ch < 2; ch++) {
        SCOPED_TRACE("play " + std::to_string(n + 1) + ", channel " + std::to_string(ch));
        const int64_t f = aClipFrom[n];
        EXPECT_EQ(showtest::rms(w, ch, f - devFrames(100), f), 0.0) << "the still is silent";
        EXPECT_GT(clipDB(w, ch, f, f + devFrames(20)), fWantDB - 20.0) << "the clip is heard from the frame it plays at";
        EXPECT_NEAR(clipDB(w, ch, f + devFrames(100), f + devFrames(500)), fWantDB, 0.1);
      }
  }
  // A change tested at frame fTest over nTime ms, its target held by Pause
  // and resumed at frame fResume: the target plays on to a second past the
  // later of the two and is stopped; it was heard at fBeforeDB before the
  // Test, moves on after a resume within the change, and is heard at
  // fAfterDB from the change's end or the resume on.
  void expectResumedOnToTheChangesLevel(int64_t fTest, int64_t fResume, int nTime, double fBeforeDB, double fAfterDB) {
    const int64_t fChangeEnd = fTest + devFrames(nTime);
    run(std::max(0, static_cast<int>((fChangeEnd - fResume) * 1000 / deviceRate())) + 1000);
    click(gWQL.btnLCStop);
    run(100);
    settle();
    const audiotest::tyWav w = heard();
    const auto heardDB = [&](int64_t f) { return dB(std::fabs(w.at(f, 0)) / kTone); };
    EXPECT_NEAR(heardDB(fTest - devFrames(100)), fBeforeDB, 0.1) << "before the Test";
    if (fResume + devFrames(100) < fChangeEnd) {
      // Resumed within the change: it moves on from the resume to its end.
      EXPECT_LT(heardDB(fChangeEnd - devFrames(100)), heardDB(fResume + devFrames(20)) - 1.0)
          << "it moves on after the resume";
    }
    const int64_t fFrom = std::max(fResume, fChangeEnd) + devFrames(60);
    for (int ms : {0, 300, 800})
      EXPECT_NEAR(heardDB(fFrom + devFrames(ms)), fAfterDB, 0.1) << ms << " ms after the change's end or the resume";
    EXPECT_EQ(takeBoxes(), "");
  }
  const tySub& change() const { return aSub[j2_]; }
  void choose(int nCombo, int nItem) { chooseItem(nCombo, nItem); }
  void click(int nGadget) { clickAndSettle(nGadget, 40); }
  int q1_ = 0, q2_ = 0, j1_ = 0, j2_ = 0, k1_ = 0, k2_ = 0;
};

TEST_F(EditorLevelChange, ShowsItsTargetAndTheTargetsDeviceRow) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 2000, JIX_FADE_STD));
  EXPECT_EQ(guiGetGadgetText(gWQL.lblSubCueType), " Sub-Cue Q2 <1> : Level Change");
  EXPECT_EQ(guiGetGadgetText(gWQL.cboLCCue), "Q1  Tone");
  EXPECT_EQ(guiCountGadgetItems(gWQL.cboLCCue), 2) << "the empty choice and Q1";
  EXPECT_EQ(guiGetGadgetText(gWQL.cboAbsRel), "Absolute");
  EXPECT_EQ(guiGetGadgetText(gWQL.cboLCType), "Standard (recommended)");
  EXPECT_EQ(guiGetGadgetText(gWQL.lblDevice[0]), "Front");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCTrim[0]), "0dB");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-12.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCPan[0]), "500");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCTime[0]), "2.000");
  EXPECT_EQ(getOwnState(gWQL.chkLCInclude[0]), 1);
  EXPECT_TRUE(getVisible(gWQL.lblDevNo[0]));
  EXPECT_FALSE(getVisible(gWQL.lblDevNo[1])) << "the target has one device";
  // The level's pointer at -12 dB, its before-change marker at the item's -6 dB.
  EXPECT_EQ(Sld_GetValue(gWQL.sldLCLevel[0]), levelToSliderValue(dbStringToLevel("-12"), 1.0f));
  EXPECT_EQ(Sld_GetBaseVal(gWQL.sldLCLevel[0]), levelToSliderValue(aAud[k1_].fBVLevel[0], 1.0f));
  EXPECT_TRUE(getEnabled(gWQL.btnLCPlay));
  EXPECT_FALSE(getEnabled(gWQL.cmdTestLevelChange)) << "nothing plays yet";
  EXPECT_TRUE(getEnabled(gWQL.cmdLCReset)) << "the level differs from the one before the change";
  EXPECT_EQ(takeBoxes(), "");
  picture("level-change-panel.png");
}

// An item target's devices in slots 1, 2 and 6 give rows 1, 2 and 6 alone,
// the area as high as six rows; pan is offered only on a two-channel device,
// and a row left out shows the target's pan before the change, greyed.
TEST_F(EditorLevelChange, AnItemTargetShowsARowPerSlotItUsesAndPanOnlyOnStereo) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 2000, JIX_FADE_STD, 6000, false, [this] {
    addOutput("Rear", "3-4");
    addOutput("Mono", "5");
    const int k = itemOf(j1_);
    for (const auto& [n, sDev, fPan] : {std::tuple{1, "Mono", 0.0f}, std::tuple{5, "Rear", 0.5f}}) {
      aAud[k].sLogicalDev[n] = sDev;
      aAud[k].sDBLevel[n] = "-10";
      aAud[k].fBVLevel[n] = aAud[k].fSavedBVLevel[n] = dbStringToLevel("-10");
      aAud[k].fPan[n] = aAud[k].fSavedPan[n] = fPan;
    }
    aSub[j2_].bLCInclude[1] = true;
    aSub[j2_].sLCReqdDBLevel[1] = "-15";
    aSub[j2_].nLCTime[1] = 1000;
  }));
  EXPECT_EQ(guiGetGadgetAttribute(gWQL.scaLCDevs, GUI_ATTR_INNER_HEIGHT),
            static_cast<int>(std::nearbyint(6 * 22 * _ScaleDPI_Y_)));
  struct tyRow {
    int n;
    const char* sDevice;  // "" for a row not shown
    bool bPanOn;
    const char* sPan;
  };
  const tyRow aRow[] = {{0, "Front", true, "500"}, {1, "Mono", false, "500"}, {2, "", false, ""},
                        {3, "", false, ""},        {4, "", false, ""},          {5, "Rear", false, "750"}};
  for (const tyRow& r : aRow) {
    SCOPED_TRACE(r.n + 1);
    const bool bShown = *r.sDevice != 0;
    EXPECT_EQ(getVisible(gWQL.lblDevNo[r.n]) != 0, bShown);
    EXPECT_EQ(guiGetGadgetText(gWQL.lblDevice[r.n]), r.sDevice);
    EXPECT_EQ(Sld_GetEnabled(gWQL.sldLCPan[r.n]) != 0, r.bPanOn);
    EXPECT_EQ(getEnabled(gWQL.txtLCPan[r.n]) != 0, r.bPanOn);
    if (bShown) {
      EXPECT_EQ(guiGetGadgetText(gWQL.txtLCPan[r.n]), r.sPan);
    }
  }
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[5]), "-10.0") << "left out: the level before the change";
  EXPECT_FALSE(Sld_GetEnabled(gWQL.sldLCLevel[5]));
  EXPECT_EQ(Sld_GetValue(gWQL.sldLCLevel[5]), Sld_GetBaseVal(gWQL.sldLCLevel[5]));
  EXPECT_TRUE(Sld_GetEnabled(gWQL.sldLCLevel[1])) << "a mono device's level still changes";
  EXPECT_EQ(aSub[j2_].nLCLastDevNo[0], 5);
}

// A level change the editor never showed still names its target's devices
// and trims once the production is loaded: the production editor's level
// lists and the maximum level read them from it.
TEST_F(EditorLevelChange, ALoadedChangeNeverShownNamesItsTargetsDevicesAndTrims) {
  q1_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("tone.wav", 48000, 16, 4800, [](int64_t, int) { return kTone; });
  j1_ = addAudioSub(q1_, it);
  aAud[itemOf(j1_)].sDBTrim[0] = "-6";
  aAud[itemOf(j1_)].fTrimFactor[0] = dbTrimStringToFactor("-6");
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-12", 1000, JIX_FADE_STD);
  ASSERT_NO_FATAL_FAILURE(openShow());
  int j = -1;
  for (int n = 1; n <= gnLastSub; n++)
    if (aSub[n].bSubTypeL) j = n;
  ASSERT_GT(j, 0);
  populateLCAudioDevs(j);
  EXPECT_EQ(aSub[j].sLCLogicalDev[0], "Front");
  EXPECT_EQ(aSub[j].sLCDBTrim[0], "-6");
  EXPECT_FLOAT_EQ(aSub[j].fLCTrimFactor[0], dbTrimStringToFactor("-6"));
  EXPECT_EQ(aSub[j].sLCLogicalDev[1], "");
  EXPECT_FLOAT_EQ(aSub[j].fLCTrimFactor[1], 1.0f);
  EXPECT_EQ(aSub[j].nLCLastDevNo[0], 0);
}

// A level change aimed at a place holder (an audio item without its file
// yet) shows the place holder's device row, as for a file: after the editor
// has shown the place holder, and while nothing has opened it yet (it lies
// beyond the files opened ahead).
struct tyPlaceHolderCase {
  const char* sName;
  bool bOpenedAhead;  // the place holder is the first cue, which the editor shows first
};
void PrintTo(const tyPlaceHolderCase& c, std::ostream* os) { *os << c.sName; }

class EditorLevelChangeOnAPlaceHolder : public EditorLevelChange,
                                        public ::testing::WithParamInterface<tyPlaceHolderCase> {
 protected:
  void TearDown() override {
    grGeneralOptions.nMaxPreOpenFiles = nMaxPreOpen_;
    EditorLevelChange::TearDown();
  }
  int nMaxPreOpen_ = grGeneralOptions.nMaxPreOpenFiles;
};

TEST_P(EditorLevelChangeOnAPlaceHolder, ShowsItsDeviceRow) {
  const tyPlaceHolderCase& c = GetParam();
  if (!c.bOpenedAhead) {
    const int q = addCue("Q0");
    aCue[q].sDescr = "First";
    addAudioSub(q, {indexTone("first.wav", showtest::framesOf(500))});
    grGeneralOptions.nMaxPreOpenFiles = 1;
  }
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "To come";
  j1_ = addAudioSub(q1_, {indexTone("later.wav", showtest::framesOf(500))});
  {
    tyAud& a = aAud[itemOf(j1_)];
    a.bAudPlaceHolder = true;
    a.sFileName = a.sStoredFileName = Lang("Common", "PlaceHolder");
  }
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-12", 1000, JIX_FADE_STD);
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  const tyAud& a = aAud[change().nLCAudPtr];
  ASSERT_TRUE(a.bAudPlaceHolder);
  ASSERT_EQ(a.nFileState, c.bOpenedAhead ? 1 : 0) << "the case as meant";
  EXPECT_EQ(guiGetGadgetText(gWQL.lblDevice[0]), "Front");
  EXPECT_TRUE(getVisible(gWQL.lblDevNo[0]));
  EXPECT_TRUE(getVisible(gWQL.txtLCDBLevel[0]));
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-12.0");
}

INSTANTIATE_TEST_SUITE_P(PlaceHolders, EditorLevelChangeOnAPlaceHolder,
                         ::testing::Values(tyPlaceHolderCase{"ShownInTheEditor", true},
                                           tyPlaceHolderCase{"NotOpenedYet", false}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A pan typed in any accepted form reads back as the position it stored.
TEST_F(EditorLevelChange, ATypedPanIsShownAsThePositionItStored) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 2000, JIX_FADE_STD));
  expectTypedPansReadBack(gWQL.txtLCPan[0], gWQL.sldLCPan[0], [this] { return change().fLCReqdPan[0]; });
  EXPECT_EQ(takeBoxes(), "");
}

// The note over the device rows says what the starting point is based on:
// it stands there only when there is something to say, here an earlier
// level change of the same target; without one no empty band is shown.
TEST_F(EditorLevelChange, TheNoteShowsOnlyWhenThereIsOne) {
  // Q3 changes Q1's level again, after Q2.
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "Tone";
  j1_ = addAudioSub(q1_, {indexTone("tone.wav", showtest::framesOf(2000))});
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-12", 2000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  const int q3 = addCue("Q3");
  const int j3 = addLevelChange(q3, "Q1", "-20", 1000, JIX_FADE_STD);
  aSub[j3].sSubDescr = aCue[q3].sDescr = "Down again";
  openEditorOnCue(q3);
  ASSERT_EQ(nEditSubPtr, j3);
  EXPECT_TRUE(getVisible(gWQL.lblLCComment)) << "after Q2's change of Q1";
  EXPECT_NE(guiGetGadgetText(gWQL.lblLCComment).find("Q2"), std::string::npos) << guiGetGadgetText(gWQL.lblLCComment);
  picture("level-change-note.png");
  select("Q2");
  ASSERT_EQ(nEditSubPtr, j2_);
  EXPECT_EQ(trimBlanks(guiGetGadgetText(gWQL.lblLCComment)), "") << "no earlier change of Q1";
  EXPECT_FALSE(getVisible(gWQL.lblLCComment)) << "no empty band";
  EXPECT_EQ(takeBoxes(), "");
}

// A playlist's change is of the whole list's level, which the note says;
// after an earlier change of the same list both notes show, on two lines.
class EditorLevelChangeListNote : public EditorLevelChange, public ::testing::WithParamInterface<bool> {};

TEST_P(EditorLevelChangeListNote, FollowsTheEarlierChangesNote) {
  const bool bEarlier = GetParam();
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "List";
  j1_ = addPlaylist(q1_, {pcmWav("tone.wav", 48000, 16, 48000, [](int64_t, int) { return kTone; })});
  aSub[j1_].sPLMastDBLevel[0] = "-6";
  aSub[j1_].fPLMastBVLevel[0] = dbStringToLevel("-6");
  if (bEarlier) {
    const int q = addCue("Q1A");
    aSub[addLevelChange(q, "Q1", "-12", 500, JIX_FADE_STD)].sSubDescr = aCue[q].sDescr = "Lower Q1";
  }
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-20", 1000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  const std::string sList = " " + Lang("WQL", "CommentP") + " ";
  const std::string sWant =
      bEarlier ? " " + LangWithParams("WQL", "CommentL", "Q1A") + " \r\n" + sList : sList;
  EXPECT_EQ(guiGetGadgetText(gWQL.lblLCComment), sWant);
  EXPECT_TRUE(getVisible(gWQL.lblLCComment));
  EXPECT_FLOAT_EQ(change().fLCInitBVLevel[0], dbStringToLevel(bEarlier ? "-12" : "-6"));
  EXPECT_EQ(sLCTargetType, bEarlier ? "L" : "P");
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(Notes, EditorLevelChangeListNote, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "afterAnEarlierChange" : "alone");
                         });

// The level a change starts from is its target's own with every earlier
// change of the same target applied in list order: an absolute one replaces
// what came before, a relative one adds its dB, held to the production's
// top level; the note names the last earlier change, by its cue's label
// alone when it is that cue's only sub-cue.
struct tyEarlier {
  const char* sWhat;
  std::vector<std::tuple<std::string, bool>> aChanges;  // level, relative
  std::string sStartDB;                                 // "" for the top level
  const char* sNamed;
};
class EditorLevelChangeEarlier : public EditorLevelChange, public ::testing::WithParamInterface<tyEarlier> {};

TEST_P(EditorLevelChangeEarlier, StartsFromTheTargetWithEachEarlierChangeApplied) {
  const tyEarlier& c = GetParam();
  addToneQ1(44100, 16, 44100);
  for (size_t n = 0; n < c.aChanges.size(); n++) {
    const int q = addCue("Q1" + std::string(1, static_cast<char>('A' + n)));
    const auto& [sLevel, bRelative] = c.aChanges[n];
    aSub[addLevelChange(q, "Q1", sLevel, 500, JIX_FADE_STD, bRelative)].sSubDescr = aCue[q].sDescr = "Earlier";
    // The second shares its cue with a memo: it is named with its number.
    if (n == 1) aSub[addSub(q, "E")].sSubDescr = "Memo";
  }
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-30", 1000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  const float fWant = c.sStartDB.empty() ? gfMaxLevel : dbStringToLevel(c.sStartDB);
  EXPECT_NEAR(change().fLCInitBVLevel[0], fWant, 1e-5f) << levelToDBString(change().fLCInitBVLevel[0]);
  EXPECT_EQ(sLCTargetType, "L");
  const std::string sNote = guiGetGadgetText(gWQL.lblLCComment);
  EXPECT_NE(sNote.find(std::string("of ") + c.sNamed + " "), std::string::npos) << sNote;
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(
    Changes, EditorLevelChangeEarlier,
    ::testing::Values(tyEarlier{"oneAbsolute", {{"-12", false}}, "-12", "Q1A"},
                      tyEarlier{"twoAbsolute", {{"-12", false}, {"-20", false}}, "-20", "Q1B <1>"},
                      tyEarlier{"absoluteThenRelative", {{"-12", false}, {"+4", true}}, "-8", "Q1B <1>"},
                      tyEarlier{"relativeThenAbsolute", {{"+4", true}, {"-20", false}}, "-20", "Q1B <1>"},
                      tyEarlier{"relativeHeldAtTheTop", {{"+20", true}}, "", "Q1A"}),
    [](const ::testing::TestParamInfo<tyEarlier>& i) { return std::string(i.param.sWhat); });

// A relative change stored finer than a tenth of a dB plays its whole
// fraction: the change after it starts from the level then heard, not from
// the change rounded to a tenth, down or up.
class EditorLevelChangeAfterAFineChange : public EditorLevelChange,
                                          public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorLevelChangeAfterAFineChange, StartsFromTheLevelTheEarlierChangePlays) {
  addToneQ1(48000, 16, 48000 * 4);
  const int qEarlier = addCue("Q1A");
  aSub[addLevelChange(qEarlier, "Q1", GetParam(), 100, JIX_FADE_LIN, true)].sSubDescr = aCue[qEarlier].sDescr =
      "Raise";
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-30", 1000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  ASSERT_EQ(sLCTargetType, "L");
  const double fShownDB = dB(change().fLCInitBVLevel[0]);
  ASSERT_NO_FATAL_FAILURE(closeEditorAndGoBoth());
  ASSERT_TRUE(reaches(qEarlier, JIX_CUE_STATE_COMPLETED, 1000)) << aCue[qEarlier].nCueState;
  run(300);
  const audiotest::tyWav w = heard();
  const double fHeardDB = dB(showtest::rms(w, 0, frame() - devFrames(200), frame() - devFrames(20)) / kTone);
  EXPECT_NEAR(fHeardDB, -6.0 + dbTextValue(GetParam()), 0.005) << "the earlier change as it plays";
  EXPECT_NEAR(fShownDB, fHeardDB, 0.005) << "the start shown for the change after it";
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(Texts, EditorLevelChangeAfterAFineChange, ::testing::Values("+3.04", "+3.06"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return i.index == 0 ? std::string("roundedDown") : std::string("roundedUp");
                         });

// Two level changes that have no target yet do not change the same thing:
// the later one shows no note naming the earlier, and its levels before the
// change are not said to come from it.
TEST_F(EditorLevelChange, NoNoteBetweenChangesWithoutATarget) {
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "Tone";
  j1_ = addAudioSub(q1_, {indexTone("tone.wav", showtest::framesOf(2000))});
  q2_ = addCue("Q2");
  j2_ = addSub(q2_, "L");
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "First, no target";
  const int q3 = addCue("Q3");
  const int j3 = addSub(q3, "L");
  aSub[j3].sSubDescr = aCue[q3].sDescr = "Second, no target";
  openEditorOnCue(q3);
  ASSERT_EQ(nEditSubPtr, j3);
  ASSERT_LT(aSub[j2_].nLCSubPtr, 0);
  ASSERT_LT(aSub[j3].nLCSubPtr, 0);
  EXPECT_EQ(trimBlanks(guiGetGadgetText(gWQL.lblLCComment)), "");
  EXPECT_FALSE(getVisible(gWQL.lblLCComment));
  EXPECT_NE(sLCTargetType, "L");
  EXPECT_EQ(takeBoxes(), "");
}

// A change of Q1 moved above Q1 runs before its target plays: the change
// after Q1 starts from Q1's own level, and its note names no change as the
// level it starts from; an earlier change after the target still counts.
class EditorLevelChangeBeforeItsTarget : public EditorLevelChange, public ::testing::WithParamInterface<bool> {};

TEST_P(EditorLevelChangeBeforeItsTarget, IsNotTheStartingPoint) {
  const bool bAlsoAfter = GetParam();
  const int qBefore = addCue("Q0");
  aSub[addLevelChange(qBefore, "Q1", "-20", 1000, JIX_FADE_STD)].sSubDescr = aCue[qBefore].sDescr = "Before";
  addToneQ1(44100, 16, 44100);
  if (bAlsoAfter) {
    const int q = addCue("Q1A");
    aSub[addLevelChange(q, "Q1", "-12", 1000, JIX_FADE_STD)].sSubDescr = aCue[q].sDescr = "After";
  }
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-30", 1000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  ASSERT_EQ(aSub[aCue[qBefore].nFirstSubIndex].nLCSubPtr, j1_) << "the change before aims at Q1 too";
  const std::string sNote = guiGetGadgetText(gWQL.lblLCComment);
  if (bAlsoAfter) {
    EXPECT_NEAR(change().fLCInitBVLevel[0], dbStringToLevel("-12"), 1e-5f);
    EXPECT_EQ(sLCTargetType, "L");
    EXPECT_NE(sNote.find("of Q1A "), std::string::npos) << sNote;
  } else {
    EXPECT_NEAR(change().fLCInitBVLevel[0], dbStringToLevel("-6"), 1e-5f);
    EXPECT_EQ(sLCTargetType, "F");
    EXPECT_EQ(trimBlanks(sNote), "") << "no change before the target is named";
    EXPECT_FALSE(getVisible(gWQL.lblLCComment));
  }
  EXPECT_EQ(sNote.find("Q0"), std::string::npos) << sNote;
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(Earlier, EditorLevelChangeBeforeItsTarget, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "andAnotherAfterTheTarget" : "alone");
                         });

TEST_F(EditorLevelChange, ANewTargetStartsAsNoChangeAndIsUndone) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 2000, JIX_FADE_STD));
  EXPECT_EQ(guiGetGadgetText(gWQL.cboLCCue), "Q1  Tone");
  choose(gWQL.cboLCCue, 0);
  EXPECT_EQ(change().sLCCue, "");
  EXPECT_EQ(change().nLCSubPtr, -1);
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_NOT_LOADED);
  EXPECT_FALSE(getVisible(gWQL.lblDevNo[0])) << "no target, no rows";
  EXPECT_FALSE(getEnabled(gWQL.btnLCPlay));
  undo();
  EXPECT_EQ(change().sLCCue, "Q1") << "the choice is undone";
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-12.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.cboLCCue), "Q1  Tone");
  EXPECT_TRUE(getVisible(gWQL.lblDevNo[0]));
  // Chosen again it starts as no change: the level and pan it has before it.
  choose(gWQL.cboLCCue, 0);
  choose(gWQL.cboLCCue, 1);
  EXPECT_EQ(change().sLCCue, "Q1");
  EXPECT_EQ(change().nLCSubPtr, j1_);
  EXPECT_EQ(change().nLCAudPtr, k1_);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-6.0");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[0], aAud[k1_].fBVLevel[0]);
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_READY);
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "nothing differs from before the change";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorLevelChange, AbsoluteAndRelativeLevelsTurnIntoEachOther) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD));
  // The before-change level is the item's own -6 dB.
  typeInto(gWQL.txtLCDBLevel[0], "-8");
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-8.0");
  choose(gWQL.cboAbsRel, 1);
  EXPECT_EQ(change().nLCAbsRel, 1);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-2.0") << "-8 dB absolute from -6 dB is a change of -2";
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-2.0");
  EXPECT_TRUE(getVisible(gWQL.lblReqdDBChange));
  EXPECT_FALSE(getVisible(gWQL.lblReqdNewLevel));
  EXPECT_EQ(gnNewLCAbsRel, 1) << "new level changes take the last choice";
  picture("level-change-relative.png");
  undo();
  EXPECT_EQ(change().nLCAbsRel, 0) << "the change of kind is undone";
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-8.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.cboAbsRel), "Absolute");
  redo();
  EXPECT_EQ(change().nLCAbsRel, 1);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-2.0");
  choose(gWQL.cboAbsRel, 0);
  EXPECT_EQ(change().nLCAbsRel, 0);
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), -8.0f, 0.05f) << "back on the slider's nearest position";
  EXPECT_EQ(Sld_GetValue(gWQL.sldLCLevel[0]), levelToSliderValue(change().fLCReqdLevel[0], 1.0f));
  EXPECT_TRUE(getVisible(gWQL.lblReqdNewLevel));
  gnNewLCAbsRel = 0;
}

// An emptied relative change is no change: turned absolute it is the level
// before the change, not silence.
TEST_F(EditorLevelChange, AnEmptiedRelativeChangeTurnsIntoTheLevelBeforeTheChange) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-3", 1000, JIX_FADE_STD, 6000, true));
  clearField(gWQL.txtLCDBLevel[0]);
  ASSERT_EQ(change().sLCReqdDBLevel[0], "");
  choose(gWQL.cboAbsRel, 0);
  EXPECT_EQ(change().nLCAbsRel, 0);
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), -6.0f, 0.05f) << "the item's own -6 dB";
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), change().sLCReqdDBLevel[0]);
  EXPECT_EQ(takeBoxes(), "");
  gnNewLCAbsRel = 0;
}

// Silence turned into a change from a target at full level is a change the
// show plays as silence, and the row shows the change it holds.
TEST_F(EditorLevelChange, SilenceFromAFullLevelTurnsIntoAChangeThatSilences) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-INF", 1000, JIX_FADE_STD, 6000, false, [this] {
    const int k = itemOf(j1_);
    aAud[k].sDBLevel[0] = "0";
    aAud[k].fBVLevel[0] = aAud[k].fSavedBVLevel[0] = 1.0f;
  }));
  ASSERT_EQ(change().fLCInitBVLevel[0], 1.0f);
  choose(gWQL.cboAbsRel, 1);
  EXPECT_EQ(change().nLCAbsRel, 1);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-75.0");
  EXPECT_EQ(dbSingleToLevel(levelToDBSingle(change().fLCInitBVLevel[0]) +
                            static_cast<float>(dbTextValue(change().sLCReqdDBLevel[0]))),
            0.0f)
      << "the change as the show reads it silences the target";
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), change().sLCReqdDBLevel[0]);
  choose(gWQL.cboAbsRel, 0);
  EXPECT_EQ(change().fLCReqdLevel[0], 0.0f);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-INF");
  EXPECT_EQ(takeBoxes(), "");
  gnNewLCAbsRel = 0;
}

// With one level for all, the last row taken out and put back in again goes
// back to no change, the level before the change, in either mode, not to the
// full level of an empty level text.
TEST_F(EditorLevelChange, TheLastRowPutBackWithOneLevelForAllIsAtTheLevelBeforeTheChange) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD));
  click(gWQL.chkLCSameLevel);
  ASSERT_TRUE(change().bLCSameLevel);
  for (const bool bRelative : {false, true}) {
    SCOPED_TRACE(bRelative ? "relative" : "absolute");
    if (bRelative) {
      choose(gWQL.cboAbsRel, 1);
      typeInto(gWQL.txtLCDBLevel[0], "-3");
      ASSERT_EQ(change().sLCReqdDBLevel[0], "-3");
    }
    click(gWQL.chkLCInclude[0]);
    ASSERT_FALSE(change().bLCInclude[0]);
    click(gWQL.chkLCInclude[0]);
    ASSERT_TRUE(change().bLCInclude[0]);
    EXPECT_EQ(change().sLCReqdDBLevel[0], bRelative ? "+0.0" : "-6.0");
    EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), bRelative ? 0.0f : -6.0f, 0.05f);
    EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), bRelative ? "+0.0" : "-6.0");
  }
  EXPECT_EQ(takeBoxes(), "");
  gnNewLCAbsRel = 0;
}

// A row taken out and put straight back in has gone back to no change (its
// level before the change): a step of its own, which Undo takes back, the
// level typed with it, not the edit before it.
TEST_F(EditorLevelChange, ARowTakenOutAndPutBackIsAStepUndoTakesBack) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD));
  typeInto(gWQL.txtLCPan[0], "700");
  ASSERT_NEAR(change().fLCReqdPan[0], 0.4f, 0.001f);
  const std::string sLevel = change().sLCReqdDBLevel[0];
  click(gWQL.chkLCInclude[0]);
  click(gWQL.chkLCInclude[0]);
  ASSERT_TRUE(change().bLCInclude[0]);
  ASSERT_EQ(change().sLCReqdDBLevel[0], "-6.0") << "back to no change";
  undo();
  EXPECT_TRUE(change().bLCInclude[0]);
  EXPECT_EQ(change().sLCReqdDBLevel[0], sLevel);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), sLevel);
  EXPECT_NEAR(change().fLCReqdPan[0], 0.4f, 0.001f) << "the edit before stays";
  redo();
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-6.0");
  EXPECT_EQ(takeBoxes(), "");
}

// "Same level" ticked gives every row the first row's level; unticked again
// the rows keep it: a step of its own, which Undo takes back, each row's own
// level with it, not the edit before it.
TEST_F(EditorLevelChange, SameLevelTickedAndUntickedIsAStepUndoTakesBack) {
  addTwoDeviceChange();
  aSub[j2_].bLCInclude[1] = true;
  aSub[j2_].sLCReqdDBLevel[1] = "-30";
  aSub[j2_].fLCReqdLevel[1] = dbStringToLevel("-30");
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  typeInto(gWQL.txtLCTime[0], "2");
  ASSERT_EQ(change().nLCTime[0], 2000);
  const std::string sRear = change().sLCReqdDBLevel[1];
  ASSERT_NE(sRear, change().sLCReqdDBLevel[0]);
  click(gWQL.chkLCSameLevel);
  click(gWQL.chkLCSameLevel);
  ASSERT_FALSE(change().bLCSameLevel);
  ASSERT_EQ(change().sLCReqdDBLevel[1], change().sLCReqdDBLevel[0]) << "Rear took Front's level";
  undo();
  EXPECT_EQ(change().sLCReqdDBLevel[1], sRear);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), sRear);
  EXPECT_EQ(change().nLCTime[0], 2000) << "the edit before stays";
  redo();
  EXPECT_EQ(change().sLCReqdDBLevel[1], change().sLCReqdDBLevel[0]);
  EXPECT_EQ(takeBoxes(), "");
}

// A relative change that an absolute level cannot hold (+12 dB on a file at
// -6 dB) comes back smaller from absolute and back to relative: a step of
// its own, which Undo takes back, not the edit before it.
TEST_F(EditorLevelChange, RelativeToAbsoluteAndBackIsAStepUndoTakesBack) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-3", 1000, JIX_FADE_STD, 6000, true));
  typeInto(gWQL.txtLCDBLevel[0], "+12");
  const std::string sTyped = change().sLCReqdDBLevel[0];
  typeInto(gWQL.txtLCPan[0], "700");
  ASSERT_NEAR(change().fLCReqdPan[0], 0.4f, 0.001f);
  choose(gWQL.cboAbsRel, 0);
  choose(gWQL.cboAbsRel, 1);
  ASSERT_EQ(change().nLCAbsRel, 1);
  ASSERT_NE(change().sLCReqdDBLevel[0], sTyped) << "the absolute level stopped at the top";
  undo();
  EXPECT_EQ(change().sLCReqdDBLevel[0], sTyped);
  EXPECT_NEAR(change().fLCReqdPan[0], 0.4f, 0.001f) << "the edit before stays";
  EXPECT_EQ(takeBoxes(), "");
  gnNewLCAbsRel = 0;
}

// Reset in relative mode puts the typed change and the pan back to no
// change, and Undo brings both back.
TEST_F(EditorLevelChange, ResetOfARelativeChangeIsUndoneWhole) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-3", 1000, JIX_FADE_STD, 6000, true));
  typeInto(gWQL.txtLCDBLevel[0], "-4.5");
  typeInto(gWQL.txtLCPan[0], "700");
  ASSERT_EQ(change().sLCReqdDBLevel[0], "-4.5");
  ASSERT_NEAR(change().fLCReqdPan[0], 0.4f, 0.001f);
  click(gWQL.cmdLCReset);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+0.0");
  EXPECT_EQ(change().fLCReqdLevel[0], 1.0f);
  EXPECT_EQ(change().fLCReqdPan[0], change().fLCInitPan[0]);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "+0.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCPan[0]), panToSliderValueString(change().fLCInitPan[0]));
  undo();
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-4.5");
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), -4.5f, 0.05f);
  EXPECT_NEAR(change().fLCReqdPan[0], 0.4f, 0.001f);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-4.5");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCPan[0]), "700");
  redo();
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+0.0");
  EXPECT_EQ(change().fLCReqdPan[0], change().fLCInitPan[0]);
  EXPECT_EQ(takeBoxes(), "");
  gnNewLCAbsRel = 0;
}

// A decimal comma, as several languages write the fraction, keeps the
// fraction in the level and in the change.
TEST_F(EditorLevelChange, ALevelTypedWithADecimalCommaKeepsItsFraction) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD));
  typeInto(gWQL.txtLCDBLevel[0], "-8,5");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-8.5");
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), -8.5f, 0.05f);
  choose(gWQL.cboAbsRel, 1);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-2.5");
  typeInto(gWQL.txtLCDBLevel[0], "+1,5");
  choose(gWQL.cboAbsRel, 0);
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), -4.5f, 0.05f) << "-6 dB raised by 1.5 dB";
  gnNewLCAbsRel = 0;
}

// A level typed with more places than the field shows is kept as shown,
// the one-decimal level a save writes: it plays the same before the save and
// after the production is opened again.
TEST_F(EditorLevelChange, ALevelTypedFinerThanShownIsKeptAsShown) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD));
  typeInto(gWQL.txtLCDBLevel[0], "-8.04");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-8.0");
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-8.0");
  EXPECT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-8.0"));
  EXPECT_EQ(takeBoxes(), "");
}

// Silence is accepted in any case of "-INF": typed in lower case it is
// stored as silence, which a trim does not refuse, and not as the full level
// that spelling would read as.
TEST_F(EditorLevelChange, SilenceTypedInLowerCaseIsStoredAsSilence) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD));
  for (const char* sTrim : {"0dB", "-10"}) {
    SCOPED_TRACE(std::string("trim ") + sTrim);
    aAud[k1_].sDBTrim[0] = sTrim;
    aSub[j2_].sLCReqdDBLevel[0] = "-12";
    aSub[j2_].fLCReqdLevel[0] = dbStringToLevel("-12");
    displaySub(j2_, 0, 0);
    settle();
    typeInto(gWQL.txtLCDBLevel[0], "-inf");
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(change().sLCReqdDBLevel[0], "-INF");
    EXPECT_EQ(change().fLCReqdLevel[0], 0.0f);
    EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-INF");
    EXPECT_EQ(Sld_GetValue(gWQL.sldLCLevel[0]), 0);
  }
}

// A target on two devices: the same-level rule, the adjust-all shortcuts
// from their kept base (a silent row never moves), a row taken out going back
// to no change, and the reset, each as the record and the rows show it.
TEST_F(EditorLevelChange, RowRulesActOnEveryIncludedDevice) {
  addTwoDeviceChange();
  aSub[j2_].bLCInclude[1] = true;
  aSub[j2_].sLCReqdDBLevel[1] = "-30";
  aSub[j2_].nLCTime[1] = 1000;
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  k1_ = itemOf(j1_);
  EXPECT_EQ(guiGetGadgetText(gWQL.lblDevice[1]), "Rear");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), "-30.0");
  EXPECT_FALSE(getVisible(gWQL.lblDevNo[2]));

  // Same level: the first included row's level for all, only its fields editable.
  click(gWQL.chkLCSameLevel);
  EXPECT_TRUE(change().bLCSameLevel);
  EXPECT_EQ(lastUndoDescr(), "SubCue " + change().sSubLabel +
                                 ": Use the same 'Level' (absolute or relative) and 'Pan' for all devices in this "
                                 "Level Change")
      << "the undo names the option by its caption";
  EXPECT_EQ(change().sLCReqdDBLevel[1], change().sLCReqdDBLevel[0]);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), "-12.0");
  EXPECT_TRUE(getEnabled(gWQL.txtLCDBLevel[0]));
  EXPECT_FALSE(getEnabled(gWQL.txtLCDBLevel[1]));
  EXPECT_FALSE(Sld_GetEnabled(gWQL.sldLCLevel[1]));
  picture("level-change-same-level.png");
  undo();
  EXPECT_FALSE(change().bLCSameLevel);
  EXPECT_EQ(change().sLCReqdDBLevel[1], "-30.0");

  // Three presses of a 1 dB step raise both rows by 3 dB from where they were.
  grGeneralOptions.sDBIncrement = "1.0";
  for (int i = 0; i < 3; i++) chooseMenu(WET, JIX_WETF_IncLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-9.0");
  EXPECT_EQ(change().sLCReqdDBLevel[1], "-27.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), "-27.0");
  // A typed level starts a new base; a silent row is not moved.
  typeInto(gWQL.txtLCDBLevel[0], "-INF");
  chooseMenu(WET, JIX_WETF_IncLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-INF");
  EXPECT_EQ(change().sLCReqdDBLevel[1], "-26.0");
  grGeneralOptions.sDBIncrement = "0.3";

  // A row taken out goes back to the level the target has before the change.
  click(gWQL.chkLCInclude[1]);
  EXPECT_FALSE(change().bLCInclude[1]);
  EXPECT_EQ(change().sLCReqdDBLevel[1], "-20.0");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[1], aAud[k1_].fBVLevel[1]);
  // Reset: every row the target plays on back to its before-change level.
  click(gWQL.cmdLCReset);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-6.0");
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "nothing is left to reset";
  EXPECT_EQ(takeBoxes(), "");
}

// With one time for all devices only the first included row takes a time;
// a row taken out keeps its time field shut, also when it stands above the
// first included row.
TEST_F(EditorLevelChange, WithOneTimeForAllOnlyTheFirstIncludedRowTakesATime) {
  addTwoDeviceChange();
  aSub[j2_].bLCInclude[1] = true;
  aSub[j2_].sLCReqdDBLevel[1] = "-30";
  aSub[j2_].nLCTime[1] = 1000;
  aSub[j2_].bLCSameTime = true;
  aSub[j2_].bLCSameTimeUnset = false;
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  ASSERT_TRUE(change().bLCSameTime);
  EXPECT_TRUE(getEnabled(gWQL.txtLCTime[0])) << "Front, the first included row";
  EXPECT_FALSE(getEnabled(gWQL.txtLCTime[1])) << "Rear follows Front's time";

  click(gWQL.chkLCInclude[0]);
  ASSERT_FALSE(change().bLCInclude[0]);
  ASSERT_TRUE(change().bLCSameTime);
  EXPECT_FALSE(getEnabled(gWQL.txtLCTime[0])) << "Front is left out of the change";
  EXPECT_TRUE(getEnabled(gWQL.txtLCTime[1])) << "Rear is now the first included row";
  EXPECT_EQ(takeBoxes(), "");
}

// Reset also takes a row left out of the change back to its before-change
// level, as its dB text and its gain together: the file keeps no level for
// a row left out, so it comes back silent, and put back in after the reset
// the row must show the level that is saved with it.
TEST_F(EditorLevelChange, ResetTakesARowLeftOutBackAsTextAndGain) {
  addTwoDeviceChange();
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  k1_ = itemOf(j1_);
  ASSERT_FALSE(change().bLCInclude[1]);
  ASSERT_EQ(change().sLCLogicalDev[1], "Rear");
  ASSERT_EQ(change().sLCReqdDBLevel[1], "-INF");
  click(gWQL.cmdLCReset);
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[1], aAud[k1_].fBVLevel[1]);
  EXPECT_EQ(change().sLCReqdDBLevel[1], "-20.0");
  click(gWQL.chkLCInclude[1]);
  ASSERT_TRUE(change().bLCInclude[1]);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), change().sLCReqdDBLevel[1]);
  EXPECT_EQ(takeBoxes(), "");
}

// A row left out is saved without a level of its own. Read back, it shows at
// no change while left out, and put back in it takes that no change, the
// before-change level in absolute mode and +0.0 in relative mode, not the
// silence of a level never stored.
TEST_F(EditorLevelChange, ARowLeftOutAndSavedIsPutBackInAtNoChange) {
  addTwoDeviceChange();
  const int q3 = addCue("Q3");
  const int j3 = addLevelChange(q3, "Q1", "+3.0", 1000, JIX_FADE_STD, true);
  aSub[j3].sSubDescr = aCue[q3].sDescr = "Change level of Q1";
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  k1_ = itemOf(j1_);
  const struct {
    int nCue, nSub;
    std::string sNoChange;
    float fGain;
  } cases[] = {{q2_, j2_, "-20.0", aAud[k1_].fBVLevel[1]}, {q3, j3, "+0.0", 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sNoChange);
    clickNode(aCue[c.nCue].nNodeKey);
    ASSERT_EQ(nEditSubPtr, c.nSub);
    ASSERT_FALSE(aSub[c.nSub].bLCInclude[1]);
    EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), c.sNoChange) << "shown at no change while left out";
    click(gWQL.chkLCInclude[1]);
    ASSERT_TRUE(aSub[c.nSub].bLCInclude[1]);
    EXPECT_EQ(aSub[c.nSub].sLCReqdDBLevel[1], c.sNoChange);
    EXPECT_FLOAT_EQ(aSub[c.nSub].fLCReqdLevel[1], c.fGain);
    EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), c.sNoChange);
    EXPECT_EQ(aSub[c.nSub].sLCReqdDBLevel[0], c.nCue == q3 ? "+3.0" : "-12.0") << "the other row as it was";
  }
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// In a production whose levels reach +12 dB an absolute level above 0 dB
// reads with its plus in its row's box however it got there: shown with
// the change, refreshed by one level for all, raised by the shortcuts or
// moved on its fader.
TEST_F(EditorLevelChange, ALevelAboveNoughtDecibelsKeepsItsPlusInTheRowsBox) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("+3", 1000, JIX_FADE_STD, 6000, false, [] { grProd.nMaxDBLevel = 12; }));
  ASSERT_EQ(gsMaxLevelDB, "+12.0");
  const int g = gWQL.txtLCDBLevel[0];
  EXPECT_EQ(guiGetGadgetText(g), "+3.0") << "as the change is shown";
  click(gWQL.chkLCSameLevel);
  ASSERT_TRUE(change().bLCSameLevel);
  EXPECT_EQ(guiGetGadgetText(g), "+3.0") << "refreshed by one level for all";
  const std::string sIncrement = grGeneralOptions.sDBIncrement;
  grGeneralOptions.sDBIncrement = "1.0";
  chooseMenu(WET, JIX_WETF_IncLevels);
  grGeneralOptions.sDBIncrement = sIncrement;
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), 4.0f, 0.05f);
  EXPECT_EQ(guiGetGadgetText(g), "+4.0") << "raised by the shortcut";
  const int cvs = Sld_GetCanvas(gWQL.sldLCLevel[0]);
  guiSetActiveGadget(cvs);
  settle();
  guiInjectKey(cvs, 0x27, true, 0);
  guiInjectKey(cvs, 0x27, false, 0);
  settleAfter(40);
  const float fDB = levelToDBSingle(change().fLCReqdLevel[0]);
  ASSERT_GT(fDB, 4.05f) << "the fader takes its keys";
  EXPECT_EQ(guiGetGadgetText(g), "+" + fixedText(fDB, 1)) << "moved on its fader";
  EXPECT_EQ(dbStringToLevel(change().sLCReqdDBLevel[0]), change().fLCReqdLevel[0]) << "the text kept plays the level";
  EXPECT_EQ(takeBoxes(), "");
}

// A curve the panel's list does not offer (a production may hold any fade
// curve) is kept by showing the change, and nothing is recorded for it.
TEST_F(EditorLevelChange, ACurveTheListLacksIsKeptWhenShown) {
  // Q3's change, of a curve the list offers, shown in between.
  int q3 = 0;
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_EXP, 6000, false, [&] {
    q3 = addCue("Q3");
    const int j3 = addLevelChange(q3, "Q1", "-6", 1000, JIX_FADE_LIN);
    aSub[j3].sSubDescr = aCue[q3].sDescr = "Change level of Q1";
  }));
  for (int nCue : {q3, q2_}) {
    clickNode(aCue[nCue].nNodeKey);
    settleAfter(40);
  }
  ASSERT_EQ(nEditSubPtr, j2_);
  EXPECT_EQ(change().nLCType, JIX_FADE_EXP);
  EXPECT_EQ(lastUndoDescr(), "") << "nothing to undo";
}

// A relative change stored as "-INF" (a hand-edited file) reads as the no
// change it shows and plays: nothing for Reset to take back.
TEST_F(EditorLevelChange, ARelativeMinusInfReadFromAFileIsNoChange) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-INF", 1000, JIX_FADE_STD, 6000, true));
  ASSERT_EQ(change().nLCAbsRel, 1);
  ASSERT_TRUE(change().bLCInclude[0]);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "+0.0");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[0], 1.0f);
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "nothing differs from before the change";
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// In relative mode the shortcuts move each change as its text and its gain
// factor together: Reset then takes the rows back to no change, and a row
// taken out after them goes back to no change too.
TEST_F(EditorLevelChange, RelativeChangesRaisedByTheShortcutsAreReset) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("+0.0", 1000, JIX_FADE_STD, 6000, true));
  ASSERT_EQ(change().nLCAbsRel, 1);
  const std::string sIncrement = grGeneralOptions.sDBIncrement;
  grGeneralOptions.sDBIncrement = "1.0";
  for (int i = 0; i < 2; i++) chooseMenu(WET, JIX_WETF_IncLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+2.0");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("2")) << "the gain factor with its text";
  EXPECT_TRUE(getEnabled(gWQL.cmdLCReset));
  click(gWQL.cmdLCReset);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+0.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "+0.0");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[0], 1.0f);

  chooseMenu(WET, JIX_WETF_DecLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-1.0");
  click(gWQL.chkLCInclude[0]);
  EXPECT_FALSE(change().bLCInclude[0]);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+0.0") << "a row taken out is no change";
  grGeneralOptions.sDBIncrement = sIncrement;
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// A relative change brought back to nothing by the shortcuts reads as the
// zero change, "+0.0", whatever the steps added up to: a change text without
// its sign is one the field itself refuses.
TEST_F(EditorLevelChange, ARelativeChangeLoweredToNothingByTheShortcutsReadsPlusZero) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("+0.9", 1000, JIX_FADE_STD, 6000, true));
  const std::string sIncrement = grGeneralOptions.sDBIncrement;
  grGeneralOptions.sDBIncrement = "0.3";
  for (int i = 0; i < 3; i++) chooseMenu(WET, JIX_WETF_DecLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+0.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "+0.0");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[0], 1.0f);
  chooseMenu(WET, JIX_WETF_DecLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-0.3");
  grGeneralOptions.sDBIncrement = sIncrement;
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// An emptied absolute level plays at 0 dB, as the row shows it: the
// shortcuts move it from there, as they move any level but silence.
TEST_F(EditorLevelChange, AnEmptiedLevelIsMovedByTheShortcutsFromTheLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD));
  const std::string sIncrement = grGeneralOptions.sDBIncrement;
  grGeneralOptions.sDBIncrement = "1.0";
  clearField(gWQL.txtLCDBLevel[0]);
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], 1.0f) << "an emptied level is 0 dB";
  chooseMenu(WET, JIX_WETF_DecLevels);
  chooseMenu(WET, JIX_WETF_DecLevels);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-2.0");
  EXPECT_NEAR(levelToDBSingle(change().fLCReqdLevel[0]), -2.0f, 0.05f);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-2.0");
  grGeneralOptions.sDBIncrement = sIncrement;
  EXPECT_EQ(takeBoxes(), "");
}

// A row left out of the change is turned into the new kind with the others:
// put back in after a switch to relative changes it is no change, not its
// absolute level read as a change.
TEST_F(EditorLevelChange, ARowLeftOutTurnsIntoTheNewKindWithTheOthers) {
  addTwoDeviceChange();
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  // The target chosen afresh: both rows included, each at no change.
  choose(gWQL.cboLCCue, 0);
  choose(gWQL.cboLCCue, 1);
  ASSERT_TRUE(change().bLCInclude[1]);
  ASSERT_EQ(change().sLCReqdDBLevel[1], "-20.0");
  click(gWQL.chkLCInclude[1]);
  ASSERT_FALSE(change().bLCInclude[1]);
  choose(gWQL.cboAbsRel, 1);
  ASSERT_EQ(change().nLCAbsRel, 1);
  EXPECT_EQ(change().sLCReqdDBLevel[1], "+0.0") << "the row left out is no change as well";
  click(gWQL.chkLCInclude[1]);
  EXPECT_TRUE(change().bLCInclude[1]);
  EXPECT_EQ(change().sLCReqdDBLevel[1], "+0.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[1]), "+0.0");
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// Each refused value: its box, the focus back on its field, the record as it was.
TEST_F(EditorLevelChange, RefusedFieldsLeaveTheRecordAsItWas) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 2000, JIX_FADE_STD));
  aAud[k1_].sDBTrim[0] = "-10";
  displaySub(j2_, 0, 0);
  settle();
  struct tyCase {
    const char* sWhat;
    int nAbsRel;
    int tyWQLGadgets::*pSingle;
    int (tyWQLGadgets::*pRow)[JIX_WQL_DEVS];
    const char* sTyped;
    const char* sBoxHas;
    const char* sRepair;  // what the operator types then
  };
  const tyCase kCases[] = {
      {"a level that is no number", 0, nullptr, &tyWQLGadgets::txtLCDBLevel, "loud", "Required New Level", "-12.0"},
      {"a level above the trim", 0, nullptr, &tyWQLGadgets::txtLCDBLevel, "-3",
       "dB (-3.0) cannot be greater than the Trim level (-10.0)", "-12.0"},
      {"an emptied level, which plays at 0 dB, above the trim", 0, nullptr, &tyWQLGadgets::txtLCDBLevel, "",
       "dB (0.0) cannot be greater than the Trim level (-10.0)", "-12.0"},
      {"a change that is no number", 1, nullptr, &tyWQLGadgets::txtLCDBLevel, "x3", "Required New Level", "+0.0"},
      {"a pan past the right", 0, nullptr, &tyWQLGadgets::txtLCPan, "1200", "Required New Pan", "500"},
      {"a duration of five parts", 0, nullptr, &tyWQLGadgets::txtLCTime, "1:2:3:4:5", "Duration", "2.000"},
      {"a test start of 'end'", 0, &tyWQLGadgets::txtLCStartAt, nullptr, "end", "start playing at", "0"},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sWhat);
    if (change().nLCAbsRel != c.nAbsRel) {
      choose(gWQL.cboAbsRel, c.nAbsRel);
      takeBoxes();
    }
    const tySub before = change();
    const int g = c.pSingle ? gWQL.*c.pSingle : (gWQL.*c.pRow)[0];
    typeOrClear(g, c.sTyped);
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find(c.sBoxHas), std::string::npos) << sBoxes;
    EXPECT_EQ(guiGetActiveGadget(WET), g) << "the focus is back on the field";
    EXPECT_EQ(change().sLCReqdDBLevel, before.sLCReqdDBLevel);
    EXPECT_EQ(change().fLCReqdPan, before.fLCReqdPan);
    EXPECT_EQ(change().nLCTime, before.nLCTime);
    EXPECT_EQ(change().nLCStartAt, before.nLCStartAt);
    // The operator puts the field right again.
    typeInto(g, c.sRepair);
    EXPECT_EQ(takeBoxes(), "");
  }
}

// In a show a device stored at silence is left out of its cue unless a level
// change raises it. A change raised in the editor brings the device in for
// the cue already opened, so the change is heard on it.
// In Performance mode Q1 plays on Front at -6 and stores Rear at silence;
// Q2 changes Q1 to -12, on Rear too when bRearInChange. The editor is open
// on Q2 once the show is loaded.
class EditorLevelChangeOnASilentDevice : public EditorLevelChange {
 protected:
  void SetUp() override {
    EditorLevelChange::SetUp();
    gnOperMode = 1;
  }
  void TearDown() override {
    gnOperMode = nModeWas_;
    EditorLevelChange::TearDown();
  }
  // With bSecondChange Q2 also changes Q1 to -20 over four seconds (j3_).
  void openOnSilentRear(bool bRearInChange, bool bSecondChange = false) {
    addOutput("Rear", "3-4");
    addToneQ1(48000, 16, 48000 * 4);
    tyAud& a = aAud[itemOf(j1_)];
    a.sLogicalDev[1] = "Rear";
    a.sDBLevel[1] = "-INF";
    a.fBVLevel[1] = a.fSavedBVLevel[1] = 0.0f;
    q2_ = addCue("Q2");
    j2_ = addLevelChange(q2_, "Q1", "-12", 100, JIX_FADE_STD);
    aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
    if (bSecondChange) j3_ = addLevelChange(q2_, "Q1", "-20", 4000, JIX_FADE_STD);
    if (bRearInChange) {
      aSub[j2_].bLCInclude[1] = true;
      aSub[j2_].sLCReqdDBLevel[1] = "-12";
      aSub[j2_].nLCTime[1] = 100;
    }
    openShow();
    chooseMenu(WMN, WMN_mnuEditor);
    settle();
    ASSERT_TRUE(gbEditorOpen);
    clickNode(aCue[q2_].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j2_);
    takeBoxes();
    k1_ = itemOf(j1_);
    run(200);
    ASSERT_EQ(aAud[k1_].bIgnoreDev[1], !bRearInChange) << "Rear left out at the load unless the change raises it";
  }
  // With the editor closed: Go Q1, Go Q2; Rear is heard at -12 as the change runs.
  void expectRearRaisedByTheChange() {
    ASSERT_NO_FATAL_FAILURE(closeEditorAndGoBoth());
    ASSERT_TRUE(runUntil([&] { return change().nSubState >= JIX_CUE_STATE_CHANGING_LEVEL; }, 300))
        << change().nSubState;
    run(300);
    const audiotest::tyWav w = heard();
    const int64_t fLater = frame() - devFrames(50);
    EXPECT_NEAR(w.at(fLater, 0), kTone * dbStringToLevel("-12"), 1e-3) << "Front changed";
    EXPECT_NEAR(w.at(fLater, 2), kTone * dbStringToLevel("-12"), 1e-3) << "Rear raised by the change";
    EXPECT_EQ(takeBoxes(), "");
  }

 protected:
  int j3_ = -1;

 private:
  int nModeWas_ = gnOperMode;
};

TEST_F(EditorLevelChangeOnASilentDevice, RaisedByAChangeInTheEditorItIsHeardWhenTheChangeRuns) {
  ASSERT_NO_FATAL_FAILURE(openOnSilentRear(false));
  click(gWQL.chkLCInclude[1]);
  typeInto(gWQL.txtLCDBLevel[1], "-12");
  ASSERT_EQ(change().sLCReqdDBLevel[1], "-12.0") << "kept as the field shows it";
  expectRearRaisedByTheChange();
}

// Undo of taking the device out of the change gives the target the device
// back before it plays.
TEST_F(EditorLevelChangeOnASilentDevice, UndoneBackIntoTheChangeItIsHeardWhenTheChangeRuns) {
  ASSERT_NO_FATAL_FAILURE(openOnSilentRear(true));
  click(gWQL.chkLCInclude[1]);
  ASSERT_FALSE(change().bLCInclude[1]);
  ASSERT_TRUE(aAud[k1_].bIgnoreDev[1]) << "Rear left out once nothing raises it";
  undo();
  ASSERT_TRUE(change().bLCInclude[1]) << "the include is undone";
  EXPECT_FALSE(aAud[k1_].bIgnoreDev[1]) << "Rear taken again for the change put back";
  expectRearRaisedByTheChange();
}

// A change deleted lets its target's raised device go; Undo puts both back.
TEST_F(EditorLevelChangeOnASilentDevice, LetGoWhenTheChangeIsDeletedAndTakenWhenUndone) {
  ASSERT_NO_FATAL_FAILURE(openOnSilentRear(true));
  select("Q2");
  side(kDelete);
  takeBoxes();
  ASSERT_FALSE(aSub[j2_].bExists && aSub[j2_].bSubTypeL && aSub[j2_].nLCSubPtr == j1_) << "the change is deleted";
  EXPECT_TRUE(aAud[k1_].bIgnoreDev[1]) << "nothing raises Rear now";
  undo();
  ASSERT_TRUE(aSub[j2_].bExists && aSub[j2_].bSubTypeL) << "the change is put back";
  EXPECT_FALSE(aAud[k1_].bIgnoreDev[1]) << "the change put back raises Rear";
}

// A deleted cue put back by Undo is the cue it was before the delete: one
// that had not run is ready for its Go, and the change runs.
TEST_F(EditorLevelChangeOnASilentDevice, ADeletedChangePutBackRunsOnItsGo) {
  ASSERT_NO_FATAL_FAILURE(openOnSilentRear(true));
  select("Q2");
  side(kDelete);
  takeBoxes();
  undo();
  ASSERT_TRUE(aSub[j2_].bExists && aSub[j2_].bSubTypeL) << "the change is put back";
  EXPECT_EQ(aCue[q2_].nCueState, JIX_CUE_STATE_READY) << "the cue is ready again";
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_READY) << "the change is ready again";
  expectRearRaisedByTheChange();
}

// A sub-cue deleted while its cue runs stops the cue; Undo puts it back as
// stopped as the rest of its cue, not still running with nothing behind it.
TEST_F(EditorLevelChangeOnASilentDevice, ASubCueDeletedWhileItRunsComesBackStopped) {
  ASSERT_NO_FATAL_FAILURE(openOnSilentRear(true, true));
  go();
  ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_PLAYING, 500));
  run(grGeneralOptions.nDoubleClickTime + 200);
  go();
  ASSERT_TRUE(runUntil([&] { return aSub[j3_].nSubState == JIX_CUE_STATE_CHANGING_LEVEL; }, 300));
  clickNode(aSub[j3_].nNodeKey);
  side(kDelete);
  takeBoxes();
  ASSERT_FALSE(aSub[j3_].bExists) << "deleted";
  ASSERT_EQ(aCue[q2_].nCueState, JIX_CUE_STATE_COMPLETED) << "its cue stopped";
  undo();
  takeBoxes();
  ASSERT_TRUE(aSub[j3_].bExists) << "put back";
  EXPECT_EQ(aSub[j3_].nSubState, aSub[j2_].nSubState) << "as stopped as the rest of its cue";
}

// A change aimed elsewhere lets its old target's raised device go; Undo
// aims it back, ready to run, and the device is taken again.
TEST_F(EditorLevelChangeOnASilentDevice, LetGoWhenTheChangeLeavesItsTargetAndTakenWhenUndone) {
  ASSERT_NO_FATAL_FAILURE(openOnSilentRear(true));
  choose(gWQL.cboLCCue, 0);
  ASSERT_EQ(change().nLCSubPtr, -1);
  EXPECT_TRUE(aAud[k1_].bIgnoreDev[1]) << "nothing raises Rear now";
  undo();
  ASSERT_EQ(change().nLCSubPtr, j1_);
  EXPECT_FALSE(aAud[k1_].bIgnoreDev[1]) << "the change aimed back raises Rear";
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_READY) << "ready to run on its target again";
  expectRearRaisedByTheChange();
}

// The test: the target plays at its before-change level, then Test runs the
// change on it, heard to the frame in the output, and the test ends itself
// five seconds after the change.
TEST_F(EditorLevelChange, ItsTestIsHeardChangingTheTargetAlongItsCurve) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 1000, JIX_FADE_STD, 12000));
  run(100);
  click(gWQL.btnLCPlay);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  editUpdateDisplay(1);
  EXPECT_TRUE(getEnabled(gWQL.cmdTestLevelChange));
  EXPECT_FALSE(getEnabled(gWQL.cboLCCue)) << "the target cannot change while it plays";
  run(400);
  const int64_t fTest = frame();
  click(gWQL.cmdTestLevelChange);
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  ASSERT_TRUE(runUntil([&] { return change().nSubState == JIX_CUE_STATE_COMPLETED; }, 2000)) << change().nSubState;
  settle();
  editUpdateDisplay(1);
  EXPECT_EQ(guiGetGadgetText(gWQL.lblLCLCStatus), "Continuing for 5 seconds");
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState >= JIX_CUE_STATE_COMPLETED; }, 7000)) << "the test ends itself";
  const int64_t fEnd = frame();
  settle();
  run(60);
  const audiotest::tyWav w = heard();
  const double fStart = dbStringToLevel("-6");
  // Before the Test: the target at its level before the change.
  EXPECT_NEAR(dB(w.at(fTest - devFrames(100), 0) / kTone), dB(fStart), 0.1);
  // Over the change, the standard curve from -6 to -18 dB.
  for (int ms : {250, 500, 750}) {
    const double heardGain = w.at(fTest + devFrames(ms), 0) / kTone;
    const double lawGain = calcLevel(JIX_FADE_STD, 1000, ms, static_cast<float>(fStart), dbStringToLevel("-18"), 1.0f);
    EXPECT_NEAR(dB(heardGain), dB(lawGain), 0.6) << ms << " ms into the change";
  }
  EXPECT_LT(dB(w.at(fTest + devFrames(500), 0) / kTone), -7.0) << "it has moved by half way";
  // From its end on: -18 dB within 0.1 dB, until the test stopped.
  for (int ms : {1100, 3000, 5500})
    EXPECT_NEAR(dB(w.at(fTest + devFrames(ms), 0) / kTone), -18.0, 0.1) << ms << " ms after the Test";
  const double fEndMs = static_cast<double>(fEnd - fTest) * 1000.0 / deviceRate();
  EXPECT_GE(fEndMs, 5900.0) << "the change and five seconds more";
  EXPECT_LE(fEndMs, 6300.0);
  EXPECT_EQ(w.at(fEnd + devFrames(40), 0), 0.0f) << "silent once stopped";
  EXPECT_EQ(takeBoxes(), "");
}

// The change's test started on a 12 s tone changed to -18 dB over nTime ms;
// keys typed into a box without leaving it; the display refreshed as the
// main loop does while the test plays.
class EditorLevelChangeTyping : public EditorLevelChange {
 protected:
  void startTest(int nTime) {
    ASSERT_NO_FATAL_FAILURE(openOnChange("-18", nTime, JIX_FADE_LIN, 12000));
    run(100);
    click(gWQL.btnLCPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
    click(gWQL.cmdTestLevelChange);
    ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  }
  void typeHalf(int nField, const std::string& sKeys, bool bFirst) {
    if (bFirst) {
      guiSetActiveGadget(nField);
      settle();
      guiStringSelectAll(nField);
    }
    guiInjectText(nField, sKeys);
    settle();
  }
  void refreshes(int nTimes) {
    for (int i = 0; i < nTimes; i++) {
      run(100);
      editUpdateDisplay(1);
      settle();
    }
  }
  void leaveField() {
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  }
};

// While the test's change runs the rows follow the target's live level and
// pan, but not a box the operator is typing into: what is typed stays, and
// leaving the box stores it; the box follows the live level again after.
TEST_F(EditorLevelChangeTyping, ALevelOrPanTypedWhileTheTestChangesIsKeptAsTyped) {
  ASSERT_NO_FATAL_FAILURE(startTest(4000));
  ASSERT_TRUE(getEnabled(gWQL.txtLCPan[0])) << "a stereo output offers pan";
  run(300);
  const struct {
    int nField;
    std::string sFirst, sMore, sStored;
  } cases[] = {{gWQL.txtLCDBLevel[0], "-2", "5", "-25.0"}, {gWQL.txtLCPan[0], "3", "00", "300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sStored);
    typeHalf(c.nField, c.sFirst, true);
    refreshes(5);
    EXPECT_EQ(guiGetGadgetText(c.nField), c.sFirst) << "half typed, while the change runs";
    typeHalf(c.nField, c.sMore, false);
    refreshes(5);
    EXPECT_EQ(guiGetGadgetText(c.nField), c.sFirst + c.sMore);
    leaveField();
    ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "still changing when the box is left";
  }
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-25.0");
  EXPECT_EQ(panToSliderValueString(change().fLCReqdPan[0]), "300");
  refreshes(5);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), WQL_absLevelText(aAud[k1_].fCurrLevel[0]))
      << "left, the box follows the live level again";
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-25.0") << "and the level stays as typed";
  EXPECT_EQ(takeBoxes(), "");
}

// A level half typed when the test ends is left as typed too: the rows
// going back to the change's own levels pass the box by.
TEST_F(EditorLevelChangeTyping, ALevelHalfTypedWhenTheTestEndsIsKeptAsTyped) {
  ASSERT_NO_FATAL_FAILURE(startTest(500));
  const int g = gWQL.txtLCDBLevel[0];
  typeHalf(g, "-2", true);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState >= JIX_CUE_STATE_COMPLETED; }, 7000)) << "the test ends itself";
  refreshes(3);
  EXPECT_EQ(guiGetGadgetText(g), "-2");
  typeHalf(g, "5", false);
  leaveField();
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-25.0");
  EXPECT_EQ(guiGetGadgetText(g), "-25.0");
  EXPECT_EQ(takeBoxes(), "");
}

// A change copied while its test runs and pasted is a new cue, ready for its
// Go: it is not taken for the test running, and stays ready when the test
// is stopped and after the editor closes.
TEST_F(EditorLevelChangeTyping, AChangeCopiedWhileItsTestRunsIsPastedReady) {
  ASSERT_NO_FATAL_FAILURE(startTest(4000));
  run(300);
  select("Q2");
  side(kCopy);
  side(kPaste);
  ASSERT_EQ(gnLastCue, 3) << takeBoxes();
  const int qCopy = 3, jCopy = aCue[qCopy].nFirstSubIndex;
  ASSERT_TRUE(aSub[jCopy].bSubTypeL);
  auto expectReady = [&](const char* sWhen) {
    EXPECT_EQ(aSub[jCopy].nSubState, JIX_CUE_STATE_READY) << sWhen;
    EXPECT_EQ(aCue[qCopy].nCueState, JIX_CUE_STATE_READY) << sWhen;
    EXPECT_FALSE(aSub[jCopy].bStartedInEditor) << sWhen;
  };
  expectReady("pasted");
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "the test runs on";
  run(300);
  select("Q2");
  click(gWQL.btnLCStop);
  run(300);
  expectReady("the test stopped");
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  expectReady("the editor closed");
  EXPECT_EQ(takeBoxes(), "");
}

// The test is a preview, as the other panels' Play is: a cue still without
// a description plays its target, the description asked for only on leaving
// or saving the cue.
TEST_F(EditorLevelChange, ItsTestPlaysInACueWithoutADescription) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 1000, JIX_FADE_STD, 6000, false, [&] { aCue[q2_].sDescr = ""; }));
  ASSERT_TRUE(trimBlanks(aCue[q2_].sDescr).empty());
  run(100);
  click(gWQL.btnLCPlay);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  click(gWQL.btnLCStop);
  EXPECT_EQ(takeBoxes(), "");
}

// Pause holds the target where it is and Play then goes on from there,
// without starting it again from the test's start.
TEST_F(EditorLevelChange, PlayAfterPauseGoesOnFromWhereTheTargetWasHeld) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 1000, JIX_FADE_STD, 12000));
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  run(1500);
  click(gWQL.btnLCPause);
  ASSERT_EQ(aAud[k1_].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_TRUE(getVisible(gWQL.btnLCPlay)) << "Play shows while the target is held";
  const int nHeldAt = aAud[k1_].nRelFilePos;
  ASSERT_GT(nHeldAt, 1000);
  run(500);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  run(200);
  settle();
  EXPECT_GE(aAud[k1_].nRelFilePos, nHeldAt) << "held at " << nHeldAt;
  EXPECT_EQ(takeBoxes(), "");
}

// A test stopped half way through the change leaves the target's rows at the
// change's required level and pan, not at the level it was passing.
TEST_F(EditorLevelChange, ATestStoppedHalfWayShowsTheRequiredLevelAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 2000, JIX_FADE_STD, 12000));
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  run(1000);
  settle();
  editUpdateDisplay(0);
  ASSERT_NE(guiGetGadgetText(gWQL.txtLCDBLevel[0]), change().sLCReqdDBLevel[0]) << "the row follows the change";
  click(gWQL.btnLCStop);
  settle();
  ASSERT_FALSE(aAud[k1_].nAudState >= JIX_CUE_STATE_FIRST_ACTIVE && aAud[k1_].nAudState <= JIX_CUE_STATE_LAST_ACTIVE);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-18.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-18.0");
  EXPECT_EQ(Sld_GetValue(gWQL.sldLCLevel[0]), levelToSliderValue(change().fLCReqdLevel[0], WQL_trimFactor(0)));
  EXPECT_EQ(Sld_GetValue(gWQL.sldLCPan[0]), panToSliderValue(change().fLCReqdPan[0]));
  EXPECT_EQ(takeBoxes(), "");
}

// A test that starts later into a target that fades in and out notes that
// it passes both fades by, the fade-in first, as one line without blanks
// before it.
TEST_F(EditorLevelChange, ATestStartedLaterNotesTheTargetsFadesItPassesBy) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD, 8000));
  aAud[k1_].nFadeInTime = 2000;
  aAud[k1_].nFadeOutTime = 1500;
  typeInto(gWQL.txtLCStartAt, "3");
  ASSERT_EQ(change().nLCStartAt, 3000);
  editUpdateDisplay(1);
  EXPECT_EQ(guiGetGadgetText(gWQL.lblLCLCInfo), "Fade In ignored.  Fade Out ignored.");
  EXPECT_EQ(takeBoxes(), "");
}

// The test's start is counted from the target's own start: a start at or
// past the length the target plays (here 1 s to 2 s of a 6 s file) is
// refused and nothing plays, however much of the file lies beyond.
TEST_F(EditorLevelChange, ATestStartAtOrPastThePlayedLengthIsRefused) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD, 6000, false, [&] {
    tyAud& a = aAud[itemOf(j1_)];
    a.nStartAt = 1000;
    a.nEndAt = 2000;
    setDerivedAudFields(itemOf(j1_));
  }));
  const int nLength = aAud[k1_].nCueDuration;
  ASSERT_GT(nLength, 900);
  ASSERT_LT(nLength, 1100);
  const struct {
    int nStartAt;
    bool bRefused;
  } cases[] = {{1500, true}, {nLength, true}, {400, false}};  // the one that plays last
  for (const auto& c : cases) {
    typeInto(gWQL.txtLCStartAt, timeToStringT(c.nStartAt));
    ASSERT_EQ(change().nLCStartAt, c.nStartAt);
    takeBoxes();
    click(gWQL.btnLCPlay);
    run(100);
    const bool bPlays = aAud[k1_].nAudState >= JIX_CUE_STATE_FADING_IN && aAud[k1_].nAudState <= JIX_CUE_STATE_FADING_OUT;
    if (c.bRefused) {
      EXPECT_EQ(takeBoxes(), Lang("Common", "ValErr") + "\t" +
                                 LangWithParams("WQL", "StartTooHigh", timeToStringT(c.nStartAt), timeToStringT(nLength)) +
                                 "\n")
          << c.nStartAt;
      EXPECT_FALSE(bPlays) << c.nStartAt;
    } else {
      EXPECT_EQ(takeBoxes(), "") << c.nStartAt;
      EXPECT_TRUE(bPlays) << c.nStartAt << " state " << aAud[k1_].nAudState;
    }
  }
}

// A playlist plays its sub-cue's level at each file's relative level (here
// 25 %, 12 dB below it): while the test changes the level, the row shows
// the sub-cue's level on its way from -6 to -18 dB, the level the change
// moves, not the file's.
TEST_F(EditorLevelChange, APlaylistTargetsRowShowsTheSubCuesLevelAsItChanges) {
  ASSERT_NO_FATAL_FAILURE(playPlaylistChange("-18", 8));
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  // Read early in the change, half way and near its end: each reading lies
  // between the curve's level at the time asked for and 100 ms later.
  const auto dBAt = [](int ms) {
    return dB(calcLevel(JIX_FADE_LIN, 1000, std::min(ms, 1000), dbStringToLevel("-6"), dbStringToLevel("-18"), 1.0f));
  };
  for (int nAt : {100, 500, 850}) {
    ASSERT_TRUE(runUntil([&] { return change().nLCMaxTimePlayed >= nAt; }, 2000)) << nAt;
    editUpdateDisplay(0);
    const std::string sShown = guiGetGadgetText(gWQL.txtLCDBLevel[0]);
    const double fShown = dbStringToDBLevelExt(sShown);
    EXPECT_LE(fShown, dBAt(nAt) + 0.1) << nAt << " ms into the change: " << sShown;
    EXPECT_GE(fShown, dBAt(nAt + 100) - 0.1) << nAt << " ms into the change: " << sShown;
  }
  click(gWQL.btnLCStop);
  EXPECT_EQ(takeBoxes(), "");
}

// Played at the change's required level, a playlist's file sounds at that
// level of the whole playlist taken at the file's relative level (here 25 %,
// 12 dB below), whether the change is relative (-6 dB) or absolute (-12 dB).
class RequiredLevelOn : public EditorLevelChange {
 protected:
  void SetUp() override {
    EditorLevelChange::SetUp();
    bKeep_ = grEditorOptions.bLCPlayAtReqdLvlAndPan;
    grEditorOptions.bLCPlayAtReqdLvlAndPan = true;
  }
  void TearDown() override {
    grEditorOptions.bLCPlayAtReqdLvlAndPan = bKeep_;
    EditorLevelChange::TearDown();
  }
  bool bKeep_ = false;
};
class EditorLevelChangeAtRequired : public RequiredLevelOn, public ::testing::WithParamInterface<bool> {};

TEST_P(EditorLevelChangeAtRequired, APlaylistTargetTakesTheRequiredLevelOnceAtTheFilesShare) {
  const bool bRelative = GetParam();
  ASSERT_NO_FATAL_FAILURE(playPlaylistChange(bRelative ? "-6" : "-12", 4, bRelative));
  const int64_t fPlay = frame();
  run(600);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fPlay + devFrames(300), 0) / kTone), -24.0, 0.1) << "-12 dB of the playlist, at 25 %";
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(RelativeOrAbsolute, EditorLevelChangeAtRequired, ::testing::Bool());

// A new required level typed while the playlist plays is heard at once, at
// the file's share of it: -18 dB of the playlist is -30 dB of its file at 25 %.
TEST_F(EditorLevelChangeAtRequired, ALevelTypedWhileAPlaylistPlaysIsHeardAtTheFilesShare) {
  ASSERT_NO_FATAL_FAILURE(playPlaylistChange("-12", 4));
  run(200);
  typeInto(gWQL.txtLCDBLevel[0], "-18");
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-18"));
  const int64_t fTyped = frame();
  run(600);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fTyped + devFrames(300), 0) / kTone), -30.0, 0.1);
  EXPECT_EQ(takeBoxes(), "");
}

// Undone and redone while the playlist plays, the typed level is heard at
// once as it stands after each: -12 dB of the playlist again (-24 dB of the
// file at 25 %), then -18 dB (-30 dB).
TEST_F(EditorLevelChangeAtRequired, ALevelUndoneWhileAPlaylistPlaysIsHeardAtOnce) {
  ASSERT_NO_FATAL_FAILURE(playPlaylistChange("-12", 4));
  run(200);
  typeInto(gWQL.txtLCDBLevel[0], "-18");
  run(200);
  undo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-12"));
  const int64_t fUndone = frame();
  run(400);
  redo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-18"));
  const int64_t fRedone = frame();
  run(400);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fUndone + devFrames(200), 0) / kTone), -24.0, 0.1) << "undone";
  EXPECT_NEAR(dB(w.at(fRedone + devFrames(200), 0) / kTone), -30.0, 0.1) << "redone";
  EXPECT_EQ(takeBoxes(), "");
}

// A relative change whose field is emptied is no change, as the show plays
// it and as its row shows it ("+0.0"): played at the required level the
// target keeps its level, the actual level says so, and the shortcuts raise
// the change from nothing.
TEST_F(EditorLevelChangeAtRequired, AnEmptiedRelativeChangeIsHeardAsNoChange) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD, 6000, true));
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  clearField(gWQL.txtLCDBLevel[0]);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "+0.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBActualLevel[0]), "= -6.0");
  const int64_t fCleared = frame();
  run(400);
  const std::string sKeep = grGeneralOptions.sDBIncrement;
  grGeneralOptions.sDBIncrement = "1.0";
  chooseMenu(WET, JIX_WETF_IncLevels);
  grGeneralOptions.sDBIncrement = sKeep;
  EXPECT_EQ(change().sLCReqdDBLevel[0], "+1.0");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBActualLevel[0]), "= -5.0");
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fCleared + devFrames(300), 0) / kTone), -6.0, 0.1) << "the target's own level";
  EXPECT_EQ(takeBoxes(), "");
}

// Emptied before the test starts, a relative change is still no change: the
// target started at the required level begins at its own level, not silent.
TEST_F(EditorLevelChangeAtRequired, AnEmptiedRelativeChangeStartsTheTargetAtItsOwnLevel) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD, 6000, true));
  clearField(gWQL.txtLCDBLevel[0]);
  ASSERT_EQ(change().sLCReqdDBLevel[0], "");
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  const int64_t fPlay = frame();
  run(500);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fPlay + devFrames(300), 0) / kTone), -6.0, 0.1) << "the target's own level";
  EXPECT_EQ(takeBoxes(), "");
}

// A video sub-cue whose sound plays on a video-audio device is offered as a
// target; chosen, its one device stands in row 0 with the sub-cue's level
// before the change, its pan free as a stereo sound's is.
TEST_F(EditorLevelChange, AVideosSoundIsOfferedAndShownOnItsDevice) {
  ASSERT_NO_FATAL_FAILURE(openOnClipAndChange([](tySub& v) { v.sPLMastDBLevel[0] = "-6"; }));
  const tySub& rVideo = aSub[aCue[getCuePtr("Q1")].nFirstSubIndex];
  ASSERT_EQ(rVideo.sSubType, "A");
  ASSERT_FALSE(rVideo.sVideoLogicalAudioDev.empty()) << "the video plays its sound";
  ASSERT_EQ(guiCountGadgetItems(gWQL.cboLCCue), 2) << "the empty choice and the video";
  EXPECT_EQ(guiGetGadgetItemText(gWQL.cboLCCue, 1), "Q1  Clip");
  choose(gWQL.cboLCCue, 1);
  EXPECT_EQ(change().sLCCue, "Q1");
  EXPECT_TRUE(change().bLCTargetIsA);
  EXPECT_EQ(change().sLCLogicalDev[0], rVideo.sVideoLogicalAudioDev);
  EXPECT_TRUE(getVisible(gWQL.lblDevNo[0]));
  EXPECT_FALSE(getVisible(gWQL.lblDevNo[1])) << "a video's sound has one device";
  EXPECT_EQ(guiGetGadgetText(gWQL.lblDevice[0]), rVideo.sVideoLogicalAudioDev.str());
  EXPECT_EQ(getOwnState(gWQL.chkLCInclude[0]), 1);
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-6.0") << "no change to start with";
  EXPECT_TRUE(getEnabled(gWQL.txtLCPan[0]));
  typeInto(gWQL.txtLCDBLevel[0], "-20");
  EXPECT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-20"));
  EXPECT_EQ(takeBoxes(), "");
}

// A video's sound is trimmed by its sub-cue, not by its item: the change's
// fader starts where the sub-cue's own level stands in that trim's law, the
// law the fader is then moved and read in.
TEST_F(EditorLevelChange, AVideosStartingLevelIsPlacedInTheSubCuesTrim) {
  ASSERT_NO_FATAL_FAILURE(openOnClipAndChange([](tySub& v) {
    v.sPLDBTrim[0] = "-12";
    v.fPLTrimFactor[0] = dbTrimStringToFactor("-12");
    v.sPLMastDBLevel[0] = "-20";
    v.fPLMastBVLevel[0] = dbStringToLevel("-20");
  }));
  const int jVideo = aCue[getCuePtr("Q1")].nFirstSubIndex;
  const float fTrim = aSub[jVideo].fPLTrimFactor[0];
  ASSERT_NE(fTrim, aAud[aSub[jVideo].nFirstAudIndex].fTrimFactor[0]) << "the item keeps a trim of its own";
  choose(gWQL.cboLCCue, 1);
  ASSERT_TRUE(change().bLCTargetIsA);
  ASSERT_FLOAT_EQ(change().fLCInitBVLevel[0], dbStringToLevel("-20"));
  const int nWant = levelToSliderValue(dbStringToLevel("-20"), fTrim);
  EXPECT_EQ(Sld_GetBaseVal(lcLevelSlider(0)), nWant);
  EXPECT_EQ(Sld_GetValue(lcLevelSlider(0)), nWant);
  EXPECT_NEAR(levelToDBSingle(sliderValueToLevel(Sld_GetValue(lcLevelSlider(0)), WQL_trimFactor(0))), -20.0f, 0.2f)
      << "the fader reads back the level it starts at";
  EXPECT_EQ(takeBoxes(), "");
}

// A video target of a still shown for half a second and a clip plays the
// clip once the still has ended: the test buttons and the locks follow the
// sub-cue, not its first item, so the panel stays in play (Pause offered,
// target and rows locked) until the clip is done too.
TEST_F(EditorLevelChange, AVideoTargetStaysInPlayWhileItsSecondItemPlays) {
  int kStill = 0;
  ASSERT_NO_FATAL_FAILURE(openOnStillThenClip(kStill));
  click(gWQL.btnLCPlay);
  const tySub& rVideo = aSub[j1_];
  const int kFirst = rVideo.nFirstPlayIndex;
  ASSERT_EQ(kFirst, kStill);
  const int kSecond = aAud[kFirst].nNextPlayIndex;
  ASSERT_GT(kSecond, 0) << "the clip follows the still";
  ASSERT_TRUE(runUntil([&] { return aAud[kSecond].nAudState == JIX_CUE_STATE_PLAYING; }, 3000))
      << aAud[kSecond].nAudState << ", the still " << aAud[kFirst].nAudState;
  ASSERT_GE(aAud[kFirst].nAudState, JIX_CUE_STATE_COMPLETED) << "the still has ended";
  run(100);
  editUpdateDisplay(0);
  EXPECT_FALSE(getVisible(gWQL.btnLCPlay));
  EXPECT_TRUE(getVisible(gWQL.btnLCPause));
  EXPECT_TRUE(getEnabled(gWQL.btnLCStop));
  EXPECT_FALSE(getEnabled(gWQL.cboLCCue)) << "the target stays locked while it plays";
  EXPECT_FALSE(getEnabled(gWQL.chkLCInclude[0]));
  click(gWQL.btnLCStop);
  EXPECT_GE(aAud[kSecond].nAudState, JIX_CUE_STATE_COMPLETED) << "Stop ends the clip that plays";
  editUpdateDisplay(0);
  EXPECT_TRUE(getVisible(gWQL.btnLCPlay));
  EXPECT_TRUE(getEnabled(gWQL.cboLCCue)) << "the stopped target is free again";
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A test that starts late into a target (later into the file, or after an
// earlier change of the same target), or plays it at the change's required
// level, passes its fade-in by: the target holds the level it starts at
// from its first sample, its level before the change or the required one,
// whatever the fade-in's curve, and just as much when it has no fade-in.
struct tyLateStart {
  const char* sWhat;
  int nStartAt;         // ms into the target
  bool bEarlierChange;  // a cue between takes the target to -12 dB first
  bool bRequired;
  double fHeardDB;
  int nFadeInType = JIX_FADE_LIN;
  int nFadeInTime = 2000;
};
class EditorLevelChangeLate : public EditorLevelChange, public ::testing::WithParamInterface<tyLateStart> {
 protected:
  void SetUp() override {
    EditorLevelChange::SetUp();
    bKeep_ = grEditorOptions.bLCPlayAtReqdLvlAndPan;
    grEditorOptions.bLCPlayAtReqdLvlAndPan = GetParam().bRequired;
  }
  void TearDown() override {
    grEditorOptions.bLCPlayAtReqdLvlAndPan = bKeep_;
    EditorLevelChange::TearDown();
  }
  bool bKeep_ = false;
};

TEST_P(EditorLevelChangeLate, ATargetStartedLateOrAtTheRequiredLevelPassesItsFadeInBy) {
  const tyLateStart& c = GetParam();
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "Tone";
  showtest::tyItemSpec it;
  it.sFile = pcmWav("tone.wav", 44100, 24, 6 * 44100, [](int64_t, int) { return kTone; });
  it.sDBLevel = "-6";
  it.nFadeInTime = c.nFadeInTime;
  it.nFadeInType = c.nFadeInType;
  j1_ = addAudioSub(q1_, it);
  if (c.bEarlierChange) {
    const int q = addCue("Q1A");
    aSub[addLevelChange(q, "Q1", "-12", 500, JIX_FADE_STD)].sSubDescr = aCue[q].sDescr = "Lower Q1";
  }
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-18", 1000, JIX_FADE_STD);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  k1_ = itemOf(j1_);
  ASSERT_EQ(aAud[k1_].nFadeInType, c.nFadeInType);
  ASSERT_FLOAT_EQ(change().fLCInitBVLevel[0], dbStringToLevel(c.bEarlierChange ? "-12" : "-6"));
  if (c.nStartAt > 0) typeInto(gWQL.txtLCStartAt, timeToStringT(c.nStartAt));
  ASSERT_EQ(change().nLCStartAt, c.nStartAt);
  run(100);
  click(gWQL.btnLCPlay);
  const int64_t fPlay = frame();
  run(2200);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  int64_t fFirst = std::max<int64_t>(0, fPlay - devFrames(100));
  while (fFirst < fPlay + devFrames(100) && w.at(fFirst, 0) == 0.0f) ++fFirst;
  ASSERT_LT(fFirst, fPlay + devFrames(100)) << "the target sounds";
  // From its first sample on.
  for (int64_t f = fFirst; f < fFirst + devFrames(20); ++f)
    ASSERT_NEAR(dB(w.at(f, 0) / kTone), c.fHeardDB, 0.1) << f - fFirst << " frames into the test";
  for (int ms : {100, 700, 1400, 2000})
    EXPECT_NEAR(dB(w.at(fFirst + devFrames(ms), 0) / kTone), c.fHeardDB, 0.1) << ms << " ms into the test";
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(
    Starts, EditorLevelChangeLate,
    ::testing::Values(tyLateStart{"later", 500, false, false, -6.0}, tyLateStart{"afterAChange", 0, true, false, -12.0},
                      tyLateStart{"laterAtTheRequiredLevel", 500, false, true, -18.0},
                      tyLateStart{"atTheRequiredLevel", 0, false, true, -18.0},
                      tyLateStart{"laterIntoAStandardFadeIn", 500, false, false, -6.0, JIX_FADE_STD},
                      tyLateStart{"afterAChangeWithoutAFadeIn", 0, true, false, -12.0, JIX_FADE_LIN, 0},
                      tyLateStart{"atTheRequiredLevelWithoutAFadeIn", 0, false, true, -18.0, JIX_FADE_LIN, 0}),
    [](const ::testing::TestParamInfo<tyLateStart>& i) { return std::string(i.param.sWhat); });

// A test that has run its change ends its own target when its five seconds
// are up, even when the operator has gone on to test another change: the
// target played for that one plays on.
TEST_F(EditorLevelChange, ATestEndsItsOwnTargetAfterTheEditorMovedToAnotherChange) {
  int j3 = 0;
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 500, JIX_FADE_STD, 12000, false, [&] {
    const int q3 = addCue("Q3");
    aCue[q3].sDescr = "Other tone";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("other.wav", 44100, 24, 12 * 44100, [](int64_t, int) { return kTone; });
    j3 = addAudioSub(q3, it);
    const int q4 = addCue("Q4");
    aSub[addLevelChange(q4, "Q3", "-12", 500, JIX_FADE_STD)].sSubDescr = aCue[q4].sDescr = "Change level of Q3";
  }));
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  click(gWQL.cmdTestLevelChange);
  ASSERT_TRUE(runUntil([&] { return change().nSubState == JIX_CUE_STATE_COMPLETED; }, 2000)) << change().nSubState;
  select("Q4");
  ASSERT_TRUE(aSub[nEditSubPtr].bSubTypeL);
  click(gWQL.btnLCPlay);
  const int k3 = itemOf(j3);
  ASSERT_TRUE(runUntil([&] { return aAud[k3].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k3].nAudState;
  EXPECT_TRUE(runUntil([&] { return aAud[k1_].nAudState >= JIX_CUE_STATE_COMPLETED; }, 6000))
      << "the first test's target ends with its test";
  run(500);
  EXPECT_EQ(aAud[k3].nAudState, JIX_CUE_STATE_PLAYING) << "the target now played is not the first test's";
  EXPECT_EQ(takeBoxes(), "");
}

// A change in a cue that fires again (a called cue) or in a production run
// out of order ends its test completed all the same: the panel shows the
// target playing on for its five seconds, and Test waits for the next Play.
struct tyCueThatFiresAgain {
  const char* sWhat;
  int nActivationMethod;
  int nRunMode;
};
class EditorLevelChangeInACueThatFiresAgain : public EditorLevelChange,
                                              public ::testing::WithParamInterface<tyCueThatFiresAgain> {
 protected:
  void TearDown() override {
    grProd.nRunMode = 0;
    EditorLevelChange::TearDown();
  }
};

TEST_P(EditorLevelChangeInACueThatFiresAgain, ItsTestEndsTheChangeCompletedAndContinuesFiveSeconds) {
  const tyCueThatFiresAgain& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 500, JIX_FADE_STD, 12000, false, [&] {
    aCue[q2_].nActivationMethod = c.nActivationMethod;
    grProd.nRunMode = c.nRunMode;
  }));
  ASSERT_EQ(aSub[j2_].bCallable, c.nActivationMethod == JIX_ACT_CALL_CUE);
  ASSERT_EQ(aCue[q2_].bNonLinearCue, c.nRunMode != 0);
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  ASSERT_TRUE(runUntil([&] { return change().nSubState == JIX_CUE_STATE_COMPLETED; }, 2000)) << change().nSubState;
  settle();
  editUpdateDisplay(1);
  EXPECT_EQ(guiGetGadgetText(gWQL.lblLCLCStatus), "Continuing for 5 seconds");
  EXPECT_EQ(guiGetGadgetText(gWQL.lblLCStatus), decodeCueStateL(JIX_CUE_STATE_COMPLETED));
  EXPECT_FALSE(getEnabled(gWQL.cmdTestLevelChange)) << "the change has run";
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState >= JIX_CUE_STATE_COMPLETED; }, 7000)) << "the test ends itself";
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_COMPLETED) << "kept until the next Play";
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(
    Cues, EditorLevelChangeInACueThatFiresAgain,
    ::testing::Values(tyCueThatFiresAgain{"called", JIX_ACT_CALL_CUE, 0},
                      tyCueThatFiresAgain{"runOutOfOrder", 0, 1}),
    [](const ::testing::TestParamInfo<tyCueThatFiresAgain>& i) { return std::string(i.param.sWhat); });

// A playlist target is held, let go and rewound where it plays, also once
// its first file has ended and a later one sounds.
TEST_F(EditorLevelChange, TheTransportActsOnAPlaylistTargetAtTheFileItPlays) {
  ASSERT_NO_FATAL_FAILURE(playIntoSecondFile("-12", 1000));
  const int kFirst = k1_, kSecond = k2_;
  run(300);
  click(gWQL.btnLCPause);
  EXPECT_EQ(aAud[kSecond].nAudState, JIX_CUE_STATE_PAUSED) << "the file playing is held";
  EXPECT_EQ(aSub[j1_].nSubState, JIX_CUE_STATE_PAUSED);
  const int nHeldAt = aAud[kSecond].nRelFilePos;
  run(500);
  EXPECT_EQ(aAud[kSecond].nRelFilePos, nHeldAt) << "it stays where it was held";
  click(gWQL.btnLCPlay);
  EXPECT_TRUE(runUntil([&] { return aAud[kSecond].nAudState == JIX_CUE_STATE_PLAYING; }, 500))
      << aAud[kSecond].nAudState;
  run(300);
  EXPECT_GT(aAud[kSecond].nRelFilePos, nHeldAt) << "and goes on from there";
  const int nBeforeRewind = aAud[kSecond].nRelFilePos;
  click(gWQL.btnLCRewind);
  run(100);
  EXPECT_EQ(aAud[kSecond].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_LT(aAud[kSecond].nRelFilePos, nBeforeRewind - 200) << "Rewind starts the file playing again";
  EXPECT_EQ(aAud[kFirst].nAudState, JIX_CUE_STATE_COMPLETED) << "the ended file stays ended";
  click(gWQL.btnLCStop);
  EXPECT_EQ(takeBoxes(), "");
}

// A level change tested in the editor in a cue that fires again (a hotkey
// or called cue, or any cue of a production run out of order) runs again,
// and is heard, when that cue is fired in the show afterwards, with the
// editor closed or still showing it; the cue is then ready to fire again.
struct tyRefireCase {
  const char* sWhat;
  int nActivationMethod;
  int nRunMode;
  bool bCloseEditor;
};
class EditorLevelChangeFiredAfterItsTest : public EditorLevelChange,
                                           public ::testing::WithParamInterface<tyRefireCase> {
 protected:
  void TearDown() override {
    grProd.nRunMode = 0;
    EditorLevelChange::TearDown();
  }
  // The cue fired as the operator fires it: its key, the Go of the cue that
  // calls it, or (out of order) the cue chosen and Go.
  void fire(const tyRefireCase& c) {
    if (c.nActivationMethod == JIX_ACT_HK_TRIGGER) {
      int nPtr = -1;
      for (int i = 0; i < JIX_HOTKEY_KEYS; i++)
        if (gaCurrHotkey[static_cast<size_t>(i)].sHotkey == "K") nPtr = i;
      ASSERT_GE(nPtr, 0) << "the key is in force";
      WMN_processHotkey(nPtr);
      mainThreadTurn();
      return;
    }
    if (c.nRunMode != 0) GoToCue(q2_, 1, 0);
    go();
  }
};

TEST_P(EditorLevelChangeFiredAfterItsTest, RunsAgainAndIsHeard) {
  const tyRefireCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 200, JIX_FADE_LIN, 12000, false, [&] {
    aCue[q2_].nActivationMethod = c.nActivationMethod;
    if (c.nActivationMethod == JIX_ACT_HK_TRIGGER) {
      aCue[q2_].sHotkey = "K";
      aCue[q2_].sHotkeyLabel = "Key K";
    }
    if (c.nActivationMethod == JIX_ACT_CALL_CUE) aSub[addSub(addCue("Q3"), "Q")].sCallCue = "Q2";
    grProd.nRunMode = c.nRunMode;
  }));
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState >= JIX_CUE_STATE_COMPLETED; }, 7000)) << "the test ends itself";
  settle();
  if (c.bCloseEditor) {
    jixtest::closeEditorWindow();
    settle();
    ASSERT_FALSE(gbEditorOpen);
  }

  go();
  ASSERT_TRUE(reaches(q1_, JIX_CUE_STATE_PLAYING, 500));
  run(500);
  const int64_t fFired = frame();
  ASSERT_NO_FATAL_FAILURE(fire(c));
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "the change runs again";
  ASSERT_TRUE(runUntil([&] { return aCue[q2_].nCueState == JIX_CUE_STATE_READY; }, 1000))
      << "ready to fire again: " << aCue[q2_].nCueState;
  EXPECT_EQ(change().nSubState, JIX_CUE_STATE_READY);
  run(600);
  EXPECT_EQ(takeBoxes(), "");

  const audiotest::tyWav w = heard();
  const int64_t fBefore = fFired - devFrames(100), fAfter = fFired + devFrames(500);
  ASSERT_LT(fAfter, w.frames());
  ASSERT_GT(w.at(fBefore, 0), 0.1f) << "the target plays before the change";
  EXPECT_NEAR(dB(w.at(fAfter, 0) / w.at(fBefore, 0)), -12.0, 0.1) << "the change heard, from -6 to -18 dB";
}
INSTANTIATE_TEST_SUITE_P(
    Cues, EditorLevelChangeFiredAfterItsTest,
    ::testing::Values(tyRefireCase{"hotkeyEditorClosed", JIX_ACT_HK_TRIGGER, 0, true},
                      tyRefireCase{"hotkeyEditorOpen", JIX_ACT_HK_TRIGGER, 0, false},
                      tyRefireCase{"calledEditorClosed", JIX_ACT_CALL_CUE, 0, true},
                      tyRefireCase{"calledEditorOpen", JIX_ACT_CALL_CUE, 0, false},
                      tyRefireCase{"outOfOrderEditorClosed", 0, 1, true},
                      tyRefireCase{"outOfOrderEditorOpen", 0, 1, false}),
    [](const ::testing::TestParamInfo<tyRefireCase>& i) { return std::string(i.param.sWhat); });

// While a playlist target's later file plays, the panel's row follows the
// level the test moves, as it does while the first file plays.
TEST_F(EditorLevelChange, TheRowsFollowAPlaylistTargetsLaterFileDuringTheTest) {
  ASSERT_NO_FATAL_FAILURE(playIntoSecondFile("-20", 2000));
  const int kSecond = k2_;
  run(200);
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  run(1000);
  editUpdateDisplay(1);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "halfway through the change";
  const double fNowDB = dB(aAud[kSecond].fCurrLevel[0]);
  ASSERT_GT(fNowDB, -18.0);
  ASSERT_LT(fNowDB, -2.0);
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), levelToDBString(aAud[kSecond].fCurrLevel[0]))
      << "the level the file now plays at, on its way from 0 to -20 dB";
  click(gWQL.btnLCStop);
  EXPECT_EQ(takeBoxes(), "");
}

// The kind of target the panel found is that of the change shown now: a
// change whose target comes after it (its cue moved above it) finds none
// before it, and does not take the earlier change that the change shown
// before it followed, nor its "Fade In ignored." note.
TEST_F(EditorLevelChange, AChangeWhoseTargetComesAfterItTakesNothingFromTheChangeShownBefore) {
  int q3 = -1, q4 = -1, j5 = -1;
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD, 8000, false, [&] {
    q3 = addCue("Q3");
    aSub[addLevelChange(q3, "Q1", "-20", 1000, JIX_FADE_STD)].sSubDescr = aCue[q3].sDescr = "Again";
    q4 = addCue("Q4");
    aSub[addLevelChange(q4, "Q5", "-20", 1000, JIX_FADE_STD)].sSubDescr = aCue[q4].sDescr = "Later target";
    const int q5 = addCue("Q5");
    aCue[q5].sDescr = "Later";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("later.wav", 44100, 24, 44100 * 4, [](int64_t, int) { return kTone; });
    j5 = addAudioSub(q5, it);
  }));
  aAud[k1_].nFadeInTime = 2000;
  aAud[itemOf(j5)].nFadeInTime = 2000;
  clickNode(aCue[q3].nNodeKey);
  editUpdateDisplay(1);
  ASSERT_EQ(guiGetGadgetText(gWQL.lblLCLCInfo), "Fade In ignored.") << "it follows the earlier change of Q1";
  clickNode(aCue[q4].nNodeKey);
  ASSERT_EQ(aSub[nEditSubPtr].nLCSubPtr, j5);
  editUpdateDisplay(1);
  EXPECT_EQ(guiGetGadgetText(gWQL.lblLCLCInfo), "") << "a test of it plays the target's fade-in";
  EXPECT_NE(sLCTargetType, "L");
  EXPECT_EQ(takeBoxes(), "");
}

// Reset is offered exactly while a row differs from before the change, also
// when the difference was typed rather than dragged.
TEST_F(EditorLevelChange, ResetFollowsALevelOrPanTypedIntoItsRow) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-6", 1000, JIX_FADE_STD));
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "the change keeps the item's own -6 dB";
  typeInto(gWQL.txtLCDBLevel[0], "-12");
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-12.0");
  EXPECT_TRUE(getEnabled(gWQL.cmdLCReset)) << "a typed level differs from before the change";
  typeInto(gWQL.txtLCDBLevel[0], "-6");
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "typed back to the level before the change";
  ASSERT_TRUE(getEnabled(gWQL.txtLCPan[0])) << "the device is stereo";
  typeInto(gWQL.txtLCPan[0], "300");
  EXPECT_TRUE(getEnabled(gWQL.cmdLCReset)) << "a typed pan differs from before the change";
  typeInto(gWQL.txtLCPan[0], "500");
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "typed back to the centre";
  choose(gWQL.cboAbsRel, 1);
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "as a change it is none";
  typeInto(gWQL.txtLCDBLevel[0], "+3");
  EXPECT_TRUE(getEnabled(gWQL.cmdLCReset)) << "a typed change of +3 dB";
  typeInto(gWQL.txtLCDBLevel[0], "0");
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "a typed change of 0 dB is none";
  typeInto(gWQL.txtLCDBLevel[0], "+3");
  ASSERT_TRUE(getEnabled(gWQL.cmdLCReset));
  click(gWQL.chkLCInclude[0]);
  ASSERT_FALSE(change().bLCInclude[0]);
  EXPECT_FALSE(getEnabled(gWQL.cmdLCReset)) << "the row left out is no change";
  EXPECT_EQ(takeBoxes(), "");
}

// The change's display panel shows the level it goes to as the editor sets
// it: typed, stepped by the level keys, and reset.
TEST_F(EditorLevelChange, ItsPanelShowsTheLevelSetInTheEditorAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-12", 1000, JIX_FADE_STD));
  int n = -1;
  for (int i = 0; i <= gnLastDispPanel; i++)
    if (gaDispPanel[i].nCuePtr == q2_) n = i;
  ASSERT_GE(n, 0) << "Q2 has a panel";
  const auto panelLevel = [&] { return Sld_GetLevel(gaPnlVars[n].sldLevel[0]); };
  EXPECT_FLOAT_EQ(panelLevel(), dbStringToLevel("-12"));
  typeInto(gWQL.txtLCDBLevel[0], "-20");
  EXPECT_FLOAT_EQ(panelLevel(), dbStringToLevel("-20")) << "typed";
  const std::string sIncrement = grGeneralOptions.sDBIncrement;
  grGeneralOptions.sDBIncrement = "1.0";
  chooseMenu(WET, JIX_WETF_IncLevels);
  grGeneralOptions.sDBIncrement = sIncrement;
  ASSERT_EQ(change().sLCReqdDBLevel[0], "-19.0");
  EXPECT_FLOAT_EQ(panelLevel(), dbStringToLevel("-19")) << "stepped up by 1 dB";
  click(gWQL.cmdLCReset);
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], aAud[k1_].fBVLevel[0]);
  EXPECT_FLOAT_EQ(panelLevel(), aAud[k1_].fBVLevel[0]) << "reset to the level before the change";
  EXPECT_EQ(takeBoxes(), "");
}

// The cue list's length column shows how long the change runs: a duration
// typed in the panel, and one time for all turned on over rows of different
// times, show there at once, as the production reopened shows them.
TEST_F(EditorLevelChange, ItsLengthInTheCueListFollowsTheDurationSetInTheEditor) {
  addTwoDeviceChange();
  aSub[j2_].bLCInclude[1] = true;
  aSub[j2_].sLCReqdDBLevel[1] = "-30";
  aSub[j2_].nLCTime[1] = 3000;
  aSub[j2_].bLCSameTime = false;
  aSub[j2_].bLCSameTimeUnset = false;
  openEditorOnCue(q2_);
  ASSERT_EQ(gsEditorSubType, "L");
  const auto length = [&] { return cueListCell(q2_, JIX_GRDCUES_COL_DU); };
  ASSERT_EQ(length(), getSubLengthForGrid(j2_));
  ASSERT_EQ(length(), timeToStringBWZ(3000, 3000)) << "the longer device's time";
  typeInto(gWQL.txtLCTime[1], "4");
  ASSERT_EQ(change().nLCTime[1], 4000);
  EXPECT_EQ(length(), timeToStringBWZ(4000, 4000)) << "typed";
  click(gWQL.chkLCSameTime);
  ASSERT_TRUE(change().bLCSameTime);
  ASSERT_EQ(change().nLCMaxTime, 1000);
  EXPECT_EQ(length(), timeToStringBWZ(1000, 1000)) << "one time for all: the first device's";
  chooseMenu(WET, JIX_WETF_Undo);
  ASSERT_FALSE(change().bLCSameTime);
  EXPECT_EQ(length(), timeToStringBWZ(4000, 4000)) << "undone";
  EXPECT_EQ(takeBoxes(), "");
}

// A random playlist's test plays the file that comes first in its order,
// which need not be the first file of the list: the start is checked
// against the length of the file that plays.
TEST_F(EditorLevelChange, ATestStartPastTheLengthOfARandomListsFirstFileToPlayIsRefused) {
  q1_ = addCue("Q1");
  aCue[q1_].sDescr = "List";
  const auto tone = [](int64_t, int) { return kTone; };
  j1_ = addPlaylist(q1_, {pcmWav("long.wav", 48000, 16, 48000 * 4, tone), pcmWav("short.wav", 48000, 16, 48000 / 2, tone)});
  aSub[j1_].bPLRandom = true;
  setDerivedSubFields(j1_, true);
  const int kLong = aSub[j1_].nFirstAudIndex, kShort = aAud[kLong].nNextAudIndex;
  ASSERT_GT(kShort, 0);
  q2_ = addCue("Q2");
  j2_ = addLevelChange(q2_, "Q1", "-12", 1000, JIX_FADE_LIN);
  aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change level of Q1";
  aSub[j2_].nLCStartAt = 2000;
  openEditorOnCue(q2_);
  ASSERT_EQ(nEditSubPtr, j2_);
  // The short file drawn first (each draw is even odds).
  for (int n = 0; n < 64 && aSub[j1_].nFirstPlayIndex != kShort; n++) generatePlayOrder(j1_, true);
  ASSERT_EQ(aSub[j1_].nFirstPlayIndex, kShort);
  const int nShort = aAud[kShort].nCueDuration;
  ASSERT_GT(nShort, 400);
  ASSERT_LT(nShort, 600);
  takeBoxes();
  click(gWQL.btnLCPlay);
  run(100);
  EXPECT_EQ(takeBoxes(), Lang("Common", "ValErr") + "\t" +
                             LangWithParams("WQL", "StartTooHigh", timeToStringT(2000), timeToStringT(nShort)) + "\n");
  EXPECT_FALSE(isActiveState(aSub[j1_].nSubState)) << aSub[j1_].nSubState;
}

// A level typed while a playlist target's later file plays is heard at once
// on that file, as it is on the first: the test plays the list on, and the
// required level belongs to the whole list.
TEST_F(EditorLevelChangeAtRequired, ALevelTypedWhileAPlaylistsLaterFilePlaysIsHeardAtOnce) {
  ASSERT_NO_FATAL_FAILURE(playIntoSecondFile("-12", 1000));
  run(200);
  typeInto(gWQL.txtLCDBLevel[0], "-18");
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-18"));
  const int64_t fTyped = frame();
  run(600);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fTyped + devFrames(300), 0) / kTone), -18.0 + dB(aAud[k2_].fRelLevel / 100.0), 0.1);
  EXPECT_EQ(takeBoxes(), "");
}

// A relative change typed while a playlist target's later file plays shows
// beside it the level it comes to, as it does while the first file plays.
TEST_F(EditorLevelChangeAtRequired, ARelativeChangeTypedWhileAPlaylistsLaterFilePlaysShowsItsLevel) {
  ASSERT_NO_FATAL_FAILURE(playIntoSecondFile("-6", 1000, true));
  run(200);
  typeInto(gWQL.txtLCDBLevel[0], "-8");
  ASSERT_EQ(change().sLCReqdDBLevel[0], "-8");
  EXPECT_TRUE(getVisible(gWQL.txtLCDBActualLevel[0]));
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBActualLevel[0]),
            "= " + relDBLevelToString(levelToDBSingle(change().fLCInitBVLevel[0]) - 8.0f));
  click(gWQL.btnLCStop);
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}

// Played at the required level, a playlist target plays on at that level:
// its later file starts at its share of the list's required level, as the
// first did, and so does one that starts after a level was typed while the
// first file played. The list's own level is 0 dB.
struct tyLaterFileCase {
  const char* sWhat;
  bool bRelative;
  const char* sTyped;  // typed while the first file plays; empty for none
  float fListDB;       // the level of the whole list the later file plays at
};
class EditorLevelChangeLaterFileAtRequired : public RequiredLevelOn,
                                             public ::testing::WithParamInterface<tyLaterFileCase> {};

TEST_P(EditorLevelChangeLaterFileAtRequired, StartsAtTheRequiredLevel) {
  const tyLaterFileCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(playIntoSecondFile(c.bRelative ? "-6" : "-12", 1000, c.bRelative, c.sTyped));
  ASSERT_FLOAT_EQ(aSub[j1_].fPLMastBVLevel[0], 1.0f);
  const int64_t fSecond = frame();
  run(400);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fSecond + devFrames(200), 0) / kTone), c.fListDB + dB(aAud[k2_].fRelLevel / 100.0), 0.1);
  gnNewLCAbsRel = 0;
  EXPECT_EQ(takeBoxes(), "");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorLevelChangeLaterFileAtRequired,
    ::testing::Values(tyLaterFileCase{"absolute", false, "", -12.0f}, tyLaterFileCase{"relative", true, "", -6.0f},
                      tyLaterFileCase{"typedAbsolute", false, "-18", -18.0f},
                      tyLaterFileCase{"typedRelative", true, "-9", -9.0f}),
    [](const ::testing::TestParamInfo<tyLaterFileCase>& i) { return std::string(i.param.sWhat); });

// After an earlier change of the same playlist (to -20 dB), the test starts
// the list at the level that change left it at, and the list plays on at it:
// its later file starts there too, and the change tested on that file moves
// from there, not from the list's own level (0 dB).
TEST_F(EditorLevelChange, APlaylistTestedAfterAnEarlierChangePlaysItsLaterFileAtThatChangesLevel) {
  ASSERT_NO_FATAL_FAILURE(playIntoSecondFile("-6", 1000, false, "", [&] {
    const int q = addCue("Q1A");
    aSub[addLevelChange(q, "Q1", "-20", 500, JIX_FADE_STD)].sSubDescr = aCue[q].sDescr = "Earlier";
  }));
  ASSERT_EQ(sLCTargetType, "L");
  ASSERT_FLOAT_EQ(aSub[j1_].fPLMastBVLevel[0], 1.0f);
  const double fShare = dB(aAud[k2_].fRelLevel / 100.0);
  const int64_t fSecond = frame();
  run(300);
  click(gWQL.cmdTestLevelChange);
  const int64_t fTest = frame();
  run(300);
  click(gWQL.btnLCStop);
  settle();
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fSecond + devFrames(150), 0) / kTone), -20.0 + fShare, 0.1) << "the later file";
  const double fStart = dB(w.at(fTest + devFrames(40), 0) / kTone) - fShare;
  EXPECT_LT(fStart, -15.0) << "the change starts from -20 dB";
  EXPECT_GT(fStart, -21.0);
  EXPECT_EQ(takeBoxes(), "");
}

// A video target played at the required level plays on at it: its clip,
// which follows a still (a still has no sound of its own), is heard at its
// share of the required -12 dB, not at the video's own level, and so again
// each time the test is stopped and played again.
TEST_F(RequiredLevelOn, AVideoTargetsLaterItemStartsAtTheRequiredLevel) {
  int kStill = 0;
  ASSERT_NO_FATAL_FAILURE(openOnStillThenClip(kStill));
  ASSERT_EQ(change().nLCAbsRel, 0);
  typeInto(gWQL.txtLCDBLevel[0], "-12");
  ASSERT_FLOAT_EQ(change().fLCReqdLevel[0], dbStringToLevel("-12"));
  expectTheClipOnEachPlayAt(-12.0);
  EXPECT_EQ(takeBoxes(), "");
}

// Played at its own level, the same clip is heard at its share of the
// video's -6 dB on each Play.
TEST_F(EditorLevelChange, AVideoTargetsLaterItemPlaysAtTheVideosLevelOnEachPlay) {
  int kStill = 0;
  ASSERT_NO_FATAL_FAILURE(openOnStillThenClip(kStill, "-6"));
  typeInto(gWQL.txtLCDBLevel[0], "-12");
  expectTheClipOnEachPlayAt(-6.0);
  EXPECT_EQ(takeBoxes(), "");
}

// A duration is asked for only where the change moves something: with its
// duration cleared, a change that leaves the level where it stands is saved,
// one that moves it is refused, relative or absolute alike.
TEST_F(EditorLevelChange, AClearedDurationIsRefusedOnlyWhereTheLevelMoves) {
  const struct {
    const char* sLevel;
    bool bRelative, bRefused;
  } kCases[] = {{"+0", true, false}, {"+6", true, true}, {"-6", false, false}, {"-12", false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sLevel);
    const std::string sTarget = std::string("Q1 ") + c.sLevel;
    q1_ = addCue(sTarget);
    aCue[q1_].sDescr = "Tone";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("tone.wav", 44100, 16, 44100, [](int64_t, int) { return kTone; });
    it.sDBLevel = "-6";
    j1_ = addAudioSub(q1_, it);
    q2_ = addCue(std::string("Q2 ") + c.sLevel);
    j2_ = addLevelChange(q2_, sTarget, c.sLevel, 1000, JIX_FADE_STD, c.bRelative);
    aSub[j2_].sSubDescr = aCue[q2_].sDescr = "Change";
    aSub[j2_].bLCSameTime = false;
    aSub[j2_].bLCSameTimeUnset = false;
    openEditorOnCue(q2_);
    ASSERT_EQ(nEditSubPtr, j2_);
    clearField(gWQL.txtLCTime[0]);
    ASSERT_LT(change().nLCTime[0], 0) << "the duration is cleared";
    ASSERT_EQ(takeBoxes(), "");
    EXPECT_EQ(valSub(), c.bRefused ? 0 : 1);
    const std::string sBoxes = takeBoxes();
    if (c.bRefused) EXPECT_NE(sBoxes.find("must be entered (may be 0) for device 1 Front"), std::string::npos) << sBoxes;
    else EXPECT_EQ(sBoxes, "");
  }
}

// A relative change deeper than -75 dB (heard from a level above 0 dB) reads
// as the change it plays, typed or shown again, not as -75.0.
TEST_F(EditorLevelChange, ARelativeChangeBelowTheFloorReadsAsItPlays) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("+0.9", 1000, JIX_FADE_STD, 6000, true));
  typeInto(gWQL.txtLCDBLevel[0], "-80");
  typeInto(gWQL.txtLCTime[0], "2");
  EXPECT_EQ(change().sLCReqdDBLevel[0], "-80");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-80.0");
  clickNode(aCue[q1_].nNodeKey);
  clickNode(aCue[q2_].nNodeKey);
  ASSERT_EQ(gsEditorSubType, "L");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "-80.0") << "shown again";
  typeInto(gWQL.txtLCDBLevel[0], "+2");
  EXPECT_EQ(guiGetGadgetText(gWQL.txtLCDBLevel[0]), "+2.0");
  EXPECT_EQ(takeBoxes(), "");
  gnNewLCAbsRel = 0;
}

namespace {
// Another target chosen for a level change renames the change's device row
// on its display panel at once, and an undo names the first target's again.
TEST_F(EditorLevelChange, ItsPanelNamesTheDeviceOfTheTargetChosen) {
  addOutput("Rear", "3-4");
  q1_ = addCue("Q1");
  showtest::tyItemSpec it;
  it.sFile = pcmWav("tone.wav", 48000, 16, 48000, [](int64_t, int) { return kTone; });
  j1_ = addAudioSub(q1_, it);
  aCue[q1_].sDescr = "Tone";
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "Rear tone";
  it.sFile = pcmWav("rear.wav", 48000, 16, 48000, [](int64_t, int) { return kTone; });
  it.sOutput = "Rear";
  const int j2 = addAudioSub(q2, it);
  const int q3 = addCue("Q3");
  const int jL = addLevelChange(q3, "Q1", "-12", 1000, JIX_FADE_STD);
  aSub[jL].sSubDescr = aCue[q3].sDescr = "Change level";
  openEditorOnCue(q3);
  ASSERT_EQ(nEditSubPtr, jL);
  auto panelDevice = [&] {
    for (int n = 0; n <= gnLastDispPanel; n++)
      if (gaDispPanel[n].nSubPtr == jL) return guiGetGadgetText(gaPnlVars[n].lblDevice[0]);
    return std::string("(no panel shows the change)");
  };
  ASSERT_EQ(panelDevice(), "Front");
  const struct {
    const char* sWhat;
    std::function<void()> act;
    int nTarget;
    const char* sDev;
  } steps[] = {
      {"Q2 chosen", [&] { chooseItem(gWQL.cboLCCue, indexForComboBoxText(gWQL.cboLCCue, buildLCCueForCBO(j2), -1)); },
       j2, "Rear"},
      {"undone", [this] { undo(); }, j1_, "Front"},
  };
  for (const auto& step : steps) {
    step.act();
    settleAfter(600);
    ASSERT_EQ(aSub[jL].nLCSubPtr, step.nTarget) << step.sWhat;
    EXPECT_EQ(panelDevice(), step.sDev) << step.sWhat;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A device the target loses for a while stays in a level change acting on
// it, though the change was edited meanwhile (a time typed for its other
// row): once the device is back, by Undo or chosen again, the change moves
// it again as it did, its row is ticked, and a save keeps it in.
TEST_F(EditorLevelChange, ADeviceTheTargetLosesAndGetsBackStaysInItsChange) {
  addTwoDeviceChange();
  aSub[j2_].bLCInclude[1] = true;
  aSub[j2_].sLCReqdDBLevel[1] = "-30";
  aSub[j2_].fLCReqdLevel[1] = dbStringToLevel("-30");
  aSub[j2_].nLCTime[1] = 1000;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1_));
  ASSERT_EQ(nEditAudPtr, k1_);
  const auto chooseRear = [this](const std::string& sDev) {
    clickNode(aCue[q1_].nNodeKey);
    ASSERT_EQ(nEditAudPtr, k1_);
    const int c = gWQF.cboLogicalDevF[1];
    guiSetActiveGadget(c);
    settle();
    guiSetGadgetState(c, indexForComboBoxText(c, sDev, -1));
    settleAfter(600);
    ASSERT_EQ(aAud[k1_].sLogicalDev[1], sDev);
  };
  const auto showChange = [this] {
    clickNode(aCue[q2_].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j2_);
  };
  const std::pair<const char*, std::function<void()>> aBack[] = {
      {"undone", [this] {
         undo();
         undo();
       }},
      {"chosen again", [&] { chooseRear("Rear"); }}};
  for (const auto& [sHow, back] : aBack) {
    SCOPED_TRACE(sHow);
    ASSERT_NO_FATAL_FAILURE(chooseRear(""));
    ASSERT_NO_FATAL_FAILURE(showChange());
    typeInto(gWQL.txtLCTime[0], "2");
    ASSERT_EQ(change().nLCTime[0], 2000);
    back();
    ASSERT_EQ(aAud[k1_].sLogicalDev[1], "Rear");
    ASSERT_NO_FATAL_FAILURE(showChange());
    EXPECT_TRUE(change().bLCInclude[1]) << "in the change again with its device";
    EXPECT_EQ(change().sLCReqdDBLevel[1], "-30.0");
    EXPECT_EQ(getOwnState(gWQL.chkLCInclude[1]), 1) << "its row ticked";
  }
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  const int q = getCuePtr("Q2");
  ASSERT_GT(q, 0);
  EXPECT_TRUE(aSub[aCue[q].nFirstSubIndex].bLCInclude[1]) << "saved in the change";
}

}  // namespace

// The target held by Pause while the test changes it, its curve one the
// audio library slides (linear) or one the show steps (standard): the
// change goes on by the clock, and once Play resumes the target it is heard
// where the change has got to by then, not where the pause caught it. Held
// past the change's end, it resumes at the change's level; resumed half way
// through, it goes on along the change and reaches its level at its end.
class EditorLevelChangePaused : public EditorLevelChange, public ::testing::WithParamInterface<std::tuple<int, int>> {};
TEST_P(EditorLevelChangePaused, ResumesWhereTheChangeHasGotTo) {
  const auto [nType, nHeldMs] = GetParam();
  constexpr int kTime = 2000;
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", kTime, nType, 12000));
  run(100);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  run(300);
  const int64_t fTest = frame();
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  run(500);
  click(gWQL.btnLCPause);
  ASSERT_EQ(aAud[k1_].nAudState, JIX_CUE_STATE_PAUSED);
  const double fHeldDB = dB(aAud[k1_].fCurrLevel[0]);
  ASSERT_GT(fHeldDB, -16.0) << "paused well before the change's level";
  run(nHeldMs);
  click(gWQL.btnLCPlay);
  ASSERT_EQ(aAud[k1_].nAudState, JIX_CUE_STATE_PLAYING) << "Play resumes the held target";
  const int64_t fResume = frame();
  expectResumedOnToTheChangesLevel(fTest, fResume, kTime, -6.0, -18.0);
}
INSTANTIATE_TEST_SUITE_P(CurvesAndPauses, EditorLevelChangePaused,
                         ::testing::Combine(::testing::Values(JIX_FADE_LIN, JIX_FADE_STD), ::testing::Values(400, 2500)));
// The same in a show: Q2's linear change of Q1 runs while Q1 is paused from
// the cue list and resumed after the change's time; Q1 is heard at the
// change's level from the resume on.
TEST_F(EditorLevelChange, AShowsChangeOfAPausedTargetIsHeardAtItsLevelAfterTheResume) {
  ASSERT_NO_FATAL_FAILURE(openOnChange("-18", 2000, JIX_FADE_LIN, 12000));
  ASSERT_NO_FATAL_FAILURE(closeEditorAndGoBoth());
  ASSERT_TRUE(runUntil([&] { return change().nSubState == JIX_CUE_STATE_CHANGING_LEVEL; }, 500)) << change().nSubState;
  run(500);
  pauseCue(q1_, false);
  ASSERT_EQ(aAud[k1_].nAudState, JIX_CUE_STATE_PAUSED);
  ASSERT_GT(dB(aAud[k1_].fCurrLevel[0]), -16.0) << "paused well before the change's level";
  run(2500);
  resumeCue(q1_);
  const int64_t fResume = frame();
  run(1000);
  settle();
  const audiotest::tyWav w = heard();
  for (int ms : {60, 400, 900})
    EXPECT_NEAR(dB(std::fabs(w.at(fResume + devFrames(ms), 0)) / kTone), -18.0, 0.1) << ms << " ms after the resume";
  EXPECT_EQ(takeBoxes(), "");
}

// A playlist's file held by Pause while the test changes the playlist's
// level linearly: the change goes on by the clock, and once Play resumes the
// file it is heard where the change has got to, not where the pause caught
// it. The file plays at 25 % of the list (12 dB below), from -6 dB of the
// list to -18 dB over a second: -18 dB heard before, -30 dB at the end.
class EditorLevelChangeListPaused : public EditorLevelChange, public ::testing::WithParamInterface<int> {};
TEST_P(EditorLevelChangeListPaused, ResumesWhereTheChangeHasGotTo) {
  const int nHeldMs = GetParam();
  constexpr int kTime = 1000;
  ASSERT_NO_FATAL_FAILURE(playPlaylistChange("-18", 8));
  run(300);
  const int64_t fTest = frame();
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  run(300);
  click(gWQL.btnLCPause);
  ASSERT_EQ(aAud[k1_].nAudState, JIX_CUE_STATE_PAUSED);
  run(nHeldMs);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nAudState == JIX_CUE_STATE_PLAYING; }, 500)) << aAud[k1_].nAudState;
  const int64_t fResume = frame();
  expectResumedOnToTheChangesLevel(fTest, fResume, kTime, -18.0, -30.0);
}
INSTANTIATE_TEST_SUITE_P(Pauses, EditorLevelChangeListPaused, ::testing::Values(200, 1500));

// A video's clip held by Pause while the test changes the video's sound
// linearly (-6 dB to -18 dB over 600 ms): the change goes on by the clock,
// and once Play resumes the clip its sound is heard at the change's level.
TEST_F(EditorLevelChange, AVideoHeldDuringALinearChangeResumesAtItsLevel) {
  ASSERT_NO_FATAL_FAILURE(openOnClipAndChange([](tySub& v) {
    v.sPLMastDBLevel[0] = "-6";
    v.fPLMastBVLevel[0] = dbStringToLevel("-6");
  }));
  choose(gWQL.cboLCCue, 1);
  ASSERT_TRUE(change().bLCTargetIsA);
  aSub[j2_].nLCType = JIX_FADE_LIN;
  typeInto(gWQL.txtLCDBLevel[0], "-18");
  aSub[j2_].nLCTime[0] = 600;
  aSub[j2_].nLCMaxTime = 600;
  click(gWQL.btnLCPlay);
  const int kClip = aSub[j1_].nFirstPlayIndex;
  ASSERT_TRUE(playUntil([&] { return aAud[kClip].nAudState == JIX_CUE_STATE_PLAYING; }, 3000))
      << aAud[kClip].nAudState;
  playFor(200);
  const int64_t fTest = frame();
  click(gWQL.cmdTestLevelChange);
  ASSERT_EQ(change().nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  playFor(200);
  const int64_t fPause = frame();
  click(gWQL.btnLCPause);
  ASSERT_EQ(aAud[kClip].nAudState, JIX_CUE_STATE_PAUSED);
  playFor(800);
  click(gWQL.btnLCPlay);
  ASSERT_TRUE(playUntil([&] { return aAud[kClip].nAudState == JIX_CUE_STATE_PLAYING; }, 1000))
      << aAud[kClip].nAudState;
  const int64_t fResume = frame();
  playFor(500);
  click(gWQL.btnLCStop);
  run(100);
  settle();
  const audiotest::tyWav w = heard();
  const double fShare = dB(aAud[kClip].fRelLevel / 100.0);
  EXPECT_NEAR(clipDB(w, 0, fTest - devFrames(150), fTest - devFrames(50)), -6.0 + fShare, 0.2) << "before the Test";
  EXPECT_NEAR(clipDB(w, 0, fResume + devFrames(100), fResume + devFrames(400)), -18.0 + fShare, 0.2)
      << "resumed after the change's end";
  const double fHeldDB = clipDB(w, 0, fPause - devFrames(60), fPause - devFrames(20));
  EXPECT_GT(fHeldDB, -16.0 + fShare) << "paused well before the change's level";
  EXPECT_LT(fHeldDB, -7.0 + fShare) << "paused in the change";
  EXPECT_EQ(takeBoxes(), "");
}
