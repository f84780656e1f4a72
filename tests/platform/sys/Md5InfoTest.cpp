/*
 * Checks the digest, key and system-information functions by comparing their results with values
 * known beforehand. The digest and key tests use fixed vectors, and the file digest is then held
 * against the text digest of the same bytes. The parsers are fed sample texts, so their results
 * don't depend on the computer; the last test asks the real machine and can therefore check only
 * bounds.
 */
#include "platform/sys/Sys.h"
#include "platform/sys/SysParse.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(SysMD5, Rfc1321Vectors) {
  // The 62 and 80 character texts leave no room for MD5's padding and length in their first
  // 64-byte block, so they also test the step to a second block.
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto& [text, digest] : cases) EXPECT_EQ(sysMD5Text(text), digest) << text;
}

// Writes the high half of each byte first, so 0x12 becomes "12". The loop variable is unsigned
// because a negative char would index outside the digits.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) s += std::string(1, digits[c >> 4]) + digits[c & 15];
  return s;
}

// The published PBKDF2-HMAC-SHA256 test vectors.
TEST(SysKeyDerive, Pbkdf2HmacSha256Vectors) {
  // The 32 bytes asked for are exactly one SHA-256 output, so only the round count differs between
  // the three calls.
  EXPECT_EQ(hex(sysDeriveKeySHA256("password", "salt", 1, 32)),
            "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
  EXPECT_EQ(hex(sysDeriveKeySHA256("password", "salt", 2, 32)),
            "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
  EXPECT_EQ(hex(sysDeriveKeySHA256("password", "salt", 4096, 32)),
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(SysMD5, FileDigestMatchesTextAndMissingFileIsEmpty) {
  jixtest::TempHome home;
  std::string f = home.path() + "/m.bin";
  jixtest::writeFile(f, "abc");
  EXPECT_EQ(sysMD5File(f), "900150983cd24fb0d6963f7d28e17f72");
  // Larger than one read buffer, with NUL bytes.
  std::string big(200000, '\0');
  // As 7 is odd, every 256 bytes in a row hold each byte value once, so a read that stops at or
  // changes a special byte shows up.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  jixtest::writeFile(f, big);
  EXPECT_EQ(sysMD5File(f), sysMD5Text(big));
  jixtest::writeFile(f, "");
  // An empty file has the digest of empty input, while a file that can't be read gives an empty
  // string, so callers can tell the two apart.
  EXPECT_EQ(sysMD5File(f), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(sysMD5File(home.path() + "/none"), "");
  EXPECT_EQ(sysMD5File(home.path()), "");  // a folder is not readable as a file
}

TEST(SysInfo, ParsersOnSampleTexts) {
  std::string cpu = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t:   Intel(R) Core(TM) i5\n"
                    "processor\t: 1\nvendor_id\t: Other\n";
  // The second processor says "Other": the first match counts.
  EXPECT_EQ(sysCpuInfoField(cpu, "vendor_id"), "GenuineIntel");
  EXPECT_EQ(sysCpuInfoField(cpu, "model name"), "Intel(R) Core(TM) i5");
  EXPECT_EQ(sysCpuInfoField(cpu, "flags"), "");

  EXPECT_EQ(sysOsReleasePrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(sysOsReleasePrettyName("PRETTY_NAME=Plain\n"), "Plain");
  // NAME alone must not be taken for PRETTY_NAME.
  EXPECT_EQ(sysOsReleasePrettyName("NAME=x\n"), "");

  struct { const char* rel; int a, b, c; } rels[] = {
      {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.133.1-microsoft", 5, 15, 133},
      {"4.19", 4, 19, 0}, {"", 0, 0, 0}, {"x.y", 0, 0, 0}};
  for (auto& r : rels) {
    // Starting at -1 shows that the parser itself writes the zeros.
    int a = -1, b = -1, c = -1;
    sysParseKernelRelease(r.rel, a, b, c);
    EXPECT_EQ(a, r.a) << r.rel;
    EXPECT_EQ(b, r.b) << r.rel;
    EXPECT_EQ(c, r.c) << r.rel;
  }
}

TEST(SysInfo, FactsOfThisMachine) {
  EXPECT_FALSE(sysComputerName().empty());
  EXPECT_FALSE(sysUserName().empty());
  uint64_t mask = sysAffinityMask();
  EXPECT_NE(mask, 0u);
  EXPECT_TRUE(mask & (uint64_t(1) << sched_getcpu()) || sched_getcpu() >= 64);
  tySysMemory m = sysMemoryStatus();
  EXPECT_GT(m.totalPhys, 0u);
  EXPECT_LE(m.availPhys, m.totalPhys);
  EXPECT_TRUE(m.loadPercent >= 0 && m.loadPercent <= 100);
  tySysOSVersion v = sysOSVersion();
  EXPECT_GE(v.major, 2);
  EXPECT_FALSE(v.name.empty());
}
