/*
 * Starts a thread for each part from 1 up, then runs part 0 and any part whose thread failed to
 * start on the caller, and joins every helper before returning.
 */
#include "png/side_by_side.h"

#include <system_error>
#include <thread>
#include <vector>

namespace rondix {

void SideBySide(size_t parts, const std::function<void(size_t part)>& work) {
  std::vector<std::thread> helpers;
  std::vector<size_t> left;  // parts no thread could be started for
  for (size_t part = 1; part < parts; ++part) {
    try {
      helpers.emplace_back(work, part);
    } catch (const std::system_error&) {
      left.push_back(part);
    }
  }
  if (parts > 0) work(0);
  for (size_t part : left) work(part);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace rondix
