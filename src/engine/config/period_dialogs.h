// The non-window logic of the period and date dialogs: TObd (the current period), TObd1 (one period),
// TObd12 (a range of periods) and TDat1 (a date). The Qt dialogs own the widgets and call these models:
// Show when shown, Validate when the edit is left, the step and close calls from their buttons and keys.
#pragma once

#include <string>

namespace zorw {

// TObd: confirms or changes the current period.
class PeriodDialogModel {
 public:
  static constexpr int kPathChars = 47;  // the path label shows this many last characters

  // Loads the period, fills the edit with its compact form and remembers the opening period.
  void Show();
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  // The period file path as the label shows it (last 47 characters).
  std::string PathLabel() const;

  // Leaving the edit (also Enter): 4 digits, month at most 20; otherwise
  // WarnBox("Chybne zadane obdobie !", "Obdobie: " + text) and false (the focus goes back).
  bool Validate();
  // Enter in the edit: validates; true when the dialog may close.
  bool Enter() { return Validate(); }
  // "Potvrd": true when the last check passed.
  bool CanConfirm() const { return last_check_ok_; }
  // The step buttons: replace the edit's text and the current period at once.
  void StepBack();     // "Minule obdobi"
  void StepForward();  // "Budouci obdobi"
  // On close: the text becomes the current period, year_changed is set, the period is saved.
  void Close();

 private:
  std::string text_;
  std::string opening_;
  bool last_check_ok_ = false;
};

// TObd1: one period, remembered in {dir}\Obdobi1.Txt (default 1012).
class SinglePeriodModel {
 public:
  // `dir` empty means C:\A_Run\PomSoub.
  void Show(const std::string& dir = "");
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  // 4 digits, month at most 13; otherwise WarnBox("Chybne zadane obdobi !", "Obdobi: " + text).
  bool Validate();
  // Every close (Enter: cancel false, Esc: cancel true): the first 4 characters become the result and
  // are written to Obdobi1.Txt.
  void Close(bool cancel);
  const std::string& result() const { return result_; }
  bool cancelled() const { return cancelled_; }

 private:
  std::string MemoryFile() const;
  std::string dir_;
  std::string text_;
  std::string result_;
  bool cancelled_ = false;
};

// TObd12: a range of periods, remembered in C:\A_Run\PomSoub\Obdobi12.Txt (default 0201-2012).
class PeriodRangeModel {
 public:
  void Show();
  const std::string& from() const { return from_; }
  const std::string& to() const { return to_; }
  void SetFrom(const std::string& text) { from_ = text; }
  void SetTo(const std::string& text) { to_ = text; }
  // Each edit as SinglePeriodModel::Validate.
  bool ValidateFrom();
  bool ValidateTo();
  // Every close writes from + "-" + to; no rule requires from <= to.
  void Close(bool cancel);
  bool cancelled() const { return cancelled_; }

 private:
  std::string from_, to_;
  bool cancelled_ = false;
};

// TDat1: a date DD.MM.YYYY, remembered in {dir}\Datum1.Txt (default 01.01.2000).
class DateDialogModel {
 public:
  // Clears the cancel flag and fills the edit; `dir` empty means C:\A_Run\PomSoub.
  void Show(const std::string& dir = "");
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  // "Vlozeni dnesniho data".
  void PutToday();
  // The calendar's chosen date, completed by NormalizeDate.
  void PutCalendarDate(const std::string& date);
  // Leaving the edit: a month-end shortcut (YMM or YYMM, month 1-12) becomes the month's last day;
  // otherwise the text is completed by NormalizeDate and must have 10 digits and dots, day below 32,
  // month below 14, year 2000 or later, else WarnBox("Chybne zadane datum !", "Datum: " + text).
  bool Validate();
  // "  Dalsi": the first 10 characters become the result and are written to Datum1.Txt.
  void Next();
  // Esc: cancel, nothing written.
  void Escape() { cancelled_ = true; }
  const std::string& result() const { return result_; }
  bool cancelled() const { return cancelled_; }

 private:
  std::string dir_;
  std::string text_;
  std::string result_;
  bool cancelled_ = false;
};

// The month-end shortcut of TDat1: "1705" -> "31.05.2017", "702" -> "28.02.2007"; "" when the text is
// not 3 or 4 digits ending in a month 1-12.
std::string MonthEndShortcut(const std::string& text);

}  // namespace zorw
