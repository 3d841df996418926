// The screen switcher of the game's single scene: the main menu, the
// vehicle-selection and options panels, the menu camera and the three in-game
// display parts are objects it shows and hides, and the world is frozen (time
// scale 0) while a menu is up and runs (1) during the match. Nothing in the
// world is reset by any screen change: a return to the menu leaves the match
// standing where it was, and the next start continues it.
#pragma once

#include "platform/reflect.h"

class MainMenuManager : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(MainMenuManager)
  static void describe(plat::TypeBuilder<MainMenuManager>& t);

  // Opens the game on the main menu with time frozen.
  void onFirstFrame() override;

  // Each operation switches its objects one after another in a fixed order,
  // skipping empty references, and sets the time scale last. None of them
  // looks at which screen is shown.
  void IniciarPartida();  // menus and menu camera off, in-game display on, time runs
  void Jogar();           // the play button: exactly IniciarPartida
  void AbrirVeiculos();   // vehicle selection on, menu camera untouched, time frozen
  void AbrirOpcoes();     // options on, menu camera untouched, time frozen
  void VoltarAoMenu();    // back to the opening screen, time frozen
  void Sair();            // asks the platform to quit; nothing else

 private:
  // Menus
  plat::Ref<plat::SceneObject> mainMenu;
  plat::Ref<plat::SceneObject> vehicleSelection;
  plat::Ref<plat::SceneObject> optionsPanel;
  // Menu Camera
  plat::Ref<plat::SceneObject> menuCamera;
  // Game HUD
  plat::Ref<plat::SceneObject> hud;
  plat::Ref<plat::SceneObject> speedometer;
  plat::Ref<plat::SceneObject> miniMap;
};
