// A progress slider's request for a 60-minute file: the file-loader thread
// decodes it block by block with its progress counters moving, can be
// cancelled in mid-load, and drops files longer than the scan limit.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "GuiEnv.h"
#include "WaveformFixture.h"
#include "mainwin/SliderControl.h"
#include "playback/WorkerThreads.h"

namespace {

constexpr int kMinutes = 60;
constexpr int kRate = 4000;  // low, so the hour stays small on disk

// Polls (real time, generous) until cond holds.
template <class F>
bool eventually(F cond, int nSeconds = 120) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
  while (std::chrono::steady_clock::now() < tEnd) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return cond();
}

class FileLoader : public wavetest::Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    addToneItem(kMinutes * 60, kRate, {16384});
    nLimit_ = grEditingOptions.nFileScanMaxLength;
  }
  void TearDown() override {
    cancelAllLoadRequests();
    waitForAThreadToStop(JIX_THREAD_FILE_LOADER, 5000, false);
    grEditingOptions.nFileScanMaxLength = nLimit_;
    Production::TearDown();
  }
  int state() const { return std::atomic_ref<int>(aFileData[1].nSamplesArrayState).load(); }
  bool requested() const { return std::atomic_ref<bool>(aFileData[1].bLoadForSlider).load(); }
  // What a progress slider does first: asks the loader for the file.
  void requestFromSlider() {
    rMG3.nVisibleWidth = rMG3.nInnerWidth = 271;
    EXPECT_EQ(loadSlicePeakAndMinArraysFromDatabase(rMG3, JIX_GRAPH_PROGRESS, 1, 271, 1), 0);
  }
  // A slider's request for the hour, with nothing of it loaded: true once
  // the loader is some blocks in, false when it read it to its end first.
  bool loaderPartWayThroughTheHour() {
    aFileData[1].nSamplesArrayState = 0;
    rMG2.nSamplesFileDataPtr = -1;
    rMG2.nSlicesFileDataPtr = -1;
    requestFromSlider();
    EXPECT_TRUE(eventually([&] { return (rMG2.bLoadingSamples && rMG2.nSampleBlocksDone > 0) || state() == 3; }));
    return rMG2.bLoadingSamples && state() != 3;
  }
  int nLimit_ = 10;
};

TEST_F(FileLoader, AnHourLoadsOnTheLoaderThreadWithProgress) {
  grEditingOptions.nFileScanMaxLength = -1;
  requestFromSlider();
  EXPECT_TRUE(requested());
  int nMidway = 0;
  ASSERT_TRUE(eventually([&] {
    const int nDone = rMG2.nSampleBlocksDone, nTotal = rMG2.nSampleBlocksTotal;
    if (rMG2.bLoadingSamples && nDone > 0 && nDone < nTotal) nMidway = nDone;
    return state() == 3 && !requested();
  }));
  EXPECT_GT(nMidway, 0);
  EXPECT_EQ(rMG2.nSampleBlocksTotal, kMinutes * 60 * kRate * 2 / JIX_SAMPLE_BLOCK_BYTES);
  EXPECT_GT(rMG2.nSampleBlocksTotal, 20);
  EXPECT_EQ(rMG2.nSamplesFileDataPtr, 1);
  EXPECT_EQ(rMG2.qSampleCount, int64_t{kMinutes} * 60 * kRate);
  EXPECT_EQ(aFileData[1].qFileSamples, int64_t{kMinutes} * 60 * kRate);
  EXPECT_EQ(aFileData[1].nSampleRate, kRate);
  EXPECT_FLOAT_EQ(aFileData[1].fNormalizeFactor, 127.0f / 64.0f);
  // The slider now reduces the samples to its width.
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG3, JIX_GRAPH_PROGRESS, 1, 271, 1, 0), 1);
  EXPECT_EQ(rMG3.aSlicePeakL[100], 64);
  EXPECT_EQ(rMG3.aSliceMinL[100], -64);
  // With no request left the thread suspends itself.
  EXPECT_TRUE(eventually([] { return getThreadState(JIX_THREAD_FILE_LOADER) == JIX_THREAD_STATE_SUSPENDED; }));
}

TEST_F(FileLoader, ALoadCancelledInMidFileLeavesNothingLoaded) {
  grEditingOptions.nFileScanMaxLength = -1;
  // A load may outrun the look that catches it midway: then it is asked again.
  bool bCancelledMidway = false;
  for (int nTry = 0; nTry < 20 && !bCancelledMidway; ++nTry) {
    aFileData[1].nSamplesArrayState = 0;
    aFileData[1].fNormalizeFactor = 0.0f;
    requestFromSlider();
    ASSERT_TRUE(eventually([&] { return (rMG2.bLoadingSamples && rMG2.nSampleBlocksDone > 0) || state() == 3; }));
    if (state() == 3) continue;
    cancelAllLoadRequests();
    ASSERT_TRUE(eventually([&] { return state() != 2 && !rMG2.bLoadingSamples; }));
    if (state() == 3) continue;  // the last block was already read
    bCancelledMidway = true;
  }
  ASSERT_TRUE(bCancelledMidway);
  // It stopped at the block where the cancel was seen, not at the end.
  EXPECT_LT(rMG2.nSampleBlocksDone, rMG2.nSampleBlocksTotal);
  EXPECT_EQ(state(), 0);
  EXPECT_FALSE(requested());
  EXPECT_EQ(rMG2.qSampleCount, 0);
  EXPECT_EQ(aFileData[1].fNormalizeFactor, 0.0f);
  EXPECT_EQ(aFileData[1].qFileSamples, 0);
}

TEST_F(FileLoader, AFileLongerThanTheScanLimitIsNotLoaded) {
  grEditingOptions.nFileScanMaxLength = 10;
  requestFromSlider();
  ASSERT_TRUE(eventually([&] { return !requested(); }));
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(rMG2.nSamplesFileDataPtr, -1);
  // Nothing held for the slider to reduce, and it never decodes on the spot.
  EXPECT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG3, JIX_GRAPH_PROGRESS, 1, 271, 1, 0), 0);
  EXPECT_EQ(state(), 0);
}

}  // namespace

namespace {

TEST_F(FileLoader, TheEditorsLoadStopsABackgroundLoadInsteadOfWaitingForIt) {
  grEditingOptions.nFileScanMaxLength = -1;
  const std::string sShort = home_.path() + "/short.wav";
  wavetest::writeTone(sShort, 2, 8000, 100, {8192});
  tyFileData& e2 = aFileData[2];
  e2.sFullFileName = sShort;
  e2.nFileDuration = 2000;
  e2.nFileChannels = 1;
  setMaxInnerWidthForFile(2);
  gnLastFileData = 2;
  rMG2.nGraphChannels = 1;
  rMG2.nInnerWidth = 100;
  bool bStopped = false;
  for (int nTry = 0; nTry < 20 && !bStopped; ++nTry) {
    aFileData[1].nSamplesArrayState = 0;
    requestFromSlider();
    ASSERT_TRUE(eventually([&] { return (rMG2.bLoadingSamples && rMG2.nSampleBlocksDone > 0) || state() == 3; }));
    if (state() == 3) continue;
    ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 2, -1, -1, 0), 1);
    if (state() == 3) continue;  // the hour was read to its end meanwhile
    bStopped = true;
  }
  ASSERT_TRUE(bStopped);
  // The editor got its own file whole.
  EXPECT_EQ(std::atomic_ref<int>(e2.nSamplesArrayState).load(), 3);
  EXPECT_EQ(e2.qFileSamples, 16000);
  EXPECT_EQ(rMG2.aSlicePeakL[50], 32);
  // The slider's file was only put off: the loader reads it again to its end.
  ASSERT_TRUE(eventually([&] { return state() == 3 && !requested(); }));
  EXPECT_EQ(aFileData[1].qFileSamples, int64_t{kMinutes} * 60 * kRate);
}

// The editor opened on the very file the loader is reading for a slider gets
// its graph at once: the background load gives way, and the editor reads the
// file itself instead of finding the stopped load's empty array.
TEST_F(FileLoader, TheEditorGetsTheFileTheLoaderWasReadingForASlider) {
  grEditingOptions.nFileScanMaxLength = -1;
  rMG2.nGraphChannels = 1;
  rMG2.nInnerWidth = 100;
  bool bStopped = false;
  for (int nTry = 0; nTry < 20 && !bStopped; ++nTry) {
    if (!loaderPartWayThroughTheHour()) continue;
    const int nGot = loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, -1, 0);
    EXPECT_EQ(nGot, 1);
    bStopped = true;
  }
  ASSERT_TRUE(bStopped);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(aFileData[1].qFileSamples, int64_t{kMinutes} * 60 * kRate);
  EXPECT_EQ(rMG2.nSlicesFileDataPtr, 1);
  // The slider's request is served by that load, not read a second time.
  ASSERT_TRUE(eventually([&] { return !requested(); }));
  EXPECT_EQ(state(), 3);
}

// The kernel's id of this process's thread named sName, 0 when none.
pid_t threadNamed(const std::string& sName) {
  for (const auto& d : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream f(d.path() / "comm");
    std::string s;
    if (std::getline(f, s) && s == sName) return static_cast<pid_t>(std::stol(d.path().filename().string()));
  }
  return 0;
}

// Puts this thread and thread nTid on one core, nTid running only when this
// one waits, and back as they were when it goes.
class OneCoreLoaderLast {
 public:
  explicit OneCoreLoaderLast(pid_t nTid) : nTid_(nTid) {
    sched_getaffinity(0, sizeof mine_, &mine_);
    sched_getaffinity(nTid_, sizeof theirs_, &theirs_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const sched_param idle{};
    bOk_ = sched_setaffinity(0, sizeof one, &one) == 0 && sched_setaffinity(nTid_, sizeof one, &one) == 0 &&
           sched_setscheduler(nTid_, SCHED_IDLE, &idle) == 0;
  }
  ~OneCoreLoaderLast() {
    const sched_param normal{};
    sched_setscheduler(nTid_, SCHED_OTHER, &normal);
    sched_setaffinity(nTid_, sizeof theirs_, &theirs_);
    sched_setaffinity(0, sizeof mine_, &mine_);
  }
  bool ok() const { return bOk_; }

 private:
  pid_t nTid_;
  cpu_set_t mine_{}, theirs_{};
  bool bOk_ = false;
};

// The editor takes over the very file the loader reads for a slider, and its
// load runs to its end before the loader looks at the file again (the order
// a busy machine may give the two threads): the slider's request is served
// by the editor's load, and the slider hears that its waveform can be drawn.
TEST_F(FileLoader, ASliderWaitingForTheFileTheEditorTookOverHearsItIsLoaded) {
  grEditingOptions.nFileScanMaxLength = -1;
  rMG2.nGraphChannels = 1;
  rMG2.nInnerWidth = 100;
  const int nSldBefore = gnLastSliderCreated, nReloadsBefore = gnSldReloadRequests;
  if (aSldVars.size() < 2) aSldVars.resize(2);
  const tySldVars sldBefore = aSldVars[1];
  tySldVars& sld = aSldVars[1];
  sld = tySldVars{};
  sld.nFormat = 1;
  sld.nAudPtr = 1;
  gnLastSliderCreated = std::max(gnLastSliderCreated, 1);
  bool bStopped = false;
  for (int nTry = 0; nTry < 20 && !bStopped; ++nTry) {
    if (!loaderPartWayThroughTheHour()) continue;
    const pid_t nLoader = threadNamed("file loader");
    ASSERT_NE(nLoader, 0);
    {
      const OneCoreLoaderLast order(nLoader);
      ASSERT_TRUE(order.ok());
      if (state() == 3) continue;
      EXPECT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, -1, 0), 1);
    }
    bStopped = true;
  }
  ASSERT_TRUE(bStopped);
  EXPECT_EQ(state(), 3);
  ASSERT_TRUE(eventually([&] { return !requested(); }));
  EXPECT_TRUE(eventually([&] {
    markSlidersForLoadedSamples();
    return sld.bReloadRequested;
  }, 10)) << "the slider never learns that its waveform can be drawn";
  aSldVars[1] = sldBefore;
  gnLastSliderCreated = nSldBefore;
  gnSldReloadRequests = nReloadsBefore;
}

}  // namespace
