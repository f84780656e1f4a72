// The control-send panel's test buttons on a production whose devices are
// bound to real peers: a MIDI output on the MIDI layer's loopback port (this
// machine has no sequencer device), a serial device on a pseudo-terminal,
// socat listening on TCP and on UDP, oscdump for OSC and a python3 HTTP
// server. Each check reads what the peer itself received; the status text
// under the buttons is cleared about ten seconds later on the virtual clock.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "HttpTestServer.h"
#include "ListeningPeer.h"
#include "PtyPair.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/X32.h"
#include "devmap/DevMapHandler.h"
#include "playback/WorkerThreads.h"
#include "platform/sys/Sys.h"
#include "editor/fmEditQM.h"
#include "platform/midi/Midi.h"
#include "playback/CuePlay.h"
#include "playback/RunEnables.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr const char* kMidiPort = "Desk Out";

class EditorCtrlSendPeers : public EditorShow {
protected:
  void SetUp() override {
    EditorShow::SetUp();
    ASSERT_FALSE(pty_.sSlave.empty());
    jixtest::useOnlySerialPorts(pty_.sSlave);
    midiLoopbackUse({kMidiPort});
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    openWinmm();
    tcp_ = std::make_unique<jixtest::PeerProgram>(
        std::vector<std::string>{"socat", "-u", "TCP-LISTEN:0,bind=127.0.0.1", "STDOUT"}, dir_.path() + "/tcp");
    udp_ = std::make_unique<jixtest::PeerProgram>(
        std::vector<std::string>{"socat", "-u", "UDP-RECV:0,bind=127.0.0.1", "STDOUT"}, dir_.path() + "/udp");
    osc_ = std::make_unique<jixtest::PeerProgram>(std::vector<std::string>{"oscdump", "-L", "0"}, dir_.path() + "/osc");
    nTcp_ = tcp_->boundPort(false);
    nUdp_ = udp_->boundPort(true);
    nOsc_ = osc_->boundPort(true);
    ASSERT_GT(nTcp_, 0);
    ASSERT_GT(nUdp_, 0);
    ASSERT_GT(nOsc_, 0);
    if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  }
  void TearDown() override {
    if (isThreadAlive(JIX_THREAD_NETWORK)) waitForAThreadToStop(JIX_THREAD_NETWORK, 5000, true);
    for (int i = 0; i <= gnLastNetworkControl; i++) cancelX32NameLoads(i);
    closeDevices();
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gaMidiInDevice.clear();
    gnNumMidiOutDevs = gnNumMidiInDevs = 0;
    jixtest::forgetSerialPorts();
    EditorShow::TearDown();
  }

  tyCtrlSendLogicalDev& device(int i, const char* sName, int nType) {
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(i)];
    d.sLogicalDev = sName;
    d.nDevType = nType;
    return d;
  }
  tyCtrlSend& message(int i, const char* sDev, int nType) {
    tyCtrlSend& m = aSub[j_].aCtrlSend[static_cast<size_t>(i)];
    m.sCMLogicalDev = sDev;
    m.nCSDevType = nType;
    m.bMidiSend = nType == JIX_DEVTYPE_MIDI_OUT;
    m.bRS232Send = nType == JIX_DEVTYPE_RS232_OUT;
    m.bNetworkSend = nType == JIX_DEVTYPE_NETWORK_OUT;
    m.bHTTPSend = nType == JIX_DEVTYPE_HTTP_REQUEST;
    return m;
  }

  // One message of each kind, as an operator saved them; the devices bound
  // in the device map to the peers as the device editor binds them, and the
  // production opened from that map.
  void openOnPeers() {
    device(0, "Desk", JIX_DEVTYPE_MIDI_OUT);
    tyCtrlSendLogicalDev& s = device(1, "Port", JIX_DEVTYPE_RS232_OUT);
    s.nBaudRate = 19200;
    s.nHandshaking = 0;
    device(2, "Tcp", JIX_DEVTYPE_NETWORK_OUT).nNetworkProtocol = 0;
    device(3, "Udp", JIX_DEVTYPE_NETWORK_OUT).nNetworkProtocol = 1;
    tyCtrlSendLogicalDev& o = device(4, "Osc", JIX_DEVTYPE_NETWORK_OUT);
    o.nNetworkProtocol = 1;
    o.nRemoteDev = 5;
    q_ = cueOf("Q1", 300);
    j_ = addSub(q_, "M");
    tyCtrlSend& midi = message(0, "Desk", JIX_DEVTYPE_MIDI_OUT);
    midi.nMSMsgType = 4;
    midi.nMSChannel = 2;
    midi.nMSParam1 = 60;
    midi.nMSParam2 = 100;
    tyCtrlSend& serial = message(1, "Port", JIX_DEVTYPE_RS232_OUT);
    serial.nEntryMode = 2;
    serial.sEnteredString = "<STX>PWR ON<ETX>";
    serial.bAddCR = true;
    tyCtrlSend& t = message(2, "Tcp", JIX_DEVTYPE_NETWORK_OUT);
    t.sEnteredString = "GO 5";
    t.bAddCR = true;
    tyCtrlSend& u = message(3, "Udp", JIX_DEVTYPE_NETWORK_OUT);
    u.nEntryMode = 1;
    u.sEnteredString = "01 FF 7E";
    u.bAddCR = false;
    tyCtrlSend& osc = message(4, "Osc", JIX_DEVTYPE_NETWORK_OUT);
    osc.bIsOSC = true;
    osc.nOSCCmdType = 6;
    osc.sEnteredString = osc.sOSCItemString = "/cue/go ,is 3 \"Act 2\"";
    for (int i = 0; i < 5; i++) buildDisplayInfoForCtrlSend(aSub[j_], i);
    initRS232Control();
    load();
    ASSERT_GE(grProd.nDevMapCPtr, 0);
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) {
      tyDev& r = gaDev[d];
      if (r.nDevGrp != JIX_DEVGRP_CTRL_SEND || r.nDevType == JIX_DEVTYPE_HTTP_REQUEST) continue;
      r.bDummy = false;
      if (r.sLogicalDev == "Desk") {
        r.sPhysicalDev = kMidiPort;
        r.nPhysDevPtr = getMidiOutPortNo(kMidiPort, false);
      } else if (r.sLogicalDev == "Port") {
        r.sPhysicalDev = pty_.sSlave;
        r.nPhysDevPtr = 0;
      } else if (r.nDevType == JIX_DEVTYPE_NETWORK_OUT) {
        r.sRemoteHost = "127.0.0.1";
        r.nRemotePort = r.sLogicalDev == "Tcp" ? nTcp_ : r.sLogicalDev == "Udp" ? nUdp_ : nOsc_;
      }
    }
    ASSERT_NE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false), "");
    closeNetwork();
    initNetworkControl();
    openEditorOnCue(q_);
    // The HTTP device needs no binding: added as the production properties
    // add it.
    device(5, "Web", JIX_DEVTYPE_HTTP_REQUEST).sHTTPStart = http_.url("/");
    message(5, "Web", JIX_DEVTYPE_HTTP_REQUEST).sEnteredString = "cue?n=5";
    buildDisplayInfoForCtrlSend(aSub[j_], 5);
    ctrlSendMessageText(j_, 5);  // its address, as loading builds it
    clickNode(aSub[j_].nNodeKey);
    ASSERT_EQ(gsEditorSubType, "M");
  }
  void clickTest(int nButton) {
    ASSERT_EQ(getEnabled(gWQM.cmdTestCtrlSend[nButton]), 1);
    guiInjectClick(gWQM.cmdTestCtrlSend[nButton], 4, 4);
    settle();
  }
  // Gives the main thread its turns until pred holds (real time, up to 10 s).
  bool mainThreadSees(const std::function<bool()>& pred) {
    for (int i = 0; i < 5000 && !pred(); i++) {
      settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
  // The operator selects a grid row.
  static void pick(int nRow) {
    guiSetGadgetState(gWQM.grdCtrlSends, nRow);
    settle();
  }
  static std::string status() { return guiGetGadgetText(gWQM.lblEditMidiInfo); }
  static std::string hexOf(const std::string& s) {
    static const char* k = "0123456789ABCDEF";
    std::string h;
    for (const unsigned char c : s) h += std::string(h.empty() ? "" : " ") + k[c >> 4] + k[c & 15];
    return h;
  }
  std::string net(int nPort) const { return "'127.0.0.1:" + std::to_string(nPort) + "'"; }

  jixtest::PtyPair pty_;
  jixtest::HttpTestServer http_;
  jixtest::TempDir dir_{"jix-qmpeers"};
  std::unique_ptr<jixtest::PeerProgram> tcp_, udp_, osc_;
  int nTcp_ = 0, nUdp_ = 0, nOsc_ = 0;
  int q_ = 0, j_ = 0;
};

TEST_F(EditorCtrlSendPeers, EachMessageKindTestSentFromThePanelReachesItsPeerAndItsStatusClears) {
  ASSERT_NO_FATAL_FAILURE(openOnPeers());
  // MIDI: the bytes on the output port.
  pick(0);
  clickTest(0);
  const std::vector<MidiLoopbackSend> aMidi = midiLoopbackSends();
  ASSERT_EQ(aMidi.size(), 1u);
  EXPECT_EQ(aMidi[0].sPort, kMidiPort);
  EXPECT_EQ(aMidi[0].bytes, (std::vector<std::uint8_t>{0x91, 0x3C, 0x64}));
  EXPECT_EQ(status(), "Control message #1 sent via '" + std::string(kMidiPort) + "'");
  picture("editor-ctrl-send-test-midi.png");

  // Serial: the line's bytes on the pseudo-terminal.
  pick(1);
  clickTest(0);
  EXPECT_EQ(pty_.receive(9), "\x02PWR ON\x03\r");
  EXPECT_EQ(status(), "Control message #2 sent via '" + pty_.sSlave + "'");

  // TCP and UDP: what socat wrote out.
  pick(2);
  clickTest(0);
  EXPECT_EQ(hexOf(tcp_->outputWhen([](const std::string& o) { return o.size() >= 5; })), hexOf("GO 5\r"));
  EXPECT_EQ(status(), "Control message #3 sent via " + net(nTcp_));
  pick(3);
  clickTest(0);
  EXPECT_EQ(hexOf(udp_->outputWhen([](const std::string& o) { return o.size() >= 3; })), "01 FF 7E");
  EXPECT_EQ(status(), "Control message #4 sent via " + net(nUdp_));

  // OSC: oscdump's reading of the packet.
  pick(4);
  clickTest(0);
  const auto aOsc = jixtest::oscdumpMessages(osc_->outputWhen([](const std::string& o) { return !o.empty(); }));
  EXPECT_EQ(aOsc, (std::vector<std::string>{"/cue/go is 3 \"Act 2\""}));
  EXPECT_EQ(status(), "Control message #5 sent via " + net(nOsc_));

  // HTTP: the request line at the server; the status follows its reply.
  pick(5);
  clickTest(0);
  EXPECT_TRUE(http_.waitForRequest("GET /cue?n=5 HTTP/1.1"));
  // The server echoes the request: the status is its reply, then the count.
  ASSERT_TRUE(mainThreadSees([] { return status().find("Control message #6 sent") != std::string::npos; })) << status();
  EXPECT_EQ(status().rfind("GET /cue?n=5 HTTP/1.1\r\n", 0), 0u) << status();

  // The text stays about ten seconds, then goes.
  settleAfter(9000);
  EXPECT_NE(status(), "");
  settleAfter(1500);
  EXPECT_EQ(status(), "");
}

// A message the operator turns to a console's OSC device shows the command
// for that console: the number of a channel typed in was shown as "?", the
// message keeping no console of its own until the production was opened again.
TEST_F(EditorCtrlSendPeers, AMessageTurnedToAConsoleShowsItsCommandForThatConsole) {
  ASSERT_NO_FATAL_FAILURE(openOnPeers());
  const int nEntry = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Osc");
  ASSERT_GE(nEntry, 0);
  gaNetworkControl[static_cast<size_t>(nEntry)].nCtrlNetworkRemoteDev = 3;  // the peer stands for a console
  grCtrlSendLastUsed.nOSCCmdType = 4;  // mute a channel
  pick(6);
  const tyWQMGadgets& w = gWQM;
  int nOsc = -1;
  for (int i = 0; i < guiCountGadgetItems(w.cboLogicalDev); i++)
    if (guiGetGadgetItemText(w.cboLogicalDev, i) == "Osc") nOsc = i;
  chooseItem(w.cboLogicalDev, nOsc);
  const tyCtrlSend& m = aSub[j_].aCtrlSend[6];
  ASSERT_TRUE(m.bIsOSC);
  ASSERT_EQ(m.nOSCCmdType, 4);
  chooseItem(w.cboOSCItemSelect, indexForComboBoxData(w.cboOSCItemSelect, -2, -1));  // another item
  typeInto(w.txtOSCItemString, "5");
  ASSERT_EQ(m.sOSCItemString, "5");
  EXPECT_EQ(trimBlanks(guiGetGadgetText(w.txtOSCMsg)), "/ch/05/mix/on ,i 0");
}

// A free-format OSC message turned to another OSC device keeps its text
// (the text last used is free format): its row and its readable command name
// that text, as they do once the production is opened again.
TEST_F(EditorCtrlSendPeers, AFreeFormatOscMessageTurnedToAnotherOscDeviceStillNamesItsText) {
  ASSERT_NO_FATAL_FAILURE(openOnPeers());
  const int nEntry = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Tcp");
  ASSERT_GE(nEntry, 0);
  gaNetworkControl[static_cast<size_t>(nEntry)].nCtrlNetworkRemoteDev = 5;  // another OSC device
  grCtrlSendLastUsed.nOSCCmdType = 6;  // free format
  pick(4);
  const tyWQMGadgets& w = gWQM;
  int nTcp = -1;
  for (int i = 0; i < guiCountGadgetItems(w.cboLogicalDev); i++)
    if (guiGetGadgetItemText(w.cboLogicalDev, i) == "Tcp") nTcp = i;
  ASSERT_GE(nTcp, 0);
  chooseItem(w.cboLogicalDev, nTcp);
  const tyCtrlSend& m = aSub[j_].aCtrlSend[4];
  ASSERT_TRUE(m.bIsOSC);
  ASSERT_EQ(m.nOSCCmdType, 6);
  const std::string sText = "/cue/go ,is 3 \"Act 2\"";
  ASSERT_EQ(m.sEnteredString, sText) << "what is sent";
  EXPECT_EQ(m.sOSCItemString, sText);
  EXPECT_EQ(m.sDisplayInfo, "Tcp OSC " + sText);
  EXPECT_EQ(trimBlanks(guiGetGadgetText(w.txtOSCMsg)), sText);
}

// An empty row selected takes a new message on the device last used: an OSC
// device's takes the remembered command and its pane, another network
// device's the remembered entry mode and line ends, an HTTP device's an empty
// request; each saved message is shown again in its own pane.
TEST_F(EditorCtrlSendPeers, ANewNetworkOrHttpMessageTakesTheRememberedValuesOfItsKind) {
  ASSERT_NO_FATAL_FAILURE(openOnPeers());
  const tyWQMGadgets& w = gWQM;
  auto remoteDevShown = [&w] {
    const int i = guiGetGadgetState(w.cboCtrlRemoteDev);
    return i < 0 ? int64_t{-1} : guiGetGadgetItemData(w.cboCtrlRemoteDev, i);
  };
  grCtrlSendLastUsed.sLogicalDev = "Osc";
  grCtrlSendLastUsed.nOSCCmdType = 4;
  grCtrlSendLastUsed.bOSCReloadNames = true;
  pick(6);
  {
    const tyCtrlSend& m = aSub[j_].aCtrlSend[6];
    EXPECT_EQ(m.sCMLogicalDev, "Osc");
    EXPECT_TRUE(m.bNetworkSend);
    EXPECT_TRUE(m.bIsOSC);
    EXPECT_EQ(m.nOSCCmdType, 4);
    EXPECT_TRUE(m.bOSCReloadNames);
    EXPECT_EQ(guiGetGadgetItemData(w.cboOSCCmdType, guiGetGadgetState(w.cboOSCCmdType)), 4);
    EXPECT_EQ(remoteDevShown(), 5);
    EXPECT_FALSE(guiGadgetHidden(w.cntOSC));
    EXPECT_TRUE(guiGadgetHidden(w.cntOther));
    EXPECT_TRUE(gaNewCtrlSendItemPending[6]);
  }
  grCtrlSendLastUsed.sLogicalDev = "Tcp";
  grCtrlSendLastUsed.nEntryMode = 1;
  grCtrlSendLastUsed.bAddCR = true;
  grCtrlSendLastUsed.bAddLF = false;
  pick(7);
  {
    const tyCtrlSend& m = aSub[j_].aCtrlSend[7];
    EXPECT_EQ(aSub[j_].aCtrlSend[6], grSubDef.aCtrlSend[6]) << "the untouched OSC message is freed again";
    EXPECT_EQ(m.sCMLogicalDev, "Tcp");
    EXPECT_TRUE(m.bNetworkSend);
    EXPECT_FALSE(m.bIsOSC);
    EXPECT_EQ(m.nEntryMode, 1);
    EXPECT_TRUE(m.bAddCR);
    EXPECT_FALSE(m.bAddLF);
    EXPECT_EQ(m.sEnteredString, "");
    EXPECT_EQ(guiGetGadgetItemData(w.cboNWEntryMode, guiGetGadgetState(w.cboNWEntryMode)), 1);
    EXPECT_EQ(getOwnState(w.chkNWAddCR), 1);
    EXPECT_EQ(getOwnState(w.chkNWAddLF), 0);
    EXPECT_EQ(guiGetGadgetText(w.txtNWEnteredString), "");
    EXPECT_TRUE(guiGadgetHidden(w.cntOSC));
    EXPECT_FALSE(guiGadgetHidden(w.cntOther));
  }
  // The saved messages, each in its pane with its own values.
  pick(4);
  EXPECT_FALSE(guiGadgetHidden(w.cntOSC));
  EXPECT_TRUE(guiGadgetHidden(w.cntOther));
  EXPECT_EQ(guiGetGadgetItemData(w.cboOSCCmdType, guiGetGadgetState(w.cboOSCCmdType)), 6);
  EXPECT_EQ(remoteDevShown(), 5);
  pick(2);
  EXPECT_TRUE(guiGadgetHidden(w.cntOSC));
  EXPECT_FALSE(guiGadgetHidden(w.cntOther));
  EXPECT_EQ(guiGetGadgetText(w.txtNWEnteredString), aSub[j_].aCtrlSend[2].sEnteredString);
  pick(5);
  EXPECT_EQ(guiGetGadgetText(w.txtHTEnteredString), "cue?n=5");
  EXPECT_EQ(takeBoxes(), "");
  // An added HTTP message always counts as built: it is filled in before
  // the row is left.
  grCtrlSendLastUsed.sLogicalDev = "Web";
  pick(8);
  {
    const tyCtrlSend& m = aSub[j_].aCtrlSend[8];
    EXPECT_EQ(m.sCMLogicalDev, "Web");
    EXPECT_TRUE(m.bHTTPSend);
    EXPECT_EQ(m.sEnteredString, "");
    EXPECT_EQ(guiGetGadgetText(w.txtHTEnteredString), "");
    EXPECT_FALSE(guiGadgetHidden(w.cntHTTP1));
  }
  aSub[j_].aCtrlSend[8].sEnteredString = "cue?n=6";
}

TEST_F(EditorCtrlSendPeers, AllMessagesGoAtOnceAndADisabledKindIsAskedForFirst) {
  ASSERT_NO_FATAL_FAILURE(openOnPeers());
  // A kind disabled for this run: No sends nothing of any kind.
  struct tyCase {
    const char* sKind;
    tyShared<int32_t>& nEnabled;
    void (*setEnabled)(int);
  };
  const tyCase aCase[] = {{"MIDI", grSession.nMidiOutEnabled, setMidiEnabled},
                          {"RS232", grSession.nRS232OutEnabled, setRS232Enabled},
                          {"Network", grSession.nNetworkOutEnabled, setNetworkEnabled}};
  takeBoxes();
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sKind);
    c.nEnabled = 2;
    c.setEnabled(0);
    guiQueueRequesterAnswer("7");
    clickTest(1);
    const std::string sKind = c.sKind;
    EXPECT_EQ(takeBoxes(), "Warning\t" + sKind + " is currently disabled. Do you want to enable " + sKind + "?\n");
    EXPECT_EQ(c.nEnabled, 2);
    EXPECT_TRUE(midiLoopbackSends().empty());
    EXPECT_EQ(pty_.receive(1, 3), "");
    EXPECT_EQ(status(), "");
    c.nEnabled = 1;
    c.setEnabled(0);
  }
  EXPECT_EQ(tcp_->output(), "") << "nothing reached the network either";
  EXPECT_FALSE(http_.waitForRequest("GET /cue", 200));
  // Yes enables it and every message goes.
  grSession.nMidiOutEnabled = 2;
  setMidiEnabled(0);
  guiQueueRequesterAnswer("6");
  clickTest(1);
  EXPECT_EQ(takeBoxes(), "Warning\tMIDI is currently disabled. Do you want to enable MIDI?\n");
  EXPECT_EQ(grSession.nMidiOutEnabled, 1);
  ASSERT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(pty_.receive(9), "\x02PWR ON\x03\r");
  EXPECT_EQ(tcp_->outputWhen([](const std::string& o) { return o.size() >= 5; }), "GO 5\r");
  EXPECT_EQ(hexOf(udp_->outputWhen([](const std::string& o) { return o.size() >= 3; })), "01 FF 7E");
  EXPECT_EQ(jixtest::oscdumpMessages(osc_->outputWhen([](const std::string& o) { return !o.empty(); })).size(), 1u);
  EXPECT_TRUE(http_.waitForRequest("GET /cue?n=5 HTTP/1.1"));
  ASSERT_TRUE(mainThreadSees([] { return status().find("6 control messages sent via") != std::string::npos; }))
      << status();
}

// A message the panel accepts goes out as the text under the grid shows it.
// MIDI Show Control sends each character of a Q field as a 7-bit byte, so a
// field that holds a character outside ASCII (as a production file may) is
// refused with the field named, and so are Q fields too long for one message
// of 256 bytes; nothing is sent.
TEST_F(EditorCtrlSendPeers, AnMscMessageAcceptedGoesOutAsShownAndOneItCannotSendIsRefused) {
  ASSERT_NO_FATAL_FAILURE(openOnPeers());
  struct tyCase {
    const char* sCase;
    int nCommand;
    std::string sNumber, sList, sPath;
    std::string sRefused;  // empty: accepted and sent
  };
  const std::string s1 = " (Control Message #1)";
  const std::string sAscii = " must contain only ASCII characters (MSC sends 7-bit bytes)" + s1;
  const std::string sLong = "The Q fields are too long: the MSC message would be 257 bytes, 256 at most" + s1;
  const std::vector<tyCase> aCase = {
      {"GO of a number, a list and a path", 1, "12.5", "2", "3.1", ""},
      {"GO of a number with letters", 1, "1A", "", "", ""},
      {"Open Cue List", 27, "", "4", "", ""},
      {"Close Cue Path", 30, "", "", "8.2", ""},
      {"GO of 256 bytes", 1, std::string(200, '1'), std::string(48, '2'), "", ""},
      {"GO of a number not in ASCII", 1, "1\xC3\xA9", "", "", "Q Number" + sAscii},
      {"LOAD of a list not in ASCII", 5, "1", "\xC3\xA9", "", "Q List" + sAscii},
      {"GO of a path not in ASCII", 1, "1", "2", "\xE2\x82\xAC", "Q Path" + sAscii},
      {"Open Cue List not in ASCII", 27, "", "4\xC3\xA9", "", "Q List" + sAscii},
      {"Close Cue Path not in ASCII", 30, "", "", "\xC3\xA9", "Q Path" + sAscii},
      {"GO of 257 bytes", 1, std::string(250, '1'), "", "", sLong},
      {"GO of 257 bytes with a path", 1, std::string(200, '1'), "2", std::string(47, '3'), sLong},
      {"Open Cue List of 257 bytes", 27, "", std::string(250, '4'), "", sLong},
  };
  takeBoxes();
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sCase);
    pick(1);
    ASSERT_EQ(takeBoxes(), "") << "the message left was sendable";
    tyCtrlSend& m = aSub[j_].aCtrlSend[0];
    m.nMSMsgType = 6;
    m.nMSChannel = 2;  // device id 1
    m.nMSParam1 = 0x10;
    m.nMSParam2 = c.nCommand;
    m.sMSQNumber = c.sNumber;
    m.sMSQList = c.sList;
    m.sMSQPath = c.sPath;
    buildDisplayInfoForCtrlSend(aSub[j_], 0);
    pick(0);
    const std::string sShown = guiGetGadgetText(gWQM.txtMidiMsg);
    ASSERT_EQ(sShown.rfind("F0 7F 01 02 10 ", 0), 0u) << sShown;
    midiLoopbackClearSends();
    clickTest(0);
    const std::vector<MidiLoopbackSend> aSent = midiLoopbackSends();
    if (!c.sRefused.empty()) {
      EXPECT_EQ(takeBoxes(), "Validation Error\t" + c.sRefused + "\n");
      EXPECT_TRUE(aSent.empty());
      m.nMSParam2 = 1;  // a GO of no Q number, which leaves the row
      m.sMSQNumber = m.sMSQList = m.sMSQPath = "";
      continue;
    }
    EXPECT_EQ(takeBoxes(), "");
    ASSERT_EQ(aSent.size(), 1u);
    EXPECT_EQ(hexOf(std::string(aSent[0].bytes.begin(), aSent[0].bytes.end())), sShown);
  }
}

}  // namespace
