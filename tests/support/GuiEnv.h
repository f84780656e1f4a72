#pragma once
// The window layer for tests: started once per test program, offscreen, with
// a font the tests bring themselves as the default font and as every other
// face the program names (a font configuration of the tests' own, which knows
// no other font), so that what a test measures or draws does not depend on
// the fonts a machine has installed or on its font configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jixtest {

// The font number of the tests' own font (the default gadget font), and its
// family ("" until the window layer started).
constexpr int kTestFontNo = 9001;
constexpr int kTestFontPoints = 9;
std::string testFontFamily();

// The size of the offscreen screen (the toolkit's own is 800 x 800, smaller
// than a desktop's): asked before the window layer starts.
void useOffscreenScreenSize(int nWidth, int nHeight);

// Starts the window layer offscreen once (QT_QPA_PLATFORM=offscreen where a
// display is at hand) and makes
// the tests' own font the default font; true when it runs.
bool startGuiOffscreen();
// The same on the X display named (a private X server, XServer.h), for the
// tests that look at windows as a display shows them.
bool startGuiOnDisplay(const std::string& display);
void stopGui();

// Opens window nWindow (200 x 100) when it is not open and makes it the
// active one, waiting at most 2 s for the toolkit to say so (events earlier
// tests left come first); true when it is active.
bool openAndActivateWindow(int nWindow);

// A canvas's picture, row by row (empty when it is no canvas). Reading it
// counts as drawing on it, so its owner's next draw paints it whole.
std::vector<int> canvasPixels(int nCanvas);

// Queues a left click on a gadget as the window layer reports one (the
// gadget's state set beforehand stands, as a real click leaves it).
void postGadgetClick(int nWindow, int nGadget);
// Queues a change of a gadget's value as the window layer reports one (the
// value set beforehand, as the user's drag or choice leaves it).
void postGadgetChange(int nWindow, int nGadget);

// For a test program whose every test needs the window layer:
//   const auto* gEnv = ::testing::AddGlobalTestEnvironment(new jixtest::GuiOffscreen);
class GuiOffscreen : public ::testing::Environment {
public:
  void SetUp() override { ASSERT_TRUE(startGuiOffscreen()); }
  void TearDown() override { stopGui(); }
};

}  // namespace jixtest
