// The update check's answer: any response gives at most three characters and one of the
// three boxes; any address splits into parts or is refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "update/http_fetch.h"
#include "update/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // At most what the response buffer holds.
  const std::string response(bytes.substr(0, rondix::kResponseBufferSize));
  const std::string fetched = rondix::FirstCharactersOfBody(response);
  FUZZ_CHECK(fetched.size() <= 3);
  (void)rondix::InteractiveCheckBox(fetched, 290);
  (void)rondix::LeadingNumber(bytes);

  const rondix::AddressParts parts = rondix::SplitAddress(bytes);
  if (parts.valid) {
    FUZZ_CHECK(!parts.host.empty() && parts.port >= 1 && parts.port <= 65535);
    FUZZ_CHECK(!parts.path.empty() && parts.path[0] == '/');
    (void)rondix::BuildRequest(parts, rondix::UpdateUserAgent());
  }
  return 0;
}
