// Input scripts: the text form of a sequence of input frames, used both to
// replay a recorded session and to drive the game from a hand-written script.
//
// One event per line; `#` starts a comment (whole line or trailing); blank
// lines are ignored. Fields are separated by spaces or tabs.
//
//   F key NAME down|up          NAME as keyName() gives it (E, LeftShift, F1, ...)
//   F mouse 0|1|2 down|up
//   F mousemove DX DY           pixels, +y up
//   F pointer down|drag|up X Y [ID]
//                               screen pixels, origin bottom-left; ID is the
//                               pointer (a whole number from 0, 0 when left
//                               out), and a recorder leaves out ID 0
//   F click OBJECT_PATH         the rest of the line, trimmed; may hold '/' and spaces
//
// F is the frame (from 0) before which the event applies. Lines need not be in
// frame order: frames are sorted ascending and the events of one frame keep
// their order in the text. Numbers are decimal; a recorder writes floats in
// their shortest exact form, so a recorded session reads back bit for bit.
// A line that does not fit this grammar fails the whole load; nothing is guessed.
#pragma once

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace plat {

// A script that could not be loaded. what() reads "file:line: reason", or
// "file: reason" for a failure that concerns the whole file (line() == 0).
class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(std::string file, int line, std::string reason);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// The last frame a script may name. Frames are ints, and a headless replay
// runs one frame past its last event, which must be an int too.
inline constexpr int kLastScriptFrame = std::numeric_limits<int>::max() - 1;

// The events of one frame of a script.
struct ScriptFrame {
  int frame = 0;
  InputFrame input;
  bool operator==(const ScriptFrame&) const = default;
};

// Parses a script into its non-empty frames, ascending by frame with no frame
// twice. `sourceName` names the text in error messages (usually its file
// name). Throws InputScriptError on the first malformed line.
std::vector<ScriptFrame> parseInputScript(std::string_view text, std::string_view sourceName);

// A click event and the line it was written on, for checks that need the
// scene (does its path name a UI element?).
struct ScriptClick {
  int frame = 0;
  std::string path;
  int line = 0;
};
// The same parse, also listing the script's clicks in text order.
std::vector<ScriptFrame> parseInputScript(std::string_view text, std::string_view sourceName,
                                          std::vector<ScriptClick>& clicks);

// True when `e` can be written as a script line that reads back equal: known
// key, button 0..2, finite numbers, a pointer id from 0, and a click path that
// is non-empty, has no '#' or line break and no leading or trailing blank.
bool isScriptable(const InputEvent& e);

// Appends the script line of `e` at `frame` (with its newline) to `out`.
// Throws std::invalid_argument when !isScriptable(e) or frame < 0.
void appendScriptLine(std::string& out, int frame, const InputEvent& e);

// Plays a script back. Stateless between calls: any frame can be asked for in
// any order, so a replay can be restarted or scrubbed.
class ReplaySource final : public InputSource {
 public:
  ReplaySource() = default;
  explicit ReplaySource(std::vector<ScriptFrame> frames);

  static ReplaySource fromString(std::string_view text, std::string_view sourceName = "<script>");
  // Throws InputScriptError naming the file when it cannot be read (a
  // folder, a missing file) or parsed.
  static ReplaySource fromFile(const std::filesystem::path& path);

  // The script's events for `frame`, or an empty frame.
  InputFrame next(int frame) override;
  // True when no event remains at `frame` or later.
  bool finished(int frame) const override;

  // The same lookup without copying; nullptr for a frame without events.
  const InputFrame* frameAt(int frame) const;
  // The last frame that has events, or -1 for an empty script.
  int lastFrame() const { return frames_.empty() ? -1 : frames_.back().frame; }
  const std::vector<ScriptFrame>& frames() const { return frames_; }
  // The clicks of a script read from text, with their lines; empty for a
  // hand-built list of frames.
  const std::vector<ScriptClick>& clicks() const { return clicks_; }
  // The name the script was read under ("<script>" for a hand-built one).
  const std::string& sourceName() const { return sourceName_; }

 private:
  std::vector<ScriptFrame> frames_;  // ascending, unique frames
  std::vector<ScriptClick> clicks_;
  std::string sourceName_ = "<script>";
};

// Writes the frames of a live session as a script that replays it exactly.
class InputRecorder {
 public:
  // Appends `input`'s events at `frame`; an empty frame writes nothing. Frames
  // are normally recorded in increasing order, but the script form tolerates
  // any order. Throws std::invalid_argument, recording nothing of this frame,
  // if an event cannot be written (see isScriptable) or frame < 0.
  void record(int frame, const InputFrame& input);

  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }
  // Writes text() to `path`, replacing the file. False when it cannot be written.
  bool saveTo(const std::filesystem::path& path) const;

 private:
  std::string text_;
};

}  // namespace plat
