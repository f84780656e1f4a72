// The builder of the copy properties window: the source combo, the target and
// its type beside three labels as wide as the widest of them, the info line,
// Select All and Clear All, eight property boxes (hidden until the window is
// filled) and Copy, Cancel and Help centred below them.
#include <algorithm>
#include <cmath>
#include <string>

#include "prodeditor/fmCopyProps.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

// Builds the copy properties window in one downward pass, with y as a running position in design
// units that is scaled when a gadget is made. The label column is measured first, and its result
// sets the x of the fields, the selection buttons and the property boxes. Neighbouring buttons are
// placed from gnNextX, the shared right edge of the gadget made last, so creation order is part of
// the layout. The window's final height is taken from the bottom button row.
tyWCPGadgets gWCP;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;
constexpr int kEditorWindow = 11;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kDialog = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;
constexpr int kGap = 5;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

int label(int y, const std::string& sText, const char* sName) {
  return jixTextGadget(sx(20), sy(y), sx(100), sy(15), sText, GUI_TEXT_RIGHT, sName);
}

// Here x is already in pixels, because callers derive it from measured gadgets, while y and w are
// design units and get scaled.
int button(int x, int y, int w, const std::string& sText, int nFlags, const char* sName) {
  return jixButtonGadget(x, sy(y), sx(w), sy(23), sText, nFlags, sName);
}

// The three labels, as wide as the wider of the two long ones; the x of the
// column right of them.
int leftColumn(tyWCPGadgets& g, int y) {
  g.lblCFCue = label(y + 3, Lang("WCP", "lblCFCue"), "lblCFCue");
  setGadgetWidth(g.lblCFCue, sx(100));
  g.lblThisCue = label(y + 28, Lang("WCP", "lblThisCue"), "lblThisCue");
  setGadgetWidth(g.lblThisCue, sx(100));
  g.lblCueType = label(y + 53, Lang("Common", "CueType"), "lblCueType");
  // The first two labels were sized to their captions above, so the wider one decides. The cue
  // type label is not measured and simply takes the same width, which keeps the right-aligned
  // captions ending on one line.
  const int w = std::max(guiGadgetWidth(g.lblThisCue), guiGadgetWidth(g.lblCFCue));
  for (int n : {g.lblCFCue, g.lblThisCue, g.lblCueType}) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  // With w at 100 pixels and 100% scale the right column starts at 20 + 100 + 5 = 125.
  return sx(20) + w + sx(kGap);
}

void propertyBoxes(tyWCPGadgets& g, int x, int y) {
  for (int i = 0; i < JIX_WCP_PROP_BOXES; i++) {
    const std::string sName = "chkProperty[" + std::to_string(i) + "]";
    g.chkProperty[i] = jixCheckBoxGadget(x, sy(y + 20 * i), sx(240), sy(17), "", 0, sName);
    setVisible(g.chkProperty[i], 0);
  }
}

}  // namespace

bool createfmCopyProps() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WCP, 0, 0, sx(620), sy(410), Lang("WCP", "Window"), kDialog,
                     guiIsWindow(kEditorWindow) ? kEditorWindow : -1))
    return false;
  registerWindow(WCP, "WCP(fmCopyProps)", kEditorWindow);
  const int nInnerWidth = guiWindowWidth(WCP);
  tyWCPGadgets& g = gWCP;
  // Clears the old gadget numbers after the window has opened, so a failed opening leaves the
  // record as it was.
  g = tyWCPGadgets();
  g.txtDummy = jixStringGadget(sx(-200), 0, sx(22), sy(19), "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);

  // With eight boxes y runs 12, 102, 124, 151 and then 331 for the bottom buttons.
  int y = 12;
  const int xRight = leftColumn(g, y);
  g.cboCFCue = jixComboBoxGadget(xRight, sy(y), sx(300), sy(21), 0, "cboCFCue");
  g.txtThisCue = jixStringGadget(xRight, sy(y + 25), sx(300), sy(21), "", GUI_STRING_READONLY, "txtThisCue");
  g.txtCueType = jixStringGadget(xRight, sy(y + 50), sx(150), sy(21), "", GUI_STRING_READONLY, "txtCueType");

  y += 90;
  g.lblInfo = jixTextGadget(0, sy(y), nInnerWidth, sy(20), Lang("WCP", "lblInfo"), GUI_TEXT_CENTER, "lblInfo");
  if (guiIsFont(kBoldFont)) jixSetGadgetFont(g.lblInfo, kBoldFont);

  y += 22;
  g.btnSelectAll = button(xRight, y, 81, Lang("Btns", "SelectAll"), 0, "btnSelectAll");
  // Relies on Select All being the gadget made just before; anything created between the two would
  // shift this button.
  g.btnClearAll = button(gnNextX + sx(6), y, 81, Lang("Btns", "ClearAll"), 0, "btnClearAll");

  y += 27;
  propertyBoxes(g, xRight, y);

  y += 20 * JIX_WCP_PROP_BOXES + 20;
  // Centres three buttons of 64 and two gaps of 5, 202 units in all: an inner width of 620 at 100%
  // scale gives x = 209.
  const int xButtons = static_cast<int>(std::lround((nInnerWidth - sx(3 * 64 + 2 * kGap)) / 2.0));
  g.btnCopy = button(xButtons, y, 64, Lang("Btns", "Copy"), GUI_BUTTON_DEFAULT, "btnCopy");
  g.btnCancel = button(gnNextX + sx(kGap), y, 64, Lang("Btns", "Cancel"), 0, "btnCancel");
  g.btnHelp = button(gnNextX + sx(kGap), y, 64, Lang("Btns", "Help"), 0, "btnHelp");
  guiAddKeyboardShortcut(WCP, kVkEscape, kMenuEscape);
  guiAddKeyboardShortcut(WCP, kVkReturn, kMenuReturn);

  // Fits the height to the button row whatever the number of boxes: at 100% scale 331 + 23 + 16 =
  // 370, in place of the 410 used at opening. The width goes back in unchanged.
  guiResizeWindow(WCP, GUI_KEEP, GUI_KEEP, nInnerWidth, guiGadgetY(g.btnCopy) + guiGadgetHeight(g.btnCopy) + sy(16));
  setWindowEnabled(WCP, 1);
  return true;
}
