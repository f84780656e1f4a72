// Ctrl+A in a field of the editor, and a click into a field, select the
// field's text, as in any text field, so that what is typed next replaces it;
// elsewhere Ctrl+A is the panel's own Select All.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "windows/AudFilePanelBuilder.h"

using namespace editortest;

namespace {

// A field to type into, and what the production holds once it is left.
struct tyFieldCase {
  const char* sWhat;
  int nField;
  const char* sTyped;
  std::function<std::string()> stored;
  std::string sWant;
};

class EditorFieldKeys : public EditorShow {
 protected:
  // Q1 with an audio sub-cue at -3 dB that fades in over 0.25 s, shown in
  // the editor; its description, a device level and the fade-in time.
  std::vector<tyFieldCase> openFields() {
    const int q1 = addCue("Q1");
    aCue[q1].sDescr = "Q1 tone";
    showtest::tyItemSpec item{indexTone("Q1.wav", showtest::framesOf(1000))};
    item.sDBLevel = "-3";
    item.nFadeInTime = 250;
    addAudioSub(q1, item);
    openEditorOnCue(q1);
    const int k = itemOf(aCue[q1].nFirstSubIndex);
    EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-3.0");
    return {
        {"the cue's description", gWEC.txtDescr, "Storm", [q1] { return aCue[q1].sDescr; }, "Storm"},
        {"a device level", gWQF.txtDBLevel[0], "-6", [k] { return aAud[k].sDBLevel[0]; }, "-6.0"},
        {"the fade-in time", gWQF.txtFadeInTime, "0.5", [k] { return std::to_string(aAud[k].nFadeInTime); }, "500"},
    };
  }
  // With the field's whole text selected, what is typed replaces it and is
  // stored once the field is left.
  void typeOverTheSelection(const tyFieldCase& c) {
    EXPECT_EQ(guiStringSelectedText(c.nField), guiGetGadgetText(c.nField)) << "the whole text is selected";
    guiInjectText(c.nField, c.sTyped);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
    EXPECT_EQ(c.stored(), c.sWant);
  }
};

TEST_F(EditorFieldKeys, CtrlASelectsTheFieldsTextSoThatTypingReplacesIt) {
  constexpr int kVkA = 'A';
  for (const tyFieldCase& c : openFields()) {
    SCOPED_TRACE(c.sWhat);
    guiSetActiveGadget(c.nField);
    settle();
    guiStringSetSelection(c.nField, 0, 0);  // the caret at the start, nothing selected
    guiInjectKey(c.nField, kVkA, true, GUI_MOD_CTRL);
    guiInjectKey(c.nField, kVkA, false, GUI_MOD_CTRL);
    settle();
    typeOverTheSelection(c);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A field that the operator clicks into takes the focus with its whole text
// selected, so that what is typed replaces the value rather than going in
// where the pointer happened to be; a second click places the caret.
TEST_F(EditorFieldKeys, AFieldClickedIntoSelectsItsTextSoThatTypingReplacesIt) {
  // A click into a field that does not have the focus: the field takes it,
  // then the press puts the caret under the pointer (the window layer's
  // injected press gives no focus of its own).
  const auto clickInto = [](int nField) {
    guiSetActiveGadget(nField);
    guiInjectClick(nField, 3, 3);
  };
  for (const tyFieldCase& c : openFields()) {
    SCOPED_TRACE(c.sWhat);
    ASSERT_NE(guiGetActiveGadget(WET), c.nField);
    clickInto(c.nField);
    settle();
    ASSERT_EQ(guiGetActiveGadget(WET), c.nField);
    typeOverTheSelection(c);
  }
  // Clicked again while it has the focus, the field keeps the caret where
  // the click put it.
  clickInto(gWEC.txtDescr);
  settle();
  guiInjectClick(gWEC.txtDescr, 3, 3);
  settle();
  EXPECT_EQ(guiStringSelectedText(gWEC.txtDescr), "");
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
