#pragma once
// Videos on the output targets through the xVideo calls: opening, priming,
// starting, the transport, and level, pan, alpha and size.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "video/XVideoSetup.h"

// ---- The kit.
// The media layer's error code of the last open, 0 after success.
extern int gnLastMediaErrorCode;

// ---- Channels: (channel, 1 created / 0 stopped or freed).
extern std::vector<std::pair<int, int>> gaVideoChannelInfo;
void setVideoChannelInfo(int nChannel, int nValue);
int getVideoChannelAssigned(int nChannel);
std::string decodeXVideoStreamCreateFlags(uint32_t nFlags);
int getAudVideoChannelForTarget(int pAudPtr, int pVidPicTarget);
std::string decodeXVideoSync(uint32_t nSync);
// The canvas last given to the kit as its mixing window, 0 none.
extern int gnLastMixingWindowCanvas;
void setXVideoMixingWindow(int pSubPtr);
// DirectShow media numbers and time-line numbers; only grows.
extern int gnVideoIdCounter;
// The kit's sync procedure: the END sync marks the item playing on it.
uint32_t procXVideoCallbackSync(uint32_t nChannel, uint32_t nSync, uint32_t nData, void* pUser);
int openFileForXVideo(int pAudPtr);

// ---- Opening and priming.
int determineVideoPlaybackLibraryForFile(const std::string& sFileName);
// Asks in a Yes/No box whether a selection of that many files may go on;
// true for Yes. The editor's file browsers ask it for large selections.
bool checkManyFilesOK(int nFileCount);
// A video item waits to be primed on its target; the main loop primes one a pass.
extern bool gbPrimeVideoReqd;
void primeVideoForTarget(int pAudPtr, int pVidPicTarget, bool bClearStatus);
void checkForPrimeVideoReqd();
// Items READY on READY cues are primed again (after the monitor option changed).
void reprimeReadyVideos();
// Playing xVideo videos whose thumbnail canvas was replaced (the thumbnails
// took another size) go on on the new one, which their screen then shows.
void moveThumbnailsOfPlayingVideos();
// The item's rectangle in its target's canvas from its aspect, size and
// position, given to its player; resizeMyMovie fits the editor preview's
// video into the preview canvas.
int adjustVideoPosAndSize3(int pAudPtr, int pVidPicTarget);
int resizeMyMovie(int pVidPicTarget);

// ---- Gapless sequences on time lines (one open at a time).
// The channel of the sequence's first clip for the target, 0 none.
int createTimeLineForXVideo(int pGaplessSeqPtr, int pVidPicTarget);
// A clip that has no channel for the target on its sequence's time line gets
// one of its own there; its channel, 0 when it cannot be opened.
int addClipToTimeLineForXVideo(int pAudPtr, int pVidPicTarget);
void playXVideoTimeLine(int pGaplessSeqPtr, int pVidPicTarget);
// 0 refuses: another sequence is open.
int checkOKToOpenGaplessVideo(int pAudPtr);
// The first playing gapless video item, -1 none.
int checkVideoGaplessStreamPlaying();
// True when opening the item for the editor's preview would take the place
// of another gapless video sequence that is playing (the video layer would
// close that one to open this).
bool previewWaitsForPlayingStream(int pAudPtr);
// Closes the ready sub-cues of gapless videos; the sub-cue that keeps the
// stream, -1 none.
int unloadCurrVideoGaplessStreamIfNotPlaying();
bool openVideoGaplessStreamForEditor(int pVidPicTarget);
void openNextAudsForSubA(int pSubPtr, int pVidPicTarget);

// ---- Starting and the hand-over of the target.
int playAVideo(int pAudPtr, int pVidPicTarget, int nStartPos);
int fadeOutOrStopWhatWasPlayingOnVidPicTarget(int pVidPicTarget);
// A video started on a screen: the main loop looks for stopped movies.
extern bool gbMoviesToCheck;
void checkMoviesToBeCleared();
// After a picture or memo took the target: what showed there before ends.
int closeWhatWasPlayingOnVidPicTarget(int pVidPicTarget, int pPrevAudPtr, int pPrevSubPtr);
int closePrevPrimaryAudIfReqd(int pPrevAudPtr, int pNewAudPtr);
int closePrevPlayingSubIfReqd(int pPrevSubPtr, int pNewSubPtr);
// Waiting videos of the target give their window again when they start.
int setReassignVideosToWindow(int pVidPicTarget);
// A stopped video lets go of its screen: a target whose primary item it is
// forgets it (nPrevPrimary becomes the item shown before), and the item holds
// no player or target.
void releaseVideoFromTarget(int pAudPtr, int pVidPicTarget, int nPrevPrimary);
// A hibernating video that comes back takes its target again.
void setVidPicTargetCurrentVideo(int nVidPicTarget, int pAudPtr);

// ---- What the control pass asks of video items.
// A video item to start once it is ready (-1 none).
extern int gnVideoAudToPlayWhenReady;
// One step of a video or picture item's fade-out (its alpha, and in the
// final part bTail its sound).
void fadeOutVidPicItemStep(int pAudPtr, int nElapsed, int nFadeTime, bool bTail);
// Whether a video or picture item's fade-out has finished on its screen.
bool vidPicFadeOutConfirmed(int pAudPtr, int nElapsed, int nFadeTime);
// Applies every playing video's level again after the master level changed.
void reapplyVideoLevelsForMaster();
// The master fader's level as every video volume takes it: the level the
// master fader was last set to (1 where the audio library's global stream
// volume carries it to the video's sound already).
float videoMasterLevel();
// The level a video starts at: the one set on its cue panel when the
// operator moved its fader, else its sub-cue's level for it.
float videoStartLevel(int pAudPtr);

// ---- Used by the media layer, the stops and the status check.
int openVideoFile(int pAudPtr, int pVidPicTarget);
// Non-zero when nHandle is set and the item is played by a video library.
int checkIfMovie(int nHandle, int pAudPtr);
int playVideo(int pAudPtr, int pVidPicTarget, int bUseCas, int nCasGroupId, int bStartAtEditorPos);
// Watches every start asked of playVideo (the grouped-start tests).
extern std::function<void(int pAudPtr, int pVidPicTarget)> gfnPlayVideo;
void playXVideo(int pAudPtr, int pVidPicTarget);
void pauseVideo(int pAudPtr);
void resumeVideo(int pAudPtr);
void setVideoPosition(int pAudPtr, int pVidPicTarget, int nPosition, int bPlayAfterReposition, int bForceReposition,
                      int nUnused);
// The position in ms relative to the item's lowest file position.
int getVideoPosition(int pAudPtr);
int getXVideoChannelPositionMs(int nChannel);
void stopVideo(int pAudPtr, int pVidPicTarget, int bReleasePlayer, int bClearPicture);
void closeVideo(int pAudPtr);
bool videoStillPlaying(int pVidPicTarget, int pAudPtr);
bool checkMovieStopped(int nHandle, int pAudPtr);
// The item's video stops drawing into the canvas and takes its picture off it
// at once (a picture of the same target takes the canvas over).
void takeVideoOffCanvas(int pAudPtr, int nCanvas);
// The player of the output target, 0 none.
int vidPicTargetMovieNo(int pVidPicTarget);
// The player of the item itself (xVideo or DirectShow), 0 none. Once a newer
// video has taken the item's screen, the target holds that one's player,
// which a pause, resume, move or position reading of the leaving item must
// not touch.
int itemVideoHandle(int pAudPtr);
// The item's player on the target: on the item's own target its own player,
// else the one the target holds.
int itemVideoHandleOn(int pAudPtr, int pVidPicTarget);
// Level (-1 unchanged) and pan (-101 unchanged) of the item's video sound;
// target -2 takes the item's own.
void setLevelsVideo(int pAudPtr, int nDevNo, float fLevel, float fPan, int pVidPicTarget);
// The picture's alpha, 0 to 255.
void setAlphaBlend(int pAudPtr, int nAlpha);
