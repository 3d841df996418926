/*
 * Each screen is a list of on/off switches followed by a time scale. No current screen is stored,
 * so an object added to the menu has to be switched in each operation that should show or hide it.
 * PauseMenuController also enters here, through VoltarAoMenu.
 */
#include "shell/main_menu_manager.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace {

// Switching runs the enable/disable moments of the object's components at
// once, inside the operation.
void turn(const plat::Ref<plat::SceneObject>& ref, bool on) {
  if (plat::SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace

void MainMenuManager::describe(plat::TypeBuilder<MainMenuManager>& t) {
  t.field("mainMenu", &MainMenuManager::mainMenu)
      .field("vehicleSelection", &MainMenuManager::vehicleSelection)
      .field("optionsPanel", &MainMenuManager::optionsPanel)
      .field("menuCamera", &MainMenuManager::menuCamera)
      .field("hud", &MainMenuManager::hud)
      .field("speedometer", &MainMenuManager::speedometer)
      .field("miniMap", &MainMenuManager::miniMap)
      .method("IniciarPartida", &MainMenuManager::IniciarPartida)
      .method("Jogar", &MainMenuManager::Jogar)
      .method("AbrirVeiculos", &MainMenuManager::AbrirVeiculos)
      .method("AbrirOpcoes", &MainMenuManager::AbrirOpcoes)
      .method("VoltarAoMenu", &MainMenuManager::VoltarAoMenu)
      .method("Sair", &MainMenuManager::Sair);
}

// Writes the state of all seven objects, so the opening screen does not depend on which of them
// the scene starts active.
void MainMenuManager::onFirstFrame() {
  turn(mainMenu, true);
  turn(vehicleSelection, false);
  turn(optionsPanel, false);
  turn(menuCamera, true);
  turn(hud, false);
  turn(speedometer, false);
  turn(miniMap, false);
  // Set after the switches, so the enable and disable moments they run still see the earlier time
  // scale.
  world().setTimeScale(0);
}

void MainMenuManager::IniciarPartida() {
  turn(mainMenu, false);
  turn(vehicleSelection, false);
  turn(optionsPanel, false);
  turn(menuCamera, false);
  turn(hud, true);
  turn(speedometer, true);
  turn(miniMap, true);
  world().setTimeScale(1);
}

void MainMenuManager::Jogar() { IniciarPartida(); }

// Opened from the main menu, the menu camera is already on and stays on behind the panel; this
// operation does not turn it on itself.
void MainMenuManager::AbrirVeiculos() {
  turn(mainMenu, false);
  turn(vehicleSelection, true);
  turn(optionsPanel, false);
  turn(hud, false);
  turn(speedometer, false);
  turn(miniMap, false);
  world().setTimeScale(0);
}

// Mirrors AbrirVeiculos with the other panel on. Each of the two turns the other's panel off, so
// either can be opened directly from the other.
void MainMenuManager::AbrirOpcoes() {
  turn(mainMenu, false);
  turn(vehicleSelection, false);
  turn(optionsPanel, true);
  turn(hud, false);
  turn(speedometer, false);
  turn(miniMap, false);
  world().setTimeScale(0);
}

void MainMenuManager::VoltarAoMenu() {
  // The panels go before the main menu comes back, so no moment of a panel
  // runs with the menu already shown over it.
  turn(vehicleSelection, false);
  turn(optionsPanel, false);
  turn(mainMenu, true);
  turn(menuCamera, true);
  turn(hud, false);
  turn(speedometer, false);
  turn(miniMap, false);
  world().setTimeScale(0);
}

void MainMenuManager::Sair() { world().requestQuit(); }

PLAT_COMPONENT(MainMenuManager)
