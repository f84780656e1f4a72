// fuzz_replay <target> [-max_len=N] <files or folders>: feeds one fuzz
// target every file named and every file of every folder named (in name
// order), each once, as libFuzzer feeds it its corpus: the target's own
// set-up first, then each input in a buffer of exactly its size (its first
// N bytes when -max_len is given). A target that finds a fault aborts; this
// program then names the input it was given and ends with that signal.
// Exit status 2 for a target or file that is not there.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// Under the sanitizers a fault is reported by them (their handlers of the
// faults' signals stay), and the input is named when they end the program.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define JIX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JIX_SANITIZED 1
#endif
#ifdef JIX_SANITIZED
extern "C" void __sanitizer_set_death_callback(void (*)(void));
#endif

#define JIX_FUZZ_TARGET(name)                                          \
  extern "C" int jixFuzzRun_##name(const uint8_t*, size_t);            \
  extern "C" int jixFuzzInit_##name(int*, char***) __attribute__((weak));
#include "FuzzTargets.inc"
#undef JIX_FUZZ_TARGET

namespace {

struct tyTarget {
  const char* sName;
  int (*run)(const uint8_t*, size_t);
  int (*init)(int*, char***);
};

#define JIX_FUZZ_TARGET(name) {#name, jixFuzzRun_##name, jixFuzzInit_##name},
const tyTarget kTargets[] = {
#include "FuzzTargets.inc"
};
#undef JIX_FUZZ_TARGET

namespace fs = std::filesystem;

// The input being run, named by the signal handler when the target ends.
char gsCurrent[4096];

void nameTheInput() {
  const char* sHead = "fuzz_replay: the target ended on the input ";
  (void)!write(STDERR_FILENO, sHead, strlen(sHead));
  (void)!write(STDERR_FILENO, gsCurrent, strlen(gsCurrent));
  (void)!write(STDERR_FILENO, "\n", 1);
}

void endOnSignal(int sig) {
  nameTheInput();
  signal(sig, SIG_DFL);
  raise(sig);
}

void nameTheInputAtTheEnd() {
  signal(SIGABRT, endOnSignal);
#ifdef JIX_SANITIZED
  __sanitizer_set_death_callback(nameTheInput);
#else
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) signal(sig, endOnSignal);
#endif
}

std::vector<fs::path> inputsOf(const std::vector<std::string>& named) {
  std::vector<fs::path> out;
  for (const std::string& s : named) {
    if (!fs::is_directory(s)) {
      out.emplace_back(s);
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(s))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    out.insert(out.end(), files.begin(), files.end());
  }
  return out;
}

bool replay(const tyTarget& t, const fs::path& p, size_t maxLen) {
  // Named first, so that a fault while it is read or copied names it too.
  std::snprintf(gsCurrent, sizeof gsCurrent, "%s", p.c_str());
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz_replay: cannot read %s\n", p.c_str());
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t n = std::min(bytes.size(), maxLen);
  // A buffer of exactly the input's size, so that the sanitizers see a read
  // past its end.
  std::unique_ptr<uint8_t[]> data(new uint8_t[std::max<size_t>(n, 1)]);
  // An empty file's bytes have no storage: nothing is copied from it.
  if (n > 0) std::memcpy(data.get(), bytes.data(), n);
  t.run(data.get(), n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_replay <target> [-max_len=N] <files or folders>\n");
    return 2;
  }
  const tyTarget* pTarget = nullptr;
  for (const tyTarget& t : kTargets)
    if (std::strcmp(t.sName, argv[1]) == 0) pTarget = &t;
  if (!pTarget) {
    std::fprintf(stderr, "fuzz_replay: no fuzz target %s\n", argv[1]);
    return 2;
  }
  size_t maxLen = SIZE_MAX;
  std::vector<std::string> named;
  for (int i = 2; i < argc; ++i) {
    if (std::strncmp(argv[i], "-max_len=", 9) == 0) maxLen = std::strtoull(argv[i] + 9, nullptr, 10);
    else named.emplace_back(argv[i]);
  }
  nameTheInputAtTheEnd();
  if (pTarget->init) pTarget->init(&argc, &argv);
  size_t nRun = 0;
  for (const fs::path& p : inputsOf(named)) {
    if (!replay(*pTarget, p, maxLen)) return 2;
    ++nRun;
  }
  std::printf("fuzz_replay: %s ran %zu inputs\n", pTarget->sName, nRun);
  return 0;
}
