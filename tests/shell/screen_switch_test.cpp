// The main menu's screen switcher and the pause menu on a bare world: which
// objects each screen change switches, in which order, and that the time scale
// comes last.
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene_object.h"
#include "shell/main_menu_manager.h"
#include "shell/pause_menu_controller.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Records every enable and switch-off of the object it sits on, with the time
// scale seen at that moment, into one shared log.
class ScreenSwitchProbe : public Component {
 public:
  PLAT_COMPONENT_BODY(ScreenSwitchProbe)
  static void describe(TypeBuilder<ScreenSwitchProbe>&) {}
  struct Entry {
    std::string what;
    double timeScale;
  };
  // Shared by all probes, so the entries of different objects stand in the order they really
  // happened. Being static it outlives a test, which is why the fixture clears it before and
  // after.
  static inline std::vector<Entry> seen;
  // The hooks run on a real change of state. Setting an object to the state it already has leaves
  // no entry, and the tests build on that.
  void onEnable() override { seen.push_back({object().name() + " on", world().timeScale()}); }
  void onDisable() override { seen.push_back({object().name() + " off", world().timeScale()}); }
};
PLAT_COMPONENT(ScreenSwitchProbe)

using Pattern = std::vector<std::pair<std::string, std::optional<bool>>>;  // nullopt: not touched

// Gives both menus' tests a common way to check a screen change: named objects carry a probe, and
// expectPattern compares what the probes recorded with a pattern of names and states.
class ScreenSwitchFixture : public vctest::WorldFixture {
 protected:
  static constexpr double kSentinel = 0.5;  // a time scale no operation sets

  void SetUp() override {
    WorldFixture::SetUp();
    ScreenSwitchProbe::seen.clear();
  }
  void TearDown() override {
    ScreenSwitchProbe::seen.clear();
    WorldFixture::TearDown();
  }

  SceneObject& probed(const std::string& name) {
    SceneObject& o = make(name);
    o.addComponent<ScreenSwitchProbe>();
    return o;
  }

  // Puts every object of `p` in the state opposite to what the operation is
  // expected to give (so each expected switch is a visible transition) and the
  // time scale at the sentinel; then runs `op` and checks the switches came
  // in `p`'s order, all before the time scale changed to `scale`.
  void expectPattern(const char* label, const Pattern& p, const std::function<void()>& op,
                     std::optional<double> scale) {
    // Collects what the probes should record. With {"Selection", false} the object is first
    // switched on and "Selection off" is expected; an entry with nullopt is left alone and must
    // not show up in the log at all.
    std::vector<std::string> expected;
    for (auto& [name, on] : p) {
      SceneObject* o = world.findObject(name);
      ASSERT_NE(o, nullptr) << name;
      if (on) {
        o->setActive(!*on);
        expected.push_back(name + (*on ? " on" : " off"));
      }
    }
    // The order counts: switching the objects into their opposite states has itself filled the
    // log, so it is emptied after that and right before the operation.
    world.setTimeScale(kSentinel);
    ScreenSwitchProbe::seen.clear();
    op();
    std::vector<std::string> got;
    for (auto& e : ScreenSwitchProbe::seen) {
      got.push_back(e.what);
      // Every switch must still see the sentinel. Had the operation set the time scale first, the
      // entries after it would carry the new value.
      EXPECT_EQ(e.timeScale, kSentinel) << label << ": " << e.what << " came after the time scale";
    }
    // Comparing whole lists catches a missing, an extra and a misplaced switch alike.
    EXPECT_EQ(got, expected) << label;
    // Without an expected scale the sentinel must have survived, which shows that the operation
    // does not touch time.
    EXPECT_EQ(world.timeScale(), scale.value_or(kSentinel)) << label;
  }
};

class MainMenuScreens : public ScreenSwitchFixture {
 protected:
  MainMenuManager* menu = nullptr;
  // The order of these names is the order in which the switcher is expected to switch them, and
  // columns() matches its states to them by position.
  const std::vector<std::string> names{"MainMenu", "Selection", "Options", "MenuCamera", "Hud", "Speedo", "MiniMap"};

  void SetUp() override {
    ScreenSwitchFixture::SetUp();
    for (auto& n : names) probed(n);
    menu = &make("Menus").addComponent<MainMenuManager>();
    wire(*menu, {{"mainMenu", "MainMenu"},
                 {"vehicleSelection", "Selection"},
                 {"optionsPanel", "Options"},
                 {"menuCamera", "MenuCamera"},
                 {"hud", "Hud"},
                 {"speedometer", "Speedo"},
                 {"miniMap", "MiniMap"}});
  }
  // A pattern in the switcher's own column order: 1 on, 0 off, -1 untouched.
  Pattern columns(std::initializer_list<int> states) {
    Pattern p;
    // Reads one state per name, so the list passed in must have seven. {0, 1, 0, -1, 0, 0, 0}
    // means Selection on, MenuCamera untouched and the other five off.
    auto it = states.begin();
    for (auto& n : names) {
      int s = *it++;
      p.push_back({n, s < 0 ? std::nullopt : std::optional<bool>(s == 1)});
    }
    return p;
  }
};

}  // namespace

TEST_F(MainMenuScreens, EachScreenChangeSwitchesItsObjectsInOrderAndSetsTheTimeScaleLast) {
  // The component's first frame is itself a screen change: it brings up the main menu and freezes
  // time, so it is checked like the operations below.
  expectPattern("first frame", columns({1, 0, 0, 1, 0, 0, 0}), [&] { frame(); }, 0);
  struct Case {
    const char* name;
    void (MainMenuManager::*op)();
    std::initializer_list<int> states;
    double scale;
  };
  // Starting the match switches the menu camera off, while opening a panel does not touch it (-1).
  // Both ways of starting give the same pattern.
  for (const Case& c : {Case{"IniciarPartida", &MainMenuManager::IniciarPartida, {0, 0, 0, 0, 1, 1, 1}, 1},
                        Case{"Jogar", &MainMenuManager::Jogar, {0, 0, 0, 0, 1, 1, 1}, 1},
                        Case{"AbrirVeiculos", &MainMenuManager::AbrirVeiculos, {0, 1, 0, -1, 0, 0, 0}, 0},
                        Case{"AbrirOpcoes", &MainMenuManager::AbrirOpcoes, {0, 0, 1, -1, 0, 0, 0}, 0}})
    expectPattern(c.name, columns(c.states), [m = menu, op = c.op] { (m->*op)(); }, c.scale);
  // The way back hides the panels before the main menu comes back.
  expectPattern("VoltarAoMenu",
                {{"Selection", false}, {"Options", false}, {"MainMenu", true}, {"MenuCamera", true},
                 {"Hud", false}, {"Speedo", false}, {"MiniMap", false}},
                [&] { menu->VoltarAoMenu(); }, 0);
}

TEST_F(MainMenuScreens, OpeningAPanelLeavesTheMenuCameraAsItWasEvenDuringTheMatch) {
  for (bool vehicles : {true, false}) {
    for (bool cameraOn : {false, true}) {
      frame();
      // Puts the screens into the match state before each of the four combinations. Since this
      // also switches the menu camera off, the state under test is set afterwards.
      menu->IniciarPartida();
      world.findObject("MenuCamera")->setActive(cameraOn);
      if (vehicles) {
        menu->AbrirVeiculos();
      } else {
        menu->AbrirOpcoes();
      }
      EXPECT_EQ(world.findObject("MenuCamera")->activeSelf(), cameraOn);
      EXPECT_FALSE(world.findObject("Hud")->activeSelf());
      EXPECT_EQ(world.timeScale(), 0);
    }
  }
}

TEST_F(MainMenuScreens, StartingDuringTheMatchChangesNothingShownAndRunsTimeAgain) {
  frame();
  menu->IniciarPartida();
  // Neither 0 nor 1, so the 1 at the end must come from the second start.
  world.setTimeScale(0.25);
  ScreenSwitchProbe::seen.clear();
  menu->IniciarPartida();
  // The operation may set all its objects again, but they are in the wanted state already, so no
  // probe fires.
  EXPECT_TRUE(ScreenSwitchProbe::seen.empty());
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(MainMenuScreens, SairAsksThePlatformToQuitAndSwitchesNothing) {
  frame();
  menu->IniciarPartida();
  ScreenSwitchProbe::seen.clear();
  ASSERT_FALSE(world.quitRequested());
  menu->Sair();
  EXPECT_TRUE(world.quitRequested());
  EXPECT_TRUE(ScreenSwitchProbe::seen.empty());
  // Still the 1 set by the start: quitting neither freezes time nor goes back to the menu.
  EXPECT_EQ(world.timeScale(), 1);
}

// Runs on the base fixture with nothing wired. A missing reference is skipped without a log entry
// and does not keep the time scale from being set.
TEST_F(ScreenSwitchFixture, WithEveryReferenceEmptyTheSwitcherStillSetsTheTimeScaleSilently) {
  auto& menu = make("Menus").addComponent<MainMenuManager>();
  frame();
  EXPECT_EQ(world.timeScale(), 0);
  struct Case {
    void (MainMenuManager::*op)();
    double scale;
  };
  // The cases alternate between 1 and 0, beginning from the 0 of the first frame, so every call
  // has to change the scale and none can pass on what the previous one left.
  for (const Case& c : {Case{&MainMenuManager::IniciarPartida, 1}, Case{&MainMenuManager::VoltarAoMenu, 0},
                        Case{&MainMenuManager::Jogar, 1}, Case{&MainMenuManager::AbrirVeiculos, 0},
                        Case{&MainMenuManager::IniciarPartida, 1}, Case{&MainMenuManager::AbrirOpcoes, 0}}) {
    (menu.*c.op)();
    EXPECT_EQ(world.timeScale(), c.scale);
  }
  EXPECT_TRUE(logs.entries().empty());
}

namespace {

// Wires the two panels and the HUD but leaves the main menu reference empty. The test of the
// confirmed return with a main menu wires it itself.
class PauseScreens : public ScreenSwitchFixture {
 protected:
  PauseMenuController* pause = nullptr;

  void SetUp() override {
    ScreenSwitchFixture::SetUp();
    probed("Pause");
    probed("Confirm");
    probed("Hud");
    pause = &make("PauseMenu").addComponent<PauseMenuController>();
    wire(*pause, {{"pausePanel", "Pause"}, {"confirmPanel", "Confirm"}, {"gameplayHUD", "Hud"}});
  }
  // Runs one frame with the key going down. The key then counts as held, so a test needs a frame
  // with keyUp before the next call is a new press.
  void escape() { frame(InputFrame{}.add(InputEvent::keyDown(Key::Escape))); }
  bool on(const char* name) { return world.findObject(name)->activeSelf(); }
};

}  // namespace

TEST_F(PauseScreens, TheFirstFrameHidesBothPanelsAndLeavesTheDisplayAndTimeAlone) {
  // A scale that is neither frozen nor running, to show that the first frame leaves time as it
  // found it.
  world.setTimeScale(0.25);
  ScreenSwitchProbe::seen.clear();
  frame();
  std::vector<std::string> got;
  for (auto& e : ScreenSwitchProbe::seen) got.push_back(e.what);
  EXPECT_EQ(got, (std::vector<std::string>{"Pause off", "Confirm off"}));
  EXPECT_TRUE(on("Hud"));
  EXPECT_EQ(world.timeScale(), 0.25);
  EXPECT_FALSE(pause->paused());
}

TEST_F(PauseScreens, EachOperationSwitchesItsPanelsInOrderThenTheTimeScale) {
  frame();
  struct Case {
    const char* name;
    void (PauseMenuController::*op)();
    Pattern p;
    std::optional<double> scale;
    std::optional<bool> paused;  // nullopt: left as it was
  };
  // The cases run one after another on the same controller, so the paused flag carries over: the
  // confirmation and its cancelling keep the true set by AbrirPause, until Continuar clears it.
  // The last two rows show that a pause after resuming works the same way.
  const Case cases[] = {
      {"AbrirPause", &PauseMenuController::AbrirPause, {{"Pause", true}, {"Confirm", false}, {"Hud", false}}, 0, true},
      {"PedirConfirmacao", &PauseMenuController::PedirConfirmacao, {{"Pause", false}, {"Confirm", true}}, {}, {}},
      {"CancelarVolta", &PauseMenuController::CancelarVolta, {{"Confirm", false}, {"Pause", true}}, {}, {}},
      {"Continuar", &PauseMenuController::Continuar, {{"Pause", false}, {"Confirm", false}, {"Hud", true}}, 1, false},
      {"AbrirPause again", &PauseMenuController::AbrirPause, {{"Pause", true}, {"Confirm", false}, {"Hud", false}}, 0,
       true},
      {"PedirConfirmacao while paused", &PauseMenuController::PedirConfirmacao, {{"Pause", false}, {"Confirm", true}},
       {}, {}},
  };
  for (const Case& c : cases) {
    // expectPattern resets the objects but not the controller's flag, so the flag from before the
    // call is what an operation without its own value must preserve.
    const bool before = pause->paused();
    expectPattern(c.name, c.p, [p = pause, op = c.op] { (p->*op)(); }, c.scale);
    EXPECT_EQ(pause->paused(), c.paused.value_or(before)) << c.name;
  }
}

TEST_F(PauseScreens, EscapeTogglesEveryFrameItIsPressedAlsoWhileTimeStandsStill) {
  frame();
  // The key is read in every frame, whatever the time scale; otherwise a paused game could not be
  // resumed with it.
  world.setTimeScale(0);  // a menu is up
  escape();
  EXPECT_TRUE(pause->paused());
  EXPECT_TRUE(on("Pause"));
  EXPECT_EQ(world.timeScale(), 0);
  frame();  // held, not pressed again
  EXPECT_TRUE(pause->paused());
  frame(InputFrame{}.add(InputEvent::keyUp(Key::Escape)));
  escape();
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(on("Pause"));
  EXPECT_TRUE(on("Hud"));
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(PauseScreens, WithoutAKeyboardEscapeDoesNothingButTheButtonsStillWork) {
  frame();
  // With no keyboard present the key event in the next frame is ignored. TogglePause, called
  // directly, does not depend on it.
  world.input().setKeyboardPresent(false);
  escape();
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(on("Pause"));
  pause->TogglePause();
  EXPECT_TRUE(pause->paused());
  EXPECT_TRUE(on("Pause"));
}

TEST_F(PauseScreens, EscapeOverTheConfirmationResumesInsteadOfGoingBackToThePausePanel) {
  frame();
  escape();
  frame(InputFrame{}.add(InputEvent::keyUp(Key::Escape)));
  pause->PedirConfirmacao();
  ASSERT_TRUE(on("Confirm"));
  // Asking for confirmation keeps the paused flag, so Escape takes the resuming branch; going back
  // to the pause panel is left to CancelarVolta.
  escape();
  EXPECT_FALSE(on("Confirm"));
  EXPECT_FALSE(on("Pause"));
  EXPECT_TRUE(on("Hud"));
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(pause->paused());
}

TEST_F(PauseScreens, ContinuarWithoutAPauseShowsTheDisplayAndRunsTime) {
  frame();
  // Sets up the state Continuar is meant to undo without ever pausing, which shows that it does
  // not test the flag first.
  world.findObject("Hud")->setActive(false);
  world.setTimeScale(0);
  pause->Continuar();
  EXPECT_TRUE(on("Hud"));
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(PauseScreens, ConfirmingWithoutAMainMenuLogsTheErrorKeepsTimeFrozenAndEscapePausesAgain) {
  frame();
  escape();
  frame(InputFrame{}.add(InputEvent::keyUp(Key::Escape)));
  pause->PedirConfirmacao();
  // Drops the entries of pausing and asking, so that the list below holds the switches of the
  // confirmation alone.
  ScreenSwitchProbe::seen.clear();
  pause->ConfirmarVoltaAoMenu();
  std::vector<std::string> got;
  for (auto& e : ScreenSwitchProbe::seen) got.push_back(e.what);
  EXPECT_EQ(got, (std::vector<std::string>{"Confirm off"}));  // the other two were already off
  EXPECT_FALSE(on("Pause"));
  EXPECT_FALSE(on("Hud"));
  // The flag is cleared even though there is no menu to hand over to. That is why the next Escape
  // opens the pause panel again instead of resuming, and the player is not stuck in frozen time.
  EXPECT_FALSE(pause->paused());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_EQ(logs.entries(), (std::vector<CaptureSink::Entry>{{LogLevel::error, "MainMenuManager não conectado!"}}));
  escape();
  EXPECT_TRUE(pause->paused());
  EXPECT_TRUE(on("Pause"));
}

TEST_F(PauseScreens, ConfirmingHandsOverToTheMainMenuAndTheNextStartPlaysUnpaused) {
  probed("MainMenu");
  world.findObject("MainMenu")->setActive(false);
  // The switcher sits on the same object as the pause menu, so the reference wired below names
  // that object and resolves to this component.
  auto& menu = world.findObject("PauseMenu")->addComponent<MainMenuManager>();
  wire(menu, {{"mainMenu", "MainMenu"}, {"hud", "Hud"}});
  wire(*pause, {{"mainMenuManager", "PauseMenu"}});
  frame();
  // The first frame has brought up the main menu and frozen time; starting the match gives the
  // pause a running game to stop.
  menu.IniciarPartida();
  escape();
  frame(InputFrame{}.add(InputEvent::keyUp(Key::Escape)));
  pause->PedirConfirmacao();
  // The scale is 0 from the pause already. With the sentinel in place, the 0 checked below must
  // have been set by the handover.
  world.setTimeScale(kSentinel);
  pause->ConfirmarVoltaAoMenu();
  EXPECT_TRUE(on("MainMenu"));
  EXPECT_FALSE(on("Confirm"));
  EXPECT_FALSE(on("Hud"));
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(logs.entries().empty());
  // The start goes through the main menu alone, which knows nothing of the pause, so the flag has
  // to have been cleared by the confirmation.
  menu.IniciarPartida();
  EXPECT_FALSE(pause->paused());
  EXPECT_EQ(world.timeScale(), 1);
  escape();
  EXPECT_TRUE(pause->paused());
  EXPECT_EQ(world.timeScale(), 0);
}
