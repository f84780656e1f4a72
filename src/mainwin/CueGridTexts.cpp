// The cell texts that describe a cue by its sub-cues: file, file type,
// length and devices. They only read the production records.
#include "mainwin/CueGrid.h"

std::string getSubFileNameForGrid(int) {
  // i13-pending
  return "";
}
std::string getSubFileTypeForGrid(int) {
  // i13-pending
  return "";
}
std::string getSubLengthForGrid(int) {
  // i13-pending
  return "";
}
std::string getLengthForGrid(int) {
  // i13-pending
  return "";
}
std::string loadDevInfoForSub(int, int) {
  // i13-pending
  return "";
}
