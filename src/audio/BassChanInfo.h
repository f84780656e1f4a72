#pragma once
// The audio file channels. The media layer's start and end and the audio
// driver belong to the audio devices and outputs.
#include "audio/VUDisplay.h"
