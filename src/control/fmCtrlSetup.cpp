// The control-surface setup window: the model, configuration and MIDI
// ports of the surface chosen in a working copy, the picture that labels
// what each row of the chosen model's controls does, and the apply that
// makes the working copy the surface settings.
#include "control/fmCtrlSetup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "mainwin/FileCommands.h"
#include "platform/sys/Sys.h"
#include "prodfile/ChangeState.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/IconSets.h"
#include "ui/InterfaceUtils.h"
#include "common/MenuItems.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"

// Edits the surface settings in a copy and puts them in force only on OK. WCM_Form_Show copies
// grCtrlSetup into grWCMCtrlSetup, fills the lists from it and shows the window; WCM_EventHandler
// writes each choice into the copy and has the dependent lists and the picture redone.
// WCM_applyChanges compares the copy with the settings in force and then replaces them, while
// Cancel and Escape leave them as they were. The gadget numbers, the copy and the drawn labels are
// globals shared by all these steps.
tyWCM gWCM;
// Keeps its last contents after the window closes; the next WCM_Form_Show overwrites them.
tyCtrlSetup grWCMCtrlSetup;
// The texts and boxes of the picture as last drawn, in canvas pixels; emptied and filled again at
// each repaint.
std::vector<tyWCMLabel> gaWCMLabel;

namespace {

constexpr int kGeneralFont = 1;
constexpr int kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000, kLightGrey = 0xC0C0C0;
// Red, green and blue from the lowest byte up, the order kRed shows too.
constexpr int kDisplayBack = 33 | (29 << 8) | (30 << 16);
// The picture's origin on the canvas, and its size before DPI scaling.
constexpr int kPictureX = 172, kPictureY = 12, kPictureWidth = 343;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// A reference, so that the position noted on closing goes into the same record that is read on
// opening.
tyWindowPos& savedPosition() { return windowPrefs("CtrlSetup"); }

bool isSurfaceModel(int nController) { return nController == JIX_CTRL_BCF2000 || nController == JIX_CTRL_BCR2000; }

// The order matters: WCM_fcController falls back on the first entry. A model not named here has no
// configurations, and so gets no labels.
std::vector<int> configsOf(int nController) {
  if (nController == JIX_CTRL_BCF2000) return {JIX_CTRLCONF_BCF2000_PRESET_A};
  if (nController == JIX_CTRL_BCR2000) return {JIX_CTRLCONF_BCR2000_PRESET_A, JIX_CTRLCONF_BCR2000_PRESET_B};
  return {};
}

// ---- Combo boxes. Filling or selecting raises change events as a person's
// choice does; the window notes in the combo's datum the item it showed or
// took last, so that only a choice that moves away from it is handled.

void showItem(int nCombo, int nItem) {
  guiSetGadgetState(nCombo, nItem);
  // The state is read back instead of storing nItem, so the datum holds what the combo really
  // shows.
  guiSetGadgetData(nCombo, guiGetGadgetState(nCombo));
}

// Takes note of the new item as it reports it, so a second event for the same choice gives false.
bool chosenByUser(int nCombo) {
  const int nItem = guiGetGadgetState(nCombo);
  if (nItem == guiGetGadgetData(nCombo)) return false;
  guiSetGadgetData(nCombo, nItem);
  return true;
}

// The -1 for "not found" can go straight to showItem, where it means no selection.
int itemWithData(int nCombo, int64_t nData) {
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    if (guiGetGadgetItemData(nCombo, i) == nData) return i;
  return -1;
}

int itemWithText(int nCombo, const std::string& sText) {
  // No name means no port, even if a listed item had an empty text.
  if (sText.empty()) return -1;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++)
    if (guiGetGadgetItemText(nCombo, i) == sText) return i;
  return -1;
}

int selectedData(int nCombo) {
  const int nItem = guiGetGadgetState(nCombo);
  // With nothing selected this gives 0, the value the window also treats as no model chosen.
  return nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(nCombo, nItem)) : 0;
}

// The name of the device chosen in a port list, "" when none is chosen.
std::string chosenPortName(int nCombo, const std::vector<tyMidiDevice>& aDevices) {
  const int nItem = guiGetGadgetState(nCombo);
  if (nItem < 0) return "";
  // The item's datum is the device's index, which differs from its place in the list once a device
  // is excluded: with device 1 left out, the second item stands for device 2.
  const int64_t nDevNo = guiGetGadgetItemData(nCombo, nItem);
  if (nDevNo >= 0 && nDevNo < static_cast<int64_t>(aDevices.size())) return aDevices[static_cast<size_t>(nDevNo)].sName;
  // Falls back on the text shown when the datum does not point into the device list.
  return guiGetGadgetItemText(nCombo, nItem);
}

void fillPorts(int nCombo, const std::vector<tyMidiDevice>& aDevices, int nCount, const std::string& sName) {
  guiClearGadgetItems(nCombo);
  // Bounded by both the count and the list's size, so that neither can lead past the end.
  for (int i = 0; i < std::min(nCount, static_cast<int>(aDevices.size())); i++) {
    const tyMidiDevice& d = aDevices[static_cast<size_t>(i)];
    if (!d.bExcluded) jixAddGadgetItem(nCombo, d.sName, i);
  }
  // A port that is not present now leaves the combo without a selection, but its name stays in the
  // working copy, and OK does not lose it.
  showItem(nCombo, itemWithText(nCombo, sName));
}

// With no port chosen yet, a port named exactly as the model is taken.
void takePortNamedForModel(int nCombo, std::string& sName, const std::string& sKeyword) {
  if (!sName.empty()) return;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++) {
    const std::string sText = guiGetGadgetItemText(nCombo, i);
    // Blanks are ignored in the comparison only; the name is stored as listed, so that it still
    // matches the device's name later.
    if (trimBlanks(sText) != sKeyword) continue;
    sName = sText;
    // Selected through showItem, so that the change event it raises is not taken for a person's
    // choice.
    showItem(nCombo, i);
    return;
  }
}

// ---- The picture.

void drawFrame(int x, int y, int w, int h) {
  // Two boxes, one inside the other, make a line two pixels thick. The transparent mode is left on
  // for the texts that follow, and drawItemAt relies on that.
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(x, y, w, h, kRed);
  guiBox(x + 1, y + 1, w - 2, h - 2, kRed);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
}

// A box whose lines stand at the given heights below its top.
void drawItemAt(const std::vector<std::string>& aLines, const std::vector<int>& aLineY, int x, int y, int w, int h) {
  drawFrame(x, y, w, h);
  std::string sAll;
  for (size_t i = 0; i < aLines.size(); i++) {
    guiDrawText(x + sx(8), y + aLineY[i], aLines[i], kWhite);
    // The lines are joined again by line breaks, so that a box of several lines is one entry in
    // gaWCMLabel.
    sAll += (i ? "\n" : "") + aLines[i];
  }
  gaWCMLabel.push_back({sAll, x, y, w, h});
}

// The side-button grid: the cells in reading order, upper row first.
void drawSideGrid(const std::array<std::string, 4>& aCells, int nPictureRight) {
  // The frame starts on the picture, around the buttons, but the text cells start to the right of
  // it. At scale 1 the canvas is 682 wide, the cells run from 519 to 670 and each column is 75
  // wide.
  const int nTop = sy(kPictureY + 211), nHeight = sy(44), nRow = sy(22);
  const int nLeft = sx(kPictureX + 266), nRight = guiOutputWidth() - sx(12);
  const int nCellsLeft = nPictureRight + sx(4);
  const int nColumn = (nRight - nCellsLeft) / 2;
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(nLeft, nTop, nRight - nLeft, nHeight, kRed);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiLine(nLeft, nTop + nRow, nRight - 1, nTop + nRow, kRed);
  guiLine(nCellsLeft + nColumn, nTop, nCellsLeft + nColumn, nTop + nHeight - 1, kRed);
  for (int n = 0; n < 4; n++) {
    // Cells 0 and 1 are the upper row, 2 and 3 the lower: n = 2 gives column 0, row 1.
    const int x = nCellsLeft + (n % 2) * nColumn, y = nTop + (n / 2) * nRow;
    const std::string& s = aCells[static_cast<size_t>(n)];
    const int nTextWidth = guiTextWidth(s);
    // A text too wide for its cell starts at the cell's left edge instead of being centred, which
    // keeps its beginning in the cell.
    const int nTextX = nTextWidth > nColumn ? x : x + (nColumn - nTextWidth) / 2;
    guiDrawText(nTextX, y + (nRow - guiTextHeight(s)) / 2, s, kWhite);
    // The whole cell is noted, not just the text's extent.
    gaWCMLabel.push_back({s, x, y, nColumn, nRow});
  }
}

// The labels of a model in a configuration of its own.
void drawConfiguration(int nController, int nConfig, bool bIncludeGoEtc, int nPictureRight) {
  // Heights are given from the picture's top, so that the labels move with kPictureY.
  const auto rowTop = [](int nTop) { return sy(kPictureY + nTop); };
  const int x = sx(12), nWidth = sx(kPictureX + 261) - x;
  // The box is painted over the picture first, so that the text stands on an even background.
  const int nDisplayX = sx(kPictureX + 272), nDisplayY = rowTop(27), nDisplayW = sx(41), nDisplayH = sy(12);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(nDisplayX, nDisplayY, nDisplayW, nDisplayH, kDisplayBack);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  const std::string sDisplay = "P- 1";
  guiDrawText(nDisplayX + (nDisplayW - guiTextWidth(sDisplay)) / 2, nDisplayY + (nDisplayH - guiTextHeight(sDisplay)) / 2,
              sDisplay, kLightGrey);

  WCM_drawItem(Lang("WCM", "EQ"), x, rowTop(17), sx(kPictureX + 229) - x, sy(34));
  const std::string sOutputs = LangWithParams("WCM", "Outputs", "1-7") + " | " + Lang("Common", "Master");
  // This configuration has two rows of selection buttons and no mute row. Both lines share one
  // frame, and their heights are fixed 19 apart instead of being centred as a block.
  if (nConfig == JIX_CTRLCONF_BCR2000_PRESET_B) {
    drawItemAt({LangWithParams("WCM", "EQSelect", "9-16"), LangWithParams("WCM", "EQSelect", "1-8")},
               {sy(3), sy(3 + 19)}, x, rowTop(49), nWidth, sy(43));
  } else {
    WCM_drawItem(LangWithParams("WCM", "EQSelect", "1-8"), x, rowTop(49), nWidth, sy(22));
    // Starts at 69 while the frame above ends at 71, so that at scale 1 the two share a line two
    // pixels thick instead of showing four.
    WCM_drawItem(LangWithParams("WCM", "MuteUnmute", "1-8"), x, rowTop(69), nWidth, sy(22));
  }
  if (nController == JIX_CTRL_BCF2000) {
    // One set of faders serves either the inputs or the outputs with the master, so both are named
    // in one box with "or" between them.
    WCM_drawItem(LangWithParams("WCM", "LiveInputs", "1-8") + "\n      " + Lang("Common", "Or") + "\n" + sOutputs, x,
                 rowTop(128), nWidth, sy(134));
  } else {
    WCM_drawItem(sOutputs, x, rowTop(117), nWidth, sy(36));
    // The master's encoder is set apart from the outputs'.
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiBox(x + nWidth - sx(34), rowTop(117), sx(2), sy(36), kRed);
    guiDrawingMode(GUI_DRAW_TRANSPARENT);
    if (nConfig == JIX_CTRLCONF_BCR2000_PRESET_B)
      WCM_drawItem(LangWithParams("WCM", "LiveInputs", "9-16"), x, rowTop(169), nWidth, sy(36));
    // Inputs 1-8 keep the lowest row in both configurations; 9-16 are added above them in preset
    // B.
    WCM_drawItem(LangWithParams("WCM", "LiveInputs", "1-8"), x, rowTop(222), nWidth, sy(36));
  }

  // A dash marks a button left without a function. It is seen only on the BCF2000, whose upper two
  // cells are always labelled; for the BCR2000 the whole grid is left out instead.
  const std::string sStopAll = bIncludeGoEtc ? Lang("WCM", "StopAll") : "-";
  const std::string sGo = bIncludeGoEtc ? Lang("WCM", "Go") : "-";
  if (nController == JIX_CTRL_BCF2000)
    drawSideGrid({Lang("WCM", "InputsBtn"), Lang("WCM", "OutputsBtn"), sStopAll, sGo}, nPictureRight);
  else if (bIncludeGoEtc)
    drawSideGrid({Lang("WCM", "PrevCue"), Lang("WCM", "NextCue"), sStopAll, sGo}, nPictureRight);
}

}  // namespace

// Makes the controls empty and the window invisible; WCM_Form_Show fills and shows it. False when
// the GUI has not been started or the window cannot be opened.
bool createfmCtrlSetup() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  const int w = sx(690), h = sy(490);
  if (!guiOpenWindow(WCM, 0, 0, w, h, Lang("WCM", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED,
                     guiIsWindow(WCN) ? WCN : -1))
    return false;
  registerWindow(WCM, "WCM(fmCtrlSetup)", WCN);
  // Emptied before the controls are made, so that no gadget number of an earlier window remains.
  gWCM = tyWCM();
  // Holds the keyboard focus so that no visible control starts with it.
  gWCM.txtDummy = jixStringGadget(sx(-200), 0, sx(22), sy(19), "", 0, "txtDummy");
  setDummyGadgetFlag(gWCM.txtDummy, 1);

  const int nLabelX = sx(20), nLabelW = sx(100), nLabelH = sy(15), nComboH = sy(21), nGap = sx(5);
  const int nComboX = nLabelX + nLabelW + nGap;
  // The gadget's name is also the key of its text, so renaming a label here changes which text is
  // looked up. The text is set 4 lower than the combo beside it.
  const auto label = [&](int x, int y, const std::string& sName) {
    return jixTextGadget(x, y + sy(4), nLabelW, nLabelH, Lang("WCM", sName), GUI_TEXT_RIGHT, sName);
  };
  int y = sy(8);
  gWCM.lblController = label(nLabelX, y, "lblController");
  gWCM.cboController = jixComboBoxGadget(nComboX, y, sx(170), nComboH, 0, "cboController");
  y += nComboH;
  gWCM.lblMidiInPort = label(nLabelX, y, "lblMidiInPort");
  gWCM.cboMidiInPort = jixComboBoxGadget(nComboX, y, sx(170), nComboH, 0, "cboMidiInPort");
  const int nOutLabelX = nComboX + sx(170) + sx(4);
  gWCM.lblMidiOutPort = label(nOutLabelX, y, "lblMidiOutPort");
  const int nOutComboX = nOutLabelX + nLabelW + nGap;
  gWCM.cboMidiOutPort = jixComboBoxGadget(nOutComboX, y, sx(170), nComboH, 0, "cboMidiOutPort");
  y += nComboH;
  gWCM.lblCtrlConfig = label(nLabelX, y, "lblCtrlConfig");
  gWCM.cboCtrlConfig = jixComboBoxGadget(nComboX, y, sx(240), nComboH, 0, "cboCtrlConfig");
  gWCM.chkIncludeGoEtc =
      jixCheckBoxGadget(nOutComboX, y + sy(4), sx(200), sy(17), Lang("WCM", "chkIncludeGoEtc"), 0, "chkIncludeGoEtc");
  // The width needed depends on the language's caption and can only be asked of the finished
  // gadget.
  guiResizeGadget(gWCM.chkIncludeGoEtc, GUI_KEEP, GUI_KEEP, guiGadgetRequiredWidth(gWCM.chkIncludeGoEtc), GUI_KEEP);

  // Each part below is placed from the one above. At scale 1 the canvas runs from 79 to 409, the
  // information line from 417 to 447 and the buttons from 455 to 478, in a window of 490.
  const int nCanvasY = y + sy(29), nCanvasH = sy(330);
  gWCM.cvsCtrlDetail = jixCanvasGadget(sx(4), nCanvasY, w - sx(8), nCanvasH, 0, "cvsCtrlDetail");
  const int nInfoY = nCanvasY + nCanvasH + sy(8), nInfoH = sy(30);
  gWCM.lblInfo = jixTextGadget(sx(20), nInfoY, w - sx(40), nInfoH, "", GUI_TEXT_CENTER, "lblInfo");

  const int nButtonY = nInfoY + nInfoH + sy(8), bw = sx(60), bh = sy(23), nSpace = sx(4);
  // Centres the three buttons and their two gaps: (690 - 180 - 8) / 2 = 251 at scale 1.
  int x = (w - 3 * bw - 2 * nSpace) / 2;
  gWCM.btnOK = jixButtonGadget(x, nButtonY, bw, bh, Lang("Btns", "OK"), 0, "btnOK");
  x += bw + nSpace;
  gWCM.btnCancel = jixButtonGadget(x, nButtonY, bw, bh, Lang("Btns", "Cancel"), 0, "btnCancel");
  x += bw + nSpace;
  gWCM.btnHelp = jixButtonGadget(x, nButtonY, bw, bh, Lang("Btns", "Help"), 0, "btnHelp");
  setWindowEnabled(WCM, 1);
  return true;
}

void WCM_Form_Show() {
  if (!guiStarted()) return;
  if (!guiIsImage(gaControlSurfaceImage[0]) || !guiIsImage(gaControlSurfaceImage[1])) catchControlSurfaceImages();
  // Taken at every call, so showing the window again while it is open starts afresh from the
  // settings in force.
  grWCMCtrlSetup = grCtrlSetup;
  if (!guiIsWindow(WCM) && !createfmCtrlSetup()) return;
  setFormPosition(WCM, savedPosition(), -1, false);
  const tyCtrlSetup& w = grWCMCtrlSetup;

  guiClearGadgetItems(gWCM.cboController);
  for (int n : {JIX_CTRL_BCF2000, JIX_CTRL_BCR2000}) jixAddGadgetItem(gWCM.cboController, decodeControllerL(n), n);
  // With no model set, nothing is selected; the user's first choice then counts as a change from
  // -1.
  showItem(gWCM.cboController, w.nController ? itemWithData(gWCM.cboController, w.nController) : -1);
  fillPorts(gWCM.cboMidiInPort, gaMidiInDevice, gnNumMidiInDevs, w.sCtrlMidiIn);
  fillPorts(gWCM.cboMidiOutPort, gaMidiOutDevice, gnNumMidiOutDevs, w.sCtrlMidiOut);
  guiSetGadgetState(gWCM.chkIncludeGoEtc, w.bCtrlIncludeGoEtc ? 1 : 0);
  // Must come after the port lists are filled, as it looks in them for a port named like the
  // model. It may thereby set a port or a configuration in the working copy, and WCM_checkChanged
  // counts that as a change.
  WCM_fcController();

  // The window may already be open and modal, in which case the state is not set a second time.
  if (!gaWindowProps[WCM].bModal) setWindowModal(WCM, 1);
  // A modal dialog is left with Escape as with Cancel: the working copy is
  // dropped, as a user of any other modal dialog expects.
  cancelOnEscape(WCM);
  setWindowVisible(WCM, 1);
  guiSetActiveWindow(WCM);
}

void WCM_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WCM || !guiIsWindow(WCM)) return;
  // Closing the window asks about changes that are not applied; Escape, below, drops them without
  // asking.
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WCM_closeWindow();
    return;
  }
  if (ev.kind == GUI_EVENT_MENU && ev.menu == JIX_mnuKeyboardEscape) {
    WCM_btnCancel_Click();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int g = ev.gadget;
  if (ev.type == GUI_TYPE_LEFT_CLICK) {
    if (g == gWCM.btnOK) WCM_btnOK_Click();
    else if (g == gWCM.btnCancel) WCM_btnCancel_Click();
    else if (g == gWCM.btnHelp) displayHelpTopic("ControllerMIDISetup.htm");
    return;
  }
  if (ev.type != GUI_TYPE_CHANGE) return;
  tyCtrlSetup& w = grWCMCtrlSetup;
  if (g == gWCM.chkIncludeGoEtc) {
    const bool bInclude = guiGetGadgetState(g) == 1;
    // An event that leaves the box as the copy has it needs no redrawing.
    if (bInclude == w.bCtrlIncludeGoEtc) return;
    w.bCtrlIncludeGoEtc = bInclude;
    WCM_displayCtrlDetail();
    return;
  }
  // Tested before chosenByUser, which writes to the gadget's datum and so must see just the four
  // combos.
  if (g != gWCM.cboController && g != gWCM.cboCtrlConfig && g != gWCM.cboMidiInPort && g != gWCM.cboMidiOutPort) return;
  if (!chosenByUser(g)) return;
  const int nItem = guiGetGadgetState(g);
  logKeyEvent("WCM_EventHandler", getGadgetName(g) + " = " + (nItem >= 0 ? guiGetGadgetItemText(g, nItem) : ""));
  if (g == gWCM.cboController) {
    w.nController = selectedData(g);
    // The configurations offered depend on the model, so the list is filled again, not just the
    // picture redrawn.
    WCM_fcController();
  } else if (g == gWCM.cboCtrlConfig) {
    w.nCtrlConfig = selectedData(g);
    WCM_displayCtrlDetail();
  } else if (g == gWCM.cboMidiInPort) {
    w.sCtrlMidiIn = chosenPortName(g, gaMidiInDevice);
    // The port just chosen is kept, since only an empty name is filled in; the other port may
    // still be taken by the model's name.
    WCM_fcController();
  } else {
    w.sCtrlMidiOut = chosenPortName(g, gaMidiOutDevice);
    WCM_fcController();
  }
}

void WCM_btnOK_Click() {
  WCM_applyChanges();
  WCM_Form_Unload();
}

void WCM_btnCancel_Click() {
  WCM_Form_Unload();  // the working copy is dropped
}

// Without changes the window closes at once. With changes, Yes applies them, No drops them, and
// Cancel does neither and leaves the window open.
void WCM_closeWindow() {
  if (!WCM_checkChanged()) {
    WCM_btnCancel_Click();
    return;
  }
  const int nAnswer =
      jixMessageRequester(Lang("WCM", "Window"), Lang("Common", "ApplyChanges"), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (nAnswer == IDYES) WCM_btnOK_Click();
  else if (nAnswer == IDNO) WCM_btnCancel_Click();
}

// Does nothing when the window is already gone. The position is read while the window still
// exists, and the gadget numbers are cleared last, so that later calls do not use them.
void WCM_Form_Unload() {
  if (!guiIsWindow(WCM)) return;
  getFormPosition(WCM, savedPosition(), false);
  unsetWindowModal(WCM);
  jixCloseWindow(WCM);
  gWCM = tyWCM();
}

void WCM_applyChanges() {
  tyCtrlSetup& w = grWCMCtrlSetup;
  // In use by the rule a production read applies (one port named is
  // enough), so that a surface applied here works the same before and after
  // its production is saved and opened again.
  w.bCtrlActive = ctrlSetupUsable(w);
  // Must be asked before the copy replaces the settings, since afterwards the two would not
  // differ. The bCtrlActive just set is not among the fields compared.
  const bool bChanged = WCM_checkChanged();
  // A device number noted for a port by another name, or for a surface now
  // out of use, would carry the surface's traffic on the old port until the
  // ports are next opened: it is dropped and found again then.
  const tyCtrlSetup& s = grCtrlSetup;
  const bool bKeepNumbers = w.bCtrlActive && s.bCtrlActive;
  // A number is kept only for an unchanged name on a surface in use before and after. If just the
  // input port was changed, the input becomes -1 and the output keeps its number.
  w.nCtrlMidiInPort = bKeepNumbers && w.sCtrlMidiIn == s.sCtrlMidiIn ? s.nCtrlMidiInPort : -1;
  w.nCtrlMidiOutPort = bKeepNumbers && w.sCtrlMidiOut == s.sCtrlMidiOut ? s.nCtrlMidiOutPort : -1;
  // A change applied earlier and not yet saved stays a reason for saving.
  w.bCtrlChanged = bChanged || s.bCtrlChanged;
  grCtrlSetup = w;
  // Raised also when this OK changed nothing but an earlier change is still unsaved, as the flag
  // was carried over above.
  if (grCtrlSetup.bCtrlChanged) gbCtrlSurfaceSettingsChanged = true;
  // The set-up is the production's, written to the recovery file as well,
  // which follows the time of the last change.
  if (bChanged) gqLastChangeTime = sysMilliseconds();
  setFileSave(false);
  // The faders window behind shows its assignment labels for the model now chosen.
  WCN_drawFaderAssignmentsIfReqd();
}

// Compares what the user can set here; port numbers and bCtrlActive are left out, being derived on
// applying. The result is also written to the working copy's bCtrlChanged, which WCM_applyChanges
// then combines with the earlier flag.
bool WCM_checkChanged() {
  tyCtrlSetup& w = grWCMCtrlSetup;
  const tyCtrlSetup& s = grCtrlSetup;
  w.bCtrlChanged = w.nController != s.nController || w.nCtrlConfig != s.nCtrlConfig ||
                   w.sCtrlMidiIn != s.sCtrlMidiIn || w.sCtrlMidiOut != s.sCtrlMidiOut ||
                   w.bCtrlIncludeGoEtc != s.bCtrlIncludeGoEtc;
  return w.bCtrlChanged;
}

void WCM_displayCtrlDetail() {
  // Cleared before the canvas is tested, so that no labels remain when nothing can be drawn.
  gaWCMLabel.clear();
  if (!guiIsGadget(gWCM.cvsCtrlDetail)) return;
  const tyCtrlSetup& w = grWCMCtrlSetup;
  const std::vector<int> aConfigs = configsOf(w.nController);
  // The labels and the information line need a configuration that belongs to the chosen model;
  // otherwise the picture stands alone.
  const bool bConfig = std::find(aConfigs.begin(), aConfigs.end(), w.nCtrlConfig) != aConfigs.end();
  if (guiStartDrawingCanvas(gWCM.cvsCtrlDetail)) {
    if (guiIsFont(kGeneralFont)) guiDrawingFont(kGeneralFont);
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), kBlack);
    if (isSurfaceModel(w.nController)) {
      // Image 0 is the BCF2000's picture, image 1 the BCR2000's.
      const int nImage = gaControlSurfaceImage[w.nController == JIX_CTRL_BCF2000 ? 0 : 1];
      const int nPictureX = sx(kPictureX);
      if (guiIsImage(nImage)) guiDrawImage(nImage, nPictureX, sy(kPictureY));
      // Measured on the loaded image, with the scaled planned width in its place when there is
      // none, so that the labels can be drawn without the picture.
      const int nPictureRight = nPictureX + (guiIsImage(nImage) ? guiImageWidth(nImage) : sx(kPictureWidth));
      guiDrawingMode(GUI_DRAW_TRANSPARENT);
      if (bConfig) drawConfiguration(w.nController, w.nCtrlConfig, w.bCtrlIncludeGoEtc, nPictureRight);
    }
    guiStopDrawing();
  }
  // Stays empty without a valid configuration, which wipes the text of the model shown before.
  std::string sInfo;
  if (bConfig) {
    const bool bBCF = w.nController == JIX_CTRL_BCF2000;
    sInfo = LangWithParams("WCM", bBCF ? "lblInfoBCF" : "lblInfoBCR", decodeController(w.nController),
                           bBCF ? "94" : "110");
  }
  guiSetGadgetText(gWCM.lblInfo, sInfo);
}

// Brings everything that depends on the model into line: ports still unset, the list of
// configurations, the one selected, and the picture. The port and model lists must already be
// filled.
void WCM_fcController() {
  tyCtrlSetup& w = grWCMCtrlSetup;
  if (isSurfaceModel(w.nController)) {
    const std::string sKeyword = decodeController(w.nController);
    takePortNamedForModel(gWCM.cboMidiInPort, w.sCtrlMidiIn, sKeyword);
    takePortNamedForModel(gWCM.cboMidiOutPort, w.sCtrlMidiOut, sKeyword);
  }
  const int nCombo = gWCM.cboCtrlConfig;
  guiClearGadgetItems(nCombo);
  for (int n : configsOf(w.nController)) jixAddGadgetItem(nCombo, decodeCtrlConfigL(n), n);
  // The configuration is kept when the model has it, otherwise the first is taken: going from
  // BCR2000 preset B to the BCF2000 selects its preset A.
  int nItem = itemWithData(nCombo, w.nCtrlConfig);
  if (nItem < 0 && guiCountGadgetItems(nCombo) > 0) nItem = 0;
  showItem(nCombo, nItem);
  // Read back from the combo, so that the copy agrees with what is shown; with no model the list
  // is empty and this gives 0.
  w.nCtrlConfig = selectedData(nCombo);
  WCM_displayCtrlDetail();
}

// Centres the lines of the text as a block in the box. It measures text, so drawing must already
// be open with its font set.
void WCM_drawItem(const std::string& sText, int x, int y, int nWidth, int nHeight) {
  const std::vector<std::string> aLines = splitAt(sText, '\n');
  const int nLineHeight = guiTextHeight("Wg");
  const int nStep = nLineHeight + nLineHeight / 2;
  // The lines stand one and a half line heights apart, with no gap after the last. With a line
  // height of 16, three lines take 3 * 24 - 8 = 64; in a box of 134 they start at 35, 59 and 83.
  const int nBlock = static_cast<int>(aLines.size()) * nStep - nLineHeight / 2;
  std::vector<int> aLineY;
  for (size_t i = 0; i < aLines.size(); i++) aLineY.push_back((nHeight - nBlock) / 2 + static_cast<int>(i) * nStep);
  drawItemAt(aLines, aLineY, x, y, nWidth, nHeight);
}
