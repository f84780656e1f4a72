#pragma once
// The seek index of an MPEG audio file (layers 1 to 3) worked out from its
// frame headers, read in large blocks, instead of from every packet the
// demuxer hands out one by one (each read allocates and parses): the same
// entries, one per frame at its first byte and time.
#include <cstdint>

struct AVFormatContext;
struct AVPacket;

// With the file's demuxer just opened (no packet read yet): reads the first
// packet of the sound (a cover picture's may come before it), then walks
// the frames after it by their headers. On a file of
// plain frames of one kind, ending at most in a tag, it fills the stream's
// index as reading every packet would and gives the last frame's time in
// *lastTs; true then. False on anything else (junk between frames, a change
// of layer or rate, a frame cut short, free-format frames): the index is
// left as it was, *lastTs holds the first packet's time (if it had one) and
// the demuxer stands after that packet, so that the caller reads the rest
// of the packets as usual.
bool indexMpegFrames(AVFormatContext* fmt, int stream, AVPacket* pkt, int64_t* lastTs);
