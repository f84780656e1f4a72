// The pool of TVideoGrabber controls: a slot is made for one output target
// and lent to one item at a time; released at once or, with one screen in
// use while another video plays, once nothing plays.
#include "video/TVG.h"

#include <new>

#include "model/ChunkedArray.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "platform/video/JixTVideoGrabber.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Tracing.h"
#include "video/DshowMedia.h"
#include "video/MonitorManager.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

// Slot i is gaTVG[i] together with gaTVGHandle[i], and slots 0 to grTVG.nLastTVGIndex are in use;
// the arrays themselves run longer. assignTVGControl lends a slot, making one if none fits, and
// freeTVGControl closes its player, after which the state-changed event clears the item and sub
// pointers and so makes the slot free again.
std::vector<tyTVGSlot> gaTVG;
std::vector<uint32_t> gaTVGHandle;
tyTVGSlot grTVGDef;
tyTVGPool grTVG;

namespace {

constexpr int kHandleTVG = 12;
constexpr int kStatePlaying = 3;

bool validIndex(int i) { return i >= 0 && i <= grTVG.nLastTVGIndex && i < static_cast<int>(gaTVG.size()); }
// Free means lent to no item; it says nothing about the player's state.
bool isFree(const tyTVGSlot& s) { return s.nAudPtr == grTVGDef.nAudPtr && s.nSubPtr == grTVGDef.nSubPtr; }

// The kit's end-of-stream event reads the pool on an engine thread without a
// lock, so the arrays are given room once, before any player exists, and are
// not moved while the first 256 slots are in use.
constexpr size_t kPoolRoom = 256;

// Grows in steps: index 0 on an empty pool gives 11 slots, and index 11 then gives 22.
void growPool(int nIndex) {
  if (nIndex < static_cast<int>(gaTVG.size())) return;
  const size_t n = static_cast<size_t>(nIndex) + 11;
  try {
    if (gaTVG.capacity() < kPoolRoom) gaTVG.reserve(kPoolRoom);
    if (gaTVGHandle.capacity() < kPoolRoom) gaTVGHandle.reserve(kPoolRoom);
    gaTVG.resize(n, grTVGDef);
    gaTVGHandle.resize(n, 0);
  } catch (const std::bad_alloc&) {
    jixArrayGrowthError("gaTVG", static_cast<int>(n) - 1);
  }
}

void setAlphaOfShownDisplays(int i, int nAlpha) {
  const uint32_t h = gaTVGHandle[static_cast<size_t>(i)];
  _SetDisplayAlphaBlendValue(h, 0, nAlpha);
  if (gaTVG[static_cast<size_t>(i)].bDualDisplay) _SetDisplayAlphaBlendValue(h, 1, nAlpha);
}

}  // namespace

// Gives 0 for an index out of range, -1 included, as well as for a slot without a control, so
// callers need only this one test.
uint32_t tvgHandle(int i) { return validIndex(i) ? gaTVGHandle[static_cast<size_t>(i)] : 0; }

void setTVGSlotAlpha(int i, int nAlpha) {
  if (tvgHandle(i)) setAlphaOfShownDisplays(i, nAlpha);
}

// Handles are left as they are, but with nLastTVGIndex at -1 no loop reaches them:
// destroyAllTVGControls has to run before this, not after.
void resetTVGPool() {
  grTVGDef = tyTVGSlot{};
  for (tyTVGSlot& s : gaTVG) s = grTVGDef;
  grTVG.nLastTVGIndex = -1;
  grTVG.nNextVideoFileNo = 5001;
  grTVG.qLastFreeCheck = sysMilliseconds();
  grTVG.nMonitor1Index = -1;
  grTVG.bFreeWaiting = 0;
}

// Returns the new slot's index, or -2 off the main thread, where the work is only queued. An index
// alone does not prove that a control exists: its handle can be 0.
int createTVGControl(int t) {
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest("createTVGControl", JIX_SAM_CREATE_TVG_CONTROL, t);
    return -2;
  }
  useCanvasesAsVideoSurfaces();
  const int i = grTVG.nLastTVGIndex + 1;
  growPool(i);
  const uint32_t h = _CreateVideoGrabber(0);
  gaTVGHandle[static_cast<size_t>(i)] = h;
  if (h) {
    logNewHandle(kHandleTVG, static_cast<int>(h), "createTVGControl");
    // The sender is the handle itself, which the event handlers turn back into a slot with
    // getTVGIndexForHandle.
    _SetCallbackSender(h, h);
    if (t == -3) {
      if (gWQA.cntForCaptureFrame > 0 && guiIsGadget(gWQA.cntForCaptureFrame))
        _SetParentWindow(h, static_cast<uintptr_t>(gWQA.cntForCaptureFrame));
    } else {
      _SetDisplayEmbedded(h, 0, 0);
      _SetDisplayStayOnTop(h, 0, -1);
      _SetDisplayAlphaBlendEnabled(h, 0, -1);
    }
    _SetDisplayMouseMovesWindow(h, 0, 0);
    _SetOnInactive(h, eventTVGOnInactive);
    _SetOnLastCommandCompleted(h, eventTVGOnLastCommandCompleted);
    _SetOnLog(h, eventTVGOnLog);
    if (t >= 2 && t <= 9) _SetOnMouseDown(h, eventTVGOnMouseDown);
    if (grTVG.nMonitor1Index >= 0) {
      _SetDisplayMonitor(h, 0, grTVG.nMonitor1Index);
      _SetDisplayMonitor(h, 1, grTVG.nMonitor1Index);
    }
    _SetOnPlayerEndOfStream(h, eventTVGOnPlayerEndOfStream);
    _SetOnPlayerOpened(h, eventTVGOnPlayerOpened);
    _SetOnPlayerStateChanged(h, eventTVGOnPlayerStateChanged);
    _SetOnReinitializing(h, eventTVGOnReinitializing);
  }
  gaTVG[static_cast<size_t>(i)].nVidPicTarget = t;
  // Raised last, so the loops over the pool meet the slot only once its handle and target are set.
  grTVG.nLastTVGIndex = i;
  return i;
}

int assignTVGControl(int sub, int a, int t) {
  if (sub < 0) return -1;
  int index = -1;
  for (int i = 0; i <= grTVG.nLastTVGIndex && index < 0; i++) {
    const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    if (!gaTVGHandle[static_cast<size_t>(i)] || s.nVidPicTarget != t) continue;
    // The first match wins, so a free slot 1 is taken ahead of a slot 3 that already holds this
    // pair.
    if ((s.nSubPtr == sub && s.nAudPtr == a) || isFree(s)) index = i;
  }
  if (index < 0) {
    index = createTVGControl(t);
    if (index < 0) return index;
    if (!gaTVGHandle[static_cast<size_t>(index)]) return -1;
  }
  tyTVGSlot& s = gaTVG[static_cast<size_t>(index)];
  s.nSubPtr = sub;
  s.nAudPtr = a;
  s.nVidPicTarget = t;
  s.bClosing = 0;
  // A wait left over from the previous loan would make freeWaitingTVGControls close the new item's
  // player.
  s.bFreeWhenStopped = 0;
  int dual = 0;
  if (t >= 2 && t <= 9) {
    // Target 2 has windows 51 and 25, target 9 has 58 and 32.
    const int w = 51 + (t - 2), m = 25 + (t - 2);
    if (guiIsWindow(w)) s.nVideoWindowNo = w;
    if (gbMonitorWindows && guiIsWindow(m)) {
      s.nMonitorWindowNo = m;
      dual = 1;
    }
  } else if (t == 1) {
    dual = gnPreviewOutputScreen > 0 ? 1 : 0;
  }
  // Comes after nAudPtr is set, as display 1 takes its aspect ratio from that item.
  setTVGDualDisplay(index, dual);
  return index;
}

// Returns 1 if the player is closed, or was already, and 0 if the close is put off. isTVGPlaying
// counts slot i too, so a slot that is itself playing can cause the delay.
int freeTVGControl(int i, int bForce) {
  const uint32_t h = tvgHandle(i);
  if (!h || _GetPlayerState(h) == 0) return 1;
  tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
  if (grMMedia.nScreensReqd == 1 && !bForce && isTVGPlaying()) {
    s.bFreeWhenStopped = 1;
    grTVG.bFreeWaiting = 1;
    setAlphaOfShownDisplays(i, 0);
    return 0;
  }
  // Must be set before the close: the state-changed event arrives during it and gives the slot
  // back only if this is set.
  s.bClosing = 1;
  _ClosePlayer(h);
  return 1;
}

void freeWaitingTVGControls() {
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    const uint32_t h = gaTVGHandle[static_cast<size_t>(i)];
    if (!h || !s.bFreeWhenStopped || _GetPlayerState(h) == kStatePlaying) continue;
    // Forced, so the slot cannot be put back on the wait.
    if (freeTVGControl(i, 1) == 1) s.bFreeWhenStopped = 0;
  }
  grTVG.bFreeWaiting = 0;
}

// While something still plays, the interval starts again from now.
void checkFreeWaitingTVGControls() {
  if (!grTVG.bFreeWaiting) return;
  const int64_t now = sysMilliseconds();
  if (now - grTVG.qLastFreeCheck <= 5000) return;
  if (!isTVGPlaying()) freeWaitingTVGControls();
  else grTVG.qLastFreeCheck = now;
}

// One more than 5000 because the check needs more than 5000 ms to have passed: after a check at
// 20000 it is due at 25001.
int64_t tvgFreeCheckDueAt() { return grTVG.bFreeWaiting ? grTVG.qLastFreeCheck + 5001 : INT64_MAX; }

void destroyAllTVGControls() {
  for (int i = 0; i <= grTVG.nLastTVGIndex && i < static_cast<int>(gaTVGHandle.size()); i++) {
    uint32_t& h = gaTVGHandle[static_cast<size_t>(i)];
    if (!h) continue;
    _DestroyVideoGrabber(h);
    // Zeroed through the reference, so tvgHandle reports no control from here on.
    h = 0;
  }
}

void createPreviewTVGControlsIfReqd() {
  int nFree = 0;
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    if (s.nVidPicTarget == 1 && isFree(s)) nFree++;
  }
  while (nFree < 2) {
    // Off the main thread the first call queues a request and returns -2, which ends the loop
    // after that one request.
    if (createTVGControl(1) < 0) break;
    nFree++;
  }
}

void freePreviewTVGControls() {
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
    if (s.nVidPicTarget != 1 || (isFree(s) && s.nPlayerState == 0)) continue;
    if (s.nPlayerState == kStatePlaying) continue;
    // Goes before the pointers are cleared, since the closed event needs nAudPtr to find the item
    // and reset its preview slot index.
    freeTVGControl(i, 0);
    s.nSubPtr = grTVGDef.nSubPtr;
    s.nAudPtr = grTVGDef.nAudPtr;
  }
}

int getTVGIndexForAud(int a, int t) {
  if (a < 1 || a > gnLastAud) return -1;
  if (t >= 2 && t <= 9) return aAud[a].nMainTVGIndex;
  if (t == 1) return aAud[a].nPreviewTVGIndex;
  return -1;
}

int getTVGIndexForHandle(uint32_t h) {
  // Slots without a control hold 0, so a search for 0 would wrongly find one of them.
  if (!h) return -1;
  for (int i = 0; i <= grTVG.nLastTVGIndex && i < static_cast<int>(gaTVGHandle.size()); i++)
    if (gaTVGHandle[static_cast<size_t>(i)] == h) return i;
  return -1;
}

// Asks each control directly rather than reading nPlayerState, which changes only when an event
// arrives.
int isTVGPlaying() {
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    const uint32_t h = gaTVGHandle[static_cast<size_t>(i)];
    if (h && _GetPlayerState(h) == kStatePlaying) return 1;
  }
  return 0;
}

// 0 stands for no control as well as for the very start, so the result cannot tell them apart.
int64_t getTVGPlayerTimePosition(int i) {
  const uint32_t h = tvgHandle(i);
  return h ? _GetPlayerTimePosition(h) : 0;
}
