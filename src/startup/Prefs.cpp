#include "startup/Prefs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "audio/AudPlay.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/StartUp.h"
#include "common/Validators.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/PrefsFile.h"

tyGeneralOptions grGeneralOptions;
std::array<tyOperModeOptions, 2> gaOperModeDefaults;
std::array<tyOperModeOptions, 2> gaOperModeOptions;
tyRAIOptions grRAIOptions;
tyEditorOptions grEditorOptions;
tyEditingOptions grEditingOptions;
tyVideoDriver grVideoDriver;
tyDriverSettings grDriverSettings;
tyPrintOptions grPrintOptions;
tyCollectOptions grCollectOptions;

std::array<std::string, JIX_MAX_FAV_FILE + 1> gaFavFiles;
std::array<std::string, JIX_MAX_RECENT_FILE + 1> gaRecentFiles;
int gnRecentFileCount = 0;
std::vector<std::string> gaTemplates;
int gnTemplateCount = 0;
std::vector<tyShortcut> gaShortcutsMain;
std::vector<tyShortcut> gaShortcutsEditor;

int gnPrefsVersion = 0;
int gnPrefsBuild = 0;
bool gbSwapMonitors = false;
int gnDTMAVideoCodecs = 0;
std::string gsMonitorPin;
bool gbFadersDisplayed = false;
int gnOperMode = 0;
std::string gsColorScheme;
// On until the preferences are read: the special-start dialog, shown
// before them, has its tips.
bool gbShowToolTips = true;
bool gbEditorAndOptionsLocked = false;
std::string gsTipControl;
bool gbIgnoreASIO = false;
double gdLinkSyncPointSecs = 0.0;
std::string gsDefaultMediaFolder;
std::string gsInitDirCtrlSend;
std::string gsSampleProdRelName = "JIX Sample Production/Sample Production";

void setLinkSyncPoint(int nMs) {
  gdLinkSyncPointSecs = nMs / 1000.0;
  gfLinkSyncPoint = static_cast<float>(gdLinkSyncPointSecs);
}

const char* const gaWindowPrefsNames[JIX_WINDOW_PREFS_COUNT] = {
    "BulkEdit", "ColorScheme", "Controllers", "CtrlSetup", "DMXTest", "Editor",
    "Export", "FavFiles", "FavFileSelector", "FileRename", "Import", "ImportCSV",
    "ImportDevs", "LabelChange", "Lock", "Main", "MIDITest", "MTCDisplay",
    "NearEndWarning", "Options", "PrintCueList", "ProdFolder", "TimeProfile", "TimerDisplay",
    "EditModal", "Find", "ProdTimer", "MemoMain", "MemoPreview",
};
std::array<tyWindowPos, JIX_WINDOW_PREFS_COUNT> gaWindowPrefs;

namespace {

// The dB step of the level shortcuts: a hand-edited text that is not a
// positive number ("abc", "0", "-0.5", "0,5") would make them do nothing or
// turn them round, so it gives the default step.
std::string levelStepOrDefault(const std::string& sText, const std::string& sDefault) {
  size_t nDigits = 0, nPoints = 0;
  for (char c : sText) {
    if (c >= '0' && c <= '9') nDigits++;
    else if (c == '.') nPoints++;
    else return sDefault;
  }
  if (nDigits == 0 || nPoints > 1 || std::strtod(sText.c_str(), nullptr) <= 0) return sDefault;
  return sText;
}

// The most files a run keeps open ahead of their cues.
constexpr int kMostPreOpenFiles = 999;

// The cue panels' heights in per cent that the options offer: a stored
// height outside them (a hand edit) would size the panels and the master
// fader too small or too large to draw, and the main window could not open.
constexpr int kLeastCuePanelSizing = 50;
constexpr int kMostCuePanelSizing = 120;

// The largest cue-list font the options offer: a larger one (a hand edit)
// draws no readable text in the cue list and the hotkey list, and can leave
// the cue panels undrawn.
constexpr int kMostCueListFontSize = 72;

const char* const kMissing = "\x01";  // a value no file line can hold

// The number at the start of a text, as the runtime reads a number from a
// preference: leading blanks, an optional sign, decimal digits with an
// optional fraction and exponent; 0 when there is none. Hexadecimal, "inf"
// and "nan" texts are not numbers here.
double leadingNumber(const std::string& s)
{
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 0.0;
    const std::size_t start = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i > from;
    };
    if (s[i] == '+' || s[i] == '-') ++i;
    bool bAny = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        bAny = digits() || bAny;
    }
    if (!bAny) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        const std::size_t mark = i++;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) i = mark;
    }
    const double v = std::strtod(s.substr(start, i - start).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

// A number as a 32-bit integer: the fraction dropped, held within the range.
int toInt(double v)
{
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

std::string prefReadString(const std::string& sKey, const std::string& sDefault)
{
    return iniReadString(sKey, sDefault);
}

bool prefReadBool(const std::string& sKey, bool bDefault)
{
    return prefReadInt(sKey, bDefault ? 1 : 0) != 0;
}

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// An existing file that cannot be read is never replaced by an empty one:
// the user's settings stay on disk, and this run reads the defaults. A
// damaged one is kept beside itself (see openPrefsFile).
bool openPrefs(bool bCreateWhenMissing, bool* pbNew = nullptr)
{
    const bool bExisted = sysPathExists(prefsFilePath());
    const bool ok = openPrefsFile(bCreateWhenMissing);
    if (pbNew) *pbNew = ok && !bExisted;
    gbPrefsOpen = true;  // also when missing: every read then answers its default
    return ok;
}

void closePrefs() { closePrefsFile(); }

void selectGroup(const std::string& sGroup)
{
    iniSelectGroup(sGroup);
    gsPrefsGroup = sGroup;
}

// Reads every display option of one operational mode from the group selected.
void readOperModeOptions(tyOperModeOptions& o, const tyOperModeOptions& d)
{
    o.sColorScheme = prefReadString("ColorScheme", d.sColorScheme);
    o.nCtrlPanelPos = encodeCtrlPanelPos(prefReadString("CtrlPanelPos", decodeCtrlPanelPos(d.nCtrlPanelPos)));
    o.nMainToolbarInfo = encodeMainToolbarInfo(prefReadString("MainToolbarInfo", decodeMainToolbarInfo(d.nMainToolbarInfo)));
    o.nVisMode = encodeVisMode(prefReadString("VisMode", decodeVisMode(d.nVisMode)));
    o.bShowNextManualCue = prefReadBool("ShowNextManualCue", d.bShowNextManualCue);
    o.bShowMasterFader = prefReadBool("ShowMasterFader", d.bShowMasterFader);
    o.bShowHotkeyCuesInPanels = prefReadBool("ShowHotkeyCuesInPanels", d.bShowHotkeyCuesInPanels);
    o.bShowHotkeyList = prefReadBool("ShowHotkeyList", d.bShowHotkeyList);
    o.bShowLvlCurvesPrim = prefReadBool("ShowLvlCurvesPrim", d.bShowLvlCurvesPrim);
    o.bShowLvlCurvesOther = prefReadBool("ShowLvlCurvesOther", d.bShowLvlCurvesOther);
    o.bShowPanCurvesPrim = prefReadBool("ShowPanCurvesPrim", d.bShowPanCurvesPrim);
    o.bShowPanCurvesOther = prefReadBool("ShowPanCurvesOther", d.bShowPanCurvesOther);
    o.bShowSubCues = prefReadBool("ShowSubCues", d.bShowSubCues);
    o.bShowTransportControls = prefReadBool("ShowTransportControls", d.bShowTransportControls);
    o.bShowFaderAndPanControls = prefReadBool("ShowFaderAndPanControls", d.bShowFaderAndPanControls);
    o.bShowToolTips = prefReadBool("ShowToolTips", d.bShowToolTips);
    o.bShowHiddenCues = prefReadBool("ShowHiddenCues", d.bShowHiddenCues);
    o.bAllowDisplayTimeout = prefReadBool("AllowDisplayTimeout", d.bAllowDisplayTimeout);
    o.bHideCueList = prefReadBool("HideCueList", d.bHideCueList);
    // A half rounds away from zero (10.5 is 11), not to the even neighbour.
    o.nCueListFontSize =
        std::min(toInt(std::round(prefReadDouble("CueListFontSize", d.nCueListFontSize))), kMostCueListFontSize);
    o.nCuePanelVerticalSizing = std::clamp(prefReadInt("CuePanelVerticalSizing", d.nCuePanelVerticalSizing),
                                           kLeastCuePanelSizing, kMostCuePanelSizing);
    o.nPeakMode = encodePeakMode(prefReadString("PeakMode", decodePeakMode(d.nPeakMode)));
    o.nVUBarWidth = encodeVUBarWidth(prefReadString("VUBarWidth", decodeVUBarWidth(d.nVUBarWidth)));
    o.nMonitorSize = encodeMonitorSize(prefReadString("MonitorSize2", decodeMonitorSize(d.nMonitorSize)));
    o.nMTCDispLocn = encodeMTCDispLocn(prefReadString("MTCDispLocn", decodeMTCDispLocn(d.nMTCDispLocn)));
    o.nTimerDispLocn = encodeTimerDispLocn(prefReadString("TimerDispLocn", decodeTimerDispLocn(d.nTimerDispLocn)));
    o.sMainGridColLayout = prefReadString("MainGridColLayout2", d.sMainGridColLayout);
}

}  // namespace

int prefReadInt(const std::string& sKey, int nDefault)
{
    const std::string s = iniReadString(sKey, kMissing);
    if (s == kMissing) return nDefault;
    return toInt(leadingNumber(s));
}

double prefReadDouble(const std::string& sKey, double dDefault)
{
    const std::string s = iniReadString(sKey, kMissing);
    if (s == kMissing) return dDefault;
    return leadingNumber(s);
}

std::string chosenLanguageCode() { return grGeneralOptions.sLanguage; }

bool isProductionFileName(const std::string& sFile)
{
    std::string low = sFile;
    std::transform(low.begin(), low.end(), low.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&](const std::string& ext) {
        return low.size() > ext.size() && low.compare(low.size() - ext.size(), ext.size(), ext) == 0;
    };
    return endsWith(".jix") || endsWith(".jixq") || endsWith(".jix11");
}

tyWindowPos& windowPrefs(const std::string& sWindowName)
{
    for (int i = 0; i < JIX_WINDOW_PREFS_COUNT; ++i)
        if (sWindowName == gaWindowPrefsNames[i]) return gaWindowPrefs[i];
    static tyWindowPos rUnknown;
    rUnknown = tyWindowPos{};
    return rUnknown;
}

// The program's standard size of its default font, in points.
constexpr int kStandardFontSize = 8;

void loadPrefsPreSpecialStart()
{
    if (!openPrefsFile(false)) {
        // Nothing is read, so no font of the user's own either: after a
        // factory reset has deleted the file, the font read before it must
        // not come back through the options or the next save.
        grGeneralOptions.sDfltFontName.clear();
        grGeneralOptions.nDfltFontSize = tyGeneralOptions{}.nDfltFontSize;
        grGeneralOptions.sLanguage = "ENUS";
        return;
    }
    selectGroup("Version");
    const std::string sVersion = prefReadString("Version", "11.5.3");
    int aField[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int f = 0; f < 3 && start <= sVersion.size(); ++f) {
        const std::size_t dot = sVersion.find('.', start);
        // Each field is two decimal places of the packed number: a field past
        // 99 would overflow it or carry into the field before.
        aField[f] = std::clamp(toInt(leadingNumber(sVersion.substr(start, dot - start))), 0, 99);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    gnPrefsVersion = aField[0] * 10000 + aField[1] * 100 + aField[2];
    gnPrefsBuild = prefReadInt("Build", 0);

    selectGroup("GeneralOptions");
    grGeneralOptions.sDfltFontName = prefReadString("DfltFontName", "");
    if (!grGeneralOptions.sDfltFontName.empty()) {
        // The font dialog gives sizes of 1 point and up; a size below that
        // (a hand edit) makes no font at all, and the program could not
        // draw its first window: the standard size is read instead.
        const int nSize = prefReadInt("DfltFontSize", kStandardFontSize);
        grGeneralOptions.nDfltFontSize = nSize > 0 ? nSize : kStandardFontSize;
        gsDefFontName = grGeneralOptions.sDfltFontName;
        gnDefFontSize = grGeneralOptions.nDfltFontSize;
        gdFontScale = 1.0;
    }
    grGeneralOptions.sLanguage = prefReadString("Language", "ENUS");
    const bool bKnown = std::any_of(gaLanguage.begin(), gaLanguage.end(), [](const tyLanguage& l) {
        return l.sLangCode == grGeneralOptions.sLanguage;
    });
    if (!bKnown) grGeneralOptions.sLanguage = "ENUS";
    closePrefs();
}

void loadPrefsFavFiles()
{
    openPrefs(false);
    selectGroup("FavoriteFiles");
    for (int n = 1; n <= JIX_MAX_FAV_FILE; ++n) {
        char key[8];
        std::snprintf(key, sizeof key, "File%02d", n);
        const std::string s = prefReadString(key, "");
        gaFavFiles[n] = isProductionFileName(s) ? s : "";
    }
    closePrefs();
}

void setPrefOperModeDefaults()
{
    tyOperModeOptions& d = gaOperModeDefaults[0];
    d = tyOperModeOptions{};
    d.sColorScheme = "JIX Default";
    d.nCtrlPanelPos = 0;
    d.nMainToolbarInfo = 2;
    d.nVisMode = 16;
    d.bShowNextManualCue = d.bShowMasterFader = d.bShowHotkeyCuesInPanels = d.bShowHotkeyList = true;
    d.bShowLvlCurvesPrim = d.bShowLvlCurvesOther = d.bShowPanCurvesPrim = d.bShowPanCurvesOther = true;
    d.bShowSubCues = d.bShowTransportControls = d.bShowFaderAndPanControls = d.bShowToolTips = true;
    d.bShowHiddenCues = d.bAllowDisplayTimeout = d.bHideCueList = false;
    d.nCueListFontSize = -1;
    d.nCuePanelVerticalSizing = 100;
    d.nPeakMode = 1;
    d.nVUBarWidth = 0;
    d.nMonitorSize = 0;
    d.nMTCDispLocn = 0;
    d.nTimerDispLocn = 0;
    d.sMainGridColLayout.clear();

    tyOperModeOptions& p = gaOperModeDefaults[1];
    p = d;
    p.nMainToolbarInfo = 0;
    p.bShowSubCues = p.bShowTransportControls = p.bShowFaderAndPanControls = p.bShowToolTips = false;
    p.nMonitorSize = 2;
}

void deleteObsoletePrefs()
{
    if (gnPrefsVersion > 110000) return;
    selectGroup("GeneralOptions");
    iniRemoveKey("AudioDriver");
    iniRemoveKey("DefaultAudioDriver");
    selectGroup("AudioDriverBASS");
    iniRemoveKey("MinFileBufLen");
}

void loadWindowPrefs(const std::string& sWindowName, tyWindowPos& r, bool bDiscard)
{
    r.sWindowName = sWindowName;
    r.bPosSaved = false;
    r.nLeft = r.nTop = r.nWidth = r.nHeight = -1;
    if (bDiscard) {
        iniRemoveKey(sWindowName);
        return;
    }
    const std::string s = prefReadString(sWindowName, "");
    if (s.empty()) return;
    std::vector<std::string> f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = s.find(';', start);
        f.push_back(s.substr(start, sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    const int nSeparators = static_cast<int>(f.size()) - 1;
    auto field = [&](int n) { return n < static_cast<int>(f.size()) ? toInt(leadingNumber(f[n])) : 0; };
    if (s.compare(0, 3, "Max") == 0) {
        r.bMaximised = true;
        if (nSeparators >= 1) {
            r.bPosSaved = true;
            r.nLeft = field(1);
            r.nTop = field(2);
        }
        return;
    }
    r.bMaximised = false;
    if (nSeparators >= 1) {
        r.bPosSaved = true;
        r.nLeft = field(0);
        r.nTop = field(1);
    }
    if (nSeparators >= 3) {
        r.nWidth = field(2);
        r.nHeight = field(3);
    }
}

void loadPrefsPart0()
{
    bool bNew = false;
    openPrefs(true, &bNew);
    if (!bNew) deleteObsoletePrefs();
    warnIfPrefsFileWasDamaged();

    selectGroup("GeneralOptions");
    grGeneralOptions.bSwapMonitors1and2 = prefReadBool("SwapMonitors1and2", false);
    grGeneralOptions.bPrevSwapSetting = prefReadBool("PrevSwapSetting", false);
    gbSwapMonitors = grGeneralOptions.bSwapMonitors1and2;
    const std::string sFader = prefReadString("FaderAssignments", "");
    if (!sFader.empty()) grGeneralOptions.nFaderAssignments = encodeFaderAssignments(sFader);

    selectGroup("DTMA");
    gnDTMAVideoCodecs = prefReadInt("VideoCodecs", 0);

    selectGroup("RAIOptions");
    grRAIOptions.bRAIEnabled = prefReadBool("RAIEnabled", false);
    const std::string sProtocol = prefReadString("NetworkProtocol", "");
    grRAIOptions.nNetworkProtocol = sProtocol.empty() ? 0 : encodeNetworkProtocol(sProtocol);
    grRAIOptions.sLocalIPAddr = prefReadString("LocalIPAddr", "");
    // A hand-edited or older port the interface cannot open both its
    // channels on (0 would bind a port the system picks, the last port leaves
    // no room for the push channel) is read as the default.
    grRAIOptions.nLocalPort = prefReadInt("LocalPort", kRAIDefaultPort);
    if (grRAIOptions.nLocalPort < kRAIMinPort || grRAIOptions.nLocalPort > kRAIMaxPort)
        grRAIOptions.nLocalPort = kRAIDefaultPort;

    selectGroup("Windows");
    windowPrefs("Main").bMaximised = true;
    bool bDiscard = prefReadDouble("ScaleDPI_X", 1.0) != _ScaleDPI_X_ ||
                    prefReadDouble("ScaleDPI_Y", 1.0) != _ScaleDPI_Y_ ||
                    grGeneralOptions.bSwapMonitors1and2 != grGeneralOptions.bPrevSwapSetting;
    populateMonitorInfo();
    const int nXAdj = prefReadInt("XAdjForAbsScreenPos", 0);
    const int nYAdj = prefReadInt("YAdjForAbsScreenPos", 0);
    if (nXAdj != gnXAdjForAbsScreenPos || nYAdj != gnYAdjForAbsScreenPos) {
        bDiscard = true;
        if (gnXAdjForAbsScreenPos == 0) iniRemoveKey("XAdjForAbsScreenPos");
        else iniWriteLong("XAdjForAbsScreenPos", gnXAdjForAbsScreenPos);
        if (gnYAdjForAbsScreenPos == 0) iniRemoveKey("YAdjForAbsScreenPos");
        else iniWriteLong("YAdjForAbsScreenPos", gnYAdjForAbsScreenPos);
    }
    for (int i = 0; i < JIX_WINDOW_PREFS_COUNT; ++i)
        loadWindowPrefs(gaWindowPrefsNames[i], gaWindowPrefs[i], bDiscard);
    if (bDiscard) {
        iniRemoveKey("MonitorPin");
        iniRemoveKey("FadersDisplayed");
    }
    gsMonitorPin = prefReadString("MonitorPin", "");
    gbFadersDisplayed = prefReadBool("FadersDisplayed", false);

    selectGroup("OperMode");
    gnOperMode = encodeOperMode(prefReadString("OperMode", "Design"));

    const char* const aGroup[2] = {"OM_Design", "OM_Performance"};
    for (int m = 0; m < 2; ++m) {
        selectGroup(aGroup[m]);
        readOperModeOptions(gaOperModeOptions[m], gaOperModeDefaults[m]);
        if (bDiscard) iniRemoveKey("SplitterPosMain1");
        gaOperModeOptions[m].nSplitterPosMain1 = prefReadInt("SplitterPosMain1", -1);
    }
    const int nMode = (gnOperMode == 1) ? 1 : 0;
    gsColorScheme = gaOperModeOptions[nMode].sColorScheme;
    gbShowToolTips = gaOperModeOptions[nMode].bShowToolTips;

    selectGroup("Editor");
    grEditorOptions.sFavItems = trimmed(prefReadString("FavItems", "QF,QS"));
    iniRemoveKey("SplitterPosEdit1");
    iniRemoveKey("SplitterPosEdit2");
    if (bDiscard) {
        iniRemoveKey("SplitterPosEditV");
        iniRemoveKey("SplitterPosEditH");
    }
    grEditorOptions.nSplitterPosEditV = prefReadInt("SplitterPosEditV", -1);
    grEditorOptions.nSplitterPosEditH = prefReadInt("SplitterPosEditH", -1);
    grEditorOptions.bShowFileFoldersInEditor = prefReadBool("ShowFileFoldersInEditor", false);
    grEditorOptions.bEditShowLvlCurvesSel = prefReadBool("EditShowLvlCurvesSel", true);
    grEditorOptions.bEditShowPanCurvesSel = prefReadBool("EditShowPanCurvesSel", true);
    grEditorOptions.bEditShowLvlCurvesOther = prefReadBool("EditShowLvlCurvesOther", true);
    grEditorOptions.bEditShowPanCurvesOther = prefReadBool("EditShowPanCurvesOther", true);
    grEditorOptions.bLCPlayAtReqdLvlAndPan = prefReadBool("LCPlayAtReqdLvlAndPan", false);
    grEditorOptions.nGraphDisplayMode = encodeGraphDisplayMode(prefReadString("GraphDisplayMode", "File"));
    grEditorOptions.bAutoScroll = prefReadBool("AutoScroll", false);
    grEditingOptions.nFileScanMaxLength = prefReadInt("FileScanMaxLength", 10);
    grEditingOptions.bSaveAlwaysOn = prefReadBool("SaveAlwaysOn", false);
    grEditingOptions.bIgnoreTitleTags = prefReadBool("IgnoreTitleTags", false);
    grEditingOptions.bDisplayAllMidiIn = prefReadBool("DisplayAllMidiIn", false);
    closePrefs();
}

namespace {

// The entry read for this display and size, or -1.
int findSplitScreenEntry(int nDisplayNo, const std::string& sSize)
{
    const tyVideoDriver& v = grVideoDriver;
    for (int i = 0; i <= v.nMaxSplitScreenInfo; ++i)
        if (v.aSplitScreenInfo[i].nDisplayNo == nDisplayNo && v.aSplitScreenInfo[i].sRealScreenSize == sSize) return i;
    return -1;
}

// Split screens: "SplitScreenCount_<display>:<w>x<h>" = number of screens.
void readSplitScreenKeys()
{
    tyVideoDriver& v = grVideoDriver;
    v.nMaxSplitScreenInfo = -1;
    const std::string kPrefix = "SplitScreenCount_";
    for (const auto& [sKey, sValue] : iniListGroup()) {
        // Key names match in any letter case, as the writer's removal of a
        // count of 1 does: a key read in one case only would be dropped
        // unread and then removed, losing the user's split.
        if (upperCaseText(sKey.substr(0, kPrefix.size())) != upperCaseText(kPrefix)) continue;
        const std::string sRest = sKey.substr(kPrefix.size());
        const std::size_t colon = sRest.find(':');
        const std::string sDisplay = sRest.substr(0, colon);
        // In lower case, so that "X" also parts the width from the height.
        const std::string sSize = colon == std::string::npos ? "" : lowerCaseText(sRest.substr(colon + 1));
        const std::string sCount = trimmed(sValue);
        const std::size_t x = sSize.find('x');
        if (x == std::string::npos || !isValidInteger(sDisplay) || !isValidInteger(sCount)) continue;
        const int nWidth = toInt(leadingNumber(sSize.substr(0, x)));
        const int nHeight = toInt(leadingNumber(sSize.substr(x + 1)));
        if (nWidth <= 0 || nHeight <= 0) continue;
        // Numbers written with leading zeros name the same screen: kept in
        // the monitors' own form, and once only (the first key counts).
        const int nDisplayNo = toInt(leadingNumber(sDisplay));
        const std::string sScreen = std::to_string(nWidth) + "x" + std::to_string(nHeight);
        if (findSplitScreenEntry(nDisplayNo, sScreen) >= 0) continue;
        if (v.nMaxSplitScreenInfo >= JIX_MAX_SPLIT_SCREEN_INFO) continue;
        tySplitScreenInfo& e = v.aSplitScreenInfo[++v.nMaxSplitScreenInfo];
        e.nDisplayNo = nDisplayNo;
        e.sRealScreenSize = sScreen;
        e.sPrefsKey = sKey;
        e.nRealScreenWidth = nWidth;
        e.nRealScreenHeight = nHeight;
        e.nSplitScreenCount = std::max(1, toInt(leadingNumber(sCount)));
        e.nCurrentMonitorIndex = -1;
    }
    listSplitScreenArray("loadPrefsPart1");
}

void readShortcutGroup(const std::string& sGroup, std::vector<tyShortcut>& aShortcuts)
{
    selectGroup(sGroup);
    for (auto& s : aShortcuts) {
        s.sShortcutStr = trimmed(prefReadString(s.sFunction, s.sDefaultShortcutStr));
        s.nShortcut = textToShortcut(s.sShortcutStr);
        // A text naming no key (a hand-edited "Escape", a lone "Ctrl+") gives
        // the function no key; its text goes too, or the menus and the Stop
        // All button would name a key that does nothing.
        if ((s.nShortcut & ~JIX_SHORTCUT_MODIFIERS) == 0) {
            s.nShortcut = 0;
            s.sShortcutStr.clear();
        }
        s.nShortcutVK = shortcutToVKey(s.nShortcut);
    }
}

void sizeProductionArrays()
{
    aCue.ensureSize(201);
    aSub.ensureSize(201);
    aAud.ensureSize(201);
    aFileData.ensureSize(201);
    a2ndCue.ensureSize(2);
    a2ndSub.ensureSize(2);
    a2ndAud.ensureSize(2);
    a2ndFileData.ensureSize(2);
    for (int i = 0; i < aCue.size(); ++i) aCue[i] = grCueDef;
    for (int i = 0; i < aSub.size(); ++i) aSub[i] = grSubIndepDef;
    for (int i = 0; i < aAud.size(); ++i) aAud[i] = grAudIndepDef;
    for (int i = 0; i < aFileData.size(); ++i) aFileData[i] = grFileDataDef;
    for (int i = 0; i < a2ndCue.size(); ++i) a2ndCue[i] = grCueDef;
    for (int i = 0; i < a2ndSub.size(); ++i) a2ndSub[i] = grSubIndepDef;
    for (int i = 0; i < a2ndAud.size(); ++i) a2ndAud[i] = grAudIndepDef;
    for (int i = 0; i < a2ndFileData.size(); ++i) a2ndFileData[i] = grFileDataDef;
}

}  // namespace

std::string defaultInitDir()
{
    if (!gsMyDocumentsPath.empty() && sysFolderExists(gsMyDocumentsPath)) return gsMyDocumentsPath;
    return SHGetKnownFolderPath(FOLDERID_Profile, 0, 0);
}

const std::string& namedInitDir()
{
    const tyGeneralOptions& g = grGeneralOptions;
    return g.sMissingInitDir.empty() ? g.sInitDir : g.sMissingInitDir;
}

void loadPrefsPart1()
{
    openPrefs(true);

    selectGroup("VideoDriver");
    tyVideoDriver& v = grVideoDriver;
    v.nVideoPlaybackLibrary = encodeVideoLibrary(prefReadString("VideoLibrary114", "xVideo"));
    // Only xVideo and DirectShow play videos here, and only they are offered:
    // a file that chose the TVideoGrabber library (which has no player on
    // this system), the image codecs or a keyword naming no library plays
    // through xVideo, which the options window then shows. Kept as it was,
    // a video opened through xVideo would never be given its screen.
    if (v.nVideoPlaybackLibrary != JIX_VPL_XVIDEO && v.nVideoPlaybackLibrary != JIX_VPL_DSHOW)
      v.nVideoPlaybackLibrary = JIX_VPL_XVIDEO;
    v.nDShowVideoRenderer = encodeVideoRenderer(prefReadString("VideoRenderer", "VMR-9 Windowless"), 3);
    v.nXVRenderer = encodeVideoRenderer(prefReadString("XVRenderer", "XV_Default"), 2);
    setVideoRendererFlag(2);
    v.nTVGVideoRenderer = encodeVideoRenderer(prefReadString("TVGVideoRenderer", "tvc_vr_AutoSelect"), 4);
    setVideoRendererFlag(4);
    v.bTVGUse2DDrawingForImages = prefReadBool("TVGUse2DDrawingForImages", true);
    readSplitScreenKeys();

    selectGroup("AudioDriverRU-D");
    tyDriverSettings& d = grDriverSettings;
    d.bSMSOnThisMachine = true;
    d.sSMSHost = "127.0.0.1";
    d.sSMSInterface.clear();
    d.bSMSForceSingleThreading = prefReadBool("SMSForceSingleThreading", false);
    d.nMinPChansNonHK = prefReadInt("MinPChansNonHK", 4);

    selectGroup("AudioDriverBASS");
    d.bSWMixer = prefReadBool("SWMixer", false);
    d.bNoFloat = prefReadBool("NoFloat", false);
    d.bForce8Speakers = prefReadBool("Force8Speakers", false);
    d.bSwap34with56 = prefReadBool("Swap34with56", false);
    d.bUseBASSMixer = prefReadBool("UseBASSMixer", false);
    d.bIgnoreASIO = prefReadBool("IgnoreASIO", false);
    gbIgnoreASIO = d.bIgnoreASIO;
    d.nFileBufLen = prefReadInt("FileBufLen", 0);
    d.sPlaybackBufOption = prefReadString("PlaybackBufOption", "Default");
    d.nPlaybackBufLength = d.sPlaybackBufOption == "User" ? prefReadInt("PlaybackBufLength", 0) : 0;
    d.sUpdatePeriodOption = prefReadString("UpdatePeriodOption", "Default");
    d.nUpdatePeriodLength = d.sUpdatePeriodOption == "User" ? prefReadInt("UpdatePeriodLength", 0) : 0;
    d.nSampleRate = prefReadInt("SampleRate", 44100);
    d.nLinkSyncPoint = prefReadInt("LinkSyncPoint", 0);
    setLinkSyncPoint(d.nLinkSyncPoint);

    selectGroup("GeneralOptions");
    gbEditorAndOptionsLocked = prefReadString("AudioFlags", "") == "Y";
    gsTipControl = prefReadString("TipControl", "");

    selectGroup("Print");
    grPrintOptions.sPrintGridColLayout = prefReadString("PrintGridColLayout2", "");
    closePrefs();
}

void loadPrefsPart2()
{
    openPrefs(false);
    sizeProductionArrays();

    selectGroup("RecentFiles");
    gnRecentFileCount = 0;
    for (auto& s : gaRecentFiles) s.clear();
    for (int n = 1; n <= JIX_MAX_RECENT_FILE; ++n) {
        const std::string sFile = prefReadString("File" + std::to_string(n), "");
        // The list ends at the first value that names no production; that
        // value is not kept, as the open menus show every slot that holds one.
        if (!isProductionFileName(trimmed(sFile))) break;
        gaRecentFiles[n] = sFile;
        ++gnRecentFileCount;
    }
    if (gnRecentFileCount == 0) {
        for (const char* ext : {".jix11", ".jixq", ".jix"}) {
            const std::string sFile = gsMyDocumentsPath + gsSampleProdRelName + ext;
            if (sysFileExists(sFile)) {
                gaRecentFiles[1] = sFile;
                gnRecentFileCount = 1;
                break;
            }
        }
    }

    selectGroup("Templates");
    gnTemplateCount = 0;
    gaTemplates.assign(1, "");
    for (int n = 1;; ++n) {
        const std::string s = prefReadString("Template" + std::to_string(n), "");
        if (s.empty()) break;
        if (static_cast<int>(gaTemplates.size()) <= n) gaTemplates.resize(gaTemplates.size() + 5);
        gaTemplates[n] = s;
        gnTemplateCount = n;
    }

    selectGroup("GeneralOptions");
    tyGeneralOptions& g = grGeneralOptions;
    g.sInitDir = prefReadString("InitDir", "");
    // A folder since removed, like a default never set, must not hold up the
    // options window: the user gets a folder that is there. The missing one
    // is kept for the file, to be used again once it is back.
    g.sMissingInitDir.clear();
    if (!g.sInitDir.empty() && !sysFolderExists(g.sInitDir)) g.sMissingInitDir = std::exchange(g.sInitDir, "");
    if (g.sInitDir.empty()) g.sInitDir = defaultInitDir();
    gsDefaultMediaFolder = gsInitDirCtrlSend = g.sInitDir;
    g.bDisableRightClickAsGo = prefReadBool("DisableRightClickAsGo", false);
    g.bCtrlOverridesExclCue = prefReadBool("CtrlOverridesExclCue", false);
    g.nDoubleClickTime = prefReadInt("DoubleClickTime", 400);
    g.bApplyTimeout = prefReadBool("ApplyTimeout", true);
    // The pre-open limits size the keep lists: a hand-edited negative or
    // enormous count must not size them.
    g.nMaxPreOpenFiles = std::clamp(prefReadInt("MaxPreOpenFiles", 40), 0, kMostPreOpenFiles);
    g.nMaxPreOpenVideos = std::clamp(prefReadInt("MaxPreOpenVideos", 5), 0, gnMaxPreOpenVideoFiles);
    g.nMaxPreOpenImages = std::clamp(prefReadInt("MaxPreOpenImages", 5), 2, gnMaxPreOpenImageFiles);
    const std::string sTimeFormat = prefReadString("TimeFormat", "A");
    g.nTimeFormat = sTimeFormat == "A" ? 1 : sTimeFormat == "B" ? 2 : 4;
    // The options window shows this letter: any other text ("", "AB") gives
    // the third format, so it is kept as that format's letter.
    g.sTimeFormat = g.nTimeFormat == 1 ? "A" : g.nTimeFormat == 2 ? "B" : "C";
    g.sDBIncrement = levelStepOrDefault(prefReadString("DBIncrement", "0.3"), "0.3");

    readShortcutGroup("Shortcuts", gaShortcutsMain);
    readShortcutGroup("ShortcutsEditor", gaShortcutsEditor);
    populateFavFileShortcuts();

    selectGroup("Print");
    const std::string sTypes = prefReadString("CueTypes", JIX_SUB_TYPE_LETTERS);
    const std::string sLetters = JIX_SUB_TYPE_LETTERS;
    for (std::size_t i = 0; i < sLetters.size(); ++i)
        grPrintOptions.bIncludeSubType[i] = sTypes.find(sLetters[i]) != std::string::npos;
    grPrintOptions.bIncludeHotkeys = prefReadBool("IncludeHotkeys", true);
    grPrintOptions.bIncludeSubCues = prefReadBool("IncludeSubCues", true);

    selectGroup("Collect");
    grCollectOptions.bCopyColorFile = prefReadBool("CopyColorFile", true);
    grCollectOptions.bExcludePlaylists = prefReadBool("ExcludePlaylists", false);
    grCollectOptions.bSwitch = prefReadBool("Switch", true);

    selectGroup("Editing");
    const std::pair<const char*, std::string*> aEditor[] = {
        {"AudioEditor", &grEditingOptions.sAudioEditor},
        {"ImageEditor", &grEditingOptions.sImageEditor},
        {"VideoEditor", &grEditingOptions.sVideoEditor},
    };
    for (const auto& [sKey, pPath] : aEditor) {
        *pPath = prefReadString(sKey, "");
        if (!pPath->empty() && !sysFileExists(*pPath)) pPath->clear();
    }
    closePrefs();
}
