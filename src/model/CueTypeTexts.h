#pragma once
// The display texts of the sub-cue type letters, looked up once per language.
#include <string>

// Slots in the order of kCueTypeKeys: the sixteen type letters, then "End".
extern std::string gaCueTypeText[17];
extern const char* const kCueTypeKeys[17];
int loadCueTypeTexts();
// The cached text of a type letter ("End" included); empty for an unknown key.
std::string cueTypeText(const std::string& sKey);
