// The video windows of the output screens and their monitor thumbnail
// windows: creation with their gadgets and work images, the extra canvases
// of gapless videos and monitor copies, and their events.
#include "video/fmVideo.h"

#include <cmath>

#include "common/Decoders.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixDirectShow.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/DshowMedia.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "video/mmedia2.h"
#include "ui/InterfaceUtils.h"

// Builds the output windows and their monitor windows, and keeps one record for each in two
// vectors indexed by window number less the first of its family. Creation opens a borderless,
// invisible window, fills its record with gadget numbers and puts the main canvas at element 0 of
// the canvas list. Further canvases are added to that list on request, and a rectangle already
// listed is given again. The event handlers look up the drag bar in the record and pass its events
// to one drag routine that serves both families. Unloading closes the window, empties the record
// and clears the matching fields of the output target.
std::vector<tyVideoWindow> aVideo;
std::vector<tyMonitorWindow> aMonitor;

namespace {

constexpr int kBlack = 0x000000;
constexpr int kDragBarBack = 0x303030;    // RGB 48, 48, 48
constexpr int kDragBarText = 0x00FFFF;    // yellow (red in the low byte)
constexpr int kDefaultFont = 1;

// Rounds to the nearest pixel: at a scale of 1.25, 15 becomes 18.75 and so 19.
int dpiWidth(int n) { return static_cast<int>(std::lrint(n * _ScaleDPI_X_)); }
int dpiHeight(int n) { return static_cast<int>(std::lrint(n * _ScaleDPI_Y_)); }

// Does nothing for a gadget that does not exist or a canvas that cannot be drawn on, so the
// callers pass a new canvas number without testing it first. The size is asked for while drawing,
// because it is that of the current drawing output.
void paintCanvasBlack(int nCanvas) {
  if (!isGadget(nCanvas) || !guiStartDrawingCanvas(nCanvas)) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), kBlack);
  guiStopDrawing();
}

// Drag state of one window family (video windows or monitor windows).
struct tyDragState {
  // The press point is in desktop pixels. The list holds where each window stood at the press, at
  // index window number less the first of the family.
  bool bDragging = false;
  bool bMoved = false;
  int nPressX = 0, nPressY = 0;
  std::vector<std::pair<int, int>> aWindowPos;
};
tyDragState gVideoDrag, gMonitorDrag;

// Adds the window's inner origin, the bar's place in the window and the mouse's place in the bar.
// A position within the bar alone would not do for a drag, since the bar moves along with its
// window.
int desktopMouseX(int nBar) { return guiWindowInnerX(guiGadgetWindow(nBar)) + guiGadgetX(nBar) + guiCanvasMouseX(nBar); }
int desktopMouseY(int nBar) { return guiWindowInnerY(guiGadgetWindow(nBar)) + guiGadgetY(nBar) + guiCanvasMouseY(nBar); }

// The whole family moves together, whichever drag bar is used; with
// TVideoGrabber each moved window takes its displays along.
void dragFamily(tyDragState& d, int nFirstWindow, int nCount, int nBar, int nType, void (*repositionDisplays)(int)) {
  if (nType == GUI_TYPE_LEFT_BUTTON_DOWN) {
    // The list has an entry for each number of the family, open or not, so that the index matches
    // the window number. Entries of windows that are not open stay at 0, 0.
    d.aWindowPos.assign(static_cast<size_t>(nCount), {0, 0});
    for (int i = 0; i < nCount; i++)
      if (guiIsWindow(nFirstWindow + i))
        d.aWindowPos[static_cast<size_t>(i)] = {guiWindowX(nFirstWindow + i), guiWindowY(nFirstWindow + i)};
    d.nPressX = desktopMouseX(nBar);
    d.nPressY = desktopMouseY(nBar);
    d.bDragging = true;
    d.bMoved = false;
  } else if (nType == GUI_TYPE_MOUSE_MOVE && d.bDragging) {
    // Press point less present point, hence the subtraction below: pressed at 500 and now at 530
    // gives -30, and a window that stood at 100 goes to 130. Counting from the press rather than
    // from the last move keeps errors from adding up.
    const int dx = d.nPressX - desktopMouseX(nBar);
    const int dy = d.nPressY - desktopMouseY(nBar);
    if (dx != 0 || dy != 0) d.bMoved = true;
    // The second bound holds the loop to the windows counted at the press, should the family have
    // grown during the drag.
    for (int i = 0; i < nCount && i < static_cast<int>(d.aWindowPos.size()); i++) {
      const int w = nFirstWindow + i;
      if (!guiIsWindow(w)) continue;
      const auto& p = d.aWindowPos[static_cast<size_t>(i)];
      guiResizeWindow(w, p.first - dx, p.second - dy, GUI_KEEP, GUI_KEEP);
      if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) repositionDisplays(w);
    }
  } else if (nType == GUI_TYPE_LEFT_BUTTON_UP) {
    // The row now stands where the user put it, and is kept there.
    if (d.bDragging && d.bMoved) gbMonitorRowMoved = true;
    // A press and release without movement ends here too, and leaves the row's flag as it was.
    d.bDragging = false;
    if (guiIsWindow(WMN)) guiSetActiveWindow(WMN);
  }
}

// Canvas of that exact rectangle in the container, made when missing.
int findOrMakeCanvas(std::vector<tyCanvasEntry>& aCanvas, int& nMaxCanvas, int nWindow, int nContainer,
                     int x, int y, int cw, int ch, const std::string& sName) {
  // All four values must match. The main canvas at element 0 takes part, so a request for its
  // exact rectangle gives the main canvas. With a highest index of -1 the loop does not run.
  for (int e = 0; e <= nMaxCanvas && e < static_cast<int>(aCanvas.size()); e++) {
    const tyCanvasEntry& c = aCanvas[static_cast<size_t>(e)];
    if (c.nWidth == cw && c.nHeight == ch && c.nLeft == x && c.nTop == y) return c.nCanvasNo;
  }
  const int nMain = mainCanvasOf(aCanvas);
  const int nPrevWindow = guiGadgetListWindow();
  // The canvas belongs to the output window, by number and by code, whichever
  // window was built last; both are put back after.
  const int nPrevCurrent = gnCurrentWindow;
  // Copied by value, because the global is overwritten two lines on.
  const std::string sPrevCode = gsCurrentWindowCode;
  gnCurrentWindow = nWindow;
  gsCurrentWindowCode = decodeWindow(nWindow, true);
  // Opens the container's gadget list, so that the new canvas becomes its child and x and y count
  // from the container's corner.
  jixUseGadgetList(nWindow, nContainer);
  const int nCanvas = jixCanvasGadget(x, y, cw, ch, 0, sName, nMain);
  jixCloseGadgetList();
  gnCurrentWindow = nPrevCurrent;
  gsCurrentWindowCode = sPrevCode;
  if (nPrevWindow >= 0 && guiIsWindow(nPrevWindow)) guiUseWindow(nPrevWindow);
  // Tested only after the window, its code and the gadget list are put back, so a failure leaves
  // no trace and a later request tries again.
  if (nCanvas <= 0) return 0;
  // With only the main canvas the highest index is 0: the list grows to 2 entries and the new
  // canvas takes index 1.
  aCanvas.resize(static_cast<size_t>(nMaxCanvas + 2));
  aCanvas[static_cast<size_t>(++nMaxCanvas)] = {nCanvas, x, y, cw, ch};
  paintCanvasBlack(nCanvas);
  // A new canvas starts black and hidden; showing it is left to the caller. A canvas found in the
  // list keeps the visibility it has.
  setVisible(nCanvas, 0);
  return nCanvas;
}

}  // namespace

int mainCanvasOf(const std::vector<tyCanvasEntry>& aCanvas) { return aCanvas.empty() ? 0 : aCanvas[0].nCanvasNo; }

// Without a main canvas gadget the recorded rectangle stays untouched too. The position goes back
// to 0, 0 along with the new size.
void resizeMainCanvas(std::vector<tyCanvasEntry>& aCanvas, int nWidth, int nHeight) {
  if (aCanvas.empty() || !isGadget(aCanvas[0].nCanvasNo)) return;
  guiResizeGadget(aCanvas[0].nCanvasNo, 0, 0, nWidth, nHeight);
  aCanvas[0] = {aCanvas[0].nCanvasNo, 0, 0, nWidth, nHeight};
}

// Gives 1 when the window is open already or has been built, 0 for a number outside the range or a
// window that would not open. Window 53 has index 2 and serves screen 4.
int createfmVideo(int w) {
  if (guiIsWindow(w)) return 1;
  const int i = w - WVN_FIRST;
  if (i < 0 || w > WVN_LAST) return 0;
  // Grows just far enough for this index; records of lower windows not yet built are left empty.
  // Growing can move the records, so no reference to one may be held across this call.
  if (static_cast<int>(aVideo.size()) <= i) aVideo.resize(static_cast<size_t>(i + 1));
  // D is the height of the drag bar, 0 when the outputs are full-screen. At a scale of 1 a
  // windowed output is 320 by 255, with the picture container 15 from the top.
  const int W = dpiWidth(320), H = dpiHeight(240), D = gbWindowedVideo ? dpiHeight(15) : 0;
  if (guiIsFont(kDefaultFont)) guiSetDefaultGadgetFont(kDefaultFont);
  if (!guiOpenWindow(w, 0, 0, W, H + D, "", GUI_WINDOW_BORDERLESS | GUI_WINDOW_INVISIBLE, WMN)) return 0;
  const std::string sScreen = std::to_string(i + 2);
  registerWindow(w, "WV" + sScreen + "(fmVideo" + sScreen + ")", WMN);
  guiSetWindowColor(w, kBlack);
  tyVideoWindow& v = aVideo[static_cast<size_t>(i)];
  v = tyVideoWindow{};
  v.sName = sScreen;
  if (gbWindowedVideo) {
    v.cvsDragBar = jixCanvasGadget(0, 0, W, D, 0, "cvsDragBar");
    paintCanvasBlack(v.cvsDragBar);
  }
  // The container's list stays open until the close below, so the canvas and the memo become its
  // children and go with it.
  v.cntMainPicture = jixContainerGadget(0, D, W, H, 0, "cntMainPicture");
  guiSetGadgetColor(v.cntMainPicture, GUI_COLOR_BACK, kBlack);
  v.imgMainPicture = jixCreateImage(W, H, 24);
  logCreateImage(40, v.imgMainPicture, -1, i + 2, "for main picture");
  v.imgMainBlack = jixCreateImage(W, H, 24);
  logCreateImage(41, v.imgMainBlack, -1, i + 2, "for main black");
  v.imgMainBlended = jixCreateImage(W, H, 24);
  logCreateImage(42, v.imgMainBlended, -1, i + 2, "for main blended");
  const int nCanvas = jixCanvasGadget(0, 0, W, H, 0, "aVideo(0)\\cvsCanvas");
  if (nCanvas > 0) setGadgetNoForEvHdlr(nCanvas, nCanvas);
  // The picture area counts from the container, so the drag bar has no part in the recorded
  // rectangle.
  v.cvsCanvas.assign(1, tyCanvasEntry{nCanvas, 0, 0, W, H});
  v.nMaxCanvas = 0;
  paintCanvasBlack(nCanvas);
  v.rtfMemoGadget = jixEditorGadget(0, 0, W, H, GUI_EDITOR_READONLY, "rtfMemo");
  if (isGadget(v.rtfMemoGadget)) setVisible(v.rtfMemoGadget, 0);
  if (isGadget(nCanvas)) setVisible(nCanvas, 0);
  jixCloseGadgetList();
  // Recorded in the window table, so that a dialog's modal wait, which
  // enables again the windows recorded as enabled, leaves a full-screen
  // output taking no input.
  setWindowEnabled(w, gbWindowedVideo ? 1 : 0);
  return 1;
}

int createfmMonitor(int w) {
  if (guiIsWindow(w)) return 1;
  const int i = w - WMO_FIRST;
  if (i < 0 || w > WMO_LAST) return 0;
  if (static_cast<int>(aMonitor.size()) <= i) aMonitor.resize(static_cast<size_t>(i + 1));
  // The bar is at least 15 units high and grows to the height of a digit in the default font, so
  // that the screen number drawn on it is not cut off.
  int D = dpiHeight(15);
  if (guiIsFont(kDefaultFont)) {
    guiSetDefaultGadgetFont(kDefaultFont);
    D = std::max(D, GetTextHeight("2", kDefaultFont));
  }
  const int W = dpiWidth(320), H = dpiHeight(180);
  if (!guiOpenWindow(w, 0, 0, W, H + D, "", GUI_WINDOW_BORDERLESS | GUI_WINDOW_INVISIBLE, WMN)) return 0;
  const std::string sScreen = std::to_string(i + 2);
  registerWindow(w, "WM" + sScreen + "(fmMonitor" + sScreen + ")", WMN);
  guiSetWindowColor(w, kBlack);
  tyMonitorWindow& m = aMonitor[static_cast<size_t>(i)];
  // Starts from an empty record, so no gadget number of an earlier window under this index
  // survives.
  m = tyMonitorWindow{};
  m.sName = sScreen;
  m.cvsDragBar = jixCanvasGadget(0, 0, W, D, 0, "cvsDragBar");
  m.cntMonitor = jixContainerGadget(0, D, W, H, 0, "cntMonitor");
  guiSetGadgetColor(m.cntMonitor, GUI_COLOR_BACK, kBlack);
  const int nCanvas = jixCanvasGadget(0, 0, W, H, 0, "aMonitor(0)\\cvsCanvas");
  if (nCanvas > 0) setGadgetNoForEvHdlr(nCanvas, nCanvas);
  m.cvsCanvas.assign(1, tyCanvasEntry{nCanvas, 0, 0, W, H});
  m.nMaxCanvas = 0;
  paintCanvasBlack(nCanvas);
  if (isGadget(nCanvas)) setVisible(nCanvas, 0);
  jixCloseGadgetList();
  setWindowVisible(w, 0);
  return 1;
}

void WVN_Form_Load(int nWindowNo) {
  if (!guiIsWindow(nWindowNo)) createfmVideo(nWindowNo);
}

void WMO_Form_Load(int nWindowNo) {
  if (!guiIsWindow(nWindowNo)) createfmMonitor(nWindowNo);
}

// Gives 0 when the window has no record, is not open or has lost its container. The first extra
// canvas is named aVideo(1), the main one being aVideo(0).
int getVideoCanvas(int w, int x, int y, int cw, int ch) {
  const int i = w - WVN_FIRST;
  if (i < 0 || i >= static_cast<int>(aVideo.size()) || !guiIsWindow(w)) return 0;
  tyVideoWindow& v = aVideo[static_cast<size_t>(i)];
  if (!isGadget(v.cntMainPicture)) return 0;
  return findOrMakeCanvas(v.cvsCanvas, v.nMaxCanvas, w, v.cntMainPicture, x, y, cw, ch,
                          "aVideo(" + std::to_string(v.nMaxCanvas + 1) + ")\\cvsCanvas");
}

int getMonitorCanvas(int w, int x, int y, int cw, int ch) {
  const int i = w - WMO_FIRST;
  if (i < 0 || i >= static_cast<int>(aMonitor.size()) || !guiIsWindow(w)) return 0;
  tyMonitorWindow& m = aMonitor[static_cast<size_t>(i)];
  if (!isGadget(m.cntMonitor)) return 0;
  return findOrMakeCanvas(m.cvsCanvas, m.nMaxCanvas, w, m.cntMonitor, x, y, cw, ch,
                          "aMonitor(" + std::to_string(m.nMaxCanvas + 1) + ")\\cvsCanvas");
}

void drawDragBarLabel(int nDragBar, int nScreen) {
  if (!isGadget(nDragBar) || !guiStartDrawingCanvas(nDragBar)) return;
  const int W = guiOutputWidth();
  guiBox(0, 0, W, guiOutputHeight(), kDragBarBack);
  // The font is set before the text is measured, as the width depends on it. In a bar 320 wide a
  // number 8 wide starts at 156; one wider than the bar starts at 0.
  if (guiIsFont(kDefaultFont)) guiDrawingFont(kDefaultFont);
  const std::string sText = std::to_string(nScreen);
  const int nTextWidth = guiTextWidth(sText);
  guiDrawText(nTextWidth < W ? (W - nTextWidth) / 2 : 0, 0, sText, kDragBarText, kDragBarBack);
  guiStopDrawing();
}

// A right click on an output acts as one in the main window.
namespace {
// The main window is asked only for right clicks, and a nonzero answer ends the handling of the
// event.
bool rightClickTakenByMain(int nType) {
  return nType == GUI_TYPE_RIGHT_CLICK && WMN_processRightClick() != 0;
}
}  // namespace

void WVN_EventHandler(const tyGuiEvent& ev) {
  const int i = ev.window - WVN_FIRST;
  if (i < 0 || ev.window > WVN_LAST) return;
  switch (ev.kind) {
    case GUI_EVENT_CLOSE_WINDOW: WVN_Form_Unload(ev.window); break;
    case GUI_EVENT_GADGET:
      if (rightClickTakenByMain(ev.type)) return;
      // The gadget number must be above 0, because a full-screen window has no drag bar and
      // records 0 for it.
      if (i < static_cast<int>(aVideo.size()) && ev.gadget == aVideo[static_cast<size_t>(i)].cvsDragBar &&
          ev.gadget > 0)
        WVN_cvsDragBar_Event(i, ev.type);
      break;
    case JIX_WM_GRAPH_NOTIFY:
      if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_DSHOW) OnMediaEvent(static_cast<int>(ev.data));
      break;
    case GUI_EVENT_SIZE: checkMonitorInfo(); break;
    default: break;
  }
}

void WMO_EventHandler(const tyGuiEvent& ev) {
  const int i = ev.window - WMO_FIRST;
  if (i < 0 || ev.window > WMO_LAST) return;
  switch (ev.kind) {
    case GUI_EVENT_CLOSE_WINDOW: WMO_Form_Unload(ev.window); break;
    case GUI_EVENT_GADGET:
      if (rightClickTakenByMain(ev.type)) return;
      if (i < static_cast<int>(aMonitor.size()) && ev.gadget == aMonitor[static_cast<size_t>(i)].cvsDragBar &&
          ev.gadget > 0)
        WMO_cvsDragBar_Event(i, ev.type);
      break;
    default: break;
  }
}

void WVN_cvsDragBar_Event(int i, int nType) {
  if (i < 0 || i >= static_cast<int>(aVideo.size())) return;
  // The count is the size of the list, gaps included; the drag passes over numbers without an open
  // window.
  dragFamily(gVideoDrag, WVN_FIRST, static_cast<int>(aVideo.size()), aVideo[static_cast<size_t>(i)].cvsDragBar, nType,
             repositionMainDisplays);
}

void WMO_cvsDragBar_Event(int i, int nType) {
  if (i < 0 || i >= static_cast<int>(aMonitor.size())) return;
  dragFamily(gMonitorDrag, WMO_FIRST, static_cast<int>(aMonitor.size()), aMonitor[static_cast<size_t>(i)].cvsDragBar,
             nType, repositionMonitorDisplays);
}

// A closed window's gadget numbers may be given to other gadgets: its
// record and the target's references to it are cleared, its work images
// freed.
void WVN_Form_Unload(int nWindowNo) {
  // A window closed already still gets its record and target cleared.
  if (guiIsWindow(nWindowNo)) jixCloseWindow(nWindowNo);
  const int i = nWindowNo - WVN_FIRST;
  if (i < 0 || i >= static_cast<int>(aVideo.size())) return;
  tyVideoWindow& v = aVideo[static_cast<size_t>(i)];
  // The images are freed before the record is emptied, since the loop reads their numbers from it.
  for (int nImage : {v.imgMainPicture, v.imgMainBlack, v.imgMainBlended}) condFreeImage(nImage);
  v = tyVideoWindow{};
  tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(i + 2)];
  r.nMainCanvasNo = r.nVideoCanvasNo = r.nScreenWindowNo = 0;
  r.nPictureImageNo = r.nBlackImageNo = r.nBlendedImageNo = 0;
  r.nCanvasWidth = r.nCanvasHeight = 0;
}

void WMO_Form_Unload(int nWindowNo) {
  if (guiIsWindow(nWindowNo)) jixCloseWindow(nWindowNo);
  const int i = nWindowNo - WMO_FIRST;
  if (i < 0 || i >= static_cast<int>(aMonitor.size())) return;
  aMonitor[static_cast<size_t>(i)] = tyMonitorWindow{};
  // Only the monitor fields are cleared. The video window of the same screen shares this target
  // and may still be open.
  tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(i + 2)];
  r.nMonitorCanvasNo = 0;
  r.bMonitorInUse = 0;
}
