// This run's control enables, kept in step with the production's devices.
#include "playback/RunEnables.h"

#include "control/ControlStates.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/fmMain.h"
#include "playback/CueLoad.h"
#include "startup/StartUpPhases.h"

tySession grSession;
tySession grSessionOptions;

tySession& sessionForEnables() { return gbOptionsWindowOpen ? grSessionOptions : grSession; }

namespace {

// A present kind keeps the operator's choice (a new one starts enabled); an
// absent kind is not required. The device editor's working copy is not the
// production yet: a kind it lacks stays as the run has it (the path goes on,
// or stays switched off), and one it adds is opened for the editor's tests.
void follow(tyShared<int32_t>& nValue, int nDevGrp, int nDevType, int bDevChgs) {
  if (checkDevTypePresent(nDevGrp, nDevType, bDevChgs != 0)) {
    if (nValue == 0) nValue = 1;
  } else if (!bDevChgs) {
    nValue = 0;
  }
}

// The send states the control-send paths read mirror the output enables,
// and the main window's label reads which paths are disabled.
void mirrorSendStates() {
  const tySession& r = grSession;
  gbMidiInEnabled = r.nMidiInEnabled != 2, gbMidiOutEnabled = r.nMidiOutEnabled != 2;
  gbRS232InEnabled = r.nRS232InEnabled != 2, gbRS232OutEnabled = r.nRS232OutEnabled != 2;
  gbNetworkInEnabled = r.nNetworkInEnabled != 2, gbNetworkOutEnabled = r.nNetworkOutEnabled != 2;
  gbDMXInEnabled = r.nDMXInEnabled != 2, gbDMXOutEnabled = r.nDMXOutEnabled != 2;
  gnMidiSendState = grSession.nMidiOutEnabled;
  gnRS232SendState = grSession.nRS232OutEnabled;
  gnRS232InState = grSession.nRS232InEnabled;
  gnNetworkSendState = grSession.nNetworkOutEnabled;
  gnDMXSendState = grSession.nDMXOutEnabled;
}

void setPath(tyShared<int32_t> tySession::*pIn, int nInGrp, int nInType, tyShared<int32_t> tySession::*pOut, int nOutGrp,
             int nOutType, int bDevChgs) {
  tySession& s = sessionForEnables();
  follow(s.*pIn, nInGrp, nInType, bDevChgs);
  follow(s.*pOut, nOutGrp, nOutType, bDevChgs);
  if (&s == &grSession) {
    mirrorSendStates();
    WMN_setMidiEtcDisabledLabel();
  }
}

}  // namespace

void setMidiEnabled(int bDevChgs) {
  setPath(&tySession::nMidiInEnabled, 7, 9, &tySession::nMidiOutEnabled, 5, 5, bDevChgs);
}
void setRS232Enabled(int bDevChgs) {
  setPath(&tySession::nRS232InEnabled, 7, 10, &tySession::nRS232OutEnabled, 5, 6, bDevChgs);
}
void setNetworkEnabled(int bDevChgs) {
  setPath(&tySession::nNetworkInEnabled, 7, 11, &tySession::nNetworkOutEnabled, 5, 7, bDevChgs);
}
void setDMXEnabled(int bDevChgs) {
  setPath(&tySession::nDMXInEnabled, 7, 12, &tySession::nDMXOutEnabled, 4, 4, bDevChgs);
}

void resetSessionOptions(int bDevChgs) {
  setMidiEnabled(bDevChgs);
  setRS232Enabled(bDevChgs);
  setNetworkEnabled(bDevChgs);
  setDMXEnabled(bDevChgs);
}

void resetRunEnables() {
  grSession = tySession{};
  mirrorSendStates();
}

void applySessionOptions() {
  grSession = grSessionOptions;
  mirrorSendStates();
}
