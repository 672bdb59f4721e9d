// The preference store: one autocommit write and one read, as the game does them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/KeyValueStore.h"

namespace {

struct BenchFolder {
  BenchFolder() {
    // mkdtemp replaces the trailing X characters in place, so it needs this writable string; path
    // is set only when the folder was really created.
    std::string pattern = (std::filesystem::temp_directory_path() / "bubblecomb-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~BenchFolder() {
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("Level.Stars." + std::to_string(i));
  return keys;
}

void StoreSetInt(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it: the database is gone from use
  // before its folder is deleted.
  BenchFolder folder;
  eng::KeyValueStore store;
  std::string error;
  if (!store.Open(folder.path + "/prefs.db", error)) state.SkipWithError(error.c_str());
  // Key strings are built up front to keep string formatting out of the timing.
  std::vector<std::string> keys = Keys();
  int32_t i = 0;
  for (auto _ : state) {
    // Storing i itself means a revisited key gets a new value each time: key 0 receives 0, then
    // 100, then 200.
    benchmark::DoNotOptimize(store.SetInt(keys[static_cast<size_t>(i % 100)], i));
    ++i;
  }
}
BENCHMARK(StoreSetInt);

void StoreGetInt(benchmark::State& state) {
  BenchFolder folder;
  eng::KeyValueStore store;
  std::string error;
  if (!store.Open(folder.path + "/prefs.db", error)) state.SkipWithError(error.c_str());
  std::vector<std::string> keys = Keys();
  // All 100 keys are written first, so the timed reads look up entries that were set rather than
  // missing ones.
  for (int i = 0; i < 100; ++i) store.SetInt(keys[static_cast<size_t>(i)], i);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % 100]));
}
BENCHMARK(StoreGetInt);

}  // namespace
