// Text and number helpers: fixed-width numbers with the decimal comma, rounding half up, the Czech
// upper-casing table, recoding between Windows-1250 and the DOS code pages, and day.month.year dates.
// Texts are single-byte Windows-1250.
#pragma once

#include <cstdint>
#include <string>

namespace zorw {

std::string IntText(int64_t value, int width);
std::string IntTextPlain(int64_t value, int width);
std::string IntTextZ(int64_t value, int width);

// The four FloatText variants (see their rounding and blanking rules).
std::string FloatText(int width, int decimals, double x);
std::string FloatTextPlain(int width, int decimals, double x);
std::string FloatTextUnrounded(int width, int decimals, double x);
std::string FloatTextExt(int width, int decimals, long double x);
double RoundHalfUp(int decimals, double x);

int64_t TextToInt(const std::string& text);
double TextToFloat(const std::string& text);
long double TextToFloatExt(const std::string& text);

std::string UpperCz(const std::string& text);
std::string SpacesToZeros(const std::string& text);
// Columns: 1 Windows-1250, 2 code page 852, 3 Kamenicky; 0 on either side leaves the text as is.
std::string RecodeText(const std::string& text, int from_column, int to_column);
bool IsBlank(const std::string& text);
std::string Spaces(int n);
std::string PadRight(const std::string& text, int n);
std::string PadLeft(const std::string& text, int n);
std::string PadRightWith(const std::string& text, int n, char ch);
std::string PadLeftWith(const std::string& text, int n, char ch);
std::string TrimRight(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string Trim(const std::string& text);
std::string RemoveSpaces(const std::string& text);
std::string RemoveSpaceRuns(const std::string& text, int n);

std::string TodayText();
std::string NowText();
std::string DateText(int year, int month, int day);
bool DateValid(int year, int month, int day);
struct ParsedDate {
  int year = 3000, month = 0, day = 0;
};
ParsedDate ParseDate(const std::string& text);
std::string NormalizeDate(const std::string& text);
bool IsDateText(const std::string& text);
bool CheckSystemDate();

}  // namespace zorw
