// Ctrl+A in a field of the editor selects the field's text, as in any text
// field, so that what is typed next replaces it; elsewhere it is the panel's
// own Select All.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "windows/AudFilePanelBuilder.h"

using namespace editortest;

namespace {

class EditorFieldKeys : public EditorShow {};

TEST_F(EditorFieldKeys, CtrlASelectsTheFieldsTextSoThatTypingReplacesIt) {
  const int q1 = addCue("Q1");
  aCue[q1].sDescr = "Q1 tone";
  showtest::tyItemSpec item{indexTone("Q1.wav", showtest::framesOf(1000))};
  item.sDBLevel = "-3";
  item.nFadeInTime = 250;
  addAudioSub(q1, item);
  openEditorOnCue(q1);
  const int k = itemOf(aCue[q1].nFirstSubIndex);
  ASSERT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-3.0");
  const struct {
    const char* sWhat;
    int nField;
    const char* sTyped;
    std::function<std::string()> stored;
    std::string sWant;
  } cases[] = {
      {"the cue's description", gWEC.txtDescr, "Storm", [&] { return aCue[q1].sDescr; }, "Storm"},
      {"a device level", gWQF.txtDBLevel[0], "-6", [&] { return aAud[k].sDBLevel[0]; }, "-6.0"},
      {"the fade-in time", gWQF.txtFadeInTime, "0.5", [&] { return std::to_string(aAud[k].nFadeInTime); }, "500"},
  };
  constexpr int kVkA = 'A';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    guiSetActiveGadget(c.nField);
    settle();
    guiStringSetSelection(c.nField, 0, 0);  // the caret at the start, nothing selected
    guiInjectKey(c.nField, kVkA, true, GUI_MOD_CTRL);
    guiInjectKey(c.nField, kVkA, false, GUI_MOD_CTRL);
    settle();
    EXPECT_EQ(guiStringSelectedText(c.nField), guiGetGadgetText(c.nField)) << "the whole text is selected";
    guiInjectText(c.nField, c.sTyped);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
    EXPECT_EQ(c.stored(), c.sWant);
  }
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
