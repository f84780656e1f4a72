// The pictures of single windows: the splash picture, the main tool bar's
// icons, the About logo, the control-surface pictures and the preview buttons
// of the open-file dialog; and the program's two hand cursors. Drawn in code
// in the style of the other icon sets.
#include "ui/IconDrawing.h"
#include "ui/IconSets.h"

#include <cmath>
#include <functional>

using namespace icons;

int gnSplashImage = 0;
int gnOpenHandCursor = 0, gnClosedHandCursor = 0;
std::array<std::array<int, 2>, MTB_COUNT> gaMainToolBarImage{};
int gnAboutLogoImage = 0;
std::array<int, 2> gaControlSurfaceImage{};
std::array<int, PVW_COUNT> gaPreviewControlImage{};

namespace {

constexpr int64_t GREEN = col(30, 150, 50), AMBER = col(230, 150, 20), BLUE = col(40, 100, 190);

void sheetWithCorner(const tyPen& p) {
  p.box(3, 1, 10, 14, WHITE);
  p.frame(3, 1, 10, 14, DARK);
  p.tri(9, 1, 13, 1, 13, 5, col(200, 200, 200));
}

// One main tool-bar icon on the 16-grid, drawn at 24 x 24.
void drawMainToolBarPicture(int which) {
  tyPen p;
  p.f = 1.5;
  switch (which) {
    case MTB_GO:             // a large play sign on a green disc
      p.circle(8, 8, 7.5, GREEN);
      p.tri(6, 4, 6, 12, 12.5, 8, WHITE);
      break;
    case MTB_PAUSE_ALL:      // two bars
      p.box(3, 2, 3.5, 12, AMBER); p.box(9.5, 2, 3.5, 12, AMBER);
      break;
    case MTB_RESUME_ALL:     // a bar and a play sign
      p.box(2, 2, 3, 12, AMBER); p.tri(7, 2, 7, 14, 15, 8, GREEN);
      break;
    case MTB_STOP_ALL: {     // an octagon with a white bar
      const double o[] = {5, 1, 11, 1, 15, 5, 15, 11, 11, 15, 5, 15, 1, 11, 1, 5};
      int q[16];
      for (int i = 0; i < 16; ++i) q[i] = p.v(o[i]);
      guiPolygon(q, 8, RED);
      p.box(4, 7, 8, 2, WHITE);
      break;
    }
    case MTB_NAVIGATE:       // up and down arrows
      p.tri(8, 0.5, 13, 6, 3, 6, BLUE); p.tri(3, 10, 13, 10, 8, 15.5, BLUE);
      p.box(7, 6, 2, 4, BLUE);
      break;
    case MTB_STANDBY_GO:     // a play sign waiting behind a bar
      p.box(1, 2, 2, 12, DARK); p.tri(5, 3, 5, 13, 12, 8, col(120, 190, 120)); p.circle(13.5, 12.5, 2, AMBER);
      break;
    case MTB_TIME_PROFILE:   // a clock face
      p.circle(8, 8, 7.5, DARK); p.circle(8, 8, 6.2, WHITE);
      p.line(8, 8, 8, 3.5, DARK); p.line(8, 8, 11.5, 9.5, DARK);
      break;
    case MTB_NEW:            // a blank sheet with a spark
      sheetWithCorner(p); p.circle(12.5, 12.5, 2.5, AMBER);
      break;
    case MTB_OPEN:           // an open folder
      drawOpenFolder(p);
      break;
    case MTB_SAVE:           // a floppy disk
      drawFloppy(p, BLUE);
      break;
    case MTB_PRINT:          // a printer with a sheet
      p.box(4, 1, 8, 5, WHITE); p.frame(4, 1, 8, 5, DARK);
      p.box(1, 6, 14, 6, col(110, 110, 120));
      p.box(4, 10, 8, 5, WHITE); p.frame(4, 10, 8, 5, DARK);
      p.circle(13, 8, 0.8, GREEN);
      break;
    case MTB_OPTIONS:        // a cog wheel
      for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        p.circle(8 + 5.5 * std::cos(a), 8 + 5.5 * std::sin(a), 1.8, col(100, 100, 110));
      }
      p.circle(8, 8, 5.5, col(100, 100, 110)); p.circle(8, 8, 2.2, WHITE);
      break;
    case MTB_EDITOR:         // a sheet with a pencil
      sheetWithCorner(p);
      for (double y : {5.0, 8.0}) p.box(5, y, 6, 1, GREY);
      p.line(7, 14, 15, 5, AMBER); p.line(8, 14, 15, 6, AMBER); p.line(6, 15, 7, 14, DARK);
      break;
    case MTB_SAVE_SETTINGS:  // a fader beside a small disk
      p.box(3.5, 1, 1, 14, DARK); p.box(1, 8, 6, 3, GREY); p.box(1, 9, 6, 1, WHITE);
      guiRoundBox(p.v(8), p.v(7), p.v(8), p.v(8), 2, 2, BLUE);
      p.box(10, 7.5, 4, 3, WHITE);
      break;
    case MTB_HELP:           // a question mark on a blue disc
      drawHelpDisc(p, BLUE);
      break;
    case MTB_METERS: {       // level bars rising from green to red
      const int64_t colours[] = {GREEN, GREEN, AMBER, RED};
      for (int k = 0; k < 4; ++k) p.box(1 + k * 4, 12 - k * 3, 3, 3 + k * 3, colours[k]);
      break;
    }
    default: break;
  }
}

// A block letter of the logo on a 5 x 7 cell grid; returns the width used.
int logoLetter(char c, int x, int y, int u, int64_t ink) {
  auto cell = [&](double cx, double cy, double cw, double ch) {
    guiBox(x + (int)(cx * u), y + (int)(cy * u), (int)(cw * u), (int)(ch * u), ink);
  };
  switch (c) {
    case 'J': cell(0, 0, 5, 1); cell(3, 0, 1.2, 7); cell(0, 6, 4, 1); cell(0, 4.5, 1.2, 2.5); return 5;
    case 'I': cell(0, 0, 3, 1); cell(0.9, 0, 1.2, 7); cell(0, 6, 3, 1); return 3;
    case 'X': {
      const int d = (int)(1.3 * u);
      const int a[] = {x, y, x + d, y, x + 5 * u, y + 7 * u, x + 5 * u - d, y + 7 * u};
      const int b[] = {x + 5 * u - d, y, x + 5 * u, y, x + d, y + 7 * u, x, y + 7 * u};
      guiPolygon(a, 4, ink);
      guiPolygon(b, 4, ink);
      return 5;
    }
    default: return 0;
  }
}

// The three letters of the logo in cells of u pixels, two cells apart.
constexpr int logoWordWidth(int u) { return (5 + 3 + 5 + 2 * 2) * u; }
void drawLogoWord(int x, int y, int u) {
  for (char c : {'J', 'I', 'X'}) x += (logoLetter(c, x, y, u, col(255, 250, 235)) + 2) * u;
}

// The night sky over a stage: a vertical blend of two colours.
void drawSky(int w, int h, int64_t top, int64_t bottom) {
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(top & 0xFFFFFF, bottom & 0xFFFFFF);
  guiLinearGradient(0, 0, 0, h);
  guiBox(0, 0, w, h, 0);
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
}

// The wooden stage floor along the bottom edge.
void drawFloor(int w, int h, int depth) {
  guiBox(0, h - depth, w, depth, col(80, 54, 36));
  guiBox(0, h - depth, w, 2, col(135, 98, 60));
}

// A stage: a dark sky, the two halves of a red curtain, a spotlight on the
// floor and the program's letters in it.
void drawAboutLogo() {
  constexpr int W = 330, H = 144;
  drawSky(W, H, col(20, 24, 60), col(60, 70, 130));
  const int spot[] = {W / 2 - 20, 0, W / 2 + 20, 0, W / 2 + 110, H - 18, W / 2 - 110, H - 18};
  guiPolygon(spot, 4, col(255, 240, 190, 60));
  drawFloor(W, H, 18);
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 5; ++k) {
      const int x = side == 0 ? k * 10 : W - 10 - k * 10;
      guiBox(x, 0, 10, H - 18 + (k % 2) * 4, k % 2 ? col(150, 20, 30) : col(190, 30, 40));
    }
  guiBox(0, 0, W, 10, col(150, 20, 30));
  constexpr int u = 9;
  drawLogoWord((W - logoWordWidth(u)) / 2, 24, u);
  centredText(W / 2, 24 + 7 * u + 16, "show control", col(255, 240, 190));
}

// Night over a stage: a row of lamps, each throwing its beam down onto the
// floor, and the program's letters at the left.
void drawSplash() {
  constexpr int W = 637, H = 170;
  drawSky(W, H, col(40, 44, 90), col(8, 8, 16));
  guiBox(0, 6, W, 4, col(70, 70, 80));
  const int64_t beams[] = {col(255, 230, 160, 45), col(150, 200, 255, 45), col(255, 150, 190, 45)};
  for (int k = 0; k < 6; ++k) {
    const int x = 300 + k * 60;
    const int beam[] = {x - 6, 14, x + 6, 14, x + 34, H - 22, x - 34, H - 22};
    guiPolygon(beam, 4, beams[k % 3]);
    guiRoundBox(x - 8, 8, 16, 10, 3, 3, col(30, 30, 36));
    guiCircle(x, 16, 4, col(255, 245, 210));
  }
  drawFloor(W, H, 22);
  constexpr int u = 11;
  drawLogoWord(36, 38, u);
  guiDrawingMode(GUI_DRAW_TRANSPARENT | GUI_DRAW_ALPHABLEND);
  guiDrawText(36, 38 + 7 * u + 10, "jixplay  -  show control", col(255, 240, 190));
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
}

// The control surface's body with a row of eight encoders at the top, two
// rows of eight buttons, the small display and four side buttons; the
// layout matches the label boxes the control-surface window draws over it.
void drawSurfaceBody() {
  constexpr int W = 343, H = 303;
  guiRoundBox(0, 0, W, H, 12, 12, col(70, 72, 78));
  guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
  guiRoundBox(0, 0, W, H, 12, 12, col(30, 30, 34));
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
  for (int k = 0; k < 8; ++k) {
    const int cx = 30 + k * 29;
    guiCircle(cx, 34, 11, col(30, 30, 34));
    guiCircle(cx, 34, 8, col(110, 112, 120));
    guiLine(cx, 34, cx, 26, WHITE);
    for (int row = 0; row < 2; ++row) guiRoundBox(cx - 10, 52 + row * 20, 20, 14, 3, 3, col(225, 225, 230));
  }
  guiBox(272, 27, 41, 12, col(33, 29, 30));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) guiRoundBox(280 + c * 28, 214 + r * 22, 22, 16, 3, 3, col(225, 225, 230));
}

void drawEncoderRow(int top) {
  for (int k = 0; k < 8; ++k) {
    const int cx = 30 + k * 29, cy = top + 18;
    guiCircle(cx, cy, 13, col(30, 30, 34));
    guiCircle(cx, cy, 10, col(110, 112, 120));
    guiLine(cx, cy, cx + 6, cy - 7, WHITE);
  }
}

void drawControlSurface(int type) {
  drawSurfaceBody();
  if (type == 1) {   // eight motor faders
    for (int k = 0; k < 8; ++k) {
      const int cx = 30 + k * 29;
      guiBox(cx - 2, 134, 4, 122, col(20, 20, 22));
      guiRoundBox(cx - 9, 170 + (k * 13) % 60, 18, 26, 3, 3, col(200, 200, 205));
      guiBox(cx - 8, 182 + (k * 13) % 60, 16, 2, DARK);
    }
  } else {           // three rows of encoders
    for (int top : {117, 169, 222}) drawEncoderRow(top);
  }
}

// A preview button on the button face: a play sign or a stop square.
void drawPreviewButton(bool play, bool enabled) {
  guiBox(0, 0, 16, 16, col(236, 236, 236));
  const int64_t ink = enabled ? (play ? GREEN : col(40, 40, 40)) : col(170, 170, 170);
  tyPen p;
  if (play) p.tri(4, 2, 4, 14, 13, 8, ink);
  else p.box(3, 3, 10, 10, ink);
}

// A hand seen from its back, black edged and white: open with the fingers
// spread up, closed with the finger tips folded over the palm. Drawn on the
// 32 x 32 cursor with its hot spot (8, 8) near the first finger's tip.
void drawHand(bool open) {
  const int64_t edge = col(0, 0, 0), fill = col(255, 255, 255);
  auto part = [&](int x, int y, int w, int h) {
    guiRoundBox(x - 1, y - 1, w + 2, h + 2, 4, 4, edge);
  };
  auto inner = [&](int x, int y, int w, int h) { guiRoundBox(x, y, w, h, 3, 3, fill); };
  const int fingerTop = open ? 6 : 13;
  const int xs[] = {7, 11, 15, 19};
  for (int pass = 0; pass < 2; ++pass) {
    auto draw = pass == 0 ? std::function<void(int, int, int, int)>(part) : std::function<void(int, int, int, int)>(inner);
    for (int k = 0; k < 4; ++k) draw(xs[k], fingerTop + (k == 0 || k == 3 ? 2 : 0), 4, 14);
    draw(6, 16, 18, 12);                                // the palm
    draw(open ? 2 : 4, open ? 17 : 18, 6, open ? 5 : 4);   // the thumb
  }
}

// Each picture is scaled to the display's DPI once, after the whole set is
// drawn (disabled forms are drawn from the unscaled enabled ones).
template <size_t N>
void scaleSet(const std::array<int, N>& set) {
  for (int n : set)
    if (n) resizeImageForDPI(n);
}

}  // namespace

void catchSplashScreenImages() {
  if (!guiStarted()) return;
  loadPicture(gnSplashImage, 637, 170, drawSplash, 24);
  resizeImageForDPI(gnSplashImage);
}

void loadCursors() {
  if (!guiStarted()) return;
  int* globals[] = {&gnOpenHandCursor, &gnClosedHandCursor};
  const int numbers[] = {JIX_CURSOR_OPEN_HAND, JIX_CURSOR_CLOSED_HAND};
  for (int k = 0; k < 2; ++k) {
    if (*globals[k]) continue;
    int nImage = 0;
    loadPicture(nImage, 32, 32, [k] { drawHand(k == 0); });
    *globals[k] = guiCreateImageCursor(numbers[k], nImage, 8, 8) ? numbers[k] : 0;
    guiFreeImage(nImage);   // the cursor keeps its own copy
  }
}

void catchMainToolBarImages() {
  for (int i = 0; i < MTB_COUNT; ++i) {
    std::array<int, 2>& pair = gaMainToolBarImage[i];
    loadPicture(pair[0], 24, 24, [i] { drawMainToolBarPicture(i); });
    if (i == MTB_METERS) continue;
    const int nEnabled = pair[0];
    loadPicture(pair[1], 24, 24, [nEnabled] { guiDrawAlphaImage(nEnabled, 0, 0, 80); });
  }
  for (const auto& pair : gaMainToolBarImage) scaleSet(pair);
}

void catchAboutScreenImages() {
  loadPicture(gnAboutLogoImage, 330, 144, drawAboutLogo, 24);
  resizeImageForDPI(gnAboutLogoImage);
}

void catchControlSurfaceImages() {
  for (int i = 0; i < 2; ++i) loadPicture(gaControlSurfaceImage[i], 343, 303, [i] { drawControlSurface(i + 1); }, 24);
  scaleSet(gaControlSurfaceImage);
}

void catchPreviewControlImages() {
  for (int i = 0; i < PVW_COUNT; ++i)
    loadPicture(gaPreviewControlImage[i], 16, 16, [i] { drawPreviewButton(i < PVW_STOP, i % 2 == 0); }, 24);
  scaleSet(gaPreviewControlImage);
}
