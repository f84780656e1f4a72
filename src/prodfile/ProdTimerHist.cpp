// The production timer's history file.
#include "prodfile/ProdTimerHist.h"

#include <cstdio>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "model/CueCommon.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"

std::vector<tyProdTimerHist> gaProdTimerHist;

namespace {
constexpr int kLockSiteSaveProdTimerHist = 825;
}  // namespace

std::function<bool(bool&, bool&)> gfnProdTimerWindowChoices;

namespace {

std::string localTimeText(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// A text field of a line: quoted, with its own double quotes made single.
std::string quoted(std::string text) {
  for (char& c : text)
    if (c == '"') c = '\'';
  return "\"" + text + "\"";
}

std::string historyLine(const tyProdTimerHist& h) {
  return localTimeText(h.tDateTime, "%Y-%m-%d") + "," + localTimeText(h.tDateTime, "%H:%M:%S") +
         "," + quoted(decodeProdTimerHistActionL(h.nHistAction)) + "," +
         TimeInSecsToString(h.nElapsedSecs) + "," + quoted(h.sCue) + "," + quoted(h.sCueDescr) +
         "," + quoted(decodeProdTimerActionL(h.nProdTimerAction)) + "\r\n";
}

}  // namespace

std::string buildProdTimerHistFileName(bool bFromWindow) {
  bool save = grProd.bProdTimerSaveHist;
  bool stamp = grProd.bProdTimerTimeStampHist;
  if (bFromWindow && gfnProdTimerWindowChoices) {
    bool s = false, t = false;
    if (gfnProdTimerWindowChoices(s, t)) {
      save = s;
      stamp = t;
    }
  }
  // A production never saved has no folder for its history.
  if (!save || gsCueFile.empty()) return {};
  std::string name = ignoreExtension(gsCueFile) + " (PT)";
  if (stamp) {
    std::time_t when = std::time(nullptr);
    if (!bFromWindow && !gaProdTimerHist.empty()) when = gaProdTimerHist.front().tDateTime;
    name += " " + localTimeText(when, "%Y-%m-%d_%H%M%S");
  }
  return name + ".csv";
}

void saveProdTimerHistIfReqd() {
  // The control thread adds to the history, under the cue list, as cues
  // end: the save copies it under the same lock, so that a cue ending while
  // the file is written can neither be lost nor move the list mid-walk.
  std::vector<tyProdTimerHist> hist;
  std::string path;
  {
    const CueListLock lock(kLockSiteSaveProdTimerHist);
    if (!grProd.bProdTimerSaveHist || gaProdTimerHist.empty()) return;
    path = buildProdTimerHistFileName(false);
    if (path.empty()) return;
    hist = gaProdTimerHist;
  }
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return;  // not reported: the history is a convenience
  std::string text = "\xEF\xBB\xBF";
  for (const tyProdTimerHist& h : hist) text += historyLine(h);
  std::fwrite(text.data(), 1, text.size(), fp);
  std::fclose(fp);
}

// Diagnostic listings kept as entry points; they list nothing.
void listLevelPoints(int) {}
void listFileDataArray() {}
