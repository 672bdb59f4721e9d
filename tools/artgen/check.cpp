// Sprite checker: every catalogued sprite present at its size, and the ones
// the game stretches or tiles still do so without visible seams.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "catalog.h"

namespace art {
namespace {

// A view of a cairo image at four bytes per pixel. It does not own the data, so the surface must
// outlive it. Rows are stride bytes apart, which may be more than w * 4.
struct Pixels {
    int w = 0, h = 0, stride = 0;
    const unsigned char* data = nullptr;
    int at(int x, int y, int c) const { return data[y * stride + x * 4 + c]; }
    // Takes the largest difference of the four channels, not their sum: differences of 1, 0, 2 and
    // 0 give 2.
    int diff(int x0, int y0, int x1, int y1) const {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(at(x0, y0, c) - at(x1, y1, c)));
        return d;
    }
};

// Largest channel difference between pixels that stretching would duplicate.
int columnsSpread(const Pixels& p, int x0, int x1) {
    // Each pixel is compared with column x0 of its own row, so a slow drift adds up and is caught.
    // The range is half-open, and all rows count, including those in the top and bottom borders.
    int worst = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = x0 + 1; x < x1; ++x) worst = std::max(worst, p.diff(x0, y, x, y));
    return worst;
}

// Compares each row with the one above it, so a smooth vertical gradient passes and a sudden edge
// does not. Values 10, 12, 14 give 2 here, although the ends differ by 4.
int rowStep(const Pixels& p, int y0, int y1) {
    int worst = 0;
    for (int x = 0; x < p.w; ++x)
        for (int y = y0 + 1; y < y1; ++y) worst = std::max(worst, p.diff(x, y - 1, x, y));
    return worst;
}

bool checkOne(const SpriteDef& s, const Pixels& p) {
    auto fail = [&](const char* what, int value) {
        std::fprintf(stderr, "%s: %s (off by %d)\n", s.name.c_str(), what, value);
        return false;
    };
    switch (s.stretch) {
    case Stretch::None:
        return true;
    case Stretch::NineSlice: {
        const int b = s.param;
        // At least one centre pixel must remain: a border of 96 in a 192 pixel sprite gives 192 >=
        // 192 and fails.
        if (2 * b >= p.w || 2 * b >= p.h) return fail("borders leave no centre", b);
        if (int d = columnsSpread(p, b, p.w - b); d > 2) return fail("centre columns differ", d);
        if (int d = rowStep(p, b, p.h - b); d > 3) return fail("centre rows have an edge", d);
        return true;
    }
    case Stretch::AlongY: {
        int worst = 0;
        // Measured against the top row instead of the neighbouring one, so even a gentle gradient
        // along y is reported.
        for (int x = 0; x < p.w; ++x)
            for (int y = 1; y < p.h; ++y) worst = std::max(worst, p.diff(x, 0, x, y));
        return worst <= 1 ? true : fail("columns are not uniform", worst);
    }
    case Stretch::AlongX:
        if (int d = columnsSpread(p, 0, p.w); d > 1) return fail("rows are not uniform", d);
        return true;
    case Stretch::TileX: {
        // The test for a positive param comes first because it also keeps the remainder from
        // dividing by zero.
        if (s.param <= 0 || p.w % s.param) return fail("width is not a whole number of tiles", p.w);
        int worst = 0;
        // Each pixel is compared with the one a tile to its left, so the first tile has nothing to
        // match and x starts at param.
        for (int y = 0; y < p.h; ++y)
            for (int x = s.param; x < p.w; ++x) worst = std::max(worst, p.diff(x - s.param, y, x, y));
        return worst <= 1 ? true : fail("tiles differ", worst);
    }
    }
    return true;
}

}  // namespace

bool checkSprites(const std::string& dir) {
    bool ok = true;
    for (const auto& s : allSprites()) {
        const std::string path = (std::filesystem::path(dir) / (s.name + ".png")).string();
        // Cairo returns a surface object even when loading fails, so the status tells success from
        // failure and the destroy below serves both cases.
        cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "%s: missing or unreadable (%s)\n", path.c_str(),
                         cairo_status_to_string(cairo_surface_status(img)));
            ok = false;
        } else {
            Pixels p;
            p.w = cairo_image_surface_get_width(img);
            p.h = cairo_image_surface_get_height(img);
            // A sprite of the wrong size is reported for that alone; the stretch rules are worked
            // out for the catalogued size.
            if (p.w != s.width || p.h != s.height) {
                std::fprintf(stderr, "%s: is %dx%d, the game expects %dx%d\n", s.name.c_str(), p.w,
                             p.h, s.width, s.height);
                ok = false;
            } else {
                if (cairo_image_surface_get_format(img) == CAIRO_FORMAT_ARGB32 ||
                    cairo_image_surface_get_format(img) == CAIRO_FORMAT_RGB24) {
                    p.stride = cairo_image_surface_get_stride(img);
                    p.data = cairo_image_surface_get_data(img);
                    // checkOne stands before ok so that it still runs, and prints its problem,
                    // after an earlier sprite has failed.
                    ok = checkOne(s, p) && ok;
                }
            }
        }
        cairo_surface_destroy(img);
    }
    return ok;
}

}  // namespace art
