// The fader law: three straight segments on the dB scale between the
// production's maximum level (value 10000) and -75 dB (value 0), finely
// graded near unity gain and coarser towards the bottom.
#include "mainwin/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "common/Levels.h"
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

// The constants follow the production's range even when the range changed
// without the re-initialisation seam being called (tests, early start-up).
void ensureFaderLaw() {
  if (!grFaderLaw.bSet || grFaderLaw.bFor0DB != gbMaxDBLevelIs0) {
    grFaderLaw.bSet = false;
    initFaderConstants();
  }
}

void reinitFaderConstants() {
  grFaderLaw.bSet = false;
  initFaderConstants();
}

// setProdGlobals re-applies the law through this seam whenever it applies
// the production's maximum level.
[[maybe_unused]] const bool kSeamRegistered = (gpfnReinitFaderConstants = reinitFaderConstants, true);

}  // namespace

void initFaderConstants() {
  if (grFaderLaw.bSet && grFaderLaw.bFor0DB == gbMaxDBLevelIs0) return;
  const tyFaderBase& b = gbMaxDBLevelIs0 ? kLaw0DB : kLaw12DB;
  tyFaderLaw& f = grFaderLaw;
  f.bFor0DB = gbMaxDBLevelIs0;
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
}

int levelToSliderValue(float fLevel, float fFactor) {
  ensureFaderLaw();
  const tyFaderLaw& f = grFaderLaw;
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
  ensureFaderLaw();
  if (nValue == 0) return 0.0f;
  const tyFaderLaw& f = grFaderLaw;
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
