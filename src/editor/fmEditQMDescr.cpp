// The default description of a control-send sub-cue: the kind of its first
// message, carried over to the cue while the cue's description was the
// sub-cue's.
#include <string>

#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQM.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "windows/SubPanels.h"

namespace {

// The kind word of the first message, "" when it has no device.
std::string kindWord(const tyCtrlSend& m) {
  if (m.bMidiSend) return "MIDI";
  if (m.bRS232Send) return "RS232";
  if (m.bNetworkSend) return "Network";
  if (m.bHTTPSend) return "HTTP";
  return "";
}

// The cue takes the sub-cue's new description under one undo record.
void followInCue(int pCuePtr, const std::string& sNew) {
  tyCue& c = aCue[pCuePtr];
  const int nHandle = preChangeCueS(c.sDescr, guiGetGadgetText(gWQM.lblMsgType));
  c.sDescr = sNew;
  if (guiGetGadgetText(gWEC.txtDescr) != sNew) {
    guiSetGadgetText(gWEC.txtDescr, sNew);
    WET_setCueNodeText(pCuePtr);
    c.sLastAutoCueDescr = sNew;
  }
  postChangeCueS(nHandle, sNew);
}

}  // namespace

void WQM_resetSubDescrIfReqd() {
  if (nEditSubPtr <= 0 || !aSub[nEditSubPtr].bDefaultSubDescr) return;
  tySub& s = aSub[nEditSubPtr];
  const std::string sOld = s.sSubDescr;
  const tyCtrlSend& m = s.aCtrlSend[0];
  const std::string sKind = kindWord(m);
  if (sKind.empty()) return;
  s.sSubDescr = Lang("WQM", "dfltDescr" + sKind);
  if (sKind == "Network" && m.bIsOSC && !m.sDisplayInfo.empty()) s.sSubDescr = m.sDisplayInfo;
  bool bCueChanged = false;
  if (guiGetGadgetText(gWQM.txtSubDescr) != s.sSubDescr) {
    guiSetGadgetText(gWQM.txtSubDescr, s.sSubDescr);
    setSubDescrToolTip(gWQM.txtSubDescr);
    WET_setSubNodeText(nEditSubPtr);
    if (s.nPrevSubIndex == -1 && aCue[s.nCueIndex].sDescr == sOld) {
      followInCue(s.nCueIndex, s.sSubDescr);
      bCueChanged = true;
    }
  }
  if (bCueChanged) loadGridRow(s.nCueIndex);
  if (s.sSubDescr != sOld && (s.nPrevSubIndex != -1 || s.nNextSubIndex != -1)) WET_setCueNodeText(s.nCueIndex);
}
