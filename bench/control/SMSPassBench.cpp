// The control thread's pass with 32 items playing on the outside audio
// server (the stand-in server, a python3 program on the loopback): each pass
// advances the cues and polls the server for the track status, track times
// and crosspoint gains of every playing item, waiting for the answers. The
// engine's rendering and the main thread's turn are left out of the timing.
// Mean and longest pass over 1,000 passes, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "AudioServer.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

using showtest::ShowRunner;

constexpr int kItems = 32;

int itemsPlaying() {
  int n = 0;
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].nAudState == JIX_CUE_STATE_PLAYING) n++;
  return n;
}

void BM_ControlPassWith32ServerItemsPlaying(benchmark::State& state) {
  jixtest::AudioServer server(jixtest::AudioServerSetup{{{"Card A", 2, 8, 48000}}, 8, 8, 2 * kItems});
  if (server.port() <= 0) {
    state.SkipWithError("the stand-in server did not start");
    return;
  }
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string sTone = show->constTone("tone.wav", showtest::framesOf(30000), 0.01f);  // outlasts the passes
  const int q1 = show->addCue("Q1");
  for (int i = 0; i < kItems; i++) show->addAudioSub(q1, {sTone});
  gnSMSDefaultPort = server.port();
  grDriverSettings.bSMSOnThisMachine = true;
  gsAppDataPath = show->home_.path() + "/AppData/";
  show->startAudio();
  gnDefaultAudioDriver = JIX_DRV_SMS_ASIO;
  std::string sError;
  show->loadShow(&sError);
  show->go();
  for (int i = 0; i < 5; i++) {
    server.advance(showtest::kStepMs);
    show->step();
  }
  if (gnCurrAudioDriver != JIX_DRV_SMS_ASIO || itemsPlaying() != kItems) {
    state.SkipWithError(("the items do not play on the server: " + sError).c_str());
    return;
  }
  double dTotalUs = 0, dLongestUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    server.advance(showtest::kStepMs);
    JIX_Audio_Render(static_cast<DWORD>(show->stepFrames()));
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    doControlThreadPass();
    const double dUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    dTotalUs += dUs;
    dLongestUs = std::max(dLongestUs, dUs);
    show->mainThreadTurn();
    state.ResumeTiming();
  }
  if (itemsPlaying() != kItems) state.SkipWithError("the items stopped playing during the passes");
  if (grSMS.sTrackTimeCommand.empty()) state.SkipWithError("the passes did not poll the server");
  state.counters["mean_us"] = dTotalUs / static_cast<double>(state.iterations());
  state.counters["longest_us"] = dLongestUs;
  closeSMSConnection();
  show.reset();
  gnSMSDefaultPort = 20000;
}
BENCHMARK(BM_ControlPassWith32ServerItemsPlaying)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
