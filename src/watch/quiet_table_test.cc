/*
 * Drives the table with plain integer times. The tests check that a second touch restarts the
 * quiet time, that the due time is inclusive, that files come out once and in path order, and that
 * forgetting by key or by folder prefix keeps files from being taken.
 */
#include "watch/quiet_table.h"

#include <gtest/gtest.h>

namespace rondix {
namespace {

std::vector<std::string> Keys(const std::vector<std::pair<std::string, WatchedFile>>& due) {
  std::vector<std::string> keys;
  for (const auto& [key, file] : due) keys.push_back(key);
  return keys;
}

// Times are plain numbers: the table is told what time it is.
TEST(QuietTableTest, AFileIsDueOnceItsQuietTimeHasPassedSinceItsLastChange) {
  QuietTable table(200);
  EXPECT_EQ(table.NextDue(), std::nullopt);
  table.Touch("/in/a.tga", {"in/a.tga", ""}, 1000);
  table.Touch("/in/a.tga", {"in/a.tga", ""}, 1150);  // a second write of the same save
  // The second touch replaces the first due time, 1200, with 1150 + 200 = 1350.
  EXPECT_EQ(table.NextDue(), 1350);
  EXPECT_TRUE(table.TakeDue(1349).empty());
  const auto due = table.TakeDue(1350);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].second.shown, "in/a.tga");
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.NextDue(), std::nullopt);
  EXPECT_TRUE(table.TakeDue(5000).empty());  // taken once
}

TEST(QuietTableTest, DueFilesComeInPathOrderAndTheOthersWait) {
  QuietTable table(100);
  table.Touch("/in/c.tga", {}, 0);
  table.Touch("/in/a.tga", {}, 20);
  table.Touch("/in/b.tga", {}, 10);
  table.Touch("/in/late.tga", {}, 90);
  // The due times are c 100, b 110, a 120 and late 190. At 120 the first three are taken, in path
  // order rather than due order.
  EXPECT_EQ(Keys(table.TakeDue(120)),
            (std::vector<std::string>{"/in/a.tga", "/in/b.tga", "/in/c.tga"}));
  EXPECT_EQ(table.NextDue(), 190);
  EXPECT_TRUE(table.Holds("/in/late.tga"));
}

TEST(QuietTableTest, FilesThatWentAwayAreNotTaken) {
  // With a quiet time of 0, each file is due at the time it was touched, so TakeDue(0) takes
  // whatever is left.
  QuietTable table(0);
  table.Touch("/in/a.tga", {}, 0);
  table.Touch("/in/sub/b.tga", {}, 0);
  table.Touch("/in/sub/deeper/c.tga", {}, 0);
  // Shares "/in/sub" but not "/in/sub/", so ForgetBelow("/in/sub/") leaves it in place.
  table.Touch("/in/subway.tga", {}, 0);
  table.Forget("/in/a.tga");
  // A key that was never touched is simply ignored.
  table.Forget("/in/never.tga");
  table.ForgetBelow("/in/sub/");
  EXPECT_EQ(Keys(table.TakeDue(0)), std::vector<std::string>{"/in/subway.tga"});
}

}  // namespace
}  // namespace rondix
