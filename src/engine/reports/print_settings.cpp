/*
 * Converts the print settings to and from a fixed 112-byte record and ties the file to one shared
 * copy in memory. NumRowFont::Get and the dialog's Show both load through ReadRecord and, when an
 * existing file does not decode, fall back to saved defaults. Put writes whatever the shared copy
 * holds, so a change must be made there before it is called. ReadNumRowFile decodes over fresh
 * defaults and leaves the shared copy alone.
 */
#include "reports/print_settings.h"

#include <algorithm>
#include <cmath>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

constexpr int kMaxFontName = 100;

void ShowDamaged() {
  InfoBox(std::string("Soubor \r\r") + kNumRowFontFile +
          "\r\rje poskozen !\r\rBude automaticky ulozena predvolba.");
}

// Reads the file into the settings; false when it cannot be read or is too short.
bool ReadRecord() {
  const std::optional<std::string> data = ReadWholeFile(kNumRowFontFile);
  if (!data) return false;
  // Decoding starts from the settings in memory, so an unknown style code leaves their style as it
  // is; they are replaced only once the record has decoded.
  const std::optional<PrintPageSettings> s = DecodeNumRowRecord(*data, PrintSettings());
  if (!s) return false;
  PrintSettings() = *s;
  return true;
}

void ResetToDefaults() {
  ShowDamaged();
  PrintSettings() = PrintPageSettings{};
  NumRowFont::Put();
}

}  // namespace

int StyleCode(unsigned style) {
  // The tens digit carries bold and italic, the ones digit underline and strike-out: bold, italic
  // and underline together give 10 + 20 + 1 = 31.
  return ((style & kFontBold) ? 10 : 0) + ((style & kFontItalic) ? 20 : 0) +
         ((style & kFontUnderline) ? 1 : 0) + ((style & kFontStrikeOut) ? 2 : 0);
}

std::optional<unsigned> StyleFromCode(int code) {
  const int tens = code / 10, ones = code % 10;
  // Each digit is a two-bit set, so only 0..3 is valid: 23 is italic, underline and strike-out,
  // while 14 and 40 give nullopt.
  if (code < 0 || tens > 3 || ones > 3) return std::nullopt;
  unsigned style = 0;
  if (tens & 1) style |= kFontBold;
  if (tens & 2) style |= kFontItalic;
  if (ones & 1) style |= kFontUnderline;
  if (ones & 2) style |= kFontStrikeOut;
  return style;
}

std::string EncodeNumRowRecord(const PrintPageSettings& s) {
  std::string r(kNumRowRecordSize, '\0');
  const std::string name = s.Font.Name.substr(0, kMaxFontName);
  // The name is stored as a length byte and up to 100 characters at offsets 1..100, which is why
  // the size follows at 101.
  r[0] = static_cast<char>(name.size());
  name.copy(&r[1], name.size());
  r[101] = static_cast<char>(std::clamp(s.Font.Size, 0, 255));
  const uint32_t color = static_cast<uint32_t>(s.Font.Color);
  // The colour goes low byte first whatever the machine's byte order; the decoder puts it together
  // the same way.
  for (int i = 0; i < 4; ++i) r[104 + i] = static_cast<char>((color >> (8 * i)) & 0xFF);
  r[108] = static_cast<char>(StyleCode(s.Font.Style));
  r[109] = static_cast<char>(std::clamp(s.NumRow, 0, 255));
  r[110] = static_cast<char>(s.Orientation == 1 ? 1 : 0);
  return r;
}

std::optional<PrintPageSettings> DecodeNumRowRecord(std::string_view data, const PrintPageSettings& current) {
  if (data.size() < static_cast<size_t>(kNumRowRecordSize)) return std::nullopt;
  const auto byte = [&](int i) { return static_cast<unsigned char>(data[i]); };
  PrintPageSettings s = current;
  // The length byte can hold up to 255; the cap keeps the fields behind the name from being read
  // as part of it.
  const int length = std::min<int>(byte(0), kMaxFontName);
  s.Font.Name = std::string(data.substr(1, length));
  s.Font.Size = byte(101);
  uint32_t color = 0;
  for (int i = 0; i < 4; ++i) color |= static_cast<uint32_t>(byte(104 + i)) << (8 * i);
  s.Font.Color = static_cast<ColorValue>(color);
  if (const std::optional<unsigned> style = StyleFromCode(byte(108))) s.Font.Style = *style;
  s.NumRow = std::clamp<int>(byte(109), 1, kMaxRowsPerPage);
  s.Orientation = byte(110) == 1 ? 1 : 0;
  return s;
}

PrintPageSettings& PrintSettings() {
  // Built at the first call and returned by reference, so a change by one caller is seen by all
  // later ones.
  static PrintPageSettings settings;
  return settings;
}

bool NumRowFont::Put() {
  const int code = WriteFileAtomic(kNumRowFontFile, EncodeNumRowRecord(PrintSettings()));
  if (code == 0) return true;
  InfoBox("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + kNumRowFontFile);
  return false;
}

bool NumRowFont::Get() {
  if (!FileFound(kNumRowFontFile)) {
    NumRowFont::Put();
    InfoBox("Vygenerovany obvykle vlastnosti.\r\rProvedte prednostne opravu !");
  }
  if (ReadRecord()) return true;
  // Only a file that exists is reported as damaged. When Put could not create it, the settings in
  // memory stay as they are. The result is false even after the defaults were saved.
  if (FileExistsQuiet(kNumRowFontFile)) ResetToDefaults();
  return false;
}

std::optional<PrintPageSettings> ReadNumRowFile() {
  const std::optional<std::string> data = ReadWholeFile(kNumRowFontFile);
  if (!data) return std::nullopt;
  return DecodeNumRowRecord(*data, PrintPageSettings{});
}

std::string RowsBoxText(int rows) {
  return IntTextZ(rows, 3);
}

std::string OrientationText(int orientation) {
  return orientation == 1 ? "V - Na sirku" : "H - Na vysku";
}

void NumRowDialogModel::Show() {
  if (FileExistsQuiet(kNumRowFontFile)) {
    if (!ReadRecord()) ResetToDefaults();
  } else {
    // Without a file the dialog starts in portrait whatever was in memory; the font and rows are
    // saved as they stand.
    PrintSettings().Orientation = 0;
    NumRowFont::Put();
  }
  rows_text_ = RowsBoxText(PrintSettings().NumRow);
  orientation_text_ = OrientationText(PrintSettings().Orientation);
}

std::string NumRowDialogModel::LeaveRowsBox(const std::string& text) {
  int n = 0;
  // Characters other than digits are skipped but still use up one of the three places: "1a25"
  // gives 12 and so "012". Text without digits gives "000", which Close raises to 1.
  for (char c : text.substr(0, 3)) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  }
  return RowsBoxText(n);
}

void NumRowDialogModel::Close(const std::string& rows_text, const std::string& orientation_text) {
  const std::string rows = LeaveRowsBox(rows_text);
  PrintSettings().NumRow = std::clamp(static_cast<int>(TextToInt(rows)), 1, kMaxRowsPerPage);
  const std::string o = TrimLeft(orientation_text);
  PrintSettings().Orientation = (!o.empty() && (o[0] == 'V' || o[0] == 'v')) ? 1 : 0;
  rows_text_ = RowsBoxText(PrintSettings().NumRow);
  orientation_text_ = OrientationText(PrintSettings().Orientation);
  NumRowFont::Put();
}

int NumRowDialogModel::RowsForPage(double page_height, double line_height) {
  // The negated comparisons also catch NaN, which a plain "<= 0" would let through.
  if (!(line_height > 0) || !(page_height > 0)) return 1;
  // For a height of 6600 and a line of 80: 82.5 rounds to 83, less 4 is 79 rows. The clamp works
  // on the double, so a huge quotient never reaches the cast to int.
  const double rows = std::round(page_height / line_height) - 4;
  return static_cast<int>(std::clamp(rows, 1.0, static_cast<double>(kMaxRowsPerPage)));
}

}  // namespace zorw
