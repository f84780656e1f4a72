#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TempHome.h"
#include "audio/AudPlay.h"
#include "common/MenuItems.h"
#include "mainwin/Shortcuts.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

class Prefs : public ::testing::Test {
protected:
    jixtest::TempHome home;

    void SetUp() override
    {
        gsAppDataPath = home.config() + "/Orvane/";
        std::filesystem::create_directories(gsAppDataPath);
        gsMyDocumentsPath = home.documents() + "/";
        std::filesystem::create_directories(gsMyDocumentsPath);
        registerLanguages();
        LoadLanguage("ENUS", 0);
        grGeneralOptions = tyGeneralOptions{};
        gaWindowPrefs = {};
        setPrefOperModeDefaults();
    }
    void writePrefs(const std::string& text)
    {
        jixtest::writeFile(prefsFilePath(), text);
        // With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it) each
        // preferences file a test writes seeds the reader's fuzz target.
        if (const char* dir = std::getenv("JIX_FUZZ_SEED_DIR"); dir && *dir) {
            static int nSeed = 0;
            jixtest::writeFile(std::string(dir) + "/prefs-" + std::to_string(++nSeed) + ".jixp", text);
        }
    }
    std::string prefsText() { return jixtest::readFile(prefsFilePath()); }
};

}  // namespace

TEST_F(Prefs, MissingFileGivesDefaultsAndPartZeroCreatesIt)
{
    grGeneralOptions.sLanguage = "DE";
    loadPrefsPreSpecialStart();
    EXPECT_EQ(grGeneralOptions.sLanguage, "ENUS");
    loadPrefsFavFiles();
    EXPECT_EQ(gaFavFiles[1], "");
    EXPECT_FALSE(sysFileExists(prefsFilePath()));

    loadPrefsPart0();
    EXPECT_TRUE(sysFileExists(prefsFilePath()));
    EXPECT_FALSE(gbPrefsOpen);
    EXPECT_EQ(grRAIOptions.nLocalPort, 58000);
    EXPECT_EQ(gnOperMode, 0);
    EXPECT_EQ(grEditorOptions.sFavItems, "QF,QS");
    EXPECT_EQ(grEditorOptions.nGraphDisplayMode, 2);
    EXPECT_EQ(grEditingOptions.nFileScanMaxLength, 10);
    EXPECT_EQ(gaOperModeOptions[0].nSplitterPosMain1, -1);
    EXPECT_TRUE(gaOperModeOptions[0].bShowToolTips);   // Design default
    EXPECT_FALSE(gaOperModeOptions[1].bShowToolTips);  // Performance default
    EXPECT_TRUE(gbShowToolTips) << "the toolkit's switch follows the mode in force";
    EXPECT_EQ(gaOperModeOptions[1].nMonitorSize, 2);
    EXPECT_EQ(gaOperModeOptions[0].nVisMode, 16);
    EXPECT_EQ(gsColorScheme, "JIX Default");
    EXPECT_TRUE(windowPrefs("Main").bMaximised);
    EXPECT_FALSE(windowPrefs("Main").bPosSaved);
}

// The preferences read and written before start-up has named the program's
// folder (or where it could not): the file is the one start-up would use,
// in the user's configuration folder, never one in the current folder.
TEST_F(Prefs, WithoutTheProgramsFolderSetTheFileIsTheUsersOwn)
{
    gsAppDataPath.clear();
    const jixtest::CurrentFolder current;
    EXPECT_EQ(prefsFilePath(), home.config() + "/Orvane/jix11.jixp");
    loadPrefsPart0();
    EXPECT_TRUE(sysFileExists(home.config() + "/Orvane/jix11.jixp"));
    EXPECT_EQ(current.held(), "");
}

TEST_F(Prefs, EarlyReaderTakesVersionFontAndKnownLanguageOnly)
{
    writePrefs("[Version]\nVersion=11.2.7\nBuild=20170101\n"
               "[GeneralOptions]\nDfltFontName=Arial\nDfltFontSize=10\nLanguage=XX\n");
    loadPrefsPreSpecialStart();
    EXPECT_EQ(gnPrefsVersion, 110207);
    EXPECT_EQ(gnPrefsBuild, 20170101);
    EXPECT_EQ(gsDefFontName, "Arial");
    EXPECT_EQ(gnDefFontSize, 10);
    EXPECT_EQ(grGeneralOptions.sLanguage, "ENUS");
    writePrefs("[GeneralOptions]\nLanguage=DE\n");
    loadPrefsPreSpecialStart();
    EXPECT_EQ(gnPrefsVersion, 110503);  // no Version key counts as 11.5.3
    EXPECT_EQ(grGeneralOptions.sLanguage, "DE");
    // A version field beyond two places is held to them instead of
    // overflowing the packed number or carrying into the field before.
    writePrefs("[Version]\nVersion=20170101.7.250\n");
    loadPrefsPreSpecialStart();
    EXPECT_EQ(gnPrefsVersion, 990799);
}

// A default font size the font dialog never gives (below 1 point, a hand
// edit) is read as the standard size: no font could be made of it, and the
// program stopped before its first window.
TEST_F(Prefs, ADefaultFontSizeBelowOnePointIsReadAsTheStandardSize)
{
    const struct {
        const char* value;
        int size;
    } cases[] = {{"0", 8}, {"-3", 8}, {"abc", 8}, {"1", 1}, {"14", 14}};
    for (const auto& c : cases) {
        gnDefFontSize = 99;
        writePrefs(std::string("[GeneralOptions]\nDfltFontName=Arial\nDfltFontSize=") + c.value + "\n");
        loadPrefsPreSpecialStart();
        EXPECT_EQ(gnDefFontSize, c.size) << c.value;
        EXPECT_EQ(grGeneralOptions.nDfltFontSize, c.size) << c.value << ": the options show and save the size in use";
    }
}

TEST_F(Prefs, ObsoleteKeysGoOnlyFromVersion1100AndOlder)
{
    struct Case {
        const char* version;
        bool removed;
    } cases[] = {{"Version=11.0.0\n", true}, {"Version=11.0.1\n", false}, {"", false}};
    for (const auto& c : cases) {
        writePrefs(std::string("[Version]\n") + c.version +
                   "[GeneralOptions]\nAudioDriver=DS\nDefaultAudioDriver=DS\n"
                   "[AudioDriverBASS]\nMinFileBufLen=5\n");
        loadPrefsPreSpecialStart();
        loadPrefsPart0();
        const std::string text = prefsText();
        for (const char* key : {"AudioDriver=", "DefaultAudioDriver=", "MinFileBufLen="})
            EXPECT_EQ(text.find(key) == std::string::npos, c.removed) << c.version << key;
    }
}

TEST_F(Prefs, FavouriteFilesKeepOnlyProductionExtensions)
{
    writePrefs("[FavoriteFiles]\nFile01=/shows/A.JIX11\nFile02=/shows/b.jixz\nFile03=.jix\n"
               "File04=a.jix\nFile05=/x/y.jixq\nFile20=/last.jix11\n");
    loadPrefsFavFiles();
    EXPECT_EQ(gaFavFiles[1], "/shows/A.JIX11");
    EXPECT_EQ(gaFavFiles[2], "");
    EXPECT_EQ(gaFavFiles[3], "");
    EXPECT_EQ(gaFavFiles[4], "a.jix");
    EXPECT_EQ(gaFavFiles[5], "/x/y.jixq");
    EXPECT_EQ(gaFavFiles[20], "/last.jix11");
}

TEST_F(Prefs, WindowPositionForms)
{
    struct Case {
        const char* value;
        bool saved, maximised;
        int left, top, width, height;
    } cases[] = {
        {"100;200", true, false, 100, 200, -1, -1},
        {"100;200;640", true, false, 100, 200, -1, -1},
        {"10;20;640;480", true, false, 10, 20, 640, 480},
        {"Max", false, true, -1, -1, -1, -1},
        {"Max;5;6", true, true, 5, 6, -1, -1},
        {"max;0;0", true, false, 0, 0, -1, -1},
        {"", false, false, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        writePrefs(std::string("[Windows]\nOptions=") + c.value + "\n");
        iniOpen(prefsFilePath());
        iniSelectGroup("Windows");
        tyWindowPos r;
        loadWindowPrefs("Options", r, false);
        iniClose();
        EXPECT_EQ(r.sWindowName, "Options");
        EXPECT_EQ(r.bPosSaved, c.saved) << c.value;
        EXPECT_EQ(r.bMaximised, c.maximised) << c.value;
        EXPECT_EQ(r.nLeft, c.left) << c.value;
        EXPECT_EQ(r.nTop, c.top) << c.value;
        EXPECT_EQ(r.nWidth, c.width) << c.value;
        EXPECT_EQ(r.nHeight, c.height) << c.value;
    }
}

TEST_F(Prefs, ChangedScaleOrSwapDiscardsSavedPositions)
{
    writePrefs("[GeneralOptions]\nSwapMonitors1and2=1\nPrevSwapSetting=0\n"
               "[Windows]\nMain=10;20;800;600\nFind=5;5\nMonitorPin=2\nFadersDisplayed=1\n"
               "[OM_Design]\nSplitterPosMain1=300\n[Editor]\nSplitterPosEditV=50\n");
    loadPrefsPart0();
    EXPECT_TRUE(gbSwapMonitors);
    EXPECT_TRUE(windowPrefs("Main").bMaximised);
    EXPECT_FALSE(windowPrefs("Main").bPosSaved);
    EXPECT_EQ(gsMonitorPin, "");
    EXPECT_FALSE(gbFadersDisplayed);
    EXPECT_EQ(gaOperModeOptions[0].nSplitterPosMain1, -1);
    EXPECT_EQ(grEditorOptions.nSplitterPosEditV, -1);
    const std::string text = prefsText();
    for (const char* key : {"Main=", "Find=", "MonitorPin=", "SplitterPosMain1=", "SplitterPosEditV="})
        EXPECT_EQ(text.find(key), std::string::npos) << key;

    // The same file without the change keeps them.
    writePrefs("[Windows]\nMain=10;20;800;600\nMonitorPin=2\n[OM_Design]\nSplitterPosMain1=300\n");
    loadPrefsPart0();
    EXPECT_FALSE(windowPrefs("Main").bMaximised);
    EXPECT_EQ(windowPrefs("Main").nWidth, 800);
    EXPECT_EQ(gsMonitorPin, "2");
    EXPECT_EQ(gaOperModeOptions[0].nSplitterPosMain1, 300);
}

TEST_F(Prefs, PartOneReadsSplitScreensAndDriverSettings)
{
    writePrefs("[VideoDriver]\nVideoLibrary114=TVG\nSplitScreenCount_2:1920x1080=3\n"
               "SplitScreenCount_2:1920=2\nSplitScreenCount_2:0x1080=2\nSplitScreenCount_1:1280x720=0\n"
               "[AudioDriverBASS]\nPlaybackBufOption=user\nPlaybackBufLength=300\n"
               "UpdatePeriodOption=User\nUpdatePeriodLength=15\nLinkSyncPoint=250\nIgnoreASIO=1\n"
               "[GeneralOptions]\nAudioFlags=Y\n");
    loadPrefsPart1();
    const tyVideoDriver& v = grVideoDriver;
    EXPECT_EQ(v.nVideoPlaybackLibrary, 2) << "the library not offered here plays through xVideo";
    ASSERT_EQ(v.nMaxSplitScreenInfo, 1);
    EXPECT_EQ(v.aSplitScreenInfo[0].nDisplayNo, 2);
    EXPECT_EQ(v.aSplitScreenInfo[0].sRealScreenSize, "1920x1080");
    EXPECT_EQ(v.aSplitScreenInfo[0].nRealScreenWidth, 1920);
    EXPECT_EQ(v.aSplitScreenInfo[0].nRealScreenHeight, 1080);
    EXPECT_EQ(v.aSplitScreenInfo[0].nSplitScreenCount, 3);
    EXPECT_EQ(v.aSplitScreenInfo[1].nSplitScreenCount, 1);  // 0 screens gives 1
    EXPECT_EQ(grDriverSettings.nPlaybackBufLength, 0);       // "user" is not "User"
    EXPECT_EQ(grDriverSettings.nUpdatePeriodLength, 15);
    EXPECT_DOUBLE_EQ(gdLinkSyncPointSecs, 0.25);
    EXPECT_TRUE(gbIgnoreASIO);
    EXPECT_TRUE(gbEditorAndOptionsLocked);
    EXPECT_EQ(grDriverSettings.nSampleRate, 44100);
}

// The playback library kept for videos is one the options window offers
// (xVideo or DirectShow): a stored keyword naming another, or none, plays
// through xVideo, as the window then shows.
TEST_F(Prefs, PartOneKeepsOnlyAVideoLibraryThatPlaysVideosHere)
{
    const struct {
        const char* sStored;
        int nLibrary;
    } kCases[] = {
        {"xVideo", 2}, {"DirectShow", 3}, {"TVG", 2}, {"Image", 2}, {"VLC", 2}, {"", 2}, {"directshow", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("stored \"") + c.sStored + "\"");
        grVideoDriver.nVideoPlaybackLibrary = -1;
        writePrefs(std::string("[VideoDriver]\nVideoLibrary114=") + c.sStored + "\n");
        loadPrefsPart1();
        EXPECT_EQ(grVideoDriver.nVideoPlaybackLibrary, c.nLibrary);
    }
}

// Key names match in any letter case: a split stored under another case is
// the same setting, in the form the monitors' sizes are matched against.
TEST_F(Prefs, PartOneReadsASplitScreenKeyInAnyLetterCase)
{
    writePrefs("[VideoDriver]\nsplitscreencount_2:5760X1080=3\n");
    loadPrefsPart1();
    const tyVideoDriver& v = grVideoDriver;
    ASSERT_EQ(v.nMaxSplitScreenInfo, 0);
    EXPECT_EQ(v.aSplitScreenInfo[0].nDisplayNo, 2);
    EXPECT_EQ(v.aSplitScreenInfo[0].sRealScreenSize, "5760x1080");
    EXPECT_EQ(v.aSplitScreenInfo[0].nSplitScreenCount, 3);
}

TEST_F(Prefs, PartOneTakesAtMostElevenSplitScreens)
{
    std::string text = "[VideoDriver]\n";
    for (int i = 1; i <= 13; ++i) text += "SplitScreenCount_" + std::to_string(i) + ":800x600=2\n";
    writePrefs(text);
    loadPrefsPart1();
    EXPECT_EQ(grVideoDriver.nMaxSplitScreenInfo, 10);
}

TEST_F(Prefs, PartTwoBoundsGarbageAndLists)
{
    setIndependantDefaults();
    struct Case {
        const char* videos;
        const char* images;
        int wantVideos, wantImages;
    } cases[] = {{"100", "0", 30, 2}, {"0", "50", 0, 20}, {"7", "3", 7, 3}, {"abc", "x", 0, 2}, {"-7", "-7", 0, 2}};
    for (const auto& c : cases) {
        writePrefs(std::string("[GeneralOptions]\nMaxPreOpenVideos=") + c.videos +
                   "\nMaxPreOpenImages=" + c.images + "\nTimeFormat=C\nDoubleClickTime=fast\n"
                   "InitDir=/no/such/folder\n"
                   "[RecentFiles]\nFile1=/a.jix11\nFile2=/b.txt\nFile3=/c.jix11\n"
                   "[Templates]\nTemplate1=\nTemplate2=/t.jix11\n"
                   "[Print]\nCueTypes=aF\n[Editing]\nAudioEditor=/no/such/editor\n");
        loadPrefsPart2();
        EXPECT_EQ(grGeneralOptions.nMaxPreOpenVideos, c.wantVideos) << c.videos;
        EXPECT_EQ(grGeneralOptions.nMaxPreOpenImages, c.wantImages) << c.images;
    }
    EXPECT_EQ(grGeneralOptions.nTimeFormat, 4);
    EXPECT_EQ(grGeneralOptions.nDoubleClickTime, 0);  // garbage reads as 0
    EXPECT_EQ(grGeneralOptions.sInitDir, gsMyDocumentsPath);
    EXPECT_EQ(gnRecentFileCount, 1);
    EXPECT_EQ(gaRecentFiles[1], "/a.jix11");
    EXPECT_EQ(gnTemplateCount, 0);
    EXPECT_EQ(grEditingOptions.sAudioEditor, "");
    const std::string letters = JIX_SUB_TYPE_LETTERS;
    for (std::size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(grPrintOptions.bIncludeSubType[i], letters[i] == 'F') << letters[i];
    // The production arrays are sized and hold the default records.
    ASSERT_EQ(aCue.size(), 201);
    EXPECT_EQ(aCue[200].nGridTimeShown, 99999999);
    EXPECT_EQ(aSub[7].nRelStartTime, -2);
    EXPECT_EQ(aAud[200].nFadeInType, 1);
    EXPECT_EQ(aFileData[1].nMaxInnerWidth, 40000);
    EXPECT_EQ(a2ndCue.size(), 2);
    // The count of files kept open ahead sizes a list: within 0 to 999.
    for (const auto& [text, want] : {std::pair{"-3", 0}, std::pair{"2000000000", 999}, std::pair{"40", 40}}) {
        writePrefs(std::string("[GeneralOptions]\nMaxPreOpenFiles=") + text + "\n");
        loadPrefsPart2();
        EXPECT_EQ(grGeneralOptions.nMaxPreOpenFiles, want) << text;
    }
}

TEST_F(Prefs, ALevelStepThatIsNoPositiveNumberIsReadAsTheDefault)
{
    // The level shortcuts step by this many dB; a step not among the options
    // window's ten is still a step.
    const std::pair<const char*, const char*> cases[] = {
        {"0.5", "0.5"}, {"1.0", "1.0"}, {"0.25", "0.25"}, {" 0.7 ", "0.7"}, {"2", "2"},
        {"abc", "0.3"}, {"", "0.3"},    {"0", "0.3"},     {"0.0", "0.3"},   {"-0.5", "0.3"},
        {"0,5", "0.3"}, {"0.5dB", "0.3"}, {".", "0.3"},
    };
    for (const auto& [text, want] : cases) {
        writePrefs(std::string("[GeneralOptions]\nDBIncrement=") + text + "\n");
        loadPrefsPart2();
        EXPECT_EQ(grGeneralOptions.sDBIncrement, want) << "'" << text << "'";
    }
}

TEST_F(Prefs, PartTwoOffersTheSampleProductionWhenNoRecentFile)
{
    writePrefs("[RecentFiles]\nFile1=/notes.txt\n");
    loadPrefsPart2();
    EXPECT_EQ(gnRecentFileCount, 0);
    const std::string sample = gsMyDocumentsPath + gsSampleProdRelName + ".jixq";
    std::filesystem::create_directories(std::filesystem::path(sample).parent_path());
    jixtest::writeFile(sample, "x");
    loadPrefsPart2();
    EXPECT_EQ(gnRecentFileCount, 1);
    EXPECT_EQ(gaRecentFiles[1], sample);
}

// The list ends at the first value that names no production, and that value
// is not kept either: the open menus list every slot that holds a name, so a
// kept one would show as a recent file that opens nothing.
TEST_F(Prefs, TheRecentListEndsAtAValueThatNamesNoProductionAndDropsIt)
{
    const struct {
        const char* prefs;
        int count;
    } cases[] = {
        {"[RecentFiles]\nFile1=/a.jix11\nFile2=/b.txt\nFile3=/c.jix11\n", 1},
        {"[RecentFiles]\nFile1=/notes.txt\n", 0},
    };
    for (const auto& c : cases) {
        writePrefs(c.prefs);
        loadPrefsPart2();
        EXPECT_EQ(gnRecentFileCount, c.count) << c.prefs;
        for (int n = gnRecentFileCount + 1; n <= JIX_MAX_RECENT_FILE; ++n)
            EXPECT_EQ(gaRecentFiles[n], "") << c.prefs << " slot " << n;
    }
}

namespace {

// One preference: where it lives, a value other than its default, what that
// value reads as, and what an absent key reads as.
struct PrefRow {
    std::string group, key, value;
    std::function<std::string()> read;
    std::string whenSet, whenAbsent;
};

std::string s(int v) { return std::to_string(v); }
std::string s(bool v) { return v ? "1" : "0"; }
std::string s(double v) { return std::to_string(v); }
std::string s(const std::string& v) { return v; }

// The link sync point as the position sync of linked items waits for it and
// as starting an item's channels forces their positions by it.
std::string linkSyncPointSecsBothForms()
{
    return s(gdLinkSyncPointSecs) + " " + s(static_cast<double>(gfLinkSyncPoint));
}

#define PREF(group, key, value, expr, whenSet, whenAbsent) \
    PrefRow { group, key, value, [] { return s(expr); }, s(whenSet), s(whenAbsent) }

// Every preference the start-up readers take, with the value forms the
// preferences writer uses.
std::vector<PrefRow> everyPreference(const std::string& sFolder, const std::string& sEditor)
{
    std::vector<PrefRow> rows = {
        PREF("Version", "Version", "11.2.7", gnPrefsVersion, 110207, 110503),
        PREF("Version", "Build", "1234", gnPrefsBuild, 1234, 0),
        PREF("GeneralOptions", "Language", "DE", grGeneralOptions.sLanguage, std::string("DE"), std::string("ENUS")),
        PREF("FavoriteFiles", "File01", "/a.jix11", gaFavFiles[1], std::string("/a.jix11"), std::string()),
        PREF("FavoriteFiles", "File20", "/t.jixq", gaFavFiles[20], std::string("/t.jixq"), std::string()),
        // Both swap keys set alike, so that saved positions are kept.
        PREF("GeneralOptions", "SwapMonitors1and2", "1", gbSwapMonitors, true, false),
        PREF("GeneralOptions", "PrevSwapSetting", "1", grGeneralOptions.bPrevSwapSetting, true, false),
        PREF("DTMA", "VideoCodecs", "1", gnDTMAVideoCodecs, 1, 0),
        PREF("RAIOptions", "RAIEnabled", "1", grRAIOptions.bRAIEnabled, true, false),
        PREF("RAIOptions", "NetworkProtocol", "UDP", grRAIOptions.nNetworkProtocol, 1, 0),
        PREF("RAIOptions", "LocalIPAddr", "10.0.0.5", grRAIOptions.sLocalIPAddr, std::string("10.0.0.5"), std::string()),
        PREF("RAIOptions", "LocalPort", "60000", grRAIOptions.nLocalPort, 60000, 58000),
        PREF("Windows", "MonitorPin", "2", gsMonitorPin, std::string("2"), std::string()),
        PREF("Windows", "FadersDisplayed", "1", gbFadersDisplayed, true, false),
        PREF("OperMode", "OperMode", "Performance", gnOperMode, 1, 0),
        PREF("Editor", "FavItems", " QA,QB ", grEditorOptions.sFavItems, std::string("QA,QB"), std::string("QF,QS")),
        PREF("Editor", "SplitterPosEditV", "50", grEditorOptions.nSplitterPosEditV, 50, -1),
        PREF("Editor", "SplitterPosEditH", "60", grEditorOptions.nSplitterPosEditH, 60, -1),
        PREF("Editor", "ShowFileFoldersInEditor", "1", grEditorOptions.bShowFileFoldersInEditor, true, false),
        PREF("Editor", "EditShowLvlCurvesSel", "0", grEditorOptions.bEditShowLvlCurvesSel, false, true),
        PREF("Editor", "EditShowPanCurvesSel", "0", grEditorOptions.bEditShowPanCurvesSel, false, true),
        PREF("Editor", "EditShowLvlCurvesOther", "0", grEditorOptions.bEditShowLvlCurvesOther, false, true),
        PREF("Editor", "EditShowPanCurvesOther", "0", grEditorOptions.bEditShowPanCurvesOther, false, true),
        PREF("Editor", "LCPlayAtReqdLvlAndPan", "1", grEditorOptions.bLCPlayAtReqdLvlAndPan, true, false),
        PREF("Editor", "GraphDisplayMode", "Adj", grEditorOptions.nGraphDisplayMode, 0, 2),
        PREF("Editor", "AutoScroll", "1", grEditorOptions.bAutoScroll, true, false),
        PREF("Editor", "FileScanMaxLength", "20", grEditingOptions.nFileScanMaxLength, 20, 10),
        PREF("Editor", "SaveAlwaysOn", "1", grEditingOptions.bSaveAlwaysOn, true, false),
        PREF("Editor", "IgnoreTitleTags", "1", grEditingOptions.bIgnoreTitleTags, true, false),
        PREF("Editor", "DisplayAllMidiIn", "1", grEditingOptions.bDisplayAllMidiIn, true, false),
        // Part 1 readers
        PREF("VideoDriver", "VideoLibrary114", "DirectShow", grVideoDriver.nVideoPlaybackLibrary, 3, 2),
        PREF("VideoDriver", "VideoRenderer", "VMR-7 Windowed", grVideoDriver.nDShowVideoRenderer, 6, 9),
        PREF("VideoDriver", "XVRenderer", "XV_EVR", grVideoDriver.nXVRenderer, 15, 10),
        PREF("VideoDriver", "TVGVideoRenderer", "tvc_vr_EVR", grVideoDriver.nTVGVideoRenderer, 1, 0),
        PREF("VideoDriver", "TVGUse2DDrawingForImages", "0", grVideoDriver.bTVGUse2DDrawingForImages, false, true),
        PREF("AudioDriverRU-D", "SMSForceSingleThreading", "1", grDriverSettings.bSMSForceSingleThreading, true, false),
        PREF("AudioDriverRU-D", "MinPChansNonHK", "6", grDriverSettings.nMinPChansNonHK, 6, 4),
        PREF("AudioDriverBASS", "SWMixer", "1", grDriverSettings.bSWMixer, true, false),
        PREF("AudioDriverBASS", "NoFloat", "1", grDriverSettings.bNoFloat, true, false),
        PREF("AudioDriverBASS", "Force8Speakers", "1", grDriverSettings.bForce8Speakers, true, false),
        PREF("AudioDriverBASS", "Swap34with56", "1", grDriverSettings.bSwap34with56, true, false),
        PREF("AudioDriverBASS", "UseBASSMixer", "1", grDriverSettings.bUseBASSMixer, true, false),
        PREF("AudioDriverBASS", "IgnoreASIO", "1", gbIgnoreASIO, true, false),
        PREF("AudioDriverBASS", "FileBufLen", "500", grDriverSettings.nFileBufLen, 500, 0),
        PREF("AudioDriverBASS", "PlaybackBufOption", "User", grDriverSettings.sPlaybackBufOption, std::string("User"),
             std::string("Default")),
        PREF("AudioDriverBASS", "PlaybackBufLength", "300", grDriverSettings.nPlaybackBufLength, 300, 0),
        PREF("AudioDriverBASS", "UpdatePeriodOption", "User", grDriverSettings.sUpdatePeriodOption, std::string("User"),
             std::string("Default")),
        PREF("AudioDriverBASS", "UpdatePeriodLength", "15", grDriverSettings.nUpdatePeriodLength, 15, 0),
        PREF("AudioDriverBASS", "SampleRate", "48000", grDriverSettings.nSampleRate, 48000, 44100),
        PREF("AudioDriverBASS", "LinkSyncPoint", "250", linkSyncPointSecsBothForms(), std::string("0.250000 0.250000"),
             std::string("0.000000 0.000000")),
        PREF("GeneralOptions", "AudioFlags", "Y", gbEditorAndOptionsLocked, true, false),
        PREF("GeneralOptions", "TipControl", "abc", gsTipControl, std::string("abc"), std::string()),
        PREF("Print", "PrintGridColLayout2", "CU,DE", grPrintOptions.sPrintGridColLayout, std::string("CU,DE"),
             std::string()),
        // Part 2 readers
        PREF("RecentFiles", "File1", "/r.jix11", gnRecentFileCount, 1, 0),
        PREF("Templates", "Template1", "/t.jix11", gnTemplateCount, 1, 0),
        PREF("GeneralOptions", "DisableRightClickAsGo", "1", grGeneralOptions.bDisableRightClickAsGo, true, false),
        PREF("GeneralOptions", "CtrlOverridesExclCue", "1", grGeneralOptions.bCtrlOverridesExclCue, true, false),
        PREF("GeneralOptions", "DoubleClickTime", "300", grGeneralOptions.nDoubleClickTime, 300, 400),
        PREF("GeneralOptions", "ApplyTimeout", "0", grGeneralOptions.bApplyTimeout, false, true),
        PREF("GeneralOptions", "MaxPreOpenFiles", "50", grGeneralOptions.nMaxPreOpenFiles, 50, 40),
        PREF("GeneralOptions", "MaxPreOpenVideos", "7", grGeneralOptions.nMaxPreOpenVideos, 7, 5),
        PREF("GeneralOptions", "MaxPreOpenImages", "8", grGeneralOptions.nMaxPreOpenImages, 8, 5),
        PREF("GeneralOptions", "TimeFormat", "B", grGeneralOptions.nTimeFormat, 2, 1),
        PREF("GeneralOptions", "DBIncrement", "0.5", grGeneralOptions.sDBIncrement, std::string("0.5"),
             std::string("0.3")),
        PREF("Shortcuts", "FnGo", "Ctrl+G", gaShortcutsMain[0].sShortcutStr, std::string("Ctrl+G"), std::string("Space")),
        PREF("ShortcutsEditor", "FnUndo", "Ctrl+U", gaShortcutsEditor[0].sShortcutStr, std::string("Ctrl+U"),
             std::string("Ctrl+Z")),
        PREF("Print", "CueTypes", "F", grPrintOptions.bIncludeSubType[0], false, true),
        PREF("Print", "IncludeHotkeys", "0", grPrintOptions.bIncludeHotkeys, false, true),
        PREF("Print", "IncludeSubCues", "0", grPrintOptions.bIncludeSubCues, false, true),
        PREF("Collect", "CopyColorFile", "0", grCollectOptions.bCopyColorFile, false, true),
        PREF("Collect", "ExcludePlaylists", "1", grCollectOptions.bExcludePlaylists, true, false),
        PREF("Collect", "Switch", "0", grCollectOptions.bSwitch, false, true),
    };
    rows.push_back({"GeneralOptions", "InitDir", sFolder, [] { return grGeneralOptions.sInitDir; }, sFolder,
                    gsMyDocumentsPath});
    for (const char* key : {"AudioEditor", "ImageEditor", "VideoEditor"}) {
        const std::string k = key;
        rows.push_back({"Editing", k, sEditor,
                        [k] {
                            return k == "AudioEditor"   ? grEditingOptions.sAudioEditor
                                   : k == "ImageEditor" ? grEditingOptions.sImageEditor
                                                        : grEditingOptions.sVideoEditor;
                        },
                        sEditor, ""});
    }
    // Every display option of both operational modes.
    for (int m = 0; m < 2; ++m) {
        const std::string g = m == 0 ? "OM_Design" : "OM_Performance";
        const tyOperModeOptions& d = gaOperModeDefaults[m];
        auto add = [&](const std::string& key, const std::string& value, auto field, const std::string& whenSet,
                       const std::string& whenAbsent) {
            rows.push_back({g, key, value, [m, field] { return s(gaOperModeOptions[m].*field); }, whenSet, whenAbsent});
        };
        add("ColorScheme", "Dark", &tyOperModeOptions::sColorScheme, "Dark", d.sColorScheme);
        add("CtrlPanelPos", "Bottom", &tyOperModeOptions::nCtrlPanelPos, "1", s(d.nCtrlPanelPos));
        add("MainToolbarInfo", "Min", &tyOperModeOptions::nMainToolbarInfo, "1", s(d.nMainToolbarInfo));
        add("VisMode", "WAVE", &tyOperModeOptions::nVisMode, "8", s(d.nVisMode));
        add("CueListFontSize", "11.6", &tyOperModeOptions::nCueListFontSize, "12", "-1");
        add("CuePanelVerticalSizing", "80", &tyOperModeOptions::nCuePanelVerticalSizing, "80", "100");
        add("PeakMode", "Hold", &tyOperModeOptions::nPeakMode, "2", "1");
        add("VUBarWidth", "Wide", &tyOperModeOptions::nVUBarWidth, "2", "0");
        add("MonitorSize2", "Large", &tyOperModeOptions::nMonitorSize, "3", s(d.nMonitorSize));
        add("MTCDispLocn", "Window", &tyOperModeOptions::nMTCDispLocn, "1", "0");
        add("TimerDispLocn", "Window", &tyOperModeOptions::nTimerDispLocn, "1", "0");
        add("MainGridColLayout2", "CU,DE", &tyOperModeOptions::sMainGridColLayout, "CU,DE", "");
        add("SplitterPosMain1", "300", &tyOperModeOptions::nSplitterPosMain1, "300", "-1");
        const std::pair<const char*, bool tyOperModeOptions::*> flags[] = {
            {"ShowNextManualCue", &tyOperModeOptions::bShowNextManualCue},
            {"ShowMasterFader", &tyOperModeOptions::bShowMasterFader},
            {"ShowHotkeyCuesInPanels", &tyOperModeOptions::bShowHotkeyCuesInPanels},
            {"ShowHotkeyList", &tyOperModeOptions::bShowHotkeyList},
            {"ShowLvlCurvesPrim", &tyOperModeOptions::bShowLvlCurvesPrim},
            {"ShowLvlCurvesOther", &tyOperModeOptions::bShowLvlCurvesOther},
            {"ShowPanCurvesPrim", &tyOperModeOptions::bShowPanCurvesPrim},
            {"ShowPanCurvesOther", &tyOperModeOptions::bShowPanCurvesOther},
            {"ShowSubCues", &tyOperModeOptions::bShowSubCues},
            {"ShowTransportControls", &tyOperModeOptions::bShowTransportControls},
            {"ShowFaderAndPanControls", &tyOperModeOptions::bShowFaderAndPanControls},
            {"ShowToolTips", &tyOperModeOptions::bShowToolTips},
            {"ShowHiddenCues", &tyOperModeOptions::bShowHiddenCues},
            {"AllowDisplayTimeout", &tyOperModeOptions::bAllowDisplayTimeout},
            {"HideCueList", &tyOperModeOptions::bHideCueList},
        };
        for (const auto& [key, field] : flags) add(key, s(!(d.*field)), field, s(!(d.*field)), s(d.*field));
    }
    // Every window position.
    for (int w = 0; w < JIX_WINDOW_PREFS_COUNT; ++w) {
        const std::string name = gaWindowPrefsNames[w];
        rows.push_back({"Windows", name, "11;22;333;444",
                        [w] {
                            const tyWindowPos& r = gaWindowPrefs[w];
                            return s(r.bPosSaved) + ";" + s(r.nLeft) + ";" + s(r.nTop) + ";" + s(r.nWidth) + ";" +
                                   s(r.nHeight);
                        },
                        "1;11;22;333;444", "0;-1;-1;-1;-1"});
    }
    return rows;
}

std::string fileOf(const std::vector<PrefRow>& rows)
{
    std::map<std::string, std::string> groups;
    for (const auto& r : rows) groups[r.group] += r.key + "=" + r.value + "\n";
    std::string text;
    for (const auto& [g, lines] : groups) text += "[" + g + "]\n" + lines;
    return text;
}

// The start-up readers in the order start-up runs them.
void readAllPrefs()
{
    loadPrefsPreSpecialStart();
    loadPrefsFavFiles();
    setPrefOperModeDefaults();
    loadPrefsPart0();
    loadPrefsPart1();
    loadPrefsPart2();
}

}  // namespace

TEST_F(Prefs, EveryPreferenceIsReadUnderItsKeyAndFallsBackToItsDefault)
{
    setIndependantDefaults();
    gaShortcutsMain.assign(1, tyShortcut{"FnGo", "", 0, 0, "", "Space", 308});
    gaShortcutsEditor.assign(1, tyShortcut{"FnUndo", "", 0, 0, "", "Ctrl+Z", 413});
    const std::string folder = home.path() + "/media";
    std::filesystem::create_directories(folder);
    const std::string editor = home.path() + "/editor";
    jixtest::writeFile(editor, "#!/bin/sh\n");
    const std::vector<PrefRow> rows = everyPreference(folder, editor);

    // Each key set: the reader takes it. Then the keys absent (an empty file,
    // then no file at all): every value goes back to its default.
    writePrefs(fileOf(rows));
    readAllPrefs();
    for (const auto& r : rows) EXPECT_EQ(r.read(), r.whenSet) << "[" << r.group << "] " << r.key;
    for (bool bFileThere : {true, false}) {
        if (bFileThere) writePrefs("");
        else std::filesystem::remove(prefsFilePath());
        readAllPrefs();
        for (const auto& r : rows) {
            if (!bFileThere && r.group == "Version") continue;  // without a file the version is not read at all
            EXPECT_EQ(r.read(), r.whenAbsent) << "[" << r.group << "] " << r.key << (bFileThere ? " empty" : " no file");
        }
    }
}

TEST_F(Prefs, GarbageValuesReadAsZeroThenTakeTheirBounds)
{
    setIndependantDefaults();
    // The remote-app port takes the default where the value is no port its
    // two channels can open on (see the test after this one).
    struct Case {
        const char* value;
        int videos, images, left, fontSize, port;
    } cases[] = {
        {"abc", 0, 2, 0, 0, 58000},
        {"0x20", 0, 2, 0, 0, 58000},
        {"inf", 0, 2, 0, 0, 58000},
        {"nan", 0, 2, 0, 0, 58000},
        {"1e3", 30, 20, 1000, 72, 1000},
        {"12abc", 12, 12, 12, 12, 12},
        {"-7", 0, 2, -7, -7, 58000},  // a count of videos kept open is never below 0
        {"31", 30, 20, 31, 31, 31},
        {"99999999999", 30, 20, 2147483647, 72, 58000},
        {"2.9", 2, 2, 2, 3, 2},  // whole numbers drop the fraction; the font size is rounded
        {"8.5", 8, 8, 8, 9, 8},  // a half rounds up, not to the even size
    };
    for (const auto& c : cases) {
        writePrefs(std::string("[GeneralOptions]\nMaxPreOpenVideos=") + c.value + "\nMaxPreOpenImages=" + c.value +
                   "\n[RAIOptions]\nLocalPort=" + c.value + "\n[Windows]\nFind=" + c.value + ";" + c.value +
                   "\n[OM_Design]\nCueListFontSize=" + c.value + "\n");
        loadPrefsPart0();
        loadPrefsPart2();
        EXPECT_EQ(grGeneralOptions.nMaxPreOpenVideos, c.videos) << c.value;
        EXPECT_EQ(grGeneralOptions.nMaxPreOpenImages, c.images) << c.value;
        EXPECT_EQ(grRAIOptions.nLocalPort, c.port) << c.value;
        EXPECT_EQ(windowPrefs("Find").nLeft, c.left) << c.value;
        EXPECT_TRUE(windowPrefs("Find").bPosSaved) << c.value;
        EXPECT_EQ(gaOperModeOptions[0].nCueListFontSize, c.fontSize) << c.value;
    }
}

// A cue-list font larger than the options offer (a hand edit) is read as the
// largest they offer: at a thousand points the cue list showed one glyph's
// edge and the cue panels were not drawn. The standard size (0 or below) and
// the offered sizes are read as they stand, in both modes.
TEST_F(Prefs, ACueListFontLargerThanTheOfferedOnesIsReadAsTheLargest)
{
    const struct {
        const char* value;
        int size;
    } cases[] = {
        {"-1", -1}, {"0", 0}, {"6", 6}, {"31", 31}, {"72", 72}, {"72.4", 72}, {"72.5", 72}, {"73", 72},
        {"1000", 72}, {"100000", 72}, {"1e30", 72},
    };
    for (const auto& c : cases) {
        writePrefs(std::string("[OM_Design]\nCueListFontSize=") + c.value +
                   "\n[OM_Performance]\nCueListFontSize=" + c.value + "\n");
        loadPrefsPart0();
        EXPECT_EQ(gaOperModeOptions[0].nCueListFontSize, c.size) << c.value;
        EXPECT_EQ(gaOperModeOptions[1].nCueListFontSize, c.size) << c.value;
    }
}

// The cue panels' height is read within the heights the options offer: a
// hand-edited one outside them left the master fader no room to draw in, and
// the main window could not open.
TEST_F(Prefs, ACuePanelHeightOutsideTheOfferedOnesIsReadWithinThem)
{
    const struct {
        const char* value;
        int sizing;
    } cases[] = {
        {"-7", 50}, {"0", 50}, {"abc", 50}, {"49", 50}, {"50", 50}, {"75", 75},
        {"120", 120}, {"121", 120}, {"100000", 120},
    };
    for (const auto& c : cases) {
        writePrefs(std::string("[OM_Design]\nCuePanelVerticalSizing=") + c.value +
                   "\n[OM_Performance]\nCuePanelVerticalSizing=" + c.value + "\n");
        loadPrefsPart0();
        EXPECT_EQ(gaOperModeOptions[0].nCuePanelVerticalSizing, c.sizing) << c.value;
        EXPECT_EQ(gaOperModeOptions[1].nCuePanelVerticalSizing, c.sizing) << c.value;
    }
    writePrefs("[OM_Design]\nShowSubCues=1\n");
    loadPrefsPart0();
    EXPECT_EQ(gaOperModeOptions[0].nCuePanelVerticalSizing, 100) << "missing: the default";
}

// The remote-app interface opens its push channel on the port after its
// request port, and port 0 would bind one the system picks: a stored port
// outside 1 to 65534 (an older build took 65535, or a hand edit) is read as
// the default, where both channels open.
TEST_F(Prefs, ARemoteAppPortWithNoRoomForItsPushChannelIsReadAsTheDefault)
{
    setIndependantDefaults();
    const struct {
        const char* value;
        int port;
    } cases[] = {{"1", 1}, {"65534", 65534}, {"65535", 58000}, {"65536", 58000}, {"0", 58000}, {"-1", 58000}};
    for (const auto& c : cases) {
        grRAIOptions.nLocalPort = 4321;
        writePrefs(std::string("[RAIOptions]\nLocalPort=") + c.value + "\n");
        loadPrefsPart0();
        loadPrefsPart2();
        EXPECT_EQ(grRAIOptions.nLocalPort, c.port) << c.value;
    }
}

TEST_F(Prefs, AFileThatCannotBeReadGivesTheDefaultsAndIsLeftInPlace)
{
    // A named pipe: it can be neither read as a file nor replaced by one, and
    // opening it must not wait for a writer.
    ASSERT_EQ(mkfifo(prefsFilePath().c_str(), 0600), 0);
    grRAIOptions.nLocalPort = 1;
    grGeneralOptions.nMaxPreOpenFiles = 1;
    readAllPrefs();
    EXPECT_FALSE(gbPrefsOpen);
    EXPECT_EQ(grGeneralOptions.sLanguage, "ENUS");
    EXPECT_EQ(grRAIOptions.nLocalPort, 58000);
    EXPECT_EQ(grGeneralOptions.nMaxPreOpenFiles, 40);
    EXPECT_TRUE(std::filesystem::is_fifo(prefsFilePath()));
}

TEST_F(Prefs, EmptyFontNameAndFaderAssignmentsKeepWhatWasThere)
{
    gsDefFontName = "Tahoma";
    gnDefFontSize = 8;
    grGeneralOptions.nFaderAssignments = 1;
    writePrefs("[GeneralOptions]\nDfltFontSize=12\nFaderAssignments=\n");
    loadPrefsPreSpecialStart();
    loadPrefsPart0();
    EXPECT_EQ(gsDefFontName, "Tahoma");
    EXPECT_EQ(gnDefFontSize, 8);  // the size is read only with a name
    EXPECT_EQ(grGeneralOptions.nFaderAssignments, 1);

    writePrefs("[GeneralOptions]\nDfltFontName=Arial\nFaderAssignments=OUT_1_7_M\n");
    loadPrefsPreSpecialStart();
    loadPrefsPart0();
    EXPECT_EQ(gsDefFontName, "Arial");
    EXPECT_EQ(gnDefFontSize, 8);  // the standard size when the file names none
    EXPECT_EQ(grGeneralOptions.nFaderAssignments, 0);
}

// A hand-edited key that names no key gives the function no key, and the
// menus and the Stop All button then name none either: the key text in force
// says what the key does. A key the reader does take keeps its text.
TEST_F(Prefs, AStoredKeyThatNamesNoKeyIsShownAsNone)
{
    initShortcutTables();
    writePrefs("[Shortcuts]\nFnStopAll=Escape\nFnGo=Ctrl+\nFnPrint=Ctrl+Shift+K\n");
    loadPrefsPart2();
    struct Case {
        int nFunction;
        const char* sShown;
    } const cases[] = {{JIX_WMNF_StopAll, ""}, {JIX_WMNF_Go, ""}, {15, "Ctrl+Shift+K"}, {JIX_WMNF_PauseResumeAll, "Ctrl+U"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFunction);
        const int n = getIndexForShortcutFunction(c.nFunction);
        ASSERT_GE(n, 0);
        EXPECT_EQ(getMainShortcutText(c.nFunction), c.sShown);
        EXPECT_EQ(gaShortcutsMain[n].nShortcut, textToShortcut(c.sShown)) << "the key in force is the one shown";
    }
}
