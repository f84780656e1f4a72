// The colour scheme file "jix_colors.jixc" (and the older "jix_colors.jxc"),
// the choice between the user's file and a production folder's, and the
// single-scheme files ".jixcs" of export and import. Written line by line
// through the production file's writers and read with its tag tokenizer.
#include "dialogs/ColorHandler.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "common/Codecs.h"
#include "common/Hex.h"
#include "common/StringUtils.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImportCSV.h"
#include "mainwin/MainWindowLayout.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::string gsColorFile;
std::string gsColorFileFolder;
bool gbStdColorFile = true;

namespace {

constexpr const char* kColorFileName = "jix_colors.jixc";
constexpr const char* kOldColorFileName = "jix_colors.jxc";

std::string folderPart(const std::string& sPath) {
  const size_t p = sPath.find_last_of("/\\");
  return p == std::string::npos ? std::string() : sPath.substr(0, p + 1);
}

std::string withSeparator(const std::string& sFolder) {
  if (sFolder.empty() || sFolder.back() == '/' || sFolder.back() == '\\') return sFolder;
  return sFolder + "/";
}

std::string userColorFile() { return appDataFolder() + kColorFileName; }
std::string oldUserColorFile() { return documentsFolder() + kOldColorFileName; }

void tagError(const std::string& sFileName, const std::string& sText) {
  unstickSplashWindow();
  jixMessageRequester(getFileNamePart(sFileName), sText, MB_OK | MB_ICONERROR);
}

// Reads the schemes of an open colour file into rWork one after the other;
// each scheme with a name, completed by the file rules, goes to onScheme,
// which returns false to stop the reading. False after a nesting error.
bool readSchemes(tyTextFile& f, const std::string& sFileName, tyColorScheme& rWork,
                 const std::function<bool(const tyColorScheme&)>& onScheme) {
  resetCueFileTokenizer();
  const int nFormat = readByteOrderMark(f);
  std::vector<std::string> aStack;
  int nItem = JIX_COL_DF;
  // Which of DF, DA and EN the scheme names; the others are completed.
  bool bGivenDF = false, bGivenDA = false, bGivenEN = false;
  auto given = [&] {
    if (nItem == JIX_COL_DF) bGivenDF = true;
    if (nItem == JIX_COL_DA) bGivenDA = true;
    if (nItem == JIX_COL_EN) bGivenEN = true;
  };
  while (!gbCueFileEOF) {
    nextInputTag(f, nFormat);
    const std::string sTag = gsTagName;
    if (sTag.empty()) {
      if (gbCueFileEOF) break;
      continue;
    }
    const std::string sUpper = upperCaseText(sTag);
    if (sUpper.rfind("?XML", 0) == 0) continue;
    if (sUpper[0] == '/') {
      const std::string sName = sTag.substr(1);
      if (aStack.empty()) {
        tagError(sFileName, "Encountered <" + sTag + "> without matching <" + sName + ">");
        return false;
      }
      if (upperCaseText(sName) != upperCaseText(aStack.back())) {
        tagError(sFileName, "Encountered <" + sTag + "> but expecting </" + aStack.back() + ">");
        return false;
      }
      aStack.pop_back();
    } else {
      aStack.push_back(sTag);
    }
    getTagContent(f, nFormat);
    const std::string sContent = gsTagContent;
    tyColorItem* pItem = nItem >= 0 && nItem <= JIX_LAST_COLOR_ITEM ? &rWork.aColorItem[nItem] : nullptr;
    const auto colourValue = [&](int& nField) {
      if (!pItem || sContent.empty() || sContent[0] != '#') return;
      nField = stringHexToLong(sContent.substr(1));
      given();
    };
    if (sUpper == "SCHEME") {
      rWork = gaBuiltInScheme[0];
      rWork.bBuiltIn = 0;
      // Only the scheme's own Name names it: one that gives none is dropped,
      // not kept under the default scheme's name.
      rWork.sSchemeName.clear();
      bGivenDF = bGivenDA = bGivenEN = false;
      nItem = JIX_COL_DF;
    } else if (sUpper == "NAME") {
      rWork.sSchemeName = sContent;
    } else if (sUpper == "COLORITEM" || sUpper == "/COLORITEM") {
      nItem = -1;
    } else if (sUpper == "ITEMCODE") {
      nItem = encodeColorItem(sContent);
    } else if (sUpper == "BACKCOLOR") {
      if (pItem) colourValue(pItem->nBackColor);
    } else if (sUpper == "TEXTCOLOR" || sUpper == "FONTCOLOR") {
      if (pItem) colourValue(pItem->nTextColor);
    } else if (sUpper == "USEDEFAULT") {
      // An item that takes the default colours is named by the scheme as
      // surely as one with colours of its own: it is not completed.
      if (pItem) {
        pItem->bUseDflt = stringToBoolean(sContent) ? 1 : 0;
        given();
      }
    } else if (sUpper == "COLNXACTION") {
      rWork.nColNXAction = encodeColNXAction(sContent);
    } else if (sUpper == "/SCHEME") {
      if (rWork.sSchemeName.empty()) continue;
      if (!bGivenDA) rWork.aColorItem[JIX_COL_DA] = rWork.aColorItem[JIX_COL_DP];
      if (!bGivenEN) rWork.aColorItem[JIX_COL_EN] = rWork.aColorItem[JIX_COL_QN] = rWork.aColorItem[JIX_COL_QE];
      if (!bGivenDF) setDefaultColorItem(rWork);
      applyUseDfltColors(rWork, -1);
      if (!onScheme(rWork)) break;
    }
  }
  return true;
}

void writeScheme(tyXMLOut& out, const tyColorScheme& rScheme) {
  writeTag(out, "Scheme");
  writeTagWithContent(out, "Name", rScheme.sSchemeName);
  for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++) saveColorItem(out, rScheme, n);
  if (rScheme.nColNXAction >= 1 && rScheme.nColNXAction <= 4)
    writeTagWithContent(out, "ColNXAction", decodeColNXAction(rScheme.nColNXAction));
  writeUnTag(out, "Scheme");
}

// The declaration, then the schemes inside ColorSchemes.
void writeColorFileBody(tyXMLOut& out, const std::vector<const tyColorScheme*>& aSchemes) {
  gnXMLTagDepth = -1;
  writeXMLHeader(out);
  writeTag(out, "ColorSchemes");
  for (const tyColorScheme* p : aSchemes) writeScheme(out, *p);
  writeUnTag(out, "ColorSchemes");
}

}  // namespace

void readXMLColorFile(const std::string& sColorFile) {
  std::string sFile;
  if (!sColorFile.empty() && FileExists(sColorFile)) {
    sFile = sColorFile;
    gbStdColorFile = sFile == userColorFile() || sFile == oldUserColorFile();
  } else if (FileExists(userColorFile())) {
    sFile = userColorFile();
    gbStdColorFile = true;
  } else if (FileExists(oldUserColorFile())) {
    sFile = oldUserColorFile();
    gbStdColorFile = true;
  } else {
    gsColorFile.clear();
    gsColorFileFolder.clear();
    gbStdColorFile = true;
    return;
  }
  gsColorFile = sFile;
  gsColorFileFolder = folderPart(sFile);
  tyTextFile f;
  if (!openTextFile(f, sFile)) return;
  readColorSchemes(f, sFile);
  closeTextFile(f);
}

int readColorSchemes(tyTextFile& f, const std::string& sFileName) {
  int nLast = JIX_BUILT_IN_SCHEMES - 1;
  readSchemes(f, sFileName, grWorkScheme, [&nLast](const tyColorScheme& r) {
    checkMaxScheme(++nLast);
    gaColorScheme[nLast] = r;
    return true;
  });
  return nLast - (JIX_BUILT_IN_SCHEMES - 1);
}

bool saveXMLColorFile(const std::string& sFolder) {
  const std::string sPath = withSeparator(sFolder.empty() ? appDataFolder() : sFolder) + kColorFileName;
  std::vector<const tyColorScheme*> aSchemes;
  for (size_t i = JIX_BUILT_IN_SCHEMES; i < gaColorScheme.size(); i++)
    if (!gaColorScheme[i].sSchemeName.empty()) aSchemes.push_back(&gaColorScheme[i]);
  const int nResult = saveThroughTempFile(sPath, true, [&](tyXMLOut& out) { writeColorFileBody(out, aSchemes); });
  if (nResult != JIX_SAVE_OK) {
    unstickSplashWindow();
    jixMessageRequester("JIX 11", "Error opening file " + sPath, MB_OK | MB_ICONERROR);
    return false;
  }
  // The file written is the one in use from now on (a collection's folder
  // too), and the designer tells whether it is the user's own.
  gsColorFile = sPath;
  gsColorFileFolder = folderPart(sPath);
  gbStdColorFile = sPath == userColorFile() || sPath == oldUserColorFile();
  return true;
}

std::string colorSaveFolder() {
  // The older file in the Documents folder is only ever read: a save there
  // would write a file the next start does not look for.
  if (gsColorFile.empty() || gsColorFile == oldUserColorFile()) return appDataFolder();
  return gsColorFileFolder;
}

void saveColorItem(tyXMLOut& out, const tyColorScheme& rScheme, int nItemIndex) {
  if (nItemIndex < 0 || nItemIndex > JIX_LAST_COLOR_ITEM) return;
  const tyColorItem& r = rScheme.aColorItem[nItemIndex];
  writeTag(out, "ColorItem");
  writeTagWithContent(out, "ItemCode", decodeColorItem(nItemIndex));
  if (nItemIndex != JIX_COL_DF && r.bUseDflt) {
    writeTagWithContent(out, "UseDefault", "1");
  } else {
    writeTagWithContent(out, "BackColor", colorToHex(r.nBackColor));
    writeTagWithContent(out, "TextColor", colorToHex(r.nTextColor));
  }
  writeUnTag(out, "ColorItem");
}

std::string colorToHex(int nColor) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(nColor) & 0xFFFFFFu);
  return buf;
}

void loadColorFileIfExists() {
  if (gsCueFolder.empty()) return;
  const std::string sFolder = withSeparator(gsCueFolder);
  std::string sPath = sFolder + kColorFileName;
  if (!FileExists(sPath)) sPath = sFolder + kOldColorFileName;
  // The scheme the operational mode names is the one to make current: one
  // that the production read before did not have gave way to the default
  // for that production only, not for every production read after it.
  gsColorScheme = WMN_currentDisplayOptions().sColorScheme;
  initColorHandler(FileExists(sPath) ? sPath : "");
}

std::string defaultExportFileName(const std::string& sSchemeName) {
  const std::string sFolder = gsCueFolder.empty() ? "" : withSeparator(trimBlanks(gsCueFolder));
  return sFolder + trimBlanks("jix_colors " + makeValidFileName(sSchemeName)) + ".jixcs";
}

bool exportColorScheme(const tyColorScheme& rScheme) {
  if (rScheme.sSchemeName.empty()) return false;
  unstickSplashWindow();
  const std::string sTitle = Lang("Requesters", "ExportColorScheme") + " " + rScheme.sSchemeName;
  const std::string sPattern = Lang("Requesters", "ColorScheme") + " (*.jixcs)|*.jixcs";
  // The replace question is asked below, once, in the program's words.
  const std::string sPath =
      guiSaveFileRequester(sTitle, defaultExportFileName(rScheme.sSchemeName), sPattern, 0, nullptr, false);
  if (sPath.empty()) return false;
  if (FileExists(sPath) &&
      jixMessageRequester(sTitle, LangWithParams("Requesters", "ReplaceFile", sPath),
                          MB_YESNO | MB_ICONWARNING) != IDYES)
    return false;
  // Written beside the file and put in its place whole: an export that fails
  // part-way leaves the file it was to replace as it was.
  const int nResult = saveThroughTempFile(sPath, true, [&](tyXMLOut& out) { writeColorFileBody(out, {&rScheme}); });
  if (nResult != JIX_SAVE_OK)
    jixMessageRequester(sTitle, LangWithParams("Requesters", "CreateError", sPath), MB_OK | MB_ICONERROR);
  return nResult == JIX_SAVE_OK;
}

int importColorScheme(const std::string& sPath) {
  if (sPath.empty() || !FileExists(sPath)) return -1;
  tyTextFile f;
  if (!openTextFile(f, sPath)) return -1;
  tyColorScheme rImport;
  int nIndex = -1;
  readSchemes(f, sPath, rImport, [&nIndex](const tyColorScheme& r) {
    for (const tyColorScheme& s : gaColorScheme) {
      if (s.sSchemeName != r.sSchemeName) continue;
      jixMessageRequester(Lang("WCS", "btnImport"), LangWithParams("Errors", "SchemeExists", r.sSchemeName),
                          MB_OK | MB_ICONWARNING);
      return false;
    }
    nIndex = static_cast<int>(gaColorScheme.size());
    checkMaxScheme(nIndex);
    gaColorScheme[nIndex] = r;
    return false;  // only the first scheme with a name
  });
  closeTextFile(f);
  return nIndex;
}
