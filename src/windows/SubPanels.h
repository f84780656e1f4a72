#pragma once
// The sub-cue panels' records and builders, one per sub-cue type that has a
// panel (the audio-file panel has its own). A builder creates the panel's
// gadgets once, inside the shared frame of SubPanelFrame.h, and keeps their
// numbers in its record: it fills no values and attaches no behaviour, which
// the type's editor does. Each record starts with the shared frame's numbers
// and names the scroll area and detail container as the panel does; a
// gadget repeated per row is an array indexed by its row. Main thread only.
#include "windows/SubPanelFrame.h"

// ---- Go to cue (G) and set position (T).
struct tyWQGGadgets : tySubPanelFrame {
  int scaGoTo = 0, cntSubDetailG = 0;
  int lblCueToGoTo = 0, cboCueToGoTo = 0;
};
struct tyWQTGadgets : tySubPanelFrame {
  int scaSetPos = 0, cntSubDetailT = 0;
  int lblSetPosCue = 0, cboSetPosCue = 0, lblSetPosTime = 0, txtSetPosTime = 0;
};
extern tyWQGGadgets gWQG;
extern tyWQTGadgets gWQT;
extern int bQGCreated, bQTCreated;
void createfmEditQG();
void createfmEditQT();

// ---- Call cue (Q).
struct tyWQQGadgets : tySubPanelFrame {
  int scaCallCue = 0, cntSubDetailQ = 0;
  int lblCallCue = 0, cboCallCue = 0;
};
extern tyWQQGadgets gWQQ;
extern int bQQCreated;
void createfmEditQQ();

// The builder of a sub-cue type's panel ("G", "T" ...), nullptr for a type
// whose panel is its frame alone so far.
using tySubPanelBuilder = void (*)();
tySubPanelBuilder subPanelBuilder(const char* sSubType);
