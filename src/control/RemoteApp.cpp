// The remote-app servers, the change bits that the app's status request
// reports, and the computer's addresses for setting up the app.
#include "control/RemoteApp.h"

#include <cctype>
#include <sstream>

tyRAI grRAI;
std::atomic<int32_t> gnRAIStatus{0};

void flagRemoteAppChange(int nBit) { gnRAIStatus |= nBit; }

// Sections of the configuration report: a header line (not indented) and
// its indented lines; only sections holding an IPv4 line are kept.
std::string buildIPInfoReport(const std::string& sToolOutput) {
  std::string sReport, sSection;
  bool bHeaderExpected = true, bMarked = false;
  auto endSection = [&]() {
    if (!bMarked) return;
    if (!sReport.empty()) sReport += "\n";
    sReport += sSection;
  };
  std::istringstream in(sToolOutput);
  for (std::string sLine; std::getline(in, sLine);) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    if (sLine.size() <= 1) continue;
    const bool bIndented = sLine[0] == ' ' || sLine[0] == '\t';
    if (bHeaderExpected) {
      if (bIndented) continue;
      sSection = sLine + "\n";
      bMarked = false;
      bHeaderExpected = false;
      continue;
    }
    if (!bIndented) {
      endSection();
      sSection = sLine + "\n";
      bMarked = false;
      continue;
    }
    sSection += sLine + "\n";
    std::string sLower = sLine;
    for (char& c : sLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sLower.find("ipv4") != std::string::npos) bMarked = true;
  }
  if (!bHeaderExpected) endSection();
  return sReport;
}
