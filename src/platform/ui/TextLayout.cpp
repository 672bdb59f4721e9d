#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMetrics.h"

namespace eng {

namespace {

// Each size step is this much smaller than the last.
constexpr float kShrinkStep = 0.94f;
// The drawn text is rasterised at the window's pixel size, where hinting can make a line a
// little wider than measured at the layout's size: lines are fitted with this much to spare.
constexpr float kWidthSlack = 1.02f;
const std::string kEllipsis = "\xE2\x80\xA6";  // …

bool IsLead(unsigned char c) { return (c & 0xC0) != 0x80; }

// Byte offsets of the code points of s, and s.size() at the end.
std::vector<size_t> CodePoints(const std::string& s) {
  std::vector<size_t> at;
  for (size_t i = 0; i < s.size(); ++i)
    if (IsLead(static_cast<unsigned char>(s[i]))) at.push_back(i);
  at.push_back(s.size());
  return at;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Breaker {
 public:
  Breaker(float width, float px, bool bold) : width_(width), px_(px), bold_(bold) {}

  float Width(const std::string& s) const { return CurrentTextMeasurer().Width(s, px_, bold_); }
  bool FitsWidth(const std::string& s) const { return FitsWidth(s, width_); }
  bool FitsWidth(const std::string& s, float width) const { return Width(s) * kWidthSlack <= width; }

  // Greedy lines, except that a last line holding a single word takes the last word of the
  // line above with it (where the two still fit): a wrapped message never ends on one word
  // alone. A path's pieces (broken after '/') are left as they fall.
  std::vector<std::string> Wrap(const std::string& paragraph) const {
    bool split = false;
    std::vector<std::string> lines = Greedy(paragraph, width_, split);
    if (lines.size() < 2 || split) return lines;
    std::string& last = lines.back();
    std::string& above = lines[lines.size() - 2];
    const size_t space = above.rfind(' ');
    if (last.find(' ') != std::string::npos || last.find('/') != std::string::npos || space == std::string::npos)
      return lines;
    const std::string joined = above.substr(space + 1) + " " + last;
    if (!FitsWidth(joined)) return lines;
    last = joined;
    above = TrimRight(above.substr(0, space));
    if (above.empty()) lines.erase(lines.end() - 2);
    return lines;
  }

 private:
  // Greedy lines: a break may come after a space (which the line then drops) or after '/'.
  // `split` tells that a word wider than the width had to be broken.
  std::vector<std::string> Greedy(const std::string& paragraph, float width, bool& split) const {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : Pieces(paragraph)) {
      if (FitsWidth(TrimRight(line + piece), width)) {
        line += piece;
        continue;
      }
      if (!line.empty()) lines.push_back(TrimRight(line));
      line.clear();
      if (FitsWidth(TrimRight(piece), width)) {
        line = piece;
        continue;
      }
      split = true;
      // A word wider than the box: split it where it must.
      std::vector<size_t> cp = CodePoints(piece);
      size_t start = 0;
      for (size_t k = 1; k < cp.size(); ++k) {
        const std::string chunk = piece.substr(cp[start], cp[k] - cp[start]);
        if (FitsWidth(TrimRight(chunk), width) || k == start + 1) continue;
        lines.push_back(piece.substr(cp[start], cp[k - 1] - cp[start]));
        start = k - 1;
      }
      line = piece.substr(cp[start]);
    }
    lines.push_back(TrimRight(line));
    return lines;
  }

  static std::vector<std::string> Pieces(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
      cur += s[i];
      // A path's leading '/' stays with its first name.
      const bool afterSeparator = s[i] == '/' && i > 0 && s[i - 1] != ' ';
      const bool breakAfter = afterSeparator || (s[i] == ' ' && (i + 1 >= s.size() || s[i + 1] != ' '));
      if (breakAfter) {
        out.push_back(cur);
        cur.clear();
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }

  float width_, px_;
  bool bold_;
};

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) return out;
    from = nl + 1;
  }
}

std::vector<std::string> Lines(const std::string& text, const Breaker& b, bool wrap) {
  std::vector<std::string> lines;
  for (const std::string& p : Paragraphs(text)) {
    if (!wrap) {
      lines.push_back(p);
      continue;
    }
    for (std::string& l : b.Wrap(p)) lines.push_back(std::move(l));
  }
  return lines;
}

bool Fits(const std::vector<std::string>& lines, const Breaker& b, float lineHeight, const Rect& box) {
  if (static_cast<float>(lines.size()) * lineHeight > box.h + 0.01f) return false;
  return std::all_of(lines.begin(), lines.end(), [&b](const std::string& l) { return b.FitsWidth(l); });
}

// s with `removed` code points taken out of its middle and "…" in their place; a little more
// of the end is kept than of the start, so a path keeps its file name.
std::string ElideMiddle(const std::string& s, size_t removed) {
  const std::vector<size_t> cp = CodePoints(s);
  const size_t n = cp.size() - 1;
  if (removed == 0 || n == 0) return s;
  removed = std::min(removed, n);
  const size_t kept = n - removed;
  const size_t head = kept * 2 / 5;
  const size_t tail = kept - head;
  return s.substr(0, cp[head]) + kEllipsis + s.substr(cp[n - tail]);
}

// The fewest code points to take out of the middle of s so that fits(elided) holds.
template <class FitsFn> std::string ElideUntil(const std::string& s, FitsFn fits) {
  size_t lo = 1, hi = CodePoints(s).size() - 1;
  if (hi == 0 || !fits(ElideMiddle(s, hi))) return ElideMiddle(s, hi);
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (fits(ElideMiddle(s, mid))) hi = mid;
    else lo = mid + 1;
  }
  return ElideMiddle(s, lo);
}

}  // namespace

Rect TextLayout::Bounds() const {
  if (lineRects.empty()) return {};
  float x0 = lineRects[0].x, y0 = lineRects[0].y, x1 = x0 + lineRects[0].w, y1 = y0 + lineRects[0].h;
  for (const Rect& r : lineRects) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.w);
    y1 = std::max(y1, r.y + r.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TextLayout LayOutText(const std::string& text, const Rect& box, const TextFit& fit) {
  TextMeasurer& m = CurrentTextMeasurer();
  TextLayout out;
  const float minSize = std::max(1.0f, fit.fontSize * std::clamp(fit.minFontScale, 0.0f, 1.0f));
  float px = fit.fontSize;
  for (;;) {
    const Breaker b(box.w, px, fit.bold);
    out.lines = Lines(text, b, fit.wrap);
    if (Fits(out.lines, b, m.LineHeight(px, fit.bold), box) || px <= minSize) break;
    px = std::max(minSize, px * kShrinkStep);
  }
  out.fontSize = px;
  out.shrunk = px < fit.fontSize;
  out.lineHeight = m.LineHeight(px, fit.bold);
  const Breaker b(box.w, px, fit.bold);

  if (!Fits(out.lines, b, out.lineHeight, box)) {
    out.elided = true;
    if (fit.wrap) {
      // As many lines as the box holds (at least one), the text's middle given up for them.
      const size_t room = std::max<size_t>(1, static_cast<size_t>(std::floor((box.h + 0.01f) / out.lineHeight)));
      const std::string elided = ElideUntil(text, [&](const std::string& candidate) {
        const std::vector<std::string> l = Lines(candidate, b, true);
        return l.size() <= room && std::all_of(l.begin(), l.end(), [&b](const std::string& x) { return b.FitsWidth(x); });
      });
      out.lines = Lines(elided, b, true);
    } else {
      for (std::string& l : out.lines)
        if (!b.FitsWidth(l)) l = ElideUntil(l, [&b](const std::string& c) { return b.FitsWidth(c); });
    }
  }

  const float total = static_cast<float>(out.lines.size()) * out.lineHeight;
  float y = fit.valign == TextVAlign::Top      ? box.y
            : fit.valign == TextVAlign::Middle ? box.y + (box.h - total) * 0.5f
                                               : box.y + box.h - total;
  for (const std::string& l : out.lines) {
    const float w = b.Width(l);
    const float x = fit.align == TextAlign::Left     ? box.x
                    : fit.align == TextAlign::Center ? box.x + (box.w - w) * 0.5f
                                                     : box.x + box.w - w;
    out.lineRects.push_back({x, y, w, out.lineHeight});
    y += out.lineHeight;
  }
  return out;
}

}  // namespace eng
