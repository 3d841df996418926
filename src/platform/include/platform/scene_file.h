// Scene files: JSON descriptions of the live scene and its templates. The
// format is documented in docs/scene-format.md.
//
// A bad file stops the load with one SceneLoadError whose message names the
// file, the object path, the field and the reason; nothing is guessed and the
// world is left without any object of that file and with its settings
// unchanged.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace plat {

class World;

struct SceneLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SceneLoader {
 public:
  // Lists and objects nest at most this deep in a scene file, the file's own
  // outer object counting as 1. An object's children sit two levels below it
  // (the "children" list, then the child), so object hierarchies stay within
  // about 125 levels and every walk over them stays well inside the stack.
  static constexpr int kMaxNesting = 256;

  // Loads into `world`, then makes the scene live (creation moments run).
  static void loadFile(World& world, const std::filesystem::path& file);
  // `label` stands for the file name in messages.
  static void loadString(World& world, std::string_view text, const std::string& label);

  // Top-level sections besides "settings", "templates" and "objects" belong
  // to engine systems ("physics", "render", ...). A handler reads its section
  // before any object is built; it reports bad content with FieldError.
  using SectionHandler = std::function<void(World&, const Json&)>;
  static void registerSection(const std::string& name, SectionHandler handler);

 private:
  class Impl;
};

// JSON of the live scene: every live object by path with its active flag,
// world position and Euler angles, and every component's fields; plus the
// time scale, the game clock and the frame count.
Json dumpState(const World& world);
// The same as indented JSON text (two spaces), for files.
std::string dumpStateText(const World& world);

}  // namespace plat
