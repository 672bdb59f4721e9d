// Fullscreen on an X server with no window manager (nobody there answers SDL's request): the
// window covers the screen itself and the log says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "e2e/RunBinary.h"

namespace {
// The window's size as the X server has it, from the header of an xwd dump (big-endian
// 32-bit fields; the width and height are the fifth and sixth).
bool XwdSize(const std::string& bytes, uint32_t& w, uint32_t& h) {
  if (bytes.size() < 24) return false;
  auto field = [&](size_t i) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[i * 4 + k]);
    return v;
  };
  w = field(4);
  h = field(5);
  return true;
}
}  // namespace

TEST(Fullscreen, WithNoWindowManagerTheWindowCoversTheScreenItself) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xwd is not installed";
  TempDir dir;
  // The window is dumped once the game's screenshot says it has drawn, then the game closed.
  WriteText(dir / "run.sh", "'" + BubblecombBinary() + "' --fullscreen --data-dir '" + (dir / "data") +
                                "' --screenshot 30:'" + (dir / "drawn.png") + "' &\ngame=$!\n" +
                                "for i in $(seq 1 300); do [ -s '" + (dir / "drawn.png") + "' ] && break; sleep 0.1; done\n" +
                                "sleep 0.3\nxwd -silent -name Bubblecomb > '" + (dir / "shown.xwd") +
                                "'\nkill $game\nwait $game\ntrue\n");
  RunResult r = RunCommand("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + (dir / "run.sh") + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(XwdSize(ReadText(dir / "shown.xwd"), w, h)) << r.output;
  EXPECT_EQ(w, 1280u) << r.output;
  EXPECT_EQ(h, 1024u);
  EXPECT_NE(r.output.find("fullscreen: no window manager runs on this X server"), std::string::npos) << r.output;
}
