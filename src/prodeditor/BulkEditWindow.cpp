// The bulk edit window's flow: loading and showing it modal over the
// editor, its events, the field and device choices, the grid's columns and
// rows with their ticks and colours, Select All and Clear All, the state of
// the buttons, the total play length and closing.
#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "windows/EditorBuilders.h"
#include "graph/Graph2.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/GuiListSupport.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmBulkEdit.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

// Used when the grid's properties hold no font number above 0, so that column widths can still be
// measured.
constexpr int kGridFont = 1;

// Returns a reference into the preferences, so the position read on closing is stored there
// directly.
tyWindowPos& savedPosition() { return windowPrefs("BulkEdit"); }

int grid() { return gWBE.grdBulkEdit; }
int gridRows() { return guiCountGadgetItems(grid()); }
// The item state is a set of bits and may hold others than the tick, hence the mask.
bool ticked(int n) { return (guiGetGadgetItemState(grid(), n) & GUI_ITEM_CHECKED) != 0; }

void logControl(const char* sProc, int g) { logKeyEvent(sProc, getGadgetName(g) + " = " + guiGetGadgetText(g)); }

int gridFont() {
  const int f = gaGadgetProps[getGadgetPropsIndex("WBE_setupGrdBulkEdit", grid())].nFontNo;
  return f > 0 ? f : kGridFont;
}

// Every row's tick taken into its record and its planned value worked out again.
void takeTicksAndPlan() {
  // The grid holds the ticks the operator sees, and the planning reads them from the records, so
  // they are copied over first. The buttons come last, as they look at the planned texts.
  for (int n = 0; n < gridRows() && n < grWBE.nRows; ++n) gaBulkEditRow[static_cast<size_t>(n)].bSelected = ticked(n);
  WBE_populateNewValuesForAllRows();
  WBE_setButtons();
}

// A new-value box still marked once its focus has gone holds a value it
// refused, which takes the focus back for its correction.
bool aValueRefused() {
  for (int g : {gWBE.txtNewValue, gWBE.txtNewValue2})
    if (gaGadgetProps[getGadgetPropsIndex("WBE_tickAll", g)].bValidationReqd) return true;
  return false;
}

// Sets the ticks in the grid and then takes the same path as a click on a row, so both ways give
// the same plan, colours and buttons.
void tickAll(bool bOn) {
  for (int n = 0; n < gridRows(); ++n) guiSetGadgetItemState(grid(), n, bOn ? GUI_ITEM_CHECKED : 0);
  takeTicksAndPlan();
  // Moving the focus on from a refused value would refuse it a second time.
  if (!aValueRefused()) guiSetActiveGadget(gWBE.txtDummy);
}

// Each item carries its field code as data, because the position in the list is not the code. The
// blank first item carries 0, which means no field and gives an empty grid.
void fillFieldList() {
  const int c = gWBE.cboField;
  guiClearGadgetItems(c);
  jixAddGadgetItem(c, "", 0);
  for (int f : gaWBEFieldOrder) jixAddGadgetItem(c, Lang("WBE", WBE_fieldKey(f)), f);
}

// A template because it is used for two device arrays; it asks no more of an element than a member
// sLogicalDev.
template <class Devs>
void addDeviceNames(const Devs& aDevs) {
  for (const auto& d : aDevs)
    if (!trimBlanks(d.sLogicalDev).empty()) guiAddGadgetItem(gWBE.cboDevice, -1, d.sLogicalDev);
}

void fillDeviceList() {
  const int c = gWBE.cboDevice;
  guiClearGadgetItems(c);
  // Has to stay the first item: WBE_cboDevice_Click takes position 0 for no device filter.
  guiAddGadgetItem(c, -1, Lang("WBE", "AllDevices"));
  addDeviceNames(grProd.aAudioLogicalDevs);
  addDeviceNames(grProd.aVidAudLogicalDevs);
}

// Leaves an existing choice alone, so a device picked earlier stays picked when the level field is
// chosen again.
void selectFirstIfNone(int nCombo) {
  if (guiGetGadgetState(nCombo) < 0 && guiCountGadgetItems(nCombo) > 0) guiSetGadgetState(nCombo, 0);
}

// A text box the operator typed into: only its characters, and marked for checking.
void typedChange(int g) {
  // A text set by the program, as when the boxes are emptied for a new field, also changes the
  // box; without the focus it is not taken for typing and not marked.
  if (guiGetActiveGadget(WBE) != g) return;
  tyGadgetProps& r = gaGadgetProps[getGadgetPropsIndex("WBE_EventHandler", g)];
  if (r.bValidChars) applyValidChars(g, r.sValidChars);
  r.bValidationReqd = 1;
  gnValidateGadgetNo = g;
}

// OK, Apply and View Changes check a pending box themselves and Cancel
// abandons it: a box left for one of them is not checked on the way, which
// would refuse it twice or refuse a value being abandoned.
bool focusGoneToCheckingButton() {
  for (int nButton : {gWBE.btnOK, gWBE.btnApply, gWBE.btnViewChanges, gWBE.btnCancel})
    if (focusGoneToButton(nButton)) return true;
  return false;
}

}  // namespace

// A refused box takes the focus back.
bool WBE_validateMarked(int g) {
  // An unmarked box passes at once, so a value already checked is not checked or logged again.
  if (!gaGadgetProps[getGadgetPropsIndex("WBE_validateMarked", g)].bValidationReqd) return true;
  const bool bOK = g == gWBE.txtNewValue ? WBE_txtNewValue_Validate() : WBE_txtNewValue2_Validate();
  if (bOK) {
    markValidationOK(g);
    logControl("WBE_EventHandler", g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    // Set only while no other gadget is waiting for the focus, so the first refusal keeps its
    // claim.
    gnFocusGadgetAfterValidation = g;
  }
  return bOK;
}

// Loads the window if it is not open and tests again, since creating it can fail; nothing is shown
// then. A window already open keeps its field and rows and is brought forward.
void WBE_Form_Show(int bModal) {
  if (!guiIsWindow(WBE)) WBE_Form_Load();
  if (!guiIsWindow(WBE)) return;
  setWindowModal(WBE, bModal, 0, 0);
  closeOnEscape(WBE);  // as Cancel, which the close box is
  setWindowVisible(WBE, 1);
  guiSetActiveWindow(WBE);
}

void WBE_Form_Load() {
  assertThreadProc(JIX_THREAD_MAIN, "WBE_Form_Load");
  if (!guiIsWindow(WBE) && !createfmBulkEdit()) return;
  // A left position of -1 means none has been saved, and the window stays where it was created.
  if (savedPosition().nLeft != -1) setFormPosition(WBE, savedPosition(), -1, false);
  // Starts from a fresh state on each load. The colours must be set after this line, which would
  // wipe them, and before the grid is first filled, which uses them.
  grWBE = tyWBE();
  grWBE.nColorNoChange = jixRGB(142, 255, 148);
  grWBE.nColorChange = jixRGB(255, 255, 0);
  grWBE.nColorCapped = jixRGB(255, 121, 75);
  const int aColor[3] = {grWBE.nColorNoChange, grWBE.nColorChange, grWBE.nColorCapped};
  // The colour key takes the same three values as the rows, in the order no change, change,
  // capped.
  for (int i = 0; i < 3; ++i) guiSetGadgetColor(gWBE.txtColorKey[i], GUI_COLOR_BACK, aColor[i]);
  WBE_sizeRowArray();
  fillFieldList();
  fillDeviceList();
  WBE_populateBulkEditScreen();
  setWindowVisible(WBE, 1);
}

// Serves Cancel and the close box alike and applies nothing, so planned values are dropped. The
// position is read while the window still exists.
void WBE_Form_Unload() {
  if (!guiIsWindow(WBE)) return;
  getFormPosition(WBE, savedPosition(), true);
  unsetWindowModal(WBE, 0);
  // Done before closing, while the gadget's window can still be looked up; otherwise a check could
  // remain pending for a box that is gone.
  if (gnValidateGadgetNo > 0 && getWindowNo(gnValidateGadgetNo) == WBE) gnValidateGadgetNo = 0;
  jixCloseWindow(WBE);
  // The gadget numbers are reset once the window is gone, so they no longer refer to its gadgets.
  gWBE = tyWBEGadgets();
  if (guiIsWindow(WET)) guiSetActiveWindow(WET);
}

void WBE_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WBE) return;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WBE_Form_Unload();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const tyWBEGadgets& g = gWBE;
  const int n = ev.gadget, t = ev.type;
  // Every event of the text boxes ends here. Typing marks the box, and leaving it checks it,
  // unless the focus went to a button that deals with the box itself.
  if (n == g.txtNewValue || n == g.txtNewValue2) {
    if (t == GUI_TYPE_CHANGE) typedChange(n);
    else if (t == GUI_TYPE_LOST_FOCUS && !focusGoneToCheckingButton()) WBE_validateMarked(n);
    return;
  }
  if (n == g.cboField || n == g.cboDevice || n == g.cboNewValue) {
    // The combos are logged before their handlers run, because a handler may refill the window's
    // controls.
    if (t != GUI_TYPE_CHANGE) return;
    if (n == g.cboField) {
      logControl("WBE_cboField_Click", n);
      WBE_cboField_Click();
    } else if (n == g.cboDevice) {
      logControl("WBE_cboDevice_Click", n);
      WBE_cboDevice_Click();
    } else {
      logControl("WBE_cboNewValue_Click", n);
      WBE_cboNewValue_Click();
    }
    return;
  }
  if (n == g.grdBulkEdit) {
    if (t == GUI_TYPE_LEFT_CLICK) WBE_grdBulkEdit_LeftClick();
    return;
  }
  if (n == g.chkNewValue) {
    if (t == GUI_TYPE_LEFT_CLICK || t == GUI_TYPE_CHANGE) WBE_chkNewValue_Click();
    return;
  }
  // What remains are buttons, which act on a left click alone.
  if (t != GUI_TYPE_LEFT_CLICK) return;
  if (n == g.btnApply) WBE_btnApply_Click();
  else if (n == g.btnViewChanges) WBE_btnViewChanges_Click();
  else if (n == g.btnCancel) WBE_Form_Unload();
  else if (n == g.btnOK) WBE_btnOK_Click();
  else if (n == g.cmdClearAll) WBE_cmdClearAll_Click();
  else if (n == g.cmdHelp) WBE_cmdHelp_Click();
  else if (n == g.cmdSelectAll) WBE_cmdSelectAll_Click();
}

void WBE_cboField_Click() {
  const tyWBEGadgets& g = gWBE;
  // Set for the whole of the rebuild and cleared at the single exit; an early return added below
  // would leave it set.
  grWBE.bFieldChanging = true;
  const int nItem = guiGetGadgetState(g.cboField);
  grWBE.nField = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(g.cboField, nItem)) : 0;
  grWBE.sFieldText = trimBlanks(guiGetGadgetText(g.cboField));
  // Comes before the defaults below, since it empties the text boxes and refills the combo, and
  // would undo them.
  WBE_populateBulkEditScreen();
  switch (grWBE.nField) {
    case WBE_FLD_CUE_ENABLED:
    case WBE_FLD_WARN_B4_END:
    case WBE_FLD_EXCLUSIVE:
      // Enabling and the warning start ticked, the exclusive flag unticked.
      guiSetGadgetState(g.chkNewValue, grWBE.nField == WBE_FLD_EXCLUSIVE ? 0 : 1);
      guiSetActiveGadget(g.txtDummy);
      break;
    case WBE_FLD_AUDIO_LEVELS:
      selectFirstIfNone(g.cboDevice);
      guiSetActiveGadget(g.cboDevice);
      break;
    case WBE_FLD_HIDE_CUE:
    case WBE_FLD_FADE_IN_TYPE:
    case WBE_FLD_FADE_OUT_TYPE:
    case WBE_FLD_LC_TYPE:
      selectFirstIfNone(g.cboNewValue);
      jixGadgetToolTip(g.cboNewValue, guiGetGadgetText(g.cboNewValue));
      break;
    case WBE_FLD_PAGE:
    case WBE_FLD_FADE_IN_TIME:
    case WBE_FLD_FADE_OUT_TIME:
    case WBE_FLD_SUB_FADE_IN:
    case WBE_FLD_SUB_FADE_OUT:
    case WBE_FLD_SFR_TIME:
      guiSetGadgetText(g.txtNewValue, "");
      guiSetActiveGadget(g.txtNewValue);
      break;
    default: break;
  }
  grWBE.bFieldChanging = false;
}

void WBE_cboDevice_Click() {
  const int nItem = guiGetGadgetState(gWBE.cboDevice);
  // Nothing chosen (-1) and the first item (0) both mean no filter. The rebuild that follows also
  // empties the typed new values, as the rows are new.
  grWBE.bAllDevices = nItem <= 0;
  grWBE.sDevice = nItem <= 0 ? "" : trimBlanks(guiGetGadgetText(gWBE.cboDevice));
  WBE_populateBulkEditScreen();
}

void WBE_grdBulkEdit_LeftClick() { takeTicksAndPlan(); }
void WBE_cmdSelectAll_Click() { tickAll(true); }
void WBE_cmdClearAll_Click() { tickAll(false); }
void WBE_cmdHelp_Click() { displayHelpTopic("bulk_edit.htm"); }

void WBE_setupGrdBulkEdit() {
  const int g = grid();
  // Removes the columns of the previous setup from the last to the first, so that the numbers of
  // those still to go do not shift. Column 0 stays.
  for (int c = grWBE.nLastCol; c >= 1; --c) guiRemoveColumn(g, c);
  const bool bLevels = grWBE.nField == WBE_FLD_AUDIO_LEVELS;
  const int nFont = gridFont();
  const std::string sPad = "      ";
  auto width = [nFont](const std::string& s) { return GetTextWidth(s, nFont); };
  // Widths are measured on sample texts in the grid's own font, with blanks added as a margin.
  const std::string sValueSample = bLevels ? Lang("WBE", "NewLevel") + sPad : "Do not start" + sPad;
  int c = 1;
  guiAddColumn(g, c++, Lang("Common", "Cue"), width("Q 999S" + sPad));
  guiAddColumn(g, c++, Lang("Common", "Description"), width("This is a description of a Show Cue"));
  guiAddColumn(g, c++, Lang("WBE", "CueType"), width("Level Change" + sPad));
  // The device column shifts the two value columns: old and new are 5 and 6 for levels, 4 and 5
  // for other fields. Code that writes values must use the numbers stored in grWBE.
  if (bLevels) guiAddColumn(g, c++, Lang("Common", "Device"), width(Lang("Common", "Device") + sPad));
  grWBE.nOldValueCol = c;
  guiAddColumn(g, c++, Lang("WBE", bLevels ? "OldLevel" : "OldValue"), width(sValueSample));
  grWBE.nNewValueCol = grWBE.nLastCol = c;
  guiAddColumn(g, c, Lang("WBE", bLevels ? "NewLevel" : "NewValue"), width(sValueSample));
  autoFitGridCol(g, 2);
}

void WBE_populateGrdBulkEdit() {
  const int g = grid();
  guiClearGadgetItems(g);
  const bool bLevels = grWBE.nField == WBE_FLD_AUDIO_LEVELS;
  for (int n = 0; n < grWBE.nRows; ++n) {
    const tyBulkEditRow& r = gaBulkEditRow[static_cast<size_t>(n)];
    // Column 0 gets no text; the row's texts start at column 1, matching the setup.
    const int i = guiAddGadgetItem(g, -1, "");
    guiSetGadgetItemText(g, i, r.sLabel, 1);
    guiSetGadgetItemText(g, i, r.sDescr, 2);
    guiSetGadgetItemText(g, i, r.sType, 3);
    if (bLevels) guiSetGadgetItemText(g, i, r.sDevName, 4);
    guiSetGadgetItemText(g, i, r.sOldText, grWBE.nOldValueCol);
    guiSetGadgetItemText(g, i, r.sNewText, grWBE.nNewValueCol);
  }
  // Runs after the loop, because a row without a grid line is skipped by the planning and would be
  // left uncoloured.
  WBE_populateNewValuesForAllRows();
  autoFitGridCol(g, 2);
}

// Works from the records, not the grid, so ticks must have been copied over before. With 3 of 5
// rows ticked both Select All and Clear All are enabled; Apply also needs a ticked row whose text
// differs from the old one.
void WBE_setButtons() {
  int nTicked = 0;
  bool bChanges = false;
  for (int n = 0; n < grWBE.nRows; ++n) {
    const tyBulkEditRow& r = gaBulkEditRow[static_cast<size_t>(n)];
    if (r.bSelected) ++nTicked;
    if (WBE_rowChanges(r)) bChanges = true;
  }
  setEnabled(gWBE.cmdSelectAll, gridRows() > 0 && nTicked < gridRows());
  setEnabled(gWBE.cmdClearAll, nTicked > 0);
  setEnabled(gWBE.btnApply, bChanges);
}

void WBE_showTotalPlayLength() {
  // The total reads each row's new flag as "enabled", which is true for this one field; for the
  // exclusive flag the same member means something else.
  const bool bShow = grWBE.nField == WBE_FLD_CUE_ENABLED;
  if (bShow) guiSetGadgetText(gWBE.txtTotalPlayLength, timeToString(WBE_calcTotalPlayLength(), 0, true));
  setVisible(gWBE.lblTotalPlayLength, bShow);
  setVisible(gWBE.txtTotalPlayLength, bShow);
}
