// Numbers, texts and dates of the text helpers. Number conversions use std::to_chars/from_chars so
// that the process locale (which a windowed program sets from the desktop) never changes a decimal
// separator.
#include "common/text_helpers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/messages.h"
#include "platform/clock.h"

namespace zorw {

namespace {

std::string PadLeftTo(std::string text, int width, char ch) {
  if (width > 0 && static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ch);
  return text;
}

// Fixed-point text of `value` with `decimals` decimals, the decimal point replaced by ",",
// right-aligned in `width` characters.
template <typename Real>
std::string FixedText(int width, int decimals, Real value) {
  if (decimals < 0) decimals = 0;
  if (decimals > 60) decimals = 60;
  std::array<char, 5100> buffer;  // a long double may need about 4950 integer digits
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  std::string text = result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : std::string("?");
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return PadLeftTo(std::move(text), width, ' ');
}

template <typename Real>
Real Threshold(int decimals) {
  Real t = 0.5;
  for (int i = 0; i < decimals; ++i) t /= 10;
  return t;
}

// The shared steps of the FloatText variants.
template <typename Real>
std::string FloatTextSteps(int width, int decimals, Real x, bool round, bool blank_tiny) {
  const Real threshold = Threshold<Real>(decimals);
  int d = decimals < 0 ? 0 : decimals;
  Real value = round ? static_cast<Real>(RoundHalfUp(d, static_cast<double>(x))) : x;
  std::string text = FixedText(width, d, value);
  while (static_cast<int>(text.size()) > width && d > 0) {
    --d;
    if (round) value = static_cast<Real>(RoundHalfUp(d, static_cast<double>(x)));
    text = FixedText(width, d, value);
  }
  if (blank_tiny && std::fabs(value) < threshold) return Spaces(width);
  return text;
}

// Windows-1250 lower -> upper for the Czech upper-casing; other letters a-z become A-Z.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
  constexpr unsigned char pairs[][2] = {
      {0xE1, 0xC1},  // á Á
      {0xE8, 0xC8},  // č Č
      {0xEF, 0xCF},  // ď Ď
      {0xE9, 0xC9},  // é É
      {0xEC, 0xCC},  // ě Ě
      {0xED, 0xCD},  // í Í
      {0xF2, 0xD2},  // ň Ň
      {0xF3, 0xD3},  // ó Ó
      {0xF8, 0xD8},  // ř Ř
      {0x9A, 0x8A},  // š Š
      {0x9D, 0x8D},  // ť Ť
      {0xFA, 0xDA},  // ú Ú
      {0xF9, 0xDA},  // ů Ú (not Ů)
      {0xFD, 0xDD},  // ý Ý
      {0x9E, 0x8E},  // ž Ž
  };
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}
constexpr std::array<unsigned char, 256> kUpperCz = MakeUpperTable();

// The recoding rows: Windows-1250, code page 852, Kamenicky. The first matching row of the source
// column wins.
struct RecodeRow {
  unsigned char cp1250, cp852, kam;
};
constexpr RecodeRow kRecodeRows[] = {
    // Czech and Slovak letters and the section sign.
    {0xC8, 0xAC, 0x80},  // Č
    {0xE9, 0x82, 0x82},  // é
    {0xEF, 0xD4, 0x83},  // ď
    {0xCF, 0xD2, 0x85},  // Ď
    {0x8D, 0x9B, 0x86},  // Ť
    {0xE8, 0x9F, 0x87},  // č
    {0xEC, 0xD8, 0x88},  // ě
    {0xCC, 0xB7, 0x89},  // Ě
    {0xC5, 0x91, 0x8A},  // Ĺ
    {0xCD, 0xD6, 0x8B},  // Í
    {0xBE, 0x96, 0x8C},  // ľ
    {0xE5, 0x92, 0x8D},  // ĺ
    {0xC1, 0xB5, 0x8F},  // Á
    {0xC9, 0x90, 0x90},  // É
    {0x9E, 0xA7, 0x91},  // ž
    {0x8E, 0xA6, 0x92},  // Ž
    {0xF4, 0x93, 0x93},  // ô
    {0xD3, 0xE0, 0x95},  // Ó
    {0xF9, 0x85, 0x96},  // ů
    {0xDA, 0xE9, 0x97},  // Ú
    {0xFD, 0xEC, 0x98},  // ý
    {0x8A, 0xE6, 0x9B},  // Š
    {0xBC, 0x95, 0x9C},  // Ľ
    {0xDD, 0xED, 0x9D},  // Ý
    {0xD8, 0xFC, 0x9E},  // Ř
    {0x9D, 0x9C, 0x9F},  // ť
    {0xE1, 0xA0, 0xA0},  // á
    {0xED, 0xA1, 0xA1},  // í
    {0xF3, 0xA2, 0xA2},  // ó
    {0xFA, 0xA3, 0xA3},  // ú
    {0xF2, 0xE5, 0xA4},  // ň
    {0xD2, 0xD5, 0xA5},  // Ň
    {0xD9, 0xDE, 0xA6},  // Ů
    {0xD4, 0xE2, 0xA7},  // Ô
    {0x9A, 0xE7, 0xA8},  // š
    {0xF8, 0xFD, 0xA9},  // ř
    {0xE0, 0xEA, 0xAA},  // ŕ
    {0xC0, 0xE8, 0xAB},  // Ŕ
    {0xA7, 0xF5, 0xAD},  // §
    // ASCII line characters, the same everywhere.
    {'+', '+', '+'},
    {'-', '-', '-'},
    {'|', '|', '|'},
    // Line drawing present in both DOS code pages.
    {'|', 0xB3, 0xB3},  // │
    {'+', 0xB4, 0xB4},  // ┤
    {'+', 0xB9, 0xB9},  // ╣
    {'|', 0xBA, 0xBA},  // ║
    {'+', 0xBB, 0xBB},  // ╗
    {'+', 0xBC, 0xBC},  // ╝
    {'+', 0xBF, 0xBF},  // ┐
    {'+', 0xC0, 0xC0},  // └
    {'+', 0xC1, 0xC1},  // ┴
    {'+', 0xC2, 0xC2},  // ┬
    {'+', 0xC3, 0xC3},  // ├
    {'-', 0xC4, 0xC4},  // ─
    {'+', 0xC5, 0xC5},  // ┼
    {'+', 0xC8, 0xC8},  // ╚
    {'+', 0xC9, 0xC9},  // ╔
    {'+', 0xCA, 0xCA},  // ╩
    {'+', 0xCB, 0xCB},  // ╦
    {'+', 0xCC, 0xCC},  // ╠
    {'-', 0xCD, 0xCD},  // ═
    {'+', 0xCE, 0xCE},  // ╬
    {'+', 0xD9, 0xD9},  // ┘
    {'+', 0xDA, 0xDA},  // ┌
    // Mixed single/double line drawing of the Kamenicky page only; code page 852 holds letters at
    // these positions, so its column names the nearest single-line character instead.
    {'+', 0xB4, 0xB5},  // ╡
    {'+', 0xB4, 0xB6},  // ╢
    {'+', 0xBF, 0xB7},  // ╖
    {'+', 0xBF, 0xB8},  // ╕
    {'+', 0xD9, 0xBD},  // ╜
    {'+', 0xD9, 0xBE},  // ╛
    {'+', 0xC3, 0xC6},  // ╞
    {'+', 0xC3, 0xC7},  // ╟
    {'+', 0xC1, 0xCF},  // ╧
    {'+', 0xC1, 0xD0},  // ╨
    {'+', 0xC2, 0xD1},  // ╤
    {'+', 0xC2, 0xD2},  // ╥
    {'+', 0xC0, 0xD3},  // ╙
    {'+', 0xC0, 0xD4},  // ╘
    {'+', 0xDA, 0xD5},  // ╒
    {'+', 0xDA, 0xD6},  // ╓
    {'+', 0xC5, 0xD7},  // ╫
    {'+', 0xC5, 0xD8},  // ╪
    // Quotation mark and bullet.
    {0xBB, 0xAF, 0xAF},  // »
    {0x95, 0xFE, 0xFE},  // • (■ in the DOS pages)
};

unsigned char RecodeColumn(const RecodeRow& row, int column) {
  return column == 1 ? row.cp1250 : column == 2 ? row.cp852 : row.kam;
}

// 256-entry translation from one column to another (first matching row wins).
std::array<unsigned char, 256> RecodeMap(int from, int to) {
  std::array<unsigned char, 256> map{};
  std::array<bool, 256> set{};
  for (int i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
  for (const RecodeRow& row : kRecodeRows) {
    unsigned char key = RecodeColumn(row, from);
    if (set[key]) continue;
    set[key] = true;
    map[key] = RecodeColumn(row, to);
  }
  return map;
}

int MonthLength(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

int WidenYear(int year) {
  if (year >= 0 && year <= 50) return year + 2000;
  if (year >= 51 && year <= 99) return year + 1900;
  return year;
}

}  // namespace

std::string IntText(int64_t value, int width) {
  if (value == 0) return Spaces(width);
  return PadLeftTo(std::to_string(value), width, ' ');
}

std::string IntTextPlain(int64_t value, int width) {
  return PadLeftTo(std::to_string(value), width, ' ');
}

std::string IntTextZ(int64_t value, int width) {
  return SpacesToZeros(IntText(value, width));
}

std::string FloatText(int width, int decimals, double x) {
  return FloatTextSteps<double>(width, decimals, x, true, true);
}

std::string FloatTextPlain(int width, int decimals, double x) {
  return FloatTextSteps<double>(width, decimals, x, false, false);
}

std::string FloatTextUnrounded(int width, int decimals, double x) {
  return FloatTextSteps<double>(width, decimals, x, false, true);
}

std::string FloatTextExt(int width, int decimals, long double x) {
  return FloatTextSteps<long double>(width, decimals, x, false, true);
}

double RoundHalfUp(int decimals, double x) {
  const double a = std::fabs(x);
  double r;
  if (decimals == 5) {
    const double i = std::floor(a);
    const double f = a - i;
    r = f < 0.25 ? i : f < 0.75 ? i + 0.5 : i + 1;
  } else {
    double scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    double p = a;
    for (int k = 0; k < decimals; ++k) p *= 10;
    // One division by the exact power of ten gives the double nearest to the rounded decimal.
    r = std::floor(p + 0.5) / scale;
  }
  return x < 0 ? -r : r;
}

int64_t TextToInt(const std::string& text) {
  std::string rest;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '-') rest += c;
  }
  int64_t value = 0;
  auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    return rest[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return result.ec == std::errc() ? value : 0;
}

namespace {
template <typename Real>
Real TextToReal(const std::string& text) {
  std::string s = text;
  if (auto comma = s.find(','); comma != std::string::npos) s[comma] = '.';
  std::string rest;
  for (char c : s) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') rest += c;
  }
  Real value = 0;
  auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  return result.ec == std::errc() ? value : 0;
}
}  // namespace

double TextToFloat(const std::string& text) {
  return TextToReal<double>(text);
}

long double TextToFloatExt(const std::string& text) {
  return TextToReal<long double>(text);
}

std::string UpperCz(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(kUpperCz[static_cast<unsigned char>(c)]);
  return out;
}

std::string SpacesToZeros(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == ' ') c = '0';
  }
  return out;
}

std::string RecodeText(const std::string& text, int from_column, int to_column) {
  if (from_column < 1 || from_column > 3 || to_column < 1 || to_column > 3) return text;
  const std::array<unsigned char, 256> map = RecodeMap(from_column, to_column);
  std::string out = text;
  for (char& c : out) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  return out;
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

std::string Spaces(int n) {
  return n > 0 ? std::string(n, ' ') : std::string();
}

std::string PadRight(const std::string& text, int n) {
  return PadRightWith(text, n, ' ');
}

std::string PadLeft(const std::string& text, int n) {
  return PadLeftWith(text, n, ' ');
}

std::string PadRightWith(const std::string& text, int n, char ch) {
  std::string out = text;
  if (n > 0 && static_cast<int>(out.size()) < n) out.append(n - out.size(), ch);
  return out;
}

std::string PadLeftWith(const std::string& text, int n, char ch) {
  return PadLeftTo(text, n, ch);
}

std::string TrimRight(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TrimLeft(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : text.substr(begin);
}

std::string Trim(const std::string& text) {
  return TrimLeft(TrimRight(text));
}

std::string RemoveSpaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

std::string RemoveSpaceRuns(const std::string& text, int n) {
  // Deleting one space at the first run of n until none is left shortens every run of n or more
  // spaces to n - 1; done here in one pass.
  if (n < 1) return text;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != ' ') {
      out += text[i++];
      continue;
    }
    size_t run = 0;
    while (i < text.size() && text[i] == ' ') ++run, ++i;
    out.append(run >= static_cast<size_t>(n) ? n - 1 : run, ' ');
  }
  return out;
}

std::string TodayText() {
  const LocalDateTime now = GetClock().Now();
  // The short date format of this platform is day.month.year.
  char raw[64];
  std::snprintf(raw, sizeof raw, "%02d.%02d.%04d", now.day, now.month, now.year);
  std::string date = raw;
  const auto first_dot = date.find('.');
  if (first_dot == 0 || first_dot == 1) {
    date.insert(0, "0");
  }
  const auto dot = date.find('.');
  if (dot != std::string::npos && dot + 2 < date.size() && date[dot + 2] == '.') date.insert(dot + 1, "0");
  date = date.substr(0, 10);
  if (!date.empty() && date[0] == ' ') date[0] = '0';
  const bool ok = date.size() == 10 && date[2] == '.' && date[5] == '.' &&
                  TextToInt(date.substr(0, 2)) <= 31 && TextToInt(date.substr(3, 2)) <= 12;
  if (!ok) {
    WarnBox("Datum:  " + date +
            "\r\rOperacni system ma nastaven spatny format Datumu !\r\rProgram bude ukoncen.");
    EndProgram();
  }
  return date;
}

std::string NowText() {
  const LocalDateTime now = GetClock().Now();
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return text;
}

std::string DateText(int year, int month, int day) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
  return text;
}

bool DateValid(int year, int month, int day) {
  // Month and day must be at least 1: a zero month or day is no calendar date.
  const bool valid = year >= 1900 && year <= 2050 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= MonthLength(year, month);
  if (!valid) WarnBox(DateText(year, month, day) + "\r\rChybne uvedene Datum !");
  return valid;
}

ParsedDate ParseDate(const std::string& text) {
  std::string s = RemoveSpaces(text);
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  ParsedDate date;
  const auto dot1 = s.find('.');
  const std::string day = s.substr(0, dot1);
  std::string month, year;
  bool has_year = false;
  if (dot1 != std::string::npos) {
    const auto dot2 = s.find('.', dot1 + 1);
    month = s.substr(dot1 + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot1 - 1);
    if (dot2 != std::string::npos) {
      year = s.substr(dot2 + 1);
      has_year = true;
    }
  }
  if (!day.empty() && day.size() <= 2) date.day = static_cast<int>(TextToInt(day));
  if (!month.empty() && month.size() <= 2) date.month = static_cast<int>(TextToInt(month));
  if (has_year && !year.empty() && year.size() <= 4) date.year = WidenYear(static_cast<int>(TextToInt(year)));
  return date;
}

std::string NormalizeDate(const std::string& text) {
  if (IsBlank(text)) return Spaces(10);
  ParsedDate date = ParseDate(text);
  const LocalDateTime now = GetClock().Now();
  if (date.year == 3000) date.year = now.year;
  if (date.month == 0) date.month = now.month;
  if (date.day == 0) date.day = now.day;
  date.year = WidenYear(date.year);
  if (!DateValid(date.year, date.month, date.day)) return Spaces(10);
  return DateText(date.year, date.month, date.day);
}

bool IsDateText(const std::string& text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  return DateValid(static_cast<int>(TextToInt(text.substr(6, 4))),
                   static_cast<int>(TextToInt(text.substr(3, 2))),
                   static_cast<int>(TextToInt(text.substr(0, 2))));
}

bool CheckSystemDate() {
  return IsDateText(TodayText());
}

}  // namespace zorw
