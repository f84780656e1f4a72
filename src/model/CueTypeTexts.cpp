/*
 * Caches the translated type texts; until loadCueTypeTexts has run, a known key gives an empty
 * text too.
 */
#include "model/CueTypeTexts.h"

#include "startup/Lang.h"

std::string gaCueTypeText[17];
const char* const kCueTypeKeys[17] = {"A", "E", "F", "G", "I", "J", "K", "L", "M",
                                      "N", "P", "Q", "R", "S", "T", "U", "End"};

int loadCueTypeTexts() {
  for (int i = 0; i < 17; i++) gaCueTypeText[i] = Lang("CueType", kCueTypeKeys[i]);
  return 0;
}

std::string cueTypeText(const std::string& sKey) {
  // Both arrays share one index: "End" is slot 16.
  for (int i = 0; i < 17; i++)
    if (sKey == kCueTypeKeys[i]) return gaCueTypeText[i];
  return "";
}
