#pragma once
// The editor window built offscreen for the editor builders' tests: the
// window layer, the English texts, the colour schemes, the fonts and the tool
// bar's pictures, and a fresh editor window for each test.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GuiEnv.h"
#include "TempHome.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/ToolBar.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

namespace editortest {

struct tyRect {
  int x, y, w, h;
  bool operator==(const tyRect&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const tyRect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
inline tyRect rectOf(int n) { return {guiGadgetX(n), guiGadgetY(n), guiGadgetWidth(n), guiGadgetHeight(n)}; }
inline int bottom(int n) { return guiGadgetY(n) + guiGadgetHeight(n); }
inline int right(int n) { return guiGadgetX(n) + guiGadgetWidth(n); }
inline bool hidden(int n) { return guiGadgetHidden(n); }
inline const tyGadgetProps& props(int n) { return gaGadgetProps[n - 4096]; }

// Replaces one English text for the life of the object.
class LangOverride {
 public:
  LangOverride(const std::string& sGroup, const std::string& sKey, const std::string& sText) : sKey_(upper(sKey)) {
    const std::string sGroupUpper = upper(sGroup);
    for (int g = 1; g <= gnLangGroupCount; g++) {
      if (gaLangGroup[g].sGroupName != sGroupUpper) continue;
      for (int i = gaLangGroup[g].nFirstIndex; i <= gaLangGroup[g].nLastIndex; i++)
        if (gaLangKey[i] == sKey_) nIndex_ = i;
    }
    EXPECT_GT(nIndex_, 0) << sGroup << "/" << sKey;
    if (nIndex_ > 0) {
      sSaved_ = gaLangText[nIndex_];
      gaLangText[nIndex_] = sText;
    }
  }
  ~LangOverride() {
    if (nIndex_ > 0) gaLangText[nIndex_] = sSaved_;
  }

 private:
  static std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  std::string sKey_, sSaved_;
  int nIndex_ = 0;
};

// A fresh editor window for each test, with no saved place and current preferences.
class EditorWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
    initColorHandler("");
    setUpGENFonts();
    catchEditorToolBarImages();
    obtainSplitterSeparatorSizes();
  }
  void SetUp() override {
    gbShowToolTips = true;
    windowPrefs("Editor") = tyWindowPos{};
    windowPrefs("Editor").sWindowName = "Editor";
    grEditorOptions.nSplitterPosEditH = -1;
    gnPrefsVersion = 110503;
    closeEditor();
  }
  void TearDown() override { closeEditor(); }

  static void closeEditor() {
    turnEventLoop();
    jixCloseWindow(WET);
    deleteToolBar(JIX_TOOLBAR_EDITOR);
    closeEditorForms();
    gWET = tyWETGadgets{};
    gWEC = tyWECGadgets{};
    gWEP = tyWEPGadgets{};
    gbWECCreated = 0;
    gbWEPCreated = 0;
  }
  // Lets the event loop deliver what the last build queued, as the program's
  // main loop does between opening a window and closing it. Qt scans its
  // whole queue for each deleted widget that still has an event queued, so
  // closing a window of thousands of gadgets straight after building it
  // would take seconds. Window events the test left unread go too.
  static void turnEventLoop() {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != 0) {
    }
  }
  // The editor window with the given panel built into its right pane.
  static void buildFrame() { ASSERT_EQ(createfmEditTree(), 1); }

  static std::string pngPath(const std::string& sName) { return jixtest::artefactDir() + "/" + sName + ".png"; }
  // Shows the window offscreen so that its picture holds what a person sees.
  static void savePicture(const std::string& sName) {
    guiHideWindow(WET, false);
    EXPECT_TRUE(guiSaveWindowPNG(WET, pngPath(sName)));
  }
};

}  // namespace editortest
