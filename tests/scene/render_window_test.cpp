// The game in a real window: the small render scene drawn by the GL back
// end under Mesa's software renderer, input replayed into its UI, and the
// screenshot read back. Without any display the windowed cases are skipped;
// the refusal to run without one is checked everywhere.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {

bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int runGame(const std::string& env, const std::string& args, const fs::path& out) {
  const std::string cmd = env + " " + std::string(VC_GAME_EXE) + " " + args + " >" + out.string() + " 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

struct Rgb {
  int r, g, b;
};

class Screenshot {
 public:
  explicit Screenshot(const fs::path& file) {
    pixels_.reset(stbi_load(file.string().c_str(), &width_, &height_, &channels_, 3));
  }
  bool ok() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // x from the left, y from the top, as the file stores rows.
  Rgb at(int x, int y) const {
    const unsigned char* p = pixels_.get() + (static_cast<size_t>(y) * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // The average over a box of pixels.
  Rgb mean(int x0, int y0, int x1, int y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb c = at(x, y);
        r += c.r, g += c.g, b += c.b, ++n;
      }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

std::string str(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

void expectColor(Rgb actual, Rgb expected, int tolerance, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what << " is " << str(actual);
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what << " is " << str(actual);
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what << " is " << str(actual);
}

// Software GL, no sound device: the same pixels on every machine, and
// silence. Under the sanitizers leak reports are off for the windowed game:
// the window system's and the GL driver's libraries keep allocations to the
// end (some in libraries already unloaded, so no suppression can name them);
// memory errors are still caught, and our own leaks by the other tests.
const char* kWindowEnv = "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\"";

TEST(GameWindow, DrawsSkyGroundVehicleAndBothKindsOfUiAndShowsReplayedPressesOnItsButton) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder t;
  // The fire button lies 20..120 px from the right edge and 20..70 px from the
  // bottom at 640x360 (half the scene's 1280x720 reference); it is pressed and
  // held from frame 3 on.
  plat_test::writeFile(t / "input.txt", "3 pointer down 570 45\n");
  const fs::path scene = plat::assetDir() / "scenes" / "render_test.json";
  const int rc = runGame(kWindowEnv,
                         "--scene " + scene.string() + " --size 640x360 --frames 8 --input " + (t / "input.txt").string() +
                             " --screenshot " + (t / "shot.png").string() + " --log " + (t / "log.txt").string(),
                         t / "out.txt");
  ASSERT_EQ(rc, 0) << plat_test::readFile(t / "out.txt");
  const std::string log = plat_test::readFile(t / "log.txt");
  EXPECT_EQ(log.find("error\t"), std::string::npos) << log;

  Screenshot shot(t / "shot.png");
  ASSERT_TRUE(shot.ok());
  ASSERT_EQ(shot.width(), 640);
  ASSERT_EQ(shot.height(), 360);
  const int w = shot.width(), h = shot.height();

  // Sky across the top (between the panel and the map): blue above all else.
  const Rgb sky = shot.mean(w / 3, 2, w * 3 / 4, h / 12);
  EXPECT_GT(sky.b, 150) << str(sky);
  EXPECT_GT(sky.b, sky.r + 40) << str(sky);
  EXPECT_GT(sky.b, sky.g) << str(sky);

  // Lit ground along the bottom (left of the button): green above red and blue.
  const Rgb ground = shot.mean(8, h - h / 12, w / 2, h - 2);
  EXPECT_GT(ground.g, 90) << str(ground);
  EXPECT_GT(ground.g, ground.r + 30) << str(ground);
  EXPECT_GT(ground.g, ground.b + 30) << str(ground);

  // The red vehicle fills the middle of the view.
  const Rgb body = shot.mean(w / 2 - 20, h / 2 - 10, w / 2 + 20, h / 2 + 10);
  EXPECT_GT(body.r, 120) << str(body);
  EXPECT_GT(body.r, 3 * body.g) << str(body);
  EXPECT_GT(body.r, 3 * body.b) << str(body);

  // UI colours are drawn as they are, unlit: the purple panel (near its
  // top-left corner, clear of its centred title) and the held button in its
  // pressed orange.
  expectColor(shot.mean(15, 15, 30, 22), {140, 26, 166}, 3, "the panel");
  expectColor(shot.mean(523, 292, 535, 300), {255, 140, 0}, 3, "the pressed button");
  // The world-space tag above the vehicle, in the 3D view but unlit too.
  expectColor(shot.mean(300, 93, 340, 102), {255, 217, 0}, 3, "the world-space tag");
  // The map camera's image, shown by the UI image naming it (top right, 100 px
  // square): the vehicle's roof seen from above in its middle, ground around.
  const Rgb roof = shot.mean(575, 52, 582, 68);
  EXPECT_GT(roof.r, 3 * roof.g) << "map centre " << str(roof);
  const Rgb mapGround = shot.mean(532, 92, 545, 105);
  EXPECT_GT(mapGround.g, mapGround.r + 30) << "map corner " << str(mapGround);
  // Some of the white title is drawn inside the panel.
  int bright = 0;
  for (int y = 12; y < 60; ++y)
    for (int x = 12; x < 192; ++x)
      if (const Rgb c = shot.at(x, y); c.r > 200 && c.g > 200 && c.b > 200) ++bright;
  EXPECT_GT(bright, 50) << "title pixels in the panel";
}

// The sky material's "_Rotation" turns the sky (its clouds) about the
// vertical: the same frame with another rotation differs above the horizon
// only.
TEST(GameWindow, TheSkyTurnsWithItsRotation) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder t;
  const std::string scene = plat_test::readFile(plat::assetDir() / "scenes" / "render_test.json");
  const std::string from = "\"_Rotation\": 30";
  const size_t at = scene.find(from);
  ASSERT_NE(at, std::string::npos);
  std::string turned = scene;
  turned.replace(at, from.size(), "\"_Rotation\": 75");
  plat_test::writeFile(t / "turned.json", turned);

  auto shoot = [&](const fs::path& sceneFile, const fs::path& png) {
    const int rc = runGame(kWindowEnv, "--scene " + sceneFile.string() + " --size 320x180 --frames 3 --screenshot " +
                                           png.string(), t / "out.txt");
    EXPECT_EQ(rc, 0) << plat_test::readFile(t / "out.txt");
  };
  shoot(plat::assetDir() / "scenes" / "render_test.json", t / "a.png");
  shoot(t / "turned.json", t / "b.png");
  Screenshot a(t / "a.png"), b(t / "b.png");
  ASSERT_TRUE(a.ok() && b.ok());
  auto difference = [&](int y0, int y1) {
    long sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 100; x < 250; ++x) {  // between the panel and the map
        const Rgb p = a.at(x, y), q = b.at(x, y);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      }
    return sum;
  };
  EXPECT_GT(difference(2, 40), 8 * 150 * 38) << "the sky looks the same after turning";
  EXPECT_EQ(difference(150, 178), 0) << "the ground changed with the sky";
}

// Lights made in the scene besides the sun, and glow: seen from above, a red
// point light and a downward green spot light tint the grey floor around
// them, a black box glows cyan by its emission alone, and the rest stays dark.
TEST(GameWindow, PointAndSpotLightsLightTheirSurroundingsAndEmissionGlows) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder t;
  plat_test::writeFile(t / "lights.json", R"({
    "render": {"materials": {"Grey": {"color": [0.8, 0.8, 0.8]},
                             "Glow": {"color": [0, 0, 0], "colors": {"_EmissionColor": [0, 0.9, 0.9]}}},
               "ambientColor": [0.02, 0.02, 0.02]},
    "objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "clearMode": "SolidColor", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Floor", "scale": [2, 1, 2], "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Grey"}]},
      {"name": "Lamp", "position": [-4, 1, 0],
       "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.1, 0.1], "intensity": 2, "range": 5}]},
      {"name": "Spot", "position": [4, 4, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Light", "lightType": "Spot", "color": [0.1, 1, 0.1], "intensity": 2, "range": 10,
                       "spotAngle": 40}]},
      {"name": "Beacon", "position": [0, 0.5, 4],
       "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Glow"}]}
    ]})");
  const int rc = runGame(kWindowEnv, "--scene " + (t / "lights.json").string() +
                                         " --size 320x180 --frames 3 --screenshot " + (t / "shot.png").string(),
                         t / "out.txt");
  ASSERT_EQ(rc, 0) << plat_test::readFile(t / "out.txt");
  Screenshot shot(t / "shot.png");
  ASSERT_TRUE(shot.ok());
  // Looking straight down with +Z up the screen: 10 m up, 60 degrees of view.
  const Rgb underLamp = shot.mean(94, 86, 102, 94);
  EXPECT_GT(underLamp.r, 100) << str(underLamp);
  EXPECT_GT(underLamp.r, 3 * underLamp.g) << str(underLamp);
  const Rgb underSpot = shot.mean(218, 86, 226, 94);
  EXPECT_GT(underSpot.g, 100) << str(underSpot);
  EXPECT_GT(underSpot.g, 3 * underSpot.r) << str(underSpot);
  const Rgb beacon = shot.mean(157, 25, 163, 31);
  EXPECT_GT(beacon.g, 180) << str(beacon);
  EXPECT_GT(beacon.b, 180) << str(beacon);
  EXPECT_LT(beacon.r, 40) << str(beacon);
  const Rgb corner = shot.mean(2, 160, 30, 178);
  EXPECT_LT(corner.r + corner.g + corner.b, 40) << "out of every light's reach " << str(corner);
}

// Sprites come from the asset folder's images/ by name; a name with no file
// is drawn as a plain rectangle in the image's colour, and said once.
TEST(GameWindow, UiImagesShowTheirSpriteFilesOrPlainRectangles) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder assets;
  fs::create_directories(assets / "images" / "hud");
  // Two texels: red on the left, blue on the right.
  const unsigned char texels[] = {255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(stbi_write_png((assets / "images" / "hud" / "flag.png").string().c_str(), 2, 1, 4, texels, 8));
  plat_test::writeFile(assets / "ui.json", R"({
    "objects": [
      {"name": "Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "clearMode": "SolidColor", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Hud", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}], "children": [
        {"name": "Flag", "components": [
          {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [20, 20], "sizeDelta": [120, 60]},
          {"type": "UiImage", "sprite": "hud/flag"}]},
        {"name": "Missing", "components": [
          {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "anchoredPosition": [-20, 20], "sizeDelta": [100, 60]},
          {"type": "UiImage", "sprite": "nowhere", "color": [0, 1, 0, 1]}]}
      ]}
    ]})");
  const int rc = runGame(std::string(kWindowEnv) + " VC_ASSET_DIR=" + assets.path().string(),
                         "--scene " + (assets / "ui.json").string() + " --size 320x180 --frames 3 --screenshot " +
                             (assets / "shot.png").string() + " --log " + (assets / "log.txt").string(),
                         assets / "out.txt");
  ASSERT_EQ(rc, 0) << plat_test::readFile(assets / "out.txt");
  Screenshot shot(assets / "shot.png");
  ASSERT_TRUE(shot.ok());
  // The flag spans x 20..140 and rows 100..160 from the top.
  expectColor(shot.mean(35, 115, 45, 145), {255, 0, 0}, 12, "the sprite's left half");
  expectColor(shot.mean(115, 115, 125, 145), {0, 0, 255}, 12, "the sprite's right half");
  expectColor(shot.mean(210, 110, 290, 150), {0, 255, 0}, 2, "the missing sprite's plain rectangle");
  const std::string log = plat_test::readFile(assets / "log.txt");
  EXPECT_NE(log.find("'nowhere'"), std::string::npos) << log;
}

// Base 01's vehicle-selection screen, opened with a click on VEICULOS, draws
// the first vehicle's picture file in its frame: box by box, the screenshot
// matches the file scaled into the frame.
TEST(GameWindow, TheVehicleScreenDrawsThePictureOfTheVehicleOnScreen) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder t;
  plat_test::writeFile(t / "input.txt", "3 click MenuCanvas/MainMenu/Veiculos\n");
  const int rc = runGame(kWindowEnv,
                         "--size 640x360 --frames 8 --input " + (t / "input.txt").string() + " --prefs " +
                             (t / "prefs.json").string() + " --screenshot " + (t / "shot.png").string(),
                         t / "out.txt");
  ASSERT_EQ(rc, 0) << plat_test::readFile(t / "out.txt");
  Screenshot shot(t / "shot.png");
  Screenshot picture(plat::assetDir() / "images" / "vehicles" / "buggy01.png");
  ASSERT_TRUE(shot.ok());
  ASSERT_TRUE(picture.ok());
  // The frame: 480 x 300 canvas units centred 190 left of and 30 above the
  // screen's centre, half that in pixels at 640 x 360; the picture has the
  // frame's proportions, so it fills it.
  const int left = 105, top = 90, width = 240, height = 150;
  const double sx = static_cast<double>(picture.width()) / width, sy = static_cast<double>(picture.height()) / height;
  int differing = 0;
  for (int by = 0; by < 5; ++by)
    for (int bx = 0; bx < 8; ++bx) {
      const int x0 = left + bx * width / 8 + 3, x1 = left + (bx + 1) * width / 8 - 3;
      const int y0 = top + by * height / 5 + 3, y1 = top + (by + 1) * height / 5 - 3;
      const Rgb drawn = shot.mean(x0, y0, x1, y1);
      const Rgb file = picture.mean(static_cast<int>((x0 - left) * sx), static_cast<int>((y0 - top) * sy),
                                    static_cast<int>((x1 - left) * sx), static_cast<int>((y1 - top) * sy));
      if (std::abs(drawn.r - file.r) > 14 || std::abs(drawn.g - file.g) > 14 || std::abs(drawn.b - file.b) > 14) {
        ++differing;
        ADD_FAILURE() << "box " << bx << "," << by << ": drawn " << str(drawn) << ", file " << str(file);
      }
    }
  EXPECT_EQ(differing, 0);
  // And the picture is the vehicle's: its blue body is in it.
  int blue = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (const Rgb c = shot.at(x, y); c.b > c.r + 60 && c.b > c.g + 30) ++blue;
  EXPECT_GT(blue, 400) << "blue body pixels in the picture";
}

// Base 01's main menu stands over the bare world: the first frames, with the
// menu up, look exactly as they do when the scene's in-game display (the "UI"
// canvas: joysticks, buttons, HUD, radar, minimap, briefing) is switched off
// in the file; once JOGAR starts the match, that display is drawn.
TEST(GameWindow, Base01sMainMenuDrawsNoInGameControlUnderIt) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder t;
  const fs::path scene = plat::assetDir() / "scenes" / "base01.json";
  plat::Json bare = plat::Json::parse(plat_test::readFile(scene));
  int switchedOff = 0;
  for (plat::Json& o : bare["objects"])
    if (o["name"] == "UI") o["active"] = false, ++switchedOff;
  ASSERT_EQ(switchedOff, 1);
  plat_test::writeFile(t / "bare.json", bare.dump());
  plat_test::writeFile(t / "play.txt", "0 click MenuCanvas/MainMenu/Jogar\n");
  auto shoot = [&](const std::string& args, const fs::path& png) {
    const int rc = runGame(kWindowEnv, args + " --size 640x360 --frames 3 --screenshot " + png.string(), t / "out.txt");
    EXPECT_EQ(rc, 0) << plat_test::readFile(t / "out.txt");
  };
  shoot("--scene " + scene.string(), t / "menu.png");
  shoot("--scene " + (t / "bare.json").string(), t / "bare.png");
  shoot("--scene " + scene.string() + " --input " + (t / "play.txt").string(), t / "match.png");
  Screenshot menu(t / "menu.png"), without(t / "bare.png"), match(t / "match.png");
  ASSERT_TRUE(menu.ok() && without.ok() && match.ok());

  // The menu's own buttons (the column in the middle, 240..400 by 115..290)
  // may be lit by the pointer of the shared test display hovering over one;
  // no in-game control lies under them.
  int differing = 0;
  for (int y = 0; y < menu.height(); ++y)
    for (int x = 0; x < menu.width(); ++x) {
      if (x >= 238 && x <= 402 && y >= 113 && y <= 292) continue;
      const Rgb a = menu.at(x, y), b = without.at(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++differing;
    }
  EXPECT_EQ(differing, 0) << "pixels of the menu screen that the in-game display changes";
  // The menu itself is there: its blue JOGAR button in the middle.
  const Rgb jogar = menu.mean(300, 120, 340, 150);
  EXPECT_GT(jogar.b, jogar.r + 80) << str(jogar);

  // In the match the red fire button shows at the bottom right (its centre
  // 180 px from the right edge and 65 px from the bottom at this size), where
  // the menu showed none.
  const Rgb fire = match.mean(450, 285, 470, 305);
  EXPECT_GT(fire.r, fire.g + 80) << str(fire);
  const Rgb before = menu.mean(450, 285, 470, 305);
  EXPECT_LT(before.r, before.g + 20) << str(before);
}

// Lights on a big ground plane: it is drawn in two goes (without the lights,
// then with them inside their reach's screen rectangle), which must look
// exactly as the same ground made of small tiles, each drawn at once. One
// light lies partly behind the camera, so its rectangle comes from a cut box.
TEST(GameWindow, LightsOnABigGroundPlaneLookAsOnTheSameGroundInSmallTiles) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
  plat_test::TempFolder t;
  const std::string head = R"({
    "render": {"materials": {"Grey": {"color": [0.8, 0.8, 0.8]}}, "ambientColor": [0.05, 0.05, 0.05]},
    "objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 12, -14], "rotation": [40, 0, 0],
       "components": [{"type": "Camera", "clearMode": "SolidColor", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Lamp", "position": [-3, 1, 0],
       "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.1, 0.1], "intensity": 2, "range": 5}]},
      {"name": "Spot", "position": [4, 4, 2], "rotation": [90, 0, 0],
       "components": [{"type": "Light", "lightType": "Spot", "color": [0.1, 1, 0.1], "intensity": 2, "range": 10,
                       "spotAngle": 40}]},
      {"name": "Behind", "position": [0, 2, -12],
       "components": [{"type": "Light", "lightType": "Point", "color": [0.2, 0.2, 1], "intensity": 3, "range": 8}]})";
  // One 80 m plane, or 64 tiles of 10 m over the same ground.
  const std::string whole = head + R"(,
      {"name": "Ground", "scale": [8, 1, 8], "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Grey"}]}
    ]})";
  std::string tiles = head;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      tiles += R"(,
      {"name": "Tile", "position": [)" + std::to_string(i * 10 - 35) + ", 0, " + std::to_string(j * 10 - 35) +
               R"(], "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Grey"}]})";
  tiles += "\n    ]}";
  plat_test::writeFile(t / "whole.json", whole);
  plat_test::writeFile(t / "tiles.json", tiles);
  for (const char* name : {"whole", "tiles"}) {
    const int rc = runGame(kWindowEnv, "--scene " + (t / (std::string(name) + ".json")).string() +
                                           " --size 320x180 --frames 3 --screenshot " +
                                           (t / (std::string(name) + ".png")).string(),
                           t / "out.txt");
    ASSERT_EQ(rc, 0) << plat_test::readFile(t / "out.txt");
  }
  Screenshot a(t / "whole.png"), b(t / "tiles.png");
  ASSERT_TRUE(a.ok() && b.ok());
  int worst = 0, red = 0, green = 0, blue = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      red += p.r > 2 * p.g + 40;
      green += p.g > 2 * p.r + 40;
      blue += p.b > 2 * p.r + 40;
    }
  EXPECT_LE(worst, 2) << "the whole plane and the tiles differ";
  // Each light shows on the ground.
  EXPECT_GT(red, 100);
  EXPECT_GT(green, 100);
  EXPECT_GT(blue, 100);
}

TEST(GameWindow, WithoutADisplayTheGameRefusesToStartAndSaysWhy) {
  plat_test::TempFolder t;
  const fs::path scene = plat::assetDir() / "scenes" / "render_test.json";
  const int rc = runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--scene " + scene.string() + " --frames 2",
                         t / "out.txt");
  EXPECT_EQ(rc, 1);
  const std::string out = plat_test::readFile(t / "out.txt");
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

}  // namespace
