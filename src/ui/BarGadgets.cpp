// Tool bars and status bars, registered like every other gadget.
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

namespace {

int registered(int n, bool bCreated) {
  if (!bCreated) return n;
  // The bar took its place and size from its container; the record follows.
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  r.nOrigX = guiGadgetX(n);
  r.nOrigY = guiGadgetY(n);
  r.nOrigWidth = guiGadgetWidth(n);
  r.nOrigHeight = guiGadgetHeight(n);
  return n;
}

}  // namespace

int jixToolBarGadget(const std::string& sName) {
  const int n = newGadget(sName, 0, 0, 0, 0, 0, 0);
  return registered(n, guiCreateToolBar(n));
}

int jixStatusBarGadget(const std::string& sName) {
  const int n = newGadget(sName, 0, 0, 0, 0, 0, 0);
  return registered(n, guiCreateStatusBar(n));
}
