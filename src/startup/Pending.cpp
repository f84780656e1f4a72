#include "startup/Pending.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Seam: the production level globals under the 0 dB range.
std::string gsDfltDBLevel = "-3.0";
void setProdGlobals(bool) { gsDfltDBLevel = "-3.0"; }

// Seam: dB texts to levels and back, enough for the default records.
float dbStringToLevel(const std::string& sDB)
{
    if (sDB.empty()) return 1.0f;
    if (sDB == "-INF" || sDB == "-75.0") return 0.0f;
    float level = static_cast<float>(std::pow(10.0, std::atof(sDB.c_str()) / 20.0));
    return level < 0.000179f ? 0.0f : level;
}

// Seam: the fader law is not there yet; only a trim of 0 dB has a known factor.
float dbTrimStringToFactor(const std::string&) { return 1.0f; }

std::string levelToDBString(float fLevel, bool, bool)
{
    if (fLevel < 0.000179f) return "-INF";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(200.0 * std::log10(fLevel)) / 10.0);
    return buf;
}
