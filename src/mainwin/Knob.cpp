// The rotary knob: its records, its canvas and value label, its drawing at
// the angle of its value, and the conversions between value, angle and text
// for each knob type.
#include "mainwin/Knob.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "common/ErrorRecord.h"
#include "control/CtrlSurface.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::vector<tyKnob> _Knob(8);

namespace {

constexpr int kBezelFront = 0x333333, kBezelBack = 0x888888;
constexpr int kScaleColor = 0x00FFFF;   // yellow: red and green full
constexpr int kFaceColor = 0x121212;
constexpr int kWedgeColor = 0x0000FF;   // red
constexpr int kRimColor = 0x676767;
constexpr int kLabelFront = 0xFFFFFF;

tyKnob& knob(int nKnob) { return _Knob[static_cast<size_t>(nKnob)]; }

void checkKnobNo(int nKnob, const char* sProcName) {
  checkSubscript(nKnob, static_cast<int64_t>(_Knob.size()) - 1, "_Knob()", sProcName);
}

int roundInt(double d) { return static_cast<int>(std::lround(d)); }
double radians(double fDegrees) { return fDegrees * std::numbers::pi / 180.0; }

// The number rounded half away from zero to nDecimals and written in fixed
// point with "." whatever the locale.
std::string fixedText(double d, int nDecimals) {
  const double fScale = std::pow(10.0, nDecimals);
  const double fRounded = std::round(d * fScale) / fScale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", nDecimals, fRounded);
  std::string s(buf);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// The leading decimal number of a text ("." as the point, optional sign);
// 0 when the text starts with no number.
double leadingNumber(const std::string& sText) {
  const char* p = sText.data();
  const char* e = p + sText.size();
  while (p < e && *p == ' ') ++p;
  if (p < e && *p == '+') ++p;
  double d = 0.0;
  const auto r = std::from_chars(p, e, d, std::chars_format::fixed);
  return r.ec == std::errc() ? d : 0.0;
}

// The low and high ends of a logarithmic knob type.
bool logRange(int nType, double& fLo, double& fHi) {
  switch (nType) {
    case JIX_KNOB_LOW_CUT: fLo = 20.0; fHi = 400.0; return true;
    case JIX_KNOB_FREQ: fLo = 20.0; fHi = 20000.0; return true;
    case JIX_KNOB_Q: fLo = 1.0; fHi = 20.0; return true;
    default: return false;
  }
}

float logStep(const tyKnob& k, double fLo, double fHi) {
  return static_cast<float>((std::log10(fHi) - std::log10(fLo)) / (k.nKnobMax - k.nKnobMin));
}

float gainStep(const tyKnob& k) { return 30.0f / static_cast<float>(k.nKnobMax - k.nKnobMin); }

}  // namespace

void KNOBSetting(int nKnob, int x, int y, int nSize, int nType, int nGroup) {
  if (nKnob < 0) return;
  if (nKnob >= static_cast<int>(_Knob.size())) _Knob.resize(static_cast<size_t>(nKnob) + 1);
  tyKnob& k = knob(nKnob);
  k.nKnobMin = 0;
  k.nKnobMax = 10000;
  k.nKnobFaceColor1 = 0xBFBFBF;
  k.nKnobFaceColor2 = 0x454545;
  k.nKnobBackColor = gnFadersWindowBackColor;
  k.nKnobType = nType;
  k.nKnobGroup = nGroup;
  k.fKnobMaxAngle = 135.0f;
  k.fKnobMinAngle = 360.0f - k.fKnobMaxAngle;
  k.bKnobExists = 1;
  k.nKnobMid = (k.nKnobMax - k.nKnobMin) >> 1;
  k.nKnobRange = k.nKnobMax - k.nKnobMin;
  k.fKnobSweep = 360.0f - (k.fKnobMinAngle - k.fKnobMaxAngle);
  k.fKnobDegreesPerUnit = k.fKnobSweep / static_cast<float>(k.nKnobRange);
  k.nKnobSize = nSize;
  // A knob built again (its window opened anew) gets a new canvas and label.
  if (k.cvsKnob) condFreeGadget(k.cvsKnob);
  if (k.txtKnobValue) condFreeGadget(k.txtKnobValue);
  k.cvsKnob = jixCanvasGadget(x, y, nSize, nSize, GUI_CANVAS_KEYBOARD, "");
  k.nKnobCentreX = k.nKnobCentreY = roundInt(nSize / 2.0);
  const int nLabelHeight = roundInt(15 * _ScaleDPI_Y_);
  k.txtKnobValue = jixTextGadget(x, roundInt(y - 15 * _ScaleDPI_Y_), nSize, nLabelHeight, "", GUI_TEXT_CENTER, "");
  guiSetGadgetColor(k.txtKnobValue, GUI_COLOR_FRONT, kLabelFront);
  guiSetGadgetColor(k.txtKnobValue, GUI_COLOR_BACK, k.nKnobBackColor);
  SpinKNOB(nKnob);
  guiSetGadgetText(k.txtKnobValue, std::to_string(k.nKnobValue));
}

void SpinKNOB(int nKnob) {
  checkKnobNo(nKnob, "SpinKNOB");
  const tyKnob& k = knob(nKnob);
  const int r = k.nKnobSize / 2 - 1;
  if (!guiIsGadget(k.cvsKnob) || !guiStartDrawingCanvas(k.cvsKnob)) return;
  const int cx = k.nKnobCentreX, cy = k.nKnobCentreY;
  guiBox(0, 0, k.nKnobSize, k.nKnobSize, k.nKnobBackColor);
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(kBezelFront, kBezelBack);
  guiConicalGradient(cx, cy, 90.0);
  guiCircle(cx, cy, r, kBezelFront);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  for (int t = 0; t <= 6; ++t) knobLineAtAngle(cx, cy, 135.0f + 45.0f * t, 0.93f * r, kScaleColor);
  const tyKnobPoint P = knobPointAtAngle(cx, cy, k.fKnobAngle - 90.0f, 0.84f * r);
  const int nFace = roundInt(0.85 * r);
  guiCircle(cx, cy, nFace, kFaceColor);
  float s1, s2;
  if (k.nKnobType == JIX_KNOB_GAIN && k.nKnobValue > k.nKnobMid) {
    s1 = -90.0f;
    s2 = k.fKnobAngle - 90.0f;
  } else if (k.nKnobType == JIX_KNOB_GAIN && k.nKnobValue < k.nKnobMid) {
    s1 = k.fKnobAngle - 90.0f;
    s2 = 270.0f;
  } else if (k.nKnobType == JIX_KNOB_Q) {
    const double w = k.nKnobMax - std::sqrt(static_cast<double>(k.nKnobValue)) / std::sqrt(static_cast<double>(k.nKnobMax)) * k.nKnobMax;
    double v = w * k.fKnobDegreesPerUnit;
    if (v >= 0.0 && v < 3.0) v = 3.0;
    s1 = static_cast<float>(-90.0 - v / 2.0);
    s2 = static_cast<float>(-90.0 + v / 2.0);
  } else {
    s1 = k.fKnobAngle - 94.0f;
    s2 = k.fKnobAngle - 86.0f;
  }
  // The wedge goes on the bare face, before the black lines: its fill then
  // spreads over the face colour alone and the lines stay on top of it.
  knobDrawSector(cx, cy, roundInt(s1), roundInt(s2), nFace, kWedgeColor);
  guiLine(cx, cy, cx, cy - r, 0);
  guiLine(cx, cy, roundInt(P.x), roundInt(P.y), 0);
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(k.nKnobFaceColor1, k.nKnobFaceColor2);
  guiConicalGradient(cx, cy, 90.0 - k.fKnobAngle);
  guiCircle(cx, cy, roundInt(0.75 * r), k.nKnobFaceColor1);
  guiGradientColors(k.nKnobFaceColor2, k.nKnobFaceColor1);
  guiCircle(cx, cy, roundInt(0.7 * r), k.nKnobFaceColor2);
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiCircle(cx, cy, roundInt(0.75 * r), kRimColor);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

void knobCalcAngleFromValue(int nKnob) {
  tyKnob& k = knob(nKnob);
  float a = static_cast<float>(k.nKnobValue) * k.fKnobDegreesPerUnit + k.fKnobMinAngle;
  if (a >= 360.0f) a -= 360.0f;
  k.fKnobAngle = a;
}

void knobSetValue(int nKnob, int nValue) {
  checkKnobNo(nKnob, "knobSetValue");
  tyKnob& k = knob(nKnob);
  if (nValue >= k.nKnobMin && nValue <= k.nKnobMax) k.nKnobValue = nValue;
}

int knobGetMin(int nKnob) { return knob(nKnob).nKnobMin; }
int knobGetMax(int nKnob) { return knob(nKnob).nKnobMax; }

std::string knobValueToString(int nKnob, int bWithUnit) {
  checkKnobNo(nKnob, "knobValueToString");
  const tyKnob& k = knob(nKnob);
  double fLo = 0.0, fHi = 0.0;
  switch (k.nKnobType) {
    case JIX_KNOB_LOW_CUT:
    case JIX_KNOB_FREQ: {
      logRange(k.nKnobType, fLo, fHi);
      const float fStep = logStep(k, fLo, fHi);
      const double f = std::pow(10.0, std::log10(fLo) + k.nKnobValue * static_cast<double>(fStep));
      return fixedText(f, 0) + (bWithUnit ? "Hz" : "");
    }
    case JIX_KNOB_GAIN: {
      const float fStep = gainStep(k);
      std::string s;
      if (k.nKnobValue == k.nKnobMid) s = "0";
      else if (k.nKnobValue < k.nKnobMid) s = fixedText(-((k.nKnobMid - k.nKnobValue) * static_cast<double>(fStep)), 0);
      else s = "+" + fixedText((k.nKnobValue - k.nKnobMid) * static_cast<double>(fStep), 0);
      if (s == "-0" || s == "+0") s = "0";
      return s + (bWithUnit ? "dB" : "");
    }
    case JIX_KNOB_Q: {
      logRange(k.nKnobType, fLo, fHi);
      const float fStep = logStep(k, fLo, fHi);
      return fixedText(std::pow(10.0, std::log10(fLo) + k.nKnobValue * static_cast<double>(fStep)), 1);
    }
    default: return "";
  }
}

void setKnobValueFromString(int nKnob, const std::string& sText) {
  checkKnobNo(nKnob, "setKnobValueFromString");
  tyKnob& k = knob(nKnob);
  const double x = leadingNumber(sText);
  double fLo = 0.0, fHi = 0.0;
  if (k.nKnobType == JIX_KNOB_GAIN) {
    const float fX = static_cast<float>(x);
    k.nKnobValue = fX != 0.0f ? roundInt(fX / gainStep(k) + k.nKnobMid) : k.nKnobMid;
  } else if (logRange(k.nKnobType, fLo, fHi)) {
    // A logarithm needs a positive number: a text that reads as 0 or less
    // leaves the value as it was.
    if (x <= 0.0) return;
    k.nKnobValue = roundInt((std::log10(x) - std::log10(fLo)) / logStep(k, fLo, fHi));
  }
}

float knobCalcAngleFromPoint(float x, float y, float fCentreX, float fCentreY) {
  const double dx = fCentreX - x, dy = fCentreY - y;
  const double fLen = std::sqrt(dx * dx + dy * dy);
  // The centre itself has no direction: it counts as straight left.
  const double a = fLen > 0.0 ? std::acos(dx / fLen) * 180.0 / std::numbers::pi : 0.0;
  return static_cast<float>(fCentreY < y ? 360.0 - a : a);
}

float knobWrapValue(float fValue, float fLo, float fHi) {
  if (fValue >= fLo && fValue <= fHi) return fValue;
  const float t = fValue < -fLo ? -1.0f : 0.0f;
  if (fValue < fLo) return std::fmod(fValue - fLo - t + 1.0f, fHi - fLo + 1.0f) + t + fHi;
  return std::fmod(fValue - fLo - t, fHi - fLo + 1.0f) + t + fLo;
}

int knobClampInt(int nValue, int nLo, int nHi) { return nValue < nLo ? nLo : nValue > nHi ? nHi : nValue; }

int knobMapRange(float fValue, int nInLo, int nInHi, float fOutLo, float fOutHi) {
  if (fValue == static_cast<float>(nInLo)) return roundInt(fOutLo);
  if (fValue == static_cast<float>(nInHi)) return roundInt(fOutHi);
  const float q = static_cast<float>(nInHi - nInLo) / (fValue - static_cast<float>(nInLo));
  const int r = roundInt(fOutLo + (fOutHi - fOutLo) / q);
  return knobClampInt(r, roundInt(fOutLo), roundInt(fOutHi));
}

tyKnobPoint knobPointAtAngle(float x, float y, float fScreenAngle, float fRadius) {
  const double s = radians(fScreenAngle);
  return {static_cast<float>(x + fRadius * std::cos(s)), static_cast<float>(y + fRadius * std::sin(s))};
}

void knobLineAtAngle(float x, float y, float fScreenAngle, float fLength, int nColor) {
  const double s = radians(fScreenAngle);
  guiLine(roundInt(x), roundInt(y), roundInt(x + fLength * std::cos(s)), roundInt(y + fLength * std::sin(s)), nColor);
}

void knobDrawArc(float x, float y, float fStartAngle, float fEndAngle, float fRadius, int nColor) {
  double s1 = radians(fStartAngle), s2 = radians(fEndAngle);
  if (s1 > s2) std::swap(s1, s2);
  const double fStep = fRadius > 0.0f ? std::numbers::pi / (4.0 * fRadius) : std::numbers::pi;
  double m = s1;
  do {
    guiBox(roundInt(x + fRadius * std::cos(m)), roundInt(y + fRadius * std::sin(m)), 2, 2, nColor);
    m += fStep;
  } while (m <= s2);
}

void knobDrawSector(int x, int y, int nStartAngle, int nEndAngle, int nRadius, int nColor) {
  knobLineAtAngle(x, y, nStartAngle, nRadius, nColor);
  knobLineAtAngle(x, y, nEndAngle, nRadius, nColor);
  knobDrawArc(x, y, nStartAngle, nEndAngle, nRadius, nColor);
  const tyKnobPoint p = knobPointAtAngle(x, y, (nStartAngle + nEndAngle) / 2.0f, nRadius / 2.0f);
  guiFillArea(roundInt(p.x), roundInt(p.y), -1, nColor);
}
