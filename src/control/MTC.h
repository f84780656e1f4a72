#pragma once
// MIDI timecode: the packed timecode value with its texts, rates and
// conversions; the sender, which runs on its own thread and alone owns the
// timecode output port; and the cues that start when received or sent
// timecode passes their start times.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/Midi.h"

struct tyProd;

// ---- Timecode values.
// Packed timecode: hours << 24 | minutes << 16 | seconds << 8 | frames.
// Frame-rate codes: 1 "24", 2 "25", 3 "29.97", 4 "30".

// The constants of one frame rate (any code but 1 to 3 takes those of 30 fps).
struct tyMTCRate {
  const char* sText;
  double dMsPerFrame;
  int nMsPerFrame;     // whole milliseconds per frame, -1 when not whole
  int nFramesPer100s;
  int nRateBits;       // the timecode rate (0 to 3) shifted left nine
  float fQFPeriod;     // milliseconds between two quarter frames
};
const tyMTCRate& getMTCRate(int nFrameRate);

// The high-resolution counter, filled once by initQPCIfReqd.
struct tyQPC {
  bool bInitialised{};
  bool bAvailable{};
  std::string sInfo{};  // for the diagnostic file
  double dNanoSecsPerTick{};
  double dMilliSecsPerTick{};
  int64_t qCost{};      // ticks taken by one counter reading
  int64_t qFrequency{};
};
extern tyQPC grQPC;
// True when a high-resolution counter is available.
bool initQPCIfReqd();
// The counter now (0 when there is none).
int64_t readMTCCounter();

int buildMTCTime(int nHours, int nMinutes, int nSeconds, int nFrames);
// hh:mm:ss:ff with exactly three ":"; anything else gives 0.
int encodeMTCTime(const std::string& sText);
std::string decodeMTCTime(int nPacked);
// At the frame rate the sender loaded last (frames count 0 ms before any).
int convertMTCTimeToMilliseconds(int nPacked);
int64_t convertMTCTimeToMicroseconds(int nPacked);
// Microseconds from a second's start to the start of its frame nFrames.
int64_t frameStartUs(int nFrames, int nFramesPer100s);
// The time the sender sent last, in milliseconds.
int getCurrMTCTimeInMilliseconds();
// A typed timecode field: true when valid, with its normalised text left in
// gsValidatedText; else an error box naming the field (main thread).
bool validateMTCField(const std::string& sValue, const std::string& sFieldName);
std::string decodeMTCFrameRate(int nCode);
std::string decodeMTCFrameRateL(int nCode);
int encodeMTCFrameRate(const std::string& sText);

// ---- Timecode sending.
constexpr int JIX_MTC_STATE_IDLE = 0;
constexpr int JIX_MTC_STATE_PRE_ROLL = 1;
constexpr int JIX_MTC_STATE_RUNNING = 2;
constexpr int JIX_MTC_STATE_PAUSED = 3;
constexpr int JIX_MTC_STATE_STOPPED = 4;

// Requests to the timecode thread, served in this order.
constexpr int JIX_MTC_REQ_OPEN_PORT = 0x01;
constexpr int JIX_MTC_REQ_START = 0x02;   // full frame, then quarter frames
constexpr int JIX_MTC_REQ_PAUSE = 0x04;
constexpr int JIX_MTC_REQ_RESUME = 0x08;
constexpr int JIX_MTC_REQ_REPOS = 0x10;   // full frame and pre-roll again
constexpr int JIX_MTC_REQ_STOP = 0x20;
constexpr int JIX_MTC_REQ_CLOSE_PORT = 0x40;

// Where the timecode is shown (MTCDispLocn of the operational mode).
constexpr int JIX_MTC_DISP_METERS = 0;
constexpr int JIX_MTC_DISP_WINDOW = 1;
// The custom window event that has the main thread show the sent timecode
// (data: 1 the meter area, 2 the timecode window).
constexpr int JIX_EVENT_MTC_SEND_DISPLAY = 65548;

// The timecode send control record. Fields other threads read without the
// send mutex are atomics.
struct tyMTCSendControl {
  std::atomic<bool> bActive{false};
  std::atomic<bool> bDisplayPending{false};
  std::atomic<int> nSubPtr{-1};
  std::atomic<int> nRequests{0};
  std::atomic<int> nPortNo{-1};
  std::atomic<bool> bPortOpen{false};
  HMIDIOUT hPort{};
  int nPreRoll{};
  int nStartTime{};
  int64_t qStartTimeUs{};
  int nFrameRate{};
  int nDeviceId{};
  double dMsPerFrame{};
  int nMsPerFrame{};
  int nFramesPer100s{};
  int nQFWait{};
  std::atomic<int> nState{JIX_MTC_STATE_IDLE};
  int64_t qPreRollStart{};
  int64_t qRunStart{};
  int64_t qNextFramePair{};
  int nRateBits{};
  std::atomic<int> nHours{0}, nMinutes{0}, nSeconds{0}, nFrames{0};
  std::atomic<int> nDispPanel{-1};
  std::atomic<int> nDispTimeGadget{0};
};
extern tyMTCSendControl grMTCSendControl;
// Taken around every full frame, every set of quarter frames, every
// reposition, the start of a timecode sub-cue and every MIDI control send.
extern std::recursive_mutex gmMTCSendMutex;
// The meters show the sent, or else the received, timecode while these hold.
extern std::atomic<bool> gbMTCSendRunning;
extern std::atomic<bool> gbMTCReceiveRunning;

// The record back to its defaults (a new production, a closed port).
void resetMTCSendSettings();
// ORs request bits into the record for the timecode thread.
void setMTCSendRequest(int nBits);
// Asks the timecode thread to close its port and end, and waits for it (at
// most nWaitMs). Any thread but the timecode thread.
void closeMTCCuesPortAndWait(int nWaitMs);
void initMTCSendControlForSub(int pSubPtr);
void runMTCCuesThread();
std::string SendMTCFullFrame();
void SendMTCQuarterFrames();
std::string SendMTCFullFrameForRepos(bool bMutexHeld, bool bPreRoll, bool bKeepState);
void resumeMTC();
void stopMTC();
void reposMTC(int pSubPtr, int nPositionMs);
// The pre-roll left of the timecode being sent ("1.50 secs pre-roll"), empty
// outside a pre-roll.
std::string preRollText();
// A paused timecode sub-cue about to resume whose send record was reset
// meanwhile (its port closed and opened again, as a device change does) is
// loaded again, at the time its position stands for.
void reloadMTCSendForSubIfReqd(int pSubPtr);
void setMTCAtAudStartIfReqd(int pAudPtr);
void openMTCCuesPortIfReqd(int nPortNo);
void closeMTCCuesPort(int nPortNo);
void openMTCCuesPortAndWaitIfReqd(bool bReopen);
bool checkIfMTCCuesIncluded();
void drawMTCSend(bool bMeterArea, bool bWindow);
// The devices' close-down of MIDI: timecode output stopped, then every port
// closed.
void closeMidiPortsAndMTC();
// The port of the first of the production's first four control-send
// devices that is a MIDI output marked for timecode; -1 none.
int getMTCCuesPortNo();

// ---- Timecode-activated cues.
struct tyCueForMTC {
  int nCuePtr{};
  int nMTCStartTime{};
};
// The chase list of the timecode cues, switched on or off, in cue order, and
// the last index in use (-1 empty).
extern std::vector<tyCueForMTC> gaCueForMTC;
extern std::atomic<int> nLastCueForMTC;

// The chase record, shared with the MIDI input: the input writes the
// received times (a full frame: nCurrTime = its time, nPrevTime = that - 1,
// bReceiving set; assembled quarter frames: nCurrTime), the sender its own.
struct tyMTCReceive {
  std::string sLastFired{};
  std::atomic<bool> bReceiving{false};
  std::atomic<int> nCurrTime{-1};
  std::atomic<int> nPrevTime{-1};
  std::atomic<bool> bStopped{false};
  std::atomic<bool> bStopAtOnce{false};
  std::atomic<bool> bTimeReset{false};
  bool bStallStarted{};
  int64_t qStallStart{};
  int nStallTime{-1};  // the time the standstill watch began at
  int nMTCDevCtrlPtr{-1};
  std::string sMTCDevName{};
};
extern tyMTCReceive grMTCReceive;

void loadArrayCueForMTC();
void clearArrayCueForMTC();
// True when it played a cue.
bool checkArrayCueForMTC();
// "" when the timecode device rules hold for these devices and aCue().
std::string checkMTCIntegrity(const tyProd& rDevices);
void drawMTCReceive(bool bMeterArea);
// The main loop's timecode work after each event: the sent time's pending
// display and the chase of the timecode-activated cues.
void doMTCMainLoopWork();
// Whether that work has anything to do now: a display pending in the
// timecode window, received timecode running, or timecode-activated cues
// with the sender running or the time moved on. Timecode that has stopped,
// received or sent, leaves nothing to do until it moves again.
bool mtcMainLoopWorkDue();
// Whether the chase waits for received timecode to move: the input then
// wakes the main loop with each time it assembles.
bool mtcChaseWaitsForTheTime();
// Received timecode counts as stopped at once (its input was closed): its
// display goes and the main loop no longer turns for it.
void stopReceivedTimecode();
