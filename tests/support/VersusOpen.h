#pragma once
// A versus match opened as the command line opens one: the "Versus" scene for these sides and
// seed (two computers play it out and stop), its first frame run with `frame`.
#include <cstdint>
#include <functional>

#include "content/VersusScene.h"
#include "platform/core/Engine.h"
#include "versus/VersusMatch.h"

namespace bctest {

inline bubble::VersusMatch* OpenVersus(eng::Engine& engine, bubble::VersusSeat left, bubble::VersusSeat right,
                                       uint64_t seed, const std::function<void()>& frame) {
  bubble::VersusSetup setup;
  setup.left = left;
  setup.right = right;
  setup.seed = seed;
  setup.quitWhenOver = bubble::IsCpu(left) && bubble::IsCpu(right);
  bubble::SetVersusSetup(setup);
  engine.RegisterScene("Versus", bubble::BuildVersusScene);
  engine.LoadSceneNow("Versus");
  frame();
  return engine.FindObjectOfType<bubble::VersusMatch>();
}

}  // namespace bctest
