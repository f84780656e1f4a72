// Lines drawn on a picture are, to the pixel, the toolkit pen's stroke of
// the same line in the same colour: across, down and slanting, in both
// directions, of every length, at the picture's edges, partly and wholly off
// it, in each drawing mode, opaque and see-through, on 24- and 32-bit
// pictures, alone and one after another, and whatever was drawn before.
#include "GuiTestEnv.h"

#include "platform/gui/internal/GuiInternal.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kImage = 9401, kBlankImage = 9402, kWidth = 40, kHeight = 30;

struct tyLine {
  int x1, y1, x2, y2;
};

struct tyColourCase {
  const char* sWhat;
  int nMode;
  int64_t nColor;  // 0x(AA)BBGGRR
};

const tyColourCase kColours[] = {
    {"opaque", GUI_DRAW_DEFAULT, 0x336699},
    {"a top byte the default mode ignores", GUI_DRAW_DEFAULT, 0x80336699LL},
    {"transparent mode", GUI_DRAW_TRANSPARENT, 0x0000FF},
    {"outlined mode", GUI_DRAW_OUTLINED, 0x00FF00},
    {"gradient mode", GUI_DRAW_GRADIENT, 0xFF00FF},
    {"alpha-blended, opaque", GUI_DRAW_ALPHABLEND, 0xFF336699LL},
    {"alpha-blended, half", GUI_DRAW_ALPHABLEND, 0x80336699LL},
    {"alpha-blended, clear", GUI_DRAW_ALPHABLEND, 0x00336699LL},
    {"alpha-blended outlined, a quarter", GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED, 0x40FFFFFFLL},
};

// Lines across and down at the edges, inside and just off the picture, of
// no, one, two and many pixels, in both directions, partly and wholly off;
// and slanting ones, steep and shallow, corner to corner and partly off.
std::vector<tyLine> lines() {
  const std::pair<int, int> spans[] = {{3, 3},   {3, 4},   {4, 3},   {0, 1},   {5, 20},  {20, 5},  {-5, 10},
                                       {10, -5}, {30, 45}, {45, 30}, {-3, 50}, {-10, -2}, {41, 50}};
  std::vector<tyLine> a;
  for (int y : {-1, 0, 1, 14, kHeight - 2, kHeight - 1, kHeight})
    for (const auto& [x1, x2] : spans) a.push_back({x1, y, x2, y});
  a.push_back({0, 7, kWidth - 1, 7});
  a.push_back({kWidth - 1, 8, 0, 8});
  for (int x : {-1, 0, 1, 20, kWidth - 2, kWidth - 1, kWidth})
    for (const auto& [y1, y2] : spans) a.push_back({x, y1, x, y2});
  a.push_back({9, 0, 9, kHeight - 1});
  a.push_back({10, kHeight - 1, 10, 0});
  const tyLine slanting[] = {{0, 0, kWidth - 1, kHeight - 1}, {kWidth - 1, 0, 0, kHeight - 1}, {5, 5, 6, 20},
                             {6, 20, 5, 5},  {2, 3, 30, 4},  {30, 4, 2, 3},  {3, 3, 4, 4},  {-5, -3, 12, 9},
                             {35, 20, 50, 33}, {-4, 25, 44, 2}};
  a.insert(a.end(), std::begin(slanting), std::end(slanting));
  return a;
}

std::string nameOf(const tyLine& l) {
  return "(" + std::to_string(l.x1) + "," + std::to_string(l.y1) + ")-(" + std::to_string(l.x2) + "," +
         std::to_string(l.y2) + ")";
}

// A picture with a different colour at each pixel, so that a blend shows;
// on a 32-bit one, its top left quarter is left clear.
QImage blankOf(int nDepth) {
  EXPECT_TRUE(guiCreateImage(kBlankImage, kWidth, kHeight, nDepth));
  QImage blank = guiint::imageOf(kBlankImage)->copy();
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      if (nDepth != 32 || x >= kWidth / 2 || y >= kHeight / 2)
        blank.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
  guiFreeImage(kBlankImage);
  return blank;
}

// The colour the pen takes: the top byte is the alpha in alpha-blend mode.
QColor penOf(const tyColourCase& c) {
  const int64_t n = c.nColor;
  return QColor((int)(n & 0xFF), (int)((n >> 8) & 0xFF), (int)((n >> 16) & 0xFF),
                c.nMode & GUI_DRAW_ALPHABLEND ? (int)((n >> 24) & 0xFF) : 255);
}

// What the toolkit's pen draws for the lines over the picture.
QImage strokedOver(const QImage& blank, const std::vector<tyLine>& aLines, const tyColourCase& c) {
  QImage img = blank.copy();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(penOf(c));
  for (const tyLine& l : aLines) p.drawLine(l.x1, l.y1, l.x2, l.y2);
  p.end();
  return img;
}

// What the program draws for the lines over the picture, in one drawing.
QImage drawnOver(const QImage& blank, const std::vector<tyLine>& aLines, const tyColourCase& c) {
  EXPECT_TRUE(guiCreateImage(kImage, kWidth, kHeight, blank.hasAlphaChannel() ? 32 : 24));
  *guiint::imageOf(kImage) = blank.copy();
  EXPECT_TRUE(guiStartDrawingImage(kImage));
  guiDrawingMode(c.nMode);
  for (const tyLine& l : aLines) guiLine(l.x1, l.y1, l.x2, l.y2, c.nColor);
  guiStopDrawing();
  QImage drawn = guiint::imageOf(kImage)->copy();
  guiFreeImage(kImage);
  return drawn;
}

TEST(GuiLines, EachLineIsThePensStrokeToThePixel) {
  const std::vector<tyLine> aLines = lines();
  for (int nDepth : {24, 32}) {
    const QImage blank = blankOf(nDepth);
    for (const tyColourCase& c : kColours)
      for (const tyLine& l : aLines) {
        const QImage want = strokedOver(blank, {l}, c);
        EXPECT_TRUE(drawnOver(blank, {l}, c) == want)
            << nDepth << "-bit, " << c.sWhat << ", line " << nameOf(l);
      }
  }
  // The table reaches what it means to: lines on the picture change it, and
  // lines wholly off it do not.
  const QImage blank = blankOf(24);
  EXPECT_FALSE(strokedOver(blank, {{0, 0, kWidth - 1, 0}}, kColours[0]) == blank);
  EXPECT_FALSE(strokedOver(blank, {{5, 0, 5, kHeight - 1}}, kColours[0]) == blank);
  EXPECT_TRUE(strokedOver(blank, {{-10, 3, -2, 3}}, kColours[0]) == blank);
}

// The graph draws a few hundred lines in a drawing, crossing one another.
TEST(GuiLines, LinesDrawnOneAfterAnotherAreThePensStrokes) {
  const std::vector<tyLine> aLines = lines();
  for (int nDepth : {24, 32}) {
    const QImage blank = blankOf(nDepth);
    for (const tyColourCase& c : kColours)
      EXPECT_TRUE(drawnOver(blank, aLines, c) == strokedOver(blank, aLines, c)) << nDepth << "-bit, " << c.sWhat;
  }
}

// A round shape leaves the painter antialiased; a line after it is drawn
// without, and so are a point drawn after the line and a filled shape.
TEST(GuiLines, ALineAfterARoundShapeAndAPointAfterTheLineAreNotAntialiased) {
  const int kTriangle[] = {30, 2, 38, 12, 27, 9};
  const tyLine kAfter[] = {{2, 20, 30, 20}, {25, 1, 25, 28}, {1, 1, 30, 25}};
  for (int nDepth : {24, 32})
    for (const tyLine& l : kAfter) {
      ASSERT_TRUE(guiCreateImage(kImage, kWidth, kHeight, nDepth));
      *guiint::imageOf(kImage) = blankOf(nDepth);
      ASSERT_TRUE(guiStartDrawingImage(kImage));
      guiEllipse(12, 12, 7, 5, 0x00FF00);
      guiStopDrawing();
      const QImage round = guiint::imageOf(kImage)->copy();
      *guiint::imageOf(kImage) = blankOf(nDepth);
      ASSERT_TRUE(guiStartDrawingImage(kImage));
      guiEllipse(12, 12, 7, 5, 0x00FF00);
      guiLine(l.x1, l.y1, l.x2, l.y2, 0x336699);
      guiPlot(33, 14, 0xFF0000);
      guiEllipse(12, 12, 3, 3, 0x00FFFF);
      guiPolygon(kTriangle, 3, 0xFF00FF);
      guiStopDrawing();
      const QImage drawn = guiint::imageOf(kImage)->copy();
      QImage want = round.copy();
      QPainter p(&want);
      p.setPen(QColor(0x99, 0x66, 0x33));
      p.drawLine(l.x1, l.y1, l.x2, l.y2);
      p.setPen(QColor(0, 0, 0xFF));
      p.drawPoint(33, 14);
      p.end();
      // The second round shape drawn as the program draws it, then the
      // triangle filled as the toolkit fills it without antialiasing.
      *guiint::imageOf(kImage) = want;
      ASSERT_TRUE(guiStartDrawingImage(kImage));
      guiEllipse(12, 12, 3, 3, 0x00FFFF);
      guiStopDrawing();
      want = guiint::imageOf(kImage)->copy();
      p.begin(&want);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xFF, 0, 0xFF));
      p.drawPolygon(QPolygon({QPoint(30, 2), QPoint(38, 12), QPoint(27, 9)}));
      p.end();
      guiFreeImage(kImage);
      EXPECT_TRUE(drawn == want) << nDepth << "-bit, line " << nameOf(l);
    }
}

}  // namespace
