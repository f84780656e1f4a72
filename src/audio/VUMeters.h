#pragma once
// The meters of the main window's control panel: a canvas with one bar per
// output channel and, above it, a canvas with the output devices' names;
// the layout, the levels and spectra drawn on them, the peak marks, and the
// small live-input test meter of the device editor. Main thread only; other
// threads start the meters through the deferred request 1046.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Display settings of the current operational mode.
constexpr int JIX_VIS_NONE = 0, JIX_VIS_FFTGRAPH = 3, JIX_VIS_FFTBARS = 5, JIX_VIS_WAVE = 8,
              JIX_VIS_LEVELS = 16;
constexpr int JIX_PEAK_NONE = 0, JIX_PEAK_AUTO = 1, JIX_PEAK_HOLD = 2;
constexpr int JIX_CTRLPANEL_NONE = 2;
constexpr int JIX_FFT_BARS = 28;
constexpr int JIX_MAX_VU_CHAN_LIST = 21;

// The mode as the audio output can feed it: the spectrum and wave forms
// need one mixer per local output, else they show as level bars.
int visModeTheOutputsFeed(int nMode);

extern int gnVisMode;
extern int gnPeakMode;
extern int gnVUBarWidth;     // pixels: 18, 36 or 54
extern int gnCtrlPanelPos;   // 0 top, 1 bottom, 2 none
// The first audio-server output of the bank of 32 that the meters show.
extern int gnSMSVUFirstOutput;

struct tyVU {
  int nWidth = 0;
  int nHeight = 0;
  float fLevelFactor = 1.0f / 32768.0f;
  float fFFTFactor = 1.0f;
  float fWaveFactor = 1.0f;
  int nMaxPitch = 0;
  int nMaxBarWidth = 0;
  int nBarWidth = 0;
  int nBarCount = 0;
  int nPitch = 0;
  int nFirstX = 0;
  int nArrowHeight = 0;
  int nArrowWidth = 0;
  int nArrowBaseY = 0;
  int nLeftArrowRight = 0;
  int nRightArrowLeft = 0;
  int nLeftArrowColour = 0xFFFFFF;
  int nRightArrowColour = 0xFFFFFF;
  bool bArrowsShown = false;
  bool bBanksShown = false;
  bool bGainMarks = false;
  bool bBuildingChannelList = false;
  int nTimeTextWidth = 0;
};
extern tyVU grVU;

struct tyMeterBar {
  std::string sLogicalDev;
  std::string sLabel;
  bool bIgnored = false;
  float fMeterLevel = 0.0f;
  int nSlotX = 0;
  int nBarX = 0;
  int nBarHeight = 0;
  int nServerLevel = 0;
  float fOutputGain = 1.0f;
  int nGainY = -1;
};
extern std::vector<tyMeterBar> gaMeterBar;

struct tyPeak {
  int nHeight = 0;
  int64_t qTimeSet = 0;
};
extern std::vector<tyPeak> gaLevelPeak;
extern std::vector<tyPeak> gaFFTPeak;
extern std::vector<uint8_t> gaVUPixels;

// Meter layout and labels.
void initVU();
void displayVULabels();
void displayLabelsBASS();
void displayLabelsSMS();
std::string compactVULabel(const std::string& sText, int nWidth);
void setOutputGainYValues();
void resetPeaks(bool bAll);
void buildDevChannelList(bool bForDevChgs);
void drawTriangle(int nDirection, int x, int y, int nColour);
int hitTestVULabels(int x, int y);
void setVolumeFactor();

// Meter drawing and spectrum.
extern std::atomic<bool> gbVURunning;  // read by the control thread's pass
extern int gnVUMixerPtr;
extern uint32_t ghVUSource;
extern std::atomic<bool> gbVUClearRequested;  // set by a device binding on any thread
extern int gnLiveTestLevel;
extern int gnLiveTestPeak;
extern int64_t gqLiveTestPeakTime;
extern int gnLiveTestLastValue;
// The live-input test meter of the device editor, 0 when not created.
extern int gnLiveTestVUCanvas;

void startVUDisplayIfReqd(bool bRedoLabels);
void updateSpectrumBASS();
void updateSpectrumSMS();
// Whether the meters need the main loop's next turn: they run, and
// something sounds, or their last measure found them still moving (a bar up,
// a peak left to fall).
bool vuMetersDue();
void drawVUDisplay();
void clearVUDisplay();
void drawLiveTestVUDisplay();
void clearLiveTestVUDisplay();
// The bar height for a level on the square-root law of the meters.
int meterHeightForLevel(float fLevel, int nHeight);
