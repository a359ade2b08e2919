// The table of every setting: group, key, type and default, in the store's declared order.
// Every layer that reads or writes settings by name (config.ini, command line, preferences
// dialog) goes through this table instead of its own list of fields.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace rondix {

enum class SettingType : uint8_t {
  Byte,    // signed 8-bit
  Long,    // signed 32-bit
  Float,   // 32-bit IEEE
  String,  // text of any length (also colours and lists)
  Date,    // long: seconds since 1970-01-01 00:00:00 local time
};

// Which half of the store a setting belongs to.
enum class SettingHalf : uint8_t { App, Conversion };

// Defaults that are not a plain constant.
enum class DefaultRule : uint8_t {
  Constant,
  Now,                // current local date and time
  DesktopX,           // centred left edge of a 510-pixel window
  DesktopY,           // centred top edge of a 260-pixel window
  FirstInputFormat,   // first entry of InputFormatList
  FirstOutputFormat,  // first entry of OutputFormatList
};

struct SettingDef {
  SettingHalf half;
  std::string_view group;
  std::string_view key;
  SettingType type;
  double number = 0;           // default of Byte, Long, Float, Date
  std::string_view text = {};  // default of String
  DefaultRule rule = DefaultRule::Constant;
};

// Default text of the watermark ("Text" in "Watermark").
inline constexpr std::string_view kDefaultWatermarkText = "Converted with Pelloran TGA to PNG";

// All settings in declared order: General, Window, Interface, Input, Output, Transform,
// Adjustment, Frame, Watermark, Advanced, File, Privacy. In the header so that setting
// names can be checked against it at compile time (core/setting_names.h).
namespace settings_rows {

using enum SettingType;
inline constexpr SettingHalf A = SettingHalf::App;
inline constexpr SettingHalf C = SettingHalf::Conversion;
inline constexpr std::string_view kPalette =
    "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF";

inline constexpr SettingDef kRows[] = {
    {A, "General", "CFG", Long, 19},
    {A, "General", "Language", String, 0, "en"},
    {A, "General", "Update Range", Long, 2},
    {A, "General", "Update Date", Date, 0, {}, DefaultRule::Now},
    {A, "General", "Save Window Position", Byte, 1},

    {A, "Window", "IsMaximized", Byte, 0},
    {A, "Window", "X", Long, 100, {}, DefaultRule::DesktopX},
    {A, "Window", "Y", Long, 100, {}, DefaultRule::DesktopY},
    {A, "Window", "Width", Long, 510},
    {A, "Window", "Height", Long, 260},

    {A, "Interface", "UI Theme", String, 0, "handdrawn"},
    {A, "Interface", "UI Size", Long, 2},

    {C, "Input", "Format", String, 0, {}, DefaultRule::FirstInputFormat},
    {C, "Input", "DDS Load As", Long, 0},
    {C, "Input", "GIF Frame Loading", Long, 0},
    {C, "Input", "ICO Frame Loading", Long, 0},
    {C, "Input", "TIFF Frame Loading", Long, 0},
    {C, "Input", "PSD Color Mode", Long, 0},
    {C, "Input", "RAW Load As", Long, 0},
    {C, "Input", "RAW Header Size", Long, 0},
    {C, "Input", "RAW Image Width", Long, 0},
    {C, "Input", "RAW Image Height", Long, 0},
    {C, "Input", "RAW Tone Mapping", Long, 2},

    {C, "Output", "Format", String, 0, {}, DefaultRule::FirstOutputFormat},
    {C, "Output", "BMP BPP", Long, 0},
    {C, "Output", "BMP Compression", Long, 0},
    {C, "Output", "BMP Color Table", Long, 0},
    {C, "Output", "DDS BPP", Long, 0},
    {C, "Output", "EXR BPP", Long, 0},
    {C, "Output", "EXR Compression", Long, 0},
    {C, "Output", "GIF BPP", Long, 0},
    {C, "Output", "HDR BPP", Long, 0},
    {C, "Output", "ICO BPP", Long, 0},
    {C, "Output", "J2K BPP", Long, 0},
    {C, "Output", "JNG BPP", Long, 0},
    {C, "Output", "JP2 BPP", Long, 0},
    {C, "Output", "JPG BPP", Long, 0},
    {C, "Output", "JPG Quality", Long, 95},
    {C, "Output", "JPG Chroma", Long, 0},
    {C, "Output", "JPG Save As", Long, 0},
    {C, "Output", "JXR BPP", Long, 0},
    {C, "Output", "PBM BPP", Long, 0},
    {C, "Output", "PCX BPP", Long, 0},
    {C, "Output", "PFM BPP", Long, 0},
    {C, "Output", "PGM BPP", Long, 0},
    {C, "Output", "PNG BPP", Long, 0},
    {C, "Output", "PNG Compression", Long, 0},
    {C, "Output", "PNG Interlaced", Byte, 0},
    {C, "Output", "PPM BPP", Long, 0},
    {C, "Output", "PSD BPP", Long, 0},
    {C, "Output", "TGA BPP", Long, 0},
    {C, "Output", "TGA Compression", Long, 0},
    {C, "Output", "TIFF BPP", Long, 0},
    {C, "Output", "TIFF Compression", Long, 0},
    {C, "Output", "TIFF Color Mode", Long, 0},
    {C, "Output", "WBMP BPP", Long, 0},
    {C, "Output", "WEBP BPP", Long, 0},
    {C, "Output", "WEBP Quality", Long, 100},
    {C, "Output", "XPM BPP", Long, 0},

    {C, "Transform", "Do Image Rotation", Byte, 0},
    {C, "Transform", "Image Rotation Type", Byte, 0},
    {C, "Transform", "Image Rotation", Long, 0},
    {C, "Transform", "Image Rotation Back Color", String, 0, "000000"},
    {C, "Transform", "Do Image Resize", Byte, 0},
    {C, "Transform", "Image Width", Long, 0},
    {C, "Transform", "Image Width Unit", Byte, 0},
    {C, "Transform", "Image Height", Long, 0},
    {C, "Transform", "Image Height Unit", Byte, 0},
    {C, "Transform", "Keep Aspect Ratio", Byte, 1},
    {C, "Transform", "Image Resize Type", Byte, 0},
    {C, "Transform", "Image Resize Algorithm", Byte, 3},
    {C, "Transform", "Do Image Flip Horizontal", Byte, 0},
    {C, "Transform", "Do Image Flip Vertical", Byte, 0},

    {C, "Adjustment", "Do Image Color Correction", Byte, 0},
    {C, "Adjustment", "Image Brightness", Long, 0},
    {C, "Adjustment", "Image Contrast", Long, 0},
    {C, "Adjustment", "Image Gamma", Float, 1.0},
    {C, "Adjustment", "Image Invert", Byte, 0},
    {C, "Adjustment", "Do Image Greyscale", Byte, 0},
    {C, "Adjustment", "Do Image Threshold", Byte, 0},
    {C, "Adjustment", "Image Threshold", Long, 0},
    {C, "Adjustment", "Do Image Dither", Byte, 0},
    {C, "Adjustment", "Image Dither Algorithm", Byte, 0},

    {C, "Frame", "Do Frame", Byte, 0},
    {C, "Frame", "Solid Left", Long, 0},
    {C, "Frame", "Solid Right", Long, 0},
    {C, "Frame", "Solid Top", Long, 0},
    {C, "Frame", "Solid Bottom", Long, 0},
    {C, "Frame", "Solid Left Color", String, 0, "000000"},
    {C, "Frame", "Solid Right Color", String, 0, "000000"},
    {C, "Frame", "Solid Top Color", String, 0, "000000"},
    {C, "Frame", "Solid Bottom Color", String, 0, "000000"},
    {C, "Frame", "Solid Opacity", Long, 255},

    {C, "Watermark", "Do Watermark", Byte, 0},
    {C, "Watermark", "Text", String, 0, kDefaultWatermarkText},
    {C, "Watermark", "Fonts", String, 0, "Arial,Tahoma,Verdana"},
    {C, "Watermark", "Font", String, 0, "Arial"},
    {C, "Watermark", "Font Size", Long, 14},
    {C, "Watermark", "Font Leading", Long, 0},
    {C, "Watermark", "Font Colors", String, 0, kPalette},
    {C, "Watermark", "Font Color", String, 0, "FFFFFF"},
    {C, "Watermark", "Font Style", Byte, 0},
    {C, "Watermark", "Font Effect", Byte, 0},
    {C, "Watermark", "Text Antialiasing", Byte, 0},
    {C, "Watermark", "Text Alignment", Byte, 0},
    {C, "Watermark", "Text Padding", Long, 0},
    {C, "Watermark", "Text Opacity", Long, 255},
    {C, "Watermark", "Back Colors", String, 0, kPalette},
    {C, "Watermark", "Back Color", String, 0, "000000"},
    {C, "Watermark", "Back Opacity", Long, 1},
    {C, "Watermark", "Text Boundary", Byte, 0},
    {C, "Watermark", "Text Position", Byte, 8},
    {C, "Watermark", "Text X Offset", Long, 10},
    {C, "Watermark", "Text Y Offset", Long, 10},
    {C, "Watermark", "Text Rotation", Long, 0},
    {C, "Watermark", "Text Size", Byte, 0},
    {C, "Watermark", "Text Scale", Long, 10},
    {C, "Watermark", "Image", String, 0, ""},
    {C, "Watermark", "Image Greyscale", Byte, 0},
    {C, "Watermark", "Image Opacity", Long, 255},
    {C, "Watermark", "Image Boundary", Byte, 0},
    {C, "Watermark", "Image Position", Byte, 8},
    {C, "Watermark", "Image X Offset", Long, 10},
    {C, "Watermark", "Image Y Offset", Long, 10},
    {C, "Watermark", "Image Rotation", Long, 0},
    {C, "Watermark", "Image Size", Byte, 0},
    {C, "Watermark", "Image Scale", Long, 10},

    {C, "Advanced", "Filename Mask", String, 0, "%filename%.%ext%"},
    {C, "Advanced", "File Timestamp", Byte, 0},
    {C, "Advanced", "Custom Timestamp", Date, 0, {}, DefaultRule::Now},
    {C, "Advanced", "Out Folders History", Byte, 1},
    {C, "Advanced", "Out Folders Number", Byte, 5},
    {C, "Advanced", "Keep Subfolders", Byte, 1},

    {A, "File", "Recent Out Folders", String, 0, ""},
    {A, "File", "Recent Files", String, 0, ""},

    {A, "Privacy", "Clean Recent Files", Byte, 0},
};

}  // namespace settings_rows

// The rows above as a span.
std::span<const SettingDef> SettingDefs();

// Index of a setting in SettingDefs(); group and key compared without regard to ASCII case.
// Returns -1 when there is no such setting.
int FindSettingIndex(std::string_view group, std::string_view key);

}  // namespace rondix
