#pragma once
// Inside the MIDI layer: what a back end (the ALSA sequencer or the test
// loopback) gives the WinMM-style calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Midi.h"

struct MidiPortRef {
  std::string sName;  // at most 31 bytes
  int nClient = 0;    // the back end's address of the port
  int nPort = 0;
};

class MidiBackend {
 public:
  virtual ~MidiBackend() = default;
  virtual std::vector<MidiPortRef> listPorts(bool bInput) = 0;
  // Bytes arriving on an open input go to midiCoreReceive(token, ...) on the
  // back end's input thread; after closeIn returns none arrive for token.
  virtual bool openIn(const MidiPortRef& port, std::uintptr_t token) = 0;
  virtual void closeIn(std::uintptr_t token) = 0;
  virtual bool openOut(const MidiPortRef& port, std::uintptr_t token) = 0;
  virtual void closeOut(std::uintptr_t token) = 0;
  // One whole message (or any bytes); MIDIERR_NOTREADY when the queue is full.
  virtual MMRESULT send(std::uintptr_t token, const std::uint8_t* p, std::size_t n) = 0;
};

void midiCoreReceive(std::uintptr_t token, const std::uint8_t* p, std::size_t n);
// Null when the sequencer cannot be opened.
std::unique_ptr<MidiBackend> midiAlsaBackend();
std::unique_ptr<MidiBackend> midiLoopbackBackend(const std::vector<std::string>& names);
// A name cut to at most 31 bytes without splitting a UTF-8 character.
std::string midiPortName(const std::string& s);
