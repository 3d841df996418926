// The developer log: information, warning and error lines, fanned out to
// whichever sinks are registered. With no sink registered a line goes nowhere;
// the executable registers a TerminalSink (and usually a FileSink) at start-up,
// tests register a CaptureSink.
//
// Single-threaded by design: call it from the main thread only. Texts are byte
// strings (UTF-8 in practice) and reach every sink unchanged; the sinks that
// write lines escape control characters (escapedLogText), so that an entry is
// always exactly one line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { info, warning, error };

// "info", "warning" or "error".
std::string_view levelName(LogLevel level);

// `text` with its control characters written out: line feed, carriage return
// and tab as \n, \r and \t, the other bytes below 0x20 and 0x7F as \xHH, and
// the backslash itself as \\, so every entry reads back as it was. Every other
// byte, UTF-8 included, stays as it is.
std::string escapedLogText(std::string_view text);

// Receives every line written while it is registered. A sink that is destroyed
// unregisters itself, so a forgotten removeSink cannot leave a dangling pointer.
class LogSink {
 public:
  LogSink() = default;
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;
  virtual ~LogSink();

  virtual void write(LogLevel level, std::string_view text) = 0;
};

namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Sinks are called in the order they were added. Adding a sink that is already
// registered, adding nullptr, or removing a sink that is not registered does
// nothing. A sink may add or remove sinks (itself included) from inside write:
// a sink removed during a line does not receive the rest of it, a sink added
// during a line receives the next one.
void addSink(LogSink* sink);
void removeSink(LogSink* sink);
bool hasSink(const LogSink* sink);

}  // namespace log

// Registers a sink for the lifetime of the scope.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LogSink& sink) : sink_(&sink) { log::addSink(sink_); }
  ~ScopedLogSink() { log::removeSink(sink_); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  LogSink* sink_;
};

// Information lines to standard output, warnings and errors to standard error,
// each as "[level] text" (escaped) and flushed at once so the two streams interleave in
// the order they were written. The streams can be replaced for tests.
class TerminalSink : public LogSink {
 public:
  explicit TerminalSink(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}
  void write(LogLevel level, std::string_view text) override;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

// Writes "level<TAB>text<LF>" per entry to a file, truncating it on opening,
// and flushes every line so a crash loses nothing already logged. The text is
// escaped, so a newline or tab inside it cannot break the form. When the file cannot be opened ok()
// is false and entries are dropped.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::filesystem::path& path);
  ~FileSink() override;

  bool ok() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }
  void write(LogLevel level, std::string_view text) override;

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

// Records entries in the order they arrive, for tests.
class CaptureSink : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string text;
    bool operator==(const Entry&) const = default;
  };
  using Scope = ScopedLogSink;

  void write(LogLevel level, std::string_view text) override;

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  // Whether any entry's text contains `substring`.
  bool contains(std::string_view substring) const;
  // How many entries' texts contain `substring` (an entry counts once however
  // often it contains it); the second form counts only entries of one level.
  std::size_t count(std::string_view substring) const;
  std::size_t count(LogLevel level, std::string_view substring = {}) const;
  // The texts of the entries from index `from` on that contain `substring`,
  // in order.
  std::vector<std::string> linesWith(std::string_view substring, std::size_t from = 0) const;
  // The index of the first entry at or after `from` whose text contains
  // `substring`, or -1 when there is none.
  int indexOf(std::string_view substring, std::size_t from = 0) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace plat
