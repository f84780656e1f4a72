/*
 * Registers the offscreen window layer with GoogleTest while statics are initialised, before any
 * test runs, and gives tests a PNG size reader and a bounded wait for one kind of event.
 */
#include "GuiTestEnv.h"

#include "GuiEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new jixtest::GuiOffscreen);
}  // namespace

namespace guitest {

bool pngSize(const std::string& path, int& w, int& h) {
  std::ifstream f(path, std::ios::binary);
  unsigned char b[24] = {};
  if (!f.read(reinterpret_cast<char*>(b), 24)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (b[i] != sig[i]) return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

bool waitFor(int kind, tyGuiEvent& ev, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                         end - std::chrono::steady_clock::now()).count();
    // The clock can reach the end between the loop's test and the subtraction, so a remainder of 0
    // or less becomes a wait of 1 ms.
    if (guiWaitEvent(left > 0 ? left : 1, ev) == kind) return true;
  }
  return false;
}

}  // namespace guitest
