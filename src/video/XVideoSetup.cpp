// The xVideo kit's binding, start and renderer, its audio renderers as the
// video-audio devices, and the video-audio device test.
#include "video/XVideoSetup.h"

#include <algorithm>
#include <cstdio>

#include "common/Decoders.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixVideo.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "windows/MainWindowBuilder.h"

bool gbXVideoInitialised = false;
std::string gsXVideoVersion;
std::string gsXVideoPluginsFolder;
int gnXVideoCoreSplitterPlugin = 0, gnXVideoCoreDecoderPlugin = 0;

// Entry 0, the default device, is there before the kit lists its renderers.
std::vector<tyVideoAudioDev> gaVideoAudioDevs{{0, "Windows Default Sound Device", 2, false}};
int gnVideoAudioDevCount = 1;

int gnVidAudTestStream = 0;

namespace {

constexpr int kLibXVideo = 2;
constexpr int kHandleVideo = 7;
constexpr int kMainWindow = 36, kSplashWindow = 44;
// Where the plug-ins are looked for when the folder beside the program is missing.
constexpr const char* kFallbackPluginsFolder = "/usr/lib/jixplay/xVideoPlugins/";

std::string upperHex(uint32_t n) {
  char s[16];
  std::snprintf(s, sizeof s, "%X", n);
  return s;
}

std::string folderWithSlash(std::string s) {
  if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Binding and set-up.

bool bindXVideoLibrary() {
  // The engine is part of the program; it is "loaded" once and its answer kept.
  static const bool bBound = JIX_Video_EngineAvailable() != FALSE;
  return bBound;
}

void initXVideo() {
  if (gbXVideoInitialised) return;
  // The canvases are the engine's surfaces.
  JIX_Video_SetSink(guiCanvasVideoSink());
  const int nWindow = guiIsWindow(kMainWindow) ? kMainWindow : guiIsWindow(kSplashWindow) ? kSplashWindow : 0;
  // An engine that is not there is called no further (no plug-ins, no
  // renderer), and counts as not started.
  if (!xVideo_Init(static_cast<uintptr_t>(nWindow), 16)) return;
  gsXVideoVersion = upperHex(xVideo_GetVersion());
  gsXVideoPluginsFolder = folderWithSlash(gsAppPath) + "xVideoPlugins/";
  if (!FolderExists(gsXVideoPluginsFolder)) gsXVideoPluginsFolder = kFallbackPluginsFolder;
  gnXVideoCoreSplitterPlugin =
      static_cast<int>(xVideo_LoadPlugin((gsXVideoPluginsFolder + "CoreSplitter.dll").c_str(), xVideo_UNICODE));
  gnXVideoCoreDecoderPlugin =
      static_cast<int>(xVideo_LoadPlugin((gsXVideoPluginsFolder + "CoreDecoder.dll").c_str(), xVideo_UNICODE));
  setVideoRenderer();
  gbXVideoInitialised = true;
}

void freeXVideo() {
  if (!gbXVideoInitialised) return;
  if (gnVidAudTestStream) stopVidAudTest();
  xVideo_Free();
  gbXVideoInitialised = false;
}

void setVideoRenderer() {
  xVideo_SetConfig(xVideo_CONFIG_RENDERER, static_cast<DWORD>(gnXVRendererFlag));
  if (gnXVRendererFlag < 3 || gnXVRendererFlag > 5) return;
  if (gWMN.cntDummyVideoForXVideo > 0 && guiIsGadget(gWMN.cntDummyVideoForXVideo))
    xVideo_SetConfig(xVideo_CONFIG_WINDOWLESS_HANDLE, static_cast<DWORD>(gWMN.cntDummyVideoForXVideo));
  xVideo_SetConfig(xVideo_CONFIG_WINDOWLESS_STREAMS, 4);
}

// ---------------------------------------------------------------------------
// Video-audio devices.

void loadArrayVideoAudioDevsForXVideo() {
  const int n = static_cast<int>(xVideo_GetAudioRenderers(0, 0, 0));
  gaVideoAudioDevs.assign(static_cast<size_t>(n) + 1, tyVideoAudioDev{});
  gaVideoAudioDevs[0].sVidAudName = "Windows Default Sound Device";
  for (int i = 1; i <= n; i++) {
    tyVideoAudioDev& d = gaVideoAudioDevs[static_cast<size_t>(i)];
    d.nRendererIndex = i;
    d.sVidAudName = LangWithParams("MMedia", "AudioOutput", std::to_string(i));
  }
  gnVideoAudioDevCount = n + 1;
}

// ---------------------------------------------------------------------------
// The video-audio device test.

namespace {

bool xVideoConfigured() { return grVideoDriver.nVideoPlaybackLibrary == kLibXVideo; }

// The renderer of the production properties' current video-audio device in
// the edited map, -1 when there is none.
int currentVidAudTestRenderer() {
  const int d = gnCurrVidAudDevMapDevPtr;
  if (d < 0 || d >= static_cast<int>(gaDevForDevChgs.size())) return -1;
  const int p = gaDevForDevChgs[static_cast<size_t>(d)].nPhysDevPtr;
  if (p < 0 || p >= std::min(gnVideoAudioDevCount, static_cast<int>(gaVideoAudioDevs.size()))) return 0;
  return gaVideoAudioDevs[static_cast<size_t>(p)].nRendererIndex;
}

}  // namespace

void openVidAudTestFile() {
  if (!xVideoConfigured() || !FileExists(grProd.sVidAudTestFile)) return;
  initXVideo();
  gnVidAudTestStream =
      static_cast<int>(xVideo_StreamCreateFile(grProd.sVidAudTestFile.c_str(), 0, 0, xVideo_UNICODE));
  if (gnVidAudTestStream <= 0) {
    gnVidAudTestStream = 0;
    return;
  }
  logNewHandle(kHandleVideo, gnVidAudTestStream, "openVidAudTestFile");
  if (!aVideo.empty())
    xVideo_ChannelSetWindow(static_cast<DWORD>(gnVidAudTestStream), 0,
                            static_cast<uintptr_t>(aVideo[0].cntMainPicture));
}

void startVidAudTest() {
  if (!gnVidAudTestStream) openVidAudTestFile();
  if (!gnVidAudTestStream || gnCurrVidAudDevMapDevPtr < 0 || !xVideoConfigured()) return;
  // The test is heard on the renderer the device is bound to.
  const DWORD h = static_cast<DWORD>(gnVidAudTestStream);
  if (const int nRenderer = currentVidAudTestRenderer(); nRenderer >= 0)
    JIX_Video_ChannelSetAudioRenderer(h, static_cast<DWORD>(nRenderer));
  xVideo_ChannelPlay(h);
}

void setVidAudTestLevel(float fLevel) {
  if (!gnVidAudTestStream || gnCurrVidAudDevMapDevPtr < 0 || !xVideoConfigured()) return;
  xVideo_ChannelSetAttribute(static_cast<DWORD>(gnVidAudTestStream), xVideo_ATTRIB_VOL,
                             std::clamp(fLevel * 100.0f, 0.0f, 100.0f));
}

void stopVidAudTest() {
  if (gnVidAudTestStream) {
    const DWORD h = static_cast<DWORD>(gnVidAudTestStream);
    xVideo_ChannelStop(h);
    const int r = xVideo_StreamFree(h);
    logKeyEvent("stopVidAudTest", "xVideo_StreamFree(" + decodeHandle(gnVidAudTestStream) + ") returned " +
                                      std::to_string(r));
    logFreeHandle(gnVidAudTestStream, "stopVidAudTest");
    gnVidAudTestStream = 0;
    gbVidAudTestRunning = false;
  }
}
