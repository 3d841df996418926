// The live input devices, as SDL reports them, turned into the game's input
// events: keys by our names, mouse buttons and motion with +y up, and the
// left button and touch fingers as the UI's pointer.
#include <gtest/gtest.h>

#include <vector>

#include "../../src/platform/src/window/sdl_events.h"

using namespace plat;
using plat::window::SdlEventTranslator;

namespace {

SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event button(Uint32 type, Uint8 b, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = b;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class WindowInput : public ::testing::Test {
 protected:
  SdlEventTranslator input;
  void SetUp() override { input.setSizes(800, 600, 800, 600); }

  std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events) {
    InputFrame f;
    for (const SDL_Event& e : events) input.translate(e, f);
    return f.events;
  }
};

TEST_F(WindowInput, KeysArriveByOurNamesWithoutAutoRepeat) {
  struct Case {
    SDL_Keycode sdl;
    Key ours;
  };
  for (const Case& c : {Case{SDLK_e, Key::E}, Case{SDLK_w, Key::W}, Case{SDLK_z, Key::Z}, Case{SDLK_ESCAPE, Key::Escape},
                        Case{SDLK_LSHIFT, Key::LeftShift}, Case{SDLK_SPACE, Key::Space}, Case{SDLK_UP, Key::Up},
                        Case{SDLK_RIGHT, Key::Right}, Case{SDLK_3, Key::Num3}, Case{SDLK_F11, Key::F11},
                        Case{SDLK_RETURN, Key::Return}}) {
    EXPECT_EQ(feed({key(SDL_KEYDOWN, c.sdl), key(SDL_KEYDOWN, c.sdl, true), key(SDL_KEYUP, c.sdl)}),
              (std::vector<InputEvent>{InputEvent::keyDown(c.ours), InputEvent::keyUp(c.ours)}))
        << keyName(c.ours);
  }
  // Keys the game has no name for are left out.
  EXPECT_TRUE(feed({key(SDL_KEYDOWN, SDLK_CAPSLOCK), key(SDL_KEYUP, SDLK_KP_5)}).empty());
}

TEST_F(WindowInput, MouseMotionTurnsSdlsDownwardYIntoOursUpward) {
  EXPECT_EQ(feed({motion(100, 100, 7, 5), motion(100, 100, 0, 0)}),
            (std::vector<InputEvent>{InputEvent::mouseMove(7, -5)}));
  ASSERT_TRUE(input.pointerPosition().has_value());
  EXPECT_EQ(*input.pointerPosition(), Vec2(100, 500));
  feed({windowEvent(SDL_WINDOWEVENT_LEAVE)});
  EXPECT_FALSE(input.pointerPosition().has_value());
}

TEST_F(WindowInput, TheLeftButtonIsAlsoThePointerFromTheBottomLeftCorner) {
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 550)}),
            (std::vector<InputEvent>{InputEvent::mouseDown(0), InputEvent::pointerDown(50, 50)}));
  EXPECT_EQ(feed({motion(60, 540, 10, -10)}),
            (std::vector<InputEvent>{InputEvent::mouseMove(10, 10), InputEvent::pointerDrag(60, 60)}));
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 540)}),
            (std::vector<InputEvent>{InputEvent::mouseUp(0), InputEvent::pointerUp(60, 60)}));
  // With no button held, motion drags nothing.
  EXPECT_EQ(feed({motion(70, 530, 10, 10)}), (std::vector<InputEvent>{InputEvent::mouseMove(10, -10)}));
}

TEST_F(WindowInput, TheOtherButtonsAreButtonsOnly) {
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10),
                  motion(20, 20, 10, 10), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 20),
                  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 20, 20), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 20, 20)}),
            (std::vector<InputEvent>{InputEvent::mouseDown(1), InputEvent::mouseDown(2), InputEvent::mouseMove(10, -10),
                                     InputEvent::mouseUp(1), InputEvent::mouseUp(2)}));
}

TEST_F(WindowInput, TheFirstFingerDownIsThePointerUntilItLifts) {
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
                  finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                  finger(SDL_FINGERUP, 8, 0.8f, 0.8f), finger(SDL_FINGERUP, 7, 0.5f, 0.25f)}),
            (std::vector<InputEvent>{InputEvent::pointerDown(200, 150), InputEvent::pointerDrag(400, 300),
                                     InputEvent::pointerUp(400, 450)}));
  // The mouse copies SDL makes of touches are not counted twice.
  SDL_Event copy = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  copy.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event copyMove = motion(10, 10, 3, 3);
  copyMove.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(feed({copy, copyMove}).empty());
}

TEST_F(WindowInput, PositionsAndMotionAreInDrawablePixelsOnDenseScreens) {
  input.setSizes(800, 600, 1600, 1200);
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 500), motion(110, 500, 10, 0)}),
            (std::vector<InputEvent>{InputEvent::mouseDown(0), InputEvent::pointerDown(200, 200),
                                     InputEvent::mouseMove(20, 0), InputEvent::pointerDrag(220, 200)}));
}

TEST_F(WindowInput, LosingTheFocusReleasesWhatIsHeld) {
  feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 560), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 560)});
  EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}),
            (std::vector<InputEvent>{InputEvent::mouseUp(0), InputEvent::mouseUp(1), InputEvent::pointerUp(40, 40)}));
  // Nothing is left to release, and a late release of a button is not sent twice.
  EXPECT_TRUE(feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 560)}).empty());
}

}  // namespace
