// Starting an item's channels: unpausing them in their mixers, playing the
// stream, or queueing the play in the grouped start.
#include "audio/BassChanInfo.h"

float gfLinkSyncPoint = 0.0f;
int gnLastStartedAudPtr = -1;

void playAudChannels(int pAudPtr, int bUseCas, int nCasGroupId, int bKeepPos) {
  // i12-pending
  (void)pAudPtr; (void)bUseCas; (void)nCasGroupId; (void)bKeepPos;
}
