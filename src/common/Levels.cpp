#include "common/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/TextNum.h"
#include "startup/Globals.h"
#include "mainwin/SliderControl.h"
#include "startup/ProdLevel.h"

double dbTextValue(const std::string& sText) {
  std::string s = sText;
  const size_t nComma = s.find(',');
  if (nComma != std::string::npos && s.find('.') == std::string::npos) s[nComma] = '.';
  return valText(s);
}

float levelToDBSingle(float fLevel) {
  double dDB = JIX_MIN_DB_LEVEL;
  if (fLevel > 0.0f) dDB = 20.0 * std::log(static_cast<double>(fLevel)) / std::log(10.0);
  // std::round takes halves away from zero.
  return static_cast<float>(std::round(dDB * 10.0) / 10.0);
}

float dbSingleToLevel(float fDB) {
  const float fLevel = static_cast<float>(std::pow(10.0, static_cast<double>(fDB) / 20.0));
  return fLevel < JIX_SILENCE_LEVEL ? 0.0f : fLevel;
}

float dbStringToLevel(const std::string& sDB) {
  const std::string s = trimBlanks(sDB);
  if (s.empty()) return 1.0f;
  if (s == gsMinDBLevel || s == "-INF") return 0.0f;
  return dbSingleToLevel(static_cast<float>(dbTextValue(s)));
}

float relChangeGain(const std::string& sChange) {
  return dbSingleToLevel(static_cast<float>(dbTextValue(trimBlanks(sChange))));
}

float dbStringToDBLevelExt(const std::string& sDB) {
  const std::string s = trimBlanks(removeNoCase(sDB, "db"));
  if (s.empty() || s == gsMinDBLevel || s == "-INF") return JIX_MIN_DB_LEVEL;
  return static_cast<float>(dbTextValue(s));
}

float dbTrimStringToSingle(const std::string& sTrim) {
  return static_cast<float>(dbTextValue(trimBlanks(removeNoCase(sTrim, "db"))));
}

std::string retrimmedDBText(const std::string& sDB, float fOldTrim, float fNewTrim) {
  // A silent level stays silent under any trim: taking it as the bottom of
  // the range would make a trim taken off give sound where none was set.
  if (trimBlanks(sDB) == "-INF") return "-INF";
  // The top is the production's: in a +12 dB production a trim taken off
  // lifts the level above 0 dB, so that the fader keeps its place.
  const float fDB = std::clamp(dbStringToDBLevelExt(sDB) + (fNewTrim - fOldTrim), JIX_MIN_DB_LEVEL, gfMaxDB);
  char s[16];
  // + 0.0: no "-0.0"; a gain reads with its plus, as the level boxes show it.
  std::snprintf(s, sizeof s, fDB > 0.0f ? "%+.1f" : "%.1f", static_cast<double>(fDB) + 0.0);
  return s;
}

float dbTrimStringToFactor(const std::string& sTrim) {
  const double dFull = levelToSliderValue(1.0f, 1.0f);
  const double dTrim = levelToSliderValue(dbStringToLevel(sTrim), 1.0f);
  // A trim so deep that its fader position is 0 cannot be scaled from; leave
  // the fader positions as they are rather than divide by zero.
  if (dTrim <= 0.0) return 1.0f;
  return static_cast<float>(dFull / dTrim);
}

std::string dbTextOrDefault(const std::string& sDB) {
  std::string s = trimBlanks(sDB);
  if (s.empty()) s = "0dB";
  if (s.size() < 2 || s.compare(s.size() - 2, 2, "dB") != 0) s += "dB";
  return s;
}

std::string levelToDBString(float fLevel, bool bSignedForm, bool bPlusForGains) {
  if (bSignedForm) {
    const float fDB = levelToDBSingle(fLevel);
    return (fDB >= 0.0f ? "+" : "") + fixedText(fDB, 1);
  }
  if (fLevel > gfMaxLevel) return gsMaxLevelDB;
  if (fLevel < JIX_SILENCE_LEVEL) return "-INF";
  const float fDB = levelToDBSingle(fLevel);
  return (fDB > 0.0f && bPlusForGains ? "+" : "") + fixedText(fDB, 1);
}

float levelAsShown(float fLevel) { return dbStringToLevel(levelToDBString(fLevel)); }

std::string relDBLevelToString(float fRelDB) {
  // The sign goes with the text as shown: a change that rounds to nothing
  // (a float sum a hair below zero among them) is the zero change, "+0.0".
  const std::string s = fixedText(fRelDB, 1);
  return s[0] == '-' ? s : "+" + s;
}

float relDBLevelAsShown(float fRelDB) { return dbStringToDBLevelExt(relDBLevelToString(fRelDB)); }

int panToSliderValue(float fPan) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<int>(std::nearbyint(500.0 + 500.0 * static_cast<double>(fPan)));
}

std::string panToSliderValueString(float fPan) {
  return fixedText(500.0 + 500.0 * static_cast<double>(fPan), 0);
}

float sliderValueToPan(int nSliderValue) {
  return static_cast<float>((nSliderValue - 500) / 500.0);
}

float panStringToPan(const std::string& sSliderValue) {
  const std::string s = trimBlanks(sSliderValue);
  if (s.empty()) return 0.0f;
  return static_cast<float>((valText(s) - 500.0) / 500.0);
}
