#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageClaims.h"
#include "platform/image/JixImage.h"
#include "TempHome.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace {

// A picture with gradients and hard edges, so a codec that swaps channels,
// flips rows or drops alpha shows it.
tyImagePixels testPicture(int w, int h, int channels) {
  tyImagePixels px;
  px.width = w;
  px.height = h;
  px.channels = channels;
  px.data.resize((size_t)w * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data.data() + ((size_t)y * w + x) * channels;
      p[0] = (uint8_t)(x * 255 / (w - 1));
      p[1] = (uint8_t)(y * 255 / (h - 1));
      p[2] = (x < w / 2) ? 200 : 30;
      if (channels == 4) p[3] = (uint8_t)((x + y) * 255 / (w + h - 2));
    }
  return px;
}

// With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it) the picture files
// the tests make are kept there, to seed the image fuzz target.
void keepAsFuzzSeed(const std::vector<uint8_t>& bytes, const std::string& name) {
  const char* dir = std::getenv("JIX_FUZZ_SEED_DIR");
  if (!dir || !*dir) return;
  if (std::FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

double meanDifference(const tyImagePixels& a, const tyImagePixels& b) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int va = a.data[((size_t)y * a.width + x) * a.channels + c];
        int vb = b.data[((size_t)y * b.width + x) * b.channels + c];
        sum += std::abs(va - vb);
      }
  return sum / ((double)a.width * a.height * 3);
}

struct tyCodecCase {
  tyImageFormat format;
  const char* extension;
  bool lossless;
  bool keepsAlpha;
};

const tyCodecCase kCodecs[] = {
    {tyImageFormat::Png, "png", true, true},
    {tyImageFormat::Jpeg, "jpg", false, false},
    {tyImageFormat::Jp2, "jp2", true, true},
    {tyImageFormat::J2k, "j2k", true, true},
};

}  // namespace

TEST(ImageCodec, RoundTripsEveryFormatWithAndWithoutAlpha) {
  for (const auto& codec : kCodecs)
    for (int channels : {3, 4}) {
      SCOPED_TRACE(std::string(codec.extension) + " channels " + std::to_string(channels));
      tyImagePixels in = testPicture(37, 23, channels);
      std::vector<uint8_t> bytes;
      std::string error;
      ASSERT_TRUE(imageEncode(in, codec.format, bytes, error, 95)) << error;
      keepAsFuzzSeed(bytes, "picture-" + std::to_string(channels) + "." + codec.extension);
      EXPECT_EQ(imageFormatOfData(bytes.data(), bytes.size()), codec.format);
      tyImagePixels out;
      ASSERT_TRUE(imageDecode(bytes.data(), bytes.size(), out, error)) << error;
      EXPECT_EQ(out.width, 37);
      EXPECT_EQ(out.height, 23);
      int wantChannels = (channels == 4 && codec.keepsAlpha) ? 4 : 3;
      ASSERT_EQ(out.channels, wantChannels);
      if (codec.lossless) {
        EXPECT_EQ(out.data, in.data);
      } else {
        // JPEG at high quality: close, and the hard edge stays where it is.
        EXPECT_LE(meanDifference(in, out), 4.0);
        EXPECT_GT(out.data[2], 150);                           // left half blue-ish
        EXPECT_LT(out.data[(size_t)(36) * 3 + 2], 80);         // right half not
      }
    }
}

TEST(ImageCodec, FilesByExtension) {
  jixtest::TempHome home;
  tyImagePixels in = testPicture(16, 9, 4);
  for (const char* name : {"a.PNG", "b.jpeg", "c.jp2", "d.j2k", "e.jpx"}) {
    SCOPED_TRACE(name);
    std::string path = home.path() + "/" + name;
    std::string error;
    ASSERT_TRUE(imageSaveFile(path, in, error)) << error;
    tyImagePixels out;
    ASSERT_TRUE(imageLoadFile(path, out, error)) << error;
    EXPECT_EQ(out.width, 16);
    EXPECT_EQ(out.height, 9);
  }
  std::string error;
  EXPECT_FALSE(imageSaveFile(home.path() + "/f.gif", in, error));
  EXPECT_NE(error.find("extension"), std::string::npos);
  tyImagePixels out;
  EXPECT_FALSE(imageLoadFile(home.path() + "/missing.png", out, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// A FIFO nobody writes and a device that never ends, at a picture's name,
// are refused at once; the loads run in a child, so that one that waited
// fails the test instead of holding it.
TEST(ImageCodec, AFifoOrADeviceAtAPicturesNameIsRefusedWithoutReadingIt) {
  jixtest::TempHome home;
  const std::string fifo = home.path() + "/pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
      tyImagePixels out;
      std::string error;
      if (imageLoadFile(path, out, error) || error != path + " is not a file") _exit(1);
    }
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  const int status = jixtest::waitChild(pid, "the loads of a FIFO and of a device", 30);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST(ImageCodec, FormatOfPath) {
  EXPECT_EQ(imageFormatOfPath("x/y.Jpg"), tyImageFormat::Jpeg);
  EXPECT_EQ(imageFormatOfPath("y.jpc"), tyImageFormat::J2k);
  EXPECT_EQ(imageFormatOfPath("y.jpx"), tyImageFormat::Jp2);
  EXPECT_EQ(imageFormatOfPath("dir.png/file"), tyImageFormat::Unknown);
  EXPECT_EQ(imageFormatOfPath("bmp"), tyImageFormat::Unknown);
}

TEST(ImageCodec, BadTruncatedAndEmptyDataGiveErrors) {
  tyImagePixels out;
  std::string error;
  EXPECT_FALSE(imageDecode(nullptr, 0, out, error));
  EXPECT_NE(error.find("empty"), std::string::npos);
  const char junk[] = "this is not a picture at all";
  EXPECT_FALSE(imageDecode(junk, sizeof(junk), out, error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos);

  tyImagePixels in = testPicture(64, 48, 3);
  for (const auto& codec : kCodecs) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(imageEncode(in, codec.format, bytes, error));
    // Cut inside the header, in the middle, and in the last pixel data (a PNG
    // missing only its end marker still holds the whole picture).
    for (size_t keep : {(size_t)12, bytes.size() / 2, bytes.size() - 20}) {
      SCOPED_TRACE(std::string(codec.extension) + " keep " + std::to_string(keep));
      error.clear();
      EXPECT_FALSE(imageDecode(bytes.data(), keep, out, error));
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(out.width, 0);
      EXPECT_TRUE(out.data.empty());
    }
    // Damaged body after a valid signature.
    std::vector<uint8_t> bad = bytes;
    for (size_t i = 16; i < bad.size(); i += 7) bad[i] ^= 0x5A;
    error.clear();
    bool ok = imageDecode(bad.data(), bad.size(), out, error);
    if (!ok) EXPECT_FALSE(error.empty()) << codec.extension;
    else EXPECT_EQ(out.data.size(), (size_t)out.width * out.height * out.channels) << codec.extension;
  }
}

TEST(ImageCodec, EncodeRejectsInconsistentPixels) {
  tyImagePixels px = testPicture(8, 8, 3);
  px.data.pop_back();
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(imageEncode(px, tyImageFormat::Png, bytes, error));
  EXPECT_FALSE(error.empty());
  px = testPicture(8, 8, 3);
  px.channels = 2;
  EXPECT_FALSE(imageEncode(px, tyImageFormat::Jp2, bytes, error));
  px = testPicture(8, 8, 3);
  EXPECT_FALSE(imageEncode(px, tyImageFormat::Unknown, bytes, error));
}

namespace {

// The address space this process takes now, in bytes.
uint64_t addressSpaceInUse() {
  unsigned long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return (uint64_t)pages * (uint64_t)sysconf(_SC_PAGESIZE);
}

// Decodes in a child process whose address space may grow by at most
// 512 MB, so that a decoder that allocates what a header claims fails there
// and not on the machine. The child's exit code: 0 refused with a message
// naming the size, 1 refused for another reason, 2 decoded, and a signal or
// other code when the allocation broke it.
int decodeWithLittleMemory(const std::vector<uint8_t>& bytes) {
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlim_t limit = addressSpaceInUse() + (rlim_t(512) << 20);
    const rlimit r{limit, limit};
    if (setrlimit(RLIMIT_AS, &r) != 0) _exit(90);
#endif
    tyImagePixels out;
    std::string error;
    try {
      const bool ok = imageDecode(bytes.data(), bytes.size(), out, error);
      _exit(ok ? 2 : error.find("too large") != std::string::npos ? 0 : 1);
    } catch (...) {
      _exit(91);
    }
  }
  const int status = jixtest::waitChild(pid, "the child decoding a picture under a memory limit", 60);
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// A 200-byte JPEG and a PNG of one pixel's data, both claiming 32767 x 32767
// pixels, are refused for their size before their pixels are allocated.
TEST(ImageCodec, AHugeClaimInATinyFileIsRefusedBeforeAllocating) {
  const std::vector<uint8_t> jpeg = jixtest::jpegClaiming(32767, 32767, 200);
  ASSERT_EQ(jpeg.size(), 200u);
  const std::vector<uint8_t> png = jixtest::pngClaiming(32767, 32767);
  ASSERT_LT(png.size(), 100u);
  keepAsFuzzSeed(jpeg, "huge-claim.jpg");
  keepAsFuzzSeed(png, "huge-claim.png");
  EXPECT_EQ(decodeWithLittleMemory(jpeg), 0);
  EXPECT_EQ(decodeWithLittleMemory(png), 0);
  tyImagePixels out;
  std::string error;
  EXPECT_FALSE(imageDecode(png.data(), png.size(), out, error));
  EXPECT_EQ(error, "PNG: the image is too large (32767 x 32767 pixels, 3221 MB; at most 400 MB)");
  EXPECT_TRUE(out.data.empty());
}

// A picture within the bound whose data ends early is refused as truncated,
// not filled up with grey and taken.
TEST(ImageCodec, AClaimWithinTheBoundButNoDataIsRefusedAsTruncated) {
  const std::vector<uint8_t> jpeg = jixtest::jpegClaiming(6000, 4000, 200);
  // The same with the end marker after its few bytes: the file looks whole.
  std::vector<uint8_t> jpegEnded = jpeg;
  jpegEnded.insert(jpegEnded.end(), {0xFF, 0xD9});
  const std::vector<uint8_t> png = jixtest::pngClaiming(6000, 4000);
  const std::vector<uint8_t>* const files[] = {&jpeg, &jpegEnded, &png};
  for (const std::vector<uint8_t>* bytes : files) {
    tyImagePixels out;
    std::string error;
    EXPECT_FALSE(imageDecode(bytes->data(), bytes->size(), out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("too large"), std::string::npos) << error;
    EXPECT_TRUE(out.data.empty());
  }
}

// The bound is a setting, and every codec keeps to it: a picture of exactly
// the bound decodes, one row more is refused.
TEST(ImageCodec, EveryCodecKeepsToTheBoundSet) {
  imageSetMaxDecodedBytes(64 * 48 * 3);
  for (const auto& codec : kCodecs) {
    SCOPED_TRACE(codec.extension);
    std::vector<uint8_t> fits, over;
    std::string error;
    ASSERT_TRUE(imageEncode(testPicture(64, 48, 3), codec.format, fits, error)) << error;
    ASSERT_TRUE(imageEncode(testPicture(64, 49, 3), codec.format, over, error)) << error;
    tyImagePixels out;
    EXPECT_TRUE(imageDecode(fits.data(), fits.size(), out, error)) << error;
    EXPECT_EQ(out.height, 48);
    error.clear();
    EXPECT_FALSE(imageDecode(over.data(), over.size(), out, error));
    EXPECT_NE(error.find("too large (64 x 49 pixels"), std::string::npos) << error;
    EXPECT_TRUE(out.data.empty());
  }
  imageSetMaxDecodedBytes(0);
  EXPECT_EQ(imageMaxDecodedBytes(), JIX_IMAGE_DEFAULT_MAX_BYTES);
}
