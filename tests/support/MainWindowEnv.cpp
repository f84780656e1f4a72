#include "MainWindowEnv.h"

#include "dialogs/ColorHandler.h"
#include "mainwin/fmMain.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"

namespace jixtest {

void loadMainWindowResources() {
  loadENUS();
  initColorHandler("");
  setUpGENFonts();
  setUpWMNFonts(0);
  setUpCUEFonts(1.0f);
  catchCueTypeImages();
  catchMainToolBarImages();
  catchTransportControlImages();
  catchPreviewControlImages();
  catchSideBarImages();
  catchMiscellaneousImages();
  drawDropDownArrows();
}

void freshMainWindowState() {
  setPrefOperModeDefaults();
  gaOperModeOptions = gaOperModeDefaults;
  gnOperMode = 0;
  gsColorScheme = gaOperModeOptions[0].sColorScheme;
  initColorHandler("");
  grGeneralOptions = tyGeneralOptions{};
  gbClosingDown = false;
  gbStoppingEverything = false;
  gbGlobalPause = false;
  gnStatusKind = 0;
  gWMN = tyWMNGadgets{};
  grWMN = tyWMNInfo{};
  jixCloseWindow(WMN);
}

}  // namespace jixtest
