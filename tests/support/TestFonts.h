#pragma once
// The tests' own font, for the window layer in a test and for the real
// program a test starts: DejaVu Sans (fonts-dejavu-core and
// fonts-dejavu-extra, scripts/install-deps), or the file JIX_TEST_FONT names.
#include <string>
#include <vector>

namespace jixtest {

// The tests' font file, and its other styles beside it (bold, oblique) that
// are there.
std::string testFontFile();
std::vector<std::string> testStyleFontFiles();

// Points the font configuration (FONTCONFIG_FILE) at one of the tests' own,
// made in a folder removed when the test program ends: it knows only the
// tests' font and the Japanese face, and every other face falls back on the
// tests' font. A program the test starts afterwards inherits it, so what it
// draws does not depend on the fonts a machine has installed.
void useOwnFontConfig();

}  // namespace jixtest
