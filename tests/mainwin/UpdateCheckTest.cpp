// The update check against a real local HTTP server (a python3 http.server
// in a temporary folder, which also answers a redirect and a server error):
// a newer, an equal and no version, a refused address and a server that
// never answers, no network, a leftover version file; the update-status
// window as it shows the results after the check has ended off the main
// thread, and the about window (offscreen, texts read back, PNGs).
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BoxLog.h"
#include "ChildWait.h"
#include "GuiEnv.h"
#include "NetPeer.h"
#include "PicturePixels.h"
#include "TempHome.h"
#include "common/MenuItems.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "EndWithParent.h"

namespace fs = std::filesystem;

namespace {

// python3's http.server on a free port of 127.0.0.1 serving one folder;
// below "/moved/" it redirects (302) to the same path without that part,
// below "/broken/" it answers 500, below "/silent/" it never answers.
const char* kServerScript = R"PY(
import http.server, sys, threading
root = sys.argv[1]
class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k):
        super().__init__(*a, directory=root, **k)
    def log_message(self, *a):
        pass
    def do_GET(self):
        if self.path.startswith("/moved/"):
            self.send_response(302)
            self.send_header("Location", self.path[len("/moved"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path.startswith("/broken/"):
            self.send_error(500)
        elif self.path.startswith("/silent/"):
            threading.Event().wait()
        else:
            super().do_GET()
srv = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
srv.daemon_threads = True
print("port %d" % srv.server_address[1], flush=True)
srv.serve_forever()
)PY";

class LocalHttpServer {
public:
  explicit LocalHttpServer(const std::string& sFolder) {
    int aPipe[2];
    if (::pipe(aPipe) != 0) return;
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      ::dup2(aPipe[1], 1);
      ::close(aPipe[0]);
      ::execlp("python3", "python3", "-u", "-c", kServerScript, sFolder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(aPipe[1]);
    out_ = ::fdopen(aPipe[0], "r");
    char aLine[64];
    if (out_ && std::fgets(aLine, sizeof aLine, out_) && std::string(aLine).rfind("port ", 0) == 0)
      port_ = std::atoi(aLine + 5);
  }
  ~LocalHttpServer() { stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void stop() {
    if (pid_ > 0) {
      jixtest::endChild(pid_, SIGTERM);
      pid_ = -1;
    }
    if (out_) std::fclose(out_);
    out_ = nullptr;
  }

private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  int port_ = 0;
};

// Serves the main thread's events to the update window until the check
// under way has handed its result over (30 s at most).
bool runEventsUntilTheCheckEnds() {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (updateCheckRunning() && std::chrono::steady_clock::now() < tEnd) {
    tyGuiEvent ev;
    if (guiWaitEvent(100, ev) != GUI_EVENT_NONE && ev.window == WUP) WUP_EventHandler(ev);
  }
  return !updateCheckRunning();
}

using Clock = std::chrono::steady_clock;

class UpdateCheck : public ::testing::Test {
protected:
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  std::string sSite;

  // The folders of the tests before, given back: this home goes with the test.
  const std::string sSavedAppData = gsAppDataPath, sSavedTemp = gsTempFolderPath, sSavedCache = gsCacheFolderPath;

  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    gsAppDataPath = home.config() + "/Orvane/";
    fs::create_directories(gsAppDataPath);
    gsTempFolderPath = home.path() + "/tmp/";
    fs::create_directories(gsTempFolderPath);
    gsCacheFolderPath = home.cache() + "/Orvane/";
    fs::create_directories(gsCacheFolderPath);
    sSite = home.path() + "/site/";
    fs::create_directories(sSite);
    sSavedServer = gsUpdateServer;
  }
  void TearDown() override {
    EXPECT_TRUE(runEventsUntilTheCheckEnds());
    WUP_Form_Unload();
    WAB_Form_Unload();
    gsUpdateServer = sSavedServer;
    gsAppDataPath = sSavedAppData;
    gsTempFolderPath = sSavedTemp;
    gsCacheFolderPath = sSavedCache;
  }
  void serveVersion(const std::string& sText) { jixtest::writeFile(sSite + "versionfile.txt", sText); }
  std::string versionFile() const { return gsCacheFolderPath + "jixversion.txt"; }
  std::string sSavedServer;
};

TEST_F(UpdateCheck, TheVersionTextComesFromTheServerTrimmedThroughARedirectToo) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0) << "python3 http.server did not start";
  gsUpdateServer = server.address();
  EXPECT_EQ(updateVersionFileURL(), server.address() + "/versionfile.txt");
  serveVersion("  11.5.10\r\n");
  // Links planted in the shared temporary folder under the names a fetch
  // once wrote there lead nowhere now: the file is in the user's cache folder.
  const std::string victim = home.path() + "/victim";
  jixtest::writeFile(victim, "untouched");
  for (const char* name : {"jixversion.txt", "jixversion.txt.part"})
    fs::create_symlink(victim, gsTempFolderPath + name);
  const auto t0 = Clock::now();
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "11.5.10");
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(1000)) << "the first wait is kept";
  EXPECT_FALSE(fs::exists(versionFile()));
  EXPECT_EQ(jixtest::readFile(victim), "untouched");
  gsUpdateServer = server.address() + "/moved";  // 302 to the same file
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "11.5.10");
}

// Each case uses up both waits (4 s): as cases of their own the test runner
// runs them side by side instead of one after another.
enum class NoFile { kMissing, kServerError, kRefused, kNoReply, kUnfetchable };

class UpdateCheckWithoutAFile : public UpdateCheck, public ::testing::WithParamInterface<NoFile> {};

TEST_P(UpdateCheckWithoutAFile, CannotBeChecked) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0);
  jixtest::NetPeer peer;
  const int nRefusingPort = peer.askPort("hold tcp");  // bound, not listening: connects are refused
  ASSERT_GT(nRefusingPort, 0);
  serveVersion("11.9.0");  // served at the root, never below the paths asked for here
  switch (GetParam()) {
    case NoFile::kMissing: gsUpdateServer = server.address() + "/none"; break;  // 404
    case NoFile::kServerError: gsUpdateServer = server.address() + "/broken"; break;  // 500
    case NoFile::kRefused: gsUpdateServer = "http://127.0.0.1:" + std::to_string(nRefusingPort); break;
    case NoFile::kNoReply: gsUpdateServer = server.address() + "/silent"; break;
    case NoFile::kUnfetchable: gsUpdateServer = "ftp://127.0.0.1"; break;  // an address the client cannot fetch
  }
  jixtest::writeFile(versionFile(), "99.0.0");  // an old file never counts as a reply
  const auto t0 = Clock::now();
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "*2");
  // Both waits are used up when no file comes, and nothing waits longer.
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(4000));
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(20));
  EXPECT_FALSE(fs::exists(versionFile()));
}

void PrintTo(NoFile n, std::ostream* os) {
  static const char* const aName[] = {"AMissingFile", "AServerError", "NoServer", "NoReply",
                                      "AnAddressTheClientCannotFetch"};
  *os << aName[static_cast<int>(n)];
}

std::string noFileCaseName(const ::testing::TestParamInfo<NoFile>& i) { return ::testing::PrintToString(i.param); }

INSTANTIATE_TEST_SUITE_P(UpdateCheck, UpdateCheckWithoutAFile,
                         ::testing::Values(NoFile::kMissing, NoFile::kServerError, NoFile::kRefused,
                                           NoFile::kNoReply, NoFile::kUnfetchable),
                         noFileCaseName);

TEST_F(UpdateCheck, WithoutANetworkTheResultIsStar1) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0);
  gsUpdateServer = server.address();
  serveVersion("11.5.10");
  jixtest::writeFile(versionFile(), "99.0.0");
  ::setenv("JIX_NET_FAIL", "1", 1);  // the socket layer takes every socket() to fail
  const std::string sResult = WUP_GetCurrentReleaseVersion();
  ::unsetenv("JIX_NET_FAIL");
  EXPECT_EQ(sResult, "*1");
  EXPECT_FALSE(fs::exists(versionFile()));
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "11.5.10");
}

TEST_F(UpdateCheck, ThePreferenceNamesTheServer) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0);
  gsUpdateServer = "http://127.0.0.1:1";  // the built-in address is not used
  jixtest::writeFile(prefsFilePath(), "[GeneralOptions]\nUpdateServer=" + server.address() + "/\n");
  serveVersion("11.5.3");
  EXPECT_EQ(updateServerAddress(), server.address());
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "11.5.3");
  fs::remove(prefsFilePath());
}

TEST_F(UpdateCheck, TheWindowSaysWhetherAnUpdateIsAvailable) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0);
  jixtest::NetPeer peer;
  const int nRefusingPort = peer.askPort("hold tcp");  // bound, not listening: connects are refused
  ASSERT_GT(nRefusingPort, 0);
  struct tyCase {
    const char* sServed;
    bool bServer;
    const char* sStatus;
    bool bVersions, bDownload;
    const char* sPng;
  };
  const tyCase kCases[] = {
      {"11.5.10", true, "An update is available for JIX.", true, true, "update-newer.png"},
      {"11.6", true, "An update is available for JIX.", true, true, ""},
      {"11.5.3", true, "You are currently using the latest version of JIX.", true, false, "update-same.png"},
      {"no version", true, "You are currently using the latest version of JIX.", true, false, ""},
      {"", false, "Cannot access the JIX web site to check the latest version.", false, false, "update-failed.png"},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sServed);
    gsUpdateServer = c.bServer ? server.address() : "http://127.0.0.1:" + std::to_string(nRefusingPort);
    if (c.bServer) serveVersion(c.sServed);
    // The menu command returns at once with the window saying that the
    // check is under way; a second command meanwhile starts no second
    // check, and the answer comes in the same window.
    WUP_Form_Show(-1);
    EXPECT_TRUE(updateCheckRunning());
    ASSERT_TRUE(guiIsWindow(WUP));
    EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdateStatus), "Checking the JIX web site for the latest version...");
    EXPECT_TRUE(guiGadgetHidden(gWUP.cntUpdateInfo));
    WUP_Form_Show(-1);
    ASSERT_TRUE(runEventsUntilTheCheckEnds());
    ASSERT_TRUE(guiIsWindow(WUP));
    EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdateStatus), c.sStatus);
    EXPECT_EQ(!guiGadgetHidden(gWUP.cntUpdateInfo), c.bVersions);
    EXPECT_EQ(!guiGadgetHidden(gWUP.cntDownloadInfo), c.bDownload);
    if (c.bVersions) {
      // Each version stands after its heading and a colon.
      EXPECT_EQ(guiGetGadgetText(gWUP.lblCurVersionHdg), "Your Version: ");
      EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdVersionHdg), "Latest Version: ");
      EXPECT_EQ(guiGetGadgetText(gWUP.lblCurVersion), "11.5.3");
      EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdVersion), c.sServed);
    }
    if (c.bDownload) {
      // The link's text stands centred under the versions.
      const int nText = calcTextWidth(WUP, gWUP.lblDownloadLink, Lang("WUP", "lblDownloadLink"));
      EXPECT_EQ(guiGadgetX(gWUP.lblDownloadLink), (guiGadgetWidth(gWUP.cntDownloadInfo) - nText) / 2);
      EXPECT_GT(guiGadgetX(gWUP.lblDownloadLink), 0);
    }
    if (*c.sPng) {
      EXPECT_TRUE(guiSaveWindowPNG(WUP, jixtest::artefactDir() + "/" + c.sPng));
    }
    // Escape closes it, as Return and the close button do.
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = WUP;
    ev.menu = JIX_mnuKeyboardEscape;
    WUP_EventHandler(ev);
    EXPECT_FALSE(guiIsWindow(WUP));
  }
}

// The window stands as its layout puts it: the result line in bold across
// the top, the versions under it, the download link below them and the
// Close button centred at the foot; every result line fits.
TEST_F(UpdateCheck, TheUpdateWindowStandsAsItsLayoutPutsIt) {
  gsUpdateServer = "http://127.0.0.1:9";
  WUP_Form_Show(-1);
  ASSERT_TRUE(guiIsWindow(WUP));
  const int nFirst = gWUP.lblUpdateStatus;
  WUP_Form_Show(-1);
  EXPECT_EQ(gWUP.lblUpdateStatus, nFirst) << "a second show builds nothing again";
  EXPECT_EQ(guiWindowWidth(WUP), scaledX(382));
  EXPECT_EQ(guiWindowHeight(WUP), scaledY(260));
  const struct {
    int nGadget;
    int x, y, w, h;
  } kPlaces[] = {
      {gWUP.lblUpdateStatus, 12, 12, 358, 15},  {gWUP.cntUpdateInfo, 12, 42, 358, 46},
      {gWUP.lblCurVersionHdg, 0, 0, 100, 15},   {gWUP.lblCurVersion, 100, 0, 50, 15},
      {gWUP.lblUpdVersionHdg, 0, 17, 100, 15},  {gWUP.lblUpdVersion, 100, 17, 50, 15},
      {gWUP.cntDownloadInfo, 12, 88, 358, 122}, {gWUP.lblDownloadMsg, 0, 0, 358, 90},
      {gWUP.btnClose, 149, 225, 84, 23},
  };
  for (const auto& p : kPlaces) {
    SCOPED_TRACE(getGadgetName(p.nGadget));
    EXPECT_EQ(guiGadgetX(p.nGadget), scaledX(p.x));
    EXPECT_EQ(guiGadgetY(p.nGadget), scaledY(p.y));
    EXPECT_EQ(guiGadgetWidth(p.nGadget), scaledX(p.w));
    EXPECT_EQ(guiGadgetHeight(p.nGadget), scaledY(p.h));
  }
  EXPECT_EQ(guiGadgetY(gWUP.lblDownloadLink), scaledY(96));
  EXPECT_EQ(guiGadgetWidth(gWUP.lblDownloadLink), scaledX(200));
  EXPECT_EQ(guiGetGadgetText(gWUP.btnClose), "Close");
  EXPECT_EQ(gaGadgetProps[gWUP.lblUpdateStatus - 4096].nFontNo, 2) << "the result line is bold";
  EXPECT_TRUE(getWindowEnabled(WUP));
  for (const char* sKey : {"Checking", "CannotCheck", "UpdateAvailable", "UpToDate"})
    EXPECT_LE(calcTextWidth(WUP, gWUP.lblUpdateStatus, Lang("WUP", sKey)), guiGadgetWidth(gWUP.lblUpdateStatus))
        << sKey;
  ASSERT_TRUE(runEventsUntilTheCheckEnds());
  WUP_Form_Unload();
}

// The download link's text is centred in its container in whatever length
// a language gives it: half the room left beside it, rounded down, so that
// a text wider than the container starts left of it by half the overflow.
TEST_F(UpdateCheck, TheDownloadLinkIsCentredInItsContainerWhateverItsLength) {
  gsUpdateServer = "http://127.0.0.1:9";
  ::setenv("JIX_NET_FAIL", "1", 1);  // the check ends at once: it cannot be checked
  std::string sText = "Download";
  for (int i = 0; i < 12; ++i) {
    sText += i % 3 == 0 ? " i" : i % 3 == 1 ? " update" : " WW";
    const std::string sLong = sText + " " + std::string(40, 'M');
    for (const std::string& sLink : {sText, sLong}) {
      SCOPED_TRACE(sLink);
      LoadLanguage("ENUS", 0);
      ASSERT_TRUE(layOverEnglish("0000\t_GROUP_\tWUP\n0000\tlblDownloadLink\t" + sLink + "\n", "test.lang").empty());
      ASSERT_EQ(Lang("WUP", "lblDownloadLink"), sLink);
      WUP_Form_Show(-1);
      ASSERT_TRUE(guiIsWindow(WUP));
      const int n = gWUP.lblDownloadLink;
      const int nRoom = guiGadgetWidth(gWUP.cntDownloadInfo) - calcTextWidth(WUP, n, sLink);
      const int nHalf = nRoom >= 0 ? nRoom / 2 : -((1 - nRoom) / 2);
      EXPECT_EQ(guiGadgetX(n), nHalf) << "room " << nRoom;
      if (calcTextWidth(WUP, n, sLink) <= scaledX(200)) {
        EXPECT_EQ(guiGadgetWidth(n), scaledX(200));
      }
      ASSERT_TRUE(runEventsUntilTheCheckEnds());
      WUP_Form_Unload();
    }
  }
  ::unsetenv("JIX_NET_FAIL");
  LoadLanguage("ENUS", 0);
}

// The result line keeps the window's margins in every language: a longer
// translation of a result wraps onto a second line above the versions, the
// whole text shown, where it was widened to the window's very edges.
TEST_F(UpdateCheck, TheResultLineKeepsItsMarginsInEveryLanguage) {
  gsUpdateServer = "http://127.0.0.1:9";
  ::setenv("JIX_NET_FAIL", "1", 1);  // the check ends at once: it cannot be checked
  for (const char* sLanguage : {"ENUS", "ENGB", "CA", "DE", "ES", "FR", "IT", "JP", "PL"}) {
    SCOPED_TRACE(sLanguage);
    LoadLanguage(sLanguage, 0);
    WUP_Form_Show(-1);
    ASSERT_TRUE(guiIsWindow(WUP));
    ASSERT_TRUE(runEventsUntilTheCheckEnds());
    ASSERT_TRUE(guiIsWindow(WUP));
    const int n = gWUP.lblUpdateStatus;
    EXPECT_EQ(guiGetGadgetText(n), Lang("WUP", "CannotCheck"));
    EXPECT_EQ(guiGadgetX(n), scaledX(12));
    EXPECT_EQ(guiGadgetY(n), scaledY(12));
    EXPECT_EQ(guiGadgetWidth(n), scaledX(358));
    EXPECT_LE(guiCaptionHeight(n, guiGadgetWidth(n)), guiGadgetHeight(n)) << "the whole text shows";
    EXPECT_GE(guiGadgetHeight(n), scaledY(15));
    EXPECT_LE(guiGadgetY(n) + guiGadgetHeight(n), guiGadgetY(gWUP.cntUpdateInfo)) << "above the versions";
    if (guiCaptionHeight(n, 1000) == guiCaptionHeight(n, guiGadgetWidth(n))) {
      EXPECT_EQ(guiGadgetHeight(n), scaledY(15)) << "one line stays the line it was laid out as";
    }
    WUP_Form_Unload();
  }
  ::unsetenv("JIX_NET_FAIL");
  LoadLanguage("ENUS", 0);
}

// The user who closes the window while it says that it is checking is not
// shown the answer afterwards.
TEST_F(UpdateCheck, AWindowClosedWhileCheckingStaysClosed) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0);
  gsUpdateServer = server.address();
  serveVersion("11.6");
  WUP_Form_Show(-1);
  ASSERT_TRUE(guiIsWindow(WUP));
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_CLOSE_WINDOW;
  ev.window = WUP;
  WUP_EventHandler(ev);
  EXPECT_FALSE(guiIsWindow(WUP));
  ASSERT_TRUE(runEventsUntilTheCheckEnds());
  EXPECT_FALSE(guiIsWindow(WUP)) << "the answer came in a window of its own";
}

// A check whose end went by while another wait held the events (a message
// box's own wait drops every event but its own) leaves no check under way
// for ever: the next Check for Updates checks again and answers.
TEST_F(UpdateCheck, ACheckWhoseEndAnotherWaitTookLetsTheNextOneAnswer) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0);
  gsUpdateServer = server.address();
  serveVersion("11.6");
  WUP_Form_Show(-1);
  ASSERT_TRUE(guiIsWindow(WUP));
  WUP_Form_Unload();
  // The events dropped, the check's end among them (30 s at most).
  bool bEndDropped = false;
  for (const auto tEnd = Clock::now() + std::chrono::seconds(30); !bEndDropped && Clock::now() < tEnd;) {
    tyGuiEvent ev;
    bEndDropped = guiWaitEvent(100, ev) > GUI_EVENT_CUSTOM_BASE && ev.window == WUP;
  }
  ASSERT_TRUE(bEndDropped);
  WUP_Form_Show(-1);
  ASSERT_TRUE(runEventsUntilTheCheckEnds());
  ASSERT_TRUE(guiIsWindow(WUP));
  EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdateStatus), "An update is available for JIX.");
}

// The about window is the program's stage logo on pale green, its texts
// blending with it, between teal separator lines the window's width.
TEST_F(UpdateCheck, TheAboutWindowShowsTheLogoOnPaleGreenBetweenTealLines) {
  WAB_Form_Show(-1);
  ASSERT_TRUE(guiIsWindow(WAB));
  EXPECT_EQ(guiWindowWidth(WAB), scaledX(382));
  EXPECT_EQ(guiWindowHeight(WAB), scaledY(451));
  EXPECT_EQ(guiGadgetWidth(gWAB.imgAboutLogo), scaledX(330));
  EXPECT_EQ(guiGadgetHeight(gWAB.imgAboutLogo), scaledY(144));
  EXPECT_EQ(guiImageWidth(gnAboutLogoImage), scaledX(330)) << "the about logo, not a smaller picture";
  const int nPaleGreen = 0xF2FFE6, nTeal = 0xA6A900;  // blue-green-red
  for (int g : {gWAB.lblCopyright, gWAB.lblVersion, gWAB.lblBuild, gWAB.lblInfo, gWAB.lblURL})
    EXPECT_EQ(guiGetGadgetColor(g, GUI_COLOR_BACK), nPaleGreen) << getGadgetName(g);
  for (int g : {gWAB.lnLine1, gWAB.lnLine2, gWAB.lnLine3}) {
    EXPECT_EQ(guiGadgetWidth(g), guiWindowWidth(WAB)) << getGadgetName(g);
    EXPECT_EQ(guiGadgetHeight(g), 1) << getGadgetName(g);
  }
  EXPECT_EQ(guiGadgetX(gWAB.lblVersion) + guiGadgetWidth(gWAB.lblVersion), scaledX(376))
      << "the version ends at the build's right edge";
  const std::string sPicture = jixtest::artefactDir() + "/about-layout.png";
  ASSERT_TRUE(guiSaveWindowPNG(WAB, sPicture));
  EXPECT_GE(jixtest::picturePixelsNear(sPicture, nTeal, 8), 3 * guiWindowWidth(WAB)) << "three lines";
  EXPECT_GE(jixtest::picturePixelsNear(sPicture, nPaleGreen, 8), guiWindowWidth(WAB) * guiWindowHeight(WAB) / 3);
  WAB_Form_Unload();
}

TEST_F(UpdateCheck, TheAboutWindowShowsVersionAndBuild) {
  WAB_Form_Show(-1);
  ASSERT_TRUE(guiIsWindow(WAB));
  const std::string sVersion = std::string("JIX ") + JIX_VERSION + " (x86)";
  EXPECT_EQ(guiGetGadgetText(gWAB.lblVersion), sVersion);
  EXPECT_GE(guiGadgetWidth(gWAB.lblVersion), GetTextWidth(sVersion, 0));
  EXPECT_EQ(guiGetGadgetText(gWAB.lblBuild), "Build " + grBuild.sBuildDateTime);
  EXPECT_EQ(guiGetGadgetText(gWAB.lblInfo), Lang("WAB", "lblInfo"));
  EXPECT_EQ(guiGetGadgetText(gWAB.lblURL), updateServerAddress());
  EXPECT_TRUE(guiSaveWindowPNG(WAB, jixtest::artefactDir() + "/about.png"));
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = WAB;
  ev.gadget = gWAB.cmdOK;
  ev.type = GUI_TYPE_LEFT_CLICK;
  WAB_EventHandler(ev);
  EXPECT_FALSE(guiIsWindow(WAB));
}

}  // namespace
