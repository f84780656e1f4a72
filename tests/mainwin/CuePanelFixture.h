#pragma once
// A whole show under the main window, offscreen, on the WAV-file device and
// the virtual clock, for the display-panel tests: the window layer, fonts,
// colours and images are set up once, the main window is opened on the
// loaded production, and the operator's clicks go through the window layer's
// event queue to the main window's event handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/ToolBar.h"
#include "platform/gui/Gui.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace paneltest {

class PanelShow : public showtest::ShowFixture {
protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    sAppDataPath_ = gsAppDataPath;
    gsAppDataPath = home_.path() + "/";
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    prepareWindowLayer();
    jixtest::freshMainWindowState();
  }
  void TearDown() override {
    jixtest::closeMainWindow();
    if (gbPrefsOpen) closePrefsFile();
    std::filesystem::current_path(cwd_);
    gsAppDataPath = sAppDataPath_;
    showtest::ShowFixture::TearDown();
  }

  static void prepareWindowLayer() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    jixtest::loadMainWindowResources();
    loadCommonText();
  }

  // Loads the production and opens the main window on it.
  void openShow() {
    load();
    gbMainFormLoaded = false;
    WMN_Form_Load();
    ASSERT_TRUE(guiIsWindow(WMN));
    mainThreadTurn();
  }

  // Opens the show and gives the Go that starts the first cue, q, which
  // reaches nState.
  void openAndGo(int q, int nState) {
    openShow();
    run(100);
    go();
    ASSERT_TRUE(reaches(q, nState, 300));
  }
  // Hands every queued window event to the main window's handler.
  static void pumpEvents() {
    for (int i = 0; i < 50 && handleOneWindowEvent(5) != GUI_EVENT_NONE;) i++;
  }
  // The operator clicks a gadget (a panel button, say); a second press of
  // the same button past the double-click time.
  void clickGadget(int g) {
    if (const int nWait = msToPressAgain(g)) run(nWait);
    guiInjectClick(g, 4, 4);
    pumpEvents();
    mainThreadTurn();
  }
  // The operator presses and releases the mouse on a slider's canvas.
  void clickSliderAt(int nSlider, int x) {
    const int cvs = Sld_GetCanvas(nSlider);
    const int y = aSldVars[nSlider].nHalfHeight;
    for (int action : {GUI_INJECT_PRESS, GUI_INJECT_RELEASE}) {
      guiInjectMouse(cvs, action, x, y, GUI_BUTTON_LEFT);
      pumpEvents();
    }
    mainThreadTurn();
  }
  static bool picture(const std::string& sName) {
    guiHideWindow(WMN, false);
    return guiSaveWindowPNG(WMN, jixtest::artefactDir() + "/" + sName);
  }

  std::filesystem::path cwd_;
  std::string sAppDataPath_;
};

}  // namespace paneltest
