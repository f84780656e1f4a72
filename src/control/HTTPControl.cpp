#include "control/HTTPControl.h"

#include "common/StringUtils.h"
#include "control/http.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Lang.h"

namespace {
// A reply is read up to the 4096-byte read that reaches this many characters.
constexpr int kHTTPReplyLimit = 1048576;
}  // namespace

tyHTTPControl grHTTPControl;

std::string buildHTTPDevDesc(tyHTTPControl& rHTTP) {
  rHTTP.sHTTPDevDesc = Lang("DevType", "HTTPRequest");
  return rHTTP.sHTTPDevDesc;
}

std::string buildHTTPSendString(int pSubPtr, int nMsg, bool bPrimaryFile) {
  if (pSubPtr < 0 || nMsg < 0 || nMsg >= JIX_MAX_CTRL_SEND) return "";
  tySub& s = bPrimaryFile ? aSub[pSubPtr] : a2ndSub[pSubPtr];
  tyCtrlSend& m = s.aCtrlSend[static_cast<size_t>(nMsg)];
  if (!m.bHTTPSend) return "";
  const tyProd& rProd = bPrimaryFile ? grProd : gr2ndProd;
  m.sSendString.clear();
  for (const tyCtrlSendLogicalDev& d : rProd.aCtrlSendLogicalDevs) {
    if (d.sLogicalDev == m.sCMLogicalDev && d.nDevType == m.nCSDevType) {
      m.sSendString = trimBlanks(d.sHTTPStart);
      break;
    }
  }
  // Nothing goes between the two parts and nothing is encoded here: the
  // client encodes the path when it takes the address.
  m.sSendString += trimBlanks(m.sEnteredString);
  return m.sSendString;
}

std::string sendHTTPString(const std::string& sText) {
  int nStatus = 0;
  return sendHTTPString(sText, nStatus);
}

std::string sendHTTPString(const std::string& sText, int& nStatus, int nSendTimeoutMs,
                           const std::function<void()>& fnSent) {
  nStatus = 0;
  if (sText.empty()) return "";
  return SimpleHTTP_GET(sText, kHTTPReplyLimit, nStatus, nSendTimeoutMs, fnSent);
}
