/*
 * Keeps a world's table of sound clips by name and owns the backend that plays them. Clips enter
 * through registerClip() or from WAV files, of which only the header is read here. Each draw()
 * passes the main camera's pose to the backend as the listener.
 */
#include "platform/audio.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/sound_source.h"
#include "wav_header.h"

namespace plat {

AudioWorld::AudioWorld(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  // Keeps the type's registration in a static link (see RenderWorld).
  componentTypeOf<SoundSource>();
}

AudioWorld::~AudioWorld() = default;

// Each world gets one AudioWorld. A second call returns the existing one and swaps its backend
// only when given a new one, so a call with null does not silence a working backend.
AudioWorld& AudioWorld::install(World& world, std::unique_ptr<AudioBackend> backend) {
  if (AudioWorld* existing = of(world)) {
    if (backend) existing->setBackend(std::move(backend));
    return *existing;
  }
  return world.addSystem(std::make_unique<AudioWorld>(world, std::move(backend)));
}

AudioWorld* AudioWorld::of(const World& world) { return world.system<AudioWorld>(); }

void AudioWorld::setBackend(std::unique_ptr<AudioBackend> backend) {
  // A null backend becomes the silent one, so backend_ can be used without a null check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

const AudioClip& AudioWorld::registerClip(std::string name, double durationSeconds) {
  AudioClip& c = clips_[name];
  // Resets an entry that was there before, so no file or format from an earlier load stays behind.
  c = AudioClip{};
  c.name = std::move(name);
  c.duration = std::max(0.0, durationSeconds);
  return c;
}

bool AudioWorld::loadClipFile(std::string name, const std::filesystem::path& file) {
  WavHeader h;
  std::string error;
  // The table is touched only after the header was read, so a bad file leaves an earlier clip of
  // that name as it was.
  if (!readWavHeader(file, h, error)) {
    log::warning("sound file '" + file.string() + "' " + error + "; not loaded");
    return false;
  }
  AudioClip& c = clips_[name];
  c.name = std::move(name);
  c.duration = h.duration();
  c.file = file;
  c.sampleRate = h.sampleRate;
  c.channels = h.channels;
  c.bitsPerSample = h.bitsPerSample;
  return true;
}

size_t AudioWorld::loadFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    log::warning("sound folder '" + folder.string() + "' not found; no clips loaded");
    return 0;
  }
  // Sorted, so that reports and replacements come in the same order everywhere.
  std::vector<std::filesystem::path> files;
  // Errors go to ec instead of being thrown. One that stops the walk still lets the files found so
  // far load.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    // Taking unsigned char matters: tolower is undefined for negative values, which a plain char
    // may hold in a non-ASCII name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".wav") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  size_t loaded = 0;
  for (const auto& f : files) {
    std::filesystem::path rel = std::filesystem::relative(f, folder, ec);
    if (ec) rel = f.filename();
    // The name keeps the subfolders, so "ui/click.wav" loads as "ui/click". Two files that differ
    // only in the case of their extension share a name, and the later one in sorted order replaces
    // the other.
    std::string name = rel.replace_extension().generic_string();
    if (loadClipFile(name, f)) ++loaded;
  }
  return loaded;
}

const AudioClip* AudioWorld::findClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

// Like findClip(), but warns about a missing name, once for each name.
const AudioClip* AudioWorld::resolveClip(std::string_view name) {
  if (const AudioClip* c = findClip(name)) return c;
  if (warnedClips_.insert(std::string(name)).second)
    log::warning("sound clip '" + std::string(name) + "' is not loaded; it plays silently for 0 s");
  return nullptr;
}

void AudioWorld::draw() {
  // Without a main camera the backend keeps the last listener it was given.
  if (Camera* cam = Camera::main(world_))
    backend_->setListener(cam->transform().position(), cam->transform().rotation());
}

}  // namespace plat
