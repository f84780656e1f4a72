// Where the tool windows that their builders do not centre open when no
// place of theirs is saved (the first opening, or after the saved places
// were cleared): centred on the screen, not in its top left corner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GuiEnv.h"
#include "TempHome.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "prodeditor/fmEditModal.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

namespace {

// Opens five tool windows one after the other with their remembered places wiped and checks that
// each stands in the middle of the work area. The fixture swaps the global monitor list and the
// preferences path for values of its own, so the result does not depend on the screens found
// earlier, and puts both back afterwards.
class FirstPlace : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    setUpGENFonts();
    sAppDataPath_ = gsAppDataPath;
    gsAppDataPath = home_.path() + "/";
    aMonitors_ = gaMonitors;
    nMonitors_ = gnMonitors;
    const tyGuiRect area = guiWorkArea();
    // Entry 0 is only a filler: the one screen, as large as the work area, stands at index 1, and
    // the count of 1 leaves the filler out.
    gaMonitors = {tyMonitor{}, tyMonitor{1, 0, 0, area.w, area.h}};
    gnMonitors = 1;
  }
  void TearDown() override {
    gaMonitors = aMonitors_;
    gnMonitors = nMonitors_;
    gsAppDataPath = sAppDataPath_;
  }

private:
  jixtest::TempHome home_;
  std::string sAppDataPath_;
  std::vector<tyMonitor> aMonitors_;
  int nMonitors_ = 0;
};

TEST_F(FirstPlace, AWindowWithNoSavedPlaceOpensCentredOnTheScreen) {
  struct tyCase {
    const char* sKey;
    int nWindow;
    std::function<void()> fnOpen, fnClose;
  };
  // Each fnClose must leave its window closed, as the loop checks after calling it.
  const tyCase aCases[] = {
      {"Import", WIM, [] { WIM_Form_Load(); }, [] { WIM_Form_Unload(); }},
      {"ImportCSV", WIC, [] { WIC_Form_Load(); }, [] { WIC_Form_Unload(); }},
      {"ImportDevs", WID, [] { WID_Form_Load(); }, [] { WID_Form_Unload(); }},
      {"ProdFolder", WPF, [] { WPF_Form_Show(0, 0); }, [] { WPF_Form_Unload(0); }},
      {"EditModal", WEM, [] { WEM_Form_Show(0, 0, 0, JIX_WEM_START); }, [] {
         WEM_Form_Unload();
         jixCloseWindow(WEM);
       }},
  };
  const tyGuiRect area = guiWorkArea();
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sKey);
    // The record is reset before the window opens, so no place from an earlier run can decide
    // where it goes.
    windowPrefs(c.sKey) = tyWindowPos{};
    windowPrefs(c.sKey).sWindowName = c.sKey;
    c.fnOpen();
    ASSERT_TRUE(guiIsWindow(c.nWindow));
    // Each half is rounded down by itself: 1000 and 313 give 500 - 156 = 344, where (1000 - 313) /
    // 2 would give 343.
    EXPECT_EQ(guiWindowX(c.nWindow), area.w / 2 - guiWindowWidth(c.nWindow) / 2);
    EXPECT_GT(guiWindowY(c.nWindow), 0);
    c.fnClose();
    EXPECT_FALSE(guiIsWindow(c.nWindow));
  }
}

}  // namespace
