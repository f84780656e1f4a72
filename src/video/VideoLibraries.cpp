#include "video/TVG.h"

// The default video kit of the other platform has no Linux build; video is
// played through the program's own FFmpeg layer instead, so the kit is
// reported missing and start-up goes on.
bool bindXVideoLibrary() { return false; }
