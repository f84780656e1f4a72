#pragma once
// The records of one file cue: cue i with one file sub-cue whose audio item
// plays a file, each record i linked to the others as the reader links
// them. The caller sets the rest (descriptions, devices, levels).
#include <string>

#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"

namespace jixtest {

inline void setFileCueRecords(int i, const std::string& sCue, const std::string& sFile) {
  aCue[i] = grCueDef;
  aCue[i].sCue = sCue;
  aCue[i].nFirstSubIndex = i;
  aSub[i] = grSubDefForFile;
  aSub[i].sSubType = "F";
  aSub[i].sCue = sCue;
  aSub[i].nCueIndex = i;
  aSub[i].nSubNo = 1;
  aSub[i].nFirstAudIndex = i;
  aAud[i] = grAudDefForFile;
  aAud[i].sCue = sCue;
  aAud[i].nCueIndex = i;
  aAud[i].nSubIndex = i;
  aAud[i].nSubNo = 1;
  aAud[i].nAudNo = 1;
  aAud[i].sFileName = sFile;
}

}  // namespace jixtest
