// libFuzzer target: arbitrary bytes arriving on a text cue-control
// connection, routed, cleaned, cut into commands and carried out against a
// small cue list, and each line parsed on its own. Nothing may crash, the
// command queue must be empty after every block, and a parsed Go or Stop
// always names a cue.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/NetworkText.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/SamQueue.h"

namespace {

int gnEntry = -1;

void setUp() {
  aCue.ensureSize(8);
  aSub.ensureSize(8);
  aAud.ensureSize(8);
  const char* aLabel[] = {"", "1", "1A", "Act 1", "x", "12"};
  for (int i = 1; i <= 5; i++) {
    aCue[i] = tyCue{};
    aCue[i].sCue = aLabel[i];
    aCue[i].nCueState = i == 2 ? JIX_CUE_STATE_PLAYING : JIX_CUE_STATE_READY;
  }
  gnLastCue = 5;
  gnCueEnd = 6;
  gnEntry = getBlankNetworkControlEntry();
  gaNetworkControl[static_cast<size_t>(gnEntry)].nDevType = 11;
}

void checkCommand(const std::string& s) {
  const tyNetworkCommand cmd = parseNetworkCommand(s);
  if ((cmd.nAction == JIX_NETIN_GO || cmd.nAction == JIX_NETIN_STOP) && cmd.sLabel.empty()) std::abort();
  if (cmd.nAction < JIX_NETIN_NONE || cmd.nAction > JIX_NETIN_POLL) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool bSetUp = false;
  if (!bSetUp) {
    setUp();
    bSetUp = true;
  }
  samInit();
  const size_t n = std::min(size, gmNetworkReceiveBuffer.size());
  gmNetworkReceiveBuffer.fill(0);
  if (n > 0) std::memcpy(gmNetworkReceiveBuffer.data(), data, n);
  gnNetworkBytesReceived = static_cast<int>(n);
  processNetworkReceiveBuffer(gnEntry, 0);
  if (gnNetworkInCount != 0 || gbNetworkInAdding) std::abort();
  // Each line of the whole input as a command of its own.
  const std::string sAll(reinterpret_cast<const char*>(data), size);
  for (const std::string& s : cutNetworkCommands(sAll)) checkCommand(s);
  return 0;
}
