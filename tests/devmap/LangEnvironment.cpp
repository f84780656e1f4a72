// The English language table, loaded once for every test of this folder.
#include <gtest/gtest.h>

#include "startup/Lang.h"

namespace {
class LangEnvironment : public ::testing::Environment {
public:
  void SetUp() override { loadENUS(); }
};
const auto* const kLangEnv = ::testing::AddGlobalTestEnvironment(new LangEnvironment);
}  // namespace
