// The test support's message-box log: a log made inside another gives the
// outer one back when it ends, so that the outer test's boxes still reach
// its own log (and a log named by the caller's environment is kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BoxLog.h"
#include "ui/PreWindows.h"

namespace {

std::string logNamed() {
  const char* s = std::getenv("JIX_MESSAGEBOX_LOG");
  return s ? s : "";
}

TEST(BoxLog, AnInnerLogGivesTheOuterOneBackWhenItEnds) {
  const std::string sBefore = logNamed();
  {
    jixtest::BoxLog outer;
    {
      jixtest::BoxLog inner;
      EXPECT_EQ(logNamed(), inner.path());
    }
    EXPECT_EQ(logNamed(), outer.path());
    jixMessageRequester("Title", "after the inner log", 0);
    EXPECT_EQ(outer.take(), "Title\tafter the inner log\n");
  }
  EXPECT_EQ(logNamed(), sBefore) << "the environment's own setting is given back";
}

}  // namespace
