// The picture data libpng writes for a picture with the filters and zlib settings FreeImage's
// PNG save gives it: the very stream FreeImage writes at that level. The writer keeps it when
// it is the smallest, so its best level is never larger than FreeImage's.
#pragma once
#include <cstdint>
#include <vector>

#include "png/png_rows.h"

namespace rondix {

// The zlib stream (header, deflate data, Adler-32) of every row of `rows`, filtered and
// compressed by libpng at zlib `level`. False when a row cannot be read or libpng fails.
// Holds the whole stream: for pictures of one band.
bool LibpngIdat(const PngRows& rows, const PngLayout& layout, int level,
                std::vector<uint8_t>& zlib);

}  // namespace rondix
