// Meter drawing and spectrum: every pass of the main event loop measures
// the outputs and draws the level bars with their peak and gain marks, or
// one of the spectrum modes, from the mixers or channels, or from the audio
// server's level replies.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

std::atomic<bool> gbVURunning{false};
int gnVUMixerPtr = -1;
uint32_t ghVUSource = 0;
std::atomic<bool> gbVUClearRequested{false};
int gnLiveTestLevel = 0;
int gnLiveTestPeak = 0;
int64_t gqLiveTestPeakTime = 0;
int gnLiveTestLastValue = -1;
int gnLiveTestVUCanvas = 0;

namespace {

constexpr int kGreen = 0x00FF00;
constexpr int kYellow = 0x00FFFF;
constexpr int kGainMarkGrey = 0xC0C0C0;
constexpr int kLiveTestWidth = 120;

bool metersRun() { return gnVisMode != JIX_VIS_NONE && gnCtrlPanelPos != JIX_CTRLPANEL_NONE; }

// In Auto a peak falls to the bar once it has stood nStandMs: local meters
// pass 1000 (a whole second), the audio server's 2001 (more than two).
void updatePeak(tyPeak& rPeak, int nBarHeight, int64_t qNow, int nStandMs) {
  if (gnPeakMode == JIX_PEAK_NONE) return;
  if (rPeak.nHeight < nBarHeight ||
      (gnPeakMode == JIX_PEAK_AUTO && qNow - rPeak.qTimeSet >= nStandMs)) {
    rPeak.nHeight = nBarHeight;
    rPeak.qTimeSet = qNow;
  }
}

float leftOf(DWORD nLevel) { return (float)(nLevel & 0xFFFF); }
float rightOf(DWORD nLevel) { return (float)((nLevel >> 16) & 0xFFFF); }

tyMeterBar* barAt(int nBar) { return nBar < (int)gaMeterBar.size() ? &gaMeterBar[nBar] : nullptr; }

// The gain the device plays at: while the faders window holds the output,
// its fader's level, so the bar follows that fader.
float heardDevGain(const tyDev& rDev) { return rDev.bFaderOrigSaved ? rDev.fFaderOrigGain : rDev.fDevOutputGain; }

// The levels of one device's bars from its mixer.
int measureMixerDevice(const tyDev& rDev, int nBar) {
  const tyMixerStream& rMixer = gaMixerStreams[rDev.nMixerStreamPtr];
  const float g = heardDevGain(rDev);
  if (rMixer.bMixerASIO) {
    BASS_ASIO_SetDevice(rMixer.nBassASIODevice);
    for (int c = 1; c <= rMixer.nMixerChans; ++c, ++nBar)
      if (tyMeterBar* b = barAt(nBar)) b->fMeterLevel = BASS_ASIO_ChannelGetLevel(FALSE, rMixer.nFirstASIOChanOut + c - 1);
    return nBar;
  }
  DWORD nLevel = BASS_ChannelGetLevel(rMixer.nMixerHandle);
  if (nLevel == (DWORD)-1) nLevel = 0;
  float fLeft = leftOf(nLevel) * grVU.fLevelFactor * g;
  float fRight = rightOf(nLevel) * grVU.fLevelFactor * g;
  // A mono output's bar: a one-channel mixer gives its level on both halves,
  // a mono output played as one side of a stereo mixer only on that side.
  if (tyMeterBar* b = barAt(nBar)) b->fMeterLevel = rMixer.nMixerChans == 1 ? std::max(fLeft, fRight) : fLeft;
  ++nBar;
  if (rMixer.nMixerChans > 1) {
    if (tyMeterBar* b = barAt(nBar)) b->fMeterLevel = fRight;
    ++nBar;
  }
  return nBar;
}

// The levels of one device's bars summed from the channels that play to it
// without a mixer, each weighted by its volume and pan.
int measureChannelDevice(const tyDev& rDev, int nBar) {
  const bool bStereo = rDev.nNrOfOutputChans > 1;
  float fLeftSum = 0.0f, fRightSum = 0.0f;
  for (int i = 0; i < rDev.nVUChanCount; ++i) {
    DWORD nChan = (DWORD)rDev.aVUChan[i];
    DWORD nLevel = BASS_ChannelGetLevel(nChan);
    if (nLevel == 0 || nLevel == (DWORD)-1) continue;
    float fVolume = 1.0f, fPan = 0.0f;
    BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_VOL, &fVolume);
    BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_PAN, &fPan);
    float fLeft = (rDev.aVUChanSel[i] == 2 ? rightOf(nLevel) : leftOf(nLevel)) * grVU.fLevelFactor * fVolume;
    if (fPan > 0.0f) fLeft *= (1.0f - fPan);
    fLeftSum += fLeft;
    if (bStereo) {
      float fRight = rightOf(nLevel) * grVU.fLevelFactor * fVolume;
      if (fPan < 0.0f) fRight *= (1.0f + fPan);
      fRightSum += fRight;
    }
  }
  if (tyMeterBar* b = barAt(nBar)) b->fMeterLevel = fLeftSum;
  ++nBar;
  if (bStereo) {
    if (tyMeterBar* b = barAt(nBar)) b->fMeterLevel = fRightSum;
    ++nBar;
  }
  return nBar;
}

void measureLevelBars() {
  int nBar = 0;
  const int nMap = grProd.nDevMapPtr;
  for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) {
    const tyDev& rDev = gaDev[d];
    if (rDev.nDevType != 0 || rDev.sLogicalDev.empty() || rDev.nMergedIntoDevPtr != -1) continue;
    if (gbUseBASSMixer) {
      if (rDev.nMixerStreamPtr >= 0) nBar = measureMixerDevice(rDev, nBar);
    } else if (rDev.nBassDevice > 0) {
      nBar = measureChannelDevice(rDev, nBar);
    }
  }
  const int64_t qNow = sysMilliseconds();
  for (size_t i = 0; i < gaMeterBar.size(); ++i) {
    tyMeterBar& bar = gaMeterBar[i];
    bar.nBarHeight = meterHeightForLevel(bar.fMeterLevel, grVU.nHeight) - 1;
    if (i < gaLevelPeak.size()) updatePeak(gaLevelPeak[i], bar.nBarHeight, qNow, 1000);
  }
}

// The level bars as last drawn (bar and peak heights, where the bars and
// their gain marks stand, the canvas's size): a pass that would draw the
// same again, silence or a steady level, draws nothing, so that the meters
// cost little while nothing plays. A layout that moves a gain mark or a bar
// (a gain saved) is drawn at the next pass, sound or none.
std::vector<int> gaLevelsDrawn;
std::vector<int> gaLevelsNow;  // kept between passes: a pass allocates nothing

bool levelBarsAsDrawn() {
  // The timecode is drawn over them: once it stops, the next pass draws the
  // bars without it, whatever they stood at before.
  if (gbMTCSendRunning || gbMTCReceiveRunning) {
    gaLevelsDrawn.clear();
    return false;
  }
  std::vector<int>& aNow = gaLevelsNow;
  aNow.clear();
  aNow.push_back(guiGadgetWidth(gWMN.cvsVUDisplay));
  aNow.push_back(guiGadgetHeight(gWMN.cvsVUDisplay));
  aNow.push_back(grVU.nBarWidth);
  aNow.push_back(grVU.bGainMarks ? 1 : 0);
  for (const tyMeterBar& bar : gaMeterBar) {
    aNow.push_back(bar.nBarHeight);
    aNow.push_back(bar.nBarX);
    aNow.push_back(bar.nGainY);
  }
  if (gnPeakMode != JIX_PEAK_NONE)
    for (const tyPeak& p : gaLevelPeak) aNow.push_back(p.nHeight);
  if (aNow == gaLevelsDrawn) return true;
  gaLevelsDrawn.swap(aNow);
  return false;
}

// Whether the last measure found the meters standing still: the same drawn
// as before, no bar up and no peak left to fall. They then stay so until
// something sounds again.
bool gbVUStill = false;

bool noBarUp() {
  for (const tyMeterBar& bar : gaMeterBar)
    if (bar.nBarHeight > 0) return false;
  return true;
}

bool noPeakToFall(const std::vector<tyPeak>& aPeaks) {
  if (gnPeakMode != JIX_PEAK_AUTO) return true;
  for (const tyPeak& p : aPeaks)
    if (p.nHeight > 0) return false;
  return true;
}

// The pixel modes' buffer as last drawn.
std::vector<uint8_t> gaPixelsDrawn;

bool pixelsAsDrawn() {
  if (gaVUPixels == gaPixelsDrawn) return true;
  gaPixelsDrawn = gaVUPixels;
  return false;
}

// The 1023 magnitudes above the DC value, lowest frequency first: the
// lowest band is the lowest tone, not the output's constant offset.
constexpr int kFFTBins = 1023;

bool readFFT(float* pMagnitudes) {
  if (!ghVUSource) return false;
  float aData[kFFTBins + 1] = {};
  if (BASS_ChannelGetData(ghVUSource, aData, BASS_DATA_FFT2048) == (DWORD)-1) return false;
  std::copy(aData + 1, aData + kFFTBins + 1, pMagnitudes);
  return true;
}

void measureFFTBars() {
  float aFFT[kFFTBins] = {};
  if (!readFFT(aFFT)) return;
  const int64_t qNow = sysMilliseconds();
  int b0 = 0;
  const int nBars = std::max(2, grVU.nBarCount);
  for (int i = 0; i < grVU.nBarCount && i < (int)gaMeterBar.size(); ++i) {
    int b1 = (int)std::lround(std::pow(2.0, i * 10.0 / (nBars - 1)));
    b1 = std::max(std::min(b1, kFFTBins), b0 + 1);
    const int nStart = b0;
    float fSum = 0.0f;
    for (; b0 < b1; ++b0)
      if (b0 < kFFTBins) fSum += aFFT[b0];
    const int n = (b1 - nStart) + 10;
    int h = (int)std::lround(std::sqrt(fSum * grVU.fFFTFactor / std::log10((double)n)) * grVU.nHeight - 1);
    h = std::min(h, grVU.nHeight);
    gaMeterBar[i].nBarHeight = h - 1;
    if (i < (int)gaFFTPeak.size()) updatePeak(gaFFTPeak[i], gaMeterBar[i].nBarHeight, qNow, 1000);
  }
}

// Lights rows 0 to nRows - 1 of column x, each with its row number + 1.
void fillColumn(int x, int nRows) {
  for (int row = 0; row < nRows && row < grVU.nHeight; ++row)
    gaVUPixels[(size_t)row * grVU.nWidth + x] = (uint8_t)(row + 1);
}

void measureFFTGraph() {
  float aFFT[kFFTBins] = {};
  if (!readFFT(aFFT)) return;
  std::fill(gaVUPixels.begin(), gaVUPixels.end(), 0);
  int yPrev = 0;
  for (int x = 0; x < grVU.nWidth / 2 && x < kFFTBins; ++x) {
    int y = (int)std::lround(std::sqrt(aFFT[x] * grVU.fFFTFactor) * 3 * grVU.nHeight - 4);
    y = std::clamp(y, 0, grVU.nHeight);
    // y rows stand in the bin's column; the column between two bins
    // stands as high as their mean.
    if (x > 0) fillColumn(2 * x - 1, (y + yPrev) / 2);
    fillColumn(2 * x, y);
    yPrev = y;
  }
}

void measureWave() {
  BASS_CHANNELINFO info{};
  if (!ghVUSource || !BASS_ChannelGetInfo(ghVUSource, &info) || info.chans == 0) return;
  std::vector<float> samples((size_t)grVU.nWidth * info.chans);
  // An interface's mixer is pulled by the interface: the picture must not
  // take its samples away from the output.
  DWORD nGot = BASS_ChannelGetData(ghVUSource, samples.data(),
                                   (DWORD)(samples.size() * sizeof(float)) | BASS_DATA_FLOAT | BASS_DATA_NOREMOVE);
  if (nGot == (DWORD)-1) return;
  std::fill(gaVUPixels.begin(), gaVUPixels.end(), 0);
  for (int c = (int)info.chans - 1; c >= 0; --c) {
    const uint8_t nValue = (uint8_t)(grVU.nHeight + (c % 8) + 1);
    int yPrev = 0;
    for (int x = 0; x < grVU.nWidth; ++x) {
      float s = samples[(size_t)x * info.chans + c];
      int y = std::clamp((int)std::lround((1.0f - s * grVU.fWaveFactor) * grVU.nHeight / 2), 0, grVU.nHeight - 1);
      if (x == 0) {
        gaVUPixels[(size_t)y * grVU.nWidth] = nValue;
      } else {
        int step = y > yPrev ? 1 : -1;
        for (int r = yPrev; r != y; r += step) gaVUPixels[(size_t)(r + step) * grVU.nWidth + x] = nValue;
        gaVUPixels[(size_t)y * grVU.nWidth + x] = nValue;
      }
      yPrev = y;
    }
  }
}

void setBarGradient() {
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(kGreen, kYellow);
  guiLinearGradient(0, 0, 0, grVU.nHeight);
}

void drawLevelBars() {
  setBarGradient();
  for (const tyMeterBar& bar : gaMeterBar)
    if (bar.nBarHeight > 0) guiBox(bar.nBarX, grVU.nHeight - bar.nBarHeight, grVU.nBarWidth - 2, bar.nBarHeight, 0);
  if (gnPeakMode != JIX_PEAK_NONE)
    for (size_t i = 0; i < gaMeterBar.size() && i < gaLevelPeak.size(); ++i)
      if (int p = gaLevelPeak[i].nHeight; p > 0)
        guiBox(gaMeterBar[i].nBarX, grVU.nHeight - p - 1, grVU.nBarWidth - 2, 1, 0);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  if (grVU.bGainMarks)
    for (const tyMeterBar& bar : gaMeterBar)
      if (bar.nGainY > 0)
        for (int x = bar.nBarX; x < bar.nBarX + grVU.nBarWidth - 2; x += 3) guiPlot(x, grVU.nHeight - bar.nGainY, kGainMarkGrey);
  if (gbMTCSendRunning && gaOperModeOptions[gnOperMode].nMTCDispLocn == JIX_MTC_DISP_METERS) drawMTCSend(1, 0);
  else if (gbMTCReceiveRunning) drawMTCReceive(1);
}

void drawFFTBars() {
  setBarGradient();
  for (const tyMeterBar& bar : gaMeterBar)
    if (bar.nBarHeight > 0) guiBox(bar.nSlotX, grVU.nHeight - bar.nBarHeight, grVU.nPitch - 2, bar.nBarHeight, 0);
  if (gnPeakMode != JIX_PEAK_NONE)
    for (size_t i = 0; i < gaMeterBar.size() && i < gaFFTPeak.size(); ++i)
      if (int p = gaFFTPeak[i].nHeight; p > 0) guiBox(gaMeterBar[i].nSlotX, grVU.nHeight - p - 1, grVU.nPitch - 2, 1, 0);
}

// The pixel buffer of the graph and waveform modes, drawn from the bottom up
// for the graph (row 0 is the lowest) and as laid out for the waveform.
void drawPixelBuffer() {
  for (int row = 0; row < grVU.nHeight; ++row)
    for (int x = 0; x < grVU.nWidth; ++x) {
      int v = gaVUPixels[(size_t)row * grVU.nWidth + x];
      if (v == 0) continue;
      if (v <= grVU.nHeight) {
        int nShade = 255 * v / std::max(1, grVU.nHeight);
        guiPlot(x, grVU.nHeight - 1 - row, (nShade << 8) | (255 - nShade));  // green to red upwards
      } else {
        static const int aChanColour[8] = {0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x0080FF, 0xFF8000, 0xFFFFFF, 0x8080FF};
        guiPlot(x, row, aChanColour[(v - grVU.nHeight - 1) % 8]);
      }
    }
}

}  // namespace

int meterHeightForLevel(float fLevel, int nHeight) {
  if (fLevel <= 0.0f) return 0;
  return std::min(nHeight, (int)std::lround(std::sqrt(fLevel) * nHeight - 1));
}

void startVUDisplayIfReqd(bool bRedoLabels) {
  if (gnThreadNo != JIX_THREAD_MAIN) {
    samAddRequest("startVUDisplayIfReqd", JIX_SAM_START_VU_DISPLAY, bRedoLabels ? 1 : 0);
    return;
  }
  if (bRedoLabels && gnVisMode != JIX_VIS_NONE) displayVULabels();
  if (!metersRun()) {
    // The device editor's live-input test has a meter of its own, read from
    // the server's replies whether or not the main window shows meters.
    gbVURunning = gbUseSMS && gbLiveTestRunning;
    return;
  }
  ghVUSource = 0;
  // Until a paging arrow chooses another mixer, the spectrum (or waveform) is
  // the first one's (the page the arrows count from; a single output shows no
  // arrows), as it is when the mixer chosen went with a change of devices.
  const int nVUMixer = gnVUMixerPtr >= 0 && gnVUMixerPtr < gnMixerStreamCount ? gnVUMixerPtr : 0;
  const bool bFromMixer = gnVisMode == JIX_VIS_FFTGRAPH || gnVisMode == JIX_VIS_FFTBARS || gnVisMode == JIX_VIS_WAVE;
  if (gbUseBASS && bFromMixer && nVUMixer < gaMixerStreams.size()) {
    const tyMixerStream& rMixer = gaMixerStreams[nVUMixer];
    // An interface's mixer is pulled by the interface, never played, but
    // keeps what it rendered as a played one does: the meters read that.
    ghVUSource = rMixer.nMixerHandle;
  }
  gbVURunning = true;
}

void updateSpectrumBASS() {
  gbVUStill = false;
  if (!metersRun() || grProd.nDevMapPtr < 0) {
    gbVUStill = true;
    return;
  }
  if (grVU.bBuildingChannelList) return;
  if (gbVUClearRequested) clearVUDisplay();
  switch (gnVisMode) {
    case JIX_VIS_LEVELS:
      measureLevelBars();
      if (levelBarsAsDrawn()) {
        gbVUStill = noBarUp() && noPeakToFall(gaLevelPeak);
        return;
      }
      break;
    case JIX_VIS_FFTBARS:
      measureFFTBars();
      gbVUStill = noBarUp() && noPeakToFall(gaFFTPeak);
      break;
    case JIX_VIS_FFTGRAPH:
      measureFFTGraph();
      gbVUStill = pixelsAsDrawn();
      break;
    case JIX_VIS_WAVE:
      measureWave();
      gbVUStill = pixelsAsDrawn();
      break;
    default: gbVUStill = true; return;
  }
  drawVUDisplay();
}

bool vuMetersDue() {
  if (!gbVURunning || !guiWindowsSeen()) return false;
  // The audio server's meters are its replies, asked for every turn.
  if (gbUseSMS || gbVUClearRequested) return true;
  return !gbVUStill || !JIX_Audio_OutputsQuiet();
}

namespace {

// The n-th blank-separated field of the server's meter reply, read after
// its "=" as a level 0..255; 2 or less counts as silence.
int serverLevelField(const std::vector<std::string>& aFields, size_t n) {
  if (n >= aFields.size()) return 0;
  const std::string& f = aFields[n];
  size_t eq = f.find('=');
  int v = std::atoi(f.c_str() + (eq == std::string::npos ? 0 : eq + 1));
  v = std::clamp(v, 0, 255);
  return v <= 2 ? 0 : v;
}

std::vector<std::string> serverReplyFields() {
  std::string s = smsVUReply();
  if (s.size() > 3) s = s.substr(3);
  std::vector<std::string> aFields;
  std::istringstream in(s);
  for (std::string f; in >> f;) aFields.push_back(f);
  return aFields;
}

}  // namespace

void updateSpectrumSMS() {
  if (!metersRun() && !gbLiveTestRunning) return;
  if (grVU.bBuildingChannelList) return;
  if (gbVUClearRequested) clearVUDisplay();
  const std::vector<std::string> aFields = serverReplyFields();
  const int64_t qNow = sysMilliseconds();
  if (gnVisMode == JIX_VIS_LEVELS && metersRun()) {
    for (size_t i = 0; i < gaMeterBar.size(); ++i) gaMeterBar[i].nServerLevel = serverLevelField(aFields, i);
    for (size_t i = 0; i < gaMeterBar.size(); ++i) {
      tyMeterBar& bar = gaMeterBar[i];
      bar.nBarHeight = std::min(grVU.nHeight, (int)std::lround(grVU.nHeight * bar.nServerLevel / 255.0) - 1);
      if (i < gaLevelPeak.size()) updatePeak(gaLevelPeak[i], bar.nBarHeight, qNow, 2001);
    }
    drawVUDisplay();
  }
  if (gbLiveTestRunning && gnLiveTestInputDevPtr >= 0) {
    // The server answers the outputs polled first, whether bars show them or not.
    int v = serverLevelField(aFields, static_cast<size_t>(std::max(0, grSMSVU.nCountShown)));
    bool bChanged = v != gnLiveTestLastValue;
    if (bChanged) {
      gnLiveTestLastValue = v;
      gnLiveTestLevel = std::min(kLiveTestWidth, (int)std::lround(v * 120.0 / 255.0) - 1);
    }
    // The mark shows the loudest level of the last two seconds: a louder one
    // lifts it at once, and a mark that stood longer falls back to the level,
    // also while the input stays the same (silence after a burst).
    if (gnLiveTestLevel > gnLiveTestPeak || qNow - gqLiveTestPeakTime > 2000) {
      bChanged = bChanged || gnLiveTestPeak != gnLiveTestLevel;
      gnLiveTestPeak = gnLiveTestLevel;
      gqLiveTestPeakTime = qNow;
    }
    if (bChanged) drawLiveTestVUDisplay();
  }
}

void drawVUDisplay() {
  if (!guiStartDrawingCanvas(gWMN.cvsVUDisplay)) return;
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
  if (gnVisMode == JIX_VIS_LEVELS) drawLevelBars();
  else if (gnVisMode == JIX_VIS_FFTBARS) drawFFTBars();
  else if (gnVisMode == JIX_VIS_FFTGRAPH || gnVisMode == JIX_VIS_WAVE) drawPixelBuffer();
  guiStopDrawing();
}

void clearVUDisplay() {
  if (!gbMainWindowOpened) return;
  const tyOperModeOptions& rOpts = gaOperModeOptions[gnOperMode];
  gnVisMode = visModeTheOutputsFeed(rOpts.nVisMode);
  gnPeakMode = rOpts.nPeakMode;
  gnCtrlPanelPos = rOpts.nCtrlPanelPos;
  gnVUBarWidth = rOpts.nVUBarWidth == 1 ? 36 : rOpts.nVUBarWidth == 2 ? 54 : 18;
  if (gbUseSMS) buildVUCommandString();
  gaVUPixels.assign((size_t)std::max(0, grVU.nWidth) * (grVU.nHeight + 1) + 1, 0);
  grVU.nLeftArrowColour = grVU.nRightArrowColour = 0xFFFFFF;
  displayVULabels();
  if (gnPeakMode != JIX_PEAK_HOLD) resetPeaks(true);
  gbVUClearRequested = false;
  gaLevelsDrawn.clear();
}

void drawLiveTestVUDisplay() {
  if (!gnLiveTestVUCanvas || !guiStartDrawingCanvas(gnLiveTestVUCanvas)) return;
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, kLiveTestWidth, 7, 0);
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(kYellow, kGreen);
  guiLinearGradient(0, 0, kLiveTestWidth, 0);
  if (gnLiveTestLevel - 1 > 0) guiBox(1, 1, gnLiveTestLevel - 1, 5, 0);
  if (gnPeakMode != JIX_PEAK_NONE && gnLiveTestPeak > 0) guiBox(gnLiveTestPeak, 1, 1, 5, 0);
  guiStopDrawing();
}

void clearLiveTestVUDisplay() {
  if (!gnLiveTestVUCanvas || !guiStartDrawingCanvas(gnLiveTestVUCanvas)) return;
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, kLiveTestWidth, 7, 0);
  guiStopDrawing();
}
