// libFuzzer target: arbitrary bytes arriving on a network cue-control entry
// and what follows their OSC decoding there: the remote app's requests, a
// mixing console's user buttons, and a console's answers to the name
// queries whose names fill its lists. The first byte chooses the entry (the
// remote app's, the console's, a plain OSC device) and whether the device
// monitor is open; the input is handled on the network thread as it
// arrives, against a small cue list, and the requests it leaves for the main
// thread are answered there as the main thread answers them. Nothing may
// crash; a request left for the main thread names the entry it came from;
// a button asks for one of the console's commands or none; a name has no
// blanks at its ends.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/Network.h"
#include "control/NetworkText.h"
#include "control/RemoteApp.h"
#include "control/X32.h"
#include "control/fmMidiTest.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace {

int gaEntry[3];

// The requests left for the main thread, answered as it answers them.
void answerOnTheMainThread() {
  for (const tySamRequest& r : samPendingRequests()) {
    if (r.nRequest != JIX_SAM_RAI_REQUEST || r.bDone) continue;
    if (std::find(std::begin(gaEntry), std::end(gaEntry), r.nParam1) == std::end(gaEntry)) std::abort();
    setThreadNo(JIX_THREAD_MAIN);
    answerRAIRequest(r.nParam1, r.nParam3, r.nParam5, r.sParam4, r.qParam6);
    setThreadNo(JIX_THREAD_NETWORK);
  }
}

void checkAnswerName(const uint8_t* data, size_t size) {
  const std::string s = x32NameOfAnswer(data, static_cast<int>(std::min<size_t>(size, JIX_NETWORK_BUFFER_SIZE)));
  if (!s.empty() && (s.front() == ' ' || s.back() == ' ')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadENUS();
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);
  if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  aCue.ensureSize(8);
  aSub.ensureSize(8);
  const char* aLabel[] = {"", "1", "2A", "Act 1", "x y"};
  for (int i = 1; i <= 4; i++) {
    aCue[i] = tyCue{};
    aCue[i].sCue = aLabel[i];
    aCue[i].nCueState = i == 2 ? JIX_CUE_STATE_PLAYING : JIX_CUE_STATE_READY;
    aCue[i].bCueCurrentlyEnabled = i != 4;
  }
  gnLastCue = 4;
  gnCueEnd = 5;
  for (int& e : gaEntry) {
    e = getBlankNetworkControlEntry();
    gaNetworkControl[static_cast<size_t>(e)].nDevType = 11;
  }
  gaNetworkControl[static_cast<size_t>(gaEntry[0])].bRAIDev = true;
  gaNetworkControl[static_cast<size_t>(gaEntry[1])].nCueNetworkRemoteDev = 2;
  tyX32CueControl x = x32CueControl();
  for (int k = 0; k < JIX_MAX_X32_CMD; ++k) x.nButton[static_cast<size_t>(k)] = k * 4 + 1;
  putX32CueControl(x);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  setThreadNo(JIX_THREAD_NETWORK);
  samInit();
  const int nEntry = gaEntry[data[0] % 3];
  gbTestMonitorOpen = data[0] & 0x10;
  ++data;
  --size;
  const size_t n = std::min(size, gmNetworkReceiveBuffer.size());
  gmNetworkReceiveBuffer.fill(0);
  if (n > 0) std::memcpy(gmNetworkReceiveBuffer.data(), data, n);
  gnNetworkBytesReceived = static_cast<int>(n);
  processNetworkReceiveBuffer(nEntry, 0);
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  const int nButton = x32ButtonCommand(e.sOSCAddress, e.nOSCLong.empty() ? 0 : e.nOSCLong[0]);
  if (nButton < -1 || nButton >= JIX_MAX_X32_CMD) std::abort();
  answerOnTheMainThread();
  checkAnswerName(data, size);
  return 0;
}
