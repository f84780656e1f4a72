// The remote-app servers, the change bits that the app's status request
// reports, and the computer's addresses for setting up the app.
#include "control/RemoteApp.h"

#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>

#include "common/Codecs.h"
#include "control/OSCSend.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/net/Net.h"
#include "playback/WorkerThreads.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tyRAI grRAI;
std::atomic<int32_t> gnRAIStatus{0};

void flagRemoteAppChange(int nBit) { gnRAIStatus |= nBit; }

// Sections of the configuration report: a header line (not indented) and
// its indented lines; only sections holding an IPv4 line are kept.
std::string buildIPInfoReport(const std::string& sToolOutput) {
  std::string sReport, sSection;
  bool bHeaderExpected = true, bMarked = false;
  auto endSection = [&]() {
    if (!bMarked) return;
    if (!sReport.empty()) sReport += "\n";
    sReport += sSection;
  };
  std::istringstream in(sToolOutput);
  for (std::string sLine; std::getline(in, sLine);) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    if (sLine.size() <= 1) continue;
    const bool bIndented = sLine[0] == ' ' || sLine[0] == '\t';
    if (bHeaderExpected) {
      if (bIndented) continue;
      sSection = sLine + "\n";
      bMarked = false;
      bHeaderExpected = false;
      continue;
    }
    if (!bIndented) {
      endSection();
      sSection = sLine + "\n";
      bMarked = false;
      continue;
    }
    sSection += sLine + "\n";
    std::string sLower = sLine;
    for (char& c : sLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sLower.find("ipv4") != std::string::npos) bMarked = true;
  }
  if (!bHeaderExpected) endSection();
  return sReport;
}

// ---- The servers.
namespace {

const std::string kRAIProc = "RAI_Init";

// Makes or reuses a server's table entry and fills it. The entry of an
// earlier start is reused only while it is still a remote-app entry (other
// than nOther, the other server's): a table cleared since may have handed
// its slot to a device, or not count it among its entries.
int fillServerEntry(int nPtr, int nOther, int nServer, int nPort, int nProtocol) {
  const bool bOwn = nPtr >= 0 && nPtr <= gnLastNetworkControl && nPtr < static_cast<int>(gaNetworkControl.size()) &&
                    nPtr != nOther && gaNetworkControl[static_cast<size_t>(nPtr)].bExists &&
                    gaNetworkControl[static_cast<size_t>(nPtr)].bRAIDev;
  if (!bOwn) nPtr = getBlankNetworkControlEntry();
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nPtr)];
  e.bExists = true;
  e.bRAIDev = true;
  e.nDevType = 11;
  e.nDevNo = -1;
  e.nNetworkRole = 1;
  e.nNetworkProtocol = nProtocol;
  e.nLocalPort = nPort;
  e.nServerConnection = nServer;
  e.bNetworkDevInitialized = true;
  ++gnNetworkServerCount;
  return nPtr;
}

// Closes one of the two servers and clears what names it.
void closeServer(int& nServer, std::atomic<int>& nClient, int nPtr) {
  if (nServer == 0) return;
  const int nOldClient = nClient;
  netClose(nServer);
  if (nPtr >= 0 && nPtr < static_cast<int>(gaNetworkControl.size())) {
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nPtr)];
    if (e.nServerConnection == nServer) {
      e.nServerConnection = 0;
      if (nOldClient != 0 && e.nClientConnection == nOldClient) e.nClientConnection = 0;
      e.bNetworkDevInitialized = false;
    }
  }
  logFreeHandle(nServer, "RAI_Terminate");
  if (nOldClient) logFreeHandle(nOldClient, "RAI_Terminate");
  nServer = 0;
  nClient = 0;
  if (gnNetworkServerCount > 0) --gnNetworkServerCount;
}

}  // namespace

int RAI_Init() {
  const int nProtocol = grRAIOptions.nNetworkProtocol == 1 ? NET_UDP : NET_TCP;
  const int nPort = grRAIOptions.nLocalPort;
  if (!netAvailable()) {
    grRAI.bRAIStarted = false;
    return 0;
  }
  for (;;) {
    grRAI.nServer = netCreateServer(nPort, nProtocol, "");
    if (grRAI.nServer) break;
    const std::string sText = LangWithParams("Network", "CannotOpenServer", decodeNetworkProtocol(nProtocol),
                                             std::to_string(nPort));
    // No is the default: a box that nobody answers (no display, unattended)
    // takes it, where Yes would ask again for as long as the port is held.
    if (jixMessageRequester(Lang("RAI", "RAI"), sText, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
      grRAI.bRAIStarted = false;
      return 0;
    }
  }
  logNewHandle(13, grRAI.nServer, kRAIProc);
  grRAI.nPushServer = netCreateServer(nPort + 1, nProtocol, "");
  if (grRAI.nPushServer) logNewHandle(13, grRAI.nPushServer, kRAIProc);
  grRAI.nNetworkControlPtr =
      fillServerEntry(grRAI.nNetworkControlPtr, grRAI.nPushNetworkControlPtr, grRAI.nServer, nPort, nProtocol);
  if (grRAI.nPushServer)
    grRAI.nPushNetworkControlPtr =
        fillServerEntry(grRAI.nPushNetworkControlPtr, grRAI.nNetworkControlPtr, grRAI.nPushServer, nPort + 1, nProtocol);
  grRAI.bRAIStarted = true;
  if (getThreadState(JIX_THREAD_NETWORK) != JIX_THREAD_STATE_ACTIVE) createOrResumeAThread(JIX_THREAD_NETWORK);
  return 1;
}

void RAI_Terminate() {
  if (!grRAI.bRAIStarted) return;
  const int nPush = grRAI.nPushNetworkControlPtr;
  if (grRAI.nPushServer && grRAI.nPushClientConnection && nPush >= 0 &&
      nPush < static_cast<int>(gaNetworkControl.size())) {
    sendOSCMessage(nPush, "/disconnecting\n", "", 0.0f, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  closeServer(grRAI.nServer, grRAI.nClientConnection, grRAI.nNetworkControlPtr);
  closeServer(grRAI.nPushServer, grRAI.nPushClientConnection, grRAI.nPushNetworkControlPtr);
  grRAI.bAppConnected = false;
  grRAI.bRAIStarted = false;
}

std::string buildCompIPAddressesText() {
  std::string s;
  for (const std::string& sAddr : netLocalIPv4Addresses()) {
    if (sAddr == "127.0.0.1") continue;
    if (!s.empty()) s += "\n";
    s += Lang("Network", "IPAddr") + ": " + sAddr;
  }
  if (!s.empty() || netAvailable()) s += "\n\n" + Lang("Network", "MoreInfo");
  return s;
}

void displayCompIPAddresses() {
  const int nWindow = guiGetActiveWindow();
  const std::string sText = netAvailable() ? buildCompIPAddressesText() : "";
  unstickSplashWindow();
  if (jixMessageRequester(Lang("Network", "CompIPAddresses"), sText, MB_YESNO) == IDYES) showMoreInfoForCompIPAddresses();
  if (nWindow >= 0 && guiIsWindow(nWindow)) guiSetActiveWindow(nWindow);
}

void showMoreInfoForCompIPAddresses() {
  jixMessageRequester(Lang("WOP", "btnRAIIPInfo"), buildIPInfoReport(netIPConfigReport()), MB_OK);
}
