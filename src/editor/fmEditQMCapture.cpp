// The control-send panel's MIDI capture: the input port chosen for it, the
// button that arms and cancels it, and the next message of that port filling
// the free-format field. The MIDI input thread hands its result (and the
// control thread the timed clearing of the status texts) to the main thread,
// which alone touches the panel.
#include <mutex>
#include <string>

#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/RequestWord.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

// What other threads leave for the panel; held only while it is swapped.
struct tyHandOver {
  std::mutex m;
  bool bCaptured = false;
  std::string sCaptured;
  bool bClear = false;
};
tyHandOver gHandOver;

void setCaptureIdle(const std::string& sStatus) {
  const tyWQMGadgets& w = gWQM;
  guiSetGadgetText(w.lblMidiCaptureDone, sStatus);
  guiSetGadgetText(w.cmdMidiCapture, Lang("WQM", "CaptureNext"));
  setEnabled(w.cboMidiCapturePort, 1);
}

// The status texts are emptied by the status check 4000 ms after this.
void stampStatus() {
  gqEditMessageTime = sysMilliseconds();
  gbEditMessageShown = true;
}

void parkFocus() {
  if (guiIsGadget(gWQM.txtDummy)) guiSetActiveGadget(gWQM.txtDummy);
}

// The port gives up its capture role: its next message is the show's again.
void endCapture(tyMidiDevice& d, int p) {
  gbMidiCaptureActive = false;
  d.bMidiCapture = false;
  MidiIn_Port("close", p, "midicapture", false);
  openMidiPorts();
}

}  // namespace

void WQM_fcMidiCapturePort() {
  const tyWQMGadgets& w = gWQM;
  const bool bPort = !trimBlanks(guiGetGadgetText(w.cboMidiCapturePort)).empty();
  setEnabled(w.cmdMidiCapture, bPort ? 1 : 0);
  guiSetGadgetText(w.lblMidiCaptureDone, "");
}

void WQM_cboMidiCapturePort_Click() {
  // The list is closed while a capture waits: a change then is the list
  // filled again (the inputs listed anew), which leaves the capture be.
  if (gbMidiCaptureActive) return;
  const int c = gWQM.cboMidiCapturePort, n = guiGetGadgetState(c);
  const int p = n >= 0 ? static_cast<int>(guiGetGadgetItemData(c, n)) : -1;
  // One reopening by role after all the flags gives the same ports as one
  // after each device.
  for (int d = 0; d < gnNumMidiInDevs && d < static_cast<int>(gaMidiInDevice.size()); d++)
    gaMidiInDevice[static_cast<size_t>(d)].bMidiCapture = d == p;
  openMidiPorts();
  WQM_fcMidiCapturePort();
  if (p >= 0) gnMidiCapturePort = p;  // a blank choice keeps the port remembered
}

void WQM_cmdMidiCapture_Click() {
  const int p = gnMidiCapturePort;
  const tyWQMGadgets& w = gWQM;
  if (p >= 0 && p < static_cast<int>(gaMidiInDevice.size())) {
    tyMidiDevice& d = gaMidiInDevice[static_cast<size_t>(p)];
    if (!gbMidiCaptureActive) {
      d.bMidiCapture = true;
      openMidiPorts();
      gbMidiCaptureActive = true;
      guiSetGadgetText(w.lblMidiCaptureDone, Lang("WQM", "Ready") + " ");
      guiSetGadgetText(w.cmdMidiCapture, Lang("WQM", "CancelCapture"));
      setEnabled(w.cboMidiCapturePort, 0);
    } else {
      endCapture(d, p);
      setCaptureIdle(Lang("WQM", "Canceled") + " ");
      stampStatus();
    }
  }
  parkFocus();
}

void WQM_endMidiCaptureIfArmed() {
  const int p = gnMidiCapturePort;
  if (!gbMidiCaptureActive || p < 0 || p >= static_cast<int>(gaMidiInDevice.size())) return;
  endCapture(gaMidiInDevice[static_cast<size_t>(p)], p);
  if (guiIsGadget(gWQM.cmdMidiCapture)) setCaptureIdle("");
}

// Any thread: the capture's text and the status stamp; the panel follows on
// the main thread's next editor refresh.
void WQM_showMidiCapture(const std::string& sText) {
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    gHandOver.sCaptured = sText;
    gHandOver.bCaptured = true;
  }
  stampStatus();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

// Any thread (the control thread's status check): the panel's status texts
// are emptied on the main thread's next editor refresh.
void WQM_clearMessages() {
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    gHandOver.bClear = true;
  }
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

void WQM_takeHandOver() {
  tyHandOver h;
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    h.bCaptured = gHandOver.bCaptured;
    h.sCaptured.swap(gHandOver.sCaptured);
    h.bClear = gHandOver.bClear;
    gHandOver.bCaptured = gHandOver.bClear = false;
  }
  if (gsEditorSubType != "M" || !guiIsGadget(gWQM.txtMFEnteredString)) return;
  const tyWQMGadgets& w = gWQM;
  if (h.bClear) {
    guiSetGadgetText(w.lblEditMidiInfo, "");
    guiSetGadgetText(w.lblMidiCaptureDone, "");
  }
  if (h.bCaptured) {
    // The captured bytes count as typed into the free-format field.
    guiSetGadgetText(w.txtMFEnteredString, h.sCaptured);
    WQM_txtMFEnteredString_Change();
    setCaptureIdle(Lang("WQM", "Done") + " ");
  }
}

std::string WQM_handedOverCapture() {
  std::lock_guard<std::mutex> lock(gHandOver.m);
  return gHandOver.bCaptured ? gHandOver.sCaptured : std::string();
}
