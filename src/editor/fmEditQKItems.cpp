// The lighting panel's DMX rows and what works on them: the current row and
// its marker, an item text checked and stored, the side buttons that move,
// insert and remove rows, the DMX values summary, the value sliders, the
// two fade actions and their times, the live DMX test and Reset.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/DMX.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQK.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanels.h"

namespace {

// The rows the panel lays out. Every loop and range test below runs 0 to kRows - 1, and the same
// number indexes the gadget arrays and the sub-cue's aDMXSendItem, so both must hold at least this
// many.
constexpr int kRows = JIX_WQK_ITEMS;
constexpr int kBlue = 0xFF0000, kLightGrey = 0xE8E8E8;
// Matched against nStdButtonType in the gadget properties to find a side button, and passed as the
// argument of WQK_imgButtonTBS_Click.
constexpr int kUp = 3, kDown = 4, kInsert = 12, kRemove = 13;

// Guards whatever touches the edited sub-cue. The index is tested first, so aSub is not read when
// no sub-cue is being edited.
bool editingK() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeK; }
// Call it after editingK() has returned true: it indexes aSub without a test of its own.
tySub& edited() { return aSub[nEditSubPtr]; }
std::string K(const char* sKey) { return Lang("WQK", sKey); }
// A row holding just a comment, such as "//spare", counts as filled, so it keeps its place among
// the rows and can be moved like an item.
bool filled(const tyDMXSendItem& r) { return !trimBlanks(r.sDMXItemStr).empty(); }
// Rows count from 0 in the code but from 1 for the operator: row 0 gives the label's text followed
// by " [1]".
std::string rowCaption(int nLabel, int nRow) {
  return guiGetGadgetText(nLabel) + " [" + std::to_string(nRow + 1) + "]";
}

// Reads rWQK.nCurrentItem for the colour, so a change of current row must be stored before the
// markers are drawn.
void drawMarker(int nRow) {
  const int c = gWQK.cvsItemNo[nRow];
  if (!guiIsGadget(c) || !guiStartDrawingCanvas(c)) return;
  const int nColour = nRow == rWQK.nCurrentItem ? kBlue : kLightGrey;
  // The top byte makes the colour opaque: 0xFF000000 with kBlue gives 0xFFFF0000.
  guiBox(0, 0, guiGadgetWidth(c), guiGadgetHeight(c), 0xFF000000LL | nColour);
  guiStopDrawing();
}

// The index of the last filled row, with empty rows before it allowed. The result 0 means either
// that row 0 alone is filled or that no row is, so a caller that must tell them apart tests
// filled() as well.
int lastFilled(const tySub& s) {
  int n = 0;
  for (int i = 0; i < kRows; i++)
    if (filled(s.aDMXSendItem[static_cast<size_t>(i)])) n = i;
  return n;
}

// Goes through all the buttons instead of stopping at the first match, so each gadget of that type
// gets the same state. An empty tip leaves the button's present tooltip as it is.
void enableTBSButton(int nButtonType, bool bEnabled, const std::string& sTip) {
  for (int g : gWQK.imgButtonTBS) {
    if (!guiIsGadget(g) || gaGadgetProps[g - 4096].nStdButtonType != nButtonType) continue;
    setEnabled(g, bEnabled ? 1 : 0);
    if (!sTip.empty()) jixGadgetToolTip(g, sTip);
  }
}

// The edited sub-cue's rows differ from those saved for Reset.
bool itemsDifferFromBaseline() {
  // The saved rows belong to one sub-cue. For another one there is nothing to compare with, and
  // the answer is false.
  if (!editingK() || nEditSubPtr != rWQK.nInitSubPtr) return false;
  const tySub& s = edited();
  for (size_t i = 0; i < static_cast<size_t>(kRows); i++)
    if (s.aDMXSendItem[i].sDMXItemStr != rWQK.aInitDMXItem[i].sDMXItemStr) return true;
  return false;
}

// The cue's row in the cue list shows the values and length just stored.
void showInCueList() {
  if (editingK() && nEditCuePtr > 0) loadGridRow(nEditCuePtr);
}

// Both the sends after an edit and those asked for through WQK_doLiveDMXTestIfReqd pass through
// here, so with the live test off neither reaches the DMX output.
void sendLive(bool bReset) {
  if (!rWQK.bLiveDMXTest || !editingK()) return;
  prepareDMXForSend(nEditSubPtr, false, true, bReset, false, false);
}

// What a fade field shows for its action.
void showFadeField(int i, int nAction, int nTime) {
  // Action 1 shows a default time that can't be edited, action 2 shows the sub-cue's own time for
  // editing, and for other actions the field and its unit label are hidden and their text is left
  // alone.
  const bool bShown = nAction == 1 || nAction == 2;
  setVisible(gWQK.txtFadeTime[i], bShown ? 1 : 0);
  setVisible(gWQK.lblSeconds[i], bShown ? 1 : 0);
  if (!bShown) return;
  setEnabled(gWQK.txtFadeTime[i], nAction == 2 ? 1 : 0, 1);
  guiSetGadgetText(gWQK.txtFadeTime[i], timeToStringD(nTime));
}

// A row's tooltip names its item, or gives the format hint when it is empty.
void setRowToolTip(const tySub& s, int nRow) {
  static const std::string sHint = K("txtDMXItemStrTT");
  const std::string sItem = trimBlanks(s.aDMXSendItem[static_cast<size_t>(nRow)].sDMXItemStr);
  jixGadgetToolTip(gWQK.txtDMXItemStr[nRow], sItem.empty() ? sHint : sItem);
}

void afterActionOrTime() {
  buildLightingMessage();
  buildDisplayInfoForSub(nEditSubPtr);
}

// The shared steps of the two action combos.
void storeAction(int tySub::*pAction, int nCombo, int nLabel, int nTimeField) {
  if (!editingK()) return;
  tySub& s = edited();
  const int nItem = preChangeSubL(s.*pAction, guiGetGadgetText(nLabel));
  const int nNew = std::max(0, static_cast<int>(getCurrentItemData(nCombo, 0)));
  s.*pAction = nNew;
  afterActionOrTime();
  if (pAction == &tySub::nLTDefFadeAction) WQK_fcDefFadeAction();
  WQK_fcFadeOutOthersAction();
  s.nSubDuration = getSubLength(nEditSubPtr, true);
  postChangeSubL(nItem, nNew);
  showInCueList();
  WQK_doLiveDMXTestIfReqd(0);
  // Just action 2 leaves the time field open for typing, so the focus moves there for that choice
  // alone.
  if (nNew == 2) guiSetActiveGadget(nTimeField);
}

// The shared steps of the two time fields.
int storeTime(int nField, int nLabel, int tySub::*pTime, bool bDefault) {
  if (rWQK.bInValidate) return 1;
  rWQK.bInValidate = true;
  const std::string sText = guiGetGadgetText(nField);
  // An empty field is allowed and skips the check; it is stored further down as -2, which keeps it
  // apart from an entered time of 0.
  if (!trimBlanks(sText).empty()) {
    if (!validateTimeFieldD(sText, guiGetGadgetText(nLabel), false, false, 0, true)) {
      rWQK.bInValidate = false;
      return 0;
    }
    // The accepted text is written back to the field, and the time is then read from the field
    // again, so what is stored is what the operator sees.
    if (sText != gsValidatedText) guiSetGadgetText(nField, gsValidatedText);
  }
  if (editingK()) {
    tySub& s = edited();
    const std::string sNow = trimBlanks(guiGetGadgetText(nField));
    const int t = sNow.empty() ? -2 : stringToTime(sNow);
    const int nItem = preChangeSubL(s.*pTime, guiGetGadgetText(nLabel));
    s.*pTime = t;
    afterActionOrTime();
    // The fade-out-others field may be showing a default that depends on the time just stored.
    if (bDefault) WQK_fcFadeOutOthersAction();
    s.nSubDuration = getSubLength(nEditSubPtr, true);
    postChangeSubL(nItem, t);
    showInCueList();
    if (bDefault) WQK_doLiveDMXTestIfReqd(0);
  }
  rWQK.bInValidate = false;
  return 1;
}

}  // namespace

// ---- Rows.

void WQK_populateDMXItemsEtc(int pSubPtr, int nRow) {
  if (pSubPtr < 0) return;
  // The earlier value is kept and put back instead of plain false, so a caller that is itself
  // filling the panel stays protected after this returns.
  const bool bWas = gbInDisplaySub;
  gbInDisplaySub = true;  // the fields' change events are the filling's own
  const tySub& s = aSub[pSubPtr];
  for (int i = 0; i < kRows; i++) {
    const tyDMXSendItem& r = s.aDMXSendItem[static_cast<size_t>(i)];
    // The range is set before the value, so that the value meets its own scale: 200 in DMX units
    // fits 0 to 255 but not the 0 to 100 a percentage row may have left on the slider.
    WQK_setDMXSldValMax(pSubPtr, i);
    if (!filled(r)) {
      guiSetGadgetText(gWQK.txtDMXItemStr[i], "");
      Sld_SetValue(gWQK.sldDMXValue[i], 0, 1);
    } else {
      guiSetGadgetText(gWQK.txtDMXItemStr[i], r.sDMXItemStr);
      Sld_SetValue(gWQK.sldDMXValue[i], r.nValueAsEntered, 1);
    }
    // Each row's tooltip names the item it now shows: kept from the last
    // text typed, it would name another cue's item, or the item a side
    // button moved away.
    setRowToolTip(s, i);
  }
  guiSetGadgetState(gWQK.cboDefFadeAction, indexForComboBoxData(gWQK.cboDefFadeAction, s.nLTDefFadeAction, -1));
  guiSetGadgetState(gWQK.cboFadeOutOthersAction,
                    indexForComboBoxData(gWQK.cboFadeOutOthersAction, s.nLTFadeOutOthersAction, -1));
  gbInDisplaySub = bWas;
  const int nWas = nEditSubPtr;
  nEditSubPtr = pSubPtr;  // the fade fields read the sub-cue shown
  WQK_fcDefFadeAction();
  WQK_fcFadeOutOthersAction();
  nEditSubPtr = nWas;
  setOwnState(gWQK.chkLiveDMXTest, rWQK.bLiveDMXTest ? 1 : 0);
  // A negative nRow fills the rows but leaves the current row, the side buttons and the live
  // output alone.
  if (nRow >= 0) WQK_setCurrentItemInfo(nRow);
}

// Makes a row current. The index is stored first, since the markers, and then the side buttons,
// read it. With the live test on, a change of row also sends the sub-cue's DMX again.
void WQK_setCurrentItemInfo(int nRow) {
  if (nRow < 0 || nRow >= kRows) return;
  rWQK.nCurrentItem = nRow;
  for (int i = 0; i < kRows; i++) drawMarker(i);
  WQK_doLiveDMXTestIfReqd(0);
  WQK_setTBSButtons();
}

void WQK_cvsItemNo_Click(int nRow) {
  WQK_setCurrentItemInfo(nRow);
  guiSetActiveGadget(gWQK.txtDummy);
}

// Splits the text into item and comment, checks the item, stores the normalised text and unpacks
// it into the row's values. For example "5 @ 50 // wash" is stored as "5@50 // wash". Returns 0
// when the item is refused, leaving the stored row unchanged, and 1 otherwise.
int WQK_txtDMXItemStr_Validate(int nRow) {
  if (rWQK.bInValidate) return 1;
  if (nRow < 0 || nRow >= kRows) return 1;
  rWQK.bInValidate = true;
  const int g = gWQK.txtDMXItemStr[nRow];
  const std::string sText = guiGetGadgetText(g);
  std::string sItem = sText, sComment;
  if (const size_t p = sText.find("//"); p != std::string::npos) {
    sItem = sText.substr(0, p);
    // A second "//" ends the comment: "5@50//a//b" keeps "a" and drops the rest.
    const size_t q = sText.find("//", p + 2);
    sComment = sText.substr(p + 2, q == std::string::npos ? std::string::npos : q - p - 2);
    while (!sComment.empty() && sComment.back() == ' ') sComment.pop_back();
  }
  // Blanks go from the item alone; the comment keeps its inner and leading ones.
  sItem.erase(std::remove(sItem.begin(), sItem.end(), ' '), sItem.end());
  const std::string sDescr = rowCaption(gWQK.lblDMXItems, nRow);
  if (!sItem.empty()) {
    if (valDMXItemStr(sItem) != 0) {
      jixMessageRequester(Lang("Common", "ValErr"), Lang("Errors", "DMXItemStrInvalid"), MB_OK | MB_ICONERROR);
      rWQK.bInValidate = false;
      return 0;
    }
    // An item without a level gets zero: "7" becomes "7@0", and the field is rewritten to show it.
    if (sItem.find('@') == std::string::npos) {
      sItem += "@0";
      guiSetGadgetText(g, sComment.empty() ? sItem : sItem + " //" + sComment);
    }
  }
  if (editingK()) {
    tySub& s = edited();
    tyDMXSendItem& r = s.aDMXSendItem[static_cast<size_t>(nRow)];
    const int nItem = preChangeSubS(r.sDMXItemStr, sDescr);
    // The record is cleared before the new text is unpacked, so no value of the previous item
    // survives in it. The slider's range and value come after the unpacking, because both are read
    // from the record.
    r = tyDMXSendItem{};
    // Three forms can result: the item alone, "//" and a comment alone, or both with a blank
    // between. With neither, the row becomes empty.
    r.sDMXItemStr = sComment.empty() ? sItem : sItem.empty() ? "//" + sComment : sItem + " //" + sComment;
    unpackDMXSendItemStr(r);
    WQK_setDMXSldValMax(nEditSubPtr, nRow);
    Sld_SetValue(gWQK.sldDMXValue[nRow], r.nValueAsEntered, 1);
    setDMXItemCount(nEditSubPtr);
    buildLightingMessage();
    buildDisplayInfoForSub(nEditSubPtr);
    postChangeSubS(nItem, r.sDMXItemStr);
    showInCueList();
    sendLive(false);
    WQK_setDMXItemToolTip(nRow);
    WQK_setResetButtonEnabledState();
    WQK_setTBSButtons();
  }
  rWQK.bInValidate = false;
  return 1;
}

void WQK_setDMXItemToolTip(int nRow) {
  if (editingK()) setRowToolTip(edited(), nRow);
}

void WQK_makeTBS() {
  for (int g : gWQK.imgButtonTBS)
    if (guiIsGadget(g)) setEnabled(g, 1);
}

// With rows 0 to 2 filled, last is 2: on row 1 all four buttons work, on row 2 Down is off, and on
// row 5 all four are off. Call it after a change of the current row or of the rows' contents.
void WQK_setTBSButtons() {
  if (!editingK()) return;
  const tySub& s = edited();
  const int cur = rWQK.nCurrentItem, last = lastFilled(s);
  const tyDMXSendItem& r = s.aDMXSendItem[static_cast<size_t>(cur)];
  const std::string sName = filled(r) ? trimBlanks(r.sDMXItemStr) : "#" + std::to_string(cur + 1);
  // Insert needs the last row to be empty, because inserting pushes what stands there off the end.
  const bool bUp = cur > 0 && cur <= last, bDown = cur < last, bInsert = filled(r) && last < kRows - 1,
             bRemove = cur <= last;
  enableTBSButton(kUp, bUp, bUp ? K("TBSUp") + " " + sName : "");
  enableTBSButton(kDown, bDown, bDown ? K("TBSDown") + " " + sName : "");
  enableTBSButton(kInsert, bInsert, bInsert ? K("TBSInsert") + " " + sName : "");
  enableTBSButton(kRemove, bRemove, bRemove ? K("TBSRemove") + " " + sName : "");
}

void WQK_imgButtonTBS_Click(int nButtonType) {
  const int cur = rWQK.nCurrentItem;
  if (!editingK() || cur < 0 || cur >= kRows) return;
  const char* sKey = nButtonType == kInsert ? "InsertItem" : nButtonType == kRemove ? "RemoveItem" : "MoveItem";
  if (nButtonType != kUp && nButtonType != kDown && nButtonType != kInsert && nButtonType != kRemove) return;
  const std::string sDescr = K(sKey);
  tySub& s = edited();
  auto& a = s.aDMXSendItem;
  // The undo item is opened before the rows move and closed at the end of the function with the
  // same -5, row and description.
  const int nItem = preChangeSubL(1, sDescr, -5, JIX_UNDO_ACTION_CHANGE, cur);
  int nNew = cur;
  if (nButtonType == kUp && cur > 0) {
    std::swap(a[static_cast<size_t>(cur)], a[static_cast<size_t>(cur - 1)]);
    nNew = cur - 1;
  } else if (nButtonType == kDown && cur < kRows - 1) {
    std::swap(a[static_cast<size_t>(cur)], a[static_cast<size_t>(cur + 1)]);
    nNew = cur + 1;
  } else if (nButtonType == kInsert) {
    // Works from the end backwards so that no row is overwritten before it has been copied: from
    // row 1, rows 1 to 30 go to 2 to 31. Row 1 is then cleared for the new item.
    std::move_backward(a.begin() + cur, a.end() - 1, a.end());
    a[static_cast<size_t>(cur)] = tyDMXSendItem{};
  } else if (nButtonType == kRemove) {
    std::move(a.begin() + cur + 1, a.end(), a.begin() + cur);
    // Each later row has moved up one place, so the last one is cleared, or its old values could
    // stand there twice.
    a[kRows - 1] = tyDMXSendItem{};
    nNew = 0;
    // Stays on the same row if another item moved up into it, else goes to the nearest filled row
    // above, else to row 0.
    for (int i = cur; i >= 0; i--)
      if (filled(a[static_cast<size_t>(i)])) {
        nNew = i;
        break;
      }
  }
  setDMXItemCount(nEditSubPtr);
  // Besides refilling the fields, this makes nNew the current row, and through that step sends the
  // new order when the live test is on.
  WQK_populateDMXItemsEtc(nEditSubPtr, nNew);
  // The summary below the rows and the sub-cue's display text follow the
  // rows at once: left as they were, they would list a removed item, or
  // the old order, beside the cue list's row that shows the new one.
  afterActionOrTime();
  WQK_setTBSButtons();
  WQK_setLightingTestButtons();
  // Rows moved, inserted or removed differ from those first shown.
  WQK_setResetButtonEnabledState();
  postChangeSubL(nItem, 0, -5, cur, sDescr);
  showInCueList();
}

void buildLightingMessage() {
  if (editingK() && edited().nLTDevType == JIX_DEVTYPE_DMX_OUT) {
    const std::string s = buildDMXValuesString(nEditSubPtr, true);
    guiSetGadgetText(gWQK.txtDMXValues, s);
    jixGadgetToolTip(gWQK.txtDMXValues, s);
    setVisible(gWQK.cntDMXValues, 1);
  } else if (guiIsGadget(gWQK.cntDMXValues)) {
    setVisible(gWQK.cntDMXValues, 0);
  }
}

// ---- Fades.

void WQK_fcDefFadeAction() {
  if (!editingK()) return;
  const tySub& s = edited();
  showFadeField(0, s.nLTDefFadeAction, s.nLTDefFadeAction == 1 ? getProdDefDMXFadeTime(grProd) : s.nLTDefFadeUserTime);
}

void WQK_fcFadeOutOthersAction() {
  if (!editingK()) return;
  const tySub& s = edited();
  showFadeField(1, s.nLTFadeOutOthersAction,
                s.nLTFadeOutOthersAction == 1 ? getDMXDefFadeTime(s, grProd) : s.nLTFadeOutOthersUserTime);
}

void WQK_cboDefFadeAction_Click() {
  storeAction(&tySub::nLTDefFadeAction, gWQK.cboDefFadeAction, gWQK.lblDefFadeAction, gWQK.txtFadeTime[0]);
}
void WQK_cboFadeOutOthersAction_Click() {
  storeAction(&tySub::nLTFadeOutOthersAction, gWQK.cboFadeOutOthersAction, gWQK.lblFadeOutOthersAction,
              gWQK.txtFadeTime[1]);
}

int WQK_txtDefFadeUserTime_Validate() {
  return storeTime(gWQK.txtFadeTime[0], gWQK.lblDefFadeAction, &tySub::nLTDefFadeUserTime, true);
}
int WQK_txtFadeOutOthersUserTime_Validate() {
  return storeTime(gWQK.txtFadeTime[1], gWQK.lblFadeOutOthersAction, &tySub::nLTFadeOutOthersUserTime, false);
}

// ---- Sliders.

int wqkSliderDMXValue(int v, bool bDMXNotation) {
  return bDMXNotation ? v : dmxPercentToLevel(v);
}

// Reads the notation from the stored row, so call it after the row's text has been unpacked.
void WQK_setDMXSldValMax(int pSubPtr, int nRow) {
  if (pSubPtr < 0) return;
  const int nMax = aSub[pSubPtr].aDMXSendItem[static_cast<size_t>(nRow)].bDMXNotation ? 255 : 100;
  Sld_Let_max(gWQK.sldDMXValue[nRow], nMax);
  Sld_Let_KeyFactorL(gWQK.sldDMXValue[nRow], static_cast<float>(nMax));
}

void WQK_sldDMXValueCommon(int nRow) {
  if (!editingK() || nRow < 0 || nRow >= kRows) return;
  // Touching a slider makes its row current even if the value turns out to be unchanged.
  if (nRow != rWQK.nCurrentItem) WQK_setCurrentItemInfo(nRow);
  tyDMXSendItem& r = edited().aDMXSendItem[static_cast<size_t>(nRow)];
  const int v = Sld_GetValue(gWQK.sldDMXValue[nRow]);
  const int d = wqkSliderDMXValue(v, r.bDMXNotation);
  // Slider events that leave the level as it was end here, before an undo item is opened.
  if (d == r.nDMXValue) return;
  const int nItem = preChangeSubL(r.nDMXValue, rowCaption(gWQK.lblDMXValue, nRow));
  r.nDMXValue = d;
  r.nValueAsEntered = v;
  // The reverse of typing: here the numbers are set first and the item's text is rebuilt from
  // them. gbInDisplaySub is set while the field is filled, so its change event is taken as the
  // panel's own.
  packDMXSendItemStr(r);
  const bool bWas = gbInDisplaySub;
  gbInDisplaySub = true;
  guiSetGadgetText(gWQK.txtDMXItemStr[nRow], r.sDMXItemStr);
  gbInDisplaySub = bWas;
  buildLightingMessage();
  buildDisplayInfoForSub(nEditSubPtr);
  postChangeSubL(nItem, d);
  showInCueList();
  sendLive(false);
  WQK_setDMXItemToolTip(nRow);
  WQK_setResetButtonEnabledState();
}

// ---- Live test and reset.

void WQK_chkLiveDMXTest_Click() {
  guiSetActiveGadget(gWQK.txtDummy);
  const bool bWas = rWQK.bLiveDMXTest;
  rWQK.bLiveDMXTest = getOwnState(gWQK.chkLiveDMXTest) != 0;
  // A reset is asked for only on the step from off to on. When the box is cleared, bLiveDMXTest is
  // already false, so this call sends nothing.
  WQK_doLiveDMXTestIfReqd(rWQK.bLiveDMXTest && !bWas ? 1 : 0);
}

void WQK_doLiveDMXTestIfReqd(int bReset) { sendLive(bReset != 0); }

void WQK_setLightingTestButtons() {
  if (!editingK()) return;
  setVisible(gWQK.chkLiveDMXTest, edited().bLTDMXSend ? 1 : 0);
}

// Takes the rows as they are now as the state Reset returns to, replacing the one held before.
// There is a single saved state, so it serves one sub-cue at a time.
void WQK_saveInitDMXItems(int pSubPtr) {
  if (pSubPtr < 0) return;
  rWQK.nInitSubPtr = pSubPtr;
  rWQK.nInitItemCount = aSub[pSubPtr].nLTDMXItemCount;
  std::copy(aSub[pSubPtr].aDMXSendItem.begin(), aSub[pSubPtr].aDMXSendItem.end(), rWQK.aInitDMXItem.begin());
  WQK_setResetButtonEnabledState();
}

// Rows are put back only for the sub-cue they were saved from; for another one just the length is
// worked out again.
void WQK_resetInitDMXItems(int pSubPtr) {
  if (pSubPtr < 0) return;
  tySub& s = aSub[pSubPtr];
  if (pSubPtr == rWQK.nInitSubPtr) {
    s.nLTDMXItemCount = rWQK.nInitItemCount;
    std::copy(rWQK.aInitDMXItem.begin(), rWQK.aInitDMXItem.end(), s.aDMXSendItem.begin());
  }
  s.nSubDuration = getSubLength(pSubPtr, true);
}

void WQK_btnReset_Click() {
  if (!editingK()) return;
  // Reset records no undo item, yet the rows it puts back may not be the
  // ones last saved: the change is noted beside the undo record, so that it
  // is saved and asked about.
  const bool bChanges = itemsDifferFromBaseline();
  WQK_resetInitDMXItems(nEditSubPtr);
  if (bChanges) {
    noteChangeWithoutUndo();
    WET_setEditorButtons();
  }
  if (edited().nLTDevType == JIX_DEVTYPE_DMX_OUT) WQK_populateDMXItemsEtc(nEditSubPtr, 0);
  buildLightingMessage();
  showInCueList();
  WQK_setResetButtonEnabledState();
  WQK_doLiveDMXTestIfReqd(1);
}

// Compares the texts afresh on each call, so typing a row back to its saved text disables the
// button again.
void WQK_setResetButtonEnabledState() {
  if (guiIsGadget(gWQK.btnReset)) setEnabled(gWQK.btnReset, itemsDifferFromBaseline() ? 1 : 0);
}
