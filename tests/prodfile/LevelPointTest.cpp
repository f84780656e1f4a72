// Which level points an audio-file item keeps in the file: the start and end
// points only when they say more than the item's fades, unused kinds never.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProdFileTest.h"

namespace {

class LevelPoints : public ProdFileTest {};

}  // namespace

TEST_F(LevelPoints, StartAndEndPointsAreKeptOnlyWhenTheyMoveAwayFromTheFades) {
  struct Case {
    const char* what;
    int fadeIn, fadeOut, type;
    float relDB, pan;
    bool kept;
  } cases[] = {
      {"start, no fade-in, defaults", -2, -2, 3, 0.0f, 0.0f, false},
      {"start, no fade-in, level", -2, -2, 3, -3.0f, 0.0f, true},
      {"start, fade-in, level only", 500, -2, 3, -3.0f, 0.0f, false},
      {"start, fade-in, pan", 500, -2, 3, 0.0f, 0.5f, true},
      {"end, fade-out, level only", -2, 500, 7, -3.0f, 0.0f, false},
      {"end, fade-out, pan", -2, 500, 7, 0.0f, -0.5f, true},
      {"end, no fade-out", -2, -2, 7, 0.0f, 0.0f, true},
      {"fade-in point, defaults", -2, -2, 4, 0.0f, 0.0f, true},
      {"unused boundary", -2, -2, 8, -3.0f, 0.5f, false},
  };
  addStereoOutputs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gnLastCue = gnLastSub = gnLastAud = 0;
    const int f = addSub(addCue("Q1"), "F", "Music");
    tyAud& a = aAud[addItem(f, home.path() + "/a.wav")];
    a.sLogicalDev[0] = "Front";
    a.nFadeInTime = c.fadeIn;
    a.nFadeOutTime = c.fadeOut;
    tyLvlPt p = grLvlPtDef;
    p.nLvlPtType = c.type;
    p.nMaxLvlPtItem = 1;
    p.aItem[0].sLvlPtItemLogicalDev = "Front";
    p.aItem[0].fLvlPtItemRelDBLevel = c.relDB;
    p.aItem[0].fLvlPtItemPan = c.pan;
    // An entry without a device takes no part, whatever it holds.
    p.aItem[1].fLvlPtItemPan = 1.0f;
    a.aPoint.assign(1, p);
    a.nMaxLevelPoint = 0;
    const std::string path = home.path() + "/Points.jix11";
    save(path);
    const std::string text = jixtest::readFile(path);
    EXPECT_EQ(occurrences(text, "<LvlPt>", 0), c.kept ? 1 : 0);
    EXPECT_EQ(occurrences(text, "<LvlPtItem>", 0), c.kept ? 1 : 0);
    EXPECT_EQ(text.find("<LvlPtTime>") != std::string::npos, false);
  }
}

TEST_F(LevelPoints, StandardPointKeepsItsTimeAndEntriesBeyondTheSlotsAreDropped) {
  // Sixteen devices of the production, all played by the item.
  std::string head, devs, items;
  for (int i = 0; i < 16; ++i) {
    const std::string d = "D" + std::to_string(i), n = std::to_string(i);
    head += "<PRLogicalDev" + n + ">" + d + "</PRLogicalDev" + n + ">";
    devs += "<LogicalDev" + n + ">" + d + "</LogicalDev" + n + ">";
  }
  for (int i = 0; i < 17; ++i)
    items += "<LvlPtItem><LvlPtItemLogicalDev>D" + std::to_string(i) +
             "</LvlPtItemLogicalDev><LvlPtItemRelDBLevel>-1.5</LvlPtItemRelDBLevel></LvlPtItem>";
  const std::string path = home.path() + "/Read.jix11";
  jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.3</Version>" + head +
                           "</Head><Cue><CueId>Q1</CueId><Sub>"
                           "<SubType>F</SubType><AudioFile><FileName>a.wav</FileName>" + devs +
                           "<LvlPtItemPan>700</LvlPtItemPan><LvlPt><LvlPtTime>4200</LvlPtTime>"
                           "<LvlPtType>Std</LvlPtType>" + items +
                           "</LvlPt></AudioFile></Sub></Cue></Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 1);
  const tyAud& a = aAud[1];
  ASSERT_EQ(a.nMaxLevelPoint, 0);
  const tyLvlPt& p = a.aPoint[0];
  EXPECT_EQ(p.nLvlPtTime, 4200);
  EXPECT_EQ(p.nLvlPtType, 5);
  EXPECT_EQ(p.nMaxLvlPtItem, JIX_MAX_DEV_PER_AUD - 1);
  EXPECT_EQ(p.aItem[15].sLvlPtItemLogicalDev, "D15");  // the seventeenth did not overwrite it
  EXPECT_FLOAT_EQ(p.aItem[15].fLvlPtItemRelDBLevel, -1.5f);
  EXPECT_FLOAT_EQ(p.aItem[0].fLvlPtItemPan, grLvlPtItemDef.fLvlPtItemPan);  // no point was current
}

// A point's entry for a device that the production does not have, or that
// its item does not play on, is dropped as the file is read; the entries
// after it move down.
TEST_F(LevelPoints, EntriesForDevicesTheProductionOrItemLacksAreDroppedOnReading) {
  struct Case {
    std::vector<std::string> aItemDevs;  // the item's devices, in slot order
    std::vector<std::string> aInFile;    // the point's entries as the file has them
    std::vector<std::string> aKept;
  };
  const Case cases[] = {
      // Side: no such device; Sub: not played by this item.
      {{"Front", "Rear"}, {"Front", "Side", "Rear", "Sub"}, {"Front", "Rear"}},
      {{"Sub"}, {"Front", "Sub"}, {"Sub"}},
      {{"Front", "Rear"}, {"Ghost"}, {}},
  };
  std::string cues;
  for (const Case& c : cases) {
    std::string devs, items;
    for (size_t i = 0; i < c.aItemDevs.size(); ++i) {
      const std::string k = std::to_string(i);
      devs += "<LogicalDev" + k + ">" + c.aItemDevs[i] + "</LogicalDev" + k + ">";
    }
    for (size_t i = 0; i < c.aInFile.size(); ++i)
      items += "<LvlPtItem><LvlPtItemLogicalDev>" + c.aInFile[i] + "</LvlPtItemLogicalDev><LvlPtItemRelDBLevel>-" +
               std::to_string(i + 1) + "</LvlPtItemRelDBLevel></LvlPtItem>";
    cues += "<Cue><CueId>Q" + std::to_string(&c - cases + 1) +
            "</CueId><Sub><SubType>F</SubType><AudioFile><FileName>a.wav</FileName>" + devs +
            "<LvlPt><LvlPtTime>4200</LvlPtTime><LvlPtType>Std</LvlPtType>" + items +
            "</LvlPt></AudioFile></Sub></Cue>";
  }
  const std::string path = home.path() + "/Devices.jix11";
  jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.3</Version>"
                           "<PRLogicalDev0>Front</PRLogicalDev0><PRLogicalDev1>Rear</PRLogicalDev1>"
                           "<PRLogicalDev2>Sub</PRLogicalDev2></Head>" + cues + "</Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 3);
  for (const Case& c : cases) {
    const int k = static_cast<int>(&c - cases) + 1;
    SCOPED_TRACE(k);
    const tyAud& a = aAud[k];
    ASSERT_GE(a.nMaxLevelPoint, 0);
    const tyLvlPt* p = nullptr;
    for (int i = 0; i <= a.nMaxLevelPoint; ++i)
      if (a.aPoint[i].nLvlPtTime == 4200) p = &a.aPoint[i];
    ASSERT_NE(p, nullptr);
    std::vector<std::string> aKept;
    for (int i = 0; i <= p->nMaxLvlPtItem; ++i) {
      const tyLvlPtItem& it = p->aItem[i];
      aKept.push_back(it.sLvlPtItemLogicalDev);
      // Each kept entry keeps its own level: the one the file gave it.
      const auto at = std::find(c.aInFile.begin(), c.aInFile.end(), it.sLvlPtItemLogicalDev);
      ASSERT_NE(at, c.aInFile.end());
      EXPECT_FLOAT_EQ(it.fLvlPtItemRelDBLevel, -static_cast<float>(at - c.aInFile.begin() + 1));
    }
    EXPECT_EQ(aKept, c.aKept);
    EXPECT_EQ(p->aItem[c.aKept.size()], grLvlPtItemDef);  // the freed slot is cleared
  }
}

// The item's level and pan selections, each of the three of either, and a
// standard point's time and entries (one left out of the point, one with
// its device's tracks text), saved and read back equal.
TEST_F(LevelPoints, SelectionsAndAStandardPointRoundTrip) {
  addStereoOutputs();
  for (int nLvlSel = 0; nLvlSel < 3; ++nLvlSel) {
    for (int nPanSel = 0; nPanSel < 3; ++nPanSel) {
      SCOPED_TRACE("level " + std::to_string(nLvlSel) + ", pan " + std::to_string(nPanSel));
      gnLastCue = gnLastSub = gnLastAud = 0;
      const int f = addSub(addCue("Q1"), "F", "Music");
      tyAud& a = aAud[addItem(f, home.path() + "/a.wav")];
      a.sLogicalDev[0] = "Front";
      a.sLogicalDev[1] = "Rear";
      a.sTracks[1] = "2";
      a.nLvlPtLvlSel = nLvlSel;
      a.nLvlPtPanSel = nPanSel;
      tyLvlPt p = grLvlPtDef;
      p.nLvlPtType = 5;
      p.nLvlPtTime = 4200;
      p.nMaxLvlPtItem = 1;
      p.aItem[0].sLvlPtItemLogicalDev = "Front";
      p.aItem[0].fLvlPtItemRelDBLevel = -4.5f;
      p.aItem[0].fLvlPtItemPan = 0.25f;
      p.aItem[1].sLvlPtItemLogicalDev = "Rear";
      p.aItem[1].fLvlPtItemRelDBLevel = 2.0f;
      p.aItem[1].fLvlPtItemPan = -0.5f;
      p.aItem[1].sLvlPtItemTracks = "2";
      p.aItem[1].bLvlPtItemInclude = false;
      a.aPoint.assign(1, p);
      a.nMaxLevelPoint = 0;
      const std::string path = home.path() + "/Sel.jix11";
      save(path);
      gnLastAud = 0;
      ASSERT_TRUE(load(path));
      ASSERT_EQ(gnLastAud, 1);
      const tyAud& b = aAud[1];
      EXPECT_EQ(b.nLvlPtLvlSel, nLvlSel);
      EXPECT_EQ(b.nLvlPtPanSel, nPanSel);
      ASSERT_EQ(b.nMaxLevelPoint, 0);
      const tyLvlPt& q = b.aPoint[0];
      EXPECT_EQ(q.nLvlPtType, 5);
      EXPECT_EQ(q.nLvlPtTime, 4200);
      ASSERT_EQ(q.nMaxLvlPtItem, 1);
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(q.aItem[i].sLvlPtItemLogicalDev, p.aItem[i].sLvlPtItemLogicalDev) << i;
        EXPECT_NEAR(q.aItem[i].fLvlPtItemRelDBLevel, p.aItem[i].fLvlPtItemRelDBLevel, 1e-4) << i;
        EXPECT_NEAR(q.aItem[i].fLvlPtItemPan, p.aItem[i].fLvlPtItemPan, 1e-3) << i;
        EXPECT_EQ(q.aItem[i].sLvlPtItemTracks, p.aItem[i].sLvlPtItemTracks) << i;
        EXPECT_EQ(q.aItem[i].bLvlPtItemInclude, p.aItem[i].bLvlPtItemInclude) << i;
      }
    }
  }
}

// A slot whose tracks a file gives as "Dflt", the default tracks, with a
// level point entry for it: the item's tracks are saved as the default (left
// out), so the entry's are too, and after a reopen the entry still belongs
// to its slot and keeps its level.
TEST_F(LevelPoints, AnEntryWithDefaultTracksStaysWithItsSlotAfterASave) {
  const std::string first = home.path() + "/Dflt.jix11";
  jixtest::writeFile(first, "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.3</Version>"
                            "<PRLogicalDev0>Front</PRLogicalDev0></Head>"
                            "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType><AudioFile><FileName>a.wav</FileName>"
                            "<LogicalDev0>Front</LogicalDev0><Tracks0>Dflt</Tracks0>"
                            "<LvlPt><LvlPtTime>4200</LvlPtTime><LvlPtType>Std</LvlPtType><LvlPtItem>"
                            "<LvlPtItemLogicalDev>Front</LvlPtItemLogicalDev><LvlPtItemTracks>Dflt</LvlPtItemTracks>"
                            "<LvlPtItemRelDBLevel>-6.0</LvlPtItemRelDBLevel></LvlPtItem></LvlPt>"
                            "</AudioFile></Sub></Cue></Production>\r\n");
  const std::string again = home.path() + "/Again.jix11";
  for (const std::string& path : {first, again}) {
    SCOPED_TRACE(path == first ? "as written by hand" : "saved and reopened");
    gnLastCue = gnLastSub = gnLastAud = 0;
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastAud, 1);
    const tyAud& a = aAud[1];
    const tyLvlPt* p = nullptr;
    for (int i = 0; i <= a.nMaxLevelPoint; ++i)
      if (a.aPoint[i].nLvlPtTime == 4200) p = &a.aPoint[i];
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->nMaxLvlPtItem, 0);
    EXPECT_EQ(p->aItem[0].sLvlPtItemLogicalDev, "Front");
    EXPECT_EQ(p->aItem[0].sLvlPtItemTracks, a.sTracks[0]);
    EXPECT_NEAR(p->aItem[0].fLvlPtItemRelDBLevel, -6.0f, 1e-4);
    if (path == first) save(again);
  }
}
