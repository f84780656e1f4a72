#pragma once
// What is built of the output targets, screens and pictures; the stand-ins
// below are the video parts still to come.
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "video/Blender.h"
#include "video/Memos.h"
#include "video/VideoPlay.h"
#include "video/TVG.h"
#include "video/DshowMedia.h"

#include <array>
#include <string>
#include <vector>
#include <functional>

#include "video/XVideoSetup.h"

void convertOldVidAudDevNames();

// ---- Videos and pictures of items.
// ---- What the control pass and the status check ask of the pictures.

// ---- Levels and fades of video items.
// ---- Deferred-request work of video, pictures and output screens.

// ---- Output screens and video positions, as stopping and positions use them.
// Video shows in video windows (else on the screens' canvases).
extern bool gbVideosInVideoWindows;
// Positions of a playing video: the item's player position in ms, the
// TVideoGrabber player time (100 ns units), the xVideo channel position (ms).

// ---- Starts a video or picture item on its output target.

// ---- Pausing, resuming and stopping items of the video layer (stand-ins
// until the video layer lands them).
// Starting pictures, logos and videos on their targets.
extern bool gbPreviewOnOutputScreen;





// ---- What the status check asks of the output targets for video and
// image items.
// Sets the picture's alpha (0 to the library's maximum) on its target.
// The player of the output target, and whether that player has stopped.
// Non-zero when nMovieHandle is set and the item is played by a video library.
