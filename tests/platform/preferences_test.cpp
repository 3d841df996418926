/*
 * Checks integer preferences kept in a JSON file, using real files in a temporary folder and a
 * captured log. A PreferenceStore reads its file when constructed, then changes live in memory
 * until save() replaces the file as a whole. The tests therefore write through one store and read
 * back through a second one, or compare the raw bytes. Failures are provoked with real system
 * means, such as a file-size limit, a blocked folder and a second process, and must leave a usable
 * store and one warning. The last tests cover the default path, which depends on the environment,
 * so their fixture saves and restores the variables.
 */
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/temp_folder.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using plat_test::readFile;
using plat_test::TempFolder;
using plat_test::writeFile;

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no set order, so the sort is what lets tests compare with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A temporary folder, a preference file path inside it and a log capture.
class PreferenceFiles : public ::testing::Test {
 protected:
  // The order of these members matters: file is built from folder, and logScope refers to log.
  // Destruction runs in reverse, so the capture ends before its sink goes away.
  TempFolder folder;
  // The vandel-combat folder does not exist yet, so a test either creates it or relies on save()
  // to do so.
  fs::path file = folder / "vandel-combat" / "preferences.json";
  CaptureSink log;
  CaptureSink::Scope logScope{log};
};

TEST_F(PreferenceFiles, ValuesSurviveASaveAndAReload) {
  {
    PreferenceStore store(file);
    EXPECT_FALSE(store.hasKey("SelectedVehicle"));
    // Without a fallback argument a missing key reads as 0. Tests that must tell a stored 0 from a
    // missing key pass -1 instead.
    EXPECT_EQ(store.getInt("SelectedVehicle"), 0);
    EXPECT_EQ(store.getInt("SelectedVehicle", -1), -1);
    store.setInt("SelectedVehicle", 1);
    store.setInt("SelectedVehicle", 2);  // overwrites
    store.setInt("Lowest", INT_MIN);
    store.setInt("Highest", INT_MAX);
    store.setInt("Nome com acentuação", 7);
    store.setInt("Dropped", 5);
    store.deleteKey("Dropped");
    // Deleting a key that was never set is allowed and logs nothing, as the empty log at the end
    // confirms.
    store.deleteKey("NeverSet");
    EXPECT_TRUE(store.save());
  }
  const PreferenceStore reloaded(file);
  EXPECT_EQ(reloaded.getInt("SelectedVehicle", -1), 2);
  EXPECT_EQ(reloaded.getInt("Lowest"), INT_MIN);
  EXPECT_EQ(reloaded.getInt("Highest"), INT_MAX);
  EXPECT_EQ(reloaded.getInt("Nome com acentuação"), 7);
  EXPECT_FALSE(reloaded.hasKey("Dropped"));
  EXPECT_EQ(reloaded.getInt("Dropped", 9), 9);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PreferenceFiles, TheFileIsAJsonObjectWithSortedKeys) {
  PreferenceStore store(file);
  store.setInt("b", 2);
  store.setInt("SelectedVehicle", 1);
  store.setInt("a", -3);
  ASSERT_TRUE(store.save());
  // The keys sort by character code, not alphabetically: the capital S comes before a and b. The
  // order in which they were set plays no part.
  EXPECT_EQ(readFile(file), "{\n  \"SelectedVehicle\": 1,\n  \"a\": -3,\n  \"b\": 2\n}\n");
}

TEST_F(PreferenceFiles, NothingIsWrittenBeforeSave) {
  {
    PreferenceStore store(file);
    store.setInt("SelectedVehicle", 3);
  }
  // Neither the setter nor the destructor writes, and not even the parent folder is created.
  EXPECT_FALSE(fs::exists(file.parent_path()));

  fs::create_directories(file.parent_path());
  writeFile(file, R"({"SelectedVehicle": 1})");
  {
    PreferenceStore store(file);
    store.setInt("SelectedVehicle", 3);
    store.deleteKey("SelectedVehicle");
  }
  // The raw text is compared, so a rewrite with the same value but other spacing would fail too.
  EXPECT_EQ(readFile(file), R"({"SelectedVehicle": 1})");
  EXPECT_EQ(PreferenceStore(file).getInt("SelectedVehicle"), 1);
}

TEST_F(PreferenceFiles, ASaveReplacesTheFileWholeAndLeavesNoTemporary) {
  fs::create_directories(file.parent_path());
  writeFile(file, R"({"SelectedVehicle": 1, "Old": 4})");
  PreferenceStore store(file);
  store.deleteKey("Old");
  store.setInt("SelectedVehicle", 2);
  ASSERT_TRUE(store.save());
  // Old is gone from the file, so save() writes what the store holds and does not merge in keys
  // still on disk.
  EXPECT_EQ(readFile(file), "{\n  \"SelectedVehicle\": 2\n}\n");
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"preferences.json"});

  store.setInt("SelectedVehicle", 0);
  ASSERT_TRUE(store.save());  // a second save over the first
  EXPECT_EQ(PreferenceStore(file).getInt("SelectedVehicle", -1), 0);
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferenceFiles, AFailedSaveWarnsAndKeepsTheOldFile) {
  fs::create_directories(file.parent_path());
  const std::string old = R"({"SelectedVehicle": 1})";
  writeFile(file, old);
  PreferenceStore store(file);
  store.setInt("SelectedVehicle", 2);

  // A file-size limit of 0 makes the system refuse the write of the
  // temporary file, before the target is touched.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. With the signal ignored, the write fails with an error
  // that save() can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Copying the saved limits keeps the hard limit as it was. Only the soft one drops to 0, and a
  // process without privileges may raise that again afterwards.
  rlimit none = saved;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  // The result is kept and checked only after the limit is restored, because a failing check may
  // itself need to write to a file.
  const bool saved0 = store.save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved0);
  EXPECT_EQ(readFile(file), old);
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"preferences.json"});  // no temporary left
  EXPECT_EQ(log.count(LogLevel::warning, file.string()), 1u);
  EXPECT_EQ(log.entries().size(), 1u);

  // Once the limit is gone the same store saves.
  EXPECT_TRUE(store.save());
  // The failed save did not lose the change: 2 was still in memory and reaches the file now.
  EXPECT_EQ(PreferenceStore(file).getInt("SelectedVehicle"), 2);
}

TEST_F(PreferenceFiles, TwoGamesSavingAtOnceBothSucceedAndTheFileIsAlwaysWhole) {
  // Whatever lies at a fixed temporary name (here a folder, as a crashed or
  // concurrent save might leave) is no obstacle: every save has its own.
  fs::create_directories(fs::path(file.string() + ".tmp") / "blocker");
  PreferenceStore store(file);
  store.setInt("SelectedVehicle", 1);
  ASSERT_TRUE(store.save());
  // The obstacle is removed so that the listing at the end can demand preferences.json and nothing
  // else.
  fs::remove_all(file.string() + ".tmp");

  // Two processes save the same file many times over, each its own value.
  constexpr int kSaves = 200;
  // The child gets copies of the fixture and its log, so only its exit status can tell the parent
  // how its saves went.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore other(file);
    int failures = 0;
    for (int i = 0; i < kSaves; ++i) {
      other.setInt("SelectedVehicle", 2);
      if (!other.save()) ++failures;
    }
    // _Exit skips destructors and exit handlers. A normal return would take the child through the
    // fixture's cleanup and on into the rest of the test run.
    std::_Exit(failures == 0 ? 0 : 1);
  }
  int failures = 0, torn = 0;
  for (int i = 0; i < kSaves; ++i) {
    store.setInt("SelectedVehicle", 3);
    if (!store.save()) ++failures;
    const int seen = PreferenceStore(file).getInt("SelectedVehicle", -1);
    // After the parent's own save the file can hold only 3, or 2 from the child. A missing or
    // half-written file would read as the fallback -1 and count as torn.
    if (seen != 2 && seen != 3) ++torn;
  }
  int status = 0;
  // Waiting first means no save is still under way when the folder is listed below.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other game's saves failed";
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(log.count(LogLevel::warning), 0u);
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferenceFiles, AFolderThatCannotBeCreatedFailsTheSaveWithAWarning) {
  writeFile(folder / "not-a-folder", "a regular file");
  // A path component that is a regular file can't become a folder, so creating the parents fails.
  const fs::path blocked = folder / "not-a-folder" / "vandel-combat" / "preferences.json";
  PreferenceStore store(blocked);  // loads as empty, silently
  EXPECT_TRUE(log.entries().empty());
  store.setInt("SelectedVehicle", 2);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(log.count(LogLevel::warning, blocked.string()), 1u);
  EXPECT_EQ(readFile(folder / "not-a-folder"), "a regular file");
  EXPECT_EQ(store.getInt("SelectedVehicle"), 2);  // memory keeps the value
}

TEST_F(PreferenceFiles, AMissingFileIsAnEmptyStoreWithoutAMessage) {
  const PreferenceStore store(file);
  EXPECT_FALSE(store.hasKey("SelectedVehicle"));
  EXPECT_TRUE(log.entries().empty());
  // Loading must leave the disk alone: looking for a missing file does not create its folder.
  EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(PreferenceFiles, AnUnreadableFileIsKeptAsideAndWarnedOnce) {
  // Each entry is a file that must be refused. The two range cases lie one step outside a 32-bit
  // int, at 2147483648 and -2147483649.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", R"({"SelectedVehicle": )"},
      {"not JSON", "SelectedVehicle=2"},
      {"an array", "[1, 2]"},
      {"a number", "2"},
      {"null", "null"},
      {"a fraction", R"({"SelectedVehicle": 1.5})"},
      {"a string", R"({"SelectedVehicle": "2"})"},
      {"a boolean", R"({"SelectedVehicle": true})"},
      {"nested", R"({"SelectedVehicle": {"index": 2}})"},
      {"above int", R"({"SelectedVehicle": 2147483648})"},
      {"below int", R"({"SelectedVehicle": -2147483649})"},
      {"one bad among good", R"({"A": 1, "B": null, "C": 3})"},
  };
  const fs::path aside = file.string() + ".bad";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the folder also removes the .bad file of the previous case. Otherwise the next bad
    // file would get a numbered name and the check on aside would read old bytes.
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    writeFile(file, c.bytes);
    log.clear();

    PreferenceStore store(file);
    EXPECT_FALSE(store.hasKey("SelectedVehicle"));
    // In the last case A is valid but B is not, and A is still dropped: a file is accepted whole
    // or not at all.
    EXPECT_FALSE(store.hasKey("A"));
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.count(LogLevel::warning, file.string()), 1u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(aside), c.bytes);

    // The next save starts a fresh file and leaves the bad one alone.
    store.setInt("SelectedVehicle", 4);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(file).getInt("SelectedVehicle"), 4);
    EXPECT_EQ(readFile(aside), c.bytes);
    // Still the one warning from loading: neither the save nor the reload added another.
    EXPECT_EQ(log.entries().size(), 1u);
  }
}

TEST_F(PreferenceFiles, EachBadFileGetsItsOwnAsideName) {
  fs::create_directories(file.parent_path());
  writeFile(file.string() + ".bad.1", "taken by someone else");
  for (const char* bytes : {"first", "second", "third"}) {
    writeFile(file, bytes);
    // Constructing the store is what moves the bad file away, which frees the path for the next
    // round. The first goes to .bad; the second finds .bad and .bad.1 taken and goes to .bad.2;
    // the third goes to .bad.3.
    const PreferenceStore store(file);
  }
  EXPECT_EQ(readFile(file.string() + ".bad"), "first");
  EXPECT_EQ(readFile(file.string() + ".bad.1"), "taken by someone else");
  EXPECT_EQ(readFile(file.string() + ".bad.2"), "second");
  EXPECT_EQ(readFile(file.string() + ".bad.3"), "third");
  EXPECT_EQ(log.count(LogLevel::warning, file.string()), 3u);
}

TEST_F(PreferenceFiles, AFolderInPlaceOfTheFileIsSetAsideToo) {
  // This makes a folder at the preference file's own path, with something in it, so setting it
  // aside has to move the contents along.
  fs::create_directories(file / "inside");
  PreferenceStore store(file);
  EXPECT_EQ(log.count(LogLevel::warning, file.string()), 1u);
  EXPECT_TRUE(fs::is_directory(file.string() + ".bad/inside"));
  store.setInt("SelectedVehicle", 1);
  EXPECT_TRUE(store.save());
}

TEST_F(PreferenceFiles, ValidFilesWrittenByHandLoad) {
  fs::create_directories(file.parent_path());
  // Loading is more lenient than saving: bytes ahead of the brace, loose spacing and unsorted keys
  // are accepted. The numbers are the exact ends of the int range.
  writeFile(file, "\xEF\xBB\xBF { \"SelectedVehicle\" : 3 , \"Negative\": -2147483648, \"Big\": 2147483647 }\n");
  const PreferenceStore store(file);
  EXPECT_EQ(store.getInt("SelectedVehicle"), 3);
  EXPECT_EQ(store.getInt("Negative"), INT_MIN);
  EXPECT_EQ(store.getInt("Big"), INT_MAX);
  writeFile(file, "{}");
  // An empty object is a valid file with no keys, so it is neither set aside nor warned about.
  EXPECT_FALSE(PreferenceStore(file).hasKey("SelectedVehicle"));
  EXPECT_TRUE(log.entries().empty());
}

// Sets XDG_DATA_HOME and HOME for one test and puts the old values back.
class PreferenceLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may stop being valid once setenv
      // changes the variable. nullopt records that it was not set at all, which differs from being
      // set to nothing.
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // A variable that was unset before is unset again, not left behind with an empty value.
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Only the path is computed here, so the folders named need not exist.
TEST_F(PreferenceLocation, DefaultPathFollowsXdgDataHomeThenHome) {
  ::setenv("HOME", "/home/player", 1);
  const fs::path fromHome = "/home/player/.local/share/vandel-combat/preferences.json";

  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(PreferenceStore::defaultPath(), fs::path("/data/xdg/vandel-combat/preferences.json"));
  ::setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(PreferenceStore::defaultPath(), fromHome);
  ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // not allowed by XDG, so ignored
  EXPECT_EQ(PreferenceStore::defaultPath(), fromHome);
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PreferenceStore::defaultPath(), fromHome);
}

TEST_F(PreferenceLocation, TheDefaultStoreSavesUnderXdgDataHome) {
  TempFolder folder;
  ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  // The path is read from the environment at this call, so the variable has to be set first.
  PreferenceStore store(PreferenceStore::defaultPath());
  store.setInt("SelectedVehicle", 2);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(readFile(folder / "vandel-combat" / "preferences.json"), "{\n  \"SelectedVehicle\": 2\n}\n");
}

}  // namespace
}  // namespace plat
