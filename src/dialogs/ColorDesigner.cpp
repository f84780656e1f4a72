// The colour scheme designer: a work copy of one scheme shown item by item,
// its colours picked, swapped, reset, copied and pasted with the default
// colours kept in step, the next-cue setting with its sample, and the
// scheme saved, saved under another name, deleted, exported or imported.
#include "dialogs/fmColorScheme.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "dialogs/fmOptions.h"
#include "mainwin/MainWindowLayout.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

// Edits are made in grWorkScheme while grWorkSchemeOrig keeps the scheme as last loaded or saved;
// comparing the two gives bChanged, which enables Save and decides whether the user is asked about
// saving. WCS_loadScheme fills both from gaColorScheme, the handlers change the work copy, redraw
// and end in WCS_setButtons, and a save puts the copy back into gaColorScheme and the colour file.
// Swatch clicks, swap, reset, copy and paste act on the row in nSelectedItem, so a row must be
// selected before it is changed. The scheme in force, grColorScheme, is replaced on OK, on import
// and when unsaved changes are saved at closing.
tyWCS grWCS;
tyColorScheme grWorkSchemeOrig;

namespace {

constexpr int kBlack = 0x000000;
// The same value in all three bytes gives a grey, so the order of red and blue in a colour number
// does not matter here.
constexpr int kSelectedBack = 187 | (187 << 8) | (187 << 16);
constexpr int kRowBack = 250 | (250 << 8) | (250 << 16);
constexpr int kNormalFont = 1, kBoldFont = 2;

tyWindowPos& savedPosition() { return windowPrefs("ColorScheme"); }
std::string C(const char* sKey) { return Lang("WCS", sKey); }
std::string title() { return C("Window"); }

tyColorItem& item(int n) { return grWorkScheme.aColorItem[n]; }

// A gadget number of 0 means there is no canvas. The outline is drawn after the fill, so a swatch
// of the same colour as its row still has a visible edge.
void fillSwatch(int nCanvas, int nColor) {
  if (!nCanvas || !guiStartDrawingCanvas(nCanvas)) return;
  const int w = guiOutputWidth(), h = guiOutputHeight();
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, w, h, nColor);
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(0, 0, w, h, kBlack);
  guiStopDrawing();
}

// The left half the back colour, the right half the text colour.
void fillPair(int nCanvas, const tyColorItem& r) {
  if (!nCanvas || !guiStartDrawingCanvas(nCanvas)) return;
  const int w = guiOutputWidth(), h = guiOutputHeight();
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, w / 2, h, r.nBackColor);
  // The right half takes the odd pixel: a width of 25 gives 12 for the back colour and 13 for the
  // text colour, with no gap at the edge.
  guiBox(w / 2, 0, w - w / 2, h, r.nTextColor);
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(0, 0, w, h, kBlack);
  guiStopDrawing();
}

// Items are added in the order of gaColorScheme. Of several schemes with the same name the first
// is selected, as schemeIndex would find it; with no match the selection is -1 and the caller has
// to deal with that.
void fillSchemeList(const std::string& sSelect) {
  const int n = gWCS.cboScheme;
  guiClearGadgetItems(n);
  int nSelect = -1;
  for (size_t i = 0; i < gaColorScheme.size(); i++) {
    jixAddGadgetItem(n, gaColorScheme[i].sSchemeName, static_cast<long long>(i));
    if (nSelect < 0 && gaColorScheme[i].sSchemeName == sSelect) nSelect = static_cast<int>(i);
  }
  WOP_showItem(n, nSelect);
}

std::string selectedSchemeName() {
  const int nItem = guiGetGadgetState(gWCS.cboScheme);
  return nItem >= 0 ? guiGetGadgetItemText(gWCS.cboScheme, nItem) : "";
}

// Names are compared exactly, letter case included, and the first match wins. Callers must test
// for -1 before using the result as an index.
int schemeIndex(const std::string& sName) {
  for (size_t i = 0; i < gaColorScheme.size(); i++)
    if (gaColorScheme[i].sSchemeName == sName) return static_cast<int>(i);
  return -1;
}

// A row made the selected one, its samples with it: a colour dialog opened
// on a swatch and cancelled leaves the samples showing the row it selected.
void selectRow(int n) {
  WCS_selectItemColor(n);
  WCS_displaySample();
  WCS_displayNXSample();
}

// After a change to the selected item: its row, DF's followers, the samples.
void itemChanged(int n) {
  // The box is unticked before the row is redrawn, because WCS_displayColorItem shows the box from
  // bUseDflt. WCS_setButtons comes last since it marks the selected row, which selectRow has just
  // set.
  WCS_clearUseDfltIfReqd(n);
  WCS_displayColorItem(n);
  if (n == JIX_COL_DF) WCS_updateDefaultColors();
  selectRow(n);
  WCS_setButtons();
}

// An item put back whole (reset or pasted) that uses the default colours
// takes DF's colours as they are now: those it carried may be DF's of
// before, and its box would otherwise be unticked by the copy itself.
void takeDefaultColorsIfUsed(int n) {
  if (n <= 0 || !item(n).bUseDflt) return;
  item(n).nBackColor = item(JIX_COL_DF).nBackColor;
  item(n).nTextColor = item(JIX_COL_DF).nTextColor;
}

// The row a gadget of the item rows belongs to, -1 none.
int rowOf(const std::array<int, JIX_WCS_ROWS>& a, int nGadget) {
  // A row without such a gadget holds 0 and is skipped, so an event with gadget 0 matches no row.
  for (int n = 0; n < JIX_WCS_ROWS; n++)
    if (a[n] && a[n] == nGadget) return n;
  return -1;
}

// Compared in upper case, so "Jix Dark" is refused as well as "JIX DARK".
bool isReserved(const std::string& sName) {
  const std::string s = upperCaseText(sName);
  return s == "JIX DEFAULT" || s == "JIX LIGHT" || s == "JIX DARK";
}

void saveFile() { saveXMLColorFile(colorSaveFolder()); }

}  // namespace

void WCS_Form_Show(int bModal, int nParentWindow) {
  // The plain names are kept in grWCS because the labels may carry a " *" mark, so a label's text
  // cannot serve as the source of the name.
  for (int n = 0; n < JIX_WCS_ROWS; n++) grWCS.asItemName[n] = Lang("WCS", "ColCode" + decodeColorItem(n));
  if (!guiIsWindow(WCS) && !createfmColorScheme(nParentWindow)) return;
  setFormPosition(WCS, savedPosition(), -1, false);
  const tyWCSGadgets& g = gWCS;
  if (gbStdColorFile) {
    setVisible(g.lblInfo, 0);
    setVisible(g.lnHdgSep, 1);
  } else {
    // A folder inside Documents is shown from the Documents folder's name on
    // (that name carries its separator).
    std::string sFolder = gsColorFileFolder;
    std::string sDocs = gsMyDocumentsPath;
    // The closing separator keeps a sibling folder from matching: without it "/home/u/Documents2/"
    // would count as inside "/home/u/Documents".
    if (!sDocs.empty() && sDocs.back() != '/') sDocs += '/';
    // A Documents path of just "/" is left out, as every absolute path would begin with it.
    // Otherwise "/home/u/Documents/Show/" is shown as "Documents/Show/".
    if (sDocs.size() > 1 && sFolder.rfind(sDocs, 0) == 0)
      sFolder = getLastPathComponent(sDocs) + sFolder.substr(sDocs.size());
    guiSetGadgetText(g.lblInfo, LangWithParams("WCS", "UsingProd", sFolder));
    setVisible(g.lblInfo, 1);
    setVisible(g.lnHdgSep, 0);
  }
  grWCS.bSchemesSaved = grWCS.bSchemesDeleted = grWCS.bChanged = false;
  // Kept so that WCS_Form_Unload can tell whether another scheme is in force than when the window
  // opened.
  grWCS.sSchemeAtShow = grColorScheme.sSchemeName;
  fillSchemeList(grColorScheme.sSchemeName);
  // The scheme in force may be one deleted here before a Cancel: the first
  // scheme is shown then, not an empty choice over colours of no scheme.
  if (guiGetGadgetState(g.cboScheme) < 0) WOP_showItem(g.cboScheme, 0);
  // Each action is stored as its item's data, which is what WCS_loadScheme looks up and
  // WCS_cboColNXAction_Click reads back. The list must therefore be filled before a scheme is
  // loaded.
  guiClearGadgetItems(g.cboColNXAction);
  for (int n = 0; n <= 4; n++) jixAddGadgetItem(g.cboColNXAction, decodeColNXActionL(n), n);
  setComboBoxWidth(g.cboColNXAction, guiGadgetWidth(g.cboColNXAction));
  // Measured after the combo box got its final width. The sample runs from 6 pixels right of the
  // box to the right edge of the item list, in the container's own coordinates: a box at 10 of
  // width 150 puts the sample at 166, and with nRight at 592 it is 426 wide and its label 420.
  const int nSampleX = guiGadgetX(g.cboColNXAction) + guiGadgetWidth(g.cboColNXAction) + 6;
  const int nRight = guiGadgetX(g.scaColorItemList) + guiGadgetWidth(g.scaColorItemList) - guiGadgetX(g.cntColNXAction);
  guiResizeGadget(g.cntSampleNX, nSampleX, GUI_KEEP, std::max(20, nRight - nSampleX), GUI_KEEP);
  guiResizeGadget(g.lblSampleNX, GUI_KEEP, GUI_KEEP, std::max(16, nRight - nSampleX - 6), GUI_KEEP);
  WCS_loadScheme(selectedSchemeName());
  WCS_setButtons();
  guiAddKeyboardShortcut(WCS, 13, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WCS, 27, JIX_mnuKeyboardEscape);
  if (bModal && !gaWindowProps[WCS].bModal) setWindowModal(WCS, 1);
  setWindowVisible(WCS, 1);
  guiSetActiveWindow(WCS);
}

// Replaces the work copy without asking, so callers settle unsaved changes first. They also call
// WCS_setButtons afterwards, since bChanged and the buttons still describe the earlier scheme
// until then. An unknown name leaves the work copy as it was.
void WCS_loadScheme(const std::string& sSchemeName) {
  const tyWCSGadgets& g = gWCS;
  // The plain names take away the " *" marks of the scheme shown before.
  for (int n = 0; n < JIX_WCS_ROWS; n++) guiSetGadgetText(g.lblItemDtl[n], grWCS.asItemName[n]);
  const int i = schemeIndex(sSchemeName);
  if (i < 0) return;
  grWorkScheme = grWorkSchemeOrig = gaColorScheme[i];
  grWCS.nSchemeIndex = i;
  for (int n = 0; n < JIX_WCS_ROWS; n++) WCS_displayColorItem(n);
  WCS_selectItemColor(0);
  WCS_displaySample();
  WOP_showItem(g.cboColNXAction, indexForComboBoxData(g.cboColNXAction, grWorkScheme.nColNXAction, 0));
  WCS_displayNXSample();
}

void WCS_displayColorItem(int n) {
  const tyWCSGadgets& g = gWCS;
  // Row 0 has no use-default box, so its bUseDflt is neither shown nor compared.
  if (n > 0) guiSetGadgetState(g.chkUseDflt[n], item(n).bUseDflt ? 1 : 0);
  fillSwatch(g.picBackColor[n], item(n).nBackColor);
  fillSwatch(g.picTextColor[n], item(n).nTextColor);
}

// All rows are repainted, which clears the old highlight without having to know which row had it.
// The samples are not touched, so they must be redrawn after this call; nSelected must be a valid
// row, as it is later used as an index.
void WCS_selectItemColor(int nSelected) {
  const tyWCSGadgets& g = gWCS;
  for (int n = 0; n < JIX_WCS_ROWS; n++) {
    const int nBack = n == nSelected ? kSelectedBack : kRowBack;
    for (int nGadget : {g.cntColorItem[n], g.lblItemDtl[n], g.cntBackColor[n], g.cntTextColor[n]})
      guiSetGadgetColor(nGadget, GUI_COLOR_BACK, nBack);
    const int nFont = n == nSelected ? kBoldFont : kNormalFont;
    if (guiIsFont(nFont)) guiSetGadgetFont(g.lblItemDtl[n], nFont);
  }
  grWCS.nSelectedItem = nSelected;
}

void WCS_displaySample() {
  const tyWCSGadgets& g = gWCS;
  const tyColorItem& r = item(grWCS.nSelectedItem);
  guiSetGadgetColor(g.cntSampleGrid, GUI_COLOR_BACK, r.nBackColor);
  guiSetGadgetColor(g.lblSampleGrid, GUI_COLOR_BACK, r.nBackColor);
  guiSetGadgetColor(g.lblSampleGrid, GUI_COLOR_FRONT, r.nTextColor);
  guiSetGadgetText(g.lblSampleGrid, grWCS.asItemName[grWCS.nSelectedItem]);
}

void WCS_displayNXSample() {
  const tyWCSGadgets& g = gWCS;
  const int n = grWCS.nSelectedItem;
  // Rows after JIX_COL_QN have no next-cue colours to show, so the sample is hidden until an
  // earlier row is selected.
  if (n > JIX_COL_QN) {
    setVisible(g.cntSampleNX, 0);
    return;
  }
  int nBack = 0, nText = 0;
  setNXColorsForItemColors(n, item(n).nBackColor, item(n).nTextColor, nBack, nText);
  guiSetGadgetColor(g.cntSampleNX, GUI_COLOR_BACK, nBack);
  guiSetGadgetColor(g.lblSampleNX, GUI_COLOR_BACK, nBack);
  guiSetGadgetColor(g.lblSampleNX, GUI_COLOR_FRONT, nText);
  guiSetGadgetText(g.lblSampleNX, grWCS.asItemName[n]);
  setVisible(g.cntSampleNX, 1);
}

// The remembered own colours are not compared. Ticking an unaltered row's box and unticking it
// again therefore brings the row back to unaltered.
bool WCS_checkItemAltered(int n) {
  const tyColorItem &a = grWorkScheme.aColorItem[n], &b = grWorkSchemeOrig.aColorItem[n];
  return a.nBackColor != b.nBackColor || a.nTextColor != b.nTextColor || (n > 0 && a.bUseDflt != b.bUseDflt);
}

void WCS_setButtons() {
  const tyWCSGadgets& g = gWCS;
  const int s = grWCS.nSelectedItem;
  const bool bAltered = WCS_checkItemAltered(s);
  // The mark is refreshed for the selected row alone, so this must run while the changed row is
  // still selected.
  guiSetGadgetText(g.lblItemDtl[s], grWCS.asItemName[s] + (bAltered ? " *" : ""));
  // Worked out afresh on each call instead of being set by the handlers, so changing a colour back
  // by hand also disables Save again.
  bool bChanged = grWorkScheme.nColNXAction != grWorkSchemeOrig.nColNXAction;
  for (int n = 0; n < JIX_WCS_ROWS && !bChanged; n++) bChanged = WCS_checkItemAltered(n);
  grWCS.bChanged = bChanged;
  fillPair(g.cvsCopy, item(s));
  if (grWCS.bItemCopied) fillPair(g.cvsPaste, grWCS.rCopiedItem);
  setEnabled(g.btnCopy, 1);
  setVisible(g.cvsCopy, 1);
  setEnabled(g.btnPaste, grWCS.bItemCopied ? 1 : 0);
  setVisible(g.cvsPaste, grWCS.bItemCopied ? 1 : 0);
  setEnabled(g.btnResetItem, bAltered ? 1 : 0);
  setEnabled(g.btnSave, bChanged ? 1 : 0);
  setEnabled(g.btnDelete, grWorkScheme.bBuiltIn ? 0 : 1);
  setEnabled(g.btnExport, grWorkScheme.bBuiltIn ? 0 : 1);
}

// Followers take DF's colours but keep their ticks and their remembered own colours, so unticking
// one later can still restore what it had.
void WCS_updateDefaultColors() {
  for (int n = 1; n < JIX_WCS_ROWS; n++) {
    if (!item(n).bUseDflt) continue;
    item(n).nBackColor = item(JIX_COL_DF).nBackColor;
    item(n).nTextColor = item(JIX_COL_DF).nTextColor;
    WCS_displayColorItem(n);
  }
}

void WCS_clearUseDfltIfReqd(int n) {
  tyColorItem& r = item(n);
  const tyColorItem& d = item(JIX_COL_DF);
  // A ticked row must match DF in both colours. If DF has back 0xFFFFFF and text 0, a ticked row
  // given back 0x00FF00 loses its tick, even though its text colour still matches.
  if (n <= 0 || !r.bUseDflt || (r.nBackColor == d.nBackColor && r.nTextColor == d.nTextColor)) return;
  r.bUseDflt = 0;
  guiSetGadgetState(gWCS.chkUseDflt[n], 0);
}

void WCS_rowGadget_Click(int n) {
  selectRow(n);
  WCS_setButtons();
  guiSetActiveGadget(gWCS.txtDummy);
}

// Any value other than "BACK" means the text colour. DF's followers and the use-default box are
// left to the caller.
void WCS_setItemColor(const std::string& sWhich, int nColor) {
  const int n = grWCS.nSelectedItem;
  (sWhich == "BACK" ? item(n).nBackColor : item(n).nTextColor) = nColor;
  fillSwatch(sWhich == "BACK" ? gWCS.picBackColor[n] : gWCS.picTextColor[n], nColor);
  WCS_displaySample();
  WCS_displayNXSample();
}

void WCS_picColor_Click(const std::string& sWhich) {
  const int n = grWCS.nSelectedItem;
  const int nOld = sWhich == "BACK" ? item(n).nBackColor : item(n).nTextColor;
  const int nNew = guiColorRequester(title(), nOld);
  // A negative answer means that no colour was chosen; the same colour again changes nothing
  // either.
  if (nNew >= 0 && nNew != nOld) {
    WCS_setItemColor(sWhich, nNew);
    if (n == JIX_COL_DF) WCS_updateDefaultColors();
    WCS_clearUseDfltIfReqd(n);
  }
  // Needed after a cancelled dialog too: the event handler has selected the row without updating
  // the buttons, which may still belong to the row selected before.
  WCS_setButtons();
  guiSetActiveGadget(gWCS.txtDummy);
}

void WCS_chkUseDflt_Click(int n) {
  if (n <= 0) return;
  tyColorItem& r = item(n);
  const bool bTicked = guiGetGadgetState(gWCS.chkUseDflt[n]) == 1;
  // With no change of state there is nothing to do, and a second tick would overwrite the
  // remembered own colours with DF's.
  if (bTicked == static_cast<bool>(r.bUseDflt)) return;
  if (bTicked) {
    // The own colours are put aside before DF's replace them. A row with back 0x0000FF gets that
    // value back when unticked.
    r.nOwnBackColor = r.nBackColor;
    r.nOwnTextColor = r.nTextColor;
    r.bOwnColorsSaved = 1;
    r.nBackColor = item(JIX_COL_DF).nBackColor;
    r.nTextColor = item(JIX_COL_DF).nTextColor;
  } else if (r.bOwnColorsSaved) {
    // A row that arrived ticked, with no own colours remembered, keeps the default colours it
    // shows when it is unticked.
    r.nBackColor = r.nOwnBackColor;
    r.nTextColor = r.nOwnTextColor;
  }
  r.bUseDflt = bTicked ? 1 : 0;
  WCS_displayColorItem(n);
  WCS_rowGadget_Click(n);
}

void WCS_cboScheme_Click() {
  // A scheme saved under a new name is shown rather than the one picked.
  if (grWCS.bChanged &&
      jixMessageRequester(title(), Lang("Common", "SaveChanges"), MB_YESNO | MB_ICONQUESTION) == IDYES)
    WCS_btnSave_Click();
  // The list is read after the save, because saving under a new name changes its selection. If the
  // user declined to save, the edits are lost here.
  WCS_loadScheme(selectedSchemeName());
  WCS_setButtons();
}

void WCS_cboColNXAction_Click() {
  grWorkScheme.nColNXAction = static_cast<int>(getCurrentItemData(gWCS.cboColNXAction, 0));
  WCS_displayNXSample();
  WCS_setButtons();
}

void WCS_btnSave_Click() {
  if (grWorkScheme.bBuiltIn) {
    // The user may give up in the prompt, so a return from this method does not mean the scheme
    // was saved. Callers that depend on it test bChanged afterwards.
    WCS_saveAsPrompt();
    return;
  }
  const int i = schemeIndex(grWorkScheme.sSchemeName);
  if (i >= 0) {
    gaColorScheme[i] = grWorkScheme;
    // The two copies are made equal before WCS_setButtons compares them; otherwise the scheme
    // would still count as changed.
    grWorkSchemeOrig = grWorkScheme;
    saveFile();
    grWCS.bSchemesSaved = true;
  }
  WCS_setButtons();
}

// The loop ends with an empty name (given up), an unused name, or a used one the user agrees to
// replace. A reserved name or a refused replacement asks again.
void WCS_saveAsPrompt() {
  int nTarget = -1;
  std::string sName;
  while (true) {
    sName = trimBlanks(guiInputRequester(title(), C("SaveAsPrompt"), ""));
    if (sName.empty()) break;
    if (isReserved(sName)) {
      jixMessageRequester(title(), LangWithParams("WCS", "Reserved", sName), MB_OK);
      continue;
    }
    nTarget = schemeIndex(sName);
    if (nTarget < 0) break;
    if (jixMessageRequester(title(), LangWithParams("WCS", "AlreadyUsed", sName) + "\n" + C("Replace"),
                            MB_YESNO | MB_ICONQUESTION) == IDYES)
      break;
  }
  if (!sName.empty()) {
    grWorkScheme.sSchemeName = sName;
    grWorkScheme.bBuiltIn = 0;
    if (nTarget < 0) {
      nTarget = static_cast<int>(gaColorScheme.size());
      // nTarget is one past the last scheme here, for example 5 when there are 5, so room must be
      // made before the scheme is written at that index.
      checkMaxScheme(nTarget);
    }
    gaColorScheme[nTarget] = grWorkScheme;
    grWorkSchemeOrig = grWorkScheme;
    saveFile();
    grWCS.bSchemesSaved = true;
    grWCS.nSchemeIndex = nTarget;
    // The refilled list selects the new name, which WCS_btnOK_Click then reads to decide the
    // scheme in force.
    fillSchemeList(sName);
  }
  WCS_setButtons();
}

void WCS_btnDelete_Click() {
  if (grWorkScheme.bBuiltIn) return;
  const std::string sName = grWorkScheme.sSchemeName;
  if (jixMessageRequester(title(), LangWithParams("WCS", "DelScheme", sName), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // A scheme saved over a built-in one gives its place back to the built-in
  // scheme: the places of the built-in schemes are fixed, and the colour
  // file holds only the schemes after them.
  for (size_t i = gaColorScheme.size(); i-- > 1;) {
    // The loop runs from the last place down to place 1, so erasing an entry does not shift those
    // still to be visited. Place 0 is not touched, which leaves a scheme to show afterwards.
    if (gaColorScheme[i].sSchemeName != sName) continue;
    if (i < JIX_BUILT_IN_SCHEMES) gaColorScheme[i] = gaBuiltInScheme[i];
    else gaColorScheme.erase(gaColorScheme.begin() + static_cast<long>(i));
  }
  grWCS.bSchemesDeleted = true;
  saveFile();
  fillSchemeList(gaColorScheme[0].sSchemeName);
  WCS_loadScheme(gaColorScheme[0].sSchemeName);
  WCS_setButtons();
}

void WCS_btnImport_Click() {
  if (grWCS.bChanged) {
    const int nAnswer = jixMessageRequester(title(), Lang("Common", "SaveChanges"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return;
    if (nAnswer == IDYES) WCS_btnSave_Click();
  }
  std::string sStart = trimBlanks(gsCueFolder);
  if (sStart.empty()) sStart = trimBlanks(grGeneralOptions.sInitDir);
  const std::string sPattern = Lang("Requesters", "ColorScheme") + " (*.jixcs)|*.jixcs";
  const std::string sFile = guiOpenFileRequester(C("btnImport"), sStart, sPattern, 0, false);
  if (sFile.empty()) return;
  const int n = importColorScheme(sFile);
  if (n < 0) return;
  // The imported scheme comes into force at once, and a later Cancel does not bring the former one
  // back.
  grColorScheme = gaColorScheme[n];
  // The imported scheme is kept in the colour file at once: it is current
  // now, and a scheme the file does not hold would be gone at the next start.
  saveFile();
  grWCS.bSchemesSaved = true;
  fillSchemeList(gaColorScheme[n].sSchemeName);
  WCS_loadScheme(gaColorScheme[n].sSchemeName);
  WCS_setButtons();
}

void WCS_btnOK_Click() {
  if (grWCS.bChanged) {
    WCS_btnSave_Click();
    // Still changed means that the save was given up, so the window stays open with the edits.
    if (grWCS.bChanged) return;
  }
  // The choice is taken from the list, so a scheme that was just picked and not edited comes into
  // force as well.
  const int i = schemeIndex(selectedSchemeName());
  if (i >= 0) grColorScheme = gaColorScheme[i];
  grWCS.bChanged = false;
  WCS_Form_Unload();
}

void WCS_btnCancel_Click() {
  // Cleared first so that WCS_Form_Unload does not ask about saving. Schemes already saved,
  // imported or deleted stay so; Cancel drops just the unsaved edits.
  grWCS.bChanged = false;
  WMN_setFormColors();
  WCS_Form_Unload();
}

// OK and Cancel clear bChanged before calling this, so the question is for other ways of closing.
// The window stays open on the Cancel answer, or when a save is given up.
void WCS_Form_Unload() {
  if (!guiIsWindow(WCS)) return;
  if (grWCS.bChanged) {
    const int nAnswer = jixMessageRequester(title(), Lang("Common", "SaveChanges"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return;
    if (nAnswer == IDYES) {
      WCS_btnSave_Click();
      if (grWCS.bChanged) return;
      const int i = schemeIndex(selectedSchemeName());
      if (i >= 0) grColorScheme = gaColorScheme[i];
    }
  }
  // The position must be read while the window still exists.
  getFormPosition(WCS, savedPosition(), false);
  unsetWindowModal(WCS);
  jixCloseWindow(WCS);
  // All gadget numbers go back to their initial values, so none of the closed window's gadgets is
  // used by mistake.
  gWCS = tyWCSGadgets();
  if (grWCS.bSchemesSaved || grColorScheme.sSchemeName != grWCS.sSchemeAtShow) WOP_colorSchemeDesignerModReturn();
  // The scheme in force and the choices stay as they were left, but a
  // deleted scheme is no longer offered nor kept as a mode's choice.
  if (grWCS.bSchemesDeleted) WOP_colorSchemesDeleted();
}

// The window's close button acts as OK, so it saves and applies, while Escape acts as Cancel.
void WCS_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WCS || !guiIsWindow(WCS)) return;
  const tyWCSGadgets& g = gWCS;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WCS_btnOK_Click();
    return;
  }
  if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == JIX_mnuKeyboardReturn && getEnabled(g.btnOK)) WCS_btnOK_Click();
    else if (ev.menu == JIX_mnuKeyboardEscape) WCS_btnCancel_Click();
    return;
  }
  if (ev.kind != GUI_EVENT_GADGET) return;
  const int n = ev.gadget, t = ev.type;
  int r = -1;
  // r is set within the conditions, each branch using the row its own test found. The order
  // matters: the general left-click branch further down is reached when no row gadget matched.
  if ((t == GUI_TYPE_FOCUS || t == GUI_TYPE_LEFT_CLICK) && (r = rowOf(g.lblItemDtl, n)) >= 0) {
    WCS_rowGadget_Click(r);
  } else if (t == GUI_TYPE_LEFT_CLICK && (r = rowOf(g.picBackColor, n)) >= 0) {
    selectRow(r);
    WCS_picColor_Click("BACK");
  } else if (t == GUI_TYPE_LEFT_CLICK && (r = rowOf(g.picTextColor, n)) >= 0) {
    selectRow(r);
    WCS_picColor_Click("TEXT");
  } else if (t == GUI_TYPE_CHANGE && (r = rowOf(g.chkUseDflt, n)) >= 0) {
    WCS_chkUseDflt_Click(r);
  } else if (t == GUI_TYPE_CHANGE && n == g.cboScheme) {
    if (!WOP_chosenByUser(n)) return;
    logKeyEvent("WCS_EventHandler", getGadgetName(n) + " = " + selectedSchemeName());
    WCS_cboScheme_Click();
  } else if (t == GUI_TYPE_CHANGE && n == g.cboColNXAction) {
    if (WOP_chosenByUser(n)) WCS_cboColNXAction_Click();
  } else if (t == GUI_TYPE_LEFT_CLICK) {
    const int s = grWCS.nSelectedItem;
    if (n == g.btnSwap) {
      // On a ticked row the swapped colours no longer match DF's, so itemChanged unticks it,
      // unless both colours are the same.
      std::swap(item(s).nBackColor, item(s).nTextColor);
      itemChanged(s);
    } else if (n == g.btnResetItem) {
      item(s) = grWorkSchemeOrig.aColorItem[s];
      takeDefaultColorsIfUsed(s);
      itemChanged(s);
    } else if (n == g.btnCopy) {
      // The copied item is kept apart from the work copy and loading a scheme does not clear it,
      // so an item can be pasted into another scheme.
      grWCS.rCopiedItem = item(s);
      grWCS.bItemCopied = true;
      WCS_setButtons();
    } else if (n == g.btnPaste) {
      if (grWCS.bItemCopied) {
        item(s) = grWCS.rCopiedItem;
        takeDefaultColorsIfUsed(s);
        itemChanged(s);
      }
    } else if (n == g.btnSave) {
      WCS_btnSave_Click();
    } else if (n == g.btnSaveAs) {
      WCS_saveAsPrompt();
    } else if (n == g.btnDelete) {
      WCS_btnDelete_Click();
    } else if (n == g.btnExport) {
      // The work copy is exported, so edits not yet saved go into the exported scheme.
      exportColorScheme(grWorkScheme);
    } else if (n == g.btnImport) {
      WCS_btnImport_Click();
    } else if (n == g.btnOK) {
      WCS_btnOK_Click();
    } else if (n == g.btnCancel) {
      WCS_btnCancel_Click();
    } else if (n == g.btnHelp) {
      displayHelpTopic("jix_colors.htm");
    }
  }
}
