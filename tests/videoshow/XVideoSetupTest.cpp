// The xVideo kit's set-up as the program does it: the binding kept from the
// first call, the version, the plug-ins and the renderer options given to
// the kit; the one library for every file; and the question asked before
// many files are taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "common/Codecs.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixVideo.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/XVideoSetup.h"
#include "windows/MainWindowBuilder.h"

namespace {

class XVideoSetup : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
    gsAppPath = home_.path() + "/";
  }
  void TearDown() override {
    freeXVideo();
    gnXVRendererFlag = 4;
    gWMN.cntDummyVideoForXVideo = 0;
    jixtest::stopGui();
  }
  jixtest::TempHome home_;
};

TEST_F(XVideoSetup, TheBindingIsKeptFromTheFirstCall) {
  ASSERT_TRUE(bindXVideoLibrary());
  setenv("JIX_VIDEO_FAIL_INIT", "1", 1);
  EXPECT_TRUE(bindXVideoLibrary()) << "a later call gives the first result without binding again";
  unsetenv("JIX_VIDEO_FAIL_INIT");
}

TEST_F(XVideoSetup, StartingTheKitKeepsItsVersionAndPluginsAndGivesItTheRenderer) {
  initXVideo();
  ASSERT_TRUE(gbXVideoInitialised);
  // The engine is the program's own: its version is the program's, shown in
  // hexadecimal without leading zeros.
  int nMajor = 0, nMinor = 0, nPatch = 0;
  ASSERT_EQ(std::sscanf(JIX_VERSION, "%d.%d.%d", &nMajor, &nMinor, &nPatch), 3);
  const uint32_t nWant = (static_cast<uint32_t>(nMajor) << 24) | (nMinor << 16) | (nPatch << 8);
  EXPECT_EQ(xVideo_GetVersion(), nWant);
  char sHex[16];
  std::snprintf(sHex, sizeof sHex, "%X", nWant);
  EXPECT_EQ(gsXVideoVersion, sHex);
  // No plug-ins folder beside the program: the fallback folder.
  EXPECT_EQ(gsXVideoPluginsFolder, "/usr/lib/jixplay/xVideoPlugins/");
  EXPECT_NE(gnXVideoCoreSplitterPlugin, 0);
  EXPECT_NE(gnXVideoCoreDecoderPlugin, 0);
  EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_RENDERER), 4u) << "the default, VMR-9 windowless";
  EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_WINDOWLESS_STREAMS), 4u);
  // Started once: a second call changes nothing.
  gnXVRendererFlag = 2;
  initXVideo();
  EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_RENDERER), 4u);
}

TEST_F(XVideoSetup, ThePluginsFolderBesideTheProgramIsTakenWhenItExists) {
  std::filesystem::create_directories(home_.path() + "/xVideoPlugins");
  initXVideo();
  EXPECT_EQ(gsXVideoPluginsFolder, home_.path() + "/xVideoPlugins/");
}

struct tyRendererCase {
  int nFlag;
  bool bDummy;          // the main window's dummy container exists
  DWORD nWindowless;    // what option 4098 holds afterwards (0 not given)
  bool bHandleGiven;    // option 4097 holds the dummy container
};

TEST_F(XVideoSetup, TheWindowlessRenderersAlsoGetTheDummyWindowAndTheStreamCount) {
  const tyRendererCase kCases[] = {{1, true, 0, false}, {2, true, 0, false}, {3, true, 4, true},
                                   {4, true, 4, true},  {5, true, 4, true},  {4, false, 4, false}};
  // The main window's dummy container, outside its visible area.
  constexpr int kWindow = 36, kDummy = 5000;
  ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 200, 100, "main", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateContainer(kDummy, -200, 40, 160, 90, 0));
  guiCloseGadgetList();
  const int nDummy = kDummy;
  for (const tyRendererCase& c : kCases) {
    ASSERT_TRUE(xVideo_Init(0, 16));
    gnXVRendererFlag = c.nFlag;
    gWMN.cntDummyVideoForXVideo = c.bDummy ? nDummy : 0;
    setVideoRenderer();
    EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_RENDERER), static_cast<DWORD>(c.nFlag)) << c.nFlag;
    EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_WINDOWLESS_STREAMS), c.nWindowless) << c.nFlag;
    EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_WINDOWLESS_HANDLE), c.bHandleGiven ? static_cast<DWORD>(nDummy) : 0u)
        << c.nFlag << (c.bDummy ? " with" : " without") << " the dummy window";
    xVideo_Free();
  }
  guiCloseWindow(kWindow);
}

// "XV_Default" gives the kit the renderer the options window names for it.
TEST_F(XVideoSetup, TheDefaultRendererIsTheOneItsCaptionNames) {
  const int nSavedRenderer = grVideoDriver.nXVRenderer, nSavedDefault = gnXVDefaultRenderer;
  grVideoDriver.nXVRenderer = 10;
  const std::pair<int, int> kCases[] = {{14, 4}, {13, 2}, {12, 3}};
  for (const auto& [nStandsFor, nFlag] : kCases) {
    gnXVDefaultRenderer = nStandsFor;
    setVideoRendererFlag(2);
    EXPECT_EQ(gnXVRendererFlag, nFlag) << decodeVideoRendererL(10, 2);
  }
  gnXVDefaultRenderer = 13;
  EXPECT_EQ(decodeVideoRendererL(10, 2), LangWithParams("VR", "Default", "VMR-9 Windowed"));
  grVideoDriver.nXVRenderer = nSavedRenderer;
  gnXVDefaultRenderer = nSavedDefault;
  setVideoRendererFlag(2);
}

TEST_F(XVideoSetup, EveryFileIsPlayedByThePreferredLibrary) {
  const std::pair<int, const char*> kCases[] = {{2, "a.wmv"}, {3, "b.mp4"}, {4, "c.MOV"}, {2, ""}, {3, "no extension"}};
  for (const auto& [nLibrary, sFile] : kCases) {
    grVideoDriver.nVideoPlaybackLibrary = nLibrary;
    EXPECT_EQ(determineVideoPlaybackLibraryForFile(sFile), nLibrary) << sFile;
  }
  grVideoDriver.nVideoPlaybackLibrary = 2;
}

TEST_F(XVideoSetup, ManyFilesAreTakenOnYes) {
  jixtest::BoxLog boxes;  // the box answers with its default, Yes
  EXPECT_TRUE(checkManyFilesOK(37));
  EXPECT_EQ(boxes.take(), "File Selector\t37 files selected. OK to continue?\n");
}

TEST_F(XVideoSetup, ManyFilesAreRefusedOnNo) {
  unsetenv("JIX_MESSAGEBOX_LOG");
  std::string sTitle, sText;
  bool bIsWarning = false;
  // The operator answers No in the box the question opens.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    answer.stop();
    sTitle = box->windowTitle().toStdString();
    sText = box->text().toStdString();
    bIsWarning = box->icon() == QMessageBox::Warning;
    QAbstractButton* b = box->button(QMessageBox::No);
    if (b) b->click();
    else box->reject();
  });
  answer.start(5);
  EXPECT_FALSE(checkManyFilesOK(120));
  EXPECT_EQ(sTitle, "File Selector");
  EXPECT_EQ(sText, "120 files selected. OK to continue?");
  EXPECT_TRUE(bIsWarning);
}

}  // namespace

// Every renderer keyword of the preferences gives its library the value the
// kit takes: xVideo's two middle choices are swapped against their order,
// a keyword or value of no choice takes the default, and another library's
// recomputation leaves both alone.
TEST_F(XVideoSetup, EachRendererKeywordGivesItsLibrarysValue) {
  const int nSavedX = grVideoDriver.nXVRenderer, nSavedT = grVideoDriver.nTVGVideoRenderer;
  const int nSavedDefault = gnXVDefaultRenderer;
  gnXVDefaultRenderer = 14;  // as the start sets it
  const std::pair<const char*, int> kX[] = {{"XV_Default", 4}, {"XV_VMR-7 Windowed", 1}, {"XV_VMR-7 Windowless", 3},
                                            {"XV_VMR-9 Windowed", 2}, {"XV_VMR-9 Windowless", 4}, {"XV_EVR", 5},
                                            {"XV_Bogus", 4}, {"VMR-9 Windowed", 4}};
  for (const auto& [s, f] : kX) {
    grVideoDriver.nXVRenderer = encodeVideoRenderer(s, 2);
    setVideoRendererFlag(2);
    EXPECT_EQ(gnXVRendererFlag, f) << s;
    setVideoRendererFlag(3);
    EXPECT_EQ(gnXVRendererFlag, f) << s << " library 3 changes nothing";
  }
  const std::pair<const char*, int> kT[] = {{"tvc_vr_AutoSelect", 0}, {"tvc_vr_EVR", 1}, {"tvc_vr_VMR9", 2},
                                            {"tvc_vr_VMR7", 3}, {"tvc_vr_Standard", 4}, {"tvc_vr_Overlay", 5},
                                            {"bogus", 0}};
  for (const auto& [s, f] : kT) {
    grVideoDriver.nTVGVideoRenderer = encodeVideoRenderer(s, 4);
    setVideoRendererFlag(4);
    EXPECT_EQ(gnTVGRendererFlag, f) << s;
  }
  grVideoDriver.nTVGVideoRenderer = 7;
  setVideoRendererFlag(4);
  EXPECT_EQ(gnTVGRendererFlag, 0);
  const std::pair<const char*, int> kD[] = {{"VMR-7 Windowed", 6}, {"VMR-7 Windowless", 7}, {"VMR-9 Windowed", 8},
                                            {"VMR-9 Windowless", 9}, {"nonsense", 9}};
  for (const auto& [s, c] : kD) EXPECT_EQ(encodeVideoRenderer(s, 3), c) << s;
  grVideoDriver.nXVRenderer = nSavedX, grVideoDriver.nTVGVideoRenderer = nSavedT;
  gnXVDefaultRenderer = nSavedDefault;
  setVideoRendererFlag(2);
  setVideoRendererFlag(4);
}
