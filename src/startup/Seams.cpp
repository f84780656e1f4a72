// Least seams for start-up steps of parts not built yet: each keeps its place
// in the order and leaves the defaults that the globals already hold.
#include "startup/Seams.h"

#include "audio/BassChanInfo.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"




void setVideoDriverDefaults() {}

void catchSplashScreenImages() {}
void loadCursors() {}

void initialisePart1A() {}
// The media layer start is the one step of this phase that start-up needs now.
void initialisePart1B() {
  if (!mmInit()) earlyCloseDown();
}
void initialisePart2() {}
