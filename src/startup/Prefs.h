#pragma once
// The preference readers that run at start-up, and the option records they
// fill. The file is the INI-style "jix11.jixp" in the per-user folder; the
// preferences writer of the main window writes it back with the same keys.
#include <array>
#include <string>
#include <vector>

struct tyGeneralOptions {
    std::string sDfltFontName;
    int nDfltFontSize = 0;
    std::string sLanguage = "ENUS";
    bool bSwapMonitors1and2 = false;
    bool bPrevSwapSetting = false;
    int nFaderAssignments = 0;
    std::string sInitDir;
    // The initial folder the preferences name while it is missing (a drive
    // not plugged in): the dialogs start in sInitDir, which stands in for it,
    // and a save keeps this one until the user chooses another folder.
    std::string sMissingInitDir;
    bool bDisableRightClickAsGo = false;
    bool bCtrlOverridesExclCue = false;
    int nDoubleClickTime = 400;
    bool bApplyTimeout = true;
    int nMaxPreOpenFiles = 40;
    int nMaxPreOpenVideos = 5;
    int nMaxPreOpenImages = 5;
    std::string sTimeFormat = "A";
    int nTimeFormat = 1;            // 1 "A", 2 "B", 4 any other
    std::string sDBIncrement = "0.3";
};

// Display options of one operational mode (0 Design, 1 Performance).
struct tyOperModeOptions {
    std::string sColorScheme;
    int nCtrlPanelPos = 0;
    int nMainToolbarInfo = 0;
    int nVisMode = 0;
    bool bShowNextManualCue = false;
    bool bShowMasterFader = false;
    bool bShowHotkeyCuesInPanels = false;
    bool bShowHotkeyList = false;
    bool bShowLvlCurvesPrim = false;
    bool bShowLvlCurvesOther = false;
    bool bShowPanCurvesPrim = false;
    bool bShowPanCurvesOther = false;
    bool bShowSubCues = false;
    bool bShowTransportControls = false;
    bool bShowFaderAndPanControls = false;
    bool bShowToolTips = false;
    bool bShowHiddenCues = false;
    bool bAllowDisplayTimeout = false;
    bool bHideCueList = false;
    int nCueListFontSize = -1;      // -1: the standard size
    int nCuePanelVerticalSizing = 100;
    int nPeakMode = 0;
    int nVUBarWidth = 0;
    int nMonitorSize = 0;
    int nMTCDispLocn = 0;
    int nTimerDispLocn = 0;
    std::string sMainGridColLayout;
    int nSplitterPosMain1 = -1;     // -1: not saved
};

// The remote-app interface's request port; its push channel opens on the
// port after it, so the last port of all is not one it can take.
constexpr int kRAIMinPort = 1;
constexpr int kRAIMaxPort = 65534;
constexpr int kRAIDefaultPort = 58000;

struct tyRAIOptions {
    bool bRAIEnabled = false;
    int nNetworkProtocol = 0;       // 0 TCP, 1 UDP
    std::string sLocalIPAddr;
    int nLocalPort = kRAIDefaultPort;
};

struct tyEditorOptions {
    bool bAutoScroll = false;
    bool bEditShowLvlCurvesSel = true;
    bool bEditShowPanCurvesSel = true;
    bool bEditShowLvlCurvesOther = true;
    bool bEditShowPanCurvesOther = true;
    bool bLCPlayAtReqdLvlAndPan = false;
    bool bShowFileFoldersInEditor = false;
    // 2 "File": the graph shows the file's own levels until the user picks
    // another mode; a missing or unknown key reads as this too.
    int nGraphDisplayMode = 2;
    int nSplitterPosEditV = -1;
    int nSplitterPosEditH = -1;
    std::string sFavItems = "QF,QS";
};

struct tyEditingOptions {
    int nFileScanMaxLength = 10;
    bool bSaveAlwaysOn = false;
    bool bIgnoreTitleTags = false;
    bool bDisplayAllMidiIn = false;
    std::string sAudioEditor;
    std::string sImageEditor;
    std::string sVideoEditor;
};

// One display (monitor) at one resolution, and how many output screens a
// video splitter makes of it.
struct tySplitScreenInfo {
    int nDisplayNo = 0;
    std::string sRealScreenSize;    // "1920x1080"
    int nRealScreenWidth = 0;
    int nRealScreenHeight = 0;
    int nSplitScreenCount = 1;
    int nCurrentMonitorIndex = -1;  // run time: matching gaMonitors entry
    std::string sPrefsKey;          // the key as the preferences file spelled it; "" when not read
};

constexpr int JIX_MAX_SPLIT_SCREEN_INFO = 10;  // last index of aSplitScreenInfo

struct tyVideoDriver {
    int nVideoPlaybackLibrary = 2;
    int nDShowVideoRenderer = 9;
    int nXVRenderer = 10;
    int nTVGVideoRenderer = 0;
    bool bTVGUse2DDrawingForImages = true;
    // The alpha of a fully shown video display: 255 for xVideo and
    // TVideoGrabber, 100 for DirectShow; set by the media layer's start.
    int nMaxAlpha = 255;
    std::array<tySplitScreenInfo, JIX_MAX_SPLIT_SCREEN_INFO + 1> aSplitScreenInfo{};
    int nMaxSplitScreenInfo = -1;   // last used entry, -1 none
    int nSplitScreenMonitors = 0;
};

struct tyDriverSettings {
    bool bSWMixer = false;
    bool bNoFloat = false;
    bool bForce8Speakers = false;
    bool bSwap34with56 = false;
    bool bUseBASSMixer = false;
    bool bIgnoreASIO = false;
    int nFileBufLen = 0;
    std::string sPlaybackBufOption = "Default";
    int nPlaybackBufLength = 0;
    std::string sUpdatePeriodOption = "Default";
    int nUpdatePeriodLength = 0;
    int nSampleRate = 44100;
    int nLinkSyncPoint = 0;         // ms
    bool bSMSOnThisMachine = false;
    std::string sSMSHost;
    std::string sSMSInterface;
    bool bSMSForceSingleThreading = false;
    std::string sSMSRootFolder;     // audio files' root folder for the server; no page sets it, not stored
    int nMinPChansNonHK = 4;
};

constexpr const char* JIX_SUB_TYPE_LETTERS = "AEFGIJKLMNPQRSTU";

struct tyPrintOptions {
    std::array<bool, 16> bIncludeSubType{};  // by place in JIX_SUB_TYPE_LETTERS
    bool bIncludeHotkeys = true;
    bool bIncludeSubCues = true;
    std::string sPrintGridColLayout;
};

struct tyCollectOptions {
    bool bCopyColorFile = true;
    bool bExcludePlaylists = false;
    bool bSwitch = true;
};

// A remembered window position (group "Windows", one key per window).
struct tyWindowPos {
    std::string sWindowName;
    bool bPosSaved = false;
    bool bSaveSize = false;
    bool bMaximised = false;
    int nLeft = -1, nTop = -1, nWidth = -1, nHeight = -1;
    int nCentredLeft = -1, nCentredTop = -1;
};

constexpr int JIX_WINDOW_PREFS_COUNT = 29;
extern const char* const gaWindowPrefsNames[JIX_WINDOW_PREFS_COUNT];
extern std::array<tyWindowPos, JIX_WINDOW_PREFS_COUNT> gaWindowPrefs;
tyWindowPos& windowPrefs(const std::string& sWindowName);  // by key; "Main" etc.

// A keyboard shortcut: the function, its description, its codes and texts.
struct tyShortcut {
    std::string sFunction;
    std::string sFunctionDescr;
    int nShortcut = 0;
    int nShortcutVK = 0;
    std::string sShortcutStr;
    std::string sDefaultShortcutStr;
    int nFunctionNo = 0;
    int nAddedShortcut = 0;  // the code added to the editor window, 0 none
};

extern tyGeneralOptions grGeneralOptions;
extern std::array<tyOperModeOptions, 2> gaOperModeDefaults;
extern std::array<tyOperModeOptions, 2> gaOperModeOptions;
extern tyRAIOptions grRAIOptions;
extern tyEditorOptions grEditorOptions;
extern tyEditingOptions grEditingOptions;
extern tyVideoDriver grVideoDriver;
extern tyDriverSettings grDriverSettings;
extern tyPrintOptions grPrintOptions;
extern tyCollectOptions grCollectOptions;

constexpr int JIX_MAX_FAV_FILE = 20;
constexpr int JIX_MAX_RECENT_FILE = 9;
extern std::array<std::string, JIX_MAX_FAV_FILE + 1> gaFavFiles;        // 1..20
extern std::array<std::string, JIX_MAX_RECENT_FILE + 1> gaRecentFiles;  // 1..9
extern int gnRecentFileCount;
extern std::vector<std::string> gaTemplates;                            // 1..gnTemplateCount
extern int gnTemplateCount;
extern std::vector<tyShortcut> gaShortcutsMain;
extern std::vector<tyShortcut> gaShortcutsEditor;

extern int gnPrefsVersion;   // major * 10000 + minor * 100 + patch
extern int gnPrefsBuild;
extern bool gbSwapMonitors;
extern int gnDTMAVideoCodecs;
extern std::string gsMonitorPin;
extern bool gbFadersDisplayed;
extern int gnOperMode;       // 0 Design, 1 Performance
extern std::string gsColorScheme;
extern bool gbShowToolTips;
extern bool gbEditorAndOptionsLocked;
extern std::string gsTipControl;
extern bool gbIgnoreASIO;
extern double gdLinkSyncPointSecs;
// Puts a link sync point of nMs milliseconds in force for playback: both its
// seconds forms, the one the position sync of linked items waits for and the
// one that makes starting channels force their positions.
void setLinkSyncPoint(int nMs);
// The folder the audio-file requester opens in until a file is chosen in it:
// the folder of the production's media, or the initial folder.
extern std::string gsDefaultMediaFolder;
extern std::string gsInitDirCtrlSend;
// The sample production offered when there is no recent file, relative to
// the documents folder, without its extension.
extern std::string gsSampleProdRelName;

void loadPrefsPreSpecialStart();
void loadPrefsFavFiles();
void setPrefOperModeDefaults();
void loadPrefsPart0();
void deleteObsoletePrefs();
void loadWindowPrefs(const std::string& sWindowName, tyWindowPos& rWindowPos, bool bDiscard);
void loadPrefsPart1();
void loadPrefsPart2();
// The initial folder of a user who has chosen none: the documents folder,
// or the home folder where there is no documents folder.
std::string defaultInitDir();
// The initial folder as the preferences name it, also while it is missing.
const std::string& namedInitDir();
// The language code the preferences chose ("ENUS" when none).
std::string chosenLanguageCode();
// Whether a name ends in a production file's ending (".jix11", ".jixq" or
// ".jix", in any letter case) and is longer than it: the recent and
// favourite file lists keep only such names.
bool isProductionFileName(const std::string& sFile);

// Reading helpers over the open preference file: a missing key gives the
// default; an integer or number whose text is not a number reads as 0.
int prefReadInt(const std::string& sKey, int nDefault);
double prefReadDouble(const std::string& sKey, double dDefault);
