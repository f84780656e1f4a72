// Each language on the display: the main window with the demo production,
// the editor on an audio-file cue, the production properties and the options
// window, each kept as a PNG. In each window every caption shown fits its
// gadget in the tests' font (or its label wraps it in its height), and no
// keyboard accelerator ("&x") is used twice (nor in one menu). The captions that do not fit are
// listed in lang-widths-<code>.txt beside the pictures; a caption whose
// English text does not fit either is the layout's fault, listed apart. The
// misfits fail for the languages in kCaptionsFit.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QRawFont>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoSession.h"
#include "EditorEnv.h"
#include "GuiEnv.h"
#include "LangTableRecords.h"
#include "TempHome.h"
#include "dialogs/fmOptions.h"
#include "editor/CueEditor.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiFontFiles.h"
#include "platform/gui/internal/GuiInternal.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "common/StringUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "windows/MainWindowBuilder.h"

namespace {

constexpr int WED = 11;  // the editor window

// The languages whose captions all fit: a caption of theirs that runs past
// its gadget fails. A language joins once its listed misfits are shortened;
// until then its misfits are listed and named in the test's output.
const std::vector<std::string> kCaptionsFit = {"ENUS", "ENGB", "DE", "PL", "IT", "CA", "FR", "ES", "JP"};

// The Japanese faces the font layer prefers.
const std::vector<std::string> kJapaneseFaces = {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"};

std::string bare(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == ':' || s.back() == '.')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// The English texts by "GROUP / KEY" (upper-cased as the loaded table keeps them).
const std::map<std::string, std::string>& englishTexts() {
  static const std::map<std::string, std::string> m = [] {
    std::map<std::string, std::string> out;
    for (const jixtest::tyLangTableRecord& r : jixtest::langTableRecords(builtInLangTable("ENUS")))
      out[upperCaseText(r.sGroup) + " / " + upperCaseText(r.sKey)] = r.sText;
    return out;
  }();
  return m;
}

// The records of the loaded table whose text is a caption (blanks, a closing
// colon and "..." set aside): "GROUP / KEY" for each.
std::vector<std::string> keysOf(const std::string& sCaption) {
  const std::string sWanted = bare(sCaption);
  std::vector<std::string> keys;
  for (int g = 1; g <= gnLangGroupCount; g++)
    for (int i = gaLangGroup[g].nFirstIndex; i <= gaLangGroup[g].nLastIndex; i++)
      if (bare(Lang(gaLangGroup[g].sGroupName, gaLangKey[i])) == sWanted)
        keys.push_back(gaLangGroup[g].sGroupName + " / " + gaLangKey[i]);
  return keys;
}

// The room a caption needs in its gadget and the room it has ("wide" or
// "high" for a label that wraps its text).
struct tyFit {
  int nNeed = 0, nRoom = 0;
  const char* sUnit = "wide";
};
tyFit fitOf(int n, QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap())
    return {l->heightForWidth(l->width()), l->height(), "high"};
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    // The text and the button's margins (the style's least button width is not the text's).
    int nWidest = 0;
    for (const QString& line : b->text().remove('&').split('\n'))
      nWidest = std::max(nWidest, QFontMetrics(b->font()).horizontalAdvance(line));
    const int nMargins = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2 +
                              b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    return {nWidest + nMargins, b->width()};
  }
  return {guiGadgetRequiredWidth(n), guiGadgetWidth(n)};
}

// The same measure with another text in the gadget for a moment.
tyFit fitWith(int n, QWidget* w, const std::string& sText) {
  const std::string sWas = guiGetGadgetText(n);
  guiSetGadgetText(n, sText);
  const tyFit f = fitOf(n, w);
  guiSetGadgetText(n, sWas);
  return f;
}

bool captionKind(int nKind) {
  using namespace guiint;
  return nKind == KIND_TEXT || nKind == KIND_BUTTON || nKind == KIND_CHECKBOX || nKind == KIND_OPTION;
}

// The accelerator letter of a caption ("&x"), 0 for none ("&&" is an ampersand).
char accelerator(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); i++) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      i++;
      continue;
    }
    if (s[i + 1] != ' ') return char(std::toupper((unsigned char)s[i + 1]));
  }
  return 0;
}

class LanguageOnScreen : public showtest::DemoSession, public ::testing::WithParamInterface<std::string> {
protected:
  void beforeProduction() override {
    grGeneralOptions.sLanguage = GetParam();
    registerLanguages();
    LoadLanguage(GetParam(), 0);
    loadCommonText();
    setUpGENFonts();  // with the language's own faces
  }
  void TearDown() override {
    DemoSession::TearDown();
    grGeneralOptions.sLanguage = "ENUS";
    LoadLanguage("ENUS", 0);
    loadCommonText();
    guiSetFallbackFaces({});
  }

  // Keeps the window's picture and notes each shown caption that runs past
  // its gadget and each accelerator used twice.
  void look(int nWindow, const std::string& sName, bool bPicture = true) {
    const std::string sPng = jixtest::artefactDir() + "/lang-" + GetParam() + "-" + sName + ".png";
    if (bPicture) { EXPECT_TRUE(guiSaveWindowPNG(nWindow, sPng)) << sPng; }
    std::map<char, std::string> accelerators;
    int nCaptions = 0;
    for (const auto& [n, rec] : guiint::gGadgets) {
      if (rec.window != nWindow || !rec.widget || !rec.widget->isVisible() || !captionKind(rec.kind)) continue;
      const std::string sText = guiGetGadgetText(n);
      if (sText.empty()) continue;
      nCaptions++;
      const tyFit fit = fitOf(n, rec.widget.data());
      if (fit.nNeed > fit.nRoom && listed_.insert(n).second) {  // a gadget shown on several pages once
        const std::vector<std::string> keys = keysOf(sText);
        std::string sKeys;
        for (const std::string& k : keys) sKeys += (sKeys.empty() ? "" : ", ") + k;
        // Where the English caption does not fit either, the layout is at
        // fault, not the translation: it is listed, apart.
        bool bEnglishFits = false;
        if (!keys.empty() && englishTexts().count(keys[0])) {
          std::string sEnglish = sText;
          const std::string sBare = bare(sText);
          sEnglish.replace(sEnglish.find(sBare), sBare.size(), bare(englishTexts().at(keys[0])));
          const tyFit e = fitWith(n, rec.widget.data(), sEnglish);
          bEnglishFits = e.nNeed <= e.nRoom;
        }
        const std::string sLine = GetParam() + "\t" + sName + "\t" + (sKeys.empty() ? "(no record)" : sKeys) + "\t\"" +
                                  sText + "\"\t" + std::to_string(fit.nNeed) + "\t" + std::to_string(fit.nRoom) + " " +
                                  fit.sUnit;
        (bEnglishFits ? misfits_ : englishMisfits_).push_back(sLine);
      }
      if (const char c = accelerator(sText)) {
        std::string& sFirst = accelerators[c];
        const std::string sPair = std::string("&") + c + " in \"" + sFirst + "\" and \"" + sText + "\"";
        if (sFirst.empty()) sFirst = sText;
        else if (pairs_.insert(sPair).second) twice_.push_back(sName + ": " + sPair);  // a pair on several pages once
      }
    }
    EXPECT_GT(nCaptions, 5) << sName << ": the captions were found";
  }

  // Notes each accelerator used twice among the items of one menu (or the
  // titles of one menu bar), in every menu the windows have built.
  void lookAtMenus(const std::string& sName) {
    int nMenus = 0;
    for (int nMenu = 1; nMenu < 65536; nMenu++) {
      if (!guiIsMenu(nMenu)) continue;
      nMenus++;
      std::vector<std::map<char, std::string>> levels(1);
      for (const std::string& sEntry : guiMenuLayout(nMenu)) {
        if (sEntry == "]") {
          if (levels.size() > 1) levels.pop_back();
          continue;
        }
        std::string sText;
        if (sEntry.rfind("[", 0) == 0) sText = sEntry.substr(1);
        else if (const size_t b = sEntry.find(' '); sEntry != "-" && b != std::string::npos)
          sText = sEntry.substr(b + 1);
        sText = sText.substr(0, sText.find('\t'));
        if (const char c = accelerator(sText)) {
          std::string& sFirst = levels.back()[c];
          if (!sFirst.empty() && sFirst != sText)
            twice_.push_back(sName + " menu " + std::to_string(nMenu) + ": &" + c + " in \"" + sFirst + "\" and \"" + sText + "\"");
          else sFirst = sText;
        }
        if (sEntry.rfind("[", 0) == 0) levels.emplace_back();
      }
    }
    EXPECT_GT(nMenus, 5) << "the menus were found";
  }

  std::vector<std::string> misfits_, englishMisfits_, twice_;
  std::set<int> listed_;
  std::set<std::string> pairs_;
};

// The first audio-file cue of the list, chosen in the editor's tree.
bool chooseAudioFileCue(int nRows, const std::function<void()>& wait) {
  for (int r = 1; r <= nRows; r++) {
    guiSetGadgetState(gWET.tvwProdTree, r);
    wait();
    if (nEditCuePtr > 0 && aCue[nEditCuePtr].nFirstSubIndex > 0 && aSub[aCue[nEditCuePtr].nFirstSubIndex].sSubType == "F")
      return true;
  }
  return false;
}

TEST_P(LanguageOnScreen, EveryWindowShowsItsCaptionsWholeAndEachAcceleratorOnce) {
  // Japanese is measured in the installed Japanese face (the tests' own face
  // has no Japanese): without one there is nothing to measure.
  if (GetParam() == "JP" && guiJapaneseFace(kJapaneseFaces).empty())
    GTEST_SKIP() << "no Japanese face is installed (scripts/install-deps installs fonts-ipafont-gothic)";
  jixtest::loadEditorResources();
  live(2000);
  takeBoxes();
  look(WMN, "main");

  guiInjectClick(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(gbEditorOpen) << takeBoxes();
  ASSERT_TRUE(chooseAudioFileCue(gnLastCue, [&] { live(200); })) << "the demo has an audio-file cue";
  look(WED, "editor-audio-file");
  lookAtMenus("main window and editor");
  guiSetGadgetState(gWET.tvwProdTree, 0);
  live(300);
  ASSERT_EQ(nEditCuePtr, -1) << "the production's node";
  look(WED, "production-properties");
  // Its other tabs and the devices tab's sub-tabs, each measured as shown.
  for (int t = 0; t < guiCountGadgetItems(gWEP.pnlProd); t++) {
    guiSetGadgetState(gWEP.pnlProd, t);
    live(100);
    if (t > 0) look(WED, "production-properties-tab-" + std::to_string(t), false);
    if (guiGetGadgetItemData(gWEP.pnlProd, t) == JIX_WEP_TAB_DEVICES) {
      for (int d = 1; d < guiCountGadgetItems(gWEPDev.pnlDevs); d++) {
        guiSetGadgetState(gWEPDev.pnlDevs, d);
        live(100);
        look(WED, "production-properties-devices-" + std::to_string(d), false);
      }
      guiSetGadgetState(gWEPDev.pnlDevs, 0);
      live(100);
    }
  }
  jixtest::closeEditorWindow();
  live(200);

  guiInjectClick(gaToolBarBtn[JIX_TBMB_OPTIONS].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(guiIsWindow(WOP));
  look(WOP, "options");
  // Its other pages, each measured as it is shown (the first one pictured).
  for (int nKey = 2; nKey <= JIX_WOP_LAST_NODE_KEY; nKey++) {
    if (nKey == 10) continue;  // no page for the driver without one here
    guiSetGadgetState(gWOP.tvwPrefTree, grWOP.aNodeForKey[nKey]);
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WOP;
    ev.gadget = gWOP.tvwPrefTree;
    ev.type = GUI_TYPE_LEFT_CLICK;
    guiPostEvent(ev);
    live(100);
    look(WOP, "options-page-" + std::to_string(nKey), false);
  }
  guiInjectClick(gWOP.cmdCancel, 5, 5);
  live(200);
  EXPECT_EQ(takeBoxes(), "");

  std::ofstream out(jixtest::artefactDir() + "/lang-widths-" + GetParam() + ".txt");
  out << "language\twindow\tgroup / key\ttext\twidth\troom\n";
  std::string sMisfits;
  for (const std::string& m : misfits_) {
    out << m << "\n";
    sMisfits += "\n  " + m;
  }
  out << "# The English caption does not fit either:\n";
  for (const std::string& m : englishMisfits_) out << "# " << m << "\n";
  if (std::find(kCaptionsFit.begin(), kCaptionsFit.end(), GetParam()) != kCaptionsFit.end()) {
    EXPECT_EQ(misfits_.size(), 0u) << "captions that run past their gadgets (language, window, group / key, text, "
                                      "width, room):"
                                   << sMisfits;
  } else if (!misfits_.empty()) {
    std::cout << "[   NOTE   ] " << misfits_.size() << " " << GetParam()
              << " captions run past their gadgets, listed in lang-widths-" << GetParam()
              << ".txt; not yet failed (the language is not in kCaptionsFit)\n";
  }
  std::string sTwice;
  for (const std::string& t : twice_) sTwice += "\n  " + t;
  EXPECT_EQ(twice_.size(), 0u) << "accelerators used twice in one window:" << sTwice;
}

INSTANTIATE_TEST_SUITE_P(Every, LanguageOnScreen,
                         ::testing::Values("ENUS", "ENGB", "DE", "FR", "ES", "IT", "CA", "PL", "JP"),
                         [](const auto& i) { return i.param; });

// Japanese texts are drawn in a face that writes them: the program's fonts
// fall back on the installed Japanese face (from fonts-ipafont-gothic).
TEST(JapaneseFaces, TheProgramsFontsFallBackOnAnInstalledJapaneseFace) {
  ASSERT_TRUE(guiStarted());
  const std::string sFace = guiJapaneseFace(kJapaneseFaces);
  if (sFace.empty()) GTEST_SKIP() << "no Japanese face is installed (scripts/install-deps installs fonts-ipafont-gothic)";
  const std::string sDefault = gsDefFontName, sWasLanguage = grGeneralOptions.sLanguage;
  gsDefFontName = jixtest::testFontFamily();
  grGeneralOptions.sLanguage = "JP";
  setUpGENFonts();
  const QFont jp = guiint::fontOf(1);
  grGeneralOptions.sLanguage = "ENUS";
  setUpGENFonts();
  const QFont en = guiint::fontOf(1);
  gsDefFontName = sDefault;
  grGeneralOptions.sLanguage = sWasLanguage;
  guiSetFallbackFaces({});

  EXPECT_EQ(jp.families(), (QStringList{QString::fromStdString(jixtest::testFontFamily()), QString::fromStdString(sFace)}));
  EXPECT_EQ(en.families().size(), 1) << "English takes no other face";
  const QRawFont raw = QRawFont::fromFont(jp, QFontDatabase::Japanese);
  EXPECT_TRUE(raw.isValid());
  for (const char32_t c : {U'設', U'定', U'キ', U'ュ', U'ー'}) EXPECT_TRUE(raw.supportsCharacter(c)) << uint32_t(c);
}

}  // namespace
