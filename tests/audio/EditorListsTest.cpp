// The lists the item code gives the sub-cue editors, read back from combo
// boxes of an offscreen window made for the test, and the check that an
// item's edited times still fit its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "audio/AudChannels.h"
#include "audio/EditorLists.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "platform/gui/Gui.h"
#include "startup/Defaults.h"
#include "ui/PreWindows.h"

namespace {

// Tests what the combo-filling calls put into a list and what the time check does to an edited
// item. The fixture opens a hidden window with one combo box, empties the records and gives the
// production two outputs, of six channels and of one. A test then builds items in the global
// arrays, calls the code under test and reads back either the combo's rows or the item's fields.
// The editor-open flag has to be set for the time check to act, so the fixture sets it for each
// test.
constexpr int kWindow = 27;

class EditorLists : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, 300, 100, "lists", GUI_WINDOW_INVISIBLE, 0));
    cbo_ = jixComboBoxGadget(0, 0, 120, 24, 0, "cboTest");
    guiCloseGadgetList();
    setIndependantDefaults();
    jixtest::emptyRecords(8);
    // This copy replaces the whole production, so the two outputs must be named after it.
    grProd = grProdDef;
    grProd.aAudioLogicalDevs[0].sLogicalDev = "Surround";
    grProd.aAudioLogicalDevs[0].nNumChans = 6;
    grProd.aAudioLogicalDevs[1].sLogicalDev = "Mono";
    grProd.aAudioLogicalDevs[1].nNumChans = 1;
    gbEditorOpen = true;
  }
  void TearDown() override {
    gbEditorOpen = false;
    // TearDown also runs when an ASSERT in SetUp has failed, so the window may never have been
    // opened.
    if (guiIsWindow(kWindow)) guiCloseWindow(kWindow);
  }
  // The combo's items, "text=data" for each.
  std::string items(bool bWithData = false) const {
    std::string s;
    for (int i = 0; i < guiCountGadgetItems(cbo_); i++) {
      s += (i ? " " : "") + guiGetGadgetItemText(cbo_, i);
      if (bWithData) s += "=" + std::to_string(guiGetGadgetItemData(cbo_, i));
    }
    return s;
  }
  // Adds an item after the last one and returns its index. The device goes into slot 1, the slot
  // the track tests ask about; the other slots keep the defaults.
  int item(int nFileChannels, const std::string& sDev = "Surround") {
    const int k = ++gnLastAud;
    aAud[k] = grAudDef;
    aAud[k].nFileFormat = 1;
    aAud[k].nFileChannels = nFileChannels;
    aAud[k].sLogicalDev[1] = sDev;
    return k;
  }
  int cbo_ = 0;
};

TEST_F(EditorLists, TrimLevelsWithTheirDecibels) {
  // A row put in beforehand shows that the fill replaces the list instead of adding to it.
  jixAddGadgetItem(cbo_, "left over", 7);
  populateCboTrim(cbo_);
  EXPECT_EQ(items(true), "0dB=0 -10=-10 -20=-20 -30=-30 -40=-40 -50=-50");
}

TEST_F(EditorLists, TracksOfAnItemByItsFileAndDevice) {
  struct tyCase {
    int nFileChannels;
    const char* sDev;
    const char* sTracks;
  };
  // Two channels on the six-channel output bring the row "All"; six channels on the one-channel
  // output give six numbered tracks without it. A one-channel file has just "Dflt", whichever
  // output it plays on.
  const tyCase aCase[] = {
      {2, "Surround", "Dflt 1 2 All"},
      {1, "Surround", "Dflt"},
      {1, "Mono", "Dflt"},
      {6, "Mono", "Dflt 1 2 3 4 5 6"},
      {2, "Unknown", "Dflt 1 2"},  // no such output: no channels to spread over
      {2, "", ""},                 // the device has no logical device
  };
  for (const tyCase& c : aCase) {
    jixAddGadgetItem(cbo_, "left over", 0);
    populateCboTracksForAud(cbo_, item(c.nFileChannels, c.sDev), 1);
    EXPECT_EQ(items(), c.sTracks) << c.nFileChannels << " on " << c.sDev;
  }
  populateCboTracksForAud(cbo_, -1, 1);
  EXPECT_EQ(items(), "");
}

TEST_F(EditorLists, TracksOfAPlaylistFromItsWidestFile) {
  const int s = ++gnLastSub;
  aSub[s] = grSubDef;
  aSub[s].sPLLogicalDev[2] = "Surround";
  // The two-channel file sits in the middle of the chain, so looking at only the first or the last
  // item would give "Dflt" alone.
  const int a = item(1), b = item(2), c = item(1);
  aSub[s].nFirstAudIndex = a;
  aAud[a].nNextAudIndex = b;
  aAud[b].nNextAudIndex = c;
  aAud[c].nNextAudIndex = -1;
  populateCboTracksForSub(cbo_, s, 2);
  EXPECT_EQ(items(), "Dflt 1 2 All");
  // The track numbers follow the files and stay; "All" goes because the output now has one
  // channel.
  aSub[s].sPLLogicalDev[2] = "Mono";
  populateCboTracksForSub(cbo_, s, 2);
  EXPECT_EQ(items(), "Dflt 1 2");
  populateCboTracksForSub(cbo_, s, 0);
  EXPECT_EQ(items(), "") << "a playlist slot without a device";
}

TEST_F(EditorLists, TimesThatNoLongerFitTheFileGoBackToTheDefaults) {
  struct tyCase {
    const char* sName;
    int nFileDuration;
    int nAbsEndAt;
    bool bLoop;
    int nFadeOutTime;
    bool bReset;
  };
  // The items start at 1000. With an end at 8000 they play 7000, so a fade-out of 20000 fits only
  // where a loop can prolong the playing. A file length of 0 leaves no room for any end.
  const tyCase aCase[] = {
      {"end beyond the file", 10000, 12000, false, 500, true},
      {"all inside the file", 10000, 8000, false, 500, false},
      {"a looping item's long fade-out", 10000, 8000, true, 20000, false},
      {"a long fade-out without a loop", 10000, 8000, false, 20000, true},
      {"a file of unknown length", 0, 8000, false, 500, true},
  };
  for (const tyCase& c : aCase) {
    const int k = item(2);
    tyAud& a = aAud[k];
    a.nFileDuration = c.nFileDuration;
    // The absolute times are set along with the edited ones, so a value of 0 after a reset can
    // only come from computing them again.
    a.nStartAt = a.nAbsStartAt = 1000;
    a.nEndAt = a.nAbsEndAt = c.nAbsEndAt;
    a.bContainsLoop = c.bLoop;
    a.nLoopStart = a.nAbsLoopStart = c.bLoop ? 2000 : -2;
    a.nLoopEnd = a.nAbsLoopEnd = c.bLoop ? 6000 : -2;
    a.nFadeInTime = a.nCurrFadeInTime = 300;
    a.nFadeOutTime = a.nCurrFadeOutTime = c.nFadeOutTime;
    a.nFadeOutType = 3;
    a.nLoopPassCount = 2;
    // A position in mid-file, away from the start, makes a rewind visible.
    a.nRelFilePos = 4000;
    a.bPlayFromPos = true;
    checkAudTimes(k);
    if (c.bReset) {
      EXPECT_EQ(a.nStartAt, grAudDef.nStartAt) << c.sName;
      EXPECT_EQ(a.nEndAt, grAudDef.nEndAt) << c.sName;
      EXPECT_EQ(a.bContainsLoop, grAudDef.bContainsLoop) << c.sName;
      EXPECT_EQ(a.nFadeOutTime, grAudDef.nFadeOutTime) << c.sName;
      EXPECT_EQ(a.nCurrFadeOutTime, grAudDef.nFadeOutTime) << c.sName;
      EXPECT_EQ(a.nFadeOutType, grAudDef.nFadeOutType) << c.sName;
      EXPECT_EQ(a.nLoopPassCount, 0) << c.sName;
      EXPECT_EQ(a.nAbsStartAt, 0) << c.sName << ": the derived positions were not recomputed";
      EXPECT_EQ(a.nRelFilePos, a.nRelStartAt) << c.sName << ": not rewound";
      EXPECT_FALSE(a.bPlayFromPos) << c.sName;
    } else {
      EXPECT_EQ(a.nStartAt, 1000) << c.sName;
      EXPECT_EQ(a.nEndAt, c.nAbsEndAt) << c.sName;
      EXPECT_EQ(a.nFadeOutTime, c.nFadeOutTime) << c.sName;
      EXPECT_EQ(a.nRelFilePos, 4000) << c.sName << ": rewound though its times fit";
      EXPECT_TRUE(a.bPlayFromPos) << c.sName;
    }
  }
}

// Times put back to their defaults take the named cue points that set them
// along: a file chosen in place of another may hold a cue point of the same
// name, which would bring back a start or end the panel no longer shows, and
// a name kept would go into the production file.
TEST_F(EditorLists, TimesPutBackLetGoOfTheCuePointsThatSetThem) {
  const std::string sNewFile = "shorter.wav";
  for (const bool bSameNameInNewFile : {true, false}) {
    const char* sCase = bSameNameInNewFile ? "the new file has a cue point of that name" : "the new file has none";
    // The cue points are global, so the ones from the pass before must go before the second case
    // runs without any.
    gaCuePoint.clear();
    if (bSameNameInNewFile) {
      gaCuePoint.resize(2);
      gaCuePoint[0].sName = "Verse";
      // Both names lie elsewhere in the new file: "Verse" at 1.0 second instead of 2.0, "Outro" at
      // 4.0 instead of 4.5. A name looked up again would thus give a start of 1000, not 0.
      gaCuePoint[0].qSamplePos = 44100;
      gaCuePoint[0].fSeconds = 1.0;
      gaCuePoint[1].sName = "Outro";
      gaCuePoint[1].qSamplePos = 176400;
      gaCuePoint[1].fSeconds = 4.0;
      for (tyCuePoint& cp : gaCuePoint) cp.sFileName = sNewFile;
    }
    const int k = item(2);
    tyAud& a = aAud[k];
    a.sFileName = sNewFile;
    a.nFileDuration = 5000;
    // Set from the old file's cue points; its fade-out is longer than the new file.
    a.sStartAtCPName = "Verse";
    a.qStartAtSamplePos = 88200;
    a.dStartAtCPTime = 2.0;
    a.nStartAt = a.nAbsStartAt = 2000;
    a.sEndAtCPName = "Outro";
    a.qEndAtSamplePos = 198450;
    a.dEndAtCPTime = 4.5;
    a.nEndAt = a.nAbsEndAt = 4500;
    // The start at 2000 and the end at 4500 still fit the 5000 of the new file; the fade-out of
    // 6000 alone causes the reset.
    a.nFadeOutTime = a.nCurrFadeOutTime = 6000;
    checkAudTimes(k);
    EXPECT_EQ(a.nStartAt, grAudDef.nStartAt) << sCase;
    EXPECT_EQ(a.nEndAt, grAudDef.nEndAt) << sCase;
    EXPECT_EQ(a.nAbsStartAt, 0) << sCase;
    // With the end back at its default the item plays to the last millisecond of the file, here
    // 4999.
    EXPECT_EQ(a.nAbsEndAt, a.nFileDuration - 1) << sCase;
    EXPECT_EQ(a.sStartAtCPName, grAudDef.sStartAtCPName) << sCase;
    EXPECT_EQ(a.sEndAtCPName, grAudDef.sEndAtCPName) << sCase;
    EXPECT_EQ(a.qStartAtSamplePos, grAudDef.qStartAtSamplePos) << sCase;
    EXPECT_EQ(a.qEndAtSamplePos, grAudDef.qEndAtSamplePos) << sCase;
  }
  gaCuePoint.clear();
}

TEST_F(EditorLists, TheTimeCheckWorksOnlyInTheEditorAndRewindsNoLiveInput) {
  const int k = item(2);
  aAud[k].nFileDuration = 0;  // always out of range
  aAud[k].nEndAt = 5000;
  // The item is out of range from the outset, so its end stays at 5000 only because the editor is
  // closed; the same item is reset further down once the flag is on.
  gbEditorOpen = false;
  checkAudTimes(k);
  EXPECT_EQ(aAud[k].nEndAt, 5000) << "acted with the editor closed";
  gbEditorOpen = true;
  checkAudTimes(-1);  // no item: nothing to do
  aAud[k].bAudTypeI = true;
  // The times of a live input are still put back, but its position stays at 700, where a file
  // item's would move to its start.
  aAud[k].nRelFilePos = 700;
  checkAudTimes(k);
  EXPECT_EQ(aAud[k].nEndAt, grAudDef.nEndAt);
  EXPECT_EQ(aAud[k].nRelFilePos, 700) << "a live input was rewound";
}

}  // namespace
