// The MIDI timecode sub-cue's panel on a running production: the start time
// typed in four parts and checked as one timecode (a table of accepted and
// refused times), the frame rate that cannot be emptied, the pre-roll and
// the duration, each under undo, and the rate and pre-roll stored last kept
// for the next new timecode sub-cue.
#include <chrono>
#include <cstdint>
#include <thread>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "platform/midi/Midi.h"
#include "editor/fmEditQU.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

// The production has a MIDI output marked for timecode, on a port of the MIDI
// layer's loopback, as a timecode cue needs.
class EditorTimecode : public EditorShow {
 protected:
  static constexpr const char* kPort = "TC Out";
  void TearDown() override {
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gaMidiInDevice.clear();
    gnNumMidiOutDevs = gnNumMidiInDevs = 0;
    EditorShow::TearDown();
  }
  // Loaded once without the timecode cue, the device added and bound in the
  // device map as the device editor does, then the cue appended and loaded.
  void openOnNewSub(int nPreRoll = 0) {
    midiLoopbackUse({kPort});
    loadArrayMidiDevs();
    openWinmm();
    cueOf("Q0", 300);
    load();
    tyCtrlSendLogicalDev& dev = grProd.aCtrlSendLogicalDevs[0];
    dev.sLogicalDev = "TC";
    dev.nDevType = JIX_DEVTYPE_MIDI_OUT;
    dev.bForMTC = true;
    createMissingCtrlSendDevsForDevMap(grProd.nDevMapCPtr);
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].sLogicalDev == "TC") {
        gaDev[d].nPhysDevPtr = getMidiOutPortNo(kPort, false);
        gaDev[d].sPhysicalDev = kPort;
        gaDev[d].bDummy = false;
      }
    ASSERT_NE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false), "");
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "Timecode";
    j1_ = addSub(q1_, "U");
    aSub[j1_].sSubDescr = "Timecode";
    aSub[j1_].bDefaultSubDescr = true;
    aSub[j1_].nMTCFrameRate = 4;
    aSub[j1_].nMTCPreRoll = nPreRoll;
    openEditorOnCue(q1_);
    ASSERT_EQ(gsEditorSubType, "U");
  }
  const tySub& sub() const { return aSub[j1_]; }
  // The first three parts as they stand in the fields, the last one typed:
  // leaving it checks the four as one timecode.
  void typeParts(const char* const (&a)[4]) {
    for (int p = 0; p < 3; p++) guiSetGadgetText(gWQU.txtMTCStartPart[p], a[p]);
    settle();
    typeInto(gWQU.txtMTCStartPart[3], a[3]);
  }
  void choose(int nCombo, int nItem) { chooseItem(nCombo, nItem); }
  int q1_ = 0, j1_ = 0;
};

TEST_F(EditorTimecode, TheStartTimeIsCheckedAsOneTimecode) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  EXPECT_EQ(guiGetGadgetText(gWQU.cboMTCFrameRate), "30 fps");
  struct tyCase {
    const char* sParts[4];
    const char* sStored;  // nullptr: refused
  };
  const tyCase kCases[] = {
      {{"1", "2", "3", "4"}, "01:02:03:04"},
      {{"23", "59", "59", "29"}, "23:59:59:29"},
      {{"10", "", "0", "0"}, "10:00:00:00"},
      {{"1", "2", "3", "30"}, nullptr},
      {{"1", "60", "0", "0"}, nullptr},
      {{"1", "x", "0", "0"}, nullptr},
  };
  std::string sLast = decodeMTCTime(sub().nMTCStartTime);
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(std::string(c.sParts[0]) + ":" + c.sParts[1] + ":" + c.sParts[2] + ":" + c.sParts[3]);
    typeParts(c.sParts);
    const std::string sBoxes = takeBoxes();
    if (c.sStored) {
      EXPECT_EQ(decodeMTCTime(sub().nMTCStartTime), c.sStored);
      EXPECT_EQ(sBoxes, "");
      EXPECT_EQ(guiGetGadgetText(gWQU.txtMTCStartPart[0]), std::string(c.sStored).substr(0, 2)) << "rewritten";
      sLast = c.sStored;
    } else {
      EXPECT_EQ(decodeMTCTime(sub().nMTCStartTime), sLast) << "not stored";
      EXPECT_NE(sBoxes.find("MTC Start Time"), std::string::npos) << sBoxes;
      EXPECT_NE(sBoxes.find("is not a valid MIDI Time Code"), std::string::npos) << sBoxes;
      typeParts({"10", "0", "0", "0"});
      takeBoxes();
      sLast = "10:00:00:00";
    }
  }
  EXPECT_EQ(sub().sSubDescr, "Start MTC at 10:00:00:00");
  picture("timecode-panel.png");
}

TEST_F(EditorTimecode, RateAndTimesAreStoredUnderUndoAndKeptForTheNext) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  choose(gWQU.cboMTCFrameRate, 0);
  EXPECT_NE(takeBoxes().find("Frame Rate must be entered"), std::string::npos);
  EXPECT_EQ(sub().nMTCFrameRate, 4);
  EXPECT_EQ(guiGetGadgetText(gWQU.cboMTCFrameRate), "30 fps") << "the stored rate is selected again";
  choose(gWQU.cboMTCFrameRate, 2);
  EXPECT_EQ(sub().nMTCFrameRate, 2);
  EXPECT_EQ(gnNewMTCFrameRate, 2) << "a new timecode sub-cue starts at 25 fps";
  typeInto(gWQU.txtMTCPreRoll, "4.5");
  EXPECT_EQ(sub().nMTCPreRoll, 4500);
  EXPECT_EQ(gnNewMTCPreRoll, 4500);
  typeInto(gWQU.txtMTCDuration, "12.5");
  EXPECT_EQ(sub().nMTCDuration, 12500);
  EXPECT_EQ(guiGetGadgetText(gWQU.txtMTCDuration), "12.500");
  EXPECT_EQ(takeBoxes(), "");
  undo();
  EXPECT_EQ(sub().nMTCDuration, -2);
  undo();
  EXPECT_EQ(sub().nMTCPreRoll, 0);
  undo();
  EXPECT_EQ(sub().nMTCFrameRate, 4);
  EXPECT_EQ(guiGetGadgetText(gWQU.cboMTCFrameRate), "30 fps");
  gnNewMTCFrameRate = 0;
  gnNewMTCPreRoll = 0;
}

// The cue list follows the pre-roll and the duration as they are stored: its
// info names the pre-roll and its length column shows the duration.
TEST_F(EditorTimecode, TheCueListShowsTheStoredPreRollAndDuration) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  ASSERT_TRUE(gridShows("MTC 00:00:00:00 @30 fps"));
  typeInto(gWQU.txtMTCPreRoll, "4.5");
  settle();
  EXPECT_TRUE(gridShows("MTC 00:00:00:00 @30 fps, 4.5 secs pre-roll"));
  EXPECT_FALSE(gridShows("MTC 00:00:00:00 @30 fps")) << "the old info is gone";
  typeInto(gWQU.txtMTCDuration, "12.5");
  settle();
  EXPECT_TRUE(gridShows("12.50"));
  EXPECT_EQ(takeBoxes(), "");
  gnNewMTCFrameRate = gnNewMTCPreRoll = 0;
}

// An Undo or Redo of the start time puts the cue list's info back with it.
TEST_F(EditorTimecode, AnUndoneOrRedoneStartTimeShowsInTheCueList) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  typeParts({"1", "2", "3", "4"});
  settle();
  ASSERT_TRUE(gridShows("MTC 01:02:03:04 @30 fps"));
  struct tyStep {
    bool bUndo;
    const char* sStored;
  };
  for (const tyStep& c : {tyStep{true, "00:00:00:00"}, tyStep{false, "01:02:03:04"}, tyStep{true, "00:00:00:00"}}) {
    SCOPED_TRACE(c.bUndo ? "undo" : "redo");
    if (c.bUndo) undo();
    else redo();
    settle();
    ASSERT_EQ(decodeMTCTime(sub().nMTCStartTime), c.sStored);
    EXPECT_TRUE(gridShows(std::string("MTC ") + c.sStored + " @30 fps"));
  }
  EXPECT_FALSE(gridShows("MTC 01:02:03:04 @30 fps"));
  EXPECT_EQ(takeBoxes(), "");
}

// A production just opened with a timecode cue gives a new timecode cue its
// frame rate and pre-roll, and the new cue lets the operator move on.
TEST_F(EditorTimecode, ANewTimecodeCueTakesTheRateAndPreRollOfTheProductionRead) {
  gnNewMTCFrameRate = gnNewMTCPreRoll = 0;
  ASSERT_NO_FATAL_FAILURE(openOnNewSub(1500));
  EXPECT_EQ(gnNewMTCFrameRate, 4) << "read with the production";
  addCueWithSubCue("U", 1, 1, "", 0, 0, "");
  settle();
  ASSERT_EQ(gsEditorSubType, "U");
  ASSERT_NE(nEditSubPtr, j1_);
  EXPECT_EQ(aSub[nEditSubPtr].nMTCFrameRate, 4);
  EXPECT_EQ(aSub[nEditSubPtr].nMTCPreRoll, 1500);
  EXPECT_EQ(guiGetGadgetText(gWQU.cboMTCFrameRate), "30 fps");
  const int nNew = nEditCuePtr;
  clickNode(aCue[q1_].nNodeKey);
  EXPECT_EQ(nEditCuePtr, q1_) << "the new cue is complete: the operator moves on";
  EXPECT_NE(nNew, q1_);
  EXPECT_EQ(takeBoxes(), "");
  gnNewMTCFrameRate = gnNewMTCPreRoll = 0;
}

// The typed start goes out when the cue is played: the first timecode sent
// is the full frame of 01:02:03:04 at 30 fps on the timecode port.
TEST_F(EditorTimecode, TheTypedStartIsSentWhenTheCuePlays) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  typeParts({"1", "2", "3", "4"});
  ASSERT_EQ(takeBoxes(), "");
  midiLoopbackClearSends();
  go();  // Q0
  run(400);  // past the guard against a double Go
  go();      // Q1
  run(200);
  // The timecode thread sends in its own time: the first send is waited for.
  for (int i = 0; i < 250 && midiLoopbackSends().empty(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<std::uint8_t> aFull;
  for (const MidiLoopbackSend& m : midiLoopbackSends())
    if (aFull.empty() && m.sPort == kPort && m.bytes.size() == 10 && m.bytes[0] == 0xF0 && m.bytes[4] == 0x01)
      aFull = m.bytes;
  ASSERT_EQ(aFull.size(), 10u) << "a full frame went out";
  EXPECT_EQ(aFull[5], (3 << 5) | 1) << "30 fps, hour 1";
  EXPECT_EQ(aFull[6], 2);
  EXPECT_EQ(aFull[7], 3);
  EXPECT_EQ(aFull[8], 4);
}

}  // namespace
