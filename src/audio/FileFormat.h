#pragma once
// The format kind of a media file, from its extension.
#include <string>

constexpr int JIX_FORMAT_UNKNOWN = 0;
constexpr int JIX_FORMAT_AUDIO = 1;
constexpr int JIX_FORMAT_MIDI = 2;
constexpr int JIX_FORMAT_VIDEO = 3;
constexpr int JIX_FORMAT_IMAGE = 4;

// 1 audio, 2 MIDI file, 3 video, 4 still image, 0 an extension of none of
// the program's lists (compared without regard to case).
int getFileFormat(const std::string& path);

// An audio-file sub-cue plays audio and MIDI files: a video or a still
// image there has nothing to play it, as its editor tells whoever picks one;
// a production written elsewhere may still hold one.
inline bool isVideoOrImageKind(int nFileFormat) {
  return nFileFormat == JIX_FORMAT_VIDEO || nFileFormat == JIX_FORMAT_IMAGE;
}

// The extensions of the audio plug-ins loaded at start, as a comma list
// ("flac,opus"): the file-type lists add them to the audio list.
extern std::string gsAudioPluginExts;
// At start: the formats the audio library's plug-ins offer beyond the base
// list, as the extra audio patterns and filter text and as
// gsAudioPluginExts.
void loadAudioPluginFormats();
