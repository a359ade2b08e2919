// Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/ from the same
// fixtures the tests use: TGA files of every type, depth, origin and compression from the
// fixture writer, the default config.ini, pictures, a theme archive, and the texts the unit
// tests feed each parser. Run once when the fixtures change; the corpora are kept in the
// source tree (a crash found later is added beside them).
//
//   fuzz_make_seeds SOURCE_DIR
#include <FreeImage.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/tga_writer.h"
#include "ui/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using rondix::fixture::Rgba;
using rondix::fixture::TgaDescription;

// Every seed path is built from this folder, so main must set it before any seed function runs.
fs::path root;

// Writes fuzz/corpus/<target>/<name> under root, creating the folder first. An existing file of
// that name is truncated and rewritten, and write errors are not reported.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = root / "fuzz/corpus" / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Copies the encoder's bytes into a string for Put, zero bytes included.
std::string Bytes(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Reads the whole file. A file that cannot be opened gives an empty string, because the iterator
// of a failed stream starts at its end.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes nine kinds times four variants, so 36 files named like "tc24-1.tga", then two hand-made
// files.
void TgaSeeds() {
  // The six colours carry different alpha values; both the palette and the pixels below pick from
  // them.
  const std::vector<Rgba> colours = {{250, 10, 10, 255}, {10, 240, 20, 0},  {20, 30, 230, 128},
                                     {200, 200, 40, 1},  {90, 91, 92, 200}, {255, 255, 255, 127}};
  // name is the file-name prefix and type the base image type. depth is the pixel depth in bits,
  // and mapBits the palette entry size, 0 for kinds with no palette.
  struct Kind {
    const char* name;
    uint8_t type;
    uint8_t depth;
    uint8_t mapBits;
  } kinds[] = {
      {"tc15", 2, 15, 0},       {"tc16", 2, 16, 0},       {"tc24", 2, 24, 0},
      {"tc32", 2, 32, 0},       {"grey8", 3, 8, 0},       {"grey16", 3, 16, 0},
      {"mapped8-24", 1, 8, 24}, {"mapped8-15", 1, 8, 15}, {"mapped16-32", 1, 16, 32},
  };
  for (const Kind& k : kinds) {
    for (int variant = 0; variant < 4; ++variant) {  // raw, RLE, RLE across rows, top-right
      TgaDescription desc;
      // Adding 8 gives the RLE form of the base type for variants 1 and 2 only. For example, type
      // 2 becomes 10 and type 1 becomes 9.
      desc.imageType = static_cast<uint8_t>(k.type + (variant == 1 || variant == 2 ? 8 : 0));
      desc.pixelDepth = k.depth;
      // Attribute bits are set only for 32-bit pixels and for 16-bit grey.
      desc.attributeBits = k.depth == 32 || (k.type == 3 && k.depth == 16) ? 8 : 0;
      // At 3 by 2 each seed stays tiny but has two rows, so the RLE-across-rows variant has a row
      // boundary to cross.
      desc.width = 3;
      desc.height = 2;
      desc.rleAcrossRows = variant == 2;
      // Variant 3 flips both origins, giving a top-right start.
      desc.topToBottom = desc.rightToLeft = variant == 3;
      if (k.mapBits) {
        desc.colorMap = colours;
        desc.colorMapEntryBits = k.mapBits;
        // These indices follow the same pattern as the pixels below, so mapped and true-colour
        // seeds show one picture. All the indices, 0 to 5, fall within the six-entry palette.
        desc.indices = {0, 0, 1, 2, 2, 5};
      } else {
        desc.pixels = {colours[0], colours[0], colours[1], colours[2], colours[2], colours[5]};
      }
      // Variant 2 gets a footer and variant 3 gets attributesType 3; every other variant gets -1.
      desc.footer = variant == 2;
      desc.attributesType = variant == 3 ? 3 : -1;
      Put("tga_decode", std::string(k.name) + "-" + std::to_string(variant) + ".tga",
          Bytes(rondix::fixture::EncodeTga(desc)));
    }
  }
  // A 2 by 2 24-bit image that also carries an image id and a postage stamp.
  TgaDescription stamped;
  stamped.pixelDepth = 24;
  stamped.width = stamped.height = 2;
  stamped.pixels.assign(4, Rgba{1, 2, 3});
  stamped.attributesType = 0;
  stamped.id = "an image id";
  stamped.postageStamp = {1, 1, 9, 9, 9};
  Put("tga_decode", "stamp.tga", Bytes(rondix::fixture::EncodeTga(stamped)));
  // RLE packets crossing the first scan line, with a TGA 2.0 footer.
  const std::string crossing = std::string("\0\0\x0b\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x08\0", 18) +
                               std::string("\x02\x0a\x14\x1e\x00\x28", 6) + std::string(8, '\0') +
                               std::string("TRUEVISION-XFILE.\0", 18);
  // The explicit lengths given to the string constructors above keep the zero bytes, where a plain
  // literal would stop at the first one.
  Put("tga_decode", "crossing.tga", crossing);
}

// The same seven texts go to two targets, as s0 to s6 and c0 to c6. The first is the default
// config from testdata, which is empty if that file cannot be read. The others mix line endings
// and group-name case, and include headers with missing brackets or blanks.
void SettingsSeeds() {
  const std::string defaults = ReadFile(root / "src/storage/testdata/config_defaults.ini");
  const std::string texts[] = {
      defaults,
      "[General]\nCFG=7\rLanguage  =  fr  \n\r[Watermark]\r\n\r\nText = caf\xE9 au lait\n",
      "[general]\ncfg = 3\n[GENERAL]\nCFG = 4\nLanguage = de\n",
      "CFG = 9\n[General\nLanguage = it\n[ General]\nCFG = 8\n",
      "[Input]\r\nPSD Color Model = 2\r\n[Output]\r\nTIFF Color Model = 1\r\nJPG Quality = 80\r\n",
      "\xEF\xBB\xBF\r\n[CLI]\r\n--flip-vertical = 1\r\n--wm-text = Holiday %yyyy%\r\n",
      "[Adjustment]\nImage Gamma = +INFINITY\n[Advanced]\nOut Folders Number=300\n",
  };
  for (size_t i = 0; i < std::size(texts); ++i) {
    Put("settings_reader", "s" + std::to_string(i) + ".ini", texts[i]);
    Put("config_load", "c" + std::to_string(i) + ".ini", texts[i]);
  }
}

// Each seed holds parameters one per line, the way options_fuzz splits its input on newlines. The
// last seed has the shape of a profile file, because that target also loads its input as a
// profile.
void OptionSeeds() {
  const std::string lines[] = {
      "-i\na.tga\n-o\nout\n-q",
      "--input=\"my\npic.tga\"\n--width=50\n--width-unit=percent\n--keep-aspect-ratio",
      "-i\nx.tga\n--fr-solid-left=10\n--fr-solid-left-color=FF0000\n--fr-solid-opacity=128",
      "-i\nx.tga\n--wm-text=Pelloran %yyyy%\n--wm-font=DejaVu Sans\n--wm-text-position=BOTTOMRIGHT",
      "-i\nx.tga\n--rotation=45\n--rotation-type=ADVANCED\n--png-compression=ZLIB9\n--png-bpp=8",
      "-i\nx.tga\n--gamma=NaN\n--brightness=-100\n--dither=BAYER8\n--filename-mask=%filename%-x.%"
      "ext%",
      "[CLI]\r\n--flip-vertical = 1\r\n--wm-text = Holiday %yyyy%\r\n--filename-mask = \"%n%\"\r\n",
  };
  for (size_t i = 0; i < std::size(lines); ++i)
    Put("options", "o" + std::to_string(i) + ".txt", lines[i]);
}

// Each explicit length counts a mask, a zero byte and a path. For example, 16 + 1 + 15 = 32 and 32
// + 1 + 19 = 52, so the lengths must change with the texts.
void TextSeeds() {
  const std::string masks[] = {
      std::string("%filename%.%ext%\0photo.final.tga", 32),
      "%FILENAME[U]%-%ext[t]%-%yyyy%%mm%%dd%-%hh%%ii%%ss%",
      std::string("%n%_%rnd%_%width%x%height%_%bpp%\0/a/b/%filename%.tga", 52),
      "%filename[t]%%%%ext%%",
  };
  for (size_t i = 0; i < std::size(masks); ++i)
    Put("filename_mask", "m" + std::to_string(i), masks[i]);

  // The paths mix upper- and lower-case commands, a malformed "--20", exponents, and values near
  // the double limit.
  const std::string paths[] = {"M 0 0 l 100 0 l -10 10 l -80 0 Z",
                               "M 100 0 l 0 80 l -10 -10 l 0 -60 Z",
                               "m 1 2 L 3 4 z M --20 5e3 l -.5 1.25", "M 0 0 l 1e308 1e308 Z"};
  for (size_t i = 0; i < std::size(paths); ++i) Put("svg_path", "p" + std::to_string(i), paths[i]);

  // Each text follows theme_descriptor_fuzz's layout: a first line "group=key" to look up, such as
  // Icons and New, and then the file.
  const std::string cfgs[] = {"Icons=New\n[Icons]\r\nNewX=foo\r\nNew=bar\r\n",
                              "Icons=New\n[Icons]\r\nAdd=a[1]\r\nNew=n\r\n",
                              "Images=Convert\n[Images]\r\nConvert = \t go.png \t\r\n"};
  for (size_t i = 0; i < std::size(cfgs); ++i)
    Put("theme_descriptor", "d" + std::to_string(i), cfgs[i]);

  // Both HTTP answers and an address are included, because update_answer_fuzz feeds the same bytes
  // to the response reader and to SplitAddress.
  const std::string answers[] = {
      "HTTP/1.0 200 OK\r\n\r\n  291\r\n",
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html><body>Not "
      "Found</body></html>",
      "HTTP/1.0 200 OK\r\n\r\n12\r\n\r\n345",
      "http://user:pw@[::1]:8080/files/rondix.dat?x=1#f",
  };
  for (size_t i = 0; i < std::size(answers); ++i)
    Put("update_answer", "a" + std::to_string(i), answers[i]);

  // A temporary of ours, one of the older six-letter kind, and our mark inside a name.
  Put("temporary_name", "made", ".a.png.rondix-1234-567890-0a1b2c3d-abc123");
  Put("temporary_name", "older", ".a.png.rondix-k2j4h5");
  Put("temporary_name", "inside", "x.rondix-1-2-00000000-abcdef.png");
}

// Fills a 3 by 2 image of the given depth and saves it to memory through FreeImage with the given
// format and flags. Only 3 * bpp / 8 bytes of each row are set, to 40 * i + y cut to a byte. For
// 24 bits that is 9 bytes, with byte 8 of row 0 being 320 wrapped to 64.
std::string Encode(FREE_IMAGE_FORMAT format, int bpp, int flags) {
  FIBITMAP* image = FreeImage_Allocate(3, 2, bpp);
  for (unsigned y = 0; y < 2; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, y);
    for (unsigned i = 0; i < 3 * static_cast<unsigned>(bpp) / 8; ++i)
      line[i] = static_cast<BYTE>(40 * i + y);
  }
  FIMEMORY* memory = FreeImage_OpenMemory();
  FreeImage_SaveToMemory(format, image, memory, flags);
  BYTE* data = nullptr;
  DWORD size = 0;
  // The acquired buffer belongs to the memory stream, so it is copied before CloseMemory releases
  // it.
  FreeImage_AcquireMemory(memory, &data, &size);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FreeImage_CloseMemory(memory);
  FreeImage_Unload(image);
  return bytes;
}

// One seed set for each of the three signatures the picture target reads: PNG, JPEG and BMP.
void PictureSeeds() {
  Put("picture", "rgb.png", Encode(FIF_PNG, 24, 0));
  Put("picture", "rgba.png", Encode(FIF_PNG, 32, 0));
  Put("picture", "interlaced.png", Encode(FIF_PNG, 24, PNG_INTERLACED));
  Put("picture", "rgb.jpg", Encode(FIF_JPEG, 24, JPEG_QUALITYGOOD));
  Put("picture", "rgb.bmp", Encode(FIF_BMP, 24, 0));
  Put("picture", "rgba.bmp", Encode(FIF_BMP, 32, 0));
}

// The archives are written by WriteZip rather than Put, so the folder is created here. The second
// archive holds an empty theme.cfg entry.
void ThemeSeeds() {
  const fs::path zip = root / "fuzz/corpus/theme_archive/theme.zip";
  fs::create_directories(zip.parent_path());
  rondix::WriteZip(zip, {{"theme.cfg", "[Theme]\r\nName=T\r\n[Icons]\r\nNew=new\r\n"},
                         {"new_24.png", Encode(FIF_PNG, 32, 0)}});
  rondix::WriteZip(root / "fuzz/corpus/theme_archive/empty-entry.zip",
                   {{"theme.cfg", ""}, {"a.png", "x"}});
}

}  // namespace

// A wrong argument count exits with status 2. Otherwise every seed group runs, and the program
// returns 0 even if some writes failed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds SOURCE_DIR\n");
    return 2;
  }
  // This must come before the seed functions, since each builds its paths from root.
  root = argv[1];
  TgaSeeds();
  SettingsSeeds();
  OptionSeeds();
  TextSeeds();
  PictureSeeds();
  ThemeSeeds();
  return 0;
}
