// Derived production and cue fields.
#include <gtest/gtest.h>

#include "audio/VUDisplay.h"
#include "ModelFixture.h"
#include "model/CueListHandler.h"
#include "audio/DeviceState.h"
#include "dialogs/ColorHandler.h"
#include "playback/GoControl.h"
#include "startup/Globals.h"

using namespace modeltest;

namespace {

// The fixture fills the colour scheme with a marker for each item, so a test can read back from a
// cue's colours which item the derivation picked. Tests build cues with the model helpers, run the
// derivation, then compare flags and item numbers.
class DerivedCue : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Every colour item gets colours of its own, so the chosen item shows.
    for (int n = 0; n < 29; n++) grColorScheme.aColorItem[n] = {.nBackColor = 1000 + n, .nTextColor = 2000 + n};
  }
  // Turns a cue's background colour back into its item number: 1021 gives 21. The result means
  // something only if the colour came from the table; a cue holding another colour gives a number
  // outside 0 to 28, as 7 gives -993.
  static int backItem(int i) { return aCue[i].nBackColor - 1000; }
};

}  // namespace

// Every row has the same audio-file sub-cue, whose own colour is item 1, so a 20 or 21 shows that
// the hotkey, external or callable family overrides the colour of the sub-cue type.
TEST_F(DerivedCue, ActivationMethodsGiveTheFamiliesAndColours) {
  struct Row {
    int nMethod;
    bool bHotkey, bExtAct, bCallable;
    int nColorItem;  // with an audio-file first sub-cue
  } rows[] = {
      {JIX_ACT_MAN, false, false, false, 1},          {JIX_ACT_AUTO, false, false, false, 1},
      {JIX_ACT_AUTO_PLUS_CONF, false, false, false, 1}, {JIX_ACT_CALL_CUE, false, false, true, 21},
      {JIX_ACT_HK_TRIGGER, true, false, false, 20},   {JIX_ACT_HK_TOGGLE, true, false, false, 20},
      {JIX_ACT_HK_NOTE, true, false, false, 20},      {JIX_ACT_EXT_TRIGGER, false, true, false, 20},
      {JIX_ACT_EXT_TOGGLE, false, true, false, 20},   {JIX_ACT_EXT_NOTE, false, true, false, 20},
      {JIX_ACT_TIME, false, false, false, 1},
      {JIX_ACT_MTC, false, true, false, 20},  // 0x10010 carries the external bit
  };
  for (const Row& r : rows) {
    resetProduction();
    // The markers are laid again after each reset, so the expected item numbers do not depend on
    // what the reset leaves in the colour scheme.
    for (int n = 0; n < 29; n++) grColorScheme.aColorItem[n] = {.nBackColor = 1000 + n, .nTextColor = 2000 + n};
    int i = addCue("Q1", r.nMethod);
    int j = addSub(i, "F");
    addAud(j);
    setDerivedCueFields(i, false);
    const tyCue& c = aCue[i];
    EXPECT_EQ(c.bHotkey, r.bHotkey) << r.nMethod;
    EXPECT_EQ(c.bExtAct, r.bExtAct) << r.nMethod;
    EXPECT_EQ(c.bCallable, r.bCallable) << r.nMethod;
    EXPECT_EQ(backItem(i), r.nColorItem) << r.nMethod;
    // Text and background have to come from the same item: for a callable cue they are 2021 and
    // 1021.
    EXPECT_EQ(c.nTextColor, 2000 + r.nColorItem) << r.nMethod;
    // The family belongs to the cue's activation method but is carried down to its sub-cues, which
    // code holding only a sub-cue can then read.
    EXPECT_EQ(aSub[j].bHotkey, r.bHotkey) << r.nMethod;
    EXPECT_EQ(aSub[j].bExtAct, r.bExtAct) << r.nMethod;
    EXPECT_EQ(aSub[j].bCallable, r.bCallable) << r.nMethod;
  }
}

// The expected bit is 1 shifted left by the letter's distance from A: F is five letters on, giving
// 0x20, and P fifteen, giving 0x8000. A new type letter needs a row that keeps to this.
TEST_F(DerivedCue, TheFirstSubCueTypeChoosesTheColourAndTheTypeFlags) {
  struct Row {
    const char* sType;
    int nColorItem;
    bool bHasAuds, bHasDevs, bAorF, bAorP, bForP, bLive;
    int nBit;
  } rows[] = {
      {"A", 3, true, true, true, true, false, false, 0x1},
      {"E", 15, false, false, false, false, false, false, 0x10},
      {"F", 1, true, true, true, false, true, false, 0x20},
      {"G", 9, false, false, false, false, false, false, 0x40},
      {"I", 4, true, true, false, false, false, true, 0x100},
      {"J", 14, false, false, false, false, false, false, 0x200},
      {"K", 5, false, false, false, false, false, false, 0x400},
      {"L", 7, false, true, false, false, false, false, 0x800},
      {"M", 8, true, true, false, false, false, false, 0x1000},
      {"N", 16, false, false, false, false, false, false, 0x2000},
      {"P", 2, true, true, false, true, true, false, 0x8000},
      {"Q", 13, false, false, false, false, false, false, 0x10000},
      {"R", 12, false, false, false, false, false, false, 0x20000},
      {"S", 6, false, false, false, false, false, false, 0x40000},
      {"T", 10, false, false, false, false, false, false, 0x80000},
      {"U", 11, false, false, false, false, false, false, 0x100000},
  };
  for (const Row& r : rows) {
    resetProduction();
    for (int n = 0; n < 29; n++) grColorScheme.aColorItem[n] = {.nBackColor = 1000 + n, .nTextColor = 2000 + n};
    int i = addCue("Q1");
    int j = addSub(i, r.sType);
    // Type N has none of the group flags checked below, so adding it leaves the cue's combined
    // flags to the first sub-cue alone.
    addSub(i, "N");  // a later sub-cue does not choose the colour
    setDerivedCueFields(i, false);
    const tySub& s = aSub[j];
    const tyCue& c = aCue[i];
    EXPECT_EQ(backItem(i), r.nColorItem) << r.sType;
    EXPECT_EQ(s.nSubTypeBit, r.nBit) << r.sType;
    EXPECT_EQ(s.bSubTypeHasAuds, r.bHasAuds) << r.sType;
    EXPECT_EQ(s.bSubTypeHasDevs, r.bHasDevs) << r.sType;
    EXPECT_EQ(s.bSubTypeAorF, r.bAorF) << r.sType;
    EXPECT_EQ(s.bSubTypeAorP, r.bAorP) << r.sType;
    EXPECT_EQ(s.bSubTypeForP, r.bForP) << r.sType;
    EXPECT_EQ(s.bLiveInput, r.bLive) << r.sType;
    EXPECT_EQ(c.bSubTypeAorF, r.bAorF) << r.sType;
    EXPECT_EQ(c.bSubTypeAorP, r.bAorP) << r.sType;
    EXPECT_EQ(c.bSubTypeForP, r.bForP) << r.sType;
    EXPECT_EQ(c.bLiveInputCue, r.bLive) << r.sType;
    // The type flag on the cue is set by a sub-cue in any position: here the N comes second in
    // every row, while the colour still follows the first.
    EXPECT_TRUE(c.bSubTypeN) << r.sType;
  }
}

TEST_F(DerivedCue, ACueWithoutSubCues) {
  int i = addCue("Q1");
  aCue[i].bSubTypeF = true;  // stale flags go
  aCue[i].bUsesCuePoints = true;
  setDerivedCueFields(i, false);
  const tyCue& c = aCue[i];
  EXPECT_EQ(backItem(i), 1);  // "QF"
  EXPECT_FALSE(c.bUseCas);
  EXPECT_FALSE(c.bSubTypeF);
  EXPECT_FALSE(c.bSubTypeAorF);
  EXPECT_FALSE(c.bUsesCuePoints);
  EXPECT_TRUE(c.bGoOkIfExclPlaying);  // enabled, and nothing of type A, F or P
}

TEST_F(DerivedCue, AnUnknownFirstLetterKeepsTheColours) {
  int i = addCue("Q1");
  int j = addSub(i, "Z");
  // The value 7 lies outside the marker range of 1000 to 1028, so any item written over it would
  // show.
  aCue[i].nBackColor = 7;
  setDerivedCueFields(i, false);
  EXPECT_EQ(aCue[i].nBackColor, 7);
  // The type bit is worked out from the letter even for a type that has no colour: Z is 25 letters
  // after A.
  EXPECT_EQ(aSub[j].nSubTypeBit, 1 << 25);
}

// Both methods are hotkeys and the sub-cues are the same, so only the toggle method can account
// for the flag. The stop action sits in the third row to prove that the search goes past the
// first.
TEST_F(DerivedCue, ToggleHotkeysWithAHibernatingStopHibernateOthers) {
  for (int nMethod : {JIX_ACT_HK_TOGGLE, JIX_ACT_HK_TRIGGER}) {
    resetProduction();
    int i = addCue("Q1", nMethod);
    int s = addSub(i, "S");
    aSub[s].nSFRAction[2] = 8;  // "fadeouthib" in the third row
    addSub(i, "F");
    setDerivedCueFields(i, false);
    EXPECT_EQ(aCue[i].bHibernatesOthers, nMethod == JIX_ACT_HK_TOGGLE) << nMethod;
  }
}

// A change of method derives the cue alone: the marks that hang on the
// method and on the sub-cues together follow it, both ways.
TEST_F(DerivedCue, AChangeOfMethodCarriesTheMarksOfItsSubCues) {
  const int iHib = addCue("QH", JIX_ACT_MAN);
  aSub[addSub(iHib, "S")].nSFRAction[0] = 7;  // "pausehib"
  addSub(iHib, "F");
  const int iVid = addCue("QV", JIX_ACT_MAN);
  addAud(addSub(iVid, "A"));
  // The full pass runs first, so the sub-cues and their items carry their type flags before the
  // loop below derives the cues again with the other argument.
  for (int i = 1; i <= gnLastCue; i++) setDerivedCueFields(i, false);
  ASSERT_FALSE(aCue[iHib].bHibernatesOthers);
  ASSERT_FALSE(aCue[iVid].bHotkeyWithVideo);
  const struct {
    int nMethod;
    bool bHibernates, bHotkeyWithVideo;
  } rows[] = {
      {JIX_ACT_HK_TOGGLE, true, true},
      {JIX_ACT_HK_TRIGGER, false, true},
      {JIX_ACT_HK_TOGGLE, true, true},
      {JIX_ACT_MAN, false, false},
  };
  // The rows share the same two cues without a reset, so each starts from the flags the row before
  // left. Going from toggle to trigger must clear the hibernate mark yet keep the video mark, and
  // going to manual must clear both.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.nMethod);
    for (int i : {iHib, iVid}) {
      aCue[i].nActivationMethod = r.nMethod;
      setDerivedCueFields(i, true);
    }
    EXPECT_EQ(aCue[iHib].bHibernatesOthers, r.bHibernates);
    EXPECT_EQ(aCue[iVid].bHotkeyWithVideo, r.bHotkeyWithVideo);
    // This cue has no stop sub-cue, so it must stay unmarked even under the toggle method that
    // marks the other one.
    EXPECT_FALSE(aCue[iVid].bHibernatesOthers);
  }
}

// One item on two devices is enough, and so are two items on one device. With SMS in use, or
// without the mixer, the flag stays off even for two items.
TEST_F(DerivedCue, GroupedStartNeedsMoreThanOneItemOnOneDevice) {
  struct Row {
    int nItems, nDevs;
    bool bSMS, bMixer, bUseCas;
  } rows[] = {
      {1, 1, false, true, false}, {1, 2, false, true, true},  {2, 1, false, true, true},
      {2, 1, true, true, false},  {2, 1, false, false, false},
  };
  for (const Row& r : rows) {
    resetProduction();
    gbUseSMS = r.bSMS;
    gbUseBASSMixer = r.bMixer;
    int i = addCue("Q1");
    for (int n = 0; n < r.nItems; n++) {
      int j = addSub(i, "F");
      int k = addAud(j);
      for (int d = 0; d < r.nDevs; d++) aAud[k].sLogicalDev[d] = "Front";
      // This has to follow the loop that names the devices, since the device range is taken from
      // the names.
      setFirstAndLastDev(k);
    }
    setDerivedCueFields(i, false);
    EXPECT_EQ(aCue[i].bUseCas, r.bUseCas)
        << r.nItems << " items, " << r.nDevs << " devices, sms " << r.bSMS << " mixer " << r.bMixer;
  }
  // This switch is a global that outlives the test, so it is put back for the tests that follow.
  gbUseSMS = false;
}

// Mode 0 clears the flag and modes 1 and 2 set it whatever the MIDI cue holds. Modes 3 and 4 are
// tried with a MIDI cue filled in, and mode 3 also with one of blanks only, which counts as empty.
TEST_F(DerivedCue, RunModesDecideNonLinearCues) {
  struct Row {
    int nRunMode;
    const char* sMidiCue;
    bool bBefore, bNonLinear;
  } rows[] = {
      {0, "12", true, false},  {1, "", false, true},   {2, "", false, true},
      {3, "  ", true, false},  {3, "12", false, true}, {4, "7", false, true},
      {5, "12", true, true},   {5, "12", false, false},  // unknown mode: left as it was
  };
  for (const Row& r : rows) {
    // There is no reset between rows: each adds a cue of its own, and its label is made from the
    // running count to stay unique.
    int i = addCue("Q" + std::to_string(gnLastCue + 1));
    grProd.nRunMode = r.nRunMode;
    aCue[i].sMidiCue = r.sMidiCue;
    // For the known modes the starting value is the opposite of the expected one, so a derivation
    // that left the flag alone would fail. For mode 5 it is the same, which shows that nothing is
    // written.
    aCue[i].bNonLinearCue = r.bBefore;
    setDerivedCueFields(i, true);
    EXPECT_EQ(aCue[i].bNonLinearCue, r.bNonLinear) << r.nRunMode << " '" << r.sMidiCue << "'";
  }
}

// Three cues separate the conditions: a hotkey with video stays closed under the option, a hotkey
// with audio is pre-opened, and a manual cue with audio is not.
TEST_F(DerivedCue, PreOpeningOfHotkeyCuesWithVideo) {
  grProd.bNoPreLoadVideoHotkeys = true;
  int iv = addCue("QV", JIX_ACT_HK_TRIGGER);
  addAud(addSub(iv, "A"));
  int ia = addCue("QA", JIX_ACT_HK_TRIGGER);
  addAud(addSub(ia, "F"));
  int im = addCue("QM");
  addAud(addSub(im, "F"));
  for (int i = 1; i <= gnLastCue; i++) setDerivedCueFields(i, false);
  EXPECT_FALSE(aCue[iv].bPreOpen);
  EXPECT_TRUE(aCue[iv].bHotkeyWithVideo);
  EXPECT_TRUE(aCue[ia].bPreOpen);
  EXPECT_FALSE(aCue[ia].bHotkeyWithVideo);
  EXPECT_FALSE(aCue[im].bPreOpen);
  EXPECT_TRUE(aCue[iv].bGoOkIfExclPlaying);  // a hotkey cue
  EXPECT_FALSE(aCue[im].bGoOkIfExclPlaying);  // manual with an audio file
  // A load ends with the production fields, which derive the non-linear and
  // pre-open flags of every cue again: the setting still holds.
  setDerivedProdFields();
  EXPECT_FALSE(aCue[iv].bPreOpen);
  EXPECT_TRUE(aCue[ia].bPreOpen);
}

// The option keeps only video hotkeys closed: in a run mode that pre-opens
// every non-linear cue, one holding a video is pre-opened all the same.
TEST_F(DerivedCue, NoPreLoadOfVideoHotkeysLeavesNonLinearVideoCuesPreOpened) {
  grProd.bNoPreLoadVideoHotkeys = true;
  grProd.nRunMode = 2;  // non-linear, pre-open all
  int iv = addCue("QV");
  addAud(addSub(iv, "A"));
  int ih = addCue("QH", JIX_ACT_HK_TRIGGER);
  addAud(addSub(ih, "A"));
  // The production fields come before the cues here, so the pre-open setting that follows from run
  // mode 2 is in place when each cue is derived.
  setDerivedProdFields();
  ASSERT_TRUE(grProd.bPreOpenNonLinearCues);
  for (int i = 1; i <= gnLastCue; i++) setDerivedCueFields(i, false);
  EXPECT_TRUE(aCue[iv].bNonLinearCue);
  EXPECT_TRUE(aCue[iv].bPreOpen);
  // This cue is both a hotkey and, in this run mode, non-linear; the option for video hotkeys wins
  // over the run mode's wish to pre-open.
  EXPECT_FALSE(aCue[ih].bPreOpen);
  // The relink's pass over every cue gives the same.
  setNonLinearCueFlags();
  EXPECT_TRUE(aCue[iv].bPreOpen);
  EXPECT_FALSE(aCue[ih].bPreOpen);
}

TEST_F(DerivedCue, ProductionFields) {
  grProd.nRunMode = 4;
  int i1 = addCue("Q1");
  int i2 = addCue("Q2");
  // The blanks around the number do not matter: a MIDI cue counts as present once something other
  // than blanks is in it.
  aCue[i2].sMidiCue = " 3 ";
  tyInGrp& g = grProd.aInGrps[2];
  g.sInGrpName = "Band";
  g.aInGrpDev[0].sLogicalDev = "Vox";
  g.aInGrpDev[1].sLogicalDev = "Gtr";
  g.aInGrpDev[7].sLogicalDev = "Keys";
  g.aInGrpDev[9].sLogicalDev = "  ";
  grProd.aInGrps[3] = g;
  grProd.aInGrps[3].sInGrpName = "";
  setDerivedProdFields();
  EXPECT_TRUE(grProd.bPreOpenNonLinearCues);
  EXPECT_TRUE(grProd.bAnyMidiCue);
  // The result is the highest index with a device name that is not blank. The gap between 1 and 7
  // does not end the search, and the blanks at 9 do not count.
  EXPECT_EQ(grProd.nLastInGrpDev[2], 7);
  // Group 3 has the same devices as group 2 but no group name, and a group without a name reports
  // -1 whatever its devices.
  EXPECT_EQ(grProd.nLastInGrpDev[3], -1);
  EXPECT_EQ(grProd.nLastInGrpDev[0], -1);
  // The non-linear flags of every cue are derived again.
  EXPECT_FALSE(aCue[i1].bNonLinearCue);
  EXPECT_TRUE(aCue[i2].bNonLinearCue);
  EXPECT_TRUE(aCue[i2].bPreOpen);

  // The second pass runs on the same production, so it also has to clear what the first one set.
  // Mode 1 makes cues non-linear without pre-opening them all, unlike mode 4.
  aCue[i2].sMidiCue = "";
  grProd.nRunMode = 1;
  setDerivedProdFields();
  EXPECT_FALSE(grProd.bPreOpenNonLinearCues);
  EXPECT_FALSE(grProd.bAnyMidiCue);
}

// Each item takes the flags of the sub-cue it belongs to, not those of the cue: the two items here
// share a cue and yet differ in type.
TEST_F(DerivedCue, ItemsTakeTheirSubCueTypeFlags) {
  int i = addCue("Q1");
  int jp = addSub(i, "P");
  int kp = addAud(jp);
  int ji = addSub(i, "I");
  int ki = addAud(ji);
  setDerivedCueFields(i, false);
  EXPECT_TRUE(aAud[kp].bAudTypeP);
  EXPECT_TRUE(aAud[kp].bAudTypeAorP);
  EXPECT_TRUE(aAud[kp].bAudTypeForP);
  EXPECT_FALSE(aAud[kp].bAudTypeF);
  EXPECT_TRUE(aAud[ki].bAudTypeI);
  EXPECT_TRUE(aAud[ki].bLiveInput);
  EXPECT_FALSE(aCue[i].bLiveInputCue);  // the live input is not the first sub-cue
}

TEST_F(DerivedCue, TheSecondProductionIsDerivedApart) {
  // The arrays must have room before index 1 is written, and the entries are then overwritten with
  // fresh values so that nothing from earlier use shows through.
  a2ndCue.ensureSize(4);
  a2ndSub.ensureSize(4);
  a2ndAud.ensureSize(4);
  gn2ndLastCue = 1;
  a2ndCue[1] = tyCue{};
  a2ndCue[1].nActivationMethod = JIX_ACT_EXT_TRIGGER;
  // The second production is linked by hand, since the helpers used elsewhere here build cues in
  // the first one.
  a2ndCue[1].nFirstSubIndex = 1;
  a2ndSub[1] = tySub{};
  a2ndSub[1].sSubType = "K";
  int i = addCue("Q1");
  setDerivedCueFields2(1, false);
  EXPECT_TRUE(a2ndCue[1].bExtAct);
  EXPECT_TRUE(a2ndCue[1].bSubTypeK);
  EXPECT_TRUE(a2ndSub[1].bSubTypeK);
  EXPECT_TRUE(a2ndSub[1].bExtAct);
  EXPECT_FALSE(a2ndCue[1].bGoOkIfExclPlaying);  // never set for the second production
  // The first production's cue is manual and has no sub-cues, so either flag turning up on it
  // would mean that the derivation wrote into the wrong set of arrays.
  EXPECT_FALSE(aCue[i].bExtAct);
  EXPECT_FALSE(aCue[i].bSubTypeK);
}

// One production with the cases that matter side by side: an auto-start chain,
// an unresolved level-change target, a disabled cue, a cue without sub-cues and
// one cue of each activation family.
TEST_F(DerivedCue, AProductionOfEveryKindOfCue) {
  // Adds an item to a sub-cue and names its first nDevs devices; with 0 none is named, as for the
  // slides and the playlist item, whose device counts do not come from here.
  auto item = [](int j, int nDevs) {
    const int k = addAud(j);
    for (int d = 0; d < nDevs; d++) aAud[k].sLogicalDev[d] = "Out" + std::to_string(d);
    setFirstAndLastDev(k);
    return k;
  };
  const int q1 = addCue("Q1");
  item(addSub(q1, "F"), 1);
  const int q2 = addCue("Q2", JIX_ACT_AUTO);  // starts after Q1 ...
  aCue[q2].sAutoActCue = "Q1";
  aSub[addSub(q2, "G")].sGoToCue = "Q5";
  const int q3 = addCue("Q3", JIX_ACT_AUTO_PLUS_CONF);  // ... and Q3 after Q2
  aCue[q3].sAutoActCue = "Q2";
  const int l3 = addSub(q3, "L");
  aSub[l3].sLCCue = "Q99";  // names no cue: the target stays unresolved
  aSub[l3].nLCSubPtr = -1;
  const int q4 = addCue("Q4", JIX_ACT_HK_TRIGGER);
  aCue[q4].bEnabled = aCue[q4].bCueCurrentlyEnabled = false;
  item(addSub(q4, "F"), 1);
  const int q5 = addCue("Q5");
  const int q6 = addCue("Q6", JIX_ACT_HK_TOGGLE);
  aSub[addSub(q6, "S")].nSFRAction[0] = 7;  // "pausehib"
  // The stop sub-cue comes first and would give item 6, but the hotkey family takes the colour
  // over, so item 20 is expected.
  const int a6 = addSub(q6, "A");
  item(a6, 0);
  item(a6, 0);
  const int q7 = addCue("Q7", JIX_ACT_CALL_CUE);
  const int p7 = addSub(q7, "P");
  // A playlist's devices stand on the sub-cue, not on its items, so two of them call for a grouped
  // start although there is one item without a named device.
  aSub[p7].nPLBassDevice[0] = 1;
  aSub[p7].nPLBassDevice[1] = 2;
  item(p7, 0);
  const int q8 = addCue("Q8", JIX_ACT_EXT_TOGGLE);
  item(addSub(q8, "I"), 1);
  addSub(q8, "F");
  // The derivation runs once the whole production is built, because cues refer to others by name,
  // some of them added later, as Q2 does to Q5.
  deriveAll();

  struct Row {
    int i;
    int nColorItem;
    bool bPreOpen, bUseCas, bGoOk, bHibernates, bHotkeyWithVideo, bLiveInputCue;
  } rows[] = {
      {q1, 1, false, false, false, false, false, false},  // one item on one device
      {q2, 9, false, false, true, false, false, false},
      {q3, 7, false, false, true, false, false, false},
      {q4, 20, true, false, false, false, false, false},  // disabled: no Go while exclusive
      {q5, 1, false, false, true, false, false, false},   // no sub-cues
      {q6, 20, true, true, true, true, true, false},      // two slides
      {q7, 21, true, true, false, false, false, false},   // two playlist devices
      {q8, 20, true, false, false, false, false, true},   // one input on one device
  };
  for (const Row& r : rows) {
    const tyCue& c = aCue[r.i];
    EXPECT_EQ(backItem(r.i), r.nColorItem) << c.sCue;
    // Only the hotkey, callable and external cues are pre-opened here. Q4 shows that being
    // disabled does not prevent it.
    EXPECT_EQ(c.bPreOpen, r.bPreOpen) << c.sCue;
    EXPECT_EQ(c.bUseCas, r.bUseCas) << c.sCue;
    // An enabled cue passes if it is a hotkey, as Q6 is despite its slides, or if it has no
    // sub-cue of type A, F or P, as Q2, Q3 and Q5. Q8 fails through its second sub-cue, an audio
    // file.
    EXPECT_EQ(c.bGoOkIfExclPlaying, r.bGoOk) << c.sCue;
    EXPECT_EQ(c.bHibernatesOthers, r.bHibernates) << c.sCue;
    EXPECT_EQ(c.bHotkeyWithVideo, r.bHotkeyWithVideo) << c.sCue;
    EXPECT_EQ(c.bLiveInputCue, r.bLiveInputCue) << c.sCue;
  }
  EXPECT_FALSE(aCue[q5].bSubTypeF);
  // The type flags gather from both sub-cues, whereas the colour and the live-input mark look at
  // the first one only.
  EXPECT_TRUE(aCue[q8].bSubTypeI && aCue[q8].bSubTypeF && aCue[q8].bSubTypeAorF);
  // The unresolved level change takes no target kind and drops no device.
  const tySub& l = aSub[l3];
  EXPECT_FALSE(l.bLCTargetIsA || l.bLCTargetIsF || l.bLCTargetIsI || l.bLCTargetIsP);
  // All 16 device switches must still be on: with no target there is no device list to narrow them
  // by.
  for (int d = 0; d < 16; d++) EXPECT_TRUE(l.bLCInclude[d]) << d;
}
