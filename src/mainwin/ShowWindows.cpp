/*
 * Passes an event, chosen by window number, to one handler; both memo windows share theirs, and 0
 * means not handled.
 */
#include "mainwin/ShowWindows.h"

int dispatchShowWindowEvent(const tyGuiEvent& ev) {
  switch (ev.window) {
    case WE1:
    case WE2: WEN_EventHandler(ev); return 1;
    case WNE: WNE_EventHandler(ev); return 1;
    case WPT: WPT_EventHandler(ev); return 1;
    case WTC: WTC_EventHandler(ev); return 1;
    case WTI: WTI_EventHandler(ev); return 1;
    case WTP: WTP_EventHandler(ev); return 1;
    default: return 0;
  }
}
