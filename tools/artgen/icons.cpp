// Bold, rounded interface icons, drawn white on transparent on a 128 x 128
// design grid. Holes are cut out, so the icons can be tinted freely.
#include <cmath>

#include "sprites.h"

namespace art {
namespace {

// Drawing verbs on the icon's own canvas (white ink, clear to cut holes).
struct Ink {
    // Borrowed from the caller. Painting consumes its current path, so a shape must be painted
    // before an unrelated one is added.
    cairo_t* cr;

    void fill() {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    // Erases what was painted earlier under the path, so it must follow the fills it cuts into.
    // OVER is put back for whatever is drawn next.
    void cut() {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    void stroke(double width, bool clear = false) {
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_operator(cr, clear ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
        setColor(cr, kWhite);
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // Expects an empty current path, because the closing stroke would also paint anything left in
    // it.
    void line(std::initializer_list<Pt> pts, double width, bool clear = false) {
        bool first = true;
        for (Pt p : pts) {
            if (first) cairo_move_to(cr, p.x, p.y);
            else cairo_line_to(cr, p.x, p.y);
            first = false;
        }
        stroke(width, clear);
    }
    void rrect(double x, double y, double w, double h, double r) { roundedRect(cr, x, y, w, h, r); }
    void poly(const std::vector<Pt>& pts, double r) { roundedPolygon(cr, pts, r); }
    void circle(double x, double y, double r) { circlePath(cr, x, y, r); }
};

void speaker(Ink& k) {
    k.poly({{16, 48}, {40, 48}, {66, 24}, {66, 104}, {40, 80}, {16, 80}}, 7);
    k.fill();
}

void paintIconWhite(cairo_t* cr, Icon icon) {
    Ink k{cr};
    switch (icon) {
    case Icon::Pause:
        k.rrect(30, 26, 26, 76, 10);
        k.rrect(72, 26, 26, 76, 10);
        k.fill();
        break;
    case Icon::Play:
        k.poly({{40, 22}, {108, 64}, {40, 106}}, 14);
        k.fill();
        break;
    case Icon::Home:
        k.rrect(32, 56, 64, 54, 8);
        k.fill();
        k.line({{16, 64}, {64, 22}, {112, 64}}, 17);
        // The door reaches y = 120 while the body ends at 110, so the hole opens through the
        // bottom edge.
        k.rrect(55, 80, 18, 40, 7);
        k.cut();
        break;
    case Icon::Restart: {
        const double cx = 64, cy = 68, r = 36;
        // Leaves a gap of 0.55 + 0.75 = 1.3 radians at the top, into which the arrow head points.
        const double a0 = -kPi / 2 + 0.55, a1 = -kPi / 2 - 0.75 + 2 * kPi;
        cairo_arc(cr, cx, cy, r, a0, a1);
        k.stroke(16);
        // Arrow head continuing the arc's clockwise turn.
        Pt e{cx + r * std::cos(a1), cy + r * std::sin(a1)};
        Pt t{-std::sin(a1), std::cos(a1)};  // direction of travel
        Pt n{std::cos(a1), std::sin(a1)};   // outward
        // The tip lies 26 past the arc's end. The base is 40 wide and sits 4 behind that end, so
        // it overlaps the stroke and no seam shows.
        k.poly({{e.x + t.x * 26, e.y + t.y * 26},
                {e.x + n.x * 20 - t.x * 4, e.y + n.y * 20 - t.y * 4},
                {e.x - n.x * 20 - t.x * 4, e.y - n.y * 20 - t.y * 4}},
               5);
        k.fill();
        break;
    }
    case Icon::Next:
        k.poly({{22, 26}, {84, 64}, {22, 102}}, 12);
        k.fill();
        k.rrect(84, 26, 22, 76, 9);
        k.fill();
        break;
    case Icon::SoundOn:
        speaker(k);
        cairo_arc(cr, 66, 64, 22, -kPi / 4, kPi / 4);
        // Stroked before the second arc begins; otherwise cairo would join the two with a line.
        k.stroke(11);
        cairo_arc(cr, 66, 64, 42, -kPi / 4, kPi / 4);
        k.stroke(11);
        break;
    case Icon::SoundOff:
        speaker(k);
        k.line({{82, 48}, {110, 80}}, 13);
        k.line({{110, 48}, {82, 80}}, 13);
        break;
    case Icon::Close:
        k.line({{34, 34}, {94, 94}}, 22);
        k.line({{94, 34}, {34, 94}}, 22);
        break;
    case Icon::Back:
        k.line({{100, 64}, {34, 64}}, 19);
        k.line({{66, 30}, {32, 64}, {66, 98}}, 19);
        break;
    case Icon::Lock:
        cairo_move_to(cr, 40, 62);
        // With y pointing down, kPi to 2 * kPi runs over the top. Cairo adds the left leg itself,
        // as a line from the current point to the arc's start, and the body filled later covers
        // both leg ends.
        cairo_arc(cr, 64, 46, 24, kPi, 2 * kPi);
        cairo_line_to(cr, 88, 62);
        k.stroke(15);
        k.rrect(22, 56, 84, 60, 14);
        k.fill();
        k.circle(64, 80, 10);
        k.cut();
        k.rrect(59, 82, 10, 20, 5);
        k.cut();
        break;
    case Icon::Star:
        k.poly(starPoints(64, 68, 60, 27, 5), 8);
        k.fill();
        break;
    case Icon::Settings:
        // Collects eight teeth in one path. Points are transformed as they are added, so restoring
        // the matrix does not move them. The teeth span radii 28 to 58 and the disc of radius 42
        // hides their inner ends.
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 64, 64);
            cairo_rotate(cr, i * kPi / 4);
            roundedRect(cr, -12, -58, 24, 30, 6);
            cairo_restore(cr);
        }
        k.fill();
        k.circle(64, 64, 42);
        k.fill();
        k.circle(64, 64, 17);
        k.cut();
        break;
    case Icon::Trophy:
        cairo_move_to(cr, 30, 18);
        cairo_line_to(cr, 98, 18);
        cairo_line_to(cr, 98, 44);
        cairo_curve_to(cr, 98, 68, 84, 82, 64, 82);
        cairo_curve_to(cr, 44, 82, 30, 68, 30, 44);
        cairo_close_path(cr);
        k.fill();
        cairo_arc(cr, 30, 40, 14, kPi / 2, 3 * kPi / 2);
        k.stroke(8);
        cairo_arc(cr, 98, 40, 14, -kPi / 2, kPi / 2);
        k.stroke(8);
        k.rrect(55, 78, 18, 22, 3);
        k.fill();
        k.rrect(34, 96, 60, 18, 6);
        k.fill();
        k.poly(starPoints(64, 46, 15, 7, 5), 2);
        k.cut();
        break;
    case Icon::Puzzle:
        k.rrect(22, 40, 64, 64, 8);
        k.fill();
        // The knobs are centred 8 outside the top and right edges, while the sockets are centred
        // exactly on the left and bottom edges and so bite out half circles.
        k.circle(54, 32, 14);
        k.fill();
        k.circle(94, 72, 14);
        k.fill();
        k.circle(22, 72, 11);
        k.cut();
        k.circle(54, 104, 11);
        k.cut();
        break;
    case Icon::Survival:
        cairo_move_to(cr, 64, 12);
        cairo_curve_to(cr, 78, 22, 94, 26, 108, 26);
        cairo_line_to(cr, 108, 58);
        cairo_curve_to(cr, 108, 88, 88, 106, 64, 118);
        cairo_curve_to(cr, 40, 106, 20, 88, 20, 58);
        cairo_line_to(cr, 20, 26);
        cairo_curve_to(cr, 34, 26, 50, 22, 64, 12);
        cairo_close_path(cr);
        k.fill();
        // Cut last, so that the heart is a hole in the finished shield.
        heartPath(cr, 64, 62, 22);
        k.cut();
        break;
    case Icon::Editor:
        // A pencil lying from upper right to lower left.
        cairo_save(cr);
        cairo_translate(cr, 64, 64);
        // After this 135 degree turn, +x points to the lower left, so the pencil is laid out along
        // x with its tip at 64. Gaps of 5 between the pieces keep them readable in a single
        // colour.
        cairo_rotate(cr, 3 * kPi / 4);
        k.rrect(-60, -18, 24, 36, 9);  // eraser
        k.fill();
        k.rrect(-31, -18, 60, 36, 3);  // body
        k.fill();
        k.poly({{34, -18}, {64, 0}, {34, 18}}, 5);  // tip
        k.fill();
        cairo_restore(cr);
        break;
    case Icon::Trash:
        k.rrect(20, 26, 88, 13, 6);
        k.fill();
        k.rrect(48, 14, 32, 18, 6);
        k.fill();
        k.rrect(55, 20, 18, 6, 3);
        k.cut();
        k.poly({{28, 46}, {100, 46}, {93, 116}, {35, 116}}, 9);
        k.fill();
        // Slots 8 wide with gaps of 7 span 45 to 83, which centres them on 64.
        for (double x : {45.0, 60.0, 75.0}) {
            k.rrect(x, 58, 8, 46, 4);
            k.cut();
        }
        break;
    case Icon::Save:
        k.poly({{18, 18}, {92, 18}, {110, 36}, {110, 110}, {18, 110}}, 12);
        k.fill();
        k.rrect(36, 18, 46, 30, 4);
        k.cut();
        // Filled after the cut above, so it stands as an island inside the hole.
        k.rrect(64, 24, 11, 19, 2);
        k.fill();
        k.rrect(34, 64, 60, 34, 6);
        k.cut();
        break;
    case Icon::Load:
        k.poly({{14, 26}, {50, 26}, {60, 38}, {108, 38}, {108, 104}, {14, 104}}, 8);
        k.fill();
        k.poly({{30, 54}, {120, 54}, {104, 106}, {12, 106}}, 6);
        // Clears a band around the front flap before filling it, so it stays distinct from the
        // back in one colour. The fill takes back the inner half of the 7 wide stroke, leaving a
        // gap of about 3.5. The path is built twice because the stroke consumes it.
        k.stroke(7, true);
        k.poly({{30, 54}, {120, 54}, {104, 106}, {12, 106}}, 6);
        k.fill();
        break;
    }
}

}  // namespace

void paintIcon(cairo_t* cr, Icon icon, double x, double y, double size) {
    // Draw on a private canvas (holes are cut with CLEAR) and then use it as a
    // mask for the caller's current source.
    const int n = static_cast<int>(std::ceil(size)) + 2;
    Canvas tmp(n, n);
    cairo_translate(tmp.cr(), 1, 1);
    cairo_scale(tmp.cr(), size / 128.0, size / 128.0);
    paintIconWhite(tmp.cr(), icon);
    cairo_surface_flush(tmp.surface());
    // The mask uses alpha alone, so the white ink disappears and the caller's source colours the
    // icon.
    cairo_mask_surface(cr, tmp.surface(), x - 1, y - 1);
}

void drawIcon(Canvas& c, Icon icon) {
    // No scaling here, so the canvas is expected to match the 128 grid. Cuts clear the canvas
    // itself, including any background already painted on it.
    paintIconWhite(c.cr(), icon);
}

}  // namespace art
