// A Targa file's picture row by row, straight from the file: each row in the layout of the
// bitmap the file decodes to (FreeImage's: B, G, R(, A) bytes, 8-bit indices into a palette,
// 5-5-5 words), with only a few rows in memory at a time, so a picture of any size can go
// through. Our own reader (tga_read.h) fills its bitmap from here too.
//
// Rows may be asked for in any order, from several threads, each with its own reader: a
// bottom-up file is read from its end, and the rows of an RLE file are found through an
// index of where each begins, made in one pass when the rows are opened. Windows of the file
// are read ahead in the direction the rows go.
//
// Takes a file that passed InspectTarga. A file that no longer reads as inspected (cut
// short or rewritten meanwhile) fails when the rows are opened or when the row is read, with
// the refusal saying why.
#pragma once
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "tga/tga_probe.h"
#include "tga/tga_refusal.h"

namespace rondix {

// Whose bitmap the rows are.
enum class TgaRowsAs {
  OwnReader,  // our reader's (ReadTarga): its palette, the fourth byte as stored
  Loaded,     // LoadTargaFile's: the palette of the decoder it picks, the alpha meaning applied
};

class TgaRowReader;

class TgaRows {
 public:
  // The rows of the open file `fd` (not taken over; it must stay open while they are read).
  // Null, with the refusal, when the file was refused or no longer reads as inspected.
  static std::unique_ptr<TgaRows> Open(int fd, const TgaInfo& info, TgaRowsAs as,
                                       TgaRefusal& refusal);

  unsigned width() const { return info_.width; }
  unsigned height() const { return info_.height; }
  // Of the decoded bitmap: 8 (indices), 16 (5-5-5), 24 or 32.
  unsigned bpp() const { return bpp_; }
  // Bytes of one row as Line() gives it (FreeImage pads its scanlines further).
  size_t LineBytes() const { return size_t{info_.width} * (bpp_ / 8); }
  // 32 bits whose fourth byte is not alpha: every alpha value comes out 255.
  bool opaque() const { return opaque_; }

  // A bitmap of the decoded kind, `rows` rows high (the picture's, or fewer to stand for it),
  // with the palette and transparency table the decoder gives. None when it cannot be
  // allocated.
  Bitmap NewBitmap(unsigned rows) const;

  std::unique_ptr<TgaRowReader> NewReader() const;

 private:
  friend class TgaRowReader;
  struct RowStart {
    uint64_t offset;  // of the packet holding the row's first pixel
    uint8_t used;     // pixels of that packet that belong to earlier rows
  };

  TgaRows(int fd, const TgaInfo& info, TgaRowsAs as);
  TgaRefusal IndexRle();
  TgaRefusal ReadColorMap();
  TgaRefusal ScanAlpha();
  // The stored bytes of file row r: [begin, end), at most.
  void RowSpan(unsigned r, uint64_t& begin, uint64_t& end) const;

  int fd_;
  TgaInfo info_;
  TgaRowsAs as_;
  unsigned bpp_ = 0;
  bool opaque_ = false;           // 32-bit rows get alpha 255 (the channel is not alpha)
  std::vector<RGBQUAD> map_;      // colour map by index; empty without one
  std::vector<RowStart> starts_;  // RLE: by row in file order
};

// One thread's reader.
class TgaRowReader {
 public:
  explicit TgaRowReader(const TgaRows& rows);

  // Row y, 0 being the top one, LineBytes() bytes; valid until the next call. Null when the
  // file does not hold it as inspected; failure() then says why.
  const uint8_t* Line(unsigned y);
  TgaRefusal failure() const { return failure_; }

 private:
  // Makes the window hold [begin, end), reading ahead in the direction the rows go unless
  // the row is read `alone`.
  bool Hold(uint64_t begin, uint64_t end, bool forward, bool alone);
  bool Decode(const uint8_t* stored, size_t size, unsigned r, uint8_t* line);
  void DecodePixels(const uint8_t* stored, unsigned count, uint8_t* out) const;

  const TgaRows& rows_;
  std::vector<uint8_t> window_;
  uint64_t windowBegin_ = 0;
  uint64_t windowEnd_ = 0;
  std::vector<uint8_t> line_;
  long long lastRow_ = -1;  // in file order
  TgaRefusal failure_ = TgaRefusal::None;
};

}  // namespace rondix
