// The codecs' display texts come from the language tables: every test of this
// program runs with the English table and the common texts loaded, and with
// the level texts start-up makes.
#include <gtest/gtest.h>

#include "common/StringUtils.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace {
class EnglishTable : public ::testing::Environment {
 public:
  void SetUp() override {
    LoadLanguage("ENUS", 0);
    loadCommonText();
    gsMinDBLevel = singleToString1(-75.0f);
  }
};
const auto* const gEnv = ::testing::AddGlobalTestEnvironment(new EnglishTable);
}  // namespace
