// The probes of the WAV-file devices, the display order, the lookups by
// name and the counting at start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "JixAudio.h"
#include "audio/VUDisplay.h"
#include "startup/Prefs.h"

namespace {

using audiodev::AudioDevFixture;

// Both fields must match exactly, so "WAV file" does not find an entry renamed to "WAV file #1".
// The scan stops at gnPhysicalDevCount, not at the array's size, and gives the first match, or -1
// when there is none.
int findDesc(int nDriver, const std::string& sDesc) {
  for (int i = 0; i < gnPhysicalDevCount; i++)
    if (gaPhysicalDevs[i].nAudioDriver == nDriver && gaPhysicalDevs[i].sDesc == sDesc) return i;
  return -1;
}

TEST_F(AudioDevFixture, SharedModeProbeListsTheWavDeviceClosedWithItsSpeakers) {
  // Set before the probe, whose output and speaker counts are expected to follow it. The last
  // argument makes setenv replace a value already in the environment.
  setenv("JIX_AUDIO_FILE_CHANS", "6", 1);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  const int e = findDesc(JIX_DRV_BASS_DS, "WAV file");
  ASSERT_GE(e, 0);
  const tyPhysicalDev& d = gaPhysicalDevs[e];
  // BASS numbers its real outputs from 1, as device 0 is the no-sound device. The two -1 values
  // mark the numbers a shared-mode entry does not use.
  EXPECT_EQ(d.nBassDevice, 1);
  EXPECT_EQ(d.nBassASIODevice, -1);
  EXPECT_EQ(d.nBassDecodeDevice, -1);
  EXPECT_EQ(d.nOutputs, 6);
  EXPECT_EQ(d.nSpeakers, 6);
  EXPECT_FALSE(d.bASIODev);
  EXPECT_FALSE(d.bInitialized) << "the probe leaves every device closed";
  EXPECT_TRUE(d.bDefaultDev);
  EXPECT_EQ(gnPrimaryPhysDev, e);
  EXPECT_EQ(getPrimaryPhysDevPtr(JIX_DRV_BASS_DS), e);
  BASS_DEVICEINFO info{};
  // BASS_SetDevice fails for a device that is not initialised, so false here proves the probe let
  // go of it. BASS_GetDeviceInfo needs no initialised device and still answers.
  EXPECT_FALSE(BASS_SetDevice(1)) << "freed after the probe";
  EXPECT_TRUE(BASS_GetDeviceInfo(1, &info));
  EXPECT_TRUE(gaAudioDriverProbe[JIX_DRV_BASS_DS].bPhysDevsLoaded);
  EXPECT_GE(getDSDeviceCount(), 1);
}

TEST_F(AudioDevFixture, AsioProbeListsTheWavDeviceWithItsOutputs) {
  setenv("JIX_AUDIO_FILE_CHANS", "8", 1);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
  const int e = findDesc(JIX_DRV_BASS_ASIO, "WAV file");
  ASSERT_GE(e, 0);
  const tyPhysicalDev& d = gaPhysicalDevs[e];
  EXPECT_TRUE(d.bASIODev);
  // ASIO devices count from 0, unlike the shared-mode entry's 1, so 0 is a real device here and -1
  // means none.
  EXPECT_EQ(d.nBassASIODevice, 0);
  EXPECT_EQ(d.nBassDevice, -1);
  EXPECT_EQ(d.nBassDecodeDevice, 0);
  EXPECT_EQ(d.nOutputs, 8);
  EXPECT_FALSE(d.bInitialized);
  EXPECT_GE(getASIODeviceCount(), 1);
}

// Opening an entry: a local ASIO output opens its device here, an interface
// of the audio server (entered as the server's probe enters it, with the
// ASIO mark and no ASIO device number) opens nothing here but counts as open,
// as the server plays its sound.
TEST_F(AudioDevFixture, AnAudioServerInterfaceOpensNoLocalOutput) {
  const struct {
    int nDriver;
    int nBassASIODevice;
    bool bLocalOpened;
  } kCases[] = {{JIX_DRV_BASS_ASIO, 0, true}, {JIX_DRV_SMS_ASIO, -1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nDriver);
    // The flag is global: without this reset, the local case's true would still stand when the
    // server case is checked.
    gbASIOInitialised = false;
    gaPhysicalDevs.assign(1, tyPhysicalDev{});
    gnPhysicalDevCount = 1;
    tyPhysicalDev& d = gaPhysicalDevs[0];
    d.nAudioDriver = c.nDriver;
    d.sDesc = "Card A";
    d.bASIODev = true;
    d.nBassASIODevice = c.nBassASIODevice;
    // A result of 0 means success, for the server's interface as well as for the local device.
    EXPECT_EQ(initDevice(0, true), 0);
    EXPECT_TRUE(d.bInitialized);
    EXPECT_EQ(d.nInitError, 0);
    EXPECT_EQ(d.nBassDevice, 0) << "the no-sound device";
    EXPECT_EQ(gbASIOInitialised, c.bLocalOpened);
    // Selecting an ASIO device works only once it is initialised, so the result tells whether
    // initDevice opened one in this process. It is freed at once, or the server case would find
    // device 0 still open from the local case.
    const bool bOpenHere = BASS_ASIO_SetDevice(0);
    EXPECT_EQ(bOpenHere, c.bLocalOpened);
    if (bOpenHere) BASS_ASIO_Free();
    EXPECT_EQ(audiodev::takeBoxes(), "");
  }
  // The device was freed directly through BASS, which leaves this flag untouched, so it is cleared
  // by hand for the tests that follow.
  gbASIOInitialised = false;
}

TEST_F(AudioDevFixture, AnUnforcedProbeOnlySortsAgainAForcedOneNumbersTheTwins) {
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  const int nCount = gnPhysicalDevCount;
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  // The driver is already marked as loaded, so the second call still returns 1 but adds no
  // entries.
  EXPECT_EQ(gnPhysicalDevCount, nCount);
  // A forced probe appends the same devices again: they are told apart.
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, true), 1);
  EXPECT_EQ(gnPhysicalDevCount, 2 * nCount);
  // Both twins are renamed, the first one too, which is why the plain "WAV file" is no longer
  // found below. The numbers follow the table order, so #2 has the higher index.
  const int a = findDesc(JIX_DRV_BASS_DS, "WAV file #1");
  const int b = findDesc(JIX_DRV_BASS_DS, "WAV file #2");
  ASSERT_GE(a, 0);
  ASSERT_GT(b, a);
  EXPECT_EQ(findDesc(JIX_DRV_BASS_DS, "WAV file"), -1);
  EXPECT_EQ(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "WAV file #2", JIX_DRV_BASS_DS), b);
  EXPECT_EQ(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "WAV file #2", JIX_DRV_BASS_ASIO), -1) << "filtered by driver";
}

TEST(PhysDevDescs, ExactAndLooseComparison) {
  const std::string s25 = "Digital Output Interface1";  // 25 characters
  // The rows built on s25 depend on this exact length: they test a match over the first 25
  // characters.
  ASSERT_EQ(s25.size(), 25u);
  // Level 1 wants equal texts. Level 2 also passes over a "2- " number after the bracket and
  // doubled spaces, and accepts texts that agree in their first 25 characters. So s25 matches
  // itself with " (extra)" added, but not the text whose 25th character is 2. "Short" is too short
  // for that rule and fails against "Short name"; letter case counts at level 2 too.
  struct {
    std::string a, b;
    int nLevel;
    bool bSame;
  } cases[] = {
      {"Speakers (2- USB Audio)", "Speakers (USB Audio)", 2, true},
      {"Speakers (2- USB Audio)", "Speakers (USB Audio)", 1, false},
      {"Speakers (USB  Audio)", "Speakers (USB Audio)", 2, true},
      {s25, s25 + " (extra)", 2, true},
      {s25, "Digital Output Interface2", 2, false},
      {"Short", "Short name", 2, false},
      {"speakers", "Speakers", 2, false},
      {"Same", "Same", 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(comparePhysDevDescs(c.a, c.b, c.nLevel), c.bSame) << c.a << " / " << c.b;
}

TEST_F(AudioDevFixture, DisplayOrderDefaultFirstThenMoreOutputsThenName) {
  auto add = [](const char* s, int nOut, int nIn, bool bDefault) {
    // The table is resized before the reference is taken, as growing it may move the entries.
    gaPhysicalDevs.resize(static_cast<size_t>(gnPhysicalDevCount) + 1);
    tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(gnPhysicalDevCount++)];
    d = tyPhysicalDev{};
    d.nAudioDriver = JIX_DRV_SMS_ASIO;
    d.sDesc = s;
    d.nOutputs = nOut;
    d.nInputs = nIn;
    d.bDefaultDev = bDefault;
  };
  // The entries go in out of display order, so a sort that did nothing would fail.
  add("beta", 2, 0, false);
  add("alpha", 2, 0, false);
  add("eight", 8, 0, false);
  add("main", 2, 0, true);
  add("inputs", 2, 4, false);
  sortPhysDevs(JIX_DRV_SMS_ASIO);
  ASSERT_EQ(gnPhysDevSortedCount, 5);
  // "main" leads as the default despite its 2 outputs, then "eight" with 8. Of the three left with
  // 2 outputs, "inputs" comes first for its 4 inputs, and only then does the name decide between
  // "alpha" and "beta".
  const char* order[] = {"main", "eight", "inputs", "alpha", "beta"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(gaPhysDevSorted[i].sDesc, order[i]) << i;
  // A sorted row keeps the index of its entry in gaPhysicalDevs, which stays in its own order:
  // "main" is still at index 3 there.
  EXPECT_EQ(gaPhysicalDevs[gaPhysDevSorted[0].nPhysDevPtr].sDesc, "main");
  // For this driver the primary device is the first entry, "beta" at index 0, and not the one
  // marked as default.
  EXPECT_EQ(getPrimaryPhysDevPtr(JIX_DRV_SMS_ASIO), 0) << "the server's first interface";
}

TEST(PhysDevLookups, OtherDeviceTypes) {
  EXPECT_EQ(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "", JIX_DRV_BASS_DS), -1);
  // An HTTP request gives 0 although no such device was entered, so 0 for this type does not prove
  // that entry 0 describes it. An empty audio name and an unknown type both give -1.
  EXPECT_EQ(getPhysicalDevPtr(JIX_DEVTYPE_HTTP_REQUEST, "web", 0), 0);
  EXPECT_EQ(getPhysicalDevPtr(99, "x", 0), -1);
}

}  // namespace
