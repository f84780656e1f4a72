// One QGuiApplication for the whole test program (offscreen), so documents
// can use fonts and images.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

int gArgc = 1;
char gArg0[] = "test_platform_gui_rtf";
char* gArgv[] = {gArg0, nullptr};

class RtfEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QGuiApplication>(gArgc, gArgv);
  }
  void TearDown() override { app_.reset(); }

private:
  std::unique_ptr<QGuiApplication> app_;
};

const auto* gEnv = ::testing::AddGlobalTestEnvironment(new RtfEnvironment);

}  // namespace
