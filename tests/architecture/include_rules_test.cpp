// The layering of src/ checked over its #include lines: first the rules on
// planted files, then the real tree against the allowed list written in
// docs/architecture.md.
#include "architecture/include_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;
using namespace vcarch;

namespace {

// parent_path() only drops the last component of the text, so VC_TEST_DIR must not end in a slash,
// or the root would become the tests folder itself. The paths handed to the checker are relative
// to this root.
const fs::path kRoot = fs::path(VC_TEST_DIR).parent_path();

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error. For the architecture document that still ends in a failure, since
// readAllowedIncludes() throws on a text without its block.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A small tree of known files for the planted cases.
bool plantedExists(const std::string& path) {
  // Full paths from the source root, while the planted lines use shorter forms: "gl/view.h" has to
  // be recognised as src/platform/src/gl/view.h. Third-party headers and "combat/nothing.h" are
  // left out on purpose, because their cases depend on this function answering false.
  static const std::set<std::string> files = {
      "src/platform/include/platform/reflect.h", "src/platform/include/platform/world.h",
      "src/platform/src/physics/physics_impl.h", "src/platform/src/gl/view.h",
      "src/combat/car_weapon.h",                 "src/combat/target_health.h",
      "src/player/enter_vehicle.h",              "src/player/enter_vehicle.cpp",
      "src/shell/vehicle_hud.h",                 "src/app/options.h"};
  return files.count(path) > 0;
}

// One planted line and its expected outcome. A case with a breach text must produce exactly one
// report, so the line may break only one rule.
struct PlantCase {
  const char* name;
  const char* file;
  const char* include;   // the whole #include line
  const char* breach;    // a part of the expected report; empty: the line is fine
};

}  // namespace

TEST(IncludeRules, EachKindOfBreachIsReportedAndEachAllowedFormPasses) {
  const std::vector<AllowedInclude> allowed = {{"src/player/enter_vehicle.cpp", "combat/car_weapon.h"},
                                               {"src/platform/include/platform/reflect.h", "nlohmann/json.hpp"}};
  // The path in the second column selects the rules: src/platform/include is public,
  // src/platform/src is internal, and the other folders of src are game code. The same line can
  // therefore pass in one file and fail in another, as combat/car_weapon.h does for
  // enter_vehicle.cpp and other.cpp.
  const PlantCase cases[] = {
      {"standard header in game code", "src/shell/radar.cpp", "#include <vector>", ""},
      {"public platform header", "src/shell/radar.cpp", "#include \"platform/world.h\"", ""},
      {"own subsystem", "src/shell/radar.cpp", "#include \"shell/vehicle_hud.h\"", ""},
      {"listed cross-subsystem pair", "src/player/enter_vehicle.cpp", "#include \"combat/car_weapon.h\"", ""},
      {"the executable's own folder", "src/app/main.cpp", "#include \"options.h\"", ""},
      {"listed third-party header in a public header", "src/platform/include/platform/reflect.h",
       "#include <nlohmann/json.hpp>", ""},
      {"internals may include anything but the game", "src/platform/src/gl/view.cpp", "#include <epoxy/gl.h>", ""},
      {"spaces around the hash", "src/shell/radar.cpp", "  #  include <cmath>", ""},
      {"an include in a line comment is no include", "src/shell/radar.cpp", "// #include <SDL2/SDL.h>", ""},
      {"a tab before the header", "src/shell/radar.cpp", "#include\t<SDL2/SDL.h>", "third-party header <SDL2/SDL.h>"},
      {"third-party header in game code", "src/combat/gun.cpp", "#include <nlohmann/json.hpp>",
       "third-party header <nlohmann/json.hpp> in game code"},
      {"SDL in game code", "src/player/walk.cpp", "#include <SDL2/SDL.h>", "third-party header <SDL2/SDL.h>"},
      {"platform internals by their path", "src/combat/gun.cpp", "#include \"platform/src/physics/physics_impl.h\"",
       "platform-internal header"},
      {"platform internals by their folder", "src/shell/radar.cpp", "#include \"gl/view.h\"",
       "platform-internal header \"gl/view.h\""},
      {"climbing out of the folder", "src/shell/radar.cpp", "#include \"../platform/src/gl/view.h\"",
       "climbs out of its folder"},
      {"unlisted cross-subsystem include", "src/shell/radar.cpp", "#include \"combat/car_weapon.h\"",
       "cross-subsystem include \"combat/car_weapon.h\" is not in the allowed list"},
      {"a listed pair counts for its own file only", "src/player/other.cpp", "#include \"combat/car_weapon.h\"",
       "not in the allowed list"},
      {"a header that does not exist", "src/shell/radar.cpp", "#include \"combat/nothing.h\"",
       "no header game code may see"},
      {"a public header including an internal one", "src/platform/include/platform/world.h",
       "#include \"physics/physics_impl.h\"", "not public"},
      {"unlisted third-party header in a public header", "src/platform/include/platform/world.h",
       "#include <glm/glm.hpp>", "third-party header <glm/glm.hpp> in a public platform header"},
      {"the platform including game code", "src/platform/src/world.cpp", "#include \"player/enter_vehicle.h\"",
       "the platform includes game code"},
  };
  for (const PlantCase& c : cases) {
    // The assertions below are shared by all cases, so this name is what tells in a failure
    // message which row went wrong.
    SCOPED_TRACE(c.name);
    // The listed pairs are used by two fixed files, so only the planted line can breach.
    const std::vector<SourceFile> files = {
        {"src/player/enter_vehicle.cpp", "#include \"combat/car_weapon.h\"\n"},
        {"src/platform/include/platform/reflect.h", "#include <nlohmann/json.hpp>\n"},
        {c.file, std::string("// planted\n") + c.include + "\n"}};
    const std::vector<std::string> found = includeViolations(files, allowed, plantedExists);
    if (std::string(c.breach).empty()) {
      // The streamed part is evaluated only when the expectation fails, so front() is never called
      // on an empty vector.
      EXPECT_TRUE(found.empty()) << found.front();
    } else {
      // Must be an ASSERT, since found[0] is read next. It leaves the whole test, so the cases
      // after a failing one do not run.
      ASSERT_EQ(found.size(), 1u);
      // rfind with position 0 can match only at the start, so this is a prefix test, e.g. for
      // "src/combat/gun.cpp:2: ".
      EXPECT_EQ(found[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << found[0];
      EXPECT_NE(found[0].find(c.breach), std::string::npos) << found[0];
    }
  }
}

TEST(IncludeRules, AnAllowedPairThatNoFileUsesAnyMoreIsReported) {
  // The file includes its own subsystem's header, which is no breach, so the unused pair is the
  // only thing left to report.
  const std::vector<SourceFile> files = {{"src/player/enter_vehicle.cpp", "#include \"player/enter_vehicle.h\"\n"}};
  const std::vector<std::string> found =
      includeViolations(files, {{"src/player/enter_vehicle.cpp", "combat/car_weapon.h"}}, plantedExists);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("src/player/enter_vehicle.cpp including combat/car_weapon.h"), std::string::npos);
}

TEST(IncludeRules, TheAllowedListIsReadFromItsMarkdownBlockOnly) {
  // Two decoys come before the real block: a pair in running text and a pair in a plain fence.
  // Inside the block, the comment line, the blank line, the run of spaces and the trailing comment
  // must all disappear without yielding a pair or an error.
  const std::string doc =
      "Text naming src/a.cpp b.h is no rule.\n"
      "```\nsrc/c.cpp d.h\n```\n"
      "```includes\n"
      "# why each pair is needed\n"
      "src/player/enter_vehicle.cpp   combat/car_weapon.h   # possession arms the gun\n"
      "\n"
      "src/platform/include/platform/reflect.h nlohmann/json.hpp\n"
      "```\n";
  EXPECT_EQ(readAllowedIncludes(doc),
            (std::vector<AllowedInclude>{{"src/player/enter_vehicle.cpp", "combat/car_weapon.h"},
                                         {"src/platform/include/platform/reflect.h", "nlohmann/json.hpp"}}));
  // The three ways to fail: no block at all, a line with one word, and a line with three.
  EXPECT_THROW(readAllowedIncludes("no block here\n"), std::runtime_error);
  EXPECT_THROW(readAllowedIncludes("```includes\nsrc/a.cpp\n```\n"), std::runtime_error);
  EXPECT_THROW(readAllowedIncludes("```includes\nsrc/a.cpp b.h c.h\n```\n"), std::runtime_error);
}

TEST(IncludeRules, EveryFileOfTheSourceTreeKeepsTheLayering) {
  // A missing document or a malformed line throws here, which fails the test before any source is
  // read.
  const std::vector<AllowedInclude> allowed = readAllowedIncludes(readFile(kRoot / "docs/architecture.md"));
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    // generic_string() writes forward slashes on every platform, so the path compares equal to the
    // form used in the allowed list, such as "src/player/enter_vehicle.cpp".
    files.push_back({fs::relative(entry.path(), kRoot).generic_string(), readFile(entry.path())});
  }
  // Without this check an empty file list could pass with nothing examined if the allowed list
  // were empty too.
  ASSERT_FALSE(files.empty()) << "no sources under " << (kRoot / "src");
  // Stale pairs count as violations as well: removing the last include that a pair permits means
  // removing the pair from the document in the same change.
  const std::vector<std::string> found =
      includeViolations(files, allowed, [](const std::string& p) { return fs::is_regular_file(kRoot / p); });
  // All lines are joined into one message, so a single run shows every breach and not just the
  // first.
  std::string report;
  for (const std::string& line : found) report += line + "\n";
  EXPECT_TRUE(found.empty()) << report;
}
