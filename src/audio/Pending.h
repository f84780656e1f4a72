#pragma once
// The audio devices' declarations are those of audio/VUDisplay.h; the
// stand-ins in Pending.cpp keep their callers at their place until the
// physical-device and mixer code lands (then this file and Pending.cpp go).
#include "audio/VUDisplay.h"
