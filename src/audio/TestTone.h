#pragma once
// The device editor's test tone and live-input test. The generator runs on
// the audio library's mixing thread; everything else on the main thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/JixAudio.h"

struct tyTestTone {
  bool bPlaying = false;
  int64_t qStartTime = 0;
  int64_t qStopTime = 0;
  int nDevMapDevPtr = -1;
  double dFrequency = 440.0;
  double dPhase = 0.0;
  double dSampleRate = 44100.0;
  uint32_t nStream = 0;
  int nDevNo = -1;
  int nMixerStreamPtr = -1;
  bool bScaleByTestLevel = false;
};
extern tyTestTone grTestTone;
extern std::string gsTestToneSMSChans;
extern std::string gsTestToneFadeTime;

// Read by the control thread's server poll too.
extern std::atomic<bool> gbLiveTestRunning;
extern int gnLiveTestInputDevPtr;
extern int gnLiveTestOutputDevPtr;
extern int gnLiveTestFirstInput;
extern std::string gsLiveTestStopCommand;

// The built-in test sound, a looping one-second 440 Hz WAV file.
const std::vector<uint8_t>& testSoundWav();
DWORD streamTestTone(HSTREAM hStream, void* pBuffer, DWORD nLength, void* pUser);
// Each gives 1 when the tone plays, else 0.
int playStreamProcTestTone(int nDevNo, float fLevel);
int playStreamProcTestToneToMixerStream(int nMixerStreamPtr, int nDevNo, float fLevel);
int playTestTone(int nDevNo, float fLevel);
// 0, the audio library's error code, or -100 when the slot has no device.
int playResFile(int nDevNo, float fLevel);
void stopTestTone();
void setTestToneLevel();
int doLiveTest(int nInputNo, int nOutputNo);
void stopLiveTest();
