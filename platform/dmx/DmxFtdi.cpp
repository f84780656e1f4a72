// The libftdi1 back end: the library is loaded at run time and its calls
// bound by name, so that the program starts (with the Dummy interface only)
// on a computer without it. Only the library's types come from its header.
#include <dlfcn.h>
#include <ftdi.h>

#include <cstdio>
#include <mutex>

#include "DmxBackend.h"

namespace {

constexpr int kLatencyMs = 2;      // the chip's default of 16 ms would slow DMX input
constexpr int kReaderTimeoutMs = 50;  // one USB read of the reader thread
constexpr int kProductDmx = 0;     // 0: libftdi's default FTDI ids

struct tyFtdiCalls {
  ftdi_context* (*new_)();
  void (*free_)(ftdi_context*);
  int (*find_all)(ftdi_context*, ftdi_device_list**, int, int);
  void (*list_free)(ftdi_device_list**);
  int (*get_strings)(ftdi_context*, libusb_device*, char*, int, char*, int, char*, int);
  int (*open_dev)(ftdi_context*, libusb_device*);
  int (*close)(ftdi_context*);
  int (*reset)(ftdi_context*);
  int (*flush_rx)(ftdi_context*);
  int (*flush_tx)(ftdi_context*);
  int (*set_baudrate)(ftdi_context*, int);
  int (*set_line2)(ftdi_context*, ftdi_bits_type, ftdi_stopbits_type, ftdi_parity_type, ftdi_break_type);
  int (*setflowctrl)(ftdi_context*, int);
  int (*setrts)(ftdi_context*, int);
  int (*write_data)(ftdi_context*, const unsigned char*, int);
  int (*read_data)(ftdi_context*, unsigned char*, int);
  int (*set_latency)(ftdi_context*, unsigned char);
  const char* (*error_string)(ftdi_context*);
};

template <typename T>
bool bind(void* pLib, const char* sName, T& rFn) {
  rFn = reinterpret_cast<T>(dlsym(pLib, sName));
  return rFn != nullptr;
}

// Binds every call the layer makes; false when one is missing. libftdi 1.5
// names the purges for what they clear; older releases named them the
// other way round, so their calls are taken crosswise.
bool bindAll(void* pLib, tyFtdiCalls& c) {
  bool ok = bind(pLib, "ftdi_new", c.new_) && bind(pLib, "ftdi_free", c.free_) &&
            bind(pLib, "ftdi_usb_find_all", c.find_all) && bind(pLib, "ftdi_list_free", c.list_free) &&
            bind(pLib, "ftdi_usb_get_strings", c.get_strings) && bind(pLib, "ftdi_usb_open_dev", c.open_dev) &&
            bind(pLib, "ftdi_usb_close", c.close) && bind(pLib, "ftdi_usb_reset", c.reset) &&
            bind(pLib, "ftdi_set_baudrate", c.set_baudrate) && bind(pLib, "ftdi_set_line_property2", c.set_line2) &&
            bind(pLib, "ftdi_setflowctrl", c.setflowctrl) && bind(pLib, "ftdi_setrts", c.setrts) &&
            bind(pLib, "ftdi_write_data", c.write_data) && bind(pLib, "ftdi_read_data", c.read_data) &&
            bind(pLib, "ftdi_set_latency_timer", c.set_latency) &&
            bind(pLib, "ftdi_get_error_string", c.error_string);
  if (!ok) return false;
  if (bind(pLib, "ftdi_tciflush", c.flush_rx) && bind(pLib, "ftdi_tcoflush", c.flush_tx)) return true;
  return bind(pLib, "ftdi_usb_purge_tx_buffer", c.flush_rx) && bind(pLib, "ftdi_usb_purge_rx_buffer", c.flush_tx);
}

void logFailure(const tyFtdiCalls& c, ftdi_context* pCtx, const char* sCall) {
  std::fprintf(stderr, "DMX: %s failed: %s\n", sCall, c.error_string(pCtx));
}

class FtdiPort : public DmxPort {
 public:
  FtdiPort(const tyFtdiCalls& c, ftdi_context* pCtx) : c_(c), pCtx_(pCtx) {}
  ~FtdiPort() override { close(); }

  int write(const std::uint8_t* p, int n, int nTimeoutMs) override {
    pCtx_->usb_write_timeout = nTimeoutMs > 0 ? nTimeoutMs : 1;
    const int r = c_.write_data(pCtx_, p, n);
    if (r < 0) logFailure(c_, pCtx_, "ftdi_write_data");
    return r;
  }
  bool needsReader() const override { return true; }
  int read(std::uint8_t* p, int n) override { return c_.read_data(pCtx_, p, n); }
  bool purge(unsigned nMask) override {
    return check(nMask == FT_PURGE_RX ? c_.flush_rx(pCtx_) : c_.flush_tx(pCtx_), "purge");
  }
  bool reset() override { return check(c_.reset(pCtx_), "ftdi_usb_reset"); }
  bool setDivisor(unsigned short nDivisor) override {
    return check(c_.set_baudrate(pCtx_, 3000000 / nDivisor), "ftdi_set_baudrate");
  }
  bool setLine(unsigned char nBits, unsigned char nStop, unsigned char nParity) override {
    bits_ = nBits == 7 ? BITS_7 : BITS_8;
    stop_ = nStop == FT_STOP_BITS_2 ? STOP_BIT_2 : STOP_BIT_1;
    parity_ = static_cast<ftdi_parity_type>(nParity <= 4 ? nParity : 0);
    return check(c_.set_line2(pCtx_, bits_, stop_, parity_, BREAK_OFF), "ftdi_set_line_property2");
  }
  bool setFlowControl(unsigned short nFlow) override {
    return check(c_.setflowctrl(pCtx_, nFlow == FT_FLOW_NONE ? SIO_DISABLE_FLOW_CTRL : nFlow), "ftdi_setflowctrl");
  }
  bool setRts(bool bOn) override { return check(c_.setrts(pCtx_, bOn ? 1 : 0), "ftdi_setrts"); }
  // Each is a USB control transfer: the break lasts about a millisecond,
  // more than DMX asks.
  bool setBreak(bool bOn) override {
    return check(c_.set_line2(pCtx_, bits_, stop_, parity_, bOn ? BREAK_ON : BREAK_OFF), "ftdi_set_line_property2");
  }
  void close() override {
    if (!pCtx_) return;
    c_.close(pCtx_);
    c_.free_(pCtx_);
    pCtx_ = nullptr;
  }

 private:
  bool check(int r, const char* sCall) {
    if (r >= 0) return true;
    logFailure(c_, pCtx_, sCall);
    return false;
  }
  const tyFtdiCalls& c_;
  ftdi_context* pCtx_;
  ftdi_bits_type bits_ = BITS_8;
  ftdi_stopbits_type stop_ = STOP_BIT_1;
  ftdi_parity_type parity_ = NONE;
};

class FtdiBackend : public DmxBackend {
 public:
  explicit FtdiBackend(const tyFtdiCalls& c) : c_(c) {}
  ~FtdiBackend() override {
    std::lock_guard<std::mutex> g(m_);
    if (pList_) c_.list_free(&pList_);
    if (pLister_) c_.free_(pLister_);
    // The library stays loaded: a reader thread of a port just closed may
    // still be returning through it.
  }

  bool list(std::vector<tyDmxDeviceInfo>& out) override {
    std::lock_guard<std::mutex> g(m_);
    out.clear();
    devs_.clear();
    if (pList_) c_.list_free(&pList_);
    if (!pLister_) pLister_ = c_.new_();
    if (!pLister_) return false;
    const int n = c_.find_all(pLister_, &pList_, 0, kProductDmx);
    if (n < 0) return false;
    for (ftdi_device_list* p = pList_; p; p = p->next) {
      char sDescr[256] = {}, sSerial[128] = {};
      // A device whose strings cannot be read is still listed, without them.
      if (c_.get_strings(pLister_, p->dev, nullptr, 0, sDescr, sizeof sDescr, sSerial, sizeof sSerial) < 0) {
        sDescr[0] = sSerial[0] = 0;
      }
      out.push_back({sDescr, sSerial});
      devs_.push_back(p->dev);
    }
    return true;
  }

  std::unique_ptr<DmxPort> open(int nIndex, DmxReceive) override {
    std::lock_guard<std::mutex> g(m_);
    if (nIndex < 0 || nIndex >= static_cast<int>(devs_.size())) return nullptr;
    ftdi_context* pCtx = c_.new_();
    if (!pCtx) return nullptr;
    // Detaches the kernel's serial driver from the interface itself. Without
    // permission on the USB device (no udev rule) this fails.
    if (c_.open_dev(pCtx, devs_[static_cast<size_t>(nIndex)]) < 0) {
      logFailure(c_, pCtx, "ftdi_usb_open_dev");
      c_.free_(pCtx);
      return nullptr;
    }
    pCtx->usb_read_timeout = kReaderTimeoutMs;
    c_.set_latency(pCtx, kLatencyMs);
    return std::make_unique<FtdiPort>(c_, pCtx);
  }

 private:
  tyFtdiCalls c_;
  std::mutex m_;
  ftdi_context* pLister_ = nullptr;
  ftdi_device_list* pList_ = nullptr;
  std::vector<libusb_device*> devs_;
};

}  // namespace

std::unique_ptr<DmxBackend> dmxFtdiBackend() {
  void* pLib = dlopen("libftdi1.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!pLib) return nullptr;
  tyFtdiCalls c{};
  if (!bindAll(pLib, c)) {
    dlclose(pLib);
    return nullptr;
  }
  // The library is never closed (see ~FtdiBackend): its handle is not kept.
  return std::make_unique<FtdiBackend>(c);
}
