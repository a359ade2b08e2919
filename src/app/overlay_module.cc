// The drawing module: frame and watermark steps with Cairo and Pango, loaded by the console
// program only for a run that draws.
#include "overlay/linked_steps.h"

extern "C" __attribute__((visibility("default"))) const rondix::OverlaySteps*
rondix_overlay_steps() {
  return &rondix::LinkedOverlaySteps();
}
