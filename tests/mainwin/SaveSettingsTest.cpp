// Run-time cue settings kept for saving: the list's rules, the copy of the
// run-time levels and pans into the production by its rules per sub-cue type,
// and the save of the production file that follows (on a whole show).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "BoxLog.h"
#include "EmptyRecords.h"
#include "ShowFixture.h"
#include "common/Levels.h"
#include "common/MenuItems.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "startup/Prefs.h"
#include "platform/gui/Gui.h"
#include "windows/Menus.h"
#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"

namespace {

std::vector<int> listed() {
  return std::vector<int>(gaSaveSettings.begin(), gaSaveSettings.begin() + gnSaveSettingsCount);
}

void listCues(const std::vector<int>& aCues) {
  clearSaveSettings();
  for (int c : aCues) addToSaveSettings(c);
}

// Every content of <sTag>...</sTag> in the text, in order.
std::vector<std::string> tagValues(const std::string& sText, const std::string& sTag) {
  std::vector<std::string> a;
  const std::string sOpen = "<" + sTag + ">", sClose = "</" + sTag + ">";
  for (size_t p = sText.find(sOpen); p != std::string::npos; p = sText.find(sOpen, p + 1)) {
    const size_t b = p + sOpen.size(), e = sText.find(sClose, b);
    if (e == std::string::npos) break;
    a.push_back(sText.substr(b, e - b));
  }
  return a;
}

// ---- The list itself.
class SaveSettingsList : public ::testing::Test {
protected:
  void SetUp() override {
    gbEditorAndOptionsLocked = true;  // no menus to rebuild here
    clearSaveSettings();
  }
  void TearDown() override {
    gbEditorAndOptionsLocked = false;
    clearSaveSettings();
  }
};

TEST_F(SaveSettingsList, AddingKeepsFirstAddedOrderWithoutDuplicatesAndAtMostTwenty) {
  listCues({5, 3, 5, 9, 3});
  EXPECT_EQ(listed(), (std::vector<int>{5, 3, 9}));
  EXPECT_TRUE(inSaveSettings(9));
  EXPECT_FALSE(inSaveSettings(4));

  std::vector<int> aTwenty;
  for (int c = 1; c <= 20; ++c) aTwenty.push_back(c);
  listCues(aTwenty);
  EXPECT_EQ(listed(), aTwenty);
  addToSaveSettings(21);  // the oldest makes room
  std::vector<int> aExpected(aTwenty.begin() + 1, aTwenty.end());
  aExpected.push_back(21);
  EXPECT_EQ(listed(), aExpected);
  addToSaveSettings(21);
  EXPECT_EQ(gnSaveSettingsCount, 20);
}

TEST_F(SaveSettingsList, RemovingTakesOnlyThatCueAndKeepsTheOrder) {
  listCues({4, 7, 2, 8});
  removeFromSaveSettings(7);
  EXPECT_EQ(listed(), (std::vector<int>{4, 2, 8}));
  removeFromSaveSettings(6);
  EXPECT_EQ(listed(), (std::vector<int>{4, 2, 8}));
  removeFromSaveSettings(8);
  removeFromSaveSettings(4);
  EXPECT_EQ(listed(), (std::vector<int>{2}));
  removeFromSaveSettingsIfReqd(-1);
  EXPECT_EQ(listed(), (std::vector<int>{2}));
}

// ---- The copy rules, on records built by hand (no production file: the
// save that follows is refused and reported, the copy is done before it).
class SaveSettingsCopy : public ::testing::Test {
protected:
  jixtest::BoxLog boxes;
  void SetUp() override {
    loadENUS();
    jixtest::emptyRecords(10);
    gbEditorAndOptionsLocked = true;
    gsCueFile.clear();
    gfnSaveFileDialog = nullptr;
    clearSaveSettings();
  }
  void TearDown() override {
    gbEditorAndOptionsLocked = false;
    clearSaveSettings();
    jixtest::emptyRecords(10);
  }
  int addCue() {
    const int c = ++gnLastCue;
    aCue[c].sCue = "Q" + std::to_string(c);
    return c;
  }
  int addSub(int c, char cType) {
    const int s = ++gnLastSub;
    tySub& r = aSub[s];
    r.nCueIndex = c;
    r.bSubTypeA = cType == 'A';
    r.bSubTypeF = cType == 'F';
    r.bSubTypeL = cType == 'L';
    int last = -1;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) last = j;
    if (last < 0) aCue[c].nFirstSubIndex = s;
    else aSub[last].nNextSubIndex = s;
    return s;
  }
  int addItem(int s, int nFormat) {
    const int a = ++gnLastAud;
    tyAud& r = aAud[a];
    r.nSubIndex = s;
    r.nCueIndex = aSub[s].nCueIndex;
    r.nFileFormat = nFormat;
    r.sLogicalDev[0] = "Front";
    r.nFirstDev = 0;
    r.nLastDev = 0;
    int last = -1;
    for (int j = aSub[s].nFirstAudIndex; j > 0; j = aAud[j].nNextAudIndex) last = j;
    if (last < 0) aSub[s].nFirstAudIndex = a;
    else aAud[last].nNextAudIndex = a;
    return a;
  }
  static void trimLevel(int a, int d, float fLevel) {
    aAud[a].fBVLevel[d] = fLevel;
    aAud[a].bLevelAdjusted[d] = true;
  }
};

TEST_F(SaveSettingsCopy, AVideoSubCuesLevelFollowsItsOnlyItemWithinTheRelativeLevel) {
  const int c = addCue(), s = addSub(c, 'A'), a = addItem(s, JIX_FORMAT_VIDEO);
  aSub[s].fPLMastBVLevel[0] = 0.5f;
  aAud[a].fRelLevel = 50.0f;
  trimLevel(a, 0, 0.4f);
  ASSERT_GE(gfMaxLevel, 0.8f);
  addToSaveSettings(c);
  WMN_doSaveSettings(0);
  EXPECT_EQ(aSub[s].sPLMastDBLevel[0], levelToDBString(0.8f));
  // Both levels are kept as their texts give them, as a reopening reads them.
  EXPECT_FLOAT_EQ(aSub[s].fPLMastBVLevel[0], levelAsShown(0.8f));
  EXPECT_FLOAT_EQ(aAud[a].fRelLevel, 50.0f);
  EXPECT_FLOAT_EQ(aAud[a].fSavedBVLevel[0], levelAsShown(0.4f));
  EXPECT_EQ(aAud[a].sDBLevel[0], levelToDBString(0.4f));
  EXPECT_FALSE(aAud[a].bLevelAdjusted[0]);
  EXPECT_EQ(gnSaveSettingsCount, 0);
}

TEST_F(SaveSettingsCopy, AVideoItemsPanIsKeptByItsSubCueWhichTheFileWritesAndTheItemOpensAt) {
  const int c = addCue(), s = addSub(c, 'A');
  const int a1 = addItem(s, JIX_FORMAT_VIDEO), a2 = addItem(s, JIX_FORMAT_VIDEO);
  aSub[s].fPLPan[0] = 0.0f;
  aAud[a2].fPan[0] = -0.4f;
  aAud[a2].bPanAdjusted[0] = true;
  addToSaveSettings(c);
  WMN_doSaveSettings(0);
  EXPECT_FLOAT_EQ(aSub[s].fPLPan[0], -0.4f);
  EXPECT_FLOAT_EQ(aAud[a2].fSavedPan[0], -0.4f);
  EXPECT_FALSE(aAud[a2].bPanAdjusted[0]);
  EXPECT_FLOAT_EQ(aAud[a1].fSavedPan[0], 0.0f);  // an item not panned is left alone
  // Opened again (its file is not there: its levels are set all the same),
  // the item plays at the pan that was saved.
  aAud[a2].bAudTypeA = true;
  aAud[a2].sFileName = "no such video.mp4";
  aAud[a2].fPan[0] = 0.0f;
  openMediaFile(a2, 0, -1, 0, true, false);
  EXPECT_FLOAT_EQ(aAud[a2].fPan[0], -0.4f);
}

TEST_F(SaveSettingsCopy, WithTwoItemsTheRelativeLevelChangesOnlyWithinHundredPercent) {
  const int c = addCue(), s = addSub(c, 'A');
  const int a1 = addItem(s, JIX_FORMAT_VIDEO), a2 = addItem(s, JIX_FORMAT_IMAGE);
  aSub[s].fPLMastBVLevel[0] = 0.5f;
  aAud[a1].fRelLevel = aAud[a2].fRelLevel = 80.0f;
  trimLevel(a1, 0, 0.6f);  // above the sub-cue's level: the old relative level stays
  trimLevel(a2, 0, 0.25f);  // half the sub-cue's level
  addToSaveSettings(c);
  WMN_doSaveSettings(-1);
  EXPECT_FLOAT_EQ(aSub[s].fPLMastBVLevel[0], 0.5f);
  EXPECT_FLOAT_EQ(aAud[a1].fRelLevel, 80.0f);
  EXPECT_NEAR(aAud[a2].fRelLevel, 50.0f, 1e-4);
  EXPECT_FLOAT_EQ(aAud[a1].fSavedBVLevel[0], levelAsShown(0.6f));
  EXPECT_FALSE(aAud[a1].bLevelAdjusted[0] || aAud[a2].bLevelAdjusted[0]);
}

TEST_F(SaveSettingsCopy, ALevelChangeTakesTheLevelsOfTheItemsItControls) {
  const int cTarget = addCue(), sF = addSub(cTarget, 'F'), a = addItem(sF, JIX_FORMAT_AUDIO);
  const int cLC = addCue(), sL = addSub(cLC, 'L');
  const int aOther = addItem(addSub(addCue(), 'F'), JIX_FORMAT_AUDIO);  // not controlled by it
  aAud[a].sLogicalDev[1] = "Rear";
  aAud[a].nLastDev = 1;
  aAud[a].nLevelSetByLCSubPtr = sL;
  aAud[a].bLevelSetByLC = true;
  trimLevel(a, 0, 0.3f);
  aAud[a].fPan[0] = aAud[a].fPan[1] = -0.5f;
  aAud[a].bPanAdjusted[0] = aAud[a].bPanAdjusted[1] = true;
  trimLevel(aOther, 0, 0.9f);
  addToSaveSettings(cLC);
  WMN_doSaveSettings(0);
  EXPECT_FLOAT_EQ(aSub[sL].fLCReqdLevel[0], levelAsShown(0.3f));
  EXPECT_EQ(aSub[sL].sLCReqdDBLevel[0], levelToDBString(0.3f));
  EXPECT_EQ(aSub[sL].sLCReqdDBLevel[1], "-INF");  // device 1's level was not changed
  EXPECT_FLOAT_EQ(aSub[sL].fLCReqdPan[0], -0.5f);
  EXPECT_FLOAT_EQ(aSub[sL].fLCReqdPan[1], -0.5f);
  EXPECT_FALSE(aAud[a].bLevelAdjusted[0]);
  EXPECT_FALSE(aAud[a].bPanAdjusted[0] || aAud[a].bPanAdjusted[1]);
  EXPECT_FALSE(aAud[a].bLevelSetByLC);
  // The item's own stored level is the level change's business, not changed here.
  EXPECT_FLOAT_EQ(aAud[a].fSavedBVLevel[0], 0.0f);
  EXPECT_TRUE(aAud[aOther].bLevelAdjusted[0]);
}

// A level change with relative levels holds changes ("+3"), not levels: a
// cue of its own listed for a trim of its own item leaves the change as it
// is, and the item it lifted keeps its trim mark.
TEST_F(SaveSettingsCopy, ARelativeLevelChangeKeepsItsChangesWhenItsCueIsSaved) {
  const int cTarget = addCue(), a = addItem(addSub(cTarget, 'F'), JIX_FORMAT_AUDIO);
  const int cLC = addCue(), aOwn = addItem(addSub(cLC, 'F'), JIX_FORMAT_AUDIO), sL = addSub(cLC, 'L');
  aSub[sL].nLCAbsRel = 1;
  aSub[sL].sLCReqdDBLevel[0] = "+3";
  aSub[sL].fLCReqdLevel[0] = dbStringToLevel("+3");
  aSub[sL].fLCReqdPan[0] = 0.0f;
  aAud[a].nLevelSetByLCSubPtr = sL;
  aAud[a].bLevelSetByLC = true;
  trimLevel(a, 0, 0.3f);
  aAud[a].fPan[0] = -0.5f;
  aAud[a].bPanAdjusted[0] = true;
  trimLevel(aOwn, 0, 0.6f);
  listCues({cLC});
  WMN_doSaveSettings(0);
  EXPECT_EQ(aSub[sL].sLCReqdDBLevel[0], "+3");
  EXPECT_FLOAT_EQ(aSub[sL].fLCReqdLevel[0], dbStringToLevel("+3"));
  EXPECT_FLOAT_EQ(aSub[sL].fLCReqdPan[0], 0.0f);
  EXPECT_TRUE(aAud[a].bLevelAdjusted[0]);
  EXPECT_FLOAT_EQ(aAud[aOwn].fSavedBVLevel[0], levelAsShown(0.6f));
}

// Once a level change took an item's values, a later trim of that item is
// offered for the item's own cue: saving every listed cue stores it there,
// whichever of the two cues was listed first.
TEST_F(SaveSettingsCopy, AnItemALevelChangeNoLongerHoldsIsSavedWithItsOwnCue) {
  const int cTarget = addCue(), sF = addSub(cTarget, 'F');
  const int aTaken = addItem(sF, JIX_FORMAT_AUDIO), aHeld = addItem(sF, JIX_FORMAT_AUDIO);
  const int cLC = addCue(), sL = addSub(cLC, 'L');
  for (int a : {aTaken, aHeld}) {
    aAud[a].nLevelSetByLCSubPtr = sL;
    aAud[a].bLevelSetByLC = true;
  }
  trimLevel(aTaken, 0, 0.3f);
  listCues({cLC});
  WMN_doSaveSettings(-1);
  ASSERT_FLOAT_EQ(aSub[sL].fLCReqdLevel[0], levelAsShown(0.3f));
  // Trimmed again: the held one for the level change, the other for its own cue.
  trimLevel(aHeld, 0, 0.5f);
  trimLevel(aTaken, 0, 0.7f);
  listCues({cLC, cTarget});
  WMN_doSaveSettings(-1);
  EXPECT_FLOAT_EQ(aSub[sL].fLCReqdLevel[0], levelAsShown(0.5f));
  EXPECT_FLOAT_EQ(aAud[aTaken].fSavedBVLevel[0], levelAsShown(0.7f));
  EXPECT_EQ(aAud[aTaken].sDBLevel[0], levelToDBString(0.7f));
  EXPECT_FALSE(aAud[aTaken].bLevelAdjusted[0]);
}

// A level change that takes only device 0 of an item: a trim of device 1
// is the item's own cue's, one of device 0 the change's, whichever cue is
// saved first; each is offered for its own cue.
TEST_F(SaveSettingsCopy, ADeviceALevelChangeLeavesOutIsSavedWithTheItemsOwnCue) {
  for (const bool bItemCueFirst : {true, false}) {
    SCOPED_TRACE(bItemCueFirst ? "the item's cue listed first" : "the change's cue listed first");
    jixtest::emptyRecords(10);
    const int cTarget = addCue(), a = addItem(addSub(cTarget, 'F'), JIX_FORMAT_AUDIO);
    const int cLC = addCue(), sL = addSub(cLC, 'L');
    aAud[a].sLogicalDev[1] = "Rear";
    aAud[a].nLastDev = 1;
    aSub[sL].bLCInclude.fill(false);
    aSub[sL].bLCInclude[0] = true;
    aSub[sL].sLCReqdDBLevel[1] = "-INF";
    aSub[sL].fLCReqdPan[1] = 0.0f;
    aAud[a].nLevelSetByLCSubPtr = sL;
    aAud[a].bLevelSetByLC = true;
    trimLevel(a, 0, 0.3f);
    trimLevel(a, 1, 0.6f);
    aAud[a].fPan[1] = 0.5f;
    aAud[a].bPanAdjusted[1] = true;
    EXPECT_EQ(cueToSaveTrimOf(aAud[a], 0), cLC);
    EXPECT_EQ(cueToSaveTrimOf(aAud[a], 1), cTarget);
    listCues(bItemCueFirst ? std::vector<int>{cTarget, cLC} : std::vector<int>{cLC, cTarget});
    WMN_doSaveSettings(-1);
    EXPECT_FLOAT_EQ(aSub[sL].fLCReqdLevel[0], levelAsShown(0.3f));
    EXPECT_EQ(aSub[sL].sLCReqdDBLevel[1], "-INF");
    EXPECT_FLOAT_EQ(aSub[sL].fLCReqdPan[1], 0.0f);
    EXPECT_FLOAT_EQ(aAud[a].fSavedBVLevel[0], 0.0f) << "device 0 is the change's";
    EXPECT_FLOAT_EQ(aAud[a].fSavedBVLevel[1], levelAsShown(0.6f));
    EXPECT_FLOAT_EQ(aAud[a].fSavedPan[1], 0.5f);
    EXPECT_FALSE(aAud[a].bLevelAdjusted[0] || aAud[a].bLevelAdjusted[1] || aAud[a].bPanAdjusted[1]);
  }
}

// A playlist's file is not saved with its cue's settings: its marks alone
// keep the cue off the list once its audio file is opened again unmarked.
TEST_F(SaveSettingsCopy, APlaylistsMarksAloneDoNotKeepItsCueListed) {
  const int c = addCue(), a = addItem(addSub(c, 'F'), JIX_FORMAT_AUDIO);
  const int aList = addItem(addSub(c, 'P'), JIX_FORMAT_AUDIO);
  aAud[aList].bAudTypeP = true;
  trimLevel(aList, 0, 0.3f);
  aAud[aList].bPanAdjusted[0] = true;
  addToSaveSettings(c);
  trimLevel(a, 0, 0.3f);
  removeFromSaveSettingsIfReqd(c);
  ASSERT_TRUE(inSaveSettings(c)) << "the audio file's trim";
  aAud[a].bLevelAdjusted[0] = false;
  removeFromSaveSettingsIfReqd(c);
  EXPECT_FALSE(inSaveSettings(c));
}

TEST_F(SaveSettingsCopy, ACueKeepsItsPlaceWhileAnItemStillCarriesAChangedMark) {
  const int c = addCue(), s = addSub(c, 'F'), a = addItem(s, JIX_FORMAT_AUDIO);
  addToSaveSettings(c);
  trimLevel(a, 0, 0.3f);
  removeFromSaveSettingsIfReqd(c);
  EXPECT_TRUE(inSaveSettings(c));
  aAud[a].bLevelAdjusted[0] = false;
  aAud[a].bPanAdjusted[0] = true;
  removeFromSaveSettingsIfReqd(c);
  EXPECT_TRUE(inSaveSettings(c));
  aAud[a].bPanAdjusted[0] = false;
  removeFromSaveSettingsIfReqd(c);
  EXPECT_FALSE(inSaveSettings(c));
}

// ---- On a whole show: the values copied are the ones the production file
// holds afterwards, and the file is written only when something was saved.
class SaveSettingsShow : public showtest::ShowFixture {
protected:
  void SetUp() override { gbEditorAndOptionsLocked = true; }
  void TearDown() override {
    gbEditorAndOptionsLocked = false;
    clearSaveSettings();
    ShowFixture::TearDown();
  }
  void buildTwoCues() {
    const std::string sTone = constTone("tone.wav", showtest::framesOf(500), 0.25f);
    addOutput("Front", "1-2");
    showtest::tyItemSpec item;
    item.sFile = sTone;
    s1 = addAudioSub(addCue("Q1"), item);
    s2 = addAudioSub(addCue("Q2"), item);
    load();
    // Read from a production file of the current format, so a plain save
    // writes it again under its name.
    gbCueFileIsXML = true;
    a1 = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
    a2 = aSub[aCue[2].nFirstSubIndex].nFirstAudIndex;
  }
  int s1 = 0, s2 = 0, a1 = 0, a2 = 0;
};

TEST_F(SaveSettingsShow, SavingOneCueWritesItsLevelAndPanAndLeavesTheOthersListed) {
  buildTwoCues();
  ASSERT_EQ(gsCueFile, sShowFile_);
  const float fTrimmed = dbSingleToLevel(-6.0f);
  tyAud& r1 = aAud[a1];
  r1.fBVLevel[0] = fTrimmed;
  r1.bLevelAdjusted[0] = true;
  r1.fPan[0] = 0.5f;
  r1.bPanAdjusted[0] = true;
  r1.bLevelAdjusted[3] = true;  // a device without a logical name is never touched
  r1.fBVLevel[3] = 0.3f;
  aAud[a2].bLevelAdjusted[0] = true;
  aAud[a2].fBVLevel[0] = dbSingleToLevel(-20.0f);  // its fader moved, its settings not saved
  const std::vector<std::string> aLevelsBefore = tagValues(jixtest::readFile(sShowFile_), "DBLevel0");
  ASSERT_EQ(aLevelsBefore.size(), 2u);
  listCues({1, 2});

  WMN_doSaveSettings(0);
  EXPECT_EQ(listed(), (std::vector<int>{2}));
  EXPECT_FLOAT_EQ(r1.fSavedBVLevel[0], fTrimmed);
  EXPECT_EQ(r1.sDBLevel[0], "-6.0");
  EXPECT_FLOAT_EQ(r1.fSavedPan[0], 0.5f);
  EXPECT_FALSE(r1.bLevelAdjusted[0]);
  EXPECT_FALSE(r1.bPanAdjusted[0]);
  EXPECT_TRUE(r1.bLevelAdjusted[3]);
  EXPECT_FLOAT_EQ(r1.fSavedBVLevel[3], 0.0f);
  EXPECT_TRUE(aAud[a2].bLevelAdjusted[0]);

  const std::string sFile = jixtest::readFile(sShowFile_);
  const std::vector<std::string> aLevels = tagValues(sFile, "DBLevel0");
  ASSERT_EQ(aLevels.size(), 2u) << sFile;
  EXPECT_EQ(aLevels[0], "-6.0");
  EXPECT_EQ(aLevels[1], aLevelsBefore[1]) << "cue 2 keeps its stored level";
  EXPECT_EQ(tagValues(sFile, "Pan0").front(), panToSliderValueString(0.5f));

  // Opened again with no marks left, the cue is not listed again; cue 2 keeps its place.
  removeFromSaveSettingsIfReqd(1);
  removeFromSaveSettingsIfReqd(2);
  EXPECT_EQ(listed(), (std::vector<int>{2}));
}

// A level change with one level for all devices (Front and Rear) of Q1's
// item, to -6 dB, in Q2; loaded, with the item as the change left it when it
// ran. Returns the change.
class SaveSettingsSameLevel : public SaveSettingsShow {
protected:
  int buildSameLevelChange() {
    addOutput("Front", "1-2");
    addOutput("Rear", "3-4");
    showtest::tyItemSpec item;
    item.sFile = constTone("tone.wav", showtest::framesOf(500), 0.25f);
    const int sTarget = addAudioSub(addCue("Q1"), item);
    tyAud& rTarget = aAud[itemOf(sTarget)];
    rTarget.sLogicalDev[1] = "Rear";
    rTarget.sDBLevel[1] = "0";
    rTarget.fBVLevel[1] = rTarget.fSavedBVLevel[1] = 1.0f;
    const int sChange = addLevelChange(addCue("Q2"), "Q1", "-6", 0, JIX_FADE_LIN);
    aSub[sChange].bLCInclude[1] = true;
    aSub[sChange].sLCReqdDBLevel[1] = "-6";
    aSub[sChange].nLCTime[1] = 0;
    aSub[sChange].bLCSameLevel = true;
    load();
    gbCueFileIsXML = true;
    const int sL = aCue[2].nFirstSubIndex;
    a_ = itemOf(aCue[1].nFirstSubIndex);
    aAud[a_].nLevelSetByLCSubPtr = sL;
    aAud[a_].bLevelSetByLC = true;
    for (int d = 0; d < 2; ++d) aAud[a_].fBVLevel[d] = dbSingleToLevel(-6.0f);
    return sL;
  }
  void trim(int d, float fDB) {
    aAud[a_].fBVLevel[d] = dbSingleToLevel(fDB);
    aAud[a_].bLevelAdjusted[d] = true;
  }
  // Saves Q2's settings and reads the file again; the change as read.
  const tySub& saveAndReadBack() {
    listCues({2});
    WMN_doSaveSettings(0);
    EXPECT_TRUE(openShow(sShowFile_));
    return aSub[aCue[2].nFirstSubIndex];
  }
  static void expectLevels(const tySub& rRead, float fDB0, float fDB1, float fPan) {
    ASSERT_TRUE(rRead.bSubTypeL);
    const float aDB[2] = {fDB0, fDB1};
    for (int d = 0; d < 2; ++d) {
      SCOPED_TRACE("device " + std::to_string(d));
      EXPECT_EQ(rRead.sLCReqdDBLevel[d], levelToDBString(dbSingleToLevel(aDB[d])));
      EXPECT_NEAR(rRead.fLCReqdLevel[d], dbSingleToLevel(aDB[d]), 1e-4);
      EXPECT_FLOAT_EQ(rRead.fLCReqdPan[d], fPan);
    }
  }
  int a_ = 0;
};

// The operator trimmed one device of the item: the saved change keeps each
// device's level as heard, also once the file is read again (not the first
// device's level spread over both, nor the second device's trim lost).
TEST_F(SaveSettingsSameLevel, ATrimOfTheFirstDeviceAloneIsNotSpreadOverTheOthers) {
  buildSameLevelChange();
  trim(0, -12.0f);
  const tySub& rRead = saveAndReadBack();
  expectLevels(rRead, -12.0f, -6.0f, 0.0f);
  EXPECT_FALSE(rRead.bLCSameLevel);
}

TEST_F(SaveSettingsSameLevel, ATrimOfAnotherDeviceAloneIsKeptWithThePanOfAll) {
  buildSameLevelChange();
  trim(1, -12.0f);
  aAud[a_].fPan[0] = aAud[a_].fPan[1] = -0.5f;
  aAud[a_].bPanAdjusted[0] = aAud[a_].bPanAdjusted[1] = true;
  const tySub& rRead = saveAndReadBack();
  expectLevels(rRead, -6.0f, -12.0f, -0.5f);
}

// Trimmed alike on every device, the change keeps its one level for all.
TEST_F(SaveSettingsSameLevel, TrimmedAlikeOnEveryDeviceItKeepsOneLevelForAll) {
  buildSameLevelChange();
  trim(0, -12.0f);
  trim(1, -12.0f);
  const tySub& rRead = saveAndReadBack();
  expectLevels(rRead, -12.0f, -12.0f, 0.0f);
  EXPECT_TRUE(rRead.bLCSameLevel);
}

TEST_F(SaveSettingsShow, ACueWhoseTrimWasSavedPlaysAtTheSavedLevel) {
  buildTwoCues();
  const float fTrimmed = dbSingleToLevel(-12.0f);
  aAud[a1].fBVLevel[0] = fTrimmed;
  aAud[a1].bLevelAdjusted[0] = true;
  listCues({1});
  WMN_doSaveSettings(-1);
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 300));
  run(300);
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), showtest::framesOf(100));
  float fPeak = 0.0f;
  for (int64_t f = w.frames() - showtest::framesOf(100); f < w.frames(); ++f) fPeak = std::max(fPeak, std::fabs(w.at(f, 0)));
  EXPECT_NEAR(fPeak, 0.25f * fTrimmed, 0.01f);
}

// A trim between two tenths of a dB is saved as the file writes it: the
// production holds the level a reopening reads, for the item's own cue and
// for a level change that took the item's level.
TEST_F(SaveSettingsShow, ASavedTrimIsTheLevelTheReopenedProductionHolds) {
  buildTwoCues();
  aAud[a1].fBVLevel[0] = dbSingleToLevel(-12.04f);
  aAud[a1].bLevelAdjusted[0] = true;
  listCues({1});
  WMN_doSaveSettings(0);
  const float fKept = aAud[a1].fSavedBVLevel[0];
  ASSERT_TRUE(openShow(sShowFile_));
  const tyAud& rRead = aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(rRead.sDBLevel[0], "-12.0");
  EXPECT_FLOAT_EQ(rRead.fSavedBVLevel[0], fKept);
}

// While editing is locked the production is not changed: the shortcut and
// the menu items that save the listed cues' settings or the master fader
// write nothing and leave the cues listed; once unlocked the shortcut saves them.
TEST_F(SaveSettingsShow, TheSaveSettingsShortcutAndMenuWriteNothingWhileEditingIsLocked) {
  buildTwoCues();
  const std::string sBefore = jixtest::readFile(sShowFile_);
  aAud[a1].fBVLevel[0] = dbSingleToLevel(-6.0f);
  aAud[a1].bLevelAdjusted[0] = true;
  listCues({1});
  gbEditorAndOptionsLocked = true;
  WMN_processShortcut(JIX_WMNF_SaveCueSettings);
  EXPECT_EQ(jixtest::readFile(sShowFile_), sBefore);
  // Nor do the menu's save-settings items, held by a menu built before the lock.
  setMasterFaderSliderValue(masterFaderSliderValue() / 2, true);
  for (int nItem : {WMN_mnuSaveSettingsAllCues, WMN_mnuSaveSettingsCue_00, WMN_mnuMastFaderSave}) {
    EXPECT_TRUE(WMN_processMenuCommand(nItem));
    EXPECT_EQ(jixtest::readFile(sShowFile_), sBefore) << decodeMenuItem(nItem);
  }
  EXPECT_EQ(listed(), (std::vector<int>{1}));
  EXPECT_TRUE(aAud[a1].bLevelAdjusted[0]);

  gbEditorAndOptionsLocked = false;
  WMN_processShortcut(JIX_WMNF_SaveCueSettings);
  EXPECT_EQ(tagValues(jixtest::readFile(sShowFile_), "DBLevel0").front(), "-6.0");
  EXPECT_TRUE(listed().empty());
}

TEST_F(SaveSettingsShow, AllCuesOnAnEmptyListWritesNothing) {
  buildTwoCues();
  const std::string sBefore = jixtest::readFile(sShowFile_);
  clearSaveSettings();
  WMN_mnuSaveSettingsAllCues_Click();
  WMN_doSaveSettings(3);  // a position past the list's end is skipped
  EXPECT_EQ(jixtest::readFile(sShowFile_), sBefore);
}

TEST_F(SaveSettingsShow, SavingTheMasterFaderWritesTheFileWithNoCueListed) {
  buildTwoCues();
  clearSaveSettings();
  const int nPosition = levelToSliderValue(0.5f, 1.0f);
  setMasterFaderSliderValue(nPosition, true);
  const float fLevel = sliderValueToLevel(nPosition, 1.0f);
  WMN_mnuMastVolSave_Click();
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, levelAsShown(fLevel)) << "as its text gives it";
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, fLevel) << "heard where the fader stands";
  EXPECT_EQ(grProd.sMasterDBVolume, levelToDBString(fLevel));
  EXPECT_EQ(masterFaderSliderBaseValue(), nPosition);
  const std::vector<std::string> aMaster = tagValues(jixtest::readFile(sShowFile_), "MasterDBVolume");
  ASSERT_EQ(aMaster.size(), 1u);
  EXPECT_EQ(aMaster[0], levelToDBString(fLevel));
  setMasterFaderSliderBaseValue(10000);
  setMasterFaderSliderValue(10000, true);
}

// The law rounds a level to 0.1 dB, so the position of a saved level may lie
// a unit or more from the position it was saved from: the fader left where
// it was saved still stands at the saved level.
TEST_F(SaveSettingsShow, AMasterFaderSavedWhereItStandsIsNoLongerOfferedForSavingOrReset) {
  buildTwoCues();
  clearSaveSettings();
  gbEditorAndOptionsLocked = false;  // a locked pop-up offers no save at all
  for (const int nPosition : {7001, 7600, 5003, 1251, 9999}) {
    SCOPED_TRACE(nPosition);
    setMasterFaderSliderValue(nPosition, true);
    WMN_mnuMastVolSave_Click();
    ASSERT_EQ(masterFaderSliderValue(), nPosition);
    WMN_buildPopupMenu_SaveSettings();
    ASSERT_TRUE(guiIsMenu(WMN_mnuSaveSettings));
    EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave)) << "saved where it stands";
    EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderReset));
    // Moved on, it is a change again.
    setMasterFaderSliderValue(nPosition - 100, true);
    WMN_buildPopupMenu_SaveSettings();
    EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave)) << "moved after the save";
    EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderReset));
  }
  setMasterFaderSliderBaseValue(10000);
  setMasterFaderSliderValue(10000, true);
}

}  // namespace

// Trimmed alike but panned apart, each device keeps its own pan.
TEST_F(SaveSettingsSameLevel, PannedApartOnTwoDevicesEachKeepsItsPan) {
  buildSameLevelChange();
  trim(0, -12.0f);
  trim(1, -12.0f);
  aAud[a_].fPan[0] = -0.5f;
  aAud[a_].fPan[1] = 0.5f;
  aAud[a_].bPanAdjusted[0] = aAud[a_].bPanAdjusted[1] = true;
  const tySub& rRead = saveAndReadBack();
  EXPECT_FLOAT_EQ(rRead.fLCReqdPan[0], -0.5f);
  EXPECT_FLOAT_EQ(rRead.fLCReqdPan[1], 0.5f);
  EXPECT_EQ(rRead.sLCReqdDBLevel[1], levelToDBString(dbSingleToLevel(-12.0f)));
  EXPECT_FALSE(rRead.bLCSameLevel);
}

// A trim the level change took is its required level as the file gives it.
TEST_F(SaveSettingsSameLevel, ATrimSavedIntoTheChangeIsTheLevelTheReopenedChangeHolds) {
  const int sL = buildSameLevelChange();
  trim(0, -12.04f);
  trim(1, -12.04f);
  listCues({2});
  WMN_doSaveSettings(0);
  const float fKept = aSub[sL].fLCReqdLevel[0];
  ASSERT_TRUE(openShow(sShowFile_));
  const tySub& rRead = aSub[aCue[2].nFirstSubIndex];
  EXPECT_EQ(rRead.sLCReqdDBLevel[0], "-12.0");
  EXPECT_FLOAT_EQ(rRead.fLCReqdLevel[0], fKept);
}
