// The rating command through the real binary: one line naming the player, the same line every
// time with the same arguments (a player it does not know is refused with the other bad input,
// in CommandLineTest).
#include <gtest/gtest.h>

#include "e2e/RunBinary.h"

namespace {

TEST(RatingCommand, OneLineNamingThePlayerThatRepeatsExactly) {
  struct Case {
    const char* args;
    const char* names;
  } cases[] = {
      {"--rate-level 1 --player person --aim-error 4 --seeds 20", "Level 1: Cloud: person (aim error 4 degrees): "},
      {"--rate-level 1 --player solver --seeds 20", "Level 1: Cloud: solver: "},
  };
  for (const Case& c : cases) {
    const RunResult a = RunBubblecomb(c.args), b = RunBubblecomb(c.args);
    ASSERT_EQ(a.exitCode, 0) << c.args << ": " << a.output;
    EXPECT_EQ(a.output.rfind(c.names, 0), 0u) << a.output;
    EXPECT_EQ(a.output.find('\n'), a.output.size() - 1) << "one line: " << a.output;
    EXPECT_NE(a.output.find("/20 won"), std::string::npos) << a.output;
    EXPECT_EQ(a.output, b.output) << c.args;
  }
}

}  // namespace
