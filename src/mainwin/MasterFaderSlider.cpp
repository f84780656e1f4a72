#include "mainwin/MasterFaderSlider.h"

#include <algorithm>

#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "startup/Globals.h"
#include "windows/MainWindowBuilder.h"

namespace {
int gnMasterSliderValue = 10000;
int gnMasterSliderBaseValue = 10000;
bool masterSliderBuilt() { return gWMN.sldMasterFader > 0 && gWMN.sldMasterFader <= gnSldCurrID; }
}  // namespace

int masterFaderSliderValue() { return masterSliderBuilt() ? Sld_GetValue(gWMN.sldMasterFader) : gnMasterSliderValue; }

void setMasterFaderSliderValue(int nValue, bool bForce) {
  gnMasterSliderValue = std::clamp(nValue, 0, 10000);
  if (masterSliderBuilt()) Sld_SetValue(gWMN.sldMasterFader, gnMasterSliderValue, bForce ? 1 : 0);
}

// Once built, the slider holds the base too: a change of the production's
// maximum level moves its marker to where the same level stands under the
// new law, and a reset must go there, not to the old law's position.
int masterFaderSliderBaseValue() {
  if (!masterSliderBuilt()) return gnMasterSliderBaseValue;
  const int nBase = Sld_GetBaseVal(gWMN.sldMasterFader);
  return nBase == JIX_SLD_NO_BASE ? gnMasterSliderBaseValue : nBase;
}
void setMasterFaderSliderBaseValue(int nValue) {
  gnMasterSliderBaseValue = std::clamp(nValue, 0, 10000);
  // The marker shows the operator where a reset returns to.
  if (masterSliderBuilt())
    Sld_Let_BaseVal(gWMN.sldMasterFader, nValue == JIX_SLD_NO_BASE ? nValue : gnMasterSliderBaseValue);
}
int masterFaderIncrements() { return grProd.nMVIncrements; }
