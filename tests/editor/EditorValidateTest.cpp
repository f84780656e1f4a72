// The editor's checks of the cue shown when the operator leaves it: each
// broken rule gives exactly one box with its text, the focus goes to the
// field at fault, and the editor stays on the cue, its node selected. A cue
// that breaks nothing is left without a box.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelFrame.h"

using namespace editortest;

namespace {

struct tyRule {
  const char* sRule;
  std::function<void(tyCue&)> fnBreak;  // breaks the rule in the cue shown
  std::string sText;                    // the box's text
  std::function<int()> fnGadget;        // the field at fault
};

class EditorValidate : public EditorShow {
protected:
  void openOnThreeCues() {
    q1 = cueOf("Q1", 400);
    q2 = cueOf("Q2", 400, 100000);
    q3 = cueOf("Q3", 400, 200000);
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }
  // Leaves the cue shown for another: the click that validates it.
  std::string leaveFor(int nCue) {
    takeBoxes();
    clickNode(aCue[nCue].nNodeKey);
    settleAfter(60);
    return takeBoxes();
  }
  int q1 = 0, q2 = 0, q3 = 0;
};

TEST_F(EditorValidate, EachBrokenCueRuleGivesOneBoxAndKeepsTheCueWithTheFocusOnItsField) {
  openOnThreeCues();
  const tyRule aRule[] = {
      {"C1", [](tyCue& c) { c.sCue = " "; }, "Cue must be entered", [] { return gWEC.txtCue; }},
      {"C2", [](tyCue& c) { c.sDescr = ""; }, "Description must be entered", [] { return gWEC.txtDescr; }},
      {"C3",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_HK_TRIGGER;
         c.sHotkey = "";
       },
       "Hotkey must be selected", [] { return gWEC.cboHotkey; }},
      {"C4",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_HK_TRIGGER;
         c.sHotkey = "A";
         c.sHotkeyLabel = "";
       },
       "Hotkey Label must be entered", [] { return gWEC.txtHotkeyLabel; }},
      {"C5",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_AUTO;
         c.nAutoActTime = -2;
       },
       "Auto Start Time must be entered", [] { return gWEC.txtAutoActivateTime; }},
      {"C6",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_AUTO;
         c.nAutoActTime = 0;
         c.nAutoActPosn = 0;
       },
       "Auto-Activate Position must be selected", [] { return gWEC.cboAutoActivatePosn; }},
      {"C7",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_AUTO;
         c.nAutoActTime = 0;
         c.nAutoActPosn = 4;
         c.sAutoActCue = "Q1";
       },
       "Auto Activate Cue must be blank", [] { return gWEC.cboAutoActivatePosn; }},
      {"C8",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_AUTO_PLUS_CONF;
         c.nAutoActTime = 0;
         c.nAutoActPosn = 2;
         c.sAutoActCue = "";
       },
       "Auto Activate Cue must be selected", [] { return gWEC.cboAutoActivateCue; }},
      {"C9",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_AUTO;
         c.nAutoActTime = 0;
         c.nAutoActPosn = 1;
         c.sAutoActCue = "Q2";
       },
       "Auto Activate Cue cannot select itself (cue Q2)", [] { return gWEC.cboAutoActivateCue; }},
      {"C10",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_TIME;
         grProd.sTimeProfile[0] = "Weekday";
         c.sACTimeProfile[0] = "Weekday";
         for (auto& s : c.sACTimeStart) s = " ";
       },
       "A Time of Day must be entered for at least one Time Profile for a Time-Based Cue",
       [] { return gWEC.txtTimeOfDay[0]; }},
      {"C11", [](tyCue& c) { c.nActivationMethod = JIX_ACT_EXT_TRIGGER; },
       "Cue Q2 has activation method External (Trigger) but no Cue Control Device has been specified",
       [] { return gWEC.cboActivationMethod; }},
      {"C12",
       [](tyCue& c) {
         c.nActivationMethod = JIX_ACT_EXT_TRIGGER;
         c.sMidiCue = "";
         grProd.aCueCtrlLogicalDevs[0].sLogicalDev = "MIDI In";
         grProd.aCueCtrlLogicalDevs[0].nDevType = 9;
         grProd.bEnableMidiCue = true;
       },
       "MIDI/DMX Cue must be entered", [] { return gWEC.txtMidiCue; }},
  };
  const tyCue rGood = aCue[q2];
  const tyProd rProd = grProd;
  for (const tyRule& r : aRule) {
    SCOPED_TRACE(r.sRule);
    clickNode(aCue[q2].nNodeKey);
    ASSERT_EQ(nEditCuePtr, q2);
    r.fnBreak(aCue[q2]);
    // Shown as it now stands, as a production read with it would show it. An
    // auto-start cue without a controlling cue is given the previous one when
    // shown, so the rule is broken again once the fields show the method's.
    redisplayEditorComponent();
    settle();
    r.fnBreak(aCue[q2]);
    EXPECT_EQ(leaveFor(q3), "Validation Error\t" + r.sText + "\n") << "exactly one box";
    EXPECT_EQ(nEditCuePtr, q2) << "the editor stays on the cue";
    EXPECT_EQ(selectedNodeKey(), aCue[q2].nNodeKey) << "its node selected again";
    EXPECT_EQ(guiGetActiveGadget(WET), r.fnGadget()) << "the focus on the field at fault";
    // Put right, the cue is left without a box.
    aCue[q2] = rGood;
    grProd = rProd;
    EXPECT_EQ(leaveFor(q3), "");
    EXPECT_EQ(nEditCuePtr, q3);
  }
}

// Labels are in upper case (the production's default): "q3" is shown as "Q3".
TEST_F(EditorValidate, TypingALabelThatAnotherCueHasIsRefusedAndTheFieldKeepsIt) {
  openOnThreeCues();
  ASSERT_TRUE(grProd.bLabelsUCase);
  clickNode(aCue[q2].nNodeKey);
  takeBoxes();
  typeInto(gWEC.txtCue, "q3");
  EXPECT_EQ(takeBoxes(), "Validation Error\tA cue identified as Q3 already exists\n");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtCue), "Q3") << "the field keeps the text";
  EXPECT_EQ(guiGetActiveGadget(WET), gWEC.txtCue);
  EXPECT_EQ(leaveFor(q1), "Validation Error\tA cue identified as Q3 already exists\n") << "and leaving is refused";
  EXPECT_EQ(nEditCuePtr, q2);
  typeInto(gWEC.txtCue, "Q2A");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(aCue[q2].sCue, "Q2A");
  EXPECT_EQ(leaveFor(q1), "");
  EXPECT_EQ(nEditCuePtr, q1);
}

TEST_F(EditorValidate, ASubCueStartingAfterAPreviousSubCueThatItLacksIsRefusedAtItsHeader) {
  openOnThreeCues();
  clickNode(aCue[q2].nNodeKey);
  const int j = aCue[q2].nFirstSubIndex;
  aSub[j].nRelStartMode = 2;  // after the start of the previous sub-cue: there is none
  EXPECT_EQ(leaveFor(q3),
            "Validation Error\tThis is the first sub-cue for this cue - there is no 'previous' sub-cue'\n");
  EXPECT_EQ(nEditCuePtr, q2);
  EXPECT_EQ(guiGetActiveGadget(WET), gaSubPanelFrame[2].cboRelStartMode);
  aSub[j].nRelStartMode = 1;
  EXPECT_EQ(leaveFor(q3), "");
}

TEST_F(EditorValidate, AnAudioFileItemWithoutAFileIsRefused) {
  openOnThreeCues();
  clickNode(aCue[q2].nNodeKey);
  const int k = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
  const std::string sFile = aAud[k].sFileName;
  aAud[k].sFileName = " ";
  EXPECT_EQ(leaveFor(q3), "Validation Error\t" + aAud[k].sAudLabel + ": File must be entered\n");
  EXPECT_EQ(nEditCuePtr, q2);
  EXPECT_EQ(guiGetActiveGadget(WET), gWQF.txtFileName) << "the focus on the item's file field";
  aAud[k].sFileName = sFile;
  EXPECT_EQ(leaveFor(q3), "");
}

// Blanks typed around a label leave the cue its label: the cue that starts
// after it still finds it, in the editor and in the production saved; a new
// label typed so is taken without them, and the reference follows it.
TEST_F(EditorValidate, BlanksTypedAroundALabelLeaveTheCueTheLabelItsReferencesName) {
  q1 = cueOf("Q1", 400);
  q2 = cueOf("Q2", 400, 100000);
  q3 = cueOf("Q3", 400, 200000);
  aCue[q3].nActivationMethod = JIX_ACT_AUTO;
  aCue[q3].sAutoActCue = "Q2";
  aCue[q3].nAutoActPosn = 1;
  openEditorOnCue(q2);
  const struct {
    const char *sTyped, *sLabel;
  } kCases[] = {{"Q2 ", "Q2"}, {" Q2", "Q2"}, {" q2 ", "Q2"}, {" q9 ", "Q9"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("typed '") + c.sTyped + "'");
    typeInto(gWEC.txtCue, c.sTyped);
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(aCue[q2].sCue, c.sLabel);
    EXPECT_EQ(guiGetGadgetText(gWEC.txtCue), c.sLabel);
    EXPECT_EQ(aCue[q3].sAutoActCue, c.sLabel);
    EXPECT_EQ(getCuePtr(aCue[q3].sAutoActCue), q2);
  }
  // The typing is one change of the label.
  undo();
  EXPECT_EQ(aCue[q2].sCue, "Q2");
  EXPECT_EQ(aCue[q3].sAutoActCue, "Q2");
  redo();
  EXPECT_EQ(aCue[q2].sCue, "Q9");
  EXPECT_EQ(aCue[q3].sAutoActCue, "Q9");
  saveCloseAndReopen();
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(aCue[2].sCue, "Q9");
  EXPECT_EQ(aCue[3].nAutoActCuePtr, 2);
}


// The production-wide checks before a save or the editor's close: the MIDI
// timecode rule, tested only after a For MTC choice, and the external cues'
// need of a cue-control device (and of a MIDI/DMX cue number when only MIDI
// or DMX input is there). Each failure is one error box naming the first cue
// at fault, and changes nothing.
TEST_F(EditorValidate, TheProductionChecksNameTheFirstCueThatBreaksARule) {
  q1 = cueOf("Q1", 400);
  q2 = cueOf("Q2", 400, 100000);
  q3 = cueOf("Q3", 400, 200000);
  openShow();
  takeBoxes();
  // Q2 holds a timecode sub-cue (loaded with one, the production would ask
  // for its device first), as the load marks such a cue.
  aCue[q2].bSubTypeU = true;
  const std::string sNoMTC = "JIX 11\tCue Q2 is an MTC cue but in Production Properties there is no Control Send "
                             "MIDI Output Device currently marked as 'For MTC'\n";
  tyCtrlSendLogicalDev& dev = grProd.aCtrlSendLogicalDevs[3];
  const struct {
    const char* sCase;
    int nDevType;
    bool bForMTC, bCheckReqd;
    int nResult;
    std::string sBox;
    bool bCheckReqdAfter;
  } kMTC[] = {
      {"no device marked", JIX_DEVTYPE_MIDI_OUT, false, true, 0, sNoMTC, true},
      {"marked but not a MIDI output", JIX_DEVTYPE_DMX_OUT, true, true, 0, sNoMTC, true},
      {"a MIDI output marked", JIX_DEVTYPE_MIDI_OUT, true, true, 1, "", false},
      {"not asked for", JIX_DEVTYPE_MIDI_OUT, false, false, 1, "", false},
  };
  for (const auto& c : kMTC) {
    SCOPED_TRACE(c.sCase);
    dev.nDevType = c.nDevType;
    dev.bForMTC = c.bForMTC;
    gbMTCCheckReqd = c.bCheckReqd;
    EXPECT_EQ(valProd(), c.nResult);
    EXPECT_EQ(takeBoxes(), c.sBox);
    EXPECT_EQ(gbMTCCheckReqd, c.bCheckReqdAfter);
  }
  // Without a timecode cue the rule holds with no device at all.
  dev.bForMTC = false;
  aCue[q2].bSubTypeU = false;
  gbMTCCheckReqd = true;
  EXPECT_EQ(valForMTC(), 1);
  EXPECT_FALSE(gbMTCCheckReqd);
  EXPECT_EQ(takeBoxes(), "");

  aCue[q1].nActivationMethod = JIX_ACT_EXT_TOGGLE;
  aCue[q1].sMidiCue = "1";
  aCue[q3].nActivationMethod = JIX_ACT_EXT_TRIGGER;
  const struct {
    const char* sCase;
    std::vector<int> aCtrlTypes;
    int nResult;
    std::string sBox;
  } kExt[] = {
      {"no cue-control device", {},
       0, "JIX 11\tCue Q1 has activation method External (Toggle) but no Cue Control Device has been specified\n"},
      {"DMX input only", {0, JIX_DEVTYPE_DMX_IN}, 0, "JIX 11\tMIDI/DMX Cue must be entered for cue Q3\n"},
      {"MIDI input only", {JIX_DEVTYPE_MIDI_IN}, 0, "JIX 11\tMIDI/DMX Cue must be entered for cue Q3\n"},
      {"network input only", {0, 0, JIX_DEVTYPE_NETWORK_IN}, 1, ""},
      {"serial input beside MIDI", {JIX_DEVTYPE_MIDI_IN, 0, 0, JIX_DEVTYPE_RS232_IN}, 1, ""},
  };
  for (const auto& c : kExt) {
    SCOPED_TRACE(c.sCase);
    for (auto& d : grProd.aCueCtrlLogicalDevs) d.nDevType = 0;
    for (size_t i = 0; i < c.aCtrlTypes.size(); i++) grProd.aCueCtrlLogicalDevs[i].nDevType = c.aCtrlTypes[i];
    EXPECT_EQ(valProd(), c.nResult);
    EXPECT_EQ(takeBoxes(), c.sBox);
  }
  EXPECT_EQ(aCue[q3].sMidiCue, "") << "nothing changed by a failure";
}

}  // namespace
