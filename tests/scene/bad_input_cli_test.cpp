// Bad scene files, input scripts and command lines through the executable,
// as a user who made them by hand would meet them: a clear exit status and
// exactly one error line that names the file, the place and the reason.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Scratch folder for one test, removed with everything in it when the test's scope ends, also when
// an ASSERT returns early. Hand it on by reference, as runGame does: a copy's destructor would
// remove the folder while the original still needs it.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps apart test processes running at the same time; the object's address
    // keeps apart folders alive together in one process.
    path = fs::temp_directory_path() /
           ("vc-bad-input-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// A file that cannot be opened gives an empty string and no error, so a missing output shows up
// later, in the caller's check or JSON parse.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of this statement, so the text is complete before runGame
// starts the executable. Binary mode keeps newlines and NUL bytes as given.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A final newline adds no empty entry, but blank lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) out.push_back(l);
  return out;
}

struct GameRun {
  int status = -1;
  std::string out, err;
  // The lines that report an error: the log's "[error] ..." and the
  // executable's own "vandel-combat: ...".
  std::vector<std::string> errorLines() const {
    // Both streams are searched, so an error reported twice, once on each, counts as two. rfind
    // with position 0 tests only the start of a line; the same words further in do not count.
    std::vector<std::string> found;
    for (const std::string& l : lines(out + err))
      if (l.rfind("[error] ", 0) == 0 || l.rfind("vandel-combat: ", 0) == 0) found.push_back(l);
    return found;
  }
};

// Runs the executable through the shell and waits for it. The preferences file lies in the test's
// own folder, so nothing carries over from one test to another, while runs sharing a TempDir share
// it. Each run overwrites the captured output of the one before. A status of -1 means that no
// normal exit was reported, which no test here expects.
GameRun runGame(const TempDir& t, const std::string& args) {
  const fs::path out = t.path / "stdout.txt", err = t.path / "stderr.txt";
  const std::string cmd = std::string(VC_GAME_EXE) + " --prefs " + (t.path / "prefs.json").string() + " " + args +
                          " >" + out.string() + " 2>" + err.string();
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(out), readFile(err)};
}

// Objects nested `levels` deep through their children.
std::string nestedScene(int levels) {
  std::string text = R"({"objects": [)";
  // Each pass opens two levels, an object and its children list, in 27 characters. The opening
  // text takes 13 characters and two levels, so 127 passes reach level 256 at column 13 + 127 * 27
  // = 3442. The brace at column 3443 is the first one too deep, which is the place the test below
  // expects.
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// A scene with one visible button and one that is hidden, and a crate.
const char* kUiScene = R"({"objects": [
  {"name": "Crate", "position": [0, 1, 0]},
  {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "Shown", "components": [{"type": "UiRect", "sizeDelta": [200, 80]}, {"type": "UiImage"}]},
    {"name": "Panel", "active": false, "components": [{"type": "UiRect"}], "children": [
      {"name": "Back", "components": [{"type": "UiRect", "sizeDelta": [200, 80]}, {"type": "UiImage"}]}]}]}]})";

}  // namespace

// Every row of the table is a separate run of the executable in the same folder. Bad files have to
// end with status 1 and bad options with status 2.
TEST(BadInput, EachBadFileOrOptionExitsWithOneErrorLineNamingFilePlaceAndReason) {
  TempDir t;
  const fs::path scene = t.path / "scene.json", script = t.path / "input.txt";
  writeFile(t.path / "ui.json", kUiScene);
  struct Case {
    const char* what;
    std::string sceneText;   // written to scene.json when not empty
    std::string scriptText;  // written to input.txt when not empty
    std::string args;
    int status;
    std::string expected;  // the whole error line holds this
  };
  const std::string sceneArg = "--headless --frames 3 --scene " + scene.string();
  // ui.json is written once and never removed by the loop, so these rows vary only the script.
  // With three frames, the click on frame 4 is never due, yet its path has to be refused all the
  // same.
  const std::string uiArg = "--headless --frames 3 --scene " + (t.path / "ui.json").string() + " --input " +
                            script.string();
  // Columns count from 1 and point at the offending number or bracket. 1e380 and 1e999 exceed even
  // a double (about 1.8e308) and are reported by line and column; 1e300 and 3e39 fit a double but
  // not a float (about 3.4e38) and are reported by object and field. The NUL row passes its
  // length, 16, because a string built from the bare literal would end at the NUL and come out
  // empty, so no file would be written.
  const Case cases[] = {
      {"a number beyond a double", R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "mass": 1e380}]}]})",
       "", sceneArg, 1, scene.string() + ":1:73: A: RigidBody.mass: number 1e380 is out of range"},
      {"a number beyond a double in a template",
       "{\"templates\": [\n  {\"name\": \"Shot\", \"position\": [0, 1e999, 0]}]}", "", sceneArg, 1,
       scene.string() + ":2:36: @Shot: position.1: number 1e999 is out of range"},
      {"nesting far too deep", nestedScene(3000), "", sceneArg, 1,
       scene.string() + ":1:3443: lists and objects nested deeper than 256 levels"},
      {"a position beyond a float", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", "", sceneArg, 1,
       scene.string() + ": A: position: number 1e+300 is out of the range of a float"},
      {"a mass beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "mass": 3e39}]}]})",
       "", sceneArg, 1, scene.string() + ": A: RigidBody.mass: number 3e+39 is out of the range of a float"},
      {"a huge time scale", R"({"settings": {"timeScale": 1e300}})", "", sceneArg, 1,
       scene.string() + ": settings: timeScale: must be within 0..10, got 1e+300"},
      {"a negative time scale", R"({"settings": {"timeScale": -1}})", "", sceneArg, 1,
       scene.string() + ": settings: timeScale: must be within 0..10, got -1"},
      {"a tiny physics step", R"({"settings": {"fixedDeltaTime": 1e-300}})", "", sceneArg, 1,
       scene.string() + ": settings: fixedDeltaTime: must be within 0.001..1, got 1e-300"},
      {"a negative frame limit", R"({"settings": {"maxFrameTime": -1}})", "", sceneArg, 1,
       scene.string() + ": settings: maxFrameTime: must be within 0.001..1, got -1"},
      {"a file starting with a NUL byte", std::string("\0{\"objects\": []}", 16), "", sceneArg, 1,
       scene.string() + ":1:1: a NUL byte: this is not a text file"},
      {"a folder as the scene", "", "", "--headless --scene " + t.path.string(), 1,
       t.path.string() + ": is a folder, not a scene file"},
      {"an event past the last frame", "", "0 key E down\n2147483647 key E up\n", uiArg, 1,
       script.string() + ":2: frame number '2147483647' is past the last frame a session can run, 2147483646"},
      {"a folder as the input script", "", "", "--headless --input " + t.path.string(), 1,
       t.path.string() + ": is a folder, not an input script"},
      {"a click on no object", "", "# menu\n0 click Ui/Shown\n4 click Ui/Nowhere\n", uiArg, 1,
       script.string() + ":3: click on 'Ui/Nowhere': no object has this path"},
      {"a click on an object without a rectangle", "", "1 click Crate\n", uiArg, 1,
       script.string() + ":1: click on 'Crate': the object has no UiRect, so it is no UI element to press"},
      {"too many frames", "", "", "--headless --frames 3000000000", 2,
       "vandel-combat: --frames needs a whole number of frames (0 to 2147483647), got '3000000000'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files go before each row, since an empty text writes nothing and the previous row's
    // file would otherwise still be there. Removing a file that does not exist is no error.
    fs::remove(scene);
    fs::remove(script);
    if (!c.sceneText.empty()) writeFile(scene, c.sceneText);
    if (!c.scriptText.empty()) writeFile(script, c.scriptText);
    const GameRun r = runGame(t, c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    const std::vector<std::string> errors = r.errorLines();
    // This has to be an ASSERT, because errors[0] is read next. A failure here ends the test, so
    // the remaining rows do not run.
    ASSERT_EQ(errors.size(), 1u) << r.out << r.err;
    // A search, not an equality, because the log's own prefix stands before the expected text.
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0] << "\nexpected: " << c.expected;
  }
}

TEST(BadInput, AClickOnAHiddenElementPressesNothingAndWarnsOnce) {
  // The options panel is hidden on the main menu; its back button's centre
  // lies over the menu's SAIR, which would end the run if it were pressed.
  TempDir t;
  writeFile(t.path / "input.txt", "1 click MenuCanvas/Options/Voltar\n");
  const GameRun r = runGame(t, "--headless --frames 10 --input " + (t.path / "input.txt").string() + " --dump-state " +
                               (t.path / "state.json").string());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(r.errorLines().empty()) << r.err;
  const auto state = nlohmann::json::parse(readFile(t.path / "state.json"));
  EXPECT_EQ(state["frame"], 10);  // the run went on: nothing was pressed
  // Counting catches both a missing warning and one repeated on later frames, as the run goes on
  // for nine frames or so after the click is due.
  int warnings = 0;
  for (const std::string& l : lines(r.err))
    if (l.find("'MenuCanvas/Options/Voltar' is hidden, so nothing is pressed") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << r.err;
}

TEST(BadInput, EveryLogLineKeepsItsLevelTabTextFormWhateverANameHolds) {
  // A player vehicle's health logs its object's name at its first frame.
  TempDir t;
  // In the raw string the escapes belong to JSON, so the loaded name holds a real newline, tab and
  // carriage return.
  writeFile(t.path / "scene.json", R"({"objects": [
    {"name": "Two\nLines\tand a tab\r", "components": [{"type": "TargetHealth", "isEnemy": false}]}]})");
  const GameRun r = runGame(t, "--headless --frames 3 --scene " + (t.path / "scene.json").string() + " --log " +
                               (t.path / "log.txt").string());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string log = readFile(t.path / "log.txt");
  // The log has to show them as a backslash and a letter. This also proves that the name was
  // logged at all; without it the loop below could pass on lines that never held it.
  ASSERT_NE(log.find("Two\\nLines\\tand a tab\\r"), std::string::npos) << log;
  // A raw newline in the name would start a line whose level reads "Lines", and a raw tab would be
  // a second tab on its line; either fails here.
  for (const std::string& l : lines(log)) {
    const auto tab = l.find('\t');
    ASSERT_NE(tab, std::string::npos) << l;
    const std::string level = l.substr(0, tab);
    EXPECT_TRUE(level == "info" || level == "warning" || level == "error") << l;
    EXPECT_EQ(l.find('\t', tab + 1), std::string::npos) << l;
  }
  // The console form starts with the level in brackets instead, so a line split by a raw newline
  // would lack the bracket.
  for (const std::string& l : lines(r.out + r.err)) EXPECT_EQ(l.rfind('[', 0), 0u) << l;
}

TEST(BadInput, AWorldDrivenOutOfTheFloatRangeKeepsEveryPoseFiniteAndNamesEachBody) {
  // Base 01 under a gravity near the float limit: the vehicles' bodies
  // overflow within a few steps.
  TempDir t;
  auto scene = nlohmann::json::parse(readFile(fs::path(VC_TEST_DIR) / "../assets/scenes/base01.json"));
  // 3e38 still fits a float, so the scene loads and the overflow happens during the simulation,
  // not as a refused file.
  scene["physics"]["gravity"] = {0, -3e38, 0};
  writeFile(t.path / "scene.json", scene.dump());
  // The game opens on its menu with time frozen; without this click the bodies would not fall.
  writeFile(t.path / "input.txt", "0 click MenuCanvas/MainMenu/Jogar\n");
  const GameRun r = runGame(t, "--headless --frames 120 --scene " + (t.path / "scene.json").string() + " --input " +
                               (t.path / "input.txt").string() + " --dump-state " + (t.path / "state.json").string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> errors = r.errorLines();
  // Errors logged during play leave the exit status at 0, so they must be looked for here. An
  // empty list would also let the next loop pass without checking anything.
  ASSERT_FALSE(errors.empty());
  for (const std::string& e : errors) EXPECT_NE(e.find("[error] Physics: "), std::string::npos) << e;
  EXPECT_NE(r.err.find("[error] Physics: Vehicles/Buggy01 left the range of finite numbers"), std::string::npos);
  const auto state = nlohmann::json::parse(readFile(t.path / "state.json"));
  // JSON has no form for infinity or NaN, so a coordinate that is not finite cannot appear as a
  // number.
  for (const auto& o : state["objects"])
    for (const char* key : {"position", "euler"})
      for (const auto& v : o[key]) EXPECT_TRUE(v.is_number()) << o["path"] << " " << key << " " << o[key];
}
