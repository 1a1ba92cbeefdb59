// Def files (the text definition of a table, one line per column of a fixed-width record) and the
// shared field model `DefInfo` that the reader fills and every other part of the system consults;
// the value normaliser that enforces a field's type code, and the character tests.
// Texts are Windows-1250.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace zorw {

// Capacity of the model: accepted lines (fields and skipped columns) per Def.
inline constexpr int kDefCapacity = 201;
// The longest record a Def may describe (sum of the field widths).
inline constexpr int kMaxRecLen = 5000;

// The field model of the last Def read. Arrays are 1-based (index 0 is the "before the first" entry
// where the reader defines one); `Lines` is indexed by line number r, the others by field number n.
// Counts and positions are plain ints so that no sum of widths can overflow.
struct DefInfo {
  template <typename T>
  using Slots = std::array<T, kDefCapacity + 2>;  // 0..201, plus the terminating 0 of KeyList

  int FieldCount = 0;         // fields (lines that are not "ZS")
  int LineCount = 0;          // accepted lines, fields and skipped columns together
  Slots<std::string> Lines;   // characters 1-80 of line r
  Slots<int> Width{};         // TD of field n; Width[0] = 0
  Slots<int> Pos{};           // 1-based start of field n in the fixed-length record; Pos[0] = 0
  Slots<std::string> TNS1;    // name cell, characters 5-34, untrimmed
  Slots<std::string> TNS2;    // heading, padded and cut to Width[n] + 1 characters
  Slots<std::string> TMS;     // type code, 2 characters
  Slots<std::string> SP;      // check mode character (column 73)
  Slots<char> IP{};           // 'P', 'N', 'K' or ' '
  Slots<int> UlozP{};         // columns 79-80 for code-list links
  Slots<int> UlozZ{};         // columns 81-82
  Slots<int> UlozDo{};        // columns 83-85
  Slots<std::string> JmSCis;  // code-list file name
  Slots<std::string> JmPole;  // columns 141-150 (uninterpreted short word)
  Slots<int> FieldLine{};     // line number r of field n
  Slots<int> KeyPos{};        // the field's key position (0 = none)
  Slots<int> KeyList{};       // field number of the k-th key component; 0 after the last one
  int HeadCount = 0;          // number of the last field marked "KH"
  int ItemCount = 0;          // FieldCount - HeadCount
  int RecLen = 0;             // sum of the widths of all fields
  bool HasMemo = false;       // some field has type "ME"
  std::string CisPrefix, CisSuffix, CisRoot;  // code-list name parts; kept across reads

  // The field name of field n: the name cell after its first ". ", at most 25 characters, trimmed.
  std::string FieldName(int n) const;
  // Number of key fields (entries of KeyList before the first 0).
  int KeyCount() const;
};

// The one shared model: the face of the operations that follow the convention "read the Def, then
// work on the model". An operation that must not depend on what another one read last holds its own
// DefInfo (ReadDefInfo) instead.
DefInfo& DefModel();

// Reads the Def file `name` (system or host path) into the model; true when the file was read.
// A missing file: "Soubor nebyl nalezen" box, false, the model cleared. More than 201 accepted lines:
// a warning, false, the model cleared (a table cannot be described partly). A record above 5000
// characters: the warning box of the system, then the program ends once the file has been read.
bool ReadDef(const std::string& name);
// The same over the text of a Def (used by the file reader and the fuzz target); no file checks.
bool ReadDefText(const std::string& text, const std::string& name);
// ReadDef / ReadDefText into `into` instead of the shared model (same messages; `into` keeps its
// code-list name parts CisPrefix, CisSuffix, CisRoot). The shared model is not touched.
bool ReadDefInto(const std::string& name, DefInfo& into);
bool ReadDefTextInto(const std::string& text, const std::string& name, DefInfo& into);
// The Def `name` as a value of its own, with the code-list name parts of the shared model; nullopt
// when it was not read (the message has been shown). The shared model is not touched.
std::optional<DefInfo> ReadDefInfo(const std::string& name);

// The field name taken from a 30-character name cell (see DefInfo::FieldName).
std::string NameFromCell(const std::string& cell);

// Brings `value` into the form that type code TMS[field] prescribes and checks it by `mode`
// (see the check modes: 'X' the field's own, 'V' upper-case, 'Z' plain number, 'C' digits,
// 'N' number, '-' digits and minus; anything else passes). A number ("N" type or mode 'Z') is read by
// the one number parser (ParseDecimal) and rounded half away from zero at the field's decimals; one
// that is no number or does not fit the field's width even without decimals is refused, and so is a
// code ("L" type) longer than its field; the value is then left as given. The model must hold the
// table's Def.
bool NormValue(std::string& value, int field, char mode);
// The same against the Def `def` held by the caller.
bool NormValue(std::string& value, int field, char mode, const DefInfo& def);
// False when `value` cannot be brought into the form of field `field` without becoming another value:
// a number ("N" type) that is no number by the one number parser or whose whole part does not fit,
// a code ("L" type) whose significant characters do not fit. NormValue refuses these whatever its mode.
bool FitsFieldType(const std::string& value, int field, const DefInfo& def);
// how 1/2: right-aligned, left padding with '0'/' '; how 3/4: left-aligned, right padding '0'/' '.
void AlignValue(std::string& value, int width, int how);

bool IsNumText(const std::string& text);
bool IsDigitText(const std::string& text);
// Only digits and c1, c2, c3; a zero character stands for '0'.
bool IsCharsText(const std::string& text, char c1, char c2 = 0, char c3 = 0);
bool IsNumberText(const std::string& text);
// The first ',' becomes '.' and every space is removed.
std::string DotNoSpace(const std::string& text);

}  // namespace zorw
