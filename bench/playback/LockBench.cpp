// What taking and letting go of a mutex costs with the lock table written,
// beside the bare mutex: uncontended, on a thread of the table (the control
// thread's number), as the audio, video and control paths take them.
#include <benchmark/benchmark.h>

#include <mutex>

#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

namespace {

void BareRecursiveMutex(benchmark::State& state) {
  std::recursive_mutex m;
  for (auto _ : state) {
    std::lock_guard<std::recursive_mutex> lock(m);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BareRecursiveMutex);

void TableMutexLock(benchmark::State& state) {
  setThreadNo(JIX_THREAD_CONTROL);
  std::recursive_mutex m;
  for (auto _ : state) {
    MutexLock lock(JIX_MUTEX_DMX_SEND, m, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(TableMutexLock);

void CueListLockAndRelease(benchmark::State& state) {
  setThreadNo(JIX_THREAD_CONTROL);
  for (auto _ : state) {
    CueListLock lock(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CueListLockAndRelease);

}  // namespace
