// MIDI cue control on a whole show: how soon a MIDI Show Control GO that
// arrives on a MIDI input (the layer's loopback back end, whose own thread
// delivers it to the input callback as a device's bytes would be) is
// rendered. The show runs in real time: a block of 20 ms is rendered once
// the wall clock has passed its end, followed by the control pass; between
// blocks the main loop's turn (the MIDI input reader first, then the
// deferred requests and request bits) runs every millisecond, as the event
// loop does when the callback's wake event ends its wait. The figure holds
// the layer's delivery, the wait for the main loop's turn and, on average,
// half a block of waiting for the next block.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RealTimeShow.h"
#include "ShowFixture.h"
#include "control/MIDI.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;

constexpr int kGos = 100;

// MIDI Show Control GO for a cue number, to every device and format.
std::vector<std::uint8_t> mscGo(int nCue) {
  std::vector<std::uint8_t> b = {0xF0, 0x7F, 0x7F, 0x02, 0x7F, 0x01};
  for (char ch : std::to_string(nCue)) b.push_back(static_cast<std::uint8_t>(ch));
  b.push_back(0xF7);
  return b;
}

void BM_MidiShowControlGoToFirstRenderedSample(benchmark::State& state) {
  for (auto _ : state) {
    midiLoopbackUse({"Desk"});
    loadArrayMidiDevs();
    initMidiControl();
    auto show = std::make_unique<ShowRunner>();
    show->addOutput("Front", "1-2");
    const std::string sTone = show->constTone("tone.wav", framesOf(40), 0.5f);
    for (int c = 1; c <= kGos; c++) {
      const int q = show->addCue("Q" + std::to_string(c));
      aCue[q].sMidiCue = std::to_string(c);
      show->addAudioSub(q, {sTone});
    }
    show->addMscCueControl(0);
    std::string sError;
    if (!show->loadShow(&sError) || !show->bindMidiCueControl({{"C1", "Desk"}}, &sError)) {
      state.SkipWithError(sError.c_str());
      return;
    }
    if (gaMidiInDevice.empty() || !gaMidiInDevice[0].hMidiIn) {
      state.SkipWithError("the cue-control port did not open");
      return;
    }
    benchshow::runGosToFirstSample(state, *show, kGos, [](int c) {
      midiLoopbackInject("Desk", mscGo(c));
      return true;
    });
    closeMidiPorts();
  }
}
BENCHMARK(BM_MidiShowControlGoToFirstRenderedSample)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
