/*
 * Turns watermark settings into a font spec and loads it. The family is resolved through the
 * platform font lookup, and a Pango description is built from the resolved name, weight, style and
 * size. One face is then loaded through a leased font map to show the font can be drawn. On any
 * failure what was built is freed and null is returned. The caller owns a returned font and frees
 * it with FreeWatermarkFont.
 */
#include "draw/watermark_font.h"

#include <pango/pangocairo.h>

#include <optional>

#include "platform/fonts.h"

namespace rondix {

WatermarkFontSpec WatermarkFontSpecFrom(const SettingsStore& settings) {
  WatermarkFontSpec desc;
  desc.family = settings.Text(setting::kFont);
  desc.sizePoints = settings.Int(setting::kFontSize);
  const int style = settings.Int(setting::kFontStyle);
  // Any style or effect value not listed leaves its flags false, so style 7 and effect 9 give a
  // plain font.
  desc.bold = style == 1 || style == 3;
  desc.italic = style == 2 || style == 3;
  const int effect = settings.Int(setting::kFontEffect);
  desc.underline = effect == 1;
  desc.strikeThrough = effect == 2;
  return desc;
}

WatermarkFont* LoadWatermarkFont(const WatermarkFontSpec& desc) {
  // The size is checked before the family lookup, so a bad size never touches the font lookup.
  if (desc.sizePoints < 1 || desc.sizePoints > 65535) return nullptr;
  const std::optional<ResolvedFont> resolved =
      ResolveFontFamily(desc.family, desc.bold, desc.italic);
  if (!resolved) return nullptr;

  auto* font = new WatermarkFont;
  font->desc = desc;
  font->installedFamily = resolved->family;
  font->description = pango_font_description_new();
  pango_font_description_set_family(font->description, resolved->family.c_str());
  pango_font_description_set_weight(font->description,
                                    desc.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font->description,
                                   desc.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // Pango sizes are in PANGO_SCALE units, so 14 points is passed as 14 × PANGO_SCALE.
  pango_font_description_set_size(font->description, desc.sizePoints * PANGO_SCALE);

  // Loading one face proves the font can be drawn with.
  bool loaded = false;
  // The lease ends with this if statement and returns its map to the font's own pool, where it
  // stays for later drawing. This must happen before FreeWatermarkFont below, because destroying
  // the pool requires every lease to have ended.
  if (const FontMapPool::Lease map = font->maps.Take(); map.get() != nullptr) {
    PangoContext* context = pango_font_map_create_context(map.get());
    PangoFont* face = pango_font_map_load_font(map.get(), context, font->description);
    loaded = face != nullptr;
    if (face) g_object_unref(face);
    g_object_unref(context);
  }
  if (!loaded) {
    FreeWatermarkFont(font);
    return nullptr;
  }
  return font;
}

WatermarkFont* LoadWatermarkFont(const SettingsStore& settings) {
  return LoadWatermarkFont(WatermarkFontSpecFrom(settings));
}

void FreeWatermarkFont(WatermarkFont* font) {
  if (!font) return;
  // The description is checked for null before it is freed.
  if (font->description) pango_font_description_free(font->description);
  delete font;
}

}  // namespace rondix
