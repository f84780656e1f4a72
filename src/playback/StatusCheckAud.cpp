// The status check's item sections: audio-file and MIDI-file items from
// fade-in to end, live inputs, and every item's pause time and fade-out.
#include "playback/StatusCheck.h"

void statusCheckAudFileItem(tyStatusCheckCall&) {
  // i12-pending
}

void statusCheckLiveInputItem(tyStatusCheckCall&) {
  // i12-pending
}

void statusCheckItemFadeOut(tyStatusCheckCall&) {
  // i12-pending
}
