#pragma once
// What the icon-set loaders share: colours, a pen that draws on a 16 x 16
// design grid at any scale, and the loading of one picture under a number.
#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace icons {

// Colours are 0xAABBGGRR.
constexpr int64_t col(int r, int g, int b, int a = 255) {
  return ((int64_t)a << 24) | ((int64_t)b << 16) | ((int64_t)g << 8) | r;
}
constexpr int64_t WHITE = col(255, 255, 255);
constexpr int64_t DARK = col(48, 48, 48);
constexpr int64_t RED = col(210, 30, 30);
constexpr int64_t GREY = col(160, 160, 160);

// Keeps the DPI flags as long as the image-number counter.
void growResizedFlags();

// Loads one picture: a still-valid one is kept, otherwise the counter gives
// a new number, which draw() paints (w x h, 32 bits; depth 24 for none).
void loadPicture(int& nImage, int w, int h, const std::function<void()>& draw, int depth = 32);

// Drawing on the 16-grid at a scale.
struct tyPen {
  double f = 1.0;
  int v(double a) const { return (int)std::lround(a * f); }
  void box(double x, double y, double w, double h, int64_t c) const { guiBox(v(x), v(y), std::max(1, v(w)), std::max(1, v(h)), c); }
  void line(double x1, double y1, double x2, double y2, int64_t c) const {
    guiLine(v(x1), v(y1), v(x2), v(y2), c);
    if (f > 1.2) guiLine(v(x1) + 1, v(y1), v(x2) + 1, v(y2), c);   // keep strokes visible when larger
  }
  void tri(double x1, double y1, double x2, double y2, double x3, double y3, int64_t c) const {
    const int p[] = {v(x1), v(y1), v(x2), v(y2), v(x3), v(y3)};
    guiPolygon(p, 3, c);
  }
  void circle(double x, double y, double r, int64_t c) const { guiCircle(v(x), v(y), std::max(1, v(r)), c); }
  void ring(double x, double y, double r, int64_t c) const {
    guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
    circle(x, y, r, c);
    guiDrawingMode(GUI_DRAW_ALPHABLEND);
  }
  void frame(double x, double y, double w, double h, int64_t c) const {
    guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
    box(x, y, w, h, c);
    guiDrawingMode(GUI_DRAW_ALPHABLEND);
  }
};

// Text in the drawing font, centred on a point, drawn over the picture.
void centredText(int cx, int cy, const std::string& s, int64_t c);

// Pictures more than one set shows, on the 16-grid of the pen.
void drawFloppy(const tyPen& p, int64_t body);
void drawHelpDisc(const tyPen& p, int64_t disc);
void drawOpenFolder(const tyPen& p);

}  // namespace icons
