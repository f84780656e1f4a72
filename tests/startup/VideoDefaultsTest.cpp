/*
 * Checks that setVideoDriverDefaults() itself sets the renderers and the drawing switch.
 */
#include <gtest/gtest.h>

#include "common/Codecs.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"

namespace {

TEST(StartUp, VideoDriverDefaultsBeforeThePreferences) {
  // Every starting value differs from the one expected below, so a field left alone fails.
  grVideoDriver.nDShowVideoRenderer = 1;
  grVideoDriver.nTVGVideoRenderer = 3;
  grVideoDriver.bTVGUse2DDrawingForImages = false;
  gnXVDefaultRenderer = 0;
  setVideoDriverDefaults();
  EXPECT_EQ(grVideoDriver.nDShowVideoRenderer, 9);
  EXPECT_EQ(gnXVDefaultRenderer, 14);
  EXPECT_EQ(grVideoDriver.nTVGVideoRenderer, 0);
  EXPECT_TRUE(grVideoDriver.bTVGUse2DDrawingForImages);
}

}  // namespace
