#pragma once
// The rotary knob, drawn by the program on a canvas: a value 0 to 10000 over
// a sweep of 270 degrees, shown and parsed in the units of its type (low-cut
// frequency, band gain, band frequency, band Q). The faders window owns the
// knobs and turns mouse drags into values with the helpers below. Main
// thread only; the records are not locked.
//
// Knob angles are degrees clockwise from 12 o'clock (minimum at 225, middle
// at 0, maximum at 135); screen angles, which the drawing helpers take, are
// clockwise from 3 o'clock: screen angle = knob angle - 90.
#include <string>
#include <vector>

constexpr int JIX_KNOB_LOW_CUT = 1, JIX_KNOB_GAIN = 2, JIX_KNOB_FREQ = 3, JIX_KNOB_Q = 4;

struct tyKnob {
  int bKnobExists = 0;
  int cvsKnob = 0;
  int nKnobSize = 0;
  int nKnobMin = 0;
  int nKnobMax = 0;
  int nKnobMid = 0;
  int nKnobRange = 0;
  int nKnobValue = 0;
  int nKnobCentreX = 0, nKnobCentreY = 0;
  int nKnobFaceColor1 = 0;
  int nKnobFaceColor2 = 0;
  int nKnobBackColor = 0;
  float fKnobAngle = 0.0f;
  int txtKnobValue = 0;
  int bKnobMouseDown = 0;
  int nKnobType = 0;
  int nKnobGroup = 0;
  float fKnobMaxAngle = 0.0f;
  float fKnobMinAngle = 0.0f;
  float fKnobSweep = 0.0f;
  float fKnobDegreesPerUnit = 0.0f;
};
// Elements 0 to 7 from program start; the owner uses 1 to 7.
extern std::vector<tyKnob> _Knob;

struct tyKnobPoint {
  float x = 0.0f, y = 0.0f;
};

void KNOBSetting(int nKnob, int x, int y, int nSize, int nType, int nGroup);
void SpinKNOB(int nKnob);
void knobCalcAngleFromValue(int nKnob);
void knobSetValue(int nKnob, int nValue);
int knobGetMin(int nKnob);
int knobGetMax(int nKnob);
std::string knobValueToString(int nKnob, int bWithUnit);
void setKnobValueFromString(int nKnob, const std::string& sText);

// Geometry for the owner's drag handling.
float knobCalcAngleFromPoint(float x, float y, float fCentreX, float fCentreY);
float knobWrapValue(float fValue, float fLo, float fHi);
int knobMapRange(float fValue, int nInLo, int nInHi, float fOutLo, float fOutHi);
int knobClampInt(int nValue, int nLo, int nHi);
tyKnobPoint knobPointAtAngle(float x, float y, float fScreenAngle, float fRadius);

// Drawing helpers, inside the drawing pass SpinKNOB opens; screen angles.
void knobLineAtAngle(float x, float y, float fScreenAngle, float fLength, int nColor);
void knobDrawArc(float x, float y, float fStartAngle, float fEndAngle, float fRadius, int nColor);
void knobDrawSector(int x, int y, int nStartAngle, int nEndAngle, int nRadius, int nColor);
