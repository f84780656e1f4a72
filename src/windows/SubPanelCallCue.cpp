// The call-cue panel: one labelled combo of the callable cues.
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;

// Builds the call-cue panel: createfmEditQQ clears gWQQ, then hands fillCallCue to the frame
// builder to put the new gadgets into it.
tyWQQGadgets gWQQ;
int bQQCreated = 0;

namespace {

void fillCallCue(tySubPanelFrame& f) {
  takeFrame(gWQQ, f, gWQQ.scaCallCue, gWQQ.cntSubDetailQ);
  gWQQ.lblCallCue = rightLabel(sx(12), sy(29), sx(164), sy(15), Lang("WQQ", "lblCallCue"), "lblCallCue");
  gWQQ.cboCallCue = combo(sx(183), sy(25), sx(300), sy(21), "cboCallCue");
}

}  // namespace

void createfmEditQQ() {
  gWQQ = tyWQQGadgets{};
  createSubPanelFrame(1012, "scaCallCue", "cntSubDetailQ", fillCallCue);
  // Set last, after the frame call has returned.
  bQQCreated = 1;
}
