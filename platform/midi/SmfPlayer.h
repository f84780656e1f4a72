#pragma once
// One opened MIDI file played on its own thread to a numbered output port.
// Modes: "playing", "paused", "stopped". Pause, stop, seek and the end of the
// player send note-offs for the notes it left sounding.
#include "SmfReader.h"

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Where the players' bytes go: the port number and the bytes of one message
// (a SysEx whole). Called on a player's thread, or on the thread of a command
// for note-offs. While none is set they go to the MIDI output of that
// number, opened at its first use; a port that cannot be opened stays silent.
using SmfSend = std::function<void(int nPort, const uint8_t* pBytes, size_t nBytes)>;
void setSmfSend(SmfSend fnSend);
// Tests: makes the players keep time by another clock (milliseconds from any
// origin) instead of the steady clock; a player then looks at it again every
// millisecond while it waits. nullptr goes back to the steady clock. Changed
// only while no player plays.
void setSmfClock(double (*pfnNowMs)());
// Tests on another clock: true once every playing player has looked at it
// at dNowMs or later, so that all it had to send by then has gone out.
bool smfPlayersCaughtUp(double dNowMs);

class SmfPlayer {
 public:
  explicit SmfPlayer(SmfSequence rSeq);
  ~SmfPlayer();
  SmfPlayer(const SmfPlayer&) = delete;
  SmfPlayer& operator=(const SmfPlayer&) = delete;

  const SmfSequence& sequence() const { return mSeq; }
  int port() const { return mnPort; }
  void setPort(int nPort) { mnPort = nPort; }
  std::string mode();
  int positionMs();
  // Plays from the current position (nothing happens when already playing).
  void play();
  void pause();
  void stop();
  // Moves to nMs (clamped to the file); a playing player is left paused.
  void seek(int nMs);
  // Not playing, or waiting with everything due by dNowMs sent.
  bool caughtUp(double dNowMs);

 private:
  using Clock = std::chrono::steady_clock;
  enum class Mode { Playing, Paused, Stopped };
  void run();
  // Waits under the lock until the clock reaches dDueMs; true when halted first.
  bool waitUntil(std::unique_lock<std::mutex>& lock, double dDueMs);
  void halt(Mode eNext);
  void trackNotes(const std::vector<uint8_t>& aBytes);
  void sendNoteOffs();

  const SmfSequence mSeq;
  std::atomic<int> mnPort{-1};  // read by the thread at each send
  std::mutex mMutex;
  std::condition_variable mWake;
  std::thread mThread;
  Mode meMode = Mode::Stopped;
  bool mbHalt = false;
  double mdPosMs = 0;     // the position when not playing, the start position while playing
  double mdStartMs = 0;    // the clock's time when play began at mdPosMs
  size_t mnNext = 0;      // the next event to send
  double mdClockSeenMs = -1e300;  // the test clock when the thread last went to wait
  std::array<std::bitset<128>, 16> maSounding{};  // touched by the thread only while it runs
};
