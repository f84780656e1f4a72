#include <gtest/gtest.h>

#include "common/common.h"

namespace {

struct ErrorCase {
  int code;
  int64_t value, limit;
  const char* info;
  const char* proc;
  const char* expected;
};

TEST(ErrorRecord, BuildsTheTextOfEachCode) {
  const ErrorCase cases[] = {
      {6, -1, 9, "aSub()", "playSub", "Subscript out of range (value=-1, max=9), aSub()\nProcedure playSub"},
      {7, 44, -1, "gaRS232Control()", "", "Array size invalid (required=44, actual=-1), gaRS232Control()"},
      {8, 12, 10, "aAud()", "", "Pointer out of range (value=12, max=10), aAud()"},
      {9, 0, 0, "xyz", "", "xyz"},
      {2, 5000, 7, "ignored", "", "Gadget No. out of range (5000)"},
      {1, 0, 0, "", "", "Gadget No. not set"},
      {3, 4100, 0, "", "", "Gadget No. invalid (4100)"},
      {4, 0, 0, "", "", "Font No. not set"},
      {5, 47, 0, "", "", "Font No. invalid (47)"},
      {10, 0, 0, "", "", "<unhandled error code>"},
      {10, 0, 0, "", "p", "<unhandled error code>\nProcedure p"},
      {6, 3, 2, "", "", "Subscript out of range (value=3, max=2), "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(setGlobalError(c.code, c.value, c.limit, c.info, c.proc), 0);
    EXPECT_EQ(gsGlobalError, c.expected) << "code " << c.code;
  }
}

TEST(ErrorRecord, SubscriptCheckRecordsAndRaises) {
  EXPECT_NO_THROW(checkSubscript(0, 0, "aCue", "f"));
  EXPECT_NO_THROW(checkSubscript(9, 9, "aCue", "f"));
  try {
    checkSubscript(10, 9, "aCue", "getCue");
    FAIL() << "no raise";
  } catch (const JixProgramError& e) {
    EXPECT_EQ(e.code(), JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
    EXPECT_GT(e.line(), 0);
    EXPECT_EQ(gsGlobalError, "Subscript out of range (value=10, max=9), aCue()\nProcedure getCue");
  }
  EXPECT_THROW(checkSubscript(-1, 9, "aCue", ""), JixProgramError);
}

// The array's name gets "()" once: a name the site already wrote with its
// brackets is reported as written.
TEST(ErrorRecord, SubscriptCheckNamesTheArrayWithOnePairOfBrackets) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"gaPnlVars", "gaPnlVars()"},
      {"aAud()", "aAud()"},
      {"aAud()\\nChannel[]", "aAud()\\nChannel[]"},
      {"aAud(Q1 <1>)\\aPoint(2)\\aItem()", "aAud(Q1 <1>)\\aPoint(2)\\aItem()"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(checkSubscript(16, 15, c.name, "setLevelsBASS"), JixProgramError);
    EXPECT_EQ(gsGlobalError,
              std::string("Subscript out of range (value=16, max=15), ") + c.shown + "\nProcedure setLevelsBASS")
        << c.name;
  }
}

}  // namespace

#include "common/Decoders.h"
#include "startup/Tracing.h"
#include "GuiEnv.h"
#include "ui/PreWindows.h"
#include "video/mmedia2.h"

namespace {

TEST(HandleNames, ComeFromTheHandleLog) {
  EXPECT_EQ(decodeHandle(0), "0");
  EXPECT_EQ(decodeHandle(-5), "-5");
  logNewHandle(3, 777001, "test");
  ASSERT_GE(gnHandleLogPtr, 0);
  EXPECT_EQ(decodeHandle(777001), gaHandleLog[gnHandleLogPtr].sHandleName);
  EXPECT_NE(decodeHandle(777001), "777001");
}

TEST(HandleNames, AFreedHandleIsItsNumberAndTheFirstOfTwoEntriesNamesIt) {
  logNewHandle(3, 777002, "test");
  const std::string sFirst = gaHandleLog[gnHandleLogPtr].sHandleName;
  logNewHandle(3, 777002, "test");  // the library gave the number out again
  const std::string sSecond = gaHandleLog[gnHandleLogPtr].sHandleName;
  ASSERT_NE(sFirst, sSecond);
  EXPECT_EQ(decodeHandle(777002), sFirst);
  // A free clears the first entry only: the second then names the handle.
  logFreeHandle(777002, "test");
  EXPECT_EQ(decodeHandle(777002), sSecond);
  logFreeHandle(777002, "test");
  EXPECT_EQ(decodeHandle(777002), "777002");
  // The freed entries hold 0, which still reads as the number itself.
  EXPECT_EQ(decodeHandle(0), "0");
  // A handle with its top bit set reads signed.
  EXPECT_EQ(decodeHandle(static_cast<int>(0x80000001u)), "-2147483647");
}

// Syncs are numbered apart from streams and their entries are never freed, so
// in a show most stream numbers are an older sync's too: the log lines must
// still name the stream. A number only a sync holds names the sync; 0 (what
// every freed entry holds) names nothing.
TEST(HandleNames, AStreamIsNamedAsItselfWhereAnOlderSyncHoldsItsNumber) {
  auto logged = [](int nType, int nHandle) {
    logNewHandle(nType, nHandle, "test");
    return gaHandleLog[gnHandleLogPtr].sHandleName;
  };
  const std::string sSync1 = logged(9, 778001);
  logged(9, 778002);
  logged(3, 778001);  // a mixer, freed below
  const std::string sSource = logged(1, 778002);
  logFreeHandle(778001, "test");
  const std::string sSplitter = logged(2, 778003);
  ASSERT_EQ(sSync1.rfind("sync#", 0), 0u);
  ASSERT_EQ(sSource.rfind("source#", 0), 0u);
  struct Case {
    int nHandle;
    std::string sName;
  };
  for (const Case& c : {Case{778001, sSync1}, Case{778002, sSource}, Case{778003, sSplitter},
                        Case{0, "0"}, Case{778004, "778004"}}) {
    EXPECT_EQ(decodeHandle(c.nHandle), c.sName) << c.nHandle;
    EXPECT_EQ(handleLogName(c.nHandle), c.sName) << c.nHandle;
  }
}

// Pictures are numbered from 1, as the video library numbers its channels,
// and a picture's end is not logged as a handle's: a video channel whose
// number an older picture holds is named as the channel, while the image
// log still names the picture by its own kind.
TEST(HandleNames, AVideoChannelIsNamedAsItselfWhereAPictureHoldsItsNumber) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  const int nImage = jixCreateImage(4, 4, 32);
  ASSERT_GT(nImage, 0);
  logCreateImage(1, nImage, -1, -1, "");
  const std::string sImage = gaHandleLog[gnHandleLogPtr].sHandleName;
  ASSERT_EQ(sImage.rfind("image#", 0), 0u);
  logNewHandle(7, nImage, "test");
  const std::string sVideo = gaHandleLog[gnHandleLogPtr].sHandleName;
  EXPECT_EQ(decodeHandle(nImage), sVideo);
  EXPECT_EQ(handleLogNameOfKind(nImage, 8), sImage);
  bool bListed = false;
  for (const std::string& s : listImageLog())
    if (s.find(")=" + sImage + ",") != std::string::npos) bListed = true;
  EXPECT_TRUE(bListed) << "the image log names the picture";
  logFreeHandle(nImage, "test");
  EXPECT_EQ(decodeHandle(nImage), sImage) << "with the channel gone the number is the picture's";
  condFreeImage(nImage);
}

}  // namespace
