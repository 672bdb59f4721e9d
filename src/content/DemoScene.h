#pragma once
// A small scene that exercises the engine: layered sprites, a spawning task, touch aiming
// with a circle sweep. Reached with --scene Demo.
namespace bubble {
void BuildDemoScene();
}
