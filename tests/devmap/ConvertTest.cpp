// Device information of productions saved before control settings moved
// into the production: a small device-map file of that era converts into a
// control map, and its control settings into the production.
#include "DevMapFixture.h"

#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

namespace {

// A map of the old kind: control devices sit beside the audio devices, with
// their settings, and the file has no control map.
const char* const kPre2015File =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<DevMaps>\n"
    "  <DevMap DevMapName=\"Old PC\">\n"
    "    <Device DevType=\"AudioOut\"><DevName>Main</DevName><PhysDev>Card</PhysDev>"
    "<Outputs>L-R</Outputs></Device>\n"
    "    <Device DevType=\"RS232Out\"><DevName>Ser</DevName><PhysDev>/dev/ttyS1</PhysDev>"
    "<DataBits>7</DataBits><StopBits>2.0</StopBits><BaudRate>19200</BaudRate>"
    "<Parity>Even</Parity><Handshaking>RtsCts</Handshaking><RTSEnable>1</RTSEnable></Device>\n"
    "    <Device DevType=\"TelnetOut\"><DevName>Net</DevName><TelnetRole>Client</TelnetRole>"
    "<RemoteHost>192.0.2.9</RemoteHost><RemotePort>4000</RemotePort>"
    "<TelnetSendAddCR>0</TelnetSendAddCR>"
    "<TelnetMsgResponse><ReceiveMsg>ping</ReceiveMsg><MsgAction>ActReply</MsgAction>"
    "<ReplyMsg>pong</ReplyMsg></TelnetMsgResponse></Device>\n"
    "    <Device DevType=\"MIDIIn\"><DevName>C2</DevName><PhysDev>Keys</PhysDev>"
    "<MidiCtrlMethod>ON</MidiCtrlMethod><MidiChannel>3</MidiChannel>"
    "<MidiCommand MidiCmdType=\"Go\"><MidiCmd>60</MidiCmd><MidiVV>*</MidiVV></MidiCommand>"
    "</Device>\n"
    "  </DevMap>\n"
    "  <SelectedDevMap>Old PC</SelectedDevMap>\n"
    "</DevMaps>\n";

// Fixture for productions of the old kind. Each test starts from one sound card, "Card", an audio
// output "Main" (id 1), a serial control send "Ser" (id 2) and a network one "Net" (id 3),
// matching the names in kPre2015File: devices in the file and in the production are paired by
// name, so renaming one side breaks the pairing.
class Pre2015 : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    addPhysDev("Card", 2, 0);
    // Emptied first, so that "Main" is the only audio output the map has to serve.
    grProd.aVidAudLogicalDevs = {};
    setAudioOutput(0, "Main", 2, 1);
    auto& cs = grProd.aCtrlSendLogicalDevs;
    cs[0] = {};
    cs[0].sLogicalDev = "Ser";
    cs[0].nDevType = JIX_DEVTYPE_RS232_OUT;
    cs[0].nDevId = 2;
    cs[1] = {};
    cs[1].sLogicalDev = "Net";
    cs[1].nDevType = JIX_DEVTYPE_NETWORK_OUT;
    cs[1].nDevId = 3;
    // The conversion goes by this build number: below JIX_BUILD_CTRL_SETTINGS_IN_PROD the settings
    // are taken from the map, from that build on they are left alone.
    gnCueFileBuild = 20140101;
  }
  void TearDown() override {
    // The build number is a global and outlives the fixture, so a test run afterwards would
    // otherwise still look like an old production.
    gnCueFileBuild = 0;
    DevMapTest::TearDown();
  }
  // The old file with the given devices added to its map, written as the
  // production's device-map file; returns its path.
  static std::string writeOldFileWith(const std::string& sDevices) {
    const std::string path = gsDevMapsPath + "Show.jixd";
    std::string file = kPre2015File;
    // The devices go in just before the map's closing tag, so they follow the devices already
    // there and keep their own order, which matters when two share a name. The marker has to stay
    // in kPre2015File exactly as written here, indent included: insert throws when find returns
    // npos.
    file.insert(file.find("  </DevMap>"), sDevices);
    jixtest::writeFile(path, file);
    return path;
  }
  // The production's control-send device n, of the name, type and id.
  static void setCtrlSend(int n, const std::string& sName, int nDevType, int nDevId) {
    auto& cs = grProd.aCtrlSendLogicalDevs[n];
    // The whole entry is reset first, so nothing an earlier device left in the slot can pass for a
    // converted setting.
    cs = {};
    cs.sLogicalDev = sName;
    cs.nDevType = nDevType;
    cs.nDevId = nDevId;
  }
  // The production's first lighting device, a DMX output named "Rig".
  static void addLightingRig() {
    auto& l = grProd.aLightingLogicalDevs[0];
    l.sLogicalDev = "Rig";
    l.nDevType = JIX_DEVTYPE_DMX_OUT;
    // Ids 1 to 3 are taken by Main, Ser and Net; a distinct id lets a test see which production
    // device a map entry was made for.
    l.nDevId = 4;
  }
  // Index in gaDev of the device with this group and name, or -1. It follows the map's chain from
  // nFirstDevIndex through nNextDevIndex until a negative index. The group is compared too,
  // because a lighting device and a control send may both be called "Rig". Only the live arrays
  // are searched, not those for import.
  int devIn(int nMap, int nDevGrp, const std::string& sName) {
    for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      if (gaDev[d].nDevGrp == nDevGrp && gaDev[d].sLogicalDev == sName) return d;
    return -1;
  }
};

TEST_F(Pre2015, AnOldFileGetsAControlMapWithTheOldBindings) {
  const std::string path = gsDevMapsPath + "Show.jixd";
  jixtest::writeFile(path, kPre2015File);
  // No map is selected yet; reading returns the name of the file's selected map, and setDevMapPtrs
  // below turns that into an index.
  grProd.nDevMapPtr = -1;
  ASSERT_EQ(readXMLDevMapFile(true, path), "Old PC");
  // This is the index of the last map, not a count: 1 means two maps, "Old PC" at 0 and, at 1, the
  // control map made for it, though the file holds one map only.
  ASSERT_EQ(gnLastDevMap, 1);
  const int c = grProd.nDevMapCPtr;
  ASSERT_EQ(c, 1);
  EXPECT_EQ(gaDevMap[c].sDevMapName, JIX_DEVMAPC_NAME);
  // Control send, then the four cue-control devices, bound as the old map was.
  std::vector<std::string> names;
  for (int d = gaDevMap[c].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
    names.push_back(gaDev[d].sLogicalDev);
  EXPECT_EQ(names, (std::vector<std::string>{"Ser", "Net", "C1", "C2", "C3", "C4"}));
  const tyDev& ser = gaDev[devIn(c, JIX_DEVGRP_CTRL_SEND, "Ser")];
  EXPECT_EQ(ser.sPhysicalDev, "/dev/ttyS1");
  const tyDev& net = gaDev[devIn(c, JIX_DEVGRP_CTRL_SEND, "Net")];
  EXPECT_EQ(net.sRemoteHost, "192.0.2.9");
  EXPECT_EQ(net.nRemotePort, 4000);
  // The production has no MIDI input in its second cue-control slot at this point, so type and
  // binding can only have come from the file's MIDIIn device.
  const tyDev& c2 = gaDev[devIn(c, JIX_DEVGRP_CUE_CTRL, "C2")];
  EXPECT_EQ(c2.nDevType, JIX_DEVTYPE_MIDI_IN);
  EXPECT_TRUE(c2.bExists);
  EXPECT_EQ(c2.sPhysicalDev, "Keys");
  EXPECT_FALSE(gaDev[devIn(c, JIX_DEVGRP_CUE_CTRL, "C1")].bExists);

  // The old map's settings move into the production.
  setDevMapPtrs(true);
  // The copying below needs a selected map; with the index still at -1 it would change nothing, as
  // NewerProductionsKeepTheirOwnSettings shows.
  ASSERT_EQ(grProd.nDevMapPtr, 0);
  collectPre20150401InfoFromDevmap();
  const auto& s = grProd.aCtrlSendLogicalDevs[0];
  EXPECT_EQ(s.nDataBits, 7);
  EXPECT_FLOAT_EQ(s.fStopBits, 2.0f);
  EXPECT_EQ(s.nBaudRate, 19200);
  // Words in the file become numbers in the production: "Even" is 2 here, and "Odd" is 1 in the
  // last test.
  EXPECT_EQ(s.nParity, 2);
  EXPECT_EQ(s.nRTSEnable, 1);
  const auto& n = grProd.aCtrlSendLogicalDevs[1];
  EXPECT_EQ(n.nNetworkRole, 0);
  EXPECT_FALSE(n.bReplyMsgAddCR);
  // The highest index in use rather than a count, so 0 stands for the one response, held in
  // aMsgResponse[0].
  EXPECT_EQ(n.nMaxMsgResponse, 0);
  EXPECT_EQ(n.aMsgResponse[0].sReplyMsg, "pong");
  // No cue-control slot was a MIDI input called C2: the free slot that
  // name stands for is, the one the control map's C2 belongs to.
  const auto& k = grProd.aCueCtrlLogicalDevs[1];
  EXPECT_EQ(k.nDevType, JIX_DEVTYPE_MIDI_IN);
  EXPECT_EQ(k.sLogicalDev, "C2");
  EXPECT_EQ(k.nMidiChannel, 3);
  EXPECT_EQ(k.aMidiCommand[8].nMidiCmd, 60);
  // The file's "*" is kept as -99, which lies outside the 0 to 127 of a MIDI data byte and so
  // cannot be mistaken for a value sent.
  EXPECT_EQ(k.aMidiCommand[8].nMidiVV, -99);
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[0].nDevType, JIX_DEVTYPE_NONE);
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[0].sLogicalDev, "C1");
}

// A slot taken by another kind of device leaves the old device the first
// free slot.
TEST_F(Pre2015, AnOldCueControlDeviceWhoseSlotIsTakenGoesToTheFirstFreeOne) {
  const std::string path = gsDevMapsPath + "Show.jixd";
  jixtest::writeFile(path, kPre2015File);
  // Index 1 is the slot the name C2 stands for. With another type in it, the MIDI input has to
  // look elsewhere, and slot 0 is the first one free.
  auto& taken = grProd.aCueCtrlLogicalDevs[1];
  taken.nDevType = JIX_DEVTYPE_RS232_IN;
  grProd.nDevMapPtr = -1;
  ASSERT_EQ(readXMLDevMapFile(true, path), "Old PC");
  setDevMapPtrs(true);
  ASSERT_EQ(grProd.nDevMapPtr, 0);
  collectPre20150401InfoFromDevmap();
  const auto& k = grProd.aCueCtrlLogicalDevs[0];
  EXPECT_EQ(k.nDevType, JIX_DEVTYPE_MIDI_IN);
  // The device takes its own name along, so slot 0 is now called C2 and no longer C1.
  EXPECT_EQ(k.sLogicalDev, "C2");
  EXPECT_EQ(k.nMidiChannel, 3);
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[1].nDevType, JIX_DEVTYPE_RS232_IN);
  // The occupied slot must not be half converted either: its channel is still the default, not the
  // 3 from the file.
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[1].nMidiChannel, grProdDef.aCueCtrlLogicalDevs[1].nMidiChannel);
}

// The interface of a lighting device sat in the old map beside the others:
// the control map built for the file takes it, with the port on it, for the
// production and for a production read to import from alike.
TEST_F(Pre2015, AnOldMapsLightingInterfaceReachesTheControlMap) {
  const std::string path =
      writeOldFileWith("    <Device DevType=\"DMXOut\"><DevName>Rig</DevName><PhysDev>USB Pro</PhysDev>"
                       "<DMXSerial>EN55</DMXSerial><DMXNumSerial>55</DMXNumSerial>"
                       "<DMXPort>2</DMXPort></Device>\n"
                       "    <Device DevType=\"DMXIn\"><DevName>C1</DevName><PhysDev>USB Pro</PhysDev>"
                       "<DMXSerial>EN56</DMXSerial><DMXNumSerial>56</DMXNumSerial>"
                       "<DMXPort>2</DMXPort></Device>\n");
  addLightingRig();
  // Copied after the rig is added, so that the production to import from has the same lighting
  // device to bind.
  gr2ndProd = grProd;

  // One way of reading the file and the globals it fills. The members are references, so after
  // each read they show the new contents without being fetched again.
  struct Set {
    bool bLive;
    const std::vector<tyDevMap>& aMaps;
    const std::vector<tyDev>& aDevs;
    const tyProd& rProd;
  };
  for (const Set& set : {Set{true, gaDevMap, gaDev, grProd}, Set{false, gaDevMapForImport, gaDevForImport, gr2ndProd}}) {
    SCOPED_TRACE(set.bLive ? "live" : "import");
    // Both are cleared on each round, so the second read does not start from a selection left by
    // the first.
    grProd.nDevMapPtr = gr2ndProd.nDevMapPtr = -1;
    ASSERT_EQ(readXMLDevMapFile(set.bLive, path), "Old PC");
    const int c = set.rProd.nDevMapCPtr;
    ASSERT_GE(c, 0);
    ASSERT_TRUE(set.aMaps[c].bDevMapC);
    int rig = -1;
    // The chain is walked by hand because devIn looks in the live arrays only, and this round may
    // be about the import ones.
    for (int d = set.aMaps[c].nFirstDevIndex; d >= 0; d = set.aDevs[d].nNextDevIndex)
      if (set.aDevs[d].nDevGrp == JIX_DEVGRP_LIGHTING && set.aDevs[d].sLogicalDev == "Rig") rig = d;
    ASSERT_GE(rig, 0);
    EXPECT_EQ(set.aDevs[rig].sPhysicalDev, "USB Pro");
    EXPECT_EQ(set.aDevs[rig].sDMXSerial, "EN55");
    EXPECT_EQ(set.aDevs[rig].nDMXNumSerial, 55);
    EXPECT_EQ(set.aDevs[rig].nDMXPort, 2) << "the universe the old map sent on";
    // The file gives no id; 4 is the one addLightingRig gave the production's device, so the map
    // entry was made from that device.
    EXPECT_EQ(set.aDevs[rig].nDevId, 4);
    int cue = -1;
    for (int d = set.aMaps[c].nFirstDevIndex; d >= 0; d = set.aDevs[d].nNextDevIndex)
      if (set.aDevs[d].nDevGrp == JIX_DEVGRP_CUE_CTRL && set.aDevs[d].sLogicalDev == "C1") cue = d;
    ASSERT_GE(cue, 0);
    EXPECT_EQ(set.aDevs[cue].nDevType, JIX_DEVTYPE_DMX_IN);
    EXPECT_EQ(set.aDevs[cue].sDMXSerial, "EN56");
    EXPECT_EQ(set.aDevs[cue].nDMXPort, 2) << "the universe the old map listened on";
  }
}

// A lighting device and a control-send DMX output of the same name: the old
// map bound both, the lighting device first, as the file lists them. Each
// reaches the control map with its own interface.
TEST_F(Pre2015, ALightingDeviceAndADMXControlSendOfOneNameKeepTheirOwnInterfaces) {
  const std::string path =
      writeOldFileWith("    <Device DevType=\"DMXOut\"><DevName>Rig</DevName><PhysDev>USB Pro</PhysDev>"
                       "<DMXSerial>EN55</DMXSerial><DMXNumSerial>55</DMXNumSerial></Device>\n"
                       "    <Device DevType=\"DMXOut\"><DevName>Rig</DevName><PhysDev>Open DMX</PhysDev>"
                       "<DMXSerial>EN66</DMXSerial><DMXNumSerial>66</DMXNumSerial></Device>\n");
  addLightingRig();
  // Slot 2 is the first after Ser and Net. The name equals the lighting device's on purpose, which
  // leaves only group and file order to tell the two apart.
  setCtrlSend(2, "Rig", JIX_DEVTYPE_DMX_OUT, 5);
  grProd.nDevMapPtr = -1;
  ASSERT_EQ(readXMLDevMapFile(true, path), "Old PC");
  const int c = grProd.nDevMapCPtr;
  ASSERT_GE(c, 0);
  const int light = devIn(c, JIX_DEVGRP_LIGHTING, "Rig"), send = devIn(c, JIX_DEVGRP_CTRL_SEND, "Rig");
  ASSERT_GE(light, 0);
  ASSERT_GE(send, 0);
  EXPECT_EQ(gaDev[light].sPhysicalDev, "USB Pro");
  EXPECT_EQ(gaDev[light].sDMXSerial, "EN55");
  EXPECT_EQ(gaDev[light].nDMXNumSerial, 55);
  EXPECT_EQ(gaDev[send].sPhysicalDev, "Open DMX");
  EXPECT_EQ(gaDev[send].sDMXSerial, "EN66");

  // A file with a control map binds no lighting device in its other maps:
  // the one DMX output of that name there is the control send's.
  const std::string now =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DevMaps>\n"
      "  <DevMap DevMapName=\"Old PC\">\n"
      "    <Device DevType=\"AudioOut\"><DevName>Main</DevName><PhysDev>Card</PhysDev><Outputs>L-R</Outputs></Device>\n"
      "    <Device DevType=\"DMXOut\"><DevName>Rig</DevName><PhysDev>Open DMX</PhysDev>"
      "<DMXSerial>EN77</DMXSerial><DMXNumSerial>77</DMXNumSerial></Device>\n"
      "  </DevMap>\n  <DevMapC>\n"
      "    <Device DevType=\"DMXOut\"><DevName>Rig</DevName><PhysDev>USB Pro</PhysDev>"
      "<DMXSerial>EN55</DMXSerial><DMXNumSerial>55</DMXNumSerial></Device>\n"
      "  </DevMapC>\n  <SelectedDevMap>Old PC</SelectedDevMap>\n</DevMaps>\n";
  jixtest::writeFile(path, now);
  grProd.nDevMapPtr = -1;
  ASSERT_EQ(readXMLDevMapFile(true, path), "Old PC");
  // The lookups below pass map index 0 and mean nothing unless this map is there.
  ASSERT_EQ(gaDevMap[0].sDevMapName, "Old PC");
  EXPECT_LT(devIn(0, JIX_DEVGRP_LIGHTING, "Rig"), 0) << "no lighting device taken into the map";
  const int nowSend = devIn(0, JIX_DEVGRP_CTRL_SEND, "Rig");
  ASSERT_GE(nowSend, 0);
  // EN77 is on the ordinary map's own DMX line; EN55 here would mean the control map's device had
  // been taken instead.
  EXPECT_EQ(gaDev[nowSend].sDMXSerial, "EN77");
}

TEST_F(Pre2015, NewerProductionsKeepTheirOwnSettings) {
  const std::string path = gsDevMapsPath + "Show.jixd";
  jixtest::writeFile(path, kPre2015File);
  readXMLDevMapFile(true, path);
  setDevMapPtrs(true);
  // Taken after the read and setDevMapPtrs, since both may change the production; what follows
  // then measures the conversion alone.
  const tyProd before = grProd;
  // The limit itself is tried: a production of exactly this build already counts as new.
  gnCueFileBuild = JIX_BUILD_CTRL_SETTINGS_IN_PROD;
  collectPre20150401InfoFromDevmap();
  EXPECT_EQ(grProd, before);
  gnCueFileBuild = 20140101;
  // The second reason to do nothing: the build is old again, but no map is selected to copy from.
  grProd.nDevMapPtr = -1;
  collectPre20150401InfoFromDevmap();
  // The -1 was this test's own doing, so the index is put back before the whole productions are
  // compared.
  grProd.nDevMapPtr = before.nDevMapPtr;
  EXPECT_EQ(grProd, before);
}

TEST_F(Pre2015, ControlMapWithoutASourceGetsDefaultPorts) {
  // A network control send and the ports expected for it; -2 is what a port without a default
  // holds.
  struct Case {
    std::string sName;
    int nRole, nRemoteDev, nRemotePort, nLocalPort;
  };
  // The role decides which side gets the default, the remote device which number. Peer and Host
  // both have remote device 1: with role 0 the 59648 becomes the remote port, with role 1 the
  // local port. Remote device 0, in "Any", has no default on either side.
  const std::vector<Case> cases = {
      {"X32", 0, 3, 10023, -2}, {"Peer", 0, 1, 59648, -2}, {"Host", 1, 1, -2, 59648},
      {"Proj", 0, 2, 10000, -2}, {"LF", 0, 6, 3100, -2},   {"Any", 0, 0, -2, -2},
  };
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs = {};
  for (size_t i = 0; i < cases.size(); ++i) {
    cs[i].sLogicalDev = cases[i].sName;
    cs[i].nDevType = JIX_DEVTYPE_NETWORK_OUT;
    cs[i].nNetworkRole = cases[i].nRole;
    cs[i].nRemoteDev = cases[i].nRemoteDev;
  }
  cs[cases.size()].sLogicalDev = "   ";  // blank: no device
  cs[cases.size()].nDevType = JIX_DEVTYPE_MIDI_OUT;
  auto& cc = grProd.aCueCtrlLogicalDevs[2];
  cc.nDevType = JIX_DEVTYPE_NETWORK_IN;
  cc.nNetworkRole = 0;
  cc.nRemoteDev = 2;  // X32, as cue control numbers it
  const int nLastDevId = gnLastDevId;

  // With no map selected there is nothing to take bindings from, so the build has only the
  // production to go by.
  grProd.nDevMapPtr = -1;
  buildDevMapC();
  const int c = grProd.nDevMapCPtr;
  ASSERT_EQ(c, 0);
  std::vector<int> chain;
  for (int d = gaDevMap[c].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) chain.push_back(d);
  // Six named control sends and the four cue-control devices make 10. The blank-named one would
  // make it 11 if it were not passed over.
  ASSERT_EQ(chain.size(), cases.size() + 4);
  for (size_t i = 0; i < cases.size(); ++i) {
    const tyDev& d = gaDev[chain[i]];
    EXPECT_EQ(d.sLogicalDev, cases[i].sName);
    EXPECT_EQ(d.nRemotePort, cases[i].nRemotePort) << cases[i].sName;
    EXPECT_EQ(d.nLocalPort, cases[i].nLocalPort) << cases[i].sName;
    EXPECT_EQ(d.sPhysicalDev, "");  // no source map: unbound
  }
  // The cue-control devices follow the sends: C1 is at chain position 6, C2 at 7 and C3 at 8.
  const tyDev& c3 = gaDev[chain[cases.size() + 2]];
  EXPECT_EQ(c3.sLogicalDev, "C3");
  EXPECT_TRUE(c3.bExists);
  EXPECT_EQ(c3.nRemotePort, 10023);
  EXPECT_FALSE(gaDev[chain[cases.size()]].bExists);
  EXPECT_EQ(gnLastDevId, nLastDevId + 4);  // each cue-control device gets a new id

  // The same build on the import set leaves the live maps alone.
  const std::vector<tyDevMap> maps = gaDevMap;
  const int lastDev = gnLastDev;
  gr2ndProd = grProd;
  gr2ndProd.nDevMapPtr = gr2ndProd.nDevMapCPtr = -1;
  buildDevMapC2();
  EXPECT_EQ(gaDevMap, maps);
  EXPECT_EQ(gnLastDev, lastDev);
  EXPECT_EQ(gr2ndProd.nDevMapCPtr, 0);
  // Ten devices again, counted from 0, so the last index is 6 + 3 = 9.
  EXPECT_EQ(gnLastDevForImport, static_cast<int>(cases.size()) + 3);
  // The map id runs on from the live control map's, so the two sets do not share one.
  EXPECT_EQ(gaDevMapForImport[0].nDevMapId, gaDevMap[c].nDevMapId + 1);
}

}  // namespace

// Every setting an old map held for a control device reaches the
// production, for each kind of device the conversion copies.
TEST_F(Pre2015, EveryOldControlSettingReachesTheProduction) {
  std::string file = kPre2015File;
  // The 36 is the length of the text searched for. It has to change with that text, or part of the
  // old element stays behind or the start of the next is cut off. The same goes for the 28 and the
  // 57 below.
  file.replace(file.find("<TelnetSendAddCR>0</TelnetSendAddCR>"), 36,
               "<TelnetSendAddCR>0</TelnetSendAddCR><TelnetSendAddLF>1</TelnetSendAddLF>");
  file.replace(file.find("<MidiChannel>3</MidiChannel>"), 28,
               "<MidiChannel>3</MidiChannel><MidiDevId>5</MidiDevId><MscCommandFormat>2</MscCommandFormat>"
               "<MidiGoMacro>9</MidiGoMacro>");
  // C1, C3 and C4 join the C2 already in the file, so every cue-control slot receives a device,
  // each of a different kind.
  file.insert(file.find("  </DevMap>"),
              "    <Device DevType=\"HTTPRequest\"><DevName>Web</DevName>"
              "<HTTPStart>http://192.0.2.7/run?</HTTPStart></Device>\n"
              "    <Device DevType=\"DMXIn\"><DevName>C1</DevName><PhysDev>USB Pro</PhysDev>"
              "<DMXSerial>EN56</DMXSerial><DMXNumSerial>56</DMXNumSerial><DMXPref>%</DMXPref>"
              "<DMXTrgCtrl>FromZero</DMXTrgCtrl><DMXTrgValue>77</DMXTrgValue>"
              "<DMXCommand DMXCmdType=\"GoButton\"><DMXChannel>12</DMXChannel></DMXCommand>"
              "<DMXCommand DMXCmdType=\"StopAll\"><DMXChannel>13</DMXChannel></DMXCommand></Device>\n"
              "    <Device DevType=\"TelnetIn\"><DevName>C3</DevName><TelnetRole>Dummy</TelnetRole>"
              "<LocalPort>5000</LocalPort></Device>\n"
              "    <Device DevType=\"RS232In\"><DevName>C4</DevName><PhysDev>/dev/ttyS2</PhysDev>"
              "<DataBits>7</DataBits><StopBits>1.5</StopBits><BaudRate>38400</BaudRate>"
              "<Parity>Odd</Parity><Handshaking>XonXoff</Handshaking><RTSEnable>1</RTSEnable>"
              "<DTREnable>1</DTREnable></Device>\n");
  // The search includes RtsCts so that it finds the serial output "Ser" and not the C4 just added,
  // which uses XonXoff and has its own DTREnable.
  file.replace(file.find("<Handshaking>RtsCts</Handshaking><RTSEnable>1</RTSEnable>"), 57,
               "<Handshaking>RtsCts</Handshaking><RTSEnable>1</RTSEnable><DTREnable>1</DTREnable>");
  const std::string path = gsDevMapsPath + "Show.jixd";
  jixtest::writeFile(path, file);
  // The conversion fills devices the production already has, so "Web" must exist here under the
  // file's name and as an HTTP request.
  setCtrlSend(2, "Web", JIX_DEVTYPE_HTTP_REQUEST, 5);
  grProd.nDevMapPtr = -1;
  ASSERT_EQ(readXMLDevMapFile(true, path), "Old PC");
  setDevMapPtrs(true);
  ASSERT_EQ(grProd.nDevMapPtr, 0);
  collectPre20150401InfoFromDevmap();

  const auto& ser = grProd.aCtrlSendLogicalDevs[0];
  EXPECT_EQ(ser.nHandshaking, 2);
  EXPECT_EQ(ser.nDTREnable, 1);
  EXPECT_TRUE(grProd.aCtrlSendLogicalDevs[1].bReplyMsgAddLF);
  EXPECT_EQ(grProd.aCtrlSendLogicalDevs[2].sHTTPStart, "http://192.0.2.7/run?");

  const auto& dmx = grProd.aCueCtrlLogicalDevs[0];
  EXPECT_EQ(dmx.nDevType, JIX_DEVTYPE_DMX_IN);
  EXPECT_EQ(dmx.sLogicalDev, "C1");
  EXPECT_EQ(dmx.nDMXPref, 1);
  EXPECT_EQ(dmx.nDMXTrgCtrl, 1);
  EXPECT_EQ(dmx.nDMXTrgValue, 77);
  // The command's type picks the place in the array: GoButton is 0 and StopAll is 1.
  EXPECT_EQ(dmx.aDMXCommand[0], 12);
  EXPECT_EQ(dmx.aDMXCommand[1], 13);
  // The file says nothing about this command, so the production's default must survive the
  // copying.
  EXPECT_EQ(dmx.aDMXCommand[2], grProdDef.aCueCtrlLogicalDevs[0].aDMXCommand[2]);

  const auto& midi = grProd.aCueCtrlLogicalDevs[1];
  EXPECT_EQ(midi.nMidiDevId, 5);
  EXPECT_EQ(midi.nMscCommandFormat, 2);
  EXPECT_EQ(midi.nGoMacro, 9);
  // Compared through the encoder, so the test holds whatever number stands for "ON".
  EXPECT_EQ(midi.nCtrlMethod, encodeMidiCtrlMethod("ON"));

  const auto& net = grProd.aCueCtrlLogicalDevs[2];
  EXPECT_EQ(net.nDevType, JIX_DEVTYPE_NETWORK_IN);
  // The role "Dummy" becomes 2, beside the 0 that "Client" gave in the first test.
  EXPECT_EQ(net.nNetworkRole, 2);

  const auto& in = grProd.aCueCtrlLogicalDevs[3];
  EXPECT_EQ(in.nDevType, JIX_DEVTYPE_RS232_IN);
  EXPECT_EQ(in.nDataBits, 7);
  EXPECT_FLOAT_EQ(in.fStopBits, 1.5f);
  EXPECT_EQ(in.nBaudRate, 38400);
  EXPECT_EQ(in.nParity, 1);
  // XonXoff is 3 where RtsCts was 2, so a value carried over from the serial output would be
  // noticed.
  EXPECT_EQ(in.nHandshaking, 3);
  EXPECT_EQ(in.nRTSEnable, 1);
  EXPECT_EQ(in.nDTREnable, 1);
}
