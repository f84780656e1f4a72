// The special-start dialog driven as a user would: clicks on its boxes and
// buttons and the Return and Escape keys, while it runs its own event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "ChildTest.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Lang.h"
#include "startup/StartOptions.h"
#include "ui/PreWindows.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReturn = 0x0D, kEscape = 0x1B;

class StartOptionsTest : public ::testing::Test {
 protected:
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  std::string prefs;

  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    setUpGENFonts();  // as start-up does before the dialog can open
    gbShowToolTips = true;
    gsAppDataPath = home.config() + "/Orvane/";
    fs::create_directories(gsAppDataPath);
    prefs = gsAppDataPath + "jix11.jixp";
    jixtest::writeFile(prefs, "[Init]\nRunState = C\n[Windows]\nMain = 10,20,800,600\nEditor = 5,5\n[General]\nLanguage = ENUS\n");
    grSpecialStart = tySpecialStart();
  }

  // Runs the dialog with the user's steps played one after another once it is up.
  int runWith(std::vector<std::function<void()>> steps) {
    auto play = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<std::function<void(size_t)>>();
    // The step holds itself only through the timer that runs it next, so
    // that it goes once the last step ran.
    *next = [play, weakNext = std::weak_ptr(next)](size_t i) {
      const auto self = weakNext.lock();
      if (!self || i >= play->size()) return;
      if (!guiIsWindow(WSS)) {
        guiRunLater(10, [self, i] { (*self)(i); });
        return;
      }
      (*play)[i]();
      guiRunLater(10, [self, i] { (*self)(i + 1); });
    };
    guiRunLater(10, [next] { (*next)(0); });
    return WSS_Form_Show();
  }
  static std::function<void()> click(const int& gadget) {
    // Half-way down: a tall check box has its box there.
    return [&gadget] { guiInjectClick(gadget, 4, guiGadgetHeight(gadget) / 2); };
  }
  static std::function<void()> key(int vk) {
    return [vk] {
      guiInjectKey(gWSS.btnCancel, vk, true);
      guiInjectKey(gWSS.btnCancel, vk, false);
    };
  }
};

}  // namespace

TEST_F(StartOptionsTest, CaptionsComeFromTheLanguageTable) {
  createfmSpecialStart();
  ASSERT_TRUE(guiIsWindow(WSS));
  EXPECT_EQ(guiGetWindowTitle(WSS), "JIX Special Start");
  EXPECT_EQ(guiGetGadgetText(gWSS.lblSpecialStart), "JIX Special Start Requirements");
  EXPECT_EQ(guiGetGadgetText(gWSS.chkDoNotOpenMRF), "Do NOT open most recent file");
  EXPECT_EQ(guiGetGadgetText(gWSS.chkIgnoreWindows), "Clear saved window positions and sizes");
  EXPECT_EQ(guiGetGadgetText(gWSS.btnCloseJIX), "Close JIX");
  EXPECT_NE(guiGetGadgetToolTip(gWSS.chkFactoryReset).find("will NOT affect your cue files"), std::string::npos);
  EXPECT_TRUE(guiSaveWindowPNG(WSS, jixtest::artefactDir() + "/special-start.png"));
  guiCloseWindow(WSS);
}

// The dialog as laid out in each language: as wide as the bold
// factory-reset caption needs on one line beside its box (never under
// 440), its heading centred, its three buttons a centred row near the foot.
TEST_F(StartOptionsTest, TheLayoutFitsTheFactoryResetCaptionInEveryLanguage) {
  for (const char* sLanguage : {"ENUS", "ENGB", "CA", "DE", "ES", "FR", "IT", "JP", "PL"}) {
    SCOPED_TRACE(sLanguage);
    LoadLanguage(sLanguage, 0);
    createfmSpecialStart();
    ASSERT_TRUE(guiIsWindow(WSS));
    const int w = guiWindowWidth(WSS), h = guiWindowHeight(WSS);
    EXPECT_EQ(h, 180);
    const int nReset = gWSS.chkFactoryReset;
    const std::string sReset = Lang("WSS", "chkFactoryReset");
    EXPECT_EQ(guiGetGadgetText(nReset), sReset) << "one line, not wrapped";
    // 24 for the box beside the caption, or what the toolkit's box needs when more.
    const int nCheckWidth = std::max({400, GetTextWidth(sReset, 2) + 24, guiGadgetRequiredWidth(nReset)});
    EXPECT_EQ(guiGadgetWidth(nReset), nCheckWidth);
    EXPECT_LE(guiGadgetWidth(nReset), GetTextWidth(sReset, 2) + 24 + 8) << "no more room than the box needs";
    EXPECT_EQ(w, guiGadgetWidth(nReset) + 40);
    int y = 40;
    for (int n : {gWSS.chkDoNotOpenMRF, gWSS.chkIgnoreWindows, nReset}) {
      EXPECT_EQ(guiGadgetX(n), 20);
      EXPECT_EQ(guiGadgetY(n), y);
      EXPECT_EQ(guiGadgetWidth(n), guiGadgetWidth(nReset));
      EXPECT_EQ(guiGadgetHeight(n), 21);
      EXPECT_GE(guiGadgetWidth(n), guiGadgetRequiredWidth(n));
      y += 24;
    }
    EXPECT_EQ(gaGadgetProps[nReset - 4096].nFontNo, 2);
    const int nHead = gWSS.lblSpecialStart;
    EXPECT_EQ(guiGadgetWidth(nHead), 380);
    EXPECT_EQ(guiGadgetHeight(nHead), 23);
    EXPECT_EQ(guiGadgetY(nHead), 12);
    EXPECT_EQ(guiGadgetX(nHead), (w - 380) / 2);
    EXPECT_EQ(gaGadgetProps[nHead - 4096].nFontNo, 14);
    EXPECT_EQ(guiCaptionAlignment(nHead), 0) << "centred";
    int x = (w - 3 * 81 - 2 * 8) / 2;
    for (int n : {gWSS.btnOK, gWSS.btnCancel, gWSS.btnCloseJIX}) {
      EXPECT_EQ(guiGadgetX(n), x);
      EXPECT_EQ(guiGadgetY(n), h - 40);
      EXPECT_EQ(guiGadgetWidth(n), 81);
      EXPECT_EQ(guiGadgetHeight(n), 23);
      x += 81 + 8;
    }
    EXPECT_TRUE(guiSaveWindowPNG(WSS, jixtest::artefactDir() + "/special-start-" + sLanguage + ".png"));
    guiCloseWindow(WSS);
  }
  LoadLanguage("ENUS", 0);
}

TEST_F(StartOptionsTest, OkStartsWithTheTickedOption) {
  EXPECT_EQ(runWith({click(gWSS.chkDoNotOpenMRF), click(gWSS.btnOK)}), 1);
  EXPECT_TRUE(grSpecialStart.bDoNotOpenMRF);
  EXPECT_FALSE(grSpecialStart.bFactoryReset);
  EXPECT_FALSE(guiIsWindow(WSS));
}

// Nothing else of the program is up yet: the dialog stands on top of the
// desktop's other windows while it waits.
TEST_F(StartOptionsTest, TheDialogIsShownAndHeldOnTopWhileItWaits) {
  bool bShown = false, bOnTop = false;
  EXPECT_EQ(runWith({[&] {
                       bShown = !guiWindowHidden(WSS);
                       bOnTop = getWindowSticky(WSS) != 0;
                     },
                     click(gWSS.btnCancel)}),
            1);
  EXPECT_TRUE(bShown);
  EXPECT_TRUE(bOnTop);
}

TEST_F(StartOptionsTest, CancelAndEscapeClearEveryTick) {
  EXPECT_EQ(runWith({click(gWSS.chkDoNotOpenMRF), click(gWSS.chkIgnoreWindows), click(gWSS.btnCancel)}), 1);
  EXPECT_FALSE(grSpecialStart.bDoNotOpenMRF);
  EXPECT_FALSE(grSpecialStart.bIgnoreWindows);
  EXPECT_EQ(runWith({click(gWSS.chkDoNotOpenMRF), key(kEscape)}), 1);
  EXPECT_FALSE(grSpecialStart.bDoNotOpenMRF);
  EXPECT_NE(jixtest::readFile(prefs).find("Main = 10,20,800,600"), std::string::npos) << "nothing was cleared";
}

TEST_F(StartOptionsTest, ReturnActsAsOkAndClearsTheSavedWindowsOnly) {
  EXPECT_EQ(runWith({click(gWSS.chkIgnoreWindows), key(kReturn)}), 1);
  const std::string text = jixtest::readFile(prefs);
  EXPECT_EQ(text.find("Main = 10,20,800,600"), std::string::npos) << text;
  EXPECT_EQ(text.find("Editor = 5,5"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Windows]"), std::string::npos) << "the group goes with its keys: " << text;
  EXPECT_NE(text.find("RunState = C"), std::string::npos) << text;
  EXPECT_NE(text.find("Language = ENUS"), std::string::npos) << text;
}

TEST_F(StartOptionsTest, ConfirmedFactoryResetDeletesThePreferencesFileEvenWithClearWindowsTicked) {
  EXPECT_EQ(runWith({click(gWSS.chkIgnoreWindows), click(gWSS.chkFactoryReset), click(gWSS.btnOK)}), 1);
  EXPECT_NE(boxes.text().find("JIX Special Start\t'Factory Reset' will delete your JIX 11 'preferences' file"),
            std::string::npos)
      << boxes.text();
  EXPECT_FALSE(fs::exists(prefs));
}

// The default font is read before the dialog opens; a factory reset forgets
// it with the rest, so the options show no font of the user's own and the
// preferences written at the end of the run name none.
TEST_F(StartOptionsTest, AFactoryResetForgetsTheDefaultFontChosenBefore) {
  jixtest::writeFile(prefs, "[GeneralOptions]\nDfltFontName = DejaVu Serif\nDfltFontSize = 11\n");
  registerLanguages();
  loadPrefsPreSpecialStart();
  ASSERT_EQ(grGeneralOptions.sDfltFontName, "DejaVu Serif");
  ASSERT_EQ(gsDefFontName, "DejaVu Serif");
  EXPECT_EQ(runWith({click(gWSS.chkFactoryReset), click(gWSS.btnOK)}), 1);
  ASSERT_FALSE(fs::exists(prefs));
  EXPECT_EQ(grGeneralOptions.sDfltFontName, "");
  EXPECT_EQ(grGeneralOptions.nDfltFontSize, tyGeneralOptions{}.nDfltFontSize);
  EXPECT_EQ(gsDefFontName, "Tahoma");
  EXPECT_EQ(gnDefFontSize, 8);
  savePreferences();
  const std::string text = jixtest::readFile(prefs);
  EXPECT_EQ(text.find("DfltFont"), std::string::npos) << text;
}

// The window has no close box, but a window manager may still ask it to
// close: that leaves the start's choices as Cancel does, not half applied
// (the most recent file kept closed, the saved windows left unasked).
TEST_F(StartOptionsTest, AWindowCloseRequestActsAsCancel) {
  EXPECT_EQ(runWith({click(gWSS.chkDoNotOpenMRF), click(gWSS.chkIgnoreWindows), click(gWSS.chkFactoryReset),
                     [] { guiInjectCloseRequest(WSS); }}),
            1);
  EXPECT_FALSE(grSpecialStart.bDoNotOpenMRF);
  EXPECT_FALSE(grSpecialStart.bIgnoreWindows);
  EXPECT_FALSE(grSpecialStart.bFactoryReset);
  EXPECT_FALSE(guiIsWindow(WSS));
}

TEST_F(StartOptionsTest, CloseJixEndsTheStartWithoutTouchingThePreferences) {
  const std::string before = jixtest::readFile(prefs);
  EXPECT_EQ(runWith({click(gWSS.chkFactoryReset), click(gWSS.btnCloseJIX)}), 0);
  EXPECT_EQ(jixtest::readFile(prefs), before);
  EXPECT_EQ(boxes.text(), "") << "no question, no other window";
}

// Start-up shows the dialog before it reads the preferences: its tips follow
// the tool-tip switch as the program starts, not as a test or the
// preferences left it, so they are looked at in a process of their own.
TEST(StartOptionsAtStart, DISABLED_FactoryResetTipBeforeThePreferencesAreRead) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  LoadLanguage("ENUS", 0);
  setUpGENFonts();
  createfmSpecialStart();
  ASSERT_TRUE(guiIsWindow(WSS));
  EXPECT_NE(guiGetGadgetToolTip(gWSS.chkFactoryReset).find("will NOT affect your cue files"), std::string::npos)
      << "tip: \"" << guiGetGadgetToolTip(gWSS.chkFactoryReset) << "\"";
  guiCloseWindow(WSS);
}

TEST(StartOptionsAtStart, FactoryResetHasItsTipBeforeThePreferencesAreRead) {
  jixtest::TempHome home;
  std::string sOut;
  EXPECT_EQ(jixtest::runTestInOwnProcess("StartOptionsAtStart.DISABLED_FactoryResetTipBeforeThePreferencesAreRead",
                                         {}, home.path() + "/child.txt", &sOut),
            0)
      << sOut;
}

namespace {

// A factory reset not confirmed: the dialog stays with that box cleared and
// the other ticks kept; OK then starts with those and the preferences kept.
TEST_F(StartOptionsTest, AFactoryResetNotConfirmedKeepsTheDialogOpenWithTheOtherTicks) {
  guiQueueRequesterAnswer("7");  // No
  bool bStillOpen = false, bCleared = false;
  EXPECT_EQ(runWith({click(gWSS.chkDoNotOpenMRF), click(gWSS.chkFactoryReset), click(gWSS.btnOK),
                     [&] {
                       bStillOpen = guiIsWindow(WSS);
                       bCleared = guiGetGadgetState(gWSS.chkFactoryReset) == 0;
                     },
                     click(gWSS.btnOK)}),
            1);
  EXPECT_TRUE(bStillOpen);
  EXPECT_TRUE(bCleared);
  EXPECT_TRUE(grSpecialStart.bDoNotOpenMRF);
  EXPECT_FALSE(grSpecialStart.bFactoryReset);
  EXPECT_TRUE(fs::exists(prefs));
}

}  // namespace
