#include "cli/option_table.h"

#include "core/text.h"

namespace rondix {
namespace {

using K = ValueKind;
using T = OptionTarget;
using V = Vocabulary;

constexpr OptionDef Run(std::string_view name, std::string_view shortName, ValueKind kind,
                        OptionTarget target, bool joins = false) {
  return {.name = name,
          .shortName = shortName,
          .kind = kind,
          .target = target,
          .commandLineOnly = true,
          .joinsQuotedValue = joins};
}
constexpr OptionDef Int(std::string_view name, SettingName setting, FixedSetting also = {}) {
  return {.name = name, .kind = K::Integer, .setting = setting, .also = also};
}
constexpr OptionDef Dec(std::string_view name, SettingName setting, FixedSetting also = {}) {
  return {.name = name, .kind = K::Decimal, .setting = setting, .also = also};
}
constexpr OptionDef Word(std::string_view name, Vocabulary vocabulary, SettingName setting,
                         FixedSetting also = {}) {
  return {
      .name = name, .kind = K::Keyword, .setting = setting, .vocabulary = vocabulary, .also = also};
}
constexpr OptionDef Flag(std::string_view name, SettingName setting, int32_t value = 1,
                         FixedSetting also = {}) {
  return {.name = name, .kind = K::Flag, .setting = setting, .flagValue = value, .also = also};
}
constexpr OptionDef Text(std::string_view name, SettingName setting, FixedSetting also = {}) {
  return {
      .name = name, .kind = K::Text, .setting = setting, .also = also, .joinsQuotedValue = true};
}

constexpr FixedSetting kRotationOn{setting::kDoImageRotation, 1};
constexpr FixedSetting kResizeOn{setting::kDoImageResize, 1};
constexpr FixedSetting kCorrectionOn{setting::kDoImageColorCorrection, 1};
constexpr FixedSetting kThresholdOn{setting::kDoImageThreshold, 1};
constexpr FixedSetting kDitherOn{setting::kDoImageDither, 1};
constexpr FixedSetting kFrameOn{setting::kDoFrame, 1};
constexpr FixedSetting kTextWatermark{setting::kDoWatermark, 1};
constexpr FixedSetting kImageWatermark{setting::kDoWatermark, 2};

constexpr OptionDef kOptions[] = {
    // Project and run.
    Run("--INPUT", "-I", K::Text, T::InputPath, true),
    Run("--OUTPUT", "-O", K::Text, T::OutputFolder, true),
    Run("--CONVERSION", "-C", K::Text, T::OutputFormat),  // quotes stripped, never joined
    Run("--PROFILE", "", K::Text, T::Profile, true),
    Run("--DEBUG", "-D", K::Flag, T::DebugMode),
    Run("--QUIET", "-Q", K::Flag, T::Quiet),
    Run("--PAUSE", "-P", K::Flag, T::Pause),
    {.name = "--JOBS", .kind = K::Integer, .target = T::Jobs},
    Run("--FOLLOW-LINKS", "", K::Flag, T::FollowLinks),
    Run("--FILES-FROM", "", K::Text, T::FilesFrom, true),
    Run("--NULL", "", K::Flag, T::NullSeparated),
    Run("--SHARD", "", K::Text, T::Shard),
    Run("--UPDATE", "", K::Flag, T::Update),
    Run("--REPORT", "", K::Text, T::Report, true),
    Run("--DRY-RUN", "", K::Flag, T::DryRun),

    // Input.
    Word("--DDS-LOAD-AS", V::DdsLoadAs, setting::kDdsLoadAs),
    Word("--GIF-FRAME-LOADING", V::FrameLoading, setting::kGifFrameLoading),
    Word("--ICO-FRAME-LOADING", V::FrameLoading, setting::kIcoFrameLoading),
    Word("--PSD-COLOR-MODE", V::ColorMode, setting::kPsdColorMode),
    Word("--RAW-LOAD-AS", V::RawLoadAs, setting::kRawLoadAs),
    Int("--RAW-HEADER-SIZE", setting::kRawHeaderSize),
    Int("--RAW-WIDTH", setting::kRawImageWidth),
    Int("--RAW-HEIGHT", setting::kRawImageHeight),
    Word("--RAW-TONE-MAPPING", V::ToneMapping, setting::kRawToneMapping),
    Word("--TIFF-FRAME-LOADING", V::FrameLoading, setting::kTiffFrameLoading),

    // Output: one bit-depth option per format, then the save options.
    Int("--BMP-BPP", setting::kBmpBpp),
    Int("--DDS-BPP", setting::kDdsBpp),
    Int("--EXR-BPP", setting::kExrBpp),
    Int("--GIF-BPP", setting::kGifBpp),
    Int("--HDR-BPP", setting::kHdrBpp),
    Int("--ICO-BPP", setting::kIcoBpp),
    Int("--J2K-BPP", setting::kJ2kBpp),
    Int("--JNG-BPP", setting::kJngBpp),
    Int("--JP2-BPP", setting::kJp2Bpp),
    Int("--JPG-BPP", setting::kJpgBpp),
    Int("--JXR-BPP", setting::kJxrBpp),
    Int("--PBM-BPP", setting::kPbmBpp),
    Int("--PCX-BPP", setting::kPcxBpp),
    Int("--PFM-BPP", setting::kPfmBpp),
    Int("--PGM-BPP", setting::kPgmBpp),
    Int("--PNG-BPP", setting::kPngBpp),
    Int("--PPM-BPP", setting::kPpmBpp),
    Int("--PSD-BPP", setting::kPsdBpp),
    Int("--TGA-BPP", setting::kTgaBpp),
    Int("--TIFF-BPP", setting::kTiffBpp),
    Int("--WBMP-BPP", setting::kWbmpBpp),
    Int("--WEBP-BPP", setting::kWebpBpp),
    Int("--XPM-BPP", setting::kXpmBpp),
    Word("--BMP-COMPRESSION", V::Compression, setting::kBmpCompression),
    Word("--BMP-COLOR-TABLE", V::ColorTable, setting::kBmpColorTable),
    Word("--EXR-COMPRESSION", V::Compression, setting::kExrCompression),
    Int("--JPG-QUALITY", setting::kJpgQuality),
    Word("--JPG-CHROMA", V::JpgChroma, setting::kJpgChroma),
    Word("--JPG-SAVE-AS", V::JpgSaveAs, setting::kJpgSaveAs),
    Word("--PNG-COMPRESSION", V::Compression, setting::kPngCompression),
    Flag("--PNG-INTERLACED", setting::kPngInterlaced),
    Word("--TGA-COMPRESSION", V::Compression, setting::kTgaCompression),
    Word("--TIFF-COMPRESSION", V::Compression, setting::kTiffCompression),
    Word("--TIFF-COLOR-MODE", V::ColorMode, setting::kTiffColorMode),
    Int("--WEBP-QUALITY", setting::kWebpQuality),

    // Transform and adjustment.
    Word("--ROTATION-TYPE", V::RotationType, setting::kImageRotationType),
    Int("--ROTATION", setting::kImageRotation, kRotationOn),
    Text("--ROTATION-BACK-COLOR", setting::kImageRotationBackColor),
    Int("--WIDTH", setting::kImageWidth, kResizeOn),
    Word("--WIDTH-UNIT", V::SizeUnit, setting::kImageWidthUnit),
    Int("--HEIGHT", setting::kImageHeight, kResizeOn),
    Word("--HEIGHT-UNIT", V::SizeUnit, setting::kImageHeightUnit),
    Flag("--KEEP-ASPECT-RATIO", setting::kKeepAspectRatio),
    Word("--RESIZE-TYPE", V::ResizeType, setting::kImageResizeType),
    Word("--RESIZE-ALGORITHM", V::ResizeAlgorithm, setting::kImageResizeAlgorithm),
    Flag("--FLIP-HORIZONTAL", setting::kDoImageFlipHorizontal),
    Flag("--FLIP-VERTICAL", setting::kDoImageFlipVertical),
    Int("--BRIGHTNESS", setting::kImageBrightness, kCorrectionOn),
    Int("--CONTRAST", setting::kImageContrast, kCorrectionOn),
    Dec("--GAMMA", setting::kImageGamma, kCorrectionOn),
    Flag("--INVERT", setting::kImageInvert, 1, kCorrectionOn),
    Flag("--GREYSCALE", setting::kDoImageGreyscale),
    Int("--THRESHOLD", setting::kImageThreshold, kThresholdOn),
    Word("--DITHER", V::DitherAlgorithm, setting::kImageDitherAlgorithm, kDitherOn),

    // Frame.
    Int("--FR-SOLID-LEFT", setting::kSolidLeft, kFrameOn),
    Int("--FR-SOLID-RIGHT", setting::kSolidRight, kFrameOn),
    Int("--FR-SOLID-TOP", setting::kSolidTop, kFrameOn),
    Int("--FR-SOLID-BOTTOM", setting::kSolidBottom, kFrameOn),
    Text("--FR-SOLID-LEFT-COLOR", setting::kSolidLeftColor),
    Text("--FR-SOLID-RIGHT-COLOR", setting::kSolidRightColor),
    Text("--FR-SOLID-TOP-COLOR", setting::kSolidTopColor),
    Text("--FR-SOLID-BOTTOM-COLOR", setting::kSolidBottomColor),
    // Profiles have always spelled this key with the watermark prefix.
    {.name = "--FR-SOLID-OPACITY",
     .kind = K::Integer,
     .setting = setting::kSolidOpacity,
     .profileName = "--WM-SOLID-OPACITY"},

    // Watermark.
    Text("--WM-TEXT", setting::kWatermarkText, kTextWatermark),
    Text("--WM-FONT", setting::kFont),
    Int("--WM-FONT-SIZE", setting::kFontSize),
    Int("--WM-FONT-LEADING", setting::kFontLeading),
    Text("--WM-FONT-COLOR", setting::kFontColor),
    Word("--WM-FONT-STYLE", V::FontStyle, setting::kFontStyle),
    Word("--WM-FONT-EFFECT", V::FontEffect, setting::kFontEffect),
    Flag("--WM-TEXT-ANTIALIASING", setting::kTextAntialiasing),
    Word("--WM-TEXT-ALIGNMENT", V::TextAlignment, setting::kTextAlignment),
    Int("--WM-TEXT-PADDING", setting::kTextPadding),
    Int("--WM-TEXT-OPACITY", setting::kTextOpacity),
    Text("--WM-BACK-COLOR", setting::kBackColor),
    Int("--WM-BACK-OPACITY", setting::kBackOpacity),
    Word("--WM-TEXT-BOUNDARY", V::Boundary, setting::kTextBoundary),
    Word("--WM-TEXT-POSITION", V::Position, setting::kTextPosition),
    Int("--WM-TEXT-X-OFFSET", setting::kTextXOffset),
    Int("--WM-TEXT-Y-OFFSET", setting::kTextYOffset),
    Int("--WM-TEXT-ROTATION", setting::kTextRotation),
    Word("--WM-TEXT-SIZE", V::SizeMode, setting::kTextSize),
    Text("--WM-IMAGE", setting::kWatermarkImage, kImageWatermark),
    Flag("--WM-IMAGE-GREYSCALE", setting::kWatermarkImageGreyscale),
    Int("--WM-IMAGE-OPACITY", setting::kWatermarkImageOpacity),
    Word("--WM-IMAGE-BOUNDARY", V::Boundary, setting::kWatermarkImageBoundary),
    Word("--WM-IMAGE-POSITION", V::Position, setting::kWatermarkImagePosition),
    Int("--WM-IMAGE-X-OFFSET", setting::kWatermarkImageXOffset),
    Int("--WM-IMAGE-Y-OFFSET", setting::kWatermarkImageYOffset),
    Int("--WM-IMAGE-ROTATION", setting::kWatermarkImageRotation),
    Word("--WM-IMAGE-SIZE", V::SizeMode, setting::kWatermarkImageSize),

    // Naming.
    {.name = "--FILENAME-MASK",
     .kind = K::Text,
     .setting = setting::kFilenameMask,
     .profileStripsQuotes = true,
     .joinsQuotedValue = true},
    Word("--FILE-TIMESTAMP", V::FileTimestamp, setting::kFileTimestamp),
    Int("--FILE-TIMESTAMP-CUSTOM", setting::kCustomTimestamp),
    Flag("--NO-SUBFOLDERS", setting::kKeepSubfolders, 0),
};

}  // namespace

std::span<const OptionDef> OptionTable() { return kOptions; }

const OptionDef* FindOption(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const OptionDef& def : kOptions) {
    if (def.name == name || def.shortName == name) return &def;
  }
  return nullptr;
}

const OptionDef* FindProfileOption(std::string_view key) {
  std::string upper = AsciiUpper(key);
  for (const OptionDef& def : kOptions) {
    if (def.commandLineOnly) continue;
    std::string_view profileName = def.profileName.empty() ? def.name : def.profileName;
    if (profileName == upper) return &def;
  }
  return nullptr;
}

}  // namespace rondix
