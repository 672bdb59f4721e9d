// The sprite families. Each function paints one sprite onto a fresh, fully
// transparent canvas of the sprite's size; artgen.cpp lists them all.
#pragma once

#include "draw.h"

namespace art {

// bubbles.cpp
enum class Glyph { Heart, Star, Triangle, Diamond, Square, Ring, Cross, None };
// A glossy bubble of radius r centred at (cx, cy), with an embossed glyph.
void paintBubble(cairo_t* cr, double cx, double cy, double r, Color base, Glyph glyph);
void drawBubble(Canvas& c, Color base, Glyph glyph);
// A clear soap bubble: faint tinted body, bright rim and a glint.
void paintSoapBubble(cairo_t* cr, double x, double y, double r, Color tint);

// scenery.cpp
void drawBackgroundGame(Canvas& c);
void drawBackgroundMenu(Canvas& c);
void drawWallSide(Canvas& c);
void drawWallTop(Canvas& c);
void drawLosingLine(Canvas& c);
void drawLauncherBase(Canvas& c);
void drawLauncherBarrel(Canvas& c);

// effects.cpp
// A four-point twinkle of radius r with a soft halo.
void paintSparkle(cairo_t* cr, double x, double y, double r, double alpha);
void drawAimDot(Canvas& c);
void drawParticle(Canvas& c);
void drawSpark(Canvas& c);
void drawRing(Canvas& c);
void drawWhite(Canvas& c);
void drawEditorCell(Canvas& c);

// ui.cpp
struct PanelStyle {
    Color border, body;
};
void drawPanel(Canvas& c, PanelStyle style);
void drawButton(Canvas& c, Color face);
void drawButtonRound(Canvas& c);
enum class LevelState { Locked, Unlocked, Current };
void drawLevelButton(Canvas& c, LevelState state);
void drawStar(Canvas& c, bool full);
void paintStarShape(cairo_t* cr, double cx, double cy, double outer, bool full);

// icons.cpp
enum class Icon {
    Pause, Play, Home, Restart, Next, SoundOn, SoundOff, Close, Back, Lock, Star, Settings,
    Trophy, Puzzle, Survival, Editor, Trash, Save, Load
};
// Paints the icon in the current source colour into a size x size box at (x, y).
void paintIcon(cairo_t* cr, Icon icon, double x, double y, double size);
void drawIcon(Canvas& c, Icon icon);

// lettering.cpp
void drawTitleLogo(Canvas& c);
struct FxStyle {
    Color top, bottom, outline;
};
void drawFxText(Canvas& c, const char* text, FxStyle style);

}  // namespace art
