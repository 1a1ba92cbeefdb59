#include "reports/ram_window_model.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {

bool RamWindowModel::Show(const RamPageInput& input) {
  input_ = input;
  pages_ = 0;
  current_ = 0;
  str1_ = "0000";
  str2_ = "9999";
  ready_ = FileExistsQuiet(input_.report_file);
  return ready_;
}

int RamWindowModel::Generate() {
  if (!ready_) return 0;
  pages_ = std::max(0, GenerateRamPages(input_));
  current_ = pages_ > 0 ? 1 : 0;
  str1_ = "0001";
  str2_ = IntTextZ(pages_, 4);
  return pages_;
}

std::string RamWindowModel::Go(int page) {
  if (!ready_ || pages_ == 0) return "";
  current_ = std::clamp(page, 1, pages_);
  return CurrentPageFile();
}

std::string RamWindowModel::First() {
  return Go(1);
}
std::string RamWindowModel::Prior() {
  return Go(current_ - 1);
}
std::string RamWindowModel::Next() {
  return Go(current_ + 1);
}
std::string RamWindowModel::Last() {
  return Go(pages_);
}
std::string RamWindowModel::ShowStr1() {
  return Go(static_cast<int>(TextToInt(str1_)));
}

std::string RamWindowModel::CurrentPageFile() const {
  return ready_ && current_ > 0 ? RamPageFile(input_.report_file, current_) : "";
}

std::string RamWindowModel::EnterBox(int box) {
  (box == 1 ? str1_ : str2_).clear();
  return "";
}

std::string RamWindowModel::LeaveBox(int box, const std::string& text) {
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

std::vector<std::string> RamWindowModel::PrintRange() const {
  std::vector<std::string> files;
  if (!ready_) return files;
  for (int64_t page = TextToInt(str1_); page <= TextToInt(str2_) && page <= pages_; ++page) {
    if (page < 1) continue;
    const std::string file = RamPageFile(input_.report_file, static_cast<int>(page));
    if (FileExistsQuiet(file)) files.push_back(file);
  }
  return files;
}

bool RamWindowModel::ChooseFont(const std::string& family, int size) {
  const std::string font = AcceptedOutputFont(family);
  if (font.empty()) {
    WarnBox(kFixedFontOnly);
    return false;
  }
  input_.output_font.Name = font;
  input_.output_font.Size = size;
  return true;
}

void RamWindowModel::Close() {
  if (!input_.report_file.empty()) DeleteRamPages(input_.report_file);
  input_ = RamPageInput{};
  ready_ = false;
  pages_ = 0;
  current_ = 0;
  str1_ = "0000";
  str2_ = "9999";
}

}  // namespace zorw
