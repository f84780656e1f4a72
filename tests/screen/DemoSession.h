#pragma once
// The demo production opened in a fresh home, as a new user first opens it:
// the program's fonts in the tests' own face, the main window built. The
// window layer must be started.
#include <string>

#include "ShowFixture.h"

namespace showtest {

class DemoSession : public ShowFixture {
public:
  // The show's time and the window system's events together, as the
  // program's event loop serves them.
  void live(int nMs);

protected:
  void SetUp() override;
  void TearDown() override;
  // A fresh home with the program's fonts and tables, before any production.
  void prepareSession();
  // Called at the end of prepareSession, before the production opens.
  virtual void beforeProduction() {}
  // Called once the demo production is open, before the main window: cues
  // added here are saved with the production and it is opened again.
  virtual void extendProduction() {}

private:
  std::string sAppDataPath_;
};

}  // namespace showtest
