#pragma once
// The options window's test fixture: a fresh main window with the shortcut
// tables and languages a start sets up, no preferences file, and the
// window driven through the event loop as a user drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "TempHome.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmColorScheme.h"
#include "dialogs/fmLockEditor.h"
#include "dialogs/fmOptions.h"
#include "editor/CueEditor.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "startup/StartUpPhases.h"
#include "playback/RunEnables.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileLifecycle.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace jixtest {

class OptionsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    gbStartingUp = true;
    gbOptionsWindowOpen = false;
    gbEditorAndOptionsLocked = false;
    jixtest::freshMainWindowState();
    aCue.ensureSize(8);
    for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
    gnLastCue = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
    createfmMain();
    ASSERT_TRUE(guiIsWindow(WMN));
    initShortcutTables();
    if (gaLanguage.empty()) registerLanguages();  // as the start-up registers them
    gbStartingUp = false;
    std::remove(prefsFilePath().c_str());
  }
  void TearDown() override {
    // Applying the options starts the remote app and the network thread; it
    // ends with the test, as close-down ends it, so that it never reads the
    // records while the test program's statics go at exit.
    if (isThreadAlive(JIX_THREAD_NETWORK)) waitForAThreadToStop(JIX_THREAD_NETWORK, 2000, true);
    RAI_Terminate();
    closeNetwork();
    WLE_Form_Unload();
    grWOP.bChanges = false;
    WOP_Form_Unload();
    jixCloseWindow(WMN);
    deleteToolBar(JIX_MAIN_TOOLBAR);
    gbStartingUp = true;
    gbEditorAndOptionsLocked = false;
    std::remove(prefsFilePath().c_str());
  }

  static void drain() {
    for (int i = 0; i < 200 && handleOneWindowEvent(0) != GUI_EVENT_NONE; ++i) {
    }
  }
  static void open(int nKey = 0) {
    WOP_Form_Show(1, WMN, nKey);
    drain();
  }
  // A click as the window layer reports it.
  static void click(int nWindow, int nGadget) {
    postGadgetClick(nWindow, nGadget);
    drain();
  }
  static void choose(int nCombo, int nItem) {
    guiSetGadgetState(nCombo, nItem);
    drain();
  }
  static void showNode(int nKey) {
    guiSetGadgetState(gWOP.tvwPrefTree, grWOP.aNodeForKey[nKey]);
    click(WOP, gWOP.tvwPrefTree);
  }
  static std::string prefsText() { return readFile(prefsFilePath()); }
};

}  // namespace jixtest
