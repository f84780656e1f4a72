// The builder of the renumber-cues window: the range, the new first label
// and the increment down the left, the preview grid on the right, the OK,
// Cancel and Help buttons below.
#include <cmath>
#include <string>

#include "prodeditor/fmLabelChange.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Opens a fixed-size dialog and fills it in three steps: the range column, the preview grid and
// the button row. The two helpers write into the same gadget set, gWLC, which is cleared just
// before they run. They use no containers, so their coordinates all count from the window's client
// area, and the window must be open before either is called.
tyWLCGadgets gWLC;

namespace {

constexpr int kGeneralFont = 1;

// Nearest pixel, halves away from zero: at a scale of 1.25 a position of 58 (72.5) becomes 73.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Asks for centring, so the 0, 0 given when the window opens is not where it is meant to appear.
// No sizing, minimize or maximize flag is set.
constexpr int kDialog = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;

// Hands back the number it was given, so a gadget can be created, given its tip and stored in one
// expression.
int withTip(int nGadget, const std::string& sTip) {
  jixGadgetToolTip(nGadget, sTip);
  return nGadget;
}

// The column spans x 13 to 191. The two text fields (68 to 136) and the two buttons (58 to 145)
// are centred in it, so a change of width needs a new x too.
void buildRangeColumn(tyWLCGadgets& g) {
  g.btnSelectAll = jixButtonGadget(sx(13), sy(25), sx(178), sy(23), Lang("WLC", "btnSelectAll"), 0, "btnSelectAll");
  g.lblStartCue = jixTextGadget(sx(13), sy(54), sx(152), sy(15), Lang("WLC", "lblStartCue"), 0, "lblStartCue");
  g.cboStartCue = withTip(jixComboBoxGadget(sx(13), sy(70), sx(178), sy(21), 0, "cboStartCue"), Lang("WLC", "cboStartCueTT"));
  g.lblEndCue = jixTextGadget(sx(13), sy(99), sx(152), sy(15), Lang("WLC", "lblEndCue"), 0, "lblEndCue");
  g.cboEndCue = withTip(jixComboBoxGadget(sx(13), sy(115), sx(178), sy(21), 0, "cboEndCue"), Lang("WLC", "cboEndCueTT"));
  g.lblCueLabel = jixTextGadget(sx(13), sy(150), sx(155), sy(29), Lang("WLC", "lblCueLabel"), 0, "lblCueLabel");
  g.txtCueLabel = jixStringGadget(sx(68), sy(182), sx(68), sy(22), "", 0, "txtCueLabel");
  g.lblRenumberIncrement =
      jixTextGadget(sx(13), sy(216), sx(155), sy(17), Lang("WLC", "lblRenumberIncrement"), 0, "lblRenumberIncrement");
  // The numeric flag keeps the increment to digits, while the first label above it is free text.
  g.txtRenumberIncrement = jixStringGadget(sx(68), sy(234), sx(68), sy(22), "", GUI_STRING_NUMERIC, "txtRenumberIncrement");
  g.btnViewChanges = withTip(jixButtonGadget(sx(58), sy(299), sx(87), sy(23), Lang("WLC", "btnViewChanges"), 0, "btnViewChanges"),
                             Lang("WLC", "btnViewChangesTT"));
  g.btnReset = withTip(jixButtonGadget(sx(58), sy(334), sx(87), sy(23), Lang("Btns", "Reset"), 0, "btnReset"),
                       Lang("WLC", "btnResetTT"));
}

void buildPreview(tyWLCGadgets& g) {
  g.lblPreview = jixTextGadget(sx(211), sy(9), sx(136), sy(12), Lang("WLC", "lblPreview"), 0, "lblPreview");
  constexpr int kFlags = GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_GRIDLINES | GUI_LISTICON_ALWAYS_SHOW_SELECTION |
                         GUI_LISTICON_MULTISELECT;
  g.grdPreview = jixListIconGadget(sx(202), sy(26), sx(486), sy(340), Lang("WLC", "CueNo"), sx(60), kFlags, "grdPreview");
  // Numbered from 1, since the cue number column comes with the grid. The four widths add up to 60
  // + 60 + 100 + 168 = 388 of the 486 available, and the description is the column handed to
  // autoFitGridCol.
  guiAddColumn(g.grdPreview, 1, Lang("WLC", "NewNo"), sx(60));
  guiAddColumn(g.grdPreview, 2, Lang("Common", "CueType"), sx(100));
  guiAddColumn(g.grdPreview, 3, Lang("Common", "Description"), sx(168));
  autoFitGridCol(g.grdPreview, 3);
}

}  // namespace

// Fails without touching gWLC if the GUI is not started or the window does not open.
bool createfmLabelChange() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WLC, 0, 0, sx(700), sy(410), Lang("WLC", "Window"), kDialog, guiIsWindow(WET) ? WET : -1))
    return false;
  registerWindow(WLC, "WLC(fmLabelChange)", 0);
  tyWLCGadgets& g = gWLC;
  g = tyWLCGadgets();
  buildRangeColumn(g);
  buildPreview(g);
  // The three buttons keep gaps of 16: the first ends at 214 + 81 = 295 and the next starts at
  // 311. The row lies at 378, clear of the grid's end at 366.
  g.btnOK = withTip(jixButtonGadget(sx(214), sy(378), sx(81), sy(23), Lang("Btns", "OK"), 0, "btnOK"), Lang("WLC", "btnOKTT"));
  g.btnCancel = jixButtonGadget(sx(311), sy(378), sx(81), sy(23), Lang("Btns", "Cancel"), 0, "btnCancel");
  g.btnHelp = jixButtonGadget(sx(408), sy(378), sx(81), sy(23), Lang("Btns", "Help"), 0, "btnHelp");
  setWindowEnabled(WLC, 1);
  return true;
}
