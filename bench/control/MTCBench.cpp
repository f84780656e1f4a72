// The quarter-frame timing of the timecode sender: 25 fps timecode sent for
// a long run (60 s unless --benchmark_context=mtc_seconds=N asks for another
// length) on the MIDI layer's loopback port, each quarter frame timed where
// it arrives on the loopback input. Run with the timecode thread at normal
// priority and at real-time priority (SCHED_FIFO, which the system may
// refuse without the right: the counter realtime_granted says what
// happened). Reported: the spacing of the sets (due every 80 ms) and of the
// eight quarter frames within a set (the thread's wait of 9 ms), as mean,
// standard deviation and worst case, and the sets that came later than
// 100 ms after the one before.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/ControlStates.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "startup/Lang.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex gmArrived;
std::vector<Clock::time_point> gaArrived;  // one per quarter frame, in order

void arrivedProc(HMIDIIN, unsigned wMsg, std::uintptr_t, std::uintptr_t p1, std::uintptr_t) {
  if (wMsg != MIM_DATA || (p1 & 0xFF) != 0xF1) return;
  std::lock_guard<std::mutex> lock(gmArrived);
  gaArrived.push_back(Clock::now());
}

int runSeconds() {
  const auto* pContext = benchmark::internal::GetGlobalContext();
  if (pContext) {
    const auto it = pContext->find("mtc_seconds");
    if (it != pContext->end()) return std::max(1, std::atoi(it->second.c_str()));
  }
  return 60;
}

std::set<int> taskIds() {
  std::set<int> a;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') a.insert(std::atoi(e->d_name));
    closedir(d);
  }
  return a;
}

struct tyStats {
  double dMean = 0, dSd = 0, dMax = 0, dMin = 0;
};
tyStats statsOf(const std::vector<double>& a) {
  tyStats s;
  if (a.empty()) return s;
  for (double d : a) s.dMean += d;
  s.dMean /= static_cast<double>(a.size());
  for (double d : a) s.dSd += (d - s.dMean) * (d - s.dMean);
  s.dSd = std::sqrt(s.dSd / static_cast<double>(a.size()));
  s.dMax = *std::max_element(a.begin(), a.end());
  s.dMin = *std::min_element(a.begin(), a.end());
  return s;
}

void setUpTimecodeSub() {
  aCue.ensureSize(4);
  aSub.ensureSize(4);
  aAud.ensureSize(4);
  aCue[1] = tyCue{};
  aSub[1] = tySub{};
  gnLastCue = gnLastSub = 1;
  gnLastAud = 0;
  aCue[1].sCue = "Q1";
  aCue[1].nFirstSubIndex = 1;
  tySub& s = aSub[1];
  s.bSubTypeU = true;
  s.nCueIndex = 1;
  s.nNextSubIndex = -1;
  s.nMTCStartTime = 1 << 24;
  s.nMTCFrameRate = 2;
}

void BM_MTCQuarterFrameSpread(benchmark::State& state) {
  const bool bRealTime = state.range(0) != 0;
  const int nSeconds = runSeconds();
  LoadLanguage("ENUS", 0);
  midiLoopbackUse({"MTC Bench"});
  loadArrayMidiDevs();
  openWinmm();
  gnMidiSendState = 1;
  setUpTimecodeSub();
  double dGranted = 0;
  std::vector<Clock::time_point> a;
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(gmArrived);
      gaArrived.clear();
    }
    HMIDIIN hIn = 0;
    midiInOpen(&hIn, 0, reinterpret_cast<std::uintptr_t>(&arrivedProc), 0, CALLBACK_FUNCTION);
    midiInStart(hIn);
    resetMTCSendSettings();
    const std::set<int> before = taskIds();
    grMTCSendControl.nPortNo = 0;
    openMTCCuesPortAndWaitIfReqd(false);
    // The timecode thread is the one that appeared: at normal priority it
    // is put back to the ordinary policy; at real time it keeps what the
    // system granted.
    int nTid = 0;
    for (int t : taskIds())
      if (!before.count(t)) nTid = t;
    if (nTid > 0 && !bRealTime) {
      sched_param p{};
      sched_setscheduler(nTid, SCHED_OTHER, &p);
      setpriority(PRIO_PROCESS, static_cast<id_t>(nTid), 0);
    }
    dGranted = nTid > 0 && sched_getscheduler(nTid) == SCHED_FIFO ? 1 : 0;
    {
      std::lock_guard<std::recursive_mutex> lock(gmMTCSendMutex);
      initMTCSendControlForSub(1);
      setMTCSendRequest(JIX_MTC_REQ_START);
    }
    createOrResumeAThread(JIX_THREAD_MTC_CUES);
    std::this_thread::sleep_for(std::chrono::seconds(nSeconds));
    setMTCSendRequest(JIX_MTC_REQ_CLOSE_PORT);
    const auto tEnd = Clock::now() + std::chrono::seconds(5);
    while (isThreadAlive(JIX_THREAD_MTC_CUES) && Clock::now() < tEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    midiInClose(hIn);
    std::lock_guard<std::mutex> lock(gmArrived);
    a = gaArrived;
  }
  const size_t nSets = a.size() / 8;
  std::vector<double> aSetGap, aPieceGap;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (size_t k = 0; k < nSets; k++) {
    for (size_t i = 1; i < 8; i++) aPieceGap.push_back(ms(a[8 * k + i] - a[8 * k + i - 1]));
    if (k > 0) aSetGap.push_back(ms(a[8 * k] - a[8 * k - 8]));
  }
  const tyStats sets = statsOf(aSetGap), pieces = statsOf(aPieceGap);
  double dLate = 0, dWorstDev = 0;
  for (double d : aSetGap) {
    if (d > 100.0) dLate++;
    dWorstDev = std::max(dWorstDev, std::fabs(d - 80.0));
  }
  state.counters["seconds"] = nSeconds;
  state.counters["realtime_granted"] = dGranted;
  state.counters["sets"] = static_cast<double>(nSets);
  state.counters["set_gap_mean_ms"] = sets.dMean;
  state.counters["set_gap_sd_ms"] = sets.dSd;
  state.counters["set_gap_min_ms"] = sets.dMin;
  state.counters["set_gap_max_ms"] = sets.dMax;
  state.counters["set_gap_worst_dev_ms"] = dWorstDev;
  state.counters["sets_late_over_100ms"] = dLate;
  state.counters["qf_gap_mean_ms"] = pieces.dMean;
  state.counters["qf_gap_sd_ms"] = pieces.dSd;
  state.counters["qf_gap_max_ms"] = pieces.dMax;
  resetMTCSendSettings();
  closeMidiPorts();
  gnMidiSendState = 0;
}

}  // namespace

// Argument: 0 normal priority, 1 real-time priority.
BENCHMARK(BM_MTCQuarterFrameSpread)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
