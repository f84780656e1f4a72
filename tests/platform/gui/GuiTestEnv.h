#pragma once
// Starts the window layer once for the whole test program (offscreen).
#include "platform/gui/Gui.h"

#include <string>

namespace guitest {
// Reads the width and height out of a PNG file's header; false when the file
// is not a PNG.
bool pngSize(const std::string& path, int& w, int& h);
// Waits up to timeoutMs for an event of this kind, dropping others.
bool waitFor(int kind, tyGuiEvent& ev, int timeoutMs = 2000);
}  // namespace guitest
