#include "TestFonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TempHome.h"

namespace jixtest {

namespace {

// The family of the tests' font file.
constexpr const char* kTestFontFileFamily = "DejaVu Sans";
// The Japanese face the program falls back on with Japanese chosen
// (fonts-ipafont-gothic, scripts/install-deps).
constexpr const char* kJapaneseFontFolder = "/usr/share/fonts/opentype/ipafont-gothic";

std::string xmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

// DejaVu Sans from fonts-dejavu-core; JIX_TEST_FONT names another file.
std::string testFontFile() {
  if (const char* f = std::getenv("JIX_TEST_FONT"); f && *f) return f;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The tests' font in its other styles, from the same folder
// ("DejaVuSans-Bold.ttf", "-Oblique", "-BoldOblique" beside "DejaVuSans.ttf";
// fonts-dejavu-core and fonts-dejavu-extra): those there are. A style without
// its file is drawn from the regular face.
std::vector<std::string> testStyleFontFiles() {
  const std::filesystem::path f = std::filesystem::absolute(testFontFile());
  std::vector<std::string> files;
  for (const char* sStyle : {"-Bold", "-Oblique", "-BoldOblique", "-Italic", "-BoldItalic"}) {
    const std::filesystem::path p = f.parent_path() / (f.stem().string() + sStyle + f.extension().string());
    if (std::filesystem::exists(p)) files.push_back(p.string());
  }
  return files;
}

// Faces beside the tests' font that a test asked to be served under their
// own names (serveInstalledFaces): every file of the folder whose name
// begins with one of the stems.
std::vector<std::string> gServedStems;
std::vector<std::string> servedFaceFiles() {
  std::vector<std::string> files;
  const std::filesystem::path dir = std::filesystem::absolute(testFontFile()).parent_path();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string sName = e.path().filename().string();
    for (const std::string& sStem : gServedStems)
      if (sName.rfind(sStem, 0) == 0 && e.path().extension() == ".ttf") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void serveInstalledFaces(const std::vector<std::string>& stems) { gServedStems = stems; }

bool servesInstalledFaces() { return !servedFaceFiles().empty(); }

// Points the font configuration at one of the tests' own, made before the
// window layer starts: it knows only the tests' font (in its styles) and the
// Japanese face, and every face asked for that it lacks ("Tahoma", "Arial",
// "Symbol", "Wingdings", "Courier New", "Verdana" ...) falls back on the
// tests' font. So no face, style or fallback comes from the fonts a machine
// has installed or from its own font configuration. Rendering as a stock
// system renders (antialiased, slight hinting).
void useOwnFontConfig() {
  static std::string made;  // once for the test program
  if (!made.empty()) {
    setenv("FONTCONFIG_FILE", made.c_str(), 1);
    unsetenv("FONTCONFIG_PATH");
    return;
  }
  const std::string dir = makeTempDirUntilExit("jixtest-fonts");
  if (dir.empty()) return;
  made = dir + "/fonts.conf";
  const std::string regular = std::filesystem::absolute(testFontFile()).string();
  std::string accept = "<glob>" + xmlText(regular) + "</glob>";
  for (const std::string& f : testStyleFontFiles()) accept += "<glob>" + xmlText(f) + "</glob>";
  for (const std::string& f : servedFaceFiles()) accept += "<glob>" + xmlText(f) + "</glob>";
  std::string dirs = "<dir>" + xmlText(std::filesystem::path(regular).parent_path().string()) + "</dir>";
  // Another font named by JIX_TEST_FONT is the only face, so it is every fallback.
  const bool bOwnFile = std::getenv("JIX_TEST_FONT") && *std::getenv("JIX_TEST_FONT");
  if (!bOwnFile && std::filesystem::is_directory(kJapaneseFontFolder)) {
    dirs += std::string("<dir>") + kJapaneseFontFolder + "</dir>";
    accept += std::string("<glob>") + kJapaneseFontFolder + "/*</glob>";
  }
  writeFile(dir + "/fonts.conf",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n" + dirs +
                "\n<cachedir>" + xmlText(dir) + "/cache</cachedir>\n"
                "<selectfont><acceptfont>" + accept + "</acceptfont>"
                "<rejectfont><glob>*</glob></rejectfont></selectfont>\n" +
                (bOwnFile ? std::string()
                          : std::string("<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\" "
                                        "binding=\"strong\"><string>") +
                                kTestFontFileFamily + "</string></edit></match>\n") +
                "<match target=\"font\">"
                "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
                "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
                "<edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>"
                "<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>"
                "<edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>"
                "</match>\n</fontconfig>\n");
  setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1);
  unsetenv("FONTCONFIG_PATH");
}

}  // namespace jixtest
