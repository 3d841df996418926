// Calls a binding written as the scene file writes it, resolved against the
// live objects of a world: the way a button or an animation event in a scene
// reaches a component's operation.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/events.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace vctest {

inline void callSceneBinding(plat::World& world, const plat::Json& binding) {
  WorldLoadContext ctx(world);
  plat::EventList list;
  plat::FieldTraits<plat::EventList>::load(list, plat::Json::array({binding}), ctx);
  list.invoke();
}

}  // namespace vctest
