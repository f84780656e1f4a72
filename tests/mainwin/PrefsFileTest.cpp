// The preferences writer: every setting written and read back equal, the
// file's text form, the keys kept only while set, the order kept on update,
// writers nested inside writers, and a damaged file kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "TempHome.h"
#include "common/StringUtils.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

namespace fs = std::filesystem;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

class PrefsFile : public ::testing::Test {
protected:
    jixtest::TempHome home;
    jixtest::BoxLog boxes;

    void SetUp() override
    {
        gsAppDataPath = home.config() + "/Orvane/";
        fs::create_directories(gsAppDataPath);
        gsMyDocumentsPath = home.documents() + "/";
        fs::create_directories(gsMyDocumentsPath);
        registerLanguages();
        LoadLanguage("ENUS", 0);
        setIndependantDefaults();
        resetSettings();
        gsPrefsGroup.clear();
        gsPrefsCorruptFile.clear();
    }
    void TearDown() override
    {
        iniClose();
        gbPrefsOpen = false;
        _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0;
        gsDefFontName = savedFontName;  // the reader sets the windows' font
        gnDefFontSize = savedFontSize;
        gdFontScale = savedFontScale;
    }
    const std::string savedFontName = gsDefFontName;
    const int savedFontSize = gnDefFontSize;
    const double savedFontScale = gdFontScale;

    // Every setting back to what a start without a preferences file gives.
    static void resetSettings()
    {
        grGeneralOptions = tyGeneralOptions{};
        grGeneralOptions.sDfltFontName = "Tahoma";
        grGeneralOptions.nDfltFontSize = 8;
        setPrefOperModeDefaults();
        gaOperModeOptions = gaOperModeDefaults;
        grRAIOptions = tyRAIOptions{};
        grEditorOptions = tyEditorOptions{};
        grEditingOptions = tyEditingOptions{};
        grVideoDriver = tyVideoDriver{};
        grDriverSettings = tyDriverSettings{};
        gaWindowPrefs = {};
        gnOperMode = 0;
        gbSwapMonitors = false;
        gnDTMAVideoCodecs = 0;
        gbFadersDisplayed = false;
        _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0;
        gaShortcutsMain = {tyShortcut{"FnGo", "", 0, 0, "Space", "Space", 308},
                           tyShortcut{"FnStopAll", "", 0, 0, "Esc", "Esc", 309}};
        gaShortcutsEditor = {tyShortcut{"FnUndo", "", 0, 0, "Ctrl+Z", "Ctrl+Z", 413}};
    }

    static void readAllPrefs()
    {
        loadPrefsPreSpecialStart();
        loadPrefsFavFiles();
        setPrefOperModeDefaults();
        loadPrefsPart0();
        loadPrefsPart1();
        loadPrefsPart2();
    }

    void writePrefs(const std::string& text) { jixtest::writeFile(prefsFilePath(), text); }
    std::string prefsText() { return jixtest::readFile(prefsFilePath()); }

    // Every setting away from its default, in a form the reader accepts.
    void changeEverySetting()
    {
        const std::string sFolder = home.path() + "/media";
        fs::create_directories(sFolder);
        const std::string sEditor = home.path() + "/editor";
        jixtest::writeFile(sEditor, "#!/bin/sh\n");

        tyGeneralOptions& g = grGeneralOptions;
        g.sDfltFontName = "DejaVu Sans";
        g.nDfltFontSize = 11;
        g.sLanguage = "DE";
        g.bSwapMonitors1and2 = true;
        gbSwapMonitors = true;
        g.nFaderAssignments = 1;
        g.sInitDir = sFolder;
        g.bDisableRightClickAsGo = g.bCtrlOverridesExclCue = true;
        g.nDoubleClickTime = 250;
        g.bApplyTimeout = false;
        g.nMaxPreOpenFiles = 12;
        g.nMaxPreOpenVideos = 7;
        g.nMaxPreOpenImages = 9;
        g.nTimeFormat = 2;
        g.sDBIncrement = "0.5";

        gnOperMode = 1;
        for (int m = 0; m < 2; ++m) {
            tyOperModeOptions& o = gaOperModeOptions[m];
            o.sColorScheme = m ? "Dark Stage" : "Bright Room";
            o.nCtrlPanelPos = 1 + m;
            o.nMainToolbarInfo = 1;
            o.nVisMode = m ? 3 : 8;
            o.bShowNextManualCue = o.bShowMasterFader = o.bShowHotkeyCuesInPanels = o.bShowHotkeyList = false;
            o.bShowLvlCurvesPrim = o.bShowLvlCurvesOther = o.bShowPanCurvesPrim = o.bShowPanCurvesOther = false;
            o.bShowSubCues = !o.bShowSubCues;
            o.bShowTransportControls = !o.bShowTransportControls;
            o.bShowFaderAndPanControls = !o.bShowFaderAndPanControls;
            o.bShowToolTips = !o.bShowToolTips;
            o.bShowHiddenCues = o.bAllowDisplayTimeout = o.bHideCueList = true;
            o.nCueListFontSize = 12 + m;
            o.nCuePanelVerticalSizing = 80;
            o.nPeakMode = 2;
            o.nVUBarWidth = 1 + m;
            o.nMonitorSize = 3;
            o.nMTCDispLocn = 1;
            o.nTimerDispLocn = 1;
            o.nSplitterPosMain1 = 300 + m;
            o.sMainGridColLayout = m ? "CU:61:0;DE:200:1" : "CU:50:1;DE:180:0";
        }

        grRAIOptions = {true, 1, "192.168.1.20", 58100};
        tyEditorOptions& d = grEditorOptions;
        d.bAutoScroll = d.bLCPlayAtReqdLvlAndPan = d.bShowFileFoldersInEditor = true;
        d.bEditShowLvlCurvesSel = d.bEditShowPanCurvesSel = false;
        d.bEditShowLvlCurvesOther = d.bEditShowPanCurvesOther = false;
        d.nGraphDisplayMode = 3;
        d.nSplitterPosEditV = 120;
        d.nSplitterPosEditH = 340;
        d.sFavItems = "QA,SF,QM";
        tyEditingOptions& e = grEditingOptions;
        e.nFileScanMaxLength = -1;
        e.bSaveAlwaysOn = e.bIgnoreTitleTags = e.bDisplayAllMidiIn = true;
        e.sAudioEditor = e.sImageEditor = e.sVideoEditor = sEditor;

        tyVideoDriver& v = grVideoDriver;
        v.nVideoPlaybackLibrary = 3;  // DirectShow
        v.nDShowVideoRenderer = 7;
        v.aSplitScreenInfo[0] = {1, "3840x1080", 3840, 1080, 2, 0, ""};
        v.nMaxSplitScreenInfo = 0;

        tyDriverSettings& a = grDriverSettings;
        a.bSWMixer = a.bNoFloat = a.bForce8Speakers = a.bSwap34with56 = a.bUseBASSMixer = a.bIgnoreASIO = true;
        a.nFileBufLen = 1500;
        a.sPlaybackBufOption = a.sUpdatePeriodOption = "User";
        a.nPlaybackBufLength = 400;
        a.nUpdatePeriodLength = 20;
        a.nSampleRate = 48000;
        a.nLinkSyncPoint = 35;
        a.bSMSForceSingleThreading = true;
        a.nMinPChansNonHK = 6;

        gnDTMAVideoCodecs = 1;
        gbFadersDisplayed = true;
        _ScaleDPI_X_ = 1.25;
        _ScaleDPI_Y_ = 1.5;
        gaShortcutsMain[0].sShortcutStr = "Return";
        gaShortcutsEditor[0].sShortcutStr = "Alt+U";
    }
};

// The names of the group lines, in file order.
std::vector<std::string> groupsOf(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t p = 0; (p = text.find("\r\n[", p)) != std::string::npos; p += 3)
        out.push_back(text.substr(p + 3, text.find(']', p) - p - 3));
    if (text.compare(kBom.size(), 1, "[") == 0)
        out.insert(out.begin(), text.substr(kBom.size() + 1, text.find(']') - kBom.size() - 1));
    return out;
}

// The value of a key in a group of the file, or "<absent>".
std::string valueIn(const std::string& text, const std::string& group, const std::string& key)
{
    std::size_t g = text.find("[" + group + "]\r\n");
    if (g == std::string::npos) return "<absent>";
    const std::size_t end = text.find("\r\n[", g);
    const std::string body = "\r\n" + text.substr(g, end == std::string::npos ? std::string::npos : end - g + 2);
    const std::size_t k = body.find("\r\n" + key + " = ");
    if (k == std::string::npos) return "<absent>";
    const std::size_t v = k + 2 + key.size() + 3;
    return body.substr(v, body.find("\r\n", v) - v);
}

// The file's lines, so that a difference names the line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t p = 0, n; p < text.size(); p = n + 2) {
        n = text.find("\r\n", p);
        if (n == std::string::npos) n = text.size();
        out.push_back(text.substr(p, n - p));
    }
    return out;
}

}  // namespace

// Saving, starting again from the defaults, reading and saving once more
// into a fresh file gives the same file: every key is read back into the
// setting it was written from, none is written from a default.
TEST_F(PrefsFile, EverySettingIsWrittenAndReadBackEqual)
{
    changeEverySetting();
    savePreferences();
    EXPECT_FALSE(gbPrefsOpen);
    const std::string first = prefsText();
    ASSERT_FALSE(first.empty());

    resetSettings();
    _ScaleDPI_X_ = 1.25;  // the same screens as at the save
    _ScaleDPI_Y_ = 1.5;
    readAllPrefs();
    // The split screen's display is attached at this run as at the last.
    grVideoDriver.aSplitScreenInfo[0].nCurrentMonitorIndex = 0;
    EXPECT_EQ(gbSwapMonitors, true);
    EXPECT_EQ(gaShortcutsMain[0].sShortcutStr, "Return");
    EXPECT_EQ(gaOperModeOptions[1].sColorScheme, "Dark Stage");
    fs::remove(prefsFilePath());
    savePreferences();
    const std::vector<std::string> again = linesOf(prefsText()), want = linesOf(first);
    ASSERT_EQ(again.size(), want.size()) << prefsText();
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(again[i], want[i]) << "line " << i + 1;

    // A second save over the file changes nothing.
    savePreferences();
    EXPECT_TRUE(prefsText() == first);
}

TEST_F(PrefsFile, FileIsUtf8WithMarkCrLfAndGroupsInTheirOrder)
{
    changeEverySetting();
    gaOperModeOptions[0].sColorScheme = "Scène été";
    savePreferences();
    const std::string text = prefsText();
    ASSERT_EQ(text.compare(0, 3, kBom), 0);
    EXPECT_EQ(text.find("\n\r\n"), std::string::npos) << "no blank line";
    for (std::size_t p = 0; (p = text.find('\n', p)) != std::string::npos; ++p)
        ASSERT_EQ(text[p - 1], '\r') << "every line ends with CR LF, at " << p;
    const std::vector<std::string> expected = {
        "Version", "OperMode", "GeneralOptions", "OM_Design", "OM_Performance", "Editing", "Editor",
        "DTMA", "RAIOptions", "AudioDriverBASS", "VideoDriver", "AudioDriverRU-D", "Shortcuts",
        "ShortcutsEditor", "Windows"};
    EXPECT_EQ(groupsOf(text), expected);

    const struct {
        const char *group, *key, *value;
    } lines[] = {
        {"Version", "Version", "11.5.3"},
        {"OperMode", "OperMode", "Performance"},
        {"GeneralOptions", "FaderAssignments", "IN_1_8"},
        {"GeneralOptions", "PrevSwapSetting", "1"},
        {"GeneralOptions", "TimeFormat", "B"},
        {"OM_Design", "ColorScheme", "Scène été"},
        {"OM_Design", "CtrlPanelPos", "Bottom"},
        {"OM_Design", "VisMode", "WAVE"},
        {"OM_Performance", "VisMode", "FFTGRAPH"},
        {"OM_Performance", "MonitorSize2", "Large"},
        {"Editor", "GraphDisplayMode", "FileN"},
        {"RAIOptions", "NetworkProtocol", "UDP"},
        {"AudioDriverBASS", "IgnoreAsio", "1"},
        {"AudioDriverBASS", "PlaybackBufLength", "400"},
        {"VideoDriver", "VideoLibrary114", "DirectShow"},
        {"VideoDriver", "VideoRenderer", "VMR-7 Windowless"},
        {"VideoDriver", "XVRenderer", "<absent>"},
        {"VideoDriver", "SplitScreenCount_1:3840x1080", "2"},
        {"Shortcuts", "FnGo", "Return"},
        {"Shortcuts", "FnStopAll", "<absent>"},
        {"ShortcutsEditor", "FnUndo", "Alt+U"},
        {"Windows", "ScaleDPI_X", "1.250000"},
        {"Windows", "ScaleDPI_Y", "1.500000"},
        {"Windows", "FadersDisplayed", "1"},
    };
    for (const auto& l : lines) EXPECT_EQ(valueIn(text, l.group, l.key), l.value) << l.group << " " << l.key;
}

// Keys that hold only a change from the default go when the setting is back
// at its default, also when the file had them.
TEST_F(PrefsFile, KeysKeptOnlyWhileSetGoWithTheirDefaults)
{
    changeEverySetting();
    savePreferences();
    resetSettings();
    grGeneralOptions.sInitDir.clear();
    grEditingOptions.sAudioEditor.clear();  // a cleared editor path leaves its key
    savePreferences();
    const std::string text = prefsText();
    const struct {
        const char *group, *key;
    } gone[] = {
        {"GeneralOptions", "PrevSwapSetting"}, {"GeneralOptions", "FaderAssignments"},
        {"GeneralOptions", "SwapMonitors1and2"}, {"GeneralOptions", "InitDir"},
        {"GeneralOptions", "DfltFontName"}, {"GeneralOptions", "DfltFontSize"},
        {"Editor", "SaveAlwaysOn"}, {"Editor", "IgnoreTitleTags"}, {"Editor", "DisplayAllMidiIn"},
        {"DTMA", "VideoCodecs"}, {"RAIOptions", "LocalIPAddr"},
        {"AudioDriverBASS", "PlaybackBufLength"}, {"AudioDriverBASS", "UpdatePeriodLength"},
        {"Shortcuts", "FnGo"}, {"ShortcutsEditor", "FnUndo"},
        {"Windows", "ScaleDPI_X"}, {"Windows", "ScaleDPI_Y"}, {"Windows", "FadersDisplayed"},
    };
    for (const auto& k : gone) EXPECT_EQ(valueIn(text, k.group, k.key), "<absent>") << k.group << " " << k.key;
    EXPECT_EQ(valueIn(text, "Editing", "AudioEditor"), home.path() + "/editor");
    EXPECT_EQ(valueIn(text, "AudioDriverBASS", "PlaybackBufOption"), "Default");

    // A stale length under "Default" is not read, and the start uses the
    // documents folder when the initial folder is missing.
    writePrefs("[AudioDriverBASS]\r\nPlaybackBufOption = Default\r\nPlaybackBufLength = 700\r\n");
    readAllPrefs();
    EXPECT_EQ(grDriverSettings.nPlaybackBufLength, 0);
    EXPECT_EQ(grGeneralOptions.sInitDir, gsMyDocumentsPath);
}

// An initial folder on a drive that is not plugged in: the dialogs start in
// the documents folder meanwhile, but saves keep the user's folder in the
// file, and a start once the drive is back uses it again.
TEST_F(PrefsFile, AnInitialFolderMissingAtTheStartIsKeptForWhenItIsBack)
{
    const std::string sFolder = home.path() + "/drive/shows";
    writePrefs("\xEF\xBB\xBF\r\n[GeneralOptions]\r\nInitDir = " + sFolder + "\r\n");
    readAllPrefs();
    EXPECT_EQ(grGeneralOptions.sInitDir, gsMyDocumentsPath) << "the dialogs start in a folder that is there";
    savePreferences();
    savePreferences();
    EXPECT_EQ(valueIn(prefsText(), "GeneralOptions", "InitDir"), sFolder) << "saved while the drive is away";
    fs::create_directories(sFolder);
    resetSettings();
    readAllPrefs();
    EXPECT_EQ(grGeneralOptions.sInitDir, sFolder) << "the drive back, the folder is used again";
    savePreferences();
    EXPECT_EQ(valueIn(prefsText(), "GeneralOptions", "InitDir"), sFolder);
}

// A split stored with leading zeros in its numbers is the same setting as
// the one the program writes: a change made to it, or its removal, is what
// the next start reads, and the file then holds the setting once.
TEST_F(PrefsFile, ASplitScreenKeyWrittenWithLeadingZerosIsOneSetting)
{
    const char* const kStored[] = {"SplitScreenCount_01:1920x1080", "SplitScreenCount_1:01920x01080",
                                   "SPLITSCREENCOUNT_001:1920X1080"};
    const std::string kKey = "SplitScreenCount_1:1920x1080";
    auto splitOfDisplayOne = [] {
        const tyVideoDriver& v = grVideoDriver;
        for (int i = 0; i <= v.nMaxSplitScreenInfo; ++i)
            if (v.aSplitScreenInfo[i].nDisplayNo == 1) return i;
        return -1;
    };
    for (const char* sStored : kStored) {
        SCOPED_TRACE(sStored);
        writePrefs(kBom + "[VideoDriver]\r\n" + sStored + " = 2\r\n");
        readAllPrefs();
        int i = splitOfDisplayOne();
        ASSERT_GE(i, 0);
        EXPECT_EQ(grVideoDriver.aSplitScreenInfo[i].sRealScreenSize, "1920x1080");
        grVideoDriver.aSplitScreenInfo[i].nCurrentMonitorIndex = 0;  // the screen is attached
        grVideoDriver.aSplitScreenInfo[i].nSplitScreenCount = 3;
        savePreferences();
        std::string text = prefsText();
        EXPECT_EQ(valueIn(text, "VideoDriver", kKey), "3") << text;
        EXPECT_EQ(text.find(std::string(sStored) + " = "), std::string::npos) << text;

        readAllPrefs();
        i = splitOfDisplayOne();
        ASSERT_GE(i, 0);
        EXPECT_EQ(grVideoDriver.aSplitScreenInfo[i].nSplitScreenCount, 3);
        grVideoDriver.aSplitScreenInfo[i].nCurrentMonitorIndex = 0;
        grVideoDriver.aSplitScreenInfo[i].nSplitScreenCount = 1;  // no longer split
        savePreferences();
        text = prefsText();
        EXPECT_EQ(upperCaseText(text).find("SPLITSCREENCOUNT_"), std::string::npos) << text;
    }
}

TEST_F(PrefsFile, UpdateKeepsTheFileOrderAndWhatTheProgramDoesNotKnow)
{
    writePrefs("\xEF\xBB\xBF; kept comment\r\n[Init]\r\nRunState = C\r\n[Editor]\r\nunknownKey = x\r\n"
               "[Mystery]\r\nA = 1\r\n[Version]\r\nVERSION = 10.1.0\r\n");
    savePreferences();
    const std::string text = prefsText();
    EXPECT_EQ(text.rfind(kBom + "; kept comment\r\n[Init]", 0), 0u) << text.substr(0, 40);
    const std::vector<std::string> groups = groupsOf(text);
    const std::vector<std::string> head = {"Init", "Editor", "Mystery", "Version", "OperMode"};
    ASSERT_GE(groups.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.begin() + 5), head);
    // An existing key is rewritten in place under the writer's spelling; new
    // keys follow the last key of their group, inside the middle of the file.
    EXPECT_NE(text.find("[Version]\r\nVersion = 11.5.3\r\nBuild = "), std::string::npos);
    EXPECT_NE(text.find("[Editor]\r\nunknownKey = x\r\nFavItems = QF,QS\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Mystery]\r\nA = 1\r\n[Version]"), std::string::npos);
}

TEST_F(PrefsFile, AFileWithoutTheMarkIsReadAsLatin1AndWrittenBackAsUtf8)
{
    writePrefs("; caf\xE9\n;no blank\n[OM_Design]\nColorScheme=Sc\xE8ne\n");
    readAllPrefs();
    EXPECT_EQ(gaOperModeOptions[0].sColorScheme, "Scène");
    savePreferences();
    const std::string text = prefsText();
    EXPECT_EQ(text.rfind(kBom + "; café\r\n; no blank\r\n[OM_Design]\r\nColorScheme = Scène\r\n", 0), 0u)
        << text.substr(0, 60);
    EXPECT_EQ(valueIn(text, "OM_Design", "ColorScheme"), "Scène");
}

// A writer that runs while another has the file open writes into the open
// file and hands it back on the outer writer's group; the file is written
// out once, when the outermost writer ends.
TEST_F(PrefsFile, NestedWritersLeaveTheFileOpenOnTheOuterGroup)
{
    const tyPrefsWriteState outer = beginPrefsWrite();
    ASSERT_TRUE(outer.bOpen);
    selectPrefsGroup("Collect");
    writePrefFlag("Switch", false);

    const std::vector<std::pair<const char*, std::function<void()>>> inner = {
        {"setRunState", [] { setRunState("R", false); }},
        {"savePreferences", [] { savePreferences(); }},
        {"getFormPosition", [] {
             ASSERT_TRUE(guiOpenWindow(40, 30, 40, 200, 100, "Find", GUI_WINDOW_SYSTEM_MENU));
             tyWindowPos& r = windowPrefs("Find");
             r = tyWindowPos{};
             r.sWindowName = "Find";
             getFormPosition(40, r, false);
             guiCloseWindow(40);
         }},
    };
    for (const auto& [name, run] : inner) {
        run();
        EXPECT_TRUE(gbPrefsOpen) << name;
        EXPECT_TRUE(iniIsOpen()) << name;
        EXPECT_EQ(gsPrefsGroup, "Collect") << name;
        writePrefFlag("CopyColorFile", false);  // lands in the outer group
        EXPECT_EQ(iniReadString("CopyColorFile", "?"), "0") << name;
        EXPECT_FALSE(fs::exists(prefsFilePath()) && !prefsText().empty()) << name << ": not yet written out";
    }
    endPrefsWrite(outer);
    EXPECT_FALSE(gbPrefsOpen);
    const std::string text = prefsText();
    EXPECT_EQ(valueIn(text, "Collect", "Switch"), "0");
    EXPECT_EQ(valueIn(text, "Collect", "CopyColorFile"), "0");
    EXPECT_EQ(valueIn(text, "Init", "RunState"), "R");
    EXPECT_NE(valueIn(text, "Windows", "Find"), "<absent>");
    EXPECT_EQ(valueIn(text, "Windows", "CopyColorFile"), "<absent>");
}

TEST_F(PrefsFile, ASaveThatCannotOpenOrCreateTheFileIsDropped)
{
    gsAppDataPath = home.path() + "/no/such/folder/";
    changeEverySetting();
    savePreferences();
    EXPECT_FALSE(gbPrefsOpen);
    EXPECT_FALSE(fs::exists(prefsFilePath()));
    EXPECT_EQ(grGeneralOptions.nDoubleClickTime, 250);
    EXPECT_TRUE(boxes.text().empty());
}

// A damaged file gives the defaults and one warning, is kept beside itself
// under a name not yet taken, and a fresh file takes its place.
TEST_F(PrefsFile, ADamagedFileIsKeptAsideAndTheDefaultsAreRead)
{
    const std::string damaged[] = {
        "[RAIOptions]\nLocalPort=1234\n" + std::string(4, '\0'),
        kBom + "[RAIOptions]\r\nLocalPort = 1234\r\n[G]\r\nA = \xC3\x28\r\n",
    };
    int n = 0;
    for (const std::string& bytes : damaged) {
        ++n;
        writePrefs(bytes);
        gsPrefsCorruptFile.clear();
        resetSettings();
        grRAIOptions.nLocalPort = 1;
        readAllPrefs();
        const std::string keep = prefsFilePath() + (n == 1 ? ".corrupt" : ".corrupt2");
        EXPECT_EQ(grRAIOptions.nLocalPort, 58000) << n;
        EXPECT_EQ(gsPrefsCorruptFile, keep) << n;
        EXPECT_EQ(jixtest::readFile(keep), bytes) << n;
        EXPECT_TRUE(fs::exists(prefsFilePath())) << n;
        const std::string shown = boxes.take();
        EXPECT_NE(shown.find("jix11.jixp.corrupt"), std::string::npos) << n << ": " << shown;
        EXPECT_NE(shown.find("default settings"), std::string::npos) << n << ": " << shown;
    }
    // A sound file with Latin-1 letters is not damaged.
    writePrefs("[OM_Design]\nColorScheme=Sc\xE8ne\n");
    gsPrefsCorruptFile.clear();
    readAllPrefs();
    EXPECT_EQ(gsPrefsCorruptFile, "");
    EXPECT_EQ(boxes.take(), "");
}
