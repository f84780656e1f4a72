#pragma once
// The DirectShow path (playback library 3): video items played by media
// numbers of the DirectShow media layer, the movie facility of still-frame
// grabs, and the library's share of opening, starting, the transport and
// the level of a video item.
#include <cstdint>

// The window event of a graph's notification, the media number in its data.
// The media layer names no notification window, so only a window that is
// sent one on purpose gets it.
constexpr int JIX_WM_GRAPH_NOTIFY = 1025;

// Media numbers and xVideo time-line numbers share this counter; it only
// grows during a run.
extern int gnVideoIdCounter;
// Once per run: the movie facility of the frame grabs; a failure is silent
// and a later call tries again.
void initMovieIfReqd();

// The canvases become the video engine's surfaces unless a sink is set.
void useCanvasesAsVideoSurfaces();

// Opens the item's file as a new media number; 0 on failure (the item is
// then in ERROR with the media layer's text).
int openVideoFileForDShow(int pAudPtr, int pVidPicTarget);
// The media shows in its target's canvas at the item's rectangle.
void placeDShowVideo(int pAudPtr, int pVidPicTarget, int nMedia);
void startDShowVideo(int pAudPtr, int pVidPicTarget, int nStartPos);
void pauseDShowVideo(int pAudPtr);
void resumeDShowVideo(int pAudPtr);
void setDShowVideoPosition(int pAudPtr, int pVidPicTarget, int nPosition, int bPlayAfterReposition, int bPlaying);
int getDShowVideoPosition(int pAudPtr);
// A stop that keeps the player: paused at the item's start.
void holdDShowVideoAtItsStart(int pAudPtr, int pVidPicTarget);
bool dshowVideoStillPlaying(int pVidPicTarget, int pAudPtr);
bool dshowMovieStopped(int nMedia);
// A stop that releases the player of a screen: the media goes, the screen's
// clean-up is queued.
void releaseDShowScreenPlayer(int pAudPtr, int pVidPicTarget);
void closeDShowVideo(int pAudPtr, int nMainTarget, int nPreviewTarget);
void setDShowLevels(int pAudPtr, float fLevel, float fPan, int nMedia);
// Marks the waiting videos of the target: their window is given again when
// they start at a position.
int setReassignVideosToWindow(int pVidPicTarget);
// At close-down with DirectShow: every target that shows a video file
// closes it.
void closeVideoTargetsForTerminate(int nVideoLibrary);
