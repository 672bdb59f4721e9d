// Chunky, outlined lettering: the title logo and the pop-up effect words.
// Letters are laid out one by one so each can bounce and tilt a little.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sprites.h"

namespace art {
namespace {

struct Letter {
    std::string ch;
    double x = 0;        // left of the advance cell, device space
    double advance = 0;  // condensed advance width
    double dy = 0;       // bounce
    double tilt = 0;     // radians
    cairo_text_extents_t ink{};  // unscaled ink box relative to the pen
    Color top, bottom;
};

struct Word {
    std::vector<Letter> letters;
    double size = 100;     // font size
    double scaleX = 1;     // horizontal condensing
    double skew = 0;       // italic shear (x per y)
    double baseline = 0;
    double capHeight = 0;  // height of the tallest ink above the baseline
};

// Lays `text` out centred in a w x h box, as large as fits maxWidth/maxHeight.
Word layoutWord(const std::string& text, double boxW, double boxH, double maxWidth,
                double maxHeight, double scaleX, double tracking) {
    Word word;
    word.scaleX = scaleX;
    Canvas probe(8, 8);
    selectBoldFont(probe.cr(), 100);
    double total = 0, top = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        Letter l;
        l.ch = text.substr(i, 1);
        cairo_text_extents(probe.cr(), l.ch.c_str(), &l.ink);
        total += l.ink.x_advance * scaleX + (i + 1 < text.size() ? tracking * 100 : 0);
        top = std::min(top, l.ink.y_bearing);
        word.letters.push_back(l);
    }
    const double k = std::min(maxWidth / total, maxHeight / -top);
    word.size = 100 * k;
    word.capHeight = -top * k;
    word.baseline = boxH / 2 + word.capHeight / 2;
    double x = (boxW - total * k) / 2;
    for (auto& l : word.letters) {
        l.ink.x_bearing *= k;
        l.ink.y_bearing *= k;
        l.ink.width *= k;
        l.ink.height *= k;
        l.advance = l.ink.x_advance * k * scaleX;
        l.x = x;
        x += l.advance + tracking * word.size;
    }
    return word;
}

// Moves the context into the letter's own frame: origin at the pen position,
// turned about the middle of the letter.
void enterLetter(cairo_t* cr, const Word& w, const Letter& l) {
    const double cx = l.x + l.advance / 2;
    const double cy = w.baseline + l.dy - w.capHeight / 2;
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, l.tilt);
    cairo_matrix_t shear;
    cairo_matrix_init(&shear, 1, 0, -w.skew, 1, 0, 0);
    cairo_transform(cr, &shear);
    cairo_scale(cr, w.scaleX, 1);
    cairo_translate(cr, -l.advance / (2 * w.scaleX), w.capHeight / 2);
}

void letterPath(cairo_t* cr, const Word& w, const Letter& l) {
    cairo_save(cr);
    selectBoldFont(cr, w.size);
    enterLetter(cr, w, l);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, l.ch.c_str());
    cairo_restore(cr);
}

void wordPath(cairo_t* cr, const Word& w, double offsetY = 0) {
    cairo_save(cr);
    cairo_translate(cr, 0, offsetY);
    for (const auto& l : w.letters) letterPath(cr, w, l);
    cairo_restore(cr);
}

// Fills and strokes with round joins: the stroke rounds off the font's corners.
void fillRounded(cairo_t* cr, double roundWidth) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, roundWidth);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

struct OutlineStyle {
    double outer;        // width of the dark outline beyond the letters
    Color outerColor;
    double inner;        // width of the light outline (0 for none)
    Color innerColor;
    double depth;        // extrusion below the letters
    double shadowOffset, shadowBlur;
    Color shadow;
};

void paintWord(Canvas& c, const Word& w, const OutlineStyle& st) {
    cairo_t* cr = c.cr();
    const double round = w.size * 0.05;
    const double top = w.baseline - w.capHeight - 10, bottom = w.baseline + 10;
    // Drop shadow of the whole badge.
    {
        Canvas sh(c.width(), c.height());
        wordPath(sh.cr(), w, st.depth);
        setColor(sh.cr(), st.shadow);
        fillRounded(sh.cr(), 2 * st.outer + round);
        blurSurface(sh.surface(), st.shadowBlur);
        cairo_set_source_surface(cr, sh.surface(), 0, st.shadowOffset);
        cairo_paint(cr);
    }
    // Dark outline around letters and their extrusion.
    for (double off : {st.depth, 0.0}) {
        wordPath(cr, w, off);
        setColor(cr, st.outerColor);
        fillRounded(cr, 2 * st.outer + round);
    }
    if (st.inner > 0) {
        for (double off : {st.depth, 0.0}) {
            wordPath(cr, w, off);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom + st.depth);
            addStop(p, 0, st.innerColor);
            addStop(p, 1, darken(st.innerColor, 0.18));
            cairo_set_source(cr, p);
            fillRounded(cr, 2 * st.inner + round);
            cairo_pattern_destroy(p);
        }
    }
    // Extrusion, then the faces.
    for (const auto& l : w.letters) {
        cairo_save(cr);
        cairo_translate(cr, 0, st.depth);
        letterPath(cr, w, l);
        cairo_restore(cr);
        setColor(cr, darken(l.bottom, 0.4));
        fillRounded(cr, round);
    }
    for (const auto& l : w.letters) {
        letterPath(cr, w, l);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
        addStop(p, 0, l.top);
        addStop(p, 0.5, mix(l.top, l.bottom, 0.6));
        addStop(p, 1, l.bottom);
        cairo_set_source(cr, p);
        fillRounded(cr, round);
        cairo_pattern_destroy(p);
    }
    // Gloss over the upper half of every face.
    for (const auto& l : w.letters) {
        cairo_save(cr);
        letterPath(cr, w, l);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + w.capHeight * 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.65);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
        cairo_rectangle(cr, 0, 0, c.width(), top + w.capHeight * 0.5);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
        // A bubble-like glint near the top left of the letter.
        cairo_save(cr);
        enterLetter(cr, w, l);
        const double gx = l.ink.x_bearing / w.scaleX + std::min(l.ink.width, w.size * 0.5) * 0.28;
        const double gy = l.ink.y_bearing + w.size * 0.1;
        cairo_translate(cr, gx, gy);
        cairo_rotate(cr, -0.6);
        ellipsePath(cr, 0, 0, w.size * 0.055, w.size * 0.032);
        setColor(cr, withAlpha(kWhite, 0.85));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void drawTitleLogo(Canvas& c) {
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    Word w = layoutWord("Bubblecomb", W, H, W - 110, 150, 0.9, -0.035);
    w.baseline += 6;
    // Bright takes on the bubble colours, one per letter.
    const Color tops[] = {rgb8(255, 170, 90), rgb8(255, 246, 140), rgb8(110, 240, 180),
                          rgb8(150, 220, 255), rgb8(90, 170, 255), rgb8(255, 170, 220)};
    const Color bottoms[] = {rgb8(230, 80, 10), rgb8(250, 180, 20), rgb8(0, 160, 100),
                             rgb8(40, 150, 230), rgb8(20, 90, 210), rgb8(210, 80, 160)};
    const double bounce[] = {-4, 6, -6, 4, -5, 6, -4, 5, -6, 3};
    const double tilt[] = {-0.07, 0.05, -0.04, 0.06, -0.05, 0.04, -0.06, 0.05, -0.04, 0.06};
    for (size_t i = 0; i < w.letters.size(); ++i) {
        w.letters[i].top = tops[i % 6];
        w.letters[i].bottom = bottoms[i % 6];
        w.letters[i].dy = bounce[i % 10];
        w.letters[i].tilt = tilt[i % 10];
    }

    // Bubbles behind the title.
    const Color bubbleColors[] = {rgb8(213, 94, 0),   rgb8(240, 228, 66), rgb8(0, 158, 115),
                                  rgb8(86, 180, 233), rgb8(0, 114, 178),  rgb8(204, 121, 167)};
    const struct {
        double x, y, r;
        int color;
        bool soap;
    } behind[] = {
        {70, 78, 40, 0, false},   {150, 262, 26, 3, false}, {872, 58, 34, 1, false},
        {910, 246, 44, 5, false}, {360, 28, 20, 2, false},  {620, 294, 22, 4, false},
        {250, 38, 16, 5, true},   {740, 30, 22, 3, true},   {40, 220, 18, 1, true},
        {470, 300, 14, 0, true},  {800, 292, 16, 2, true},  {950, 150, 12, 4, true},
    };
    for (const auto& b : behind) {
        if (b.soap) paintSoapBubble(cr, b.x, b.y, b.r, bubbleColors[b.color]);
        else {
            softShadow(cr, W, H, [&](cairo_t* t) { circlePath(t, b.x, b.y, b.r); },
                       withAlpha(rgb8(10, 0, 40), 0.45), 0, b.r * 0.15, b.r * 0.15);
            paintBubble(cr, b.x, b.y, b.r, bubbleColors[b.color], Glyph::None);
        }
    }

    paintWord(c, w, {16, rgb8(28, 14, 78), 9, rgb8(255, 255, 255), 9, 10, 7,
                     withAlpha(rgb8(6, 0, 30), 0.6)});

    // A few bubbles and sparkles in front, overlapping the outline.
    paintBubble(cr, 118, 224, 18, bubbleColors[2], Glyph::None);
    paintBubble(cr, 846, 102, 16, bubbleColors[4], Glyph::None);
    paintSoapBubble(cr, 560, 58, 14, bubbleColors[3]);
    paintSparkle(cr, 214, 86, 18, 0.95);
    paintSparkle(cr, 780, 238, 14, 0.9);
    paintSparkle(cr, 520, 270, 10, 0.8);
}

void drawFxText(Canvas& c, const char* text, FxStyle style) {
    const int W = c.width(), H = c.height();
    const std::string s = text;
    Word w = layoutWord(s, W, H, W - 70, H - 78, 0.92, -0.01);
    w.skew = 0.12;
    w.baseline -= 4;
    const size_t n = w.letters.size();
    for (size_t i = 0; i < n; ++i) {
        auto& l = w.letters[i];
        l.top = style.top;
        l.bottom = style.bottom;
        // A gentle arch and alternating tilt make the word jump.
        double t = n > 1 ? (2.0 * i / (n - 1) - 1) : 0;
        l.dy = 8 * t * t - 4;
        l.tilt = (i % 2 ? 0.04 : -0.03) + t * 0.03;
    }
    paintWord(c, w, {11, style.outline, 5, rgb8(255, 255, 255), 7, 7, 5,
                     withAlpha(rgb8(4, 0, 24), 0.55)});
    cairo_t* cr = c.cr();
    paintSparkle(cr, w.letters.front().x + 6, w.baseline - w.capHeight - 2, 16, 0.95);
    paintSparkle(cr, w.letters.back().x + w.letters.back().advance - 4, w.baseline + 4, 12, 0.85);
}

}  // namespace art
