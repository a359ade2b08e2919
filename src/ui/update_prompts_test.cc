/*
 * Drives the update prompts with recording callbacks in place of real boxes and network. Each box
 * shown is stored as "kind|title|text" and each opened target is kept. Fetch returns the fixture's
 * `fetched` text and counts its calls. The tests check which single box the interactive check
 * shows for several fetched answers, and how the scheduled check follows "Update Range" and
 * "Update Date" under an injected clock.
 */
#include "ui/update_prompts.h"

#include <gtest/gtest.h>

#include "core/web_links.h"
#include "support/qt_app.h"

namespace rondix {
namespace {

// A fixed current time in seconds, so every date below is a plain sum of days around it.
constexpr int32_t kNow = 1'700'000'000;
constexpr int32_t kDay = 86400;

// Every box the check shows, as "kind|title|text", and what it opened.
class UpdatePromptsTest : public ::testing::Test {
 protected:
  UpdatePromptsTest() {
    fixture::TestApplication();
    ResetSettings(settings, false);
    prompts.ask = [this](QWidget*, const std::string& title, const std::string& text) {
      boxes.push_back("ask|" + title + "|" + text);
      // Answers are used from the front; once they run out, every further question is answered No.
      const bool yes = answers.empty() ? false : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return yes;
    };
    prompts.info = [this](QWidget*, const std::string& title, const std::string& text) {
      boxes.push_back("info|" + title + "|" + text);
    };
    prompts.error = [this](QWidget*, const std::string& title, const std::string& text) {
      boxes.push_back("error|" + title + "|" + text);
    };
    prompts.openExternal = [this](const std::string& target) { opened.push_back(target); };
    prompts.fetch = [this] {
      ++fetches;
      return fetched;
    };
  }

  SettingsStore settings;
  StringTable strings;
  UpdatePrompts prompts;
  std::string fetched;
  std::vector<bool> answers;
  std::vector<std::string> boxes;
  std::vector<std::string> opened;
  int fetches = 0;
};

// The texts the default string table gives for each box; a changed string there changes what these
// tests expect.
const std::string kNewBox =
    "ask|New Update|A new version of Pelloran TGA to PNG is available! Are you ready to download "
    "it right now?";
const std::string kNoBox =
    "info|No Update|There is no update of Pelloran TGA to PNG yet. You're using the most recent "
    "version.";
const std::string kFailBox = "error|Error|Internet connection problems!";
const std::string kAskBox = "ask|Check for Updates|Do you want to check for updates?";

TEST_F(UpdatePromptsTest, InteractiveCheckShowsOneBoxForWhatWasFetched) {
  // For example, "291" shows the new-version box, which opens the home page only on Yes. "290" and
  // "2.9" show the no-new-version box, and an empty text or "<ht" shows the failure box.
  struct Case {
    const char* fetched;
    std::vector<bool> answers;
    std::string box;
    bool opensHomePage;
  } cases[] = {
      {"291", {true}, kNewBox, true}, {"291", {false}, kNewBox, false},
      {"290", {}, kNoBox, false},     {"2.9", {}, kNoBox, false},
      {"", {}, kFailBox, false},      {"<ht", {}, kFailBox, false},
  };
  for (const Case& c : cases) {
    fetched = c.fetched;
    answers = c.answers;
    // Boxes and targets are cleared for each case so every expectation covers one run only;
    // answers are replaced, not appended.
    boxes.clear();
    opened.clear();
    RunInteractiveUpdateCheck(nullptr, strings, prompts);
    EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.fetched;
    EXPECT_EQ(opened, c.opensHomePage ? std::vector<std::string>{HomePageAddress()}
                                      : std::vector<std::string>{})
        << c.fetched;
  }
}

TEST_F(UpdatePromptsTest, ScheduledCheckAsksWhenDueAndStampsTheDateWhateverTheAnswer) {
  // In these tests, range 1 makes a check due more than seven days after the stored date.
  settings.SetInt(setting::kUpdateRange, 1);

  // Due, answered No: no fetch, the date moves to now.
  settings.SetInt(setting::kUpdateDate, kNow - 8 * kDay);
  answers = {false};
  EXPECT_TRUE(RunScheduledUpdateCheck(nullptr, settings, strings, prompts, [] { return kNow; }));
  EXPECT_EQ(boxes, std::vector<std::string>{kAskBox});
  // No fetch happens on No, yet the date is still stamped.
  EXPECT_EQ(fetches, 0);
  EXPECT_EQ(settings.Int(setting::kUpdateDate), kNow);

  // Not due again within the week.
  boxes.clear();
  // Exactly seven days after the stamp is not yet due, so nothing is asked.
  EXPECT_FALSE(
      RunScheduledUpdateCheck(nullptr, settings, strings, prompts, [] { return kNow + 7 * kDay; }));
  EXPECT_TRUE(boxes.empty());

  // Due, answered Yes: the interactive check runs; a failed fetch also moves the date.
  fetched = "";
  answers = {true};
  // One second past seven days is due again.
  EXPECT_TRUE(RunScheduledUpdateCheck(nullptr, settings, strings, prompts,
                                      [] { return kNow + 7 * kDay + 1; }));
  EXPECT_EQ(boxes, (std::vector<std::string>{kAskBox, kFailBox}));
  EXPECT_EQ(fetches, 1);
  // The date moves even though the fetch failed and the failure box was shown.
  EXPECT_EQ(settings.Int(setting::kUpdateDate), kNow + 7 * kDay + 1);
}

TEST_F(UpdatePromptsTest, NeverMeansNoQuestionAndTheDateStays) {
  // Range 5 means never: although kNow is far past the stored 1000, nothing is asked and the date
  // stays.
  settings.SetInt(setting::kUpdateRange, 5);
  settings.SetInt(setting::kUpdateDate, 1000);
  EXPECT_FALSE(RunScheduledUpdateCheck(nullptr, settings, strings, prompts, [] { return kNow; }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(settings.Int(setting::kUpdateDate), 1000);
}

}  // namespace
}  // namespace rondix
