// The window layer (one application for the whole test program, offscreen),
// so documents can use fonts and images.
#include "GuiEnv.h"

namespace {
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new jixtest::GuiOffscreen);
}  // namespace
