/*
 * Turns each refusal into the words a run prints, using a table indexed by the refusal's own
 * value. Compile-time checks keep that table at one row per enumerator, in enum order, so a lookup
 * is a plain index. TgaRefusalText adds an optional value after the words, and InvalidTgaReason
 * puts the "not a valid TGA file: " prefix in front of that text.
 */
#include "tga/tga_refusal.h"

#include <cstddef>
#include <iterator>

namespace rondix {
namespace {

// A refusal beside its words; the refusal field is stored only so the table's order can be checked
// at compile time.
struct RefusalRow {
  TgaRefusal refusal;
  std::string_view words;
};

// In the enum's order, so a refusal's row is found by its value.
constexpr RefusalRow kRefusals[] = {
    {TgaRefusal::None, ""},
    {TgaRefusal::CannotOpen, "cannot open the file:"},
    {TgaRefusal::NotRegularFile, "not a regular file"},
    {TgaRefusal::EmptyFile, "empty file"},
    {TgaRefusal::ShorterThanHeader, "shorter than the header"},
    {TgaRefusal::CannotReadHeader, "cannot read the header"},
    {TgaRefusal::UnknownColorMapType, "unknown colour map type"},
    {TgaRefusal::NoImageData, "no image data"},
    {TgaRefusal::UnsupportedImageType, "unsupported image type"},
    {TgaRefusal::EmptyImage, "empty image"},
    {TgaRefusal::OverPixelLimit, "image larger than the pixel limit"},
    {TgaRefusal::ColorMapIndexDepth, "colour map index depth"},
    {TgaRefusal::TrueColourDepth, "true-colour depth"},
    {TgaRefusal::GreyscaleDepth, "greyscale depth"},
    {TgaRefusal::ColorMapEntrySize, "colour map entry size"},
    {TgaRefusal::EmptyColorMap, "empty colour map"},
    {TgaRefusal::ColorMappedWithoutMap, "colour-mapped image without a colour map"},
    {TgaRefusal::ColorMapPastEnd, "colour map runs past the end of the file"},
    {TgaRefusal::CannotReadColorMap, "cannot read the colour map"},
    {TgaRefusal::CannotReadFooter, "cannot read the footer"},
    {TgaRefusal::FooterOverlapsHeader, "footer overlaps the header"},
    {TgaRefusal::ExtensionAreaOutside, "extension area outside the file"},
    {TgaRefusal::CannotReadExtensionArea, "cannot read the extension area"},
    {TgaRefusal::PostageStampOutside, "postage stamp outside the file's data"},
    {TgaRefusal::CannotReadPostageStamp, "cannot read the postage stamp"},
    {TgaRefusal::PostageStampRunsPast, "postage stamp runs past its data"},
    {TgaRefusal::PixelDataTruncated, "pixel data truncated"},
    {TgaRefusal::RleEndsEarly, "RLE data ends before the last pixel"},
    {TgaRefusal::RlePacketPastLastPixel, "RLE packet runs past the last pixel"},
    {TgaRefusal::RleDiffersFromIndex, "RLE data differs from its index"},
};

// True when every row's refusal equals its index, for example row 3 holding EmptyFile, whose value
// is 3; the static_assert below evaluates it during compilation.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kRefusals); ++i) {
    if (static_cast<size_t>(kRefusals[i].refusal) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "one row per refusal, in the enum's order");
// Ties the row count to the last enumerator: 30 rows for the values 0 to 29, so a refusal added
// before RleDiffersFromIndex without a row fails to compile.
static_assert(std::size(kRefusals) == static_cast<size_t>(TgaRefusal::RleDiffersFromIndex) + 1,
              "a row for every refusal");

}  // namespace

std::string_view TgaRefusalWords(TgaRefusal refusal) {
  // A value outside the enum, such as a cast from a stray byte, falls past the table and gets
  // empty words instead of reading out of bounds; None's own row is empty too.
  const auto at = static_cast<size_t>(refusal);
  return at < std::size(kRefusals) ? kRefusals[at].words : std::string_view();
}

std::string TgaRefusalText(TgaRefusal refusal, std::string_view value) {
  // CannotOpen's words end in a colon, so with the value "no such file" the text reads "cannot
  // open the file: no such file".
  std::string text(TgaRefusalWords(refusal));
  // An empty value adds nothing, not even the space, so EmptyFile gives just "empty file".
  if (!value.empty()) text.append(" ").append(value);
  return text;
}

std::string InvalidTgaReason(TgaRefusal refusal, std::string_view value) {
  return "not a valid TGA file: " + TgaRefusalText(refusal, value);
}

}  // namespace rondix
