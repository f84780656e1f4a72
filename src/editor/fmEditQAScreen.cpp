// The video and image panel's output screen, the turn and flip of a still
// image, the Other menu's default, copy and paste of an item's position,
// size and aspect, and the rename of the current item's file. Main thread only.
#include <string>
#include <vector>

#include "common/MenuItems.h"
#include "dialogs/fmFileRename.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/SliderControl.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/mmedia2.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kStill = 4;
// Bits, not a list of choices: both flips together give 3.
constexpr int kFlipH = 1, kFlipV = 2;

bool itemCurrent() { return nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud; }
// Turn and flip packed into one value for the undo record. The turn stays below 360, so no two
// states share a code: a quarter turn right with both flips is 90 + 3 * 1000 = 3090.
int rotationCode(const tyAud& a) { return a.nRotate + a.nFlip * 1000; }

// The sliders and the combo show the current item's position, size and aspect.
void showPlacement(const tyAud& a) {
  Sld_SetValue(gWQA.sldXPos, a.nXPos, 1);
  Sld_SetValue(gWQA.sldYPos, a.nYPos, 1);
  Sld_SetValue(gWQA.sldSize, a.nSize, 1);
  WQA_selectComboData(gWQA.cboAspectRatioType, a.nAspectRatioType);
  Sld_SetValue(gWQA.sldAspect, a.nAspectRatioHVal, 1);
}

void afterPlacementChange() {
  // Needs the item's new type and ratio already stored: the ratio slider is shown only for a
  // Custom type.
  WQA_fcAspectRatioType();
  WQA_setPosAndSize2();
}

void useDefaultPlacement() {
  tyAud& a = aAud[nEditAudPtr];
  // No single field can stand for the six changed below, so the step is recorded with fixed
  // values, 1 here and 0 at the end, which differ whichever fields change.
  const int nUndo = preChangeAudL(1, Lang("Menu", "mnuOtherDefault"), nEditAudPtr);
  const tyAud& d = grAudDef;
  a.nXPos = d.nXPos;
  a.nYPos = d.nYPos;
  a.nSize = d.nSize;
  a.nAspect = d.nAspect;
  a.nAspectRatioType = d.nAspectRatioType;
  a.nAspectRatioHVal = d.nAspectRatioHVal;
  a.bRefitReqd = true;
  showPlacement(a);
  postChangeAudL2(nUndo, 0, nEditAudPtr);
  afterPlacementChange();
}

void pastePlacement() {
  tyAud& a = aAud[nEditAudPtr];
  const int nUndo = preChangeAudL(1, Lang("Menu", "mnuOtherPaste"), nEditAudPtr);
  // The paste goes by index, and a refers to that same element, so the controls are then set from
  // what the paste left there.
  pastePosSizeAndAspectFromClipboard(nEditAudPtr);
  a.bRefitReqd = true;
  showPlacement(a);
  postChangeAudL(nUndo, 0, nEditAudPtr);
  afterPlacementChange();
}

}  // namespace

void WQA_cboOutputScreen_Click() {
  if (nEditSubPtr < 0 || nEditSubPtr > gnLastSub) return;
  tySub& s = aSub[nEditSubPtr];
  const int nUndo = preChangeSubL(s.nOutputScreen, guiGetGadgetText(gWQA.lblOutputScreen), nEditSubPtr);
  const int nIndex = guiGetGadgetState(gWQA.cboOutputScreen);
  // With no line chosen in the combo the index is negative and the sub-cue keeps its screen.
  if (nIndex >= 0) s.nOutputScreen = guiGetGadgetItemData(gWQA.cboOutputScreen, nIndex);
  WQA_setIncrements(s.nOutputScreen);
  // The range test comes first because the screen number indexes the target array. The flag only
  // asks for the targets to be set up; a preview on the output screen has that done at once below.
  if (s.nOutputScreen >= 2 && s.nOutputScreen <= 9 &&
      !guiIsWindow(grVidPicTarget[static_cast<size_t>(s.nOutputScreen)].nVideoWindowNo))
    gbSetVidPicTargetsReqd = true;
  if (gbPreviewOnOutputScreen) {
    WQA_movePreviewToScreen(s.nOutputScreen, true);
    WQA_drawPreviewImage2(0);
  }
  postChangeSubL(nUndo, s.nOutputScreen, nEditSubPtr);
}

void WQA_outputTargetsRebuilt() {
  // The sub-cue index is tested before it is used, as this may run while the editor shows another
  // type of sub-cue or none.
  if (gsEditorSubType != "A" || nEditSubPtr < 0 || nEditSubPtr > gnLastSub || !aSub[nEditSubPtr].bSubTypeA) return;
  if (!guiIsWindow(WET) || !guiIsGadget(Sld_GetCanvas(gWQA.sldXPos))) return;
  WQA_setIncrements(aSub[nEditSubPtr].nOutputScreen);
}

void WQA_movePreviewToScreen(int nScreen, bool bRebuild) {
  if (gnPreviewOutputScreen != nScreen) {
    // The old screen is cleared while its number is still held; the same screen again clears
    // nothing.
    WQA_clearPreviewOnOutputScreen(gnPreviewOutputScreen);
    gnPreviewOutputScreen = nScreen;
  }
  // A screen no sub-cue named before has no window to draw the preview on.
  if (!bRebuild && nScreen >= 2 && nScreen <= 9)
    bRebuild = !guiIsWindow(grVidPicTarget[static_cast<size_t>(nScreen)].nVideoWindowNo) ||
               grVidPicTarget[static_cast<size_t>(nScreen)].nMainCanvasNo <= 0;
  if (!bRebuild) return;
  setVidPicTargets();
  guiSetActiveWindow(WET);
}

void WQA_mbgRotate_Click() {
  if (!itemCurrent() || aAud[nEditAudPtr].nFileFormat != kStill) return;
  guiDisplayPopupMenu(WQA_mnuRotate, WET);
}

// Turns are kept as clockwise degrees, so left by 90 is stored as 270. An unknown item leaves
// before an undo step is opened.
void WQA_mnuRotate_Click(int nMenuItem) {
  if (!itemCurrent()) return;
  int nStep = 0, nFlipBit = 0;
  bool bReset = false;
  switch (nMenuItem) {
    case WQA_mnuRotateL90: nStep = 270; break;
    case WQA_mnuRotateR90: nStep = 90; break;
    case WQA_mnuRotate180: nStep = 180; break;
    case WQA_mnuFlipH: nFlipBit = kFlipH; break;
    case WQA_mnuFlipV: nFlipBit = kFlipV; break;
    case WQA_mnuRotateReset: bReset = true; break;
    default: return;
  }
  tyAud& a = aAud[nEditAudPtr];
  const std::string sDescr = Lang("WQA", "mbgRotate");
  const int nUndo = preChangeAudL(rotationCode(a), sDescr, nEditAudPtr);
  int nRotate = a.nRotate + nStep;
  // One subtraction is enough, as both parts are below 360: 270 + 270 = 540 becomes 180.
  if (nRotate >= 360) nRotate -= 360;
  // Exclusive or makes each flip a toggle: choosing it again takes it away, and a turn, with a bit
  // of 0, leaves the flips alone.
  int nFlip = a.nFlip ^ nFlipBit;
  if (bReset) nRotate = nFlip = 0;
  a.nRotate = nRotate;
  a.nFlip = nFlip;
  // Raised before the drawing calls, which come next and work from the item's new turn and flip.
  a.bRotateReqd = a.bPosRotateReqd = true;
  WQA_drawPreviewImage2(0);
  WQA_drawTimeLineImage2(gnWQACurrItem);
  WQA_displayRotateInfo(0);
  a.bRefitReqd = true;
  postChangeAudL2(nUndo, rotationCode(a), nEditAudPtr);
}

void WQA_displayRotateInfo(int bClear) {
  std::vector<std::string> aLines;
  if (!bClear && itemCurrent()) {
    const tyAud& a = aAud[nEditAudPtr];
    if (a.nRotate == 90) aLines.push_back(Lang("Menu", "mnuRotateR90"));
    else if (a.nRotate == 180) aLines.push_back(Lang("Menu", "mnuRotate180"));
    else if (a.nRotate == 270) aLines.push_back(Lang("Menu", "mnuRotateL90"));
    if (a.nFlip & kFlipH) aLines.push_back(Lang("Menu", "mnuFlipH"));
    if (a.nFlip & kFlipV) aLines.push_back(Lang("Menu", "mnuFlipV"));
  }
  std::string sText;
  for (const std::string& s : aLines) sText += (sText.empty() ? "" : "\n") + s;
  // A single line is pushed down to the label's second row; two or three lines start at the top.
  if (aLines.size() == 1) sText = "\n" + sText;
  guiSetGadgetText(gWQA.lblRotateInfo, sText);
}

void WQA_updateCommonImageNo(int nOldImageNo, int nNewImageNo) {
  // A number that matches neither image changes nothing.
  if (nOldImageNo == gWQA.imgPreview) gWQA.imgPreview = nNewImageNo;
  else if (nOldImageNo == gWQA.imgFrame) gWQA.imgFrame = nNewImageNo;
}

void WQA_mbgOther_Click() {
  if (!itemCurrent()) return;
  WQA_buildPopupMenu_Other();
  guiDisplayPopupMenu(WQA_mnuOther, WET);
}

void WQA_mnuOther_Click(int nMenuItem) {
  if (!itemCurrent()) return;
  // Default and paste each record their own undo step; copy leaves the item as it is and records
  // none.
  if (nMenuItem == WQA_mnuOtherDefault) useDefaultPlacement();
  else if (nMenuItem == WQA_mnuOtherCopy) copyPosSizeAndAspectToClipboard(nEditAudPtr);
  else if (nMenuItem == WQA_mnuOtherPaste) pastePlacement();
}

void WQA_renameFile() {
  if (gnWQACurrItem < 0 || gnWQACurrItem > gnWQALastItem) return;
  const tyWQAFile& r = gaWQAFile[gnWQACurrItem];
  // The empty row has no item, so it has no file to rename.
  if (r.nAudPtr < 0 || r.nFileNameLen < 1) return;
  rWQA.nRenameItem = gnWQACurrItem;
  rWQA.nRenameTimeLineX = guiGetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_SCROLL_X);
  // The rename window shows the sub-cue again at this item when it is done.
  grWFR.nTimelineRow = rWQA.nRenameItem;
  grWFR.nTimelineScroll = rWQA.nRenameTimeLineX;
  WFR_renameAudFile(aAud[r.nAudPtr].sFileName, "A");
}
