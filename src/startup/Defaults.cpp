/*
 * Fills the records that new cues, sub-cues, items, devices and productions start from.
 * setIndependantDefaults runs the private fill functions in an order that matters, since many
 * records are built from ones filled earlier: serial, MIDI and DMX defaults go into the
 * production, level points into the item, and the memo settings come from the sub-cue. For
 * sub-cues and items the independent record is filled first, then copied to the working template,
 * and that to the template for new ones. Each copy is taken at that moment, so a default has to be
 * set before the copy that should carry it.
 */
#include "startup/Defaults.h"

#include "prodfile/CueFileHandler.h"

#include "devmap/DevMapHandler.h"
#include "playback/Housekeeping.h"

#include <cmath>
#include <string>

#include "common/Levels.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"

// Until setIndependantDefaults has run, these hold just what their types' own initialisers give
// them, not the defaults set below.
tyCue grCueDef;
tySub grSubIndepDef;
tySub grSubDef;
tyAud grAudIndepDef;
tyAud grAudDef;
tySub grSubNew;
tyAud grAudNew;
tyLvlPt grLvlPtDef;
tyLvlPtItem grLvlPtItemDef;
tyEDCueItem grEDCueItemDef;
tyLastMemo grLastMemo;
tyProd grProdDef;
tyMidiCommand grMidiCommandDef;
tyDMXCommand grDMXCommandDef;
tyRS232 grRS232Def;
tyDevMap grDevMapDef;
tyDev grDevDef;
tyDevGrp grDevGrpDef;
tyFileData grFileDataDef;

namespace {

// The translated name of the default video audio device, kept here because both fillSubIndepDef
// and fillProdDef need it. It must be set before either runs.
std::string gsDefVidAudDevText;

// Trim text "0" with its factor, level 0.0 with its text, centre pan, for
// every per-device slot of a sub-cue.
void setSubDeviceDefaults(tySub& s)
{
    // Each number and its text are derived one from the other, so that they cannot disagree: the
    // trim factor comes from the trim text, while the level text comes from the level number. To
    // change a default, change the source of the pair and leave the conversion in place.
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
        s.sPLDBTrim[d] = "0";
        s.fPLTrimFactor[d] = dbTrimStringToFactor(s.sPLDBTrim[d]);
        s.fPLMastBVLevel[d] = 0.0f;
        s.sPLMastDBLevel[d] = levelToDBString(s.fPLMastBVLevel[d], false, false);
        s.fPLPan[d] = 0.0f;
        s.bDisplayPan[d] = true;
        s.nPLBassDevice[d] = -1;
        s.bLCInclude[d] = true;
        s.fLCReqdLevel[d] = 0.0f;
        s.sLCReqdDBLevel[d] = levelToDBString(s.fLCReqdLevel[d], false, false);
        s.fLCReqdPan[d] = 0.0f;
        s.fLCInitBVLevel[d] = 0.88f;
        s.fLCInitPan[d] = 0.0f;
    }
}

// The whole record is reset first, so a member not named here falls back to its type's own
// initialiser. Pointers and indexes get -1 because 0 is a valid index.
void fillCueDef()
{
    tyCue& c = grCueDef;
    c = tyCue{};
    c.nCueId = -1;
    c.nFirstSubIndex = -1;
    c.nActivationMethod = JIX_ACT_MAN;
    // Copied from the line above so that the requested method starts equal to the actual one; the
    // enabled state below is paired in the same way.
    c.nActivationMethodReqd = c.nActivationMethod;
    c.nAutoActCueSelType = 0;
    c.nAutoActCuePtr = -1;
    c.nAutoActPosn = 0;
    c.nAutoActTime = JIX_TIME_NOT_SET;
    c.bEnabled = true;
    c.bCueCurrentlyEnabled = c.bEnabled;
    c.bWarningBeforeEnd = true;
    c.nHideCueOpt = 0;
    c.nTODStartDate = -1;
    c.nGridTimeShown = 99999999;
    c.bUseCas = true;
    c.bLockMixerStreams = true;
    c.nCalledBySubPtr = -1;
}

// Needs gsDefVidAudDevText, and grEDCueItemDef for the rows of aEDCueItem. Its memo settings also
// become the first contents of grLastMemo, so a memo default changed here changes both.
void fillSubIndepDef()
{
    tySub& s = grSubIndepDef;
    s = tySub{};
    s.nSubId = -1;
    s.bExists = true;
    s.nCueIndex = s.nNextSubIndex = s.nPrevSubIndex = -1;
    s.nFirstAudIndex = s.nFirstPlayIndex = s.nLastPlayIndex = s.nCurrPlayIndex = -1;
    s.nSubRef = -1;
    s.nRelStartMode = JIX_RELSTART_NOT_SET;
    s.nRelStartTime = JIX_TIME_NOT_SET;
    for (int r = 0; r < JIX_MAX_SFR; ++r) {
        s.nSFRCueType[r] = 0;
        s.nSFRAction[r] = 0;
        s.nSFRSubNo[r] = -1;
        s.nSFRCuePtr[r] = s.nSFRSubPtr[r] = s.nSFRSubRef[r] = -1;
    }
    s.nSFRTimeOverride = JIX_TIME_NOT_SET;
    s.nPLFadeInTime = s.nPLFadeOutTime = JIX_TIME_NOT_SET;
    // The current fade times repeat the set ones, so these two lines must stay below the line that
    // sets nPLFadeInTime and nPLFadeOutTime.
    s.nPLCurrFadeInTime = s.nPLFadeInTime;
    s.nPLCurrFadeOutTime = s.nPLFadeOutTime;
    setSubDeviceDefaults(s);
    s.nOutputScreen = 2;
    s.sVideoLogicalAudioDev = gsDefVidAudDevText;
    s.nGaplessSeqPtr = -1;
    s.bLockMixerStreams = true;
    s.nLCSubNo = -1;
    s.nLCCuePtr = s.nLCSubPtr = s.nLCAudPtr = s.nLCSubRef = -1;
    s.bLCSameTime = true;
    s.nLCAbsRel = 0;
    s.nLCType = 1;
    s.bLCSameTimeUnset = true;
    s.aCtrlSend.reset();  // -1 params and indexes, CR on, LF off
    s.aDMXSendItem.reset();  // fade times not set
    s.nLTDefFadeAction = 1;
    s.nLTDefFadeUserTime = JIX_TIME_NOT_SET;
    s.nLTFadeOutOthersAction = 0;
    s.nLTFadeOutOthersUserTime = JIX_TIME_NOT_SET;
    s.nDMXControlPtr = -1;
    s.nMTCDuration = JIX_TIME_NOT_SET;
    s.nMTCPreRoll = 0;
    s.nMTCLinkedToAFSubPtr = -1;
    s.nCallCuePtr = -1;
    s.aEDCueItem.reset();  // each row as grEDCueItemDef, a default row
    s.bDoNotChgNext = false;
    s.bMemoContinuous = true;
    s.nMemoDisplayTime = JIX_TIME_NOT_SET;
    // Three colour parts packed into one number, the first in the lowest byte: 254, 255 and 153
    // give hexadecimal 99FFFE. The back colour of -1 on the next line cannot come from such
    // packing, which never gives a negative number with these three bytes.
    s.nMemoPageColor = 254 | (255 << 8) | (153 << 16);
    s.nMemoTextBackColor = -1;
    s.nMemoTextColor = 0;
    s.nMemoScreen = 1;
    s.bMemoResizeFont = true;
    s.nMemoAspectRatio = 1;
    // Halves go to the even neighbour, as the processor rounds by default
    // (561 x 1.5 = 841.5 gives 842).
    s.nMemoDesignWidth = static_cast<int>(std::nearbyint(561.0 * _ScaleDPI_X_));
    s.nMemoDisplayWidth = s.nMemoDisplayHeight = 0;
}

// The item default is completed first, because the loop below copies it into every slot of the
// point's aItem.
void fillLvlPtDefs()
{
    grLvlPtItemDef = tyLvlPtItem{};
    grLvlPtItemDef.bLvlPtItemInclude = true;
    grLvlPtItemDef.fLvlPtItemPan = 0.0f;
    grLvlPtDef = tyLvlPt{};
    grLvlPtDef.nLvlPtType = 5;
    grLvlPtDef.nLvlPtId = -1;
    grLvlPtDef.nLvlPtTime = 0;
    for (auto& i : grLvlPtDef.aItem) i = grLvlPtItemDef;
    grLvlPtDef.aItem.compact();
}

// Must run after fillLvlPtDefs, since the item's level points are copies of grLvlPtDef. Here
// bAudNewFile is false; the working template made from this record sets it to true.
void fillAudIndepDef()
{
    tyAud& a = grAudIndepDef;
    a = tyAud{};
    a.nAudId = -1;
    a.nAudNo = -1;
    a.bExists = true;
    a.nCueIndex = a.nSubIndex = a.nPrevAudIndex = a.nNextAudIndex = -1;
    a.nPrevPlayIndex = a.nNextPlayIndex = -1;
    a.nFileDataPtr = -1;
    a.nLinkedToAudPtr = a.nFirstLinkedAudPtr = -1;
    a.nLvlPtLvlSel = a.nLvlPtPanSel = 0;
    a.nCurrLvlPtIndex = -1;
    a.nLastAlpha = 100;
    a.bAudNewFile = false;
    a.nStartAt = a.nEndAt = a.nLoopStart = a.nLoopEnd = JIX_TIME_NOT_SET;
    // A negative start value keeps 0 free to mean a real position at the very beginning of the
    // file.
    a.qStartAtSamplePos = a.qEndAtSamplePos = a.qLoopStartSamplePos = a.qLoopEndSamplePos = -2;
    a.dStartAtCPTime = a.dEndAtCPTime = a.dLoopStartCPTime = a.dLoopEndCPTime = -2.0;
    a.nFadeInTime = a.nFadeOutTime = JIX_TIME_NOT_SET;
    a.nFadeInType = a.nFadeOutType = 1;
    a.nCurrFadeInTime = a.nFadeInTime;
    a.nCurrFadeOutTime = a.nFadeOutTime;
    a.nLoopXFadeTime = JIX_TIME_NOT_SET;
    a.nNumLoops = -2;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
        a.sDBTrim[d] = "0";
        a.fTrimFactor[d] = dbTrimStringToFactor(a.sDBTrim[d]);
        a.fSavedBVLevel[d] = 0.0f;
        a.sDBLevel[d] = levelToDBString(a.fSavedBVLevel[d], false, false);
        // The saved level is the source of the whole group: working, current and target levels all
        // follow from it, as does its text. A different default set in fSavedBVLevel therefore
        // reaches them all, provided this order is kept. The pan values follow fPan in the same
        // way.
        a.fBVLevel[d] = a.fSavedBVLevel[d];
        a.fPan[d] = a.fSavedPan[d] = 0.0f;
        a.fCurrLevel[d] = a.fBVLevel[d];
        a.fCurrPan[d] = a.fPan[d];
        a.fLCTargetLevel[d] = a.fBVLevel[d];
        a.fLCTargetPan[d] = a.fPan[d];
        a.bDisplayPan[d] = true;
        a.fDevReqdLevel[d] = -2.0f;
        a.nMixerStreamPtr[d] = a.nBassDevice[d] = a.nDevMapDevPtr[d] = -1;
        a.fInputBVLevel[d] = 0.0f;
        a.sInputDBLevel[d] = levelToDBString(a.fInputBVLevel[d], false, false);
        a.nInputDevMapDevPtr[d] = -1;
    }
    a.nTransType = 0;
    a.fRelLevel = 80.0f;
    a.nAspectRatioType = 0;
    a.nGaplessSeqPtr = a.nTimeLineId = a.nImageCachePtr = -1;
    a.nMonitorWindowId = a.nMidiPhysDevPtr = a.nLevelSetByLCSubPtr = -1;
    a.nLoopSyncPoint = a.nLoopEndSyncPoint = a.nPrimaryPChan = -1;
    // Keeps the number of points and replaces each with the default point, which has to be
    // finished by now.
    a.aPoint.assign(a.aPoint.size(), grLvlPtDef);
}

// Runs before fillProdDef, which copies the serial settings out of grRS232Def. Within it, the
// device map, device and device group records must all be complete before resetDevMapArrays
// spreads them over the tables.
void fillRS232AndDevMapDefs()
{
    grDevMapDef = tyDevMap{};
    grDevMapDef.nFirstDevIndex = grDevMapDef.nLastDevIndex = -1;
    grRS232Def = tyRS232{};  // 9600 baud, no parity, 8 data bits, 1 stop bit, XonXoff

    tyDev& d = grDevDef;
    d = tyDev{};
    d.nDevGrp = JIX_DEVGRP_NONE;
    d.nDevType = JIX_DEVTYPE_NONE;
    d.nDevMapId = d.nNextDevIndex = d.nPrevDevIndex = d.nDevId = d.nPhysDevPtr = -1;
    d.nBassDevice = d.nBassASIODevice = -1;
    d.nMidiPortNo = d.nNetworkControlPtr = -1;
    d.sDevDBLevel = "0.0";
    // The gain is worked out from the text set just above, so the shown value and the one used
    // agree. The input gain below is made the same way.
    d.fDevOutputGain = dbStringToLevel(d.sDevDBLevel);
    d.sInputDBLevel = "0.0";
    d.fInputGain = dbStringToLevel(d.sInputDBLevel);
    d.nInputLowCutFreq = 100;
    for (int b = 0; b < 2; ++b) {
        d.aInputEQBand[b].sEQGainDB = "0.0";
        d.aInputEQBand[b].fEQQ = 4.0f;
        // Gives band 0 the frequency 150 and band 1 the frequency 600; the gain text and Q are the
        // same for both.
        d.aInputEQBand[b].nEQFreq = (b == 0) ? 150 : 600;
    }
    d.nRemotePort = d.nLocalPort = -2;
    d.nNetworkSendAddCR = 1;
    d.nNetworkSendAddLF = 0;
    for (auto& m : d.aMidiCommand) m = tyMidiCommand{};
    d.nDMXTrgCtrl = 0;
    d.nDMXTrgValue = 255;
    d.aDMXCommandChannel.fill(-1);
    d.nDMXPort = 1;
    d.bDummy = false;

    grDevGrpDef = tyDevGrp{};
    grDevGrpDef.nDevType = JIX_DEVTYPE_NONE;
    grDevGrpDef.nGrpRTIndex1 = grDevGrpDef.nGrpRTIndex2 = -1;
    // Every entry of the device-map tables starts as these defaults.
    resetDevMapArrays();
}

// Writes the serial defaults straight into the members passed by reference, for both control send
// and cue control devices. Six of the seven parameters are int references, so two arguments in the
// wrong order would still compile; keep the order of the calls the same as here.
void copySerialDefaults(int& dataBits, float& stopBits, int& parity, int& baud, int& handshaking,
                        int& rts, int& dtr)
{
    dataBits = grRS232Def.nDataBits;
    stopBits = grRS232Def.fStopBits;
    parity = grRS232Def.nParity;
    baud = grRS232Def.nBaudRate;
    handshaking = grRS232Def.nHandshaking;
    rts = grRS232Def.nRTSEnable;
    dtr = grRS232Def.nDTREnable;
}

// Needs grRS232Def, grMidiCommandDef, grDMXCommandDef and the default video audio name to be
// filled already. It changes more than grProdDef: a default video audio device takes a number from
// gnLastDevId.
void fillProdDef()
{
    tyProd& p = grProdDef;
    p = tyProd{};
    p.nProdRef = -1;
    p.sTitle.clear();
    p.nDefDMXFadeTime = p.nDefFadeInTime = p.nDefFadeInTimeI = JIX_TIME_NOT_SET;
    p.nDefFadeOutTime = p.nDefFadeOutTimeI = p.nDefLoopXFadeTime = JIX_TIME_NOT_SET;
    p.nDefSFRTimeOverride = JIX_TIME_NOT_SET;
    p.nDefSFRAction = 0;
    p.nDefOutputScreen = 2;
    p.bLabelsUCase = true;
    p.nRunMode = 0;
    p.nVisualWarning = -2;
    p.nVisualWarningFormat = 0;
    p.nMaxDBLevel = 0;
    p.sMasterDBVolume = "0.0";
    p.fMasterLevel = dbStringToLevel(p.sMasterDBVolume);
    p.nMVIncrements = 30;
    // With 30 increments the step is 75 / 30 = 2.5 dB. The count must be set and above 0 here,
    // because for other counts the function hands back this very field, which is not yet filled.
    p.fMVIncrementDB = masterFaderStepDB(p.nMVIncrements);
    p.nCueLabelIncrement = 1;
    p.nResetTOD = -1;
    p.nFocusPoint = 0;
    p.nGridClickAction = 0;
    p.sTestDBLevel = "-6.0";
    p.fTestToneLevel = dbStringToLevel(p.sTestDBLevel);
    p.sVidAudTestDBLevel = "-6.0";
    p.fVidAudTestLevel = dbStringToLevel(p.sVidAudTestDBLevel);
    p.fPreviewLevel = 1.0f;
    p.nDevMapPtr = p.nDevMapCPtr = -1;

    // Converted once and shared by the audio, video audio and live input devices, so their level
    // number matches the text gsDfltDBLevel that is stored beside it.
    const float fDfltLevel = dbStringToLevel(gsDfltDBLevel);
    for (auto& e : p.aAudioLogicalDevs) {
        e = tyAudioLogicalDev{};
        e.sDfltDBTrim = "0";
        e.fDfltTrimFactor = dbTrimStringToFactor(e.sDfltDBTrim);
        e.sDfltDBLevel = gsDfltDBLevel;
        e.fDfltBVLevel = fDfltLevel;
    }
    for (int i = 0; i < JIX_MAX_VIDAUD_LOGICAL_DEV; ++i) {
        auto& e = p.aVidAudLogicalDevs[i];
        e = tyVidAudLogicalDev{};
        // Only the first slot becomes a real device, and only when the language supplies a name
        // for it. The counter is raised before use, so with 7 as the last id this device gets 8.
        // The other slots still get their level and trim below.
        if (i == 0 && !gsDefVidAudDevText.empty()) {
            e.sLogicalDev = gsDefVidAudDevText;
            e.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
            e.nNumChans = 2;
            e.bAutoInclude = true;
            e.nDevId = ++gnLastDevId;
        }
        e.sDfltDBLevel = gsDfltDBLevel;
        e.fDfltBVLevel = fDfltLevel;
        e.sDfltDBTrim = "0";
        e.fDfltTrimFactor = dbTrimStringToFactor(e.sDfltDBTrim);
    }
    for (auto& e : p.aVidCapLogicalDevs) e = tyVidCapLogicalDev{};
    for (auto& e : p.aLiveInputLogicalDevs) {
        e = tyLiveInputLogicalDev{};
        e.sDfltInputDevDBLevel = gsDfltDBLevel;
        e.fDfltInputDevLevel = fDfltLevel;
    }
    for (auto& e : p.aLightingLogicalDevs) e = tyLightingLogicalDev{};
    for (auto& e : p.aCtrlSendLogicalDevs) {
        e = tyCtrlSendLogicalDev{};
        e.nRemoteDev = 0;
        e.nNetworkProtocol = 0;
        e.nNetworkRole = 0;
        e.bReplyMsgAddCR = true;
        e.bReplyMsgAddLF = false;
        e.nDelayBeforeReloadNames = 100;
        e.nMaxMsgResponse = -1;
        e.nDelay = JIX_TIME_NOT_SET;
        copySerialDefaults(e.nDataBits, e.fStopBits, e.nParity, e.nBaudRate, e.nHandshaking,
                           e.nRTSEnable, e.nDTREnable);
    }
    for (int i = 0; i < JIX_MAX_CUE_CTRL_LOGICAL_DEV; ++i) {
        auto& e = p.aCueCtrlLogicalDevs[i];
        e = tyCueCtrlLogicalDev{};
        // The names count from 1 while the slots count from 0, so slot 0 is "C1".
        e.sLogicalDev = "C" + std::to_string(i + 1);
        for (auto& m : e.aMidiCommand) m = grMidiCommandDef;
        e.nRemoteDev = 0;
        e.nNetworkProtocol = 0;
        // Differs from the control send devices above, which start with role 0, so the two loops
        // cannot share one set of network defaults.
        e.nNetworkRole = 1;
        e.nDMXPref = 0;
        e.nDMXTrgCtrl = 0;
        e.nDMXTrgValue = 255;
        e.aDMXCommand.fill(grDMXCommandDef.nDMXChannel);
        copySerialDefaults(e.nDataBits, e.fStopBits, e.nParity, e.nBaudRate, e.nHandshaking,
                           e.nRTSEnable, e.nDTREnable);
    }
}

// The two members set to -1 are not touched by setLastMemoFromSub, so they are given their values
// here. The rest comes from the default sub-cue, which must be filled before this runs.
void fillLastMemo()
{
    grLastMemo = tyLastMemo{};
    grLastMemo.nMemoSubPtr = -1;
    grLastMemo.nMemoWindowRT = -1;
    setLastMemoFromSub(grSubIndepDef);
}

}  // namespace

// Copies the memo settings one by one and leaves the other members of grLastMemo as they were. A
// new memo setting is passed on to the next memo only if it gets a line here as well.
void setLastMemoFromSub(const tySub& s)
{
    grLastMemo.bMemoContinuous = s.bMemoContinuous;
    grLastMemo.nMemoDisplayTime = s.nMemoDisplayTime;
    grLastMemo.nMemoDisplayWidth = s.nMemoDisplayWidth;
    grLastMemo.nMemoDisplayHeight = s.nMemoDisplayHeight;
    grLastMemo.nMemoPageColor = s.nMemoPageColor;
    grLastMemo.nMemoTextBackColor = s.nMemoTextBackColor;
    grLastMemo.nMemoTextColor = s.nMemoTextColor;
    grLastMemo.nMemoScreen = s.nMemoScreen;
    grLastMemo.bMemoResizeFont = s.bMemoResizeFont;
}

// Seam: the run-time tables of other subsystems that also take first values
// here (media state, video targets, timecode control, mixer and gapless
// streams, graph colours, MIDI port and network control entries, remote-app
// interface, DMX fades, editor choices) are filled when those subsystems
// bring their tables.
void setIndependantDefaults()
{
    // Comes first because the sub-cue and production defaults below use this name; the language
    // must be loaded by then.
    gsDefVidAudDevText = Lang("Init", "DefVidAudDev");
    setProdGlobals(true);

    fillRS232AndDevMapDefs();
    // The control surface starts with no ports (-1); the production loader
    // and the reader of its CtrlSetup element start from the same default.
    grCtrlSetupDef = tyCtrlSetup{};
    grCtrlSetup = grCtrlSetupDef;
    // These three are copied or read by the fills that follow: the first two by fillProdDef, the
    // third for the sub-cue's rows.
    grMidiCommandDef = tyMidiCommand{};
    grDMXCommandDef = tyDMXCommand{};
    grEDCueItemDef = tyEDCueItem{};
    fillProdDef();

    fillCueDef();
    fillSubIndepDef();
    compactLazyArrays(grSubIndepDef);
    // Taken after the independent record is complete, so a default added to fillSubIndepDef
    // reaches grSubDef, and through it grSubNew, with no further change.
    grSubDef = grSubIndepDef;
    compactLazyArrays(grSubDef);
    // Has to stand before the item fill, or the items' level points would be copies of an unfilled
    // point.
    fillLvlPtDefs();
    fillAudIndepDef();
    compactLazyArrays(grAudIndepDef);
    grAudDef = grAudIndepDef;
    compactLazyArrays(grAudDef);
    // Set after the copy from grAudIndepDef, which keeps false, and before the copy to grAudNew,
    // which therefore has true as well.
    grAudDef.bAudNewFile = true;
    grSubNew = grSubDef;
    grAudNew = grAudDef;
    // The production file's defaults: what the writer leaves out and the
    // reader starts each record from.
    setDefaultsForFile();

    grFileDataDef = tyFileData{};
    grFileDataDef.nMaxInnerWidth = 40000;
    fillLastMemo();
    // The first still image browsed or dropped is shown for 5 s and
    // cross-fades to the next item in 1 s; each image chosen since then
    // hands its own settings on.
    gbLastPicContinuous = false;
    gnLastPicEndAt = 5000;
    gnLastPicTransType = 1;
    gnLastPicTransTime = 1000;
}

// Examples: 30 increments give 2.5 dB and 60 give 1.25 dB. The test also keeps 0 from being used
// as a divisor. The fallback is read from grProdDef, so it has a useful value only once
// fillProdDef has run.
float masterFaderStepDB(int nIncrements) {
  return nIncrements > 0 ? 75.0f / static_cast<float>(nIncrements) : grProdDef.fMVIncrementDB;
}
