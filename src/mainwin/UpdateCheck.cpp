// The update-status window: fetches the latest release's version text from
// the server, on request only, and says whether an update is available.
//
// The window appears at once, in front of its owner, saying that the check
// is under way; the check runs on a thread of its own and its answer fills
// the window when it has ended, so a name look-up or a server that never
// answers cannot hold the main thread. The fetch itself, by the system's HTTP client, runs on a
// further thread that writes the version file; the check waits for that
// file 1000 ms, then in 200 ms steps up to 3000 ms more, and a fetch that
// ends after that writes nothing.
#include "mainwin/fmMain.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "control/http.h"
#include "platform/gui/Gui.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::string gsUpdateServer = "http://www.jix.example";

tyWUP gWUP;

namespace {

constexpr const char* kVersionFileName = "jixversion.txt";
constexpr int kMaxReplyBytes = 64 * 1024;  // a version text is a line; more is not a reply
constexpr int kFirstWaitMs = 1000, kLaterWaitMs = 3000, kWaitStepMs = 200;
constexpr int VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;

// The event of window 50 by which the check thread tells the main thread
// that the result is there.
constexpr int kCheckEndedEvent = GUI_EVENT_CUSTOM_BASE + WUP;

// The body of a "200" reply to a GET of the address, redirects followed;
// false for anything else.
bool fetchBody(const std::string& sURL, std::string& sBody) {
  HTTP_Request* r = HTTP_NewRequest(sURL, "GET", "", -1, "");
  if (!r) return false;
  r->nSendTimeout = r->nHeadTimeout = r->nReadTimeout = JIX_UPDATE_CHECK_TIMEOUT_MS;
  r->nBufferSize = kMaxReplyBytes;
  HTTP_SetHeader(r, "User-Agent", std::string("JIX/") + JIX_VERSION);
  bool bOk = HTTP_SendRequest(r) == 1 && HTTP_GetStatus(r) == 200;
  unsigned char aBuf[4096];
  while (bOk && !HTTP_IsComplete(r) && static_cast<int>(sBody.size()) <= kMaxReplyBytes) {
    const int n = HTTP_ReadData(r, aBuf, sizeof aBuf, false);
    if (n == 0 && r->nConnection == 0 && !HTTP_IsComplete(r)) break;  // nothing more can come
    sBody.append(reinterpret_cast<const char*>(aBuf), static_cast<size_t>(n));
  }
  bOk = bOk && HTTP_IsComplete(r) && HTTP_GetStatus(r) == 200 && static_cast<int>(sBody.size()) <= kMaxReplyBytes;
  HTTP_FreeRequest(r);
  return bOk;
}

// One fetch per check; once the check stops waiting, its fetch writes nothing.
struct tyFetch {
  std::mutex mtx;
  bool bAbandoned = false;
};

// The file appears whole or not at all: it is written under another name
// and renamed.
void fetchToFile(std::shared_ptr<tyFetch> pFetch, std::string sURL, std::string sPath) {
  sysNameThisThread("update fetch");
  std::string sBody;
  if (!fetchBody(sURL, sBody)) return;
  std::lock_guard<std::mutex> lock(pFetch->mtx);
  if (pFetch->bAbandoned) return;
  const std::string sPart = sPath + ".part";
  const int fd = createFreshTempFile(sPart, 0600);
  const bool bWritten = fd >= 0 && writeAndClose(fd, sBody);
  std::error_code ec;
  if (bWritten) std::filesystem::rename(sPart, sPath, ec);
  if (!bWritten || ec) std::filesystem::remove(sPart, ec);
}

bool fileExists(const std::string& sPath) {
  std::error_code ec;
  return std::filesystem::exists(sPath, ec);
}

void pauseMs(int nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }

// The waits for the version file: 1000 ms, then, when it is not there yet,
// 200 ms and every further 200 ms until it is or 3000 ms have passed.
void waitForFile(const std::string& sPath) {
  pauseMs(kFirstWaitMs);
  if (fileExists(sPath)) return;
  const auto tLimit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLaterWaitMs);
  do {
    pauseMs(kWaitStepMs);
  } while (!fileExists(sPath) && std::chrono::steady_clock::now() < tLimit);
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
  return updateVersionOfReply(s.str());
}

// Owned by the window it was asked from, which the window system keeps it
// above.
void createfmCheckForUpdates(int nParentWindow) {
  if (guiIsWindow(WUP)) return;
  if (guiIsFont(1)) jixSetGadgetFont(-1, 1);
  const int nWidth = scaledX(382), nHeight = scaledY(260);
  const int nOwner = guiIsWindow(nParentWindow) ? nParentWindow : -1;
  if (!guiOpenWindow(WUP, 0, 0, nWidth, nHeight, Lang("WUP", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE |
                         (nOwner >= 0 ? GUI_WINDOW_WINDOW_CENTERED : GUI_WINDOW_SCREEN_CENTERED),
                     nOwner))
    return;
  registerWindow(WUP, "WUP(fmCheckForUpdates)", nOwner >= 0 ? nOwner : 0);
  const int nMargin = scaledX(12), nInner = nWidth - 2 * nMargin;
  gWUP.lblUpdateStatus = jixTextGadget(nMargin, scaledY(12), nInner, scaledY(15), "", 0, "lblUpdateStatus");
  if (guiIsFont(2)) jixSetGadgetFont(gWUP.lblUpdateStatus, 2);
  gWUP.cntUpdateInfo = jixContainerGadget(nMargin, guiGadgetY(gWUP.lblUpdateStatus) + scaledY(30), nInner,
                                          scaledY(46), 0, "cntUpdateInfo");
  gWUP.lblCurVersionHdg =
      jixTextGadget(0, 0, scaledX(100), scaledY(15), LangColon("WUP", "lblCurVersionHdg"), 0, "lblCurVersionHdg");
  gWUP.lblCurVersion = jixTextGadget(scaledX(100), 0, scaledX(50), scaledY(15), "", 0, "lblCurVersion");
  gWUP.lblUpdVersionHdg = jixTextGadget(0, scaledY(17), scaledX(100), scaledY(15),
                                        LangColon("WUP", "lblUpdVersionHdg"), 0, "lblUpdVersionHdg");
  gWUP.lblUpdVersion = jixTextGadget(scaledX(100), scaledY(17), scaledX(50), scaledY(15), "", 0, "lblUpdVersion");
  jixCloseGadgetList();
  gWUP.cntDownloadInfo = jixContainerGadget(nMargin, guiGadgetY(gWUP.cntUpdateInfo) + guiGadgetHeight(gWUP.cntUpdateInfo),
                                            nInner, scaledY(122), 0, "cntDownloadInfo");
  gWUP.lblDownloadMsg = jixTextGadget(0, 0, nInner, scaledY(90), "", 0, "lblDownloadMsg");
  const std::string sLink = Lang("WUP", "lblDownloadLink");
  gWUP.lblDownloadLink = jixHyperLinkGadget(scaledX(30), scaledY(96), scaledX(200), scaledY(20), sLink, 0xFF0000,
                                            GUI_HYPERLINK_UNDERLINE, "lblDownloadLink");
  guiSetGadgetColor(gWUP.lblDownloadLink, GUI_COLOR_FRONT, 0xFF0000);
  // Its text centred in the container, in whatever language: a longer text
  // moves it left (past the container's edge when wider than it).
  // Half the room is rounded down, also when it is negative.
  const int nRoom = nInner - calcTextWidth(WUP, gWUP.lblDownloadLink, sLink);
  guiResizeGadget(gWUP.lblDownloadLink, nRoom >= 0 ? nRoom / 2 : -((1 - nRoom) / 2), GUI_KEEP, GUI_KEEP, GUI_KEEP);
  jixCloseGadgetList();
  gWUP.btnClose = jixButtonGadget((nWidth - scaledX(84)) / 2, scaledY(225), scaledX(84), scaledY(23),
                                  Lang("Btns", "Close"), GUI_BUTTON_DEFAULT, "btnClose");
  guiAddKeyboardShortcut(WUP, VK_RETURN, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WUP, VK_ESCAPE, JIX_mnuKeyboardEscape);
  setWindowEnabled(WUP, 1);
}

}  // namespace

std::string updateVersionFileURL() { return updateServerAddress() + "/versionfile.txt"; }

std::string updateVersionOfReply(const std::string& sReply) {
  const size_t a = sReply.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const size_t b = sReply.find_last_not_of(" \t\r\n");
  return sReply.substr(a, b - a + 1);
}

bool updateVersionIsNewer(const std::string& sLatest) {
  return versionTextToNumber(JIX_VERSION) < versionTextToNumber(sLatest);
}

namespace {

// In the user's own cache folder: a fixed name in a folder that other users
// may write could be a link that leads the fetch's write elsewhere. Empty
// when the folder cannot be made the user's alone.
std::string versionFilePath() {
  return sysMakePrivateFolder(gsCacheFolderPath) ? gsCacheFolderPath + kVersionFileName : std::string();
}

// The latest version text at the address, fetched into the file at sPath;
// "*1" without a network, "*2" when no file came within the waits.
std::string releaseVersionFrom(const std::string& sURL, const std::string& sPath) {
  if (sPath.empty()) return "*2";
  std::error_code ec;
  // An old file must never count as a reply.
  std::filesystem::remove(sPath, ec);
  std::string sResult = "*1";
  if (netAvailable()) {
    auto pFetch = std::make_shared<tyFetch>();
    std::thread(fetchToFile, pFetch, sURL, sPath).detach();
    waitForFile(sPath);
    {
      std::lock_guard<std::mutex> lock(pFetch->mtx);
      pFetch->bAbandoned = true;
    }
    bool bRead = false;
    sResult = readTrimmedFile(sPath, bRead);
    if (!bRead) sResult = "*2";
  }
  std::filesystem::remove(sPath, ec);
  return sResult;
}

// The check in progress: one at a time, its result kept for the main thread.
// The check's thread itself says that it has ended: the event that then
// asks for the result to be shown can be dropped by another wait (a message
// box's), and a check under way for ever would answer no later request.
struct tyCheck {
  std::mutex mtx;
  bool bRunning = false;   // the check's thread is at work
  bool bUntaken = false;   // its result waits for its event
  std::string sResult;
};
// Never destroyed, so a check thread still running at exit finds it.
tyCheck& check() {
  static tyCheck* p = new tyCheck;
  return *p;
}

// The result line, in bold, is one line for English; a longer translation
// wraps onto a second line in the room above the versions, so that it keeps
// the window's margins rather than being widened to the window's edges.
void setStatusLine(const std::string& sText) {
  const int n = gWUP.lblUpdateStatus;
  guiSetGadgetText(n, sText);
  const int nRoom = guiGadgetY(gWUP.cntUpdateInfo) - guiGadgetY(n);
  const int nHeight = std::clamp(guiCaptionHeight(n, guiGadgetWidth(n)), scaledY(15), std::max(scaledY(15), nRoom));
  if (nHeight != guiGadgetHeight(n)) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, GUI_KEEP, nHeight);
}

// The window, modal over the others, says that the check is under way.
void showChecking(int nParentWindow) {
  if (!guiIsWindow(WUP)) createfmCheckForUpdates(nParentWindow);
  if (!guiIsWindow(WUP)) return;
  setStatusLine(Lang("WUP", "Checking"));
  setVisible(gWUP.cntUpdateInfo, 0);
  setVisible(gWUP.cntDownloadInfo, 0);
  unstickSplashWindow();
  if (!gaWindowProps[WUP].bModal) setWindowModal(WUP, 1);
  gaWindowProps[WUP].nParentWindowNo = nParentWindow;
  setWindowVisible(WUP, 1);
  guiSetActiveWindow(WUP);
}

// The answer, in the window the check opened; none when the user has closed
// it meanwhile.
void showCheckResult(const std::string& sLatest) {
  if (!guiIsWindow(WUP)) return;
  const std::string sCurrVersion = JIX_VERSION;
  if (sLatest == "*1" || sLatest == "*2") {
    setStatusLine(Lang("WUP", "CannotCheck"));
    setVisible(gWUP.cntUpdateInfo, 0);
    setVisible(gWUP.cntDownloadInfo, 0);
  } else {
    guiSetGadgetText(gWUP.lblCurVersion, sCurrVersion);
    guiSetGadgetText(gWUP.lblUpdVersion, sLatest);
    setVisible(gWUP.cntUpdateInfo, 1);
    const bool bNewer = updateVersionIsNewer(sLatest);
    setStatusLine(Lang("WUP", bNewer ? "UpdateAvailable" : "UpToDate"));
    setVisible(gWUP.cntDownloadInfo, bNewer ? 1 : 0);
  }
  setWindowVisible(WUP, 1);
  guiSetActiveWindow(WUP);
}

void takeCheckResult() {
  tyCheck& c = check();
  std::string sLatest;
  {
    std::lock_guard<std::mutex> lock(c.mtx);
    // A check started since answers with its own event.
    if (c.bRunning || !c.bUntaken) return;
    c.bUntaken = false;
    sLatest = c.sResult;
  }
  showCheckResult(sLatest);
}

}  // namespace

std::string WUP_GetCurrentReleaseVersion() {
  return releaseVersionFrom(updateVersionFileURL(), versionFilePath());
}

void WUP_Form_Show(int nParentWindow) {
  tyCheck& c = check();
  bool bUnderWay = false;
  {
    std::lock_guard<std::mutex> lock(c.mtx);
    bUnderWay = c.bRunning;
    c.bRunning = c.bUntaken = true;
  }
  showChecking(nParentWindow);
  if (bUnderWay) return;  // the check under way answers in the window
  // The preferences are read here: only the main thread reads them.
  const std::string sURL = updateVersionFileURL();
  const std::string sPath = versionFilePath();
  std::thread([sURL, sPath] {
    sysNameThisThread("update check");
    const std::string sResult = releaseVersionFrom(sURL, sPath);
    {
      std::lock_guard<std::mutex> lock(check().mtx);
      check().sResult = sResult;
      check().bRunning = false;
    }
    tyGuiEvent ev;
    ev.kind = kCheckEndedEvent;
    ev.window = WUP;
    guiPostEvent(ev);
  }).detach();
}

bool updateCheckRunning() {
  std::lock_guard<std::mutex> lock(check().mtx);
  return check().bRunning || check().bUntaken;
}

void WUP_Form_Unload() {
  if (!guiIsWindow(WUP)) return;
  unsetWindowModal(WUP);
  jixCloseWindow(WUP);
  gWUP = tyWUP();
}

void WUP_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WUP) return;
  if (ev.kind == kCheckEndedEvent) {
    takeCheckResult();
  } else if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WUP_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == JIX_mnuKeyboardReturn || ev.menu == JIX_mnuKeyboardEscape) WUP_Form_Unload();
  } else if (ev.kind == GUI_EVENT_GADGET && ev.type == GUI_TYPE_LEFT_CLICK) {
    if (ev.gadget == gWUP.btnClose && gWUP.btnClose)
      WUP_Form_Unload();
    else if (ev.gadget == gWUP.lblDownloadLink && gWUP.lblDownloadLink)
      OpenURL(updateServerAddress() + "/mem_download.php");
  }
}
