// The video and image panel's Other menu: default, copy and paste of the
// current file item's position, size and aspect, each offered only when it
// can act; the values copied are held by the video layer's clipboard.
#include "common/MenuItems.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQA.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

namespace {

bool differsFromDefault(const tyAud& a) {
  const tyAud& d = grAudDef;
  return a.nAspectRatioType != d.nAspectRatioType || a.nAspectRatioHVal != d.nAspectRatioHVal ||
         a.nSize != d.nSize || a.nXPos != d.nXPos || a.nYPos != d.nYPos;
}

}  // namespace

void WQA_buildMenuGroup_Other() {
  const bool bCurrent = nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud;
  jixMenuItem(WQA_mnuOtherDefault, "mnuOtherDefault", "", 1, 0);
  jixMenuItem(WQA_mnuOtherCopy, "mnuOtherCopy", "", 1, 0);
  if (grPosClipboard.bHoldsData && !grPosClipboard.sDescription.empty())
    jixMenuItemFast(WQA_mnuOtherPaste, LangWithParams("Menu", "mnuOtherPastePars", grPosClipboard.sDescription), "");
  else
    jixMenuItem(WQA_mnuOtherPaste, "mnuOtherPaste", "", 1, 0);
  jixEnableMenuItem(WQA_mnuOther, WQA_mnuOtherDefault, bCurrent && differsFromDefault(aAud[nEditAudPtr]));
  jixEnableMenuItem(WQA_mnuOther, WQA_mnuOtherCopy, bCurrent);
  jixEnableMenuItem(WQA_mnuOther, WQA_mnuOtherPaste, bCurrent && grPosClipboard.bHoldsData);
}
