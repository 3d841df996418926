/*
 * Reads and writes the text form of input, one event per line, and replays it by frame number.
 * Parsing splits each line into Fields, lets a LineParser check it and build the event, then
 * groups events into ascending frames; a bad line throws InputScriptError with its source and line
 * number. ReplaySource normalises such frames and looks them up by number. In the other direction
 * InputRecorder appends lines through appendScriptLine, with isScriptable refusing events that the
 * parser could not read back, so the two sides have to change together.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace plat {

namespace {

// Counting '\r' as blank lets files with CRLF line ends parse like those with plain '\n'.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// Splits a line into blank-separated fields, remembering where each begins so
// that a click can take the untouched rest of the line.
struct Fields {
  // The line and its items are views into the caller's text, which has to outlive this object.
  std::string_view line;
  std::vector<std::string_view> items;
  std::vector<std::size_t> offsets;

  explicit Fields(std::string_view l) : line(l) {
    std::size_t pos = 0;
    while (true) {
      pos = line.find_first_not_of(kBlanks, pos);
      if (pos == std::string_view::npos) break;
      // For "5 key W down" the loop stores the offsets 0, 2, 6 and 8, each matching the item at
      // the same index.
      std::size_t end = line.find_first_of(kBlanks, pos);
      if (end == std::string_view::npos) end = line.size();
      items.push_back(line.substr(pos, end - pos));
      offsets.push_back(pos);
      pos = end;
    }
  }
  // Keeps blanks inside the rest but not around it: field 2 of "7 click  Root/My Button " gives
  // "Root/My Button". A field past the end gives an empty view.
  std::string_view restFrom(std::size_t field) const {
    return field < items.size() ? trim(line.substr(offsets[field])) : std::string_view{};
  }
};

std::string quoted(std::string_view s) {
  // Appended piecewise: GCC 12 at -O3 raises a false -Wrestrict on "'" + std::string(s).
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  out += s;
  out += '\'';
  return out;
}

// Checks the fields of one line. Its methods either return a valid value or throw through fail, so
// callers need no error paths of their own.
class LineParser {
 public:
  LineParser(std::string_view source, int line) : source_(source), line_(line) {}

  // Being [[noreturn]], it lets downUp and event end on a call to fail without a return value.
  [[noreturn]] void fail(std::string reason) const {
    throw InputScriptError(std::string(source_), line_, std::move(reason));
  }

  int frame(std::string_view s) const {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Requiring the whole field to be consumed rejects "12x", which from_chars alone would read as
    // 12; a number too large for int arrives here as an error code.
    if (ec != std::errc() || end != s.data() + s.size()) fail("bad frame number " + quoted(s));
    if (value < 0) fail("negative frame number " + quoted(s));
    if (value > kLastScriptFrame)
      fail("frame number " + quoted(s) + " is past the last frame a session can run, " +
           std::to_string(kLastScriptFrame));
    return value;
  }

  int pointerId(std::string_view s) const {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) fail("bad pointer id " + quoted(s));
    if (value < 0) fail("negative pointer id " + quoted(s));
    return value;
  }

  float number(std::string_view s, std::string_view what) const {
    float value = 0;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size())
      fail("bad " + std::string(what) + " " + quoted(s));
    // from_chars also accepts "inf" and "nan", which would otherwise pass as coordinates or
    // deltas.
    if (!std::isfinite(value)) fail(std::string(what) + " must be finite, got " + quoted(s));
    return value;
  }

  bool downUp(std::string_view s) const {
    if (s == "down") return true;
    if (s == "up") return false;
    fail("expected 'down' or 'up', got " + quoted(s));
  }

  // Demands exactly count fields, counting the frame number and the event word; when there are too
  // many, the message quotes the first surplus one.
  void arity(const Fields& f, std::size_t count, std::string_view usage) const {
    if (f.items.size() < count) fail("incomplete line, expected '" + std::string(usage) + "'");
    if (f.items.size() > count)
      fail("unexpected " + quoted(f.items[count]) + " after '" + std::string(usage) + "'");
  }

  // Needs at least two fields, which parseInputScript checks before calling, since the event word
  // is read without a test.
  InputEvent event(const Fields& f) const {
    const std::string_view kind = f.items[1];
    if (kind == "key") {
      arity(f, 4, "F key NAME down|up");
      const std::optional<Key> key = keyFromName(f.items[2]);
      if (!key) fail("unknown key " + quoted(f.items[2]));
      return downUp(f.items[3]) ? InputEvent::keyDown(*key) : InputEvent::keyUp(*key);
    }
    if (kind == "mouse") {
      arity(f, 4, "F mouse 0|1|2 down|up");
      const std::string_view b = f.items[2];
      // The length test comes first so that b[0] is a whole one-digit button number; "10" is
      // refused rather than read as 1.
      if (b.size() != 1 || b[0] < '0' || b[0] >= '0' + kMouseButtonCount)
        fail("unknown mouse button " + quoted(b));
      const int button = b[0] - '0';
      return downUp(f.items[3]) ? InputEvent::mouseDown(button) : InputEvent::mouseUp(button);
    }
    if (kind == "mousemove") {
      arity(f, 4, "F mousemove DX DY");
      return InputEvent::mouseMove(number(f.items[2], "mouse dx"), number(f.items[3], "mouse dy"));
    }
    if (kind == "pointer") {
      // The id is optional so that scripts from before several pointers
      // existed still mean pointer 0.
      constexpr std::string_view usage = "F pointer down|drag|up X Y [ID]";
      // The clamp lets arity accept 5 or 6 fields: 4 are compared with 5 and reported as
      // incomplete, 7 are compared with 6 and the seventh is quoted as unexpected.
      arity(f, std::clamp<std::size_t>(f.items.size(), 5, 6), usage);
      const std::string_view phase = f.items[2];
      if (phase != "down" && phase != "drag" && phase != "up")
        fail("expected 'down', 'drag' or 'up', got " + quoted(phase));
      const float x = number(f.items[3], "pointer x");
      const float y = number(f.items[4], "pointer y");
      const int id = f.items.size() == 6 ? pointerId(f.items[5]) : 0;
      if (phase == "down") return InputEvent::pointerDown(x, y, id);
      if (phase == "drag") return InputEvent::pointerDrag(x, y, id);
      return InputEvent::pointerUp(x, y, id);
    }
    if (kind == "click") {
      // There is no arity check here because an object path may contain blanks; the untouched rest
      // of the line is the path.
      const std::string_view path = f.restFrom(2);
      if (path.empty()) fail("click without an object path");
      return InputEvent::click(std::string(path));
    }
    fail("unknown event " + quoted(kind));
  }

 private:
  std::string_view source_;
  int line_;
};

void appendNumber(std::string& out, float v) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back
  // as exactly this float.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;  // cannot fail: 32 chars hold any float
  out.append(buf, end);
}

bool scriptableNumber(float v) { return std::isfinite(v); }

}  // namespace

InputScriptError::InputScriptError(std::string file, int line, std::string reason)
    : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + reason
                                  : file + ": " + reason),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

std::vector<ScriptFrame> parseInputScript(std::string_view text, std::string_view sourceName) {
  std::vector<ScriptClick> clicks;
  return parseInputScript(text, sourceName, clicks);
}

// On success clicks holds the click events in text order, not frame order, each with its line
// number counted from 1. If a line throws, clicks may already hold those of earlier lines.
std::vector<ScriptFrame> parseInputScript(std::string_view text, std::string_view sourceName,
                                          std::vector<ScriptClick>& clicks) {
  clicks.clear();
  struct Parsed {
    int frame;
    InputEvent event;
  };
  std::vector<Parsed> parsed;

  int lineNo = 0;
  std::size_t pos = 0;
  // The <= handles a last line without '\n': end becomes text.size(), pos moves one past it and
  // the loop stops. Empty text passes through once as a blank line and yields no frames.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;

    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const Fields fields(line);
    // Blank and comment-only lines are skipped after lineNo has advanced, so error messages still
    // match the text.
    if (fields.items.empty()) continue;

    const LineParser p(sourceName, lineNo);
    if (fields.items.size() < 2) p.fail("incomplete line, expected 'FRAME EVENT ...'");
    const int frame = p.frame(fields.items[0]);
    parsed.push_back({frame, p.event(fields)});
    // Reads the path from parsed.back() because the event now lives there; it has to be copied
    // before the grouping below moves the events out.
    if (parsed.back().event.kind == InputEventKind::Click) clicks.push_back({frame, parsed.back().event.path, lineNo});
  }

  // Frames ascending; within a frame the text order stands.
  std::stable_sort(parsed.begin(), parsed.end(),
                   [](const Parsed& a, const Parsed& b) { return a.frame < b.frame; });
  std::vector<ScriptFrame> frames;
  for (Parsed& p : parsed) {
    // Sorting has put equal frames side by side, so comparing with the last one is enough. Lines
    // for frames 9, 3, 9 become frame 3 with one event and frame 9 with two, in text order.
    if (frames.empty() || frames.back().frame != p.frame) frames.push_back({p.frame, {}});
    frames.back().input.events.push_back(std::move(p.event));
  }
  return frames;
}

// Mirrors what LineParser accepts for each kind of event; a looser rule here would let a recording
// be written that fails to parse or reads back differently.
bool isScriptable(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      return !keyName(e.key).empty();
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp:
      return e.button >= 0 && e.button < kMouseButtonCount;
    case InputEventKind::MouseMove:
      return scriptableNumber(e.value.x) && scriptableNumber(e.value.y);
    case InputEventKind::PointerDown:
    case InputEventKind::PointerDrag:
    case InputEventKind::PointerUp:
      return scriptableNumber(e.value.x) && scriptableNumber(e.value.y) && e.pointerId >= 0;
    case InputEventKind::Click:
      // '#' would start a comment and '\n' would end the line, while blanks at either end would be
      // trimmed on reading: "A B" passes, " A" does not.
      return !e.path.empty() && e.path.find_first_of("#\n") == std::string::npos &&
             trim(e.path).size() == e.path.size();
  }
  return false;
}

// Both checks come before the first append, so out is unchanged when they throw. A left button
// press at frame 12 with button 0 becomes "12 mouse 0 down".
void appendScriptLine(std::string& out, int frame, const InputEvent& e) {
  if (frame < 0) throw std::invalid_argument("input script: negative frame " + std::to_string(frame));
  if (!isScriptable(e))
    throw std::invalid_argument("input script: event at frame " + std::to_string(frame) +
                                " cannot be written as a script line");
  out += std::to_string(frame);
  switch (e.kind) {
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      out += " key ";
      out += keyName(e.key);
      out += e.kind == InputEventKind::KeyDown ? " down" : " up";
      break;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp:
      out += " mouse ";
      // Adding to '0' gives a single digit, the form the parser expects for a button.
      out += static_cast<char>('0' + e.button);
      out += e.kind == InputEventKind::MouseDown ? " down" : " up";
      break;
    case InputEventKind::MouseMove:
      out += " mousemove ";
      appendNumber(out, e.value.x);
      out += ' ';
      appendNumber(out, e.value.y);
      break;
    case InputEventKind::PointerDown:
    case InputEventKind::PointerDrag:
    case InputEventKind::PointerUp:
      out += e.kind == InputEventKind::PointerDown   ? " pointer down "
             : e.kind == InputEventKind::PointerDrag ? " pointer drag "
                                                     : " pointer up ";
      appendNumber(out, e.value.x);
      out += ' ';
      appendNumber(out, e.value.y);
      // Pointer 0 is written without its id, as it was before there were
      // several, so a mouse session records the same text as it always did.
      if (e.pointerId != 0) {
        out += ' ';
        out += std::to_string(e.pointerId);
      }
      break;
    case InputEventKind::Click:
      out += " click ";
      out += e.path;
      break;
  }
  out += '\n';
}

ReplaySource::ReplaySource(std::vector<ScriptFrame> frames) : frames_(std::move(frames)) {
  // Accept frames from any hand-built list: sort, and merge repeated frames
  // in their given order, as the script form does.
  std::stable_sort(frames_.begin(), frames_.end(),
                   [](const ScriptFrame& a, const ScriptFrame& b) { return a.frame < b.frame; });
  std::vector<ScriptFrame> merged;
  merged.reserve(frames_.size());
  for (ScriptFrame& f : frames_) {
    // Dropping frames with empty input changes nothing for next, which answers an unlisted frame
    // with an empty InputFrame as well.
    if (f.input.empty()) continue;
    // After the sort, repeated frames are neighbours, so merging into the last one leaves frame
    // numbers unique and ascending, as frameAt requires.
    if (!merged.empty() && merged.back().frame == f.frame) {
      auto& dst = merged.back().input.events;
      for (InputEvent& e : f.input.events) dst.push_back(std::move(e));
    } else {
      merged.push_back(std::move(f));
    }
  }
  frames_ = std::move(merged);
}

ReplaySource ReplaySource::fromString(std::string_view text, std::string_view sourceName) {
  std::vector<ScriptClick> clicks;
  // The parser fills clicks while the argument is evaluated, so the list is complete before it is
  // moved into the replay below.
  ReplaySource replay(parseInputScript(text, sourceName, clicks));
  replay.clicks_ = std::move(clicks);
  replay.sourceName_ = std::string(sourceName);
  return replay;
}

ReplaySource ReplaySource::fromFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  // On some platforms a folder can be opened as a stream and fails only on reading, so it is
  // caught first for a clearer message. The error_code overload keeps a failed query from
  // throwing; the open below then reports the problem.
  if (std::filesystem::is_directory(path, ec)) throw InputScriptError(name, 0, "is a folder, not an input script");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputScriptError(name, 0, "cannot open input script");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Tests the input stream, not buffer: inserting an empty file sets the fail bit on buffer, yet
  // an empty file is a valid script without events.
  if (in.bad()) throw InputScriptError(name, 0, "cannot read input script");
  return fromString(buffer.str(), name);
}

// Binary search for the first frame not below the one asked for, then a test for equality. The
// pointer refers into frames_ and is valid only while that list stays unchanged; nullptr means the
// frame has no events.
const InputFrame* ReplaySource::frameAt(int frame) const {
  const auto it = std::lower_bound(frames_.begin(), frames_.end(), frame,
                                   [](const ScriptFrame& f, int n) { return f.frame < n; });
  return it != frames_.end() && it->frame == frame ? &it->input : nullptr;
}

// Returns a copy and keeps no position, so frames can be asked for in any order or more than once
// with the same result.
InputFrame ReplaySource::next(int frame) {
  const InputFrame* f = frameAt(frame);
  return f ? *f : InputFrame{};
}

// The last frame itself still counts as running: with a last frame of 40, finished(40) is false
// and finished(41) is true.
bool ReplaySource::finished(int frame) const { return frame > lastFrame(); }

void InputRecorder::record(int frame, const InputFrame& input) {
  // Check everything first so that a rejected frame leaves the text untouched.
  if (frame < 0) throw std::invalid_argument("input recorder: negative frame " + std::to_string(frame));
  for (const InputEvent& e : input.events)
    if (!isScriptable(e))
      throw std::invalid_argument("input recorder: an event of frame " + std::to_string(frame) +
                                  " cannot be written as a script line");
  // A frame without events adds no text. Frame order is not checked here, since parsing sorts by
  // frame and keeps the text order within one.
  for (const InputEvent& e : input.events) appendScriptLine(text_, frame, e);
}

bool InputRecorder::saveTo(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  // Closing flushes buffered data, so the test comes afterwards to include errors that show up
  // only then. An existing file has already been truncated by the open, even if false is returned.
  out.close();
  return !out.fail();
}

}  // namespace plat
