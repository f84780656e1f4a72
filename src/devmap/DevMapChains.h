#pragma once
// Chain helpers shared by the builders of device maps.
#include <vector>

#include "model/Records.h"

// Appends rNew after nLastDev (which becomes its index) and links it at
// the end of the map's chain, whose current tail is nTail (-1 for an empty
// chain; nTail becomes the new device). The array grows to 20 slots beyond
// the new index when needed. Returns the new index.
int appendDevToMap(std::vector<tyDev>& aDevs, int& nLastDev, tyDevMap& rMap, int& nTail,
                   tyDev rNew, const char* sArrayName);
// The last device of a map's chain, -1 when the chain is empty.
int lastDevOfMap(const std::vector<tyDev>& aDevs, const tyDevMap& rMap);
