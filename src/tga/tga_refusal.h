// Why a Targa file is refused: by the inspection (tga_probe.h), or when its rows no longer
// read as inspected (tga_rows.h). Each refusal has its words in one table; a few take a
// value after them (the image type, the depth, the system's reason an open failed). The
// words are what a run prints after "not a valid TGA file: ".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rondix {

enum class TgaRefusal : uint8_t {
  None,
  // Opening and the header.
  CannotOpen,  // value: the system's reason
  NotRegularFile,
  EmptyFile,
  ShorterThanHeader,
  CannotReadHeader,
  // Image type, size and depth.
  UnknownColorMapType,
  NoImageData,
  UnsupportedImageType,  // value: the type
  EmptyImage,
  OverPixelLimit,
  ColorMapIndexDepth,  // value: the depth
  TrueColourDepth,     // value: the depth
  GreyscaleDepth,      // value: the depth
  // The colour map.
  ColorMapEntrySize,  // value: bits per entry
  EmptyColorMap,
  ColorMappedWithoutMap,
  ColorMapPastEnd,
  CannotReadColorMap,
  // The footer and the extension area.
  CannotReadFooter,
  FooterOverlapsHeader,
  ExtensionAreaOutside,
  CannotReadExtensionArea,
  PostageStampOutside,
  CannotReadPostageStamp,
  PostageStampRunsPast,
  // The pixel data.
  PixelDataTruncated,
  RleEndsEarly,
  RlePacketPastLastPixel,
  RleDiffersFromIndex,  // the rows' index no longer matches the file
};

// The refusal's words, without a value.
std::string_view TgaRefusalWords(TgaRefusal refusal);

// The words, then the value after a space when there is one.
std::string TgaRefusalText(TgaRefusal refusal, std::string_view value = {});

// What a run says of a file refused so: "not a valid TGA file: " and the text.
std::string InvalidTgaReason(TgaRefusal refusal, std::string_view value = {});

}  // namespace rondix
