/*
 * Sets up what the toolkit's tests share: before the first test it starts the offscreen window
 * layer, loads the English tables and makes the error exit throw ProgramEnded, and after the last
 * it stops the layer.
 */
#include "UiTestEnv.h"

#include "GuiEnv.h"
#include "TempHome.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

[[noreturn]] void throwInstead(int code) { throw uitest::ProgramEnded(code); }

class UiEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
    gpfnJixErrorExit = throwInstead;
  }
  void TearDown() override { jixtest::stopGui(); }
};

// Registered while statics are initialised, before the tests run. GoogleTest takes ownership of
// the environment and deletes it.
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
