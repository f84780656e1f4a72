#include "VideoFixtures.h"

#include "AudioTestSupport.h"
#include "TempHome.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace videotest {

namespace {

struct tyDir {
  std::string path = jixtest::makeTempDir("jixvideo-test");
  ~tyDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

tyDir& dir() {
  static tyDir d;
  return d;
}

// Made before any test's temporary home takes TMPDIR: in that home the
// folder would be taken away with it and made again under its name, which
// then stayed behind.
const tyDir& kDir = dir();

// Red steps through index mod 16, green through index / 16, blue fixed.
const std::string kColours = "format=rgb24,geq=r='mod(N,16)*16':g='floor(N/16)*16':b=100";

std::vector<std::string> picture(double seconds) {
  char d[32];
  std::snprintf(d, sizeof d, "%.2f", seconds);
  return {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=25:d=" + std::string(d) + "," + kColours};
}

bool make(const std::string& name, const std::string& path) {
  std::vector<std::string> a;
  const std::vector<std::string> ffv1 = {"-c:v", "ffv1", "-pix_fmt", "bgr0"};
  auto add = [&](const std::vector<std::string>& v) { a.insert(a.end(), v.begin(), v.end()); };
  if (name == "tone.mkv") {
    add(picture(3));
    add({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=3", "-ac", "2"});
    add(ffv1);
    add({"-c:a", "pcm_s16le"});
  } else if (name == "beeps.mkv") {
    // Silence but for 50 ms of a 1 kHz tone from 0.2 s on every 0.6 s: each
    // beep starts with frame 5 + 15 k.
    add(picture(4));
    add({"-f", "lavfi", "-i", "aevalsrc=exprs='0.5*sin(2*PI*1000*t)*between(mod(t+0.4,0.6),0,0.05)':s=48000:d=4",
         "-ac", "2"});
    add(ffv1);
    add({"-c:a", "pcm_s16le"});
  } else if (name == "wide.mov") {
    add({"-f", "lavfi", "-i", "color=c=gray:s=1280x720:r=25:d=4", "-f", "lavfi", "-i", "sine=f=440:r=48000:d=4",
         "-ac", "2", "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"});
  } else if (name == "silent.mkv") {
    add(picture(2));
    add(ffv1);
  } else if (name == "one.mkv") {
    add(picture(0.04));
    add({"-frames:v", "1"});
    add(ffv1);
  } else if (name == "cover.m4a") {
    add({"-f", "lavfi", "-i", "sine=d=1", "-f", "lavfi", "-i", "color=c=red:s=32x32:d=0.04", "-map", "0", "-map", "1",
         "-frames:v", "1", "-c:a", "aac", "-c:v", "png", "-disposition:v:0", "attached_pic"});
  } else if (name == "tone.wav") {
    add({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=1"});
  } else if (name == "cut.mkv") {
    std::ifstream in(fixture("tone.mkv"), std::ios::binary);
    std::vector<char> head(300);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(path, std::ios::binary).write(head.data(), in.gcount());
    return true;
  } else if (name == "notes.txt") {
    jixtest::writeFile(path, "Not a picture at all, only a few words of text.\n");
    return true;
  } else {
    return false;
  }
  a.push_back(path);
  return runFfmpeg(a);
}

}  // namespace

bool runFfmpeg(const std::vector<std::string>& args) { return audiotest::runFfmpeg(args); }

std::string fixture(const std::string& name) {
  static std::recursive_mutex m;   // one fixture is made from another
  static std::map<std::string, std::string> made;
  std::lock_guard lk(m);
  // A fixture that is gone (a test took it away) is made again.
  if (auto it = made.find(name); it != made.end() && std::filesystem::exists(it->second)) return it->second;
  std::error_code ec;
  std::filesystem::create_directories(dir().path, ec);
  std::string path = dir().path + "/" + name;
  if (!make(name, path)) return "";
  made[name] = path;
  return path;
}

int frameIndex(const tyVideoFrame& f, int x, int y) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return -1;
  const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
  if (std::abs(p[2] - 100) > 3) return -1;
  return static_cast<int>(std::lround(p[0] / 16.0) + 16 * std::lround(p[1] / 16.0));
}

int frameIndex(const tyVideoFrame* f) { return f ? frameIndex(*f, f->width / 2, f->height / 2) : -1; }

}  // namespace videotest
