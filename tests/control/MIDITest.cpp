// The MIDI device tables, ports opened by role, and the message sends, on
// the MIDI layer's loopback back end.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "control/MIDI.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class MidiPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguage("ENUS", 0);
    WMN_setStatusField("", 0, 0, 0);
    use({"USB MIDI", "USB MIDI", "USB MIDI", "Microsoft GS Wavetable Synth", "Desk"});
  }
  void TearDown() override {
    closeMidiPorts();
    gaMidiInDevice.clear();
    gaMidiOutDevice.clear();
    gnNumMidiInDevs = gnNumMidiOutDevs = 0;
    WMN_setStatusField("", 0, 0, 0);
  }
  static void use(const std::vector<std::string>& names) {
    closeMidiPorts();
    midiLoopbackUse(names);
    midiLoopbackClearSends();
    loadArrayMidiDevs();
  }
  static std::vector<std::string> names(const std::vector<tyMidiDevice>& a, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(a[i].sName);
    return v;
  }
  static constexpr int kDesk = 4;
  // One MIDI cue-control device "C1" of the production (or of the editor's
  // copy), alone in a control map, on the port of that name (empty: none).
  static void oneMidiCueCtrlDevice(tyProd& prod, std::vector<tyDevMap>& maps, int& nLastMap,
                                   std::vector<tyDev>& devs, int& nLastDev, const std::string& sPort) {
    for (tyCueCtrlLogicalDev& d : prod.aCueCtrlLogicalDevs) d = tyCueCtrlLogicalDev{};
    tyCueCtrlLogicalDev& l = prod.aCueCtrlLogicalDevs[0];
    l.sLogicalDev = "C1";
    l.nDevType = JIX_DEVTYPE_MIDI_IN;
    l.nMidiChannel = 1;
    maps.assign(1, grDevMapDef);
    maps[0].bDevMapC = true;
    maps[0].nFirstDevIndex = 0;
    nLastMap = 0;
    prod.nDevMapCPtr = 0;
    tyDev dev = grDevDef;
    dev.bExists = true;
    dev.nDevGrp = 7;
    dev.nDevType = JIX_DEVTYPE_MIDI_IN;
    dev.sLogicalDev = "C1";
    dev.sPhysicalDev = sPort;
    dev.nMidiPortNo = getMidiInPortNo(sPort, false);  // as the device map is read
    devs = {dev};
    nLastDev = 0;
  }
  // The live control map, its cue-control table and the production's
  // first cue-control device put back as they were.
  static void forgetLiveControlMap() {
    closeMidiPorts();
    gaMidiControl.clear();
    gaDev.clear();
    gaDevMap.clear();
    gnLastDev = gnLastDevMap = -1;
    grProd.nDevMapCPtr = -1;
    grProd.aCueCtrlLogicalDevs[0] = tyCueCtrlLogicalDev{};
  }
};

TEST_F(MidiPorts, TablesListTheDevicesWithUniqueNamesAndEndWithTheDummy) {
  const std::vector<std::string> want = {"USB MIDI",    "USB MIDI #2", "USB MIDI #3", "Microsoft GS Wavetable Synth",
                                         "Desk"};
  std::vector<std::string> wantIn = want, wantOut = want;
  wantIn.push_back("Dummy MIDI In Port");
  wantOut.push_back("Dummy MIDI Out Port");
  EXPECT_EQ(names(gaMidiInDevice, gnNumMidiInDevs), wantIn);
  EXPECT_EQ(names(gaMidiOutDevice, gnNumMidiOutDevs), wantOut);
  EXPECT_EQ(gaMidiOutDevice.size(), 8u);  // count + 3
  EXPECT_TRUE(gaMidiOutDevice[5].bDummy);
  EXPECT_TRUE(gaMidiOutDevice[3].bExcluded);
  EXPECT_FALSE(gaMidiInDevice[3].bExcluded);  // only outputs are the synthesiser
  EXPECT_EQ(getFirstMidiDevice(false), 0);
  EXPECT_EQ(getNextMidiDevice(false, 2), 4);  // past the synthesiser
  EXPECT_EQ(getNextMidiDevice(false, 5), 5);  // none after the last
  EXPECT_EQ(getMidiOutPortNo("", false), -1);
  EXPECT_EQ(getMidiOutPortNo("anything", true), 5);
  EXPECT_EQ(getMidiOutPortNo("USB MIDI #2", true), 1);
  EXPECT_EQ(getMidiInPortNo("desk", false), -1);  // case matters
}

TEST_F(MidiPorts, WithoutDevicesEachTableHoldsTheDummyAlone) {
  use({});
  ASSERT_EQ(gnNumMidiInDevs, 1);
  ASSERT_EQ(gnNumMidiOutDevs, 1);
  EXPECT_TRUE(gaMidiInDevice[0].bDummy);
  EXPECT_EQ(getFirstMidiDevice(true), 0);
  EXPECT_EQ(getFirstMidiDevice(false), 0);
  // The dummy output counts as open without a handle; sends on it are skipped.
  EXPECT_TRUE(MidiOut_Port("open", 0, "ctrlsend"));
  EXPECT_TRUE(gaMidiOutDevice[0].bOpen);
  EXPECT_EQ(gaMidiOutDevice[0].hMidiOut, 0u);
  EXPECT_EQ(SendProgChange(0, 5, 1), "");
  EXPECT_TRUE(midiLoopbackSends().empty());
  EXPECT_EQ(gnStatusKind, 0);
  // The dummy input is asked of the layer, which has no such device.
  EXPECT_FALSE(MidiIn_Port("open", 0, "cuecontrol", false));
  EXPECT_EQ(gnStatusKind, 5);
  EXPECT_NE(gsStatusText.find("MidiIn_Port(open) midiInOpen_(@\\hMidiIn, 0, @MidiIn_Proc(), 0, #CALLBACK_FUNCTION)"),
            std::string::npos)
      << gsStatusText;
}

TEST_F(MidiPorts, AnInputStaysOpenUntilItsLastRoleCloses) {
  ASSERT_TRUE(MidiIn_Port("open", 1, "cuecontrol", false));
  const HMIDIIN h = gaMidiInDevice[1].hMidiIn;
  ASSERT_NE(h, 0u);
  EXPECT_EQ(gaMidiInHdr[1].dwBufferLength, 255u);
  EXPECT_TRUE(gaMidiInHdr[1].dwFlags & MHDR_INQUEUE);  // the SysEx buffer is armed
  ASSERT_TRUE(MidiIn_Port("open", 1, "midicapture", false));
  EXPECT_EQ(gaMidiInDevice[1].hMidiIn, h);  // no second open
  EXPECT_TRUE(MidiIn_Port("close", 1, "midicapture", false));
  EXPECT_EQ(gaMidiInDevice[1].hMidiIn, h);
  EXPECT_TRUE(gaMidiInDevice[1].bOpen);
  EXPECT_TRUE(MidiIn_Port("close", 1, "cuecontrol", false));
  EXPECT_EQ(gaMidiInDevice[1].hMidiIn, 0u);
  EXPECT_FALSE(gaMidiInDevice[1].bOpen);
  EXPECT_EQ(midiInStart(h), MMSYSERR_INVALHANDLE);  // really closed
  EXPECT_EQ(gnStatusKind, 0);
  EXPECT_TRUE(MidiIn_Port("open", -1, "cuecontrol", false));
}

TEST_F(MidiPorts, OutputRolesShareOneHandleAndAReservedPortHasNone) {
  ASSERT_TRUE(MidiOut_Port("open", kDesk, "ctrlsend"));
  const HMIDIOUT h = gaMidiOutDevice[kDesk].hMidiOut;
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(MidiOut_Port("open", kDesk, "controllerportout"));
  EXPECT_EQ(gaMidiOutDevice[kDesk].hMidiOut, h);
  EXPECT_TRUE(MidiOut_Port("close", kDesk, "ctrlsend"));
  EXPECT_EQ(gaMidiOutDevice[kDesk].hMidiOut, h);
  EXPECT_TRUE(MidiOut_Port("close", kDesk, "all"));
  EXPECT_EQ(gaMidiOutDevice[kDesk].hMidiOut, 0u);
  gaMidiOutDevice[0].bUsedForMidiFiles = true;
  EXPECT_TRUE(MidiOut_Port("open", 0, "ctrlsend"));
  EXPECT_TRUE(gaMidiOutDevice[0].bOpen);
  EXPECT_EQ(gaMidiOutDevice[0].hMidiOut, 0u);
  EXPECT_EQ(SendNoteOn(0, 60, 100, 1), "");
  EXPECT_TRUE(midiLoopbackSends().empty());
}

// A cue-control mark left on a port that never opened (so the ports' close
// kept it) goes when a production without MIDI cue control is loaded: the
// port is neither reported nor opened for it.
TEST_F(MidiPorts, ACueControlMarkOfAnEarlierProductionGoesAtTheNextLoad) {
  initMidiControl();
  gaMidiInDevice[2].bCueControl = true;
  closeMidiPorts();
  ASSERT_TRUE(gaMidiInDevice[2].bCueControl) << "the close leaves a port that was not open as it was";
  for (tyCueCtrlLogicalDev& d : grProd.aCueCtrlLogicalDevs) d = tyCueCtrlLogicalDev{};
  loadMidiControl(0);
  EXPECT_FALSE(gaMidiInDevice[2].bCueControl);
  EXPECT_EQ(getMidiInfo(), "");
  openMidiPorts();
  EXPECT_EQ(gaMidiInDevice[2].hMidiIn, 0u);
  closeMidiPorts();
  gaMidiControl.clear();
}

// The ports listed again (the Retry after a control-send device was not
// found, with a device plugged in meanwhile): a MIDI cue-control device
// listens on the port of its name, not on the one that took its old number.
TEST_F(MidiPorts, ACueControlDeviceKeepsItsPortWhenThePortsAreListedAgain) {
  initMidiControl();
  oneMidiCueCtrlDevice(grProd, gaDevMap, gnLastDevMap, gaDev, gnLastDev, "Desk");
  ASSERT_EQ(gaDev[0].nMidiPortNo, kDesk);

  use({"Launchpad", "USB MIDI", "USB MIDI", "USB MIDI", "Microsoft GS Wavetable Synth", "Desk"});
  const int nDeskNow = getMidiInPortNo("Desk", false);
  ASSERT_EQ(nDeskNow, kDesk + 1);
  loadMidiControl(0);
  openMidiPorts();
  EXPECT_TRUE(gaMidiInDevice[nDeskNow].bCueControl);
  EXPECT_NE(gaMidiInDevice[nDeskNow].hMidiIn, 0u) << "the desk's port is open for cue control";
  EXPECT_FALSE(gaMidiInDevice[kDesk].bCueControl) << "port " << kDesk << " is now " << gaMidiInDevice[kDesk].sName;
  EXPECT_EQ(gaMidiInDevice[kDesk].hMidiIn, 0u);
  ASSERT_LT(nDeskNow, static_cast<int>(gaMidiControl.size()));
  EXPECT_EQ(gaMidiControl[nDeskNow].sPhysicalDev, "Desk");
  forgetLiveControlMap();
}

// A production running with the desk's MIDI port for cue control, and a
// control-send port not found: when its devices are bound again (cues
// imported) and the user plugs the synthesiser in and answers Retry, the
// ports are listed again, which closes every port. The desk's port is open
// for cue control again afterwards, on its new place in the list.
TEST_F(MidiPorts, ARetryThatListsThePortsAgainLeavesTheCueControlPortOpen) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  initMidiControl();
  oneMidiCueCtrlDevice(grProd, gaDevMap, gnLastDevMap, gaDev, gnLastDev, "Desk");
  tyCtrlSendLogicalDev& keys = grProd.aCtrlSendLogicalDevs[0];
  keys.sLogicalDev = "Keys";
  keys.nDevType = JIX_DEVTYPE_MIDI_OUT;
  tyDev dev = grDevDef;
  dev.bExists = true;
  dev.nDevGrp = JIX_DEVGRP_CTRL_SEND;
  dev.nDevType = JIX_DEVTYPE_MIDI_OUT;
  dev.sLogicalDev = "Keys";
  dev.sPhysicalDev = "Synth";
  dev.nPrevDevIndex = 0;
  gaDev.push_back(dev);
  gaDev[0].nNextDevIndex = 1;
  gnLastDev = 1;
  loadMidiControl(0);
  openMidiPorts();
  ASSERT_NE(gaMidiInDevice[kDesk].hMidiIn, 0u);

  int nAsked = 0;
  const jixtest::QuestionWatch answer([&] {
    // Retry once the synthesiser is there; should it be asked again, Cancel.
    if (nAsked++ == 0)
      midiLoopbackUse({"Synth", "USB MIDI", "USB MIDI", "USB MIDI", "Microsoft GS Wavetable Synth", "Desk"});
    guiInjectClick(jixtest::QuestionWatch::kFirstButton + (nAsked == 1 ? 0 : 1), 5, 5);
  });
  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0);
  EXPECT_EQ(nAsked, 1);
  const int nDesk = getMidiInPortNo("Desk", false);
  ASSERT_EQ(nDesk, kDesk + 1);
  EXPECT_EQ(gaDev[1].nPhysDevPtr, getMidiOutPortNo("Synth", false));
  EXPECT_TRUE(gaMidiInDevice[nDesk].bCueControl);
  EXPECT_NE(gaMidiInDevice[nDesk].hMidiIn, 0u) << "the desk's port is open for cue control";
  ASSERT_LT(nDesk, static_cast<int>(gaMidiControl.size()));
  EXPECT_EQ(gaMidiControl[nDesk].sPhysicalDev, "Desk");
  forgetLiveControlMap();
  grProd.aCtrlSendLogicalDevs[0] = tyCtrlSendLogicalDev{};
}

// The production editor rebuilds the table from its working copy (its MIDI
// test, an undo of its device changes): a port the copy no longer binds
// loses its mark, so the next opening of the ports (a MIDI capture in the
// editor) neither keeps it open for cue control nor has it reported.
TEST_F(MidiPorts, TheEditorsCopyMarksOnlyThePortItBindsNow) {
  initMidiControl();
  oneMidiCueCtrlDevice(grProdForDevChgs, gaDevMapForDevChgs, gnLastDevMapForDevChgs, gaDevForDevChgs,
                       gnLastDevForDevChgs, "");
  tyCueCtrlLogicalDev& l = grProdForDevChgs.aCueCtrlLogicalDevs[0];
  l.nCtrlMethod = 4;  // note on
  const auto bindTo = [](const std::string& sPort) {
    gaDevForDevChgs[0].sPhysicalDev = sPort;
    gaDevForDevChgs[0].nMidiPortNo = getMidiInPortNo(sPort, false);
    loadMidiControl(1);
  };
  const int nUsb2 = getMidiInPortNo("USB MIDI #2", false);
  ASSERT_GE(nUsb2, 0);
  bindTo("USB MIDI #2");  // another port tried with the editor's MIDI test
  openMidiPorts();
  ASSERT_NE(gaMidiInDevice[nUsb2].hMidiIn, 0u);
  bindTo("Desk");  // and the device changes undone
  EXPECT_TRUE(gaMidiInDevice[kDesk].bCueControl);
  EXPECT_FALSE(gaMidiInDevice[nUsb2].bCueControl) << "the port tried is marked still";
  EXPECT_EQ(getMidiInfo(), "MIDI Control Enabled. Cue Control Method: MIDI Note ON, Channel: 1");
  openMidiPorts();
  EXPECT_NE(gaMidiInDevice[kDesk].hMidiIn, 0u);
  EXPECT_EQ(gaMidiInDevice[nUsb2].hMidiIn, 0u);
  closeMidiPorts();
  gaMidiControl.clear();
  gaDevForDevChgs.clear();
  gaDevMapForDevChgs.clear();
  gnLastDevForDevChgs = gnLastDevMapForDevChgs = -1;
  grProdForDevChgs.nDevMapCPtr = -1;
  l = tyCueCtrlLogicalDev{};
}

TEST_F(MidiPorts, OpenMidiPortsOpensFlaggedRolesAndCloseMidiPortsClearsThem) {
  gaMidiInDevice[2].bCueControl = true;
  gaMidiOutDevice[kDesk].bCtrlSend = true;
  gaMidiOutDevice[1].bCtrlSend = gaMidiOutDevice[1].bMTCSend = true;  // the timecode thread's port
  openMidiPorts();
  EXPECT_NE(gaMidiInDevice[2].hMidiIn, 0u);
  EXPECT_NE(gaMidiOutDevice[kDesk].hMidiOut, 0u);
  EXPECT_EQ(gaMidiOutDevice[1].hMidiOut, 0u);
  closeMidiPorts();
  EXPECT_EQ(gaMidiInDevice[2].hMidiIn, 0u);
  EXPECT_FALSE(gaMidiInDevice[2].bCueControl);
  EXPECT_EQ(gaMidiOutDevice[kDesk].hMidiOut, 0u);
  EXPECT_FALSE(gaMidiOutDevice[kDesk].bCtrlSend);
}

// At close-down, once the ports are closed, the MIDI system is let go of:
// the bound send is unbound, no port is listed and none opens any more.
TEST_F(MidiPorts, ClosingWinmmLetsGoOfTheMidiSystem) {
  openWinmm();
  ASSERT_NE(gpfnMidiOutShortMsg, nullptr);
  ASSERT_TRUE(MidiOut_Port("open", kDesk, "ctrlsend"));
  closeMidiPorts();
  ASSERT_EQ(midiOutGetNumDevs(), 5u);
  closeWinmm();
  EXPECT_EQ(gpfnMidiOutShortMsg, nullptr);
  EXPECT_EQ(midiInGetNumDevs(), 0u);
  EXPECT_EQ(midiOutGetNumDevs(), 0u);
  HMIDIOUT hOut = 0;
  EXPECT_EQ(midiOutOpen(&hOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  // Listed again, each table holds only its dummy port, and nothing opens.
  loadArrayMidiDevs();
  EXPECT_EQ(gnNumMidiInDevs, 1);
  EXPECT_EQ(gnNumMidiOutDevs, 1);
  EXPECT_TRUE(gaMidiOutDevice[0].bDummy);
  EXPECT_FALSE(MidiIn_Port("open", 0, "cuecontrol", false));
  closeWinmm();  // a second time finds nothing to release
  EXPECT_EQ(midiOutGetNumDevs(), 0u);
}

TEST_F(MidiPorts, EachSendPutsItsBytesOnThePort) {
  struct Case {
    const char* sName;
    std::function<std::string()> send;
    Bytes bytes;
  };
  const int d = kDesk;
  const std::vector<Case> cases = {
      {"program change", [=] { return SendProgChange(d, 5, 1); }, {0xC0, 0x05}},
      {"control change", [=] { return SendCtrlChange(d, 7, 100, 16); }, {0xBF, 0x07, 0x64}},
      {"note on", [=] { return SendNoteOn(d, 60, 100, 2); }, {0x91, 0x3C, 0x64}},
      {"note off", [=] { return SendNoteOff(d, 60, 0, 3); }, {0x82, 0x3C, 0x00}},
      {"note on at the limits", [=] { return SendNoteOn(d, 127, 127, 16); }, {0x9F, 0x7F, 0x7F}},
      {"MSC GO", [=] { return SendMSC(d, 0x7F, 0x10, 1, "12.5", "", "", -1); },
       {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0x32, 0x2E, 0x35, 0xF7}},
      {"MSC GO with a path and no list", [=] { return SendMSC(d, 1, 0x10, 1, "1", "", "2", -1); },
       {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x31, 0x00, 0x00, 0x32, 0xF7}},
      {"MSC GO with a list", [=] { return SendMSC(d, 1, 0x10, 1, "1", "3", "", -1); },
       {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x31, 0x00, 0x33, 0xF7}},
      {"MSC SET", [=] { return SendMSC(d, 1, 0x10, 6, "200", "5", "", -1); },
       {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x06, 0x48, 0x01, 0x05, 0x00, 0xF7}},
      // The SET numbers are read as the editor shows them: the leading digits.
      {"MSC SET of signed numbers", [=] { return SendMSC(d, 1, 0x10, 6, "+200", "-5", "", -1); },
       {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x06, 0x00, 0x00, 0x00, 0x00, 0xF7}},
      {"MSC FIRE no macro", [=] { return SendMSC(d, 2, 0x01, 7, "", "", "", -1); },
       {0xF0, 0x7F, 0x02, 0x02, 0x01, 0x07, 0xF7}},
      {"MSC FIRE", [=] { return SendMSC(d, 2, 0x01, 7, "", "", "", 9); }, {0xF0, 0x7F, 0x02, 0x02, 0x01, 0x07, 0x09, 0xF7}},
      {"MSC OPEN_CUE_LIST", [=] { return SendMSC(d, 2, 0x01, 27, "9", "4", "8", -1); },
       {0xF0, 0x7F, 0x02, 0x02, 0x01, 0x1B, 0x34, 0xF7}},
      {"MSC CLOSE_CUE_PATH", [=] { return SendMSC(d, 2, 0x01, 30, "9", "4", "8", -1); },
       {0xF0, 0x7F, 0x02, 0x02, 0x01, 0x1E, 0x38, 0xF7}},
      {"MSC ALL_OFF", [=] { return SendMSC(d, 2, 0x01, 8, "9", "4", "8", -1); }, {0xF0, 0x7F, 0x02, 0x02, 0x01, 0x08, 0xF7}},
      {"free format", [=] { return SendMidiFreeFormat(d, "F0 7E 7F 06 01 F7"); }, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
      {"free format, any bytes", [=] { return SendMidiFreeFormat(d, "90 3c 64"); }, {0x90, 0x3C, 0x64}},
  };
  for (const Case& c : cases) {
    midiLoopbackClearSends();
    EXPECT_EQ(c.send(), "Desk") << c.sName;
    const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
    ASSERT_EQ(sent.size(), 1u) << c.sName;
    EXPECT_EQ(sent[0].sPort, "Desk") << c.sName;
    EXPECT_EQ(sent[0].bytes, c.bytes) << c.sName;
  }
  for (const char* sEmpty : {"", "   "}) {
    midiLoopbackClearSends();
    EXPECT_EQ(SendMidiFreeFormat(d, sEmpty), "");
    EXPECT_TRUE(midiLoopbackSends().empty());
  }
  EXPECT_EQ(gnStatusKind, 0);
}

// Values a production file may hold but a MIDI peer would read as part of
// another message (a status byte, another channel's message, a system
// reset) are not sent, and the status line says which value.
TEST_F(MidiPorts, AValueOutsideItsRangeIsNotSentAndIsReported) {
  struct Case {
    const char* sName;
    std::function<std::string()> send;
    const char* sReported;
  };
  const int d = kDesk;
  const std::vector<Case> cases = {
      {"channel 17", [=] { return SendProgChange(d, 5, 17); }, "SendProgChange MIDI channel 17 is outside 1 to 16"},
      {"channel unset", [=] { return SendNoteOn(d, 60, 100, 0); }, "SendNoteOn MIDI channel 0 is outside 1 to 16"},
      {"program 200", [=] { return SendProgChange(d, 200, 1); }, "SendProgChange data byte 200 is outside 0 to 127"},
      {"value unset", [=] { return SendCtrlChange(d, 7, -1, 1); }, "SendCtrlChange data byte -1 is outside 0 to 127"},
      {"note 128", [=] { return SendNoteOff(d, 128, 0, 1); }, "SendNoteOff data byte 128 is outside 0 to 127"},
      {"MSC device unset", [=] { return SendMSC(d, -1, 0x10, 1, "1", "", "", -1); },
       "SendMSC device id -1 is outside 0 to 127"},
      {"MSC format 200", [=] { return SendMSC(d, 1, 200, 1, "1", "", "", -1); },
       "SendMSC command format 200 is outside 0 to 127"},
      {"MSC command 128", [=] { return SendMSC(d, 1, 0x10, 128, "1", "", "", -1); },
       "SendMSC command 128 is outside 0 to 127"},
      {"MSC FIRE macro 200", [=] { return SendMSC(d, 1, 0x10, 7, "", "", "", 200); },
       "SendMSC data byte 200 is outside 0 to 127"},
      {"MSC GO of a Q number not in ASCII", [=] { return SendMSC(d, 1, 0x10, 1, "1\xC3\xA9", "", "", -1); },
       "SendMSC data byte 195 is outside 0 to 127"},
      {"MSC GO longer than one message of 256 bytes",
       [=] { return SendMSC(d, 1, 0x10, 1, std::string(250, '1'), "", "", -1); },
       "SendMSC message of 257 bytes is longer than 256: not sent"},
      {"MSC SET of a number above 14 bits", [=] { return SendMSC(d, 1, 0x10, 6, "20000", "5", "", -1); },
       "SendMSC data byte 156 is outside 0 to 127"},
      {"MSC SET of a number whose high byte would wrap to 0",
       [=] { return SendMSC(d, 1, 0x10, 6, "1", "32768", "", -1); },
       "SendMSC data byte 255 is outside 0 to 127"},
  };
  for (const Case& c : cases) {
    midiLoopbackClearSends();
    WMN_setStatusField("", 0, 0, 0);
    EXPECT_EQ(c.send(), "") << c.sName;
    EXPECT_TRUE(midiLoopbackSends().empty()) << c.sName;
    EXPECT_EQ(gnStatusKind, 5) << c.sName;
    EXPECT_NE(gsStatusText.find(c.sReported), std::string::npos) << c.sName << ": " << gsStatusText;
    EXPECT_NE(gsMidiSendError.find(c.sReported), std::string::npos) << c.sName << ": " << gsMidiSendError;
  }
}

TEST_F(MidiPorts, ANotReadyPortIsRetriedAndAtLastReported) {
  midiLoopbackFailSends(3);
  EXPECT_EQ(SendNoteOn(kDesk, 60, 100, 1), "Desk");
  EXPECT_EQ(midiLoopbackRefusedSends(), 3);
  EXPECT_EQ(midiLoopbackSends().size(), 1u);
  midiLoopbackFailSends(3);
  EXPECT_EQ(SendMSC(kDesk, 1, 0x10, 1, "1", "", "", -1), "Desk");
  EXPECT_EQ(midiLoopbackSends().size(), 2u);
  EXPECT_EQ(gnStatusKind, 0);
  // A port that stays busy: retried every 10 ms for a second, then reported.
  midiLoopbackClearSends();
  midiLoopbackFailSends(1000000);
  EXPECT_EQ(SendProgChange(kDesk, 1, 1), "");
  const int nTries = midiLoopbackRefusedSends();
  EXPECT_GE(nTries, 2);
  EXPECT_LE(nTries, 102);
  EXPECT_TRUE(midiLoopbackSends().empty());
  EXPECT_EQ(gnStatusKind, 5);
  EXPECT_NE(gsMidiSendError.find("SendProgChange midiOutShortMsg\r\n"), std::string::npos) << gsMidiSendError;
  EXPECT_NE(gsMidiSendError.find("busy"), std::string::npos);
  midiLoopbackFailSends(0);
}

}  // namespace

namespace {

// Long messages to a port without a handle (one kept for MIDI files, the
// dummy, none) are dropped without a report; on an open port one long
// message after another each go out whole.
TEST_F(MidiPorts, LongMessagesSkipAPortWithoutHandleAndFollowEachOther) {
  gaMidiOutDevice[0].bUsedForMidiFiles = true;
  const int nDummy = gnNumMidiOutDevs - 1;
  for (int p : {0, nDummy, -1, 99}) {
    SCOPED_TRACE(p);
    midiLoopbackClearSends();
    WMN_setStatusField("", 0, 0, 0);
    EXPECT_EQ(SendMSC(p, 1, 0x10, 1, "1", "", "", -1), "");
    EXPECT_EQ(SendMidiFreeFormat(p, "F0 01 F7"), "");
    EXPECT_EQ(SendCtrlChange(p, 1, 2, 1), "");
    EXPECT_TRUE(midiLoopbackSends().empty());
    EXPECT_EQ(gnStatusKind, 0);
  }
  midiLoopbackClearSends();
  EXPECT_EQ(SendMSC(kDesk, 1, 0x10, 1, "1", "", "", -1), "Desk");
  EXPECT_EQ(SendMSC(kDesk, 1, 0x10, 2, "2", "", "", -1), "Desk");
  EXPECT_EQ(SendMidiFreeFormat(kDesk, "f0 7e f7"), "Desk");
  EXPECT_EQ(SendMSC(kDesk, 1, 0x10, 3, "3", "", "", -1), "Desk");
  const auto sent = midiLoopbackSends();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1].bytes, (Bytes{0xF0, 0x7F, 0x01, 0x02, 0x10, 0x02, 0x32, 0xF7}));
  EXPECT_EQ(sent[2].bytes, (Bytes{0xF0, 0x7E, 0xF7}));
  EXPECT_EQ(sent[3].bytes, (Bytes{0xF0, 0x7F, 0x01, 0x02, 0x10, 0x03, 0x33, 0xF7}));
  EXPECT_EQ(gnStatusKind, 0);
}
}  // namespace
