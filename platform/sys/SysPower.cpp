// Keeping the computer and its display awake. A Linux desktop honours two
// requests on D-Bus: the login manager's inhibitor locks (sleep, and idle for
// the desktops that watch it) and the desktop's own screen-saver inhibit,
// which GNOME, KDE and Xfce all serve. Both are asked through libdbus, loaded
// at run time, so the program runs where neither the library nor a bus is
// present; then the request is simply not held.
#include "Sys.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The parts of libdbus's interface used here (a stable C interface).
struct DBusConnection;
struct DBusMessage;
struct DBusError {
  const char* name;
  const char* message;
  unsigned int dummy1 : 1;
  unsigned int dummy2 : 1;
  unsigned int dummy3 : 1;
  unsigned int dummy4 : 1;
  unsigned int dummy5 : 1;
  void* padding1;
};
constexpr int kTypeInvalid = 0;
constexpr int kTypeString = 's';
constexpr int kTypeUint32 = 'u';
constexpr int kTypeUnixFd = 'h';
// The longest a request may wait for its service (ms): a missing service
// answers at once; this only bounds a bus that hangs.
constexpr int kReplyTimeoutMs = 1000;

struct tyDBusLib {
  bool bTried = false;
  void* pLib = nullptr;
  void (*errorInit)(DBusError*) = nullptr;
  void (*errorFree)(DBusError*) = nullptr;
  DBusConnection* (*openPrivate)(const char*, DBusError*) = nullptr;
  unsigned (*busRegister)(DBusConnection*, DBusError*) = nullptr;
  void (*setExitOnDisconnect)(DBusConnection*, unsigned) = nullptr;
  void (*closeConnection)(DBusConnection*) = nullptr;
  void (*unrefConnection)(DBusConnection*) = nullptr;
  DBusMessage* (*newMethodCall)(const char*, const char*, const char*, const char*) = nullptr;
  unsigned (*appendArgs)(DBusMessage*, int, ...) = nullptr;
  DBusMessage* (*sendWithReplyAndBlock)(DBusConnection*, DBusMessage*, int, DBusError*) = nullptr;
  unsigned (*getArgs)(DBusMessage*, DBusError*, int, ...) = nullptr;
  void (*unrefMessage)(DBusMessage*) = nullptr;
};

std::mutex gPowerMutex;
tyDBusLib gDBus;
uint32_t gnExecutionState = SYS_ES_CONTINUOUS;
int gnSleepLockFd = -1;                    // the login manager's inhibitor lock, -1 none
DBusConnection* gpSaverConnection = nullptr;  // kept open: the inhibit lasts while it does
uint32_t gnSaverCookie = 0;

template <class F>
void bind(F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(gDBus.pLib, name));
}

bool loadDBus() {
  if (gDBus.bTried) return gDBus.pLib != nullptr;
  gDBus.bTried = true;
  gDBus.pLib = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!gDBus.pLib) return false;
  bind(gDBus.errorInit, "dbus_error_init");
  bind(gDBus.errorFree, "dbus_error_free");
  bind(gDBus.openPrivate, "dbus_connection_open_private");
  bind(gDBus.busRegister, "dbus_bus_register");
  bind(gDBus.setExitOnDisconnect, "dbus_connection_set_exit_on_disconnect");
  bind(gDBus.closeConnection, "dbus_connection_close");
  bind(gDBus.unrefConnection, "dbus_connection_unref");
  bind(gDBus.newMethodCall, "dbus_message_new_method_call");
  bind(gDBus.appendArgs, "dbus_message_append_args");
  bind(gDBus.sendWithReplyAndBlock, "dbus_connection_send_with_reply_and_block");
  bind(gDBus.getArgs, "dbus_message_get_args");
  bind(gDBus.unrefMessage, "dbus_message_unref");
  const bool bComplete = gDBus.errorInit && gDBus.errorFree && gDBus.openPrivate && gDBus.busRegister &&
                         gDBus.setExitOnDisconnect && gDBus.closeConnection && gDBus.unrefConnection &&
                         gDBus.newMethodCall && gDBus.appendArgs && gDBus.sendWithReplyAndBlock &&
                         gDBus.getArgs && gDBus.unrefMessage;
  if (!bComplete) {
    dlclose(gDBus.pLib);
    gDBus.pLib = nullptr;
  }
  return gDBus.pLib != nullptr;
}

bool socketExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The bus addresses as the environment or the usual sockets give them. No
// address means no bus: a bus is never started for us (libdbus would
// otherwise try to launch a session bus of its own).
std::string sessionBusAddress() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
  if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d) {
    const std::string path = std::string(d) + "/bus";
    if (socketExists(path)) return "unix:path=" + path;
  }
  return {};
}

std::string systemBusAddress() {
  if (const char* a = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); a && *a) return a;
  if (socketExists("/run/dbus/system_bus_socket")) return "unix:path=/run/dbus/system_bus_socket";
  return {};
}

DBusConnection* connectBus(const std::string& sAddress) {
  if (sAddress.empty() || !loadDBus()) return nullptr;
  DBusError err;
  gDBus.errorInit(&err);
  DBusConnection* c = gDBus.openPrivate(sAddress.c_str(), &err);
  if (c) {
    // A bus that goes away must never end the program.
    gDBus.setExitOnDisconnect(c, 0);
    if (!gDBus.busRegister(c, &err)) {
      gDBus.closeConnection(c);
      gDBus.unrefConnection(c);
      c = nullptr;
    }
  }
  gDBus.errorFree(&err);
  return c;
}

void disconnectBus(DBusConnection* c) {
  if (!c) return;
  gDBus.closeConnection(c);
  gDBus.unrefConnection(c);
}

// Sends a prepared call and returns its reply (nullptr on any failure).
DBusMessage* callAndWait(DBusConnection* c, DBusMessage* m) {
  DBusError err;
  gDBus.errorInit(&err);
  DBusMessage* reply = gDBus.sendWithReplyAndBlock(c, m, kReplyTimeoutMs, &err);
  gDBus.errorFree(&err);
  gDBus.unrefMessage(m);
  return reply;
}

// The login manager's block lock on sWhat ("sleep" or "sleep:idle"), -1 when refused.
int takeSleepLock(const char* sWhat) {
  DBusConnection* c = connectBus(systemBusAddress());
  if (!c) return -1;
  int fd = -1;
  if (DBusMessage* m = gDBus.newMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                          "org.freedesktop.login1.Manager", "Inhibit")) {
    const char* who = "jixplay";
    const char* why = "A show is running";
    const char* mode = "block";
    gDBus.appendArgs(m, kTypeString, &sWhat, kTypeString, &who, kTypeString, &why, kTypeString, &mode,
                     kTypeInvalid);
    if (DBusMessage* reply = callAndWait(c, m)) {
      DBusError err;
      gDBus.errorInit(&err);
      if (!gDBus.getArgs(reply, &err, kTypeUnixFd, &fd, kTypeInvalid)) fd = -1;
      gDBus.errorFree(&err);
      gDBus.unrefMessage(reply);
    }
  }
  // The lock lives in the descriptor, not in the connection.
  disconnectBus(c);
  return fd;
}

void takeScreenSaverInhibit() {
  DBusConnection* c = connectBus(sessionBusAddress());
  if (!c) return;
  uint32_t cookie = 0;
  bool bHeld = false;
  if (DBusMessage* m = gDBus.newMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", "Inhibit")) {
    const char* app = "jixplay";
    const char* why = "A show is running";
    gDBus.appendArgs(m, kTypeString, &app, kTypeString, &why, kTypeInvalid);
    if (DBusMessage* reply = callAndWait(c, m)) {
      DBusError err;
      gDBus.errorInit(&err);
      bHeld = gDBus.getArgs(reply, &err, kTypeUint32, &cookie, kTypeInvalid) != 0;
      gDBus.errorFree(&err);
      gDBus.unrefMessage(reply);
    }
  }
  if (!bHeld) {
    disconnectBus(c);
    return;
  }
  gpSaverConnection = c;
  gnSaverCookie = cookie;
}

void releaseScreenSaverInhibit() {
  if (!gpSaverConnection) return;
  if (DBusMessage* m = gDBus.newMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", "UnInhibit")) {
    gDBus.appendArgs(m, kTypeUint32, &gnSaverCookie, kTypeInvalid);
    if (DBusMessage* reply = callAndWait(gpSaverConnection, m)) gDBus.unrefMessage(reply);
  }
  // Closing the connection withdraws the inhibit even when the call failed.
  disconnectBus(gpSaverConnection);
  gpSaverConnection = nullptr;
  gnSaverCookie = 0;
}

void releaseAll() {
  if (gnSleepLockFd >= 0) close(gnSleepLockFd);
  gnSleepLockFd = -1;
  releaseScreenSaverInhibit();
}

}  // namespace

uint32_t sysSetExecutionState(uint32_t nFlags) {
  std::lock_guard<std::mutex> lock(gPowerMutex);
  const uint32_t nPrevious = gnExecutionState;
  // Only the continuous form is kept; a one-off request has nothing to hold
  // on a system whose idle timers these locks do not reset.
  if (!(nFlags & SYS_ES_CONTINUOUS)) return nPrevious;
  releaseAll();
  const bool bDisplay = nFlags & SYS_ES_DISPLAY_REQUIRED;
  if (nFlags & (SYS_ES_SYSTEM_REQUIRED | SYS_ES_DISPLAY_REQUIRED))
    gnSleepLockFd = takeSleepLock(bDisplay ? "sleep:idle" : "sleep");
  if (bDisplay) takeScreenSaverInhibit();
  gnExecutionState = nFlags;
  return nPrevious;
}

int sysExecutionStateHolds() {
  std::lock_guard<std::mutex> lock(gPowerMutex);
  return (gnSleepLockFd >= 0 ? 1 : 0) | (gpSaverConnection ? 2 : 0);
}
