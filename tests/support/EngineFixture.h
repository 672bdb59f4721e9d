/*
 * Gives each test its own engine and backend with an empty log, and lets the test step frames by
 * hand.
 */
#pragma once
// A fresh engine on the real headless backend for each test (drawing off unless asked).
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    engine = std::make_unique<eng::Engine>();
    // drawFrames is read here, so a derived fixture has to set it before this SetUp runs.
    backend = std::make_unique<eng::HeadlessBackend>(108, 192, drawFrames);
    engine->SetBackend(backend.get());
  }
  void TearDown() override {
    // The engine holds a plain pointer to the backend, so it goes first.
    engine.reset();
    backend.reset();
    eng::Log::SetEcho(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  bool drawFrames = false;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::HeadlessBackend> backend;
};
