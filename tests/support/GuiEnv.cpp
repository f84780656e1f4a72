#include "GuiEnv.h"

#include "TempHome.h"
#include "TestFonts.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiFontFiles.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace jixtest {

namespace {

int gArgc = 1;
char gArg0[] = "jixtest";
char* gArgv[] = {gArg0, nullptr};
std::string gFamily;

bool useTestFont() {
  if (gFamily.empty()) gFamily = guiAddFontFile(testFontFile());
  if (gFamily.empty()) {
    ADD_FAILURE() << "the tests' font " << testFontFile() << " could not be loaded (fonts-dejavu-core)";
    return false;
  }
  // Without its bold and oblique files the styles would be drawn from the
  // regular face, and every bold or italic width would differ.
  if (!std::getenv("JIX_TEST_FONT") && testStyleFontFiles().size() < 3) {
    ADD_FAILURE() << "the tests' font's bold and oblique files beside " << testFontFile()
                  << " are missing (fonts-dejavu-core, fonts-dejavu-extra)";
    return false;
  }
  if (!guiLoadFont(kTestFontNo, gFamily, kTestFontPoints, 0)) return false;
  guiSetDefaultGadgetFont(kTestFontNo);
  guiSetProgramFont(gFamily, kTestFontPoints);
  return true;
}

}  // namespace

std::string testFontFamily() { return gFamily; }

namespace {
int gnScreenWidth = 0, gnScreenHeight = 0;
}  // namespace

void useOffscreenScreenSize(int nWidth, int nHeight) {
  gnScreenWidth = nWidth;
  gnScreenHeight = nHeight;
}


// Qt keeps a runtime folder; without one of the session's it makes one in
// the temporary folder, which it never removes.
void giveRuntimeFolder() {
  const char* r = std::getenv("XDG_RUNTIME_DIR");
  if (r && *r) return;
  const std::string dir = makeTempDirUntilExit("jixtest-runtime");
  if (!dir.empty()) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

bool startGuiOffscreen() {
  if (guiStarted()) return true;
  giveRuntimeFolder();
  useOwnFontConfig();
  // With a display at hand, offscreen all the same; without one the window
  // layer goes offscreen by itself (a test checks that it does).
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (gnScreenWidth > 0 && gnScreenHeight > 0) {
    const std::string dir = makeTempDirUntilExit("jixtest-screen");
    if (!dir.empty()) {
      writeFile(dir + "/screens.json", "{\"screens\": [{\"name\": \"screen-1\", \"x\": 0, \"y\": 0, \"width\": " +
                                           std::to_string(gnScreenWidth) + ", \"height\": " +
                                           std::to_string(gnScreenHeight) + ", \"dpi\": 96, \"dpr\": 1}]}\n");
      setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + dir + "/screens.json").c_str(), 1);
    }
  }
  // The test reads the offscreen windows as a user would look at them: the
  // program keeps them up to date as it does on a screen.
  guiWatchOffscreen(true);
  return guiStart(gArgc, gArgv) && useTestFont();
}

bool startGuiOnDisplay(const std::string& display) {
  if (guiStarted()) return true;
  giveRuntimeFolder();
  useOwnFontConfig();
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  return guiStart(gArgc, gArgv) && useTestFont();
}

void stopGui() {
  if (guiStarted()) guiStop();
  guiWatchOffscreen(false);
  gFamily.clear();  // a new start adds the font again
}

namespace {

void postGadgetEvent(int nWindow, int nGadget, int nType) {
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = nWindow;
  ev.gadget = nGadget;
  ev.type = nType;
  guiPostEvent(ev);
}

}  // namespace

void postGadgetClick(int nWindow, int nGadget) { postGadgetEvent(nWindow, nGadget, GUI_TYPE_LEFT_CLICK); }
void postGadgetChange(int nWindow, int nGadget) { postGadgetEvent(nWindow, nGadget, GUI_TYPE_CHANGE); }

std::vector<int> canvasPixels(int nCanvas) {
  std::vector<int> a;
  if (!guiStartDrawingCanvas(nCanvas)) return a;
  for (int y = 0; y < guiOutputHeight(); y++)
    for (int x = 0; x < guiOutputWidth(); x++) a.push_back(guiPoint(x, y));
  guiStopDrawing();
  return a;
}

bool openAndActivateWindow(int nWindow) {
  if (!guiIsWindow(nWindow) && !guiOpenWindow(nWindow, 0, 0, 200, 100, "shown", GUI_WINDOW_SYSTEM_MENU)) return false;
  guiSetActiveWindow(nWindow);
  tyGuiEvent ev;
  const auto tUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (guiGetActiveWindow() != nWindow && std::chrono::steady_clock::now() < tUntil) guiWaitEvent(10, ev);
  return guiGetActiveWindow() == nWindow;
}

}  // namespace jixtest
