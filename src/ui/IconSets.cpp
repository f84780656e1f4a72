// The built-in icon sets, drawn in code. Type pictures are a coloured tile
// with a white sign, designed on a 16 x 16 grid and scaled to the set's size.
#include "ui/IconSets.h"
#include "ui/IconDrawing.h"

#include "common/ErrorRecord.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/Images.h"
#include "ui/PreWindows.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

// In these arrays 0 means not loaded yet. Entries are image numbers, and the index is the PIC_
// constant of the type.
std::array<int, PIC_TYPE_COUNT> gaCueTypeImage{};
std::array<int, PIC_TYPE_COUNT> gaEditorCueListImage{};
std::array<int, PIC_TREE_COUNT> gaEditorTreeImage{};
std::array<int, 2> gaEditorAddCueBaseImage{};
std::array<int, 2> gaEditorAddSubBaseImage{};
// The first of each pair is the enabled picture and the second the disabled one, which stays 0 for
// icons that have no disabled form.
std::array<std::array<int, 2>, ETB_COUNT> gaEditorToolBarImage{};
int gnRotateL90Image = 0, gnRotateR90Image = 0, gnRotate180Image = 0, gnFlipHImage = 0, gnFlipVImage = 0;
// Entries 0 to 2 are enabled and 3 to 5 disabled, each in the order ticked, empty, filled square.
std::array<int, 6> gaCheckBoxImage{};
// In order: on, off, on disabled, off disabled.
std::array<int, 4> gaOptionBoxImage{};
std::array<int, 3> gaFaderKnobImage{};
std::array<int, 3> gaDropDownArrowImage{};
// Indexed by image number. A flag is set once the image has been through resizeImageForDPI, so
// that it is not scaled twice.
std::vector<bool> gaImageResizedForDPI;

namespace icons {

void growResizedFlags() {
  // Leaves 200 spare entries beyond the counter: with the last image at 500 the size becomes 701.
  // Existing flags are kept and new ones start as not resized.
  if (gnLastImageNo >= (int)gaImageResizedForDPI.size()) gaImageResizedForDPI.resize(gnLastImageNo + 201, false);
}

// The common path of the pictures below. The painter runs between start and stop of drawing, with
// alpha blending on, so a painter that changes the drawing mode must set it back for the shapes
// that follow. If the image cannot be created, nImage still holds the new number, and a later call
// tries again because no such image exists.
void loadPicture(int& nImage, int w, int h, const std::function<void()>& draw, int depth) {
  // Makes repeated loading harmless: a valid picture keeps its number, and with it any resizing
  // already done.
  if (nImage > 0 && guiIsImage(nImage)) return;
  nImage = ++gnLastImageNo;
  if (guiCreateImage(nImage, w, h, depth) && guiStartDrawingImage(nImage)) {
    guiDrawingMode(GUI_DRAW_ALPHABLEND);
    draw();
    guiStopDrawing();
  }
  // Must follow the raised counter, because resizeImageForDPI treats a number beyond the flags as
  // an error.
  growResizedFlags();
}

void drawFloppy(const tyPen& p, int64_t body) {
  guiRoundBox(p.v(1), p.v(1), p.v(14), p.v(14), 3, 3, body);
  // Painted on top of the body: the white shutter first, then its slot in the body colour, so that
  // it looks cut out.
  p.box(4, 1.5, 8, 5, WHITE); p.box(9, 2.5, 2, 3, body);
  p.box(3.5, 9, 9, 5.5, col(220, 230, 245));
}

// Half the text's width and height are taken off the centre point, measured in the font in force
// at the time. The transparent mode keeps the picture visible behind the letters, and the mode is
// set back afterwards.
void centredText(int cx, int cy, const std::string& s, int64_t c) {
  guiDrawingMode(GUI_DRAW_TRANSPARENT | GUI_DRAW_ALPHABLEND);
  guiDrawText(cx - guiTextWidth(s) / 2, cy - guiTextHeight(s) / 2, s, c);
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
}

void drawHelpDisc(const tyPen& p, int64_t disc) {
  p.circle(8, 8, 7.5, disc);
  // The position follows the pen's scale, but the size of the question mark does not; that depends
  // on the drawing font.
  centredText(p.v(8), p.v(8), "?", WHITE);
}

void drawOpenFolder(const tyPen& p) {
  const int64_t folder = col(225, 180, 70);
  p.box(1, 3, 6, 2, folder);
  p.box(1, 4, 12, 10, folder);
  const int q[] = {p.v(4), p.v(7), p.v(15), p.v(7), p.v(12), p.v(14), p.v(1), p.v(14)};
  // The lighter front flap is painted last, so it covers the lower part of the folder's back.
  guiPolygon(q, 4, col(245, 210, 110));
}

}  // namespace icons

using namespace icons;

namespace {

// The background of each type's tile. drawTypeSign uses the same colours inside its white shapes,
// so such parts look like holes; changing a colour here changes both together. A kind without a
// case gets the dark tile.
int64_t tileColour(int kind) {
  switch (kind) {
    case PIC_PRODUCTION: return col(90, 90, 110);
    case PIC_CUE: return col(60, 110, 180);
    case PIC_VIDEO: case PIC_CAMERA: return col(150, 70, 170);
    case PIC_MEMO: return col(200, 150, 40);
    case PIC_AUDIO_FILE: return col(40, 140, 60);
    case PIC_GOTO_CUE: return col(40, 120, 160);
    case PIC_LIVE_INPUT: return col(30, 150, 130);
    case PIC_LIVE_INPUT_OFF: return col(120, 130, 130);
    case PIC_ENABLE_CUES: return col(100, 120, 50);
    case PIC_LIGHTING: return col(220, 170, 20);
    case PIC_LEVEL_CHANGE: return col(60, 150, 90);
    case PIC_CONTROL_SEND: return col(200, 90, 30);
    case PIC_NOTE: return col(170, 150, 90);
    case PIC_PLAYLIST: return col(40, 110, 80);
    case PIC_CALL_CUE: return col(70, 80, 180);
    case PIC_RUN_PROGRAM: return col(70, 70, 70);
    case PIC_STOP: return col(190, 40, 40);
    case PIC_SET_POSITION: return col(40, 100, 150);
    case PIC_MTC: return col(130, 60, 120);
    default: return DARK;
  }
}

void sheet(const tyPen& p, int64_t c) {   // a sheet of paper with lines
  p.box(4, 2, 8, 12, c);
  // The lines have the note colour whichever tile the sheet lies on.
  for (double y : {5.0, 8.0, 11.0}) p.box(5.5, y, 5, 1, tileColour(PIC_NOTE));
}

// Expects the tile to be painted already. Shapes are laid over one another in the order written,
// so a detail in the tile's colour must come after the white shape it cuts into. An unknown kind
// adds nothing and leaves a plain tile.
void drawTypeSign(int kind, const tyPen& p) {
  const int64_t W = WHITE;
  switch (kind) {
    case PIC_PRODUCTION:   // a stack of cue sheets
      // The second sheet is filled and covers part of the first one's outline, which puts it in
      // front.
      p.frame(3, 3, 8, 9, W); p.box(5, 5, 8, 9, W);
      break;
    case PIC_CUE:          // a cue sheet with a "go" arrow
      p.box(3, 3, 10, 10, W); p.tri(6, 5, 6, 11, 11, 8, tileColour(PIC_CUE));
      break;
    case PIC_VIDEO:        // a video camera
      p.box(2, 5, 8, 7, W); p.tri(10, 8, 14, 5, 14, 12, W); p.circle(5, 3.5, 1.5, W);
      break;
    case PIC_CAMERA:       // a photo camera
      // The lens is three layers: the white body, a disc of radius 2.5 in the tile colour and a
      // white centre of 1.2. In another order the inner ones would vanish.
      p.box(2, 5, 12, 8, W); p.box(5, 3, 4, 2, W); p.circle(8, 9, 2.5, tileColour(PIC_CAMERA)); p.circle(8, 9, 1.2, W);
      break;
    case PIC_MEMO:         // a sheet with a pencil
      sheet(p, W); p.line(9, 13, 14, 6, DARK); p.line(10, 13, 14, 7, DARK);
      break;
    case PIC_AUDIO_FILE:   // a loudspeaker with sound waves
      p.box(2, 6, 3, 4, W); p.tri(4, 6, 9, 2, 9, 14, W); p.box(4, 6, 1, 4, W);
      p.line(11, 5, 12, 8, W); p.line(12, 8, 11, 11, W); p.line(13, 3, 14, 8, W); p.line(14, 8, 13, 13, W);
      break;
    case PIC_GOTO_CUE:     // a jump arrow
      p.box(2, 7, 8, 2, W); p.tri(9, 3, 14, 8, 9, 13, W); p.box(2, 3, 2, 6, W);
      break;
    case PIC_LIVE_INPUT: case PIC_LIVE_INPUT_OFF:   // a microphone
      p.box(6, 2, 4, 7, W); p.line(4, 8, 8, 11, W); p.line(12, 8, 8, 11, W);
      p.box(7.5, 11, 1, 2, W); p.box(5, 13, 6, 1, W);
      // Both live input kinds share the microphone. The switched-off one is struck through with
      // two red lines one unit apart, which read as one thick stroke.
      if (kind == PIC_LIVE_INPUT_OFF) { p.line(2, 2, 14, 14, RED); p.line(3, 2, 15, 14, RED); }
      break;
    case PIC_ENABLE_CUES:  // a tick and a cross
      p.line(2, 8, 4, 11, W); p.line(4, 11, 8, 4, W);
      p.line(9, 9, 14, 14, W); p.line(14, 9, 9, 14, W);
      break;
    case PIC_LIGHTING:     // a lamp with rays
      p.circle(8, 7, 4, W); p.box(6, 11, 4, 3, DARK);
      break;
    case PIC_LEVEL_CHANGE: // a fader
      // The knob covers the track, and the strip in the tile colour marks its middle.
      p.box(7.5, 2, 1, 12, W); p.box(4, 8, 8, 3, W); p.box(4, 9, 8, 1, tileColour(PIC_LEVEL_CHANGE));
      break;
    case PIC_CONTROL_SEND: // a five-pin connector
      // The ring sets the outlined mode and puts blending back itself, so the pins after it come
      // out filled.
      p.ring(8, 8, 5.5, W);
      p.circle(4.5, 8, 1, W); p.circle(11.5, 8, 1, W); p.circle(5.5, 5, 1, W); p.circle(10.5, 5, 1, W); p.circle(8, 4, 1, W);
      p.box(7, 12, 2, 2, W);
      break;
    case PIC_NOTE:         // a note sheet with a folded corner
      // The corner is overpainted in the tile colour to look folded away.
      p.box(3, 2, 10, 12, W); p.tri(9, 2, 13, 2, 13, 6, tileColour(PIC_NOTE));
      for (double y : {6.0, 9.0, 12.0}) p.box(5, y, 6, 1, tileColour(PIC_NOTE));
      break;
    case PIC_PLAYLIST:     // a list with a play sign
      for (double y : {3.0, 7.0, 11.0}) p.box(2, y, 7, 2, W);
      p.tri(10, 5, 10, 13, 15, 9, W);
      break;
    case PIC_CALL_CUE:     // an arrow calling into a cue sheet
      p.frame(7, 3, 7, 10, W); p.box(2, 7, 6, 2, W); p.tri(7, 4, 11, 8, 7, 12, W);
      break;
    case PIC_RUN_PROGRAM:  // a command prompt
      p.frame(2, 3, 12, 10, W); p.line(4, 6, 6, 8, W); p.line(6, 8, 4, 10, W); p.box(8, 10, 4, 1, W);
      break;
    case PIC_STOP:         // a stop square
      p.box(4, 4, 8, 8, W);
      break;
    case PIC_SET_POSITION: // a time line with a position marker
      p.box(2, 10, 12, 2, W); p.tri(5, 3, 11, 3, 8, 8, W); p.box(7.5, 3, 1, 8, W);
      break;
    case PIC_MTC:          // a clock
      p.ring(8, 8, 5.5, W); p.line(8, 8, 8, 4, W); p.line(8, 8, 11, 9, W);
      break;
    default: break;
  }
}

// Scales the 16-grid to the set's size: 24 gives a factor of 1.5 and corners of 24 / 5 = 4, while
// 16 gives 1.0 and corners of 3.
void drawTypePicture(int kind, int size) {
  tyPen p;
  p.f = size / 16.0;
  guiRoundBox(0, 0, size, size, size / 5, size / 5, tileColour(kind));
  drawTypeSign(kind, p);
}

void loadTypeSet(std::array<int, PIC_TYPE_COUNT>& set, int size) {
  // Loading is per picture, so a set that is partly valid has only its missing members drawn
  // again.
  for (int k = 0; k < PIC_TYPE_COUNT; ++k) loadPicture(set[k], size, size, [k, size] { drawTypePicture(k, size); });
}

// State 1 draws a tick, -1 a filled square and 0 leaves the box empty. Coordinates are plain
// pixels of a 13 x 13 image; larger screens are served by resizing afterwards.
void drawCheckBox(int state, bool enabled) {
  const int64_t edge = enabled ? col(40, 70, 120) : GREY;
  const int64_t mark = enabled ? col(20, 20, 20) : GREY;
  guiBox(0, 0, 13, 13, enabled ? WHITE : col(235, 235, 235));
  // The outline is drawn over the fill, and the mode is set back so that the filled square below
  // does not come out hollow.
  guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
  guiBox(0, 0, 13, 13, edge);
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
  if (state == 1) {
    // The tick is drawn twice, one pixel lower the second time, to make it thicker.
    for (int d = 0; d < 2; ++d) { guiLine(3, 6 + d, 5, 8 + d, mark); guiLine(5, 8 + d, 9, 3 + d, mark); }
  } else if (state == -1) {
    guiBox(3, 3, 7, 7, enabled ? col(90, 120, 170) : GREY);
  }
}

void drawOptionBox(bool on, bool enabled) {
  // Discs of shrinking radius on one centre: 6 for the edge, 5 for the face, leaving a ring one
  // pixel wide, and 3 for the dot.
  guiCircle(6, 6, 6, enabled ? col(40, 70, 120) : GREY);
  guiCircle(6, 6, 5, enabled ? WHITE : col(235, 235, 235));
  if (on) guiCircle(6, 6, 3, enabled ? col(20, 20, 20) : GREY);
}

void drawKnob(int64_t body, int64_t line) {
  guiRoundBox(0, 0, 15, 34, 3, 3, body);
  guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
  guiRoundBox(0, 0, 15, 34, 3, 3, DARK);
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
  // The grip lines are partly transparent white, so they take a tint of the knob's own colour and
  // suit all three bodies.
  for (int y : {6, 10, 23, 27}) guiBox(3, y, 9, 1, col(255, 255, 255, 110));
  // Rows 16 and 17 are the middle of the 34 pixel high knob.
  guiBox(1, 16, 13, 2, line);
}

// The numbers 0 to 4 follow the order of the rotate table in catchMiscellaneousImages, and the two
// must change together. The pen keeps its scale of 1, as the images are 16 x 16.
void drawRotate(int which) {
  tyPen p;
  const int64_t c = DARK;
  switch (which) {
    case 0: case 1: case 2: {   // a page with a turning arrow
      p.frame(4, 5, 8, 9, c);
      p.ring(8, 6, 4.5, c);
      // The arrow head is on the left for 0, on the right for 1 and on both sides for 2.
      if (which == 0) p.tri(1, 5, 6, 5, 3.5, 9, c);
      else if (which == 1) p.tri(10, 5, 15, 5, 12.5, 9, c);
      else { p.tri(1, 5, 6, 5, 3.5, 9, c); p.tri(10, 5, 15, 5, 12.5, 9, c); }
      break;
    }
    case 3:   // mirrored left-right
      // The mirrored half is the same dark colour with alpha 120, so it looks like a faint copy of
      // the original side.
      p.box(7.5, 1, 1, 14, c); p.tri(6, 4, 6, 12, 1, 8, c); p.tri(10, 4, 10, 12, 15, 8, col(48, 48, 48, 120));
      break;
    case 4:   // mirrored top-bottom
      p.box(1, 7.5, 14, 1, c); p.tri(4, 6, 12, 6, 8, 1, c); p.tri(4, 10, 12, 10, 8, 15, col(48, 48, 48, 120));
      break;
    default: break;
  }
}

// Draws the left part of an add button: a plus of two crossing 9 x 3 bars, with the letter below
// it. The room from x = 11 is left free for the type picture that makeCueOrSubToolBarImage puts
// there.
void drawAddBase(const char* sCueOrSub, bool enabled) {
  const int64_t plus = enabled ? col(30, 150, 50) : GREY;
  const int64_t ink = enabled ? DARK : GREY;
  guiBox(3, 0, 3, 9, plus);
  guiBox(0, 3, 9, 3, plus);
  guiDrawingMode(GUI_DRAW_TRANSPARENT | GUI_DRAW_ALPHABLEND);
  guiDrawText(0, 11, sCueOrSub, ink);
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
}

// The editor tool bar's icons, on the 16-grid drawn at 24 x 24.
void drawEditorToolBarPicture(int which) {
  tyPen p;
  // 16 units times 1.5 fill the 24 pixels.
  p.f = 1.5;
  const int64_t blue = col(40, 100, 190), green = col(40, 140, 60);
  switch (which) {
    case ETB_SAVE:          // a floppy disk
      drawFloppy(p, blue);
      break;
    case ETB_OTHER_ACTIONS:  // a sheet with three dots
      p.box(3, 1, 10, 14, col(235, 235, 235)); p.frame(3, 1, 10, 14, DARK);
      for (double x : {5.0, 8.0, 11.0}) p.circle(x, 8, 1.2, DARK);
      break;
    case ETB_UNDO: case ETB_REDO: {   // an arc over the top, its arrow head down at one end
      const bool undo = which == ETB_UNDO;
      // Three radii side by side make one thick arc.
      for (double r : {4.6, 5.3, 6.0})
        for (int d = 0; d < 180; d += 10) {
          // A half circle in 18 chords of 10 degrees around the point (8, 10). The sine is
          // subtracted because y grows downwards, so the arc runs over the top: radius 6 starts at
          // (14, 10), peaks at (8, 4) and ends at (2, 10).
          const double a1 = d * M_PI / 180, a2 = (d + 10) * M_PI / 180;
          p.line(8 + r * std::cos(a1), 10 - r * std::sin(a1), 8 + r * std::cos(a2), 10 - r * std::sin(a2), green);
        }
      // The head sits where the arc comes down, on the left for undo and on the right for redo.
      if (undo) p.tri(0, 9, 5, 9, 2.5, 14, green);
      else p.tri(11, 9, 16, 9, 13.5, 14, green);
      break;
    }
    case ETB_PRODUCTION: drawTypePicture(PIC_PRODUCTION, 24); break;
    case ETB_CUES: drawTypePicture(PIC_CUE, 24); break;
    case ETB_SUBCUES:       // a cue sheet with two sub-cue rows
      guiRoundBox(0, 0, 24, 24, 4, 4, tileColour(PIC_CUE));
      p.box(2, 2, 8, 3, WHITE); p.box(5, 7, 9, 3, WHITE); p.box(5, 12, 9, 3, WHITE);
      // A thin trunk with two short branches joins the sub-cue rows to the cue above.
      p.box(3, 5, 1, 9, WHITE); p.box(3, 8, 2, 1, WHITE); p.box(3, 13, 2, 1, WHITE);
      break;
    case ETB_HELP:          // a question mark in a circle
      drawHelpDisc(p, blue);
      break;
    default: break;
  }
}

// The favourites' type codes in button order, and the type picture of each.
constexpr const char* kAddTypes[] = {"QA", "QF", "QG", "QI", "QK", "QL", "QM", "QN", "QE", "QP",
                                     "QR", "QS", "QT", "QQ", "QU", "SA", "SF", "SG", "SI", "SK",
                                     "SL", "SM", "SE", "SP", "SR", "SS", "ST", "SQ", "SU"};
// Taken from the table, so the image array below grows along with it when a code is added.
constexpr int ADD_TYPE_COUNT = sizeof(kAddTypes) / sizeof(kAddTypes[0]);
std::array<std::array<int, 2>, ADD_TYPE_COUNT> gaEditorAddImage{};

// Takes the second letter of an add code, so "QF" and "SF" share one picture. A letter without a
// case falls back to the cue picture.
int typePictureOf(char cType) {
  switch (cType) {
    case 'A': return PIC_VIDEO;
    case 'E': return PIC_MEMO;
    case 'F': return PIC_AUDIO_FILE;
    case 'G': return PIC_GOTO_CUE;
    case 'I': return PIC_LIVE_INPUT;
    case 'K': return PIC_LIGHTING;
    case 'L': return PIC_LEVEL_CHANGE;
    case 'M': return PIC_CONTROL_SEND;
    case 'N': return PIC_NOTE;
    case 'P': return PIC_PLAYLIST;
    case 'Q': return PIC_CALL_CUE;
    case 'R': return PIC_RUN_PROGRAM;
    case 'S': return PIC_STOP;
    case 'T': return PIC_SET_POSITION;
    case 'U': return PIC_MTC;
    default: return PIC_CUE;
  }
}

// A disabled cue: a warning triangle. A cue with several sub-cues: a folder,
// open while its node is expanded.
void drawTreePicture(int which) {
  tyPen p;
  const int64_t amber = col(240, 180, 20), folder = col(225, 180, 70);
  switch (which) {
    case PIC_TREE_DISABLED:
      p.tri(8, 1, 15, 14, 1, 14, DARK);
      // A smaller amber triangle inside the dark one leaves the dark one as a border.
      p.tri(8, 3, 13.5, 13, 2.5, 13, amber);
      p.box(7.5, 5.5, 1.5, 4.5, DARK);
      p.box(7.5, 11, 1.5, 1.5, DARK);
      break;
    case PIC_TREE_FOLDER_CLOSED:
      p.box(1, 3, 6, 2, folder);
      p.box(1, 4, 14, 10, folder);
      p.frame(1, 4, 14, 10, col(150, 110, 30));
      break;
    case PIC_TREE_FOLDER_OPEN:
      drawOpenFolder(p);
      break;
    default: break;
  }
}

}  // namespace

void catchCueTypeImages() { loadTypeSet(gaCueTypeImage, 24); }
// Has to run before catchEditorToolBarImages, which copies these 16 x 16 pictures into the add
// buttons.
void catchEditorCueListImages() {
  loadTypeSet(gaEditorCueListImage, 16);
  for (int i = 0; i < PIC_TREE_COUNT; ++i) loadPicture(gaEditorTreeImage[i], 16, 16, [i] { drawTreePicture(i); });
}

// The transport and side-bar pairs are the standard buttons' pictures,
// made once by getStdButtonImages.
void catchTransportControlImages() {
  for (int code : {16386, 16390, 16387, 16385, 16389, 16388, 16391, 16392, 16393, 16394, 16395}) getStdButtonImages(code);
  // The pictures were not made through loadPicture here, so the flags are brought up to the
  // counter separately.
  growResizedFlags();
}

void catchSideBarImages() {
  for (int code : {1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}) getStdButtonImages(code);
  growResizedFlags();
}

void catchMiscellaneousImages() {
  getStdButtonImages(16);
  getStdButtonImages(17);
  int* rotate[] = {&gnRotateL90Image, &gnRotateR90Image, &gnRotate180Image, &gnFlipHImage, &gnFlipVImage};
  // The table holds pointers, so the new number is written straight into the matching global.
  for (int i = 0; i < 5; ++i) loadPicture(*rotate[i], 16, 16, [i] { drawRotate(i); });
  const int checkStates[] = {1, 0, -1};
  // The remainder picks the state and the half picks enabled or not: i = 4 gives state 0,
  // disabled. Capturing the local table by reference works because loadPicture calls the painter
  // before it returns.
  for (int i = 0; i < 6; ++i) loadPicture(gaCheckBoxImage[i], 13, 13, [&, i] { drawCheckBox(checkStates[i % 3], i < 3); });
  // Even numbers are on and the first two are enabled, so i = 3 is off and disabled.
  for (int i = 0; i < 4; ++i) loadPicture(gaOptionBoxImage[i], 13, 13, [i] { drawOptionBox(i % 2 == 0, i < 2); });
  const int64_t bodies[] = {col(70, 110, 220), col(200, 200, 205), col(210, 50, 50)};
  // The middle knob is light grey, so its line is dark where the others have a white one.
  for (int i = 0; i < 3; ++i) loadPicture(gaFaderKnobImage[i], 15, 34, [&, i] { drawKnob(bodies[i], i == 1 ? DARK : WHITE); });
  growResizedFlags();
}

// The order matters: the base pictures come first because the add buttons at the end are composed
// from them, and an enabled icon comes before the disabled one made from it.
void catchEditorToolBarImages() {
  loadPicture(gaEditorAddCueBaseImage[0], 27, 24, [] { drawAddBase("Q", true); });
  loadPicture(gaEditorAddCueBaseImage[1], 27, 24, [] { drawAddBase("Q", false); });
  loadPicture(gaEditorAddSubBaseImage[0], 27, 24, [] { drawAddBase("S", true); });
  loadPicture(gaEditorAddSubBaseImage[1], 27, 24, [] { drawAddBase("S", false); });
  for (int i = 0; i < ETB_COUNT; ++i) {
    std::array<int, 2>& pair = gaEditorToolBarImage[i];
    loadPicture(pair[0], 24, 24, [i] { drawEditorToolBarPicture(i); });
    // The production, other-actions and help icons have no disabled form.
    if (i == ETB_PRODUCTION || i == ETB_OTHER_ACTIONS || i == ETB_HELP) continue;
    const int nEnabled = pair[0];
    // The disabled form is the enabled picture drawn faintly onto an empty image, so pair[0] must
    // be loaded by now.
    loadPicture(pair[1], 24, 24, [nEnabled] { guiDrawAlphaImage(nEnabled, 0, 0, 80); });
  }
  for (int k = 0; k < ADD_TYPE_COUNT; ++k)
    for (int d = 0; d < 2; ++d) {
      int& nImage = gaEditorAddImage[k][d];
      // The same rule as in loadPicture, needed here because makeCueOrSubToolBarImage takes a new
      // number on each call.
      if (nImage > 0 && guiIsImage(nImage)) continue;
      // For "QF" the letter F selects the audio file picture and Q the cue base. Both forms use
      // the same type picture and differ in the base.
      nImage = makeCueOrSubToolBarImage(gaEditorCueListImage[typePictureOf(kAddTypes[k][1])],
                                        kAddTypes[k][0] == 'Q' ? "Q" : "S", d == 0);
    }
}

int getEditorToolBarImage(const std::string& sName) {
  // The position of a name is its index in gaEditorToolBarImage, so this order has to match the
  // ETB_ constants.
  static const char* const kNames[ETB_COUNT] = {"save", "other_actions", "undo", "redo",
                                                "production", "cues", "subcues", "help"};
  for (int i = 0; i < ETB_COUNT; ++i) {
    if (sName == kNames[i]) return gaEditorToolBarImage[i][0];
    // "help_disabled" is recognised but gives 0, because that icon has no disabled form. Unknown
    // names give 0 as well.
    if (sName == std::string(kNames[i]) + "_disabled") return gaEditorToolBarImage[i][1];
  }
  return 0;
}

// A code that is not in the table gives 0, as does one whose image has not been made yet.
int getEditorAddImage(const std::string& sAddType, bool bEnabled) {
  for (int k = 0; k < ADD_TYPE_COUNT; ++k)
    if (sAddType == kAddTypes[k]) return gaEditorAddImage[k][bEnabled ? 0 : 1];
  return 0;
}

void drawDropDownArrows() {
  const int64_t colours[] = {col(42, 101, 255), col(150, 150, 150), col(255, 255, 255)};
  for (int i = 0; i < 3; ++i) {
    gaDropDownArrowImage[i] = jixCreateImage(9, 6, 32);
    if (gaDropDownArrowImage[i] && guiStartDrawingImage(gaDropDownArrowImage[i])) {
      const int p[] = {0, 0, 8, 0, 4, 5};
      guiDrawingMode(GUI_DRAW_ALPHABLEND | GUI_DRAW_OUTLINED);
      guiPolygon(p, 3, colours[i]);
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      // Fills the outlined triangle from (4, 2), a point inside it. The corners are (0, 0), (8, 0)
      // and (4, 5), so moving the triangle means moving this point too.
      guiFillArea(4, 2, -1, colours[i]);
      guiStopDrawing();
    }
    growResizedFlags();
  }
}

// Scales one image in place, at most once. At a scale of exactly 1.0 both ways it returns before
// checking the number.
void resizeImageForDPI(int nImageNo) {
  if (_ScaleDPI_X_ == 1.0 && _ScaleDPI_Y_ == 1.0) return;
  const int nLast = (int)gaImageResizedForDPI.size() - 1;
  // A number beyond the flags means an image was made without growResizedFlags being called after
  // it, which is reported as a program error.
  if (nImageNo < 0 || nImageNo > nLast) {
    setGlobalError(6, nImageNo, nLast, "gaImageResizedForDPI()", "resizeImageForDPI");
    raiseProgramError(6);
  }
  // Number 0 stands for no image and is passed over, as are freed images and those already scaled.
  if (nImageNo == 0 || gaImageResizedForDPI[nImageNo] || !guiIsImage(nImageNo)) return;
  // Rounded to the nearest pixel: 24 at a scale of 1.25 becomes 30, and 13 at 1.5 becomes 20.
  const int w = (int)std::lround(guiImageWidth(nImageNo) * _ScaleDPI_X_);
  const int h = (int)std::lround(guiImageHeight(nImageNo) * _ScaleDPI_Y_);
  if (w > 0 && h > 0) guiResizeImage(nImageNo, w, h);
  gaImageResizedForDPI[nImageNo] = true;
}

void resizeImagesForDPI() {
  if (_ScaleDPI_X_ == 1.0 && _ScaleDPI_Y_ == 1.0) return;
  // Can be called again after more images are loaded, since the flags keep the earlier ones from
  // growing a second time.
  for (int n = 1; n < (int)gaImageResizedForDPI.size(); ++n) resizeImageForDPI(n);
}

// Composes an add button from the base with plus and letter and the type picture. A missing part
// is left out, and the number is returned even if the image could not be created.
int makeCueOrSubToolBarImage(int nTypeImage, const char* sCueOrSub, bool bEnabled) {
  const bool cue = std::strcmp(sCueOrSub, "Q") == 0;
  const int nBase = (cue ? gaEditorAddCueBaseImage : gaEditorAddSubBaseImage)[bEnabled ? 0 : 1];
  const int nImage = ++gnLastImageNo;
  if (guiCreateImage(nImage, 27, 24, 32) && guiStartDrawingImage(nImage)) {
    guiDrawingMode(GUI_DRAW_ALPHABLEND);
    if (guiIsImage(nBase)) guiDrawImage(nBase, 0, 0);
    // Drawn after the base, at (11, 4): a 16 x 16 picture then ends at x = 27, the image's full
    // width.
    if (guiIsImage(nTypeImage)) guiDrawImage(nTypeImage, 11, 4);
    guiStopDrawing();
  }
  growResizedFlags();
  return nImage;
}

// Follows the sub-cue's chain of aAud entries through nNextAudIndex until the index leaves the
// array. One entry of file format 3 is enough to answer false, and so is a sub-cue with no
// entries.
bool checkForUseCameraIcon(int nSub) {
  if (nSub < 0 || nSub >= aSub.size()) return false;
  int k = aSub[nSub].nFirstAudIndex;
  if (k < 0) return false;
  while (k >= 0 && k < aAud.size()) {
    if (aAud[k].nFileFormat == 3) return false;
    k = aAud[k].nNextAudIndex;
  }
  return true;
}

// Looks at the first aAud entry alone: no input may be on and at least one must be off. With both
// counts at 0 the answer is false.
bool checkForUseLiveInputOffIcon(int pSubPtr) {
  if (pSubPtr < 0 || pSubPtr >= aSub.size()) return false;
  const int k = aSub[pSubPtr].nFirstAudIndex;
  if (k < 0 || k >= aAud.size()) return false;
  return aAud[k].nInputsOnCount == 0 && aAud[k].nInputsOffCount >= 1;
}

// The flags are tested in this order and the first one set decides. The result is 0 for a bad
// index, for a sub-cue with no known type, and before catchCueTypeImages has run.
int getCueTypeImage(int nSub) {
  if (nSub < 0 || nSub >= aSub.size()) return 0;
  const tySub& s = aSub[nSub];
  if (s.bSubTypeA) return gaCueTypeImage[checkForUseCameraIcon(nSub) ? PIC_CAMERA : PIC_VIDEO];
  if (s.bSubTypeQ) return gaCueTypeImage[PIC_CALL_CUE];
  if (s.bSubTypeE) return gaCueTypeImage[PIC_MEMO];
  if (s.bSubTypeF) return gaCueTypeImage[PIC_AUDIO_FILE];
  if (s.bSubTypeG) return gaCueTypeImage[PIC_GOTO_CUE];
  if (s.bSubTypeI) return gaCueTypeImage[checkForUseLiveInputOffIcon(nSub) ? PIC_LIVE_INPUT_OFF : PIC_LIVE_INPUT];
  if (s.bSubTypeJ) return gaCueTypeImage[PIC_ENABLE_CUES];
  if (s.bSubTypeK) return gaCueTypeImage[PIC_LIGHTING];
  if (s.bSubTypeL) return gaCueTypeImage[PIC_LEVEL_CHANGE];
  if (s.bSubTypeM) return gaCueTypeImage[PIC_CONTROL_SEND];
  if (s.bSubTypeN) return gaCueTypeImage[PIC_NOTE];
  if (s.bSubTypeP) return gaCueTypeImage[PIC_PLAYLIST];
  if (s.bSubTypeR) return gaCueTypeImage[PIC_RUN_PROGRAM];
  if (s.bSubTypeS) return gaCueTypeImage[PIC_STOP];
  if (s.bSubTypeT) return gaCueTypeImage[PIC_SET_POSITION];
  if (s.bSubTypeU) return gaCueTypeImage[PIC_MTC];
  return 0;
}
