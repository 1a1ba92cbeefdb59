/*
 * Holds the state and rules behind four dialogs. Show fills the edits, validation checks them, and
 * closing or moving on stores the outcome. PeriodDialogModel works on the process-wide period,
 * while the other models keep their last entry as one line in a small text file. Show has to run
 * first, because it sets the directory or opening period that the later calls use.
 */
#include "config/period_dialogs.h"

#include <optional>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/local_paths.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// The first line of a dialog's memory file, or nullopt when it cannot be read.
std::optional<std::string> MemoryLine(const std::string& path) {
  if (!FileExistsQuiet(path)) return std::nullopt;
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  // Without a line end the whole text is returned. An empty file gives an empty line, not nullopt,
  // so the callers' defaults do not apply to it.
  return text->substr(0, text->find_first_of("\r\n"));
}

void WriteMemory(const std::string& path, const std::string& line) {
  WriteFileAtomic(path, line + "\r\n", false);
}

std::string DirOrDefault(const std::string& dir) {
  return dir.empty() ? std::string(kLocalPomSoub) : dir;
}

bool ValidateDialogPeriod(const std::string& text) {
  if (CompactPeriodValid(text, 13)) return true;
  WarnBox("Chybne zadane obdobi !", "Obdobi: " + text);
  return false;
}

bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // Empty text is refused, so a caller may pass accepted short text to std::stoi without an
  // exception.
  return !text.empty();
}

}  // namespace

void PeriodDialogModel::Show() {
  LoadPeriod();
  // Kept apart from CurrentPeriod(), which the step buttons overwrite, so that Close can still
  // compare with the year at opening.
  opening_ = CurrentPeriod().period;
  text_ = CompactPeriod(opening_);
  last_check_ok_ = CompactPeriodValid(text_, 20);
}

std::string PeriodDialogModel::PathLabel() const {
  const std::string path = PeriodFilePath();
  return path.size() > kPathChars ? path.substr(path.size() - kPathChars) : path;
}

bool PeriodDialogModel::Validate() {
  last_check_ok_ = CompactPeriodValid(text_, 20);
  if (!last_check_ok_) WarnBox("Chybne zadane obdobie !", "Obdobie: " + text_);
  return last_check_ok_;
}

void PeriodDialogModel::StepBack() {
  text_ = ObdMinus(text_);
  // The process-wide period changes at once, but it is saved, and year_changed set, only in Close.
  CurrentPeriod().Set(text_);
}

void PeriodDialogModel::StepForward() {
  text_ = ObdPlus(text_);
  CurrentPeriod().Set(text_);
}

void PeriodDialogModel::Close() {
  PeriodState& state = CurrentPeriod();
  // Puts back the space of the stored form: "1705" becomes "17 05".
  const std::string period = text_.size() >= 2 ? text_.substr(0, 2) + " " + text_.substr(2) : text_;
  state.Set(period);
  // Compares the two year digits only: opened at "17 12" and closed at "1801" gives true, while a
  // move from "17 04" to "17 05" gives false.
  state.year_changed = state.period.substr(0, 2) != opening_.substr(0, 2);
  SavePeriod();
}

std::string SinglePeriodModel::MemoryFile() const {
  return JoinPath(dir_, "Obdobi1.Txt");
}

void SinglePeriodModel::Show(const std::string& dir) {
  dir_ = DirOrDefault(dir);
  cancelled_ = false;
  text_ = MemoryLine(MemoryFile()).value_or("1012").substr(0, 4);
}

bool SinglePeriodModel::Validate() {
  return ValidateDialogPeriod(text_);
}

void SinglePeriodModel::Close(bool cancel) {
  cancelled_ = cancel;
  result_ = text_.substr(0, 4);
  WriteMemory(MemoryFile(), result_);
}

namespace {
std::string RangeFile() {
  return std::string(kLocalPomSoub) + "\\Obdobi12.Txt";
}
}  // namespace

void PeriodRangeModel::Show() {
  cancelled_ = false;
  std::optional<std::string> line = MemoryLine(RangeFile());
  if (line) {
    from_ = line->substr(0, 4);
    // Position 4 is the separator: "0201-2012" gives "0201" and "2012". A line of five characters
    // or fewer leaves the end of the range empty.
    to_ = line->size() > 5 ? line->substr(5, 4) : "";
  } else {
    from_ = "0201";
    to_ = "2012";
  }
}

bool PeriodRangeModel::ValidateFrom() {
  return ValidateDialogPeriod(from_);
}
bool PeriodRangeModel::ValidateTo() {
  return ValidateDialogPeriod(to_);
}

void PeriodRangeModel::Close(bool cancel) {
  cancelled_ = cancel;
  WriteMemory(RangeFile(), from_ + "-" + to_);
}

void DateDialogModel::Show(const std::string& dir) {
  dir_ = DirOrDefault(dir);
  cancelled_ = false;
  text_ = MemoryLine(JoinPath(dir_, "Datum1.Txt")).value_or("01.01.2000").substr(0, 10);
}

void DateDialogModel::PutToday() {
  text_ = TodayText();
}

void DateDialogModel::PutCalendarDate(const std::string& date) {
  text_ = NormalizeDate(date);
}

bool DateDialogModel::Validate() {
  // The shortcut is tried on the raw text, before NormalizeDate can change it, and its result
  // needs no further check because MonthEndShortcut builds it from a valid month.
  const std::string shortcut = MonthEndShortcut(text_);
  if (!shortcut.empty()) {
    text_ = shortcut;
    return true;
  }
  text_ = NormalizeDate(text_);
  // The length test must stay first: the indexes and substr calls after it rely on ten characters.
  // The digit tests in turn keep std::stoi below from throwing.
  bool ok = text_.size() == 10 && text_[2] == '.' && text_[5] == '.' && AllDigits(text_.substr(0, 2)) &&
            AllDigits(text_.substr(3, 2)) && AllDigits(text_.substr(6, 4));
  if (ok) {
    ok = std::stoi(text_.substr(0, 2)) < 32 && std::stoi(text_.substr(3, 2)) < 14 &&
         std::stoi(text_.substr(6, 4)) >= 2000;
  }
  if (!ok) WarnBox("Chybne zadane datum !", "Datum: " + text_);
  return ok;
}

void DateDialogModel::Next() {
  // Takes the text as it stands, so Validate should have completed it before.
  result_ = text_.substr(0, 10);
  WriteMemory(JoinPath(dir_, "Datum1.Txt"), result_);
}

std::string MonthEndShortcut(const std::string& text) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if ((text.size() != 3 && text.size() != 4) || !AllDigits(text)) return "";
  // The last two digits are the month and the one or two before them the year after 2000: "912"
  // gives month 12 and year 2009, hence "31.12.2009".
  const int month = std::stoi(text.substr(text.size() - 2));
  if (month < 1 || month > 12) return "";
  const int year = 2000 + std::stoi(text.substr(0, text.size() - 2));
  return DateText(year, month, kDays[month - 1]);
}

}  // namespace zorw
