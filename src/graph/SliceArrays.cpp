// Slices: the highest and lowest sample of every pixel column of a graph's
// inner area, reduced from the samples array and cached as blobs in the
// temporary database. Main thread; a progress slider whose file has no
// samples yet asks the file-loader thread for them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "editor/EditorShared.h"
#include "graph/Graph2.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"

// Deliberately not the reason to save gbGraphDataChanged: slices are a cache
// that the side database takes whenever the production is left, and a
// production just opened, whose panels worked out their waveforms, has no
// changes to save.
bool gbGraphDataUnsaved = false;

namespace {

constexpr int kMaxPeak = 127;

bool validFile(int f) { return f >= 0 && f < aFileData.size(); }
bool isEditor(int nGraphType) { return nGraphType == JIX_GRAPH_EDITOR; }
int samplesState(int f) { return std::atomic_ref<int>(aFileData[f].nSamplesArrayState).load(); }

// The width a request names: -1 is the editor's inner width; 0 for a slider.
int resolveWidth(const tyMG& rMG, int nGraphType, int nReqdInnerWidth) {
  if (nReqdInnerWidth != -1) return nReqdInnerWidth;
  return isEditor(nGraphType) ? rMG.nInnerWidth : 0;
}

// The slices answer only the graph channels they were worked out for: one
// channel holds both averaged and nothing for the right, which a graph of two
// would show empty.
bool slicesHeld(const tyMG& rMG, int f, int nWidth) {
  const tyFileData& e = aFileData[f];
  return rMG.nSlicesFileDataPtr == f && rMG.nSlicesGraphChannels == rMG.nGraphChannels &&
         rMG.nInnerWidth == nWidth && rMG.nFileChannels == e.nFileChannels &&
         rMG.nMaxInnerWidth == e.nMaxInnerWidth && rMG.nFileDuration == e.nFileDuration && rMG.nSlicesDone > 0;
}

void sizeAndZero(std::vector<int8_t>& a, int nWidth, const char* sName) {
  try {
    a.assign(static_cast<size_t>(nWidth), 0);
  } catch (const std::exception&) {
    setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, nWidth, static_cast<int64_t>(a.size()) - 1, sName,
                   "loadSlicePeakAndMinArrays");
    raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
  }
}

// Takes the file's facts and makes the four arrays nWidth zeroes.
void prepareSlices(tyMG& rMG, int f, int nWidth) {
  const tyFileData& e = aFileData[f];
  rMG.nFileChannels = e.nFileChannels;
  rMG.nMaxInnerWidth = e.nMaxInnerWidth;
  rMG.nFileDuration = e.nFileDuration;
  rMG.fNormalizeFactor = e.fNormalizeFactor;
  sizeAndZero(rMG.aSlicePeakL, nWidth, "*rMG\\aSlicePeakL()");
  sizeAndZero(rMG.aSliceMinL, nWidth, "*rMG\\aSliceMinL()");
  sizeAndZero(rMG.aSlicePeakR, nWidth, "*rMG\\aSlicePeakR()");
  sizeAndZero(rMG.aSliceMinR, nWidth, "*rMG\\aSliceMinR()");
  rMG.nLastSlice = nWidth - 1;
}

// The blob of columns 0 to nGraphWidth - 1: PeakL, MinL (and PeakR, MinR).
const jixdb::Blob& buildBlob(const tyMG& rMG, jixdb::Blob& rBuffer) {
  const int nPer = rMG.nGraphChannels == 2 ? 4 : 2;
  const size_t nBytes = static_cast<size_t>(std::max(0, rMG.nGraphWidth)) * nPer;
  if (rBuffer.capacity() < nBytes) rBuffer = jixdb::Blob();
  rBuffer.resize(nBytes);
  for (int i = 0; i < rMG.nGraphWidth; ++i) {
    unsigned char* p = rBuffer.data() + static_cast<size_t>(i) * nPer;
    const size_t k = static_cast<size_t>(i);
    p[0] = static_cast<unsigned char>(k < rMG.aSlicePeakL.size() ? rMG.aSlicePeakL[k] : 0);
    p[1] = static_cast<unsigned char>(k < rMG.aSliceMinL.size() ? rMG.aSliceMinL[k] : 0);
    if (nPer == 4) {
      p[2] = static_cast<unsigned char>(k < rMG.aSlicePeakR.size() ? rMG.aSlicePeakR[k] : 0);
      p[3] = static_cast<unsigned char>(k < rMG.aSliceMinR.size() ? rMG.aSliceMinR[k] : 0);
    }
  }
  return rBuffer;
}

bool rowExists(const std::string& sql, const std::vector<jixdb::Value>& params) {
  jixdb::Database* db = databaseByNo(grTempDatabase.nDatabaseNo);
  if (!db) return false;
  jixdb::Query q = db->query(sql, params);
  return q.valid() && q.step();
}

// Peak and minimum of one column over up to n samples from s.
void scanColumn(const std::vector<int8_t>& a, const std::vector<int8_t>* b, int64_t s, int n, int64_t nLimit,
                int8_t& rPeak, int8_t& rMin) {
  int nPeak = 0, nMin = 0;
  for (int64_t k = s; k < s + n && k < nLimit; ++k) {
    const size_t j = static_cast<size_t>(k);
    const int v = b ? (a[j] + (*b)[j]) / 2 : a[j];
    nPeak = std::max(nPeak, v);
    nMin = std::min(nMin, v);
  }
  rPeak = static_cast<int8_t>(nPeak);
  rMin = static_cast<int8_t>(nMin);
}

// Each column's peak and minimum from the samples, for the slices prepared.
void workOutSlices(tyMG& rMG, const tyFileData& e, const tyMG& s) {
  const bool bMono = e.nFileChannels < 2;
  const bool bTwo = rMG.nGraphChannels == 2;
  const int64_t nLimit = std::min({e.qFileSamples, s.qSampleCount, static_cast<int64_t>(s.aFileSampleL.size())});
  // No progress is drawn while the columns are worked out: the main thread
  // works them out in one go, no paint comes between its steps, and the
  // graph drawn after them covers the band the progress would be drawn in.
  for (int i = 0; i <= rMG.nLastSlice; ++i) {
    ++rMG.nSlicesDone;
    // Column i holds the samples of its own share of the file: spread over
    // the last column's index instead, the last column would begin at the
    // file's end and stay empty.
    const int64_t nFirst = static_cast<int64_t>(i) * s.qSampleCount / (rMG.nLastSlice + 1);
    const size_t k = static_cast<size_t>(i);
    if (!bTwo) {
      scanColumn(s.aFileSampleL, bMono ? nullptr : &s.aFileSampleR, nFirst, rMG.nSamplesPerSlice, nLimit,
                 rMG.aSlicePeakL[k], rMG.aSliceMinL[k]);
      continue;
    }
    scanColumn(s.aFileSampleL, nullptr, nFirst, rMG.nSamplesPerSlice, nLimit, rMG.aSlicePeakL[k], rMG.aSliceMinL[k]);
    if (bMono) {
      rMG.aSlicePeakR[k] = rMG.aSlicePeakL[k];
      rMG.aSliceMinR[k] = rMG.aSliceMinL[k];
    } else {
      scanColumn(s.aFileSampleR, nullptr, nFirst, rMG.nSamplesPerSlice, nLimit, rMG.aSlicePeakR[k],
                 rMG.aSliceMinR[k]);
    }
  }
}

// The editor's columns as last worked out from the samples, with what they
// were worked out from: a graph cleared for another cue and then showing the
// same file at the same width again takes them back instead of scanning the
// samples again.
struct tyKeptSlices {
  int f = -1, nWidth = 0, nGraphChannels = 0, nFileChannels = 0, nFileDuration = 0;
  int64_t qFileSamples = 0, qSampleCount = 0, qSamplesLoad = -1;
  std::vector<int8_t> aPeakL, aMinL, aPeakR, aMinR;
  bool sameAs(const tyKeptSlices& o) const {
    return f == o.f && nWidth == o.nWidth && nGraphChannels == o.nGraphChannels && nFileChannels == o.nFileChannels &&
           nFileDuration == o.nFileDuration && qFileSamples == o.qFileSamples && qSampleCount == o.qSampleCount &&
           qSamplesLoad == o.qSamplesLoad;
  }
};
tyKeptSlices grKeptSlices;

tyKeptSlices slicesKey(const tyMG& rMG, int f, int nWidth) {
  const tyFileData& e = aFileData[f];
  tyKeptSlices k;
  k.f = f;
  k.nWidth = nWidth;
  k.nGraphChannels = rMG.nGraphChannels;
  k.nFileChannels = e.nFileChannels;
  k.nFileDuration = e.nFileDuration;
  k.qFileSamples = e.qFileSamples;
  k.qSampleCount = rMG2.qSampleCount;
  k.qSamplesLoad = gqSamplesLoads.load();
  return k;
}

}  // namespace

int loadSlicePeakAndMinArraysFromSamplesArray(tyMG& rMG, int nGraphType, int f, int nReqdInnerWidth, int pAudPtr,
                                              int bSave) {
  (void)pAudPtr;
  if (!validFile(f)) return 0;
  const tyMG& s = rMG2;
  // Only the editor decodes on the spot; a slider waits for the file loader,
  // and while the loader fills the array it does not wait for it.
  tySamplesArrayLock lock = lockSamplesArray(isEditor(nGraphType));
  if (!lock.owns_lock()) return 0;
  // A load of this file stopped before its end (the loader giving way to
  // the editor, or a cancel) leaves the arrays without it: read it again.
  const bool bHeld = s.nSamplesFileDataPtr == f && samplesState(f) != 0;
  if (!bHeld && isEditor(nGraphType)) loadSamplesArrayFromFile(nGraphType, f);
  if (s.nSamplesFileDataPtr != f || samplesState(f) != 3) return 0;
  const int nWidth = resolveWidth(rMG, nGraphType, nReqdInnerWidth);
  if (nWidth <= 0 || !FileExists(aFileData[f].sFullFileName)) return 0;
  if (slicesHeld(rMG, f, nWidth)) return 1;
  prepareSlices(rMG, f, nWidth);
  const tyFileData& e = aFileData[f];
  rMG.dSamplesPerSlice = std::max(1.0, static_cast<double>(e.qFileSamples) / nWidth);
  rMG.nSamplesPerSlice = static_cast<int>(std::lround(rMG.dSamplesPerSlice));
  rMG.fMsPerPixel = static_cast<float>(e.nFileDuration) / nWidth;
  rMG.nSlicesDone = 0;
  rMG.bLoadingSlices = true;
  tyKeptSlices key = slicesKey(rMG, f, nWidth);
  const bool bKeep = isEditor(nGraphType) && &rMG == &rMG2;
  if (bKeep && key.sameAs(grKeptSlices)) {
    rMG.aSlicePeakL = grKeptSlices.aPeakL;
    rMG.aSliceMinL = grKeptSlices.aMinL;
    rMG.aSlicePeakR = grKeptSlices.aPeakR;
    rMG.aSliceMinR = grKeptSlices.aMinR;
    rMG.nSlicesDone = rMG.nLastSlice + 1;
  } else {
    workOutSlices(rMG, e, s);
    if (bKeep) {
      key.aPeakL = rMG.aSlicePeakL;
      key.aMinL = rMG.aSliceMinL;
      key.aPeakR = rMG.aSlicePeakR;
      key.aMinR = rMG.aSliceMinR;
      grKeptSlices = std::move(key);
    }
  }
  rMG.bLoadingSlices = false;
  rMG.nSlicesFileDataPtr = f;
  rMG.nSlicesGraphChannels = rMG.nGraphChannels;
  lock = {};
  if (bSave == 1) {
    if (isEditor(nGraphType)) saveMG2SlicePeakAndMinArraysToTempDatabase(f);
    else saveMG3SlicePeakAndMinArraysToTempDatabase(rMG.nSldPtr);
  }
  return 1;
}

int loadSlicePeakAndMinArraysFromDatabase(tyMG& rMG, int nGraphType, int f, int nReqdInnerWidth, int pAudPtr) {
  (void)pAudPtr;
  if (!validFile(f)) return 0;
  tyFileData& e = aFileData[f];
  if (!isEditor(nGraphType) && samplesState(f) == 0) {
    std::atomic_ref<bool>(e.bLoadForSlider).store(true);
    setThreadProc(JIX_THREAD_FILE_LOADER, runFileLoaderThread);
    createOrResumeAThread(JIX_THREAD_FILE_LOADER);
    return 0;
  }
  const int nWidth = resolveWidth(rMG, nGraphType, nReqdInnerWidth);
  if (nWidth <= 0) return 0;
  if (slicesHeld(rMG, f, nWidth)) return 1;
  rMG.nSlicesFileDataPtr = -1;
  if (!FileExists(e.sFullFileName)) return 0;
  // The row for this graph's own width and channels.
  gnGraphWidth = nWidth;
  gnGraphChannels = rMG.nGraphChannels;
  if (!readFileBlob(f) || !grGraphBlob.bHeld || grGraphBlob.nGraphWidth != nWidth ||
      grGraphBlob.sFileName != e.sFullFileName)
    return 0;
  prepareSlices(rMG, f, nWidth);
  rMG.fMsPerPixel = static_cast<float>(e.nFileDuration) / nWidth;
  const jixdb::Blob& b = grGraphBlob.aBlob;
  const bool bTwo = rMG.nGraphChannels == 2;
  const size_t nPer = bTwo ? 4 : 2;
  for (int i = 0; i < nWidth; ++i) {
    const size_t at = static_cast<size_t>(i) * nPer, k = static_cast<size_t>(i);
    if (at + nPer > b.size()) break;
    rMG.aSlicePeakL[k] = static_cast<int8_t>(b[at]);
    rMG.aSliceMinL[k] = static_cast<int8_t>(b[at + 1]);
    if (bTwo) {
      rMG.aSlicePeakR[k] = static_cast<int8_t>(b[at + 2]);
      rMG.aSliceMinR[k] = static_cast<int8_t>(b[at + 3]);
    }
  }
  rMG.fNormalizeFactor = e.fNormalizeFactor;
  rMG.nSlicesDone = nWidth;
  rMG.nSlicesFileDataPtr = f;
  rMG.nSlicesGraphChannels = rMG.nGraphChannels;
  return 1;
}

void clearSlicePeakAndMinArrays(int nGraphType) {
  tyMG& rMG = graphRecord(nGraphType);
  for (auto* a : {&rMG.aSlicePeakL, &rMG.aSliceMinL, &rMG.aSlicePeakR, &rMG.aSliceMinR})
    std::fill(a->begin(), a->end(), 0);
  rMG.nSlicesFileDataPtr = -1;
}

void saveMG2SlicePeakAndMinArraysToTempDatabase(int f) {
  if (!validFile(f) || gbClosingDown) return;
  static jixdb::Blob gaEditorBlob;
  tyMG& g = rMG2;
  const tyFileData& e = aFileData[f];
  if (rowExists("SELECT FileName FROM FileData WHERE FileName = ?1 AND FileModified = ?2 AND FileSize = ?3 AND "
                "ViewStart = ?4 AND ViewEnd = ?5 AND GraphWidth = ?6 AND GraphChannels = ?7 AND MaxPeak = ?8 "
                "LIMIT 1",
                {e.sFullFileName, e.sFileModified, e.qFileSize, std::int64_t(g.nViewStart), std::int64_t(g.nViewEnd),
                 std::int64_t(g.nGraphWidth), std::int64_t(g.nGraphChannels), std::int64_t(kMaxPeak)}))
    return;
  const jixdb::Blob& b = buildBlob(g, gaEditorBlob);
  g.fNormalizeFactor = e.fNormalizeFactor;
  saveGraphDataToTempDatabase(f, b, g.fNormalizeFactor, g.nGraphWidth, g.nGraphChannels, g.nViewStart, g.nViewEnd);
  gbGraphDataUnsaved = true;
  setFileSave(false);
}

void saveMG3SlicePeakAndMinArraysToTempDatabase(int nSldPtr) {
  if (nSldPtr < 0 || gbClosingDown) return;
  static jixdb::Blob gaSliderBlob;
  tyMG& g = rMG3;
  const int k = Sld_GetAudPtr(nSldPtr);
  if (k < 0 || k >= aAud.size()) return;
  const tyAud& a = aAud[k];
  if (a.sFileName.empty() || a.bAudPlaceHolder) return;
  if (static_cast<int>(g.aSlicePeakL.size()) < g.nGraphWidth) return;
  std::string sModified;
  int64_t qSize = 0;
  if (!fileModifiedAndSize(a.sFileName, sModified, qSize)) return;
  if (rowExists("SELECT FileName FROM ProgSldrs WHERE FileName = ?1 AND FileModified = ?2 AND FileSize = ?3 AND "
                "GraphWidth = ?4 AND GraphChannels = ?5 AND AbsMin = ?6 AND AbsMax = ?7 AND MaxPeak = ?8 LIMIT 1",
                {a.sFileName, sModified, qSize, std::int64_t(g.nGraphWidth), std::int64_t(g.nGraphChannels),
                 std::int64_t(a.nAbsMin), std::int64_t(a.nAbsMax), std::int64_t(kMaxPeak)}))
    return;
  saveProgSldrGraphToTempDatabase(nSldPtr, buildBlob(g, gaSliderBlob), g.fNormalizeFactor, g.nGraphWidth,
                                  g.nGraphChannels);
  gbGraphDataUnsaved = true;
  setFileSave(false);
}

void loadSlicePeakAndMinArraysAndDrawGraph() {
  if (nEditAudPtr >= 0 && nEditAudPtr < aAud.size()) {
    const int f = aAud[nEditAudPtr].nFileDataPtr;
    if (validFile(f) && !loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, f, -1, nEditAudPtr) &&
        samplesState(f) == 3)
      loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, f, -1, nEditAudPtr, 0);
  }
  drawWholeGraphArea();
}

void setMaxInnerWidthForFile(int f) {
  if (!validFile(f)) return;
  tyFileData& e = aFileData[f];
  if (e.nFileDuration > 0) e.nMaxInnerWidth = e.nFileDuration;
  e.nMaxInnerWidth = std::max(e.nMaxInnerWidth, 2000);
}
