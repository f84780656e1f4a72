// Samples decoded into 8-bit arrays, their normalise factor, the slices
// reduced from them, and the slices' round trip through the temporary
// database; the view arithmetic of the graph records.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "WaveformFixture.h"
#include "audio/AudOpen.h"
#include "editor/CueEditor.h"

namespace {

using wavetest::Production;

int64_t rows(const std::string& sql) {
  jixdb::Database* db = databaseByNo(grTempDatabase.nDatabaseNo);
  return db ? db->queryInt(sql) : -1;
}

// The editor record at an inner width of nWidth columns over the whole file.
void layOut(int nWidth, int nChannels) {
  rMG2.nGraphChannels = nChannels;
  rMG2.nVisibleWidth = rMG2.nInnerWidth = nWidth;
  resizeInnerAreaOfGraph(rMG2, JIX_GRAPH_EDITOR);
  rMG2.nViewStart = 0;
  rMG2.nViewEnd = aFileData[1].nFileDuration - 1;
}

TEST(Samples, SixteenBitSamplesBecomeEightBit) {
  const struct { int16_t s; int8_t v; } cases[] = {{-32768, -128}, {32767, 127}, {-129, -1}, {127, 0}, {128, 1}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(sampleTo8Bit(c.s), c.v) << c.s;
}

TEST(Samples, NormaliseFactorFromTheLoudestSample) {
  const struct { std::vector<int8_t> l, r; int nChans; float f; } cases[] = {
      {{-100, 90, 3}, {0, 0, 0}, 1, 127.0f / 100.0f},
      {{0, 0, 0}, {0, 0, 0}, 1, 1.0f},                 // silence
      {{10, -5, 3}, {120, 0, 0}, 1, 127.0f / 10.0f},   // a mono file's right array is not scanned
      {{10, -5, 3}, {120, 0, 0}, 2, 127.0f / 120.0f},
  };
  for (const auto& c : cases) {
    rMG2 = tyMG{};
    rMG2.aFileSampleL = c.l;
    rMG2.aFileSampleR = c.r;
    rMG2.qSampleCount = 3;
    rMG2.nSamplesChannels = c.nChans;
    calcNormalizeFactor(true);
    EXPECT_FLOAT_EQ(rMG2.fNormalizeFactor, c.f);
  }
}

TEST_F(Production, SixChannelsAreSummedIntoLeftAndRight) {
  const std::string path = home_.path() + "/six.wav";
  std::vector<int16_t> s;
  for (int i = 0; i < 4000; ++i)
    for (int v : {10, 1, 20, 2, 30, 3}) s.push_back(static_cast<int16_t>(v * 256));
  audiotest::writePcm16Wav(path, s, 6, 8000);
  aFileData[1].sFullFileName = path;
  loadSamplesArrayFromFile(JIX_GRAPH_EDITOR, 1);
  ASSERT_EQ(aFileData[1].nSamplesArrayState, 3);
  EXPECT_EQ(rMG2.qSampleCount, 4000);
  EXPECT_EQ(aFileData[1].qFileSamples, 4000);
  EXPECT_EQ(aFileData[1].nFileChannels, 6);
  EXPECT_EQ(rMG2.aFileSampleL[1234], 60);
  EXPECT_EQ(rMG2.aFileSampleR[1234], 6);
  EXPECT_FLOAT_EQ(aFileData[1].fNormalizeFactor, 127.0f / 60.0f);
}

TEST_F(Production, TheSlicesOfAToneGoIntoTheDatabaseAndComeBack) {
  addToneItem(10, 8000, {16384});
  layOut(300, 1);
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 1), 1);
  EXPECT_EQ(rMG2.nSlicesFileDataPtr, 1);
  EXPECT_EQ(rMG2.aSlicePeakL[150], 64);
  EXPECT_EQ(rMG2.aSliceMinL[150], -64);
  EXPECT_FLOAT_EQ(rMG2.dSamplesPerSlice, 80000.0 / 300);
  EXPECT_TRUE(gbGraphDataUnsaved);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM FileData"), 1);
  EXPECT_EQ(rows("SELECT FileBlobSize FROM FileData"), 600);
  EXPECT_EQ(rows("SELECT GraphWidth FROM FileData"), 300);
  EXPECT_EQ(rows("SELECT NormalizeFactorInt FROM FileData"), 1984);  // 127 / 64
  // Saving the same key again writes no second row.
  saveMG2SlicePeakAndMinArraysToTempDatabase(1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM FileData"), 1);
  // The same file at the same width again: held, nothing recomputed.
  const int8_t nFirst = rMG2.aSlicePeakL[0];
  rMG2.aSlicePeakL[0] = 99;
  EXPECT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 1), 1);
  EXPECT_EQ(rMG2.aSlicePeakL[0], 99);
  rMG2.aSlicePeakL[0] = nFirst;

  const std::vector<int8_t> peaks = rMG2.aSlicePeakL, minima = rMG2.aSliceMinL;
  clearSlicePeakAndMinArrays(JIX_GRAPH_EDITOR);
  EXPECT_EQ(rMG2.nSlicesFileDataPtr, -1);
  EXPECT_EQ(rMG2.aSlicePeakL[150], 0);
  grGraphBlob = tyGraphBlobBuffer{};
  aFileData[1].fNormalizeFactor = 0.0f;
  ASSERT_EQ(loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, 1, 300, 1), 1);
  EXPECT_EQ(rMG2.aSlicePeakL, peaks);
  EXPECT_EQ(rMG2.aSliceMinL, minima);
  EXPECT_NEAR(aFileData[1].fNormalizeFactor, 1.984f, 1e-6);
  // Another width has no row.
  EXPECT_EQ(loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, 1, 200, 1), 0);
  EXPECT_EQ(rMG2.nSlicesFileDataPtr, -1);
}

// A graph cleared for another cue and showing the same file again shows the
// columns its samples give: at the same width, at another width, and after
// the file's samples were loaded again with other contents.
TEST_F(Production, ColumnsShownAgainAreThoseTheSamplesGiveNow) {
  struct tyShown {
    std::vector<int8_t> aPeakL, aMinL;
    double dSamplesPerSlice = 0;
    int nSamplesPerSlice = 0, nSlicesDone = 0, nLastSlice = 0;
    float fMsPerPixel = 0;
    bool operator==(const tyShown&) const = default;
  };
  const auto shown = [] {
    return tyShown{rMG2.aSlicePeakL, rMG2.aSliceMinL,  rMG2.dSamplesPerSlice, rMG2.nSamplesPerSlice,
                   rMG2.nSlicesDone,  rMG2.nLastSlice, rMG2.fMsPerPixel};
  };
  // Cleared as a graph is for another cue, then worked out again.
  const auto again = [&] {
    clearSlicePeakAndMinArrays(JIX_GRAPH_EDITOR);
    EXPECT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 0), 1);
    return shown();
  };
  addToneItem(10, 8000, {16384});
  layOut(300, 1);
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 0), 1);
  const tyShown first = shown();
  ASSERT_EQ(first.aPeakL[150], 64);
  EXPECT_EQ(again(), first) << "the same file at the same width";
  layOut(200, 1);
  const tyShown narrower = again();
  EXPECT_EQ(narrower.aPeakL.size(), 200u);
  EXPECT_EQ(narrower.nSlicesDone, 200);
  EXPECT_FLOAT_EQ(narrower.fMsPerPixel, 10000.0f / 200);
  EXPECT_EQ(narrower.aPeakL[100], 64);
  // The same file's name, length and channels at the same width, its
  // samples loaded again with a quieter tone.
  addToneItem(10, 8000, {8192});
  loadSamplesArrayFromFile(JIX_GRAPH_EDITOR, 1);
  ASSERT_EQ(aFileData[1].nSamplesArrayState, 3);
  const tyShown quieter = again();
  EXPECT_EQ(quieter.aPeakL[100], 32);
  EXPECT_EQ(quieter.aMinL[100], -32);
  EXPECT_EQ(quieter.nSlicesDone, 200);
}

TEST_F(Production, AMonoFileOnATwoChannelGraphShowsTheSameShapeTwice) {
  addToneItem(2, 8000, {8192});
  layOut(100, 2);
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 0), 1);
  EXPECT_EQ(rMG2.aSlicePeakR, rMG2.aSlicePeakL);
  EXPECT_EQ(rMG2.aSliceMinR, rMG2.aSliceMinL);
  EXPECT_EQ(rMG2.aSlicePeakL[50], 32);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM FileData"), 0);  // not asked to save
}

// The columns share the file out between them: a tone that runs to the
// file's end shows in every column, the last one too.
TEST_F(Production, ATonePlayingToTheEndFillsEveryColumn) {
  addToneItem(10, 8000, {16384});
  for (int nWidth : {300, 997}) {
    layOut(nWidth, 1);
    rMG2.nSlicesFileDataPtr = -1;
    ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 0), 1);
    for (int i : {0, nWidth / 2, nWidth - 2, nWidth - 1}) {
      EXPECT_EQ(rMG2.aSlicePeakL[static_cast<size_t>(i)], 64) << "width " << nWidth << ", column " << i;
      EXPECT_EQ(rMG2.aSliceMinL[static_cast<size_t>(i)], -64) << "width " << nWidth << ", column " << i;
    }
  }
}

TEST_F(Production, MoreColumnsThanSamplesTakeOneSampleEach) {
  addToneItem(1, 8000, {16384});
  layOut(10000, 1);
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 0), 1);
  EXPECT_DOUBLE_EQ(rMG2.dSamplesPerSlice, 1.0);
  EXPECT_EQ(rMG2.nSamplesPerSlice, 1);
}

TEST_F(Production, AViewIsRefusedWithoutARangeOrADuration) {
  addToneItem(10, 8000, {16384});
  rMG2.nVisibleWidth = 600;
  rMG2.nFileDuration = 10000;
  EXPECT_EQ(resetGraphView(rMG2, JIX_GRAPH_EDITOR, -1, 500, 0, 1), 1);
  EXPECT_EQ(resetGraphView(rMG2, JIX_GRAPH_EDITOR, 500, 500, 0, 1), 1);
  EXPECT_EQ(resetGraphView(rMG2, JIX_GRAPH_EDITOR, 900, 500, 0, 1), 1);
  rMG2.nFileDuration = 0;
  EXPECT_EQ(resetGraphView(rMG2, JIX_GRAPH_EDITOR, 0, 500, 0, 1), 1);
  // A 10 s file on 600 columns, viewed whole.
  rMG2.nFileDuration = 10000;
  rMG2.nAudPtr = 1;
  EXPECT_EQ(resetGraphView(rMG2, JIX_GRAPH_EDITOR, 0, 9999, 0, 1), 0);
  EXPECT_FLOAT_EQ(rMG2.fMsPerPixel, 10000.0f / 600);
  EXPECT_EQ(rMG2.nGraphLeft, 0);
  EXPECT_EQ(rMG2.nInnerWidth, 600);
  EXPECT_EQ(rMG2.nSlicesFileDataPtr, 1);
  // The second half at the same width: twice the columns, shifted left.
  EXPECT_EQ(resetGraphView(rMG2, JIX_GRAPH_EDITOR, 5000, 9999, 0, 1), 0);
  EXPECT_EQ(rMG2.nInnerWidth, 1200);
  EXPECT_EQ(rMG2.nGraphLeft, -600);
}

// A file rewritten on disk while the production is open (the same length,
// at half the level) shows its new contents in the audio editor's graph:
// the columns the database holds for it were worked out from what it was.
TEST_F(Production, AFileRewrittenOnDiskIsDrawnFromWhatItHoldsNow) {
  const std::string path = addToneItem(10, 8000, {16384});
  layOut(300, 1);
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 1), 1);
  ASSERT_EQ(rMG2.aSlicePeakL[150], 64);
  ASSERT_EQ(rows("SELECT COUNT(*) FROM FileData"), 1);
  const int64_t qSize = aFileData[1].qFileSize;
  wavetest::writeTone(path, 10, 8000, 100, {8192});
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
  nEditAudPtr = 1;
  ASSERT_TRUE(checkFileChanged(1));
  EXPECT_EQ(setFileInfoForGraph(1), 1);
  EXPECT_FALSE(checkFileChanged(1)) << "the entry describes the file as it is now";
  EXPECT_EQ(aFileData[1].qFileSize, qSize) << "rewritten at the same size";
  clearSlicePeakAndMinArrays(JIX_GRAPH_EDITOR);
  EXPECT_EQ(loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, 1, 300, 1), 0)
      << "no columns of the old contents";
  ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, 1, 1), 1);
  EXPECT_EQ(rMG2.aSlicePeakL[150], 32);
  EXPECT_EQ(rMG2.aSliceMinL[150], -32);
  // Kept for the next look under the file as it is now.
  clearSlicePeakAndMinArrays(JIX_GRAPH_EDITOR);
  grGraphBlob = tyGraphBlobBuffer{};
  ASSERT_EQ(loadSlicePeakAndMinArraysFromDatabase(rMG2, JIX_GRAPH_EDITOR, 1, 300, 1), 1);
  EXPECT_EQ(rMG2.aSlicePeakL[150], 32);
  nEditAudPtr = -1;
}

TEST(Slices, MaxInnerWidthOfAFile) {
  aFileData.ensureSize(2);
  const struct { int nDuration, nStored, nExpected; } cases[] = {{1500, 40000, 2000}, {0, 5000, 5000}, {0, 100, 2000},
                                                                 {600000, 0, 600000}};
  for (const auto& c : cases) {
    aFileData[1] = tyFileData{};
    aFileData[1].nFileDuration = c.nDuration;
    aFileData[1].nMaxInnerWidth = c.nStored;
    setMaxInnerWidthForFile(1);
    EXPECT_EQ(aFileData[1].nMaxInnerWidth, c.nExpected);
  }
}

}  // namespace
