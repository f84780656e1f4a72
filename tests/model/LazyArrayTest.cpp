#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/LazyArray.h"
#include "model/Records.h"
#include "startup/Defaults.h"
#include "prodfile/CueFileHandler.h"

namespace {

using Levels = JixTextArray<4, "-INF">;

// Whether the array holds a heap block: the address of an element read
// through a const view lies in the shared first values when it does not.
template <class A>
bool holdsBlock(const A& a)
{
    if constexpr (requires { A::firstValues(); })
        return &std::as_const(a)[0] != &A::firstValues()[0];
    else
        return a.holdsBlock();
}

}  // namespace

TEST(LazyArray, ReadsFirstValuesUntilWrittenAndCopiesAsValues)
{
    Levels a;
    EXPECT_EQ(std::as_const(a)[3], "-INF");
    EXPECT_FALSE(holdsBlock(a)) << "reading through a const view makes no block";
    a[1] = "-6.0";
    EXPECT_TRUE(holdsBlock(a));
    EXPECT_EQ(a[0], "-INF") << "the other elements keep their first values";
    EXPECT_EQ(a[1], "-6.0");

    Levels b = a;  // a copy owns its own elements
    b[1] = "0.0";
    EXPECT_EQ(a[1], "-6.0");
    EXPECT_NE(a, b);

    // Copying an unwritten array over a written one gives first values back
    // in place: the block stays, since other threads may be reading it.
    const std::string* kept = &std::as_const(b)[0];
    b = Levels{};
    EXPECT_EQ(&std::as_const(b)[0], kept);
    EXPECT_EQ(b[1], "-INF");
    EXPECT_EQ(b, Levels{}) << "a written array holding first values equals an unwritten one";
    b.compact();
    EXPECT_FALSE(holdsBlock(b)) << "compacting gives up a block of first values";
    a.compact();
    EXPECT_TRUE(holdsBlock(a)) << "and keeps one that holds a written value";

    Levels moved = std::move(a);
    EXPECT_EQ(moved[1], "-6.0");
    Levels c;
    c.fill("-INF");
    EXPECT_FALSE(holdsBlock(c)) << "filling with the first value writes nothing";
    c.fill("-3.0");
    EXPECT_EQ(c[3], "-3.0");
    c.reset();
    EXPECT_EQ(c[3], "-INF");
}

// The first slots of a slot array live in the record; the others are on the
// heap only once one of them is written, and read their first values till
// then. Copies, resets and compacting behave as a lazy array's do, and its
// elements are walked in order.
TEST(SlotArray, TheFirstSlotsLiveInTheRecordAndTheRestOnlyOnceWritten)
{
    using Gains = JixSlotArray<float, 16, 2, JixFirstIs<1>>;
    static_assert(sizeof(Gains) < sizeof(std::array<float, 16>));
    Gains a;
    EXPECT_EQ(std::as_const(a)[15], 1.0f);
    a[0] = 0.5f;
    a[1] = 0.25f;
    EXPECT_FALSE(a.holdsBlock()) << "the first two slots are the record's own";
    a[2] = 0.125f;
    EXPECT_TRUE(a.holdsBlock());
    EXPECT_EQ(a[3], 1.0f) << "the other slots keep their first values";
    Gains b = a;
    b[2] = 2.0f;
    EXPECT_EQ(a[2], 0.125f) << "a copy owns its own slots";
    EXPECT_NE(a, b);
    std::vector<float> walked(a.begin(), a.end());
    ASSERT_EQ(walked.size(), 16u);
    EXPECT_EQ(walked[0], 0.5f);
    EXPECT_EQ(walked[2], 0.125f);
    EXPECT_EQ(walked[15], 1.0f);
    b = Gains{};
    EXPECT_TRUE(b.holdsBlock()) << "a block other threads may read stays";
    EXPECT_EQ(b, Gains{});
    b.compact();
    EXPECT_FALSE(b.holdsBlock());
    Gains c;
    c.fill(1.0f);
    EXPECT_FALSE(c.holdsBlock()) << "filling with the first value writes nothing past the first slots";
    std::array<float, 16> values{};
    values[9] = 3.0f;
    c = values;
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[9], 3.0f);
    c.reset();
    EXPECT_EQ(c[9], 1.0f);
}

TEST(LazyArray, TwoThreadsWritingAnUnwrittenArrayBothLand)
{
    for (int round = 0; round < 200; ++round) {
        auto a = std::make_unique<JixLazyArray<int, 2>>();
        std::thread t1([&] { (*a)[0] = 1; });
        std::thread t2([&] { (*a)[1] = 2; });
        t1.join();
        t2.join();
        EXPECT_EQ((*a)[0], 1) << round;
        EXPECT_EQ((*a)[1], 2) << round;
    }
}

// The default records are copied once per record a production file holds:
// their per-device texts and per-type tables stay unwritten, so that a reset
// from them copies none.
TEST(LazyArray, TheDefaultRecordsHoldNoBlocks)
{
    setIndependantDefaults();
    setDefaultsForFile();
    for (const tySub* s : {&grSubIndepDef, &grSubDef, &grSubDefForFile}) {
        EXPECT_FALSE(holdsBlock(s->sPLDBTrim));
        EXPECT_FALSE(holdsBlock(s->sPLMastDBLevel));
        EXPECT_FALSE(holdsBlock(s->sLCReqdDBLevel));
        EXPECT_FALSE(holdsBlock(s->aCtrlSend));
        EXPECT_FALSE(holdsBlock(s->aDMXSendItem));
        EXPECT_FALSE(holdsBlock(s->aEDCueItem));
        EXPECT_EQ(s->sPLMastDBLevel[15], "-INF");
    }
    for (const tyAud* a : {&grAudIndepDef, &grAudDef, &grAudDefForFile}) {
        EXPECT_FALSE(holdsBlock(a->sDBTrim));
        EXPECT_FALSE(holdsBlock(a->sDBLevel));
        EXPECT_FALSE(holdsBlock(a->sInputDBLevel));
        EXPECT_FALSE(holdsBlock(a->sLogicalDev));
        EXPECT_FALSE(holdsBlock(a->fTrimFactor));
        EXPECT_FALSE(holdsBlock(a->nDevMapDevPtr));
        EXPECT_FALSE(holdsBlock(a->aMatrix));
        EXPECT_FALSE(holdsBlock(a->aLvlPtRun));
        EXPECT_EQ(a->sDBTrim[15], "0");
        EXPECT_EQ(a->fTrimFactor[15], 1.0f);
        EXPECT_EQ(a->nDevMapDevPtr[15], -1);
    }
    EXPECT_FALSE(holdsBlock(grLvlPtDef.aItem)) << "a new level point copies no block";
    EXPECT_TRUE(grLvlPtDef.aItem[15].bLvlPtItemInclude);
}

// A text copy takes the source's value and, where the room suffices, keeps
// the text's own room: a reset never frees a buffer that a reader on another
// thread may hold.
TEST(RecordText, CopyTakesTheValueInTheTextsOwnRoom)
{
    const std::string kLong = "a text too long to live inside the string itself";
    const std::string kCases[][2] = {
        {"", ""}, {kLong, ""}, {"short", ""}, {"", "F"}, {"-INF", "-INF"}, {"0", "-INF"},
        {kLong, "other"}, {"x", kLong}, {kLong, kLong}, {kLong, kLong + "!"},
    };
    for (const auto& [from, value] : kCases) {
        JixText dst, src;
        dst = from.c_str();
        src = value.c_str();
        const char* room = dst.data();
        const std::size_t capacity = dst.capacity();
        dst = std::as_const(src);
        EXPECT_EQ(dst, value) << "from \"" << from << "\"";
        if (value.size() <= capacity) {
            EXPECT_EQ(dst.data(), room) << "from \"" << from << "\" to \"" << value << "\"";
        }
    }
}

namespace {

// Writes long texts into a record's plain and per-device texts, resets the
// record from its default and checks that it equals the default, each text
// still in its own room.
template <class R, class Fill>
void checkResetKeepsRoom(const R& def, Fill fill)
{
    auto r = std::make_unique<R>(def);
    const std::vector<std::string*> texts = fill(*r, "a text too long to live inside the string itself");
    std::vector<const char*> rooms;
    for (const std::string* t : texts) rooms.push_back(t->data());
    *r = def;
    EXPECT_TRUE(*r == def);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->data(), rooms[i]) << "text " << i;
}

}  // namespace

TEST(RecordText, ResetFromTheDefaultRecordsClearsTextsInPlace)
{
    setIndependantDefaults();
    setDefaultsForFile();
    checkResetKeepsRoom(grCueDef, [](tyCue& c, const char* t) {
        c.sCue = t;
        c.sACTimeProfile[2] = t;
        return std::vector<std::string*>{&c.sCue, &c.sACTimeProfile[2]};
    });
    checkResetKeepsRoom(grSubDefForFile, [](tySub& s, const char* t) {
        s.sSubType = t;
        s.sPLLogicalDev[5] = t;
        return std::vector<std::string*>{&s.sSubType, &s.sPLLogicalDev[5]};
    });
    checkResetKeepsRoom(grAudDefForFile, [](tyAud& a, const char* t) {
        a.sStoredFileName = t;
        a.sSyncSetGainCmd = t;
        a.sLogicalDev[15] = t;
        a.sDBLevel[4] = t;  // back to "-INF"
        return std::vector<std::string*>{&a.sStoredFileName, &a.sSyncSetGainCmd, &a.sLogicalDev[15], &a.sDBLevel[4]};
    });
}
