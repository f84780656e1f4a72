#pragma once
// Letter case beyond Gui.h, by Unicode's rules rather than those of a to z
// alone.
#include <string>

// The text with every letter upper-cased (ü to Ü, ł to Ł, ω to Ω as well as
// a to A), the same in every locale.
std::string guiUpperCaseText(const std::string& text);
// The text with every letter lower-cased, by the same rules (Ü to ü as well
// as A to a).
std::string guiLowerCaseText(const std::string& text);
