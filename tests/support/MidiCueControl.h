#pragma once
// One MIDI input taken for cue control for the scope, so that the cue-control
// summary of the status line has something to say; the inputs are put back
// as they were at the end.
#include <vector>

#include "control/MIDI.h"

namespace jixtest {

class MidiCueControl {
public:
  MidiCueControl() : nIn_(gnNumMidiInDevs), in_(gaMidiInDevice), ctrl_(gaMidiControl) {
    gnNumMidiInDevs = 1;
    gaMidiInDevice.resize(1);
    gaMidiInDevice[0].bCueControl = true;
    gaMidiControl.resize(1);
  }
  ~MidiCueControl() {
    gnNumMidiInDevs = nIn_;
    gaMidiInDevice = in_;
    gaMidiControl = ctrl_;
  }
  MidiCueControl(const MidiCueControl&) = delete;
  MidiCueControl& operator=(const MidiCueControl&) = delete;

private:
  int nIn_;
  std::vector<tyMidiDevice> in_;
  std::vector<tyMidiControl> ctrl_;
};

}  // namespace jixtest
