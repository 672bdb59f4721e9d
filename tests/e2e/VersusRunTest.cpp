// A versus match from the command line, as the strength table (bench/versus-strength.sh)
// plays its forty seeds.
#include <gtest/gtest.h>

#include "e2e/RunBinary.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(VersusRun, TwoComputersPlayTheMatchOutAndTheSeedReplaysIt) {
  TempDir dir;
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    const std::string dump = dir / ("match" + std::to_string(run) + ".json");
    RunResult r = RunBubblecomb("--headless --versus cpu-hard,cpu-easy --seed 11 --data-dir " + dir / "data" +
                                " --dump " + dump);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    dumps[run] = ReadFile(dump);
  }
  const std::string& d = dumps[0];
  EXPECT_NE(d.find("\"scene\":\"Versus\""), std::string::npos);
  const size_t versus = d.find("\"versus\":{\"round\":");
  ASSERT_NE(versus, std::string::npos);
  // Decided: someone has two rounds, and "winner" names a side.
  EXPECT_EQ(d.find("\"winner\":null", versus), std::string::npos);
  EXPECT_NE(d.find("\"boards\":[{\"numberOfRows\":", versus), std::string::npos);
  // The same match: the same frames, rounds, sends and boards (the dumps differ only in the
  // data folder they name).
  auto match = [](const std::string& dump) {
    return dump.substr(0, dump.find(',')) + dump.substr(dump.find("\"versus\":"));
  };
  EXPECT_EQ(match(dumps[1]), match(dumps[0]));
}

TEST(VersusRun, ARecordedMatchReplaysToTheSameBoards) {
  TempDir dir;
  {
    std::ofstream s(dir / "keys.txt");
    for (int k = 0; k < 20; ++k) s << 120 + 40 * k << " key w\n" << 140 + 40 * k << " key up\n";
  }
  RunResult played = RunBubblecomb("--headless --versus player,player2 --seed 7 --frames 1000 --data-dir " +
                                   dir / "d1" + " --script " + dir / "keys.txt" + " --record " + dir / "rec.txt" +
                                   " --dump " + dir / "a.json");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  // The recording names the match's sides, so the replay needs nothing more than the file.
  EXPECT_NE(ReadFile(dir / "rec.txt").find("versus=player,player2"), std::string::npos);
  RunResult replayed = RunBubblecomb("--headless --data-dir " + dir / "d2" + " --script " + dir / "rec.txt" +
                                     " --dump " + dir / "b.json");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  auto match = [](const std::string& dump) { return dump.substr(dump.find("\"versus\":")); };
  const std::string a = ReadFile(dir / "a.json");
  // Shooting straight up builds a column to the losing line: a round was lost by then.
  EXPECT_EQ(a.find("\"versus\":{\"round\":1,"), std::string::npos);
  EXPECT_EQ(match(ReadFile(dir / "b.json")), match(a));
}
