#include "platform/routine.h"

#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/world.h"
#include "routine_state.h"

namespace plat {

void Routine::promise_type::unhandled_exception() noexcept {
  // A routine that throws ends there; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    log::error("routine ended by an unknown exception");
  }
}

void RoutineWait::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->world->suspendRoutine(*s, kind, seconds);
}

}  // namespace plat
