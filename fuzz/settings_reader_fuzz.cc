// The group-and-key file reader (config.ini and profiles): parsing any bytes and writing the
// model back is stable, and the one-pass reader of config.ini finds exactly what the
// whole-file model finds, however the bytes arrive.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "fuzz/check.h"
#include "storage/preferences_file.h"
#include "storage/selected_keys.h"

namespace {

constexpr rondix::KeyName kKeys[] = {
    {"General", "CFG"},
    {"General", "Language"},
    {"Window", "X"},
    {"Watermark", "Text"},
    {"a", "b"},
    {"a", "b c"},
    {"CLI", "--flip-vertical"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  rondix::PreferencesFile model;
  model.Parse(bytes);
  const std::string written = model.Serialize();
  rondix::PreferencesFile again;
  again.Parse(written);
  FUZZ_CHECK(again.Serialize() == written);

  // Fed in two parts, split where the first byte says.
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);
  rondix::SelectedKeysReader reader(kKeys);
  reader.Feed(bytes.substr(0, split));
  reader.Feed(bytes.substr(split));
  reader.Finish();
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    model.SelectGroup(kKeys[i].group);
    const std::string absent =
        "\x01"
        "absent";
    const std::string expected = model.ReadText(kKeys[i].key, absent);
    const std::optional<std::string>& found = reader.values()[i];
    FUZZ_CHECK(found.has_value() == (expected != absent));
    if (found) FUZZ_CHECK(std::string(rondix::TrimBlanks(*found)) == expected);
  }

  // Every key of the first section, as profiles iterate them.
  model.SelectGroup("CLI");
  model.ExamineKeys();
  while (model.NextKey()) {
    (void)model.KeyName();
    (void)model.KeyValue();
  }
  return 0;
}
