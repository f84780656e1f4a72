// Finding a production's logical device by name within its device group,
// or a free slot for a new one; level-point order of an item.
#include <algorithm>

#include "prodeditor/fmEditProdDevs.h"
#include "prodfile/CueFileHandler.h"

tyGraphChannels grMG2;
tyGraphChannels grMG3;

namespace {

// Calls fn(array) with the device array of the group; false for an unknown group.
template <class Fn>
bool withGroup(tyProd& prod, int nDevGrp, Fn fn) {
  switch (nDevGrp) {
    case 1: fn(prod.aAudioLogicalDevs); return true;
    case 2: fn(prod.aVidAudLogicalDevs); return true;
    case 3: fn(prod.aVidCapLogicalDevs); return true;
    case 4: fn(prod.aLightingLogicalDevs); return true;
    case 5: fn(prod.aCtrlSendLogicalDevs); return true;
    case 6: fn(prod.aLiveInputLogicalDevs); return true;
    case 7: fn(prod.aCueCtrlLogicalDevs); return true;
    default: return false;
  }
}

// Device limits per group (index = group number); video capture devices
// cannot be added. Audio outputs and live inputs go no further than the
// rows the device pages offer under the driver in force: a slot past them
// could be neither seen nor changed there.
int devLimit(int nDevGrp) {
  if (nDevGrp == JIX_DEVGRP_AUDIO_OUTPUT) return WEP_audioOutputRows();
  if (nDevGrp == JIX_DEVGRP_LIVE_INPUT) return WEP_liveInputRows();
  constexpr int kDevLimit[9] = {0, 0, 16, 0, 4, 16, 0, 4, 16};  // groups 1 and 6 above
  return kDevLimit[nDevGrp];
}

int findName(tyProd& prod, int nDevGrp, const std::string& name, bool bWantId) {
  int result = -1;
  if (nDevGrp == 8) {
    for (size_t i = 0; i < prod.aInGrps.size(); ++i)
      if (prod.aInGrps[i].sInGrpName == name)
        return bWantId ? prod.aInGrps[i].nInGrpId : static_cast<int>(i);
    return -1;
  }
  withGroup(prod, nDevGrp, [&](auto& arr) {
    for (size_t i = 0; i < arr.size(); ++i)
      if (arr[i].sLogicalDev == name) {
        result = bWantId ? arr[i].nDevId : static_cast<int>(i);
        return;
      }
  });
  return result;
}

}  // namespace

int getProdDevNoForLogicalDev(int nDevGrp, const std::string& sLogicalDev) {
  return findName(grProd, nDevGrp, sLogicalDev, false);
}

int getDevNoForLogicalDevIn(tyProd& prod, int nDevGrp, const std::string& sLogicalDev) {
  return findName(prod, nDevGrp, sLogicalDev, false);
}

int getProdDevNoForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev) {
  return nDevGrp == 3 ? -1 : findName(grProdForDevChgs, nDevGrp, sLogicalDev, false);
}

int getProdDevIdForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev) {
  return nDevGrp == 3 ? -1 : findName(grProdForDevChgs, nDevGrp, sLogicalDev, true);
}

int getProdDevNoForDevChgsFreeDev(int nDevGrp) {
  if (nDevGrp < 1 || nDevGrp > 8) return -1;
  int slot = -1;
  if (nDevGrp == 8) {
    for (size_t i = 0; i < grProdForDevChgs.aInGrps.size() && slot < 0; ++i)
      if (grProdForDevChgs.aInGrps[i].sInGrpName.empty()) slot = static_cast<int>(i);
  } else {
    withGroup(grProdForDevChgs, nDevGrp, [&](auto& arr) {
      for (size_t i = 0; i < arr.size() && slot < 0; ++i)
        if (arr[i].nDevType == -1) slot = static_cast<int>(i);
    });
  }
  return slot >= 0 && slot < devLimit(nDevGrp) ? slot : -1;
}

int getNrOfOutputChansForLogicalDev(const std::string& sLogicalDev) {
  for (const auto& a : grProd.aAudioLogicalDevs)
    if (!a.sLogicalDev.empty() && a.sLogicalDev == sLogicalDev) return a.nNumChans;
  return 0;
}

void setGraphChannelsForLogicalDev(int nGraph, const std::string& sLogicalDev) {
  int n = sLogicalDev.empty() ? 0 : getNrOfOutputChansForLogicalDev(sLogicalDev);
  n = std::clamp(n, 1, 2);
  tyGraphChannels* g = nGraph == 2 ? &grMG2 : nGraph == 3 ? &grMG3 : nullptr;
  if (!g) return;
  g->nGraphChannels = n;
  g->sLogicalDev = sLogicalDev;
}

void sortLevelPointsArray(int audPtr) {
  if (audPtr < 0 || audPtr >= aAud.size()) return;
  tyAud& a = aAud[audPtr];
  if (a.nMaxLevelPoint < 0 || a.aPoint.empty()) return;
  if (static_cast<int>(a.aPoint.size()) > a.nMaxLevelPoint + 1) a.aPoint.resize(a.nMaxLevelPoint + 1);
  const auto earlier = [](const tyLvlPt& x, const tyLvlPt& y) { return x.nLvlPtTime < y.nLvlPtTime; };
  // Points are large and mostly in order already, a new one appended at the
  // end: it is moved into its place behind the points of its time, where the
  // stable sort would put it, instead of copying every point through a buffer.
  const auto last = a.aPoint.end() - 1;
  if (!std::is_sorted(a.aPoint.begin(), last, earlier)) {
    std::stable_sort(a.aPoint.begin(), a.aPoint.end(), earlier);
    return;
  }
  const auto place = std::upper_bound(a.aPoint.begin(), last, *last, earlier);
  if (place != last) std::rotate(place, last, a.aPoint.end());
}
