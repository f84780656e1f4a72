#include "control/ControlDevices.h"

#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "model/SharedConsts.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"

namespace {
constexpr int kNetworkStopWaitMs = 1000;
}  // namespace

std::string cueControlStatusText() {
  std::string s;
  for (const std::string& part : {getMidiInfo(), getRS232Info(), getDMXInfo(), getNetworkInfo()}) {
    s += " " + part;
    while (!s.empty() && s.back() == ' ') s.pop_back();
  }
  return trimBlanks(s);
}

void openMidiControlDevices(int nFlag) {
  loadMidiControl(nFlag);
  openMidiPorts();
  setMidiEnabled(0);
}

void openSerialControlDevices() {
  setRS232InOutInds(false);
  setRS232Enabled(0);
  startRS232();
  checkRS232DevsForCtrlSends(false);
}

void startNetworkDevices() {
  // A console's question answered "Close cue file" outside a load (here, or
  // as the devices of a production opened for review are bound when the
  // editor closes, which queues this start) closes the production here;
  // during a load the load closes it. Answered already, nothing is opened
  // and the console is not asked again.
  const auto closeAnswered = [] { return gbCloseCueFile && !gbInLoadCueFile; };
  if (!closeAnswered()) {
    startNetwork(-1, false);
    setNetworkEnabled(0);
  }
  if (closeAnswered()) {
    gbCloseCueFile = false;
    closeCueFile();
    setCueDetailsInMain();
  }
}

void openControlDevicesAfterDevChange() {
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest("openControlDevicesAfterDevChange", JIX_SAM_OPEN_MIDI_PORTS);
    samAddRequest("openControlDevicesAfterDevChange", JIX_SAM_OPEN_RS232_PORTS);
    samAddRequest("openControlDevicesAfterDevChange", JIX_SAM_START_NETWORK);
    return;
  }
  openMidiControlDevices(0);
  openSerialControlDevices();
  // The network thread polls the connections that a changed device has
  // closed and opened again: it ends first, and starts again with the
  // devices (or as it was, when none is opened now).
  const bool bNetworkRan = isThreadAlive(JIX_THREAD_NETWORK);
  if (bNetworkRan) waitForAThreadToStop(JIX_THREAD_NETWORK, kNetworkStopWaitMs, false);
  startNetworkDevices();
  if (bNetworkRan && !isThreadAlive(JIX_THREAD_NETWORK)) createOrResumeAThread(JIX_THREAD_NETWORK);
}

void closeSerialAndNetworkDevices() {
  closeRS232();
  RAI_Terminate();
  closeNetwork();
}
