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

// Faces of the tests' font's folder that the window layer serves under
// their own names beside the tests' font, for a test that looks at the
// program's windows in the faces scripts/install-deps installs: the stems of
// their files ("DejaVuSansCondensed" for fonts-dejavu-extra's condensed
// faces). Asked before the window layer starts; true once any is served.
void serveInstalledFaces(const std::vector<std::string>& stems);
bool servesInstalledFaces();

// Points the font configuration (FONTCONFIG_FILE) at one of the tests' own,
// made in a folder removed when the test program ends: it knows only the
// tests' font and the Japanese face, and every other face falls back on the
// tests' font. A program the test starts afterwards inherits it, so what it
// draws does not depend on the fonts a machine has installed.
void useOwnFontConfig();

}  // namespace jixtest
