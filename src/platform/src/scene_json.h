// Reading the JSON text of a scene file, before any of it is understood as a
// scene: the limits that keep a hostile file from crashing or exhausting the
// loader, and messages that say where in the text the trouble lies.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene_file.h"

namespace plat {

// Parses `text` into a document. Throws SceneLoadError "label:line:col: reason"
// for text that is not JSON, holds a NUL byte, nests deeper than
// SceneLoader::kMaxNesting or holds a number that no double can hold; the last names
// the object path and field it was written for, as far as the text before it
// tells.
Json parseSceneText(std::string_view text, const std::string& label);

}  // namespace plat
