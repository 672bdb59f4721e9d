// Interface pieces: nine-slice panels and candy buttons, the round button,
// the level selection buttons and the win-panel stars.
//
// Nine-slice rule: everything that is not uniform along a stretched axis
// (corners, gloss ends) stays inside the border widths, so the centre row
// and column can stretch cleanly.
#include <cmath>

#include "sprites.h"

namespace art {
namespace {

void strokePath(cairo_t* cr, const PathFn& path, double width, Color c) {
    path(cr);
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_stroke(cr);
}

}  // namespace

void drawPanel(Canvas& c, PanelStyle st) {
    // 192 x 192, corner radius 56, borders 64.
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    auto outer = [&](cairo_t* t) { roundedRect(t, 1, 1, W - 2, H - 2, 56); };
    auto body = [&](cairo_t* t) { roundedRect(t, 17, 17, W - 34, H - 36, 40); };
    fillVertical(cr, outer, 0, lighten(st.border, 0.18), H, darken(st.border, 0.35));
    // Light rim along the top of the frame.
    cairo_save(cr);
    outer(cr);
    cairo_clip(cr);
    strokePath(cr, [&](cairo_t* t) { roundedRect(t, 2.5, 2.5, W - 5, H - 5, 54.5); }, 3,
               withAlpha(lighten(st.border, 0.7), 0.55));
    cairo_restore(cr);
    // The body sits in a recess of the frame.
    strokePath(cr, [&](cairo_t* t) { roundedRect(t, 15, 15, W - 30, H - 32, 42); }, 3,
               withAlpha(darken(st.border, 0.5), 0.7));
    // Shine on the frame's upper half.
    glossBand(cr, outer, [&](cairo_t* t) { cairo_rectangle(t, 0, 0, W, 30); }, 0, 30, 0.35, 0.0);
    fillVertical(cr, body, 17, lighten(st.body, 0.5), H - 19, darken(st.body, 0.06));
    innerShadow(cr, W, H, body, withAlpha(darken(st.border, 0.4), 0.35), 0, 5, 5);
    // Soft light along the bottom edge of the body.
    glossBand(cr, body, [&](cairo_t* t) { cairo_rectangle(t, 0, H - 40, W, 26); }, H - 40, H - 14,
              0.0, 0.45);
    strokePath(cr, outer, 2, withAlpha(darken(st.border, 0.6), 0.8));
}

void drawButton(Canvas& c, Color face) {
    // 160 x 160, corner radius 48, borders 56; the darker lip below the face
    // gives depth and lives in the bottom border.
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    auto whole = [&](cairo_t* t) { roundedRect(t, 2, 2, W - 4, H - 4, 48); };
    // The face's lower corners are a little tighter so that they end inside
    // the bottom border.
    auto top = [&](cairo_t* t) { roundedRect2(t, 2, 2, W - 4, H - 16, 48, 42); };
    fillVertical(cr, whole, H - 60, darken(face, 0.3), H, darken(adjustHsv(face, 0, 1.1, 1), 0.5));
    fillVertical(cr, top, 2, lighten(face, 0.3), H - 14, adjustHsv(face, -4, 1.08, 0.9));
    // Inner rim light, brighter at the bottom of the face like a candy.
    glossBand(cr, top, [&](cairo_t* t) { cairo_rectangle(t, 0, H - 54, W, 40); }, H - 54, H - 14,
              0.0, 0.28);
    cairo_save(cr);
    top(cr);
    cairo_clip(cr);
    strokePath(cr, [&](cairo_t* t) { roundedRect2(t, 5, 5, W - 10, H - 22, 45, 39); }, 3,
               withAlpha(lighten(face, 0.6), 0.45));
    cairo_restore(cr);
    // Gloss cap.
    auto capShape = [&](cairo_t* t) { roundedRect(t, 14, 9, W - 28, 44, 22); };
    glossBand(cr, top, capShape, 9, 53, 0.62, 0.08);
    strokePath(cr, whole, 2.5, withAlpha(darken(face, 0.6), 0.75));
}

void drawButtonRound(Canvas& c) {
    // Near-white so that the game's tint gives its colour.
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    const double cx = W / 2.0, r = W / 2.0 - 3;
    auto whole = [&](cairo_t* t) { circlePath(t, cx, cx + 3, r); };
    auto face = [&](cairo_t* t) { circlePath(t, cx, cx - 3, r - 3); };
    fillVertical(cr, whole, 20, rgb8(150, 150, 160), H, rgb8(110, 110, 122));
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 20, cx - 40, 6, cx, cx, r);
        addStop(p, 0, kWhite);
        addStop(p, 0.6, rgb8(242, 242, 246));
        addStop(p, 1, rgb8(206, 206, 216));
        face(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    glossBand(cr, face, [&](cairo_t* t) { ellipsePath(t, cx, cx - 40, r * 0.72, r * 0.42); },
              cx - 70, cx - 10, 0.9, 0.1);
    strokePath(cr, whole, 2.5, withAlpha(rgb8(70, 70, 84), 0.7));
}

void paintStarShape(cairo_t* cr, double cx, double cy, double outer, bool full) {
    auto star = [&](cairo_t* t) {
        roundedPolygon(t, starPoints(cx, cy, outer, outer * 0.47, 5), outer * 0.12);
    };
    cairo_surface_t* target = cairo_get_target(cr);
    const int W = cairo_image_surface_get_width(target);
    const int H = cairo_image_surface_get_height(target);
    if (full) {
        softShadow(cr, W, H, star, withAlpha(rgb8(60, 20, 0), 0.45), 0, outer * 0.06, outer * 0.05);
        fillVertical(cr, star, cy - outer, rgb8(255, 240, 120), cy + outer * 0.8, rgb8(255, 150, 10));
        innerShadow(cr, W, H, star, withAlpha(rgb8(200, 80, 0), 0.5), 0, -outer * 0.06, outer * 0.06);
        glossBand(cr, star, [&](cairo_t* t) {
            cairo_rectangle(t, cx - outer, cy - outer, 2 * outer, outer * 0.95);
        }, cy - outer, cy - outer * 0.05, 0.7, 0.1);
        strokePath(cr, star, outer * 0.06, rgb8(196, 92, 0));
        cairo_save(cr);
        cairo_translate(cr, cx - outer * 0.3, cy - outer * 0.22);
        cairo_rotate(cr, -0.65);
        ellipsePath(cr, 0, 0, outer * 0.13, outer * 0.07);
        setColor(cr, withAlpha(kWhite, 0.85));
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        star(cr);
        setColor(cr, withAlpha(rgb8(20, 14, 60), 0.55));
        cairo_fill(cr);
        innerShadow(cr, W, H, star, withAlpha(kBlack, 0.6), 0, outer * 0.08, outer * 0.06);
        strokePath(cr, star, outer * 0.045, withAlpha(rgb8(190, 180, 255), 0.45));
    }
}

void drawStar(Canvas& c, bool full) {
    paintStarShape(c.cr(), 64, 67, 60, full);
}

void drawLevelButton(Canvas& c, LevelState state) {
    // A round candy button; the game writes the level number in the middle.
    cairo_t* cr = c.cr();
    const int W = c.width(), H = c.height();
    const double cx = W / 2.0, cy = 84, r = 66;
    Color face = rgb8(48, 150, 250);
    if (state == LevelState::Locked) face = rgb8(104, 108, 136);
    if (state == LevelState::Current) face = rgb8(255, 96, 168);

    if (state == LevelState::Current) {
        radialGlow(cr, cx, cy + 4, 90, withAlpha(rgb8(255, 214, 80), 1.0), 0.55);
    }
    auto lip = [&](cairo_t* t) { circlePath(t, cx, cy + 8, r); };
    auto top = [&](cairo_t* t) { circlePath(t, cx, cy, r); };
    softShadow(cr, W, H, lip, withAlpha(rgb8(0, 0, 30), 0.45), 0, 5, 4);
    fillVertical(cr, lip, cy, darken(face, 0.35), cy + r + 8, darken(face, 0.6));
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 22, cy - 30, 4, cx, cy, r);
        addStop(p, 0, lighten(face, 0.45));
        addStop(p, 0.55, face);
        addStop(p, 1, darken(face, 0.22));
        top(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    glossBand(cr, top, [&](cairo_t* t) { ellipsePath(t, cx, cy - 36, r * 0.7, r * 0.36); }, cy - 60,
              cy - 12, 0.7, 0.05);
    if (state == LevelState::Current) {
        // Gold ring around the face.
        auto ring = [&](cairo_t* t) { circlePath(t, cx, cy + 2, r + 4); };
        ring(cr);
        cairo_set_line_width(cr, 9);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        addStop(p, 0, rgb8(255, 248, 170));
        addStop(p, 0.5, rgb8(255, 196, 40));
        addStop(p, 1, rgb8(200, 110, 0));
        cairo_set_source(cr, p);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        strokePath(cr, [&](cairo_t* t) { circlePath(t, cx, cy + 2, r + 9); }, 2, withAlpha(rgb8(150, 70, 0), 0.7));
    } else {
        strokePath(cr, [&](cairo_t* t) {
            cairo_new_sub_path(t);
            cairo_arc(t, cx, cy, r, kPi, 2 * kPi);
            cairo_arc(t, cx, cy + 8, r, 0, kPi);
            cairo_close_path(t);
        }, 3, withAlpha(darken(face, 0.65), 0.8));
    }
    if (state == LevelState::Locked) {
        // Dim the face, then a small padlock badge at the bottom.
        top(cr);
        setColor(cr, withAlpha(rgb8(20, 20, 50), 0.25));
        cairo_fill(cr);
        const double by = cy + r - 6;
        auto badge = [&](cairo_t* t) { circlePath(t, cx, by, 24); };
        softShadow(cr, W, H, badge, withAlpha(kBlack, 0.5), 0, 3, 3);
        fillVertical(cr, badge, by - 24, rgb8(120, 124, 150), by + 24, rgb8(60, 62, 86));
        strokePath(cr, badge, 2.5, rgb8(40, 40, 60));
        setColor(cr, rgb8(236, 236, 248));
        paintIcon(cr, Icon::Lock, cx - 19, by - 20, 38);
    }
}

}  // namespace art
