#include "video/VideoState.h"

// The older files' device names are not known, so none is renamed.
void convertOldVidAudDevNames() {}
