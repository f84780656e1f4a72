#pragma once
// Stand-ins of the window builders not built yet.
#include "windows/Menus.h"  // the menus, which older includes found here

#include "windows/AudFilePanelBuilder.h"  // the audio-file panel, which older includes found here

// ---- The video and image panel's progress slider, -1 until its builder
// makes it, and its preview and video canvases (target 1), 0 until then.
struct tyWQAGadgets {
  int sldProgress = -1;
  int cvsPreview = 0;
  int cvsVideo = 0;
  int cntPreview = 0;           // the preview canvas's container
  int cntForCaptureFrame = 0;   // hidden container of the frame-grabbing player
  int cvsTimeLine = 0;          // the timeline's current canvas (target 0)
};
extern tyWQAGadgets gWQA;

// ---- The print window the main menu opens.
void WPR_Form_Show(int nParentWindow, int bModal);

// ---- The faders window's gadget background colour (start-up sets it
// before any window exists); the rotary knobs take it as their back colour.
extern int gnFadersWindowBackColor;
