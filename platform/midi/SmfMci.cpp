/*
 * Parses text commands and runs them on SmfPlayer objects kept in a table by alias. mciSendStringW
 * takes gMciMutex and calls runCommand, which splits the text into words, handles open and close
 * on the table itself, and passes other verbs to onSequence with the player it found. runCommand
 * and the functions it calls rely on that lock being held. Results come back as error numbers, 0
 * for success, with status text in a separate string. An alias must have been opened before
 * another command can name it.
 */
#include "SmfMci.h"

#include "SmfPlayer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex gMciMutex;  // guards the alias table and serialises commands
std::map<std::string, std::unique_ptr<SmfPlayer>> gaSequence;  // by lower-case alias
// Guarded by gMciMutex as well.
std::string gsLastOpenError;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return s;
}

// Words split at blanks; a double-quoted word keeps its blanks, and two
// double quotes within it stand for one (see mciQuoted). False on an
// unclosed quote.
bool splitWords(const std::string& s, std::vector<std::string>& aWords) {
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      i++;
    } else if (s[i] == '"') {
      std::string sWord;
      // Each round copies up to the next quote. If a second quote follows, one is kept and i += 2
      // steps over the pair; otherwise the word ends. Thus "a ""b"" c" gives the single word a "b"
      // c, and "" gives an empty word.
      for (i++;; i += 2) {
        const size_t nEnd = s.find('"', i);
        if (nEnd == std::string::npos) return false;
        sWord += s.substr(i, nEnd - i);
        i = nEnd;
        if (i + 1 >= s.size() || s[i + 1] != '"') break;
        sWord += '"';
      }
      aWords.push_back(sWord);
      i++;
    } else {
      const size_t nEnd = s.find_first_of(" \t", i);
      // Without a further blank nEnd is npos, and substr then stops at the end of the text.
      aWords.push_back(s.substr(i, nEnd - i));
      i = nEnd == std::string::npos ? s.size() : nEnd;
    }
  }
  return true;
}

// Accepts digits with an optional leading minus; a plus sign, a blank or a lone minus fails. The
// length limit keeps v far from overflowing.
bool readInt(const std::string& s, int& n) {
  if (s.empty() || s.size() > 10) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); i++) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
  }
  n = static_cast<int>(s[0] == '-' ? -v : v);
  // Ten digits can still exceed an int: 2147483648 passes the loop and is refused here. n has been
  // written by then, so it counts only when the result is true.
  return v <= 0x7FFFFFFF;
}

// A player still open when the process ends stops, sends its note-offs
// and ends its thread through the players' list, the send hook and the
// port layer: globals of other files, whose destruction at exit comes in
// no set order with this table's. An exit handler registered once those
// globals exist runs before any of them goes, and closes every file.
void closeEverySequence() {
  std::unique_lock<std::mutex> lock(gMciMutex, std::defer_lock);
  // A command that never returns (a hung port) leaves the files as they are.
  for (int nTry = 0; nTry < 200 && !lock.try_lock(); nTry++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Tried for about 2 seconds, 200 times 10 ms, before giving up.
  if (lock.owns_lock()) gaSequence.clear();
}

void closeAllAtExit() {
  // A static initialiser runs once, so later opens do not register the handler again.
  static const bool bRegistered = std::atexit(closeEverySequence) == 0;
  (void)bRegistered;
}

int openSequence(const std::vector<std::string>& w) {
  if (w.size() < 2) return kMciErrMissingParameter;
  std::string sAlias;
  // After the file name come pairs of keyword and value in either order, as in alias x type
  // sequencer. A keyword without its value fails before anything is read from disk.
  for (size_t i = 2; i < w.size(); i += 2) {
    if (i + 1 >= w.size()) return kMciErrMissingParameter;
    const std::string sKey = lower(w[i]);
    if (sKey == "alias") sAlias = lower(w[i + 1]);
    else if (sKey != "type" || lower(w[i + 1]) != "sequencer") return kMciErrUnrecognisedKeyword;
  }
  // The name all is refused because close all would empty the whole table instead of closing that
  // file.
  if (sAlias.empty() || sAlias == "all") return kMciErrMissingParameter;
  if (gaSequence.count(sAlias)) return kMciErrDuplicateAlias;
  SmfSequence seq;
  if (!readSmfFile(w[1], seq, gsLastOpenError)) {
    // The message itself chooses the number: one that starts with "cannot" means the file could
    // not be opened or read, another means bad content. Rewording readSmfFile's messages can
    // therefore change the result.
    return gsLastOpenError.rfind("cannot", 0) == 0 ? kMciErrFileNotFound : kMciErrInvalidFile;
  }
  gsLastOpenError.clear();
  closeAllAtExit();
  // The player is built before the table entry is made, so a constructor that throws leaves no
  // null entry for later commands to follow.
  gaSequence[sAlias] = std::make_unique<SmfPlayer>(std::move(seq));
  return 0;
}

std::string divisionType(const SmfSequence& s) {
  if (!s.bSmpte) return "PPQN";
  // A rate of 29 stands for drop-frame and is reported as 30 Drop; 25 gives SMPTE 25.
  return s.nFramesPerSec == 29 ? "SMPTE 30 Drop" : "SMPTE " + std::to_string(s.nFramesPerSec);
}

// sItem arrives in lower case with single blanks between words, so multi-word items compare as
// whole strings. The tempo is held as microseconds per quarter note: 500000 gives 60000000 /
// 500000 = 120.
int statusOf(SmfPlayer& p, const std::string& sItem, std::string& sReply) {
  const SmfSequence& s = p.sequence();
  if (sItem == "mode") sReply = p.mode();
  else if (sItem == "port") sReply = std::to_string(p.port());
  else if (sItem == "division type") sReply = divisionType(s);
  else if (sItem == "time format") sReply = "milliseconds";
  else if (sItem == "length") sReply = std::to_string(std::lround(s.dLengthMs));
  else if (sItem == "position") sReply = std::to_string(p.positionMs());
  else if (sItem == "number of tracks") sReply = std::to_string(s.nTracks);
  else if (sItem == "tempo") {
    // Quarter notes a minute; an SMPTE file's tempo is its frame rate.
    sReply = s.bSmpte ? std::to_string(s.nFramesPerSec)
                      : std::to_string(std::lround(60000000.0 / smfTempoAt(s, p.positionMs())));
  } else return kMciErrUnrecognisedKeyword;
  return 0;
}

bool portHeldByOther(const SmfPlayer& rMe) {
  for (auto& [sAlias, p] : gaSequence) {
    // A stopped file keeps its port number but does not hold the port, so several files can share
    // one as long as they take turns.
    if (p.get() == &rMe || p->port() != rMe.port()) continue;
    const std::string sMode = p->mode();
    if (sMode == "playing" || sMode == "paused") return true;
  }
  return false;
}

int onSequence(const std::string& sVerb, SmfPlayer& p, const std::vector<std::string>& w, std::string& sReply) {
  std::string sRest;
  // Joins the words after the alias with single blanks: status x number of tracks, however spaced,
  // yields "number of tracks".
  for (size_t i = 2; i < w.size(); i++) sRest += (i > 2 ? " " : "") + lower(w[i]);
  int n = 0;
  if (sVerb == "status") return sRest.empty() ? kMciErrMissingParameter : statusOf(p, sRest, sReply);
  if (sVerb == "set") {
    // Milliseconds are the fixed unit, so accepting the command changes nothing.
    if (sRest == "time format milliseconds" || sRest == "time format ms") return 0;
    if (sRest.rfind("time format", 0) == 0) return kMciErrBadTimeFormat;
    if (w.size() != 4 || lower(w[2]) != "port") return kMciErrUnrecognisedKeyword;
    if (!readInt(w[3], n)) return kMciErrBadInteger;
    p.setPort(n);
    return 0;
  }
  if (sVerb == "seek") {
    if (w.size() != 4 || lower(w[2]) != "to") return kMciErrMissingParameter;
    if (!readInt(w[3], n)) return kMciErrBadInteger;
    p.seek(n);
    return 0;
  }
  // The verbs below take no further words. This test comes before the verb is known, so an unknown
  // verb with extra words reports the keyword error.
  if (!sRest.empty()) return kMciErrUnrecognisedKeyword;
  if (sVerb == "play") {
    // A file already playing skips the port test, so a repeated play is passed on to the player.
    if (p.mode() != "playing" && portHeldByOther(p)) return kMciErrPortInUse;
    p.play();
  } else if (sVerb == "pause") {
    p.pause();
  } else if (sVerb == "resume") {
    // Play would start a stopped file too; this test is what makes resume fail after stop.
    if (p.mode() != "paused") return kMciErrWrongMode;
    p.play();
  } else if (sVerb == "stop") {
    p.stop();
  } else {
    return kMciErrUnrecognisedCommand;
  }
  return 0;
}

int runCommand(const std::string& sCommand, std::string& sReply) {
  std::vector<std::string> w;
  if (!splitWords(sCommand, w)) return kMciErrNoClosingQuote;
  if (w.empty()) return kMciErrUnrecognisedCommand;
  const std::string sVerb = lower(w[0]);
  if (sVerb == "open") return openSequence(w);
  // Verbs other than open need an alias as second word. It is looked up before the verb is
  // checked, so an unknown verb on an unknown alias reports the alias.
  if (w.size() < 2) return kMciErrMissingParameter;
  const std::string sAlias = lower(w[1]);
  if (sVerb == "close") {
    if (w.size() > 2) return kMciErrUnrecognisedKeyword;
    // Removing an entry destroys its player while gMciMutex is held, so nothing that destruction
    // waits for may issue a command.
    if (sAlias == "all") gaSequence.clear();
    else if (!gaSequence.erase(sAlias)) return kMciErrInvalidDeviceName;
    return 0;
  }
  const auto it = gaSequence.find(sAlias);
  if (it == gaSequence.end()) return kMciErrInvalidDeviceName;
  return onSequence(sVerb, *it->second, w, sReply);
}

}  // namespace

// The reverse of splitWords: a"b becomes "a""b", which splits back into a"b.
std::string mciQuoted(const std::string& sText) {
  std::string s = "\"";
  for (char c : sText) s += c == '"' ? std::string("\"\"") : std::string(1, c);
  return s + "\"";
}

int mciSendStringW(const std::string& sCommand, std::string* psReply, int nReplyChars) {
  std::string sReply;
  int nResult;
  {
    // Covers the whole command, so a player found in the table cannot be closed by another thread
    // while in use.
    std::lock_guard<std::mutex> lock(gMciMutex);
    nResult = runCommand(sCommand, sReply);
  }
  if (psReply) {
    // Room for 10 keeps 9 characters, 100 keeps 31, and the default 0 gives an empty reply. A
    // reply cut short is not reported as an error.
    const int nKeep = std::clamp(nReplyChars - 1, 0, 31);
    *psReply = sReply.substr(0, static_cast<size_t>(nKeep));
  }
  return nResult;
}

std::string mciGetErrorStringW(int nError) {
  switch (nError) {
    case 0: return "";
    case kMciErrUnrecognisedKeyword: return "The command holds a keyword that the sequencer does not know.";
    case kMciErrUnrecognisedCommand: return "The sequencer does not know this command.";
    case kMciErrInvalidDeviceName: return "No MIDI file is open under this name.";
    case kMciErrBadInteger: return "A number in the command is not a whole number.";
    case kMciErrMissingParameter: return "The command lacks a value it needs.";
    case kMciErrFileNotFound: return "The MIDI file cannot be opened or read.";
    case kMciErrDuplicateAlias: return "Another MIDI file is already open under this name.";
    case kMciErrBadTimeFormat: return "The sequencer keeps time in milliseconds only.";
    case kMciErrNoClosingQuote: return "A quotation mark in the command is not closed.";
    case kMciErrInvalidFile: return "The file is not a MIDI file that can be played, or it is damaged.";
    case kMciErrWrongMode: return "The MIDI file is not paused, so it cannot be resumed.";
    case kMciErrPortInUse: return "The MIDI port is in use by another MIDI file.";
    default: return "Unknown sequencer error " + std::to_string(nError) + ".";
  }
}

std::string mciLastOpenError() {
  // The text is copied under the lock, since an open on another thread may be rewriting it.
  std::lock_guard<std::mutex> lock(gMciMutex);
  return gsLastOpenError;
}
