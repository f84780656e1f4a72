// Combo and list helpers, gadget chores and the colour rules.
#include "startup/Prefs.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "UiTestEnv.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Each test gets a hidden window 31 with a filled combo and an empty one. The texts are chosen to
// collide: two items start with the word Alpha, and one of them has blanks around it, so trimming,
// whole-text matching and first-word matching give different answers.
class ComboFixture : public ::testing::Test {
protected:
  void SetUp() override {
    gbShowToolTips = true;  // as the preferences set it for Design mode
    ASSERT_TRUE(guiOpenWindow(31, 0, 0, 300, 200, "utils", GUI_WINDOW_INVISIBLE));
    ASSERT_TRUE(guiCreateCombo(kCombo, 10, 10, 150, 24, 0));
    ASSERT_TRUE(guiCreateCombo(kEmpty, 10, 40, 150, 24, 0));
    const char* texts[] = {"  Alpha one ", "Beta two", "Alpha", "Gamma"};
    for (int i = 0; i < 4; ++i) {
      guiAddGadgetItem(kCombo, -1, texts[i]);
      // The items carry 100, 110, 120 and 130, so a function that mixes up index and item data
      // cannot pass by accident.
      guiSetGadgetItemData(kCombo, i, 100 + i * 10);
    }
  }
  // SetUp asks for the same window number again for the next test, so the window has to go each
  // time.
  void TearDown() override { guiCloseWindow(31); }
  static constexpr int kCombo = 5001, kEmpty = 5002;
};

}  // namespace

TEST_F(ComboFixture, FindsItemsByTrimmedTextAndFirstWord) {
  // The last number is the default for a text that is not found. 9 is no valid index in a list of
  // four, so it cannot be mistaken for a match.
  EXPECT_EQ(indexForComboBoxText(kCombo, "Alpha one", 9), 0) << "blanks at the ends do not count";
  EXPECT_EQ(indexForComboBoxText(kCombo, "  Alpha  ", 9), 2);
  EXPECT_EQ(indexForComboBoxText(kCombo, "beta two", 9), 9) << "case counts";
  EXPECT_EQ(indexForComboBoxText(kCombo, "Beta three", 9), 9);
  EXPECT_EQ(indexForComboBoxText(kCombo, "   Beta three", 9, true), 1) << "first word after trimming";
  // Only "Alpha" is compared, and both item 0 and item 2 would fit; the first one in list order
  // wins.
  EXPECT_EQ(indexForComboBoxText(kCombo, "Alpha zeta", 9, true), 0);
  // The default is given back only if the list has items. Here 0 was passed, yet the answer is -1,
  // as there is no item 0 to point to.
  EXPECT_EQ(indexForComboBoxText(kEmpty, "Alpha", 0), -1);
}

TEST_F(ComboFixture, SelectsAndReadsByItemData) {
  EXPECT_EQ(indexForComboBoxData(kCombo, 120, 0), 2);
  EXPECT_EQ(indexForComboBoxData(kCombo, 999, 3), 3);
  EXPECT_EQ(indexForComboBoxData(kEmpty, 120, 0), -1);
  // This variant hands back the index it selected: data 110 sits on item 1.
  EXPECT_EQ(setComboBoxByDataRet(kCombo, 110, 0), 1);
  EXPECT_EQ(guiGetGadgetState(kCombo), 1);
  EXPECT_EQ(getCurrentItemData(kCombo, -5), 110);
  // Data 999 is not in the list, so the default item 3 is selected, yet the call returns 0. The
  // outcome has to be read from the gadget's state.
  EXPECT_EQ(setComboBoxByData(kCombo, 999, 3), 0);
  EXPECT_EQ(guiGetGadgetState(kCombo), 3);
  setComboToolTipFromText(kCombo);
  EXPECT_EQ(guiGetGadgetToolTip(kCombo), "Gamma");
  // Unlike indexForComboBoxData, which answers -1 for the same empty list, this call answers with
  // the default it was given.
  EXPECT_EQ(setComboBoxByDataRet(kEmpty, 120, 0), 0) << "an empty list keeps the default";
  EXPECT_EQ(getCurrentItemData(kEmpty, -5), -5) << "nothing selected";
  condFreeGadget(kEmpty);
  EXPECT_FALSE(guiIsGadget(kEmpty));
  condFreeGadget(kEmpty);   // already gone: nothing happens
}

TEST_F(ComboFixture, PointerOverGadgetByItsScreenRectangle) {
  guiResizeWindow(31, 100, 100, 300, 200);
  // The pointer position is in screen coordinates while gadget positions count from the window's
  // inner area, hence the sum of both.
  const int x = guiWindowInnerX(31) + guiGadgetX(kCombo), y = guiWindowInnerY(31) + guiGadgetY(kCombo);
  guiInjectPointerPos(x, y);
  EXPECT_TRUE(isMouseOverGadget(kCombo)) << "top left corner is inside";
  // The rectangle is half open: a combo 150 wide covers x to x + 149, and x + 150 is already
  // outside.
  guiInjectPointerPos(x + guiGadgetWidth(kCombo), y);
  EXPECT_FALSE(isMouseOverGadget(kCombo)) << "the right edge is outside";
  // The first combo starts at 10 and is 24 high, so it ends before 34. Adding 30 to its top gives
  // 40, the top row of the second combo, which must be hit instead.
  guiInjectPointerPos(x + 5, y + 30);
  EXPECT_FALSE(isMouseOverGadget(kCombo));
  EXPECT_TRUE(isMouseOverGadget(kEmpty));
  EXPECT_FALSE(isMouseOverGadget(4999));
}

TEST(InterfaceUtils, LightenDarkenAndContrast) {
  // Lightening moves each channel by that share of its distance to 255: 0 + 255 * 0.7 = 178.5,
  // which becomes 178 or 0xB2.
  EXPECT_EQ(lightenOrDarkenColor(0x000000, 0.7f), 0xB2B2B2) << "178.5 rounds to even";
  // A negative factor scales each channel towards 0 instead: 255 * 0.8 = 204, or 0xCC.
  EXPECT_EQ(lightenOrDarkenColor(0xFFFFFF, -0.2f), 0xCCCCCC);
  EXPECT_EQ(lightenOrDarkenColor(0x0000FF, 0.0f), 0x0000FF);
  EXPECT_EQ(lightenOrDarkenColor(0x204080, -0.5f), 0x102040);
  // Ties land on the even neighbour upwards as well as downwards: 10, 30 and
  // 250 lightened by 0.7 reach 181.5, 187.5 and 253.5.
  EXPECT_EQ(lightenOrDarkenColor(0xFA1E0A, 0.7f), 0xFEBCB6);
  EXPECT_EQ(getContrastingTextColor(0x000000), 0xFFFFFF);
  EXPECT_EQ(getContrastingTextColor(0xFFFFFF), 0x000000);
  // Red is the lowest byte and blue the highest, so 0x0000FF is red. Reading the value as RGB
  // would swap the two.
  EXPECT_EQ(getContrastingTextColor(0x0000FF), 0xFFFFFF) << "pure red";
  EXPECT_EQ(getContrastingTextColor(0x00FFFF), 0x000000) << "yellow";
}

TEST(InterfaceUtils, AllowWindowToUpdateWaitsItsTimeAndDropsEvents) {
  tyGuiEvent ev{};
  ev.type = GUI_EVENT_MENU;
  guiPostEvent(ev);
  const auto t0 = std::chrono::steady_clock::now();
  allowWindowToUpdate(60);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // The limit is 5 ms under the time asked for, so a slightly early timer does not fail the test.
  EXPECT_GE(ms, 55);
  // A wait of 0 ms does not block, and its answer 0 means the queue is empty.
  EXPECT_EQ(guiWaitEvent(0, ev), 0) << "the posted event was taken";
  EXPECT_FALSE(SetTopMostWindow(47, 1)) << "no such window";
}

TEST_F(ComboFixture, TreeDropHighlightLeavesTheSelection) {
  constexpr int kTree = 5003;
  ASSERT_TRUE(guiCreateTree(kTree, 10, 70, 150, 100, 0));
  for (const char* t : {"Production", "Cue 1", "Cue 2"}) guiAddGadgetItem(kTree, -1, t, 0, 0);
  guiSetGadgetState(kTree, 0);
  HighlightTreeviewItem(kTree, 2, 1);
  EXPECT_TRUE(guiTreeItemDropHighlighted(kTree, 2));
  EXPECT_FALSE(guiTreeItemDropHighlighted(kTree, 1));
  EXPECT_EQ(guiGetGadgetState(kTree), 0) << "the selection is not changed";
  HighlightTreeviewItem(kTree, 2, 2);
  EXPECT_FALSE(guiTreeItemDropHighlighted(kTree, 2)) << "any flag but 1 clears";
  HighlightTreeviewItem(kTree, -1, 1);   // no such items: nothing happens
  // The items are 0 to 2, so 3 is the first index past the end. These three calls have no
  // expectation of their own; they pass by returning.
  HighlightTreeviewItem(kTree, 3, 1);
  HighlightTreeviewItem(4998, 0, 1);
}

TEST_F(ComboFixture, MouseCursorForAllWindowsIsSetOnceAndNotWhileAnotherProgramIsActive) {
  constexpr int kShown = 32;
  // The fixture's window is invisible, so a shown window is opened to make the program the active
  // one. Closing it later leaves no active window, which guiGetActiveWindow reports as a negative
  // number.
  ASSERT_TRUE(jixtest::openAndActivateWindow(kShown));
  setMouseCursorBusy();
  EXPECT_EQ(getMouseCursor(), 32514);
  EXPECT_EQ(guiAllWindowsCursor(), GUI_CURSOR_WAIT);
  setMouseCursor(0);
  EXPECT_EQ(getMouseCursor(), 32512) << "0 means the arrow";
  EXPECT_EQ(guiAllWindowsCursor(), GUI_CURSOR_ARROW);
  guiCloseWindow(kShown);
  ASSERT_LT(guiGetActiveWindow(), 0);
  setMouseCursorBusy();
  EXPECT_EQ(getMouseCursor(), 32512) << "put off while no window of ours is active";
  EXPECT_EQ(guiAllWindowsCursor(), GUI_CURSOR_ARROW);
}

// A cursor change put off while another program had the foreground comes up
// a second later, unless a later call asked for another cursor meanwhile: a
// busy cursor put off by work that ended before it came up is dropped.
TEST_F(ComboFixture, APutOffCursorComesUpLaterOnlyWhileItIsStillTheOneAskedFor) {
  constexpr int kShown = 32;
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;  // the request queue runs
  samInit();
  int nCursorRequestsRun = 0;
  // The hook counts the cursor requests that have run. It holds a reference to a local counter, so
  // it must be cleared before the test returns.
  gfnSamRequestRan = [&](const tySamRequest& r) {
    if (r.nRequest == JIX_SAM_SET_MOUSE_CURSOR) ++nCursorRequestsRun;
  };
  tyGuiEvent ev;
  const auto activate = [&] { ASSERT_TRUE(jixtest::openAndActivateWindow(kShown)); };
  // Every cursor request queued so far has run (they wait a second).
  const auto runPutOffRequests = [&](int nRequests) {
    // The deadline turns a request that never runs into a failed count instead of an endless loop.
    const auto tUntil = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (nCursorRequestsRun < nRequests && std::chrono::steady_clock::now() < tUntil) {
      // Waiting up to 20 ms lets window events such as the activation through and keeps the loop
      // from spinning; samProcess then runs whatever request is due.
      guiWaitEvent(20, ev);
      samProcess();
    }
    ASSERT_EQ(nCursorRequestsRun, nRequests);
  };

  activate();
  setMouseCursorNormal();
  ASSERT_EQ(getMouseCursor(), 32512);
  guiCloseWindow(kShown);
  ASSERT_LT(guiGetActiveWindow(), 0);
  setMouseCursorBusy();  // put off
  setMouseCursorNormal();  // the work is done before the busy cursor came up
  // The program must be active again when the request runs. Otherwise an arrow would only show
  // that the change was still being put off, not that it was dropped.
  activate();
  runPutOffRequests(1);
  EXPECT_EQ(getMouseCursor(), 32512) << "the busy cursor asked for before the normal one stays away";
  EXPECT_EQ(guiAllWindowsCursor(), GUI_CURSOR_ARROW);

  guiCloseWindow(kShown);
  setMouseCursorBusy();  // put off, and still wanted when it comes up
  activate();
  // The count runs on from the first half, so 2 means one more request than before.
  runPutOffRequests(2);
  EXPECT_EQ(getMouseCursor(), 32514) << "a put-off cursor still asked for comes up";
  EXPECT_EQ(guiAllWindowsCursor(), GUI_CURSOR_WAIT);
  setMouseCursorNormal();
  EXPECT_EQ(guiAllWindowsCursor(), GUI_CURSOR_ARROW);

  gfnSamRequestRan = nullptr;
  samInit();
  guiCloseWindow(kShown);
  gbInitialising = bWasInitialising;
}

TEST(InterfaceUtils, MissingHelpFileIsReportedWithItsPath) {
  jixtest::TempHome home;
  uitest::BoxLog log;
  const std::string saved = gsHelpFile;
  // The path points into the temporary home, where this test puts no help file, so both calls take
  // the failure path.
  gsHelpFile = home.path() + "/jix11_help.chm";
  displayHelpContents();
  displayHelpTopic("find_cue.htm");
  const std::string line = "JIX 11\tJIX Help file not found: \"" + gsHelpFile + "\"\n";
  // The topic name does not appear in the message, so asking for the contents and asking for a
  // topic log the same line.
  EXPECT_EQ(log.text(), line + line);
  gsHelpFile = saved;
}

TEST(InterfaceUtils, WebAddressesOnly) {
  EXPECT_EQ(urlForAddress("https://example.org/x"), "https://example.org/x");
  EXPECT_EQ(urlForAddress("example.org"), "http://example.org");
  EXPECT_EQ(urlForAddress("HTTP://example.org"), "http://HTTP://example.org") << "capital prefixes are not recognised";
  // The opener is never handed another scheme or a malformed address.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "http://", "http://a b/"})
    EXPECT_FALSE(guiOpenURL(bad)) << bad;
}
