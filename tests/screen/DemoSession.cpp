/*
 * Opens a copy of the demo production in a fresh home, builds the main window on it and closes it
 * all after the test. SetUp runs prepareSession first, since the tables and preferences must stand
 * before a production loads, and creates the window last. Derived fixtures step in through the two
 * virtual hooks.
 */
#include "DemoSession.h"

#include <filesystem>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "dialogs/fmOptions.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace fs = std::filesystem;

namespace showtest {

void DemoSession::SetUp() {
  prepareSession();
  // A failed ASSERT in prepareSession only leaves that function, so SetUp has to stop by itself.
  if (HasFatalFailure()) return;
  for (const auto& e : fs::directory_iterator(JIX_DEMO_DIR))
    if (e.path().extension() != ".bak")
      fs::copy_file(e.path(), folder_ + e.path().filename().string(), fs::copy_options::overwrite_existing);
  std::string sError;
  ASSERT_TRUE(openShow(folder_ + "Demo.jix11", &sError)) << sError;
  const int nCues = gnLastCue, nSubs = gnLastSub;
  extendProduction();
  // Only a changed number of cues or sub-cues loads the production again; an extendProduction that
  // merely alters existing records does not.
  if (gnLastCue != nCues || gnLastSub != nSubs) {
    ASSERT_TRUE(loadShow(&sError)) << sError;
  }
  gbMainFormLoaded = false;
  WMN_Form_Load();
  ASSERT_TRUE(guiIsWindow(WMN));
}

void DemoSession::prepareSession() {
  ASSERT_TRUE(guiStarted());
  // Kept before it is overwritten, so that TearDown can put it back.
  sAppDataPath_ = gsAppDataPath;
  gsAppDataPath = home_.path() + "/";
  // The program's fonts in the tests' own face, at the program's size.
  gsDefFontName = jixtest::testFontFamily();
  gnDefFontSize = 8;
  gdFontScale = 1.0;
  jixtest::loadMainWindowResources();
  loadCommonText();
  jixtest::freshMainWindowState();
  // The tables start-up fills before any window: hotkeys and shortcuts.
  initHotkeyKeyTable();
  initShortcutTables();
  initHotkeyArray();
  // Nothing an earlier test's window asked for is served in this one.
  gnMainThreadRequest = 0;
  gbDispPanelsLoaded = false;
  windowPrefs("Main") = tyWindowPos{};
  windowPrefs("Main").bMaximised = true;
  addOutput("Front", "1-2");
  beforeProduction();
}

void DemoSession::TearDown() {
  if (guiIsWindow(WAB)) WAB_Form_Unload();
  jixtest::closeEditorWindow();
  jixCloseWindow(WMN);
  deleteToolBar(JIX_MAIN_TOOLBAR);
  jixCloseWindow(WNE);
  gWMN = tyWMNGadgets{};
  gbStartingUp = true;
  gbMainWindowOpened = false;
  if (gbPrefsOpen) closePrefsFile();
  gsAppDataPath = sAppDataPath_;
}

void DemoSession::live(int nMs) {
  // A time that is no multiple of kStepMs is rounded up to a whole step. Events raised while
  // others are handled are served within the same step.
  for (int t = 0; t < nMs; t += kStepMs) {
    step();
    while (handleOneWindowEvent(0) != GUI_EVENT_NONE) {
    }
  }
}

}  // namespace showtest
