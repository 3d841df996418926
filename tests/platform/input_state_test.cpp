/*
 * Feeds hand-built event lists to an InputState one frame at a time and queries it after each
 * beginFrame. Pressed and released are edges that last one frame, while held is a level that
 * carries over, so an empty frame is how a test lets time pass. Axes, mouse movement and pointer
 * events are read from the same frame and held state. The key name lookups and event equality need
 * no state and are checked on their own.
 */
#include "platform/input.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace plat {
namespace {

InputFrame frameOf(std::vector<InputEvent> events) { return InputFrame{std::move(events)}; }

TEST(KeyNames, ScriptNamesMapToTheirKeys) {
  const struct {
    std::string_view name;
    Key key;
  } cases[] = {
      {"E", Key::E},         {"R", Key::R},         {"T", Key::T},
      {"G", Key::G},         {"Escape", Key::Escape}, {"LeftShift", Key::LeftShift},
      {"Space", Key::Space}, {"W", Key::W},         {"A", Key::A},
      {"S", Key::S},         {"D", Key::D},         {"Up", Key::Up},
      {"Down", Key::Down},   {"Left", Key::Left},   {"Right", Key::Right},
      {"Q", Key::Q},         {"Z", Key::Z},         {"0", Key::Num0},
      {"9", Key::Num9},      {"Return", Key::Return}, {"Tab", Key::Tab},
      {"F1", Key::F1},       {"F12", Key::F12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Both directions are checked because they are separate lookups. The digits show why:
    // Key::Num0 is named "0", not after its enumerator.
    EXPECT_EQ(keyFromName(c.name), c.key);
    EXPECT_EQ(keyName(c.key), c.name);
  }
}

TEST(KeyNames, EveryKeyHasADistinctNameThatLeadsBackToIt) {
  std::set<std::string_view> seen;
  // Walks the enum by number, so key values must run without gaps from 0 to kKeyCount - 1.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    const std::string_view name = keyName(key);
    ASSERT_FALSE(name.empty()) << "key " << i;
    // The set holds views, not copies, so the text behind keyName has to stay alive for the whole
    // loop.
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
    EXPECT_EQ(keyFromName(name), key) << name;
  }
  // One past the last key must give an empty name instead of reading out of range.
  EXPECT_EQ(keyName(static_cast<Key>(kKeyCount)), "");
}

TEST(KeyNames, UnknownOrMiscasedNamesAreRejected) {
  // Near misses, since matching is exact: wrong case, inner or outer spaces, and "Q1" or "10",
  // which would pass if a valid prefix were enough.
  for (std::string_view name : {"", "e", "escape", "Q1", "F13", "Left Shift", " E", "E ", "10"})
    EXPECT_EQ(keyFromName(name), std::nullopt) << "'" << name << "'";
}

TEST(InputState, KeyIsPressedOnlyInItsFrameAndHeldUntilReleased) {
  InputState in;
  in.beginFrame(frameOf({InputEvent::keyDown(Key::W)}));
  EXPECT_TRUE(in.keyPressed(Key::W));
  EXPECT_TRUE(in.keyHeld(Key::W));
  EXPECT_FALSE(in.keyReleased(Key::W));
  EXPECT_FALSE(in.keyHeld(Key::S));

  // A frame without events ends the press but must leave the held state alone.
  in.beginFrame({});
  EXPECT_FALSE(in.keyPressed(Key::W));
  EXPECT_TRUE(in.keyHeld(Key::W));

  in.beginFrame(frameOf({InputEvent::keyUp(Key::W)}));
  EXPECT_FALSE(in.keyPressed(Key::W));
  EXPECT_FALSE(in.keyHeld(Key::W));
  EXPECT_TRUE(in.keyReleased(Key::W));

  in.beginFrame({});
  EXPECT_FALSE(in.keyReleased(Key::W));
}

TEST(InputState, TapWithinOneFrameIsPressedAndReleasedButNotHeld) {
  InputState in;
  // Edges have to be recorded per event. Comparing the held state before and after the frame would
  // see "up" both times and lose the tap.
  in.beginFrame(frameOf({InputEvent::keyDown(Key::E), InputEvent::keyUp(Key::E)}));
  EXPECT_TRUE(in.keyPressed(Key::E));
  EXPECT_TRUE(in.keyReleased(Key::E));
  EXPECT_FALSE(in.keyHeld(Key::E));

  // Up then down in one frame: released and pressed again, held afterwards.
  in.beginFrame(frameOf({InputEvent::keyDown(Key::T)}));
  // The mirror case: T is held before and after, so only the events themselves show the release
  // and the new press.
  in.beginFrame(frameOf({InputEvent::keyUp(Key::T), InputEvent::keyDown(Key::T)}));
  EXPECT_TRUE(in.keyReleased(Key::T));
  EXPECT_TRUE(in.keyPressed(Key::T));
  EXPECT_TRUE(in.keyHeld(Key::T));
}

TEST(InputState, KeyRepeatWhileHeldIsNotANewPressAndStrayUpIsNotARelease) {
  InputState in;
  in.beginFrame(frameOf({InputEvent::keyDown(Key::G)}));
  // G is already down, so further downs, even two in one frame, make no new press edge.
  in.beginFrame(frameOf({InputEvent::keyDown(Key::G), InputEvent::keyDown(Key::G)}));
  EXPECT_FALSE(in.keyPressed(Key::G));
  EXPECT_TRUE(in.keyHeld(Key::G));

  // R was never down, so its up changes nothing, and G stays held beside it.
  in.beginFrame(frameOf({InputEvent::keyUp(Key::R)}));
  EXPECT_FALSE(in.keyReleased(Key::R));
  EXPECT_TRUE(in.keyHeld(Key::G));
}

TEST(InputState, MouseButtonsTrackHeldPressedAndReleasedAndIgnoreUnknownButtons) {
  InputState in;
  // Buttons 7 and -1 are out of range: their events are dropped, and asking for them later reads
  // false.
  in.beginFrame(frameOf({InputEvent::mouseDown(0), InputEvent::mouseDown(2),
                         InputEvent::mouseDown(7), InputEvent::mouseDown(-1)}));
  EXPECT_TRUE(in.mouseButton(0));
  EXPECT_TRUE(in.mouseButtonPressed(0));
  EXPECT_FALSE(in.mouseButton(1));
  EXPECT_TRUE(in.mouseButton(2));
  EXPECT_FALSE(in.mouseButton(7));
  EXPECT_FALSE(in.mouseButton(-1));
  EXPECT_FALSE(in.mouseButtonPressed(3));

  // Only button 2 goes up. Button 0 gets no event, so it stays held but is no longer freshly
  // pressed.
  in.beginFrame(frameOf({InputEvent::mouseUp(2)}));
  EXPECT_TRUE(in.mouseButton(0));
  EXPECT_FALSE(in.mouseButtonPressed(0));
  EXPECT_FALSE(in.mouseButton(2));
  EXPECT_TRUE(in.mouseButtonReleased(2));

  // Buttons are not keys: they keep working without a keyboard.
  in.setKeyboardPresent(false);
  EXPECT_TRUE(in.mouseButton(0));
}

TEST(InputState, MouseDeltaSumsWithinAFrameAndResetsOnTheNext) {
  InputState in;
  // Moves add up per component: 3 + 1.5 = 4.5 and -2 + 6 = 4. The expected axis values follow from
  // a default sensitivity of 0.1, giving 0.45 and 0.4.
  in.beginFrame(frameOf({InputEvent::mouseMove(3, -2), InputEvent::mouseMove(1.5f, 6)}));
  EXPECT_EQ(in.mouseDelta(), Vec2(4.5f, 4));
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.45f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 0.4f);
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse X"), 0.45f);

  // Sensitivity is applied when the axis is read, not when the move arrives, so the same frame now
  // gives 4.5 * 2 = 9 and 4 * 2 = 8.
  in.setMouseSensitivity(2);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 9);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 8);

  in.beginFrame({});
  EXPECT_EQ(in.mouseDelta(), Vec2(0, 0));
  EXPECT_EQ(in.axis("Mouse X"), 0);
  EXPECT_EQ(in.axis("Mouse Y"), 0);
}

TEST(InputState, KeyAxesReadMinusOneZeroOrOneFromHeldKeys) {
  const struct {
    std::vector<Key> held;
    float horizontal, vertical;
  } cases[] = {
      {{}, 0, 0},
      {{Key::A}, -1, 0},
      {{Key::Left}, -1, 0},
      {{Key::D}, 1, 0},
      {{Key::Right}, 1, 0},
      {{Key::A, Key::Left}, -1, 0},
      {{Key::A, Key::D}, 0, 0},
      {{Key::Left, Key::D}, 0, 0},
      {{Key::W}, 0, 1},
      {{Key::Up}, 0, 1},
      {{Key::S}, 0, -1},
      {{Key::Down}, 0, -1},
      {{Key::W, Key::Down}, 0, 0},
      {{Key::W, Key::D}, 1, 1},
      {{Key::S, Key::Left, Key::Space}, -1, -1},
  };
  // Each direction counts once however many of its keys are down: A with Left is -1, not -2.
  // Opposite directions cancel even across key pairs, as Left with D gives 0.
  for (const auto& c : cases) {
    InputState in;
    InputFrame f;
    for (Key k : c.held) f.add(InputEvent::keyDown(k));
    in.beginFrame(f);
    in.beginFrame({});  // held, no longer pressed
    std::string trace;
    for (Key k : c.held) trace += std::string(keyName(k)) + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(in.axisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(in.axisRaw("Vertical"), c.vertical);
    // axis must equal axisRaw at once: key axes jump to their full value with no ramp over frames.
    EXPECT_EQ(in.axis("Horizontal"), c.horizontal);
    EXPECT_EQ(in.axis("Vertical"), c.vertical);
  }
}

TEST(InputState, UnknownAxisNamesReadZeroEvenWithInputActive) {
  InputState in;
  // D, W and a moving mouse are all active, so a lookup that ignored case or spaces would return
  // something other than 0.
  in.beginFrame(frameOf({InputEvent::keyDown(Key::D), InputEvent::keyDown(Key::W),
                         InputEvent::mouseMove(50, 50)}));
  for (std::string_view name : {"horizontal", "Mouse x", "MouseX", "Jump", "", "Vertical "}) {
    EXPECT_EQ(in.axisRaw(name), 0) << "'" << name << "'";
    EXPECT_EQ(in.axis(name), 0) << "'" << name << "'";
  }
  // Shows that the input really was active, so the zeros above come from the names.
  EXPECT_EQ(in.axis("Horizontal"), 1);
}

TEST(InputState, UnknownAxisIsWarnedAboutOncePerName) {
  CaptureSink log;
  CaptureSink::Scope scope(log);
  InputState in;
  // "Fire1" is asked for six times and "Jump" three, yet each warns once. The record of warned
  // names therefore outlives beginFrame and is shared by axis and axisRaw.
  for (int frame = 0; frame < 3; ++frame) {
    in.beginFrame({});
    in.axis("Fire1");
    in.axisRaw("Fire1");
    in.axis("Jump");
    in.axis("Horizontal");
    in.axis("Mouse X");
  }
  EXPECT_EQ(log.count(LogLevel::warning), 2u);
  EXPECT_EQ(log.count(LogLevel::warning, "'Fire1'"), 1u);
  EXPECT_EQ(log.count(LogLevel::warning, "'Jump'"), 1u);
  // Counts entries of every level, so the valid names must have logged nothing at all.
  EXPECT_EQ(log.entries().size(), 2u);
}

TEST(InputState, WithoutKeyboardEveryKeyQueryReadsFalseAndEventsStillTrack) {
  InputState in;
  EXPECT_TRUE(in.keyboardPresent());
  in.setKeyboardPresent(false);
  EXPECT_FALSE(in.keyboardPresent());

  // These events arrive while the keyboard is marked absent. They are still recorded; only the
  // answers are masked.
  in.beginFrame(frameOf({InputEvent::keyDown(Key::Escape), InputEvent::keyDown(Key::D),
                         InputEvent::keyDown(Key::E), InputEvent::keyUp(Key::E),
                         InputEvent::mouseMove(10, 0)}));
  EXPECT_FALSE(in.keyPressed(Key::Escape));
  EXPECT_FALSE(in.keyHeld(Key::Escape));
  EXPECT_FALSE(in.keyHeld(Key::D));
  EXPECT_FALSE(in.keyReleased(Key::E));
  EXPECT_EQ(in.axisRaw("Horizontal"), 0);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1);  // the mouse is not a keyboard

  // No new frame begins here, so the edges and held keys of the current one show through as soon
  // as the mask is lifted.
  in.setKeyboardPresent(true);
  EXPECT_TRUE(in.keyPressed(Key::Escape));
  EXPECT_TRUE(in.keyHeld(Key::D));
  EXPECT_EQ(in.axisRaw("Horizontal"), 1);
}

TEST(InputState, PointerEventsAreTheFramesPointerAndClickEventsInOrder) {
  InputState in;
  in.beginFrame(frameOf({InputEvent::pointerDown(10, 20), InputEvent::keyDown(Key::E),
                         InputEvent::pointerDrag(12, 25), InputEvent::mouseMove(2, 5),
                         InputEvent::click("Canvas/Pause Panel/Resume"),
                         InputEvent::mouseDown(0), InputEvent::pointerUp(12, 25)}));
  // Key, mouse move and mouse button events are filtered out. The click counts as a pointer event
  // and keeps its place between the drag and the up.
  const std::vector<InputEvent> expected = {
      InputEvent::pointerDown(10, 20), InputEvent::pointerDrag(12, 25),
      InputEvent::click("Canvas/Pause Panel/Resume"), InputEvent::pointerUp(12, 25)};
  EXPECT_EQ(in.pointerEvents(), expected);
  for (const InputEvent& e : in.pointerEvents()) EXPECT_TRUE(e.isPointer());

  // A frame with no pointer events must empty the list, or old clicks would be handled again.
  in.beginFrame(frameOf({InputEvent::keyUp(Key::E)}));
  EXPECT_TRUE(in.pointerEvents().empty());
}

TEST(InputEvent, EventsOfOneKindCompareByTheirOwnData) {
  EXPECT_EQ(InputEvent::keyDown(Key::W), InputEvent::keyDown(Key::W));
  EXPECT_NE(InputEvent::keyDown(Key::W), InputEvent::keyUp(Key::W));
  EXPECT_NE(InputEvent::keyDown(Key::W), InputEvent::keyDown(Key::S));
  EXPECT_NE(InputEvent::mouseDown(0), InputEvent::mouseDown(1));
  // Equal coordinates are not enough: the kind is part of the comparison.
  EXPECT_NE(InputEvent::pointerDown(1, 2), InputEvent::pointerDrag(1, 2));
  EXPECT_NE(InputEvent::pointerUp(1, 2), InputEvent::pointerUp(1, 3));
  EXPECT_NE(InputEvent::click("a/b"), InputEvent::click("a/c"));
  EXPECT_FALSE(InputEvent::mouseMove(1, 1).isPointer());
  EXPECT_FALSE(InputEvent::keyDown(Key::E).isPointer());
}

}  // namespace
}  // namespace plat
