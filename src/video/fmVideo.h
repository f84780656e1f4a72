#pragma once
// The video window of an output screen (windows 51 to 58 for screens 2 to 9)
// and its monitor thumbnail window on the operator's screen (windows 25 to
// 32): their gadgets, work images, extra canvases and events.
#include <string>
#include <vector>

constexpr int WVN_FIRST = 51;  // video window of screen 2
constexpr int WVN_LAST = 58;
constexpr int WMO_FIRST = 25;  // monitor window of screen 2
constexpr int WMO_LAST = 32;

// A canvas inside a window's container, with its rectangle.
struct tyCanvasEntry {
  int nCanvasNo = 0;
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
};

struct tyVideoWindow {
  std::string sName;
  int cntMainPicture = 0;
  int cvsDragBar = 0;
  int imgMainPicture = 0;
  int imgMainBlack = 0;
  int imgMainBlended = 0;
  int rtfMemoGadget = 0;
  std::vector<tyCanvasEntry> cvsCanvas;  // element 0 the main canvas
  int nMaxCanvas = -1;
};
struct tyMonitorWindow {
  std::string sName;
  int cntMonitor = 0;
  int cvsDragBar = 0;
  std::vector<tyCanvasEntry> cvsCanvas;
  int nMaxCanvas = -1;
};
// Indexed by window number - 51 and - 25 (screen - 2).
extern std::vector<tyVideoWindow> aVideo;
extern std::vector<tyMonitorWindow> aMonitor;

int createfmVideo(int nWindowNo);
int createfmMonitor(int nWindowNo);
void WVN_Form_Load(int nWindowNo);
void WMO_Form_Load(int nWindowNo);
int getVideoCanvas(int nWindowNo, int nLeft, int nTop, int nWidth, int nHeight);
int getMonitorCanvas(int nWindowNo, int nLeft, int nTop, int nWidth, int nHeight);
// The event handlers of the video windows and the monitor windows.
struct tyGuiEvent;
void WVN_EventHandler(const tyGuiEvent& ev);
void WMO_EventHandler(const tyGuiEvent& ev);
void WVN_cvsDragBar_Event(int nIndex, int nType);
void WMO_cvsDragBar_Event(int nIndex, int nType);
void WVN_Form_Unload(int nWindowNo);
void WMO_Form_Unload(int nWindowNo);
// Draws the screen number on a drag bar.
void drawDragBarLabel(int nDragBar, int nScreen);
// The main canvas of a video or monitor window record, 0 none.
int mainCanvasOf(const std::vector<tyCanvasEntry>& aCanvas);
// Resizes the main canvas and keeps its recorded rectangle with it, so that
// a later request for that rectangle finds it.
void resizeMainCanvas(std::vector<tyCanvasEntry>& aCanvas, int nWidth, int nHeight);
