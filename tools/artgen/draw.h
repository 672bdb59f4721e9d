// Shared drawing helpers for the sprite generator: colours, a canvas that owns
// a cairo image surface, path shapes, blur-based soft shadows and glows, and a
// small deterministic random source so that every run paints the same pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

Color rgb8(int r, int g, int b, double a = 1.0);
Color mix(Color a, Color b, double t);
Color lighten(Color c, double t);  // towards white by t (0..1)
Color darken(Color c, double t);   // towards black by t (0..1)
Color withAlpha(Color c, double a);
// Shifts saturation (factor) and value (factor) in HSV space.
Color adjustHsv(Color c, double hueShiftDeg, double satFactor, double valFactor);
inline const Color kWhite{1, 1, 1, 1};
inline const Color kBlack{0, 0, 0, 1};

void setColor(cairo_t* cr, Color c);
void addStop(cairo_pattern_t* p, double offset, Color c);

// An ARGB32 canvas. Cairo stores premultiplied alpha; cairo's PNG writer
// un-premultiplies, so the files on disk hold straight alpha.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool ok() const;
    bool savePng(const std::string& path, std::string& error) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

using PathFn = std::function<void(cairo_t*)>;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Rounded rectangle with one radius for the top corners and one for the bottom.
void roundedRect2(cairo_t* cr, double x, double y, double w, double h, double rTop, double rBottom);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

struct Pt {
    double x, y;
};
// Closed polygon whose corners are rounded by (at most) radius.
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double radius);
// Star with `points` tips, first tip at angle `rotation` (radians, 0 = up).
std::vector<Pt> starPoints(double cx, double cy, double outer, double inner, int points,
                           double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Gaussian-like blur (three box passes) of a premultiplied ARGB32 surface;
// pixels outside the surface count as transparent.
void blurSurface(cairo_surface_t* s, double sigma);

// Paints a blurred copy of the filled path onto the context (device space).
void softShadow(cairo_t* cr, int w, int h, const PathFn& path, Color color, double dx, double dy,
                double sigma);
// Darkens the inside of the path near its edges, offset by (dx, dy): a recess.
void innerShadow(cairo_t* cr, int w, int h, const PathFn& path, Color color, double dx, double dy,
                 double sigma);
// Fills the path with a vertical gradient from `top` at y0 to `bottom` at y1.
void fillVertical(cairo_t* cr, const PathFn& path, double y0, Color top, double y1, Color bottom);
// A glossy white sheen over the upper part of a shape: clip to the path and
// fill the band y0..y1 with white fading from alphaTop to alphaBottom.
void glossBand(cairo_t* cr, const PathFn& clip, const PathFn& band, double y0, double y1,
               double alphaTop, double alphaBottom);
// A soft radial glow (brightest at the centre, fading to nothing at r).
void radialGlow(cairo_t* cr, double cx, double cy, double r, Color c, double falloff = 1.0);

// Applies +-amount/255 of ordered noise to colour channels to break banding in
// wide gradients (only on opaque pixels).
void dither(cairo_surface_t* s, double amount, uint64_t seed);

// Deterministic random numbers (xorshift64*), identical on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next();
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Lettering uses the toy text API with "DejaVu Sans" Bold.
void selectBoldFont(cairo_t* cr, double size);

}  // namespace art
