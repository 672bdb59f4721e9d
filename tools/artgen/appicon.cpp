// The application icon for menus and docks: three of the game's bubbles hanging as a
// honeycomb cluster on a hexagonal cell of the menu's purple backdrop with a gold rim.
// The same painting goes to PNG at each size and to an SVG for the scalable icon.
#include "appicon.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "sprites.h"

namespace art {
namespace {

const Color kGold = rgb8(255, 196, 54);

// A flat-topped hexagon of circumradius r with rounded corners.
void hexagonPath(cairo_t* cr, double cx, double cy, double r, double corner) {
    std::vector<Pt> pts;
    for (int k = 0; k < 6; ++k) pts.push_back({cx + r * std::cos(k * kPi / 3), cy + r * std::sin(k * kPi / 3)});
    roundedPolygon(cr, pts, corner);
}

void paintPlate(cairo_t* cr, double s) {
    const double cx = s / 2, cy = s / 2, r = s * 0.47;
    auto plate = [&](cairo_t* c) { hexagonPath(c, cx, cy, r, s * 0.07); };
    fillVertical(cr, plate, cy - r, rgb8(92, 34, 164), cy + r, rgb8(20, 34, 120));

    // The backdrop's faint honeycomb and a soft light from the top.
    cairo_save(cr);
    plate(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    const double h = s * 0.11, dx = 1.5 * h, dy = std::sqrt(3.0) * h;
    for (int col = -1; col * dx < s + h; ++col)
        for (int row = -1; row * dy < s + h; ++row) {
            const double x = col * dx, y = row * dy + (col % 2 ? dy / 2 : 0);
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k)
                cairo_line_to(cr, x + h * 0.9 * std::cos(k * kPi / 3), y + h * 0.9 * std::sin(k * kPi / 3));
            cairo_close_path(cr);
        }
    cairo_set_line_width(cr, s * 0.008);
    setColor(cr, withAlpha(kWhite, 0.10));
    cairo_stroke(cr);
    radialGlow(cr, cx, cy - r * 0.55, r * 0.9, withAlpha(rgb8(255, 140, 230), 0.35));
    cairo_restore(cr);

    // Gold rim, darker on its lower half so the cell reads as raised.
    cairo_new_path(cr);
    plate(cr);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    addStop(rim, 0, lighten(kGold, 0.35));
    addStop(rim, 0.5, kGold);
    addStop(rim, 1, darken(kGold, 0.35));
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, s * 0.035);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

}  // namespace

void paintAppIcon(cairo_t* cr, double s) {
    paintPlate(cr, s);
    // Two bubbles on the top row and one nested below them, as on the board.
    const double rb = s * 0.17, y0 = s * 0.353;
    paintBubble(cr, s / 2 - rb, y0, rb, rgb8(213, 94, 0), Glyph::Heart);
    paintBubble(cr, s / 2 + rb, y0, rb, rgb8(86, 180, 233), Glyph::Diamond);
    paintBubble(cr, s / 2, y0 + std::sqrt(3.0) * rb, rb, rgb8(240, 228, 66), Glyph::Star);
}

bool writeWebIcons(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int size : {192, 512}) {
        // "any": the hexagon on transparency, as on the desktop.
        Canvas plain(size, size);
        paintAppIcon(plain.cr(), size);
        if (!plain.savePng((fs::path(dir) / ("icon-" + std::to_string(size) + ".png")).string(), error)) return false;
        // "maskable": a launcher crops it to its own shape (a circle at the least, 80 % of the
        // side), so the square is the menu's backdrop to its edges and the hexagon sits inside
        // that circle.
        Canvas mask(size, size);
        cairo_t* cr = mask.cr();
        auto square = [&](cairo_t* c) { cairo_rectangle(c, 0, 0, size, size); };
        fillVertical(cr, square, 0, rgb8(92, 34, 164), size, rgb8(20, 34, 120));
        radialGlow(cr, size / 2.0, size * 0.25, size * 0.6, withAlpha(rgb8(255, 140, 230), 0.25));
        // Painted on its own canvas: the blurred shadows are drawn in device space and would
        // not follow a translation.
        const int inner = static_cast<int>(std::lround(size * 0.74));
        Canvas icon(inner, inner);
        paintAppIcon(icon.cr(), inner);
        cairo_surface_flush(icon.surface());
        cairo_set_source_surface(cr, icon.surface(), (size - inner) / 2.0, (size - inner) / 2.0);
        cairo_paint(cr);
        if (!mask.savePng((fs::path(dir) / ("icon-maskable-" + std::to_string(size) + ".png")).string(), error))
            return false;
    }
    return true;
}

bool writeAppIcons(const std::string& dir, const std::string& id, std::string& error) {
    namespace fs = std::filesystem;
    for (int size : {48, 64, 128, 256}) {
        const fs::path folder = fs::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        Canvas canvas(size, size);
        paintAppIcon(canvas.cr(), size);
        if (!canvas.savePng((folder / (id + ".png")).string(), error)) return false;
    }
    const fs::path folder = fs::path(dir) / "scalable" / "apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string svg = (folder / (id + ".svg")).string();
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), 256, 256);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    paintAppIcon(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + svg + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace art
