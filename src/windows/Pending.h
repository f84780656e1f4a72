#pragma once
// Stand-ins of the window builders not built yet.
#include "windows/Menus.h"  // the menus, which older includes found here

// ---- The audio-file panel's gadget numbers, 0 until its builder makes them.
struct tyWQFGadgets {
  int txtStartAt = 0, txtEndAt = 0, txtLoopStart = 0, txtLoopEnd = 0;
  int txtFadeInTime = 0, txtFadeOutTime = 0;
  int chkLoop = 0;
  int sldProgress = -1;  // the slider "QF_Progress" (a slider index, -1 until built)
  // The graph area: container, graph and side-label canvases, zoom track bar
  // and the position slider (a slider index, -1 until built).
  int cntGraph = 0, cvsGraph = 0, cvsSideLabels = 0, trbZoom = 0;
  int sldPosition = -1;
};
extern tyWQFGadgets gWQF;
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
