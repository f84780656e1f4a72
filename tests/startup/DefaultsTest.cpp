/*
 * Checks the values that new records and settings hold after setIndependantDefaults, and after
 * initMixerStreamsArray for the mixer streams. Most of the tests turn each field and its expected
 * value into a pair of texts with ROW, and check compares the pairs and names the field that
 * differs. The records are globals shared by the whole test program, so the fixture builds the
 * defaults anew before each test. A test that changes something the defaults are built from, such
 * as the display scale or the language texts, has to build them again to see the effect and must
 * put the old value back itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "startup/Defaults.h"
#include "prodfile/CueFileLifecycle.h"
#include "common/Levels.h"
#include "startup/Lang.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"
#include "playback/Housekeeping.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"

namespace {

// One field under test, with both values already turned into text so that fields of different
// types can stand in one list.
struct Row {
    std::string field;
    std::string actual;
    std::string wanted;
};

std::string t(int v) { return std::to_string(v); }
// std::to_string writes six decimals, so 0.88f becomes "0.880000" and a difference smaller than
// that goes unnoticed. It also means that the expected value must be of the field's own kind:
// -2.0f gives "-2.000000", which does not match the "-2" of an int.
std::string t(float v) { return std::to_string(v); }
std::string t(double v) { return std::to_string(v); }
std::string t(int64_t v) { return std::to_string(v); }
std::string t(bool v) { return v ? "true" : "false"; }
// The quotes keep text apart from numbers: a trim of "0" shows with its quotes and does not match
// the number 0, and an empty string is still visible in a failure message.
std::string t(const std::string& v) { return "\"" + v + "\""; }
// Needed for the string literals in the rows. Without it a literal would go to the bool overload,
// because the built-in conversion from pointer to bool is preferred to building a std::string, and
// each expected text would read as true.
std::string t(const char* v) { return t(std::string(v)); }

// The field's name is the expression exactly as written in the row, so a loop variable stays a
// letter in it: s.nSFRAction[r] does not tell which r failed. The overload of t is chosen
// separately for the two sides.
#define ROW(expr, wanted) Row{#expr, t(expr), t(wanted)}

// Uses EXPECT, not ASSERT, so one run reports each field that differs and not just the first.
void check(const std::vector<Row>& rows)
{
    for (const auto& r : rows) EXPECT_EQ(r.actual, r.wanted) << r.field;
}

// Building the defaults before each test keeps what one test wrote into the templates from
// reaching the next. The language tables and the display scale are inputs to that work, so a test
// that alters them has to restore them.
class Defaults : public ::testing::Test {
protected:
    void SetUp() override { setIndependantDefaults(); }
};

}  // namespace

TEST_F(Defaults, CueSubCueAndItemTemplatesHoldTheListedValues)
{
    // New records are copies of the defaults, as adding a cue, sub-cue or
    // item makes them.
    const tyCue c = grCueDef;
    const tySub s = grSubDef;
    const tyAud a = grAudDef;
    // The expected device name is looked up in the language texts just as a caller would do it, so
    // the row holds whatever the loaded language calls the device.
    const std::string sVidAud = Lang("Init", "DefVidAudDev");
    // Fields that depend on each other get two rows, one against the other field and one against
    // the fixed value, so a change to both still shows. The memo page colour is put together from
    // bytes: 254 in the lowest, 255 in the next and 153 in the third make 10092542. The new-file
    // flag is the one item field checked in both records, true in the working template and false
    // in the independent one. The last-memo rows compare with the sub-cue s where they can, so the
    // first memo starts with the settings of a new memo sub-cue.
    std::vector<Row> rows = {
        // cue
        ROW(c.nCueId, -1), ROW(c.nFirstSubIndex, -1), ROW(c.nActivationMethod, 0),
        ROW(c.nActivationMethodReqd, c.nActivationMethod), ROW(c.nActivationMethodReqd, 0),
        ROW(c.nAutoActCueSelType, 0), ROW(c.nAutoActCuePtr, -1), ROW(c.nAutoActPosn, 0),
        ROW(c.nAutoActTime, -2), ROW(c.bEnabled, true), ROW(c.bCueCurrentlyEnabled, c.bEnabled),
        ROW(c.bCueCurrentlyEnabled, true), ROW(c.bWarningBeforeEnd, true), ROW(c.nHideCueOpt, 0),
        ROW(c.nTODStartDate, -1), ROW(c.nGridTimeShown, 99999999), ROW(c.bUseCas, true),
        ROW(c.bLockMixerStreams, true), ROW(c.nCalledBySubPtr, -1), ROW(c.sMidiCue, ""), ROW(c.sDescr, ""),
        ROW(c.bDefaultDescr, false), ROW(c.sPageNo, ""), ROW(c.sWhenReqd, ""), ROW(c.nHotkeyBank, 0),
        ROW(c.sHotkey, ""), ROW(c.sHotkeyLabel, ""), ROW(c.sAutoActCue, ""), ROW(c.nStandby, 0),
        ROW(c.bExclusive, false), ROW(c.nProdTimerAction, 0),
        // sub-cue header, links, fades
        ROW(s.nSubId, -1), ROW(s.bExists, true), ROW(s.nCueIndex, -1), ROW(s.nNextSubIndex, -1),
        ROW(s.nPrevSubIndex, -1), ROW(s.nFirstAudIndex, -1), ROW(s.nFirstPlayIndex, -1),
        ROW(s.nLastPlayIndex, -1), ROW(s.nCurrPlayIndex, -1), ROW(s.nSubRef, -1), ROW(s.nRelStartMode, 0),
        ROW(s.nRelStartTime, -2), ROW(s.nPLFadeInTime, -2), ROW(s.nPLFadeOutTime, -2),
        ROW(s.nPLCurrFadeInTime, -2), ROW(s.nPLCurrFadeOutTime, -2), ROW(s.nOutputScreen, 2),
        ROW(s.sVideoLogicalAudioDev, sVidAud), ROW(s.nGaplessSeqPtr, -1), ROW(s.bLockMixerStreams, true),
        // stop/fade/release, level change
        ROW(s.nSFRTimeOverride, -2), ROW(s.bSFRCompleteAssocAutoStartCues, false),
        ROW(s.bSFRHoldAssocAutoStartCues, false), ROW(s.nSFRGoNextDelay, 0), ROW(s.nLCSubNo, -1),
        ROW(s.nLCCuePtr, -1), ROW(s.nLCSubPtr, -1), ROW(s.nLCAudPtr, -1), ROW(s.nLCSubRef, -1),
        ROW(s.bLCSameTime, true), ROW(s.nLCAbsRel, 0), ROW(s.nLCType, 1), ROW(s.bLCSameTimeUnset, true),
        ROW(s.sLCCue, ""), ROW(s.nLCStartAt, 0),
        // lighting, timecode, call, go-to, memo
        ROW(s.nLTDefFadeAction, 1), ROW(s.nLTDefFadeUserTime, -2), ROW(s.nLTFadeOutOthersAction, 0),
        ROW(s.nLTFadeOutOthersUserTime, -2), ROW(s.nDMXControlPtr, -1), ROW(s.nMTCDuration, -2),
        ROW(s.nMTCPreRoll, 0), ROW(s.nMTCLinkedToAFSubPtr, -1), ROW(s.nCallCuePtr, -1),
        ROW(s.bDoNotChgNext, false), ROW(s.bMemoContinuous, true), ROW(s.nMemoDisplayTime, -2),
        ROW(s.nMemoPageColor, 254 | (255 << 8) | (153 << 16)), ROW(s.nMemoTextBackColor, -1),
        ROW(s.nMemoTextColor, 0), ROW(s.nMemoScreen, 1), ROW(s.bMemoResizeFont, true),
        ROW(s.nMemoAspectRatio, 1), ROW(s.nMemoDesignWidth, 561), ROW(s.nMemoDisplayWidth, 0),
        ROW(s.nMemoDisplayHeight, 0),
        // item links, state, times
        ROW(a.nAudId, -1), ROW(a.nAudNo, -1), ROW(a.bExists, true), ROW(a.nCueIndex, -1), ROW(a.nSubIndex, -1),
        ROW(a.nPrevAudIndex, -1), ROW(a.nNextAudIndex, -1), ROW(a.nPrevPlayIndex, -1),
        ROW(a.nNextPlayIndex, -1), ROW(a.nFileDataPtr, -1), ROW(a.nLinkedToAudPtr, -1),
        ROW(a.nFirstLinkedAudPtr, -1), ROW(a.nLvlPtLvlSel, 0), ROW(a.nLvlPtPanSel, 0),
        ROW(a.nCurrLvlPtIndex, -1), ROW(a.nLastAlpha, 100), ROW(a.bAudNewFile, true),
        ROW(grAudIndepDef.bAudNewFile, false), ROW(a.nStartAt, -2), ROW(a.nEndAt, -2), ROW(a.nLoopStart, -2),
        ROW(a.nLoopEnd, -2), ROW(a.qStartAtSamplePos, -2), ROW(a.qEndAtSamplePos, -2),
        ROW(a.qLoopStartSamplePos, -2), ROW(a.qLoopEndSamplePos, -2), ROW(a.dStartAtCPTime, -2.0),
        ROW(a.dEndAtCPTime, -2.0), ROW(a.dLoopStartCPTime, -2.0), ROW(a.dLoopEndCPTime, -2.0),
        ROW(a.nFadeInTime, -2), ROW(a.nFadeOutTime, -2), ROW(a.nFadeInType, 1), ROW(a.nFadeOutType, 1),
        ROW(a.nCurrFadeInTime, -2), ROW(a.nCurrFadeOutTime, -2), ROW(a.nLoopXFadeTime, -2),
        ROW(a.nNumLoops, -2), ROW(a.nCueDuration, 0), ROW(a.nFadeInEntryType, 0), ROW(a.nFadeOutEntryType, 0),
        ROW(a.nFadeInMSPos, 0), ROW(a.nFadeOutMSPos, 0), ROW(a.bLoopLinked, false),
        // item video, image and run-time handles
        ROW(a.nTransType, 0), ROW(a.fRelLevel, 80.0f), ROW(a.nAspectRatioType, 0), ROW(a.bFullScreen, false),
        ROW(a.bLogo, false), ROW(a.bOverlay, false), ROW(a.bContinuous, false), ROW(a.nRotate, 0),
        ROW(a.nFlip, 0), ROW(a.nXPos, 0), ROW(a.nYPos, 0), ROW(a.nSize, 0), ROW(a.nAspect, 0),
        ROW(a.nGaplessSeqPtr, -1), ROW(a.nTimeLineId, -1), ROW(a.nImageCachePtr, -1),
        ROW(a.nMonitorWindowId, -1), ROW(a.nMidiPhysDevPtr, -1), ROW(a.nLevelSetByLCSubPtr, -1),
        ROW(a.nLoopSyncPoint, -1), ROW(a.nLoopEndSyncPoint, -1), ROW(a.nPrimaryPChan, -1),
        ROW(a.nHoldAudPtr, -1),
        // level points, memo settings, file information
        ROW(grLvlPtDef.nLvlPtType, 5), ROW(grLvlPtDef.nLvlPtId, -1), ROW(grLvlPtDef.nLvlPtTime, 0),
        ROW(grLvlPtItemDef.bLvlPtItemInclude, true), ROW(grLvlPtItemDef.fLvlPtItemPan, 0.0f),
        ROW(grLvlPtItemDef.sLvlPtItemLogicalDev, ""), ROW(grLvlPtItemDef.sLvlPtItemTracks, ""),
        ROW(grLvlPtItemDef.fLvlPtItemRelDBLevel, 0.0f), ROW(grFileDataDef.nMaxInnerWidth, 40000),
        ROW(grLastMemo.nMemoSubPtr, -1), ROW(grLastMemo.nMemoWindowRT, -1),
        ROW(grLastMemo.bMemoContinuous, s.bMemoContinuous), ROW(grLastMemo.nMemoDisplayTime, s.nMemoDisplayTime),
        ROW(grLastMemo.nMemoDisplayWidth, s.nMemoDisplayWidth),
        ROW(grLastMemo.nMemoDisplayHeight, s.nMemoDisplayHeight),
        ROW(grLastMemo.nMemoPageColor, s.nMemoPageColor), ROW(grLastMemo.nMemoTextBackColor, -1),
        ROW(grLastMemo.nMemoTextColor, 0), ROW(grLastMemo.nMemoScreen, 1), ROW(grLastMemo.bMemoResizeFont, true),
    };
    for (int r = 0; r < JIX_MAX_TIME_PROFILE; ++r) {
        rows.push_back(ROW(c.sACTimeProfile[r], ""));
        rows.push_back(ROW(c.sACTimeStart[r], ""));
    }
    // Every per-device slot gets the same default.
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; ++d) {
        // Each row is taken by value because the elements of a braced list are const, and the name
        // is changed below.
        for (Row r : {ROW(s.sPLDBTrim[d], "0"), ROW(s.fPLTrimFactor[d], 1.0f), ROW(s.fPLMastBVLevel[d], 0.0f),
                      ROW(s.sPLMastDBLevel[d], "-INF"), ROW(s.fPLPan[d], 0.0f), ROW(s.bDisplayPan[d], true),
                      ROW(s.nPLBassDevice[d], -1), ROW(s.bLCInclude[d], true), ROW(s.fLCReqdLevel[d], 0.0f),
                      ROW(s.sLCReqdDBLevel[d], "-INF"), ROW(s.fLCReqdPan[d], 0.0f), ROW(s.fLCInitBVLevel[d], 0.88f),
                      ROW(s.fLCInitPan[d], 0.0f), ROW(s.nLCTime[d], 0), ROW(a.sDBTrim[d], "0"),
                      ROW(a.fTrimFactor[d], 1.0f), ROW(a.fSavedBVLevel[d], 0.0f), ROW(a.fBVLevel[d], 0.0f),
                      ROW(a.sDBLevel[d], "-INF"), ROW(a.fCurrLevel[d], 0.0f), ROW(a.fLCTargetLevel[d], 0.0f),
                      ROW(a.fPan[d], 0.0f), ROW(a.fSavedPan[d], 0.0f), ROW(a.fCurrPan[d], 0.0f),
                      ROW(a.fLCTargetPan[d], 0.0f), ROW(a.bDisplayPan[d], true), ROW(a.fDevReqdLevel[d], -2.0f),
                      ROW(a.nMixerStreamPtr[d], -1), ROW(a.nBassDevice[d], -1), ROW(a.nDevMapDevPtr[d], -1),
                      ROW(a.fInputBVLevel[d], 0.0f), ROW(a.sInputDBLevel[d], "-INF"),
                      ROW(a.nInputDevMapDevPtr[d], -1)}) {
            // The name holds the letter d as written, so the slot number is added behind it: for d
            // = 3 the trim row reads s.sPLDBTrim[d][3].
            r.field = r.field + "[" + std::to_string(d) + "]";
            rows.push_back(r);
        }
        // Compares the slot with the item default as a whole record. The fields of that default
        // have rows of their own above, so together they fix the values in the slot.
        rows.push_back(ROW(grLvlPtDef.aItem[d] == grLvlPtItemDef, true));
    }
    // These names keep the plain r, so a failure tells the field and the value but not the slot.
    for (int r = 0; r < JIX_MAX_SFR; ++r)
        for (Row row : {ROW(s.nSFRCueType[r], 0), ROW(s.nSFRAction[r], 0), ROW(s.nSFRSubNo[r], -1),
                        ROW(s.nSFRCuePtr[r], -1), ROW(s.nSFRSubPtr[r], -1), ROW(s.nSFRSubRef[r], -1)})
            rows.push_back(row);
    // Goes through the messages the sub-cue really holds, whatever their number. A new message
    // ends with a carriage return and no line feed.
    for (const tyCtrlSend& m : s.aCtrlSend)
        for (Row row : {ROW(m.nMSMsgType, 0), ROW(m.nMSChannel, 0), ROW(m.nMSParam1, -1), ROW(m.nMSParam2, -1),
                        ROW(m.nMSMacro, -1), ROW(m.nEntryMode, 0), ROW(m.bAddCR, true), ROW(m.bAddLF, false),
                        ROW(m.nRS232CtrlPtr, -1), ROW(m.nNetworkControlIndex, -1), ROW(m.sCMLogicalDev, ""),
                        ROW(m.sMSQNumber, ""), ROW(m.sMSQList, ""), ROW(m.sMSQPath, ""),
                        ROW(m.bOSCReloadNames, false)})
            rows.push_back(row);
    for (const tyDMXSendItem& i : s.aDMXSendItem) rows.push_back(ROW(i.nFadeTime, -2));
    // Equality with the default record would also pass if slot and default were wrong in the same
    // way, so the three fields are checked against fixed values as well.
    for (const tyEDCueItem& e : s.aEDCueItem) {
        rows.push_back(ROW(e == grEDCueItemDef, true));
        rows.push_back(ROW(e.sEDCueFirst, ""));
        rows.push_back(ROW(e.sEDCueLast, ""));
        rows.push_back(ROW(e.nEDAction, 0));
    }
    check(rows);
}

TEST_F(Defaults, MemoDesignWidthFollowsTheHorizontalScale)
{
    struct Case {
        double scale;
        int width;
    } cases[] = {{1.0, 561}, {1.5, 842}, {1.25, 701}, {2.0, 1122}};
    // The scale is a global that later tests use too, and the 561 expected of a new memo sub-cue
    // holds at scale 1.
    const double saved = _ScaleDPI_X_;
    for (const auto& c : cases) {
        _ScaleDPI_X_ = c.scale;
        // The width is worked out while the defaults are built, so a new scale shows only after
        // building them again.
        setIndependantDefaults();
        EXPECT_EQ(grSubIndepDef.nMemoDesignWidth, c.width) << c.scale;
    }
    // Reached even when a width is wrong, since EXPECT lets the test go on; an ASSERT in the loop
    // could leave the changed scale behind.
    _ScaleDPI_X_ = saved;
}

TEST_F(Defaults, WorkingTemplatesStayApartFromTheIndependentRecords)
{
    // The templates start as whole copies, the item template differing only
    // in its new-file flag...
    EXPECT_TRUE(grSubDef == grSubIndepDef);
    // The flag is the one intended difference, so it is checked first and then levelled in a copy.
    // The comparison after that covers the remaining fields without touching the template.
    tyAud aud = grAudDef;
    EXPECT_TRUE(aud.bAudNewFile);
    aud.bAudNewFile = false;
    EXPECT_TRUE(aud == grAudIndepDef);
    EXPECT_EQ(grSubDef.sPLDBTrim, grSubIndepDef.sPLDBTrim);
    EXPECT_EQ(grAudDef.sLogicalDev, grAudIndepDef.sLogicalDev);
    // ...and taking the production's devices leaves the independent ones alone.
    grSubDef.sPLLogicalDev[0] = "Front";
    // The writes go into elements of the device lists, not over whole records. If a template
    // shared its lists with the independent record, Front and -10 would turn up there too.
    grAudDef.sLogicalDev[0] = "Front";
    grAudDef.sDBTrim[0] = "-10";
    EXPECT_EQ(grSubIndepDef.sPLLogicalDev[0], "");
    EXPECT_EQ(grAudIndepDef.sLogicalDev[0], "");
    EXPECT_EQ(grAudIndepDef.sDBTrim[0], "0");
}

TEST_F(Defaults, ProductionAndDeviceDefaults)
{
    const tyProd& p = grProdDef;
    // Levels kept both as text and as a number are expected through dbStringToLevel, so the pair
    // must agree: -6.0 for the test tones and -3.0 for the device defaults. Device tables are
    // probed at far slots such as 511 and 15 as well as at the first ones, which catches a fill
    // that stops early. The cue control devices are named by their index plus one, so slot 0 is C1
    // and slot 3 is C4. Of the video-audio slots probed, slot 0 alone is a ready device, with two
    // channels and included automatically; slot 1 still has type -1.
    check({
        ROW(p.nProdRef, -1), ROW(p.sTitle, ""), ROW(p.nDefDMXFadeTime, -2), ROW(p.nDefFadeInTime, -2),
        ROW(p.nDefFadeInTimeI, -2), ROW(p.nDefFadeOutTime, -2), ROW(p.nDefFadeOutTimeI, -2),
        ROW(p.nDefLoopXFadeTime, -2), ROW(p.nDefSFRTimeOverride, -2), ROW(p.nDefSFRAction, 0),
        ROW(p.nDefOutputScreen, 2), ROW(p.bLabelsUCase, true), ROW(p.bLabelsFrozen, false),
        ROW(p.bEnableMidiCue, false), ROW(p.bPreLoadNextManualOnly, false), ROW(p.bNoPreLoadVideoHotkeys, false),
        ROW(p.bStopAllInclHib, false), ROW(p.bProdTimerSaveHist, false), ROW(p.bProdTimerTimeStampHist, false),
        ROW(p.nRunMode, 0), ROW(p.nVisualWarning, -2), ROW(p.nVisualWarningFormat, 0), ROW(p.nMaxDBLevel, 0),
        ROW(p.sMasterDBVolume, "0.0"), ROW(p.nMVIncrements, 30), ROW(p.nCueLabelIncrement, 1),
        ROW(p.nResetTOD, -1), ROW(p.nFocusPoint, 0), ROW(p.nGridClickAction, 0),
        ROW(p.fTestToneLevel, dbStringToLevel("-6.0")), ROW(p.sVidAudTestDBLevel, "-6.0"),
        ROW(p.fVidAudTestLevel, dbStringToLevel("-6.0")), ROW(p.fPreviewLevel, 1.0f), ROW(p.sPreviewDevice, ""),
        ROW(p.sOutputDevForLiveTest, ""), ROW(p.sTimeProfile[3], ""), ROW(p.sDefaultTimeProfile, ""),
        ROW(p.sDefaultTimeProfileForDay[6], ""), ROW(p.nDevMapPtr, -1), ROW(p.nDevMapCPtr, -1),
        ROW(p.aAudioLogicalDevs[7].sLogicalDev, ""), ROW(p.aAudioLogicalDevs[7].nNumChans, 0),
        ROW(p.aAudioLogicalDevs[7].bAutoInclude, false), ROW(p.aAudioLogicalDevs[7].sDfltDBTrim, "0"),
        ROW(p.aAudioLogicalDevs[7].fDfltTrimFactor, 1.0f), ROW(p.aAudioLogicalDevs[7].fDfltPan, 0.0f),
        ROW(p.aAudioLogicalDevs[7].fDfltBVLevel, dbStringToLevel("-3.0")),
        ROW(p.aAudioLogicalDevs[7].nPhysDevPtr, -1), ROW(p.aVidAudLogicalDevs[15].bAutoInclude, false),
        ROW(p.aVidAudLogicalDevs[15].sDfltDBTrim, "0"), ROW(p.aVidAudLogicalDevs[15].fDfltPan, 0.0f),
        ROW(p.aVidCapLogicalDevs[3].bAutoInclude, false), ROW(p.aLiveInputLogicalDevs[511].nDevType, -1),
        ROW(p.aLiveInputLogicalDevs[511].fDfltInputDevLevel, dbStringToLevel("-3.0")),
        ROW(p.aLightingLogicalDevs[3].nDevType, -1), ROW(p.aCtrlSendLogicalDevs[15].nDevType, -1),
        ROW(p.aCtrlSendLogicalDevs[15].nRemoteDev, 0), ROW(p.aCtrlSendLogicalDevs[15].nNetworkProtocol, 0),
        ROW(p.aCtrlSendLogicalDevs[15].nNetworkRole, 0), ROW(p.aCtrlSendLogicalDevs[15].bReplyMsgAddCR, true),
        ROW(p.aCtrlSendLogicalDevs[15].bReplyMsgAddLF, false),
        ROW(p.aCtrlSendLogicalDevs[15].nDelayBeforeReloadNames, 100),
        ROW(p.aCtrlSendLogicalDevs[15].nMaxMsgResponse, -1), ROW(p.aCtrlSendLogicalDevs[15].nDelay, -2),
        ROW(p.aCtrlSendLogicalDevs[15].nRTSEnable, 0), ROW(p.aCtrlSendLogicalDevs[15].nDTREnable, 0),
        ROW(p.aCueCtrlLogicalDevs[1].sLogicalDev, "C2"), ROW(p.aCueCtrlLogicalDevs[1].nDevType, -1),
        ROW(p.aCueCtrlLogicalDevs[1].aMidiCommand[0].nMidiCmd, -1),
        ROW(p.aCueCtrlLogicalDevs[1].aMidiCommand[0].nMidiVV, -1), ROW(p.aCueCtrlLogicalDevs[1].nRemoteDev, 0),
        ROW(p.aCueCtrlLogicalDevs[1].nNetworkProtocol, 0), ROW(p.aCueCtrlLogicalDevs[1].nNetworkRole, 1),
        ROW(p.aCueCtrlLogicalDevs[1].nDMXPref, 0), ROW(p.aCueCtrlLogicalDevs[1].nDMXTrgCtrl, 0),
        ROW(p.aCueCtrlLogicalDevs[1].nDMXTrgValue, 255), ROW(p.aCueCtrlLogicalDevs[1].nBaudRate, 9600),
        ROW(p.aCueCtrlLogicalDevs[1].nHandshaking, 3), ROW(grRS232Def.nOutBufferSize, 1024),
        ROW(grRS232Def.nRTSEnable, 0), ROW(grRS232Def.nDTREnable, 0), ROW(grMidiCommandDef.nMidiCmd, -1),
        ROW(grMidiCommandDef.nMidiCC, -1), ROW(grMidiCommandDef.nMidiVV, -1), ROW(grDMXCommandDef.nDMXChannel, -1),
        ROW(grDevMapDef.nFirstDevIndex, -1), ROW(grDevDef.nDevGrp, 0), ROW(grDevDef.nDevType, -1),
        ROW(grDevDef.nDevMapId, -1), ROW(grDevDef.nNextDevIndex, -1), ROW(grDevDef.nPrevDevIndex, -1),
        ROW(grDevDef.nDevId, -1), ROW(grDevDef.nPhysDevPtr, -1), ROW(grDevDef.nBassDevice, -1),
        ROW(grDevDef.nBassASIODevice, -1), ROW(grDevDef.nMidiPortNo, -1), ROW(grDevDef.nNetworkControlPtr, -1),
        ROW(grDevDef.sDevDBLevel, "0.0"), ROW(grDevDef.sInputDBLevel, "0.0"), ROW(grDevDef.fInputGain, 1.0f),
        ROW(grDevDef.nInputLowCutFreq, 100), ROW(grDevDef.aInputEQBand[0].sEQGainDB, "0.0"),
        ROW(grDevDef.aInputEQBand[1].fEQQ, 4.0f), ROW(grDevDef.nRemotePort, -2), ROW(grDevDef.nLocalPort, -2),
        ROW(grDevDef.nNetworkSendAddLF, 0), ROW(grDevDef.aMidiCommand[19].nMidiVV, -1),
        ROW(grDevDef.nDMXTrgCtrl, 0), ROW(grDevDef.nDMXTrgValue, 255), ROW(grDevDef.aDMXCommandChannel[8], -1),
        ROW(grDevDef.bDummy, false), ROW(grDevGrpDef.nDevType, -1), ROW(grDevGrpDef.nGrpRTIndex1, -1),
        ROW(p.fMVIncrementDB, 2.5f),
        ROW(p.fMasterLevel, 1.0f),
        ROW(p.sTestDBLevel, "-6.0"),
        ROW(p.aAudioLogicalDevs[0].sDfltDBLevel, "-3.0"),
        ROW(p.aAudioLogicalDevs[511].nDevType, -1),
        ROW(p.aVidAudLogicalDevs[0].sLogicalDev, Lang("Init", "DefVidAudDev")),
        ROW(p.aVidAudLogicalDevs[0].nDevType, JIX_DEVTYPE_VIDEO_AUDIO),
        ROW(p.aVidAudLogicalDevs[0].nNumChans, 2),
        ROW(p.aVidAudLogicalDevs[0].bAutoInclude, true),
        ROW(p.aVidAudLogicalDevs[1].nDevType, -1),
        ROW(p.aVidAudLogicalDevs[15].sDfltDBLevel, "-3.0"),
        ROW(p.aLiveInputLogicalDevs[200].sDfltInputDevDBLevel, "-3.0"),
        ROW(p.aCtrlSendLogicalDevs[0].nBaudRate, 9600),
        ROW(p.aCtrlSendLogicalDevs[0].nDataBits, 8),
        ROW(p.aCtrlSendLogicalDevs[0].nParity, 0),
        ROW(p.aCtrlSendLogicalDevs[0].fStopBits, 1.0f),
        ROW(p.aCtrlSendLogicalDevs[0].nHandshaking, 3),
        ROW(p.aCueCtrlLogicalDevs[0].sLogicalDev, "C1"),
        ROW(p.aCueCtrlLogicalDevs[3].sLogicalDev, "C4"),
        ROW(p.aCueCtrlLogicalDevs[3].aMidiCommand[19].nMidiCC, -1),
        ROW(p.aCueCtrlLogicalDevs[2].aDMXCommand[8], -1),
        ROW(grRS232Def.nInBufferSize, 1024),
        ROW(grDevDef.aInputEQBand[0].nEQFreq, 150),
        ROW(grDevDef.aInputEQBand[1].nEQFreq, 600),
        ROW(grDevDef.fDevOutputGain, 1.0f),
        ROW(grDevDef.nNetworkSendAddCR, 1),
        ROW(grDevDef.nDMXPort, 1),
        ROW(grDevMapDef.nLastDevIndex, -1),
        ROW(grDevGrpDef.nGrpRTIndex2, -1),
    });
    // The video-audio device takes the next device id.
    EXPECT_EQ(p.aVidAudLogicalDevs[0].nDevId, gnLastDevId);
    // Keeps the comparison above from passing with both ids still at zero.
    EXPECT_GT(gnLastDevId, 0);
}

TEST_F(Defaults, NoVideoAudioDeviceWhenTheLanguageGivesNoName)
{
    // Blank the text of "Init"/"DefVidAudDev" in the loaded tables.
    LoadLanguage("ENUS", 0);
    // Records that the text was found. Without it a renamed key would leave the name in place, and
    // the failures below would point at the defaults instead of the search.
    bool bBlanked = false;
    // Groups count from 1, so the last one is at gnLangGroupCount itself.
    for (int g = 1; g <= gnLangGroupCount; ++g) {
        // The tables hold group and key names in capitals, while callers of Lang write them as
        // Init and DefVidAudDev.
        if (gaLangGroup[g].sGroupName != "INIT") continue;
        // A group owns the entries from its first to its last index, both included, and the same
        // index finds the key and its text in the two arrays.
        for (int i = gaLangGroup[g].nFirstIndex; i <= gaLangGroup[g].nLastIndex; ++i)
            if (gaLangKey[i] == "DEFVIDAUDDEV") {
                // Only the text is emptied; the key stays, so the lookup finds an entry that has
                // no name to give.
                gaLangText[i].clear();
                bBlanked = true;
            }
    }
    ASSERT_TRUE(bBlanked);
    // Taken after the fixture has built the defaults, which used up an id for the named device, so
    // what is compared is the second build alone.
    const int nLastDevId = gnLastDevId;
    // The fixture built the defaults while the name was still there, so they have to be built
    // again from the blanked text.
    setIndependantDefaults();
    EXPECT_EQ(gnLastDevId, nLastDevId);  // no device id used up
    EXPECT_EQ(grProdDef.aVidAudLogicalDevs[0].sLogicalDev, "");
    EXPECT_EQ(grProdDef.aVidAudLogicalDevs[0].nDevType, -1);
    EXPECT_FALSE(grProdDef.aVidAudLogicalDevs[0].bAutoInclude);
    EXPECT_EQ(grSubIndepDef.sVideoLogicalAudioDev, "");
    // Puts the blanked text back for the tests that follow. The defaults themselves stay without
    // the device until the next fixture builds them again.
    LoadLanguage("ENUS", 0);
}

TEST_F(Defaults, TheControlSurfaceStartsWithoutPortsFromItsDefault)
{
    // A set-up left from an earlier production gives way to the default.
    grCtrlSetup.nController = 2;
    // Each value left here differs from the default checked below, so a field that was not reset
    // breaks the comparison: Port 1 against an empty name, port 3 against -1, controller 2 against
    // 0.
    grCtrlSetup.sCtrlMidiIn = "Port 1";
    grCtrlSetup.nCtrlMidiInPort = 3;
    setIndependantDefaults();
    // This shows that the set-up in use equals its default; the lines after it check the default
    // itself, which a comparison of the two could not.
    EXPECT_TRUE(grCtrlSetup == grCtrlSetupDef);
    EXPECT_EQ(grCtrlSetupDef.nCtrlMidiInPort, -1);
    EXPECT_EQ(grCtrlSetupDef.nCtrlMidiOutPort, -1);
    EXPECT_EQ(grCtrlSetupDef.nController, 0);
    EXPECT_EQ(grCtrlSetupDef.sCtrlMidiIn, "");
}

TEST_F(Defaults, TheFirstStillImageIsShownForFiveSecondsAndCrossFadesInOne)
{
    // Whatever an image chosen before left (a test, an earlier start), the
    // start gives the next new still image these settings.
    gbLastPicContinuous = true;
    // None of the four old values equals the one expected, so a setting the start passes over is
    // noticed.
    gnLastPicEndAt = 1234;
    gnLastPicTransType = 3;
    gnLastPicTransTime = 4321;
    setIndependantDefaults();
    // The times are in milliseconds: 5000 is the five seconds on show and 1000 the one second of
    // the cross-fade.
    check({
        ROW(gbLastPicContinuous, false), ROW(gnLastPicEndAt, 5000), ROW(gnLastPicTransType, 1),
        ROW(gnLastPicTransTime, 1000),
    });
}

TEST_F(Defaults, MixerAndGaplessStreamsStartWithNoDeviceAtTheStandardRate)
{
    // The stream table has an initialiser of its own, called here so that the test does not depend
    // on whether something else has run it.
    initMixerStreamsArray();
    // The first two slots and the last. JIX_MAX_MIXER_STREAM is itself a valid index, so the table
    // has one entry more than that number.
    for (int n : {0, 1, JIX_MAX_MIXER_STREAM}) {
        // The rows name their fields as m.nMixerRate and the like, with no index, so the trace is
        // what tells the slot in a failure.
        SCOPED_TRACE(n);
        const tyMixerStream& m = gaMixerStreams[n];
        // The handle is cast to int so that t has an exact overload for it; zero means that no
        // mixer has been created yet.
        check({
            ROW(m.nPhysDevPtr, -1), ROW(m.nBassDevice, -1), ROW(m.nBassASIODevice, -1), ROW(m.nMixerRate, 44100),
            ROW(m.nMixerFlags, 256), ROW(static_cast<int>(m.nMixerHandle), 0),
        });
    }
    // This template needs no call here, as the fixture has already built the defaults. It shares
    // the 44100 rate with the mixer streams, and its item links and video timeline start at -1.
    const tyGaplessSeq& g = grGaplessSeqDef;
    check({
        ROW(g.nFirstAudPtr, -1), ROW(g.nLastAudPtr, -1), ROW(g.nCurrAudPtr, -1), ROW(g.nFreq, 44100),
        ROW(g.nVideoTimeLine, -1),
    });
}
