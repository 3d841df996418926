// Fields that name a file of the shipped assets by its path under the asset
// folder (see assetDir()): pictures under images/ (PNG) and sound clips under
// sounds/ (WAV). The scene loader checks that the file is there, so a typo
// stops the load instead of showing a blank picture later; an empty string or
// null leaves the field empty.
#pragma once

#include <string>

#include "platform/reflect.h"

namespace plat {

// A picture, e.g. "images/vehicles/buggy01.png".
struct Sprite {
  std::string path;  // under the asset folder; empty: none
  bool empty() const { return path.empty(); }
  // The name a UiImage draws it by: its path under images/.
  std::string imageName() const;
  bool operator==(const Sprite&) const = default;
};

// A sound clip, e.g. "sounds/engine_hum.wav".
struct SoundClip {
  std::string path;  // under the asset folder; empty: none
  bool empty() const { return path.empty(); }
  // The name the sound system knows it by: its path under sounds/ without
  // the extension ("engine_hum").
  std::string clipName() const;
  bool operator==(const SoundClip&) const = default;
};

// Reads an asset path: null or "" give "", anything else must be a relative
// path inside `folder` with `extension`, naming a file that exists.
std::string loadAssetPath(const Json& j, const char* folder, const char* extension);

template <>
struct FieldTraits<Sprite> {
  static void load(Sprite& v, const Json& j, LoadContext&) { v.path = loadAssetPath(j, "images", ".png"); }
  static void dump(const Sprite& v, Json& out) {
    if (v.empty()) value::writeNull(out);
    else value::writeString(out, v.path);
  }
  static void copy(const Sprite& s, Sprite& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<SoundClip> {
  static void load(SoundClip& v, const Json& j, LoadContext&) { v.path = loadAssetPath(j, "sounds", ".wav"); }
  static void dump(const SoundClip& v, Json& out) {
    if (v.empty()) value::writeNull(out);
    else value::writeString(out, v.path);
  }
  static void copy(const SoundClip& s, SoundClip& d, const CloneMap&) { d = s; }
};

}  // namespace plat
