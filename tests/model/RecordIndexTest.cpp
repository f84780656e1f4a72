#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "common/Labels.h"
#include "model/RecordIndex.h"

using namespace modeltest;

namespace {

class RecordIndex : public ModelTest {};

// An a and an A with umlauts, in UTF-8, before a 1.
const char* const kSmallA1 = "\xc3\xa4" "1";
const char* const kCapitalA1 = "\xc3\x84" "1";

}  // namespace

// Labels that differ in case only, repeated, empty, or with letters outside
// a-z: the index finds each as the walk of the records does, exactly or with
// a-z matching A-Z.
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
