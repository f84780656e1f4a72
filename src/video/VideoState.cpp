#include "video/VideoState.h"

void convertOldVidAudDevNames() {}

bool gbVideosInVideoWindows = false;
