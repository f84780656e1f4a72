// The update-status window: fetches the latest release's version text from
// the server, on request only, and says whether an update is available.
//
// The fetch is a plain HTTP/1.0 GET made on a thread of its own, so that a
// name look-up or a server that never answers cannot hold the main thread:
// the main thread waits for it at most JIX_UPDATE_CHECK_TIMEOUT_MS and then
// counts the check as failed. A fetch that finishes later is discarded.
#include "mainwin/fmMain.h"
#include "mainwin/Pending.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::string gsUpdateServer = "http://www.jix.example";

namespace {

constexpr const char* kVersionFileName = "jixversion.txt";
constexpr int kMaxReplyBytes = 64 * 1024;  // a version text is a line; more is not a reply
constexpr int VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;

struct tyWUP {
  int lblUpdateStatus = 0;
  int cntUpdateInfo = 0;
  int lblCurVersionHdg = 0, lblCurVersion = 0;
  int lblUpdVersionHdg = 0, lblUpdVersion = 0;
  int cntDownloadInfo = 0;
  int lblDownloadLink = 0;
  int btnClose = 0;
};
tyWUP gWUP;

struct tyURL {
  std::string sHost, sPort = "80", sPath = "/";
};

// "http://host[:port][/path]"; false for any other form (no other scheme is
// fetched).
bool parseHttpURL(const std::string& sURL, tyURL& r) {
  const std::string sScheme = "http://";
  if (sURL.compare(0, sScheme.size(), sScheme) != 0) return false;
  std::string sRest = sURL.substr(sScheme.size());
  const size_t nSlash = sRest.find('/');
  std::string sHostPort = sRest.substr(0, nSlash);
  if (nSlash != std::string::npos) r.sPath = sRest.substr(nSlash);
  const size_t nColon = sHostPort.rfind(':');
  if (nColon != std::string::npos) {
    r.sPort = sHostPort.substr(nColon + 1);
    sHostPort.erase(nColon);
  }
  r.sHost = sHostPort;
  return !r.sHost.empty() && !r.sPort.empty();
}

int64_t msLeft(std::chrono::steady_clock::time_point tDeadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(tDeadline - std::chrono::steady_clock::now())
      .count();
}

bool waitFor(int fd, short nEvents, std::chrono::steady_clock::time_point tDeadline) {
  pollfd p{fd, nEvents, 0};
  for (;;) {
    const int64_t nLeft = msLeft(tDeadline);
    if (nLeft <= 0) return false;
    const int rc = ::poll(&p, 1, static_cast<int>(nLeft));
    if (rc > 0) return true;
    if (rc == 0 || errno != EINTR) return false;
  }
}

// Connects to one of the host's addresses before the deadline; -1 when none answers.
int connectBefore(const tyURL& rURL, std::chrono::steady_clock::time_point tDeadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* pList = nullptr;
  if (::getaddrinfo(rURL.sHost.c_str(), rURL.sPort.c_str(), &hints, &pList) != 0) return -1;
  int fd = -1;
  for (addrinfo* p = pList; p && fd < 0; p = p->ai_next) {
    fd = ::socket(p->ai_family, p->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, p->ai_protocol);
    if (fd < 0) continue;
    bool bOk = ::connect(fd, p->ai_addr, p->ai_addrlen) == 0;
    if (!bOk && errno == EINPROGRESS && waitFor(fd, POLLOUT, tDeadline)) {
      int nErr = 0;
      socklen_t nLen = sizeof nErr;
      bOk = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &nErr, &nLen) == 0 && nErr == 0;
    }
    if (!bOk) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(pList);
  return fd;
}

bool sendAll(int fd, const std::string& s, std::chrono::steady_clock::time_point tDeadline) {
  size_t nSent = 0;
  while (nSent < s.size()) {
    if (!waitFor(fd, POLLOUT, tDeadline)) return false;
    const ssize_t n = ::send(fd, s.data() + nSent, s.size() - nSent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) nSent += static_cast<size_t>(n);
  }
  return true;
}

// The body of a "200" reply to a GET of the address; false for anything else.
bool httpGet(const std::string& sURL, std::chrono::steady_clock::time_point tDeadline, std::string& sBody) {
  tyURL rURL;
  if (!parseHttpURL(sURL, rURL)) return false;
  const int fd = connectBefore(rURL, tDeadline);
  if (fd < 0) return false;
  const std::string sRequest = "GET " + rURL.sPath + " HTTP/1.0\r\nHost: " + rURL.sHost +
                               "\r\nUser-Agent: JIX/" + JIX_VERSION + "\r\nConnection: close\r\n\r\n";
  std::string sReply;
  bool bOk = sendAll(fd, sRequest, tDeadline);
  while (bOk && static_cast<int>(sReply.size()) <= kMaxReplyBytes) {
    if (!waitFor(fd, POLLIN, tDeadline)) {
      bOk = false;
      break;
    }
    char aBuf[4096];
    const ssize_t n = ::recv(fd, aBuf, sizeof aBuf, 0);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      bOk = false;
      break;
    }
    sReply.append(aBuf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!bOk || static_cast<int>(sReply.size()) > kMaxReplyBytes) return false;
  const size_t nHeadEnd = sReply.find("\r\n\r\n");
  if (nHeadEnd == std::string::npos) return false;
  std::istringstream status(sReply.substr(0, sReply.find("\r\n")));
  std::string sProtocol;
  int nStatus = 0;
  status >> sProtocol >> nStatus;
  if (sProtocol.compare(0, 5, "HTTP/") != 0 || nStatus != 200) return false;
  sBody = sReply.substr(nHeadEnd + 4);
  return true;
}

// One fetch at a time is current; a fetch the main thread stopped waiting
// for writes nothing.
struct tyFetch {
  std::mutex mtx;
  std::condition_variable cv;
  bool bDone = false;
  std::atomic<bool> bAbandoned{false};
};

void fetchToFile(std::shared_ptr<tyFetch> pFetch, std::string sURL, std::string sPath,
                 std::chrono::steady_clock::time_point tDeadline) {
  std::string sBody;
  if (httpGet(sURL, tDeadline, sBody)) {
    std::lock_guard<std::mutex> lock(pFetch->mtx);
    if (!pFetch->bAbandoned) {
      std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
      out << sBody;
    }
  }
  std::lock_guard<std::mutex> lock(pFetch->mtx);
  pFetch->bDone = true;
  pFetch->cv.notify_all();
}

}  // namespace

std::string updateServerAddress() {
  std::string sServer;
  if (gbPrefsOpen) {
    iniSelectGroup("GeneralOptions");
    sServer = iniReadString("UpdateServer", "");
    iniSelectGroup(gsPrefsGroup);
  } else if (iniOpen(prefsFilePath())) {
    iniSelectGroup("GeneralOptions");
    sServer = iniReadString("UpdateServer", "");
    iniClose();
  }
  sServer = trimBlanks(sServer);
  if (sServer.empty()) sServer = gsUpdateServer;
  while (!sServer.empty() && sServer.back() == '/') sServer.pop_back();
  return sServer;
}

namespace {

std::string readTrimmedFile(const std::string& sPath, bool& bRead) {
  std::ifstream in(sPath, std::ios::binary);
  bRead = static_cast<bool>(in);
  if (!bRead) return "";
  std::ostringstream s;
  s << in.rdbuf();
  std::string sText = s.str();
  const size_t a = sText.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const size_t b = sText.find_last_not_of(" \t\r\n");
  return sText.substr(a, b - a + 1);
}

void createfmCheckForUpdates() {
  const int nWidth = scaledX(360), nHeight = scaledY(190);
  if (!guiOpenWindow(WUP, 0, 0, nWidth, nHeight, Lang("WUP", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED))
    return;
  registerWindow(WUP, "WUP(fmCheckForUpdates)", 0);
  const int nMargin = scaledX(12), nInner = nWidth - 2 * nMargin;
  gWUP.lblUpdateStatus = jixTextGadget(nMargin, scaledY(12), nInner, scaledY(34), "", GUI_TEXT_CENTER,
                                       "lblUpdateStatus");
  gWUP.cntUpdateInfo = jixContainerGadget(nMargin, scaledY(50), nInner, scaledY(44), 0, "cntUpdateInfo");
  const int nHdgWidth = nInner / 2;
  gWUP.lblCurVersionHdg = jixTextGadget(0, 0, nHdgWidth, scaledY(18), Lang("WUP", "lblCurVersionHdg"),
                                        GUI_TEXT_RIGHT, "lblCurVersionHdg");
  gWUP.lblCurVersion = jixTextGadget(nHdgWidth + scaledX(8), 0, nHdgWidth - scaledX(8), scaledY(18), "", 0,
                                     "lblCurVersion");
  gWUP.lblUpdVersionHdg = jixTextGadget(0, scaledY(22), nHdgWidth, scaledY(18), Lang("WUP", "lblUpdVersionHdg"),
                                        GUI_TEXT_RIGHT, "lblUpdVersionHdg");
  gWUP.lblUpdVersion = jixTextGadget(nHdgWidth + scaledX(8), scaledY(22), nHdgWidth - scaledX(8), scaledY(18),
                                     "", 0, "lblUpdVersion");
  jixCloseGadgetList();
  gWUP.cntDownloadInfo = jixContainerGadget(nMargin, scaledY(100), nInner, scaledY(24), 0, "cntDownloadInfo");
  gWUP.lblDownloadLink = jixHyperLinkGadget(0, 0, nInner, scaledY(20), Lang("WUP", "lblDownloadLink"), 0xFF0000,
                                            GUI_HYPERLINK_UNDERLINE, "lblDownloadLink");
  jixCloseGadgetList();
  gWUP.btnClose = jixButtonGadget((nWidth - scaledX(90)) / 2, nHeight - scaledY(40), scaledX(90), scaledY(26),
                                  Lang("WUP", "btnClose"), 0, "btnClose");
  guiAddKeyboardShortcut(WUP, VK_RETURN, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WUP, VK_ESCAPE, JIX_mnuKeyboardEscape);
}

}  // namespace

std::string updateVersionFileURL() { return updateServerAddress() + "/versionfile.txt"; }

std::string WUP_GetCurrentReleaseVersion() {
  const std::string sPath = gsTempFolderPath + kVersionFileName;
  std::error_code ec;
  // An old file must never count as a reply.
  std::filesystem::remove(sPath, ec);
  std::string sResult;
  tyURL rURL;
  const std::string sURL = updateVersionFileURL();
  if (!parseHttpURL(sURL, rURL)) {
    sResult = "*1";  // not an address this program can fetch
  } else {
    const auto tDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(JIX_UPDATE_CHECK_TIMEOUT_MS);
    auto pFetch = std::make_shared<tyFetch>();
    std::thread(fetchToFile, pFetch, sURL, sPath, tDeadline).detach();
    {
      std::unique_lock<std::mutex> lock(pFetch->mtx);
      if (!pFetch->cv.wait_until(lock, tDeadline + std::chrono::milliseconds(100), [&] { return pFetch->bDone; }))
        pFetch->bAbandoned = true;
    }
    bool bRead = false;
    sResult = readTrimmedFile(sPath, bRead);
    if (!bRead) sResult = "*2";
  }
  std::filesystem::remove(sPath, ec);
  return sResult;
}

void WUP_Form_Show(int nParentWindow) {
  if (!guiIsWindow(WUP)) createfmCheckForUpdates();
  if (!guiIsWindow(WUP)) return;
  const std::string sCurrVersion = JIX_VERSION;
  const std::string sLatest = WUP_GetCurrentReleaseVersion();
  if (sLatest == "*1" || sLatest == "*2") {
    guiSetGadgetText(gWUP.lblUpdateStatus, Lang("WUP", "CannotCheck"));
    setVisible(gWUP.cntUpdateInfo, 0);
    setVisible(gWUP.cntDownloadInfo, 0);
  } else {
    guiSetGadgetText(gWUP.lblCurVersion, sCurrVersion);
    guiSetGadgetText(gWUP.lblUpdVersion, sLatest);
    setVisible(gWUP.cntUpdateInfo, 1);
    const bool bNewer = versionTextToNumber(sCurrVersion) < versionTextToNumber(sLatest);
    guiSetGadgetText(gWUP.lblUpdateStatus, Lang("WUP", bNewer ? "UpdateAvailable" : "UpToDate"));
    setVisible(gWUP.cntDownloadInfo, bNewer ? 1 : 0);
  }
  unstickSplashWindow();
  setWindowModal(WUP, 1);
  gaWindowProps[WUP].nParentWindowNo = nParentWindow;
  setWindowVisible(WUP, 1);
  guiSetActiveWindow(WUP);
}

void WUP_Form_Unload() {
  if (!guiIsWindow(WUP)) return;
  unsetWindowModal(WUP);
  jixCloseWindow(WUP);
  gWUP = tyWUP();
}

void WUP_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WUP) return;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WUP_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == JIX_mnuKeyboardReturn || ev.menu == JIX_mnuKeyboardEscape) WUP_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET) {
    if (ev.gadget == gWUP.btnClose && gWUP.btnClose)
      WUP_Form_Unload();
    else if (ev.gadget == gWUP.lblDownloadLink && gWUP.lblDownloadLink)
      OpenURL(updateServerAddress() + "/mem_download.php");
  }
}
