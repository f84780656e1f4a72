#include "mainwin/Pending.h"

#include <cstdio>

#include "startup/Globals.h"

std::string createDiagnosticFile(const std::string& sText) {
  const std::string path = gsTempFolderPath + "jix11diag.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return "";
  std::fputs(sText.c_str(), f);
  std::fclose(f);
  return path;
}

void WMN_setWindowTitle() {}
void setGoButton() {}
void WMN_loadHotkeyPanel() {}
void populateGrid() {}
void WMN_updateToolBar() {}
void highlightLine(int) {}
void colorLine(int) {}
bool gbPositionGridReqd = false;
std::string gsMainWindowTitle;
void setMainThreadRequest(int) {}
bool gbReloadDispPanelsReqd = false;
bool gbSetNavigateButtonsReqd = false;
void clearFocusSlider(int) {}
