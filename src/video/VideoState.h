#pragma once

void convertOldVidAudDevNames();

// Video shows in video windows (else on the screens' canvases).
extern bool gbVideosInVideoWindows;
