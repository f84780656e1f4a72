#include "GuiEnv.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiFontFiles.h"

#include <cstdlib>
#include <filesystem>

namespace jixtest {

namespace {

int gArgc = 1;
char gArg0[] = "jixtest";
char* gArgv[] = {gArg0, nullptr};
std::string gFamily;

// DejaVu Sans from fonts-dejavu-core (scripts/install-deps); JIX_TEST_FONT
// names another file.
std::string testFontFile() {
  if (const char* f = std::getenv("JIX_TEST_FONT"); f && *f) return f;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool useTestFont() {
  if (gFamily.empty()) gFamily = guiAddFontFile(testFontFile());
  if (gFamily.empty()) {
    ADD_FAILURE() << "the tests' font " << testFontFile() << " could not be loaded (fonts-dejavu-core)";
    return false;
  }
  if (!guiLoadFont(kTestFontNo, gFamily, kTestFontPoints, 0)) return false;
  guiSetDefaultGadgetFont(kTestFontNo);
  guiSetProgramFont(gFamily, kTestFontPoints);
  return true;
}

}  // namespace

std::string testFontFamily() { return gFamily; }

bool startGuiOffscreen() {
  if (guiStarted()) return true;
  // With a display at hand, offscreen all the same; without one the window
  // layer goes offscreen by itself (a test checks that it does).
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return guiStart(gArgc, gArgv) && useTestFont();
}

void stopGui() {
  if (guiStarted()) guiStop();
  gFamily.clear();  // a new start adds the font again
}

}  // namespace jixtest
