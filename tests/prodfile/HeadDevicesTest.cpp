// The device blocks of the production header as the reader takes them from
// small hand-written files: the order of blocks, dropped commands, the old
// control-send list and DMX outputs that became lighting devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ProdFileTest.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"

namespace {

class HeadDevices : public ProdFileTest {
protected:
  bool loadHead(const std::string& head) {
    const std::string path = home.path() + "/Devs.jix11";
    jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.5.3"
                             "</Version>" + head + "</Head>\r\n</Production>\r\n");
    return load(path);
  }
  static std::string csDevice(const std::string& name, const std::string& type,
                              const std::string& more = "") {
    return "<PRCSDevice><PRCSLogicalDev>" + name + "</PRCSLogicalDev><PRCSDevType>" + type +
           "</PRCSDevType>" + more + "</PRCSDevice>";
  }
};

}  // namespace

TEST_F(HeadDevices, DMXOutputsAmongControlSendDevicesBecomeLightingDevices) {
  ASSERT_TRUE(loadHead("<Build>20200101</Build>" + csDevice("Midi", "MIDIOut") +
                       csDevice("Relay", "NetworkOut") + csDevice("Dimmers", "DMXOut") +
                       csDevice("Port", "RS232Out") + csDevice("Web", "HTTPRequest") +
                       csDevice("Movers", "DMXOut")));
  const tyProd& p = grProd;
  EXPECT_EQ(p.aLightingLogicalDevs[0].sLogicalDev, "Dimmers");
  EXPECT_EQ(p.aLightingLogicalDevs[1].sLogicalDev, "Movers");
  EXPECT_EQ(p.aLightingLogicalDevs[0].nDevType, 4);
  EXPECT_EQ(p.aLightingLogicalDevs[1].nDevType, 4);
  EXPECT_NE(p.aLightingLogicalDevs[0].nDevId, p.aLightingLogicalDevs[1].nDevId);
  EXPECT_TRUE(p.aCtrlSendLogicalDevs[2] == grProdDef.aCtrlSendLogicalDevs[2]);
  EXPECT_TRUE(p.aCtrlSendLogicalDevs[5] == grProdDef.aCtrlSendLogicalDevs[5]);
  EXPECT_EQ(p.aCtrlSendLogicalDevs[3].sLogicalDev, "Port");
  EXPECT_EQ(p.aCtrlSendLogicalDevs[3].nDevType, 6);
}

// A file that holds lighting devices of its own beside DMX outputs among its
// control-send devices keeps both: the outputs take the free lighting rows.
TEST_F(HeadDevices, DMXOutputsAmongControlSendDevicesKeepTheLightingDevicesThere) {
  const std::string lt = "<PRLTDevice><PRLTLogicalDev>Spots</PRLTLogicalDev><PRLTDevType>DMXOut"
                         "</PRLTDevType></PRLTDevice>";
  ASSERT_TRUE(loadHead("<Build>20200101</Build>" + lt + csDevice("Dimmers", "DMXOut")));
  const tyProd& p = grProd;
  EXPECT_EQ(p.aLightingLogicalDevs[0].sLogicalDev, "Spots");
  EXPECT_EQ(p.aLightingLogicalDevs[1].sLogicalDev, "Dimmers");
  EXPECT_EQ(p.aLightingLogicalDevs[1].nDevType, 4);
  EXPECT_NE(p.aLightingLogicalDevs[0].nDevId, p.aLightingLogicalDevs[1].nDevId);
  EXPECT_TRUE(p.aCtrlSendLogicalDevs[0] == grProdDef.aCtrlSendLogicalDevs[0]);
}

TEST_F(HeadDevices, OldNumberedControlSendListIsReadOnlyFromOlderBuilds) {
  const std::string list =
      "<PRCtrlSendLogicalDev0>Desk</PRCtrlSendLogicalDev0><PRCtrlSendDevType0>TelnetOut"
      "</PRCtrlSendDevType0><PRCtrlSendLogicalDev1>Synth</PRCtrlSendLogicalDev1>"
      "<PRCtrlSendDevType1>MIDIOut</PRCtrlSendDevType1><PRCtrlSendForMTC1>1</PRCtrlSendForMTC1>";
  ASSERT_TRUE(loadHead("<Build>20140101</Build>" + list));
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "Desk");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 7);
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[1].sLogicalDev, "Synth");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[1].nDevType, 5);
  EXPECT_TRUE(grProd.aCtrlSendLogicalDevs[1].bForMTC);

  ASSERT_TRUE(loadHead("<Build>20150401</Build>" + list));
  EXPECT_TRUE(grProd.aCtrlSendLogicalDevs[0] == grProdDef.aCtrlSendLogicalDevs[0]);

  // A file that lists its devices both ways holds each of them once.
  ASSERT_TRUE(loadHead(list + csDevice("Desk", "NetworkOut")));
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "Desk");
  EXPECT_TRUE(grProd.aCtrlSendLogicalDevs[1] == grProdDef.aCtrlSendLogicalDevs[1]);
}

TEST_F(HeadDevices, CueControlDevicesAreNamedInOrderAndBadCommandsDropped) {
  ASSERT_TRUE(loadHead(
      "<PRCCDevice><PRCCDevType>MIDIIn</PRCCDevType><PRCCMidiCtrlMethod>ON</PRCCMidiCtrlMethod>"
      "<PRCCMidiCommand><PRCCMidiCmdType>Nonsense</PRCCMidiCmdType><PRCCMidiCmd>9</PRCCMidiCmd>"
      "</PRCCMidiCommand><PRCCMidiCommand><PRCCMidiCmd>8</PRCCMidiCmd></PRCCMidiCommand>"
      "<PRCCMidiCommand><PRCCMidiCmdType>Stop</PRCCMidiCmdType><PRCCMidiCmd>11</PRCCMidiCmd>"
      "</PRCCMidiCommand></PRCCDevice>"
      "<PRCCDevice><PRCCDevType>DMXIn</PRCCDevType><PRCCDMXTrgCtrl>x</PRCCDMXTrgCtrl>"
      "<PRCCDMXCommand><PRCCDMXCmdType>PlayDMXCueMax</PRCCDMXCmdType>"
      "<PRCCDMXCmdChannel>30</PRCCDMXCmdChannel></PRCCDMXCommand>"
      "<PRCCDMXCommand><PRCCDMXCmdType>Other</PRCCDMXCmdType>"
      "<PRCCDMXCmdChannel>31</PRCCDMXCmdChannel></PRCCDMXCommand></PRCCDevice>"));
  const tyCueCtrlLogicalDev& midi = grProd.aCueCtrlLogicalDevs[0];
  const tyCueCtrlLogicalDev& dmx = grProd.aCueCtrlLogicalDevs[1];
  EXPECT_EQ(midi.sLogicalDev, "C1");
  EXPECT_EQ(dmx.sLogicalDev, "C2");
  std::array<tyMidiCommand, JIX_MAX_CUE_CTRL_CMD> expectMidi = grProdDef.aCueCtrlLogicalDevs[0].aMidiCommand;
  expectMidi[4].nMidiCmd = 11;
  EXPECT_TRUE(midi.aMidiCommand == expectMidi);
  EXPECT_EQ(dmx.nDMXTrgCtrl, 2);  // an unknown rule reads as "Any"
  std::array<int, JIX_MAX_DMX_CTRL_CMD> expectDmx = grProdDef.aCueCtrlLogicalDevs[1].aDMXCommand;
  expectDmx[8] = 30;
  EXPECT_TRUE(dmx.aDMXCommand == expectDmx);
}

TEST_F(HeadDevices, FifthNetworkResponseIsDroppedAndBlankGroupMembersSkipped) {
  std::string responses;
  for (int i = 1; i <= 5; ++i)
    responses += "<PRCSNetworkMsgResponse><PRCSNetworkReceiveMsg> Msg" + std::to_string(i) +
                 "&#xD;</PRCSNetworkReceiveMsg><PRCSNetworkMsgAction>ActReady</PRCSNetworkMsgAction>"
                 "</PRCSNetworkMsgResponse>";
  ASSERT_TRUE(loadHead(csDevice("Relay", "NetworkOut", responses) +
                       "<PRInGrp><PRInGrpName> Band </PRInGrpName><PRInGrpDev>  </PRInGrpDev>"
                       "<PRInGrpDev> Mic </PRInGrpDev></PRInGrp>"));
  const tyCtrlSendLogicalDev& c = grProd.aCtrlSendLogicalDevs[0];
  EXPECT_EQ(c.nMaxMsgResponse, 3);
  EXPECT_EQ(c.aMsgResponse[3].sReceiveMsg, " Msg4\r");
  EXPECT_EQ(c.aMsgResponse[3].sReceiveMsgComparable, "msg4");
  EXPECT_EQ(c.aMsgResponse[3].nMsgAction, 3);
  EXPECT_EQ(grProd.aInGrps[0].sInGrpName, "Band");
  EXPECT_EQ(grProd.aInGrps[0].aInGrpDev[0].sLogicalDev, "Mic");  // the blank member is skipped
  EXPECT_EQ(grProd.aInGrps[0].aInGrpDev[0].nDevType, 13);
}

TEST_F(HeadDevices, KeywordsOutsideTheirTablesGiveTheFallbacks) {
  EXPECT_EQ(encodeCtrlNetworkRemoteDev("RemSanyoProj"), 2);
  EXPECT_EQ(decodeCtrlNetworkRemoteDev(9), "Any");
  EXPECT_EQ(encodeCueNetworkRemoteDev("PJNet"), 0);
  EXPECT_EQ(decodeNetworkProtocol(7), "7");
  EXPECT_EQ(encodeNetworkProtocol("udp"), 0);
  EXPECT_EQ(decodeNetworkRole(5), "");
  EXPECT_EQ(decodeNetworkMsgAction(0), "ActNone");
  EXPECT_EQ(encodeNetworkMsgAction("ActReady"), 3);
  EXPECT_EQ(encodeNetworkMsgAction("x"), 1);
  EXPECT_EQ(decodeNetworkMsgFormat(4), "ASCII");
  EXPECT_EQ(decodeParity(9), "None");
  EXPECT_EQ(encodeParity("odd"), 0);
  EXPECT_EQ(decodeHandshaking(9), "XonXoff");
  EXPECT_EQ(encodeHandshaking("RtsCts"), 2);
  EXPECT_EQ(encodeDMXCommand("PlayDMXCueMax"), 8);
  EXPECT_EQ(encodeDMXCommand("x"), -1);
  EXPECT_EQ(decodeDMXPref(2), "");
  EXPECT_EQ(encodeDMXTrgCtrl("x"), 2);
}

TEST_F(HeadDevices, NamedAudioVideoAndInputDevicesTakeNewIdsAndTheirTypes) {
  ASSERT_TRUE(loadHead("<PRLogicalDev0>Front</PRLogicalDev0><PRLogicalDev1> </PRLogicalDev1>"
                       "<PRVidAudLogicalDev0>VidAud</PRVidAudLogicalDev0>"
                       "<PRVidCapLogicalDev0>Camera</PRVidCapLogicalDev0>"
                       "<PRVidCapLogicalDev1></PRVidCapLogicalDev1>"
                       "<PRInputLogicalDev0>Mic</PRInputLogicalDev0>"));
  const tyProd& p = grProd;
  struct Named {
    const char* what;
    int id;
    int type;
    int expectType;
  };
  const Named named[] = {
      {"audio output", p.aAudioLogicalDevs[0].nDevId, p.aAudioLogicalDevs[0].nDevType, 0},
      {"video audio", p.aVidAudLogicalDevs[0].nDevId, p.aVidAudLogicalDevs[0].nDevType, 2},
      {"video capture", p.aVidCapLogicalDevs[0].nDevId, p.aVidCapLogicalDevs[0].nDevType, 3},
      {"live input", p.aLiveInputLogicalDevs[0].nDevId, p.aLiveInputLogicalDevs[0].nDevType, 13},
  };
  std::set<int> ids;
  for (const Named& d : named) {
    EXPECT_GT(d.id, 0) << d.what;
    EXPECT_TRUE(ids.insert(d.id).second) << d.what << " shares id " << d.id;
    EXPECT_EQ(d.type, d.expectType) << d.what;
  }
  // Blank names open no device.
  EXPECT_EQ(p.aAudioLogicalDevs[1].nDevId, grProdDef.aAudioLogicalDevs[1].nDevId);
  EXPECT_EQ(p.aAudioLogicalDevs[1].nDevType, -1);
  EXPECT_EQ(p.aVidCapLogicalDevs[1].nDevId, grProdDef.aVidCapLogicalDevs[1].nDevId);
  EXPECT_EQ(p.aVidCapLogicalDevs[1].nDevType, -1);
}

// MIDI playback outputs share the audio-device slots but are numbered apart
// from the audio outputs; older files used the same tag for MIDI outputs of
// the control-send list.
TEST_F(HeadDevices, MidiPlaybackOutputsSurviveASaveAndOlderMidiOutputsStayControlSend) {
  tyProd& p = grProd;
  const char* names[] = {"Front", "Synth", "Rear", "Keys"};
  const int types[] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    p.aAudioLogicalDevs[i].sLogicalDev = names[i];
    p.aAudioLogicalDevs[i].nDevType = types[i];
    if (types[i] == 0) p.aAudioLogicalDevs[i].nNumChans = 2;
  }
  p.aAudioLogicalDevs[2].sDfltDBTrim = "-6";
  // A control-send device, whose block tells the older format's MIDI entries apart.
  p.aCtrlSendLogicalDevs[0].sLogicalDev = "Web";
  p.aCtrlSendLogicalDevs[0].nDevType = 8;
  const tyProd made = p;
  // The outputs come back in the order the user gave them, each with its own
  // settings, in the current and the older format alike.
  for (const bool bOldFormat : {true, false}) {
    SCOPED_TRACE(bOldFormat ? "older format" : "current format");
    grProd = made;
    const std::string path = home.path() + (bOldFormat ? "/Midi.jixq" : "/Midi.jix11");
    gbSaveInOldFormat = gbBooleansAsText = bOldFormat;
    save(path);
    gbSaveInOldFormat = gbBooleansAsText = false;
    grProd = grProdDef;
    ASSERT_TRUE(load(path));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(grProd.aAudioLogicalDevs[i].sLogicalDev, names[i]) << "slot " << i;
      EXPECT_EQ(grProd.aAudioLogicalDevs[i].nDevType, types[i]) << "slot " << i;
    }
    EXPECT_EQ(grProd.aAudioLogicalDevs[2].sDfltDBTrim, "-6");
    EXPECT_EQ(grProd.aAudioLogicalDevs[0].sDfltDBTrim, grProdDef.aAudioLogicalDevs[0].sDfltDBTrim);
    EXPECT_GT(grProd.aAudioLogicalDevs[1].nDevId, 0);
    EXPECT_NE(grProd.aAudioLogicalDevs[1].nDevId, grProd.aAudioLogicalDevs[2].nDevId);
    EXPECT_TRUE(grProd.aAudioLogicalDevs[4].sLogicalDev.empty());
  }
  for (const tyCtrlSendLogicalDev& c : grProd.aCtrlSendLogicalDevs)
    EXPECT_NE(c.sLogicalDev, "Synth") << "a MIDI playback output is not a control-send device";
  // Saves of what was read repeat byte for byte.
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  grProd = grProdDef;
  ASSERT_TRUE(load(again));
  const std::string third = home.path() + "/Third.jix11";
  save(third);
  EXPECT_EQ(jixtest::readFile(third), jixtest::readFile(again));
  EXPECT_EQ(jixtest::readFile(again), jixtest::readFile(home.path() + "/Midi.jix11"));

  // A file that lists its MIDI output first, or after every audio output, opens so.
  ASSERT_TRUE(loadHead("<Build>20200101</Build><PRMidiLogicalDev0>Synth</PRMidiLogicalDev0>"
                       "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0>"
                       "<PRLogicalDev1>Rear</PRLogicalDev1><PRNumChans1>2</PRNumChans1>"));
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Synth");
  EXPECT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Front");
  EXPECT_EQ(grProd.aAudioLogicalDevs[2].sLogicalDev, "Rear");
  ASSERT_TRUE(loadHead("<Build>20200101</Build><PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2"
                       "</PRNumChans0><PRLogicalDev1>Rear</PRLogicalDev1><PRNumChans1>2</PRNumChans1>"
                       "<PRMidiLogicalDev0>Synth</PRMidiLogicalDev0>"));
  EXPECT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Rear");
  EXPECT_EQ(grProd.aAudioLogicalDevs[2].sLogicalDev, "Synth");

  ASSERT_TRUE(loadHead("<Build>20140101</Build><PRMidiLogicalDev1>Keys</PRMidiLogicalDev1>"));
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "Keys");
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 5);
  EXPECT_TRUE(grProd.aAudioLogicalDevs[0] == grProdDef.aAudioLogicalDevs[0]);
}

TEST_F(HeadDevices, PreviewDeviceLeftAtItsDefaultIsTheFirstOutputAndSavesStayTheSame) {
  tyProd& p = grProd;
  p.aAudioLogicalDevs[0].sLogicalDev = "Front";
  p.aAudioLogicalDevs[0].nDevType = 0;
  p.aAudioLogicalDevs[0].nNumChans = 2;
  p.aAudioLogicalDevs[1] = p.aAudioLogicalDevs[0];
  p.aAudioLogicalDevs[1].sLogicalDev = "Rear";
  ASSERT_EQ(p.sPreviewDevice, grProdDef.sPreviewDevice);
  const std::string path = home.path() + "/Preview.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  EXPECT_EQ(first.find("<PreviewDevice>"), std::string::npos);
  grProd = grProdDef;
  ASSERT_TRUE(load(path));
  EXPECT_EQ(grProd.sPreviewDevice, "Front");
  save(path);
  EXPECT_EQ(jixtest::readFile(path), first);

  // Another device chosen is written and read back as it is.
  grProd.sPreviewDevice = "Rear";
  save(path);
  EXPECT_NE(jixtest::readFile(path).find("<PreviewDevice>Rear</PreviewDevice>"), std::string::npos);
  grProd = grProdDef;
  ASSERT_TRUE(load(path));
  EXPECT_EQ(grProd.sPreviewDevice, "Rear");
}

// A default level and trim are kept twice, as the text the pane shows and as
// the linear level and fader factor that sliders and playback use: a read
// sets both, for audio outputs and video-audio devices alike, and leaves a
// device whose tags are empty at its defaults.
TEST_F(HeadDevices, DefaultLevelsAndTrimsReadIntoTheirTextsAndTheirValues) {
  ASSERT_TRUE(loadHead(
      "<PRLogicalDev0>Front</PRLogicalDev0><DfltDBTrim0>-6</DfltDBTrim0>"
      "<DfltDBLevel0>-10</DfltDBLevel0><DfltPan0>750</DfltPan0>"
      "<PRLogicalDev1>Rear</PRLogicalDev1><DfltDBTrim1></DfltDBTrim1><DfltDBLevel1></DfltDBLevel1>"
      "<PRVidAudLogicalDev0>Screen</PRVidAudLogicalDev0><DfltVidAudDBTrim0>-6</DfltVidAudDBTrim0>"
      "<DfltVidAudDBLevel0>-10</DfltVidAudDBLevel0><DfltVidAudPan0>750</DfltVidAudPan0>"
      "<PRVidAudLogicalDev1>Side</PRVidAudLogicalDev1><DfltVidAudDBTrim1></DfltVidAudDBTrim1>"
      "<DfltVidAudDBLevel1></DfltVidAudDBLevel1><DfltVidAudPan1></DfltVidAudPan1>"));
  const tyProd& p = grProd;
  const tyAudioLogicalDev& ad = grProdDef.aAudioLogicalDevs[1];
  const tyVidAudLogicalDev& vd = grProdDef.aVidAudLogicalDevs[1];
  struct Case {
    const char* what;
    std::string sTrim, sLevel;
    float fTrim, fLevel, fPan;
    std::string sExpectTrim, sExpectLevel;
    float fExpectTrim, fExpectLevel, fExpectPan;
  };
  const float fTrim6 = dbTrimStringToFactor("-6");
  const float fLevel10 = dbStringToLevel("-10.0");
  const Case cases[] = {
      {"audio output", p.aAudioLogicalDevs[0].sDfltDBTrim, p.aAudioLogicalDevs[0].sDfltDBLevel,
       p.aAudioLogicalDevs[0].fDfltTrimFactor, p.aAudioLogicalDevs[0].fDfltBVLevel,
       p.aAudioLogicalDevs[0].fDfltPan, "-6", "-10.0", fTrim6, fLevel10, 0.5f},
      {"video audio", p.aVidAudLogicalDevs[0].sDfltDBTrim, p.aVidAudLogicalDevs[0].sDfltDBLevel,
       p.aVidAudLogicalDevs[0].fDfltTrimFactor, p.aVidAudLogicalDevs[0].fDfltBVLevel,
       p.aVidAudLogicalDevs[0].fDfltPan, "-6", "-10.0", fTrim6, fLevel10, 0.5f},
      {"audio output, empty tags", p.aAudioLogicalDevs[1].sDfltDBTrim,
       p.aAudioLogicalDevs[1].sDfltDBLevel, p.aAudioLogicalDevs[1].fDfltTrimFactor,
       p.aAudioLogicalDevs[1].fDfltBVLevel, p.aAudioLogicalDevs[1].fDfltPan, ad.sDfltDBTrim,
       ad.sDfltDBLevel, ad.fDfltTrimFactor, ad.fDfltBVLevel, ad.fDfltPan},
      {"video audio, empty tags", p.aVidAudLogicalDevs[1].sDfltDBTrim,
       p.aVidAudLogicalDevs[1].sDfltDBLevel, p.aVidAudLogicalDevs[1].fDfltTrimFactor,
       p.aVidAudLogicalDevs[1].fDfltBVLevel, p.aVidAudLogicalDevs[1].fDfltPan, vd.sDfltDBTrim,
       vd.sDfltDBLevel, vd.fDfltTrimFactor, vd.fDfltBVLevel, vd.fDfltPan},
  };
  ASSERT_NE(fTrim6, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.sTrim, c.sExpectTrim);
    EXPECT_EQ(c.sLevel, c.sExpectLevel);
    EXPECT_FLOAT_EQ(c.fTrim, c.fExpectTrim);
    EXPECT_FLOAT_EQ(c.fLevel, c.fExpectLevel);
    EXPECT_FLOAT_EQ(c.fPan, c.fExpectPan);
  }
}

// The device settings the whole-production round trip has no room for (its
// four cue-control devices are taken): MIDI Show Control and timecode cue
// control, a network input that reads text messages and serial lines with
// their handshaking, each saved and read back equal.
TEST_F(HeadDevices, CueControlAndSerialSettingsRoundTrip) {
  tyProd& p = grProd;
  std::array<tyCueCtrlLogicalDev, 4>& cc = p.aCueCtrlLogicalDevs;
  cc[0].nDevType = 9;  // MIDI in, show control
  cc[0].nCtrlMethod = 2;
  cc[0].nMidiDevId = 17;
  cc[0].nMscCommandFormat = 2;
  cc[0].nGoMacro = 9;
  cc[1].nDevType = 9;  // MIDI in, machine control
  cc[1].nCtrlMethod = 3;
  cc[1].nMidiDevId = 5;
  cc[2].nDevType = 11;  // network in, text messages
  cc[2].nRemoteDev = 1;
  cc[2].nNetworkProtocol = 1;
  cc[2].nNetworkRole = 1;
  cc[2].nNetworkMsgFormat = 1;
  cc[3].nDevType = 10;  // serial in
  cc[3].nHandshaking = 2;
  cc[3].nDTREnable = 1;
  cc[3].nParity = 1;
  cc[3].fStopBits = 1.5f;
  for (int i = 0; i < 4; ++i) cc[i].sLogicalDev = "C" + std::to_string(i + 1);
  tyCtrlSendLogicalDev& cs = p.aCtrlSendLogicalDevs[0];
  cs.sLogicalDev = "Port";
  cs.nDevType = 6;
  cs.nRTSEnable = 1;
  cs.nHandshaking = 3;
  const tyProd saved = p;
  const std::string path = home.path() + "/CueCtrl.jix11";
  save(path);
  const std::string text = jixtest::readFile(path);
  for (const char* tag : {"PRCCMidiDevId", "PRCCMidiMSCCmdFormat", "PRCCMidiGoMacro", "PRCCNetworkMsgFormat",
                          "PRCCRS232Handshaking", "PRCCRS232DTREnable", "PRCSRS232RTSEnable"})
    EXPECT_NE(text.find(std::string("<") + tag + ">"), std::string::npos) << tag;
  grProd = grProdDef;
  ASSERT_TRUE(load(path));
  for (int i = 0; i < 4; ++i) {
    tyCueCtrlLogicalDev expect = saved.aCueCtrlLogicalDevs[i];
    expect.nDevId = grProd.aCueCtrlLogicalDevs[i].nDevId;  // ids are not stored
    EXPECT_TRUE(grProd.aCueCtrlLogicalDevs[i] == expect) << i;
  }
  tyCtrlSendLogicalDev expect = saved.aCtrlSendLogicalDevs[0];
  expect.nDevId = grProd.aCtrlSendLogicalDevs[0].nDevId;
  EXPECT_TRUE(grProd.aCtrlSendLogicalDevs[0] == expect);
}

// Every serial line setting away from its default, on a control-send port
// and on the cue-control input, comes back in its own field: each parity and
// handshaking text, the odd stop bits and the lowest and highest rates.
TEST_F(HeadDevices, SerialLineSettingsAwayFromDefaultsRoundTrip) {
  const struct {
    int nBaud, nOutDataBits, nInDataBits;
    float fStopBits;
    int nParity, nHandshaking, nRTS, nDTR;
  } kCases[] = {
      {300, 5, 6, 1.5f, 1, 0, 1, 1},
      {115200, 7, 5, 2.0f, 3, 1, 1, 1},
      {19200, 6, 7, 1.5f, 4, 2, 1, 1},
      {57600, 7, 6, 2.0f, 2, 0, 1, 1},
  };
  int n = 0;
  for (const auto& k : kCases) {
    grProd = grProdDef;
    tyCtrlSendLogicalDev& cs = grProd.aCtrlSendLogicalDevs[0];
    tyCueCtrlLogicalDev& cc = grProd.aCueCtrlLogicalDevs[0];
    cs.sLogicalDev = "Out";
    cs.nDevType = 6;
    cc.sLogicalDev = "C1";
    cc.nDevType = 10;
    auto set = [&k](auto& d, int nDataBits) {
      d.nBaudRate = k.nBaud;
      d.nDataBits = nDataBits;
      d.fStopBits = k.fStopBits;
      d.nParity = k.nParity;
      d.nHandshaking = k.nHandshaking;
      d.nRTSEnable = k.nRTS;
      d.nDTREnable = k.nDTR;
    };
    set(cs, k.nOutDataBits);
    set(cc, k.nInDataBits);  // the two groups keep apart
    const tyProd saved = grProd;
    const std::string path = home.path() + "/Serial" + std::to_string(n++) + ".jix11";
    save(path);
    grProd = grProdDef;
    ASSERT_TRUE(load(path)) << k.nBaud;
    auto expectSame = [&k](const auto& got, const auto& want, const char* sGroup) {
      EXPECT_EQ(got.nBaudRate, want.nBaudRate) << sGroup << " " << k.nBaud;
      EXPECT_EQ(got.nDataBits, want.nDataBits) << sGroup << " " << k.nBaud;
      EXPECT_FLOAT_EQ(got.fStopBits, want.fStopBits) << sGroup << " " << k.nBaud;
      EXPECT_EQ(got.nParity, want.nParity) << sGroup << " " << k.nBaud;
      EXPECT_EQ(got.nHandshaking, want.nHandshaking) << sGroup << " " << k.nBaud;
      EXPECT_EQ(got.nRTSEnable, want.nRTSEnable) << sGroup << " " << k.nBaud;
      EXPECT_EQ(got.nDTREnable, want.nDTREnable) << sGroup << " " << k.nBaud;
    };
    expectSame(grProd.aCtrlSendLogicalDevs[0], saved.aCtrlSendLogicalDevs[0], "control send");
    expectSame(grProd.aCueCtrlLogicalDevs[0], saved.aCueCtrlLogicalDevs[0], "cue control");
  }
}

// A cue-control device is named by its place (C1 to C4) and its device-map
// entry by that name: devices set up on later rows with earlier rows left
// empty are read back in their own rows, the empty rows empty.
TEST_F(HeadDevices, CueControlDevicesKeepTheirRowsPastEmptyOnes) {
  const struct {
    const char* sCase;
    std::array<int, 4> aTypes;
  } kCases[] = {
      {"the second row alone", {-1, 11, -1, -1}},
      {"the last row alone", {-1, -1, -1, 9}},
      {"first and third", {10, -1, 12, -1}},
  };
  for (const auto& r : kCases) {
    SCOPED_TRACE(r.sCase);
    grProd = grProdDef;
    std::array<tyCueCtrlLogicalDev, 4>& cc = grProd.aCueCtrlLogicalDevs;
    for (int i = 0; i < 4; ++i) {
      cc[i].nDevType = r.aTypes[i];
      if (r.aTypes[i] == 11) cc[i].nNetworkRole = 1;
      if (r.aTypes[i] == 9) cc[i].nCtrlMethod = 3;
    }
    const tyProd saved = grProd;
    const std::string path = home.path() + "/Gaps.jix11";
    save(path);
    grProd = grProdDef;
    ASSERT_TRUE(load(path));
    for (int i = 0; i < 4; ++i) {
      tyCueCtrlLogicalDev expect = saved.aCueCtrlLogicalDevs[i];
      expect.nDevId = grProd.aCueCtrlLogicalDevs[i].nDevId;  // ids are not stored
      EXPECT_EQ(grProd.aCueCtrlLogicalDevs[i].sLogicalDev, "C" + std::to_string(i + 1));
      EXPECT_EQ(grProd.aCueCtrlLogicalDevs[i].nDevType, r.aTypes[i]) << i;
      EXPECT_TRUE(grProd.aCueCtrlLogicalDevs[i] == expect) << i;
    }
  }
}

// A numbered device is read into the slot of its number, which counts the
// devices written, not their slots: a tag left out for being at its default
// must stand for the default of that slot. The default video-audio device of
// slot 0 is auto-included, the others are not.
TEST_F(HeadDevices, AVideoAudioDeviceMovedToAnEarlierSlotKeepsItsAutoInclude) {
  ASSERT_TRUE(grProdDef.aVidAudLogicalDevs[0].bAutoInclude);
  ASSERT_FALSE(grProdDef.aVidAudLogicalDevs[1].bAutoInclude);
  struct Case {
    const char* sWhat;
    bool bAutoInclude;
  } const aCases[] = {{"not auto-included", false}, {"auto-included", true}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    grProd = grProdDef;
    tyProd& p = grProd;
    p.aVidAudLogicalDevs[0] = grProdDef.aVidAudLogicalDevs[1];  // the first slot cleared
    p.aVidAudLogicalDevs[1].sLogicalDev = "Screen";
    p.aVidAudLogicalDevs[1].nDevType = 2;
    p.aVidAudLogicalDevs[1].nNumChans = 2;
    p.aVidAudLogicalDevs[1].bAutoInclude = c.bAutoInclude;
    const std::string path = home.path() + "/VidAud.jix11";
    save(path);
    grProd = grProdDef;
    ASSERT_TRUE(load(path));
    EXPECT_EQ(grProd.aVidAudLogicalDevs[0].sLogicalDev, "Screen");
    EXPECT_EQ(grProd.aVidAudLogicalDevs[0].bAutoInclude, c.bAutoInclude);
  }
}

// A production whose one video-audio device was cleared opens without one,
// in the current and the older format alike; the first slot is free.
TEST_F(HeadDevices, AProductionWithoutVideoAudioDevicesOpensWithoutOne) {
  ASSERT_FALSE(grProdDef.aVidAudLogicalDevs[0].sLogicalDev.empty());
  for (const bool bOldFormat : {false, true}) {
    SCOPED_TRACE(bOldFormat ? "older format" : "current format");
    grProd = grProdDef;
    addStereoOutputs();
    grProd.aVidAudLogicalDevs[0].sLogicalDev.clear();  // as the name box cleared leaves it
    const std::string path = home.path() + (bOldFormat ? "/NoVA.jixq" : "/NoVA.jix11");
    gbSaveInOldFormat = gbBooleansAsText = bOldFormat;
    save(path);
    gbSaveInOldFormat = gbBooleansAsText = false;
    grProd = grProdDef;
    ASSERT_TRUE(load(path));
    EXPECT_EQ(grProd.aVidAudLogicalDevs[0].sLogicalDev, "");
    EXPECT_EQ(grProd.aVidAudLogicalDevs[0].nDevType, -1);
    EXPECT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Rear");
  }
  // A production with the device keeps it, and writes no empty name.
  grProd = grProdDef;
  addStereoOutputs();
  const std::string path = home.path() + "/WithVA.jix11";
  save(path);
  EXPECT_EQ(jixtest::readFile(path).find("<PRVidAudLogicalDev0></PRVidAudLogicalDev0>"), std::string::npos);
  grProd = grProdDef;
  ASSERT_TRUE(load(path));
  EXPECT_EQ(grProd.aVidAudLogicalDevs[0].sLogicalDev, grProdDef.aVidAudLogicalDevs[0].sLogicalDev);
}

// The master fader's increments and its step in dB are kept together: a
// production read takes the step that goes with the increments it names.
TEST_F(HeadDevices, TheMasterFadersStepInDBFollowsTheIncrementsRead) {
  const struct {
    const char* sIncrements;
    int nIncrements;
    float fStepDB;
  } kCases[] = {{"25", 25, 3.0f}, {"10", 10, 7.5f}, {"100", 100, 0.75f}, {"0", 0, grProdDef.fMVIncrementDB}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sIncrements);
    // The device map the last read made names its increments too, and wins.
    std::filesystem::remove_all(gsDevMapsPath);
    std::filesystem::create_directories(gsDevMapsPath);
    ASSERT_TRUE(loadHead(std::string("<MVIncrements>") + c.sIncrements + "</MVIncrements>"));
    EXPECT_EQ(grProd.nMVIncrements, c.nIncrements);
    EXPECT_FLOAT_EQ(grProd.fMVIncrementDB, c.fStepDB);
  }
}

// A live input takes one or two channels, the two its channel list offers:
// a hand-edited count outside them is read as the nearest of the two, before
// or after its name, so that the row shows a count and its input ranges are
// of that width; a free slot keeps no count.
TEST_F(HeadDevices, ALiveInputsChannelCountOutsideMonoAndStereoIsReadAsTheNearest) {
  const struct {
    const char* sCount;
    bool bCountFirst;
    int nExpect;
  } kCases[] = {{"1", false, 1}, {"2", false, 2}, {"0", false, 1}, {"3", false, 2},
                {"-1", false, 1}, {"3", true, 2}, {"0", true, 1}, {"99", true, 2}};
  std::string head;
  int n = 0;
  for (const auto& c : kCases) {
    const std::string k = std::to_string(n++);
    const std::string name = "<PRInputLogicalDev" + k + ">In " + k + "</PRInputLogicalDev" + k + ">";
    const std::string count = "<PRNumInputChans" + k + ">" + c.sCount + "</PRNumInputChans" + k + ">";
    head += c.bCountFirst ? count + name : name + count;
  }
  // A count for a slot that is given no name.
  const std::string k = std::to_string(n);
  head += "<PRNumInputChans" + k + ">3</PRNumInputChans" + k + ">";
  ASSERT_TRUE(loadHead(head));
  for (size_t i = 0; i < std::size(kCases); i++) {
    SCOPED_TRACE(std::string(kCases[i].sCount) + (kCases[i].bCountFirst ? " before the name" : " after it"));
    EXPECT_EQ(grProd.aLiveInputLogicalDevs[i].sLogicalDev, "In " + std::to_string(i));
    EXPECT_EQ(grProd.aLiveInputLogicalDevs[i].nNumInputChans, kCases[i].nExpect);
  }
  EXPECT_EQ(grProd.aLiveInputLogicalDevs[static_cast<size_t>(n)].nDevType, -1);
  EXPECT_GE(grProd.aLiveInputLogicalDevs[static_cast<size_t>(n)].nNumInputChans, 0);
  EXPECT_LE(grProd.aLiveInputLogicalDevs[static_cast<size_t>(n)].nNumInputChans, 2);
}
