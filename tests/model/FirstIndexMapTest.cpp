#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/FirstIndexMap.h"

namespace {

// A hash that sends every key to one slot, so that each lookup walks past
// the keys added before it.
struct tyOneSlot {
  size_t operator()(int) const { return 7; }
};

}  // namespace

// Labels as a production has them: repeated, empty, differing in case only.
// Each lookup gives the first index added with its label, as a walk of the
// records from the first finds it.
TEST(FirstIndexMap, EachLabelFindsTheFirstRecordAddedWithIt)
{
    const std::vector<std::string> aLabels = {"Q1", "Q2", "q1", "Q1", "", "Q2", "", "Q10"};
    FirstIndexMap<std::string_view> m(aLabels.size());
    for (size_t i = 0; i < aLabels.size(); i++) m.addFirst(aLabels[i], static_cast<int>(i) + 1);
    struct tyCase {
        std::string_view sLabel;
        int nFirst;
    };
    const tyCase aCases[] = {{"Q1", 1}, {"Q2", 2}, {"q1", 3}, {"", 5}, {"Q10", 8}, {"Q3", -1}, {"Q", -1}, {"Q100", -1}};
    for (const tyCase& c : aCases) EXPECT_EQ(m.find(c.sLabel), c.nFirst) << "label \"" << c.sLabel << "\"";
    EXPECT_EQ(m.size(), 5U);
}

// Keys past the number expected, and keys that all hash alike, are found
// as well: the slots grow and a lookup walks on to its own key.
TEST(FirstIndexMap, FindsEveryKeyPastTheExpectedCountAndWhenAllHashAlike)
{
    constexpr int kKeys = 5000;
    FirstIndexMap<int> grown(3);
    FirstIndexMap<int, tyOneSlot> alike;
    for (int k = 0; k < kKeys; k++) {
        ASSERT_EQ(grown.addFirst(k * 3, k), -1) << "key " << k * 3 << " added";
        // A later record with the key is not kept; the first one's index is given back.
        ASSERT_EQ(grown.addFirst(k * 3, k + kKeys), k) << "key " << k * 3 << " added again";
        if (k < 300) alike.addFirst(k, k);
    }
    ASSERT_EQ(grown.size(), static_cast<size_t>(kKeys));
    for (int k = 0; k < kKeys; k++) {
        ASSERT_EQ(grown.find(k * 3), k) << "key " << k * 3;
        ASSERT_EQ(grown.find(k * 3 + 1), -1) << "key " << k * 3 + 1;
    }
    for (int k = 0; k < 300; k++) ASSERT_EQ(alike.find(k), k);
    EXPECT_EQ(alike.find(300), -1);
    EXPECT_EQ(FirstIndexMap<int>().find(0), -1);
}
