// The device-map file: written into the device-map folder, read back
// equal, older and odd contents read as the rules say, and a file that is
// not well-formed reported by name and line and kept aside.
#include "DevMapFixture.h"
#include "FileSizeLimit.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>

#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"

namespace fs = std::filesystem;

namespace {

// The text of a file without its FileSaveInfo block (which holds the time).
std::string withoutSaveInfo(const std::string& s) {
  size_t a = s.find("<FileSaveInfo>");
  size_t b = s.find("</FileSaveInfo>");
  if (a == std::string::npos || b == std::string::npos) return s;
  return s.substr(0, a) + s.substr(b + 15);
}

// The device of live map nMap with that group and logical name, -1 none.
int devIn(int nMap, int nDevGrp, const std::string& sName) {
  for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
    if (gaDev[d].nDevGrp == nDevGrp && gaDev[d].sLogicalDev == sName) return d;
  return -1;
}

class DevMapFile : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    addPhysDev("Card A", 8, 2);
    setAudioOutput(0, "Front", 2, 1);
    setAudioOutput(1, "Rear", 1, 2);
    grProd.aVidAudLogicalDevs[0] = {};
    grProd.aVidAudLogicalDevs[0].sLogicalDev = "Video";
    grProd.aVidAudLogicalDevs[0].nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
    grProd.aVidAudLogicalDevs[0].nDevId = 3;
    auto& li = grProd.aLiveInputLogicalDevs[0];
    li.sLogicalDev = "Mic";
    li.nDevType = JIX_DEVTYPE_LIVE_INPUT;
    li.nNumInputChans = 1;
    li.nDevId = 4;
    grProd.aLightingLogicalDevs[0].sLogicalDev = "Lights";
    grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
    grProd.aLightingLogicalDevs[0].nDevId = 5;
    auto& cs = grProd.aCtrlSendLogicalDevs;
    cs[0].sLogicalDev = "Desk";
    cs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
    cs[0].nDevId = 6;
    cs[1].sLogicalDev = "Net";
    cs[1].nDevType = JIX_DEVTYPE_NETWORK_OUT;
    cs[1].nDevId = 7;
    grProd.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_MIDI_IN;
    grProd.sProdId = "5A1B";
    path = gsDevMapsPath + "Show_5A1B.jixd";
  }

  // Two maps and the control map, with settings away from the defaults.
  void buildMaps() {
    ASSERT_EQ(createInitialDevMapForProd(), 0);
    const int studio = 0;
    gaDevMap[studio].sDevMapName = "Studio";
    gaDevMap[studio].nAudioDriver = JIX_DRV_BASS_DS;
    tyDev& front = gaDev[devIn(studio, JIX_DEVGRP_AUDIO_OUTPUT, "Front")];
    front.sDevDBLevel = "-6.0";
    front.fDevOutputGain = 0.5f;
    front.nDelayTime = 40;
    tyDev& mic = gaDev[devIn(studio, JIX_DEVGRP_LIVE_INPUT, "Mic")];
    mic.bInputLowCutSelected = true;
    mic.aInputEQBand[1].bEQBandSelected = true;
    mic.aInputEQBand[1].sEQGainDB = "3.5";
    tyDevGrp g = grDevGrpDef;
    g.sGrpName = "Band";
    g.bExists = true;
    g.nDevGrp = JIX_DEVGRP_LIVE_INPUT;
    g.nDevType = JIX_DEVTYPE_LIVE_INPUT;
    g.nDevMapId = gaDevMap[studio].nDevMapId;
    g.nGrpCompCount = 2;
    g.asGrpComp[0] = "Mic";
    g.asGrpComp[1] = "Spare";
    gaLiveGrp[0] = g;
    gnLastLiveGrp = 0;
    gaDevMap[studio].nFirstLiveGrpIndex = 0;
    const int ctrl = grProd.nDevMapCPtr;
    ASSERT_GE(ctrl, 0);
    tyDev& desk = gaDev[devIn(ctrl, JIX_DEVGRP_CTRL_SEND, "Desk")];
    desk.bDummy = true;
    desk.sPhysicalDev = "Dummy MIDI Out Port";
    tyDev& net = gaDev[devIn(ctrl, JIX_DEVGRP_CTRL_SEND, "Net")];
    net.sRemoteHost = "192.0.2.7";
    net.nRemotePort = 5000;
    tyDev& lights = gaDev[devIn(ctrl, JIX_DEVGRP_LIGHTING, "Lights")];
    lights.sPhysicalDev = "Dummy DMX Port";
    lights.bDummy = true;
    lights.nDMXPort = 2;
    tyDev& c1 = gaDev[devIn(ctrl, JIX_DEVGRP_CUE_CTRL, "C1")];
    c1.sPhysicalDev = "Dummy MIDI In Port";
    c1.bDummy = true;
  }

  // The maps built and a production that the production writer can save;
  // its boxes go to the box log with the map's.
  void prepareProductionSave() {
    buildMaps();
    fs::create_directories(home.path() + "/Shows");
    grProd.sDevMapName = "Studio";
    gbCueFileIsXML = true;
    gbSaveAsReqd = false;
  }
  std::string path;
};

TEST_F(DevMapFile, WrittenIntoTheDevMapFolderAndReadBackEqual) {
  buildMaps();
  gsSelectedDevMap = "Studio";
  const std::string written = writeXMLDevMapFile("Studio", grProd.sProdId, false, false);
  EXPECT_EQ(written, home.config() + "/Orvane/DevMaps/Show_5A1B.jixd");
  const std::string text1 = jixtest::readFile(written);
  ASSERT_FALSE(text1.empty());
  // Formatted with two spaces per level and LF line ends.
  EXPECT_EQ(text1.find('\r'), std::string::npos);
  EXPECT_NE(text1.find("\n  <DevMap DevMapName=\"Studio\">\n    <AudioDriver>BASS_DS</AudioDriver>"),
            std::string::npos)
      << text1;
  EXPECT_NE(text1.find("<SelectedDevMap>Studio</SelectedDevMap>"), std::string::npos);
  EXPECT_FALSE(fs::exists(written + ".$$$"));

  // A fresh run reads it back.
  const std::vector<tyDev> devsBefore(gaDev.begin(), gaDev.begin() + gnLastDev + 1);
  setIndependantDefaults();
  EXPECT_EQ(readXMLDevMapFile(true, written), "Studio");
  EXPECT_TRUE(shownBoxes().empty());
  ASSERT_EQ(gnLastDevMap, 1);
  EXPECT_EQ(gaDevMap[0].sDevMapName, "Studio");
  EXPECT_EQ(gaDevMap[0].nDevMapId, 101);
  EXPECT_TRUE(gaDevMap[1].bDevMapC);
  EXPECT_EQ(gaDevMap[1].sDevMapName, JIX_DEVMAPC_NAME);
  const tyDev& front = gaDev[devIn(0, JIX_DEVGRP_AUDIO_OUTPUT, "Front")];
  EXPECT_EQ(front.sPhysicalDev, "Card A");
  EXPECT_EQ(front.nPhysDevPtr, 0);
  EXPECT_EQ(front.sOutputs, "1-2");
  EXPECT_EQ(front.nFirst1BasedOutputChan, 1);
  EXPECT_EQ(front.nNrOfOutputChans, 2);
  EXPECT_EQ(front.sDevDBLevel, "-6.0");
  EXPECT_EQ(front.nDelayTime, 40);
  const tyDev& mic = gaDev[devIn(0, JIX_DEVGRP_LIVE_INPUT, "Mic")];
  EXPECT_TRUE(mic.bInputLowCutSelected);
  EXPECT_TRUE(mic.bInputEQOn);
  EXPECT_EQ(mic.aInputEQBand[1].sEQGainDB, "3.5");
  ASSERT_GE(gaDevMap[0].nFirstLiveGrpIndex, 0);
  const tyDevGrp& g = gaLiveGrp[gaDevMap[0].nFirstLiveGrpIndex];
  EXPECT_EQ(g.sGrpName, "Band");
  EXPECT_EQ(g.nGrpCompCount, 2);
  EXPECT_EQ(g.asGrpComp[1], "Spare");
  const tyDev& net = gaDev[devIn(1, JIX_DEVGRP_CTRL_SEND, "Net")];
  EXPECT_EQ(net.sRemoteHost, "192.0.2.7");
  EXPECT_EQ(net.nRemotePort, 5000);
  EXPECT_FALSE(net.bDummy);
  const tyDev& lights = gaDev[devIn(1, JIX_DEVGRP_LIGHTING, "Lights")];
  EXPECT_TRUE(lights.bDummy);
  EXPECT_EQ(lights.nDMXPort, 2);

  // Written again, the file says the same.
  const std::string again = writeXMLDevMapFile("Studio", grProd.sProdId, false, false);
  EXPECT_EQ(withoutSaveInfo(jixtest::readFile(again)), withoutSaveInfo(text1));

  // Reading the same file again gives its maps new ids.
  readXMLDevMapFile(true, written);
  EXPECT_GT(gaDevMap[0].nDevMapId, 102);
}

TEST_F(DevMapFile, ACorruptOrTruncatedFileIsReportedAndKept) {
  buildMaps();
  const std::string good = jixtest::readFile(writeXMLDevMapFile("Studio", "5A1B", false, false));
  const std::vector<std::string> bad = {
      good.substr(0, good.size() / 2),                       // truncated
      "<DevMaps>\n  <DevMap DevMapName=\"A\">\n  </Dev>\n",  // mismatched tag on line 3
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    clearBoxes();
    setIndependantDefaults();
    jixtest::writeFile(path, bad[i]);
    EXPECT_EQ(readXMLDevMapFile(true, path), "");
    EXPECT_EQ(gnDevMapReadResult, JIX_DEVMAP_READ_CORRUPT);
    const std::vector<tyBox> boxes = shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sTitle, "Error");
    const std::string& t = boxes[0].sText;
    EXPECT_EQ(t.rfind("Error in the XML file Show_5A1B.jixd:\rMessage: ", 0), 0u) << t;
    EXPECT_NE(t.find("\rLine: "), std::string::npos);
    if (i == 1) {
      EXPECT_NE(t.find("Line: 3   Character: "), std::string::npos) << t;
    }
    // The unreadable file is kept beside itself, never left to be overwritten.
    const std::string kept = i == 0 ? path + ".corrupt" : path + ".corrupt2";
    EXPECT_EQ(gsDevMapCorruptFile, kept);
    EXPECT_EQ(jixtest::readFile(kept), bad[i]);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(t.find(fs::path(kept).filename().string()), std::string::npos);
    // No map was read; the control map is still built from the production.
    ASSERT_EQ(gnLastDevMap, 0);
    EXPECT_TRUE(gaDevMap[0].bDevMapC);
  }
  // The next save writes a new file and leaves the kept ones alone.
  EXPECT_EQ(writeXMLDevMapFile("", "5A1B", false, false), path);
  EXPECT_EQ(jixtest::readFile(path + ".corrupt"), bad[0]);
}

TEST_F(DevMapFile, OlderAndOddContentsReadAsTheRulesSay) {
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs[2].sLogicalDev = "Replies";
  cs[2].nDevType = JIX_DEVTYPE_NETWORK_OUT;
  grProd.aCueCtrlLogicalDevs[1].nDevType = JIX_DEVTYPE_DMX_IN;
  grProd.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_NONE;
  std::string responses;
  for (int r = 1; r <= 5; ++r)
    responses += "<TelnetMsgResponse><ReceiveMsg>Q" + std::to_string(r) +
                 "</ReceiveMsg><MsgAction>ActReply</MsgAction><ReplyMsg>A</ReplyMsg></TelnetMsgResponse>";
  std::string comps;
  for (int c = 1; c <= 17; ++c) comps += "<GrpComp>M" + std::to_string(c) + "</GrpComp>";
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DevMaps>"
      "<MVDBLevel>-3.0</MVDBLevel>"
      "<DevMap><AudioDriver>BASS_DS</AudioDriver></DevMap>"
      "<DevMap DevMapName=\"Hall\">"
      "<Device DevType=\"Sound\"><DevName>Front</DevName><PhysDev>Speakers (asio)</PhysDev>"
      "<Outputs>L-R</Outputs><OutputGainDB>-90</OutputGainDB></Device>"
      "<Device DevType=\"AudioOut\"><DevName>Rear</DevName><PhysDev>Card A</PhysDev>"
      "<Outputs>3</Outputs><DelayTime>99999999999999999999</DelayTime></Device>"
      "<Device DevType=\"AudioOut\"><DevName>Ghost</DevName><PhysDev>Card A</PhysDev></Device>"
      "<Device DevType=\"VideoAudio\"><DevName>Rear</DevName><PhysDev>X</PhysDev></Device>"
      "<Device DevType=\"LiveInput\"><DevName>Mic</DevName><PhysDev>Card A</PhysDev>"
      "<InputChan>2</InputChan><InputDelayTime>-4000000000000</InputDelayTime>"
      "<InputGainDB> </InputGainDB></Device>"
      "<Device DevType=\"TelnetOut\"><DevName>Replies</DevName>" +
      responses +
      "</Device>"
      "<Device DevType=\"DMXIn\"><DevName>C2</DevName><PhysDev>Box</PhysDev>"
      "<DMXReceiveSerial>1234</DMXReceiveSerial><DMXCommand DMXCmdType=\"StopAll\">"
      "<DMXChannel>9</DMXChannel></DMXCommand><DMXCommand DMXCmdType=\"Nonsense\">"
      "<DMXChannel>7</DMXChannel></DMXCommand></Device>"
      "<Group GrpName=\"All\"><GrpDevType>LiveInput</GrpDevType>" +
      comps +
      "</Group>"
      "</DevMap>"
      "<DevMapC></DevMapC>"
      "<SelectedDevMap>Hall</SelectedDevMap>"
      "<FileSaveInfo><_Saved_>2014/01/01 10:00:00</_Saved_></FileSaveInfo>"
      "</DevMaps>";
  jixtest::writeFile(path, xml);
  EXPECT_EQ(readXMLDevMapFile(true, path), "Hall");
  EXPECT_TRUE(shownBoxes().empty());
  ASSERT_EQ(gnLastDevMap, 2);
  EXPECT_EQ(grProd.sMasterDBVolume, "-3.0");

  // A map without a name is kept (and is not written again).
  EXPECT_EQ(gaDevMap[0].sDevMapName, "");
  EXPECT_EQ(gaDevMap[2].sDevMapName, JIX_DEVMAPC_NAME);
  EXPECT_TRUE(gaDevMap[2].bDevMapC);
  // An ASIO device named in a map without AudioDriver makes the map ASIO.
  EXPECT_EQ(gaDevMap[1].nAudioDriver, JIX_DRV_BASS_ASIO);

  const tyDev& front = gaDev[devIn(1, JIX_DEVGRP_AUDIO_OUTPUT, "Front")];
  EXPECT_EQ(front.sDevDBLevel, "-75.0");
  EXPECT_EQ(front.nNrOfOutputChans, 2);
  const tyDev& rear = gaDev[devIn(1, JIX_DEVGRP_AUDIO_OUTPUT, "Rear")];
  EXPECT_EQ(rear.sDevDBLevel, "0.0");
  EXPECT_FLOAT_EQ(rear.fDevOutputGain, 1.0f);
  EXPECT_EQ(rear.nFirst1BasedOutputChan, 3);
  EXPECT_EQ(rear.nDelayTime, INT_MAX);  // numbers beyond the field are held to its range
  EXPECT_EQ(devIn(1, JIX_DEVGRP_AUDIO_OUTPUT, "Ghost"), -1);
  // A device element of another type than the production's is dropped.
  EXPECT_EQ(gaDev[devIn(1, JIX_DEVGRP_VIDEO_AUDIO, "Video")].sPhysicalDev, "");
  const tyDev& mic = gaDev[devIn(1, JIX_DEVGRP_LIVE_INPUT, "Mic")];
  EXPECT_EQ(mic.sInputs, "2");
  EXPECT_EQ(mic.nFirst1BasedInputChan, 2);
  EXPECT_EQ(mic.nInputDelayTime, INT_MIN);
  // An empty gain is the full level, kept as its text: the text is what the
  // audio server is sent for the input.
  EXPECT_EQ(mic.sInputDBLevel, "0.0");
  EXPECT_FLOAT_EQ(mic.fInputGain, 1.0f);

  const tyDev& replies = gaDev[devIn(1, JIX_DEVGRP_CTRL_SEND, "Replies")];
  EXPECT_EQ(replies.nMaxMsgResponse, 3);
  EXPECT_EQ(replies.aMsgResponse[3].sReceiveMsg, "Q4");
  EXPECT_EQ(replies.aMsgResponse[0].nMsgAction, 2);

  const tyDev& dmxIn = gaDev[devIn(1, JIX_DEVGRP_CUE_CTRL, "C2")];
  EXPECT_EQ(dmxIn.nDevType, JIX_DEVTYPE_DMX_IN);
  EXPECT_EQ(dmxIn.nDMXTrgCtrl, 2);  // "Any" when the element is absent
  EXPECT_EQ(dmxIn.sDMXSerial, "1234");
  // The number comes from the interface of that serial text, and none is
  // on this computer.
  EXPECT_EQ(dmxIn.nDMXNumSerial, 0);
  EXPECT_EQ(dmxIn.aDMXCommandChannel[1], 9);
  EXPECT_EQ(dmxIn.aDMXCommandChannel[0], -1);
  EXPECT_TRUE(dmxIn.bDummy);  // its interface is not on this computer

  const tyDevGrp& g = gaLiveGrp[gaDevMap[1].nFirstLiveGrpIndex];
  EXPECT_EQ(g.nGrpCompCount, 16);
  EXPECT_EQ(g.asGrpComp[15], "M16");
  EXPECT_EQ(gaDevMap[0].nFirstLiveGrpIndex, -1);
}

TEST_F(DevMapFile, AnOlderProductionsMapBindsItsSerialOutputByTheNameAsTyped) {
  // The production's reader gives an older file's serial output the port's
  // own form of its name; its map, written before, holds the name as typed.
  grProd.aCtrlSendLogicalDevs[2].sLogicalDev = "COM1";
  grProd.aCtrlSendLogicalDevs[2].nDevType = JIX_DEVTYPE_RS232_OUT;
  grProd.aCtrlSendLogicalDevs[2].nDevId = 8;
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DevMaps>"
                     "<DevMap DevMapName=\"Studio\"><AudioDriver>BASS_DS</AudioDriver></DevMap><DevMapC>"
                     "<Device DevType=\"RS232Out\"><DevName>Com 1</DevName><PhysDev>/dev/ttyS3</PhysDev></Device>"
                     "</DevMapC><SelectedDevMap>Studio</SelectedDevMap></DevMaps>");
  const int nKeep = gnCueFileVersion;
  const struct {
    int nVersion;
    const char* sBound;
  } cases[] = {{100200, "/dev/ttyS3"}, {110503, ""}};  // a current map names its devices as they are
  for (const auto& t : cases) {
    SCOPED_TRACE(t.nVersion);
    gnCueFileVersion = t.nVersion;
    EXPECT_EQ(readXMLDevMapFile(true, path), "Studio");
    const int ctrl = grProd.nDevMapCPtr;
    ASSERT_GE(ctrl, 0);
    const int d = devIn(ctrl, JIX_DEVGRP_CTRL_SEND, "COM1");
    ASSERT_GE(d, 0);
    EXPECT_EQ(gaDev[d].sPhysicalDev, t.sBound);
    EXPECT_EQ(devIn(ctrl, JIX_DEVGRP_CTRL_SEND, "Com 1"), -1);
  }
  gnCueFileVersion = nKeep;
}

// A control-send device may be a DMX output, the lighting devices' type,
// and may even share a lighting device's name (the editor proposes "DMX"
// for both): saved and read again, each keeps its own interface and port.
TEST_F(DevMapFile, AControlSendDMXOutputKeepsItsInterfaceWhenReadBack) {
  for (const char* sName : {"Dimmer", "Lights"}) {
    SCOPED_TRACE(sName);
    auto& cs = grProd.aCtrlSendLogicalDevs[2];
    cs.sLogicalDev = sName;
    cs.nDevType = JIX_DEVTYPE_DMX_OUT;
    cs.nDevId = 8;
    buildMaps();
    gsSelectedDevMap = "Studio";
    tyDev& dmx = gaDev[devIn(grProd.nDevMapCPtr, JIX_DEVGRP_CTRL_SEND, sName)];
    dmx.sPhysicalDev = "Dummy DMX Port";
    dmx.bDummy = true;
    dmx.nDMXPort = 1;
    const std::string written = writeXMLDevMapFile("Studio", grProd.sProdId, false, false);
    ASSERT_EQ(readXMLDevMapFile(true, written), "Studio");
    const int ctrl = grProd.nDevMapCPtr;
    ASSERT_GE(ctrl, 0);
    const int s = devIn(ctrl, JIX_DEVGRP_CTRL_SEND, sName);
    ASSERT_GE(s, 0);
    EXPECT_EQ(gaDev[s].sPhysicalDev, "Dummy DMX Port");
    EXPECT_EQ(gaDev[s].nDMXPort, 1);
    const int l = devIn(ctrl, JIX_DEVGRP_LIGHTING, "Lights");
    ASSERT_GE(l, 0);
    EXPECT_EQ(gaDev[l].sPhysicalDev, "Dummy DMX Port");
    EXPECT_EQ(gaDev[l].nDMXPort, 2);
  }
}

// A control device whose port is missing when its map is read stands on the
// dummy port for that run; a map saved meanwhile still names its own port,
// so the next read with the port back binds the device to it. A map saved
// that way by an earlier build (marked Dummy under the port's own name) is
// bound to the port too while the port is there; a device put on the dummy
// port by the user stays there.
TEST_F(DevMapFile, APortMissingAtOneOpeningIsBoundAgainOnceItIsBack) {
  // The port lists are given back as they were, however the test ends.
  struct KeptPorts {
    std::vector<tyMidiDevice> aOut = gaMidiOutDevice, aIn = gaMidiInDevice;
    int nOut = gnNumMidiOutDevs, nIn = gnNumMidiInDevs;
    std::vector<tyRS232Control> aSerial = gaRS232Control;
    int nSerial = gnMaxRS232Control;
    std::vector<tyDMXDevice> aDMX = gaDMXDevice;
    int nDMX = gnDMXDevs;
    ~KeptPorts() {
      gaMidiOutDevice = aOut;
      gaMidiInDevice = aIn;
      gnNumMidiOutDevs = nOut;
      gnNumMidiInDevs = nIn;
      gaRS232Control = aSerial;
      gnMaxRS232Control = nSerial;
      gaDMXDevice = aDMX;
      gnDMXDevs = nDMX;
    }
  } const kept;
  // This computer's ports, with or without the one the device names; each
  // list ends in its dummy port.
  const auto listPorts = [](bool bPresent) {
    gaMidiOutDevice = {{"Dummy MIDI Out Port", true, false, false}};
    gaMidiInDevice = {{"Dummy MIDI In Port", true, false, false}};
    gaRS232Control.assign(1, tyRS232Control{});
    gaRS232Control[0].sRS232PortAddress = "Dummy Serial Port";
    gaRS232Control[0].bDummy = true;
    gaDMXDevice.assign(1, tyDMXDevice{});
    gaDMXDevice[0].sName = "Dummy DMX Port";
    gaDMXDevice[0].bDummy = true;
    if (bPresent) {
      gaMidiOutDevice.insert(gaMidiOutDevice.begin(), {"Desk Port", false, false, false});
      gaMidiInDevice.insert(gaMidiInDevice.begin(), {"Remote Port", false, false, false});
      tyRS232Control serial;
      serial.sRS232PortAddress = "/dev/ttyUSB0";
      gaRS232Control.insert(gaRS232Control.begin(), serial);
      tyDMXDevice dmx;
      dmx.sName = "DMX USB PRO";
      dmx.sSerial = "EN0001";
      gaDMXDevice.insert(gaDMXDevice.begin(), dmx);
    }
    gnNumMidiOutDevs = static_cast<int>(gaMidiOutDevice.size());
    gnNumMidiInDevs = static_cast<int>(gaMidiInDevice.size());
    gnMaxRS232Control = static_cast<int>(gaRS232Control.size()) - 1;
    gnDMXDevs = static_cast<int>(gaDMXDevice.size());
  };
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs[1].sLogicalDev = "Projector";
  cs[1].nDevType = JIX_DEVTYPE_RS232_OUT;
  cs[1].nDevId = 8;
  const struct {
    int nDevGrp;
    const char* sLogicalDev;
    int nDevType;
    const char* sPort;
    const char* sDummyPort;
  } rows[] = {
      {JIX_DEVGRP_CTRL_SEND, "Desk", JIX_DEVTYPE_MIDI_OUT, "Desk Port", "Dummy MIDI Out Port"},
      {JIX_DEVGRP_CTRL_SEND, "Projector", JIX_DEVTYPE_RS232_OUT, "/dev/ttyUSB0", "Dummy Serial Port"},
      {JIX_DEVGRP_LIGHTING, "Lights", JIX_DEVTYPE_DMX_OUT, "DMX USB PRO", "Dummy DMX Port"},
      {JIX_DEVGRP_CUE_CTRL, "C1", JIX_DEVTYPE_MIDI_IN, "Remote Port", "Dummy MIDI In Port"},
  };
  const auto controlMap = [] {
    for (int m = 0; m <= gnLastDevMap; ++m)
      if (gaDevMap[m].bDevMapC) return m;
    return -1;
  };
  const auto device = [&](const auto& row) -> tyDev& {
    const int d = devIn(controlMap(), row.nDevGrp, row.sLogicalDev);
    EXPECT_GE(d, 0) << row.sLogicalDev;
    return gaDev[d];
  };
  const auto saveAndRead = [&](bool bPresent) {
    ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
    listPorts(bPresent);
    ASSERT_EQ(readXMLDevMapFile(true, path), "Studio");
  };
  const auto expectOwnPort = [&](const char* sWhen) {
    SCOPED_TRACE(sWhen);
    for (const auto& row : rows) {
      const tyDev& dev = device(row);
      EXPECT_EQ(dev.sPhysicalDev, row.sPort) << row.sLogicalDev;
      EXPECT_FALSE(dev.bDummy) << row.sLogicalDev;
      EXPECT_EQ(dev.nPhysDevPtr, 0) << row.sLogicalDev << ": the port listed first";
    }
  };

  listPorts(true);
  ASSERT_EQ(createInitialDevMapForProd(), 0);
  gaDevMap[0].sDevMapName = "Studio";
  for (const auto& row : rows) {
    tyDev& dev = device(row);
    dev.sPhysicalDev = row.sPort;
    dev.bDummy = false;
    if (row.nDevType == JIX_DEVTYPE_DMX_OUT) dev.sDMXSerial = "EN0001";
  }
  saveAndRead(true);
  expectOwnPort("read with every port present");

  saveAndRead(false);
  for (const auto& row : rows) {
    SCOPED_TRACE("read with the ports missing");
    const tyDev& dev = device(row);
    EXPECT_TRUE(dev.bDummy) << row.sLogicalDev << ": it stands on the dummy port for this run";
    EXPECT_EQ(dev.sPhysicalDev, row.sPort) << row.sLogicalDev;
  }
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  EXPECT_EQ(jixtest::readFile(path).find("<Dummy>"), std::string::npos)
      << "saved with the ports missing, the map still names its own ports";
  saveAndRead(true);
  expectOwnPort("read with the ports back");

  // The form of the earlier build: the missing port saved as Dummy under its
  // own name. A device put on the dummy port stays there.
  std::string sOld = jixtest::readFile(path);
  for (const auto& row : rows) {
    const std::string sPhys = std::string("<PhysDev>") + row.sPort + "</PhysDev>";
    const size_t at = sOld.find(sPhys);
    ASSERT_NE(at, std::string::npos) << row.sPort;
    sOld.insert(at + sPhys.size(), "<Dummy>" + booleanToString(true) + "</Dummy>");
  }
  jixtest::writeFile(path, sOld);
  listPorts(true);
  ASSERT_EQ(readXMLDevMapFile(true, path), "Studio");
  expectOwnPort("an earlier build's file read with the ports present");
  for (const auto& row : rows) {
    tyDev& dev = device(row);
    dev.sPhysicalDev = row.sDummyPort;
    dev.bDummy = true;
  }
  saveAndRead(true);
  for (const auto& row : rows) {
    SCOPED_TRACE("put on the dummy port");
    const tyDev& dev = device(row);
    EXPECT_TRUE(dev.bDummy) << row.sLogicalDev;
    EXPECT_EQ(dev.sPhysicalDev, row.sDummyPort) << row.sLogicalDev;
  }
}

TEST_F(DevMapFile, AFileReadForImportLeavesTheLiveProductionAlone) {
  buildMaps();
  writeXMLDevMapFile("Studio", "5A1B", false, false);
  const std::vector<tyDevMap> maps = gaDevMap;
  const std::vector<tyDev> devs = gaDev;
  const int lastDev = gnLastDev;
  const tyProd prod = grProd;
  gr2ndProd = grProd;
  gr2ndProd.nDevMapPtr = gr2ndProd.nDevMapCPtr = -1;
  gs2ndSelectedDevMap.clear();
  EXPECT_EQ(readXMLDevMapFile(false, path), "Studio");
  EXPECT_EQ(gaDevMap, maps);
  EXPECT_EQ(gaDev, devs);
  EXPECT_EQ(gnLastDev, lastDev);
  EXPECT_EQ(grProd, prod);
  ASSERT_EQ(gnLastDevMapForImport, 1);
  EXPECT_EQ(gaDevMapForImport[0].sDevMapName, "Studio");
  EXPECT_EQ(getDevMapForImportPtr("Studio"), 0);
  EXPECT_EQ(getDevMapCForImportPtr(), 1);
  gr2ndProd.nDevMapPtr = 0;
  const int f = getDevMapDevPtrForImportLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front", -1);
  ASSERT_GE(f, 0);
  EXPECT_EQ(gaDevForImport[f].sPhysicalDev, "Card A");
  WIM_clearDevMapsForImport();
  EXPECT_EQ(gnLastDevMapForImport, -1);
  EXPECT_EQ(getDevMapForImportPtr("Studio"), -1);
}

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A level changed in a session is kept by saving the production: the save
// writes the device map too, and a fresh run reads both files back with it.
TEST_F(DevMapFile, SavingTheProductionSavesItsMapAndBothReadBack) {
  prepareProductionSave();
  grProd.sMasterDBVolume = "-3.0";
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  grProd.sMasterDBVolume = "-9.0";
  grProd.fMasterLevel = dbStringToLevel("-9.0");
  gbNewDevMapFile = true;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  EXPECT_TRUE(shownBoxes().empty()) << boxLog.text();
  EXPECT_EQ(grProd.sDevMapFile, path);
  EXPECT_FALSE(gbNewDevMapFile);
  EXPECT_NE(jixtest::readFile(path).find("<MVDBLevel>-9.0</MVDBLevel>"), std::string::npos)
      << jixtest::readFile(path);

  // Both files hold the level; a fresh run reads the map (which the open of
  // the production reads after the production file) with it, and reading
  // leaves the map's file as it is.
  EXPECT_NE(jixtest::readFile(gsCueFile).find("<MasterDBVolume>-9.0</MasterDBVolume>"), std::string::npos);
  const std::string savedMap = jixtest::readFile(path);
  const ino_t savedInode = inodeOf(path);
  setIndependantDefaults();
  grProd.sMasterDBVolume = "-3.0";
  EXPECT_EQ(readXMLDevMapFile(true, path), "Studio");
  EXPECT_EQ(grProd.sMasterDBVolume, "-9.0");
  EXPECT_EQ(gaDev[devIn(0, JIX_DEVGRP_AUDIO_OUTPUT, "Front")].sDevDBLevel, "-6.0");
  EXPECT_EQ(jixtest::readFile(path), savedMap);
  EXPECT_EQ(inodeOf(path), savedInode);
}

// The map is saved as the production is: through a temporary file, the old
// file kept as ".bak", only when the maps changed, into the file a symbolic
// link names, with the file's own permissions.
TEST_F(DevMapFile, AMapSaveKeepsABackupALinkAndTheModeAndWritesOnlyChanges) {
  buildMaps();
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  const std::string first = jixtest::readFile(path);
  const ino_t firstFile = inodeOf(path);
  EXPECT_FALSE(fs::exists(path + ".$$$"));

  // Unchanged maps leave the file alone: not even its save time is new.
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  EXPECT_EQ(inodeOf(path), firstFile);
  EXPECT_FALSE(fs::exists(path + ".bak"));

  grProd.sMasterDBVolume = "-9.0";
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  EXPECT_NE(jixtest::readFile(path).find("<MVDBLevel>-9.0</MVDBLevel>"), std::string::npos);
  EXPECT_EQ(jixtest::readFile(path + ".bak"), first);
  EXPECT_FALSE(fs::exists(path + ".$$$"));
  EXPECT_FALSE(fs::exists(path + ".bak.new"));

  // A map shared through a symbolic link stays shared, and private.
  const std::string shared = home.path() + "/shared/Show_5A1B.jixd";
  fs::create_directories(home.path() + "/shared");
  fs::rename(path, shared);
  fs::create_symlink(shared, path);
  fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  grProd.sMasterDBVolume = "-12.0";
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_NE(jixtest::readFile(shared).find("<MVDBLevel>-12.0</MVDBLevel>"), std::string::npos);
  EXPECT_NE(jixtest::readFile(shared + ".bak").find("<MVDBLevel>-9.0</MVDBLevel>"), std::string::npos);
  EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(shownBoxes().empty());
}

// A map that cannot be saved says why, leaves the file as it was and keeps
// the production's reason to save; the production file itself is saved.
TEST_F(DevMapFile, AMapSaveThatFailsSaysWhyAndKeepsItsReasonToSave) {
  prepareProductionSave();
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  const std::string before = jixtest::readFile(path);
  grProd.sDevMapFile = path;

  // A read-only map is refused, by the superuser too.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  grProd.sMasterDBVolume = "-9.0";
  gbNewDevMapFile = false;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  std::vector<tyBox> boxes = shownBoxes();
  ASSERT_EQ(boxes.size(), 1u) << "the map's box alone: the production's save told of nothing";
  EXPECT_EQ(boxes[0].sText, "The device map file \"" + path + "\" is Read-Only, so it cannot be updated.");
  EXPECT_EQ(jixtest::readFile(path), before);
  EXPECT_EQ(grProd.sDevMapFile, path);
  EXPECT_TRUE(gbNewDevMapFile);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

  // A folder that cannot hold the file: the reason is the system's.
  clearBoxes();
  jixtest::writeFile(home.path() + "/NotAFolder", "x");
  gsDevMapsPath = home.path() + "/NotAFolder/DevMaps/";
  EXPECT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), "");
  boxes = shownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText.rfind("The device map file \"Show_5A1B.jixd\" could not be saved in folder \"" +
                                     gsDevMapsPath + "\"",
                                 0),
            0u)
      << boxes[0].sText;
  EXPECT_NE(boxes[0].sText.find(std::strerror(ENOTDIR)), std::string::npos) << boxes[0].sText;
}

// A response whose action is not chosen yet is written without one and read
// back so, not as the "none" action: the editor still asks for its action.
// A slot not in use has no action either.
TEST_F(DevMapFile, AResponseWithoutAnActionIsReadBackWithoutOne) {
  buildMaps();
  ASSERT_GE(devIn(0, JIX_DEVGRP_CTRL_SEND, "Net"), 0);
  tyDev& net = gaDev[devIn(0, JIX_DEVGRP_CTRL_SEND, "Net")];
  net.aMsgResponse[0].sReceiveMsg = "Hello";
  net.aMsgResponse[1].sReceiveMsg = "Bye";
  net.aMsgResponse[1].nMsgAction = 1;  // "none" chosen
  net.nMaxMsgResponse = 1;
  const std::string written = writeXMLDevMapFile("Studio", grProd.sProdId, false, false);
  ASSERT_FALSE(written.empty());
  setIndependantDefaults();
  ASSERT_EQ(readXMLDevMapFile(true, written), "Studio");
  ASSERT_GE(devIn(0, JIX_DEVGRP_CTRL_SEND, "Net"), 0);
  const tyDev& back = gaDev[devIn(0, JIX_DEVGRP_CTRL_SEND, "Net")];
  ASSERT_EQ(back.nMaxMsgResponse, 1);
  EXPECT_EQ(back.aMsgResponse[0].sReceiveMsg, "Hello");
  EXPECT_EQ(back.aMsgResponse[0].nMsgAction, 0);
  EXPECT_EQ(back.aMsgResponse[1].nMsgAction, 1);
  EXPECT_EQ(back.aMsgResponse[2].nMsgAction, 0);
}

// An export copy taken as this computer's map is written beside the map's
// name and renamed into place: a disk that fills part-way leaves no torn map
// that the next open would take for the production's own (nor spoils one
// that was there), and the user is told why; with room it is the copy's
// lines without the export marks.
TEST_F(DevMapFile, AnImportThatFailsPartWayLeavesNoTornMap) {
  prepareProductionSave();
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  const std::string sMap = jixtest::readFile(path);
  ASSERT_GT(sMap.size(), 400u);
  fs::remove(path);
  const std::string sCopy = home.path() + "/Shows/Show_5A1B.jixdx";
  jixtest::writeFile(sCopy, "<_Exported_From_>Stage PC</_Exported_From_>\n"
                            "<_Export_DateTime_>2024-05-01 10:00</_Export_DateTime_>\n" + sMap);
  const std::string sEarlier = "an earlier map\r\nof\r\nthree lines\r\n";
  for (const bool bEarlier : {false, true}) {
    SCOPED_TRACE(bEarlier ? "an earlier map file" : "no map file yet");
    if (bEarlier) jixtest::writeFile(path, sEarlier);
    clearBoxes();
    guiQueueRequesterAnswer(std::to_string(IDYES));  // take the copy
    {
      const jixtest::FileSizeLimit limit(sMap.size() / 2);
      EXPECT_EQ(importDeviceMapFile(gsCueFile, sCopy, path), 0);
    }
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the copy was offered";
    EXPECT_EQ(fs::exists(path), bEarlier);
    if (bEarlier) {
      EXPECT_EQ(jixtest::readFile(path), sEarlier);
    }
    EXPECT_FALSE(fs::exists(cueFileTempName(path)));
    const std::vector<tyBox> boxes = shownBoxes();
    ASSERT_EQ(boxes.size(), 2u) << "the question, then why the map was not made";
    EXPECT_EQ(boxes[1].sText.rfind("The device map file \"Show_5A1B.jixd\" could not be saved", 0), 0u)
        << boxes[1].sText;
  }
  fs::remove(path);
  guiQueueRequesterAnswer(std::to_string(IDYES));
  ASSERT_EQ(importDeviceMapFile(gsCueFile, sCopy, path), 1);
  EXPECT_FALSE(guiHasQueuedAnswer()) << "the copy was offered";
  std::string sExpected;
  for (size_t a = 0; a < sMap.size();) {
    size_t b = sMap.find('\n', a);
    std::string sLine = sMap.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    sExpected += sLine + "\n";
    a = b == std::string::npos ? sMap.size() : b + 1;
  }
  EXPECT_EQ(jixtest::readFile(path), sExpected);
}

// The computer and time an export copy names are shown in the question as
// they were, not in the escaped form the copy holds them in.
TEST_F(DevMapFile, TheImportQuestionShowsTheExportersNameAsItWas) {
  prepareProductionSave();
  ASSERT_EQ(writeXMLDevMapFile("Studio", grProd.sProdId, false, false), path);
  const std::string sMap = jixtest::readFile(path);
  fs::remove(path);
  const std::string sCopy = home.path() + "/Shows/Show_5A1B.jixdx";
  jixtest::writeFile(sCopy, "<_Exported_From_>R&amp;D &lt;Stage&gt; &apos;A&apos; &quot;B&quot;</_Exported_From_>\n"
                            "<_Export_DateTime_>2024-05-01 &lt;10:00&gt;</_Export_DateTime_>\n" + sMap);
  clearBoxes();
  guiQueueRequesterAnswer(std::to_string(IDNO));
  EXPECT_EQ(importDeviceMapFile(gsCueFile, sCopy, path), 0);
  const std::vector<tyBox> boxes = shownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].sText.find("exported from computer \"R&D <Stage> 'A' \"B\"\" at 2024-05-01 <10:00>?"),
            std::string::npos)
      << boxes[0].sText;
  EXPECT_FALSE(fs::exists(path)) << "No keeps the copy out";
}

std::string twoByteLetters(size_t n) {
  std::string s;
  while (n--) s += "\xC3\xA9";
  return s;
}

// A production's id read from its file is only a name: its device map is one
// safe file of bounded length in the device-map folder, named the same way
// every time so that the next open finds it; an id that was safe names the
// file as it always did, and two long ids name two files.
TEST_F(DevMapFile, TheProductionsIdNamesItsMapOnlyInsideTheDevMapFolder) {
  ASSERT_EQ(createInitialDevMapForProd(), 0);
  fs::create_directories(home.path() + "/Shows");
  jixtest::writeFile(gsCueFile, "<Production/>");
  const struct {
    const char* sWhat;
    std::string sId, sName;  // sName empty: a long name, looked at below
  } cases[] = {
      {"a safe id", "5A1B", "Show_5A1B.jixd"},
      {"steps up and a folder", "../../../../x/evil", "Show_.._.._.._.._x_evil.jixd"},
      {"a line break and a tab", "a\nb\tc", "Show_a_b_c.jixd"},
      {"5,000 characters", std::string(5000, 'L'), ""},
      {"5,000 other characters", std::string(4999, 'L') + "M", ""},
      {"5,000 letters of two bytes", twoByteLetters(5000), ""},
  };
  std::set<std::string> written;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    grProd.sProdId = c.sId;
    const std::string sPath = writeXMLDevMapFile(getDevMapName(0), c.sId, false, false);
    ASSERT_FALSE(sPath.empty()) << boxLog.text();
    EXPECT_EQ(fs::path(sPath).parent_path(), fs::path(gsDevMapsPath).parent_path());
    EXPECT_TRUE(fs::is_regular_file(sPath));
    const std::string sName = fs::path(sPath).filename().string();
    if (!c.sName.empty()) {
      EXPECT_EQ(sName, c.sName);
    } else {
      EXPECT_LE(sName.size(), 255u);
      EXPECT_EQ(sName.rfind("Show_", 0), 0u) << sName;
      EXPECT_NE(sName.find('~'), std::string::npos) << "the id's start and a digest of the whole: " << sName;
    }
    const size_t nFiles = std::distance(fs::directory_iterator(gsDevMapsPath), fs::directory_iterator());
    grProd.sDevMapFile.clear();
    openAndReadXMLDevMapFile(true);
    EXPECT_EQ(grProd.sDevMapFile, sPath) << "the map is found again";
    EXPECT_EQ(std::distance(fs::directory_iterator(gsDevMapsPath), fs::directory_iterator()), (long)nFiles)
        << "the map is found again: none is made";
    written.insert(sPath);
  }
  EXPECT_EQ(written.size(), std::size(cases));
  EXPECT_TRUE(shownBoxes().empty()) << boxLog.text();
  EXPECT_FALSE(fs::exists(home.path() + "/x")) << "nothing outside the folder";
}

// Every setting a full map keeps, away from its default, reads back equal
// from the file, device by device.
TEST_F(DevMapFile, EverySettingOfAFullMapReadsBackEqual) {
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs[2].sLogicalDev = "Serial";
  cs[2].nDevType = JIX_DEVTYPE_RS232_OUT;
  cs[2].nDevId = 8;
  cs[3].sLogicalDev = "Web";
  cs[3].nDevType = JIX_DEVTYPE_HTTP_REQUEST;
  cs[3].nDevId = 9;
  grProd.aCueCtrlLogicalDevs[1].nDevType = JIX_DEVTYPE_MIDI_IN;
  grProd.aCueCtrlLogicalDevs[2].nDevType = JIX_DEVTYPE_DMX_IN;
  grProd.aCueCtrlLogicalDevs[3].nDevType = JIX_DEVTYPE_NETWORK_IN;
  buildMaps();
  const int studio = 0;
  auto dev = [&](int nDevGrp, const std::string& sName) -> tyDev& {
    const int d = devIn(studio, nDevGrp, sName);
    EXPECT_GE(d, 0) << sName;
    return gaDev[d < 0 ? 0 : d];
  };
  grProd.sMasterDBVolume = "-4.5";
  grProd.nMVIncrements = 12;
  // Names with the characters the file format must encode.
  const std::string sMapName = "Hall \"A\" & <B> 'C'";
  gaDevMap[studio].sDevMapName = sMapName;

  tyDev& rear = dev(JIX_DEVGRP_AUDIO_OUTPUT, "Rear");
  rear.sOutputs = "3-4";
  rear.nDelayTime = 25;
  rear.sDevDBLevel = "-12.5";
  rear.fDevOutputGain = dbStringToLevel("-12.5");
  tyDev& video = dev(JIX_DEVGRP_VIDEO_AUDIO, "Video");
  video.sPhysicalDev = "Card A";
  video.sOutputs = "L-R";  // what a video-audio device without a range reads as
  video.sDevDBLevel = "-2.0";
  video.fDevOutputGain = dbStringToLevel("-2.0");
  tyDev& mic = dev(JIX_DEVGRP_LIVE_INPUT, "Mic");
  mic.sInputs = "2";
  mic.nInputDelayTime = 15;
  mic.sInputDBLevel = "4.0";
  mic.fInputGain = dbStringToLevel("4.0");
  mic.nInputLowCutFreq = 80;
  mic.aInputEQBand[0].sEQGainDB = "-3.0";
  mic.aInputEQBand[0].nEQFreq = 220;
  mic.aInputEQBand[0].fEQQ = 2.5f;
  mic.aInputEQBand[1].nEQFreq = 1200;
  mic.aInputEQBand[1].fEQQ = 0.75f;
  tyDev& desk = dev(JIX_DEVGRP_CTRL_SEND, "Desk");
  desk.sPhysicalDev = "Dummy MIDI Out Port";
  desk.bDummy = true;
  desk.sMidiConnectName = "Desk <Port> & \"A\" 'B'";
  tyDev& net = dev(JIX_DEVGRP_CTRL_SEND, "Net");
  net.nNetworkRole = 1;
  net.sRemoteHost = "192.0.2.9";
  net.nRemotePort = 6000;
  net.nLocalPort = 6001;
  net.nNetworkSendAddCR = 0;
  net.nNetworkSendAddLF = 1;
  net.aMsgResponse[0] = {"HELLO", prepareNetworkMsgForCompare("HELLO"), 2, "HI"};
  net.aMsgResponse[1] = {"READY?", prepareNetworkMsgForCompare("READY?"), 3, ""};
  net.nMaxMsgResponse = 1;
  tyDev& serial = dev(JIX_DEVGRP_CTRL_SEND, "Serial");
  serial.sPhysicalDev = "Dummy Serial Port";
  serial.bDummy = true;
  serial.nDataBits = 7;
  serial.fStopBits = 2.0f;
  serial.nBaudRate = 19200;
  serial.nParity = 2;
  serial.nHandshaking = 1;
  serial.nRTSEnable = 1;
  serial.nDTREnable = 1;
  tyDev& web = dev(JIX_DEVGRP_CTRL_SEND, "Web");
  web.sPhysicalDev = "HTTP Request";
  web.sHTTPStart = "http://192.0.2.10/cue?";
  tyDev& c1 = dev(JIX_DEVGRP_CUE_CTRL, "C1");
  c1.sPhysicalDev = "Dummy MIDI In Port";
  c1.bDummy = true;
  c1.nMidiCtrlMethod = 4;
  c1.nMidiChannel = 5;
  c1.aMidiCommand[8] = {9, 60, -99};
  c1.aMidiCommand[4] = {8, 61, 100};
  tyDev& c2 = dev(JIX_DEVGRP_CUE_CTRL, "C2");
  c2.nDevType = JIX_DEVTYPE_MIDI_IN;
  c2.sPhysicalDev = "Dummy MIDI In Port";
  c2.bDummy = true;
  c2.nMidiCtrlMethod = 2;
  c2.nMidiDevId = 17;
  c2.nMscCommandFormat = 2;
  c2.nMidiGoMacro = 5;
  tyDev& c3 = dev(JIX_DEVGRP_CUE_CTRL, "C3");
  c3.nDevType = JIX_DEVTYPE_DMX_IN;
  c3.sPhysicalDev = "Dummy DMX Port";
  c3.bDummy = true;
  c3.sDMXSerial = "EN123456";
  c3.nDMXNumSerial = 123456;
  c3.nDMXPort = 3;
  c3.nDMXPref = 1;
  c3.nDMXTrgCtrl = 0;
  c3.nDMXTrgValue = 128;
  c3.aDMXCommandChannel[0] = 10;
  c3.aDMXCommandChannel[6] = 12;
  tyDev& c4 = dev(JIX_DEVGRP_CUE_CTRL, "C4");
  c4.nDevType = JIX_DEVTYPE_NETWORK_IN;
  c4.nNetworkRole = 1;
  c4.sRemoteHost = "198.51.100.3";
  c4.nRemotePort = 53000;
  c4.nLocalPort = 7001;

  struct tyKept {
    int nDevGrp;
    std::string sName;
  };
  const std::vector<tyKept> kept = {
      {JIX_DEVGRP_AUDIO_OUTPUT, "Rear"}, {JIX_DEVGRP_VIDEO_AUDIO, "Video"},
      {JIX_DEVGRP_LIVE_INPUT, "Mic"},    {JIX_DEVGRP_CTRL_SEND, "Desk"},
      {JIX_DEVGRP_CTRL_SEND, "Net"},     {JIX_DEVGRP_CTRL_SEND, "Serial"},
      {JIX_DEVGRP_CTRL_SEND, "Web"},     {JIX_DEVGRP_CUE_CTRL, "C1"},
      {JIX_DEVGRP_CUE_CTRL, "C2"},       {JIX_DEVGRP_CUE_CTRL, "C3"},
      {JIX_DEVGRP_CUE_CTRL, "C4"}};
  std::vector<tyDev> before;
  for (const auto& k : kept) before.push_back(dev(k.nDevGrp, k.sName));

  const std::string written = writeXMLDevMapFile(sMapName, grProd.sProdId, false, false);
  const std::string text = jixtest::readFile(written);
  setIndependantDefaults();
  ASSERT_EQ(readXMLDevMapFile(true, written), sMapName) << text;
  EXPECT_EQ(gaDevMap[studio].sDevMapName, sMapName);
  EXPECT_EQ(grProd.sMasterDBVolume, "-4.5");
  EXPECT_EQ(grProd.nMVIncrements, 12);
  EXPECT_FLOAT_EQ(grProd.fMVIncrementDB, 6.25f);  // the step in dB goes with them
  for (size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(kept[i].sName + "\n" + text);
    const tyDev& a = before[i];
    const tyDev& b = dev(kept[i].nDevGrp, kept[i].sName);
#define SAME(f) EXPECT_EQ(b.f, a.f) << #f
#define SAME_LEVEL(f) EXPECT_FLOAT_EQ(b.f, a.f) << #f
    SAME(nDevType);
    SAME(sOutputs);
    SAME(nDelayTime);
    SAME(sDevDBLevel);
    SAME_LEVEL(fDevOutputGain);
    SAME(sInputs);
    SAME(nInputDelayTime);
    SAME(sInputDBLevel);
    SAME_LEVEL(fInputGain);
    SAME(nInputLowCutFreq);
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(b.aInputEQBand[e].bEQBandSelected, a.aInputEQBand[e].bEQBandSelected) << e;
      EXPECT_EQ(b.aInputEQBand[e].sEQGainDB, a.aInputEQBand[e].sEQGainDB) << e;
      EXPECT_EQ(b.aInputEQBand[e].nEQFreq, a.aInputEQBand[e].nEQFreq) << e;
      EXPECT_FLOAT_EQ(b.aInputEQBand[e].fEQQ, a.aInputEQBand[e].fEQQ) << e;
    }
    SAME(sMidiConnectName);
    SAME(nMidiCtrlMethod);
    SAME(nMidiChannel);
    SAME(nMidiDevId);
    SAME(nMscCommandFormat);
    SAME(nMidiGoMacro);
    for (int c = 0; c < JIX_MAX_CUE_CTRL_CMD; ++c) {
      EXPECT_EQ(b.aMidiCommand[c].nMidiCmd, a.aMidiCommand[c].nMidiCmd) << c;
      EXPECT_EQ(b.aMidiCommand[c].nMidiCC, a.aMidiCommand[c].nMidiCC) << c;
      EXPECT_EQ(b.aMidiCommand[c].nMidiVV, a.aMidiCommand[c].nMidiVV) << c;
    }
    SAME(nDataBits);
    SAME_LEVEL(fStopBits);
    SAME(nBaudRate);
    SAME(nParity);
    SAME(nHandshaking);
    SAME(nRTSEnable);
    SAME(nDTREnable);
    SAME(sRemoteHost);
    SAME(nRemotePort);
    SAME(nLocalPort);
    SAME(nNetworkRole);
    SAME(nNetworkSendAddCR);
    SAME(nNetworkSendAddLF);
    SAME(nMaxMsgResponse);
    SAME(aMsgResponse);
    SAME(sDMXSerial);
    SAME(nDMXNumSerial);
    SAME(nDMXPort);
    SAME(nDMXPref);
    SAME(nDMXTrgCtrl);
    SAME(nDMXTrgValue);
    SAME(aDMXCommandChannel);
    SAME(sHTTPStart);
#undef SAME
#undef SAME_LEVEL
  }
}

// Input groups belong to the map they are read under: each map keeps its
// own chain and the writer puts each group back under its own map, once. A
// second read gives the maps new ids and new devices.
TEST_F(DevMapFile, EachMapKeepsAndWritesBackItsOwnInputGroups) {
  auto group = [](const std::string& sName, const std::string& sComps) {
    return "<Group GrpName=\"" + sName + "\"><GrpDevType>LiveInput</GrpDevType>" + sComps + "</Group>";
  };
  jixtest::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DevMaps>"
                           "<DevMap DevMapName=\"A\"><AudioDriver>BASS_DS</AudioDriver>" +
                               group("GA", "<CompName>Mic</CompName>") +
                               "</DevMap><DevMap DevMapName=\"B\"><AudioDriver>BASS_DS</AudioDriver>" +
                               group("GB1", "<CompName>Mic</CompName>") +
                               group("GB2", "<CompName>X</CompName><CompName>Y</CompName>") +
                               "</DevMap><DevMapC/><SelectedDevMap>B</SelectedDevMap></DevMaps>");
  EXPECT_EQ(readXMLDevMapFile(true, path), "B");
  ASSERT_EQ(gnLastDevMap, 2);
  const int g0 = gaDevMap[0].nFirstLiveGrpIndex;
  const int g1 = gaDevMap[1].nFirstLiveGrpIndex;
  ASSERT_GE(g0, 0);
  ASSERT_GE(g1, 0);
  EXPECT_EQ(gaLiveGrp[g0].sGrpName, "GA");
  EXPECT_EQ(gaLiveGrp[g0].nNextGrpIndex, -1);
  EXPECT_EQ(gaLiveGrp[g1].sGrpName, "GB1");
  const int g2 = gaLiveGrp[g1].nNextGrpIndex;
  ASSERT_GE(g2, 0);
  EXPECT_EQ(gaLiveGrp[g2].sGrpName, "GB2");
  EXPECT_EQ(gaLiveGrp[g2].nPrevGrpIndex, g1);
  EXPECT_EQ(gaLiveGrp[g2].nDevMapId, gaDevMap[1].nDevMapId);
  EXPECT_EQ(gaLiveGrp[g2].nGrpCompCount, 2);

  const std::string text = jixtest::readFile(writeXMLDevMapFile("B", grProd.sProdId, false, false));
  size_t nGroups = 0;
  for (size_t p = text.find("<Group "); p != std::string::npos; p = text.find("<Group ", p + 1)) ++nGroups;
  EXPECT_EQ(nGroups, 3u) << text;
  const size_t mapB = text.find("DevMapName=\"B\"");
  ASSERT_NE(mapB, std::string::npos) << text;
  EXPECT_LT(text.find("\"GA\""), mapB) << text;
  EXPECT_GT(text.find("\"GB1\""), mapB) << text;
  EXPECT_GT(text.find("\"GB2\""), mapB) << text;

  const int id0 = gaDevMap[0].nDevMapId;
  const int front = devIn(0, JIX_DEVGRP_AUDIO_OUTPUT, "Front");
  EXPECT_EQ(readXMLDevMapFile(true, path), "B");
  EXPECT_GT(gaDevMap[0].nDevMapId, id0);
  EXPECT_GT(devIn(0, JIX_DEVGRP_AUDIO_OUTPUT, "Front"), front);
  EXPECT_EQ(gaLiveGrp[gaDevMap[1].nFirstLiveGrpIndex].sGrpName, "GB1");
}

}  // namespace
