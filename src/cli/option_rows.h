// Every command-line option, declared once: what it sets, how its value is read, and its
// reference text. In the header so that other tables can be checked against it at compile
// time (cli/debug_listing.h); read it through cli/option_table.h.
#pragma once
#include "cli/option_table.h"

namespace rondix::option_rows {

using K = ValueKind;
using T = OptionTarget;
using V = Vocabulary;
using G = ListingGroup;
using L = ListingValue;

// Builds a row for a run-level option. Unlike the other builders it fills target rather than
// setting, so the value goes to an OptionTarget, and it sets commandLineOnly on every row it
// makes. shortName is stored as given; the test shows "-I" documented as "-i", and an empty one
// documented as none. joins fills joinsQuotedValue: --INPUT, --OUTPUT, --PROFILE, --FILES-FROM and
// --REPORT pass true, while --CONVERSION, --SHARD and the flag and integer rows keep false. --JOBS
// is written as a bare OptionDef with a target but without commandLineOnly.
inline constexpr OptionDef Run(std::string_view name, std::string_view shortName, ValueKind kind,
                               OptionTarget target, bool joins = false) {
  return {.name = name,
          .shortName = shortName,
          .kind = kind,
          .target = target,
          .commandLineOnly = true,
          .joinsQuotedValue = joins};
}
// Builds an integer row bound to a setting. `also` defaults to an empty FixedSetting; rows that
// switch a processing step on pass one of the constants below. For example, --ROTATION passes
// kRotationOn, which pairs kImageRotation with kDoImageRotation = 1. The test shows --WIDTH, which
// passes kResizeOn, documented with no default, while --JPG-QUALITY, which passes none, ends "
// Default: 95.". The BPP rows call no Takes, yet the test shows them documented with the value N
// and the depths of their format.
inline constexpr OptionDef Int(std::string_view name, SettingName setting, FixedSetting also = {}) {
  return {.name = name, .kind = K::Integer, .setting = setting, .also = also};
}
// Builds a decimal row; it is the integer builder with K::Decimal. --GAMMA is the only row made
// with it, and it carries kCorrectionOn like --BRIGHTNESS, --CONTRAST and --INVERT.
inline constexpr OptionDef Dec(std::string_view name, SettingName setting, FixedSetting also = {}) {
  return {.name = name, .kind = K::Decimal, .setting = setting, .also = also};
}
// Builds a keyword row whose words come from `vocabulary`. Several options share one vocabulary:
// V::Compression serves BMP, EXR, PNG, TGA and TIFF, V::FrameLoading serves GIF, ICO and TIFF, and
// V::ColorMode serves PSD and TIFF. The compression rows and --TIFF-COLOR-MODE therefore call
// Offers, so that each lists only its own words; PNG is documented as NONE|ZLIB1|ZLIB6|ZLIB9. Word
// rows call no Takes, because the value shown is the word list.
inline constexpr OptionDef Word(std::string_view name, Vocabulary vocabulary, SettingName setting,
                                FixedSetting also = {}) {
  return {
      .name = name, .kind = K::Keyword, .setting = setting, .vocabulary = vocabulary, .also = also};
}
// Builds a flag row whose value is stored in flagValue, 1 unless given. --NO-SUBFOLDERS passes 0
// against kKeepSubfolders, so its name reads the opposite way to its setting. --INVERT spells out
// 1 only because `also` comes after `value` in the parameter list. The test shows every flag
// documented with an empty value.
inline constexpr OptionDef Flag(std::string_view name, SettingName setting, int32_t value = 1,
                                FixedSetting also = {}) {
  return {.name = name, .kind = K::Flag, .setting = setting, .flagValue = value, .also = also};
}
// Builds a text row and always sets joinsQuotedValue, where Run leaves it to a parameter.
// --FILENAME-MASK is written as a bare OptionDef because it also needs profileStripsQuotes, and
// --FR-SOLID-OPACITY because it needs profileName.
inline constexpr OptionDef Text(std::string_view name, SettingName setting,
                                FixedSetting also = {}) {
  return {
      .name = name, .kind = K::Text, .setting = setting, .also = also, .joinsQuotedValue = true};
}

// Each FixedSetting below pairs a setting with the value it gets, and is passed as `also` by the
// options that turn a step on. This one is used only by --ROTATION.
inline constexpr FixedSetting kRotationOn{setting::kDoImageRotation, 1};
// Used by both --WIDTH and --HEIGHT; the help for --WIDTH says a resize needs both of them.
inline constexpr FixedSetting kResizeOn{setting::kDoImageResize, 1};
// Used by --BRIGHTNESS, --CONTRAST, --GAMMA and --INVERT; --GREYSCALE sets its own setting and
// carries none.
inline constexpr FixedSetting kCorrectionOn{setting::kDoImageColorCorrection, 1};
// Used only by --THRESHOLD.
inline constexpr FixedSetting kThresholdOn{setting::kDoImageThreshold, 1};
// Used only by --DITHER, the one keyword row that passes an `also`.
inline constexpr FixedSetting kDitherOn{setting::kDoImageDither, 1};
// Used by the four --FR-SOLID side widths. The frame colour rows and --FR-SOLID-OPACITY carry
// none.
inline constexpr FixedSetting kFrameOn{setting::kDoFrame, 1};
// kTextWatermark and kImageWatermark name the same setting, kDoWatermark, with 1 and 2. The two
// kinds of watermark are therefore two values of one setting rather than two switches. --WM-TEXT
// carries this one and --WM-IMAGE the other; the other watermark rows carry neither.
inline constexpr FixedSetting kTextWatermark{setting::kDoWatermark, 1};
// The value 2 marks the picture watermark in the shared kDoWatermark setting; only --WM-IMAGE
// passes it.
inline constexpr FixedSetting kImageWatermark{setting::kDoWatermark, 2};

// Every option row, in one inline constexpr array, so that each file including the header sees the
// same table and other tables can be checked against it during compilation. Names are written in
// upper case; the test looks up "--PNG-COMPRESSION" and gets the long form "--png-compression".
// The chained calls fill the row. Takes gives the value name, Help gives the sentences, Offers
// narrows the keyword list, and Listed gives a listing group and label. ListedAs also names a
// second setting shown on the same listing line: L::Size with the unit, or L::Offsets with the Y
// offset. That is why --WIDTH-UNIT, --HEIGHT-UNIT and both Y-OFFSET rows have no Listed. The BPP
// rows have no Help; the test shows their text is still filled in.
inline constexpr OptionDef kOptions[] = {
    // Project and run.
    Run("--INPUT", "-I", K::Text, T::InputPath, true)
        .Takes("FILE")
        .Help("Convert FILE, a .tga or .targa picture. Further files and folders named after it "
              "(any parameter that does not begin with \"-\") are converted too, and -i may be "
              "given again. A folder stands for every TGA file below it, subfolders included."),
    Run("--OUTPUT", "-O", K::Text, T::OutputFolder, true)
        .Takes("FOLDER")
        .Help("Write the PNG files into FOLDER, which must exist. A relative folder is taken from "
              "the working folder; one that begins with \"..\" is refused. Without -o each PNG is "
              "written beside its input."),
    Run("--CONVERSION", "-C", K::Text, T::OutputFormat)  // quotes stripped, never joined
        .Takes("EXT")
        .Help("The output format, by its extension. rondix writes png only."),
    Run("--PROFILE", "", K::Text, T::Profile, true)
        .Takes("FILE")
        .Help("Apply the options in the [CLI] group of the profile FILE at this point of the "
              "command line (see PROFILES)."),
    Run("--DEBUG", "-D", K::Flag, T::DebugMode)
        .Help("Print every setting in use, then a few lines for each file."),
    Run("--QUIET", "-Q", K::Flag, T::Quiet)
        .Help("Print no status lines. Error lines are still printed."),
    Run("--PAUSE", "-P", K::Flag, T::Pause)
        .Help("Wait for a key (or the end of standard input) before ending."),
    OptionDef{.name = "--JOBS", .kind = K::Integer, .target = T::Jobs}.Takes("N").Help(
        "Convert up to N files at the same time. The default is the number of online processors; 1 "
        "converts one file after the other. Names, pictures and %n% numbers are the same whatever "
        "N is."),
    Run("--FOLLOW-LINKS", "", K::Flag, T::FollowLinks)
        .Help("Enter links to folders met inside a folder input, as find -L does. Without it they "
              "are skipped with a line on standard error; a folder named as an input is always "
              "entered, and links to files are always inputs."),
    Run("--FILES-FROM", "", K::Text, T::FilesFrom, true)
        .Takes("FILE")
        .Help("Also convert every file or folder named in FILE, one per line (- reads standard "
              "input), as if each followed -i. A name is its bytes, UTF-8 or not. FILE may be a "
              "pipe or a character device too (/dev/stdin, <(find ...)); it is read to its end, up "
              "to 64 MiB. A line that names nothing, or an empty line, stops the run before "
              "anything is converted, with its line number on standard error."),
    Run("--NULL", "", K::Flag, T::NullSeparated)
        .Help("The names of --files-from end with a zero byte instead of a line end, as find "
              "-print0 writes them."),
    Run("--SHARD", "", K::Text, T::Shard)
        .Takes("I/N")
        .Help("Convert only the files whose place in the run (in the order of their full paths, "
              "counted from 0) is I modulo N, so that N runs, on one machine or many, share the "
              "work without overlap. %n% numbers the files of this share."),
    Run("--UPDATE", "", K::Flag, T::Update)
        .Help(
            "Leave every file whose output exists and is not older than it (to the nanosecond), as "
            "make does; the last line says how many were up to date. An interrupted run run again "
            "with --update finishes the rest. Not with %n% or %rnd% in the file name mask."),
    Run("--REPORT", "", K::Text, T::Report, true)
        .Takes("FILE")
        .Help("Write a record of the run to FILE as JSON Lines: one object per file in input order "
              "(input, output, status converted, failed, up-to-date, skipped or, with --dry-run, "
              "would-convert, reason, input and output bytes, width, height, bits per pixel in and "
              "out, milliseconds), then one with the totals. A path that is not UTF-8 also gets "
              "input_hex or output_hex, its exact bytes in hexadecimal. With - the records go to "
              "standard output and the usual lines to standard error. The file appears whole when "
              "the run ends; a run stopped by a signal ends it too, its files not converted yet "
              "skipped. With --watch each record is written as its file is settled."),
    Run("--DRY-RUN", "", K::Flag, T::DryRun)
        .Help("Do all a run does but write: every file is read, put through the steps and named as "
              "the run would name it, with the same failures and, with --update, the same files up "
              "to date; nothing is written or made (no picture, folder or temporary file). Each "
              "file that would be written gets the line [DRY RUN] Would Save As: PATH (with -d in "
              "place of [OK] Saving As:), the last lines are Dry run complete: nothing was written "
              "and Files to convert: K of N, and --report gives such files the status "
              "would-convert. %n% counts as the run would; %rnd% is drawn anew by every run, so "
              "its numbers show the form of the names only."),
    Run("--WATCH", "", K::Flag, T::Watch)
        .Help("Stay after converting and convert each TGA file saved into the input folders (or "
              "a file named with -i saved again) once it is complete: written and closed or moved "
              "in, and nothing changed it for the quiet time of --watch-delay. The first pass "
              "leaves files that are up to date, as --update does; folders made later are watched "
              "as they appear, with the rules of the walk. Prints Watching N folders when it is "
              "ready and Converted: INPUT -> OUTPUT for each file (not with -q); a file that fails "
              "is named on standard error and the watch goes on. --report gets each record as "
              "the file is settled. SIGINT or SIGTERM ends the watch with the usual last lines and "
              "the report's totals; SIGHUP looks at every file again, as --update would. Not with "
              "%n% or %rnd% in the file name mask, nor with --shard."),
    Run("--WATCH-DELAY", "", K::Integer, T::WatchDelay)
        .Takes("MS")
        .Help("With --watch, the quiet time after a file's last change before it is converted, "
              "from 0 to 3600000 milliseconds, so that the several writes of one save give one "
              "conversion. The default is 200."),
    Run("--WATCH-POLL", "", K::Integer, T::WatchPoll)
        .Takes("SECONDS")
        .Help("With --watch, also look at every file again this often (1 to 86400 seconds), as "
              "--update would: for folders on NFS, SMB or FUSE file systems, where files saved "
              "from other machines raise no notice. The watch names such folders when it starts."),

    // Input.
    Word("--DDS-LOAD-AS", V::DdsLoadAs, setting::kDdsLoadAs)
        .Help("Channel order of DDS input.")
        .Listed(G::Format, "DDS Load As: "),
    Word("--GIF-FRAME-LOADING", V::FrameLoading, setting::kGifFrameLoading)
        .Help("Frames read from animated GIF input.")
        .Listed(G::Format, "GIF Frame Loading: "),
    Word("--ICO-FRAME-LOADING", V::FrameLoading, setting::kIcoFrameLoading)
        .Help("Pictures read from ICO input.")
        .Listed(G::Format, "ICO Frame Loading: "),
    Word("--PSD-COLOR-MODE", V::ColorMode, setting::kPsdColorMode)
        .Help("Colour mode of PSD input.")
        .Listed(G::Format, "PSD Color Mode: "),
    Word("--RAW-LOAD-AS", V::RawLoadAs, setting::kRawLoadAs)
        .Help("Depth camera RAW input is loaded with.")
        .Listed(G::Format, "RAW Load As: "),
    Int("--RAW-HEADER-SIZE", setting::kRawHeaderSize)
        .Takes("BYTES")
        .Help("Header size of RAW input.")
        .Listed(G::Format, "RAW Header Size: "),
    Int("--RAW-WIDTH", setting::kRawImageWidth)
        .Takes("PIXELS")
        .Help("Width of RAW input.")
        .Listed(G::Format, "RAW Image Width: "),
    Int("--RAW-HEIGHT", setting::kRawImageHeight)
        .Takes("PIXELS")
        .Help("Height of RAW input.")
        .Listed(G::Format, "RAW Image Height: "),
    Word("--RAW-TONE-MAPPING", V::ToneMapping, setting::kRawToneMapping)
        .Help("Tone mapping of RAW input.")
        .Listed(G::Format, "RAW Tone Mapping: "),
    Word("--TIFF-FRAME-LOADING", V::FrameLoading, setting::kTiffFrameLoading)
        .Help("Pages read from TIFF input.")
        .Listed(G::Format, "TIFF Frame Loading: "),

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
    Word("--BMP-COMPRESSION", V::Compression, setting::kBmpCompression)
        .Offers("NONE|RLE")
        .Help("Compression of BMP output.")
        .Listed(G::Format, "BMP Compression: "),
    Word("--BMP-COLOR-TABLE", V::ColorTable, setting::kBmpColorTable)
        .Help("Colour table of BMP output.")
        .Listed(G::Format, "BMP Color Table: "),
    Word("--EXR-COMPRESSION", V::Compression, setting::kExrCompression)
        .Offers("NONE|ZIP|PIZ|PXR24|B44")
        .Help("Compression of OpenEXR output.")
        .Listed(G::Format, "EXR Compression: "),
    Int("--JPG-QUALITY", setting::kJpgQuality)
        .Takes("1..100")
        .Help("Quality of JPEG output.")
        .Listed(G::Format, "JPG Quality: "),
    Word("--JPG-CHROMA", V::JpgChroma, setting::kJpgChroma)
        .Help("Chroma subsampling of JPEG output.")
        .Listed(G::Format, "JPG Chroma Subsampling: "),
    Word("--JPG-SAVE-AS", V::JpgSaveAs, setting::kJpgSaveAs)
        .Help("Encoding of JPEG output.")
        .Listed(G::Format, "JPG Save As: "),
    Word("--PNG-COMPRESSION", V::Compression, setting::kPngCompression)
        .Offers("NONE|ZLIB1|ZLIB6|ZLIB9")
        .Help("Compression of the PNG files: NONE stores the pixels as they are, ZLIB1 is the "
              "fastest and ZLIB9 the smallest. The pixels are the same at every level.")
        .Listed(G::Format, "PNG Compression: "),
    Flag("--PNG-INTERLACED", setting::kPngInterlaced)
        .Help("Write interlaced (Adam7) PNG files.")
        .Listed(G::Format, "PNG Interlaced: "),
    Word("--TGA-COMPRESSION", V::Compression, setting::kTgaCompression)
        .Offers("NONE|RLE")
        .Help("Compression of TGA output.")
        .Listed(G::Format, "TGA Compression: "),
    Word("--TIFF-COMPRESSION", V::Compression, setting::kTiffCompression)
        .Offers("NONE|CCITTFAX3|CCITTFAX4|PACKBITS|DEFLATE|ADOBEDEFLATE|LZW|JPEG|LOGLUV")
        .Help("Compression of TIFF output.")
        .Listed(G::Format, "TIFF Compression: "),
    Word("--TIFF-COLOR-MODE", V::ColorMode, setting::kTiffColorMode)
        .Offers("RGB|CMYK")
        .Help("Colour mode of TIFF output.")
        .Listed(G::Format, "TIFF Color Mode: "),
    Int("--WEBP-QUALITY", setting::kWebpQuality)
        .Takes("1..100")
        .Help("Quality of WebP output; 100 is lossless.")
        .Listed(G::Format, "WEBP Quality: "),

    // Transform and adjustment.
    Word("--ROTATION-TYPE", V::RotationType, setting::kImageRotationType)
        .Help(
            "SIMPLE grows the picture so that all of it stays visible, with --rotation-back-color "
            "in the corners; ADVANCED keeps the size and cuts the corners off.")
        .Listed(G::Rotation, "Image Rotation Type: "),
    Int("--ROTATION", setting::kImageRotation, kRotationOn)
        .Takes("DEGREES")
        .Help("Turn the picture by 1 to 359 degrees; other angles leave it as it is.")
        .Listed(G::Rotation, "Image Rotation: "),
    Text("--ROTATION-BACK-COLOR", setting::kImageRotationBackColor)
        .Takes("RRGGBB")
        .Help("Colour of the corners a rotation uncovers.")
        .Listed(G::Rotation, "Image Rotation Back Color: "),
    Int("--WIDTH", setting::kImageWidth, kResizeOn)
        .Takes("N")
        .Help("Resize the picture to this width (see --width-unit). A resize needs both --width "
              "and --height.")
        .ListedAs(G::Alone, "Width: ", L::Size, setting::kImageWidthUnit),
    Word("--WIDTH-UNIT", V::SizeUnit, setting::kImageWidthUnit).Help("Unit of --width."),
    Int("--HEIGHT", setting::kImageHeight, kResizeOn)
        .Takes("N")
        .Help("Resize the picture to this height (see --height-unit).")
        .ListedAs(G::Alone, "Height: ", L::Size, setting::kImageHeightUnit),
    Word("--HEIGHT-UNIT", V::SizeUnit, setting::kImageHeightUnit).Help("Unit of --height."),
    Flag("--KEEP-ASPECT-RATIO", setting::kKeepAspectRatio)
        .Help("Keep the proportions when resizing: the longer side gets its target and the other "
              "side follows.")
        .Listed(G::ResizeDetails, "Keep Aspect Ratio: "),
    Word("--RESIZE-TYPE", V::ResizeType, setting::kImageResizeType)
        .Help("ALLIMAGES resizes every picture; LARGEIMAGES leaves pictures alone that are smaller "
              "than the target both ways.")
        .Listed(G::ResizeDetails, "Image Resize Type: "),
    Word("--RESIZE-ALGORITHM", V::ResizeAlgorithm, setting::kImageResizeAlgorithm)
        .Help("Filter used when resizing.")
        .Listed(G::ResizeDetails, "Image Resize Algorithm: "),
    Flag("--FLIP-HORIZONTAL", setting::kDoImageFlipHorizontal)
        .Help("Mirror the picture left to right.")
        .Listed(G::Flip, "Flip Horizontal: "),
    Flag("--FLIP-VERTICAL", setting::kDoImageFlipVertical)
        .Help("Mirror the picture top to bottom.")
        .Listed(G::Flip, "Flip Vertical: "),
    Int("--BRIGHTNESS", setting::kImageBrightness, kCorrectionOn)
        .Takes("-100..100")
        .Help("Make the picture lighter or darker.")
        .Listed(G::Alone, "Brightness: "),
    Int("--CONTRAST", setting::kImageContrast, kCorrectionOn)
        .Takes("-100..100")
        .Help("Raise or lower the contrast.")
        .Listed(G::Alone, "Contrast: "),
    Dec("--GAMMA", setting::kImageGamma, kCorrectionOn)
        .Takes("0.01..9.99")
        .Help("Gamma correction; 1 changes nothing.")
        .Listed(G::Alone, "Gamma: "),
    Flag("--INVERT", setting::kImageInvert, 1, kCorrectionOn)
        .Help("Make a negative of the picture.")
        .Listed(G::Alone, "Invert: "),
    Flag("--GREYSCALE", setting::kDoImageGreyscale)
        .Help("Turn the picture grey.")
        .Listed(G::Alone, "Greyscale: "),
    Int("--THRESHOLD", setting::kImageThreshold, kThresholdOn)
        .Takes("0..255")
        .Help("Turn the picture black and white at this level.")
        .Listed(G::Alone, "Image Threshold: "),
    Word("--DITHER", V::DitherAlgorithm, setting::kImageDitherAlgorithm, kDitherOn)
        .Help("Dither the picture to black and white with this method.")
        .Listed(G::Alone, "Image Dithering Algorithm: "),

    // Frame.
    Int("--FR-SOLID-LEFT", setting::kSolidLeft, kFrameOn)
        .Takes("PIXELS")
        .Help("Add a solid frame; this is the width of its left side.")
        .Listed(G::FrameDetails, "Frame left: "),
    Int("--FR-SOLID-RIGHT", setting::kSolidRight, kFrameOn)
        .Takes("PIXELS")
        .Help("Width of the frame's right side.")
        .Listed(G::FrameDetails, "Frame right: "),
    Int("--FR-SOLID-TOP", setting::kSolidTop, kFrameOn)
        .Takes("PIXELS")
        .Help("Height of the frame's top side.")
        .Listed(G::FrameDetails, "Frame top: "),
    Int("--FR-SOLID-BOTTOM", setting::kSolidBottom, kFrameOn)
        .Takes("PIXELS")
        .Help("Height of the frame's bottom side.")
        .Listed(G::FrameDetails, "Frame bottom: "),
    Text("--FR-SOLID-LEFT-COLOR", setting::kSolidLeftColor)
        .Takes("RRGGBB")
        .Help("Colour of the frame's left side.")
        .Listed(G::FrameDetails, "Frame left color: "),
    Text("--FR-SOLID-RIGHT-COLOR", setting::kSolidRightColor)
        .Takes("RRGGBB")
        .Help("Colour of the frame's right side.")
        .Listed(G::FrameDetails, "Frame right color: "),
    Text("--FR-SOLID-TOP-COLOR", setting::kSolidTopColor)
        .Takes("RRGGBB")
        .Help("Colour of the frame's top side.")
        .Listed(G::FrameDetails, "Frame top color: "),
    Text("--FR-SOLID-BOTTOM-COLOR", setting::kSolidBottomColor)
        .Takes("RRGGBB")
        .Help("Colour of the frame's bottom side.")
        .Listed(G::FrameDetails, "Frame bottom color: "),

    // Profiles have always spelled this key with the watermark prefix.
    OptionDef{.name = "--FR-SOLID-OPACITY",
              .kind = K::Integer,
              .setting = setting::kSolidOpacity,
              .profileName = "--WM-SOLID-OPACITY"}
        .Takes("0..255")
        .Help("Opacity of the frame; 255 is opaque. In a profile the key is --wm-solid-opacity.")
        .Listed(G::FrameDetails, "Frame opacity: "),

    // Watermark.
    Text("--WM-TEXT", setting::kWatermarkText, kTextWatermark)
        .Takes("TEXT")
        .Help("Stamp TEXT on the picture. It may hold the tokens of FILE NAME MASK; %eol% starts a "
              "new line.")
        .Listed(G::TextWatermark, "Watermark text: "),
    Text("--WM-FONT", setting::kFont)
        .Takes("FAMILY")
        .Help("Font family of the text. Arial, Tahoma and Verdana are drawn with Liberation Sans "
              "and DejaVu Sans when they are not installed; another family must be installed.")
        .Listed(G::TextWatermark, "Watermark font: "),
    Int("--WM-FONT-SIZE", setting::kFontSize)
        .Takes("POINTS")
        .Help("Size of the text.")
        .Listed(G::TextWatermark, "Watermark font size: "),
    Int("--WM-FONT-LEADING", setting::kFontLeading)
        .Takes("PIXELS")
        .Help("Extra space between lines of text.")
        .Listed(G::TextWatermark, "Watermark font leading: "),
    Text("--WM-FONT-COLOR", setting::kFontColor)
        .Takes("RRGGBB")
        .Help("Colour of the text.")
        .Listed(G::TextWatermark, "Watermark font color: "),
    Word("--WM-FONT-STYLE", V::FontStyle, setting::kFontStyle)
        .Help("Style of the text.")
        .Listed(G::TextWatermark, "Watermark font style: "),
    Word("--WM-FONT-EFFECT", V::FontEffect, setting::kFontEffect)
        .Help("Line drawn through or under the text.")
        .Listed(G::TextWatermark, "Watermark font effect: "),
    Flag("--WM-TEXT-ANTIALIASING", setting::kTextAntialiasing)
        .Help("Draw the text with smooth edges.")
        .Listed(G::TextWatermark, "Watermark text antialiasing: "),
    Word("--WM-TEXT-ALIGNMENT", V::TextAlignment, setting::kTextAlignment)
        .Help("Alignment of the lines of text.")
        .Listed(G::TextWatermark, "Watermark text alignment: "),
    Int("--WM-TEXT-PADDING", setting::kTextPadding)
        .Takes("PIXELS")
        .Help("Space between the text and the edge of its box.")
        .Listed(G::TextWatermark, "Watermark text padding: "),
    Int("--WM-TEXT-OPACITY", setting::kTextOpacity)
        .Takes("0..255")
        .Help("Opacity of the text; 255 is opaque.")
        .Listed(G::TextWatermark, "Watermark text opacity: "),
    Text("--WM-BACK-COLOR", setting::kBackColor)
        .Takes("RRGGBB")
        .Help("Colour of the box behind the text.")
        .Listed(G::TextWatermark, "Watermark background color: "),
    Int("--WM-BACK-OPACITY", setting::kBackOpacity)
        .Takes("0..255")
        .Help("Opacity of the box behind the text.")
        .Listed(G::TextWatermark, "Watermark background opacity: "),
    Word("--WM-TEXT-BOUNDARY", V::Boundary, setting::kTextBoundary)
        .Help("Place the text within the whole picture (IMAGE) or within the frame (FRAME).")
        .Listed(G::TextWatermark, "Watermark boundary: "),
    Word("--WM-TEXT-POSITION", V::Position, setting::kTextPosition)
        .Help("Where the text goes.")
        .Listed(G::TextWatermark, "Watermark position: "),
    Int("--WM-TEXT-X-OFFSET", setting::kTextXOffset)
        .Takes("PIXELS")
        .Help("Distance of the text from the nearer side edge.")
        .ListedAs(G::TextWatermark, "Watermark offset (x/y): ", L::Offsets, setting::kTextYOffset),
    Int("--WM-TEXT-Y-OFFSET", setting::kTextYOffset)
        .Takes("PIXELS")
        .Help("Distance of the text from the nearer top or bottom edge."),
    Int("--WM-TEXT-ROTATION", setting::kTextRotation)
        .Takes("DEGREES")
        .Help("Turn the text by 1 to 359 degrees.")
        .Listed(G::TextWatermark, "Watermark rotation: "),
    Word("--WM-TEXT-SIZE", V::SizeMode, setting::kTextSize)
        .Help("The text keeps its natural size.")
        .Listed(G::TextWatermark, "Watermark size/mode: "),
    Text("--WM-IMAGE", setting::kWatermarkImage, kImageWatermark)
        .Takes("FILE")
        .Help("Stamp the picture FILE (PNG, BMP or JPEG) on the picture.")
        .Listed(G::ImageWatermark, "Watermark image: "),
    Flag("--WM-IMAGE-GREYSCALE", setting::kWatermarkImageGreyscale)
        .Help("Turn the stamped picture grey.")
        .Listed(G::ImageWatermark, "Watermark greyscale: "),
    Int("--WM-IMAGE-OPACITY", setting::kWatermarkImageOpacity)
        .Takes("0..255")
        .Help("Opacity of the stamped picture; 255 is opaque.")
        .Listed(G::ImageWatermark, "Watermark opacity: "),
    Word("--WM-IMAGE-BOUNDARY", V::Boundary, setting::kWatermarkImageBoundary)
        .Help("Place the stamped picture within the whole picture (IMAGE) or within the frame "
              "(FRAME).")
        .Listed(G::ImageWatermark, "Watermark boundary: "),
    Word("--WM-IMAGE-POSITION", V::Position, setting::kWatermarkImagePosition)
        .Help("Where the stamped picture goes.")
        .Listed(G::ImageWatermark, "Watermark position: "),
    Int("--WM-IMAGE-X-OFFSET", setting::kWatermarkImageXOffset)
        .Takes("PIXELS")
        .Help("Distance of the stamped picture from the nearer side edge.")
        .ListedAs(G::ImageWatermark, "Watermark offset (x/y): ", L::Offsets,
                  setting::kWatermarkImageYOffset),
    Int("--WM-IMAGE-Y-OFFSET", setting::kWatermarkImageYOffset)
        .Takes("PIXELS")
        .Help("Distance of the stamped picture from the nearer top or bottom edge."),
    Int("--WM-IMAGE-ROTATION", setting::kWatermarkImageRotation)
        .Takes("DEGREES")
        .Help("Turn the stamped picture by 1 to 359 degrees.")
        .Listed(G::ImageWatermark, "Watermark rotation: "),
    Word("--WM-IMAGE-SIZE", V::SizeMode, setting::kWatermarkImageSize)
        .Help("The stamped picture keeps its natural size.")
        .Listed(G::ImageWatermark, "Watermark size/mode: "),

    // Naming.
    OptionDef{.name = "--FILENAME-MASK",
              .kind = K::Text,
              .setting = setting::kFilenameMask,
              .profileStripsQuotes = true,
              .joinsQuotedValue = true}
        .Takes("MASK")
        .Help("Name of each output file, extension included (see FILE NAME MASK). Literal text "
              "comes out in lower case; a folder in the mask must exist.")
        .Listed(G::Alone, "Filename Mask: "),
    Word("--FILE-TIMESTAMP", V::FileTimestamp, setting::kFileTimestamp)
        .Help("Date of the written files: the time of writing (CURRENT), the input file's date "
              "(ORIGINAL) or --file-timestamp-custom (CUSTOM).")
        .Listed(G::Alone, "File Timestamp: "),
    Int("--FILE-TIMESTAMP-CUSTOM", setting::kCustomTimestamp)
        .Takes("SECONDS")
        .Help("The date for --file-timestamp=custom, in seconds since 1970-01-01 00:00 local time.")
        .Listed(G::Alone, "Custom Timestamp: "),
    Flag("--NO-SUBFOLDERS", setting::kKeepSubfolders, 0)
        .Help("Write every output file straight into the output folder, instead of into the "
              "subfolder its input had below a folder named as input.")
        .Listed(G::Alone, "Keep Subfolders: "),
};

}  // namespace rondix::option_rows
