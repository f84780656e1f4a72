// The video and image panel's transitions and fades: each still image's
// transition to the next item (none or a cross fade) and its time, for the
// current item or every selected one through the multi-item check, and the
// sub-cue's fade-in and fade-out times. Main thread only.
#include <string>

#include "audio/Playlists.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/CueGrid.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "ui/PreWindows.h"
#include "windows/SubPanelVideo.h"

namespace {

bool itemCurrent() { return nEditAudPtr >= 0 && nEditAudPtr <= gnLastAud; }
std::string caption(int g) { return trimBlanks(removeLineFeeds(guiGetGadgetText(g))); }

// A time field checked (neither "start" nor "end" taken) with its normal form put back.
bool checkedTime(int nField, int nLabel) {
  const std::string sText = guiGetGadgetText(nField);
  if (!validateTimeField(sText, caption(nLabel), false, false, 0, false)) return false;
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  return true;
}

// One of the sub-cue's fade times from its field; blank is "not set".
int fadeTime(int nField, int nLabel, int tySub::*pField, int tySub::*pCopy) {
  if (nEditSubPtr < 0 || nEditSubPtr > gnLastSub) return 1;
  if (!checkedTime(nField, nLabel)) return 0;
  tySub& s = aSub[nEditSubPtr];
  const int nUndo = preChangeSubL(s.*pField, caption(nLabel), nEditSubPtr);
  s.*pField = s.*pCopy = stringToTime(guiGetGadgetText(nField));
  setPLFades(nEditSubPtr);
  loadGridRowsActingOn(nEditCuePtr);  // a fade-out names its time there
  postChangeSubL2(nUndo, s.*pField, nEditSubPtr);
  return 1;
}

}  // namespace

int WQA_cboTransType_Click(int bSeveral, int, int) {
  if (!itemCurrent()) return 1;
  tyAud& a = aAud[nEditAudPtr];
  const int nUndo = preChangeAudL(a.nTransType, caption(gWQA.lblTransType), nEditAudPtr);
  const int n = guiGetGadgetState(gWQA.cboTransType);
  a.nTransType = n >= 0 ? guiGetGadgetItemData(gWQA.cboTransType, n) : 0;
  if (a.nTransType < 1) a.nTransTime = grAudDef.nTransTime;
  if (!bSeveral) {
    WQA_fcQATransType();
    // A cross fade overlaps the items: the total and the cue's row follow
    // (over several items the caller does this once for all).
    WQA_doSubTotals();
  }
  postChangeAudL2(nUndo, a.nTransType, nEditAudPtr);
  return 1;
}

void WQA_fcQATransType() {
  if (!itemCurrent()) return;
  tyAud& a = aAud[nEditAudPtr];
  const int t = gWQA.txtTransTime;
  if (a.nTransType < 1) {
    setEnabled(t, 0);
    if (!trimBlanks(guiGetGadgetText(t)).empty()) {
      guiSetGadgetText(t, "");
      const int nUndo = preChangeAudL(a.nTransTime, caption(gWQA.lblTransTime), nEditAudPtr);
      a.nTransTime = grAudDef.nTransTime;
      postChangeAudL2(nUndo, a.nTransTime, nEditAudPtr);
    }
  } else {
    setEnabled(t, 1);
  }
  setTextBoxBackColor(t);
}

int WQA_txtQATransTime_Validate(int bSeveral, int bValidateText, int) {
  if (!itemCurrent()) return 1;
  if (bValidateText && !checkedTime(gWQA.txtTransTime, gWQA.lblTransTime)) return 0;
  tyAud& a = aAud[nEditAudPtr];
  const int nTime = stringToTime(guiGetGadgetText(gWQA.txtTransTime));
  if (nTime != a.nTransTime) {
    const int nUndo = preChangeAudL(a.nTransTime, caption(gWQA.lblTransTime), nEditAudPtr);
    a.nTransTime = nTime;
    if (!bSeveral) WQA_doSubTotals();
    postChangeAudL2(nUndo, a.nTransTime, nEditAudPtr);
  }
  return 1;
}

int WQA_txtFadeInTime_Validate() {
  return fadeTime(gWQA.txtFadeInTime, gWQA.lblFadeInTime, &tySub::nPLFadeInTime, &tySub::nPLCurrFadeInTime);
}

int WQA_txtFadeOutTime_Validate() {
  return fadeTime(gWQA.txtFadeOutTime, gWQA.lblFadeOutTime, &tySub::nPLFadeOutTime, &tySub::nPLCurrFadeOutTime);
}
