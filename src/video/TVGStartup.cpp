// What the TVideoGrabber kit tells about the computer, read through controls
// made for the purpose: the kit's index of the first monitor, the video
// capture devices, the audio renderers video sound can use and the decoder
// filters; and the two warnings about missing decoders.
#include "video/TVG.h"

#include <algorithm>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixTVideoGrabber.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

// The list is rebuilt whole by loadArrayVideoCaptureDevs, with gnVideoCaptureDevs as its count. An
// entry's place in it is the kit's own zero-based device index.
std::vector<tyVideoCaptureDev> gaVideoCaptureDev;
int gnVideoCaptureDevs = 0;
std::vector<tyVidAudDev> gaVidAudDev;
int gnVidAudDevs = 0;
// Set by the tick box in warnNoCodec. From then on checkCodecs still logs what it finds but shows
// no warning for any item.
bool gbCodecWarningsOff = false;
bool gbFilterWarningShown = false;
bool gbTVGUse2DDrawingForImages = true;
int gnXVRendererFlag = 4;
int gnTVGRendererFlag = 0;

namespace {

// The requester's answer holds the button number in its low 16 bits and the tick box in bit 16, so
// 0x10002 means Help with the box ticked. Callers test for a positive answer first, because a
// negative one would have high bits set as well.
constexpr int kTicked = 0x10000;

// The kit returns a list as one string with a name on each line. Carriage returns are dropped
// first, as one left at the end of a name would defeat the exact comparison in
// loadArrayVideoAudioDevs.
std::vector<std::string> kitLines(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  std::vector<std::string> lines = splitAt(s, '\n');
  return lines;
}

std::string lower(std::string s) {
  // The character is taken as unsigned because tolower is undefined for negative values, which
  // accented letters can give.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A listing control that was the last slot goes back to the pool.
void giveBackListingControl(int nIndex) {
  // Only the top slot can go, since the pool is shortened by lowering nLastTVGIndex. With last
  // index 3, index 3 is freed and index 1 is left as it is. The test for a negative index covers a
  // control that could not be made.
  if (nIndex != grTVG.nLastTVGIndex || nIndex < 0) return;
  uint32_t& h = gaTVGHandle[static_cast<size_t>(nIndex)];
  if (h) {
    _DestroyVideoGrabber(h);
    logFreeHandle(static_cast<int>(h), "giveBackListingControl");
    h = 0;
  }
  gaTVG[static_cast<size_t>(nIndex)] = grTVGDef;
  grTVG.nLastTVGIndex--;
}

// The platform's screens, as the kit's monitors.
void tellKitTheMonitors() {
  std::vector<tyTVGMonitor> m;
  for (int i = 0; i < guiScreenCount(); i++) {
    const tyGuiRect r = guiScreenRect(i);
    // The kit wants right and bottom edges, not sizes: a screen 1920 wide at x = 1920 is passed as
    // left 1920, right 3840.
    m.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
  }
  JIX_TVG_SetMonitors(m.data(), static_cast<int>(m.size()));
}

int askCodecWarning(const std::string& sText, const std::string& sCheckBox) {
  return OptionRequester(0, 0, sText, "OK|Help", 200, GUI_ICON_WARNING, 0, sCheckBox);
}

}  // namespace

// Only the flag of the given library changes; a number other than 2 or 4 changes neither. For
// library 2, choice 10 is first replaced by the default renderer, so 10 with a default of 14 ends
// as flag 4. Choices 12 and 13 map crosswise to 3 and 2, and an unknown choice gives 1.
void setVideoRendererFlag(int nLibrary) {
  if (nLibrary == 2) {
    int nChoice = grVideoDriver.nXVRenderer;
    // The renderer "XV_Default" stands for, as the options window names it.
    if (nChoice == 10) nChoice = gnXVDefaultRenderer;
    gnXVRendererFlag = 1;
    switch (nChoice) {
      case 11: gnXVRendererFlag = 1; break;
      case 12: gnXVRendererFlag = 3; break;
      case 13: gnXVRendererFlag = 2; break;
      case 14: gnXVRendererFlag = 4; break;
      case 15: gnXVRendererFlag = 5; break;
      default: break;
    }
  } else if (nLibrary == 4) {
    const int n = grVideoDriver.nTVGVideoRenderer;
    gnTVGRendererFlag = n >= 0 && n <= 5 ? n : 0;
  }
}

// The order matters. The two listing calls find their control through grTVG.nLastTVGIndex, so the
// control made here must stay the last slot until both have run, and only then is it given back.
void initTVG() {
  resetTVGPool();
  gbTVGUse2DDrawingForImages = grVideoDriver.bTVGUse2DDrawingForImages;
  tellKitTheMonitors();
  const int index = createTVGControl(1);
  const uint32_t h = tvgHandle(index);
  if (h) {
    for (int i = 0; i < _MonitorsCount(h); i++) {
      int l = 0, t = 0, r = 0, b = 0;
      // The kit numbers monitors in its own order, so the first monitor is recognised by its top
      // left corner. The size test guards the read of gaMonitors[1].
      if (_MonitorBounds(h, i, l, t, r, b) && gnMonitors >= 1 && static_cast<int>(gaMonitors.size()) > 1 &&
          l == gaMonitors[1].nLeft && t == gaMonitors[1].nTop)
        grTVG.nMonitor1Index = i;
    }
    if (grTVG.nMonitor1Index >= 0) {
      _SetDisplayMonitor(h, 0, grTVG.nMonitor1Index);
      _SetDisplayMonitor(h, 1, grTVG.nMonitor1Index);
    }
  }
  loadArrayVideoCaptureDevs();
  listTVGDirectShowFilters();
  giveBackListingControl(index);
}

// Through the last control made (initTVG's).
void loadArrayVideoCaptureDevs() {
  const uint32_t h = tvgHandle(grTVG.nLastTVGIndex);
  if (!h) return;
  const int n = _GetVideoDevicesCount(h);
  const std::vector<std::string> lines = kitLines(_GetVideoDevices(h));
  gaVideoCaptureDev.clear();
  // The kit's count decides the length. If it reports 3 devices but gives 2 lines, the third entry
  // gets an empty name, so list positions still match the kit's indexes.
  for (int i = 1; i <= n; i++)
    gaVideoCaptureDev.push_back({i - 1, i - 1 < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i - 1)] : ""});
  gnVideoCaptureDevs = n;
}

void markVideoCaptureDevInitialised(int n) {
  if (n >= 0 && n < gnVideoCaptureDevs && n < static_cast<int>(gaVideoCaptureDev.size()))
    gaVideoCaptureDev[static_cast<size_t>(n)].bInitialized = true;
}

void listTVGDirectShowFilters() {
  const uint32_t h = tvgHandle(grTVG.nLastTVGIndex);
  if (!h) return;
  grTVG.nFilterCount = _GetDirectShowFiltersCount(h);
  // An empty answer does not overwrite a filter list read earlier, which
  // check_FFDSHOW_or_LAV_installed searches.
  if (const std::string s = _GetDirectShowFilters(h); !s.empty()) grTVG.sFilterList = s;
}

// Keeps the kit's audio renderers whose names also occur among the physical devices, so
// gaPhysicalDevs has to be filled beforehand. If no control can be made, the previous list stays.
void loadArrayVideoAudioDevs() {
  const int index = createTVGControl(1);
  const uint32_t h = tvgHandle(index);
  if (index < 0 || !h) return;
  _RefreshDevicesAndCompressorsLists(h);
  const int n = _GetAudioRenderersCount(h);
  const std::vector<std::string> lines = kitLines(_GetAudioRenderers(h));
  std::vector<tyVidAudDev> found;
  for (int i = 1; i <= n && i - 1 < static_cast<int>(lines.size()); i++) {
    const std::string& sName = lines[static_cast<size_t>(i - 1)];
    // A blank line is skipped without shifting the others, because the stored index comes from the
    // line's position and not from the number of entries kept.
    if (sName.empty()) continue;
    // Only the devices the last probe listed: entries past them are left
    // over from an earlier one.
    for (int k = 0; k < gnPhysicalDevCount && k < static_cast<int>(gaPhysicalDevs.size()); k++) {
      const tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(k)];
      if (d.nAudioDriver != 1 || d.sDesc != sName) continue;
      // The key puts default devices first and sorts by name after that: "1Speakers" comes before
      // "2Headset". The break that follows keeps a renderer from being entered twice when two
      // physical devices share its name.
      found.push_back({i - 1, sName, (d.bDefaultDev ? "1" : "2") + sName});
      break;
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const tyVidAudDev& x, const tyVidAudDev& y) { return x.sSortKey < y.sSortKey; });
  gaVidAudDev = std::move(found);
  gnVidAudDevs = static_cast<int>(gaVidAudDev.size());
  giveBackListingControl(index);
}

// Returns 1 if either decoder is in the filter list, and warns if neither is. An empty filter list
// counts as neither found. The item number may be invalid; the warning then depends on the global
// flags alone.
int check_FFDSHOW_or_LAV_installed(int a) {
  grTVG.bFFDSHOWFound = grTVG.bLAVFound = 0;
  if (!grTVG.sFilterList.empty()) {
    const std::string s = lower(grTVG.sFilterList);
    if (s.find("ffdshow video decoder") != std::string::npos) grTVG.bFFDSHOWFound = 1;
    if (s.find("lav video decoder") != std::string::npos) grTVG.bLAVFound = 1;
  }
  const bool bShown = validAud(a) && aAud[a].bCodecWarningShown;
  if (!grTVG.bFFDSHOWFound && !grTVG.bLAVFound && gnDTMAVideoCodecs == 0 && !bShown && !gbFilterWarningShown) {
    const int r = askCodecWarning(
        "Video File Warning|Warning! Some video files may not play correctly or may not play at all if a compatible "
        "Video Codec cannot be connected.||We recommend you download and install the 32-bit FFDSHOW Video Codec. "
        "Click the Help button below for more details.||If you still cannot get a video file to play then please "
        "contact JIX support.",
        "Don't tell me this again");
    // This tick is kept in gnDTMAVideoCodecs, apart from gbFilterWarningShown, which is set below
    // whatever the answer, so the warning comes once at most while that flag stands.
    if (r > 0 && (r & kTicked)) gnDTMAVideoCodecs = 1;
    if (validAud(a)) aAud[a].bCodecWarningShown = true;
    gbFilterWarningShown = true;
    if (r > 0 && (r & 0xFFFF) == 2) displayHelpTopic("jix_options_video.htm");
  }
  return grTVG.bFFDSHOWFound || grTVG.bLAVFound ? 1 : 0;
}

namespace {
std::string streamStateText(int v) {
  switch (v) {
    case 0: return "Undefined";
    case 1: return "False";
    case 2: return "True";
    default: return std::to_string(v);
  }
}

// Indexes aAud without a check, so the caller must have validated the item, as checkCodecs does.
void warnNoCodec(int a, const std::string& sFile, const std::string& sWhat) {
  const int r = askCodecWarning("File Open Problem|File \"" + sFile + "\"" + sWhat +
                                    "||If you do not have the 32-bit LAV Filters installed then we recommend "
                                    "installing them. Click the Help button below for more details.||If you still "
                                    "cannot get the video file to play then please contact JIX support.",
                                "Don't tell me this again for any video files in this JIX session");
  if (r > 0 && (r & kTicked)) gbCodecWarningsOff = true;
  if (r > 0 && (r & 0xFFFF) == 2) displayHelpTopic("jix_options_video.htm");
  aAud[a].bCodecWarningShown = true;
}
}  // namespace

// Logs the streams of the file open in control i and warns when a stream is present but its codec
// reads "n/a". The codec is asked for only when the stream state is 2 (True); otherwise it stays
// empty and cannot trigger a warning.
void checkCodecs(int a, int i) {
  const uint32_t h = tvgHandle(i);
  if (i < 0 || !h || !validAud(a)) return;
  const std::string sFile = getFileNamePart(_GetPlayerFileName(h));
  const int v = _GetIsPlayerVideoStreamAvailable(h), au = _GetIsPlayerAudioStreamAvailable(h);
  const std::string vc = v == 2 ? _GetVideoCodec(h) : "", ac = au == 2 ? _GetAudioCodec(h) : "";
  std::string sLine = "sFileName=" + sFile + ", VideoStreamAvailable=" + streamStateText(v);
  if (v == 2) sLine += ", VideoCodec=" + vc;
  sLine += ", AudioStreamAvailable=" + streamStateText(au);
  if (au == 2) sLine += ", AudioCodec=" + ac;
  logKeyEvent("checkCodecs", sLine);
  if (v == 2 && vc == "n/a" && !gbCodecWarningsOff && !aAud[a].bCodecWarningShown)
    warnNoCodec(a, sFile,
                ": video stream available but no suitable codec found, so no video image will be displayed for this "
                "file.");
  // If the video warning has just been shown, it has set the item's bCodecWarningShown, so a file
  // lacking both codecs brings up one message, not two.
  if (au == 2 && ac == "n/a" && !gbCodecWarningsOff && !aAud[a].bCodecWarningShown)
    warnNoCodec(a, sFile, ": audio stream available but no suitable codec found, so no audio will heard for this file.");
}

// Lets checkCodecs warn about this item again, unless gbCodecWarningsOff is set.
void clearCodecWarningShown(int a) {
  if (validAud(a)) aAud[a].bCodecWarningShown = false;
}
