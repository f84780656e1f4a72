// Opening a media file for an item: the file is found, its kind decided, its
// player prepared and its times checked, and the item put in the state that
// the cue list shows.
#include "audio/AudOpen.h"

bool gbCheckAudsToBeReopened = false;
int gnMidiAliasCount = 0;

bool checkAudTimesAgainstFileLength(int, bool) {
  // i12-pending
  return true;
}

int openMediaFile(int, int, int, int, bool, bool) {
  // i12-pending
  return 0;
}

void reopenAudFileIfReqd(int pAudPtr) {
  // i12-pending
  (void)pAudPtr;
}

void checkAudsToBeReopenedInMain(int, int) {
  // i12-pending
}

bool checkFileChanged(int) {
  // i12-pending
  return false;
}
