// The sub-cue header's handlers, shared by every sub-cue panel: the start
// modes, the relative start time and the description, each stored under undo.
#include "editor/fmEditSub.h"

#include <string>

#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditCue.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

// The production relinked after the edited sub-cue's start changed, and the
// grid and the sub-cue's display panel asked to follow.
void relinkAfterRelStart() {
  setCuePtrs(0);
  gbCallPopulateGrid = true;
  gnRefreshDispCuePtr = nEditCuePtr;
  gnRefreshDispSubPtr = nEditSubPtr;
  gnRefreshDispAudPtr = nEditAudPtr;
  gbCallRefreshDispPanel = true;
  // The state refresh writes no text: a sub-cue without items shows its
  // relative start in the other information only as its panels are filled.
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

}  // namespace

void SUB_populateCboRelStartMode(int nGadgetNo, const char*) {
  guiClearGadgetItems(nGadgetNo);
  jixAddGadgetItem(nGadgetNo, "", 0);
  jixAddGadgetItem(nGadgetNo, Lang("Common", "RelStartASCue"), 1);
  jixAddGadgetItem(nGadgetNo, Lang("Common", "RelStartASPrevSub"), 2);
  jixAddGadgetItem(nGadgetNo, Lang("Common", "RelStartAEPrevSub"), 3);
}

void SUB_setCboRelStartMode(int nGadgetNo, int nMode) {
  guiSetGadgetState(nGadgetNo, indexForComboBoxData(nGadgetNo, nMode, -1));
}

void SUB_cboRelStartMode_Click(int nGadgetNo) {
  if (gbInDisplayCue || gbInDisplaySub || nEditSubPtr < 1) return;
  tySub& s = aSub[nEditSubPtr];
  const int nNew = static_cast<int>(getCurrentItemData(nGadgetNo, 0));
  if (nNew == s.nRelStartMode) return;
  const int nItem = preChangeSubL(s.nRelStartMode, Lang("CED", "cboRelStartModeTT"));
  s.nRelStartMode = nNew;
  // The mode decides, as the time does, which files of the cue start and
  // play as one: relinked at once, a Go while the editor is still open
  // plays the sub-cue by the mode shown.
  relinkAfterRelStart();
  postChangeSubL(nItem, nNew);
}

void SUB_txtRelStartTime_Change() { fieldChange(); }

int SUB_txtRelStartTime_Validate(int nTxtGadget, int nLblGadget) {
  if (nEditSubPtr < 1) return 0;
  tySub& s = aSub[nEditSubPtr];
  std::string sText = guiGetGadgetText(nTxtGadget);
  const std::string sName = fieldCaption(nLblGadget);
  if (!validateTimeField(sText, sName, false, false, 0, false)) return 0;
  if (gsValidatedText != sText) {
    guiSetGadgetText(nTxtGadget, gsValidatedText);
    sText = gsValidatedText;
  }
  const int nNew = stringToTime(sText);
  if (nNew == s.nRelStartTime) {
    markValidationOK(nTxtGadget);
    return 1;
  }
  const int nItem = preChangeSubL(s.nRelStartTime, sName);
  s.nRelStartTime = nNew;
  relinkAfterRelStart();
  postChangeSubL(nItem, nNew);
  markValidationOK(nTxtGadget);
  return 1;
}

void SUB_txtSubDescr_Change(int nTxtGadget, int nLblGadget) {
  if (gbInDisplayCue || gbInDisplaySub || nEditSubPtr < 1) return;
  tySub& s = aSub[nEditSubPtr];
  const std::string sNew = guiGetGadgetText(nTxtGadget);
  // A change that leaves the text as stored is the panel's own filling,
  // whose event may come after the fill is over: it keeps the default mark
  // too, or a default description would stop following the sub-cue's file
  // as soon as the sub-cue was shown.
  if (sNew == s.sSubDescr) return;
  const std::string sOld = s.sSubDescr;
  const std::string sCaption = fieldCaption(nLblGadget);
  // The undo copy is taken with the default mark still as it was, so that
  // Undo makes a default description the default one again.
  const int nItem = preChangeSubS(sOld, sCaption, -5, JIX_UNDO_ACTION_CHANGE, -1, 16);
  s.bDefaultSubDescr = false;
  s.sSubDescr = sNew;
  setSubDescrToolTip(nTxtGadget);
  WET_setSubNodeText(nEditSubPtr);
  promoteSubDescrIfReqd(sOld, sCaption);
  loadGridRow(nEditCuePtr);
  if (s.bSubTypeAorP) {
    // The items of a list are shown by descriptions built from the
    // sub-cue's, one panel each.
    setAudDescrsForAorP(nEditSubPtr, 1);
    reloadDispPanelForSub(nEditSubPtr);
  } else {
    refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
  }
  postChangeSubS(nItem, sNew);
}

int SUB_txtSubDescr_Validate(int nTxtGadget) {
  markValidationOK(nTxtGadget);
  return 1;
}
