/*
 * Turns one frame's input events into state that can be queried until the next frame.
 * InputState::beginFrame has to run before a frame's queries: it drops the last frame's edges,
 * mouse delta and pointer events, then applies the new events in order, while held bits carry
 * over. Axes are computed on demand from held keys or the mouse delta. The name table at the top
 * gives the key spellings that input scripts read and write.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/log.h"

namespace plat {

namespace {

// Indexed by Key; keep in enumerator order.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "E", "R", "T", "G", "Escape", "LeftShift", "Space", "W", "A", "S", "D",
    "Up", "Down", "Left", "Right",
    "B", "C", "F", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Return", "Tab", "Backspace", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// An initializer list that is too short leaves empty names at the end, so testing back() catches a
// forgotten entry; the other two tests catch a shift before the digits or before Return.
static_assert(kKeyNames.back() == "F12" && kKeyNames[static_cast<std::size_t>(Key::Num0)] == "0" &&
                  kKeyNames[static_cast<std::size_t>(Key::Return)] == "Return",
              "key name table out of step with enum Key");

constexpr std::size_t index(Key k) { return static_cast<std::size_t>(k); }

bool validButton(int b) { return b >= 0 && b < kMouseButtonCount; }

}  // namespace

// Exact, case-sensitive search whose position is the enumerator value: "Space" is found at 6 and
// becomes the key numbered 6.
std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

// A value outside the table yields an empty view, which isScriptable relies on to reject such
// keys.
std::string_view keyName(Key key) {
  const std::size_t i = index(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

// A press and release within one frame set both edges and leave the key not held, so a quick tap
// is still seen.
void InputState::beginFrame(const InputFrame& frame) {
  pressed_.reset();
  released_.reset();
  buttonPressed_.reset();
  buttonReleased_.reset();
  mouseDelta_ = {};
  pointerEvents_.clear();

  for (const InputEvent& e : frame.events) {
    switch (e.kind) {
      case InputEventKind::KeyDown: {
        const std::size_t i = index(e.key);
        // A repeated KeyDown for a key already held is dropped, so pressed_ marks just the change
        // from up to down.
        if (i >= kKeyCount || held_[i]) break;
        held_[i] = true;
        pressed_[i] = true;
        break;
      }
      case InputEventKind::KeyUp: {
        const std::size_t i = index(e.key);
        if (i >= kKeyCount || !held_[i]) break;
        held_[i] = false;
        released_[i] = true;
        break;
      }
      case InputEventKind::MouseDown:
        if (!validButton(e.button) || buttonHeld_[e.button]) break;
        buttonHeld_[e.button] = true;
        buttonPressed_[e.button] = true;
        break;
      case InputEventKind::MouseUp:
        if (!validButton(e.button) || !buttonHeld_[e.button]) break;
        buttonHeld_[e.button] = false;
        buttonReleased_[e.button] = true;
        break;
      case InputEventKind::MouseMove:
        // Moves add up: (3, 0) then (-1, 2) in one frame gives (2, 2).
        mouseDelta_ += e.value;
        break;
      case InputEventKind::PointerDown:
      case InputEventKind::PointerDrag:
      case InputEventKind::PointerUp:
      case InputEventKind::Click:
        pointerEvents_.push_back(e);
        break;
    }
  }
}

// held_ is tracked even while keyboardPresent_ is false; the flag just makes the key queries, and
// so the key axes, answer as if nothing were pressed.
bool InputState::keyPressed(Key key) const {
  return keyboardPresent_ && index(key) < kKeyCount && pressed_[index(key)];
}
bool InputState::keyHeld(Key key) const {
  return keyboardPresent_ && index(key) < kKeyCount && held_[index(key)];
}
bool InputState::keyReleased(Key key) const {
  return keyboardPresent_ && index(key) < kKeyCount && released_[index(key)];
}

bool InputState::mouseButton(int button) const {
  return validButton(button) && buttonHeld_[button];
}
bool InputState::mouseButtonPressed(int button) const {
  return validButton(button) && buttonPressed_[button];
}
bool InputState::mouseButtonReleased(int button) const {
  return validButton(button) && buttonReleased_[button];
}

InputState::AxisId InputState::axisId(std::string_view name) const {
  if (name == "Horizontal") return AxisId::Horizontal;
  if (name == "Vertical") return AxisId::Vertical;
  if (name == "Mouse X") return AxisId::MouseX;
  if (name == "Mouse Y") return AxisId::MouseY;
  // Remembering the name limits the warning to one per unknown axis, although callers may ask each
  // frame.
  if (std::find(warnedAxes_.begin(), warnedAxes_.end(), name) == warnedAxes_.end()) {
    warnedAxes_.emplace_back(name);
    log::warning("Input: unknown axis '" + std::string(name) + "', reading 0");
  }
  return AxisId::Unknown;
}

float InputState::keyAxis(Key negA, Key negB, Key posA, Key posB) const {
  const bool neg = keyHeld(negA) || keyHeld(negB);
  const bool pos = keyHeld(posA) || keyHeld(posB);
  // Opposite keys cancel: A with D gives 1 - 1 = 0, while A with Left still gives -1.
  return static_cast<float>(pos) - static_cast<float>(neg);
}

float InputState::axisRaw(std::string_view name) const {
  switch (axisId(name)) {
    case AxisId::Horizontal: return keyAxis(Key::A, Key::Left, Key::D, Key::Right);
    case AxisId::Vertical: return keyAxis(Key::S, Key::Down, Key::W, Key::Up);
    case AxisId::MouseX: return mouseDelta_.x * mouseSensitivity_;
    case AxisId::MouseY: return mouseDelta_.y * mouseSensitivity_;
    case AxisId::Unknown: break;
  }
  return 0.0f;
}

float InputState::axis(std::string_view name) const { return axisRaw(name); }

bool InputSource::finished(int) const { return false; }

}  // namespace plat
