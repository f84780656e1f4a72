#pragma once
// The short texts the cue list, printed list, display panels and editor tools
// show for a sub-cue's type, a cue's activation and a cue's state, in the
// current language. Main thread and control thread; they only read records.
#include <string>

std::string decodeSubTypeL(const std::string& sSubType, int pSubPtr);
std::string decode2ndSubType(const std::string& sSubType, int pSubPtr);
std::string getCueActivationMethodForDisplay(int pCuePtr);
std::string decodeCueStateL(int nState, int bLiveFlag = 0);
std::string getCueStateForGrid(int pCuePtr);

// The cue that the next Go starts (0 when none chosen yet). Owned by the
// run-time cue control, which sets it.
extern int gnCueToGo;

// A file's type as the production keeps it ("WAV 48000 Hz, 16 bits, stereo")
// in the words of the current language; the kept text stays as it is.
std::string fileTypeShown(const std::string& sFileType);
