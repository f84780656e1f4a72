// The rotary knob: value, angle and text conversions of every knob type as
// tables, the drag geometry, and the knob drawn offscreen with its wedge and
// pointer checked at their pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "GuiEnv.h"
#include "TempHome.h"
#include "common/ErrorRecord.h"
#include "mainwin/Knob.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kWindow = 58;
constexpr int kSize = 120;

int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

class Knob : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 4 * (kSize + 10) + 10, kSize + 40, "Knobs", GUI_WINDOW_SYSTEM_MENU));
    registerWindow(kWindow, "WKN(Knobs)");
    guiSetWindowColor(kWindow, 85);
    // Knobs 1 to 4, one of each type, as the faders window builds them.
    _Knob.assign(8, tyKnob{});
    for (int k = 1; k <= 4; ++k) KNOBSetting(k, 10 + (k - 1) * (kSize + 10), 25, kSize, k, k == 1 ? -1 : 1);
  }
  void TearDown() override { guiCloseWindow(kWindow); }
  static void prime(int nKnob, int nValue) {
    knobSetValue(nKnob, nValue);
    knobCalcAngleFromValue(nKnob);
    SpinKNOB(nKnob);
  }
};

TEST_F(Knob, NewKnobRecord) {
  const tyKnob& k = _Knob[2];
  EXPECT_EQ(k.bKnobExists, 1);
  EXPECT_EQ(k.nKnobMin, 0);
  EXPECT_EQ(k.nKnobMax, 10000);
  EXPECT_EQ(k.nKnobMid, 5000);
  EXPECT_FLOAT_EQ(k.fKnobSweep, 270.0f);
  EXPECT_FLOAT_EQ(k.fKnobDegreesPerUnit, 0.027f);
  EXPECT_FLOAT_EQ(k.fKnobMinAngle, 225.0f);
  EXPECT_FLOAT_EQ(k.fKnobMaxAngle, 135.0f);
  EXPECT_EQ(k.nKnobCentreX, kSize / 2);
  EXPECT_EQ(k.nKnobBackColor, 85);
  EXPECT_EQ(guiGetGadgetText(k.txtKnobValue), "0");
  EXPECT_GE(_Knob.size(), 8u);
  KNOBSetting(9, 0, 0, 40, 2, 2);   // a number past the end grows the table
  EXPECT_EQ(_Knob.size(), 10u);
  EXPECT_THROW(knobValueToString(10, 1), JixProgramError);
  EXPECT_THROW(SpinKNOB(-1), JixProgramError);
}

TEST_F(Knob, ValueToAngle) {
  const struct { int nValue; float fAngle; } cases[] = {
      {0, 225.0f}, {2500, 292.5f}, {5000, 0.0f}, {7500, 67.5f}, {10000, 135.0f}};
  for (const auto& c : cases) {
    knobSetValue(2, c.nValue);
    knobCalcAngleFromValue(2);
    EXPECT_NEAR(_Knob[2].fKnobAngle, c.fAngle, 0.001f) << c.nValue;
  }
  knobSetValue(2, 10000);
  knobSetValue(2, -1);
  knobSetValue(2, 10001);
  EXPECT_EQ(_Knob[2].nKnobValue, 10000);   // out-of-range values are ignored
  knobSetValue(2, 0);
  EXPECT_EQ(_Knob[2].nKnobValue, 0);
}

TEST_F(Knob, ValueToTextByType) {
  const struct { int nKnob, nValue; const char* sWithUnit; const char* sBare; } cases[] = {
      {2, 0, "-15dB", "-15"},   {2, 2500, "-8dB", "-8"}, {2, 4999, "0dB", "0"},  {2, 5000, "0dB", "0"},
      {2, 5167, "+1dB", "+1"},  {2, 10000, "+15dB", "+15"},
      {1, 0, "20Hz", "20"},     {1, 5000, "89Hz", "89"}, {1, 10000, "400Hz", "400"},
      {3, 0, "20Hz", "20"},     {3, 5000, "632Hz", "632"}, {3, 10000, "20000Hz", "20000"},
      {4, 0, "1.0", "1.0"},     {4, 5000, "4.5", "4.5"}, {4, 10000, "20.0", "20.0"},
  };
  for (const auto& c : cases) {
    knobSetValue(c.nKnob, c.nValue);
    EXPECT_EQ(knobValueToString(c.nKnob, 1), c.sWithUnit) << "knob " << c.nKnob << ", " << c.nValue;
    EXPECT_EQ(knobValueToString(c.nKnob, 0), c.sBare) << "knob " << c.nKnob << ", " << c.nValue;
  }
  _Knob[4].nKnobType = 7;
  EXPECT_EQ(knobValueToString(4, 1), "");
}

TEST_F(Knob, TextToValueByType) {
  const struct { int nKnob; const char* sText; int nValue; } cases[] = {
      {2, "+15", 10000}, {2, "-15", 0},    {2, "0", 5000},    {2, "3.5", 6167}, {2, "-8dB", 2333},
      {3, "632", 4999},  {3, "20000", 10000}, {3, "20Hz", 0}, {1, "400", 10000}, {1, "89Hz", 4983},
      {4, "4.5", 5021},  {4, "20.0", 10000}, {4, "1", 0},
  };
  for (const auto& c : cases) {
    setKnobValueFromString(c.nKnob, c.sText);
    EXPECT_EQ(_Knob[static_cast<size_t>(c.nKnob)].nKnobValue, c.nValue) << "knob " << c.nKnob << ", " << c.sText;
  }
  // A text beyond the type's range is stored as it reads.
  setKnobValueFromString(2, "+30");
  EXPECT_EQ(_Knob[2].nKnobValue, 15000);
  // Another type ignores the text; a logarithmic type keeps its value for a
  // text with no positive number.
  _Knob[1].nKnobValue = 1234;
  setKnobValueFromString(1, "0");
  EXPECT_EQ(_Knob[1].nKnobValue, 1234);
  _Knob[4].nKnobType = 7;
  _Knob[4].nKnobValue = 77;
  setKnobValueFromString(4, "5");
  EXPECT_EQ(_Knob[4].nKnobValue, 77);
}

TEST_F(Knob, DragGeometry) {
  // The direction of a point from the centre, clockwise from 9 o'clock, and
  // as a knob angle.
  const struct { float x, y, fFrom9, fKnob; } points[] = {
      {10, 60, 0, 271}, {60, 10, 90, 0}, {110, 60, 180, 90}, {60, 110, 270, 180}};
  for (const auto& p : points) {
    const float a = knobCalcAngleFromPoint(p.x, p.y, 60, 60);
    EXPECT_NEAR(a, p.fFrom9, 0.001f) << p.x << "," << p.y;
    EXPECT_NEAR(knobWrapValue(a - 90.0f, 0, 360), p.fKnob, 0.001f) << p.x << "," << p.y;
  }
  const struct { float v, fWrapped; } wraps[] = {{370, 9}, {-10, 351}, {-90, 271}, {123.5f, 123.5f}, {0, 0}, {360, 360}};
  for (const auto& w : wraps) EXPECT_NEAR(knobWrapValue(w.v, 0, 360), w.fWrapped, 0.001f) << w.v;
  // Angles to values on the two halves of the sweep: the ends come out
  // exactly and nothing leaves the output range.
  const struct { float a; int nLo, nHi; float fOutLo, fOutHi; int nValue; } maps[] = {
      {225, 225, 360, 0, 5000, 0},       {360, 225, 360, 0, 5000, 5000},   {292.5f, 225, 360, 0, 5000, 2500},
      {0, 0, 135, 5000, 10000, 5000},    {135, 0, 135, 5000, 10000, 10000}, {67.5f, 0, 135, 5000, 10000, 7500},
      {200, 225, 360, 0, 5000, 0},       {150, 0, 135, 5000, 10000, 10000},
  };
  for (const auto& m : maps) EXPECT_EQ(knobMapRange(m.a, m.nLo, m.nHi, m.fOutLo, m.fOutHi), m.nValue) << m.a;
  EXPECT_EQ(knobClampInt(-3, 0, 10), 0);
  EXPECT_EQ(knobClampInt(13, 0, 10), 10);
  EXPECT_EQ(knobClampInt(7, 0, 10), 7);
  const tyKnobPoint p = knobPointAtAngle(10, 20, 90, 5);
  EXPECT_NEAR(p.x, 10.0f, 0.0001f);
  EXPECT_NEAR(p.y, 25.0f, 0.0001f);
}

TEST_F(Knob, DrawingShowsTheValueWedgeAndPointer) {
  prime(1, 5000);   // low cut: an 8-degree marker at the pointer (12 o'clock)
  prime(2, 7500);   // gain +7.5 dB: the wedge from 12 o'clock clockwise to the pointer
  prime(3, 0);      // band frequency at the minimum
  prime(4, 2500);   // Q: a 135-degree wedge centred on 12 o'clock
  const int r = kSize / 2 - 1, c = kSize / 2;
  // A point on the face ring (between 0.75 r and 0.85 r) at a knob angle.
  auto ring = [&](int nKnob, float fKnobAngle) {
    const tyKnobPoint p = knobPointAtAngle(c, c, fKnobAngle - 90.0f, 0.8f * r);
    return pixel(_Knob[static_cast<size_t>(nKnob)].cvsKnob, static_cast<int>(std::lround(p.x)),
                 static_cast<int>(std::lround(p.y)));
  };
  constexpr int kRed = 0x0000FF, kFace = 0x121212;
  EXPECT_EQ(ring(2, 30.0f), kRed);     // inside the gain wedge (0 to 67.5)
  EXPECT_EQ(ring(2, 100.0f), kFace);   // past the pointer
  EXPECT_EQ(ring(2, 300.0f), kFace);   // before 12 o'clock
  EXPECT_EQ(ring(4, 300.0f), kRed);    // the Q wedge spans 292.5 to 67.5
  EXPECT_EQ(ring(4, 50.0f), kRed);
  EXPECT_EQ(ring(4, 90.0f), kFace);
  EXPECT_EQ(ring(1, 2.5f), kRed);      // the marker at the pointer
  EXPECT_EQ(ring(1, 20.0f), kFace);
  EXPECT_EQ(ring(3, 225.0f), 0);       // the black pointer line at the minimum
  // The background and the scale mark ends outside the face.
  EXPECT_EQ(pixel(_Knob[3].cvsKnob, 1, 1), 85);
  const tyKnobPoint m = knobPointAtAngle(c, c, 45.0f, 0.9f * r);   // the 135-degree mark
  EXPECT_EQ(pixel(_Knob[3].cvsKnob, static_cast<int>(std::lround(m.x)), static_cast<int>(std::lround(m.y))), 0x00FFFF);
  for (int k = 1; k <= 4; ++k) guiSetGadgetText(_Knob[static_cast<size_t>(k)].txtKnobValue, knobValueToString(k, 1));
  const std::string sPath = jixtest::artefactDir() + "/knobs.png";
  ASSERT_TRUE(guiSaveWindowPNG(kWindow, sPath));
  EXPECT_GT(std::filesystem::file_size(sPath), 1000u);
}


TEST_F(Knob, ABuiltAgainKnobKeepsItsValueAndAngle) {
  knobSetValue(3, 7500);
  knobCalcAngleFromValue(3);
  _Knob[3].nKnobMax = 5;   // what the new build must reset
  KNOBSetting(3, 10, 25, kSize, JIX_KNOB_FREQ, 1);
  const tyKnob& k = _Knob[3];
  EXPECT_EQ(k.nKnobValue, 7500);
  EXPECT_NEAR(k.fKnobAngle, 67.5f, 0.001f);
  EXPECT_EQ(k.nKnobMax, 10000);
  EXPECT_TRUE(guiIsGadget(k.cvsKnob));
  EXPECT_EQ(guiGetGadgetText(k.txtKnobValue), "7500");
}

TEST_F(Knob, AGainBelowItsMiddleFillsFromThePointerToTwelveOClock) {
  prime(2, 2500);   // -7.5 dB: the pointer at 292.5
  const int r = kSize / 2 - 1, c = kSize / 2;
  auto ring = [&](float fKnobAngle) {
    const tyKnobPoint p = knobPointAtAngle(c, c, fKnobAngle - 90.0f, 0.8f * r);
    return pixel(_Knob[2].cvsKnob, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  };
  EXPECT_EQ(ring(330.0f), 0x0000FF);
  EXPECT_EQ(ring(270.0f), 0x121212);
  EXPECT_EQ(ring(15.0f), 0x121212);   // past 12 o'clock
}

}  // namespace
