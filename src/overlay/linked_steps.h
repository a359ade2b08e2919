// The overlay steps of this build, linked in: for the desktop program, the drawing module
// and tests.
#pragma once
#include "run/overlay_steps.h"

namespace rondix {

const OverlaySteps& LinkedOverlaySteps();

}  // namespace rondix
