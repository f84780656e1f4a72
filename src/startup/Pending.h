#pragma once
// Seams for procedures and values that other subsystems provide and that are
// not in the tree yet. Each is the least that lets start-up run; each goes
// when the real one arrives.
#include <string>

// Language texts.
std::string Lang(const std::string& group, const std::string& key,
                 const std::string& def = "##### String not found! #####");
std::string LangWithParams(const std::string& group, const std::string& key,
                           const std::string& s1, const std::string& s2 = "*!*",
                           const std::string& s3 = "*!*", const std::string& s4 = "*!*");

// Production level globals.
extern std::string gsDfltDBLevel;
void setProdGlobals(bool bReset);

// Level and trim conversions.
float dbStringToLevel(const std::string& sDB);
float dbTrimStringToFactor(const std::string& sTrim);
std::string levelToDBString(float fLevel, bool bSigned, bool bPlusForGains);

// Display scale factors.
extern float gfScaleDPI_X;
extern float gfScaleDPI_Y;
