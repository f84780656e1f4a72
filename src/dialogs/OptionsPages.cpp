// The General, Editing Options, Display Options and Cue List Columns pages of
// the options window, the session enables, and the one-gadget handlers that
// store a control's value in a working copy. Each show procedure loads its
// page afresh from the working copies.
#include "dialogs/fmOptions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "playback/RunEnables.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

// Moves option values between the window's gadgets and the working copies. A show function fills
// its page from a working copy and then makes the page's container visible; a handler reads a
// gadget, stores the value if it differs and marks the window as changed. The Display Options and
// Cue List Columns pages each serve two operating modes with one set of gadgets, so
// grWOP.nPageOperMode must be set before any of their functions run. Changes on those two pages
// can also reach the main window at once, and the tables of gadget and field pairs let loading and
// storing share one list.
constexpr int kBlue = 0xFF0000, kGreen = 0x00FF00;
// The three fonts of the General page's samples.
constexpr int kSampleFont[3] = {22, 23, 24};

std::string W(const char* sKey) { return Lang("WOP", sKey); }

// Three mode values are in use here and must not be mixed up: nPageOperMode is the mode whose page
// is being edited, grWOP.nOperMode the one the window shows, and gnOperMode the one in force. A
// value other than 1 selects record 0. The result is a reference, so assigning through it changes
// the working copy itself.
tyOperModeOptions& pageRecord() { return maOperModeOptions[grWOP.nPageOperMode == 1 ? 1 : 0]; }
tyGrdCuesLayout& pageLayout() { return maGrdCuesLayout[grWOP.nPageOperMode == 1 ? 1 : 0]; }

int itemOf(int nCombo, long long nData, int nDefault) { return indexForComboBoxData(nCombo, nData, nDefault); }

void setCheck(int nGadget, bool b) { guiSetGadgetState(nGadget, b ? 1 : 0); }
bool checked(int nGadget) { return guiGetGadgetState(nGadget) == 1; }

// The display options shown in the main window follow the working copy.
void preview(bool bPanelHeight) {
  WMN_applyDisplayOptions(bPanelHeight ? 1 : 0, 0);
  WOP_setChanged();
}

// Stores a value that differs and tells the caller so (a list filled or a
// box set by the program raises the same events as a user's choice).
template <typename T, typename V>
bool store(T& rField, V v) {
  // The comparison is made after conversion to the field's type, so it tests what would really be
  // stored. Reloading a page therefore raises no change mark: the events it causes bring back
  // values the fields already hold.
  if (rField == static_cast<T>(v)) return false;
  rField = static_cast<T>(v);
  return true;
}

// The page's column that the grid main window follows: the mode in force.
bool pageIsModeInForce() { return (grWOP.nPageOperMode == 1 ? 1 : 0) == (gnOperMode == 1 ? 1 : 0); }

// Callers run this after a column change only when pageIsModeInForce() holds; an edit to the other
// mode's columns stays in its layout record.
void refreshMainGrid() {
  WMN_setupGrid();
  populateGrid();
}

void titleModePage(int nFrame, int nLine, const char* sPageKey) {
  const bool bPerformance = grWOP.nPageOperMode == 1;
  guiSetGadgetText(nFrame, W(sPageKey) + " - " + W(bPerformance ? "tabPerformance" : "tabDesign"));
  // Colour values hold red in the lowest byte, so 0xFF0000 is blue and marks the Performance page,
  // while green marks Design.
  guiSetGadgetColor(nLine, GUI_COLOR_BACK, bPerformance ? kBlue : kGreen);
}

// The small addition absorbs floating-point error: a product that should be 12 but arrives as
// 11.9999999999 still gives 12, while 11.99 gives 11.
int roundDown(double v) { return static_cast<int>(std::floor(v + 1e-9)); }

void drawSample(int nLabel, int nFont, const std::string& sFace, int nPoints) {
  if (nPoints < 1) nPoints = 1;
  // If the toolkit has not started or the font cannot be loaded, the label keeps the font it has.
  if (guiStarted() && guiLoadFont(nFont, fontFaceOf(sFace), nPoints, 0)) guiSetGadgetFont(nLabel, nFont);
}

// The three samples side by side, each as wide as its text on one line
// needs where the row has the room (the room left shared among them), else
// the row shared by what each needs; one that still wraps makes the three
// as high as its lines, as far as the box around them reaches.
void fitFontSamples() {
  const tyWOPGadgets& g = gWOP;
  const int aSample[3] = {g.lblFontSampleCueList, g.lblFontSampleMain, g.lblFontSampleOthers};
  for (int n : aSample)
    if (!guiIsGadget(n)) return;
  const auto sx = [](double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); };
  const auto sy = [](double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); };
  const int x0 = sx(115), nGap = sx(10);
  int nParentWidth = 0, nParentHeight = 0;
  guiGadgetParentSize(aSample[0], nParentWidth, nParentHeight);
  // At a scale of 1 with a parent 700 wide, 700 - 115 - 10 leaves 575, and taking off the two gaps
  // of 10 gives 555 for the three samples. A narrow parent still counts as 500 before the gaps
  // come off.
  const int nRoom = std::max(sx(500), nParentWidth - x0 - sx(10)) - 2 * nGap;
  int aNeed[3], nTotal = 0;
  for (int i = 0; i < 3; i++) {
    aNeed[i] = std::max(sx(60), guiCaptionWidth(aSample[i]) + sx(6));
    nTotal += aNeed[i];
  }
  int x = x0, h = sy(46);
  for (int i = 0; i < 3; i++) {
    // With a room of 555, needs of 100, 150 and 200 leave 105 spare, so each sample gains 35.
    // Needs of 200, 300 and 400 exceed the room and are scaled to 123, 185 and 246; rounding down
    // keeps their sum within 555.
    const int w = nTotal <= nRoom ? aNeed[i] + (nRoom - nTotal) / 3 : nRoom * aNeed[i] / nTotal;
    guiResizeGadget(aSample[i], x, GUI_KEEP, w, GUI_KEEP);
    // The height is measured at the width just given, because a narrower sample may wrap onto more
    // lines. The common height is known only after the third sample, hence the separate pass that
    // sets it.
    h = std::max(h, guiCaptionHeight(aSample[i], w));
    x += w + nGap;
  }
  h = std::min(h, nParentHeight - guiGadgetY(aSample[0]) - sy(2));
  for (int n : aSample) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, GUI_KEEP, h);
}

// The check box of each display option field on the Display Options page.
struct tyDisplayCheck {
  // Pointers to members rather than to variables: the gadget is looked up in gWOP and the field in
  // whichever record pageRecord() returns at that moment, so one constant table serves both modes.
  int tyWOPGadgets::*pGadget;
  bool tyOperModeOptions::*pField;
  // When true, a change goes through preview() and shows in the main window; when false, it only
  // marks the window as changed.
  bool bPreview;
};
// A row here is enough for both directions: WOP_showDisplayOptions loads the box from it and
// WOP_oneGadgetHandler stores the box through it.
const tyDisplayCheck kDisplayChecks[] = {
    {&tyWOPGadgets::chkShowSubCues, &tyOperModeOptions::bShowSubCues, true},
    {&tyWOPGadgets::chkShowHidden, &tyOperModeOptions::bShowHiddenCues, true},
    {&tyWOPGadgets::chkShowHKeysInPanels, &tyOperModeOptions::bShowHotkeyCuesInPanels, true},
    {&tyWOPGadgets::chkShowHKeyList, &tyOperModeOptions::bShowHotkeyList, true},
    {&tyWOPGadgets::chkShowNextManual, &tyOperModeOptions::bShowNextManualCue, true},
    {&tyWOPGadgets::chkShowMasterFader, &tyOperModeOptions::bShowMasterFader, true},
    {&tyWOPGadgets::chkShowTransportControls, &tyOperModeOptions::bShowTransportControls, true},
    {&tyWOPGadgets::chkShowFaderAndPanControls, &tyOperModeOptions::bShowFaderAndPanControls, true},
    {&tyWOPGadgets::chkShowToolTips, &tyOperModeOptions::bShowToolTips, false},
    {&tyWOPGadgets::chkAllowDisplayTimeout, &tyOperModeOptions::bAllowDisplayTimeout, false},
    {&tyWOPGadgets::chkShowLvlCurvesPrim, &tyOperModeOptions::bShowLvlCurvesPrim, true},
    {&tyWOPGadgets::chkShowLvlCurvesOther, &tyOperModeOptions::bShowLvlCurvesOther, true},
    {&tyWOPGadgets::chkShowPanCurvesPrim, &tyOperModeOptions::bShowPanCurvesPrim, true},
    {&tyWOPGadgets::chkShowPanCurvesOther, &tyOperModeOptions::bShowPanCurvesOther, true},
};

// The lists of the Display Options page and their fields.
struct tyDisplayList {
  int tyWOPGadgets::*pGadget;
  int tyOperModeOptions::*pField;
  // The item to show when none carries the stored value: 0 for the first item, -1 for no
  // selection.
  int nDefaultIndex;
};
const tyDisplayList kDisplayLists[] = {
    {&tyWOPGadgets::cboCueListFontSize, &tyOperModeOptions::nCueListFontSize, 0},
    {&tyWOPGadgets::cboCuePanelHeight, &tyOperModeOptions::nCuePanelVerticalSizing, -1},
    {&tyWOPGadgets::cboCtrlPanelPos, &tyOperModeOptions::nCtrlPanelPos, 0},
    {&tyWOPGadgets::cboToolbarInfo, &tyOperModeOptions::nMainToolbarInfo, -1},
    {&tyWOPGadgets::cboVUDisplay, &tyOperModeOptions::nVisMode, 0},
    {&tyWOPGadgets::cboMonitorSize, &tyOperModeOptions::nMonitorSize, 0},
    {&tyWOPGadgets::cboMTCDispLocn, &tyOperModeOptions::nMTCDispLocn, 0},
    {&tyWOPGadgets::cboTimerDispLocn, &tyOperModeOptions::nTimerDispLocn, 0},
};

// The check boxes of the other pages and their working-copy fields.
struct tyFlagCheck {
  int tyWOPGadgets::*pGadget;
  // A plain pointer, since these fields are spread over several structures (general, editing,
  // driver, video and remote app options) and no single member pointer type would fit them all.
  bool* pField;
};

// True means the gadget is one of these lists, even if nothing was stored, and ends the search in
// WOP_oneGadgetHandler. False lets that function go on to its other gadgets.
bool handleDisplayList(int g) {
  const tyWOPGadgets& w = gWOP;
  for (const tyDisplayList& l : kDisplayLists) {
    if (g != w.*l.pGadget) continue;
    if (!WOP_chosenByUser(g)) return true;
    const int nItem = guiGetGadgetState(g);
    if (nItem < 0) return true;
    int nValue = static_cast<int>(guiGetGadgetItemData(g, nItem));
    // The height is taken from the number that starts the item's text, so "150%" would give 150.
    // Loading finds the item by its data instead, so an item's data must equal the number in its
    // text for the choice to show again.
    if (g == w.cboCuePanelHeight) nValue = std::atoi(guiGetGadgetItemText(g, nItem).c_str());
    if (!store(pageRecord().*l.pField, nValue)) return true;
    if (g == w.cboCueListFontSize) {
      // The size comes from the mode the window shows, not from the page's mode. Changing the size
      // on the other mode's page thus leaves the size used for the cue list preview as it was.
      gnOptionsCueListFontSize = maOperModeOptions[grWOP.nOperMode].nCueListFontSize;
      WMN_setCueListFontSize();
    }
    preview(g == w.cboCuePanelHeight);
    return true;
  }
  return false;
}

}  // namespace

// ---- General page.

void WOP_showGeneral() {
  const tyWOPGadgets& g = gWOP;
  const tyGeneralOptions& o = mrGeneralOptions;
  guiSetGadgetText(g.txtInitDir, o.sInitDir);
  setCheck(g.chkApplyTimeoutToOtherGos, o.bApplyTimeout);
  setCheck(g.chkSwapMonitors1and2, o.bSwapMonitors1and2);
  setCheck(g.chkDisableRightClick, o.bDisableRightClickAsGo);
  setCheck(g.chkCtrlOverridesExclCue, o.bCtrlOverridesExclCue);
  guiSetGadgetText(g.txtMaxPreOpenAudioFiles, std::to_string(o.nMaxPreOpenFiles));
  guiSetGadgetText(g.txtMaxPreOpenVideoFiles, std::to_string(o.nMaxPreOpenVideos));
  guiSetGadgetText(g.txtMaxPreOpenImageFiles, std::to_string(o.nMaxPreOpenImages));
  // The item index is the stored time divided by 100: 500 selects item 5, and 1500 is held at item
  // 10. The handler stores the item's data, so that data has to be 100 times the index for both
  // directions to agree.
  WOP_showItem(g.cboDoubleClick, std::clamp(o.nDoubleClickTime / 100, 0, 10));
  const size_t nFormat = std::string("ABC").find(o.sTimeFormat);
  // The letter's position in "ABC" is the index of its option button; a text not found there
  // selects the third, C.
  guiSetGadgetState(g.optTimeFormat[nFormat == std::string::npos ? 2 : nFormat], 1);
  int nLanguage = -1;
  for (size_t i = 0; i < gaLanguage.size(); i++)
    if (gaLanguage[i].sLangCode == o.sLanguage) nLanguage = static_cast<int>(i);
  // The index into gaLanguage is used as the item position here and read back from the item's data
  // in the handler, so the list must be filled in the order of gaLanguage. An unknown code leaves
  // -1.
  WOP_showItem(g.cboLanguage, nLanguage);
  setVisible(g.cntGeneral, 1);
}

void WOP_displayFontInfo() {
  const tyWOPGadgets& g = gWOP;
  const tyGeneralOptions& o = mrGeneralOptions;
  // The built-in font is 8 points times the font scale, rounded down: a scale of 1.25 gives 10.
  const int nBuiltInSize = roundDown(8 * gdFontScale);
  // The built-in face is named as this computer draws it, not by its stored code.
  const std::string sBuiltIn = fontFaceOf(kBuiltInFontCode) + ", " + std::to_string(nBuiltInSize);
  std::string sFace = kBuiltInFontCode, sButton = sBuiltIn;
  double dPoints = 8;
  bool bOwnFont = false;
  if (!o.sDfltFontName.empty()) {
    sButton = fontFaceOf(o.sDfltFontName) + ", " + std::to_string(o.nDfltFontSize);
    // The built-in code at the built-in size counts as no font of the user's own, just like an
    // empty name. This is the pair WOP_cmdUseJIXDfltFont_Click stores, so the button disables
    // itself after use.
    if (o.sDfltFontName != kBuiltInFontCode || o.nDfltFontSize != nBuiltInSize) {
      bOwnFont = true;
      sFace = o.sDfltFontName;
      dPoints = o.nDfltFontSize;
    }
  }
  // For the built-in font dPoints is still the unscaled 8, because the scale is applied here.
  // Starting from nBuiltInSize would apply it twice: at 1.25 that makes 12 instead of 10, with a Y
  // factor of 1.
  const int nMain = roundDown(dPoints * gfMainYFactor * gdFontScale);
  const int nOthers = bOwnFont ? static_cast<int>(dPoints) : nBuiltInSize;
  // The cue list previews the mode the window shows (its size follows a
  // change of the window's mode), and so does its sample.
  const int nModeSize = maOperModeOptions[grWOP.nOperMode == 1 ? 1 : 0].nCueListFontSize;
  // A cue list size of 0 means none is set for the mode, and the list then takes the main window's
  // size.
  const int nCueList = nModeSize > 0 ? nModeSize : nMain;
  guiSetGadgetText(g.cmdDfltFont, sButton);
  setEnabled(g.cmdUseJIXDfltFont, bOwnFont ? 1 : 0);
  guiSetGadgetText(g.cmdUseJIXDfltFont, LangWithParams("WOP", "chkUseJIXDfltFont", sBuiltIn));
  drawSample(g.lblFontSampleCueList, kSampleFont[0], sFace, nCueList);
  drawSample(g.lblFontSampleMain, kSampleFont[1], sFace, nMain);
  drawSample(g.lblFontSampleOthers, kSampleFont[2], sFace, nOthers);
  fitFontSamples();
}

void WOP_cmdDfltFont_Click() {
  tyGeneralOptions& o = mrGeneralOptions;
  std::string sFace = fontFaceOf(o.sDfltFontName.empty() ? kBuiltInFontCode : o.sDfltFontName);
  int nPoints = o.sDfltFontName.empty() ? roundDown(8 * gdFontScale) : o.nDfltFontSize;
  // A false result leaves the working copy untouched. Otherwise sFace and nPoints, passed in as
  // the current font, are read below as the chosen one.
  if (!guiFontRequester(W("lblDfltFont"), sFace, nPoints)) return;
  // The dialog names the built-in font by the face that draws it here: it is
  // kept by its code, as "Use JIX default font" stores it.
  if (sFace == fontFaceOf(kBuiltInFontCode)) sFace = kBuiltInFontCode;
  // Both are stored, whichever of them changed.
  const bool bFaceChanged = store(o.sDfltFontName, sFace);
  const bool bSizeChanged = store(o.nDfltFontSize, nPoints);
  const bool bChanged = bFaceChanged || bSizeChanged;
  WOP_displayFontInfo();
  if (bChanged) WOP_setChanged();
}

void WOP_cmdUseJIXDfltFont_Click() {
  tyGeneralOptions& o = mrGeneralOptions;
  // Each store runs in a statement of its own. Joined directly with ||, a changed face would end
  // the evaluation and leave the size unstored.
  const bool bFaceChanged = store(o.sDfltFontName, std::string(kBuiltInFontCode));
  const bool bSizeChanged = store(o.nDfltFontSize, roundDown(8 * gdFontScale));
  const bool bChanged = bFaceChanged || bSizeChanged;
  WOP_displayFontInfo();
  if (bChanged) WOP_setChanged();
}

void WOP_optTimeFormat_Click() {
  const tyWOPGadgets& g = gWOP;
  tyGeneralOptions& o = mrGeneralOptions;
  // The letter and the number are two forms of one choice and must stay in step: A with 1, B with
  // 2, C with 4.
  std::string s = "C";
  int n = 4;
  if (checked(g.optTimeFormat[0])) s = "A", n = 1;
  else if (checked(g.optTimeFormat[1])) s = "B", n = 2;
  else if (!checked(g.optTimeFormat[2])) return;  // between two options of one change
  const bool bTextChanged = store(o.sTimeFormat, s);
  const bool bNumberChanged = store(o.nTimeFormat, n);
  if (bTextChanged || bNumberChanged) WOP_setChanged();
}

// ---- Editing Options page.

void WOP_showEditingOptions() {
  const tyWOPGadgets& g = gWOP;
  const tyEditingOptions& e = mrEditingOptions;
  WOP_showItem(g.cboFileScanMaxLength, itemOf(g.cboFileScanMaxLength, e.nFileScanMaxLength, -1));
  setCheck(g.chkSaveAlwaysOn, e.bSaveAlwaysOn);
  setCheck(g.chkIgnoreTitleTags, e.bIgnoreTitleTags);
  setCheck(g.chkDisplayAllMidiIn, e.bDisplayAllMidiIn);
  setVisible(g.cntEditing, 1);
}

// ---- Display Options page.

void WOP_showDisplayOptions() {
  const tyWOPGadgets& g = gWOP;
  const tyOperModeOptions& o = pageRecord();
  titleModePage(g.frDisplayOptions, g.lnDispOperMode, "tabDisplayOptions");
  WOP_showItem(g.cboColorScheme, indexForComboBoxText(g.cboColorScheme, o.sColorScheme, 0));
  for (const tyDisplayList& l : kDisplayLists)
    WOP_showItem(g.*l.pGadget, itemOf(g.*l.pGadget, o.*l.pField, l.nDefaultIndex));
  for (const tyDisplayCheck& c : kDisplayChecks) setCheck(g.*c.pGadget, o.*c.pField);
  setVisible(g.cntDisplayOptions, 1);
}

void WOP_btnDefaultDisplayOptions_Click() {
  tyOperModeOptions& o = pageRecord();
  // The copy has to be taken before the defaults overwrite the whole record. Fields not put back
  // from it below are reset, so a new field that is to survive this button needs its own line
  // there.
  const tyOperModeOptions keep = o;
  o = gaOperModeDefaults[grWOP.nPageOperMode == 1 ? 1 : 0];
  o.bAllowDisplayTimeout = keep.bAllowDisplayTimeout;
  o.nVUBarWidth = keep.nVUBarWidth;
  o.nSplitterPosMain1 = keep.nSplitterPosMain1;
  o.sMainGridColLayout = keep.sMainGridColLayout;
  WOP_showDisplayOptions();
  gnOptionsCueListFontSize = maOperModeOptions[grWOP.nOperMode].nCueListFontSize;
  WMN_setCueListFontSize();
  preview(false);
}

// ---- Cue List Columns page.

void WOP_showCueListCols() {
  const tyWOPGadgets& g = gWOP;
  titleModePage(g.frCueListCols, g.lnColsOperMode, "tabCueListCols");
  WOP_populateGrdCueListCols();
  setVisible(g.cntCueListCols, 1);
}

void WOP_populateGrdCueListCols() {
  const int n = gWOP.grdCueListCols;
  const tyGrdCuesLayout& l = pageLayout();
  const int nRow = guiGetGadgetState(n);
  // The selection is remembered by column number, not by row, because the rebuilt list may put
  // that column on another row.
  const int nSelectedCol = nRow >= 0 ? static_cast<int>(guiGetGadgetItemData(n, nRow)) : -1;
  guiClearGadgetItems(n);
  const auto addRow = [&](int c, bool bChecked) {
    guiAddGadgetItem(n, -1, l.aCol[c].sTitle);
    const int r = guiCountGadgetItems(n) - 1;
    guiSetGadgetItemData(n, r, c);
    guiSetGadgetItemState(n, r, bChecked ? GUI_ITEM_CHECKED : 0);
  };
  // Shown columns come first in layout order, then the hidden ones in column order. Positions 1,
  // -1, 0, 2 for columns 0 to 3 give the rows 2, 0, 3 and then 1. A gap in the positions is
  // harmless, but a visible column's position must not exceed nLastColNo or neither loop lists it.
  for (int p = 0; p <= l.nLastColNo; p++)
    for (int c = 0; c <= l.nLastColNo; c++)
      if (l.aCol[c].nLayoutPos == p && l.aCol[c].bVisible) addRow(c, true);
  for (int c = 0; c <= l.nLastColNo; c++)
    if (l.aCol[c].nLayoutPos < 0 || !l.aCol[c].bVisible) addRow(c, false);
  guiSetGadgetState(n, nSelectedCol >= 0 ? indexForComboBoxData(n, nSelectedCol, -1) : -1);
  WOP_setCueListColsButtons();
}

void WOP_setCueListColsButtons() {
  const tyWOPGadgets& g = gWOP;
  const tyGrdCuesLayout& l = pageLayout();
  int nShown = 0;
  bool bNotDefault = false, bNotStart = false;
  for (int c = 0; c <= l.nLastColNo; c++) {
    const tyGrdCuesCol& col = l.aCol[c];
    if (col.bVisible && col.nLayoutPos >= 0) nShown++;
    // This compares with the built-in layout for the Defaults button, and the next line with the
    // saved layout for Revert. A button is enabled only if some column differs in width or
    // position.
    bNotDefault |= col.nWidth != col.nDefaultWidth || col.nLayoutPos != col.nDefaultPos;
    bNotStart |= col.nWidth != col.nSavedWidth || col.nLayoutPos != col.nSavedPos;
  }
  const int s = guiGetGadgetState(g.grdCueListCols);
  const bool bChecked = s >= 0 && (guiGetGadgetItemState(g.grdCueListCols, s) & GUI_ITEM_CHECKED);
  // Shown columns fill the first nShown rows, so with 5 shown, rows 0 to 3 can move down and row 4
  // cannot, as the row below it is hidden.
  setEnabled(g.btnMoveDown, s >= 0 && s < nShown - 1 ? 1 : 0);
  setEnabled(g.btnMoveUp, s > 0 && bChecked ? 1 : 0);
  setEnabled(g.btnColDefaults, bNotDefault ? 1 : 0);
  setEnabled(g.btnColRevert, bNotStart ? 1 : 0);
}

void WOP_grdCueListCols_LeftClick() {
  const int n = gWOP.grdCueListCols;
  tyGrdCuesLayout& l = pageLayout();
  int nCounter = -1;
  bool bChanged = false;
  for (int r = 0; r < guiCountGadgetItems(n); r++) {
    const bool bChecked = guiGetGadgetItemState(n, r) & GUI_ITEM_CHECKED;
    if (bChecked) nCounter++;
    const int c = static_cast<int>(guiGetGadgetItemData(n, r));
    if (c < 0 || c > l.nLastColNo) continue;
    tyGrdCuesCol& col = l.aCol[c];
    if (col.bVisible != bChecked) {
      col.bVisible = bChecked;
      bChanged = true;
    }
    // Positions count ticked rows only: ticked, unticked, ticked gives 0, -1, 1.
    col.nLayoutPos = bChecked ? nCounter : -1;
    col.nCurrentPos = col.nLayoutPos;
  }
  // A click that only selects a row ends here, but the move buttons depend on the selected row and
  // need setting again.
  if (!bChanged) {
    WOP_setCueListColsButtons();
    return;
  }
  WOP_populateGrdCueListCols();
  WOP_setChanged();
  if (pageIsModeInForce()) refreshMainGrid();
}

void WOP_moveUpOrDown(int bUp) {
  const int n = gWOP.grdCueListCols;
  const int s = guiGetGadgetState(n);
  const int t = bUp ? s - 1 : s + 1;
  if (s < 0 || t < 0 || t >= guiCountGadgetItems(n)) return;
  tyGrdCuesLayout& l = pageLayout();
  tyGrdCuesCol& a = l.aCol[guiGetGadgetItemData(n, s)];
  tyGrdCuesCol& b = l.aCol[guiGetGadgetItemData(n, t)];
  // Only two shown columns may trade places; swapping with a hidden one would hand its -1 to the
  // shown column.
  if (a.nLayoutPos < 0 || b.nLayoutPos < 0) return;
  std::swap(a.nLayoutPos, b.nLayoutPos);
  a.nCurrentPos = a.nLayoutPos;
  b.nCurrentPos = b.nLayoutPos;
  // The rebuilt list selects the moved column again, so repeated clicks keep moving the same one.
  WOP_populateGrdCueListCols();
  WOP_setChanged();
  if (pageIsModeInForce()) refreshMainGrid();
}

namespace {

void resetColumns(bool bDefaults) {
  tyGrdCuesLayout& l = pageLayout();
  for (int c = 0; c <= l.nLastColNo; c++) {
    tyGrdCuesCol& col = l.aCol[c];
    col.nWidth = bDefaults ? col.nDefaultWidth : col.nSavedWidth;
    col.nLayoutPos = col.nCurrentPos = bDefaults ? col.nDefaultPos : col.nSavedPos;
    // Visibility follows from the position just restored, where a negative one means hidden.
    col.bVisible = col.nLayoutPos >= 0;
  }
  WOP_populateGrdCueListCols();
  WOP_setChanged();
  if (pageIsModeInForce()) refreshMainGrid();
}

}  // namespace

void WOP_btnColDefaults_Click() { resetColumns(true); }
void WOP_btnColRevert_Click() { resetColumns(false); }

// ---- Session options.

namespace {

// The session fields in the page's order: MIDI, RS232, DMX, network send,
// then the same control.
tyShared<int32_t>& sessionField(tySession& s, int nRow) {
  // The order must match the rows of gWOP.aSession, since one index is used for both. nRow is not
  // checked, so callers keep it below JIX_WOP_SESSION_GROUPS.
  tyShared<int32_t>* const a[JIX_WOP_SESSION_GROUPS] = {&s.nMidiOutEnabled, &s.nRS232OutEnabled, &s.nDMXOutEnabled,
                                              &s.nNetworkOutEnabled, &s.nMidiInEnabled, &s.nRS232InEnabled,
                                              &s.nDMXInEnabled, &s.nNetworkInEnabled};
  return *a[nRow];
}

}  // namespace

void WOP_showSessionOptions() {
  setMidiEnabled(0);
  setRS232Enabled(0);
  setDMXEnabled(0);
  setNetworkEnabled(0);
  for (int r = 0; r < JIX_WOP_SESSION_GROUPS; r++) {
    const tyWOPSessionRow& row = gWOP.aSession[r];
    const int v = sessionField(grSessionOptions, r);
    setEnabled(row.opt[0], v == 1 || v == 2 ? 1 : 0);
    setEnabled(row.opt[1], v == 1 || v == 2 ? 1 : 0);
    // The third option is shown for values other than 1 and 2 but cannot be picked; in that state
    // the other two are disabled as well.
    setEnabled(row.opt[2], 0);
    guiSetGadgetState(row.opt[v == 1 ? 0 : v == 2 ? 1 : 2], 1);
  }
  setVisible(gWOP.cntSession, 1);
}

void WOP_deviceEnabled_Click(int nGadgetNo) {
  for (int r = 0; r < JIX_WOP_SESSION_GROUPS; r++) {
    const tyWOPSessionRow& row = gWOP.aSession[r];
    // A row is recognised by its first option gadget alone, so the caller passes that number
    // whichever option of the row was clicked.
    if (row.opt[0] != nGadgetNo) continue;
    const int v = checked(row.opt[0]) ? 1 : checked(row.opt[1]) ? 2 : 0;
    tyShared<int32_t>& rField = sessionField(grSessionOptions, r);
    if (rField == v) return;
    rField = v;
    WOP_setChanged();
    return;
  }
}

// ---- The one-gadget handlers.

bool WOP_oneGadgetHandler(int g, int) {
  const tyWOPGadgets& w = gWOP;
  tyGeneralOptions& o = mrGeneralOptions;
  if (handleDisplayList(g)) return true;
  if (g == w.cboColorScheme) {
    const int nItem = guiGetGadgetState(g);
    if (WOP_chosenByUser(g) && nItem >= 0 && store(pageRecord().sColorScheme, guiGetGadgetItemText(g, nItem)))
      preview(false);
    return true;
  }
  for (const tyDisplayCheck& c : kDisplayChecks) {
    if (g != w.*c.pGadget) continue;
    if (store(pageRecord().*c.pField, checked(g))) c.bPreview ? preview(false) : WOP_setChanged();
    return true;
  }
  // Switched on, the override takes Ctrl with Go's key, which would take
  // that key from another function holding it.
  if (g == w.chkCtrlOverridesExclCue && checked(g) && !o.bCtrlOverridesExclCue && !WOP_overrideKeyFree()) {
    // The tick is taken back before the table of flags below can store it, so the working copy
    // stays as it was and no change is marked.
    setCheck(g, false);
    return true;
  }
  const tyFlagCheck aFlags[] = {
      {&tyWOPGadgets::chkApplyTimeoutToOtherGos, &o.bApplyTimeout},
      {&tyWOPGadgets::chkCtrlOverridesExclCue, &o.bCtrlOverridesExclCue},
      {&tyWOPGadgets::chkDisableRightClick, &o.bDisableRightClickAsGo},
      {&tyWOPGadgets::chkSwapMonitors1and2, &o.bSwapMonitors1and2},
      {&tyWOPGadgets::chkSaveAlwaysOn, &mrEditingOptions.bSaveAlwaysOn},
      {&tyWOPGadgets::chkIgnoreTitleTags, &mrEditingOptions.bIgnoreTitleTags},
      {&tyWOPGadgets::chkDisplayAllMidiIn, &mrEditingOptions.bDisplayAllMidiIn},
      {&tyWOPGadgets::chkSoftwareMixer, &mrDriverSettings.bSWMixer},
      {&tyWOPGadgets::chkNoFloatingPoint, &mrDriverSettings.bNoFloat},
      {&tyWOPGadgets::chkForceSpeakers, &mrDriverSettings.bForce8Speakers},
      {&tyWOPGadgets::chkSwap34with56, &mrDriverSettings.bSwap34with56},
      {&tyWOPGadgets::chkSMSForceSingleThreading, &mrDriverSettings.bSMSForceSingleThreading},
      {&tyWOPGadgets::chkTVGUse2DDrawingForImages, &mrVideoDriver.bTVGUse2DDrawingForImages},
      {&tyWOPGadgets::chkRAIEnabled, &mrRAIOptions.bRAIEnabled},
  };
  for (const tyFlagCheck& f : aFlags) {
    if (g != w.*f.pGadget) continue;
    if (store(*f.pField, checked(g))) WOP_setChanged();
    return true;
  }
  // The lists below store their item's data (or text).
  const int nItem = guiGetGadgetState(g);
  const bool bList = guiCountGadgetItems(g) > 0;
  const auto data = [&] { return static_cast<int>(guiGetGadgetItemData(g, nItem)); };
  // This must stand before data() in each condition: && stops at a false result, so no item data
  // is read for an index of -1 or an event the program caused.
  const auto chosen = [&] { return bList && WOP_chosenByUser(g) && nItem >= 0; };
  if (g == w.cboDoubleClick) {
    if (chosen() && store(o.nDoubleClickTime, data())) WOP_setChanged();
  } else if (g == w.cboLanguage) {
    if (chosen() && data() < static_cast<int>(gaLanguage.size()) && store(o.sLanguage, gaLanguage[data()].sLangCode))
      WOP_setChanged();
  } else if (g == w.cboDBIncrement) {
    std::string s = guiGetGadgetItemText(g, nItem);
    replaceAllText(s, "dB", "");
    // The increment is kept with a point whatever the decimal marker: with a comma as marker, "1,5
    // dB" is stored as "1.5".
    replaceAllText(s, gsDecimalMarker, ".");
    if (chosen() && store(o.sDBIncrement, trimBlanks(s))) WOP_setChanged();
  } else if (g == w.cboFileScanMaxLength) {
    if (chosen() && store(mrEditingOptions.nFileScanMaxLength, data())) WOP_setChanged();
  } else if (g == w.cboSampleRate) {
    if (chosen() && store(mrDriverSettings.nSampleRate, std::atoi(guiGetGadgetItemText(g, nItem).c_str())))
      WOP_setChanged();
  } else if (g == w.cboFileBufLen) {
    if (chosen() && store(mrDriverSettings.nFileBufLen, data())) WOP_setChanged();
  } else if (g == w.optUpdatePeriod[0]) {
    const std::string s = checked(w.optUpdatePeriod[0]) ? "Default" : checked(w.optUpdatePeriod[1]) ? "User" : "";
    if (!s.empty() && store(mrDriverSettings.sUpdatePeriodOption, s)) {
      WOP_fcUpdatePeriodOption();
      WOP_setChanged();
    }
  } else if (g == w.cboVideoLibrary) {
    if (chosen() && store(mrVideoDriver.nVideoPlaybackLibrary, data())) {
      WOP_fcVideoLibrary();
      WOP_setChanged();
    }
  } else if (g == w.cboVideoRenderer) {
    tyVideoDriver& v = mrVideoDriver;
    // Each library has its own renderer field, so switching libraries does not overwrite the
    // renderer chosen for another. With any other library the pointer is null and nothing is
    // stored.
    int* pField = v.nVideoPlaybackLibrary == 3 ? &v.nDShowVideoRenderer
                  : v.nVideoPlaybackLibrary == 2 ? &v.nXVRenderer
                  : v.nVideoPlaybackLibrary == 4 ? &v.nTVGVideoRenderer
                                                  : nullptr;
    if (chosen() && pField && store(*pField, data())) WOP_setChanged();
  } else if (g == w.cboRAINetworkProtocol) {
    if (chosen() && store(mrRAIOptions.nNetworkProtocol, data())) WOP_setChanged();
  } else if (g == w.cboRAILocalIPAddr) {
    if (chosen() && store(mrRAIOptions.sLocalIPAddr, guiGetGadgetItemText(g, nItem))) WOP_setChanged();
  } else if (g == w.txtMaxPreOpenAudioFiles || g == w.txtMaxPreOpenVideoFiles || g == w.txtMaxPreOpenImageFiles) {
    const int nValue = std::atoi(trimBlanks(guiGetGadgetText(g)).c_str());
    const int nWorking = g == w.txtMaxPreOpenAudioFiles   ? o.nMaxPreOpenFiles
                         : g == w.txtMaxPreOpenVideoFiles ? o.nMaxPreOpenVideos
                                                          : o.nMaxPreOpenImages;
    // The number is only compared here, not stored: a differing text marks the window as changed
    // and leaves the working copy alone. An empty box counts as 0.
    if (nValue != nWorking) WOP_setChanged();
  } else {
    return false;
  }
  return true;
}

void WOP_cboSplitScreenCount_Click(int nIndex) {
  if (nIndex < 0 || nIndex >= JIX_WOP_SPLIT_ROWS) return;
  const int nEntry = gWOP.aSplitEntry[nIndex];
  if (nEntry < 0 || nEntry > JIX_MAX_SPLIT_SCREEN_INFO) return;
  const int nCombo = gWOP.cboSplitScreenCount[nIndex];
  // Without a selected item the count falls back to 1, which means the display is not split.
  const int nCount = static_cast<int>(getCurrentItemData(nCombo, 1));
  tySplitScreenInfo& e = mrVideoDriver.aSplitScreenInfo[nEntry];
  if (nCount == e.nSplitScreenCount) return;
  e.nSplitScreenCount = nCount;
  // The new count must be stored first, as both lists are built from the working copy. All rows
  // are refilled because screen numbers run on across displays: splitting display 1 in two turns
  // display 2 from screen 2 into screen 3.
  WOP_populateSplitScreenInfo();
  WOP_populateGrdOutputScreens();
  WOP_setChanged();
}
