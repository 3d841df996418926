#include "platform/preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/log.h"

namespace plat {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kAppFolder = "vandel-combat";
constexpr std::string_view kFileName = "preferences.json";
// Past this many kept-aside files something else is wrong; stop looking.
constexpr int kMaxAsideNames = 1000;

std::string errnoText(int error) { return std::generic_category().message(error); }

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

// The whole file, or the reason it could not be read.
std::optional<std::string> readWhole(const fs::path& file, std::string& reason) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = errnoText(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      reason = errnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return text;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The values of a JSON object whose members are all integers within int
// range, or the reason the text is not one.
}  // namespace

std::optional<PreferenceStore::Values> PreferenceStore::parse(std::string_view text, std::string& reason) {
  const Json document = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    reason = "not valid JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    reason = "not a JSON object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : document.items()) {
    std::optional<int> number;
    if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(INT_MAX)) number = static_cast<int>(n);
    } else if (value.is_number_integer()) {
      const auto n = value.get<std::int64_t>();
      if (n >= INT_MIN && n <= INT_MAX) number = static_cast<int>(n);
    }
    if (!number) {
      reason = "the value of \"" + key + "\" is not an integer in range";
      return std::nullopt;
    }
    values.emplace(key, *number);
  }
  return values;
}

std::string PreferenceStore::format(const Values& values) {
  // Json's object is a std::map, so the keys come out sorted. A key that
  // is not UTF-8 is written with replacement characters rather than lost.
  Json document = Json::object();
  for (const auto& [key, value] : values) document[key] = value;
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// Renames a file that could not be loaded to the first free "<file>.bad",
// "<file>.bad.1", ...; gives the new name, or the reason it stayed.
std::optional<fs::path> keepAside(const fs::path& file, std::string& reason) {
  for (int attempt = 0; attempt < kMaxAsideNames; ++attempt) {
    const fs::path aside =
        withSuffix(file, attempt == 0 ? std::string(".bad") : ".bad." + std::to_string(attempt));
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (ec && ec != std::errc::no_such_file_or_directory) {
      reason = ec.message();
      return std::nullopt;
    }
    if (::rename(file.c_str(), aside.c_str()) != 0) {
      reason = errnoText(errno);
      return std::nullopt;
    }
    return aside;
  }
  reason = "no free name to rename it to";
  return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) { load(); }

void PreferenceStore::load() {
  std::error_code ec;
  const fs::file_status status = fs::status(file_, ec);
  // A folder that does not exist yet, or a path through a regular file, holds
  // no preferences: the first save reports whatever is in the way.
  if (status.type() == fs::file_type::not_found || ec == std::errc::no_such_file_or_directory ||
      ec == std::errc::not_a_directory) {
    return;
  }

  std::string reason;
  std::optional<std::string> text;
  if (ec) {
    reason = ec.message();
  } else if (fs::is_directory(status)) {
    reason = "it is a folder";
  } else {
    text = readWhole(file_, reason);
  }
  if (text) {
    if (auto values = parse(*text, reason)) {
      values_ = std::move(*values);
      return;
    }
  }

  std::string message = "Preferences: could not load " + file_.string() + " (" + reason + ")";
  std::string asideReason;
  if (auto aside = keepAside(file_, asideReason)) {
    message += "; starting empty, the old file is kept as " + aside->string();
  } else {
    message += "; starting empty, and the old file could not be renamed aside (" + asideReason +
               "), so the next save will replace it";
  }
  log::warning(message);
}

fs::path PreferenceStore::defaultPath() {
  const fs::path tail = fs::path(kAppFolder) / kFileName;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    // Relative values are invalid by the XDG rules and are ignored.
    if (const fs::path base(xdg); base.is_absolute()) return base / tail;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  const fs::path homeDir = home != nullptr && *home != '\0' ? fs::path(home) : fs::current_path();
  return homeDir / ".local" / "share" / tail;
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second : fallback;
}

void PreferenceStore::setInt(std::string_view key, int value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

bool PreferenceStore::save() {
  const auto fail = [this](const std::string& reason) {
    log::warning("Preferences: could not save " + file_.string() + " (" + reason + ")");
    return false;
  };

  const fs::path folder = file_.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
  }

  const std::string text = format(values_);

  // mkstemp picks a name nobody else has and creates it, so two games
  // saving at once each write their own file; the last rename wins whole.
  std::string name = withSuffix(file_, ".tmp.XXXXXX").string();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  const fs::path temporary = name;
  if (fd < 0) {
    const std::string reason = errnoText(errno);
    return fail("cannot create " + temporary.string() + ": " + reason);
  }
  // mkstemp makes the file private; preferences are read like any data file.
  ::fchmod(fd, 0644);

  // errno is taken before close or unlink can overwrite it.
  const auto discard = [&](const std::string& what, int error) {
    ::unlink(temporary.c_str());
    return fail(what + ": " + errnoText(error));
  };
  if (!writeAll(fd, text)) {
    const int error = errno;
    ::close(fd);
    return discard("cannot write " + temporary.string(), error);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return discard("cannot sync " + temporary.string(), error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    return discard("cannot close " + temporary.string(), error);
  }
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    const int error = errno;
    return discard("cannot replace it with " + temporary.string(), error);
  }

  // Makes the rename itself durable; the content is already safe either way,
  // so a folder that cannot be synced is no failure.
  const fs::path syncFolder = folder.empty() ? fs::path(".") : folder;
  if (const int dirFd = ::open(syncFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace plat
