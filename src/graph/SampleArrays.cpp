// The samples array: an audio file decoded frame by frame, each channel cut
// to 8 bits, with its normalise factor; and the file-loader thread that
// decodes the files the progress sliders ask for.
//
// One load at a time fills the array: a load holds the samples-array mutex
// from start to end. A load the main thread needs (the editor's graph)
// first asks a running background load to stop after its block, so the main
// thread waits one block at most.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <vector>

#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "graph/Graph2.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"

namespace {

constexpr int kWakeOnlyEvent = 65545;
constexpr int kMainWindow = 36;
constexpr int kProgressBarMinBlocks = 20;
constexpr int kGrowFrames = 1000;

// The file a load is decoding now (-1 none) and the thread that runs it.
std::atomic<int> gnLoadingFile{-1};
std::atomic<int> gnLoadingThread{0};
// The background load last stopped to let the main thread decode (-1 none):
// its slider's request stays, and the loader takes it up again.
std::atomic<int> gnGaveWayFile{-1};

// The flags another thread reads or sets, one word each.
bool flagOf(bool& b) { return std::atomic_ref<bool>(b).load(); }
void setFlag(bool& b, bool v) { std::atomic_ref<bool>(b).store(v); }
int stateOf(int& n) { return std::atomic_ref<int>(n).load(); }
void setState(int& n, int v) { std::atomic_ref<int>(n).store(v); }

bool validFile(int f) { return f >= 0 && f < aFileData.size(); }

// Grows both arrays to hold nFrames; false when the memory cannot be had.
bool growSampleArrays(tyMG& g, int64_t nFrames) {
  try {
    g.aFileSampleL.resize(static_cast<size_t>(nFrames));
    g.aFileSampleR.resize(static_cast<size_t>(nFrames));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

void growOrRaise(tyMG& g, int64_t nFrames) {
  if (growSampleArrays(g, nFrames)) return;
  setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, nFrames, static_cast<int64_t>(g.aFileSampleL.size()),
                 "rMG2\\aFileSampleL()", "loadSamplesArrayFromFile");
  raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
}

int8_t clamp8(int v) { return static_cast<int8_t>(std::clamp(v, -128, 127)); }

// Files the loader finished whose progress sliders still wait for their
// waveform. The slider table belongs to the main thread (sliders are made
// and the table grows there), so the loader only notes the file here and
// wakes the main loop, which marks the sliders.
std::mutex gmLoadedForSliders;
std::vector<int> gaLoadedForSliders;

void noteLoadedForSliders(int f) {
  {
    std::lock_guard<std::mutex> lk(gmLoadedForSliders);
    gaLoadedForSliders.push_back(f);
  }
  tyGuiEvent ev;
  ev.kind = kWakeOnlyEvent;
  ev.window = kMainWindow;
  guiPostEvent(ev);
}

// Marks for reload the progress sliders that show file f and still lack
// their waveform (main thread).
void requestSliderReloads(int f) {
  for (int n = 1; n <= gnLastSliderCreated && n < static_cast<int>(aSldVars.size()); ++n) {
    tySldVars& s = aSldVars[static_cast<size_t>(n)];
    if (s.nFormat != 1 || s.bGraphLoaded || s.bReloadRequested) continue;
    if (s.nAudPtr < 0 || s.nAudPtr >= aAud.size() || aAud[s.nAudPtr].nFileDataPtr != f) continue;
    s.bReloadRequested = true;
    ++gnSldReloadRequests;
  }
}

bool loaderMustLeave() { return gbClosingDown || gbStoppingEverything.load(); }

}  // namespace

std::atomic<int64_t> gqSamplesLoads{0};

void markSlidersForLoadedSamples() {
  std::vector<int> files;
  {
    std::lock_guard<std::mutex> lk(gmLoadedForSliders);
    files.swap(gaLoadedForSliders);
  }
  for (int f : files) requestSliderReloads(f);
}

namespace {
constexpr int kLockSiteSamplesWait = 310, kLockSiteSamplesTry = 311, kLockSiteNormalize = 312;
}  // namespace

tySamplesArrayLock lockSamplesArray(bool bWait) {
  // A background load gives way to the main thread after its current block.
  if (ensureThreadNo() == JIX_THREAD_MAIN && gnLoadingThread.load() != JIX_THREAD_MAIN) {
    const int nOther = gnLoadingFile.load();
    if (bWait && validFile(nOther)) {
      gnGaveWayFile = nOther;
      setFlag(aFileData[nOther].bCancelLoad, true);
    }
  }
  tySamplesArrayLock lock(JIX_MUTEX_SAMPLES_ARRAY, gmSamplesArrayMutex);
  if (bWait) lock.lock(kLockSiteSamplesWait);
  else (void)lock.try_lock(kLockSiteSamplesTry);
  return lock;
}

int8_t sampleTo8Bit(int16_t s) { return static_cast<int8_t>(std::min((static_cast<int>(s) + 128) >> 8, 127)); }

void loadSamplesArrayFromFile(int, int f) {
  if (!validFile(f)) return;
  static std::vector<uint8_t> gnSampleBlockBuffer;
  tyMG& g = rMG2;
  const int nMe = ensureThreadNo();
  // A long file is read whole under the lock.
  const LongLockHold longHold;
  tySamplesArrayLock lock = lockSamplesArray(true);
  if (gnSampleBlockBuffer.empty()) gnSampleBlockBuffer.resize(JIX_SAMPLE_BLOCK_BYTES);
  tyFileData& e = aFileData[f];
  // The loader that gave way to the editor may come back for a file the
  // editor has read whole meanwhile: the sliders take that one.
  if (nMe == JIX_THREAD_FILE_LOADER && g.nSamplesFileDataPtr == f && stateOf(e.nSamplesArrayState) == 3) {
    lock.unlock();
    noteLoadedForSliders(f);
    return;
  }
  const std::string sFile = e.sFullFileName;
  if (!FileExists(sFile)) return;
  setFlag(e.bCancelLoad, false);
  setState(e.nSamplesArrayState, 2);
  ++gqSamplesLoads;
  g.sSamplesFileName = sFile;
  g.nSamplesFileDataPtr = f;
  gnLoadingFile = f;
  gnLoadingThread = nMe;
  // A thread that never chose a device decodes on the one last initialised,
  // which may have failed to open or been freed since (a production change
  // closes them all): the no-sound device decodes then.
  if (BASS_GetDevice() == static_cast<DWORD>(-1)) BASS_SetDevice(0);
  // Read in blocks as it decodes: a long file is never held whole in memory.
  const HSTREAM h = BASS_StreamCreateFile(FALSE, sFile.c_str(), 0, 0,
                                          BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_STREAM_BLOCK);
  if (!h) {
    BASS_ErrorGetCode();
    gnLoadingFile = -1;
    gnLoadingThread = 0;
    return;
  }
  logNewHandle(1, static_cast<int>(h), "loadSamplesArrayFromFile");
  BASS_CHANNELINFO info{};
  BASS_ChannelGetInfo(h, &info);
  const int nChans = std::max<int>(1, static_cast<int>(info.chans));
  const int64_t qLength = static_cast<int64_t>(BASS_ChannelGetLength(h, BASS_POS_BYTE));
  bool bCancelled = false;
  int64_t i = 0, qTotalBytes = 0;
  if (qLength >= 0) {
    const int64_t qEstimate = std::llround(static_cast<double>(qLength) / 2.0 / nChans * 1.2);
    if (qEstimate > static_cast<int64_t>(g.aFileSampleL.size()) && !growSampleArrays(g, qEstimate)) {
      g.aFileSampleL = std::vector<int8_t>(1);
      g.aFileSampleR = std::vector<int8_t>(1);
      bCancelled = true;
    }
    g.nSampleBlocksDone = 0;
    g.nSampleBlocksTotal = static_cast<int>(qLength / JIX_SAMPLE_BLOCK_BYTES);
    g.bLoadingSamples = 1;
    const bool bShowProgress = g.nSampleBlocksTotal > kProgressBarMinBlocks && nMe == JIX_THREAD_MAIN;
    int c = 0;
    while (!bCancelled) {
      const DWORD nGot = BASS_ChannelGetData(h, gnSampleBlockBuffer.data(), JIX_SAMPLE_BLOCK_BYTES);
      if (nGot == static_cast<DWORD>(-1)) break;
      if (flagOf(e.bCancelLoad)) {
        bCancelled = true;
        i = 0;
        break;
      }
      g.nSampleBlocksDone = g.nSampleBlocksDone + 1;
      const auto* p = reinterpret_cast<const int16_t*>(gnSampleBlockBuffer.data());
      const size_t nSamples = nGot / 2;
      int8_t* pL = g.aFileSampleL.data();
      int8_t* pR = g.aFileSampleR.data();
      int64_t nUpper = static_cast<int64_t>(g.aFileSampleL.size()) - 1;
      for (size_t k = 0; k < nSamples; ++k) {
        const int8_t v = sampleTo8Bit(p[k]);
        if (c == 0) pL[i] = v;
        else if (c == 1) pR[i] = v;
        else if (c % 2 == 0) pL[i] = clamp8(pL[i] + v);
        else pR[i] = clamp8(pR[i] + v);
        if (++c == nChans) {
          c = 0;
          if (++i > nUpper) {
            growOrRaise(g, i + kGrowFrames);
            pL = g.aFileSampleL.data();
            pR = g.aFileSampleR.data();
            nUpper = static_cast<int64_t>(g.aFileSampleL.size()) - 1;
          }
        }
      }
      qTotalBytes += nGot;
      if (bShowProgress) drawProgressBar();
    }
  }
  g.qSampleCount = i;
  g.nSamplesChannels = nChans;
  const int64_t qFrames = qTotalBytes / (2 * nChans);
  if (!bCancelled) {
    calcNormalizeFactor(false);
    e.fNormalizeFactor = g.fNormalizeFactor;
    e.nFileChannels = nChans;
    e.nSampleRate = static_cast<int>(info.freq);
    e.qFileSamples = qFrames;
  }
  setState(e.nSamplesArrayState, bCancelled ? 0 : 3);
  BASS_StreamFree(h);
  g.bLoadingSamples = 0;
  gnLoadingFile = -1;
  gnLoadingThread = 0;
  // The main thread only tries the lock when it rebuilds a slider: it must
  // not hear of the file before the lock is free, or that rebuild finds the
  // array busy and the slider never gets its waveform.
  lock.unlock();
  if (!bCancelled && nMe == JIX_THREAD_FILE_LOADER) noteLoadedForSliders(f);
}

void calcNormalizeFactor(bool bLock) {
  tySamplesArrayLock lock(JIX_MUTEX_SAMPLES_ARRAY, gmSamplesArrayMutex);
  if (bLock) lock.lock(kLockSiteNormalize);
  tyMG& g = rMG2;
  const int f = g.nSamplesFileDataPtr;
  if (validFile(f)) g.fNormalizeFactor = aFileData[f].fNormalizeFactor;
  if (g.fNormalizeFactor == 0.0f) {
    int nMax = 0, nMin = 0;
    const int64_t n = std::min<int64_t>(g.qSampleCount, static_cast<int64_t>(g.aFileSampleL.size()));
    const bool bRight = g.nSamplesChannels > 1;
    for (int64_t k = 0; k < n; ++k) {
      nMax = std::max<int>(nMax, g.aFileSampleL[static_cast<size_t>(k)]);
      nMin = std::min<int>(nMin, g.aFileSampleL[static_cast<size_t>(k)]);
      if (bRight) {
        nMax = std::max<int>(nMax, g.aFileSampleR[static_cast<size_t>(k)]);
        nMin = std::min<int>(nMin, g.aFileSampleR[static_cast<size_t>(k)]);
      }
    }
    if (nMax < -nMin && nMin != 0) g.fNormalizeFactor = 127.0f / static_cast<float>(-nMin);
    else if (nMax != 0) g.fNormalizeFactor = 127.0f / static_cast<float>(nMax);
    else g.fNormalizeFactor = 1.0f;
  }
  if (validFile(f)) aFileData[f].fNormalizeFactor = g.fNormalizeFactor;
}

void runFileLoaderThread() {
  runThreadLoop(JIX_THREAD_FILE_LOADER, [] {
    if (loaderMustLeave()) return -1;
    bool bFound = false;
    const int nLimit = grEditingOptions.nFileScanMaxLength;
    for (int f = 1; f <= gnLastFileData && f < aFileData.size(); ++f) {
      if (loaderMustLeave()) return -1;
      tyFileData& e = aFileData[f];
      if (!flagOf(e.bLoadForSlider)) continue;
      bFound = true;
      if (nLimit < 0 || static_cast<int64_t>(nLimit) * 60000 >= e.nFileDuration) {
        loadSamplesArrayFromFile(JIX_GRAPH_PROGRESS, f);
        // Stopped for the editor, not cancelled: the request stays (a cancel
        // has cleared it). The next pass waits for the editor's load and,
        // when that was this file, hands it to the sliders; the editor may
        // already be reading it, so the file's state says nothing here.
        if (gnGaveWayFile.exchange(-1) == f) continue;
      }
      setFlag(e.bLoadForSlider, false);
    }
    if (!bFound) {
      suspendAThread(JIX_THREAD_FILE_LOADER);
      // A request raised while this pass looked is not left waiting for the next one.
      for (int f = 1; f <= gnLastFileData && f < aFileData.size(); ++f)
        if (flagOf(aFileData[f].bLoadForSlider)) {
          resumeAThread(JIX_THREAD_FILE_LOADER);
          break;
        }
    }
    return 1;
  });
}

void cancelAllLoadRequests() {
  for (int f = std::min(gnLastFileData, aFileData.size() - 1); f >= 1; --f) {
    tyFileData& e = aFileData[f];
    if (!flagOf(e.bLoadForSlider)) continue;
    setFlag(e.bLoadForSlider, false);
    if (stateOf(e.nSamplesArrayState) == 2) setFlag(e.bCancelLoad, true);
  }
}

void stopFileLoadsForProductionChange() {
  cancelAllLoadRequests();
  waitForAThreadToStop(JIX_THREAD_FILE_LOADER, 1000, 0);
}
