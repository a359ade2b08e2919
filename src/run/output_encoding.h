// The output side of a conversion: which FreeImage format writes the file, with which save
// flags, and at which bit depth.
//
// PrepareOutputFormat runs once per run, for its plan, and ConvertForOutput is the last
// pixel step of every file. Depth 0 in a format's
// "XXX BPP" setting means automatic: the depth is then chosen per file from the depth the
// input had when it was decoded.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "image/bitmap.h"

namespace rondix {

struct BitDepthKeyRow {
  std::string_view extension;  // lower case
  SettingName setting;
};

// The 23 extensions that have a depth setting, in the settings' declared order
// (dds, pcx and psd included although they have no OutputFormat record).
std::span<const BitDepthKeyRow> BitDepthKeys();

// "PNG BPP" for "png"; the empty name for an extension without a depth setting. Exact,
// lower case.
SettingName BitDepthKey(std::string_view extension);

// How every file of a run is written, fixed before the first file starts.
struct OutputEncoding {
  std::string extension;           // lower case
  int32_t formatId = FIF_UNKNOWN;  // the FreeImage format; unknown fails every file
  int32_t saveFlags = 0;
  int32_t targetBitsPerPixel = 0;  // the format's depth setting
  bool automaticDepth = false;     // the depth follows each file's decoded depth instead
};

// The encoding of the chosen extension: its FreeImage format (FIF_UNKNOWN without an
// OutputFormat record), its depth setting and its save flags.
OutputEncoding PrepareOutputFormat(const std::string& extension, const SettingsStore& settings);

// FreeImage save flags for the extension from its "Output" settings; 0 for any extension
// without flags (compared exactly, lower case).
int32_t SaveFlags(const std::string& extension, const SettingsStore& settings);

// The first allowed depth of the format that is >= bitsPerPixel, else the largest listed.
// An extension without an OutputFormat record keeps bitsPerPixel.
int32_t AutoBitDepth(const std::string& extension, int32_t bitsPerPixel);

// The depth a file decoded at `loadedBitsPerPixel` is written with.
int32_t TargetBitsPerPixel(const OutputEncoding& output, int32_t loadedBitsPerPixel);

// Whether ConvertForOutput makes each pixel from that pixel alone, so it may run on one row
// at a time: not when it quantises a palette or dithers, which look at the whole picture.
bool ConvertsPixelByPixel(unsigned bpp, int32_t bitsPerPixel, std::string_view extension);

// Brings the image to `bitsPerPixel` the way `extension`'s writer takes it. The same bitmap
// when it already has that depth, else a new one; none when the conversion fails or the
// depth is not one FreeImage can produce.
Bitmap ConvertForOutput(Bitmap image, int32_t bitsPerPixel, std::string_view extension);

}  // namespace rondix
