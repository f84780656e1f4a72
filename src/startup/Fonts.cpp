#include "startup/Fonts.h"

#include <cmath>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiFontFiles.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

tyFontInfo gaFontInfo[JIX_MAX_FONT + 1];
float gfMainYFactor = 1.0f;
bool gbCueListFontFromOptions = false;
int gnOptionsCueListFontSize = -1;
int gnOSVersion = 0;
bool gbVistaOrLater = false;
std::string gsOSVersion;

namespace {

constexpr int B = GUI_FONT_BOLD, I = GUI_FONT_ITALIC, U = GUI_FONT_UNDERLINE, S = GUI_FONT_STRIKEOUT;

// A size factor is a float ratio of window sizes: a size that is whole on
// paper (10 x 0.9) can land a hair below it and must not lose a point.
constexpr double kWholeSizeSlack = 1e-4;

// Creates font nFont anew; the size is the whole part of the points given.
void makeFont(int nFont, const std::string& sFace, double dPoints, int nStyle)
{
    tyFontInfo& f = gaFontInfo[nFont];
    f.sFace = sFace;
    f.nPoints = static_cast<int>(std::floor(dPoints + kWholeSizeSlack));
    f.nStyle = nStyle;
    if (guiStarted()) guiSetFaceWidth(kBuiltInFontFace, kBuiltInFontWidth);
    f.bCreated = guiStarted() && guiLoadFont(nFont, fontFaceOf(f.sFace), f.nPoints, f.nStyle);
}

// The faces the chosen language needs beside the program's own: Japanese
// texts fall back on an installed Japanese face (scripts/install-deps
// installs fonts-ipafont-gothic); the other languages need none.
void useLanguageFaces()
{
    if (!guiStarted()) return;
    std::vector<std::string> faces;
    if (chosenLanguageCode() == "JP") {
        const std::string sFace = guiJapaneseFace({"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"});
        if (!sFace.empty()) faces.push_back(sFace);
    }
    guiSetFallbackFaces(faces);
}

}  // namespace

std::string fontFaceOf(const std::string& sName)
{
    return sName == kBuiltInFontCode ? kBuiltInFontFace : sName;
}

std::string osVersionText(int nCode)
{
    switch (nCode) {
    case 5: return "Windows NT 3_51";
    case 10: return "Windows 95";
    case 20: return "Windows NT4";
    case 30: return "Windows 98";
    case 40: return "Windows ME";
    case 50: return "Windows 2000";
    case 60: return "Windows XP";
    case 65: return "Windows 2003";
    case 70: return "Windows Vista";
    case 75: return "Windows Server 2008";
    case 80: return "Windows 7";
    case 85: return "Windows Server 2008 R2";
    case 90: return "Windows 8";
    case 95: return "Windows Server 2012";
    case 100: return "Windows 8.1";
    case 105: return "Windows Server 2012 R2";
    case 110: return "Windows 10";
    case 200: return "Windows ?";
    default: return "Windows OSVersion()=" + std::to_string(nCode);
    }
}

// A Linux system counts as the newest kind of system the codes know (200),
// so every "this version or later" test holds; the text names the real
// system, which is what the trace log and the diagnostic file need.
void getOSVersion()
{
    gnOSVersion = 200;
    gbVistaOrLater = gnOSVersion >= 70;
    const tySysOSVersion v = sysOSVersion();
    gsOSVersion = (v.name.empty() ? std::string("Linux") : v.name) + ", kernel " +
                  std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build);
}

void setUpGENFonts()
{
    useLanguageFaces();
    const std::string& d = gsDefFontName;
    const double def = gnDefFontSize, scale = gdFontScale;
    makeFont(1, d, def * scale, 0);
    makeFont(2, d, def * scale, B);
    makeFont(3, d, def * scale, B | U);
    makeFont(4, d, def * scale, B | S);
    makeFont(5, d, def * scale, I);
    makeFont(6, d, def * scale, U);
    makeFont(7, d, 7 * scale, 0);
    makeFont(8, d, 9 * scale, 0);
    makeFont(9, d, 9 * scale, B);
    makeFont(10, d, 9 * scale, B | S);
    makeFont(11, d, 10 * scale, 0);
    makeFont(12, d, 10 * scale, I);
    makeFont(13, d, 10 * scale, B);
    makeFont(14, d, 12 * scale, B);
    makeFont(15, d, 12 * scale, B | S);
    makeFont(16, d, 12 * scale, U);
    makeFont(17, d, 16 * scale, I);
    makeFont(18, d, 24 * scale, B);
    makeFont(19, "Wingdings", def * scale, 0);
    makeFont(20, gsSymbolFontName, 9 * scale, 0);
    if (gaFontInfo[1].bCreated) guiSetDefaultGadgetFont(1);
}

void setUpWOPFonts() { makeFont(21, gsFixedPitchFontName, gnDefFontSize * gdFontScale, 0); }

void setUpWMNFonts(int bCueListFontOnly)
{
    const std::string& d = gsDefFontName;
    const double f = gfMainYFactor, scale = gdFontScale, def = gnDefFontSize;
    if (!bCueListFontOnly) {
        makeFont(25, d, def * f * scale, 0);
        makeFont(26, d, def * f * scale, B);
        makeFont(27, d, def * f * scale, B | U);
        makeFont(28, d, def * f * scale, I);
        makeFont(29, d, 9 * f * scale, 0);
        makeFont(36, gsSymbolFontName, 9 * f * scale, 0);
        makeFont(30, d, 10 * f * scale, 0);
        makeFont(31, d, 10 * f * scale, B);
        makeFont(32, d, 10 * f * scale, I);
        makeFont(33, d, 12 * f * scale, B);
        makeFont(34, d, 16 * f * scale, I);
    }
    const int nMode = (gnOperMode == 1) ? 1 : 0;
    const int nCueListSize =
        gbCueListFontFromOptions ? gnOptionsCueListFontSize : gaOperModeOptions[nMode].nCueListFontSize;
    makeFont(35, d, nCueListSize > 0 ? nCueListSize : def * f * scale, 0);
}

float setUpCUEFonts(float fFactor)
{
    const float fUsed = (fFactor == 0.0f) ? gfMainYFactor : fFactor;
    const std::string& d = gsDefFontName;
    const double f = fUsed, scale = gdFontScale, def = gnDefFontSize;
    makeFont(37, d, def * f * scale, 0);
    makeFont(38, d, def * f * scale, B);
    makeFont(39, d, 9 * f * scale, 0);
    makeFont(43, gsSymbolFontName, 9 * f * scale, 0);
    makeFont(40, d, 10 * f * scale, 0);
    makeFont(41, d, 10 * f * scale, B);
    makeFont(42, d, 10 * f * scale, I);
    return fUsed;
}

void setUpWTCFont(float fFactor) { makeFont(44, "Verdana", 36.0 * fFactor * gdFontScale, B); }
void setUpWTIFont(float fFactor) { makeFont(45, "Verdana", 36.0 * fFactor * gdFontScale, B); }
void setUpWNEFont(float fFactor) { makeFont(46, "Verdana", 36.0 * fFactor * gdFontScale, B); }
