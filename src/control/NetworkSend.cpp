// Control-send network strings and the readable form of OSC commands.
#include "control/NetworkSend.h"
#include "control/X32.h"

#include <cstdlib>
#include <vector>

#include "common/Codecs.h"
#include "common/Hex.h"
#include "common/StringUtils.h"
#include "common/Validators.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "platform/net/Net.h"
#include "startup/Lang.h"

namespace {

// The order matters: readableOSCCommand tests for the three go commands with <= kOSCGoSnippet, so
// a new type must not be numbered among them unless it too takes its item as an argument.
constexpr int kOSCGoCue = 1, kOSCGoScene = 2, kOSCGoSnippet = 3, kOSCMuteChannel = 4, kOSCMuteGroup = 5,
              kOSCFree = 6;
constexpr int kMute = 0;

// Only blanks go, not tabs or line ends; a text of blanks alone becomes empty.
std::string withoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void replaceAll(std::string& s, const std::string& sWhat, const std::string& sWith) {
  // The search resumes behind the inserted text, so an sWith that contains sWhat is not replaced
  // again. sWhat must not be empty: it would be found at every position and the loop would not
  // end.
  for (size_t i = s.find(sWhat); i != std::string::npos; i = s.find(sWhat, i + sWith.size()))
    s.replace(i, sWhat.size(), sWith);
}

// One character of a send text with its code; a code of 0 adds nothing to
// the text (a text holds no zero character) and only the blank to the
// display.
void addChar(std::string& sSend, std::string& sDisplay, unsigned nCode) {
  if (nCode == 0) {
    sDisplay += " ";
    return;
  }
  const std::string sChar = hexStringToString(decToHex2(static_cast<int>(nCode)));
  sSend += sChar;
  sDisplay += " " + decToHex2(static_cast<int>(nCode));
}

// Each character of a UTF-8 text: its code and its bytes.
struct tyTextChar {
  char32_t nCode;
  // Cut from the text unchanged: joined in order, the pieces give the whole text back.
  std::string sBytes;
};
std::vector<tyTextChar> textChars(const std::string& s) {
  std::vector<tyTextChar> out;
  for (size_t i = 0; i < s.size();) {
    const size_t nFrom = i;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    int n = 0;
    // The lead byte tells how many bytes follow and holds the top bits of the code; each following
    // byte adds six. C3 A9 gives 3, then (3 << 6) | 29 hex = E9 hex. A byte from 80 to BF in lead
    // position stands as a character of its own.
    if (c >= 0xF0) { cp = c & 0x07; n = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; n = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; n = 1; }
    ++i;
    // A sequence cut off by the end of the text stops there, with the bits it has.
    for (int k = 0; k < n && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back({cp, s.substr(nFrom, i - nFrom)});
  }
  return out;
}

std::string readableOSCCommand(const tyCtrlSend& m) {
  std::string s;
  switch (m.nOSCCmdType) {
    case kOSCGoCue: s = "/-action/gocue"; break;
    case kOSCGoScene: s = "/-action/goscene"; break;
    case kOSCGoSnippet: s = "/-action/gosnippet"; break;
    // The two addresses have opposite senses: a channel's "on" is 0 when muted, a group's "mute"
    // is 1 when muted.
    case kOSCMuteChannel: s = std::string("/ch/?/mix/on") + (m.nOSCMuteAction == kMute ? " ,i 0" : " ,i 1"); break;
    case kOSCMuteGroup: s = std::string("/config/mute/?") + (m.nOSCMuteAction == kMute ? " ,i 1" : " ,i 0"); break;
    // Returned as typed, with no item lookup and no "?" filled in.
    case kOSCFree: return m.sOSCItemString;
    default: return "";
  }
  const int n =
      getOSCItemNumber(m.nNetworkControlIndex, m.nOSCCmdType, m.sOSCItemString, m.bOSCItemPlaceHolder);
  // Mute items count from 0 here but from 1 in the address, the channel with two digits: channel
  // "5" gives n = 4 and "/ch/05/mix/on". Go commands carry n unchanged as their argument.
  if (n >= 0) {
    if (m.nOSCCmdType == kOSCMuteChannel) {
      std::string sNo = std::to_string(n + 1);
      if (sNo.size() < 2) sNo = "0" + sNo;
      replaceAll(s, "?", sNo);
    } else if (m.nOSCCmdType == kOSCMuteGroup) {
      replaceAll(s, "?", std::to_string(n + 1));
    } else {
      s += " ,i " + std::to_string(n);
    }
  } else if (m.nOSCCmdType <= kOSCGoSnippet) {
    s += " ,i ?";
  }
  return s;
}

}  // namespace

std::string buildNetworkSendString(int pSubPtr, int nItemIndex, bool bPrimary) {
  if (pSubPtr < 0 || nItemIndex < 0 || nItemIndex >= JIX_MAX_CTRL_SEND) return "";
  auto& aSubs = bPrimary ? aSub : a2ndSub;
  if (pSubPtr >= aSubs.size()) return "";
  // The work is done on a copy and stored back at the end. The early returns up to here leave the
  // stored message, and its earlier sSendString, as they were.
  tyCtrlSend m = aSubs[pSubPtr].aCtrlSend[static_cast<size_t>(nItemIndex)];
  if (!m.bNetworkSend) return "";
  m.sSendString.clear();
  // An OSC message leaves here, so the entry mode and the CR and LF flags have no effect on it.
  if (m.bIsOSC) {
    m.sSendString = readableOSCCommand(m);
    aSubs[pSubPtr].aCtrlSend[static_cast<size_t>(nItemIndex)] = m;
    return m.sSendString;
  }

  std::string sDisplay;
  switch (m.nEntryMode) {
    case JIX_ENTRY_MODE_ASCII: {
      const std::string sText = withoutTrailingBlanks(m.sEnteredString);
      m.sSendString = sText;
      // The display shows the bytes netToAnsi gives, while sSendString keeps the text as entered.
      for (char b : netToAnsi(sText)) sDisplay += " " + decToHex2(static_cast<unsigned char>(b));
      break;
    }
    case JIX_ENTRY_MODE_HEX: {
      std::string sHex;
      for (char c : m.sEnteredString)
        if (c != ' ') sHex += c;
      bool bAllDigits = true;
      // The first character that is no hex digit ends the scan and leaves sSendString empty,
      // though the display keeps the digits before it: "0d 4g" shows "0D 4".
      for (size_t i = 0; i < sHex.size() && bAllDigits; i++) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(sHex[i])));
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
          bAllDigits = false;
          break;
        }
        if (i % 2 == 0) sDisplay += " ";
        sDisplay += c;
      }
      if (bAllDigits) {
        // A pair 00 gives no character: a text holds no zero character.
        for (char c : hexStringToString(sHex))
          if (c != '\0') m.sSendString += c;
      }
      break;
    }
    case JIX_ENTRY_MODE_ASCII_CTL: {
      const std::string sText = withoutTrailingBlanks(m.sEnteredString);
      const std::vector<tyTextChar> aChars = textChars(sText);
      // Names are plain ASCII: look for them in a text of one byte per
      // character (others as "?", which is no part of a name).
      std::string sNarrow;
      // One byte per character keeps sNarrow and aChars in step, so i and nLen count characters in
      // both.
      for (const tyTextChar& c : aChars) sNarrow += c.nCode < 0x80 ? static_cast<char>(c.nCode) : '?';
      for (size_t i = 0; i < aChars.size();) {
        size_t nLen = 0;
        const int nByte = getCtrlCharAt(sNarrow, i, nLen);
        if (nByte >= 0) {
          addChar(m.sSendString, sDisplay, static_cast<unsigned>(nByte));
          i += nLen;
        } else {
          // Any other character is sent as typed, as in the ASCII mode: the
          // low byte of its code alone would be another character.
          m.sSendString += aChars[i].sBytes;
          sDisplay += " " + decToHex2(static_cast<unsigned char>(netToAnsi(aChars[i].sBytes).front()));
          i++;
        }
      }
      break;
    }
    default: break;
  }
  // Added after the trimming and in every entry mode, even to an empty text; the carriage return
  // comes before the line feed.
  if (m.bAddCR) {
    m.sSendString += '\r';
    sDisplay += " 0D";
  }
  if (m.bAddLF) {
    m.sSendString += '\n';
    sDisplay += " 0A";
  }
  // Each byte was written with a blank before it, so the first blank comes off: " 41 0D" becomes
  // "41 0D".
  if (sDisplay.size() > 2 && sDisplay[0] == ' ') sDisplay.erase(0, 1);
  aSubs[pSubPtr].aCtrlSend[static_cast<size_t>(nItemIndex)] = m;
  return sDisplay;
}

std::string buildOSCDisplayInfo(const tySub& rSub, int nItemIndex) {
  // Looked up on the first call and kept for the run, so a later change of language does not reach
  // these two words.
  static const std::string sChannel = Lang("OSC", "channel", "Channel");
  static const std::string sMuteGroup = Lang("OSC", "mg", "Mute Group");
  if (nItemIndex < 0 || nItemIndex >= JIX_MAX_CTRL_SEND) return "";
  const tyCtrlSend& m = rSub.aCtrlSend[static_cast<size_t>(nItemIndex)];
  if (!m.bIsOSC) return "";
  // The item appears as entered, without the lookup that buildNetworkSendString makes; a
  // placeholder hides whatever text is stored.
  const std::string sItem = m.bOSCItemPlaceHolder ? "?" : m.sOSCItemString;
  switch (m.nOSCCmdType) {
    case kOSCMuteChannel: return decodeOSCMuteActionL(m.nOSCMuteAction) + " " + sChannel + " " + sItem;
    case kOSCMuteGroup: return decodeOSCMuteActionL(m.nOSCMuteAction) + " " + sMuteGroup + " " + sItem;
    case kOSCFree: return "OSC " + sItem;
    default: return decodeOSCCmdTypeL(m.nOSCCmdType) + " " + sItem;
  }
}

int getOSCItemNumber(int nNetworkControlPtr, int nOSCCmdType, const std::string& sOSCItemString,
                     bool bOSCItemPlaceHolder) {
  const std::string sItem = trimBlanks(sOSCItemString);
  if (bOSCItemPlaceHolder || sItem.empty() || nNetworkControlPtr < 0) return -1;
  // Names come before numbers, so an item whose name is made of digits is found by that name.
  const int nByName = getX32ItemIndexForName(nNetworkControlPtr, nOSCCmdType, sItem);
  if (nByName >= 0) return nByName;
  if (!IsNumeric(sItem)) return -1;
  const int n = std::atoi(sItem.c_str());
  // Typed channel and group numbers start at 1, the index at 0: "5" gives 4 for a mute, but 5 for
  // a cue, scene or snippet. A mute item typed as "0" gives -1 and so counts as not found.
  return (nOSCCmdType == kOSCMuteChannel || nOSCCmdType == kOSCMuteGroup) ? n - 1 : n;
}
