/*
 * Checks the #include lines of source texts against the layering of the folders and returns each
 * breach as a line of text. A file's path gives its zone, and the zone and the delimiter together
 * choose the rule. Checker gathers the breaches and notes which allowed pairs were needed; once
 * every file is done, the pairs left over are reported too. Disk contents are asked for only
 * through the caller's exists function, so the rules can run on texts held in memory.
 */
#include "architecture/include_rules.h"

#include <sstream>
#include <stdexcept>

namespace vcarch {
namespace {

// A folder under src/ that is neither listed here nor src/platform/ or src/app/ falls into
// Zone::Outside, where nothing is checked, so a new subsystem must be added.
const char* const kSubsystems[] = {"player", "combat", "enemies", "shell"};

// The zone belongs to the including file, never to the header it names.
enum class Zone { PlatformPublic, PlatformInternal, Game, App, Outside };

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "player/x.h" gives "player"; a name without a slash comes back whole.
std::string firstComponent(const std::string& path) { return path.substr(0, path.find('/')); }

bool isSubsystem(const std::string& name) {
  for (const char* s : kSubsystems)
    if (name == s) return true;
  return false;
}

Zone zoneOf(const std::string& path) {
  // Tested before the wider "src/platform/", which would otherwise claim the public headers as
  // internal.
  if (startsWith(path, "src/platform/include/")) return Zone::PlatformPublic;
  if (startsWith(path, "src/platform/")) return Zone::PlatformInternal;
  if (startsWith(path, "src/app/")) return Zone::App;
  if (startsWith(path, "src/") && isSubsystem(firstComponent(path.substr(4)))) return Zone::Game;
  return Zone::Outside;
}

// The folder of a file under src/ ("player" for src/player/x.h).
std::string folderOf(const std::string& path) { return firstComponent(path.substr(4)); }

// "src/player/x.h" gives "src/player".
std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The delimiter ('<' or '"') and the header of an #include line; false for
// any other line. Spaces may stand around the '#'.
bool parseInclude(const std::string& line, char& delimiter, std::string& header) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  // Only seven characters are compared; "#include_next <x>" gets past this and is turned away
  // below, where '_' is no delimiter.
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return false;
  delimiter = line[i];
  const size_t end = line.find(delimiter == '<' ? '>' : '"', i + 1);
  if (end == std::string::npos) return false;
  header = line.substr(i + 1, end - i - 1);
  return true;
}

// Holds references to the caller's list and function, so both must outlive it.
struct Checker {
  const std::vector<AllowedInclude>& allowed;
  const std::function<bool(const std::string&)>& exists;
  std::set<AllowedInclude> used;
  std::vector<std::string> out;

  // Both strings must match exactly. A hit is also recorded as used, so ask only when the include
  // would otherwise be a breach; asking earlier would keep needless pairs alive.
  bool isAllowed(const std::string& file, const std::string& header) {
    for (const AllowedInclude& a : allowed)
      if (a.first == file && a.second == header) {
        used.insert(a);
        return true;
      }
    return false;
  }

  void breach(const std::string& file, int line, const std::string& what) {
    out.push_back(file + ":" + std::to_string(line) + ": " + what);
  }

  void angle(const std::string& file, int line, Zone zone, const std::string& h) {
    // Standard headers pass before the list is consulted, so an allowed pair naming one is never
    // marked used and ends up reported.
    if (standardHeaders().count(h) || zone == Zone::PlatformInternal || zone == Zone::Outside) return;
    if (isAllowed(file, h)) return;
    if (zone == Zone::PlatformPublic)
      breach(file, line, "third-party header <" + h + "> in a public platform header");
    else
      breach(file, line, "third-party header <" + h + "> in game code");
  }

  void quoted(const std::string& file, int line, Zone zone, const std::string& h) {
    if (zone == Zone::Outside) return;
    // Comes before the other rules and ignores the allowed list, so no pair can excuse such a
    // path.
    if (h.find("..") != std::string::npos) {
      breach(file, line, "\"" + h + "\" climbs out of its folder");
      return;
    }
    const std::string top = firstComponent(h);
    if (zone == Zone::PlatformInternal) {
      if (isSubsystem(top) || top == "app") breach(file, line, "the platform includes game code \"" + h + "\"");
      return;
    }
    // "platform/ref.h" is looked up as src/platform/include/platform/ref.h, which is why the
    // folder name appears twice.
    const bool publicHeader = top == "platform" && exists("src/platform/include/" + h);
    if (zone == Zone::PlatformPublic) {
      // A public header must name its neighbours in full: plain "ref.h" is a breach even from the
      // same folder.
      if (!publicHeader) breach(file, line, "public platform header includes \"" + h + "\", which is not public");
      return;
    }
    // Game code and the executable.
    if (publicHeader) return;
    // The second test catches an internal header named by its path below src/platform/src/,
    // without "platform" in front.
    if (top == "platform" || exists("src/platform/src/" + h)) {
      breach(file, line, "platform-internal header \"" + h + "\" in game code");
      return;
    }
    if (isSubsystem(top) && exists("src/" + h)) {
      // For a file in src/app/ the folder is "app", which equals no subsystem, so each subsystem
      // header it includes needs an allowed pair.
      if (top == folderOf(file) || isAllowed(file, h)) return;
      breach(file, line, "cross-subsystem include \"" + h + "\" is not in the allowed list");
      return;
    }
    if (h.find('/') == std::string::npos && exists(directoryOf(file) + "/" + h)) return;  // its own folder
    breach(file, line, "\"" + h + "\" is no header game code may see");
  }
};

}  // namespace

std::vector<AllowedInclude> readAllowedIncludes(const std::string& markdown) {
  std::istringstream in(markdown);
  std::vector<AllowedInclude> pairs;
  bool inside = false, found = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      // The line must match exactly; a trailing space leaves the block unopened. Several blocks
      // are read into one list.
      if (line == "```includes") inside = found = true;
      continue;
    }
    if (startsWith(line, "```")) {
      inside = false;
      continue;
    }
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string file, header, extra;
    if (!(words >> file)) continue;  // blank or comment only
    // One word or three on a line throws, so a mistyped pair cannot be dropped silently.
    if (!(words >> header) || (words >> extra)) throw std::runtime_error("not a pair of file and header: " + line);
    pairs.emplace_back(file, header);
  }
  // An empty block is valid and allows nothing; only a document with no block at all is an error.
  if (!found) throw std::runtime_error("no ```includes block");
  return pairs;
}

std::vector<std::string> includeViolations(const std::vector<SourceFile>& files,
                                           const std::vector<AllowedInclude>& allowed,
                                           const std::function<bool(const std::string&)>& exists) {
  Checker check{allowed, exists, {}, {}};
  for (const SourceFile& f : files) {
    const Zone zone = zoneOf(f.path);
    std::istringstream in(f.text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      // Counted before the line is parsed, so that lines without an include keep the reported
      // numbers right.
      ++number;
      char delimiter = 0;
      std::string header;
      if (!parseInclude(line, delimiter, header)) continue;
      if (delimiter == '<')
        check.angle(f.path, number, zone, header);
      else
        check.quoted(f.path, number, zone, header);
    }
  }
  // Has to wait for the last file, and expects the full set: given only some of the files, it also
  // reports pairs that belong to the rest.
  for (const AllowedInclude& a : allowed)
    if (!check.used.count(a))
      check.out.push_back("the allowed list names " + a.first + " including " + a.second + ", which it no longer does");
  return check.out;
}

// Built once, on the first call. The names are the C++ forms, so <cmath> is standard here while
// <math.h> is treated as third-party.
const std::set<std::string>& standardHeaders() {
  static const std::set<std::string> names = {
      "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno",
      "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "codecvt",
      "compare", "complex", "concepts", "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg",
      "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque",
      "exception", "execution", "filesystem", "format", "forward_list", "fstream", "functional", "future",
      "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits",
      "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric", "optional",
      "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore", "set",
      "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept", "stop_token", "streambuf",
      "string", "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex",
      "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version"};
  return names;
}

}  // namespace vcarch
