/*
 * Defines the flag choosing video windows or canvases, initially canvases, beside a function that
 * does nothing.
 */
#include "video/Pending.h"
#include "model/CueCommon.h"
#include "common/Labels.h"
#include "startup/Tracing.h"
#include "platform/gui/Gui.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

void convertOldVidAudDevNames() {}

bool gbVideosInVideoWindows = false;




