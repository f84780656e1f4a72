// The mouse and keys on the audio-file panel's waveform: the start, end,
// loop and fade flags, the standard level points and the position line
// pressed and dragged in time, within the limits the level points set, each
// drag one undo group (with Ctrl a point's level or pan, fmEditQFLevelDrag);
// a press elsewhere and a drag scrolls a zoomed view, a click there moves the
// position; a right press opens the graph's menu; the wheel zooms; the arrow
// keys step through the level points and the device rows.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/AudOpen.h"
#include "common/MenuItems.h"
#include "common/TimeText.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

// The press being handled: its kind (JIX_SLICE_TYPE_*, 0 none), where and when.
struct tyPress {
  int nPosType = 0;
  int nX = 0, nY = 0;
  int nTime = 0;
  bool bPosFollowsStart = false;
  int nWindowX = -1;
  int nGraphLeft = 0;  // the view's offset at a press in the empty area
};
tyPress grPress;

constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

constexpr int kUndoRefresh = 130;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }
bool active(const tyAud& a) { return a.nAudState >= 7 && a.nAudState <= 18; }

int timeAtX(int x) { return static_cast<int>(std::nearbyint((x - rMG2.nGraphLeft) * rMG2.fMsPerPixel)); }

void setPointTime(int nType, int nTime) {
  const int i = getLevelPointIndexForType(nEditAudPtr, nType, -1);
  if (i >= 0) aAud[nEditAudPtr].aPoint[static_cast<size_t>(i)].nLvlPtTime = nTime;
  rWQF.nCurrLevelPointTime = nTime;
  rWQF.nCurrLevelPointType = nType;
}

// The level point chosen in the selector above the rows: its type, -1 for
// the devices' levels.
int chosenPointType() {
  const int c = gWQF.cboDevSel, nItem = guiIsGadget(c) ? guiGetGadgetState(c) : -1;
  const int p = nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(c, nItem)) : -1;
  const tyAud& a = aAud[nEditAudPtr];
  return p >= 0 && p < static_cast<int>(a.aPoint.size()) ? a.aPoint[static_cast<size_t>(p)].nLvlPtType : -1;
}

// The pressed level point becomes the one the rows show.
void showPressedPoint(int nType, int nChosenType) {
  if (nChosenType != nType) WQF_displayLevelPointInfo(nType, 0);
}

void leftDown(int x, int y) {
  tyAud& a = aAud[nEditAudPtr];
  tyMG& g = rMG2;
  grPress = tyPress{};
  g.nDragLvlPtId = g.nDragLvlPtItem = -1;
  g.nDragAction = 0;
  grPress.nPosType = checkMousePosInGraph(true);
  // The graph draws a dragged position line where the mouse holds it, not
  // where the playing channel has moved on to.
  g.nDragMode = grPress.nPosType;
  g.nDragMs = a.nRelFilePos + a.nAbsMin;
  grPress.nX = x;
  grPress.nY = y;
  const int nChosenType = chosenPointType();
  const bool bOnPoint = g.nDragMarkerType == JIX_MARKER_LP;
  int nCursor = -1;
  switch (grPress.nPosType) {
    case JIX_SLICE_TYPE_ST:
      grPress.nTime = a.nAbsStartAt;
      grPress.bPosFollowsStart = !active(a) && a.nRelFilePos + a.nAbsMin == a.nAbsStartAt;
      if (bOnPoint || g.nDragMarkerType == JIX_MARKER_ST) {
        nCursor = WQF_setMarkerDragActionAndCursor();
        showPressedPoint(JIX_LVLPT_START, nChosenType);
      }
      break;
    case JIX_SLICE_TYPE_EN:
      grPress.nTime = a.nAbsEndAt >= a.nFileDuration ? a.nFileDuration - 1 : a.nAbsEndAt;
      if (bOnPoint || g.nDragMarkerType == JIX_MARKER_EN) {
        nCursor = WQF_setMarkerDragActionAndCursor();
        showPressedPoint(JIX_LVLPT_END, nChosenType);
      }
      break;
    case JIX_SLICE_TYPE_LS:
    case JIX_SLICE_TYPE_LE:
      grPress.nTime = grPress.nPosType == JIX_SLICE_TYPE_LS ? a.nAbsLoopStart : a.nAbsLoopEnd;
      g.nDragAction = 1;
      nCursor = GUI_CURSOR_LEFTRIGHT;
      break;
    case JIX_SLICE_TYPE_FI:
      grPress.nTime = a.nAbsStartAt + (a.nFadeInTime < 1 ? 0 : a.nFadeInTime);
      nCursor = WQF_setMarkerDragActionAndCursor();
      showPressedPoint(JIX_LVLPT_FADE_IN, nChosenType);
      break;
    case JIX_SLICE_TYPE_FO:
      grPress.nTime = a.nAbsEndAt - (a.nFadeOutTime < 1 ? 0 : a.nFadeOutTime);
      nCursor = WQF_setMarkerDragActionAndCursor();
      showPressedPoint(JIX_LVLPT_FADE_OUT, nChosenType);
      break;
    case JIX_SLICE_TYPE_LP: {
      const int p = getLevelPointIndexForId(nEditAudPtr, g.nDragLvlPtId);
      if (p < 0) {
        grPress.nPosType = 0;  // the point is gone: nothing to drag
        return;
      }
      grPress.nTime = a.aPoint[static_cast<size_t>(p)].nLvlPtTime;
      nCursor = WQF_setMarkerDragActionAndCursor();
      WQF_displayLevelPointInfo(JIX_LVLPT_STD, grPress.nTime);
      break;
    }
    case JIX_SLICE_TYPE_NORMAL:
      grPress.nTime = timeAtX(x);
      grPress.nGraphLeft = g.nGraphLeft;
      grPress.nWindowX = x;
      nCursor = gnClosedHandCursor ? gnClosedHandCursor : GUI_CURSOR_DEFAULT;
      if (!active(a)) a.bRepositionedWhileStopped = true;
      break;
    default: grPress.nTime = timeAtX(x); break;
  }
  if (grPress.nPosType >= JIX_SLICE_TYPE_CURR) g.nLastTimeMark = grPress.nTime;
  redrawGraphAfterMouseChange();
  drawTip(grPress.nPosType, getLevelPointIndexForId(nEditAudPtr, g.nDragLvlPtId));
  if (nCursor >= 0) guiSetGadgetCursor(gWQF.cvsGraph, nCursor);
}

// The field a flag of this kind stores. The undo records it, not the time
// the flag stands at: an end not set and one set at the file's last
// millisecond stand at the same place, and a drag from one to the other is
// still a change to undo (and to save).
int storedTime(const tyAud& a, int nKind) {
  switch (nKind) {
    case JIX_SLICE_TYPE_ST: return a.nStartAt;
    case JIX_SLICE_TYPE_EN: return a.nEndAt;
    case JIX_SLICE_TYPE_LS: return a.nLoopStart;
    case JIX_SLICE_TYPE_LE: return a.nLoopEnd;
    case JIX_SLICE_TYPE_FI: return a.nFadeInTime;
    case JIX_SLICE_TYPE_FO: return a.nFadeOutTime;
    default: return 0;
  }
}

// A flag moved to t: stored under the field's caption, so that the steps of
// one drag join one undo group.
void moveFlag(int nKind, int t) {
  tyAud& a = aAud[nEditAudPtr];
  int nCurrent = 0, nLabel = 0, nField = 0;
  switch (nKind) {
    case JIX_SLICE_TYPE_ST: t = std::min(t, rMG2.nDragMaxMs); nCurrent = a.nAbsStartAt; nLabel = gWQF.lblStartAt; nField = gWQF.txtStartAt; break;
    case JIX_SLICE_TYPE_EN: t = std::max(t, rMG2.nDragMinMs); nCurrent = a.nAbsEndAt; nLabel = gWQF.lblEndAt; nField = gWQF.txtEndAt; break;
    case JIX_SLICE_TYPE_LS:
      if (a.nAbsLoopEnd > 0) t = std::min(t, a.nAbsLoopEnd);
      nCurrent = a.nAbsLoopStart; nLabel = gWQF.lblLoopStart; nField = gWQF.txtLoopStart;
      break;
    case JIX_SLICE_TYPE_LE: t = std::max(t, a.nAbsLoopStart); nCurrent = a.nAbsLoopEnd; nLabel = gWQF.lblLoopEnd; nField = gWQF.txtLoopEnd; break;
    case JIX_SLICE_TYPE_FI:
      t = std::clamp(t, rMG2.nDragMinMs, std::max(rMG2.nDragMinMs, rMG2.nDragMaxMs));
      nCurrent = a.nAbsStartAt + (a.nFadeInTime < 1 ? 0 : a.nFadeInTime); nLabel = gWQF.lblFadeInTime; nField = gWQF.txtFadeInTime;
      break;
    case JIX_SLICE_TYPE_FO:
      t = std::clamp(t, rMG2.nDragMinMs, std::max(rMG2.nDragMinMs, rMG2.nDragMaxMs));
      nCurrent = a.nAbsEndAt - (a.nFadeOutTime < 1 ? 0 : a.nFadeOutTime); nLabel = gWQF.lblFadeOutTime; nField = gWQF.txtFadeOutTime;
      break;
    default: return;
  }
  rMG2.nLastTimeMark = t;
  if (t == nCurrent) return;
  const std::string sDescr = guiGetGadgetText(nLabel);
  const int nHandle = preChangeAudL(storedTime(a, nKind), sDescr, -5, JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  std::string sText;
  // Each field shows the value stored, blank when that is "not set" (a start
  // at the file's beginning, a fade of nothing), as the panel shows it when
  // the item is shown: the clear and reset buttons read the fields.
  switch (nKind) {
    case JIX_SLICE_TYPE_ST:
      a.nAbsStartAt = t;
      a.nStartAt = t > 0 ? t : -2;
      setPointTime(JIX_LVLPT_START, t);
      setDerivedAudFields(nEditAudPtr);
      sText = timeToStringT(a.nStartAt, a.nFileDuration);
      break;
    case JIX_SLICE_TYPE_EN:
      a.nAbsEndAt = t;
      a.nEndAt = t < a.nFileDuration ? t : -2;
      setPointTime(JIX_LVLPT_END, t);
      setDerivedAudFields(nEditAudPtr);
      sText = timeToStringT(a.nEndAt, a.nFileDuration);
      break;
    case JIX_SLICE_TYPE_LS:
      a.nAbsLoopStart = a.nLoopStart = t;
      if (a.nLoopEnd == -2) a.nLoopEnd = -1;
      setDerivedAudFields(nEditAudPtr);
      break;
    case JIX_SLICE_TYPE_LE:
      a.nAbsLoopEnd = a.nLoopEnd = t;
      if (a.nLoopStart == -2) a.nAbsLoopStart = a.nLoopStart = a.nAbsStartAt;
      setDerivedAudFields(nEditAudPtr);
      break;
    case JIX_SLICE_TYPE_FI: {
      // The fade in force follows, as a typed one's does: a playing preview
      // fades where the flag now stands.
      const int nOld = a.nFadeInTime;
      a.nFadeInTime = a.nCurrFadeInTime = t - a.nAbsStartAt < 1 ? -2 : t - a.nAbsStartAt;
      maintainFadeInLevelPoint(nEditAudPtr, nOld, a.nFadeInTime);
      rWQF.nCurrLevelPointTime = t;
      rWQF.nCurrLevelPointType = JIX_LVLPT_FADE_IN;
      sText = timeToStringT(a.nFadeInTime, 0);
      break;
    }
    case JIX_SLICE_TYPE_FO: {
      const int nOld = a.nFadeOutTime;
      a.nFadeOutTime = a.nCurrFadeOutTime = a.nAbsEndAt - t < 1 ? -2 : a.nAbsEndAt - t;
      maintainFadeOutLevelPoint(nEditAudPtr, nOld, a.nFadeOutTime);
      loadGridRowsActingOn(nEditCuePtr);
      rWQF.nCurrLevelPointTime = t;
      rWQF.nCurrLevelPointType = JIX_LVLPT_FADE_OUT;
      sText = timeToStringT(a.nFadeOutTime, 0);
      break;
    }
    default: break;
  }
  if (nKind == JIX_SLICE_TYPE_LS || nKind == JIX_SLICE_TYPE_LE) {
    // Both loop fields, as stored: a loop end of "end" stays "end".
    WQF_showLoopPositions();
  } else {
    guiSetGadgetText(nField, sText);
  }
  refreshFileInfoAfterMouseMoveF();
  redrawGraphAfterMouseChange();
  if (nKind == JIX_SLICE_TYPE_LS || nKind == JIX_SLICE_TYPE_LE) {
    setBassLoopStart(nEditAudPtr);
    followLoopPoints(nEditAudPtr);
  }
  WQF_setClearState();
  postChangeAudL(nHandle, storedTime(a, nKind), -5);
  // The start, end and fade flags move level points: a playing preview
  // takes them where they now are, not where its run had them.
  if (nKind != JIX_SLICE_TYPE_LS && nKind != JIX_SLICE_TYPE_LE) WQF_reloadLvlPtRunIfActive();
  WQF_setViewControls();
}

void movePosition(int t) {
  tyAud& a = aAud[nEditAudPtr];
  t = std::clamp(t, rMG2.nDragMinMs, std::max(rMG2.nDragMinMs, rMG2.nDragMaxMs));
  rMG2.nLastTimeMark = t;
  rMG2.nDragMs = t;
  if (t == a.nRelFilePos + a.nAbsMin) return;
  a.nRelFilePos = t - a.nAbsMin;
  reposAuds(nEditAudPtr, t, 1, 0, -1);
  editSetDisplayButtonsF();
  redrawGraphAfterMouseChange();
}

// A standard level point moved to t, between its neighbours.
void movePoint(int t) {
  tyAud& a = aAud[nEditAudPtr];
  const int p = getLevelPointIndexForId(nEditAudPtr, rMG2.nDragLvlPtId);
  if (p < 0) return;
  t = std::clamp(t, rMG2.nDragMinMs, std::max(rMG2.nDragMinMs, rMG2.nDragMaxMs));
  rMG2.nLastTimeMark = t;
  tyLvlPt& pt = a.aPoint[static_cast<size_t>(p)];
  if (t == pt.nLvlPtTime) return;
  const std::string sDescr = Lang("WQF", "LevelPointTime");
  const int nHandle = preChangeAudL(1, sDescr, -5, JIX_UNDO_ACTION_CHANGE, p, kUndoRefresh);
  pt.nLvlPtTime = t;
  rWQF.nCurrLevelPointTime = t;
  setDerivedLevelPointInfo2(nEditAudPtr);
  // A playing preview takes the point where it now is, as a typed time's.
  WQF_reloadLvlPtRunIfActive();
  redrawGraphAfterMouseChange();
  postChangeAudL(nHandle, 0, -5, p);
  WQF_populateCboDevSel();
}

// A press in the empty area dragged: the zoomed view follows the pointer,
// never beyond either end of the file.
void scrollView(int x) {
  tyMG& g = rMG2;
  const int d = x - grPress.nWindowX;
  if (d == 0) return;
  const int nLeft = std::max(std::min(grPress.nGraphLeft + d, 0), g.nVisibleWidth - g.nInnerWidth);
  if (nLeft == g.nGraphLeft) return;
  g.nGraphLeft = nLeft;
  drawWholeGraphArea();
  setViewStartAndEndFromVisibleGraph();
  WQF_setPosSlider();
}

void moveDuringPress(int x, int y) {
  const tyAud& a = aAud[nEditAudPtr];
  const int k = grPress.nPosType;
  int t = static_cast<int>(std::nearbyint(grPress.nTime + static_cast<float>(x - grPress.nX) * rMG2.fMsPerPixel));
  if (t < 0) t = 0;
  if (t >= a.nFileDuration) t = a.nFileDuration - 1;
  const int nAction = rMG2.nDragAction;
  if (k == JIX_SLICE_TYPE_CURR) movePosition(t);
  else if (k == JIX_SLICE_TYPE_NORMAL) scrollView(x);
  else if (nAction == 2 || nAction == 3) WQF_dragLevelOrPan(y);
  else if (k == JIX_SLICE_TYPE_LP && nAction == 1) movePoint(t);
  else if (nAction == 1 || k == JIX_SLICE_TYPE_LS || k == JIX_SLICE_TYPE_LE) moveFlag(k, t);
  drawTip(k, getLevelPointIndexForId(nEditAudPtr, rMG2.nDragLvlPtId));
}

void reopenIfClosed(tyAud& a) {
  if (a.nFileState != 0) return;
  reopenAudFileIfReqd(nEditAudPtr);
  WQF_populateFileTypeExt(nEditAudPtr);
}

void leftUp(int x) {
  tyAud& a = aAud[nEditAudPtr];
  switch (grPress.nPosType) {
    case JIX_SLICE_TYPE_ST:
      reopenIfClosed(a);
      if (grPress.bPosFollowsStart) {
        a.nRelFilePos = a.nAbsStartAt - a.nAbsMin;
        reposAuds(nEditAudPtr, a.nAbsStartAt, 1, 0, -1);
        editSetDisplayButtonsF();
        setDerivedLevelPointInfo2(nEditAudPtr);
        redrawGraphAfterMouseChange();
      }
      setBassPlayEnd(nEditAudPtr);
      break;
    case JIX_SLICE_TYPE_EN:
    case JIX_SLICE_TYPE_FI:
    case JIX_SLICE_TYPE_FO:
      reopenIfClosed(a);
      setBassPlayEnd(nEditAudPtr);
      break;
    case JIX_SLICE_TYPE_NORMAL:
      if (x == grPress.nWindowX) {
        rMG2.nDragMinMs = a.nAbsMin;
        rMG2.nDragMaxMs = a.nAbsMax;
        movePosition(timeAtX(grPress.nX));
      }
      guiSetGadgetCursor(gWQF.cvsGraph, GUI_CURSOR_DEFAULT);
      break;
    default: break;
  }
  grPress.nPosType = 0;
  rMG2.nDragAction = 0;
  rMG2.nDragMode = 0;
}

// The right button's press is recorded for the graph's menu, which then
// shows what can be done there.
void rightDown(int x, int y) {
  grPress = tyPress{};
  rMG2.nDragLvlPtId = -1;
  const int k = checkMousePosInGraph(true);
  rMG2.nMouseDownPosType = k;
  rMG2.nMouseDownX = x;
  rMG2.nMouseDownY = y;
  rMG2.nMouseDownTime = timeAtX(x);
  rMG2.nMouseDownLvlPtId = k >= JIX_SLICE_TYPE_ST && k <= JIX_SLICE_TYPE_LP ? rMG2.nDragLvlPtId : -1;
  WQF_graphContextMenuEnabledStates();
  guiDisplayPopupMenu(WQF_mnu_GraphContextMenu, WET);
}

// Left and Right step through the selector's level points, Up and Down
// through the device rows that have a device.
void keyDown(int nKey) {
  const tyAud& a = aAud[nEditAudPtr];
  const int c = gWQF.cboDevSel;
  if (nKey == kVkLeft || nKey == kVkRight) {
    const int n = guiGetGadgetState(c) + (nKey == kVkLeft ? -1 : 1);
    if (n < 0 || n >= guiCountGadgetItems(c)) return;
    guiSetGadgetState(c, n);
    WQF_cboDevSel_Click();
  } else if (nKey == kVkUp || nKey == kVkDown) {
    const int d = rWQF.nCurrDevNo + (nKey == kVkUp ? -1 : 1);
    if (d >= 0 && d < JIX_WQF_DEV_ROWS && !a.sLogicalDev[static_cast<size_t>(d)].empty())
      WQF_setCurrentDevInfo(d, 1, 1, 0);
  }
}

// Each notch of the wheel zooms by 10 steps of the track bar, by 1 with Shift.
void wheel(int nNotches, bool bShift) {
  const int z = gWQF.trbZoom;
  const int nMin = guiGetGadgetAttribute(z, GUI_ATTR_MINIMUM), nMax = guiGetGadgetAttribute(z, GUI_ATTR_MAXIMUM);
  const int nZoom = std::clamp(guiGetGadgetState(z) + nNotches * (bShift ? 1 : 10), nMin, nMax);
  if (nZoom == guiGetGadgetState(z)) return;
  guiSetGadgetState(z, nZoom);
  if (WQF_processZoom(0)) WQF_setPosSlider();
}

}  // namespace

void WQF_cvsGraph_Event() {
  if (!editing() || !rMG2.bGraphDevPresent) return;
  const int g = gWQF.cvsGraph;
  const int x = guiCanvasMouseX(g), y = guiCanvasMouseY(g);
  switch (gnCurrentEventType) {
    case GUI_TYPE_MOUSE_ENTER:
      grPress.nPosType = 0;
      rMG2.nDragMode = 0;
      break;
    case GUI_TYPE_LEFT_BUTTON_DOWN: leftDown(x, y); break;
    case GUI_TYPE_MOUSE_MOVE:
      if (grPress.nPosType == 0) {
        const int k = checkMousePosInGraph(false);
        drawTip(k, getLevelPointIndexForId(nEditAudPtr, rMG2.nHoverLvlPtId));
      } else {
        moveDuringPress(x, y);
      }
      break;
    case GUI_TYPE_LEFT_BUTTON_UP: leftUp(x); break;
    case GUI_TYPE_RIGHT_BUTTON_DOWN: rightDown(x, y); break;
    case GUI_TYPE_MOUSE_WHEEL: wheel(guiCanvasWheelDelta(g), (guiCanvasModifiers(g) & GUI_MOD_SHIFT) != 0); break;
    case GUI_TYPE_KEY_DOWN: keyDown(guiCanvasKey(g)); break;
    default: break;
  }
}
