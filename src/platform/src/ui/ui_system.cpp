/*
 * Finds the UI object under a pointer and delivers its down, drag and up events. drawList orders
 * the visible objects, raycast searches that order from the top, and handlerFor climbs from the
 * hit to an object that handles pointers. pointerDown keeps that object in presses_ under the
 * pointer's id, and drags and the release go to it wherever the pointer has moved. Input events
 * and clicks by path both run through these calls.
 */
#include "platform/ui_system.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "platform/ui.h"
#include "ui_layout.h"

namespace plat {

namespace {

bool takesPresses(const SceneObject& o) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* image = dynamic_cast<const UiImage*>(c.get()); image && image->raycastTarget) return true;
    if (auto* text = dynamic_cast<const UiText*>(c.get()); text && text->raycastTarget) return true;
    if (UiSystem::handlesPointer(*c)) return true;
  }
  return false;
}

void collectDrawn(SceneObject& o, std::vector<SceneObject*>& out) {
  // An inactive object cuts off its whole subtree. Parents go in before their children, so
  // children count as drawn on top.
  if (!o.activeInHierarchy()) return;
  if (o.getComponent<UiRect>() || o.getComponent<Canvas>()) out.push_back(&o);
  Transform& t = o.transform();
  for (size_t i = 0; i < t.childCount(); ++i) collectDrawn(t.child(i).object(), out);
}

}  // namespace

bool UiSystem::handlesPointer(const Component& c) { return c.componentType().hasPointer; }

// --- screen ----------------------------------------------------------------------

UiSystem::UiSystem(World& world) : world_(&world) {
  // Links the UI component types into any program that has a UI, so scene
  // files can name them.
  componentTypeOf<Canvas>();
  componentTypeOf<UiRect>();
  componentTypeOf<UiImage>();
  componentTypeOf<UiText>();
  componentTypeOf<UiButton>();
  componentTypeOf<UiSlider>();
}

void UiSystem::setScreenSize(int width, int height) {
  // At least one pixel, because Canvas::scaleFactor takes the logarithm of the size.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

Vec2 UiSystem::screenSizeOf(const World& world) {
  // Without a UiSystem in the world, layout still works, against the default size.
  if (const UiSystem* ui = world.system<UiSystem>()) return ui->screenSize();
  return {static_cast<float>(kDefaultScreenWidth), static_cast<float>(kDefaultScreenHeight)};
}

Vec2 UiSystem::screenCenterOf(const UiRect& rect) {
  const ui_detail::Frame f = ui_detail::frameOfObject(rect.object());
  return f.localToScreen(f.rect.center());
}

// --- order and hits ------------------------------------------------------------------

std::vector<SceneObject*> UiSystem::drawList() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : world_->findAll<Canvas>())
    if (c->isActiveAndEnabled() && c->isOverlay() && c->isRootCanvas()) roots.push_back(c);
  // The sort is stable, so canvases with equal sortOrder keep the order in which findAll gave
  // them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<SceneObject*> out;
  for (Canvas* c : roots) collectDrawn(c->object(), out);
  return out;
}

SceneObject* UiSystem::raycast(Vec2 screen) const {
  const std::vector<SceneObject*> drawn = drawList();
  // Goes from last drawn to first, and the first hit ends the search even if nothing handles it.
  // An image with raycastTarget set therefore shields a button drawn beneath it.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (takesPresses(**it) && ui_detail::frameOfObject(**it).contains(screen)) return *it;
  return nullptr;
}

SceneObject* UiSystem::handlerFor(SceneObject* element) {
  // The climb starts at the element itself, so a press on a label inside a button reaches the
  // button.
  for (Transform* t = element ? &element->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->object().components())
      if (c->isActiveAndEnabled() && handlesPointer(*c)) return &t->object();
  return nullptr;
}

SceneObject* UiSystem::pressTargetAt(Vec2 screen) const { return handlerFor(raycast(screen)); }

SceneObject* UiSystem::capturedBy(int pointerId) const {
  auto it = presses_.find(pointerId);
  // Null means either that this pointer holds no press or that the pressed object is gone.
  return it == presses_.end() ? nullptr : it->second.target.get();
}

// --- routing ------------------------------------------------------------------------

void UiSystem::deliver(SceneObject& target, Moment m, const PointerEvent& e) {
  // A handler may add components or switch things off; each is checked as
  // its turn comes.
  std::vector<Ref<Component>> components;
  components.reserve(target.components().size());
  // Components that a handler adds are not in this list, so they miss the current event.
  for (auto& c : target.components()) components.push_back(c->ref());
  for (auto& ref : components) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    switch (m) {
      case Moment::Down: c->onPointerDown(e); break;
      case Moment::Drag: c->onDrag(e); break;
      case Moment::Up: c->onPointerUp(e); break;
    }
  }
}

void UiSystem::pointerDown(Vec2 screen, int pointerId) {
  // A second down without an up first ends the old press, so its target still gets a release.
  if (presses_.count(pointerId)) pointerUp(screen, pointerId);
  SceneObject* target = pressTargetAt(screen);
  // A press that finds no handler is not recorded, so its later drags and release are ignored.
  if (!target) return;
  // Recorded before delivery, so a down handler that asks capturedBy already finds its object.
  presses_[pointerId] = Press{target->ref(), screen, screen};
  deliver(*target, Moment::Down, PointerEvent{screen, {}, pointerId, screen, target});
}

void UiSystem::pointerDrag(Vec2 screen, int pointerId) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press& p = it->second;
  const Vec2 delta = screen - p.lastPosition;
  // Moved on with each drag, so delta covers just the step since the previous event: from 10 to 14
  // to 15 gives 4, then 1.
  p.lastPosition = screen;
  SceneObject* target = p.target.get();
  if (!target) return;
  deliver(*target, Moment::Drag, PointerEvent{screen, delta, pointerId, p.pressPosition, pressTargetAt(screen)});
}

void UiSystem::pointerUp(Vec2 screen, int pointerId) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  // Copied and erased before delivery: the pointer is already free while the up handlers run, and
  // a press that one of them starts under the same id is kept.
  const Press p = it->second;
  presses_.erase(it);
  SceneObject* target = p.target.get();
  if (!target) return;
  // The target is looked up afresh at the release point. UiButton compares it with its own object
  // to tell a click from a release elsewhere.
  deliver(*target, Moment::Up,
          PointerEvent{screen, screen - p.lastPosition, pointerId, p.pressPosition, pressTargetAt(screen)});
}

bool UiSystem::click(std::string_view path) {
  SceneObject* o = world_->findObject(path);
  if (!o) {
    log::warning("UI click: no object at '" + std::string(path) + "'");
    return false;
  }
  const UiRect* rect = o->getComponent<UiRect>();
  if (!rect) {
    log::warning("UI click: '" + std::string(path) + "' has no UiRect");
    return false;
  }
  // A hidden element cannot be pressed; pressing at its centre would press
  // whatever visible element lies there instead.
  const std::vector<SceneObject*> drawn = drawList();
  // drawList covers overlay canvases only, so an element on another kind of canvas is refused here
  // too.
  if (std::find(drawn.begin(), drawn.end(), o) == drawn.end()) {
    log::warning("UI click: '" + std::string(path) + "' is hidden, so nothing is pressed");
    return false;
  }
  const Vec2 at = screenCenterOf(*rect);
  // The press goes through the normal hit test, so an element covering the centre receives it
  // instead. The result true says that the press was sent, not that this object took it.
  pointerDown(at, kClickPointer);
  pointerUp(at, kClickPointer);
  return true;
}

void UiSystem::dispatchPointerEvents() {
  for (const InputEvent& e : world_->input().pointerEvents()) {
    // Negative ids are this system's own: a press held under kClickPointer
    // would be let go by the next click by path, so input events claiming
    // one are dropped.
    if (e.kind != InputEventKind::Click && e.pointerId < 0) continue;
    switch (e.kind) {
      case InputEventKind::PointerDown: pointerDown(e.value, e.pointerId); break;
      case InputEventKind::PointerDrag: pointerDrag(e.value, e.pointerId); break;
      case InputEventKind::PointerUp: pointerUp(e.value, e.pointerId); break;
      case InputEventKind::Click: click(e.path); break;
      default: break;
    }
  }
}

}  // namespace plat
