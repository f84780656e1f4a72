// The names of the production file formats, for the question asked before a
// production is saved in an older format. Kept apart from the other codecs
// because the production-file reader is also built on its own (fuzzing).
#include "common/Codecs.h"

std::string decodeCueFileFormat(int nFormat) {
  if (nFormat == 0) return "JIX 11";
  if (nFormat == 1) return "JIX 10.9";
  return std::to_string(nFormat);
}
