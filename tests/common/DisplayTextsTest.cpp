// Display texts of sub-cue types, cue activation and cue states.
#include <gtest/gtest.h>

#include "TestProd.h"
#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

// Checks the texts shown for sub-cue types, cue activation and cue states. The fixture's two
// productions are filled with small cues, and the functions under test then read them by index.
// Indexes from prod are used directly on the global aCue, aSub and aAud, while the second
// production is reached through its own members and decode2ndSubType. Both productions and the
// next cue to go are cleared before and after each test, because these globals outlive a single
// test.
const std::string kNotFound = "##### String not found! #####";

class DisplayTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prod.clear();
    second.clear();
    // The expected activation texts contain formatted times such as "5.00", so the format option
    // is set here and not taken from whatever ran before.
    grGeneralOptions.nTimeFormat = 1;
    // getCueStateForGrid words the cue named here differently, so a value left over from another
    // test could change a state text.
    gnCueToGo = 0;
  }
  void TearDown() override {
    prod.clear();
    second.clear();
    gnCueToGo = 0;
  }
  // A stop/fade/release sub-cue with the given target actions.
  int sfrSub(jixtest::TestProd& p, std::initializer_list<int> actions) {
    // The label is built from the cue count, so repeated calls on one production give each cue a
    // new label. Writing through p lets the same helper serve both productions.
    const int j = p.addSub(p.addCue("Q" + std::to_string(p.nLastCue + 1)), "S");
    int i = 0;
    for (int a : actions) {
      p.subs[j].nSFRAction[i] = a;
      // Each action gets a target cue as well, so the slot counts as used. An empty list leaves
      // all slots unused.
      p.subs[j].sSFRCue[i] = "Q1";
      ++i;
    }
    return j;
  }
  jixtest::TestProd prod = jixtest::TestProd::main();
  jixtest::TestProd second = jixtest::TestProd::second();
};

TEST_F(DisplayTextsTest, TypeTextsOfLetters) {
  // The letter may be lower case, as with "f". An unknown letter gives the not-found text of the
  // language tables.
  const std::pair<const char*, const char*> rows[] = {
      {"E", "Memo"},          {"f", "Audio File"},  {"G", "Go To Cue"},     {"I", "Live Input"},
      {"J", "Enable/Disable Cues"}, {"K", "Lighting"}, {"L", "Level Change"}, {"M", "Control Send"},
      {"N", "Note"},          {"P", "Playlist"},    {"Q", "Call Cue"},      {"R", "Run Program"},
      {"S", "SFR (Stop/Fade/Release)"}, {"T", "Set Position"}, {"U", "MTC (MIDI Time Code)"},
      {"A", "Video"},         {"Z", kNotFound.c_str()},
  };
  // -1 means there is no sub-cue to look into, so the general text of the letter is expected.
  for (const auto& [letter, text] : rows) EXPECT_EQ(decodeSubTypeL(letter, -1), text) << letter;
  EXPECT_EQ(decode2ndSubType("F", -1), "Audio File");
  EXPECT_EQ(decode2ndSubType("J", -1), "Enable/Disable Cues");
}

TEST_F(DisplayTextsTest, VideoSubCueShowingAStillImage) {
  const int j = prod.addSub(prod.addCue("Q1"), "A");
  const int k = prod.addAud(j);
  // The format of the item decides the wording for an "A" sub-cue: 3 stays "Video" and 4 becomes
  // "Image".
  aAud[k].nFileFormat = 3;
  EXPECT_EQ(decodeSubTypeL("A", j), "Video");
  aAud[k].nFileFormat = 4;
  EXPECT_EQ(decodeSubTypeL("A", j), "Image");
  EXPECT_EQ(decodeSubTypeL("A", -1), "Video");

  const int j2 = second.addSub(second.addCue("Q1"), "A");
  // The same format is set in the second production's own items, which is where decode2ndSubType
  // has to look.
  second.auds[second.addAud(j2)].nFileFormat = 4;
  EXPECT_EQ(decode2ndSubType("A", j2), "Image");
}

TEST_F(DisplayTextsTest, StopFadeReleaseNamedByWhatItDoes) {
  // The arrays behind the initializer lists live as long as the table because the struct is a
  // plain aggregate. Giving it a constructor would leave the lists dangling.
  struct tyCase {
    std::initializer_list<int> actions;
    const char *sMain, *sSecond;
  };
  // The two functions word the same actions differently: stop and fade out give "Stop&Fade" in one
  // and "S/F" in the other. Repeated actions are named once. One action can add two parts: 8 fades
  // out and hibernates, so with release it gives "Fade&Rel&Hib". Without any action the general
  // text remains.
  const tyCase cases[] = {
      {{2}, "Fade out", "Fade out"},
      {{1, 2}, "Stop&Fade", "S/F"},
      {{7}, "Pause&Hib", "H/P"},
      {{6, 6}, "Resume", "Resume"},
      {{11, 12}, "StopAll&PauseAll", "Pause/Resume All"},
      {{8, 3}, "Fade&Rel&Hib", "F/R/H"},
      {{}, "SFR (Stop/Fade/Release)", "SFR (Stop/Fade/Release)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeSubTypeL("S", sfrSub(prod, c.actions)), c.sMain);
    EXPECT_EQ(decode2ndSubType("S", sfrSub(second, c.actions)), c.sSecond);
  }
  // A target counts by its target type alone too.
  const int j = sfrSub(prod, {});
  // Slot 3 is used while slots 0 to 2 stay empty, so the search may not stop at the first unused
  // slot.
  aSub[j].nSFRCueType[3] = 5;
  aSub[j].nSFRAction[3] = 5;
  EXPECT_EQ(decodeSubTypeL("S", j), "Pause");
}

TEST_F(DisplayTextsTest, EnableDisableNamedByItsActions) {
  const int j = prod.addSub(prod.addCue("Q1"), "J");
  aSub[j].aEDCueItem[0].sEDCueFirst = "Q2";
  aSub[j].aEDCueItem[0].nEDAction = 0;
  aSub[j].aEDCueItem[2].sEDCueFirst = "Q4";
  aSub[j].aEDCueItem[2].nEDAction = 0;
  aSub[j].aEDCueItem[1].nEDAction = 1;  // no cue label: not counted
  EXPECT_EQ(decodeSubTypeL("J", j), "Enable");
  // With a label the middle item counts, and its Disable beside two Enables brings back the
  // general text. Only when all labelled items agree is the single action named.
  aSub[j].aEDCueItem[1].sEDCueFirst = "Q3";
  EXPECT_EQ(decodeSubTypeL("J", j), "Enable/Disable Cues");
  aSub[j].aEDCueItem[0].nEDAction = 1;
  aSub[j].aEDCueItem[2].nEDAction = 1;
  EXPECT_EQ(decodeSubTypeL("J", j), "Disable");
  EXPECT_EQ(decode2ndSubType("J", -1), "Enable/Disable Cues");
}

TEST_F(DisplayTextsTest, ActivationTexts) {
  const int q1 = prod.addCue("Q1");
  const int q2 = prod.addCue("Q2");
  // A reference, so each change below is seen by the function, which is given only the index.
  tyCue& c = aCue[q2];
  // The numbers combine parts. Adding 4096 asks for confirmation, so 4096 is manual with "+Conf".
  // On top of 65536, the values 2, 3 and 4 select trigger, toggle and note. A bare 2 is no known
  // method and is shown as "$2".
  const std::pair<int, const char*> plain[] = {
      {0, "Manual"},        {4096, "Manual+Conf"}, {4, "Callable Cue"}, {65538, "Ext(trig)"},
      {65539, "Ext(togl)"}, {65540, "Ext(note)"},  {2, "$2"},
  };
  for (const auto& [m, text] : plain) {
    c.nActivationMethod = m;
    EXPECT_EQ(getCueActivationMethodForDisplay(q2), text) << m;
  }
  c.sHotkey = "F5";
  // The hotkey methods use the same endings on top of 8192: 8194 is trigger, 8195 toggle and 8196
  // note. The key itself follows the text.
  c.nActivationMethod = 8194;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "HKey(trig) F5");
  c.nActivationMethod = 8195;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "HKey(togl) F5");
  c.nActivationMethod = 8196;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "HKey(note) F5");
  c.nActivationMethod = 16389;
  c.sCurrTimeOfDay = "19:30";
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "19:30");
  c.nActivationMethod = 65552;
  // The start time is packed one byte per part, hours in the highest and frames in the lowest:
  // 0x01020304 reads as 01:02:03:04.
  c.nMTCStartTime = (1 << 24) | (2 << 16) | (3 << 8) | 4;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "MTC 01:02:03:04");

  c.nActivationMethod = 1;
  // The time is in thousandths of a second, so 5000 shows as 5.00.
  c.nAutoActTime = 5000;
  c.nAutoActPosn = 1;
  // 1 selects the previous cue, shown as "Prev" without using a cue pointer. With 0 the label
  // comes from nAutoActCuePtr.
  c.nAutoActCueSelType = 1;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "5.00 as Prev");
  // 4097 is the automatic method 1 plus 4096 for confirmation, which shows here as ",+C".
  c.nActivationMethod = 4097;
  c.nAutoActTime = 2500;
  c.nAutoActPosn = 2;
  c.nAutoActCueSelType = 0;
  c.nAutoActCuePtr = q1;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "2.50 ae Q1,+C");
  c.nAutoActPosn = 3;
  // Without a cue the label is empty, but the space before it stays.
  c.nAutoActCuePtr = -1;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "2.50 be ,+C");
  c.nActivationMethod = 1;
  // Position 4 counts from loading and names no cue, even though the pointer is set to a valid
  // one.
  c.nAutoActPosn = 4;
  c.nAutoActCuePtr = q1;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "2.50 aft.load");
  c.nActivationMethod = 4097;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "2.50 aft.load,+C") << "no sign that it waits for confirmation";
  EXPECT_EQ(getCueActivationMethodForDisplay(-1), "");

  // A cue whose first item is linked to another item shows "Linked".
  const int k = prod.addAud(prod.addSub(q2, "F"));
  aAud[k].nLinkedToAudPtr = 1;
  EXPECT_EQ(getCueActivationMethodForDisplay(q2), "Linked");
}

// The texts these take from the language tables on their first call and
// keep are taken again once the tables were loaded again: German laid over
// English after the English texts were shown reads as German, and English
// loaded again as English (the kept English showed before).
TEST_F(DisplayTextsTest, KeptTextsFollowTheTablesLoaded) {
  // The cues are set up once, before any language is loaded, so only the tables can change the
  // texts between the rounds.
  const int q1 = prod.addCue("Q1");
  aCue[q1].sHotkey = "F5";
  aCue[q1].nActivationMethod = 8194;
  const int j = prod.addSub(prod.addCue("Q2"), "J");
  aSub[j].aEDCueItem[0].sEDCueFirst = "Q1";
  aSub[j].aEDCueItem[0].nEDAction = 0;
  struct tyCase {
    const char *sLanguage, *sHotkey, *sEnable;
  };
  // The last round also leaves English loaded for the tests that follow, whose expected texts are
  // English.
  const tyCase cases[] = {
      {"ENUS", "HKey(trig) F5", "Enable"}, {"DE", "HKey(Ausl.) F5", "Aktivieren"}, {"ENUS", "HKey(trig) F5", "Enable"}};
  for (const tyCase& c : cases) {
    LoadLanguage(c.sLanguage, 0);
    EXPECT_EQ(getCueActivationMethodForDisplay(q1), c.sHotkey) << c.sLanguage;
    EXPECT_EQ(decodeSubTypeL("J", j), c.sEnable) << c.sLanguage;
  }
}

TEST_F(DisplayTextsTest, StateTexts) {
  // State 10 is known but has an empty text, whereas numbers from 25 on are unknown and come back
  // as digits.
  const std::pair<int, const char*> rows[] = {
      {0, "Not Loaded"},     {1, "Buffering"},      {2, "Ready"},          {3, "Count Dn"},
      {4, "Count Dn.."},     {5, "Count Dn."},      {6, "Waiting for Conf"}, {7, "Fading In"},
      {8, "Fading In."},     {9, "Playing"},        {10, ""},              {11, "Changing Level"},
      {12, "Releasing"},     {13, "Stopping"},      {14, "Paused"},        {15, "Hibernating"},
      {16, "Mixing Next."},  {17, "Fading Out."},   {18, "Fading Out"},    {19, "Ready."},
      {20, "Standby"},       {21, "Completed"},     {22, "Error !"},       {23, "Ignored"},
      {24, "State Not Set"}, {25, "25"},            {64, "64"},
  };
  for (const auto& [n, text] : rows) EXPECT_EQ(decodeCueStateL(n), text) << n;
  // The second argument changes playing to "Live"; a paused cue keeps its text.
  EXPECT_EQ(decodeCueStateL(9, 1), "Live");
  EXPECT_EQ(decodeCueStateL(14, 1), "Paused");

  const int q1 = prod.addCue("Q1");
  const int q2 = prod.addCue("Q2");
  aCue[q1].nCueState = 2;
  aCue[q2].nCueState = 2;
  // Both cues are in state 2, so only gnCueToGo makes the first read "Next Manual" instead of
  // "Ready".
  gnCueToGo = q1;
  EXPECT_EQ(getCueStateForGrid(q1), "Next Manual");
  EXPECT_EQ(getCueStateForGrid(q2), "Ready");
  aCue[q2].nCueState = 9;
  // The grid takes the live wording from this flag of the cue, where decodeCueStateL needs it as
  // an argument.
  aCue[q2].bLiveInputCue = true;
  EXPECT_EQ(getCueStateForGrid(q2), "Live");
  aCue[q2].nCueState = 30;
  EXPECT_EQ(getCueStateForGrid(q2), "30");
  EXPECT_EQ(getCueStateForGrid(-1), "");
}

}  // namespace
