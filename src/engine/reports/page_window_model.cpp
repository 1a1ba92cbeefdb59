/*
 * Keeps the state behind a page preview: current page, print range and scale. Page moves and box
 * edits are delegated to `range_`, where box 1 is Str1 and box 2 is Str2; Go adds the rule that
 * ties the range to the current page. PlacePage is independent of that state and computes where a
 * page lands on the paper.
 */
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
  // Nine digits at most, so the value always fits an int; the -1 fails the range test in
  // ReadScaleBox.
  if (trimmed.empty() || trimmed.size() > 9 || !IsDigitText(trimmed)) return -1;
  return TextToInt(trimmed);
}

}  // namespace

void PageWindowModel::Reset() {
  range_.Reset();
}

void PageWindowModel::Generated(int pages) {
  range_.Made(pages);
}

int PageWindowModel::Go(int page) {
  const int64_t from = TextToInt(range_.str1());
  const int current = range_.Go(page);
  // Moving before the Str1 page pulls the range along.
  if (current > 0 && current < from) {
    // The range keeps its length where it can: going to page 3 with the range 5 to 8 gives 3 to 6.
    // `to` is worked out before SetBox changes either box, and the clamp keeps it from falling
    // before the current page or after the last.
    const int64_t to = TextToInt(range_.str2()) - (from - current);
    range_.SetBox(1, current);
    range_.SetBox(2, static_cast<int>(std::clamp<int64_t>(to, current, range_.page_count())));
  }
  return current;
}

int PageWindowModel::First() {
  return Go(1);
}
int PageWindowModel::Prior() {
  // The neighbouring page is passed on unchecked, even 0 from page 1; `range_` decides where the
  // move ends.
  return Go(range_.current_page() - 1);
}
int PageWindowModel::Next() {
  return Go(range_.current_page() + 1);
}
int PageWindowModel::Last() {
  return Go(range_.page_count());
}

int PageWindowModel::ShowStr1() {
  const int64_t page = range_.BoxPage(1);
  // A page outside the document returns 0 and moves nothing.
  if (page < 1 || page > range_.page_count()) return 0;
  return range_.Go(static_cast<int>(page));
}

std::string PageWindowModel::EnterBox(int box) {
  return range_.EnterBox(box);
}

std::string PageWindowModel::LeaveBox(int box, const std::string& text) {
  return range_.LeaveBox(box, text);
}

void PageWindowModel::SetStr1(int page) {
  range_.SetBox(1, page);
}

int PageWindowModel::RangeFirst() const {
  return range_.PrintFirst();
}

int PageWindowModel::RangeLast() const {
  return range_.PrintLast();
}

std::string PageWindowModel::ReadScaleBox(const std::string& text) {
  const int64_t percent = BoxNumber(text);
  // Text that is no number from 1 to 999 leaves the old percentage, and the returned text puts
  // that back in the box.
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
  // A page larger than the first may still not fit; it alone shrinks further, with its proportions
  // kept.
  while (exceeds(box.width, box.height)) {
    box.width *= 0.99;
    box.height *= 0.99;
  }
  box.x = (printable_width - box.width) / 2;
  // Centred across, but kept near the top: a height of 99 on 300 gives 10 in portrait and 15 in
  // landscape, not the centred 100.5.
  box.y = std::min((printable_height - box.height) / 2, printable_height / (landscape ? 20 : 30));
  return box;
}

}  // namespace zorw
