// A language chosen in the options: this run says it takes effect at the next
// start and stays in its language; the next start, reading the preferences
// the options wrote, shows the chosen one.
#include "LangTableRecords.h"
#include "OptionsWindowFixture.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"
#include "startup/StartUp.h"

namespace {

using jixtest::OptionsWindow;

// A text of a built-in table by group and key, as the table spells them.
std::string tableText(const std::string& sCode, const std::string& sGroup, const std::string& sKey) {
  for (const jixtest::tyLangTableRecord& r : jixtest::langTableRecords(builtInLangTable(sCode)))
    if (r.sGroup == sGroup && r.sKey == sKey) return r.sText;
  return "";
}

TEST_F(OptionsWindow, ALanguageChosenInTheOptionsShowsFromTheNextStart) {
  const std::string sGerman = tableText("DE", "Common", "Yes");
  ASSERT_FALSE(sGerman.empty()) << "the German table's Common / Yes";
  ASSERT_NE(sGerman, "Yes");
  int nGerman = -1;
  for (size_t i = 0; i < gaLanguage.size(); i++)
    if (gaLanguage[i].sLangCode == "DE") nGerman = int(i);
  ASSERT_GE(nGerman, 0);

  jixtest::BoxLog boxes;
  open(1);
  choose(gWOP.cboLanguage, nGerman);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboLanguage), "Deutsch") << "the language by its own name";
  click(WOP, gWOP.cmdApply);
  EXPECT_NE(boxes.take().find(Lang("WOP", "chgLangCode")), std::string::npos) << "the notice of the next start";
  EXPECT_EQ(Lang("Common", "Yes"), "Yes") << "this run keeps its language";
  const std::string sPrefs = prefsText();
  EXPECT_NE(sPrefs.find("Language = DE"), std::string::npos) << sPrefs;
  click(WOP, gWOP.cmdCancel);

  // The next start reads the preferences the options wrote.
  grGeneralOptions = tyGeneralOptions{};
  loadPrefsPreSpecialStart();
  loadChosenLanguage();
  EXPECT_EQ(Lang("Common", "Yes"), sGerman);

  grGeneralOptions.sLanguage = "ENUS";
  loadChosenLanguage();
}

}  // namespace
