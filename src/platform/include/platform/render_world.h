// The rendering state of one World: its materials, the sky, the sun, the
// ambient colour, the screen size and the back end that draws each frame.
//
// Install it once per World, before the scene loads (the scene file's render
// settings land here):
//   plat::RenderWorld& rw = plat::RenderWorld::install(world);             // null back end
//   plat::RenderWorld::install(world, std::make_unique<GlBackend>(...));   // windowed
// Components find it with RenderWorld::of(world); without one, renderers have
// no materials and cameras assume the default screen size.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/material.h"
#include "platform/ref.h"
#include "platform/render_backend.h"
#include "platform/scene_value.h"
#include "platform/world.h"

namespace plat {

class Light;

class RenderWorld : public WorldSystem {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  // A null back end when `backend` is empty.
  explicit RenderWorld(World& world, std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderWorld() override;

  // Adds a RenderWorld to `world`, or returns the one already there (which
  // then takes `backend` when one is given).
  static RenderWorld& install(World& world, std::unique_ptr<RenderBackend> backend = nullptr);
  static RenderWorld* of(const World& world);

  World& world() const { return world_; }
  RenderBackend& backend() const { return *backend_; }
  void setBackend(std::unique_ptr<RenderBackend> backend);

  MaterialLibrary& materials() { return materials_; }
  const MaterialLibrary& materials() const { return materials_; }

  // The scene file's render settings:
  //   {"materials": {...}, "skyMaterial": "Sky", "ambientColor": [0.2, 0.2, 0.25],
  //    "sun": "Lighting/Sun"}
  // Every key is optional. "sun" is an object path, looked up when the sun is
  // first asked for (objects do not exist yet while settings load). Bad
  // content throws FieldError and changes nothing.
  void loadSettings(const Json& settings);

  // --- sky -------------------------------------------------------------------
  // The sky is the material of that name; an empty name means no sky.
  void setSkyMaterial(std::string name) { skyName_ = std::move(name); }
  const std::string& skyMaterialName() const { return skyName_; }
  // A sky is named and that material is defined.
  bool hasSkyMaterial() const { return findSkyMaterial() != nullptr; }
  Material* findSkyMaterial();
  const Material* findSkyMaterial() const;
  // The shared sky material itself (changes show at once). Throws
  // std::logic_error when there is none: test hasSkyMaterial first.
  Material& skyMaterial();

  // --- lighting ----------------------------------------------------------------
  Color ambientColor() const { return ambient_; }
  void setAmbientColor(Color c) { ambient_ = c; }
  // The sun: the light set here (or named by the settings' "sun") while it
  // exists; otherwise the first active-and-enabled directional light.
  void setSun(Light* light);
  Light* sun() const;

  // --- screen ----------------------------------------------------------------
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // Sizes below 1 pixel are taken as 1.
  void setScreenSize(int width, int height);

  // Acceleration that a particle system's gravityModifier scales (m/s²).
  Vec3 particleGravity() const { return particleGravity_; }
  void setParticleGravity(Vec3 g) { particleGravity_ = g; }

  // What this frame shows; back ends call it from drawFrame.
  RenderFrame gatherFrame() const;

  // The material named `name`, or null. A non-empty name that names no
  // material is reported once per name (as a warning naming `user`).
  const Material* resolveMaterial(std::string_view name, const std::string& user);

  void draw() override;

 private:
  World& world_;
  std::unique_ptr<RenderBackend> backend_;
  MaterialLibrary materials_;
  std::string skyName_;
  Color ambient_{0.21f, 0.23f, 0.26f, 1};
  mutable Ref<Light> sun_;
  mutable std::string sunPath_;  // resolved on first use
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  Vec3 particleGravity_{0, -9.81f, 0};
  std::set<std::string, std::less<>> warnedMaterials_;
};

}  // namespace plat
