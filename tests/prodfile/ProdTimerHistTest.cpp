#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "TempHome.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/Defaults.h"

namespace fs = std::filesystem;

namespace {

// A local date and time as the time value the timer records.
std::time_t localTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class ProdTimerHist : public ::testing::Test {
protected:
  void SetUp() override {
    grProd = grProdDef;
    gsCueFile = home.path() + "/Panto.jix11";
    gaProdTimerHist.clear();
  }
  void TearDown() override {
    gaProdTimerHist.clear();
    gfnProdTimerWindowChoices = nullptr;
    gsCueFile.clear();
    grProd = grProdDef;
  }
  void addEntry(std::time_t when, int action, int elapsed, const std::string& cue,
                const std::string& descr, int timerAction) {
    gaProdTimerHist.push_back({when, action, elapsed, cue, descr, timerAction});
  }
  jixtest::TempHome home;
};

}  // namespace

TEST_F(ProdTimerHist, FileNameFollowsTheChoicesOfTheProductionOrTheWindow) {
  EXPECT_EQ(buildProdTimerHistFileName(false), "");  // not to be saved
  grProd.bProdTimerSaveHist = true;
  const std::string plain = home.path() + "/Panto (PT).csv";
  EXPECT_EQ(buildProdTimerHistFileName(false), plain);
  grProd.bProdTimerTimeStampHist = true;
  addEntry(localTime(2026, 3, 7, 19, 5, 9), 1, 0, "Q1", "", 1);
  EXPECT_EQ(buildProdTimerHistFileName(false), home.path() + "/Panto (PT) 2026-03-07_190509.csv");
  // The window's boxes, when it has them, decide instead; its preview is stamped now.
  gfnProdTimerWindowChoices = [](bool& save, bool& stamp) {
    save = true;
    stamp = false;
    return true;
  };
  EXPECT_EQ(buildProdTimerHistFileName(true), plain);
  gfnProdTimerWindowChoices = [](bool&, bool&) { return false; };  // no boxes
  const std::string now = buildProdTimerHistFileName(true);
  EXPECT_EQ(now.size(), plain.size() + 18) << now;
  EXPECT_EQ(now.find("2026-03-07"), std::string::npos);
  // A production never saved has nowhere to keep its history.
  gsCueFile.clear();
  EXPECT_EQ(buildProdTimerHistFileName(false), "");
}

TEST_F(ProdTimerHist, HistoryIsWrittenAsQuotedCsvLinesOnlyWhenAsked) {
  const std::string path = home.path() + "/Panto (PT).csv";
  addEntry(localTime(2026, 3, 7, 19, 30, 0), 1, 65, "Q1", "Overture, \"loud\"", 1);
  saveProdTimerHistIfReqd();
  EXPECT_FALSE(fs::exists(path));  // the production does not ask for it

  grProd.bProdTimerSaveHist = true;
  addEntry(localTime(2026, 3, 7, 20, 29, 59), 2, 3599, "Q \"2\"", "", 4);
  addEntry(localTime(2026, 3, 7, 20, 45, 1), 3, 3600, "Q3", "Act 2", 0);
  saveProdTimerHistIfReqd();
  EXPECT_EQ(jixtest::readFile(path),
            "\xEF\xBB\xBF"
            "2026-03-07,19:30:00,\"Timer started\",1:05,\"Q1\",\"Overture, 'loud'\","
            "\"Start timer (at 0:00) when cue starts\"\r\n"
            "2026-03-07,20:29:59,\"Timer paused\",59:59,\"Q '2'\",\"\",\"Pause timer when cue ends\"\r\n"
            "2026-03-07,20:45:01,\"Timer resumed\",1:00:00,\"Q3\",\"Act 2\",\"\"\r\n");

  // Saved again: the same file is replaced, not added to.
  gaProdTimerHist.resize(1);
  saveProdTimerHistIfReqd();
  EXPECT_EQ(jixtest::readFile(path).find("Timer paused"), std::string::npos);
  // No entries: nothing written.
  fs::remove(path);
  gaProdTimerHist.clear();
  saveProdTimerHistIfReqd();
  EXPECT_FALSE(fs::exists(path));
}

// The control thread adds a cue's entry while it holds the cue list; a save
// meanwhile waits for it and writes the entry too, rather than walking a list
// that is growing under it.
TEST_F(ProdTimerHist, SaveWaitsForAnEntryBeingAddedAsACueEnds) {
  const std::string path = home.path() + "/Panto (PT).csv";
  grProd.bProdTimerSaveHist = true;
  addEntry(localTime(2026, 3, 7, 19, 30, 0), 1, 0, "Q1", "", 1);
  ensureThreadNo();
  std::atomic<bool> bSaved{false};
  std::thread saver;
  {
    const CueListLock lock(2);  // as the control pass holds it
    saver = std::thread([&] {
      ensureThreadNo();
      saveProdTimerHistIfReqd();
      bSaved = true;
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gnCueListWaiters.load() == 0 && !bSaved && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    addEntry(localTime(2026, 3, 7, 20, 29, 59), 2, 3599, "Q2", "", 4);
  }
  saver.join();
  const std::string text = jixtest::readFile(path);
  EXPECT_NE(text.find("\"Q1\""), std::string::npos);
  EXPECT_NE(text.find("\"Q2\""), std::string::npos) << text;
}

TEST_F(ProdTimerHist, UnwritableFolderWritesNothingAndSaysNothing) {
  grProd.bProdTimerSaveHist = true;
  gsCueFile = home.path() + "/missing folder/Panto.jix11";
  addEntry(localTime(2026, 3, 7, 19, 30, 0), 1, 0, "Q1", "", 1);
  saveProdTimerHistIfReqd();
  EXPECT_FALSE(fs::exists(home.path() + "/missing folder"));
}
