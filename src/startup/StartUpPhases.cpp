#include "startup/StartUpPhases.h"

#include <algorithm>
#include <filesystem>

#include "audio/BassChanInfo.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "audio/FileFormat.h"
#include "audio/DeviceState.h"
#include "control/ControlDevices.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "video/mmedia2.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/Shortcuts.h"
#include "editor/EditorShared.h"
#include "dialogs/ColorHandler.h"
#include "prodfile/ChangeState.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Splash.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "devmap/DevMapHandler.h"
#include "startup/ProdLevel.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/IconSets.h"
#include "ui/Images.h"
#include "ui/SideDatabaseImages.h"

int gnNextProdId = 0;
// One counter per kind for the records read from a file and those made in
// the editor alike: undo tells records apart by these ids. Cue ids start at
// 200001, sub-cue ids at 300001 and item ids at 400001, clear of every
// selector code that a combo's item data may hold.
int gnNextCueId = 200000;
int gnNextSubId = 300000;
int gnNextAudId = 400000;
int gnNextDevMapId = 0;
int gnNextLvlPtId = 0;
int gnNextSliderId = 0;

std::array<std::string, 25> gaCueStateText;
std::array<std::string, 25> gaCueStateTextForGrid;
std::array<int, 20> gaFavFileShortcut{};
std::array<tyDescrPair, 13> gaSFRActionDescr;
std::array<tyDescrPair, 13> gaSFRCueTypeDescr;

std::string gsMidiExt, gsMidiFilter;
std::string gsVideoImageList, gsVideoImageFilter;
std::string gsVideoList, gsVideoFilter;
std::string gsAudioList, gsAudioFilter;

bool gbMidiInEnabled = false, gbMidiOutEnabled = false, gbRS232InEnabled = false, gbRS232OutEnabled = false;
bool gbNetworkInEnabled = false, gbNetworkOutEnabled = false, gbDMXInEnabled = false, gbDMXOutEnabled = false;
bool gbDMXAvailable = false;
std::string gsHelpFile;
int gnMinSlideTime = 0;
double gdMinSlideTime = 0.0;
int gnSaveSettingsCount = 0;

std::array<std::array<tyHotkey, JIX_HOTKEY_KEYS>, JIX_HOTKEY_BANKS> gaHotkey;

namespace {

const char* const kCueStateName[25] = {
    "NOT_LOADED", "BUFFERING", "READY", "COUNTDOWN_TO_START", "COUNTDOWN_TO_START", "COUNTDOWN_TO_START",
    "WAITING_FOR_CONFIRM", "FADING_IN", "TRANS_FADING_IN", "PLAYING", "", "CHANGING_LEVEL", "RELEASING",
    "STOPPING", "PAUSED", "HIBERNATING", "TRANS_MIXING_OUT", "TRANS_FADING_OUT", "FADING_OUT", "READY",
    "STANDBY", "COMPLETED", "ERROR", "IGNORED", "STATE_NOT_SET",
};

std::string withoutEllipsis(std::string s)
{
    replaceAllText(s, "...", "");
    return trimBlanks(s);
}

void fillSFRCueTypeDescrs()
{
    for (int n = 0; n <= 12; ++n) {
        gaSFRCueTypeDescr[n] = tyDescrPair{};
        if (n == 0 || n == 12) continue;
        const std::string k = "cue" + decodeSFRCueType(n);
        gaSFRCueTypeDescr[n].sLong = Lang("WQS", k);
        gaSFRCueTypeDescr[n].sShort = Lang("WQS", k + "2");
    }
}

// The key a main-window function has now: the action texts are rebuilt
// whenever the shortcuts are set, so they name the key the user chose, as
// the Stop All button does.
std::string shortcutInForceOf(const std::string& sFunction)
{
    for (const auto& s : gaShortcutsMain)
        if (s.sFunction == sFunction) return s.sShortcutStr;
    return "";
}

// "a,b" -> ";*.a;*.b"
std::string asPatterns(const std::string& sList)
{
    std::string out;
    std::size_t start = 0;
    while (start < sList.size()) {
        std::size_t comma = sList.find(',', start);
        if (comma == std::string::npos) comma = sList.size();
        const std::string ext = trimBlanks(sList.substr(start, comma - start));
        if (!ext.empty()) out += ";*." + ext;
        start = comma + 1;
    }
    return out;
}

}  // namespace

namespace {

void setShortcutInfo(tyShortcut& s, const std::string& sFunction, const std::string& sDefaultShortcutStr,
                     int nFunctionNo, const std::string& sFunctionDescr)
{
    s.sFunction = sFunction;
    s.sDefaultShortcutStr = sDefaultShortcutStr;
    s.nFunctionNo = nFunctionNo;
    s.sFunctionDescr = sFunctionDescr;
}

}  // namespace

void setShortcutInfoMain(int nIndex, const std::string& sFunction, const std::string& sDefaultShortcutStr,
                         int nFunctionNo, const std::string& sFunctionDescr)
{
    setShortcutInfo(gaShortcutsMain[nIndex], sFunction, sDefaultShortcutStr, nFunctionNo, sFunctionDescr);
}

void setShortcutInfoEditor(int nIndex, const std::string& sFunction, const std::string& sDefaultShortcutStr,
                           int nFunctionNo, const std::string& sFunctionDescr)
{
    setShortcutInfo(gaShortcutsEditor[nIndex], sFunction, sDefaultShortcutStr, nFunctionNo,
                    withoutEllipsis(sFunctionDescr));
}

namespace {

// The action's text naming its key ("STOP ALL (= Esc)"); with the key cleared
// the key's part is left out rather than shown as "(= )".
std::string actionTextWithKey(const std::string& sKey, const std::string& sShortcut)
{
    if (!sShortcut.empty()) return LangWithParams("WQS", sKey, shortcutTextShown(sShortcut));
    std::string s = Lang("WQS", sKey);
    const std::size_t nAt = s.find("(= $1)");
    if (nAt == std::string::npos) return s;
    s.erase(nAt, 6);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void loadSFRActionDescrs()
{
    for (int n = 0; n <= 12; ++n) {
        gaSFRActionDescr[n] = tyDescrPair{};
        if (n == 0) continue;
        const std::string k = "act" + decodeSFRAction(n);
        // The key named as the language writes keys ("Strg+U").
        if (n == 11) gaSFRActionDescr[n].sLong = actionTextWithKey(k, shortcutInForceOf("FnStopAll"));
        else if (n == 12) gaSFRActionDescr[n].sLong = actionTextWithKey(k, shortcutInForceOf("FnPauseResumeAll"));
        else gaSFRActionDescr[n].sLong = Lang("WQS", k);
        gaSFRActionDescr[n].sShort = Lang("WQS", k + "2");
    }
}

void initHotkeyArray()
{
    for (auto& bank : gaHotkey) {
        for (int k = 0; k < JIX_HOTKEY_KEYS; ++k) {
            tyHotkey& h = bank[k];
            h.sHotkey = hotkeyIndexToText(k);
            h.sHotkeyLabel.clear();
            h.sCue.clear();
            h.nCuePtr = -1;
            h.nActivationMethod = 0;
            if (k <= 25) h.nVKey = 'A' + k;
            else if (k <= 34) h.nVKey = '1' + (k - 26);
            else if (k == 35) h.nVKey = '0';
            else h.nVKey = 112 + (k - 36);
        }
    }
}

void setFileTypeList()
{
    // The file types' names in the chosen language, as the file dialogs
    // around them speak it.
    const auto format = [](const std::string& sFormat) { return LangWithParams("Requesters", "FilterFormat", sFormat); };
    gsMidiExt = "mid";
    gsMidiFilter = format("MIDI") + "|*.mid";

    const std::string sImages = "bmp,jpg,jpeg,jp2,jpx,png";
    gsVideoList = "avi,wmv,asf,mpeg,mpg,mp4,mov,divx";
    gsVideoImageList = gsVideoList + "," + sImages;
    const std::string sVideoGroups = "|" + Lang("Requesters", "FilterWindowsVideo") + "|*.avi;*.wmv;*.asf|" +
                                     Lang("Requesters", "FilterMovie") + "|*.mpeg;*.mpg|" + format("MPEG-4") +
                                     "|*.mp4|" + format("Mov") + "|*.mov|" + format("DivX") + "|*.divx";
    const std::string sImageGroup = "|" + Lang("Requesters", "FilterImage") + "|" + asPatterns(sImages).substr(1);
    const std::string sAllFiles = "|" + Lang("Requesters", "FilterAllFiles") + " (*.*)|*.*";
    gsVideoImageFilter = Lang("Requesters", "FilterAllVideoImage") + "|" + asPatterns(gsVideoImageList).substr(1) +
                         sVideoGroups + sImageGroup + sAllFiles;
    gsVideoFilter = Lang("Requesters", "FilterAllVideo") + "|" + asPatterns(gsVideoList).substr(1) + sVideoGroups + sAllFiles;

    const bool bWin7 = gnOSVersion >= 80;
    gsAudioList = bWin7 ? "wav,mp3,wma,aac,m4a,ogg,aif,aiff" : "wav,mp3,wma,ogg,aif,aiff";
    std::string sAllAudio = Lang("Requesters", "FilterAllAudio") + "|" + asPatterns(gsAudioList).substr(1);
    if (!gsAudioPluginExts.empty()) {
        gsAudioList += "," + gsAudioPluginExts;
        sAllAudio += asPatterns(gsAudioPluginExts);
    }
    std::string sGroups = "|" + format("WAV") + "|*.wav|" + format("MP3") + "|*.mp3|" + format("WMA") + "|*.wma";
    if (bWin7) sGroups += "|" + format("AAC") + "|*.aac|" + format("M4A") + "|*.m4a";
    sGroups += "|" + format("OGG") + "|*.ogg|" + format("AIFF") + "|*.aif;*.aiff";
    // One group per plug-in format, under the name the plug-in gives it and
    // with all of that format's patterns.
    gsAudioFilter = sAllAudio + sGroups + gsExtraAudioFilter;
}

namespace {

// The built-in pictures in the order the windows expect their numbers. The
// memo panel loads its own set when it makes its tool bar; its place in the
// order is kept by the comment.
// Drawing needs the window layer, so nothing is drawn before it has started.
void catchBuiltInImages()
{
    if (!guiStarted()) return;
    catchMainToolBarImages();
    catchCueTypeImages();
    catchTransportControlImages();
    catchPreviewControlImages();
    catchSideBarImages();
    catchMiscellaneousImages();
    drawDropDownArrows();
    catchEditorCueListImages();
    catchEditorToolBarImages();
    // memo editor: with the memo editor
    resizeImagesForDPI();
    drawAudGraphMarkers();
}

}  // namespace

void initialisePart1A()
{
    nEditCuePtr = nEditSubPtr = nEditAudPtr = -99;
    gnNextProdId = 100000;
    gnNextCueId = 200000;
    gnNextSubId = 300000;
    gnNextAudId = 400000;
    gnNextDevMapId = 100;
    gnNextLvlPtId = 500;
    gnNextSliderId = 0;
    catchBuiltInImages();
}

void initialisePart1B()
{
    samInit();
    casInit();
    gbMidiInEnabled = gbMidiOutEnabled = gbRS232InEnabled = gbRS232OutEnabled = true;
    gbNetworkInEnabled = gbNetworkOutEnabled = gbDMXInEnabled = gbDMXOutEnabled = true;
    initColorHandler("");
    if (gpfnReinitFaderConstants) gpfnReinitFaderConstants();

    for (int n = 0; n <= 24; ++n) gaCueStateText[n] = *kCueStateName[n] ? Lang("CueState", kCueStateName[n]) : "";
    gaCueStateTextForGrid = gaCueStateText;

    initShortcutTables();
    initHotkeyArray();
    fillSFRCueTypeDescrs();
    loadSFRActionDescrs();

    // The grid row offset and the run-time cue markers start with the main
    // window's cue list, which holds them.
    gnLastCue = 0;
    gnCueEnd = 1;
    gnSaveSettingsCount = 0;
    clearArrayCueForMTC();

    if (!mmInit()) earlyCloseDown();

    initMidiControl();
    initRS232Control();
    initNetworkControl();
    initDMXControl();
    // The mixer-stream table (512 entries, no handles) comes with the audio
    // engine that owns it.
    loadArrayMidiDevs();
    initDevMapHandler();
    updateSplitScreenArray();
    populateScreenArray();
    gbDMXAvailable = gbFTD2XXAvailable;
    loadArrayDMXDevs();
    wireSideDatabaseImages();
    if (!gbTempDatabaseOpen) createTempDatabase();
}

void initialisePart2()
{
    // The help is a web page of the program's own, among its documents
    // (share/doc/jixplay beside libexec/jixplay, in the build as installed).
    gsHelpFile =
        std::filesystem::path(gsAppPath + "../../share/doc/jixplay/jixplay-help.html").lexically_normal().string();
    // The grid's highlighted row, the cue markers, the title, saving and
    // clipboard flags and the other guard times of the periodic work belong to
    // the main window and the media layer, which set them when they are built.
    // The recovery-file timer and the last production change both start at
    // the start time, so no recovery file is written before a change is made.
    // A change that opening the production at start already made (the
    // version question of an older file) is kept: its recovery file follows
    // as it would after an open later in the run.
    gnRecoveryFileTime = gqStartTime;
    gqLastChangeTime = std::max(gqLastChangeTime.load(), gqStartTime);
    gqStatusBaseTime = gqStartTime;
    initUndoItems();
    gdMinSlideTime = 50.0;
    gnMinSlideTime = 50;
    samAddRequest("initialisePart2", JIX_SAM_SET_TIME_BASED_CUES);
    setVidPicTargets();
    openNextCues(1, -1, -2, 0, 1, -1, 0);
    setCueDetailsInMain();
    setMenuRFL();
    setMenuFavFiles();

    std::string sSummary = cueControlStatusText();
    if (!sSummary.empty()) sSummary += ". ";
    // A summary only: the show's next report replaces it.
    if (gbDoTrace || gbDoSMSLog)
        WMN_setStatusField(sSummary + " Trace files in " + gsTraceFolderDisplay, 3, 6000, 1);
    else
        WMN_setStatusField(sSummary, 3, 16000, 1);
    if (gbFadersDisplayed) samAddRequest("initialisePart2", JIX_SAM_DISPLAY_FADERS);
    samAddRequest("initialisePart2", JIX_SAM_INIT_RAI);
    applyThreadExecutionState();
}
