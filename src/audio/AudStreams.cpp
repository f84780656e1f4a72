// Creating an item's audio streams: one source per file, a split per device
// when the item plays on more than one, each wired onto its output or into
// its output's mixer.
#include "audio/AudChannels.h"

int gnOpenFileForBASSError = 0;

uint32_t openFileForBASS(int, int) {
  // i12-pending
  return 0;
}

void openNormal(int, int, uint32_t, uint32_t, uint32_t) {
  // i12-pending
}

int openAudDevicesForBASS(int, tyAudDevStep&) {
  // i12-pending
  return 1;
}
