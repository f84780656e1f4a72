// The memory of the real program holding a large production, beside the
// demo production in the same run: productions of n audio-file cues (an
// audio-file sub-cue of one item each, all items playing one 16-bit PCM WAV
// file of 3 s), opened offscreen on the WAV-file device. Measured from
// outside, once the program has written its running state and had 3 s more:
// - "peak_mb" and "open_mb": the peak resident set (VmHWM) and the resident
//   set then (VmRSS);
// - "peak_over_open": the first over the second, what the opening takes
//   beyond what it keeps;
// - "base_mb": the demo's peak, the program's own memory;
// - "kb_per_cue": the large production's peak above the demo's, per cue.
// Environment: JIX_BENCH_PROGRAM runs another build of the program instead.
#include "ProgramRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace programrun;

struct tyMemory {
  double peakMb = 0, openMb = 0;
  bool bOk = false;
};

tyMemory openAndMeasure(const jixtest::TempHome& home, const std::string& sFile) {
  tyMemory r;
  const pid_t pid = startProgram(home, programPath(JIX_PROGRAM_PATH), sFile);
  if (pid < 0) return r;
  if (!waitForRunning(prefsOf(home), pid, std::chrono::seconds(300))) {
    stopProgram(pid);
    return r;
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));
  r.peakMb = peakRssMb(pid);
  r.openMb = statusMb(pid, "VmRSS");
  stopProgram(pid);
  r.bOk = r.peakMb > 0;
  return r;
}

// n cues, each an audio-file sub-cue of one item on the same WAV file; the
// production's path, "" when a file could not be written.
std::string writeCueProduction(const jixtest::TempHome& home, int nCues) {
  const std::string sFolder = home.path() + "/Large";
  fs::create_directories(sFolder);
  if (!wavchunks::writeSparsePcmWav(sFolder + "/track.wav", 16, 48000, 3)) return "";
  std::ofstream x(sFolder + "/Large.jix11", std::ios::binary);
  x << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production>\n   <Head>\n"
       "      <Title>Large</Title>\n      <Version>11.5.3</Version>\n      <Build>0</Build>\n"
       "      <PRLogicalDev0>Front</PRLogicalDev0>\n      <PRNumChans0>2</PRNumChans0>\n"
       "      <DfltDBLevel0>0.0</DfltDBLevel0>\n   </Head>\n";
  for (int i = 1; i <= nCues; i++) {
    const std::string n = std::to_string(i);
    x << "   <Cue>\n      <CueId>Q" << n << "</CueId>\n      <Description>Cue " << n
      << " of the show</Description>\n      <Sub>\n         <SubType>F</SubType>\n         <AudioFile>\n"
         "            <FileName>$(Cue)/track.wav</FileName>\n"
         "            <LogicalDev0>Front</LogicalDev0>\n            <DBLevel0>-6.0</DBLevel0>\n"
         "         </AudioFile>\n      </Sub>\n   </Cue>\n";
  }
  x << "</Production>\n";
  return x ? sFolder + "/Large.jix11" : "";
}

void BM_ProgramMemoryOfALargeProductionBesideTheDemo(benchmark::State& state) {
  const int nCues = static_cast<int>(state.range(0));
  tyMemory demo, large;
  for (auto _ : state) {
    {
      jixtest::TempHome home;
      demo = openAndMeasure(home, copyProduction(home, JIX_DEMO_DIR, "Demo.jix11"));
    }
    jixtest::TempHome home;
    const std::string sFile = writeCueProduction(home, nCues);
    if (sFile.empty()) {
      state.SkipWithError("the production's files could not be written");
      return;
    }
    large = openAndMeasure(home, sFile);
  }
  if (!demo.bOk || !large.bOk) {
    state.SkipWithError("the program did not reach its running state");
    return;
  }
  state.counters["peak_mb"] = large.peakMb;
  state.counters["open_mb"] = large.openMb;
  state.counters["peak_over_open"] = large.openMb > 0 ? large.peakMb / large.openMb : 0;
  state.counters["base_mb"] = demo.peakMb;
  state.counters["kb_per_cue"] = 1024.0 * (large.peakMb - demo.peakMb) / nCues;
}
BENCHMARK(BM_ProgramMemoryOfALargeProductionBesideTheDemo)
    ->ArgNames({"cues"})
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
