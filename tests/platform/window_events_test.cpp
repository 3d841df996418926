// The live input devices, as SDL reports them, turned into the game's input
// events: keys by our names, mouse buttons and motion with +y up, the left
// button as the UI's pointer 0 and every touch finger as a pointer of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "../../src/platform/src/window/sdl_events.h"

using namespace plat;
using plat::window::SdlEventTranslator;

namespace plat {
// Readable events in failure messages.
inline void PrintTo(const InputEvent& e, std::ostream* os) {
  *os << "{kind " << static_cast<int>(e.kind) << ", key " << keyName(e.key) << ", button " << e.button << ", ("
      << e.value.x << ", " << e.value.y << "), pointer " << e.pointerId << "}";
}
}  // namespace plat

namespace {

// The fixture hands these straight to the translator, so no window or SDL event queue is involved.
// The repeat flag is what marks a key-down that SDL sends again while the key is held.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// x and y are in SDL's window coordinates, measured from the top left with y growing downward. An
// expected y is therefore the window height minus this one.
SDL_Event button(Uint32 type, Uint8 b, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = b;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The position and the relative motion are given separately and are not checked against each
// other, so a test that sends several motions has to keep them consistent itself.
SDL_Event motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// Finger positions are fractions of the window from its top left corner, not pixels. In an 800 by
// 600 window, (0.25, 0.75) becomes x = 0.25 * 800 = 200 and y = (1 - 0.75) * 600 = 150.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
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
  // The first pair is the window size and the second the drawable size. Equal pairs give a scale
  // of 1, so the tests that keep this setup need just the y flip to work out their expected
  // positions.
  void SetUp() override { input.setSizes(800, 600, 800, 600); }

  // Each call starts an empty frame but uses the same translator. The result holds the events of
  // this call alone, while held buttons, fingers that are down and the last pointer position carry
  // over to the next call.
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
    // Three SDL events go in and two come out, because the repeated key-down in the middle is
    // dropped. The key name is printed on failure, since the loop shares one assertion among its
    // cases.
    EXPECT_EQ(feed({key(SDL_KEYDOWN, c.sdl), key(SDL_KEYDOWN, c.sdl, true), key(SDL_KEYUP, c.sdl)}),
              (std::vector<InputEvent>{InputEvent::keyDown(c.ours), InputEvent::keyUp(c.ours)}))
        << keyName(c.ours);
  }
  // Keys the game has no name for are left out.
  EXPECT_TRUE(feed({key(SDL_KEYDOWN, SDLK_CAPSLOCK), key(SDL_KEYUP, SDLK_KP_5)}).empty());
}

TEST_F(WindowInput, MouseMotionTurnsSdlsDownwardYIntoOursUpward) {
  // The second motion has no relative movement and yields no event. No button is held, so the
  // first gives a mouse move without a drag.
  EXPECT_EQ(feed({motion(100, 100, 7, 5), motion(100, 100, 0, 0)}),
            (std::vector<InputEvent>{InputEvent::mouseMove(7, -5)}));
  ASSERT_TRUE(input.pointerPosition().has_value());
  // The position is flipped against the window height: 600 - 100 = 500.
  EXPECT_EQ(*input.pointerPosition(), Vec2(100, 500));
  // Leaving the window empties the stored position, so a caller has to handle the case of no
  // pointer at all.
  feed({windowEvent(SDL_WINDOWEVENT_LEAVE)});
  EXPECT_FALSE(input.pointerPosition().has_value());
}

TEST_F(WindowInput, TheLeftButtonIsAlsoThePointerFromTheBottomLeftCorner) {
  // One press gives two events, the button first and then the pointer. With y flipped, 550 becomes
  // 600 - 550 = 50.
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 550)}),
            (std::vector<InputEvent>{InputEvent::mouseDown(0), InputEvent::pointerDown(50, 50)}));
  // The left button is still down from the previous feed, which is why this motion also drags. The
  // upward motion of -10 in SDL turns into +10.
  EXPECT_EQ(feed({motion(60, 540, 10, -10)}),
            (std::vector<InputEvent>{InputEvent::mouseMove(10, 10), InputEvent::pointerDrag(60, 60)}));
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 540)}),
            (std::vector<InputEvent>{InputEvent::mouseUp(0), InputEvent::pointerUp(60, 60)}));
  // With no button held, motion drags nothing.
  EXPECT_EQ(feed({motion(70, 530, 10, 10)}), (std::vector<InputEvent>{InputEvent::mouseMove(10, -10)}));
}

TEST_F(WindowInput, TheOtherButtonsAreButtonsOnly) {
  // Right is our button 1 and middle our button 2, whereas SDL numbers middle 2 and right 3, so
  // the mapping is not a plain subtraction. The motion between the presses gives no drag because
  // the left button is up, and the extra button X1 gives nothing.
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10),
                  motion(20, 20, 10, 10), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 20),
                  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 20, 20), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 20, 20)}),
            (std::vector<InputEvent>{InputEvent::mouseDown(1), InputEvent::mouseDown(2), InputEvent::mouseMove(10, -10),
                                     InputEvent::mouseUp(1), InputEvent::mouseUp(2)}));
}

// The fractions behind the expected positions are exact in binary, such as 0.875 * 800 = 700 and
// (1 - 0.875) * 600 = 75, so rounding does not disturb the comparison.
TEST_F(WindowInput, EveryFingerIsAPointerOfItsOwnFromOne) {
  // SDL's finger ids are arbitrary; ours count from 1 in the order the fingers
  // went down, whichever moves or lifts first.
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 7007, 0.25f, 0.75f), finger(SDL_FINGERDOWN, 42, 0.875f, 0.875f),
                  finger(SDL_FINGERMOTION, 42, 0.75f, 0.75f), finger(SDL_FINGERMOTION, 7007, 0.5f, 0.5f),
                  finger(SDL_FINGERUP, 42, 0.75f, 0.75f), finger(SDL_FINGERUP, 7007, 0.5f, 0.25f)}),
            (std::vector<InputEvent>{InputEvent::pointerDown(200, 150, 1), InputEvent::pointerDown(700, 75, 2),
                                     InputEvent::pointerDrag(600, 150, 2), InputEvent::pointerDrag(400, 300, 1),
                                     InputEvent::pointerUp(600, 150, 2), InputEvent::pointerUp(400, 450, 1)}));
  // Moves and lifts of fingers that are not down, and a second down of one
  // that is, say nothing.
  EXPECT_TRUE(feed({finger(SDL_FINGERMOTION, 7007, 0.1f, 0.1f), finger(SDL_FINGERUP, 99, 0.1f, 0.1f)}).empty());
  // Finger 5 is left down here on purpose: it holds id 1, so the finger on the other device in the
  // next step must get 2.
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 5, 0.6f, 0.6f)}),
            (std::vector<InputEvent>{InputEvent::pointerDown(400, 300, 1)}));
  // The same finger number on another touch device is another finger.
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, 2), finger(SDL_FINGERUP, 5, 0.5f, 0.5f, 2)}),
            (std::vector<InputEvent>{InputEvent::pointerDown(400, 300, 2), InputEvent::pointerUp(400, 300, 2)}));
  // The mouse copies SDL makes of touches are not counted twice.
  SDL_Event copy = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  // SDL marks a mouse event made from a touch with this device id. Letting it through would report
  // one touch both as a finger and as pointer 0.
  copy.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event copyMove = motion(10, 10, 3, 3);
  copyMove.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(feed({copy, copyMove}).empty());
}

TEST_F(WindowInput, AFingerTakesTheLowestFreeIdSoLiftedOnesAreReused) {
  // Both helpers return -1 unless exactly one event came out, so a dropped or doubled event fails
  // the comparison instead of passing unnoticed.
  auto downId = [&](SDL_FingerID f) {
    const auto events = feed({finger(SDL_FINGERDOWN, f, 0.5f, 0.5f)});
    return events.size() == 1 ? events[0].pointerId : -1;
  };
  auto upId = [&](SDL_FingerID f) {
    const auto events = feed({finger(SDL_FINGERUP, f, 0.5f, 0.5f)});
    return events.size() == 1 ? events[0].pointerId : -1;
  };
  EXPECT_EQ(downId(100), 1);
  EXPECT_EQ(downId(200), 2);
  EXPECT_EQ(downId(300), 3);
  EXPECT_EQ(upId(200), 2);
  EXPECT_EQ(downId(400), 2);  // the gap, not past the end
  EXPECT_EQ(upId(100), 1);
  EXPECT_EQ(upId(300), 3);
  // Finger 400 still holds 2, so the free ids are 1 and then 3.
  EXPECT_EQ(downId(500), 1);
  EXPECT_EQ(downId(600), 3);
  // The ids stay with their fingers however the others come and go.
  EXPECT_EQ(upId(400), 2);
  EXPECT_EQ(upId(600), 3);
  EXPECT_EQ(upId(500), 1);
  // All fingers are up by now, so counting starts from 1 again.
  EXPECT_EQ(downId(700), 1);
}

TEST_F(WindowInput, TheMouseStaysPointerZeroWhileFingersAreDown) {
  // The mouse press falls between two finger presses and uses up no finger id, so the second
  // finger gets 2. The drag at (610, 300) belongs to pointer 0 and the one at (300, 300) to finger
  // 1, although both are down together.
  EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 300),
                  finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), motion(610, 300, 10, 0),
                  finger(SDL_FINGERMOTION, 1, 0.375f, 0.5f), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 610, 300),
                  finger(SDL_FINGERUP, 2, 0.5f, 0.5f)}),
            (std::vector<InputEvent>{InputEvent::pointerDown(200, 300, 1), InputEvent::mouseDown(0),
                                     InputEvent::pointerDown(600, 300, 0), InputEvent::pointerDown(400, 300, 2),
                                     InputEvent::mouseMove(10, 0), InputEvent::pointerDrag(610, 300, 0),
                                     InputEvent::pointerDrag(300, 300, 1), InputEvent::mouseUp(0),
                                     InputEvent::pointerUp(610, 300, 0), InputEvent::pointerUp(400, 300, 2)}));
}

TEST_F(WindowInput, PositionsAndMotionAreInDrawablePixelsOnDenseScreens) {
  // The drawable is twice the window in each direction. The press at (100, 500) becomes x = 100 *
  // 2 = 200 and y = (600 - 500) * 2 = 200, and the relative motion of 10 becomes 20.
  input.setSizes(800, 600, 1600, 1200);
  EXPECT_EQ(feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 500), motion(110, 500, 10, 0)}),
            (std::vector<InputEvent>{InputEvent::mouseDown(0), InputEvent::pointerDown(200, 200),
                                     InputEvent::mouseMove(20, 0), InputEvent::pointerDrag(220, 200)}));
}

TEST_F(WindowInput, LosingTheFocusReleasesWhatIsHeld) {
  feed({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 560), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 560)});
  // The focus event carries no position, so the pointer is lifted at its last known place, (40,
  // 600 - 560). The buttons come first in the order of our numbers, then the pointer.
  EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}),
            (std::vector<InputEvent>{InputEvent::mouseUp(0), InputEvent::mouseUp(1), InputEvent::pointerUp(40, 40)}));
  // Nothing is left to release, and a late release of a button is not sent twice.
  EXPECT_TRUE(feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 560)}).empty());
}

TEST_F(WindowInput, LosingTheFocusLiftsEveryFingerWhereItLastWas) {
  // Finger 11 gets id 1 and moves from (200, 300) to (400, 450) before the focus goes. Its lift
  // must use the moved position, not the one where it went down.
  feed({finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f),
        finger(SDL_FINGERMOTION, 11, 0.5f, 0.25f), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 500)});
  // The pointers are lifted in the order of their ids: the mouse as 0, then the fingers.
  EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}),
            (std::vector<InputEvent>{InputEvent::mouseUp(0), InputEvent::pointerUp(100, 100, 0),
                                     InputEvent::pointerUp(400, 450, 1), InputEvent::pointerUp(600, 300, 2)}));
  // Their late moves and lifts are not sent, and the ids are free again.
  EXPECT_EQ(feed({finger(SDL_FINGERMOTION, 12, 0.7f, 0.5f), finger(SDL_FINGERUP, 11, 0.5f, 0.25f),
                  finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f)}),
            (std::vector<InputEvent>{InputEvent::pointerDown(400, 300, 1)}));
}

}  // namespace
