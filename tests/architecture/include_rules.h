// The layering rules of src/, as a check over the #include lines:
//   - game code (src/player, src/combat, src/enemies, src/shell) and the
//     executable (src/app) include the C++ standard library, the platform's
//     public headers ("platform/x.h"), their own folder, and another
//     subsystem's header only where the allowed list names that very pair;
//   - the platform's public headers include the standard library and each
//     other, and a third-party header only where the allowed list names it;
//   - the platform's internals include anything but game code.
// The allowed list is the "includes" block of docs/architecture.md, so the
// documentation and the check cannot drift apart.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vcarch {

struct SourceFile {
  std::string path;  // relative to the source root, e.g. "src/player/enter_vehicle.cpp"
  std::string text;
};

// One allowed exception: `file` may include `header` (as written between the
// quotes or angle brackets).
using AllowedInclude = std::pair<std::string, std::string>;

// Reads the fenced block opened by ```includes from a Markdown text: one pair
// a line, "file  header", with "#" starting a comment. Throws on a line that
// is not a pair, and when there is no such block.
std::vector<AllowedInclude> readAllowedIncludes(const std::string& markdown);

// Every breach of the rules, one readable line each ("src/x.cpp:3: ..."),
// then every allowed pair that no file uses any more. `exists` tells whether
// a path relative to the source root names a file.
std::vector<std::string> includeViolations(const std::vector<SourceFile>& files,
                                           const std::vector<AllowedInclude>& allowed,
                                           const std::function<bool(const std::string&)>& exists);

// The headers of the C++ standard library (C++20, and the <cxxx> forms of the
// C headers).
const std::set<std::string>& standardHeaders();

}  // namespace vcarch
