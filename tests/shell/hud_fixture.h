// Shared by the HUD tests: the combat fixture's world and resets, plus editor
// wiring through the components' own field descriptions, so a test sets a
// field exactly as a scene file would (and a field the type forgot to
// describe fails loudly).
#pragma once

#include <string>

#include "combat/combat_fixture.h"
#include "platform/reflect.h"
#include "platform/world.h"

namespace vctest {

class HudFixture : public CombatFixture {
 protected:
  // Sets each field of `fields` by its described name; reference fields take
  // object paths, resolved in this world.
  void wire(plat::Component& c, const plat::Json& fields) {
    struct Ctx : plat::LoadContext {
      plat::World& w;
      explicit Ctx(plat::World& world) : w(world) {}
      void resolveObjectLater(const std::string& path, std::function<std::string(plat::SceneObject&)> fn) override {
        plat::SceneObject* o = w.findObject(path);
        ASSERT_NE(o, nullptr) << "no object at " << path;
        EXPECT_EQ(fn(*o), "") << path;
      }
    } ctx(world);
    for (auto& [name, value] : fields.items()) {
      const plat::FieldInfo* f = c.componentType().findField(name);
      ASSERT_NE(f, nullptr) << c.componentType().name << " describes no field " << name;
      f->load(c, value, ctx);
    }
  }
};

}  // namespace vctest
