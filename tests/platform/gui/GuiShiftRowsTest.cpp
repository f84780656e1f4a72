// Rows of a picture shifted up or down leave it, to the pixel, as the
// toolkit's copy of the band drawn back over it leaves it: on 24- and 32-bit
// pictures, by a row and by many, with the band and its place partly or
// wholly off the picture, with what is drawn after the shift, and with a
// copy of the picture held elsewhere, which keeps its own pixels.
#include "GuiTestEnv.h"

#include "platform/gui/GuiCanvasKey.h"
#include "platform/gui/internal/GuiInternal.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kImage = 9411, kWidth = 37, kHeight = 29;

struct tyShift {
  int y, h, dy;
};

const tyShift kShifts[] = {
    {5, 10, 1},   {5, 10, -1},  {6, 10, 7},   {6, 10, -6},  {0, kHeight, 1}, {0, kHeight, -1},
    {-4, 12, 3},  {20, 15, -2}, {20, 15, 5},  {3, 4, -10},  {2, 20, 27},     {10, 5, -30},
    {-10, 5, 12}, {30, 4, -8},  {12, 1, 1},   {12, 0, 3},   {7, 9, 0},
};

std::string nameOf(const tyShift& s) {
  return "rows " + std::to_string(s.y) + " to " + std::to_string(s.y + s.h - 1) + " by " + std::to_string(s.dy);
}

// A picture with a different colour at each pixel; on a 32-bit one, part
// of it see-through.
QImage patternOf(int nDepth) {
  EXPECT_TRUE(guiCreateImage(kImage, kWidth, kHeight, nDepth));
  QImage img = guiint::imageOf(kImage)->copy();
  guiFreeImage(kImage);
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      img.setPixel(x, y, qRgba(x * 7, y * 9, (x * y) % 256, nDepth == 32 && x < 10 ? 40 + y : 255));
  return img;
}

// What the toolkit gives: the band copied out and drawn back with its own
// pixels, then a box drawn over.
QImage wanted(const QImage& pattern, const tyShift& s, bool bBoxAfter) {
  QImage img = pattern.copy();
  const int y0 = std::max(s.y, 0), y1 = std::min(s.y + s.h, kHeight);
  QPainter p(&img);
  if (s.dy != 0 && y1 > y0) {
    const QImage band = img.copy(0, y0, kWidth, y1 - y0);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, y0 + s.dy, band);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  if (bBoxAfter) p.fillRect(3, 4, 8, 6, QColor(0x10, 0x20, 0x30));
  p.end();
  return img;
}

// What the program gives, with a copy of the picture held while it draws
// where bHeld.
QImage shifted(const QImage& pattern, const tyShift& s, bool bBoxAfter, bool bHeld) {
  EXPECT_TRUE(guiCreateImage(kImage, kWidth, kHeight, pattern.hasAlphaChannel() ? 32 : 24));
  *guiint::imageOf(kImage) = pattern.copy();
  EXPECT_TRUE(guiStartDrawingImage(kImage));
  const QImage held = bHeld ? *guiint::imageOf(kImage) : QImage();
  guiShiftPixelRows(s.y, s.h, s.dy);
  if (bBoxAfter) guiBox(3, 4, 8, 6, 0x302010);
  guiStopDrawing();
  if (bHeld) {
    EXPECT_TRUE(held == pattern) << "the copy held keeps its pixels";
  }
  QImage img = guiint::imageOf(kImage)->copy();
  guiFreeImage(kImage);
  return img;
}

TEST(GuiShiftRows, AShiftLeavesThePixelsTheBandDrawnBackLeaves) {
  for (int nDepth : {24, 32}) {
    const QImage pattern = patternOf(nDepth);
    for (const tyShift& s : kShifts)
      for (bool bBoxAfter : {false, true})
        for (bool bHeld : {false, true})
          EXPECT_TRUE(shifted(pattern, s, bBoxAfter, bHeld) == wanted(pattern, s, bBoxAfter))
              << nDepth << "-bit, " << nameOf(s) << (bBoxAfter ? ", a box after" : "")
              << (bHeld ? ", a copy held" : "");
  }
  // The table reaches what it means to: a shift on the picture moves its
  // pixels, and one of no rows or wholly off it leaves them.
  const QImage pattern = patternOf(32);
  EXPECT_FALSE(wanted(pattern, {5, 10, 1}, false) == pattern);
  EXPECT_TRUE(wanted(pattern, {12, 0, 3}, false) == pattern);
  EXPECT_TRUE(wanted(pattern, {2, 20, 27}, false) == pattern);
  EXPECT_TRUE(wanted(pattern, {-10, 5, 12}, false) == pattern);
}

}  // namespace
