// How many files a run converts side by side when nobody says.
#pragma once
#include <cstdint>

namespace rondix {

// The processors online now, at least 1 and at most `limit`.
int32_t OnlineProcessors(int32_t limit);

}  // namespace rondix
