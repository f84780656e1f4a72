// The image log: one entry per image made, with the times at which it was
// made and freed, so that images never freed can be listed at close-down.
// Images are made and freed on more than one thread (the blender draws and
// frees too), so every append and every mark holds the log's own lock.
#include <mutex>

#include "common/Decoders.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Tracing.h"
#include "video/mmedia2.h"

std::vector<tyImageLogEntry> gaImageLog(101);
int gnImageLogCount = 0;

namespace {
std::mutex gImageLogMutex;
constexpr int kHandleKindImage = 8;
}  // namespace

void logCreateImage(int nSiteId, int nImageNo, int pAudPtr, int pVidPicTarget, const std::string& sLabel) {
  const bool bIsImage = nImageNo > 0 && guiIsImage(nImageNo);
  {
    std::lock_guard<std::mutex> lock(gImageLogMutex);
    gnImageLogCount++;
    if (gnImageLogCount > static_cast<int>(gaImageLog.size()) - 1)
      gaImageLog.resize(static_cast<size_t>(gnImageLogCount + 101));
    tyImageLogEntry& e = gaImageLog[static_cast<size_t>(gnImageLogCount)];
    e = tyImageLogEntry{};
    e.nImageNo = nImageNo;
    e.qCreated = sysMilliseconds();
    e.nCreationSite = nSiteId;
    e.nAudPtr = pAudPtr;
    e.nVidPicTarget = pVidPicTarget;
    e.sLabel = sLabel;
    // The window layer keeps images by number: the number is the handle.
    e.nImageId = bIsImage ? nImageNo : 0;
  }
  if (bIsImage) logNewHandle(kHandleKindImage, nImageNo, "logCreateImage");
}

void logFreeImage(int nSiteId, int nImageNo) {
  std::lock_guard<std::mutex> lock(gImageLogMutex);
  for (int n = 1; n <= gnImageLogCount; n++) {
    tyImageLogEntry& e = gaImageLog[static_cast<size_t>(n)];
    if (e.nImageNo != nImageNo || e.qFreed != 0) continue;
    e.qFreed = sysMilliseconds();
    e.nFreeSite = nSiteId;
    return;
  }
}

std::vector<std::string> listImageLog() {
  std::vector<tyImageLogEntry> aCopy;
  {
    std::lock_guard<std::mutex> lock(gImageLogMutex);
    aCopy.assign(gaImageLog.begin(), gaImageLog.begin() + gnImageLogCount + 1);
  }
  std::vector<std::string> aLines;
  for (int nPass = 1; nPass <= 2; nPass++) {
    for (int n = 1; n < static_cast<int>(aCopy.size()); n++) {
      const tyImageLogEntry& e = aCopy[static_cast<size_t>(n)];
      if ((nPass == 1) != (e.qFreed != 0)) continue;
      std::string s = "\\nImageNo(" + std::to_string(n) + ")=" + handleLogNameOfKind(e.nImageNo, kHandleKindImage);
      s += ", \\nImageId=" + std::to_string(e.nImageId);
      s += ", \\qCreated=" + formatElapsedTime(e.qCreated) + "(" + std::to_string(e.nCreationSite) + ")";
      if (e.nAudPtr >= 0) s += ", \\nAudPtr=" + getAudLabelProc(e.nAudPtr, "listImageLog");
      if (e.nVidPicTarget != -1) s += ", \\nVidPicTarget=" + decodeVidPicTarget(e.nVidPicTarget);
      if (nPass == 1) s += ", \\qFreed=" + formatElapsedTime(e.qFreed) + "(" + std::to_string(e.nFreeSite) + ") FREE";
      s += ", IsImage()=" + boolToConstString(e.nImageNo > 0 && guiIsImage(e.nImageNo));
      if (!e.sLabel.empty()) s += ", " + e.sLabel;
      aLines.push_back(s);
    }
  }
  return aLines;
}
