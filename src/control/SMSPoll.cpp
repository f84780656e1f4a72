// The audio server's status poll: the control thread asks for the track
// status, track times and crosspoint gains of what plays, and the meter
// levels when due; the answers are read back through small getters. Also
// the number formats in which times, gains and fade curves go into server
// commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/Preview.h"
#include "audio/TestTone.h"
#include "audio/VUMeters.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "control/SMSControl.h"
#include "dialogs/AudFileRequester.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "startup/Globals.h"

// Prepares the poll's command lines ahead of time, sends them in getSMSCurrInfo and picks single
// values out of the stored answers. The commands name the channels that were active when they were
// built, so they must be rebuilt when the playing items, the preview, the connection or the
// metered outputs change. Answers sit in grSMS under gmSMSReplyMutex; the getters work on copies
// taken under that lock and look for "channel=value". The formatters at the end supply the numbers
// for the gain, fade and position phrases.
tySMSVUPaging grSMSVU;

namespace {

constexpr int kServerBankSize = 32;  // the meter display's server outputs per page

// Takes a reference so that the copy is made inside the lock; a parameter by value would be copied
// before it.
std::string replyCopy(const std::string& r) {
  std::lock_guard<std::mutex> g(gmSMSReplyMutex);
  return r;
}

void sendPoll(const std::string& sCommand) {
  const std::string sLine = sCommand + "\r";
  netSend(grSMS.nConnection, sLine.data(), static_cast<int>(sLine.size()));
  waitForSMSInput(100);
}

// Where the channel's own item ("name=value") begins in an answer: the name
// whole, so that p3 is not read from P30= or P13=, nor px3.1 from PX3.10=.
size_t chanItemAt(const std::string& sText, const std::string& sChannel) {
  const std::string sItem = sChannel + "=";
  for (size_t k = sText.find(sItem); k != std::string::npos; k = sText.find(sItem, k + 1))
    if (k == 0 || sText[k - 1] == ' ') return k;
  return std::string::npos;
}

// The value of the channel's item in the text (both lower case), up to the
// next blank.
std::string valueAfter(const std::string& sText, const std::string& sChannel) {
  const size_t k = chanItemAt(sText, sChannel);
  if (k == std::string::npos) return "";
  const size_t e = k + sChannel.size();
  const size_t b = sText.find(' ', e);
  return trimBlanks(sText.substr(e + 1, b == std::string::npos ? std::string::npos : b - e - 1));
}

// Reduces a list of crosspoints to its first, whose gain then stands for the whole list.
std::string firstWord(const std::string& s) {
  const std::string t = trimBlanks(s);
  return t.substr(0, t.find(' '));
}

// Both sides are put in lower case, so the caller's spelling of the channel does not matter.
// Carriage returns go first, or one could cling to a value.
std::string gainValue(const std::string& sChannel) {
  std::string s = replyCopy(grSMS.sGainReply);
  std::erase(s, '\r');
  return valueAfter(lowerCaseText(s + " "), lowerCaseText(firstWord(sChannel)));
}

// Three decimals, "." as the point, trailing zeros and a bare point gone.
std::string shortDecimal(double v) {
  // The point is always printed, so stripping zeros cannot eat into the whole number: 10 becomes
  // "10.000", then "10.", then "10". 1500 ms arrives as 1.5 and gives "1.5", and -0.0001 ends as
  // "0".
  char s[48];
  std::snprintf(s, sizeof s, "%.3f", v);
  std::string t = s;
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t.empty() || t == "-" || t == "-0") return "0";
  return t;
}

void replaceAll(std::string& s, const std::string& a, const std::string& b) {
  // The search resumes behind the inserted text, so a replacement is never replaced again.
  for (size_t k = s.find(a); k != std::string::npos; k = s.find(a, k + b.size())) s.replace(k, a.size(), b);
}

}  // namespace

void clearAllResponses() {
  std::lock_guard<std::mutex> g(gmSMSReplyMutex);
  grSMS.sTrackStatusReply.clear();
  grSMS.sTrackTimeReply.clear();
  grSMS.sGainReply.clear();
  grSMS.sVUReply.clear();
}

void buildGetSMSCurrInfoCommandStrings() {
  // A cross-fading item's second set is asked too: the cross-fade stops it
  // first when it still plays, and its loop end follows its track time.
  std::string sStatus, sGains, sSecondSets;
  // Only items from fading in to fading out are asked about. Second sets are collected apart and
  // go after all primaries, for status and time only; their crosspoints are not in the gain
  // command.
  for (int k = 1; k <= gnLastAud && k < static_cast<int>(aAud.size()); ++k) {
    const tyAud& a = aAud[static_cast<size_t>(k)];
    if (!a.bExists || a.nAudState < JIX_CUE_STATE_FADING_IN || a.nAudState > JIX_CUE_STATE_FADING_OUT) continue;
    if (!a.bAudTypeForP) continue;
    sStatus += " " + a.sPrimaryPChan;
    sGains += " " + a.sPXChanList;
    if (!a.sPrimaryPChan2.empty()) sSecondSets += " " + a.sPrimaryPChan2;
  }
  if (gbPreviewPlaying && !grPreview.sPreviewPChan.empty()) {
    sStatus += " " + grPreview.sPreviewPChan;
    sGains += " " + grPreview.sPreviewPXChans;
  }
  grSMS.sTrackStatusCommand.clear();
  grSMS.sTrackTimeCommand.clear();
  grSMS.sGainCommand.clear();
  // Without a connection the commands stay empty, which makes the poll send nothing.
  if (smsConnectionIsOpen()) {
    if (!trimBlanks(sStatus).empty()) {
      const std::string sAll = trimBlanks(sStatus + sSecondSets);
      grSMS.sTrackStatusCommand = "get chan " + sAll + " track status";
      grSMS.sTrackTimeCommand = "get chan " + sAll + " track time";
    }
    if (!trimBlanks(sGains).empty()) grSMS.sGainCommand = "get chan " + trimBlanks(sGains) + " gaindb";
  }
  // Answers to the previous commands may name channels that no longer play, so they are dropped
  // with them.
  clearAllResponses();
}

// Returns true when the poll was skipped and false when it ran, even if there was nothing to send.
bool getSMSCurrInfo(bool bWithMeters) {
  if (!grASIOGroup.bInterfaceOpen || gnSMSBusyCount > 0 || !smsConnectionIsOpen() || gbSMSConnectionLost)
    return true;
  // The exchange tests and claims the flag in one step, so two threads cannot both go on. Any
  // return added below must clear the flag first, or polling stops for good.
  if (gbSMSPollInProgress.exchange(true)) return true;
  // Status and time commands are set and cleared together, so one test covers both.
  if (!grSMS.sTrackStatusCommand.empty()) {
    sendPoll(grSMS.sTrackStatusCommand);
    sendPoll(grSMS.sTrackTimeCommand);
  }
  if (!grSMS.sGainCommand.empty()) sendPoll(grSMS.sGainCommand);
  // The live-input test is metered with the main window's meters off too.
  if (bWithMeters && !grSMS.sVUCommand.empty() && (gnVisMode == JIX_VIS_LEVELS || gbLiveTestRunning))
    sendPoll(grSMS.sVUCommand);
  gbSMSPollInProgress = false;
  return false;
}

void buildVUCommandString() {
  tySMSVUPaging& v = grSMSVU;
  v.nMetersPerPage = kServerBankSize;
  // A negative first output asks for the last page, worked out below once the number of outputs is
  // known.
  v.nPage = gnSMSVUFirstOutput < 0 ? -1 : gnSMSVUFirstOutput / kServerBankSize;
  const int nEntries = std::min(gnSMSOutputCount, static_cast<int>(gaSMSOutput.size()));
  std::string sOutputs;
  if (nEntries <= 0) {
    v.nFirstShown = v.nLastShown = v.nCountShown = 0;
  } else {
    // With 70 outputs this is page 2, which would start at entry 64.
    if (v.nPage < 0) v.nPage = (nEntries - 1) / v.nMetersPerPage;
    int nFirst = v.nMetersPerPage * v.nPage;
    if (nFirst > nEntries - 1) {
      // Fewer outputs than the bank shown (another group): the first bank,
      // the display's and the paging arrows' as well as the poll's.
      v.nPage = nFirst = 0;
      gnSMSVUFirstOutput = 0;
    }
    int nLast = nFirst + v.nMetersPerPage - 1;
    if (nLast > nEntries - 1) {
      nLast = nEntries - 1;
      // The last page is moved back to stay full: with 70 outputs it shows entries 38 to 69 rather
      // than 64 to 69. With fewer than 32 outputs it starts at 0.
      nFirst = std::max(nLast - v.nMetersPerPage + 1, 0);
    }
    // Joins neighbouring entries with consecutive output numbers into ranges: 0, 1, 2, 5 becomes
    // "0-2 5".
    for (int i = nFirst; i <= nLast;) {
      int j = i;
      while (j + 1 <= nLast && gaSMSOutput[static_cast<size_t>(j + 1)].nOutputNo == gaSMSOutput[static_cast<size_t>(j)].nOutputNo + 1) ++j;
      const int a = gaSMSOutput[static_cast<size_t>(i)].nOutputNo, b = gaSMSOutput[static_cast<size_t>(j)].nOutputNo;
      sOutputs += " " + (i == j ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b));
      i = j + 1;
    }
    v.nFirstShown = nFirst;
    v.nLastShown = nLast;
    v.nCountShown = nLast - nFirst + 1;
  }
  v.bLiveTestMetered = false;
  grSMS.sVUCommand.clear();
  if (!sOutputs.empty()) {
    grSMS.sVUCommand = "get vu o " + trimBlanks(sOutputs);
    if (gbLiveTestRunning) grSMS.sVUCommand += " i " + std::to_string(gnLiveTestFirstInput);
  } else if (gbLiveTestRunning) {
    // With no outputs to show, the live test's input is still metered by itself.
    grSMS.sVUCommand = "get vu i " + std::to_string(gnLiveTestFirstInput);
  }
  v.bLiveTestMetered = gbLiveTestRunning && !grSMS.sVUCommand.empty();
  // An answer for the earlier choice of outputs would be read against the new one.
  std::lock_guard<std::mutex> g(gmSMSReplyMutex);
  grSMS.sVUReply.clear();
}

// Gives the status in lower case, which is why freeFilePlaybacks compares with "play", and "" when
// the channel is not in the answer. Text from the first ";" on is ignored.
std::string getSMSTrackStatus(const std::string& sChannel) {
  const std::string sKey = lowerCaseText(trimBlanks(sChannel));
  if (sKey.empty()) return "";
  std::string s = replyCopy(grSMS.sTrackStatusReply);
  s = s.substr(0, s.find(';'));
  return valueAfter(lowerCaseText(s + " "), sKey);
}

int getSMSTrackTimeInMS(const std::string& sChannel) {
  const std::string sKey = lowerCaseText(trimBlanks(sChannel));
  if (sKey.empty()) return 0;
  const std::string sValue = valueAfter(lowerCaseText(replyCopy(grSMS.sTrackTimeReply) + " "), sKey);
  if (sValue.empty()) return 0;
  // The server answers in seconds: "12.3456" gives 12346. A result of 0 can also mean that there
  // is no answer for the channel.
  return static_cast<int>(std::lround(std::strtod(sValue.c_str(), nullptr) * 1000.0));
}

// A blank channel gives 0, but a channel missing from the answer gives -1, so callers can tell an
// unknown gain from silence.
float getSMSGain(const std::string& sChannel) {
  if (trimBlanks(sChannel).empty()) return 0.0f;
  const std::string sValue = gainValue(sChannel);
  return sValue.empty() ? -1.0f : dbStringToLevel(sValue.substr(0, sValue.find(';')));
}

std::string getSMSGainString(const std::string& sChannel) {
  if (trimBlanks(sChannel).empty()) return "";
  const std::string sValue = gainValue(sChannel);
  return trimBlanks(sValue.substr(0, sValue.find(';')));
}

// Only the channel name is put in upper case here; the text must already have its names in upper
// case, or nothing is found.
std::string extractSMSChanItem(const std::string& sText, const std::string& sChannel) {
  const std::string sKey = upperCaseText(trimBlanks(sChannel));
  if (sKey.empty()) return "";
  const size_t k = chanItemAt(sText, sKey);
  if (k == std::string::npos) return "";
  std::string v = sText.substr(k + sKey.size() + 1);
  v = v.substr(0, v.find(' '));
  return v.substr(0, v.find(';'));
}

std::string getSMSTrackStartTime(const std::string& sChannel) {
  // Asks the server directly instead of reading a poll answer, so the keyword must be checked
  // before the reply is used.
  sendSMSCommandProc("get chan " + sChannel + " track start time", 1, "getSMSTrackStartTime", 0);
  if (grSMS.sReplyKeyword != "trackstart") return "";
  const std::string f = getSMSResponseField(1, 2);
  const size_t e = f.find('=');
  return e == std::string::npos ? "" : trimBlanks(f.substr(e + 1));
}

// Renames the playback's items to "ZZ" so that the getters no longer find them, while the other
// channels' answers stay. For playback 3, "PX3.0=" becomes "ZZ.0=", and "PX13.0=" is untouched.
// The lock is held throughout, so nothing called from here may take it again.
void clearPChanResponses(int nPlayback) {
  const std::string p = "P" + std::to_string(nPlayback);
  const std::string px = "PX" + std::to_string(nPlayback);
  std::lock_guard<std::mutex> g(gmSMSReplyMutex);
  for (std::string* s : {&grSMS.sTrackStatusReply, &grSMS.sTrackTimeReply}) {
    if (s->find(p) == std::string::npos) continue;
    replaceAll(*s, p + "=", "ZZ=");
    replaceAll(*s, p + ".", "ZZ.");
  }
  if (grSMS.sGainReply.find(px) != std::string::npos) {
    replaceAll(grSMS.sGainReply, px + "=", "ZZ=");
    replaceAll(grSMS.sGainReply, px + ".", "ZZ.");
  }
}

std::string smsVUReply() { return replyCopy(grSMS.sVUReply); }
std::string smsTrackStatusReply() { return replyCopy(grSMS.sTrackStatusReply); }
int64_t getSMSLastStatusTime() {
  std::lock_guard<std::mutex> g(gmSMSReplyMutex);
  return grSMS.qTrackStatusTime;
}

std::string makeSMSTimeString(int nMs) { return shortDecimal(nMs / 1000.0); }

std::string makeSMSGainString(float fValue) { return shortDecimal(fValue); }

// Capped at the production's maximum level, as levelToDBString caps it.
std::string makeSMSGainDBString(float fLevel) {
  // Silence comes back as the word "-INF", so a number is sent in its place.
  const std::string s = levelToDBString(fLevel, false, true);
  return s == "-INF" ? "-160" : s;
}

// Gains of 1 and above all become 127, and the division cuts off fractions: a slider value of 5000
// gives 63, not 63.5. passPhrases therefore adds a follow-up phrase with the finer gain.
std::string makeSMSGainMIDIString(float fLevel) {
  if (fLevel >= 1.0f) return "127";
  return std::to_string(levelToSliderValue(fLevel, 1.0f) * 127 / 10000);
}

// Other types, 1 among them, name no curve; passPhrases trims the blank this leaves at the end of
// the fade phrase.
std::string makeSMSFadeType(int nFadeType) {
  switch (nFadeType) {
    case 2:
    case 4: return "lin";
    case 3:
    case 5: return "log";
    case 6: return "exp";
    default: return "";
  }
}
