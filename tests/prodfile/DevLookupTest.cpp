/*
 * Looks up devices by group number and name in the production record and in its working copy,
 * searches for a free slot, and checks the graph channel count and the sorting of level points.
 * The records are globals that outlive a test, so each test assigns fresh ones before it fills the
 * slots it reads.
 */
#include <gtest/gtest.h>

#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"

TEST(DevLookup, NamesAreExactAndTheLowestSlotWins) {
  grProd = tyProd{};
  grProd.aAudioLogicalDevs[2].sLogicalDev = "Front";
  grProd.aAudioLogicalDevs[5].sLogicalDev = "Front";
  grProd.aAudioLogicalDevs[5].nNumChans = 6;
  grProd.aAudioLogicalDevs[2].nNumChans = 6;
  grProd.aVidCapLogicalDevs[1].sLogicalDev = "Cam";
  EXPECT_EQ(getProdDevNoForLogicalDev(1, "Front"), 2);
  // A name that differs only in case is not found, and below, a group number without a lookup
  // gives -1 even for a name that exists in group 1.
  EXPECT_EQ(getProdDevNoForLogicalDev(1, "front"), -1);
  EXPECT_EQ(getProdDevNoForLogicalDev(3, "Cam"), 1);
  EXPECT_EQ(getProdDevNoForLogicalDev(9, "Front"), -1);
  EXPECT_EQ(getProdDevNoForLogicalDev(1, ""), 0);  // the first empty name

  // The copy is taken after the names are set, so "Front" is in slot 2 here too; the id 41 is set
  // in the copy alone.
  grProdForDevChgs = grProd;
  grProdForDevChgs.aAudioLogicalDevs[2].nDevId = 41;
  grProdForDevChgs.aInGrps[4].sInGrpName = "Band";
  grProdForDevChgs.aInGrps[4].nInGrpId = 7;
  EXPECT_EQ(getProdDevIdForDevChgsLogicalDev(1, "Front"), 41);
  EXPECT_EQ(getProdDevNoForDevChgsLogicalDev(8, "Band"), 4);
  EXPECT_EQ(getProdDevIdForDevChgsLogicalDev(8, "Band"), 7);
  // "Cam" is in slot 1 of the copy as well, so this -1 comes from the group, not from a missing
  // name.
  EXPECT_EQ(getProdDevNoForDevChgsLogicalDev(3, "Cam"), -1);  // no working-copy case
}

TEST(DevLookup, FreeSlotsStopAtTheFirstAndRespectLimits) {
  grProdForDevChgs = tyProd{};
  // Type 0 counts as taken. Slots 0 to 2 and 4 to 9 are filled, so the search must stop at the
  // gap, slot 3, and not go on to 10.
  for (int i = 0; i < 3; ++i) grProdForDevChgs.aAudioLogicalDevs[i].nDevType = 0;
  for (int i = 4; i < 10; ++i) grProdForDevChgs.aAudioLogicalDevs[i].nDevType = 0;
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(1), 3);
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(3), -1);  // video capture: limit 0
  for (auto& l : grProdForDevChgs.aLightingLogicalDevs) l.nDevType = 4;
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(4), -1);
  // For input groups a name alone takes the slot: with slot 0 named, slot 1 is the first free one.
  grProdForDevChgs.aInGrps[0].sInGrpName = "A";
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(8), 1);
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(0), -1);
}

// Audio outputs and live inputs take a free slot only within the rows the
// device pages show: 32 under an ordinary driver, 512 with the audio server.
TEST(DevLookup, AFreeAudioOrLiveSlotLiesWithinTheRowsOfTheDriver) {
  const bool bWasSMS = gbUseSMS;
  struct Case {
    int nDevGrp;
    bool bSMS;
    int nTaken;
    int nSlot;
  };
  for (const Case& c : {Case{1, false, 32, -1}, Case{1, false, 31, 31}, Case{1, true, 32, 32},
                        Case{6, false, 32, -1}, Case{6, true, 32, 32}}) {
    SCOPED_TRACE(testing::Message() << "group " << c.nDevGrp << ", audio server " << c.bSMS << ", taken " << c.nTaken);
    gbUseSMS = c.bSMS;
    // Cleared for each case, or the slots taken by the case before would still count. With 32
    // taken, slot 32 is free for the audio server but past the last row, 31, of an ordinary
    // driver.
    grProdForDevChgs = tyProd{};
    for (int i = 0; i < c.nTaken; ++i) {
      if (c.nDevGrp == 1) grProdForDevChgs.aAudioLogicalDevs[i].nDevType = JIX_DEVTYPE_AUDIO_OUT;
      else grProdForDevChgs.aLiveInputLogicalDevs[i].nDevType = JIX_DEVTYPE_LIVE_INPUT;
    }
    EXPECT_EQ(getProdDevNoForDevChgsFreeDev(c.nDevGrp), c.nSlot);
  }
  gbUseSMS = bWasSMS;
}

TEST(DevLookup, GraphChannelsAreMonoOrStereo) {
  grProd = tyProd{};
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Surround";
  grProd.aAudioLogicalDevs[0].nNumChans = 6;
  setGraphChannelsForLogicalDev(2, "Surround");
  EXPECT_EQ(grMG2.nGraphChannels, 2);
  EXPECT_EQ(grMG2.sLogicalDev, "Surround");
  setGraphChannelsForLogicalDev(3, "Nowhere");
  EXPECT_EQ(grMG3.nGraphChannels, 1);
  // The graph still holds 2 from the first call, so 1 shows that an empty name sets the count
  // anew.
  setGraphChannelsForLogicalDev(2, "");
  EXPECT_EQ(grMG2.nGraphChannels, 1);
}

TEST(DevLookup, LevelPointsSortByTimeAndSpareSlotsGo) {
  aAud.ensureSize(3);
  aAud[1] = tyAud{};
  // Six slots with nMaxLevelPoint 2, the index of the last point in use, leave three after the
  // sort.
  aAud[1].aPoint.resize(6);
  const int times[] = {500, 100, 300};
  for (int i = 0; i < 3; ++i) aAud[1].aPoint[i].nLvlPtTime = times[i];
  aAud[1].nMaxLevelPoint = 2;
  sortLevelPointsArray(1);
  ASSERT_EQ(aAud[1].aPoint.size(), 3u);
  EXPECT_EQ(aAud[1].aPoint[0].nLvlPtTime, 100);
  EXPECT_EQ(aAud[1].aPoint[2].nLvlPtTime, 500);
  sortLevelPointsArray(-1);
  aAud[2] = tyAud{};
  sortLevelPointsArray(2);  // no points: nothing happens
  EXPECT_TRUE(aAud[2].aPoint.empty());
}
