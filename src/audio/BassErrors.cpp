// The audio library's error codes as the program shows and logs them, and the
// reports of failures after which the audio engine cannot go on.
#include "audio/VUDisplay.h"
#include "platform/audio/JixAudio.h"
#include "playback/Housekeeping.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"

namespace {

// The library function a context names: from the first "BASS_" up to the
// next "(" or blank.
std::string functionNamed(const std::string& sContext) {
  const size_t nStart = sContext.find("BASS_");
  if (nStart == std::string::npos) return "";
  // The search starts at the name itself, so a bracket earlier in the context does not cut it
  // short: "BASS_Init(-1, 44100)" gives "BASS_Init". A name that runs to the end of the context is
  // taken whole.
  const size_t nEnd = sContext.find_first_of("( ", nStart);
  return sContext.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}

// Holds the texts that need no context. A null result tells getBassErrorDesc to go on to its
// fallbacks. Codes whose wording depends on the failing call, such as 5 or 37, are left out here
// because getBassErrorDesc answers them first.
const char* fixedText(int nErrorCode) {
  switch (nErrorCode) {
    case 1: return "Memory error";
    case 2: return "Cannot open the file";
    case 3: return "Device already in use, or cannot find a free sound driver";
    case 4: return "The sample buffer was lost";
    case 6: return "Unsupported sample format";
    case 7: return "Invalid position";
    case 14: return "Already initialized/paused/loaded/whatever";
    case 18: return "Cannot get a free channel";
    case 19: return "An illegal type was specified";
    case 20: return "An illegal parameter was specified";
    case 21: return "No 3D support";
    case 22: return "No EAX support";
    case 23: return "Illegal device number";
    case 24: return "Not playing";
    case 25: return "Illegal sample rate";
    case 27: return "The stream is not a file stream";
    case 29: return "No hardware voices available";
    case 31: return "The MOD music has no sequence data";
    case 32: return "No internet connection could be opened";
    case 33: return "Couldn't create the file";
    case 34: return "Effects are not available";
    case 38: return "The channel is/isn't a 'decoding channel'";
    case 39: return "A sufficient DirectX version is not installed";
    case 40: return "Connection timedout";
    case 41: return "Unsupported file format";
    case 42: return "Unavailable speaker";
    case 43: return "Plugin requires a different BASS version";
    case 44: return "The file uses a codec that's not available/supported";
    case 45: return "The file/channel/stream has reached the end";
    case 46: return "The device is busy";
    case -1: return "Unknown error";
    case 1001: return "Windows Media (9 or above) is not installed";
    case 1002: return "Access denied (user/pass is invalid)";
    case 1004: return "Individualization is needed";
    case 1005: return "Publishing point initialization problem";
    case 2000: return "ACM codec selection canceled";
    case 2100: return "Access denied (invalid password)";
    default: return nullptr;
  }
}

}  // namespace

// Tries the most specific wording first: codes read by their context, then the fixed texts, then a
// text for the function named in the context, and last the bare number. Code 0 means no error and
// gives an empty text.
std::string getBassErrorDesc(int nErrorCode, const std::string& sContext) {
  if (nErrorCode == 0) return "";
  const bool bASIO = sContext.find("BASS_ASIO_") != std::string::npos;
  const std::string sFunction = functionNamed(sContext);
  switch (nErrorCode) {
    // The prefix test covers the whole family of mixer channel calls: with code 5,
    // "BASS_Mixer_ChannelPlay" reads as not plugged into a mixer, while "BASS_ChannelPlay" reads
    // as an invalid handle.
    case 5:
      return sFunction.rfind("BASS_Mixer_Channel", 0) == 0 ? "The channel is not plugged into a mixer"
                                                           : "Invalid handle";
    case 8:
      return bASIO ? "BASS_ASIO_Init has not been successfully called" : "BASS_Init has not been successfully called";
    case 9:
      return bASIO ? "BASS_ASIO_Start has not been successfully called"
                   : "BASS_Start has not been successfully called";
    // Whole names are compared here, which works because functionNamed has already cut off the
    // arguments.
    case 37:
      return sFunction == "BASS_Mixer_ChannelSetMatrix" || sFunction == "BASS_Mixer_ChannelGetMatrix"
                 ? "The channel is not using matrix mixing"
                 : "Not available";
    case 1000:
      return Lang("BASS", "#BASS_ERROR_WMA_LICENSE", "The file is protected (license required)");
    default:
      break;
  }
  if (const char* s = fixedText(nErrorCode)) return s;
  // The function's name is both the key and the last argument of the lookup.
  if (!sFunction.empty()) return Lang("BASS", sFunction, sFunction);
  return Lang("Common", "ErrorCode") + " " + std::to_string(nErrorCode);
}

// The context is used twice: to choose the wording and as a detail of its own in the fatal report.
void reportBassError(const std::string& sProcName, int nErrorCode, const std::string& sContext) {
  displayFatalErrorAndExit(sProcName, getBassErrorDesc(nErrorCode), sContext);
}

// BASS keeps its last error code per thread, so call this on the thread whose call failed, before
// another BASS call there replaces the code.
void reportLastBassError(const std::string& sProcName, const std::string& sContext) {
  unstickSplashWindow();
  reportBassError(sProcName, BASS_ErrorGetCode(), sContext);
}

// BASSASIO keeps an error code of its own, so failures of BASS_ASIO_ functions are reported here
// and not through reportLastBassError.
void reportLastBassASIOError(const std::string& sProcName, const std::string& sContext) {
  unstickSplashWindow();
  reportBassError(sProcName, BASS_ASIO_ErrorGetCode(), sContext);
}
