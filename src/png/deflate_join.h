// Joins raw deflate streams compressed separately (libdeflate cannot stop and resume a
// stream) into one stream that decodes to the concatenated data, so the bands of a big
// picture can be compressed on several cores and still form one PNG data stream.
//
// Every stream but the last has the final flag of its last block cleared and ends with an
// empty stored block, which brings it to a byte boundary where the next stream begins. To
// find its last block, a stream is walked block by block (Huffman codes decoded, nothing
// written out): a few milliseconds per MiB of compressed data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace rondix {

struct DeflateEnd {
  size_t lastBlockBit = 0;  // where the header of the final block starts
  size_t endBit = 0;        // just after the final block's end code
};

// Null when the data is not one complete raw deflate stream.
std::optional<DeflateEnd> FindDeflateEnd(const uint8_t* data, size_t size);

// Rewrites a complete stream in place so that another stream may follow it; it grows by at
// most 5 bytes, which `capacity` must leave room for.
bool MakeJoinable(uint8_t* stream, size_t& size, size_t capacity);

}  // namespace rondix
