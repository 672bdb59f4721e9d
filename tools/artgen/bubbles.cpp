// Bubbles: a sphere in the bubble's own colour with an embossed white glyph,
// so that colour is never the only cue, and a glassy highlight on top.
#include <cmath>

#include "sprites.h"

namespace art {
namespace {

// Path of a glyph centred at (cx, cy); s is its half extent.
void glyphPath(cairo_t* cr, Glyph g, double cx, double cy, double s) {
    switch (g) {
    case Glyph::Heart:
        heartPath(cr, cx, cy + s * 0.06, s * 0.98);
        break;
    case Glyph::Star:
        roundedPolygon(cr, starPoints(cx, cy + s * 0.08, s * 1.1, s * 0.48, 5), s * 0.14);
        break;
    case Glyph::Triangle: {
        double h = s * 1.8;
        roundedPolygon(cr,
                       {{cx, cy - h * 0.58}, {cx + s * 1.04, cy + h * 0.42}, {cx - s * 1.04, cy + h * 0.42}},
                       s * 0.28);
        break;
    }
    case Glyph::Diamond:
        roundedPolygon(cr, {{cx, cy - s * 1.12}, {cx + s * 0.86, cy}, {cx, cy + s * 1.12}, {cx - s * 0.86, cy}},
                       s * 0.22);
        break;
    case Glyph::Square:
        roundedRect(cr, cx - s * 0.82, cy - s * 0.82, s * 1.64, s * 1.64, s * 0.34);
        break;
    case Glyph::Ring:
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circlePath(cr, cx, cy, s * 0.95);
        circlePath(cr, cx, cy, s * 0.5);
        break;
    case Glyph::Cross: {
        double t = s * 0.2;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, kPi / 4);
        roundedRect(cr, -s, -t, 2 * s, 2 * t, t);
        roundedRect(cr, -t, -s, 2 * t, 2 * s, t);
        cairo_restore(cr);
        break;
    }
    case Glyph::None:
        break;
    }
}

void paintGlyph(cairo_t* cr, double cx, double cy, double r, Color base, Glyph glyph) {
    if (glyph == Glyph::None) return;
    const double s = r * 0.4;
    const double gy = cy + r * 0.02;
    auto path = [&](cairo_t* c) { glyphPath(c, glyph, cx, gy, s); };
    auto pathFill = [&](cairo_t* c) {
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        path(c);
    };
    // Blurred shadows need pixels; on a vector surface (the SVG app icon) the cast
    // shadow is a plain offset copy and the inner shade is left out.
    cairo_surface_t* target = cairo_get_target(cr);
    const bool raster = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
    const int W = raster ? cairo_image_surface_get_width(target) : 0;
    const int H = raster ? cairo_image_surface_get_height(target) : 0;
    if (glyph == Glyph::Cross) {
        // The game-over bubble only hints at a mark.
        cairo_save(cr);
        cairo_new_path(cr);
        path(cr);
        setColor(cr, withAlpha(kWhite, 0.22));
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Embossed look: a dark cast shadow below, a light lip above, then the face.
    cairo_save(cr);
    if (raster) {
        softShadow(cr, W, H, pathFill, withAlpha(darken(base, 0.6), 0.55), 0, r * 0.045, r * 0.035);
        softShadow(cr, W, H, pathFill, withAlpha(darken(base, 0.5), 0.35), 0, r * 0.02, r * 0.015);
    } else {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, 0, r * 0.04);
        path(cr);
        setColor(cr, withAlpha(darken(base, 0.6), 0.5));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, gy - s, 0, gy + s);
    addStop(p, 0, kWhite);
    addStop(p, 1, mix(kWhite, base, 0.12));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A faint inner shade at the glyph's bottom rounds its face.
    if (raster) innerShadow(cr, W, H, pathFill, withAlpha(darken(base, 0.3), 0.35), 0, -r * 0.03, r * 0.03);
    cairo_restore(cr);
}

}  // namespace

void paintBubble(cairo_t* cr, double cx, double cy, double r, Color base, Glyph glyph) {
    cairo_save(cr);
    cairo_new_path(cr);
    // Body: spherical shading lit from the upper left; most of the disc stays
    // at the base colour so the colour reads true.
    {
        cairo_pattern_t* p =
            cairo_pattern_create_radial(cx - r * 0.32, cy - r * 0.38, r * 0.05, cx, cy, r);
        addStop(p, 0.0, lighten(base, 0.38));
        addStop(p, 0.38, lighten(base, 0.06));
        addStop(p, 0.62, base);
        addStop(p, 0.86, darken(base, 0.1));
        addStop(p, 1.0, darken(base, 0.32));
        circlePath(cr, cx, cy, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Light bouncing back into the lower right edge.
    cairo_save(cr);
    circlePath(cr, cx, cy, r);
    cairo_clip(cr);
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx + r * 0.2, cy + r * 0.25, r * 0.55,
                                                         cx + r * 0.05, cy + r * 0.08, r * 1.02);
        addStop(p, 0.0, withAlpha(lighten(base, 0.5), 0));
        addStop(p, 0.78, withAlpha(lighten(base, 0.5), 0));
        addStop(p, 0.92, withAlpha(lighten(base, 0.55), 0.35));
        addStop(p, 1.0, withAlpha(lighten(base, 0.5), 0));
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);

    paintGlyph(cr, cx, cy, r, base, glyph);

    // Specular highlight: a soft oval upper left and a crisp hot spot.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.36, cy - r * 0.44);
    cairo_rotate(cr, -kPi / 5);
    cairo_scale(cr, 1.0, 0.62);
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.42);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        circlePath(cr, 0, 0, r * 0.42);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.42, cy - r * 0.5);
    cairo_rotate(cr, -kPi / 5);
    ellipsePath(cr, 0, 0, r * 0.15, r * 0.085);
    setColor(cr, withAlpha(kWhite, 0.92));
    cairo_fill(cr);
    cairo_restore(cr);

    // Window reflection curving along the upper left edge.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.84, kPi * 1.02, kPi * 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.07);
    setColor(cr, withAlpha(kWhite, 0.32));
    cairo_stroke(cr);
    cairo_restore(cr);

    // A subtle darker rim keeps neighbouring bubbles apart on the grid.
    circlePath(cr, cx, cy, r - r * 0.02);
    cairo_set_line_width(cr, r * 0.04);
    setColor(cr, withAlpha(darken(base, 0.45), 0.55));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A clear soap bubble: a faint tinted body, a bright rim and a glint.
void paintSoapBubble(cairo_t* cr, double x, double y, double r, Color tint) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.5, x, y, r);
    addStop(p, 0, withAlpha(tint, 0.05));
    addStop(p, 0.85, withAlpha(lighten(tint, 0.4), 0.25));
    addStop(p, 1, withAlpha(lighten(tint, 0.7), 0.7));
    circlePath(cr, x, y, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, x - r * 0.4, y - r * 0.42);
    cairo_rotate(cr, -0.7);
    ellipsePath(cr, 0, 0, r * 0.26, r * 0.13);
    setColor(cr, withAlpha(kWhite, 0.85));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawBubble(Canvas& c, Color base, Glyph glyph) {
    const double half = c.width() / 2.0;
    paintBubble(c.cr(), half, half, half - 1.0, base, glyph);
}

}  // namespace art
