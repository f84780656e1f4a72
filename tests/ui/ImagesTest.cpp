// The pictures the program draws itself.
#include "platform/gui/Gui.h"
#include "ui/Images.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Every pixel of an 8 x 8 picture: black where listed, grey where listed,
// the background elsewhere.
void expectPicture(int image, int background, const std::set<std::pair<int, int>>& black,
                   const std::set<std::pair<int, int>>& grey) {
  // A failed ASSERT returns from this helper only; the calling test carries on. Because it stands
  // before any pixel is read, a picture that cannot be opened gives one failure, not 64.
  ASSERT_TRUE(guiStartDrawingImage(image));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Black is looked up first, so a pixel listed in both sets must be black. Anything in
      // neither set must be exactly the background, which makes stray pixels fail as well.
      const int want = black.count({x, y}) ? 0x000000 : grey.count({x, y}) ? 0xC0C0C0 : background;
      EXPECT_EQ(guiPoint(x, y), want) << x << "," << y;
    }
  guiStopDrawing();
}

}  // namespace

TEST(OwnPictures, AudioGraphMarkers) {
  drawAudGraphMarkers();
  const int firstL = gnAudGraphLMarkerImage;
  ASSERT_GT(firstL, 0);
  EXPECT_EQ(guiImageWidth(firstL), 8);
  std::set<std::pair<int, int>> l;
  for (int y = 1; y <= 6; ++y) l.insert({2, y});
  // The foot starts at x = 2, which the upright already put in at (2,6). The set keeps it once, so
  // the L has 6 + 4 - 1 = 9 black pixels.
  for (int x = 2; x <= 5; ++x) l.insert({x, 6});
  expectPicture(firstL, 0x00FFFF, l, {});
  std::set<std::pair<int, int>> p;
  for (int y = 1; y <= 6; ++y) p.insert({2, y});
  for (auto xy : {std::pair{3, 1}, {3, 4}, {4, 1}, {4, 4}, {5, 2}, {5, 3}}) p.insert(xy);
  // The two grey pixels are the corners where the bowl's bars at rows 1 and 4 meet its right side
  // at x = 5.
  expectPicture(gnAudGraphPMarkerImage, 0x0080FF, p, {{5, 1}, {5, 4}});
  drawAudGraphMarkers();
  EXPECT_NE(gnAudGraphLMarkerImage, firstL) << "new numbers each time";
}

#include "ui/PreWindows.h"

TEST(StandardButtons, RecordCodeAndSwapPicturesWithTheEnabledState) {
  ASSERT_TRUE(guiOpenWindow(29, 0, 0, 300, 100, "std", GUI_WINDOW_INVISIBLE));
  registerWindow(29, "WSB(fmStd)");
  const int play = jixStandardButton(10, 10, 24, 24, 0x4002, "btnPlay");
  // Gadget numbers start at 4096 here, so gadget 4096 owns element 0. The reference is read again
  // after the second button exists, so the element must stay where it is.
  const tyGadgetProps& r = gaGadgetProps[play - 4096];
  EXPECT_EQ(r.nButtonType, 0x4002);
  EXPECT_EQ(r.nStdButtonType, 0x4002);
  ASSERT_GT(r.nEnabledImageNo, 0);
  ASSERT_GT(r.nDisabledImageNo, 0);
  EXPECT_EQ(getButtonType(play), 0x4002);
  // The play triangle: coloured when enabled, grey when disabled, same shape.
  ASSERT_TRUE(guiStartDrawingImage(r.nEnabledImageNo));
  const int on = guiPoint(7, 8);
  // The corner (1,1) lies outside the triangle and stands for the background, which has to be
  // equal in both pictures.
  const int off = guiPoint(1, 1);
  guiStopDrawing();
  ASSERT_TRUE(guiStartDrawingImage(r.nDisabledImageNo));
  EXPECT_EQ(guiPoint(7, 8), 0xA0A0A0);
  EXPECT_EQ(guiPoint(1, 1), off);
  guiStopDrawing();
  EXPECT_NE(on, 0xA0A0A0);
  setEnabled(play, 0);
  EXPECT_TRUE(guiGadgetDisabled(play));
  const int again = jixStandardButton(40, 10, 24, 24, 0x4002, "btnPlay2");
  EXPECT_EQ(gaGadgetProps[again - 4096].nEnabledImageNo, r.nEnabledImageNo) << "pictures are made once";
  for (int code : {0x4001, 0x4003, 0x4006, 0x400B, 1, 2, 3, 8, 9, 10, 11, 14, 15, 17}) {
    const tyStdButtonImages img = getStdButtonImages(code);
    EXPECT_GT(img.nEnabled, 0) << code;
  }
  // An unknown code yields image number 0, which no real picture has.
  EXPECT_EQ(getStdButtonImages(99).nEnabled, 0);
  jixCloseWindow(29);
}
