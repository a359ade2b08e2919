// Loading a huge config.ini: the one-pass reader of LoadSettings against the whole-file model
// (PreferencesFile, group selected and key looked up per setting, as the settings were read
// before). Each load runs in a fresh process; runs alternate so both see the same machine.
//
//   bench_config_load make FILE [MB]      writes junk lines, then the real groups
//   bench_config_load compare FILE [RUNS] medians of CPU time (user+sys) and peak memory
//   bench_config_load load MODE FILE      one load (MODE: selected or model); exit 0 when
//                                         every real setting arrived
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_table.h"
#include "storage/config_file.h"
#include "storage/preferences_file.h"

namespace {

using namespace rondix;

// Values the real groups carry, checked after every load.
struct Expected {
  // The text is compared with AsText of the loaded value, so an integer setting must be written
  // here in plain decimal, as "17".
  SettingName setting;
  const char* text;
};
constexpr Expected kExpected[] = {
    {setting::kLanguage, "de"},
    {setting::kWatermarkText, "the real watermark"},
    {setting::kSolidLeft, "17"},
    {setting::kCleanRecentFiles, "1"},
};

// The junk goes first and the real groups last, so a reader has to get through the whole file
// before every expected value can arrive. Lines cycle through four kinds until at least the
// requested size is written; at 50 MB the target is 52428800 bytes, overshot by less than one
// line. Each "Language =" line follows a "[Junk Group i]" header, so only a reader that keeps to
// the group it wants ignores it.
int Make(const char* path, long megabytes) {
  std::ofstream out(path, std::ios::binary);
  out << "\xEF\xBB\xBF\r\n";
  const long target = megabytes * 1024 * 1024;
  long written = 0;
  for (long i = 0; written < target; ++i) {
    std::string line;
    switch (i % 4) {
      case 0: line = "junk key " + std::to_string(i) + " = some value that nobody reads"; break;
      case 1: line = "; a comment line number " + std::to_string(i); break;
      case 2: line = "[Junk Group " + std::to_string(i) + "]"; break;
      default: line = "Language = not this one " + std::to_string(i); break;
    }
    line += "\r\n";
    out << line;
    written += static_cast<long>(line.size());
  }
  SettingsStore store;
  // Every setting starts from its default; only the kExpected entries are changed. Non-string
  // values go through atoi, which matches how AsText prints integers back.
  ResetSettings(store, false);
  for (const Expected& e : kExpected) {
    if (SettingDefs()[static_cast<size_t>(e.setting.index())].type == SettingType::String) {
      store.SetText(e.setting, e.text);
    } else {
      store.SetInt(e.setting, std::atoi(e.text));
    }
  }
  // SaveSettings writes to store.settingsPath, so the groups go to a side file that is appended to
  // the junk and then removed.
  store.settingsPath = std::string(path) + ".groups";
  if (!SaveSettings(store)) return 1;
  std::ifstream groups(store.settingsPath, std::ios::binary);
  // Three bytes of byte-order mark and two of CRLF: the same five bytes Make already wrote at the
  // top.
  groups.ignore(5);  // its own byte-order mark and empty line
  out << groups.rdbuf();
  std::remove(store.settingsPath.c_str());
  // Only the big file's stream is checked, after the copy, so any failed write into it gives 1.
  return out ? 0 : 1;
}

// The variant holds one of int32_t, std::string or float; a float prints with six decimals, as
// "1.500000".
std::string AsText(const SettingValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return std::to_string(std::get<float>(value));
}

// The exit code is what RunOnce reads: 2 when the file cannot be read, 1 when an expected value
// differs, 0 when all arrive.
int Load(const std::string& mode, const char* path) {
  SettingsStore store;
  store.settingsPath = path;
  if (mode == "selected") {
    if (!LoadSettings(store).read()) return 2;
  } else {
    PreferencesFile file;
    if (!file.OpenForReading(path)) return 2;
    // For every setting in the table, the model selects the group and looks the key up again, with
    // the setting's default as fallback: this repeated lookup is the cost being compared.
    const auto defs = SettingDefs();
    for (size_t i = 0; i < defs.size(); ++i) {
      const SettingDef& def = defs[i];
      // DefaultValue's alternative matches def.type, which the std::get calls below rely on.
      const SettingValue fallback = DefaultValue(def, store.environment);
      file.SelectGroup(def.group);
      if (def.type == SettingType::String) {
        store.SetValue(static_cast<int>(i),
                       file.ReadText(def.key, std::get<std::string>(fallback)));
      } else if (def.type == SettingType::Float) {
        store.SetValue(static_cast<int>(i), file.ReadFloat(def.key, std::get<float>(fallback)));
      } else {
        store.SetValue(static_cast<int>(i), file.ReadInteger(def.key, std::get<int32_t>(fallback)));
      }
    }
  }
  for (const Expected& e : kExpected) {
    const int index = e.setting.index();
    if (AsText(store.Value(index)) != e.text) {
      std::fprintf(stderr, "%s: %s/%s is \"%s\"\n", mode.c_str(),
                   std::string(e.setting.group()).c_str(), std::string(e.setting.key()).c_str(),
                   AsText(store.Value(index)).c_str());
      return 1;
    }
  }
  return 0;
}

struct Sample {
  double cpuMs;
  long kib;
};

// The child re-runs this program in "load" mode, and 127 means the exec failed. wait4 returns the
// child's own resource use: CPU is user plus system seconds and microseconds folded into ms, and
// ru_maxrss is in KiB on Linux. The result is true only for a normal exit with status 0.
bool RunOnce(const char* self, const char* mode, const char* path, Sample& sample) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, "load", mode, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  sample.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  sample.kib = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  // With an even count this takes the lower of the two middle values: four values give index 1.
  return values[(values.size() - 1) / 2];
}

// Within each run the two modes go back to back, so a slower moment of the machine hits both. The
// first failed load ends the whole comparison with 1.
int Compare(const char* path, int runs) {
  const char* modes[] = {"selected", "model"};
  std::vector<double> cpu[2];
  std::vector<long> kib[2];
  for (int run = 0; run < runs; ++run) {
    for (int m = 0; m < 2; ++m) {
      Sample s{};
      // /proc/self/exe names this very binary whatever argv[0] was (Linux only).
      if (!RunOnce("/proc/self/exe", modes[m], path, s)) {
        std::fprintf(stderr, "%s load failed\n", modes[m]);
        return 1;
      }
      cpu[m].push_back(s.cpuMs);
      kib[m].push_back(s.kib);
    }
  }
  std::printf("%-10s %12s %12s\n", "reader", "cpu_ms", "peak_KiB");
  for (int m = 0; m < 2; ++m)
    std::printf("%-10s %12.1f %12ld\n", modes[m], Median(cpu[m]), Median(kib[m]));
  // Ratios below 1 mean the one-pass reader used less than the model.
  std::printf(
      "selected vs model: %.4fx cpu, %.4fx memory (medians of %d runs, every real setting read)\n",
      Median(cpu[0]) / Median(cpu[1]),
      static_cast<double>(Median(kib[0])) / static_cast<double>(Median(kib[1])), runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "make") == 0)
    return Make(argv[2], argc > 3 ? std::atol(argv[3]) : 50);
  if (argc >= 3 && std::strcmp(argv[1], "compare") == 0)
    return Compare(argv[2], argc > 3 ? std::atoi(argv[3]) : 5);
  if (argc >= 4 && std::strcmp(argv[1], "load") == 0) return Load(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: bench_config_load make FILE [MB] | compare FILE [RUNS] | load MODE FILE\n");
  return 2;
}
