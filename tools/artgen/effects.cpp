// White effect sprites, meant to be tinted in game: the aim dot, particles,
// the burst ring, a plain white square, and the editor's empty cell.
#include <cmath>

#include "sprites.h"

namespace art {

void paintSparkle(cairo_t* cr, double x, double y, double r, double alpha) {
    radialGlow(cr, x, y, r * 1.2, withAlpha(kWhite, alpha * 0.45), 1.5);
    cairo_new_path(cr);
    const double w = r * 0.18;
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + w * 0.3, y - w, x + w, y - w * 0.3, x + r, y);
    cairo_curve_to(cr, x + w, y + w * 0.3, x + w * 0.3, y + w, x, y + r);
    cairo_curve_to(cr, x - w * 0.3, y + w, x - w, y + w * 0.3, x - r, y);
    cairo_curve_to(cr, x - w, y - w * 0.3, x - w * 0.3, y - w, x, y - r);
    cairo_close_path(cr);
    setColor(cr, withAlpha(kWhite, alpha));
    cairo_fill(cr);
}

void drawAimDot(Canvas& c) {
    // Solid core with a soft rim, so a row of dots reads as a dotted line.
    cairo_t* cr = c.cr();
    const double h = c.width() / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, 0, h, h, h);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.62, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
    circlePath(cr, h, h, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawParticle(Canvas& c) {
    const double h = c.width() / 2.0;
    radialGlow(c.cr(), h, h, h, kWhite, 1.6);
}

void drawSpark(Canvas& c) {
    // A four-point sparkle: concave diamond arms over a small glow.
    cairo_t* cr = c.cr();
    const double h = c.width() / 2.0;
    radialGlow(cr, h, h, h * 0.62, withAlpha(kWhite, 0.55), 1.4);
    auto arms = [&](double len, double waist, double alpha) {
        cairo_new_path(cr);
        cairo_move_to(cr, h, h - len);
        cairo_curve_to(cr, h + waist * 0.2, h - waist, h + waist, h - waist * 0.2, h + len, h);
        cairo_curve_to(cr, h + waist, h + waist * 0.2, h + waist * 0.2, h + waist, h, h + len);
        cairo_curve_to(cr, h - waist * 0.2, h + waist, h - waist, h + waist * 0.2, h - len, h);
        cairo_curve_to(cr, h - waist, h - waist * 0.2, h - waist * 0.2, h - waist, h, h - len);
        cairo_close_path(cr);
        setColor(cr, withAlpha(kWhite, alpha));
        cairo_fill(cr);
    };
    arms(h * 0.98, h * 0.16, 1.0);
    cairo_save(cr);
    cairo_translate(cr, h, h);
    cairo_rotate(cr, kPi / 4);
    cairo_translate(cr, -h, -h);
    arms(h * 0.5, h * 0.1, 0.7);
    cairo_restore(cr);
    radialGlow(cr, h, h, h * 0.22, kWhite, 0.6);
}

void drawRing(Canvas& c) {
    // Thin ring with soft inner and outer edges; the game scales and fades it.
    cairo_t* cr = c.cr();
    const double h = c.width() / 2.0;
    const double r0 = h - 12, r1 = h - 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, r0 - 6, h, h, r1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.82, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
    circlePath(cr, h, h, r1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawWhite(Canvas& c) {
    setColor(c.cr(), kWhite);
    cairo_paint(c.cr());
}

void drawEditorCell(Canvas& c) {
    // A faint dashed circle with a hint of fill: an empty slot on the grid.
    cairo_t* cr = c.cr();
    const double h = c.width() / 2.0;
    circlePath(cr, h, h, h - 6);
    setColor(cr, withAlpha(kWhite, 0.06));
    cairo_fill(cr);
    const double r = h - 6;
    const int dashes = 16;
    const double period = 2 * kPi * r / dashes;
    double dash[] = {period * 0.62, period * 0.38};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    circlePath(cr, h, h, r);
    setColor(cr, withAlpha(kWhite, 0.38));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace art
