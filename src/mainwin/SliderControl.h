#pragma once
// Fader law: level to slider position and back. One law of three straight
// segments on the dB scale for every level fader, with one set of constants
// for a production whose maximum is +12 dB and one for 0 dB.

// The constants of the law in force (values out of 10000; slopes in value
// per dB). Computed by initFaderConstants on the main thread; read anywhere.
struct tyFaderLaw {
  bool bSet = false;            // computed for the range below
  bool bFor0DB = true;          // the range they were computed for
  float fTopDB = 0.0f;
  float fBreak1DB = 0.0f;       // first break: segment 1 is above it
  float fBreak2DB = 0.0f;       // second break: segment 2 lies between
  float fBottomDB = 0.0f;
  float fStep1DB = 0.0f, fStep2DB = 0.0f, fStep3DB = 0.0f;
  float fUnitsPerStep1 = 0.0f, fUnitsPerStep2 = 0.0f, fUnitsPerStep3 = 0.0f;
  int nUnits1 = 0, nUnits2 = 0, nUnits3 = 0;
  int nValueSpan1 = 0, nValueSpan2 = 0, nValueSpan3 = 0;
  int nLowValue1 = 0, nLowValue2 = 0;
  float fSlope1 = 0.0f, fSlope2 = 0.0f, fSlope3 = 0.0f;
};
extern tyFaderLaw grFaderLaw;

// Computes the constants for the production's maximum level unless done.
void initFaderConstants();
// Level to fader value 0..10000; a factor of 0.0 means unscaled.
int levelToSliderValue(float fLevel, float fFactor);
// Fader value to level, the inverse of levelToSliderValue.
float sliderValueToLevel(int nValue, float fFactor);
// Level to a whole percentage of the fader travel, 0..100.
int levelToFaderPercent(float fLevel, float fFactor);
// Whole percentage of the fader travel to level.
float faderPercentToLevel(int nPercent, float fFactor);
