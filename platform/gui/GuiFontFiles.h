#pragma once
// Fonts from font files, beyond Gui.h: the tests bring their own font so that
// what they measure does not depend on the fonts a machine has installed.
#include <string>
#include <vector>

// Makes the fonts of a font file available to this program by their family
// name, whatever the system has installed; returns the first family, or ""
// when the file holds no font.
std::string guiAddFontFile(const std::string& path);
// Makes a face the font of every control and drawing that has no font of its
// own (sized as guiLoadFont sizes it).
void guiSetProgramFont(const std::string& face, int points);
// Faces every font made from now on falls back on for characters its own face
// lacks (none: the system's own choice); the faces are tried in turn.
void guiSetFallbackFaces(const std::vector<std::string>& faces);
// The width of a face the program names, as a percentage of a normal face's
// (87 for a semi-condensed one): where another face stands in for it because
// it is not installed, the stand-in is drawn at that width, so that texts
// laid out for the named face take no more room in the stand-in.
void guiSetFaceWidth(const std::string& face, int percent);
// The installed face that best writes Japanese: the first of the preferred
// faces that is installed, else any face that writes it; "" when none does.
std::string guiJapaneseFace(const std::vector<std::string>& preferred);
