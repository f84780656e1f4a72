#pragma once
// Reading a lighting console's exported show file (comma-separated text):
// the cue list between START_TARGETS and END_TARGETS, one entry per console
// cue, and the page marker and "When Required" text taken from its label.
#include <cstdint>
#include <string>
#include <vector>

struct tyETCCue {
  std::string sCueNo;   // trimmed of spaces
  std::string sLabel;   // trimmed; "" when the row has none
  bool bEnabled = true; // the row's 23rd field is empty
};
extern std::vector<tyETCCue> gaETCCue;
extern int gnETCCueCount;

// Why a read found no cue list to offer; kOk when the list was read.
enum class tyCSVRead { kOk, kCannotOpen, kTooBig, kNotText, kShortCueRow };
struct tyCSVReadResult {
  tyCSVRead nResult = tyCSVRead::kOk;
  int nLine = 0;       // the offending line (1-based) of kNotText and kShortCueRow
};

// A console's show file is a few hundred kilobytes; anything far larger is
// not one, and is refused before it is read into memory.
constexpr int64_t kMaxCSVFileBytes = 16 * 1024 * 1024;

tyCSVReadResult importETC_CueList(const std::string& sFile);
int findPageInLabel(const std::string& sLabel);

// The page, description and "When Required" texts of a console cue label.
struct tyETCLabelParts {
  std::string sPage, sDescr, sWhenReqd;
};
tyETCLabelParts splitETCLabel(const std::string& sLabel, const std::string& sSplitMark);
