// Contact sheet: every PNG of a folder scaled into a grid cell on a checked
// backdrop, with its name and size, so the whole set can be judged together.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "draw.h"

namespace art {

// A folder that cannot be listed or holds no PNG is reported through error before any canvas
// exists. A file that fails to decode still keeps its cell, so one bad sprite does not stop the
// sheet.
bool writeContactSheet(const std::string& dir, const std::string& sheet, std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A failed open sets ec and yields an end iterator, so the loop is skipped and the test after
    // it sees the failure.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") files.push_back(e.path());
    if (ec) {
        error = "cannot list " + dir + ": " + ec.message();
        return false;
    }
    if (files.empty()) {
        error = "no PNG files in " + dir;
        return false;
    }
    // Directory order is unspecified; sorting makes the layout repeatable.
    std::sort(files.begin(), files.end());

    const int cell = 200, label = 28, cols = 8;
    // Rounds up: 8 files give 1 row, 9 give 2.
    const int rows = static_cast<int>((files.size() + cols - 1) / cols);
    Canvas c(cols * cell, rows * (cell + label));
    cairo_t* cr = c.cr();
    setColor(cr, rgb8(30, 30, 44));
    cairo_paint(cr);
    selectBoldFont(cr, 11);
    for (size_t i = 0; i < files.size(); ++i) {
        const double x = static_cast<double>(i % cols) * cell;
        const double y = static_cast<double>(i / cols) * (cell + label);
        // Checks show where the sprite is transparent.
        for (int cy = 0; cy < cell; cy += 16)
            for (int cx = 0; cx < cell; cx += 16) {
                bool dark = ((cx + cy) / 16) % 2 == 0;
                setColor(cr, dark ? rgb8(58, 60, 84) : rgb8(84, 86, 112));
                cairo_rectangle(cr, x + cx, y + cy, 16, 16);
                cairo_fill(cr);
            }
        cairo_surface_t* img = cairo_image_surface_create_from_png(files[i].c_str());
        std::string name = files[i].filename().string();
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(img);
            const int h = cairo_image_surface_get_height(img);
            // The 1.0 stops small sprites from being enlarged, and the 8 leaves a margin of at
            // least 4 on each side. A 384 x 192 image gets s = 0.5, so it is drawn 192 x 96 at
            // offset (4, 52).
            double s = std::min({1.0, (cell - 8.0) / w, (cell - 8.0) / h});
            cairo_save(cr);
            // Translating before scaling keeps the offset in sheet pixels.
            cairo_translate(cr, x + (cell - w * s) / 2, y + (cell - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            name += ' ';
            name += std::to_string(w);
            name += 'x';
            name += std::to_string(h);
        } else {
            name += " (unreadable)";
        }
        cairo_surface_destroy(img);
        setColor(cr, rgb8(230, 230, 240));
        cairo_move_to(cr, x + 6, y + cell + 18);
        cairo_show_text(cr, name.c_str());
    }
    // Cairo errors stick to the context, so a failed drawing call above surfaces here.
    return c.savePng(sheet, error);
}

}  // namespace art
