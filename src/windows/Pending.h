#pragma once
// Stand-ins of the window builders not built yet.
#include "windows/Menus.h"  // the menus, which older includes found here

#include "windows/AudFilePanelBuilder.h"  // the audio-file panel, which older includes found here

#include "windows/SubPanelVideo.h"  // the video and image panel, which older includes found here

// ---- The faders window's gadget background colour (start-up sets it
// before any window exists); the rotary knobs take it as their back colour.
extern int gnFadersWindowBackColor;
