// The key-value store of settings that outlive a run, with integer values.
//
// The store lives in memory; the file is read once by the constructor and
// written only by save(). On disk it is a JSON object of integers with its
// keys in sorted order, e.g. {"SelectedVehicle": 2}.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class PreferenceStore {
 public:
  // Loads `file`. A missing file gives an empty store silently. A file that
  // cannot be read or is not a JSON object of integers (within int range)
  // gives an empty store and one warning naming it, and is renamed aside to
  // "<file>.bad" (or "<file>.bad.1", ".bad.2", ... when taken) so the next
  // save cannot destroy what the player may want back.
  explicit PreferenceStore(std::filesystem::path file);

  // $XDG_DATA_HOME/vandel-combat/preferences.json when XDG_DATA_HOME is an
  // absolute path, else $HOME/.local/share/vandel-combat/preferences.json.
  static std::filesystem::path defaultPath();

  const std::filesystem::path& file() const { return file_; }

  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);

  // Writes the whole store: creates the folder if needed, writes a temporary
  // file of its own beside the target ("<file>.tmp.XXXXXX", a name no other
  // save uses, so two games saving at once never share one), syncs it to
  // disk and renames it over the target, so the target always holds either
  // the previous or the new content. On failure logs a warning, leaves the
  // target as it was, removes the temporary file and returns false.
  bool save();

  using Values = std::map<std::string, int, std::less<>>;
  // The file's text form: the values of a JSON object whose members are all
  // integers within int range, or nullopt with `reason` filled.
  static std::optional<Values> parse(std::string_view text, std::string& reason);
  // The text save() writes: a JSON object with sorted keys, two-space indents.
  static std::string format(const Values& values);

 private:
  void load();

  std::filesystem::path file_;
  Values values_;
};

}  // namespace plat
