// Which cameras the GL back end draws: none whose whole picture a later
// clearing camera replaces, and none into a render image nobody shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../src/platform/src/gl/camera_plan.h"
#include "platform/camera.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// One camera of a case. The name is also how the expected results refer to it, so it should be
// unique within its case.
struct CameraSpec {
  const char* name;
  CameraClear clear;
  const char* image;  // "" draws to the screen
};

struct PlanCase {
  const char* what;
  std::vector<CameraSpec> cameras;  // in drawing order
  std::vector<std::string> shown;   // images the UI shows
  // Names joined by single spaces, so one string checks both which cameras are drawn and their
  // order. An empty string means that none is drawn.
  std::string images, screen;       // names drawn, in order
  bool clearFrame;
};

class CameraPlanTest : public vctest::WorldFixture, public ::testing::WithParamInterface<PlanCase> {};

// Gives "World Weapon" for two cameras and an empty string for none, the form in which the cases
// state their results.
std::string names(const std::vector<const Camera*>& cameras) {
  std::string out;
  for (const Camera* c : cameras) out += (out.empty() ? "" : " ") + c->object().name();
  return out;
}

TEST_P(CameraPlanTest, DrawsOnlyTheCamerasWhosePicturesAreSeen) {
  const PlanCase& p = GetParam();
  std::vector<const Camera*> cameras;
  for (const CameraSpec& s : p.cameras) {
    auto& c = make(s.name).addComponent<Camera>();
    c.clearMode = s.clear;
    c.targetImage = s.image;
    cameras.push_back(&c);
  }
  // The planner asks this about image names. Where a case shows no images the answer is always
  // false, so cameras that draw into an image must drop out.
  const gl::CameraPlan plan = gl::planCameras(cameras, [&](std::string_view image) {
    return std::find(p.shown.begin(), p.shown.end(), image) != p.shown.end();
  });
  EXPECT_EQ(names(plan.images), p.images) << p.what;
  EXPECT_EQ(names(plan.screen), p.screen) << p.what;
  EXPECT_EQ(plan.clearFrame, p.clearFrame) << p.what;
}

constexpr CameraClear kSky = CameraClear::Skybox, kSolid = CameraClear::SolidColor, kDepth = CameraClear::DepthOnly;

// In the last case MiniMap has MapA, MapB and Marks. MapB clears after MapA, so MapA is dropped,
// and the depth-only Marks stays on top of MapB. Mirror has only Rear, which no MiniMap camera can
// hide. The survivors keep their drawing order, "Rear MapB Marks". The frame clear is expected
// just in the two cases where no screen camera clears colour: a lone depth-only camera, and no
// camera at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPlanTest,
    ::testing::Values(
        PlanCase{"a menu camera over the player's: only the menu's is drawn",
                 {{"Player", kSky, ""}, {"Menu", kSky, ""}}, {}, "", "Menu", false},
        PlanCase{"a depth-only camera draws over the one before it",
                 {{"World", kSky, ""}, {"Weapon", kDepth, ""}}, {}, "", "World Weapon", false},
        PlanCase{"a solid colour clear hides all before it, not what follows",
                 {{"A", kSky, ""}, {"B", kDepth, ""}, {"C", kSolid, ""}, {"D", kDepth, ""}}, {}, "", "C D", false},
        PlanCase{"with only depth-only cameras the frame itself starts cleared",
                 {{"Overlay", kDepth, ""}}, {}, "", "Overlay", true},
        PlanCase{"no camera at all", {}, {}, "", "", true},
        PlanCase{"a camera image nobody shows is not drawn",
                 {{"Map", kSolid, "MiniMap"}, {"Player", kSky, ""}}, {}, "", "Player", false},
        PlanCase{"a shown camera image is drawn before the screen",
                 {{"Map", kSolid, "MiniMap"}, {"Player", kSky, ""}}, {"MiniMap"}, "Map", "Player", false},
        PlanCase{"images are planned one by one, each from its last clearing camera",
                 {{"MapA", kSolid, "MiniMap"}, {"Rear", kSky, "Mirror"}, {"MapB", kSolid, "MiniMap"},
                  {"Marks", kDepth, "MiniMap"}, {"Player", kSky, ""}},
                 {"MiniMap", "Mirror"}, "Rear MapB Marks", "Player", false}));

}  // namespace
