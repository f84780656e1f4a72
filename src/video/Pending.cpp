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

void prepareVidPicFadeFromImage(int, int, int, bool) {}

bool gbVideosInVideoWindows = false;

int getEditorPreviewCanvas() { return 0; }
void setVidPicTargetCanvas(int, int) {}



