// The main window's and the editor's shortcut tables: the keys in force, the
// keys derived from them, the adding of the main window's keys to a window
// and the carrying out of a main-window shortcut function.
#include "mainwin/Shortcuts.h"

int gnHeldShortcutFunction = 0;
int gnHeldShortcutVKey = 0;
int64_t gqLastShortcutTime = 0;

int getIndexForShortcutFunction(int) {
  // i13-pending
  return -1;
}

std::string getMainShortcutText(int) {
  // i13-pending
  return "";
}

std::string getEditorShortcutText(int) {
  // i13-pending
  return "";
}

std::string currentShortcutText(int nWindowNo, int nItemNo) {
  return nWindowNo == 36 ? getMainShortcutText(nItemNo) : getEditorShortcutText(nItemNo);
}

std::string (*gpfnCurrentShortcutText)(int, int) = currentShortcutText;

void populateFavFileShortcuts() {
  // i13-pending
}

void populateExclCueOverrideShortcut() {
  // i13-pending
}

void WMN_setKeyboardShortcuts(int) {
  // i13-pending
}

void WMN_processShortcut(int) {
  // i13-pending
}
