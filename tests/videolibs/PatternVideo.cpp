/*
 * Generates a moving test clip with ffmpeg, decodes chosen frames of it as references, and tells
 * which of them a shown picture matches. GUI images are first converted to the same RGBA layout,
 * and frames can be cut or rotated sideways before the comparison.
 */
#include "PatternVideo.h"

#include "VideoFixtures.h"
#include "platform/gui/Gui.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace patterntest {

// Returns an empty string if ffmpeg fails. At 25 frames a second with a key frame at least every
// 25, a 4 second clip has 100 frames and a seek point in each second.
std::string makePatternVideo(const std::string& sFolder, const std::string& sName, int nSeconds) {
  const std::string sPath = sFolder + (sFolder.empty() || sFolder.back() == '/' ? "" : "/") + sName;
  const std::string d = std::to_string(nSeconds);
  const bool ok = videotest::runFfmpeg({"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                        "testsrc2=s=1280x720:r=25:d=" + d, "-f", "lavfi", "-i",
                                        "sine=f=440:r=48000:d=" + d, "-ac", "2", "-c:v", "mpeg4", "-q:v", "2",
                                        "-g", "25", "-c:a", "pcm_s16le", sPath});
  return ok ? sPath : "";
}

// Both first and last are zero-based and included, so 10 to 12 asks for three frames. The raw file
// stays beside the video, its name carrying size and range so that different requests do not
// overwrite each other.
std::vector<tyVideoFrame> patternFrames(const std::string& sVideo, int w, int h, int first, int last) {
  const std::string sRaw = sVideo + "." + std::to_string(w) + "x" + std::to_string(h) + "." + std::to_string(first) +
                           "-" + std::to_string(last) + ".rgba";
  const std::string sFilter = "select='between(n\\," + std::to_string(first) + "\\," + std::to_string(last) +
                              ")',scale=" + std::to_string(w) + ":" + std::to_string(h) + ":flags=bilinear";
  std::vector<tyVideoFrame> out;
  // With -vsync 0 the selected frames pass through as they are, without duplicates to fill gaps in
  // time.
  if (!videotest::runFfmpeg({"-y", "-loglevel", "error", "-i", sVideo, "-vf", sFilter, "-vsync", "0", "-f",
                             "rawvideo", "-pix_fmt", "rgba", sRaw}))
    return out;
  std::ifstream in(sRaw, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t n = static_cast<size_t>(w) * h * 4;
  // Raw video has no headers, so frames are cut by size alone: 320x180 takes 230400 bytes. An
  // incomplete frame at the end is dropped.
  for (size_t at = 0; at + n <= bytes.size(); at += n) {
    tyVideoFrame f;
    f.width = w;
    f.height = h;
    f.rgba.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
    out.push_back(std::move(f));
  }
  return out;
}

namespace {
// Counts a pixel once however many of its colour channels differ by more than 40; alpha is
// ignored. Both frames must have the same size, which closestFrame checks first.
long offPixels(const tyVideoFrame& a, const tyVideoFrame& b) {
  long n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; c++)
      if (std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]}) > 40) {
        n++;
        break;
      }
  return n;
}
}  // namespace

int closestFrame(const tyVideoFrame& shown, const std::vector<tyVideoFrame>& refs, int first) {
  int best = -1;
  long bestOff = 0;
  for (size_t i = 0; i < refs.size(); i++) {
    if (refs[i].width != shown.width || refs[i].height != shown.height) continue;
    const long off = offPixels(shown, refs[i]);
    // Strictly less, so the earliest frame wins a tie.
    if (best < 0 || off < bestOff) best = static_cast<int>(i), bestOff = off;
  }
  // At most a tenth of the pixels may be off: at 320x180 that is 5760 of 57600. Otherwise, or with
  // no reference of the right size, the answer is -1.
  if (best < 0 || bestOff * 10 > static_cast<long>(shown.width) * shown.height) return -1;
  return first + best;
}

// A rectangle that is empty or reaches outside the frame gives an empty frame, not a clipped one.
tyVideoFrame crop(const tyVideoFrame& f, int x, int y, int w, int h) {
  tyVideoFrame out;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > f.width || y + h > f.height) return out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int r = 0; r < h; r++)
    std::copy_n(&f.rgba[(static_cast<size_t>(y + r) * f.width + x) * 4], static_cast<size_t>(w) * 4,
                &out.rgba[static_cast<size_t>(r) * w * 4]);
  return out;
}

// Columns pushed off the left edge return on the right: with width 8 and n 3, column 6 is taken
// from column 1. n must not be negative.
tyVideoFrame turnedLeft(const tyVideoFrame& f, int n) {
  tyVideoFrame out = f;
  for (int y = 0; y < f.height; y++)
    for (int x = 0; x < f.width; x++)
      std::copy_n(&f.rgba[(static_cast<size_t>(y) * f.width + (x + n) % f.width) * 4], 4,
                  &out.rgba[(static_cast<size_t>(y) * f.width + x) * 4]);
  return out;
}

bool imageAsFrame(int nImage, tyVideoFrame& out) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!guiGetImagePixels(nImage, px, w, h)) return false;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i++) {
    // Here red is in bits 16 to 23, the reverse of the order canvasPixel returns. Alpha is forced
    // to opaque.
    out.rgba[i * 4] = static_cast<uint8_t>(px[i] >> 16);
    out.rgba[i * 4 + 1] = static_cast<uint8_t>(px[i] >> 8);
    out.rgba[i * 4 + 2] = static_cast<uint8_t>(px[i]);
    out.rgba[i * 4 + 3] = 255;
  }
  return true;
}

}  // namespace patterntest
