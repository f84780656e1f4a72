// The audio server's command round trip: one command line sent and its
// reply collected (the sender polling the reply slots every 2 ms, the
// network thread reading the socket), against the stand-in server (a python3
// program on the loopback). The figures are the program's and the stand-in's
// together: mean and longest over 10,000 exchanges, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "AudioServer.h"
#include "control/SMSControl.h"
#include "startup/Lang.h"

namespace {

void BM_SMSCommandRoundTrip(benchmark::State& state) {
  loadENUS();
  jixtest::AudioServer server;
  if (server.port() <= 0) {
    state.SkipWithError("the stand-in server did not start");
    return;
  }
  gnSMSDefaultPort = server.port();
  setSMSDefaults();
  openSMSConnection();
  if (grSMS.sReplyKeyword != "ok") {
    state.SkipWithError("the stand-in server did not greet");
    return;
  }
  double dTotalUs = 0, dLongestUs = 0;
  int nRefused = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    sendSMSCommandProc("config get version", 1, "bench", 0);
    const double dUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (grSMS.sReplyKeyword != "version") ++nRefused;
    dTotalUs += dUs;
    dLongestUs = std::max(dLongestUs, dUs);
  }
  closeSMSConnection();
  if (nRefused > 0) state.SkipWithError("some exchanges got no version reply");
  state.counters["mean_us"] = dTotalUs / static_cast<double>(state.iterations());
  state.counters["longest_us"] = dLongestUs;
}
BENCHMARK(BM_SMSCommandRoundTrip)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
