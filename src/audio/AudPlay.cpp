// Playing an item: opening it when needed, arming its syncs, levels and
// fade-in, and starting its channels with the items linked to it.
#include "audio/BassChanInfo.h"

int gnLastAudioCuePtr = -1;

void playAud(int pAudPtr, int bUseCas, int bSubFadeIn, int nCasGroupId, int bSendNow, int bFromCurrPos) {
  // i12-pending
  (void)pAudPtr; (void)bUseCas; (void)bSubFadeIn; (void)nCasGroupId; (void)bSendNow; (void)bFromCurrPos;
}
