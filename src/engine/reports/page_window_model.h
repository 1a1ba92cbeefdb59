// The model of the two graphic page windows (`TIma`, `TTxIma`): the current page, the page boxes
// "Str1" and "Str2" with their messages, moving between pages, the scale box and where a page image
// goes on the printed paper. The windows make the pages and show the page this model names.
#pragma once

#include <string>

#include "reports/page_window_range.h"

namespace zorw {

class PageWindowModel {
 public:
  // Showing (pages not made yet): no pages, the boxes "0000" and "9999".
  void Reset();
  // After generation: `pages` pages, page 1 current (0 pages: none), the boxes "0001" and the count.
  void Generated(int pages);

  // The toolbar's moves; each answers the page to show now, 0 when there are no pages. Moving to a
  // page before the Str1 page makes that page Str1 and moves Str2 by as many pages (not above the
  // page count), so the range to print follows.
  int First();
  int Prior();  // stops at 1
  int Next();   // stops at the page count
  int Last();
  int ShowStr1();  // "Zobrazeni stranky Str1": the page in the Str1 box, when it is one

  // Page boxes (1 for "Str1", 2 for "Str2"): entering clears the box; leaving checks it. A number
  // outside 1..page count: "Zvolena strana je mimo rozsah !" with "Str:  " + the text, the box
  // becomes "0001"; else it is shown as four digits. Then Str1 above Str2 gives the information
  // "Strana 1 je vetsi nez Strana 2 !" with both values. Returns the box's new text.
  std::string EnterBox(int box);
  std::string LeaveBox(int box, const std::string& text);
  // Shows a page number in the Str1 box (the export of pages shows its progress there).
  void SetStr1(int page);

  // "Tisk stranek Str1 az Str2": the first and last page to print, within 1..page count; first >
  // last when there is nothing to print.
  int RangeFirst() const;
  int RangeLast() const;

  // The scale box "Procento rozmeru plochy urcene k tisku": its text right-aligned in 4 (" 100" at
  // first). Re-reading it takes a whole number 1..999; any other text keeps the previous percentage
  // and the box shows it again. Returns the box's text.
  std::string ReadScaleBox(const std::string& text);
  double scale() const { return percent_ / 100.0; }
  std::string ScaleText() const;

  int current_page() const { return range_.current_page(); }
  int page_count() const { return range_.page_count(); }
  const std::string& str1() const { return range_.str1(); }
  const std::string& str2() const { return range_.str2(); }

 private:
  int Go(int page);

  PageWindowRange range_;
  int percent_ = 100;
};

// A rectangle in the printer's pixels.
struct PrintBox {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PrintBox&) const = default;
};

// Where a page image goes on the paper. The size is page 1's size x 0.99 x `ratio` (printer to screen
// pixels) x `scale`, shrunk by 0.99 at a time while it exceeds the printable width or height; a page of
// another height keeps page 1's factor (its height in proportion) and is shrunk further only when it
// would not fit. Centred horizontally and vertically, the top margin at most the printable height / 30
// (portrait) or / 20 (landscape). Coordinates are relative to the printable area.
PrintBox PlacePage(double page_width, double page_height, double first_width, double first_height,
                   double ratio, double scale, double printable_width, double printable_height,
                   bool landscape);

}  // namespace zorw
