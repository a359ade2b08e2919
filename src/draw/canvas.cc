/*
 * Draws fills and text onto an off-screen ARGB32 cairo surface and measures text with Pango.
 * Canvas::Create translates the surface so callers draw in their own coordinates. FillBox,
 * FillPath and DrawText paint on it, and ToStraight and Touched read the pixels back. MakeLayout
 * builds each text layout from a font map leased from the font's pool, with options set by the
 * rendering mode. MeasureText returns Pango's logical size. MeasureInk draws the text on a small
 * canvas and scans for the pixels it touched, falling back to Pango's ink rectangle when the
 * drawing is too large or fails.
 */
#include "draw/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace rondix {
namespace {

// Pango wants valid UTF-8; a stray byte becomes U+FFFD instead of a warning on stderr.
std::string ValidUtf8(std::string_view text) {
  // The result is a newly allocated copy that is freed once copied into the std::string.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

void ApplyRendering(cairo_font_options_t* options, TextRendering rendering) {
  // Raster gives whole-pixel, unsmoothed glyphs with hinted metrics; the other mode gives grey
  // smoothing with no hinting.
  if (rendering == TextRendering::Raster) {
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  } else {
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  }
}

// A one-line layout of `text` in the watermark font, set up for drawing on `cr`, made
// from `map`, which the caller holds until it has unref'd the layout.
PangoLayout* MakeLayout(cairo_t* cr, PangoFontMap* map, const WatermarkFont& font,
                        std::string_view text, TextRendering rendering) {
  if (!map || !font.description) return nullptr;
  PangoContext* context = pango_font_map_create_context(map);
  if (!context) return nullptr;
  // At 96 dpi a 12 pt font is 16 px tall.
  pango_cairo_context_set_resolution(context, 96.0);
  cairo_font_options_t* options = cairo_font_options_create();
  ApplyRendering(options, rendering);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // Pango rounds glyph positions to whole pixels unless told not to; smooth text keeps
  // its fractional advances, so its measured width is fractional too.
  pango_context_set_round_glyph_positions(context, rendering == TextRendering::Raster);
  // Takes cr's transform and target into the context after the options are set.
  pango_cairo_update_context(cr, context);

  PangoLayout* layout = pango_layout_new(context);
  // The layout holds its own reference to the context, so ours is dropped here.
  g_object_unref(context);
  pango_layout_set_font_description(layout, font.description);
  // One line whatever the text holds; line breaks are the caller's business.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  PangoAttrList* attributes = pango_attr_list_new();
  if (font.desc.underline) {
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  if (font.desc.strikeThrough) {
    pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  }
  pango_layout_set_attributes(layout, attributes);
  // The layout keeps its own reference to the attributes.
  pango_attr_list_unref(attributes);
  const std::string valid = ValidUtf8(text);
  pango_layout_set_text(layout, valid.c_str(), static_cast<int>(valid.size()));
  return layout;
}

TextExtent LogicalExtent(PangoLayout* layout, TextRendering rendering) {
  PangoRectangle logical{};
  // Raster sizes come in whole pixels. Smooth sizes come in Pango units divided by PANGO_SCALE
  // (1024), so 10752 units is 10.5 px.
  if (rendering == TextRendering::Raster) {
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width), static_cast<double>(logical.height)};
  }
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

// The layout's ink rectangle in whole pixels, rounded outwards.
InkBox LayoutInk(PangoLayout* layout) {
  PangoRectangle ink{};
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  // Text with no ink, such as spaces or an empty string, gives the default empty box.
  if (ink.width <= 0 || ink.height <= 0) return {};
  return {ink.x, ink.y, ink.x + ink.width, ink.y + ink.height};
}

// Runs `use` with a layout of `text` made on a 1x1 scratch surface; false when drawing
// cannot start.
template <typename Use>
bool WithScratchLayout(const WatermarkFont& font, std::string_view text, TextRendering rendering,
                       Use use) {
  // The layout sees the same font options as when it is drawn.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  // A failed surface gives a context in an error state, so the one status check covers both.
  cairo_t* cr = cairo_create(surface);
  bool made = false;
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
    // The lease lives until the end of this block, after the layout is unref'd, as MakeLayout
    // requires.
    const FontMapPool::Lease map = font.maps.Take();
    if (PangoLayout* layout = MakeLayout(cr, map.get(), font, text, rendering)) {
      use(layout);
      g_object_unref(layout);
      made = true;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return made;
}

}  // namespace

void Canvas::SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
void Canvas::ContextDeleter::operator()(cairo_t* c) const { cairo_destroy(c); }

std::optional<Canvas> Canvas::Create(int x, int y, int width, int height) {
  // A size of zero or less gives no canvas.
  if (width <= 0 || height <= 0) return std::nullopt;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  Canvas canvas;
  canvas.surface_.reset(surface);
  cairo_t* cr = cairo_create(surface);
  canvas.cairo_.reset(cr);
  // Returning here lets the deleters release both the surface and the context.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  canvas.x_ = x;
  canvas.y_ = y;
  canvas.width_ = width;
  canvas.height_ = height;
  // Moves the origin so the caller's point (x, y) lands on the top-left pixel; with Create(100,
  // 50, …) a fill at (100, 50) starts at pixel (0, 0).
  cairo_translate(cr, -x, -y);
  return canvas;
}

static void SetColour(cairo_t* cr, Rgba colour) {
  cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                        colour.alpha / 255.0);
}

void Canvas::FillBox(double x0, double y0, double x1, double y1, Rgba colour) {
  cairo_t* cr = cairo_.get();
  cairo_new_path(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  // Each fill sets antialiasing itself rather than relying on what an earlier call left.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  SetColour(cr, colour);
  cairo_fill(cr);
}

void Canvas::FillPath(const PathFigures& path, Rgba colour) {
  cairo_t* cr = cairo_.get();
  cairo_new_path(cr);
  for (const std::vector<PathPoint>& figure : path) {
    if (figure.empty()) continue;
    cairo_move_to(cr, figure[0].x, figure[0].y);
    for (size_t i = 1; i < figure.size(); ++i) cairo_line_to(cr, figure[i].x, figure[i].y);
    cairo_close_path(cr);
  }
  // Under even-odd, a figure inside another cuts a hole in it; empty figures were skipped above.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  SetColour(cr, colour);
  cairo_fill(cr);
}

bool Canvas::DrawText(const WatermarkFont& font, std::string_view text, double x, double y,
                      Rgba colour, TextRendering rendering) {
  cairo_t* cr = cairo_.get();
  // The lease outlives the layout, which is unref'd before the function returns.
  const FontMapPool::Lease map = font.maps.Take();
  PangoLayout* layout = MakeLayout(cr, map.get(), font, text, rendering);
  if (!layout) return false;
  // Underline and strike-through are boxes: keep them as sharp as the glyphs.
  cairo_set_antialias(
      cr, rendering == TextRendering::Raster ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  // Restores the default so later fills start from it.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  return true;
}

std::optional<RgbaImage> Canvas::ToStraight() const {
  std::optional<RgbaImage> image = MakeRgbaImage(width_, height_);
  if (!image) return std::nullopt;
  cairo_surface_t* surface = surface_.get();
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height_; ++row) {
    const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) *
                                                                    static_cast<size_t>(stride));
    for (int col = 0; col < width_; ++col) {
      // Reading a native-endian uint32 puts alpha in the top byte whatever the byte order.
      const uint32_t p = line[col];  // premultiplied, native-endian ARGB
      const uint32_t a = p >> 24;
      // Fully transparent pixels are left as MakeRgbaImage made them.
      if (a == 0) continue;
      Rgba& out = image->At(col, row);
      out.alpha = static_cast<uint8_t>(a);
      auto unpremultiply = [a](uint32_t c) {
        // The division rounds to nearest: c = 64 and a = 128 give (16320 + 64) / 128 = 128.
        return static_cast<uint8_t>(a == 255 ? c : (c * 255 + a / 2) / a);
      };
      out.red = unpremultiply((p >> 16) & 0xFF);
      out.green = unpremultiply((p >> 8) & 0xFF);
      out.blue = unpremultiply(p & 0xFF);
    }
  }
  return image;
}

InkBox Canvas::Touched() const {
  cairo_surface_t* surface = surface_.get();
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The box starts inverted, and each touched pixel widens it. Rows are scanned downward, so
  // bottom is simply the last touched row + 1. If nothing is touched the box stays inverted and
  // becomes the default box.
  InkBox box{width_, height_, 0, 0};
  for (int row = 0; row < height_; ++row) {
    const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) *
                                                                    static_cast<size_t>(stride));
    for (int col = 0; col < width_; ++col) {
      if ((line[col] >> 24) == 0) continue;
      box.left = std::min(box.left, col);
      box.right = std::max(box.right, col + 1);
      box.top = std::min(box.top, row);
      box.bottom = row + 1;
    }
  }
  return box.empty() ? InkBox{} : box;
}

std::optional<TextExtent> MeasureText(const WatermarkFont& font, std::string_view text,
                                      TextRendering rendering) {
  std::optional<TextExtent> extent;
  // extent stays empty when no layout could be made.
  WithScratchLayout(font, text, rendering,
                    [&](PangoLayout* layout) { extent = LogicalExtent(layout, rendering); });
  return extent;
}

std::optional<InkBox> MeasureInk(const WatermarkFont& font, std::string_view text,
                                 TextRendering rendering) {
  InkBox guess;
  if (!WithScratchLayout(font, text, rendering,
                         [&](PangoLayout* layout) { guess = LayoutInk(layout); })) {
    return std::nullopt;
  }
  // No ink means nothing to draw, so the empty box is returned at once.
  if (guess.empty()) return InkBox{};
  // Room for a glyph moved to a whole pixel and for its smoothed edge.
  constexpr int64_t kSlack = 2;
  // Widths are computed in 64 bits with 2 px of slack on each side: an ink box from -1 to 9 gives
  // 10 + 4 = 14.
  const int64_t width = int64_t{guess.right} - guess.left + 2 * kSlack;
  const int64_t height = int64_t{guess.bottom} - guess.top + 2 * kSlack;
  std::optional<Canvas> canvas;
  // Caps the scratch canvas at 2^26 pixels, which is 256 MiB at 4 bytes each.
  if (width <= INT32_MAX && height <= INT32_MAX && width * height <= (int64_t{1} << 26)) {
    canvas = Canvas::Create(0, 0, static_cast<int>(width), static_cast<int>(height));
  }
  // Too big to draw twice: the layout's own rectangle is as near as it gets.
  if (!canvas) return guess;
  // Shifts the guessed ink so it starts kSlack pixels in: guess.left = -1 gives originX = 3, so
  // that ink lands at column 2.
  const int originX = static_cast<int>(kSlack - guess.left);
  const int originY = static_cast<int>(kSlack - guess.top);
  if (!canvas->DrawText(font, text, originX, originY, {0, 0, 0, 255}, rendering)) return guess;
  InkBox drawn = canvas->Touched();
  // Drawn pixels win over the guess, even when the guess was not empty.
  if (drawn.empty()) return InkBox{};
  // Subtracting the origin brings the box back to layout coordinates.
  drawn.left -= originX;
  drawn.right -= originX;
  drawn.top -= originY;
  drawn.bottom -= originY;
  return drawn;
}

}  // namespace rondix
