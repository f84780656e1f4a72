// The mouse on the audio-file panel's waveform: the start, end, loop and
// fade flags and the position line pressed and dragged in time, within the
// limits the level points set, each drag one undo group; a click elsewhere
// moves the position there; a right press opens the graph's menu. Level and
// pan drags with Ctrl wait for the level point editing.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "common/MenuItems.h"
#include "common/TimeText.h"
#include "editor/Pending.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

// The press being handled: its kind (JIX_SLICE_TYPE_*, 0 none), where and when.
struct tyPress {
  int nPosType = 0;
  int nX = 0, nY = 0;
  int nTime = 0;
  int nDragAction = 0;  // 1 a move in time
  bool bPosFollowsStart = false;
  int nWindowX = -1;
};
tyPress grPress;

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

void leftDown(int x, int y) {
  tyAud& a = aAud[nEditAudPtr];
  grPress = tyPress{};
  grPress.nPosType = checkMousePosInGraph(true);
  grPress.nX = x;
  grPress.nY = y;
  const bool bCtrl = (guiCanvasModifiers(gWQF.cvsGraph) & GUI_MOD_CTRL) != 0;
  const int t = timeAtX(x);
  switch (grPress.nPosType) {
    case JIX_SLICE_TYPE_ST:
      grPress.nTime = a.nAbsStartAt;
      grPress.bPosFollowsStart = !active(a) && a.nRelFilePos + a.nAbsMin == a.nAbsStartAt;
      break;
    case JIX_SLICE_TYPE_EN: grPress.nTime = a.nAbsEndAt >= a.nFileDuration ? a.nFileDuration - 1 : a.nAbsEndAt; break;
    case JIX_SLICE_TYPE_LS: grPress.nTime = a.nAbsLoopStart; break;
    case JIX_SLICE_TYPE_LE: grPress.nTime = a.nAbsLoopEnd; break;
    case JIX_SLICE_TYPE_FI: grPress.nTime = a.nAbsStartAt + (a.nFadeInTime < 1 ? 0 : a.nFadeInTime); break;
    case JIX_SLICE_TYPE_FO: grPress.nTime = a.nAbsEndAt - (a.nFadeOutTime < 1 ? 0 : a.nFadeOutTime); break;
    default: grPress.nTime = t; break;
  }
  const int k = grPress.nPosType;
  if (k == JIX_SLICE_TYPE_LS || k == JIX_SLICE_TYPE_LE) grPress.nDragAction = 1;
  else if (k >= JIX_SLICE_TYPE_ST && k <= JIX_SLICE_TYPE_FO && !bCtrl) grPress.nDragAction = 1;
  if (k == JIX_SLICE_TYPE_NORMAL) {
    grPress.nWindowX = x;
    if (!active(a)) a.bRepositionedWhileStopped = true;
  }
  if (k >= JIX_SLICE_TYPE_CURR) rMG2.nLastTimeMark = grPress.nTime;
  if (grPress.nDragAction == 1) guiSetGadgetCursor(gWQF.cvsGraph, GUI_CURSOR_LEFTRIGHT);
  redrawGraphAfterMouseChange();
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
  const int nHandle = preChangeAudL(nCurrent, sDescr, -5, JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  std::string sText;
  switch (nKind) {
    case JIX_SLICE_TYPE_ST:
      a.nAbsStartAt = t;
      a.nStartAt = t > 0 ? t : -2;
      setPointTime(JIX_LVLPT_START, t);
      setDerivedAudFields(nEditAudPtr);
      sText = timeToStringT(a.nAbsStartAt, a.nFileDuration);
      break;
    case JIX_SLICE_TYPE_EN:
      a.nAbsEndAt = t;
      a.nEndAt = t < a.nFileDuration ? t : -2;
      setPointTime(JIX_LVLPT_END, t);
      setDerivedAudFields(nEditAudPtr);
      sText = timeToStringT(a.nAbsEndAt, a.nFileDuration);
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
      const int nOld = a.nFadeInTime;
      a.nFadeInTime = t - a.nAbsStartAt < 1 ? -2 : t - a.nAbsStartAt;
      maintainFadeInLevelPoint(nEditAudPtr, nOld, a.nFadeInTime);
      rWQF.nCurrLevelPointTime = t;
      rWQF.nCurrLevelPointType = JIX_LVLPT_FADE_IN;
      sText = timeToStringT(std::max(a.nFadeInTime, 0), 0);
      break;
    }
    case JIX_SLICE_TYPE_FO: {
      const int nOld = a.nFadeOutTime;
      a.nFadeOutTime = a.nAbsEndAt - t < 1 ? -2 : a.nAbsEndAt - t;
      maintainFadeOutLevelPoint(nEditAudPtr, nOld, a.nFadeOutTime);
      rWQF.nCurrLevelPointTime = t;
      rWQF.nCurrLevelPointType = JIX_LVLPT_FADE_OUT;
      sText = timeToStringT(std::max(a.nFadeOutTime, 0), 0);
      break;
    }
    default: break;
  }
  if (nKind == JIX_SLICE_TYPE_LS || nKind == JIX_SLICE_TYPE_LE) {
    guiSetGadgetText(gWQF.txtLoopStart, timeToStringT(a.nAbsLoopStart, a.nFileDuration));
    guiSetGadgetText(gWQF.txtLoopEnd, timeToStringT(a.nAbsLoopEnd, a.nFileDuration));
  } else {
    guiSetGadgetText(nField, sText);
  }
  refreshFileInfoAfterMouseMoveF();
  redrawGraphAfterMouseChange();
  if (nKind == JIX_SLICE_TYPE_LS || nKind == JIX_SLICE_TYPE_LE) {
    setBassLoopStart(nEditAudPtr);
    setBassLoopEnd(nEditAudPtr);
  }
  WQF_setClearState();
  const int nNew = nKind == JIX_SLICE_TYPE_ST   ? a.nAbsStartAt
                   : nKind == JIX_SLICE_TYPE_EN ? a.nAbsEndAt
                   : nKind == JIX_SLICE_TYPE_LS ? a.nAbsLoopStart
                   : nKind == JIX_SLICE_TYPE_LE ? a.nAbsLoopEnd
                                                : t;
  postChangeAudL(nHandle, nNew, -5);
  WQF_setViewControls();
}

void movePosition(int t) {
  tyAud& a = aAud[nEditAudPtr];
  t = std::clamp(t, rMG2.nDragMinMs, std::max(rMG2.nDragMinMs, rMG2.nDragMaxMs));
  rMG2.nLastTimeMark = t;
  if (t == a.nRelFilePos + a.nAbsMin) return;
  a.nRelFilePos = t - a.nAbsMin;
  reposAuds(nEditAudPtr, t, 1, 0, -1);
  editSetDisplayButtonsF();
  redrawGraphAfterMouseChange();
}

void moveDuringPress(int x) {
  const tyAud& a = aAud[nEditAudPtr];
  int t = static_cast<int>(std::nearbyint(grPress.nTime + static_cast<float>(x - grPress.nX) * rMG2.fMsPerPixel));
  if (t < 0) t = 0;
  if (t >= a.nFileDuration) t = a.nFileDuration - 1;
  if (grPress.nPosType == JIX_SLICE_TYPE_CURR) movePosition(t);
  else if (grPress.nDragAction == 1) moveFlag(grPress.nPosType, t);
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
  grPress.nDragAction = 0;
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

}  // namespace

void WQF_cvsGraph_Event() {
  if (!editing() || !rMG2.bGraphDevPresent) return;
  const int g = gWQF.cvsGraph;
  const int x = guiCanvasMouseX(g), y = guiCanvasMouseY(g);
  switch (gnCurrentEventType) {
    case GUI_TYPE_MOUSE_ENTER: grPress.nPosType = 0; break;
    case GUI_TYPE_LEFT_BUTTON_DOWN: leftDown(x, y); break;
    case GUI_TYPE_MOUSE_MOVE:
      if (grPress.nPosType == 0) drawTip(checkMousePosInGraph(false), -1);
      else moveDuringPress(x);
      break;
    case GUI_TYPE_LEFT_BUTTON_UP: leftUp(x); break;
    case GUI_TYPE_RIGHT_BUTTON_DOWN: rightDown(x, y); break;
    default: break;
  }
}
