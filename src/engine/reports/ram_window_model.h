// The model of the framed report window `TRam` ("  Vytvoreni sestavy ohranicene ramecky"): the
// page boxes "Str1:" and "Str2:" with their messages, moving between pages, generation, the frame
// switch, the output font check, the pages to print and the clean-up at closing. The window shows
// the page files this model names and calls these steps; it holds no state of its own.
#pragma once

#include <string>
#include <vector>

#include "reports/page_window_range.h"
#include "reports/rtf_pages.h"

namespace zorw {

class RamWindowModel {
 public:
  // Showing: takes the input the table screen hands over. False when the report file does not
  // exist: the window then stays empty and every step below does nothing.
  bool Show(const RamPageInput& input);
  bool ready() const { return ready_; }

  // "Vytvoreni sestavy": makes the pages; the boxes become "0001" and the page count, page 1 is
  // current. The page count (0 when nothing was made).
  int Generate();

  // The toolbar's moves; each answers the page file to show now, or "" when there is none.
  std::string First();
  std::string Prior();  // stops at 1
  std::string Next();   // stops at the page count
  std::string Last();
  std::string ShowStr1();  // "Zobrazeni stranky Str1"
  std::string CurrentPageFile() const;

  // Page boxes (1 for "Str1:", 2 for "Str2:"): entering clears the box; leaving checks it. A number
  // outside 1..page count: "Zvolena strana je mimo rozsah !" with "Str:  " + the text, the box
  // becomes "0001"; else it is shown as four digits. Then Str1 above Str2 gives the information
  // "Strana 1 je vetsi nez Strana 2 !" with both values. Returns the box's new text.
  std::string EnterBox(int box);
  std::string LeaveBox(int box, const std::string& text);

  // "Tisk stranek Str1 az Str2": the page files from Str1 to Str2 that exist, in order.
  std::vector<std::string> PrintRange() const;

  // "Font pro vystupni sestavu": an accepted fixed-pitch font becomes the output font; any other
  // shows "Pouzit lze pouze font se stejnou sirkou vsech znaku !" and keeps the previous one.
  bool ChooseFont(const std::string& family, int size);

  // "Ramecky": the next generation uses the new setting.
  void SetFrames(bool frames) { input_.frames = frames; }

  // Closing: deletes the work file and the page files, forgets the input and resets the frame
  // setting to on.
  void Close();

  int current_page() const { return range_.current_page(); }
  int page_count() const { return range_.page_count(); }
  const std::string& str1() const { return range_.str1(); }
  const std::string& str2() const { return range_.str2(); }
  const RamPageInput& input() const { return input_; }

 private:
  std::string Go(int page);

  RamPageInput input_;
  bool ready_ = false;
  PageWindowRange range_;
};

}  // namespace zorw
