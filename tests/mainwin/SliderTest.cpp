// The canvas slider in an offscreen window: a picture of every slider type
// under both fader laws with the marks and pointers checked at their pixels,
// the mouse, wheel and key cases through the event loop with the events the
// owner is told, level round trips, and the setters' edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "common/ErrorRecord.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "graph/LvlEnv.h"
#include "graph/Graph2.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

constexpr int kWindow = 59;
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int kYellow = rgb(255, 255, 0);
constexpr int kSliderFonts[] = {8, 20, 29, 36, 37, 43};

float dbLevel(float fDB) { return std::pow(10.0f, fDB / 20.0f); }
// The production's maximum level (a reset always takes 0 dB).
void useRange(int nMaxDB) { setProdGlobalsForRange(nMaxDB, nMaxDB == 0); }

int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

// The columns of a canvas row in a colour, as runs: each run's middle.
std::vector<int> runsOf(int nCanvas, int y, int nColor) {
  std::vector<int> v;
  int nStart = -1;
  const int w = guiGadgetWidth(nCanvas);
  for (int x = 0; x <= w; ++x) {
    const bool b = x < w && pixel(nCanvas, x, y) == nColor;
    if (b && nStart < 0) nStart = x;
    if (!b && nStart >= 0) {
      v.push_back((nStart + x - 1) / 2);
      nStart = -1;
    }
  }
  return v;
}

void drain() {
  while (handleOneWindowEvent(0) != GUI_EVENT_NONE) {
  }
}

class Slider : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    // The sliders' caption and symbol fonts, in the tests' own font.
    for (int n : kSliderFonts) ASSERT_TRUE(guiLoadFont(n, jixtest::testFontFamily(), 9, 0));
    useRange(12);
    // No level or pan lines until a test asks for them: the mode options an
    // earlier test or show left would add the other outputs' lines.
    for (tyOperModeOptions& o : gaOperModeOptions)
      o.bShowLvlCurvesPrim = o.bShowLvlCurvesOther = o.bShowPanCurvesPrim = o.bShowPanCurvesOther = false;
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 720, 560, "Sliders", GUI_WINDOW_SYSTEM_MENU));
    registerWindow(kWindow, "WSL(Sliders)");
    nContainer_ = jixContainerGadget(0, 0, 720, 560, 0, "cntSliders");
    jixCloseGadgetList();
    drain();
  }
  void TearDown() override {
    drain();
    // A graph's load starts the file loader: it goes with the test, as it
    // goes with the production (the next test's records are made afresh).
    cancelAllLoadRequests();
    waitForAThreadToStop(JIX_THREAD_FILE_LOADER, 5000, false);
    guiCloseWindow(kWindow);
    setProdGlobalsForRange(0, true);
  }
  int make(const std::string& sName, int x, int y, int w, int h, int nType, int nMin, int nMax, int nValue,
           int nBase = JIX_SLD_NO_BASE) {
    return Sld_New(sName, nContainer_, 0, x, y, w, h, nType, nMin, nMax, nValue, nBase, 1, 0, 0, "", "");
  }
  static const tySldVars& rec(int n) { return aSldVars[static_cast<size_t>(n)]; }
  int nContainer_ = 0;
};

// ---------------------------------------------------------------------------
// The gallery: all seventeen types under each law, with what stands behind
// the picture checked.

void galleryFor(int nMaxDB, int nContainer) {
  useRange(nMaxDB);
  auto make = [&](int nType, int x, int y, int w, int h, int nMin, int nMax, int nValue, int nBase) {
    // Horizontal sliders are named on their left, vertical ones below.
    jixOpenGadgetList(nContainer);
    if (h > w) jixTextGadget(x - 2, y + h + 4, w + 4, 16, std::to_string(nType), GUI_TEXT_CENTER, "lbl");
    else jixTextGadget(4, y + 4, 110, 16, "type " + std::to_string(nType), 0, "lbl");
    jixCloseGadgetList();
    return Sld_New("Gallery" + std::to_string(nType), nContainer, 0, x, y, w, h, nType, nMin, nMax, nValue, nBase, 1,
                   0, 0, "", "");
  };
  const int n0dB = levelToSliderValue(1.0f, 1.0f);
  std::vector<int> s(17);
  int y = 6;
  for (int nType : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16}) {
    int nMin = 0, nMax = 1000, nValue = 250, nBase = JIX_SLD_NO_BASE;
    switch (nType) {
      case 0: nMax = 60000; nValue = 15000; break;
      case 2: nMax = 100; nValue = 500; break;
      case 3: nValue = 750; break;
      case 5: nValue = n0dB; nBase = levelToSliderValue(dbLevel(-6.0f), 1.0f); break;
      case 6: nValue = n0dB; break;
      case 8: nMax = 100; nValue = 40; break;
      case 11: nMin = -5000; nMax = 5000; nValue = 0; break;
      case 16: nMax = 10000; nValue = 2000; break;
      default: break;
    }
    s[static_cast<size_t>(nType)] = make(nType, 120, y, 400, 24, nMin, nMax, nValue, nBase);
    y += 30;
  }
  Sld_SetLevel(s[9], 1.0f);
  Sld_SetLevel(s[10], dbLevel(-10.0f));
  Sld_Let_PageLength(s[16], 1000);
  Sld_SetValue(s[16], 2000, 1);
  s[12] = make(12, 540, 6, 36, 300, -5000, 5000, 2500, JIX_SLD_NO_BASE);
  for (int nType : {13, 14, 15}) s[static_cast<size_t>(nType)] = make(nType, 540 + (nType - 12) * 44, 6, 40, 300, 0, 10000, n0dB, JIX_SLD_NO_BASE);
  for (int n : s) drawSlider(n);

  const std::string sLaw = nMaxDB == 12 ? "+12 dB law" : "0 dB law";
  SCOPED_TRACE(sLaw);
  const tySldVars& r6 = aSldVars[static_cast<size_t>(s[6])];
  // The law's marks: 18 (+12 dB) or 15 (0 dB) along the bottom row, of
  // which 8 or 7 are majors that reach three rows up.
  EXPECT_EQ(r6.nTicks, nMaxDB == 12 ? 27 : 22);
  const std::vector<int> all = runsOf(r6.cvsSlider, r6.nCanvasHeight - 1, kYellow);
  const std::vector<int> majors = runsOf(r6.cvsSlider, r6.nCanvasHeight - 3, kYellow);
  EXPECT_EQ(all.size(), nMaxDB == 12 ? 18u : 15u);
  // The majors stand at the law's steps from the top of the travel: +12, +6,
  // 0, -6, -12 dB at 10 units of 125 apart, -20 and -28 at 18 units (+12 dB
  // law); 0, -5, -10, -15 at 17 units and -25, -35 at 18 (0 dB law); and the
  // bottom at the travel's start.
  const int L = r6.nTravel, nLeft = r6.nTrackLeft;
  const int s1 = static_cast<int>(std::lround((nMaxDB == 12 ? 10.0 : 17.0) / 125.0 * L));
  const int s2 = static_cast<int>(std::lround(18.0 / 125.0 * L));
  std::set<int> expected{nLeft};
  const int nSeg1 = nMaxDB == 12 ? 5 : 4;
  for (int i = 0; i < nSeg1; ++i) expected.insert(nLeft + L - i * s1);
  for (int i = 1; i <= 2; ++i) expected.insert(nLeft + L - (nSeg1 - 1) * s1 - i * s2);
  EXPECT_EQ(std::set<int>(majors.begin(), majors.end()), expected);
  // The 0 dB mark lies under the pointer of a slider at 0 dB.
  const int n0dBMark = nMaxDB == 12 ? nLeft + L - 2 * s1 : nLeft + L;
  const std::vector<int> ptr = runsOf(r6.cvsSlider, r6.nHalfHeight, kYellow);
  ASSERT_EQ(ptr.size(), 1u);
  EXPECT_NEAR(ptr[0], n0dBMark, 2);
  EXPECT_NEAR(ptr[0], nLeft + n0dB * (L - 1) / 10000.0, 1);

  // The plain slider's pointer stands at its value along the groove.
  const tySldVars& r1 = aSldVars[static_cast<size_t>(s[1])];
  const std::vector<int> p1 = runsOf(r1.cvsSlider, r1.nHalfHeight - 2, rgb(228, 239, 133));
  ASSERT_EQ(p1.size(), 1u);
  EXPECT_NEAR(p1[0], r1.nTrackLeft + 250 * (r1.nTravel - 1) / 1000.0, 1);
  EXPECT_EQ(pixel(r1.cvsSlider, 1, 1), JIX_SLD_DEFAULT_BACK);

  // The level slider's label and base marker; the targets' captions.
  const tySldVars& r5 = aSldVars[static_cast<size_t>(s[5])];
  EXPECT_EQ(r5.sCaptionRight, "0.0");
  EXPECT_NEAR((r5.nBaseMarkX1 + r5.nBaseMarkX2) / 2.0,
              r5.nTrackLeft + levelToSliderValue(dbLevel(-6.0f), 1.0f) * (r5.nTravel - 1) / 10000.0, 1);
  EXPECT_EQ(pixel(r5.cvsSlider, (r5.nBaseMarkX1 + r5.nBaseMarkX2) / 2, r5.nHalfHeight - 3), 0xFFFFFF);
  EXPECT_EQ(aSldVars[static_cast<size_t>(s[9])].sTargetCaption, "Target = Current +0.0dB");
  EXPECT_EQ(aSldVars[static_cast<size_t>(s[10])].sTargetCaption, "Target = Current -10.0dB*");
  // The pan slider's range and captions.
  EXPECT_EQ(Sld_GetMax(s[2]), 1000);
  EXPECT_EQ(aSldVars[static_cast<size_t>(s[2])].sCaptionLeft, "L");
  // The scroll bar's thumb: a tenth of the canvas, from its value.
  const tySldVars& r16 = aSldVars[static_cast<size_t>(s[16])];
  EXPECT_EQ(r16.nPointerWidth, 40);
  EXPECT_EQ(r16.nPointerX1, static_cast<int>(std::lround(2000 * (r16.nTravel - 3) / 10000.0)));
  // The faders: the knob's middle on the 0 dB mark.
  for (int nType : {13, 14, 15}) {
    const tySldVars& f = aSldVars[static_cast<size_t>(s[static_cast<size_t>(nType)])];
    ASSERT_GT(f.nKnobHeight, 0);
    const int nKnobMiddle = f.nPointerY1 + f.nHalfKnobHeight;
    const int n0dBSlot = nMaxDB == 12 ? f.nTicks - 2 : f.nTicks;   // the third and the first mark
    EXPECT_NEAR(nKnobMiddle, f.nFaderBottomY - f.nFaderMarks[static_cast<size_t>(n0dBSlot)], 2) << nType;
    EXPECT_EQ(pixel(f.cvsSlider, 1, 1), 0x606060);
  }
  const std::string sPath =
      jixtest::artefactDir() + (nMaxDB == 12 ? "/slider-gallery-plus12dB.png" : "/slider-gallery-0dB.png");
  ASSERT_TRUE(guiSaveWindowPNG(kWindow, sPath));
  EXPECT_GT(std::filesystem::file_size(sPath), 1000u);
}

TEST_F(Slider, GalleryOfTheTypesUnderThePlus12DBLaw) { galleryFor(12, nContainer_); }
TEST_F(Slider, GalleryOfTheTypesUnderThe0DBLaw) { galleryFor(0, nContainer_); }

// ---------------------------------------------------------------------------
// Input through the event loop: what each press, drag, wheel notch and key
// makes of the value, and the event the owner's handler reads.

enum Act { PRESS, MOVE, RELEASE, WHEEL, KEY };
struct InputCase {
  const char* what;
  Act act;
  int a, b;        // x and y, or the key (a) or the notches (a)
  int nMods;
  int nEvent;      // what the owner is told
  int nValue;      // the value afterwards
};

int runCase(int nSlider, const InputCase& c) {
  const int cvs = aSldVars[static_cast<size_t>(nSlider)].cvsSlider;
  int nType = 0;
  switch (c.act) {
    case PRESS: guiInjectMouse(cvs, GUI_INJECT_PRESS, c.a, c.b, GUI_BUTTON_LEFT, c.nMods); nType = GUI_TYPE_LEFT_BUTTON_DOWN; break;
    case MOVE: guiInjectMouse(cvs, GUI_INJECT_MOVE, c.a, c.b, GUI_BUTTON_LEFT, c.nMods); nType = GUI_TYPE_MOUSE_MOVE; break;
    case RELEASE: guiInjectMouse(cvs, GUI_INJECT_RELEASE, c.a, c.b, GUI_BUTTON_LEFT, c.nMods); nType = GUI_TYPE_LEFT_BUTTON_UP; break;
    case WHEEL: guiInjectWheel(cvs, 10, 10, c.a, c.nMods); nType = GUI_TYPE_MOUSE_WHEEL; break;
    case KEY: guiInjectKey(cvs, c.a, true, c.nMods); nType = GUI_TYPE_KEY_DOWN; break;
  }
  int nEvent = -1;
  for (int i = 0; i < 400 && nEvent < 0; ++i) {
    if (handleOneWindowEvent(5) == GUI_EVENT_NONE) continue;
    if (gnCurrentEventGadget == cvs && gnCurrentEventType == nType) nEvent = gnCurrentSliderEvent;
  }
  if (c.act == KEY) guiInjectKey(cvs, c.a, false, c.nMods);
  drain();
  return nEvent;
}

void runTable(int nSlider, const std::vector<InputCase>& cases) {
  for (const InputCase& c : cases) {
    EXPECT_EQ(runCase(nSlider, c), c.nEvent) << c.what;
    EXPECT_EQ(Sld_GetValue(nSlider), c.nValue) << c.what;
  }
}

TEST_F(Slider, MouseWheelAndKeysOnAHorizontalSlider) {
  // 400 wide, no captions: the groove runs from x 5 to 393, 0.387 px a unit.
  const int n = make("Plain", 10, 10, 400, 24, JIX_ST_PLAIN, 0, 1000, 0);
  ASSERT_EQ(rec(n).nGrooveX1, 5);
  ASSERT_EQ(rec(n).nGrooveX2, 393);
  runTable(n, {
      {"press on the track", PRESS, 199, 12, 0, JIX_SLD_EVENT_MOUSE_DOWN, 501},
      {"drag the pointer", MOVE, 300, 12, 0, JIX_SLD_EVENT_SCROLL, 762},
      {"drag to where it is", MOVE, 300, 14, 0, JIX_SLD_EVENT_NONE, 762},
      {"release", RELEASE, 300, 12, 0, JIX_SLD_EVENT_MOUSE_UP, 762},
      {"a move with no press", MOVE, 100, 12, 0, JIX_SLD_EVENT_NONE, 762},
      {"wheel up a notch: a pixel on", WHEEL, 1, 0, 0, JIX_SLD_EVENT_SCROLL, 765},
      {"wheel down two notches", WHEEL, -2, 0, 0, JIX_SLD_EVENT_SCROLL, 760},
      {"Right: 1 % of the range", KEY, 39, 0, 0, JIX_SLD_EVENT_SCROLL, 770},
      {"Shift+Left: one unit", KEY, 37, 0, GUI_MOD_SHIFT, JIX_SLD_EVENT_SCROLL, 769},
      {"Left", KEY, 37, 0, 0, JIX_SLD_EVENT_SCROLL, 759},
      {"Up does nothing here", KEY, 38, 0, 0, JIX_SLD_EVENT_NONE, 759},
      {"Page Down does nothing", KEY, 34, 0, 0, JIX_SLD_EVENT_NONE, 759},
      {"Home does nothing", KEY, 36, 0, 0, JIX_SLD_EVENT_NONE, 759},
      {"End does nothing", KEY, 35, 0, 0, JIX_SLD_EVENT_NONE, 759},
      {"press past the groove's end", PRESS, 399, 12, 0, JIX_SLD_EVENT_MOUSE_DOWN, 1000},
      {"release there", RELEASE, 399, 12, 0, JIX_SLD_EVENT_MOUSE_UP, 1000},
      {"Right at the maximum", KEY, 39, 0, 0, JIX_SLD_EVENT_NONE, 1000},
      {"press at the left end", PRESS, 0, 12, 0, JIX_SLD_EVENT_MOUSE_DOWN, 0},
      {"release", RELEASE, 0, 12, 0, JIX_SLD_EVENT_MOUSE_UP, 0},
  });
  // A notch goes on a pixel from where the pointer stands, also on a slider
  // never pressed and after the owner moved the value (as a playing cue
  // moves its progress), not from a position remembered from before.
  const int w = make("Fresh", 10, 50, 400, 24, JIX_ST_PLAIN, 0, 1000, 500);
  runTable(w, {{"first wheel notch", WHEEL, 1, 0, 0, JIX_SLD_EVENT_SCROLL, 501}});
  Sld_SetValue(w, 900, 0);
  runTable(w, {{"a notch back after the owner moved it", WHEEL, -1, 0, 0, JIX_SLD_EVENT_SCROLL, 897}});

  // An arrow's step is 1 % of the range rounded to the nearest unit, halves
  // to even, and never less than one unit.
  const int q = make("Short", 10, 90, 400, 24, JIX_ST_PROGRESS, 0, 250, 0);
  runTable(q, {{"Right on a 250 ms item: 2 ms", KEY, 39, 0, 0, JIX_SLD_EVENT_SCROLL, 2},
               {"Shift+Right: 1 ms", KEY, 39, 0, GUI_MOD_SHIFT, JIX_SLD_EVENT_SCROLL, 3}});
  const int t = make("Shorter", 10, 130, 400, 24, JIX_ST_PROGRESS, 0, 50, 0);
  runTable(t, {{"Right on a 50 ms item: 1 ms", KEY, 39, 0, 0, JIX_SLD_EVENT_SCROLL, 1}});
  const int u = make("Odd", 10, 170, 400, 24, JIX_ST_PROGRESS, 0, 350, 0);
  runTable(u, {{"Right on a 350 ms item: 4 ms", KEY, 39, 0, 0, JIX_SLD_EVENT_SCROLL, 4}});
}

TEST_F(Slider, VerticalSlidersAndTheCtrlPress) {
  const int f = make("Fader", 10, 10, 40, 300, JIX_ST_FADER_1, 0, 10000, 5000);
  Sld_SetControlKeyAction(f, 3);
  const int v = make("VPos", 80, 10, 36, 300, JIX_ST_VPOS, -5000, 5000, 0);
  Sld_SetControlKeyAction(v, 2);
  const tySldVars& rf = rec(f);
  // A press at the top of the fader's travel gives the maximum: its value grows upwards.
  runTable(f, {
      {"Up raises a fader", KEY, 38, 0, 0, JIX_SLD_EVENT_SCROLL, 5100},
      {"Down lowers it", KEY, 40, 0, 0, JIX_SLD_EVENT_SCROLL, 5000},
      {"Shift+Down", KEY, 40, 0, GUI_MOD_SHIFT, JIX_SLD_EVENT_SCROLL, 4999},
      {"press at the travel's top", PRESS, 20, rf.nFaderTopY, 0, JIX_SLD_EVENT_MOUSE_DOWN, 10000},
      {"drag to the bottom", MOVE, 20, rf.nFaderBottomY + 20, 0, JIX_SLD_EVENT_SCROLL, 0},
      {"release", RELEASE, 20, rf.nFaderBottomY + 20, 0, JIX_SLD_EVENT_MOUSE_UP, 0},
      {"Ctrl+press: 0 dB", PRESS, 20, 150, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_DOWN, 8400},
      {"Ctrl+release keeps it", RELEASE, 20, 150, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_UP, 8400},
      {"press at the middle", PRESS, 20, 150, 0, JIX_SLD_EVENT_MOUSE_DOWN, 5285},
      {"release there", RELEASE, 20, 150, 0, JIX_SLD_EVENT_MOUSE_UP, 5285},
      {"wheel away a notch raises the fader a pixel", WHEEL, 1, 0, 0, JIX_SLD_EVENT_SCROLL, 5325},
      {"wheel towards two notches lowers it", WHEEL, -2, 0, 0, JIX_SLD_EVENT_SCROLL, 5244},
  });
  runTable(v, {
      {"Up lowers a position slider", KEY, 38, 0, 0, JIX_SLD_EVENT_SCROLL, -100},
      {"Down raises it", KEY, 40, 0, 0, JIX_SLD_EVENT_SCROLL, 0},
      {"Down again", KEY, 40, 0, 0, JIX_SLD_EVENT_SCROLL, 100},
      {"Ctrl+press: the centre", PRESS, 18, 40, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_DOWN, 0},
      {"Ctrl+release", RELEASE, 18, 40, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_UP, 0},
  });
}

// A base value on a fader (its travel running up from the foot) is marked
// where the knob stands at that value, not mirrored about the travel.
TEST_F(Slider, AFadersBaseMarkStandsWhereItsKnobStandsAtTheBaseValue) {
  const int f = make("Fader", 10, 10, 40, 300, JIX_ST_FADER_1, 0, 10000, 3000);
  const tySldVars& rf = rec(f);
  Sld_SetBaseAndValue(f, 3000, 3000);
  ASSERT_NE(rf.nBaseMarkY1, JIX_SLD_NOT_DRAWN);
  EXPECT_EQ(rf.nBaseMarkY1, rf.nPointerY1);
  Sld_SetBaseAndValue(f, 8000, 3000);
  EXPECT_LT(rf.nBaseMarkY1, rf.nPointerY1) << "a higher base stands above the knob";
}

// Ctrl held only when the button comes up after a drag: the value jumps to
// the Ctrl action's and the slider shows that value, not the dragged one.
TEST_F(Slider, ACtrlReleaseAfterADragShowsTheValueItSets) {
  const int f = make("Fader", 10, 10, 40, 300, JIX_ST_FADER_1, 0, 10000, 5000);
  Sld_SetControlKeyAction(f, 3);
  const tySldVars& rf = rec(f);
  runTable(f, {{"Ctrl+press: 0 dB", PRESS, 20, 150, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_DOWN, 8400},
               {"Ctrl+release", RELEASE, 20, 150, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_UP, 8400}});
  const int nPointerAt0dB = rf.nPointerY1;
  const std::string sCaptionAt0dB = rf.sCaptionTop;
  runTable(f, {{"press at the bottom", PRESS, 20, rf.nFaderBottomY, 0, JIX_SLD_EVENT_MOUSE_DOWN, 0},
               {"drag to the top", MOVE, 20, rf.nFaderTopY, 0, JIX_SLD_EVENT_SCROLL, 10000},
               {"release with Ctrl", RELEASE, 20, rf.nFaderTopY, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_UP, 8400}});
  EXPECT_EQ(rf.nPointerY1, nPointerAt0dB) << "the pointer stands at the value set";
  EXPECT_EQ(rf.sCaptionTop, sCaptionAt0dB) << "the caption reads the value set";
  EXPECT_NEAR(Sld_GetLevel(f), 1.0f, 1e-4f) << "the level kept beside the value follows it";

  const int n = make("Level", 10, 330, 400, 24, JIX_ST_LEVEL, 0, 10000, 2000);
  Sld_Let_BaseVal(n, 7000);
  const tySldVars& rn = rec(n);
  runTable(n, {{"press", PRESS, 100, 12, 0, JIX_SLD_EVENT_MOUSE_DOWN, 2455},
               {"drag", MOVE, 300, 12, 0, JIX_SLD_EVENT_SCROLL, 7623},
               {"release with Ctrl: the base value", RELEASE, 300, 12, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_UP, 7000}});
  EXPECT_LE(rn.nPointerX1, (rn.nBaseMarkX1 + rn.nBaseMarkX2) / 2);
  EXPECT_GE(rn.nPointerX2, (rn.nBaseMarkX1 + rn.nBaseMarkX2) / 2) << "the pointer over the base marker";
  EXPECT_NEAR(Sld_GetLevel(n), sliderValueToLevel(7000, 1.0f), 1e-5f);
}

TEST_F(Slider, BaseMarkerCaptionsAndDisabledSliders) {
  const int n = make("Level", 10, 10, 400, 24, JIX_ST_LEVEL, 0, 10000, 2000);
  Sld_Let_BaseVal(n, 7000);
  const int nBaseX = (rec(n).nBaseMarkX1 + rec(n).nBaseMarkX2) / 2;
  const int p = make("Progress", 10, 50, 400, 24, JIX_ST_PROGRESS, 0, 60000, 1000);
  const int d = make("Disabled", 10, 90, 400, 24, JIX_ST_PLAIN, 0, 1000, 300);
  Sld_SetEnabled(d, 0);
  runTable(n, {
      {"press on the base marker", PRESS, nBaseX, 12, 0, JIX_SLD_EVENT_MOUSE_DOWN, 7000},
      {"release on it", RELEASE, nBaseX, 12, 0, JIX_SLD_EVENT_MOUSE_UP, 7000},
      {"press elsewhere", PRESS, 100, 12, 0, JIX_SLD_EVENT_MOUSE_DOWN, 2455},
      {"release", RELEASE, 100, 12, 0, JIX_SLD_EVENT_MOUSE_UP, 2455},
      {"Ctrl+press far away: the base value", PRESS, 380, 12, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_DOWN, 7000},
      {"Ctrl+release", RELEASE, 380, 12, GUI_MOD_CTRL, JIX_SLD_EVENT_MOUSE_UP, 7000},
  });
  runTable(p, {{"press on the elapsed-time caption", PRESS, 2, 12, 0, JIX_SLD_EVENT_NONE, 1000},
               {"a release after it", RELEASE, 2, 12, 0, JIX_SLD_EVENT_NONE, 1000}});
  runTable(d, {{"press on a disabled slider", PRESS, 200, 12, 0, JIX_SLD_EVENT_NONE, 300},
               {"Right on it", KEY, 39, 0, 0, JIX_SLD_EVENT_NONE, 300}});
  EXPECT_EQ(pixel(rec(d).cvsSlider, rec(d).nPointerX1 + 5, rec(d).nHalfHeight - 2), rgb(208, 208, 208));
}

TEST_F(Slider, ToolTipShowsTheValueOrItsNegation) {
  const int n = make("Size", 10, 10, 400, 24, JIX_ST_HPOS, -500, 500, 0);
  Sld_SetTooltipType(n, 2);
  const int x = rec(n).nGrooveX1 + static_cast<int>(std::lround(380 * rec(n).fUnitWidth));   // value -120
  runCase(n, {"press", PRESS, x, 12, 0, 0, 0});
  EXPECT_EQ(Sld_GetValue(n), -120);
  EXPECT_EQ(grSldTooltip.sText, "120");
  EXPECT_TRUE(guiIsWindow(JIX_SLD_TOOLTIP_WINDOW));
  EXPECT_FALSE(guiWindowHidden(JIX_SLD_TOOLTIP_WINDOW));
  EXPECT_GE(guiGadgetWidth(grSldTooltip.cvsToolTip), 40);
  runCase(n, {"release", RELEASE, x, 12, 0, 0, 0});
  Sld_Event(n, GUI_EVENT_GADGET, kWindow, rec(n).cvsSlider, GUI_TYPE_MOUSE_LEAVE, 1);
  EXPECT_TRUE(guiWindowHidden(JIX_SLD_TOOLTIP_WINDOW));
}

// ---------------------------------------------------------------------------
// Levels to fader values and back, under both laws.

TEST_F(Slider, LevelToPositionToLevelRoundTrips) {
  struct Case {
    int nMaxDB;
    float fDB;      // the level given
    int nValue;     // its fader value
    float fBackDB;  // the level that value stands for
  };
  const Case cases[] = {
      {12, 12.0f, 10000, 12.0f},  {12, 9.0f, 9600, 9.0f},     {12, 3.0f, 8800, 3.0f},    {12, 0.0f, 8400, 0.0f},
      {12, -3.0f, 8000, -3.0f},   {12, -12.0f, 6800, -12.0f}, {12, -20.0f, 5360, -20.0f}, {12, -28.0f, 3920, -28.0f},
      {12, -40.0f, 2919, -40.0f}, {12, -74.0f, 83, -74.0f},   {12, 18.0f, 10000, 12.0f},  {0, 6.0f, 10000, 0.0f},
      {0, 0.0f, 10000, 0.0f},     {0, -2.5f, 9320, -2.5f},    {0, -15.0f, 5920, -15.0f}, {0, -25.0f, 4480, -25.0f},
      {0, -35.0f, 3040, -35.0f},  {0, -60.0f, 1140, -60.0f},  {0, -74.0f, 76, -74.0f},
  };
  for (const Case& c : cases) {
    useRange(c.nMaxDB);
    const int v = levelToSliderValue(dbLevel(c.fDB), 1.0f);
    EXPECT_EQ(v, c.nValue) << c.nMaxDB << " law, " << c.fDB << " dB";
    // Within the law's resolution: half a value unit plus the 0.05 dB the
    // level is rounded by on its way in.
    EXPECT_NEAR(levelToDBSingle(sliderValueToLevel(v, 1.0f)), c.fBackDB, 0.06f) << c.nMaxDB << " law, " << c.fDB;
  }
}

// Both level types, with and without their dB label, keep their levels.
TEST_F(Slider, ChangingTheMaximumLevelMovesLevelSlidersAndTheirMarks) {
  for (const int nType : {JIX_ST_LEVEL_DB, JIX_ST_LEVEL}) {
    SCOPED_TRACE(nType);
    const int n = make("Level", 10, 10, 400, 24, nType, 0, 10000, 8400);
    Sld_Let_BaseVal(n, levelToSliderValue(dbLevel(-6.0f), 1.0f));
    EXPECT_NEAR(Sld_GetLevel(n), 1.0f, 0.001f);
    EXPECT_EQ(rec(n).nTicks, 27);
    setProdGlobalsForRange(0, false);   // the production's maximum becomes 0 dB
    EXPECT_EQ(Sld_GetValue(n), 10000);
    EXPECT_EQ(Sld_GetBaseVal(n), 8368);
    EXPECT_EQ(rec(n).nTicks, 22);
    EXPECT_EQ(runsOf(rec(n).cvsSlider, rec(n).nCanvasHeight - 1, kYellow).size(), 15u);
    setProdGlobalsForRange(12, false);
    EXPECT_EQ(Sld_GetValue(n), 8400);
    EXPECT_EQ(Sld_GetBaseVal(n), 7600);
    // A value set under one law is the same level under the other.
    Sld_SetValue(n, levelToSliderValue(dbLevel(-20.0f), 1.0f), 1);
    setProdGlobalsForRange(0, false);
    EXPECT_EQ(Sld_GetValue(n), 5200);
    setProdGlobalsForRange(12, false);
    EXPECT_EQ(Sld_GetValue(n), 5360);
  }
}

// The production's maximum changes (in its editor) while a level slider holds
// the keyboard: the slider keeps its focus mark, and the mark still goes when
// the keyboard moves on.
TEST_F(Slider, ChangingTheMaximumLevelKeepsTheFocusMark) {
  constexpr int kFocusBack = 51 | (153 << 8) | (255 << 16);
  const int n = make("Level", 10, 10, 400, 24, JIX_ST_LEVEL_DB, 0, 10000, 8400);
  const int other = make("Other", 10, 40, 400, 24, JIX_ST_LEVEL_DB, 0, 10000, 8400);
  jixOpenGadgetList(nContainer_);
  const int txt = jixStringGadget(10, 80, 100, 20, "", 0, "txtElse");
  jixCloseGadgetList();
  auto settle = [] {
    for (int i = 0; i < 40; ++i) handleOneWindowEvent(5);
    drain();
  };
  guiSetActiveWindow(kWindow);
  guiSetActiveGadget(rec(n).cvsSlider);
  settle();
  ASSERT_EQ(Sld_GetBackColor(n), kFocusBack);
  ASSERT_EQ(gnSliderWithFocus, n);
  for (const int nMaxDB : {0, 12}) {
    SCOPED_TRACE(nMaxDB);
    setProdGlobalsForRange(nMaxDB, false);
    EXPECT_EQ(Sld_GetBackColor(n), kFocusBack);
    EXPECT_EQ(pixel(rec(n).cvsSlider, 1, 1), kFocusBack) << "the mark is drawn";
    EXPECT_EQ(Sld_GetBackColor(other), JIX_SLD_DEFAULT_BACK);
    EXPECT_EQ(gnSliderWithFocus, n);
  }
  guiSetActiveGadget(txt);
  settle();
  clearFocusSlider(0);
  EXPECT_EQ(Sld_GetBackColor(n), JIX_SLD_DEFAULT_BACK);
  EXPECT_EQ(gnSliderWithFocus, 0);
}

// ---------------------------------------------------------------------------
// Creation, types and the setters' edge cases.

TEST_F(Slider, NumbersRangesAndTypes) {
  const int nBefore = gnSldCurrID;
  const int a = make("Pan", 10, 10, 200, 20, JIX_ST_PAN, 0, 100, 500);
  EXPECT_EQ(a, nBefore + 1);
  EXPECT_EQ(Sld_GetMax(a), 1000);
  Sld_Release(a);
  EXPECT_FALSE(rec(a).bExists);
  const int b = make("Level", 10, 40, 200, 20, JIX_ST_LEVEL, 0, 1000, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(Sld_GetMax(b), 10000);
  EXPECT_EQ(buildSliderProcName("drawButton", b), "drawButton[Level]");
  EXPECT_THROW(Sld_Let_SliderType(static_cast<int>(aSldVars.size()), 5), JixProgramError);
  EXPECT_EQ(rec(b).nBaseMarkX1, JIX_SLD_NOT_DRAWN);

  // A level-change target and back: the pentagon, yellow and the default background return.
  const int t = make("Target", 10, 70, 200, 20, JIX_ST_LEVEL_DB, 0, 10000, 8400);
  Sld_Let_SliderType(t, JIX_ST_LVL_TARGET);
  Sld_SetBackColor(t, rgb(0, 0, 90));
  Sld_Let_SliderType(t, JIX_ST_LEVEL_DB);
  EXPECT_EQ(rec(t).nPointerStyle, 0);
  EXPECT_EQ(rec(t).nPointerColor, kYellow);
  EXPECT_EQ(Sld_GetBackColor(t), JIX_SLD_DEFAULT_BACK);
  EXPECT_EQ(pixel(rec(t).cvsSlider, 1, 1), rgb(0, 0, 90));   // nothing drawn until the owner redraws
  drawSlider(t);
  EXPECT_EQ(pixel(rec(t).cvsSlider, 1, 1), JIX_SLD_DEFAULT_BACK);

  // Silence shows minus infinity in the symbol font.
  Sld_SetValue(t, 0, 1);
  EXPECT_TRUE(rec(t).bSymbolFontInUse);
  EXPECT_EQ(rec(t).sCaptionRight, "- \u221E");
}

TEST_F(Slider, SettersEdgeCases) {
  const int n = make("Progress", 10, 10, 400, 24, JIX_ST_PROGRESS, 0, 60000, 30000);
  // A value set while the operator drags is kept but not shown.
  const int cvs = rec(n).cvsSlider;
  runCase(n, {"press", PRESS, 200, 12, 0, 0, 0});
  const int nShownX = rec(n).nPointerX1;
  Sld_SetValue(n, 1000, 0);
  EXPECT_EQ(Sld_GetValue(n), 1000);
  EXPECT_EQ(rec(n).nPointerX1, nShownX);
  Sld_SetValue(n, 1000, 1);
  EXPECT_NE(rec(n).nPointerX1, nShownX);
  // The focus mark taken away mid-drag: the release reports 2 and keeps
  // the value last shown.
  gnSliderWithFocus = n;
  clearFocusSlider(1);
  EXPECT_FALSE(rec(n).bDragging);
  EXPECT_EQ(runCase(n, {"release", RELEASE, 300, 12, 0, 0, 0}), JIX_SLD_EVENT_MOUSE_UP);
  EXPECT_EQ(Sld_GetValue(n), 1000);

  // The maximum: unchanged, lowered below the value, unbounded.
  Sld_SetValue(n, 40000, 1);
  Sld_Let_max(n, 30000);
  EXPECT_EQ(Sld_GetValue(n), 30000);
  EXPECT_EQ(Sld_GetMax(n), 30000);
  Sld_Let_max(n, 2147483647);
  EXPECT_TRUE(rec(n).bUnboundedMax);
  EXPECT_EQ(rec(n).sCaptionRight, "");
  EXPECT_EQ(runsOf(cvs, rec(n).nGrooveY1, 0).size(), 0u);   // no groove: only the background
  EXPECT_EQ(pixel(cvs, 200, 12), Sld_GetBackColor(n));
  Sld_SetValue(n, 5, 1);
  EXPECT_EQ(pixel(cvs, 200, 12), Sld_GetBackColor(n));

  // The base value at the current value, and Ctrl+press back to it.
  const int b = make("Plain", 10, 50, 400, 24, JIX_ST_PLAIN, 0, 1000, 500);
  Sld_Let_BaseVal(b, JIX_SLD_BASE_AT_VALUE);
  EXPECT_EQ(Sld_GetBaseVal(b), 500);
  Sld_SetValue(b, 100, 1);
  runCase(b, {"Ctrl+press", PRESS, 390, 12, GUI_MOD_CTRL, 0, 0});
  EXPECT_EQ(Sld_GetValue(b), 500);
  runCase(b, {"release", RELEASE, 390, 12, GUI_MOD_CTRL, 0, 0});

  // A value below the minimum draws no pointer, so no press can hit one.
  Sld_SetValue(b, -5, 1);
  EXPECT_EQ(rec(b).nPointerX1, JIX_SLD_NOT_DRAWN);

  // Marker lines: one at the maximum is drawn inside the travel's end, one above it not at all.
  Sld_Let_LinePos(b, 0, 1000);
  Sld_Let_LinePos(b, 1, 2000);
  Sld_Let_LineCount(b, 2);
  const std::vector<int> lines = runsOf(rec(b).cvsSlider, 3, rgb(0, 255, 255));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], rec(b).nTrackLeft + rec(b).nTravel - 1);
}

// A progress slider made unbounded and then bounded again (an item whose
// length was unknown and is then known) draws its groove and its
// remaining-time caption again, for the new range.
TEST_F(Slider, AProgressSliderBoundedAgainShowsItsRangeAgain) {
  const int n = make("Progress", 10, 10, 400, 24, JIX_ST_PROGRESS, 0, 60000, 10000);
  const int cvs = rec(n).cvsSlider;
  const size_t nGrooveRuns = runsOf(cvs, rec(n).nGrooveY1, 0).size();
  ASSERT_GT(nGrooveRuns, 0u);
  Sld_Let_max(n, 2147483647);
  ASSERT_EQ(rec(n).sCaptionRight, "");
  ASSERT_EQ(runsOf(cvs, rec(n).nGrooveY1, 0).size(), 0u);
  Sld_Let_max(n, 30000);
  EXPECT_FALSE(rec(n).bUnboundedMax);
  EXPECT_EQ(Sld_GetValue(n), 10000);
  EXPECT_EQ(rec(n).sCaptionRight, timeToString(20000, 30000));
  EXPECT_EQ(rec(n).sCaptionLeft, timeToString(10000, 30000));
  EXPECT_GT(runsOf(cvs, rec(n).nGrooveY1, 0).size(), 0u) << "the groove is drawn again";
}

TEST_F(Slider, TheMasterFaderSliderHoldsTheMasterFadersPosition) {
  gWMN.sldMasterFader = make("MasterFader", 10, 10, 200, 16, JIX_ST_LEVEL_DB, 0, 1000, 0);
  setMasterFaderSliderValue(8400, true);
  EXPECT_EQ(Sld_GetValue(gWMN.sldMasterFader), 8400);
  Sld_SetValue(gWMN.sldMasterFader, 7600, 1);   // as the operator's drag leaves it
  EXPECT_EQ(masterFaderSliderValue(), 7600);
  gWMN.sldMasterFader = -1;
}

TEST_F(Slider, ACanvasWiderThan2000IsAProgramError) {
  const int n = make("Wide", 10, 10, 400, 24, JIX_ST_PLAIN, 0, 1000, 500);
  Sld_ResizeGadget(n, "test", 0, 0, 2001, 24);
  EXPECT_THROW(Sld_Resize(n, 0, 1.0f, 1.0f, 0), JixProgramError);
}

TEST_F(Slider, OddHeightCentresTheGroove) {
  const int n = Sld_New("Panel", nContainer_, 0, 10, 10, 300, 20, JIX_ST_PROGRESS, 0, 1000, 0, JIX_SLD_NO_BASE, 1,
                        1, 1, "", "");
  Sld_Resize(n, 1, 1.0f, 1.3f, 1);
  EXPECT_EQ(Sld_GadgetHeight(n) % 2, 1);
  EXPECT_EQ(rec(n).nCanvasHeight, Sld_GadgetHeight(n));
  EXPECT_EQ(rec(n).nFontNo, 37);
}

// ---------------------------------------------------------------------------
// A progress slider's waveform, once the file's slices exist, and the level
// and pan lines of its item's envelope.

tyLvlPtItem pointItem(const std::string& sDev, int nDevNo, int nChans, float fRelDB, float fPan) {
  tyLvlPtItem it;
  it.sLvlPtItemLogicalDev = sDev;
  it.nLvlPtItemDevNo = nDevNo;
  it.nLvlPtItemNrOfOutputChans = nChans;
  it.fLvlPtItemRelDBLevel = fRelDB;
  it.fLvlPtItemPan = fPan;
  return it;
}

// An item of 10 s on a stereo front device and a mono rear one, with a
// standard point at 5 s: the front 6 dB down and panned right.
int envelopeItem(int pAudPtr, float fStdRelDB) {
  tyAud& a = aAud[pAudPtr];
  a.nFileDataPtr = 0;
  a.nAbsStartAt = 0;
  a.nAbsEndAt = 9999;
  a.nFirstDev = 0;
  a.nLastDev = 1;
  a.sLogicalDev[0] = "Front";
  a.sLogicalDev[1] = "Rear";
  a.fBVLevel[0] = 1.0f;
  a.fBVLevel[1] = 1.0f;
  const struct { int nTime, nType; float fRelDB, fPan; } pts[] = {
      {0, JIX_LVLPT_START, 0.0f, 0.0f}, {5000, JIX_LVLPT_STD, fStdRelDB, 0.5f}, {9999, JIX_LVLPT_END, 0.0f, 0.0f}};
  a.aPoint.assign(3, tyLvlPt{});
  for (int i = 0; i < 3; ++i) {
    tyLvlPt& p = a.aPoint[static_cast<size_t>(i)];
    p.nLvlPtTime = pts[i].nTime;
    p.nLvlPtType = pts[i].nType;
    p.aItem[0] = pointItem("Front", 0, 2, pts[i].fRelDB, pts[i].fPan);
    p.aItem[1] = pointItem("Rear", 1, 1, 0.0f, 0.0f);
    p.nMaxLvlPtItem = 1;
  }
  a.nMaxLevelPoint = 2;
  return pAudPtr;
}

TEST_F(Slider, ProgressWaveformAndLevelLines) {
  jixtest::emptyRecords(4);
  gnLastAud = 2;
  tyOperModeOptions& o = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  o.bShowLvlCurvesPrim = o.bShowLvlCurvesOther = o.bShowPanCurvesPrim = o.bShowPanCurvesOther = true;
  const int n = make("QF_Progress", 10, 10, 400, 41, JIX_ST_PROGRESS, 0, 9999, 2500);
  Sld_Let_AudPtr(n, envelopeItem(1, -6.0f));
  Sld_Let_Format(n, 1);
  const tySldVars& r = rec(n);
  const int w = r.nCanvasWidth - r.nLeftCaptionWidth - r.nRightCaptionWidth;

  // No slices yet: the groove and ticks show.
  sldLoadAudioGraph(n, 1);
  EXPECT_FALSE(r.bGraphLoaded);
  drawSlider(n);
  EXPECT_EQ(pixel(r.cvsSlider, r.nGrooveX1 + 50, r.nGrooveY1), 0);

  // The file's slices arrive (a steady +-10 in the left channel); the loader
  // asks for the slider, and the event loop's pass rebuilds and redraws it.
  rMG3 = tyMG{};
  rMG3.nSlicesFileDataPtr = 0;
  rMG3.nLastSlice = w - 1;
  rMG3.aSlicePeakL.assign(static_cast<size_t>(w), 10);
  rMG3.aSliceMinL.assign(static_cast<size_t>(w), -10);
  rMG3.nSldPtr = n;
  aSldVars[static_cast<size_t>(n)].bReloadRequested = true;
  ++gnSldReloadRequests;
  reloadSlidersWhereRequested();
  EXPECT_TRUE(r.bGraphLoaded);
  EXPECT_TRUE(r.bGraphToSave);
  EXPECT_EQ(gnSldReloadRequests, 0);
  EXPECT_EQ(gnSldRedrawRequests, 1);
  redrawSlidersWhereRequested();
  EXPECT_EQ(gnSldRedrawRequests, 0);
  const int x = r.nLeftCaptionWidth + 30;
  EXPECT_EQ(pixel(r.cvsSlider, x, 20), rMG3.nColWaveL);   // the waveform around the middle
  EXPECT_EQ(pixel(r.cvsSlider, x, 2), rgb(0, 0, 255));          // the image's blue above it
  // The pointer becomes a white line at the position.
  EXPECT_EQ(r.nPointerX1, r.nPointerX2);
  EXPECT_EQ(pixel(r.cvsSlider, r.nPointerX1, 2), 0xFFFFFF);

  // The level lines: both devices' three points, the front one's level 6 dB
  // down at 5 s and its pan to the right; the mono rear device has no pan line.
  sldLoadLvlPts(n);
  ASSERT_EQ(r.nMaxSldLvlPt, 5);
  const tySldLvlPt& e = r.aSldLvlPt[1];
  EXPECT_EQ(e.nDevNo, 0);
  EXPECT_EQ(e.nLevelX, r.nLeftCaptionWidth + w * 5000 / 10000);
  EXPECT_EQ(e.nLevelY, static_cast<int>(std::lround(41 - 41 * dbLevel(-6.0f))));
  EXPECT_EQ(e.nPanY, static_cast<int>(std::lround(20 * 0.5 + 20)));
  EXPECT_EQ(r.aSldLvlPt[4].nDevNo, 1);
  EXPECT_EQ(r.aSldLvlPt[4].nPanY, -999);
  drawSlider(n);
  EXPECT_EQ(pixel(r.cvsSlider, e.nLevelX, e.nLevelY), rgb(255, 255, 0));
  EXPECT_EQ(pixel(r.cvsSlider, e.nPanX, e.nPanY), rgb(255, 128, 0));

  // A flat envelope shows no lines; without the file's slices held the
  // waveform is not drawn.
  Sld_Let_AudPtr(n, envelopeItem(2, 0.0f));
  aAud[2].aPoint.erase(aAud[2].aPoint.begin() + 1);   // no standard point
  aAud[2].nMaxLevelPoint = 1;
  sldClearLvlPts(n);
  sldLoadLvlPts(n);
  EXPECT_EQ(r.nMaxSldLvlPt, -1);
  rMG3.nSlicesFileDataPtr = 5;
  drawSlider(n);
  EXPECT_NE(r.nPointerX1, r.nPointerX2);
  o.bShowLvlCurvesPrim = o.bShowLvlCurvesOther = o.bShowPanCurvesPrim = o.bShowPanCurvesOther = false;
  jixtest::emptyRecords(4);
}

// A device the item sends nothing to (its level -INF) is silent at every
// point of an envelope that leaves it alone: it draws no level line, and a
// flat envelope on it draws nothing at all. A point raising it from silence
// shows where it becomes audible, as it plays.
TEST_F(Slider, ASilentDevicesLevelLineShowsSilence) {
  jixtest::emptyRecords(4);
  gnLastAud = 2;
  tyOperModeOptions& o = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  o.bShowLvlCurvesPrim = o.bShowLvlCurvesOther = true;
  const int n = make("QF_Progress", 10, 10, 400, 41, JIX_ST_PROGRESS, 0, 9999, 2500);
  const tySldVars& r = rec(n);
  auto entriesOf = [&](int nDev) {
    std::vector<tySldLvlPt> v;
    for (int i = 0; i <= r.nMaxSldLvlPt; ++i)
      if (r.aSldLvlPt[static_cast<size_t>(i)].nDevNo == nDev) v.push_back(r.aSldLvlPt[static_cast<size_t>(i)]);
    return v;
  };

  // Flat on both devices, the rear one silent: nothing to show.
  Sld_Let_AudPtr(n, envelopeItem(1, 0.0f));
  aAud[1].aPoint.erase(aAud[1].aPoint.begin() + 1);
  aAud[1].nMaxLevelPoint = 1;
  aAud[1].fBVLevel[1] = 0.0f;
  sldClearLvlPts(n);
  sldLoadLvlPts(n);
  EXPECT_EQ(r.nMaxSldLvlPt, -1);

  // The front dips 6 dB at 5 s: its line shows; the silent rear has none,
  // not a line along the top as if it played at full level.
  Sld_Let_AudPtr(n, envelopeItem(2, -6.0f));
  aAud[2].fBVLevel[1] = 0.0f;
  sldClearLvlPts(n);
  sldLoadLvlPts(n);
  ASSERT_EQ(entriesOf(0).size(), 3u);
  EXPECT_EQ(entriesOf(0)[1].nLevelY, static_cast<int>(std::lround(41 - 41 * dbLevel(-6.0f))));
  const std::vector<tySldLvlPt> rear = entriesOf(1);
  ASSERT_EQ(rear.size(), 3u);
  for (const tySldLvlPt& e : rear) EXPECT_EQ(e.nLevelY, -999) << "point " << e.nLvlPtIndex;

  // The rear raised 20 dB at 5 s, from -75 dB: audible there, and its line
  // rises from the bottom to the top at that point.
  aAud[2].aPoint[1].aItem[1].fLvlPtItemRelDBLevel = 20.0f;
  sldClearLvlPts(n);
  sldLoadLvlPts(n);
  const std::vector<tySldLvlPt> raised = entriesOf(1);
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[0].nLevelY, 41);
  EXPECT_EQ(raised[1].nLevelY, 0);
  EXPECT_EQ(raised[2].nLevelY, 41);
  o.bShowLvlCurvesPrim = o.bShowLvlCurvesOther = false;
  jixtest::emptyRecords(4);
}

// A looping item whose loop reaches before its start or past its end: the
// slider's waveform shows the whole stretch the item can play, and each
// level point sits over the column that shows its time.
TEST_F(Slider, ALoopsWiderViewCarriesTheLevelLinesWithIt) {
  jixtest::emptyRecords(4);
  gnLastAud = 2;
  tyOperModeOptions& o = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  o.bShowLvlCurvesPrim = true;
  const struct {
    const char* sWhat;
    int nStart, nEnd, nLoopStart, nLoopEnd, nPointTime;
  } aCases[] = {{"a loop inside the item", 0, 9999, 2000, 4000, 5000},
                {"a loop from before the start", 2000, 9999, 0, 4000, 5000},
                {"a loop past the end", 0, 5999, 4000, 9999, 3000}};
  for (const auto& c : aCases) {
    tyAud& a = aAud[envelopeItem(1, -6.0f)];
    a.nAbsStartAt = c.nStart;
    a.nAbsEndAt = c.nEnd;
    a.bContainsLoop = true;
    a.nAbsLoopStart = c.nLoopStart;
    a.nAbsLoopEnd = c.nLoopEnd;
    a.nAbsMin = std::min(c.nStart, c.nLoopStart);
    a.nAbsMax = std::max(c.nEnd, c.nLoopEnd);
    a.aPoint[0].nLvlPtTime = c.nStart;
    a.aPoint[1].nLvlPtTime = c.nPointTime;
    a.aPoint[2].nLvlPtTime = c.nEnd;
    const int n = make("QF_Progress", 10, 10, 400, 41, JIX_ST_PROGRESS, 0, a.nAbsMax - a.nAbsMin, 0);
    Sld_Let_AudPtr(n, 1);
    Sld_Let_Format(n, 1);
    const tySldVars& r = rec(n);
    sldClearLvlPts(n);
    sldLoadLvlPts(n);
    ASSERT_EQ(r.nMaxSldLvlPt, 2) << c.sWhat;
    // The waveform's columns span the item's earliest to its latest position.
    const int w = r.nCanvasWidth - r.nLeftCaptionWidth - r.nRightCaptionWidth;
    const int nViewLength = a.nAbsMax - a.nAbsMin + 1;
    for (int i = 0; i <= 2; ++i) {
      const int nTime = a.aPoint[static_cast<size_t>(i)].nLvlPtTime;
      EXPECT_EQ(r.aSldLvlPt[static_cast<size_t>(i)].nLevelX,
                r.nLeftCaptionWidth + w * (nTime - a.nAbsMin) / nViewLength)
          << c.sWhat << ", point " << i;
    }
  }
  o.bShowLvlCurvesPrim = false;
  jixtest::emptyRecords(4);
}

}  // namespace

// An owner refreshing its panel sets every slider again: one set to what it
// shows is not drawn again, and every change the drawing shows is drawn. A
// mark painted in the canvas's corner tells whether the slider was drawn.
TEST_F(Slider, ASetValueDrawsWhatChangedAndOnlyThat) {
  const int n = make("Plain", 10, 10, 400, 24, JIX_ST_PLAIN, 0, 1000, 250);
  const int cvs = rec(n).cvsSlider;
  constexpr int kMark = rgb(1, 2, 3), kBlue = rgb(0, 0, 255);
  const std::vector<int> at250 = runsOf(cvs, rec(n).nHalfHeight - 2, rgb(228, 239, 133));
  ASSERT_EQ(at250.size(), 1u);
  const struct {
    const char* sWhat;
    std::function<void()> change;
    bool bDrawn;
  } cases[] = {
      {"the value it shows", [&] { Sld_SetValue(n, 250, 1); }, false},
      {"a new value", [&] { Sld_SetValue(n, 750, 1); }, true},
      {"a base value under the same value", [&] { Sld_SetBaseAndValue(n, 500, 750); }, true},
      {"the same base and value again", [&] { Sld_SetBaseAndValue(n, 500, 750); }, false},
      {"the base taken away", [&] { Sld_SetBaseAndValue(n, JIX_SLD_NO_BASE, 750); }, true},
      {"the colour set without a redraw", [&] { aSldVars[static_cast<size_t>(n)].nPointerColor = kBlue; Sld_SetValue(n, 750, 1); }, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(guiStartDrawingCanvas(cvs));
    guiBox(0, 0, 2, 2, kMark);
    guiStopDrawing();
    c.change();
    EXPECT_EQ(pixel(cvs, 1, 1) != kMark, c.bDrawn) << c.sWhat;
  }
  // The pointer is drawn at the new value in its new colour, and the base
  // marker set under the unchanged value is on the canvas.
  const std::vector<int> at750 = runsOf(cvs, rec(n).nHalfHeight - 2, kBlue);
  ASSERT_EQ(at750.size(), 1u);
  EXPECT_NEAR(at750[0], rec(n).nTrackLeft + 750 * (rec(n).nTravel - 1) / 1000.0, 1);
  EXPECT_NE(at750[0], at250[0]);
  Sld_SetBaseAndValue(n, 500, 750);
  EXPECT_EQ(pixel(cvs, (rec(n).nBaseMarkX1 + rec(n).nBaseMarkX2) / 2, rec(n).nHalfHeight - 3), 0xFFFFFF);
}

TEST_F(Slider, AFocusMarkLeftInAnInactiveWindowGoesWhenItsKeyboardMovesOn) {
  // A level slider with the mark, then the keyboard goes to another window:
  // to a fader there (as in the control-surface faders window), and then
  // perhaps to a text field there.
  const int h = make("Level", 10, 10, 400, 24, JIX_ST_PLAIN, 0, 1000, 500);
  jixOpenGadgetList(nContainer_);
  const int txt = jixStringGadget(10, 60, 100, 20, "", 0, "txtElse");
  jixCloseGadgetList();
  constexpr int kFaders = 60;
  ASSERT_TRUE(guiOpenWindow(kFaders, 740, 0, 200, 400, "Faders", GUI_WINDOW_SYSTEM_MENU));
  registerWindow(kFaders, "WSF(Faders)");
  const int nFadersBox = jixContainerGadget(0, 0, 200, 400, 0, "cntFaders");
  const int txtFaders = jixStringGadget(80, 10, 100, 20, "", 0, "txtFaders");
  jixCloseGadgetList();
  const int f = Sld_New("Fader", nFadersBox, 0, 10, 10, 40, 300, JIX_ST_FADER_1, 0, 10000, 5000, JIX_SLD_NO_BASE, 1,
                        0, 0, "", "");
  drain();
  const int nFaderBack = Sld_GetBackColor(f);
  auto settle = [] {
    for (int i = 0; i < 40; ++i) handleOneWindowEvent(5);
    drain();
  };
  for (const bool bThenText : {false, true}) {
    SCOPED_TRACE(bThenText ? "fader, then a text field there" : "fader");
    guiSetActiveWindow(kWindow);
    guiSetActiveGadget(rec(h).cvsSlider);
    settle();
    ASSERT_EQ(Sld_GetBackColor(h), 51 | (153 << 8) | (255 << 16));
    guiSetActiveWindow(kFaders);
    guiSetActiveGadget(rec(f).cvsSlider);
    settle();
    // The fader shows no mark; the level slider, still its window's keyboard
    // place, keeps its mark.
    EXPECT_EQ(Sld_GetBackColor(f), nFaderBack);
    EXPECT_EQ(Sld_GetBackColor(h), 51 | (153 << 8) | (255 << 16));
    if (bThenText) {
      guiSetActiveGadget(txtFaders);
      settle();
    }
    // Back in the first window the keyboard lands straight on the text field
    // (the slider never hears of it): the mark goes at the loop's next check.
    guiSetActiveWindow(kWindow);
    guiSetActiveGadget(txt);
    settle();
    clearFocusSlider(0);
    EXPECT_EQ(Sld_GetBackColor(h), JIX_SLD_DEFAULT_BACK);
    EXPECT_EQ(gnSliderWithFocus, 0);
  }
  guiCloseWindow(kFaders);
}
