// Shared test fixture: a World stepped at a fixed frame time, with small
// factories. Physics and other systems are added by the fixtures that need them.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/world.h"

namespace vctest {

class WorldFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  plat::World world;
  plat::CaptureSink logs;

  void SetUp() override { plat::log::addSink(&logs); }
  void TearDown() override { plat::log::removeSink(&logs); }

  // Runs frames of kFrame seconds until `seconds` of real time have passed;
  // `beforeFrame` runs before each frame with the frame's index.
  void simulate(double seconds, const std::function<void(int)>& beforeFrame = {}) {
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (beforeFrame) beforeFrame(i);
      world.runFrame(kFrame);
    }
  }
  void frame(const plat::InputFrame& in = {}) { world.runFrame(kFrame, in); }

  plat::SceneObject& make(const std::string& name, plat::SceneObject* parent = nullptr) {
    return world.createObject(name, parent ? &parent->transform() : nullptr);
  }
};

}  // namespace vctest
