// Recorded games and every scene, played headless by the real binary: their dumps and
// screenshots must stay exactly as stored. A change of structure keeps them; a change meant to
// alter what the player sees or a dump says regenerates them (BC_GOLDEN_UPDATE=1) and shows
// the changed screenshots in its review.
//
// A recording is tests/golden/recordings/NAME.txt: a script whose first line is
// "# args: OPTIONS", with @OUT@ standing for the folder its screenshots and dumps go to. The
// stored results are tests/golden/expected/NAME/: each dump as written (end.json is the dump at
// the end of the run) and screens.txt with each screenshot's size and a hash of its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "platform/image/Png.h"

namespace {
namespace fs = std::filesystem;

const fs::path kGoldenDir = fs::path(BC_SOURCE_DIR) / "tests" / "golden";

std::vector<std::string> Recordings() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kGoldenDir / "recordings", ec))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Updating() {
  const char* v = std::getenv("BC_GOLDEN_UPDATE");
  return v && *v && std::string(v) != "0";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// 64-bit FNV-1a over the pixels: a one-step change of one channel of one pixel shows.
std::string PixelHash(const fs::path& png) {
  eng::Image image;
  std::string error;
  if (!eng::LoadPngFile(png.string(), image, error)) return "unreadable: " + error;
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < image.byteSize(); ++i) {
    h ^= image.data()[i];
    h *= 1099511628211ull;
  }
  std::ostringstream out;
  out << image.width() << "x" << image.height() << " " << std::hex << h;
  return out.str();
}

std::map<std::string, std::string> ReadScreens(const fs::path& file) {
  std::map<std::string, std::string> screens;
  std::istringstream in(ReadText(file));
  std::string name, rest;
  while (in >> name && std::getline(in, rest)) screens[name] = rest.substr(rest.find_first_not_of(' '));
  return screens;
}

// Where two texts first differ, with some of each around it.
std::string FirstDifference(const std::string& want, const std::string& got) {
  size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  size_t from = at > 80 ? at - 80 : 0;
  return "at byte " + std::to_string(at) + "\n  stored: ..." + want.substr(from, 200) + "\n  now:    ..." +
         got.substr(from, 200);
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, DumpsAndScreenshotsAreAsStored) {
  const std::string name = GetParam();
  TempDir dir;
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  std::string script = ReadText(kGoldenDir / "recordings" / (name + ".txt"));
  const std::string argsTag = "# args: ";
  ASSERT_EQ(script.rfind(argsTag, 0), 0u) << name << ".txt must start with '" << argsTag << "OPTIONS'";
  const std::string args = script.substr(argsTag.size(), script.find('\n') - argsTag.size());
  ReplaceAll(script, "@OUT@", out.string());
  WriteText(dir.path / "script.txt", script);

  // The day is fixed as well: the dumps name the daily puzzle's date.
  RunResult r = RunBubblecomb("--headless --date 2027-01-15 " + args + " --data-dir '" + dir / "data" + "' --script '" +
                              dir / "script.txt" + "' --dump '" + (out / "end.json").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // What the run wrote, with its folder's name made neutral.
  std::map<std::string, std::string> dumps, screens;
  for (const auto& entry : fs::directory_iterator(out)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() == ".json") {
      std::string text = ReadText(entry.path());
      ReplaceAll(text, out.string(), "@OUT@");
      dumps[file] = text;
    } else if (entry.path().extension() == ".png") {
      screens[file] = PixelHash(entry.path());
    }
  }

  const fs::path expected = kGoldenDir / "expected" / name;
  if (Updating()) {
    fs::remove_all(expected);
    fs::create_directories(expected);
    for (const auto& [file, text] : dumps) WriteText(expected / file, text);
    std::string list;
    for (const auto& [file, hash] : screens) list += file + " " + hash + "\n";
    WriteText(expected / "screens.txt", list);
    GTEST_SKIP() << "stored anew in " << expected;
  }

  ASSERT_TRUE(fs::exists(expected / "screens.txt"))
      << "nothing stored for " << name << ": run BC_GOLDEN_UPDATE=1 ctest -R Golden and look at the screenshots";
  bool same = true;
  std::map<std::string, std::string> storedScreens = ReadScreens(expected / "screens.txt");
  for (const auto& [file, hash] : storedScreens) {
    auto now = screens.find(file);
    if (now == screens.end()) {
      ADD_FAILURE() << name << "/" << file << ": no longer written";
      same = false;
    } else if (now->second != hash) {
      ADD_FAILURE() << name << "/" << file << ": pixels differ (stored " << hash << ", now " << now->second << ")";
      same = false;
    }
  }
  for (const auto& [file, hash] : screens)
    if (!storedScreens.count(file)) {
      ADD_FAILURE() << name << "/" << file << ": a screenshot with nothing stored";
      same = false;
    }
  std::vector<std::string> storedDumps;
  for (const auto& entry : fs::directory_iterator(expected))
    if (entry.path().extension() == ".json") storedDumps.push_back(entry.path().filename().string());
  for (const auto& file : storedDumps) {
    auto now = dumps.find(file);
    std::string want = ReadText(expected / file);
    if (now == dumps.end()) {
      ADD_FAILURE() << name << "/" << file << ": no longer written";
      same = false;
    } else if (now->second != want) {
      ADD_FAILURE() << name << "/" << file << ": the dump differs " << FirstDifference(want, now->second);
      same = false;
    }
  }
  for (const auto& [file, text] : dumps)
    if (std::find(storedDumps.begin(), storedDumps.end(), file) == storedDumps.end()) {
      ADD_FAILURE() << name << "/" << file << ": a dump with nothing stored";
      same = false;
    }

  if (!same) {
    // Keep what this run wrote for a look beside the stored files.
    const fs::path keep = fs::path(BC_BUILD_DIR) / "golden-now" / name;
    std::error_code ec;
    fs::remove_all(keep, ec);
    fs::create_directories(keep, ec);
    for (const auto& entry : fs::directory_iterator(out)) fs::copy(entry.path(), keep / entry.path().filename(), ec);
    ADD_FAILURE() << "this run's files are in " << keep
                  << "; if the change is meant, BC_GOLDEN_UPDATE=1 ctest -R Golden stores them anew";
  }
}

INSTANTIATE_TEST_SUITE_P(Recordings, Golden, ::testing::ValuesIn(Recordings()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
