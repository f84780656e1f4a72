// The run program sub-cue's panel on a running production: the program, its
// parameters and its start folder typed and stored under undo, a file of the
// production's folder shown by its placeholder, a sub-cue without a program
// not left, and the program started by the show without a shell, an argument
// holding a blank and a quote arriving whole.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "EditorShow.h"
#include "editor/fmEditQR.h"
#include "startup/Tracing.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

// A program found along PATH, as a user's shell would find it; empty none.
std::string onPath(const std::string& sName) {
  const char* p = std::getenv("PATH");
  std::stringstream ss(p ? p : "");
  for (std::string d; std::getline(ss, d, ':');)
    if (!d.empty() && std::filesystem::exists(d + "/" + sName)) return d + "/" + sName;
  return "";
}

class EditorRunProg : public EditorShow {
 protected:
  void openOnNewSub() {
    q1_ = addCue("Q1");
    aCue[q1_].sDescr = "Runs";
    j1_ = addSub(q1_, "R");
    aSub[j1_].sSubDescr = "Runs";
    openEditorOnCue(q1_);
    ASSERT_EQ(gsEditorSubType, "R");
  }
  const tySub& sub() const { return aSub[j1_]; }
  int q1_ = 0, j1_ = 0;
};

TEST_F(EditorRunProg, ItsFieldsAreStoredAsTypedUnderUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  typeInto(gWQR.txtParams, "  /s  ");
  EXPECT_EQ(sub().sRPParams, "/s") << "trimmed, its slash kept";
  typeInto(gWQR.txtParams, "-e s/\\./,/ /s");
  EXPECT_EQ(sub().sRPParams, "-e s/\\./,/ /s") << "its backslash kept";
  EXPECT_EQ(guiGetGadgetText(gWQR.txtParams), "-e s/\\./,/ /s");
  // A file of the production's folder among the parameters is shown by its
  // placeholder, as the file stores it, and kept as its full path.
  typeInto(gWQR.txtParams, "-f \"" + folder_ + "cue notes.txt\"");
  EXPECT_EQ(sub().sRPParams, "-f \"" + folder_ + "cue notes.txt\"");
  EXPECT_EQ(guiGetGadgetText(gWQR.txtParams), "-f \"$(Cue)\\cue notes.txt\"");
  typeInto(gWQR.txtStartFolder, folder_ + "tools\\bin");
  EXPECT_EQ(sub().sRPStartFolder, folder_ + "tools/bin") << "a folder's backslash is a separator";
  const std::string sScript = folder_ + "tools/args.py";
  typeInto(gWQR.txtFileName, sScript);
  EXPECT_EQ(sub().sRPFileName, sScript);
  EXPECT_EQ(guiGetGadgetText(gWQR.txtFileName), encodeFileName(sScript));
  EXPECT_EQ(guiGetGadgetText(gWQR.txtFileName).rfind("$(Cue)", 0), 0u) << "the production's folder by its placeholder";
  guiInjectClick(gWQR.chkHideJIX, 4, 4);
  settleAfter(40);
  EXPECT_TRUE(sub().bRPHide);
  EXPECT_EQ(lastUndoDescr(),
            "SubCue " + sub().sSubLabel + ": Hide secondary JIX screen so external program can use the screen")
      << "the undo names the option by its caption";
  picture("run-program-panel.png");
  undo();
  EXPECT_FALSE(sub().bRPHide);
  undo();
  EXPECT_EQ(sub().sRPFileName, "");
  EXPECT_EQ(guiGetGadgetText(gWQR.txtFileName), "");
  // Without a program the sub-cue is not left.
  clickNode(grProd.nNodeKey);
  EXPECT_NE(takeBoxes().find("File or Program to Run must be entered"), std::string::npos);
  EXPECT_EQ(nEditSubPtr, j1_);
}

TEST_F(EditorRunProg, TheProgramGetsEachArgumentWholeWithoutAShell) {
  const std::string sPython = onPath("python3");
  ASSERT_FALSE(sPython.empty()) << "python3 is installed with the project's dependencies";
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  typeInto(gWQR.txtFileName, sPython);
  typeInto(gWQR.txtStartFolder, folder_);
  typeInto(gWQR.txtParams,
           "-c \"import sys; open(sys.argv[1], 'w').write('|'.join(sys.argv[2:]))\" args.txt \"a b'c\" $HOME;ls a\\tb");
  EXPECT_EQ(takeBoxes(), "");
  const std::string sOut = folder_ + "args.txt";
  std::filesystem::remove(sOut);
  go();
  run(100);
  // The program runs on its own; it is given a few seconds to write.
  for (int i = 0; i < 100 && !std::filesystem::exists(sOut); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::ifstream f(sOut);
  std::stringstream got;
  got << f.rdbuf();
  EXPECT_EQ(got.str(), "a b'c|$HOME;ls|a\\tb") << "each argument whole, and nothing a shell would expand or split";
  std::filesystem::remove(sOut);
}

// A field the focus only passes through has nothing validated, and the
// record of recent events gets no line for it; a typed one gets its line.
TEST_F(EditorRunProg, AFieldTheFocusPassesThroughLogsNothing) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSub());
  const int64_t qBefore = gqKeyEventCount;
  for (int g : {gWQR.txtFileName, gWQR.txtParams, gWQR.txtStartFolder}) {
    guiSetActiveGadget(g);
    settleAfter(20);
  }
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(20);
  EXPECT_EQ(gqKeyEventCount, qBefore);
  typeInto(gWQR.txtParams, "/s");
  ASSERT_GT(gqKeyEventCount, qBefore);
  const std::vector<tyKeyEvent> a = recentKeyEvents();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a.back().sText.find("txtParams = /s"), std::string::npos);
}

}  // namespace
