#pragma once
// Work the page does in its idle moments, a share at a time and only while the browser has no
// frame to draw: the effects decoded ahead of their first play, and the sprites of panels not
// shown yet decoded ahead of their first showing.
namespace eng {
class Engine;
}

namespace eng::web {

// There may be work again for `engine` (the game has shown its first screen, a scene was
// loaded; the page itself looks again when a package of files arrived): the page looks for it
// in its next idle moments.
void LookForIdleWork(Engine& engine);
// The engine goes: no more idle work.
void ForgetIdleWork();

}  // namespace eng::web
