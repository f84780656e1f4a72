// The cell texts that describe a cue by its sub-cues (file, file type,
// length, devices), built from a production held in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TimeText.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/PlayOrder.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

namespace {

// Each test builds its cues, sub-cues and audio items in the shared global arrays, and SetUp()
// clears them so that nothing carries over. The records refer to each other by index: a cue holds
// its first sub-cue, a sub-cue its first item, and each record the next in its chain. SetUp()
// resets indexes 0 to 19 for cues and 0 to 39 for the other two, and the add helpers check no
// limit, so a test that needs more records must raise these sizes first.
class CueGridTexts : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    setIndependantDefaults();
    aCue.ensureSize(20);
    aSub.ensureSize(40);
    aAud.ensureSize(40);
    for (int i = 0; i < 20; i++) aCue[i] = grCueDef;
    // The helpers take a negative index as the end of a chain, so they rely on freshly reset
    // records having negative first and next links.
    for (int i = 0; i < 40; i++) aSub[i] = tySub{}, aAud[i] = tyAud{};
    // The helpers increment before use, so the first record gets index 1 and slot 0 is never
    // handed out.
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
  }

  int addCue(const std::string& label) {
    const int i = ++gnLastCue;
    // gnCueEnd stays one past the last cue, as SetUp() leaves it with 1 for an empty list.
    gnCueEnd = gnLastCue + 1;
    aCue[i].sCue = label;
    return i;
  }
  // Appends a sub-cue to the end of the cue's chain and returns its index, so the order of calls
  // is the order within the cue. The cue must already exist.
  int addSub(int cue, char type) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sSubType = std::string(1, type);
    s.nCueIndex = cue;
    s.bSubTypeA = type == 'A', s.bSubTypeE = type == 'E', s.bSubTypeF = type == 'F', s.bSubTypeK = type == 'K';
    s.bSubTypeL = type == 'L', s.bSubTypeM = type == 'M', s.bSubTypeN = type == 'N', s.bSubTypeP = type == 'P';
    s.bSubTypeQ = type == 'Q', s.bSubTypeS = type == 'S', s.bSubTypeU = type == 'U';
    // Type 'I' counts as having items here although none of the flags above is set for it.
    s.bSubTypeHasAuds = s.bSubTypeA || s.bSubTypeF || type == 'I' || s.bSubTypeP;
    int last = -1;
    // Walks to the tail of the chain. With sub-cues 4 and 5 already present, last ends as 5, and
    // the new one is linked behind it; on an empty chain last stays -1 and the new one becomes the
    // head.
    for (int k = aCue[cue].nFirstSubIndex; k >= 0; k = aSub[k].nNextSubIndex) last = k;
    if (last < 0) aCue[cue].nFirstSubIndex = j;
    else aSub[last].nNextSubIndex = j, s.nPrevSubIndex = last;
    return j;
  }
  // Appends an item to the sub-cue and returns its index. It sets neither nPrevAudIndex nor
  // bExists nor any derived field, so a test that depends on those fills them in itself.
  int addAud(int sub, const std::string& file, int format, std::vector<std::string> devs = {}) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.sFileName = file;
    a.nFileFormat = format;
    a.nSubIndex = sub;
    a.nCueIndex = aSub[sub].nCueIndex;
    for (size_t d = 0; d < devs.size(); ++d) a.sLogicalDev[d] = devs[d];
    // Without devices the range runs from -1 to -2, so a loop from first to last makes no pass.
    // {"Front", "Rear"} gives 0 to 1.
    a.nFirstDev = devs.empty() ? -1 : 0;
    a.nLastDev = devs.empty() ? -2 : int(devs.size()) - 1;
    tySub& s = aSub[sub];
    int last = -1;
    for (int j = s.nFirstAudIndex; j >= 0; j = aAud[j].nNextAudIndex) last = j;
    // The first item also starts the play order, and each later one moves its end, so items play
    // in the order added unless a test generates another order.
    if (last < 0) s.nFirstAudIndex = s.nFirstPlayIndex = k;
    else aAud[last].nNextAudIndex = k;
    s.nLastPlayIndex = k;
    ++s.nAudCount;
    return k;
  }
};

TEST_F(CueGridTexts, FileColumnByType) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F');
  addAud(f, "/show/audio/Thunder.wav", 1);
  const int v = addSub(q, 'A');
  for (int i = 0; i < 4; ++i) addAud(v, "/show/video/clip" + std::to_string(i) + ".mp4", 3);
  aSub[v].bVideoRepeat = true;
  const int stillLast = addSub(q, 'A');
  // Repeat is set on this sub-cue too, but its last item is continuous, so the expected text is "2
  // files" without the repeat mark.
  addAud(stillLast, "/show/a.mp4", 3);
  addAud(stillLast, "/show/b.png", 4);
  aAud[gnLastAud].bContinuous = true;
  aSub[stillLast].bVideoRepeat = true;
  const int pl = addSub(q, 'P');
  for (int i = 0; i < 5; ++i) addAud(pl, "/show/t" + std::to_string(i) + ".wav", 1);
  aSub[pl].bPLRandom = true;
  // The order text is stored by hand, which makes the random playlist's expected text fixed.
  aSub[pl].sPlayOrder = "3-1-5-2-4";
  const int plRepeat = addSub(q, 'P');
  // A single item shows its file name in place of a count, and the repeat mark still follows it.
  addAud(plRepeat, "/show/only.wav", 1);
  aSub[plRepeat].bVideoRepeat = true;
  const int holder = addSub(q, 'A');
  aSub[holder].bSubPlaceHolder = true;
  const int memo = addSub(q, 'E'), note = addSub(q, 'N'), call = addSub(q, 'Q');

  const struct {
    int sub;
    std::string text;
  } cases[] = {
      {f, "Thunder.wav"},        {v, "4 files (repeat)"}, {stillLast, "2 files"}, {pl, "5 tracks: 3-1-5-2-4"},
      {plRepeat, "only.wav (repeat)"}, {holder, "[Place Holder]"}, {memo, ""},  {note, ""},
      {call, ""},                {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(getSubFileNameForGrid(c.sub), c.text) << "sub " << c.sub;
}

// A random playlist whose next order is not drawn yet (the daily reset
// clears it for its next pre-opening) shows its count without an order.
TEST_F(CueGridTexts, ARandomPlaylistWithItsOrderStillToDrawShowsNoEmptyOrder) {
  const int q = addCue("Q1");
  const int pl = addSub(q, 'P'), plRepeat = addSub(q, 'P');
  // sPlayOrder is left as reset for both playlists. The second also repeats, to show that the mark
  // follows the count directly when there is no order between them.
  for (int j : {pl, plRepeat}) {
    for (int i = 0; i < 3; ++i) addAud(j, "/show/t" + std::to_string(i) + ".wav", 1);
    aSub[j].bPLRandom = true;
  }
  aSub[plRepeat].bVideoRepeat = true;
  EXPECT_EQ(getSubFileNameForGrid(pl), "3 tracks");
  EXPECT_EQ(getSubFileNameForGrid(plRepeat), "3 tracks (repeat)");
}

TEST_F(CueGridTexts, FileTypeIsThatOfTheFirstItem) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F');
  addAud(f, "/show/a.wav", 1);
  aAud[gnLastAud].sFileType = "WAV (44100Hz, 16 Bit, Stereo)";
  // The second item has a different type, so the test would fail if the text came from the last
  // item or joined both.
  addAud(f, "/show/b.mp3", 1);
  aAud[gnLastAud].sFileType = "MP3";
  const int memo = addSub(q, 'E');
  EXPECT_EQ(getSubFileTypeForGrid(f), "WAV (44100Hz, 16 Bit, Stereo)");
  EXPECT_EQ(getSubFileTypeForGrid(memo), "");
}

TEST_F(CueGridTexts, LengthByType) {
  // Two cues faded out by a stop/fade/release sub-cue, with items of
  // different fade-out times.
  const int t1 = addCue("T1"), t2 = addCue("T2");
  addAud(addSub(t1, 'F'), "/s/1.wav", 1);
  aAud[gnLastAud].nFadeOutTime = 1500;
  addAud(addSub(t2, 'F'), "/s/2.wav", 1);
  aAud[gnLastAud].nFadeOutTime = 4000;
  addAud(addSub(t2, 'F'), "/s/3.wav", 1);
  aAud[gnLastAud].bAudPlaceHolder = true;
  aAud[gnLastAud].nFadeOutTime = 9000;  // a placeholder does not count

  const int q = addCue("Q");
  const int audio = addSub(q, 'F');
  addAud(audio, "/s/x.wav", 1);
  aAud[gnLastAud].nCueDuration = 65250;
  const int sfrFade = addSub(q, 'S');
  // With action 2 and no override, the longest fade-out among the targets counts: T1 gives 1500
  // and T2 gives 4000, so 4000 is expected.
  for (int h : {0, 1}) aSub[sfrFade].nSFRCueType[h] = 12, aSub[sfrFade].nSFRAction[h] = 2;
  aSub[sfrFade].nSFRCuePtr[0] = t1, aSub[sfrFade].nSFRCuePtr[1] = t2;
  const int sfrOwn = addSub(q, 'S');
  // This one has no target cue, so the 2500 can only come from the override itself.
  aSub[sfrOwn].nSFRTimeOverride = 2500;
  aSub[sfrOwn].nSFRAction[0] = 1;
  // An override of 0 fades at once, whatever the targets' own fades.
  const int sfrAtOnce = addSub(q, 'S');
  aSub[sfrAtOnce].nSFRCueType[0] = 12, aSub[sfrAtOnce].nSFRAction[0] = 2, aSub[sfrAtOnce].nSFRCuePtr[0] = t2;
  aSub[sfrAtOnce].nSFRTimeOverride = 0;
  const int sfrStop = addSub(q, 'S');
  // Same target as the sub-cue before, but with action 1 and no override; T2's fade-out of 4000
  // must not show.
  aSub[sfrStop].nSFRCueType[0] = 12, aSub[sfrStop].nSFRAction[0] = 1, aSub[sfrStop].nSFRCuePtr[0] = t2;
  const int memoCont = addSub(q, 'E');
  aSub[memoCont].bMemoContinuous = true;
  // The display time is filled in although the memo is continuous, to prove that the continuous
  // flag wins and the text stays empty.
  aSub[memoCont].nMemoDisplayTime = 3000;
  const int memoTimed = addSub(q, 'E');
  aSub[memoTimed].bMemoContinuous = false;
  aSub[memoTimed].nMemoDisplayTime = 3000;
  const int light = addSub(q, 'K');
  aSub[light].nLTDMXItemCount = 2;
  aSub[light].aDMXSendItem[0].nFadeTime = 1200;
  // The expected 7000 matches only the production's default fade time, so the item with -2 has to
  // pick that up and then outlast the 1200 of the first item.
  aSub[light].aDMXSendItem[1].nFadeTime = -2;
  aSub[light].nLTDefFadeAction = 1;
  grProd.nDefDMXFadeTime = 7000;
  const int level = addSub(q, 'L');
  aSub[level].nLCTime[0] = 800;
  setDerivedSubFields(level, true);
  const int tc = addSub(q, 'U');
  aSub[tc].nMTCDuration = 90000;
  const int video = addSub(q, 'A');
  addAud(video, "/s/still.png", 4);
  aAud[gnLastAud].bContinuous = true;
  // The total is deliberately not zero: the continuous picture must still give an empty text.
  aSub[video].nPLTotalTime = 5000;
  const int note = addSub(q, 'N');

  const struct {
    int sub;
    int ms;  // expected length, 0 for an empty text
  } cases[] = {{audio, 65250}, {sfrFade, 4000},   {sfrOwn, 2500}, {sfrAtOnce, 0}, {sfrStop, 0},
               {memoCont, 0},  {memoTimed, 3000}, {light, 7000},  {level, 800},   {tc, 90000},
               {video, 0},     {note, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(getSubLengthForGrid(c.sub), c.ms ? timeToStringBWZ(c.ms, c.ms) : "") << "sub " << c.sub;
  // The cue's length equals that of its first sub-cue, 65250, and not the longest one, since tc
  // runs for 90000.
  EXPECT_EQ(getLengthForGrid(q), timeToStringBWZ(65250, 65250));
  EXPECT_EQ(getLengthForGrid(-1), "");
}

// A level change shows the time it runs for: the longest of the devices
// taking part, or the one time all devices share.
TEST_F(CueGridTexts, LevelChangeLengthIsTheTimeItRuns) {
  const struct {
    bool sameTime;
    bool includeFirst;
    int firstTime, secondTime;
    int ms;
  } cases[] = {
      {false, true, 800, 3000, 3000},  // the second device runs longer
      {false, false, 9000, 2000, 2000},  // a device left out does not count
      {true, true, 800, 3000, 800},  // one time for all: the first device's
      {true, false, 9000, 2000, 2000},  // one time for all: the first included device's
  };
  const int q = addCue("Q");
  for (const auto& c : cases) {
    // The sub-cues pile up in one cue, which does no harm because each length is read by its own
    // index.
    const int level = addSub(q, 'L');
    tySub& s = aSub[level];
    s.bLCSameTimeUnset = false;
    s.bLCSameTime = c.sameTime;
    // Only devices 0 and 1 may take part. Device 1 keeps its default, which has to be included for
    // the cases expecting its 2000 or 3000 to hold.
    for (int d = 2; d < 16; ++d) s.bLCInclude[d] = false;
    s.bLCInclude[0] = c.includeFirst;
    s.nLCTime[0] = c.firstTime, s.nLCTime[1] = c.secondTime;
    // Derived fields are worked out from the times and include flags, so this call has to come
    // after they are set and before the length is read.
    setDerivedSubFields(level, true);
    EXPECT_EQ(getSubLengthForGrid(level), timeToStringBWZ(c.ms, c.ms))
        << "same time " << c.sameTime << ", first included " << c.includeFirst;
  }
}

TEST_F(CueGridTexts, DeviceColumnEndsInPlusForASecondDevice) {
  const int one = addCue("One");
  addAud(addSub(one, 'F'), "/s/a.wav", 1, {"Front"});
  // Same device as the sub-cue before, so no plus is expected: it marks a different device, not a
  // second sub-cue.
  addAud(addSub(one, 'F'), "/s/b.wav", 1, {"Front"});
  const int two = addCue("Two");
  const int first = addSub(two, 'F');
  addAud(first, "/s/a.wav", 1, {"Front"});
  // A sub-cue whose item names no device sits between the two audio ones, and the search for a
  // second device has to get past it to reach "Rear".
  addAud(addSub(two, 'L'), "", 0);
  addAud(addSub(two, 'F'), "/s/b.wav", 1, {"Rear"});
  const int spread = addCue("Spread");
  // Here both devices belong to one item, which must earn the plus just as two sub-cues do.
  addAud(addSub(spread, 'F'), "/s/a.wav", 1, {"Front", "Rear"});
  const int vid = addCue("Vid");
  const int v = addSub(vid, 'A');
  addAud(v, "/s/v.mp4", 3);
  aSub[v].nOutputScreen = 2;
  aSub[v].bMuteVideoAudio = true;
  const int vidA = addCue("VidA");
  const int va = addSub(vidA, 'A');
  addAud(va, "/s/v.mp4", 3);
  aSub[va].nOutputScreen = 3;
  aSub[va].sVideoLogicalAudioDev = "Stage";

  EXPECT_EQ(loadDevInfoForSub(aCue[one].nFirstSubIndex, 1), "Front");
  EXPECT_EQ(loadDevInfoForSub(first, 1), "Front+");
  EXPECT_EQ(loadDevInfoForSub(first, 0), "Front");  // only the first sub-cue
  EXPECT_EQ(loadDevInfoForSub(aCue[spread].nFirstSubIndex, 1), "Front+");
  EXPECT_EQ(loadDevInfoForSub(v, 1), "v:2 a:Mute");
  EXPECT_EQ(loadDevInfoForSub(va, 1), "v:3 a:Stage");
  EXPECT_EQ(loadDevInfoForSub(-1, 1), "");
}

// A picture sequence shows the time it plays for, worked out as the show
// does; one that ends on a picture held until stopped has no length.
TEST_F(CueGridTexts, PictureSequenceLengthIsTheTimeItPlays) {
  const struct {
    std::vector<int> shownFor;  // each still's display time, 0 for held until stopped
    bool repeat;
    int ms;  // expected length, 0 for an empty text
  } cases[] = {
      {{3000, 4500}, false, 7500},
      {{3000, 0}, false, 0},  // the last picture stays up
      {{0}, false, 0},
      {{5000}, false, 5000},
      {{5000}, true, 5000},  // one pass; the file column says it repeats
  };
  const int q = addCue("Q");
  for (const auto& c : cases) {
    const int video = addSub(q, 'A');
    aSub[video].bVideoRepeat = c.repeat;
    int prev = -1;
    for (int shownFor : c.shownFor) {
      const int k = addAud(video, "/s/p.png", 4);
      aAud[k].bExists = true;
      aAud[k].nEndAt = shownFor > 0 ? shownFor : JIX_TIME_NOT_SET;
      aAud[k].bContinuous = shownFor == 0;
      aAud[k].nPrevAudIndex = prev;
      // Ends the chain at the newest item; the next addAud() call overwrites this link when it
      // appends another. The earlier item's link to this one is untouched.
      aAud[k].nNextAudIndex = -1;
      prev = k;
    }
    // The order matters: items first, then the sub-cue, then the play order, and the total last,
    // as it builds on the others. The loop may stop at 0 because valid indexes start at 1.
    for (int k = aSub[video].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) setDerivedAudFields(k);
    setDerivedSubFields(video, true);
    generatePlayOrder(video, true);
    calcPLTotalTime(video);
    const std::string shown = getSubLengthForGrid(video);
    EXPECT_EQ(shown, c.ms ? timeToStringBWZ(c.ms, c.ms) : "") << "case of " << c.shownFor.size() << " pictures";
    // What the show waits for before it counts the sub-cue as done.
    const int plays = getSubLength(video, false);
    // The repeating case is checked only against its single pass of 5000. For a held picture the
    // shown text is empty, so the playback length must format as empty too.
    if (!c.repeat) {
      EXPECT_EQ(shown, timeToStringBWZ(plays, plays)) << "case of " << c.shownFor.size() << " pictures";
    }
  }
}

}  // namespace
