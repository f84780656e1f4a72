// Whole shows whose cues send HTTP requests to a python3 server on a
// loopback port: control sends to an HTTP device (a reply, a reply that is
// not OK, a refused port) and a note whose description is a request. The
// requests run on the HTTP worker, so each test waits for its result.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HttpTestServer.h"
#include "ShowFixture.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/http.h"
#include "devmap/DevMapHandler.h"
#include "startup/Lang.h"
#include "mainwin/fmMain.h"
#include "prodfile/CueFileHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/HttpWorker.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "playback/SamQueue.h"
#include "prodeditor/fmEditProdDevs.h"
#include "platform/midi/Midi.h"
#include "startup/Globals.h"

namespace {

using showtest::ShowFixture;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kStatusOK = 2, kStatusWarning = 3, kStatusError = 5;

// A loopback port bound but not listening: connects to it are refused.
int refusedPort(int& fd) {
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    return 0;
  return ntohs(a.sin_port);
}

// Asks the server, through a socket of the test's own, to answer its held
// request; true when it said so.
bool releaseHeldReply(int nPort) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(nPort));
  // The server's reply is waited for up to 10 s, then taken as not come.
  const timeval tLimit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tLimit, sizeof tLimit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tLimit, sizeof tLimit);
  std::string sReply;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::string sReq = "GET /release HTTP/1.0\r\n\r\n";
    if (::send(fd, sReq.data(), sReq.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(sReq.size())) {
      char buf[512];
      ssize_t n;
      while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) sReply.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return sReply.rfind("HTTP/1.1 200 OK", 0) == 0;
}

class HTTPShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_GT(server.port(), 0) << "the python3 test server did not start";
    addOutput("Front", "1-2");
    WMN_setStatusField("", 0, 0, 0);
  }
  void TearDown() override {
    if (fdRefused_ >= 0) ::close(fdRefused_);
    // A test with a MIDI device leaves no port behind.
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gnMidiSendState = 0;
    ShowFixture::TearDown();
  }
  // The HTTP device sName in control-send slot nSlot, whose common start is sStart.
  static void httpDevice(int nSlot, const std::string& sName, const std::string& sStart) {
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nSlot)];
    d.sLogicalDev = sName;
    d.nDevType = JIX_DEVTYPE_HTTP_REQUEST;
    d.sHTTPStart = sStart;
  }
  // A cue whose control-send sub-cue holds one message per pair (device, text).
  int httpSendCue(const std::string& sLabel, const std::vector<std::pair<std::string, std::string>>& aMessages) {
    const int c = addCue(sLabel);
    const int s = addSub(c, "M");
    for (size_t n = 0; n < aMessages.size(); n++) {
      tyCtrlSend& m = aSub[s].aCtrlSend[n];
      m.sCMLogicalDev = aMessages[n].first;
      m.nCSDevType = JIX_DEVTYPE_HTTP_REQUEST;
      m.sEnteredString = aMessages[n].second;
    }
    return c;
  }
  // A cue with one control message to the HTTP device "Web", whose common
  // start is sStart.
  void httpCue(const std::string& sStart, const std::string& sText) {
    httpDevice(0, "Web", sStart);
    httpSendCue("Q1", {{"Web", sText}});
  }
  // Gives the main thread its turns until pred holds, polling for up to
  // nLimitMs of real time: the worker's request takes real time, however
  // fast the show's clock runs.
  bool mainThreadSees(const std::function<bool()>& pred, int nLimitMs = 15000) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
    while (std::chrono::steady_clock::now() < tEnd) {
      mainThreadTurn();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Until the control send's status text has come back.
  bool statusArrives() {
    return mainThreadSees([] { return !grCtrlSendWork.sCtrlSendStatus.empty(); });
  }
  jixtest::HttpTestServer server;
  int fdRefused_ = -1;
};

TEST_F(HTTPShow, AControlSendReachesTheServerAndShowsItsReply) {
  httpCue(server.url("/") + " ", "cue?n=3");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(statusArrives());
  EXPECT_TRUE(server.waitForRequest("GET /cue?n=3 HTTP/1.1"));
  EXPECT_EQ(gnSimpleHTTPStatus, 200);
  const std::string& s = grCtrlSendWork.sCtrlSendStatus;
  EXPECT_EQ(s.rfind("GET /cue?n=3 HTTP/1.1\r\n", 0), 0u) << s;
  EXPECT_EQ(s.substr(s.size() - 22), "\r\nControl message sent") << s;
  EXPECT_EQ(gnStatusKind, kStatusOK);
}

TEST_F(HTTPShow, AReplyThatIsNotOkIsShownAsAWarning) {
  httpCue(server.url(""), "/status404");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(statusArrives());
  EXPECT_EQ(gnSimpleHTTPStatus, 404);
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Not Found\r\nControl message sent");
  EXPECT_EQ(gnStatusKind, kStatusWarning);
}

// A server that answers OK with no body (as many a device does to a
// command) has taken the request: the message counts as sent, not failed.
TEST_F(HTTPShow, AnOkReplyWithoutABodyCountsTheMessageSent) {
  httpCue(server.url(""), "/empty");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(statusArrives());
  EXPECT_TRUE(server.waitForRequest("GET /empty HTTP/1.1"));
  EXPECT_EQ(gnSimpleHTTPStatus, 200);
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Control message sent");
  EXPECT_EQ(gnStatusKind, kStatusOK);
}

TEST_F(HTTPShow, ARefusedPortFailsTheMessageAndTheCueStillCompletes) {
  const int nPort = refusedPort(fdRefused_);
  ASSERT_GT(nPort, 0);
  httpCue("http://127.0.0.1:" + std::to_string(nPort) + "/", "go");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(statusArrives());
  EXPECT_EQ(gnSimpleHTTPStatus, -3);
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Failed to send #1.");
  EXPECT_EQ(gnStatusKind, kStatusError);
}

TEST_F(HTTPShow, ANoteWhoseDescriptionIsARequestSendsIt) {
  const int q1 = addCue("Q1");
  aCue[q1].sDescr = "$" + server.url("/go?x=1");
  addSub(q1, "N");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  EXPECT_TRUE(server.waitForRequest("GET /go?x=1 HTTP/1.1"));
  EXPECT_TRUE(mainThreadSees([] { return !httpWorkBusy(); }));
  EXPECT_EQ(gnSimpleHTTPStatus, 200);
}

// The server holds its reply until the test asks it to answer: meanwhile the
// cue has completed, its status text is still to come and the next cue (a
// note with a request of its own to the same server) plays, and its request
// goes out at once, without waiting for the held reply; that reply then
// shows as the status text.
TEST_F(HTTPShow, TheCueGoesOnWhileTheServerHoldsItsReply) {
  httpCue(server.url(""), "/held");
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "$" + server.url("/go?q=2");
  addSub(q2, "N");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(server.waitForRequest("GET /held HTTP/1.1"));
  EXPECT_TRUE(httpWorkBusy());
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "");
  run(600);  // past the double-click guard of the Go button
  go();
  ASSERT_TRUE(reaches(2, DONE, 3000));
  EXPECT_TRUE(server.waitForRequest("GET /go?q=2 HTTP/1.1")) << "the note's request waited for the held reply";
  EXPECT_TRUE(httpWorkBusy()) << "the reply came although the server still holds it";
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "");
  ASSERT_TRUE(releaseHeldReply(server.port()));
  ASSERT_TRUE(statusArrives());
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "released\r\nControl message sent");
  EXPECT_EQ(gnStatusKind, kStatusOK);
  const std::string sLog = server.requests();
  EXPECT_LT(sLog.find("GET /held "), sLog.find("GET /go?q=2 "));
  EXPECT_LT(sLog.find("GET /go?q=2 "), sLog.find("GET /release ")) << sLog;
}

// Ten cues 3 s apart on the show's clock, each sending to a server that
// accepts and never answers: each request reaches the server at its cue's
// Go, none waiting for an earlier one's time-out, also beyond the requests
// one server may have being sent at once (those already out only await
// their replies); an eleventh cue's request to a server that answers is
// answered at once while the ten are still out.
TEST_F(HTTPShow, EachRequestToAServerThatNeverAnswersGoesOutAtItsGo) {
  constexpr int kArriveMs = 10000;  // real time from the Go; an earlier request's time-out is 20 s
  constexpr int kSilentCues = 10;
  static_assert(kSilentCues > kHTTPRequestsPerServer, "more requests than one server has being sent at once");
  jixtest::HttpTestServer silent;
  ASSERT_GT(silent.port(), 0) << "the second python3 test server did not start";
  httpDevice(0, "Silent", silent.url(""));
  httpDevice(1, "Web", server.url(""));
  for (int n = 1; n <= kSilentCues; n++)
    httpSendCue("Q" + std::to_string(n), {{"Silent", "/hang-head?q=" + std::to_string(n)}});
  const int nLast = kSilentCues + 1;
  const std::string sLast = "/cue?q=" + std::to_string(nLast);
  httpSendCue("Q" + std::to_string(nLast), {{"Web", sLast}});
  load();
  for (int n = 1; n <= kSilentCues; n++) {
    go();
    ASSERT_TRUE(reaches(n, DONE, 3000)) << n;
    EXPECT_TRUE(silent.waitForRequest("GET /hang-head?q=" + std::to_string(n) + " HTTP/1.1", kArriveMs))
        << "cue " << n << "'s request was not sent at its Go: " << silent.requests();
    run(3000);
  }
  go();
  ASSERT_TRUE(reaches(nLast, DONE, 3000));
  EXPECT_TRUE(server.waitForRequest("GET " + sLast + " HTTP/1.1", kArriveMs));
  ASSERT_TRUE(mainThreadSees([] { return !grCtrlSendWork.sCtrlSendStatus.empty(); }, kArriveMs));
  const std::string& s = grCtrlSendWork.sCtrlSendStatus;
  EXPECT_EQ(s.rfind("GET " + sLast + " HTTP/1.1\r\n", 0), 0u) << s;
  EXPECT_TRUE(httpWorkBusy()) << "the requests to the silent server have ended";
  const std::string sLog = silent.requests();
  for (int n = 1; n < kSilentCues; n++)
    EXPECT_LT(sLog.find("q=" + std::to_string(n) + " "), sLog.find("q=" + std::to_string(n + 1) + " ")) << sLog;
}

// The HTTP device is found on this computer at every load, the first
// (which makes the device map) and every one after it, reading the map as
// the device-map editor saved it: no load has a control-send device it
// could not find to ask about.
TEST_F(HTTPShow, EveryLoadFindsTheHttpDevice) {
  httpCue(server.url("/"), "cue");
  load();
  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0);
  // The editor names the HTTP device in the map by its description.
  for (tyDev& d : gaDev)
    if (d.bExists && d.nDevGrp == JIX_DEVGRP_CTRL_SEND && d.nDevType == JIX_DEVTYPE_HTTP_REQUEST)
      d.sPhysicalDev = Lang("DevType", "HTTPRequest");
  ASSERT_FALSE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false).empty());
  for (int nLoad = 2; nLoad <= 3; nLoad++) {
    std::string sError;
    ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
    EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0) << "load " << nLoad;
  }
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  EXPECT_TRUE(server.waitForRequest("GET /cue HTTP/1.1"));
}

// Requests to different servers do not wait for each other: while one
// server holds its reply, the next cue's request to another server goes out
// and is answered.
TEST_F(HTTPShow, ARequestToAnotherServerGoesOutWhileOneServerHoldsItsReply) {
  jixtest::HttpTestServer other;
  ASSERT_GT(other.port(), 0) << "the second python3 test server did not start";
  httpCue(server.url(""), "/held");
  const int q2 = addCue("Q2");
  aCue[q2].sDescr = "$" + other.url("/go?q=2");
  addSub(q2, "N");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(server.waitForRequest("GET /held HTTP/1.1"));
  run(600);  // past the double-click guard of the Go button
  go();
  ASSERT_TRUE(reaches(2, DONE, 3000));
  EXPECT_TRUE(other.waitForRequest("GET /go?q=2 HTTP/1.1")) << "the request waited for the held one";
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "") << "the held reply came";
  ASSERT_TRUE(releaseHeldReply(server.port()));
  ASSERT_TRUE(statusArrives());
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "released\r\nControl message sent");
}

// A cue's HTTP request fails while its reply to another request is still
// held; meanwhile a later cue's MIDI message is refused, and that error is
// shown. The first cue's failure, judged when the held reply comes, is its
// own and shows too: another cue's MIDI error does not stand for it.
TEST_F(HTTPShow, AFailedRequestShowsThoughAnotherCuesMidiMessageFailedMeanwhile) {
  httpDevice(0, "Web", server.url(""));
  httpSendCue("Q1", {{"Web", "/held"}, {"Web", "/close-no-reply"}});
  tyCtrlSendLogicalDev& desk = grProd.aCtrlSendLogicalDevs[1];
  desk.sLogicalDev = "Desk";
  desk.nDevType = JIX_DEVTYPE_MIDI_OUT;
  midiLoopbackUse({"Loop Port A"});
  loadArrayMidiDevs();
  const int s2 = addSub(addCue("Q2"), "M");
  tyCtrlSend& m = aSub[s2].aCtrlSend[0];
  m.sCMLogicalDev = "Desk";
  m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  m.nMSMsgType = 1;  // a program change on a channel a hand-edited file left at 17
  m.nMSChannel = 17;
  m.nMSParam1 = 12;
  load();
  const int nMap = grProd.nDevMapCPtr;
  ASSERT_GE(nMap, 0);
  for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
    if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].nDevType == JIX_DEVTYPE_MIDI_OUT) {
      gaDev[d].nPhysDevPtr = 0;
      gaDev[d].sPhysicalDev = gaMidiOutDevice[0].sName;
    }
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(server.waitForRequest("GET /held HTTP/1.1"));
  ASSERT_TRUE(server.waitForRequest("GET /close-no-reply HTTP/1.1"));
  run(600);  // past the double-click guard of the Go button
  go();
  ASSERT_TRUE(reaches(2, DONE, 3000));
  ASSERT_EQ(gnMidiSendState, 1);
  ASSERT_NE(gsStatusText.find("SendProgChange MIDI channel 17 is outside 1 to 16"), std::string::npos) << gsStatusText;
  ASSERT_TRUE(releaseHeldReply(server.port()));
  EXPECT_TRUE(mainThreadSees([] { return gsStatusText.find("Failed to send #2") != std::string::npos; }, 5000))
      << gsStatusText;
  EXPECT_EQ(gnStatusKind, kStatusError);
}

// Emptying the request queue (as stop everything does) after the worker has
// handed its result back loses nothing: the worker asks again.
TEST_F(HTTPShow, AResultWhoseHandBackWasDroppedStillArrives) {
  httpCue(server.url(""), "/cue?n=7");
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  const auto bHandedBack = [] {
    for (const tySamRequest& r : samPendingRequests())
      if (r.nRequest == JIX_SAM_HTTP_RESULTS) return true;
    return false;
  };
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!bHandedBack() && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(bHandedBack());
  samInit();
  mainThreadTurn();
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "");
  ASSERT_TRUE(statusArrives());
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus.rfind("GET /cue?n=7 HTTP/1.1\r\n", 0), 0u);
}

// The common start changed and applied after a cue has played (the go
// pointer past it): played again, the cue sends to the new start.
TEST_F(HTTPShow, ACueThatHadPlayedSendsToACommonStartChangedSince) {
  httpDevice(0, "Web", server.url("/old/"));
  httpSendCue("Q1", {{"Web", "a"}});
  httpSendCue("Q2", {{"Web", "b"}});
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  ASSERT_TRUE(statusArrives());
  ASSERT_EQ(gnCueToGo, 2);
  grProd.aCtrlSendLogicalDevs[0].sHTTPStart = server.url("/new/");
  redoPhysicalDevs();
  grCtrlSendWork = tyCtrlSendWork{};
  playCue(1, 0, -1, 0);
  ASSERT_TRUE(statusArrives());
  EXPECT_NE(server.requests().find("GET /new/a "), std::string::npos) << server.requests();
}

}  // namespace

// A device renamed and applied after a cue has played (the go pointer past
// it): the cue's line in the list shows the new name, as the cue to go's
// does, and played again it still reaches the device.
TEST_F(HTTPShow, ACueThatHadPlayedShowsADeviceRenamedSince) {
  httpDevice(0, "Web", server.url("/dev/"));
  const int q1 = httpSendCue("Q1", {{"Web", "a"}});
  const int q2 = httpSendCue("Q2", {{"Web", "b"}});
  load();
  ASSERT_EQ(loadOtherInfoTextForSub(aCue[q1].nFirstSubIndex), "Web a");
  go();
  ASSERT_TRUE(reaches(q1, DONE, 3000));
  ASSERT_TRUE(statusArrives());
  ASSERT_EQ(gnCueToGo, q2);
  // The names the cues know, as the editor holds them when it opens.
  grProd.aCtrlSendLogicalDevs[0].sOrigLogicalDev = "Web";
  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Site";
  applyDevChanges();
  redoPhysicalDevs();
  EXPECT_EQ(loadOtherInfoTextForSub(aCue[q1].nFirstSubIndex), "Site a");
  EXPECT_EQ(loadOtherInfoTextForSub(aCue[q2].nFirstSubIndex), "Site b");
  grCtrlSendWork = tyCtrlSendWork{};
  playCue(q1, 0, -1, 0);
  ASSERT_TRUE(statusArrives());
  EXPECT_NE(server.requests().rfind("GET /dev/a "), server.requests().find("GET /dev/a ")) << server.requests();
}
