// Shared by the UI tests: a world with a UiSystem, factories for canvases and
// rectangles, and a component that records the pointer moments it receives.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/world_fixture.h"

namespace plat {
// Readable values in failure messages.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace plat

namespace vctest {

inline void expectNear(plat::Vec2 actual, plat::Vec2 expected, float tol = 1e-3f, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what << " x (got " << actual.x << ", " << actual.y << ")";
  EXPECT_NEAR(actual.y, expected.y, tol) << what << " y (got " << actual.x << ", " << actual.y << ")";
}

// Records each pointer moment as "down", "drag" or "up" with its event.
class UiPointerRecorder : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(UiPointerRecorder)
  struct Entry {
    std::string moment;
    plat::PointerEvent event;
  };
  std::vector<Entry> received;

  void onPointerDown(const plat::PointerEvent& e) override { received.push_back({"down", e}); }
  void onDrag(const plat::PointerEvent& e) override { received.push_back({"drag", e}); }
  void onPointerUp(const plat::PointerEvent& e) override { received.push_back({"up", e}); }

  std::vector<std::string> moments() const {
    std::vector<std::string> out;
    for (auto& e : received) out.push_back(e.moment);
    return out;
  }
};

class UiFixture : public WorldFixture {
 protected:
  plat::UiSystem& ui = world.addSystem(std::make_unique<plat::UiSystem>(world));

  plat::Canvas& makeCanvas(const std::string& name, int sortOrder = 0) {
    auto& c = make(name).addComponent<plat::Canvas>();
    c.sortOrder = sortOrder;
    return c;
  }

  // A rectangle pinned at one anchor point with its pivot there too.
  plat::UiRect& makeRect(const std::string& name, plat::SceneObject& parent, plat::Vec2 anchor,
                         plat::Vec2 position, plat::Vec2 size) {
    auto& r = make(name, &parent).addComponent<plat::UiRect>();
    r.setAnchors(anchor, anchor);
    r.setPivot(anchor);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return r;
  }

  // A centred rectangle of `size` at `position` from the parent's centre.
  plat::UiRect& makeCentred(const std::string& name, plat::SceneObject& parent, plat::Vec2 position,
                            plat::Vec2 size) {
    return makeRect(name, parent, {0.5f, 0.5f}, position, size);
  }

  // A rectangle that takes presses and records them.
  UiPointerRecorder& makeTarget(const std::string& name, plat::SceneObject& parent, plat::Vec2 position,
                                plat::Vec2 size) {
    return makeCentred(name, parent, position, size).object().addComponent<UiPointerRecorder>();
  }
};

}  // namespace vctest
