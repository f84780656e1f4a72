#pragma once
// The main window built offscreen for the hotkey list and meter tests, in
// the Design mode's default options, with an empty production. The window
// layer, the language table, the colours, fonts and images are set up once
// for the test program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "TempHome.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace hotkeytest {

class MainWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    home_ = std::make_unique<jixtest::TempHome>();
    sAppDataPath_ = gsAppDataPath;
    gsAppDataPath = home_->path() + "/";
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    static bool bOnce = false;
    if (!bOnce) {
      jixtest::loadMainWindowResources();
      bOnce = true;
    }
    gbClosingDown = false;
    gbStartingUp = true;
    gbOptionsWindowOpen = false;
    gbEditorAndOptionsLocked = false;
    gnOperMode = 0;
    setPrefOperModeDefaults();
    gaOperModeOptions = gaOperModeDefaults;
    gsColorScheme = gaOperModeOptions[0].sColorScheme;
    aCue.ensureSize(60);
    aSub.ensureSize(60);
    aAud.ensureSize(60);
    for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
    for (int i = 0; i < aSub.size(); i++) aSub[i] = tySub{};
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
    gbInitialising = false;
    initHotkeyArray();  // the key texts, as start-up fills them
    gaCurrHotkey = {};
    gnNoteHotkeyCuePtr = 0;
    gaShortcutsMain.assign(1, tyShortcut{});
    grWMN = tyWMNInfo{};
    gWMN = tyWMNGadgets{};
    samInit();
    jixCloseWindow(WMN);
    createfmMain();
    ASSERT_TRUE(guiIsWindow(WMN));
  }
  void TearDown() override {
    jixCloseWindow(WMN);
    deleteToolBar(JIX_MAIN_TOOLBAR);
    gbStartingUp = true;
    samInit();
    home_.reset();
    gsAppDataPath = sAppDataPath_;  // this home has gone
  }

  // A hotkey cue of no sub-cue on key sKey of bank nBank.
  int addHotkeyCue(const std::string& sLabel, const std::string& sKey, int nMethod, int nBank = 0) {
    return jixtest::addHotkeyCue(sLabel, sKey, nBank, nMethod, "Label " + sLabel);
  }

  std::unique_ptr<jixtest::TempHome> home_;
  std::string sAppDataPath_;
};

}  // namespace hotkeytest
