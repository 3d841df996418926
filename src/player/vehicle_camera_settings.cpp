/*
 * Holds the component macro alone; the field descriptions are inline in the header.
 */
#include "player/vehicle_camera_settings.h"

PLAT_COMPONENT(VehicleCameraSettings)
