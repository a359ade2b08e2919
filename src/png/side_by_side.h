// Runs the parts of one job at the same time: part 0 on the calling thread, every other part
// on a thread of its own. A part whose thread cannot be started runs on the calling thread
// as well, so the job still completes, only later.
#pragma once
#include <cstddef>
#include <functional>

namespace rondix {

void SideBySide(size_t parts, const std::function<void(size_t part)>& work);

}  // namespace rondix
