#include "MainWindowEnv.h"

#include "dialogs/ColorHandler.h"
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
  drawDropDownArrows();
}

}  // namespace jixtest
