// Loading one cue on the records: two items of a sub-cue open, the first
// closed ones in play order; an unload while a cue plays waits for its stop;
// a playlist that is not playing starts its next run from the top of its
// play order; a still picture waits to be hidden
// while the cue after it takes over the screen; an enable/disable sub-cue
// switches the ranges its rows name; items are described by their place in
// play order and their file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "EmptyRecords.h"
#include "audio/Gapless.h"
#include "model/CueCommon.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

constexpr int kReady = JIX_CUE_STATE_READY, kReady2 = JIX_CUE_STATE_PL_READY;

class CueLoad : public ::testing::Test {
protected:
  void SetUp() override {
    gnThreadNo = JIX_THREAD_MAIN;
    jixtest::emptyRecords(10);
    gnHighlightedCue = -1;
  }
  void TearDown() override {
    jixtest::emptyRecords(10);
    gnThreadNo = 0;
  }
  // An enabled cue after the last one.
  static int addCue(const char* sLabel) {
    const int c = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[c].sCue = sLabel;
    aCue[c].bCueCurrentlyEnabled = true;
    return c;
  }
  // A playlist sub-cue without items, the cue's only one.
  static int addPlaylistSub(int c) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.sSubType = "P";
    s.bSubTypeP = s.bSubTypeAorP = s.bSubTypeForP = s.bSubTypeHasAuds = true;
    aCue[c].nFirstSubIndex = j;
    return j;
  }
};

// A playlist whose last run was faded out and ended on its second item:
// once loaded it reads as ready from its first item, and no mark of that
// fade holds back its next run.
TEST_F(CueLoad, APlaylistLoadedAgainStartsFromTheTopOfItsPlayOrder) {
  const int c = addCue("Q1");
  const int j = addPlaylistSub(c);
  tySub& s = aSub[j];
  s.nSubState = kReady;
  int nPrev = -1;
  for (int n = 1; n <= 2; n++) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nCueIndex = c;
    a.nSubIndex = j;
    a.nAudNo = a.nPlayNo = n;
    a.bAudTypeP = a.bAudTypeAorP = true;
    a.nAudState = n == 1 ? kReady : kReady2;
    a.nCueDuration = 1000;
    a.nPrevAudIndex = a.nPrevPlayIndex = nPrev;
    if (nPrev < 0) s.nFirstAudIndex = s.nFirstPlayIndex = k;
    else aAud[nPrev].nNextAudIndex = aAud[nPrev].nNextPlayIndex = k;
    nPrev = k;
  }
  s.nLastPlayIndex = nPrev;
  s.nAudCount = 2;
  s.sPlayOrder = "1-2";
  s.nCurrPlayIndex = nPrev;
  s.bStopOrFadeRequested = true;

  loadOneCue(c);
  setCueState(c);
  EXPECT_EQ(s.nCurrPlayIndex, s.nFirstPlayIndex);
  EXPECT_FALSE(s.bStopOrFadeRequested);
  EXPECT_EQ(s.nSubState, kReady);
  EXPECT_EQ(aCue[c].nCueState, kReady);
}

// The cues that a go to a cue can start or act on are readied with it, and
// theirs in turn: one that starts after it, one whose stop/fade/release row
// picks it, and one that starts after that one; a cue that only goes to it
// is not, nor one that is switched off.
TEST_F(CueLoad, TheCuesThatDependOnACueAreReadiedWithItAndTheirsInTurn) {
  const auto cue = [](const std::string& sLabel, const std::string& sType) {
    const int c = ++gnLastCue;
    aCue[c].sCue = sLabel;
    aCue[c].bCueCurrentlyEnabled = true;
    aCue[c].nCueState = JIX_CUE_STATE_NOT_LOADED;
    const int j = ++gnLastSub;
    aSub[j].nCueIndex = c;
    aSub[j].sSubType = sType;
    aSub[j].bSubTypeS = sType == "S";
    aSub[j].bSubTypeG = sType == "G";
    aSub[j].nSubState = JIX_CUE_STATE_NOT_LOADED;
    aCue[c].nFirstSubIndex = j;
    return c;
  };
  const int q10 = cue("Q10", "G");
  const int qAfter = cue("Q11", "G");
  aCue[qAfter].nAutoActCuePtr = q10;
  const int qPicks = cue("Q12", "S");
  aSub[aCue[qPicks].nFirstSubIndex].nSFRCueType[2] = 12;  // "sel"
  aSub[aCue[qPicks].nFirstSubIndex].nSFRCuePtr[2] = q10;
  const int qGoes = cue("Q13", "G");
  aSub[aCue[qGoes].nFirstSubIndex].sGoToCue = "Q10";
  const int qChain = cue("Q14", "G");
  aCue[qChain].nAutoActCuePtr = qAfter;
  const int qOff = cue("Q15", "G");
  aCue[qOff].nAutoActCuePtr = q10;
  aCue[qOff].bCueCurrentlyEnabled = false;
  gnCueEnd = gnLastCue + 1;

  loadDependentCues(q10);
  EXPECT_EQ(aCue[qAfter].nCueState, kReady);
  EXPECT_EQ(aCue[qPicks].nCueState, kReady);
  EXPECT_EQ(aCue[qChain].nCueState, kReady) << "a cue that depends on a dependent one";
  EXPECT_EQ(aCue[qGoes].nCueState, JIX_CUE_STATE_NOT_LOADED);
  EXPECT_EQ(aCue[qOff].nCueState, JIX_CUE_STATE_NOT_LOADED);
  EXPECT_EQ(aCue[q10].nCueState, JIX_CUE_STATE_NOT_LOADED) << "the cue itself is its caller's to load";
}

// A still picture is hidden a little late when the cue after it starts at
// its end, so that the screen never shows black between the two. A cue that
// an enable/disable sub-cue switches on during the show is treated as one
// enabled from the start.
class StillPictureHide : public CueLoad {
protected:
  int addCue(const char* sLabel) {
    const int c = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[c].sCue = sLabel;
    aCue[c].bEnabled = aCue[c].bCueCurrentlyEnabled = true;
    return c;
  }
  int addSub(int c, char cType) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.sSubType = std::string(1, cType);
    s.bSubTypeA = s.bSubTypeAorP = s.bSubTypeHasAuds = cType == 'A';
    s.bSubTypeJ = cType == 'J';
    aCue[c].nFirstSubIndex = j;
    return j;
  }
  int addPicture(int j) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nCueIndex = aSub[j].nCueIndex;
    a.nSubIndex = j;
    a.nAudNo = a.nPlayNo = 1;
    a.nFileFormat = 4;  // still image
    a.sFileName = "slide.png";
    aSub[j].nFirstAudIndex = aSub[j].nFirstPlayIndex = aSub[j].nLastPlayIndex = k;
    aSub[j].nAudCount = 1;
    return k;
  }
};

TEST_F(StillPictureHide, ACueSwitchedOnDuringTheShowWaitsForItsFollowerAsAnEnabledOneDoes) {
  const int q0 = addCue("Q0");
  const int j = addSub(q0, 'J');
  aSub[j].aEDCueItem[0].sEDCueFirst = "Q1";
  const int q1 = addCue("Q1");
  const int k = addPicture(addSub(q1, 'A'));
  aCue[q1].bEnabled = aCue[q1].bCueCurrentlyEnabled = false;  // saved switched off
  const int q2 = addCue("Q2");
  aCue[q2].nActivationMethod = JIX_ACT_AUTO;
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 2;  // at its end, no delay
  aCue[q2].nAutoActTime = 0;
  setDelayHideInds();         // as the production is read
  ASSERT_FALSE(aAud[k].bDelayHide) << "a cue switched off shows nothing";

  struct tyStep {
    int nAction;  // the enable/disable row's action: 0 on, 1 off
    bool bDelayHide;
  };
  for (const tyStep& step : {tyStep{0, true}, tyStep{1, false}, tyStep{0, true}}) {
    aSub[j].aEDCueItem[0].nEDAction = step.nAction;
    playSubTypeJ(j, 0);
    EXPECT_EQ(aCue[q1].bCueCurrentlyEnabled, step.nAction == 0);
    EXPECT_EQ(aAud[k].bDelayHide, step.bDelayHide) << "switched " << (step.nAction == 0 ? "on" : "off");
  }
}

// The rows of an enable/disable sub-cue: each names a range by its first
// and last cue, either in any case; a last label naming no cue leaves the
// first cue alone in the range; a row whose first label names no cue, whose
// range runs backwards or whose action is neither is passed over. The
// sub-cue then ends: READY in a non-linear cue, COMPLETED otherwise.
TEST_F(StillPictureHide, AnEnableDisableSubCueSwitchesTheRangesItsRowsName) {
  for (const bool bNonLinear : {false, true}) {
    jixtest::emptyRecords(10);
    const int q0 = addCue("Q0");
    aCue[q0].bNonLinearCue = bNonLinear;
    const int j = addSub(q0, 'J');
    int aQ[9] = {q0};
    for (int i = 1; i <= 8; ++i) aQ[i] = addCue(("Q" + std::to_string(i)).c_str());
    auto& rows = aSub[j].aEDCueItem;
    rows[0] = {"q2", "Q3", 1};       // Q2 to Q3 off
    rows[1] = {"Q5", "Nowhere", 1};  // Q5 alone off
    rows[2] = {"Q7", "Q6", 1};       // backwards: passed over
    rows[3] = {"Nowhere", "Q8", 1};  // no first cue: passed over
    rows[4] = {"Q1", "Q8", 2};       // neither action: passed over
    playSubTypeJ(j, 0);
    for (int i = 1; i <= 8; ++i)
      EXPECT_EQ(aCue[aQ[i]].bCueCurrentlyEnabled, i != 2 && i != 3 && i != 5) << "Q" << i;
    EXPECT_EQ(aSub[j].nSubState, bNonLinear ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED);

    rows[0] = {"Q2", "q5", 0};  // back on, a range that ends in any case
    for (int r = 1; r < 5; ++r) rows[r] = {};
    playSubTypeJ(j, 0);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(aCue[aQ[i]].bCueCurrentlyEnabled) << "Q" << i << " on again";
  }
}

// A picture waits to be hidden when another follows it at once: the next
// one of its slide show (all of them when the show repeats), or a cue that
// starts at its cue's end without a delay or before that end, whether or
// not that cue is switched on. A picture of a cue switched off waits for
// nothing.
TEST_F(StillPictureHide, APictureWaitsWhenAnotherFollowsItAtOnce) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, 'A');
  int k[3];
  for (int n = 0; n < 3; n++) {
    k[n] = addPicture(j);
    aAud[k[n]].nAudNo = aAud[k[n]].nPlayNo = n + 1;
  }
  for (int n = 0; n < 3; n++) {
    aAud[k[n]].nNextAudIndex = aAud[k[n]].nNextPlayIndex = n < 2 ? k[n + 1] : -1;
    aAud[k[n]].nPrevAudIndex = aAud[k[n]].nPrevPlayIndex = n > 0 ? k[n - 1] : -1;
  }
  aSub[j].nFirstAudIndex = aSub[j].nFirstPlayIndex = k[0];
  aSub[j].nLastPlayIndex = k[2];
  aSub[j].nAudCount = 3;
  const int q2 = addCue("Q2");

  struct tyCase {
    const char* sWhat;
    bool bRepeat;
    int nFollowerMethod;
    int nPosn;
    int nTime;
    bool bFollowerOn;
    bool bCueOn;
    bool bLastWaits;
  };
  const tyCase aCase[] = {
      {"nothing follows", false, JIX_ACT_MAN, 2, 0, true, true, false},
      {"the show repeats", true, JIX_ACT_MAN, 2, 0, true, true, true},
      {"a cue at its end", false, JIX_ACT_AUTO, 2, 0, true, true, true},
      {"a cue 500 ms after its end", false, JIX_ACT_AUTO, 2, 500, true, true, false},
      {"a cue before its end", false, JIX_ACT_AUTO, 3, 2000, true, true, true},
      {"a cue at its start", false, JIX_ACT_AUTO, 1, 0, true, true, false},
      {"a cue switched off at its end", false, JIX_ACT_AUTO, 2, 0, false, true, true},
      {"a cue at the end of one switched off", false, JIX_ACT_AUTO, 2, 0, true, false, false},
  };
  for (const tyCase& t : aCase) {
    aSub[j].bVideoRepeat = t.bRepeat;
    aCue[q2].nActivationMethod = t.nFollowerMethod;
    aCue[q2].sAutoActCue = "Q1";
    aCue[q2].nAutoActPosn = t.nPosn;
    aCue[q2].nAutoActTime = t.nTime;
    aCue[q2].bEnabled = aCue[q2].bCueCurrentlyEnabled = t.bFollowerOn;
    aCue[q1].bEnabled = aCue[q1].bCueCurrentlyEnabled = t.bCueOn;
    setDelayHideInds();
    EXPECT_EQ(aAud[k[0]].bDelayHide, t.bCueOn) << t.sWhat << ": first";
    EXPECT_EQ(aAud[k[1]].bDelayHide, t.bCueOn) << t.sWhat << ": second";
    EXPECT_EQ(aAud[k[2]].bDelayHide, t.bLastWaits) << t.sWhat << ": last";
  }
}

TEST_F(StillPictureHide, APictureInPlayKeepsTheWaitACrossFadeGaveIt) {
  const int q1 = addCue("Q1");
  const int kShown = addPicture(addSub(q1, 'A'));
  const int q2 = addCue("Q2");
  const int kIdle = addPicture(addSub(q2, 'A'));
  // Both once waited (the blender marks the picture a cross-fade leaves);
  // nothing follows either cue now, and only Q1's picture is on screen.
  aAud[kShown].nAudState = JIX_CUE_STATE_PLAYING;
  aAud[kShown].bDelayHide = aAud[kIdle].bDelayHide = true;
  setDelayHideInds();
  EXPECT_TRUE(aAud[kShown].bDelayHide) << "the fade's wait is kept";
  EXPECT_FALSE(aAud[kIdle].bDelayHide) << "a picture not in play is worked out anew";
}

}  // namespace

namespace {

// While a sequence of videos without gaps plays, the video sub-cues of
// another such sequence wait (they would take its player); an audio-file
// sub-cue of a sequence of sounds without gaps is not held back by it.
class CueLoadBesideGaplessVideo : public CueLoad {
protected:
  int addSubWithItem(int c, bool bVideo, const std::string& sFile) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.sSubType = bVideo ? "A" : "F";
    s.bSubTypeHasAuds = true;
    if (bVideo) s.bSubTypeA = s.bSubTypeAorP = s.bSubTypeAorF = true;
    else s.bSubTypeF = s.bSubTypeForP = s.bSubTypeAorF = true;
    aCue[c].nFirstSubIndex = j;
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nCueIndex = c;
    a.nSubIndex = j;
    a.nAudNo = a.nPlayNo = 1;
    if (bVideo) a.bAudTypeA = a.bAudTypeAorP = a.bAudTypeAorF = true;
    else a.bAudTypeF = a.bAudTypeForP = a.bAudTypeAorF = true;
    a.sFileName = sFile;
    s.nFirstAudIndex = s.nFirstPlayIndex = s.nLastPlayIndex = k;
    s.nAudCount = 1;
    s.sPlayOrder = "1";
    return j;
  }
  void TearDown() override {
    gnOpenGaplessVideoSeq = -1;
    for (int r = 0; r < 2; r++) gaGaplessSeq[r] = grGaplessSeqDef;
    CueLoad::TearDown();
  }
};

TEST_F(CueLoadBesideGaplessVideo, OnlyAVideoSubCueOfAnotherSequenceWaits) {
  // Sequence 0: the videos that play now; sequence 1: the cue to load.
  const int playing = addSubWithItem(addCue("V1"), true, "playing.mp4");
  aSub[playing].nSubState = JIX_CUE_STATE_PLAYING;
  gaGaplessSeq.ensureSize(2);
  gaGaplessSeq[0].nFirstAudPtr = aSub[playing].nFirstAudIndex;
  gnOpenGaplessVideoSeq = 0;
  const std::string sMissing = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : ".") + "/no-such-file";
  struct tyCase {
    bool bVideo;
    bool bOpens;
  };
  for (const tyCase& t : {tyCase{false, true}, tyCase{true, false}}) {
    const int c = addCue(t.bVideo ? "V2" : "S2");
    const int j = addSubWithItem(c, t.bVideo, sMissing + (t.bVideo ? ".mp4" : ".wav"));
    aSub[j].bGapless = true;
    aSub[j].nGaplessSeqPtr = 1;
    const int k = aSub[j].nFirstAudIndex;
    aAud[k].bGapless = true;
    aAud[k].nGaplessSeqPtr = 1;
    loadOneCue(c);
    // An open that was tried finds the file missing.
    EXPECT_EQ(aAud[k].nAudState == JIX_CUE_STATE_ERROR, t.bOpens) << (t.bVideo ? "video" : "audio file");
  }
}

}  // namespace

namespace {

// Item descriptions built from the sub-cue's description, the place in play
// order and the file's title or short name.
class ItemDescriptions : public CueLoad {
protected:
  void TearDown() override {
    grEditingOptions.bIgnoreTitleTags = false;
    CueLoad::TearDown();
  }
  // A sub-cue of the given type whose items hold these files and titles,
  // played in the reverse of their order in the sub-cue.
  int addSub(const char* sType, const std::vector<std::pair<std::string, std::string>>& aFiles) {
    const int c = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[c].sCue = "Q" + std::to_string(c);
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.sSubType = sType;
    s.bSubTypeA = s.sSubType == "A";
    s.bSubTypeP = s.sSubType == "P";
    s.bSubTypeF = s.sSubType == "F";
    s.bSubTypeAorP = s.bSubTypeA || s.bSubTypeP;
    s.sSubDescr = "Walk-in";
    aCue[c].nFirstSubIndex = j;
    int nPrev = -1;
    for (const auto& [sFile, sTitle] : aFiles) {
      const int k = ++gnLastAud;
      aAud[k].nSubIndex = j;
      aAud[k].sFileName = sFile;
      aAud[k].sFileTitle = sTitle;
      aAud[k].nNextPlayIndex = nPrev;
      if (nPrev < 0) s.nFirstAudIndex = k;
      else aAud[nPrev].nNextAudIndex = k;
      nPrev = k;
    }
    s.nFirstPlayIndex = nPrev;
    int n = 0;
    for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) aAud[k].nPlayNo = ++n;
    s.nAudCount = n;
    return j;
  }
};

TEST_F(ItemDescriptions, FollowThePlayOrderAndTheTitlesAsTheSubCueTypeAsks) {
  struct tyCase {
    const char* sWhat;
    const char* sType;
    bool bIgnoreTitles;
    std::vector<std::pair<std::string, std::string>> aFiles;
    std::vector<std::string> aExpected;  // in the items' order in the sub-cue
  };
  const std::vector<tyCase> aCases = {
      {"a list of three, the middle one titled", "P", false,
       {{"/m/one.wav", ""}, {"/m/two.mp3", "Second Song"}, {"/m/three.flac", ""}},
       {"Walk-in 3/3: one", "Walk-in 2/3: Second Song", "Walk-in 1/3: three"}},
      {"several items show their titles whatever the preference", "A", true,
       {{"/m/a.jpg", "Sunrise"}, {"/m/b.mp4", ""}},
       {"Walk-in 2/2: Sunrise", "Walk-in 1/2: b"}},
      {"a single titled video with titles ignored", "A", true, {{"/m/clip.mp4", "Opening"}}, {"clip"}},
      {"a single titled video", "A", false, {{"/m/clip.mp4", "Opening"}}, {"Opening"}},
      {"an audio file with titles ignored", "F", true, {{"/m/thunder.wav", "Storm"}}, {"thunder"}},
      {"an audio file", "F", false, {{"/m/thunder.wav", "Storm"}}, {"Storm"}},
  };
  for (const tyCase& c : aCases) {
    jixtest::emptyRecords(10);
    grEditingOptions.bIgnoreTitleTags = c.bIgnoreTitles;
    const int j = addSub(c.sType, c.aFiles);
    setAudDescrsForAorP(j, 1);
    std::vector<std::string> aGot;
    for (int k = aSub[j].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) aGot.push_back(aAud[k].sAudDescr);
    EXPECT_EQ(aGot, c.aExpected) << c.sWhat;
  }
}

}  // namespace

namespace {

// A cue loaded just before it plays opens two items of each sub-cue, the
// first two in play order that are still closed; an open that fails counts.
TEST_F(CueLoad, OpensTheFirstTwoClosedItemsInPlayOrderOnly) {
  jixtest::emptyRecords(20);
  const int c = addCue("Q1");
  const int j = addPlaylistSub(c);
  tySub& s = aSub[j];
  const std::string sMissing = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : ".") + "/no-such-";
  int nPrev = -1;
  std::vector<int> k(10);
  for (int n = 0; n < 10; n++) {
    k[n] = ++gnLastAud;
    tyAud& a = aAud[k[n]];
    a.nCueIndex = c;
    a.nSubIndex = j;
    a.nAudNo = n + 1;
    a.bAudTypeP = a.bAudTypeAorP = a.bAudTypeForP = true;
    a.sFileName = sMissing + std::to_string(n) + ".wav";
    a.nPrevAudIndex = nPrev;
    if (nPrev < 0) s.nFirstAudIndex = k[n];
    else aAud[nPrev].nNextAudIndex = k[n];
    nPrev = k[n];
  }
  // Played in the reverse of the sub-cue's order; the first in play order is open.
  for (int n = 9; n >= 0; n--) {
    aAud[k[n]].nNextPlayIndex = n > 0 ? k[n - 1] : -1;
    aAud[k[n]].nPrevPlayIndex = n < 9 ? k[n + 1] : -1;
    aAud[k[n]].nPlayNo = 10 - n;
  }
  s.nFirstPlayIndex = k[9];
  s.nLastPlayIndex = k[0];
  s.nAudCount = 10;
  s.sPlayOrder = "10-9-8-7-6-5-4-3-2-1";
  aAud[k[9]].nFileState = 1;
  aAud[k[9]].nAudState = kReady;

  loadOneCue(c);
  for (int n = 0; n < 10; n++)
    EXPECT_EQ(aAud[k[n]].nAudState == JIX_CUE_STATE_ERROR, n == 8 || n == 7) << "item " << n + 1;
}

// Unloading a cue that plays only marks it, for its stop to close it; a
// later load takes the mark off. A cue that fires again (hotkey, external,
// callable) is never unloaded.
TEST_F(CueLoad, UnloadingAPlayingCueMarksItAndAFiringAgainCueIsLeftAlone) {
  const int c = addCue("Q1");
  aCue[c].nCueState = JIX_CUE_STATE_PLAYING;
  unloadOneCue(c);
  EXPECT_TRUE(aCue[c].bUnloadWhenStopped);
  EXPECT_FALSE(aCue[c].bUnloaded) << "nothing is closed while it plays";
  aCue[c].nCueState = kReady;
  loadOneCue(c);
  EXPECT_FALSE(aCue[c].bUnloadWhenStopped);

  for (bool tyCue::*pFlag : {&tyCue::bHotkey, &tyCue::bExtAct, &tyCue::bCallable}) {
    aCue[c].bHotkey = aCue[c].bExtAct = aCue[c].bCallable = false;
    aCue[c].*pFlag = true;
    aCue[c].nCueState = JIX_CUE_STATE_PLAYING;
    unloadOneCue(c);
    aCue[c].nCueState = kReady;
    unloadOneCue(c);
    EXPECT_FALSE(aCue[c].bUnloadWhenStopped);
    EXPECT_FALSE(aCue[c].bUnloaded);
  }
}

}  // namespace
