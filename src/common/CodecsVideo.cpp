// Codecs of the video playback library and of each library's renderer. The
// renderer codes of all libraries share one range, so a code alone says which
// library it belongs to.
#include "common/CodecTable.h"
#include "common/Codecs.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"

// The renderer that code 10 resolves to in decodeVideoRendererL. It holds a code of the xVideo
// range 10 to 15; the initial 14 is "XV_VMR-9 Windowless" in kRendererXV.
int gnXVDefaultRenderer = 14;

namespace {

constexpr int kLibImage = 1;
constexpr int kLibXVideo = 2;
constexpr int kLibDirectShow = 3;
constexpr int kLibTVG = 4;

const tyCodecEntry kVideoLibrary[] = {
    {kLibImage, "Image"}, {kLibXVideo, "xVideo"}, {kLibDirectShow, "DirectShow"}, {kLibTVG, "TVG"},
};
// Display names, used by decodeVideoLibraryL. They differ from kVideoLibrary only for TVG, so the
// short keywords can stay fixed while the shown text changes.
const tyCodecEntry kVideoLibraryL[] = {
    {kLibImage, "Image"}, {kLibXVideo, "xVideo"}, {kLibDirectShow, "DirectShow"},
    {kLibTVG, "TVideoGrabber (TVG)"},
};

const tyCodecEntry kRendererTVG[] = {
    {0, "tvc_vr_AutoSelect"}, {1, "tvc_vr_EVR"},      {2, "tvc_vr_VMR9"},
    {3, "tvc_vr_VMR7"},       {4, "tvc_vr_Standard"}, {5, "tvc_vr_Overlay"},
};
const tyCodecEntry kRendererDShow[] = {
    {6, "VMR-7 Windowed"}, {7, "VMR-7 Windowless"}, {8, "VMR-9 Windowed"}, {9, "VMR-9 Windowless"},
};
const tyCodecEntry kRendererXV[] = {
    {10, "XV_Default"},          {11, "XV_VMR-7 Windowed"}, {12, "XV_VMR-7 Windowless"},
    {13, "XV_VMR-9 Windowed"},   {14, "XV_VMR-9 Windowless"}, {15, "XV_EVR"},
};

// Fixed display texts; the codes of the first and last columns that need a
// language text are handled in decodeVideoRendererL.
const tyCodecEntry kRendererText[] = {
    {1, "EVR"},  {2, "VMR9"}, {3, "VMR7"},
    {6, "VMR-7 Windowed"},  {7, "VMR-7 Windowless"},  {8, "VMR-9 Windowed"},  {9, "VMR-9 Windowless"},
    {11, "VMR-7 Windowed"}, {12, "VMR-7 Windowless"}, {13, "VMR-9 Windowed"}, {14, "VMR-9 Windowless"},
    {15, "EVR"},
};

// Gives the inclusive code range of a library's renderers. The bounds must match the renderer
// tables above, so a renderer added to a table also needs its range widened here. On false, as for
// kLibImage, nFirst and nLast are left unset, so callers must test the result before reading them.
bool rendererRange(int nLibrary, int& nFirst, int& nLast) {
  switch (nLibrary) {
    case kLibDirectShow: nFirst = 6; nLast = 9; return true;
    case kLibXVideo: nFirst = 10; nLast = 15; return true;
    case kLibTVG: nFirst = 0; nLast = 5; return true;
    default: return false;
  }
}

}  // namespace

std::string decodeVideoLibrary(int nLibrary) { return codecDecode(kVideoLibrary, nLibrary); }
int encodeVideoLibrary(const std::string& sKeyword) { return codecEncode(kVideoLibrary, sKeyword); }
std::string decodeVideoLibraryL(int nLibrary) { return codecDecode(kVideoLibraryL, nLibrary); }

std::string decodeVideoRenderer(int nRenderer, int nLibrary) {
  int nFirst, nLast;
  if (!rendererRange(nLibrary, nFirst, nLast)) return "";
  // A code of another library comes back as its number: renderer 3 with DirectShow gives "3", not
  // the TVG name, because 3 lies outside 6 to 9.
  if (nRenderer < nFirst || nRenderer > nLast) return std::to_string(nRenderer);
  switch (nLibrary) {
    case kLibDirectShow: return codecDecode(kRendererDShow, nRenderer);
    case kLibXVideo: return codecDecode(kRendererXV, nRenderer);
    // Only TVG gets here, since rendererRange has already turned away libraries without renderers.
    default: return codecDecode(kRendererTVG, nRenderer);
  }
}

// A keyword is looked up only in the table of its own library. The last argument of each call is a
// code from that same library's range. A library without renderers gives 0, which is also TVG's
// first code, so the result has to be read together with nLibrary.
int encodeVideoRenderer(const std::string& sKeyword, int nLibrary) {
  switch (nLibrary) {
    case kLibDirectShow: return codecEncode(kRendererDShow, sKeyword, 9);
    case kLibXVideo: return codecEncode(kRendererXV, sKeyword, 10);
    case kLibTVG: return codecEncode(kRendererTVG, sKeyword, 0);
    default: return 0;
  }
}

std::string decodeVideoRendererL(int nRenderer, int nLibrary) {
  int nFirst, nLast;
  if (!rendererRange(nLibrary, nFirst, nLast)) return "";
  if (nRenderer < nFirst || nRenderer > nLast) return std::to_string(nRenderer);
  // The range check has tied the code to its library, so the code alone picks the text from here
  // on. Codes 6 and 11 both give "VMR-7 Windowed", because the shown text drops the "XV_" prefix.
  switch (nRenderer) {
    case 0: return Lang("TVG", "vr_auto");
    case 4: return Lang("TVG", "vr_standard");
    case 5: return Lang("TVG", "vr_overlay");
    case 10: {
      // The default stands for another xVideo renderer; a default that stands
      // for itself would never end, so it names nothing.
      const std::string sStandsFor =
          gnXVDefaultRenderer == 10 ? "" : decodeVideoRendererL(gnXVDefaultRenderer, kLibXVideo);
      // With the default at 14, the inner call gives "VMR-9 Windowless", which becomes the
      // parameter of the "Default" text. The inner call never has code 10, so the recursion is one
      // level deep.
      return LangWithParams("VR", "Default", sStandsFor);
    }
    default: return codecDecode(kRendererText, nRenderer);
  }
}

std::string decodeVideoRendererLDflt(int nRenderer, int nLibrary) {
  std::string s = decodeVideoRendererL(nRenderer, nLibrary);
  // Testing the code alone is enough to tell the libraries apart: 0 belongs to TVG, 9 to
  // DirectShow and 10 to xVideo.
  if (nRenderer == 0 || nRenderer == 9 || nRenderer == 10)
    s += " (" + grText.sDefault + ")";
  return s;
}
