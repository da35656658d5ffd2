#include "client/service_date.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string_view>

#include "util/text.h"

namespace korvani {

using namespace std::chrono;

namespace {

constexpr std::string_view kMsPrefix = "/Date(";

std::size_t digit_run_end(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos;
}

// The count digits when "digits[+-digits])/" starts at `start`.
std::optional<std::string_view> ms_form_at(std::string_view text, std::size_t start) {
  std::size_t end = digit_run_end(text, start);
  if (end == start) return std::nullopt;
  std::size_t pos = end;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    std::size_t after = digit_run_end(text, pos + 1);
    if (after == pos + 1) return std::nullopt;
    pos = after;
  }
  if (text.substr(pos, 2) != ")/") return std::nullopt;
  return text.substr(start, end - start);
}

// The count digits of the first "/Date(digits[+-digits])/" anywhere in `text`.
std::optional<std::string_view> find_ms_count(std::string_view text) {
  for (auto pos = text.find(kMsPrefix); pos != std::string_view::npos;
       pos = text.find(kMsPrefix, pos + 1)) {
    if (auto digits = ms_form_at(text, pos + kMsPrefix.size())) return digits;
  }
  return std::nullopt;
}

// The local wall-clock time of a second since the epoch; no value past year 9999.
std::optional<LocalDateTime> local_wall_at(std::time_t secs) {
  std::tm tm{};
  if (localtime_r(&secs, &tm) == nullptr || tm.tm_year > static_cast<int>(kLastDate.year()) - 1900)
    return std::nullopt;
  year_month_day date{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                      day{static_cast<unsigned>(tm.tm_mday)}};
  return make_local(date, hours{tm.tm_hour}, minutes{tm.tm_min}, seconds{tm.tm_sec});
}

// Milliseconds since the epoch, with its local wall-clock time; no value past year 9999.
std::optional<ServiceDate> ms_to_local(std::string_view digits) {
  std::int64_t ms = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (ms / 1000 > std::numeric_limits<std::time_t>::max()) return std::nullopt;
  const auto wall = local_wall_at(static_cast<std::time_t>(ms / 1000));
  if (!wall) return std::nullopt;
  return ServiceDate{*wall + milliseconds{ms % 1000}, std::nullopt,
                     sys_time<microseconds>{milliseconds{ms}}};
}

// Reads ISO 8601 text left to right.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool done() const { return pos_ == text_.size(); }
  bool next_is_digit() const { return !done() && is_digit(text_[pos_]); }
  bool take(char c) {
    if (done() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // Exactly two digits, below `limit`.
  std::optional<int> two_digits(int limit) {
    if (text_.size() - pos_ < 2 || !is_digit(text_[pos_]) || !is_digit(text_[pos_ + 1])) {
      return std::nullopt;
    }
    int value = (text_[pos_] - '0') * 10 + (text_[pos_ + 1] - '0');
    pos_ += 2;
    if (value >= limit) return std::nullopt;
    return value;
  }
  std::string_view digits() {
    std::size_t start = pos_;
    pos_ = digit_run_end(text_, pos_);
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A decimal fraction of a second; digits past the microsecond are dropped.
std::optional<microseconds> read_fraction(Cursor& in) {
  std::string_view digits = in.digits();
  if (digits.empty()) return std::nullopt;
  std::int64_t micros = 0;
  for (std::size_t i = 0; i < 6; ++i)
    micros = micros * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  return microseconds{micros};
}

// HH:MM, then optionally :SS and, after seconds, .fraction.
std::optional<microseconds> read_time_of_day(Cursor& in) {
  auto h = in.two_digits(24);
  if (!h || !in.take(':')) return std::nullopt;
  auto m = in.two_digits(60);
  if (!m) return std::nullopt;
  microseconds time = hours{*h} + minutes{*m};
  if (!in.take(':')) return time;
  auto s = in.two_digits(60);
  if (!s) return std::nullopt;
  time += seconds{*s};
  if (!in.take('.')) return time;
  auto fraction = read_fraction(in);
  if (!fraction) return std::nullopt;
  return time + *fraction;
}

// +HH:MM, +HHMM or +HH, and the same with a minus sign.
std::optional<minutes> read_offset(Cursor& in) {
  int sign = in.take('+') ? 1 : in.take('-') ? -1 : 0;
  auto h = sign != 0 ? in.two_digits(24) : std::nullopt;
  if (!h) return std::nullopt;
  std::optional<int> m = 0;
  if (in.take(':') || in.next_is_digit()) m = in.two_digits(60);
  if (!m) return std::nullopt;
  return sign * (hours{*h} + minutes{*m});
}

// A date, optionally followed by 'T' or one space, a time of day and an offset.
std::optional<ServiceDate> read_iso(std::string_view text) {
  auto date = parse_date_text(text.substr(0, 10));
  if (!date) return std::nullopt;
  ServiceDate result{make_local(*date), std::nullopt, std::nullopt};
  Cursor in(text.substr(10));
  if (in.done()) return result;
  if (!in.take('T') && !in.take(' ')) return std::nullopt;
  auto time = read_time_of_day(in);
  if (!time) return std::nullopt;
  result.wall += *time;
  if (in.done()) return result;
  result.offset = read_offset(in);
  if (!result.offset || !in.done()) return std::nullopt;
  return result;
}

std::string with_z_as_offset(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == 'Z') {
      result += "+00:00";
    } else {
      result += c;
    }
  }
  return result;
}

// The broken-down fields of a whole-second wall-clock time, DST left to the C library.
std::tm to_tm(local_seconds wall) {
  auto day_start = floor<days>(wall);
  year_month_day date{day_start};
  hh_mm_ss<seconds> time{wall - day_start};
  std::tm tm{};
  tm.tm_year = static_cast<int>(date.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  tm.tm_hour = static_cast<int>(time.hours().count());
  tm.tm_min = static_cast<int>(time.minutes().count());
  tm.tm_sec = static_cast<int>(time.seconds().count());
  tm.tm_isdst = -1;
  return tm;
}

std::optional<sys_time<microseconds>> moment(const ServiceDate& date) {
  if (date.instant) return date.instant;
  if (date.offset) return sys_time<microseconds>{date.wall.time_since_epoch()} - *date.offset;
  return std::nullopt;
}

}  // namespace

// A time the C library cannot place is taken as UTC, so that a difference still comes out.
sys_time<microseconds> local_instant(LocalDateTime wall) {
  auto whole = floor<seconds>(wall);
  std::tm tm = to_tm(whole);
  tm.tm_wday = -1;  // mktime sets it only on success
  std::time_t t = std::mktime(&tm);
  if (tm.tm_wday < 0) return sys_time<microseconds>{wall.time_since_epoch()};
  return sys_seconds{seconds{t}} + (wall - whole);
}

sys_time<microseconds> service_instant(const ServiceDate& date) {
  const auto exact = moment(date);
  return exact ? *exact : local_instant(date.wall);
}

LocalDateTime local_wall(const ServiceDate& date) {
  // A plain time is local already, and so is the millisecond form's wall.
  if (!date.offset || date.instant) return date.wall;
  const auto moment = service_instant(date);
  const auto whole = floor<seconds>(moment);
  const auto wall = local_wall_at(static_cast<std::time_t>(whole.time_since_epoch().count()));
  return wall ? *wall + (moment - whole) : date.wall;
}

double seconds_between(const ServiceDate& start, const ServiceDate& end) {
  const auto from = moment(start);
  const auto to = moment(end);
  if (!from && !to) return duration<double>(end.wall - start.wall).count();
  return duration<double>(service_instant(end) - service_instant(start)).count();
}

std::optional<ServiceDate> parse_korvani_date(const Json& value) {
  if (!value.is_string() || !filled(value)) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (auto digits = find_ms_count(text)) {
    return ms_to_local(*digits);
  }
  return read_iso(with_z_as_offset(text));
}

}  // namespace korvani
