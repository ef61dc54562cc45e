// A headless engine with the null backends, for tests of the platform layer.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"

struct EngineFixture : ::testing::Test {
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::Engine engine{QUILTRA_RESOURCES, render, audio, 7};

  // Registers a scene built by `build` and loads it at once.
  void Load(const std::string& name, std::function<void(engine::Scene&)> build, int index = 0) {
    engine.RegisterScene(name, index, std::move(build));
    engine.LoadSceneNow(name);
  }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};
