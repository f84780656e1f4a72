#include "mainwin/WindowEventHandler.h"

#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileLifecycle.h"
#include "platform/sys/Sys.h"
#include "startup/FatalError.h"
#include "startup/Globals.h"

int gnCurrentEventType = 0;
int gnCurrentEventGadget = 0;

namespace {
void dispatchWindowEvent(const tyGuiEvent& ev) {
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW && ev.window == WMN) WMN_Form_Unload();
  if (ev.window == WSP) WSP_EventHandler(ev);  // i13-startup
  if (ev.window == WMN && ev.kind == GUI_EVENT_SIZE) WMN_Form_Resize();
  if (ev.kind == GUI_EVENT_GADGET && ev.gadget == gWMN.splMain1 && gWMN.splMain1) WMN_splitterRepositioned();
}
}  // namespace

void handleWindowEvents() {
  tyGuiEvent ev;
  int64_t qLastHeapCheck = sysMilliseconds();
  while (!guiIsWindow(WSP) && !gbMainWindowOpened) guiWaitEvent(200, ev);
  while (!gbClosingDown) {
    int kind = guiWaitEvent(gnWaitEventTime, ev);
    gnWaitEventTime = 10;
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
    if (sysMilliseconds() - qLastHeapCheck >= 500) {
      qLastHeapCheck = sysMilliseconds();
      checkHeaps("handleWindowEvents", __LINE__);
    }
  }
}
