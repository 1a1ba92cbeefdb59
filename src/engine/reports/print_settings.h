// The print page settings of the workstation: the report font, lines per printed page and paper
// orientation, kept in NumRowFont.Dat (one record of 112 bytes), and the model of the dialog
// `TNumRow` that edits them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reports/font_records.h"

namespace zorw {

inline constexpr const char* kNumRowFontFile = "C:\\A_Run\\PomSoub\\NumRowFont.Dat";
inline constexpr int kNumRowRecordSize = 112;
inline constexpr int kMaxRowsPerPage = 150;

struct ReportFont {
  std::string Name = "Courier New";
  int Size = 8;          // points
  unsigned Style = 0;    // FontStyleBit set
  ColorValue Color = 0;  // BGR
  bool operator==(const ReportFont&) const = default;
};

struct PrintPageSettings {
  ReportFont Font;
  int NumRow = 80;      // rows per page, 1..150
  int Orientation = 0;  // 0 portrait, 1 landscape
  bool operator==(const PrintPageSettings&) const = default;
};

// Style code of the record: 10 bold + 20 italic + 1 underline + 2 strike-out; nullopt for a code
// outside the sixteen valid ones.
int StyleCode(unsigned style);
std::optional<unsigned> StyleFromCode(int code);

// The 112-byte record for `s`: name cut to 100 characters, unused bytes zero.
std::string EncodeNumRowRecord(const PrintPageSettings& s);
// Reads a record over `current` (an unknown style code keeps current's style). nullopt when the
// data are shorter than a record. Rows outside 1..150 are brought into that range.
std::optional<PrintPageSettings> DecodeNumRowRecord(std::string_view data, const PrintPageSettings& current);

// The settings of the run, shared by every screen and report.
PrintPageSettings& PrintSettings();

// Load and save of NumRowFont.Dat over PrintSettings().
struct NumRowFont {
  // Save (`Put`): writes the record of PrintSettings() atomically. On failure the information box
  // "Chyba{code} -Soubor nelze vytvorit !" names the file; false, the settings stay in memory only.
  static bool Put();
  // Load (`Get`): a missing file (its file-not-found warning first) is created from the current
  // settings and the information "Vygenerovany obvykle vlastnosti..." is shown; then the record is
  // read into PrintSettings(). A damaged file shows "... je poskozen !", the defaults are set and
  // saved over it. False when the settings could not be read from the file.
  static bool Get();
};

// Reads the file without messages and without changing PrintSettings(); nullopt when it is missing
// or damaged (for callers that only need the values, such as the batch tool).
std::optional<PrintPageSettings> ReadNumRowFile();

// The rows box text: three digits with leading zeros ("080").
std::string RowsBoxText(int rows);
// The orientation texts of the drop-down.
std::string OrientationText(int orientation);

// Model of the dialog `TNumRow` ("  Zadej pocet radku tistene stranky !"); the window shows these
// texts and calls these steps.
class NumRowDialogModel {
 public:
  // Showing: the file is loaded when it exists (a damaged one: message, defaults saved), else the
  // current settings are saved. Fills rows_text() and orientation_text().
  void Show();
  // Leaving the rows box (or Enter in it): its first three characters, digits only, as three digits.
  static std::string LeaveRowsBox(const std::string& text);
  // Closing ("Potvrd"): rows := the box's number (at most 150, at least 1); orientation 1 when the
  // text, leading spaces removed, starts with "V" or "v"; saved.
  void Close(const std::string& rows_text, const std::string& orientation_text);
  // After the font and printer choice: round(page height / line height) - 4 within 1..150, where the
  // line height is the printer canvas height of "W" in the report font plus 2 (same units).
  static int RowsForPage(double page_height, double line_height);

  const std::string& rows_text() const { return rows_text_; }
  const std::string& orientation_text() const { return orientation_text_; }
  static std::string FileNameText() { return kNumRowFontFile; }

 private:
  std::string rows_text_ = "080";
  std::string orientation_text_ = "H - Na vysku";
};

}  // namespace zorw
