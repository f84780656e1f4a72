/*
 * Compares newly made model records with the values they must start with, then drives
 * JixChunkedArray through growth, failed growth, indexes out of range and moves. The record tests
 * build tables with EXPECT_FIRST, which turns each field and its wanted value into text, and hand
 * them to checkAll. The array tests look from several sides at one rule: a record stays at its
 * address while the array grows or the record's index changes. CountedRecord keeps its count in
 * static members that outlive a test, so a test that uses it sets the count to zero first.
 * LabelledCues supplies the move tests with records whose order and addresses are known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/ErrorRecord.h"
#include "model/CueCommon.h"

namespace {

// One row of a table of first values. Both values are texts made when the row is built, so
// numbers, flags and strings share one table.
struct Expect {
    const char* field;
    std::string actual;
    std::string wanted;
};

// std::to_string writes a float or double with six decimals, so 0.88f becomes "0.880000". An int 1
// and a float 1.0f give different texts, "1" and "1.000000", so a wanted value must be written in
// the same kind as its field.
template <class T>
std::string txt(const T& v) { return std::to_string(v); }
// The quotes keep an empty text visible in a failure, and keep the text "0" apart from the number
// 0.
std::string txt(const std::string& v) { return "\"" + v + "\""; }
std::string txt(const JixText& v) { return txt(v.str()); }
// Takes the wanted literals and gives them the same quotes as a field. Without this overload a
// literal would match the template, and std::to_string takes no text.
std::string txt(const char* v) { return txt(std::string(v)); }
// Preferred over the template because both match a bool exactly and the non-template wins. A flag
// thus reads "true", which no number's text equals.
std::string txt(bool v) { return v ? "true" : "false"; }

// #field keeps the member as spelled, index included, so a failure prints a name such as
// sPLDBTrim[15]. A record behind a pointer is passed as (*c) with its parentheses, because in
// *c.nCueId the dot would apply before the star.
#define EXPECT_FIRST(rec, field, wanted) Expect{#field, txt(rec.field), txt(wanted)}

void checkAll(const std::vector<Expect>& table)
{
    // An EXPECT and not an ASSERT: the loop goes on after a mismatch, so one run names each field
    // that differs.
    for (const auto& e : table) EXPECT_EQ(e.actual, e.wanted) << e.field;
}

}  // namespace

TEST(Records, NewCueHoldsFirstValues)
{
    // make_unique value-initialises the record. If its type has no constructor of its own, a field
    // without an initialiser reads as zero here, which a plain local variable would not promise.
    auto c = std::make_unique<tyCue>();
    // The first values are not uniform: nAutoActCuePtr begins at -1, nAutoActTime at -2,
    // nGridTimeShown at 99999999 and bEnabled at true. Clearing a record to zeros therefore does
    // not make it a new one.
    checkAll({
        EXPECT_FIRST((*c), nCueId, -1),
        EXPECT_FIRST((*c), nFirstSubIndex, -1),
        EXPECT_FIRST((*c), nActivationMethod, JIX_ACT_MAN),
        EXPECT_FIRST((*c), nActivationMethodReqd, 0),
        EXPECT_FIRST((*c), nAutoActCuePtr, -1),
        EXPECT_FIRST((*c), nAutoActPosn, 0),
        EXPECT_FIRST((*c), nAutoActTime, -2),
        EXPECT_FIRST((*c), bEnabled, true),
        EXPECT_FIRST((*c), bCueCurrentlyEnabled, true),
        EXPECT_FIRST((*c), bWarningBeforeEnd, true),
        EXPECT_FIRST((*c), nHideCueOpt, 0),
        EXPECT_FIRST((*c), nTODStartDate, -1),
        EXPECT_FIRST((*c), nGridTimeShown, 99999999),
        EXPECT_FIRST((*c), bUseCas, true),
        EXPECT_FIRST((*c), bLockMixerStreams, true),
        EXPECT_FIRST((*c), nCalledBySubPtr, -1),
        EXPECT_FIRST((*c), nLinkedToCuePtr, -1),
        EXPECT_FIRST((*c), sCue, ""),
        EXPECT_FIRST((*c), sACTimeProfile[3], ""),
        EXPECT_FIRST((*c), nCueState, JIX_CUE_STATE_NOT_LOADED),
    });
}

TEST(Records, NewSubCueHoldsFirstValues)
{
    auto s = std::make_unique<tySub>();
    // An array field is asked at one index, often a late one. An initialiser list with a single
    // value sets element 0 only, so sPLDBTrim[15] being "0" shows that the value reaches further
    // than the first element. The wanted nMemoPageColor works out as 254 + 65280 + 10027008 =
    // 10092542.
    checkAll({
        EXPECT_FIRST((*s), nSubId, -1),
        EXPECT_FIRST((*s), bExists, true),
        EXPECT_FIRST((*s), nCueIndex, -1),
        EXPECT_FIRST((*s), nPrevSubIndex, -1),
        EXPECT_FIRST((*s), nNextSubIndex, -1),
        EXPECT_FIRST((*s), nFirstAudIndex, -1),
        EXPECT_FIRST((*s), nFirstPlayIndex, -1),
        EXPECT_FIRST((*s), nLastPlayIndex, -1),
        EXPECT_FIRST((*s), nCurrPlayIndex, -1),
        EXPECT_FIRST((*s), nSubRef, -1),
        EXPECT_FIRST((*s), nRelStartMode, JIX_RELSTART_NOT_SET),
        EXPECT_FIRST((*s), nRelStartTime, -2),
        EXPECT_FIRST((*s), nPLFadeInTime, -2),
        EXPECT_FIRST((*s), nPLCurrFadeOutTime, -2),
        EXPECT_FIRST((*s), sPLDBTrim[15], "0"),
        EXPECT_FIRST((*s), fPLTrimFactor[0], 1.0f),
        EXPECT_FIRST((*s), sPLMastDBLevel[7], "-INF"),
        EXPECT_FIRST((*s), bDisplayPan[15], true),
        EXPECT_FIRST((*s), nPLBassDevice[3], -1),
        EXPECT_FIRST((*s), nOutputScreen, 2),
        EXPECT_FIRST((*s), nGaplessSeqPtr, -1),
        EXPECT_FIRST((*s), bLockMixerStreams, true),
        EXPECT_FIRST((*s), nSFRSubNo[4], -1),
        EXPECT_FIRST((*s), nSFRCuePtr[0], -1),
        EXPECT_FIRST((*s), nSFRSubRef[2], -1),
        EXPECT_FIRST((*s), nSFRTimeOverride, -2),
        EXPECT_FIRST((*s), nLCSubNo, -1),
        EXPECT_FIRST((*s), nLCAudPtr, -1),
        EXPECT_FIRST((*s), bLCSameTime, true),
        EXPECT_FIRST((*s), nLCType, 1),
        EXPECT_FIRST((*s), bLCInclude[9], true),
        EXPECT_FIRST((*s), sLCReqdDBLevel[0], "-INF"),
        EXPECT_FIRST((*s), fLCInitBVLevel[15], 0.88f),
        EXPECT_FIRST((*s), bLCSameTimeUnset, true),
        EXPECT_FIRST((*s), aCtrlSend[15].nMSParam1, -1),
        EXPECT_FIRST((*s), aCtrlSend[0].nMSMacro, -1),
        EXPECT_FIRST((*s), aCtrlSend[3].bAddCR, true),
        EXPECT_FIRST((*s), aCtrlSend[3].bAddLF, false),
        EXPECT_FIRST((*s), aCtrlSend[8].nCSPhysDevPtr, -1),
        EXPECT_FIRST((*s), aCtrlSend[8].nRS232CtrlPtr, -1),
        EXPECT_FIRST((*s), aDMXSendItem[31].nFadeTime, -2),
        EXPECT_FIRST((*s), nLTDefFadeAction, 1),
        EXPECT_FIRST((*s), nLTDefFadeUserTime, -2),
        EXPECT_FIRST((*s), nLTFadeOutOthersUserTime, -2),
        EXPECT_FIRST((*s), nDMXControlPtr, -1),
        EXPECT_FIRST((*s), nMTCDuration, -2),
        EXPECT_FIRST((*s), nMTCLinkedToAFSubPtr, -1),
        EXPECT_FIRST((*s), nCallCuePtr, -1),
        EXPECT_FIRST((*s), aEDCueItem[4].nEDAction, 0),
        EXPECT_FIRST((*s), bMemoContinuous, true),
        EXPECT_FIRST((*s), nMemoDisplayTime, -2),
        EXPECT_FIRST((*s), nMemoPageColor, 254 + 255 * 256 + 153 * 65536),
        EXPECT_FIRST((*s), nMemoTextBackColor, -1),
        EXPECT_FIRST((*s), nMemoScreen, 1),
        EXPECT_FIRST((*s), bMemoResizeFont, true),
        EXPECT_FIRST((*s), nMemoAspectRatio, 1),
    });
}

TEST(Records, NewItemHoldsFirstValues)
{
    auto a = std::make_unique<tyAud>();
    // Levels are held both as text and as a factor, and each is checked by itself: sDBLevel "-INF"
    // goes with fBVLevel 0.0, and sDBTrim "0" with fTrimFactor 1.0. When one first value changes,
    // its partner has to change too, or a new item contradicts itself.
    checkAll({
        EXPECT_FIRST((*a), nAudId, -1),
        EXPECT_FIRST((*a), nAudNo, -1),
        EXPECT_FIRST((*a), bExists, true),
        EXPECT_FIRST((*a), nCueIndex, -1),
        EXPECT_FIRST((*a), nSubIndex, -1),
        EXPECT_FIRST((*a), nPrevAudIndex, -1),
        EXPECT_FIRST((*a), nNextPlayIndex, -1),
        EXPECT_FIRST((*a), nFileDataPtr, -1),
        EXPECT_FIRST((*a), nLinkedToAudPtr, -1),
        EXPECT_FIRST((*a), nFirstLinkedAudPtr, -1),
        EXPECT_FIRST((*a), nCurrLvlPtIndex, -1),
        EXPECT_FIRST((*a), nMaxLevelPoint, -1),
        EXPECT_FIRST((*a), nLastAlpha, 100),
        EXPECT_FIRST((*a), bAudNewFile, false),
        EXPECT_FIRST((*a), nStartAt, -2),
        EXPECT_FIRST((*a), nEndAt, -2),
        EXPECT_FIRST((*a), nLoopStart, -2),
        EXPECT_FIRST((*a), nLoopEnd, -2),
        EXPECT_FIRST((*a), qEndAtSamplePos, int64_t{-2}),
        EXPECT_FIRST((*a), dLoopEndCPTime, -2.0),
        EXPECT_FIRST((*a), nFadeInTime, -2),
        EXPECT_FIRST((*a), nFadeOutType, 1),
        EXPECT_FIRST((*a), nCurrFadeInTime, -2),
        EXPECT_FIRST((*a), nCurrFadeOutTime, -2),
        EXPECT_FIRST((*a), nLoopXFadeTime, -2),
        EXPECT_FIRST((*a), nNumLoops, -2),
        EXPECT_FIRST((*a), sDBTrim[15], "0"),
        EXPECT_FIRST((*a), fTrimFactor[0], 1.0f),
        EXPECT_FIRST((*a), sDBLevel[4], "-INF"),
        EXPECT_FIRST((*a), fBVLevel[4], 0.0f),
        EXPECT_FIRST((*a), bDisplayPan[15], true),
        EXPECT_FIRST((*a), fDevReqdLevel[1], -2.0f),
        EXPECT_FIRST((*a), nDevMapDevPtr[2], -1),
        EXPECT_FIRST((*a), nMixerStreamPtr[5], -1),
        EXPECT_FIRST((*a), nBassDevice[5], -1),
        EXPECT_FIRST((*a), nChannel[5], 0),
        EXPECT_FIRST((*a), sInputDBLevel[3], "-INF"),
        EXPECT_FIRST((*a), nInputDevMapDevPtr[3], -1),
        EXPECT_FIRST((*a), fRelLevel, 80.0f),
        EXPECT_FIRST((*a), nTransType, 0),
        EXPECT_FIRST((*a), nGaplessSeqPtr, -1),
        EXPECT_FIRST((*a), nTimeLineId, -1),
        EXPECT_FIRST((*a), nImageCachePtr, -1),
        EXPECT_FIRST((*a), nMidiPhysDevPtr, -1),
        EXPECT_FIRST((*a), nFileState, 0),
    });
}

TEST(Records, LevelPointAndFileDataFirstValues)
{
    // Plain locals are default-initialised, so nothing is zeroed beforehand: even a wanted 0 must
    // come from the type's own initialisers or constructor.
    tyLvlPt p;
    tyFileData f;
    checkAll({
        EXPECT_FIRST(p, nLvlPtType, 5),
        EXPECT_FIRST(p, nLvlPtId, -1),
        EXPECT_FIRST(p, nLvlPtTime, 0),
        EXPECT_FIRST(p, nMaxLvlPtItem, -1),
        EXPECT_FIRST(p, aItem[15].bLvlPtItemInclude, true),
        EXPECT_FIRST(p, aItem[15].fLvlPtItemPan, 0.0f),
        EXPECT_FIRST(f, nMaxInnerWidth, 40000),
        EXPECT_FIRST(f, qFileSize, int64_t{0}),
        EXPECT_FIRST(f, nFileDuration, 0),
    });
}

TEST(Records, ProductionAndDeviceFirstValues)
{
    auto p = std::make_unique<tyProd>();
    auto d = std::make_unique<tyDev>();
    tyDevMap m;
    tyDevGrp g;
    // Several rows reach through nested arrays, such as aMidiCommand[19] inside
    // aCueCtrlLogicalDevs[3], so the first values must hold for records within records too. Texts
    // must match to the character: sMasterDBVolume is "0.0", while a device's sDfltDBTrim is "0".
    checkAll({
        EXPECT_FIRST((*p), nProdRef, -1),
        EXPECT_FIRST((*p), nDevMapPtr, -1),
        EXPECT_FIRST((*p), fMasterLevel, 1.0f),
        EXPECT_FIRST((*p), sMasterDBVolume, "0.0"),
        EXPECT_FIRST((*p), nCueLabelIncrement, 1),
        EXPECT_FIRST((*p), bLabelsUCase, true),
        EXPECT_FIRST((*p), nDefFadeInTime, -2),
        EXPECT_FIRST((*p), nDefOutputScreen, 2),
        EXPECT_FIRST((*p), nVisualWarning, -2),
        EXPECT_FIRST((*p), nMVIncrements, 30),
        EXPECT_FIRST((*p), nResetTOD, -1),
        EXPECT_FIRST((*p), fPreviewLevel, 1.0f),
        EXPECT_FIRST((*p), aAudioLogicalDevs[511].nDevType, JIX_DEVTYPE_NONE),
        EXPECT_FIRST((*p), aAudioLogicalDevs[0].sDfltDBTrim, "0"),
        EXPECT_FIRST((*p), aLiveInputLogicalDevs[511].nDevType, JIX_DEVTYPE_NONE),
        EXPECT_FIRST((*p), aCtrlSendLogicalDevs[15].nDelay, -2),
        EXPECT_FIRST((*p), aCtrlSendLogicalDevs[15].nBaudRate, 9600),
        EXPECT_FIRST((*p), aCtrlSendLogicalDevs[15].nHandshaking, 3),
        EXPECT_FIRST((*p), aCtrlSendLogicalDevs[2].nDelayBeforeReloadNames, 100),
        EXPECT_FIRST((*p), aCtrlSendLogicalDevs[2].nMaxMsgResponse, -1),
        EXPECT_FIRST((*p), aCtrlSendLogicalDevs[2].bReplyMsgAddCR, true),
        EXPECT_FIRST((*p), aCueCtrlLogicalDevs[3].aMidiCommand[19].nMidiCmd, -1),
        EXPECT_FIRST((*p), aCueCtrlLogicalDevs[3].aDMXCommand[8], -1),
        EXPECT_FIRST((*p), aCueCtrlLogicalDevs[3].nDMXTrgValue, 255),
        EXPECT_FIRST((*p), aCueCtrlLogicalDevs[3].nNetworkRole, 1),
        EXPECT_FIRST((*d), nDevType, JIX_DEVTYPE_NONE),
        EXPECT_FIRST((*d), nDevMapId, -1),
        EXPECT_FIRST((*d), nNextDevIndex, -1),
        EXPECT_FIRST((*d), nPhysDevPtr, -1),
        EXPECT_FIRST((*d), sDevDBLevel, "0.0"),
        EXPECT_FIRST((*d), fDevOutputGain, 1.0f),
        EXPECT_FIRST((*d), nInputLowCutFreq, 100),
        EXPECT_FIRST((*d), aInputEQBand[1].fEQQ, 4.0f),
        EXPECT_FIRST((*d), aMidiCommand[0].nMidiVV, -1),
        EXPECT_FIRST((*d), nDMXPort, 1),
        EXPECT_FIRST((*d), nDMXTrgValue, 255),
        EXPECT_FIRST((*d), nRemotePort, -2),
        EXPECT_FIRST((*d), nNetworkSendAddCR, 1),
        EXPECT_FIRST(m, nFirstDevIndex, -1),
        EXPECT_FIRST(m, nAudioDriver, 0),
        EXPECT_FIRST(g, nDevType, JIX_DEVTYPE_NONE),
        EXPECT_FIRST(g, nNextGrpIndex, -1),
    });
}

TEST(ChunkedArray, GrowingKeepsAddressesAndContents)
{
    // The 2 makes chunks of 4 slots (two to the power 2) and the 64 is the most chunks allowed, so
    // this array can reach 256 slots. Growing from 3 to 200 takes it from one chunk to fifty.
    JixChunkedArray<tyCue, 2, 64> arr("aTest");
    arr.ensureSize(3);
    arr[2].sCue = "Q2";
    // Taken before the growth on purpose: storage that is reallocated as a whole, as std::vector's
    // is, would leave this pointer behind.
    tyCue* before = &arr[2];
    arr.ensureSize(200);  // many new chunks
    EXPECT_EQ(&arr[2], before);
    EXPECT_EQ(arr[2].sCue, "Q2");
    EXPECT_EQ(arr[199].nCueId, -1);  // new slots hold default records
    EXPECT_EQ(arr.size(), 200);
    arr.ensureSize(10);              // never shrinks
    EXPECT_EQ(arr.size(), 200);
}

// Records alive, and a construction that fails once the count reaches
// failAt, as a record whose text cannot be allocated would.
struct CountedRecord {
    static inline int live = 0;
    // With -1 no construction fails, since the count starts at zero and does not fall below it
    // while constructions and destructions balance.
    static inline int failAt = -1;
    int value = 7;
    CountedRecord()
    {
        // Thrown before the count goes up, because C++ runs no destructor for an object whose
        // constructor threw. Counting first would leave one record too many for good.
        if (live == failAt) throw std::bad_alloc();
        ++live;
    }
    // The implicit copy constructor does not count, but this destructor does. An array that grew
    // by copying would therefore show a wrong total: from 2 to 300 slots, 298 records made and the
    // 2 old ones destroyed would give 298, not 300.
    ~CountedRecord() { --live; }
};

TEST(ChunkedArray, OnlyTheSlotsInUseHoldRecords)
{
    CountedRecord::live = 0;
    {
        JixChunkedArray<CountedRecord, 8, 8> arr("aCounted");  // chunks of 256
        arr.ensureSize(2);
        EXPECT_EQ(CountedRecord::live, 2) << "a two-slot array holds two records, not a chunk";
        CountedRecord* first = &arr[1];
        arr.ensureSize(300);  // within the first chunk and into the second
        EXPECT_EQ(CountedRecord::live, 300);
        EXPECT_EQ(&arr[1], first);
        EXPECT_EQ(arr[299].value, 7) << "new slots hold default records";

        // Growth from 300 makes ten records, then the next constructor finds the count at 310 and
        // throws. Those ten have to be destroyed again for the count to return to 300.
        CountedRecord::failAt = 310;
        EXPECT_THROW(arr.ensureSize(400), std::bad_alloc);
        // Switched off before the next growth, which passes 310 on its way to 400 and would throw
        // again. The value is static, so it would also reach later tests.
        CountedRecord::failAt = -1;
        EXPECT_EQ(arr.size(), 300) << "a failed growth leaves the array as it was";
        EXPECT_EQ(CountedRecord::live, 300) << "the records made before the failure are gone again";
        // The same growth is tried again, which shows that the array can still be used after the
        // failure and makes only the 100 records it lacks.
        arr.ensureSize(400);
        EXPECT_EQ(CountedRecord::live, 400);
    }
    EXPECT_EQ(CountedRecord::live, 0) << "every record is destroyed with the array, and none twice";
}

// Records of an item's size, whose chunks past the first are mapped on huge
// pages: every slot keeps its address and value across growth, and every
// record is destroyed with the array.
TEST(ChunkedArray, LargeRecordsPastTheFirstChunkKeepTheirPlacesAndValues)
{
    struct Big {
        std::array<int, 1900> v{};  // about 7.6 KB, as an item record
        std::string s = "kept";
    };
    CountedRecord::live = 0;
    {
        struct Counted : Big {
            CountedRecord c;
        };
        JixChunkedArray<Counted> arr("aBig");
        arr.ensureSize(300);
        std::vector<Counted*> at;
        for (int i = 0; i < 300; ++i) {
            // Each record gets its mark in a different element, and i + 1 is never 0, so a mark
            // cannot be mistaken for the zeros a new record holds.
            arr[i].v[i % 1900] = i + 1;
            arr[i].s += std::to_string(i);
            at.push_back(&arr[i]);
        }
        arr.ensureSize(900);  // two more chunks
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(&arr[i], at[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(arr[i].v[i % 1900], i + 1) << i;
            EXPECT_EQ(arr[i].s, "kept" + std::to_string(i)) << i;
        }
        EXPECT_EQ(arr[899].s, "kept") << "new slots hold default records";
        // The last int of the last slot is written and read back, so the storage must reach the
        // full length of that record.
        arr[899].v[1899] = 5;
        EXPECT_EQ(arr[899].v[1899], 5);
        EXPECT_EQ(CountedRecord::live, 900);
    }
    EXPECT_EQ(CountedRecord::live, 0);
}

TEST(ChunkedArray, IndexOutsideRaises)
{
    JixChunkedArray<int, 2, 4> arr("aSmall");
    // Five slots take two chunks of 4, so index 5 falls inside a chunk that is already there. It
    // must still raise: the limit is the size asked for, not the room in the chunks.
    arr.ensureSize(5);
    EXPECT_NO_THROW(arr[4]);
    struct {
        // The cases run in turn on the same array, and the texts say max=4, so no case may change
        // the size.
        std::function<void()> access;
        int code;
        const char* text;
    } cases[] = {
        {[&] { arr[5]; }, JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range (value=5, max=4), aSmall()"},
        {[&] { arr[-1]; }, JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range (value=-1, max=4), aSmall()"},
        {[&] { arr.moveRecord(0, 5); }, JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range (value=5, max=4), aSmall()"},
        {[&] { arr.moveRecord(-1, 2); }, JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE,
         "Subscript out of range (value=-1, max=4), aSmall()"},
        // beyond 4 chunks of 4: the array cannot grow to upper bound 16
        {[&] { arr.ensureSize(17); }, JIX_ERROR_ARRAY_SIZE_INVALID,
         "Array size invalid (required=16, actual=-1), aSmall()"},
    };
    for (const auto& c : cases) {
        try {
            c.access();
            // Reached only when the access returned without raising. An exception of another type
            // is not caught below and fails the test through GoogleTest.
            ADD_FAILURE() << "no error raised for: " << c.text;
        } catch (const JixProgramError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text;
            // The global text belongs to the latest error, so it is compared before the next case
            // raises its own.
            EXPECT_EQ(gsGlobalError, c.text);
        }
    }
    EXPECT_EQ(arr.size(), 5) << "a failed growth leaves the array as it was";
}

// A description too long for a text's own room, so that moving it moves a
// pointer to its characters.
std::string longDescr(int i) { return "Cue " + std::to_string(i) + ", whose description is a long one"; }

// Labels "Q0".. in an array of chunks of 4, and the address of each record.
struct LabelledCues {
    JixChunkedArray<tyCue, 2, 64> arr{"aTest"};
    std::vector<std::string> order;  // the label wanted at each index
    // Indexed by the record's nCueId, which travels with the record, while order is indexed by the
    // present position. Looking up address by position would be right only until the first move.
    std::vector<const tyCue*> address;
    explicit LabelledCues(int n)
    {
        arr.ensureSize(n);
        for (int i = 0; i < n; ++i) {
            arr[i].nCueId = i;
            arr[i].sCue = "Q" + std::to_string(i);
            arr[i].sDescr = longDescr(i);
            order.push_back(arr[i].sCue);
            address.push_back(&arr[i]);
        }
    }
};

TEST(ChunkedArray, MovingARecordChangesItsIndexNotItsPlace)
{
    LabelledCues q(12);
    // Index 4 is the first slot of the second chunk, and several of the moves below shift this
    // record to other indexes.
    tyCue& held = q.arr[4];
    const struct {
        int from, to;
    } moves[] = {
        {11, 1},  // the spare record past the last made the first: every index above moves up, across chunks
        {1, 10},  // and taken out again
        {5, 6},   // neighbours change places
        {6, 5},
        {0, 11},  // the whole array
        {3, 3},   // to itself: nothing moves
    };
    // Each move starts from the order the one before it left. After {11, 1} the order is Q0, Q11,
    // Q1 and so on to Q10; {1, 10} then puts Q11 at index 10, with Q10 after it at 11.
    for (const auto& m : moves) {
        q.arr.moveRecord(m.from, m.to);
        auto at = q.order.begin();
        // Works out the wanted order without the array. A move up rotates the range left by one,
        // so the first label lands at m.to and those after it drop one index; a move down rotates
        // right by one. For {11, 1} the range is 1 to 11, and Q11 comes to its front. Equal
        // indexes leave the order alone.
        if (m.from < m.to) std::rotate(at + m.from, at + m.from + 1, at + m.to + 1);
        else if (m.from > m.to) std::rotate(at + m.to, at + m.from, at + m.from + 1);
        for (int i = 0; i < q.arr.size(); ++i) {
            const tyCue& c = q.arr[i];
            EXPECT_EQ(c.sCue, q.order[static_cast<size_t>(i)]) << "index " << i << " after " << m.from << " to " << m.to;
            EXPECT_EQ(&c, q.address[static_cast<size_t>(c.nCueId)]) << c.sCue << " is still where it was made";
        }
    }
    EXPECT_EQ(held.sCue, "Q4") << "a reference held across the moves names the record it was taken for";
    // Twelve records fill three chunks of 4 exactly, so the slots from 12 on lie in new chunks,
    // and growing must not disturb the moved order of the old ones.
    q.arr.ensureSize(20);
    EXPECT_EQ(q.arr[12].nCueId, -1) << "a slot grown after the moves holds a new record";
    EXPECT_EQ(q.arr[11].sCue, q.order[11]);
}

// A reader on another thread, as the network thread reads the cues while the
// editor puts one in at the start and takes it out again, finds a whole
// record at every index: its id and its description always belong together.
// (Moving the records themselves, as the array once did, gives hundreds of
// mismatches here.)
TEST(ChunkedArray, AReaderRacingMovesFindsWholeRecords)
{
    // 250 cues fit in the 256 slots that LabelledCues allows; a larger count than 256 would raise
    // when the array is sized.
    constexpr int kCues = 250, kPasses = 400;
    LabelledCues q(kCues);
    std::atomic<bool> bDone{false};
    std::atomic<int> nPasses{0};
    // A plain int is enough: only the reader writes it, and the main thread reads it after join,
    // which orders the two.
    int nTorn = 0;
    std::thread reader([&] {
        while (!bDone.load()) {
            for (int i = 0; i < kCues; ++i) {
                // One reference serves both fields. Indexing the array again for the description
                // could meet another record after a move in between, and count a mismatch although
                // both records were whole.
                const tyCue& c = q.arr[i];
                // The id is checked against the range first, so a new record's -1 counts as torn.
                // Which record stands at the index is not judged here, since that changes while
                // the moves run.
                if (c.nCueId < 0 || c.nCueId >= kCues || c.sDescr != longDescr(c.nCueId)) ++nTorn;
            }
            ++nPasses;
        }
    });
    // The moves go on until the reader has made its passes over them.
    for (int n = 0; n < kPasses || nPasses.load() < kPasses; ++n) {
        q.arr.moveRecord(kCues - 1, 1);
        // The exact reverse of the move before it. Moves are made only in such pairs, so the loop
        // ends with the cues in their first order, which the last check relies on.
        q.arr.moveRecord(1, kCues - 1);
    }
    bDone.store(true);
    // The reader uses q and the counters by reference, so it must have ended before nTorn is read
    // and before these locals go out of scope.
    reader.join();
    EXPECT_EQ(nTorn, 0) << "of " << nPasses.load() << " passes over " << kCues << " cues";
    for (int i = 0; i < kCues; ++i) EXPECT_EQ(q.arr[i].nCueId, i);
}
