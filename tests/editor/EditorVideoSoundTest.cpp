// The sound group of the video and image panel: the video-audio device or
// mute, the sub-cue's level and pan from their sliders and texts into every
// item, the current item's relative level, and the field groups that follow
// the current item's kind of file.
#include "EditorVideoFixture.h"

#include <algorithm>
#include <functional>

#include "common/Levels.h"
#include "model/UndoRedo.h"

using namespace videotest;

namespace {

class EditorVideoSound : public EditorVideo {
 protected:
  void TearDown() override {
    if (bSaved_) grProd.aVidAudLogicalDevs = saved_;
    EditorVideo::TearDown();
  }
  // The panel on the three items with the production's video-audio devices
  // Front at -6 dB and Rear at -12 dB listed; the sub-cue on no device and
  // at level 0 unless given.
  void openOnSound(const std::string& sDev = "", float fLevel = 0.0f) {
    ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
    saved_ = grProd.aVidAudLogicalDevs;
    bSaved_ = true;
    for (tyVidAudLogicalDev& d : grProd.aVidAudLogicalDevs) d = tyVidAudLogicalDev{};
    grProd.aVidAudLogicalDevs[0].sLogicalDev = "Front";
    grProd.aVidAudLogicalDevs[0].sDfltDBLevel = "-6.0";
    grProd.aVidAudLogicalDevs[2].sLogicalDev = "Rear";
    grProd.aVidAudLogicalDevs[2].sDfltDBLevel = "-12.0";
    tySub& s = aSub[s_];
    s.sVideoLogicalAudioDev = sDev;
    s.bMuteVideoAudio = false;
    s.fPLMastBVLevel[0] = fLevel;
    s.sPLMastDBLevel[0] = levelToDBString(fLevel);
    s.fPLPan[0] = 0.0f;
    WQA_populateCboVidAudLogicalDevs();
    displaySub(s_, 0, 0);
  }
  int comboIndex(const std::string& sText) const {
    for (int i = 0; i < guiCountGadgetItems(gWQA.cboVidAudLogicalDev); i++)
      if (guiGetGadgetItemText(gWQA.cboVidAudLogicalDev, i) == sText) return i;
    return -1;
  }
  std::array<tyVidAudLogicalDev, JIX_MAX_VIDAUD_LOGICAL_DEV> saved_;
  bool bSaved_ = false;
};

// The combo lists the named devices in device order with their numbers and
// "Mute Audio" last; a first device brings its default level, a second one
// keeps the level, the same one again records nothing.
TEST_F(EditorVideoSound, ADeviceChoiceSetsTheDeviceAndAFirstDevicesLevel) {
  ASSERT_NO_FATAL_FAILURE(openOnSound());
  EXPECT_EQ(comboTexts(gWQA.cboVidAudLogicalDev), (std::vector<std::string>{"Front", "Rear", "Mute Audio"}));
  const int c = gWQA.cboVidAudLogicalDev;
  EXPECT_EQ(guiGetGadgetItemData(c, 0), 0);
  EXPECT_EQ(guiGetGadgetItemData(c, 1), 2);
  EXPECT_EQ(guiGetGadgetItemData(c, 2), -1);
  const tySub& s = aSub[s_];
  chooseItem(c, comboIndex("Rear"));
  EXPECT_EQ(s.sVideoLogicalAudioDev, "Rear");
  EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], dbStringToLevel("-12.0"));
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDBLevel), "-12.0");
  for (int k : items_) EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], s.fPLMastBVLevel[0] * aAud[k].fRelLevel / 100.0f);
  chooseItem(c, comboIndex("Front"));
  EXPECT_EQ(s.sVideoLogicalAudioDev, "Front");
  EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], dbStringToLevel("-12.0")) << "a later device keeps the level";
  const int nGroups = grUndo.nUndoGroupPtr;
  chooseItem(c, comboIndex("Front"));
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "the device it already has is no change";
  chooseItem(c, comboIndex("Mute Audio"));
  EXPECT_TRUE(s.bMuteVideoAudio);
  EXPECT_EQ(s.sVideoLogicalAudioDev, "");
  EXPECT_FALSE(Sld_GetEnabled(gWQA.sldLevel));
  EXPECT_FALSE(getEnabled(gWQA.txtSubDBLevel));
  EXPECT_FALSE(getEnabled(gWQA.btnSubCenter));
}

// The cue list's row names the device chosen, or mute, at once, and again
// the one an undo puts back (the choices made one after the other in the
// combo are one step to undo).
TEST_F(EditorVideoSound, TheCueListRowNamesTheDeviceChosen) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  const auto devices = [&] { return cueListCell(q_, JIX_GRDCUES_COL_SD); };
  chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Rear"));
  EXPECT_NE(devices().find("a:Rear"), std::string::npos) << devices();
  chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Mute Audio"));
  EXPECT_NE(devices().find("a:" + Lang("Common", "Mute")), std::string::npos) << devices();
  undo();
  ASSERT_EQ(aSub[s_].sVideoLogicalAudioDev, "Front");
  EXPECT_NE(devices().find("a:Front"), std::string::npos) << devices();
}

// Muting a sub-cue that a level change acts on is refused with the level
// change's label; device, mute and undo history stay.
TEST_F(EditorVideoSound, MutingIsRefusedWhileALevelChangeActsOnTheSubCue) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  const int q = addCue("Q9");
  const int j = addSub(q, "L");
  aSub[j].bSubTypeL = aCue[q].bSubTypeL = true;
  aSub[j].nLCSubPtr = s_;
  aSub[j].sSubLabel = "Q9";
  jixtest::BoxLog boxes;
  const int nGroups = grUndo.nUndoGroupPtr;
  chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Mute Audio"));
  EXPECT_NE(boxes.take().find("Cannot mute audio because Level Change Cue Q9 operates on this Video Cue"),
            std::string::npos);
  EXPECT_FALSE(aSub[s_].bMuteVideoAudio);
  EXPECT_EQ(aSub[s_].sVideoLogicalAudioDev, "Front");
  EXPECT_EQ(guiGetGadgetText(gWQA.cboVidAudLogicalDev), "Front");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
}

// The level slider and the dB text set the sub-cue's level and every
// item's (scaled by its relative level); "-INF" is silence with the slider
// at its bottom; the relative level scales the current item alone, and
// without a device it is stored but no item level changes.
TEST_F(EditorVideoSound, LevelFromTheSliderAndTheTextReachesEveryItem) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  const tySub& s = aSub[s_];
  drag(gWQA.sldLevel, levelToSliderValue(0.25f, s.fPLTrimFactor[0]));
  EXPECT_NEAR(s.fPLMastBVLevel[0], 0.25f, 0.01f);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDBLevel), s.sPLMastDBLevel[0]);
  for (int k : items_) EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], s.fPLMastBVLevel[0] * aAud[k].fRelLevel / 100.0f);
  const struct {
    std::string sText;
    bool bValid;
    float fLevel;
  } kTexts[] = {{"-6", true, dbStringToLevel("-6")}, {"-INF", true, 0.0f}, {"loud", false, 0.0f}};
  for (const auto& t : kTexts) {
    SCOPED_TRACE(t.sText);
    jixtest::BoxLog boxes;
    EXPECT_EQ(typeAndLeave(gWQA.txtSubDBLevel, t.sText), t.bValid);
    EXPECT_EQ(boxes.take().empty(), t.bValid);
    EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], t.fLevel);
    for (int k : items_) EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], t.fLevel * aAud[k].fRelLevel / 100.0f);
  }
  EXPECT_EQ(Sld_GetValue(gWQA.sldLevel), Sld_GetMin(gWQA.sldLevel)) << "silence puts the slider at its bottom";
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "0"));
  selectRows({0});
  WQA_setCurrentItem(0, 0);
  drag(gWQA.sldRelLevel, 50);
  EXPECT_FLOAT_EQ(aAud[items_[0]].fRelLevel, 50.0f);
  EXPECT_FLOAT_EQ(aAud[items_[0]].fBVLevel[0], 0.5f);
  aSub[s_].sVideoLogicalAudioDev = "";
  drag(gWQA.sldRelLevel, 20);
  EXPECT_FLOAT_EQ(aAud[items_[0]].fRelLevel, 20.0f);
  EXPECT_FLOAT_EQ(aAud[items_[0]].fBVLevel[0], 0.5f) << "no device: the level stays";
}

// A level from the slider is a change of its own, undone by one Undo and
// left to be saved, also where no item's level follows it (every item at
// relative level 0) and between two gains a whole-number reading of the
// gain cannot tell apart.
TEST_F(EditorVideoSound, ALevelNoItemFollowsIsStillAChangeToUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  tySub& s = aSub[s_];
  for (int k : items_) aAud[k].fRelLevel = 0.0f;
  const struct {
    float fFrom, fTo;
  } kCases[] = {{0.9f, 0.7f}, {0.3f, 0.2f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.fFrom) + " to " + std::to_string(c.fTo));
    s.fPLMastBVLevel[0] = c.fFrom;
    s.sPLMastDBLevel[0] = levelToDBString(c.fFrom);
    displaySub(s_, 0, 0);
    settleAfter(20);
    const int nGroups = grUndo.nUndoGroupPtr;
    setLatestUndoGroupIdAtSave();
    grUndo.bChangedWithoutUndo = false;
    ASSERT_FALSE(changedSinceLastSave());
    drag(gWQA.sldLevel, levelToSliderValue(c.fTo, s.fPLTrimFactor[0]));
    ASSERT_NEAR(s.fPLMastBVLevel[0], c.fTo, 0.01f);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "the change is on the undo list";
    EXPECT_TRUE(changedSinceLastSave());
    for (int k : items_) EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], 0.0f);
    undo();
    settleAfter(40);
    EXPECT_FLOAT_EQ(aSub[s_].fPLMastBVLevel[0], c.fFrom);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  }
}

// The trim combo shows the sub-cue's trim as it is offered: the stored "0"
// of a new sub-cue (or "0dB", or none) as "0dB", "-10dB" as "-10"; showing
// it changes neither the trim nor the level, and a trim the combo does not
// offer shows none.
TEST_F(EditorVideoSound, TheTrimComboShowsTheStoredTrim) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  tySub& s = aSub[s_];
  const struct {
    std::string sTrim, sShown;
  } kTrims[] = {{"0", "0dB"}, {"-20", "-20"}, {"0dB", "0dB"}, {"-10dB", "-10"}, {"", "0dB"}, {"-7", ""}};
  for (const auto& t : kTrims) {
    SCOPED_TRACE("\"" + t.sTrim + "\"");
    s.sPLDBTrim[0] = t.sTrim;
    s.fPLTrimFactor[0] = dbTrimStringToFactor(t.sTrim);
    s.sPLMastDBLevel[0] = "-6.0";
    s.fPLMastBVLevel[0] = dbStringToLevel("-6.0");
    const int nGroups = grUndo.nUndoGroupPtr;
    displaySub(s_, 0, 0);
    settleAfter(20);
    EXPECT_EQ(guiGetGadgetText(gWQA.cboSubTrim), t.sShown);
    EXPECT_EQ(s.sPLDBTrim[0], t.sTrim);
    EXPECT_EQ(s.sPLMastDBLevel[0], "-6.0");
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  }
}

// A sub-cue whose device the production no longer lists is shown with no
// device chosen, and showing it leaves its device, level and pan as stored.
TEST_F(EditorVideoSound, ShowingADeviceNoLongerListedKeepsItsSound) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  tySub& s = aSub[s_];
  for (const std::string& sFirst : {std::string("Rear"), std::string("Mute")}) {
    SCOPED_TRACE("after " + sFirst);
    s.sVideoLogicalAudioDev = sFirst == "Mute" ? "" : sFirst;
    s.bMuteVideoAudio = sFirst == "Mute";
    displaySub(s_, 0, 0);
    settleAfter(20);
    s.sVideoLogicalAudioDev = "Gone";
    s.bMuteVideoAudio = false;
    s.fPLMastBVLevel[0] = 0.5f;
    s.sPLMastDBLevel[0] = levelToDBString(0.5f);
    s.fPLPan[0] = 0.25f;
    const int nGroups = grUndo.nUndoGroupPtr;
    displaySub(s_, 0, 0);
    settleAfter(20);
    EXPECT_EQ(guiGetGadgetState(gWQA.cboVidAudLogicalDev), -1);
    EXPECT_EQ(s.sVideoLogicalAudioDev, "Gone");
    EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], 0.5f);
    EXPECT_FLOAT_EQ(s.fPLPan[0], 0.25f);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  }
}

// A cleared level plays at full level, and the field and the trim take it
// as that level, not as silence.
TEST_F(EditorVideoSound, AClearedLevelIsTheFullLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 0.5f));
  const tySub& s = aSub[s_];
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, ""));
  EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], 1.0f) << "an empty level plays at 0 dB";
  EXPECT_EQ(s.sPLMastDBLevel[0], "0.0");
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDBLevel), "0.0");
  WQA_selectComboData(gWQA.cboSubTrim, -10);
  WQA_cboSubTrim_Click();
  EXPECT_EQ(s.sPLMastDBLevel[0], "-10.0");
  EXPECT_NEAR(s.fPLMastBVLevel[0], dbStringToLevel("-10"), 0.002f);
}

// The pan slider moves the items open for play only; a typed pan moves every
// item; "500" centres and greys the centre button, which a pan off centre
// lights.
TEST_F(EditorVideoSound, PanFromTheSliderAndTheText) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 1.0f));
  for (int k : items_) aAud[k].nFileState = 0, aAud[k].fPan[0] = 0.0f;
  aAud[items_[0]].nFileState = 1;
  drag(gWQA.sldPan, 750);
  EXPECT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.5f);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubPan), "750");
  EXPECT_FLOAT_EQ(aAud[items_[0]].fPan[0], 0.5f);
  EXPECT_FLOAT_EQ(aAud[items_[1]].fPan[0], 0.0f) << "not open: keeps its pan";
  EXPECT_TRUE(getEnabled(gWQA.btnSubCenter));
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubPan, "250"));
  EXPECT_FLOAT_EQ(aSub[s_].fPLPan[0], -0.5f);
  for (int k : items_) EXPECT_FLOAT_EQ(aAud[k].fPan[0], -0.5f);
  EXPECT_EQ(Sld_GetValue(gWQA.sldPan), 250);
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubPan, "500"));
  EXPECT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.0f);
  EXPECT_FALSE(getEnabled(gWQA.btnSubCenter));
  jixtest::BoxLog boxes;
  EXPECT_FALSE(typeAndLeave(gWQA.txtSubPan, "1200"));
  EXPECT_FALSE(boxes.take().empty());
  EXPECT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.0f);
}

// A pan typed in any accepted form reads back as the slider position it
// stored, also when the pan is unchanged: a cleared field is the centre,
// leading zeros drop.
TEST_F(EditorVideoSound, ATypedPanIsShownAsThePositionItStored) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 1.0f));
  const struct {
    const char* sTyped;
    const char* sShown;
    float fPan;
  } kCases[] = {{"750", "750", 0.5f}, {"", "500", 0.0f}, {"0250", "250", -0.5f}, {"00250", "250", -0.5f}};
  for (const auto& k : kCases) {
    EXPECT_TRUE(typeAndLeave(gWQA.txtSubPan, k.sTyped)) << "'" << k.sTyped << "'";
    EXPECT_FLOAT_EQ(aSub[s_].fPLPan[0], k.fPan) << "'" << k.sTyped << "'";
    EXPECT_EQ(guiGetGadgetText(gWQA.txtSubPan), k.sShown) << "'" << k.sTyped << "'";
    EXPECT_EQ(Sld_GetValue(gWQA.sldPan), panToSliderValue(k.fPan)) << "'" << k.sTyped << "'";
  }
}

// The current item's kind shows its field group: a video its video fields, a
// still image its picture fields and the transition; asked for none, neither.
TEST_F(EditorVideoSound, TheFieldGroupFollowsTheCurrentItemsKind) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 1.0f));
  const struct {
    int nRow;
    int bNoItem;
    bool bVideo, bPicture;
  } kCases[] = {{0, 0, true, false}, {1, 0, false, true}, {2, 0, false, true}, {1, 1, false, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nRow);
    nEditAudPtr = items_[c.nRow];
    WQA_fcFileFormat(c.bNoItem);
    EXPECT_EQ(getVisible(gWQA.cntVideoFields) != 0, c.bVideo);
    EXPECT_EQ(getVisible(gWQA.cntPictureFields) != 0, c.bPicture);
    EXPECT_EQ(getEnabled(gWQA.cboTransType) != 0, c.bPicture);
  }
}

// A video-audio device named on the devices page and applied is offered when
// the sub-cue is shown again, the panel having been shown before the change;
// undone, it is offered no more.
TEST_F(EditorVideoSound, ADeviceAppliedOnTheDevicesPageIsOfferedWhenTheSubCueIsShownAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const std::vector<std::string> aBefore = comboTexts(gWQA.cboVidAudLogicalDev);
  ASSERT_EQ(std::count(aBefore.begin(), aBefore.end(), "Side"), 0);
  // The cue is left for the production node only with a description and
  // the pictures' display times.
  aCue[q_].sDescr = "Film";
  for (int k : items_)
    if (aAud[k].nEndAt <= 0) aAud[k].nEndAt = 1000;
  clickNode(aCue[q_].nNodeKey);
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, JIX_DEVTAB_VIDEO_AUDIO, -1));
  settleAfter(40);
  int d = 0;
  while (d < JIX_MAX_VIDAUD_LOGICAL_DEV && !grProd.aVidAudLogicalDevs[d].sLogicalDev.empty()) d++;
  ASSERT_LT(d, JIX_MAX_VIDAUD_LOGICAL_DEV);
  typeInto(gWEPDev.txtVidAudLogicalDev[d], "Side");
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  const std::string sBoxes = takeBoxes();
  ASSERT_EQ(grProd.aVidAudLogicalDevs[d].sLogicalDev, "Side") << sBoxes << " d=" << d;
  clickNode(aCue[q_].nNodeKey);
  ASSERT_EQ(nEditSubPtr, s_);
  std::vector<std::string> aWanted = aBefore;
  aWanted.insert(aWanted.end() - 1, "Side");  // before "Mute Audio"
  EXPECT_EQ(comboTexts(gWQA.cboVidAudLogicalDev), aWanted);
  // The apply undone, the device goes from the list again.
  undo();
  ASSERT_EQ(grProd.aVidAudLogicalDevs[d].sLogicalDev, "");
  clickNode(grProd.nNodeKey);
  clickNode(aCue[q_].nNodeKey);
  EXPECT_EQ(comboTexts(gWQA.cboVidAudLogicalDev), aBefore);
}

// A level and a pan set for the video's sound move the fader of its panel in
// the main window while the cue stands idle.
TEST_F(EditorVideoSound, ALevelAndPanSetForTheSoundMoveThePanelsFader) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 1.0f));
  settleAfter(600);  // longer than a reassignment of the panels waits
  ASSERT_EQ(gaDispPanel[0].nAudPtr, items_[0]) << "the video's panel";
  const tyAud& a = aAud[items_[0]];
  ASSERT_EQ(a.nFileFormat, 3);
  const int sl = gaPnlVars[0].sldLevel[0], sp = gaPnlVars[0].sldPan[0];
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-12"));
  settleAfter(600);
  ASSERT_EQ(aSub[s_].sPLMastDBLevel[0], "-12.0");
  // The item plays at the sound's level scaled by its relative level.
  EXPECT_FLOAT_EQ(a.fBaseLevel[0], dbStringToLevel("-12") * a.fRelLevel / 100.0f);
  EXPECT_EQ(Sld_GetValue(sl), levelToSliderValue(a.fBaseLevel[0], a.fTrimFactor[0]));
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubPan, "250"));
  settleAfter(600);
  ASSERT_FLOAT_EQ(aSub[s_].fPLPan[0], -0.5f);
  EXPECT_EQ(Sld_GetValue(sp), 250);
}

// Muting the video's sound shows at once on its panel in the main window:
// the fader at silence and disabled, the row named as muted; choosing a
// device again, or an Undo of the mute, gives the fader back.
TEST_F(EditorVideoSound, MutingTheSoundShowsOnThePanelAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnSound());
  settleAfter(600);  // longer than a reassignment of the panels waits
  ASSERT_EQ(gaDispPanel[0].nAudPtr, items_[0]) << "the video's panel";
  const int sl = gaPnlVars[0].sldLevel[0], lbl = gaPnlVars[0].lblDevice[0];
  chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Front"));
  settleAfter(600);
  ASSERT_GT(Sld_GetValue(sl), 0) << "at Front's default level";
  // A step between: the mute is a step of its own, not joined to the choice.
  ASSERT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-10"));
  settleAfter(600);
  ASSERT_EQ(guiGetGadgetText(lbl), "Front");
  ASSERT_TRUE(Sld_GetEnabled(sl));
  struct Step {
    const char* sWhat;
    std::function<void()> act;
    bool bMuted;
  };
  const Step steps[] = {
      {"muted", [&] { chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Mute Audio")); }, true},
      {"the mute undone", [&] { undo(); }, false},
      {"the mute redone", [&] { redo(); }, true},
      {"Front chosen again", [&] { chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Front")); }, false},
  };
  for (const Step& st : steps) {
    st.act();
    settleAfter(600);
    ASSERT_EQ(aSub[s_].bMuteVideoAudio, st.bMuted) << st.sWhat;
    ASSERT_EQ(gaDispPanel[0].nAudPtr, items_[0]) << st.sWhat;
    EXPECT_EQ(guiGetGadgetText(lbl), st.bMuted ? Lang("Common", "Mute") : std::string("Front")) << st.sWhat;
    if (st.bMuted) EXPECT_EQ(Sld_GetValue(sl), 0) << st.sWhat;
    else EXPECT_GT(Sld_GetValue(sl), 0) << st.sWhat;
    EXPECT_EQ(Sld_GetEnabled(sl) != 0, !st.bMuted) << st.sWhat;
  }
}

// The current item's relative level moves the fader of its panel in the main
// window to the level the item now plays at, and an Undo moves it back.
TEST_F(EditorVideoSound, AnItemsRelativeLevelMovesThePanelsFader) {
  ASSERT_NO_FATAL_FAILURE(openOnSound("Front", 1.0f));
  settleAfter(600);  // longer than a reassignment of the panels waits
  ASSERT_EQ(gaDispPanel[0].nAudPtr, items_[0]) << "the video's panel";
  const int sl = gaPnlVars[0].sldLevel[0];
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-6"));
  settleAfter(600);
  const int nBefore = Sld_GetValue(sl);
  ASSERT_GT(nBefore, 0);
  selectRows({0});
  WQA_setCurrentItem(0, 0);
  drag(gWQA.sldRelLevel, 30);
  settleAfter(600);
  const tyAud& a = aAud[items_[0]];
  EXPECT_FLOAT_EQ(a.fBaseLevel[0], aSub[s_].fPLMastBVLevel[0] * 0.3f);
  EXPECT_EQ(Sld_GetValue(sl), levelToSliderValue(a.fBaseLevel[0], a.fTrimFactor[0]));
  undo();
  settleAfter(600);
  EXPECT_EQ(Sld_GetValue(sl), nBefore) << "after the Undo";
}

// With two videos selected at one relative level the slider shows that
// level, and moving it gives it to both; one Undo takes both back.
TEST_F(EditorVideoSound, TheRelativeLevelOfSeveralSelectedVideosIsSetForEach) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems(true));
  const int a = items_[0], b = items_[3];
  ASSERT_EQ(aAud[a].nFileFormat, 3);
  ASSERT_EQ(aAud[b].nFileFormat, 3);
  aSub[s_].sVideoLogicalAudioDev = "Front";
  aSub[s_].fPLMastBVLevel[0] = 1.0f;
  aAud[a].fRelLevel = aAud[b].fRelLevel = 80.0f;
  selectRows({0, 3});
  WQA_setCurrentItem(0, 0);
  ASSERT_EQ(rWQA.nSelectedItems, 2);
  ASSERT_FALSE(guiGadgetHidden(aSldVars[gWQA.sldRelLevel].cvsSlider)) << "the two share their level";
  drag(gWQA.sldRelLevel, 40);
  for (int k : {a, b}) {
    EXPECT_FLOAT_EQ(aAud[k].fRelLevel, 40.0f) << k;
    EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], 0.4f) << k;
  }
  WQA_setCurrentItem(0, 0);
  EXPECT_FALSE(guiGadgetHidden(aSldVars[gWQA.sldRelLevel].cvsSlider)) << "they still share one";
  EXPECT_EQ(Sld_GetValue(gWQA.sldRelLevel), 40);
  undo();
  EXPECT_FLOAT_EQ(aAud[a].fRelLevel, 80.0f);
  EXPECT_FLOAT_EQ(aAud[b].fRelLevel, 80.0f);
}

// A device whose stored name has spaces about it (a hand-edited file) is
// listed trimmed, and choosing it takes that device with its default level,
// shown as chosen; choosing it again is no change.
TEST_F(EditorVideoSound, ADeviceNamedWithSpacesAboutItIsTheOneChosen) {
  ASSERT_NO_FATAL_FAILURE(openOnSound());
  grProd.aVidAudLogicalDevs[2].sLogicalDev = " Rear ";
  WQA_populateCboVidAudLogicalDevs();
  displaySub(s_, 0, 0);
  settleAfter(20);
  chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Rear"));
  const tySub& s = aSub[s_];
  EXPECT_FALSE(s.bMuteVideoAudio);
  EXPECT_EQ(s.sVideoLogicalAudioDev, " Rear ");
  EXPECT_FLOAT_EQ(s.fPLMastBVLevel[0], dbStringToLevel("-12.0"));
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDBLevel), "-12.0");
  for (int k : items_) EXPECT_FLOAT_EQ(aAud[k].fBVLevel[0], s.fPLMastBVLevel[0] * aAud[k].fRelLevel / 100.0f);
  displaySub(s_, 0, 0);
  settleAfter(20);
  EXPECT_EQ(guiGetGadgetText(gWQA.cboVidAudLogicalDev), "Rear");
  const int nGroups = grUndo.nUndoGroupPtr;
  chooseItem(gWQA.cboVidAudLogicalDev, comboIndex("Rear"));
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "the device it already has is no change";
  EXPECT_EQ(s.sVideoLogicalAudioDev, " Rear ");
}

}  // namespace
