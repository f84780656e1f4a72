// The writer discipline and the value forms of the preferences file.
#include "mainwin/PrefsFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

// Path the damaged file was moved to, or empty while none has been moved. Only a rename that
// succeeded sets it.
std::string gsPrefsCorruptFile;

namespace {

std::string gsPrefsCorruptWarned;  // the kept file already told of

// Whether the bytes from i on are UTF-8 throughout.
bool isUtf8(const std::string& s, std::size_t i)
{
    // Each pass takes one character: the lead byte gives the number of bytes that must follow. C0,
    // C1 and F5 upwards cannot start a UTF-8 character and fail, as does a stray continuation
    // byte.
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t nMore = 0;
        if (c < 0x80) nMore = 0;
        else if (c >= 0xC2 && c <= 0xDF) nMore = 1;
        else if ((c & 0xF0) == 0xE0) nMore = 2;
        else if (c >= 0xF0 && c <= 0xF4) nMore = 3;
        else return false;
        // The lead byte and its nMore followers must all be there: with 2 bytes left and nMore 2,
        // the text is cut short and fails. This also keeps s[i + k] below within the string.
        if (s.size() - i <= nMore) return false;
        for (std::size_t k = 1; k <= nMore; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += nMore + 1;
    }
    return true;
}

// A preferences file is text: a NUL byte (blocks of zeros left by a crash or
// a disk fault) or, after the UTF-8 mark, bytes that are not UTF-8 show that
// it was damaged. Only a regular file is judged; anything else is not read.
bool isDamagedPrefsFile(const std::string& sPath)
{
    // With the error code passed, a missing or unreachable path gives false here instead of an
    // exception, and the opening goes on to deal with it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sPath, ec)) return false;
    std::ifstream in(sPath, std::ios::binary);
    if (!in) return false;
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A NUL counts as damage with or without the UTF-8 mark. Bytes that are not UTF-8 count only
    // after the mark, so an unmarked file in another encoding passes, and so does an empty one.
    if (s.find('\0') != std::string::npos) return true;
    return s.compare(0, 3, "\xEF\xBB\xBF") == 0 && !isUtf8(s, 3);
}

// A name beside the file, not yet taken, under which a damaged file is kept.
std::string corruptKeepName(const std::string& sPath)
{
    std::error_code ec;
    std::string s = sPath + ".corrupt";
    // The first name tried ends in .corrupt, then come .corrupt2, .corrupt3 and so on, so files
    // kept earlier are not replaced. If exists fails it gives false, which ends the search.
    for (int n = 2; std::filesystem::exists(s, ec); ++n) s = sPath + ".corrupt" + std::to_string(n);
    return s;
}

// The damaged file goes aside so that the next save cannot overwrite the
// user's settings before anyone has looked at them; this run has the defaults.
void keepDamagedPrefsFile(const std::string& sPath)
{
    const std::string sKeep = corruptKeepName(sPath);
    std::error_code ec;
    std::filesystem::rename(sPath, sKeep, ec);
    // After a failed rename the name stays as it was, so the user is not told of a copy that does
    // not exist.
    if (!ec) gsPrefsCorruptFile = sKeep;
}

}  // namespace

void warnIfPrefsFileWasDamaged()
{
    // Tells of each kept file once: later calls return here until another file has been set aside.
    if (gsPrefsCorruptFile.empty() || gsPrefsCorruptFile == gsPrefsCorruptWarned) return;
    // Noted before the message is shown, so that a call arriving while it is up would not show it
    // again.
    gsPrefsCorruptWarned = gsPrefsCorruptFile;
    const std::string sText = LangWithParams("Init", "PrefsCorruptKept", prefsFilePath(), gsPrefsCorruptFile);
    jixMessageRequester("JIX 11", sText, MB_ICONWARNING);
}

// Opens the preferences file and sets gbPrefsOpen to the outcome. With bCreateWhenMissing off, a
// missing file makes it return false.
bool openPrefsFile(bool bCreateWhenMissing)
{
    const std::string sPath = prefsFilePath();
    // Must come before iniOpen: once the damaged file has been renamed the path is free, and a
    // writer gets a new file there through the create step below.
    if (isDamagedPrefsFile(sPath)) keepDamagedPrefsFile(sPath);
    bool ok = iniOpen(sPath, IniForm::Prefs);
    // Creates only where nothing exists at the path. A file that is there but would not open is
    // left alone, not replaced by an empty one.
    if (!ok && bCreateWhenMissing && !sysPathExists(sPath)) ok = iniCreate(sPath, IniForm::Prefs);
    gbPrefsOpen = ok;
    return ok;
}

// The flag goes down even when iniClose reports failure, so the next writer opens the file afresh.
// The result tells whether the closing succeeded.
bool closePrefsFile()
{
    const bool bWritten = iniClose();
    gbPrefsOpen = false;
    return bWritten;
}

// Starts a write that may lie inside another. The state returned records whether the file was
// already open and which group was selected, and has to be handed to endPrefsWrite; the caller
// checks bOpen before writing.
tyPrefsWriteState beginPrefsWrite()
{
    tyPrefsWriteState r;
    r.bWasOpen = gbPrefsOpen;
    r.sPrevGroup = gsPrefsGroup;
    // Inside an outer writer nothing is opened again; iniIsOpen only confirms that a file really
    // is open behind the flag.
    r.bOpen = r.bWasOpen ? iniIsOpen() : openPrefsFile(true);
    return r;
}

// Every change of group has to go through here: gsPrefsGroup is what a nested writer restores at
// its end, and a direct iniSelectGroup would leave it naming the wrong group.
void selectPrefsGroup(const std::string& sGroup)
{
    iniSelectGroup(sGroup);
    gsPrefsGroup = sGroup;
}

// Only the writer that opened the file closes it. A nested one puts the outer writer's group back,
// so that its next keys do not land in the wrong group, and its true does not yet mean that the
// file is written.
bool endPrefsWrite(const tyPrefsWriteState& rState)
{
    if (rState.bWasOpen) {
        if (!rState.sPrevGroup.empty()) selectPrefsGroup(rState.sPrevGroup);
        return true;  // the outer writer writes the file out
    }
    return rState.bOpen && closePrefsFile();
}

// The write helpers name no group: the key goes to the one selected last, so selectPrefsGroup has
// to come first.
void writePrefText(const std::string& sKey, const std::string& sValue) { iniWriteString(sKey, sValue); }

void writePrefInt(const std::string& sKey, int nValue) { iniWriteLong(sKey, nValue); }

void writePrefFlag(const std::string& sKey, bool bValue) { iniWriteLong(sKey, bValue ? 1 : 0); }

void writePrefReal(const std::string& sKey, double dValue)
{
    // Formatted by hand: the number locale in force may write a comma.
    const double dAbs = dValue < 0 ? -dValue : dValue;
    // Rounded to whole millionths before it is split, so a carry reaches the integer part:
    // 0.9999996 becomes 1000000 and is written as 1.000000, while 1.25 gives 1.250000.
    const long long nMicro = std::llround(dAbs * 1000000.0);
    char buf[48];
    // The sign is written apart because the digits come from the absolute value. A value that
    // rounds to nothing, such as -0.0000004, is written as 0.000000 without a minus.
    std::snprintf(buf, sizeof buf, "%s%lld.%06lld", dValue < 0 && nMicro != 0 ? "-" : "", nMicro / 1000000,
                  nMicro % 1000000);
    writePrefText(sKey, buf);
}

void removePrefKey(const std::string& sKey) { iniRemoveKey(sKey); }

// A cleared flag removes its key instead of writing 0, so an earlier 1 does not stay behind.
void writePrefFlagWhenSet(const std::string& sKey, bool bValue)
{
    if (bValue) writePrefFlag(sKey, true);
    else removePrefKey(sKey);
}

void writePrefTextOrRemove(const std::string& sKey, const std::string& sValue)
{
    if (sValue.empty()) removePrefKey(sKey);
    else writePrefText(sKey, sValue);
}

void writeShortcutGroup(const std::string& sGroup, const std::vector<tyShortcut>& aShortcuts)
{
    selectPrefsGroup(sGroup);
    for (const tyShortcut& r : aShortcuts) {
        // Only shortcuts that differ from their default are kept in the file. One the user has
        // emptied still differs from a default that is not empty, so it is written as empty text
        // and not removed.
        if (r.sShortcutStr == r.sDefaultShortcutStr) removePrefKey(r.sFunction);
        else writePrefText(r.sFunction, r.sShortcutStr);
    }
}

namespace {

void writeVersionAndMode()
{
    selectPrefsGroup("Version");
    writePrefText("Version", JIX_VERSION);
    writePrefInt("Build", grBuild.nBuildDate);
    selectPrefsGroup("OperMode");
    writePrefText("OperMode", decodeOperMode(gnOperMode));
}

// The first of two passes over this group; writeGeneralOptionsSecond selects it again for the
// remaining keys.
void writeGeneralOptionsFirst()
{
    const tyGeneralOptions& g = grGeneralOptions;
    selectPrefsGroup("GeneralOptions");
    // The swap in force at this run's start, not the one chosen since.
    writePrefFlagWhenSet("PrevSwapSetting", gbSwapMonitors);
    // Only assignment 1 is stored. With any other value the key goes, so that an old entry does
    // not outlive the change.
    if (g.nFaderAssignments == 1) writePrefText("FaderAssignments", decodeFaderAssignments(1));
    else removePrefKey("FaderAssignments");
    writePrefText("DBIncrement", g.sDBIncrement);
}

// The grid on the screen holds the mode in force's column order and widths.
void refreshColLayoutFromGrid(int nMode)
{
    WMN_getGridLayoutString(nMode);
}

// Writes to the group its caller has selected. Both modes use the same key names, so without that
// selection one mode would overwrite the other's values.
void writeOperModeOptions(const tyOperModeOptions& o)
{
    writePrefText("ColorScheme", o.sColorScheme);
    writePrefText("CtrlPanelPos", decodeCtrlPanelPos(o.nCtrlPanelPos));
    writePrefText("MainToolbarInfo", decodeMainToolbarInfo(o.nMainToolbarInfo));
    writePrefFlag("ShowSubCues", o.bShowSubCues);
    writePrefFlag("ShowHiddenCues", o.bShowHiddenCues);
    writePrefInt("CueListFontSize", o.nCueListFontSize);
    writePrefFlag("HideCueList", o.bHideCueList);
    writePrefInt("CuePanelVerticalSizing", o.nCuePanelVerticalSizing);
    writePrefFlag("ShowHotkeyList", o.bShowHotkeyList);
    writePrefFlag("ShowHotkeyCuesInPanels", o.bShowHotkeyCuesInPanels);
    writePrefText("VisMode", decodeVisMode(o.nVisMode));
    writePrefText("PeakMode", decodePeakMode(o.nPeakMode));
    writePrefText("VUBarWidth", decodeVUBarWidth(o.nVUBarWidth));
    writePrefText("MonitorSize2", decodeMonitorSize(o.nMonitorSize));
    writePrefText("MTCDispLocn", decodeMTCDispLocn(o.nMTCDispLocn));
    writePrefText("TimerDispLocn", decodeTimerDispLocn(o.nTimerDispLocn));
    writePrefFlag("ShowMasterFader", o.bShowMasterFader);
    writePrefFlag("ShowNextManualCue", o.bShowNextManualCue);
    writePrefFlag("ShowTransportControls", o.bShowTransportControls);
    writePrefFlag("ShowFaderAndPanControls", o.bShowFaderAndPanControls);
    writePrefFlag("AllowDisplayTimeout", o.bAllowDisplayTimeout);
    writePrefFlag("ShowToolTips", o.bShowToolTips);
    writePrefFlag("ShowLvlCurvesPrim", o.bShowLvlCurvesPrim);
    writePrefFlag("ShowLvlCurvesOther", o.bShowLvlCurvesOther);
    writePrefFlag("ShowPanCurvesPrim", o.bShowPanCurvesPrim);
    writePrefFlag("ShowPanCurvesOther", o.bShowPanCurvesOther);
    writePrefInt("SplitterPosMain1", o.nSplitterPosMain1);
    writePrefText("MainGridColLayout2", o.sMainGridColLayout);
}

void writeOperModeGroups()
{
    const char* const aGroup[2] = {"OM_Design", "OM_Performance"};
    for (int nMode = 0; nMode < 2; ++nMode) {
        selectPrefsGroup(aGroup[nMode]);
        // Comes before the options are written, as they include the column layout. The grid shows
        // just the mode in force, so the other mode's layout is written from its record as it
        // stands.
        if (nMode == gnOperMode) refreshColLayoutFromGrid(nMode);
        writeOperModeOptions(gaOperModeOptions[nMode]);
    }
}

void writeEditingAndEditor()
{
    const tyEditingOptions& e = grEditingOptions;
    selectPrefsGroup("Editing");
    // An empty path leaves the key as it was: clearing a path in the options
    // does not forget the program chosen before.
    if (!e.sAudioEditor.empty()) writePrefText("AudioEditor", e.sAudioEditor);
    if (!e.sImageEditor.empty()) writePrefText("ImageEditor", e.sImageEditor);
    if (!e.sVideoEditor.empty()) writePrefText("VideoEditor", e.sVideoEditor);

    const tyEditorOptions& d = grEditorOptions;
    selectPrefsGroup("Editor");
    writePrefText("FavItems", d.sFavItems);
    writePrefInt("SplitterPosEditV", d.nSplitterPosEditV);
    writePrefInt("SplitterPosEditH", d.nSplitterPosEditH);
    writePrefFlag("ShowFileFoldersInEditor", d.bShowFileFoldersInEditor);
    writePrefText("GraphDisplayMode", decodeGraphDisplayMode(d.nGraphDisplayMode));
    writePrefFlag("EditShowLvlCurvesSel", d.bEditShowLvlCurvesSel);
    writePrefFlag("EditShowPanCurvesSel", d.bEditShowPanCurvesSel);
    writePrefFlag("EditShowLvlCurvesOther", d.bEditShowLvlCurvesOther);
    writePrefFlag("EditShowPanCurvesOther", d.bEditShowPanCurvesOther);
    writePrefFlag("LCPlayAtReqdLvlAndPan", d.bLCPlayAtReqdLvlAndPan);
    writePrefFlag("AutoScroll", d.bAutoScroll);
    // These last four values come from the editing options but are stored under Editor, the group
    // still selected here. Moved up beside the editor paths, they would land under Editing.
    writePrefInt("FileScanMaxLength", e.nFileScanMaxLength);
    writePrefFlagWhenSet("SaveAlwaysOn", e.bSaveAlwaysOn);
    writePrefFlagWhenSet("IgnoreTitleTags", e.bIgnoreTitleTags);
    writePrefFlagWhenSet("DisplayAllMidiIn", e.bDisplayAllMidiIn);
}

const char* timeFormatKeyword(int nTimeFormat)
{
    // Any number other than 1 or 2, zero included, is written as C.
    return nTimeFormat == 1 ? "A" : nTimeFormat == 2 ? "B" : "C";
}

void writeGeneralOptionsSecond()
{
    const tyGeneralOptions& g = grGeneralOptions;
    selectPrefsGroup("GeneralOptions");
    writePrefTextOrRemove("InitDir", namedInitDir());
    writePrefText("Language", g.sLanguage);
    // Name and size are written or removed as a pair. Tahoma 8 counts as the default and leaves no
    // keys, Tahoma 9 writes both, and an empty name removes both whatever the size.
    if (g.sDfltFontName.empty() || (g.sDfltFontName == "Tahoma" && g.nDfltFontSize == 8)) {
        removePrefKey("DfltFontName");
        removePrefKey("DfltFontSize");
    } else {
        writePrefText("DfltFontName", g.sDfltFontName);
        writePrefInt("DfltFontSize", g.nDfltFontSize);
    }
    writePrefFlagWhenSet("SwapMonitors1and2", g.bSwapMonitors1and2);
    writePrefFlag("DisableRightClickAsGo", g.bDisableRightClickAsGo);
    writePrefFlag("CtrlOverridesExclCue", g.bCtrlOverridesExclCue);
    writePrefInt("DoubleClickTime", g.nDoubleClickTime);
    writePrefFlag("ApplyTimeout", g.bApplyTimeout);
    writePrefInt("MaxPreOpenFiles", g.nMaxPreOpenFiles);
    writePrefInt("MaxPreOpenVideos", g.nMaxPreOpenVideos);
    writePrefInt("MaxPreOpenImages", g.nMaxPreOpenImages);
    writePrefText("TimeFormat", timeFormatKeyword(g.nTimeFormat));
    // Removes a key of this name from GeneralOptions only; the group called VideoDriver is
    // separate and is filled by writeVideoDriver.
    removePrefKey("VideoDriver");

    selectPrefsGroup("DTMA");
    writePrefFlagWhenSet("VideoCodecs", gnDTMAVideoCodecs != 0);
}

void writeRemoteAppOptions()
{
    const tyRAIOptions& r = grRAIOptions;
    selectPrefsGroup("RAIOptions");
    writePrefFlag("RAIEnabled", r.bRAIEnabled);
    // Any number but 1 is taken as 0, so the decoder is given no other value.
    writePrefText("NetworkProtocol", decodeNetworkProtocol(r.nNetworkProtocol == 1 ? 1 : 0));
    writePrefTextOrRemove("LocalIPAddr", r.sLocalIPAddr);
    writePrefInt("LocalPort", r.nLocalPort);
}

// A buffer length applies only under the "User" option; otherwise its key
// goes, so that a reader never meets a stale length.
void writeUserLength(const std::string& sOptionKey, const std::string& sOption, const std::string& sLengthKey,
                     int nLength)
{
    writePrefText(sOptionKey, sOption);
    // The match is exact: a length is written beside "User" alone, and under any other option a
    // length from an earlier save is removed.
    if (sOption == "User") writePrefInt(sLengthKey, nLength);
    else removePrefKey(sLengthKey);
}

void writeAudioDriver()
{
    const tyDriverSettings& d = grDriverSettings;
    selectPrefsGroup("AudioDriverBASS");
    writePrefFlag("SWMixer", d.bSWMixer);
    writePrefFlag("NoFloat", d.bNoFloat);
    writePrefFlag("Force8Speakers", d.bForce8Speakers);
    writePrefFlag("Swap34with56", d.bSwap34with56);
    writePrefFlag("UseBASSMixer", d.bUseBASSMixer);
    writePrefFlag("IgnoreAsio", d.bIgnoreASIO);
    writePrefInt("FileBufLen", d.nFileBufLen);
    writeUserLength("PlaybackBufOption", d.sPlaybackBufOption, "PlaybackBufLength", d.nPlaybackBufLength);
    writeUserLength("UpdatePeriodOption", d.sUpdatePeriodOption, "UpdatePeriodLength", d.nUpdatePeriodLength);
    writePrefInt("SampleRate", d.nSampleRate);
    writePrefInt("LinkSyncPoint", d.nLinkSyncPoint);
}

// These numbers are compared with nVideoPlaybackLibrary and also passed to decodeVideoRenderer, so
// they have to agree with both.
constexpr int kLibXVideo = 2, kLibDirectShow = 3, kLibTVG = 4;

void writeVideoDriver()
{
    const tyVideoDriver& v = grVideoDriver;
    selectPrefsGroup("VideoDriver");
    writePrefText("VideoLibrary114", decodeVideoLibrary(v.nVideoPlaybackLibrary));
    // Only the renderer of the library in use is written. The keys of the other two are not
    // touched, so what the file holds for them outlasts a change of library.
    if (v.nVideoPlaybackLibrary == kLibDirectShow)
        writePrefText("VideoRenderer", decodeVideoRenderer(v.nDShowVideoRenderer, kLibDirectShow));
    if (v.nVideoPlaybackLibrary == kLibXVideo)
        writePrefText("XVRenderer", decodeVideoRenderer(v.nXVRenderer, kLibXVideo));
    if (v.nVideoPlaybackLibrary == kLibTVG) {
        writePrefText("TVGVideoRenderer", decodeVideoRenderer(v.nTVGVideoRenderer, kLibTVG));
        writePrefFlag("TVGUse2DDrawingForImages", v.bTVGUse2DDrawingForImages);
    }
    // Only screens present now: the split of a screen not attached at this
    // run is kept as it stands.
    for (int i = 0; i <= v.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; ++i) {
        const tySplitScreenInfo& e = v.aSplitScreenInfo[i];
        if (e.nCurrentMonitorIndex < 0) continue;
        // The key holds both the display number and the real screen size, so the same display at
        // another size has an entry of its own.
        const std::string sKey = "SplitScreenCount_" + std::to_string(e.nDisplayNo) + ":" + e.sRealScreenSize;
        // A key read under another spelling (a number with leading zeros)
        // would be left beside this one and read again at the next start.
        if (!e.sPrefsKey.empty() && upperCaseText(e.sPrefsKey) != upperCaseText(sKey)) removePrefKey(e.sPrefsKey);
        // A count below 2 means no split and is stored as no key at all. A screen split in 3 and
        // later set back to 1 thus loses its entry.
        if (e.nSplitScreenCount >= 2) writePrefInt(sKey, e.nSplitScreenCount);
        else removePrefKey(sKey);
    }

    const tyDriverSettings& d = grDriverSettings;
    selectPrefsGroup("AudioDriverRU-D");
    writePrefFlag("SMSForceSingleThreading", d.bSMSForceSingleThreading);
    writePrefInt("MinPChansNonHK", d.nMinPChansNonHK);
}

void writeWindowsPart()
{
    selectPrefsGroup("Windows");
    // The two scales are kept or dropped together: with X at 1.25 and Y at 1.0 both are written,
    // as 1.250000 and 1.000000.
    if (_ScaleDPI_X_ == 1.0 && _ScaleDPI_Y_ == 1.0) {
        removePrefKey("ScaleDPI_X");
        removePrefKey("ScaleDPI_Y");
    } else {
        writePrefReal("ScaleDPI_X", _ScaleDPI_X_);
        writePrefReal("ScaleDPI_Y", _ScaleDPI_Y_);
    }
    writePrefFlagWhenSet("FadersDisplayed", gbFadersDisplayed);
}

}  // namespace

// Writes all the groups in one open and close, or within an outer writer that already has the file
// open. Each step selects its own group, so none relies on the one left selected by the step
// before.
bool savePreferences()
{
    const tyPrefsWriteState rState = beginPrefsWrite();
    if (!rState.bOpen) return false;  // neither opened nor created: this save is dropped
    writeVersionAndMode();
    writeGeneralOptionsFirst();
    writeOperModeGroups();
    writeEditingAndEditor();
    writeGeneralOptionsSecond();
    writeRemoteAppOptions();
    writeAudioDriver();
    writeVideoDriver();
    writeShortcutGroup("Shortcuts", gaShortcutsMain);
    writeShortcutGroup("ShortcutsEditor", gaShortcutsEditor);
    savePreferencesForFavFiles();
    writeWindowsPart();
    // When this call opened the file, the result is that of closing it, so a failure reported
    // there reaches the caller.
    return endPrefsWrite(rState);
}
