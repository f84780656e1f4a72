// The first version of the TVideoGrabber calls: no grabber is ever made, so
// the program keeps to its paths for a missing kit.
#include "JixVideo.h"

DWORD _CreateVideoGrabber(DWORD) { return 0; }
void _DestroyVideoGrabber(DWORD) {}
