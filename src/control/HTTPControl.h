#pragma once
// Control sends to HTTP devices: each item's request address (the device's
// common start followed by the item's own text), its GET through the
// system's HTTP client, and the description HTTP devices show.
#include <functional>
#include <string>

#include "control/http.h"

// The single HTTP request control record: HTTP devices have no port or
// address of their own.
struct tyHTTPControl {
  bool bInUse{};
  int nDevMapId{-1};
  int nDevType{-1};
  std::string sHTTPDevDesc{};
};
extern tyHTTPControl grHTTPControl;
// Sets and returns the description of HTTP devices ("HTTP Request").
std::string buildHTTPDevDesc(tyHTTPControl& rHTTP);

// The request address of item nMsg of a control-send sub-cue (of the second
// production when bPrimaryFile is false), also kept in its sSendString;
// empty for an item that is not an HTTP send, and for pSubPtr < 0.
std::string buildHTTPSendString(int pSubPtr, int nMsg, bool bPrimaryFile);

// Sends the address as a GET and returns the reply body ("" for an empty
// address, which sends nothing, and for a failed request). The status, the
// HTTP status or the client's negative failure code, is left in
// gnSimpleHTTPStatus (control/http.h).
std::string sendHTTPString(const std::string& sText);
// The same, with this request's status in nStatus (0 for an empty address),
// and at most nSendTimeoutMs for its connect and send (none left: nothing
// is sent and the request fails with HTTP_TIMED_OUT); fnSent is called
// once the request is written.
std::string sendHTTPString(const std::string& sText, int& nStatus, int nSendTimeoutMs = HTTP_SEND_TIMEOUT_MS,
                           const std::function<void()>& fnSent = {});
