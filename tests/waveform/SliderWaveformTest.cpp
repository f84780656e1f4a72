// A cue panel's progress slider on a file nobody has scanned: it asks the
// file-loader thread for the samples, the loader asks for the slider to be
// rebuilt when they are in, and the event loop's pass draws the waveform.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

#include "GuiEnv.h"
#include "WaveformFixture.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kWindow = 58;

using wavetest::drain;
using wavetest::pixel;

class SliderWaveform : public wavetest::Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    for (int n : {8, 20, 29, 36, 37, 43}) ASSERT_TRUE(guiLoadFont(n, jixtest::testFontFamily(), 9, 0));
    setProdGlobalsForRange(12, false);
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 420, 60, "Slider", GUI_WINDOW_SYSTEM_MENU));
    registerWindow(kWindow, "WSL(Slider)");
    nContainer_ = jixContainerGadget(0, 0, 420, 60, 0, "cntSlider");
    jixCloseGadgetList();
    drain();
    nLimit_ = grEditingOptions.nFileScanMaxLength;
  }
  void TearDown() override {
    cancelAllLoadRequests();
    waitForAThreadToStop(JIX_THREAD_FILE_LOADER, 5000, false);
    drain();
    guiCloseWindow(kWindow);
    grEditingOptions.nFileScanMaxLength = nLimit_;
    setProdGlobalsForRange(0, true);
    Production::TearDown();
  }
  // A progress slider with the waveform of item 1 behind it, its range
  // 0 to nMaxMs; its graph is asked for once.
  int progressSliderOnItem(int nMaxMs) {
    const int n = Sld_New("QF_Progress", nContainer_, 0, 10, 10, 400, 41, JIX_ST_PROGRESS, 0, nMaxMs, 0,
                          JIX_SLD_NO_BASE, 1, 0, 0, "", "");
    Sld_Let_AudPtr(n, 1);
    Sld_Let_Format(n, 1);
    sldLoadAudioGraph(n, 0);
    return n;
  }
  // The loader finds the request, loads and notes the file for the main
  // thread; the event loop's service marks the slider and rebuilds it. (On a
  // busy machine the loader may finish before the request call returns, so
  // the graph is not asked to be missing yet.)
  static void serveUntilLoaded(const tySldVars& r) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!r.bGraphLoaded && std::chrono::steady_clock::now() < tEnd) {
      handleOneWindowEvent(10);
      reloadSlidersWhereRequested();
    }
  }
  int nContainer_ = 0, nLimit_ = 10;
};

TEST_F(SliderWaveform, TheWaveformArrivesFromTheLoaderThread) {
  addToneItem(20, 8000, {2048});  // 8-bit +-8: inside the slider's height
  aAud[1].nAbsStartAt = aAud[1].nAbsMin = 0;
  aAud[1].nAbsEndAt = aAud[1].nAbsMax = 19999;
  grEditingOptions.nFileScanMaxLength = 10;
  const tySldVars& r = aSldVars[static_cast<size_t>(progressSliderOnItem(19999))];
  serveUntilLoaded(r);
  ASSERT_TRUE(r.bGraphLoaded) << "samples state " << std::atomic_ref<int>(aFileData[1].nSamplesArrayState).load()
                              << ", load request " << std::atomic_ref<bool>(aFileData[1].bLoadForSlider).load()
                              << ", array holds file " << rMG2.nSamplesFileDataPtr << ", reload requests "
                              << gnSldReloadRequests;
  EXPECT_EQ(std::atomic_ref<int>(aFileData[1].nSamplesArrayState).load(), 3);
  EXPECT_FALSE(r.bReloadRequested);
  EXPECT_EQ(gnSldReloadRequests, 0);
  EXPECT_EQ(rMG3.nSlicesFileDataPtr, 1);
  EXPECT_EQ(rMG3.aSlicePeakL[50], 8);
  EXPECT_EQ(rMG3.aSliceMinL[50], -8);
  redrawSlidersWhereRequested();
  // The waveform around the middle of the slider, its blue above and below.
  const int x = r.nLeftCaptionWidth + 100, yMid = r.nCanvasHeight / 2;
  EXPECT_EQ(pixel(r.cvsSlider, x, yMid + 4), rMG3.nColWaveL);
  EXPECT_EQ(pixel(r.cvsSlider, x, yMid - 4), rMG3.nColWaveL);
  EXPECT_EQ(pixel(r.cvsSlider, x, 1), jixRGB(0, 0, 255));
}

// An item trimmed to the second half of a file whose first half is silent:
// the waveform behind the slider is the half the item plays, from the
// slider's left end (where the pointer stands at the item's start) to its
// right end, not the whole file squeezed in.
TEST_F(SliderWaveform, ATrimmedItemsWaveformIsThePartItPlays) {
  const std::string sPath = addToneItem(20, 8000, {2048});
  std::vector<int16_t> s(20 * 8000);
  for (size_t i = 10 * 8000; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(2048 * std::sin(2 * M_PI * 100 * double(i) / 8000)));
  audiotest::writePcm16Wav(sPath, s, 1, 8000);
  fileModifiedAndSize(sPath, aFileData[1].sFileModified, aFileData[1].qFileSize);
  tyAud& a = aAud[1];
  a.nStartAt = a.nAbsStartAt = a.nAbsMin = 10000;
  a.nEndAt = -2;
  a.nAbsEndAt = a.nAbsMax = 19999;
  grEditingOptions.nFileScanMaxLength = 10;
  const tySldVars& r = aSldVars[static_cast<size_t>(progressSliderOnItem(9999))];
  serveUntilLoaded(r);
  ASSERT_TRUE(r.bGraphLoaded);
  redrawSlidersWhereRequested();
  const int w = r.nCanvasWidth - r.nLeftCaptionWidth - r.nRightCaptionWidth, yMid = r.nCanvasHeight / 2;
  ASSERT_GT(w, 100);
  for (int x : {2, w / 4, w / 2, w - 3}) {
    EXPECT_EQ(pixel(r.cvsSlider, r.nLeftCaptionWidth + x, yMid + 4), rMG3.nColWaveL) << "column " << x << " of " << w;
    EXPECT_EQ(pixel(r.cvsSlider, r.nLeftCaptionWidth + x, 1), jixRGB(0, 0, 255)) << "column " << x;
  }
}

}  // namespace
