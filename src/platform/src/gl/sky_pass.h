// The sky: a vertical gradient from the ground colour through the horizon to
// the zenith, a band of drifting clouds and the sun's disc, drawn behind
// everything for cameras that clear to the skybox.
//
// Sky material properties read (all optional):
//   "_SkyTint"       zenith colour (else "_Color", else a clear blue)
//   "_HorizonColor"  colour at the horizon (else the zenith mixed with white)
//   "_GroundColor"   colour below the horizon
//   "_Exposure"      brightness factor, default 1
//   "_SunSize"       angular size of the sun disc, 0..1, default 0.04
//   "_CloudCover"    share of the sky under cloud, 0..1, default 0.35
//   "_Rotation"      degrees about the vertical axis that turn the clouds
#pragma once

#include "gl_util.h"
#include "view.h"
#include "platform/material.h"

namespace plat::gl {

class SkyPass {
 public:
  SkyPass();
  bool ok() const { return program_ && vao_; }

  // Colours of `sky` (may be null: the defaults) for this frame.
  void prepare(const Material* sky, Vec3 sunDirection, Color sunColor);
  // The colour that distant things fade into.
  Color horizonColor() const { return horizon_; }
  // Fills what the opaque meshes left empty in the bound target (its depth
  // still at the far plane); leaves depth untouched.
  void draw(const View& view);

 private:
  Program program_;
  VertexArray vao_;
  Texture noise_;
  Color zenith_, horizon_, ground_, sunColor_;
  Vec3 toSun_{0, 1, 0};
  float sunSize_ = 0.04f, cloudCover_ = 0.35f, rotation_ = 0;
  GLint uInverse_ = -1, uZenith_ = -1, uHorizon_ = -1, uGround_ = -1, uToSun_ = -1, uSunColor_ = -1,
        uSunEdge_ = -1, uNoise_ = -1, uCloudCover_ = -1, uRotation_ = -1;
};

}  // namespace plat::gl
