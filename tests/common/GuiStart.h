#pragma once
// Starts the window layer (offscreen in tests) once for the test program.
#include <gtest/gtest.h>

#include "platform/gui/Gui.h"

namespace jixtest {

inline bool ensureGui() {
  static int argc = 1;
  static char name[] = "test_common";
  static char* argv[] = {name, nullptr};
  return guiStarted() || guiStart(argc, argv);
}

}  // namespace jixtest
