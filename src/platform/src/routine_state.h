// Book-keeping of one started routine (internal to the World).
#pragma once

#include "platform/routine.h"

namespace plat {

class World;

struct RoutineState {
  Routine::Handle handle;
  World* world = nullptr;
  Component* owner = nullptr;
  RoutineId id;
  bool running = false;
  bool stopRequested = false;  // stopped while its own step was running
  bool done = false;           // finished or stopped; swept at the end of the frame
};

}  // namespace plat
