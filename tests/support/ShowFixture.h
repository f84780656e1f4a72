#pragma once
// A whole show on the WAV-file device and the virtual clock. A test builds a
// production of audio-file cues from tones it writes itself, saves it and
// loads it as the program does (the device map is made on the first load),
// then runs it in steps of 20 ms: the engine renders 20 ms, the control
// thread makes one pass, and the main thread takes its turn (MIDI input,
// deferred requests, grouped starts, request bits). Both rest as the
// program's threads do: while nothing is due, a step leaves out the pass
// (or the turn) until its next due time or a wake, so every show is also run
// as the resting program runs it. Every cue state change is logged
// with the frame at which it happened; the rendered file is read back at the
// end. The tests pump the main thread's turn themselves: there is no window.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "TempHome.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

namespace showtest {

constexpr int kRate = 48000;
constexpr int kStepMs = 20;
constexpr int kStepFrames = kRate * kStepMs / 1000;
constexpr int64_t framesOf(int64_t ms) { return ms * kRate / 1000; }

// One change of a cue's state, at the frame rendered when it happened.
struct tyStateChange {
  int64_t qFrame;
  int nCue;
  int nOldState;
  int nNewState;
};

// An audio-file item as a test asks for it (times in ms, -2 not set).
struct tyItemSpec {
  std::string sFile;
  std::string sOutput = "Front";
  std::string sDBLevel = "0";
  int nStartAt = -2, nEndAt = -2;
  int nFadeInTime = -2, nFadeOutTime = -2;
  int nFadeInType = 2, nFadeOutType = 2;  // linear unless asked
};

// The show itself, without the test framework (the benchmarks use it too).
class ShowRunner {
public:
  ShowRunner();
  ~ShowRunner();
  ShowRunner(const ShowRunner&) = delete;
  ShowRunner& operator=(const ShowRunner&) = delete;
  // Stops the show's threads that outlive its cues (DMX send, the picture
  // blender), as close-down does, and waits for them; the window layer may
  // go only after this, since the blender draws into its images and canvases.
  void stopShowThreads();
  // Taken from the state derivation while this runner runs.
  void noteStateChange(const tyStateChange& c) { log_.push_back(c); }

  // ---- Media, written into the show's folder; the full path is returned.
  // Stereo frames whose samples tell their own frame index (AudioTestSupport).
  std::string indexTone(const std::string& sName, int64_t nFrames, int64_t nBase = 0);
  // Stereo frames of one constant value.
  std::string constTone(const std::string& sName, int64_t nFrames, float fValue);
  // A stereo PCM WAV file as recorders and editors write them: nBits 16 or
  // 24 at nRate, sample fnSample(frame, channel) in -1..1, rounded; nBits 32
  // gives a float WAV.
  std::string pcmWav(const std::string& sName, int nRate, int nBits, int64_t nFrames,
                     const std::function<double(int64_t, int)>& fnSample);
  // A FLAC file of a WAV file's samples, made by ffmpeg; empty when it failed.
  std::string flacOf(const std::string& sWav, const std::string& sName);
  // Any bytes under a name (for truncated and unsupported files).
  std::string rawFile(const std::string& sName, const std::string& sBytes);
  // A standard MIDI file of one track that holds middle C (velocity 64)
  // for nQuarters quarter notes at 120 bpm, 500 ms each (1 to 34).
  std::string midiNote(const std::string& sName, int nQuarters);

  // ---- The production.
  // An audio output of the production on channels sOutputs ("1-2", "3-4")
  // of the WAV-file device, which gets as many channels as the outputs need.
  // Outputs are added before the first load, in the order of their channels.
  void addOutput(const std::string& sName, const std::string& sOutputs);
  int addCue(const std::string& sLabel, int nActivationMethod = 0);
  // An audio-file sub-cue with one item; returns the sub-cue.
  int addAudioSub(int nCue, const tyItemSpec& item);
  // A sub-cue of any type letter with the file defaults, appended to the
  // cue; its type's own fields are then set by the test. Returns it.
  int addSub(int nCue, const std::string& sSubType);
  // An audio-file item appended to a sub-cue's items (a playlist's next
  // file, say); returns the item.
  int addItem(int nSub, const tyItemSpec& item);
  // The item of a sub-cue (its first).
  int itemOf(int nSub) const;
  // Slot 0 of control-send sub-cue nSub plays the MIDI file sFile on the
  // MIDI output sDevice; returns the item that holds the file.
  int addMidiFileMessage(int nSub, const std::string& sFile, const std::string& sDevice);
  // A playlist sub-cue on device slot 0 (Front, 0 dB) with one item per
  // file, each at the sub-cue's level; returns the sub-cue.
  int addPlaylist(int nCue, const std::vector<std::string>& files);
  // A level change of device 0 of the first sub-cue of cue sTarget to
  // sLevel (dB, relative when bRelative) and fPan over nTime ms of curve
  // nType; returns the sub-cue.
  int addLevelChange(int nCue, const std::string& sTarget, const std::string& sLevel, int nTime, int nType,
                     bool bRelative = false, float fPan = 0.0f);
  // Saves the production and loads it through the program's load; false
  // (with the reason in sError) when the save or the load failed.
  bool loadShow(std::string* sError = nullptr);
  // Loads a production file as it stands (the outputs added must be those of
  // the file); false with the reason in sError when the load failed.
  bool openShow(const std::string& sFile, std::string* sError = nullptr);

  // ---- Running.
  // The rate the WAV-file device is opened at (before the first load; 48 kHz
  // unless set). Steps, frames and the program's clock follow it.
  void setDeviceRate(int nRate);
  int deviceRate() const { return nDevRate_; }
  int64_t devFrames(int64_t nMs) const { return nMs * nDevRate_ / 1000; }
  int64_t stepFrames() const { return devFrames(kStepMs); }
  // Whether the outputs have mixers (the preference UseBASSMixer; before the
  // first load). Without, each item's channels play on the device itself.
  void useMixers(bool bUse);
  // One step: render 20 ms, one control-thread pass, the main thread's turn
  // (each left out while it rests).
  void step();
  // Whether the steps let the pass and the turn rest (true unless set).
  void restAsTheThreadsDo(bool bRest) { bRest_ = bRest; }
  // Whether the main thread's turn also does the event loop's timecode work
  // (the chase of timecode-activated cues, the received timecode's display
  // and its standstill); off unless set, for the shows that call it
  // themselves after each step.
  void serveTimecodeInTheTurn(bool bServe) { bServeTimecode_ = bServe; }
  // The control passes and main-thread turns the steps have run so far.
  int64_t passesRun() const { return nPasses_; }
  int64_t turnsRun() const { return nTurns_; }
  // Renders nFrames with no control pass and no main-thread turn, so that
  // every later pass falls nFrames later against the sound.
  void shiftPasses(int64_t nFrames);
  void run(int nMs);
  // Steps until pred holds, at most nLimitMs; true when it held.
  bool runUntil(const std::function<bool()>& pred, int nLimitMs);
  // A second press of a button (a tool-bar or standard button), as an
  // operator who means two presses makes it: the time the show must run on
  // before a click on the gadget, when it is the button whose click the
  // event loop took last, for the click to fall past the double-click time
  // (a sooner one is the second half of a double click, which is dropped);
  // 0 for any other gadget.
  int msToPressAgain(int nGadget) const;
  // The main thread's turn alone (without rendering).
  void mainThreadTurn();
  // Frames rendered since the audio started (the rendered file's frames).
  int64_t frame() const;
  // The operator's Go (the button) and the main thread's turn after it;
  // returns the frame it was given at.
  int64_t go();
  // Steps until the cue is in the state, at most nLimitMs; true when it is.
  bool reaches(int nCue, int nState, int nLimitMs);
  // The program's wall clock (local time in ms since 1970) standing at
  // qLocalMs at the show's first frame and running on with the frames
  // rendered, until this runner goes.
  void startWallClockAt(int64_t qLocalMs);
  // Local time in ms since 1970 of a date and time.
  static int64_t localMs(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);

  // The audio engine and the queues as the program's start-up leaves them
  // (done by the first load).
  void startAudio();
  // The outputs whose device-map entry is not on the channels asked for.
  std::string outputsNotAsAsked() const;

  // ---- Outside control.
  // A cue-control network device of the production: a TCP server (or with
  // nProtocol 1 a UDP server) on the loopback address and nPort. Added
  // before the first load: the load puts
  // it into the device map it makes, the port is set in that map entry as
  // the operator sets it, and the load's own start of the network opens the
  // server, which the real network thread then serves. Returns the device's
  // cue-control slot (-1 when every slot is taken).
  int addNetworkCueControl(int nPort, int nProtocol = 0);
  // MIDI cue-control devices of a loaded production (the file names its
  // cue-control devices C1 to C4) bound to MIDI input ports by name in every
  // map, as the operator binds them; the device map is saved and the
  // production opened again, so that its load opens the ports. False (with
  // the reason in sError) when the map was not saved or the load failed.
  // A MIDI Show Control cue-control device of the production in the slot,
  // named C1 to C4 for slots 0 to 3: device id 1, command format 0x10
  // (lighting). Bound to a port by bindMidiCueControl after the load.
  tyCueCtrlLogicalDev& addMscCueControl(int nSlot);
  bool bindMidiCueControl(const std::vector<std::pair<std::string, std::string>>& aDevToPort,
                          std::string* sError = nullptr);
  // Lighting (DMX out) and DMX cue-control devices of a loaded production
  // bound to DMX interfaces (indexes of gaDMXDevice) and ports in the
  // control map, as the operator binds them; the map is saved and the
  // production opened again, so that its load opens the interfaces. False
  // (with the reason in sError) when the map was not saved or the load failed.
  struct tyDMXBinding {
    std::string sLogicalDev;  // a lighting device, or "C1" to "C4"
    int nDMXDev;
    int nPort = 1;
  };
  bool bindDMXDevices(const std::vector<tyDMXBinding>& aBindings, std::string* sError = nullptr);
  // The network control entry of the device in the slot, -1 none.
  int networkCueControlEntry(int nSlot) const;
  // Steps while pred does not hold, at most once per millisecond of real
  // time (the virtual clock runs at most about twenty times real time while
  // an outside program is awaited), for at most nWallMs of wall-clock time;
  // true when it held.
  bool stepUntilInRealTime(const std::function<bool()>& pred, int nWallMs);
  // The network thread stopped and every network connection closed.
  void stopNetwork();

  // ---- What happened.
  // The frame at which the cue first entered the state, -1 never.
  int64_t frameOfState(int nCue, int nState) const;
  // The states the cue went through, in order.
  std::vector<int> statesOf(int nCue) const;
  // Closes the devices and reads the rendered file.
  audiotest::tyWav heard();
  void closeDevices();
  // Message boxes shown since the last call ("title\ttext" lines).
  std::string takeBoxes();

  jixtest::TempHome home_;
  std::string folder_;
  std::string sShowFile_;
  std::string sBoxLog_;
  std::string sHeard_;
  std::vector<tyStateChange> log_;
  std::vector<std::pair<std::string, std::string>> outputs_;  // name, channels
  int nChannels_ = 2;
  int nDevRate_ = kRate;
  bool bUseMixers_ = true;
  bool bAudioStarted_ = false;
  int64_t qFirstFrame_ = 0;
  int nSavedBuildDate_ = 0;
  std::vector<std::pair<int, int>> netCueCtrl_;  // cue-control slot, port

private:
  void bindNetworkCueControl();
  // As the threads decide after a pass or a turn: the wake count taken
  // before, and the time it rests until (0: due on its beat).
  bool controlPassDue() const;
  bool mainTurnDue() const;
  bool bRest_ = true;
  bool bServeTimecode_ = false;
  uint64_t nPassMark_ = ~uint64_t{0}, nTurnMark_ = 0;  // the first step passes
  int64_t qTurnRestsUntil_ = 0;
  int64_t nPasses_ = 0, nTurns_ = 0;
};

// ---- Checks of the rendered file.
// Frames from..from+count-1 of channel ch hold an index file's frames
// first..; the first frame that does not (or lies past the end), -1 none.
inline int64_t firstWrongIndex(const audiotest::tyWav& w, int ch, int64_t from, int64_t first, int64_t count) {
  for (int64_t i = 0; i < count; i++)
    if (from + i >= w.frames() || audiotest::indexOf(w.at(from + i, ch)) != first + i) return from + i;
  return -1;
}

// Whether every frame from..to-1 of channel 0 was rendered and holds v.
inline bool holds(const audiotest::tyWav& w, int64_t from, int64_t to, float v) {
  if (to > w.frames()) return false;
  for (int64_t f = from; f < to; f++)
    if (w.at(f, 0) != v) return false;
  return true;
}

// Whether the cue is playing in any way.
inline bool active(int nCue) { return isActiveState(aCue[nCue].nCueState); }

// Closes the connection to the outside audio server (call it while the
// server still answers) and forgets its group, its playbacks and what it
// said of itself: a show that follows in the same process starts as on a
// server met for the first time.
void leaveAudioServer();

class ShowFixture : public ::testing::Test, public ShowRunner {
protected:
  ShowFixture();
  // A window layer the test started goes with it: a test that follows in
  // the same process starts as a fresh program does, where a question that
  // nobody answers would wait on a window.
  ~ShowFixture() override;
  // Stops the show's threads (stopShowThreads): a fixture that stops the
  // window layer in its own TearDown calls this one first.
  void TearDown() override;
  // loadShow, failing the test when the production does not load.
  void load();

private:
  bool bGuiBefore_ = false;
};

}  // namespace showtest
