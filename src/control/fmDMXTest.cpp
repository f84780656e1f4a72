// The DMX test window. The builder lays the controls out; the logic keeps
// the grid's geometry, draws levels (the canvas may be drawn from any
// thread) and takes list lines from the control thread through a hand-over
// that the main thread shows at its next event for the window.
#include "control/fmDMXTest.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "common/MenuItems.h"
#include "control/DMX.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

// Shows incoming DMX frames as a 16 by 32 grid of levels above a list of text lines. Loading the
// window fixes the grid's geometry and notation in gGrid, and each later level drawing relies on
// them. Text lines and focus requests go straight to the gadgets on the main thread; from other
// threads they wait in gHandOver, and one posted event brings the main thread to collect them.
// gbDMXTestWindowOpen gates all three inputs: lines, focus requests and levels.
tyWDT gWDT;
bool gbDMXTestWindowOpen = false;

namespace {

constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kEditorWindow = 11;
constexpr int kGeneralFont = 1;
constexpr int kWakeEvent = 65545;  // wakes the main thread for the window
constexpr int kBackground = 0xE8E8E8, kGridLine = 0xC0C0C0, kZeroLevel = 0x808080, kBlack = 0;
constexpr int kGap = 4, kRightMargin = 6;  // the canvas's inner gap and right margin
constexpr int kRows = 16, kColumns = 32, kChannels = 512;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Worked out at each load; read by whichever thread draws levels.
struct tyGrid {
  int nCellWidth = 24, nCellHeight = 16, nTextOffset = 0, nLeft = 0, nLabelX = 4;
  bool bPercent = false;
};
tyGrid gGrid;

// The mutex guards every field. bWakePosted means an event is already on its way, so ten lines
// left before the main thread gets round to them cost one event, not ten.
struct tyHandOver {
  std::mutex m;
  std::vector<std::string> aLines;
  bool bWakePosted = false;
  bool bFocus = false;
};
tyHandOver gHandOver;

tyWindowPos& savedPosition() { return windowPrefs("DMXTest"); }

void appendLine(const std::string& sLine) {
  if (!guiIsGadget(gWDT.lstTestDMXInfo)) return;
  const int nRow = guiAddGadgetItem(gWDT.lstTestDMXInfo, -1, sLine);
  guiSetGadgetState(gWDT.lstTestDMXInfo, nRow);  // into view, then unselected
  guiSetGadgetState(gWDT.lstTestDMXInfo, -1);
}

// Runs on the main thread only. The lines are swapped out under the lock and shown after it is
// released, so a thread leaving a line never waits for the list gadget. Clearing bWakePosted in
// the same locked step means that a line arriving just afterwards posts a new event.
void takeHandOver() {
  std::vector<std::string> aLines;
  bool bFocus = false;
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    aLines.swap(gHandOver.aLines);
    bFocus = gHandOver.bFocus;
    gHandOver.bFocus = gHandOver.bWakePosted = false;
  }
  for (const std::string& s : aLines) appendLine(s);
  if (bFocus && guiIsGadget(gWDT.strDummy)) guiSetActiveGadget(gWDT.strDummy);
}

// Leaves bWakePosted as it is; only takeHandOver resets it.
void forgetHandOver() {
  std::lock_guard<std::mutex> lock(gHandOver.m);
  gHandOver.aLines.clear();
  gHandOver.bFocus = false;
}

void wakeMainThread() {
  tyGuiEvent ev;
  ev.kind = kWakeEvent;
  ev.window = WDT;
  guiPostEvent(ev);
}

// The notation of the DMX-in device the levels belong to.
int notation() {
  const int p = gnDMXInControlPtr;
  if (p < 0 || p >= static_cast<int>(gaDMXControl.size())) return 0;
  return gaDMXControl[static_cast<size_t>(p)].nDMXPref;
}

// The empty grid: row labels, row lines and column lines.
void drawGrid() {
  if (!guiStartDrawingCanvas(gWDT.cvsDMXReceived)) return;
  const int w = guiGadgetWidth(gWDT.cvsDMXReceived), h = guiGadgetHeight(gWDT.cvsDMXReceived);
  guiBox(0, 0, w, h, kBackground);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawingFont(1);
  tyGrid g;
  // Whole pixels per row: a canvas 276 high gives (276 - 8) / 16 = 16, the remainder staying blank
  // at the bottom.
  g.nCellHeight = (h - 2 * kGap) / kRows;
  const int nTextHeight = guiTextHeight("8");
  g.nTextOffset = nTextHeight < g.nCellHeight - 1 ? (g.nCellHeight - nTextHeight - 1) / 2 : 0;
  g.nCellWidth = sx(24);
  // Columns are measured back from the right edge: with a width of 838 and cells of 24, 838 - 6 -
  // 768 = 64, which leaves 64 pixels for the row labels.
  g.nLeft = w - kRightMargin - kColumns * g.nCellWidth;
  g.nLabelX = sx(4);
  g.bPercent = notation() == 1;
  for (int r = 1; r <= kRows; r++) {
    const int y = (r - 1) * g.nCellHeight + kGap;
    guiDrawText(g.nLabelX, y + g.nTextOffset,
                std::to_string((r - 1) * kColumns + 1) + "-" + std::to_string(r * kColumns), kBlack);
    if (r < kRows) guiLine(0, y + g.nCellHeight, w - 1, y + g.nCellHeight, kGridLine);
  }
  for (int c = 1; c <= kColumns; c++) {
    const int x = (c - 1) * g.nCellWidth + g.nLeft;
    guiLine(x, 0, x, h - 1, kGridLine);
  }
  guiStopDrawing();
  // Published only once complete; if drawing could not start, the earlier geometry stays.
  gGrid = g;
}

// Needs canvas drawing to be started already. The box wipes the old number first, because text is
// drawn transparently and would otherwise pile up. Grey depends on the raw level, not on the
// percentage shown.
void drawLevel(int nChannel, int nLevel) {
  const tyWDTCell c = WDT_levelCell(nChannel);
  guiBox(c.x, c.y, c.w, c.h, kBackground);
  const int nShown = gGrid.bPercent ? dmxLevelToPercent(nLevel) : nLevel;
  guiDrawText(c.x, c.y, std::to_string(nShown), nLevel == 0 ? kZeroLevel : kBlack);
}

}  // namespace

// Channels count from 1, row by row: channel 34 gives row 1, column 1, so with 24-pixel cells and
// nLeft 64 its x is 24 + 64 + 4 = 92. The box is 19 wide and ends before the next column line at
// 112, so wiping it leaves the grid lines intact.
tyWDTCell WDT_levelCell(int nChannel) {
  const tyGrid& g = gGrid;
  const int nRow = (nChannel - 1) / kColumns, nColumn = (nChannel - 1) % kColumns;
  return {nColumn * g.nCellWidth + g.nLeft + 4, nRow * g.nCellHeight + kGap + g.nTextOffset, g.nCellWidth - 5,
          g.nCellHeight - 5};
}

bool createfmDMXTest() {
  if (guiIsWindow(WDT)) return true;
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WDT, 0, 0, sx(853), sy(462), Lang("WDT", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED,
                     guiIsWindow(kEditorWindow) ? kEditorWindow : -1))
    return false;
  registerWindow(WDT, "WDT(fmDMXTest)", kEditorWindow);
  gWDT.strDummy = jixStringGadget(sx(-1333), sy(25), sx(40), sy(21), "", 0, "");
  setDummyGadgetFlag(gWDT.strDummy, 1);
  gWDT.lblChannelValues = jixTextGadget(sx(75), sy(11), sx(374), sy(16), "", 0, "lblChannelValues");
  gWDT.cvsDMXReceived = jixCanvasGadget(sx(7), sy(31), sx(838), sy(276), GUI_CANVAS_BORDER, "cvsDMXReceived");
  gWDT.lstTestDMXInfo = jixListViewGadget(sx(7), sy(313), sx(838), sy(108), 0, "lstTestDMXInfo");
  gWDT.cmdClear = jixButtonGadget(sx(349), sy(429), sx(73), sy(25), Lang("Btns", "Clear"), 0, "cmdClear");
  jixGadgetToolTip(gWDT.cmdClear, Lang("WDT", "cmdClearTT"));
  gWDT.cmdOK = jixButtonGadget(sx(431), sy(429), sx(73), sy(25), Lang("Btns", "Close"), GUI_BUTTON_DEFAULT, "cmdOK");
  guiAddKeyboardShortcut(WDT, kVkReturn, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WDT, kVkEscape, JIX_mnuKeyboardEscape);
  guiDisableWindow(WDT, false);
  return true;
}

void WDT_Form_Show(int nParentWindow) {
  // A window that is already open is not loaded again, so its list and levels stay.
  if (!guiIsWindow(WDT)) WDT_Form_Load();
  if (!guiIsWindow(WDT)) return;
  (void)nParentWindow;  // the window is made modal over whatever is active
  setWindowModal(WDT, 1);
  setWindowVisible(WDT, 1);
  guiSetActiveWindow(WDT);
}

void WDT_Form_Load() {
  if (!createfmDMXTest()) return;
  setFormPosition(WDT, savedPosition(), -1, false);
  // Leftovers are dropped before the flag opens the window to new lines, so none that arrive after
  // it are lost here.
  forgetHandOver();
  gbDMXTestWindowOpen = true;
  guiClearGadgetItems(gWDT.lstTestDMXInfo);
  guiSetGadgetText(gWDT.lblChannelValues, Lang("DMX", notation() == 1 ? "ValPercent" : "ValNum"));
  drawGrid();
  setWindowVisible(WDT, 1);
  guiSetActiveGadget(gWDT.strDummy);
}

void WDT_Form_Unload() {
  if (!guiIsWindow(WDT)) return;
  // The position must be read while the window still exists.
  getFormPosition(WDT, savedPosition(), false);
  gbDMXTestWindowOpen = false;
  forgetHandOver();
  unsetWindowModal(WDT);
  jixCloseWindow(WDT);
  gWDT = tyWDT();
}

void WDT_closeForProductionChange() {
  WDT_Form_Unload();
  // WDT_Form_Unload returns early when the window no longer exists, which would leave the flag
  // set.
  gbDMXTestWindowOpen = false;  // also when the window went with its parent
}

void WDT_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WDT) return;
  // Done for every kind of event, which is why the wake event needs no case of its own below.
  takeHandOver();
  switch (ev.kind) {
    case GUI_EVENT_CLOSE_WINDOW: WDT_Form_Unload(); return;
    case GUI_EVENT_MENU:
      if (ev.menu == JIX_mnuKeyboardReturn || ev.menu == JIX_mnuKeyboardEscape) WDT_Form_Unload();
      return;
    case GUI_EVENT_GADGET:
      if (ev.type != GUI_TYPE_LEFT_CLICK) return;
      if (ev.gadget == gWDT.cmdOK) WDT_Form_Unload();
      else if (ev.gadget == gWDT.cmdClear) WDT_cmdClear_Click();
      return;
    default: return;
  }
}

void WDT_cmdClear_Click() {
  if (!guiIsWindow(WDT)) return;
  // Lines still waiting are dropped too, or they would reappear in the cleared list.
  forgetHandOver();
  guiClearGadgetItems(gWDT.lstTestDMXInfo);
  guiSetActiveGadget(gWDT.strDummy);
}

void WDT_addMessage(const std::string& sText) {
  if (!gbDMXTestWindowOpen) return;
  if (guiIsMainThread()) {
    // Lines left earlier by other threads go in first, which keeps the list in order.
    takeHandOver();
    appendLine(sText);
    return;
  }
  bool bPost = false;
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    gHandOver.aLines.push_back(sText);
    bPost = !gHandOver.bWakePosted;
    gHandOver.bWakePosted = true;
  }
  if (bPost) wakeMainThread();
}

void WDT_focusHidden() {
  if (!gbDMXTestWindowOpen) return;
  if (guiIsMainThread()) {
    takeHandOver();
    if (guiIsGadget(gWDT.strDummy)) guiSetActiveGadget(gWDT.strDummy);
    return;
  }
  bool bPost = false;
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    // Shares bWakePosted with the text lines, so one event serves both.
    gHandOver.bFocus = true;
    bPost = !gHandOver.bWakePosted;
    gHandOver.bWakePosted = true;
  }
  if (bPost) wakeMainThread();
}

// Without pPrev all 512 channels are drawn, otherwise only those that changed. After drawGrid has
// wiped the canvas, a frame drawn with pPrev leaves unchanged channels blank.
void WDT_drawLevels(const tyDMXInFrame& rFrame, const tyDMXInFrame* pPrev) {
  if (!gbDMXTestWindowOpen || !guiIsGadget(gWDT.cvsDMXReceived)) return;
  if (!guiStartDrawingCanvas(gWDT.cvsDMXReceived)) return;
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawingFont(1);
  for (int c = 1; c <= kChannels; c++) {
    // Channel 1 sits at index 6 of the frame and channel 512 at index 517.
    const int v = rFrame.a[static_cast<size_t>(5 + c)];
    if (!pPrev || v != pPrev->a[static_cast<size_t>(5 + c)]) drawLevel(c, v);
  }
  guiStopDrawing();
}
