#include "reports/page_window_model.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {
namespace {

// A whole number typed into a box, or -1 when the text is not one.
int64_t BoxNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed.size() > 9 || !IsDigitText(trimmed)) return -1;
  return TextToInt(trimmed);
}

}  // namespace

void PageWindowModel::Reset() {
  pages_ = 0;
  current_ = 0;
  str1_ = "0000";
  str2_ = "9999";
}

void PageWindowModel::Generated(int pages) {
  pages_ = std::max(0, pages);
  current_ = pages_ > 0 ? 1 : 0;
  str1_ = "0001";
  str2_ = IntTextZ(pages_, 4);
}

int PageWindowModel::Go(int page) {
  if (pages_ == 0) return 0;
  current_ = std::clamp(page, 1, pages_);
  const int64_t from = TextToInt(str1_);
  if (current_ < from) {
    const int64_t to = TextToInt(str2_) - (from - current_);
    str1_ = IntTextZ(current_, 4);
    str2_ = IntTextZ(std::clamp<int64_t>(to, current_, pages_), 4);
  }
  return current_;
}

int PageWindowModel::First() {
  return Go(1);
}
int PageWindowModel::Prior() {
  return Go(current_ - 1);
}
int PageWindowModel::Next() {
  return Go(current_ + 1);
}
int PageWindowModel::Last() {
  return Go(pages_);
}

int PageWindowModel::ShowStr1() {
  const int64_t page = BoxNumber(str1_);
  if (pages_ == 0 || page < 1 || page > pages_) return 0;
  current_ = static_cast<int>(page);
  return current_;
}

std::string PageWindowModel::EnterBox(int box) {
  (box == 1 ? str1_ : str2_).clear();
  return "";
}

std::string PageWindowModel::LeaveBox(int box, const std::string& text) {
  std::string& value = box == 1 ? str1_ : str2_;
  const int64_t page = BoxNumber(text);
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

void PageWindowModel::SetStr1(int page) {
  str1_ = IntTextZ(page, 4);
}

int PageWindowModel::RangeFirst() const {
  return static_cast<int>(std::max<int64_t>(1, BoxNumber(str1_)));
}

int PageWindowModel::RangeLast() const {
  return static_cast<int>(std::min<int64_t>(pages_, BoxNumber(str2_)));
}

std::string PageWindowModel::ReadScaleBox(const std::string& text) {
  const int64_t percent = BoxNumber(text);
  if (percent >= 1 && percent <= 999) percent_ = static_cast<int>(percent);
  return ScaleText();
}

std::string PageWindowModel::ScaleText() const {
  return IntText(percent_, 4);
}

PrintBox PlacePage(double page_width, double page_height, double first_width, double first_height,
                   double ratio, double scale, double printable_width, double printable_height,
                   bool landscape) {
  PrintBox box;
  if (page_width <= 0 || page_height <= 0 || first_width <= 0 || first_height <= 0 || ratio <= 0 ||
      scale <= 0 || printable_width <= 0 || printable_height <= 0)
    return box;
  auto exceeds = [&](double w, double h) { return w > printable_width || h > printable_height; };
  double factor = 0.99 * ratio * scale;
  while (exceeds(first_width * factor, first_height * factor)) factor *= 0.99;
  box.width = page_width * factor;
  box.height = page_height * factor;
  while (exceeds(box.width, box.height)) {
    box.width *= 0.99;
    box.height *= 0.99;
  }
  box.x = (printable_width - box.width) / 2;
  box.y = std::min((printable_height - box.height) / 2, printable_height / (landscape ? 20 : 30));
  return box;
}

}  // namespace zorw
