#pragma once
// Stand-ins for the main window and its sliders (subsystems 12 and 13) that
// the audio outputs call and that are not built yet. Each goes when its owner
// lands (delete the entry, keep the call).

// The master fader slider (values 0 to 10000) and its base value.
int masterFaderSliderValue();
void setMasterFaderSliderValue(int nValue, bool bForce);
int masterFaderSliderBaseValue();
// The production's master-fader key increments.
int masterFaderIncrements();
// The linear level of a fader value 0..10000, held at fMaxLevel.
float sliderValueToLevel(int nValue, float fMaxLevel);
bool mainWindowLoaded();
void showPauseAllImage();
