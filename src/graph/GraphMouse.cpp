// What the user can grab on the editor's graph: the markers its drawing
// registers (start, end, loop, level and pan points), the mouse zones that
// decide the cursor, the tip and what a drag moves, the tips themselves and
// the conversion of a mouse height into a level or a pan. Main thread.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Levels.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"

namespace {

// Both ends of the zone tests count, so a band marker can be grabbed over ten columns, reaching
// inwards from its edge: a start at column 100 takes 100 to 109, an end at 500 takes 491 to 500.
constexpr int kBandMarkerWidth = 9;

bool enabled(int nGadget) { return guiIsGadget(nGadget) && !guiGadgetDisabled(nGadget); }
void useFont(int nFont) {
  if (guiIsFont(nFont)) guiDrawingFont(nFont);
}

// The last index in use and the vector's size are tested apart, since the array may hold more or
// fewer entries than the count says. The result points into the item's own vector, so it must not
// be kept across a change to the points.
const tyLvlPt* pointAt(int nLvlPtIndex) {
  if (!validAud(nEditAudPtr)) return nullptr;
  const tyAud& a = aAud[nEditAudPtr];
  if (nLvlPtIndex < 0 || nLvlPtIndex > a.nMaxLevelPoint || nLvlPtIndex >= static_cast<int>(a.aPoint.size()))
    return nullptr;
  return &a.aPoint[static_cast<size_t>(nLvlPtIndex)];
}

int pointIdOfType(int nType) {
  if (!validAud(nEditAudPtr)) return -1;
  const int p = getLevelPointIndexForType(nEditAudPtr, nType, -1);
  const tyLvlPt* pt = pointAt(p);
  return pt ? pt->nLvlPtId : -1;
}

}  // namespace

// Type, point index and item number together identify a marker: registering the same three again
// updates the entry in place, so repeated drawing does not lengthen the list. Item 0 belongs to
// the level curve and item 1 to the pan curve. A marker of a hidden curve returns 1 and leaves the
// list as it was; otherwise the result is 0.
int addMarker(int nMarkerType, int nLvlPtIndex, int nItemNo, int nLvlPtItemIndex, int x, int y, int nWidth,
              int nHeight, int nTime) {
  if (nItemNo == 0 && !grEditorOptions.bEditShowLvlCurvesSel) return 1;
  if (nItemNo == 1 && !grEditorOptions.bEditShowPanCurvesSel) return 1;
  tyMG& g = rMG2;
  int n = -1;
  for (int i = 0; i <= g.nMaxMarker; ++i) {
    const tyMarker& m = g.aMarker[static_cast<size_t>(i)];
    if (m.nMarkerType == nMarkerType && m.nLvlPtIndex == nLvlPtIndex && m.nItemNo == nItemNo) {
      n = i;
      break;
    }
  }
  if (n < 0) {
    // nMaxMarker is the last index in use, -1 for none. The array grows a few entries ahead, and
    // growing may move it, which is why the reference to the entry is taken only afterwards.
    n = ++g.nMaxMarker;
    if (n >= static_cast<int>(g.aMarker.size())) g.aMarker.resize(static_cast<size_t>(g.nMaxMarker + 6));
  }
  tyMarker& m = g.aMarker[static_cast<size_t>(n)];
  m.nMarkerType = nMarkerType;
  m.nLvlPtIndex = nLvlPtIndex;
  m.nItemNo = nItemNo;
  m.nLvlPtItemIndex = nLvlPtItemIndex;
  m.nLeft = x;
  m.nTop = y;
  m.nWidth = nWidth;
  m.nHeight = nHeight;
  m.fCentreX = x + (nWidth - 1) / 2.0f;
  m.fCentreY = y + (nHeight - 1) / 2.0f;
  // An empty hit area matches no mouse position, so the marker cannot start a hit until its area
  // is filled in. Its centre already counts in findNearestMarker.
  m.nHitLeft = m.nHitTop = m.nHitWidth = m.nHitHeight = 0;
  int nType = 0;
  // A time of -1 asks for the time the item gives this marker type. With a time passed in, nType
  // stays 0 and the current level point below is left alone.
  if (nTime == -1 && validAud(nEditAudPtr)) {
    const tyAud& a = aAud[nEditAudPtr];
    switch (nMarkerType) {
      case JIX_MARKER_ST: nTime = a.nAbsStartAt, nType = JIX_LVLPT_START; break;
      case JIX_MARKER_FI: nTime = a.nAbsStartAt + a.nFadeInTime, nType = JIX_LVLPT_FADE_IN; break;
      case JIX_MARKER_FO: nTime = a.nAbsEndAt - a.nFadeOutTime, nType = JIX_LVLPT_FADE_OUT; break;
      case JIX_MARKER_EN: nTime = a.nAbsEndAt, nType = JIX_LVLPT_END; break;
      case JIX_MARKER_LP:
        if (const tyLvlPt* pt = pointAt(nLvlPtIndex)) nTime = pt->nLvlPtTime, nType = pt->nLvlPtType;
        break;
      default: break;
    }
  }
  // The entry still holds the time of its last registration here, so this must run before the new
  // time is stored. If the current level point sat at that old time, it follows the marker: 2000
  // moved to 2500 makes the current time 2500.
  if (rWQF.bLevelPointCurrent && m.nMarkerTime >= 0 && rWQF.nCurrLevelPointTime == m.nMarkerTime && nType > 0) {
    rWQF.nCurrLevelPointTime = nTime;
    rWQF.nCurrLevelPointType = nType;
  }
  m.nMarkerTime = nTime;
  return 0;
}

void clearMarkers(int nGraphType) {
  tyMG& g = graphRecord(nGraphType);
  // Slots beyond the last one in use are reset too, so that a reused slot cannot match the current
  // level point by an old time.
  for (tyMarker& m : g.aMarker) m.nMarkerTime = -1;
  g.nMaxMarker = -1;
}

void addMarkersForLevelPoints() {
  if (!validAud(nEditAudPtr)) return;
  for (int i = 0; i <= aAud[nEditAudPtr].nMaxLevelPoint; ++i) addMarkerForLevelPoint(i);
}

void addMarkerForLevelPoint(int nLvlPtIndex) {
  const tyLvlPt* pt = pointAt(nLvlPtIndex);
  // The scale is a divisor below, so a graph without one draws no point. At 12.5 ms per pixel a
  // point at 5000 ms falls on column 400.
  if (rMG2.fMsPerPixel == 0.0f || !pt || pt->nLvlPtType < JIX_LVLPT_START || pt->nLvlPtType > JIX_LVLPT_END) return;
  drawSpecialSlice(JIX_SLICE_TYPE_LP, static_cast<int>(std::lround(pt->nLvlPtTime / rMG2.fMsPerPixel)), -1,
                   nLvlPtIndex);
}

// A hit on one marker's area only opens the search: the marker with the nearest centre is then
// returned, which settles overlapping areas by distance rather than by order in the list.
int checkMouseOnMarker(int x, int y) {
  const tyMG& g = rMG2;
  for (int i = 0; i <= g.nMaxMarker && i < static_cast<int>(g.aMarker.size()); ++i) {
    const tyMarker& m = g.aMarker[static_cast<size_t>(i)];
    if (x >= m.nHitLeft && x < m.nHitLeft + m.nHitWidth && y >= m.nHitTop && y < m.nHitTop + m.nHitHeight) {
      const int nNearest = findNearestMarker(x, y);
      return nNearest >= 0 ? nNearest : i;
    }
  }
  return -1;
}

int findNearestMarker(int x, int y) {
  const tyMG& g = rMG2;
  int nBest = -1;
  double fBest = 0.0;
  for (int i = 0; i <= g.nMaxMarker && i < static_cast<int>(g.aMarker.size()); ++i) {
    const tyMarker& m = g.aMarker[static_cast<size_t>(i)];
    const double f = std::hypot(x - m.fCentreX, y - m.fCentreY);
    // The strict comparison lets the marker registered first win a tie.
    if (nBest < 0 || f < fBest) {
      nBest = i;
      fBest = f;
    }
  }
  return nBest;
}

// With bSetDragInfo the call begins a drag and records what is dragged and its time limits;
// without it the call is a hover and updates only the hovered point's id. The bands are tried
// first, then the registered markers, then the plain graph area.
int checkMousePosInGraph(bool bSetDragInfo) {
  tyMG& g = rMG2;
  const int x = guiCanvasMouseX(gWQF.cvsGraph), y = guiCanvasMouseY(gWQF.cvsGraph);
  // The gnGraph columns count from the start of the whole graph, while the mouse is measured on
  // the canvas. Scrolled by 300 columns, nGraphLeft is -300 and mouse column 50 becomes 350.
  const int xi = x - g.nGraphLeft;
  int c = JIX_MARKER_NONE;
  if (y >= g.nMarkerBandTop && y <= g.nMarkerBandBottom) {
    // The end is tested before the start, so it wins where the two zones overlap; the loop band
    // does the same.
    if (gnGraphEndX - kBandMarkerWidth <= xi && xi <= gnGraphEndX && enabled(gWQF.txtEndAt)) c = JIX_MARKER_EN;
    else if (gnGraphStartX <= xi && xi <= gnGraphStartX + kBandMarkerWidth && enabled(gWQF.txtStartAt))
      c = JIX_MARKER_ST;
  } else if (y >= g.nLoopBandTop && y <= g.nLoopBandBottom && g.nLoopEndMs > 0) {
    if (gnGraphLoopEndX - kBandMarkerWidth <= xi && xi <= gnGraphLoopEndX && enabled(gWQF.txtLoopEnd))
      c = JIX_MARKER_LE;
    else if (gnGraphLoopStartX <= xi && xi <= gnGraphLoopStartX + kBandMarkerWidth && enabled(gWQF.txtLoopStart))
      c = JIX_MARKER_LS;
  }
  const tyMarker* pMarker = nullptr;
  if (!bSetDragInfo) g.nHoverLvlPtId = -1;
  if (c == JIX_MARKER_NONE) {
    g.nMouseMarker = checkMouseOnMarker(x, y);
    if (g.nMouseMarker >= 0) {
      pMarker = &g.aMarker[static_cast<size_t>(g.nMouseMarker)];
      c = pMarker->nMarkerType;
    }
  }
  const bool bItem = validAud(nEditAudPtr);
  const tyAud* a = bItem ? &aAud[nEditAudPtr] : nullptr;
  // The limits begin as the item's full range. The cases below narrow them: the start gets a new
  // maximum, the end a new minimum, a level point both.
  if (bSetDragInfo) {
    g.nDragMarkerType = c;
    g.nDragItemNo = pMarker ? pMarker->nItemNo : -1;
    g.nDragMinMs = a ? a->nAbsMin : 0;
    g.nDragMaxMs = a ? a->nAbsMax : 0;
  }
  int nResult = JIX_SLICE_TYPE_NONE;
  switch (c) {
    case JIX_MARKER_ST:
      nResult = JIX_SLICE_TYPE_ST;
      if (bSetDragInfo && a) {
        g.nDragMaxMs = getMaxTimeForPoint(nEditAudPtr, a->nAbsStartAt);
        g.nDragLvlPtId = pointIdOfType(JIX_LVLPT_START);
        g.nDragLvlPtItem = -1;
      }
      break;
    case JIX_MARKER_EN:
      nResult = JIX_SLICE_TYPE_EN;
      if (bSetDragInfo && a) {
        g.nDragMinMs = getMinTimeForPoint(nEditAudPtr, a->nAbsEndAt);
        g.nDragLvlPtId = pointIdOfType(JIX_LVLPT_END);
        g.nDragLvlPtItem = -1;
      }
      break;
    case JIX_MARKER_FI: nResult = JIX_SLICE_TYPE_FI; break;
    case JIX_MARKER_FO: nResult = JIX_SLICE_TYPE_FO; break;
    case JIX_MARKER_LS: nResult = JIX_SLICE_TYPE_LS; break;
    case JIX_MARKER_LE: nResult = JIX_SLICE_TYPE_LE; break;
    case JIX_MARKER_LP: {
      const tyLvlPt* pt = pMarker ? pointAt(pMarker->nLvlPtIndex) : nullptr;
      if (!pt) {
        nResult = JIX_SLICE_TYPE_LP;
        g.nHoverLvlPtId = -1;
        break;
      }
      // A point that stands for a fade, the start or the end is reported as that slice, so it gets
      // the same cursor and tip as the marker of that kind.
      switch (pt->nLvlPtType) {
        case JIX_LVLPT_FADE_IN: nResult = JIX_SLICE_TYPE_FI; break;
        case JIX_LVLPT_FADE_OUT: nResult = JIX_SLICE_TYPE_FO; break;
        case JIX_LVLPT_START: nResult = JIX_SLICE_TYPE_ST; break;
        case JIX_LVLPT_END: nResult = JIX_SLICE_TYPE_EN; break;
        default: nResult = JIX_SLICE_TYPE_LP; break;
      }
      if (bSetDragInfo) {
        g.nDragLvlPtId = pt->nLvlPtId;
        g.nDragLvlPtItem = pMarker->nLvlPtItemIndex;
        g.nDragMinMs = getMinTimeForPoint(nEditAudPtr, pt->nLvlPtTime);
        g.nDragMaxMs = getMaxTimeForPoint(nEditAudPtr, pt->nLvlPtTime);
      } else {
        g.nHoverLvlPtId = pt->nLvlPtId;
      }
      break;
    }
    default: break;
  }
  // One column either side of the play position still grabs it: at column 200, columns 199 to 201
  // do.
  if (nResult == JIX_SLICE_TYPE_NONE && y >= g.nGraphTop && y <= g.nGraphBottom)
    nResult = std::abs(xi - gnGraphPosX) <= 1 ? JIX_SLICE_TYPE_CURR : JIX_SLICE_TYPE_NORMAL;
  // This relies on the order of the slice constants: those from JIX_SLICE_TYPE_CURR upwards show
  // the hand.
  if (guiIsGadget(gWQF.cvsGraph))
    guiSetGadgetCursor(gWQF.cvsGraph, nResult >= JIX_SLICE_TYPE_CURR ? GUI_CURSOR_HAND : GUI_CURSOR_DEFAULT);
  return nResult;
}

// Returns 1 only when it has asked for a redraw to remove a tip. When another type's tip is
// showing, the graph is redrawn and the new tip is left to a later call.
int drawTip(int nSliceType, int nLvlPtIndex) {
  tyMG& g = rMG2;
  static std::string s[8];
  static int w[8], nTextHeight = 0, nW = 0;
  static const char* const kKeys[8][2] = {{"StartAt", "Start"},         {"EndAt", "End"},
                                         {"LoopStart", "Loop Start"},  {"LoopEnd", "Loop End"},
                                         {"FadeIn", "Fade In"},        {"FadeOut", "Fade Out"},
                                         {"LevelPoint", "Level Point"}, {"PanPoint", "Pan Point"}};
  const bool bMarkerType = nSliceType >= JIX_SLICE_TYPE_ST && nSliceType <= JIX_SLICE_TYPE_LP;
  if (g.bTipShown && g.nTipType != nSliceType) {
    drawGraph(rMG2, JIX_GRAPH_EDITOR, -5);
    return 0;
  }
  if (!bMarkerType) {
    if (g.bTipShown || (g.nTipType >= JIX_SLICE_TYPE_ST && g.nTipType <= JIX_SLICE_TYPE_LP)) {
      setMainThreadRequest(JIX_MTR_DRAW_GRAPH);
      g.nTipType = 0;
      return 1;
    }
    return 0;
  }
  if (g.bTipShown) return 0;
  const int bStarted = condStartGraphDrawing();
  // The start call also returns 0 when a drawing is already open, so the flag decides whether to
  // go on. bStarted then makes the stop call close only a drawing opened here.
  if (!rMG2.bDrawingStarted) return 0;
  useFont(1);
  // Texts and widths are worked out once and kept. The widths hold for font 1, so the font has to
  // be selected first.
  if (s[0].empty()) {
    for (int i = 0; i < 8; ++i) {
      s[i] = Lang("Graph", kKeys[i][0], kKeys[i][1]);
      w[i] = guiTextWidth(s[i]);
    }
    nTextHeight = guiTextHeight("Pg");
    nW = guiTextWidth("x");
  }
  (void)nTextHeight;
  std::string sText;
  int x = 0, y = g.nLoopBandTop - 1;
  switch (nSliceType) {
    case JIX_SLICE_TYPE_ST: sText = s[0], x = gnGraphStartX + 2 * nW, y = g.nMarkerBandTop - 1; break;
    // Tips for the end markers lie to the left of them, hence the width taken off: column 500,
    // text 20 and nW 6 give 468.
    case JIX_SLICE_TYPE_EN: sText = s[1], x = gnGraphEndX - w[1] - 2 * nW, y = g.nMarkerBandTop - 1; break;
    case JIX_SLICE_TYPE_LS: sText = s[2], x = gnGraphLoopStartX + 2 * nW; break;
    case JIX_SLICE_TYPE_LE: sText = s[3], x = gnGraphLoopEndX - w[3] - 2 * nW; break;
    case JIX_SLICE_TYPE_FI: sText = s[4], x = gnGraphFadeInX + nW; break;
    case JIX_SLICE_TYPE_FO: sText = s[5], x = gnGraphFadeOutX - w[5] - nW; break;
    default: {
      sText = s[6];
      // Only a standard point has a description of its own to show; the marker under the mouse
      // tells whether it is the pan or the level one.
      if (const tyLvlPt* pt = pointAt(nLvlPtIndex); pt && pt->nLvlPtType == JIX_LVLPT_STD) {
        const bool bPan = g.nMouseMarker >= 0 && g.nMouseMarker <= g.nMaxMarker &&
                          g.aMarker[static_cast<size_t>(g.nMouseMarker)].nItemNo == 1;
        sText = bPan ? pt->sLvlPtPanDesc : pt->sLvlPtLevelDesc;
      }
      // nGraphLeft is taken off because the drawing call adds it back, which centres the text on
      // the mouse at any scroll position.
      x = guiCanvasMouseX(gWQF.cvsGraph) - g.nGraphLeft - guiTextWidth(sText) / 2;
      break;
    }
  }
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(x + g.nGraphLeft, y, sText, jixRGB(255, 255, 255));
  guiDrawingMode(GUI_DRAW_DEFAULT);
  condStopGraphDrawing(bStarted);
  g.bTipShown = true;
  g.nTipType = nSliceType;
  return 0;
}

// Opens no drawing itself, so one must be open already. It measures and draws in font 7 and leaves
// font 1 selected.
void drawClickInfoTip() {
  static std::string sLP, sL;
  static int nWidthLP = 0, nWidthL = 0;
  useFont(7);
  if (sLP.empty()) {
    sLP = Lang("Graph", "ClickInfoLP",
               "Marker Click and Drag changes POSITION, Ctrl-Click and Drag changes LEVEL (L) or PAN (P)");
    sL = Lang("Graph", "ClickInfoL", "Marker Click and Drag changes POSITION, Ctrl-Click and Drag changes LEVEL");
    nWidthLP = guiTextWidth(sLP);
    nWidthL = guiTextWidth(sL);
  }
  const tyMG& g = rMG2;
  const bool bTwo = g.nGraphChannels == 2;
  const int w = bTwo ? nWidthLP : nWidthL;
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  // A text wider than the view starts at column 0 so that its beginning can be read; 500 in a view
  // of 800 starts at 150.
  guiDrawText(w > g.nVisibleWidth ? 0 : (g.nVisibleWidth - w) / 2, g.nMarkerBandTop, bTwo ? sLP : sL,
              jixRGB(232, 232, 232));
  guiDrawingMode(GUI_DRAW_DEFAULT);
  useFont(1);
}

// The result is in dB relative to the item's base level on the current device: a height worth -6
// dB over a base of -10 dB gives 4. It is 0 when there is no valid device, item or graph height.
float graphYToRelDBLevelExt(int y) {
  const tyMG& g = rMG2;
  const int d = rWQF.nCurrDevNo;
  if (d < 0 || d > 15 || !validAud(nEditAudPtr) || g.nGraphHeight <= 0) return 0.0f;
  float fLevel = 0.0f;
  if (y < g.nGraphBottom) {
    // The height becomes a slider value out of 10000, so the graph follows the level slider's
    // scale. With the bottom at 117 and a height of 107, y 64 gives 4953. At or below the bottom
    // the level stays 0.
    const int nValue = static_cast<int>(std::lround((g.nGraphBottom - y + 0.0) / g.nGraphHeight * 10000));
    fLevel = std::clamp(sliderValueToLevel(nValue, 1.0f), 0.0f, gfMaxLevel);
  }
  return levelToDBSingle(fLevel) - levelToDBSingle(aAud[nEditAudPtr].fBVLevel[static_cast<size_t>(d)]);
}

float graphYToPan(int y) {
  const tyMG& g = rMG2;
  if (g.nGraphHalfHeight <= 0) return 0.0f;
  // Pan grows downwards: with the centre at 64 and a half height of 53, y 11 gives -1, 64 gives 0
  // and 117 gives 1. A mouse beyond the graph is held at the nearer end.
  return std::clamp(static_cast<float>((y - g.nGraphCentreY + 0.0) / g.nGraphHalfHeight), -1.0f, 1.0f);
}
