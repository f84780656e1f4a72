#pragma once
// The main window's master fader slider (values 0 to 10000). Until the main
// window has built it, its value is kept here; once it exists the slider
// holds it, so that the operator's moves count.

int masterFaderSliderValue();
// Moves the slider (bForce raises its change event even when it is already
// at the value).
void setMasterFaderSliderValue(int nValue, bool bForce);
// The base value: where a reset returns, shown by the slider's marker; the
// production's master level once it is loaded, moved by saving the fader.
int masterFaderSliderBaseValue();
void setMasterFaderSliderBaseValue(int nValue);
// The production's master-fader key increments.
int masterFaderIncrements();
