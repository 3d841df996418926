#include "window/sdl_events.h"

#include <algorithm>

namespace plat::window {

std::optional<Key> keyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                         Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                         Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
    return kLetters[key - SDLK_a];
  }
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    default: return std::nullopt;
  }
}

void SdlEventTranslator::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  drawableWidth_ = drawableWidth > 0 ? drawableWidth : 1;
  drawableHeight_ = drawableHeight > 0 ? drawableHeight : 1;
  scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth) : 1;
  scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight) : 1;
}

Vec2 SdlEventTranslator::toScreen(float x, float y) const {
  // SDL's y runs down from the top edge; ours runs up from the bottom edge.
  return {x * scaleX_, static_cast<float>(drawableHeight_) - y * scaleY_};
}

int SdlEventTranslator::freeFingerPointerId() const {
  // Pointer 0 is the mouse's. Among n fingers one of 1..n+1 is free.
  for (int id = 1;; ++id) {
    bool taken = false;
    for (const Finger& f : fingers_) taken = taken || f.pointerId == id;
    if (!taken) return id;
  }
}

void SdlEventTranslator::releaseAll(InputFrame& out) {
  for (int b = 0; b < kMouseButtonCount; ++b)
    if (buttons_[static_cast<size_t>(b)]) out.add(InputEvent::mouseUp(b));
  buttons_.reset();
  if (mousePointer_) out.add(InputEvent::pointerUp(mouseLast_.x, mouseLast_.y, 0));
  mousePointer_ = false;
  for (const Finger& f : fingers_) out.add(InputEvent::pointerUp(f.last.x, f.last.y, f.pointerId));
  fingers_.clear();
}

void SdlEventTranslator::translateFinger(const SDL_TouchFingerEvent& e, Uint32 type, InputFrame& out) {
  // Finger positions are fractions of the window.
  const Vec2 p{e.x * static_cast<float>(drawableWidth_), (1.0f - e.y) * static_cast<float>(drawableHeight_)};
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.touch == e.touchId && f.finger == e.fingerId; });
  if (type == SDL_FINGERDOWN) {
    if (it != fingers_.end()) return;  // already down: its own press stands
    const int id = freeFingerPointerId();
    fingers_.push_back({e.touchId, e.fingerId, id, p});
    out.add(InputEvent::pointerDown(p.x, p.y, id));
    return;
  }
  // A finger we do not hold went down before the window had the focus, or
  // was let go when the focus was lost: the UI has already heard its release.
  if (it == fingers_.end()) return;
  if (type == SDL_FINGERMOTION) {
    it->last = p;
    out.add(InputEvent::pointerDrag(p.x, p.y, it->pointerId));
  } else {
    out.add(InputEvent::pointerUp(p.x, p.y, it->pointerId));
    fingers_.erase(it);
  }
}

void SdlEventTranslator::translate(const SDL_Event& e, InputFrame& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      auto key = keyFromSdl(e.key.keysym.sym);
      if (!key) return;
      out.add(e.type == SDL_KEYDOWN ? InputEvent::keyDown(*key) : InputEvent::keyUp(*key));
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as their own events
      const Vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      hover_ = p;
      if (e.motion.xrel != 0 || e.motion.yrel != 0)
        out.add(InputEvent::mouseMove(static_cast<float>(e.motion.xrel) * scaleX_,
                                      -static_cast<float>(e.motion.yrel) * scaleY_));
      if (mousePointer_) {
        out.add(InputEvent::pointerDrag(p.x, p.y, 0));
        mouseLast_ = p;
      }
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) return;
      const Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      hover_ = p;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == buttons_[static_cast<size_t>(button)]) return;  // already in that state
      buttons_[static_cast<size_t>(button)] = down;
      out.add(down ? InputEvent::mouseDown(button) : InputEvent::mouseUp(button));
      if (button != 0) return;
      // The mouse is pointer 0 whatever the fingers do: touches have ids of
      // their own, and SDL's mouse copies of them were left out above.
      if (down) {
        mousePointer_ = true;
        out.add(InputEvent::pointerDown(p.x, p.y, 0));
        mouseLast_ = p;
      } else if (mousePointer_) {
        mousePointer_ = false;
        out.add(InputEvent::pointerUp(p.x, p.y, 0));
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      translateFinger(e.tfinger, e.type, out);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) hover_.reset();
      // Nothing comes back up once the window has lost the focus.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(out);
      return;
    default: return;
  }
}

}  // namespace plat::window
