// The play field's scenery: backgrounds, walls, the losing line and the
// launcher (base and barrel).
#include <cmath>

#include "sprites.h"

namespace art {
namespace {

// Indigo "candy metal" used by the walls and the launcher.
const Color kMetalDark = rgb8(30, 24, 86);
const Color kMetalMid = rgb8(92, 78, 214);
const Color kMetalLight = rgb8(178, 166, 255);
const Color kGold = rgb8(255, 196, 54);
// Centre of the launcher base's socket, in pixels from the top of the base.
constexpr double kSocketY = 74;

// Gathers the whole grid into one path and strokes it once. Corners sit at 0.92 r, so neighbouring
// cells don't share an edge: at r = 34 facing edges are about 4.7 px apart, which leaves a gap
// between 2.2 px lines and keeps translucent strokes from building up.
void honeycomb(cairo_t* cr, int w, int h, double r, double lineWidth, Color c) {
    // Flat-topped hexagons: columns 1.5 r apart, rows sqrt(3) r apart.
    const double dx = 1.5 * r, dy = std::sqrt(3.0) * r;
    for (int col = -1; col * dx < w + r; ++col) {
        for (int row = -1; row * dy < h + r; ++row) {
            // Odd columns sit half a row lower so that the cells interlock. Column -1 is shifted
            // too, since -1 % 2 is -1 in C++, which is non-zero.
            double cx = col * dx, cy = row * dy + (col % 2 ? dy / 2 : 0);
            // Without a fresh sub-path the first cairo_line_to would draw a line from the previous
            // hexagon instead of starting at its own corner.
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                double a = k * kPi / 3;
                cairo_line_to(cr, cx + r * 0.92 * std::cos(a), cy + r * 0.92 * std::sin(a));
            }
            cairo_close_path(cr);
        }
    }
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

// Both background functions fill this by position, so a field moved or inserted here must be moved
// or inserted in their lists as well.
struct BackdropStyle {
    Color top, middle, bottom;
    Color glow;
    // Line opacity at the centre; the mask in paintBackdrop lowers it to 15% at the rim, e.g.
    // 0.055 to about 0.008.
    double honeyAlpha;
    int bokehCount;
    // Shared by the discs and the floaters. It must not be empty while either count is above zero,
    // because a colour is picked modulo its size.
    std::vector<Color> bokehColors;
    // Base opacity before variation: a disc gets 0.4 to 1.0 times this, and discs under 30 px in
    // radius a further factor of 1.6. A value of 0.12 thus gives at most about 0.19 in the fill
    // and 0.35 in the rim.
    double bokehAlpha;
    bool rays;
    int floaters;  // soap bubbles and twinkles drifting in front
    // Used as it is for the discs; the floaters and the dither take values derived from it, so
    // changing it alters all three.
    uint64_t seed;
};

// Paints back to front: gradient, glow, rays, honeycomb, discs, floaters, vignette, dither. Rays,
// comb and discs each get a scratch canvas, so that their blur or mask leaves the layers already
// on the target alone.
void paintBackdrop(Canvas& c, const BackdropStyle& st) {
    cairo_t* cr = c.cr();
    const int w = c.width(), h = c.height();
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(p, 0, st.top);
        addStop(p, 0.55, st.middle);
        addStop(p, 1, st.bottom);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference to a source pattern, so ours can be dropped as soon
        // as the painting is done.
        cairo_pattern_destroy(p);
    }
    radialGlow(cr, w * 0.5, h * 0.3, h * 0.6, st.glow, 0.8);

    if (st.rays) {
        // Slow light rays fanning out from above the top centre.
        Canvas rays(w, h);
        cairo_t* r = rays.cr();
        const double ox = w * 0.5, oy = -h * 0.12;
        // Angles grow clockwise from the right because y points down. Rays start every 10.8
        // degrees and are 4.5 degrees wide, from 14.4 degrees for the first to 159.3 at the end of
        // the last, so they all point downwards.
        for (int i = 0; i < 14; ++i) {
            double a0 = kPi * (0.08 + i * 0.06), a1 = a0 + kPi * 0.025;
            cairo_move_to(r, ox, oy);
            // A reach of 2 h takes the ray ends well past the mask's radius of 0.95 h, so the fade
            // hides them.
            cairo_line_to(r, ox + 2 * h * std::cos(a0), oy + 2 * h * std::sin(a0));
            cairo_line_to(r, ox + 2 * h * std::cos(a1), oy + 2 * h * std::sin(a1));
            cairo_close_path(r);
        }
        setColor(r, withAlpha(kWhite, 0.07));
        cairo_fill(r);
        blurSurface(rays.surface(), 6);
        // Centred on the rays' origin at -0.12 h, so straight down the light has faded out at 0.83
        // h. cairo_mask uses the pattern's alpha alone; its black is never painted.
        cairo_pattern_t* mask = cairo_pattern_create_radial(ox, oy, 0, ox, oy, h * 0.95);
        cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
        cairo_set_source_surface(cr, rays.surface(), 0, 0);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    }

    {
        // Honeycomb, strongest in the middle and fading out towards the edges.
        Canvas comb(w, h);
        honeycomb(comb.cr(), w, h, 34, 2.2, withAlpha(kWhite, st.honeyAlpha));
        cairo_pattern_t* mask = cairo_pattern_create_radial(w * 0.5, h * 0.45, 0, w * 0.5, h * 0.45, h * 0.62);
        cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(mask, 0.6, 0, 0, 0, 0.7);
        // Gradients pad by default, so beyond the radius of 0.62 h the comb stays at 15% instead
        // of vanishing.
        cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0.15);
        cairo_set_source_surface(cr, comb.surface(), 0, 0);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    }

    {
        // Bokeh: out-of-focus discs with slightly brighter rims.
        Canvas bokeh(w, h);
        cairo_t* b = bokeh.cr();
        Rng rng(st.seed);
        for (int i = 0; i < st.bokehCount; ++i) {
            // Centres may lie up to 40 px outside the canvas, so that some discs are cut by its
            // edges.
            double x = rng.range(-40, w + 40), y = rng.range(-40, h + 40);
            double r = rng.range(14, 80);
            Color col = st.bokehColors[rng.next() % st.bokehColors.size()];
            double a = st.bokehAlpha * rng.range(0.4, 1.0) * (r < 30 ? 1.6 : 1.0);
            circlePath(b, x, y, r);
            setColor(b, withAlpha(col, a));
            // The path is kept because the rim stroke below uses the same circle.
            cairo_fill_preserve(b);
            cairo_set_line_width(b, 2.5);
            setColor(b, withAlpha(col, std::min(1.0, a * 1.8)));
            cairo_stroke(b);
        }
        blurSurface(bokeh.surface(), 2.5);
        cairo_set_source_surface(cr, bokeh.surface(), 0, 0);
        cairo_paint(cr);
    }

    if (st.floaters > 0) {
        // A generator of its own keeps the floaters independent of how many numbers the discs
        // drew: changing bokehCount doesn't move them.
        Rng rng(st.seed * 31 + 7);
        for (int i = 0; i < st.floaters; ++i) {
            double x = rng.range(20, w - 20), y = rng.range(20, h - 20);
            Color col = st.bokehColors[rng.next() % st.bokehColors.size()];
            if (i % 3 == 0) paintSparkle(cr, x, y, rng.range(6, 13), rng.range(0.5, 0.9));
            else paintSoapBubble(cr, x, y, rng.range(7, 22), col);
        }
    }

    // Vignette keeps the eye on the board.
    {
        // Clear inside 0.3 h, then darkening to 45% at 0.78 h and staying there out to the
        // corners.
        cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.5, h * 0.45, h * 0.3, w * 0.5, h * 0.45, h * 0.78);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.45);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    // Has to come last, since it works on the finished pixels; a layer painted later would go
    // undithered.
    dither(c.surface(), 1.2, st.seed ^ 0xD17E5);
}

// Fills a cross-section gradient across a bar: along x when vertical.
void barGradient(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStop(p, 0.0, kMetalDark);
    addStop(p, 0.1, darken(kMetalMid, 0.15));
    addStop(p, 0.26, kMetalLight);
    addStop(p, 0.34, lighten(kMetalLight, 0.5));
    addStop(p, 0.44, kMetalLight);
    addStop(p, 0.7, kMetalMid);
    addStop(p, 0.9, darken(kMetalMid, 0.35));
    addStop(p, 1.0, kMetalDark);
    cairo_set_source(cr, p);
    // Paints the whole canvas, not just the span of the gradient. Past either end the padded
    // colour is kMetalDark.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void drawBackgroundGame(Canvas& c) {
    paintBackdrop(c, {rgb8(12, 20, 58), rgb8(26, 26, 88), rgb8(40, 24, 96),
                      withAlpha(rgb8(70, 110, 220), 0.22), 0.055, 22,
                      {rgb8(90, 160, 255), rgb8(150, 110, 255), rgb8(80, 220, 230), rgb8(220, 120, 230)},
                      0.07, false, 0, 0x6A3E});
}

// Rays are on, and the 18 floaters come out as 6 sparkles and 12 soap bubbles, since every third
// one is a sparkle.
void drawBackgroundMenu(Canvas& c) {
    paintBackdrop(c, {rgb8(26, 20, 92), rgb8(82, 30, 150), rgb8(18, 34, 116),
                      withAlpha(rgb8(255, 110, 210), 0.3), 0.075, 40,
                      {rgb8(255, 160, 110), rgb8(255, 240, 130), rgb8(110, 240, 190), rgb8(140, 215, 255),
                       rgb8(120, 160, 255), rgb8(255, 160, 220)},
                      0.12, true, 18, 0x3E2A});
}

void drawWallSide(Canvas& c) {
    // Uniform along its length, so it stretches vertically without artefacts.
    barGradient(c.cr(), 0, 0, c.width(), 0);
}

void drawWallTop(Canvas& c) {
    // Lit from above; the darker lower lip faces the board. Uniform along x.
    cairo_t* cr = c.cr();
    const double h = c.height();
    // Ends at 0.86 h, below the lip's start at 0.8 h, so the lip covers the flat dark strip left
    // under the gradient. With h = 50 the gradient ends at 43 and the lip begins at 40.
    barGradient(cr, 0, 0, 0, h * 0.86);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.8, 0, h);
    addStop(p, 0, darken(kMetalMid, 0.4));
    addStop(p, 0.3, kGold);
    addStop(p, 0.65, darken(kGold, 0.3));
    addStop(p, 1, kMetalDark);
    cairo_rectangle(cr, 0, h * 0.8, c.width(), h * 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawLosingLine(Canvas& c) {
    // Period of 64 px so that the line tiles seamlessly along x; the glow is
    // blurred on a canvas one period wider on each side to stay periodic.
    cairo_t* cr = c.cr();
    const double mid = c.height() / 2.0;
    const int period = 64;
    // Adds one dash per period to the path and leaves the fill to the caller. Red dashes cover 5
    // to 27 and the others 37 to 59, so the gaps are 10 px, including the one across the seam from
    // 59 to 69. The tiling needs a canvas width that is a multiple of 64.
    auto dashes = [&](cairo_t* t, bool red, int from, int to) {
        for (int x = from; x < to; x += period) roundedRect(t, x + (red ? 5 : 37), mid - 4, 22, 8, 4);
    };
    {
        Canvas glow(c.width() + 2 * period, c.height());
        dashes(glow.cr(), true, 0, glow.width());
        dashes(glow.cr(), false, 0, glow.width());
        setColor(glow.cr(), withAlpha(rgb8(255, 40, 60), 0.7));
        cairo_fill(glow.cr());
        blurSurface(glow.surface(), 3);
        // The shift is exactly one period, so the glow's dashes line up with the sharp ones. For a
        // 64 px sprite the glow canvas is 192 px wide and its middle third lands here, away from
        // the ends where the blur lacks neighbours.
        cairo_set_source_surface(cr, glow.surface(), -period, 0);
        cairo_paint(cr);
    }
    dashes(cr, true, 0, c.width());
    setColor(cr, withAlpha(rgb8(255, 58, 72), 0.9));
    cairo_fill(cr);
    dashes(cr, false, 0, c.width());
    setColor(cr, withAlpha(kWhite, 0.82));
    cairo_fill(cr);
}

// Heights are fixed pixels while x is measured from the centre: a new width recentres the drawing,
// but a new height neither moves nor scales it. The contact shadow alone needs 224 px of width.
void drawLauncherBase(Canvas& c) {
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    const double cx = W / 2.0;
    // Contact shadow.
    softShadow(cr, W, H, [&](cairo_t* t) { ellipsePath(t, cx, 148, 112, 9); },
               withAlpha(rgb8(0, 0, 20), 0.55), 0, 0, 4);

    // Dome, lit from the upper left.
    auto dome = [&](cairo_t* t) {
        cairo_new_sub_path(t);
        // With y pointing down, the sweep from pi to 2 pi is the upper half: from the left foot
        // over the top at y = 30 to the right foot. The flat foot at y = 118 is later hidden by
        // the band.
        cairo_arc(t, cx, 118, 88, kPi, 2 * kPi);
        cairo_close_path(t);
    };
    softShadow(cr, W, H, dome, withAlpha(rgb8(0, 0, 30), 0.35), 0, 4, 5);
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 34, 52, 6, cx, 110, 100);
        addStop(p, 0, lighten(kMetalLight, 0.6));
        addStop(p, 0.35, kMetalLight);
        addStop(p, 0.75, kMetalMid);
        addStop(p, 1, darken(kMetalMid, 0.45));
        dome(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // 32 and 84 are the top and bottom of the ellipse, 58 minus and plus 26; change them together.
    glossBand(cr, dome, [&](cairo_t* t) { ellipsePath(t, cx - 18, 58, 58, 26); }, 32, 84, 0.55, 0.0);

    // Socket where the barrel turns (its centre is the barrel's pivot).
    const double sy = kSocketY;
    softShadow(cr, W, H, [&](cairo_t* t) { circlePath(t, cx, sy, 32); }, withAlpha(kBlack, 0.35), 0, 3, 3);
    circlePath(cr, cx, sy, 32);
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, sy - 32, 0, sy + 32);
        addStop(p, 0, lighten(kGold, 0.4));
        addStop(p, 0.5, kGold);
        addStop(p, 1, darken(kGold, 0.45));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Radius 23 inside 32 leaves a gold ring 9 px wide.
    circlePath(cr, cx, sy, 23);
    setColor(cr, rgb8(28, 20, 70));
    cairo_fill(cr);
    innerShadow(cr, W, H, [&](cairo_t* t) { circlePath(t, cx, sy, 23); }, withAlpha(kBlack, 0.6), 0, 4, 4);

    // Pedestal band in front of the dome's foot.
    auto band = [&](cairo_t* t) { roundedRect(t, cx - 110, 106, 220, 38, 19); };
    softShadow(cr, W, H, band, withAlpha(rgb8(0, 0, 30), 0.45), 0, 3, 3);
    // The band runs from 106 to 144, its full height of 38. Its top is also the lowest point of
    // the socket, 74 + 32, so it doesn't cover the gold ring.
    fillVertical(cr, band, 106, lighten(kMetalMid, 0.25), 144, darken(kMetalMid, 0.5));
    glossBand(cr, band, [&](cairo_t* t) { roundedRect(t, cx - 100, 109, 200, 14, 7); }, 109, 123, 0.5, 0.05);
    band(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, withAlpha(darken(kMetalDark, 0.3), 0.8));
    cairo_stroke(cr);

    // A row of lamps in the bubble colours.
    const Color lamps[] = {rgb8(213, 94, 0),   rgb8(240, 228, 66), rgb8(0, 158, 115),
                           rgb8(86, 180, 233), rgb8(0, 114, 178),  rgb8(204, 121, 167)};
    for (int i = 0; i < 6; ++i) {
        // Offsets run -75, -45, -15, 15, 45, 75, which centres the row. The 30 px step exceeds
        // twice the glow radius of 14, so neighbouring glows don't meet.
        double x = cx + (i - 2.5) * 30;
        radialGlow(cr, x, 126, 14, withAlpha(lighten(lamps[i], 0.3), 0.6));
        paintBubble(cr, x, 126, 7.5, lamps[i], Glyph::None);
    }
}

void drawLauncherBarrel(Canvas& c) {
    // Points up; the game turns it about (0.5, 0.1) from the bottom, i.e. the
    // hub centre at pixel (48, 230).
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    // The pivot follows the canvas height, unlike the muzzle and bands, which use fixed pixels. It
    // must match the point the game turns the sprite about, or the hub would swing instead of
    // spinning in place.
    const double cx = W / 2.0, pivotY = H * 0.9;
    auto tube = [&](cairo_t* t) {
        cairo_new_sub_path(t);
        // The tube narrows from 48 px at the pivot to 40 px at the top. Both ends are cut flat and
        // get covered later, by the hub and the muzzle.
        cairo_move_to(t, cx - 24, pivotY);
        cairo_line_to(t, cx - 20, 40);
        cairo_line_to(t, cx + 20, 40);
        cairo_line_to(t, cx + 24, pivotY);
        cairo_close_path(t);
    };
    // Shades from side to side only, with the highlight at 32% of the width, so tube, bands and
    // muzzle look lit from the same side. The caller owns the returned pattern and must destroy it
    // before reusing the variable.
    auto crossSection = [&](double x0, double x1, Color mid) {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        addStop(p, 0.0, darken(mid, 0.55));
        addStop(p, 0.22, lighten(mid, 0.35));
        addStop(p, 0.32, lighten(mid, 0.75));
        addStop(p, 0.45, lighten(mid, 0.3));
        addStop(p, 0.78, mid);
        addStop(p, 1.0, darken(mid, 0.55));
        return p;
    };
    softShadow(cr, W, H, tube, withAlpha(kBlack, 0.35), 3, 3, 4);
    cairo_pattern_t* p = crossSection(cx - 24, cx + 24, mix(kMetalMid, kMetalLight, 0.3));
    tube(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    tube(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, withAlpha(kMetalDark, 0.8));
    cairo_stroke(cr);

    // Gold bands around the tube.
    for (double y : {92.0, 148.0}) {
        auto ring = [&](cairo_t* t) { roundedRect(t, cx - 27, y, 54, 16, 6); };
        softShadow(cr, W, H, ring, withAlpha(kBlack, 0.35), 0, 3, 2);
        p = crossSection(cx - 27, cx + 27, kGold);
        // At 54 px the band is wider than the tube, which is about 42 px across at y = 92 and 45
        // px at y = 148, so it stands out on both sides.
        ring(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        ring(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, withAlpha(darken(kGold, 0.55), 0.9));
        cairo_stroke(cr);
    }

    // Muzzle with a dark bore.
    auto muzzle = [&](cairo_t* t) { roundedRect(t, cx - 36, 8, 72, 44, 14); };
    // Drawn after the tube because it spans y = 8 to 52 and hides the tube's end at 40.
    softShadow(cr, W, H, muzzle, withAlpha(kBlack, 0.4), 0, 4, 4);
    p = crossSection(cx - 36, cx + 36, rgb8(255, 96, 170));
    muzzle(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipsePath(cr, cx, 14, 26, 5);
    setColor(cr, withAlpha(rgb8(40, 8, 40), 0.75));
    cairo_fill(cr);
    // The outline is stroked after the bore so that the bore's fill can't cover it.
    muzzle(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, withAlpha(rgb8(90, 10, 60), 0.6));
    cairo_stroke(cr);

    // Hub at the pivot.
    auto hub = [&](cairo_t* t) { circlePath(t, cx, pivotY, 24); };
    softShadow(cr, W, H, hub, withAlpha(kBlack, 0.4), 0, 2, 3);
    // The highlight's small circle lies wholly inside the outer one, about 12 px off centre plus a
    // radius of 2 against 24, so the gradient covers the whole disc.
    p = cairo_pattern_create_radial(cx - 8, pivotY - 9, 2, cx, pivotY, 24);
    addStop(p, 0, lighten(kGold, 0.7));
    addStop(p, 0.45, kGold);
    addStop(p, 1, darken(kGold, 0.5));
    hub(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circlePath(cr, cx, pivotY, 9);
    setColor(cr, darken(kGold, 0.45));
    cairo_fill(cr);
}

}  // namespace art
