// The game's answers to the player through the real binary: the shots-left count before the
// board comes down, its warning, and the warning that reduced motion keeps without the shake.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/RunBinary.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"

namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The number after `"key":` in a dump, or -999.
int IntAfter(const std::string& dump, const std::string& key) {
  const size_t at = dump.find("\"" + key + "\":");
  return at == std::string::npos ? -999 : std::atoi(dump.c_str() + at + key.size() + 3);
}

std::string ObjectEntry(const std::string& dump, const std::string& name) {
  const size_t at = dump.find("{\"name\":\"" + name + "\"");
  return at == std::string::npos ? "" : dump.substr(at, dump.find('}', at) - at);
}

// Shots into level 1, each after the last has settled; a dump after every one.
constexpr int kShots = 9;
std::string Shots(const TempDir& dir) {
  std::string s = "125 dump " + dir / "d0.json" + "\n";
  for (int k = 1; k <= kShots; ++k) {
    const int at = 40 + 90 * k;
    s += std::to_string(at) + " shoot 60\n";
    s += std::to_string(at + 85) + " dump " + dir / ("d" + std::to_string(k) + ".json") + "\n";
  }
  return s;
}

}  // namespace

TEST(Feel, TheShotsLeftCountDownToTheMoveWithAWarningAtTheLastOne) {
  TempDir dir;
  WriteText(dir / "s.txt", Shots(dir));
  RunResult r = RunBubblecomb("--headless --size 108x192 --seed 1 --level 1 --frames 960 --data-dir " + dir / "data" +
                              " --script " + dir / "s.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<int> counts, rows;
  for (int k = 0; k <= kShots; ++k) {
    const std::string d = ReadText(dir / ("d" + std::to_string(k) + ".json"));
    counts.push_back(IntAfter(d, "shotsBeforeMove"));
    rows.push_back(IntAfter(d, "numberOfRows"));
  }
  EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 6), (std::vector<int>{6, 5, 4, 3, 2, 1}));
  // From 1 it stays at 1 until a miss brings the board down; then it starts again.
  size_t k = 6;
  while (k < counts.size() && counts[k] == 1) ++k;
  ASSERT_LT(k, counts.size()) << "the board came down within the shots";
  EXPECT_EQ(counts[k], 6);
  EXPECT_EQ(rows[k], rows[0] - 1);
  EXPECT_EQ(rows[k - 1], rows[0]);
  EXPECT_TRUE(Has(ReadText(dir / "d5.json"), "\"warning\"")) << "the last shot is announced";
  EXPECT_FALSE(Has(ReadText(dir / "d4.json"), "\"warning\""));
}

// With reduced motion the board holds still at the last shot, and the counter's pulse and the
// red edges say what the shake would have said.
TEST(Feel, WithReducedMotionTheWarningIsTheCounterAndATintedEdgeNotAShake) {
  TempDir dir;
  WriteText(dir / "set.txt", "60 click SettingsBtn\n125 click MotionBtn\n");
  ASSERT_EQ(RunBubblecomb("--headless --size 108x192 --frames 140 --data-dir " + dir / "reduced" + " --script " +
                          dir / "set.txt").exitCode, 0);
  auto play = [&](const std::string& data, const std::string& tag) {
    std::string s;
    for (int k = 1; k <= 5; ++k) s += std::to_string(60 + 70 * k) + " shoot 60\n";
    s += "470 dump " + dir / (tag + "-a.json") + "\n473 dump " + dir / (tag + "-b.json") + "\n";
    s += "475 screenshot " + dir / (tag + ".png") + "\n";
    WriteText(dir / (tag + ".txt"), s);
    return RunBubblecomb("--headless --seed 1 --level 1 --frames 480 --data-dir " + dir / data + " --script " +
                         dir / (tag + ".txt"));
  };
  ASSERT_EQ(play("reduced", "still").exitCode, 0);
  ASSERT_EQ(play("plain", "shake").exitCode, 0);
  const std::string stillA = ReadText(dir / "still-a.json"), stillB = ReadText(dir / "still-b.json");
  ASSERT_EQ(IntAfter(stillA, "shotsBeforeMove"), 1);
  EXPECT_TRUE(Has(stillA, "\"ReducedMotion\":1"));
  EXPECT_EQ(ObjectEntry(stillA, "BubblesHolder"), ObjectEntry(stillB, "BubblesHolder")) << "no object moves";
  EXPECT_TRUE(Has(ObjectEntry(stillA, "EdgeTint"), "\"active\":true")) << ObjectEntry(stillA, "EdgeTint");
  EXPECT_TRUE(Has(ObjectEntry(stillA, "ShotsBadge"), "\"active\":true"));
  // The same game with motion shakes, and shows no tint.
  const std::string shakeA = ReadText(dir / "shake-a.json"), shakeB = ReadText(dir / "shake-b.json");
  EXPECT_NE(ObjectEntry(shakeA, "BubblesHolder"), ObjectEntry(shakeB, "BubblesHolder"));
  EXPECT_TRUE(Has(ObjectEntry(shakeA, "EdgeTint"), "\"active\":false"));

  // On screen: the left edge of the board, below the bubbles, is red with reduced motion only.
  auto redness = [&](const std::string& png) {
    std::vector<uint8_t> bytes;
    std::string error;
    eng::Image img;
    EXPECT_TRUE(eng::files::ReadAllBytes(png, bytes, error) && eng::DecodePng(bytes, img, error)) << error;
    if (img.width() < 540) return 0;
    const auto p = img.GetPixel(22, 700);
    return static_cast<int>(p.r) - static_cast<int>(p.g);
  };
  EXPECT_GT(redness(dir / "still.png"), redness(dir / "shake.png") + 40);
}

// The script's swap exchanges the two launcher bubbles as the dump lists them; during the
// flight that follows it changes nothing (the flying one is the shot).
TEST(Feel, TheSwapCommandExchangesTheLauncherBubblesButNotInFlight) {
  TempDir dir;
  WriteText(dir / "s.txt", "125 dump " + dir / "a.json" + "\n130 swap\n131 dump " + dir / "b.json" +
                               "\n140 shoot 0\n143 swap\n144 dump " + dir / "c.json" + "\n");
  RunResult r = RunBubblecomb("--headless --size 108x192 --seed 2 --level 1 --frames 150 --data-dir " + dir / "data" +
                              " --script " + dir / "s.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto order = [&](const std::string& file) {
    const std::string d = ReadText(dir / file);
    const size_t at = d.find("\"launcherBubbles\":");
    return at == std::string::npos ? std::string() : d.substr(at, d.find(']', at) - at + 1);
  };
  EXPECT_EQ(order("a.json"), "\"launcherBubbles\":[1,0]");
  EXPECT_EQ(order("b.json"), "\"launcherBubbles\":[0,1]");
  EXPECT_EQ(order("c.json"), "\"launcherBubbles\":[0,1]") << "in flight";
  EXPECT_TRUE(Has(ReadText(dir / "c.json"), "\"canShootBubble\":false"));
}
