/*
 * Checks loading and saving of config.ini against a fresh temporary folder, with XDG_CONFIG_HOME
 * pointed into it and restored afterwards. MakeStore fixes the clock and desktop size so that
 * defaults which depend on them stay stable. Load writes the given bytes, loads them and expects a
 * full read. Several tests compare against a checked-in defaults file, so any change to the write
 * order, the group list or a default shows up as a byte difference.
 */
#include "storage/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "core/settings_table.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

// The fixed clock: a key absent from the file, such as Update Date, is expected to read as exactly
// this value.
constexpr int32_t kNow = 1700000000;

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "rondix-config-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    // The previous value is kept so TearDown can restore or unset it, because SettingsPath reads
    // the variable directly.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedXdg_ = old;
    setenv("XDG_CONFIG_HOME", (folder_ / "xdg").c_str(), 1);
  }
  void TearDown() override {
    if (savedXdg_) {
      setenv("XDG_CONFIG_HOME", savedXdg_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    // Runs after the environment is restored, so removal does not depend on the variable.
    fs::remove_all(folder_);
  }

  // A store with a fixed clock and a 1920x1080 desktop, reading and writing config.ini in
  // the test's own folder.
  SettingsStore MakeStore() const {
    SettingsStore store;
    store.environment.now = [] { return kNow; };
    store.environment.desktopSize = [] {
      return std::optional<DesktopSize>(DesktopSize{1920, 1080});
    };
    // The path is set directly, so most tests bypass SettingsPath and its folder creation.
    store.settingsPath = ConfigPath();
    return store;
  }
  std::string ConfigPath() const { return (folder_ / "config.ini").string(); }
  void WriteConfig(std::string_view bytes) const {
    // Binary mode lets "\n" endings in the test inputs reach the reader unchanged.
    std::ofstream(ConfigPath(), std::ios::binary) << bytes;
  }
  std::string ReadConfig() const { return ReadBytes(ConfigPath()); }
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  SettingsStore Load(std::string_view bytes) const {
    WriteConfig(bytes);
    SettingsStore store = MakeStore();
    // EXPECT rather than ASSERT, so a failed read is reported and the caller still gets the store.
    EXPECT_TRUE(LoadSettings(store).read());
    return store;
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    // Sorted, so tests can check by plain comparison that no stray or half-written file remains
    // beside config.ini.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::optional<std::string> savedXdg_;
};

TEST_F(ConfigFileTest, DefaultsAreWrittenByteForByte) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  ASSERT_TRUE(SaveSettings(store));
  // Any change to the defaults, the key order or the formatting shows up as a byte difference from
  // the checked-in file.
  EXPECT_EQ(ReadConfig(),
            ReadBytes(fs::path(RONDIX_SOURCE_DIR) / "src/storage/testdata/config_defaults.ini"));
}

TEST_F(ConfigFileTest, SkipUpToDateHasAKeyOfItsOwnWrittenOnlyWhenOn) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  store.skipUpToDate = true;
  ASSERT_TRUE(SaveSettings(store));
  const std::string on = ReadConfig();
  const std::string defaults =
      ReadBytes(fs::path(RONDIX_SOURCE_DIR) / "src/storage/testdata/config_defaults.ini");
  // The table's settings come first, unchanged; the key follows in a group of its own.
  EXPECT_EQ(on.substr(0, defaults.size()), defaults);
  // Lines end with CRLF, and key and value are separated by " = ".
  EXPECT_NE(on.find("[Desktop]\r\nSkip Up-to-Date Files = 1\r\n"), std::string::npos);
  EXPECT_TRUE(Load(on).skipUpToDate);
  // Cutting at the length of the defaults removes the Desktop group, whose absence must read as
  // off.
  const std::string off = on.substr(0, defaults.size());
  EXPECT_FALSE(Load(off).skipUpToDate);
}

TEST_F(ConfigFileTest, TheListWindowHeightHasAKeyOfItsOwnWrittenOnlyWhenSet) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  store.listHeight = 150;
  ASSERT_TRUE(SaveSettings(store));
  const std::string set = ReadConfig();
  const std::string defaults =
      ReadBytes(fs::path(RONDIX_SOURCE_DIR) / "src/storage/testdata/config_defaults.ini");
  EXPECT_EQ(set.substr(0, defaults.size()), defaults);
  EXPECT_NE(set.find("[Desktop]\r\nList Window Height = 150\r\n"), std::string::npos);
  EXPECT_EQ(Load(set).listHeight, 150);
  // An absent height reads as 0, which is also the value that keeps the key from being written.
  EXPECT_EQ(Load(set.substr(0, defaults.size())).listHeight, 0);
}

TEST_F(ConfigFileTest, TheWorkersHaveAKeyOfTheirOwnWrittenOnlyWhenNotAutomatic) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  store.workers = 3;
  ASSERT_TRUE(SaveSettings(store));
  const std::string set = ReadConfig();
  const std::string defaults =
      ReadBytes(fs::path(RONDIX_SOURCE_DIR) / "src/storage/testdata/config_defaults.ini");
  EXPECT_EQ(set.substr(0, defaults.size()), defaults);
  EXPECT_NE(set.find("[Desktop]\r\nWorkers = 3\r\n"), std::string::npos);
  EXPECT_EQ(Load(set).workers, 3);
  EXPECT_EQ(Load(set.substr(0, defaults.size())).workers, 0);  // Automatic
  // A number from elsewhere is kept within what the desktop offers.
  EXPECT_EQ(Load(defaults + "[Desktop]\r\nWorkers = 5000\r\n").workers, kMaxDesktopWorkers);
  // A negative count is clamped to 0, the automatic value.
  EXPECT_EQ(Load(defaults + "[Desktop]\r\nWorkers = -2\r\n").workers, 0);
}

TEST_F(ConfigFileTest, ThePreviewWindowHasAKeyOfItsOwnWrittenOnlyWhenShown) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  store.previewShown = true;
  store.listHeight = 40;
  ASSERT_TRUE(SaveSettings(store));
  const std::string shown = ReadConfig();
  const std::string defaults =
      ReadBytes(fs::path(RONDIX_SOURCE_DIR) / "src/storage/testdata/config_defaults.ini");
  EXPECT_EQ(shown.substr(0, defaults.size()), defaults);
  // Within Desktop the keys follow SaveSettings' order, so the list height comes before the
  // preview flag.
  EXPECT_NE(shown.find("[Desktop]\r\nList Window Height = 40\r\nPreview Window = 1\r\n"),
            std::string::npos);
  const SettingsStore back = Load(shown);
  EXPECT_TRUE(back.previewShown);
  EXPECT_EQ(back.listHeight, 40);
  EXPECT_FALSE(Load(shown.substr(0, defaults.size())).previewShown);
}

TEST_F(ConfigFileTest, FirstStartCreatesTheFoldersAndUsesDefaults) {
  const std::string path = SettingsPath();
  EXPECT_EQ(path, (folder_ / "xdg/Pelloran/rondix/").string());
  // SettingsPath creates every missing level beneath the temporary folder.
  EXPECT_TRUE(fs::is_directory(path));

  SettingsStore store = MakeStore();
  store.settingsPath = path + std::string(kSettingsFileName);
  // There is no file yet, so read() is false, yet the store holds the reset defaults.
  EXPECT_FALSE(LoadSettings(store).read());
  // After a reset CFG is the current version, so the Migrate call on the defaults path changes
  // nothing.
  EXPECT_EQ(store.Int(setting::kCfg), 19);
  EXPECT_EQ(store.Int(setting::kKeepAspectRatio), 1);
  // ResetSettings gives 705 here, not the reader fallback of 100.
  EXPECT_EQ(store.Int(setting::kWindowX), 705);
  EXPECT_EQ(store.Text(setting::kFilenameMask), "%filename%.%ext%");

  ASSERT_TRUE(SaveSettings(store));
  // 16 bytes cover the mark (3 bytes), a blank line (2) and "[General]\r\n" (11).
  EXPECT_EQ(ReadBytes(store.settingsPath).substr(0, 16), "\xEF\xBB\xBF\r\n[General]\r\n");
}

TEST_F(ConfigFileTest, SettingsPathFallsBackToHomeConfig) {
  // HOME is saved and restored here because TearDown restores only XDG_CONFIG_HOME.
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  // With XDG_CONFIG_HOME unset, SettingsPath falls back to HOME.
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (folder_ / "home").c_str(), 1);
  EXPECT_EQ(SettingsPath(), (folder_ / "home/.config/Pelloran/rondix/").string());
  EXPECT_TRUE(fs::is_directory(folder_ / "home/.config/Pelloran/rondix"));
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(ConfigFileTest, SaveAndLoadRoundTrip) {
  SettingsStore saved = MakeStore();
  ResetSettings(saved, false);
  // The values cover several types and edge cases: a negative window X, a negative algorithm, a
  // float gamma, UTF-8 in a text and a tab inside a text.
  saved.SetInt(setting::kUpdateRange, 4);
  saved.SetInt(setting::kWindowX, -20);
  saved.SetInt(setting::kWindowMaximized, 1);
  saved.SetText(setting::kUiTheme, "dark");
  saved.SetText(setting::kOutputFormat, "png");
  saved.SetInt(setting::kPngCompression, 3);
  saved.SetInt(setting::kPngInterlaced, 1);
  saved.SetInt(setting::kKeepAspectRatio, 0);
  saved.SetInt(setting::kImageResizeAlgorithm, -3);
  saved.SetFloat(setting::kImageGamma, 0.35f);
  saved.SetInt(setting::kImageBrightness, -100);
  saved.SetText(setting::kSolidTopColor, "FF8000");
  saved.SetText(setting::kWatermarkText, "caf\xC3\xA9 %filename%");
  saved.SetText(setting::kWatermarkImage, "/pictures/logo.png");
  saved.SetInt(setting::kWatermarkImageRotation, 90);
  saved.SetInt(setting::kImageRotation, 45);
  saved.SetInt(setting::kCustomTimestamp, 1234567890);
  saved.SetText(setting::kRecentOutFolders, "/a\t/b c");
  saved.SetText(setting::kRecentFiles, "/x.tga");
  saved.SetInt(setting::kCleanRecentFiles, 1);
  ASSERT_TRUE(SaveSettings(saved));

  SettingsStore loaded = MakeStore();
  ASSERT_TRUE(LoadSettings(loaded).read());
  // Every table setting is compared, so one that does not survive a write and a read fails with
  // its group and key.
  for (size_t i = 0; i < SettingDefs().size(); ++i) {
    EXPECT_EQ(loaded.Value(static_cast<int>(i)), saved.Value(static_cast<int>(i)))
        << SettingDefs()[i].group << "/" << SettingDefs()[i].key;
  }
  // Saving what was loaded gives the same bytes again.
  const std::string first = ReadConfig();
  // A second save must reproduce the file exactly, so floats and texts keep their form across one
  // round.
  ASSERT_TRUE(SaveSettings(loaded));
  EXPECT_EQ(ReadConfig(), first);
}

struct MigrationCase {
  const char* name;
  std::string_view file;
  std::string_view mask;  // expected "Filename Mask"
  int32_t rawLoadAs;
  int32_t psdColorMode;
  int32_t tiffColorMode;
};

TEST_F(ConfigFileTest, MigratesOlderFiles) {
  // With no CFG the version reads as 0 and every step runs. CFG 11 skips the mask step, CFG 14
  // skips the load-as step too, and CFG 19 runs none. Old keys are matched by group as well as
  // name. The inputs use "\n" endings.
  const MigrationCase cases[] = {
      {"no CFG: every migration",
       "[Advanced]\nFilename Mask = %filename%\n[Input]\nRAW Load As = 1\nPSD Color Model = 2\n"
       "[Output]\nTIFF Color Model = 1\n",
       "%filename%.%ext%", 3, 2, 1},
      {"CFG 19: none",
       "[General]\nCFG = 19\n[Advanced]\nFilename Mask = %filename%\n[Input]\nRAW Load As = 1\n"
       "PSD Color Model = 2\n[Output]\nTIFF Color Model = 1\n",
       "%filename%", 1, 0, 0},
      {"CFG 11: load-as and colour model only",
       "[General]\nCFG = 11\n[Advanced]\nFilename Mask = %filename%\n[Input]\nRAW Load As = 1\n"
       "PSD Color Model = 2\n",
       "%filename%", 3, 2, 0},
      {"CFG 14: colour model only",
       "[General]\nCFG = 14\n[Input]\nRAW Load As = 1\n[Output]\nTIFF Color Model = 1\n",
       "%filename%.%ext%", 1, 0, 1},
      {"mask test is case-sensitive",
       "[General]\nCFG = 10\n[Advanced]\nFilename Mask = %filename%.%EXT%\n",
       "%filename%.%EXT%.%ext%", 0, 0, 0},
      {"mask with ext kept, load-as 0 kept, model 0 ignored",
       "[General]\nCFG = 1\n[Advanced]\nFilename Mask = out_%ext%\n[Input]\nPSD Color Mode = 1\n"
       "PSD Color Model = 0\n",
       "out_%ext%", 0, 1, 0},
      {"model in the wrong group ignored",
       "[Output]\nPSD Color Model = 2\n[Input]\nTIFF Color Model = 1\n", "%filename%.%ext%", 0, 0,
       0},
  };
  for (const MigrationCase& c : cases) {
    // Each case starts from a new store and file, so no case depends on the one before.
    SettingsStore store = Load(c.file);
    EXPECT_EQ(store.Text(setting::kFilenameMask), c.mask) << c.name;
    EXPECT_EQ(store.Int(setting::kRawLoadAs), c.rawLoadAs) << c.name;
    EXPECT_EQ(store.Int(setting::kPsdColorMode), c.psdColorMode) << c.name;
    EXPECT_EQ(store.Int(setting::kTiffColorMode), c.tiffColorMode) << c.name;
  }
}

TEST_F(ConfigFileTest, MissingKeysTakeTheReaderDefaults) {
  SettingsStore store = Load("[General]\nLanguage = en\n");
  // CFG, absent here, reads as 0 from the reader table, so this file went through every migration.
  EXPECT_EQ(store.Int(setting::kCfg), 0);
  EXPECT_EQ(store.Int(setting::kWindowX), 100);
  EXPECT_EQ(store.Int(setting::kWindowY), 100);
  // Window width is not in the reader table, so it takes DefaultValue.
  EXPECT_EQ(store.Int(setting::kWindowWidth), 510);
  EXPECT_EQ(store.Int(setting::kUpdateDate), kNow);
  EXPECT_EQ(store.Int(setting::kKeepAspectRatio), 1);
  EXPECT_EQ(store.Int(setting::kJpgQuality), 95);
  EXPECT_EQ(store.Text(setting::kInputFormat), "tga");
  EXPECT_EQ(store.Text(setting::kOutputFormat), "png");
  EXPECT_FLOAT_EQ(store.Float(setting::kImageGamma), 1.0f);
}

struct ValueCase {
  std::string_view file;
  SettingName setting;
  int32_t expected;
};

TEST_F(ConfigFileTest, NumbersAreReadByTheirType) {
  // Out Folders Number is a byte setting, so 300 and 200 wrap to 44 and -56. "7px" gives its
  // leading number. Image Width saturates at the int32 limits. Group and key names match whatever
  // their case. The same key name in two groups stays separate.
  const ValueCase cases[] = {
      {"[Advanced]\nOut Folders Number = 300\n", setting::kOutFoldersNumber, 44},
      {"[Advanced]\nOut Folders Number = 200\n", setting::kOutFoldersNumber, -56},
      {"[Advanced]\nOut Folders Number = abc\n", setting::kOutFoldersNumber, 0},
      {"[Interface]\nUI Size = abc\n", setting::kUiSize, 0},
      {"[Interface]\nUI Size = 7px\n", setting::kUiSize, 7},
      {"[Transform]\nImage Width = 99999999999\n", setting::kImageWidth, INT32_MAX},
      {"[Transform]\nImage Width = -99999999999\n", setting::kImageWidth, INT32_MIN},
      {"[general]\ncfg = 19\n", setting::kCfg, 19},
      {"[GENERAL]\nSAVE WINDOW POSITION = 0\n", setting::kSaveWindowPosition, 0},
      {"[Watermark]\nImage Rotation = 30\n[Transform]\nImage Rotation = 60\n",
       setting::kWatermarkImageRotation, 30},
      {"[Watermark]\nImage Rotation = 30\n[Transform]\nImage Rotation = 60\n",
       setting::kImageRotation, 60},
  };
  for (const ValueCase& c : cases) {
    SettingsStore store = Load(c.file);
    EXPECT_EQ(store.Int(c.setting), c.expected) << c.file;
  }
}

struct TextCase {
  const char* name;
  std::string_view file;
  std::string_view expected;  // "Text" of "Watermark"
};

TEST_F(ConfigFileTest, TextsAreReadAsWritten) {
  // Input without the mark is taken as Latin-1 and converted to UTF-8, so UTF-8 bytes without it
  // become two characters each. A group repeated later in the file is not read again, and of two
  // equal keys the first counts; the "second section" case therefore keeps the default text.
  const TextCase cases[] = {
      {"trailing blanks dropped", "[Watermark]\nText = hello  \n", "hello"},
      {"latin-1 without mark", "[Watermark]\nText = caf\xE9\n", "caf\xC3\xA9"},
      {"utf-8 without mark gives two wrong characters", "[Watermark]\nText = caf\xC3\xA9\n",
       "caf\xC3\x83\xC2\xA9"},
      {"utf-8 with mark", "\xEF\xBB\xBF\r\n[Watermark]\r\nText = caf\xC3\xA9\r\n", "caf\xC3\xA9"},
      {"case-insensitive names", "[watermark]\ntext = lower\n", "lower"},
      {"second section ignored", "[Watermark]\nFont = A\n[Frame]\n[Watermark]\nText = later\n",
       "Converted with Pelloran TGA to PNG"},
      {"first key wins", "[Watermark]\nText = one\nText = two\n", "one"},
  };
  for (const TextCase& c : cases) {
    SettingsStore store = Load(c.file);
    EXPECT_EQ(store.Text(setting::kWatermarkText), c.expected) << c.name;
  }
}

TEST_F(ConfigFileTest, WindowGroupIsEmptyWithoutSavedPosition) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  store.SetInt(setting::kSaveWindowPosition, 0);
  ASSERT_TRUE(SaveSettings(store));
  const std::string text = ReadConfig();
  // With position saving off, the Window group holds only its closing "; " line.
  EXPECT_NE(text.find("Save Window Position = 0\r\n; \r\n[Window]\r\n; \r\n[Interface]\r\n"),
            std::string::npos);
}

TEST_F(ConfigFileTest, KeysOfOtherFormatsAreReadButNotWritten) {
  // JPG Quality is a table setting, so it is read. The save writes no JPG key, and it drops the
  // unknown Legacy group too.
  SettingsStore store =
      Load("[General]\nCFG = 19\n[Output]\nJPG Quality = 80\nPNG BPP = 24\n[Legacy]\nold = 1\n");
  EXPECT_EQ(store.Int(setting::kJpgQuality), 80);
  ASSERT_TRUE(SaveSettings(store));
  const std::string text = ReadConfig();
  EXPECT_EQ(text.find("JPG"), std::string::npos);
  EXPECT_EQ(text.find("Legacy"), std::string::npos);
  EXPECT_NE(text.find("[Output]\r\nFormat = png\r\nPNG BPP = 24\r\nPNG Compression = 0\r\n"
                      "PNG Interlaced = 0\r\n; \r\n[Transform]\r\n"),
            std::string::npos);
  // The Input group gets only its Format key here; no row of the input family table is written.
  EXPECT_NE(text.find("[Input]\r\nFormat = tga\r\n; \r\n[Output]"), std::string::npos);
}

TEST_F(ConfigFileTest, CfgIsAlwaysWrittenAsCurrent) {
  SettingsStore store = Load("[General]\nCFG = 3\n");
  // The store keeps the CFG that was read; only the file gets the current version.
  EXPECT_EQ(store.Int(setting::kCfg), 3);
  ASSERT_TRUE(SaveSettings(store));
  EXPECT_NE(ReadConfig().find("[General]\r\nCFG = 19\r\n"), std::string::npos);
}

TEST_F(ConfigFileTest, GammaSpecialValues) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (float gamma : {kInf, -kInf}) {
    SettingsStore store = MakeStore();
    ResetSettings(store, false);
    store.SetFloat(setting::kImageGamma, gamma);
    ASSERT_TRUE(SaveSettings(store));
    // Infinities are written with an explicit sign and NaN as "NaN"; reading also accepts other
    // letter cases.
    EXPECT_NE(ReadConfig().find(gamma > 0 ? "Image Gamma = +Infinity\r\n"
                                          : "Image Gamma = -Infinity\r\n"),
              std::string::npos);
    SettingsStore loaded = MakeStore();
    ASSERT_TRUE(LoadSettings(loaded).read());
    EXPECT_EQ(loaded.Float(setting::kImageGamma), gamma);
  }
  SettingsStore store = MakeStore();
  ResetSettings(store, false);
  store.SetFloat(setting::kImageGamma, std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(SaveSettings(store));
  EXPECT_NE(ReadConfig().find("Image Gamma = NaN\r\n"), std::string::npos);
  EXPECT_TRUE(std::isnan(Load("[Adjustment]\nImage Gamma = nan\n").Float(setting::kImageGamma)));
  EXPECT_EQ(Load("[Adjustment]\nImage Gamma = +INFINITY\n").Float(setting::kImageGamma), kInf);
  EXPECT_FLOAT_EQ(Load("[Adjustment]\nImage Gamma = 2.2\n").Float(setting::kImageGamma), 2.2f);
}

TEST_F(ConfigFileTest, FailedSaveLeavesTheOldFile) {
  SettingsStore store = MakeStore();
  ResetSettings(store, false);

  // The folder is a regular file: nothing can be created there, root or not.
  std::ofstream(folder_ / "notafolder") << "x";
  // The path runs through a regular file, so creating the file fails whoever runs the test.
  store.settingsPath = (folder_ / "notafolder/config.ini").string();
  EXPECT_FALSE(SaveSettings(store));

  // A write that fails half-way (file size limit; applies to root too).
  WriteConfig("old contents");
  store.settingsPath = ConfigPath();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead of
  // ending the test process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 256 bytes is less than a full settings file, so the write stops part-way.
  small.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = SaveSettings(store);
  // The limit and the handler are restored before any check, so a failing check cannot leave them
  // in place.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadConfig(), "old contents");
  // No partial or temporary file is left beside config.ini.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"config.ini", "notafolder"}));

  // And once writing works again the file is replaced whole.
  ASSERT_TRUE(SaveSettings(store));
  EXPECT_EQ(ReadConfig().substr(0, 5), "\xEF\xBB\xBF\r\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"config.ini", "notafolder"}));
}

// A file that exists but cannot be read keeps every setting it holds: nothing saves over it.
TEST_F(ConfigFileTest, UnreadableFileIsNeverSavedOver) {
  // The file is large enough that reading takes several calls, so a failure on the second call
  // happens part-way through.
  const std::string bytes = "[General]\r\nLanguage = de\r\n" + std::string(100000, ';') + "\r\n";
  for (int failingCall : {1, 2}) {  // at once, or part-way
    WriteConfig(bytes);
    SettingsStore store = MakeStore();
    int calls = 0;
    // The hook fails exactly one call with EIO and passes every other call to read.
    store.environment.readFile = [&](int fd, void* buffer, size_t size) -> ssize_t {
      if (++calls == failingCall) {
        errno = EIO;
        return -1;
      }
      return read(fd, buffer, size);
    };
    const SettingsLoad load = LoadSettings(store);
    EXPECT_EQ(load.state, SettingsFileState::Unreadable);
    EXPECT_EQ(load.refusal.error, EIO);
    EXPECT_TRUE(store.settingsFileUnreadable);
    EXPECT_EQ(store.Text(setting::kLanguage), "en");  // the defaults, as for a missing file
    EXPECT_EQ(store.Int(setting::kKeepAspectRatio), 1);
    // The unreadable flag stops the save before anything is written.
    EXPECT_FALSE(SaveSettings(store));
    EXPECT_EQ(ReadConfig(), bytes);
    // Nothing was created beside the file either.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"config.ini"});
  }

  // A missing file is no reason to hold back: the first save creates it.
  fs::remove(ConfigPath());
  SettingsStore fresh = MakeStore();
  // A missing file is Missing, not Unreadable, so the flag stays clear.
  EXPECT_EQ(LoadSettings(fresh).state, SettingsFileState::Missing);
  EXPECT_FALSE(fresh.settingsFileUnreadable);
  EXPECT_TRUE(SaveSettings(fresh));
}

// A pipe would hold the open until someone writes to it and a device would be read forever:
// both are refused at once, and saving never replaces them.
TEST_F(ConfigFileTest, OnlyARegularFileIsRead) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  };
  // Each case puts something other than a regular file at the path; the link case shows the check
  // applies to the file a link points to.
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(ConfigPath());
    c.make(ConfigPath());
    SettingsStore store = MakeStore();
    const SettingsLoad load = LoadSettings(store);
    EXPECT_EQ(load.state, SettingsFileState::Unreadable) << c.what;
    EXPECT_EQ(FileRefusalText(load.refusal), "not a regular file") << c.what;
    // The refusal marks the file unreadable, so saving never replaces it.
    EXPECT_FALSE(SaveSettings(store)) << c.what;
  }
  fs::remove_all(ConfigPath());
}

// Junk before the real groups costs reading time only: every real setting arrives.
TEST_F(ConfigFileTest, JunkBeforeTheGroupsIsPassedOver) {
  std::string bytes = "\xEF\xBB\xBF\r\n";
  // The 20000 lines cycle through a key outside any known group, an unknown group and a comment.
  // None of them is in KeysRead, so the reader passes over them all.
  for (int i = 0; i < 20000; ++i) {
    bytes += i % 3 == 0   ? "junk line " + std::to_string(i) + " = with a value\r\n"
             : i % 3 == 1 ? "[Junk " + std::to_string(i) + "]\r\n"
                          : "; comment\r\n";
  }
  bytes +=
      "[Watermark]\r\nText = real text\r\n[Frame]\r\nSolid Left = 12\r\n"
      "[Adjustment]\r\nImage Gamma = 1.5\r\n";
  const SettingsStore store = Load(bytes);
  EXPECT_EQ(store.Text(setting::kWatermarkText), "real text");
  EXPECT_EQ(store.Int(setting::kSolidLeft), 12);
  EXPECT_FLOAT_EQ(store.Float(setting::kImageGamma), 1.5f);

  // The save writes the compact file: the junk is gone.
  ASSERT_TRUE(SaveSettings(store));
  const std::string saved = ReadConfig();
  EXPECT_EQ(saved.find("junk"), std::string::npos);
  // The save holds only table keys in table order, so Do Watermark comes before Text.
  EXPECT_NE(saved.find("[Watermark]\r\nDo Watermark = 0\r\nText = real text\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace rondix
