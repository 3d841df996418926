// Escape pauses and resumes the game from whatever screen is shown; while
// paused a pause panel is up, the in-game display hidden and time frozen. The
// way back to the main menu goes through a confirmation panel and then hands
// over to the MainMenuManager. Must sit on an object that stays active in
// every screen, or Escape is never read.
#pragma once

#include "platform/reflect.h"

class MainMenuManager;

class PauseMenuController : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(PauseMenuController)
  static void describe(plat::TypeBuilder<PauseMenuController>& t);

  void onFirstFrame() override;
  // Polls Escape every frame, also while time stands still.
  void onFrame() override;

  void TogglePause();           // Continuar when paused, else AbrirPause
  void AbrirPause();            // pause panel on, display off, time 0
  void Continuar();             // panels off, display on, time 1
  void PedirConfirmacao();      // swap the pause panel for the confirmation
  void CancelarVolta();         // and back
  void ConfirmarVoltaAoMenu();  // panels and display off, then the main menu

  bool paused() const { return isPaused; }

 private:
  // Panels
  plat::Ref<plat::SceneObject> pausePanel;
  plat::Ref<plat::SceneObject> confirmPanel;
  // HUD Gameplay
  plat::Ref<plat::SceneObject> gameplayHUD;
  // Main Menu
  plat::Ref<MainMenuManager> mainMenuManager;
  bool isPaused = false;
};
