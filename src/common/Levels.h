#pragma once
// Conversions between linear levels (gains as the audio library takes them,
// 1.0 = 0 dB), dB numbers and texts (one decimal, "-INF" for silence), and
// pans (-1 left .. +1 right) with their 0..1000 slider values. Pure functions
// of their arguments and of the production's level range; any thread.
#include <string>

// A level below this is silence: it converts to 0 and shows as "-INF".
constexpr float JIX_SILENCE_LEVEL = 0.000179f;
// The lowest dB: a level of 0 or less converts to it.
constexpr float JIX_MIN_DB_LEVEL = -75.0f;
// The lowest dB as typed and shown ("-75.0", gsMinDBLevel, made at start-up)
// stands for silence, as "-INF" does.

float levelToDBSingle(float fLevel);
float dbSingleToLevel(float fDB);
// The number at the start of a typed dB text. Its one decimal mark may be a
// point or a comma (the number fields accept either, and a comma is the
// mark in several languages): "-6,5" is -6.5, never -6.
double dbTextValue(const std::string& sText);
float dbStringToLevel(const std::string& sDB);
// The gain factor of a relative level change's text, as the show plays it and
// the editor shows it: the signed dB number at its head ("-INF" has none and
// is the zero change, shown "+0.0"), not the silence its absolute reading is.
float relChangeGain(const std::string& sChange);
float dbStringToDBLevelExt(const std::string& sDB);
float dbTrimStringToSingle(const std::string& sTrim);
float dbTrimStringToFactor(const std::string& sTrim);
// The level text of a row whose trim moves from fOldTrim to fNewTrim dB: the
// level moved by the change, kept between -75 dB and the production's top
// level, with one decimal. A row at "-INF" stays there: its silence is no
// level a trim can raise.
std::string retrimmedDBText(const std::string& sDB, float fOldTrim, float fNewTrim);
std::string dbTextOrDefault(const std::string& sDB);
std::string levelToDBString(float fLevel, bool bSignedForm = false, bool bPlusForGains = false);
// The level a fader's position gives, as its one-decimal dB text reads back:
// the files keep the text, so the level held is the one shown and the one a
// reopened production has.
float levelAsShown(float fLevel);
std::string relDBLevelToString(float fRelDB);
// A relative level as its one-decimal text reads back, the form the
// production file keeps.
float relDBLevelAsShown(float fRelDB);
int panToSliderValue(float fPan);
std::string panToSliderValueString(float fPan);
float sliderValueToPan(int nSliderValue);
float panStringToPan(const std::string& sSliderValue);
