#include "platform/log.h"

#include <algorithm>

namespace plat {

namespace {

// Never destroyed: a sink with static storage may unregister itself from its
// destructor after every other static is gone.
std::vector<LogSink*>& sinks() {
  static auto* registered = new std::vector<LogSink*>();
  return *registered;
}

bool registered(const LogSink* sink) {
  const auto& all = sinks();
  return std::find(all.begin(), all.end(), sink) != all.end();
}

// A sink that logs from inside write would otherwise recurse without end.
constexpr int kMaxNesting = 4;
int nesting = 0;

}  // namespace

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "error";
}

std::string escapedLogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The escape character itself too, or a text holding a backslash and an
    // "n" would read back as a line break.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

LogSink::~LogSink() { log::removeSink(this); }

namespace log {

void write(LogLevel level, std::string_view text) {
  if (sinks().empty() || nesting >= kMaxNesting) return;
  struct Depth {
    Depth() { ++nesting; }
    ~Depth() { --nesting; }
  } depth;
  // A copy, because a sink may change the registrations while it writes; each
  // one is checked again before its turn so a removed sink is never called.
  const std::vector<LogSink*> snapshot = sinks();
  for (LogSink* sink : snapshot) {
    if (registered(sink)) sink->write(level, text);
  }
}

void info(std::string_view text) { write(LogLevel::info, text); }
void warning(std::string_view text) { write(LogLevel::warning, text); }
void error(std::string_view text) { write(LogLevel::error, text); }

void addSink(LogSink* sink) {
  if (sink != nullptr && !registered(sink)) sinks().push_back(sink);
}

void removeSink(LogSink* sink) {
  auto& all = sinks();
  all.erase(std::remove(all.begin(), all.end(), sink), all.end());
}

bool hasSink(const LogSink* sink) { return sink != nullptr && registered(sink); }

}  // namespace log

void TerminalSink::write(LogLevel level, std::string_view text) {
  std::FILE* stream = level == LogLevel::info ? out_ : err_;
  if (stream == nullptr) return;
  const std::string_view name = levelName(level);
  std::fputc('[', stream);
  std::fwrite(name.data(), 1, name.size(), stream);
  std::fputs("] ", stream);
  const std::string line = escapedLogText(text);
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

FileSink::FileSink(const std::filesystem::path& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
}

FileSink::~FileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileSink::write(LogLevel level, std::string_view text) {
  if (file_ == nullptr) return;
  // One buffer and one fwrite, so an entry is never split by a short write
  // between its level and its text.
  const std::string_view name = levelName(level);
  const std::string escaped = escapedLogText(text);
  std::string line;
  line.reserve(name.size() + escaped.size() + 2);
  line.append(name).append(1, '\t').append(escaped).append(1, '\n');
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

void CaptureSink::write(LogLevel level, std::string_view text) {
  entries_.push_back({level, std::string(text)});
}

std::vector<std::string> CaptureSink::lines() const {
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const Entry& entry : entries_) texts.push_back(entry.text);
  return texts;
}

bool CaptureSink::contains(std::string_view substring) const { return count(substring) > 0; }

std::size_t CaptureSink::count(std::string_view substring) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.text.find(substring) != std::string::npos;
  }));
}

std::size_t CaptureSink::count(LogLevel level, std::string_view substring) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.text.find(substring) != std::string::npos;
  }));
}

std::vector<std::string> CaptureSink::linesWith(std::string_view substring, std::size_t from) const {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < entries_.size(); ++i)
    if (entries_[i].text.find(substring) != std::string::npos) texts.push_back(entries_[i].text);
  return texts;
}

int CaptureSink::indexOf(std::string_view substring, std::size_t from) const {
  for (std::size_t i = from; i < entries_.size(); ++i)
    if (entries_[i].text.find(substring) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace plat
