// Compile-time names of the settings. A SettingName can only be made from a group and key
// that the table in core/settings_table.h has (exact letter case), so a misspelt name does
// not build; the store is read and written through these names.
#pragma once
#include <string_view>

#include "core/settings_table.h"

namespace rondix {

// Not constexpr on purpose: reaching it while making a SettingName stops the build.
void NoSuchSettingInTheTable();

// Holds a group, a key and the row index found for them in settings_rows::kRows. Equality compares
// only the index, so two names are equal exactly when they point at the same row, and any two
// empty names are equal because both hold -1.
class SettingName {
 public:
  // Names no setting: reads give 0 or "", writes are ignored (rows bound to nothing).
  constexpr SettingName() = default;
  // consteval forces the row search to run while compiling. A pair that matches no row reaches the
  // non-constexpr NoSuchSettingInTheTable, which makes that constant evaluation fail, so the error
  // shows at the spelling of the name rather than at run time. The string_views are stored as
  // given, so they must refer to text that outlives the name, which string literals do.
  consteval SettingName(std::string_view group, std::string_view key)
      : group_(group), key_(key), index_(RowOf(group, key)) {}

  // These return the text given at construction. Because RowOf matches exactly, that text equals
  // the row's own group and key for every name built from a pair.
  constexpr std::string_view group() const { return group_; }
  constexpr std::string_view key() const { return key_; }
  // Index into SettingDefs(); -1 for the empty name.
  constexpr int index() const { return index_; }
  constexpr bool empty() const { return index_ < 0; }
  // group_ and key_ are not consulted here; the index alone decides equality.
  constexpr bool operator==(const SettingName& other) const { return index_ == other.index_; }

 private:
  // A linear search over every row, with the first equal row winning. The string_view comparison
  // is byte-exact, so "general" or "CFG " would not build. The cost falls on compile time only,
  // once per constant.
  static consteval int RowOf(std::string_view group, std::string_view key) {
    for (int i = 0; i < static_cast<int>(std::size(settings_rows::kRows)); ++i) {
      const SettingDef& def = settings_rows::kRows[i];
      // If two rows had the same group and key, every name would point at the earlier one and the
      // later row could not be reached through a SettingName.
      if (def.group == group && def.key == key) return i;
    }
    NoSuchSettingInTheTable();
    // This return is never reached in a successful build, since the call just before it already
    // ends the constant evaluation; it gives the function a value on every path.
    return -1;
  }

  std::string_view group_;
  std::string_view key_;
  // -1 is the index of the empty name, matching index() and empty().
  int index_ = -1;
};

namespace setting {

// Each constant is inline constexpr, so there is one object per name across translation units. Its
// row index is computed when the header is compiled, so any file that includes this header builds
// only if every group and key below exists in the table with the same letter case.
inline constexpr SettingName kCfg{"General", "CFG"};
inline constexpr SettingName kLanguage{"General", "Language"};
inline constexpr SettingName kUpdateRange{"General", "Update Range"};
inline constexpr SettingName kUpdateDate{"General", "Update Date"};
inline constexpr SettingName kSaveWindowPosition{"General", "Save Window Position"};

// The Window group keys are one or two words, such as "X" and "IsMaximized". Matching is exact, so
// "isMaximized" would not build.
inline constexpr SettingName kWindowMaximized{"Window", "IsMaximized"};
inline constexpr SettingName kWindowX{"Window", "X"};
inline constexpr SettingName kWindowY{"Window", "Y"};
inline constexpr SettingName kWindowWidth{"Window", "Width"};
inline constexpr SettingName kWindowHeight{"Window", "Height"};

// Keys may contain spaces, as "UI Theme" does; the space is part of the exact match.
inline constexpr SettingName kUiTheme{"Interface", "UI Theme"};
inline constexpr SettingName kUiSize{"Interface", "UI Size"};

// "Format" also appears under Output. The pair, not the key alone, picks the row, so kInputFormat
// and kOutputFormat have different indices and compare unequal.
inline constexpr SettingName kInputFormat{"Input", "Format"};
// This lives in namespace setting, while the keyword table of the same name in keywords.cc sits in
// an unnamed namespace there, so the two do not clash.
inline constexpr SettingName kDdsLoadAs{"Input", "DDS Load As"};
inline constexpr SettingName kGifFrameLoading{"Input", "GIF Frame Loading"};
inline constexpr SettingName kIcoFrameLoading{"Input", "ICO Frame Loading"};
inline constexpr SettingName kTiffFrameLoading{"Input", "TIFF Frame Loading"};
inline constexpr SettingName kPsdColorMode{"Input", "PSD Color Mode"};
inline constexpr SettingName kRawLoadAs{"Input", "RAW Load As"};
inline constexpr SettingName kRawHeaderSize{"Input", "RAW Header Size"};
inline constexpr SettingName kRawImageWidth{"Input", "RAW Image Width"};
inline constexpr SettingName kRawImageHeight{"Input", "RAW Image Height"};
inline constexpr SettingName kRawToneMapping{"Input", "RAW Tone Mapping"};

// The Output rows follow the same rule: each group and key pair must match a table row exactly,
// digits and capitals included, as in "JP2 BPP" and "WEBP Quality".
inline constexpr SettingName kOutputFormat{"Output", "Format"};
inline constexpr SettingName kBmpBpp{"Output", "BMP BPP"};
inline constexpr SettingName kBmpCompression{"Output", "BMP Compression"};
inline constexpr SettingName kBmpColorTable{"Output", "BMP Color Table"};
inline constexpr SettingName kDdsBpp{"Output", "DDS BPP"};
inline constexpr SettingName kExrBpp{"Output", "EXR BPP"};
inline constexpr SettingName kExrCompression{"Output", "EXR Compression"};
inline constexpr SettingName kGifBpp{"Output", "GIF BPP"};
inline constexpr SettingName kHdrBpp{"Output", "HDR BPP"};
inline constexpr SettingName kIcoBpp{"Output", "ICO BPP"};
inline constexpr SettingName kJ2kBpp{"Output", "J2K BPP"};
inline constexpr SettingName kJngBpp{"Output", "JNG BPP"};
inline constexpr SettingName kJp2Bpp{"Output", "JP2 BPP"};
inline constexpr SettingName kJpgBpp{"Output", "JPG BPP"};
inline constexpr SettingName kJpgQuality{"Output", "JPG Quality"};
inline constexpr SettingName kJpgChroma{"Output", "JPG Chroma"};
inline constexpr SettingName kJpgSaveAs{"Output", "JPG Save As"};
inline constexpr SettingName kJxrBpp{"Output", "JXR BPP"};
inline constexpr SettingName kPbmBpp{"Output", "PBM BPP"};
inline constexpr SettingName kPcxBpp{"Output", "PCX BPP"};
inline constexpr SettingName kPfmBpp{"Output", "PFM BPP"};
inline constexpr SettingName kPgmBpp{"Output", "PGM BPP"};
inline constexpr SettingName kPngBpp{"Output", "PNG BPP"};
inline constexpr SettingName kPngCompression{"Output", "PNG Compression"};
inline constexpr SettingName kPngInterlaced{"Output", "PNG Interlaced"};
inline constexpr SettingName kPpmBpp{"Output", "PPM BPP"};
inline constexpr SettingName kPsdBpp{"Output", "PSD BPP"};
inline constexpr SettingName kTgaBpp{"Output", "TGA BPP"};
inline constexpr SettingName kTgaCompression{"Output", "TGA Compression"};
inline constexpr SettingName kTiffBpp{"Output", "TIFF BPP"};
inline constexpr SettingName kTiffCompression{"Output", "TIFF Compression"};
inline constexpr SettingName kTiffColorMode{"Output", "TIFF Color Mode"};
inline constexpr SettingName kWbmpBpp{"Output", "WBMP BPP"};
inline constexpr SettingName kWebpBpp{"Output", "WEBP BPP"};
inline constexpr SettingName kWebpQuality{"Output", "WEBP Quality"};
inline constexpr SettingName kXpmBpp{"Output", "XPM BPP"};

// "Image Rotation" is a key under both Transform and Watermark. kImageRotation and
// kWatermarkImageRotation therefore resolve to different rows.
inline constexpr SettingName kDoImageRotation{"Transform", "Do Image Rotation"};
inline constexpr SettingName kImageRotationType{"Transform", "Image Rotation Type"};
inline constexpr SettingName kImageRotation{"Transform", "Image Rotation"};
inline constexpr SettingName kImageRotationBackColor{"Transform", "Image Rotation Back Color"};
inline constexpr SettingName kDoImageResize{"Transform", "Do Image Resize"};
inline constexpr SettingName kImageWidth{"Transform", "Image Width"};
inline constexpr SettingName kImageWidthUnit{"Transform", "Image Width Unit"};
inline constexpr SettingName kImageHeight{"Transform", "Image Height"};
inline constexpr SettingName kImageHeightUnit{"Transform", "Image Height Unit"};
inline constexpr SettingName kKeepAspectRatio{"Transform", "Keep Aspect Ratio"};
inline constexpr SettingName kImageResizeType{"Transform", "Image Resize Type"};
inline constexpr SettingName kImageResizeAlgorithm{"Transform", "Image Resize Algorithm"};
inline constexpr SettingName kDoImageFlipHorizontal{"Transform", "Do Image Flip Horizontal"};
inline constexpr SettingName kDoImageFlipVertical{"Transform", "Do Image Flip Vertical"};

// Adjustment names are checked like the rest. A name removed from the table breaks the build here,
// not only where the setting is used.
inline constexpr SettingName kDoImageColorCorrection{"Adjustment", "Do Image Color Correction"};
inline constexpr SettingName kImageBrightness{"Adjustment", "Image Brightness"};
inline constexpr SettingName kImageContrast{"Adjustment", "Image Contrast"};
inline constexpr SettingName kImageGamma{"Adjustment", "Image Gamma"};
inline constexpr SettingName kImageInvert{"Adjustment", "Image Invert"};
inline constexpr SettingName kDoImageGreyscale{"Adjustment", "Do Image Greyscale"};
inline constexpr SettingName kDoImageThreshold{"Adjustment", "Do Image Threshold"};
inline constexpr SettingName kImageThreshold{"Adjustment", "Image Threshold"};
inline constexpr SettingName kDoImageDither{"Adjustment", "Do Image Dither"};
inline constexpr SettingName kImageDitherAlgorithm{"Adjustment", "Image Dither Algorithm"};

// The four sides and their colors are separate rows, each found by its own exact key.
inline constexpr SettingName kDoFrame{"Frame", "Do Frame"};
inline constexpr SettingName kSolidLeft{"Frame", "Solid Left"};
inline constexpr SettingName kSolidRight{"Frame", "Solid Right"};
inline constexpr SettingName kSolidTop{"Frame", "Solid Top"};
inline constexpr SettingName kSolidBottom{"Frame", "Solid Bottom"};
inline constexpr SettingName kSolidLeftColor{"Frame", "Solid Left Color"};
inline constexpr SettingName kSolidRightColor{"Frame", "Solid Right Color"};
inline constexpr SettingName kSolidTopColor{"Frame", "Solid Top Color"};
inline constexpr SettingName kSolidBottomColor{"Frame", "Solid Bottom Color"};
inline constexpr SettingName kSolidOpacity{"Frame", "Solid Opacity"};

inline constexpr SettingName kDoWatermark{"Watermark", "Do Watermark"};
// A Watermark key can be one word, as with "Text" and, below, "Image"; it still only matches
// within the Watermark group.
inline constexpr SettingName kWatermarkText{"Watermark", "Text"};
// "Fonts" and "Font", "Font Colors" and "Font Color", "Back Colors" and "Back Color" are different
// keys, so each of these pairs resolves to two different rows.
inline constexpr SettingName kFonts{"Watermark", "Fonts"};
inline constexpr SettingName kFont{"Watermark", "Font"};
inline constexpr SettingName kFontSize{"Watermark", "Font Size"};
inline constexpr SettingName kFontLeading{"Watermark", "Font Leading"};
inline constexpr SettingName kFontColors{"Watermark", "Font Colors"};
inline constexpr SettingName kFontColor{"Watermark", "Font Color"};
inline constexpr SettingName kFontStyle{"Watermark", "Font Style"};
inline constexpr SettingName kFontEffect{"Watermark", "Font Effect"};
inline constexpr SettingName kTextAntialiasing{"Watermark", "Text Antialiasing"};
inline constexpr SettingName kTextAlignment{"Watermark", "Text Alignment"};
inline constexpr SettingName kTextPadding{"Watermark", "Text Padding"};
inline constexpr SettingName kTextOpacity{"Watermark", "Text Opacity"};
inline constexpr SettingName kBackColors{"Watermark", "Back Colors"};
inline constexpr SettingName kBackColor{"Watermark", "Back Color"};
inline constexpr SettingName kBackOpacity{"Watermark", "Back Opacity"};
inline constexpr SettingName kTextBoundary{"Watermark", "Text Boundary"};
inline constexpr SettingName kTextPosition{"Watermark", "Text Position"};
inline constexpr SettingName kTextXOffset{"Watermark", "Text X Offset"};
inline constexpr SettingName kTextYOffset{"Watermark", "Text Y Offset"};
inline constexpr SettingName kTextRotation{"Watermark", "Text Rotation"};
inline constexpr SettingName kTextSize{"Watermark", "Text Size"};
inline constexpr SettingName kTextScale{"Watermark", "Text Scale"};
// The Image keys here repeat Text keys with another prefix ("Image Opacity" and "Text Opacity");
// only the exact key string tells the rows apart.
inline constexpr SettingName kWatermarkImage{"Watermark", "Image"};
inline constexpr SettingName kWatermarkImageGreyscale{"Watermark", "Image Greyscale"};
inline constexpr SettingName kWatermarkImageOpacity{"Watermark", "Image Opacity"};
inline constexpr SettingName kWatermarkImageBoundary{"Watermark", "Image Boundary"};
inline constexpr SettingName kWatermarkImagePosition{"Watermark", "Image Position"};
inline constexpr SettingName kWatermarkImageXOffset{"Watermark", "Image X Offset"};
inline constexpr SettingName kWatermarkImageYOffset{"Watermark", "Image Y Offset"};
inline constexpr SettingName kWatermarkImageRotation{"Watermark", "Image Rotation"};
inline constexpr SettingName kWatermarkImageSize{"Watermark", "Image Size"};
inline constexpr SettingName kWatermarkImageScale{"Watermark", "Image Scale"};

// Advanced group names; as everywhere, a key must match its table row in full, spaces included.
inline constexpr SettingName kFilenameMask{"Advanced", "Filename Mask"};
inline constexpr SettingName kFileTimestamp{"Advanced", "File Timestamp"};
inline constexpr SettingName kCustomTimestamp{"Advanced", "Custom Timestamp"};
inline constexpr SettingName kOutFoldersHistory{"Advanced", "Out Folders History"};
inline constexpr SettingName kOutFoldersNumber{"Advanced", "Out Folders Number"};
inline constexpr SettingName kKeepSubfolders{"Advanced", "Keep Subfolders"};

// "Recent Out Folders" here and "Out Folders History" under Advanced are different keys in
// different groups, so they name separate rows.
inline constexpr SettingName kRecentOutFolders{"File", "Recent Out Folders"};
inline constexpr SettingName kRecentFiles{"File", "Recent Files"};

// The last name, like every other, is resolved at compile time, so the table must contain a
// Privacy group row with this exact key.
inline constexpr SettingName kCleanRecentFiles{"Privacy", "Clean Recent Files"};

}  // namespace setting
}  // namespace rondix
