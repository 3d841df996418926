// The input state that components read during a frame, and the events that
// feed it.
//
// Every producer of input — the live keyboard/mouse/touch back end, an AI
// driver, a replay script — hands the engine one InputFrame per frame: the
// events that arrived before that frame, in arrival order. InputState folds a
// frame into the queries components make (held, pressed this frame, axes), so
// a replayed session drives the game exactly as the live one did.
//
// Units and conventions: mouse motion is in pixels with +x right and +y up
// (the live back end flips the window system's downward y); pointer positions
// are screen pixels with the origin at the bottom-left corner.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace plat {

// Keyboard keys the game can bind. The enumerators are dense from 0, so a key
// can index a table of kKeyCount entries.
enum class Key : std::uint8_t {
  E, R, T, G, Escape, LeftShift, Space, W, A, S, D, Up, Down, Left, Right,
  B, C, F, H, I, J, K, L, M, N, O, P, Q, U, V, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Return, Tab, Backspace, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::F12) + 1;

// Script and binding names of keys: the letter itself for letters ("E", "W"),
// the digit for digits ("0".."9"), and the key's enumerator name otherwise
// ("Escape", "LeftShift", "Space", "Up", "Return", "F1"). Names are
// case-sensitive; keyFromName gives nullopt for anything else, and keyName
// gives an empty view for a value outside the enumeration.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

// Mouse buttons are 0 (left), 1 (right) and 2 (middle).
inline constexpr int kMouseButtonCount = 3;

enum class InputEventKind : std::uint8_t {
  KeyDown, KeyUp,
  MouseDown, MouseUp,
  MouseMove,                            // `value` = motion in pixels
  PointerDown, PointerDrag, PointerUp,  // `value` = screen position in pixels
  Click,                                // `path` = UI object path
};

// One thing that happened before a frame. Only the fields of its kind are
// meaningful; the factories leave the others at their defaults so that
// equality compares events of one kind by their own data.
struct InputEvent {
  InputEventKind kind = InputEventKind::KeyDown;
  Key key = Key::E;
  int button = 0;
  Vec2 value;
  // Path of the UI element for a Click: a press and release at its centre,
  // resolved by the UI system.
  std::string path;
  // Which pointer a PointerDown/Drag/Up belongs to: 0 for the mouse (and for
  // a single pointer), 1 and up for touch fingers, so that several fingers
  // can hold several controls at once. Ids are never negative; the UI
  // system keeps the negative ones for itself.
  int pointerId = 0;

  static InputEvent keyDown(Key k) { return {InputEventKind::KeyDown, k, 0, {}, {}, 0}; }
  static InputEvent keyUp(Key k) { return {InputEventKind::KeyUp, k, 0, {}, {}, 0}; }
  static InputEvent mouseDown(int b) { return {InputEventKind::MouseDown, Key::E, b, {}, {}, 0}; }
  static InputEvent mouseUp(int b) { return {InputEventKind::MouseUp, Key::E, b, {}, {}, 0}; }
  static InputEvent mouseMove(float dx, float dy) {
    return {InputEventKind::MouseMove, Key::E, 0, {dx, dy}, {}, 0};
  }
  static InputEvent pointerDown(float x, float y, int pointerId = 0) {
    return {InputEventKind::PointerDown, Key::E, 0, {x, y}, {}, pointerId};
  }
  static InputEvent pointerDrag(float x, float y, int pointerId = 0) {
    return {InputEventKind::PointerDrag, Key::E, 0, {x, y}, {}, pointerId};
  }
  static InputEvent pointerUp(float x, float y, int pointerId = 0) {
    return {InputEventKind::PointerUp, Key::E, 0, {x, y}, {}, pointerId};
  }
  static InputEvent click(std::string objectPath) {
    return {InputEventKind::Click, Key::E, 0, {}, std::move(objectPath), 0};
  }

  // Pointer down/drag/up and clicks: the events the UI system consumes.
  bool isPointer() const {
    return kind == InputEventKind::PointerDown || kind == InputEventKind::PointerDrag ||
           kind == InputEventKind::PointerUp || kind == InputEventKind::Click;
  }
  bool operator==(const InputEvent&) const = default;
};

// Everything that happened before one frame, in arrival order.
struct InputFrame {
  std::vector<InputEvent> events;

  InputFrame& add(InputEvent e) {
    events.push_back(std::move(e));
    return *this;
  }
  bool empty() const { return events.empty(); }
  void clear() { events.clear(); }
  bool operator==(const InputFrame&) const = default;
};

// The input as components see it during one frame.
class InputState {
 public:
  // Mouse axis units per pixel of motion.
  static constexpr float kDefaultMouseSensitivity = 0.1f;

  // Starts a frame: forgets what was pressed or released in the previous frame,
  // zeroes the mouse motion and the pointer events, then applies `frame`'s
  // events in order. A key that goes down and up within one frame reads as
  // pressed and released but not held; a down for a key already held is a
  // repeat and does not count as a new press (likewise an up for a key that is
  // not held). Does not allocate once the pointer event list has grown to the
  // largest frame seen, except for copying click paths.
  void beginFrame(const InputFrame& frame);

  // Key queries. All of them read false while no keyboard is present; the key
  // events are still tracked then, so a keyboard that reappears reports what
  // its events left held.
  bool keyPressed(Key key) const;   // went down during this frame's events
  bool keyHeld(Key key) const;      // down after this frame's events
  bool keyReleased(Key key) const;  // went up during this frame's events
  bool keyboardPresent() const { return keyboardPresent_; }
  void setKeyboardPresent(bool present) { keyboardPresent_ = present; }

  // Mouse buttons 0..2; any other number reads false.
  bool mouseButton(int button) const;  // held
  bool mouseButtonPressed(int button) const;
  bool mouseButtonReleased(int button) const;
  // Sum of this frame's mouse motion, in pixels (+y up).
  Vec2 mouseDelta() const { return mouseDelta_; }

  // Named axes.
  //   "Horizontal": A or Left gives -1, D or Right +1; a key held on each side gives 0.
  //   "Vertical":   S or Down gives -1, W or Up +1; likewise.
  //   "Mouse X", "Mouse Y": this frame's mouse motion times the mouse sensitivity.
  // axisRaw gives the key axes unsmoothed (-1, 0 or 1); axis gives the same
  // values, since the game applies no smoothing to keys. The mouse axes read
  // the same through both. Any other name reads 0 and logs one warning per name.
  float axisRaw(std::string_view name) const;
  float axis(std::string_view name) const;
  float mouseSensitivity() const { return mouseSensitivity_; }
  void setMouseSensitivity(float unitsPerPixel) { mouseSensitivity_ = unitsPerPixel; }

  // This frame's pointer down/drag/up and click events, in arrival order.
  const std::vector<InputEvent>& pointerEvents() const { return pointerEvents_; }

 private:
  enum class AxisId { Horizontal, Vertical, MouseX, MouseY, Unknown };
  AxisId axisId(std::string_view name) const;
  float keyAxis(Key negA, Key negB, Key posA, Key posB) const;

  std::bitset<kKeyCount> held_, pressed_, released_;
  std::bitset<kMouseButtonCount> buttonHeld_, buttonPressed_, buttonReleased_;
  Vec2 mouseDelta_;
  std::vector<InputEvent> pointerEvents_;
  float mouseSensitivity_ = kDefaultMouseSensitivity;
  bool keyboardPresent_ = true;
  // Names already warned about; touched only on the unknown-name path.
  mutable std::vector<std::string> warnedAxes_;
};

// A producer of input frames: the live devices, an AI driver or a replay.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The events to apply before frame `frame` runs (frames count from 0).
  virtual InputFrame next(int frame) = 0;
  // True once the source has nothing more to give from `frame` on. Live
  // sources never finish.
  virtual bool finished(int frame) const;
};

}  // namespace plat
