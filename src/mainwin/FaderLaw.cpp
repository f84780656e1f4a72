// The fader law: three straight segments on the dB scale between the
// production's maximum level (value 10000) and -75 dB (value 0), finely
// graded near unity gain and coarser towards the bottom.
#include "mainwin/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "common/ErrorRecord.h"
#include "common/Levels.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"

tyFaderLaw grFaderLaw;

namespace {

// The base constants of one law (dB; units on a scale of 125 for the travel).
struct tyFaderBase {
  float fTopDB, fBreak1DB, fStep1DB, fUnitsPerStep1, fBreak2DB, fStep2DB, fUnitsPerStep2, fBottomDB, fStep3DB;
};
constexpr float kTravelUnits = 125.0f;
constexpr tyFaderBase kLaw12DB{12.0f, -12.0f, 6.0f, 10.0f, -28.0f, 8.0f, 18.0f, -75.0f, 10.0f};
constexpr tyFaderBase kLaw0DB{0.0f, -15.0f, 5.0f, 17.0f, -35.0f, 10.0f, 18.0f, -75.0f, 10.0f};

int roundToInt(float f) { return static_cast<int>(std::lround(f)); }

// Value out of 10000 of a number of travel units.
int unitsToValue(int nUnits) { return roundToInt(static_cast<float>(nUnits) / kTravelUnits * 10000.0f); }

// Works out the constants of one law from its base.
tyFaderLaw computeFaderLaw(const tyFaderBase& b, bool bFor0DB) {
  tyFaderLaw f;
  f.bFor0DB = bFor0DB;
  f.fTopDB = b.fTopDB;
  f.fBreak1DB = b.fBreak1DB;
  f.fBreak2DB = b.fBreak2DB;
  f.fBottomDB = b.fBottomDB;
  f.fStep1DB = b.fStep1DB;
  f.fStep2DB = b.fStep2DB;
  f.fStep3DB = b.fStep3DB;
  f.fUnitsPerStep1 = b.fUnitsPerStep1;
  f.fUnitsPerStep2 = b.fUnitsPerStep2;

  const float fSpan1 = b.fTopDB - b.fBreak1DB;
  f.nUnits1 = roundToInt(fSpan1 / b.fStep1DB * b.fUnitsPerStep1);
  f.nValueSpan1 = unitsToValue(f.nUnits1);
  f.nLowValue1 = 10000 - f.nValueSpan1;
  f.fSlope1 = static_cast<float>(f.nValueSpan1) / fSpan1;

  const float fSpan2 = b.fBreak1DB - b.fBreak2DB;
  f.nUnits2 = roundToInt(fSpan2 / b.fStep2DB * b.fUnitsPerStep2);
  f.nValueSpan2 = unitsToValue(f.nUnits2);
  f.nLowValue2 = f.nLowValue1 - f.nValueSpan2;
  f.fSlope2 = static_cast<float>(f.nValueSpan2) / fSpan2;

  const float fSpan3 = b.fBreak2DB - b.fBottomDB;
  f.nUnits3 = static_cast<int>(kTravelUnits) - f.nUnits1 - f.nUnits2;
  f.fUnitsPerStep3 = static_cast<float>(f.nUnits3) / (fSpan3 / b.fStep3DB);
  f.nValueSpan3 = unitsToValue(f.nUnits3);
  f.fSlope3 = static_cast<float>(f.nValueSpan3) / fSpan3;
  f.bSet = true;
  return f;
}

// The law of the production's range. Both laws are worked out once and never
// written again, so a conversion on the control thread (a DMX or MIDI master
// fader) reads whole constants even while the main thread changes the range.
const tyFaderLaw& lawInForce() {
  static const tyFaderLaw kFor0DB = computeFaderLaw(kLaw0DB, true);
  static const tyFaderLaw kFor12DB = computeFaderLaw(kLaw12DB, false);
  return gbMaxDBLevelIs0 ? kFor0DB : kFor12DB;
}

void reinitFaderConstants() {
  grFaderLaw.bSet = false;
  initFaderConstants();
}

// setProdGlobals re-applies the law through this seam whenever it applies
// the production's maximum level.
[[maybe_unused]] const bool kSeamRegistered = (gpfnReinitFaderConstants = reinitFaderConstants,
                                               gpfnRedrawAllLevelSliders = redrawAllLevelSliders, true);

}  // namespace

// The main thread's copy of the law in force, for its readers.
void initFaderConstants() {
  if (grFaderLaw.bSet && grFaderLaw.bFor0DB == gbMaxDBLevelIs0) return;
  grFaderLaw = lawInForce();
}

int levelToSliderValue(float fLevel, float fFactor) {
  const tyFaderLaw& f = lawInForce();
  int nValue = 0;
  if (fLevel >= gfMaxLevel) {
    nValue = 10000;
  } else if (fLevel >= JIX_SILENCE_LEVEL) {
    const float fDB = levelToDBSingle(fLevel);
    float fValue;
    if (fDB >= f.fBreak1DB)
      fValue = static_cast<float>(f.nLowValue1) + (fDB - f.fBreak1DB) * f.fSlope1;
    else if (fDB >= f.fBreak2DB)
      fValue = static_cast<float>(f.nLowValue2) + (fDB - f.fBreak2DB) * f.fSlope2;
    else
      fValue = (fDB - f.fBottomDB) * f.fSlope3;
    nValue = roundToInt(fValue);
  }
  if (fFactor != 0.0f) nValue = roundToInt(static_cast<float>(nValue) * fFactor);
  return std::clamp(nValue, 0, 10000);
}

float sliderValueToLevel(int nValue, float fFactor) {
  if (nValue == 0) return 0.0f;
  const tyFaderLaw& f = lawInForce();
  const int v = fFactor != 0.0f ? roundToInt(static_cast<float>(nValue) / fFactor) : nValue;
  float fDB;
  if (v >= f.nLowValue1)
    fDB = f.fBreak1DB + static_cast<float>(v - f.nLowValue1) / f.fSlope1;
  else if (v >= f.nLowValue2)
    fDB = f.fBreak2DB + static_cast<float>(v - f.nLowValue2) / f.fSlope2;
  else
    fDB = f.fBottomDB + static_cast<float>(v) / f.fSlope3;
  const float fLevel = dbSingleToLevel(fDB);
  if (fLevel > gfMaxLevel) return gfMaxLevel;
  return fLevel < JIX_SILENCE_LEVEL ? 0.0f : fLevel;
}

int levelToFaderPercent(float fLevel, float fFactor) {
  const int nValue = levelToSliderValue(fLevel, fFactor);
  // std::lround takes halves away from zero.
  return std::clamp(static_cast<int>(std::lround(static_cast<double>(nValue) * 100.0 / 10000.0)), 0, 100);
}

float faderPercentToLevel(int nPercent, float fFactor) {
  const int nValue =
      std::clamp(static_cast<int>(std::lround(static_cast<double>(nPercent) * 10000.0 / 100.0)), 0, 10000);
  return sliderValueToLevel(nValue, fFactor);
}

int faderMarkSlots() {
  const tyFaderLaw& f = lawInForce();
  const float fSpan1 = f.fTopDB - f.fBreak1DB, fSpan2 = f.fBreak1DB - f.fBreak2DB, fSpan3 = f.fBreak2DB - f.fBottomDB;
  const float fStep1 = f.fStep1DB;
  const int a = roundToInt(static_cast<float>(roundToInt(static_cast<float>(roundToInt(fSpan1 / fStep1 + 1.0f)) +
                                                         (fStep1 - 1.0f) * 2.0f)) +
                           (fSpan1 - 10.0f) / fStep1);
  const int b = 2 * roundToInt(fSpan2 / f.fStep2DB);
  const int c = static_cast<int>(std::ceil(fSpan3 / f.fStep3DB));
  return a + b + c + 1;
}

void defineLevelMarkers(int nSlider) {
  const tyFaderLaw& f = lawInForce();
  tySldVars& s = aSldVars[static_cast<size_t>(nSlider)];
  const int L = s.nTravel;
  const int s1 = roundToInt(f.fUnitsPerStep1 / kTravelUnits * static_cast<float>(L));
  const int s2 = roundToInt(f.fUnitsPerStep2 / kTravelUnits * static_cast<float>(L));
  const int s3 = roundToInt(f.fUnitsPerStep3 / kTravelUnits * static_cast<float>(L));
  int nMajor, nMinor;
  if (s.bHorizontal) {
    nMajor = static_cast<int>(s.nCanvasHeight / 10.0 + s.nCanvasHeight / 7.667);
    nMinor = nMajor >> 1;
  } else if (s.bVerticalFader) {
    nMajor = static_cast<int>(std::lround(_ScaleDPI_X_ * 10 + s.nKnobWidth));
    nMinor = static_cast<int>(std::lround(_ScaleDPI_X_ * 2 + s.nKnobWidth));
  } else {
    nMajor = static_cast<int>(s.nCanvasWidth / 10.0 + s.nCanvasWidth / 7.667);
    nMinor = nMajor >> 1;
  }
  const int nTop = std::min(s.nTicks, JIX_SLD_MAX_MARKS - 1);
  for (int i = 0; i <= nTop; ++i) {
    s.nFaderMarks[static_cast<size_t>(i)] = 0;
    s.nFaderMarkLength[static_cast<size_t>(i)] = 0;
  }
  // Marks fill the slots from nTicks downwards; every loop stops when no
  // slot is left.
  int nSlot = s.nTicks;
  auto mark = [&](int nPos, int nLength) {
    if (nSlot < 0) return false;
    checkSubscript(nSlot, JIX_SLD_MAX_MARKS - 1, "\\nFaderMarks[n]", buildSliderProcName("defineLevelMarkers", nSlider));
    s.nFaderMarks[static_cast<size_t>(nSlot)] = nPos;
    s.nFaderMarkLength[static_cast<size_t>(nSlot)] = nLength;
    --nSlot;
    return true;
  };
  int p = L, p1 = L, p2 = L;
  float fDB = f.fTopDB;
  while (fDB >= f.fBreak1DB && mark(p, nMajor)) {
    p1 = p;
    p = std::max(p - s1, 0);
    fDB -= f.fStep1DB;
  }
  p = p1 - s2;
  fDB = f.fBreak1DB - f.fStep2DB;
  p2 = p1;
  while (fDB >= f.fBreak2DB && mark(p, nMajor)) {
    p2 = p;
    p = std::max(p - s2, 0);
    fDB -= f.fStep2DB;
  }
  p = p2 - s3;
  fDB = f.fBreak2DB - 10.0f;
  while (fDB > f.fBottomDB && mark(p, nMinor)) {
    p = std::max(p - s3, 0);
    fDB -= 10.0f;
  }
  mark(0, nMajor);
  p = L - s1 / 2;
  fDB = f.fTopDB - f.fStep1DB / 2.0f;
  while (fDB >= f.fBreak1DB && mark(p, nMinor)) {
    p = std::max(p - s1, 0);
    fDB -= f.fStep1DB;
  }
  p = p1 - s2 / 2;
  fDB = f.fBreak1DB - f.fStep2DB / 2.0f;
  while (fDB >= f.fBreak2DB && mark(p, nMinor)) {
    p = std::max(p - s2, 0);
    fDB -= f.fStep2DB;
  }
}

void redrawAllLevelSliders() {
  if (gnSldCurrID > 0 && gnSldCurrID >= static_cast<int>(aSldVars.size())) {
    setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, gnSldCurrID, static_cast<int64_t>(aSldVars.size()) - 1,
                   "aSldVars(), gnSldCurrID=" + std::to_string(gnSldCurrID), "redrawAllLevelSliders");
    raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
  }
  for (int n = 1; n <= gnSldCurrID; ++n) {
    tySldVars& s = aSldVars[static_cast<size_t>(n)];
    if (!s.bExists || !s.bFaderLaw || !guiIsGadget(s.cvsSlider)) continue;
    const int nBackColor = s.nBackColor;
    fcSliderType(n);
    // The slider with the keyboard keeps its focus mark: the focus record
    // still names it, so nothing else would bring the mark back.
    if (n == gnSliderWithFocus && !s.bVerticalFader) s.nBackColor = nBackColor;
    if (s.bVerticalFader) setFaderVariables(n);
    calcUnitWidth(n);
    defineLevelMarkers(n);
    s.nValue = levelToSliderValue(s.fLevel, 1.0f);
    if (s.nBaseValue != JIX_SLD_NO_BASE) s.nBaseValue = levelToSliderValue(s.fBaseLevel, 1.0f);
    drawSlider(n);
  }
}
