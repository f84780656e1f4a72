// The run-program panel (the program or file to run, its parameters and
// start-in folder with browse buttons, and hiding the secondary screen) and
// the stop/fade/release panel (five rows of an action and its cue, a fade
// time override, two options for associated auto-start cues and a "Go Next
// Cue" frame). Rows step from the previous row's pixel top, so rounding at
// other scales follows each step.
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;

tyWQRGadgets gWQR;
tyWQSGadgets gWQS;
int bQRCreated = 0, bQSCreated = 0;

namespace {

constexpr const char* kTimeChars = "0123456789.:";

// One labelled row of the run-program panel at row top v: caption, field and
// (for nBrowse >= 0) its browse button.
void runProgRow(int v, int& nLabel, int& nField, const char* sKey, const char* sFieldName, int nBrowse) {
  const std::string sTip = Lang("WQR", std::string(sFieldName) + "TT");
  nLabel = rightLabel(sx(14), plusY(v, 3), sx(162), sy(15), Lang("WQR", sKey), sKey);
  nField = field(nextX(4), v, sx(400), sy(21), sFieldName, sTip);
  if (nBrowse >= 0)
    gWQR.cmdBrowse[nBrowse] = button(gnNextX, plusY(v, 1), sx(20), sy(20), "...", indexed("cmdBrowse", nBrowse), sTip);
}

void fillRunProg(tySubPanelFrame& f) {
  takeFrame(gWQR, f, gWQR.scaRunProg, gWQR.cntSubDetailR);
  int v = sy(25);
  runProgRow(v, gWQR.lblFileName, gWQR.txtFileName, "lblFileName", "txtFileName", 0);
  v = plusY(v, 25);
  runProgRow(v, gWQR.lblParams, gWQR.txtParams, "lblParams", "txtParams", -1);
  v = plusY(v, 25);
  runProgRow(v, gWQR.lblStartFolder, gWQR.txtStartFolder, "lblStartFolder", "txtStartFolder", 1);
  v = plusY(v, 25);
  gWQR.chkHideJIX = check(sx(180), v, sx(400), sy(17), Lang("WQR", "chkHideJIX"), "chkHideJIX");
}

void createGoNext(int v) {
  gWQS.cntGoNext = jixContainerGadget(sx(168), v, sx(304), sy(77), 0, "cntGoNext");
  gWQS.fraGoNext = jixFrameGadget(0, 0, sx(304), sy(77), Lang("WQS", "fraGoNext"), 0, "fraGoNext");
  gWQS.chkGoNext = check(sx(62), sy(17), sx(175), sy(17), Lang("WQS", "chkGoNext"), "chkGoNext", Lang("WQS", "chkGoNextTT"));
  gWQS.lblGoNextDelay =
      rightLabel(sx(5), sy(46), sx(171), sy(15), Lang("WQS", "lblGoNextDelay"), "lblGoNextDelay");
  gWQS.txtGoNextDelay =
      field(sx(183), sy(43), sx(67), sy(21), "txtGoNextDelay", Lang("WQS", "txtGoNextDelayTT"), kTimeChars);
  jixCloseGadgetList();  // cntGoNext
}

void fillSFR(tySubPanelFrame& f) {
  takeFrame(gWQS, f, gWQS.scaSFRCues, gWQS.cntSubDetailS);
  gWQS.lblActionReqd = label(sx(24), sy(5), sx(300), sy(15), Lang("WQS", "lblActionReqd"), 0, "lblActionReqd");
  gWQS.lblSFRCue = label(nextX(1), sy(5), sx(300), sy(15), Lang("WQS", "lblSFRCue"), 0, "lblSFRCue");
  gWQS.cntCues = jixContainerGadget(0, sy(22), sx(630), sy(125), 0, "cntCues");
  for (int d = 0; d < JIX_WQS_ROWS; d++) {
    const int r = sy(25.0 * d);
    gWQS.cboSFRAction[d] = combo(sx(20), r, sx(300), sy(21), indexed("cboSFRAction", d));
    gWQS.cboSFRCue[d] = combo(nextX(1), r, sx(300), sy(21), indexed("cboSFRCue", d), Lang("WQS", "cboSFRCueTT"));
  }
  jixCloseGadgetList();  // cntCues
  int v = plusY(editorbuild::bottomOf(gWQS.cntCues), 22);
  gWQS.lblTimeOverride =
      rightLabel(sx(70), plusY(v, 3), sx(228), sy(17), Lang("WQS", "lblTimeOverride"), "lblTimeOverride");
  gWQS.txtTimeOverride =
      field(sx(305), v, sx(67), sy(21), "txtTimeOverride", Lang("WQS", "txtTimeOverrideTT"), kTimeChars);
  v = plusY(v, 30);
  gWQS.chkCompleteAssocAutoStartCues = check(sx(193), v, sx(254), sy(17), Lang("WQS", "chkCompleteAssocAutoStartCues"),
                                             "chkCompleteAssocAutoStartCues");
  gWQS.chkHoldAssocAutoStartCues = check(sx(193), plusY(v, 17), sx(254), sy(17),
                                         Lang("WQS", "chkHoldAssocAutoStartCues"), "chkHoldAssocAutoStartCues");
  v = plusY(v, 52);
  createGoNext(v);
}

}  // namespace

void createfmEditQR() {
  gWQR = tyWQRGadgets{};
  createSubPanelFrame(1013, "scaRunProg", "cntSubDetailR", fillRunProg);
  bQRCreated = 1;
}

void createfmEditQS() {
  gWQS = tyWQSGadgets{};
  createSubPanelFrame(1014, "scaSFRCues", "cntSubDetailS", fillSFR);
  bQSCreated = 1;
}
