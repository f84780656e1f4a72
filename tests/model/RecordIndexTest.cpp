#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "common/Labels.h"
#include "editor/CueEditor.h"
#include "model/RecordIndex.h"
#include "playback/Threads.h"

using namespace modeltest;

namespace {

class RecordIndex : public ModelTest {};

// An a and an A with umlauts, in UTF-8, before a 1.
const char* const kSmallA1 = "\xc3\xa4" "1";
const char* const kCapitalA1 = "\xc3\x84" "1";

// The first cue with exactly the label, as a walk of the records finds it;
// -1 when none has it.
int firstCueOf(const std::string& s)
{
    for (int i = 1; i <= gnLastCue; i++)
        if (aCue[i].sCue == s) return i;
    return -1;
}

// Sub-cues that share a reference number (as copies read from two files
// can), a label copy that differs from the wanted one in case only, and
// sub-cues that no longer exist.
void addSubsSharingReferences()
{
    const int q1 = addCue("Q1"), q2 = addCue("Q2"), q3 = addCue("q1");
    struct tySubSpec {
        int nCue;
        int nSubRef;
        bool bExists;
    };
    const tySubSpec aSpecs[] = {{q1, 7, true},  {q2, 7, true},  {q1, 7, true},  {q3, 7, true}, {q2, 8, false},
                                {q2, 8, true},  {q1, 9, false}, {q3, 10, true}, {q1, 10, true}, {q2, 11, true}};
    for (const tySubSpec& r : aSpecs) {
        tySub& s = aSub[addSub(r.nCue, "N")];
        s.nSubRef = r.nSubRef;
        s.bExists = r.bExists;
    }
}

// Each label and number, and some no sub-cue has, finds the first existing
// sub-cue with both, as a walk of the records finds it.
void expectEachLabelAndReferenceAsTheWalk(const SubOfLabelRef& index)
{
    for (const char* sCue : {"Q1", "Q2", "q1", "Q3", ""}) {
        for (int nSubRef = 6; nSubRef <= 12; nSubRef++) {
            SCOPED_TRACE(std::string("label \"") + sCue + "\", reference " + std::to_string(nSubRef));
            int nFirst = -1;
            for (int j = 1; j <= gnLastSub && nFirst < 0; j++)
                if (aSub[j].bExists && aSub[j].nSubRef == nSubRef && aSub[j].sCue == sCue) nFirst = j;
            EXPECT_EQ(index.find(sCue, nSubRef), nFirst);
        }
    }
}

}  // namespace

// Labels that differ in case only, repeated, empty, or with letters outside
// a-z: the index finds each as the walk of the records does, exactly or with
// a-z matching A-Z.
// The in-line compare of two labels agrees with the library's on texts of
// every length a word compare splits differently (none, one word, two words
// overlapping, several), the same, one longer, and differing in any one
// byte, a zero or a high byte among them; and a copy that differs in any
// byte is written.
TEST(LabelText, ComparedInLineAsTheLibraryComparesThem)
{
    for (size_t n = 0; n <= 20; n++) {
        std::string a;
        for (size_t i = 0; i < n; i++) a += static_cast<char>('A' + i);
        SCOPED_TRACE("length " + std::to_string(n));
        EXPECT_TRUE(sameLabelText(a, std::string(a)));
        EXPECT_FALSE(sameLabelText(a, a + "A")) << "one longer";
        EXPECT_FALSE(sameLabelText(a + "A", a)) << "one shorter";
        for (size_t p = 0; p < n; p++)
            for (char c : {'a', '\0', static_cast<char>(0xE9)}) {
                std::string b = a;
                b[p] = c;
                EXPECT_EQ(sameLabelText(a, b), a == b) << "byte " << p << " made " << int(c);
                EXPECT_EQ(sameLabelText(b, a), a == b) << "byte " << p << " made " << int(c);
                std::string sCopy = b;
                copyLabel(sCopy, a);
                EXPECT_EQ(sCopy, a) << "a copy that differs is written";
            }
    }
}

TEST_F(RecordIndex, EachLabelFindsTheCueTheWalkOfTheRecordsFinds)
{
    for (const char* s : {"q1", "Q1", "Q2", "", "b-2", "B-2", kSmallA1, kCapitalA1, "Q10"}) addCue(s);
    const CueOfLabel exact(CueOfLabel::Match::Exact), anyCase(CueOfLabel::Match::AnyCase);
    for (const char* s : {"q1", "Q1", "Q2", "q2", "", "b-2", "B-2", kSmallA1, kCapitalA1, "Q10", "q10", "Q", "Q100"}) {
        SCOPED_TRACE(std::string("label \"") + s + "\"");
        EXPECT_EQ(anyCase.find(s), getCuePtr(s));
        int nFirst = -1;
        for (int i = 1; i <= gnLastCue && nFirst < 0; i++)
            if (aCue[i].sCue == s) nFirst = i;
        EXPECT_EQ(exact.find(s), nFirst);
    }
    EXPECT_EQ(anyCase.find("Q1"), 1) << "the first of two labels alike";
    EXPECT_EQ(anyCase.find(kSmallA1), 7) << "a letter outside a-z matches itself only";
}

// A long production, as the editor's lookups meet one: labels that repeat
// far apart, that differ in case only and that are empty, so that many
// labels share the index's first slots; each label, and labels no cue has,
// finds the cue the walk of the records finds, exactly or with a-z matching
// A-Z.
TEST_F(RecordIndex, EachLabelOfALongProductionFindsTheCueTheWalkOfTheRecordsFinds)
{
    constexpr int kCues = 3000;
    std::vector<std::string> aLabels;
    for (int i = 1; i <= kCues; i++) {
        if (i % 7 == 0) aLabels.push_back("q" + std::to_string(i / 7));     // a case-only twin of an earlier label
        else if (i % 11 == 0) aLabels.push_back("Q" + std::to_string(i / 11));  // an earlier label again
        else if (i % 97 == 0) aLabels.push_back("");
        else aLabels.push_back("Q" + std::to_string(i));
    }
    for (const std::string& s : aLabels) addCue(s);
    const CueOfLabel exact(CueOfLabel::Match::Exact), anyCase(CueOfLabel::Match::AnyCase);
    std::vector<std::string> aAsked = aLabels;
    for (const char* s : {"Q0", "q3001", "Q30000", "x", "Q", "q"}) aAsked.push_back(s);
    int nDiffering = 0;
    for (const std::string& s : aAsked) {
        int nFirst = -1;
        for (int i = 1; i <= gnLastCue && nFirst < 0; i++)
            if (aCue[i].sCue == s) nFirst = i;
        const int nAnyCase = getCuePtr(s);
        if (exact.find(s) != nFirst || anyCase.find(s) != nAnyCase) {
            ADD_FAILURE() << "label \"" << s << "\": exact " << exact.find(s) << " for " << nFirst << ", any case "
                          << anyCase.find(s) << " for " << nAnyCase;
            if (++nDiffering == 10) break;
        }
    }
    EXPECT_EQ(anyCase.find("q1"), 1) << "a case-only twin finds the first";
    EXPECT_EQ(exact.find("q1"), 7) << "a case-only twin, exactly";
    EXPECT_EQ(exact.find(""), 97) << "the first cue without a label";
}

// Sub-cues that share a reference number (as copies read from two files
// can), a label copy that differs from the wanted one in case only, and
// sub-cues that no longer exist: each label and number finds the sub-cue
// the walk of the records finds, the first existing one with both.
TEST_F(RecordIndex, EachLabelAndReferenceFindsTheSubCueTheWalkOfTheRecordsFinds)
{
    addSubsSharingReferences();
    const SubOfLabelRef index;
    expectEachLabelAndReferenceAsTheWalk(index);
    EXPECT_EQ(index.find("Q2", 7), 2) << "the second sub-cue with a number shared by three labels";
    EXPECT_EQ(index.find("q1", 7), 4) << "the last of a shared number, its label differing in case only";
    EXPECT_EQ(index.find("Q2", 8), 6) << "the sub-cue that exists, after one that does not";
    EXPECT_EQ(index.find("Q1", 9), -1) << "a sub-cue that no longer exists";
}

// The index walks the sub-cues for a pass that reads them anyway: asked
// after the walk, after two walks, during the walk (where it builds itself
// as without one), and with no walk at all, each index answers as the walk
// of the records does, and the pass sees every sub-cue in turn.
TEST_F(RecordIndex, AnIndexThatWalksTheSubCuesForAPassAnswersAsTheWalkOfTheRecords)
{
    addSubsSharingReferences();
    std::vector<int> aAll;
    for (int j = 1; j <= gnLastSub; j++) aAll.push_back(j);
    struct Case {
        const char* what;
        int nWalks;
        int nAskAt;  // the sub-cue at which the walk asks, 0 for none
    } cases[] = {{"one walk", 1, 0}, {"two walks", 2, 0}, {"asked at the first", 1, 1},
                 {"asked in the middle", 1, 5}, {"asked at the last", 1, gnLastSub}, {"no walk", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SubOfLabelRef index;
        for (int n = 0; n < c.nWalks; n++) {
            std::vector<int> aSeen;
            index.walkSubs([&](int j, const tySub& s) {
                EXPECT_EQ(&s, &aSub[j]);
                aSeen.push_back(j);
                if (j == c.nAskAt) {
                    EXPECT_EQ(index.find("Q2", 7), 2);
                }
            });
            EXPECT_EQ(aSeen, aAll);
        }
        expectEachLabelAndReferenceAsTheWalk(index);
    }
}

// A kept index is asked, and refreshed, on records that changed since it
// was built in every way a pass between two refreshes can change them: a
// label written in capitals in its own room, a label made longer than its
// room, two labels swapped, a label given to an earlier cue, cues added or
// taken away, a label emptied. After each, every label finds the cue the
// walk of the records finds, and the labels the records no longer have find
// none.
TEST_F(RecordIndex, AKeptIndexAnswersAsAFreshOneAfterTheLabelsChange)
{
    struct Case {
        const char* what;
        std::vector<std::string> aBefore, aAfter;
    } cases[] = {
        {"nothing changed", {"Q1", "q1", "Q2", "Q1"}, {"Q1", "q1", "Q2", "Q1"}},
        {"a label in capitals in its own room", {"Q1", "q2", "Q3"}, {"Q1", "Q2", "Q3"}},
        {"a case-only twin becomes the first", {"Q1", "q1", "Q2"}, {"q1", "q1", "Q2"}},
        {"a label longer than its room",
         {"Q1", "Q2", "Q3"},
         {"Q1", "Q2 and a label far longer than the room a short one has", "Q3"}},
        {"two labels swapped", {"Q1", "Q2", "Q3"}, {"Q2", "Q1", "Q3"}},
        {"an earlier cue takes a later label", {"Q0", "Q1", "Q2"}, {"Q2", "Q1", "Q2"}},
        {"a cue added at the start", {"Q1", "Q2"}, {"Q0", "Q1", "Q2"}},
        {"the last cue taken away", {"Q1", "Q2", "Q3"}, {"Q1", "Q2"}},
        {"a label emptied", {"Q1", "Q2", "Q3"}, {"Q1", "", "Q3"}},
        {"the same text split otherwise", {"Q1", "2Q", "3"}, {"Q12", "Q", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProduction();
        for (const std::string& s : c.aBefore) addCue(s);
        KeptCueLabels kept;
        kept.refresh(aCue, gnLastCue);
        resetProduction();
        for (const std::string& s : c.aAfter) addCue(s);
        const CueOfLabel fresh(CueOfLabel::Match::Exact);
        // Asked before the kept index is refreshed, and through a refresh.
        const CueOfLabel ifHolds(aCue, gnLastCue, kept, CueOfLabel::Kept::IfHolds);
        const CueOfLabel throughKept(aCue, gnLastCue, kept, CueOfLabel::Kept::Refresh);
        std::vector<std::string> aAsked = c.aBefore;
        aAsked.insert(aAsked.end(), c.aAfter.begin(), c.aAfter.end());
        for (const char* s : {"Q9", "q2", "Q12"}) aAsked.push_back(s);
        for (const std::string& s : aAsked) {
            int nFirst = -1;
            for (int i = 1; i <= gnLastCue && nFirst < 0; i++)
                if (aCue[i].sCue == s) nFirst = i;
            EXPECT_EQ(ifHolds.find(s), nFirst) << "label \"" << s << "\"";
            EXPECT_EQ(throughKept.find(s), nFirst) << "label \"" << s << "\"";
            EXPECT_EQ(kept.find(s), nFirst) << "label \"" << s << "\"";
            EXPECT_EQ(fresh.find(s), nFirst) << "label \"" << s << "\"";
        }
    }
}

// The kept index keeps the labels of the last two sets it was brought up
// to, as an edit and its Undo, a redo and an edit after it leave them:
// refreshed and asked on sets met in turn, some again, the labels
// repeated, differing in case only, emptied, swapped or of another count,
// each label finds exactly and with a-z matching A-Z the cue the walk of
// the records finds, whether it is asked through a refresh or only when a
// copy holds; a set met since the one before the last is no longer held.
TEST_F(RecordIndex, AKeptIndexAnswersForEitherOfTheLastTwoSetsOfLabels)
{
    const std::vector<std::string> aSets[] = {
        {"Q1", "q1", "Q2", "Q1", ""},
        {"Q0", "Q1", "q1", "Q2", "Q1", ""},  // a cue put in at the start
        {"q1", "Q1", "Q2", "Q1", ""},        // two labels swapped
        {"Q1", "q1", "Q2", "Q1", "Q9"},      // the last label changed
    };
    // The sets in the order they are met, and whether the copy made current
    // before the refresh held them already.
    const struct {
        int nSet;
        bool bHeld;
    } aTurns[] = {{0, false}, {1, false}, {0, true}, {1, true}, {1, true}, {2, false},
                  {1, true},  {0, false}, {3, false}, {0, true}, {2, false}};
    KeptCueLabels kept;
    int nTurn = 0;
    for (const auto& t : aTurns) {
        SCOPED_TRACE("turn " + std::to_string(nTurn++) + ", set " + std::to_string(t.nSet));
        resetProduction();
        for (const std::string& s : aSets[t.nSet]) addCue(s);
        {
            KeptCueLabels asked = kept;  // asked without changing what the turn refreshes
            EXPECT_EQ(asked.takeHolding(aCue, gnLastCue), t.bHeld);
        }
        // Those that ask only while a copy holds are built at their first
        // lookup, before the refresh the others make at theirs.
        const CueOfLabel exactIfHolds(aCue, gnLastCue, kept, CueOfLabel::Kept::IfHolds);
        const CueOfLabel anyCaseIfHolds(aCue, gnLastCue, kept, CueOfLabel::Kept::IfHolds, CueOfLabel::Match::AnyCase);
        const CueOfLabel exact(aCue, gnLastCue, kept, CueOfLabel::Kept::Refresh);
        const CueOfLabel anyCase(aCue, gnLastCue, kept, CueOfLabel::Kept::Refresh, CueOfLabel::Match::AnyCase);
        for (const char* s : {"Q0", "Q1", "q1", "Q2", "q2", "Q9", "q9", "", "Q", "x"}) {
            const int nFirst = firstCueOf(s);
            EXPECT_EQ(exactIfHolds.find(s), nFirst) << "label \"" << s << "\"";
            EXPECT_EQ(anyCaseIfHolds.find(s), getCuePtr(s)) << "label \"" << s << "\"";
            EXPECT_EQ(exact.find(s), nFirst) << "label \"" << s << "\"";
            EXPECT_EQ(anyCase.find(s), getCuePtr(s)) << "label \"" << s << "\"";
            EXPECT_EQ(kept.find(s), nFirst) << "label \"" << s << "\"";
            if (*s) {
                EXPECT_EQ(kept.findAnyCase(s), getCuePtr(s)) << "label \"" << s << "\"";
            }
        }
        EXPECT_TRUE(kept.holds(aCue, gnLastCue));
    }
}

// The reference repair finds a named auto-start's cue and a stop row's cue
// with a-z matching A-Z, as getCuePtr does, whether the labels are those
// the last relink kept or were changed since: a label written in capitals,
// emptied or given to an earlier cue, a cue added at the end, a cue put in
// or taken out before the others as an edit's repair meets them, each
// between a relink and the repair.
TEST_F(RecordIndex, TheReferenceRepairFindsCuesInAnyCaseAsTheLabelsStandNow)
{
    const std::vector<std::string> aLabels = {"Q1", "q1", "Q2", "Q3", "Q4"};
    const std::vector<std::string> aNamed = {"q2", "Q1", "q1", "Q3", "q3", "Q9", "q4"};
    // A cue put in at place p, as the editor's add puts it; the cue at p
    // taken out, as its delete takes it.
    const auto putIn = [](int p, const std::string& sLabel) { aCue.moveRecord(addCue(sLabel), p); };
    const auto takeOut = [](int p) {
        aCue.moveRecord(p, gnLastCue);
        gnLastCue--;
        gnCueEnd = gnLastCue + 1;
    };
    const struct {
        const char* sCase;
        std::function<void()> change;
    } aCases[] = {
        {"as relinked", [] {}},
        {"a label in capitals", [] { aCue[3].sCue = "q2"; }},
        {"a label emptied", [] { aCue[4].sCue = ""; }},
        {"an earlier cue takes a later label", [] { aCue[1].sCue = "q3"; }},
        {"a cue added", [] { addCue("Q9"); }},
        {"a cue without a label put in at the start", [&] { putIn(1, ""); }},
        {"a case twin put in before its first", [&] { putIn(2, "q3"); }},
        {"the first of a case twin taken out", [&] { takeOut(1); }},
        {"a cue taken out in the middle", [&] { takeOut(3); }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sCase);
        resetProduction();
        for (const std::string& s : aLabels) addCue(s);
        int q = addCue("Q5", JIX_ACT_AUTO);
        const int nId = aCue[q].nCueId;
        aCue[q].nAutoActCueSelType = 0;
        aCue[q].sAutoActCue = "q4";
        std::vector<int> aStops;
        for (size_t n = 0; n < aNamed.size(); n += 5) {
            const int j = addSub(q, "S");
            for (size_t r = 0; r < 5 && n + r < aNamed.size(); r++) {
                aSub[j].nSFRCueType[r] = 12;
                aSub[j].sSFRCue[r] = aNamed[n + r];
            }
            aStops.push_back(j);
        }
        deriveAll();
        setCuePtrs(0);
        ASSERT_TRUE(productionLabelsKept().holds(aCue, gnLastCue));
        c.change();
        for (q = 1; aCue[q].nCueId != nId; q++) {
        }  // where the change moved it
        resyncCuePtrs(-1);
        EXPECT_EQ(aCue[q].nAutoActCuePtr, getCuePtr("q4"));
        for (size_t n = 0; n < aNamed.size(); n++) {
            const tySub& s = aSub[aStops[n / 5]];
            EXPECT_EQ(s.nSFRCuePtr[n % 5], getCuePtr(aNamed[n])) << "row naming \"" << aNamed[n] << "\"";
        }
    }
}

// Asked when the labels are those the kept index holds with one cue put in
// or taken out, at the start, in the middle or at the end, the cue's label
// new, empty, repeated later, the first of a label repeated, or differing
// from another in case only, and asked when they differ by more than one
// cue: each label finds exactly and with a-z matching A-Z the cue the walk
// of the records finds.
TEST_F(RecordIndex, AKeptIndexAnswersWithOneCuePutInOrTakenOut)
{
    const std::vector<std::string> aKept = {"Q1", "q1", "Q2", "", "Q1", "Q3"};
    const struct {
        const char* what;
        std::vector<std::string> aNow;
    } cases[] = {
        {"a new label put in at the start", {"Q0", "Q1", "q1", "Q2", "", "Q1", "Q3"}},
        {"an empty label put in at the start", {"", "Q1", "q1", "Q2", "", "Q1", "Q3"}},
        {"a repeated label put in before its first", {"Q2", "Q1", "q1", "Q2", "", "Q1", "Q3"}},
        {"a case twin put in in the middle", {"Q1", "q1", "q2", "Q2", "", "Q1", "Q3"}},
        {"a label put in at the end", {"Q1", "q1", "Q2", "", "Q1", "Q3", "q3"}},
        {"the first of a repeated label taken out", {"q1", "Q2", "", "Q1", "Q3"}},
        {"the first of a case twin taken out", {"Q1", "Q2", "", "Q1", "Q3"}},
        {"a single label taken out", {"Q1", "q1", "", "Q1", "Q3"}},
        {"the empty label taken out", {"Q1", "q1", "Q2", "Q1", "Q3"}},
        {"the last label taken out", {"Q1", "q1", "Q2", "", "Q1"}},
        {"two labels put in", {"Q0", "Q1", "q1", "Q2", "", "Q1", "Q3", "Q4"}},
        {"one put in and one changed", {"Q0", "Q1", "q1", "Q2", "", "Q1", "q3"}},
        {"one taken out and one changed", {"q1", "Q2", "", "Q1", "Q9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProduction();
        for (const std::string& s : aKept) addCue(s);
        KeptCueLabels kept;
        kept.refresh(aCue, gnLastCue);
        resetProduction();
        for (const std::string& s : c.aNow) addCue(s);
        const CueOfLabel exact(aCue, gnLastCue, kept, CueOfLabel::Kept::IfHolds);
        const CueOfLabel anyCase(aCue, gnLastCue, kept, CueOfLabel::Kept::IfHolds, CueOfLabel::Match::AnyCase);
        for (const char* s : {"Q0", "Q1", "q1", "Q2", "q2", "Q3", "q3", "", "Q4", "Q9"}) {
            const int nFirst = firstCueOf(s);
            // Each asked twice: a label found by a walk once is found again.
            for (int n = 0; n < 2; n++) {
                EXPECT_EQ(exact.find(s), nFirst) << "label \"" << s << "\"";
                EXPECT_EQ(anyCase.find(s), getCuePtr(s)) << "label \"" << s << "\"";
            }
        }
        EXPECT_FALSE(kept.holds(aCue, gnLastCue)) << "answered without a copy of the labels as they are";
    }
}
