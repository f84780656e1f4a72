// The resizer: proportional moves from the creation geometry.
#include "UiTestEnv.h"

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "ui/Resizer.h"

#include <gtest/gtest.h>

namespace {

// The defaulted comparison covers x, y, w and h together, so one EXPECT_EQ checks a control's
// whole place and size.
struct Geometry {
  int x, y, w, h;
  bool operator==(const Geometry&) const = default;
};
Geometry geometryOf(int g) { return {guiGadgetX(g), guiGadgetY(g), guiGadgetWidth(g), guiGadgetHeight(g)}; }

class Resizer : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(36, 0, 0, 800, 600, "main", GUI_WINDOW_INVISIBLE));
    registerWindow(36, "WMN(fmMain)");
    // Leaves the top 40 pixels unscaled: a control at y 60 moves to 40 + (60 - 40) * 2 = 80 at
    // factor 2.
    gaWindowProps[36].nToolBarHeight = 40;
  }
  void TearDown() override {
    // The factors are globals, so they go back to 1 here, or the next window resized would inherit
    // this test's scale.
    gfMainXFactor = gfMainYFactor = 1.0f;
    jixCloseWindow(36);
  }
};

}  // namespace

TEST_F(Resizer, ScalesBelowTheToolBarAndKeepsFlaggedEdges) {
  const int plain = jixButtonGadget(10, 60, 100, 20, "a", 0, "btnPlain");
  const int keep = jixButtonGadget(10, 60, 100, 20, "b", 0, "btnKeep");
  setResizeFlags(keep, JIX_RESIZE_KEEP_X | JIX_RESIZE_KEEP_WIDTH);
  const int fixed = jixButtonGadget(10, 60, 100, 20, "c", 0, "btnFixed");
  setResizeFlags(fixed, JIX_RESIZE_NONE);
  const int box = jixContainerGadget(0, 100, 300, 200, 0, "cntBox");
  const int inner = jixTextGadget(10, 60, 100, 20, "", 0, "lblInner");
  jixCloseGadgetList();
  const int freed = jixTextGadget(0, 0, 10, 10, "", 0, "lblFreed");
  // Freed before the first pass, so resizeForm runs on a window that has already lost one of its
  // controls.
  guiFreeGadget(freed);

  gfMainXFactor = 1.5f;
  gfMainYFactor = 2.0f;
  resizeForm(36);
  EXPECT_EQ(geometryOf(plain), (Geometry{15, 80, 150, 40}));
  // The flags hold x and width at 10 and 100, while y and height still follow the vertical factor.
  EXPECT_EQ(geometryOf(keep), (Geometry{10, 80, 100, 40}));
  EXPECT_EQ(geometryOf(fixed), (Geometry{10, 60, 100, 20}));
  EXPECT_EQ(geometryOf(inner), (Geometry{15, 120, 150, 40})) << "inside a container: no tool-bar band";

  gfMainXFactor = gfMainYFactor = 1.0f;
  // Scaling the current geometry by 1 would leave the button at 15, 80, so the creation values
  // must be the basis.
  resizeForm(36);
  EXPECT_EQ(geometryOf(plain), (Geometry{10, 60, 100, 20})) << "back to the creation geometry";
  EXPECT_EQ(geometryOf(box), (Geometry{0, 100, 300, 200}));
}

TEST_F(Resizer, ExplicitFactorsAndWidth) {
  const int g = jixButtonGadget(20, 40, 50, 10, "a", 0, "btnX");
  // The horizontal factor 2.0 gives x 20 * 2 = 40; the vertical 3.0 gives y 120 and height 30. The
  // width 77 is taken as it is.
  resizeControl(g, 0, 3.0, 77, 0, 2.0);
  EXPECT_EQ(geometryOf(g), (Geometry{40, 120, 77, 30}));
}
