// The multichannel "ASIO" calls. No ASIO-style device is offered yet: the
// JACK back-end is a seam still to be built, so the device list is empty and
// every call answers as the library does when no such driver is present.
#include "Engine.h"
#include "Outputs.h"

namespace {
thread_local int tlAsioError = 0;
BOOL asioFail(int code) {
  tlAsioError = code;
  return FALSE;
}
}  // namespace

bool asioAnyInited() { return false; }

DWORD BASS_ASIO_GetVersion() { return 0x01040000; }
BOOL BASS_ASIO_GetDeviceInfo(DWORD, BASS_ASIO_DEVICEINFO*) { return asioFail(BASS_ERROR_DEVICE); }
BOOL BASS_ASIO_Init(int, DWORD) { return asioFail(BASS_ERROR_DEVICE); }
BOOL BASS_ASIO_Free() { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_SetDevice(DWORD) { return asioFail(BASS_ERROR_DEVICE); }
DWORD BASS_ASIO_GetDevice() {
  tlAsioError = BASS_ERROR_INIT;
  return static_cast<DWORD>(-1);
}
BOOL BASS_ASIO_GetInfo(BASS_ASIO_INFO*) { return asioFail(BASS_ERROR_INIT); }
int BASS_ASIO_ErrorGetCode() { return tlAsioError; }
double BASS_ASIO_GetRate() {
  tlAsioError = BASS_ERROR_INIT;
  return -1.0;
}
BOOL BASS_ASIO_SetRate(double) { return asioFail(BASS_ERROR_INIT); }
DWORD BASS_ASIO_GetLatency(BOOL) {
  tlAsioError = BASS_ERROR_INIT;
  return static_cast<DWORD>(-1);
}
BOOL BASS_ASIO_ControlPanel() { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_ChannelReset(BOOL, int, DWORD) { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_ChannelEnable(BOOL, DWORD, ASIOPROC*, void*) { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_ChannelJoin(BOOL, DWORD, int) { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_ChannelSetFormat(BOOL, DWORD, DWORD) { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_ChannelSetRate(BOOL, DWORD, double) { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_ChannelSetVolume(BOOL, int, float) { return asioFail(BASS_ERROR_INIT); }
float BASS_ASIO_ChannelGetLevel(BOOL, DWORD) {
  tlAsioError = BASS_ERROR_INIT;
  return -1.0f;
}
BOOL BASS_ASIO_Start(DWORD, DWORD) { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_Stop() { return asioFail(BASS_ERROR_INIT); }
BOOL BASS_ASIO_IsStarted() { return asioFail(BASS_ERROR_INIT); }
