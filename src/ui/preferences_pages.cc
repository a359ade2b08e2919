/*
 * Declarative tables that describe the preferences dialog: its pages, the rows on each page, the
 * sub-pages for each file format, and the rules that link settings to each other. A page names a
 * shape and points at a RowSpec array. A row pairs a label and a widget kind with a setting key,
 * plus optional list entries, numeric bounds, unit text or a second key. The dependency entries
 * tie a source setting's value to enabling or showing a target row or named area, or to switching
 * format sub-pages. Four accessors expose these static constexpr arrays as spans, which stay valid
 * for the program's lifetime.
 */
#include "ui/preferences_pages.h"

namespace rondix {
namespace {

using K = RowKind;
using E = std::string_view;

// List entries ("Preferences" keys), in stored-value order.
constexpr E kUpdateRange[] = {"Every day",      "Every week",     "Every month",
                              "Every 3 months", "Every 6 months", "Never"};
// The same rule holds for every list below: a row's stored value is the index of the chosen entry,
// so reordering or inserting entries changes the meaning of values already saved.
constexpr E kUiSize[] = {"Small", "Medium", "Large"};
constexpr E kDdsLoadAs[] = {"Auto", "BGRA", "RGBA"};
// Shared by the GIF, ICO and TIFF input rows, so any change to this list affects all three formats
// at once.
constexpr E kFrameLoading[] = {"All Frames", "First Frame", "Middle Frame", "Last Frame",
                               "Random Frame"};
constexpr E kPsdColorMode[] = {"RGB", "CMYK", "LAB"};
// The dependency table refers to these indices. Values 1 and 2 (RGB8, RGB16) enable the header
// size, width and height rows. Values 4 and 5 (RGB48HS, RGB48) enable tone mapping. For example,
// choosing RGB16 stores 2, which enables the three size rows and leaves tone mapping disabled.
constexpr E kRawLoadAs[] = {"Auto", "RGB8", "RGB16", "RGB24", "RGB48HS", "RGB48"};
constexpr E kToneMapping[] = {"None", "Linear", "Adaptive Logarithmic", "DR Reduction",
                              "Gradient Domain"};
// Shared by the BMP and TGA compression rows.
constexpr E kNoneRle[] = {"None", "RLE"};
// Used only by the PCX FixedDropDown row, which has no setting key, so it displays this single
// choice without storing any value.
constexpr E kRleOnly[] = {"RLE"};
constexpr E kBmpColorTable[] = {"Auto", "Exact"};
constexpr E kExrCompression[] = {"None", "ZIP", "PIZ", "PXR24", "B44"};
constexpr E kJpgChroma[] = {"None", "Low", "Medium", "High"};
constexpr E kJpgSaveAs[] = {"Baseline Standard", "Baseline Simple", "Baseline Optimized",
                            "Progressive"};
constexpr E kPngCompression[] = {"None", "ZLIB1", "ZLIB6", "ZLIB9"};
constexpr E kTiffCompression[] = {"None",         "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE",
                                  "ADOBEDEFLATE", "LZW",       "JPEG",      "LOGLUV"};
constexpr E kTiffColorMode[] = {"RGB", "CMYK"};
constexpr E kRotationType[] = {"Simple Rotation", "Advanced Rotation"};
constexpr E kSizeUnits[] = {"Pixels", "Percent"};
constexpr E kResizeType[] = {"All Images", "Large Images"};
constexpr E kResizeAlgorithm[] = {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"};
constexpr E kDitherAlgorithm[] = {"FS",       "Bayer4",   "Bayer8",   "Bayer16",
                                  "Cluster6", "Cluster8", "Cluster16"};
// Index 1 ("Frame Solid") is the value that shows the "frame" area. Index 0 leaves that area
// hidden.
constexpr E kFrameType[] = {"None", "Frame Solid"};
// Index 1 shows the "text" area and index 2 shows the "image" area, so only one watermark area is
// shown at a time. Index 0 shows neither.
constexpr E kWatermarkType[] = {"None", "Watermark Text", "Watermark Image"};
constexpr E kFontStyle[] = {"Regular", "Bold", "Italic", "Bold Italic"};
constexpr E kFontEffect[] = {"None", "Underline", "Strikeout"};
constexpr E kAlignment[] = {"Align Left", "Align Center", "Align Right"};
constexpr E kBoundary[] = {"Bound Image", "Bound Frame"};
constexpr E kPosition[] = {"Top-Left",    "Top-Center",    "Top-Right",
                           "Middle-Left", "Middle-Center", "Middle-Right",
                           "Bottom-Left", "Bottom-Center", "Bottom-Right"};
constexpr E kFixedSize[] = {"Fixed"};
// Index 2 ("Custom") is the only value that enables the Custom Timestamp row.
constexpr E kTimestamp[] = {"Current", "Original", "Custom"};
constexpr E kFolderHistory[] = {"Clean On Exit", "Keep Folders"};

// Positional rows follow field order: label, kind, setting key, then list entries. Kinds such as
// CheckBox and Language need only the first three fields.
constexpr RowSpec kGeneralRows[] = {
    {"Language", K::Language, setting::kLanguage},
    {"Check For Updates", K::DropDown, setting::kUpdateRange, kUpdateRange},
    {"Save window position", K::CheckBox, setting::kSaveWindowPosition},
};

constexpr RowSpec kInterfaceRows[] = {
    {"UI Theme", K::Theme, setting::kUiTheme},
    {"UI Size", K::DropDown, setting::kUiSize, kUiSize},
};

// Each of these one-row pages holds a FormatList bound to the chosen format. The SubPage
// dependencies on these keys switch the sub-page that goes with the selection.
constexpr RowSpec kInputRows[] = {{"Input Format", K::FormatList, setting::kInputFormat}};
constexpr RowSpec kOutputRows[] = {{"Output Format", K::FormatList, setting::kOutputFormat}};

constexpr RowSpec kDdsInputRows[] = {{"Load As", K::DropDown, setting::kDdsLoadAs, kDdsLoadAs}};
constexpr RowSpec kGifInputRows[] = {
    {"Frame Loading", K::DropDown, setting::kGifFrameLoading, kFrameLoading}};
constexpr RowSpec kIcoInputRows[] = {
    {"Frame Loading", K::DropDown, setting::kIcoFrameLoading, kFrameLoading}};
constexpr RowSpec kPsdInputRows[] = {
    {"Color Mode", K::DropDown, setting::kPsdColorMode, kPsdColorMode}};
constexpr RowSpec kRawInputRows[] = {
    {"Load As", K::DropDown, setting::kRawLoadAs, kRawLoadAs},
    {"Header Size", K::Number, setting::kRawHeaderSize, {}, 0, 0, 0, "Bytes"},
    {"Image Width", K::Number, setting::kRawImageWidth, {}, 0, 0, 0, "Pixels"},
    {"Image Height", K::Number, setting::kRawImageHeight, {}, 0, 0, 0, "Pixels"},
    {"Tone Mapping", K::DropDown, setting::kRawToneMapping, kToneMapping},
};
constexpr RowSpec kTiffInputRows[] = {
    {"Frame Loading", K::DropDown, setting::kTiffFrameLoading, kFrameLoading}};

// Placeholder leading row with no label and no setting key. Input sub-pages use it because, unlike
// output sub-pages, they have no bit-depth row.
constexpr RowSpec kNoRow = {{}, K::DropDown, {}};

// Keyed by the lowercase format name. Only these six input formats have entries, and each uses
// kNoRow ahead of its own rows.
constexpr SubPageSpec kInputSubPages[] = {
    {"dds", kNoRow, kDdsInputRows}, {"gif", kNoRow, kGifInputRows},
    {"ico", kNoRow, kIcoInputRows}, {"psd", kNoRow, kPsdInputRows},
    {"raw", kNoRow, kRawInputRows}, {"tiff", kNoRow, kTiffInputRows},
};

// "Bits Per Pixel" of an output format, bound to its depth key.
constexpr RowSpec Bpp(std::string_view format, SettingName setting) {
  // The format name goes into the unit-text slot, the eighth field, which gives the BitDepth row
  // its format. The three numeric fields stay zero.
  return {"Bits Per Pixel", K::BitDepth, setting, {}, 0, 0, 0, format};
}

constexpr RowSpec kBmpRows[] = {
    {"Compression", K::DropDown, setting::kBmpCompression, kNoneRle},
    {"Color Table", K::DropDown, setting::kBmpColorTable, kBmpColorTable},
};
constexpr RowSpec kExrRows[] = {
    {"Compression", K::DropDown, setting::kExrCompression, kExrCompression}};
// For SliderSpinner rows, the fifth and sixth fields hold the range. Here quality runs from 1 to
// 100.
constexpr RowSpec kJpgRows[] = {
    {"Image Quality", K::SliderSpinner, setting::kJpgQuality, {}, 1, 100},
    {"Chroma Subsampling", K::DropDown, setting::kJpgChroma, kJpgChroma},
    {"Save As", K::DropDown, setting::kJpgSaveAs, kJpgSaveAs},
};
// The empty setting key means nothing is read or written for this row.
constexpr RowSpec kPcxRows[] = {{"Compression", K::FixedDropDown, {}, kRleOnly}};
constexpr RowSpec kPngRows[] = {
    {"Compression", K::DropDown, setting::kPngCompression, kPngCompression},
    {"Interlaced", K::CheckBox, setting::kPngInterlaced},
};
constexpr RowSpec kTgaRows[] = {{"Compression", K::DropDown, setting::kTgaCompression, kNoneRle}};
constexpr RowSpec kTiffRows[] = {
    {"Compression", K::DropDown, setting::kTiffCompression, kTiffCompression},
    {"Color Mode", K::DropDown, setting::kTiffColorMode, kTiffColorMode},
};
constexpr RowSpec kWebpRows[] = {
    {"Image Quality", K::SliderSpinner, setting::kWebpQuality, {}, 1, 100}};

// Every format with a bit-depth setting has a sub-page, whether or not it can be chosen.
constexpr SubPageSpec kOutputSubPages[] = {
    {"bmp", Bpp("bmp", setting::kBmpBpp), kBmpRows},
    {"dds", Bpp("dds", setting::kDdsBpp), {}},
    {"exr", Bpp("exr", setting::kExrBpp), kExrRows},
    {"gif", Bpp("gif", setting::kGifBpp), {}},
    {"hdr", Bpp("hdr", setting::kHdrBpp), {}},
    {"ico", Bpp("ico", setting::kIcoBpp), {}},
    {"j2k", Bpp("j2k", setting::kJ2kBpp), {}},
    {"jng", Bpp("jng", setting::kJngBpp), {}},
    {"jp2", Bpp("jp2", setting::kJp2Bpp), {}},
    {"jpg", Bpp("jpg", setting::kJpgBpp), kJpgRows},
    {"jxr", Bpp("jxr", setting::kJxrBpp), {}},
    {"pbm", Bpp("pbm", setting::kPbmBpp), {}},
    {"pcx", Bpp("pcx", setting::kPcxBpp), kPcxRows},
    {"pfm", Bpp("pfm", setting::kPfmBpp), {}},
    {"pgm", Bpp("pgm", setting::kPgmBpp), {}},
    {"png", Bpp("png", setting::kPngBpp), kPngRows},
    {"ppm", Bpp("ppm", setting::kPpmBpp), {}},
    {"psd", Bpp("psd", setting::kPsdBpp), {}},
    {"tga", Bpp("tga", setting::kTgaBpp), kTgaRows},
    {"tiff", Bpp("tiff", setting::kTiffBpp), kTiffRows},
    {"wbmp", Bpp("wbmp", setting::kWbmpBpp), {}},
    {"webp", Bpp("webp", setting::kWebpBpp), kWebpRows},
    {"xpm", Bpp("xpm", setting::kXpmBpp), {}},
};

// Each CheckBox comes before the rows it enables through the dependency table. The NumberAndUnit
// rows use designated initializers to reach the second key, which holds the index into kSizeUnits
// (0 Pixels, 1 Percent), while the main key holds the number.
constexpr RowSpec kTransformRows[] = {
    {"Image Rotation", K::CheckBox, setting::kDoImageRotation},
    {"Rotation Type", K::DropDown, setting::kImageRotationType, kRotationType},
    {"Rotation Angle", K::SliderSpinner, setting::kImageRotation, {}, 0, 360},
    {"Background Color", K::ColorButton, setting::kImageRotationBackColor},
    {"Image Resize", K::CheckBox, setting::kDoImageResize},
    {.label = "Image Width",
     .kind = K::NumberAndUnit,
     .setting = setting::kImageWidth,
     .entries = kSizeUnits,
     .second = setting::kImageWidthUnit},
    {.label = "Image Height",
     .kind = K::NumberAndUnit,
     .setting = setting::kImageHeight,
     .entries = kSizeUnits,
     .second = setting::kImageHeightUnit},
    {"Keep Aspect Ratio", K::CheckBox, setting::kKeepAspectRatio},
    {"Resize Type", K::DropDown, setting::kImageResizeType, kResizeType},
    {"Resize Algorithm", K::DropDown, setting::kImageResizeAlgorithm, kResizeAlgorithm},
    {"Image Flip Horizontal", K::CheckBox, setting::kDoImageFlipHorizontal},
    {"Image Flip Vertical", K::CheckBox, setting::kDoImageFlipVertical},
};

// Brightness and contrast span -100 to 100 and also set the seventh field to 100. Gamma has its
// own kind with a range of 1 to 999. Threshold Level and Dither Algorithm are enabled only when
// their checkboxes are ticked.
constexpr RowSpec kAdjustmentRows[] = {
    {"Image Brightness", K::SliderSpinner, setting::kImageBrightness, {}, -100, 100, 100},
    {"Image Contrast", K::SliderSpinner, setting::kImageContrast, {}, -100, 100, 100},
    {"Image Gamma", K::Gamma, setting::kImageGamma, {}, 1, 999},
    {"Image Invert", K::CheckBox, setting::kImageInvert},
    {"Image Greyscale", K::CheckBox, setting::kDoImageGreyscale},
    {"Image Threshold", K::CheckBox, setting::kDoImageThreshold},
    {"Threshold Level", K::SliderSpinner, setting::kImageThreshold, {}, 0, 255},
    {"Image Dither", K::CheckBox, setting::kDoImageDither},
    {"Dither Algorithm", K::DropDown, setting::kImageDitherAlgorithm, kDitherAlgorithm},
};

// The Selector page puts this single dropdown above its areas. The dropdown's stored index
// decides, through the Show dependency, whether the "frame" area appears.
constexpr RowSpec kFrameSelector[] = {{"Frame Type", K::DropDown, setting::kDoFrame, kFrameType}};
constexpr RowSpec kFrameRows[] = {
    {"Left", K::Number, setting::kSolidLeft, {}, 0, 0, 0, "Pixels"},
    {"Right", K::Number, setting::kSolidRight, {}, 0, 0, 0, "Pixels"},
    {"Top", K::Number, setting::kSolidTop, {}, 0, 0, 0, "Pixels"},
    {"Bottom", K::Number, setting::kSolidBottom, {}, 0, 0, 0, "Pixels"},
    {"Left Color", K::ColorButton, setting::kSolidLeftColor},
    {"Right Color", K::ColorButton, setting::kSolidRightColor},
    {"Top Color", K::ColorButton, setting::kSolidTopColor},
    {"Bottom Color", K::ColorButton, setting::kSolidBottomColor},
    {"Opacity", K::SliderSpinner, setting::kSolidOpacity, {}, 1, 255},
};
// The name "frame" must match the area named in the kDoFrame Show dependency, or the area will
// never be linked to its selector.
constexpr AreaSpec kFrameAreas[] = {{"frame", 310, kFrameRows}};

constexpr RowSpec kWatermarkSelector[] = {
    {"Watermark Type", K::DropDown, setting::kDoWatermark, kWatermarkType}};
// Each ColorList row takes two keys: the current color in the main key and the list of colors in
// the second key, for both font and background.
constexpr RowSpec kWatermarkTextRows[] = {
    {"Text", K::Text, setting::kWatermarkText},
    {"Font", K::FontList, setting::kFont},
    {"Font Size", K::Number, setting::kFontSize, {}, 0, 0, 0, "Points"},
    {"Font Leading", K::Number, setting::kFontLeading, {}, 0, 0, 0, "Pixels"},
    {.label = "Font Color",
     .kind = K::ColorList,
     .setting = setting::kFontColor,
     .second = setting::kFontColors},
    {"Font Style", K::DropDown, setting::kFontStyle, kFontStyle},
    {"Font Effect", K::DropDown, setting::kFontEffect, kFontEffect},
    {"Antialiasing", K::CheckBox, setting::kTextAntialiasing},
    {"Text Alignment", K::DropDown, setting::kTextAlignment, kAlignment},
    {"Text Padding", K::Number, setting::kTextPadding, {}, 0, 0, 0, "Pixels"},
    {"Text Opacity", K::SliderSpinner, setting::kTextOpacity, {}, 1, 255},
    {.label = "Background Color",
     .kind = K::ColorList,
     .setting = setting::kBackColor,
     .second = setting::kBackColors},
    {"Background Opacity", K::SliderSpinner, setting::kBackOpacity, {}, 1, 255},
    {"Boundary", K::DropDown, setting::kTextBoundary, kBoundary},
    {"Position", K::DropDown, setting::kTextPosition, kPosition},
    {"X-Offset", K::Number, setting::kTextXOffset, {}, 0, 0, 0, "Pixels"},
    {"Y-Offset", K::Number, setting::kTextYOffset, {}, 0, 0, 0, "Pixels"},
    {"Rotation Angle", K::SliderSpinner, setting::kTextRotation, {}, 0, 360},
    {"Size", K::DropDown, setting::kTextSize, kFixedSize},
    {"Scale", K::SliderSpinner, setting::kTextScale, {}, 1, 200},
};
// Mirrors the text placement rows (boundary, position, offsets, rotation, size, scale) but binds
// them to the watermark image keys.
constexpr RowSpec kWatermarkImageRows[] = {
    {"Image", K::ImagePath, setting::kWatermarkImage},
    {"Image Greyscale", K::CheckBox, setting::kWatermarkImageGreyscale},
    {"Opacity", K::SliderSpinner, setting::kWatermarkImageOpacity, {}, 1, 255},
    {"Boundary", K::DropDown, setting::kWatermarkImageBoundary, kBoundary},
    {"Position", K::DropDown, setting::kWatermarkImagePosition, kPosition},
    {"X-Offset", K::Number, setting::kWatermarkImageXOffset, {}, 0, 0, 0, "Pixels"},
    {"Y-Offset", K::Number, setting::kWatermarkImageYOffset, {}, 0, 0, 0, "Pixels"},
    {"Rotation Angle", K::SliderSpinner, setting::kWatermarkImageRotation, {}, 0, 360},
    {"Size", K::DropDown, setting::kWatermarkImageSize, kFixedSize},
    {"Scale", K::SliderSpinner, setting::kWatermarkImageScale, {}, 1, 200},
};
// The names "text" and "image" must match the Show targets tied to kDoWatermark values 1 and 2.
constexpr AreaSpec kWatermarkAreas[] = {
    {"text", 610, kWatermarkTextRows},
    {"image", 310, kWatermarkImageRows},
};

// The Workers row has an empty setting key, so it is bound to no stored value here. Custom
// Timestamp is enabled only when File Timestamp is 2.
constexpr RowSpec kAdvancedRows[] = {
    {"Filename Mask", K::Text, setting::kFilenameMask},
    {"File Timestamp", K::DropDown, setting::kFileTimestamp, kTimestamp},
    {"Custom Timestamp", K::DateTime, setting::kCustomTimestamp},
    {"Out Folders History", K::DropDown, setting::kOutFoldersHistory, kFolderHistory},
    {"Out Folders Number", K::SliderSpinner, setting::kOutFoldersNumber, {}, 1, 50},
    {"Workers", K::Workers, {}},
    // Not offered to the user, but kept through an OK like every other setting.
    {"Keep Subfolders", K::CheckBox, setting::kKeepSubfolders, {}, 0, 0, 0, {}, true},
};

// Pages appear in this array's order. Scrolling pages carry an extra number as their fourth field.
// Selector pages pass 0 there and add their area array as the fifth field.
constexpr PageSpec kPages[] = {
    {"General", PageShape::Plain, kGeneralRows},
    {"Interface", PageShape::Plain, kInterfaceRows},
    {"Input", PageShape::Formats, kInputRows},
    {"Output", PageShape::Formats, kOutputRows},
    {"Transform", PageShape::Scrolling, kTransformRows, 375},
    {"Adjustment", PageShape::Scrolling, kAdjustmentRows, 285},
    {"Frame", PageShape::Selector, kFrameSelector, 0, kFrameAreas},
    {"Watermark", PageShape::Selector, kWatermarkSelector, 0, kWatermarkAreas},
    {"Advanced", PageShape::Plain, kAdvancedRows},
};

// The trigger for every checkbox-driven Enable entry below, meaning a source value of 1. Sharing
// one constant keeps those entries consistent.
constexpr uint32_t kTicked = WhenValues({1});

// Fields in order: source key, effect, target row key, target area name, and trigger values.
// Enable and row-level Show entries name a row key, while area-level Show entries name an area.
// SubPage entries leave the target and values empty. For example, kDoWatermark = 2 shows the
// "image" area and does not match the "text" entry.
constexpr DependencySpec kDependencies[] = {
    {setting::kInputFormat, Effect::SubPage, {}, {}},
    {setting::kRawLoadAs, Effect::Enable, setting::kRawHeaderSize, {}, WhenValues({1, 2})},
    {setting::kRawLoadAs, Effect::Enable, setting::kRawImageWidth, {}, WhenValues({1, 2})},
    {setting::kRawLoadAs, Effect::Enable, setting::kRawImageHeight, {}, WhenValues({1, 2})},
    {setting::kRawLoadAs, Effect::Enable, setting::kRawToneMapping, {}, WhenValues({4, 5})},
    {setting::kOutputFormat, Effect::SubPage, {}, {}},
    {setting::kDoImageRotation, Effect::Enable, setting::kImageRotationType, {}, kTicked},
    {setting::kDoImageRotation, Effect::Enable, setting::kImageRotation, {}, kTicked},
    {setting::kDoImageRotation, Effect::Enable, setting::kImageRotationBackColor, {}, kTicked},
    {setting::kDoImageResize, Effect::Enable, setting::kImageWidth, {}, kTicked},
    {setting::kDoImageResize, Effect::Enable, setting::kImageHeight, {}, kTicked},
    {setting::kDoImageResize, Effect::Enable, setting::kKeepAspectRatio, {}, kTicked},
    {setting::kDoImageResize, Effect::Enable, setting::kImageResizeType, {}, kTicked},
    {setting::kDoImageResize, Effect::Enable, setting::kImageResizeAlgorithm, {}, kTicked},
    {setting::kDoImageThreshold, Effect::Enable, setting::kImageThreshold, {}, kTicked},
    {setting::kDoImageDither, Effect::Enable, setting::kImageDitherAlgorithm, {}, kTicked},
    {setting::kDoFrame, Effect::Show, {}, "frame", WhenValues({1})},
    {setting::kDoWatermark, Effect::Show, {}, "text", WhenValues({1})},
    {setting::kDoWatermark, Effect::Show, {}, "image", WhenValues({2})},
    {setting::kTextSize, Effect::Show, setting::kTextScale, {}, WhenValues({1})},
    {setting::kWatermarkImageSize,
     Effect::Show,
     setting::kWatermarkImageScale,
     {},
     WhenValues({1})},
    {setting::kFileTimestamp, Effect::Enable, setting::kCustomTimestamp, {}, WhenValues({2})},
};

}  // namespace

// Each accessor returns a span over a constexpr array at namespace scope, so callers may keep the
// span without copying the data.
std::span<const PageSpec> PreferencesPages() { return kPages; }
std::span<const SubPageSpec> InputSubPages() { return kInputSubPages; }
std::span<const SubPageSpec> OutputSubPages() { return kOutputSubPages; }
std::span<const DependencySpec> PreferencesDependencies() { return kDependencies; }

}  // namespace rondix
