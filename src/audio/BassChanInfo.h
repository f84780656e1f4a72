#pragma once
// The audio file channels: items open, play, pause, position, loop, fade and
// close on their devices. The media layer's start and end and the audio
// driver belong to the audio devices and outputs.
#include "audio/VUDisplay.h"
#include "audio/AudChannels.h"
#include "audio/AudOpen.h"
#include "audio/AudLevels.h"
#include "audio/AudPlay.h"
#include "audio/AudLinks.h"
