/*
 * Leads a framed report from Show, which takes the input, through Generate, which makes the page
 * files, to Close, which deletes them. The ready flag records whether the report file existed at
 * Show and gates generation, moves and printing. Page numbers and box texts live in the range
 * object, and file names are worked out from the report path and page number each time.
 */
#include "reports/ram_window_model.h"

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {

bool RamWindowModel::Show(const RamPageInput& input) {
  input_ = input;
  range_.Reset();
  ready_ = FileExistsQuiet(input_.report_file);
  return ready_;
}

int RamWindowModel::Generate() {
  if (!ready_) return 0;
  // A failed generation comes back as a negative code, which Made turns into 0 pages and no
  // current page.
  range_.Made(GenerateRamPages(input_));
  return range_.page_count();
}

std::string RamWindowModel::Go(int page) {
  if (!ready_ || range_.Go(page) == 0) return "";
  return CurrentPageFile();
}

std::string RamWindowModel::First() {
  return Go(1);
}
std::string RamWindowModel::Prior() {
  // From page 1 this asks for page 0, which the range clamps back to 1; Next relies on the same
  // clamp at the end.
  return Go(range_.current_page() - 1);
}
std::string RamWindowModel::Next() {
  return Go(range_.current_page() + 1);
}
std::string RamWindowModel::Last() {
  return Go(range_.page_count());
}
std::string RamWindowModel::ShowStr1() {
  return Go(static_cast<int>(TextToInt(range_.str1())));
}

std::string RamWindowModel::CurrentPageFile() const {
  return ready_ && range_.current_page() > 0 ? RamPageFile(input_.report_file, range_.current_page()) : "";
}

std::string RamWindowModel::EnterBox(int box) {
  return range_.EnterBox(box);
}

std::string RamWindowModel::LeaveBox(int box, const std::string& text) {
  return range_.LeaveBox(box, text);
}

std::vector<std::string> RamWindowModel::PrintRange() const {
  std::vector<std::string> files;
  if (!ready_) return files;
  for (int page = range_.PrintFirst(); page <= range_.PrintLast(); ++page) {
    const std::string file = RamPageFile(input_.report_file, page);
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
  // The file names are derived from the report path, so the deletion must come before the input is
  // cleared.
  if (!input_.report_file.empty()) DeleteRamPages(input_.report_file);
  input_ = RamPageInput{};
  ready_ = false;
  range_.Reset();
}

}  // namespace zorw
