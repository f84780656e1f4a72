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
  ASSERT_TRUE(guiStartDrawingImage(image));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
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
  for (int x = 2; x <= 5; ++x) l.insert({x, 6});
  expectPicture(firstL, 0x00FFFF, l, {});
  std::set<std::pair<int, int>> p;
  for (int y = 1; y <= 6; ++y) p.insert({2, y});
  for (auto xy : {std::pair{3, 1}, {3, 4}, {4, 1}, {4, 4}, {5, 2}, {5, 3}}) p.insert(xy);
  expectPicture(gnAudGraphPMarkerImage, 0x0080FF, p, {{5, 1}, {5, 4}});
  drawAudGraphMarkers();
  EXPECT_NE(gnAudGraphLMarkerImage, firstL) << "new numbers each time";
}
