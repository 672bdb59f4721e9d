// Text in its box, measured with the real font: wrapping at spaces and after the '/' of a
// path, shrinking, and giving up the middle when nothing else helps.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlTextMeasurer.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"

using namespace eng;

namespace {

bool Inside(const Rect& r, const Rect& box) {
  constexpr float e = 0.01f;
  return r.x >= box.x - e && r.y >= box.y - e && r.x + r.w <= box.x + box.w + e && r.y + r.h <= box.y + box.h + e;
}

// Looks at sequence lengths and continuation bytes, not at the code points they encode. An empty
// string passes.
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0x41 is below 0x80 and stands alone, 0xC3 >> 5 is 6 and
    // means 2 bytes, 0xE2 >> 4 is 14 and means 3. A continuation byte in this place, such as 0xA9,
    // matches nothing and gives 0.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Tested before the loop reads s[i + k], so a character cut off at the end of the string is
    // refused without reading past it.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { SdlTextMeasurer::Install(); }
  void TearDown() override { SetTextMeasurer(nullptr); }
  // minFontScale keeps its default here; the lower bound on the size in the first test and the
  // expected 23 in the elision test both depend on it.
  static TextFit Fit(float size, bool wrap, TextAlign align = TextAlign::Center) {
    TextFit f;
    f.fontSize = size;
    f.wrap = wrap;
    f.align = align;
    f.valign = TextVAlign::Middle;
    return f;
  }
};

}  // namespace

TEST_F(TextLayoutTest, EveryLineStaysInsideItsBoxWhateverTheText) {
  const std::string longPath = "Level #1 has been saved at: /home/designer/a-rather-long-folder-name/for-levels/"
                               "bubblecomb/CreatedLevels/1.png";
  std::string huge = "Level #2147483647 has been saved at: ";
  for (int k = 0; k < 40; ++k) huge += "/folder" + std::to_string(k);
  huge += "/CreatedLevels/2147483647.png";
  struct Case {
    const char* what;
    std::string text;
    Rect box;
    TextFit fit;
  } cases[] = {
      {"a short label", "OK", {0, 0, 290, 140}, Fit(50, false)},
      {"a heading wider than its box", "OVERWRITE LEVEL?", {0, 0, 760, 100}, Fit(76, false)},
      {"a button label", "STOP TEST", {0, 0, 196, 116}, Fit(36, false)},
      {"a long path", longPath, {0, 0, 740, 220}, Fit(46, true)},
      {"a path far too long for any size", huge, {0, 0, 740, 220}, Fit(46, true)},
      {"one word wider than the box", std::string(60, 'W'), {0, 0, 300, 400}, Fit(40, true, TextAlign::Left)},
      {"a box lower than one line", "Nothing to test!", {10, 20, 300, 12}, Fit(40, true, TextAlign::Right)},
      {"an empty text", "", {0, 0, 100, 50}, Fit(40, true)},
  };
  for (const Case& c : cases) {
    const TextLayout l = LayOutText(c.text, c.box, c.fit);
    ASSERT_EQ(l.lines.size(), l.lineRects.size()) << c.what;
    // The empty text must give a line too, with its rectangle.
    ASSERT_FALSE(l.lines.empty()) << c.what;
    EXPECT_LE(l.fontSize, c.fit.fontSize) << c.what;
    EXPECT_GE(l.fontSize, c.fit.fontSize * c.fit.minFontScale - 0.01f) << c.what;
    for (size_t i = 0; i < l.lines.size(); ++i) {
      EXPECT_TRUE(ValidUtf8(l.lines[i])) << c.what;
      // A box lower than one line cannot contain it wherever it is placed, so the full check is
      // skipped there. The width below must hold in every case.
      if (c.box.h >= l.lineHeight) {
        EXPECT_TRUE(Inside(l.lineRects[i], c.box)) << c.what << ": line " << i << " '" << l.lines[i] << "'";
      }
      EXPECT_LE(l.lineRects[i].w, c.box.w + 0.01f) << c.what << ": line " << i;
    }
  }
}

TEST_F(TextLayoutTest, PathsBreakAfterTheirSeparatorsAndNeverInsideAName) {
  const std::string msg = "Level #3 has been saved at: /home/designer/a-rather-long-folder-name/for-levels/"
                          "bubblecomb/CreatedLevels/3.png";
  const TextLayout l = LayOutText(msg, {0, 0, 740, 220}, Fit(46, true));
  EXPECT_FALSE(l.elided);
  ASSERT_GE(l.lines.size(), 3u);
  // Stops before the last line, which ends with the file name and not at a separator. A ':' is
  // accepted because a line may end after "saved at:", before the path begins.
  for (size_t i = 0; i + 1 < l.lines.size(); ++i)
    EXPECT_TRUE(l.lines[i].back() == '/' || l.lines[i].back() == ':') << "'" << l.lines[i] << "' ends at a separator";
  // The size test comes first because size() - 2 would wrap around for a line of one character.
  for (const std::string& text : {msg, std::string("Level #1 has been saved at: /tmp/ed/xdata/CreatedLevels/1.png")})
    for (const std::string& line : LayOutText(text, {0, 0, 740, 220}, Fit(46, true)).lines)
      EXPECT_FALSE(line.size() >= 2 && line.substr(line.size() - 2) == " /") << "a path's leading '/' stays with it: " << line;
  // No name is cut in two.
  for (const char* name : {"a-rather-long-folder-name/", "bubblecomb/", "CreatedLevels/"}) {
    // Each name is searched for together with its '/', so it counts as whole only when the
    // separator stayed on the same line.
    bool whole = false;
    for (const std::string& line : l.lines) whole = whole || line.find(name) != std::string::npos;
    EXPECT_TRUE(whole) << name;
  }
}

TEST_F(TextLayoutTest, TooLongTextShrinksFirstThenKeepsItsStartAndItsEnd) {
  const TextLayout heading = LayOutText("OVERWRITE LEVEL?", {0, 0, 760, 100}, Fit(76, false));
  EXPECT_TRUE(heading.shrunk);
  EXPECT_FALSE(heading.elided);
  ASSERT_EQ(heading.lines.size(), 1u);
  EXPECT_EQ(heading.lines[0], "OVERWRITE LEVEL?");

  std::string huge = "Level #7 has been saved at: ";
  for (int k = 0; k < 60; ++k) huge += "/folder" + std::to_string(k);
  huge += "/CreatedLevels/7.png";
  const TextLayout l = LayOutText(huge, {0, 0, 740, 220}, Fit(46, true));
  EXPECT_TRUE(l.elided);
  // Half of the 46 asked for: the text shrinks as far as it may before its middle is given up.
  EXPECT_FLOAT_EQ(l.fontSize, 23);
  // Joined with nothing between, so the ellipsis and the file name are found on whichever line
  // they fall.
  std::string all;
  for (const std::string& line : l.lines) all += line;
  // rfind from position 0 can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(all.rfind("Level #7 has been saved at:", 0), 0u) << all;
  EXPECT_NE(all.find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_NE(all.find("/7.png"), std::string::npos) << "the file name stays";

  // Elision never cuts a character in two.
  const TextLayout accents = LayOutText(std::string(300, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9", {0, 0, 200, 40}, Fit(30, false));
  for (const std::string& line : accents.lines) EXPECT_TRUE(ValidUtf8(line)) << line;
}

TEST_F(TextLayoutTest, TextThatFitsIsLeftAsItIs) {
  const TextLayout l = LayOutText("LOAD", {0, 0, 160, 116}, Fit(36, false));
  EXPECT_FALSE(l.shrunk);
  EXPECT_FALSE(l.elided);
  EXPECT_FLOAT_EQ(l.fontSize, 36);
  ASSERT_EQ(l.lines.size(), 1u);
  // Centred both ways.
  EXPECT_NEAR(l.lineRects[0].x + l.lineRects[0].w / 2, 80, 0.01f);
  // The box is 116 high, so its middle is 58, just as 80 is half of its width of 160; Fit asks for
  // centre and middle by default.
  EXPECT_NEAR(l.lineRects[0].y + l.lineRects[0].h / 2, 58, 0.01f);
  // Paragraphs stay paragraphs.
  EXPECT_EQ(LayOutText("one\ntwo", {0, 0, 500, 500}, Fit(30, true)).lines, (std::vector<std::string>{"one", "two"}));
}

// A wrapped message never ends on one word alone: the line above gives it its last word.
TEST_F(TextLayoutTest, AWrappedMessageDoesNotLeaveOneWordAloneOnItsLastLine) {
  const std::string msg = "Add some bubbles, then try to save.";
  const TextLayout l = LayOutText(msg, {0, 0, 740, 214}, Fit(46, true));
  ASSERT_EQ(l.lines.size(), 2u);
  // A space in the last line means that it holds at least two words.
  EXPECT_NE(l.lines.back().find(' '), std::string::npos) << l.lines.back();
  // The space at the break belongs to neither line. Putting one back must give the message
  // exactly, so no word is lost, doubled or moved.
  EXPECT_EQ(l.lines[0] + " " + l.lines[1], msg);
}
