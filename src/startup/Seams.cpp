// Least seams for start-up steps of parts not built yet: each keeps its place
// in the order and leaves the defaults that the globals already hold.
#include "startup/Seams.h"

void setVideoDriverDefaults() {}

void catchSplashScreenImages() {}
void loadCursors() {}
