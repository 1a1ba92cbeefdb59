/*
 * Holds the made page count, the current page and the two box texts as plain state that a page
 * window model drives. Reset or Made sets all four fields together; after that Go moves only the
 * current page, and the boxes change through their own calls. The boxes stay text, so one can be
 * empty while it is edited, and the print limits are parsed from them again at each call.
 */
#include "reports/page_window_range.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {

void PageWindowRange::Reset() {
  pages_ = 0;
  current_ = 0;
  str1_ = "0000";
  str2_ = "9999";
}

void PageWindowRange::Made(int pages) {
  pages_ = std::max(0, pages);
  current_ = pages_ > 0 ? 1 : 0;
  str1_ = "0001";
  str2_ = IntTextZ(pages_, 4);
}

int PageWindowRange::Go(int page) {
  if (pages_ == 0) return 0;
  current_ = std::clamp(page, 1, pages_);
  return current_;
}

std::string PageWindowRange::EnterBox(int box) {
  (box == 1 ? str1_ : str2_).clear();
  return "";
}

std::string PageWindowRange::LeaveBox(int box, const std::string& text) {
  std::string& value = box == 1 ? str1_ : str2_;
  const std::string trimmed = Trim(text);
  const bool number = !trimmed.empty() && trimmed.size() <= 9 && IsDigitText(trimmed);
  const int64_t page = number ? TextToInt(trimmed) : 0;
  if (page < 1 || page > pages_) {
    WarnBox("Zvolena strana je mimo rozsah !\rStr:  " + text);
    value = "0001";
  } else {
    value = IntTextZ(page, 4);
  }
  if (TextToInt(str1_) > TextToInt(str2_)) {
    InfoBox("Strana 1 je vetsi nez Strana 2 !\rStr1:  " + str1_ + ",Str2:  " + str2_);
  }
  return value;
}

void PageWindowRange::SetBox(int box, int page) {
  (box == 1 ? str1_ : str2_) = IntTextZ(page, 4);
}

int64_t PageWindowRange::BoxPage(int box) const {
  const std::string trimmed = Trim(box == 1 ? str1_ : str2_);
  // Nine digits at most keep the number below 2^31, so PrintFirst can cast it to int without loss.
  if (trimmed.empty() || trimmed.size() > 9 || !IsDigitText(trimmed)) return -1;
  return TextToInt(trimmed);
}

int PageWindowRange::PrintFirst() const {
  return static_cast<int>(std::max<int64_t>(1, BoxPage(1)));
}

int PageWindowRange::PrintLast() const {
  // A cleared Str2 box counts as -1, which puts the last page below the first and prints nothing.
  return static_cast<int>(std::min<int64_t>(pages_, BoxPage(2)));
}

}  // namespace zorw
