// The executable, run as a player or a CI job would run it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Scratch folder for one test. Its destructor also runs when an ASSERT returns early, so failed
// tests leave no files behind; what they need to show must go into the failure message.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("vc-cli-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Gives an empty string when the file cannot be opened, so a run that wrote nothing fails the text
// searches and makes the JSON parse throw.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// Returns the exit code, or -1 when no normal exit was reported. The order of the redirections
// matters: standard output goes to the file first, then standard error joins it there. The code
// has to be unpacked from the wait status: on Linux, exit code 2 arrives as 512.
int runGame(const std::string& args, const fs::path& out) {
  std::string cmd = std::string(VC_GAME_EXE) + " " + args + " >" + out.string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

TEST(GameExecutable, AHeadlessReplayWritesTheLogAndTheStateDump) {
  TempDir t;
  writeFile(t.path / "scene.json", R"({"objects": [{"name": "Crate", "position": [1, 2, 3]}]})");
  writeFile(t.path / "input.txt", "# nothing but a key tap\n2 key E down\n3 key E up\n");
  int rc = runGame("--headless --scene " + (t.path / "scene.json").string() + " --input " +
                       (t.path / "input.txt").string() + " --frames 10 --log " + (t.path / "log.txt").string() +
                       " --dump-state " + (t.path / "state.json").string(),
                   t.path / "out.txt");
  // Checked before the dump is parsed, so that a failed run shows its own output and not just a
  // JSON error.
  ASSERT_EQ(rc, 0) << readFile(t.path / "out.txt");
  EXPECT_TRUE(fs::exists(t.path / "log.txt"));
  auto state = nlohmann::json::parse(readFile(t.path / "state.json"));
  // Frames count from 0, so after frames 0 to 9 the index stands at 10.
  EXPECT_EQ(state["frame"], 10);
  EXPECT_EQ(state["timeScale"], 1.0);
  ASSERT_EQ(state["objects"].size(), 1u);
  EXPECT_EQ(state["objects"][0]["path"], "Crate");
  EXPECT_EQ(state["objects"][0]["position"][1], 2.0);
}

TEST(GameExecutable, ABadSceneFailsWithTheReasonInTheLog) {
  TempDir t;
  writeFile(t.path / "scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  int rc = runGame("--headless --scene " + (t.path / "scene.json").string() + " --log " +
                       (t.path / "log.txt").string(),
                   t.path / "out.txt");
  // Any non-zero value passes, -1 included, so it is the log text below that ties the failure to
  // the unknown component. The log file has to be written even though the scene never loads.
  EXPECT_NE(rc, 0);
  std::string log = readFile(t.path / "log.txt");
  EXPECT_NE(log.find("error\t"), std::string::npos) << log;
  EXPECT_NE(log.find("unknown component 'Nope'"), std::string::npos) << log;
}

// Status 2 sets a refused command line apart from a scene that fails to load. The output file can
// be shared by all the runs because each one overwrites it.
TEST(GameExecutable, ABadCommandLineIsRefusedWithUsage) {
  TempDir t;
  struct Case {
    const char* args;
    const char* message;
  };
  // The last row ends right after --scene, so the option has no value left to take.
  for (const Case& c : {Case{"--frames -3", "--frames needs"}, Case{"--size 12", "--size needs"},
                        Case{"--dt 0", "--dt needs"}, Case{"--warp", "unknown option '--warp'"},
                        Case{"--scene", "--scene needs a value"}}) {
    int rc = runGame(c.args, t.path / "out.txt");
    std::string out = readFile(t.path / "out.txt");
    EXPECT_EQ(rc, 2) << c.args;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find("Usage:"), std::string::npos) << out;
  }
  // Asking for help is no error: it exits with 0 and prints the options.
  EXPECT_EQ(runGame("--help", t.path / "out.txt"), 0);
  EXPECT_NE(readFile(t.path / "out.txt").find("--dump-state"), std::string::npos);
}

TEST(GameExecutable, ARecordedSessionReplaysToTheSameState) {
  TempDir t;
  // JOGAR first: the game opens on the main menu with time frozen.
  writeFile(t.path / "input.txt",
            "0 click MenuCanvas/MainMenu/Jogar\n"
            "5 key E down\n6 key E up\n10 key W down\n40 mousemove 3.5 -2\n70 key W up\n");
  // Both runs need the same frame count, or the dumps would be taken at different moments and
  // differ. The mouse move of 3.5 has a fraction, so a recording that rounded it could turn the
  // camera differently.
  std::string common = "--headless --frames 90 ";
  // First run: replay the script and record what the session did.
  ASSERT_EQ(runGame(common + "--input " + (t.path / "input.txt").string() + " --record " +
                        (t.path / "rec.txt").string() + " --dump-state " + (t.path / "a.json").string(),
                    t.path / "out.txt"),
            0)
      << readFile(t.path / "out.txt");
  // Second run: replay the recording.
  ASSERT_EQ(runGame(common + "--input " + (t.path / "rec.txt").string() + " --dump-state " +
                        (t.path / "b.json").string(),
                    t.path / "out.txt"),
            0)
      << readFile(t.path / "out.txt");
  // Two runs that both ignored their input would also end alike. Finding the key with its frame
  // number shows that the input was recorded at the frame where it was played.
  EXPECT_NE(readFile(t.path / "rec.txt").find("10 key W down"), std::string::npos);
  // Comparing parsed values ignores layout and key order, but every number has to be equal, with
  // no tolerance.
  auto a = nlohmann::json::parse(readFile(t.path / "a.json"));
  auto b = nlohmann::json::parse(readFile(t.path / "b.json"));
  EXPECT_EQ(a, b);  // the whole world, bit for bit
}
