#pragma once
// The DirectShow media calls (playback library 3) on the same engine as
// xVideo: a table of media numbers, each holding one engine channel as its
// graph. The end shows as MediaState 0, found by polling, and as an
// EC_COMPLETE in the graph's event queue, which OnMediaEvent drains; no
// notification window is set, so no message tells of it. All calls are made
// on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "VideoSink.h"

// Graph event codes.
constexpr long JIX_EC_COMPLETE = 1;

int InitMedia(int nMedia);
// 1 when the media is in use: a graph of an earlier load is released, an
// empty one is made (its channel comes with LoadMedia).
int CreateMediaGraph(int nMedia);
// Lets go of the media's graph: its channel, window and event queue, each
// once; the media stays in use.
void ReleaseMediaGraph(int nMedia);
// Flags (the renderer choice) are accepted and ignored. 0 on failure, with
// "Error: Rendering file failed: " and the engine's code in MediaErrorText.
int LoadMedia(int nMedia, const std::string& sFileName, uintptr_t nOwnerWindow, int nFlags);
std::string MediaErrorText(int nMedia);
// 0 (success) or a negative result; 0 for a number not in use.
int PlayMedia(int nMedia);
int PauseMedia(int nMedia);
// 0 stopped (also after the end), 1 paused, 2 running.
int MediaState(int nMedia);
int MediaSeek(int nMedia, int64_t qPosition);
// Format 10 ms, 9 frames; any other format gives 0.
int64_t MediaPosition(int nMedia, int nFormat);
int64_t MediaLength(int nMedia, int nFormat);
int MediaWidth(int nMedia);
int MediaHeight(int nMedia);
// Attenuation in dB; -85 dB or lower leaves the volume as it is, and a level
// above 0 dB plays at full volume (the graph cannot amplify).
void MediaPutVolume(int nMedia, float fDB);
// -100 (left) .. 100 (right).
void MediaPutBalance(int nMedia, int nBalance);
void SetMediaWindow(int nMedia, uintptr_t hWindow, uintptr_t hSecondWindow);
// -1 leaves a value as it is; with bKeepAspect the picture keeps the film's
// shape, centred vertically.
void ResizeMedia(int nMedia, int nLeft, int nTop, int nWidth, int nHeight, int bKeepAspect);
// Takes every event off the graph's queue; a completed graph is stopped.
void OnMediaEvent(int nMedia);
// Both end the media's film and take its picture off the window.
void CloseMedia(int nMedia);
void FreeMedia(int nMedia);

// ---- The movie object of still-frame grabs, on the same media numbers.
// Frames per second of the film, 0 when unknown.
double MediaFrameRate(int nMedia);
// Volume 0 and balance 0.
void MediaSilence(int nMedia);
// The picture the media shows now at the film's size (what IBasicVideo's
// current image gives); null when there is none.
std::shared_ptr<const tyVideoFrame> MediaCurrentImage(int nMedia);

// ---- extension of ours: the engine channel of a media, 0 none (the frame
// grab waits on its picture; tests look into it).
uint32_t JIX_Media_Channel(int nMedia);
// Events waiting in the media's graph queue.
int JIX_Media_EventCount(int nMedia);
