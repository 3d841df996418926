// The physics layer in one include: the world and its queries, rigid bodies,
// colliders, simulated wheels and the character controller.
#pragma once

#include "platform/physics_body.h"
#include "platform/physics_character.h"
#include "platform/physics_colliders.h"
#include "platform/physics_types.h"
#include "platform/physics_wheel.h"
#include "platform/physics_world.h"
