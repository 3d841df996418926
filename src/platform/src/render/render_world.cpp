/*
 * Holds a world's rendering state: materials, sky, ambient light, sun, screen size and the backend
 * that draws. Settings come from the scene file's "render" section or from setters. gatherFrame
 * collects the active cameras, renderers, lights and particle systems into one RenderFrame, and
 * draw hands this object to the backend. Sky and sun are stored by name and looked up later, so
 * the things they refer to need not exist when the settings load.
 */
#include "platform/render_world.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/reflect.h"
#include "platform/animation.h"
#include "platform/line_renderer.h"
#include "platform/renderer.h"
#include "platform/scene_file.h"

namespace plat {

namespace {
// The scene file's "render" section: materials, sky, ambient colour, sun.
[[maybe_unused]] const bool kSectionRegistered = [] {
  // Registration happens as a side effect of initialising the constant. install returns a
  // RenderWorld that is already there, so the section updates its settings and keeps its backend.
  SceneLoader::registerSection("render", [](World& world, const Json& section) {
    RenderWorld::install(world).loadSettings(section);
  });
  return true;
}();
}  // namespace

RenderWorld::RenderWorld(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
  // Naming every type here keeps their registrations in a static link, so
  // scene files can use them even where no game code mentions them.
  componentTypeOf<MeshRenderer>();
  componentTypeOf<LineRenderer>();
  componentTypeOf<Camera>();
  componentTypeOf<Light>();
  componentTypeOf<ParticleSystem>();
  componentTypeOf<Animator>();
}

RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::install(World& world, std::unique_ptr<RenderBackend> backend) {
  if (RenderWorld* existing = of(world)) {
    // A repeated install swaps the backend only if the caller brings one; a call without one keeps
    // the current backend.
    if (backend) existing->setBackend(std::move(backend));
    return *existing;
  }
  return world.addSystem(std::make_unique<RenderWorld>(world, std::move(backend)));
}

RenderWorld* RenderWorld::of(const World& world) { return world.system<RenderWorld>(); }

void RenderWorld::setBackend(std::unique_ptr<RenderBackend> backend) {
  // Null selects the do-nothing backend, as in the constructor, so backend_ is never null and draw
  // needs no check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderWorld::loadSettings(const Json& settings) {
  if (!settings.is_object()) throw FieldError("render settings: expected an object");
  // Check every key before changing anything.
  std::optional<std::string> sky, sun;
  std::optional<Color> ambient;
  for (auto& [key, value] : settings.items()) {
    if (key == "materials") {
      if (!value.is_object()) throw FieldError("materials: expected an object of named materials");
    } else if (key == "skyMaterial") {
      if (!value.is_string() && !value.is_null()) throw FieldError("skyMaterial: expected a material name");
      // Null becomes an empty name, which removes the sky. An absent key leaves the optional
      // empty, and the current sky stays.
      sky = value.is_null() ? std::string() : value.get<std::string>();
    } else if (key == "sun") {
      if (!value.is_string() && !value.is_null()) throw FieldError("sun: expected an object path");
      sun = value.is_null() ? std::string() : value.get<std::string>();
    } else if (key == "ambientColor") {
      struct NoRefs : LoadContext {
        void resolveObjectLater(const std::string&, std::function<std::string(SceneObject&)>) override {}
      } ctx;
      Color c;
      try {
        FieldTraits<Color>::load(c, value, ctx);
      } catch (const FieldError& e) {
        throw FieldError(std::string("ambientColor: ") + e.what());
      }
      ambient = c;
    } else {
      throw FieldError("render settings: unknown key '" + key +
                       "' (expected materials, skyMaterial, ambientColor or sun)");
    }
  }
  // This load can still throw, so it comes before the assignments: a bad material leaves sky,
  // ambient colour and sun unchanged.
  if (settings.contains("materials")) materials_.load(settings["materials"]);
  if (sky) skyName_ = *sky;
  if (ambient) ambient_ = *ambient;
  if (sun) {
    // The earlier sun is dropped now, and the new path waits for the first call to sun().
    sun_.reset();
    sunPath_ = *sun;
  }
}

Material* RenderWorld::findSkyMaterial() { return skyName_.empty() ? nullptr : materials_.find(skyName_); }

const Material* RenderWorld::findSkyMaterial() const {
  // Looked up by name on each call, so a sky material defined after the settings were loaded is
  // still found.
  return skyName_.empty() ? nullptr : materials_.find(skyName_);
}

Material& RenderWorld::skyMaterial() {
  Material* m = findSkyMaterial();
  if (!m) {
    // The two messages separate a scene that names no sky from one whose named material is
    // missing.
    throw std::logic_error(skyName_.empty() ? "the scene has no sky material"
                                            : "the sky material '" + skyName_ + "' is not defined");
  }
  return *m;
}

void RenderWorld::setSun(Light* light) {
  // Drops a path still waiting to be resolved; otherwise the next sun() call could replace the
  // light set here. Passing null brings back the fallback search.
  sunPath_.clear();
  sun_ = light ? light->ref<Light>() : Ref<Light>();
}

Light* RenderWorld::sun() const {
  // Although const, the first call after loading resolves the path and stores the result. Call it
  // only once the scene's objects exist, because a failed lookup is not tried again.
  if (!sunPath_.empty()) {
    if (SceneObject* o = world_.findObject(sunPath_)) {
      if (Light* l = o->getComponent<Light>()) sun_ = l->ref<Light>();
    }
    // Resolved once; a path that names no light leaves the fallback in charge.
    if (!sun_) log::warning("render settings: the sun '" + sunPath_ + "' names no object with a Light");
    sunPath_.clear();
  }
  // The chosen light is returned without asking whether it is active. Only the fallback, the first
  // directional light in findAll order, has to be active.
  if (Light* l = sun_.get()) return l;
  for (Light* l : world_.findAll<Light>())
    if (l->lightType == LightType::Directional && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void RenderWorld::setScreenSize(int width, int height) {
  // At least one pixel each way, so the camera's aspect ratio never divides by zero.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// The frame holds bare pointers to components and materials, so use it before any of them can be
// destroyed.
RenderFrame RenderWorld::gatherFrame() const {
  RenderFrame f;
  for (Camera* c : Camera::allCameras(world_)) f.cameras.push_back(c);
  // Lower depths come first. The stable sort keeps cameras of equal depth in findAll order, so
  // their drawing order does not flicker between frames.
  std::stable_sort(f.cameras.begin(), f.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Renderer* r : world_.findAll<Renderer>())
    if (r->isActiveAndEnabled()) f.renderers.push_back(r);
  for (Light* l : world_.findAll<Light>())
    if (l->isActiveAndEnabled()) f.lights.push_back(l);
  for (ParticleSystem* p : world_.findAll<ParticleSystem>())
    if (p->isActiveAndEnabled() && p->particleCount() > 0) f.particleSystems.push_back(p);
  f.sky = findSkyMaterial();
  f.sun = sun();
  f.ambient = ambient_;
  f.screenWidth = screenWidth_;
  f.screenHeight = screenHeight_;
  return f;
}

const Material* RenderWorld::resolveMaterial(std::string_view name, const std::string& user) {
  if (name.empty()) return nullptr;
  if (const Material* m = materials_.find(name)) return m;
  // insert reports true only for a new name, so each missing material is logged once, naming the
  // first user, however many others ask for it.
  if (warnedMaterials_.insert(std::string(name)).second)
    log::warning(user + " names the material '" + std::string(name) + "', which is not defined");
  return nullptr;
}

void RenderWorld::draw() { backend_->drawFrame(*this); }

}  // namespace plat
