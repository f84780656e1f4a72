// DMX input as cue control: the main thread reads the DMX-in interface's
// messages into the newest frame and stacks each frame that changed; the
// control thread takes the frames off the stack, fires the commands whose
// channels meet the device's trigger rule, and hands them to the main thread.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "platform/dmx/Dmx.h"
#include "platform/gui/Gui.h"
#include "playback/LockTable.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

tyDMXInPrev grDMXInPrev;
std::atomic<int> gnDMXInCount{0};
std::atomic<bool> gbDMXInAdding{false};

namespace {

constexpr int kReadBuffer = 1000;
constexpr int kChannels = 512;
constexpr int kFirstSlotByte = 5;  // the start code; channel n at 5 + n
constexpr int kMasterFaderMax = 10000;
constexpr int kSevNotice = 2, kSevError = 5;

// The stack is handed over under this lock: a frame the main thread adds
// while the control thread finishes a pass is never lost to its reset.
std::mutex gDMXInLock;
std::vector<tyDMXInEntry> gaDMXIns(JIX_DMX_IN_STACK);

int levelOf(const tyDMXInFrame& f, int nChannel) { return f.a[static_cast<size_t>(kFirstSlotByte + nChannel)]; }

bool validChannel(int nChannel) { return nChannel >= 1 && nChannel <= kChannels; }

// A copy of the DMX-in entry, taken under the lock the main thread holds
// while it changes the table; false when there is none.
bool inEntry(tyDMXControl& rEntry) {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 609);
  const int p = gnDMXInControlPtr;
  if (p < 0 || p > gnMaxDMXControl || p >= static_cast<int>(gaDMXControl.size())) return false;
  rEntry = gaDMXControl[static_cast<size_t>(p)];
  return true;
}

// The device's trigger rule for one channel of a frame, against the last
// frame handled.
bool firesOn(const tyDMXControl& e, int nChannel, const tyDMXInFrame& rFrame) {
  if (!validChannel(nChannel)) return false;
  const int v = levelOf(rFrame, nChannel);
  const int p = grDMXInPrev.bFirstFrame ? 0 : levelOf(grDMXInPrev.rFrame, nChannel);
  switch (e.nDMXTrgCtrl) {
    case 0: return v == e.nDMXTrgValue && p < v;                       // up to the value
    case 1: return p == 0 && v != 0;                                     // from zero
    default: return v != 0 && (grDMXInPrev.bFirstFrame || v != p);  // any change
  }
}

void postToMain(int nEvent) {
  tyGuiEvent ev;
  ev.kind = nEvent;
  ev.window = WMN;
  guiPostEvent(ev);
}

// The outside-command flag that MIDI input raises too, for one action's span.
class OutsideCommand {
 public:
  OutsideCommand() { gbInputInProgress = gbExternalControlAction = true; }
  ~OutsideCommand() { gbInputInProgress = gbExternalControlAction = false; }
  OutsideCommand(const OutsideCommand&) = delete;
  OutsideCommand& operator=(const OutsideCommand&) = delete;
};

// The commands that one stacked frame fires.
struct tyFired {
  bool aCommand[JIX_DMX_CMD_MASTER_FADER]{};
  int nMasterLevel{-1};  // -1: the fader does not act
  std::vector<int> aCues;
};

tyFired firedBy(const tyDMXControl& e, const tyDMXInFrame& f) {
  tyFired r;
  for (int c = JIX_DMX_CMD_GO; c < JIX_DMX_CMD_MASTER_FADER; c++)
    r.aCommand[c] = firesOn(e, e.aDMXCmdChannel[static_cast<size_t>(c)], f);
  const int c0 = e.aDMXCmdChannel[JIX_DMX_CMD_PLAY_CUE_0], cMax = e.aDMXCmdChannel[JIX_DMX_CMD_PLAY_CUE_MAX];
  if (validChannel(c0) && validChannel(cMax))
    for (int n = 0; n <= cMax - c0; n++)
      if (firesOn(e, c0 + n, f)) r.aCues.push_back(n);
  const int m = e.aDMXCmdChannel[JIX_DMX_CMD_MASTER_FADER];
  if (validChannel(m)) {
    const int v = levelOf(f, m);
    if (grDMXInPrev.bFirstFrame || v != levelOf(grDMXInPrev.rFrame, m)) r.nMasterLevel = v;
  }
  return r;
}

std::string monitorText(const tyDMXControl& e, const tyFired& r) {
  std::string s;
  if (r.nMasterLevel >= 0)
    s += ", Set Master Fader to " + (e.nDMXPref == 1 ? std::to_string(dmxLevelToPercent(r.nMasterLevel)) + "%"
                                                      : std::to_string(r.nMasterLevel));
  for (int c = JIX_DMX_CMD_GO; c < JIX_DMX_CMD_MASTER_FADER; c++)
    if (r.aCommand[c]) s += ", " + DMXCmdDescrForCmdNo(c);
  for (int n : r.aCues) s += ", Play DMX Cue " + std::to_string(n);
  return s.size() > 2 ? s.substr(2) : s;
}

void carryOut(const tyFired& r) {
  OutsideCommand outside;
  if (r.nMasterLevel >= 0) {
    // The channel's whole range is the fader's whole travel, as a MIDI
    // controller's is: with the travel divided by 255 first, full on the
    // desk stopped short of the top (9945), below the production's maximum.
    const int nPosition = r.nMasterLevel * kMasterFaderMax / 255;
    samAddRequest("doDMXIn_Proc", JIX_SAM_SET_MASTER_FADER, nPosition, sliderValueToLevel(nPosition, 1.0f), 1);
  }
  static constexpr int kEvents[] = {JIX_EVENT_GO, JIX_EVENT_STOP_EVERYTHING, 0, JIX_EVENT_TOP_CUE,
                                    JIX_EVENT_PREV_CUE, JIX_EVENT_NEXT_CUE};
  for (int c = JIX_DMX_CMD_GO; c < JIX_DMX_CMD_MASTER_FADER; c++) {
    if (!r.aCommand[c]) continue;
    if (c == JIX_DMX_CMD_PAUSE_RESUME_ALL) samAddRequest("doDMXIn_Proc", JIX_SAM_PAUSE_RESUME_ALL);
    else postToMain(kEvents[c]);
  }
  for (int n : r.aCues) processMidiPlayCueCmd(-1, std::to_string(n));
}

// Applies a change-of-state message to the newest frame: a start block,
// 40 change bits, then the new values of the changed slots in bit order.
void applyChanges(const std::uint8_t* pData, int nDataLength) {
  if (nDataLength < 6) return;
  const int nBlock = pData[0];
  int nValue = 6;
  for (int k = 0; k < 5; k++)
    for (int j = 0; j < 8; j++) {
      if ((pData[1 + k] >> j & 1) == 0) continue;
      if (nValue >= nDataLength) return;
      const int nSlot = nBlock * 8 + k * 8 + j;
      const std::uint8_t v = pData[nValue++];
      if (nSlot <= kChannels) grDMXInCurr.a[static_cast<size_t>(kFirstSlotByte + nSlot)] = v;
    }
}

// The main loop reads DMX input after its turns: bytes arriving end its rest.
const bool kInputEndsTheMainLoopsRest = (dmxSetReceiveNotify(wakeMainLoop), true);
}  // namespace

bool DMX_inputWaiting() {
  (void)kInputEndsTheMainLoopsRest;
  if (gnDMXInControlPtr < 0) return false;
  const int h = getDMXHandleForControlPtr(gnDMXInControlPtr);
  unsigned nWaiting = 0;
  return h != 0 && FT_GetQueueStatus(h, &nWaiting) == FT_OK && nWaiting > 0;
}

void DMX_pollInput() {
  if (gnDMXInControlPtr < 0) return;
  const int h = getDMXHandleForControlPtr(gnDMXInControlPtr);
  if (h == 0) return;
  static std::vector<std::uint8_t> buffer(kReadBuffer);
  const int n = DMX_USBRead(h, buffer.data(), kReadBuffer);
  if (n > 0) DMX_ProcessInput(buffer.data(), n);
}

void DMX_ProcessInput(const std::uint8_t* pMessage, int nLength) {
  if (nLength < 5) return;
  const int nDataLength = std::min(pMessage[2] | pMessage[3] << 8, nLength - 5);
  switch (pMessage[1]) {
    case JIX_DMX_LABEL_RECEIVED_FRAME: {
      // The status byte, the start code and up to 512 channels.
      const int nSlots = std::min(nDataLength - 1, kChannels + 1);
      if (nSlots <= 0) return;
      const bool bChanged =
          std::memcmp(grDMXInCurr.a.data() + kFirstSlotByte, pMessage + kFirstSlotByte, static_cast<size_t>(nSlots)) != 0;
      // The message up to its last slot: the end byte of a frame of fewer
      // channels is no level, and the channels it lacks keep theirs.
      if (bChanged) std::memcpy(grDMXInCurr.a.data(), pMessage, static_cast<size_t>(kFirstSlotByte + nSlots));
      const int p = gnDMXInControlPtr;
      if (p >= 0 && p < static_cast<int>(gaDMXControl.size()) && gaDMXControl[static_cast<size_t>(p)].bIgnoreFirstFrame) {
        gaDMXControl[static_cast<size_t>(p)].bIgnoreFirstFrame = false;  // only the baseline
        return;
      }
      if (bChanged) DMX_addToStack();
      return;
    }
    case JIX_DMX_LABEL_CHANGE_OF_STATE:
      DMX_ProcessUpdatePacket(pMessage, nLength);
      DMX_addToStack();
      return;
    default: return;  // parameter and flash replies need no action
  }
}

void DMX_ProcessUpdatePacket(const std::uint8_t* pMessage, int nLength) {
  if (nLength < 5) return;
  const int nDataLength = std::min(pMessage[2] | pMessage[3] << 8, nLength - 5);
  applyChanges(pMessage + 4, nDataLength);
}

void DMX_addToStack() {
  {
    std::lock_guard<std::mutex> lock(gDMXInLock);
    const int n = gnDMXInCount.load();
    if (n >= JIX_DMX_IN_STACK) {
      WMN_setStatusField(Lang("DMX", "TooMany"), kSevError, 0);
      return;
    }
    gbDMXInAdding = true;
    gaDMXIns[static_cast<size_t>(n)] = tyDMXInEntry{grDMXInCurr, false};
    gnDMXInCount = n + 1;
    gbDMXInAdding = false;
  }
  resumeAThread(JIX_THREAD_CONTROL);
}

void clearDMXInStack() {
  std::lock_guard<std::mutex> lock(gDMXInLock);
  gnDMXInCount = 0;
  grDMXInPrev = tyDMXInPrev{};
}

bool setDMXBooleanFromChannel(int nChannel, const tyDMXInFrame& rFrame) {
  tyDMXControl e;
  return inEntry(e) && firesOn(e, nChannel, rFrame);
}

bool setDMXBoolean(int nCommand, const tyDMXInFrame& rFrame) {
  tyDMXControl e;
  if (nCommand < 0 || nCommand >= JIX_DMX_CMD_COUNT || !inEntry(e)) return false;
  return firesOn(e, e.aDMXCmdChannel[static_cast<size_t>(nCommand)], rFrame);
}

std::string DMXCmdDescrForCmdNo(int nCommand) {
  static const char* const kDescr[] = {"'Go' Button", "Stop Everything", "Pause/Resume All",
                                       "Go To Top",   "Go Back",         "Go To Next",
                                       "Master Fader", "Play DMX Cue 0", "Upper Limit of Play DMX Cue #"};
  if (nCommand >= 0 && nCommand < JIX_DMX_CMD_COUNT) return kDescr[nCommand];
  return std::to_string(nCommand);
}

void doDMXIn_Proc() {
  if (gbInitialising || gbLoadingCueFile) return;
  tyDMXControl e;
  if (!inEntry(e) || gbDMXInAdding) return;
  // The interface stays open and read while DMX input is switched off for
  // the run: what the desk sends meanwhile is no command, now or once input
  // is on again, but its levels are what the next frames are judged against.
  const bool bInputOn = grSession.nDMXInEnabled == 1;
  // The frames are copied out under the lock and handled after it is let
  // go, so the main thread never waits for a command to be carried out.
  std::vector<tyDMXInFrame> aFrames;
  {
    std::lock_guard<std::mutex> lock(gDMXInLock);
    const int n = std::min(gnDMXInCount.load(), JIX_DMX_IN_STACK);
    for (int i = 0; i < n; i++) {
      tyDMXInEntry& x = gaDMXIns[static_cast<size_t>(i)];
      if (x.bProcessed) continue;
      aFrames.push_back(x.rFrame);
      x.bProcessed = true;
    }
    gnDMXInCount = 0;
  }
  if (!bInputOn) {
    if (!aFrames.empty()) {
      grDMXInPrev.rFrame = aFrames.back();
      grDMXInPrev.bFirstFrame = false;
    }
    return;
  }
  bool bListed = false;
  for (const tyDMXInFrame& f : aFrames) {
    const tyFired r = firedBy(e, f);
    const std::string sText = monitorText(e, r);
    if (!gbDMXTestWindowOpen) carryOut(r);
    if (!sText.empty()) {
      if (gbDMXTestWindowOpen) {
        WDT_addMessage(sText);
        bListed = true;
      } else {
        WMN_setStatusField("DMX Received:  " + sText, kSevNotice, 0);
      }
    }
    if (gbDMXTestWindowOpen) WDT_drawLevels(f, grDMXInPrev.bFirstFrame ? nullptr : &grDMXInPrev.rFrame);
    grDMXInPrev.rFrame = f;
    grDMXInPrev.bFirstFrame = false;
  }
  if (bListed) WDT_focusHidden();
}
