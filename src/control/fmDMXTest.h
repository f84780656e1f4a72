#pragma once
// The DMX test window: what the DMX-in interface receives while DMX cue
// control is set up, the monitor text of each frame in a list and the 512
// channel levels in a grid; while it is open no command is carried out.
#include "platform/gui/Gui.h"

constexpr int WDT = 7;

struct tyWDT {
  int strDummy = 0;  // off the window: takes the keyboard focus
  int lblChannelValues = 0;
  int cvsDMXReceived = 0;
  int lstTestDMXInfo = 0;
  int cmdClear = 0;
  int cmdOK = 0;
};
extern tyWDT gWDT;

// Builds the window once (a dialog over the editor); true when it exists.
bool createfmDMXTest();
void WDT_Form_Show(int nParentWindow);
void WDT_Form_Load();
void WDT_Form_Unload();
void WDT_EventHandler(const tyGuiEvent& ev);
void WDT_cmdClear_Click();
// A production change closes the window: it tests a DMX input of the
// production left, and while it is open the next production's DMX cue
// control would be listed, not carried out.
void WDT_closeForProductionChange();
// The box of the canvas a channel's level (1-512) is drawn in.
struct tyWDTCell {
  int x, y, w, h;
};
tyWDTCell WDT_levelCell(int nChannel);
