// A user's files are the user's own: two users (two homes) on one computer
// share its temporary folder, and the real program run for each finds,
// writes and removes only that user's recovery file, and never opens a
// fixed name in the shared folder, where another user may have planted a
// link.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"
#include "TestProductions.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One user's home and folders; the temporary folder is the computer's, shared.
struct tyUser {
  std::string root;
  std::string shared;
  std::string state() const { return root + "/state/Orvane"; }
  std::string recovery() const { return state() + "/jixrecovery.jixr"; }
  std::string prefs() const { return root + "/config/Orvane/jix11.jixp"; }
  std::string err() const { return root + "/stderr.log"; }
  std::string boxes() const { return root + "/boxes.log"; }
  jixtest::tyEnvChanges env() const {
    return {{"HOME", root + "/home"},
            {"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_DATA_HOME", root + "/data"},
            {"XDG_STATE_HOME", root + "/state"},
            {"XDG_CACHE_HOME", root + "/cache"},
            {"XDG_DOCUMENTS_DIR", root + "/home/Documents"},
            {"XDG_RUNTIME_DIR", root + "/runtime"},
            {"TMPDIR", shared},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"JIX_AUDIO_FILE", root + "/heard.wav"}};
  }
};

class UsersFiles : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;
  const std::string shared = home.path() + "/tmp";
  tyUser first{home.path() + "/first", shared}, second{home.path() + "/second", shared};

  void SetUp() override {
    for (const tyUser* u : {&first, &second}) {
      fs::create_directories(u->root + "/home");
      fs::create_directories(u->root + "/Shows");
      fs::create_directories(u->root + "/runtime");
      fs::permissions(u->root + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
  }
  void TearDown() override { jixtest::killChildren(started); }

  // bBoxLog: every box is logged and answered with its default button (Yes
  // for the recovery question); else a question waits for an answer.
  pid_t start(const tyUser& u, const std::vector<std::string>& args, bool bBoxLog = true) {
    jixtest::tyChildStart s;
    s.args = args;
    s.env = u.env();
    if (bBoxLog) s.env["JIX_MESSAGEBOX_LOG"] = u.boxes();
    s.errFile = u.err();
    const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    started.push_back(pid);
    return pid;
  }
  void closeBySignal(const tyUser& u, pid_t pid) {
    ASSERT_TRUE(jixtest::waitForFileText(u.prefs(), "RunState = R", 30s)) << jixtest::readFile(u.err());
    kill(pid, SIGTERM);
    EXPECT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(u.err());
  }
  std::set<std::string> sharedFolderEntries() const {
    std::set<std::string> names;
    for (const auto& f : fs::recursive_directory_iterator(shared)) names.insert(f.path().string());
    return names;
  }
};

}  // namespace

// The first user's run left unsaved edits of "Storm Night Test" behind, and a
// recovery file of that production also lies in the shared folder, where the
// program once kept it, beside links planted under the fixed names the
// program once used there. The second user, starting on a production of
// their own, is offered nothing and gets that production; nothing of either
// user's goes through the shared folder. The first user is then offered the
// edits and gets them; the program keeps their recovery file in the first
// user's folder until they are saved into the first user's production.
TEST_F(UsersFiles, EachUserIsOfferedOnlyTheirOwnRecoveryAndNothingGoesThroughTheSharedFolder) {
  const std::string storm = first.root + "/Shows/Storm.jix11", matinee = second.root + "/Shows/Matinee.jix11";
  jixtest::writeProduction(storm, "Storm Night Test");
  jixtest::writeProduction(matinee, "Matinee");
  ASSERT_TRUE(sysMakePrivateFolder(first.state()));
  jixtest::writeRecoveryFile(first.recovery(), storm, "Storm Night Test", "recovered edit");
  jixtest::writeRecoveryFile(shared + "/jixrecovery.jixr", storm, "Storm Night Test", "left in the shared folder");
  const std::string firstsRecovery = jixtest::readFile(first.recovery());
  ASSERT_NE(firstsRecovery.find("recovered edit"), std::string::npos);
  const std::string victim = shared + "/victim";
  jixtest::writeFile(victim, "untouched");
  for (const char* name : {"jixrecovery.jixr.$$$", "jixversion.txt", "jixversion.txt.part", "jix_temp.txt",
                           "Q7XK2M9RB4TZ0JIX 11.lock", "Q7XK2M9RB4TZ0JIX_11.lock"})
    fs::create_symlink(victim, shared + "/" + name);
  const std::set<std::string> planted = sharedFolderEntries();

  // The second user: the production named, and no question.
  closeBySignal(second, start(second, {matinee}));
  EXPECT_NE(jixtest::readFile(second.err()).find("jixplay: opened production " + matinee + " with"), std::string::npos)
      << jixtest::readFile(second.err());
  EXPECT_EQ(jixtest::readFile(second.boxes()).find("recover"), std::string::npos) << jixtest::readFile(second.boxes());
  EXPECT_FALSE(fs::exists(second.recovery())) << "nothing was changed, so nothing to recover";
  EXPECT_EQ(jixtest::readFile(first.recovery()), firstsRecovery) << "the other user's recovery is untouched";

  // The first user: offered the edits, which open (the box log answers Yes).
  const pid_t pid = start(first, {});
  ASSERT_TRUE(jixtest::waitForChildText(pid, first.err(), "jixplay: opened production " + storm, 30s))
      << jixtest::readFile(first.err());
  const std::string said = jixtest::readFile(first.boxes());
  EXPECT_NE(said.find("Do you want to recover your last JIX edit?"), std::string::npos) << said;
  EXPECT_NE(said.find("Cue File: Storm.jix11"), std::string::npos) << said;
  EXPECT_NE(said.find("Production Title: Storm Night Test"), std::string::npos) << said;
  // The recovered edits are unsaved: the program writes its own recovery
  // file of them, in the user's folder, within seconds of opening them.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (jixtest::readFile(first.recovery()) == firstsRecovery && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(50ms);
  const std::string rewritten = jixtest::readFile(first.recovery());
  EXPECT_NE(rewritten, firstsRecovery) << "the program did not write the recovery file again";
  EXPECT_NE(rewritten.find("recovered edit"), std::string::npos);
  EXPECT_NE(rewritten.find("<_CueFile_>" + storm + "</_CueFile_>"), std::string::npos);
  EXPECT_EQ(fs::status(first.recovery()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The close asks to save the edits (the box log answers Yes): they go
  // into the user's own production, which needs no recovery file after.
  closeBySignal(first, pid);
  EXPECT_NE(jixtest::readFile(first.boxes()).find("Do you want to save your changes?"), std::string::npos);
  EXPECT_NE(jixtest::readFile(storm).find("<Description>recovered edit</Description>"), std::string::npos);
  EXPECT_FALSE(fs::exists(first.recovery()));

  EXPECT_EQ(jixtest::readFile(victim), "untouched");
  EXPECT_EQ(sharedFolderEntries(), planted) << "the program made or removed something in the shared folder";
  EXPECT_NE(jixtest::readFile(shared + "/jixrecovery.jixr").find("left in the shared folder"), std::string::npos);
}

// A signal while the recovery question waits ends it unanswered: the
// program closes down and the recovery file stays for the next start.
TEST_F(UsersFiles, ARecoveryQuestionEndedByASignalKeepsTheRecoveryFile) {
  const std::string storm = first.root + "/Shows/Storm.jix11";
  jixtest::writeProduction(storm, "Storm Night Test");
  ASSERT_TRUE(sysMakePrivateFolder(first.state()));
  jixtest::writeRecoveryFile(first.recovery(), storm, "Storm Night Test", "recovered edit");
  const std::string recovery = jixtest::readFile(first.recovery());
  const pid_t pid = start(first, {}, /*bBoxLog=*/false);
  ASSERT_TRUE(jixtest::waitForChildText(pid, first.err(), "Do you want to recover your last JIX edit?", 30s))
      << jixtest::readFile(first.err());
  std::this_thread::sleep_for(300ms);  // it waits there
  ASSERT_TRUE(jixtest::childRunning(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(first.err());
  EXPECT_EQ(jixtest::readFile(first.recovery()), recovery);
}

// Edits recovered into a run started with editing locked (the lock is kept
// from the run that left them) are the user's work all the same: the close
// asks to save them (the box log answers Yes), and they reach the production
// rather than being dropped without a word.
TEST_F(UsersFiles, EditsRecoveredIntoALockedRunAreAskedAboutAtTheClose) {
  const std::string storm = first.root + "/Shows/Storm.jix11";
  jixtest::writeProduction(storm, "Storm Night Test");
  ASSERT_TRUE(sysMakePrivateFolder(first.state()));
  jixtest::writeRecoveryFile(first.recovery(), storm, "Storm Night Test", "recovered edit");
  const std::string recovery = jixtest::readFile(first.recovery());
  fs::create_directories(fs::path(first.prefs()).parent_path());
  jixtest::writeFile(first.prefs(), "[GeneralOptions]\r\nAudioFlags = Y\r\n");
  const pid_t pid = start(first, {});
  ASSERT_TRUE(jixtest::waitForChildText(pid, first.err(), "jixplay: opened production " + storm, 30s))
      << jixtest::readFile(first.err());
  ASSERT_NE(jixtest::readFile(first.boxes()).find("Do you want to recover your last JIX edit?"), std::string::npos)
      << jixtest::readFile(first.boxes());
  // Till then a crash must not take them: the program keeps them in its own
  // recovery file, written again within seconds.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (jixtest::readFile(first.recovery()) == recovery && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(50ms);
  EXPECT_NE(jixtest::readFile(first.recovery()).find("<_CueFile_>" + storm + "</_CueFile_>"), std::string::npos)
      << "the recovery file was let go or not written again";
  closeBySignal(first, pid);
  const std::string said = jixtest::readFile(first.boxes());
  EXPECT_NE(said.find("Do you want to save your changes?"), std::string::npos) << said;
  EXPECT_NE(jixtest::readFile(storm).find("<Description>recovered edit</Description>"), std::string::npos);
  EXPECT_NE(jixtest::readFile(first.prefs()).find("AudioFlags = Y"), std::string::npos) << "still locked";
}
