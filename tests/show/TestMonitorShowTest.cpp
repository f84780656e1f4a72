// The device test monitor: its window for each kind of device, its lines,
// timecode and clearing, closing by Return, Escape and its buttons (offscreen,
// texts read back, PNGs); and in a whole show, serial lines down a
// pseudo-terminal and network text from socat that appear in the monitor
// and are not carried out while it is open; and an OSC Go from oscsend
// among the operator's Go and hotkey during a fade-in.
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FreePorts.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "TimecodeFeed.h"
#include "playback/HotkeyTable.h"
#include "startup/StartUpPhases.h"
#include "SocatClient.h"
#include "TempHome.h"
#include "common/DisplayTexts.h"
#include "common/MenuItems.h"
#include "control/Network.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/fmMidiTest.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/net/Net.h"
#include "platform/net/Serial.h"
#include "playback/Threads.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace {

using showtest::framesOf;
using showtest::ShowFixture;
using showtest::active;

// Reads the monitor's list gadget back row by row, so it sees what has already reached the window.
// A line that another thread has handed over is missing until a turn of the main loop puts it in
// the list, which is why callers wait with pumpUntil.
std::vector<std::string> monitorLines() {
  std::vector<std::string> a;
  for (int i = 0; i < guiCountGadgetItems(gWMT.lstTestMidiInfo); i++)
    a.push_back(guiGetGadgetItemText(gWMT.lstTestMidiInfo, i));
  return a;
}

// Ends every row with a newline, so a search text that ends in one also proves that nothing
// follows on that row.
std::string joined(const std::vector<std::string>& a) {
  std::string s;
  for (const std::string& l : a) s += l + "\n";
  return s;
}

// Runs the main loop's turns until the predicate holds (generous deadline);
// the splash that a load asks for has no place here.
bool pumpUntil(const std::function<bool()>& pred, int nWallMs = 30000) {
  gbShowSplashReqd = false;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWallMs);
  while (!pred()) {
    // At the deadline the predicate is asked one last time, so a condition met by the final turn
    // still counts. A condition that already holds on entry returns true without any event being
    // handled.
    if (std::chrono::steady_clock::now() >= tEnd) return pred();
    handleOneWindowEvent(10);
  }
  return true;
}

// Gives each test an offscreen window layer and the English texts. The monitor is opened by the
// tests themselves, since its kind differs from one to the next.
class TestMonitor : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
  }
  void TearDown() override {
    // The window goes before the layer it lives in. Some tests have already closed the monitor by
    // this point, so unloading has to work with no window open.
    WMT_Form_Unload();
    jixtest::stopGui();  // the tests after it start without a window layer, as a program does
  }
};

TEST_F(TestMonitor, EachKindOfDeviceHasItsTitleCaptionAndTimecodeField) {
  struct Case {
    int nKind;
    const char* sTitle;
    const char* sCaption;
    bool bMTC;
    const char* sPng;
  };
  const Case cases[] = {
      {JIX_MONITOR_MIDI, "MIDI Test", "Monitored Incoming MIDI Messages", true, "monitor-midi.png"},
      {JIX_MONITOR_RS232, "RS232 Test", "Monitored Incoming RS232 Messages", false, "monitor-rs232.png"},
      {JIX_MONITOR_NETWORK, "Network Test", "Monitored Incoming Network Messages", false, "monitor-network.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sTitle);
    // Checked on every round, so a flag left standing by the previous kind's unload would be
    // caught here.
    EXPECT_FALSE(gbTestMonitorOpen);
    WMT_Form_Show(c.nKind, 1, -1);
    ASSERT_TRUE(guiIsWindow(WMT));
    EXPECT_TRUE(gbTestMonitorOpen);
    EXPECT_EQ(guiGetWindowTitle(WMT), c.sTitle);
    EXPECT_EQ(guiGetGadgetText(gWMT.lblMidiTestInfo), c.sCaption);
    EXPECT_EQ(guiGadgetHidden(gWMT.lblMTC), !c.bMTC);
    EXPECT_EQ(guiGadgetHidden(gWMT.lblMTCValue), !c.bMTC);
    EXPECT_EQ(guiGetGadgetText(gWMT.lblMTC), "External MTC");
    // The value a new window shows has a space on either side. A value set later, or reset by
    // Clear, is compared without them.
    EXPECT_EQ(guiGetGadgetText(gWMT.lblMTCValue), " 00:00:00:00 ");
    EXPECT_EQ(guiGetGadgetText(gWMT.cmdClear), "Clear");
    EXPECT_EQ(guiGetGadgetText(gWMT.cmdOK), "Close");
    WMT_addListItem("Port 1", "Note On 60", "");
    // A non-empty third argument becomes a row of its own, indented after the port name, while an
    // empty one adds nothing. The three calls here therefore give four rows, the last without a
    // port because it goes through the plain-line call.
    WMT_addListItem("Port 1", "Control Change 7", "Master Fader");
    WMT_addMiscListItem("jixgo(\"Q1\"): Activate Cue Q1");
    // The time is packed one byte to a part: hours in the top byte, then minutes, seconds and
    // frames. 1, 2, 3 and 4 here read 01:02:03:04.
    if (c.bMTC) WMT_setMTCValue(1 << 24 | 2 << 16 | 3 << 8 | 4);
    EXPECT_EQ(monitorLines(), (std::vector<std::string>{"Port 1: Note On 60", "Port 1: Control Change 7",
                                                        "Port 1:   Master Fader", "jixgo(\"Q1\"): Activate Cue Q1"}));
    // The newest line was brought into view; nothing stays highlighted.
    EXPECT_EQ(guiGetGadgetState(gWMT.lstTestMidiInfo), -1);
    if (c.bMTC) {
      EXPECT_EQ(guiGetGadgetText(gWMT.lblMTCValue), "01:02:03:04");
    }
    EXPECT_TRUE(guiSaveWindowPNG(WMT, jixtest::artefactDir() + "/" + c.sPng));
    WMT_Form_Unload();
    EXPECT_FALSE(guiIsWindow(WMT));
    EXPECT_FALSE(gbTestMonitorOpen);
  }
  // Closed, nothing is listed anywhere.
  WMT_addMiscListItem("late");
  // Opening again must give an empty list. This shows that the line added while the window was
  // closed was dropped, not kept for the next opening.
  WMT_Form_Show(JIX_MONITOR_NETWORK, 0, -1);
  EXPECT_TRUE(monitorLines().empty());
}

TEST_F(TestMonitor, ClearEmptiesTheListAndResetsTheTimecode) {
  WMT_Form_Show(JIX_MONITOR_MIDI, 0, -1);
  WMT_addMiscListItem("one");
  WMT_setMTCValue(10 << 24 | 59 << 16 | 58 << 8 | 24);
  EXPECT_EQ(guiGetGadgetText(gWMT.lblMTCValue), "10:59:58:24");
  // The click is only injected here. The button's action runs in a later turn of the main loop, so
  // the list has to be waited for before the timecode is read.
  guiInjectClick(gWMT.cmdClear, 5, 5);
  ASSERT_TRUE(pumpUntil([] { return monitorLines().empty(); }));
  EXPECT_EQ(guiGetGadgetText(gWMT.lblMTCValue), "00:00:00:00");
  EXPECT_TRUE(gbTestMonitorOpen);
}

// The timecode stands in yellow on black beside its caption, which is shown
// whole however long a language makes it.
TEST_F(TestMonitor, TimecodeStandsYellowOnBlackBesideItsWholeCaption) {
  const std::string sLong = "External MIDI Timecode As Now Received";
  // The overlay is tab-separated, a group line followed by a line with the text's name and
  // wording, and an empty result means it was accepted. It has to be in place before the window
  // opens, because the caption is read from the window as it was built.
  EXPECT_TRUE(layOverEnglish("\t_GROUP_\tWMT\n0000\tlblMTC\t" + sLong + "\n", "long.lang").empty());
  WMT_Form_Show(JIX_MONITOR_MIDI, 0, -1);
  const int nCaption = gWMT.lblMTC, nValue = gWMT.lblMTCValue;
  EXPECT_EQ(guiGetGadgetText(nCaption), sLong);
  EXPECT_GE(guiGadgetWidth(nCaption), guiGadgetRequiredWidth(nCaption));
  // The value must start to the right of the caption's actual right edge, so a layout with a fixed
  // position for the value would fail with this long text.
  EXPECT_GT(guiGadgetX(nValue), guiGadgetX(nCaption) + guiGadgetWidth(nCaption));
  EXPECT_GE(guiGadgetWidth(nValue), guiGadgetRequiredWidth(nValue));
  // Red is the lowest byte and green the next, so both at 255 with no blue make yellow.
  EXPECT_EQ(guiGetGadgetColor(nValue, GUI_COLOR_FRONT), 255 | 255 << 8);
  EXPECT_EQ(guiGetGadgetColor(nValue, GUI_COLOR_BACK), 0);
  // The language texts are shared by the whole program, so the long caption is replaced by English
  // again before other tests run.
  loadENUS();
}

TEST_F(TestMonitor, ReturnEscapeTheCloseBoxAndTheCloseButtonCloseIt) {
  // Each closer reads the window and gadget numbers when it is called, not when the table is
  // built. That matters because every round opens a new window.
  const std::vector<std::function<void()>> closers = {
      [] {
        tyGuiEvent ev;
        ev.kind = GUI_EVENT_MENU;
        ev.window = WMT;
        ev.menu = JIX_mnuKeyboardReturn;
        guiPostEvent(ev);
      },
      [] {
        tyGuiEvent ev;
        ev.kind = GUI_EVENT_MENU;
        ev.window = WMT;
        ev.menu = JIX_mnuKeyboardEscape;
        guiPostEvent(ev);
      },
      [] { guiInjectCloseRequest(WMT); },
      [] { guiInjectClick(gWMT.cmdOK, 5, 5); },
  };
  for (size_t i = 0; i < closers.size(); i++) {
    SCOPED_TRACE(i);
    WMT_Form_Show(JIX_MONITOR_RS232, 1, -1);
    ASSERT_TRUE(gbTestMonitorOpen);
    closers[i]();
    // The closers only queue an event, so the window is still there until the main loop has
    // handled it.
    EXPECT_TRUE(pumpUntil([] { return !guiIsWindow(WMT); }));
    EXPECT_FALSE(gbTestMonitorOpen);
  }
}

TEST_F(TestMonitor, LinesFromOtherThreadsArriveInOrderAtTheMainThreadsNextTurn) {
  WMT_Form_Show(JIX_MONITOR_MIDI, 0, -1);
  std::thread t([] {
    // The second row is added for 0, 10, 20, 30 and 40, so the 50 calls make 55 rows.
    for (int i = 0; i < 50; i++) WMT_addListItem("In", std::to_string(i), i % 10 == 0 ? "extra" : "");
    WMT_setMTCValue(5 << 8);
  });
  // Joining first means that every line has been handed over before the list is looked at. An
  // empty list then proves that the other thread did not touch the gadget itself.
  t.join();
  EXPECT_TRUE(monitorLines().empty());  // handed over, not yet shown
  ASSERT_TRUE(pumpUntil([] { return monitorLines().size() == 55; })) << monitorLines().size();
  std::vector<std::string> aExpected;
  for (int i = 0; i < 50; i++) {
    aExpected.push_back("In: " + std::to_string(i));
    if (i % 10 == 0) aExpected.push_back("In:   extra");
  }
  EXPECT_EQ(monitorLines(), aExpected);
  EXPECT_EQ(guiGetGadgetText(gWMT.lblMTCValue), "00:00:05:00");
}

// ---- Serial cue control down a pseudo-terminal.

class SerialMonitorShow : public ShowFixture {
protected:
  // The test holds the master end of a pseudo-terminal and gives the show the other end as its
  // only serial port. Bytes written to the master then arrive as if from a device on the line.
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, and
    // O_CLOEXEC keeps programs started later from inheriting it.
    nMaster_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(nMaster_, 0);
    // The other end can't be opened until it has been granted and unlocked. Its name is copied
    // into a string at once, since ptsname may reuse its buffer.
    ASSERT_EQ(grantpt(nMaster_), 0);
    ASSERT_EQ(unlockpt(nMaster_), 0);
    sPort_ = ptsname(nMaster_);
    // Both variables must be set before initRS232Control builds its port entries. The assertion
    // after that call checks that entry 0 is the pseudo-terminal and not a port of the machine.
    setenv("JIX_SERIAL_NO_SYSTEM_PORTS", "1", 1);
    setenv("JIX_SERIAL_EXTRA_PORTS", sPort_.c_str(), 1);
    addOutput("Front", "1-2");
    for (const char* sLabel : {"Q1", "Q2"}) addAudioSub(addCue(sLabel), {constTone(std::string(sLabel) + ".wav", framesOf(10000), 0.25f)});
    load();
    initRS232Control();
    ASSERT_EQ(gaRS232Control[0].sRS232PortAddress, sPort_);
    gaRS232Control[0].bRS232In = true;
    gnRS232InState = 1;
    ASSERT_EQ(openSerialPortIfReqd(0), 1);
  }
  void TearDown() override {
    WMT_Form_Unload();
    // The show lets go of its end before the master is closed. The counters and environment
    // variables belong to the whole process, so they are put back, or a later test would be
    // offered a port that no longer exists.
    closeRS232();
    gnRS232InState = 0;
    gnRS232InCount = 0;
    close(nMaster_);
    unsetenv("JIX_SERIAL_NO_SYSTEM_PORTS");
    unsetenv("JIX_SERIAL_EXTRA_PORTS");
    ShowFixture::TearDown();
  }
  // Carries one line all the way through: write it, wait until it has arrived, read it in a single
  // receive pass, then let the show and the main thread act on it. Because the pass is called
  // directly, the result does not depend on a thread's timing.
  void sendLine(const std::string& sLine) {
    ASSERT_EQ(write(nMaster_, sLine.data(), sLine.size()), static_cast<ssize_t>(sLine.size()));
    const int nPortNo = gaRS232Control[0].nSerialPortNo;
    // Waits at most 5000 times 2 ms, about ten seconds, and goes on as soon as the bytes are
    // there.
    for (int nTries = 0; nTries < 5000 && serialBytesWaiting(nPortNo) < static_cast<int>(sLine.size()); nTries++)
      usleep(2000);
    // The count must match exactly, for instance 6 for "hello" and its return. More would mean
    // bytes left over from an earlier line, fewer a line cut short.
    ASSERT_EQ(serialBytesWaiting(nPortNo), static_cast<int>(sLine.size()));
    doRS232ReceivePass();
    step();
    mainThreadTurn();
  }
  int nMaster_ = -1;
  std::string sPort_;
};

TEST_F(SerialMonitorShow, ALineIsListedNotCarriedOutWhileTheMonitorIsOpen) {
  WMT_Form_Show(JIX_MONITOR_RS232, 0, -1);
  sendLine("jixgo(\"Q2\")\r");
  sendLine("hello\r");
  // Gives a cue started by mistake time to show itself. The tones last ten seconds, so such a cue
  // would still be active when checked.
  run(300);
  EXPECT_FALSE(active(2));
  EXPECT_EQ(gnCueToGo, 1);
  // A recognised command gets a second, indented row saying what it would do. Text that is no
  // command is listed alone.
  EXPECT_EQ(monitorLines(), (std::vector<std::string>{"jixgo(\"Q2\")", "  Activate Cue Q2", "hello"}));
  EXPECT_TRUE(guiSaveWindowPNG(WMT, jixtest::artefactDir() + "/monitor-serial-input.png"));
  // Closed, the same line plays its cue.
  WMT_Form_Unload();
  sendLine("jixgo(\"Q2\")\r");
  EXPECT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
}

// ---- Received timecode passing a timecode cue.

class TimecodeMonitorShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    // The chase state outlives a single show, so it is reset here and again in TearDown.
    showtest::mtcResetChase();
    addOutput("Front", "1-2");
    const int q = addCue("Q1", JIX_ACT_MTC);
    aCue[q].nMTCStartTime = showtest::mtcTime(10000);
    addAudioSub(q, {constTone("q1.wav", framesOf(2000), 0.5f)});
    load();
    ASSERT_EQ(nLastCueForMTC, 0);
    // The monitor puts this name before the rows it lists for received timecode.
    grMTCReceive.sMTCDevName = "TC In";
  }
  void TearDown() override {
    WMT_Form_Unload();
    showtest::mtcResetChase();
    ShowFixture::TearDown();
  }
};

// While the monitor is open the input callback runs the chase on each
// assembled time: the cue is listed with the time and its label, not played;
// closed again, a new full frame at the cue's time plays it.
TEST_F(TimecodeMonitorShow, ACuePassedIsListedNotPlayedWhileTheMonitorIsOpen) {
  WMT_Form_Show(JIX_MONITOR_MIDI, 0, -1);
  showtest::mtcFullFrame(9000);
  // The last three times are 40 ms apart and step up to the cue's time at 10000 and just past it.
  // The row must appear once, although 10040 is also beyond the cue.
  for (int64_t t : {9000, 9960, 10000, 10040}) {
    showtest::mtcQuarterFrames(t);
    EXPECT_FALSE(checkArrayCueForMTC()) << t;
  }
  ASSERT_TRUE(pumpUntil([] { return !monitorLines().empty(); }));
  run(200);
  EXPECT_EQ(monitorLines(), (std::vector<std::string>{"TC In: 00:00:10:00 Play Cue Q1"}));
  EXPECT_FALSE(active(1));
  // Listing a cue must not record it as fired, or it might be taken as already played once the
  // monitor is closed.
  EXPECT_EQ(grMTCReceive.sLastFired, "");
  WMT_Form_Unload();
  showtest::mtcFullFrame(10000);
  // With the monitor closed, the main loop's own work acts on the received time, and the test
  // calls it directly. The text recorded as fired is the monitor's row without the device name.
  doMTCMainLoopWork();
  EXPECT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 1000));
  EXPECT_EQ(grMTCReceive.sLastFired, "00:00:10:00 Play Cue Q1");
}

// ---- Network text from socat to the show's own server.

using jixtest::freePort;
int freeTcpPort() { return freePort(NET_TCP); }

// Runs a program to its end; true when it ended with exit code 0.
bool runToEnd(const std::vector<std::string>& argv) {
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(nNull, 1);
    dup2(nNull, 2);
    std::vector<char*> a;
    // execvp wants non-const pointers but does not change the strings, and the array must end with
    // a null pointer.
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    // Reached only when the program could not be started. _exit skips the exit handlers and
    // buffered output copied from the parent, and 127 makes runToEnd return false.
    _exit(127);
  }
  if (pid <= 0) return false;
  const int nStatus = jixtest::waitChild(pid, "the peer program " + argv[0], 60);
  // The exit code means something only after a normal exit, so a child ended by a signal counts as
  // a failure.
  return nStatus != -1 && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

bool anyLineHas(const std::string& sPart) {
  for (const std::string& s : monitorLines())
    if (s.find(sPart) != std::string::npos) return true;
  return false;
}

class NetworkMonitorShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    // The port is picked first because it becomes part of the device's settings, which the load
    // uses to open the server.
    nPort_ = freeTcpPort();
    ASSERT_GT(nPort_, 0);
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(4000), 0.5f)});
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(4000), 0.25f)});
    const int nSlot = addNetworkCueControl(nPort_);
    load();
    // The device's slot in the production and its entry in gaNetworkControl are separate indexes,
    // so the slot is translated once the load has filled the table.
    const int n = networkCueControlEntry(nSlot);
    ASSERT_GE(n, 0);
    ASSERT_NE(gaNetworkControl[static_cast<size_t>(n)].nServerConnection, 0);
    ASSERT_EQ(netServerPort(gaNetworkControl[static_cast<size_t>(n)].nServerConnection), nPort_);
    // The network thread starts in its own time, so this waits by the real clock. Text sent before
    // it is active might not be read in time.
    ASSERT_TRUE(stepUntilInRealTime([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }, 30000));
  }
  void TearDown() override {
    WMT_Form_Unload();
    // The server is stopped before the base fixture takes the show down, so no received text can
    // reach a show that is being dismantled.
    stopNetwork();
    ShowFixture::TearDown();
  }
  int nPort_ = 0;
};

TEST_F(NetworkMonitorShow, TextFromAClientIsListedNotCarriedOutWhileTheMonitorIsOpen) {
  WMT_Form_Show(JIX_MONITOR_NETWORK, 0, -1);
  jixtest::SocatClient client(nPort_);
  ASSERT_TRUE(client.send("jixgo(\"Q2\")\r\n"));
  const auto listed = [] {
    for (const std::string& s : monitorLines())
      if (s.find("jixgo(\"Q2\")") != std::string::npos) return true;
    return false;
  };
  // The network thread hands the line over; the main loop's turns show it.
  ASSERT_TRUE(pumpUntil([&] {
    step();
    return listed();
  })) << joined(monitorLines());
  run(300);
  EXPECT_FALSE(active(2));
  EXPECT_EQ(gnCueToGo, 1);
  const std::vector<std::string> aLines = monitorLines();
  // Unlike the serial case, the action stands on the same row as the text. The newline in the
  // search makes sure the row ends there.
  EXPECT_NE(joined(aLines).find("jixgo(\"Q2\"): Activate Cue Q2\n"), std::string::npos) << joined(aLines);
  // The server's connection text is listed as well.
  EXPECT_EQ(aLines.front().rfind("Network connection accepted from 127.0.0.1:", 0), 0u) << joined(aLines);
  EXPECT_TRUE(guiSaveWindowPNG(WMT, jixtest::artefactDir() + "/monitor-network-input.png"));
  // Closed, the next text plays its cue.
  WMT_Form_Unload();
  jixtest::SocatClient client2(nPort_);
  ASSERT_TRUE(client2.send("jixgo(\"Q2\")\r\n"));
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, 30000));
}

// ---- OSC from liblo's oscsend to a UDP cue-control device of the show.

class OSCMonitorShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    nPort_ = freePort(NET_UDP);
    ASSERT_GT(nPort_, 0);
    addCues();
    const int nSlot = addNetworkCueControl(nPort_);
    // Protocol and message format have to be set before the load, which opens the server from
    // them.
    grProd.aCueCtrlLogicalDevs[static_cast<size_t>(nSlot)].nNetworkProtocol = NET_UDP;
    grProd.aCueCtrlLogicalDevs[static_cast<size_t>(nSlot)].nNetworkMsgFormat = 1;  // OSC
    load();
    const int n = networkCueControlEntry(nSlot);
    ASSERT_GE(n, 0);
    ASSERT_NE(gaNetworkControl[static_cast<size_t>(n)].nServerConnection, 0);
    ASSERT_TRUE(stepUntilInRealTime([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }, 30000));
  }
  void TearDown() override {
    WMT_Form_Unload();
    stopNetwork();
    ShowFixture::TearDown();
  }
  // Lets a derived show bring its own cues and keep the rest of SetUp. The override is reached
  // because the call comes from SetUp and not from a constructor.
  virtual void addCues() {
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(4000), 0.5f)});
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(4000), 0.25f)});
  }
  // The message parts follow the host and port, as in "/cue/go", "s", "Q2" for address, type and
  // argument. True means only that oscsend ended well. UDP confirms nothing, so callers still wait
  // for the effect.
  bool oscsend(const std::vector<std::string>& aMsg) {
    std::vector<std::string> argv{"oscsend", "127.0.0.1", std::to_string(nPort_)};
    argv.insert(argv.end(), aMsg.begin(), aMsg.end());
    return runToEnd(argv);
  }
  int nPort_ = 0;
};

TEST_F(OSCMonitorShow, AnOSCGoIsListedNotCarriedOutWhileTheMonitorIsOpen) {
  WMT_Form_Show(JIX_MONITOR_NETWORK, 0, -1);
  ASSERT_TRUE(oscsend({"/cue/go", "s", "Q2"}));
  ASSERT_TRUE(pumpUntil([&] {
    step();
    return anyLineHas("/cue/go");
  })) << joined(monitorLines());
  run(300);
  EXPECT_FALSE(active(2));
  EXPECT_EQ(gnCueToGo, 1);
  // The sender's first datagram is its connection, listed as well.
  const std::vector<std::string> aLines = monitorLines();
  ASSERT_EQ(aLines.size(), 2u) << joined(aLines);
  EXPECT_EQ(aLines[0].rfind("Network connection accepted from 127.0.0.1:", 0), 0u) << joined(aLines);
  // The row gives the address, the type tag with its leading comma, the argument and then the
  // action it stands for.
  EXPECT_EQ(aLines[1], "Network In: /cue/go ,s Q2: Play Cue Q2");
  EXPECT_TRUE(guiSaveWindowPNG(WMT, jixtest::artefactDir() + "/monitor-osc-input.png"));
  // Closed, the same message plays its cue.
  WMT_Form_Unload();
  ASSERT_TRUE(oscsend({"/cue/go", "s", "Q2"}));
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, 30000));
}

// An outside Go among the operator's: Q1 fades in from the operator's Go,
// oscsend's "/ctrl/go" plays Q2 during the fade, the operator's hotkey and
// next Go play theirs; each cue on its own output, heard once and whole,
// and the Go pointer at the end of the list after the three.
class OSCGoShow : public OSCMonitorShow {
protected:
  void addCues() override {
    initHotkeyArray();
    gaCurrHotkey = {};
    const char* aOut[] = {"1-2", "3-4", "5-6", "7-8"};
    const char* aName[] = {"Front", "Back", "Side", "Hot"};
    // Each cue has its own stereo pair, so in the rendered file Q1 is read on channel 0, Q2 on 2,
    // Q3 on 4 and the hotkey's cue on 6, even while they overlap.
    for (int i = 0; i < 4; i++) addOutput(aName[i], aOut[i]);
    const auto cue = [&](const std::string& sLabel, int nOut, int nMs, int nFadeIn, int nMethod = 0) {
      const int q = addCue(sLabel, nMethod);
      // Every sample of an index tone tells its position in the file, which is how the test can
      // prove that a cue was heard without a gap or repeat.
      showtest::tyItemSpec item{indexTone(sLabel + ".wav", framesOf(nMs))};
      item.sOutput = aName[nOut];
      item.nFadeInTime = nFadeIn;
      addAudioSub(q, item);
      return q;
    };
    cue("Q1", 0, 3000, 1000);
    cue("Q2", 1, 1500, -2);
    cue("Q3", 2, 1000, -2);
    const int h = cue("H", 3, 800, -2, JIX_ACT_HK_TRIGGER);
    aCue[h].sHotkey = "A";
  }
  // The first frame heard on the channel, -1 for none.
  static int64_t firstHeard(const audiotest::tyWav& w, int ch) {
    for (int64_t f = 0; f < w.frames(); f++)
      if (w.at(f, ch) != 0.0f) return f;
    return -1;
  }
};

TEST_F(OSCGoShow, AnOSCGoDuringAFadeInPlaysTheNextCueAndTheOperatorsKeysGoOn) {
  const int64_t f1 = go();
  run(500);  // past the double-click guard, which outside Gos keep too
  ASSERT_TRUE(oscsend({"/ctrl/go"}));
  // The datagram arrives in real time while the show's clock is stepped, so the frame where Q2
  // starts can't be known beforehand. It is found in the rendered file further down.
  ASSERT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, 30000));
  EXPECT_EQ(gnCueToGo, 3);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_FADING_IN) << "Q1's fade goes on";
  // Taken just before the key, so it is the frame on which the hotkey's cue must first be heard.
  const int64_t fH = frame();
  WMN_processHotkey(0);
  mainThreadTurn();
  run(600);
  const int64_t f3 = go();
  ASSERT_TRUE(reaches(3, JIX_CUE_STATE_COMPLETED, 3000));
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 3000));
  // The pointer reaches the end after Q3, although the hotkey's cue stands after it in the list:
  // Go passes over that one.
  EXPECT_EQ(gnCueToGo, gnCueEnd);
  // Exactly one entry into playing for each of the four cues shows that no Go or key was acted on
  // twice.
  for (int q = 1; q <= 4; q++) EXPECT_EQ(showtest::timesEntered(*this, q, JIX_CUE_STATE_PLAYING), 1) << q;
  const audiotest::tyWav w = heard();
  // The fade starts from zero gain, so the frame of the Go itself is silent and the next is the
  // first one heard. The cues without a fade are heard on their very first frame.
  EXPECT_EQ(firstHeard(w, 0), f1 + 1) << "Q1's fade-in from silence at the operator's Go";
  EXPECT_EQ(firstHeard(w, 4), f3) << "Q3 from the operator's second Go";
  EXPECT_EQ(firstHeard(w, 6), fH) << "the hotkey's cue from its key";
  const int64_t f2 = firstHeard(w, 2);
  EXPECT_GT(f2, f1 + framesOf(500)) << "Q2 from the outside Go";
  EXPECT_LT(f2, f1 + framesOf(1000)) << "within Q1's fade-in";
  EXPECT_EQ(showtest::firstWrongIndex(w, 2, f2, 0, framesOf(1500)), -1) << "Q2 whole";
  EXPECT_EQ(showtest::firstWrongIndex(w, 4, f3, 0, framesOf(1000)), -1) << "Q3 whole";
  EXPECT_EQ(showtest::firstWrongIndex(w, 6, fH, 0, framesOf(800)), -1) << "the hotkey's cue whole";
  // During the fade the samples are scaled and no longer tell their position. The check starts
  // 1000 ms in and covers the remaining 2000 ms of the 3000 ms file.
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f1 + framesOf(1000), framesOf(1000), framesOf(2000)), -1)
      << "Q1 past its fade-in as its file";
}

}  // namespace
