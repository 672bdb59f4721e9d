// artgen: paints every sprite of the game into a folder of PNG files.
//
//   artgen OUTDIR [NAME...]        write all sprites (or only the named ones)
//   artgen --check DIR             check a folder of (possibly hand-edited) sprites
//   artgen --contact SHEET DIR     lay the PNGs of DIR out on one sheet to review
//   artgen --app-icons DIR ID      write the application icon as DIR/SIZExSIZE/apps/ID.png
//                                  (48, 64, 128, 256) and DIR/scalable/apps/ID.svg
//   artgen --web-icons DIR         write the browser app's icons (192 and 512, plain and maskable)
//
// The PNGs are committed; an artist may replace any of them by hand, keeping
// its size (and, for nine-slice sprites, its border widths).
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "appicon.h"
#include "catalog.h"

namespace {

using namespace art;

int usage() {
    std::fprintf(stderr,
                 "usage: artgen OUTDIR [NAME...]\n"
                 "       artgen --check DIR\n"
                 "       artgen --contact SHEET.png DIR\n"
                 "       artgen --app-icons DIR ID\n"
                 "       artgen --web-icons DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        usage();
        return 0;
    }
    if (first == "--check") {
        if (argc != 3) return usage();
        if (!checkSprites(argv[2])) return 1;
        std::printf("artgen: all %zu sprites in %s are in order\n", allSprites().size(), argv[2]);
        return 0;
    }
    if (first == "--app-icons") {
        if (argc != 4) return usage();
        std::string error;
        if (!writeAppIcons(argv[2], argv[3], error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (first == "--web-icons") {
        if (argc != 3) return usage();
        std::string error;
        if (!writeWebIcons(argv[2], error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (first == "--contact") {
        if (argc != 4) return usage();
        std::string error;
        if (!writeContactSheet(argv[3], argv[2], error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    std::filesystem::path out = first;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out)) {
        std::fprintf(stderr, "artgen: cannot create output folder %s\n", out.c_str());
        return 1;
    }
    std::set<std::string> only(argv + 2, argv + argc);
    auto sprites = allSprites();
    for (const auto& name : only) {
        bool known = false;
        for (const auto& s : sprites) known = known || s.name == name;
        if (!known) {
            std::fprintf(stderr, "artgen: no sprite named %s\n", name.c_str());
            return 1;
        }
    }
    int failures = 0;
    for (const auto& s : sprites) {
        if (!only.empty() && !only.count(s.name)) continue;
        Canvas canvas(s.width, s.height);
        s.draw(canvas);
        std::string error;
        std::string path = (out / (s.name + ".png")).string();
        if (!canvas.savePng(path, error)) {
            std::fprintf(stderr, "artgen: %s: %s\n", s.name.c_str(), error.c_str());
            ++failures;
        }
    }
    if (failures) return 1;
    std::printf("artgen: wrote %zu sprites to %s\n", only.empty() ? sprites.size() : only.size(),
                out.c_str());
    return 0;
}
