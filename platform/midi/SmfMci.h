#pragma once
// The media-control command strings for MIDI files, played by our own
// sequencer (SmfPlayer) under an alias per opened file:
//   open "<file>" alias <a> type sequencer     close <a>     close all
//   set <a> port <n>                            set <a> time format milliseconds
//   status <a> port | division type | time format | length | tempo |
//              number of tracks | mode | position
//   play <a>   pause <a>   resume <a>   stop <a>   seek <a> to <ms>
// Times are always milliseconds. Stop keeps the position and makes resume
// fail (play then goes on from there); seek leaves a playing file paused;
// the end leaves it stopped at its length. Play while another file playing or
// paused holds the same port gives kMciErrPortInUse. Any port number is taken:
// bytes for a port that has no device go nowhere. Commands may come from any
// thread.
#include <string>

constexpr int kMciErrInvalidDeviceName = 263;  // alias not open
constexpr int kMciErrUnrecognisedKeyword = 259;
constexpr int kMciErrUnrecognisedCommand = 261;
constexpr int kMciErrBadInteger = 270;
constexpr int kMciErrMissingParameter = 273;
constexpr int kMciErrFileNotFound = 275;
constexpr int kMciErrBadTimeFormat = 293;
constexpr int kMciErrNoClosingQuote = 294;
constexpr int kMciErrDuplicateAlias = 289;
constexpr int kMciErrInvalidFile = 296;
constexpr int kMciErrWrongMode = 302;  // resume of a file that is not paused
constexpr int kMciErrPortInUse = 337;

// A text as one word of a command: in double quotes, each double quote of
// it doubled (a file name may hold blanks and double quotes).
std::string mciQuoted(const std::string& sText);
// 0 or an error number; a status reply goes to *psReply, at most
// nReplyChars - 1 characters and never more than 31.
int mciSendStringW(const std::string& sCommand, std::string* psReply = nullptr, int nReplyChars = 0);
// The English text of an error number (empty for 0).
std::string mciGetErrorStringW(int nError);
// Why the last open of a file failed, for the log ("" when it did not).
std::string mciLastOpenError();
