#pragma once
// The audio devices' tests: the English tables, the WAV-file devices of the
// audio library on its virtual clock (the shared-mode one writes the file the
// audio test support names, the multichannel one a file of its own), message
// boxes written to a log instead of shown, and the program's end after a
// fatal report turned into an exception.
#include <stdexcept>
#include <string>
#include <vector>

namespace audiodev {

struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("program ended") {}
};

// Where the two WAV-file devices write.
std::string sharedModeFile();
std::string asioFile();
// The message boxes shown since the last call ("title\ttext" lines), emptied.
std::string takeBoxes();
// Runs one disabled test of this program in a process of its own (for a
// state that must not reach the other tests), with NAME=VALUE pairs added to
// its environment. Returns its exit status; its output goes to *pOutput.
int runChildTest(const std::string& sTestName, const std::vector<std::string>& env, std::string* pOutput);
// The program's own way out of a fatal report, which the tests replace by
// throwing ProgramEnded.
void (*programsOwnExit())(int);
// The message boxes a child run by runChildTest showed ("title\ttext" lines).
std::string childBoxes(const std::string& sTestName);
// Set in the one child process that stands for a computer without sound.
bool inNoSoundCardChild();

}  // namespace audiodev
