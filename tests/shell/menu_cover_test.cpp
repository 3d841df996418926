// The menus of Base 01 stand over the bare world: every in-game control and
// display goes with the objects that the main menu and the pause menu switch,
// so none is drawn or pressed under a menu.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/shoot_button.h"
#include "player/mobile_joystick.h"
#include "platform/scene_file.h"
#include "platform/ui.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class MenuCover : public ::testing::Test {
 protected:
  static bool under(const std::string& path, const std::string& root) {
    return path == root || path.rfind(root + "/", 0) == 0;
  }
  static Json component(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
      if (c["type"] == type) return c;
    return Json();
  }
};

// Screen points (1280x720, origin bottom-left) of the in-game controls: the
// fire button, the left joystick, the enter button, the mission and radar
// buttons and the KVolt beam button.
struct Press {
  const char* what;
  int x, y;
};
constexpr Press kControls[] = {{"fire", 920, 130},    {"left joystick", 170, 170}, {"enter", 1130, 390},
                               {"mission", 1097, 472}, {"radar", 1212, 472},        {"beam", 80, 350}};

std::string pressesAt(int frame) {
  std::string s;
  for (const Press& p : kControls) {
    s += std::to_string(frame) + " pointer down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    s += std::to_string(frame + 2) + " pointer up " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    frame += 4;
  }
  return s;
}

}  // namespace

TEST_F(MenuCover, EveryInGameControlAndDisplaySitsUnderTheObjectsTheMenusSwitch) {
  vctest::SceneRun run(defaultScenePath().string(), "", false);
  run.runUntil(2);
  const Json state = dumpState(*run.world);
  Json menus;
  std::set<std::string> worldCanvases;
  for (const Json& o : state["objects"]) {
    if (o["path"] == "Menus") menus = o;
    const Json canvas = component(o, "Canvas");
    if (!canvas.is_null() && canvas.value("renderMode", "") == "WorldSpace") worldCanvases.insert(o["path"]);
  }
  ASSERT_FALSE(menus.is_null());
  const Json main = component(menus, "MainMenuManager"), pause = component(menus, "PauseMenuController");
  const std::string hud = main["hud"], speedometer = main["speedometer"], miniMap = main["miniMap"];
  const std::string gameplay = pause["gameplayHUD"];

  int checked = 0;
  for (const Json& o : state["objects"]) {
    const std::string path = o["path"];
    bool ui = false;
    for (const Json& c : o["components"])
      for (const char* type : {"UiImage", "UiText", "UiButton", "UiSlider", "MobileJoystick", "ShootButton"})
        if (c["type"] == type) ui = true;
    if (!ui || under(path, "MenuCanvas") || under(path, "CombatUI/VictoryPanel")) continue;
    bool inWorld = false;
    for (const std::string& w : worldCanvases) inWorld |= under(path, w);
    if (inWorld) continue;  // a panel in the 3D world, such as an enemy's health bar
    SCOPED_TRACE(path);
    EXPECT_TRUE(under(path, hud) || under(path, speedometer) || under(path, miniMap));
    EXPECT_TRUE(under(path, gameplay));
    EXPECT_FALSE(o["active"].get<bool>()) << "drawn under the main menu";
    ++checked;
  }
  EXPECT_GT(checked, 20) << "the joysticks, buttons, panels, radar and minimap were all seen";
}

TEST_F(MenuCover, PressesOnTheMainMenuTheOptionsAndThePausePanelReachNoControlBeneath) {
  // Presses at every control's place over the main menu, over the options,
  // and over the pause panel; then, in the running match, the same presses
  // work.
  std::string script = pressesAt(5);
  script += "40 click MenuCanvas/MainMenu/Opcoes\n" + pressesAt(45);
  script += "80 click MenuCanvas/Options/Voltar\n85 click MenuCanvas/MainMenu/Jogar\n";
  script += "90 key Escape down\n91 key Escape up\n" + pressesAt(95);
  script += "130 click MenuCanvas/PausePanel/Continuar\n" + pressesAt(135);
  vctest::SceneRun run(defaultScenePath().string(), script, false);
  UiSystem* ui = run.world->system<UiSystem>();
  ASSERT_NE(ui, nullptr);
  auto* left = run.object("UI/LeftJoystick").getComponent<MobileJoystick>();
  ASSERT_NE(left, nullptr);
  SceneObject& mission = run.object("UI/MissionPanel");
  SceneObject& radar = run.object("UI/Radar");

  auto covered = [&](const char* screen, int from, int to) {
    SCOPED_TRACE(screen);
    run.runUntil(from);
    const bool missionShown = mission.activeSelf(), radarShown = radar.activeSelf();
    run.runUntil(to, [&](int) {
      EXPECT_FALSE(ShootButton::shootPressed);
      EXPECT_EQ(left->input, Vec2(0, 0));
      EXPECT_FALSE(run.object("UI").activeInHierarchy());
      for (const Press& p : kControls) {
        SceneObject* target = ui->pressTargetAt({static_cast<float>(p.x), static_cast<float>(p.y)});
        EXPECT_TRUE(target == nullptr || target->transform().isChildOf(run.object("MenuCanvas").transform()))
            << p.what << " reaches " << target->name();
      }
    });
    EXPECT_FALSE(run.logs.contains("BOTAO ENTRAR CLICADO!"));
    EXPECT_EQ(mission.activeSelf(), missionShown);
    EXPECT_EQ(radar.activeSelf(), radarShown);
  };
  covered("main menu", 5, 30);
  covered("options", 45, 70);
  covered("pause", 95, 120);

  // In the match the same presses land: fire held, the stick moved, the enter
  // button pressed, the briefing and the radar flipped.
  run.runUntil(136);
  EXPECT_TRUE(ShootButton::shootPressed);
  run.runUntil(170);
  EXPECT_TRUE(run.logs.contains("BOTAO ENTRAR CLICADO!"));
  EXPECT_FALSE(mission.activeSelf());
  EXPECT_FALSE(radar.activeSelf());
}
