// The program error report of the toolkit's own checks (bad gadget and font
// numbers): shows what went wrong where, then ends the program at once.
#include "platform/gui/Gui.h"
#include "startup/CommandLine.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

#include <cstdlib>

namespace {

constexpr int WSP = 44;   // the splash window, which could cover the report

// Ends at once: nothing is saved and nothing is closed in order.
void quickExit(int nExitCode) { std::_Exit(nExitCode); }

// The texts come from the language tables, with the English ones as the
// fallback: this report must work even before the tables are loaded.
std::string text(const char* sKey, const char* sEnglish) { return Lang("Errors", sKey, sEnglish); }

std::string message(int nErrorCode, long long v1, long long v2, const std::string& sArrayName) {
  const std::string s1 = std::to_string(v1), s2 = std::to_string(v2);
  switch (nErrorCode) {
    case 1: return text("GadgetNoNotSet", "Gadget No. not set");
    case 2: return text("GadgetNoOutOfRange", "Gadget No. out of range (") + s1 + ")";
    case 3: return text("GadgetNoInvalid", "Gadget No. invalid (") + s1 + ")";
    case 4: return text("FontNoNotSet", "Font No. not set");
    case 5: return text("FontNoInvalid", "Font No. invalid (") + s1 + ")";
    case 6: return text("SubscriptOutOfRange", "Subscript out of range (value=") + s1 + ", max=" + s2 + "), " + sArrayName;
    case 7: return text("ArraySizeInvalid", "Array size invalid (required=") + s1 + ", actual=" + s2 + "), " + sArrayName;
    case 8: return text("PointerOutOfRange", "Pointer out of range (value=") + s1 + ", max=" + s2 + "), " + sArrayName;
    default: return text("UnhandledErrorCode", "(unhandled error code)");
  }
}

}  // namespace

void (*gpfnJixErrorExit)(int nExitCode) = quickExit;

std::string jixErrorReportText(int nErrorCode, const std::string& sProcName, long long nValue1,
                               long long nValue2, const std::string& sArrayName) {
  std::string s = text("ProgramErrorDetected", "A program error was detected:") + "\n";
  s += "\n";
  s += text("ErrorMessage", "Error Message:  ") + message(nErrorCode, nValue1, nValue2, sArrayName) + "\n";
  s += text("ErrorCode", "Error Code: ") + std::to_string(nErrorCode) + "\n";
  s += text("Procedure", "Procedure: ") + sProcName + "\n";
  s += text("JIXVersion", "JIX version: ") + JIX_VERSION + "\n";
  return s;
}

void jixErrorHandler(int nErrorCode, const std::string& sProcName, long long nValue1, long long nValue2,
                     const std::string& sArrayName) {
  const std::string sReport = jixErrorReportText(nErrorCode, sProcName, nValue1, nValue2, sArrayName);
  if (guiIsWindow(WSP)) guiHideWindow(WSP, true);
  jixMessageRequester("JIX 11", sReport, MB_OK);
  // A program error is a failure: the exit code never says success.
  gpfnJixErrorExit(JIX_EXIT_FATAL_ERROR);
  std::_Exit(JIX_EXIT_FATAL_ERROR);   // should the replaced exit return
}
