// Which map and which device stand behind a logical device, and the
// channel-range texts.
#include "DevMapFixture.h"

#include "common/ErrorRecord.h"

namespace {

// Checks how a device group plus a logical name, a device number or a device id resolves to a
// device index, and how channel-range texts are read and built. The fixture fills the live arrays
// with two ordinary maps and a control map, then makes studio and ctrl current through grProd, so
// a test steers the live lookups by changing those two indexes. The working-copy lookups read the
// ForDevChgs arrays, which their test fills itself. The range tests need no map, and the listing
// test breaks a device chain on purpose.
class Lookups : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    studio = addMap("Studio");
    ctrl = addMap(JIX_DEVMAPC_NAME, true);
    tour = addMap("Tour");
    front = addDev(studio, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "Card A", 11);
    // Same group and name as front but with id 12, so a lookup by name has to choose between the
    // two while a lookup by id singles this one out.
    twin = addDev(studio, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "Card B", 12);
    gone = addDev(studio, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card A", 13);
    // Clearing the flag leaves the chain links as they are, so a lookup still meets this entry and
    // has to skip it, by name as well as by id 13.
    gaDev[gone].bExists = false;
    mic = addDev(studio, JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card A", 14);
    midi = addDev(ctrl, JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_MIDI_OUT, "Desk", "Port 1", 21);
    // Repeats both the name and the id of front, so the index that comes back tells which map was
    // searched.
    tourFront = addDev(tour, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "Card C", 11);
    gaDev[front].nPhysDevPtr = 4;
    grProd.nDevMapPtr = studio;
    grProd.nDevMapCPtr = ctrl;
  }
  // Indexes rather than references, since the device and map vectors may move their elements as
  // they grow.
  int studio = -1, ctrl = -1, tour = -1;
  int front = -1, twin = -1, gone = -1, mic = -1, midi = -1, tourFront = -1;
};

TEST_F(Lookups, NameLookupsAreExactAndTakeTheFirstExistingDevice) {
  struct Case {
    int nDevGrp;
    std::string sName;
    int nExpect;  // index into the devices set up, -2 for "none"
  };
  const std::vector<Case> cases = {
      {JIX_DEVGRP_AUDIO_OUTPUT, "Front", front},   // the earlier of two alike
      {JIX_DEVGRP_AUDIO_OUTPUT, " Front", -1},     // no trimming of the key
      {JIX_DEVGRP_AUDIO_OUTPUT, "front", -1},      // case counts
      {JIX_DEVGRP_AUDIO_OUTPUT, "   ", -1},        // blank key
      {JIX_DEVGRP_AUDIO_OUTPUT, "Rear", -1},       // entry not in use
      {JIX_DEVGRP_LIVE_INPUT, "Front", -1},        // other group
      {JIX_DEVGRP_LIVE_INPUT, "Mic", mic},
      {JIX_DEVGRP_CTRL_SEND, "Desk", midi},        // control map
      {JIX_DEVGRP_AUDIO_OUTPUT, "Desk", -1},
  };
  // Both lookups must give the same answer on each row, with -1 where no device matches.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sName);
    EXPECT_EQ(getDevMapDevPtrForLogicalDev(c.nDevGrp, c.sName), c.nExpect);
    EXPECT_EQ(getDevMapDevPtrLogicalDev(c.nDevGrp, c.sName), c.nExpect);
  }
  EXPECT_EQ(getPhysDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), 4);
  EXPECT_EQ(getPhysDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Nowhere"), -1);
  EXPECT_EQ(getDevMapDevPtrDevId(JIX_DEVGRP_AUDIO_OUTPUT, 11), front);
  EXPECT_EQ(getDevMapDevPtrDevId(JIX_DEVGRP_CTRL_SEND, 21), midi);
  EXPECT_EQ(getDevMapDevPtrDevId(JIX_DEVGRP_AUDIO_OUTPUT, 13), -1);

  grProd.nDevMapPtr = tour;
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), tourFront);
  // Without a current map an audio lookup finds nothing, while Desk is still found: control groups
  // go through nDevMapCPtr, which has not changed.
  grProd.nDevMapPtr = -1;
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), -1);
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Desk"), midi);
}

// The audio server numbers its output channels by the driver of the map in
// force; without a map in force there is none.
TEST_F(Lookups, TheAudioDriverIsTheMapInForces) {
  gaDevMap[studio].nAudioDriver = JIX_DRV_SMS_ASIO;
  gaDevMap[tour].nAudioDriver = JIX_DRV_BASS_ASIO;
  EXPECT_EQ(getCurrDevMapAudioDriver(), JIX_DRV_SMS_ASIO);
  grProd.nDevMapPtr = tour;
  EXPECT_EQ(getCurrDevMapAudioDriver(), JIX_DRV_BASS_ASIO);
  grProd.nDevMapPtr = -1;
  EXPECT_EQ(getCurrDevMapAudioDriver(), 0);
  grProd.nDevMapPtr = gnLastDevMap + 1;
  EXPECT_EQ(getCurrDevMapAudioDriver(), 0) << "a map index past the last map names no map";
}

TEST_F(Lookups, MapLookupsAndTheCurrentMaps) {
  // A second map of the same name separates two rules: getDevMapPtr returns the first match, while
  // setDevMapPtrs leaves the last one in nDevMapPtr.
  const int studio2 = addMap("Studio");
  EXPECT_EQ(getDevMapPtr("Studio"), studio);
  EXPECT_EQ(getDevMapPtr(""), -1);
  EXPECT_EQ(getDevMapPtr("studio"), -1);
  EXPECT_EQ(getDevMapName(tour), "Tour");
  EXPECT_EQ(getDevMapName(-1), "");
  EXPECT_EQ(getDevMapName(gnLastDevMap + 1), "");

  // The pass does not stop at a match, and resets nothing first.
  grProd.nDevMapPtr = grProd.nDevMapCPtr = 7;
  gsSelectedDevMap = "Studio";
  setDevMapPtrs(true);
  EXPECT_EQ(grProd.nDevMapPtr, studio2);
  EXPECT_EQ(grProd.nDevMapCPtr, ctrl);
  gsSelectedDevMap = "Elsewhere";
  // The 7 is a marker. No map is called Elsewhere, so it survives the call; a caller that needs to
  // notice a miss must clear the pointer beforehand.
  grProd.nDevMapPtr = 7;
  setDevMapPtrs(true);
  EXPECT_EQ(grProd.nDevMapPtr, 7);
  // The import set is filled and read on its own.
  gr2ndProd.nDevMapPtr = gr2ndProd.nDevMapCPtr = -1;
  setDevMapPtrs(false);
  EXPECT_EQ(gr2ndProd.nDevMapCPtr, -1);
}

TEST_F(Lookups, WorkingCopyLookupsUseTheControlMapForControlGroups) {
  // Assigning the vectors copies the elements in place, so the indexes kept by the fixture are
  // valid in the working copy too.
  gaDevMapForDevChgs = gaDevMap;
  gaDevForDevChgs = gaDev;
  gnLastDevMapForDevChgs = gnLastDevMap;
  grProdForDevChgs.nDevMapPtr = studio;
  grProdForDevChgs.nDevMapCPtr = ctrl;
  EXPECT_EQ(getDevMapCForDevChgsPtr(), ctrl);
  EXPECT_EQ(getDevMapForDevChgsPtr("Tour"), tour);
  // The map argument counts for ordinary groups alone: tour is passed here, yet Desk comes from
  // the control map. An argument of -1 stands for the current map of grProdForDevChgs.
  EXPECT_EQ(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_CTRL_SEND, "Desk", tour), midi);
  EXPECT_EQ(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front", tour), tourFront);
  EXPECT_EQ(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front", -1), front);
  EXPECT_EQ(getPhysDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), 4);

  // A device number is resolved in two steps: audio output 2 holds id 12, and id 12 leads to twin.
  // The video capture entry holds the same id but finds nothing, because the group must match as
  // well.
  grProdForDevChgs.aAudioLogicalDevs[2].nDevId = 12;
  grProdForDevChgs.aVidCapLogicalDevs[0].nDevId = 12;
  EXPECT_EQ(getDevMapDevPtrForDevChgsDevNo(JIX_DEVGRP_AUDIO_OUTPUT, 2), twin);
  EXPECT_EQ(getDevMapDevPtrForDevChgsDevNo(JIX_DEVGRP_VIDEO_CAPTURE, 0), -1);
  EXPECT_EQ(getDevMapDevPtrForDevChgsDevId(JIX_DEVGRP_AUDIO_OUTPUT, 12), twin);

  // A map index beyond the array is a broken caller: the checked lookups
  // raise error 6, the plain ones answer -1.
  const int beyond = static_cast<int>(gaDevMapForDevChgs.size()) + 3;
  EXPECT_THROW(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front", beyond),
               JixProgramError);
  grProd.nDevMapPtr = static_cast<int>(gaDevMap.size()) + 3;
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), -1);
  // For the same bad index the two live lookups differ: this one raises, the other answers -1.
  EXPECT_THROW(getDevMapDevPtrLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), JixProgramError);
}

TEST_F(Lookups, LiveInputItemsFindTheirInputDevices) {
  // Item 2 must exist before the reference to it is taken.
  aAud.ensureSize(3);
  tyAud& a = aAud[2];
  a.bAudTypeI = true;
  a.sInputLogicalDev[0] = "Mic";
  a.sInputLogicalDev[1] = "Nowhere";
  // The marker 99 shows which slots get written. For a live input item a name that is not found,
  // or a slot given no name here, becomes -1 rather than keeping an old index.
  a.nInputDevMapDevPtr.fill(99);
  setInputDevMapDevPtrs(2);
  EXPECT_EQ(a.nInputDevMapDevPtr[0], mic);
  EXPECT_EQ(a.nInputDevMapDevPtr[1], -1);
  EXPECT_EQ(a.nInputDevMapDevPtr[2], -1);
  a.bAudTypeI = false;
  // An item of another type is left alone, so slot 0 still holds the marker.
  a.nInputDevMapDevPtr.fill(99);
  setInputDevMapDevPtrs(2);
  EXPECT_EQ(a.nInputDevMapDevPtr[0], 99);
}

TEST(DevGroups, EachDeviceTypeBelongsToItsGroup) {
  // The position in this table is the numeric value of the device type, so the order is tied to
  // the constants. Types -1 and 14 lie just outside it and give the same group as type 3,
  // JIX_DEVGRP_NONE.
  const int expect[] = {JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVGRP_CTRL_SEND, JIX_DEVGRP_VIDEO_AUDIO,
                        JIX_DEVGRP_NONE,         JIX_DEVGRP_LIGHTING,  JIX_DEVGRP_CTRL_SEND,
                        JIX_DEVGRP_CTRL_SEND,    JIX_DEVGRP_CTRL_SEND, JIX_DEVGRP_CTRL_SEND,
                        JIX_DEVGRP_CUE_CTRL,     JIX_DEVGRP_CUE_CTRL,  JIX_DEVGRP_CUE_CTRL,
                        JIX_DEVGRP_CUE_CTRL,     JIX_DEVGRP_LIVE_INPUT};
  for (int t = 0; t < 14; ++t) EXPECT_EQ(getDevGrpFromDevDevType(t), expect[t]) << t;
  EXPECT_EQ(getDevGrpFromDevDevType(-1), JIX_DEVGRP_NONE);
  EXPECT_EQ(getDevGrpFromDevDevType(14), JIX_DEVGRP_NONE);
}

TEST(ChannelRanges, RangeTextsRead) {
  struct Case {
    std::string sRange;
    int nFirst, nCount;
  };
  // "3-6" starts at 3 and counts 6 - 3 + 1 = 4 channels. Reading a number skips leading blanks,
  // takes "$A" as hexadecimal 10 and stops at the first character that does not fit, so "2x" is 2.
  // Text without a channel gives first channel 0 but still a count of 1.
  const std::vector<Case> cases = {
      {"", 0, 1},     {"L-R", 1, 2},  {" L ", 1, 1}, {"R", 2, 1},    {"3-6", 3, 4},
      {"7", 7, 1},    {" 12", 12, 1}, {"$A", 10, 1}, {"2x", 2, 1},   {"x", 0, 1},
      {" L-R", 0, 1},  // only the whole text "L-R" is the stereo pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getFirst1BasedChanFromRange(c.sRange), c.nFirst) << '"' << c.sRange << '"';
    EXPECT_EQ(getNumChansFromRange(c.sRange), c.nCount) << '"' << c.sRange << '"';
  }
}

TEST_F(DevMapTest, RangeTextsBuildForTheDevice) {
  const int stereo = addPhysDev("Stereo", 2, 2);
  const int asio = addPhysDev("ASIO Two", 2, 2, true);
  const int eight = addPhysDev("Eight", 8, 8);
  struct Case {
    int nFirst, nCount, nDev;
    std::string sExpect;
  };
  // The last channel is first + count - 1. Letters stand for channels 1 and 2 of a two-channel
  // device that is not ASIO; other ranges are numbers. The range is not cut to the device's size:
  // channels 2 and 3 of a stereo device read "2-3". Device -1 gives an empty text.
  const std::vector<Case> cases = {
      {1, 1, stereo, "L"}, {2, 1, stereo, "R"}, {1, 2, stereo, "L-R"}, {2, 2, stereo, "2-3"},
      {2, 1, asio, "2"},   {1, 2, asio, "1-2"}, {3, 2, eight, "3-4"},  {5, 1, eight, "5"},
      {1, 2, -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(build1BasedOutputRangeString(c.nFirst, c.nCount, c.nDev), c.sExpect);
    EXPECT_EQ(build1BasedInputRangeString(c.nFirst, c.nCount, c.nDev), c.sExpect);
  }
  // Inputs count the device's inputs: a stereo output that has four inputs.
  const int mixed = addPhysDev("Mixed", 2, 4);
  EXPECT_EQ(build1BasedOutputRangeString(1, 1, mixed), "L");
  EXPECT_EQ(build1BasedInputRangeString(1, 1, mixed), "1");
  // Built texts read back as the channels they were built from.
  EXPECT_EQ(getFirst1BasedChanFromRange(build1BasedOutputRangeString(2, 1, stereo)), 2);
  EXPECT_EQ(getNumChansFromRange(build1BasedOutputRangeString(3, 2, eight)), 2);
}

TEST_F(DevMapTest, ListingsCatchABrokenChain) {
  const int m = addMap("Studio");
  addDev(m, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "A");
  const int b = addDev(m, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "B");
  addMap("Empty");
  EXPECT_NO_THROW(listAllDevMaps());
  EXPECT_NO_THROW(summarizeAllDevMaps());
  // Taken after the listings of the intact chain, so the comparison at the end shows that a
  // summary which raises leaves the map entry unchanged.
  const tyDevMap before = gaDevMap[m];

  gaDev[b].nNextDevIndex = static_cast<int>(gaDev.size()) + 5;
  // A try block instead of EXPECT_THROW, because the error code and the text in gsGlobalError are
  // checked too. B is the second device of its chain and is reported as nDevno=2, counted from 1.
  try {
    listAllDevMaps();
    FAIL() << "a chain leading outside the array must raise";
  } catch (const JixProgramError& e) {
    EXPECT_EQ(e.code(), JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
    EXPECT_NE(gsGlobalError.find("Studio, nDevno=2"), std::string::npos) << gsGlobalError;
  }
  // A chain that loops back on itself would never end: it is caught too.
  gaDev[b].nNextDevIndex = gaDevMap[m].nFirstDevIndex;
  EXPECT_THROW(summarizeAllDevMaps(), JixProgramError);
  EXPECT_EQ(gaDevMap[m], before);
}

}  // namespace
