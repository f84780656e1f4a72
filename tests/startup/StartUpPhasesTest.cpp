#include <gtest/gtest.h>

#include <cstdlib>

#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "MidiCueControl.h"
#include "TempHome.h"

#include "prodfile/CueFileHandler.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "audio/FileFormat.h"
#include "audio/DeviceState.h"
#include "prodfile/ChangeState.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "startup/StartUpPhases.h"
#include "mainwin/fmMain.h"

TEST(Hotkeys, EveryKeyOfEveryBankStartsUnassigned)
{
    initHotkeyArray();
    for (const auto& bank : gaHotkey)
        for (const auto& h : bank) EXPECT_EQ(h.nCuePtr, -1);
    EXPECT_EQ(gaHotkey[12][47].sHotkey, "F12");
    EXPECT_EQ(gaHotkey[12][47].nVKey, 123);
    EXPECT_EQ(gaHotkey[0][35].sHotkey, "0");
    EXPECT_EQ(gaHotkey[0][35].nVKey, 48);
    EXPECT_EQ(gaHotkey[3][26].sHotkey, "1");
    EXPECT_EQ(gaHotkey[3][26].nVKey, 49);
    EXPECT_EQ(gaHotkey[0][0].nVKey, 65);
}

TEST(StartUpPhases, PhaseOneBBuildsStateTextsShortcutsAndActionTexts)
{
    // The phase opens the media layer, which needs one audio device: the
    // audio library's WAV-file device stands for a sound card.
    jixtest::TempHome home;
    setenv("JIX_AUDIO_FILE", (home.path() + "/phase1b.wav").c_str(), 1);
    LoadLanguage("ENUS", 0);
    initialisePart1A();
    EXPECT_EQ(gnNextCueId, 200000);
    EXPECT_EQ(gnNextDevMapId, 100);
    initialisePart1B();
    EXPECT_EQ(gaCueStateText[10], "");
    EXPECT_EQ(gaCueStateText[3], gaCueStateText[4]);
    EXPECT_EQ(gaCueStateText[4], gaCueStateText[5]);
    EXPECT_EQ(gaCueStateText[9], Lang("CueState", "PLAYING"));
    EXPECT_EQ(gaCueStateTextForGrid, gaCueStateText);

    ASSERT_EQ(gaShortcutsMain.size(), 32u);
    EXPECT_EQ(gaShortcutsMain[7].sFunction, "FnGo");
    EXPECT_EQ(gaShortcutsMain[7].sShortcutStr, "Space");
    EXPECT_EQ(gaShortcutsMain[7].sFunctionDescr, Lang("Init", "FnGo"));
    EXPECT_EQ(gaShortcutsMain[31].sFunctionDescr, "");
    EXPECT_EQ(gaShortcutsMain[31].sShortcutStr, "");

    ASSERT_EQ(gaShortcutsEditor.size(), 57u);
    for (const auto& s : gaShortcutsEditor) EXPECT_FALSE(s.sFunction.empty());
    auto editor = [](const std::string& fn) -> const tyShortcut& {
        for (const auto& s : gaShortcutsEditor)
            if (s.sFunction == fn) return s;
        static tyShortcut none;
        return none;
    };
    EXPECT_EQ(editor("FnAddQE").sDefaultShortcutStr, "Alt+E");
    EXPECT_EQ(editor("FnAddQM").sDefaultShortcutStr, "Alt+M");
    EXPECT_EQ(editor("FnAddSE").sDefaultShortcutStr, "Alt+Shift+E");
    EXPECT_EQ(editor("FnAddQA").sDefaultShortcutStr, "Alt+V");
    EXPECT_EQ(editor("FnAddQA").nFunctionNo, 109);
    EXPECT_EQ(editor("FnAddQU").nFunctionNo, 124);
    EXPECT_EQ(editor("FnAddSA").nFunctionNo, 125);
    EXPECT_EQ(editor("FnAddSU").nFunctionNo, 139);
    EXPECT_EQ(editor("FnAddSN").sFunction, "");  // no sub-cue of type N
    EXPECT_EQ(gaShortcutsEditor[21].sFunction, "FnAddQF");
    EXPECT_EQ(gaShortcutsEditor[51].sFunction, "FnAddSJ");
    EXPECT_EQ(gaShortcutsEditor[0].sFunction, "FnRewind");

    EXPECT_EQ(gaSFRActionDescr[0].sLong, "");
    EXPECT_EQ(gaSFRActionDescr[1].sLong, Lang("WQS", "actstop"));
    EXPECT_EQ(gaSFRActionDescr[11].sLong, LangWithParams("WQS", "actstopall", "Esc"));
    EXPECT_EQ(gaSFRActionDescr[12].sLong, LangWithParams("WQS", "actpauseall", "Ctrl+U"));
    // Keys the user assigned are the ones the texts name.
    for (auto& sc : gaShortcutsMain) {
        if (sc.sFunction == "FnStopAll") sc.sShortcutStr = "F8";
        if (sc.sFunction == "FnPauseResumeAll") sc.sShortcutStr = "Ctrl+P";
    }
    loadSFRActionDescrs();
    EXPECT_EQ(gaSFRActionDescr[11].sLong, LangWithParams("WQS", "actstopall", "F8"));
    EXPECT_EQ(gaSFRActionDescr[12].sLong, LangWithParams("WQS", "actpauseall", "Ctrl+P"));
    // A cleared key leaves the key's part out, in any language's layout.
    for (auto& sc : gaShortcutsMain)
        if (sc.sFunction == "FnStopAll" || sc.sFunction == "FnPauseResumeAll") sc.sShortcutStr = "";
    loadSFRActionDescrs();
    EXPECT_EQ(gaSFRActionDescr[11].sLong, "STOP ALL");
    EXPECT_EQ(gaSFRActionDescr[12].sLong, "PAUSE/RESUME ALL");
    LoadLanguage("JP", 0);
    loadSFRActionDescrs();
    EXPECT_EQ(gaSFRActionDescr[11].sLong, "全停止");
    LoadLanguage("ENUS", 0);
    EXPECT_EQ(gaSFRCueTypeDescr[12].sLong, "");
    EXPECT_EQ(gaSFRCueTypeDescr[2].sLong, Lang("WQS", "cueAllAud"));
}

TEST(StartUpPhases, FileFiltersFollowTheSystemAndPlugIns)
{
    getOSVersion();  // the AAC and M4A entries depend on the system version
    gsAudioPluginExts = "";
    // The types' names in the chosen language's words.
    LoadLanguage("DE", 0);
    setFileTypeList();
    EXPECT_EQ(gsMidiFilter, "MIDI-Dateien|*.mid");
    EXPECT_EQ(gsAudioFilter.rfind("Alle Audiodateien|*.wav;", 0), 0u) << gsAudioFilter;
    EXPECT_EQ(gsAudioFilter.substr(gsAudioFilter.size() - 25), "AIFF-Dateien|*.aif;*.aiff");
    EXPECT_NE(gsVideoImageFilter.find("|Bilddateien|*.bmp;"), std::string::npos) << gsVideoImageFilter;
    EXPECT_NE(gsVideoImageFilter.find("|Alle Dateien (*.*)|*.*"), std::string::npos);
    LoadLanguage("ENUS", 0);
    setFileTypeList();
    EXPECT_EQ(gsMidiFilter, "MIDI Files|*.mid");
    EXPECT_EQ(gsAudioFilter.rfind("All Audio Files|*.wav;*.mp3;*.wma;*.aac;*.m4a;*.ogg;*.aif;*.aiff|", 0), 0u);
    EXPECT_EQ(gsAudioFilter.substr(gsAudioFilter.size() - 23), "AIFF Files|*.aif;*.aiff");
    EXPECT_NE(gsVideoImageFilter.find("|All Files (*.*)|*.*"), std::string::npos);
    // The plug-ins' formats: their patterns among all audio files, and a
    // group each under the format's own name.
    loadAudioPluginFormats();
    setFileTypeList();
    EXPECT_EQ(gsAudioList, "wav,mp3,wma,aac,m4a,ogg,aif,aiff,flac,opus");
    EXPECT_NE(gsAudioFilter.find(";*.aiff;*.flac;*.opus|"), std::string::npos) << gsAudioFilter;
    const std::string sPlugInGroups = "|AIFF Files|*.aif;*.aiff|FLAC (*.flac)|*.flac|Opus (*.opus)|*.opus";
    ASSERT_GE(gsAudioFilter.size(), sPlugInGroups.size());
    EXPECT_EQ(gsAudioFilter.substr(gsAudioFilter.size() - sPlugInGroups.size()), sPlugInGroups);
    gsAudioPluginExts = gsExtraAudioFilter = gsExtraAudioPatterns = "";
}

TEST(StartUpPhases, PhaseTwoStartsTheGuardTimesAtTheStartTime)
{
    // A change time left over from before the start (an earlier run of the
    // phase) would make a recovery file due at once: it starts again at the
    // start time. A change the opening at start made since (an older file's
    // version question) is kept, so its recovery file follows.
    struct tyCase { int64_t qChangedBefore, qChangedAfter; } aCases[] = {{99, 123456}, {999999, 999999}};
    for (const tyCase& c : aCases) {
        gqStartTime = 123456;
        gqLastChangeTime = c.qChangedBefore;
        gnRecoveryFileTime = 7;
        gqStatusBaseTime = 1;
        gsAppPath = "/opt/jix/libexec/jixplay/";
        jixtest::emptyRecords(4);  // the Go button looks at the cue to go
        ASSERT_TRUE(jixtest::startGuiOffscreen());  // the recent-file menus are built
        initialisePart2();
        EXPECT_EQ(gqLastChangeTime.load(), c.qChangedAfter) << "changed at " << c.qChangedBefore;
        // Not due before the start: the timer starts at the start time, or
        // later when the save state found nothing to save and dropped the
        // recovery file.
        EXPECT_GE(gnRecoveryFileTime.load(), gqStartTime) << "changed at " << c.qChangedBefore;
        EXPECT_EQ(gqStatusBaseTime, 123456);
    }
    EXPECT_EQ(gsHelpFile, "/opt/jix/share/doc/jixplay/jixplay-help.html") << "among the program's documents";
    EXPECT_EQ(gnMinSlideTime, 50);
    EXPECT_EQ(gdMinSlideTime, 50.0);
}

// The start's summary of the cue control gives way to the show's next
// report (a text a control-send cue sent, a message received) rather than
// hiding it for its sixteen seconds.
TEST(StartUpPhases, TheCueControlSummaryGivesWayToTheShowsNextReport)
{
    gsAppPath = "/opt/jix/libexec/jixplay/";
    jixtest::emptyRecords(4);
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    const jixtest::MidiCueControl midi;
    initialisePart2();
    EXPECT_EQ(gsStatusText.rfind("MIDI Control Enabled.", 0), 0u) << gsStatusText;
    WMN_setStatusField("Q1 sent", 2, 0);
    EXPECT_EQ(gsStatusText, "Q1 sent");
    WMN_setStatusField("", 0, 0);
}
