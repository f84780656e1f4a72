#pragma once
// A 1280x720, 25 frames a second test pattern (ffmpeg's testsrc2) with a
// 440 Hz stereo tone, made at test time, and its frames decoded by the
// ffmpeg tool for comparison with what the program shows.
#include <string>
#include <vector>

#include "platform/video/VideoSink.h"

namespace patterntest {

constexpr int kFrameMs = 40;
constexpr int kSeconds = 3;

// Writes the pattern video, nSeconds long, into the folder (path returned,
// "" when ffmpeg failed).
std::string makePatternVideo(const std::string& sFolder, const std::string& sName, int nSeconds = kSeconds);
// Frames first..last of the video scaled (bilinear) to w x h; empty on failure.
std::vector<tyVideoFrame> patternFrames(const std::string& sVideo, int w, int h, int first, int last);
// Of the frames (numbered from `first`), the one most like the picture:
// fewest pixels with a channel off by more than 40. -1 when none is close
// (more than a tenth of the pixels off).
int closestFrame(const tyVideoFrame& shown, const std::vector<tyVideoFrame>& refs, int first);
// The part of a frame inside a rectangle.
tyVideoFrame crop(const tyVideoFrame& f, int x, int y, int w, int h);
// The picture turned n pixels to the left (what a column x shows is x + n).
tyVideoFrame turnedLeft(const tyVideoFrame& f, int n);
// An image of the window layer as a frame.
bool imageAsFrame(int nImage, tyVideoFrame& out);

}  // namespace patterntest
