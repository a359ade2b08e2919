// The font of a text watermark. The driver of a run loads it before the workers start and
// frees it after they have ended; the workers only draw and measure with it, side by side.
#pragma once
#include <string>

#include "core/settings.h"
#include "draw/font_map_pool.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace rondix {

struct WatermarkFontSpec {
  std::string family;
  int sizePoints = 0;  // points at 96 dpi
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeThrough = false;
};

// "Font", "Font Size", "Font Style" (bold for 1 and 3, italic for 2 and 3) and
// "Font Effect" (1 underline, 2 strike-through) of group "Watermark".
WatermarkFontSpec WatermarkFontSpecFrom(const SettingsStore& settings);

struct WatermarkFont {
  WatermarkFontSpec desc;
  std::string installedFamily;  // what fontconfig resolved the family to
  // Font maps of its own, one per caller drawing at that moment, so the workers neither
  // share one nor depend on per-thread defaults.
  FontMapPool maps;
  PangoFontDescription* description = nullptr;  // owned; only read after loading
};

// Nothing (null) when the family is not available (see platform/fonts.h), the size is not
// from 1 to 65535 points, or no face can be loaded.
WatermarkFont* LoadWatermarkFont(const WatermarkFontSpec& desc);
WatermarkFont* LoadWatermarkFont(const SettingsStore& settings);

// Accepts null.
void FreeWatermarkFont(WatermarkFont* font);

}  // namespace rondix
