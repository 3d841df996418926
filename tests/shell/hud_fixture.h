// Shared by the HUD tests.
#pragma once

#include <string>

#include "combat/combat_fixture.h"
#include "platform/reflect.h"
#include "platform/world.h"

namespace vctest {

// The combat fixture's world and resets; fields are set with wire(), as a
// scene file would.
class HudFixture : public CombatFixture {};

}  // namespace vctest
