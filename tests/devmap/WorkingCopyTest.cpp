// The device editor's working copies: filled from the live maps, edited,
// applied or discarded, and the live maps' clean-up before a save.
#include "DevMapFixture.h"

#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "devmap/DevMapChains.h"
#include "startup/Defaults.h"
#include "video/XVideoSetup.h"

namespace {

std::vector<int> chainIn(const std::vector<tyDevMap>& aMaps, const std::vector<tyDev>& aDevs,
                         int nMap) {
  std::vector<int> v;
  for (int d = aMaps[nMap].nFirstDevIndex; d >= 0; d = aDevs[d].nNextDevIndex) v.push_back(d);
  return v;
}

class WorkingCopy : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    grProd.aVidAudLogicalDevs = {};
    setAudioOutput(0, "Front", 2, 1);
    setAudioOutput(1, "Rear", 2, 2);
    studio = addMap("Studio");
    tour = addMap("Tour");
    ctrl = addMap(JIX_DEVMAPC_NAME, true);
    for (int m : {studio, tour}) {
      addDev(m, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "Card", 1);
      addDev(m, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Rear", "Card", 2);
    }
    for (int n = 0; n < 4; ++n)
      addDev(ctrl, JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_NONE, makeCueCtrlLogicalDevName(n));
    gaDevMap[tour].bNewDevMap = true;
    grProd.nDevMapPtr = studio;
    grProd.nDevMapCPtr = ctrl;
    grProd.sDevMapName = "Studio";
    grProdForDevChgs = grProd;
  }
  // A live input of the studio's copy placed from input 1 of a card, as
  // the operator places it.
  int inputOnCard(int nDevId, const std::string& sName, int nChans, const std::string& sCard, int nCard) {
    const int d = addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, nDevId, sName, 0, nChans, studio);
    tyDev& r = gaDevForDevChgs[d];
    r.sPhysicalDev = sCard;
    r.nPhysDevPtr = nCard;
    r.nFirst1BasedInputChan = 1;
    r.sInputs = nChans == 1 ? "1" : "1-" + std::to_string(nChans);
    return d;
  }
  int studio = -1, tour = -1, ctrl = -1;
};

TEST_F(WorkingCopy, EditsStayInTheCopyUntilAppliedAndDiscardRestoresIt) {
  const std::vector<tyDevMap> liveMaps = gaDevMap;
  const std::vector<tyDev> liveDevs = gaDev;
  loadDevMapsForDevChgs(false);
  for (int m = 0; m <= gnLastDevMap; ++m) {
    EXPECT_EQ(gaDevMapForDevChgs[m].nDevMapId, gaDevMap[m].nDevMapId);
    EXPECT_EQ(gaDevMapForDevChgs[m].nOrigAudioDriver, gaDevMap[m].nAudioDriver);
  }
  for (int d = 0; d <= gnLastDev; ++d) {
    EXPECT_EQ(gaDevForDevChgs[d].sLogicalDev, gaDev[d].sLogicalDev);
    EXPECT_EQ(gaDevForDevChgs[d].sOrigPhysicalDev, gaDev[d].sPhysicalDev);
  }
  EXPECT_EQ(gnLastDevForDevChgs, gnLastDev);

  // Edit the copy: another physical device, a new output in every map.
  gaDevForDevChgs[chainIn(gaDevMapForDevChgs, gaDevForDevChgs, studio)[0]].sPhysicalDev = "Other";
  setAudioOutput(2, "Side", 1, 3);
  grProdForDevChgs.aAudioLogicalDevs[2] = grProd.aAudioLogicalDevs[2];
  const int side = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 3, "Side", 1, 0, -1);
  EXPECT_EQ(gaDevMap, liveMaps);
  EXPECT_EQ(gaDev, liveDevs);

  // Discard: the copy is filled again from the untouched live set.
  loadDevMapsForDevChgs(true);
  EXPECT_EQ(gaDevMap, liveMaps);
  EXPECT_EQ(gaDev, liveDevs);
  EXPECT_EQ(gaDevForDevChgs[chainIn(gaDevMapForDevChgs, gaDevForDevChgs, studio)[0]].sPhysicalDev, "Card");
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, studio).size(), 2u);

  // Edit again and apply: the live set becomes the copy.
  const int side2 = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 3, "Side", 1, 0, -1);
  EXPECT_EQ(side2, side);
  gaDevForDevChgs[side2].sPhysicalDev = "Card";
  applyDevMapsForDevChgs();
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Side"), side2);
  EXPECT_FALSE(gaDevMap[tour].bNewDevMap);
  EXPECT_EQ(gaDev[side2].sOrigPhysicalDev, "Card");
  EXPECT_EQ(gnLastDev, gnLastDevForDevChgs);
  for (int m = 0; m <= gnLastDevMap; ++m) EXPECT_EQ(gaDevMap[m], gaDevMapForDevChgs[m]);
  for (int d = 0; d <= gnLastDev; ++d) EXPECT_EQ(gaDev[d], gaDevForDevChgs[d]);

  // States found in the editor reach the live devices.
  gaDevForDevChgs[side2].nDevState = 1;
  copyDevStatesFromDevChgsToDev();
  EXPECT_EQ(gaDev[side2].nDevState, 1);
}

TEST_F(WorkingCopy, ACopyWithoutMapsAppliesAsNoMaps) {
  gnLastDevMapForDevChgs = -1;
  gnLastDevForDevChgs = -1;
  gnDevMapCountForDevChgs = 0;
  grProdForDevChgs.nDevMapPtr = grProdForDevChgs.nDevMapCPtr = -1;
  applyDevMapsForDevChgs();
  EXPECT_EQ(gaDevMap.size(), 1u);
  EXPECT_EQ(gnLastDevMap, -1);
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front"), -1);
}

TEST_F(WorkingCopy, DevicesAreAddedToEveryMapOfTheirKind) {
  loadDevMapsForDevChgs(false);
  const int n = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 9, "Sub", 1, 0, -1);
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, studio).back(), n);
  EXPECT_EQ(gaDevForDevChgs[chainIn(gaDevMapForDevChgs, gaDevForDevChgs, tour).back()].sLogicalDev, "Sub");
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, ctrl).size(), 4u);
  EXPECT_TRUE(gaDevForDevChgs[n].bNewDev);
  // Without a current control map nothing is returned, but the device is added.
  grProdForDevChgs.nDevMapCPtr = -1;
  EXPECT_EQ(addDevToDevChgs(JIX_DEVGRP_LIGHTING, JIX_DEVTYPE_DMX_OUT, 8, "Lights", 0, 0, -1), -1);
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, ctrl).size(), 5u);
  const size_t nStudio = chainIn(gaDevMapForDevChgs, gaDevForDevChgs, studio).size();
  const int only = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 9, "Only", 1, 0, tour);
  EXPECT_EQ(only, chainIn(gaDevMapForDevChgs, gaDevForDevChgs, tour).back());
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, studio).size(), nStudio);

  // A new name travels to every map; a cleared one empties the devices' names.
  grProdForDevChgs.aAudioLogicalDevs[1].sLogicalDev = "Back";
  EXPECT_EQ(updateDevMapForDevChgsDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 1, "Rear"), 0);
  EXPECT_EQ(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Rear", tour), -1);
  EXPECT_GE(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Back", tour), 0);
  grProdForDevChgs.aAudioLogicalDevs[5].sLogicalDev = "";
  EXPECT_EQ(updateDevMapForDevChgsDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 5, ""), 1);
}

TEST_F(WorkingCopy, NewDevicesTakeTheNextFreeChannelsOrPorts) {
  const int eight = addPhysDev("Eight", 8, 0);
  const int two = addPhysDev("Two", 2, 2);
  loadDevMapsForDevChgs(false);
  auto& d = gaDevForDevChgs;
  const std::vector<int> c = chainIn(gaDevMapForDevChgs, d, studio);
  for (int i : c) {
    d[i].nPhysDevPtr = eight;
    d[i].sPhysicalDev = "Eight";
    d[i].nNrOfOutputChans = 2;
  }
  d[c[0]].nFirst1BasedOutputChan = 1;
  d[c[1]].nFirst1BasedOutputChan = 3;
  struct Case {
    std::string sExpectDev;
    int nExpectFirst;
  };
  // After two stereo outputs on eight outputs: channel 5, then 7; then the
  // next device in display order; then, with none after it, the first one.
  const std::vector<Case> cases = {{"Eight", 5}, {"Eight", 7}, {"Two", 1}, {"Eight", 1}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const int n = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 20 + static_cast<int>(i),
                                  "Out" + std::to_string(i), 2, 0, studio);
    EXPECT_EQ(setPhysDevForDevChgsIfReqd(n, static_cast<int>(i)), 0);
    EXPECT_EQ(d[n].sPhysicalDev, cases[i].sExpectDev) << i;
    EXPECT_EQ(d[n].nFirst1BasedOutputChan, cases[i].nExpectFirst) << i;
    EXPECT_EQ(d[n].sOutputs, build1BasedOutputRangeString(cases[i].nExpectFirst, 2, d[n].nPhysDevPtr));
  }
  EXPECT_EQ(d[c[0]].sPhysicalDev, "Eight");
  // A live input added so (an import adds the ones its cues need) gets its
  // input range as text too: the device page shows it and the map file keeps it.
  const int in = addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, 40, "Mic", 0, 1, studio);
  EXPECT_EQ(setPhysDevForDevChgsIfReqd(in, 0), 0);
  ASSERT_EQ(d[in].nPhysDevPtr, two) << "the device with inputs";
  EXPECT_EQ(d[in].nFirst1BasedInputChan, 1);
  EXPECT_EQ(d[in].sInputs, build1BasedInputRangeString(1, 1, d[in].nPhysDevPtr));
  EXPECT_EQ(getFirst1BasedChanFromRange(d[in].sInputs), 1);
  // A bound device is left alone.
  EXPECT_EQ(setPhysDevForDevChgsIfReqd(c[0], 0), 1);

  // The second MIDI output after one on the last port gets the same port.
  gaMidiOutDevice = {{"Synth", false, true, false}, {"Port A", false, false, false}};
  gnNumMidiOutDevs = 2;
  midiLoopbackUse({"Synth", "Port A"});  // the MIDI layer's ports behind the table
  midiOutGetNumDevs();
  const int m1 = addDevToDevChgs(JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_MIDI_OUT, 30, "M1", 0, 0, -1);
  const int m2 = addDevToDevChgs(JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_MIDI_OUT, 31, "M2", 0, 0, -1);
  EXPECT_EQ(setPhysDevForDevChgsIfReqd(m1, 0), 0);
  EXPECT_EQ(setPhysDevForDevChgsIfReqd(m2, 1), 0);
  EXPECT_EQ(d[m1].sPhysicalDev, "Port A");
  EXPECT_EQ(d[m2].nPhysDevPtr, 1);
  setDevForDevChgsStatus(m2, JIX_DEVGRP_CTRL_SEND, 1);
  EXPECT_EQ(d[m2].nDevState, 1);
  EXPECT_TRUE(gaMidiOutDevice[1].bOpen);
  EXPECT_NE(gaMidiOutDevice[1].hMidiOut, 0u);
  closeMidiPorts();
  gaMidiOutDevice.clear();
  gnNumMidiOutDevs = 0;
}

// The last output in the map fills its card: a new one moves on to the next
// card in display order, after the outputs already placed there, not onto
// channels another output plays on.
TEST_F(WorkingCopy, ANewOutputMovedToTheNextCardStartsAfterTheOutputsOnIt) {
  const int two = addPhysDev("Two", 2, 0);
  const int four = addPhysDev("Four", 4, 0);
  loadDevMapsForDevChgs(false);
  auto& d = gaDevForDevChgs;
  const std::vector<int> c = chainIn(gaDevMapForDevChgs, d, studio);
  // Front on Four 1-2, then Rear filling Two.
  const struct {
    int nDev, nPhys;
    const char* sPhys;
  } placed[] = {{c[0], four, "Four"}, {c[1], two, "Two"}};
  for (const auto& p : placed) {
    d[p.nDev].sPhysicalDev = p.sPhys;
    d[p.nDev].nPhysDevPtr = p.nPhys;
    d[p.nDev].nFirst1BasedOutputChan = 1;
    d[p.nDev].nNrOfOutputChans = 2;
  }
  const int side = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 20, "Side", 2, 0, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(side, 2), 0);
  EXPECT_EQ(d[side].sPhysicalDev, "Four");
  EXPECT_EQ(d[side].nFirst1BasedOutputChan, 3);
  EXPECT_EQ(d[side].sOutputs, build1BasedOutputRangeString(3, 2, four));
  // Every card full: the next one starts again from the first card's first channel.
  const int sub = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 21, "Sub", 2, 0, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(sub, 3), 0);
  EXPECT_EQ(d[sub].nPhysDevPtr, gaPhysDevSorted[0].nPhysDevPtr);
  EXPECT_EQ(d[sub].nFirst1BasedOutputChan, 1);
}

// A device with no channels of the kind is no place for a new device: an
// output whose card is full does not move onto a microphone, and a live
// input does not take a card with outputs only, although it comes first in
// display order.
TEST_F(WorkingCopy, ANewDeviceIsNeverPlacedOnADeviceWithoutChannelsOfItsKind) {
  const int two = addPhysDev("Two", 2, 0);
  const int mics = addPhysDev("Mics", 0, 8);
  loadDevMapsForDevChgs(false);
  auto& d = gaDevForDevChgs;
  const std::vector<int> c = chainIn(gaDevMapForDevChgs, d, studio);
  d[c[0]].sPhysicalDev = "Two";
  d[c[0]].nPhysDevPtr = two;
  d[c[0]].nFirst1BasedOutputChan = 1;
  d[c[0]].nNrOfOutputChans = 2;
  const int side = addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 20, "Side", 2, 0, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(side, 2), 0);
  EXPECT_EQ(d[side].sPhysicalDev, "Two");
  EXPECT_EQ(d[side].nFirst1BasedOutputChan, 1);
  const int mic = addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, 40, "Mic", 0, 1, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(mic, 0), 0);
  EXPECT_EQ(d[mic].nPhysDevPtr, mics);
  EXPECT_EQ(d[mic].sPhysicalDev, "Mics");
  EXPECT_EQ(d[mic].nFirst1BasedInputChan, 1);
}

// A live input named after a stereo one on the same card starts after both
// of its inputs, as the first map made for a production places them: from
// the stereo input's first one it would pick up that input's right channel.
TEST_F(WorkingCopy, ALiveInputAddedAfterAStereoOneTakesTheInputAfterBoth) {
  const int card = addPhysDev("Card", 8, 4);
  loadDevMapsForDevChgs(false);
  auto& d = gaDevForDevChgs;
  inputOnCard(40, "Pair", 2, "Card", card);
  const int mic = addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, 41, "Mic", 0, 1, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(mic, 1), 0);
  EXPECT_EQ(d[mic].nPhysDevPtr, card);
  EXPECT_EQ(d[mic].nFirst1BasedInputChan, 3);
  EXPECT_EQ(d[mic].sInputs, build1BasedInputRangeString(3, 1, card));
  // The next one takes the last input.
  const int mic2 = addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, 42, "Mic 2", 0, 1, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(mic2, 2), 0);
  EXPECT_EQ(d[mic2].nFirst1BasedInputChan, 4);
}

// A stereo input named when a card has one input left goes to the next card
// with room for both: "4-5" on a four-input card names an input it lacks.
TEST_F(WorkingCopy, AStereoInputWithOneInputLeftOnItsCardMovesToTheNext) {
  const int four = addPhysDev("Four", 0, 4, true);
  const int two = addPhysDev("Two", 0, 2, true);
  loadDevMapsForDevChgs(false);
  auto& d = gaDevForDevChgs;
  inputOnCard(40, "Three", 3, "Four", four);
  const int pair = addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, 41, "Pair", 0, 2, studio);
  ASSERT_EQ(setPhysDevForDevChgsIfReqd(pair, 1), 0);
  EXPECT_EQ(d[pair].nPhysDevPtr, two);
  EXPECT_EQ(d[pair].nFirst1BasedInputChan, 1);
  EXPECT_EQ(d[pair].sInputs, "1-2");
}

// An output or live input given another channel count keeps its first
// channel in every map, and the range each map holds, the one its file keeps,
// takes the new width: read back, the maps not in use play the new width too.
TEST_F(WorkingCopy, AChannelCountChangeReachesTheRangesOfEveryMap) {
  const int card = addPhysDev("Card", 8, 4);
  auto& live = grProd.aLiveInputLogicalDevs[0];
  live.sLogicalDev = "Mic";
  live.nDevType = JIX_DEVTYPE_LIVE_INPUT;
  live.nNumInputChans = 2;
  live.nDevId = 5;
  setAudioOutput(2, "Side", 2, 3);
  for (int m : {studio, tour}) addDev(m, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Side", "Card", 3);
  grProdForDevChgs = grProd;
  const struct {
    int nMap, nGrp, nType;
    const char* sName;
    const char* sPhys;
    int nFirst;
  } devs[] = {
      {studio, JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, "Mic", "Card", 1},
      {tour, JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, "Mic", "Gone", 3},
  };
  for (const auto& v : devs) {
    const int d = addDev(v.nMap, v.nGrp, v.nType, v.sName, v.sPhys, 5);
    gaDev[d].nFirst1BasedInputChan = v.nFirst;
    gaDev[d].nNrOfInputChans = 2;
    gaDev[d].sInputs = std::to_string(v.nFirst) + "-" + std::to_string(v.nFirst + 1);
  }
  // Front on Card 1-2 in the studio, on Card 3-4 on tour; Rear on Card 3-4
  // in the studio, on tour on a card not on this computer; Side on Card 5-6
  // in the studio, with no outputs chosen on tour.
  const auto output = [&](int m, const char* sName) -> tyDev& {
    const std::string s(sName);
    return gaDev[chainIn(gaDevMap, gaDev, m)[s == "Front" ? 0 : s == "Rear" ? 1 : 2]];
  };
  const auto setRange = [&](tyDev& r, const std::string& sPhys, int nFirst, const std::string& sOutputs) {
    r.sPhysicalDev = sPhys;
    r.nPhysDevPtr = sPhys == "Card" ? card : -1;
    r.nFirst1BasedOutputChan = nFirst;
    r.nNrOfOutputChans = nFirst > 0 ? 2 : 0;
    r.sOutputs = sOutputs;
  };
  setRange(output(studio, "Front"), "Card", 1, "1-2");
  setRange(output(tour, "Front"), "Card", 3, "3-4");
  setRange(output(studio, "Rear"), "Card", 3, "3-4");
  setRange(output(tour, "Rear"), "Other", 5, "5-6");
  setRange(output(studio, "Side"), "Card", 5, "5-6");
  setRange(output(tour, "Side"), "Card", 0, "");
  for (int m : {studio, tour}) gaDevMap[m].nAudioDriver = JIX_DRV_BASS_DS;
  updateDevMapPhysicalDevPtrs();
  loadDevMapsForDevChgs(false);

  grProdForDevChgs.aAudioLogicalDevs[0].nNumChans = 1;
  updateDevMapForDevChgsDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 0, "Front");
  grProdForDevChgs.aAudioLogicalDevs[1].nNumChans = 1;
  updateDevMapForDevChgsDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 1, "Rear");
  grProdForDevChgs.aAudioLogicalDevs[2].nNumChans = 1;
  updateDevMapForDevChgsDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 2, "Side");
  grProdForDevChgs.aLiveInputLogicalDevs[0].nNumInputChans = 1;
  updateDevMapForDevChgsDev(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, 0, "Mic");
  grProd.aAudioLogicalDevs = grProdForDevChgs.aAudioLogicalDevs;
  grProd.aLiveInputLogicalDevs = grProdForDevChgs.aLiveInputLogicalDevs;
  applyDevMapsForDevChgs();
  const std::string path = writeXMLDevMapFile("Studio", grProd.sProdId, false, false);
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(readXMLDevMapFile(true, path), "Studio");

  const struct {
    const char* sMap;
    int nGrp;
    const char* sName;
    std::string sRange;
    int nChans;  // -1: not looked at
  } rows[] = {
      {"Studio", JIX_DEVGRP_AUDIO_OUTPUT, "Front", "1", 1},
      {"Tour", JIX_DEVGRP_AUDIO_OUTPUT, "Front", "3", 1},
      {"Tour", JIX_DEVGRP_AUDIO_OUTPUT, "Rear", "5", 1},    // its card is not here
      {"Studio", JIX_DEVGRP_AUDIO_OUTPUT, "Rear", "3", 1},
      {"Studio", JIX_DEVGRP_AUDIO_OUTPUT, "Side", "5", 1},
      {"Tour", JIX_DEVGRP_AUDIO_OUTPUT, "Side", "", -1},  // no outputs chosen yet
      {"Tour", JIX_DEVGRP_LIVE_INPUT, "Mic", "3", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.sMap) + " " + r.sName);
    const int m = getDevMapPtr(r.sMap);
    ASSERT_GE(m, 0);
    int d = -1;
    for (int e = gaDevMap[m].nFirstDevIndex; e >= 0; e = gaDev[e].nNextDevIndex)
      if (gaDev[e].nDevGrp == r.nGrp && gaDev[e].sLogicalDev == r.sName) d = e;
    ASSERT_GE(d, 0);
    const bool bInput = r.nGrp == JIX_DEVGRP_LIVE_INPUT;
    EXPECT_EQ(bInput ? gaDev[d].sInputs : gaDev[d].sOutputs, r.sRange);
    if (r.nChans >= 0) {
      EXPECT_EQ(bInput ? gaDev[d].nNrOfInputChans : gaDev[d].nNrOfOutputChans, r.nChans);
    }
  }
}

TEST_F(WorkingCopy, ChainsFollowTheProductionAndDropRemovedDevices) {
  loadDevMapsForDevChgs(false);
  // Swap the two outputs and remove nothing: each chain follows the new order.
  std::swap(grProdForDevChgs.aAudioLogicalDevs[0], grProdForDevChgs.aAudioLogicalDevs[1]);
  resetDevMapForDevChgsDevPtrs();
  for (int m : {studio, tour}) {
    const std::vector<int> c = chainIn(gaDevMapForDevChgs, gaDevForDevChgs, m);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(gaDevForDevChgs[c[0]].sLogicalDev, "Rear");
    EXPECT_EQ(gaDevForDevChgs[c[1]].nPrevDevIndex, c[0]);
  }
  // A removed output leaves every ordinary map; cue-control devices stay.
  grProdForDevChgs.aAudioLogicalDevs[0] = {};
  resetDevMapForDevChgsDevPtrs();
  for (int m : {studio, tour}) {
    const std::vector<int> c = chainIn(gaDevMapForDevChgs, gaDevForDevChgs, m);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(gaDevForDevChgs[c[0]].sLogicalDev, "Front");
  }
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, ctrl).size(), 4u);
  EXPECT_EQ(chainIn(gaDevMap, gaDev, studio).size(), 2u);  // the live maps are untouched

  // Devices imported into the production are added where a map lacks them.
  grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev = "Rear";
  grProdForDevChgs.aAudioLogicalDevs[0].nDevType = JIX_DEVTYPE_AUDIO_OUT;
  grProdForDevChgs.aAudioLogicalDevs[0].nNumChans = 2;
  grProdForDevChgs.aCtrlSendLogicalDevs[0].sLogicalDev = "Desk";
  grProdForDevChgs.aCtrlSendLogicalDevs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
  addMissingDevsToDevMapForDevChgs();
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, tour).size(), 2u);
  EXPECT_GE(getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_CTRL_SEND, "Desk", -1), 0);
  addMissingDevsToDevMapForDevChgs();
  EXPECT_EQ(chainIn(gaDevMapForDevChgs, gaDevForDevChgs, tour).size(), 2u);
}

TEST_F(WorkingCopy, DeadAndDuplicateMapsGoBeforeASave) {
  const int unbound = addMap("Unbound");
  addDev(unbound, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "");
  const int live = addMap("Inputs");
  addDev(live, JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, "Mic", "");
  const int twin = addMap("Studio");
  addDev(twin, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "Card");
  addMap("Empty");
  const int dup = addDev(tour, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, "Front", "Card");
  grProd.nDevMapPtr = tour;
  removeDeadDevMaps();
  std::vector<std::string> names;
  for (int m = 0; m <= gnLastDevMap; ++m) names.push_back(gaDevMap[m].sDevMapName);
  EXPECT_EQ(names, (std::vector<std::string>{"Studio", "Tour", JIX_DEVMAPC_NAME, "Inputs"}));
  EXPECT_EQ(gnDevMapCount, 4);
  EXPECT_EQ(grProd.nDevMapPtr, 1);
  EXPECT_EQ(grProd.nDevMapCPtr, 2);
  EXPECT_TRUE(gaDev[dup].bDuplicateDev);
  EXPECT_FALSE(gaDev[chainIn(gaDevMap, gaDev, 1)[0]].bDuplicateDev);

  // The selected map itself removed: no stale index is left.
  gaDevMap[1].nFirstDevIndex = -1;
  removeDeadDevMaps();
  EXPECT_EQ(grProd.nDevMapPtr, -1);
}

TEST_F(WorkingCopy, TheFileAsReadIsHeldLineByLine) {
  const std::string path = home.path() + "/held.jixd";
  jixtest::writeFile(path, "\xEF\xBB\xBF<DevMaps>\r\n  <DevMap/>\r\n</DevMaps>\r\n");
  holdDevMapFile(path);
  EXPECT_EQ(gnDevMapFileLineCount, 3);
  EXPECT_EQ(gaDevMapFileLine, (std::vector<std::string>{"<DevMaps>", "  <DevMap/>", "</DevMaps>"}));
  holdDevMapFile(path + ".missing");
  EXPECT_EQ(gnDevMapFileLineCount, 0);
}

}  // namespace

namespace {

// The edited map's outputs after its driver became ASIO: each output's
// physical device and first channel.
class NewDriver : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    grProd.aVidAudLogicalDevs = {};
    map = addMap("Studio");
    grProd.nDevMapPtr = map;
    grProdForDevChgs = grProd;
  }
  std::vector<std::pair<std::string, int>> outputsAfterChange(int nDriver) {
    loadDevMapsForDevChgs(false);
    gaDevMapForDevChgs[map].nAudioDriver = nDriver;
    adjustPhysDevsForNewAudioDriver();
    std::vector<std::pair<std::string, int>> v;
    for (int d = gaDevMapForDevChgs[map].nFirstDevIndex; d >= 0; d = gaDevForDevChgs[d].nNextDevIndex)
      v.emplace_back(gaDevForDevChgs[d].sPhysicalDev, gaDevForDevChgs[d].nFirst1BasedOutputChan);
    return v;
  }
  void addOutput(const std::string& sName, int nChans, int nPhys, int nFirst = 1) {
    const int d = addDev(map, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, sName,
                         gaPhysicalDevs[nPhys].sDesc);
    gaDev[d].nPhysDevPtr = nPhys;
    gaDev[d].nNrOfOutputChans = nChans;
    gaDev[d].nFirst1BasedOutputChan = nFirst;
  }
  int map = -1;
};

TEST_F(NewDriver, OutputsMoveOntoTheNewDriversDevicesInDisplayOrder) {
  using V = std::vector<std::pair<std::string, int>>;
  const int ds = addPhysDev("Speakers", 2, 0);
  addPhysDev("Fire 8", 8, 0, true, JIX_DRV_BASS_ASIO);
  addPhysDev("Fire 2", 2, 0, true, JIX_DRV_BASS_ASIO);
  for (const char* s : {"A", "B", "C", "D", "E"}) addOutput(s, 2, ds);
  // Four stereo outputs fill the first device; the fifth goes to the next.
  EXPECT_EQ(outputsAfterChange(JIX_DRV_BASS_ASIO),
            (V{{"Fire 8", 1}, {"Fire 8", 3}, {"Fire 8", 5}, {"Fire 8", 7}, {"Fire 2", 1}}));
  EXPECT_EQ(gaDevForDevChgs[gaDevMapForDevChgs[map].nFirstDevIndex].sOutputs, "1-2");
}

TEST_F(NewDriver, OnTheLastDeviceOfTheDriverEachOutputStartsAgainAtItsFirstOutput) {
  using V = std::vector<std::pair<std::string, int>>;
  const int ds = addPhysDev("Speakers", 2, 0);
  addPhysDev("Duo", 2, 0, true, JIX_DRV_BASS_ASIO);
  for (const char* s : {"A", "B", "C"}) addOutput(s, 2, ds);
  EXPECT_EQ(outputsAfterChange(JIX_DRV_BASS_ASIO), (V{{"Duo", 1}, {"Duo", 1}, {"Duo", 1}}));
}

// A device of the new driver with inputs only (sorted after those with
// outputs) is no place for an output: one that no longer fits shares the
// outputs of the last device that has some.
TEST_F(NewDriver, AnOutputThatNoLongerFitsStaysOffADeviceWithInputsOnly) {
  using V = std::vector<std::pair<std::string, int>>;
  const int ds = addPhysDev("Speakers", 2, 0);
  addPhysDev("Duo", 2, 0, true, JIX_DRV_BASS_ASIO);
  addPhysDev("Mics", 0, 8, true, JIX_DRV_BASS_ASIO);
  for (const char* s : {"A", "B"}) addOutput(s, 2, ds);
  EXPECT_EQ(outputsAfterChange(JIX_DRV_BASS_ASIO), (V{{"Duo", 1}, {"Duo", 1}}));
}

// An output whose device the new driver already has (an output imported
// from a map of that driver) keeps its outputs; the moved ones never share
// them.
TEST_F(NewDriver, AnOutputAlreadyOnTheNewDriverKeepsItsOutputsAndTheMovedOnesGoAround) {
  using V = std::vector<std::pair<std::string, int>>;
  const int ds = addPhysDev("Speakers", 2, 0);
  const int fire = addPhysDev("Fire 8", 8, 0, true, JIX_DRV_BASS_ASIO);
  addPhysDev("Duo", 2, 0, true, JIX_DRV_BASS_ASIO);
  addOutput("Front", 2, fire, 3);
  addOutput("Rear", 2, ds);
  addOutput("Side", 4, ds);
  addOutput("Sub", 2, ds);
  addOutput("Fill", 2, ds);
  // Rear takes 1-2 beside Front's 3-4, Side 5-8; Sub goes on to the next
  // device, whose only outputs Fill then shares as the last device's do.
  EXPECT_EQ(outputsAfterChange(JIX_DRV_BASS_ASIO),
            (V{{"Fire 8", 3}, {"Fire 8", 1}, {"Fire 8", 5}, {"Duo", 1}, {"Duo", 1}}));
  EXPECT_EQ(gaDevForDevChgs[gaDevMapForDevChgs[map].nFirstDevIndex].sOutputs, "3-4");
}

}  // namespace

namespace {

// A video-audio device without a renderer it can use: the editor's copy
// moves one whose renderer is missing to the default one, the live maps keep
// its name, and a device named nowhere gets the default in every set.
TEST_F(DevMapTest, VideoAudioDevicesWithoutARendererTakeTheDefaultWhereTheSetAllows) {
  const std::vector<tyVideoAudioDev> keptRenderers = gaVideoAudioDevs;
  const int keptCount = gnVideoAudioDevCount;
  gaVideoAudioDevs.assign(2, tyVideoAudioDev{});
  gaVideoAudioDevs[0].sVidAudName = "Default";
  gaVideoAudioDevs[1].sVidAudName = "HDMI";
  gnVideoAudioDevCount = 2;
  struct Case {
    const char* sWhat;
    bool bPrimaryFile, bForDevChgs;
    std::string sGone, sUnnamed, sFound;  // each device's name afterwards
    int nGone, nUnnamed, nFound;          // and its renderer
  };
  const std::vector<Case> cases = {
      {"live", true, false, "Gone", "Default", "HDMI", -1, 0, 1},
      {"editor", true, true, "Default", "Default", "HDMI", 0, 0, 1},
      {"import", false, false, "Default", "Default", "", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    std::vector<tyDevMap> maps(1, grDevMapDef);
    std::vector<tyDev> devs;
    int nLast = -1, nTail = -1;
    auto add = [&](const std::string& sPhys, int nPhys) {
      tyDev d = grDevDef;
      d.bExists = true;
      d.nDevGrp = JIX_DEVGRP_VIDEO_AUDIO;
      d.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
      d.sLogicalDev = "Video";
      d.sPhysicalDev = sPhys;
      d.nPhysDevPtr = nPhys;
      return appendDevToMap(devs, nLast, maps[0], nTail, d, "devs");
    };
    const int gone = add("Gone", -1), unnamed = add("", -1), found = add("", 1);
    std::vector<tyDevMap>& setMaps = c.bForDevChgs ? gaDevMapForDevChgs : c.bPrimaryFile ? gaDevMap : gaDevMapForImport;
    std::vector<tyDev>& setDevs = c.bForDevChgs ? gaDevForDevChgs : c.bPrimaryFile ? gaDev : gaDevForImport;
    tyProd& prod = c.bForDevChgs ? grProdForDevChgs : c.bPrimaryFile ? grProd : gr2ndProd;
    setMaps = maps;
    setDevs = devs;
    prod.nDevMapPtr = 0;
    setDefaultVidAudDeviceIfReqd(c.bPrimaryFile, c.bForDevChgs);
    EXPECT_EQ(setDevs[gone].sPhysicalDev, c.sGone);
    EXPECT_EQ(setDevs[gone].nPhysDevPtr, c.nGone);
    EXPECT_EQ(setDevs[unnamed].sPhysicalDev, c.sUnnamed);
    EXPECT_EQ(setDevs[unnamed].nPhysDevPtr, c.nUnnamed);
    EXPECT_EQ(setDevs[found].sPhysicalDev, c.sFound);
    EXPECT_EQ(setDevs[found].nPhysDevPtr, c.nFound);
  }
  gaVideoAudioDevs = keptRenderers;
  gnVideoAudioDevCount = keptCount;
}

}  // namespace

// A channel count changed while another map uses another driver: each map's
// range is named by its own driver's device (a shared-mode stereo pair "L-R",
// the ASIO device's channels by number), also after the file is read back.
TEST_F(WorkingCopy, AMapOnAnotherDriverNamesItsRangeByItsOwnDevice) {
  const int ds = addPhysDev("Speakers", 2, 2);
  const int asio = addPhysDev("Speakers", 2, 2, true, JIX_DRV_BASS_ASIO);
  setAudioOutput(0, "Front", 1, 1);
  grProdForDevChgs = grProd;
  const auto front = [&](int m) -> tyDev& { return gaDev[chainIn(gaDevMap, gaDev, m)[0]]; };
  for (int m : {studio, tour}) {
    tyDev& r = front(m);
    r.sPhysicalDev = "Speakers";
    r.nFirst1BasedOutputChan = 1;
    r.nNrOfOutputChans = 1;
    r.sOutputs = m == studio ? "L" : "1";
  }
  gaDevMap[studio].nAudioDriver = JIX_DRV_BASS_DS;
  gaDevMap[tour].nAudioDriver = JIX_DRV_BASS_ASIO;
  updateDevMapPhysicalDevPtrs();
  EXPECT_EQ(front(studio).nPhysDevPtr, ds);
  EXPECT_EQ(front(tour).nPhysDevPtr, asio);
  const std::string path0 = writeXMLDevMapFile("Studio", grProd.sProdId, false, false);
  ASSERT_EQ(readXMLDevMapFile(true, path0), "Studio");
  loadDevMapsForDevChgs(false);
  grProdForDevChgs.aAudioLogicalDevs[0].nNumChans = 2;
  updateDevMapForDevChgsDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, 0, "Front");
  grProd.aAudioLogicalDevs = grProdForDevChgs.aAudioLogicalDevs;
  applyDevMapsForDevChgs();
  const int s = getDevMapPtr("Studio"), t = getDevMapPtr("Tour");
  ASSERT_GE(s, 0);
  ASSERT_GE(t, 0);
  EXPECT_EQ(front(t).nPhysDevPtr, asio);
  EXPECT_EQ(front(t).sOutputs, "1-2");
  EXPECT_EQ(front(s).sOutputs, "L-R");
}
