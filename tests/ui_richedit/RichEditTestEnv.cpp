// The window layer runs offscreen once for the whole program.
#include "GuiEnv.h"

namespace {
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new jixtest::GuiOffscreen);
}  // namespace
