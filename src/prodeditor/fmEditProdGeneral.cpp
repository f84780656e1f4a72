// The General and Run Time Settings tabs: each field is stored in the
// production header as soon as it changes (a combo or check box at once, a
// text field when it is left and valid), under undo described "Prod: " and
// the field's caption.
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQL.h"
#include "editor/fmEditTree.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

namespace {

// One integer property stored under undo, with the fields derived from it
// set inside the same undo item, so that Undo and Redo put them back
// together; nothing when it holds the value.
template <class T, class Derive>
void storeProdL(T& rField, int nNew, int nLabel, int nFlags, Derive fnDerive) {
  if (static_cast<int>(rField) == nNew) return;
  const int nItem = preChangeProdL(static_cast<int>(rField), WEP_caption(nLabel), -5, JIX_UNDO_ACTION_CHANGE, -1,
                                   nFlags);
  rField = static_cast<T>(nNew);
  fnDerive();
  postChangeProdL(nItem, nNew);
  gbProdPropsChanged = true;
}
template <class T>
void storeProdL(T& rField, int nNew, int nLabel, int nFlags = 0) {
  storeProdL(rField, nNew, nLabel, nFlags, [] {});
}

int chosenData(int g) {
  const int n = guiGetGadgetState(g);
  return n >= 0 ? static_cast<int>(guiGetGadgetItemData(g, n)) : -1;
}
int chosenNumber(int g) { return std::atoi(guiGetGadgetText(g).c_str()); }

void showText(int g, const std::string& s) {
  if (guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}
void selectByText(int g, const std::string& s) { guiSetGadgetState(g, indexForComboBoxText(g, s, 0, false)); }

// A default-time field left: validated, shown normalised, stored. With
// bZeroIsSet a 0 typed is kept as 0 (shown so), not taken for a blank.
int validateDefTime(int nField, int nLabel, int& rTime, bool bTenths, bool bZeroIsSet = false) {
  const std::string sText = guiGetGadgetText(nField);
  const std::string sCaption = WEP_caption(nLabel);
  const bool bValid = bTenths ? validateTimeFieldD(sText, sCaption, false, false, 0, bZeroIsSet)
                              : validateTimeFieldT(sText, sCaption, false, false, 0, bZeroIsSet);
  if (!bValid) return 0;
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  storeProdL(rTime, stringToTime(gsValidatedText), nLabel);
  return 1;
}

// A field of the production is named by its caption in single quotes; a
// sub-cue by its label.
std::string placeOfLevel(int nPlace) {
  if (nPlace == -1) return "'" + WEP_caption(gWEP.lblMasterFader) + "'";
  if (nPlace == -2) return "'" + Lang("WEP", "lblAudDefaults") + "'";
  if (nPlace == -3) return "'" + Lang("WEP", "lblInputDefaults") + "'";
  if (nPlace > 0) return Lang("Common", "Cue") + " " + getSubLabel(nPlace);
  return std::to_string(nPlace);
}

}  // namespace

std::vector<int> WEP_settingLists() {
  return {gWEP.cboCueLabelIncrement,   gWEP.cboDefOutputScreen, gWEP.cboRunMode,
          gWEP.cboVisualWarningTime,   gWEP.cboVisualWarningFormat, gWEP.cboFocusPoint,
          gWEP.cboGridClickAction,     gWEP.cboMaxDBLevel,      gWEP.cboMVIncrements,
          gWEP.cboResetTOD};
}

void WEP_displayGeneral() {
  // Showing stores nothing: a value that is not among its list's items is
  // shown as the first item and kept until the operator chooses.
  const HeldChangeEvents held(WEP_settingLists());
  showText(gWEP.txtTitle, grProd.sTitle);
  selectByText(gWEP.cboCueLabelIncrement, std::to_string(grProd.nCueLabelIncrement));
  setOwnState(gWEP.chkLabelsUCase, grProd.bLabelsUCase ? 1 : 0);
  setOwnState(gWEP.chkLabelsFrozen, grProd.bLabelsFrozen ? 1 : 0);
  setOwnState(gWEP.chkEnableMidiCue, grProd.bEnableMidiCue ? 1 : 0);
  const std::pair<int, int> aTimes[] = {
      {gWEP.txtDefFadeInTime, grProd.nDefFadeInTime},       {gWEP.txtDefFadeOutTime, grProd.nDefFadeOutTime},
      {gWEP.txtDefLoopXFadeTime, grProd.nDefLoopXFadeTime}, {gWEP.txtDefSFRTimeOverride, grProd.nDefSFRTimeOverride},
      {gWEP.txtDefFadeInTimeI, grProd.nDefFadeInTimeI},     {gWEP.txtDefFadeOutTimeI, grProd.nDefFadeOutTimeI}};
  for (const auto& [g, nTime] : aTimes) showText(g, timeToStringT(nTime));
  showText(gWEP.txtDefDMXFadeTime, timeToStringD(grProd.nDefDMXFadeTime));
  setComboBoxByData(gWEP.cboDefOutputScreen, grProd.nDefOutputScreen, 0);
  setComboBoxByData(gWEP.cboRunMode, grProd.nRunMode, 0);
  setComboBoxByData(gWEP.cboVisualWarningTime, grProd.nVisualWarning, 0);
  setComboBoxByData(gWEP.cboVisualWarningFormat, grProd.nVisualWarningFormat, 0);
  setOwnState(gWEP.chkPreLoadNextManualOnly, grProd.bPreLoadNextManualOnly ? 1 : 0);
  setOwnState(gWEP.chkNoPreLoadVideoHotkeys, grProd.bNoPreLoadVideoHotkeys ? 1 : 0);
  setOwnState(gWEP.chkStopAllInclHib, grProd.bStopAllInclHib ? 1 : 0);
  setComboBoxByData(gWEP.cboFocusPoint, grProd.nFocusPoint, 0);
  setComboBoxByData(gWEP.cboGridClickAction, grProd.nGridClickAction, 0);
  setComboBoxByData(gWEP.cboMaxDBLevel, grProd.nMaxDBLevel == 12 ? 12 : 0, 0);
  selectByText(gWEP.cboMVIncrements, std::to_string(grProd.nMVIncrements));
  WEP_showMasterLevel();
}

void WEP_showMasterLevel() {
  // The panel goes with its editor window: a fader number kept from a closed
  // one may name another window's fader by now.
  if (!gbWEPCreated || gWEP.PR_Master <= 0) return;
  Sld_SetValue(gWEP.PR_Master, levelToSliderValue(grProd.fMasterLevel, 1.0f), 1);
}

// ---- Title.

void WEP_txtTitle_Change() {
  const std::string sShown = guiGetGadgetText(gWEP.txtTitle);
  // The field showing the stored title as it stands (the panel's filling, an
  // Undo) is no edit: a title read with blanks around it keeps them, with no
  // undo step, until the operator types.
  if (sShown == grProd.sTitle) return;
  const std::string sNew = trimBlanks(sShown);
  if (sNew == grProd.sTitle) return;
  const int nItem = preChangeProdS(grProd.sTitle, WEP_caption(gWEP.lblTitle), -5, JIX_UNDO_ACTION_CHANGE, -1,
                                   JIX_UNDO_FLAG_PROD_TITLE);
  grProd.sTitle = sNew;
  postChangeProdS(nItem, sNew);
  gbProdPropsChanged = true;
  WET_setProdNodeText();
  WEP_setHeadingText();
  WET_setWindowTitle();
  gsMainWindowTitle = sNew;
  WMN_setWindowTitle();
}

int WEP_txtTitle_Validate() {
  static bool sbGuard = false;
  if (sbGuard) return 1;
  sbGuard = true;
  WEP_txtTitle_Change();
  sbGuard = false;
  return 1;
}

// ---- Labels and defaults.

void WEP_cboCueLabelIncrement_Click() {
  storeProdL(grProd.nCueLabelIncrement, chosenNumber(gWEP.cboCueLabelIncrement), gWEP.lblCueLabelIncrement);
}
void WEP_chkLabelsUCase_Click() {
  storeProdL(grProd.bLabelsUCase, getOwnState(gWEP.chkLabelsUCase), gWEP.chkLabelsUCase);
}
void WEP_chkLabelsFrozen_Click() {
  storeProdL(grProd.bLabelsFrozen, getOwnState(gWEP.chkLabelsFrozen), gWEP.chkLabelsFrozen);
  fcEditLabelsFrozen();
}
void WEP_chkEnableMidiCue_Click() {
  storeProdL(grProd.bEnableMidiCue, getOwnState(gWEP.chkEnableMidiCue), gWEP.chkEnableMidiCue);
}
void WEP_cboDefOutputScreen_Click() {
  storeProdL(grProd.nDefOutputScreen, chosenData(gWEP.cboDefOutputScreen), gWEP.lblDefOutputScreen);
}

int WEP_txtDefFadeInTime_Validate() {
  return validateDefTime(gWEP.txtDefFadeInTime, gWEP.lblDefFadeInTime, grProd.nDefFadeInTime, false);
}
int WEP_txtDefFadeOutTime_Validate() {
  return validateDefTime(gWEP.txtDefFadeOutTime, gWEP.lblDefFadeOutTime, grProd.nDefFadeOutTime, false);
}
int WEP_txtDefLoopXFadeTime_Validate() {
  return validateDefTime(gWEP.txtDefLoopXFadeTime, gWEP.lblDefLoopXFadeTime, grProd.nDefLoopXFadeTime, false);
}
int WEP_txtDefSFRTimeOverride_Validate() {
  // An override of 0 makes new stop/fade/release cues fade at once: a setting
  // of its own, as it is in their editor.
  return validateDefTime(gWEP.txtDefSFRTimeOverride, gWEP.lblDefSFRTimeOverride, grProd.nDefSFRTimeOverride, false,
                         true);
}
int WEP_txtDefFadeInTimeI_Validate() {
  return validateDefTime(gWEP.txtDefFadeInTimeI, gWEP.lblDefFadeInTimeI, grProd.nDefFadeInTimeI, false);
}
int WEP_txtDefFadeOutTimeI_Validate() {
  return validateDefTime(gWEP.txtDefFadeOutTimeI, gWEP.lblDefFadeOutTimeI, grProd.nDefFadeOutTimeI, false);
}
int WEP_txtDefDMXFadeTime_Validate() {
  const int nOld = grProd.nDefDMXFadeTime;
  if (!validateDefTime(gWEP.txtDefDMXFadeTime, gWEP.lblDefDMXFadeTime, grProd.nDefDMXFadeTime, true)) return 0;
  if (grProd.nDefDMXFadeTime != nOld) gbProdDefDMXFadeTimeChanged = true;
  return 1;
}

// ---- Run time settings.

void WEP_cboRunMode_Click() {
  const int nMode = guiGetGadgetState(gWEP.cboRunMode);
  if (nMode < 0) return;
  storeProdL(grProd.nRunMode, nMode, gWEP.lblRunMode, 0,
             [nMode] { grProd.bPreOpenNonLinearCues = nMode == 2 || nMode == 4; });
  setNonLinearCueFlags();
}
void WEP_cboVisualWarningTime_Click() {
  storeProdL(grProd.nVisualWarning, chosenData(gWEP.cboVisualWarningTime), gWEP.lblVisualWarningTime[0]);
}
void WEP_cboVisualWarningFormat_Click() {
  storeProdL(grProd.nVisualWarningFormat, chosenData(gWEP.cboVisualWarningFormat), gWEP.lblVisualWarningFormat);
}
void WEP_chkPreLoadNextManualOnly_Click() {
  storeProdL(grProd.bPreLoadNextManualOnly, getOwnState(gWEP.chkPreLoadNextManualOnly), gWEP.chkPreLoadNextManualOnly);
}
void WEP_chkNoPreLoadVideoHotkeys_Click() {
  storeProdL(grProd.bNoPreLoadVideoHotkeys, getOwnState(gWEP.chkNoPreLoadVideoHotkeys), gWEP.chkNoPreLoadVideoHotkeys);
  setNonLinearCueFlags();  // which cues are pre-opened follows the box
}
void WEP_chkStopAllInclHib_Click() {
  storeProdL(grProd.bStopAllInclHib, getOwnState(gWEP.chkStopAllInclHib), gWEP.chkStopAllInclHib);
}
void WEP_cboFocusPoint_Click() {
  storeProdL(grProd.nFocusPoint, chosenData(gWEP.cboFocusPoint), gWEP.lblFocusPoint);
}
void WEP_cboGridClickAction_Click() {
  storeProdL(grProd.nGridClickAction, chosenData(gWEP.cboGridClickAction), gWEP.lblGridClickAction);
}
void WEP_cboMVIncrements_Click() {
  storeProdL(grProd.nMVIncrements, chosenNumber(gWEP.cboMVIncrements), gWEP.lblMVIncrements, 0, [] {
    grProd.fMVIncrementDB = masterFaderStepDB(grProd.nMVIncrements);
  });
}

float getMaxLevelInUse(int& nPlace) {
  float fMax = grProd.fMasterLevel;
  nPlace = -1;
  auto keep = [&](float fLevel, int nWhere) {
    if (fLevel > fMax) {
      fMax = fLevel;
      nPlace = nWhere;
    }
  };
  for (const auto& a : grProd.aAudioLogicalDevs)
    if (!a.sLogicalDev.empty()) keep(a.fDfltBVLevel, -2);
  for (const auto& v : grProd.aVidAudLogicalDevs)
    if (!v.sLogicalDev.empty()) keep(v.fDfltBVLevel, -2);
  for (const auto& l : grProd.aLiveInputLogicalDevs)
    if (!l.sLogicalDev.empty()) keep(l.fDfltInputDevLevel, -3);
  for (int c = 1; c <= gnLastCue; c++) {
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      const int k = s.nFirstAudIndex;
      if (s.sSubType == "A") {
        // A video's sound level is the sub-cue's, not its items'.
        keep(s.fPLMastBVLevel[0], j);
      } else if (s.sSubType == "F" && k > 0) {
        for (int d = 0; d < 16; d++)
          if (!aAud[k].sLogicalDev[d].empty()) keep(aAud[k].fSavedBVLevel[d], j);
      } else if (s.sSubType == "L" && s.nLCAbsRel == 0) {
        // The target's devices are worked out, not stored: a level change
        // never shown in this run would otherwise name none.
        populateLCAudioDevs(j);
        for (int d = 0; d < 16; d++)
          if (!s.sLCLogicalDev[d].empty() && s.bLCInclude[d]) keep(s.fLCReqdLevel[d], j);
      } else if (s.sSubType == "P") {
        for (int d = 0; d < 16; d++)
          if (!s.sPLLogicalDev[d].empty()) keep(s.fPLMastBVLevel[d], j);
      }
    }
  }
  return fMax;
}

void WEP_cboMaxDBLevel_Click() {
  const int nNew = chosenData(gWEP.cboMaxDBLevel) == 12 ? 12 : 0;
  const float fNewMax = nNew == 12 ? dbSingleToLevel(12.0f) : 1.0f;
  int nPlace = 0;
  const float fInUse = getMaxLevelInUse(nPlace);
  if (fNewMax >= fInUse) {
    const int nOld = grProd.nMaxDBLevel;
    storeProdL(grProd.nMaxDBLevel, nNew, gWEP.lblMaxDBLevel, JIX_UNDO_FLAG_PROD_GLOBALS);
    if (nOld != grProd.nMaxDBLevel) {
      setProdGlobals(false);
      setTrimFactorsForRange();
      redrawAllLevelSliders();
      // The default-level faders of the devices page hold no trim of their
      // own, so the redraw above placed them as untrimmed: their rows place
      // them again.
      WEP_showDefaultLevels();
      // The display panels' faders are placed by their items' trims, which
      // only a fill takes.
      gbCallLoadDispPanels = true;
    }
    return;
  }
  const std::string sMessage =
      LangWithParams("Errors", "CannotChangeMaxLevel", WEP_caption(gWEP.lblMaxDBLevel), levelToDBString(fNewMax),
                     placeOfLevel(nPlace), levelToDBString(fInUse));
  jixMessageRequester(Lang("Common", "ValErr"), sMessage, MB_OK | MB_ICONERROR);
  setComboBoxByData(gWEP.cboMaxDBLevel, grProd.nMaxDBLevel == 12 ? 12 : 0, 0);
}

void WEP_fcSldMasterFader() {
  const bool bAtBase = masterFaderSliderValue() == masterFaderSliderBaseValue();
  // Its undo and redo move the main fader's reset position, and by the same
  // rule as here its level.
  const int nItem = preChangeProdF(grProd.fMasterLevel, WEP_caption(gWEP.lblMasterFader), -5,
                                   JIX_UNDO_ACTION_CHANGE, -1, JIX_UNDO_FLAG_MASTER_FADER);
  const int nValue = Sld_GetValue(gWEP.PR_Master);
  const float fLevel = levelAsShown(sliderValueToLevel(nValue, 1.0f));
  grProd.fMasterLevel = fLevel;
  grProd.sMasterDBVolume = levelToDBString(fLevel);
  const int nMainValue = levelToSliderValue(fLevel, 1.0f);
  if (bAtBase) {
    setMainMasterFaderLevel(fLevel);
    setMasterFaderSliderValue(nMainValue, true);
  }
  setMasterFaderSliderBaseValue(nMainValue);
  postChangeProdF(nItem, fLevel);
}
