// The control-send panel's test send: the two buttons enabled by the
// messages that have a device, the question when a kind of control is
// disabled for this run, the device checks, the send through the editor's
// preview and its status text; and the MIDI file preview area's transport
// buttons set from the file item's state.
#include <string>

#include "common/StringUtils.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/CuePlay.h"
#include "playback/RunEnables.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

bool hasDevice(const tyCtrlSend& m) { return !trimBlanks(m.sCMLogicalDev).empty(); }

// Asks to enable a kind disabled for this run; false when the answer is No.
bool enabledOrAllowed(tyShared<int32_t>& nEnabled, const std::string& sKind, void (*setEnabled)(int)) {
  if (nEnabled != 2) return true;
  const int n = jixMessageRequester(Lang("Common", "Warning"), LangWithParams("Errors", "CurrentlyDisabled", sKind, sKind),
                                    GUI_MB_YESNO | GUI_MB_ICONQUESTION);
  if (n != GUI_IDYES) return false;
  nEnabled = 1;
  setEnabled(0);
  return true;
}

void parkFocus() {
  if (guiIsGadget(gWQM.txtDummy)) guiSetActiveGadget(gWQM.txtDummy);
}

}  // namespace

void WQM_setCtrlSendTestButtons() {
  const tyWQMGadgets& w = gWQM;
  if (nEditSubPtr <= 0) {
    setEnabled(w.cmdTestCtrlSend[0], 0);
    setEnabled(w.cmdTestCtrlSend[1], 0);
    return;
  }
  const tySub& s = aSub[nEditSubPtr];
  bool bAny = false;
  for (const tyCtrlSend& m : s.aCtrlSend)
    if (hasDevice(m)) bAny = true;
  const int r = grWQM.nCtrlSendRow;
  const bool bRow = r >= 0 && r < JIX_MAX_CTRL_SEND && hasDevice(s.aCtrlSend[static_cast<size_t>(r)]);
  setEnabled(w.cmdTestCtrlSend[1], bAny ? 1 : 0);
  setEnabled(w.cmdTestCtrlSend[0], bRow ? 1 : 0);
  const int k = midiFileItemOf(nEditSubPtr);
  const int nLength = k > 0 && !aAud[k].sFileName.empty() ? aAud[k].nCueDuration : 0;
  if (nLength <= 0) {
    setVisible(w.cntTestMidiFile, 0);
    return;
  }
  Sld_SetValue(w.sldProgress, 0, 1);
  Sld_Let_max(w.sldProgress, nLength);
  editSetDisplayButtonsM();
  setVisible(w.cntTestMidiFile, 1);
}

void editSetDisplayButtonsM() {
  if (nEditSubPtr <= 0 || !guiIsGadget(gWQM.btnEditPlay)) return;
  const int k = midiFileItemOf(nEditSubPtr);
  if (k <= 0) return;
  const tyWQMGadgets& w = gWQM;
  const tyAud& a = aAud[k];
  const int s = a.nAudState;
  const bool bUnderWay = s >= 3 && s <= 19;
  const bool bPlay = !bUnderWay || s == JIX_CUE_STATE_PAUSED;
  setEnabled(w.btnEditRewind, bUnderWay || a.nRelFilePos != 0 ? 1 : 0);
  // Play and Pause share one place: the one enabled is the one shown.
  setVisible(w.btnEditPlay, bPlay ? 1 : 0);
  setEnabled(w.btnEditPlay, bPlay ? 1 : 0);
  setVisible(w.btnEditPause, bPlay ? 0 : 1);
  setEnabled(w.btnEditPause, bPlay ? 0 : 1);
  setEnabled(w.btnEditStop, bUnderWay ? 1 : 0);
}

void wqmShowTestStatus() {
  if (gsEditorSubType != "M" || !guiIsGadget(gWQM.lblEditMidiInfo)) return;
  if (grCtrlSendWork.nSubPtr != nEditSubPtr) return;
  guiSetGadgetText(gWQM.lblEditMidiInfo, grCtrlSendWork.sCtrlSendStatus);
}

void WQM_cmdTestCtrlSend_Click(bool bAll) {
  if (nEditSubPtr <= 0) return;
  const tySub& s = aSub[nEditSubPtr];
  const int nRow = guiGetGadgetState(gWQM.grdCtrlSends);
  int nMidi = 0, nRS232 = 0, nNetwork = 0;
  for (int i = 0; i < JIX_MAX_CTRL_SEND; i++) {
    if (!bAll && i != nRow) continue;
    const tyCtrlSend& m = s.aCtrlSend[static_cast<size_t>(i)];
    if (m.bMidiSend) nMidi++;
    else if (m.bRS232Send) nRS232++;
    else if (m.bNetworkSend) nNetwork++;
  }
  // A No sends nothing, not even the messages of the other kinds.
  bool bGo = true;
  if (nMidi > 0) bGo = enabledOrAllowed(grSession.nMidiOutEnabled, "MIDI", setMidiEnabled);
  if (bGo && nRS232 > 0)
    bGo = enabledOrAllowed(grSession.nRS232OutEnabled, "RS232", setRS232Enabled) && checkRS232DevsForCtrlSends(false);
  if (bGo && nNetwork > 0)
    bGo = enabledOrAllowed(grSession.nNetworkOutEnabled, "Network", setNetworkEnabled) && checkNetworkDevsForCtrlSends();
  if (bGo) editPlaySub(bAll ? -1 : nRow, -1);
  parkFocus();
}
