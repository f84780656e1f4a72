// Stand-ins for subsystems 12 and 13 (see Pending.h). Until the main
// window's master slider exists its value is kept here, and the fader law is
// taken as linear.
#include "mainwin/Pending.h"

#include "model/CueCommon.h"

#include <algorithm>

namespace {
int gnMasterSliderValue = 10000;
}

int masterFaderSliderValue() { return gnMasterSliderValue; }
void setMasterFaderSliderValue(int nValue, bool) { gnMasterSliderValue = std::clamp(nValue, 0, 10000); }
int masterFaderSliderBaseValue() { return 10000; }
int masterFaderIncrements() { return grProd.nMVIncrements; }
float sliderValueToLevel(int nValue, float fMaxLevel) {
  return std::min(fMaxLevel, static_cast<float>(std::clamp(nValue, 0, 10000)) / 10000.0f);
}
bool mainWindowLoaded() { return false; }
void showPauseAllImage() {}
