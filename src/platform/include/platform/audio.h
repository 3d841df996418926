// The sound state of one World: the table of sound clips and the back end
// that makes them audible.
//
// Clips are known by name. loadFolder reads the WAV files of a folder (their
// headers only: the model needs no samples), naming each by its path inside
// the folder without the extension ("explosion", "weapons/shot"); code may
// register clips with a duration directly. A name that names no clip plays
// for 0 s and is reported once per name.
//
// Install it once per World (a null back end when none is given):
//   plat::AudioWorld& audio = plat::AudioWorld::install(world);
//   audio.loadFolder(plat::assetDir() / "sounds");
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio_backend.h"
#include "platform/world.h"

namespace plat {

struct AudioClip {
  std::string name;
  double duration = 0;  // seconds at pitch 1
  std::filesystem::path file;  // empty for clips registered in code
  int sampleRate = 0, channels = 0, bitsPerSample = 0;
};

class AudioWorld : public WorldSystem {
 public:
  explicit AudioWorld(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioWorld() override;

  // Adds an AudioWorld to `world`, or returns the one already there (which
  // then takes `backend` when one is given).
  static AudioWorld& install(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  static AudioWorld* of(const World& world);

  World& world() const { return world_; }
  AudioBackend& backend() const { return *backend_; }
  void setBackend(std::unique_ptr<AudioBackend> backend);

  // Adds or replaces a clip (negative durations count as 0).
  const AudioClip& registerClip(std::string name, double durationSeconds);
  // Reads one WAV file's header into a clip of that name; false (with a
  // warning naming the file and the reason) when it is no readable WAV.
  bool loadClipFile(std::string name, const std::filesystem::path& file);
  // Every *.wav below `folder` (names: relative path, '/'-separated, without
  // the extension). Returns how many loaded; bad files are reported and
  // skipped; a missing folder is reported and loads nothing.
  size_t loadFolder(const std::filesystem::path& folder);

  const AudioClip* findClip(std::string_view name) const;
  size_t clipCount() const { return clips_.size(); }
  // The clip, or null for an unknown name, reported once per name as a warning.
  const AudioClip* resolveClip(std::string_view name);

  VoiceId newVoiceId() { return nextVoice_++; }

  // Hands the main camera's pose to the back end as the listener.
  void draw() override;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::set<std::string, std::less<>> warnedClips_;
  VoiceId nextVoice_ = 1;
};

}  // namespace plat
