/*
 * Checks the text form of player input in both directions. Script text is parsed into frames of
 * events, a ReplaySource hands those frames out by number, and an InputState turns them into keys,
 * axes and pointer events. The other way, an InputRecorder writes frames as script lines, which
 * must parse back to the same events down to the bits of their floats. Malformed text and events
 * that can't be written must be refused with a precise reason, leaving an existing recording
 * untouched.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Takes the events by value and moves them in, so the expected frames below can be written as
// plain lists.
ScriptFrame at(int frame, std::vector<InputEvent> events) {
  return ScriptFrame{frame, InputFrame{std::move(events)}};
}

// A fresh file path under the test temp dir, removed when the test ends.
class ScriptFile : public ::testing::Test {
 protected:
  // The directory is named after the running test, so tests in this fixture don't share files. It
  // is emptied first because a run that was cut short never reached TearDown.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / (std::string("input_script_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path path(const std::string& name) const { return dir_ / name; }
  // Binary mode keeps line endings exactly as given on each platform. The stream is a temporary
  // that closes at the end of the statement, so the text is on disk before a test reads it.
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST(InputScript, ParsesEveryEventKindAroundCommentsAndBlankLines) {
  // Mixes what the parser must get past: tabs between words, lines of blanks only, comments with
  // and without text, and a last line with no newline. "#4 key E down" is wholly a comment, so
  // frame 4 must not appear in the result.
  const std::string text =
      "# opening of the first wave\n"
      "\n"
      "0 key W down          # accelerate\n"
      "0 mouse 1 down\n"
      "   \t  \n"
      "0\tmousemove  -3.5 2e1\n"
      "2 pointer down 100 40.25\n"
      "2 pointer drag 101 41\n"
      "2 pointer up 101 41   #\n"
      "2 pointer down 900 130 2\n"
      "2 pointer drag 901 131\t7   # a second finger\n"
      "2 pointer up 901 131 0\n"
      "3 click Canvas/Main Menu/Play Button   # trailing blanks and comment dropped\n"
      "3 key LeftShift up\n"
      "3 mouse 2 up\n"
      "#4 key E down\n"
      "5 key F12 down";  // no final newline
  // Lines with the same frame number are gathered into one ScriptFrame, and 2e1 is read as 20.
  // Pointer lines without an id equal events built without one.
  const std::vector<ScriptFrame> expected = {
      at(0, {InputEvent::keyDown(Key::W), InputEvent::mouseDown(1),
             InputEvent::mouseMove(-3.5f, 20)}),
      at(2, {InputEvent::pointerDown(100, 40.25f), InputEvent::pointerDrag(101, 41),
             InputEvent::pointerUp(101, 41), InputEvent::pointerDown(900, 130, 2),
             InputEvent::pointerDrag(901, 131, 7), InputEvent::pointerUp(901, 131, 0)}),
      at(3, {InputEvent::click("Canvas/Main Menu/Play Button"), InputEvent::keyUp(Key::LeftShift),
             InputEvent::mouseUp(2)}),
      at(5, {InputEvent::keyDown(Key::F12)}),
  };
  EXPECT_EQ(parseInputScript(text, "t.txt"), expected);
}

TEST(InputScript, SortsFramesAscendingAndKeepsTextOrderWithinAFrame) {
  // Frame 7 is split around frames 2 and 0. Sorting must not swap events of equal frame number: A
  // down has to stay ahead of A up, or the key would end up held.
  const std::string text =
      "7 key A down\n"
      "2 key E down\n"
      "7 key A up\n"
      "0 mousemove 1 1\n"
      "2 key E up\n"
      "7 key D down\n";
  const std::vector<ScriptFrame> expected = {
      at(0, {InputEvent::mouseMove(1, 1)}),
      at(2, {InputEvent::keyDown(Key::E), InputEvent::keyUp(Key::E)}),
      at(7, {InputEvent::keyDown(Key::A), InputEvent::keyUp(Key::A), InputEvent::keyDown(Key::D)}),
  };
  EXPECT_EQ(parseInputScript(text, "t.txt"), expected);
}

TEST(InputScript, AcceptsWindowsLineEndings) {
  // The carriage return must not stick to the last word. Otherwise "down" would not be recognised,
  // and the click path would end in a character that is not part of the button's name.
  EXPECT_EQ(parseInputScript("1 key E down\r\n1 click Hud/Enter Button\r\n", "t.txt"),
            (std::vector<ScriptFrame>{
                at(1, {InputEvent::keyDown(Key::E), InputEvent::click("Hud/Enter Button")})}));
}

TEST(InputScript, ClickTakesTheRestOfTheLineWithInnerSpacingKept) {
  // Object names may contain spaces, so a path is not split into words. Blanks around it go and
  // the comment ends it, while the double space after "Panel" and the space after "A/" stay.
  const auto frames = parseInputScript("4 click \t Root/Panel  A/ Button 2 \t# note\n", "t.txt");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].input.events, std::vector<InputEvent>{InputEvent::click("Root/Panel  A/ Button 2")});
}

TEST(InputScript, EmptyOrCommentOnlyTextHasNoFrames) {
  EXPECT_TRUE(parseInputScript("", "t.txt").empty());
  EXPECT_TRUE(parseInputScript("\n\n# nothing yet\n  # still nothing\n", "t.txt").empty());
}

TEST(InputScript, MalformedLineFailsNamingFileLineAndReason) {
  // Pairs a bad line with the whole message expected for it. Keys and event words are matched by
  // case, numbers must use up their whole word ("2x" and "1.5" as a frame fail), and values too
  // large for an int are refused rather than wrapped.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"3 key Q1 down", "input.txt:2: unknown key 'Q1'"},
      {"3 key e down", "input.txt:2: unknown key 'e'"},
      {"3 key E pressed", "input.txt:2: expected 'down' or 'up', got 'pressed'"},
      {"3 key E", "input.txt:2: incomplete line, expected 'F key NAME down|up'"},
      {"3 key E down now", "input.txt:2: unexpected 'now' after 'F key NAME down|up'"},
      {"3 mouse 3 down", "input.txt:2: unknown mouse button '3'"},
      {"3 mouse left down", "input.txt:2: unknown mouse button 'left'"},
      {"3 mouse 0 held", "input.txt:2: expected 'down' or 'up', got 'held'"},
      {"3 mousemove 1", "input.txt:2: incomplete line, expected 'F mousemove DX DY'"},
      {"3 mousemove 1 2x", "input.txt:2: bad mouse dy '2x'"},
      {"3 mousemove nan 0", "input.txt:2: mouse dx must be finite, got 'nan'"},
      {"3 mousemove 0 inf", "input.txt:2: mouse dy must be finite, got 'inf'"},
      {"3 pointer tap 1 2", "input.txt:2: expected 'down', 'drag' or 'up', got 'tap'"},
      {"3 pointer down 1,5 2", "input.txt:2: bad pointer x '1,5'"},
      {"3 pointer up 1", "input.txt:2: incomplete line, expected 'F pointer down|drag|up X Y [ID]'"},
      {"3 pointer up 1 2 3 4", "input.txt:2: unexpected '4' after 'F pointer down|drag|up X Y [ID]'"},
      {"3 pointer down 1 2 -1", "input.txt:2: negative pointer id '-1'"},
      {"3 pointer drag 1 2 1.5", "input.txt:2: bad pointer id '1.5'"},
      {"3 pointer up 1 2 one", "input.txt:2: bad pointer id 'one'"},
      {"3 pointer up 1 2 99999999999", "input.txt:2: bad pointer id '99999999999'"},
      {"3 click", "input.txt:2: click without an object path"},
      {"3 click   # just a comment", "input.txt:2: click without an object path"},
      {"3 press E", "input.txt:2: unknown event 'press'"},
      {"3 Key E down", "input.txt:2: unknown event 'Key'"},
      {"3", "input.txt:2: incomplete line, expected 'FRAME EVENT ...'"},
      {"x key E down", "input.txt:2: bad frame number 'x'"},
      {"1.5 key E down", "input.txt:2: bad frame number '1.5'"},
      {"-1 key E down", "input.txt:2: negative frame number '-1'"},
      {"99999999999 key E down", "input.txt:2: bad frame number '99999999999'"},
      {"2147483647 key E down",
       "input.txt:2: frame number '2147483647' is past the last frame a session can run, 2147483646"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("0 key W down\n") + c.line + "\n1 key W up\n";
    try {
      parseInputScript(text, "input.txt");
      // Reached only if nothing was thrown, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "parsed without error";
    } catch (const InputScriptError& e) {
      // The message is built as file, line and reason. The parts can also be read on their own, so
      // callers need not take the text apart.
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.file(), "input.txt");
      EXPECT_EQ(e.line(), 2);
    }
  }
}

TEST(InputScript, TheLastFrameASessionCanRunIsAccepted) {
  // One below the largest int. The largest itself would fit the type but is refused, as the table
  // of malformed lines shows.
  const auto frames = parseInputScript("2147483646 key E down\n", "input.txt");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].frame, kLastScriptFrame);
}

TEST(InputScript, ClicksAreListedWithTheirLinesForChecksAgainstTheScene) {
  const ReplaySource replay = ReplaySource::fromString(
      "# menu\n0 click MenuCanvas/MainMenu/Jogar\n\n5 key E down\n3 click  HUD/Radar Button  \n", "run.txt");
  ASSERT_EQ(replay.clicks().size(), 2u);
  EXPECT_EQ(replay.clicks()[0].path, "MenuCanvas/MainMenu/Jogar");
  EXPECT_EQ(replay.clicks()[0].line, 2);
  EXPECT_EQ(replay.clicks()[1].path, "HUD/Radar Button");
  EXPECT_EQ(replay.clicks()[1].line, 5);
  EXPECT_EQ(replay.clicks()[1].frame, 3);
  EXPECT_EQ(replay.sourceName(), "run.txt");
}

TEST(InputScript, LineNumbersCountBlankAndCommentLines) {
  try {
    parseInputScript("# header\n\n0 key W down\n   \n# more\n1 key W sideways\n", "run.txt");
    ADD_FAILURE() << "parsed without error";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(e.line(), 6);
    EXPECT_EQ(e.reason(), "expected 'down' or 'up', got 'sideways'");
  }
}

TEST_F(ScriptFile, ReplayLoadsFromFileAndNamesTheFileInErrors) {
  const fs::path good = path("good.txt");
  write(good, "1 key Space down\n");
  EXPECT_EQ(ReplaySource::fromFile(good).frames(),
            (std::vector<ScriptFrame>{at(1, {InputEvent::keyDown(Key::Space)})}));

  const fs::path bad = path("bad.txt");
  write(bad, "1 key Space down\n1 key Enter down\n");
  try {
    ReplaySource::fromFile(bad);
    ADD_FAILURE() << "loaded a malformed file";
  } catch (const InputScriptError& e) {
    // The path serves as the source name, so the message leads straight to the file. "Enter" is
    // not among the key names.
    EXPECT_EQ(std::string(e.what()), bad.string() + ":2: unknown key 'Enter'");
  }

  const fs::path missing = path("missing.txt");
  try {
    ReplaySource::fromFile(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(e.file(), missing.string());
    EXPECT_EQ(e.line(), 0);
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot open input script");
  }
}

TEST(ReplaySource, GivesEachFramesEventsInAnyOrderAndFinishesAfterTheLast) {
  ReplaySource replay = ReplaySource::fromString("4 key G down\n1 key E down\n1 key E up\n");
  EXPECT_EQ(replay.lastFrame(), 4);
  // Asking for frame 4 before frame 1 shows that next() looks a frame up by its number. It keeps
  // no position that an earlier call could have moved past.
  EXPECT_EQ(replay.next(4), (InputFrame{{InputEvent::keyDown(Key::G)}}));
  EXPECT_EQ(replay.next(1), (InputFrame{{InputEvent::keyDown(Key::E), InputEvent::keyUp(Key::E)}}));
  // Frames without events, past the end or below zero give an empty input and no error.
  EXPECT_TRUE(replay.next(0).empty());
  EXPECT_TRUE(replay.next(2).empty());
  EXPECT_TRUE(replay.next(5).empty());
  EXPECT_TRUE(replay.next(-3).empty());
  // Unlike next(), frameAt() tells a frame that is not in the script from one that is, by
  // returning null.
  EXPECT_EQ(replay.frameAt(3), nullptr);
  ASSERT_NE(replay.frameAt(4), nullptr);

  EXPECT_FALSE(replay.finished(0));
  // The last frame itself still has to be played, so a replay counts as finished only from the
  // frame after it.
  EXPECT_FALSE(replay.finished(4));
  EXPECT_TRUE(replay.finished(5));

  const ReplaySource empty = ReplaySource::fromString("# nothing\n");
  // With -1 as the last frame, the same rule makes an empty script finished at frame 0 already.
  EXPECT_EQ(empty.lastFrame(), -1);
  EXPECT_TRUE(empty.finished(0));
}

TEST(ReplaySource, HandBuiltFramesAreSortedMergedAndStrippedOfEmptyOnes) {
  // The two entries for frame 5 become one, with key down before key up as given. Frame 2 has no
  // events and disappears, so replays built by hand obey the same rules as parsed ones.
  const ReplaySource replay({at(5, {InputEvent::keyDown(Key::A)}), at(2, {}),
                             at(1, {InputEvent::mouseDown(0)}), at(5, {InputEvent::keyUp(Key::A)})});
  EXPECT_EQ(replay.frames(),
            (std::vector<ScriptFrame>{
                at(1, {InputEvent::mouseDown(0)}),
                at(5, {InputEvent::keyDown(Key::A), InputEvent::keyUp(Key::A)})}));
}

TEST(InputSource, LiveSourcesNeverFinishByDefault) {
  // Overrides next() alone, so the answers below come from the default finished() of InputSource.
  struct Idle final : InputSource {
    InputFrame next(int) override { return {}; }
  } idle;
  EXPECT_FALSE(idle.finished(0));
  EXPECT_FALSE(idle.finished(1'000'000));
}

// Floats that a fixed-precision writer would not bring back bit for bit.
const float kAwkward[] = {0.1f,
                          -0.0f,
                          1.0f / 3.0f,
                          16777217.0f,
                          1e-7f,
                          -123456.789f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::nextafter(1.0f, 2.0f)};

// A session for the round trips, covering extreme floats, clicks, several pointers, and the
// release of each key and mouse button. Its frames are ascending and none is empty, the form the
// parser returns, so the result can be compared directly.
std::vector<ScriptFrame> session() {
  std::vector<ScriptFrame> frames;
  int frame = 0;
  for (float v : kAwkward) {
    // Using each value with both signs, and in both event kinds that carry motion, also tests the
    // negative of the smallest and largest floats.
    frames.push_back(at(frame, {InputEvent::mouseMove(v, -v), InputEvent::pointerDrag(-v, v)}));
    // Leaves two quiet frames after each of these, so the recorder must write the frame numbers it
    // is given and not a running count. The eleven values take frames 0 to 30, and the next event
    // falls on 33.
    frame += 3;
  }
  frames.push_back(at(frame++, {InputEvent::keyDown(Key::LeftShift), InputEvent::keyDown(Key::W),
                                InputEvent::mouseDown(0), InputEvent::pointerDown(0.5f, 719.75f)}));
  frames.push_back(at(frame++, {InputEvent::click("Canvas/Vehicle Select/Slot 3/Choose"),
                                InputEvent::click("x"), InputEvent::pointerUp(0.5f, 719.75f)}));
  // Two fingers at once, the second with an id far past any real hand.
  frames.push_back(at(frame++, {InputEvent::pointerDown(170, 250, 1), InputEvent::pointerDown(920, 130, 2),
                                InputEvent::pointerDrag(171.5f, 249, 1), InputEvent::pointerUp(920, 130, 2),
                                InputEvent::pointerDrag(-0.0f, 0.1f, std::numeric_limits<int>::max())}));
  InputFrame allKeys;
  // Goes by number from 0 to kKeyCount - 1, so a key added to the enum within that range is tested
  // without a change here. One whose name did not parse back would fail the round trip.
  for (std::size_t i = 0; i < kKeyCount; ++i) allKeys.add(InputEvent::keyUp(static_cast<Key>(i)));
  for (int b = 0; b < kMouseButtonCount; ++b) allKeys.add(InputEvent::mouseUp(b));
  frames.push_back(at(frame, allKeys.events));
  return frames;
}

// Compares the stored form of a float: -0 and 0 are equal as numbers but differ in their sign bit.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

void expectBitIdentical(const std::vector<ScriptFrame>& got, const std::vector<ScriptFrame>& want) {
  // Must come first, since the loops index want by the sizes of got. A failure here ends this
  // helper, not the test that called it.
  ASSERT_EQ(got, want);  // pointer ids included
  // == on floats lets -0 pass for 0; the replay must give the very same bits.
  for (std::size_t i = 0; i < got.size(); ++i)
    for (std::size_t j = 0; j < got[i].input.events.size(); ++j) {
      const Vec2 g = got[i].input.events[j].value, w = want[i].input.events[j].value;
      EXPECT_EQ(bits(g.x), bits(w.x)) << "frame " << got[i].frame << " event " << j;
      EXPECT_EQ(bits(g.y), bits(w.y)) << "frame " << got[i].frame << " event " << j;
    }
}

TEST(InputRecorder, RecordedSessionParsesBackToIdenticalFrames) {
  InputRecorder recorder;
  const std::vector<ScriptFrame> frames = session();
  int frame = 0;
  for (const ScriptFrame& f : frames) {
    // Passes the frames between two entries as empty input, as a game loop would that records each
    // frame. Afterwards frame is one past the entry just written.
    for (; frame < f.frame; ++frame) recorder.record(frame, {});  // quiet frames write nothing
    recorder.record(frame++, f.input);
  }
  expectBitIdentical(parseInputScript(recorder.text(), "rec.txt"), frames);
}

TEST(InputRecorder, WritesOneScriptLinePerEvent) {
  InputRecorder recorder;
  recorder.record(0, InputFrame{{InputEvent::keyDown(Key::Escape), InputEvent::mouseMove(0.1f, -2)}});
  recorder.record(1, {});
  recorder.record(12, InputFrame{{InputEvent::mouseUp(1), InputEvent::pointerDown(3, 4.5f),
                                  InputEvent::click("Hud/Pause Button")}});
  // The last event names id 0 explicitly, yet its line must come out without an id. The ids 1 and
  // 12 are written at the end of theirs.
  recorder.record(13, InputFrame{{InputEvent::pointerDown(170, 250, 1), InputEvent::pointerDrag(920, 130, 12),
                                  InputEvent::pointerUp(3, 4.5f, 0)}});
  EXPECT_EQ(recorder.text(),
            "0 key Escape down\n"
            "0 mousemove 0.1 -2\n"
            "12 mouse 1 up\n"
            "12 pointer down 3 4.5\n"
            "12 click Hud/Pause Button\n"
            "13 pointer down 170 250 1\n"
            "13 pointer drag 920 130 12\n"
            "13 pointer up 3 4.5\n");
}

// Scripts and recordings from before pointers had ids: they mean pointer 0,
// and recording what they replay writes them again byte for byte.
TEST(InputRecorder, ScriptsWithoutPointerIdsReplayAsPointerZeroAndRecordUnchanged) {
  // The numbers are already in the form the recorder writes, for example 170.5 and not 170.50,
  // which the comparison of the whole text depends on.
  const std::string old =
      "0 key E down\n"
      "4 pointer down 170 250\n"
      "5 pointer drag 170.5 251.25\n"
      "9 pointer up 170.5 251.25\n"
      "9 click UI/EnterButton\n";
  const ReplaySource replay = ReplaySource::fromString(old);
  for (const ScriptFrame& f : replay.frames())
    for (const InputEvent& e : f.input.events) EXPECT_EQ(e.pointerId, 0) << "frame " << f.frame;
  InputRecorder recorder;
  for (const ScriptFrame& f : replay.frames()) recorder.record(f.frame, f.input);
  EXPECT_EQ(recorder.text(), old);

  // An explicit id 0 is the same pointer, and is written the old way.
  const auto explicitZero = parseInputScript("4 pointer down 170 250 0\n", "t.txt");
  // Leaving the id out and writing 0 must give equal events, as the recorder drops the 0 and could
  // not bring back a difference.
  EXPECT_EQ(explicitZero, parseInputScript("4 pointer down 170 250\n", "t.txt"));
  // Another id is another pointer: it compares unequal.
  EXPECT_NE(parseInputScript("4 pointer down 170 250 1\n", "t.txt"), explicitZero);
}

TEST(InputRecorder, RefusesEventsThatWouldNotReplayAndKeepsItsText) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each of these would be lost or changed on the way through text. A "#" would start a comment, a
  // newline would split the line, outer blanks would be trimmed, and the parser refuses an empty
  // path, nan, infinity and negative ids. Button 3 and the key one past the last have no name to
  // be written by.
  const InputEvent bad[] = {
      InputEvent::click(""),
      InputEvent::click("Menu/Play # now"),
      InputEvent::click("Menu/Play\nButton"),
      InputEvent::click(" Menu/Play"),
      InputEvent::click("Menu/Play\t"),
      InputEvent::mouseMove(nan, 0),
      InputEvent::pointerDown(0, inf),
      InputEvent::pointerDrag(1, 2, -1),
      InputEvent::mouseDown(3),
      InputEvent::keyDown(static_cast<Key>(kKeyCount)),
  };
  InputRecorder recorder;
  recorder.record(0, InputFrame{{InputEvent::keyDown(Key::W)}});
  const std::string before = recorder.text();
  for (const InputEvent& e : bad) {
    EXPECT_FALSE(isScriptable(e));
    // The valid S event stands ahead of the bad one. A recorder that wrote events one at a time
    // would leave its line behind, so the whole frame must be checked before anything is added.
    EXPECT_THROW(recorder.record(1, InputFrame{{InputEvent::keyDown(Key::S), e}}),
                 std::invalid_argument);
    EXPECT_EQ(recorder.text(), before);
  }
  // A good event does not help if the frame number is negative, because the parser would refuse
  // that line.
  EXPECT_THROW(recorder.record(-1, InputFrame{{InputEvent::keyDown(Key::S)}}), std::invalid_argument);
  EXPECT_EQ(recorder.text(), before);
}

TEST_F(ScriptFile, SavedRecordingReplaysTheSameFrames) {
  InputRecorder recorder;
  const std::vector<ScriptFrame> frames = session();
  // Here the quiet frames are not passed at all: the recorder accepts gaps in the frame numbers.
  for (const ScriptFrame& f : frames) recorder.record(f.frame, f.input);
  const fs::path file = path("session.txt");
  ASSERT_TRUE(recorder.saveTo(file));
  expectBitIdentical(ReplaySource::fromFile(file).frames(), frames);

  // A file that can't be opened is reported through the return value, so callers have to check it.
  EXPECT_FALSE(recorder.saveTo(path("no such dir") / "session.txt"));
}

TEST(ReplaySource, DrivesInputStateFrameByFrame) {
  ReplaySource replay = ReplaySource::fromString(
      "0 key W down\n"
      "0 mousemove 4 -2\n"
      "0 mousemove 1 0\n"
      "1 key D down\n"
      "1 mouse 0 down\n"
      "3 key W up\n"
      "3 key A down\n"
      "3 click Hud/Enter Button\n"
      "4 key E down\n"
      "4 key E up\n"
      "4 mouse 0 up\n",
      "drive.txt");
  // What InputState must answer in one frame. Pressed and released hold only for the frame of the
  // change, held lasts from one to the other, and the mouse axes cover a single frame's motion.
  struct Expect {
    bool wPressed, wHeld, wReleased;
    float horizontal, vertical, mouseX, mouseY;
    bool fireHeld, enterPressed;
    std::size_t pointerEvents;
  };
  // In frame 0 the two moves add up to (5, -2), which the mouse axes report as 0.5 and -0.2. Frame
  // 2 has no events, so W, D and the button stay held but W no longer counts as pressed. In frame
  // 3 A joins D, so Horizontal cancels to 0, W's release takes Vertical to 0, and the click
  // arrives as one pointer event. Frame 5 lies past the script and shows the state at rest.
  const Expect expect[] = {
      /*0*/ {true, true, false, 0, 1, 0.5f, -0.2f, false, false, 0},
      /*1*/ {false, true, false, 1, 1, 0, 0, true, false, 0},
      /*2*/ {false, true, false, 1, 1, 0, 0, true, false, 0},
      /*3*/ {false, false, true, 0, 0, 0, 0, true, false, 1},
      /*4*/ {false, false, false, 0, 0, 0, 0, false, true, 0},
      /*5*/ {false, false, false, 0, 0, 0, 0, false, false, 0},
  };
  InputState in;
  int frame = 0;
  for (const Expect& e : expect) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Asked before the frame is played: false up to and including frame 4, which still has events
    // to deliver.
    EXPECT_EQ(replay.finished(frame), frame > 4);
    // The frame's events must go in before any query, since the answers below are about the frame
    // begun last.
    in.beginFrame(replay.next(frame));
    EXPECT_EQ(in.keyPressed(Key::W), e.wPressed);
    EXPECT_EQ(in.keyHeld(Key::W), e.wHeld);
    EXPECT_EQ(in.keyReleased(Key::W), e.wReleased);
    EXPECT_EQ(in.axisRaw("Horizontal"), e.horizontal);
    EXPECT_EQ(in.axisRaw("Vertical"), e.vertical);
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), e.mouseX);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), e.mouseY);
    EXPECT_EQ(in.mouseButton(0), e.fireHeld);
    EXPECT_EQ(in.keyPressed(Key::E), e.enterPressed);
    // E goes down and up within frame 4, so it counts as pressed there and yet is never held at
    // the time of asking. Code that only tests for held keys would miss such a tap.
    EXPECT_FALSE(in.keyHeld(Key::E));
    EXPECT_EQ(in.pointerEvents().size(), e.pointerEvents);
    ++frame;
  }
}

}  // namespace
}  // namespace plat
