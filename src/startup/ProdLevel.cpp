/*
 * Turns a production's stored maximum level into the shared fader limits and default texts, then
 * tells the slider control through two optional hooks. The limits are all set before either hook
 * runs, so a hook may read them. Trim factors are not touched on that path: setTrimFactorsForRange
 * is a separate pass, to be run once the new range is in place.
 */
#include "startup/ProdLevel.h"

#include "common/Levels.h"
#include "common/TextNum.h"
#include "model/CueCommon.h"

int gnMaxDBLevel = 0;
float gfMaxLevel = 1.0f;
float gfMaxDB = 0.0f;
std::atomic<bool> gbMaxDBLevelIs0{true};
std::string gsMaxLevelDB = "0.0";
std::string gsDfltDBLevel = "-3.0";

void (*gpfnReinitFaderConstants)() = nullptr;
void (*gpfnRedrawAllLevelSliders)() = nullptr;

void setProdGlobalsForRange(int nMaxDBLevel, bool bReset) {
  int nRange = nMaxDBLevel;
  if (bReset) {
    nRange = 0;
    // Forgetting the old range makes a first production at 12 count as a change from 0, so its
    // sliders are redrawn.
    gnMaxDBLevel = 0;
  }
  if (nRange == 12) {
    gsDfltDBLevel = fixedText(0.0, 1);
    gfMaxLevel = dbStringToLevel("12");
    gfMaxDB = 12.0f;
    gbMaxDBLevelIs0 = false;
  } else {
    gsDfltDBLevel = fixedText(-3.0, 1);
    gfMaxLevel = dbStringToLevel("0");
    gfMaxDB = 0.0f;
    gbMaxDBLevelIs0 = true;
  }
  gsMaxLevelDB = levelToDBString(gfMaxLevel, false, true);
  // Runs on every call, changed range or not, and before the redraw, which needs current
  // constants.
  if (gpfnReinitFaderConstants) gpfnReinitFaderConstants();
  // Sliders are redrawn only when a loaded or edited production really
  // changes the range, never at start-up.
  const int nApplied = nRange == 12 ? 12 : 0;
  // Compares normalised values: a stored 6 gives 0, so after a 0 range nothing is redrawn, while
  // 12 to 0 is.
  if (!bReset && nApplied != gnMaxDBLevel) {
    if (gpfnRedrawAllLevelSliders) gpfnRedrawAllLevelSliders();
    gnMaxDBLevel = nApplied;
  }
}

void setProdGlobals(bool bReset) { setProdGlobalsForRange(grProd.nMaxDBLevel, bReset); }

namespace {
// The factor of a trim text, stored only where it differs.
template <class T>
void retakeTrim(T& fFactor, const std::string& sTrim) {
  const float f = dbTrimStringToFactor(sTrim);
  if (fFactor != f) fFactor = f;
}
void retakeDefaultTrims(tyProd& p) {
  for (tyAudioLogicalDev& a : p.aAudioLogicalDevs) retakeTrim(a.fDfltTrimFactor, a.sDfltDBTrim);
  for (tyVidAudLogicalDev& v : p.aVidAudLogicalDevs) retakeTrim(v.fDfltTrimFactor, v.sDfltDBTrim);
}
}  // namespace

void setTrimFactorsForRange() {
  retakeDefaultTrims(grProd);
  retakeDefaultTrims(grProdForDevChgs);
  // Entries count from 1; the size test guards against a last index beyond the array.
  for (int k = 1; k <= gnLastAud && k < aAud.size(); k++)
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) retakeTrim(aAud[k].fTrimFactor[d], aAud[k].sDBTrim[d]);
  for (int j = 1; j <= gnLastSub && j < aSub.size(); j++)
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) retakeTrim(aSub[j].fPLTrimFactor[d], aSub[j].sPLDBTrim[d]);
}
