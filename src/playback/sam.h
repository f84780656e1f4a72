#pragma once
// Cue and sub-cue run control and the main-thread requests.
#include "playback/SamQueue.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
