// The full list of sprites the game ships, with their sizes and how the game
// stretches them.
#include "catalog.h"

#include "sprites.h"

namespace art {

// Builds a fresh list on each call; nothing is painted until a caller runs an entry's draw. The
// name becomes the file name, so it must be unique, or one sprite would overwrite another in the
// output folder. The painter and the checker both work from this list, so a changed size or
// stretch mode also changes what an existing PNG is held to.
std::vector<SpriteDef> allSprites() {
    // Entries that leave out the last two values get Stretch::None and a param of 0, and the
    // checker then compares only their size.
    std::vector<SpriteDef> s;
    // Bubble colours are fixed: they were picked to stay apart for colour-blind players.
    const struct {
        Color color;
        Glyph glyph;
    } bubbles[] = {
        {rgb8(213, 94, 0), Glyph::Heart},     {rgb8(240, 228, 66), Glyph::Star},
        {rgb8(0, 158, 115), Glyph::Triangle}, {rgb8(86, 180, 233), Glyph::Diamond},
        {rgb8(0, 114, 178), Glyph::Square},   {rgb8(204, 121, 167), Glyph::Ring},
    };
    // The table position becomes the number in the file name, so Heart is bubble_0 and Ring is
    // bubble_5. Inserting or reordering rows would give existing names another colour and glyph.
    // The bound has to follow the table's length.
    for (int i = 0; i < 6; ++i) {
        // The draw function runs after this function has returned and the local table is gone, so
        // it captures its own copy of the row. The button and icon loops below do the same.
        auto b = bubbles[i];
        s.push_back({"bubble_" + std::to_string(i), 128, 128,
                     [b](Canvas& c) { drawBubble(c, b.color, b.glyph); }});
    }
    // The Cross glyph is painted as a faint white mark without the embossing of the other glyphs,
    // so this bubble looks almost plain grey.
    s.push_back({"bubble_gameover", 128, 128,
                 [](Canvas& c) { drawBubble(c, rgb8(120, 120, 128), Glyph::Cross); }});

    s.push_back({"background_game", 540, 960, drawBackgroundGame});
    s.push_back({"background_menu", 540, 960, drawBackgroundMenu});
    // For the two walls the length along the stretched axis is just a sample: every row of
    // wall_side must match its first row, and every column of wall_top its first column, within
    // one level per channel.
    s.push_back({"wall_side", 32, 512, drawWallSide, Stretch::AlongY});
    s.push_back({"wall_top", 512, 48, drawWallTop, Stretch::AlongX});
    // The last value is the repeat length: 512 / 64 gives 8 whole tiles. A width that is not a
    // multiple of it fails the check.
    s.push_back({"losing_line", 512, 16, drawLosingLine, Stretch::TileX, 64});
    s.push_back({"launcher_base", 256, 160, drawLauncherBase});
    s.push_back({"launcher_barrel", 96, 256, drawLauncherBarrel});

    s.push_back({"aim_dot", 48, 48, drawAimDot});
    s.push_back({"particle", 64, 64, drawParticle});
    s.push_back({"spark", 64, 64, drawSpark});
    s.push_back({"ring", 128, 128, drawRing});
    s.push_back({"white", 8, 8, drawWhite});
    s.push_back({"editor_cell", 128, 128, drawEditorCell});

    // Borders of 64 on both sides leave 192 - 128 = 64 pixels of centre, columns 64 to 127, which
    // must look alike because they are what gets stretched.
    s.push_back({"panel", 192, 192, [](Canvas& c) {
                     drawPanel(c, {rgb8(74, 52, 160), rgb8(244, 240, 255)});
                 }, Stretch::NineSlice, 64});
    s.push_back({"popup_panel", 192, 192, [](Canvas& c) {
                     drawPanel(c, {rgb8(36, 92, 178), rgb8(236, 248, 255)});
                 }, Stretch::NineSlice, 64});
    const struct {
        const char* name;
        Color face;
    } buttons[] = {
        {"green", rgb8(88, 204, 64)},  {"blue", rgb8(48, 150, 250)},
        {"orange", rgb8(255, 152, 28)}, {"red", rgb8(246, 72, 84)},
        {"purple", rgb8(168, 90, 240)}, {"grey", rgb8(150, 156, 178)},
    };
    // Borders of 56 leave a centre of 160 - 112 = 48 pixels. The corners and edge decoration
    // painted by drawButton have to stay inside those borders.
    for (auto b : buttons)
        s.push_back({std::string("button_") + b.name, 160, 160,
                     [b](Canvas& c) { drawButton(c, b.face); }, Stretch::NineSlice, 56});
    // Unlike the buttons above, this one has no stretch mode, so its pixels are free of the
    // nine-slice rules.
    s.push_back({"button_round", 160, 160, drawButtonRound});

    const struct {
        const char* name;
        Icon icon;
    } icons[] = {
        {"pause", Icon::Pause},       {"play", Icon::Play},         {"home", Icon::Home},
        {"restart", Icon::Restart},   {"next", Icon::Next},         {"sound_on", Icon::SoundOn},
        {"sound_off", Icon::SoundOff}, {"close", Icon::Close},      {"back", Icon::Back},
        {"lock", Icon::Lock},         {"star", Icon::Star},         {"settings", Icon::Settings},
        {"trophy", Icon::Trophy},     {"puzzle", Icon::Puzzle},     {"survival", Icon::Survival},
        {"editor", Icon::Editor},     {"trash", Icon::Trash},       {"save", Icon::Save},
        {"load", Icon::Load},
    };
    for (auto ic : icons)
        s.push_back({std::string("icon_") + ic.name, 128, 128,
                     [ic](Canvas& c) { drawIcon(c, ic.icon); }});

    s.push_back({"level_locked", 180, 180, [](Canvas& c) { drawLevelButton(c, LevelState::Locked); }});
    s.push_back({"level_unlocked", 180, 180,
                 [](Canvas& c) { drawLevelButton(c, LevelState::Unlocked); }});
    s.push_back({"level_current", 180, 180,
                 [](Canvas& c) { drawLevelButton(c, LevelState::Current); }});
    s.push_back({"star_full", 128, 128, [](Canvas& c) { drawStar(c, true); }});
    s.push_back({"star_empty", 128, 128, [](Canvas& c) { drawStar(c, false); }});

    s.push_back({"title_logo", 960, 320, drawTitleLogo});
    s.push_back({"fx_combo_1", 640, 200, [](Canvas& c) {
                     drawFxText(c, "COMBO!", {rgb8(255, 236, 90), rgb8(255, 138, 20), rgb8(120, 40, 10)});
                 }});
    s.push_back({"fx_combo_2", 640, 200, [](Canvas& c) {
                     drawFxText(c, "AWESOME!", {rgb8(255, 140, 220), rgb8(170, 60, 240), rgb8(60, 16, 110)});
                 }});
    s.push_back({"fx_ready", 640, 200, [](Canvas& c) {
                     drawFxText(c, "READY?", {rgb8(140, 236, 255), rgb8(30, 130, 240), rgb8(14, 40, 120)});
                 }});
    s.push_back({"fx_go", 480, 200, [](Canvas& c) {
                     drawFxText(c, "GO!", {rgb8(190, 255, 110), rgb8(40, 190, 70), rgb8(10, 80, 40)});
                 }});
    return s;
}

}  // namespace art
