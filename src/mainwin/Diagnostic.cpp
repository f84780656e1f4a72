// The diagnostic file and the temporary trace file.
#include "mainwin/Diagnostic.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/Sys.h"
#include "startup/Globals.h"

std::string gsTempTraceFile;

namespace {

constexpr int kTempTraceMaxLines = 2500;
int gnTempTraceLines = 0;

}  // namespace

std::string diagnosticFolder() { return gsMyDocumentsPath + "JIX Diagnostics/"; }

std::string createDiagnosticFile(const std::string& sMessage, int, int, int, int, const std::string&) {
  // i13-pending
  std::error_code ec;
  std::filesystem::create_directories(diagnosticFolder(), ec);
  const std::string path = diagnosticFolder() + "jix11diag_" + gsStartStamp + ".jixz";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return "";
  std::fputs(sMessage.c_str(), f);
  std::fclose(f);
  return path;
}

std::string findDiagnosticFileForSessionId(long long nSessionId) {
  // i13-pending
  (void)nSessionId;
  return "";
}

void writeTempTrace(const std::string& sText) {
  // i13-pending
  (void)sText;
  (void)kTempTraceMaxLines;
  (void)gnTempTraceLines;
}
