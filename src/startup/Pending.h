#pragma once
// Seams for procedures and values that other subsystems provide and that are
// not in the tree yet. Each is the least that lets start-up run; each goes
// when the real one arrives.
#include <string>

#include "startup/Lang.h"

// Production level globals.
extern std::string gsDfltDBLevel;
void setProdGlobals(bool bReset);

// Level and trim conversions.
float dbStringToLevel(const std::string& sDB);
float dbTrimStringToFactor(const std::string& sTrim);
std::string levelToDBString(float fLevel, bool bSigned, bool bPlusForGains);
