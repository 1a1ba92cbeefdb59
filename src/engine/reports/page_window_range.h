// The page range of the page windows (the graphic windows `TIma`, `TTxIma` and the framed window
// `TRam`): the made pages, the current page and the page boxes "Str1" and "Str2" that name the pages
// to print, with the messages of a box left with a page outside the made pages. Both page window
// models hold one; what moving to a page does to the boxes is theirs.
#pragma once

#include <cstdint>
#include <string>

namespace zorw {

class PageWindowRange {
 public:
  // Nothing made: no pages, no current page, the boxes "0000" and "9999".
  void Reset();
  // After making `pages` pages: page 1 current (none for 0 pages), the boxes "0001" and the count.
  void Made(int pages);

  // Makes `page`, clamped to 1..page count, the current page; 0 when there are no pages.
  int Go(int page);

  // Page boxes (1 for "Str1", 2 for "Str2"): entering clears the box; leaving checks it. A number
  // outside 1..page count: "Zvolena strana je mimo rozsah !" with "Str:  " + the text, the box
  // becomes "0001"; else it is shown as four digits. Then Str1 above Str2 gives the information
  // "Strana 1 je vetsi nez Strana 2 !" with both values. Returns the box's new text.
  std::string EnterBox(int box);
  std::string LeaveBox(int box, const std::string& text);
  // Shows a page number in a box as four digits.
  void SetBox(int box, int page);

  // The page a box names: its whole number, -1 when the text is none (a cleared box).
  int64_t BoxPage(int box) const;
  // The pages to print, Str1 .. Str2 within 1..page count; first > last when there is none.
  int PrintFirst() const;
  int PrintLast() const;

  int current_page() const { return current_; }
  int page_count() const { return pages_; }
  const std::string& str1() const { return str1_; }
  const std::string& str2() const { return str2_; }

 private:
  int pages_ = 0;
  int current_ = 0;
  std::string str1_ = "0000";
  std::string str2_ = "9999";
};

}  // namespace zorw
