// Turning the launcher with a key, the stick or the D-pad right after the window slept: the
// frame after a sleep carries the whole sleep as game time (timers stay on time), but the
// press that woke the window began at its end and turns by one frame's worth.
#include <gtest/gtest.h>

#include <string>

#include "e2e/RunBinary.h"

namespace {

struct Control {
  const char* name;
  const char* press;
  const char* release;
};

// The launcher's rotation after `hold` frames of the control, starting on the frame after
// a 0.5 s sleep (a window records its frames' clock readings; headless replays them).
double RotationAfter(const Control& c, int hold, TempDir& dir) {
  std::string s = "# bubblecomb record seed=1 scene=LevelBased level=5 touchscreen=0\n";
  s += "199 time 10\n200 time 10.5 waited\n";
  for (int f = 201; f <= 240; ++f) s += std::to_string(f) + " time " + std::to_string(10.5 + (f - 200) / 60.0) + "\n";
  s += std::string("200 ") + c.press + "\n";
  s += std::to_string(200 + hold) + " " + c.release + "\n";
  s += "240 quit\n";
  WriteText(dir / "s.txt", s);
  RunResult r = RunBubblecomb("--headless --size 108x192 --script " + dir / "s.txt" + " --data-dir " + dir / "d" +
                              " --dump " + dir / "d.json");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string dump = ReadText(dir / "d.json");
  const size_t at = dump.find("\"rotation\":", dump.find("\"launcher\""));
  if (at == std::string::npos) return -1000;
  return std::stod(dump.substr(at + 11));
}

}  // namespace

TEST(AimAfterSleep, TheFirstFrameOfAPressAfterASleepTurnsByOneFrameNotTheWholeSleep) {
  const Control controls[] = {
      {"key", "keydown left", "keyup left"},
      {"stick", "pad axis leftx -1", "pad axis leftx 0"},
      {"D-pad", "pad down dpleft", "pad up dpleft"},
  };
  for (const Control& c : controls) {
    TempDir dir;
    // 60 degrees a second: a press of one frame turns 1 degree, a hold of 30 frames 30.
    EXPECT_NEAR(RotationAfter(c, 1, dir), 1, 0.05) << c.name << " pressed";
    EXPECT_NEAR(RotationAfter(c, 30, dir), 30, 0.05) << c.name << " held";
  }
}
