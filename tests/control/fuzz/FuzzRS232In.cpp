// libFuzzer target: arbitrary bytes arriving on a serial cue-control port.
// The first byte sets whether the device monitor is open, the size of the
// reads the bytes arrive in and the time between them; the bytes are put
// together into lines as the receive thread does, handed to the received-
// line list and carried out (against a small cue list, on the control
// thread) or listed. Nothing may crash; a line is printable text ended by
// one carriage return and never longer than the longest kept; the list
// never holds more than its entries; a Go or Stop always names a cue by a
// label that holds no quote after its first character.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/RS232.h"
#include "control/fmMidiTest.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"

namespace {

void checkLine(const std::string& s) {
  if (s.size() < 2 || s.size() > 2049 || s.back() != '\r') std::abort();
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] < 32 || s[i] > 126) std::abort();
  std::string sParam, sDesc;
  const std::string sCommand = getRS232Command(s, sParam, sDesc);
  if (sCommand.empty() != sDesc.empty()) std::abort();
  // The label ends at the first quote after its first character.
  if ((sCommand == "GO" || sCommand == "STOP") && (sParam.empty() || sParam.find('"', 1) != std::string::npos))
    std::abort();
  if (!sCommand.empty() && sCommand != "GO" && sCommand != "GOTOP" && sCommand != "STOP" && sCommand != "STOPALL")
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setThreadNo(JIX_THREAD_CONTROL);
  aCue.ensureSize(8);
  const char* aLabel[] = {"", "1", "2A", "Act 1", "0"};
  for (int i = 1; i <= 4; i++) {
    aCue[i] = tyCue{};
    aCue[i].sCue = aLabel[i];
    aCue[i].bCueCurrentlyEnabled = i != 3;
  }
  gnLastCue = 4;
  gnCueEnd = 5;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t nMode = data[0];
  const size_t nRead = nMode % 16 + 1;
  samInit();
  gbTestMonitorOpen = nMode & 0x10;
  gnRS232InCount = 0;
  gbRS232InPartial = false;
  tyRS232Control port;
  int64_t qNow = 1000;
  for (size_t i = 1; i < size; i += nRead) {
    const std::vector<unsigned char> aBytes(data + i, data + std::min(size, i + nRead));
    std::vector<std::string> aLines;
    takeRS232Bytes(port, aBytes, qNow, aLines);
    for (const std::string& s : aLines) {
      checkLine(s);
      handleRS232Input(s, 0);
    }
    if (gnRS232InCount < 0 || gnRS232InCount > JIX_RS232_IN_ENTRIES) std::abort();
    // Now and then a pause long enough to forget a line under way.
    qNow += nMode & 0x20 && aBytes[0] & 1 ? 1500 : 10;
    if (aBytes[0] % 5 == 0) doRS232In_Proc();
  }
  doRS232In_Proc();
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
  }
  return 0;
}
