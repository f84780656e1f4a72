#pragma once
// Standard MIDI Files (formats 0 and 1, PPQN or SMPTE division) read into one
// time-ordered list of the bytes to send, each at its time in milliseconds
// after the tempo map is applied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SmfEvent {
  double dMs = 0;              // time from the start of the file
  std::vector<uint8_t> aBytes; // a channel message, or a whole SysEx (F0 ... F7)
};

struct SmfTempo {
  double dMs = 0;        // where this tempo starts
  int nMicrosPerQn = 0;  // microseconds per quarter note
};

struct SmfSequence {
  int nFormat = 0;
  int nTracks = 0;     // track chunks read
  bool bSmpte = false;
  int nFramesPerSec = 0;  // SMPTE only: 24, 25, 29 (30 drop-frame) or 30
  int nTicksPerUnit = 0;  // ticks per quarter note, or per SMPTE frame
  double dLengthMs = 0;   // up to the last event or end of track, whichever is later
  std::vector<SmfTempo> aTempo;  // never empty; the first starts at 0
  std::vector<SmfEvent> aEvents;
};

// False with a reason in sError when the bytes are not a playable file.
bool readSmf(const uint8_t* pData, size_t nSize, SmfSequence& rSeq, std::string& sError);
bool readSmfFile(const std::string& sFile, SmfSequence& rSeq, std::string& sError);
// The tempo in force at a time of the sequence (microseconds per quarter note).
int smfTempoAt(const SmfSequence& rSeq, double dMs);
