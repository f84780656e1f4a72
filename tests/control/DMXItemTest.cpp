// DMX item texts split into their parts and rebuilt from them.
#include <gtest/gtest.h>

#include "control/DMX.h"
#include "model/Records.h"

namespace {

TEST(DMXItem, TextsSplitIntoChannelsValueAndFade) {
  struct Case {
    const char* text;
    const char* channels;
    int value;
    int entered;
    bool dmxUnits;
    int flags;
    int fade;
  };
  const Case cases[] = {
      {"1-4@80 // wash", "1-4", 204, 80, false, 0, -2},
      {"12@d255f2", "12", 255, 255, true, 2 | 8, 2000},
      {"3,5 @ DMX 100 fade 1.5", "3,5", 100, 100, true, 1 | 4, 1500},
      {"7@50f0", "7", 128, 50, false, 8, 0},
      {"9", "9", 0, 0, false, 0, -2},
      {"2@x", "2", 0, 0, false, 0, -2},  // a value without digits gives 0
      {"  // only a comment", "", 0, 0, false, 0, -2},
  };
  for (const Case& c : cases) {
    tyDMXSendItem item;
    item.sDMXItemStr = c.text;
    item.nDMXValue = 99;  // every part is replaced
    unpackDMXSendItemStr(item);
    EXPECT_EQ(item.sChannels, c.channels) << c.text;
    EXPECT_EQ(item.nDMXValue, c.value) << c.text;
    EXPECT_EQ(item.nValueAsEntered, c.entered) << c.text;
    EXPECT_EQ(item.bDMXNotation, c.dmxUnits) << c.text;
    EXPECT_EQ(item.nItemFlags, c.flags) << c.text;
    EXPECT_EQ(item.nFadeTime, c.fade) << c.text;
    EXPECT_EQ(item.sDMXItemStr, c.text) << "the text as entered stays";
  }
}

TEST(DMXItem, PartsRebuildTheTextKeepingTheComment) {
  const std::pair<const char*, const char*> cases[] = {
      {"1-4@80 // wash", "1-4@80 // wash"},
      {"12 @ d 255 f 2", "12@d255f2"},
      {"3@dmx100fade1.5", "3@dmx100fade1.5"},
      {"7@50", "7@50"},
  };
  for (const auto& [text, rebuilt] : cases) {
    tyDMXSendItem item;
    item.sDMXItemStr = text;
    unpackDMXSendItemStr(item);
    packDMXSendItemStr(item);
    EXPECT_EQ(item.sDMXItemStr, rebuilt) << text;
  }
  tyDMXSendItem blank;
  blank.sDMXItemStr = "// note";
  unpackDMXSendItemStr(blank);
  packDMXSendItemStr(blank);
  EXPECT_EQ(blank.sDMXItemStr, "// note");
}

}  // namespace
