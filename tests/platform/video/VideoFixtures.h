#pragma once
// Video files made at test time with the ffmpeg tool: each frame one flat
// colour that encodes its index, 25 frames a second, with or without a tone.
#include "platform/video/VideoSink.h"

#include <string>

namespace videotest {

constexpr double kFrameMs = 40.0;

// Runs ffmpeg with these arguments (no shell); true when it exits with 0.
bool runFfmpeg(const std::vector<std::string>& args);

// The path of a fixture in this test program's folder, made on first use:
//  "tone.mkv"     64x48, 3 s, FFV1, 440 Hz stereo tone at 48000 Hz
//  "beeps.mkv"    64x48, 4 s, FFV1, silent stereo at 48000 Hz but for a beep
//                 of 1 kHz, 50 ms long, that starts with each frame 5 + 15 k
//  "wide.mov"     1280x720, 4 s, MPEG-4 grey, 440 Hz stereo tone at 48000 Hz
//                 in 16-bit PCM (slow enough to decode that it reads ahead
//                 for a while after opening)
//  "silent.mkv"   64x48, 2 s, FFV1, no sound
//  "one.mkv"      64x48, one frame, no sound
//  "cut.mkv"      the first 300 bytes of tone.mkv
//  "notes.txt"    a text file
//  "tone.wav"     sound only
//  "cover.m4a"    sound with a red 32x32 picture attached
std::string fixture(const std::string& name);

// The frame index a flat frame encodes (read at its centre), -1 for none.
int frameIndex(const tyVideoFrame* f);
int frameIndex(const tyVideoFrame& f, int x, int y);

}  // namespace videotest
