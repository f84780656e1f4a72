// The go-to-cue and set-position panels: a labelled combo of cues, and for a
// set position the new position's time. Labels end 7 short of their fields
// and sit 4 lower, so the texts line up.
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;

tyWQGGadgets gWQG;
tyWQTGadgets gWQT;
int bQGCreated = 0, bQTCreated = 0;

namespace {

void fillGoTo(tySubPanelFrame& f) {
  takeFrame(gWQG, f, gWQG.scaGoTo, gWQG.cntSubDetailG);
  gWQG.lblCueToGoTo = rightLabel(sx(12), sy(29), sx(164), sy(15), Lang("WQG", "lblCueToGoTo"), "lblCueToGoTo");
  gWQG.cboCueToGoTo = combo(sx(183), sy(25), sx(300), sy(21), "cboCueToGoTo");
}

void fillSetPos(tySubPanelFrame& f) {
  takeFrame(gWQT, f, gWQT.scaSetPos, gWQT.cntSubDetailT);
  gWQT.lblSetPosCue = rightLabel(sx(14), sy(29), sx(162), sy(15), Lang("WQT", "lblSetPosCue"), "lblSetPosCue");
  gWQT.cboSetPosCue = combo(sx(183), sy(25), sx(293), sy(21), "cboSetPosCue");
  gWQT.lblSetPosTime = rightLabel(sx(14), sy(58), sx(162), sy(15), Lang("WQT", "lblSetPosTime"), "lblSetPosTime");
  gWQT.txtSetPosTime =
      field(sx(183), sy(54), sx(64), sy(21), "txtSetPosTime", Lang("WQT", "txtSetPosTimeTT"), "0123456789.:");
}

}  // namespace

void createfmEditQG() {
  gWQG = tyWQGGadgets{};
  createSubPanelFrame(1005, "scaGoTo", "cntSubDetailG", fillGoTo);
  bQGCreated = 1;
}

void createfmEditQT() {
  gWQT = tyWQTGadgets{};
  createSubPanelFrame(1015, "scaSetPos", "cntSubDetailT", fillSetPos);
  bQTCreated = 1;
}
