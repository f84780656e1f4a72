// Standard buttons: the same picture, disabled picture and tool tip wherever
// a button code is used.
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/Images.h"
#include "ui/PreWindows.h"

namespace {

const char* toolTipKey(int nCode) {
  switch (nCode) {
    case 0x4001: return "RewindTT";
    case 0x4002: return "PlayTT";
    case 0x4003: return "PauseTT";
    case 0x4004: return "ReleaseTT";
    case 0x4005: return "FadeOutTT";
    case 0x4006: return "StopTT";
    case 0x4007: return "ShuffleTT";
    case 0x4008: return "FirstTT";
    case 0x4009: return "LastTT";
    case 0x400A: return "PrevTT";
    case 0x400B: return "NextTT";
    case 1: return "ExpandAllTT";
    case 2: return "CollapseAllTT";
    case 14: return "FindTT";
    case 15: return "CopyPropsTT";
    default: return nullptr;
  }
}

}  // namespace

int jixStandardButton(int x, int y, int w, int h, int nButtonCode, const std::string& sName) {
  const tyStdButtonImages img = getStdButtonImages(nButtonCode);
  const char* sKey = toolTipKey(nButtonCode);
  // A key the language table does not hold gives no tip rather than a
  // "not found" text under the pointer.
  const std::string sToolTip = sKey ? Lang("Btns", sKey, "") : "";
  const int n = jixButtonImageGadget(x, y, w, h, img.nEnabled, 0, sName);
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  r.nButtonType = nButtonCode;
  r.nStdButtonType = nButtonCode;
  r.nEnabledImageNo = img.nEnabled;
  r.nDisabledImageNo = img.nDisabled;
  if (!sToolTip.empty()) jixGadgetToolTip(n, sToolTip);
  return n;
}
