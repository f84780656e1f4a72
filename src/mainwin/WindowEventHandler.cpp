#include "mainwin/WindowEventHandler.h"

#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileLifecycle.h"
#include "platform/sys/Sys.h"
#include "startup/FatalError.h"
#include "startup/Globals.h"

int gnCurrentEventType = 0;
int gnCurrentEventGadget = 0;
int gnCurrentEventKind = 0;
int gnCurrentEventWindow = -1;
int gnCurrentEventMenu = 0;
int gnCurrentEventTimer = 0;
int gnCurrentEventSlider = 0;
int gnCurrentEventPanel = -1;
int gnCurrentEventButton = 0;
int gnCurrentSliderEvent = 0;
int64_t gqCurrentEventData = 0;

namespace {
void dispatchWindowEvent(const tyGuiEvent& ev) {
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW && ev.window == WMN) WMN_Form_Unload();
  if (ev.window == WSP) WSP_EventHandler(ev);  // i13-startup
  if (ev.window == WMN && ev.kind == GUI_EVENT_SIZE) WMN_Form_Resize();
  if (ev.kind == GUI_EVENT_GADGET && ev.gadget == gWMN.splMain1 && gWMN.splMain1) WMN_splitterRepositioned();
}
}  // namespace

int handleOneWindowEvent(int nTimeoutMs) {
  tyGuiEvent ev;
  const int kind = guiWaitEvent(nTimeoutMs, ev);
  if (kind != GUI_EVENT_NONE) {
    gnCurrentEventType = ev.type;
    gnCurrentEventGadget = ev.gadget;
    dispatchWindowEvent(ev);
  }
  // i13-startup: a production loaded later shows the splash until it settles.
  if (gbShowSplashReqd) {
    gbShowSplashReqd = false;
    WSP_Form_Load();
    WSP_primeSplash();
  }
  return kind;
}

void handleWindowEvents() {
  tyGuiEvent ev;
  int64_t qLastHeapCheck = sysMilliseconds();
  while (!guiIsWindow(WSP) && !gbMainWindowOpened) guiWaitEvent(200, ev);
  while (!gbClosingDown) {
    const int nTimeout = gnWaitEventTime;
    gnWaitEventTime = 10;
    handleOneWindowEvent(nTimeout);
    if (sysMilliseconds() - qLastHeapCheck >= 500) {
      qLastHeapCheck = sysMilliseconds();
      checkHeaps("handleWindowEvents", __LINE__);
    }
  }
}
