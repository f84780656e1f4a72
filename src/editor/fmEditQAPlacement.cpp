// The current video or image item's position, size and aspect: stored from
// their sliders and combo under undo, moved by dragging the picture on the
// preview canvas, by arrow keys, "+" and "-" and the wheel there, and drawn
// again at once; and the panel's scroll areas laid out for the editor's size.
// Main thread only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"

namespace {

constexpr int kVideo = 3, kStill = 4;
constexpr int kLibTVG = 4;
constexpr int kAspectCustom = 6;
constexpr int kHoverCursor = 8001, kDragCursor = 8002;
constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

bool itemCurrent() { return nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud; }
bool activeState(int n) { return n >= 7 && n <= 18; }
std::string caption(int g) { return trimBlanks(guiGetGadgetText(g)); }
int clampTo(int nSlider, int v) { return std::clamp(v, Sld_GetMin(nSlider), Sld_GetMax(nSlider)); }
// A step rounded, never below one unit.
int wholeStep(float f) { return std::max(1, static_cast<int>(std::lround(f))); }

// One of the position and size sliders into its field.
void storeFromSlider(int nSlider, int tyAud::*pField, int nLabel) {
  if (!itemCurrent()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int v = Sld_GetValue(nSlider);
  if (v == a.*pField) return;
  const int nUndo = preChangeAudL(a.*pField, caption(nLabel), nEditAudPtr);
  a.*pField = v;
  a.bRefitReqd = true;
  WQA_SizeOrPosChanged();
  postChangeAudL2(nUndo, a.*pField, nEditAudPtr);
  WQA_setPosAndSize2();
}

// The type and the custom ratio as one value for the undo record. The combo
// and the ratio slider record under one caption, so that a Custom chosen and
// its ratio then moved are one step; that step is judged changed by both
// fields together. Fixed "old 1, new 0" values for the slider would read a
// Custom chosen from "Keep original" (type 0) and then a ratio moved as no
// change, and the step would be dropped: Undo would take back the edit
// before it instead.
int32_t aspectUndoValue(const tyAud& a) {
  return static_cast<int32_t>((static_cast<uint32_t>(a.nAspectRatioType) << 16) |
                              (static_cast<uint32_t>(a.nAspectRatioHVal) & 0xFFFFu));
}

int selectedAspectType() {
  const int n = guiGetGadgetState(gWQA.cboAspectRatioType);
  return n >= 0 ? guiGetGadgetItemData(gWQA.cboAspectRatioType, n) : 0;
}

// The current item's timeline thumbnail drawn again at its place and size.
void drawRowThumbnail() { WQA_drawTimeLineImage2(WQA_getItemForAud(nEditAudPtr)); }

void pressOnCanvas(int c) {
  const tyAud& a = aAud[nEditAudPtr];
  rWQA.nDragStartXPos = a.nXPos;
  rWQA.nDragStartYPos = a.nYPos;
  rWQA.nDragStartMouseX = guiCanvasMouseX(c);
  rWQA.nDragStartMouseY = guiCanvasMouseY(c);
  const int w = std::max(1, guiGadgetWidth(c)), h = std::max(1, guiGadgetHeight(c));
  rWQA.fDragXUnitsPerPixel = static_cast<float>(Sld_GetMax(gWQA.sldXPos) - Sld_GetMin(gWQA.sldXPos)) / 2.0f / w;
  rWQA.fDragYUnitsPerPixel = static_cast<float>(Sld_GetMax(gWQA.sldYPos) - Sld_GetMin(gWQA.sldYPos)) / 2.0f / h;
  rWQA.bDragActive = rWQA.bDragStarted = true;
  setMouseCursor(kDragCursor);
}

// The picture follows the pointer; no undo until the release.
void dragOnCanvas(int c) {
  tyAud& a = aAud[nEditAudPtr];
  a.nXPos = clampTo(gWQA.sldXPos, rWQA.nDragStartXPos + static_cast<int>(std::lround(
                                      (guiCanvasMouseX(c) - rWQA.nDragStartMouseX) * rWQA.fDragXUnitsPerPixel)));
  a.nYPos = clampTo(gWQA.sldYPos, rWQA.nDragStartYPos + static_cast<int>(std::lround(
                                      (guiCanvasMouseY(c) - rWQA.nDragStartMouseY) * rWQA.fDragYUnitsPerPixel)));
  bool bChanged = false;
  for (const auto& [nSlider, v] : {std::pair{gWQA.sldXPos, a.nXPos}, std::pair{gWQA.sldYPos, a.nYPos}}) {
    if (Sld_GetValue(nSlider) == v) continue;
    Sld_SetValue(nSlider, v, 1);
    bChanged = true;
  }
  if (bChanged) {
    a.bRefitReqd = true;
    WQA_setPosAndSize2();
  }
}

void releaseOnCanvas() {
  tyAud& a = aAud[nEditAudPtr];
  if (a.nXPos != rWQA.nDragStartXPos || a.nYPos != rWQA.nDragStartYPos) {
    const int x = a.nXPos, y = a.nYPos;
    a.nXPos = rWQA.nDragStartXPos;
    a.nYPos = rWQA.nDragStartYPos;
    const int nUndo = preChangeAudL(1, Lang("WQA", "XYPos"), nEditAudPtr);
    a.nXPos = x;
    a.nYPos = y;
    WQA_SizeOrPosChanged();
    postChangeAudL2(nUndo, 0, nEditAudPtr);
    drawRowThumbnail();
  }
  rWQA.bDragActive = false;
  setMouseCursor(kHoverCursor);
}

void stepSlider(int nSlider, int v, void (*fnStore)()) {
  v = clampTo(nSlider, v);
  if (Sld_GetValue(nSlider) == v) return;
  Sld_SetValue(nSlider, v, 1);
  fnStore();
}

void keyOnCanvas(int c) {
  const tyAud& a = aAud[nEditAudPtr];
  const bool bShift = (guiCanvasModifiers(c) & GUI_MOD_SHIFT) != 0;
  const int dx = wholeStep(bShift ? rWQA.fXUnitsPerPixel : rWQA.fXStep);
  const int dy = wholeStep(bShift ? rWQA.fYUnitsPerPixel : rWQA.fYStep);
  switch (guiCanvasKey(c)) {
    case kVkLeft: stepSlider(gWQA.sldXPos, a.nXPos - dx, WQA_sldXPos_Common); break;
    case kVkRight: stepSlider(gWQA.sldXPos, a.nXPos + dx, WQA_sldXPos_Common); break;
    case kVkUp: stepSlider(gWQA.sldYPos, a.nYPos - dy, WQA_sldYPos_Common); break;
    case kVkDown: stepSlider(gWQA.sldYPos, a.nYPos + dy, WQA_sldYPos_Common); break;
    default: break;
  }
}

int sizeStep(int c) {
  return wholeStep((guiCanvasModifiers(c) & GUI_MOD_SHIFT) != 0 ? rWQA.fSizeUnitsPerPixel : rWQA.fSizeStep);
}

}  // namespace

void WQA_sldXPos_Common() { storeFromSlider(gWQA.sldXPos, &tyAud::nXPos, gWQA.lblXPos); }
void WQA_sldYPos_Common() { storeFromSlider(gWQA.sldYPos, &tyAud::nYPos, gWQA.lblYPos); }
void WQA_sldSize_Common() { storeFromSlider(gWQA.sldSize, &tyAud::nSize, gWQA.lblSize); }

void WQA_sldAspectRatio_Common() {
  if (!itemCurrent()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nType = selectedAspectType(), nValue = Sld_GetValue(gWQA.sldAspect);
  if (nType == a.nAspectRatioType && nValue == a.nAspectRatioHVal) return;
  const int nUndo = preChangeAudL(aspectUndoValue(a), caption(gWQA.lblAspectRatioType), nEditAudPtr);
  a.nAspectRatioType = nType;
  a.nAspectRatioHVal = nValue;
  a.bRefitReqd = true;
  WQA_SizeOrPosChanged();
  postChangeAudL2(nUndo, aspectUndoValue(a), nEditAudPtr);
  WQA_setPosAndSize2();
}

void WQA_cboAspectRatioType_Click() {
  if (!itemCurrent()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int nUndo = preChangeAudL(aspectUndoValue(a), caption(gWQA.lblAspectRatioType), nEditAudPtr);
  a.nAspectRatioType = selectedAspectType();
  WQA_fcAspectRatioType();
  WQA_SizeOrPosChanged();
  postChangeAudL2(nUndo, aspectUndoValue(a), nEditAudPtr);
  WQA_setPosAndSize2();
}

void WQA_fcAspectRatioType() {
  if (!itemCurrent()) return;
  const tyAud& a = aAud[nEditAudPtr];
  if (a.nAspectRatioType == kAspectCustom) {
    Sld_SetValue(gWQA.sldAspect, a.nAspectRatioHVal, 1);
    Sld_SetVisible(gWQA.sldAspect, 1);
  } else {
    Sld_SetVisible(gWQA.sldAspect, 0);
  }
}

void WQA_SizeOrPosChanged() {
  if (!itemCurrent()) return;
  tyAud& a = aAud[nEditAudPtr];
  if (a.nFileFormat == kStill || (a.nFileFormat == kVideo && a.nVidPicTarget >= 1 && a.nVidPicTarget <= 9))
    a.bRefitReqd = true;
  assignCanvases(a.nSubIndex, nEditAudPtr);
}

void WQA_setPosAndSize2() {
  if (gbInDisplaySub || !itemCurrent() || nEditSubPtr < 0) return;
  const tyAud& a = aAud[nEditAudPtr];
  const tySub& s = aSub[nEditSubPtr];
  const bool bPreview =
      grVideoDriver.nVideoPlaybackLibrary == kLibTVG || (s.bStartedInEditor && !gbPreviewOnOutputScreen);
  const int t = bPreview ? 1 : s.nOutputScreen;
  if (a.nFileFormat == kVideo) {
    clearVideoImage(t);
    if (!activeState(a.nAudState)) showMyVideoFrame(nEditAudPtr, a.nRelFilePos + a.nAbsStartAt, 1);
    else adjustVideoPosAndSize3(nEditAudPtr, t);
  } else if (a.nFileFormat == kStill) {
    WQA_drawPreviewImage2(0);
  }
  // The item's thumbnail shows its new place and size too; a drag on the
  // preview draws it once, when it is let go.
  if ((a.nFileFormat == kVideo || a.nFileFormat == kStill) && !rWQA.bDragActive) drawRowThumbnail();
}

void WQA_cvsPreviewEvent() {
  if (!itemCurrent() || gnCurrentEventGadget != gWQA.cvsPreview) return;
  const int c = gWQA.cvsPreview;
  const int nPrimary = GUI_BUTTON_LEFT;
  switch (gnCurrentEventType) {
    case GUI_TYPE_MOUSE_ENTER:
      rWQA.bDragActive = rWQA.bDragStarted && (guiCanvasButtons(c) & nPrimary) != 0;
      setMouseCursor(rWQA.bDragActive ? kDragCursor : kHoverCursor);
      guiSetActiveGadget(c);
      break;
    case GUI_TYPE_MOUSE_LEAVE:
      setMouseCursorNormal();
      guiSetActiveGadget(gWQA.txtDummy);
      break;
    case GUI_TYPE_LEFT_BUTTON_DOWN: pressOnCanvas(c); break;
    case GUI_TYPE_MOUSE_MOVE:
      if (rWQA.bDragActive) dragOnCanvas(c);
      break;
    case GUI_TYPE_LEFT_BUTTON_UP:
      if (rWQA.bDragActive) releaseOnCanvas();
      break;
    case GUI_TYPE_KEY_DOWN: keyOnCanvas(c); break;
    case GUI_TYPE_INPUT: {
      const int ch = guiCanvasInput(c);
      const int nSize = aAud[nEditAudPtr].nSize;
      if (ch == '+') stepSlider(gWQA.sldSize, nSize - sizeStep(c), WQA_sldSize_Common);
      else if (ch == '-') stepSlider(gWQA.sldSize, nSize + sizeStep(c), WQA_sldSize_Common);
      break;
    }
    case GUI_TYPE_MOUSE_WHEEL: {
      const int d = guiCanvasWheelDelta(c) * sizeStep(c);
      if (d != 0) stepSlider(gWQA.sldSize, Sld_GetValue(gWQA.sldSize) - d, WQA_sldSize_Common);
      break;
    }
    default: break;
  }
}

void WQA_adjustForSplitterSize() {
  const int sca = gWQA.scaSlideShow;
  if (sca <= 0 || !guiIsGadget(sca)) return;
  const int nInner = std::max(guiGadgetHeight(sca) - guiEdgeWidth(),
                              static_cast<int>(std::lround(406 * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(sca, GUI_ATTR_INNER_HEIGHT, nInner);
  const int d = gWQA.cntSubDetailA;
  if (d > 0 && guiIsGadget(d)) guiResizeGadget(d, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(d));
  const int nWidth = guiWindowWidth(WET) - static_cast<int>(std::lround(_ScaleDPI_X_));
  const int cnt = gWET.cntSpecialQA;
  if (cnt <= 0 || !guiIsGadget(cnt) || guiGadgetWidth(cnt) == nWidth) return;
  guiResizeGadget(cnt, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
  const int tl = gWQA.scaTimeLine;
  guiResizeGadget(tl, GUI_KEEP, GUI_KEEP, nWidth - static_cast<int>(std::lround(4 * _ScaleDPI_X_)), GUI_KEEP);
  guiSetGadgetAttribute(tl, GUI_ATTR_INNER_WIDTH, std::max(WQA_timeLineItemsWidth(), WQA_timeLineVisibleWidth()));
}
