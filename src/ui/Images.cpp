// Pictures the program draws itself.
#include "ui/Images.h"

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

#include <map>
#include <utility>

// Draws small pictures with the gui calls and hands out their image numbers. The two graph markers
// go into global numbers when drawAudGraphMarkers runs. The button pictures are made on demand:
// getStdButtonImages checks the code, looks in a map, and on a miss has drawPicture draw the
// enabled form, from which the greyed one is derived. Drawing goes to whichever image was opened
// last, so each picture is opened, drawn and closed before the next begins.
int gnAudGraphLMarkerImage = 0;
int gnAudGraphPMarkerImage = 0;

namespace {

constexpr int BLACK = 0x000000;
constexpr int GREY = 0xC0C0C0;

// Packs red into the lowest byte: rgb(255, 128, 0) gives 0x0080FF.
int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// On success the image comes back filled and with drawing still open, so the caller can add its
// letter and must then call guiStopDrawing.
int newMarker(int background) {
  const int n = jixCreateImage(8, 8, 24);
  if (n && guiStartDrawingImage(n)) guiBox(0, 0, 8, 8, background);
  return n;
}

}  // namespace

void drawAudGraphMarkers() {
  gnAudGraphLMarkerImage = newMarker(rgb(255, 255, 0));
  if (gnAudGraphLMarkerImage) {
    guiLine(2, 1, 2, 6, BLACK);
    guiLine(2, 6, 5, 6, BLACK);
    guiStopDrawing();
  }
  gnAudGraphPMarkerImage = newMarker(rgb(255, 128, 0));
  if (gnAudGraphPMarkerImage) {
    guiLine(2, 1, 2, 6, BLACK);
    // The bowl of the P, dot by dot, to the right of its stem at x = 2. Only the first element
    // names std::pair; the list's type is deduced from it. The two grey dots that follow soften
    // the bowl's outer corners.
    for (auto [x, y] : {std::pair{3, 1}, {3, 4}, {4, 1}, {4, 4}, {5, 2}, {5, 3}}) guiPlot(x, y, BLACK);
    guiPlot(5, 1, GREY);
    guiPlot(5, 4, GREY);
    guiStopDrawing();
  }
}

// ---------------------------------------------------------------------------
// Standard-button pictures, drawn here in simple shapes.

namespace {

// The top byte is the alpha. These colours are drawn with alpha blending, so without the 0xFF they
// would not show.
constexpr int64_t INK = 0xFF303030LL;      // dark grey, opaque
constexpr int64_t ACCENT = 0xFF2A8A2ALL;   // green for play
constexpr int64_t STOPRED = 0xFF2020C0LL;  // red for stop (0xAABBGGRR)
constexpr int64_t PAPER = 0xFFFFFFFFLL;

void tri(int x1, int y1, int x2, int y2, int x3, int y3, int64_t c) {
  const int p[] = {x1, y1, x2, y2, x3, y3};
  guiPolygon(p, 3, c);
}

// Expects drawing to be open on a 16 x 16 image in plain alpha-blend mode. A case that switches to
// outlined shapes sets the plain mode again, since the filled shapes after it depend on that.
void drawPicture(int nCode) {
  switch (nCode) {
    case 0x4001: tri(8, 3, 8, 13, 2, 8, INK); tri(14, 3, 14, 13, 8, 8, INK); break;     // rewind
    case 0x4002: tri(4, 2, 4, 14, 13, 8, ACCENT); break;                                  // play
    case 0x4003: guiBox(4, 3, 3, 10, INK); guiBox(9, 3, 3, 10, INK); break;               // pause
    case 0x4004:                                                                         // release
      guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
      guiCircle(7, 8, 5, INK);
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      tri(11, 1, 15, 5, 11, 8, INK);
      break;
    // A wedge 8 high at the left that runs down to nothing at the right.
    case 0x4005: tri(2, 4, 14, 12, 2, 12, INK); break;                                    // fade out
    case 0x4006: guiBox(3, 3, 10, 10, STOPRED); break;                                    // stop
    case 0x4007: guiLine(2, 4, 13, 12, INK); guiLine(2, 12, 13, 4, INK); tri(11, 2, 15, 4, 11, 6, INK); tri(11, 10, 15, 12, 11, 14, INK); break;  // shuffle
    case 0x4008: guiBox(2, 3, 2, 10, INK); tri(13, 3, 13, 13, 5, 8, INK); break;          // first
    case 0x4009: tri(3, 3, 3, 13, 11, 8, INK); guiBox(12, 3, 2, 10, INK); break;          // last
    case 0x400A: tri(12, 3, 12, 13, 4, 8, INK); break;                                    // previous
    case 0x400B: tri(4, 3, 4, 13, 12, 8, INK); break;                                     // next
    case 1: case 2:                                                                       // expand, collapse all
      guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
      guiBox(2, 2, 12, 12, INK);
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      guiBox(4, 7, 8, 2, INK);
      // The upright bar crosses the level one and makes a plus for code 1; code 2 keeps the minus.
      if (nCode == 1) guiBox(7, 4, 2, 8, INK);
      break;
    case 3: tri(8, 3, 14, 12, 2, 12, INK); break;    // up
    case 4: tri(2, 4, 14, 4, 8, 13, INK); break;     // down
    case 5: tri(3, 8, 12, 2, 12, 14, INK); break;    // left
    case 6: tri(4, 2, 13, 8, 4, 14, INK); break;     // right
    case 7: tri(2, 2, 14, 2, 8, 7, INK); tri(2, 9, 14, 9, 8, 14, INK); break;   // down twice
    case 8:                                                                      // cut
      guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
      guiCircle(4, 12, 2, INK);
      guiCircle(11, 12, 2, INK);
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      guiLine(5, 10, 11, 1, INK);
      guiLine(10, 10, 4, 1, INK);
      break;
    case 9:                                                                      // copy
      // A white box one pixel smaller on each side leaves a one-pixel frame: 8 x 10 in ink, 6 x 8
      // in white. The second sheet must come after the first to lie on top of it.
      guiBox(2, 2, 8, 10, INK); guiBox(3, 3, 6, 8, PAPER);
      guiBox(6, 5, 8, 10, INK); guiBox(7, 6, 6, 8, PAPER);
      break;
    case 10: guiBox(3, 2, 10, 13, INK); guiBox(4, 4, 8, 10, PAPER); guiBox(6, 1, 4, 3, INK); break;  // paste
    // Each stroke is drawn twice, one pixel apart, to make it thicker.
    case 11: guiLine(3, 3, 12, 12, STOPRED); guiLine(4, 3, 13, 12, STOPRED); guiLine(12, 3, 3, 12, STOPRED); guiLine(13, 3, 4, 12, STOPRED); break;  // delete
    case 12: guiBox(7, 2, 2, 12, ACCENT); guiBox(2, 7, 12, 2, ACCENT); break;   // insert
    case 13: guiBox(2, 7, 12, 2, STOPRED); break;                               // remove
    case 14:                                                                     // find
      guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
      guiCircle(6, 6, 4, INK);
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      guiLine(9, 9, 14, 14, INK);
      guiLine(10, 9, 14, 13, INK);
      break;
    case 15: guiBox(2, 2, 8, 10, INK); guiBox(3, 3, 6, 8, PAPER); tri(9, 9, 14, 12, 9, 15, ACCENT); break;  // copy properties
    case 16: guiCircle(8, 8, 5, INK); break;
    case 17: guiBox(3, 3, 10, 10, INK); break;
    default: break;
  }
}

// Must accept the same codes as the cases of drawPicture: a code let through without a case would
// be stored as an empty picture.
bool knownCode(int nCode) { return (nCode >= 0x4001 && nCode <= 0x400B) || (nCode >= 1 && nCode <= 17); }

// Finished pairs by button code. Every caller gets the same two image numbers, and a stored pair
// is returned without a check that its images still exist, so callers must not free them.
std::map<int, tyStdButtonImages> gStdImages;

}  // namespace

tyStdButtonImages getStdButtonImages(int nButtonCode) {
  if (!knownCode(nButtonCode)) return {};
  auto it = gStdImages.find(nButtonCode);
  if (it != gStdImages.end()) return it->second;
  tyStdButtonImages r;
  r.nEnabled = jixCreateImage(16, 16, 32);
  if (r.nEnabled && guiStartDrawingImage(r.nEnabled)) {
    guiDrawingMode(GUI_DRAW_ALPHABLEND);
    drawPicture(nButtonCode);
    // The enabled picture has to be complete and closed here, because the greyed form is made from
    // it.
    guiStopDrawing();
  }
  // The disabled form: the same shape in a light grey.
  r.nDisabled = ++gnLastImageNo;
  // If greying fails the number already taken stays used up, and 0 tells the caller there is no
  // disabled form.
  if (!guiGreyedImage(r.nEnabled, r.nDisabled, 0xA0A0A0)) r.nDisabled = 0;
  gStdImages[nButtonCode] = r;
  return r;
}
