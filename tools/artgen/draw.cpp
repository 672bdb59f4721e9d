/*
 * Builds paths, gradients and blurs on cairo contexts and turns a finished canvas into a PNG. The
 * shape helpers append to the current path and leave painting to the caller, while the shadow,
 * fill and gloss functions take such shapes as callbacks, so one outline can be replayed on a
 * scratch canvas and on the target. Blur and dither work on raw pixels, so they flush cairo before
 * reading and mark the surface dirty after writing. Drawing errors accumulate in cairo's own
 * status, which savePng checks before it encodes anything.
 */
#include "draw.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace art {

Color rgb8(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// t is not clamped, so values outside 0..1 extrapolate past the two colours.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color lighten(Color c, double t) {
    Color w = kWhite;
    w.a = c.a;
    return mix(c, w, t);
}

Color darken(Color c, double t) {
    Color k = kBlack;
    k.a = c.a;
    return mix(c, k, t);
}

Color withAlpha(Color c, double a) {
    c.a = a;
    return c;
}

Color adjustHsv(Color c, double hueShiftDeg, double satFactor, double valFactor) {
    double mx = std::max({c.r, c.g, c.b});
    double mn = std::min({c.r, c.g, c.b});
    double v = mx;
    double s = mx > 0 ? (mx - mn) / mx : 0;
    double h = 0;
    if (mx > mn) {
        // Negative when blue exceeds green: magenta (1, 0, 1) gives -1, so -60 degrees, which the
        // 360 added below turns into 300.
        if (mx == c.r) h = std::fmod((c.g - c.b) / (mx - mn), 6.0);
        else if (mx == c.g) h = (c.b - c.r) / (mx - mn) + 2;
        else h = (c.r - c.g) / (mx - mn) + 4;
        h *= 60;
    }
    h = std::fmod(h + hueShiftDeg + 360.0, 360.0);
    s = std::clamp(s * satFactor, 0.0, 1.0);
    v = std::clamp(v * valFactor, 0.0, 1.0);
    double cc = v * s;
    // cc is the spread between the largest and smallest channel, x the middle channel's height
    // above the smallest, and m lifts all three back up to value v. Pure red shifted by 120 gets x
    // = 0 and leaves the third branch as pure green.
    double x = cc * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1));
    double m = v - cc;
    double r = 0, g = 0, b = 0;
    if (h < 60) { r = cc; g = x; }
    else if (h < 120) { r = x; g = cc; }
    else if (h < 180) { g = cc; b = x; }
    else if (h < 240) { g = x; b = cc; }
    else if (h < 300) { r = x; b = cc; }
    else { r = cc; b = x; }
    return {r + m, g + m, b + m, c.a};
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* p, double offset, Color c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// Members initialise in declaration order, so surface_ exists before cr_ is created on it. Cairo
// reports failure through error objects instead of null pointers, which is what ok() looks for.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::savePng(const std::string& path, std::string& error) const {
    if (!ok()) {
        error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr_));
        return false;
    }
    // Always RGBA, 8 bits, straight alpha (cairo keeps premultiplied pixels),
    // so every sprite loads the same way whether or not it is opaque.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> rgba(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t px = row[x];
            // ARGB32 pixels are native-endian 32-bit words, so shifts pick the right channels on
            // either byte order.
            unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            unsigned char* o = &rgba[(static_cast<size_t>(y) * width_ + x) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Undoes the premultiplication with rounding: r = 64 at a = 128 gives (16320 + 64) /
            // 128 = 128. The cap keeps the result within a byte should a channel exceed its alpha.
            o[0] = static_cast<unsigned char>(std::min(255u, (r * 255 + a / 2) / a));
            o[1] = static_cast<unsigned char>(std::min(255u, (g * 255 + a / 2) / a));
            o[2] = static_cast<unsigned char>(std::min(255u, (b * 255 + a / 2) / a));
            o[3] = static_cast<unsigned char>(a);
        }
    }
    // Writing under a temporary name and renaming at the end keeps a failed encode from damaging
    // an existing file at path.
    std::string tmpPath = path + ".tmp";
    FILE* f = std::fopen(tmpPath.c_str(), "wb");
    if (!f) {
        error = "cannot open " + tmpPath + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so the branch cleans up for the png_
    // calls below as well as for failed creation. rgba and tmpPath are built earlier, so the jump
    // skips no destructors.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(tmpPath.c_str());
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * width_ * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may fail to reach the disk until fclose, so its result decides whether the
    // rename happens.
    if (std::fclose(f) != 0 || std::rename(tmpPath.c_str(), path.c_str()) != 0) {
        std::remove(tmpPath.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Larger radii would make corners overlap: a 100 x 20 box with r = 15 gets 10, and its ends
    // become half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void roundedRect2(cairo_t* cr, double x, double y, double w, double h, double rTop, double rBottom) {
    rTop = std::min({rTop, w / 2, h / 2});
    rBottom = std::min({rBottom, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - rTop, y + rTop, rTop, -kPi / 2, 0);
    cairo_arc(cr, x + w - rBottom, y + h - rBottom, rBottom, 0, kPi / 2);
    cairo_arc(cr, x + rBottom, y + h - rBottom, rBottom, kPi / 2, kPi);
    cairo_arc(cr, x + rTop, y + rTop, rTop, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The matrix is scaled just while the path is built; restoring it before returning lets a
    // later stroke keep an even width. rx and ry must be non-zero, because cairo needs an
    // invertible matrix.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
}

void roundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double radius) {
    const size_t n = pts.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        Pt prev = pts[(i + n - 1) % n], v = pts[i], next = pts[(i + 1) % n];
        double d1 = std::hypot(prev.x - v.x, prev.y - v.y);
        double d2 = std::hypot(next.x - v.x, next.y - v.y);
        // A corner may use up at most half of either edge, so neighbouring cuts cannot cross: with
        // edges of 20 a radius of 14 becomes 10. Neighbouring points must differ, since d1 and d2
        // are divisors below.
        double d = std::min({radius, d1 / 2, d2 / 2});
        Pt a{v.x + (prev.x - v.x) * d / d1, v.y + (prev.y - v.y) * d / d1};
        Pt b{v.x + (next.x - v.x) * d / d2, v.y + (next.y - v.y) * d / d2};
        if (i == 0) cairo_move_to(cr, a.x, a.y);
        else cairo_line_to(cr, a.x, a.y);
        // Cubic that approximates a fillet between the two edges.
        const double k = 0.6;
        cairo_curve_to(cr, a.x + (v.x - a.x) * k, a.y + (v.y - a.y) * k, b.x + (v.x - b.x) * k,
                       b.y + (v.y - b.y) * k, b.x, b.y);
    }
    cairo_close_path(cr);
}

std::vector<Pt> starPoints(double cx, double cy, double outer, double inner, int points,
                           double rotation) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Five tips give 10 vertices 36 degrees apart, alternating outer and inner. y grows
        // downwards, so -kPi / 2 puts the first one at the top.
        double a = rotation + i * kPi / points - kPi / 2;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// The right half replays the left half's control points mirrored and in reverse order, so a change
// to one curve needs its twin changed too.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // Two lobes and a soft point; s is roughly the half-width.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.62, cx - s * 1.05, cy + s * 0.18, cx - s * 1.0,
                   cy - s * 0.32);
    cairo_curve_to(cr, cx - s * 0.96, cy - s * 0.86, cx - s * 0.3, cy - s * 1.02, cx,
                   cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 1.02, cx + s * 0.96, cy - s * 0.86, cx + s * 1.0,
                   cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.18, cx + s * 0.35, cy + s * 0.62, cx,
                   cy + s * 0.95);
    cairo_close_path(cr);
}

namespace {

// Box sizes whose three passes approximate a Gaussian of the given sigma.
void boxesForGauss(double sigma, int sizes[3]) {
    const int n = 3;
    // Gives m passes the odd width wl and the rest wl + 2; odd widths keep a box centred on its
    // pixel. For sigma 2, wIdeal is 4.12, wl 3 and mIdeal 1.5, which rounds to 2, so the sizes are
    // 3, 3, 5.
    double wIdeal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = static_cast<int>(std::floor(wIdeal));
    if (wl % 2 == 0) wl--;
    int wu = wl + 2;
    double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
    int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < n; ++i) sizes[i] = std::max(1, i < m ? wl : wu);
}

// One box pass along a line of `count` pixels spaced `step` bytes apart.
void boxLine(const uint8_t* src, uint8_t* dst, int count, int step, int r) {
    uint32_t sum[4] = {0, 0, 0, 0};
    const uint32_t div = static_cast<uint32_t>(2 * r + 1);
    for (int i = 0; i <= r && i < count; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += src[i * step + c];
    for (int i = 0; i < count; ++i) {
        // The divisor stays 2r + 1 near the ends, so missing neighbours count as zero and the
        // edges fade.
        for (int c = 0; c < 4; ++c) dst[i * step + c] = static_cast<uint8_t>((sum[c] + div / 2) / div);
        // The window drops pixels behind i whose results are already written, so src and dst must
        // not overlap.
        int add = i + r + 1, sub = i - r;
        for (int c = 0; c < 4; ++c) {
            if (add < count) sum[c] += src[add * step + c];
            if (sub >= 0) sum[c] -= src[sub * step + c];
        }
    }
}

}  // namespace

void blurSurface(cairo_surface_t* s, double sigma) {
    if (sigma <= 0.3) return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> tmp(static_cast<size_t>(stride) * h);
    int sizes[3];
    boxesForGauss(sigma, sizes);
    for (int pass = 0; pass < 3; ++pass) {
        int r = (sizes[pass] - 1) / 2;
        if (r <= 0) continue;
        // Rows go into tmp and columns come back into data, so a pass ends in the surface without
        // filtering in place.
        for (int y = 0; y < h; ++y) boxLine(data + y * stride, tmp.data() + y * stride, w, 4, r);
        for (int x = 0; x < w; ++x) boxLine(tmp.data() + x * 4, data + x * 4, h, stride, r);
    }
    cairo_surface_mark_dirty(s);
}

void softShadow(cairo_t* cr, int w, int h, const PathFn& path, Color color, double dx, double dy,
                double sigma) {
    Canvas tmp(w, h);
    path(tmp.cr());
    setColor(tmp.cr(), color);
    cairo_fill(tmp.cr());
    blurSurface(tmp.surface(), sigma);
    cairo_save(cr);
    // Drops the caller's transform so that the shadow lands pixel for pixel; path ran on an
    // untransformed canvas too.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, tmp.surface(), dx, dy);
    cairo_paint(cr);
    cairo_restore(cr);
}

void innerShadow(cairo_t* cr, int w, int h, const PathFn& path, Color color, double dx, double dy,
                 double sigma) {
    // Paint everything *outside* the shape, blur it, and show it through the shape.
    const int pad = static_cast<int>(std::ceil(sigma * 3 + std::fabs(dx) + std::fabs(dy)));
    Canvas tmp(w + 2 * pad, h + 2 * pad);
    cairo_t* t = tmp.cr();
    setColor(t, color);
    cairo_paint(t);
    // The hole carries the offset; painting at -pad later removes the padding and leaves (dx, dy).
    cairo_translate(t, pad + dx, pad + dy);
    path(t);  // the path picks its own fill rule (rings are even-odd)
    cairo_set_operator(t, CAIRO_OPERATOR_CLEAR);
    cairo_fill(t);
    blurSurface(tmp.surface(), sigma);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    path(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, tmp.surface(), -pad, -pad);
    cairo_paint(cr);
    cairo_restore(cr);
}

void fillVertical(cairo_t* cr, const PathFn& path, double y0, Color top, double y1, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glossBand(cairo_t* cr, const PathFn& clip, const PathFn& band, double y0, double y1,
               double alphaTop, double alphaBottom) {
    cairo_save(cr);
    // cairo_clip consumes this path, so band starts from an empty one.
    clip(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alphaTop);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, alphaBottom);
    band(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void radialGlow(cairo_t* cr, double cx, double cy, double r, Color c, double falloff) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // A smooth bell: several stops of a (1 - t^2)^k curve.
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        // With falloff 1 the alpha at t = 0.5 is 0.75^1.5, about 0.65 of c.a; larger values pull
        // the glow inwards. It takes a positive falloff for the last stop to reach zero.
        double a = std::pow(1 - t * t, 1.5 * falloff);
        addStop(p, t, withAlpha(c, c.a * a));
    }
    cairo_set_source(cr, p);
    circlePath(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void dither(cairo_surface_t* s, double amount, uint64_t seed) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    Rng rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = data + y * stride + x * 4;
            // At full alpha, premultiplied and straight colours coincide, so the channels can move
            // without exceeding their alpha.
            if (px[3] != 255) continue;
            // One n shared by the three channels shifts brightness rather than hue.
            double n = (rng.uniform() + rng.uniform() - 1.0) * amount;  // triangular noise
            for (int c = 0; c < 3; ++c) {
                double v = px[c] + n;
                px[c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

// A zero state would map to itself, which is why the constructor replaces a zero seed. The
// multiplication shapes the output and is not fed back into state_.
uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so 1.0 is never
// reached.
double Rng::uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

void selectBoldFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

}  // namespace art
