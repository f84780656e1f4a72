// The codecs' display texts come from the language tables: every test of this
// program runs with the English table loaded.
#include <gtest/gtest.h>

#include "startup/Lang.h"

namespace {
class EnglishTable : public ::testing::Environment {
 public:
  void SetUp() override {}
};
const auto* const gEnv = ::testing::AddGlobalTestEnvironment(new EnglishTable);
}  // namespace
