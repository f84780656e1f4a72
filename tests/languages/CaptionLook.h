#pragma once
// What a reader of one language sees in a window, looked at gadget by gadget
// as the toolkit lays it out and draws it: each caption whole in its gadget
// and inside the gadgets around it, no word broken and no shortcut text
// written into a word, no text left in English where the language's table
// has its own, no table key shown for its text and no value's place left
// unfilled ("$1"), every character in a face that has its glyph, and numbers
// written with the language's decimal separator; the cells a list draws
// from the program's texts whole in their columns, and no gadget over
// another nor past the gadget that holds it. Each fault is one line:
// "window page <TAB> fault <TAB> gadget <TAB> text <TAB> detail".
#include <map>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QWidget;
class QFont;

namespace jixtest {

class CaptionLook {
public:
  // The language whose table is loaded (its code), the decimal separator its
  // readers write.
  CaptionLook(const std::string& sLanguage, char cDecimal);

  // Every gadget the window shows (its menus not included).
  void lookAtWindow(int nWindow, const std::string& sPage);
  // Widgets as they are shown: a message box of the program's, or (with
  // bToolkitOwn) a dialog of the toolkit's own, whose texts and accelerators
  // come from the toolkit's translation: only their fit and glyphs are judged.
  void lookAtWidget(QWidget* top, const std::string& sPage, bool bToolkitOwn = false);
  // The buttons of one own-drawn tool bar.
  void lookAtToolBar(int nToolBar, const std::string& sPage);
  // The items of every menu built so far: their texts, and each accelerator
  // used once among the items of one menu.
  void lookAtMenus(const std::string& sPage);
  // A text drawn elsewhere than in a gadget (a printed page, a status line).
  void lookAtText(const std::string& sText, const std::string& sPage, const std::string& sWhere);
  // A text the program draws on a canvas itself, nNeed wide in nRoom.
  void lookAtDrawnText(const std::string& sText, int nNeed, int nRoom, const std::string& sPage,
                       const std::string& sWhere);

  const std::vector<std::string>& faults() const { return faults_; }
  int captionsSeen() const { return nSeen_; }

  // The text of the English table whose record the shown text is in the
  // loaded table, when the shown text is English left where the loaded
  // table has its own ("" when it is not).
  std::string englishLeft(const std::string& sText) const;
  // A modifier key named in English where the language writes it otherwise.
  std::string englishKeyName(const std::string& sText) const;

private:
  struct tyEnglishTemplate {
    std::string sEnglish, sOwn;  // the English text and the loaded table's, of one record
  };
  void fault(const std::string& sPage, const char* sKind, const std::string& sGadget, const std::string& sText,
             const std::string& sDetail);
  void lookAtComboItems(QComboBox* c, QWidget* top, const std::string& sPage, bool bShown);
  void lookAtOneWidget(QWidget* w, QWidget* top, const std::string& sPage, int nWindow);
  void checkCaption(QWidget* w, QWidget* top, const std::string& sPage, const std::string& sGadget,
                    const std::string& sText, int nNeed, int nRoom, int nNeedHigh, int nRoomHigh, bool bWraps,
                    int nTextLeft, const QFont& font, bool bMnemonic);
  void checkWords(const std::string& sPage, const std::string& sGadget, const std::string& sText, const QFont& font,
                  bool bMnemonic);
  void checkClip(QWidget* w, QWidget* top, const std::string& sPage, const std::string& sGadget,
                 const std::string& sText, int nLeft, int nWidth);
  void checkShownText(const std::string& sPage, const std::string& sGadget, const std::string& sText,
                      const QFont* pFont, bool bMnemonic);
  void lookAtGrid(int nCanvas, QWidget* w, const std::string& sPage, const std::string& sGadget);
  void checkPlacement(const std::vector<QWidget*>& all, QWidget* top, const std::string& sPage);
  // A text the program writes from its table (a record's text, or one
  // taking values), or a value it writes itself; not the user's own.
  bool programText(const std::string& sText) const;
  // What shows a text as the table's key instead of its text ("" when none),
  // and a value's place left unfilled ("$1"; "" when none).
  std::string rawKey(const std::string& sText) const;
  static std::string unfilledPlaceholder(const std::string& sText);

  std::string sLanguage_;
  char cDecimal_;
  bool bEnglish_;
  std::map<std::string, std::set<std::string>> ownByEnglish_;  // bare English text -> the loaded table's texts
  std::set<std::string> ownTexts_;                              // every bare text of the loaded table
  std::set<std::string> keys_;                                  // every record's key, alone and after its group
  std::vector<tyEnglishTemplate> templates_;                   // records whose text takes values
  std::vector<std::string> ownTemplates_;                      // the loaded table's texts taking values
  bool bToolkitOwn_ = false;  // looking at a dialog of the toolkit's own
  std::vector<std::string> faults_;
  std::set<std::string> seenFaults_;
  int nSeen_ = 0;
};

// A text without the blanks, closing colons and dots around it ("Level: " ->
// "Level"), and without accelerator marks when bMnemonic.
std::string bareCaption(std::string s, bool bMnemonic = false);

}  // namespace jixtest
