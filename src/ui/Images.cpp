// Pictures the program draws itself.
#include "ui/Images.h"

#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

#include <utility>

int gnAudGraphLMarkerImage = 0;
int gnAudGraphPMarkerImage = 0;

namespace {

constexpr int BLACK = 0x000000;
constexpr int GREY = 0xC0C0C0;

int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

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
    for (auto [x, y] : {std::pair{3, 1}, {3, 4}, {4, 1}, {4, 4}, {5, 2}, {5, 3}}) guiPlot(x, y, BLACK);
    guiPlot(5, 1, GREY);
    guiPlot(5, 4, GREY);
    guiStopDrawing();
  }
}
