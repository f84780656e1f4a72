/*
 * Plays a parsed sequence in real time on a thread per player: run() sleeps in waitUntil() until
 * the next event is due, then passes its bytes through sendBytes() to the function that was set or
 * to the numbered output port. Commands come in on other threads, and pause, stop, seek and
 * destruction go through halt(), which ends and joins the thread before touching what it used.
 * mMutex guards a player's mode and position, gSendMutex the send function and the open ports, and
 * gPlayersMutex the set of players.
 */
#include "SmfPlayer.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Midi.h"

namespace {

std::mutex gSendMutex;
SmfSend gfnSend;
std::atomic<double (*)()> gpfnClock{nullptr};

double nowMs() {
  if (auto pfn = gpfnClock.load()) return pfn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The output ports the players opened, by device number; 0 where the
// port could not be opened (a dummy or missing port plays silently).
std::map<int, HMIDIOUT> gaOutPort;

// Called with gSendMutex held, which guards gaOutPort. A failed opening is remembered as 0 too, so
// a missing port is tried once and not at every message.
HMIDIOUT outPort(int nPort) {
  const auto it = gaOutPort.find(nPort);
  if (it != gaOutPort.end()) return it->second;
  HMIDIOUT h = 0;
  if (nPort < 0 || midiOutOpen(&h, static_cast<unsigned>(nPort), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) h = 0;
  gaOutPort[nPort] = h;
  return h;
}

// A channel message goes out packed, anything else (SysEx) as it stands.
MMRESULT sendOnHandle(HMIDIOUT h, const std::vector<uint8_t>& aBytes) {
  if (aBytes[0] < 0xF0 && aBytes.size() <= 3) {
    std::uint32_t nMsg = 0;
    // The first byte goes lowest: 90 3C 64 becomes 0x643C90.
    for (size_t i = 0; i < aBytes.size(); i++) nMsg |= static_cast<std::uint32_t>(aBytes[i]) << (8 * i);
    return midiOutShortMsg(h, nMsg);
  }
  std::vector<char> aData(aBytes.begin(), aBytes.end());
  MIDIHDR hdr;
  hdr.lpData = aData.data();
  hdr.dwBufferLength = static_cast<std::uint32_t>(aData.size());
  const MMRESULT nPrepared = midiOutPrepareHeader(h, &hdr, sizeof hdr);
  if (nPrepared != MMSYSERR_NOERROR) return nPrepared;
  const MMRESULT nSent = midiOutLongMsg(h, &hdr, sizeof hdr);
  midiOutUnprepareHeader(h, &hdr, sizeof hdr);
  return nSent;
}

void sendToPort(int nPort, const std::vector<uint8_t>& aBytes) {
  if (aBytes.empty()) return;
  const HMIDIOUT h = outPort(nPort);
  if (h == 0 || sendOnHandle(h, aBytes) != MMSYSERR_INVALHANDLE) return;
  // The port layer has let go of its handles since the port was opened (it
  // was started again): open the port anew and send there.
  gaOutPort.erase(nPort);
  if (const HMIDIOUT hAgain = outPort(nPort)) sendOnHandle(hAgain, aBytes);
}

void sendBytes(int nPort, const std::vector<uint8_t>& aBytes) {
  std::lock_guard<std::mutex> lock(gSendMutex);
  // The function runs under gSendMutex, so messages of several players never overlap in it, and it
  // must not call setSmfSend itself, which takes the same lock.
  if (gfnSend) gfnSend(nPort, aBytes.data(), aBytes.size());
  else sendToPort(nPort, aBytes);
}

}  // namespace

void setSmfSend(SmfSend fnSend) {
  std::lock_guard<std::mutex> lock(gSendMutex);
  gfnSend = std::move(fnSend);
}

void setSmfClock(double (*pfnNowMs)()) { gpfnClock.store(pfnNowMs); }

namespace {
// Every player there is, for the tests' question whether they have caught up.
std::mutex gPlayersMutex;
std::set<SmfPlayer*> gPlayers;
}  // namespace

bool smfPlayersCaughtUp(double dNowMs) {
  if (!gpfnClock.load()) return true;  // the players keep real time by themselves
  std::lock_guard<std::mutex> lock(gPlayersMutex);
  return std::all_of(gPlayers.begin(), gPlayers.end(), [&](SmfPlayer* p) { return p->caughtUp(dNowMs); });
}

SmfPlayer::SmfPlayer(SmfSequence rSeq) : mSeq(std::move(rSeq)) {
  std::lock_guard<std::mutex> lock(gPlayersMutex);
  gPlayers.insert(this);
}

SmfPlayer::~SmfPlayer() {
  {
    // Taken off the set first, so that smfPlayersCaughtUp cannot reach a player that is being torn
    // down.
    std::lock_guard<std::mutex> lock(gPlayersMutex);
    gPlayers.erase(this);
  }
  halt(Mode::Stopped);
}

bool SmfPlayer::caughtUp(double dNowMs) {
  std::lock_guard<std::mutex> lock(mMutex);
  return meMode != Mode::Playing || mdClockSeenMs >= dNowMs;
}

std::string SmfPlayer::mode() {
  std::lock_guard<std::mutex> lock(mMutex);
  switch (meMode) {
    case Mode::Playing: return "playing";
    case Mode::Paused: return "paused";
    default: return "stopped";
  }
}

int SmfPlayer::positionMs() {
  std::lock_guard<std::mutex> lock(mMutex);
  double dMs = mdPosMs;
  if (meMode == Mode::Playing) dMs += nowMs() - mdStartMs;
  return static_cast<int>(std::lround(std::min(dMs, mSeq.dLengthMs)));
}

void SmfPlayer::play() {
  std::unique_lock<std::mutex> lock(mMutex);
  if (meMode == Mode::Playing) return;
  lock.unlock();
  // Assigning to a std::thread that is still joinable ends the program, so the finished thread is
  // joined before mThread is used again.
  if (mThread.joinable()) mThread.join();  // a player that reached the end
  lock.lock();
  meMode = Mode::Playing;
  mbHalt = false;
  // Forgets the time seen in an earlier run, which could otherwise count as caught up before the
  // new thread has looked at the clock.
  mdClockSeenMs = -1e300;
  mdStartMs = nowMs();
  mThread = std::thread(&SmfPlayer::run, this);
}

void SmfPlayer::pause() { halt(Mode::Paused); }

void SmfPlayer::stop() { halt(Mode::Stopped); }

void SmfPlayer::seek(int nMs) {
  std::unique_lock<std::mutex> lock(mMutex);
  const Mode eNext = meMode == Mode::Stopped ? Mode::Stopped : Mode::Paused;
  lock.unlock();
  // The thread must have ended before mnNext is set, as it advances that index itself.
  halt(eNext);
  lock.lock();
  mdPosMs = std::clamp(static_cast<double>(nMs), 0.0, mSeq.dLengthMs);
  // The first event at or after the position comes next: with events at 480, 500, 500 and 520, a
  // seek to 500 gives index 1, so both events at 500 are sent.
  const auto it = std::lower_bound(mSeq.aEvents.begin(), mSeq.aEvents.end(), mdPosMs,
                                   [](const SmfEvent& e, double d) { return e.dMs < d; });
  mnNext = static_cast<size_t>(it - mSeq.aEvents.begin());
}

// Stops the thread where it is, keeping its position, and silences what it left sounding.
void SmfPlayer::halt(Mode eNext) {
  std::unique_lock<std::mutex> lock(mMutex);
  if (meMode == Mode::Playing) {
    // The start position plus the time played: begun at 0 when the clock read 1000 and halted at
    // 1250, the position is 250.
    mdPosMs = std::min(mSeq.dLengthMs, mdPosMs + nowMs() - mdStartMs);
  }
  mbHalt = true;
  meMode = eNext;
  // Unlocked before the join, since the thread needs mMutex to wake from its wait or to come back
  // from a send. Once joined, it no longer touches maSounding, so the note-offs can be sent from
  // here.
  lock.unlock();
  mWake.notify_all();
  if (mThread.joinable()) mThread.join();
  sendNoteOffs();
}

bool SmfPlayer::waitUntil(std::unique_lock<std::mutex>& lock, double dDueMs) {
  if (auto pfn = gpfnClock.load()) {
    while (!mbHalt) {
      const double dNow = pfn();
      if (dNow >= dDueMs) break;
      mdClockSeenMs = dNow;  // what was due by then has gone out
      // Gives up the lock for the wait, which lets caughtUp() and halt() in between two looks at
      // the clock.
      mWake.wait_for(lock, std::chrono::milliseconds(1));
    }
    return mbHalt;
  }
  const Clock::time_point tDue(
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(dDueMs)));
  return mWake.wait_until(lock, tDue, [this] { return mbHalt; });
}

void SmfPlayer::run() {
  pthread_setname_np(pthread_self(), "MIDI file");
  std::unique_lock<std::mutex> lock(mMutex);
  // Copies, because halt() moves mdPosMs on while this thread may still be running. An event at
  // 400, played from position 250 at clock time 5000, is due at 5150.
  const double dFrom = mdPosMs;
  const double dStartMs = mdStartMs;
  auto dueAt = [&](double dMs) { return dStartMs + dMs - dFrom; };
  bool bEnded = false;
  while (!mbHalt) {
    if (mnNext == mSeq.aEvents.size()) {
      // After the last event the player still waits out the rest of the length, so it reads as
      // playing until the file's end.
      if (waitUntil(lock, dueAt(mSeq.dLengthMs))) break;
      meMode = Mode::Stopped;
      mdPosMs = mSeq.dLengthMs;
      bEnded = true;
      break;
    }
    const SmfEvent& e = mSeq.aEvents[mnNext];
    if (waitUntil(lock, dueAt(e.dMs))) break;
    // Counted before the lock is let go, so a halt during the send does not make the next play()
    // repeat this event. The send itself runs unlocked to keep mode() and positionMs() from
    // waiting on the port.
    mnNext++;
    lock.unlock();
    trackNotes(e.aBytes);
    sendBytes(mnPort, e.aBytes);
    lock.lock();
  }
  lock.unlock();
  // Sent here and not through halt(), which would make the thread join itself.
  if (bEnded) sendNoteOffs();
}

void SmfPlayer::trackNotes(const std::vector<uint8_t>& aBytes) {
  if (aBytes.size() != 3) return;
  const int nKind = aBytes[0] & 0xF0, nChannel = aBytes[0] & 0x0F;
  // A note-on with velocity 0 is a note-off by the MIDI standard, so 90 3C 00 clears note 60 on
  // channel 0.
  if (nKind == 0x90 && aBytes[2] > 0) maSounding[nChannel].set(aBytes[1]);
  else if (nKind == 0x80 || nKind == 0x90) maSounding[nChannel].reset(aBytes[1]);
}

void SmfPlayer::sendNoteOffs() {
  for (int nChannel = 0; nChannel < 16; nChannel++) {
    for (int nNote = 0; nNote < 128; nNote++) {
      if (!maSounding[nChannel].test(nNote)) continue;
      sendBytes(mnPort, {static_cast<uint8_t>(0x80 | nChannel), static_cast<uint8_t>(nNote), 0});
    }
    maSounding[nChannel].reset();
  }
}
