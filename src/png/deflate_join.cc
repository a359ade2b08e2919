#include "png/deflate_join.h"

#include <endian.h>

#include <array>
#include <cstring>
#include <vector>

namespace rondix {
namespace {

// Bits in deflate order: least significant first. Reads past the end give zeros and set
// Overrun() once consumed.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // At least 56 bits ready for Peek, enough for a length and a distance with their extra
  // bits. Whole bytes are loaded; the top of the buffer may hold part of the next byte,
  // which the next refill puts back in the same place.
  void Refill() {
    if (filled_ >= 56) return;
    const size_t next = (position_ + filled_) / 8;
    if (next + 8 <= size_) {
      uint64_t word;
      std::memcpy(&word, data_ + next, 8);
      buffer_ |= le64toh(word) << filled_;
      filled_ += (63 - filled_) & ~7u;
      return;
    }
    while (filled_ < 56) {
      const size_t byte = (position_ + filled_) / 8;
      buffer_ |= uint64_t{byte < size_ ? data_[byte] : uint8_t{0}} << filled_;
      filled_ += 8;
    }
  }
  uint32_t Peek(unsigned count) const {
    return static_cast<uint32_t>(buffer_ & ((uint64_t{1} << count) - 1));
  }
  void Skip(unsigned count) {
    buffer_ >>= count;
    filled_ -= count;
    position_ += count;
  }
  uint32_t Read(unsigned count) {
    Refill();
    const uint32_t value = Peek(count);
    Skip(count);
    return value;
  }
  // Only at a byte boundary.
  void SkipBytes(size_t count) {
    if (count * 8 <= filled_) {
      Skip(static_cast<unsigned>(count * 8));
      return;
    }
    position_ += count * 8;
    buffer_ = 0;
    filled_ = 0;
  }
  void AlignToByte() {
    Refill();
    Skip(static_cast<unsigned>((8 - position_ % 8) % 8));
  }
  size_t Position() const { return position_; }
  bool Overrun() const { return position_ > size_ * 8; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;  // bits consumed
  uint64_t buffer_ = 0;  // bits from position_ on
  unsigned filled_ = 0;  // how many of them are loaded; position_ + filled_ is whole bytes
};

// A canonical Huffman code as a lookup table on the next maxLength bits of the stream.
class HuffmanTable {
 public:
  bool Build(const uint8_t* lengths, unsigned count) {
    unsigned histogram[16] = {};
    maxLength_ = 0;
    for (unsigned i = 0; i < count; ++i) {
      ++histogram[lengths[i]];
      if (lengths[i] > maxLength_) maxLength_ = lengths[i];
    }
    if (maxLength_ == 0) return true;  // no codes: fine as long as nothing is decoded
    unsigned next[16] = {};
    unsigned code = 0;
    histogram[0] = 0;
    for (unsigned length = 1; length <= 15; ++length) {
      code = (code + histogram[length - 1]) << 1;
      next[length] = code;
    }
    const unsigned size = 1u << maxLength_;
    entries_.assign(size, 0);
    for (unsigned symbol = 0; symbol < count; ++symbol) {
      const unsigned length = lengths[symbol];
      if (length == 0) continue;
      const unsigned canonical = next[length]++;
      if (canonical >= (1u << length)) return false;  // oversubscribed
      unsigned reversed = 0;
      for (unsigned b = 0; b < length; ++b) reversed |= ((canonical >> b) & 1u) << (length - 1 - b);
      for (unsigned index = reversed; index < size; index += 1u << length) {
        entries_[index] = static_cast<uint16_t>(symbol << 4 | length);
      }
    }
    return true;
  }

  // The next symbol, or -1 for a bit pattern without a code. Needs maxLength bits ready.
  int Decode(BitReader& bits) const {
    if (maxLength_ == 0) return -1;
    const uint16_t entry = entries_[bits.Peek(maxLength_)];
    if (entry == 0) return -1;
    bits.Skip(entry & 15u);
    return entry >> 4;
  }

 private:
  std::vector<uint16_t> entries_;
  unsigned maxLength_ = 0;
};

constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

unsigned LengthExtraBits(int symbol) {
  return symbol < 265 || symbol == 285 ? 0u : static_cast<unsigned>(symbol - 261) / 4;
}
unsigned DistanceExtraBits(int symbol) {
  return symbol < 4 ? 0u : static_cast<unsigned>(symbol) / 2 - 1;
}

// Walks the symbols of one Huffman block up to its end code. Works on a copy of the
// reader, which the compiler can keep in registers.
bool SkipSymbols(BitReader& reader, const HuffmanTable& literals, const HuffmanTable& distances) {
  BitReader bits = reader;
  bool ended = false;
  for (;;) {
    bits.Refill();
    const int symbol = literals.Decode(bits);
    if (symbol < 0 || symbol > 285 || bits.Overrun()) break;
    if (symbol < 256) continue;
    if (symbol == 256) {
      ended = true;
      break;
    }
    bits.Skip(LengthExtraBits(symbol));
    const int distance = distances.Decode(bits);
    if (distance < 0 || distance > 29) break;
    bits.Skip(DistanceExtraBits(distance));
  }
  reader = bits;
  return ended;
}

bool ReadDynamicTables(BitReader& bits, HuffmanTable& literals, HuffmanTable& distances) {
  const unsigned literalCount = bits.Read(5) + 257;
  const unsigned distanceCount = bits.Read(5) + 1;
  const unsigned codeLengthCount = bits.Read(4) + 4;
  uint8_t codeLengthLengths[19] = {};
  for (unsigned i = 0; i < codeLengthCount; ++i)
    codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(bits.Read(3));  // 3 bits
  HuffmanTable codeLengths;
  if (!codeLengths.Build(codeLengthLengths, 19)) return false;
  uint8_t lengths[288 + 32] = {};
  unsigned at = 0;
  while (at < literalCount + distanceCount) {
    bits.Refill();
    const int symbol = codeLengths.Decode(bits);
    if (symbol < 0 || bits.Overrun()) return false;
    unsigned repeat = 1;
    uint8_t value = 0;
    if (symbol < 16) {
      value = static_cast<uint8_t>(symbol);
    } else if (symbol == 16) {
      if (at == 0) return false;
      value = lengths[at - 1];
      repeat = 3 + bits.Read(2);
    } else if (symbol == 17) {
      repeat = 3 + bits.Read(3);
    } else {
      repeat = 11 + bits.Read(7);
    }
    if (at + repeat > literalCount + distanceCount) return false;
    for (unsigned i = 0; i < repeat; ++i) lengths[at++] = value;
  }
  return literals.Build(lengths, literalCount) &&
         distances.Build(lengths + literalCount, distanceCount);
}

bool FixedTables(HuffmanTable& literals, HuffmanTable& distances) {
  uint8_t lengths[288];
  for (unsigned i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  uint8_t distanceLengths[30];
  for (uint8_t& length : distanceLengths) length = 5;
  return literals.Build(lengths, 288) && distances.Build(distanceLengths, 30);
}

}  // namespace

std::optional<DeflateEnd> FindDeflateEnd(const uint8_t* data, size_t size) {
  BitReader bits(data, size);
  HuffmanTable literals, distances;
  for (;;) {
    const size_t blockStart = bits.Position();
    const bool final = bits.Read(1) != 0;
    const unsigned type = bits.Read(2);
    bool ok = false;
    if (type == 0) {
      bits.AlignToByte();
      const uint32_t length = bits.Read(16);
      const uint32_t check = bits.Read(16);
      ok = (length ^ check) == 0xFFFF;
      bits.SkipBytes(length);
    } else if (type == 1) {
      ok = FixedTables(literals, distances) && SkipSymbols(bits, literals, distances);
    } else if (type == 2) {
      ok = ReadDynamicTables(bits, literals, distances) && SkipSymbols(bits, literals, distances);
    }
    if (!ok || bits.Overrun()) return std::nullopt;
    if (final) return DeflateEnd{blockStart, bits.Position()};
  }
}

bool MakeJoinable(uint8_t* stream, size_t& size, size_t capacity) {
  const std::optional<DeflateEnd> end = FindDeflateEnd(stream, size);
  if (!end) return false;
  stream[end->lastBlockBit / 8] &= static_cast<uint8_t>(~(1u << (end->lastBlockBit % 8)));
  size = (end->endBit + 7) / 8;
  const unsigned used = end->endBit % 8;
  if (used != 0) stream[size - 1] &= static_cast<uint8_t>((1u << used) - 1);
  // An empty stored block: 3 header bits of zeros, zeros to the byte boundary, then the
  // lengths 0 and ~0. The header fits in what is left of the last byte when 3 bits are left.
  const bool headerFits = used != 0 && 8 - used >= 3;
  if (size + (headerFits ? 4 : 5) > capacity) return false;
  if (!headerFits) stream[size++] = 0;
  for (const uint8_t byte : {uint8_t{0x00}, uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0xFF}}) {
    stream[size++] = byte;
  }
  return true;
}

}  // namespace rondix
