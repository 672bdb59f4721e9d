#pragma once
// A calendar day in UTC, the daily puzzle's name: every device on the same day plays the
// same board. Dates from 1970-01-01 to 9999-12-31.
#include <cstdint>
#include <string>

namespace levelgen {

struct DailyDate {
  int32_t year = 1970, month = 1, day = 1;

  // "YYYY-MM-DD", a real day of the calendar (2027-02-29 is refused).
  static bool Parse(const std::string& text, DailyDate& out, std::string& error);
  std::string Text() const;
  // Days since 1970-01-01, and back.
  int64_t DayNumber() const;
  static DailyDate FromDayNumber(int64_t days);
  // Today in UTC by the system clock: the only place the game reads the calendar.
  static DailyDate TodayUtc();
  // The day the game plays as today: the one fixed by --date (tests, and a player replaying
  // a day), or else TodayUtc().
  static DailyDate Today();
  static void FixToday(const DailyDate& date);
  static void UnfixToday();
  // 20270115: a day as a 32-bit whole number, as the preferences keep it.
  int32_t Key() const { return year * 10000 + month * 100 + day; }
  static bool FromKey(int32_t key, DailyDate& out);

  bool operator==(const DailyDate&) const = default;
};

}  // namespace levelgen
