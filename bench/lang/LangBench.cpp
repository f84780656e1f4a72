// Lookups per second over the real English table: keys taken from every
// group in table order, so the group cache is replaced as often as a window
// builder replaces it, plus a run of lookups within one group.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "startup/Lang.h"

namespace {

std::vector<std::pair<std::string, std::string>> allKeys() {
  registerLanguages();
  LoadLanguage("ENUS", 0);
  std::vector<std::pair<std::string, std::string>> keys;
  for (int g = 1; g <= gnLangGroupCount; g++)
    for (int i = gaLangGroup[g].nFirstIndex; i <= gaLangGroup[g].nLastIndex; i++)
      keys.emplace_back(gaLangGroup[g].sGroupName, gaLangKey[i]);
  return keys;
}

void BM_LangAcrossGroups(benchmark::State& state) {
  static const auto keys = allKeys();
  size_t i = 0;
  for (auto _ : state) {
    const auto& k = keys[i++ % keys.size()];
    benchmark::DoNotOptimize(Lang(k.first, k.second));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LangAcrossGroups);

void BM_LangSameGroup(benchmark::State& state) {
  static const auto keys = allKeys();
  std::vector<std::string> common;
  for (const auto& k : keys)
    if (k.first == "COMMON") common.push_back(k.second);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Lang("Common", common[i++ % common.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LangSameGroup);

void BM_LangMissingKey(benchmark::State& state) {
  allKeys();
  for (auto _ : state) benchmark::DoNotOptimize(Lang("Common", "NoSuchKeyAnywhere"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LangMissingKey);

}  // namespace
