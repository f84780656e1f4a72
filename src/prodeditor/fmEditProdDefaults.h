#pragma once
// What the current output row brings into a new cue (auto-include, trim,
// level and pan), shared by the audio output and video audio rows, whose
// entries keep these defaults in fields of the same names.
#include <algorithm>
#include <string>

#include "audio/EditorLists.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace wepdefaults {

// The detail area's gadgets of one group (sliders as slider indexes).
struct tyGadgets {
  int nTrim, nLevelSlider, nLevelText, nPanSlider, nPanText, nCenter;
};

inline void setTextIfDiffers(int g, const std::string& s) {
  if (guiIsGadget(g) && guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}
inline void setSliderIfDiffers(int nSlider, int nValue) {
  if (nSlider > 0 && Sld_GetValue(nSlider) != nValue) Sld_SetValue(nSlider, nValue, 1);
}

template <class R>
void showLevel(const tyGadgets& g, const R& a) {
  setSliderIfDiffers(g.nLevelSlider, levelToSliderValue(a.fDfltBVLevel, a.fDfltTrimFactor));
  setTextIfDiffers(g.nLevelText, a.sDfltDBLevel);
}

template <class R>
void showPan(const tyGadgets& g, const R& a) {
  const int nValue = panToSliderValue(a.fDfltPan);
  setSliderIfDiffers(g.nPanSlider, nValue);
  setTextIfDiffers(g.nPanText, std::to_string(nValue));
  setEnabled(g.nCenter, getEnabled(g.nPanText) && a.fDfltPan != 0.0f ? 1 : 0);
}

// The level follows the trim, so that it stays the same above the trim. The
// same trim under another text ("0" as read, "0dB" as listed) is no change:
// showing the row selects the listed text and must store nothing.
template <class R>
void trimChosen(const tyGadgets& g, R& a) {
  const std::string sTrim = guiGetGadgetText(g.nTrim);
  if (dbTrimStringToSingle(sTrim) == dbTrimStringToSingle(a.sDfltDBTrim)) return;
  const int n = guiGetGadgetState(g.nTrim);
  const float fNewTrim = n >= 0 ? static_cast<float>(guiGetGadgetItemData(g.nTrim, n)) : 0.0f;
  a.sDfltDBLevel = retrimmedDBText(a.sDfltDBLevel, dbTrimStringToSingle(a.sDfltDBTrim), fNewTrim);
  a.sDfltDBTrim = sTrim;
  a.fDfltBVLevel = dbStringToLevel(a.sDfltDBLevel);
  a.fDfltTrimFactor = dbTrimStringToFactor(a.sDfltDBTrim);
  showLevel(g, a);
}

template <class R>
void levelSlid(const tyGadgets& g, R& a) {
  a.fDfltBVLevel = levelAsShown(sliderValueToLevel(Sld_GetValue(g.nLevelSlider), a.fDfltTrimFactor));
  a.sDfltDBLevel = levelToDBString(a.fDfltBVLevel);
  setTextIfDiffers(g.nLevelText, a.sDfltDBLevel);
}

// 0 when the typed level is refused (its box shown).
template <class R>
int levelTyped(const tyGadgets& g, R& a, const std::string& sCaption) {
  const std::string sText = guiGetGadgetText(g.nLevelText);
  if (!validateDbField(sText, sCaption)) return 0;
  // An emptied box plays at full level: it shows and keeps that level's
  // text, which the trim then moves from.
  if (const std::string sKept = keptRowDbText(sText); sKept != sText) guiSetGadgetText(g.nLevelText, sKept);
  a.sDfltDBLevel = trimBlanks(guiGetGadgetText(g.nLevelText));
  a.fDfltBVLevel = dbStringToLevel(a.sDfltDBLevel);
  showLevel(g, a);
  return 1;
}

template <class R>
void panSlid(const tyGadgets& g, R& a) {
  a.fDfltPan = sliderValueToPan(Sld_GetValue(g.nPanSlider));
  showPan(g, a);
}

template <class R>
int panTyped(const tyGadgets& g, R& a, const std::string& sCaption) {
  const std::string sText = guiGetGadgetText(g.nPanText);
  if (!validatePanTextField(sText, sCaption)) return 0;
  a.fDfltPan = panStringToPan(trimBlanks(sText));
  showPan(g, a);
  return 1;
}

// The row's defaults shown; nothing selected in the trim list for none. A
// trim stored under another text than the list's ("-10dB") shows as the
// entry of its value; one the list lacks shows the first entry. What the
// showing selects is no choice: it must not move the row's level.
template <class R>
void show(const tyGadgets& g, int nAutoInclude, const R& a) {
  setOwnState(nAutoInclude, a.bAutoInclude ? 1 : 0);
  const int n = std::max(0, trimComboEntry(g.nTrim, a.sDfltDBTrim));
  if (guiIsGadget(g.nTrim) && guiGetGadgetState(g.nTrim) != n) {
    const HeldChangeEvents held({g.nTrim});
    guiSetGadgetState(g.nTrim, n);
  }
  showLevel(g, a);
  showPan(g, a);
}

}  // namespace wepdefaults
