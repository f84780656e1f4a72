// The FTDI-style calls over whichever back end is in use: the device list,
// the handle table, each handle's receive ring and reader thread, and the
// serialising of writers.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "DmxBackend.h"

namespace {

constexpr unsigned kDefaultTimeoutMs = 1000;
// The ring drops its oldest bytes beyond this, so an input nobody reads
// cannot grow without end (a full DMX frame is 519 bytes).
constexpr std::size_t kRingLimit = 1 << 20;
constexpr int kReadChunk = 4096;

std::atomic<void (*)()> gpfnReceiveNotify{nullptr};

// Bytes received and not yet read, oldest at the front. Filled by the reader thread or by the back
// end's callback, emptied by FT_Read and a receive purge, under m throughout.
struct tyRing {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::uint8_t> q;

  void push(const std::uint8_t* p, std::size_t n) {
    {
      std::lock_guard<std::mutex> g(m);
      q.insert(q.end(), p, p + n);
      // With 1,048,570 bytes held and 10 more pushed, the 4 oldest go and 1,048,576 stay.
      if (q.size() > kRingLimit) q.erase(q.begin(), q.begin() + static_cast<long>(q.size() - kRingLimit));
    }
    // Waiting readers may want different counts, so all wake and each checks its own. This and the
    // callback come after m is released, so a callback that asks for the queue size does not block
    // on it.
    cv.notify_all();
    if (void (*pfn)() = gpfnReceiveNotify.load()) pfn();
  }
  void clear() {
    std::lock_guard<std::mutex> g(m);
    q.clear();
  }
};

// One open interface. The table and each call in progress share ownership, so the object outlasts
// its removal from the table until the last user lets go.
struct tyHandle {
  std::unique_ptr<DmxPort> pPort;
  std::shared_ptr<tyRing> pRing = std::make_shared<tyRing>();
  // Writes, line and control calls and message brackets; recursive so that a
  // bracketing writer's own writes pass.
  std::recursive_mutex mWrite;
  // Held by the reader thread around each read; a receive purge waits on it.
  std::mutex mRead;
  // Atomic because FT_Read takes its time-out without holding mWrite, and so need not wait for a
  // writer.
  std::atomic<unsigned> nReadMs{kDefaultTimeoutMs};
  std::atomic<unsigned> nWriteMs{kDefaultTimeoutMs};
  std::atomic<bool> bStop{false};
  std::thread reader;
};

// Released before a handle's own locks are taken: those can be held through a slow write or a
// whole message, and calls on other handles must not wait for that.
std::mutex gm;  // the back end, the list and the handle table
std::unique_ptr<DmxBackend> gpBackend;
bool gbChosen = false;
std::vector<tyDmxDeviceInfo> gList;
std::map<FT_HANDLE, std::shared_ptr<tyHandle>> gHandles;
// Counts on even after FT_FreeLibrary, so the number of a closed handle is refused instead of
// reaching a device opened later.
FT_HANDLE gnNextHandle = 1;

// Under gm.
DmxBackend* chosenBackend() {
  if (!gbChosen) {
    // Set before the attempt, so a library that failed to load is not tried again until
    // FT_FreeLibrary. With both variables set, the simulated interfaces win.
    gbChosen = true;
    if (std::getenv("JIX_DMX_SIMULATED")) gpBackend = dmxSimulatedBackend();
    else if (!std::getenv("JIX_DMX_NO_LIBRARY")) gpBackend = dmxFtdiBackend();
  }
  return gpBackend.get();
}

// Returns a shared reference, not a bare pointer, so that an FT_Close on another thread cannot
// destroy the handle under the caller.
std::shared_ptr<tyHandle> find(FT_HANDLE h) {
  std::lock_guard<std::mutex> g(gm);
  auto it = gHandles.find(h);
  return it == gHandles.end() ? nullptr : it->second;
}

// Polls the port until bStop is set. The raw pointer holds because closeHandle joins this thread
// while its caller still has a reference.
void readLoop(tyHandle* pH) {
  pthread_setname_np(pthread_self(), "DMX read");
  std::vector<std::uint8_t> buf(kReadChunk);
  while (!pH->bStop.load()) {
    int n;
    {
      std::lock_guard<std::mutex> g(pH->mRead);
      n = pH->pPort->read(buf.data(), kReadChunk);
    }
    if (n > 0) pH->pRing->push(buf.data(), static_cast<std::size_t>(n));
    else std::this_thread::sleep_for(std::chrono::milliseconds(n < 0 ? 10 : 1));
  }
}

void closeHandle(const std::shared_ptr<tyHandle>& pH) {
  // The order matters: the reader must have ended before the port it reads closes, and taking
  // mWrite then waits for another thread's write or bracketed message to finish.
  pH->bStop.store(true);
  if (pH->reader.joinable()) pH->reader.join();
  std::lock_guard<std::recursive_mutex> g(pH->mWrite);
  pH->pPort->close();
}

// Closes every handle and empties the list; the back end stays.
void closeAll() {
  std::map<FT_HANDLE, std::shared_ptr<tyHandle>> handles;
  {
    std::lock_guard<std::mutex> g(gm);
    // The table is emptied under gm but the handles are closed outside it: joining a reader while
    // holding gm could deadlock if its receive callback looks up a handle.
    handles.swap(gHandles);
    gList.clear();
  }
  for (auto& [h, pH] : handles) closeHandle(pH);
}
// Runs a line or control call under the handle's write lock.
template <typename Fn>
FT_STATUS control(FT_HANDLE h, Fn fn) {
  std::shared_ptr<tyHandle> pH = find(h);
  if (!pH) return FT_INVALID_HANDLE;
  // The lock is recursive, so these calls also pass inside the same thread's message bracket,
  // while other threads wait for its end.
  std::lock_guard<std::recursive_mutex> g(pH->mWrite);
  return fn(*pH->pPort) ? FT_OK : FT_IO_ERROR;
}

void copyText(char* dst, std::size_t cap, const std::string& s) {
  if (!dst) return;
  std::size_t n = 0;
  for (char ch : s) {
    if (n + 1 >= cap) break;
    const unsigned char u = static_cast<unsigned char>(ch);
    dst[n++] = u >= 0x20 && u < 0x7F ? ch : '?';  // ASCII, as the driver gives it
  }
  dst[n] = 0;
}

}  // namespace

void dmxSetReceiveNotify(void (*pfnNotify)()) { gpfnReceiveNotify.store(pfnNotify); }

DmxBackend* dmxBackend() {
  std::lock_guard<std::mutex> g(gm);
  return chosenBackend();
}

void dmxUseBackend(std::unique_ptr<DmxBackend> pBackend) {
  // Open ports came from the back end about to be replaced, so they close before it is destroyed.
  closeAll();
  std::lock_guard<std::mutex> g(gm);
  gpBackend = std::move(pBackend);
  // Marks the choice as made, so the environment variables are not consulted, even when the
  // pointer given is null.
  gbChosen = true;
}

bool FT_LoadLibrary() { return dmxBackend() != nullptr; }

// A later FT_LoadLibrary chooses the back end again.
void FT_FreeLibrary() {
  closeAll();
  std::lock_guard<std::mutex> g(gm);
  gpBackend.reset();
  gbChosen = false;
}

FT_STATUS FT_CreateDeviceInfoList(unsigned* pCount) {
  std::lock_guard<std::mutex> g(gm);
  DmxBackend* b = chosenBackend();
  // The old list goes even when the new one cannot be read. A bus that reads but has no interfaces
  // is FT_OK with a count of 0.
  gList.clear();
  const bool bRead = b && b->list(gList);
  if (pCount) *pCount = static_cast<unsigned>(gList.size());
  return bRead ? FT_OK : FT_DEVICE_NOT_FOUND;
}

FT_STATUS FT_ListDevices(unsigned* pCount, void*, unsigned nFlags) {
  if (!(nFlags & FT_LIST_NUMBER_ONLY)) return FT_INVALID_PARAMETER;
  return FT_CreateDeviceInfoList(pCount);
}

FT_STATUS FT_GetDeviceInfoDetail(unsigned nIndex, unsigned* pFlags, unsigned* pType, unsigned* pId,
                                 unsigned* pLocId, char* sSerial, char* sDescription, FT_HANDLE* pHandle) {
  std::lock_guard<std::mutex> g(gm);
  if (nIndex >= gList.size()) return FT_DEVICE_NOT_FOUND;
  const tyDmxDeviceInfo& d = gList[nIndex];
  if (pFlags) *pFlags = 0;
  if (pType) *pType = 0;
  if (pId) *pId = 0;
  // The location is just the list index, and the handle below is given as 0 even when the
  // interface is open.
  if (pLocId) *pLocId = nIndex;
  if (pHandle) *pHandle = 0;
  copyText(sSerial, 128, d.sSerial);
  copyText(sDescription, 256, d.sDescription);
  return FT_OK;
}

FT_STATUS FT_Open(int nIndex, FT_HANDLE* pHandle) {
  if (!pHandle) return FT_INVALID_PARAMETER;
  *pHandle = 0;
  auto pH = std::make_shared<tyHandle>();
  // A weak reference, so bytes delivered after the handle is gone find no ring and are dropped.
  std::weak_ptr<tyRing> wRing = pH->pRing;
  DmxReceive fnReceive = [wRing](const std::uint8_t* p, std::size_t n) {
    if (std::shared_ptr<tyRing> r = wRing.lock()) r->push(p, n);
  };
  {
    std::lock_guard<std::mutex> g(gm);
    DmxBackend* b = chosenBackend();
    // The index check and the open share one hold of gm, so the list cannot be replaced between
    // them.
    if (!b || nIndex < 0 || nIndex >= static_cast<int>(gList.size())) return FT_DEVICE_NOT_FOUND;
    pH->pPort = b->open(nIndex, fnReceive);
    if (!pH->pPort) return FT_DEVICE_NOT_OPENED;
    *pHandle = gnNextHandle++;
    gHandles[*pHandle] = pH;
  }
  if (pH->pPort->needsReader()) pH->reader = std::thread(readLoop, pH.get());
  return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE h) {
  std::shared_ptr<tyHandle> pH;
  {
    std::lock_guard<std::mutex> g(gm);
    auto it = gHandles.find(h);
    if (it == gHandles.end()) return FT_INVALID_HANDLE;
    pH = it->second;
    // Removing the entry under gm lets only one of two closing threads go on; the other gets
    // FT_INVALID_HANDLE.
    gHandles.erase(it);
  }
  closeHandle(pH);
  return FT_OK;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE h, unsigned nReadMs, unsigned nWriteMs) {
  std::shared_ptr<tyHandle> pH = find(h);
  if (!pH) return FT_INVALID_HANDLE;
  // Stored before mWrite is taken, so the next FT_Read uses the new value even while a long
  // message is being written. A read already waiting keeps its old deadline.
  pH->nReadMs.store(nReadMs);
  pH->nWriteMs.store(nWriteMs);
  std::lock_guard<std::recursive_mutex> g(pH->mWrite);
  pH->pPort->setTimeouts(nReadMs, nWriteMs);
  return FT_OK;
}

FT_STATUS FT_Purge(FT_HANDLE h, unsigned nMask) {
  std::shared_ptr<tyHandle> pH = find(h);
  if (!pH) return FT_INVALID_HANDLE;
  bool bOk = true;
  if (nMask & FT_PURGE_RX) {
    std::lock_guard<std::mutex> g(pH->mRead);
    bOk = pH->pPort->purge(FT_PURGE_RX) && bOk;
    pH->pRing->clear();
  }
  if (nMask & FT_PURGE_TX) {
    std::lock_guard<std::recursive_mutex> g(pH->mWrite);
    // The purge stands left of &&, so the transmit side is purged even after the receive side
    // failed.
    bOk = pH->pPort->purge(FT_PURGE_TX) && bOk;
  }
  return bOk ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_ResetDevice(FT_HANDLE h) {
  return control(h, [](DmxPort& p) { return p.reset(); });
}
FT_STATUS FT_SetDivisor(FT_HANDLE h, unsigned short nDivisor) {
  // The rate is 3 MHz divided by this, so 0 describes none.
  if (nDivisor == 0) return FT_INVALID_PARAMETER;
  return control(h, [nDivisor](DmxPort& p) { return p.setDivisor(nDivisor); });
}
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE h, unsigned char nBits, unsigned char nStop, unsigned char nParity) {
  return control(h, [=](DmxPort& p) { return p.setLine(nBits, nStop, nParity); });
}
FT_STATUS FT_SetFlowControl(FT_HANDLE h, unsigned short nFlow, unsigned char, unsigned char) {
  return control(h, [nFlow](DmxPort& p) { return p.setFlowControl(nFlow); });
}
FT_STATUS FT_ClrRts(FT_HANDLE h) {
  return control(h, [](DmxPort& p) { return p.setRts(false); });
}
FT_STATUS FT_SetBreakOn(FT_HANDLE h) {
  return control(h, [](DmxPort& p) { return p.setBreak(true); });
}
FT_STATUS FT_SetBreakOff(FT_HANDLE h) {
  return control(h, [](DmxPort& p) { return p.setBreak(false); });
}

FT_STATUS FT_Write(FT_HANDLE h, const void* pData, unsigned n, unsigned* pWritten) {
  if (pWritten) *pWritten = 0;
  std::shared_ptr<tyHandle> pH = find(h);
  if (!pH) return FT_INVALID_HANDLE;
  if (n == 0) return FT_OK;
  if (!pData) return FT_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(pH->mWrite);
  // The deadline covers the port's write alone, not the wait for mWrite. A short write still
  // returns FT_OK, so *pWritten has to be compared with n.
  const int r = pH->pPort->write(static_cast<const std::uint8_t*>(pData), static_cast<int>(n),
                                 static_cast<int>(pH->nWriteMs.load()));
  if (r < 0) return FT_IO_ERROR;
  if (pWritten) *pWritten = static_cast<unsigned>(r);
  return FT_OK;
}

FT_STATUS FT_Read(FT_HANDLE h, void* pBuffer, unsigned n, unsigned* pRead) {
  if (pRead) *pRead = 0;
  std::shared_ptr<tyHandle> pH = find(h);
  if (!pH) return FT_INVALID_HANDLE;
  if (n == 0) return FT_OK;
  if (!pBuffer) return FT_INVALID_PARAMETER;
  tyRing& r = *pH->pRing;
  std::unique_lock<std::mutex> g(r.m);
  // The wait releases the ring's lock so that push can add bytes. If 5 are asked for and 3 have
  // come by the time-out, those 3 are returned with FT_OK. More than kRingLimit can never gather,
  // so such a request runs its full time.
  r.cv.wait_for(g, std::chrono::milliseconds(pH->nReadMs.load()), [&] { return r.q.size() >= n; });
  const std::size_t nGot = std::min<std::size_t>(n, r.q.size());
  std::copy(r.q.begin(), r.q.begin() + static_cast<long>(nGot), static_cast<std::uint8_t*>(pBuffer));
  r.q.erase(r.q.begin(), r.q.begin() + static_cast<long>(nGot));
  if (pRead) *pRead = static_cast<unsigned>(nGot);
  return FT_OK;
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE h, unsigned* pBytes) {
  if (pBytes) *pBytes = 0;
  std::shared_ptr<tyHandle> pH = find(h);
  if (!pH) return FT_INVALID_HANDLE;
  std::lock_guard<std::mutex> g(pH->pRing->m);
  if (pBytes) *pBytes = static_cast<unsigned>(pH->pRing->q.size());
  return FT_OK;
}

// The handles a thread holds brackets on, newest last: the end of a bracket
// unlocks the handle it locked even when the handle was closed meanwhile.
namespace {
// Kept per thread because a mutex must be unlocked by the thread that locked it.
thread_local std::vector<std::pair<FT_HANDLE, std::shared_ptr<tyHandle>>> tBrackets;
}  // namespace

void FT_BeginMessage(FT_HANDLE h) {
  std::shared_ptr<tyHandle> pH = find(h);
  // An unknown handle adds no entry, so the matching FT_EndMessage finds nothing to undo.
  if (!pH) return;
  pH->mWrite.lock();
  tBrackets.emplace_back(h, std::move(pH));
}

void FT_EndMessage(FT_HANDLE h) {
  // Searches from the newest entry, so nested brackets on a handle close one level each and
  // brackets on other handles stay.
  for (auto it = tBrackets.rbegin(); it != tBrackets.rend(); ++it) {
    if (it->first != h) continue;
    // Unlocked before the entry is erased, since that may drop the last reference and destroy the
    // mutex.
    it->second->mWrite.unlock();
    // A reverse iterator's base is one element past it, so the next one's base is the entry
    // itself: with handles 5, 7, 5 held, ending 5 erases the last.
    tBrackets.erase(std::next(it).base());
    return;
  }
}
