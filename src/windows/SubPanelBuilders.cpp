// Which sub-cue types have a built panel, and their builders.
#include <cstring>

#include "windows/SubPanelVideo.h"
#include "windows/SubPanels.h"

// Finds the function that builds a sub-cue type's panel by searching a fixed table, so a type gets
// a panel only through an entry here.
tySubPanelBuilder subPanelBuilder(const char* sSubType) {
  static const struct {
    const char* sType;
    tySubPanelBuilder build;
  } kBuilders[] = {{"A", createfmEditQA}, {"E", createfmEditQE}, {"G", createfmEditQG}, {"I", createfmEditQI}, {"J", createfmEditQJ},
                   {"K", createfmEditQK}, {"L", createfmEditQL}, {"M", createfmEditQM}, {"P", createfmEditQP},
                   {"Q", createfmEditQQ}, {"R", createfmEditQR}, {"S", createfmEditQS}, {"T", createfmEditQT},
                   {"U", createfmEditQU}};
  for (const auto& b : kBuilders)
    if (std::strcmp(b.sType, sSubType) == 0) return b.build;
  // A type outside the table, such as "F" or a lower-case "a", ends here, so test the result
  // before calling it.
  return nullptr;
}
