// The builder of the cue range window: the action and range choices down
// the left, the preview grid of the cue list on the right, OK, Cancel and
// Help below.
#include <cmath>

#include "prodeditor/fmMultiCueCopyEtc.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

tyWMCGadgets gWMC;

namespace {

constexpr int kGeneralFont = 1;
constexpr int kLeft = 13, kLabelWidth = 220, kGridGap = 20;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }
std::string L(const char* sKey) { return Lang("WMC", sKey); }

int label(double y, double w, double h, const std::string& sText, int nFlags, const char* sName) {
  return jixTextGadget(sx(kLeft), sy(y), sx(w), sy(h), sText, nFlags, sName);
}
int combo(double y, double w, const char* sName) { return jixComboBoxGadget(sx(kLeft), sy(y), sx(w), sy(21), 0, sName); }

int button(double x, double y, double w, const std::string& sText, const char* sName, const std::string& sTip) {
  const int n = jixButtonGadget(sx(x), sy(y), sx(w), sy(23), sText, 0, sName);
  if (!sTip.empty()) jixGadgetToolTip(n, sTip);
  return n;
}

}  // namespace

bool createfmMultiCueCopyEtc() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;
  if (!guiOpenWindow(WMC, 0, 0, sx(700), sy(410), L("Window"), kStyle, guiIsWindow(WET) ? WET : -1)) return false;
  registerWindow(WMC, "WMC(fmMultiCueCopyEtc)", 0);
  tyWMCGadgets& g = gWMC;
  g = tyWMCGadgets();

  g.lblActionReqd = label(15, kLabelWidth, 15, L("lblActionReqd"), 0, "lblActionReqd");
  g.cboActionReqd = combo(32, 120, "cboActionReqd");
  g.lblFirstCue = label(63, kLabelWidth, 15, "", 0, "lblFirstCue");
  g.cboFirstCue = combo(80, kLabelWidth, "cboFirstCue");
  g.lblLastCue = label(103, kLabelWidth, 15, "", 0, "lblLastCue");
  g.cboLastCue = combo(120, kLabelWidth, "cboLastCue");
  g.lblTargetCue = label(151, kLabelWidth, 15, "", 0, "lblTargetCue");
  g.cboTargetCue = combo(168, kLabelWidth, "cboTargetCue");
  g.lblCueLabel = label(201, 160, 29, L("lblCueLabel"), GUI_TEXT_RIGHT, "lblCueLabel");
  g.txtCueLabel = jixStringGadget(sx(180), sy(201), sx(50), sy(21), "", 0, "txtCueLabel");
  g.lblCueNumberIncrement = label(238, 160, 15, L("lblCueNumberIncrement"), GUI_TEXT_RIGHT, "lblCueNumberIncrement");
  g.txtCueNumberIncrement = jixStringGadget(sx(180), sy(235), sx(50), sy(22), "", GUI_STRING_NUMERIC, "txtCueNumberIncrement");
  g.btnViewChanges = button(kLeft, 283, 87, L("btnViewChanges"), "btnViewChanges", L("btnViewChangesTT"));
  g.btnReset = button(108, 283, 87, Lang("Btns", "Reset"), "btnReset", L("btnResetTT"));

  const int nRight = guiGadgetX(g.lblActionReqd) + guiGadgetWidth(g.lblActionReqd) + sx(kGridGap);
  // The caption's key is not the control's name: the label names the list it shows.
  g.lblPreview = jixTextGadget(nRight + sx(8), sy(9), sx(136), sy(15), L("lblPreview1"), 0, "lblPreview");
  constexpr int kGridFlags =
      GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_GRIDLINES | GUI_LISTICON_ALWAYS_SHOW_SELECTION | GUI_LISTICON_MULTISELECT;
  g.grdPreview = jixListIconGadget(nRight, sy(26), sx(436), sy(340), L("CueNo"), sx(60), kGridFlags, "grdPreview");
  guiAddColumn(g.grdPreview, 1, Lang("Common", "CueType"), sx(100));
  guiAddColumn(g.grdPreview, 2, Lang("Common", "Description"), sx(168));
  autoFitGridCol(g.grdPreview, 2);

  g.btnOK = button(164, 378, 81, Lang("Btns", "OK"), "btnOK", L("btnOKTT"));
  g.btnCancel = button(261, 378, 81, Lang("Btns", "Cancel"), "btnCancel", "");
  g.btnHelp = button(358, 378, 81, Lang("Btns", "Help"), "btnHelp", "");
  setWindowEnabled(WMC, 1);
  return true;
}
