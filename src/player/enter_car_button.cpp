#include "player/enter_car_button.h"

#include "platform/log.h"

void EnterCarButton::describe(plat::TypeBuilder<EnterCarButton>& t) {
  t.method("PressEnter", &EnterCarButton::PressEnter);
}

void EnterCarButton::PressEnter() {
  // Several presses before a vehicle takes the latch leave one pending press.
  pressRequested = true;
  plat::log::info("BOTAO ENTRAR CLICADO!");
}

bool EnterCarButton::ConsumePress() {
  bool pressed = pressRequested;
  pressRequested = false;
  return pressed;
}

PLAT_COMPONENT(EnterCarButton)
