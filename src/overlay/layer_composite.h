// Compositing a 32-bit layer with alpha over part of a 24-bit image: the last step of the
// frame and of the watermark. Their full-size canvas is transparent wherever they draw
// nothing, and there it would leave the picture as it is, so only the covered rectangle is
// composited.
#pragma once
#include <FreeImage.h>

#include <cstdint>

namespace rondix {

// One channel of the final blend, rounded to nearest: a colour blended over itself stays
// itself at every alpha (FreeImage's own rule, "(a * fg + (255 - a) * bg) >> 8", darkens it).
constexpr uint8_t BlendChannel(uint8_t foreground, uint8_t background, uint8_t alpha) {
  return static_cast<uint8_t>((alpha * foreground + (255 - alpha) * background + 127) / 255);
}

// Composites `layer` (32-bit, straight alpha) over `image` (24-bit) with the layer's
// top-left at (x, y), in place, channel by channel with BlendChannel. The layer must lie
// wholly inside the image; false, with the image unchanged, when it does not.
bool CompositeLayerAt(FIBITMAP* image, FIBITMAP* layer, int x, int y);

}  // namespace rondix
