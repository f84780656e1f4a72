// libFuzzer target: arbitrary bytes read from a DMX-in interface as cue
// control. The first bytes set the device's trigger rule and the channels of
// its nine commands (some out of range on purpose); the rest is cut into the
// reads the main thread hands on (each after its two length bytes, or the
// rest as one), each taken as one interface message, and
// the control thread's pass runs after some of them. Nothing may crash; a
// received frame leaves the newest frame holding its channels; the frame
// stack never holds more than its size and is empty after each pass; the
// master fader is never asked for a position outside the slider's range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/DMX.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"

namespace {

constexpr size_t kHeader = 16;
constexpr int kFirstSlotByte = 5;

void configure(const uint8_t* p) {
  gaDMXControl.assign(1, tyDMXControl{});
  tyDMXControl& e = gaDMXControl[0];
  e.bInUse = true;
  e.nDevType = 12;
  e.nDMXTrgCtrl = p[0] % 3;
  e.nDMXTrgValue = p[1];
  e.nDMXPref = p[2] & 1;
  e.bIgnoreFirstFrame = p[2] & 2;
  // Channels 1-512 mostly, now and then 0 or past 512.
  for (int c = 0; c < JIX_DMX_CMD_COUNT; ++c) e.aDMXCmdChannel[static_cast<size_t>(c)] = (p[3 + c] * 3) % 530 - 8;
  gnMaxDMXControl = 0;
  gnDMXInControlPtr = 0;
  grSession.nDMXInEnabled = 1;
  gbInitialising = false;  // a show that runs
  gbDMXTestWindowOpen = false;
  grDMXInCurr = tyDMXInFrame{};
  clearDMXInStack();
}

void checkRequests() {
  for (const tySamRequest& r : samPendingRequests())
    if (r.nRequest == JIX_SAM_SET_MASTER_FADER && (r.nParam1 < 0 || r.nParam1 > 10000)) std::abort();
}

// What one message must leave in the newest frame.
void checkFrame(const uint8_t* m, int n) {
  if (n < 5 || m[1] != JIX_DMX_LABEL_RECEIVED_FRAME) return;
  const int nDataLength = std::min(m[2] | m[3] << 8, n - 5);
  const int nSlots = std::min(nDataLength - 1, 512 + 1);
  if (nSlots > 0 && std::memcmp(grDMXInCurr.a.data() + kFirstSlotByte, m + kFirstSlotByte, static_cast<size_t>(nSlots)) != 0)
    std::abort();
}

void pass() {
  doDMXIn_Proc();
  if (gnDMXInCount != 0) std::abort();
  checkRequests();
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  samInit();
  configure(data);
  const uint8_t nPieceMode = data[12];
  const uint8_t nPassEvery = data[13] % 4 + 1;
  size_t i = kHeader;
  int nMessages = 0;
  while (i < size) {
    // One read: the rest, or as many bytes as the two before it say; never
    // more than the interface's read buffer.
    size_t n = size - i;
    if (!(nPieceMode & 1)) {
      if (size - i < 2) break;
      n = std::min<size_t>(data[i] | data[i + 1] << 8, size - i - 2);
      i += 2;
    }
    n = std::min<size_t>(n, 1000);
    std::vector<uint8_t> m(data + i, data + i + n);
    i += n;
    DMX_ProcessInput(m.data(), static_cast<int>(m.size()));
    checkFrame(m.data(), static_cast<int>(m.size()));
    if (gnDMXInCount < 0 || gnDMXInCount > JIX_DMX_IN_STACK) std::abort();
    if (++nMessages % nPassEvery == 0) pass();
  }
  pass();
  return 0;
}
