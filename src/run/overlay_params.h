// What the frame and the watermark draw with, read once per run from the settings. The
// drawing steps (overlay/) take these and never the settings, so every file of a run is
// drawn from the same values.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "image/bitmap.h"
#include "platform/clock.h"

namespace rondix {

struct WatermarkFont;  // draw/watermark_font.h

// Group "Frame".
struct FrameParams {
  int32_t kind = 0;  // "Do Frame": 0 none, 1 solid; any other value only brings it to 24 bits
  int32_t left = 0;  // "Solid Left" ... "Solid Bottom", in pixels
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  RGBQUAD topColor{};  // "Solid Top Color" ..., alpha 255
  RGBQUAD rightColor{};
  RGBQUAD bottomColor{};
  RGBQUAD leftColor{};
  int32_t opacity = 0;  // "Solid Opacity"
};

// Where the overlay of the kind drawn goes: the text's keys or the picture's.
struct WatermarkPlacement {
  int32_t rotation = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
  int32_t position = 0;
  // Placed within the frame ("Boundary" FRAME with a frame on): the frame's widths are cut
  // from the area first.
  bool insideFrame = false;
  int32_t frameLeft = 0;
  int32_t frameTop = 0;
  int32_t frameRight = 0;
  int32_t frameBottom = 0;
};

// Group "Watermark", with the font the driver loaded and the picture decoded once.
struct WatermarkParams {
  int32_t kind = 0;  // "Do Watermark": 0 none, 1 text, 2 picture
  WatermarkPlacement placement;
  // The text and what lays it out.
  std::string text;                     // as written, tokens unexpanded
  LocalClock clock;                     // what the text's date tokens read; empty: the real clock
  const WatermarkFont* font = nullptr;  // none: no text overlay
  RGBQUAD fontColor{};
  RGBQUAD backColor{};
  int32_t textOpacity = 0;
  int32_t backOpacity = 0;
  int32_t leading = 0;
  int32_t padding = 0;
  int32_t alignment = 0;
  bool antialiased = false;
  // The picture.
  std::string picturePath;  // "Image"
  int32_t pictureOpacity = 0;
  bool pictureGrey = false;
  // The picture overlay, made once before the first file and shared read-only by the
  // workers; none when it cannot be loaded (every file is then drawn without it).
  Bitmap picture;
  // Neither the text box nor the picture may hold more pixels.
  uint64_t maxPixels = 0;
};

FrameParams ReadFrameParams(const SettingsStore& settings);

// Everything but the font and the picture, which need the drawing steps.
WatermarkParams ReadWatermarkParams(const SettingsStore& settings, uint64_t maxPixels);

}  // namespace rondix
