/*
 * Checks that SideBySide runs each part exactly once for zero, one, two and five parts, counting
 * with atomics because the parts run on different threads.
 */
#include "png/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace rondix {
namespace {

TEST(SideBySide, EveryPartRunsOnce) {
  for (const size_t parts : {size_t{0}, size_t{1}, size_t{2}, size_t{5}}) {
    std::vector<std::atomic<int>> runs(parts);
    SideBySide(parts, [&](size_t part) { ++runs[part]; });
    for (size_t part = 0; part < parts; ++part) EXPECT_EQ(runs[part], 1) << parts << " parts";
  }
}

}  // namespace
}  // namespace rondix
