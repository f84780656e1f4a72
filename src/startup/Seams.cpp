// Least seams for start-up steps of parts not built yet: each keeps its place
// in the order and leaves the defaults that the globals already hold.
#include "startup/Seams.h"

#include "audio/BassChanInfo.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"




void setVideoDriverDefaults() {}

void catchSplashScreenImages() {}
void loadCursors() {}
