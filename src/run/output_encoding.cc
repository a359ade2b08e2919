/*
 * Turns a chosen output extension and the settings into the FreeImage format, save flags and bit
 * depth a run writes with, and converts each decoded bitmap to that depth. Two constant tables
 * drive it: one maps extensions to their depth setting, and the other lists per-format flag parts
 * that SaveFlags ors together by rule. With automatic depth, TargetBitsPerPixel asks AutoBitDepth
 * for the format's first listed depth at least as deep as the decoded one, and ConvertForOutput
 * picks the FreeImage conversion for that depth.
 */
#include "run/output_encoding.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/formats.h"

namespace rondix {
namespace {

// Searched linearly by exact, lower-case extension; BitDepthKeys exposes these 23 rows as they
// stand.
constexpr BitDepthKeyRow kBitDepthKeys[] = {
    {"bmp", setting::kBmpBpp},   {"dds", setting::kDdsBpp},   {"exr", setting::kExrBpp},
    {"gif", setting::kGifBpp},   {"hdr", setting::kHdrBpp},   {"ico", setting::kIcoBpp},
    {"j2k", setting::kJ2kBpp},   {"jng", setting::kJngBpp},   {"jp2", setting::kJp2Bpp},
    {"jpg", setting::kJpgBpp},   {"jxr", setting::kJxrBpp},   {"pbm", setting::kPbmBpp},
    {"pcx", setting::kPcxBpp},   {"pfm", setting::kPfmBpp},   {"pgm", setting::kPgmBpp},
    {"png", setting::kPngBpp},   {"ppm", setting::kPpmBpp},   {"psd", setting::kPsdBpp},
    {"tga", setting::kTgaBpp},   {"tiff", setting::kTiffBpp}, {"wbmp", setting::kWbmpBpp},
    {"webp", setting::kWebpBpp}, {"xpm", setting::kXpmBpp},
};

// How one "Output" setting contributes to the save flags of its format.
enum class FlagRule : uint8_t {
  Always,          // flags[0], whatever is stored
  Choice,          // flags[stored value] for 0..count-1; anything else adds nothing
  Value,           // the stored value itself (a quality)
  ValueUnless100,  // the stored value, but 100 gives flags[0] (lossless)
  NonZero,         // flags[0] when the stored value is not 0
};

struct SaveFlagPart {
  std::string_view extension;
  SettingName setting;  // unused by Always
  FlagRule rule;
  // Nine entries fit the longest choice list, tiff compression; unused entries stay 0.
  std::array<int32_t, 9> flags;
  // For Choice, the number of flags entries a stored value may index.
  int count = 0;
};

// The parts of one format are or-ed together; formats not listed save with 0.
constexpr SaveFlagPart kSaveFlagParts[] = {
    {"bmp", setting::kBmpCompression, FlagRule::Choice, {0, BMP_SAVE_RLE}, 2},
    {"exr",
     setting::kExrCompression,
     FlagRule::Choice,
     {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44},
     5},
    {"jpg", setting::kJpgQuality, FlagRule::Value, {}, 0},
    {"jpg",
     setting::kJpgChroma,
     FlagRule::Choice,
     {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422, JPEG_SUBSAMPLING_420, JPEG_SUBSAMPLING_411},
     4},
    {"jpg",
     setting::kJpgSaveAs,
     FlagRule::Choice,
     {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE},
     4},
    {"jxr", {}, FlagRule::Always, {JXR_LOSSLESS}, 1},
    {"png",
     setting::kPngCompression,
     FlagRule::Choice,
     {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION},
     4},
    {"png", setting::kPngInterlaced, FlagRule::NonZero, {PNG_INTERLACED}, 1},
    {"tga", setting::kTgaCompression, FlagRule::Choice, {0, TARGA_SAVE_RLE}, 2},
    {"tiff",
     setting::kTiffCompression,
     FlagRule::Choice,
     {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS, TIFF_DEFLATE, TIFF_ADOBE_DEFLATE,
      TIFF_LZW, TIFF_JPEG, TIFF_LOGLUV},
     9},
    {"tiff", setting::kTiffColorMode, FlagRule::Choice, {0, TIFF_CMYK}, 2},
    {"webp", setting::kWebpQuality, FlagRule::ValueUnless100, {WEBP_LOSSLESS}, 1},
};

int32_t PartFlags(const SaveFlagPart& part, const SettingsStore& settings) {
  // Always is answered before any setting is read, since its row has no setting name.
  if (part.rule == FlagRule::Always) return part.flags[0];
  const int32_t stored = settings.Int(part.setting);
  switch (part.rule) {
    case FlagRule::Choice:
      // A stored value outside 0..count-1 adds nothing: bmp compression 2, with a count of 2,
      // gives 0.
      return stored >= 0 && stored < part.count ? part.flags[static_cast<size_t>(stored)] : 0;
    case FlagRule::Value: return stored;
    // Below 100 the stored quality passes through unchanged, so 99 gives 99.
    case FlagRule::ValueUnless100: return stored == 100 ? part.flags[0] : stored;
    case FlagRule::NonZero: return stored != 0 ? part.flags[0] : 0;
    case FlagRule::Always: break;
  }
  return 0;
}

// The writers that take grey 8-bit images; the others get a quantised palette.
bool TakesGrey8(std::string_view extension) {
  return extension == "j2k" || extension == "jp2" || extension == "jpg" || extension == "jxr";
}

// What a FreeImage conversion makes of the image; none when it fails.
Bitmap Converted(Bitmap image, FIBITMAP* (*convert)(FIBITMAP*)) {
  image.reset(convert(image.get()));
  return image;
}

}  // namespace

std::span<const BitDepthKeyRow> BitDepthKeys() { return kBitDepthKeys; }

// Linear scan in which the first row with the same extension wins; no match gives a
// default-constructed name.
SettingName BitDepthKey(std::string_view extension) {
  for (const BitDepthKeyRow& row : kBitDepthKeys) {
    if (row.extension == extension) return row.setting;
  }
  return {};
}

OutputEncoding PrepareOutputFormat(const std::string& extension, const SettingsStore& settings) {
  const OutputFormat* format = FindOutputFormat(extension);
  OutputEncoding output;
  output.extension = extension;
  output.formatId = format ? format->freeImageFormat : FIF_UNKNOWN;
  output.targetBitsPerPixel = settings.Int(BitDepthKey(extension));
  output.saveFlags = SaveFlags(extension, settings);
  // A stored depth of 0 is the automatic case, as png has with default settings in the test.
  output.automaticDepth = output.targetBitsPerPixel == 0;
  return output;
}

int32_t SaveFlags(const std::string& extension, const SettingsStore& settings) {
  int32_t flags = 0;
  for (const SaveFlagPart& part : kSaveFlagParts) {
    // Every part of the extension is or-ed in, so jpg combines quality, chroma and save-as; an
    // unlisted extension or a different case leaves 0.
    if (part.extension == extension) flags |= PartFlags(part, settings);
  }
  return flags;
}

int32_t AutoBitDepth(const std::string& extension, int32_t bitsPerPixel) {
  const OutputFormat* format = FindOutputFormat(extension);
  if (!format) return bitsPerPixel;
  std::string_view rest = format->bitDepths;
  // Starts from bitsPerPixel, so an empty depth list returns the input depth unchanged.
  int32_t field = bitsPerPixel;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    // Reset for each piece, so a piece that does not parse counts as 0 instead of keeping the
    // previous depth.
    field = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), field);
    // Pieces are tried in listed order, so for png an input of 2 bits gives 4 and 16 gives 24, per
    // the test.
    if (field >= bitsPerPixel) return field;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return field;  // none was large enough: the last one
}

int32_t TargetBitsPerPixel(const OutputEncoding& output, int32_t loadedBitsPerPixel) {
  return output.automaticDepth ? AutoBitDepth(output.extension, loadedBitsPerPixel)
                               : output.targetBitsPerPixel;
}

bool ConvertsPixelByPixel(unsigned bpp, int32_t bitsPerPixel, std::string_view extension) {
  // An unchanged depth needs no conversion at all.
  if (bpp == static_cast<unsigned>(bitsPerPixel)) return true;
  switch (bitsPerPixel) {
    // At 8 bits the TakesGrey8 writers get a grey conversion and the rest a palette quantisation.
    case 8: return TakesGrey8(extension);
    case 1: return false;
    default: return true;
  }
}

Bitmap ConvertForOutput(Bitmap image, int32_t bitsPerPixel, std::string_view extension) {
  if (!image) return image;
  const unsigned depth = image.bpp();
  if (depth == static_cast<unsigned>(bitsPerPixel)) return image;

  switch (bitsPerPixel) {
    case 96: return Converted(std::move(image), FreeImage_ConvertToRGBF);
    case 48: return Converted(std::move(image), FreeImage_ConvertToRGB16);
    case 32: return Converted(std::move(image), FreeImage_ConvertTo32Bits);
    case 24: return Converted(std::move(image), FreeImage_ConvertTo24Bits);
    case 16:
      // Images deeper than 32 bits go to 24 bits first, then to one of the 16-bit layouts.
      if (depth > 32) image = To24Bits(std::move(image));
      if (!image) return image;
      // ico and tga take the 555 layout; every other writer gets 565.
      if (extension == "ico" || extension == "tga") {
        return Converted(std::move(image), FreeImage_ConvertTo16Bits555);
      }
      return Converted(std::move(image), FreeImage_ConvertTo16Bits565);
    case 8:
      if (TakesGrey8(extension)) {
        return Converted(std::move(image), FreeImage_ConvertTo8Bits);
      }
      // Any depth other than 24 is brought to 24 bits before Wu quantisation into 256 colours.
      if (depth != 24) image = To24Bits(std::move(image));
      // A failed step to 24 bits returns the empty bitmap instead of quantising nothing.
      if (!image) return image;
      image.reset(FreeImage_ColorQuantizeEx(image.get(), FIQ_WUQUANT, 256, 0, nullptr));
      return image;
    case 4: return Converted(std::move(image), FreeImage_ConvertTo4Bits);
    // 1 bit is a Floyd–Steinberg dither, which is why ConvertsPixelByPixel answers false for it.
    case 1: image.reset(FreeImage_Dither(image.get(), FID_FS)); return image;
    // Any other depth, such as 12, 64 or -1, has no conversion and fails the file.
    default: return Bitmap();
  }
}

}  // namespace rondix
