/*
 * Turns the text of a Def into a field model and brings single values into the form that model
 * prescribes. The reading functions lead to one parser, which clears the target, walks the lines
 * in order, carries skipped widths into the start of the next field and afterwards builds the key
 * list from the positions noted per field. The value functions take type, width, decimals and
 * check mode from such a model, so it has to be filled first. Variants without a model argument
 * work on one static instance, whose contents the next read replaces. The code-list name parts
 * survive a read and must be set before it, because the names are composed during parsing.
 */
#include "tables/def_file.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// Characters from..from+count-1 (1-based) of a line; shorter at the end of the line.
std::string Mid(const std::string& line, size_t from, size_t count) {
  // The bounds test comes first because substr throws when its start lies beyond the end; a column
  // past the end of a short line thus reads as "".
  if (from == 0 || from > line.size()) return "";
  return line.substr(from - 1, count);
}

// A number column: what TextToInt reads, never negative (a width or column number below zero has no
// meaning and would wrap in the record arithmetic).
int ColumnNumber(const std::string& text) {
  const int64_t n = TextToInt(text);
  return n < 0 ? 0 : static_cast<int>(std::min<int64_t>(n, 1000000));
}

// Columns 1-3 of an accepted line: blanks, then digits of a number of at least 1.
bool IsWidthText(const std::string& cell) {
  const std::string digits = Trim(cell);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return TextToInt(digits) > 0;
}

void ClearModel(DefInfo& d) {
  // The name parts are moved out before the assignment that resets everything, then put back;
  // CodeListName needs them while the next Def is parsed.
  std::string prefix = std::move(d.CisPrefix), suffix = std::move(d.CisSuffix), root = std::move(d.CisRoot);
  d = DefInfo{};
  d.IP.fill(' ');
  // Seed for the position sum in ReadDefTextInto: with Width[0] = 0 the first field starts at 1.
  // The parser sets it back to 0 when it is done.
  d.Pos[0] = 1;
  d.CisPrefix = std::move(prefix);
  d.CisSuffix = std::move(suffix);
  d.CisRoot = std::move(root);
}

// The code-list name of a line longer than 85 characters.
std::string CodeListName(const std::string& line, const DefInfo& d) {
  // Columns 86-135. Blanks are removed inside the name too, not only at its ends.
  std::string cell = Mid(line, 86, 50);
  cell.erase(std::remove(cell.begin(), cell.end(), ' '), cell.end());
  std::string name = cell;
  // "@" and a digit ask for the name to be composed: 1 adds the prefix, 2 the suffix, 3 both. With
  // prefix "X", "@1C:\Cis\Stat.txt" gives "C:\Cis\XStat.txt". Another digit, or none, gives an
  // empty name.
  if (!cell.empty() && cell[0] == '@') {
    const char digit = cell.size() > 1 ? cell[1] : '\0';
    const std::string given = cell.size() > 2 ? cell.substr(2) : "";
    // The folder is split off before the dot is searched, so a dot in a folder name is not taken
    // for the start of the extension.
    const size_t slash = given.find_last_of("\\/:");
    const std::string path = slash == std::string::npos ? "" : given.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
    const size_t dot = base.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : base.substr(dot);
    if (dot != std::string::npos) base.resize(dot);
    switch (digit) {
      case '1':
        name = path + d.CisPrefix + base + ext;
        break;
      case '2':
        name = path + base + d.CisSuffix + ext;
        break;
      case '3':
        name = path + d.CisPrefix + base + d.CisSuffix + ext;
        break;
      default:
        name.clear();
    }
  }
  // Applies to plain and composed names alike: one that starts with a backslash gets the root put
  // in front.
  if (!name.empty() && name[0] == '\\' && !d.CisRoot.empty()) name = d.CisRoot + name;
  return name;
}

}  // namespace

DefInfo& DefModel() {
  static DefInfo model = [] {
    DefInfo d;
    // Value initialisation would leave zero characters here, while "no link" is a blank.
    d.IP.fill(' ');
    return d;
  }();
  return model;
}

std::string NameFromCell(const std::string& cell) {
  const size_t dot = cell.find('.');
  // Skips the dot and the one character after it: in "12. Nazev" the dot is at index 2 and the
  // name starts at index 4. Without a dot, reading starts at the second character.
  const size_t from = dot == std::string::npos ? 1 : dot + 2;
  return from >= cell.size() ? "" : Trim(cell.substr(from, 25));
}

std::string DefInfo::FieldName(int n) const {
  if (n < 1 || n > kDefCapacity) return "";
  return NameFromCell(TNS1[n]);
}

int DefInfo::KeyCount() const {
  int k = 0;
  while (k + 1 < static_cast<int>(KeyList.size()) && KeyList[k + 1] != 0) ++k;
  return k;
}

bool ReadDefText(const std::string& text, const std::string& name) {
  return ReadDefTextInto(text, name, DefModel());
}

bool ReadDefTextInto(const std::string& text, const std::string& name, DefInfo& d) {
  ClearModel(d);
  int skipped = 0;
  bool too_long_reported = false;
  // A UTF-8 byte order mark that an editor put before the first line belongs to no column.
  const std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The mark has to go before the lines are split, or its three bytes would shift every column of
  // the first line and spoil its width cell.
  const bool marked = std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
  for (const std::string& line : SplitTextLines(marked ? text.substr(kByteOrderMark.size()) : text)) {
    // The type code ends in column 72, so a shorter line cannot describe a column; it is passed
    // over without a message and not counted.
    if (line.size() < 72) continue;
    // A width that is not a positive number would make a field that holds nothing: the Def is refused.
    if (!IsWidthText(Mid(line, 1, 3))) {
      // The fields accepted so far are dropped as well, so a refused Def never leaves a partial
      // model. Pos[0] is set to 0 because ClearModel leaves the seed 1 there.
      ClearModel(d);
      d.Pos[0] = 0;
      WarnBox("Chybna definice souboru " + NamePart(name) + " !");
      return false;
    }
    // Tested before counting, so 201 lines are accepted and the next one refuses the Def. Skipped
    // columns use up this capacity too.
    if (d.LineCount >= kDefCapacity) {
      ClearModel(d);
      d.Pos[0] = 0;
      WarnBox("Definice obsahuje vice nez 201 radku !", "Soubor nelze pouzit: " + name);
      return false;
    }
    d.LineCount += 1;
    d.Lines[d.LineCount] = Mid(line, 1, 80);
    const int td = ColumnNumber(Mid(line, 1, 3));
    const std::string code = Mid(line, 71, 2);
    if (code == "ZS") {
      // A skipped column becomes no field and adds nothing to RecLen; its width only moves the
      // next field. Several in a row add up.
      skipped += td;
      continue;
    }
    const int n = ++d.FieldCount;
    if (code == "ME") d.HasMemo = true;
    if (line.size() > 85) {
      d.JmSCis[n] = CodeListName(line, d);
      // Index 77 is column 78. The same column holds 'I' for a key field further down, so a line
      // carries either a link or a key position.
      const char link = line[77];
      if (link == 'P' || link == 'N' || link == 'K') {
        d.IP[n] = link;
        d.UlozP[n] = ColumnNumber(Mid(line, 79, 2));
        d.UlozZ[n] = ColumnNumber(Mid(line, 81, 2));
        d.UlozDo[n] = ColumnNumber(Mid(line, 83, 3));
      }
    }
    if (line.size() > 140) d.JmPole[n] = Mid(line, 141, 10);
    d.RecLen += td;
    d.FieldLine[n] = d.LineCount;
    d.Width[n] = td;
    d.TNS1[n] = Mid(line, 5, 30);
    // The heading gets one character more than the field. Padding stops at 51 characters for wide
    // fields, and the cut below shortens headings of narrow ones: width 4 leaves 5 characters.
    std::string heading = PadRight(Mid(line, 41, 30), std::min(td, 50) + 1);
    if (static_cast<int>(heading.size()) > td + 1) heading.resize(td + 1);
    d.TNS2[n] = heading;
    d.TMS[n] = code;
    d.SP[n] = Mid(line, 73, 1);
    // Reading goes on after the warning, and the flag keeps the box from appearing again for each
    // further field.
    if (d.RecLen > kMaxRecLen && !too_long_reported) {
      too_long_reported = true;
      WarnBox("Veta obsahuje vice nez 5000 znaku !", "Soubor nelze pouzit pro dalsi operace");
    }
    // Fields of width 10 and 8 with a skipped column of 5 between them start at 1 and 1 + 10 + 5 =
    // 16, while RecLen is 18. The skipped width is used once and then reset.
    d.Pos[n] = d.Pos[n - 1] + d.Width[n - 1] + skipped;
    skipped = 0;
    if (line.size() >= 80 && line[77] == 'I') d.KeyPos[n] = ColumnNumber(Mid(line, 79, 2));
    if (line.size() >= 76 && Mid(line, 75, 2) == "KH") d.HeadCount = n;
  }
  d.ItemCount = d.FieldCount - d.HeadCount;
  d.Pos[0] = 0;
  // Key positions must run from 1 without a gap: with 1, 2 and 4 the list ends after two fields.
  // If two fields claim the same position, the lower field number gets it. The entry after the
  // last stays 0 from the clearing, which KeyCount relies on.
  int k = 1;
  for (; k <= d.FieldCount; ++k) {
    int found = 0;
    for (int n = 1; n <= d.FieldCount && found == 0; ++n) {
      if (d.KeyPos[n] == k) found = n;
    }
    if (found == 0) break;
    d.KeyList[k] = found;
  }
  // An over-long record may not be worked on: the program ends now that the Def has been read,
  // before any operation builds such a record.
  if (too_long_reported) EndProgram(1);
  return true;
}

bool ReadDef(const std::string& name) {
  return ReadDefInto(name, DefModel());
}

std::optional<DefInfo> ReadDefInfo(const std::string& name) {
  DefInfo def;
  const DefInfo& model = DefModel();
  // Copied before the read, since the parser composes code-list names from them and keeps them
  // when it clears the rest.
  def.CisPrefix = model.CisPrefix;
  def.CisSuffix = model.CisSuffix;
  def.CisRoot = model.CisRoot;
  if (!ReadDefInto(name, def)) return std::nullopt;
  return def;
}

bool ReadDefInto(const std::string& name, DefInfo& d) {
  // Cleared before the file is looked for, so a failed read cannot leave the fields of the
  // previous Def in use.
  ClearModel(d);
  if (!FileExistsQuiet(name)) {
    InfoBox("Soubor nebyl nalezen", name);
    return false;
  }
  ProbeOpen(name);
  int error = 0;
  std::optional<std::string> text = ReadWholeFile(name, &error);
  if (!text) {
    WarnBox("Chyba:" + IntText(error, 5) + "\r\rSoubor nelze precist: " + name);
    return false;
  }
  return ReadDefTextInto(*text, name, d);
}

void AlignValue(std::string& value, int width, int how) {
  if (width < 0) width = 0;
  const size_t w = static_cast<size_t>(width);
  if (how == 1 || how == 2) {
    // Right alignment keeps the end of an over-long value: "12345" in width 3 becomes "345".
    // Callers that may not lose leading characters check with CodeFits first.
    if (value.size() > w) value = value.substr(value.size() - w);
    value = TrimRight(value);
    value = PadLeftWith(value, width, how == 1 ? '0' : ' ');
  } else if (how == 3 || how == 4) {
    // Left alignment keeps the beginning instead and cuts the tail.
    if (value.size() > w) value.resize(w);
    value = PadRightWith(value, width, how == 3 ? '0' : ' ');
  }
}

namespace {

// A code field's value (type "L.") whose significant characters do not fit the field would lose its
// leading characters when aligned: it is refused. Leading zeros of a zero-padded code carry nothing.
bool CodeFits(const std::string& value, int width, bool zero_padded) {
  std::string significant = Trim(value);
  // Zeros are dropped only while the text is too long, and one character always remains. In width
  // 3, "00123" shrinks to "123" and fits; "01234" stops at "1234" and is refused.
  if (zero_padded) {
    size_t zeros = 0;
    while (zeros + 1 < significant.size() && significant[zeros] == '0' &&
           significant.size() - zeros > static_cast<size_t>(std::max(width, 0)))
      ++zeros;
    significant.erase(0, zeros);
  }
  return static_cast<int>(significant.size()) <= std::max(width, 0);
}

// The standard number text of a field: five decimals show halves (the fraction goes to 0, 0.5 or 1
// by quarters), other decimals round half away from zero.
std::string StandardNumberText(Decimal number, int width, int decimals) {
  if (decimals == 5) {
    const Decimal at5 = Rescale(number, 5);
    const Int128 unit = PowerOfTen(5);
    // The quarters are judged on the magnitude and the sign is put back at the end, so -1.3 and
    // 1.3 mirror each other. For 1.3 the fraction 30000 reaches 25000 but not 75000, giving 3
    // halves, or 1.5; 1.8 gives 4 halves, or 2.
    const Int128 magnitude = at5.units < 0 ? -at5.units : at5.units;
    const Int128 whole = magnitude / unit, fraction = magnitude % unit;
    Int128 halves = whole * 2;
    if (fraction >= unit / 4 * 3) {
      halves += 2;
    } else if (fraction >= unit / 4) {
      halves += 1;
    }
    number.units = (at5.units < 0 ? -halves : halves) * (unit / 2);
    number.scale = 5;
  }
  return DecimalText(number, width, decimals);
}

}  // namespace

namespace {
// The type code with "R2" and "O4" counted as "LN".
std::string EffectiveCode(const std::string& code) {
  return code == "R2" || code == "O4" ? "LN" : code;
}
}  // namespace

bool FitsFieldType(const std::string& value, int field, const DefInfo& d) {
  // A field number out of range counts as fitting here, whereas NormValue returns false for it.
  if (field < 1 || field > kDefCapacity) return true;
  const std::string code = EffectiveCode(d.TMS[field]);
  const int width = d.Width[field];
  if (code == "LM" || code == "LN") return CodeFits(value, width, code == "LN");
  if (!code.empty() && code[0] == 'N') {
    const std::optional<Decimal> number = ParseDecimal(value);
    return number && FitsField(*number, width);
  }
  return true;
}

bool NormValue(std::string& value, int field, char mode) {
  return NormValue(value, field, mode, DefModel());
}

bool NormValue(std::string& value, int field, char mode, const DefInfo& d) {
  if (field < 1 || field > kDefCapacity) return false;
  const std::string code = EffectiveCode(d.TMS[field]);
  const char kind = code.size() > 0 ? code[0] : ' ';
  const char fill = code.size() > 1 ? code[1] : ' ';
  // The second character of the type code is the number of decimals: "N2" has two, and a code
  // without a digit there has none.
  const int decimals = std::isdigit(static_cast<unsigned char>(fill)) ? fill - '0' : 0;
  const int width = d.Width[field];

  mode = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
  // Resolved before any other use of the mode. A field without a check character ends in the
  // default branch below, which accepts the value.
  if (mode == 'X') {
    mode = d.SP[field].empty() ? '\0'
                               : static_cast<char>(std::toupper(static_cast<unsigned char>(d.SP[field][0])));
  }
  if (mode == 'V') value = UpperCz(value);

  if (kind == 'D' && fill == 'T') {
    value = NormalizeDate(value);
    // Replaces whatever mode was asked for: a date may hold only the characters IsNumText lets
    // through.
    mode = 'N';
  } else if (kind == 'L' && (fill == 'M' || fill == 'N')) {
    if (!CodeFits(value, width, fill == 'N')) return false;
    // Trailing blanks must go before aligning, because AlignValue cuts first: "123 " in width 3
    // would otherwise lose its leading 1.
    value = TrimRight(value);
    AlignValue(value, width, fill == 'N' ? 1 : 2);
  } else if (kind == 'P' && fill == 'M') {
    // Unlike codes and numbers, text that is too long is not refused but loses its end.
    AlignValue(value, width, 4);
  } else if (kind == 'P' && fill == 'N') {
    AlignValue(value, width, 3);
  } else if (kind == 'N') {
    // A number that is not one, or whose whole part does not fit the field, is refused: it would be
    // stored as another number.
    const std::optional<Decimal> number = ParseDecimal(value);
    if (!number || !FitsField(*number, width)) return false;
    value = StandardNumberText(*number, width, decimals);
  }
  if (mode == 'Z') {
    const std::optional<Decimal> number = ParseDecimal(value);
    if (!number || !FitsField(*number, width)) return false;
    value = DecimalText(*number, width, decimals, false);
    // With decimals the check has to let the separator through; without them only digits and
    // blanks pass.
    mode = decimals > 0 ? 'N' : 'C';
  }
  // An empty value passes each of these tests. Mode '-' refuses blanks, which 'C' and 'N' allow.
  switch (mode) {
    case '-':
      return IsCharsText(value, '-');
    case 'C':
      return IsDigitText(value);
    case 'N':
      return IsNumText(value);
    default:
      return true;
  }
}

namespace {
bool IsDigit(char c) {
  // Compares directly instead of calling std::isdigit, which is undefined for the negative values
  // that Windows-1250 letters can have as char.
  return c >= '0' && c <= '9';
}
}  // namespace

bool IsNumText(const std::string& text) {
  // Tests characters, not structure: "1-2,,3" passes. Whether a text is a number is decided by
  // ParseDecimal.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return IsDigit(c) || c == '.' || c == ',' || c == '-' || c == ' '; });
}

bool IsDigitText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == ' '; });
}

bool IsCharsText(const std::string& text, char c1, char c2, char c3) {
  const char a = c1 == 0 ? '0' : c1, b = c2 == 0 ? '0' : c2, e = c3 == 0 ? '0' : c3;
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return IsDigit(c) || c == a || c == b || c == e; });
}

bool IsNumberText(const std::string& text) {
  // Stricter than IsNumText: the text must end in a digit, and blanks and signs may stand only in
  // front. "- 12,5" passes, "12 5" and "1-2" do not, yet "1.2.3" does.
  if (text.empty() || !IsDigit(text.back())) return false;
  size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '+' || text[i] == '-' || text[i] == '.' || text[i] == ','))
    ++i;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                     [](char c) { return IsDigit(c) || c == '.' || c == ','; });
}

std::string DotNoSpace(const std::string& text) {
  std::string out = text;
  const size_t comma = out.find(',');
  // Later commas stay as they are: "1 234,50" becomes "1234.50", but "1,234,5" becomes "1.234,5".
  if (comma != std::string::npos) out[comma] = '.';
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

}  // namespace zorw
