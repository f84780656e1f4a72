// The builder of the position and fade picker: the cue-point face (the
// field's value, the file's cue points and their buttons) and the fade face
// (time, type and their buttons), one container each and both hidden, with
// OK and Cancel below them.
#include <algorithm>
#include <cmath>
#include <string>

#include "prodeditor/fmEditModal.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"

// Opens a hidden dialog whose two faces lie on the same spot, builds both hidden and leaves them
// so. createfmEditModal opens the window first, then has each face builder fill its own container,
// and places the shared buttons last. Every gadget number goes into gWEM. Positions along a row
// chain through gnNextX, so the order of the creation calls is part of the layout.
tyWEMGadgets gWEM;

namespace {

constexpr int kGeneralFont = 1;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kDialog = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE;
const char* const kTimeChars = "0123456789.:";

// Turns design units into whole pixels, rounding to the nearest: at a scale of 1.25, 15 becomes
// 18.75 and then 19.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Scales x itself, so it suits only fixed design positions. Buttons placed from gnNextX, which is
// already in pixels, call jixButtonGadget directly, as x would otherwise be scaled twice.
int button(int x, int y, int w, const std::string& sText, int nFlags, const char* sName) {
  return jixButtonGadget(sx(x), sy(y), sx(w), sy(23), sText, nFlags, sName);
}

void cuePointFace(tyWEMGadgets& g) {
  g.cntCuePoints = jixContainerGadget(0, 0, sx(348), sy(368), 0, "cntCuePoints");
  g.lblField = jixTextGadget(sx(2), sy(8), sx(60), sy(15), "", GUI_TEXT_RIGHT, "lblField");
  g.txtValue = jixStringGadget(gnNextX + sx(7), sy(5), sx(80), sy(21), "", 0, "txtValue");
  setValidChars(g.txtValue, kTimeChars);
  g.lblCPName = jixTextGadget(gnNextX + sx(7), sy(7), sx(200), sy(15), "", 0, "lblCPName");
  g.lblCuePoints = jixTextGadget(sx(8), sy(28), sx(100), sy(15), Lang("WEM", "lblCuePoints") + ":", 0, "lblCuePoints");
  // The columns take 30 + 100 + 190 = 320 of the 332 units.
  g.grdCuePoints = jixListIconGadget(sx(2), sy(44), sx(332), sy(295), Lang("Common", "No."), sx(30),
                                     GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_ALWAYS_SHOW_SELECTION, "grdCuePoints");
  guiAddColumn(g.grdCuePoints, 1, Lang("WEM", "Position"), sx(100));
  guiAddColumn(g.grdCuePoints, 2, Lang("WEM", "Name"), sx(190));
  g.btnReset = button(8, 342, 60, Lang("Btns", "Reset"), 0, "btnReset");
  g.btnClear = jixButtonGadget(gnNextX + sx(4), sy(342), sx(114), sy(23), Lang("Btns", "Clear"), 0, "btnClear");
  g.btnClearSelection = jixButtonGadget(gnNextX + sx(4), sy(342), sx(150), sy(23), Lang("WEM", "btnClearSelection"), 0,
                                        "btnClearSelection");
  widenRowToCaptions({g.btnReset, g.btnClear, g.btnClearSelection});
  // Closes the container's list so that the gadgets created next land in the window and not inside
  // this face.
  jixCloseGadgetList();
  setVisible(g.cntCuePoints, 0);
}

void fadeFace(tyWEMGadgets& g) {
  g.cntFadeTime = jixContainerGadget(0, 0, sx(348), sy(368), 0, "cntFadeTime");
  g.lblFadeField = jixTextGadget(sx(2), sy(28), sx(100), sy(15), "", GUI_TEXT_RIGHT, "lblFadeField");
  g.txtFadeValue = jixStringGadget(gnNextX + sx(4), sy(25), sx(70), sy(21), "", 0, "txtFadeValue");
  setValidChars(g.txtFadeValue, kTimeChars);
  g.lblFadeType = jixTextGadget(sx(2), sy(50), sx(100), sy(15), "", GUI_TEXT_RIGHT, "lblFadeType");
  g.cboFadeType = jixComboBoxGadget(gnNextX + sx(4), sy(47), sx(180), sy(21), 0, "cboFadeType");
  g.btnUseDefaults = button(70, 100, 80, Lang("WEM", "btnUseDefaults"), 0, "btnUseDefaults");
  g.btnFadeReset = jixButtonGadget(gnNextX + sx(4), sy(100), sx(60), sy(23), Lang("Btns", "Reset"), 0, "btnFadeReset");
  g.btnFadeClear = jixButtonGadget(gnNextX + sx(4), sy(100), sx(60), sy(23), Lang("Btns", "Clear"), 0, "btnFadeClear");
  jixCloseGadgetList();
  setVisible(g.cntFadeTime, 0);
}

}  // namespace

bool createfmEditModal(int nParentWindow) {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WEM, 0, 0, sx(348), sy(400), "", kDialog, guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return false;
  registerWindow(WEM, "WEM(fmEditModal)", 0);
  tyWEMGadgets& g = gWEM;
  // Drops the numbers of an earlier window. It runs only once the new window is open, so a failed
  // open leaves gWEM as it was.
  g = tyWEMGadgets();
  g.txtDummy = jixStringGadget(sx(-200), 0, sx(22), sy(19), "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);
  cuePointFace(g);
  fadeFace(g);
  // A longer language's cue-point buttons widen the window and both faces.
  const int nRowEnd = guiGadgetX(g.btnClearSelection) + guiGadgetWidth(g.btnClearSelection) + sx(8);
  if (nRowEnd > guiWindowWidth(WEM)) {
    for (int n : {g.cntCuePoints, g.cntFadeTime}) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, nRowEnd, GUI_KEEP);
    guiResizeWindow(WEM, GUI_KEEP, GUI_KEEP, nRowEnd, GUI_KEEP);
  }
  // Sits at 370, just under the faces' height of 368, so it stays in view whichever face is shown.
  g.btnOK = button(83, 370, 81, Lang("Btns", "OK"), GUI_BUTTON_DEFAULT, "btnOK");
  g.btnCancel = button(183, 370, 81, Lang("Btns", "Cancel"), 0, "btnCancel");
  guiAddKeyboardShortcut(WEM, kVkReturn, kMenuReturn);
  guiAddKeyboardShortcut(WEM, kVkEscape, kMenuEscape);
  setWindowEnabled(WEM, 1);
  return true;
}
