// The DMX control table: one entry per lighting (DMX out) and DMX cue-control
// (DMX in) device of the production, bound through the device map to an
// interface and a port; opening and closing their interfaces; the port range
// the send buffers cover; the code tables of the DMX settings.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "control/DMX.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/dmx/Dmx.h"
#include "playback/LockTable.h"
#include "playback/RunEnables.h"
#include "playback/WorkerThreads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"

tyDMXControl grDMXControlDef;
std::vector<tyDMXControl> gaDMXControl;
int gnMaxDMXControl = -1;
int gnDMXInControlPtr = -1;
int gnFirstDMXOutPort = 0, gnLastDMXOutPort = 0;

namespace {

constexpr int kChannels = 512;
constexpr int kSevError = 5;
constexpr int kDMXReceiveTimer = 4;  // the main window's DMX input poll
constexpr int kSiteDMXControl = 1801;  // cue-list lock site: relinking lighting sub-cues
constexpr int kBlackoutWaitMs = 100;

// An interface that an opened DMX-out entry reaches waits for the blackout
// that openDMXDevs sends once every entry is open.
bool gbDMXBlackoutPending = false;

const tyCodecEntry kDefFadeAction[] = {{0, "None"}, {1, "Prod"}, {2, "User"}};
const tyCodecEntry kFadeOutOthersAction[] = {{0, "None"}, {1, "Def"}, {2, "User"}};

bool validEntry(int n) { return n >= 0 && n <= gnMaxDMXControl && n < static_cast<int>(gaDMXControl.size()); }

// The device-map device's bindings: its physical device, serial, port and type.
void takeDevMapFields(tyDMXControl& e, const tyDev& d) {
  e.sPhysicalDev = d.sPhysicalDev;
  e.nDMXNumSerial = d.nDMXNumSerial;
  e.sDMXSerial = d.sDMXSerial;
  e.nDMXDevPtr = d.nPhysDevPtr;
  e.bDummy = d.bDummy;
  e.nDMXPort = d.nDMXPort;
  if (e.nDMXDevPtr >= 0) e.nDMXDevType = getDMXDevTypeForPhysDev(e.nDMXDevPtr);
}

// A device the map does not bind keeps none of another map's bindings: a
// port kept would widen the port range and let its cues light that port of
// an interface another device has open, where a production opened on this
// map lights nothing.
void clearDevMapFields(tyDMXControl& e) {
  e.nDevMapDevPtr = -1;
  e.sPhysicalDev.clear();
  e.nDMXNumSerial = 0;
  e.sDMXSerial.clear();
  e.nDMXDevPtr = -1;
  e.nDMXDevType = 0;
  e.bDummy = false;
  e.nDMXPort = 0;
}

struct tyDevSource {
  const tyProd& rProd;
  const std::vector<tyDev>& aDevs;
  int nDevMapId;
  bool bForEditor;
  int devMapDev(int nDevGrp, const std::string& sLogicalDev) const {
    return bForEditor ? getDevMapDevPtrForDevChgsLogicalDev(nDevGrp, sLogicalDev, -1)
                      : getDevMapDevPtrForLogicalDev(nDevGrp, sLogicalDev);
  }
  const tyDev* dev(int d) const { return d >= 0 && d < static_cast<int>(aDevs.size()) ? &aDevs[d] : nullptr; }
};

int mapIdOf(const std::vector<tyDevMap>& maps, int nPtr) {
  return nPtr >= 0 && nPtr < static_cast<int>(maps.size()) ? maps[nPtr].nDevMapId : 0;
}

tyDevSource devSource(bool bForEditor) {
  if (bForEditor)
    return {grProdForDevChgs, gaDevForDevChgs, mapIdOf(gaDevMapForDevChgs, grProdForDevChgs.nDevMapCPtr), true};
  return {grProd, gaDev, mapIdOf(gaDevMap, grProd.nDevMapCPtr), false};
}

// The interface an entry is bound to by the device map, as findInterface
// looks it up.
bool sameBinding(const tyDMXControl& a, const tyDMXControl& b) {
  return a.sPhysicalDev == b.sPhysicalDev && a.nDMXNumSerial == b.nDMXNumSerial && a.sDMXSerial == b.sDMXSerial &&
         a.bDummy == b.bDummy;
}

// An entry rebuilt for another device map (or one that lacks its device)
// lets go of the interface it holds open: kept, its handle would take the
// frames of the new binding to the old interface, and that interface, still
// marked open, would never be opened again for an entry bound to it.
void releaseMovedInterface(int e, const tyDMXControl& rBefore) {
  tyDMXControl& c = gaDMXControl[e];
  if (rBefore.nFTHandle == 0 || (c.nDevMapDevPtr >= 0 && sameBinding(c, rBefore))) return;
  const int nBound = c.nDevMapDevPtr >= 0 ? c.nDMXDevPtr : -1;
  c.nDMXDevPtr = rBefore.nDMXDevPtr;  // the interface the handle is of
  closeDMXDev(e);
  c.nDMXDevPtr = nBound;
}

int entryFor(int nDevType, const std::string& sLogicalDev) {
  const int e = getDMXControlPtrForLogicalDev(nDevType, sLogicalDev);
  return e >= 0 ? e : getBlankDMXControlEntry();
}

void loadCueCtrlEntries(const tyDevSource& src) {
  for (int n = 0; n < JIX_MAX_CUE_CTRL_LOGICAL_DEV; n++) {
    const tyCueCtrlLogicalDev& p = src.rProd.aCueCtrlLogicalDevs[n];
    if (p.nDevType != JIX_DEVTYPE_DMX_IN) continue;
    const std::string sName = "C" + std::to_string(n + 1);
    const int d = src.devMapDev(JIX_DEVGRP_CUE_CTRL, sName);
    const tyDev* pDev = src.dev(d);
    if (!pDev) {
      // Not served under this map: an entry kept from another lets go of its
      // interface, and with it the "DMX Control Enabled" it gave.
      if (const int k = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_IN, sName); k >= 0) {
        const tyDMXControl rBefore = gaDMXControl[k];
        clearDevMapFields(gaDMXControl[k]);
        releaseMovedInterface(k, rBefore);
      }
      continue;
    }
    const int e = entryFor(JIX_DEVTYPE_DMX_IN, sName);
    const tyDMXControl rBefore = gaDMXControl[e];
    tyDMXControl& c = gaDMXControl[e];
    c.bInUse = true;
    c.nDevType = JIX_DEVTYPE_DMX_IN;
    c.nDevNo = n;
    c.sLogicalDev = sName;
    c.nDevMapDevPtr = d;
    c.nDevMapId = src.nDevMapId;
    takeDevMapFields(c, *pDev);
    c.nDMXPref = p.nDMXPref;
    c.nDMXTrgCtrl = p.nDMXTrgCtrl;
    c.nDMXTrgValue = p.nDMXTrgValue;
    for (int k = 0; k < JIX_DMX_CMD_COUNT && k < static_cast<int>(p.aDMXCommand.size()); k++)
      c.aDMXCmdChannel[k] = p.aDMXCommand[k];
    if (gnDMXInControlPtr == -1) gnDMXInControlPtr = e;
    releaseMovedInterface(e, rBefore);
  }
}

void loadLightingEntries(const tyDevSource& src) {
  for (int n = 0; n < JIX_MAX_LIGHTING_LOGICAL_DEV; n++) {
    const tyLightingLogicalDev& p = src.rProd.aLightingLogicalDevs[n];
    if (p.nDevType != JIX_DEVTYPE_DMX_OUT) continue;
    const int d = src.devMapDev(JIX_DEVGRP_LIGHTING, p.sLogicalDev);
    const int e = entryFor(JIX_DEVTYPE_DMX_OUT, p.sLogicalDev);
    const tyDMXControl rBefore = gaDMXControl[e];
    tyDMXControl& c = gaDMXControl[e];
    c.bInUse = true;
    c.nDevType = JIX_DEVTYPE_DMX_OUT;
    c.nDevNo = n;
    c.sLogicalDev = p.sLogicalDev;
    c.nDevMapId = src.nDevMapId;
    if (const tyDev* pDev = src.dev(d)) {
      c.nDevMapDevPtr = d;
      takeDevMapFields(c, *pDev);
    } else {
      clearDevMapFields(c);
    }
    c.bCueCtrlActive = false;
    releaseMovedInterface(e, rBefore);
  }
}

// Whether the production still names the entry's device: a lighting device
// by its name, a DMX-in one by its cue-control slot.
bool namedByProd(const tyProd& rProd, const tyDMXControl& e) {
  if (e.nDevType == JIX_DEVTYPE_DMX_OUT) {
    for (const tyLightingLogicalDev& p : rProd.aLightingLogicalDevs)
      if (p.nDevType == JIX_DEVTYPE_DMX_OUT && p.sLogicalDev == e.sLogicalDev) return true;
    return false;
  }
  for (int n = 0; n < JIX_MAX_CUE_CTRL_LOGICAL_DEV; n++)
    if (rProd.aCueCtrlLogicalDevs[n].nDevType == JIX_DEVTYPE_DMX_IN && e.sLogicalDev == "C" + std::to_string(n + 1))
      return true;
  return false;
}

// A named entry without a handle of its own that is bound to the same
// interface as a gone one (a renamed device's new entry, or one reading
// through the gone one's handle), or -1.
int heirOf(const tyProd& rProd, int nGone) {
  const tyDMXControl& g = gaDMXControl[nGone];
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) {
    const tyDMXControl& c = gaDMXControl[i];
    if (i == nGone || !c.bInUse || c.nFTHandle != 0 || c.nDevMapDevPtr < 0 || !namedByProd(rProd, c)) continue;
    if (sameBinding(c, g) || (c.nDMXDevPtr >= 0 && c.nDMXDevPtr == g.nDMXDevPtr)) return i;
  }
  return -1;
}

// An entry of a device the production no longer names gives up its place:
// kept, it would take a removed device's frames to its interface and be
// found first for its slot's device number. Its open interface passes to an
// entry still bound there (a rename keeps sending without the interface
// being closed and opened again); with none, the interface is closed.
void releaseEntriesGone(const tyProd& rProd) {
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) {
    tyDMXControl& g = gaDMXControl[i];
    if (!g.bInUse || namedByProd(rProd, g)) continue;
    if (const int h = g.nFTHandle != 0 ? heirOf(rProd, i) : -1; h >= 0) {
      tyDMXControl& c = gaDMXControl[h];
      c.nFTHandle = g.nFTHandle;
      c.nDMXDevPtr = g.nDMXDevPtr;
      c.nDMXDevType = g.nDMXDevType;
      c.bIgnoreFirstFrame = g.bIgnoreFirstFrame;
      if (c.nDevType == g.nDevType) c.bCueCtrlActive = g.bCueCtrlActive;
    } else {
      closeDMXDev(i);
    }
    gaDMXControl[i] = grDMXControlDef;
  }
}

// The interface of an entry by the device map's description and serials:
// the numeric serial first, then the serial text.
int findInterface(const tyDMXControl& e) {
  const int nLast = std::min(gnDMXDevs, static_cast<int>(gaDMXDevice.size()));
  if (e.nDMXNumSerial != 0)
    for (int i = 0; i < nLast; i++)
      if (gaDMXDevice[i].sName == e.sPhysicalDev && gaDMXDevice[i].nNumSerial == e.nDMXNumSerial) return i;
  for (int i = 0; i < nLast; i++)
    if (gaDMXDevice[i].sName == e.sPhysicalDev && gaDMXDevice[i].sSerial == e.sDMXSerial) return i;
  return -1;
}

// Opens a found interface for the entry, unless another entry has it open.
void openInterfaceForEntry(int nDMXControlPtr, int nDev) {
  tyDMXDevice& dev = gaDMXDevice[nDev];
  if (dev.bOpen) return;
  if (dev.bDummy) {
    dev.bOpen = true;
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 610);
    gaDMXControl[nDMXControlPtr].bIgnoreFirstFrame = false;
    return;
  }
  // The open may take seconds (retries, the two-port set-up): the send
  // thread is not held meanwhile; the handle is published once it is ready.
  const int h = FTDI_OpenDevice(dev.nFTDevIndex);
  dev.bOpen = h != 0;
  if (h == 0) {
    WMN_setStatusField(LangWithParams("Errors", "CannotOpen", LangWithParams("DMX", "DMXPort", std::to_string(nDev))),
                       kSevError, 0);
    return;
  }
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 611);
  tyDMXControl& e = gaDMXControl[nDMXControlPtr];
  e.nFTHandle = h;
  e.nDMXDevType = dev.nDMXDevType;
  e.bIgnoreFirstFrame = true;
}

// A DMX-in entry starts from an empty stack, takes the interface's current
// levels as its baseline and asks for changes only. It counts as active cue
// control once it reaches an open interface.
void startDMXInput(int nDMXControlPtr) {
  tyDMXControl& e = gaDMXControl[nDMXControlPtr];
  // Only one desk is served: another DMX-in device (a file may name two)
  // must not take the served desk's frames or levels for its own.
  if (nDMXControlPtr != gnDMXInControlPtr) {
    e.bCueCtrlActive = false;
    return;
  }
  clearDMXInStack();
  const int h = getDMXHandleForControlPtr(nDMXControlPtr);
  e.bCueCtrlActive = h != 0;
  if (h == 0) return;
  if (getDMXCurrValues(h)) e.bIgnoreFirstFrame = false;
  RequestSendDMXonChangeOnly(h);
}

// A DMX-in entry bound to an interface another entry already has open
// reads through that entry's handle, and counts as active cue control.
void shareOpenInterface(int nDMXControlPtr, int nDev) {
  {
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 619);
    gaDMXControl[nDMXControlPtr].nDMXDevPtr = nDev;
  }
  startDMXInput(nDMXControlPtr);
}

}  // namespace

void initDMXControl() {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 612);
  grDMXControlDef = tyDMXControl{};
  for (tyDMXControl& e : gaDMXControl) e = grDMXControlDef;
  gnMaxDMXControl = -1;
  gnDMXInControlPtr = -1;
}

int getBlankDMXControlEntry() {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 613);
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++)
    if (!gaDMXControl[i].bInUse) return i;
  const int n = gnMaxDMXControl + 1;
  if (static_cast<int>(gaDMXControl.size()) <= n) gaDMXControl.resize(static_cast<size_t>(n) + 1, grDMXControlDef);
  gnMaxDMXControl = n;
  return n;
}

void loadDMXControl(bool bForEditor) {
  // Lighting sub-cues are relinked at the end; the send thread reads the
  // table under the DMX-send mutex.
  CueListLock cueList(kSiteDMXControl);
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 614);
  gnDMXInControlPtr = -1;
  const tyDevSource src = devSource(bForEditor);
  loadCueCtrlEntries(src);
  loadLightingEntries(src);
  // The editor's working copy may yet be undone or left unapplied: the live
  // cues keep their devices' entries until the production itself changes.
  if (!bForEditor) releaseEntriesGone(src.rProd);
  redimDMXArraysIfRequired();
  setDMXControlPtrsForAllSubs();
}

// The device editors ask by slot. A device renamed or removed in the
// editor's working copy keeps its entry (the live cues use it until Apply)
// with the slot's number: the entry of the device the slot now holds comes
// first, so that the editor's opening and blackout act on its binding.
int getDMXControlPtrForDevNo(int nDevType, int nDevNo) {
  if (nDevType == JIX_DEVTYPE_DMX_OUT && nDevNo >= 0 && nDevNo < JIX_MAX_LIGHTING_LOGICAL_DEV) {
    const tyLightingLogicalDev& p = grProdForDevChgs.aLightingLogicalDevs[static_cast<size_t>(nDevNo)];
    if (p.nDevType == JIX_DEVTYPE_DMX_OUT && !p.sLogicalDev.empty())
      if (const int e = getDMXControlPtrForLogicalDev(nDevType, p.sLogicalDev);
          e >= 0 && gaDMXControl[static_cast<size_t>(e)].nDevNo == nDevNo)
        return e;
  }
  for (int i = 0; i < static_cast<int>(gaDMXControl.size()); i++)
    if (gaDMXControl[i].nDevType == nDevType && gaDMXControl[i].nDevNo == nDevNo) return i;
  return -1;
}

int getDMXControlPtrForLogicalDev(int nDevType, const std::string& sLogicalDev) {
  for (int i = 0; i < static_cast<int>(gaDMXControl.size()); i++)
    if (gaDMXControl[i].nDevType == nDevType && gaDMXControl[i].sLogicalDev == sLogicalDev) return i;
  return -1;
}

void setDMXControlPtrForSub(int pSubPtr) {
  if (pSubPtr < 0 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (!s.bSubTypeK) return;
  s.nDMXControlPtr = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, s.sLTLogicalDev);
  // A blackout on stopping acts only for a sub-cue whose device is bound.
  s.bLTDevAvailable = s.nDMXControlPtr >= 0;
}

void setDMXControlPtrsForAllSubs() {
  for (int c = 1; c <= gnLastCue; c++) {
    bool bHasLighting = false;
    for (int s = aCue[c].nFirstSubIndex; s > 0 && !bHasLighting; s = aSub[s].nNextSubIndex)
      bHasLighting = aSub[s].bSubTypeK;
    if (!bHasLighting) continue;
    for (int s = aCue[c].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) setDMXControlPtrForSub(s);
  }
}

// A buffer laid out from another first port takes the new layout: each
// port still in the range keeps its levels, a port new to it starts at 0.
// Left in place, a port's levels would be sent to its neighbour's universe.
template <typename T>
void moveToPortLayout(std::vector<T>& a, int nOldFirst, int nNewFirst, int nNewPorts) {
  std::vector<T> b(a.size());
  if (!a.empty()) b[0] = a[0];
  for (int p = std::max(nOldFirst, nNewFirst); p < nNewFirst + nNewPorts; p++) {
    const size_t nFrom = static_cast<size_t>(p - nOldFirst) * kChannels, nTo = static_cast<size_t>(p - nNewFirst) * kChannels;
    for (size_t c = 1; c <= kChannels && nFrom + c < a.size() && nTo + c < b.size(); c++) b[nTo + c] = a[nFrom + c];
  }
  a.swap(b);
}

void redimDMXArraysIfRequired() {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 615);
  // The buffers' first port as they are laid out now (1 when none is bound).
  const int nOldFirst = gnFirstDMXOutPort > 0 ? gnFirstDMXOutPort : 1;
  gnFirstDMXOutPort = gnLastDMXOutPort = 0;
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) {
    const tyDMXControl& e = gaDMXControl[i];
    // An entry the device map does not bind has no port (0): taken as the
    // lowest, it would shift every bound port out of the buffers.
    if (!e.bInUse || e.nDevType != JIX_DEVTYPE_DMX_OUT || e.nDMXPort < 1) continue;
    if (gnFirstDMXOutPort == 0 || gnFirstDMXOutPort > e.nDMXPort) gnFirstDMXOutPort = e.nDMXPort;
    if (gnLastDMXOutPort < e.nDMXPort) gnLastDMXOutPort = e.nDMXPort;
  }
  // Highest index Size; the buffers never shrink.
  const size_t n = static_cast<size_t>(gnLastDMXOutPort - gnFirstDMXOutPort + 1) * kChannels + 1;
  if (gaDMXPreSubValues.size() < n) gaDMXPreSubValues.resize(n, 0);
  if (gaDMXSendData.size() < n) gaDMXSendData.resize(n, 0);
  if (grDMXChannelItems.aDMXChannelItem.size() < n) grDMXChannelItems.aDMXChannelItem.resize(n);
  if (grDMXFadeItems.aFadeItem.size() < n) grDMXFadeItems.aFadeItem.resize(n);
  // The fade entries name their port and channel, and find their index anew.
  const int nNewFirst = gnFirstDMXOutPort > 0 ? gnFirstDMXOutPort : 1;
  if (nNewFirst == nOldFirst) return;
  const int nPorts = gnFirstDMXOutPort > 0 ? gnLastDMXOutPort - gnFirstDMXOutPort + 1 : 1;
  moveToPortLayout(gaDMXSendData, nOldFirst, nNewFirst, nPorts);
  moveToPortLayout(gaDMXPreSubValues, nOldFirst, nNewFirst, nPorts);
  moveToPortLayout(grDMXChannelItems.aDMXChannelItem, nOldFirst, nNewFirst, nPorts);
}

void openDMXDev(int nDMXControlPtr) {
  if (!validEntry(nDMXControlPtr)) return;
  tyDMXControl& e = gaDMXControl[nDMXControlPtr];
  int nDev = findInterface(e);
  {
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 616);
    e.nDMXDevPtr = nDev;
    if (nDev >= 0) e.bDummy = gaDMXDevice[nDev].bDummy;
  }
  if (nDev >= 0) openInterfaceForEntry(nDMXControlPtr, nDev);
  if (e.nDevType == JIX_DEVTYPE_DMX_IN) startDMXInput(nDMXControlPtr);
  if (e.nDevType == JIX_DEVTYPE_DMX_OUT && nDev >= 0) gbDMXBlackoutPending = true;
}

void openDMXDevs() {
  // Only the interfaces opened now are blacked out: a mark left by one
  // opened on its own earlier (the device editor's check) would black out
  // the lights of a running show at some later, unrelated opening.
  gbDMXBlackoutPending = false;
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) {
    const tyDMXControl& e = gaDMXControl[i];
    if (!e.bInUse || e.nDevMapDevPtr < 0 || e.sPhysicalDev.empty()) continue;
    const int nDev = findInterface(e);
    if (nDev < 0 || !gaDMXDevice[nDev].bOpen) openDMXDev(i);
    else if (e.nDevType == JIX_DEVTYPE_DMX_IN && !e.bCueCtrlActive) shareOpenInterface(i, nDev);
  }
  if (gbDMXBlackoutPending) {
    blackOutAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(kBlackoutWaitMs));
    gbDMXBlackoutPending = false;
  }
  setDMXEnabled(0);
}

void closeDMXDev(int nDMXControlPtr) {
  if (!validEntry(nDMXControlPtr)) return;
  tyDMXControl& e = gaDMXControl[nDMXControlPtr];
  if (!e.bInUse) return;
  // An entry reading through another's handle has none to close, but no
  // longer serves as cue control.
  if (e.nFTHandle == 0) {
    e.bCueCtrlActive = false;
    return;
  }
  if (e.nDevType == JIX_DEVTYPE_DMX_IN && guiIsWindow(WMN)) guiRemoveWindowTimer(WMN, kDMXReceiveTimer);
  int h;
  {
    // The send thread writes no more frames to the handle once it is taken.
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 617);
    h = e.nFTHandle;
    e.nFTHandle = 0;
    if (e.nDMXDevPtr >= 0 && e.nDMXDevPtr < static_cast<int>(gaDMXDevice.size()))
      gaDMXDevice[e.nDMXDevPtr].bOpen = false;
    e.nDMXDevPtr = -1;
    e.bCueCtrlActive = false;
  }
  FT_Close(h);
}

void closeDMXDevs() {
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) closeDMXDev(i);
}

int getDMXHandleForControlPtr(int nDMXControlPtr) {
  if (!validEntry(nDMXControlPtr)) return 0;
  const tyDMXControl& e = gaDMXControl[nDMXControlPtr];
  if (e.nFTHandle != 0 || e.nDMXDevPtr < 0) return e.nFTHandle;
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++)
    if (gaDMXControl[i].bInUse && gaDMXControl[i].nFTHandle != 0 && gaDMXControl[i].nDMXDevPtr == e.nDMXDevPtr)
      return gaDMXControl[i].nFTHandle;
  return 0;
}

std::string getDMXInfo() {
  if (!gbDMXAvailable) return "";
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++)
    if (gaDMXControl[i].bCueCtrlActive) return "DMX Control Enabled";
  return "";
}

// DMX input is polled after every window event; the timer is not needed.
void setDMXReceiveTimer() {}

std::string decodeDMXDefFadeAction(int n) { return codecDecode(kDefFadeAction, n, "Prod"); }
int encodeDMXDefFadeAction(const std::string& s) { return codecEncode(kDefFadeAction, s, grSubDef.nLTDefFadeAction); }
std::string decodeDMXFadeOutOthersAction(int n) { return codecDecode(kFadeOutOthersAction, n, "None"); }
int encodeDMXFadeOutOthersAction(const std::string& s) {
  return codecEncode(kFadeOutOthersAction, s, grSubDef.nLTFadeOutOthersAction);
}
std::string decodeDMXCommandL(int n) { return Lang("Remote", decodeDMXCommand(n)); }
