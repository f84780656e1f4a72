// Start-up steps of the icon sets, which are not built yet. They keep their
// places in the start-up order and load nothing: the splash window shows its
// text without pictures, and the two own cursors stay unset until the icon
// sets bring them.
#include "ui/PreWindows.h"

void catchSplashScreenImages() {}
void loadCursors() {}
