/*
 * Counts the processors online and keeps the count between 1 and `limit`; a failed count gives 1.
 */
#include "platform/processors.h"

#include <unistd.h>

#include <algorithm>

namespace rondix {

int32_t OnlineProcessors(int32_t limit) {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int32_t>(std::clamp<long>(count, 1, std::max(limit, 1))) : 1;
}

}  // namespace rondix
