#pragma once
// What the three display windows (timecode, timer, near-end warning) share:
// the frameless window with one canvas, the title strip over a large
// reading, the measuring, the font that follows the window's size, dragging
// by the title strip and sizing by the bottom-right corner. Main thread only.
#include <string>

#include "mainwin/ShowWindows.h"

// One member of the family.
struct tyDisplayWindowDesc {
  int nWindowNo;
  const char* sFormName;   // as the window table registers it
  const char* sCanvasName;
  tyDisplayWindow* pRec;
  int* pCanvas;            // the canvas gadget in the module record
  const char* sPosKey;     // window-position record in the preferences
  const char* sSample;     // sets the base width
  int nFontNo;             // the display font
  void (*pfnSetUpFont)(float fScale);
  int (*pfnCreate)();      // the builder
};
extern const tyDisplayWindowDesc gWTCDesc;
extern const tyDisplayWindowDesc gWTIDesc;
extern const tyDisplayWindowDesc gWNEDesc;

// Colours (0x00BBGGRR).
constexpr int kDispStripColor = 0x303030;  // RGB(48, 48, 48)
constexpr int kDispYellow = 0x00FFFF;      // RGB(255, 255, 0)
constexpr int kDispBlack = 0x000000;
// The main window's normal text font, used for the title strips.
constexpr int kDispTitleFont = 25;

int dispScaledX(double v);
int dispScaledY(double v);

// Opens the family window and its canvas (frameless, black, owned by the
// main window); 1, or 0 when the window could not be opened.
int dispCreateWindow(const tyDisplayWindowDesc& d);
// Creates the window when it is not open: font at scale 1, builder,
// measuring, base size, first paint (title strip, black time area, grip).
// Returns true when it created it now.
bool dispCreateIfClosed(const tyDisplayWindowDesc& d);
// Restores the saved place and size, lays out, shows when asked.
void dispPlaceAndShow(const tyDisplayWindowDesc& d, int bShow);
// Saves place and size and closes the window.
void dispUnload(const tyDisplayWindowDesc& d);
// Sizes the canvas to the window and recomputes the display font's scale.
void dispResize(const tyDisplayWindowDesc& d);
// Opens or shows the window when it is marked hidden; clears the mark.
void dispShowIfMarkedHidden(const tyDisplayWindowDesc& d, void (*pfnLoad)(int));
// Mouse handling on the canvas, shared by the three windows.
void dispCanvasEvent(const tyDisplayWindowDesc& d, const tyGuiEvent& ev, void (*pfnResize)());
// The common event handling: close request, right click as Go, canvas events.
void dispEventHandler(const tyDisplayWindowDesc& d, const tyGuiEvent& ev, void (*pfnUnload)(),
                      void (*pfnCanvasEvent)(const tyGuiEvent&));
// Within a drawing pass: fills the time area black and draws the grip.
void dispClearTimeArea(const tyDisplayWindowDesc& d, int nWidth);
// Within a drawing pass: fills the title strip.
void dispClearTitleStrip(int nWidth, int nTitleHeight);
// Whether the layout running is the one after the mouse let go of a sizing
// drag by the bottom-right corner.
bool dispSizingEnded();
// Paints the whole window blank (title strip, black time area, grip), for a
// reading that no longer fits the window as it is being sized: no
// unpainted band and no cut-off digits of the old size stay on show.
void dispClearWindow(const tyDisplayWindowDesc& d);
// Widens the canvas and the window to nWidth.
void dispWiden(const tyDisplayWindowDesc& d, int nWidth);
// x that centres a text of width nTextWidth in nWidth (0 when it does not fit).
int dispCentredX(int nWidth, int nTextWidth);
