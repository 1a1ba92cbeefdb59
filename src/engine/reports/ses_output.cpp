/*
 * Prepares finished report text for printing: counts and picks pages, cuts columns by a mask and
 * adds the left margin. A line containing a form feed is the page break throughout, and page
 * numbers start at 1. WriteMaskedCopy parses the mask, applies it to the whole file and stores the
 * result under the name from MaskedCopyName; OutputFileName then prefers that copy until
 * DeleteMaskedCopy removes it. The page functions work on text already read and touch no file.
 */
#include "reports/ses_output.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "reports/page_text.h"

namespace zorw {
namespace {

bool HasFormFeed(const std::string& line) {
  return line.find('\f') != std::string::npos;
}

// Clamped before the cast so that a long digit string cannot overflow the int.
int IntFromMaskText(const std::string& text) {
  const int64_t v = TextToInt(text);
  return static_cast<int>(std::clamp<int64_t>(v, -1000000000, 1000000000));
}

// Calls `line_fn(line)` for each line of pages from..to that is not a page break, and
// `break_fn()` for each page break passed inside the range (not after the last page printed).
template <typename LineFn, typename BreakFn>
void WalkPages(const std::string& content, PageRange range, LineFn line_fn, BreakFn break_fn) {
  const std::vector<std::string> lines = SplitTextLines(content);
  // Counts the breaks passed. For pages 2 to 3 the first loop stops after one break, and the
  // second ends at the third, which is not reported because no page follows it in the range.
  int passed = 0;
  size_t i = 0;
  while (i < lines.size() && passed < range.from - 1) {
    if (HasFormFeed(lines[i])) ++passed;
    ++i;
  }
  for (; i < lines.size() && passed < range.to; ++i) {
    if (HasFormFeed(lines[i])) {
      ++passed;
      if (passed < range.to && i + 1 < lines.size()) break_fn(lines[i]);
    } else {
      line_fn(lines[i]);
    }
  }
}

}  // namespace

int CountSesPages(const std::string& content) {
  // Breaks stand between pages, so two breaks mean three pages and empty content still counts as
  // one.
  int pages = 1;
  for (const std::string& line : SplitTextLines(content)) {
    if (HasFormFeed(line)) ++pages;
  }
  return pages;
}

PageRange ClampPageRange(PageRange range, int pages) {
  // At least one page is assumed, which keeps the clamp bounds in order. With 12 pages, {0, 99}
  // becomes {1, 12}.
  pages = std::max(pages, 1);
  return {std::clamp(range.from, 1, pages), std::clamp(range.to, 1, pages)};
}

int NumberFromDigits(const std::string& text) {
  int n = 0;
  for (char c : text) {
    // Other characters are skipped, so "1a2" gives 12. The cap at each digit keeps the
    // multiplication within int.
    if (c >= '0' && c <= '9') n = std::min(n * 10 + (c - '0'), 1000000);
  }
  return n;
}

std::string PageBoxText(int page) {
  return "  " + IntTextZ(page, 3);
}
std::string ClampedPageBoxText(int page) {
  return " " + IntTextZ(page, 3);
}
std::string MarginBoxText(int margin) {
  return IntTextPlain(margin, 5);
}

// Reads pairs such as "1/10 20/30" as (1, 10) and (20, 30). Parsing stops at the first piece with
// no slash after it, keeping the pairs found so far.
std::vector<MaskPair> ParseMask(const std::string& text) {
  std::vector<MaskPair> pairs;
  size_t p = 0;
  while (static_cast<int>(pairs.size()) < kMaxMaskPairs) {
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size()) break;
    const size_t slash = text.find('/', p);
    if (slash == std::string::npos) break;
    size_t end = text.find(' ', slash + 1);
    if (end == std::string::npos) end = text.size();
    pairs.emplace_back(IntFromMaskText(text.substr(p, slash - p)),
                       IntFromMaskText(text.substr(slash + 1, end - slash - 1)));
    p = end;
  }
  return pairs;
}

// Positions are 1-based and inclusive, and pieces follow the order of the pairs: "ABCDEF" with 4/6
// and 1/2 gives "DEFAB". Ends outside the line are cut to it, and no pairs leave the line whole.
std::string ApplyMask(const std::string& line, const std::vector<MaskPair>& pairs) {
  if (pairs.empty()) return line;
  std::string out;
  const int length = static_cast<int>(line.size());
  for (const auto& [x, y] : pairs) {
    const int from = std::max(x, 1);
    const int to = std::min(y, length);
    if (from <= to) out.append(line, from - 1, to - from + 1);
  }
  return out;
}

std::string ApplyMaskToText(const std::string& content, const std::vector<MaskPair>& pairs) {
  std::string out;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    out += ApplyMask(content.substr(start, end - start), pairs);
    // The line's own ending is copied unchanged, with CR LF taken as one; a last line without an
    // ending stays without one.
    size_t ending = 0;
    if (end < content.size())
      ending = (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1;
    out.append(content, end, ending);
    start = end + ending;
  }
  return out;
}

std::string MaskedCopyName(const std::string& report_file) {
  std::string base = NamePart(report_file);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  return "C:\\A_Run\\Work\\T_P_" + base + ".Txt";
}

std::string WriteMaskedCopy(const std::string& report_file, const std::string& mask_text) {
  if (!FileFound(report_file)) return "";
  // An untouched prompt means no mask was entered, so no copy is written and no message appears.
  if (mask_text == kMaskPrompt) return "";
  int error = 0;
  const std::optional<std::string> content = ReadWholeFile(report_file, &error);
  if (!content) {
    FatalCode(error ? error : kErrGeneral, ShownPath(report_file));
    return "";
  }
  const std::string target = MaskedCopyName(report_file);
  const int code = WriteFileAtomic(target, ApplyMaskToText(*content, ParseMask(mask_text)), false);
  if (code != 0) {
    FatalCode(code, ShownPath(target));
    return "";
  }
  return target;
}

int WidestLine(const std::string& content, int left_margin) {
  size_t widest = 0;
  for (const std::string& line : SplitTextLines(content)) widest = std::max(widest, line.size());
  return std::max(left_margin, 0) + static_cast<int>(widest) + 2;
}

std::string OutputFileName(const std::string& report_file) {
  const std::string copy = MaskedCopyName(report_file);
  // The file on disk is the only sign that a mask is in force.
  return FileExistsQuiet(copy) ? copy : report_file;
}

void DeleteMaskedCopy(const std::string& report_file) {
  DeleteFileQuiet(MaskedCopyName(report_file));
}

std::string TextPrintStream(const std::string& content, PageRange range, int left_margin) {
  std::string out;
  const std::string margin = Spaces(std::max(left_margin, 0));
  const std::vector<std::string> lines = SplitTextLines(content);
  int passed = 0;
  size_t i = 0;
  for (; i < lines.size() && passed < range.from - 1; ++i) {
    if (HasFormFeed(lines[i])) ++passed;
  }
  for (; i < lines.size() && passed < range.to; ++i) {
    if (HasFormFeed(lines[i])) {
      // Breaks go out without the margin. Unlike PrintPages, the one closing the last chosen page
      // is kept too, when the report has it.
      out += lines[i] + "\r\n";
      ++passed;
    } else {
      out += margin + lines[i] + "\r\n";
    }
  }
  return out;
}

std::vector<std::vector<std::string>> PrintPages(const std::string& content, PageRange range,
                                                 int left_margin) {
  // Starts with one page, so the result holds at least one even when no line falls in the range.
  std::vector<std::vector<std::string>> pages(1);
  const std::string margin = Spaces(std::max(left_margin, 0));
  WalkPages(
      content, range, [&](const std::string& line) { pages.back().push_back(margin + line); },
      [&](const std::string&) { pages.emplace_back(); });
  return pages;
}

}  // namespace zorw
