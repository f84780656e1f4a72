// Opening an audio-file item on a device of the WAV-file output: READY with
// the file's duration and its channel paused in the output's mixer; files
// that cannot be played put the item in ERROR with a text that names the
// file, and the next item still opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <filesystem>
#include <string>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "TempHome.h"
#include "JixAudio.h"
#include "audio/AudioDevMap.h"
#include "audio/BassChanInfo.h"
#include "model/CueCommon.h"
#include "playback/Threads.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace {

using audiodev::AudioDevFixture;

// Given as a frame count to writeIndexWav it makes one second, hence the expected duration of 1000
// ms; half of it gives 500.
constexpr int kRate = audiotest::kRate;

// Tests make an item with makeItem, open it through open and then read the item's fields. Before
// makeItem is used again for the same number, an item that opened has to be closed.
class OpenItem : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    if (IsSkipped()) return;
    // The outputs are in place before any test runs, with Front on channels 1-2 of a two-channel
    // file. Each item made below names Front unless its test changes that.
    setUpItemOutputs("jixaudopen", 2, {{"Front", "1-2"}});
  }

  void TearDown() override {
    AudioDevFixture::TearDown();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // Cue n with one audio-file sub-cue n and its item n on Front.
  void makeItem(int n, const std::string& sPath) {
    aCue.ensureSize(n + 1);
    aSub.ensureSize(n + 1);
    aAud.ensureSize(n + 1);
    // The last numbers only go up, so making item 1 again after item 2 keeps item 2 within the
    // counted range.
    gnLastCue = std::max(gnLastCue, n);
    gnLastSub = std::max(gnLastSub, n);
    gnLastAud = std::max(gnLastAud, n);
    tyCue& c = aCue[n];
    c = tyCue{};
    // Cue, sub-cue and item share the number n and point at each other by it, so a test can name
    // all three with one number.
    c.nFirstSubIndex = n;
    c.nGrdCuesRow = -1;
    tySub& s = aSub[n];
    s = tySub{};
    s.nCueIndex = n;
    s.bSubTypeF = true;
    s.bSubTypeHasAuds = true;
    s.nFirstAudIndex = n;
    tyAud& a = aAud[n];
    // Clears the handles along with everything else. Streams still open in the old record would
    // lose their only holder here, so close the item before making it again.
    a = tyAud{};
    a.nCueIndex = n;
    a.nSubIndex = n;
    a.bAudTypeF = true;
    a.bAudTypeAorF = true;
    a.bAudTypeForP = true;
    a.sFileName = sPath;
    a.sStoredFileName = sPath;
    a.sLogicalDev[0] = "Front";
    a.fSavedBVLevel[0] = 1.0f;
  }

  std::string path(const std::string& sName) const { return dir_ + "/" + sName; }

  // The result does not tell success: a failed file also gives 1 and puts its reason in the item,
  // so the tests read nAudState and sErrorMsg. An empty name gives 0, and -1 means that the open
  // tried to end the program.
  int open(int n, bool bResetBadTimes = false) {
    try {
      return openMediaFile(n, 0, -1, 0, false, bResetBadTimes);
    } catch (const audiodev::ProgramEnded&) {
      ADD_FAILURE() << "opening stopped the program: " << audiodev::takeBoxes();
      return -1;
    }
  }
};

TEST_F(OpenItem, AMissingFileIsAnErrorThatNamesItAgainAfterItWasClosed) {
  const std::string sPath = path("gone.wav");
  makeItem(1, sPath);
  EXPECT_EQ(open(1), 1);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(aAud[1].sErrorMsg, "File not found: " + sPath);
  EXPECT_EQ(aAud[1].nFileState, 0);
  closeAud(1, false, false);
  // Set by hand so that the second open starts from NOT_LOADED. Opening from ERROR is a different
  // case and is tried last.
  aAud[1].nAudState = JIX_CUE_STATE_NOT_LOADED;
  EXPECT_EQ(open(1), 1);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(aAud[1].sErrorMsg, "File not found: " + sPath);
  // Opened again while still in ERROR, it does not lose its reason.
  EXPECT_EQ(open(1), 1);
  EXPECT_EQ(aAud[1].sErrorMsg, "File not found: " + sPath);
}

TEST_F(OpenItem, AnEmptyNameChangesNothing) {
  makeItem(1, "");
  aAud[1].nAudState = JIX_CUE_STATE_NOT_LOADED;
  // The player name and the split flag get values that an open would replace, so they show whether
  // the open turned back before touching the item.
  aAud[1].sPlayer = "x";
  aAud[1].bSplitStreams = true;
  EXPECT_EQ(open(1), 0);
  EXPECT_EQ(aAud[1].sPlayer, "x");
  EXPECT_TRUE(aAud[1].bSplitStreams);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_NOT_LOADED);
}

// A start must lie before the file's end, while an end may fall on it. With a length of 1000 ms,
// 1000 fails as a start or loop start but passes as an end or loop end, where 1001 is the first to
// fail.
TEST_F(OpenItem, TheTimeCheckAgainstTheFileLength) {
  struct {
    const char* sName;
    int nStartAt, nEndAt, nLoopStart, nLoopEnd;
    const char* sText;  // empty: the times fit
  } cases[] = {
      {"NotSet", -2, -2, -2, -2, ""},
      {"StartAtTheLength", 1000, -2, -2, -2, "Start At (1.000) must be less than File Length (1.000)"},
      {"StartJustBefore", 999, -2, -2, -2, ""},
      {"EndAtTheLength", -2, 1000, -2, -2, ""},
      {"EndBeyond", -2, 1001, -2, -2, "End At (1.001) cannot be greater than File Length (1.000)"},
      {"LoopStartAtTheLength", -2, -2, 1000, -2, "Loop Start (1.000) must be less than File Length (1.000)"},
      {"LoopEndAtTheLength", -2, -2, -2, 1000, ""},
      {"LoopEndBeyond", -2, -2, -2, 1200, "Loop End (1.200) cannot be greater than File Length (1.000)"},
      {"TheFirstRuleDecides", 1500, 1500, -2, -2, "Start At (1.500) must be less than File Length (1.000)"},
  };
  for (const auto& c : cases) {
    for (bool bReset : {false, true}) {
      makeItem(1, path("x.wav"));
      tyAud& a = aAud[1];
      // The check works from this number. x.wav is not written, so nothing in this test depends on
      // a real file.
      a.nFileDuration = 1000;
      a.nStartAt = c.nStartAt;
      a.nEndAt = c.nEndAt;
      a.nLoopStart = c.nLoopStart;
      a.nLoopEnd = c.nLoopEnd;
      // No case is about the fade. It is set so that a reset can be seen to put back the other
      // times too, not just the one that was wrong.
      a.nFadeInTime = 300;
      a.bContainsLoop = c.nLoopEnd > 0;
      const bool bFits = !*c.sText;
      // The check passes when the times fit or when it was allowed to replace them, so it fails
      // only for bad times without a reset.
      EXPECT_EQ(checkAudTimesAgainstFileLength(1, bReset), bFits || bReset) << c.sName << bReset;
      if (bFits) {
        EXPECT_EQ(a.nStartAt, c.nStartAt) << c.sName << ": times that fit are kept";
        EXPECT_EQ(a.sErrorMsg, "") << c.sName;
      } else if (bReset) {
        EXPECT_EQ(a.nStartAt, grAudDef.nStartAt) << c.sName;
        EXPECT_EQ(a.nEndAt, grAudDef.nEndAt) << c.sName;
        EXPECT_EQ(a.nLoopEnd, grAudDef.nLoopEnd) << c.sName;
        EXPECT_EQ(a.bContainsLoop, grAudDef.bContainsLoop) << c.sName;
        EXPECT_EQ(a.nFadeInTime, grAudDef.nFadeInTime) << c.sName << ": the fades go back too";
        EXPECT_EQ(a.sErrorMsg, "") << c.sName;
      } else {
        EXPECT_EQ(a.sErrorMsg, c.sText) << c.sName;
        EXPECT_EQ(a.nAudState, JIX_CUE_STATE_ERROR) << c.sName;
      }
    }
  }
}

TEST_F(OpenItem, MidiItemsGetTheirAliasOnceAndNameTheirMissingDevice) {
  // The counter is global, and the names midi1 and midi2 below hold only if it starts from 0.
  gnMidiAliasCount = 0;
  for (int n = 1; n <= 2; n++) {
    const std::string sPath = path("song" + std::to_string(n) + ".mid");
    // Four bytes are enough here, because the error looked for is about the device and not about
    // the file's contents.
    std::ofstream(sPath) << "MThd";
    makeItem(n, sPath);
    // The setup knows no output called Synth, so the item has a device name with nothing behind
    // it.
    aAud[n].sLogicalDev[0] = "Synth";
    EXPECT_EQ(open(n), 1);
    EXPECT_EQ(aAud[n].nFileFormat, 2);
    EXPECT_EQ(aAud[n].sMidiAlias, "midi" + std::to_string(n));
    EXPECT_EQ(aAud[n].nAudState, JIX_CUE_STATE_ERROR);
    EXPECT_EQ(aAud[n].sErrorMsg, "Device Synth has not been assigned to a MIDI Device in the Production Properties");
    EXPECT_EQ(aAud[n].nMidiPhysDevPtr, -1);
  }
  // Opening item 1 again must reuse its alias. Taking a new one would rename it midi3 and bring
  // the count to 3.
  EXPECT_EQ(open(1), 1);
  EXPECT_EQ(aAud[1].sMidiAlias, "midi1") << "kept across opens";
  EXPECT_EQ(gnMidiAliasCount, 2);
  // An empty device name has its own text and must not be reported as a device that lacks an
  // assignment.
  aAud[1].sLogicalDev[0] = "";
  open(1);
  EXPECT_EQ(aAud[1].sErrorMsg, "No Audio Device has been assigned");
}

TEST_F(OpenItem, AFileChangedOnDiskIsSeenBySizeOrTime) {
  const std::string sPath = path("f.wav");
  std::ofstream(sPath) << "0123456789";
  makeItem(1, sPath);
  EXPECT_FALSE(checkFileChanged(1)) << "no cache entry: never changed";
  aFileData.ensureSize(2);
  gnLastFileData = 1;
  aFileData[1] = tyFileData{};
  // Stores the file's present time and size in the entry that the item is linked to two lines
  // down. These are the values later checks compare with the disk.
  ASSERT_TRUE(fileModifiedAndSize(sPath, aFileData[1].sFileModified, aFileData[1].qFileSize));
  aAud[1].nFileDataPtr = 1;
  EXPECT_FALSE(checkFileChanged(1));
  // The same size, written an hour later.
  std::ofstream(sPath) << "abcdefghij";
  // The time is moved explicitly, since two writes this close together could get the same time
  // stamp. The size is still ten bytes, so only the time can give the change away.
  std::filesystem::last_write_time(sPath, std::filesystem::last_write_time(sPath) + std::chrono::hours(1));
  EXPECT_TRUE(checkFileChanged(1));
  // Recording the new values makes the file count as unchanged again, so the check after the next
  // write starts from a clean comparison.
  ASSERT_TRUE(fileModifiedAndSize(sPath, aFileData[1].sFileModified, aFileData[1].qFileSize));
  EXPECT_FALSE(checkFileChanged(1));
  std::ofstream(sPath, std::ios::app) << "more";
  std::filesystem::last_write_time(sPath, std::filesystem::last_write_time(sPath) - std::chrono::hours(1));
  EXPECT_TRUE(checkFileChanged(1)) << "a new size";
  // A number that belongs to no item is answered with false.
  EXPECT_FALSE(checkFileChanged(-1));
}

TEST_F(OpenItem, ItemsMarkedForRebuildingAreClosedUnlessTheyPlay) {
  makeItem(1, path("a.wav"));
  makeItem(2, path("b.wav"));
  aSub[1].nFirstAudIndex = 1;
  aAud[1].bReopenReqd = true;
  // Marked open by hand: neither file exists and no stream was made. The test is about which items
  // get closed, not about their sound.
  aAud[1].nFileState = 1;
  aAud[1].nAudState = JIX_CUE_STATE_READY;
  aAud[2].bReopenReqd = true;
  aAud[2].nFileState = 1;
  aAud[2].nAudState = JIX_CUE_STATE_PLAYING;
  // The global request for the check. It may be dropped only when no marked item is left waiting.
  gbCheckAudsToBeReopened = true;
  checkAudsToBeReopenedInMain(1, -1);
  EXPECT_FALSE(aAud[1].bReopenReqd);
  EXPECT_EQ(aAud[1].nFileState, 0) << "closed, so that its next open rebuilds it";
  EXPECT_TRUE(aAud[2].bReopenReqd) << "a playing item keeps its mark";
  EXPECT_EQ(aAud[2].nFileState, 1);
  EXPECT_TRUE(gbCheckAudsToBeReopened) << "and asks for a later call";

  // The item has stopped playing and is closed already, so there is nothing to close and the mark
  // can simply go. With that the global request ends too.
  aAud[2].nAudState = JIX_CUE_STATE_COMPLETED;
  aAud[2].nFileState = 0;
  checkAudsToBeReopenedInMain(2, 2);
  EXPECT_FALSE(aAud[2].bReopenReqd) << "a closed item only loses its mark";
  EXPECT_FALSE(gbCheckAudsToBeReopened);
}

TEST_F(OpenItem, AWavFileIsReadyWithItsDurationAndItsChannelPausedInTheMixer) {
  audiotest::writeIndexWav(path("one.wav"), kRate);  // one second
  makeItem(1, path("one.wav"));
  EXPECT_EQ(open(1), 1);
  const tyAud& a = aAud[1];
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_READY) << a.sErrorMsg;
  EXPECT_EQ(a.sErrorMsg, "");
  EXPECT_EQ(a.nFileDuration, 1000);
  EXPECT_EQ(a.nFileState, 1);
  EXPECT_EQ(a.sPlayer, "BASS");
  EXPECT_EQ(a.nFileFormat, 1);
  ASSERT_NE(a.nChannel[0], 0);
  // Must hold before the next check, which uses the number as an index into the mixer list.
  ASSERT_GE(a.nMixerStreamPtr[0], 0);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nChannel[0])),
            gaMixerStreams[a.nMixerStreamPtr[0]].nMixerHandle);
  EXPECT_NE(BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[0]), 0, 0) & BASS_MIXER_CHAN_PAUSE, 0u)
      << "it waits, paused, for its start";
  EXPECT_NE(a.nEndSync, 0) << "the end sync is set";
  EXPECT_EQ(a.nRelPassEnd, a.nRelEndAt);
  ASSERT_GE(a.nFileDataPtr, 1) << "the file is in the file-information cache";
  EXPECT_EQ(aFileData[a.nFileDataPtr].nFileDuration, 1000);

  // The standby cue's item is in STANDBY instead.
  closeAud(1, false, false);
  gnStandbyCuePtr = 1;
  EXPECT_EQ(open(1), 1);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_STANDBY);
}

TEST_F(OpenItem, TwoItemsOfOneFileShareTheirCacheEntry) {
  audiotest::writeIndexWav(path("one.wav"), kRate / 2);
  makeItem(1, path("one.wav"));
  makeItem(2, path("one.wav"));
  EXPECT_EQ(open(1), 1);
  EXPECT_EQ(open(2), 1);
  // One entry for both: the second open must find the first one's entry by the file name and not
  // add another.
  EXPECT_EQ(gnLastFileData, 1);
  EXPECT_EQ(aAud[1].nFileDataPtr, 1);
  EXPECT_EQ(aAud[2].nFileDataPtr, 1);
}

// An entry of the file that holds only its names is filled by the open of
// an item that finds it by the file's name, as by the open of an item
// already linked to it.
TEST_F(OpenItem, AnEntryWithoutDetailsIsFilledByTheOpenThatFindsIt) {
  audiotest::writeIndexWav(path("one.wav"), kRate / 2);
  for (bool bLinked : {false, true}) {
    makeItem(1, path("one.wav"));
    aFileData.ensureSize(2);
    gnLastFileData = 1;
    // Duration, type and channel count start out blank, so the values checked after the open must
    // have been filled in by it.
    aFileData[1] = tyFileData{};
    aFileData[1].sFullFileName = path("one.wav");
    aFileData[1].sStoredFileName = path("one.wav");
    // With -1 the item has no entry and the open must search by name; with 1 it is linked already.
    // Both ways have to end at entry 1.
    aAud[1].nFileDataPtr = bLinked ? 1 : -1;
    ASSERT_EQ(open(1), 1) << aAud[1].sErrorMsg;
    EXPECT_EQ(gnLastFileData, 1) << "linked " << bLinked << ": no second entry";
    EXPECT_EQ(aAud[1].nFileDataPtr, 1) << "linked " << bLinked;
    EXPECT_EQ(aFileData[1].nFileDuration, 500) << "linked " << bLinked;
    EXPECT_FALSE(aFileData[1].sFileType.empty()) << "linked " << bLinked;
    EXPECT_EQ(aFileData[1].sFileType, aAud[1].sFileType) << "linked " << bLinked;
    EXPECT_EQ(aFileData[1].nFileChannels, 2) << "linked " << bLinked;
    // The next round makes item 1 afresh, which would otherwise drop the handles of a stream that
    // is still open.
    closeAud(1, false, false);
  }
}

// The same rules as in the check against the file length, but through the whole open, with the
// duration read from a real file of 1000 ms.
TEST_F(OpenItem, TimesBeyondTheFileFailUnlessTheyAreReset) {
  audiotest::writeIndexWav(path("one.wav"), kRate);
  struct {
    const char* sName;
    int nStartAt, nEndAt;
    bool bError;
    const char* sText;
  } cases[] = {
      {"StartAtTheLength", 1000, -2, true, "Start At (1.000) must be less than File Length (1.000)"},
      {"EndAtTheLength", -2, 1000, false, ""},
      {"EndBeyond", -2, 1500, true, "End At (1.500) cannot be greater than File Length (1.000)"},
  };
  for (const auto& c : cases) {
    makeItem(1, path("one.wav"));
    aAud[1].nStartAt = c.nStartAt;
    aAud[1].nEndAt = c.nEndAt;
    EXPECT_EQ(open(1), 1) << c.sName;
    EXPECT_EQ(aAud[1].nAudState == JIX_CUE_STATE_ERROR, c.bError) << c.sName << ": " << aAud[1].sErrorMsg;
    if (c.bError) {
      EXPECT_EQ(aAud[1].sErrorMsg, c.sText) << c.sName;
      EXPECT_EQ(aAud[1].nChannel[0], 0) << c.sName << ": no stream for a failed check";
      // Reset, the same item opens with the default times.
      EXPECT_EQ(open(1, true), 1) << c.sName;
      EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_READY) << c.sName << ": " << aAud[1].sErrorMsg;
      EXPECT_EQ(aAud[1].nStartAt, grAudDef.nStartAt) << c.sName;
      EXPECT_EQ(aAud[1].nEndAt, grAudDef.nEndAt) << c.sName;
    }
    // Covers the case that fitted and those opened after a reset. The next round makes the item
    // anew, so nothing may stay open.
    if (aAud[1].nFileState) closeAud(1, false, false);
  }
}

// Binary mode writes the bytes as given. An empty string still creates the file, with a length of
// zero.
void writeBytes(const std::string& sPath, const std::string& sBytes) {
  std::ofstream f(sPath, std::ios::binary);
  f << sBytes;
}

TEST_F(OpenItem, AFileThatCannotBePlayedPutsTheItemInErrorAndTheShowGoesOn) {
  audiotest::writeIndexWav(path("good.wav"), kRate / 10);
  std::ifstream in(path("good.wav"), std::ios::binary);
  const std::string sGood((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  writeBytes(path("empty.wav"), "");
  // The header of a plain WAV file alone takes 44 bytes, so 30 bytes end inside it and no sample
  // is left.
  writeBytes(path("cut.wav"), sGood.substr(0, 30));
  writeBytes(path("text.wav"), "These are not the samples you are looking for.\n");
  writeBytes(path("notes.txt"), "A text file.\n");

  // Each text names the file and says why: the library's reason for a file
  // it cannot read, or for a kind the program does not play.
  struct {
    const char* sName;
    const char* sFile;
    const char* sText;
  } cases[] = {
      {"ZeroLength", "empty.wav", "Cannot open empty.wav (Unsupported file format)"},
      {"Truncated", "cut.wav", "Cannot open cut.wav (Unsupported file format)"},
      {"NotAudio", "text.wav", "Cannot open text.wav (Unsupported file format)"},
      {"UnsupportedKind", "notes.txt", "File @/notes.txt: Unsupported file format"},
  };
  for (const auto& c : cases) {
    const std::string sPath = path(c.sFile);
    makeItem(1, sPath);
    EXPECT_EQ(open(1), 1) << c.sName;
    const tyAud& a = aAud[1];
    EXPECT_EQ(a.nAudState, JIX_CUE_STATE_ERROR) << c.sName;
    std::string sText = c.sText;
    // The folder is known only at run time, so the @ in the expected text stands for it. Texts
    // without an @ name the bare file and are compared as they are.
    if (sText.find('@') != std::string::npos) sText.replace(sText.find('@'), 1, dir_);
    EXPECT_EQ(a.sErrorMsg, sText) << c.sName;
    EXPECT_EQ(a.nChannel[0], 0) << c.sName;
    EXPECT_EQ(a.nSourceChannel, 0) << c.sName;
    EXPECT_EQ(a.nFileState, 0) << c.sName;

    // The next item opens as if nothing had happened.
    makeItem(2, path("good.wav"));
    EXPECT_EQ(open(2), 1) << c.sName;
    EXPECT_EQ(aAud[2].nAudState, JIX_CUE_STATE_READY) << c.sName << ": " << aAud[2].sErrorMsg;
    closeAud(2, false, false);
  }
}

TEST_F(OpenItem, APlaceholderIsReadyWithoutStreams) {
  makeItem(2, "[Place Holder]");
  // The flag goes with a name that is no real file. The open must end in READY and not in the
  // error for a missing file.
  aAud[2].bAudPlaceHolder = true;
  EXPECT_EQ(open(2), 1);
  EXPECT_EQ(aAud[2].sPlayer, "PLH");
  EXPECT_EQ(aAud[2].nFileFormat, 1);
  EXPECT_EQ(aAud[2].nAudState, JIX_CUE_STATE_READY) << aAud[2].sErrorMsg;
  EXPECT_EQ(aAud[2].nChannel[0], 0) << "a placeholder makes no streams";
  EXPECT_EQ(aAud[2].nEndSync, 0);
  // Its times are not held to a file length it does not have, reset or not.
  for (const bool bReset : {false, true}) {
    // An end at 4000 ms would fail against a length of 0, and a reset would then replace both
    // times. They must come through unchanged in both rounds.
    aAud[2].nStartAt = 500;
    aAud[2].nEndAt = 4000;
    EXPECT_EQ(open(2, bReset), 1);
    EXPECT_EQ(aAud[2].nAudState, JIX_CUE_STATE_READY) << aAud[2].sErrorMsg;
    EXPECT_EQ(aAud[2].nStartAt, 500) << bReset;
    EXPECT_EQ(aAud[2].nEndAt, 4000) << bReset;
  }
}

TEST_F(OpenItem, ClosingFreesEveryHandleTheOpenMade) {
  audiotest::writeIndexWav(path("one.wav"), kRate);
  makeItem(1, path("one.wav"));
  ASSERT_EQ(open(1), 1);
  // Kept because closing sets the field to 0, and both BASS and the log are asked about this
  // number afterwards.
  const int h = aAud[1].nChannel[0];
  ASSERT_NE(h, 0);
  closeAud(1, false, false);
  BASS_CHANNELINFO info{};
  EXPECT_FALSE(BASS_ChannelGetInfo(static_cast<DWORD>(h), &info));
  EXPECT_EQ(aAud[1].nChannel[0], 0);
  EXPECT_EQ(aAud[1].nSourceChannel, 0);
  EXPECT_EQ(aAud[1].nEndSync, 0);
  EXPECT_EQ(aAud[1].nFileState, 0);
  // The item was not played, so its stream is freed during the close and does not wait in the
  // free-stream list.
  EXPECT_EQ(gnFreeStreamsPending, 0);
  for (const tyHandleLog& e : gaHandleLog) {
    EXPECT_NE(e.nHandle, h) << "its log entry is cleared";
  }
}

}  // namespace
