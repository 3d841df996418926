/*
 * One flag, isPaused, decides whether Escape opens the pause or ends it; the panels are written
 * from the operations and never read back. The confirmation step swaps panels within the same
 * pause, leaving the flag, the display and the time scale alone. Confirming clears the flag and
 * leaves the time scale to MainMenuManager.
 */
#include "shell/pause_menu_controller.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "shell/main_menu_manager.h"

namespace {

void turn(const plat::Ref<plat::SceneObject>& ref, bool on) {
  if (plat::SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace

void PauseMenuController::describe(plat::TypeBuilder<PauseMenuController>& t) {
  t.field("pausePanel", &PauseMenuController::pausePanel)
      .field("confirmPanel", &PauseMenuController::confirmPanel)
      .field("gameplayHUD", &PauseMenuController::gameplayHUD)
      .field("mainMenuManager", &PauseMenuController::mainMenuManager)
      .method("TogglePause", &PauseMenuController::TogglePause)
      .method("AbrirPause", &PauseMenuController::AbrirPause)
      .method("Continuar", &PauseMenuController::Continuar)
      .method("PedirConfirmacao", &PauseMenuController::PedirConfirmacao)
      .method("CancelarVolta", &PauseMenuController::CancelarVolta)
      .method("ConfirmarVoltaAoMenu", &PauseMenuController::ConfirmarVoltaAoMenu);
}

void PauseMenuController::onFirstFrame() {
  // The display and the time scale belong to whatever screen opens the game.
  turn(pausePanel, false);
  turn(confirmPanel, false);
  isPaused = false;
}

void PauseMenuController::onFrame() {
  const plat::InputState& in = world().input();
  if (in.keyboardPresent() && in.keyPressed(plat::Key::Escape)) TogglePause();
}

// With the confirmation panel up isPaused is still true, so Escape there goes straight to
// Continuar: it closes the confirmation and resumes the match instead of stepping back to the
// pause panel.
void PauseMenuController::TogglePause() {
  if (isPaused)
    Continuar();
  else
    AbrirPause();
}

// Turns the confirmation off as well, so a pause opens on its first panel whatever was left
// showing.
void PauseMenuController::AbrirPause() {
  turn(pausePanel, true);
  turn(confirmPanel, false);
  turn(gameplayHUD, false);
  world().setTimeScale(0);
  isPaused = true;
}

void PauseMenuController::Continuar() {
  turn(pausePanel, false);
  turn(confirmPanel, false);
  turn(gameplayHUD, true);
  // Sets normal speed outright; the scale in force before the pause is not remembered.
  world().setTimeScale(1);
  isPaused = false;
}

void PauseMenuController::PedirConfirmacao() {
  turn(pausePanel, false);
  turn(confirmPanel, true);
}

void PauseMenuController::CancelarVolta() {
  turn(confirmPanel, false);
  turn(pausePanel, true);
}

void PauseMenuController::ConfirmarVoltaAoMenu() {
  turn(pausePanel, false);
  turn(confirmPanel, false);
  turn(gameplayHUD, false);
  // Cleared before the hand-over, and also when no manager is set, so the next Escape calls
  // AbrirPause rather than Continuar.
  isPaused = false;
  if (MainMenuManager* menu = mainMenuManager.get()) {
    menu->VoltarAoMenu();  // shows the main menu and freezes time
  } else {
    // Time stays as it was (frozen when it came from the pause).
    plat::log::error("MainMenuManager não conectado!");
  }
}

PLAT_COMPONENT(PauseMenuController)
