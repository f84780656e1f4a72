#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempHome.h"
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
    void writePrefs(const std::string& text) { jixtest::writeFile(prefsFilePath(), text); }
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
    EXPECT_EQ(gaOperModeOptions[1].nMonitorSize, 2);
    EXPECT_EQ(gaOperModeOptions[0].nVisMode, 16);
    EXPECT_EQ(gsColorScheme, "JIX Default");
    EXPECT_TRUE(windowPrefs("Main").bMaximised);
    EXPECT_FALSE(windowPrefs("Main").bPosSaved);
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
    EXPECT_EQ(v.nVideoPlaybackLibrary, 4);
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
    EXPECT_TRUE(gbEditingLocked);
    EXPECT_EQ(grDriverSettings.nSampleRate, 44100);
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
    } cases[] = {{"100", "0", 30, 2}, {"0", "50", 0, 20}, {"7", "3", 7, 3}, {"abc", "x", 0, 2}};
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
