// Turns SDL's window-system events into the game's input events.
//
//   keys        by our Key names (SDL key codes, so a key means the letter
//               printed on it); auto-repeat is dropped
//   mouse       buttons 0 (left), 1 (right), 2 (middle); motion as mousemove
//               in pixels with +y up
//   pointer     the left button's press, drag and release also as pointer
//               down/drag/up of pointer 0 at the mouse position, so on-screen
//               controls work with a mouse; every touch finger likewise as a
//               pointer of its own, so one finger can steer while another
//               fires. A finger gets the lowest id from 1 that no finger
//               down holds and keeps it until it lifts; SDL's own finger ids
//               are large and not reused in any order we could rely on.
// Positions are drawable pixels with the origin at the bottom-left corner.
#pragma once

#include <SDL2/SDL.h>

#include <bitset>
#include <optional>
#include <vector>

#include "platform/input.h"

namespace plat::window {

std::optional<Key> keyFromSdl(SDL_Keycode key);

class SdlEventTranslator {
 public:
  // The window's size in SDL's coordinates and in drawable pixels (they
  // differ on high-density screens).
  void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Appends the input events that `e` stands for (none for other events).
  void translate(const SDL_Event& e, InputFrame& out);

  // The mouse position while it is over the window.
  std::optional<Vec2> pointerPosition() const { return hover_; }

 private:
  // A finger that is down, under the pointer id it was given.
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int pointerId;
    Vec2 last;  // where its latest event put it
  };

  Vec2 toScreen(float windowX, float windowY) const;
  void translateFinger(const SDL_TouchFingerEvent& e, Uint32 type, InputFrame& out);
  int freeFingerPointerId() const;
  void releaseAll(InputFrame& out);

  float scaleX_ = 1, scaleY_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  std::bitset<kMouseButtonCount> buttons_;
  bool mousePointer_ = false;  // the left button holds pointer 0
  Vec2 mouseLast_;             // pointer 0's latest position while held
  std::vector<Finger> fingers_;  // in the order they went down
  std::optional<Vec2> hover_;
};

}  // namespace plat::window
