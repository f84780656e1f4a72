#pragma once
// The numbered fonts every window draws with, and the operating-system
// version.
#include <string>

struct tyFontInfo {
    std::string sFace;   // empty: no font under this number
    int nPoints = 0;
    int nStyle = 0;      // GUI_FONT_ bits
    bool bCreated = false;
};

constexpr int JIX_MAX_FONT = 46;
extern tyFontInfo gaFontInfo[JIX_MAX_FONT + 1];

extern float gfMainYFactor;   // the main window's vertical size factor
// Set by the options window while it is open: the cue-list font then takes
// the options window's working copy of the size.
extern bool gbCueListFontFromOptions;
extern int gnOptionsCueListFontSize;

extern int gnOSVersion;
extern bool gbVistaOrLater;
extern std::string gsOSVersion;

void getOSVersion();
// The text of an operating-system version code.
std::string osVersionText(int nCode);

// The program's own default face is stored under the name "Tahoma" (the
// preference GeneralOptions DfltFontName holds it, or nothing); on this
// system that name stands for the installed face nearest to the one the
// windows are laid out for. Any other name is a face of its own.
constexpr const char* kBuiltInFontCode = "Tahoma";
constexpr const char* kBuiltInFontFace = "DejaVu Sans Condensed";
// Its width class (semi-condensed): a face standing in for it where it is
// not installed is drawn as narrow, so that the windows' texts still fit.
constexpr int kBuiltInFontWidth = 87;
// The face a font name is drawn in: the built-in face for its code.
std::string fontFaceOf(const std::string& sName);

void setUpGENFonts();
void setUpWOPFonts();
void setUpWMNFonts(int bCueListFontOnly);
float setUpCUEFonts(float fFactor);
void setUpWTCFont(float fFactor);
void setUpWTIFont(float fFactor);
void setUpWNEFont(float fFactor);
