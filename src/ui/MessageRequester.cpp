#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

int jixMessageRequester(const std::string& sTitle, const std::string& sText, int nFlags) {
  return guiMessageBox(-1, sTitle, sText, nFlags);
}
