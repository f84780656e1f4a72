// Starting the window system without Qt's abort when no display can be
// opened, and the program's icon.
#include "GuiInternal.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The value of a window-system option ("-platform x" or "--platform x").
std::string optionValue(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i) {
    const char* a = argv[i];
    if (a[0] == '-' && a[1] == '-') ++a;
    if (std::strcmp(a + 1, name) == 0 && a[0] == '-') return argv[i + 1];
  }
  return "";
}

// "wayland;xcb:opt=1" -> {"wayland", "xcb"}
std::vector<std::string> platformNames(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    name = name.substr(0, name.find(':'));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// The check's connection stays open until the window system has connected:
// an X server with no other client resets when its last client leaves, and
// while it resets it refuses the window system's own connection.
xcb_connection_t* gCheckConnection = nullptr;

void releaseCheckConnection() {
  if (gCheckConnection) xcb_disconnect(gCheckConnection);
  gCheckConnection = nullptr;
}

bool x11Opens(const std::string& display, std::string& why) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (ok) {
    releaseCheckConnection();
    gCheckConnection = c;
  } else if (c) {
    xcb_disconnect(c);
  }
  if (!ok) why = "cannot open the X display \"" + display + "\"";
  return ok;
}

bool waylandOpens(std::string& why) {
  std::string name = envText("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  const std::string path = name[0] == '/' ? name : envText("XDG_RUNTIME_DIR") + "/" + name;
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  bool ok = false;
  if (path.size() < sizeof addr.sun_path) {
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) close(fd);
  }
  if (!ok) why = "cannot open the Wayland display \"" + name + "\"";
  return ok;
}

// Platforms that need no display server are taken as usable; what they
// cannot do is left to Qt, whose failure still ends in our own message.
bool platformOpens(const std::string& name, const std::string& display, std::string& why) {
  if (name == "xcb") return x11Opens(display, why);
  if (name == "wayland" || name.rfind("wayland-", 0) == 0) return waylandOpens(why);
  return true;
}

void (*gOnFatal)(const std::string&) = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

// Warnings of Qt that tell the user nothing: what the offscreen platform
// cannot do to a window, and the stand-in folder Qt takes for a session that
// has no runtime folder.
bool isQtNoise(QtMsgType type, const QString& msg) {
  return type == QtWarningMsg && (msg.startsWith(QLatin1String("This plugin does not support")) ||
                                  msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")));
}

// Qt ends a failed platform start with qFatal, which aborts: the caller's
// message and exit are taken instead. Qt's noise is dropped; everything else
// goes on as before.
void programMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type == QtFatalMsg && gOnFatal) gOnFatal(msg.toStdString());
  if (isQtNoise(type, msg)) return;
  if (gPreviousHandler) gPreviousHandler(type, context, msg);
}

}  // namespace

std::string guiDisplayProblem(int argc, char** argv) {
  std::string display = optionValue(argc, argv, "display");
  if (display.empty()) display = envText("DISPLAY");
  std::string list = optionValue(argc, argv, "platform");
  if (list.empty()) list = envText("QT_QPA_PLATFORM");
  std::vector<std::string> names = platformNames(list);
  if (names.empty()) {
    // As guiStart chooses: no display at all means offscreen.
    if (display.empty() && envText("WAYLAND_DISPLAY").empty()) return "";
    if (!display.empty()) names.push_back("xcb");
    if (!envText("WAYLAND_DISPLAY").empty()) names.push_back("wayland");
  }
  std::string why;
  for (const std::string& name : names)
    if (platformOpens(name, display, why)) return "";
  return why;
}

bool guiStartOrFail(int& argc, char** argv, void (*onFatal)(const std::string&)) {
  gOnFatal = onFatal;
  static bool bInstalled = false;
  if (!bInstalled) gPreviousHandler = qInstallMessageHandler(programMessageHandler);
  bInstalled = true;
  const bool ok = guiStart(argc, argv);
  releaseCheckConnection();
  gOnFatal = nullptr;
  return ok;
}

bool guiSetProgramIcon(const void* data, size_t size) {
  if (!QCoreApplication::instance()) return false;
  const QImage img = guiint::guiDecodeImageData(data, size);
  if (img.isNull()) return false;
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(img)));
  return true;
}

int guiProgramIconWidth() {
  if (!QCoreApplication::instance()) return 0;
  const QIcon icon = QApplication::windowIcon();
  int w = 0;
  for (const QSize& s : icon.availableSizes()) w = std::max(w, s.width());
  return w;
}
