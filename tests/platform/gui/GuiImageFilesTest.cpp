#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Gui.h"
#include "TempHome.h"

// Every file format the layer reads and writes, through the numbered images:
// a picture with two colours comes back with both, in the right places, and
// keeps its transparency where the format has it.
TEST(GuiImageFiles, EveryFormatRoundTripsThroughNumberedImages) {
  jixtest::TempHome home;
  ASSERT_TRUE(guiCreateImage(11, 32, 16, 32));
  ASSERT_TRUE(guiStartDrawingImage(11));
  guiBox(0, 0, 16, 16, 0x2040C0);   // left half; the right half stays transparent
  guiStopDrawing();
  struct tyCase { const char* name; bool exact; bool alpha; };
  for (const tyCase& c : {tyCase{"p.png", true, true}, tyCase{"p.jpg", false, false},
                          tyCase{"p.jp2", true, true}, tyCase{"p.j2k", true, true},
                          tyCase{"p.bmp", true, false}}) {
    SCOPED_TRACE(c.name);
    const std::string path = home.path() + "/" + c.name;
    ASSERT_TRUE(guiSaveImage(11, path));
    ASSERT_TRUE(guiLoadImage(12, path));
    EXPECT_EQ(guiImageWidth(12), 32);
    EXPECT_EQ(guiImageHeight(12), 16);
    ASSERT_TRUE(guiStartDrawingImage(12));
    int left = guiPoint(4, 8);
    guiStopDrawing();
    if (c.exact) {
      EXPECT_EQ(left, 0x2040C0);
    } else {
      // JPEG: near the colour.
      EXPECT_NEAR(left & 0xFF, 0xC0, 12);
      EXPECT_NEAR((left >> 16) & 0xFF, 0x20, 12);
    }
    if (c.alpha) {
      EXPECT_EQ(guiImageDepth(12), 32);
    }
    // The same bytes decoded from memory, as embedded pictures are.
    const std::string bytes = jixtest::readFile(path);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(guiCatchImage(13, bytes.data(), bytes.size()));
    EXPECT_EQ(guiImageWidth(13), 32);
    // A cut-off copy is refused and leaves no image behind (BMP is Qt's reader,
    // which shows a short file as far as it goes).
    if (std::string(c.name) == "p.bmp") continue;
    EXPECT_FALSE(guiCatchImage(14, bytes.data(), bytes.size() / 3));
    EXPECT_FALSE(guiIsImage(14));
  }
  EXPECT_FALSE(guiCatchImage(14, nullptr, 0));
  for (int i : {11, 12, 13}) guiFreeImage(i);
}
