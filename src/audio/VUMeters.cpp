// Meter layout and labels: the bars laid out for the current device map's
// outputs, the device names under them, the output-gain marks, the peak
// lists, the paging arrows and the factors that turn raw levels into meter
// values.
#include "audio/VUMeters.h"

#include <algorithm>
#include <cmath>

#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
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
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"

int gnVisMode = JIX_VIS_NONE;
int gnPeakMode = JIX_PEAK_NONE;
int gnVUBarWidth = 18;
int gnCtrlPanelPos = 0;
int gnSMSVUFirstOutput = 0;

tyVU grVU;
std::vector<tyMeterBar> gaMeterBar;
std::vector<tyPeak> gaLevelPeak;
std::vector<tyPeak> gaFFTPeak;
std::vector<uint8_t> gaVUPixels;

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kYellow = 0x00FFFF;  // red in the low byte
constexpr int kRed = 0x0000FF;
constexpr int kServerBankSize = 32;

bool metersRun() { return gnVisMode != JIX_VIS_NONE && gnCtrlPanelPos != JIX_CTRLPANEL_NONE; }

// The devices of a map that carry meter bars: audio outputs with a logical
// name that are not merged into another device, in the map's chain order.
std::vector<int> meteredDevs(int nDevMapPtr) {
  std::vector<int> devs;
  if (nDevMapPtr < 0 || nDevMapPtr >= static_cast<int>(gaDevMap.size())) return devs;
  for (int d = gaDevMap[nDevMapPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) {
    const tyDev& rDev = gaDev[d];
    if (rDev.nDevType == 0 && !rDev.sLogicalDev.empty() && rDev.nMergedIntoDevPtr == -1) devs.push_back(d);
  }
  return devs;
}

// Sizes the bar list for n bars, grown 11 entries at a time.
void sizeMeterBars(int n) {
  if ((int)gaMeterBar.capacity() < n) gaMeterBar.reserve(((n + 10) / 11) * 11);
  gaMeterBar.assign(n, tyMeterBar{});
}

// Stretches both canvases to the right edge of the panel that holds them.
void stretchCanvasesToPanel() {
  if (!gWMN.cntToolbarAndVU) return;
  int nPanelWidth = guiGadgetWidth(gWMN.cntToolbarAndVU);
  for (int nCanvas : {gWMN.cvsVUDisplay, gWMN.cvsVULabels}) {
    int w = nPanelWidth - guiGadgetX(nCanvas);
    if (w > 0 && w != guiGadgetWidth(nCanvas)) guiResizeGadget(nCanvas, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  }
}

void layOutFFTBars() {
  grVU.nBarCount = JIX_FFT_BARS;
  grVU.nPitch = grVU.nWidth / JIX_FFT_BARS;
  grVU.nBarWidth = grVU.nPitch;
  int nFirst = ((grVU.nWidth - grVU.nPitch * JIX_FFT_BARS) / 2) + 1;
  sizeMeterBars(JIX_FFT_BARS);
  for (int i = 0; i < JIX_FFT_BARS; ++i) gaMeterBar[i].nSlotX = nFirst + i * grVU.nPitch;
}

void addBar(std::vector<tyMeterBar>& bars, const tyDev& rDev, const std::string& sLabel) {
  tyMeterBar bar;
  bar.sLogicalDev = rDev.sLogicalDev;
  bar.sLabel = sLabel;
  bar.bIgnored = rDev.bIgnoreDevThisRun;
  bar.fOutputGain = rDev.fDevOutputGain;
  bars.push_back(bar);
}

// The bars of one device: one per ASIO mixer channel; one or two for
// another mixer or a device without mixers. Only a pair shares its name
// under both bars; the further bars of a device of more channels are
// numbered.
void addDeviceBars(std::vector<tyMeterBar>& bars, int nDevPtr) {
  const tyDev& rDev = gaDev[nDevPtr];
  int nChans = 0, nDevChans = 0;
  if (gbUseBASSMixer) {
    if (rDev.nMixerStreamPtr < 0) return;
    const tyMixerStream& rMixer = gaMixerStreams[rDev.nMixerStreamPtr];
    nDevChans = rMixer.nMixerChans;
    nChans = rMixer.bMixerASIO ? nDevChans : (nDevChans > 1 ? 2 : 1);
  } else {
    if (rDev.nBassDevice <= 0) return;
    nDevChans = rDev.nNrOfOutputChans;
    nChans = nDevChans > 1 ? 2 : 1;
  }
  for (int c = 1; c <= nChans; ++c) {
    std::string sLabel = rDev.sLogicalDev;
    if (c > 1) sLabel = (nDevChans == 2) ? "" : std::to_string(c);
    addBar(bars, rDev, sLabel);
  }
}

// Spaces the bars of nGroups device groups over the canvas.
void spaceBars(const std::vector<int>& aGroupSizes) {
  int nGroups = std::max(1, (int)aGroupSizes.size());
  grVU.nBarCount = std::max(1, (int)gaMeterBar.size());
  int nGap = nGroups > 8 ? 2 : 4;
  int nFree = grVU.nWidth - nGap * (nGroups - 1);
  grVU.nPitch = std::min(nFree / grVU.nBarCount, grVU.nMaxPitch);
  grVU.nBarWidth = std::min({gnVUBarWidth, grVU.nMaxBarWidth, grVU.nPitch});
  grVU.nFirstX = (nFree - grVU.nPitch * grVU.nBarCount) / 2;
  int x = grVU.nFirstX;
  int nBar = 0;
  for (int nSize : aGroupSizes) {
    for (int i = 0; i < nSize; ++i, ++nBar) {
      gaMeterBar[nBar].nSlotX = x;
      gaMeterBar[nBar].nBarX = x + (grVU.nPitch - grVU.nBarWidth) / 2 + 1;
      x += grVU.nPitch;
    }
    x += nGap;
  }
  gaLevelPeak.resize(grVU.nBarCount);
}

void layOutLevelBarsBASS(int nDevMapPtr) {
  std::vector<tyMeterBar> bars;
  std::vector<int> aGroupSizes;
  for (int d : meteredDevs(nDevMapPtr)) {
    // Mixers are not made while the devices are being closed.
    if (gbUseBASSMixer && gaDev[d].nMixerStreamPtr < 0 && !gbClosingDevices) createMixerStreams(true);
    size_t nBefore = bars.size();
    addDeviceBars(bars, d);
    if (bars.size() > nBefore) aGroupSizes.push_back((int)(bars.size() - nBefore));
  }
  gaMeterBar = std::move(bars);
  spaceBars(aGroupSizes);
}

void computeArrowGeometry(int nLabelHeight, int nWWidth, int nWHeight) {
  grVU.nArrowHeight = (nWHeight * 3) >> 2;
  grVU.nArrowWidth = (nWWidth * 3) >> 2;
  grVU.nArrowBaseY = grVU.nArrowHeight + (nLabelHeight - grVU.nArrowHeight) / 2;
  grVU.nLeftArrowRight = 2 * grVU.nArrowWidth;
  grVU.nRightArrowLeft = grVU.nWidth - 2 * grVU.nArrowWidth + 1;
}

void drawArrows() {
  drawTriangle(-1, grVU.nLeftArrowRight, grVU.nArrowBaseY, grVU.nLeftArrowColour);
  drawTriangle(1, grVU.nRightArrowLeft, grVU.nArrowBaseY, grVU.nRightArrowColour);
}

// Writes each labelled bar's text, centred under its bar or, for a stereo
// device whose next bar has no label, under both bars.
void drawBarLabels(int nBaseY, bool bAllWhite) {
  for (size_t i = 0; i < gaMeterBar.size(); ++i) {
    const tyMeterBar& bar = gaMeterBar[i];
    if (bar.sLabel.empty()) continue;
    bool bPair = i + 1 < gaMeterBar.size() && gaMeterBar[i + 1].sLabel.empty();
    int nSpan = bPair ? 2 * grVU.nPitch : grVU.nPitch;
    int nCentre = bar.nSlotX + (bPair ? grVU.nPitch : grVU.nPitch / 2);
    std::string sText = compactVULabel(bar.sLabel, nSpan);
    int w = guiTextWidth(sText);
    int nColour = (!bAllWhite && bar.bIgnored) ? kRed : kWhite;
    guiDrawText(nCentre - w / 2, nBaseY, sText, nColour, 0);
  }
}

// Clears the label canvas and works out the arrow geometry; false when the
// canvas cannot be drawn on.
bool startLabelCanvas(int& rBaseY) {
  if (!guiStartDrawingCanvas(gWMN.cvsVULabels)) return false;
  int nLabelHeight = guiOutputHeight();
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, guiOutputWidth(), nLabelHeight, 0);
  int nWHeight = guiTextHeight("W");
  rBaseY = nLabelHeight - nWHeight - 1;
  computeArrowGeometry(nLabelHeight, guiTextWidth("W"), nWHeight);
  return true;
}

// The tool tip of both canvases; none without arrows.
void setLabelToolTips(const std::string& sKey) {
  std::string sTip = sKey.empty() ? "" : Lang("Main", sKey);
  jixGadgetToolTip(gWMN.cvsVUDisplay, sTip);
  jixGadgetToolTip(gWMN.cvsVULabels, sTip);
}

void prepareLayout() {
  stretchCanvasesToPanel();
  int nOldWidth = grVU.nWidth;
  if ((guiGadgetWidth(gWMN.cvsVUDisplay) & ~3) != nOldWidth) initVU();
}

}  // namespace

int visModeTheOutputsFeed(int nMode) {
  const bool bSpectrumFed = gnCurrAudioDriver != JIX_DRV_SMS_ASIO && gbUseBASSMixer;
  if (!bSpectrumFed && (nMode == JIX_VIS_FFTGRAPH || nMode == JIX_VIS_FFTBARS || nMode == JIX_VIS_WAVE))
    return JIX_VIS_LEVELS;
  return nMode;
}

void initVU() {
  grVU.nWidth = guiGadgetWidth(gWMN.cvsVUDisplay) & ~3;
  grVU.nHeight = guiGadgetHeight(gWMN.cvsVUDisplay);
  if (guiStartDrawingCanvas(gWMN.cvsVUDisplay)) {
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
    grVU.nMaxPitch = grVU.nMaxBarWidth = guiTextWidth("WWWW");
    grVU.nTimeTextWidth = guiTextWidth("88:88:88:88 ");
    guiStopDrawing();
  }
  gaVUPixels.assign((size_t)grVU.nWidth * (grVU.nHeight + 1) + 1, 0);
  if (gaLevelPeak.empty()) gaLevelPeak.resize(1);
  if (gaFFTPeak.empty()) gaFFTPeak.resize(JIX_FFT_BARS);
  gnSMSVUFirstOutput = 0;
  WMN_setPeakMenuItemStates();
}

void displayVULabels() {
  if (gbUseBASS) displayLabelsBASS();
  else displayLabelsSMS();
  if (gnVisMode == JIX_VIS_LEVELS) setOutputGainYValues();
}

void displayLabelsBASS() {
  const int nDevMapPtr = grProd.nDevMapPtr;
  if (!metersRun() || nDevMapPtr < 0) return;
  prepareLayout();
  const bool bLevels = gnVisMode == JIX_VIS_LEVELS;
  if (gnVisMode == JIX_VIS_FFTBARS) layOutFFTBars();
  else if (bLevels) layOutLevelBarsBASS(nDevMapPtr);
  int nBaseY = 0;
  if (!startLabelCanvas(nBaseY)) return;
  grVU.bBanksShown = false;
  // The arrows choose among the mixers (not the slots counted for them).
  grVU.bArrowsShown = !bLevels && mixersMade() > 1;
  if (bLevels) drawBarLabels(nBaseY, false);
  if (grVU.bArrowsShown) drawArrows();
  guiStopDrawing();
  setLabelToolTips(grVU.bArrowsShown ? "VUDisplayTT2" : "");
}

void displayLabelsSMS() {
  if (!metersRun()) return;
  if (gnSMSOutputCount <= 0) {
    // No output to meter (a group closed, or one on none): the bars and
    // labels of the outputs metered before go.
    gaMeterBar.clear();
    spaceBars({});
    int nBaseY = 0;
    if (startLabelCanvas(nBaseY)) guiStopDrawing();
    return;
  }
  const int nBankBefore = gnSMSVUFirstOutput;
  // A bank past the outputs there are now: the first one is shown, and polled.
  if (gnSMSVUFirstOutput >= gnSMSOutputCount) gnSMSVUFirstOutput = 0;
  prepareLayout();
  // A new canvas width starts again at the first bank: the server is then
  // polled for that bank (as it is when no poll has been made up yet).
  if (gnSMSVUFirstOutput != nBankBefore || grSMSVU.nCountShown <= 0) buildVUCommandString();
  if (grVU.nWidth < 0) {
    setGlobalError(JIX_ERROR_MISC, grVU.nWidth, 0, "canvas width below 0", "displayLabelsSMS");
    raiseProgramError(JIX_ERROR_MISC);
  }
  const bool bLevels = gnVisMode == JIX_VIS_LEVELS;
  if (gnVisMode == JIX_VIS_FFTBARS) layOutFFTBars();
  else if (bLevels) {
    // The bars are the outputs the meter poll asks the server for, in its
    // order: on the last bank the poll moves back to hold a whole bank.
    const int nFirst = std::max(0, grSMSVU.nFirstShown);
    const int nShown = std::max(0, std::min({grSMSVU.nCountShown, gnSMSOutputCount - nFirst,
                                             static_cast<int>(gaSMSOutput.size()) - nFirst}));
    std::vector<tyMeterBar> bars(nShown);
    std::string sPrevLabel;
    for (int i = 0; i < nShown; ++i) {
      const tySMSOutput& rOut = gaSMSOutput[nFirst + i];
      tyMeterBar& bar = bars[i];
      if (rOut.nFirstDevPtr >= 0) {
        bar.sLogicalDev = gaDev[rOut.nFirstDevPtr].sLogicalDev;
        bar.fOutputGain = gaDev[rOut.nFirstDevPtr].fDevOutputGain;
        bar.sLabel = bar.sLogicalDev + (rOut.nLastDevPtr != rOut.nFirstDevPtr ? "+" : "");
      }
      std::string sThis = bar.sLabel;
      if (sThis == sPrevLabel) bar.sLabel.clear();
      sPrevLabel = sThis;
    }
    gaMeterBar = std::move(bars);
    // All the server's outputs count as one group, the gap standing between bars.
    spaceBars(std::vector<int>(gaMeterBar.size(), 1));
  }
  int nBaseY = 0;
  if (!startLabelCanvas(nBaseY)) return;
  grVU.bArrowsShown = grVU.bBanksShown = gnSMSOutputCount > kServerBankSize;
  if (bLevels) drawBarLabels(nBaseY, true);
  if (grVU.bArrowsShown) drawArrows();
  guiStopDrawing();
  setLabelToolTips(grVU.bArrowsShown ? "VUDisplayTT1" : "");
}

// Counts characters, not bytes: a name in accented or Japanese letters keeps
// as many of its characters as one in plain letters.
std::string compactVULabel(const std::string& sText, int nWidth) {
  int nKept = charCount(sText);
  if (nKept < 5 || guiTextWidth(sText) <= nWidth) return sText;
  std::string sShown;
  do {
    --nKept;
    sShown = leftChars(sText, nKept) + "...";
  } while (nKept > 4 && guiTextWidth(sShown) > nWidth);
  return sShown;
}

void setOutputGainYValues() {
  grVU.bGainMarks = false;
  for (tyMeterBar& bar : gaMeterBar) {
    if (bar.fOutputGain == gfMaxLevel) {
      bar.nGainY = -1;
      continue;
    }
    bar.nGainY = std::min(grVU.nHeight, (int)std::lround(std::sqrt(bar.fOutputGain) * grVU.nHeight - 1));
    grVU.bGainMarks = true;
  }
}

void resetPeaks(bool bAll) {
  if (bAll || gnVisMode == JIX_VIS_FFTBARS)
    for (tyPeak& p : gaFFTPeak) p = tyPeak{};
  if (bAll || gnVisMode == JIX_VIS_LEVELS)
    for (tyPeak& p : gaLevelPeak) p = tyPeak{};
}

void drawTriangle(int nDirection, int x, int y, int nColour) {
  int xTip = x + nDirection * grVU.nArrowWidth;
  int yTip = y - grVU.nArrowHeight / 2;
  int yTop = y - grVU.nArrowHeight;
  guiLine(x, y, xTip, yTip, nColour);
  guiLine(xTip, yTip, x, yTop, nColour);
  guiLine(x, yTop, x, y, nColour);
  guiFillArea(xTip - nDirection, yTip, nColour, nColour);
}

int hitTestVULabels(int x, int y) {
  if (!grVU.bArrowsShown) return 0;
  int nResult = 0;
  int nLeft = kWhite, nRight = kWhite;
  if (y >= grVU.nArrowBaseY - grVU.nArrowHeight && y < grVU.nArrowBaseY) {
    if (x >= 0 && x <= 2 * grVU.nArrowWidth) {
      nResult = 1;
      nLeft = kYellow;
    } else if (x >= grVU.nRightArrowLeft && x <= grVU.nWidth) {
      nResult = 2;
      nRight = kYellow;
    }
  }
  if (nLeft != grVU.nLeftArrowColour || nRight != grVU.nRightArrowColour) {
    grVU.nLeftArrowColour = nLeft;
    grVU.nRightArrowColour = nRight;
    displayVULabels();
  }
  return nResult;
}

void setVolumeFactor() {
  if (!gbUseBASS) return;
  DWORD nVolume = BASS_GetConfig(BASS_CONFIG_GVOL_STREAM);
  if (nVolume == (DWORD)-1) nVolume = 10000;
  grVU.fLevelFactor = nVolume / 10000.0f / 32768.0f;
  grVU.fFFTFactor = grVU.fWaveFactor = nVolume / 10000.0f;
}

namespace {

void appendVUChan(tyDev& rDev, int nHandle, int nSelector) {
  if (rDev.nVUChanCount >= JIX_MAX_VU_CHAN_LIST) return;  // a 22nd entry is dropped
  rDev.aVUChan[rDev.nVUChanCount] = nHandle;
  rDev.aVUChanSel[rDev.nVUChanCount] = nSelector;
  ++rDev.nVUChanCount;
}

bool subIsActiveForMeters(const tySub& rSub) {
  return rSub.nSubState >= 7 && rSub.nSubState <= 18 && rSub.nSubState != 15;
}

// Appends an item's playing channels in device slots nFirst..nLast to the
// devices of the map copy that the slots' logical devices name. Items carry
// no side selector, so every channel counts as feeding from its left side.
void appendItemChannels(std::vector<tyDev>& devs, const std::vector<int>& aDevIndex, const tyAud& rAud,
                        const JixDevTextArray<>& aLogicalDevs, int nFirst, int nLast, bool bFile) {
  for (int d = std::max(0, nFirst); d <= nLast && d < 16; ++d) {
    if (aLogicalDevs[d].empty()) continue;
    int nDevPtr = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, aLogicalDevs[d]);
    auto it = std::find(aDevIndex.begin(), aDevIndex.end(), nDevPtr);
    if (nDevPtr < 0 || it == aDevIndex.end()) continue;
    tyDev& rDev = devs[it - aDevIndex.begin()];
    appendVUChan(rDev, rAud.nChannel[d], 0);
    if (bFile && rAud.nAltChannel[d]) appendVUChan(rDev, rAud.nAltChannel[d], 0);
  }
}

bool audIsActive(const tyAud& rAud) { return rAud.nAudState >= 7 && rAud.nAudState <= 18; }

}  // namespace

void buildDevChannelList(bool bForDevChgs) {
  if (grVU.bBuildingChannelList) return;
  int nDevMapPtr = bForDevChgs ? grProdForDevChgs.nDevMapPtr : grProd.nDevMapPtr;
  if (nDevMapPtr < 0) return;
  grVU.bBuildingChannelList = true;
  auto& rMaps = bForDevChgs ? gaDevMapForDevChgs : gaDevMap;
  auto& rDevs = bForDevChgs ? gaDevForDevChgs : gaDev;
  std::vector<int> aDevIndex;
  std::vector<tyDev> devs;
  for (int d = rMaps[nDevMapPtr].nFirstDevIndex; d >= 0; d = rDevs[d].nNextDevIndex) {
    aDevIndex.push_back(d);
    devs.push_back(rDevs[d]);
  }
  if (gbUseBASS) {
    for (tyDev& rDev : devs) rDev.nVUChanCount = 0;
    for (int s = 1; s <= gnLastSub; ++s) {
      const tySub& rSub = aSub[s];
      if (!rSub.bExists || !rSub.bSubTypeHasAuds || !subIsActiveForMeters(rSub)) continue;
      if (rSub.bSubTypeF) {
        int a = rSub.nFirstAudIndex;
        if (a >= 0 && audIsActive(aAud[a]))
          appendItemChannels(devs, aDevIndex, aAud[a], aAud[a].sLogicalDev, aAud[a].nFirstDev, aAud[a].nLastDev, true);
      } else if (rSub.bSubTypeP) {
        for (int a = rSub.nFirstAudIndex; a >= 0; a = aAud[a].nNextAudIndex)
          if (audIsActive(aAud[a])) appendItemChannels(devs, aDevIndex, aAud[a], rSub.sPLLogicalDev, 0, 15, false);
      }
    }
    // A test tone is metered for as long as it plays, however long after its
    // start the list is built again (a cue starting or stopping meanwhile).
    if (grTestTone.bPlaying && grTestTone.nStream) {
      auto it = std::find(aDevIndex.begin(), aDevIndex.end(), grTestTone.nDevMapDevPtr);
      if (it != aDevIndex.end()) appendVUChan(devs[it - aDevIndex.begin()], (int)grTestTone.nStream, 0);
    }
  }
  for (size_t i = 0; i < devs.size(); ++i) rDevs[aDevIndex[i]] = devs[i];
  grVU.bBuildingChannelList = false;
}
