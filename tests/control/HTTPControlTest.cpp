// HTTP control sends: the request address of an item from its device's
// common start and its own text, the GET it sends to a python3 server on a
// loopback port, and the description of HTTP devices.
#include <gtest/gtest.h>

#include <string>

#include "HttpTestServer.h"
#include "control/HTTPControl.h"
#include "control/http.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Lang.h"

namespace {

// The productions are globals shared by the tests, so both SetUp and TearDown reset them: a test
// neither sees earlier devices and items nor leaves its own behind. The tests work on sub 1, the
// slot that is cleared.
class HTTPControl : public ::testing::Test {
protected:
  void SetUp() override {
    // The arrays must have room before slot 1 is assigned, so the sizing comes first.
    aSub.ensureSize(4);
    a2ndSub.ensureSize(4);
    aSub[1] = tySub{};
    a2ndSub[1] = tySub{};
    grProd = tyProd{};
    gr2ndProd = tyProd{};
  }
  void TearDown() override {
    aSub[1] = tySub{};
    a2ndSub[1] = tySub{};
    grProd = tyProd{};
    gr2ndProd = tyProd{};
  }
  static void device(tyProd& rProd, int n, const std::string& sName, int nDevType, const std::string& sStart) {
    tyCtrlSendLogicalDev& d = rProd.aCtrlSendLogicalDevs[static_cast<size_t>(n)];
    d.sLogicalDev = sName;
    d.nDevType = nDevType;
    d.sHTTPStart = sStart;
  }
  // Returns a reference into the production, so a test can change the item further. sSendString is
  // left alone, which lets a test plant its own value there.
  static tyCtrlSend& item(tySub& s, int n, const std::string& sDev, const std::string& sText) {
    tyCtrlSend& m = s.aCtrlSend[static_cast<size_t>(n)];
    m.sCMLogicalDev = sDev;
    m.nCSDevType = JIX_DEVTYPE_HTTP_REQUEST;
    m.bHTTPSend = true;
    m.sEnteredString = sText;
    return m;
  }
};

// Devices 0 and 1 are near misses: one differs in the case of its name, the other in its type.
// Device 3 matches as fully as device 2, so the result also shows that the first match wins.
TEST_F(HTTPControl, TheAddressIsTheDevicesStartFollowedByTheItemsText) {
  device(grProd, 0, "web", JIX_DEVTYPE_HTTP_REQUEST, "http://wrong.case/");
  device(grProd, 1, "Web", JIX_DEVTYPE_NETWORK_OUT, "http://wrong.type/");
  device(grProd, 2, "Web", JIX_DEVTYPE_HTTP_REQUEST, "  http://desk.local/ ");
  device(grProd, 3, "Web", JIX_DEVTYPE_HTTP_REQUEST, "http://second.match/");
  struct Case {
    const char* sDev;
    const char* sText;
    const char* sWant;
  };
  for (const Case& c : {Case{"Web", " cue?n=3 ", "http://desk.local/cue?n=3"}, Case{"Web", "", "http://desk.local/"},
                        Case{"Nobody", "http://h/x", "http://h/x"}, Case{"Nobody", "  ", ""}}) {
    tyCtrlSend& m = item(aSub[1], 0, c.sDev, c.sText);
    // With an old value in place, the last case proves that an empty result is stored too.
    m.sSendString = "stale";
    EXPECT_EQ(buildHTTPSendString(1, 0, true), c.sWant) << c.sDev << " + '" << c.sText << "'";
    EXPECT_EQ(m.sSendString, c.sWant);
  }
}

TEST_F(HTTPControl, TheSecondProductionUsesItsOwnDevicesAndOtherItemsStayUnchanged) {
  device(grProd, 0, "Web", JIX_DEVTYPE_HTTP_REQUEST, "http://first/");
  device(gr2ndProd, 0, "Web", JIX_DEVTYPE_HTTP_REQUEST, "http://second/");
  item(a2ndSub[1], 2, "Web", "go");
  EXPECT_EQ(buildHTTPSendString(1, 2, false), "http://second/go");
  EXPECT_EQ(a2ndSub[1].aCtrlSend[2].sSendString, "http://second/go");
  EXPECT_EQ(aSub[1].aCtrlSend[2].sSendString, "");

  tyCtrlSend& m = item(aSub[1], 1, "Web", "go");
  // An item not marked as an HTTP send gives an empty address, and its stored string is not
  // overwritten. A negative sub index also gives an empty address.
  m.bHTTPSend = false;
  m.sSendString = "kept";
  EXPECT_EQ(buildHTTPSendString(1, 1, true), "");
  EXPECT_EQ(m.sSendString, "kept");
  EXPECT_EQ(buildHTTPSendString(-1, 0, true), "");
}

TEST_F(HTTPControl, HTTPDevicesAreDescribedAsHTTPRequest) {
  LoadLanguage("ENUS", 0);
  tyHTTPControl r;
  EXPECT_EQ(buildHTTPDevDesc(r), "HTTP Request");
  EXPECT_EQ(r.sHTTPDevDesc, "HTTP Request");
}

TEST_F(HTTPControl, TheAddressIsSentAsAGetWithItsBlanksEncoded) {
  jixtest::HttpTestServer server;
  ASSERT_GT(server.port(), 0);
  // The device's start names https: it is requested as plain HTTP.
  device(grProd, 0, "Web", JIX_DEVTYPE_HTTP_REQUEST, "https://127.0.0.1:" + std::to_string(server.port()) + "/go/ ");
  // The blank after "/go/" is trimmed while the one inside "play now" is kept and encoded, giving
  // /go/play%20now.
  item(aSub[1], 0, "Web", "play now");
  const std::string sAddr = buildHTTPSendString(1, 0, true);
  const std::string sReply = sendHTTPString(sAddr);
  EXPECT_EQ(gnSimpleHTTPStatus, 200);
  EXPECT_EQ(sReply.rfind("GET /go/play%20now HTTP/1.1\r\n", 0), 0u) << sReply;
  EXPECT_TRUE(server.waitForRequest("GET /go/play%20now HTTP/1.1"));
}

TEST_F(HTTPControl, AnEmptyAddressSendsNothing) {
  jixtest::HttpTestServer server;
  ASSERT_GT(server.port(), 0);
  EXPECT_EQ(sendHTTPString(""), "");
  // A request after it is the first the server sees.
  EXPECT_FALSE(sendHTTPString(server.url("/echo/after")).empty());
  ASSERT_TRUE(server.waitForRequest("GET /echo/after"));
  // The log is compared whole, so a request sent for the empty address would show up as an extra
  // line.
  EXPECT_EQ(server.requests(), "GET /echo/after HTTP/1.1\n");
}

// A request with none of its send time-out left (it waited it out for a
// free connection to its server) is not sent: it fails as a time-out.
TEST_F(HTTPControl, ARequestWithNoSendTimeLeftIsNotSentAndTimesOut) {
  jixtest::HttpTestServer server;
  ASSERT_GT(server.port(), 0);
  int nStatus = 0;
  // The third argument is the send time left, here 0. The failure code goes both to nStatus and to
  // the global status.
  EXPECT_EQ(sendHTTPString(server.url("/echo/late"), nStatus, 0), "");
  EXPECT_EQ(nStatus, HTTP_TIMED_OUT);
  EXPECT_EQ(gnSimpleHTTPStatus, HTTP_TIMED_OUT);
  EXPECT_FALSE(sendHTTPString(server.url("/echo/next"), nStatus, 5000).empty());
  EXPECT_EQ(nStatus, 200);
  ASSERT_TRUE(server.waitForRequest("GET /echo/next"));
  EXPECT_EQ(server.requests(), "GET /echo/next HTTP/1.1\n") << "the request without time left was sent";
}

}  // namespace
