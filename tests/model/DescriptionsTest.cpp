// Default descriptions and other-information texts of every sub-cue type.
#include <gtest/gtest.h>

#include <functional>

#include "common/Labels.h"
#include "ModelFixture.h"
#include "common/TimeText.h"
#include "model/CueListHandler.h"
#include "editor/EditorShared.h"

using namespace modeltest;

namespace {

// These tests check the texts shown for sub-cues and cues: default descriptions, other-information
// texts and the production timer tag. Each starts from a production holding the target cue Q12,
// "Interval music", which goes in first and so has index 1. The two large tests run tables whose
// rows carry a function that fills in the new sub-cue and the text expected from it. Their loops
// rebuild the production for each row, run that function, refresh the labels and then ask for the
// text, so no row depends on another.
class Descriptions : public ModelTest {
protected:
  void SetUp() override {
    // The base class sets up the production first; Q12 is then added to what it leaves.
    ModelTest::SetUp();
    addTarget();
  }
  // Empties the production and adds the target cue Q12 again.
  void rebuild() {
    // Rows refer to Q12 by the literal index 1, so the production must be emptied before the
    // target is added. The next cue then gets index 2, and cues a row adds itself start at 3.
    resetProduction();
    addTarget();
  }
  void addTarget() {
    q12 = addCue("Q12");
    aCue[q12].sDescr = "Interval music";
  }
  // A sub-cue of a new cue, derived, with its default-description flag set.
  int newSub(const std::string& sType) {
    int j = addSub(addCue("QX" + std::to_string(gnLastCue)), sType);
    aSub[j].bDefaultSubDescr = true;
    // This marker shows whether a description was written at all: a row that expects "before"
    // states that the sub-cue has no default text and is left as it was.
    aSub[j].sSubDescr = "before";
    return j;
  }
  // The index of the target cue, renewed by addTarget after each reset.
  int q12 = 0;
};

}  // namespace

// A sub-cue with one item takes that item's description, while one with several takes a general
// name such as "Slide show". References to other cues show the label as it was typed, so "q12"
// finds Q12 but stays in lower case. Start times hold one byte each for hours, minutes, seconds
// and frames, so 0x01000000 reads 01:00:00:00.
TEST_F(Descriptions, DefaultDescriptionOfEveryType) {
  struct Case {
    const char* sType;
    std::function<void(int)> set;
    std::string want;
  } cases[] = {
      {"A", [](int j) { aAud[addAud(j)].sAudDescr = "Sunset.jpg"; }, "Sunset.jpg"},
      {"A", [](int j) { addAud(j); addAud(j); }, "Slide show"},
      {"A", [](int) {}, "before"},
      {"F", [](int j) { aAud[addAud(j)].sAudDescr = "Thunder"; }, "Thunder"},
      {"G", [](int j) { aSub[j].sGoToCue = "Q12"; }, "Go to Q12 (Interval music)"},
      {"G", [](int j) { aSub[j].sGoToCue = "Q99"; }, "before"},  // a deleted target
      {"I",
       [](int j) {
         int k = addAud(j);
         aAud[k].sInputLogicalDev[0] = "Mic1";
         aAud[k].sInputLogicalDev[1] = "Mic2";
         aAud[k].sInputLogicalDev[2] = "Mic3";
         // Inputs that are off are listed first, so Mic2 leads although it is the second input.
         aAud[k].bInputOff[1] = true;
       },
       "Mic2 OFF; Mic1+Mic3 ON"},
      {"I", [](int) {}, "Live input"},
      {"J",
       [](int j) {
         addCue("Q1");
         addCue("Q5");
         addCue("Q8");
         addCue("Q10");
         tySub& s = aSub[j];
         // Each entry holds a first cue, an optional last cue of a range, and an action: 0 enables
         // and 1 disables. The verb is written when the action changes, so Q8 follows Q1 - Q5
         // without a second "Enable".
         s.aEDCueItem[0] = {"Q1", "Q5", 0};
         s.aEDCueItem[1] = {"Q8", "", 0};
         s.aEDCueItem[2] = {"Q10", "", 1};
         s.aEDCueItem[3] = {"Q77", "", 1};  // not found: left out
       },
       "Enable Q1 - Q5, Q8, Disable Q10"},
      {"K", [](int) {}, "Lighting"},
      {"L", [](int j) { aSub[j].sLCCue = "q12"; }, "Change level of q12 (Interval music)"},
      {"P", [](int) {}, "Playlist"},
      {"P", [](int j) { aAud[addAud(j)].sAudDescr = "Walk-in"; }, "Walk-in"},
      {"P", [](int j) { addAud(j); addAud(j); }, "Playlist"},
      {"Q", [](int j) { aSub[j].sCallCue = "Q12"; }, "Call Q12 (Interval music)"},
      {"R", [](int) {}, "Run Program"},
      {"S",
       [](int j) {
         // Action 2 fades out and action 1 stops. Cue type 6 stands for all playing audio cues and
         // 12 for a chosen cue, which is then found through nSFRCuePtr.
         aSub[j].nSFRAction[0] = 2;
         aSub[j].nSFRCueType[0] = 6;
       },
       "Fade out all playing audio cues"},
      {"S",
       [](int j) {
         aSub[j].nSFRAction[0] = 1;
         aSub[j].nSFRCueType[0] = 12;
         aSub[j].nSFRCuePtr[0] = 1;
       },
       "Stop Interval music"},
      {"T", [](int j) { aSub[j].sSetPosCue = "Q12"; }, "Set position of Q12 (Interval music)"},
      {"U", [](int j) { aSub[j].nMTCStartTime = 0x01000000; }, "Start MTC at 01:00:00:00"},
      {"E", [](int) {}, "before"},
      {"M", [](int) {}, "before"},
      {"N", [](int) {}, "before"},
  };
  for (const Case& c : cases) {
    rebuild();
    int j = newSub(c.sType);
    c.set(j);
    // Clearing the count means that the texts for one item and for several have to come from the
    // items themselves.
    aSub[j].nAudCount = 0;
    // Labels are set after the row's function has run, because that function may add cues and
    // items.
    setLabels(aSub[j].nCueIndex);
    setDefaultSubDescr(j, false);
    EXPECT_EQ(aSub[j].sSubDescr, c.want) << c.sType << " " << c.want;
  }
}

TEST_F(Descriptions, AStopOfAChosenSubCueShowsTheSubCueDescription) {
  int t = addSub(q12, "F");
  aSub[t].sSubDescr = "Rain loop";
  int j = newSub("S");
  aSub[j].nSFRAction[0] = 2;
  aSub[j].nSFRCueType[0] = 12;
  aSub[j].nSFRCuePtr[0] = q12;
  // With a sub-cue chosen, its description "Rain loop" replaces the cue's own "Interval music" in
  // the text.
  aSub[j].nSFRSubPtr[0] = t;
  setDefaultSubDescr(j, false);
  EXPECT_EQ(aSub[j].sSubDescr, "Fade out Rain loop");
}

TEST_F(Descriptions, ATypedDescriptionIsNeverReplaced) {
  int j = newSub("G");
  aSub[j].bDefaultSubDescr = false;
  aSub[j].sSubDescr = "Back to the top";
  // A valid target makes sure there is a default text that could overwrite the typed one; the
  // cleared flag is what holds it back.
  aSub[j].sGoToCue = "Q12";
  nEditSubPtr = j;
  // The value -5 stands for the sub-cue shown in the editor, so nEditSubPtr has to be set before
  // this call.
  setDefaultSubDescr(-5, true);
  EXPECT_EQ(aSub[j].sSubDescr, "Back to the top");
}

TEST_F(Descriptions, ACueFollowsOnlyItsFirstSubCue) {
  int i = addCue("Q20");
  int j1 = addSub(i, "G");
  int j2 = addSub(i, "R");
  aCue[i].bDefaultDescr = true;
  aSub[j1].bDefaultSubDescr = aSub[j2].bDefaultSubDescr = true;
  aSub[j1].sGoToCue = "Q12";
  setDefaultSubDescr(j1, false);
  setDefaultSubDescr(j2, false);
  // Both sub-cues now have default descriptions, so the cue's text stays empty because j2 is not
  // the first one, not because j2 has nothing to give.
  setDefaultCueDescr(i, j2);
  EXPECT_EQ(aCue[i].sDescr, "");  // the second sub-cue never sets it
  nEditCuePtr = i;
  nEditSubPtr = -1;
  setDefaultCueDescr(-5, -5);  // no sub-cue shown: the first one
  EXPECT_EQ(aCue[i].sDescr, "Go to Q12 (Interval music)");
  // Once the cue's own flag is off, even its first sub-cue no longer changes the text: "changed"
  // does not reach it.
  aCue[i].bDefaultDescr = false;
  aSub[j1].sSubDescr = "changed";
  setDefaultCueDescr(i, j1);
  EXPECT_EQ(aCue[i].sDescr, "Go to Q12 (Interval music)");
}

TEST_F(Descriptions, OtherInformationOfEveryType) {
  struct Case {
    const char* what;
    const char* sType;
    std::function<void(int)> set;
    std::string want;
  } cases[] = {
      {"go to", "G", [](int j) { aSub[j].sGoToCue = "Q12"; }, "Go to Q12"},
      {"live input", "I",
       [](int j) {
         int k = addAud(j);
         aAud[k].sInputLogicalDev[0] = "Mic1";
       },
       "Mic1"},
      {"enable", "J",
       [](int j) {
         addCue("Q1");
         aSub[j].aEDCueItem[0] = {"Q1", "", 0};
       },
       "Enable Q1"},
      {"level change, one-sub target", "L",
       [](int j) {
         aSub[j].sLCCue = "Q12";
         // Index 1 is Q12. This is its single sub-cue, so the label is enough; the next row adds
         // two, and then the position is shown as <2>.
         aSub[j].nLCSubPtr = addSub(1, "F");
       },
       "Change level/pan of Q12"},
      {"level change, second of two", "L",
       [](int j) {
         addSub(1, "F");
         aSub[j].sLCCue = "Q12";
         aSub[j].nLCSubPtr = addSub(1, "F");
       },
       "Change level/pan of Q12 <2>"},
      {"control send", "M",
       [](int j) {
         // Messages are read in slot order and blank ones are skipped, including the spaces in
         // slot 1. The first with text, slot 2, is shown, and ", ..." says that more follow.
         aSub[j].aCtrlSend[2].sDisplayInfo = "PC 5 ch 1";
         aSub[j].aCtrlSend[7].sDisplayInfo = "CC 7";
         aSub[j].aCtrlSend[1].sDisplayInfo = "   ";
       },
       "PC 5 ch 1, ..."},
      {"control send, one message", "M", [](int j) { aSub[j].aCtrlSend[4].sDisplayInfo = "Note 60"; },
       "Note 60"},
      {"run program", "R", [](int j) { aSub[j].sRPFileName = "/opt/show/bin/lights.sh"; }, "lights.sh"},
      {"set position", "T",
       [](int j) {
         aSub[j].sSetPosCue = "Q12";
         aSub[j].nSetPosTime = 2500;
       },
       "Set position of Q12 at " + timeToString(2500)},
      {"timecode without frame rate", "U",
       [](int j) {
         // Without a frame rate the text stops after the start time, and the pre-roll of 3000 is
         // left out too.
         aSub[j].nMTCStartTime = 0x01020304;
         aSub[j].nMTCPreRoll = 3000;
       },
       "MTC 01:02:03:04"},
      {"timecode with pre-roll", "U",
       [](int j) {
         aSub[j].nMTCStartTime = 0x01000000;
         aSub[j].nMTCFrameRate = 2;
         aSub[j].nMTCPreRoll = 3000;
       },
       "MTC 01:00:00:00 @25 fps, 3 secs pre-roll"},
      {"timecode, half seconds", "U",
       [](int j) {
         // Rate 3 is 29.97 fps drop frame, where 2 in the row before is 25 fps. A start time that
         // is not set reads as zeros, and 2500 ms becomes 2.5 secs.
         aSub[j].nMTCFrameRate = 3;
         aSub[j].nMTCPreRoll = 2500;
       },
       "MTC 00:00:00:00 @29.97 fps drop frame, 2.5 secs pre-roll"},
      {"stop all earlier", "S",
       [](int j) {
         aSub[j].nSFRAction[0] = 1;
         aSub[j].nSFRCueType[0] = 1;
       },
       "Stop all earlier cues"},
      {"stop chosen cues except", "S",
       [](int j) {
         tySub& s = aSub[j];
         addCue("Q1");
         addCue("Q2");
         s.nSFRAction[0] = 1;
         s.nSFRCueType[0] = 12;
         s.sSFRCue[0] = "Q1";
         // Q12 has index 1 and the stopping cue QO index 2, so Q1 and Q2 are 3 and 4.
         s.nSFRCuePtr[0] = 3;
         s.nSFRCueType[1] = 12;
         s.sSFRCue[1] = "Q2";
         s.nSFRCuePtr[1] = 4;
         // Type 9 exempts the cues chosen in the other rows, which is why Q1 and Q2 appear again
         // after EXCEPT.
         s.nSFRCueType[2] = 9;
       },
       "Stop Q1 Q2 all earlier cues EXCEPT Q1 Q2"},
      {"fade a cue with a playlist", "S",
       [](int j) {
         int p = addSub(1, "P");
         // The fade time comes from the playlist inside the target cue, not from the sub-cue that
         // does the fading.
         aSub[p].nPLFadeOutTime = 2500;
         tySub& s = aSub[j];
         s.nSFRAction[0] = 2;
         s.nSFRCueType[0] = 12;
         s.sSFRCue[0] = "Q12";
         s.nSFRCuePtr[0] = 1;
       },
       "Fade out Q12  (PL fade out " + timeToStringBWZ(2500) + ")"},
      {"fade with a time override", "S",
       [](int j) {
         int p = addSub(1, "P");
         aSub[p].nPLFadeOutTime = 2500;
         tySub& s = aSub[j];
         s.nSFRAction[0] = 2;
         s.nSFRCueType[0] = 12;
         s.sSFRCue[0] = "Q12";
         s.nSFRCuePtr[0] = 1;
         // The override takes the place of the playlist's 2500, which is not mentioned any more.
         s.nSFRTimeOverride = 1000;
       },
       "Fade out Q12  (fade time override " + timeToString(1000) + ")"},
      {"stop and go next", "S",
       [](int j) {
         aSub[j].nSFRAction[0] = 1;
         aSub[j].nSFRCueType[0] = 5;
         aSub[j].bSFRGoNext = true;
         aSub[j].nSFRGoNextDelay = 2000;
       },
       "Stop all playing cues, and Go Next after " + timeToString(2000)},
      {"stop the previous cue", "S",
       [](int j) {
         aSub[j].nSFRAction[0] = 1;
         aSub[j].nSFRCueType[0] = 11;
         aSub[j].sSFRCue[0] = "Q12";
         aSub[j].nSFRCuePtr[0] = 1;
       },
       "Stop previous cue (Q12)"},
      {"stop the previous cue, found now", "S",
       [](int j) {
         addSub(1, "F");
         // The pointer is -1 here, so the previous cue has to be searched for. Q12 is given a
         // sub-cue and all fields are derived first, so that it can be found.
         deriveAll();
         aSub[j].nSFRAction[0] = 1;
         aSub[j].nSFRCueType[0] = 11;
         aSub[j].sSFRCue[0] = "Q12";
         aSub[j].nSFRCuePtr[0] = -1;
       },
       "Stop previous cue (Q12)"},
      // The row keeps the label it last followed, but acts on no cue.
      {"stop the previous cue, none left before it", "S",
       [](int j) {
         addSub(1, "F");
         deriveAll();
         // With Q12 disabled, the search finds nothing before this cue, and the label in sSFRCue
         // is left out of the text.
         aCue[1].bEnabled = aCue[1].bCueCurrentlyEnabled = false;
         aSub[j].nSFRAction[0] = 1;
         aSub[j].nSFRCueType[0] = 11;
         aSub[j].sSFRCue[0] = "Q12";
         aSub[j].nSFRCuePtr[0] = -1;
       },
       "Stop previous cue"},
      {"lighting", "K", [](int j) { aSub[j].sDisplayInfo = "Ch 1-12 @ 80%"; }, "Ch 1-12 @ 80%"},
      {"audio file", "F", [](int j) { addAud(j); }, ""},
      {"video/image", "A", [](int j) { addAud(j); }, ""},
      {"playlist", "P", [](int j) { addAud(j); }, ""},
      {"memo", "E", [](int) {}, ""},
      {"note", "N", [](int) {}, ""},
      {"call", "Q", [](int j) { aSub[j].sCallCue = "Q12"; }, ""},
  };
  for (const Case& c : cases) {
    rebuild();
    // The reset in rebuild lets every row use the same label QO. The sub-cue is added directly, as
    // descriptions play no part here.
    int j = addSub(addCue("QO"), c.sType);
    c.set(j);
    aSub[j].nAudCount = 0;
    setLabels(aSub[j].nCueIndex);
    EXPECT_EQ(loadOtherInfoTextForSub(j), c.want) << c.what;
  }
}

TEST_F(Descriptions, TheProductionTimerTagGoesOnTheFirstOrLastSubCue) {
  int i = addCue("Q30");
  int f1 = addSub(i, "F");
  int f2 = addSub(i, "F");
  aCue[i].nProdTimerAction = 1;  // start when the cue starts
  // The audio sub-cues have no text of their own here, so the tag stands alone.
  EXPECT_EQ(loadOtherInfoTextForSub(f1), "(TS)");
  EXPECT_EQ(loadOtherInfoTextForSub(f2), "");
  aCue[i].nProdTimerAction = 2;  // start when the cue ends
  EXPECT_EQ(loadOtherInfoTextForSub(f1), "");
  EXPECT_EQ(loadOtherInfoTextForSub(f2), "(TSe)");
  // A third sub-cue takes over as the last one, so the end tag moves to it and follows its own
  // text after two spaces.
  int g = addSub(i, "G");
  aSub[g].sGoToCue = "Q12";
  EXPECT_EQ(loadOtherInfoTextForSub(g), "Go to Q12  (TSe)");
}
