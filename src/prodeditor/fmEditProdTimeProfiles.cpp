// The Time Profiles tab: the production's four profile names, its default
// profile, the per-weekday defaults and the daily reset time. A renamed
// profile follows into every time-based cue that uses it, keystroke by
// keystroke; a blanked one leaves them once the operator agrees.
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/TimeOfDay.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

namespace {

bool sameName(const std::string& a, const std::string& b) { return upperCaseText(a) == upperCaseText(b); }

bool usedByOtherSlot(int nSlot, const std::string& sName) {
  for (int i = 0; i < 4; i++)
    if (i != nSlot && !sName.empty() && sameName(grProd.sTimeProfile[i], sName)) return true;
  return false;
}

bool timeBased(const tyCue& c) { return c.nActivationMethod == JIX_ACT_TIME; }

// The labels of the time-based cues that use the profile, ", " between.
std::string cuesUsing(const std::string& sName) {
  std::string sCues;
  if (sName.empty()) return sCues;
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!timeBased(c)) continue;
    for (const std::string& s : c.sACTimeProfile)
      if (sameName(s, sName)) {
        sCues += (sCues.empty() ? "" : ", ") + c.sCue;
        break;
      }
  }
  return sCues;
}

void storeProdS(std::string& rField, const std::string& sNew, const std::string& sDescr, int nIndex = -1) {
  if (rField == sNew) return;
  const int nItem = preChangeProdS(rField, sDescr, -5, JIX_UNDO_ACTION_CHANGE, nIndex);
  rField = sNew;
  postChangeProdS(nItem, sNew);
}

// The stores of a profile's new name: the slot, the cues using the old name,
// the default profile; the profile in force follows too.
// The slot's change is open around the others, so that the cues' and the
// default's changes are undone with it in one step.
void renameProfile(int nSlot, const std::string& sOld, const std::string& sNew) {
  const std::array<std::string, 4> aBefore = grProd.sTimeProfile;
  const int nSlotItem =
      preChangeProdS(sOld, WEP_caption(gWEP.lblProfileName), -5, JIX_UNDO_ACTION_CHANGE, nSlot);
  grProd.sTimeProfile[nSlot] = sNew;
  if (!sOld.empty()) {
    const std::string sCueDescr = WEP_caption(gWEP.lblProfileName);
    for (int i = 1; i <= gnLastCue; i++) {
      tyCue& c = aCue[i];
      if (!timeBased(c)) continue;
      for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++) {
        if (!sameName(c.sACTimeProfile[r], sOld)) continue;
        int nItem = preChangeCueS(c.sACTimeProfile[r], sCueDescr, i, JIX_UNDO_ACTION_CHANGE, r);
        c.sACTimeProfile[r] = sNew;
        postChangeCueS(nItem, sNew, i, r);
        if (sNew.empty() && !c.sACTimeStart[r].empty()) {
          nItem = preChangeCueS(c.sACTimeStart[r], sCueDescr, i, JIX_UNDO_ACTION_CHANGE, r);
          c.sACTimeStart[r].clear();
          postChangeCueS(nItem, "", i, r);
        }
      }
    }
  }
  // The default is matched as the cues are, without regard to letter case
  // (a file edited by hand may write it otherwise): left on the old name it
  // would name no profile, and the timed cues would lose their times.
  if (grProd.sDefaultTimeProfile == sOld || (!sOld.empty() && sameName(grProd.sDefaultTimeProfile, sOld))) {
    std::string sDefault = sNew;
    for (int i = 0; i < 4 && sDefault.empty(); i++) sDefault = grProd.sTimeProfile[i];
    storeProdS(grProd.sDefaultTimeProfile, sDefault, WEP_caption(gWEP.lblDfltTimeProfile));
  }
  // A weekday default follows its profile too: left on the old name it would
  // make a profile current that no cue knows, and that day's timed cues
  // would never start. A blanked profile leaves the day with no default.
  if (!sOld.empty())
    for (int d = 0; d < 7; d++)
      if (sameName(grProd.sDefaultTimeProfileForDay[d], sOld))
        storeProdS(grProd.sDefaultTimeProfileForDay[d], sNew, WEP_caption(gWEP.lblDfltTimeProfileDay[d]));
  postChangeProdS(nSlotItem, sNew, -5, nSlot);
  followRenamedTimeProfile(aBefore);
}

// bWithNone: a blank first entry, for a choice that may be taken back.
void fillProfileCombo(int g, const std::string& sSelected, bool bWithNone) {
  guiClearGadgetItems(g);
  if (bWithNone) jixAddGadgetItem(g, "", -1);
  for (const std::string& s : grProd.sTimeProfile)
    if (!s.empty()) jixAddGadgetItem(g, s, -1);
  guiSetGadgetState(g, sSelected.empty() && !bWithNone ? -1 : indexForComboBoxText(g, sSelected, -1, false));
}

std::string chosenText(int g) {
  const int n = guiGetGadgetState(g);
  return n >= 0 ? guiGetGadgetItemText(g, n) : "";
}

}  // namespace

void WEP_displayTimeProfiles() {
  for (int i = 0; i < 4; i++)
    if (guiGetGadgetText(gWEP.txtTimeProfile[i]) != grProd.sTimeProfile[i])
      guiSetGadgetText(gWEP.txtTimeProfile[i], grProd.sTimeProfile[i]);
  WEP_populateDefaultTimeProfile();
  const HeldChangeEvents held({gWEP.cboResetTOD});
  // A stored time that is none of the list's (a file edited by hand) still
  // resets each day: shown as no entry, not as "Do not reset".
  setComboBoxByData(gWEP.cboResetTOD, grProd.nResetTOD, -1);
}

void WEP_populateDefaultTimeProfile() {
  // The refilling is no choice: a weekday whose default names no listed
  // profile (a file edited by hand) shows no entry and keeps its text.
  std::vector<int> aLists{gWEP.cboDfltTimeProfile};
  aLists.insert(aLists.end(), std::begin(gWEP.cboDfltTimeProfileForDay), std::end(gWEP.cboDfltTimeProfileForDay));
  const HeldChangeEvents held(aLists);
  fillProfileCombo(gWEP.cboDfltTimeProfile, grProd.sDefaultTimeProfile, false);
  // A weekday's default is optional: its list offers none as well.
  for (int d = 0; d < 7; d++)
    fillProfileCombo(gWEP.cboDfltTimeProfileForDay[d], grProd.sDefaultTimeProfileForDay[d], true);
  bool bAny = false;
  for (const std::string& s : grProd.sTimeProfile) bAny = bAny || !s.empty();
  setEnabled(gWEP.cboDfltTimeProfile, bAny ? 1 : 0);
  for (int g : gWEP.cboDfltTimeProfileForDay) setEnabled(g, bAny ? 1 : 0);
  setEnabled(gWEP.cboResetTOD, bAny ? 1 : 0);
}

void WEP_txtTimeProfile_Change(int nSlot) {
  if (nSlot < 0 || nSlot > 3) return;
  const std::string sOld = grProd.sTimeProfile[nSlot];
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEP.txtTimeProfile[nSlot]));
  if (sNew == sOld || usedByOtherSlot(nSlot, sNew)) return;
  // A profile that cues use is removed only once the operator agrees, when
  // the field is left.
  if (sNew.empty() && !cuesUsing(sOld).empty()) return;
  renameProfile(nSlot, sOld, sNew);
  WEP_populateDefaultTimeProfile();
  gbProdPropsChanged = true;
}

int WEP_txtTimeProfile_Validate(int nSlot) {
  if (nSlot < 0 || nSlot > 3) return 1;
  const std::string sOld = grProd.sTimeProfile[nSlot];
  const std::string sNew = trimBlanks(guiGetGadgetText(gWEP.txtTimeProfile[nSlot]));
  if (sNew == sOld) return 1;
  if (usedByOtherSlot(nSlot, sNew)) {
    valErrMsg(gWEP.txtTimeProfile[nSlot], LangWithParams("Errors", "ProfileAlreadyUsed", sNew));
    return 0;
  }
  if (sNew.empty()) {
    const std::string sCues = cuesUsing(sOld);
    if (!sCues.empty() && jixMessageRequester(Lang("Common", "JIXEditor"),
                                              LangWithParams("Errors", "ProfileUsedByCues", sOld, sCues),
                                              MB_YESNO | MB_ICONQUESTION) != IDYES)
      return 0;
  }
  renameProfile(nSlot, sOld, sNew);
  WEP_populateDefaultTimeProfile();
  // A profile blanked here changes the production and its cues as a typed
  // rename does, so it raises the flag too: the panel's check of the
  // production (a missing title first) reads it.
  gbProdPropsChanged = true;
  return 1;
}

void WEP_cboDfltTimeProfile_Click() {
  storeProdS(grProd.sDefaultTimeProfile, chosenText(gWEP.cboDfltTimeProfile), WEP_caption(gWEP.lblDfltTimeProfile));
  gbProdPropsChanged = true;
}

void WEP_cboDfltTimeProfileForDay_Click(int nDay) {
  if (nDay < 0 || nDay > 6) return;
  storeProdS(grProd.sDefaultTimeProfileForDay[nDay], chosenText(gWEP.cboDfltTimeProfileForDay[nDay]),
             WEP_caption(gWEP.lblDfltTimeProfileDay[nDay]));
  gbProdPropsChanged = true;
}

void WEP_cboResetTOD_Click() {
  const int n = guiGetGadgetState(gWEP.cboResetTOD);
  if (n < 0) return;
  const int nNew = static_cast<int>(guiGetGadgetItemData(gWEP.cboResetTOD, n));
  if (nNew == grProd.nResetTOD) return;
  const int nItem = preChangeProdL(grProd.nResetTOD, WEP_caption(gWEP.lblResetTOD));
  grProd.nResetTOD = nNew;
  postChangeProdL(nItem, nNew);
  gbProdPropsChanged = true;
}
