/*
 * Converts calendar days between text, an eight-digit key and a count of days. Text and keys are
 * read into a local date that is copied out only after the range check, so a refused input leaves
 * the caller's date unchanged. Today comes from the clock unless a day has been fixed, a choice
 * shared by the whole process.
 */
#include "levelgen/DailyDate.h"

#include <chrono>
#include <cstdio>

namespace levelgen {
namespace {

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t DaysInMonth(int32_t y, int32_t m) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month is tested before the day because DaysInMonth indexes its table with it; month 13 would
// read past the end.
bool Valid(const DailyDate& d) {
  return d.year >= 1970 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= DaysInMonth(d.year, d.month);
}

}  // namespace

bool DailyDate::Parse(const std::string& text, DailyDate& out, std::string& error) {
  DailyDate d;
  bool digits = text.size() == 10 && text[4] == '-' && text[7] == '-';
  // Signs and spaces are refused here, so the stoi calls below get digits only and cannot throw.
  for (size_t k = 0; digits && k < text.size(); ++k)
    if (k != 4 && k != 7 && (text[k] < '0' || text[k] > '9')) digits = false;
  if (digits) {
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    d.day = std::stoi(text.substr(8, 2));
  }
  if (!digits || !Valid(d)) {
    error = "a date is YYYY-MM-DD, a day from 1970-01-01 to 9999-12-31, not '" + text + "'";
    return false;
  }
  out = d;
  return true;
}

std::string DailyDate::Text() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                static_cast<int>(day));
  return text;
}

// The civil-calendar arithmetic of proleptic Gregorian days, eras of 400 years.
int64_t DailyDate::DayNumber() const {
  // Years run from March so that a leap day comes last: 1970-01-01 counts in 1969, giving era 4,
  // yoe 369, doy 306 and day number 0.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = y / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyDate DailyDate::FromDayNumber(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing: on an era's last day, doe 146096, this is 145999 /
  // 365 = 399, and without the final term it would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DailyDate d;
  d.day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int32_t>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

DailyDate DailyDate::TodayUtc() {
  const auto now = std::chrono::system_clock::now();
  return FromDayNumber(std::chrono::duration_cast<std::chrono::hours>(now.time_since_epoch()).count() / 24);
}

namespace {
bool fixed = false;
DailyDate fixedDay;
}  // namespace

DailyDate DailyDate::Today() { return fixed ? fixedDay : TodayUtc(); }
void DailyDate::FixToday(const DailyDate& date) {
  fixed = true;
  fixedDay = date;
}
void DailyDate::UnfixToday() { fixed = false; }

bool DailyDate::FromKey(int32_t key, DailyDate& out) {
  // 20270115 splits into 2027, 1 and 15.
  DailyDate d{key / 10000, key / 100 % 100, key % 100};
  if (!Valid(d)) return false;
  out = d;
  return true;
}

}  // namespace levelgen
