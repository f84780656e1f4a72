// The main window laid out in code for the display options of the
// operational mode, and re-laid out on every resize.
#include "mainwin/MainWindowLayout.h"

#include "startup/Prefs.h"

bool gbOptionsWindowOpen = false;
bool gbDispPanelsNeedReload = false;

tyOperModeOptions& WMN_currentDisplayOptions() { return gaOperModeOptions[gnOperMode == 1 ? 1 : 0]; }
float WMN_verticalPanelScale() {
  // i13-pending
  return 1.0f;
}
void WMN_applyDisplayOptions(int, int) {
  // i13-pending
}
void WMN_Form_Resize() {
  // i13-pending
}
void WMN_resizeGoAndMaster() {
  // i13-pending
}
void WMN_resizeOneCuePanel(int) {
  // i13-pending
}
void WMN_splitterRepositioned() {
  // i13-pending
}
void WMN_processSplitterRepositioned() {
  // i13-pending
}
void WMN_setFormColors() {
  // i13-pending
}
std::string WMN_buildWindowTitle() {
  // i13-pending
  return "";
}
void WMN_setWindowTitle() {
  // i13-pending
}
void WMN_updateToolBar() {
  // i13-pending
}
void setEditButtons() {
  // i13-pending
}
void setGUISpeedLimiter() {
  // i13-pending
}
