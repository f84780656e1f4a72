// A level point's square on the audio-file panel's waveform dragged up or
// down with Ctrl: on a level curve it changes the point's level relative to
// the device, for the one device or, synced or linked, for all of them; on a
// pan curve it changes the point's pan. Each step is stored under undo, the
// steps of one drag joining one group, and a playing preview takes it at once.
#include <string>

#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kUndoRefresh = 130;
constexpr int kQuestionWidth = 250;
constexpr int kDragTime = 1, kDragLevel = 2, kDragPan = 3;

int pressedPoint() { return getLevelPointIndexForId(nEditAudPtr, rMG2.nDragLvlPtId); }

// The points' pans follow the devices' pans: the operator may change the
// selection to individual or synced pans, under undo. True when it changed.
bool askPanSelection(const tyLvlPt& pt) {
  tyAud& a = aAud[nEditAudPtr];
  std::string sText = LangWithParams("Graph", "CannotAdjPan", decodeLvlPtPanSelL(a.nLvlPtPanSel));
  replaceAllText(sText, "\n", "|");
  const std::string sButtons = Lang("Common", "No") + "|" + Lang("WQF", "PanIndiv") + "|" + Lang("WQF", "PanSync");
  const int nChoice =
      OptionRequester(0, 0, pt.sLvlPtLevelDesc + "|" + sText, sButtons, kQuestionWidth, GUI_ICON_QUESTION, WET, "") &
      0xFFFF;
  if (nChoice != 2 && nChoice != 3) return false;
  const int nHandle = preChangeAudL(1, Lang("WQF", "PanSel"), -5, JIX_UNDO_ACTION_CHANGE, -1, kUndoRefresh);
  a.nLvlPtPanSel = nChoice == 2 ? JIX_LVLPT_PAN_INDIV : JIX_LVLPT_PAN_SYNC;
  // As the selection's combo does: every point's items share a synced pan.
  propagateLvlPtLevelAndPanSelection(nEditAudPtr, -1, false, true);
  postChangeAudL(nHandle, 0, -5);
  if (rWQF.bLevelPointCurrent) WQF_displayRelLevels(rWQF.nCurrLevelPointType, rWQF.nCurrLevelPointTime);
  drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
  return true;
}

}  // namespace

int WQF_setMarkerDragActionAndCursor() {
  tyMG& g = rMG2;
  const int p = pressedPoint();
  if (p < 0) return -1;
  if ((guiCanvasModifiers(gWQF.cvsGraph) & GUI_MOD_CTRL) == 0) {
    // A start or end held by a file's cue point is changed in the picker
    // only, as its flag and its field are; the derived fields would put a
    // moved one straight back.
    const int nType = aAud[nEditAudPtr].aPoint[static_cast<size_t>(p)].nLvlPtType;
    if ((nType == JIX_LVLPT_START && guiGadgetDisabled(gWQF.txtStartAt)) ||
        (nType == JIX_LVLPT_END && guiGadgetDisabled(gWQF.txtEndAt)))
      return -1;
    g.nDragAction = kDragTime;
    return GUI_CURSOR_LEFTRIGHT;
  }
  if (g.nDragLvlPtItem < 0) return -1;  // a flag has no level of its own
  tyAud& a = aAud[nEditAudPtr];
  const tyLvlPt pt = a.aPoint[static_cast<size_t>(p)];
  if (g.nDragItemNo == 1) {
    if (a.nLvlPtPanSel == JIX_LVLPT_PAN_USE_AUD_DEV) askPanSelection(pt);
    if (a.nLvlPtPanSel == JIX_LVLPT_PAN_USE_AUD_DEV) return -1;
    g.nDragAction = kDragPan;
    return GUI_CURSOR_UPDOWN;
  }
  // A fade starts from and ends in silence: its bound point has no level to move.
  const bool bStartFades = pt.nLvlPtType == JIX_LVLPT_START && a.nFadeInTime >= 1;
  const bool bEndFades = pt.nLvlPtType == JIX_LVLPT_END && a.nFadeOutTime >= 1;
  if (bStartFades || bEndFades) {
    jixMessageRequester(pt.sLvlPtLevelDesc, Lang("Graph", bStartFades ? "CannotChgSTLvl" : "CannotChgENLvl"),
                        MB_OK | MB_ICONWARNING);
    return -1;
  }
  g.nDragAction = kDragLevel;
  return GUI_CURSOR_UPDOWN;
}

void WQF_dragLevelOrPan(int y) {
  const tyMG& g = rMG2;
  if (!rWQF.bLevelPointCurrent || (g.nDragAction != kDragLevel && g.nDragAction != kDragPan)) return;
  const int p = pressedPoint(), i = g.nDragLvlPtItem;
  tyAud& a = aAud[nEditAudPtr];
  if (p < 0 || i < 0 || i > a.aPoint[static_cast<size_t>(p)].nMaxLvlPtItem) return;
  const std::string sRelLevel = Lang("WQF", "RelLevel"), sPan = Lang("WQF", "Pan");
  tyLvlPt& pt = a.aPoint[static_cast<size_t>(p)];
  tyLvlPtItem& it = pt.aItem[static_cast<size_t>(i)];
  const bool bLevel = g.nDragAction == kDragLevel;
  const float fNew = bLevel ? relDBLevelAsShown(graphYToRelDBLevelExt(y)) : graphYToPan(y);
  const float fOld = bLevel ? it.fLvlPtItemRelDBLevel : it.fLvlPtItemPan;
  if (fNew == fOld) return;
  const int nHandle =
      preChangeAudF(fOld, rWQF.sCurrLevelPointText + (bLevel ? sRelLevel : sPan), -5, JIX_UNDO_ACTION_CHANGE, i, 0);
  if (bLevel) {
    switch (a.nLvlPtLvlSel) {
      case JIX_LVLPT_LVL_SYNC: setRelLevelsForSync(nEditAudPtr, p, fNew); break;
      case JIX_LVLPT_LVL_LINK: adjustRelLevelsForLink(nEditAudPtr, p, fNew - fOld); break;
      default: it.fLvlPtItemRelDBLevel = fNew; break;
    }
  } else {
    for (int n = 0; n <= pt.nMaxLvlPtItem; n++)
      if (n == i || a.nLvlPtPanSel == JIX_LVLPT_PAN_SYNC) pt.aItem[static_cast<size_t>(n)].fLvlPtItemPan = fNew;
  }
  WQF_displayRelLevelAndPanForDev(p, -1);
  redrawGraphAfterMouseChange();
  postChangeAudF(nHandle, fNew, -5, i);
  WQF_reloadLvlPtRunIfActive();
}
