/*
 * Turns asset paths into the short names used for lookup, and checks paths read from JSON before
 * they are accepted.
 */
#include "platform/asset_refs.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace plat {

namespace {
// `path` below `folder/`, or "" when it does not lie there.
std::string below(const std::string& path, const std::string& folder) {
  // The slash keeps a sibling folder out: "images2/a.png" does not lie below "images".
  const std::string prefix = folder + "/";
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string();
}
}  // namespace

std::string Sprite::imageName() const { return below(path, "images"); }

std::string SoundClip::clipName() const {
  // "sounds/ui/click.wav" becomes "ui/click", the form in which AudioWorld::loadFolder() names its
  // clips.
  std::filesystem::path inside = below(path, "sounds");
  return inside.replace_extension().generic_string();
}

// Null and empty text both mean no asset and give an empty path; anything else must pass every
// check or throws FieldError.
std::string loadAssetPath(const Json& j, const char* folder, const char* extension) {
  if (j.is_null()) return {};
  if (!j.is_string()) throw FieldError("expected a path under the asset folder, or null");
  const std::string text = j.get<std::string>();
  if (text.empty()) return {};
  const std::filesystem::path p(text);
  bool inside = p.is_relative() && !below(text, folder).empty();
  // The prefix alone is not enough, since "images/../x.png" starts inside the folder and leaves it
  // again.
  for (const auto& part : p)
    if (part == "..") inside = false;
  if (!inside || p.extension() != extension)
    throw FieldError("'" + text + "' is no " + extension + " file under " + folder + "/ of the asset folder");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assetDir() / p, ec))
    throw FieldError("no file at '" + text + "' in the asset folder " + assetDir().string());
  return text;
}

}  // namespace plat
