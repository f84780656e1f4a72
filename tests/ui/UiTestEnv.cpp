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

const auto* gEnv = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

namespace uitest {

BoxLog::BoxLog() {
  path_ = jixtest::artefactDir() + "/boxes-" + std::to_string(getpid()) + ".log";
  std::remove(path_.c_str());
  setenv("JIX_MESSAGEBOX_LOG", path_.c_str(), 1);
}

BoxLog::~BoxLog() {
  unsetenv("JIX_MESSAGEBOX_LOG");
  std::remove(path_.c_str());
}

std::string BoxLog::text() const { return jixtest::readFile(path_); }

}  // namespace uitest
