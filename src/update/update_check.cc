/*
 * Decides when the scheduled update check is due from the stored range and date, runs it and
 * stamps the date, and turns the fetched characters into the box to show. RunScheduledCheck goes
 * through UpdateCheckDue, which gets its interval from UpdateIntervalDays; InteractiveCheckBox
 * rests on LeadingNumber.
 */
#include "update/update_check.h"

#include <limits>

#include "core/product.h"

namespace rondix {

int UpdateIntervalDays(int32_t updateRange) {
  constexpr int kDays[] = {1, 7, 30, 90, 180};
  // Any range outside 0 to 4 gets 30 days, range 5 included; UpdateCheckDue turns 5 away before it
  // asks.
  if (updateRange >= 0 && updateRange < static_cast<int32_t>(std::size(kDays))) {
    return kDays[updateRange];
  }
  return 30;
}

bool UpdateCheckDue(int32_t updateRange, int64_t updateDate, int64_t now) {
  if (updateRange == kUpdateRangeNever) return false;
  // Strictly later: with range 0 and date D, now D + 86400 is not due, and D + 86401 is.
  return now > updateDate + UpdateIntervalDays(updateRange) * kSecondsPerDay;
}

bool RunScheduledCheck(SettingsStore& settings, const LocalClock& clock,
                       const std::function<void()>& askAndCheck) {
  const int32_t now = static_cast<int32_t>(LocalNow(clock));
  if (!UpdateCheckDue(settings.Int(setting::kUpdateRange), settings.Int(setting::kUpdateDate),
                      now)) {
    return false;
  }
  if (askAndCheck) askAndCheck();
  // The time after the question: the answer may have taken a while.
  settings.SetInt(setting::kUpdateDate, static_cast<int32_t>(LocalNow(clock)));
  return true;
}

std::string UpdateUserAgent() { return TitleText(); }

int64_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stops taking digits once one more could pass the int64 range, and keeps the value read so
    // far.
    if (value > std::numeric_limits<int64_t>::max() / 10 - 1) break;  // far beyond any version
    value = value * 10 + (text[i] - '0');
  }
  // A sign with no digits after it, as in "-", gives 0.
  return negative ? -value : value;
}

UpdateBox InteractiveCheckBox(std::string_view fetched, int ownVersion) {
  const int64_t latest = LeadingNumber(fetched);
  // 0 covers empty text, text without leading digits ("<ht") and "000". "2.9" reads as 2, which is
  // not above 290, so it gives no new version.
  if (latest == 0) return {UpdateBoxKind::Failure, "Error", "Internet connection problems"};
  if (latest > ownVersion) return {UpdateBoxKind::NewVersion, "New Update", "New Update Text"};
  return {UpdateBoxKind::NoNewVersion, "No Update", "No Update Text"};
}

}  // namespace rondix
