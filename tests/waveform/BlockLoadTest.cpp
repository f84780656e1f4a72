// A file decoded block by block into the samples array holds exactly the
// 8-bit values of its samples, and the slices reduced from it are the peaks
// and minimums computed straight from those samples, for files that end
// just before, on and just after a block boundary, mono and stereo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "WaveformFixture.h"

namespace {

constexpr int kRate = 8000;
constexpr int kWidth = 257;

struct tyCase {
  int nChans;
  int64_t nFrames;
};

std::ostream& operator<<(std::ostream& os, const tyCase& c) {
  return os << c.nChans << " channel(s), " << c.nFrames << " frames";
}

int64_t framesPerBlock(int nChans) { return JIX_SAMPLE_BLOCK_BYTES / (2 * nChans); }

int8_t eightBit(int16_t s) { return static_cast<int8_t>(std::min((s + 128) >> 8, 127)); }

// Samples spread over the whole 16-bit range, with the extremes on either
// side of every block boundary inside the file.
std::vector<int16_t> makeSamples(const tyCase& c) {
  std::vector<int16_t> s(static_cast<size_t>(c.nFrames * c.nChans));
  uint32_t x = 2463534242u + static_cast<uint32_t>(c.nFrames);
  for (auto& v : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<int16_t>(x & 0xFFFF);
  }
  const int64_t fpb = framesPerBlock(c.nChans);
  for (int64_t b = fpb; b < c.nFrames; b += fpb)
    for (int ch = 0; ch < c.nChans; ++ch) {
      s[static_cast<size_t>((b - 1) * c.nChans + ch)] = -32768;
      s[static_cast<size_t>(b * c.nChans + ch)] = 32767;
    }
  return s;
}

struct tySlices {
  std::vector<int8_t> peakL, minL, peakR, minR;
};

// The peak (at least 0) and minimum (at most 0) of each column, taken as
// the graph takes them: nSamplesPerSlice samples from the first of the
// column's own share of the file.
tySlices expectedSlices(const std::vector<int8_t>& l, const std::vector<int8_t>& r, bool bMono, int nGraphChans) {
  const int64_t n = static_cast<int64_t>(l.size());
  const int nLast = kWidth - 1;
  const int64_t nPerSlice = std::lround(std::max(1.0, static_cast<double>(n) / kWidth));
  tySlices e;
  for (auto* v : {&e.peakL, &e.minL, &e.peakR, &e.minR}) v->assign(kWidth, 0);
  for (int i = 0; i <= nLast; ++i) {
    const int64_t s0 = int64_t{i} * n / kWidth;
    for (int64_t k = s0; k < s0 + nPerSlice && k < n; ++k) {
      const int vl = l[static_cast<size_t>(k)];
      const int vr = bMono ? vl : r[static_cast<size_t>(k)];
      const int vOne = bMono ? vl : (vl + vr) / 2;
      const int a = nGraphChans == 1 ? vOne : vl;
      e.peakL[i] = static_cast<int8_t>(std::max<int>(e.peakL[i], a));
      e.minL[i] = static_cast<int8_t>(std::min<int>(e.minL[i], a));
      if (nGraphChans == 2) {
        e.peakR[i] = static_cast<int8_t>(std::max<int>(e.peakR[i], vr));
        e.minR[i] = static_cast<int8_t>(std::min<int>(e.minR[i], vr));
      }
    }
  }
  return e;
}

std::vector<int8_t> head(const std::vector<int8_t>& v, int64_t n) {
  return std::vector<int8_t>(v.begin(), v.begin() + std::min<int64_t>(n, static_cast<int64_t>(v.size())));
}

class BlockLoad : public wavetest::Production, public ::testing::WithParamInterface<tyCase> {};

TEST_P(BlockLoad, SamplesAndPeaksMatchTheFile) {
  const tyCase c = GetParam();
  const std::vector<int16_t> s = makeSamples(c);
  const std::string path = home_.path() + "/blocks.wav";
  audiotest::writePcm16Wav(path, s, c.nChans, kRate);
  tyFileData& e = aFileData[1];
  e.sFullFileName = path;
  e.nFileDuration = static_cast<int>(c.nFrames * 1000 / kRate);
  e.nFileChannels = c.nChans;
  fileModifiedAndSize(path, e.sFileModified, e.qFileSize);
  setMaxInnerWidthForFile(1);
  gnLastFileData = 1;

  loadSamplesArrayFromFile(JIX_GRAPH_EDITOR, 1);
  ASSERT_EQ(e.nSamplesArrayState, 3);
  const int64_t nBytes = c.nFrames * c.nChans * 2;
  EXPECT_EQ(rMG2.nSampleBlocksTotal, nBytes / JIX_SAMPLE_BLOCK_BYTES);
  EXPECT_EQ(rMG2.nSampleBlocksDone, (nBytes + JIX_SAMPLE_BLOCK_BYTES - 1) / JIX_SAMPLE_BLOCK_BYTES);
  ASSERT_EQ(rMG2.qSampleCount, c.nFrames);
  EXPECT_EQ(e.qFileSamples, c.nFrames);

  std::vector<int8_t> l(static_cast<size_t>(c.nFrames)), r(l.size());
  for (int64_t i = 0; i < c.nFrames; ++i) {
    l[static_cast<size_t>(i)] = eightBit(s[static_cast<size_t>(i * c.nChans)]);
    if (c.nChans == 2) {
      r[static_cast<size_t>(i)] = eightBit(s[static_cast<size_t>(i * 2 + 1)]);
    }
  }
  ASSERT_EQ(head(rMG2.aFileSampleL, c.nFrames), l);
  if (c.nChans == 2) {
    ASSERT_EQ(head(rMG2.aFileSampleR, c.nFrames), r);
  }

  for (int nGraphChans : {1, 2}) {
    SCOPED_TRACE(nGraphChans);
    rMG2.nGraphChannels = nGraphChans;
    rMG2.nVisibleWidth = rMG2.nInnerWidth = kWidth;
    resizeInnerAreaOfGraph(rMG2, JIX_GRAPH_EDITOR);
    rMG2.nSlicesFileDataPtr = -1;
    ASSERT_EQ(loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, kWidth, -1, 0), 1);
    const tySlices want = expectedSlices(l, r, c.nChans == 1, nGraphChans);
    EXPECT_EQ(head(rMG2.aSlicePeakL, kWidth), want.peakL);
    EXPECT_EQ(head(rMG2.aSliceMinL, kWidth), want.minL);
    if (nGraphChans == 2) {
      EXPECT_EQ(head(rMG2.aSlicePeakR, kWidth), want.peakR);
      EXPECT_EQ(head(rMG2.aSliceMinR, kWidth), want.minR);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AroundBlockBoundaries, BlockLoad,
                         ::testing::Values(tyCase{1, 131071}, tyCase{1, 131072}, tyCase{1, 131073},
                                           tyCase{1, 262145}, tyCase{2, 65535}, tyCase{2, 65536},
                                           tyCase{2, 65537}, tyCase{2, 196607}));

}  // namespace
