// The serial port table, opening and reopening ports, the receive pass and
// thread, and the check of the ports control sends need.
#include <termios.h>

#include "SerialTestSupport.h"
#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "control/ControlDevices.h"
#include "mainwin/fmMain.h"
#include "prodfile/CueFileHandler.h"
#include "ThreadWaits.h"

#include "model/SharedConsts.h"
#include "playback/Threads.h"

namespace serialtest {
namespace {

using RS232Ports = SerialFixture;

std::vector<std::string> receivedLines() {
  std::vector<std::string> a;
  for (int i = 0; i < gnRS232InCount; i++) a.push_back(gaRS232In[i].sMessage);
  return a;
}

TEST_F(RS232Ports, WithoutPortsTheTableHoldsOnlyTheDummy) {
  usePorts(0);
  EXPECT_EQ(gnMaxRS232Control, 0);
  ASSERT_GE(gaRS232Control.size(), 1u);
  EXPECT_TRUE(gaRS232Control[0].bDummy);
  EXPECT_EQ(gaRS232Control[0].sRS232PortAddress, "Dummy Serial Port");
  EXPECT_EQ(openSerialPortIfReqd(0), 1);
  EXPECT_TRUE(gaRS232Control[0].bInitialized);
  EXPECT_EQ(gaRS232Control[0].nSerialPortNo, 0);  // nothing was opened
}

TEST_F(RS232Ports, PortsComeInOrderThenTheDummyAndSpareEntriesMatchNothing) {
  usePorts(2);
  ASSERT_EQ(gnMaxRS232Control, 2);
  EXPECT_EQ(gaRS232Control[0].sRS232PortAddress, pty(0).sSlave);
  EXPECT_EQ(gaRS232Control[1].sRS232PortAddress, pty(1).sSlave);
  EXPECT_TRUE(gaRS232Control[2].bDummy);
  EXPECT_EQ(gaRS232Control.size(), 5u);  // grown 5 at a time
  EXPECT_EQ(getRS232ControlIndexForRS232PortAddress(pty(1).sSlave, false), 1);
  std::string sUpper = pty(1).sSlave;
  for (char& c : sUpper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(getRS232ControlIndexForRS232PortAddress(sUpper, false), 1);  // letter case ignored
  EXPECT_EQ(getRS232ControlIndexForRS232PortAddress("", true), 2);
  EXPECT_EQ(getRS232ControlIndexForRS232PortAddress("", false), -1);
  EXPECT_EQ(getRS232ControlIndexForRS232PortAddress("/dev/none", false), -1);
}

TEST_F(RS232Ports, ASettingsChangeReopensThePortAndNoChangeLeavesItOpen) {
  usePorts(1);
  tyRS232Control& r = gaRS232Control[0];
  ASSERT_EQ(openSerialPortIfReqd(0), 1);
  const int nPortNo = r.nSerialPortNo;
  ASSERT_GT(nPortNo, 0);
  // Bytes waiting on the line survive while the port stays open; a reopen
  // starts with an empty line. Each row changes one setting (or none).
  struct Row {
    const char* sWhat;
    void (*change)(tyRS232Control&);
    bool bReopens;
  };
  const Row rows[] = {
      {"nothing", [](tyRS232Control&) {}, false},
      {"RTS", [](tyRS232Control& e) { e.nRTSEnable = 1; }, true},
      {"DTR", [](tyRS232Control& e) { e.nDTREnable = 1; }, true},
      {"baud rate", [](tyRS232Control& e) { e.nBaudRate = 19200; }, true},
      {"parity", [](tyRS232Control& e) { e.nParity = 2; }, true},
      {"stop bits", [](tyRS232Control& e) { e.fStopBits = 2.0f; }, true},
      {"handshaking", [](tyRS232Control& e) { e.nHandshaking = 2; }, true},
      {"nothing again", [](tyRS232Control&) {}, false},
  };
  for (const Row& row : rows) {
    pty(0).send("z");
    ASSERT_TRUE(waitForBytes(0, 1)) << row.sWhat;
    row.change(r);
    EXPECT_EQ(openSerialPortIfReqd(0), 1) << row.sWhat;
    EXPECT_EQ(serialBytesWaiting(r.nSerialPortNo), row.bReopens ? 0 : 1) << row.sWhat;
    EXPECT_EQ(r.nSerialPortNo, nPortNo) << "the number is kept: " << row.sWhat;
    EXPECT_TRUE(r.rOpenedSettings == (tyRS232OpenedSettings{r.nBaudRate, r.nParity, r.nDataBits, r.fStopBits,
                                                            r.nHandshaking, r.nInBufferSize, r.nOutBufferSize,
                                                            r.nRTSEnable, r.nDTREnable}))
        << row.sWhat;
    unsigned char buf[8];
    serialReadBytes(r.nSerialPortNo, buf, sizeof buf);
  }
}

TEST_F(RS232Ports, RebuildingTheTableLetsGoOfOpenPortsSoTheyOpenAgain) {
  usePorts(1);
  ASSERT_EQ(openSerialPortIfReqd(0), 1);
  const int nOld = gaRS232Control[0].nSerialPortNo;
  initRS232Control();
  EXPECT_FALSE(serialIsPortOpen(nOld));
  EXPECT_EQ(openSerialPortIfReqd(0), 1);
  EXPECT_GT(gaRS232Control[0].nSerialPortNo, nOld);  // numbers are never given back
}

TEST_F(RS232Ports, APortThatCannotOpenStaysUninitialisedAndADisabledDirectionNeedsNoOpen) {
  usePorts(2);
  pty(0).lockSlave();  // the device goes away after the ports were listed
  initRS232Device(0, JIX_DEVTYPE_RS232_OUT);
  EXPECT_FALSE(gaRS232Control[0].bInitialized);
  EXPECT_FALSE(serialIsPortOpen(gaRS232Control[0].nSerialPortNo));
  gnRS232InState = 2;  // serial cue control disabled for this run
  initRS232Device(1, JIX_DEVTYPE_RS232_IN);
  EXPECT_TRUE(gaRS232Control[1].bInitialized);
  EXPECT_EQ(gaRS232Control[1].nSerialPortNo, 0);
  initRS232Device(1, JIX_DEVTYPE_RS232_OUT);
  EXPECT_TRUE(serialIsPortOpen(gaRS232Control[1].nSerialPortNo));
  initRS232Device(-1, JIX_DEVTYPE_RS232_OUT);  // nothing
}

TEST_F(RS232Ports, InOutIndicatorsAndInfoComeFromTheControlMap) {
  usePorts(2);
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", pty(1).sSlave},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Out", pty(0).sSlave},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_MIDI_OUT, "Midi", pty(1).sSlave}});
  setRS232InOutInds(false);
  EXPECT_FALSE(gaRS232Control[0].bRS232In);
  EXPECT_TRUE(gaRS232Control[0].bRS232Out);
  EXPECT_TRUE(gaRS232Control[1].bRS232In);
  EXPECT_FALSE(gaRS232Control[1].bRS232Out);
  EXPECT_EQ(getRS232Info(), "RS232 Control Enabled");
  EXPECT_TRUE(serialIsPortOpen(gaRS232Control[1].nSerialPortNo));
  EXPECT_EQ(getRS232ControlIndexForLogicalDev("Out"), 0);
  EXPECT_EQ(getRS232ControlIndexForLogicalDev("out"), -1);  // logical names match exactly
  EXPECT_EQ(getRS232ControlIndexForLogicalDev(""), -1);
  closeRS232();
  EXPECT_FALSE(gaRS232Control[1].bRS232In);
  EXPECT_EQ(gaRS232Control[1].nSerialPortNo, 0);
  EXPECT_EQ(getRS232Info(), "");
}

// The status text a network start, a load or the options show names serial
// cue control only while it is on for the run; switched off, its port stays
// shut.
TEST_F(RS232Ports, SerialCueControlSwitchedOffForTheRunIsNotReportedOrOpened) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", pty(0).sSlave}});
  setRS232InOutInds(false);
  gnRS232InState = 2;
  EXPECT_EQ(cueControlStatusText().find("RS232 Control Enabled"), std::string::npos) << cueControlStatusText();
  EXPECT_FALSE(serialIsPortOpen(gaRS232Control[0].nSerialPortNo));
  gnRS232InState = 1;
  EXPECT_NE(cueControlStatusText().find("RS232 Control Enabled"), std::string::npos);
  EXPECT_TRUE(serialIsPortOpen(gaRS232Control[0].nSerialPortNo));
}

// The summary a start of serial cue control shows is a summary only: the
// show's next report (a command received, a cue's message sent) replaces it
// at once, as it replaces the summaries of a load and a network start.
TEST_F(RS232Ports, TheSerialStartsSummaryGivesWayToTheShowsNextReport) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", pty(0).sSlave}});
  setRS232InOutInds(false);
  WMN_setStatusField("", 0, 0, 0);
  ASSERT_EQ(startRS232(), 1);
  EXPECT_NE(gsStatusText.find("RS232 Control Enabled"), std::string::npos) << gsStatusText;
  WMN_setStatusField("RS232 In: jixgotop: Go to Top", 2, 0, 0);
  EXPECT_EQ(gsStatusText, "RS232 In: jixgotop: Go to Top");
  WMN_setStatusField("", 0, 0, 0);
}

// A control-send port not found at the load, plugged in and found at the
// Retry, is listed before the port of a serial cue-control device: that
// device stays on its own port, which keeps taking the cue commands.
TEST_F(RS232Ports, ACueControlDeviceKeepsItsPortWhenARetryListsAPortBeforeIt) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  usePorts(2);
  const std::string sPlugged = pty(0).sSlave, sDesk = pty(1).sSlave;
  jixtest::useOnlySerialPorts(sDesk);
  initRS232Control();
  ASSERT_EQ(getRS232ControlIndexForRS232PortAddress(sPlugged, false), -1);
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", sDesk},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Proj", sPlugged}});
  initDevicesWhereReqd();  // as the load binds them
  ASSERT_EQ(gaDev[0].nPhysDevPtr, 0);
  int nAsked = 0;
  const jixtest::QuestionWatch answer([&] {
    // Retry once the port is there; should it be asked again, Cancel.
    if (nAsked++ == 0) jixtest::useOnlySerialPorts(sPlugged + ":" + sDesk);
    guiInjectClick(jixtest::QuestionWatch::kFirstButton + (nAsked == 1 ? 0 : 1), 5, 5);
  });
  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0);
  EXPECT_EQ(nAsked, 1);
  const int nDesk = getRS232ControlIndexForRS232PortAddress(sDesk, false);
  ASSERT_EQ(nDesk, 1);
  EXPECT_EQ(gaDev[0].nPhysDevPtr, nDesk);
  EXPECT_EQ(gaDev[1].nPhysDevPtr, 0);
  setRS232InOutInds(false);
  EXPECT_TRUE(gaRS232Control[1].bRS232In) << "the desk's port takes the cue commands";
  EXPECT_FALSE(gaRS232Control[0].bRS232In) << "the plugged-in port is no cue-control port";
  EXPECT_TRUE(gaRS232Control[0].bRS232Out);
}

// The line as the port has set it, read through the other end of the pair
// (a pseudo-terminal keeps the speed and the stop bits; it always reads 8
// bits without parity).
struct tyLine {
  speed_t nSpeed;
  bool bTwoStopBits;
};
tyLine lineOf(const PtyPair& pty) {
  termios t{};
  EXPECT_EQ(tcgetattr(pty.nMaster, &t), 0);
  return {cfgetospeed(&t), (t.c_cflag & CSTOPB) != 0};
}

TEST_F(RS232Ports, ACueControlPortOpensWithItsDevicesLineSettings) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", pty(0).sSlave}});
  tyCueCtrlLogicalDev& c = grProd.aCueCtrlLogicalDevs[0];
  c.sLogicalDev = "C1";
  c.nDevType = JIX_DEVTYPE_RS232_IN;
  c.nBaudRate = 19200;
  c.nDataBits = 7;
  c.nParity = 2;  // even
  c.fStopBits = 2.0f;
  c.nHandshaking = 1;
  c.nRTSEnable = 1;
  // As a production is loaded: the devices bound, their settings taken, the
  // ports opened.
  initDevicesWhereReqd();
  mapCtrlLogicalDevsToPhysicalDevs();
  openSerialControlDevices();
  const tyRS232Control& r = gaRS232Control[0];
  ASSERT_TRUE(serialIsPortOpen(r.nSerialPortNo));
  EXPECT_TRUE(r.rOpenedSettings == (tyRS232OpenedSettings{19200, 2, 7, 2.0f, 1, r.nInBufferSize, r.nOutBufferSize, 1,
                                                          c.nDTREnable}));
  tyLine l = lineOf(pty(0));
  EXPECT_EQ(l.nSpeed, static_cast<speed_t>(B19200));
  EXPECT_TRUE(l.bTwoStopBits);

  // A changed device, as the production's properties apply it: the port
  // opens again with the new settings.
  c.nBaudRate = 38400;
  c.fStopBits = 1.0f;
  mapCtrlLogicalDevsToPhysicalDevs();
  openSerialControlDevices();
  l = lineOf(pty(0));
  EXPECT_EQ(l.nSpeed, static_cast<speed_t>(B38400));
  EXPECT_FALSE(l.bTwoStopBits);
}

// A production running with a serial cue-control port, its control-send
// port not found at the load: when its devices are bound again (cues
// imported) and the user plugs the port in and answers Retry, the ports are
// listed again, which closes them all. Both ports are open again afterwards,
// each with its own device's line settings.
TEST_F(RS232Ports, ARetryWhileAProductionRunsOpensThePortsWithTheirDevicesSettings) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  usePorts(2);
  const std::string sPlugged = pty(0).sSlave, sDesk = pty(1).sSlave;
  jixtest::useOnlySerialPorts(sDesk);
  initRS232Control();
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", sDesk},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Proj", sPlugged}});
  tyCueCtrlLogicalDev& c = grProd.aCueCtrlLogicalDevs[0];
  c.sLogicalDev = "C1";
  c.nDevType = JIX_DEVTYPE_RS232_IN;
  c.nBaudRate = 19200;
  c.nDataBits = 8;
  c.fStopBits = 2.0f;
  tyCtrlSendLogicalDev& p = grProd.aCtrlSendLogicalDevs[0];
  p.sLogicalDev = "Proj";
  p.nDevType = JIX_DEVTYPE_RS232_OUT;
  p.nBaudRate = 38400;
  p.nDataBits = 8;
  p.fStopBits = 1.0f;
  {
    // As the production was loaded: the projector's port missing, the
    // question cancelled, the ports opened.
    const jixtest::QuestionWatch cancel(1);
    initDevicesWhereReqd();
    EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 1);
    openSerialControlDevices();
  }
  ASSERT_EQ(lineOf(pty(1)).nSpeed, static_cast<speed_t>(B19200));

  int nAsked = 0;
  const jixtest::QuestionWatch answer([&] {
    if (nAsked++ == 0) jixtest::useOnlySerialPorts(sPlugged + ":" + sDesk);
    guiInjectClick(jixtest::QuestionWatch::kFirstButton + (nAsked == 1 ? 0 : 1), 5, 5);
  });
  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0);
  EXPECT_EQ(nAsked, 1);
  const int nDesk = getRS232ControlIndexForRS232PortAddress(sDesk, false);
  const int nProj = getRS232ControlIndexForRS232PortAddress(sPlugged, false);
  ASSERT_GE(nDesk, 0);
  ASSERT_GE(nProj, 0);
  EXPECT_TRUE(serialIsPortOpen(gaRS232Control[static_cast<size_t>(nDesk)].nSerialPortNo));
  EXPECT_TRUE(serialIsPortOpen(gaRS232Control[static_cast<size_t>(nProj)].nSerialPortNo));
  const tyLine desk = lineOf(pty(1)), proj = lineOf(pty(0));
  EXPECT_EQ(desk.nSpeed, static_cast<speed_t>(B19200)) << "the desk's port at its device's speed";
  EXPECT_TRUE(desk.bTwoStopBits);
  EXPECT_EQ(proj.nSpeed, static_cast<speed_t>(B38400)) << "the projector's port at its device's speed";
  EXPECT_FALSE(proj.bTwoStopBits);
  c = tyCueCtrlLogicalDev{};
  p = tyCtrlSendLogicalDev{};
}

class RS232Receive : public SerialFixture {
protected:
  void SetUp() override {
    SerialFixture::SetUp();
    usePorts(1);
    gaRS232Control[0].bRS232In = true;
    ASSERT_EQ(openSerialPortIfReqd(0), 1);
  }
  // The line's bytes arrive, then one receive pass reads them.
  void receive(const std::string& sBytes) {
    pty(0).send(sBytes);
    ASSERT_TRUE(waitForBytes(0, static_cast<int>(sBytes.size())));
    doRS232ReceivePass();
  }
};

TEST_F(RS232Receive, CarriageReturnsEndLinesAndOtherControlBytesAreDropped) {
  receive("AB\r\nCD\r");
  EXPECT_EQ(receivedLines(), (std::vector<std::string>{"AB\r", "CD\r"}));
  EXPECT_TRUE(gaRS232In[0].bComplete && gaRS232In[1].bComplete);
  gnRS232InCount = 0;
  receive("\r");  // a lone CR is no line
  receive(std::string("E\x01\x7f\xc3\tF\r", 7));
  EXPECT_EQ(receivedLines(), (std::vector<std::string>{"EF\r"}));
  EXPECT_EQ(gaRS232Control[0].sPartialLine, "");
  EXPECT_EQ(gaRS232Control[0].qPartialLineTime, 0);
}

// A line feed ends a line as a carriage return does; after a carriage
// return, in the same pass or the next, it ends a line of nothing: no line.
TEST_F(RS232Receive, LineFeedsEndLinesAndACarriageReturnWithItsLineFeedIsOneEnd) {
  using V = std::vector<std::string>;
  const struct { V passes; V lines; } cases[] = {
      {{"AB\nCD\n"}, {"AB\r", "CD\r"}},
      {{"AB\r\nCD\r\n"}, {"AB\r", "CD\r"}},
      {{"AB\r", "\nCD\r", "\n"}, {"AB\r", "CD\r"}},
      {{"AB\n\rCD\n\n"}, {"AB\r", "CD\r"}},
      {{"A", "B\n"}, {"AB\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.passes));
    gnRS232InCount = 0;
    for (const std::string& sPass : c.passes) receive(sPass);
    EXPECT_EQ(receivedLines(), c.lines);
    EXPECT_EQ(gaRS232Control[0].sPartialLine, "");
  }
}

TEST_F(RS232Receive, APartialLineWaitsOneSecondForItsEnd) {
  receive("x");
  EXPECT_EQ(gnRS232InCount, 0);
  EXPECT_EQ(gaRS232Control[0].sPartialLine, "x");
  gqNow += 1500;
  receive("y\r");
  EXPECT_EQ(receivedLines(), (std::vector<std::string>{"y\r"}));
  gnRS232InCount = 0;
  receive("v");
  gqNow += 1000;  // at most 1000 ms after its last byte the line goes on
  receive("w\r");
  EXPECT_EQ(receivedLines(), (std::vector<std::string>{"vw\r"}));
}

// A sender that never ends its line: what is kept stays bounded, the
// over-long line is dropped whole (the command at its end with it), and the
// next line is taken.
TEST_F(RS232Receive, ALineLongerThanTheBoundIsDroppedWholeAndTheNextLineIsTaken) {
  const std::string sLong(3000, 'A');
  receive(sLong.substr(0, 1500));
  EXPECT_EQ(gaRS232Control[0].sPartialLine.size(), 1500u);
  receive(sLong.substr(1500));
  EXPECT_LE(gaRS232Control[0].sPartialLine.size(), 2048u);
  receive("jixgo(\"1\")\rjixgotop\r");
  EXPECT_EQ(receivedLines(), (std::vector<std::string>{"jixgotop\r"}));
  EXPECT_EQ(gaRS232Control[0].sPartialLine, "");
  EXPECT_EQ(gaRS232Control[0].qPartialLineTime, 0);
}

TEST_F(RS232Receive, TextBeforeTheCommandWordAndLeadingBlanksAreCut) {
  receive("hello jixgotop\r   jixgo(\"1\")\r  plain\rxjIxstopall\r");
  EXPECT_EQ(receivedLines(), (std::vector<std::string>{"jixgotop\r", "jixgo(\"1\")\r", "plain\r", "jIxstopall\r"}));
  EXPECT_EQ(gaRS232In[0].qTimeReceived, gqNow);
}

TEST_F(RS232Receive, PiecesOfTextAreJoinedIntoTheirEntry) {
  handleRS232Input("jix", 0);
  ASSERT_EQ(gnRS232InCount, 1);
  EXPECT_FALSE(gaRS232In[0].bComplete);
  handleRS232Input("gotop\rnext", 0);
  ASSERT_EQ(gnRS232InCount, 2);
  EXPECT_EQ(gaRS232In[0].sMessage, "jixgotop\r");
  EXPECT_TRUE(gaRS232In[0].bComplete);
  EXPECT_EQ(gaRS232In[1].sMessage, "next");
  EXPECT_FALSE(gaRS232In[1].bComplete);
}

TEST_F(RS232Receive, AFullListDropsFurtherLinesInsteadOfOverrunning) {
  for (int i = 0; i < JIX_RS232_IN_ENTRIES + 3; i++) handleRS232Input("L" + std::to_string(i) + "\r", 0);
  EXPECT_EQ(gnRS232InCount, JIX_RS232_IN_ENTRIES);
  EXPECT_EQ(gaRS232In[JIX_RS232_IN_ENTRIES - 1].sMessage, "L100\r");
}

// The thread waits on its port while nothing comes (over a second it wakes a
// few times at most, where a read every 10 ms woke it a hundred times),
// takes a line from that wait, and a close ends it while it waits.
TEST_F(RS232Receive, TheReceiveThreadRunsFromStartToCloseAndWaitsOnItsPortMeanwhile) {
  sysSetMillisecondClock(nullptr);
  gnRS232InCount = 0;
  ASSERT_EQ(startRS232(), 1);
  EXPECT_TRUE(gbRS232Started);
  // The thread has named itself once it is active.
  for (int nTries = 0; nTries < 500 && getThreadState(JIX_THREAD_RS232_RECEIVE) != JIX_THREAD_STATE_ACTIVE; nTries++)
    usleep(5000);
  const long nWaits = jixtest::threadWaitsOver("serial in", 1000);
  ASSERT_GE(nWaits, 0) << "no thread named serial in";
  EXPECT_LE(nWaits, 20);
  pty(0).send("jixgotop\r");
  for (int nTries = 0; nTries < 500 && gnRS232InCount == 0; nTries++) usleep(5000);
  ASSERT_EQ(gnRS232InCount, 1);
  EXPECT_EQ(gaRS232In[0].sMessage, "jixgotop\r");
  EXPECT_LE(jixtest::threadWaitsOver("serial in", 500), 20);
  closeRS232();
  EXPECT_EQ(getThreadState(JIX_THREAD_RS232_RECEIVE), JIX_THREAD_STATE_STOPPED);
  EXPECT_FALSE(isThreadAlive(JIX_THREAD_RS232_RECEIVE));
  EXPECT_EQ(gaRS232Control[0].nSerialPortNo, 0);
}

// A cue 1 with a control-send sub-cue whose first message goes to sDev.
void addSerialSendCue(const std::string& sDev) {
  gnLastCue = 1;
  tyCue& c = aCue[1];
  c.sCue = "Q1";
  c.bSubTypeM = true;
  c.nFirstSubIndex = 1;
  tySub& s = aSub[1];
  s.sCue = "Q1";
  s.sSubLabel = "Q1";
  s.bSubTypeM = true;
  s.nCueIndex = 1;
  s.aCtrlSend[0].bRS232Send = true;
  s.aCtrlSend[0].sCMLogicalDev = sDev;
  gnLastSub = 1;
}

TEST_F(RS232Ports, AControlSendPortUsedForCueControlIsRefused) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C1", pty(0).sSlave},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Ser", pty(0).sSlave}});
  setRS232InOutInds(false);
  gaRS232Control[0].bRS232Out = false;  // the map checks kept it for input only
  addSerialSendCue("Ser");
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 0);
  const std::string sBoxes = boxes_.take();
  EXPECT_NE(sBoxes.find("RS232 Check\tSerial Port " + pty(0).sSlave +
                        " is required for Control Send cues (starting with Q1)"),
            std::string::npos)
      << sBoxes;
  EXPECT_NE(sBoxes.find("selected for RS232 Input"), std::string::npos) << sBoxes;
  EXPECT_EQ(aSub[1].aCtrlSend[0].nRS232CtrlPtr, 0);
}

// A control-send device ignored for the run at the load holds no port; its
// cue still names the port, and the user lets it be selected for output:
// the port opens with that device's line settings.
TEST_F(RS232Ports, APortSelectedForOutputWhenAskedOpensWithTheDevicesSettings) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Proj", pty(0).sSlave}});
  gaDev[0].bIgnoreDevThisRun = true;
  gaDev[0].nPhysDevPtr = -1;
  tyCtrlSendLogicalDev& p = grProd.aCtrlSendLogicalDevs[0];
  p.sLogicalDev = "Proj";
  p.nDevType = JIX_DEVTYPE_RS232_OUT;
  p.nBaudRate = 38400;
  p.nDataBits = 8;
  p.fStopBits = 2.0f;
  setRS232InOutInds(false);
  startRS232();
  ASSERT_FALSE(gaRS232Control[0].bRS232Out);
  addSerialSendCue("Proj");
  // The logged box takes its default answer, Yes.
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 1);
  EXPECT_NE(boxes_.take().find("Do you want JIX to select " + pty(0).sSlave + " for RS232 Output?"),
            std::string::npos);
  EXPECT_TRUE(gaRS232Control[0].bRS232Out);
  ASSERT_TRUE(serialIsPortOpen(gaRS232Control[0].nSerialPortNo));
  const tyLine l = lineOf(pty(0));
  EXPECT_EQ(l.nSpeed, static_cast<speed_t>(B38400)) << "the device's speed";
  EXPECT_TRUE(l.bTwoStopBits);
  p = tyCtrlSendLogicalDev{};
}

TEST_F(RS232Ports, AControlSendWithoutAPortIsAnError) {
  usePorts(0);
  useControlMap({{JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Ser", "/dev/ttyUSB9"}});
  addSerialSendCue("Ser");
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 0);
  EXPECT_NE(boxes_.take().find("Serial Device Ser is required for Control Send cues (starting with Q1) but no "
                               "serial device is available"),
            std::string::npos);
  EXPECT_EQ(aSub[1].aCtrlSend[0].nRS232CtrlPtr, -1);
}

TEST_F(RS232Ports, AnOutputPortThatDidNotOpenIsWarnedOncePerRun) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Ser", pty(0).sSlave}});
  setRS232InOutInds(false);
  pty(0).lockSlave();  // the port has gone
  startRS232();      // tries, and fails, to open it
  addSerialSendCue("Ser");
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 1);  // a warning leaves the result
  EXPECT_NE(boxes_.take().find("Warning! Serial Port "), std::string::npos);
  EXPECT_TRUE(gaRS232Control[0].bNotOpenWarned);
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 1);
  EXPECT_EQ(boxes_.take(), "");
}

TEST_F(RS232Ports, AnOpenOutputPortNeedsNoBoxAndADisabledCueIsNotChecked) {
  usePorts(1);
  useControlMap({{JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Ser", pty(0).sSlave}});
  setRS232InOutInds(false);
  startRS232();
  addSerialSendCue("Ser");
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 1);
  EXPECT_EQ(boxes_.take(), "");
  gaRS232Control[0].bRS232Out = false;
  aCue[1].bCueCurrentlyEnabled = false;
  EXPECT_EQ(checkRS232DevsForCtrlSends(false), 1);
  EXPECT_EQ(boxes_.take(), "");
}

}  // namespace
}  // namespace serialtest
