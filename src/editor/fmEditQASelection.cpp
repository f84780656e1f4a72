// The selection of timeline items: a click picks one row, Shift a range from
// the anchor, Ctrl adds or drops a row; the lowest selected row is current.
// Main thread only.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/SliderControl.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "playback/Housekeeping.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "platform/gui/Gui.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kSelectAll = -100;
constexpr int kItemWidth = 76;
constexpr int kVKShift = 0x10, kVKControl = 0x11;

int lowestSelected() {
  for (int i = 0; i <= gnWQALastItem; i++)
    if (gaWQAFile[i].bSelected) return i;
  return -1;
}

// A modifier held now, or with the last mouse event on the row's thumbnail
// (the click is handled a moment after it, when the key may be let go).
bool held(int nItem, int vk, int nMod) {
  const int c = gaWQAFile[nItem].cvsTimeLineImage;
  return guiKeyDown(vk) || (c > 0 && guiIsGadget(c) && (guiCanvasModifiers(c) & nMod) != 0);
}

// The rows the keys held select, given the clicked row; returns the row to
// make current.
int selectByKeys(int nItem, bool bUseKeys) {
  const bool bShift = bUseKeys && held(nItem, kVKShift, GUI_MOD_SHIFT);
  const bool bCtrl = bUseKeys && !bShift && held(nItem, kVKControl, GUI_MOD_CTRL);
  if (bShift) {
    const int nLow = std::min(rWQA.nAnchorItem, nItem), nHigh = std::max(rWQA.nAnchorItem, nItem);
    for (int i = 0; i <= gnWQALastItem; i++) gaWQAFile[i].bSelected = i >= nLow && i <= nHigh ? 1 : 0;
  } else if (bCtrl) {
    if (gaWQAFile[nItem].bSelected) {
      gaWQAFile[nItem].bSelected = 0;
      const int nLowest = lowestSelected();
      if (nLowest >= 0) nItem = nLowest;
    } else {
      gaWQAFile[nItem].bSelected = 1;
    }
  } else {
    WQA_selectOnlyRow(nItem);
  }
  return nItem;
}

// Scrolls the timeline so that row nItem shows whole in the part of it in
// view (its inner width is that of all the rows).
void scrollToRow(int nItem) {
  const int g = gWQA.scaTimeLine;
  const int x = WQA_slotX(nItem), w = static_cast<int>(std::nearbyint(kItemWidth * _ScaleDPI_X_));
  const int nVisible = WQA_timeLineVisibleWidth(), nScroll = guiGetGadgetAttribute(g, GUI_ATTR_SCROLL_X);
  if (x + w > nScroll + nVisible) guiSetGadgetAttribute(g, GUI_ATTR_SCROLL_X, x + w - nVisible);
  else if (x < nScroll) guiSetGadgetAttribute(g, GUI_ATTR_SCROLL_X, x);
}

}  // namespace

void WQA_selectOnlyRow(int nRow) {
  for (int i = 0; i <= gnWQALastItem; i++) gaWQAFile[i].bSelected = i == nRow ? 1 : 0;
  rWQA.nAnchorItem = nRow;
}

void WQA_processItemSelected(int nItem, int bUseKeys, int bDrawPreview) {
  if (gnWQALastItem < 0) return;
  const bool bAll = nItem == kSelectAll;
  int nClicked = nItem;
  if (bAll) {
    for (int i = 0; i <= gnWQALastItem; i++) gaWQAFile[i].bSelected = gaWQAFile[i].nAudPtr >= 0 ? 1 : 0;
    nClicked = gnWQACurrItem;
    // Left on the empty row (a cancelled requester), the panel would show
    // that row while the edits went to the lowest item selected.
    if (nClicked >= 0 && nClicked <= gnWQALastItem && !gaWQAFile[nClicked].bSelected && lowestSelected() >= 0)
      nClicked = lowestSelected();
  }
  if (nClicked < 0 || nClicked > gnWQALastItem) return;
  if (lowestSelected() < 0) rWQA.nAnchorItem = nClicked;
  std::vector<int> aMarksBefore;
  for (int i = 0; i <= gnWQALastItem; i++) aMarksBefore.push_back(gaWQAFile[i].bSelected);
  if (!bAll) nClicked = selectByKeys(nClicked, bUseKeys != 0);
  int nCount = 0, nEmpty = -1;
  for (int i = 0; i <= gnWQALastItem; i++) {
    if (!gaWQAFile[i].bSelected) continue;
    nCount++;
    if (gaWQAFile[i].nAudPtr < 0) nEmpty = i;
  }
  if (nCount > 1 && nEmpty >= 0) {
    if (gaWQAFile[nClicked].nAudPtr < 0) {
      // The empty row joins no selection of items: the click changes
      // nothing, not even unseen marks a remove would then act on (taking
      // the empty row away with the items).
      for (int i = 0; i <= gnWQALastItem; i++) gaWQAFile[i].bSelected = aMarksBefore[i];
      return;
    }
    // Dropped from the selection, the empty row asks for no files: a
    // requester now would put them before the clicked item.
    gaWQAFile[nEmpty].bSelected = 0;
    nEmpty = -1;
  }
  WQA_setCurrentItem(nClicked, bDrawPreview);
  if (nEmpty >= 0) WQA_cmdBrowse_Click(1);
  if (!bAll) scrollToRow(nItem);
  const int nLowest = lowestSelected();
  if (nLowest >= 0) {
    gnWQACurrItem = nLowest;
    if (gaWQAFile[nLowest].nAudPtr >= 0) nEditAudPtr = gaWQAFile[nLowest].nAudPtr;
  }
}

int WQA_rowOfClickedItem(int pAudPtr) {
  for (int i = 0; i <= gnWQALastItem && i < static_cast<int>(gaWQAFile.size()); i++)
    if (gaWQAFile[i].nAudPtr == pAudPtr) return i;
  return -1;
}

namespace {

using tyItemCheck = int (*)(int, int, int);

tyItemCheck itemCheckFor(int g) {
  const tyWQAGadgets& w = gWQA;
  if (g == w.cboTransType) return WQA_cboTransType_Click;
  if (g == w.txtDisplayTime) return WQA_txtDisplayTime_Validate;
  if (g == w.txtEndAt) return WQA_txtEndAt_Validate;
  if (g == w.txtStartAt) return WQA_txtStartAt_Validate;
  if (g == w.txtTransTime) return WQA_txtQATransTime_Validate;
  return nullptr;
}

// The caption that names the field's change on the undo list.
std::string multiItemCaption(int g) {
  const tyWQAGadgets& w = gWQA;
  const int nLabel = g == w.cboTransType     ? w.lblTransType
                     : g == w.txtDisplayTime ? w.lblDisplayTime
                     : g == w.txtEndAt       ? w.lblEndAt
                     : g == w.txtStartAt     ? w.lblStartAt
                                             : w.lblTransTime;
  return trimBlanks(removeLineFeeds(guiGetGadgetText(nLabel)));
}

}  // namespace

int WQA_multiItemValidate() {
  const int g = rWQA.nValidatingGadget;
  const tyItemCheck fn = itemCheckFor(g);
  if (!fn) return 0;
  int bResult = 1;
  if (rWQA.nSelectedItems <= 1) {
    bResult = fn(0, 1, -1);
  } else {
    const int nSaved = nEditAudPtr;
    // One change of the field over several items is one step to undo: the
    // items' changes go into the sub-cue's group, which is dropped again
    // when no item changed.
    const int nSubUndo = preChangeSubL(0, multiItemCaption(g), nEditSubPtr);
    const bool bTimes = g == gWQA.txtStartAt || g == gWQA.txtEndAt;
    bool bFirst = true, bPlayTimeChanged = false, bTotals = false;
    int nCommonPlayTime = 0;
    for (int i = 0; i <= gnWQALastItem && bResult; i++) {
      if (!gaWQAFile[i].bSelected || gaWQAFile[i].nAudPtr < 0) continue;
      nEditAudPtr = gaWQAFile[i].nAudPtr;
      bResult = fn(1, bFirst ? 1 : 0, i);
      if (!bResult) break;
      const int d = aAud[nEditAudPtr].nCueDuration;
      if (bTimes) {
        if (!bPlayTimeChanged) nCommonPlayTime = d;
        else if (d != nCommonPlayTime) nCommonPlayTime = grAudDef.nCueDuration;
        bPlayTimeChanged = true;
      }
      bTotals = true;
      bFirst = false;
    }
    nEditAudPtr = nSaved;
    setDerivedFieldsForSubAuds(nEditSubPtr, true);
    if (bPlayTimeChanged) {
      guiSetGadgetText(gWQA.txtPlayLength, timeToStringBWZ(nCommonPlayTime, 0));
      Sld_Let_max(gWQA.sldFileProg, nCommonPlayTime);
    }
    if (bTotals) WQA_doSubTotals();
    // The time field follows the transition now chosen, once for the
    // current item: None empties it, as it does for one item.
    if (g == gWQA.cboTransType) WQA_fcQATransType();
    postChangeSubL2(nSubUndo, 0, nEditSubPtr);
  }
  if (nEditAudPtr >= 0) saveLastPicInfo(nEditAudPtr);
  return bResult;
}
