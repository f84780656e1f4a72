// The update check against a real local HTTP server (Python's http.server in
// a temporary folder): a newer, an equal and no version, a refused and an
// unusable address, a leftover version file; the update-status and about
// windows as they show the results (offscreen, texts read back, PNGs).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "common/MenuItems.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

namespace fs = std::filesystem;

namespace {

// python3 -m http.server on a free port of 127.0.0.1, serving one folder,
// for the life of the object.
class LocalHttpServer {
public:
  explicit LocalHttpServer(const std::string& sFolder) {
    int aPipe[2];
    if (::pipe(aPipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(aPipe[1], 1);
      ::dup2(aPipe[1], 2);
      ::close(aPipe[0]);
      ::execlp("python3", "python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
               sFolder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(aPipe[1]);
    out_ = ::fdopen(aPipe[0], "r");
    // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
    char aLine[512];
    while (out_ && std::fgets(aLine, sizeof aLine, out_)) {
      const std::string s = aLine;
      const size_t p = s.find(" port ");
      if (p == std::string::npos) continue;
      port_ = std::stoi(s.substr(p + 6));
      break;
    }
  }
  ~LocalHttpServer() { stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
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

class UpdateCheck : public ::testing::Test {
protected:
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  std::string sSite;

  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    gsAppDataPath = home.config() + "/Orvane/";
    fs::create_directories(gsAppDataPath);
    gsTempFolderPath = home.path() + "/tmp/";
    fs::create_directories(gsTempFolderPath);
    sSite = home.path() + "/site/";
    fs::create_directories(sSite);
    sSavedServer = gsUpdateServer;
  }
  void TearDown() override {
    WUP_Form_Unload();
    WAB_Form_Unload();
    gsUpdateServer = sSavedServer;
  }
  void serveVersion(const std::string& sText) { jixtest::writeFile(sSite + "versionfile.txt", sText); }
  std::string versionFile() const { return gsTempFolderPath + "jixversion.txt"; }
  std::string sSavedServer;
};

TEST_F(UpdateCheck, TheVersionTextComesFromTheServerTrimmed) {
  LocalHttpServer server(sSite);
  ASSERT_GT(server.port(), 0) << "python3 -m http.server did not start";
  gsUpdateServer = server.address();
  EXPECT_EQ(updateVersionFileURL(), server.address() + "/versionfile.txt");
  serveVersion("  11.5.10\r\n");
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "11.5.10");
  EXPECT_FALSE(fs::exists(versionFile()));
  fs::remove(sSite + "versionfile.txt");  // the server answers 404
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "*2");
}

TEST_F(UpdateCheck, NoServerAndAnUnusableAddressFailWithoutAHang) {
  int nPort = 0;
  {
    LocalHttpServer server(sSite);
    ASSERT_GT(server.port(), 0);
    nPort = server.port();
  }  // stopped: its port now refuses
  gsUpdateServer = "http://127.0.0.1:" + std::to_string(nPort);
  jixtest::writeFile(versionFile(), "99.0.0");  // an old file never counts as a reply
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "*2");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  EXPECT_FALSE(fs::exists(versionFile()));
  gsUpdateServer = "ftp://127.0.0.1";
  EXPECT_EQ(WUP_GetCurrentReleaseVersion(), "*1");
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
    if (c.bServer) {
      serveVersion(c.sServed);
      gsUpdateServer = server.address();
    } else {
      gsUpdateServer = "ftp://nowhere";
    }
    WUP_Form_Show(-1);
    ASSERT_TRUE(guiIsWindow(WUP));
    EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdateStatus), c.sStatus);
    EXPECT_EQ(!guiGadgetHidden(gWUP.cntUpdateInfo), c.bVersions);
    EXPECT_EQ(!guiGadgetHidden(gWUP.cntDownloadInfo), c.bDownload);
    if (c.bVersions) {
      EXPECT_EQ(guiGetGadgetText(gWUP.lblCurVersion), "11.5.3");
      EXPECT_EQ(guiGetGadgetText(gWUP.lblUpdVersion), c.sServed);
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
