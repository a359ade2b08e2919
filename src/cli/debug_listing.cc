#include "cli/debug_listing.h"

#include <cstdio>

#include "core/keywords.h"

namespace rondix {
namespace {

using V = ListingValue;

using W = Vocabulary;

constexpr ListingLine Num(std::string_view label, SettingName setting) { return {label, setting}; }
constexpr ListingLine Word(std::string_view label, Vocabulary vocabulary, SettingName setting) {
  return {label, setting, V::Keyword, vocabulary};
}
constexpr ListingLine Txt(std::string_view label, SettingName setting) {
  return {label, setting, V::Text};
}

constexpr ListingLine kBmp[] = {Word("BMP Compression: ", W::Compression, setting::kBmpCompression),
                                Word("BMP Color Table: ", W::ColorTable, setting::kBmpColorTable)};
constexpr ListingLine kExr[] = {
    Word("EXR Compression: ", W::Compression, setting::kExrCompression)};
constexpr ListingLine kJpg[] = {Num("JPG Quality: ", setting::kJpgQuality),
                                Word("JPG Chroma Subsampling: ", W::JpgChroma, setting::kJpgChroma),
                                Word("JPG Save As: ", W::JpgSaveAs, setting::kJpgSaveAs)};
constexpr ListingLine kPng[] = {Word("PNG Compression: ", W::Compression, setting::kPngCompression),
                                Num("PNG Interlaced: ", setting::kPngInterlaced)};
constexpr ListingLine kTga[] = {
    Word("TGA Compression: ", W::Compression, setting::kTgaCompression)};
constexpr ListingLine kTiff[] = {
    Word("TIFF Compression: ", W::Compression, setting::kTiffCompression),
    Word("TIFF Color Mode: ", W::ColorMode, setting::kTiffColorMode)};
constexpr ListingLine kWebp[] = {Num("WEBP Quality: ", setting::kWebpQuality)};

constexpr FormatListing kFormats[] = {
    {"bmp", kBmp}, {"dds", {}},
    {"exr", kExr}, {"gif", {}},
    {"hdr", {}},   {"ico", {}},
    {"j2k", {}},   {"jng", {}},
    {"jp2", {}},   {"jpg", kJpg, setting::kJpgQuality, "Error: Invalid jpg-quality value"},
    {"jxr", {}},   {"pbm", {}},
    {"pcx", {}},   {"pfm", {}},
    {"pgm", {}},   {"png", kPng},
    {"ppm", {}},   {"psd", {}},
    {"tga", kTga}, {"tiff", kTiff},
    {"wbmp", {}},  {"webp", kWebp, setting::kWebpQuality, "Error: Invalid webp-quality value"},
    {"xpm", {}},
};

constexpr ListingLine kDds[] = {Word("DDS Load As: ", W::DdsLoadAs, setting::kDdsLoadAs)};
constexpr ListingLine kGif[] = {
    Word("GIF Frame Loading: ", W::FrameLoading, setting::kGifFrameLoading)};
constexpr ListingLine kIco[] = {
    Word("ICO Frame Loading: ", W::FrameLoading, setting::kIcoFrameLoading)};
constexpr ListingLine kPsd[] = {Word("PSD Color Mode: ", W::ColorMode, setting::kPsdColorMode)};
constexpr ListingLine kRaw[] = {
    Word("RAW Load As: ", W::RawLoadAs, setting::kRawLoadAs),
    Num("RAW Header Size: ", setting::kRawHeaderSize),
    Num("RAW Image Width: ", setting::kRawImageWidth),
    Num("RAW Image Height: ", setting::kRawImageHeight),
    Word("RAW Tone Mapping: ", W::ToneMapping, setting::kRawToneMapping)};
constexpr ListingLine kTiffIn[] = {
    Word("TIFF Frame Loading: ", W::FrameLoading, setting::kTiffFrameLoading)};

struct FamilyListing {
  std::string_view family;
  std::span<const ListingLine> lines;
};
constexpr FamilyListing kFamilies[] = {{"dds", kDds}, {"gif", kGif}, {"ico", kIco},
                                       {"psd", kPsd}, {"raw", kRaw}, {"tiff", kTiffIn}};

constexpr ListingLine kRotation[] = {
    Word("Image Rotation Type: ", W::RotationType, setting::kImageRotationType),
    Num("Image Rotation: ", setting::kImageRotation),
    Txt("Image Rotation Back Color: ", setting::kImageRotationBackColor)};
constexpr ListingLine kResizeDetails[] = {
    Num("Keep Aspect Ratio: ", setting::kKeepAspectRatio),
    Word("Image Resize Type: ", W::ResizeType, setting::kImageResizeType),
    Word("Image Resize Algorithm: ", W::ResizeAlgorithm, setting::kImageResizeAlgorithm)};
constexpr ListingLine kFlip[] = {Num("Flip Horizontal: ", setting::kDoImageFlipHorizontal),
                                 Num("Flip Vertical: ", setting::kDoImageFlipVertical)};
constexpr ListingLine kFrameDetails[] = {Num("Frame left: ", setting::kSolidLeft),
                                         Num("Frame right: ", setting::kSolidRight),
                                         Num("Frame top: ", setting::kSolidTop),
                                         Num("Frame bottom: ", setting::kSolidBottom),
                                         Txt("Frame left color: ", setting::kSolidLeftColor),
                                         Txt("Frame right color: ", setting::kSolidRightColor),
                                         Txt("Frame top color: ", setting::kSolidTopColor),
                                         Txt("Frame bottom color: ", setting::kSolidBottomColor),
                                         Num("Frame opacity: ", setting::kSolidOpacity)};
constexpr ListingLine kTextWatermark[] = {
    Txt("Watermark text: ", setting::kWatermarkText),
    Txt("Watermark font: ", setting::kFont),
    Num("Watermark font size: ", setting::kFontSize),
    Num("Watermark font leading: ", setting::kFontLeading),
    Txt("Watermark font color: ", setting::kFontColor),
    Word("Watermark font style: ", W::FontStyle, setting::kFontStyle),
    Word("Watermark font effect: ", W::FontEffect, setting::kFontEffect),
    Num("Watermark text antialiasing: ", setting::kTextAntialiasing),
    Word("Watermark text alignment: ", W::TextAlignment, setting::kTextAlignment),
    Num("Watermark text padding: ", setting::kTextPadding),
    Num("Watermark text opacity: ", setting::kTextOpacity),
    Txt("Watermark background color: ", setting::kBackColor),
    Num("Watermark background opacity: ", setting::kBackOpacity),
    Word("Watermark boundary: ", W::Boundary, setting::kTextBoundary),
    Word("Watermark position: ", W::Position, setting::kTextPosition),
    {"Watermark offset (x/y): ", setting::kTextXOffset, V::Offsets, {}, setting::kTextYOffset},
    Num("Watermark rotation: ", setting::kTextRotation),
    Word("Watermark size/mode: ", W::SizeMode, setting::kTextSize)};
constexpr ListingLine kImageWatermark[] = {
    Txt("Watermark image: ", setting::kWatermarkImage),
    Num("Watermark greyscale: ", setting::kWatermarkImageGreyscale),
    Num("Watermark opacity: ", setting::kWatermarkImageOpacity),
    Word("Watermark boundary: ", W::Boundary, setting::kWatermarkImageBoundary),
    Word("Watermark position: ", W::Position, setting::kWatermarkImagePosition),
    {"Watermark offset (x/y): ",
     setting::kWatermarkImageXOffset,
     V::Offsets,
     {},
     setting::kWatermarkImageYOffset},
    Num("Watermark rotation: ", setting::kWatermarkImageRotation),
    Word("Watermark size/mode: ", W::SizeMode, setting::kWatermarkImageSize)};

}  // namespace

std::string FormatListingLine(const ListingLine& line, const SettingsStore& settings) {
  std::string text(line.label);
  switch (line.kind) {
    case V::Number: text += std::to_string(settings.Int(line.setting)); break;
    case V::Keyword: text += KeywordName(*line.vocabulary, settings.Int(line.setting)); break;
    case V::Text: text += settings.Text(line.setting); break;
    case V::Gamma: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.2f",
                    static_cast<double>(settings.Float(line.setting)));
      text += buffer;
      break;
    }
    case V::Size:
      text += std::to_string(settings.Int(line.setting));
      text += ' ';
      text += KeywordName(Vocabulary::SizeUnit, settings.Int(line.second));
      break;
    case V::Offsets:
      text += std::to_string(settings.Int(line.setting));
      text += '/';
      text += std::to_string(settings.Int(line.second));
      break;
  }
  return text;
}

// One row for each of the 23 formats that have a depth setting, no more.
static_assert(std::size(kFormats) == 23);

const FormatListing* FindFormatListing(std::string_view extension) {
  for (const FormatListing& f : kFormats) {
    if (f.extension == extension) return &f;
  }
  return nullptr;
}

std::span<const ListingLine> InputFamilyListing(std::string_view family) {
  for (const FamilyListing& f : kFamilies) {
    if (f.family == family) return f.lines;
  }
  return {};
}

std::span<const ListingLine> RotationListing() { return kRotation; }
std::span<const ListingLine> ResizeDetailsListing() { return kResizeDetails; }
std::span<const ListingLine> FlipListing() { return kFlip; }
std::span<const ListingLine> FrameDetailsListing() { return kFrameDetails; }
std::span<const ListingLine> TextWatermarkListing() { return kTextWatermark; }
std::span<const ListingLine> ImageWatermarkListing() { return kImageWatermark; }

}  // namespace rondix
