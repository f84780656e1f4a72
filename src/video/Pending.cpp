#include "video/Pending.h"
#include "model/CueCommon.h"
#include "common/Labels.h"
#include "startup/Tracing.h"
#include "platform/gui/Gui.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

void convertOldVidAudDevNames() {}

// ---- Used by the device maps and the opening and closing of productions.
std::vector<tyVideoAudioDev> gaVideoAudioDevs{{"Default Sound Device", 2, false}};
int gnVideoAudioDevCount = 1;

void setVideoAudioFullVolume(int) {}
void loadArrayVideoAudioDevsForXVideo() {}
void reapplyVideoLevelsForMaster() {}

// No video or pictures yet: nothing waits, blends or fades on a screen.
int gnVideoAudToPlayWhenReady = -1;
void fadeOutVidPicItemStep(int, int, int, bool) {}
bool vidPicFadeOutConfirmed(int, int, int) { return true; }

void prepareVidPicFadeFromImage(int, int, int, bool) {}

bool gbVideosInVideoWindows = false;

// No editor preview canvas yet.
void setVidPicTargetCurrentVideo(int, int) {}
int getEditorPreviewCanvas() { return 0; }
void setVidPicTargetCanvas(int, int) {}


// ---- No gapless sequences yet (none to refuse).
int checkOKToOpenGaplessVideo(int) { return 1; }

// ---- What a picture cut hands over to the parts still to come: what
// played before on the target is not closed.
void closeWhatWasPlayingOnVidPicTarget(int, int, int) {}

