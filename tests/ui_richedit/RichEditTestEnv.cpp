// The window layer runs offscreen once for the whole program.
#include "platform/gui/Gui.h"

#include <gtest/gtest.h>

namespace {

int gArgc = 1;
char gArg0[] = "test_ui_richedit";
char* gArgv[] = {gArg0, nullptr};

class RichEditEnvironment : public ::testing::Environment {
public:
  void SetUp() override { ASSERT_TRUE(guiStart(gArgc, gArgv)); }
  void TearDown() override { guiStop(); }
};

const auto* gEnv = ::testing::AddGlobalTestEnvironment(new RichEditEnvironment);

}  // namespace
