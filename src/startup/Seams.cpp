// Least seams for start-up steps of parts not built yet: each keeps its place
// in the order and leaves the defaults that the globals already hold.
// The splash images and the program's own cursors come with the icon sets.
#include "startup/Seams.h"


void catchSplashScreenImages() {}
void loadCursors() {}
