// The playlist preview on a running production: three dropped files put in
// order by where they are dropped and by the side buttons, the totals
// following, and the first-and-last-10-seconds test heard to the sample:
// each file's first 10 s, then its last 10 s, a short file whole, in order;
// the stop at the end returns the playlist and the highlight to the start.
#include <cmath>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/StringUtils.h"
#include "editor/Pending.h"
#include "editor/fmEditQP.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr double k24 = 8388608.0;  // 2^23: one step of a 24-bit sample
// The index files stay below a quarter of full scale, where a level of 0.8
// still leaves every sample within a third of a step of its index.
constexpr int64_t kBaseA = 1, kBaseC = 1200000;
constexpr double kConstB = 0.3, kTolerance = 0.3;

class EditorPlaylistPreview : public EditorShow {
 protected:
  // A 24-bit 48 kHz file whose samples tell their frame (from nBase on).
  std::string indexFile(const std::string& sName, int nSeconds, int64_t nBase) {
    return pcmWav(sName, 48000, 24, nSeconds * 48000LL,
                  [nBase](int64_t f, int) { return static_cast<double>(nBase + f) / k24; });
  }
  std::vector<std::string> chain() const {
    std::vector<std::string> a;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      a.push_back(getFileNamePart(aAud[k].sFileName));
    return a;
  }
  void drop(const std::vector<std::string>& files, int y) {
    guiInjectFileDrag(gWQP.scaFiles, files, 20, y, true);
    settleAfter(100);
  }
  void click(int g) {
    ASSERT_TRUE(getEnabled(g)) << getGadgetName(g);
    guiInjectClick(g, 4, 4);
    settleAfter(60);
  }
  int q_ = 0, s_ = 0;
};

// One stretch of the output that plays one file's frames in order.
struct tyRun {
  char cFile;
  int64_t qOut, qSrc, nFrames;
};

using V = std::vector<std::string>;

TEST_F(EditorPlaylistPreview, FirstAndLastTenSecondsOfEachFileAreHeardInOrder) {
  const std::string a = indexFile("a.wav", 22, kBaseA);
  const std::string b = pcmWav("b.wav", 44100, 16, 8 * 44100, [](int64_t, int) { return kConstB; });
  const std::string c = indexFile("c.wav", 21, kBaseC);
  q_ = addCue("Q1");
  s_ = addSub(q_, "P");
  aSub[s_].sPLLogicalDev[0] = "Front";
  aSub[s_].sPLMastDBLevel[0] = "0";
  aSub[s_].fPLMastBVLevel[0] = 1.0f;
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);

  // Dropped in as c, a, then b below them; the buttons move c to the end.
  drop({c, a}, 3);
  EXPECT_EQ(chain(), (V{"c.wav", "a.wav"}));
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "43.000");
  drop({b}, 10 * 21);
  EXPECT_EQ(chain(), (V{"c.wav", "a.wav", "b.wav"}));
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "51.000");
  guiSetActiveGadget(gaWQPFile[0].txtFileNameP);
  settleAfter(40);
  click(gWQP.imgButtonTBS[1]);
  click(gWQP.imgButtonTBS[1]);
  EXPECT_EQ(chain(), (V{"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPlayOrder), "Play order: 1-3 Starting at file 3");
  EXPECT_FALSE(getEnabled(gWQP.imgButtonTBS[1])) << "c is the last file";
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "51.000");

  chooseItem(gWQP.cboPLTestMode, 1);
  EXPECT_EQ(gnPLTestMode, 1);
  EXPECT_EQ(aSub[s_].nPLTotalTestTime, 20000 + 8000 + 20000);
  guiSetActiveGadget(gaWQPFile[0].txtFileNameP);
  settleAfter(40);
  const int ka = gaWQPFile[0].nAudPtr;
  ASSERT_EQ(nEditAudPtr, ka);
  const float fGain = aAud[ka].fBVLevel[0];
  ASSERT_GT(fGain, 0.0f);
  click(gWQP.btnPLPlay);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_TRUE(runUntil([&] { return aAud[ka].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  EXPECT_TRUE(getVisible(gWQP.btnPLPause));
  EXPECT_FALSE(getEnabled(gWQP.chkPLRandom)) << "the list is not edited while it plays";
  picture("playlist-preview.png");
  ASSERT_TRUE(runUntil([&] { return aSub[s_].nSubState < JIX_CUE_STATE_FADING_IN; }, 60000))
      << "the preview ends by itself";
  settleAfter(100);
  EXPECT_EQ(aSub[s_].nCurrPlayIndex, aSub[s_].nFirstPlayIndex) << "back at the first file";
  EXPECT_EQ(nEditAudPtr, ka) << "the highlight is back on the row the preview started at";
  EXPECT_TRUE(getVisible(gWQP.btnPLPlay));
  run(100);

  // The output read back as stretches of consecutive frames of one file.
  const audiotest::tyWav w = heard();
  std::vector<tyRun> aRuns;
  int64_t nOther = 0;
  for (int64_t f = 0; f < w.frames(); f++) {
    const double x = w.at(f, 0) / fGain * k24;
    const int64_t v = std::llround(x);
    char cFile = 0;
    int64_t qSrc = 0;
    if (v == 0) continue;
    const bool bIndex = std::fabs(x - static_cast<double>(v)) < kTolerance;
    if (std::fabs(x / k24 - kConstB) < 0.002) {
      cFile = 'b';
    } else if (bIndex && v >= kBaseC) {
      cFile = 'c';
      qSrc = v - kBaseC;
    } else if (bIndex && v >= kBaseA) {
      cFile = 'a';
      qSrc = v - kBaseA;
    } else {
      nOther++;
      continue;
    }
    tyRun* r = aRuns.empty() ? nullptr : &aRuns.back();
    const bool bNext = r && r->cFile == cFile && r->qOut + r->nFrames == f &&
                       (cFile == 'b' || r->qSrc + r->nFrames == qSrc);
    if (bNext) r->nFrames++;
    else aRuns.push_back({cFile, f, qSrc, 1});
  }
  // Two steps of the status check: the jump comes with the first check past 10 s.
  const int64_t nTen = 480000, nSlack = 2 * 960;
  ASSERT_EQ(aRuns.size(), 5u) << "a twice, b once, c twice";
  const struct {
    char cFile;
    int64_t qSrc, nFrames;  // qSrc -1: not checked (the resampled file)
    bool bCutAtJump;
  } aExpected[] = {{'a', 0, nTen, true},
                   {'a', 12 * 48000, nTen, false},
                   {'b', -1, 8 * 48000, false},
                   {'c', 0, nTen, true},
                   {'c', 11 * 48000, nTen, false}};
  for (size_t i = 0; i < 5; i++) {
    const tyRun& r = aRuns[i];
    const auto& e = aExpected[i];
    EXPECT_EQ(r.cFile, e.cFile) << i;
    if (e.qSrc >= 0) {
      EXPECT_EQ(r.qSrc, e.qSrc) << i;
    }
    if (e.bCutAtJump) {
      EXPECT_GE(r.nFrames, e.nFrames) << i;
      EXPECT_LE(r.nFrames, e.nFrames + nSlack) << i;
    } else if (e.cFile == 'b') {
      EXPECT_NEAR(r.nFrames, e.nFrames, 200) << "the 44.1 kHz file whole";
    } else {
      EXPECT_EQ(r.nFrames, e.nFrames) << i << ": the last 10 s to the file's end";
    }
    if (i > 0) {
      const tyRun& p = aRuns[i - 1];
      EXPECT_GE(r.qOut, p.qOut + p.nFrames) << i;
      EXPECT_LE(r.qOut - (p.qOut + p.nFrames), nSlack + 200) << i << ": no gap beyond a step";
    }
  }
  EXPECT_LT(nOther, 400) << "only the resampled file's edges";
}

}  // namespace
